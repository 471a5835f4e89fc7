// Live queries over SQLite and PostgreSQL run the shared driver suite.
#include "dataset_driver_suite.h"
#include "db/dbtables.h"
#include "sqltestutil.h"

namespace {
// Five data set factories are registered with the shared driver suite, each making an empty table
// named suite from the field definitions it is given and returning an unopened data set over it.
// SqlType turns the definitions into columns for the two SQL servers, MakeSql builds the database
// and a live query, and MakeTable reuses that work for an ordered table. MakeLocal takes another
// path and lets TTable create a dBASE file.
std::string SqlType(const TFieldDef* D, bool Pg) {
  switch (D->DataType()) {
    case ftString: return "VARCHAR(" + std::to_string(D->Size()) + ")";
    case ftInteger: return "INTEGER";
    // REAL is an eight-byte float in SQLite but only four bytes in PostgreSQL, where doubles would
    // lose digits.
    case ftFloat: return Pg ? "DOUBLE PRECISION" : "REAL";
    case ftDate: return "DATE";
    case ftBoolean: return "BOOLEAN";
    case ftMemo: return "TEXT";
    case ftBlob: return Pg ? "BYTEA" : "BLOB";
    default: return "TEXT";
  }
}

TDataSet* MakeSql(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir, const std::string& Kind) {
  std::string Name = "suite_" + Dir;
  dbtest::MakeSqlDatabase(Owner, Kind, Name, Dir);
  std::string Cols;
  for (int I = 0; I < Defs->Count(); ++I) {
    TFieldDef* D = Defs->Items(I);
    // The quotes keep the case of the names, which PostgreSQL would otherwise fold to lower case.
    Cols += (I ? ", \"" : "\"") + D->Name() + "\" " + SqlType(D, Kind == "PostgreSQL");
  }
  dbtest::Exec(Owner, Name, "CREATE TABLE suite (" + Cols + ")");
  auto* Q = new TQuery(Owner);
  Q->SetDatabaseName(Name);
  Q->SQL()->SetText("SELECT * FROM suite");
  Q->SetRequestLive(true);
  return Q;
}
TDataSet* MakeSqlite(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  return MakeSql(Owner, Defs, Dir, "SQLite");
}
TDataSet* MakePg(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  return MakeSql(Owner, Defs, Dir, "PostgreSQL");
}
} // namespace

QX_REGISTER_DATASET_DRIVER(Sqlite, {"SQLite", &MakeSqlite, {}});
QX_REGISTER_DATASET_DRIVER(PostgreSQL, {"PostgreSQL", &MakePg, {}});

namespace {
// The table data set ordered by ID.
TDataSet* MakeTable(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir, const std::string& Kind) {
  // The cast holds because MakeSql always returns a TQuery. That query is only needed for its
  // database name, which must be read before the delete below.
  auto* Q = static_cast<TQuery*>(MakeSql(Owner, Defs, Dir, Kind));
  auto* T = new TSQLTable(Owner);
  T->SetDatabaseName(Q->DatabaseName());
  T->SetTableName("suite");
  T->SetIndexFieldNames("ID");
  delete Q;
  return T;
}
TDataSet* MakeSqliteTable(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  return MakeTable(Owner, Defs, Dir, "SQLite");
}
TDataSet* MakePgTable(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  return MakeTable(Owner, Defs, Dir, "PostgreSQL");
}
} // namespace

QX_REGISTER_DATASET_DRIVER(SqliteTable, {"SQLiteTable", &MakeSqliteTable, {}});
QX_REGISTER_DATASET_DRIVER(PostgreSQLTable, {"PostgreSQLTable", &MakePgTable, {}});

namespace {
// Local SQL: a live query over a dBASE table of the folder.
TDataSet* MakeLocal(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  {
    // The block destroys this table before a query is made over the same folder.
    TTable T(nullptr);
    T.SetDatabaseName(Dir);
    T.SetTableName("suite");
    T.SetTableLevel(5);
    T.FieldDefs()->Assign(Defs);
    T.CreateTable();
  }
  auto* Q = new TQuery(Owner);
  Q->SetDatabaseName(Dir);
  Q->SQL()->SetText("SELECT * FROM suite");
  Q->SetRequestLive(true);
  return Q;
}
} // namespace

QX_REGISTER_DATASET_DRIVER(LocalSql, {"LocalSQL", &MakeLocal, {}});
