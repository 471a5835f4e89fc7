// Data sets over SQL: TQuery (a statement with :NAME parameters), TStoredProc
// and TUpdateSQL (the statements that apply cached updates). The rows of a result
// are read as the cursor reaches them and kept in memory (TMemDataSet); a live result writes every change back to its
// table through bound parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/memds.h"
#include "db/params.h"
#include "db/session.h"
#include "db/sqlconnection.h"

class TUpdateSQL;

// What TQuery and TStoredProc share: the database, the statement run and the
// origins of its columns.
class TSQLDataSet : public TMemDataSet {
  QX_CLASS(TSQLDataSet, TMemDataSet)
  explicit TSQLDataSet(TComponent* AOwner);
  ~TSQLDataSet() override;

  // A TDatabase of that name, else an alias or a folder of dBASE tables, for which the
  // data sets of that name share one database while any of them exists.
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& Value);
  TDatabase* Database();
  TParams* Params() const { return FParams; }
  void SetParams(TParams* Value) { FParams->Assign(Value); }
  TParam* ParamByName(const std::string& Name) const { return FParams->ParamByName(Name); }
  int ParamCount() const { return FParams->Count(); }
  // The table and column of each result column, in field order (after opening).
  const std::vector<TSqlColumn>& ColumnOrigins() const { return FColumns; }
  int64_t RowsAffected() const { return FRowsAffected; }
  // The rows read from the result since it was opened (they are read as the cursor reaches them).
  int64_t RowsRead() const { return FRowsRead; }
  // Record numbers are known once every row is read: until then the result is not sequenced.
  bool IsSequenced() const override { return !FMoreRows; }
  TUpdateSQL* UpdateObject() const { return FUpdateObject; }
  void SetUpdateObject(TUpdateSQL* Value);

 protected:
  TSqlConnection* Connection();
  // Runs Text with the values bound; answers true when it returned a result.
  bool Run(const std::string& Text, const std::vector<TSqlValue>& Values);
  // Prepares Text on the database's connection unless the statement prepared there is that text.
  void PrepareText(const std::string& Text);
  // Starts reading the last result: its rows are loaded as the cursor reaches them.
  void LoadResult();
  bool FetchRows() override;
  // Ends reading the result (the rows read stay).
  void FinishResult();
  // False when rows are read one at a time as the cursor moves (and only the current one kept).
  virtual bool LoadsAllRows() const { return true; }
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  virtual void ExecuteForOpen() = 0;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;

  std::string FDatabaseName;
  TParams* FParams;
  std::unique_ptr<TSqlStatement> FStatement;
  std::string FPreparedText;
  uint64_t FPreparedOn = 0; // the connection's serial
  std::vector<TSqlColumn> FColumns;
  int64_t FRowsAffected = -1;
  TUpdateSQL* FUpdateObject = nullptr;
  TDatabase* FTempDatabase = nullptr; // shared with the data sets of the same name
  void ReleaseDatabase();
  bool FLoading = false;
  bool FMoreRows = false; // the result has rows not read yet
  int64_t FRowsRead = 0;
};

class TQuery : public TSQLDataSet {
  QX_CLASS(TQuery, TSQLDataSet)
  explicit TQuery(TComponent* AOwner);
  ~TQuery() override;

  TStrings* SQL() const { return FSQL; }
  void SetSQL(TStrings* Value);
  // Prepares the statement (parameters are bound at every run).
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FStatement != nullptr; }
  void SetPrepared(bool Value);
  // Runs a statement that returns no rows; RowsAffected tells how many rows it changed.
  void ExecSQL();
  // A live result can be edited when its columns come from one table.
  bool RequestLive() const { return FRequestLive; }
  void SetRequestLive(bool Value);
  bool UniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool Value);
  // Parameters without a value take the value of the master's field of the same name;
  // the query runs again when the master moves.
  TDataSource* GetDataSource() const override;
  void SetDataSource(TDataSource* Value);
  // Whether the open result can be edited (RequestLive and one base table).
  bool CanModifyResult() const { return FLive; }
  std::string BaseTable() const { return FBaseTable; }

 protected:
  void ExecuteForOpen() override;
  bool GetCanModify() const override;
  void InternalPost() override;
  void InternalDelete() override;
  void InternalEdit() override;
  void InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) override;
  void InternalOpen() override;
  bool GetPriorRecord() override;
  int GetPriorRecords() override;
  bool LoadsAllRows() const override { return !FUniDirectional; }
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
  void InternalFirst() override;
  void InternalLast() override;

 public:
  int GetRecordCount() const override;

 protected:
 private:
  friend class TQueryDataLink;
  void SQLChanged(TObject* Sender);
  void MasterMoved();
  std::vector<TSqlValue> ParamValues(const std::vector<std::string>& Names);
  void WriteRow(TUpdateKind Kind, bool FromCache);
  // " WHERE ..." finding the record's row by its key's old values, bound into Values.
  std::string KeyWhere(TSqlConnection* C, std::vector<TSqlValue>& Values);
  std::vector<std::string> KeyFields();
  TStringList* FSQL;
  std::vector<std::string> FParamOrder;
  bool FRequestLive = false, FUniDirectional = false, FLive = false;
  bool FSkipParamRebuild = false;
  std::string FBaseTable;
  std::vector<std::string> FKeyFields;
  class TQueryDataLink* FDataLink;
  int FFillingBuffers = 0;
  int64_t FFetched = 0; // rows read by a uni-directional cursor
};

// A table of an SQL database as a table data set: its rows in the order of
// IndexFieldNames (else of its primary key), a range as a WHERE clause on those
// fields with bound values, seeks in the rows read. Live unless ReadOnly.
class TSQLTable : public TQuery {
  QX_CLASS(TSQLTable, TQuery)
  explicit TSQLTable(TComponent* AOwner);

  const std::string& TableName() const { return FTableName; }
  void SetTableName(const std::string& Value);
  const std::string& IndexFieldNames() const { return FIndexFields; }
  void SetIndexFieldNames(const std::string& Value);
  bool ReadOnly() const { return !RequestLive(); }
  void SetReadOnly(bool Value) { SetRequestLive(!Value); }
  // The record whose index fields equal Key (one value per field, leading fields may be given alone).
  bool FindKey(const std::vector<Variant>& Key);
  // The first record whose index fields are at or after Key.
  void FindNearest(const std::vector<Variant>& Key);
  // Only the records whose index fields lie between Low and High (both included).
  void SetRange(const std::vector<Variant>& Low, const std::vector<Variant>& High);
  void CancelRange();

 protected:
  void ExecuteForOpen() override;

 private:
  std::vector<std::string> OrderFields();
  int CompareKey(const std::vector<TField*>& Fields, const std::vector<Variant>& Key);
  std::string FTableName, FIndexFields;
  bool FRanged = false;
  std::vector<Variant> FLow, FHigh;
};

class TStoredProc : public TSQLDataSet {
  QX_CLASS(TStoredProc, TSQLDataSet)
  explicit TStoredProc(TComponent* AOwner);

  const std::string& StoredProcName() const { return FProcName; }
  void SetStoredProcName(const std::string& Value);
  // Reads the parameters (names, types, modes) from the database when none are set.
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool Value);
  // Runs the procedure; output, input-output and result parameters receive its answer.
  void ExecProc();
  // The values of the parameters in order.
  Variant ParamValuesArray() const;

 protected:
  void ExecuteForOpen() override;
  bool GetCanModify() const override { return false; }

 private:
  std::vector<TSqlValue> InputValues() const;
  std::string FProcName;
  bool FPrepared = false;
};

// The statements that write a cached update: ModifySQL, InsertSQL and DeleteSQL,
// whose :NAME parameters take the new value of field NAME and :OLD_NAME its old value.
class TUpdateSQL : public TComponent {
  QX_CLASS(TUpdateSQL, TComponent)
  explicit TUpdateSQL(TComponent* AOwner);
  ~TUpdateSQL() override;

  TStrings* ModifySQL() const { return FSQL[ukModify]; }
  TStrings* InsertSQL() const { return FSQL[ukInsert]; }
  TStrings* DeleteSQL() const { return FSQL[ukDelete]; }
  void SetModifySQL(TStrings* Value) { FSQL[ukModify]->Assign(Value); }
  void SetInsertSQL(TStrings* Value) { FSQL[ukInsert]->Assign(Value); }
  void SetDeleteSQL(TStrings* Value) { FSQL[ukDelete]->Assign(Value); }
  TStrings* SQL(TUpdateKind Kind) const { return FSQL[Kind]; }
  TSQLDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TSQLDataSet* Value) { FDataSet = Value; }
  // Runs the statement of Kind for the data set's current update; raises when it changed no row.
  void Apply(TUpdateKind Kind);
  // Runs the statement of Kind with the parameters as they are.
  void ExecSQL(TUpdateKind Kind);
  // Fills the statement's parameters from the data set's new and old values.
  void SetParams(TUpdateKind Kind);
  TParams* Params(TUpdateKind Kind);

 private:
  TStrings* FSQL[3];
  TParams* FParamsOf[3];
  TSQLDataSet* FDataSet = nullptr;
  int64_t FLastRows = 0;
};
