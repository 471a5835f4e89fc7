// The data grid editing, inserting and deleting records of a DBF table and of an
// SQLite table, each read back afterwards by a program of its own
// (python3-dbfread, the sqlite3 shell).
#include <gtest/gtest.h>

#include <memory>

#include "dbctrls/dbgrids.h"
#include "db/dbtables.h"
#include "db/query.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {

void Key(TWinControl* c, uint16_t key, TShiftState shift = {}) {
  SetCurrentKeyboardState(shift);
  c->Perform(WM_KEYDOWN, key, 0);
  SetCurrentKeyboardState({});
}

std::string MustRun(const std::string& command) {
  std::string out;
  EXPECT_EQ(dbtest::Run(command + " 2>&1", &out), 0) << command << "\n" << out;
  return out;
}

// Three records ID, NAME shown in a grid on a form; the store's own text of the
// records after the grid's edits is what counts.
class GridOverStore : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    if (GetParam() == "DBF") {
      auto* t = new TTable(form);
      t->SetDatabaseName(scratch.Path());
      t->SetTableName("ITEMS");
      t->FieldDefs()->Add("ID", ftInteger);
      t->FieldDefs()->Add("NAME", ftString, 12);
      t->CreateTable();
      t->Open();
      for (int i = 1; i <= 3; ++i) t->AppendRecord({i, "item" + std::to_string(i)});
      data = t;
    } else {
      db = new TDatabase(form);
      db->SetDatabaseName("grid_" + scratch.Path());
      db->SetLoginPrompt(false);
      db->SetDriverName("SQLITE");
      db->Params().push_back("DATABASE NAME=" + (scratch / "items.db"));
      db->Open();
      TQuery q(nullptr);
      q.SetDatabaseName(db->DatabaseName());
      q.SQL()->SetText("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(12))");
      q.ExecSQL();
      q.SQL()->SetText("INSERT INTO items VALUES (1, 'item1'), (2, 'item2'), (3, 'item3')");
      q.ExecSQL();
      auto* t = new TSQLTable(form);
      t->SetDatabaseName(db->DatabaseName());
      t->SetTableName("items");
      t->Open();
      data = t;
    }
    data->First();
    source->SetDataSet(data);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetDataSource(source);
  }
  void TearDown() override {
    DialogHook = nullptr;
    form->Free();
  }

  // "id|name" lines in key order, as the store's own reader sees them.
  std::string Stored() {
    data->Close();
    if (GetParam() == "DBF")
      return MustRun(
          "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1]); "
          "print(''.join('%d|%s\\n' % (r['ID'], r['NAME']) for r in sorted(t, key=lambda r: r['ID'])), "
          "end='')\" " +
          dbtest::Quote(scratch / "ITEMS.DBF"));
    db->Close();
    return MustRun("sqlite3 " + dbtest::Quote(scratch / "items.db") + " 'SELECT id, name FROM items ORDER BY id'");
  }

  qx::test::ScratchDir scratch{"qxdbgrid"};
  TForm* form = new TForm(nullptr);
  TDataSource* source = new TDataSource(form);
  TDBGrid* grid = new TDBGrid(form);
  TDatabase* db = nullptr;
  TDataSet* data = nullptr;
};

TEST_P(GridOverStore, EditInsertAndDeleteReachTheStore) {
  int confirmations = 0;
  DialogHook = [&](TDialogRequest& r) {
    EXPECT_EQ(r.Text, "Delete record?");
    ++confirmations;
    return mrOk;
  };
  // A typed cell goes into the record when the row is left.
  data->MoveBy(1);
  grid->SetSelectedIndex(1);
  grid->SetEditText(grid->Col(), grid->Row(), "changed");
  Key(grid, VK_DOWN);
  ASSERT_EQ(data->State(), dsBrowse);
  EXPECT_EQ(data->FieldByName("ID")->AsInteger(), 3);
  // Insert, type both cells, post by leaving the row.
  Key(grid, VK_INSERT);
  ASSERT_EQ(data->State(), dsInsert);
  grid->SetSelectedIndex(0);
  grid->SetEditText(grid->Col(), grid->Row(), "7");
  grid->SetSelectedIndex(1);
  grid->SetEditText(grid->Col(), grid->Row(), "new one");
  Key(grid, VK_UP);
  ASSERT_EQ(data->State(), dsBrowse);
  // Ctrl+Delete on the first record, confirmed.
  data->First();
  ASSERT_EQ(data->FieldByName("ID")->AsInteger(), 1);
  Key(grid, VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(Stored(), "2|changed\n3|item3\n7|new one\n");
}

INSTANTIATE_TEST_SUITE_P(Stores, GridOverStore, ::testing::Values("DBF", "SQLite"));

} // namespace
