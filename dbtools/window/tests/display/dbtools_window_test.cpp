// The database tools' windows as a person reaches them in QX20: the real
// program on the virtual display, driven by the keys and the mouse (xdotool).
// The designer's View menu opens the workshop on a dBASE alias and the
// dictionary manager, which takes the alias's tables in; a state switch
// closes the workshop.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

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

} // namespace
