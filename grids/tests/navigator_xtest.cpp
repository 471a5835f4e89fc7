// A stored form with a navigator over a dBASE table and an edit of its NAME, and a second one
// over a query of the same table, opened by formview in a real window: the navigator's buttons
// clicked with the mouse move the record, delete it after the confirmation, edit and post; the
// seek form, left with Escape once and then with Return in its edit, finds a key and the filter
// builder narrows the query's records. dbfread reads the file afterwards.
#include <gtest/gtest.h>

#include <thread>

#include "gridstest.h"
#include "navtables.h"
#include "qx/xsession.h"

namespace {

// The centre of navigator button i (12 buttons of 28 pixels overlapping by one, at 10,10).
void ClickButton(qx::test::XSession& x, const std::string& Win, int I, int Top = 10) {
  x.Xdo({"mousemove", "--window", Win, std::to_string(10 + 27 * I + 14), std::to_string(Top + 12)});
  x.Xdo({"click", "1"});
}

TEST(NavigatorWindow, MouseDrivesTheTableThroughTheNavigatorAndItsForms) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  gridstest::TNavItems items;
  items.Table->Close();
  const std::string form = items.Scratch / "navigator.dfm";
  qx::test::WriteBytes(form, R"(object Form1: TForm
  Left = 100
  Top = 100
  Width = 400
  Height = 240
  Caption = 'GridsNavigator'
  object ITEMS: TQXTable
    DatabaseName = ')" + items.Scratch.Path() +
                                 R"('
    TableName = 'ITEMS'
    Active = True
  end
  object Q1: TQXSQL
    DatabaseName = ')" + items.Scratch.Path() +
                                 R"('
    SQLExpression.Strings = (
      'select CODE, NAME from ITEMS')
    Active = True
  end
  object Nav2: TQXNavigator
    Left = 10
    Top = 90
    Width = 82
    Height = 25
    DataSet = Q1
    ButtonEnabled = '0011000000010'
  end
  object Edit2: TQXEdit
    Left = 10
    Top = 130
    Width = 200
    Height = 25
    Caption = 'Query'
    DataSet = Q1
    DataField = 'NAME'
    TabOrder = 2
  end
  object Nav1: TQXNavigator
    Left = 10
    Top = 10
    Width = 325
    Height = 25
    DataSet = ITEMS
    ButtonEnabled = '1111111111110'
    ShowHint = True
  end
  object Edit1: TQXEdit
    Left = 10
    Top = 50
    Width = 200
    Height = 25
    Caption = 'Name'
    DataSet = ITEMS
    DataField = 'NAME'
    TabOrder = 1
  end
end
)");
  std::string out;
  int status = -1;
  std::thread viewer([&] { status = x.Run({std::string(QX_BIN_DIR) + "/formview", form, "--show", "--texts"}, &out); });
  const std::string win = x.WaitForWindow("^GridsNavigator$");
  ASSERT_FALSE(win.empty()) << out;
  x.Xdo({"windowactivate", "--sync", win});
  // Next twice: the third record, PEAR; Delete asks, Return answers Yes.
  ClickButton(x, win, 2);
  ClickButton(x, win, 2);
  x.Screenshot("grids_navigator.png");
  ClickButton(x, win, 5);
  const std::string ask = x.WaitForWindow("^QX 2.0 Message$");
  EXPECT_FALSE(ask.empty());
  if (!ask.empty()) {
    x.Screenshot("grids_navigator_confirm.png");
    EXPECT_TRUE(x.PressKey(ask, "Return"));
    x.WaitForNoWindow("^QX 2.0 Message$");
  }
  EXPECT_TRUE(x.WaitFor([&] { return items.Read().find("PEAR") == std::string::npos; })) << items.Read();
  // First, Edit, a new name typed into the edit, Post.
  ClickButton(x, win, 0);
  ClickButton(x, win, 6);
  x.Xdo({"mousemove", "--window", win, "150", "62"});
  x.Xdo({"click", "1"});
  x.Xdo({"key", "--delay", "30", "Home", "shift+End", "Delete"});
  x.Xdo({"type", "--delay", "30", "NEWNAME"});
  ClickButton(x, win, 7);
  EXPECT_TRUE(x.WaitFor([&] { return items.Read().rfind("AB NEWNAME\n", 0) == 0; })) << items.Read();

  // Seek: no current index, so a locate over every field; the first edit is CODE. Escape
  // presses Cancel; opened again, Return in the edit presses the default button, OK.
  ClickButton(x, win, 10);
  std::string seek = x.WaitForWindow("^SeekBuiler$");
  EXPECT_FALSE(seek.empty());
  if (!seek.empty()) {
    x.Focus(seek);
    x.Xdo({"type", "--delay", "30", "EF"});
    EXPECT_TRUE(x.PressKey(seek, "Escape"));
    EXPECT_TRUE(x.WaitForNoWindow("^SeekBuiler$"));
  }
  ClickButton(x, win, 10);
  seek = x.WaitForWindow("^SeekBuiler$");
  EXPECT_FALSE(seek.empty());
  if (!seek.empty()) {
    x.Focus(seek);
    x.Xdo({"type", "--delay", "30", "GH"});
    x.Screenshot("grids_seekform.png");
    EXPECT_TRUE(x.PressKey(seek, "Return"));
    EXPECT_TRUE(x.WaitForNoWindow("^SeekBuiler$"));
  }
  // The query's navigator: Query opens the builder on every field; a value for NAME (row 2,
  // column 3) and OK; the query then holds the one record whose name contains BC.
  ClickButton(x, win, 2, 90);
  const std::string query = x.WaitForWindow("^New Query Builder$");
  EXPECT_FALSE(query.empty());
  if (!query.empty()) {
    x.Focus(query);
    x.Xdo({"key", "--delay", "40", "Down", "Right", "Right"});
    x.Xdo({"type", "--delay", "30", "BC"});
    x.Xdo({"key", "Return"});
    x.Screenshot("grids_filterbuilder.png");
    const int w = x.WindowGeometry(query).Width;
    x.Xdo({"mousemove", "--window", query, std::to_string(w - 20), "40"});
    x.Xdo({"click", "1"});
    const bool closed = x.WaitForNoWindow("^New Query Builder$", std::chrono::seconds(5));
    if (!closed) x.Screenshot("grids_filterbuilder_after_ok.png");
    EXPECT_TRUE(closed);
  }
  x.Screenshot("grids_navigator_filtered.png");
  // Next and Last stay on the one record left.
  ClickButton(x, win, 0, 90);
  ClickButton(x, win, 1, 90);
  EXPECT_TRUE(x.PressKey(win, "alt+F4"));
  viewer.join();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Edit1 Text=[O'Brien]"), std::string::npos) << out;
  EXPECT_NE(out.find("Edit2 Text=[ABC]"), std::string::npos) << out;
  EXPECT_EQ(items.Read(), "AB NEWNAME\nAB ABC\nEF x\").or..T.\nGH O'Brien\n");
}

} // namespace
