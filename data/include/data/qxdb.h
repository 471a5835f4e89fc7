// TQXDataset: the family's data set. It owns no database access: every record
// operation goes to the driver data set of an exchangeable server driver
// (data/qxdbintf.h). On top it keeps work areas, a command-language filter,
// calculated fields, totals, event texts, expression defaults, access rights
// and the re-open-and-relocate mode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "data/qxdbintf.h"
#include "data/qxdblang.h"
#include "db/dataset.h"
#include "db/datasource.h"
#include "ui/messages.h"

namespace qxhost {
class TQXMacroObject;
}

class TQXDataset;
class TQXDataLink;
class TQXCalcField;
class TQXTotalData;

QX_ENUM(TQXCacheMode, CacheNone, CacheAuto, CacheManual);
QX_ENUM(TQXOpenMode, omAllAuto, omStandardAuto, omCSAuto, omManual, omClose);

// The designed form as its data sets see it: work areas 1 to 50, private ones from 60.
class IQXWorkAreaOwner {
 public:
  virtual ~IQXWorkAreaOwner() = default;
  // The lowest free area (from 61 when Private); raises kernel error 125 when none.
  virtual int GetFreeArea(bool Private) = 0;
  // The data set holding an area, nil when free.
  virtual TQXDataset* DataSetOfArea(int Area) = 0;
  // Makes DataSet the form's current data set and answers the previous one.
  virtual TQXDataset* SwapCurrentDataSet(TQXDataset* DataSet) = 0;
  // The form's data-set order list.
  virtual int DataSetOrderIndex(TQXDataset* DataSet) = 0;
  virtual int DataSetOrderCount() = 0;
  virtual void MoveDataSetOrder(TQXDataset* DataSet, int Index) = 0;
};

constexpr int QXMaxArea = 50;

// The work-area change counter: it goes up whenever what a program's current
// table resolves to may change (the list of forms or a form's store name, a
// form's work areas, its current area or data set, a data set's area) and when
// a data set opens, closes or changes its fields. The command-language host
// hands its address to the engine, which keeps its look-up of the current
// table while the count stands.
const uint32_t* WorkAreaVersion();
void WorkAreasChanged();
// The re-open message a data set posts to itself after an insert.
constexpr UINT WM_QXREACTIVATE = 4660;
// The fetch status of a current record the filter or the rights refuse.
constexpr TQXStatus QXStatusRefused = 10026;

// The data set's own data source; QXDataChange runs from its data-change event.
class TQXDataSource : public TDataSource {
  QX_CLASS(TQXDataSource, TDataSource)
  explicit TQXDataSource(TComponent* AOwner) : TDataSource(AOwner) {}
  TQXDataset* GetDataSet() const;
  // The data set's EditOrAppend when AutoEdit is on and the state is browse.
  void EditIfAutoEdit();
};

// The class library's links with the family's data set and an edit that asks the data source.
class TNewDataLink : public TDataLink {
  QX_CLASS(TNewDataLink, TDataLink)
  TNewDataLink() = default;
  TDataSource* GetDataSource() const { return DataSource(); }
  void SetDataSource(TDataSource* Value) { TDataLink::SetDataSource(Value); }
  TQXDataset* GetDataSet() const;
  // Unless read only: the data source's EditIfAutoEdit; answers whether the link is editing.
  bool Edit();
};

class TQXFieldDataLink : public TFieldDataLink {
  QX_CLASS(TQXFieldDataLink, TFieldDataLink)
  TQXFieldDataLink() = default;
  TDataSource* GetDataSource() const { return DataSource(); }
  void SetDataSource(TDataSource* Value) { TFieldDataLink::SetDataSource(Value); }
  TQXDataset* GetDataSet() const;
  bool Edit();
};

QX_EVENT(TQXLinkEvent, void(TQXDataLink* Sender, bool& Accept));

// A control's link through which its data set asks it to validate before a
// post (Valid) and to fill defaults after an insert starts (Default).
class TQXDataLink : public TPersistent {
  QX_CLASS(TQXDataLink, TPersistent)
  explicit TQXDataLink(TComponent* Control = nullptr) : FControl(Control) {}
  ~TQXDataLink() override;
  TComponent* Control() const { return FControl; }
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* Value);
  TQXLinkEvent OnValidate;
  TQXLinkEvent OnDefault;

 private:
  friend class TQXDataset;
  TComponent* FControl;
  TQXDataset* FDataSet = nullptr;
};

// The sink handed to the driver: it asks the data set for update SQL.
class TQXDatasetEvent : public IQXDBDataSetEvent {
 public:
  explicit TQXDatasetEvent(TQXDataset* DataSet) : FDataSet(DataSet) {}
  TQXStatus GetUpdateSQL(int32_t Kind, std::string& Text) override;

 protected:
  TQXDataset* FDataSet;
};

// The eight event texts, by index.
enum TQXEventIndex {
  qeBeforeAppend,
  qeAfterAppend,
  qeBeforeDelete,
  qeAfterDelete,
  qeBeforePost,
  qeAfterPost,
  qeBeforeUpdate,
  qeDataChange,
  qeEventCount
};

class TQXDataset : public TDataSet {
  QX_CLASS(TQXDataset, TDataSet)
  explicit TQXDataset(TComponent* AOwner);
  ~TQXDataset() override;
  void BeforeDestruction() override;

  // ---- Binding ----
  TQXDBDatabaseManager* GetDatabaseManager();
  TQXDBDatabaseServer* GetDatabaseServer();
  IQXDBDataSet* GetDriver();
  // The driver when one is bound already (never binds one).
  IQXDBDataSet* BoundDriver() const { return FDriver.get(); }
  const std::string& DataSetType() const { return FDataSetType; }
  virtual void SetDataSetType(const std::string& Value);
  const std::string& DatabaseName() const { return FDatabaseName; }
  virtual void SetDatabaseName(const std::string& Value);
  virtual std::string GetTableName() const { return ""; }
  virtual void SetTableName(const std::string&) {}
  virtual void RebindDatabase();
  // 1 table, 2 query (the server's data set kinds).
  virtual int GetDriverKind() const;

  // ---- Opening ----
  void SetActive(bool Value) override;
  virtual bool GetActive() const { return Active(); }
  virtual void ApplyOpenMode();
  TQXOpenMode OpenMode() const { return FOpenMode; }
  void SetOpenMode(TQXOpenMode Value);
  TQXCacheMode CacheMode() const { return FCacheMode; }
  void SetCacheMode(int Value);
  bool ExtendedCacheManual() const { return FExtendedCacheManual; }
  void SetExtendedCacheManual(bool Value);
  bool CheckOpen() const;
  bool CheckNotEmpty() const;
  bool CheckCanModify(bool Force) const;
  void CheckEditState() const;
  void CheckQXInactive();

  // ---- Changes ----
  void Insert() override { DoInsert(false); }
  void Append() override { DoAppend(false); }
  void Delete() override { DoDelete(false); }
  void Post() override { DoPost(false); }
  void Edit() override { EditOrAppend(); }
  void EditOrAppend();
  void InsertForced() { DoInsert(true); }
  void AppendForced() { DoAppend(true); }
  void DeleteForced() { DoDelete(true); }
  void EditForced() { DoEdit(true); }
  void PostForced();
  // While set, a post the data set refuses leaves the record in edit state instead of cancelling it.
  bool KeepOnRefusal() const { return FKeepOnRefusal; }
  void SetKeepOnRefusal(bool Value) { FKeepOnRefusal = Value; }
  virtual void DoInsert(bool Force);
  virtual void DoAppend(bool Force);
  virtual void DoDelete(bool Force);
  virtual void DoPost(bool Force);
  virtual void DoEdit(bool Force);
  virtual bool CanModify(bool Force) const;
  bool GetCanModify() const override { return CanModify(false); }
  virtual bool HasPostActions() const;
  virtual bool IsAutoNumberActive() const { return true; }
  virtual bool IsRepeatCheckActive() const { return true; }
  virtual void ApplyRepeatCheck() {}
  virtual void ApplyAutoNumber() {}
  virtual bool UpdateRelations(int Kind) { return true; }
  virtual void SyncDetails() {}
  virtual std::string GetUpdateSQL(int Kind) { return ""; }
  bool InUpdateSQL() const { return FInUpdateSQL; }
  // Set by the command-language host while it reads a field through an
  // "X->NAME" reference, and while it posts for a program.
  bool InFieldReference() const { return FInFieldReference; }
  void SetInFieldReference(bool Value) { FInFieldReference = Value; }
  bool InEnginePost() const { return FInEnginePost; }
  void SetInEnginePost(bool Value) { FInEnginePost = Value; }
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool Value);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  int LastChangeKind() const { return FLastChangeKind; }

  // ---- Event texts and defaults ----
  const std::string& GetEventText(int Index) const { return FEvents[Index].Source(); }
  void SetEventText(int Index, const std::string& Value);
  // The published form of an event text, the object the inspector edits: a change of
  // its text is the data set's; the setter copies another object's text.
  qxhost::TQXMacroObject* GetEventObjectAt(int Index) const { return FEventObjs[Index]; }
  void SetEventObject(int Index, qxhost::TQXMacroObject* Value);
  template <int I>
  bool EventStored() const {
    return !FEvents[I].IsEmpty();
  }
  // Older forms' RepeatCheck and AutoNum: read, kept, never written.
  bool LegacyRepeatCheck() const { return FLegacyRepeatCheck; }
  void SetLegacyRepeatCheck(bool Value) { FLegacyRepeatCheck = Value; }
  bool LegacyAutoNum() const { return FLegacyAutoNum; }
  void SetLegacyAutoNum(bool Value) { FLegacyAutoNum = Value; }
  // Conditions run in execute mode; nil means the filter. True when closed,
  // empty, undefined or failed; false only for a result whose text is "F".
  virtual bool EvaluateCondition(TQXDataMacro* Macro);
  void EvaluateText(const std::string& Expr, std::string& Text, char& TypeLetter);
  // Default values: field, expression and mode ("0" append, "1" update, "2" both).
  TStringList* SDFields() const { return FSDFields; }
  TStringList* SDExps() const { return FSDExps; }
  TStringList* SDModes() const { return FSDModes; }
  bool DefaultFlag() const { return FDefault; }
  void SetDefaultFlag(bool Value) { FDefault = Value; }
  bool Valid() const { return FValid; }
  void SetValid(bool Value) { FValid = Value; }

  // ---- Data links ----
  TQXDataSource* RelDataSource() const { return FDataSource; }
  void AddDataLink(TQXDataLink* Link);
  void RemoveDataLink(TQXDataLink* Link);
  void RemoveAllDataLinks();
  bool AskDataLinks(int Kind);

  // ---- Fields ----
  TField* FieldByNameChecked(const std::string& Name) const;
  char GetFieldTypeLetter(const std::string& FieldName) const;
  // The letter of GetFieldTypeLetter for a field of the data set.
  static char TypeLetterOf(const TField* F);
  int GetFieldLen(const std::string& FieldName) const;
  // Value: a zero-terminated text (C), an 8-byte float (N), a text starting with T (L), a date stamp (D).
  void ReplaceFieldValue(const std::string& FieldName, char TypeLetter, const void* Value);
  void GetDateTimeString(const std::string& FieldName, bool Old, std::string& Text, const std::string& Format);
  std::string GetKeyText(const std::string& FieldNames, bool TrimEnd);
  bool HasKeyText(const std::string& Key, const std::string& FieldNames);
  bool KeyChanged(const std::string& FieldNames);
  // Runs Body with the fields reading the record's values from before the change.
  void RunWithOldValues(const std::function<void()>& Body);
  void GetDataFieldNames(TStrings* List) const;
  int IndexOfField(TField* Field) const;
  bool GetFieldData(TField* Field, void* Buffer) const override;
  void SetFieldData(TField* Field, const void* Buffer) override;
  TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
  void LoadBlobFromFile(const std::string& FieldName, const std::string& FileName);
  // Asks Confirm before replacing an existing file; only a true answer writes.
  void SaveBlobToFile(const std::string& FieldName, const std::string& FileName);
  const TQXDataSetDefs& Defs() const { return FDefs; }

  // ---- Navigation ----
  bool Locate(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
  bool LocateNoEnd(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  bool LocatePairs(bool CaseSensitive, const Variant& Pairs, bool Soft);
  void GoToEnd();
  bool IsAtEnd() const;
  int GetRecordCount() const override;
  int GetRecNo() const override;
  void SetRecNo(int Value) override;
  int GetPhysicalRecordCount();
  bool BookmarkValid(const TBookmark& Bookmark) const override;
  int CompareBookmarks(const TBookmark& A, const TBookmark& B) const override;
  bool IsSequenced() const override;
  void Resync(TResyncMode Mode) override;
  void SafeRefresh();
  TQXStatus LastFetchStatus() const { return FLastFetchStatus; }

  // ---- Walks over many records ----
  // A command over many records (SUM, COUNT, REPLACE ALL ...) walks them from
  // the current record in the data set's order, each record taken straight
  // into the buffer and written straight back, when nothing needs the round
  // trip of a move and a post: no event text or handler, calculated field,
  // total, filter, relation, data link, default value, stamp field, cached
  // update, transaction or access right, one record buffer, and a driver that
  // walks (IQXDBRecordWalk). WalkStart answers false when the command must go
  // a record at a time. WalkNext moves to the next record (a record at a time
  // when the walk had to end, the data set having been moved or changed in
  // between): false at the end, where the data set then stands as after the
  // moves. WalkAssign runs Assign with the fields writable into the current
  // record (no notifications), WalkPost writes the record (a record that moved
  // in the order ends the walk there). WalkEnd ends a walk
  // that WalkNext left on a record; it is called on every way out.
  // A statement that changes the current record alone walks it so too:
  // WalkKeep writes it and ends the walk, the record staying the current one
  // with its values as stored, as after a post (the data set's links told of
  // the change, nothing read again).
  // APPEND BLANK is written so too (WalkAppend: false when it must go the
  // way of an append and a post), when also nothing runs for an appended
  // record (CanWalkAppend): no append event text or handler, link defaults,
  // automatic reactivation or key range filling its key.
  virtual bool CanWalk(bool Writes);
  virtual bool CanWalkAppend();
  bool WalkAppend();
  bool WalkStart(bool Writes);
  bool Walking() const { return FWalker != nullptr; }
  void WalkKeep();
  bool WalkNext();
  void WalkAssign(const std::function<void()>& Assign);
  void WalkPost();
  void WalkEnd();

  // ---- Filter ----
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { SetFilterText(Value); }
  void SetFilterText(const std::string& Value) override;
  const std::string& CopyCondition() const { return FCopyCondition; }
  TStringList* CopyFieldList() const { return FCopyFields; }
  virtual void SaveFilterState();
  virtual void RestoreFilterState();
  // The command language's guard around a command over many records: Begin
  // saves the filter state and the position; End (only after a Begin) puts
  // both back, the position also when restoring the filter fails.
  void BeginFilterState();
  void EndFilterState();

  // ---- Work areas ----
  int GetArea() const { return FArea; }
  virtual void SetArea(int Value);
  void SetAreaMode(bool Private);
  bool PrivateArea() const { return FPrivateArea; }
  TQXDataset* MakeCurrent();
  int GetActiveOrder() const;
  void SetActiveOrder(int Value);
  // The ActiveOrder read from a form image, handed over once (-1 when none):
  // the form puts its data sets in that order after the image is read.
  int TakePendingActiveOrder() {
    int Value = FPendingActiveOrder;
    FPendingActiveOrder = -1;
    return Value;
  }

  // ---- Transactions and cached updates ----
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction();
  void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  bool IsCached();

  // ---- Calculated fields and totals ----
  std::string AddCalcField(const std::string& Expression);
  void ChangeCalcField(const std::string& Name, const std::string& Expression);
  void RemoveCalcField(const std::string& Name);
  std::string NewCalcFieldName() const;
  TStringList* CalcFieldDefs() const { return FCalcDefs; }
  Variant GetTotal(const std::string& FieldName);
  // The totals object, set up and summed first when the data set is open.
  TQXTotalData* Totals();
  // The totals become those of Source (its sums taken by field name; the data
  // set keeps its own totals object).
  void TakeTotals(const TQXTotalData* Source);
  void SumAll();
  void ClearTotals();
  void PreviewTotals();
  bool IsCalculating() const { return FCalcTotals || FInCalcEvent; }

  // ---- Copy to a new table ----
  void CopyTo(int Count, const std::string& DatabaseName, const std::string& FileName);
  void CopyToOfType(int Count, const std::string& ServerName, bool KeepName, const std::string& FileName,
                    const std::string& DatabaseName);
  void CopyStructureTo(const std::string& DatabaseName, const std::string& FileName);
  void CopyStructureToOfType(const std::string& ServerName, const std::string& DatabaseName, bool KeepName,
                             const std::string& FileName);
  void ResolveTargetName(const std::string& ServerName, const std::string& DatabaseName, std::string& Target,
                         bool KeepName, const std::string& FileName);
  static void CopyFieldValue(TField* Source, TField* Target);
  // Station text appended to temporary table names ("01" unless set).
  static void SetStationText(const std::string& Value);
  static std::string StationText();

  // ---- Access rights and re-open ----
  void ApplyAccessRights();
  void ClearAccessRights();
  const std::string& UserCode() const { return FUserCode; }
  int AccessLevel() const { return FAccessLevel; }
  bool RightsReadOnly() const { return FRightsReadOnly; }
  TField* DateField() const { return FDateField; }
  TField* OwnerField() const { return FOwnerField; }
  bool AutoActive() const { return FAutoActive; }
  void SetAutoActive(bool Value);
  bool AutoLocate() const { return FAutoLocate; }
  void SetAutoLocate(bool Value) { FAutoLocate = Value; }
  TStringList* AutoLocateFields() const { return FAutoLocateFields; }
  void SetAutoLocateFields(TStringList* Value) { FAutoLocateFields->Assign(Value); }
  // The designer's handle on the default-value editor; the text itself is not used.
  const std::string& SystemDefault() const { return FSystemDefault; }
  void SetSystemDefault(const std::string& Value) { FSystemDefault = Value; }
  virtual void SaveLocateKey();
  void ClearLocateKey();
  virtual void Reactivate();
  // Applies the rights of every data set on an open form (after a login) or clears them (after a logout).
  static void ApplyRightsToAll(bool Clear);
  // Every data set that exists now.
  static std::vector<TQXDataset*> AllDataSets();

  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  // The list window rectangle (left, top, width, height).
  int32_t ListRect[4] = {0, 0, 0, 0};

 protected:
  bool LocateBy(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options, bool ToEnd);
  // The checks every change runs first; false when the change stops quietly.
  bool PrepareChange(bool Force, bool NeedRecord = false);
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& Buffer) override;
  void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const override;
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
  int GetRecordSize() const override { return 0; }
  void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
  void InternalClose() override;
  void InternalDelete() override;
  void InternalFirst() override;
  void InternalGotoBookmark(const TBookmark& Bookmark) override;
  void InternalInitFieldDefs() override;
  void InternalInitRecord(TRecordBuffer Buffer) override;
  void InternalLast() override;
  void InternalOpen() override;
  void InternalPost() override;
  void DoBeforePost() override;
  void PutToDriver(int16_t Mode, TQXRecordData* R, bool Made);
  void InternalSetToRecord(TRecordBuffer Buffer) override;
  bool IsCursorOpen() const override;
  void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
  void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
  void InternalCancel() override;
  void InternalEdit() override;
  void InternalRefresh() override;
  void ClearBuffers() override;
  void ClearCalcFields(TRecordBuffer Buffer) override;
  void CalculateFields(TRecordBuffer Buffer) override;
  void DoOnCalcFields() override;
  void DoAfterInsert() override;
  void DoAfterDelete() override;
  void DoAfterPost() override;
  void DoBeforeCancel() override;
  void DoAfterCancel() override;
  void DoAfterScroll() override;
  bool FindRecord(bool Restart, bool GoForward) override;
  Variant GetStateFieldValue(TDataSetState State, TField* Field) override;
  TRecordBuffer GetOldValueBuffer() const override;
  virtual std::shared_ptr<IQXDBDataSetEvent> CreateEventSink();

  static TQXRecordData* Rec(TRecordBuffer B) { return reinterpret_cast<TQXRecordData*>(B); }
  TQXRecordData* CurrentRecordData() const;
  TQXRecordData* SecondRecord() const;
  bool BeforeAppendCheck();
  bool BeforePostRules();
  void ApplyDefaultValues();
  void LoadRecord(TQXRecordData* R, const Variant& V);
  void FetchInto(TQXRecordData* R, int16_t Direction, int16_t Mode);
  bool RecordVisible();
  bool RightsFilterActive() const { return !FUserCode.empty() && (FAccessLevel == 3 || FAccessLevel == 4); }
  void RunEvent(int Index);
  bool EventPasses(int Index);
  void QXDataChange(TObject* Sender, TField* Field);
  void BuildCalcFields();
  void ComputeCalcFieldsOf(TQXRecordData* R);
  void CopyRecords(int Count, TQXDBDatabaseServer* Server, const std::string& DatabaseName, const std::string& Target,
                   const std::vector<int32_t>& FieldMap);
  void CheckTargetName(TQXDBDatabaseServer* Server, const std::string& DatabaseName, const std::string& Target);
  void CreateCopyTable(TQXDBDatabaseServer* Server, const std::string& DatabaseName, const std::string& Target,
                       std::vector<int32_t>* FieldMap);
  void ReactivateWndProc(TMessage& Message);
  std::string RightsTableText();
  bool ComputeAccessRights();
  friend class TQXDatasetEvent;
  friend class TQXBlobStream;
  friend class TQXTotalData;
  friend class TQXCalcField;

  // Binding
  std::string FComputerName;
  TQXDBDatabaseManager* FManager = nullptr;
  std::string FDataSetType;
  TQXDBDatabaseServer* FServer = nullptr;
  std::shared_ptr<IQXDBDataSet> FDriver;
  std::shared_ptr<IQXDBDataSetEvent> FEventSink;
  uint8_t FBindingFlags = 0;
  bool FPendingOpen = false;
  std::string FDatabaseName;
  TQXDataSource* FDataSource = nullptr;
  bool FGoingToEnd = false;
  bool FPostingAppend = false; // an appended record is being posted (InternalLast need not move)
  TQXDataSetDefs FDefs;
  TQXDataMacro FEvents[qeEventCount];
  qxhost::TQXMacroObject* FEventObjs[qeEventCount] = {};
  void EventObjectChanged(TObject* Sender);
  bool FLegacyRepeatCheck = false;
  bool FLegacyAutoNum = false;
  bool FBeforePostGuard = false;
  TQXTotalData* FTotals = nullptr;
  TQXRecordData* FFilterRecord = nullptr;
  Variant FFetched; // the byte array of the last unfiltered fetch, reused by the next
  Variant FPosting; // the byte array of the last post, reused by the next
  // The driver's record source (nil when it offers none), set with the driver.
  IQXDBRecordSource* FSource = nullptr;
  // The post just made stored the record as its buffer holds it: the resync
  // that ends it keeps the buffer instead of reading the record back.
  bool FPostedAsWritten = false;
  // That resync kept the buffer, so the driver still stands on its record
  // (nothing fetched since): the post need not have the cursor placed again.
  bool FPostKept = false;
  std::string FFilter;
  int FLastChangeKind = 0;
  int FPendingActiveOrder = -1;
  TQXDataMacro FFilterMacro;
  std::string FCopyCondition;
  bool FFilterInUse = false;
  int FArea = 0;
  bool FAtEnd = false;
  TDataSetState FStateBeforeCancel = dsInactive;
  bool FPrivateArea = false;
  TStringList* FSDFields;
  TStringList* FSDExps;
  TStringList* FSDModes;
  bool FDefault = false;
  bool FValid = false;
  std::vector<TQXDataLink*> FDataLinks;
  TQXRecordData* FCalcRecord = nullptr;
  bool FCalcActive = false;
  bool FCalcTotals = false;
  bool FInCalcEvent = false;
  bool FSumming = false;
  int FPostKind = 0;
  std::vector<TQXCalcField*> FCalcFields;
  TStringList* FCalcDefs;
  bool FKeepOnRefusal = false;
  bool FOldValues = false;
  bool FOldForDates = false;
  TQXRecordData* FSecond = nullptr;
  // Edit locked the record but has not read its values before the change yet:
  // SecondRecord reads them when something first asks.
  mutable bool FSecondPending = false;
  bool FOldAvailable = false;
  bool FFilterStateSaved = false;
  bool FSavedAtBof = false, FSavedAtEof = false;
  TBookmark FSavedMark;
  TStringList* FSavedCopyFields;
  std::string FSavedFilter;
  bool FReadOnly = false;
  TStringList* FCopyFields;
  bool FAutoActive = false;
  HWND FNotifyWindow = 0;
  bool FAutoLocate = false;
  std::vector<std::string> FSavedKeyNames;
  bool FKeySaved = false;
  TStringList* FAutoLocateFields;
  std::string FSystemDefault;
  std::vector<Variant> FSavedKeyValues;
  std::string FUserCode;
  bool FRightsReadOnly = false;
  int FAccessLevel = 0;
  std::string FDateFieldName, FOwnerFieldName;
  TField* FDateField = nullptr;
  TField* FOwnerField = nullptr;
  TQXCacheMode FCacheMode = CacheNone;
  bool FExtendedCacheManual = false;
  bool FInUpdateSQL = false;
  bool FInFieldReference = false;
  bool FInEnginePost = false;
  TQXOpenMode FOpenMode = omAllAuto;
  bool FAutoEdit = false;
  bool FLoadingFlag = false;
  TQXStatus FLastFetchStatus = 0;
  bool FDestroying = false;
  // The driver of the walk going on (nil when none), the record number its
  // last step left in the buffer, and whether it writes.
  IQXDBRecordWalk* FWalker = nullptr;
  int32_t FWalkRecNo = 0;
  bool FWalkWrites = false;
  // The fields a walk's step assigned (SetFieldData) since its last post, and
  // the index of the one when it was one: the post then writes that field only.
  int FWalkAssigned = 0, FWalkAssignedField = -1;
  int TakeWalkAssigned();
  void WalkPostOnly(int Only);
  // Ends the walk when the data set was moved or changed away from its record.
  void EndWalkIfMoved();
  void WalkFailed(IQXDBRecordWalk* Walker, TQXStatus Status);
};

// Publishes the eight event texts of a data set class, in the forms' order, as the
// expression objects the inspector edits; each is stored only when it holds text.
// (Instantiated where host/qxmacobj.h is included.)
template <class TBuilder>
void PublishEventTexts(TBuilder& b) {
  static const struct {
    const char* Name;
    int Index;
    bool (TQXDataset::*Stored)() const;
  } Texts[] = {
      {"QXBeforeAppend", qeBeforeAppend, &TQXDataset::EventStored<qeBeforeAppend>},
      {"QXAfterAppend", qeAfterAppend, &TQXDataset::EventStored<qeAfterAppend>},
      {"QXBeforeDelete", qeBeforeDelete, &TQXDataset::EventStored<qeBeforeDelete>},
      {"QXAfterDelete", qeAfterDelete, &TQXDataset::EventStored<qeAfterDelete>},
      {"QXBeforeUpdate", qeBeforeUpdate, &TQXDataset::EventStored<qeBeforeUpdate>},
      {"QXAfterPost", qeAfterPost, &TQXDataset::EventStored<qeAfterPost>},
      {"QXBeforePost", qeBeforePost, &TQXDataset::EventStored<qeBeforePost>},
      {"QXDataChange", qeDataChange, &TQXDataset::EventStored<qeDataChange>},
  };
  for (const auto& T : Texts)
    b.Property(T.Name, T.Index, &TQXDataset::GetEventObjectAt, &TQXDataset::SetEventObject).Stored(T.Stored);
}

// The data sets' run-time creation handler (registered by the designed forms): "TQXTable"
// and "TQXSQL" are made without the parent check (Answer 2); a table made on a designed
// form takes its lowest free work area, and with none free the creation fails.
void DataSetCreateHandler(TComponent* Form, const std::string& ClassName, TComponent* Parent, uint8_t& Answer);

// A calculated field: a command-language expression evaluated for every record (50 characters).
class TQXCalcField : public TField {
  QX_CLASS(TQXCalcField, TField)
  explicit TQXCalcField(TComponent* AOwner);
  TQXDataMacro& Source() { return FSource; }
  void SetSource(const std::string& Text);
  double AsFloat() const override;
  std::string AsString() const override;
  Variant AsVariant() const override { return Variant(AsString()); }
  int GetDataSize() const override { return QXCalcSlotSize; }
  bool Failed() const { return FFailed; }
  bool NumericResult() const { return FNumeric; }

 protected:
  void CheckTypeSize(int) const override {}
  void GetText(std::string& Text, bool DisplayText) const override { Text = AsString(); }

 private:
  friend class TQXDataset;
  TQXDataMacro FSource;
  bool FNumeric = false;
  bool FFailed = false;
};

// Sums of the numeric, text and calculated fields, kept current by every change.
class TQXTotalData : public TObject {
  QX_CLASS(TQXTotalData, TObject)
  struct Entry {
    std::string Name;
    TFieldType Type = ftUnknown;
    int64_t IntValue = 0;
    double FloatValue = 0;
  };
  void Setup(TQXDataset* DataSet);
  void Clear();
  void Restore();
  void Replace(TQXRecordData* Old, TQXRecordData* New, bool Commit);
  void Subtract(TQXRecordData* Record);
  void Add(TQXRecordData* Record, bool Commit);
  bool IsSetUp() const { return FFieldCount >= 0; }
  // Takes the sums of Source that match this one's entries by name and type
  // (both set up; a total Source does not have stays 0). This object keeps its
  // own data set and field places.
  void TakeSums(const TQXTotalData& Source);
  bool Computed = false;
  int FieldCount() const { return FFieldCount; }
  std::vector<Entry> Current, Committed;

 private:
  double ValueOf(TQXRecordData* R, size_t I) const;
  void Apply(TQXRecordData* R, size_t I, double Sign, bool FromCommitted);
  TQXDataset* FDataSet = nullptr;
  int FFieldCount = -1;
  int FCalcCount = -1;
  std::vector<int> FDefIndex; // definition index of each total field
};

// The blob of a field of the active record, loaded from the driver on demand.
class TQXBlobStream : public TStream {
  QX_CLASS(TQXBlobStream, TStream)
  TQXBlobStream(TField* Field, TBlobStreamMode Mode);
  ~TQXBlobStream() override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;

 private:
  TMemoryStream* Cached();
  bool FModified = false;
  TBlobStreamMode FMode;
  TField* FField;
  TQXDataset* FDataSet;
  int FFieldIndex;
  TQXRecordData* FSlot = nullptr;
  TMemoryStream* FPrivate = nullptr;
};
