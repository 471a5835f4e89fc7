// qxdb sql: a statement on an SQLite file or a PostgreSQL server, rows in the forms of qxdb list.
#include <gtest/gtest.h>

#include "dbtestutil.h"
#include "pgtestutil.h"
#include "qx/testsupport.h"

namespace {

// Each test drives the real qxdb command through a shell and compares its exit status and text, so
// quoting, parameter parsing and printing are covered along with the SQL. CheckHarness runs one
// script of statements against both an SQLite file and a PostgreSQL schema and expects the same
// text from both. The folder test starts from dBASE tables made by qxdb itself and reads the
// result back with its list command.
struct TRun {
  int Status;
  std::string Out;
};

// Each parameter is one quoted name=value word after the statement. Standard error is merged into
// Out, so a failed run leaves its message there for the caller to search.
TRun Sql(const std::string& Database, const std::string& Statement, const std::vector<std::string>& Params = {}) {
  std::string Cmd = dbtest::Qxdb() + " sql " + dbtest::Quote(Database) + " " + dbtest::Quote(Statement);
  for (const std::string& P : Params) Cmd += " " + dbtest::Quote(P);
  TRun R;
  R.Status = dbtest::Run(Cmd + " 2>&1", &R.Out);
  return R;
}

void CheckHarness(const std::string& Database, const std::string& Schema) {
  std::string T = Schema.empty() ? "thing" : Schema + ".thing";
  if (!Schema.empty()) ASSERT_EQ(Sql(Database, "CREATE SCHEMA " + Schema).Status, 0);
  ASSERT_EQ(
      Sql(Database, "CREATE TABLE " + T + " (id INTEGER, name VARCHAR(20), born DATE, ok BOOLEAN, amt REAL)").Status,
      0);
  // The name holds both the separator and the escape character: a|b\c must print as a\|b\\c. The
  // date prints without dashes and the boolean 1 as T.
  TRun Ins = Sql(Database, "INSERT INTO " + T + " VALUES (:id, :name, :born, :ok, :amt)",
                 {"id=1", "name=a|b\\c", "born=2024-02-29", "ok=1", "amt=2.5"});
  ASSERT_EQ(Ins.Status, 0) << Ins.Out;
  EXPECT_EQ(Ins.Out, "rows affected: 1\n");
  // Only id is given, so the other four columns are null and the row prints as 2||||.
  ASSERT_EQ(Sql(Database, "INSERT INTO " + T + " (id) VALUES (2)").Status, 0);
  struct Case {
    std::string Statement;
    std::vector<std::string> Params;
    int Status;
    std::string Out; // whole output, or a part of it for errors
  } Cases[] = {
      {"SELECT id, name, born, ok, amt FROM " + T + " ORDER BY id",
       {},
       0,
       "id|name|born|ok|amt\n1|a\\|b\\\\c|20240229|T|2.5\n2||||\n"},
      {"SELECT count(*) AS n FROM " + T + " WHERE name = :who", {"who=x OR 1=1; --"}, 0, "n\n0\n"},
      {"SELECT name FROM " + T + " WHERE id = :id", {"id=1"}, 0, "name\na\\|b\\\\c\n"},
      {"SELECT nothing FROM " + T, {}, 1, "nothing"},
      {"SELECT id FROM " + T + " WHERE id = :id", {"other=1"}, 1, "Parameter 'other' not found"},
  };
  for (const Case& C : Cases) {
    TRun R = Sql(Database, C.Statement, C.Params);
    EXPECT_EQ(R.Status, C.Status) << C.Statement << "\n" << R.Out;
    // A successful run must match to the last character; a failed one only has to mention the
    // expected text.
    if (C.Status == 0)
      EXPECT_EQ(R.Out, C.Out) << C.Statement;
    else
      EXPECT_NE(R.Out.find(C.Out), std::string::npos) << R.Out;
  }
}

TEST(QxdbSql, SqliteFile) {
  qx::test::ScratchDir Dir("qxdbsql");
  CheckHarness(Dir / "file.db", "");
}

TEST(QxdbSql, PostgreSQLConnectionString) {
  std::string Info = dbtest::PgConnInfo();
  ASSERT_FALSE(Info.empty());
  // The process id keeps the schema names of test processes running at the same time on one server
  // apart, as CREATE SCHEMA fails on an existing name.
  CheckHarness(Info, "qxdbsql_" + std::to_string(getpid()));
}

TEST(QxdbSql, FolderOfDbaseTables) {
  qx::test::ScratchDir Dir("qxdbsql");
  std::string Table = Dir / "orders";
  ASSERT_EQ(dbtest::Run(dbtest::Qxdb() + " create " + dbtest::Quote(Table) + " 4 ID:N:5 NAME:C:10 DAY:D:8 OK:L:1"), 0);
  ASSERT_EQ(
      dbtest::Run("printf '1|bolt|20240131|T\\n2|nut||F\\n' | " + dbtest::Qxdb() + " append " + dbtest::Quote(Table)),
      0);
  TRun R = Sql(Dir.Path(), "SELECT ID, NAME, DAY, OK FROM \"orders.dbf\" WHERE ID >= :low ORDER BY ID", {"low=1"});
  EXPECT_EQ(R.Status, 0) << R.Out;
  EXPECT_EQ(R.Out, "ID|NAME|DAY|OK\n1|bolt|20240131|T\n2|nut||F\n");
  // The bare name orders reaches the same table as the quoted "orders.dbf" above.
  R = Sql(Dir.Path(), "UPDATE orders SET NAME = :n WHERE ID = 2", {"n=washer"});
  EXPECT_EQ(R.Out, "rows affected: 1\n");
  std::string Listed;
  dbtest::Run(dbtest::Qxdb() + " list " + dbtest::Quote(Table), &Listed);
  // Reading back with list proves that the update reached the dBASE file; each line has an extra
  // number before the fields.
  EXPECT_EQ(Listed, "1 1|bolt|20240131|T\n2 2|washer||F\n");
  R = Sql(Dir.Path(), "SELECT * FROM nowhere");
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Out.find("nowhere"), std::string::npos) << R.Out;
}

} // namespace
