// A query designed in QX20 as a person does it: the real program with -G on a test project
// whose form holds a query over an SQLite database, on the virtual display; the form's
// Database Container opens the SQL designer window on the query, a table's title panel is
// dragged onto the editor with real mouse moves, OK puts the statement into the query, the form
// is saved and read back from the project file, and the sqlite3 program runs the saved statement.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/qxbde.h"
#include "data/qxsql.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "shell/startup.h"

namespace {

using qx::test::XSession;

std::string Sqlite(XSession& S, const std::string& Db, const std::string& Sql) {
  std::string Out;
  S.Run({"/usr/bin/sqlite3", Db, Sql}, &Out);
  return Out;
}

// The alias SHOPDB for the SQLite file, in the engine configuration QX20 reads (the
// configuration folder below Config).
void WriteAlias(const std::string& Config, const std::string& Db) {
  std::filesystem::create_directories(Config + "/quorvex");
  TEngineConfig::SetConfigFile(Config + "/quorvex/engine.cfg");
  ::Session()->Config().Load();
  ::Session()->AddAlias("SHOPDB", "SQLITE", {{"DATABASE NAME", Db}}, true);
  ::Session()->SaveConfigFile();
}

// A project whose form "Main" holds Query1: wizard mode, database SHOPDB, the customers
// table's field-list window recorded, no statement yet.
void WriteProject(const std::string& File) {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  Form->SetBounds(200, 250, 420, 200);
  auto* Query = new TQXSQL(Form);
  Query->SetName("Query1");
  Query->SetDataSetType(QXBDEServerName);
  Query->SetDatabaseName("SHOPDB");
  Query->SetWizard(true);
  Query->WizardList().push_back({"SHOPDB", "customers", 10, 8, 150, 145, false});
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  qxfw::ResetProjectState();
}

struct TSavedQuery {
  std::string Sql;
  bool Wizard = false;
  std::vector<TQXSQLWizardListFormData> Windows;
};

TSavedQuery ReadBack(const std::string& File) {
  TSavedQuery R;
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  EXPECT_NE(Form, nullptr);
  if (!Form) return R;
  if (auto* Query = dynamic_cast<TQXSQL*>(Form->FindComponent("Query1"))) {
    R.Sql = Query->SQLExpression()->Text();
    R.Wizard = Query->Wizard();
    R.Windows = Query->WizardList();
  }
  Form->Free();
  qxfw::ResetProjectState();
  return R;
}

TEST(QX20DesignsAQuery, TheContainersSqlBuilderOpensTheDesignerAndOKWritesTheDroppedTable) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20sqldesign");
  const std::string Db = Scratch / "shop.db", Project = Scratch / "SHOP.QXS";
  ASSERT_EQ(Probe.Run({"/usr/bin/sqlite3", Db,
                       "CREATE TABLE customers (id INTEGER PRIMARY KEY, cname VARCHAR(40));"
                       "INSERT INTO customers VALUES (1,'Ames'),(2,'Brook'),(3,'Cole');"}),
            0);
  RegisterBDEServer();
  WriteAlias(Scratch.Path(), Db);
  WriteProject(Project);
  if (HasFatalFailure()) return;

  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path(), "XDG_CONFIG_HOME=" + Scratch.Path()}};
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), "-G", Project}, Scratch.Path());
  ASSERT_GT(Pid, 0);
  const std::string Bar = S.WaitForWindow("^Quorvex Version 2.2$");
  ASSERT_FALSE(Bar.empty()) << "no system bar";
  const std::string Main = S.WaitForWindow("^Main <Main Layer>$");
  ASSERT_FALSE(Main.empty()) << "no designed form";
  ASSERT_TRUE(S.Settle(Main));

  // The form's database button (the left one of the caption board lying in its title bar)
  // opens the Database Container; on its "Sql" page the query's window is the current one, and
  // the SQL menu's "Sql Builder" opens the designer window on the query.
  const XSession::Geometry Board = S.CaptionBoard(Pid, Main);
  ASSERT_GT(Board.Height, 0) << "no caption board over the form's title bar";
  S.Xdo(
      {"mousemove", "--sync", std::to_string(Board.X + Board.Height / 2), std::to_string(Board.Y + Board.Height / 2)});
  S.Xdo({"click", "1"});
  const std::string Container = S.WaitForWindow("^Database Container$", std::chrono::seconds(15));
  if (Container.empty()) S.Screenshot("qx20_sql_no_container.png");
  ASSERT_FALSE(Container.empty()) << "the database button opened no Database Container";
  ASSERT_TRUE(S.Settle(Container));
  S.MoveIn(Container, 62, 32); // the "Sql" tab, right of "Table" below the menu bar
  S.Xdo({"click", "1"});
  EXPECT_TRUE(S.Screenshot("qx20_sql_container_page.png"));
  ASSERT_TRUE(S.PressKey(Container, "alt+s"));
  S.Xdo({"key", "s"});
  const std::string Designer = S.WaitForWindow("^SQL Builder$", std::chrono::seconds(15));
  if (Designer.empty()) S.Screenshot("qx20_no_sql_designer.png");
  ASSERT_FALSE(Designer.empty()) << "Sql Builder opened no SQL designer window";
  ASSERT_TRUE(S.Settle(Designer));
  const XSession::Geometry G = S.WindowGeometry(Designer);

  // The customers window's title panel (the window at 10, 8 of the drawing area, below its
  // own caption bar) dragged onto the page below the drawing area (the editor of a query
  // without a statement).
  const int PanelX = 10 + 75, PanelY = 8 + 36;
  const int GridX = 200, GridY = 165 + 3 + 120;
  S.MoveIn(Designer, PanelX, PanelY);
  S.Xdo({"mousedown", "1"});
  for (int I = 1; I <= 10; ++I)
    S.MoveIn(Designer, PanelX + (GridX - PanelX) * I / 10, PanelY + (GridY - PanelY) * I / 10);
  S.Xdo({"mouseup", "1"});
  EXPECT_TRUE(S.Screenshot("qx20_sql_designer_dropped.png"));
  // OK, in the buttons' column at the right edge below the drawing area.
  S.MoveIn(Designer, G.Width - 44, 165 + 3 + 112);
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^SQL Builder$")) << "the designer window stayed";
  ASSERT_TRUE(S.PressKey(Container, "alt+F4"));
  ASSERT_TRUE(S.WaitForNoWindow("^Database Container$"));

  // Run from the bar's menu; the changed form is saved on Yes; then quit.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "r"));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  if (Question.empty()) S.Screenshot("qx20_sql_no_save_question.png");
  ASSERT_FALSE(Question.empty()) << "no save question: the form was not marked changed";
  ASSERT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  const std::string Running = S.WaitForWindow("^Main");
  ASSERT_FALSE(Running.empty());
  ASSERT_TRUE(S.PressKey(Running, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid); })) << "QX20 did not end";

  // The saved form holds the statement and the window record.
  const TSavedQuery Saved = ReadBack(Project);
  EXPECT_EQ(Saved.Sql, "Select customers.id , customers.cname  From customers customers\r\n");
  EXPECT_TRUE(Saved.Wizard);
  ASSERT_EQ(Saved.Windows.size(), 1u);
  EXPECT_EQ(Saved.Windows[0].DatabaseName, "SHOPDB");
  EXPECT_EQ(Saved.Windows[0].TableName, "customers");
  // The sqlite3 program gives the saved statement the rows of the same query written by hand.
  const std::string Hand = Sqlite(S, Db, "SELECT id, cname FROM customers;");
  EXPECT_EQ(Hand, "1|Ames\n2|Brook\n3|Cole\n");
  EXPECT_EQ(Sqlite(S, Db, Saved.Sql + ";"), Hand);
}

} // namespace
