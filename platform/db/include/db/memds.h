// TMemDataSet: a data set kept in memory, the reference driver of the data-set layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/dataset.h"

class TMemDataSet : public TDataSet {
  QX_CLASS(TMemDataSet, TDataSet)
  explicit TMemDataSet(TComponent* AOwner);
  ~TMemDataSet() override;

  // Opens an empty set from FieldDefs (or from the persistent fields).
  void CreateDataSet();
  // Removes every record (the set stays open).
  void EmptyDataSet();

  bool GetFieldData(TField* Field, void* Buffer) const override;
  void SetFieldData(TField* Field, const void* Buffer) override;
  TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
  int GetRecordCount() const override;
  int GetRecNo() const override;
  void SetRecNo(int Value) override;
  bool BookmarkValid(const TBookmark& Bookmark) const override;
  int CompareBookmarks(const TBookmark& A, const TBookmark& B) const override;
  bool GetCurrentRecord(TRecordBuffer Buffer) override;

  // Index definitions; IndexName or IndexFieldNames chooses the order.
  TIndexDefs* IndexDefs() const { return FIndexDefs; }
  void SetIndexDefs(TIndexDefs* Value) { FIndexDefs->Assign(Value); }
  const std::string& IndexName() const { return FIndexName; }
  void SetIndexName(const std::string& Value);
  const std::string& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const std::string& Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // Master-detail: the detail shows the records whose MasterFields-matching
  // fields (IndexFieldNames, else the same names) equal the master's.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);
  const std::string& MasterFields() const;
  void SetMasterFields(const std::string& Value);
  TDataSource* GetDataSource() const override { return MasterSource(); }

 protected:
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& Buffer) override;
  void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const override;
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
  int GetRecordSize() const override;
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
  void InternalEdit() override;
  void InternalCancel() override;
  void InternalRefresh() override;
  void InternalSetToRecord(TRecordBuffer Buffer) override;
  bool IsCursorOpen() const override;
  void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
  void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
  bool GetCanModify() const override;
  TRecordBuffer GetCalcArea(TRecordBuffer Buffer) const override;
  TRecordBuffer GetOldValueBuffer() const override;
  void DoOnNewRecord() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // For drivers that fill the set from a store: EmptyLoaded drops every row;
  // LoadRecord adds one (values one per field definition; no events, no cached-update mark).
  void EmptyLoaded();
  void LoadRecord(const std::vector<Variant>& Values);
  // A store read as the cursor reaches its rows: FetchRows loads the next rows with
  // LoadRecord and answers false when none are left. The set asks for more when the
  // cursor passes its last row, and for all of them where every row must be there
  // (record count, Last, a record number past the rows read, an order, a master's
  // rows, appending).
  virtual bool FetchRows() { return false; }
  void FetchAllRows();

  bool GetCachedUpdatesSupported() const override { return true; }
  void InternalSetCachedUpdates(bool Value) override;
  std::vector<TBookmark> InternalPendingUpdates() const override;
  TUpdateKind InternalSelectUpdate(const TBookmark& Update) override;
  void InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) override;
  void InternalMarkUpdateApplied(const TBookmark& Update) override;
  void InternalCommitUpdates() override;
  void InternalCancelUpdates() override;
  void InternalRevertRecord() override;
  TUpdateStatus InternalUpdateStatus() const override;
  Variant GetStateFieldValue(TDataSetState State, TField* Field) override;
  friend class TMemBlobStream;

 public:
  struct Impl; // rows, order and cached updates (memds.cpp)

 private:
  std::unique_ptr<Impl> FImpl;
  TIndexDefs* FIndexDefs;
  std::string FIndexName, FIndexFieldNames;
  bool FReadOnly = false;
  TMasterDataLink* FMasterLink;
  void MasterChanged(TObject* Sender);
  void MasterDisabled(TObject* Sender);
  void Reorder();
  void BlobWritten(TField* Field, bool HasData);
};
