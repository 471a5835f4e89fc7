// TQXTable: the family's table data set with the work-area navigation of the
// command language (current index, key ranges, seeks, locks, exclusive use),
// the table-level operations (pack, zap, indexes, copies, totals) and the
// master/detail relations between tables (TQXRelation, TRelDataLink).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "db/fielddefs.h"

class TQXTable;
class TQXRelation;
class TQXAutoNumber;
class TQXRepeatCheck;
class TQXTransAction;

QX_ENUM(TRelMode, relDisable, rel1toM, relMto1);
QX_ENUM(TQXSeekMode, smOne, smAll);
QX_ENUM(TQXTransActionMode, tmInc, tmDec, tmReplace, tmDisabled);
QX_ENUM(TQXReplaceMode, rmForce, rmDiff);
QX_ENUM(TQXAppendMode, amAuto, amException, amIgnore);

// The detail's link on its master's data source.
class TRelDataLink : public TDataLink {
  QX_CLASS(TRelDataLink, TDataLink)
  explicit TRelDataLink(TQXTable* Table = nullptr) : FTable(Table) {}
  void SetFieldNames(const std::string& Text);
  void SetMode(TRelMode Mode);
  TRelMode Mode() const { return FMode; }
  void GetFieldNames(TStrings* List) const;
  const std::vector<TField*>& MasterFields() const { return FFields; }
  // The master's key values concatenated, string fields blank-filled to their size.
  std::string GetMasterKey();
  TDataSource* GetDataSource() const { return DataSource(); }
  void SetDataSource(TDataSource* Value) { TDataLink::SetDataSource(Value); }
  void Refresh() { ActiveChanged(); }

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void DataSetScrolled(int Distance) override;
  void LayoutChanged() override { ActiveChanged(); }
  void RecordChanged(TField* Field) override;

 private:
  TQXTable* FTable;
  std::string FFieldNames;
  std::vector<TField*> FFields;
  TRelMode FMode = relDisable;
};

// Binds a detail table to its master (placed on a form by the database tools).
class TQXRelation : public TComponent {
  QX_CLASS(TQXRelation, TComponent)
  explicit TQXRelation(TComponent* AOwner);
  ~TQXRelation() override;
  void Loaded() override;
  TQXTable* SelfTable() const { return FSelfTable; }
  void SetSelfTable(TQXTable* Value);
  TQXTable* RelTable() const { return FRelTable; }
  void SetRelTable(TQXTable* Value);
  const std::string& FieldExp() const { return FFieldExp; }
  void SetFieldExp(const std::string& Value);
  TRelMode Relmode() const { return FRelmode; }
  void SetRelmode(TRelMode Value);
  bool IsDelRelRangeRecord() const { return FDelRange; }
  void SetIsDelRelRangeRecord(bool Value);
  TNotifyEvent OnSlaveInDexChange;
  void Relink();
  // While the master posts, deletes or cancels, its details follow only when the key changed.
  bool NeedsResync();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TQXTable;
  void Changed();
  TQXTable* FSelfTable = nullptr;
  TQXTable* FRelTable = nullptr;
  std::string FFieldExp;
  TRelMode FRelmode = relDisable;
  bool FDelRange = false;
};

class TQXTable : public TQXDataset {
  QX_CLASS(TQXTable, TQXDataset)
  explicit TQXTable(TComponent* AOwner);
  ~TQXTable() override;

  // ---- Binding and opening ----
  std::string GetTableName() const override { return FTableName; }
  void SetTableName(const std::string& Value) override;
  void SetDatabaseName(const std::string& Value) override;
  void RebindDatabase() override;
  void ApplyOpenMode() override;
  int GetDriverKind() const override { return 1; }
  void SetActive(bool Value) override;
  IQXDBTable* TableIntf();
  bool IsSQLBased();
  std::string GetFullTableName();
  bool GetExclusive();
  void SetExclusive(bool Value);
  // The published Exclusive: GetExclusive without binding a driver (a form being written
  // must not change the table it writes).
  bool ExclusiveValue() const;
  int GetTableLevel();
  std::string GetTableTypeName();
  // Names beginning with "TEMP" lose the station suffix.
  void SetName(const std::string& Value) override;
  void DefineProperties(TFiler* Filer) override;
  // A table whose name begins with "TEMP" is made at run time and never written with its form.
  void WriteState(TWriter* Writer) override;
  void Loaded() override;
  // Home database, table and index (the second to fourth home values).
  std::string HomeValue(int I) const { return FHome[I]; }

  // ---- Indexes ----
  const std::string& IndexName() const { return FIndexName; }
  void SetIndexName(const std::string& Value);
  // Older forms: sets the name without any of SetIndexName's work.
  void SetQXIndexName(const std::string& Value) { FIndexName = Value; }
  TIndexDefs* IndexDefs() const { return FIndexDefs; }
  void UpdateIndexDefs() override;
  // Index -1: the current index; List nil: the index field map.
  void GetIndexFieldList(int Index, TStrings* List);
  const std::vector<std::pair<std::string, const TQXFieldDef*>>& IndexFieldMap() const { return FIndexFields; }
  bool GetIsIndexField(TField* Field) const;
  // Called after every SetIndexName, changed or not, once the target transactions'
  // OnPassiveIndexChange and the detail relation's OnSlaveInDexChange were called.
  std::function<void(TObject*)> OnIndexChange;
  int GetIndexOrder();
  void SetIndexOrder(int N);
  std::string GetIndexKey(int N);
  int GetIndexCount() { return FIndexDefs->Count(); }

  // ---- Key ranges and seeks ----
  void SetTableWhile(const std::string& Low, const std::string& High) { SetTableWhileEx(Low, High, true); }
  void SetTableWhileEx(const std::string& Low, const std::string& High, bool GoFirst);
  std::string GetWhile(int Which) const;
  void ClearTableRange(bool GoFirst) { SetTableWhileEx("", "", GoFirst); }
  std::string GetWhileCharText();
  int WhileChar() const { return FWhileChar; }
  void SetWhileChar(int Value);
  bool UseSysWhileChar() const { return FUseSysWhileChar; }
  void SetUseSysWhileChar(bool Value) { FUseSysWhileChar = Value; }
  bool SeekKey(const std::string& Key);
  bool SoftSeekKey(const std::string& Key);
  bool FindKey(const std::string& Key);
  void SaveFilterState() override;
  void RestoreFilterState() override;

  // ---- Locks ----
  // TimeOut in seconds, for the driver's retries.
  bool LockTable(int TimeOut);
  bool LockRecord(int TimeOut);
  void UnlockAll();

  // ---- Changes ----
  // Automatic key numbers and the duplicate-key check (qxautonum.cpp): both hold the
  // table lock from the check until the record is posted or cancelled.
  TQXAutoNumber& QXAutoNumber();
  TQXRepeatCheck& QXRepeatCheck();
  // Take over another table's settings: Start, Number, Gap, FixedExp and IndexName, then
  // Active (an active auto number refuses the change, 105/32); IndexName and AllNonEmpty,
  // then Active.
  void SetQXAutoNumber(const TQXAutoNumber& Value);
  void SetQXRepeatCheck(const TQXRepeatCheck& Value);
  // The published forms of the two (a nil value changes nothing).
  TQXAutoNumber* GetQXAutoNumber() const;
  void SetQXAutoNumberObject(TQXAutoNumber* Value);
  TQXRepeatCheck* GetQXRepeatCheck() const;
  void SetQXRepeatCheckObject(TQXRepeatCheck* Value);
  bool IsAutoNumberActive() const override;
  bool IsRepeatCheckActive() const override;
  void ApplyAutoNumber() override;
  void ApplyRepeatCheck() override;
  void ReleaseKeyLock();
  // Table transactions this table drives (qxtrans.cpp): run after each post and delete.
  const std::vector<TQXTransAction*>& SourceTransActions() const { return FSourceTrans; }
  // The transactions that update this table; told of every index change.
  const std::vector<TQXTransAction*>& TargetTransActions() const { return FTargetTrans; }
  bool UpdateRelations(int Kind) override;
  // The transactions' values of the record before the change (taken before a post or delete).
  void SnapshotTransActions(bool OldValues);
  std::map<std::string, TQXLangResult> TransOldValues;
  std::map<std::string, std::string> TransOldKeys;

  void DoDelete(bool Force) override;
  void DoPost(bool Force) override;
  void Cancel() override;
  bool HasPostActions() const override;
  bool CanWalk(bool Writes) override;
  bool CanWalkAppend() override;
  int ChangeDepth() const { return FChangeDepth; }

  // ---- Table-level operations (refused without the right to change the table) ----
  void Pack();
  void Zap();
  void AddIndex(const std::string& Name, const std::string& Key, bool Expression, bool Unique, bool Descending);
  void DeleteIndex(const std::string& Name);
  bool CheckProductionIndex(bool Repair);
  bool RemoveProductionIndex();
  // A key search in a private copy of the table; this table does not move.
  bool LocateInCopy(int Reserved, const std::string& Key, char& TypeLetter, std::string& Text,
                    const std::string& Expression);
  // The table a private copy made by LocateInCopy searches for (nil for any other table): while
  // the copy is its form's current data set, that table's alias names the copy.
  TQXTable* CopyOf() const { return FCopyOf; }
  TStringList* StructureLines() const { return FStructure; }
  void CopyAndReopenAsOfType(const std::string& DataSetType, const std::string& DatabaseName, bool KeepName,
                             const std::string& IndexName, const std::string& TableName);
  void CopyAndReopenAs(const std::string& DatabaseName, const std::string& TableName, bool KeepName,
                       const std::string& IndexName);

  // ---- Relations (this table as detail) ----
  TQXTable* MasterTable() const { return FRelTable; }
  void SetMasterTable(TQXTable* Table);
  TRelMode RelMode() const { return FRelMode; }
  void SetRelMode(TRelMode Mode);
  const std::string& RelFields() const { return FRelFields; }
  void SetMasterFieldExp(const std::string& Text);
  void LoadMasterKeys();
  bool ApplyMasterRange();
  void CheckMasterRange();
  void SyncWithMaster();
  TQXRelation* Relation() const { return FRelation; }
  void SetRelation(TQXRelation* Value) { FRelation = Value; }
  void SetDelRangeFlag(bool Value) { FDelRange = Value; }
  TRelDataLink* RelLink() const { return FRelLink; }
  std::string RelSeekStr, RelFromStr, RelToStr;
  // ---- Relations (this table as master) ----
  const std::vector<TQXRelation*>& RelDefs() const { return FRelations; }
  void AddRelation(TQXRelation* Relation);
  void RemoveRelation(TQXRelation* Relation);
  void FreeRelations();
  int MasterScrollCount() const { return FMasterScroll; }
  void RecordChanged();
  // 0 a disabled link on the way, 1 or 2 the common mode, 3 mixed; -1 not a master of this table.
  int FindMasterPath(TQXTable* Target, std::vector<TQXTable*>& List);

 protected:
  void DataEvent(TDataEvent Event, intptr_t Info) override;
  void InternalInitFieldDefs() override;
  void InternalDelete() override;
  void DoAfterInsert() override;
  void DoAfterScroll() override;
  // Table-level writes need the right to change the table.
  void CheckTableRights();
  friend class TRelDataLink;
  friend class TQXRelation;

 private:
  void RunExclusive(bool RestoreOnlyWhenChanged, const std::function<void()>& Step);
  template <class F>
  void WithChangeDepth(F&& Op);
  bool WaitForLock(const std::function<bool()>& Try);
  std::unique_ptr<TQXAutoNumber> FAutoNumber;
  std::unique_ptr<TQXRepeatCheck> FRepeatCheck;
  bool FKeyLockTaken = false;
  friend class TQXTransAction;
  std::vector<TQXTransAction*> FSourceTrans;
  std::vector<TQXTransAction*> FTargetTrans;
  void TakeKeyLock();
  IQXDBTable* FTableIntf = nullptr;
  IQXDBDataSet* FTableIntfOf = nullptr;
  std::string FTableName;
  TIndexDefs* FIndexDefs;
  std::string FIndexName;
  bool FExclusive = false;
  std::string FHome[4];
  TStringList* FStructure;
  std::string FRangeLow, FRangeHigh;
  std::vector<TQXRelation*> FRelations;
  TQXTable* FRelTable = nullptr;
  TRelMode FRelMode = relDisable;
  std::string FRelFields;
  bool FDelRange = false;
  TQXRelation* FRelation = nullptr;
  TRelDataLink* FRelLink;
  bool FUseSysWhileChar = true;
  int FWhileChar = 255;
  std::string FSavedLow, FSavedHigh;
  int FMasterScroll = 0;
  int FChangeDepth = 0;
  bool FSwitching = false;
  std::vector<std::pair<std::string, const TQXFieldDef*>> FIndexFields;
  TQXTable* FCopyOf = nullptr;
};

// Work-area operations that take any table.
void GetTableIndexNames(TQXTable* Table, TStrings* List);
std::string GetIndexTag(TQXTable* Table, int N);
char FieldDefTypeLetter(const TQXFieldDef* Def);
std::string GetStructureText(TQXTable* Table);
std::string EvalExpressionText(TQXDataset* DataSet, const std::string& Expression);
void AppendFromTable(TQXDataset* Target, const std::string& DataSetType, const std::string& DatabaseName, bool KeepName,
                     const std::string& ForExpression, const std::string& TableName);
void AppendFromTableOfType(TQXDataset* Target, const std::string& DatabaseName, const std::string& TableName,
                           bool KeepName, const std::string& ForExpression);
void AppendFromTableDefault(TQXDataset* Target, const std::string& DatabaseName, const std::string& TableName,
                            bool KeepName);
void TotalToTable(TQXDataset* DataSet, int Count, const std::string& DatabaseName, bool KeepName,
                  const std::string& KeyExpression, const std::string& TableName);
