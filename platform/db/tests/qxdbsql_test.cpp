// qxdb sql: a statement on an SQLite file or a PostgreSQL server, rows in the forms of qxdb list.
#include <gtest/gtest.h>

#include "dbtestutil.h"
#include "pgtestutil.h"
#include "qx/testsupport.h"

namespace {

struct Run {
  int Status;
  std::string Out;
};

Run Sql(const std::string& Database, const std::string& Statement, const std::vector<std::string>& Params = {}) {
  std::string Cmd = dbtest::Qxdb() + " sql " + dbtest::Quote(Database) + " " + dbtest::Quote(Statement);
  for (const std::string& P : Params) Cmd += " " + dbtest::Quote(P);
  Run R;
  R.Status = dbtest::Run(Cmd + " 2>&1", &R.Out);
  return R;
}

void CheckHarness(const std::string& Database, const std::string& Schema) {
  std::string T = Schema.empty() ? "thing" : Schema + ".thing";
  if (!Schema.empty()) ASSERT_EQ(Sql(Database, "CREATE SCHEMA " + Schema).Status, 0);
  ASSERT_EQ(
      Sql(Database, "CREATE TABLE " + T + " (id INTEGER, name VARCHAR(20), born DATE, ok BOOLEAN, amt REAL)").Status,
      0);
  Run Ins = Sql(Database, "INSERT INTO " + T + " VALUES (:id, :name, :born, :ok, :amt)",
                {"id=1", "name=a|b\\c", "born=2024-02-29", "ok=1", "amt=2.5"});
  ASSERT_EQ(Ins.Status, 0) << Ins.Out;
  EXPECT_EQ(Ins.Out, "rows affected: 1\n");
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
    Run R = Sql(Database, C.Statement, C.Params);
    EXPECT_EQ(R.Status, C.Status) << C.Statement << "\n" << R.Out;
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
  CheckHarness(Info, "qxdbsql_" + std::to_string(getpid()));
}

} // namespace
