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
