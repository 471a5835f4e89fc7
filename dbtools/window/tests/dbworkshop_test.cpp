// The database workshop over DBF tables: the tree and the pages per node,
// the structure listings (also of a whole database into a file), the popup's
// separator rule, the field grid's drop-down and type rule, Esc restoring a
// cell, a table made through the menu and the grids read back by dbfread,
// Pack and Zap from the Table Data page, and the window closing after a
// state switch; the tables of an SQLite file and of the tests' PostgreSQL
// server listed, opened, edited, made and changed from a structure file and
// deleted, read back by sqlite3 and from the server's catalog.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/qxdbcom.h"
#include "dbtools/comboseldlg.h"
#include "dbtools/datadict.h"
#include "dbwindow/dbworkshop.h"
#include "dbwindowtest.h"
#include "dialogdrive.h"
#include "pgtestutil.h"

using namespace qxdbw;
using dbtoolstest::RunShell;
using fwtest::WhenShown;

namespace {

class Workshop : public dbtoolstest::DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    LoadDataDictionary("");
    QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddStandardAlias("SHOP", Db));
    TIndexOptions U;
    U.Include(ixUnique);
    MakeTable(Db, "CUSTOMER", {{"CITY", ftString, 20}, {"AMOUNT", ftFloat, 10, 2}, {"QTY", ftFloat, 6, 0}},
              {{"BYCITY", "CITY", U}},
              {{Variant("Oslo"), Variant(1.5), Variant(1)},
               {Variant("Rome"), Variant(2.5), Variant(2)},
               {Variant("Lima"), Variant(3.5), Variant(3)}});
    MakeTable(Db, "PLAIN", {{"CODE", ftString, 4}, {"DAY", ftDate}});
    SetDictTableAlias("SHOP", "CUSTOMER.dbf", "Customers", false);
    SetDictFieldAlias("SHOP", "CUSTOMER.dbf", "CITY", "City", false);
    SetDictIndexAlias("SHOP", "CUSTOMER.dbf", "BYCITY", "By city", false);
    ShowDatabaseWorkshop();
    W = DatabaseWorkshop();
    ASSERT_NE(W, nullptr);
  }
  void TearDown() override {
    if (DatabaseWorkshop()) DatabaseWorkshop()->Free();
    FreeDataDictionary();
    DbToolsCase::TearDown();
  }
  // The tree node of that caption under Parent (expanded first); nil when there is none.
  TTreeNode* Child(TTreeNode* Parent, const std::string& Text) {
    Parent->Expand(false);
    for (int I = 0; I < Parent->Count(); ++I)
      if (SameText(Parent->Item(I)->Text(), Text)) return Parent->Item(I);
    return nullptr;
  }
  TTreeNode* Server() { return Child(W->TreeView->Items()->GetFirstNode(), QXBDEServerName); }
  TTreeNode* Shop() { return Child(Server(), "SHOP"); }
  TTreeNode* Table(const std::string& Name) { return Child(Shop(), Name); }
  TDBNode* Select(TTreeNode* N) {
    W->TreeView->SetSelected(N);
    return W->SelectedNode();
  }
  std::vector<std::string> VisiblePages() {
    std::vector<std::string> Out;
    for (int I = 0; I < W->DataPage->PageCount(); ++I)
      if (W->DataPage->Pages(I)->TabVisible()) Out.push_back(W->DataPage->Pages(I)->Name());
    return Out;
  }
  static std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    for (size_t From = 0; From < Text.size();) {
      size_t End = Text.find("\r\n", From);
      if (End == std::string::npos) End = Text.size();
      Out.push_back(Text.substr(From, End - From));
      From = End + 2;
    }
    return Out;
  }
  std::string Dbf(const std::string& Script, const std::string& Table) {
    return RunShell("/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1]); " + Script + "\" '" + Db +
                    "/" + Table + "'");
  }
  // Byte 28 of the table's header (the production index mark) and whether its MDX file stands
  // beside it, as "<byte> <mdx|none>".
  std::string IndexMark(const std::string& Table) {
    const std::string Stem = std::filesystem::path(Table).stem().string();
    bool Mdx = false;
    for (const auto& E : std::filesystem::directory_iterator(Db))
      Mdx = Mdx || SameText(E.path().filename().string(), Stem + ".mdx");
    std::string Byte =
        RunShell("/usr/bin/python3 -c \"import sys; print(open(sys.argv[1], 'rb').read()[28], end='')\" '" + Db +
                 "/" + Table + "'");
    return Byte + (Mdx ? " mdx" : " none");
  }
  TQXDatabaseWorkshop* W = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(Workshop, TheTreeAndThePagesOfEachNode) {
  TTreeNode* Root = W->TreeView->Items()->GetFirstNode();
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(Root->Text(), "<Local Machine>");
  EXPECT_EQ(W->Caption(), "Database Workshop");
  EXPECT_TRUE(GetDatabaseManager("")->IsReferencedBy(W));
  ASSERT_NE(Server(), nullptr);
  ASSERT_NE(Shop(), nullptr);
  Select(Shop());
  EXPECT_EQ(W->DataPage->ActivePage(), W->DBInfoSheet);
  EXPECT_EQ(W->DBInfoGrid->Cells(0, 1), "Type");
  Select(Table("CUSTOMER.dbf"));
  EXPECT_EQ(VisiblePages(), (Texts{"TableInfoSheet", "TableDataSheet"}));
  EXPECT_EQ(W->DataPage->ActivePage(), W->TableInfoSheet);
  EXPECT_EQ(W->DataTable, nullptr);
  TTreeNode* Fields = Child(Table("CUSTOMER.dbf"), "Fields");
  Select(Fields);
  EXPECT_EQ(W->DataPage->ActivePage(), W->FieldsInfoSheet);
  EXPECT_EQ((Texts{W->FieldsInfoGrid->Cells(0, 0), W->FieldsInfoGrid->Cells(3, 0)}), (Texts{"Field Name", "Dec"}));
  EXPECT_EQ((Texts{W->FieldsInfoGrid->Cells(0, 2), W->FieldsInfoGrid->Cells(1, 2), W->FieldsInfoGrid->Cells(2, 2),
                   W->FieldsInfoGrid->Cells(3, 2)}),
            (Texts{"AMOUNT", "N", "10", "2"}));
  EXPECT_EQ(W->FieldsInfoGrid->Cells(3, 3), ""); // QTY: no decimals
  Select(Child(Fields, "CITY"));
  EXPECT_EQ(W->DataPage->ActivePage(), W->FieldDefInfoSheet);
  EXPECT_EQ((Texts{W->FieldDefInfoGrid->Cells(1, 1), W->FieldDefInfoGrid->Cells(1, 2), W->FieldDefInfoGrid->Cells(1, 3),
                   W->FieldDefInfoGrid->Cells(1, 4)}),
            (Texts{"1", "C", "20", ""}));
  TTreeNode* Indexes = Child(Table("CUSTOMER.dbf"), "Indexes");
  Select(Indexes);
  EXPECT_EQ((Texts{W->IndexesInfoGrid->Cells(0, 1), W->IndexesInfoGrid->Cells(1, 1), W->IndexesInfoGrid->Cells(2, 1),
                   W->IndexesInfoGrid->Cells(3, 1)}),
            (Texts{"BYCITY", "A", "Y", "CITY"}));
  Select(Child(Indexes, "BYCITY"));
  EXPECT_EQ(W->IndexDefInfoGrid->Cells(0, 1), "Primarty Key");
  EXPECT_EQ((Texts{W->IndexDefInfoGrid->Cells(1, 2), W->IndexDefInfoGrid->Cells(1, 4)}), (Texts{"Yes", "CITY"}));
}

TEST_F(Workshop, StructureListings) {
  auto* Customer = dynamic_cast<TTableNode*>(Select(Table("CUSTOMER.dbf")));
  ASSERT_NE(Customer, nullptr);
  Customer->Expand();
  std::string Text = TQXDatabaseWorkshop::TableListing(Customer);
  Texts L = Lines(Text);
  ASSERT_EQ(L.size(), 9u);
  const std::string Rule(80, '-');
  EXPECT_EQ(L[0], "[CUSTOMER.dbf]:Customers");
  EXPECT_EQ(L[1], Rule);
  EXPECT_EQ(L[2], "FieldName             Type      Width     Decimal   Caption             ");
  EXPECT_EQ(L[3], "CITY                  C         20                  City");
  EXPECT_EQ(L[4], "AMOUNT                N         10        2         ");
  EXPECT_EQ(L[5], "QTY                   N         6                   ");
  EXPECT_EQ(L[6], Rule);
  EXPECT_EQ(L[7], "IndexName             IndexField                      Unique        AS/DS       Caption");
  EXPECT_EQ(L[8], "BYCITY                CITY                            Y             A           By city");
  EXPECT_EQ(Text.substr(Text.size() - 2), "\r\n");
  // Without indexes: the index header and no index line.
  auto* Plain = dynamic_cast<TTableNode*>(Select(Table("PLAIN.dbf")));
  Plain->Expand();
  L = Lines(TQXDatabaseWorkshop::TableListing(Plain));
  ASSERT_EQ(L.size(), 7u);
  EXPECT_EQ(L[0], "[PLAIN.dbf]:");
  EXPECT_EQ(L[4], "DAY                   D                             ");
  EXPECT_EQ(L[6].substr(0, 9), "IndexName");

  // The whole database into a file: every table, each followed by a line of "=".
  auto* Base = dynamic_cast<TDatabaseNode*>(Select(Shop()));
  const std::string File = Scratch.Path() + "/shop.txt";
  W->ExportDatabaseListing(Base, File);
  std::ifstream In(File, std::ios::binary);
  std::stringstream All;
  All << In.rdbuf();
  L = Lines(All.str());
  ASSERT_EQ(L.size(), 18u);
  EXPECT_EQ(L[9], std::string(80, '='));
  EXPECT_EQ(L[10], "[PLAIN.dbf]:");
  EXPECT_EQ(L[17], std::string(80, '='));
}

TEST_F(Workshop, PopupSeparatorsFollowTheVisibleItems) {
  Select(Shop());
  W->RunCommand("ModifyDatabaseItem");
  W->UpdatePopup();
  auto Shown = [&](const char* Name) { return dynamic_cast<TMenuItem*>(W->FindComponent(Name))->Visible(); };
  EXPECT_TRUE(Shown("ApplyItem"));
  EXPECT_TRUE(Shown("CancelItem"));
  EXPECT_FALSE(Shown("ModifyDatabaseItem"));
  EXPECT_TRUE(Shown("N2"));
  EXPECT_EQ(Shown("N1"), Shown("RefreshItem") || Shown("CloseItem"));
  EXPECT_TRUE(Shown("QuitItem"));
  W->RunCommand("CancelItem");
  W->UpdatePopup();
  EXPECT_TRUE(Shown("ModifyDatabaseItem"));
  EXPECT_FALSE(Shown("ApplyItem"));
  EXPECT_TRUE(Shown("N1"));
}

TEST_F(Workshop, ANewTableMadeThroughTheMenuAndTheGrids) {
  Select(Shop());
  W->RunCommand("NewTableItem");
  auto* T = dynamic_cast<TTableNode*>(W->SelectedNode());
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Caption(), "<New Table>");
  // Caption editing has started: the name is typed and Enter pressed.
  ASSERT_TRUE(W->TreeView->IsEditing());
  W->TreeView->EditBox()->SetText("ITEMS");
  W->TreeView->EndEdit(true);
  EXPECT_EQ(T->Caption(), "ITEMS.dbf");
  auto AddField = [&](const std::string& FieldName, char TypeKey, const std::string& Size, const std::string& Dec) {
    W->TreeView->SetSelected(Child(T->TreeNode, "Fields"));
    W->RunCommand("NewFieldItem");
    auto* F = dynamic_cast<TFieldDefNode*>(W->SelectedNode());
    ASSERT_NE(F, nullptr);
    ASSERT_TRUE(W->TreeView->IsEditing());
    W->TreeView->EditBox()->SetText(FieldName);
    W->TreeView->EndEdit(true);
    qxfw::TNewStringGrid* G = W->FieldDefInfoGrid;
    G->SetRow(2);
    char Key = TypeKey;
    G->OnKeyPress(G, Key); // the type drop-down opens over the cell with the typed letter
    EXPECT_TRUE(W->FieldTypeBox->Visible());
    Key = '\r';
    W->FieldTypeBox->OnKeyPress(W->FieldTypeBox, Key);
    EXPECT_FALSE(W->FieldTypeBox->Visible());
    G->SetRow(3);
    if (!Size.empty()) G->SetEditText(1, 3, Size);
    G->SetRow(4);
    if (!Dec.empty()) G->SetEditText(1, 4, Dec);
  };
  AddField("CODE", 'c', "8", "");
  AddField("PRICE", 'n', "9", "2");
  AddField("DAY", 'd', "", "");
  W->TreeView->SetSelected(T->TreeNode);
  W->RunCommand("ApplyItem");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  EXPECT_EQ(Dbf("print(';'.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))",
                "ITEMS.dbf"),
            "CODE C 8 0;PRICE N 9 2;DAY D 8 0\n");
  EXPECT_EQ(IndexMark("ITEMS.dbf"), "0 none"); // made without an index
}

// A field widened through Modify Field and the grid, then Apply: the file keeps its records, and
// byte 28 still marks the production index that stands beside it.
TEST_F(Workshop, ARestructureKeepsTheRecordsAndTheIndexMark) {
  TTreeNode* Fields = Child(Table("CUSTOMER.dbf"), "Fields");
  Select(Child(Fields, "CITY"));
  W->RunCommand("ModifyFieldItem");
  qxfw::TNewStringGrid* G = W->FieldDefInfoGrid;
  G->SetRow(3);
  ASSERT_TRUE(G->Options().Contains(goEditing));
  G->SetEditText(1, 3, "30");
  W->TreeView->SetSelected(Table("CUSTOMER.dbf"));
  W->RunCommand("ApplyItem");
  EXPECT_TRUE(Dialogs.empty()) << Dialogs.front();
  EXPECT_EQ(Dbf("print(';'.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields), "
                "[r['CITY'] for r in t])",
                "CUSTOMER.dbf"),
            "CITY C 30 0;AMOUNT N 10 2;QTY N 6 0 ['Oslo', 'Rome', 'Lima']\n");
  EXPECT_EQ(IndexMark("CUSTOMER.dbf"), "1 mdx");
}

TEST_F(Workshop, TheTypeRuleAndEscapeInTheFieldGrid) {
  Select(Child(Table("CUSTOMER.dbf"), "Fields"));
  W->RunCommand("NewFieldItem");
  auto* F = dynamic_cast<TFieldDefNode*>(W->SelectedNode());
  ASSERT_NE(F, nullptr);
  qxfw::TNewStringGrid* G = W->FieldDefInfoGrid;
  G->SetRow(2);
  char Key = 'n';
  G->OnKeyPress(G, Key);
  EXPECT_EQ(G->Cells(1, 2), "N");
  EXPECT_EQ((*F->Values)[2], "N");
  G->SetRow(3);
  EXPECT_TRUE(G->Options().Contains(goEditing)); // size of N
  G->SetEditText(1, 3, "7");
  G->SetRow(4);
  EXPECT_TRUE(G->Options().Contains(goEditing)); // decimals of N
  G->SetEditText(1, 4, "2");
  // A click that moves to the type cell opens nothing; a second click opens the drop-down on the
  // cell's text.
  W->FieldTypeBox->SetVisible(false);
  G->SetRow(2);
  const TRect Cell = G->CellRect(1, 2);
  G->OnMouseDown(G, mbLeft, TShiftState{}, Cell.Left + 3, Cell.Top + 3);
  EXPECT_FALSE(W->FieldTypeBox->Visible());
  G->OnMouseDown(G, mbLeft, TShiftState{}, Cell.Left + 3, Cell.Top + 3);
  EXPECT_TRUE(W->FieldTypeBox->Visible());
  EXPECT_EQ(W->FieldTypeBox->Text(), "N");
  // Choosing D clears size and decimals, which are then closed to editing.
  W->FieldTypeBox->SetItemIndex(W->FieldTypeBox->Items()->IndexOf("D"));
  W->FieldTypeBox->OnChange(W->FieldTypeBox);
  EXPECT_EQ((Texts{G->Cells(1, 3), G->Cells(1, 4), (*F->Values)[3], (*F->Values)[4]}), (Texts{"", "", "", ""}));
  G->SetRow(3);
  EXPECT_FALSE(G->Options().Contains(goEditing));
  // C: a size to edit; Esc in the open editor puts back what the cell had when it was selected.
  G->SetRow(2);
  W->FieldTypeBox->SetItemIndex(0);
  W->FieldTypeBox->OnChange(W->FieldTypeBox);
  G->SetRow(3);
  G->SetEditText(1, 3, "12");
  G->SetRow(4);
  G->SetRow(3);
  G->SetEditorMode(true);
  G->SetEditText(1, 3, "99");
  uint16_t Esc = VK_ESCAPE;
  G->OnKeyDown(G, Esc, TShiftState{});
  EXPECT_EQ(G->Cells(1, 3), "12");
  EXPECT_EQ((*F->Values)[3], "12");
}

TEST_F(Workshop, NewDatabaseAsksTheTypeOnlyAmongSeveralDrivers) {
  std::string Names;
  QXCheck(GetDefaultDatabaseManager()->GetServer("")->GetDriverNames(Names));
  TStringList Drivers;
  Drivers.SetText(Names);
  ASSERT_GE(Drivers.Count(), 2);
  Select(Server());
  int Before = Server()->Count();
  bool Asked = false;
  WhenShown<TQXDatabaseTypeSelectForm>([&](TQXDatabaseTypeSelectForm* D) {
    Asked = true;
    D->SetModalResult(mrCancel);
  });
  W->RunCommand("NewDatabaseItem");
  EXPECT_TRUE(Asked);
  EXPECT_EQ(Server()->Count(), Before); // Cancel adds nothing
}

TEST_F(Workshop, PackAndZapFromTheTableDataPage) {
  Select(Table("CUSTOMER.dbf"));
  W->DataPage->SetActivePage(W->TableDataSheet);
  W->DataPage->OnChange(W->DataPage);
  ASSERT_NE(W->DataTable, nullptr);
  ASSERT_TRUE(W->DataTable->Active());
  EXPECT_TRUE(W->PackTableBtn->Enabled());
  EXPECT_EQ(W->TableDataGrid->DataSource(), W->DataTable->RelDataSource());
  W->TableDataNavigator->BtnClick(nbNext);
  EXPECT_EQ(W->DataTable->FieldByName("CITY")->AsString(), "Rome");
  W->DataTable->Delete();
  W->PackTableBtn->Click();
  EXPECT_EQ(Dialogs.back(), "Pack Table OK!");
  EXPECT_EQ(Dbf("print(len(t), [r['CITY'] for r in t])", "CUSTOMER.dbf"), "2 ['Oslo', 'Lima']\n");
  EXPECT_EQ(IndexMark("CUSTOMER.dbf"), "1 mdx");
  DialogAnswer = qxfw::mrNo;
  W->ZapTableBtn->Click();
  EXPECT_EQ(Dialogs.back(), "All the data in the table will be clear, continue?");
  EXPECT_EQ(Dbf("print(len(t))", "CUSTOMER.dbf"), "2\n");
  DialogAnswer = qxfw::mrYes;
  W->ZapTableBtn->Click();
  EXPECT_EQ(Dialogs.back(), "Zap Table OK!");
  EXPECT_EQ(Dbf("print(len(t), ';'.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) for f in "
                "t.fields))",
                "CUSTOMER.dbf"),
            "0 CITY C 20 0;AMOUNT N 10 2;QTY N 6 0\n");
  EXPECT_EQ(IndexMark("CUSTOMER.dbf"), "1 mdx");
  // Another node: the table is closed and freed.
  Select(Shop());
  EXPECT_EQ(W->DataTable, nullptr);
}

// The workshop over an SQL database: an SQLite file and the tests' PostgreSQL server. Names
// carry the process id, as the server's database is shared with other tests.
class WorkshopSql : public Workshop, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    Workshop::SetUp();
    if (HasFatalFailure()) return;
    Prefix = "qxws" + std::to_string(getpid()) + "_";
    if (Pg()) {
      Conn = dbtest::PgConnInfo();
      ASSERT_FALSE(Conn.empty());
      // A schema of this process's own: the workshop lists every table it sees, and the
      // tables other test processes make and drop meanwhile must not be among them.
      Schema = "qxws" + std::to_string(getpid());
      Conn += " options=-csearch_path=" + Schema;
      Sql("CREATE SCHEMA IF NOT EXISTS " + Schema);
      QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddAlias("SQLSHOP", "POSTGRESQL", "DATABASE NAME=" + Conn));
    } else {
      File = Scratch.Path() + "/shop.db";
      QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddAlias("SQLSHOP", "SQLITE", "DATABASE NAME=" + File));
    }
    DropAll();
    Sql("CREATE TABLE " + Name("items") + " (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    Sql("CREATE INDEX " + Name("byname") + " ON " + Name("items") + " (name)");
    Sql("INSERT INTO " + Name("items") + " VALUES (1, 'Oslo'), (2, 'Rome')");
  }
  void TearDown() override {
    if (DatabaseWorkshop()) DatabaseWorkshop()->Free();
    if (!Prefix.empty()) DropAll();
    TQXDBDatabaseServer* Driver = GetDefaultDatabaseManager()->GetServer("");
    TQXBool16 Closed = QXFalse;
    Driver->Disconnect("SQLSHOP", Closed);
    Driver->DeleteAlias("SQLSHOP");
    if (!Schema.empty()) Sql("DROP SCHEMA IF EXISTS " + Schema + " CASCADE");
    Workshop::TearDown();
  }
  bool Pg() const { return GetParam() == "POSTGRESQL"; }
  std::string Name(const std::string& N) const { return Prefix + N; }
  void DropAll() {
    for (const char* T : {"items", "parts", "prices"}) Sql("DROP TABLE IF EXISTS " + Name(T));
  }
  // Runs a statement with the database's own client; its rows, one a line.
  std::string Sql(const std::string& Statement) {
    if (Pg()) return RunShell("psql '" + Conn + "' -v ON_ERROR_STOP=1 -qAtc \"" + Statement + "\"");
    return RunShell("sqlite3 '" + File + "' \"" + Statement + "\"");
  }
  // The table's columns as the database describes them: "name type", one a line.
  std::string Columns(const std::string& Table) {
    if (Pg())
      return Sql(
          "SELECT column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', "
          "'(' || numeric_precision || ',' || numeric_scale || ')', '') FROM information_schema.columns "
          "WHERE table_name = '" +
          Table + "' ORDER BY ordinal_position");
    return Sql("SELECT name || ' ' || type FROM pragma_table_info('" + Table + "')");
  }
  // The names of the table's indexes, sorted, one a line.
  std::string IndexNames(const std::string& Table) {
    if (Pg()) return Sql("SELECT indexname FROM pg_indexes WHERE tablename = '" + Table + "' ORDER BY 1");
    return Sql("SELECT name FROM pragma_index_list('" + Table + "') ORDER BY 1");
  }
  TTreeNode* SqlShop() {
    Select(Server());
    W->RunCommand("RefreshItem");
    return Child(Server(), "SQLSHOP");
  }
  std::string Prefix, Schema, Conn, File;
};

TEST_P(WorkshopSql, ItsTablesAreListedOpenedAndEdited) {
  TTreeNode* Base = SqlShop();
  ASSERT_NE(Base, nullptr);
  TTreeNode* Items = Child(Base, Name("items"));
  ASSERT_NE(Items, nullptr);
  EXPECT_EQ(Base->Count(), 1); // the tables of this process alone
  auto* T = dynamic_cast<TTableNode*>(Select(Items));
  ASSERT_NE(T, nullptr);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  T->LoadInfo();
  EXPECT_EQ(T->GetTypeText(), GetParam());
  EXPECT_FALSE(T->EditableDefinitions());
  // The structure: fields with their letters and widths, the primary key and the index.
  Select(Child(Items, "Fields"));
  ASSERT_EQ(W->FieldsInfoGrid->RowCount(), 3);
  EXPECT_EQ((Texts{W->FieldsInfoGrid->Cells(0, 2), W->FieldsInfoGrid->Cells(1, 2), W->FieldsInfoGrid->Cells(2, 2)}),
            (Texts{"name", "C", "20"}));
  EXPECT_EQ(W->FieldsInfoGrid->Cells(0, 1), "id");
  TTreeNode* Indexes = Child(Items, "Indexes");
  ASSERT_NE(Indexes, nullptr);
  Indexes->Expand(false);
  ASSERT_EQ(Indexes->Count(), 2);
  EXPECT_EQ(Indexes->Item(0)->Text(), "<Primary>");
  EXPECT_EQ(Indexes->Item(1)->Text(), Name("byname"));
  Select(Indexes);
  EXPECT_EQ((Texts{W->IndexesInfoGrid->Cells(0, 2), W->IndexesInfoGrid->Cells(3, 2)}), (Texts{Name("byname"), "name"}));
  // The data: shown in key order, a record changed through the grid's data set reaches the table.
  Select(Items);
  W->DataPage->SetActivePage(W->TableDataSheet);
  W->DataPage->OnChange(W->DataPage);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_NE(W->DataTable, nullptr);
  ASSERT_TRUE(W->DataTable->Active());
  EXPECT_EQ(W->DataTable->FieldByName("name")->AsString(), "Oslo");
  W->TableDataNavigator->BtnClick(nbNext);
  EXPECT_EQ(W->DataTable->FieldByName("name")->AsString(), "Rome");
  W->DataTable->Edit();
  W->DataTable->FieldByName("name")->SetAsString("Lima");
  W->DataTable->Post();
  EXPECT_EQ(Sql("SELECT name FROM " + Name("items") + " ORDER BY id"), "Oslo\nLima\n");
  // Deleted through the menu and Apply: the table is gone from the database.
  Select(Items);
  W->RunCommand("DeleteTableItem");
  W->RunCommand("ApplyItem");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(Columns(Name("items")), "");
  EXPECT_EQ(Child(SqlShop(), Name("items")), nullptr);
}

// Restruc DB from a structure file: a table it lists that the database lacks is made with its
// index, a table it changes is widened and gets a new field, keeping its rows, key and index.
TEST_P(WorkshopSql, AStructureFileMakesAndChangesTables) {
  const std::string Ini = Scratch.Path() + "/shop.ini";
  std::ofstream(Ini) << "[" << Name("parts") << "]\ncode=0,String,8,0\nprice=0,Float,9,2\n"
                     << Name("bycode") << "=1,[U],code\nLevel=5\n"
                     << "[" << Name("items") << "]\nid=0,Integer,20,0\nname=0,String,30,0\nnote=0,Memo,10,0\n"
                     << Name("byname") << "=1,[],name\nLevel=5\n";
  DialogHook = [&](TDialogRequest& R) {
    if (R.Kind == "open") R.Value = Ini;
    Dialogs.push_back(R.Text);
    return 1;
  };
  TTreeNode* Base = SqlShop();
  ASSERT_NE(Base, nullptr);
  Select(Base);
  W->RunCommand("RestrucDbItem");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  if (Pg()) {
    EXPECT_EQ(Columns(Name("parts")), "code character varying(8)\nprice numeric(9,2)\n");
    EXPECT_EQ(Columns(Name("items")), "id integer(32,0)\nname character varying(30)\nnote text\n");
    EXPECT_EQ(IndexNames(Name("items")), Name("byname") + "\n" + Name("items") + "_pkey\n");
  } else {
    EXPECT_EQ(Columns(Name("parts")), "code VARCHAR(8)\nprice NUMERIC(9,2)\n");
    EXPECT_EQ(Columns(Name("items")), "id INTEGER\nname VARCHAR(30)\nnote TEXT\n");
    EXPECT_EQ(IndexNames(Name("items")), Name("byname") + "\n");
    EXPECT_NE(Sql(".schema " + Name("items")).find("PRIMARY KEY (\"id\")"), std::string::npos);
  }
  EXPECT_EQ(IndexNames(Name("parts")), Name("bycode") + "\n");
  EXPECT_EQ(Sql("SELECT id || ' ' || name FROM " + Name("items") + " ORDER BY id"), "1 Oslo\n2 Rome\n");
  // The tree shows the new table with its fields.
  TTreeNode* Parts = Child(Child(Base, Name("parts")), "Fields");
  ASSERT_NE(Parts, nullptr);
  Parts->Expand(false);
  EXPECT_EQ(Parts->Count(), 2);
}

// A NUMERIC column shows its digits and decimals in the structure grid; Save Struc writes them and
// a Restruc DB that widens another column keeps them, and the column's values, on the database.
TEST_P(WorkshopSql, NumberDigitsShowAndSurviveARestructure) {
  Sql("CREATE TABLE " + Name("prices") + " (code VARCHAR(8), price NUMERIC(10,2), qty NUMERIC(6), rate REAL)");
  Sql("INSERT INTO " + Name("prices") + " VALUES ('A1', 12.34, 5, 0.5)");
  TTreeNode* Base = SqlShop();
  ASSERT_NE(Base, nullptr);
  TTreeNode* Prices = Child(Base, Name("prices"));
  ASSERT_NE(Prices, nullptr);
  Select(Child(Prices, "Fields"));
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(W->FieldsInfoGrid->RowCount(), 5);
  auto Row = [&](int R) {
    return Texts{W->FieldsInfoGrid->Cells(0, R), W->FieldsInfoGrid->Cells(1, R), W->FieldsInfoGrid->Cells(2, R),
                 W->FieldsInfoGrid->Cells(3, R)};
  };
  EXPECT_EQ(Row(2), (Texts{"price", "N", "10", "2"}));
  EXPECT_EQ(Row(3), (Texts{"qty", "N", "6", ""}));
  EXPECT_EQ(Row(4), (Texts{"rate", "N", "20", ""})); // no digits declared
  const std::string Ini = Scratch.Path() + "/prices.ini";
  DialogHook = [&](TDialogRequest& R) {
    if (R.Kind == "save" || R.Kind == "open") R.Value = Ini;
    Dialogs.push_back(R.Text);
    return 1;
  };
  Select(Base);
  W->RunCommand("SaveStrucItem");
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  std::stringstream Saved;
  Saved << std::ifstream(Ini).rdbuf();
  std::string Text = Saved.str();
  EXPECT_NE(Text.find("price=0,Float,10,2"), std::string::npos) << Text;
  // The database may hold other tables (the PostgreSQL server is shared): this table's section.
  const size_t Section = Text.find("[" + Name("prices") + "]");
  ASSERT_NE(Section, std::string::npos) << Text;
  const size_t Code = Text.find("code=0,String,8,0", Section);
  ASSERT_NE(Code, std::string::npos) << Text;
  Text.replace(Code, 17, "code=0,String,12,0");
  std::ofstream(Ini, std::ios::trunc) << Text;
  W->RunCommand("RestrucDbItem");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  if (Pg())
    EXPECT_EQ(Columns(Name("prices")),
              "code character varying(12)\nprice numeric(10,2)\nqty numeric(6,0)\nrate real\n");
  else
    EXPECT_EQ(Columns(Name("prices")), "code VARCHAR(12)\nprice NUMERIC(10,2)\nqty NUMERIC(6)\nrate REAL\n");
  EXPECT_EQ(Sql("SELECT code || ' ' || price || ' ' || qty FROM " + Name("prices")), "A1 12.34 5\n");
  Select(Child(Child(Base, Name("prices")), "Fields"));
  EXPECT_EQ(Row(1), (Texts{"code", "C", "12", ""}));
  EXPECT_EQ(Row(2), (Texts{"price", "N", "10", "2"}));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, WorkshopSql, ::testing::Values("SQLITE", "POSTGRESQL"));

TEST_F(Workshop, AStateSwitchClosesTheWindow) {
  TControlWatch Watch(W);
  dbwindowtest::SwitchStateTwice();
  Application->ProcessMessages();
  EXPECT_TRUE(Watch.Gone());
  EXPECT_EQ(DatabaseWorkshop(), nullptr);
}

} // namespace
