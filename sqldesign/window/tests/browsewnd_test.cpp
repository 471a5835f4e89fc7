// The browse window across data sets and a state switch, the link-kind chooser,
// the query result window (its &( ) values bound, never spliced) and the
// add-table dialog, over an SQLite database through the engine driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxdblang.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/query.h"
#include "../../../platform/db/tests/dbtestutil.h"
#include "dialogdrive.h"
#include "dialoginput.h"
#include "qx/testsupport.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "sqlwindow/browsewnd.h"
#include "sqlwindow/sqlwizard.h"
#include "ui/dialogs.h"

using namespace qxsdw;
using fwtest::WhenShown;

namespace {

// Command-language values the statements' &( ) parts read.
class TValues : public IQXLanguage {
 public:
  // Takes the place of the current data language and remembers it; the destructor puts it back, so
  // the values do not reach past the fixture.
  TValues() { FPrevious = SetDataLanguage(this); }
  ~TValues() override { SetDataLanguage(FPrevious); }
  TQXLangResult Run(const std::string& Source, TQXRunMode, TQXDataset*) override {
    // The source text between the brackets is the key: "cName" in the map answers &(cName) with
    // type 'C'. A source missing from the map gives type 'U' and an empty value.
    auto it = values.find(Source);
    return it == values.end() ? TQXLangResult{'U', {}} : TQXLangResult{'C', it->second};
  }
  std::map<std::string, std::string> values;

 private:
  IQXLanguage* FPrevious = nullptr;
};

class TMainForm : public qxfw::TNewRootForm {
  QX_CLASS(TMainForm, qxfw::TNewRootForm)
  using qxfw::TNewRootForm::TNewRootForm;
};
QX_IMPLEMENT_CLASS(TMainForm, "BrowseTest")

class SqlWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    // Managers left over from earlier tests go first, so each test starts with no open databases
    // or references.
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The configuration is read from the scratch folder, so the engine's settings on the test
    // machine play no part; the path must be set before Load.
    TEngineConfig::SetConfigFile(scratch / "engine.cfg");
    ::Session()->Config().Load();
    // Opened under the name SHOPDB, by which the queries below find it. The fixture's owner
    // component frees it.
    auto* db = new TDatabase(&owner);
    db->SetDatabaseName("SHOPDB");
    db->SetLoginPrompt(false);
    db->SetDriverName("SQLITE");
    db->Params().push_back("DATABASE NAME=" + (scratch / "shop.db"));
    db->Open();
    Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40))");
    // The doubled quote stores the name as O'Brien, which the tests use to see that a quote in
    // data survives.
    Exec("INSERT INTO people VALUES (1, 'O''Brien'), (2, 'Smith'), (3, 'Jones')");
    Exec("CREATE TABLE towns (code VARCHAR(3), town VARCHAR(20))");
    Exec("INSERT INTO towns VALUES ('OSL', 'Oslo')");
  }
  void TearDown() override {
    // The shared window belongs to no test, and one that stops early may leave it open; it goes
    // before the data sets it shows, which die with the owner.
    if (TQXSQLBrowseWnd* w = SharedBrowseWindow()) w->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  void Exec(const std::string& sql) {
    TQuery q(nullptr);
    q.SetDatabaseName("SHOPDB");
    q.SQL()->SetText(sql);
    q.ExecSQL();
  }
  int Count(const std::string& table) {
    TQuery q(nullptr);
    q.SetDatabaseName("SHOPDB");
    q.SQL()->SetText("SELECT COUNT(*) FROM " + table);
    q.Open();
    return q.Fields()->Fields(0)->AsInteger();
  }
  // Makes a query on SHOPDB, owned by the fixture unless a test frees it earlier. With open set to
  // false it stays closed, for tests that need a closed data set or set the text later.
  TQXSQL* Query(const std::string& name, const std::string& sql, bool open = true) {
    auto* q = new TQXSQL(&owner);
    q->SetName(name);
    q->SetDataSetType(QXBDEServerName);
    q->SetDatabaseName("SHOPDB");
    q->SetSQLExpression(sql);
    if (open) q->Open();
    return q;
  }
  // Members are destroyed in reverse order: the language is restored first, then the owner frees
  // its queries and database, and the scratch folder holding their files goes last.
  qx::test::ScratchDir scratch{"qxsqlwnd"};
  TComponent owner{nullptr};
  TValues lang;
};

TEST_F(SqlWindows, BrowseWindowIsSharedAndGoesWhenDesignEnds) {
  TQXSQL* people = Query("People", "select id, name from people order by id", false);
  TQXSQL* towns = Query("Towns", "select code, town from towns");
  // A closed data set shows nothing.
  BrowseDataSet(people);
  EXPECT_EQ(SharedBrowseWindow(), nullptr);
  people->Open();
  BrowseDataSet(people);
  TQXSQLBrowseWnd* w = SharedBrowseWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Caption(), "QXSQLBrowseWnd");
  EXPECT_EQ(w->Width(), 544);
  // The grid uses the data set's own source, so browsing another data set only means changing the
  // source.
  EXPECT_EQ(w->DBGrid1->DataSource(), people->RelDataSource());
  EXPECT_EQ(w->DBGrid1->FieldCount(), 2);
  EXPECT_EQ(w->DBGrid1->Fields(1)->AsString(), "O'Brien");
  // A second data set reuses the window and shows its records.
  BrowseDataSet(towns);
  EXPECT_EQ(SharedBrowseWindow(), w);
  EXPECT_EQ(w->DataSet(), towns);
  EXPECT_EQ(w->DBGrid1->Fields(1)->AsString(), "Oslo");

  // The system enters design and leaves it again: the window goes.
  auto* main = new TMainForm(Application);
  Application->SetMainForm(main);
  // The switch alone, without the design right or compile hooks of other units.
  qxfw::TSystemHooks hooks = std::exchange(qxfw::SystemHooks(), qxfw::TSystemHooks{});
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_EQ(SharedBrowseWindow(), w); // entering design keeps it
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssRun);
  // The shared pointer is cleared at once, but the window itself is freed through the message
  // queue. That is why the watch can still be attached here and reports the end only after
  // ProcessMessages.
  EXPECT_EQ(SharedBrowseWindow(), nullptr);
  TControlWatch gone(w);
  Application->ProcessMessages();
  EXPECT_TRUE(gone.Gone());
  // The next browse makes a new one; Escape closes and frees it.
  BrowseDataSet(people);
  w = SharedBrowseWindow();
  ASSERT_NE(w, nullptr);
  TControlWatch closed(w);
  // No shift keys are held, so the grid gets a plain Escape.
  SetCurrentKeyboardState({});
  w->DBGrid1->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(closed.Gone());
  EXPECT_EQ(SharedBrowseWindow(), nullptr);
  qxfw::SystemHooks() = hooks;
  Application->SetMainForm(nullptr);
  main->Free();
}

TEST_F(SqlWindows, LinkKindChooser) {
  struct Case {
    char set;
    int item;
    char kind;
  } cases[] = {{'r', 0, 'R'}, {'R', 0, 'R'}, {'t', 1, 'T'}, {'x', 1, 'T'}};
  // Both cases of r choose the first item, and Kind reports it as a capital. The x shows that a
  // letter other than r falls to the second item, reported as 'T'.
  for (const Case& c : cases) {
    auto* w = NewObject<TRelORTraWnd>(Application);
    EXPECT_EQ(w->Caption(), "New");
    EXPECT_EQ(w->RadioGroup1->Items()->Get(0), "Table Relation");
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), 0);
    w->SetKind(c.set);
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), c.item) << c.set;
    // The click is arranged beforehand because ShowModal does not return until a button closes the
    // window.
    WhenShown<TRelORTraWnd>([](TRelORTraWnd* f) { f->Button1->Click(); });
    EXPECT_EQ(w->ShowModal(), mrOk);
    EXPECT_EQ(w->Kind(), c.kind) << c.set;
    // The buttons a third of the spare width apart, 10 pixels above the bottom.
    int gap = (w->ClientWidth() - w->Button1->Width() - w->Button2->Width()) / 3;
    // With a client width of 300 and buttons of 75, the gap is (300 - 150) / 3 = 50, so they start
    // at 50 and 175.
    EXPECT_EQ(w->Button1->Left(), gap);
    EXPECT_EQ(w->Button2->Left(), w->Button1->Left() + w->Button1->Width() + gap);
    EXPECT_EQ(w->Button1->Top() + w->Button1->Height(), w->ClientHeight() - 10);
    EXPECT_EQ(w->RadioGroup1->Top() + w->RadioGroup1->Height(), w->Button1->Top() - 10);
    w->Free();
  }
  auto* w = NewObject<TRelORTraWnd>(Application);
  WhenShown<TRelORTraWnd>([](TRelORTraWnd* f) { f->Button2->Click(); });
  EXPECT_EQ(w->ShowModal(), mrCancel);
  w->Free();
}

// A value holding a quote is data: the statement finds the row with that name
// and a value shaped like an injection matches nothing and changes nothing.
TEST_F(SqlWindows, ResultWindowBindsTheStatementsValues) {
  struct Case {
    const char* value;
    // The ids expected to be found: only the stored name O'Brien has a match, with id 1.
    std::vector<int> ids;
  } cases[] = {{"O'Brien", {1}}, {"x' OR '1'='1", {}}, {"Smith'; DELETE FROM people; --", {}}};
  for (const Case& c : cases) {
    lang.values["cName"] = c.value;
    TQXSQL* q = Query("Result", "", false);
    auto* w = NewObject<TfrmSQLResult>(Application);
    const std::string sql = "select id, name from people where name = &(cName)";
    w->Setup(q, "SHOPDB", sql);
    // The query keeps its text as a list of lines, so it reads back with a line break at the end,
    // while the editor is expected to show the text exactly as given.
    EXPECT_EQ(q->SQLExpression()->Text(), sql + "\r\n");
    std::vector<int> ids;
    std::string shown;
    WhenShown<TfrmSQLResult>([&](TfrmSQLResult* f) {
      shown = f->SQLEdt1->Text();
      TDataSet* ds = f->DBGrid1->DataSource()->DataSet();
      // The rows are read while the dialog is on the screen, before the click on its button ends
      // ShowModal.
      for (ds->First(); !ds->Eof(); ds->Next()) ids.push_back(ds->FieldByName("id")->AsInteger());
      f->BitBtn1->Click();
    });
    EXPECT_EQ(w->ShowModal(), mrOk);
    EXPECT_EQ(shown, sql);
    EXPECT_EQ(ids, c.ids) << c.value;
    w->Free();
    q->Free();
    // All three people are still there, so the DELETE inside the last value was never run as a
    // statement.
    EXPECT_EQ(Count("people"), 3);
  }
}

TEST_F(SqlWindows, AddTableDialogListsTheDatabasesTables) {
  // A folder of dBASE tables.
  const std::string folder = scratch / "files";
  std::filesystem::create_directory(folder);
  // Created in reverse order, so the expected list also shows that the dialog sorts the names;
  // each has gained the .dbf extension of its file.
  for (const char* name : {"ORDERS", "CUSTOMER"}) {
    TTable t(nullptr);
    t.SetDatabaseName(folder);
    t.SetTableName(name);
    t.FieldDefs()->Add("ID", ftInteger);
    t.CreateTable();
  }
  auto* w = NewObject<TAddSQLWND>(Application);
  w->Setup(folder);
  // The open dialog counts as a user of the database manager; freeing it must bring the count back
  // to 0, as tested at the end.
  EXPECT_TRUE(GetDefaultDatabaseManager()->IsReferencedBy(w));
  EXPECT_EQ(w->DBEdit->Text(), folder);
  EXPECT_EQ(Items(w->TableList->Items()), (std::vector<std::string>{"CUSTOMER.dbf", "ORDERS.dbf"}));
  WhenShown<TAddSQLWND>([](TAddSQLWND* f) {
    f->TableList->SetItemIndex(1);
    // The handler is called by hand, since the test sets the index in code and does not click.
    // Index 1 is ORDERS.dbf in the sorted list.
    f->TableList->OnClick(f->TableList);
    f->BitBtn1->Click();
  });
  EXPECT_EQ(w->ShowModal(), mrOk);
  EXPECT_EQ(w->TableText(), "ORDERS.dbf");
  w->Free();
  EXPECT_EQ(GetDefaultDatabaseManager()->ReferenceCount(), 0);
  // A database the server cannot read raises from Setup.
  auto* bad = NewObject<TAddSQLWND>(Application);
  EXPECT_ANY_THROW(bad->Setup(scratch / "missing"));
  bad->Free();
}

// The browse window's grid edits, inserts and deletes records of a family table
// over DBF files through the engine driver; python3-dbfread reads the file back.
TEST_F(SqlWindows, BrowseWindowEditsATableReadBackByDbfread) {
  const std::string folder = scratch / "files";
  std::filesystem::create_directory(folder);
  {
    // The inner block ends the life of this table, so the file is released before the window's
    // table opens it.
    TTable t(nullptr);
    t.SetDatabaseName(folder);
    t.SetTableName("PEOPLE");
    t.FieldDefs()->Add("ID", ftInteger);
    t.FieldDefs()->Add("NAME", ftString, 12);
    t.CreateTable();
    t.Open();
    for (int i = 1; i <= 3; ++i) t.AppendRecord({i, "name" + std::to_string(i)});
  }
  auto* table = NewObject<TQXTable>(&owner);
  table->SetDataSetType(QXBDEServerName);
  table->SetDatabaseName(folder);
  table->SetTableName("PEOPLE");
  if (!table->Active()) table->Open();
  BrowseDataSet(table);
  TQXSQLBrowseWnd* w = SharedBrowseWindow();
  ASSERT_NE(w, nullptr);
  TDBGrid* grid = w->DBGrid1;
  int confirmations = 0;
  // Answers each dialog with OK and counts it; only the deletion is expected to ask.
  DialogHook = [&](TDialogRequest&) {
    ++confirmations;
    return int(mrOk);
  };
  auto key = [&](uint16_t k, TShiftState shift = {}) {
    // The shift state comes from the keyboard state and not from the message, so it is set for one
    // key and then reset.
    SetCurrentKeyboardState(shift);
    grid->Perform(WM_KEYDOWN, k, 0);
    SetCurrentKeyboardState({});
  };
  // Moves to the record with ID 2 and selects the NAME column, so the edit changes that name
  // alone.
  table->First();
  table->Next();
  grid->SetSelectedIndex(1);
  grid->SetEditText(grid->Col(), grid->Row(), "changed");
  // Leaving the record posts the edit, which returns the table to dsBrowse. The inserted record is
  // posted the same way by moving up.
  key(VK_DOWN);
  EXPECT_EQ(table->State(), dsBrowse);
  key(VK_INSERT);
  ASSERT_EQ(table->State(), dsInsert);
  grid->SetSelectedIndex(0);
  grid->SetEditText(grid->Col(), grid->Row(), "9");
  grid->SetSelectedIndex(1);
  grid->SetEditText(grid->Col(), grid->Row(), "new one");
  key(VK_UP);
  EXPECT_EQ(table->State(), dsBrowse);
  table->First();
  // The first record, ID 1, is deleted after a single confirmation.
  key(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(confirmations, 1);
  DialogHook = nullptr;
  w->Free();
  table->Close();
  std::string out;
  // The script sorts by ID, so the order of records in the file does not matter, and 2>&1 puts a
  // Python error into the failure message.
  ASSERT_EQ(dbtest::Run("/usr/bin/python3 -c \"import dbfread,sys; print(''.join('%d|%s\\n' % (r['ID'], r['NAME']) "
                        "for r in sorted(dbfread.DBF(sys.argv[1]), key=lambda r: r['ID'])), end='')\" " +
                            dbtest::Quote(folder + "/PEOPLE.dbf") + " 2>&1",
                        &out),
            0)
      << out;
  // Record 1 is deleted, 2 has the new name, 3 is untouched and 9 was inserted, as an independent
  // reader sees the file.
  EXPECT_EQ(out, "2|changed\n3|name3\n9|new one\n");
}

} // namespace
