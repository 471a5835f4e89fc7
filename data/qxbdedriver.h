// The engine driver's data sets: one class-library data set wrapped behind the
// driver interface, record at a time (the table and the query share the core).
#pragma once

#include <utility>

#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "db/dataset.h"

class TDatabase;

template <class Intf>
class TQXBDEDataSet : public Intf, public IQXDBRecordSource, public IQXDBRecordWalk {
 public:
  TQXBDEDataSet() = default;
  ~TQXBDEDataSet() override;

  TQXStatus GetActive(TQXBool16& Active) override;
  TQXStatus SetActive(TQXBool16 Active) override;
  TQXStatus GetFieldDefs(Variant& Defs) override;
  TQXStatus IsEmpty(TQXBool16& Empty) override;
  TQXStatus First() override;
  TQXStatus Last() override;
  TQXStatus GetRecord(int16_t Direction, Variant& Record, int16_t Mode, TQXBool16 NoData, TQXStatus& Status) override;
  TQXStatus PutRecord(int16_t Mode, const Variant& Record, int32_t& Reserved) override;
  TQXStatus GetRecordInto(int16_t Direction, TQXRecordData& Record, Variant& Fallback, TQXStatus& Status) override;
  bool PostedAsWritten() override { return std::exchange(FPostedAsWritten, false); }
  bool PutRecordFrom(int16_t Mode, const TQXRecordData& Record, TQXStatus& Status) override;
  bool SoleWriter() override { return false; }
  IQXDBRecordWalk* RecordWalk() override { return this; }
  TQXStatus GotoBookmarkBytes(const std::string& Bookmark) override;
  bool WalkStart(const TQXRecordData& Record, bool Writes) override;
  bool WalkCanWrite() override;
  TQXStatus WalkNext(TQXRecordData& Record, TQXBool16& On) override;
  TQXStatus WalkPost(const TQXRecordData& Record, TQXBool16& Placed, int Only) override;
  TQXStatus WalkEnd() override;
  TQXStatus WalkKeep(TQXRecordData& Record, int Only) override;
  TQXStatus WalkAppend(TQXRecordData& Record) override;
  TQXStatus GotoBookmark(const Variant& Bookmark) override;
  TQXStatus BookmarkValid(const Variant& Bookmark, TQXBool16& Valid) override;
  TQXStatus CompareBookmarks(const Variant& Bookmark1, const Variant& Bookmark2, int32_t& Order) override;
  TQXStatus IsSequenced(TQXBool16& Sequenced) override;
  TQXStatus Translate(const Variant& Source, Variant& Dest, TQXBool16 ToNative) override;
  TQXStatus GetBlobValue(int32_t FieldIndex, Variant& Data) override;
  TQXStatus GetDatabaseName(std::string& Name) override;
  TQXStatus SetDatabaseName(const std::string& Name) override;
  TQXStatus GetCanModify(TQXBool16& CanModify) override;
  TQXStatus GetFiltered(TQXBool16& Filtered) override;
  TQXStatus SetFiltered(TQXBool16 Filtered) override;
  TQXStatus GetFilterOptions(Variant& Options) override;
  TQXStatus SetFilterOptions(const Variant& Options) override;
  TQXStatus GetFilter(std::string& Text) override;
  TQXStatus SetFilter(const std::string& Text) override;
  TQXStatus Refresh() override;
  TQXStatus DeleteRecord() override;
  TQXStatus SetFieldDefs(const Variant& Defs) override;
  TQXStatus LockRecord(int32_t TimeOut, TQXBool16& Locked) override;
  TQXStatus UnlockRecord(TQXBool16 All) override;
  TQXStatus IsSQLBased(TQXBool16& SQLBased) override;
  TQXStatus GetRecNo(int32_t& RecNo) override;
  TQXStatus SetRecNo(int32_t RecNo, TQXBool16& Moved) override;
  TQXStatus GetErrorText(int32_t Code, std::string& Text) override;
  TQXStatus BatchCopy(const std::string& TableName, const std::string& DatabaseName, int32_t Reserved,
                      int32_t RecordCount, const Variant& FieldMap, TQXBool16 Export, TQXBool16& Done) override;
  TQXStatus GetRecordCount(TQXBool16 Exact, int32_t& Count) override;
  TQXStatus SetEventSink(std::shared_ptr<IQXDBDataSetEvent> Sink) override;
  TQXStatus IsRecordLocked(TQXBool16& Locked) override;
  TQXStatus Locate(const std::string& KeyFields, const Variant& KeyValues, int32_t Options, TQXBool16& Found) override;
  TQXStatus SetCachedUpdateMode(int32_t Mode) override;
  TQXStatus GetFieldValue(const std::string& FieldName, uint8_t Kind, Variant& Value) override;
  TQXStatus StartTransaction() override;
  TQXStatus Commit() override;
  TQXStatus Rollback() override;
  TQXStatus InTransaction(TQXBool16& Active) override;
  TQXStatus ApplyUpdates() override;
  TQXStatus CommitUpdates() override;
  TQXStatus CancelUpdates() override;
  TQXStatus UpdatesPending(TQXBool16& Pending) override;
  TQXStatus SetGenerateUpdateSQL(TQXBool16 Generate) override;

  // Runs a statement that returns no rows in the data set's database, with the
  // name and value pairs of Values bound to its :NAME parameters.
  void ExecuteSQL(const std::string& Text, const Variant& Values = Variant());
  const TQXDataSetDefs& Defs() const { return FDefs; }

 protected:
  virtual const char* IID() const = 0;
  virtual TDataSet* GetDataSet() const = 0;
  virtual std::string DataSetDatabaseName() const = 0;
  virtual void SetDataSetDatabaseName(const std::string& Name) = 0;
  virtual void NameChanged() {}
  // Opens or closes the current data set (cached updates and handlers already set).
  virtual void OpenDataSet(bool Active);
  // The database of the data set when it has one open.
  virtual TDatabase* Database() const;
  // Record locks of the cursor (tables); SQL data sets lock nothing.
  virtual bool TryLockCurrent() { return true; }
  virtual bool CurrentLocked() const { return false; }
  virtual void ReleaseLocks(bool) {}
  // Width and decimals in xBase terms of definition I.
  virtual void XBaseSize(TQXFieldDef& Def);
  // The table that generated statements write.
  virtual std::string UpdateTableName() const = 0;
  virtual void ReadFieldDefs();

  void Opening();
  // A bookmark as it crossed (padded to the definitions' size) as the data set takes it.
  TBookmark NativeBookmark(const Variant& Bookmark) const {
    TBookmark B = VarArrayBytes(Bookmark);
    if (FBookmarkLength && B.size() > FBookmarkLength) B.resize(FBookmarkLength);
    return B;
  }
  void ApplyAtOnce();
  // Runs Body with the driver's error handling (called as it is: no function object to build per call).
  template <class F>
  TQXStatus Safe(F&& Body) {
    return QXSafeCall(IID(), Body);
  }

  std::shared_ptr<IQXDBDataSetEvent> FSink;
  bool FBeforeFirst = false, FAfterLast = false;
  bool FPostedAsWritten = false; // the last PutRecord (PostedAsWritten)
  TQXDataSetDefs FDefs;
  int FCacheMode = 0;
  bool FGenerateSQL = false;
  size_t FBookmarkLength = 0; // bytes of the wrapped data set's bookmarks

 private:
  // Moves as GetRecord's Direction asks; false (Status set) when no record is there.
  bool MoveTo(int16_t Direction, TQXStatus& Status);
  void MakeRecord(Variant& Record);
  // The current record in the layout of the definitions (RecordLayout).
  TQXRecordData& FillRecord();
  void WriteRecord(const Variant& Record);
  // The image of a record without blob fields (field data, then one value flag
  // per field, as the layout places them) into the current record's fields.
  void WriteImage(const char* Image);
  // Positions on the record of bookmark B (GotoBookmark's work).
  void GoTo(const TBookmark& B);
  // The record written and posted (PutRecord's work), Write putting it into the fields.
  template <class W>
  void PostRecord(int16_t Mode, W&& Write);
  // The wrapped data set's field of definition I (null when it has none): the
  // fields are found by name once and kept while neither the definitions nor
  // the data set's field list change.
  TField* DefField(int I) { return DefFields()[static_cast<size_t>(I)]; }
  // Every definition's field (DefField) at once, checked once for a pass over a record.
  const std::vector<TField*>& DefFields();
  // The definitions changed (read again or handed over): fields and layout are found again.
  void DefsChanged() { ++FDefsVersion; }
  // A record laid out for the definitions as they are now, kept between calls
  // (MakeRecord fills it; WriteRecord reads its layout).
  TQXRecordData& RecordLayout();

  uint64_t FDefsVersion = 1;
  std::vector<TField*> FDefFields;
  const TFields* FDefFieldsOf = nullptr;
  uint64_t FDefFieldsVersion = 0, FDefFieldsDefsVersion = 0;
  TQXRecordData FRecord;
  int FRecordBookmarkSize = -1;
  uint64_t FRecordDefsVersion = 0;
  // Per definition, where a walk finds its value in the table's buffer (WalkSlot).
  struct TWalkSlot {
    int Offset = -1, Size = 0;
    int Index = -1; // the table's own index of the field
  };
  std::vector<TWalkSlot> FWalkSlots;
  // What the slots were found for: the table and its layout, and the fields
  // (DefFields' keys); a walk over the same finds them again at once.
  const TTable* FWalkSlotsTable = nullptr;
  uint32_t FWalkSlotsLayout = 0;
  uint64_t FWalkSlotsFieldsVersion = 0, FWalkSlotsDefsVersion = 0;
  const TFields* FWalkSlotsFieldsOf = nullptr;
  // The values of the table's buffer into Record by the walk's slots, and its record number.
  // Only: that field alone (the others hold what the table's buffer holds), -1 for all.
  void LoadWalkRecord(const TTable* T, TQXRecordData& Record, int Only = -1) const;
  // Copies the value of field I between the table's buffer and the record
  // (Nulls: the record's null flags).
  void LoadWalkField(const char* B, TQXRecordData& Record, char* Nulls, int I) const;
  void PutWalkField(char* B, const TQXRecordData& Record, int I) const;
  TQXStatus WalkEndOn(TQXRecordData& Record, void (TTable::*Last)());
  void SinkUpdate(TDataSet* DataSet, TUpdateKind Kind, TUpdateAction& Action);
  void StatementUpdate(TDataSet* DataSet, TUpdateKind Kind, TUpdateAction& Action);
};

// Binds the name and value pairs of Values (a query's macro values) to Query's :NAME parameters.
class TQuery;
void BindSQLParams(TQuery* Query, const Variant& Values);

// Runs the unlock observer, when one is set.
void NotifyBDEUnlock();

std::shared_ptr<IQXDBTable> NewBDETable();
std::shared_ptr<IQXDBSQL> NewBDESql();
