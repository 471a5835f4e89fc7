// The database tools' windows as a person reaches them in QX20: the real
// program on the virtual display, driven by the keys and the mouse (xdotool).
// The designer's View menu opens the workshop on a dBASE alias and the
// dictionary manager, which takes the alias's tables in; a state switch
// closes the workshop. A running form's button calls a stored procedure whose
// USE and BROWSE open the browse window on the table: a value typed into a
// cell is posted to the DBF (read back by dbfread), Escape first gives back an
// edit and then closes the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;
namespace fs = std::filesystem;

std::string FindStateSwitchWindow(XSession& S) { return S.FindWindowBySize("qx20", 150, 260, 60); }

void ClickSwitchButton(XSession& S, const std::string& Window, int Index) {
  const std::string X = std::to_string(44 + Index * 52 + 25);
  S.Xdo({"mousemove", "--sync", "--window", Window, X, "14"});
  S.Xdo({"click", "1"});
}

void PressKey(XSession& S, const std::string& Window, const std::string& Key) {
  ASSERT_TRUE(S.PressKey(Window, Key)) << "window " << Window << " never took the focus";
}

// The design state's system bar, with a click given again while the window takes no input yet.
std::string EnterDesign(XSession& S, const std::string& Switch) {
  std::string Bar;
  XSession::WaitFor([&] {
    ClickSwitchButton(S, Switch, 2);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  return Bar;
}

// A dBASE folder with two tables and the engine configuration QX20 reads, naming it SHOP.
void MakeShop(const qx::test::ScratchDir& Scratch) {
  const std::string Db = Scratch / "shop";
  std::filesystem::create_directories(Db);
  std::filesystem::create_directories(Scratch / "cfg/quorvex");
  TEngineConfig::SetConfigFile(Scratch / "cfg/quorvex/engine.cfg");
  TEngineConfig Config;
  Config.Load();
  Config.AddAlias("SHOP", "STANDARD", {{"PATH", Db}}, true);
  Config.Save();
  for (const char* Name : {"ARCHIVE.DBF", "CUSTOMER.DBF"}) {
    TTable T(nullptr);
    T.SetDatabaseName(Db);
    T.SetTableName(Name);
    T.FieldDefs()->Add("CITY", ftString, 20);
    T.FieldDefs()->Add("QTY", ftInteger);
    T.CreateTable();
    T.Open();
    for (const char* City : {"Oslo", "Rome", "Lima"}) {
      T.Append();
      T.FieldByName("CITY")->SetAsString(City);
      T.Post();
    }
    T.Close();
  }
}

TEST(DbToolsOnADisplay, TheViewMenuOpensTheWorkshopAndTheDictionaryManager) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxdbwinx");
  MakeShop(Scratch);
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path(), "XDG_CONFIG_HOME=" + (Scratch / "cfg")});
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Scratch / "NEW.QXS"}, Scratch.Path());
  ASSERT_GT(Pid, 0);
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no question about the new project";
  PressKey(S, Question, "Return");
  ASSERT_FALSE(S.WaitForWindow("^Main$").empty());
  const std::string Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty()) << "no state-switch window";
  std::string Bar = EnterDesign(S, Switch);
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";

  // View, Database Workshop (Alt+V, D): the tree of the local machine, its server and SHOP.
  PressKey(S, Bar, "alt+v");
  PressKey(S, Bar, "d");
  const std::string Shop = S.WaitForWindow("^Database Workshop$");
  ASSERT_FALSE(Shop.empty()) << "View, Database Workshop opened no workshop";
  ASSERT_TRUE(S.Settle(Shop));
  // The tree has the focus on the machine (the server is open already): down to SHOP, open it and
  // down to its first table.
  for (const char* Key : {"Down", "Down"}) PressKey(S, Shop, Key);
  EXPECT_TRUE(S.Screenshot("dbtools_workshop_database.png"));
  for (const char* Key : {"Right", "Down"}) PressKey(S, Shop, Key);
  EXPECT_TRUE(S.Screenshot("dbtools_workshop_table.png"));
  // The tree's popup menu at the mouse, on the first table's row (the fourth, rows 16 pixels
  // apart): a new window of the program comes up.
  const std::string Before = S.Xdo({"search", "--onlyvisible", "--classname", "qx20"});
  S.MoveIn(Shop, 110, 86);
  S.Xdo({"click", "3"});
  EXPECT_TRUE(XSession::WaitFor([&] {
    return S.Xdo({"search", "--onlyvisible", "--classname", "qx20"}).size() > Before.size();
  })) << "no popup menu";
  EXPECT_TRUE(S.Screenshot("dbtools_workshop_popup.png"));
  // Its third item, Delete Table, marks the table; the menu again, then Apply deletes the file.
  for (const char* Key : {"Down", "Down", "Down", "Return"}) S.Xdo({"key", Key});
  const std::string Table = Scratch / "shop/ARCHIVE.DBF";
  ASSERT_TRUE(std::filesystem::exists(Table));
  const std::string Shown = S.Xdo({"search", "--onlyvisible", "--classname", "qx20"});
  S.MoveIn(Shop, 110, 86);
  S.Xdo({"click", "3"});
  ASSERT_TRUE(XSession::WaitFor([&] {
    return S.Xdo({"search", "--onlyvisible", "--classname", "qx20"}).size() > Shown.size();
  })) << "no popup menu";
  EXPECT_TRUE(S.Screenshot("dbtools_workshop_popup_deleted.png"));
  for (const char* Key : {"Down", "Return"}) S.Xdo({"key", Key});
  EXPECT_TRUE(XSession::WaitFor([&] { return !std::filesystem::exists(Table); })) << "Apply left the table";
  EXPECT_TRUE(std::filesystem::exists(Scratch / "shop/CUSTOMER.DBF"));
  EXPECT_TRUE(S.Screenshot("dbtools_workshop_applied.png"));
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended in the workshop";

  // Run: the state switch closes the workshop.
  PressKey(S, Bar, "alt+r");
  PressKey(S, Bar, "r");
  if (const std::string Save = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(5)); !Save.empty())
    PressKey(S, Save, "Return");
  EXPECT_TRUE(S.WaitForNoWindow("^Database Workshop$")) << "the workshop stayed after the state switch";
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$"));

  // Design again; View, Data Dictionary (Alt+V, I): the manager, modal; closing it leaves QX20 running.
  const std::string Back = FindStateSwitchWindow(S);
  ASSERT_FALSE(Back.empty());
  Bar = EnterDesign(S, Back);
  ASSERT_FALSE(Bar.empty());
  PressKey(S, Bar, "alt+v");
  PressKey(S, Bar, "i");
  const std::string Dict = S.WaitForWindow("^Data Dictionary Manager$");
  ASSERT_FALSE(Dict.empty()) << "View, Data Dictionary opened no manager";
  ASSERT_TRUE(S.Settle(Dict));
  // Edit, Add DataBase (Alt+E, D): SHOP chosen by its first letter; its tables come into the tree.
  PressKey(S, Dict, "alt+e");
  PressKey(S, Dict, "d");
  const std::string Choose = S.WaitForWindow("^Select a Database...$");
  ASSERT_FALSE(Choose.empty()) << "Add DataBase showed no chooser";
  PressKey(S, Choose, "s");
  PressKey(S, Choose, "Return");
  ASSERT_TRUE(S.WaitForNoWindow("^Select a Database...$"));
  // Down to SHOP, open it and down to its table: the field list shows its fields.
  for (const char* Key : {"Down", "Right", "Down"}) PressKey(S, Dict, Key);
  EXPECT_TRUE(S.Screenshot("dbtools_dictionary_manager.png"));
  PressKey(S, Dict, "alt+F4");
  ASSERT_TRUE(S.WaitForNoWindow("^Data Dictionary Manager$"));
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended with the dictionary manager";
  EXPECT_TRUE(S.Xdo({"search", "--onlyvisible", "--name", "^QX 2.0 Message$"}).empty()) << "an error dialog";
}

// A project made by the sample builder from text: STOCK with three items, and a form Main whose
// button calls the procedure SHOWSTOCK, which opens STOCK of the alias WAREHOUSE in the current
// area and browses it.
void WriteBrowseSample(const fs::path& Source) {
  fs::create_directories(Source / "tables");
  fs::create_directories(Source / "forms");
  fs::create_directories(Source / "programs/Main");
  std::ofstream(Source / "tables/stock.def") << "LEVEL 4\nFIELD ITEM C 6\nFIELD ONHAND N 6 0\n";
  std::ofstream(Source / "tables/stock.csv") << "ITEM,ONHAND\nBOLT,10\nNUT,20\nGEAR,30\n";
  std::ofstream(Source / "forms/Main.txt") << "object Main: TQXForm\n"
                                              "  Left = 40\n  Top = 40\n  Width = 260\n  Height = 110\n"
                                              "  Caption = 'Warehouse'\n"
                                              "  object ShowStock: TQXButton\n"
                                              "    Left = 20\n    Top = 20\n    Width = 120\n    Height = 28\n"
                                              "    Caption = 'Browse'\n    TabOrder = 0\n"
                                              "    Fun.Source = 'SHOWSTOCK()'\n"
                                              "  end\n"
                                              "end\n";
  std::ofstream(Source / "programs/Main/SHOWSTOCK.prg")
      << "SET DATABASE TO WAREHOUSE\nUSE STOCK\nBROWSE\nRETURN .T.\n";
}

// ONHAND of STOCK's records as dbfread reads them, joined by blanks.
std::string OnHand(const fs::path& Dir) {
  std::string Out;
  FILE* P = popen(("/usr/bin/python3 -c \"import dbfread,sys; print(*[r['ONHAND'] for r in "
                   "dbfread.DBF(sys.argv[1] + '/STOCK.DBF')])\" '" +
                   Dir.string() + "' 2>&1")
                      .c_str(),
                  "r");
  if (!P) return Out;
  char Buf[256];
  for (size_t N; (N = fread(Buf, 1, sizeof Buf, P)) > 0;) Out.append(Buf, N);
  pclose(P);
  return Out;
}

TEST(DbToolsOnADisplay, BrowseFromAProgramShowsTheTableAndPostsWhatIsTyped) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxbrowsex");
  WriteBrowseSample(Scratch.Dir() / "source");
  const fs::path Dir = Scratch.Dir() / "app";
  fs::create_directories(Scratch.Dir() / "cfg/quorvex");
  TEngineConfig::SetConfigFile(Scratch / "cfg/quorvex/engine.cfg");
  TEngineConfig Config;
  Config.Load();
  Config.AddAlias("WAREHOUSE", "STANDARD", {{"PATH", Dir.string()}}, true);
  Config.Save();
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path(), "XDG_CONFIG_HOME=" + (Scratch / "cfg")});
  std::string Built;
  ASSERT_EQ(S.Run({std::string(QX_BIN_DIR) + "/sampleproject", Scratch / "source", Dir.string()}, &Built), 0) << Built;
  ASSERT_EQ(OnHand(Dir), "10 20 30\n");
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), (Dir / "ORDERS.QXS").string()}, Dir);
  ASSERT_GT(Pid, 0);
  const std::string Main = S.WaitForWindow("^Warehouse$");
  ASSERT_FALSE(Main.empty()) << "the form did not run";
  ASSERT_TRUE(S.Settle(Main));

  // The button runs the procedure: the browse window over STOCK, captioned with its alias.
  S.MoveIn(Main, 80, 34);
  S.Xdo({"click", "1"});
  const std::string Browse = S.WaitForWindow("^STOCK$");
  if (Browse.empty()) S.Screenshot("dbtools_browse_none.png");
  ASSERT_FALSE(Browse.empty()) << "BROWSE showed no window";
  ASSERT_TRUE(S.Settle(Browse));
  EXPECT_TRUE(S.Screenshot("dbtools_browse_opened.png"));

  // Into the ONHAND column of the first record: a typed value given back by Escape, which leaves
  // the window open; typed again, Down posts it and the file holds it.
  ASSERT_TRUE(S.PressKey(Browse, "Right"));
  S.Xdo({"type", "--delay", "40", "77"});
  EXPECT_TRUE(S.Screenshot("dbtools_browse_typing.png"));
  ASSERT_TRUE(S.PressKey(Browse, "Escape"));
  S.Xdo({"type", "--delay", "40", "42"});
  ASSERT_TRUE(S.PressKey(Browse, "Down"));
  EXPECT_TRUE(XSession::WaitFor([&] { return OnHand(Dir) == "42 20 30\n"; })) << OnHand(Dir);
  EXPECT_TRUE(S.Screenshot("dbtools_browse_posted.png"));

  // Escape with no edit open closes the window; QX20 goes on with its form.
  ASSERT_TRUE(S.PressKey(Browse, "Escape"));
  EXPECT_TRUE(S.WaitForNoWindow("^STOCK$")) << "Escape left the browse window";
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended with the browse window";
  EXPECT_TRUE(S.Xdo({"search", "--onlyvisible", "--name", "^QX 2.0 Message$"}).empty()) << "an error dialog";
  EXPECT_EQ(OnHand(Dir), "42 20 30\n");
}

} // namespace
