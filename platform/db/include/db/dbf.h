// dBASE tables (levels 3, 4 and 5): the DBF file with its DBT memo file and MDX
// production index, opened through the file seam, shared between processes with
// open-file-description byte-range locks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/sysutils.h"

namespace dbase {

// Raised by every failing table operation.
QX_EXCEPTION(EDbfError, Exception);
// A lock could not be had within its time-out.
QX_EXCEPTION(EDbfLockError, EDbfError);

struct TDbfFieldDef {
  std::string Name; // up to 10 characters
  char Type = 'C';  // C N F L D M B G
  int Size = 0;
  int Decimals = 0;
  int Offset = 0; // byte offset in the record (after the deletion flag), set by the table
};

struct TDbfTagDef {
  std::string Name;       // up to 10 characters
  std::string Expression; // dBASE key expression
  bool Descending = false;
  bool Unique = false;
  char KeyType = 'C'; // C, N or D: set from the expression
};

// The header as read from a DBF file, with the record count repaired from the
// file size when the stored one does not fit.
struct TDbfHeader {
  uint8_t Version = 0;
  int Level = 0;
  uint32_t RecordCount = 0;
  uint16_t HeaderSize = 0;
  uint16_t RecordSize = 0;
  bool ProductionIndex = false;
  uint8_t LanguageDriver = 0;
  int Year = 0, Month = 0, Day = 0;
  bool Repaired = false; // the stored count disagreed with the file size
  std::vector<TDbfFieldDef> Fields;
};
// Parses a header from its bytes (at least the 32-byte prefix and the field
// descriptors); FileSize repairs the record count. Raises EDbfError when the
// bytes are no DBF header.
TDbfHeader ParseDbfHeader(const std::string& Bytes, int64_t FileSize);

// Language driver byte <-> iconv code page name.
std::string CodePageOfLanguageDriver(uint8_t Driver);
uint8_t LanguageDriverOfCodePage(const std::string& CodePage);

// Checks a field list for a level (names, types, widths); raises EDbfError.
void CheckFieldDefs(const std::vector<TDbfFieldDef>& Fields, int Level);

class TDbtFile;
class TMdxFile;

// How long lock waits last and how they sleep. The default sleeps with nanosleep;
// a host with an event loop sets one that runs its loop for the interval.
void SetLockSleeper(std::function<void(int Milliseconds)> Sleeper);

class TDbfTable {
 public:
  TDbfTable();
  ~TDbfTable();
  TDbfTable(const TDbfTable&) = delete;
  TDbfTable& operator=(const TDbfTable&) = delete;

  // Creates a table; an existing one is replaced only with Replace, and never
  // while it is open (anywhere). Level 3, 4 or 5; CodePage empty = the setting.
  static void Create(const std::string& Path, int Level, const std::vector<TDbfFieldDef>& Fields, bool Replace,
                     const std::string& CodePage = "");

  // Path names the .dbf (with or without extension, any case).
  void Open(const std::string& Path, bool Exclusive = false, bool ReadOnly = false);
  void Close();
  bool Active() const;
  bool Exclusive() const;
  bool ReadOnly() const;
  const std::string& FileName() const; // the resolved .dbf path

  const TDbfHeader& Header() const;
  int Level() const;
  uint32_t RecordCount(); // re-read from the file when shared
  const std::vector<TDbfFieldDef>& Fields() const;
  int FieldIndex(const std::string& Name) const; // -1 when absent
  const std::string& CodePage() const;
  size_t RecordSize() const;

  // Raw records: RecordSize bytes, byte 0 ' ' or '*'.
  std::string BlankRecord() const;
  void ReadRecord(uint32_t RecNo, std::string& Buffer);
  // Count records from First at once (Count * RecordSize bytes), for passes in
  // natural order.
  void ReadRecords(uint32_t First, uint32_t Count, std::string& Buffer);
  // Picks up what other processes wrote since: the record count and the index.
  void Refresh();
  bool IsDeleted(const std::string& Buffer) const { return !Buffer.empty() && Buffer[0] == '*'; }

  // Field values as UTF-8 text: characters right-trimmed, numbers trimmed,
  // dates YYYYMMDD, logicals T/F (blank when unset), memos whole.
  std::string GetFieldText(const std::string& Buffer, int Field);
  // Sets a value from the same text forms; a memo or binary value is written to
  // the memo file now and its block number stored in the buffer.
  void SetFieldText(std::string& Buffer, int Field, const std::string& Text);
  // Blob bytes of memo, binary and OLE fields, unconverted.
  std::string GetBlob(const std::string& Buffer, int Field);
  void SetBlob(std::string& Buffer, int Field, const std::string& Bytes);

  // Appends; answers the new record number. Keeps every tag up to date.
  uint32_t Append(const std::string& Buffer);
  // Rewrites a record; tags follow the changed keys. Was, when given, is the
  // record as the caller read it just before: an exclusive table takes it for
  // the image before the change instead of reading the record again.
  void Update(uint32_t RecNo, const std::string& Buffer, const std::string* Was = nullptr);
  void Delete(uint32_t RecNo);
  void Recall(uint32_t RecNo);
  // Writes buffered appends and index pages and clears the index's busy mark.
  void Flush();

  // A local transaction: the before-image of every record changed, and every
  // record appended, goes to a log beside the table first; changed records stay
  // locked against other writers until the end. Rollback (or the next open, when
  // the process died) puts the records, their memos and keys back; appended
  // records are cut off, or marked deleted when others appended after them.
  // CommitMark names a file whose existence means the transaction committed
  // (a commit spanning several tables); empty for none.
  void StartTransaction(const std::string& CommitMark = "");
  // Writes everything the transaction changed (before the commit mark is made).
  void PrepareCommit();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Tags of the production index.
  std::vector<TDbfTagDef> Tags() const;
  int TagIndex(const std::string& Name) const; // -1 when absent
  const std::string& TagExpression(int Tag) const;
  void AddIndex(const TDbfTagDef& Tag);
  void DeleteIndex(const std::string& Name);
  void Reindex();

  // Tag order walks: a position is a record number, 0 at either end.
  uint32_t TagFirst(int Tag);
  uint32_t TagLast(int Tag);
  uint32_t TagNext(int Tag);
  uint32_t TagPrior(int Tag);
  // The records in the order of a tag (-1: natural order) into Out, those marked
  // deleted left out with SkipDeleted; the tag's walk position stays as it was.
  void Records(int Tag, bool SkipDeleted, std::vector<uint32_t>& Out);
  // Key of the current tag position (raw key bytes).
  std::string TagCurrentKey(int Tag);
  // Positions at the first key not below the search text (a shorter text for a
  // character tag is a partial key); answers whether that key matches. RecNo is
  // the record there, 0 past the end.
  bool TagSeek(int Tag, const std::string& KeyText, uint32_t& RecNo);
  // Whether the current position's key matches a search text.
  bool TagCurrentMatches(int Tag, const std::string& KeyText);
  // The key bytes of a record for a tag, and of a search text.
  std::string KeyOf(int Tag, const std::string& Buffer, uint32_t RecNo);
  std::string SearchKey(int Tag, const std::string& Text, bool& Partial);
  int CompareKeys(int Tag, const std::string& A, const std::string& B, size_t Length) const;

  // Table operations (exclusive): each rewrite goes through a temporary file and
  // a rename so that a failure leaves the old table whole.
  void Pack();
  void Zap();
  // New field list: each field keeps data from the old field of the same name
  // (or OldNames[i] when given and not empty), converted; tags are rebuilt, those
  // whose expression no longer evaluates are dropped.
  void Restructure(const std::vector<TDbfFieldDef>& Fields, const std::vector<std::string>& OldNames, int Level);

  // Locks between processes. TimeOutMs < 0 waits for ever.
  bool LockRecord(uint32_t RecNo, int TimeOutMs);
  void UnlockRecord(uint32_t RecNo);
  bool LockTable(int TimeOutMs);
  void UnlockTable();
  bool TableLocked() const;
  std::vector<uint32_t> LockedRecords() const;
  // Whether this table holds a lock of record RecNo (LockRecord).
  bool RecordLocked(uint32_t RecNo) const;

  // Deletes a table with its memo and index files (not while open anywhere).
  static void DeleteTable(const std::string& Path);
  static void RenameTable(const std::string& Path, const std::string& NewPath);
  // Puts a complete table (with its memo and index files) in the place of another,
  // which must not be open anywhere; a failure leaves the old one in place.
  static void ReplaceTable(const std::string& NewPath, const std::string& Path);
  // The production-index flag at offset 28.
  static bool IsProductionIndexMissing(const std::string& Path);
  static bool ClearProductionIndex(const std::string& Path);

  struct TImpl;

 private:
  std::unique_ptr<TImpl> D;
};

// Resolves a table name (with or without .dbf, any case) in Folder.
std::string ResolveTableFile(const std::string& Name, const std::string& Folder = "");

} // namespace dbase
