// Page title editor over a multi-page control's pages: Add, Delete, dragging
// rows, and the typed titles written back on Exit only.
#include "forms/vpageedit.h"

#include <gtest/gtest.h>

#include "forms/qxmpage.h"

using namespace qxforms;

namespace {

// The dialog edits the pages of a real multi-page control, so each test can compare the control's
// pages with the grid rows that show them. Titles reads the former, Rows the latter.
class PageEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    mp = new TQXMultiPage(form);
    mp->SetParent(form);
    dlg = new TQXNotebookEditDlg(nullptr);
  }
  void TearDown() override {
    // The dialog has no owner and has to be freed here; it goes first, while the pages it was
    // given still exist.
    dlg->Free();
    form->Free();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (int i = 0; i < mp->Pages()->Count(); ++i) t.push_back(mp->Pages()->Get(i));
    return t;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> t;
    for (int i = 0; i < dlg->Grid()->RowCount(); ++i) t.push_back(dlg->Grid()->Cells(0, i));
    return t;
  }
  TForm* form = nullptr;
  TQXMultiPage* mp = nullptr;
  TQXNotebookEditDlg* dlg = nullptr;
};

TEST_F(PageEditTest, CaptionsComeFromItsMessageSection) {
  EXPECT_EQ(dlg->Caption(), "Setup Page Title");
  EXPECT_EQ(dlg->PageHeader()->Sections()->Get(0), "Page Title:");
  EXPECT_EQ(dlg->AddBtn()->Caption(), "&Add");
  EXPECT_EQ(dlg->CloseBtn()->Caption(), "&Exit");
  EXPECT_TRUE(dlg->CloseBtn()->Cancel());
  EXPECT_EQ(dlg->ClientWidth(), 394);
}

TEST_F(PageEditTest, AddDeleteAndDragChangeThePagesAtOnce) {
  mp->Pages()->Clear();
  dlg->SetPageTitles(mp->Pages());
  // On an empty list Add creates a page titled "Default"; on a filled one, as below, the new title
  // is a single space.
  dlg->AddClick(nullptr);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Default"}));
  // One row left: Delete does nothing.
  dlg->DelClick(nullptr);
  EXPECT_EQ(mp->PageCount(), 1);

  mp->Pages()->Clear();
  for (const char* t : {"One", "Two", "Three"}) mp->Pages()->Add(t);
  dlg->SetPageTitles(mp->Pages());
  // Row 1 is "Two"; the new row goes in right after it, at index 2.
  dlg->Grid()->SetRow(1);
  dlg->AddClick(nullptr);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"One", "Two", " ", "Three"}));
  EXPECT_EQ(Rows(), Titles());
  // Removes "Two", so the current row was still 1 after Add and not the new row.
  dlg->DelClick(nullptr);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"One", " ", "Three"}));
  EXPECT_EQ(Rows(), Titles());
  EXPECT_EQ(mp->PageCount(), 3);

  // Dragging row 0 over row 2 exchanges each row reached on the way.
  TXPage* one = mp->GetPage(0);
  // From One, blank, Three the first step gives blank, One, Three and the second gives blank,
  // Three, One.
  dlg->BeginRowDrag(0);
  dlg->DragOverRow(1);
  dlg->DragOverRow(2);
  dlg->EndRowDrag();
  EXPECT_EQ(Rows(), (std::vector<std::string>{" ", "Three", "One"}));
  EXPECT_EQ(Titles(), Rows());
  // The page object itself moved to index 2, not only its title.
  EXPECT_EQ(mp->GetPage(2), one);
}

TEST_F(PageEditTest, TypedTitlesAreWrittenBackOnExitOnly) {
  mp->Pages()->Clear();
  for (const char* t : {"One", "Two"}) mp->Pages()->Add(t);
  dlg->SetPageTitles(mp->Pages());
  // A changed cell stays in the grid alone, whereas Add, Delete and dragging reach the pages at
  // once.
  dlg->Grid()->SetCells(0, 1, "Orders");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"One", "Two"}));
  dlg->CloseBtn()->Click();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"One", "Orders"}));
  EXPECT_EQ(dlg->ModalResult(), mrOk);
}

} // namespace

TEST_F(PageEditTest, ThePageListIsEditedByThePageEditor) {
  TPropertyEditorPtr e = CreatePropertyEditor(GetPropInfo(mp, "Pages"), 1, nullptr, mp->ClassType());
  ASSERT_TRUE(dynamic_cast<TQXTabPageListProperty*>(e.get()));
  e->SetPropEntry(0, mp, GetPropInfo(mp, "Pages"));
  EXPECT_EQ(e->GetValue(), "(Setup page title)");
}
