// The SQLite back end of the SQL connection.
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <time.h>

#include <cstring>

#include "db/localsql.h"
#include "db/session.h"
#include "db/sqlconnection.h"
#include "sqlvalues.h"

using namespace sqlvalues;

namespace {

// Runs SQL on SQLite, both for database files and for local SQL over a folder of dBASE tables. A
// connection compiles text into a statement object; Execute binds the values and takes the first
// step, and Fetch then hands out that row and steps on for the later ones. Values cross between
// Variant and SQLite's storage kinds in Bind and Value, which share the date text of sqlvalues.
// The local connection reuses all of this on an in-memory database and first passes each statement
// through a step that makes the named tables known. SQLite error codes end up as exceptions here.
[[noreturn]] void Fail(sqlite3* Db, int Code) {
  const char* Msg = Db ? sqlite3_errmsg(Db) : sqlite3_errstr(Code);
  int Ext = Db ? sqlite3_extended_errcode(Db) : Code;
  // SQLite has no SQL states; the error code stands in their place.
  throw EDBEngineError(Msg ? Msg : "SQLite error", std::to_string(Ext));
}

// Waits for a lock by sleeping between tries, up to the time-out.
int BusyWait(void* Arg, int Tries) {
  // SQLite passes only the number of earlier tries, so the time already slept is worked out again
  // from it. The pauses are 2, 4, 8, 16, 32 and 64 ms and then 100 ms each; after 3 tries that
  // makes 14 ms. Returning 0 gives up and SQLite reports the database as busy. A limit of 0 gives
  // up at once.
  int Limit = *static_cast<int*>(Arg);
  int Slept = 0;
  for (int I = 0; I < Tries; ++I) Slept += std::min(2 << std::min(I, 6), 100);
  if (Slept >= Limit) return 0;
  int Ms = std::min(2 << std::min(Tries, 6), 100);
  timespec Ts{Ms / 1000, (Ms % 1000) * 1000000L};
  nanosleep(&Ts, nullptr);
  return 1;
}

// Owns the compiled statement but only borrows the connection handle. Its reading state is two
// flags: FPending says a row has been stepped to and not handed out, FDone says there is nothing
// more to step to.
class TSqliteStatement : public TSqlStatement {
 public:
  TSqliteStatement(sqlite3* Db, sqlite3_stmt* Stmt) : FDb(Db), FStmt(Stmt) { Describe(); }
  ~TSqliteStatement() override { sqlite3_finalize(FStmt); }

  void Execute(const std::vector<TSqlValue>& Values) override {
    // A statement must be reset before new values can be bound. Clearing the old bindings makes a
    // parameter without a value NULL instead of keeping the one from the last run.
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
    FPending = false;
    FDone = false;
    int N = sqlite3_bind_parameter_count(FStmt);
    // SQLite numbers parameters from 1 and Values from 0. Surplus values are ignored.
    for (int I = 0; I < N && I < static_cast<int>(Values.size()); ++I) Bind(I + 1, Values[I]);
    // The first step does the work: a statement without a result runs to its end here, and a query
    // stops on its first row.
    Step();
    // After a query sqlite3_changes still holds the count of an earlier statement, so anything
    // that returns columns reports 0.
    FRowsAffected = sqlite3_column_count(FStmt) == 0 ? sqlite3_changes(FDb) : 0;
    // Types are filled in while the first row is current, so Columns is complete before the caller
    // fetches.
    if (!FDone) FillTypesFromRow();
  }

  const std::vector<TSqlColumn>& Columns() override { return FColumns; }

  // Resetting ends the read and lets go of its locks while keeping the statement for another
  // Execute. Fetch returns false until then.
  void Finish() override {
    sqlite3_reset(FStmt);
    FPending = false;
    FDone = true;
  }

  bool Fetch(std::vector<Variant>& Row) override {
    // The first call after Execute finds a row waiting and must not step, or that row would be
    // lost.
    if (!FPending) {
      if (FDone) return false;
      Step();
      if (FDone) return false;
    }
    FPending = false;
    int N = static_cast<int>(FColumns.size());
    Row.resize(N);
    for (int I = 0; I < N; ++I) Row[I] = Value(I);
    return true;
  }

  int64_t RowsAffected() const override { return FRowsAffected; }

 private:
  void Describe() {
    int N = sqlite3_column_count(FStmt);
    FColumns.resize(N);
    FDeclared.assign(N, false);
    for (int I = 0; I < N; ++I) {
      TSqlColumn& C = FColumns[I];
      C.Name = sqlite3_column_name(FStmt, I) ? sqlite3_column_name(FStmt, I) : "";
      const char* Decl = sqlite3_column_decltype(FStmt, I);
      if (Decl) {
        C.DataType = TypeFromName(Decl, C.Size);
        if (C.DataType == ftFloat) DeclaredDigits(Decl, C.Precision, C.Scale);
      }
      // A declared type that TypeFromName does not know counts as undeclared, so the first value
      // decides the type.
      FDeclared[I] = C.DataType != ftUnknown;
      const char* Table = sqlite3_column_table_name(FStmt, I);
      const char* Origin = sqlite3_column_origin_name(FStmt, I);
      // Both names are present only for a result column that comes straight from a table column;
      // anything else is classified as an expression by its result name.
      if (Table && Origin) {
        C.TableName = Table;
        C.FieldName = Origin;
      } else {
        ClassifyExpression(C, C.Name);
      }
    }
  }
  // Columns without a declared type take the type of their first value.
  void FillTypesFromRow() {
    for (size_t I = 0; I < FColumns.size(); ++I) {
      if (FDeclared[I]) continue;
      TSqlColumn& C = FColumns[I];
      switch (sqlite3_column_type(FStmt, static_cast<int>(I))) {
        case SQLITE_INTEGER: {
          sqlite3_int64 V = sqlite3_column_int64(FStmt, static_cast<int>(I));
          // Whole numbers outside the 32-bit range are described as ftFloat: 3000000000 is one.
          // Value still returns them as 64-bit integers.
          C.DataType = V >= INT32_MIN && V <= INT32_MAX ? ftInteger : ftFloat;
          break;
        }
        case SQLITE_FLOAT: C.DataType = ftFloat; break;
        case SQLITE_BLOB: C.DataType = ftBlob; break;
        case SQLITE_TEXT:
          C.DataType = ftString;
          // The first text sets the size but later ones may be longer, so 255 is the least: a
          // first value of 12 bytes gives 255, one of 400 gives 400.
          C.Size = std::max(255, sqlite3_column_bytes(FStmt, static_cast<int>(I)));
          break;
        // A first value of NULL says nothing about the type, so the column is described as a
        // string.
        default: C.DataType = ftString, C.Size = 255; break;
      }
      // Settles the type for the life of the statement; later runs do not guess again.
      FDeclared[I] = true;
    }
  }
  void Step() {
    int Rc = sqlite3_step(FStmt);
    if (Rc == SQLITE_ROW) {
      FPending = true;
      return;
    }
    // Set for the normal end and for errors alike. It keeps Fetch from stepping again, which in
    // SQLite would start the statement over from the beginning.
    FDone = true;
    if (Rc != SQLITE_DONE) {
      sqlite3_reset(FStmt);
      Fail(FDb, Rc);
    }
  }
  void Bind(int Index, const TSqlValue& V) {
    int Rc = SQLITE_OK;
    const Variant& X = V.Value;
    if (X.IsNull() || X.IsEmpty()) {
      Rc = sqlite3_bind_null(FStmt, Index);
    } else {
      TFieldType T = V.Type;
      // Without a type from the caller, the kind of value held in the Variant decides; kinds not
      // listed are bound as integers.
      if (T == ftUnknown) {
        switch (X.VarType()) {
          case varDate: T = ftDateTime; break;
          case varDouble:
          case varSingle:
          case varCurrency: T = ftFloat; break;
          case varBoolean: T = ftBoolean; break;
          case varString:
          case varOleStr: T = ftString; break;
          default: T = ftInteger; break;
        }
      }
      switch (T) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc: Rc = sqlite3_bind_int64(FStmt, Index, X.AsInt64()); break;
        case ftBoolean: Rc = sqlite3_bind_int(FStmt, Index, X.AsBoolean() ? 1 : 0); break;
        case ftFloat:
        case ftCurrency:
        case ftBCD: Rc = sqlite3_bind_double(FStmt, Index, X.AsDouble()); break;
        case ftDate:
        case ftTime:
        case ftDateTime: {
          // SQLite has no date storage, so dates are kept as text in the form that ParseDateTime
          // reads back.
          std::string S = DateTimeText(X.AsDateTime(), T);
          // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because S is gone before
          // the statement is stepped.
          Rc = sqlite3_bind_text(FStmt, Index, S.data(), static_cast<int>(S.size()), SQLITE_TRANSIENT);
          break;
        }
        case ftBlob:
        case ftGraphic:
        case ftBytes:
        case ftVarBytes:
        case ftTypedBinary: {
          std::string S = X.AsString();
          Rc = sqlite3_bind_blob(FStmt, Index, S.data(), static_cast<int>(S.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          std::string S = X.AsString();
          Rc = sqlite3_bind_text(FStmt, Index, S.data(), static_cast<int>(S.size()), SQLITE_TRANSIENT);
          break;
        }
      }
    }
    if (Rc != SQLITE_OK) Fail(FDb, Rc);
  }
  // Converts one column of the current row. The column type decides for dates and blobs; for the
  // rest the kind actually stored decides, as SQLite lets each row hold a different one.
  Variant Value(int I) {
    int Kind = sqlite3_column_type(FStmt, I);
    if (Kind == SQLITE_NULL) return Variant::Null();
    TFieldType T = FColumns[I].DataType;
    auto Text = [&] {
      // The text is fetched before its length, because asking for text can convert the stored
      // value and so change the number of bytes.
      const char* P = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, I));
      return std::string(P ? P : "", sqlite3_column_bytes(FStmt, I));
    };
    switch (T) {
      case ftDate:
      case ftTime:
      case ftDateTime: {
        if (Kind == SQLITE_TEXT) {
          TDateTime DT;
          // Text that is no valid date or time is returned as NULL and raises no error.
          if (ParseDateTime(Text(), T, DT)) return Variant::FromDate(DT);
          return Variant::Null();
        }
        // A number in a date column is taken directly as the TDateTime value.
        return Variant::FromDate(sqlite3_column_double(FStmt, I));
      }
      case ftBlob:
      case ftGraphic:
      case ftTypedBinary: {
        const char* P = static_cast<const char*>(sqlite3_column_blob(FStmt, I));
        return Variant(std::string(P ? P : "", sqlite3_column_bytes(FStmt, I)));
      }
      default: break;
    }
    switch (Kind) {
      case SQLITE_INTEGER: {
        sqlite3_int64 V = sqlite3_column_int64(FStmt, I);
        if (T == ftBoolean) return Variant(V != 0);
        // Small values come back as plain integers and only larger ones as 64-bit, so the
        // Variant's kind can differ from row to row.
        if (V >= INT32_MIN && V <= INT32_MAX) return Variant(static_cast<int>(V));
        return Variant(static_cast<int64_t>(V));
      }
      case SQLITE_FLOAT: return Variant(sqlite3_column_double(FStmt, I));
      default: return Variant(Text());
    }
  }

  sqlite3* FDb;
  sqlite3_stmt* FStmt;
  std::vector<TSqlColumn> FColumns;
  std::vector<bool> FDeclared;
  // FDone starts as true so that Fetch before any Execute returns false instead of running an
  // unbound statement.
  bool FPending = false, FDone = true;
  int64_t FRowsAffected = 0;
};

// Owns one SQLite handle from construction to destruction. Its catalogue methods go through the
// virtual Prepare, so a derived connection's rewriting applies to them too.
class TSqliteConnection : public TSqlConnection {
 public:
  TSqliteConnection(const std::string& FileName, int BusyTimeoutMs) : FBusyTimeout(BusyTimeoutMs) {
    // Creates the file if it does not exist, and accepts a file: URI in place of a path.
    int Rc =
        sqlite3_open_v2(FileName.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (Rc != SQLITE_OK) {
      // The message belongs to the handle and is copied before closing. SQLite usually returns a
      // handle even when opening fails, and it has to be closed here because the destructor does
      // not run after a constructor throws.
      std::string Msg = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Rc);
      sqlite3_close(FDb);
      throw EDBEngineError("Cannot open " + FileName + ": " + Msg, std::to_string(Rc));
    }
    sqlite3_extended_result_codes(FDb, 1);
    // SQLite keeps the address of FBusyTimeout, so the object must stay where it is while the
    // handle is open.
    sqlite3_busy_handler(FDb, &BusyWait, &FBusyTimeout);
  }
  // The v2 close tolerates statements that are still alive: the handle is really freed when the
  // last of them is finalised.
  ~TSqliteConnection() override { sqlite3_close_v2(FDb); }

  std::unique_ptr<TSqlStatement> Prepare(const std::string& Sql) override { return PrepareText(Sql); }
  // Compiles text exactly as given. It is separate from the virtual Prepare so that a derived
  // class can change the text first and then come here.
  std::unique_ptr<TSqlStatement> PrepareText(const std::string& Sql) {
    sqlite3_stmt* Stmt = nullptr;
    const char* Tail = nullptr;
    int Rc = sqlite3_prepare_v2(FDb, Sql.c_str(), static_cast<int>(Sql.size()), &Stmt, &Tail);
    if (Rc != SQLITE_OK) Fail(FDb, Rc);
    // SQLite reports success with no statement for text that is empty or only a comment.
    if (!Stmt) throw EDatabaseError("No SQL statement");
    while (Tail && *Tail && std::isspace(static_cast<unsigned char>(*Tail))) ++Tail;
    // Tail points just behind the first statement. For "SELECT 1; SELECT 2" it reaches the second
    // SELECT, and the call is refused.
    if (Tail && *Tail && *Tail != ';') {
      // No statement object owns Stmt yet, so it is released by hand before the throw.
      sqlite3_finalize(Stmt);
      throw EDatabaseError("Only one SQL statement may be run at a time");
    }
    return std::make_unique<TSqliteStatement>(FDb, Stmt);
  }
  // Numbered markers let a parameter that appears several times be bound once.
  std::string Placeholder(int Index) const override { return "?" + std::to_string(Index); }

  // SQLite isolates every transaction fully; the level asked for is met or exceeded.
  void StartTransaction(TTransIsolation) override { Run("BEGIN"); }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }
  // Autocommit is off exactly while a transaction is open. Asking SQLite also covers a transaction
  // it rolled back by itself after an error.
  bool InTransaction() const override { return !sqlite3_get_autocommit(FDb); }

  std::vector<std::string> PrimaryKey(const std::string& Table) override {
    // pk is the position within the key, counted from 1 and 0 for other columns, so the order is
    // that of the key and not of the table.
    auto S = Prepare("SELECT name, pk FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
    S->Execute({{Variant(Table), ftString}});
    std::vector<std::string> Out;
    std::vector<Variant> Row;
    while (S->Fetch(Row)) Out.push_back(Row[0].AsString());
    return Out;
  }
  std::vector<std::string> TableNames() override {
    // Views are listed along with tables; names beginning with sqlite_ belong to SQLite itself.
    auto S = Prepare(
        "SELECT name FROM sqlite_schema WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name");
    S->Execute({});
    std::vector<std::string> Out;
    std::vector<Variant> Row;
    while (S->Fetch(Row)) Out.push_back(Row[0].AsString());
    return Out;
  }
  std::vector<TSqlIndexInfo> Indexes(const std::string& Table) override {
    std::vector<TSqlIndexInfo> Out;
    auto List = Prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY seq DESC");
    List->Execute({{Variant(Table), ftString}});
    std::vector<Variant> Row;
    while (List->Fetch(Row)) {
      TSqlIndexInfo I;
      I.Primary = Row[2].AsString() == "pk";
      I.Name = I.Primary ? "" : Row[0].AsString();
      I.Unique = Row[1].AsInteger() != 0;
      // xinfo also lists the row id columns that SQLite appends to an index; key = 1 leaves only
      // those it was declared on.
      auto Cols = Prepare("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
      Cols->Execute({{Variant(Row[0].AsString()), ftString}});
      std::vector<Variant> C;
      while (Cols->Fetch(C)) {
        // An indexed expression has no column name and appears as an empty string, which keeps the
        // positions of the others.
        I.Columns.push_back(C[0].IsNull() ? std::string() : C[0].AsString());
        I.Descending = I.Descending || C[1].AsInteger() != 0;
      }
      // The primary key goes to the front, which the check after the loop relies on.
      Out.insert(I.Primary ? Out.begin() : Out.end(), std::move(I));
    }
    // An INTEGER PRIMARY KEY is the row id and has no index of its own.
    if (Out.empty() || !Out.front().Primary) {
      std::vector<std::string> Key = PrimaryKey(Table);
      if (!Key.empty()) Out.insert(Out.begin(), TSqlIndexInfo{"", Key, true, true, false});
    }
    return Out;
  }
  // SQLite adds no primary key to a table that exists: a unique index stands for it.
  void CreateIndex(const std::string& Table, const TSqlIndexInfo& Index) override {
    TSqlIndexInfo I = Index;
    // Works on a copy, turned into an ordinary unique index so that the base class writes CREATE
    // UNIQUE INDEX.
    if (I.Primary) {
      I.Primary = false;
      I.Unique = true;
    }
    TSqlConnection::CreateIndex(Table, I);
  }
  // SQLite changes no column's type: the table is made anew under a spare name with the
  // columns asked for and its primary key, filled from the old one, which it then replaces.
  // A column kept unchanged keeps the type it was declared with. Columns are renamed in the
  // old table first, so that its indexes follow them; the indexes are made again where their
  // columns remain.
  void RestructureTable(const std::string& Table, const std::vector<TSqlColumnChange>& Columns) override {
    if (Columns.empty()) throw EDatabaseError("A table needs at least one column: " + Table);
    std::vector<std::string> Old = ColumnNames(Table);
    auto Has = [](const std::vector<std::string>& L, const std::string& N) {
      return std::find(L.begin(), L.end(), N) != L.end();
    };
    for (const TSqlColumnChange& C : Columns)
      if (!C.From.empty() && !Has(Old, C.From)) throw EDatabaseError("No column " + C.From + " in table " + Table);
    InOwnTransaction([&] {
      // A copy, because From has to follow each rename for the steps below to find the column.
      std::vector<TSqlColumnChange> Cols = Columns;
      for (TSqlColumnChange& C : Cols) {
        // A rename onto a name the old table already has would fail, so it is left to the copying.
        // Swapping A and B renames nothing; the new table is filled with INSERT (B, A) SELECT A,
        // B.
        if (C.From.empty() || C.From == C.Column.Name || Has(Old, C.Column.Name)) continue;
        RunStatement("ALTER TABLE " + QuoteName(Table) + " RENAME COLUMN " + QuoteName(C.From) + " TO " +
                     QuoteName(C.Column.Name));
        C.From = C.Column.Name;
      }
      // Read after the renames, so the key columns carry the same names as the updated From
      // fields.
      std::vector<std::string> Key = PrimaryKey(Table), NewKey;
      std::map<std::string, std::string> Declared;
      {
        // The block ends this statement before the table is changed, as SQLite will not drop a
        // table that is still being read.
        auto T = Prepare("SELECT name, type FROM pragma_table_info(?1)");
        T->Execute({{Variant(Table), ftString}});
        std::vector<Variant> Row;
        while (T->Fetch(Row)) Declared[Row[0].AsString()] = Row[1].AsString();
      }
      std::string Spare = "qx_restructure_" + Table, Into, From, Defs;
      for (const TSqlColumnChange& C : Cols) {
        // Only a kept and unchanged column looks up its old declaration; new and changed ones get
        // their type from ColumnType.
        auto Kept = C.Changed || C.From.empty() ? Declared.end() : Declared.find(C.From);
        const std::string Type =
            Kept != Declared.end() && !Kept->second.empty() ? Kept->second : ColumnType(C.Column);
        Defs += (Defs.empty() ? "" : ", ") + QuoteName(C.Column.Name) + " " + Type;
        // A new column has no source, so it stays out of both copy lists and is NULL in the copied
        // rows.
        if (C.From.empty()) continue;
        Into += (Into.empty() ? "" : ", ") + QuoteName(C.Column.Name);
        From += (From.empty() ? "" : ", ") + QuoteName(C.From);
      }
      // The outer loop runs over the key, so a key of several columns keeps its order even when
      // the columns are rearranged.
      for (const std::string& K : Key)
        for (const TSqlColumnChange& C : Cols)
          if (C.From == K) NewKey.push_back(C.Column.Name);
      // The key survives only whole. If (A, B) loses B, A alone may hold duplicates and the copy
      // would fail, so no key is declared.
      if (NewKey.size() == Key.size() && !NewKey.empty()) {
        Defs += ", PRIMARY KEY (";
        for (size_t I = 0; I < NewKey.size(); ++I) Defs += (I ? ", " : "") + QuoteName(NewKey[I]);
        Defs += ")";
      }
      std::vector<std::string> IndexSql;
      // Read before the drop, which removes the indexes with their table. Those SQLite makes for
      // constraints have no SQL text and come back with the new table's definition.
      auto S = Prepare("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
      S->Execute({{Variant(Table), ftString}});
      std::vector<Variant> Row;
      while (S->Fetch(Row)) IndexSql.push_back(Row[0].AsString());
      S.reset();
      RunStatement("CREATE TABLE " + QuoteName(Spare) + " (" + Defs + ")");
      if (!Into.empty())
        RunStatement("INSERT INTO " + QuoteName(Spare) + " (" + Into + ") SELECT " + From + " FROM " +
                     QuoteName(Table));
      // The old table must go before the spare one can take its name, and both come after the
      // copy.
      RunStatement("DROP TABLE " + QuoteName(Table));
      RunStatement("ALTER TABLE " + QuoteName(Spare) + " RENAME TO " + QuoteName(Table));
      // Run after the rename, because the saved statements name the table by its real name.
      for (const std::string& Sql : IndexSql) {
        try {
          RunStatement(Sql);
        } catch (const EDatabaseError&) {
          // The index named a column that is gone: it goes with it.
        }
      }
    });
  }
  bool IsServer() const override { return false; }
  sqlite3* Handle() const { return FDb; }

 private:
  void Run(const char* Sql) {
    char* Err = nullptr;
    int Rc = sqlite3_exec(FDb, Sql, nullptr, nullptr, &Err);
    if (Rc != SQLITE_OK) {
      // The message is copied before its buffer is freed; sqlite3_free accepts null.
      std::string Msg = Err ? Err : sqlite3_errstr(Rc);
      sqlite3_free(Err);
      throw EDBEngineError(Msg, std::to_string(sqlite3_extended_errcode(FDb)));
    }
  }
  sqlite3* FDb = nullptr;
  int FBusyTimeout;
};

// Local SQL: an in-memory SQLite connection whose tables are the dBASE tables of a
// folder (virtual tables declared as statements name them).
class TLocalSqlConnection : public TSqliteConnection {
 public:
  // Each connection gets a private in-memory database, so a lock time-out of 0 is enough. The
  // module is registered in the body because it needs the handle the base constructor opened.
  explicit TLocalSqlConnection(const std::string& Folder) : TSqliteConnection(":memory:", 0), FFolder(Folder) {
    RegisterLocalSqlModule(Handle(), FFolder);
  }
  std::unique_ptr<TSqlStatement> Prepare(const std::string& Sql) override {
    // The text is prepared first, since SQLite can compile a statement only when the tables it
    // names are already declared.
    return PrepareText(PrepareLocalSql(Handle(), FFolder, Sql));
  }
  // Asks the folder itself, because the in-memory schema knows just the tables that statements
  // have named so far. The names come without their extension.
  std::vector<std::string> TableNames() override { return Session()->GetTableNames(FFolder, "*", false); }

 private:
  std::string FFolder;
};

} // namespace

// The connection classes are private to this unit, so callers get them through these two functions
// and see only the base type. The caller owns the result.
std::unique_ptr<TSqlConnection> OpenLocalSqlConnection(const std::string& Folder) {
  return std::make_unique<TLocalSqlConnection>(Folder);
}

std::unique_ptr<TSqlConnection> OpenSqliteConnection(const std::string& FileName, int BusyTimeoutMs) {
  return std::make_unique<TSqliteConnection>(FileName, BusyTimeoutMs);
}
