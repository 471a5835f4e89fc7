// The browse window: its caption follows the data set and its open state, one
// window serves every request (also the data layer's, which BROWSE uses),
// Escape closes it only outside an edit, and it goes with a state switch or
// with its data set.
#include "data/qxbrowse.h"
#include "data/qxtable.h"
#include "dbwindow/qxbrowse.h"
#include "dbwindowtest.h"

using namespace qxdbw;

namespace dbwindowtest {
QX_IMPLEMENT_CLASS(TMainForm, "DbWindowTest")
} // namespace dbwindowtest

namespace {

// Each test works on an ORDERS table of two rows, and the data sets it makes through Table are
// freed in TearDown.
class Browse : public dbtoolstest::DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    MakeTable(Db, "ORDERS", {{"ID", ftInteger, 6}, {"NAME", ftString, 12}}, {},
              {{Variant(1), Variant("one")}, {Variant(2), Variant("two")}});
  }
  void TearDown() override {
    // The window goes first, while the data set it may show still exists; the tables follow, and
    // the base class cleans up last.
    if (TQXBrowseForm* W = BrowseWindow()) W->Free();
    for (TQXTable* T : Tables) T->Free();
    DbToolsCase::TearDown();
  }
  // Returns a closed data set on ORDERS. It has no owner, so the Tables list is what frees it; a
  // test that frees one itself must take it out of the list first.
  TQXTable* Table(const std::string& Name) {
    auto* T = new TQXTable(nullptr);
    T->SetName(Name);
    T->SetOpenMode(omManual);
    T->SetDatabaseName(Db);
    T->SetTableName("ORDERS");
    Tables.push_back(T);
    return T;
  }
  std::vector<TQXTable*> Tables;
};

TEST_F(Browse, CaptionFollowsTheDataSet) {
  TQXTable* Named = Table("Orders");
  // Without a component name the caption falls back to the table name, hence "ORDERS" below.
  TQXTable* Unnamed = Table("");
  ShowBrowseWindow(Named);
  TQXBrowseForm* W = BrowseWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->Visible());
  EXPECT_EQ(W->Width(), 481);
  EXPECT_EQ(W->Caption(), "Orders <Non-Avtive>");
  Named->Open();
  EXPECT_EQ(W->Caption(), "Orders");
  EXPECT_EQ(W->DBGrid->DataSource(), Named->RelDataSource());
  Named->Close();
  EXPECT_EQ(W->Caption(), "Orders <Non-Avtive>");
  // A second request: the same window on the other data set.
  Unnamed->Open();
  ShowBrowseWindow(Unnamed);
  EXPECT_EQ(BrowseWindow(), W);
  EXPECT_EQ(W->Caption(), "ORDERS");
  W->SetDataSet(nullptr);
  EXPECT_EQ(W->Caption(), "*****No Table*****");
}

TEST_F(Browse, TheDataLayersBrowseServiceShowsTheWindow) {
  TQXTable* T = Table("Orders");
  T->Open();
  ASSERT_TRUE(ShowBrowseForm(T));
  ASSERT_NE(BrowseWindow(), nullptr);
  EXPECT_EQ(BrowseWindow()->DataSet(), T);
  EXPECT_EQ(BrowseWindow()->DBGrid->Fields(1)->AsString(), "one");
  // A null data set is answered with false.
  EXPECT_FALSE(ShowBrowseForm(nullptr));
}

TEST_F(Browse, EscapeClosesOnlyOutsideAnEdit) {
  TQXTable* T = Table("Orders");
  T->Open();
  ShowBrowseWindow(T);
  TQXBrowseForm* W = BrowseWindow();
  // The watch tells whether the window is gone without touching W, which dangles once the window
  // is freed.
  TControlWatch Watch(W);
  SetCurrentKeyboardState({});
  T->Edit();
  W->DBGrid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  Application->ProcessMessages();
  ASSERT_FALSE(Watch.Gone());
  EXPECT_EQ(BrowseWindow(), W);
  // The first Escape may already have ended the edit in the grid, so Cancel is called only if the
  // data set is still editing. The second Escape then meets a browsing data set and closes the
  // window.
  if (T->State() != dsBrowse) T->Cancel();
  W->DBGrid->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(Watch.Gone());
  EXPECT_EQ(BrowseWindow(), nullptr);
}

TEST_F(Browse, GoesWithAStateSwitchOrItsDataSet) {
  TQXTable* T = Table("Orders");
  ShowBrowseWindow(T);
  TControlWatch Switched(BrowseWindow());
  dbwindowtest::SwitchStateTwice();
  EXPECT_TRUE(Switched.Gone());
  EXPECT_EQ(BrowseWindow(), nullptr);

  ShowBrowseWindow(T);
  TControlWatch Freed(BrowseWindow());
  // The list is emptied before T is freed, otherwise TearDown would free T a second time.
  Tables.clear();
  T->Free();
  Application->ProcessMessages();
  EXPECT_TRUE(Freed.Gone());
  EXPECT_EQ(BrowseWindow(), nullptr);
}

} // namespace
