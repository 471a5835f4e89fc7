// TQXSQL: the family's query data set. Its SQL text may hold &( expression )
// macros; their values reach the database as bound parameters (or as checked,
// quoted names), never as SQL text. A query takes no work area.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "data/qxsqlmacro.h"

namespace qxsd {
class TSQLStatement;
}

// A stored procedure's parameter (an object, so that programs can hold one).
class TQXParam : public TObject {
  QX_CLASS(TQXParam, TObject)
  TQXParam() = default;
  TFieldType DataType = ftUnknown;
  std::string Name;
  uint8_t ParamType = 0; // 0 unknown, 1 input, 2 output, 3 input-output, 4 result
  Variant Value;
};

// The parameter list is a persistent object so that the query can publish it to the designer's
// inspector; it streams through the query's "ParamsData", not as published properties.
class TQXParams : public TPersistent {
  QX_CLASS(TQXParams, TPersistent)
  TQXParams() = default;
  TQXParam* GetItem(uint16_t Index) const;
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TQXParam* FindParam(const std::string& Name) const;
  void Add(std::unique_ptr<TQXParam> Param);
  void Clear() { FItems.clear(); }
  void Assign(const TQXParams& Source);
  void Assign(TPersistent* Source) override;
  // The driver's parameter matrix: four row arrays [0..n-1] of data types, names,
  // parameter types and values (variants have one dimension).
  Variant ToVariant() const;
  // The value as text: strings as they are, integers in decimal, "True"/"False", floats; else "".
  static std::string GetValueText(const TQXParam& Param);
  static void SetValueText(TQXParam& Param, const std::string& Text);

 private:
  std::vector<std::unique_ptr<TQXParam>> FItems;
};

class TQXSQL;
class TReader;

// A field-list window of the SQL designer, kept with the query.
struct TQXSQLWizardListFormData {
  std::string DatabaseName, TableName;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Flag = false;
  bool operator==(const TQXSQLWizardListFormData&) const = default;
};

// A master/detail link between two queries: the detail re-runs when the master moves.
class TQXSQLRelation : public TComponent {
  QX_CLASS(TQXSQLRelation, TComponent)
  explicit TQXSQLRelation(TComponent* AOwner);
  ~TQXSQLRelation() override;
  void Loaded() override;
  void Link();
  TQXSQL* ActiveSQL() const { return FActive; }
  void SetActiveSQL(TQXSQL* Value) { FActive = Value; }
  TQXSQL* PassiveSQL() const { return FPassive; }
  void SetPassiveSQL(TQXSQL* Value) { FPassive = Value; }
  bool Enabled() const { return FEnabled; }
  // Before the link exists (a relation being read) the value waits for Link.
  void SetEnabled(bool Value);

 private:
  TQXSQL *FActive = nullptr, *FPassive = nullptr;
  bool FEnabled = true;
};

class TQXSQL : public TQXDataset {
  QX_CLASS(TQXSQL, TQXDataset)
  explicit TQXSQL(TComponent* AOwner);
  ~TQXSQL() override;

  int GetDriverKind() const override { return 2; }
  void ApplyOpenMode() override {}
  // A query never takes a work area.
  void SetArea(int) override {}
  void SetActive(bool Value) override;
  void Loaded() override;
  void SyncDetails() override;

  TStringList* SQLExpression() const { return FSQLExpression.get(); }
  // Replaces the lines when they differ; closes the query (not while loading).
  void SetSQLExpression(const std::string& Text);
  void SetSQLExpressionLines(TStringList* Value) { SetSQLExpression(Value ? Value->Text() : std::string()); }
  // The SQL designer's clause texts (0 Select, 1 From, 2 Where, 3 Group, 4 Order,
  // 5 Another) and its wizard mode: kept with the form; the query runs SQLExpression.
  TStringList* Clause(int Index) const { return FClauses[Index].get(); }
  void SetClause(int Index, TStringList* Value);
  bool Wizard() const { return FWizard; }
  void SetWizard(bool Value) { FWizard = Value; }
  // The driver's live-result request (false without a driver); set only when it differs.
  bool RequestLive() const;
  void SetRequestLive(bool Value);
  // Active is kept with the form only for a query last opened as a statement.
  bool ActiveStored() const { return FActiveStored; }
  // The cached-update statements as lines (0 modify, 1 insert, 2 delete); nil clears.
  TStringList* UpdateSQLLines(int Kind) const { return FUpdateSQL[Kind].get(); }
  void SetUpdateSQLLines(int Kind, TStringList* Value);
  const std::string& StringCharacter() const { return FStringCharacter; }
  void SetStringCharacter(const std::string& Value);
  const std::string& DateCharacter() const { return FDateCharacter; }
  void SetDateCharacter(const std::string& Value);
  TQXParams& Params() { return FParams; }
  void SetParams(const TQXParams& Value) { FParams.Assign(Value); }
  // The published "Params" (the list itself; setting it copies the list given).
  TQXParams* ParamsObject() const { return const_cast<TQXParams*>(&FParams); }
  void SetParamsObject(TQXParams* Value) { FParams.Assign(Value); }

  // Opens the query on another text while SQLExpression keeps its own; false when it
  // did not open (the error goes to the application's exception handler).
  bool ExecSQLText(const std::string& Text);
  // Runs a statement with its macro values bound; a statement that returns rows
  // leaves the query as the driver leaves it. False on an error (handled as above).
  bool ExecDirect(const std::string& Text);
  const std::string& StoredProcName() const { return FStoredProcName; }
  // Hands the name to the driver and, unless loading, reads its parameters afresh.
  void SetStoredProcName(const std::string& Value);
  // Runs the stored procedure with Params: Open makes its result rows the query's
  // records; output values come back into Params. False on an error (handled as above).
  bool ExecStoredProc(bool Open);
  int GetParamCount();
  TQXParam* GetParam(int Index) const { return Index < 0 ? nullptr : FParams.GetItem(static_cast<uint16_t>(Index)); }
  TQXParam* ParamByName(const std::string& Name) const { return FParams.FindParam(Name); }

  // The SQL designer's field-list windows (streamed as "SQLWizardData").
  std::vector<TQXSQLWizardListFormData>& WizardList() { return FWizardList; }
  void ClearWizardList() { FWizardList.clear(); }
  int32_t WizardDataVersion() const { return FWizardVersion; }
  void DefineProperties(TFiler* Filer) override;

  // Expands the macros with this query as the current data set.
  TQXExpandedSQL ExpandMacros(const std::string& Text);
  // The statement the query runs (kept while open) and its bound values.
  std::string GetSQLToRun();
  const std::vector<TQXSQLMacroValue>& SQLToRunValues() const { return FSQLToRun.Values; }
  // Kind 0 modify, 1 insert, 2 delete; another kind: empty text, ignored.
  std::string GetUpdateSQLText(int Kind) const;
  void SetUpdateSQL(int Kind, const std::string& Text);
  // The statement of that kind expanded (its macros read the query's fields).
  std::string GetUpdateSQL(int Kind) override;
  TQXExpandedSQL ExpandUpdateSQL(int Kind);
  // The statement generated from the column origins of the open query's definitions.
  std::string GenerateUpdateSQL(int Kind);

  // The statement to run parsed by the SQL model (open query only; 105/14 otherwise):
  // false when it did not parse or is empty.
  bool ParseStatement();
  std::string GetWhereText();
  std::string GetFromText();
  std::string GetOrderByText();
  // The first select block with another WHERE condition and ORDER BY list.
  std::string GetStatementWithWhereAndOrder(const std::string& Where, const std::string& OrderBy);
  // Re-opens with a replaced WHERE and ORDER BY (empty or null: the statement's own);
  // both empty return to the query's own statement. Bound: values the replaced WHERE names
  // as parameters (":NAME"), bound when the statement runs, never written into its text.
  void SetWhereAndOrder(const Variant& Where, const Variant& OrderBy, const std::vector<TQXSQLMacroValue>& Bound = {});
  // The WHERE condition and ORDER BY list the statement had when it was last opened without
  // a replacement (the query's own).
  const std::string& OwnWhereText() const { return FSavedWhere; }
  const std::string& OwnOrderText() const { return FSavedOrder; }
  // The FROM part when it joins tables (a JOIN or a list of tables), else empty.
  std::string GetJoinedTablesText();
  bool ReopenedActive() const { return FReopenedActive; }

  // Master/detail.
  TQXSQL* MasterQuery() const { return FMaster; }
  int IndexOfDetail(TQXSQL* Query) const;
  // -1: Target is not above this query; else whether the link below Target is enabled.
  int FindMasterPath(TQXSQL* Target, std::vector<TQXSQL*>& List) const;

 protected:
  std::shared_ptr<IQXDBDataSetEvent> CreateEventSink() override;
  void DoAfterOpen() override;

 private:
  friend class TQXSQLRelation;
  struct TDetail {
    TQXSQL* Query;
    bool Enabled;
  };
  void LinesChanged(TObject* Sender);
  IQXDBSQL* SQLIntf();
  void ReadParamsData(TReader* Reader);
  void WriteParamsData(TWriter* Writer);
  void ReadWizardData(TReader* Reader);
  void WriteWizardData(TWriter* Writer);
  std::string FStoredProcName;
  int32_t FParamCount = 0;
  std::vector<TQXSQLWizardListFormData> FWizardList;
  int32_t FWizardVersion = 0;
  std::unique_ptr<TStringList> FSQLExpression;
  std::unique_ptr<TStringList> FUpdateSQL[3];
  std::unique_ptr<TStringList> FClauses[6];
  bool FWizard = false;
  bool FActiveStored = false;
  std::string FStringCharacter = "'", FDateCharacter = "'";
  bool FStringUnset = true, FDateUnset = true;
  TQXParams FParams;
  TQXExpandedSQL FSQLToRun;
  bool FHasSQLToRun = false;
  std::unique_ptr<qxsd::TSQLStatement> FStatement;
  bool FParseFailed = false, FKeepClause = false, FReopenedActive = false;
  Variant FReplaceWhere, FReplaceOrder;
  std::vector<TQXSQLMacroValue> FReplaceValues;
  std::string FReplacementSQL;
  bool FHasReplacement = false;
  std::string FSavedWhere, FSavedOrder;
  TQXSQL* FMaster = nullptr;
  std::vector<TDetail> FDetails;
};

// Packs bound values as the driver's sink hands them: name and value pairs.
Variant SQLParamsToVariant(const std::vector<TQXSQLMacroValue>& Values);
