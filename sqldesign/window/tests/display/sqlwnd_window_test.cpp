// The designer window as a person uses it, on a virtual display through the qxsqlwnd harness:
// field-list windows dragged by their own caption bars and rolled up by a double click, a title
// panel dragged onto the editor with real mouse moves, OK printing the statement; the statement
// runs on SQLite (the sqlite3 program) with the rows of the same query written by hand, and
// python3-sqlparse splits it into the same clauses. A join built by mouse and keys (two title
// panels dropped, the join editor's fields and style chosen) runs on SQLite and on the tests'
// PostgreSQL server with the rows of the hand-written join.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "pgtestutil.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

std::map<std::string, std::pair<int, int>> ReadLayout(const std::string& Path) {
  std::map<std::string, std::pair<int, int>> R;
  std::istringstream In(ReadAll(Path));
  std::string Name;
  int X, Y;
  while (In >> Name >> X >> Y) R[Name] = {X, Y};
  return R;
}

// The pointer to a point of the window's client area.
void MoveTo(XSession& S, const std::string& Window, int X, int Y) {
  S.Xdo({"mousemove", "--sync", "--window", Window, std::to_string(X), std::to_string(Y)});
}

// A press, moves in steps and a release, as a hand drags.
void Drag(XSession& S, const std::string& Window, int X1, int Y1, int X2, int Y2) {
  MoveTo(S, Window, X1, Y1);
  S.Xdo({"mousedown", "1"});
  for (int I = 1; I <= 8; ++I) MoveTo(S, Window, X1 + (X2 - X1) * I / 8, Y1 + (Y2 - Y1) * I / 8);
  S.Xdo({"mouseup", "1"});
}

std::string Sqlite(XSession& S, const std::string& Db, const std::string& Sql) {
  std::string Out;
  S.Run({"/usr/bin/sqlite3", Db, Sql}, &Out);
  return Out;
}

TEST(SqlDesignerOnADisplay, WindowsMoveRollUpAndATitlePanelDropBuildsTheStatement) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxsqlwnd");
  const std::string Db = Scratch / "shop.db";
  XSession Setup;
  ASSERT_EQ(Setup.Run({"/usr/bin/sqlite3", Db,
                       "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount INTEGER);"
                       "CREATE TABLE customers (id INTEGER PRIMARY KEY, cname VARCHAR(40));"
                       "INSERT INTO orders VALUES (1,1,10),(2,1,20),(3,2,5),(4,3,7),(5,3,1);"
                       "INSERT INTO customers VALUES (1,'Ames'),(2,'Brook'),(3,'Cole');"}),
            0);
  const std::string Layout = Scratch / "layout.txt", Out = Scratch / "out.txt";
  XSession S({"QXSQLWND_LAYOUT=" + Layout});
  const pid_t Harness = S.Start(
      {std::string(QX_BIN_DIR) + "/qxsqlwnd", Db, "-t", "orders", "-t", "customers", "-o", Out}, Scratch.Path());
  ASSERT_GT(Harness, 0);
  const std::string Window = S.WaitForWindow("^SQL Builder$");
  ASSERT_FALSE(Window.empty());
  ASSERT_TRUE(XSession::WaitFor([&] { return ReadLayout(Layout).count("ok") == 1; }));
  ASSERT_TRUE(S.Focus(Window));
  auto L = ReadLayout(Layout);
  auto At = [&](const std::string& Name) { return L[Name]; };
  // The customers window dragged by its caption 40 right and 30 down.
  auto [CX, CY] = At("caption1");
  Drag(S, Window, CX, CY, CX + 40, CY + 30);
  // The orders window rolled up by a double click on its caption and back again.
  auto [OX, OY] = At("caption0");
  MoveTo(S, Window, OX, OY);
  S.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_TRUE(S.Screenshot("qxsqlwnd_rolled_up.png"));
  S.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  // The orders title panel dragged onto the editor.
  auto [PX, PY] = At("panel0");
  auto [EX, EY] = At("editor");
  Drag(S, Window, PX, PY, EX, EY);
  EXPECT_TRUE(S.Screenshot("qxsqlwnd_dropped.png"));
  auto [KX, KY] = At("ok");
  MoveTo(S, Window, KX, KY);
  S.Xdo({"click", "1"});
  int Status = -1;
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Harness, &Status); }));
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  const std::string Printed = ReadAll(Out);
  std::istringstream Lines(Printed);
  std::string Sql, Line;
  std::vector<std::string> Wizard;
  while (std::getline(Lines, Line)) {
    if (Line.rfind("WIZARD ", 0) == 0)
      Wizard.push_back(Line);
    else
      Sql += Line + "\n";
  }
  EXPECT_EQ(Sql, "Select orders.id , orders.customer , orders.amount  From orders orders\n") << Printed;
  ASSERT_EQ(Wizard.size(), 2u) << Printed;
  EXPECT_EQ(Wizard[0].substr(0, Wizard[0].find('|', Wizard[0].find('|') + 1)), "WIZARD QXSQLWND|orders");
  // The customers window stands where it was dragged: 180 + 40, 8 + 30.
  EXPECT_NE(Wizard[1].find("|customers|220|38|150|145"), std::string::npos) << Wizard[1];
  // The rows equal the hand-written query's, as the sqlite3 program runs both.
  const std::string Mine = Sqlite(S, Db, Sql), Hand = Sqlite(S, Db, "SELECT id, customer, amount FROM orders;");
  EXPECT_FALSE(Hand.empty());
  EXPECT_EQ(Mine, Hand);
  // python3-sqlparse finds the same clauses.
  std::string Clauses;
  S.Run({"/usr/bin/python3", "-c",
         "import sqlparse,sys\n"
         "s=sqlparse.parse(sys.argv[1])[0]\n"
         "print(' '.join(t.normalized for t in s.flatten() if t.is_keyword or t.ttype in sqlparse.tokens.DML))",
         Sql},
        &Clauses);
  EXPECT_EQ(Clauses, "SELECT FROM\n");
}

// The rows a statement gives, sorted, as a database's own program prints them ("a|b" lines).
std::vector<std::string> SortedLines(const std::string& Text) {
  std::vector<std::string> Lines;
  std::istringstream In(Text);
  for (std::string L; std::getline(In, L);)
    if (!L.empty()) Lines.push_back(L);
  std::sort(Lines.begin(), Lines.end());
  return Lines;
}

// The harness on Target (orders and customers there): the orders title panel dropped on the
// editor, then the customers one, which opens the join editor; there the keys choose
// orders.customer = customers.id and the mouse the inner join and OK; OK of the window prints
// the statement, whose rows (through Run) equal the hand-written join's.
// Pictures names the screenshots' first part.
void JoinByMouse(const std::string& Target, const std::string& Dir, const std::string& Pictures,
                 const std::function<std::string(XSession&, const std::string&)>& Rows) {
  const std::string Layout = Dir + "/layout.txt", Out = Dir + "/out.txt";
  XSession S({"QXSQLWND_LAYOUT=" + Layout});
  const pid_t Harness =
      S.Start({std::string(QX_BIN_DIR) + "/qxsqlwnd", Target, "-t", "orders", "-t", "customers", "-o", Out}, Dir);
  ASSERT_GT(Harness, 0);
  const std::string Window = S.WaitForWindow("^SQL Builder$");
  ASSERT_FALSE(Window.empty());
  ASSERT_TRUE(XSession::WaitFor([&] { return ReadLayout(Layout).count("ok") == 1; }));
  ASSERT_TRUE(S.Focus(Window));
  auto L = ReadLayout(Layout);
  auto [EX, EY] = L["editor"];
  Drag(S, Window, L["panel0"].first, L["panel0"].second, EX, EY);
  Drag(S, Window, L["panel1"].first, L["panel1"].second, EX, EY);
  const std::string Join = S.WaitForWindow("^Join editor$");
  ASSERT_FALSE(Join.empty()) << "no join editor";
  ASSERT_TRUE(S.Focus(Join));
  // The left field (its list's first item starting with "o" twice: the second orders field),
  // the operator and the right field (the first starting with "c") by their first letters:
  // a click opens a box's list (one more window of the harness), Escape closes it once it
  // shows (sent sooner, the list would open after it and take the letters), and the letters
  // then choose in the box.
  auto Windows = [&] { return S.Xdo({"search", "--onlyvisible", "--pid", std::to_string(Harness)}); };
  auto Choose = [&](int X, const std::string& Letters) {
    const std::string Closed = Windows();
    MoveTo(S, Join, X, 34);
    S.Xdo({"click", "1"});
    EXPECT_TRUE(XSession::WaitFor([&] { return Windows() != Closed; })) << "the list did not open";
    S.Xdo({"key", "--clearmodifiers", "Escape"});
    EXPECT_TRUE(XSession::WaitFor([&] { return Windows() == Closed; })) << "the list did not close";
    S.Xdo({"type", "--delay", "80", Letters});
  };
  Choose(100, "oo");
  Choose(250, "=");
  Choose(400, "c");
  MoveTo(S, Join, 30, 84); // Inner Join
  S.Xdo({"click", "1"});
  EXPECT_TRUE(S.Screenshot(Pictures + "_join_editor.png"));
  MoveTo(S, Join, 384, 308); // OK
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^Join editor$")) << "the join editor stays open";
  EXPECT_TRUE(S.Screenshot(Pictures + "_joined.png"));
  auto [KX, KY] = L["ok"];
  MoveTo(S, Window, KX, KY);
  S.Xdo({"click", "1"});
  int Status = -1;
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Harness, &Status); }));
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  std::string Sql;
  std::istringstream Lines(ReadAll(Out));
  for (std::string Line; std::getline(Lines, Line);)
    if (Line.rfind("WIZARD ", 0) != 0) Sql += Line + "\n";
  EXPECT_NE(Sql.find("orders.customer = customers.id"), std::string::npos) << Sql;
  EXPECT_NE(Sql.find("INNER JOIN"), std::string::npos) << Sql;
  const std::vector<std::string> Mine = SortedLines(Rows(S, Sql)),
                                 Hand = SortedLines(Rows(S, "SELECT o.id, o.customer, o.amount, c.id, c.cname FROM "
                                                            "orders o INNER JOIN customers c ON o.customer = c.id;"));
  EXPECT_EQ(Hand.size(), 5u);
  EXPECT_EQ(Mine, Hand) << Sql;
}

constexpr const char* kShopTables =
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount INTEGER);"
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, cname VARCHAR(40));"
    "INSERT INTO orders VALUES (1,1,10),(2,1,20),(3,2,5),(4,3,7),(5,3,1),(6,9,2);"
    "INSERT INTO customers VALUES (1,'Ames'),(2,'Brook'),(3,'Cole'),(4,'Dell');";

TEST(SqlDesignerOnADisplay, AJoinBuiltByMouseRunsOnSQLite) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxsqlwndjoin");
  const std::string Db = Scratch / "shop.db";
  XSession Setup;
  ASSERT_EQ(Setup.Run({"/usr/bin/sqlite3", Db, kShopTables}), 0);
  JoinByMouse(Db, Scratch.Path(), "qxsqlwnd_sqlite", [&](XSession& S, const std::string& Sql) { return Sqlite(S, Db, Sql); });
}

TEST(SqlDesignerOnADisplay, AJoinBuiltByMouseRunsOnPostgreSQL) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxsqlwndjoinpg");
  const std::string Conn = dbtest::PgConnInfo();
  ASSERT_FALSE(Conn.empty());
  // The tables in a schema of this run's own, which the harness's connection searches.
  const std::string Schema = "wnd" + std::to_string(getpid());
  const std::string Target = Conn + " options='-c search_path=" + Schema + "'";
  XSession Setup;
  auto Psql = [](XSession& S, const std::string& On, const std::string& Sql) {
    std::string Out;
    S.Run({"/usr/bin/psql", On, "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-c", Sql}, &Out);
    return Out;
  };
  ASSERT_EQ(Setup.Run({"/usr/bin/psql", Conn, "-X", "-q", "-v", "ON_ERROR_STOP=1", "-c",
                       "DROP SCHEMA IF EXISTS " + Schema + " CASCADE; CREATE SCHEMA " + Schema + ";"}),
            0);
  ASSERT_EQ(Setup.Run({"/usr/bin/psql", Target, "-X", "-q", "-v", "ON_ERROR_STOP=1", "-c", kShopTables}), 0);
  JoinByMouse(Target, Scratch.Path(), "qxsqlwnd_postgresql", [&](XSession& S, const std::string& Sql) { return Psql(S, Target, Sql); });
  Setup.Run({"/usr/bin/psql", Conn, "-X", "-q", "-c", "DROP SCHEMA " + Schema + " CASCADE;"});
}

} // namespace
