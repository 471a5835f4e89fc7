// A stored form with captioned edits bound to a dBASE table, opened by formview
// in a real window; keys typed through xdotool go through the masks and
// pictures, the window is closed, the record is posted and dbfread reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "editsdata.h"
#include "gridstest.h"
#include "qx/xsession.h"

namespace {

TEST(TypingInAWindow, KeysGoThroughThePicturesIntoTheTable) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  gridstest::RequireEngine();
  gridstest::TItemsTable items;
  items.Table->Close();
  const std::string form = items.Scratch / "typing.dfm";
  qx::test::WriteBytes(form, R"(object Form1: TForm
  Left = 100
  Top = 100
  Width = 320
  Height = 160
  Caption = 'GridsTyping'
  object ITEMS: TQXTable
    DatabaseName = ')" + items.Scratch.Path() +
                                 R"('
    TableName = 'ITEMS'
    Active = True
  end
  object Edit1: TQXEdit
    Left = 10
    Top = 10
    Width = 200
    Height = 25
    Caption = 'Day'
    DataSet = ITEMS
    DataField = 'DAY'
    Pict = '@D'
    TabOrder = 0
  end
  object Edit2: TQXEdit
    Left = 10
    Top = 45
    Width = 200
    Height = 25
    Caption = 'Name'
    DataSet = ITEMS
    DataField = 'NAME'
    Pict = '!!!!!'
    TabOrder = 1
  end
  object Edit3: TQXEdit
    Left = 10
    Top = 80
    Width = 200
    Height = 25
    Caption = 'Paid'
    DataSet = ITEMS
    DataField = 'PAID'
    Pict = 'Y'
    TabOrder = 2
  end
end
)");
  std::string out;
  int status = -1;
  std::thread viewer([&] {
    status = x.Run({std::string(QX_BIN_DIR) + "/formview", form, "--show", "--focus", "--post", "--texts"}, &out);
  });
  const std::string win = x.WaitForWindow("^GridsTyping$");
  EXPECT_FALSE(win.empty()) << out;
  if (!win.empty()) {
    x.Xdo({"windowactivate", "--sync", win});
    // The date typed as digits only (the slashes are the mask's); a letter the date mask refuses.
    x.Xdo({"type", "--delay", "40", "12x2526"});
    x.Xdo({"key", "--delay", "40", "Tab"});
    x.Xdo({"type", "--delay", "40", "ab1"});
    x.Xdo({"key", "--delay", "40", "Tab"});
    x.Xdo({"type", "--delay", "40", "qy"});
    x.Screenshot("grids_typing.png");
    EXPECT_TRUE(x.PressKey(win, "alt+F4"));
  }
  viewer.join();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Edit1 Text=[20261225] EditText=[12/25/26]"), std::string::npos) << out;
  EXPECT_NE(out.find("Edit2 Text=[AB1]"), std::string::npos) << out;
  EXPECT_NE(out.find("Edit3 Text=[True] EditText=[Y]"), std::string::npos) << out;
  const std::string dbf = items.Dbf();
  EXPECT_EQ(gridstest::ReadWithDbfread(dbf, "NAME"), "'AB1'");
  EXPECT_EQ(gridstest::ReadWithDbfread(dbf, "DAY"), "datetime.date(2026, 12, 25)");
  EXPECT_EQ(gridstest::ReadWithDbfread(dbf, "PAID"), "True");
}

} // namespace
