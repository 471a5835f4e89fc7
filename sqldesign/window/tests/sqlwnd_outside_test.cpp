// Joins built with drops on the designer window, each join style, run on SQLite
// and on the tests' PostgreSQL server: the rows equal those of the same query
// written by hand, and python3-sqlparse splits the written SQL into the same
// clauses.
#include <algorithm>
#include <cstdio>

#include "data/qxsql.h"
#include "editor/prgedt.h"
#include "sqldesign/sqleditors.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/dialogs.h"
#include "windowtest.h"

using namespace qxsdw;
using namespace sqlwindowtest;

namespace {

// The join editor's OK with the fields and style a user would choose.
class TJoinWindow : public TSQLWND {
 public:
  using TSQLWND::TSQLWND;
  int Style = 0;
  bool AddJoin(const std::string& TableText, qxsd::TSQLJoinedList* Joins, qxsd::TSQLTableList* FromList) override {
    qxsd::TSQLJoinEdit E;
    E.SetupNew(this, TableText, Joins, FromList);
    return E.Accept("orders.customer", "=", "customers.id", Style) == 0;
  }
};

// The keywords python3-sqlparse finds, in order.
std::string SqlparseClauses(const std::string& Sql) {
  const std::string Cmd =
      "/usr/bin/python3 -c \"import sqlparse,sys\ns=sqlparse.parse(sys.stdin.read())[0]\n"
      "print(' '.join(t.normalized for t in s.flatten() if t.is_keyword or t.ttype in "
      "sqlparse.tokens.DML))\"";
  qx::test::ScratchDir Dir("sqlparse");
  const std::string In = Dir / "in.sql";
  std::FILE* F = std::fopen(In.c_str(), "w");
  std::fputs(Sql.c_str(), F);
  std::fclose(F);
  std::FILE* P = ::popen((Cmd + " < " + In).c_str(), "r");
  std::string Out;
  char Buf[256];
  while (P && std::fgets(Buf, sizeof Buf, P)) Out += Buf;
  if (P) ::pclose(P);
  while (!Out.empty() && Out.back() == '\n') Out.pop_back();
  return Out;
}

class JoinsByDrops : public ::testing::TestWithParam<const char*> {};

TEST_P(JoinsByDrops, EachStyleReturnsTheHandWrittenRows) {
  TSqlDatabaseFixture F(GetParam());
  F.Exec("INSERT INTO customers (id, cname) VALUES (4, 'Dell')");       // no orders
  F.Exec("INSERT INTO orders (id, customer, amount) VALUES (6, 9, 2)"); // no customer
  struct Case {
    int Style;
    const char* Words;
    const char* Hand;
  } Cases[] = {
      {0, "SELECT FROM INNER JOIN ON",
       "SELECT o.id, o.customer, o.amount, c.cname FROM orders o INNER JOIN customers c ON o.customer = c.id"},
      {1, "SELECT FROM LEFT JOIN ON",
       "SELECT o.id, o.customer, o.amount, c.cname FROM orders o LEFT JOIN customers c ON o.customer = c.id"},
      {3, "SELECT FROM RIGHT JOIN ON",
       "SELECT o.id, o.customer, o.amount, c.cname FROM orders o RIGHT JOIN customers c ON o.customer = c.id"},
      {5, "SELECT FROM FULL JOIN ON",
       "SELECT o.id, o.customer, o.amount, c.cname FROM orders o FULL JOIN customers c ON o.customer = c.id"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Style);
    auto* Designed = new TComponent(nullptr);
    auto* Query = new TQXSQL(Designed);
    Query->SetDataSetType(QXBDEServerName);
    Query->SetDatabaseName("QXWNDDB");
    auto* Wnd = new TJoinWindow(Application);
    Wnd->Style = C.Style;
    Wnd->LoadQuery(Query);
    Wnd->Show();
    TSqlListWnd* Orders = Wnd->AddListWindow("QXWNDDB", "orders", 10, 10, 100, 120, false);
    TSqlListWnd* Customers = Wnd->AddListWindow("QXWNDDB", "customers", 150, 10, 100, 120, false);
    Wnd->DropFields(Orders->TablePanel());
    Customers->ListBox()->SetSelected(1, true);
    Wnd->DropFields(Customers->ListBox());
    const std::string Sql = Wnd->Editor()->Text();
    std::vector<std::string> Mine = F.Rows(Sql), Hand = F.Rows(C.Hand);
    std::sort(Mine.begin(), Mine.end());
    std::sort(Hand.begin(), Hand.end());
    EXPECT_EQ(Mine, Hand) << Sql;
    EXPECT_FALSE(Hand.empty());
    // The grid shows what the database returns.
    int Shown = 0;
    for (Wnd->ResultQuery()->First(); !Wnd->ResultQuery()->Eof(); Wnd->ResultQuery()->Next()) ++Shown;
    EXPECT_EQ(Shown, static_cast<int>(Hand.size()));
    // The same clauses as the hand-written query; the written one names its aliases with AS.
    std::string Words = SqlparseClauses(Sql);
    for (size_t P; (P = Words.find(" AS")) != std::string::npos;) Words.erase(P, 3);
    EXPECT_EQ(Words, SqlparseClauses(C.Hand)) << Sql;
    EXPECT_EQ(Words, C.Words);
    Wnd->Free();
    Settle();
    Designed->Free();
  }
  EXPECT_TRUE(F.Errors.Messages.empty()) << (F.Errors.Messages.empty() ? "" : F.Errors.Messages[0]);
}

INSTANTIATE_TEST_SUITE_P(Databases, JoinsByDrops, ::testing::Values("SQLite", "PostgreSQL"));

} // namespace
