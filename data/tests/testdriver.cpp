// Test doubles: a driver over the data-set layer, a language, a user manager, a form.
#include "testdriver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "db/dbtables.h"
#include "qxfw/qxstreams.h"

namespace qxdatatest {

QX_BEGIN_CLASS(TTestTable, "QXDataTest")
QX_END_CLASS(TTestTable)
QX_BEGIN_CLASS(TTestForm, "QXDataTest")
QX_END_CLASS(TTestForm)

namespace {

// Keys are upper-cased names. Lookups go through operator[], so asking about a database that was
// never registered adds it as false, meaning not SQL.
std::map<std::string, bool>& SQLDatabases() {
  static std::map<std::string, bool> M;
  return M;
}

// Owns every in-memory table for the whole process, whichever server or cursor asked for it.
// Cursors hold plain pointers into this map, so an entry has to outlive the cursors attached to
// it.
std::map<std::string, std::unique_ptr<TMemDataSet>>& MemTables() {
  static std::map<std::string, std::unique_ptr<TMemDataSet>> M;
  return M;
}

// This test picks the backing everywhere in the driver: an existing directory means DBF files,
// anything else, an empty name included, means in-memory tables. The error_code overload makes a
// failed lookup answer false instead of throwing.
bool IsFolder(const std::string& Db) {
  std::error_code Ec;
  return !Db.empty() && std::filesystem::is_directory(Db, Ec);
}

// Case is folded over the joined text, so "Db" with "Stock" and "DB" with "STOCK" both give
// "DB|STOCK" and reach the same table.
std::string MemKey(const std::string& Db, const std::string& Table) { return UpperCase(Db + "|" + Table); }

// A cursor of the driver: the data set it works on, and where it stands.
class TTestDriverTable : public IQXDBTable {
 public:
  explicit TTestDriverTable(std::string ServerName) : FServerName(std::move(ServerName)) {}
  ~TTestDriverTable() override { Detach(); }

  TQXStatus GetActive(TQXBool16& A) override {
    A = ToBool16(FDS && FDS->Active());
    return 0;
  }
  // Activating again is allowed: Attach drops the earlier data set first. Names, index and
  // exclusive mode set beforehand take effect here.
  TQXStatus SetActive(TQXBool16 A) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      if (A) {
        Attach();
        // A fresh cursor stands before the first record, so the first forward GetRecord returns
        // record one instead of skipping it.
        FPos = kBOF;
      } else {
        Detach();
      }
    });
  }
  TQXStatus GetFieldDefs(Variant& V) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      TQXDataSetDefs D;
      D.Assign(static_cast<const TFieldDefs*>(FDS->FieldDefs()));
      // xBase widths: logicals 1, dates 8, everything else without a size 10.
      for (int I = 0; I < D.GetCount(); ++I) {
        TQXFieldDef* F = D.GetItem(I);
        F->Width = F->Size ? F->Size : F->DataType() == ftBoolean ? 1 : F->DataType() == ftDate ? 8 : 10;
      }
      // The two backings use different bookmark widths. SetupDefs has to give the same figure,
      // because record images are laid out from these definitions.
      D.BookmarkSize = FOwned ? 4 : 8;
      D.SaveToVariant(V);
    });
  }
  TQXStatus IsEmpty(TQXBool16& E) override {
    E = ToBool16(!FDS || FDS->IsEmpty());
    return 0;
  }
  // Only the logical position changes. The data set itself moves at the next GetRecord, when Move
  // sees kBOF and steps on from there.
  TQXStatus First() override {
    FPos = kBOF;
    return 0;
  }
  TQXStatus Last() override {
    FPos = kEOF;
    return 0;
  }
  // Reaching either end is no error: it is reported in Status, and Record then stays empty. With
  // NoData set the cursor still moves, but no image is built.
  TQXStatus GetRecord(int16_t Direction, Variant& Record, int16_t, TQXBool16 NoData, TQXStatus& Status) override {
    Record = Variant();
    return QXSafeCall(IID_IQXDBTable, [&] {
      Status = Move(Direction);
      if (Status == 0 && !NoData) MakeRecord(Record);
    });
  }
  // Mode 0 rewrites the record under the cursor and so needs a current one; any other mode
  // appends. Either way the cursor ends on the record written.
  TQXStatus PutRecord(int16_t Mode, const Variant& Record, int32_t&) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      try {
        if (Mode == 0) {
          Goto();
          FDS->Edit();
        } else {
          FDS->Append();
        }
        WriteRecord(Record);
        FDS->Post();
      } catch (...) {
        // Ends the unfinished edit or append before the error goes on. An in-memory data set is
        // shared, so leaving it mid-change would reach the other cursors too.
        FDS->Cancel();
        throw;
      }
      // Taken after Post, when an appended record has its final place, so that a following read of
      // the current record returns what was just written.
      FCur = FDS->GetBookmark();
      FPos = kOn;
    });
  }
  TQXStatus GotoBookmark(const Variant& B) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      // An empty bookmark is accepted and leaves the cursor where it was.
      if (B.IsEmpty()) return;
      FDS->GotoBookmark(VarArrayBytes(B));
      FCur = FDS->GetBookmark();
      FPos = kOn;
    });
  }
  TQXStatus BookmarkValid(const Variant& B, TQXBool16& Valid) override {
    // The order of the tests matters: the bookmark is converted to bytes only once it is known not
    // to be empty and a data set is attached.
    Valid = ToBool16(!B.IsEmpty() && FDS && FDS->BookmarkValid(VarArrayBytes(B)));
    return 0;
  }
  TQXStatus CompareBookmarks(const Variant& A, const Variant& B, int32_t& Order) override {
    Order = FDS ? FDS->CompareBookmarks(VarArrayBytes(A), VarArrayBytes(B)) : 0;
    return 0;
  }
  TQXStatus IsSequenced(TQXBool16& S) override {
    S = QXTrue;
    return 0;
  }
  TQXStatus Translate(const Variant& Source, Variant& Dest, TQXBool16) override {
    Dest = Source;
    return 0;
  }
  TQXStatus GetBlobValue(int32_t FieldIndex, Variant& Data) override {
    Data = Variant();
    return QXSafeCall(IID_IQXDBTable, [&] {
      // Counted before the position and the field type are checked, so a call that raises or finds
      // no blob counts as well.
      ++BlobReads;
      Goto();
      TField* F = FDS->Fields()->Fields(FieldIndex);
      // For any other field type Data stays the empty Variant set above.
      if (!F->IsBlob()) return;
      std::string S = F->AsString();
      BytesToVarArray(S.data(), static_cast<int>(S.size()), Data);
    });
  }
  TQXStatus GetDatabaseName(std::string& N) override {
    N = FDatabase;
    return 0;
  }
  TQXStatus SetDatabaseName(const std::string& N) override {
    FDatabase = N;
    return 0;
  }
  TQXStatus GetCanModify(TQXBool16& C) override {
    C = QXTrue;
    return 0;
  }
  TQXStatus GetFiltered(TQXBool16& F) override {
    F = QXFalse;
    return 0;
  }
  TQXStatus SetFiltered(TQXBool16) override { return 0; }
  TQXStatus GetFilterOptions(Variant& O) override {
    O = Variant();
    return 0;
  }
  TQXStatus SetFilterOptions(const Variant&) override { return 0; }
  TQXStatus GetFilter(std::string& T) override {
    T.clear();
    return 0;
  }
  TQXStatus SetFilter(const std::string&) override { return 0; }
  TQXStatus Refresh() override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      if (FOwned && FDS) FDS->Refresh();
    });
  }
  // After the deletion the cursor adopts whichever record the data set lands on, since the old
  // bookmark names a record that is gone. If none is left it goes back before the start.
  TQXStatus DeleteRecord() override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      Goto();
      FDS->Delete();
      if (FDS->IsEmpty()) {
        FPos = kBOF;
      } else {
        FCur = FDS->GetBookmark();
        FPos = kOn;
      }
    });
  }
  TQXStatus SetFieldDefs(const Variant&) override { return 0; }
  TQXStatus LockRecord(int32_t, TQXBool16& L) override {
    L = QXTrue;
    return 0;
  }
  TQXStatus UnlockRecord(TQXBool16) override { return 0; }
  TQXStatus IsSQLBased(TQXBool16& S) override {
    S = ToBool16(SQLDatabases()[UpperCase(FDatabase)]);
    return 0;
  }
  TQXStatus GetRecNo(int32_t& R) override {
    R = FDS ? FDS->RecNo() : 0;
    return 0;
  }
  TQXStatus SetRecNo(int32_t R, TQXBool16& Moved) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      FDS->SetRecNo(R);
      FCur = FDS->GetBookmark();
      FPos = kOn;
      Moved = QXTrue;
    });
  }
  TQXStatus GetErrorText(int32_t, std::string& T) override {
    T.clear();
    return 0;
  }
  TQXStatus BatchCopy(const std::string& TableName, const std::string& DatabaseName, int32_t, int32_t RecordCount,
                      const Variant& FieldMap, TQXBool16, TQXBool16& Done) override;
  TQXStatus GetRecordCount(TQXBool16, int32_t& Count) override {
    Count = FDS ? FDS->RecordCount() : 0;
    return 0;
  }
  TQXStatus SetEventSink(std::shared_ptr<IQXDBDataSetEvent> Sink) override {
    FSink = std::move(Sink);
    return 0;
  }
  TQXStatus IsRecordLocked(TQXBool16& L) override {
    L = QXFalse;
    return 0;
  }
  TQXStatus Locate(const std::string& KeyFields, const Variant& KeyValues, int32_t Options, TQXBool16& Found) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      // Options is a bit set: 1 ignores case, 2 accepts a partial key, 3 does both.
      TLocateOptions O;
      if (Options & 1) O.Include(loCaseInsensitive);
      if (Options & 2) O.Include(loPartialKey);
      bool F = FDS->Locate(KeyFields, KeyValues, O);
      Found = ToBool16(F);
      // A failed search leaves FCur and FPos alone, so the cursor keeps its record even if the
      // data set moved while searching.
      if (F) {
        FCur = FDS->GetBookmark();
        FPos = kOn;
      }
    });
  }
  TQXStatus SetCachedUpdateMode(int32_t) override { return 0; }
  TQXStatus GetFieldValue(const std::string& Name, uint8_t, Variant& V) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      Goto();
      V = FDS->FieldByName(Name)->AsVariant();
    });
  }
  // Transactions are just a flag that InTransaction reports. Rollback clears it and leaves posted
  // records as they are.
  TQXStatus StartTransaction() override {
    FInTransaction = true;
    return 0;
  }
  TQXStatus Commit() override {
    FInTransaction = false;
    return 0;
  }
  TQXStatus Rollback() override {
    FInTransaction = false;
    return 0;
  }
  TQXStatus InTransaction(TQXBool16& A) override {
    A = ToBool16(FInTransaction);
    return 0;
  }
  TQXStatus ApplyUpdates() override { return 0; }
  TQXStatus CommitUpdates() override { return 0; }
  TQXStatus CancelUpdates() override { return 0; }
  TQXStatus UpdatesPending(TQXBool16& P) override {
    P = QXFalse;
    return 0;
  }
  TQXStatus SetGenerateUpdateSQL(TQXBool16) override { return 0; }

  TQXStatus GetTableName(std::string& N) override {
    N = FTable;
    return 0;
  }
  TQXStatus SetTableName(const std::string& N) override {
    FTable = N;
    return 0;
  }
  // Index work runs on DBF tables (their production-index tags); in-memory tables have none.
  TQXStatus GetIndexDefs(Variant& D) override {
    D = Variant();
    return QXSafeCall(IID_IQXDBTable, [&] {
      TIndexDefs Defs(nullptr);
      if (auto* T = dynamic_cast<TTable*>(FDS))
        for (const dbase::TDbfTagDef& Tag : T->Dbf().Tags()) {
          TIndexOptions O;
          if (Tag.Descending) O.Include(ixDescending);
          if (Tag.Unique) O.Include(ixUnique);
          Defs.Add(Tag.Name, Tag.Expression, O);
        }
      IndexDefsToVariant(&Defs, D);
    });
  }
  TQXStatus GetIndexName(std::string& N) override {
    N = FIndex;
    return 0;
  }
  TQXStatus SetIndexName(const std::string& N) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      // Remembered even with no table attached; Attach applies it after opening.
      FIndex = N;
      if (auto* T = dynamic_cast<TTable*>(FDS)) {
        // The range goes first because its bounds are keys of the index being left. The cursor
        // then restarts before the first record in the new order.
        T->CancelRange();
        T->SetIndexName(N);
        FPos = kBOF;
      }
    });
  }
  // With Prefix the record's key must begin with the key sought; without it the nearest following
  // record will do. On keys A, B, C in ascending order, "AB" fails with Prefix and lands on B
  // without it. A miss leaves the cursor in place.
  TQXStatus SoftSeek(const Variant&, const Variant& Key, TQXBool16 Prefix, TQXBool16& F) override {
    F = QXFalse;
    return QXSafeCall(IID_IQXDBTable, [&] {
      // Counted ahead of the table check, so a seek on an in-memory table is logged although it
      // finds nothing.
      ++DriverLog().Seeks;
      auto* T = dynamic_cast<TTable*>(FDS);
      if (!T) return;
      std::string K = Key.IsEmpty() ? std::string() : VarToStr(Key);
      bool Found;
      if (Prefix) {
        Found = T->FindKey(K);
      } else {
        T->FindNearest(K);
        Found = !T->Eof();
      }
      if (Found) {
        FCur = T->GetBookmark();
        FPos = kOn;
      }
      F = ToBool16(Found);
    });
  }
  TQXStatus SetIndexDefs(const Variant&) override { return 0; }
  TQXStatus CreateTable() override { return 0; }
  TQXStatus Pack() override {
    return QXSafeCall(IID_IQXDBTable, [&] { WithExclusive([](TTable* T) { T->Dbf().Pack(); }); });
  }
  TQXStatus Zap() override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      if (IsFolder(FDatabase))
        WithExclusive([](TTable* T) { T->Dbf().Zap(); });
      else
        while (!MemTable(FDatabase, FTable)->IsEmpty()) MemTable(FDatabase, FTable)->Delete();
    });
  }
  // Unlike DeleteIndex, this works on the attached table, so the cursor must be active on a DBF
  // table; otherwise it raises. Fields becomes the tag's expression unchanged.
  TQXStatus AddIndex(const std::string& Name, const std::string& Fields, TQXBool16 Descending, TQXBool16 Unique,
                     TQXBool16) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      auto* T = dynamic_cast<TTable*>(FDS);
      if (!T) throw Exception("no index on this table");
      dbase::TDbfTagDef Tag;
      Tag.Name = Name;
      Tag.Expression = Fields;
      Tag.Descending = Descending != 0;
      Tag.Unique = Unique != 0;
      T->Dbf().AddIndex(Tag);
    });
  }
  TQXStatus DeleteIndex(const std::string& Name) override {
    return QXSafeCall(IID_IQXDBTable, [&] { WithExclusive([&](TTable* T) { T->Dbf().DeleteIndex(Name); }); });
  }
  TQXStatus GetTableType(Variant& T) override {
    T = Variant(static_cast<uint8_t>(FOwned ? 2 : 0));
    return 0;
  }
  TQXStatus SetExclusive(TQXBool16 E) override {
    // Only stored here. An open table keeps its mode until the cursor is activated again.
    FExclusive = E != 0;
    return 0;
  }
  TQXStatus GetExclusive(TQXBool16& E) override {
    E = ToBool16(FExclusive);
    return 0;
  }
  TQXStatus SetRange(const Variant& Names, const Variant& Low, const Variant& High, const std::string& Pad) override {
    return QXSafeCall(IID_IQXDBTable, [&] {
      auto* T = dynamic_cast<TTable*>(FDS);
      TStringList L, H;
      if (!Low.IsEmpty()) VarArrayToStrings(Low, &L);
      if (!High.IsEmpty()) VarArrayToStrings(High, &H);
      // The bounds are logged before the table type is checked, so a test can read what was asked
      // for even on an in-memory table, where no range is set.
      DriverLog().RangeLow = L.Text();
      DriverLog().RangeHigh = H.Text();
      DriverLog().RangePad = Pad;
      if (!T) return;
      // Missing field names, or no values on both sides, mean that the range is to be lifted.
      if (Names.IsEmpty() || (L.Count() == 0 && H.Count() == 0)) {
        T->CancelRange();
      } else {
        // The values of a composite key are joined without padding: "AB" and "12" become "AB12".
        // Each part must therefore arrive as wide as the index expects.
        std::string Lo, Hi;
        for (int I = 0; I < L.Count(); ++I) Lo += L.Strings(I);
        for (int I = 0; I < H.Count(); ++I) Hi += H.Strings(I);
        // The table's ranges take a short high key as a prefix, which is what the
        // highest fill character gives; a lower one is appended.
        T->SetRange(Lo, Pad == "\xC3\xBF" ? Hi : Hi + Pad);
      }
      // The next forward step then fetches the first record inside the new range.
      FPos = kBOF;
    });
  }
  TQXStatus LockTable(int32_t, TQXBool16& L) override {
    L = QXTrue;
    return 0;
  }
  TQXStatus UnlockTable() override { return 0; }
  // Finds a whole key, not just its beginning. For a four-character field, "AB" may bring FindKey
  // to "AB1 "; the trimmed texts "AB1" and "AB" differ, so the answer is no. A record holding "AB"
  // does match. FCur changes only on a match.
  TQXStatus SeekKey(const Variant& Names, const Variant& Key, int32_t, TQXBool16& F) override {
    F = QXFalse;
    return QXSafeCall(IID_IQXDBTable, [&] {
      auto* T = dynamic_cast<TTable*>(FDS);
      if (!T || Key.IsEmpty()) return;
      std::string K = TrimRight(VarToStr(Key));
      if (!T->FindKey(K)) return;
      // Exact: the key fields of the record, blank-filled and without trailing blanks, equal the key asked.
      TStringList L;
      VarArrayToStrings(Names, &L);
      std::string Whole;
      for (int I = 0; I < L.Count(); ++I) {
        TField* Fd = T->FieldByName(L.Strings(I));
        std::string V = Fd->AsString();
        // Filling keeps the later parts of a composite key in their columns: "A" in a
        // four-character field followed by "7" reads "A   7", not "A7". Only string fields are
        // filled; others join as their plain text.
        if (Fd->DataType() == ftString && static_cast<int>(V.size()) < Fd->Size())
          V += std::string(static_cast<size_t>(Fd->Size()) - V.size(), ' ');
        Whole += V;
      }
      if (TrimRight(Whole) != K) return;
      FCur = T->GetBookmark();
      FPos = kOn;
      F = QXTrue;
    });
  }
  TQXStatus DeleteTable(const std::string&, const std::string&) override { return 0; }
  TQXStatus Restructure(const Variant&, const Variant&, const Variant&, const Variant&, int32_t,
                        const std::string&) override {
    return 0;
  }
  TQXStatus GetTableLevel(int32_t& L) override {
    L = 5;
    return 0;
  }
  TQXStatus SetTableLevel(int32_t) override { return 0; }
  TQXStatus GetTableTypeName(std::string& N) override {
    N.clear();
    return 0;
  }
  TQXStatus SetTableTypeName(const std::string&) override { return 0; }
  TQXStatus CheckProductionIndex(TQXBool16, TQXBool16& M) override {
    M = QXFalse;
    return 0;
  }
  TQXStatus RemoveProductionIndex(TQXBool16& D) override {
    D = QXFalse;
    return 0;
  }

  // Belongs to this cursor alone, unlike the figures in DriverLog, which all cursors share.
  int BlobReads = 0;

 private:
  // FCur names the current record only while FPos is kOn. At kBOF and kEOF it may still hold an
  // older bookmark, so FPos must be tested before FCur is used.
  enum { kBOF, kOn, kEOF };

  // Opens a second, exclusive table from the stored names and leaves FDS out of it, so the cursor
  // need not be active. For an in-memory database Step is not run at all. If Step throws, the
  // unique_ptr still frees the table.
  void WithExclusive(const std::function<void(TTable*)>& Step) {
    if (!IsFolder(FDatabase)) return;
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(FDatabase);
    T->SetTableName(FTable);
    T->SetExclusive(true);
    T->Open();
    Step(T.get());
    T->Close();
  }
  // Each cursor on a folder gets a TTable of its own, while all cursors on an in-memory table
  // share one data set. FOwned records which case holds and so also tells the two kinds apart
  // later.
  void Attach() {
    Detach();
    if (IsFolder(FDatabase)) {
      auto* T = new TTable(nullptr);
      T->SetDatabaseName(FDatabase);
      T->SetTableName(FTable);
      T->SetExclusive(FExclusive);
      T->Open();
      if (!FIndex.empty()) T->SetIndexName(FIndex);
      FDS = T;
      FOwned = true;
    } else {
      TMemDataSet* M = MemTable(FDatabase, FTable);
      // A table that is already open is used as it stands, with the records that earlier cursors
      // left in it.
      if (!M->Active()) M->CreateDataSet();
      FDS = M;
    }
  }
  // Closes and frees only a table made by Attach. An in-memory one belongs to MemTables and stays
  // open, so its records survive the cursor.
  void Detach() {
    if (FOwned && FDS) {
      FDS->Close();
      FDS->Free();
    }
    FDS = nullptr;
    FOwned = false;
  }
  // Brings the data set back to this cursor's record before a read or write. That is needed
  // because a failed search, a batch copy or another cursor on the same in-memory table may have
  // moved it.
  void Goto() {
    if (FPos != kOn) throw Exception("No current record");
    FDS->GotoBookmark(FCur);
  }
  // Direction 1 rereads the current record, 2 steps forward and any other value steps back. With
  // two records, forward steps from kBOF give the first, the second, then EOF; a step back from
  // there gives the second again through Last.
  TQXStatus Move(int16_t Direction) {
    if (FDS->IsEmpty()) {
      // An empty table has no record to land on: 0, a backward step, reports the beginning, and
      // every other direction reports the end.
      FPos = Direction == 0 ? kBOF : kEOF;
      return Direction == 0 ? QXStatusBOF : QXStatusEOF;
    }
    if (Direction == 1) {
      if (FPos == kBOF) return QXStatusBOF;
      if (FPos == kEOF) return QXStatusEOF;
      // The bookmarked record may have been deleted through another cursor. That is answered as
      // the end of the table, with FPos left unchanged.
      if (!FDS->BookmarkValid(FCur)) return QXStatusEOF;
      FDS->GotoBookmark(FCur);
      return 0;
    }
    if (Direction == 2) {
      if (FPos == kEOF) return QXStatusEOF;
      if (FPos == kBOF) {
        // From before the start, a forward step means the first record itself; calling Next here
        // would skip it.
        FDS->First();
      } else {
        FDS->GotoBookmark(FCur);
        FDS->Next();
        if (FDS->Eof()) {
          FPos = kEOF;
          return QXStatusEOF;
        }
      }
    } else {
      if (FPos == kBOF) return QXStatusBOF;
      if (FPos == kEOF) {
        FDS->Last();
      } else {
        FDS->GotoBookmark(FCur);
        FDS->Prior();
        if (FDS->Bof()) {
          FPos = kBOF;
          return QXStatusBOF;
        }
      }
    }
    // Reached only when the step ended on a record, so FCur and FPos always change together here.
    FCur = FDS->GetBookmark();
    FPos = kOn;
    return 0;
  }
  void SetupDefs(TQXDataSetDefs& D) {
    D.Assign(static_cast<const TFieldDefs*>(FDS->FieldDefs()));
    D.BookmarkSize = FOwned ? 4 : 8;
  }
  // Packs the record on which the data set stands, so Move must have succeeded first.
  void MakeRecord(Variant& Record) {
    TQXDataSetDefs D;
    SetupDefs(D);
    TQXRecordData R;
    R.Setup(&D);
    for (int I = 0; I < D.GetCount(); ++I) {
      TField* F = FDS->FindField(D.GetItem(I)->Name);
      if (!F || F->IsNull()) continue;
      // Despite its name, a set flag means that the field has a value; WriteRecord reads it the
      // same way. Null and missing fields are passed over above.
      R.SetNullFlag(I, true);
      // Blob content is left out of the image. The flag tells that there is some, and GetBlobValue
      // fetches it.
      if (!F->IsBlob()) F->GetData(R.GetFieldSlot(I));
    }
    R.SetRecordNumber(FDS->RecNo());
    TBookmark B = FDS->GetBookmark();
    // Copies the smaller of the two lengths, so a bookmark longer than its reserved space cannot
    // run over what follows.
    std::memcpy(R.GetBookmark(), B.data(), std::min<size_t>(B.size(), static_cast<size_t>(D.BookmarkSize)));
    R.SaveToVariant(Record);
  }
  // Reads the with-blobs form: the image, then one nested stream per blob whose slot is set.
  void WriteRecord(const Variant& Record) {
    TQXDataSetDefs D;
    SetupDefs(D);
    // Holds no record. It serves to work out where each field lies, and those offsets are then
    // applied to Image.
    TQXRecordData Layout;
    Layout.Setup(&D);
    TStringStream S(VarArrayBytes(Record));
    // The value is not needed, but it has to be read to bring the stream to the length that
    // follows.
    qxfw::StreamReadBoolean(&S);
    int32_t Len = qxfw::StreamReadInteger(&S);
    std::string Image(static_cast<size_t>(Len), '\0');
    qxfw::StreamReadData(&S, Image.data(), Len);
    // The value flags are the last bytes of the image, one per field. With 40 bytes of data and 4
    // fields they take positions 36 to 39.
    const int NullBase = Layout.DataSize() - Layout.FieldCount();
    for (int I = 0; I < D.GetCount(); ++I) {
      TField* F = FDS->FindField(D.GetItem(I)->Name);
      const char* Slot = Image.data() + (Layout.GetFieldSlot(I) - Layout.Data());
      bool HasValue = Image[static_cast<size_t>(NullBase + I)] != 0;
      if (Layout.IsBlobField(I)) {
        bool Set = false;
        // A blob's slot is as wide as a pointer and is used only as a mark: any byte other than
        // zero means that a nested stream follows.
        for (size_t K = 0; K < sizeof(void*); ++K) Set = Set || Slot[K] != 0;
        if (Set) {
          TMemoryStream M;
          // Read even if the table lacks the field; otherwise the next blob would be given this
          // one's bytes.
          qxfw::StreamReadStream(&S, &M);
          std::string Bytes(static_cast<size_t>(M.Size()), '\0');
          if (!Bytes.empty()) std::memcpy(Bytes.data(), M.Memory(), Bytes.size());
          if (F) F->SetAsString(Bytes);
        }
        // A blob whose slot is not set keeps its stored content, whereas an ordinary field without
        // a value is cleared below.
        continue;
      }
      if (!F) continue;
      if (HasValue)
        F->SetData(Slot);
      else
        F->Clear();
    }
  }

  std::string FServerName, FDatabase, FTable;
  TDataSet* FDS = nullptr;
  bool FOwned = false;
  int FPos = kBOF;
  TBookmark FCur;
  bool FInTransaction = false;
  bool FExclusive = false;
  std::string FIndex;
  std::shared_ptr<IQXDBDataSetEvent> FSink;
};

// For a folder the table returned belongs to Owned, which must live as long as it is used. For an
// in-memory table Owned stays empty and MemTables keeps the ownership.
TDataSet* OpenTarget(const std::string& Db, const std::string& Table, std::unique_ptr<TTable>& Owned) {
  if (IsFolder(Db)) {
    Owned.reset(new TTable(nullptr));
    Owned->SetDatabaseName(Db);
    Owned->SetTableName(Table);
    Owned->Open();
    return Owned.get();
  }
  TMemDataSet* M = MemTable(Db, Table);
  if (!M->Active()) M->CreateDataSet();
  return M;
}

// Copies from the cursor's current record onward, so the cursor must stand on one. RecordCount
// limits the number; zero or less means everything up to the end.
TQXStatus TTestDriverTable::BatchCopy(const std::string& TableName, const std::string& DatabaseName, int32_t,
                                      int32_t RecordCount, const Variant& FieldMap, TQXBool16, TQXBool16& Done) {
  Done = QXFalse;
  return QXSafeCall(IID_IQXDBTable, [&] {
    ++DriverLog().BatchCopies;
    std::vector<int32_t> Map;
    // Entry J gives the source field, counted from 1, for target field J. The map 2, 0, 1 fills
    // the first target field from the second source field, leaves the second unset and fills the
    // third from the first.
    VarArrayToList(FieldMap, Map);
    std::unique_ptr<TTable> Owned;
    TDataSet* Target = OpenTarget(DatabaseName, TableName, Owned);
    Goto();
    int Copied = 0;
    while (!FDS->Eof() && (RecordCount <= 0 || Copied < RecordCount)) {
      // Compares the total over all calls since the log was set, not this call's count. Starting
      // from zero, FailBatchAt 2 lets two records through and raises before the third is appended.
      // Those two stay in the target, and Done stays false.
      if (DriverLog().FailBatchAt >= 0 && DriverLog().BatchRecords >= DriverLog().FailBatchAt)
        throw Exception("disk full");
      Target->Append();
      for (size_t J = 0; J < Map.size() && static_cast<int>(J) < Target->FieldCount(); ++J)
        if (Map[J] > 0) // 0: the target field has no source
          Target->Fields()->Fields(static_cast<int>(J))->SetAsVariant(FDS->Fields()->Fields(Map[J] - 1)->AsVariant());
      Target->Post();
      ++Copied;
      ++DriverLog().BatchRecords;
      // Moves the data set but not FCur or FPos, so afterwards the cursor still stands on the
      // record where the copy began.
      FDS->Next();
    }
    Done = QXTrue;
  });
}

// Hands out TTestDriverTable cursors and creates the tables behind them. The alias, driver and
// connection calls reach no database; they give fixed or empty answers with status 0.
class TTestServerImpl : public TQXDBDatabaseServer {
 public:
  explicit TTestServerImpl(std::string Name) : FName(std::move(Name)) {}
  TQXStatus GetName(std::string& N) override {
    N = FName;
    return 0;
  }
  TQXStatus GetDataSetKinds(int16_t& K) override {
    K = 1;
    return 0;
  }
  TQXStatus CreateDataSet(int16_t Kind, std::shared_ptr<IQXDBDataSet>& DS) override {
    DS.reset();
    // Kind 1 is the one GetDataSetKinds announces. Any other kind leaves DS null, still with
    // status 0.
    if (Kind == 1) DS = std::make_shared<TTestDriverTable>(FName);
    return 0;
  }
  TQXStatus GetDatabaseNames(Variant& N) override {
    N = Variant();
    return 0;
  }
  TQXStatus GetTableNames(const std::string&, Variant& N) override {
    N = Variant();
    return 0;
  }
  TQXStatus CreateTable(const std::string& Db, const std::string& Table, const Variant& FieldDefs, const Variant&,
                        int32_t, const std::string&, std::shared_ptr<IQXDBTable>& Result) override {
    Result.reset();
    return QXSafeCall(IID_IQXDBServer, [&] {
      TQXDataSetDefs D;
      D.LoadFromVariant(FieldDefs);
      if (IsFolder(Db)) {
        std::unique_ptr<TTable> T(new TTable(nullptr));
        T->SetDatabaseName(Db);
        T->SetTableName(Table);
        D.AssignTo(T->FieldDefs());
        T->CreateTable();
      } else {
        std::string Key = MemKey(Db, Table);
        auto M = std::unique_ptr<TMemDataSet>(new TMemDataSet(nullptr));
        D.AssignTo(M->FieldDefs());
        M->CreateDataSet();
        // Replaces an earlier table of the same name and destroys it with its records, so no
        // cursor may still be attached to it.
        MemTables()[Key] = std::move(M);
      }
      // The cursor returned has its names but is not active; the caller has to activate it before
      // reading.
      auto T = std::make_shared<TTestDriverTable>(FName);
      T->SetDatabaseName(Db);
      T->SetTableName(Table);
      Result = T;
    });
  }
  TQXStatus IsSQLBased(const std::string& Db, TQXBool16& S) override {
    S = ToBool16(SQLDatabases()[UpperCase(Db)]);
    return 0;
  }
  TQXStatus CheckTableDefinition(const std::string&, const std::string&, const Variant&, const Variant&) override {
    return 0;
  }
  TQXStatus DeleteTable(const std::string&, const std::string&) override { return 0; }
  TQXStatus GetComputerName(std::string& N) override {
    N.clear();
    return 0;
  }
  TQXStatus SetCurrentDatabase(const std::string& N, std::string& C) override {
    C = N;
    return 0;
  }
  TQXStatus GetCurrentDatabase(std::string& C) override {
    C.clear();
    return 0;
  }
  TQXStatus GetDatabaseCount(int32_t& C) override {
    C = 0;
    return 0;
  }
  TQXStatus GetEngineInfo(std::string& T) override {
    T.clear();
    return 0;
  }
  TQXStatus GetDriverName(const std::string&, std::string& D) override {
    D.clear();
    return 0;
  }
  TQXStatus IsSQLDriver(const std::string&, int16_t& S) override {
    S = 0;
    return 0;
  }
  TQXStatus IsSQLAlias(const std::string&, int16_t& S) override {
    S = 0;
    return 0;
  }
  TQXStatus GetAliasParams(const std::string&, std::string& P) override {
    P.clear();
    return 0;
  }
  TQXStatus GetTableInfo(const std::string&, const std::string&, std::string& I) override {
    I.clear();
    return 0;
  }
  TQXStatus GetDefaultAliasParams(const std::string&, std::string& P) override {
    P.clear();
    return 0;
  }
  TQXStatus AddAlias(const std::string&, const std::string&, const std::string&) override { return 0; }
  TQXStatus AddStandardAlias(const std::string&, const std::string&) override { return 0; }
  TQXStatus DeleteAlias(const std::string&) override { return 0; }
  TQXStatus ModifyAlias(const std::string&, const std::string&, const std::string&) override { return 0; }
  TQXStatus SetAliasPath(const std::string&, const std::string&) override { return 0; }
  TQXStatus RenameAlias(const std::string&, const std::string&, std::string& R) override {
    R.clear();
    return 0;
  }
  TQXStatus GetDriverNames(std::string& N) override {
    N.clear();
    return 0;
  }
  TQXStatus GetStoredProcNames(const std::string&, Variant& N) override {
    N = Variant();
    return 0;
  }
  TQXStatus Connect(const std::string&, const std::string&, const std::string&, TQXBool16& C) override {
    C = QXTrue;
    return 0;
  }
  TQXStatus Disconnect(const std::string&, TQXBool16& C) override {
    C = QXTrue;
    return 0;
  }
  TQXStatus GetDatabasePath(const std::string&, std::string& P) override {
    P.clear();
    return 0;
  }
  TQXStatus IsLocalDrive(const std::string&, TQXBool16& L) override {
    L = QXTrue;
    return 0;
  }
  TQXStatus TableExists(const std::string&, const std::string&, TQXBool16& E) override {
    // A fixed answer: neither the folder nor the in-memory tables are consulted, so even a table
    // just created is reported as absent.
    E = QXFalse;
    return 0;
  }

 private:
  std::string FName;
};

} // namespace

// One log for all servers and cursors. Its counts run on from test to test until someone resets
// them.
TDriverLog& DriverLog() {
  static TDriverLog L;
  return L;
}

void InstallTestServers() {
  FreeDatabaseManagers();
  // Both names get the same implementation and see the same tables, since MemTables is not keyed
  // by server. N is captured by value because the factory can be called after the loop has ended.
  for (const char* N : {kTestServer, "Other Server"})
    RegisterDatabaseServerClass(N, [N](TQXDBDatabaseManager*) { return std::make_unique<TTestServerImpl>(N); });
}

void SetSQLDatabase(const std::string& Database, bool SQL) { SQLDatabases()[UpperCase(Database)] = SQL; }

// Never returns null: an unknown name gets a new data set, not yet active and without fields, so a
// test can define it before a cursor opens it. The map keeps ownership.
TMemDataSet* MemTable(const std::string& Database, const std::string& Table) {
  auto& P = MemTables()[MemKey(Database, Table)];
  if (!P) P.reset(new TMemDataSet(nullptr));
  return P.get();
}

// Destroys the data sets, so cursors on them must be detached beforehand. The SQL marks set by
// SetSQLDatabase remain.
void ClearMemTables() { MemTables().clear(); }

// ---- TTestTable ---------------------------------------------------------------------------

TTestTable::TTestTable(TComponent* AOwner) : TQXDataset(AOwner) {}

void TTestTable::SetTableName(const std::string& Value) {
  // Closing comes first because the driver reads the table name only when it attaches; a name
  // changed on an open table would not take effect.
  Close();
  FTableName = Value;
  if (auto* T = dynamic_cast<IQXDBTable*>(GetDriver())) QXCheck(T->SetTableName(Value));
}

TGetResult TTestTable::FetchCurrent() {
  // The driver's cursor may stand on a different record from the active one, so it is brought back
  // before the current record is read again.
  UpdateCursorPos();
  return GetRecord(TempBuffer(), gmCurrent, false);
}

// ---- Language, user manager, form --------------------------------------------------------------

TQXLangResult TTestLanguage::Run(const std::string& Source, TQXRunMode, TQXDataset* Context) {
  // Logged before the lookup, so sources without a handler show up too. Those return type 'U' with
  // no text; a handler is found only by the exact source text.
  Calls.push_back(Source);
  auto It = FHandlers.find(Source);
  if (It == FHandlers.end()) return {'U', ""};
  return It->second(Context);
}

int32_t TTestUserManager::AccessLevel(const std::string& UserCode, const std::vector<std::string>&, int32_t,
                                      const std::string& Table, const std::string&) {
  // The user code must match exactly, while table names below ignore case. A user other than the
  // configured one gets 0; a table without an entry gets 5.
  if (UserCode != User) return 0;
  for (const auto& [T, L] : Levels)
    if (SameText(T, Table)) return L;
  return 5;
}

char TTestUserManager::LevelInGroup(const std::string& Code, const std::string& Member) {
  // The key is case-sensitive, and a pair that is not listed gives a blank.
  auto It = GroupLevels.find(Code + "|" + Member);
  return It == GroupLevels.end() ? ' ' : It->second;
}

int TTestForm::GetFreeArea(bool Private) {
  // Public areas run from 1 to QXMaxArea, private ones from QXMaxArea + 11 to 255; the ten between
  // are never handed out. With 1 and 2 taken, the next public area is 3. A full range ends in
  // kernel error 125.
  for (int A = Private ? QXMaxArea + 11 : 1; A <= (Private ? 255 : QXMaxArea); ++A)
    if (!DataSetOfArea(A)) return A;
  RaiseKernelError(125);
}

TQXDataset* TTestForm::DataSetOfArea(int Area) {
  for (int I = 0; I < ComponentCount(); ++I)
    if (auto* D = dynamic_cast<TQXDataset*>(Components(I)))
      if (D->GetArea() == Area) return D;
  return nullptr;
}

TQXDataset* TTestForm::SwapCurrentDataSet(TQXDataset* DataSet) {
  TQXDataset* P = Current;
  Current = DataSet;
  return P;
}

int TTestForm::DataSetOrderIndex(TQXDataset* DataSet) {
  auto It = std::find(Order.begin(), Order.end(), DataSet);
  return It == Order.end() ? -1 : static_cast<int>(It - Order.begin());
}

void TTestForm::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  auto* D = dynamic_cast<TQXDataset*>(AComponent);
  // Only data sets that this form owns are tracked, so notifications about other components change
  // nothing.
  if (!D || D->Owner() != this) return;
  if (Operation == opInsert)
    Announced.push_back(D);
  else
    std::erase(Announced, D);
}

int TTestForm::DataSetOrderCount() { return static_cast<int>(Order.size()); }

void TTestForm::MoveDataSetOrder(TQXDataset* DataSet, int Index) {
  // The data set is taken out first, so Index counts places in the list without it: moving A to 1
  // in A, B, C gives B, A, C. An index past the end appends, and so does a negative one, which
  // becomes a huge unsigned number. A data set not yet listed is simply inserted.
  auto It = std::find(Order.begin(), Order.end(), DataSet);
  if (It != Order.end()) Order.erase(It);
  Order.insert(Order.begin() + std::min<size_t>(static_cast<size_t>(Index), Order.size()), DataSet);
}

} // namespace qxdatatest
