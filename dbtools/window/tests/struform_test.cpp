// The structure viewer over a DBF table: the field and index rows, the titles
// of the data dictionary, OK writing them back, the language's viewer service
// writing nothing, and the dictionary manager reached from its button.
#include "data/qxtableview.h"
#include "dbtools/datadict.h"
#include "dbwindow/dictman.h"
#include "dbwindow/struform.h"
#include "dbwindowtest.h"
#include "dialogdrive.h"

using namespace qxdbw;
using fwtest::WhenShown;

namespace {

// Gives each case two fresh tables and a saved dictionary that holds titles for CUSTOMER alone.
// Tables from Open and viewers from Made are freed when the case ends, so a test must not free
// them itself.
class Viewer : public dbtoolstest::DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    LoadDataDictionary("");
    TIndexOptions Desc;
    // BYQTY is the descending index and BYCITY the ascending one, so that both letters of the Sort
    // column get checked.
    Desc.Include(ixDescending);
    MakeTable(Db, "CUSTOMER",
              {{"CITY", ftString, 20}, {"AMOUNT", ftFloat, 10, 2}, {"QTY", ftFloat, 6, 0}, {"SINCE", ftDate}},
              {{"BYCITY", "CITY", {}}, {"BYQTY", "QTY", Desc}});
    MakeTable(Db, "PLAIN", {{"CODE", ftString, 4}});
    // One field, one index and the table itself get a title. AMOUNT and BYQTY stay without one,
    // which the empty title cells expected below rely on.
    SetDictFieldAlias(Db, "CUSTOMER", "CITY", "City", false);
    SetDictIndexAlias(Db, "CUSTOMER", "BYCITY", "By city", false);
    SetDictTableAlias(Db, "CUSTOMER", "Customers", false);
    SaveDataDictionary();
  }
  // Viewers go before the tables they were filled from, and the base fixture is torn down last.
  void TearDown() override {
    for (TViewForm* F : Forms) F->Free();
    for (TQXTable* T : Tables) T->Free();
    FreeDataDictionary();
    DbToolsCase::TearDown();
  }
  TQXTable* Open(const std::string& Name) {
    auto* T = new TQXTable(nullptr);
    T->SetDatabaseName(Db);
    T->SetTableName(Name);
    T->Open();
    Tables.push_back(T);
    return T;
  }
  static std::vector<std::string> Row(TStringGrid* G, int R) {
    std::vector<std::string> Cells;
    for (int C = 0; C < G->ColCount(); ++C) Cells.push_back(G->Cells(C, R));
    return Cells;
  }
  // A viewer freed the way forms are when the case ends.
  TViewForm* Made() {
    auto* F = new TViewForm(nullptr);
    Forms.push_back(F);
    return F;
  }
  std::vector<TQXTable*> Tables;
  std::vector<TViewForm*> Forms;
};

using Cells = std::vector<std::string>;

TEST_F(Viewer, FieldsIndexesAndTheirTitles) {
  TQXTable* T = Open("CUSTOMER");
  TViewForm& F = *Made();
  F.FillStructure(T);
  EXPECT_EQ(F.Caption(), "View Table Structure");
  EXPECT_EQ(F.Edit1->Text(), "CUSTOMER");
  EXPECT_EQ(F.Edit2->Text(), "Customers");
  // Four fields and the heading row.
  ASSERT_EQ(F.StringGrid1->RowCount(), 5);
  EXPECT_EQ(Row(F.StringGrid1, 0), (Cells{"Field Name", "Field Type", "Length", "Dec", "Field Title"}));
  EXPECT_EQ(Row(F.StringGrid1, 1), (Cells{"CITY", "C", "20", "", "City"}));
  EXPECT_EQ(Row(F.StringGrid1, 2), (Cells{"AMOUNT", "N", "10", "2", ""}));
  EXPECT_EQ(Row(F.StringGrid1, 3), (Cells{"QTY", "N", "6", "", ""})); // no decimals: an empty Dec cell
  EXPECT_EQ(F.StringGrid1->Cells(0, 4), "SINCE");
  ASSERT_EQ(F.StringGrid2->RowCount(), 3);
  EXPECT_EQ(Row(F.StringGrid2, 0), (Cells{"Index Name", "Sort", "Field Name", "Index Title"}));
  EXPECT_EQ(Row(F.StringGrid2, 1), (Cells{"BYCITY", "A", "CITY", "By city"}));
  EXPECT_EQ(Row(F.StringGrid2, 2), (Cells{"BYQTY", "D", "QTY", ""}));
}

TEST_F(Viewer, OkWritesTheTitlesAndEmptyRowsAddNothing) {
  TQXTable* T = Open("PLAIN");
  TViewForm& F = *Made();
  F.FillStructure(T);
  ASSERT_EQ(F.StringGrid2->RowCount(), 2); // one empty index row
  EXPECT_EQ(Row(F.StringGrid2, 1), (Cells{"", "", "", ""}));
  F.StringGrid1->SetCells(4, 1, "Code");
  F.SaveTitles(T);
  // Loading again makes the check read what SaveTitles stored, not an entry that merely changed in
  // memory.
  LoadDataDictionary("");
  EXPECT_EQ(GetDictFieldAliasOnly(Db, "PLAIN", "CODE", false), "Code");
  TQXDictTable* Entry = FindDictTable(Db, "PLAIN", false);
  ASSERT_NE(Entry, nullptr);
  // Field and index entries share one list in the table's node, so the index entries are counted
  // by kind. The blank grid row must not have become one.
  int Indexes = 0;
  for (int I = 0; I < Entry->Count(); ++I)
    if (IsDictIndexEntry(static_cast<TQXDictNodes*>(Entry->Objects(I)))) ++Indexes;
  EXPECT_EQ(Indexes, 0);
}

TEST_F(Viewer, TheLanguagesViewerWritesNoTitlesBack) {
  TQXTable* T = Open("CUSTOMER");
  bool Seen = false;
  // The action has to be in place before the call that shows the form.
  WhenShown<TViewForm>([&](TViewForm* F) {
    Seen = true;
    // The table owns this viewer, so it is not added to Forms.
    EXPECT_EQ(F->Owner(), T);
    EXPECT_EQ(F->StringGrid1->Cells(4, 1), "City");
    F->StringGrid1->SetCells(4, 1, "Town");
    F->BitBtn1->Click();
  });
  ASSERT_TRUE(ShowTableViewForm(T));
  // Without this check the case would also pass if no viewer had appeared, since the title would
  // then be unchanged too.
  EXPECT_TRUE(Seen);
  LoadDataDictionary("");
  EXPECT_EQ(GetDictFieldAliasOnly(Db, "CUSTOMER", "CITY", false), "City");
}

TEST_F(Viewer, TheDictionaryButtonShowsWhatTheManagerSaved) {
  TQXTable* T = Open("CUSTOMER");
  std::string Shown;
  WhenShown<TViewForm>([&](TViewForm* F) {
    // Nested because the manager opens from the viewer's own button; its action must be waiting
    // before that click.
    WhenShown<TDictManForm>([](TDictManForm* D) {
      ASSERT_EQ(D->FieldList->Cells(0, 1), "CITY");
      D->FieldList->SetCells(1, 1, "Town");
      D->SaveBtn->Click();
    });
    F->Button1->Click();
    // Read while the viewer is still open, after the manager has saved the new title.
    Shown = F->StringGrid1->Cells(4, 1);
    F->BitBtn2->Click();
  });
  EXPECT_EQ(Made()->ShowStructure(T), mrCancel);
  EXPECT_EQ(Shown, "Town");
}

} // namespace
