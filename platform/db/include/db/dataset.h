// TDataSet: the record-buffer model every data set (and every driver) builds on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/dberrors.h"
#include "db/fielddefs.h"
#include "db/fields.h"
#include "rtl/classes.h"
#include "rtl/variants.h"

class TDataSource;
class TDataLink;

QX_ENUM(TDataSetState, dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
        dsCurValue);
QX_ENUM(TDataEvent, deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
        deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl);

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
QX_ENUM(TBookmarkFlag, bfCurrent, bfBOF, bfEOF, bfInserted);
QX_ENUM(TResyncModeItem, rmExact, rmCenter);
QX_SET(TResyncMode, TResyncModeItem);
QX_ENUM(TLocateOption, loCaseInsensitive, loPartialKey);
QX_SET(TLocateOptions, TLocateOption);
QX_ENUM(TFilterOption, foCaseInsensitive, foNoPartialCompare);
QX_SET(TFilterOptions, TFilterOption);
QX_ENUM(TDataAction, daFail, daAbort, daRetry);
QX_ENUM(TUpdateStatus, usUnmodified, usModified, usInserted, usDeleted);
QX_ENUM(TUpdateKind, ukModify, ukInsert, ukDelete);
QX_ENUM(TUpdateAction, uaFail, uaAbort, uaSkip, uaRetry, uaApplied);
QX_ENUM(TUpdateRecordType, rtModified, rtInserted, rtDeleted, rtUnmodified);
QX_SET(TUpdateRecordTypes, TUpdateRecordType);

// A record buffer: bytes laid out by the driver that allocated it.
using TRecordBuffer = char*;
// A bookmark: the driver's bookmark bytes; empty means none.
using TBookmark = std::string;
using TBookmarkStr = std::string;

class TDataSet;
QX_EVENT(TDataSetNotifyEvent, void(TDataSet* DataSet));
QX_EVENT(TDataSetErrorEvent, void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action));
QX_EVENT(TFilterRecordEvent, void(TDataSet* DataSet, bool& Accept));
QX_EVENT(TUpdateRecordEvent, void(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction));
QX_EVENT(TUpdateErrorEvent,
         void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction));

class TDataSet : public TComponent {
  QX_CLASS(TDataSet, TComponent)
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
  void BeforeDestruction() override;

  // ---- Opening and closing ----
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  bool Active() const { return FState != dsInactive; }
  virtual void SetActive(bool Value);
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }
  bool CanModify() const { return GetCanModify(); }
  void Refresh();

  // ---- Navigation ----
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int Distance);
  bool Bof() const { return FBOF; }
  bool Eof() const { return FEOF; }
  bool IsEmpty() const;
  // The record being inserted was appended: it stands at the end of the data set.
  bool AppendPending() const;
  bool FindFirst() { return FindRecord(true, true); }
  bool FindLast() { return FindRecord(true, false); }
  bool FindNext() { return FindRecord(false, true); }
  bool FindPrior() { return FindRecord(false, false); }
  bool Found() const { return FFound; }
  virtual int GetRecordCount() const { return -1; }
  int RecordCount() const { return GetRecordCount(); }
  virtual int GetRecNo() const { return -1; }
  int RecNo() const { return GetRecNo(); }
  virtual void SetRecNo(int Value) {}
  virtual bool IsSequenced() const { return true; }
  // Reads the index definitions of the cursor into IndexDefs (drivers with indexes).
  virtual void UpdateIndexDefs() {}

  // ---- Bookmarks ----
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& Bookmark);
  void FreeBookmark(TBookmark& Bookmark) { Bookmark.clear(); }
  TBookmarkStr Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmarkStr& Value) { GotoBookmark(Value); }
  virtual bool BookmarkValid(const TBookmark& Bookmark) const { return false; }
  // -1, 0 or 1; an empty bookmark sorts first.
  virtual int CompareBookmarks(const TBookmark& A, const TBookmark& B) const;
  bool BookmarkAvailable() const;

  // ---- Searching and filtering ----
  // KeyFields "A;B"; KeyValues a single value or a variant array (one per field).
  virtual bool Locate(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  virtual Variant Lookup(const std::string& KeyFields, const Variant& KeyValues, const std::string& ResultFields);
  const std::string& Filter() const { return FFilterText; }
  void SetFilter(const std::string& Value) { SetFilterText(Value); }
  bool Filtered() const { return FFiltered; }
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  TFilterRecordEvent OnFilterRecord() const { return FOnFilterRecord; }
  void SetOnFilterRecord(TFilterRecordEvent Value);
  virtual void SetFiltered(bool Value);
  virtual void SetFilterOptions(TFilterOptions Value);
  virtual void SetFilterText(const std::string& Value);

  // ---- Editing ----
  virtual void Edit();
  virtual void Insert();
  virtual void Append();
  virtual void Post();
  virtual void Cancel();
  virtual void Delete();
  void InsertRecord(std::initializer_list<Variant> Values);
  void AppendRecord(std::initializer_list<Variant> Values);
  void SetFields(std::initializer_list<Variant> Values);
  void CheckBrowseMode();
  void UpdateRecord();
  void ClearFields();
  void CursorPosChanged() { FCurrentRecord = -1; }
  void UpdateCursorPos();
  virtual void Resync(TResyncMode Mode);
  virtual bool GetCurrentRecord(TRecordBuffer Buffer) { return false; }

  // ---- Fields ----
  TFields* Fields() const { return FFields; }
  int FieldCount() const { return FFields->Count(); }
  TFieldDefs* FieldDefs() const { return FFieldDefs; }
  void SetFieldDefs(TFieldDefs* Value) { FFieldDefs->Assign(Value); }
  TField* FindField(const std::string& FieldName) const { return FFields->FindField(FieldName); }
  TField* FieldByName(const std::string& FieldName) const;
  TField* FieldByNumber(int FieldNo) const { return FFields->FieldByNumber(FieldNo); }
  // The fields named in "A;B" in order; raises for an unknown name.
  void GetFieldList(std::vector<TField*>& List, const std::string& FieldNames) const;
  void GetFieldNames(TStrings* List) const;
  Variant FieldValues(const std::string& FieldNames) const;
  void SetFieldValues(const std::string& FieldNames, const Variant& Value);
  bool DefaultFields() const { return FDefaultFields; }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }
  // Reads the native data of Field from the current record; false when null.
  virtual bool GetFieldData(TField* Field, void* Buffer) const = 0;
  virtual TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode);
  virtual bool BCDToCurr(const void* BCD, double& Curr) const { return BCDBytesToCurr(BCD, Curr); }
  virtual bool CurrToBCD(double Curr, void* BCD, int Precision, int Decimals) const {
    return CurrToBCDBytes(Curr, BCD, Precision, Decimals);
  }
  // Converts text between the system's UTF-8 and a driver's byte form; the base copies.
  virtual int Translate(const char* Src, char* Dest, bool ToOem) const;

  // ---- Controls ----
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount != 0; }
  bool IsLinkedTo(TDataSource* DataSource) const;
  TDataSource* DataSource() const { return GetDataSource(); }
  virtual TDataSource* GetDataSource() const { return nullptr; }
  int ActiveRecord() const { return FActiveRecord; }
  int BufferCount() const { return FBufferCount; }

  // ---- Cached updates ----
  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool Value);
  void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  void RevertRecord();
  bool UpdatesPending() const;
  TUpdateStatus UpdateStatus() const;
  TUpdateRecordTypes UpdateRecordTypes() const { return FUpdateRecordTypes; }
  void SetUpdateRecordTypes(TUpdateRecordTypes Value);

  // ---- Events ----
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnEditError, OnPostError, OnDeleteError;
  TUpdateRecordEvent OnUpdateRecord;
  TUpdateErrorEvent OnUpdateError;

  // Persistent fields stream as children of the data set.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;

  // Used by fields and data links.
  virtual void DataEvent(TDataEvent Event, intptr_t Info);
  TRecordBuffer ActiveBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FActiveRecord]; }
  TRecordBuffer CalcBuffer() const { return FCalcBuffer; }
  void CheckActive() const;
  void CheckInactive() const;
  virtual void SetFieldData(TField* Field, const void* Buffer) = 0;
  // Whether SetFieldData(Field, Buffer) on the record being edited or inserted
  // would leave it as it is (Buffer nil: the field is empty). False when the
  // data set cannot tell, so a caller that skips such writes loses nothing.
  virtual bool HoldsFieldData(TField*, const void*) const { return false; }
  // Value of a field in one of the value states (OldValue, CurValue, NewValue).
  virtual Variant GetStateFieldValue(TDataSetState State, TField* Field);
  virtual void SetStateFieldValue(TDataSetState State, TField* Field, const Variant& Value);
  TDataSetState SetTempState(TDataSetState Value);
  void RestoreState(TDataSetState Value);

 protected:
  // ---- The driver's record access ----
  virtual TRecordBuffer AllocRecordBuffer() = 0;
  virtual void FreeRecordBuffer(TRecordBuffer& Buffer) = 0;
  virtual void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const = 0;
  virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const = 0;
  virtual TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) = 0;
  virtual int GetRecordSize() const = 0;
  virtual void InternalAddRecord(TRecordBuffer Buffer, bool Append) = 0;
  virtual void InternalClose() = 0;
  virtual void InternalDelete() = 0;
  virtual void InternalFirst() = 0;
  virtual void InternalGotoBookmark(const TBookmark& Bookmark) = 0;
  virtual void InternalHandleException();
  virtual void InternalInitFieldDefs() = 0;
  virtual void InternalInitRecord(TRecordBuffer Buffer) = 0;
  virtual void InternalLast() = 0;
  virtual void InternalOpen() = 0;
  virtual void InternalPost() = 0;
  virtual void InternalSetToRecord(TRecordBuffer Buffer) = 0;
  virtual bool IsCursorOpen() const = 0;
  virtual void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) = 0;
  virtual void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) = 0;
  // Optional record operations.
  virtual void InternalCancel() {}
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  virtual void InternalRefresh() {}
  virtual bool GetCanModify() const { return true; }
  virtual bool FindRecord(bool Restart, bool GoForward);

  // ---- Cached updates of a driver that keeps them ----
  virtual bool GetCachedUpdatesSupported() const { return false; }
  virtual void InternalSetCachedUpdates(bool Value) {}
  // The pending updates in the order they were made, as bookmarks of update records.
  virtual std::vector<TBookmark> InternalPendingUpdates() const { return {}; }
  // Makes the record of an update current for field reads (dsOldValue/dsNewValue read it) and tells its kind.
  virtual TUpdateKind InternalSelectUpdate(const TBookmark& Update) { return ukModify; }
  // Writes one update to the underlying store (the default action of ApplyUpdates).
  virtual void InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) {}
  // Marks one update applied; CommitUpdates then forgets applied updates.
  virtual void InternalMarkUpdateApplied(const TBookmark& Update) {}
  virtual void InternalCommitUpdates() {}
  virtual void InternalCancelUpdates() {}
  virtual void InternalRevertRecord() {}
  virtual TUpdateStatus InternalUpdateStatus() const { return usUnmodified; }

  // ---- Framework operations a driver may extend ----
  virtual void OpenCursor(bool InfoQuery);
  virtual void CloseCursor();
  virtual void InitFieldDefs();
  virtual void CreateFields();
  virtual void DestroyFields();
  virtual void BindFields(bool Binding);
  virtual void ClearBuffers();
  virtual void ClearCalcFields(TRecordBuffer Buffer);
  virtual void CalculateFields(TRecordBuffer Buffer);
  // Ends a resync without reading: the active buffer already holds the current
  // record as stored (the data set wrote it there). Only for one record buffer.
  void KeepActiveRecord();
  virtual void CheckFieldCompatibility(TField* Field, TFieldDef* FieldDef);
  virtual void CheckCanModify() const;
  virtual void CloseBlob(TField* Field) {}
  virtual void DoAfterCancel();
  virtual void DoAfterClose();
  virtual void DoAfterDelete();
  virtual void DoAfterEdit();
  virtual void DoAfterInsert();
  virtual void DoAfterOpen();
  virtual void DoAfterPost();
  virtual void DoAfterScroll();
  virtual void DoBeforeCancel();
  virtual void DoBeforeClose();
  virtual void DoBeforeDelete();
  virtual void DoBeforeEdit();
  virtual void DoBeforeInsert();
  virtual void DoBeforeOpen();
  virtual void DoBeforePost();
  virtual void DoBeforeScroll();
  virtual void DoOnCalcFields();
  virtual void DoOnNewRecord();
  virtual void SetBufListSize(int Value);
  virtual bool GetNextRecord();
  virtual bool GetPriorRecord();
  virtual int GetNextRecords();
  virtual int GetPriorRecords();
  virtual void Loaded() override;
  virtual void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void SetState(TDataSetState Value);
  // Master-detail: a data set with a master data source repositions when its master scrolls.
  virtual void DataSetMasterChanged() {}

  // Helpers for drivers.
  TRecordBuffer Buffers(int Index) const { return FBuffers[Index]; }
  TRecordBuffer TempBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FBufferCount]; }
  int RecordBufferCount() const { return FRecordCount; }
  int CurrentRecord() const { return FCurrentRecord; }
  // The buffer field reads go to in the present state (null when there is no record).
  TRecordBuffer GetActiveRecordBuffer() const;
  // Old values of the record being edited, for dsOldValue (drivers keep them); null when none.
  virtual TRecordBuffer GetOldValueBuffer() const { return nullptr; }
  // A driver's SetFieldData starts with CheckFieldWrite (state, read-only, OnValidate)
  // and ends with FieldWritten (deFieldChange, outside the calc/filter/new-value states).
  void CheckFieldWrite(TField* Field, const void* Buffer);
  void FieldWritten(TField* Field);
  // Runs the filter (OnFilterRecord and Filter) on a record; true when it passes.
  bool RecordPassesFilter(TRecordBuffer Buffer);
  bool HasFilter() const { return FFiltered && (FOnFilterRecord.Assigned() || !FFilterText.empty()); }
  // Calculated and lookup fields live in an area of CalcFieldsSize bytes the driver
  // places in each buffer; each field takes a null byte then its data at Offset.
  int CalcFieldsSize() const { return FCalcFieldsSize; }
  virtual TRecordBuffer GetCalcArea(TRecordBuffer Buffer) const { return nullptr; }
  bool GetCalcFieldData(TField* Field, void* Data, TRecordBuffer Buffer) const;
  void SetCalcFieldData(TField* Field, const void* Data, TRecordBuffer Buffer);
  bool IsCalcOrLookup(TField* Field) const {
    return Field->FieldKind() == fkCalculated || Field->FieldKind() == fkLookup;
  }
  // Lets a driver that places its own end-of-file record move onto it with Next.
  void ClearEofFlag() { FEOF = false; }
  // Runs one cached update through OnUpdateRecord / InternalApplyUpdate and OnUpdateError.
  // Answers false when the update was skipped, raises when it failed or was aborted.
  bool ApplyOneUpdate(const TBookmark& Update);
  // Raises "Field 'X' must have a value" for the first required data field that is null.
  void CheckRequiredFields();
  // Raises "Operation not allowed unless caching updates".
  void CheckCachedUpdates() const;
  void InternalInitFieldDefsFromFields(); // field definitions from persistent fields

 private:
  friend class TField;
  friend class TFieldDefs;
  friend class TDataLink;
  friend class TDataSource;
  void ActivateBuffers();
  void UpdateBufferCount();
  void SetCurrentRecord(int Index);
  void MoveBuffer(int CurIndex, int NewIndex);
  void DoInsertAppend(bool DoAppend);
  void FreeFieldBuffers();
  void AddDataSource(TDataSource* DataSource);
  void RemoveDataSource(TDataSource* DataSource);
  // A data set without data sources (a driver's own table) tells nobody.
  void NotifyDataLinks(TDataEvent Event, intptr_t Info) {
    if (!FDataSources.empty()) NotifyDataSources(Event, Info);
  }
  void NotifyDataSources(TDataEvent Event, intptr_t Info);
  bool CompareFieldValue(TField* Field, const Variant& Value, TLocateOptions Options);
  bool ScanForKey(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                  TBookmark& Found);
  void HandleError(EDatabaseError& E, TDataSetErrorEvent& Handler, bool& Retry);
  bool EvaluateFilterText(TRecordBuffer Buffer);

  TDataSetState FState = dsInactive;
  bool FBOF = true, FEOF = true;
  bool FModified = false;
  bool FFound = false;
  bool FDefaultFields = false;
  bool FAutoCalcFields = true;
  bool FFiltered = false;
  bool FCachedUpdates = false;
  bool FStreamedActive = false;
  bool FInfoQuery = false;
  bool FInternalCalcFields = false;
  TFilterOptions FFilterOptions;
  std::string FFilterText;
  TFilterRecordEvent FOnFilterRecord;
  TUpdateRecordTypes FUpdateRecordTypes{rtModified, rtInserted, rtUnmodified};
  TFields* FFields = nullptr;
  TFieldDefs* FFieldDefs = nullptr;
  std::vector<TDataSource*> FDataSources;
  std::vector<TRecordBuffer> FBuffers; // FBufferCount + 1; the last is the temporary buffer
  int FBufferCount = 0;
  int FRecordCount = 0;
  int FActiveRecord = 0;
  int FCurrentRecord = -1;
  int FDisableCount = 0;
  TDataEvent FDisableEvent = deDataSetChange;
  TDataSetState FDisableState = dsInactive;
  TRecordBuffer FCalcBuffer = nullptr;
  TRecordBuffer FFilterBuffer = nullptr;
  int FCalcFieldsSize = 0;

 public:
  struct FilterExpr; // the parsed Filter text (dataset_filter.h)

 private:
  FilterExpr* FFilterExpr = nullptr;
};

#include "db/datasource.h"
