// The driver's table over a dBASE table: names and extensions, indexes, seeks,
// ranges, locks, creation, restructure, pack and zap, the production-index flag.
// A table of an SQL database is the SQL table data set of its connection, and its
// definitions change through the connection's statements.
#include <algorithm>
#include <cstring>

#include "data/qxdb.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/query.h"
#include "db/session.h"
#include "db/sqlconnection.h"
#include "qxbdedriver.h"

namespace {

// Takes an array of names or one text split at ";". Names are trimmed and empty ones dropped, so
// "NAME; ID;;" gives NAME and ID. Array elements are not split.
std::vector<std::string> NameList(const Variant& V) {
  std::vector<std::string> Out;
  if (V.IsEmpty() || V.IsNull()) return Out;
  if (V.IsArray()) {
    for (int I = V.ArrayLowBound(); I <= V.ArrayHighBound(); ++I) {
      std::string N = Trim(VarToStr(V.GetElement(I)));
      if (!N.empty()) Out.push_back(std::move(N));
    }
    return Out;
  }
  std::string S = VarToStr(V);
  size_t P = 0;
  // The end of the text counts as a separator, so the last name needs no ";" after it. An empty
  // text yields one empty piece, which is dropped.
  while (P <= S.size()) {
    size_t Q = S.find(';', P);
    if (Q == std::string::npos) Q = S.size();
    std::string N = Trim(S.substr(P, Q - P));
    if (!N.empty()) Out.push_back(N);
    P = Q + 1;
  }
  return Out;
}

// Unlike NameList this keeps empty and blank entries, because values are paired with names by
// position. A single text is one value even with a ";" in it.
std::vector<std::string> ValueList(const Variant& V) {
  std::vector<std::string> Out;
  if (V.IsEmpty() || V.IsNull()) return Out;
  if (V.IsArray()) {
    for (int I = VarArrayLowBound(V), H = VarArrayHighBound(V); I <= H; ++I) Out.push_back(VarToStr(V.GetElement(I)));
    return Out;
  }
  Out.push_back(VarToStr(V));
  return Out;
}

std::string RTrim(const std::string& S) {
  size_t E = S.find_last_not_of(' ');
  return E == std::string::npos ? std::string() : S.substr(0, E + 1);
}

// Returns 0 for a type without a dBASE counterpart; DbfFieldOf turns that into an error.
char DbfTypeOf(TFieldType T) {
  switch (T) {
    case ftString: return 'C';
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency: return 'N';
    case ftBoolean: return 'L';
    case ftDate: return 'D';
    case ftMemo:
    case ftFmtMemo: return 'M';
    case ftBlob:
    case ftTypedBinary: return 'B';
    default: return 0;
  }
}

dbase::TDbfFieldDef DbfFieldOf(const TQXFieldDef& D) {
  dbase::TDbfFieldDef F;
  // A dBASE field name has at most ten characters, so a longer one is cut.
  F.Name = D.Name.substr(0, 10);
  F.Type = DbfTypeOf(D.DataType());
  switch (F.Type) {
    // The declared width goes before the data set's size, which serves when no width is given.
    case 'C': F.Size = D.Width > 0 ? D.Width : D.Size; break;
    case 'N':
      F.Size = D.Width > 0 ? D.Width : 10;
      F.Decimals = D.Decimals;
      break;
    case 'L': F.Size = 1; break;
    case 'D': F.Size = 8; break;
    case 'M':
    // Memo and binary fields keep a ten-character block number in the record; the content lies
    // outside it.
    case 'B': F.Size = 10; break;
    default: throw EDatabaseError("Field type not supported by dBASE tables: " + D.Name);
  }
  return F;
}

// The column of an SQL table that a field definition asks for.
TSqlColumnDef SqlColumnOf(const TQXFieldDef& D) {
  TSqlColumnDef C;
  C.Name = D.Name;
  C.DataType = D.DataType();
  if (C.DataType == ftString) C.Size = D.Width > 0 ? D.Width : D.Size;
  // Decimals matter for these number types alone; for other types than these and strings, size and
  // decimals keep their defaults.
  if (C.DataType == ftFloat || C.DataType == ftCurrency || C.DataType == ftBCD) {
    C.Size = D.Width;
    C.Decimals = D.Decimals;
  }
  return C;
}

// The columns of an index key on an SQL table: field names joined by ";" or "+".
std::vector<std::string> SqlKeyColumns(const std::string& Key, const std::vector<std::string>& Columns) {
  std::vector<std::string> Out;
  std::string Part;
  // Runs one step past the end so that the last part is finished too. "NAME+ID" gives NAME and ID.
  for (size_t P = 0; P <= Key.size(); ++P) {
    if (P < Key.size() && Key[P] != ';' && Key[P] != '+') {
      Part += Key[P];
      continue;
    }
    std::string N = Trim(Part);
    Part.clear();
    auto It = std::find_if(Columns.begin(), Columns.end(), [&](const std::string& C) { return SameText(C, N); });
    // A part has to be a column by itself: "UPPER(NAME)" matches none and fails, and so does an
    // empty key.
    if (It == Columns.end()) throw EDatabaseError("An index of an SQL table takes a list of its fields: " + Key);
    // The column's own spelling is returned, not the caller's, since the comparison ignores case.
    Out.push_back(*It);
  }
  return Out;
}

} // namespace

// Holds a dBASE table and an SQL table side by side. FTable carries the database name that
// SqlTable() decides by, and GetDataSet hands the chosen one to the base class. FName keeps the
// name as the caller gave it, while the name in FTable may gain an extension.
class TQXBDETable : public TQXBDEDataSet<IQXDBTable> {
 public:
  TQXBDETable() : FTable(new TTable(nullptr)), FSqlTable(new TSQLTable(nullptr)) {}
  ~TQXBDETable() override {
    try {
      FTable->Close();
      FSqlTable->Close();
    } catch (...) {}
  }

  TQXStatus GetTableName(std::string& Name) override {
    Name = FName;
    return 0;
  }
  TQXStatus SetTableName(const std::string& Name) override {
    return Safe([&] {
      FSqlTable->Close();
      FTable->SetTableName(Name);
      FSqlTable->SetTableName(Name);
      // FName must be set before NameChanged, which derives the file name from it.
      FName = Name;
      NameChanged();
    });
  }
  TQXStatus GetIndexDefs(Variant& Defs) override {
    return Safe([&] {
      TIndexDefs D(nullptr);
      ReadIndexDefs(D);
      IndexDefsToVariant(&D, Defs);
    });
  }
  TQXStatus GetIndexName(std::string& Name) override {
    // The SQL table is ordered by field names and is not told the index name, so the name is
    // remembered here.
    return Safe([&] { Name = SqlTable() ? FSqlIndexName : FTable->IndexName(); });
  }
  TQXStatus SetIndexName(const std::string& Name) override {
    return Safe([&] {
      if (!SqlTable()) {
        FTable->SetIndexName(Name);
        return;
      }
      std::string Fields;
      // An empty name clears the order. Otherwise the index is looked up and its fields are used;
      // an unknown name fails before anything is changed.
      if (!Name.empty()) {
        TIndexDefs D(nullptr);
        ReadIndexDefs(D);
        int I = D.IndexOf(Name);
        if (I < 0) throw EDatabaseError("No index " + Name + " on table " + FName);
        Fields = D.Items(I)->Fields();
      }
      FSqlTable->SetIndexFieldNames(Fields);
      FSqlIndexName = Name;
    });
  }
  TQXStatus SoftSeek(const Variant& FieldNames, const Variant& Key, TQXBool16 Prefix, TQXBool16& Found) override;
  TQXStatus SetIndexDefs(const Variant& Defs) override {
    return Safe([&] {
      // The definitions are just kept; CreateTable writes them. A table that already exists is not
      // touched.
      FIndexDefs = std::make_unique<TIndexDefs>(nullptr);
      IndexDefsFromVariant(Defs, FIndexDefs.get());
    });
  }
  TQXStatus CreateTable() override;
  TQXStatus Pack() override;
  TQXStatus Zap() override;
  TQXStatus AddIndex(const std::string& Name, const std::string& Fields, TQXBool16 Descending, TQXBool16 Unique,
                     TQXBool16 Expression) override;
  TQXStatus DeleteIndex(const std::string& Name) override;
  TQXStatus GetTableType(Variant& Type) override {
    return Safe([&] {
      if (SQLDatabase()) {
        Type = Variant(static_cast<uint8_t>(0));
        return;
      }
      std::string E = UpperCase(ExtractFileExt(FTable->TableName()));
      // Answers 0 for SQL, 1 for ".DB", 3 for ".TXT" and 2 for the rest, which includes a name
      // without extension.
      uint8_t T = E == ".DB" ? 1 : E == ".TXT" ? 3 : 2;
      Type = Variant(T);
    });
  }
  TQXStatus SetExclusive(TQXBool16 Exclusive) override {
    return Safe([&] { FTable->SetExclusive(Exclusive != 0); });
  }
  TQXStatus GetExclusive(TQXBool16& Exclusive) override {
    return Safe([&] { Exclusive = ToBool16(FTable->Exclusive()); });
  }
  TQXStatus SetRange(const Variant& FieldNames, const Variant& LowValues, const Variant& HighValues,
                     const std::string& PadText) override;
  TQXStatus LockTable(int32_t TimeOut, TQXBool16& Locked) override {
    Locked = QXFalse;
    return Safe([&] {
      // A closed table or an SQL table reports Locked as false without raising an error.
      if (!FTable->Active() || SqlTable()) return;
      // A lock already held counts as success and is not taken a second time, so lock calls are
      // not counted.
      if (FTable->Dbf().TableLocked()) {
        Locked = QXTrue;
        return;
      }
      Locked = ToBool16(RetryLock(TimeOut, [&] { return FTable->Dbf().LockTable(0); }));
    });
  }
  TQXStatus UnlockTable() override {
    return Safe([&] {
      if (FTable->Active() && FTable->Dbf().TableLocked()) FTable->Dbf().UnlockTable();
    });
  }
  TQXStatus SeekKey(const Variant& FieldNames, const Variant& Key, int32_t Reserved, TQXBool16& Found) override;
  TQXStatus DeleteTable(const std::string& DatabaseName, const std::string& TableName) override {
    return Safe([&] {
      CheckTableWriteRight(DatabaseName, TableName);
      FTable->Close();
      FSqlTable->Close();
      // The names are moved to the table to be deleted first, because SqlTable() and TablePath()
      // answer for whatever FTable names at that moment.
      SetDataSetDatabaseName(DatabaseName);
      FTable->SetTableName(TableName);
      if (SqlTable()) {
        Connection()->DropTable(TableName);
        return;
      }
      dbase::TDbfTable::DeleteTable(FTable->TablePath());
    });
  }
  TQXStatus Restructure(const Variant& FieldDefs, const Variant& FieldOps, const Variant& IndexDefs,
                        const Variant& IndexOps, int32_t Level, const std::string& Reserved) override;
  TQXStatus GetTableLevel(int32_t& Level) override {
    Level = 5;
    return Safe([&] {
      if (SqlTable()) return;
      if (FTable->Active()) {
        Level = FTable->Dbf().Level();
        return;
      }
      // A table without a file yet reports the level it would be created with.
      if (!FileExists(FTable->TablePath())) {
        Level = FLevel ? FLevel : 5;
        return;
      }
      // The level of a closed table is read from the file itself, so the table is opened briefly
      // and closed again.
      FTable->Open();
      Level = FTable->Dbf().Level();
      FTable->Close();
    });
  }
  TQXStatus SetTableLevel(int32_t Level) override {
    // Level 0 asks for the default, so after this call FLevel is 0 no more.
    FLevel = Level == 0 ? 5 : Level;
    FTable->SetTableLevel(FLevel);
    return 0;
  }
  TQXStatus GetTableTypeName(std::string& Name) override {
    Name.clear();
    return 0;
  }
  TQXStatus SetTableTypeName(const std::string&) override { return 0; }
  TQXStatus CheckProductionIndex(TQXBool16 Repair, TQXBool16& Missing) override {
    Missing = QXFalse;
    return Safe([&] {
      if (!IsDBase()) return;
      bool M = IsProductionIndexMissing(FTable->TablePath());
      // Missing tells the state found before the repair, so it stays true when the repair has just
      // been made.
      Missing = ToBool16(M);
      if (M && Repair) ClearProductionIndex(FTable->TablePath());
    });
  }
  TQXStatus RemoveProductionIndex(TQXBool16& Done) override {
    // With no dBASE table there is nothing to remove, and that is reported as done.
    Done = QXTrue;
    return Safe([&] {
      if (!IsDBase()) return;
      Done = ToBool16(ClearProductionIndex(FTable->TablePath()));
    });
  }

 protected:
  const char* IID() const override { return IID_IQXDBTable; }
  TDataSet* GetDataSet() const override {
    if (SqlTable()) return FSqlTable.get();
    return FTable.get();
  }
  std::string DataSetDatabaseName() const override { return FTable->DatabaseName(); }
  void SetDataSetDatabaseName(const std::string& Name) override {
    // The same name returns early and leaves an open table open. FTable's name stands for both
    // tables, which are set together below.
    if (Name == FTable->DatabaseName()) return;
    FSqlTable->Close();
    FTable->SetDatabaseName(Name);
    FSqlTable->SetDatabaseName(Name);
    // The kind of the new database is unknown, so the next SqlTable() has to ask again.
    FSql = -1;
  }
  // An SQL table opens through the driver's session, which supplies its login.
  void OpenDataSet(bool Active) override {
    // Called for its effect: it opens the database before the table needs it. The returned
    // connection is not used.
    if (Active && SqlTable()) Connection();
    TQXBDEDataSet<IQXDBTable>::OpenDataSet(Active);
  }
  // Local SQL names a dBASE table by its base name.
  std::string UpdateTableName() const override {
    std::string N = ExtractFileName(FTable->TableName());
    // "CUSTOMER.DBF" becomes "CUSTOMER", while "DATA.TXT" keeps its extension. A folder in the
    // name is dropped in both cases.
    return SameText(ExtractFileExt(N), ".dbf") ? ChangeFileExt(N, "") : N;
  }
  void NameChanged() override {
    if (FTable->DatabaseName().empty() || FName.empty()) return;
    std::string E = ExtractFileExt(FName);
    // A name with an extension is taken as it stands; a lone dot counts as none. "CUSTOMER"
    // becomes "CUSTOMER.dbf" in FTable, and FName keeps "CUSTOMER".
    if (!E.empty() && E != ".") return;
    if (SQLDatabase()) return;
    FTable->SetTableName(ChangeFileExt(FName, ".dbf"));
  }
  bool SoleWriter() override {
    // True for a dBASE table that is open, exclusive and writable, the state in which no other
    // user can change its records.
    return !SqlTable() && FTable->Active() && FTable->Dbf().Exclusive() && !FTable->Dbf().ReadOnly();
  }
  bool TryLockCurrent() override {
    // No record lock is taken on an SQL table; it is reported as granted.
    if (SqlTable()) return true;
    return FTable->Dbf().LockRecord(static_cast<uint32_t>(FTable->RecNo()), 0);
  }
  bool CurrentLocked() const override {
    // An empty table has no current record whose number could be asked for.
    if (!FTable->Active() || FTable->IsEmpty()) return false;
    return FTable->Dbf().RecordLocked(static_cast<uint32_t>(FTable->RecNo()));
  }
  void ReleaseLocks(bool All) override {
    if (!FTable->Active()) return;
    if (All) {
      for (uint32_t R : FTable->Dbf().LockedRecords()) FTable->Dbf().UnlockRecord(R);
    } else if (CurrentLocked()) {
      FTable->Dbf().UnlockRecord(static_cast<uint32_t>(FTable->RecNo()));
    }
  }
  void XBaseSize(TQXFieldDef& D) override {
    // The base class supplies the general sizes first; the sizes the table really declares then
    // replace them where they are known.
    TQXBDEDataSet<IQXDBTable>::XBaseSize(D);
    if (SqlTable()) {
      // A number column of an SQL table shows the digits it declares.
      if (D.DataType() != ftFloat) return;
      for (const TSqlColumn& C : FSqlTable->ColumnOrigins())
        if (SameText(C.Name, D.Name) && C.Precision > 0) {
          D.Width = C.Precision;
          D.Decimals = C.Scale;
        }
      return;
    }
    if (!FTable->Active()) return;
    int I = FTable->Dbf().FieldIndex(D.Name);
    if (I < 0) return;
    const dbase::TDbfFieldDef& F = FTable->Dbf().Fields()[static_cast<size_t>(I)];
    // Numbers take width and decimals from the file, text its width; other types keep what the
    // base class gave.
    if (F.Type == 'N' || F.Type == 'F') {
      D.Width = F.Size;
      D.Decimals = F.Decimals;
    } else if (F.Type == 'C') {
      D.Width = F.Size;
    }
  }
  void ReadFieldDefs() override {
    TDataSet* DS = GetDataSet();
    bool Opened = false;
    // Definitions can be read from an open table only, so a closed one is opened for the time of
    // the call. A dBASE table without a file is not opened.
    if (!DS->Active() && (SqlTable() || FileExists(FTable->TablePath()))) {
      OpenDataSet(true);
      Opened = true;
    }
    try {
      TQXBDEDataSet<IQXDBTable>::ReadFieldDefs();
    } catch (...) {
      // Closed again on failure too, so that the caller finds the table as it was.
      if (Opened) DS->SetActive(false);
      throw;
    }
    if (Opened) DS->SetActive(false);
  }

 private:
  bool SQLDatabase() const {
    // A database the session knows answers for itself. Otherwise the alias settings decide: no
    // alias, no driver, "STANDARD" or a driver of type FILE all mean file tables.
    TDatabase* D = ::Session()->FindDatabase(FTable->DatabaseName());
    if (D) return D->IsSQLBased();
    TEngineConfig& C = ::Session()->Config();
    if (!C.IsAlias(FTable->DatabaseName())) return false;
    std::string Drv = UpperCase(C.Value("DATABASES\\" + FTable->DatabaseName() + "\\DB INFO", "DRIVER"));
    return !Drv.empty() && Drv != "STANDARD" && !SameText(GetDriverType(Drv), "FILE");
  }
  // True when the table is one of an SQL database (asked again after the database changed).
  bool SqlTable() const {
    // The answer is kept in FSql because many methods ask for it, some of them const, hence the
    // mutable field. It holds until SetDataSetDatabaseName resets it.
    if (FSql < 0) FSql = !FTable->DatabaseName().empty() && SQLDatabase() ? 1 : 0;
    return FSql == 1;
  }
  // The connection of the table's SQL database, opened through the driver's session.
  TSqlConnection* Connection() const {
    TQXBDESession* S = GetBDESession();
    // Without a driver session, a database already known to the general session is used; if there
    // is none, the call fails instead of returning null.
    TDatabase* D = S ? S->OpenDatabase(FTable->DatabaseName()) : ::Session()->FindDatabase(FTable->DatabaseName());
    if (!D) throw EDatabaseError("No such a database: " + FTable->DatabaseName());
    return D->SqlConnection();
  }
  // Runs Work with the SQL table closed; it opens again when it was open.
  template <class F>
  void SqlTableClosed(F&& Work) {
    // An exception from Work skips the reopening and leaves the table closed. Exclusively, in
    // contrast, restores its table on failure as well.
    bool WasActive = FSqlTable->Active();
    FSqlTable->Close();
    Work();
    if (WasActive) Opening();
  }
  std::vector<std::string> SqlColumns() { return Connection()->ColumnNames(FName); }
  bool IsDBase() const {
    if (FTable->DatabaseName().empty() || FName.empty() || SQLDatabase()) return false;
    std::string E = UpperCase(ExtractFileExt(FTable->TableName()));
    // A name without extension counts as dBASE, matching the ".dbf" that NameChanged adds.
    return E.empty() || E == ".DBF";
  }
  void CheckWrite() { CheckTableWriteRight(FTable->DatabaseName(), FTable->TableName()); }
  // Runs Work on the table opened exclusively; Active and Exclusive come back after.
  void Exclusively(const std::function<void()>& Work) {
    bool WasActive = FTable->Active(), WasExclusive = FTable->Exclusive();
    // The table is closed before its sharing mode is set back. This happens after each run, so
    // even a table that was already open exclusively is closed and reopened.
    auto Restore = [&] {
      FTable->Close();
      FTable->SetExclusive(WasExclusive);
      FTable->SetActive(WasActive);
    };
    try {
      // Reopening is needed unless the table is already both open and exclusive.
      if (!(WasActive && WasExclusive)) {
        FTable->Close();
        FTable->SetExclusive(true);
        FTable->Open();
      }
      Work();
    } catch (...) {
      // An error while restoring is dropped here so that the caller gets the error from Work.
      // After a successful run, a restore error does reach the caller.
      try {
        Restore();
      } catch (...) {}
      throw;
    }
    Restore();
  }
  // Adds to D without clearing it, so callers pass an empty list. An index over several columns is
  // given as names joined by ";", the form that SetIndexName and SqlKeyColumns take.
  void ReadIndexDefs(TIndexDefs& D) {
    if (SqlTable()) {
      for (const TSqlIndexInfo& I : Connection()->Indexes(FName)) {
        TIndexOptions O;
        if (I.Primary) O.Include(ixPrimary);
        if (I.Unique) O.Include(ixUnique);
        if (I.Descending) O.Include(ixDescending);
        std::string Fields;
        for (const std::string& C : I.Columns) Fields += (Fields.empty() ? "" : ";") + C;
        D.Add(I.Name, Fields, O);
      }
      return;
    }
    bool Opened = false;
    // Tags can be read from an open table only; one opened here is closed at the end.
    if (!FTable->Active()) {
      FTable->Open();
      Opened = true;
    }
    for (const dbase::TDbfTagDef& T : FTable->Dbf().Tags()) {
      TIndexOptions O;
      if (T.Descending) O.Include(ixDescending);
      if (T.Unique) O.Include(ixUnique);
      // A key that is a plain field or fields joined by "+" is a field list.
      std::string Fields;
      bool Plain = true;
      std::string E = T.Expression, Part;
      // "STR(ID,5,0)+NAME" splits into two parts that yield ID and NAME, so Fields becomes
      // "ID;NAME". The step past the end finishes the last part.
      for (size_t P = 0; P <= E.size(); ++P) {
        if (P == E.size() || E[P] == '+') {
          std::string N = KeyPartField(Trim(Part));
          // One part that is no field, such as "UPPER(NAME)", spoils the whole list; the
          // expression is then passed on unchanged and marked ixExpression.
          if (N.empty() || FTable->Dbf().FieldIndex(N) < 0) Plain = false;
          Fields += (Fields.empty() ? "" : ";") + N;
          Part.clear();
        } else {
          Part += E[P];
        }
      }
      if (!Plain) {
        O.Include(ixExpression);
        Fields = T.Expression;
      }
      D.Add(T.Name, Fields, O);
    }
    if (Opened) FTable->Close();
  }
  // The restructure codes on an SQL table: 0 kept, 1 added, 2 dropped, 3 changed.
  void RestructureSql(const TQXDataSetDefs& Defs, const std::vector<int32_t>& FOps, TIndexDefs& Indexes,
                      const std::vector<int32_t>& IOps) {
    // Each definition needs its code, and at least one of the two parts must be present. Counts
    // and codes are checked before the first change to the table.
    if (Defs.GetCount() != static_cast<int>(FOps.size()) || Indexes.Count() != static_cast<int>(IOps.size()) ||
        (FOps.empty() && IOps.empty()))
      throw Exception("Error in Restructure parameter count!");
    for (int32_t Op : FOps)
      if (Op < 0 || Op > 3) throw Exception(Format("UnKNown Restructure Operation Code: %d", {Op}));
    for (int32_t Op : IOps)
      if (Op < 0 || Op > 3) throw Exception(Format("UnKNown Restructure Operation Code: %d", {Op}));
    TSqlConnection* C = Connection();
    if (!FOps.empty()) {
      std::vector<std::string> Old = SqlColumns();
      std::vector<TSqlColumnChange> Columns;
      for (int I = 0; I < Defs.GetCount(); ++I) {
        const TQXFieldDef& D = *Defs.GetItem(I);
        // Number counts the existing columns from 1, so number 3 means Old[2].
        int Op = FOps[static_cast<size_t>(I)], From = D.Number - 1;
        // A dropped column is simply left out of the new list, which is how RestructureTable
        // learns of it.
        if (Op == 2) continue;
        bool Known = From >= 0 && From < static_cast<int>(Old.size());
        if (Op == 0 && !Known) throw Exception("Invalidate restructure field parameter: " + D.Name);
        TSqlColumnChange Change;
        Change.Column = SqlColumnOf(D);
        // From names the column the data comes from; for an added column it stays empty.
        if (Op != 1 && Known) Change.From = Old[static_cast<size_t>(From)];
        // A kept column keeps its old name whatever name the definition carries.
        if (Op == 0) Change.Column.Name = Change.From;
        Change.Changed = Op == 3;
        Columns.push_back(std::move(Change));
      }
      C->RestructureTable(FName, Columns);
    }
    // Indexes come after the columns, so a new index can use a column added in the same call. A
    // changed index is dropped and created anew.
    for (int I = 0; I < Indexes.Count(); ++I) {
      TIndexDef* D = Indexes.Items(I);
      int Op = IOps[static_cast<size_t>(I)];
      if (Op == 2 || Op == 3) C->DropIndex(FName, D->Name());
      if (Op == 1 || Op == 3) AddSqlIndex(D);
    }
  }
  void AddSqlIndex(const TIndexDef* D) {
    TSqlIndexInfo I;
    I.Name = D->Name();
    // The column list is read afresh for each index, so it includes columns that were just added.
    I.Columns = SqlKeyColumns(D->Fields(), SqlColumns());
    I.Primary = D->Options().Contains(ixPrimary);
    I.Unique = D->Options().Contains(ixUnique);
    I.Descending = D->Options().Contains(ixDescending);
    Connection()->CreateIndex(FName, I);
  }
  // Works on FTable's open file, so callers run it inside Exclusively. A field list is turned into
  // a key expression; an expression is taken as written.
  void AddTag(const std::string& Name, const std::string& Fields, bool Descending, bool Unique, bool Expression) {
    dbase::TDbfTagDef T;
    T.Name = Name;
    T.Expression = Expression ? Fields : FieldListKey(Fields, FTable->Dbf());
    T.Descending = Descending;
    T.Unique = Unique;
    FTable->Dbf().AddIndex(T);
  }
  // The key of a field list: the fields joined by "+"; with several fields,
  // numbers and dates as text so that the parts can be joined.
  static std::string FieldListKey(const std::string& Fields, const dbase::TDbfTable& Tbl) {
    std::vector<std::string> Names = NameList(Variant(Fields));
    std::string Key;
    for (const std::string& N : Names) {
      std::string Part = N;
      // A single field stays as it is and keeps its own type as key. With several, "ID;NAME" with
      // ID of width 5 and no decimals becomes "STR(ID,5,0)+NAME".
      int I = Names.size() > 1 ? Tbl.FieldIndex(N) : -1;
      if (I >= 0) {
        const dbase::TDbfFieldDef& F = Tbl.Fields()[static_cast<size_t>(I)];
        if (F.Type == 'N' || F.Type == 'F')
          Part = Format("STR(%s,%d,%d)", {N, F.Size, F.Decimals});
        else if (F.Type == 'D')
          Part = "DTOS(" + N + ")";
      }
      Key += (Key.empty() ? "" : "+") + Part;
    }
    return Key;
  }
  // The field of a key part as FieldListKey writes it ("NAME", "STR(ID,5,0)", "DTOS(DAY)").
  static std::string KeyPartField(const std::string& Part) {
    std::string U = UpperCase(Part);
    for (const char* F : {"STR(", "DTOS("}) {
      size_t L = std::strlen(F);
      if (U.rfind(F, 0) == 0) {
        // In "STR(ID,5,0)" the name starts at 4 and the comma is at 6, which gives "ID". The
        // function name may be in either case; without a comma or bracket the part is returned
        // whole.
        size_t End = Part.find_first_of(",)", L);
        return End == std::string::npos ? Part : Trim(Part.substr(L, End - L));
      }
    }
    return Part;
  }
  // The values of a key text for the named fields of an SQL table, trailing blanks cut;
  // pieces left empty at the end make a shorter key.
  std::vector<Variant> SqlKey(const std::vector<std::string>& Names, const std::string& Key) {
    // Pieces cuts by field width, so the definitions have to be there first.
    if (FDefs.GetCount() == 0) ReadFieldDefs();
    bool TooLong = false;
    std::vector<Variant> Out;
    for (const std::string& P : Pieces(Names, Key, TooLong)) Out.push_back(Variant(RTrim(P)));
    while (!Out.empty() && VarToStr(Out.back()).empty()) Out.pop_back();
    return Out;
  }
  // The key text cut into one piece per named field, each as wide as the field.
  std::vector<std::string> Pieces(const std::vector<std::string>& Names, const std::string& Key, bool& TooLong) {
    std::vector<std::string> Out;
    size_t P = 0, Total = 0;
    for (const std::string& N : Names) {
      int I = FDefs.IndexOf(N);
      int W = I >= 0 ? FDefs.GetItem(I)->Width : 0;
      // A field of unknown width takes all that is left of the key, and the names after it get
      // empty pieces.
      if (W <= 0) W = static_cast<int>(Key.size());
      Total += static_cast<size_t>(W);
      // With widths 10 and 5, "Smith     00042" gives "Smith     " and "00042". A key that ends
      // early leaves a short piece and then empty ones.
      Out.push_back(P < Key.size() ? Key.substr(P, static_cast<size_t>(W)) : std::string());
      P += static_cast<size_t>(W);
    }
    // One character more than 15 in that example sets TooLong; the surplus is in no piece.
    TooLong = Key.size() > Total;
    return Out;
  }
  std::string FieldText(TField* F) {
    std::string S = F->AsString();
    // Text is filled up to the field's size so that joined fields line up with a key text that was
    // cut by width.
    if (F->DataType() == ftString && static_cast<int>(S.size()) < F->Size())
      S.append(static_cast<size_t>(F->Size()) - S.size(), ' ');
    return S;
  }
  bool DescendingOrder() {
    // No index, or a name not among the tags, counts as ascending. The tags are read from the open
    // file.
    if (FTable->IndexName().empty()) return false;
    for (const auto& T : FTable->Dbf().Tags())
      if (SameText(T.Name, FTable->IndexName())) return T.Descending;
    return false;
  }

  std::unique_ptr<TTable> FTable;
  std::unique_ptr<TSQLTable> FSqlTable;
  mutable int FSql = -1; // the table is one of an SQL database: -1 not asked yet
  std::string FSqlIndexName;
  std::string FName;
  std::unique_ptr<TIndexDefs> FIndexDefs;
  // 0 means no level was asked for; CreateTable and GetTableLevel then use 5.
  int FLevel = 0;
};

TQXStatus TQXBDETable::SeekKey(const Variant& FieldNames, const Variant& Key, int32_t, TQXBool16& Found) {
  Found = QXFalse;
  return Safe([&] {
    auto Names = NameList(FieldNames);
    if (SqlTable()) {
      if (!FSqlTable->Active() || Names.empty()) return;
      Found = ToBool16(FSqlTable->FindKey(SqlKey(Names, VarToStr(Key))));
      FBeforeFirst = FAfterLast = false;
      return;
    }
    if (!FTable->Active() || Names.empty()) return;
    if (FDefs.GetCount() == 0) ReadFieldDefs();
    bool TooLong = false;
    auto P = Pieces(Names, VarToStr(Key), TooLong);
    // A key longer than its fields can match no record, so the search ends as not found and the
    // cursor stays where it is.
    if (TooLong) return;
    // After SetKey the field assignments fill the search key, not the current record.
    FTable->SetKey();
    for (size_t I = 0; I < Names.size(); ++I) FTable->FieldByName(Names[I])->SetAsString(P[I]);
    // The cursor moves to the nearest record even when the match below fails, so a caller can go
    // on from there.
    FTable->GotoNearest();
    FBeforeFirst = FAfterLast = false;
    if (FTable->Eof()) return;
    bool Eq = true;
    // The nearest record need not be the one sought, so each field is compared. Trailing blanks do
    // not count: "Smith" equals "Smith     ".
    for (size_t I = 0; I < Names.size() && Eq; ++I)
      Eq = RTrim(FTable->FieldByName(Names[I])->AsString()) == RTrim(P[I]);
    Found = ToBool16(Eq);
  });
}

TQXStatus TQXBDETable::SoftSeek(const Variant& FieldNames, const Variant& Key, TQXBool16 Prefix, TQXBool16& Found) {
  Found = QXFalse;
  return Safe([&] {
    auto Names = NameList(FieldNames);
    if (SqlTable()) {
      if (!FSqlTable->Active() || Names.empty()) return;
      std::vector<Variant> K = SqlKey(Names, VarToStr(Key));
      FSqlTable->FindNearest(K);
      FBeforeFirst = FAfterLast = false;
      if (FSqlTable->Eof()) return;
      std::string Rec;
      // As many fields are joined as the key has values, both sides without trailing blanks, so a
      // key for the first fields is compared with those alone.
      for (size_t I = 0; I < K.size(); ++I) Rec += RTrim(FSqlTable->FieldByName(Names[I])->AsString());
      std::string Sought;
      for (const Variant& V : K) Sought += VarToStr(V);
      // Without Prefix, any record reached before the end counts as found.
      Found = ToBool16(Prefix ? Rec.compare(0, Sought.size(), Sought) == 0 : true);
      return;
    }
    if (!FTable->Active() || Names.empty()) return;
    if (FDefs.GetCount() == 0) ReadFieldDefs();
    bool TooLong = false;
    std::string K = VarToStr(Key);
    auto P = Pieces(Names, K, TooLong);
    FTable->SetKey();
    for (size_t I = 0; I < Names.size(); ++I)
      if (!P[I].empty()) FTable->FieldByName(Names[I])->SetAsString(P[I]);
    FTable->GotoNearest();
    FBeforeFirst = FAfterLast = false;
    if (FTable->Eof()) return;
    std::string Rec, Sought;
    for (size_t I = 0; I < Names.size(); ++I) {
      // The record side is padded: NAME of size 10 and CITY give "Smith     London", which begins
      // with the sought "Smith     Lon".
      Rec += FieldText(FTable->FieldByName(Names[I]));
      Sought += P[I];
    }
    bool Begins = Rec.compare(0, Sought.size(), Sought) == 0;
    if (Prefix)
      Found = ToBool16(Begins);
    else if (DescendingOrder())
      Found = ToBool16(Begins || Sought >= Rec);
    else
      Found = ToBool16(Begins || Sought <= Rec);
  });
}

TQXStatus TQXBDETable::SetRange(const Variant& FieldNames, const Variant& LowValues, const Variant& HighValues,
                                const std::string& PadText) {
  return Safe([&] {
    auto Names = NameList(FieldNames);
    auto Low = ValueList(LowValues), High = ValueList(HighValues);
    if (SqlTable()) {
      // The old range goes first, so a call without names or without values just removes it.
      FSqlTable->CancelRange();
      if (Names.empty() || (Low.empty() && High.empty())) return;
      std::vector<Variant> L, H;
      for (const std::string& V : Low) L.push_back(Variant(V));
      // PadText lets the upper limit take in longer texts: "M" with "zzz" becomes "Mzzz", and
      // "Miller" lies below it.
      for (const std::string& V : High) H.push_back(Variant(V + PadText));
      FSqlTable->SetRange(L, H);
      FBeforeFirst = true;
      FAfterLast = false;
      return;
    }
    FTable->CancelRange();
    if (Names.empty() || (Low.empty() && High.empty())) return;
    try {
      bool Desc = DescendingOrder();
      auto Compose = [&](const std::vector<std::string>& Values, bool Pad) {
        std::string K;
        // Surplus values are ignored, and fewer values than names are allowed.
        size_t N = std::min(Names.size(), Values.size());
        for (size_t I = 0; I < N; ++I) {
          TField* F = FTable->FieldByName(Names[I]);
          std::string V = Values[I];
          // Text before the last part is filled to the field size, and PadText goes to the last
          // one. With NAME of size 5, "Lee" and "Ro" padded by "zz" become "Lee  Rozz".
          bool Str = F->DataType() == ftString;
          if (I + 1 < N && Str && static_cast<int>(V.size()) < F->Size())
            V.append(static_cast<size_t>(F->Size()) - V.size(), ' ');
          if (I + 1 == N && Pad && Str) V += PadText;
          K += V;
        }
        // A key with fewer values than names gets PadText at its end whatever the type of its last
        // field. Without any values the padded key is PadText alone, which leaves that side open.
        if (Pad && N < Names.size()) K += PadText;
        return K;
      };
      // The padding belongs to the larger end. In a descending order the range starts there, so it
      // moves from the second key to the first.
      FTable->SetRange(Compose(Low, Desc), Compose(High, !Desc));
      // The cursor now stands before the first record of the range, and the base class's flags
      // must say so.
      FBeforeFirst = true;
      FAfterLast = false;
    } catch (...) {
      // A failed call leaves the table without a range, not with the former one.
      FTable->CancelRange();
      throw;
    }
  });
}

TQXStatus TQXBDETable::CreateTable() {
  return Safe([&] {
    // The right to write is checked before the table is closed or anything is created.
    CheckWrite();
    FTable->Close();
    if (SqlTable()) {
      std::vector<TSqlColumnDef> Columns;
      for (int I = 0; I < FDefs.GetCount(); ++I) Columns.push_back(SqlColumnOf(*FDefs.GetItem(I)));
      FSqlTable->Close();
      Connection()->CreateTable(FName, Columns);
      if (FIndexDefs)
        for (int I = 0; I < FIndexDefs->Count(); ++I) AddSqlIndex(FIndexDefs->Items(I));
      return;
    }
    std::vector<dbase::TDbfFieldDef> Fields;
    for (int I = 0; I < FDefs.GetCount(); ++I) Fields.push_back(DbfFieldOf(*FDefs.GetItem(I)));
    int Level = FLevel ? FLevel : 5;
    for (const auto& F : Fields)
      if (F.Type == 'M' && Level < 3) Level = 3;
    dbase::TDbfTable::Create(FTable->TablePath(), Level, Fields, true);
    if (FIndexDefs && FIndexDefs->Count() > 0) {
      // Tags are added through a separate table object while FTable stays closed. The file must
      // exist by now, because FieldListKey takes field sizes from it.
      dbase::TDbfTable T;
      T.Open(FTable->TablePath(), true);
      for (int I = 0; I < FIndexDefs->Count(); ++I) {
        TIndexDef* D = FIndexDefs->Items(I);
        dbase::TDbfTagDef Tag;
        Tag.Name = D->Name();
        Tag.Expression = D->Fields();
        if (!D->Options().Contains(ixExpression)) Tag.Expression = FieldListKey(D->Fields(), T);
        Tag.Descending = D->Options().Contains(ixDescending);
        Tag.Unique = D->Options().Contains(ixUnique);
        T.AddIndex(Tag);
      }
      T.Close();
    }
  });
}

TQXStatus TQXBDETable::Pack() {
  return Safe([&] {
    // Packing removes records marked as deleted in a dBASE file. For an SQL table the call
    // succeeds and does nothing, even without the right to write.
    if (SQLDatabase()) return;
    CheckWrite();
    Exclusively([&] { FTable->Dbf().Pack(); });
  });
}

TQXStatus TQXBDETable::Zap() {
  return Safe([&] {
    CheckWrite();
    if (SqlTable()) {
      // The rows are deleted by a statement with the table closed, so an open table shows the
      // empty state after SqlTableClosed reopens it.
      SqlTableClosed([&] { Connection()->Prepare("DELETE FROM " + Connection()->QuoteName(FName))->Execute({}); });
      return;
    }
    Exclusively([&] { FTable->Dbf().Zap(); });
  });
}

TQXStatus TQXBDETable::AddIndex(const std::string& Name, const std::string& Fields, TQXBool16 Descending,
                                TQXBool16 Unique, TQXBool16 Expression) {
  return Safe([&] {
    CheckWrite();
    if (SqlTable()) {
      TIndexOptions O;
      if (Descending) O.Include(ixDescending);
      if (Unique) O.Include(ixUnique);
      // A list of one definition lets AddSqlIndex serve here too. The Expression flag is not
      // passed on: an SQL index takes column names, and SqlKeyColumns rejects other text.
      TIndexDefs D(nullptr);
      D.Add(Name, Fields, O);
      SqlTableClosed([&] { AddSqlIndex(D.Items(0)); });
      return;
    }
    Exclusively([&] { AddTag(Name, Fields, Descending != 0, Unique != 0, Expression != 0); });
  });
}

TQXStatus TQXBDETable::DeleteIndex(const std::string& Name) {
  return Safe([&] {
    CheckWrite();
    if (SqlTable()) {
      SqlTableClosed([&] { Connection()->DropIndex(FName, Name); });
      return;
    }
    Exclusively([&] { FTable->Dbf().DeleteIndex(Name); });
  });
}

TQXStatus TQXBDETable::Restructure(const Variant& FieldDefs, const Variant& FieldOps, const Variant& IndexDefs,
                                   const Variant& IndexOps, int32_t Level, const std::string&) {
  return Safe([&] {
    CheckWrite();
    TQXDataSetDefs NewDefs;
    // An empty argument leaves its list empty, which means that fields or indexes are not part of
    // the change.
    if (!FieldDefs.IsEmpty()) NewDefs.LoadFromVariant(FieldDefs);
    TIndexDefs NewIndexes(nullptr);
    if (!IndexDefs.IsEmpty()) IndexDefsFromVariant(IndexDefs, &NewIndexes);
    std::vector<int32_t> FOps, IOps;
    if (!FieldOps.IsEmpty()) VarArrayToList(FieldOps, FOps);
    if (!IndexOps.IsEmpty()) VarArrayToList(IndexOps, IOps);
    if (SqlTable()) {
      SqlTableClosed([&] { RestructureSql(NewDefs, FOps, NewIndexes, IOps); });
      return;
    }
    Exclusively([&] {
      dbase::TDbfTable& T = FTable->Dbf();
      const auto Current = T.Fields();
      const auto Tags = T.Tags();
      bool FieldPart = NewDefs.GetCount() > 0, IndexPart = NewIndexes.Count() > 0;
      // Each existing field must be accounted for, dropped ones included. For a table of 5 fields
      // 4 definitions are refused; 6 are accepted when there are 6 codes. Tags follow the same
      // rule.
      bool FieldsOk = !FieldPart || (NewDefs.GetCount() >= static_cast<int>(Current.size()) &&
                                     NewDefs.GetCount() == static_cast<int>(FOps.size()));
      bool IndexOk = !IndexPart || (NewIndexes.Count() >= static_cast<int>(Tags.size()) &&
                                    NewIndexes.Count() == static_cast<int>(IOps.size()));
      if (!FieldsOk || !IndexOk || (!FieldPart && !IndexPart)) throw Exception("Error in Restructure parameter count!");
      // Codes are the same as in RestructureSql and are checked before the file is touched.
      for (int32_t Op : FOps)
        if (Op < 0 || Op > 3) throw Exception(Format("UnKNown Restructure Operation Code: %d", {Op}));
      for (int32_t Op : IOps)
        if (Op < 0 || Op > 3) throw Exception(Format("UnKNown Restructure Operation Code: %d", {Op}));
      // The level can rise but does not fall below the present one.
      int NewLevel = std::max<int>(Level, T.Level());
      if (FieldPart) {
        std::vector<dbase::TDbfFieldDef> Fields;
        std::vector<std::string> OldNames;
        for (int I = 0; I < NewDefs.GetCount(); ++I) {
          const TQXFieldDef& D = *NewDefs.GetItem(I);
          int Op = FOps[static_cast<size_t>(I)];
          if (Op == 2) continue;
          int Old = D.Number - 1;
          if (Op == 0) {
            if (Old < 0 || Old >= static_cast<int>(Current.size()))
              throw Exception("Invalidate restructure field parameter: " + D.Name);
            // A kept field is taken over from the file, so type, size or name in its definition
            // have no effect.
            Fields.push_back(Current[static_cast<size_t>(Old)]);
            OldNames.push_back(Current[static_cast<size_t>(Old)].Name);
            continue;
          }
          dbase::TDbfFieldDef F = DbfFieldOf(D);
          // New or changed memo fields raise the level to at least 4 and binary fields to 5; kept
          // fields do not pass here.
          if (F.Type == 'M') NewLevel = std::max(NewLevel, 4);
          if (F.Type == 'B') NewLevel = std::max(NewLevel, 5);
          Fields.push_back(F);
          // The old name tells where the data comes from. A changed field with number 2 takes
          // Current[1]; an added field, or a changed one with an invalid number, gets an empty
          // name.
          OldNames.push_back(Op == 3 && Old >= 0 && Old < static_cast<int>(Current.size())
                                 ? Current[static_cast<size_t>(Old)].Name
                                 : std::string());
        }
        // Fields are changed before tags, so that a new tag can refer to a new field and
        // FieldListKey finds its size.
        T.Restructure(Fields, OldNames, NewLevel);
      }
      if (IndexPart) {
        for (int I = 0; I < NewIndexes.Count(); ++I) {
          TIndexDef* D = NewIndexes.Items(I);
          int Op = IOps[static_cast<size_t>(I)];
          // Asked anew for each entry, so tags added or deleted earlier in this loop are taken
          // into account.
          bool Exists = T.TagIndex(D->Name()) >= 0;
          if ((Op == 0 || Op == 2 || Op == 3) && !Exists)
            throw Exception("Invalidate restructure index parameter: " + D->Name());
          // A changed tag is deleted and then added again under the same name; code 0 leaves the
          // tag alone once it is known to exist.
          if (Op == 2 || Op == 3) T.DeleteIndex(D->Name());
          if (Op == 1 || Op == 3)
            AddTag(D->Name(), D->Fields(), D->Options().Contains(ixDescending), D->Options().Contains(ixUnique),
                   D->Options().Contains(ixExpression));
        }
      }
    });
  });
}

std::shared_ptr<IQXDBTable> NewBDETable() { return std::make_shared<TQXBDETable>(); }
