// A stored form with a data grid over a dBASE table, opened by formview in a real window:
// a person types into a cell, moves on with Tab, appends with the arrow down at the last
// record, cancels an edit with Escape and closes the window; dbfread reads the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "gridstest.h"
#include "itemstable.h"
#include "qx/xsession.h"

namespace {

// Field of every record as dbfread reads it, one repr a line.
std::string ColumnWithDbfread(const std::string& Dbf, const std::string& Field) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import dbfread,sys; [print(repr(r[sys.argv[2]])) for r in "
      "dbfread.DBF(sys.argv[1])]\" '" +
      Dbf + "' " + Field;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST(DataGridWindow, TypeTabAppendAndEscape) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  gridstest::RequireEngine();
  gridstest::TItemsGrid items(2);
  items.Table->Close();
  const std::string form = items.Scratch / "datagrid.dfm";
  qx::test::WriteBytes(form, R"(object Form1: TForm
  Left = 100
  Top = 100
  Width = 420
  Height = 220
  Caption = 'GridsDataGrid'
  object ITEMS: TQXTable
    DatabaseName = ')" + items.Scratch.Path() +
                                 R"('
    TableName = 'ITEMS'
    Active = True
  end
  object Grid1: TQXGrid
    Left = 8
    Top = 8
    Width = 390
    Height = 170
    DataSet = ITEMS
    TabOrder = 0
    FieldCount = 3
  end
  object FCODE: TQXField
    DataField = 'CODE'
    Dataset = ITEMS
    ParentName = 'Grid1'
    StoredIndex = 0
  end
  object FNAME: TQXField
    DataField = 'NAME'
    Dataset = ITEMS
    Width = 120
    ParentName = 'Grid1'
    StoredIndex = 1
  end
  object FQTY: TQXField
    DataField = 'QTY'
    Dataset = ITEMS
    ParentName = 'Grid1'
    StoredIndex = 2
  end
end
)");
  std::string out;
  int status = -1;
  std::thread viewer([&] {
    status = x.Run({std::string(QX_BIN_DIR) + "/formview", form, "--show", "--focus", "--post", "--texts"}, &out);
  });
  const std::string win = x.WaitForWindow("^GridsDataGrid$");
  EXPECT_FALSE(win.empty()) << out;
  if (!win.empty()) {
    x.Xdo({"windowactivate", "--sync", win});
    auto key = [&](const char* k) { x.Xdo({"key", "--delay", "60", k}); };
    auto type = [&](const char* t) { x.Xdo({"type", "--delay", "60", t}); };
    // Record 1: the code cell replaced, Tab to the name, replaced too.
    key("F2");
    type("K1");
    key("Tab");
    key("F2");
    type("first");
    key("Tab");
    // Down posts record 1; Down again on the last record appends one.
    key("Down");
    key("Down");
    key("Home");
    key("F2");
    type("K3");
    x.Screenshot("grids_datagrid_typing.png");
    // Up posts the new record; an edit on record 2 cancelled by Escape.
    key("Up");
    key("F2");
    type("zzz");
    key("Escape");
    x.Screenshot("grids_datagrid_window.png");
    EXPECT_TRUE(x.PressKey(win, "alt+F4"));
  }
  viewer.join();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(ColumnWithDbfread(items.Dbf(), "CODE"), "'K1'\n'C0002'\n'K3'\n") << out;
  EXPECT_EQ(ColumnWithDbfread(items.Dbf(), "NAME"), "'first'\n'name 2'\n''\n") << out;
}

} // namespace

namespace {

TEST(DataGridWindow, CtrlAndShiftClicksSelectAndDragsSizeAndMoveColumns) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  gridstest::TItemsGrid items(6);
  items.Table->Close();
  const std::string form = items.Scratch / "selecting.dfm";
  const std::string again = items.Scratch / "again.dfm";
  qx::test::WriteBytes(form, R"(object Form1: TForm
  Left = 100
  Top = 100
  Width = 420
  Height = 240
  Caption = 'GridsSelecting'
  object ITEMS: TQXTable
    DatabaseName = ')" + items.Scratch.Path() +
                                 R"('
    TableName = 'ITEMS'
    Active = True
  end
  object Grid1: TQXGrid
    Left = 8
    Top = 8
    Width = 390
    Height = 190
    DataSet = ITEMS
    MultiSelect = True
    TabOrder = 0
    FieldCount = 2
  end
  object FCODE: TQXField
    DataField = 'CODE'
    Dataset = ITEMS
    ParentName = 'Grid1'
    StoredIndex = 0
  end
  object FNAME: TQXField
    DataField = 'NAME'
    Dataset = ITEMS
    Width = 120
    ParentName = 'Grid1'
    StoredIndex = 1
  end
end
)");
  std::string out;
  int status = -1;
  std::thread viewer([&] {
    status =
        x.Run({std::string(QX_BIN_DIR) + "/formview", form, "--show", "--focus", "--texts", "--text", again}, &out);
  });
  const std::string win = x.WaitForWindow("^GridsSelecting$");
  EXPECT_FALSE(win.empty()) << out;
  if (!win.empty()) {
    x.Xdo({"mouseup", "1"});
    x.Xdo({"keyup", "shift", "ctrl", "alt"});
    x.Xdo({"windowactivate", "--sync", win});
    // The grid at (8, 8): indicator 11 and a line, CODE 60 wide, rows of 25 under a title of 25.
    auto rowY = [](int Row) { return std::to_string(8 + 25 * Row + 12); };
    const std::string codeX = std::to_string(8 + 12 + 30);
    auto click = [&](int Row, const char* Modifier) {
      x.Xdo({"mousemove", "--window", win, "--sync", codeX, rowY(Row)});
      if (Modifier) x.Xdo({"keydown", Modifier});
      x.Xdo({"click", "1"});
      if (Modifier) x.Xdo({"keyup", Modifier});
    };
    // The window manager may take the first click while it activates the window: plain clicks first.
    click(1, nullptr);
    click(1, nullptr);
    click(3, "ctrl");  // records 1 and 3
    click(4, "ctrl");  // and 4
    click(6, "shift"); // the range 4 to 6 alone
    // The boundary after CODE dragged 30 pixels to the right.
    const int bx = 8 + 12 + 60, by = 8 + 12;
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx), std::to_string(by)});
    x.Xdo({"mousedown", "1"});
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx + 15), std::to_string(by)});
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx + 30), std::to_string(by)});
    x.Xdo({"mouseup", "1"});
    // NAME, now from x 111, dragged by its title onto CODE's place: it becomes the first column.
    const int nx = 8 + 12 + 90 + 60, ny = 8 + 12;
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(nx), std::to_string(ny)});
    x.Xdo({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
      x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(nx - 30 * step), std::to_string(ny)});
    x.Xdo({"mouseup", "1"});
    x.Screenshot("grids_datagrid_selecting.png");
    EXPECT_TRUE(x.PressKey(win, "alt+F4"));
  }
  viewer.join();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Grid1 RecNo=6 Col="), std::string::npos) << out;
  EXPECT_NE(out.find("Selected=3"), std::string::npos) << out;
  const std::string text = qx::test::ReadBytes(again);
  const size_t code = text.find("object FCODE");
  ASSERT_NE(code, std::string::npos) << text;
  EXPECT_NE(text.find("Width = 90", code), std::string::npos) << text;
  EXPECT_NE(text.find("StoredIndex = 1", code), std::string::npos) << text;
  const size_t name = text.find("object FNAME");
  ASSERT_NE(name, std::string::npos) << text;
  EXPECT_NE(text.find("StoredIndex = 0", name), std::string::npos) << text;
}

} // namespace
