// The contract between the family's data sets and an exchangeable database
// server driver. Every method answers an int32 status (0 success); a failure
// leaves its message in the thread's error record (data/qxdbcom.h), which the
// caller raises again with QXCheck. Logical values cross as int16 0 / -1,
// texts as strings, lists and records as variants (data/qxdbdefs.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/qxdbrefs.h"
#include "rtl/variants.h"

using TQXStatus = int32_t;
using TQXBool16 = int16_t;
constexpr TQXBool16 QXTrue = -1;
constexpr TQXBool16 QXFalse = 0;
inline TQXBool16 ToBool16(bool B) { return B ? QXTrue : QXFalse; }

// GetRecord edges (not failures).
constexpr TQXStatus QXStatusBOF = 8705;
constexpr TQXStatus QXStatusEOF = 8706;

// Interface identifiers (the safe-call conversion records them).
constexpr const char* IID_IQXDBDataSet = "{1F0F0001-CBD0-11D2-8157-5254ABDD246A}";
constexpr const char* IID_IQXDBTable = "{1F0F0002-CBD0-11D2-8157-5254ABDD246A}";
constexpr const char* IID_IQXDBSQL = "{1F0F0003-CBD0-11D2-8157-5254ABDD246A}";
constexpr const char* IID_IQXDBServer = "{1F0F0005-CBD0-11D2-8157-5254ABDD246A}";
constexpr const char* IID_IQXDBDataSetEvent = "{1F0F2001-CBD0-11D2-8157-5254ABDD246A}";
constexpr const char* IID_IQXDBSQLEvent = "{1F0F2003-CBD0-11D2-8157-5254ABDD246A}";

// Callbacks from the driver to the family's data set.
class IQXDBDataSetEvent {
 public:
  virtual ~IQXDBDataSetEvent() = default;
  // Kind 0 modify, 1 insert, 2 delete: the statement that writes the current change.
  virtual TQXStatus GetUpdateSQL(int32_t Kind, std::string& Text) = 0;
  // The values bound to the :NAME parameters of a statement's text (Kind -1 the
  // query's own statement, 0-2 as GetUpdateSQL): a variant array of name and value
  // pairs; empty when the statement has none.
  virtual TQXStatus GetSQLParams(int32_t Kind, Variant& Params) {
    (void)Kind;
    Params = Variant();
    return 0;
  }
};

class IQXDBSQLEvent : public IQXDBDataSetEvent {
 public:
  virtual TQXStatus GetSQLText(std::string& Text) = 0;
};

class IQXDBDataSet {
 public:
  virtual ~IQXDBDataSet() = default;
  virtual TQXStatus GetActive(TQXBool16& Active) = 0;
  virtual TQXStatus SetActive(TQXBool16 Active) = 0;
  virtual TQXStatus GetFieldDefs(Variant& Defs) = 0;
  virtual TQXStatus IsEmpty(TQXBool16& Empty) = 0;
  virtual TQXStatus First() = 0;
  virtual TQXStatus Last() = 0;
  // Direction 0 prior, 1 current, 2 next; Mode 3 also starts editing (locks).
  virtual TQXStatus GetRecord(int16_t Direction, Variant& Record, int16_t Mode, TQXBool16 NoData,
                              TQXStatus& Status) = 0;
  // Mode 0 modify the current record, 1 insert, 2 append.
  virtual TQXStatus PutRecord(int16_t Mode, const Variant& Record, int32_t& Reserved) = 0;
  virtual TQXStatus GotoBookmark(const Variant& Bookmark) = 0;
  virtual TQXStatus BookmarkValid(const Variant& Bookmark, TQXBool16& Valid) = 0;
  virtual TQXStatus CompareBookmarks(const Variant& Bookmark1, const Variant& Bookmark2, int32_t& Order) = 0;
  virtual TQXStatus IsSequenced(TQXBool16& Sequenced) = 0;
  virtual TQXStatus Translate(const Variant& Source, Variant& Dest, TQXBool16 ToNative) = 0;
  virtual TQXStatus GetBlobValue(int32_t FieldIndex, Variant& Data) = 0;
  virtual TQXStatus GetDatabaseName(std::string& Name) = 0;
  virtual TQXStatus SetDatabaseName(const std::string& Name) = 0;
  virtual TQXStatus GetCanModify(TQXBool16& CanModify) = 0;
  virtual TQXStatus GetFiltered(TQXBool16& Filtered) = 0;
  virtual TQXStatus SetFiltered(TQXBool16 Filtered) = 0;
  virtual TQXStatus GetFilterOptions(Variant& Options) = 0;
  virtual TQXStatus SetFilterOptions(const Variant& Options) = 0;
  virtual TQXStatus GetFilter(std::string& Text) = 0;
  virtual TQXStatus SetFilter(const std::string& Text) = 0;
  virtual TQXStatus Refresh() = 0;
  virtual TQXStatus DeleteRecord() = 0;
  virtual TQXStatus SetFieldDefs(const Variant& Defs) = 0;
  virtual TQXStatus LockRecord(int32_t TimeOut, TQXBool16& Locked) = 0;
  virtual TQXStatus UnlockRecord(TQXBool16 All) = 0;
  virtual TQXStatus IsSQLBased(TQXBool16& SQLBased) = 0;
  virtual TQXStatus GetRecNo(int32_t& RecNo) = 0;
  virtual TQXStatus SetRecNo(int32_t RecNo, TQXBool16& Moved) = 0;
  virtual TQXStatus GetErrorText(int32_t Code, std::string& Text) = 0;
  virtual TQXStatus BatchCopy(const std::string& TableName, const std::string& DatabaseName, int32_t Reserved,
                              int32_t RecordCount, const Variant& FieldMap, TQXBool16 Export, TQXBool16& Done) = 0;
  virtual TQXStatus GetRecordCount(TQXBool16 Exact, int32_t& Count) = 0;
  virtual TQXStatus SetEventSink(std::shared_ptr<IQXDBDataSetEvent> Sink) = 0;
  virtual TQXStatus IsRecordLocked(TQXBool16& Locked) = 0;
  // Options bit 0 case-insensitive, bit 1 partial key.
  virtual TQXStatus Locate(const std::string& KeyFields, const Variant& KeyValues, int32_t Options,
                           TQXBool16& Found) = 0;
  virtual TQXStatus SetCachedUpdateMode(int32_t Mode) = 0;
  // Kind 7 new, 8 old, 9 current value.
  virtual TQXStatus GetFieldValue(const std::string& FieldName, uint8_t Kind, Variant& Value) = 0;
  virtual TQXStatus StartTransaction() = 0;
  virtual TQXStatus Commit() = 0;
  virtual TQXStatus Rollback() = 0;
  virtual TQXStatus InTransaction(TQXBool16& Active) = 0;
  virtual TQXStatus ApplyUpdates() = 0;
  virtual TQXStatus CommitUpdates() = 0;
  virtual TQXStatus CancelUpdates() = 0;
  virtual TQXStatus UpdatesPending(TQXBool16& Pending) = 0;
  virtual TQXStatus SetGenerateUpdateSQL(TQXBool16 Generate) = 0;
};

class IQXDBTable : public IQXDBDataSet {
 public:
  virtual TQXStatus GetTableName(std::string& Name) = 0;
  virtual TQXStatus SetTableName(const std::string& Name) = 0;
  virtual TQXStatus GetIndexDefs(Variant& Defs) = 0;
  virtual TQXStatus GetIndexName(std::string& Name) = 0;
  virtual TQXStatus SetIndexName(const std::string& Name) = 0;
  virtual TQXStatus SoftSeek(const Variant& FieldNames, const Variant& Key, TQXBool16 Prefix, TQXBool16& Found) = 0;
  virtual TQXStatus SetIndexDefs(const Variant& Defs) = 0;
  virtual TQXStatus CreateTable() = 0;
  virtual TQXStatus Pack() = 0;
  virtual TQXStatus Zap() = 0;
  virtual TQXStatus AddIndex(const std::string& Name, const std::string& Fields, TQXBool16 Descending, TQXBool16 Unique,
                             TQXBool16 Expression) = 0;
  virtual TQXStatus DeleteIndex(const std::string& Name) = 0;
  virtual TQXStatus GetTableType(Variant& Type) = 0;
  virtual TQXStatus SetExclusive(TQXBool16 Exclusive) = 0;
  virtual TQXStatus GetExclusive(TQXBool16& Exclusive) = 0;
  virtual TQXStatus SetRange(const Variant& FieldNames, const Variant& LowValues, const Variant& HighValues,
                             const std::string& PadText) = 0;
  virtual TQXStatus LockTable(int32_t TimeOut, TQXBool16& Locked) = 0;
  virtual TQXStatus UnlockTable() = 0;
  virtual TQXStatus SeekKey(const Variant& FieldNames, const Variant& Key, int32_t Reserved, TQXBool16& Found) = 0;
  virtual TQXStatus DeleteTable(const std::string& DatabaseName, const std::string& TableName) = 0;
  virtual TQXStatus Restructure(const Variant& FieldDefs, const Variant& FieldOps, const Variant& IndexDefs,
                                const Variant& IndexOps, int32_t Level, const std::string& Reserved) = 0;
  virtual TQXStatus GetTableLevel(int32_t& Level) = 0;
  virtual TQXStatus SetTableLevel(int32_t Level) = 0;
  virtual TQXStatus GetTableTypeName(std::string& Name) = 0;
  virtual TQXStatus SetTableTypeName(const std::string& Name) = 0;
  virtual TQXStatus CheckProductionIndex(TQXBool16 Repair, TQXBool16& Missing) = 0;
  virtual TQXStatus RemoveProductionIndex(TQXBool16& Done) = 0;
};

class IQXDBSQL : public IQXDBDataSet {
 public:
  virtual TQXStatus GetSQL(Variant& Lines) = 0;
  virtual TQXStatus SetSQL(const Variant& Lines) = 0;
  virtual TQXStatus GetRequestLive(TQXBool16& Live) = 0;
  virtual TQXStatus SetRequestLive(TQXBool16 Live) = 0;
  // Runs a statement that returns no rows; Params binds its :NAME parameters
  // (name and value pairs as GetSQLParams gives them; empty for none).
  virtual TQXStatus ExecSQL(const std::string& Text, const Variant& Params) = 0;
  virtual TQXStatus GetStoredProcName(std::string& Name) = 0;
  virtual TQXStatus SetStoredProcName(const std::string& Name) = 0;
  virtual TQXStatus GetProcParams(Variant& Params) = 0;
  virtual TQXStatus SetProcParams(const Variant& Params) = 0;
  virtual TQXStatus GetProcParamCount(int32_t& Count) = 0;
  virtual TQXStatus SetProcParamCount(int32_t Count) = 0;
  virtual TQXStatus GetPrepared(TQXBool16& Prepared) = 0;
  virtual TQXStatus SetPrepared(TQXBool16 Prepared) = 0;
  virtual TQXStatus GetProcParamValues(Variant& Values) = 0;
  virtual TQXStatus ExecProc(int32_t& Reserved) = 0;
  virtual TQXStatus GetUseStoredProc(TQXBool16& UseProc) = 0;
  virtual TQXStatus SetUseStoredProc(TQXBool16 UseProc) = 0;
  virtual TQXStatus GetParams(Variant& Params) = 0;
};

class TQXRecordData;

// Offered besides the data set interface by a driver of the program's own
// process: GetRecord (mode 0, with data), the record written straight into
// the data set's buffer instead of crossing as a byte array. A buffer of
// another size than the record's is left alone and the record comes as
// GetRecord's byte array in Fallback (empty otherwise).
class IQXDBRecordWalk;
class IQXDBRecordSource {
 public:
  virtual ~IQXDBRecordSource() = default;
  virtual TQXStatus GetRecordInto(int16_t Direction, TQXRecordData& Record, Variant& Fallback, TQXStatus& Status) = 0;
  // Asked right after a PutRecord that changed a record (mode 0): true when
  // the driver stored every value exactly as the record held them and nobody
  // else can change it (exclusive use), so the record need not be read back.
  virtual bool PostedAsWritten() = 0;
  // PutRecord with the record's image read straight from the data set's
  // buffer instead of a byte array. False (nothing done) when the driver needs
  // the byte array: a record with blob fields, or a buffer of another layout
  // than the driver's; PutRecord is then the way.
  virtual bool PutRecordFrom(int16_t Mode, const TQXRecordData& Record, TQXStatus& Status) = 0;
  // True when nobody else can change the data set's records (a table in
  // exclusive use): a record being edited need not be read again as its lock
  // finds it.
  virtual bool SoleWriter() = 0;
  // GotoBookmark with the bookmark's bytes as the data set holds them, not
  // made into a byte array first.
  virtual TQXStatus GotoBookmarkBytes(const std::string& Bookmark) = 0;
  // The same driver's walks over many records, nil when it does not walk.
  virtual IQXDBRecordWalk* RecordWalk() = 0;
};

// A database server driver: made by the factory registered under its name
// (RegisterDatabaseServerClass) and owned by its database manager; the
// windows working on it register as its client references.
class TQXDBDatabaseServer : public TQXDBClientReferences {
 public:
  virtual ~TQXDBDatabaseServer() = default;
  virtual TQXStatus GetName(std::string& Name) = 0;
  // Bit set: 1 table, 2 query.
  virtual TQXStatus GetDataSetKinds(int16_t& Kinds) = 0;
  // Kind 1 table (an IQXDBTable), 2 query (an IQXDBSQL); nil for another kind.
  virtual TQXStatus CreateDataSet(int16_t Kind, std::shared_ptr<IQXDBDataSet>& DataSet) = 0;
  virtual TQXStatus GetDatabaseNames(Variant& Names) = 0;
  virtual TQXStatus GetTableNames(const std::string& DatabaseName, Variant& Names) = 0;
  virtual TQXStatus CreateTable(const std::string& DatabaseName, const std::string& TableName, const Variant& FieldDefs,
                                const Variant& IndexDefs, int32_t Level, const std::string& TypeName,
                                std::shared_ptr<IQXDBTable>& Table) = 0;
  virtual TQXStatus IsSQLBased(const std::string& DatabaseName, TQXBool16& SQLBased) = 0;
  virtual TQXStatus CheckTableDefinition(const std::string& DatabaseName, const std::string& TableName,
                                         const Variant& FieldDefs, const Variant& IndexDefs) = 0;
  virtual TQXStatus DeleteTable(const std::string& DatabaseName, const std::string& TableName) = 0;
  virtual TQXStatus GetComputerName(std::string& Name) = 0;
  virtual TQXStatus SetCurrentDatabase(const std::string& Name, std::string& Current) = 0;
  virtual TQXStatus GetCurrentDatabase(std::string& Current) = 0;
  virtual TQXStatus GetDatabaseCount(int32_t& Count) = 0;
  virtual TQXStatus GetEngineInfo(std::string& Text) = 0;
  virtual TQXStatus GetDriverName(const std::string& AliasName, std::string& DriverName) = 0;
  // 1 for true (not -1).
  virtual TQXStatus IsSQLDriver(const std::string& DriverName, int16_t& IsSQL) = 0;
  virtual TQXStatus IsSQLAlias(const std::string& AliasName, int16_t& IsSQL) = 0;
  virtual TQXStatus GetAliasParams(const std::string& AliasName, std::string& Params) = 0;
  virtual TQXStatus GetTableInfo(const std::string& DatabaseName, const std::string& TableName, std::string& Info) = 0;
  virtual TQXStatus GetDefaultAliasParams(const std::string& DriverName, std::string& Params) = 0;
  virtual TQXStatus AddAlias(const std::string& Name, const std::string& DriverName, const std::string& Params) = 0;
  virtual TQXStatus AddStandardAlias(const std::string& Name, const std::string& Path) = 0;
  virtual TQXStatus DeleteAlias(const std::string& Name) = 0;
  virtual TQXStatus ModifyAlias(const std::string& Name, const std::string& NewName, const std::string& Params) = 0;
  virtual TQXStatus SetAliasPath(const std::string& Name, const std::string& Path) = 0;
  virtual TQXStatus RenameAlias(const std::string& Name, const std::string& NewName, std::string& Result) = 0;
  virtual TQXStatus GetDriverNames(std::string& Names) = 0;
  virtual TQXStatus GetStoredProcNames(const std::string& DatabaseName, Variant& Names) = 0;
  virtual TQXStatus Connect(const std::string& DatabaseName, const std::string& UserName, const std::string& Password,
                            TQXBool16& Connected) = 0;
  virtual TQXStatus Disconnect(const std::string& DatabaseName, TQXBool16& Closed) = 0;
  virtual TQXStatus GetDatabasePath(const std::string& DatabaseName, std::string& Path) = 0;
  virtual TQXStatus IsLocalDrive(const std::string& DatabaseName, TQXBool16& Local) = 0;
  virtual TQXStatus TableExists(const std::string& DatabaseName, const std::string& TableName, TQXBool16& Exists) = 0;
};

// Offered besides the data set interface by a driver of the program's own
// process that can walk its records for a command over many records (SUM,
// COUNT, REPLACE ALL ...): from the current record on in the data set's order,
// each record written straight into the data set's buffer, without the round
// trip of a move and a post (no scroll, no resync, no reading back).
class IQXDBRecordWalk {
 public:
  virtual ~IQXDBRecordWalk() = default;
  // Starts on the current record, which Record (the data set's buffer) holds;
  // false when the driver cannot walk (in a transaction), and nothing changed.
  // A walk that writes starts only after WalkCanWrite answered true.
  virtual bool WalkStart(const TQXRecordData& Record, bool Writes) = 0;
  // False when a walk that writes would be refused for the way the records
  // are open (shared use, read only, blob fields): asked before the data set
  // readies anything for the walk.
  virtual bool WalkCanWrite() = 0;
  // The next record into Record; On false after the last one (Record keeps it).
  virtual TQXStatus WalkNext(TQXRecordData& Record, TQXBool16& On) = 0;
  // Writes the values of Record that differ from the stored ones to its record
  // (Only: the one field the step changed, by its index in Record, or -1 when
  // any may have); Placed false when that moved the record in the data set's
  // order (the walk must then end: the moves of a record at a time go on from there).
  virtual TQXStatus WalkPost(const TQXRecordData& Record, TQXBool16& Placed, int Only) = 0;
  // Ends the walk: the driver stands on the walk's record as after the moves
  // of a record at a time, the record read again.
  virtual TQXStatus WalkEnd() = 0;
  // Ends a walk after a WalkPost that kept its record in place: the driver
  // stands on it as after a post, and Record gets the values as stored (what
  // the post rounded or cut; only field Only when the post was given one),
  // nothing read again.
  virtual TQXStatus WalkKeep(TQXRecordData& Record, int Only) = 0;
  // Ends a walk by appending a blank record, as an append and its post write
  // it: the driver stands on it, and Record gets it (its values as stored,
  // its record number).
  virtual TQXStatus WalkAppend(TQXRecordData& Record) = 0;
};
