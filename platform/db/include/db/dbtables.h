// TTable over the dBASE driver: a data set on one DBF table, in natural order or
// in the order of a production-index tag, with record-number bookmarks and RecNo
// as the physical record number. Deleted records stay hidden unless ShowDeleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/dataset.h"
#include "db/dbf.h"

class TDatabase;

class TTable : public TDataSet {
  QX_CLASS(TTable, TDataSet)
  explicit TTable(TComponent* AOwner);
  ~TTable() override;

  // The database (an alias, an open TDatabase's name or a folder) and the table's
  // name (with or without .dbf, any case).
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& Value);
  const std::string& TableName() const { return FTableName; }
  void SetTableName(const std::string& Value);
  // The tag that orders the records; empty for natural order.
  const std::string& IndexName() const { return FIndexName; }
  void SetIndexName(const std::string& Value);
  // The fields of the ordering tag, separated by ";": chooses the tag whose key
  // expression is those fields joined by "+".
  const std::string& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const std::string& Value);
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool ShowDeleted() const { return FShowDeleted; }
  void SetShowDeleted(bool Value);
  // Level of a table about to be created (3, 4 or 5; 0 means 5).
  int TableLevel() const { return FTableLevel; }
  void SetTableLevel(int Value) { FTableLevel = Value == 0 ? 5 : Value; }

  // Key search in the current tag (key texts as the command language gives them:
  // a shorter character key matches as a prefix). FindKey moves only when the key
  // is found; FindNearest moves to the first key not below it (soft seek).
  bool FindKey(const std::string& Key);
  void FindNearest(const std::string& Key);
  // Key mode: SetKey starts a blank key (state dsSetKey), EditKey the last one;
  // field writes go to the key. GotoKey and GotoNearest search the current tag
  // for it (fields left unset at the end make a partial key; for a tag on an
  // expression such as UPPER(NAME) the key is the expression over the key's fields).
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();
  void Post() override;
  void Cancel() override;
  void Resync(TResyncMode Mode) override;
  // Limits the records to the keys from Low to High of the current tag (partial
  // character keys compare as prefixes); KeyExclusive leaves the ends out.
  void SetRange(const std::string& Low, const std::string& High, bool KeyExclusive = false);
  void CancelRange();

  // The table stands on the record of Bookmark in browse state with its values
  // as last read or written, and nobody else can have changed them since (the
  // file is open exclusively for writing): a move there would read nothing new.
  bool StandsOnUnchanged(const TBookmark& Bookmark) const;
  // What GetFieldData reads for the data field numbered FieldNo: its bytes in
  // the record buffer (Size of them), nil when the field has no value. A
  // record's fields are read so without a call through each field.
  const char* FieldDataOf(int FieldNo, int& Size) const;
  // True after a post that changed a record of a table open exclusively for
  // writing (no blob fields) and stored every value exactly as the record
  // buffer held it: whoever wrote the values holds the record as stored. Until
  // the next post or move.
  bool PostStoredAsWritten() const;

  // A pass over the records from the current one in the table's order, for a
  // command over many records: each step decodes the next record into the
  // active buffer and does nothing else (no scroll events, no resync).
  // WalkStart answers false when the table cannot be walked so (not browsing
  // one buffer on a record of its view, a filter, cached updates, calculated
  // fields, a transaction). WalkNext answers false after the last record (the buffer keeps
  // it). WalkSlot tells where a field's value lies in the active buffer
  // (WalkBuffer): a flag byte, 0 for null, followed by its Size bytes of native
  // data, and its Index for WalkPost; false for a field the buffer does not
  // hold. WalkPost writes the fields of the active buffer that changed (only
  // field Index Only when the caller changed no other, -1 for any) to its
  // record, tags following its key, as a post does (no lock: only WalkCanPost tables, open exclusively for
  // writing, without blob fields); false when that moved the record in the
  // order or out of the view (the walk must end there). WalkEnd makes the walk's record the data
  // set's current one, read again from the file; WalkKeep, after a WalkPost
  // that kept the record in place, makes it so with the values the post
  // stored decoded back into the buffer (the fields it changed only), as a
  // post leaves them: nothing is read again; it answers the one field it
  // decoded so, -1 when it may have decoded any. WalkAppend appends a blank record
  // (as an append and its post do, with no state, events or resync) and ends
  // the walk on it, the data set's current record.
  bool WalkStart();
  bool WalkNext();
  bool WalkSlot(const TField* Field, int& Offset, int& Size, int& Index) const;
  // Another number whenever WalkSlot's answers may change (each open of any table has its own).
  uint32_t WalkLayout() const;
  char* WalkBuffer() const { return ActiveBuffer(); }
  bool WalkCanPost() const;
  bool WalkPost(int Only);
  void WalkEnd();
  int WalkKeep();
  void WalkAppend();

  // The database rolled back what ApplyUpdates wrote: those updates are pending again.
  void UpdatesRolledBack();

  // Creates the table from FieldDefs (closed table; replaces only a closed one).
  void CreateTable();
  // The resolved path of the table's .dbf file.
  std::string TablePath() const;
  // The table of the open data set (locks, tags, pack).
  dbase::TDbfTable& Dbf();

  bool GetFieldData(TField* Field, void* Buffer) const override;
  TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
  // A blob stream wrote the active record's blob.
  void BlobWritten(TField* Field, bool HasData);
  void SetFieldData(TField* Field, const void* Buffer) override;
  bool HoldsFieldData(TField* Field, const void* Buffer) const override;
  int GetRecordCount() const override;
  int GetRecNo() const override;
  void SetRecNo(int Value) override;
  bool BookmarkValid(const TBookmark& Bookmark) const override;
  int CompareBookmarks(const TBookmark& A, const TBookmark& B) const override;
  bool GetCurrentRecord(TRecordBuffer Buffer) override;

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
  void InternalRefresh() override;
  void InternalSetToRecord(TRecordBuffer Buffer) override;
  bool IsCursorOpen() const override;
  void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
  void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
  bool GetCanModify() const override;
  TRecordBuffer GetCalcArea(TRecordBuffer Buffer) const override;
  // Cached updates wait in memory until ApplyUpdates writes them.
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
  TRecordBuffer GetOldValueBuffer() const override;

 public:
  Variant GetStateFieldValue(TDataSetState State, TField* Field) override;

 protected:
 public:
  struct Impl;

 private:
  void ApplyView();
  void ApplyTableView();
  void CacheRecord(TRecordBuffer Buffer, bool Append);
  void AppendStored(TRecordBuffer Buffer, int Before, bool Blank = false);
  bool UpdateInPlace(TRecordBuffer Buffer, uint32_t R, const char*& Same, int Only = -1);
  void PostedInPlace(TRecordBuffer Buffer, const std::string& Stored, uint32_t R, const char* Same = nullptr,
                     int Only = -1);
  void ChangeIndex(const std::string& Value);
  void StartKey(bool Clear);
  std::string KeyText();
  std::string ExpressionKeyText(int Tag);
  std::vector<int> TagKeyFields(int Tag);
  std::string TagOfFieldNames(const std::string& Names);
  std::string FIndexFieldNames;
  std::string FDatabaseName, FTableName, FIndexName;
  bool FRanged = false, FRangeExclusive = false;
  std::string FLow, FHigh;
  bool FExclusive = false, FReadOnly = false, FShowDeleted = false;
  int FTableLevel = 5;
  TDatabase* FDatabase = nullptr; // the database the open table is listed in
  std::unique_ptr<Impl> FImpl;
};

// The dBASE fields that hold a list of field definitions (as CreateTable makes them).
std::vector<dbase::TDbfFieldDef> DbfFieldsOf(TFieldDefs* Defs, TComponent* Component);
// A field's value in the text form a dBASE table takes (numbers plain, dates
// YYYYMMDD, logicals T/F, blank when null).
std::string DbfFieldText(TField* F);
