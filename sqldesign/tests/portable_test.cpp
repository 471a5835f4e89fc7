// The portable statements return the same rows rendered as written, on SQLite
// and on the tests' PostgreSQL server (a schema of their own there, as tests
// share the server).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "db/sqlconnection.h"
#include "pgtestutil.h"
#include "sqltest.h"

namespace {

// Flattens a result set into one string per row, so that two results can be compared and sorted as
// plain text. Columns end in "|" and NULL is written as "<null>", which keeps it apart from an
// empty string: a row of 1 and NULL gives "1|<null>|".
std::vector<std::string> Rows(TSqlConnection& conn, const std::string& sql) {
  std::unique_ptr<TSqlStatement> st = conn.Prepare(sql);
  st->Execute({});
  std::vector<std::string> out;
  std::vector<Variant> row;
  while (st->Fetch(row)) {
    std::string line;
    for (const Variant& v : row) line += (v.IsNull() ? std::string("<null>") : VarToStr(v)) + "|";
    out.push_back(line);
  }
  return out;
}

void Exec(TSqlConnection& conn, const std::string& sql) { conn.Prepare(sql)->Execute({}); }

// Runs every portable statement as written and rendered; the rows must agree.
void CheckPortable(TSqlConnection& conn, const std::string& server) {
  // ReadStatements returns one statement per non-blank line, so a statement in the data files
  // cannot span lines.
  for (const std::string& line : sqltest::ReadStatements("schema.sql")) Exec(conn, line);
  std::vector<std::string> portable = sqltest::ReadStatements("portable.sql");
  // Pins the size of the list: a data file that cannot be opened reads as an empty list, and the
  // loop would then pass without checking anything. Adding a statement to portable.sql means
  // changing this number.
  ASSERT_EQ(portable.size(), 68u);
  for (const std::string& sql : portable) {
    std::string rendered = sqltest::Render(sql);
    // Render reports a refusal inside its returned text, so the text has to be searched before it
    // is run.
    ASSERT_EQ(rendered.find("ERROR"), std::string::npos) << sql;
    std::vector<std::string> want, got;
    // An exception counts as a failure of this statement only, and the loop goes on to the next.
    try {
      want = Rows(conn, sql);
      got = Rows(conn, rendered);
    } catch (const std::exception& e) {
      ADD_FAILURE() << server << ": " << sql << "\n  " << rendered << "\n  " << e.what();
      continue;
    }
    // Without ORDER BY the server may return rows in any order, so both sides are sorted first.
    // The search covers the whole text, so an ORDER BY in a subquery also keeps the order
    // significant.
    if (qxsd::LowerText(sql).find("order by") == std::string::npos) {
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
    }
    EXPECT_FALSE(want.empty()) << server << ": no rows, a weak check: " << sql;
    EXPECT_EQ(want, got) << server << ": " << sql << "\n  " << rendered;
  }
}

TEST(SqlPortable, SameRowsOnSQLite) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qxsd_portable_" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    // The inner block closes the connection before the file is removed.
    std::unique_ptr<TSqlConnection> conn = OpenSqliteConnection(file.string());
    CheckPortable(*conn, "SQLite");
  }
  std::filesystem::remove(file);
}

TEST(SqlPortable, SameRowsOnPostgreSQL) {
  std::string info = dbtest::PgConnInfo();
  ASSERT_FALSE(info.empty());
  // The process id keeps test runs on the shared server out of each other's schema.
  std::string schema = "sqldesign_" + std::to_string(getpid());
  std::unique_ptr<TSqlConnection> admin = OpenPgConnection({{"dbname", info}});
  Exec(*admin, "DROP SCHEMA IF EXISTS " + schema + " CASCADE");
  Exec(*admin, "CREATE SCHEMA " + schema);
  {
    // With search_path set for this session, the unqualified table names in the data files resolve
    // to the new schema.
    std::unique_ptr<TSqlConnection> conn =
        OpenPgConnection({{"dbname", info + " options='-c search_path=" + schema + "'"}});
    CheckPortable(*conn, "PostgreSQL");
  }
  // A failed ASSERT returns from CheckPortable alone, so this clean-up still runs after it.
  Exec(*admin, "DROP SCHEMA " + schema + " CASCADE");
}

} // namespace
