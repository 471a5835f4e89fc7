// The editors' dialogs run through their modal loops offscreen: what they list,
// what OK writes back, that Cancel changes nothing; and the printer and paper
// editors over the application's printer object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/qxmail.h"
#include "controls/qxpagecontrol.h"
#include "design/compedit.h"
#include "controlstest.h"
#include "forms/qxeditor.h"
#include "integration/attachfilesedit.h"
#include "integration/filteredit.h"
#include "integration/printeredit.h"
#include "qx/testsupport.h"
#include "reports/repform.h"
#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/fileicon.h"
#include "ui/printers.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxintegration;
using controlstest::TWhileModal;

// Looks through the screen's forms for the first visible one of class F. Answers null when there
// is none, so the callers assert the result before they use it.
template <class F>
F* ShownDialog() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<F*>(Screen->Forms(i)); f && f->Visible()) return f;
  return nullptr;
}

// Builds a property editor for one property of one object, without an object inspector. The entry
// has to be filled before Initialize, and the tests read or write values only after both.
template <class E>
std::unique_ptr<E> EditorOf(TPersistent* Instance, const char* Property) {
  auto e = std::make_unique<E>(1);
  e->SetPropEntry(0, Instance, GetPropInfo(Instance, Property));
  e->Initialize();
  return e;
}

// GetValues hands its choices to a callback one at a time. They are kept in that order, so a
// comparison checks the order of the list as well as its content.
std::vector<std::string> ValuesOf(const TPropertyEditor& E) {
  std::vector<std::string> out;
  E.GetValues([&](const std::string& V) { out.push_back(V); });
  return out;
}

// The tests create dialogs on Application or run modal loops, so the application is set up before
// each one.
class DesignDialogs : public testing::Test {
 protected:
  void SetUp() override { InitApplication(); }
};

// ---- The filter editor ----

struct TFilterCase {
  const char* Text;
  // Rows[0] belongs to grid row 1, because grid row 0 carries the column headings.
  std::vector<std::pair<std::string, std::string>> Rows; // rows 1.. as shown
};

TEST_F(DesignDialogs, TheFilterTextFillsTheGridAndComesBackUnchanged) {
  // The second case has an odd number of parts: "Lone" gets an empty filter cell, and the text
  // must come back without a bar added at its end.
  const TFilterCase cases[] = {
      {"Text|*.txt|All files|*.*", {{"Text", "*.txt"}, {"All files", "*.*"}}},
      {"Text|*.txt|Lone", {{"Text", "*.txt"}, {"Lone", ""}}},
      {"Pictures|*.bmp;*.ico", {{"Pictures", "*.bmp;*.ico"}}},
  };
  for (const TFilterCase& c : cases) {
    auto* dialog = new TQXFilterEditor(Application);
    dialog->SetFilterText(c.Text);
    for (size_t r = 0; r < c.Rows.size(); ++r) {
      EXPECT_EQ(dialog->Grid()->Cells(0, int(r) + 1), c.Rows[r].first) << c.Text;
      EXPECT_EQ(dialog->Grid()->Cells(1, int(r) + 1), c.Rows[r].second) << c.Text;
    }
    EXPECT_EQ(dialog->GetFilterText(), c.Text);
    dialog->Free();
  }
}

TEST_F(DesignDialogs, TheGridIsLaidOutAndEmptyRowsAreSkipped) {
  auto* dialog = new TQXFilterEditor(Application);
  TFilterGrid* grid = dialog->Grid();
  EXPECT_EQ(dialog->Caption(), "Filter Editor");
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 25);
  EXPECT_EQ(grid->FixedCols(), 0);
  EXPECT_EQ(grid->Cells(0, 0), "Filter Name");
  EXPECT_EQ(grid->Cells(1, 0), "Filter");
  // The integer division drops an odd pixel before the multiplication: a client width of 301 gives
  // 150 * 2 - 1 = 299 for both columns together.
  EXPECT_EQ(grid->ColWidths(0) + grid->ColWidths(1), grid->ClientWidth() / 2 * 2 - 1);
  grid->SetCells(0, 1, "Text");
  grid->SetCells(1, 1, "*.txt");
  // Row 2 is left empty on purpose: the text must join rows 1 and 3 with no empty pair between
  // them.
  grid->SetCells(0, 3, "All");
  grid->SetCells(1, 3, "*.*");
  EXPECT_EQ(dialog->GetFilterText(), "Text|*.txt|All|*.*");
  // A name without a filter in the last filled row ends the text with the name alone, with no bar
  // after it.
  grid->SetCells(0, 4, "Only a name");
  EXPECT_EQ(dialog->GetFilterText(), "Text|*.txt|All|*.*|Only a name");
  // In the middle, a name without a filter keeps its empty part, hence the two bars after
  // "Middle". Without them "All" would be read as Middle's filter and every later pair would
  // shift.
  grid->SetCells(0, 2, "Middle");
  EXPECT_EQ(dialog->GetFilterText(), "Text|*.txt|Middle||All|*.*|Only a name");
  dialog->Free();
}

TEST_F(DesignDialogs, TwentyFivePairsGrowTheGridByOneRow) {
  std::string text;
  // Makes "F1|*.1|F2|*.2" and so on up to F25. The cells hold 157 characters together, so this
  // text stays below the 240 that the cells share.
  for (int i = 1; i <= 25; ++i) text += (i > 1 ? "|" : "") + ("F" + std::to_string(i)) + "|*." + std::to_string(i);
  auto* dialog = new TQXFilterEditor(Application);
  dialog->SetFilterText(text);
  // The heading takes row 0, so the usual 25 rows hold 24 pairs. The 25th pair needs row 25, which
  // makes 26 rows.
  EXPECT_EQ(dialog->Grid()->RowCount(), 26);
  EXPECT_EQ(dialog->Grid()->Cells(0, 25), "F25");
  EXPECT_EQ(dialog->Grid()->Cells(1, 25), "*.25");
  EXPECT_EQ(dialog->GetFilterText(), text);
  dialog->Free();
}

TEST_F(DesignDialogs, TheCellsShareTheBudgetOf240Characters) {
  auto* dialog = new TQXFilterEditor(Application);
  TFilterGrid* grid = dialog->Grid();
  grid->SetCells(0, 1, std::string(200, 'a'));
  grid->SetCells(1, 1, std::string(30, 'b'));
  // The bars of the finished filter text do not count, only the characters in the cells: 200 + 30
  // = 230.
  EXPECT_EQ(grid->TotalTextLength(), 230);
  grid->SetCol(0);
  grid->SetRow(2);
  // The selected cell (0, 2) is empty, so it may take what is left: 240 - 230 = 10. The ten
  // characters set in its neighbour below use that up and the limit falls to 0.
  EXPECT_EQ(grid->GetEditLimit(), 10);
  grid->SetCells(1, 2, std::string(10, 'c'));
  EXPECT_EQ(grid->GetEditLimit(), 0);
  // Typed into the cell: no character gets in.
  grid->SetEditorMode(true);
  // The in-place editor exists only as a pointer the grid hands out, so it is checked before a key
  // is sent to it.
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->Perform(WM_CHAR, 'x', 0);
  EXPECT_EQ(grid->Cells(0, 2), "");
  // The cell being edited keeps its own characters in the budget.
  grid->SetCol(1);
  grid->SetRow(1);
  // The budget is full at 200 + 30 + 10 = 240, but the 30 characters of cell (1, 1) are given back
  // while it is the edited one: 240 - 210 = 30.
  EXPECT_EQ(grid->GetEditLimit(), 30);
  dialog->Free();
}

TEST_F(DesignDialogs, TheFilterPropertyWritesOnOkOnly) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* sel = new qxforms::TQXFileSel(form);
  sel->SetFilter("Text|*.txt");
  auto prop = EditorOf<TQXFilterProperty>(sel, "Filter");
  EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
  // Cancel goes first, so the OK round starts from the unchanged property and its dialog must
  // again show just the one original pair in row 1.
  for (bool ok : {false, true}) {
    int shown = 0;
    // The step has to be in place before Edit is called, because Edit returns only after the
    // dialog's modal loop has ended. The step is what presses the button that ends it.
    TWhileModal step([&] {
      TQXFilterEditor* d = ShownDialog<TQXFilterEditor>();
      ASSERT_NE(d, nullptr);
      // A failed ASSERT inside the lambda leaves only the lambda. The count, checked after Edit,
      // shows that the step found the dialog and did so exactly once.
      ++shown;
      EXPECT_EQ(d->Grid()->Cells(0, 1), "Text");
      d->Grid()->SetCells(0, 2, "All");
      d->Grid()->SetCells(1, 2, "*.*");
      (ok ? d->OKBtn() : d->CancelBtn())->Click();
    });
    prop->Edit();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sel->Filter(), ok ? "Text|*.txt|All|*.*" : "Text|*.txt");
  }
  form->Free();
}

// ---- The page control's editor on one of its pages ----

TEST_F(DesignDialogs, ADoubleClickOnAPageEditsThePageControlsTitles) {
  TForm* form = NewObject<TForm>(nullptr);
  // The control is created through the class registry by name, so the class must be registered
  // when the test runs.
  auto* pages = static_cast<TWinControl*>(FindClass("TQXPageControl")->Create(form));
  pages->SetParent(form);
  TStringList titles;
  titles.Add("Orders");
  titles.Add("Lines");
  // Assigning the titles is what makes the pages; the loop below then finds the first sheet among
  // the page control's own components.
  SetObjectProp(pages, "Pages", &titles);
  TComponent* sheet = nullptr;
  for (int i = 0; i < pages->ComponentCount() && !sheet; ++i)
    sheet = dynamic_cast<qxcontrols::TQXTabSheet*>(pages->Components(i));
  ASSERT_NE(sheet, nullptr);
  // The editor is given the sheet, not the page control, which is the situation of a double click
  // on a page.
  qxcontrols::TQXPageControlEditor editor(sheet, nullptr);
  std::vector<std::string> shown;
  TWhileModal step([&] {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (TForm* f = dynamic_cast<TForm*>(Screen->Forms(i)); f && f != form && f->Visible()) {
        shown.push_back(f->ClassName());
        // Setting the modal result closes the dialog without needing to know its buttons. The host
        // form is left out of the search above, since it is not the dialog.
        f->SetModalResult(mrCancel);
      }
  });
  editor.Edit();
  // The comparison with a one-element list also fails if a second dialog was visible or the step
  // saw the dialog twice.
  EXPECT_EQ(shown, (std::vector<std::string>{"TQXNotebookEditDlg"}));
  form->Free();
}

// ---- The printer and paper editors ----

TEST_F(DesignDialogs, WithoutAPrinterThePaperListIsTheFixedSeven) {
  auto* report = qxreports::NewReportForm("PAPER", true);
  auto printer = EditorOf<TPrinterEditor>(report, "DefaultPrinter");
  auto paper = EditorOf<TPaperSizeEditor>(report, "DefaultPaperSize");
  EXPECT_EQ(printer->GetValue(), "None");
  // This flag is global and selects the fixed paper list, so the expectations below depend on it
  // being set when the test starts.
  EXPECT_TRUE(NoDefaultPrinter);
  std::vector<std::string> printers = ValuesOf(*printer);
  ASSERT_FALSE(printers.empty());
  EXPECT_EQ(printers.back(), "None");
  EXPECT_EQ(ValuesOf(*paper), (std::vector<std::string>{"A4", "LETTER", "B4", "A5", "A3", "B5", "USER"}));
  EXPECT_EQ(paper->GetValue(), "A4") << "the report form starts with code 9";
  // The list offers "LETTER" but the value reads back as "Letter", so the two texts cannot be
  // compared as they are.
  paper->SetValue("LETTER");
  EXPECT_EQ(report->DefaultPaperSize(), 1);
  EXPECT_EQ(paper->GetValue(), "Letter");
  // Names are matched without regard to case: "user" finds the entry "USER" and stores 256.
  paper->SetValue("user");
  EXPECT_EQ(report->DefaultPaperSize(), 256);
  // A name outside the list throws before anything is written, so the report keeps the 256 from
  // the step before.
  EXPECT_THROW(paper->SetValue("Folio"), EPropertyError);
  EXPECT_EQ(report->DefaultPaperSize(), 256);

  // "None" chosen again keeps the current printer.
  const int current = Printer()->PrinterIndex();
  printer->SetValue("None");
  EXPECT_EQ(report->DefaultPrinter(), "None");
  EXPECT_EQ(Printer()->PrinterIndex(), current);
  EXPECT_TRUE(NoDefaultPrinter);
  report->Free();
}

// The codes without a name in the fixed list, on a component that keeps any code.
class TPaperHolder : public TComponent {
  // The class macro together with the registration below gives this class the published property
  // "Paper", which EditorOf looks up by name.
  QX_CLASS(TPaperHolder, TComponent)
  using TComponent::TComponent;
  int Paper() const { return FPaper; }
  void SetPaper(int V) { FPaper = V; }

 private:
  int FPaper = 0;
};
QX_BEGIN_CLASS(TPaperHolder, "PaperTest")
b.Property("Paper", &TPaperHolder::Paper, &TPaperHolder::SetPaper);
QX_END_CLASS(TPaperHolder)

TEST_F(DesignDialogs, ZeroAndUnnamedCodesShowNothing) {
  // Set here rather than expected, so that the fixed list applies whatever an earlier test left in
  // the global flag.
  NoDefaultPrinter = true;
  TPaperHolder holder(nullptr);
  auto paper = EditorOf<TPaperSizeEditor>(&holder, "Paper");
  for (int code : {0, 5, 2, 257}) {
    holder.SetPaper(code);
    EXPECT_EQ(paper->GetValue(), "") << code;
  }
  paper->SetValue("b5");
  EXPECT_EQ(holder.Paper(), 13);
  paper->SetValue("");
  EXPECT_EQ(holder.Paper(), 0);
}

// With a printer chosen, the papers are the printer's own; run where a printer is installed.
TEST_F(DesignDialogs, APrinterChosenGivesItsOwnPapers) {
  TStrings* printers = Printer()->Printers();
  if (printers->Count() == 0) GTEST_SKIP() << "no printer installed";
  auto* report = qxreports::NewReportForm("PAPER", true);
  auto printer = EditorOf<TPrinterEditor>(report, "DefaultPrinter");
  auto paper = EditorOf<TPaperSizeEditor>(report, "DefaultPaperSize");
  const std::string name = printers->Get(printers->Count() - 1);
  printer->SetValue(name);
  EXPECT_FALSE(NoDefaultPrinter);
  EXPECT_EQ(Printer()->PrinterName(), name);
  std::vector<std::string> expected;
  // Read after the printer was set through its editor, because the paper list is that of the
  // printer then selected.
  for (const TPaperInfo& p : Printer()->PaperList()) expected.push_back(p.Name);
  EXPECT_EQ(ValuesOf(*paper), expected);
  // Puts the global flag back to no default printer, so tests that run later in this process see
  // the fixed list again.
  printer->SetValue("None");
  report->Free();
}

// ---- The attachment files editor ----

class AttachFiles : public DesignDialogs {
 protected:
  // The base setup runs first. Each test then gets its own folder with three one-byte files, whose
  // paths stand in files in the order a, b, c.
  void SetUp() override {
    DesignDialogs::SetUp();
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) {
      qx::test::WriteBytes(dir / n, "x");
      files.push_back(dir / n);
    }
  }
  qx::test::ScratchDir dir{"qxattach"};
  std::vector<std::string> files;
};

TEST_F(AttachFiles, RemovingSelectsTheNextOrThePreviousFile) {
  auto* dialog = new TAttachFilesEditor(Application);
  TStringList list;
  for (const std::string& f : files) list.Add(f);
  dialog->SetFiles(&list);
  // The dialog is never shown in this test, so its activation handler is called by hand.
  dialog->FormActivate(dialog);
  TListBox* box = dialog->Files();
  EXPECT_EQ(box->Items()->Count(), 3);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_TRUE(dialog->RemoveButton()->Enabled());
  box->SetItemIndex(2);
  // Removing index 2 of three leaves a and b, so the selection moves back to index 1. Removing
  // index 0 next lets b move up, and the selection stays at 0.
  dialog->btnRemoveClick(nullptr);
  EXPECT_EQ(box->ItemIndex(), 1) << "the new last file";
  box->SetItemIndex(0);
  dialog->btnRemoveClick(nullptr);
  EXPECT_EQ(box->Items()->Get(0), files[1]);
  EXPECT_EQ(box->ItemIndex(), 0);
  dialog->btnRemoveClick(nullptr);
  EXPECT_EQ(box->Items()->Count(), 0);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_FALSE(dialog->RemoveButton()->Enabled());
  // A removal with nothing selected must pass without an error.
  dialog->btnRemoveClick(nullptr);
  dialog->Free();
}

TEST_F(AttachFiles, OkAppendsTheAddedFilesInOrderAndCancelKeepsTheList) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* mail = new TQXMail(form);
  mail->AttachFiles()->Add(files[0]);
  auto prop = EditorOf<TAttachFilesProperty>(mail, "AttachFiles");
  EXPECT_EQ(prop->GetAttributes(), (TPropertyAttributes{paDialog, paRevertable}));
  // The hook is global and the one set below refers to the local picks, so the saved one has to be
  // put back before this test returns.
  const TDialogHook saved = DialogHook;
  std::vector<std::string> picks;
  // Plays the open dialog: each call hands out the next pick and answers 1. Once the picks are
  // used up it answers 0, which stands for a cancelled dialog.
  DialogHook = [&](TDialogRequest& R) {
    if (R.Kind != "open" || picks.empty()) return 0;
    R.Value = picks.front();
    picks.erase(picks.begin());
    return 1;
  };
  for (bool ok : {false, true}) {
    int shown = 0;
    TWhileModal step([&] {
      TAttachFilesEditor* d = ShownDialog<TAttachFilesEditor>();
      ASSERT_NE(d, nullptr);
      ++shown;
      // In the OK round this also shows that the cancelled round before it left the property's
      // list at one file.
      EXPECT_EQ(d->Files()->Items()->Count(), 1);
      // Two picks for three clicks: c, then a, which is already attached. The count becomes 1 + 2
      // = 3.
      picks = {files[2], files[0]};
      d->AddButton()->Click();
      d->AddButton()->Click();
      d->AddButton()->Click(); // the open dialog cancelled: nothing added
      EXPECT_EQ(d->Files()->Items()->Count(), 3);
      (ok ? d->OkButton() : d->CancelButton())->Click();
    });
    prop->Edit();
    EXPECT_EQ(shown, 1);
    std::vector<std::string> now;
    for (int i = 0; i < mail->AttachFiles()->Count(); ++i) now.push_back(mail->AttachFiles()->Get(i));
    if (ok)
      EXPECT_EQ(now, (std::vector<std::string>{files[0], files[2], files[0]})) << "a file listed twice stays twice";
    else
      EXPECT_EQ(now, (std::vector<std::string>{files[0]}));
  }
  DialogHook = saved;
  form->Free();
}

TEST_F(AttachFiles, EachExistingFileIsDrawnWithItsSmallIcon) {
  std::unique_ptr<TIcon> icon = GetShellFileIcon(files[0], SHGFI_SMALLICON_SIZE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetWidth(), 16);
  EXPECT_EQ(icon->GetHeight(), 16);
  std::unique_ptr<TIcon> large = GetShellFileIcon(files[0], SHGFI_LARGEICON_SIZE);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->GetWidth(), 32);
  EXPECT_EQ(GetShellFileIcon(dir / "gone.txt", SHGFI_SMALLICON_SIZE), nullptr);

  // The list draws the icon at (1,1) of each item and the name from x = 20.
  auto* dialog = new TAttachFilesEditor(Application);
  TStringList list;
  list.Add(files[0]);
  list.Add(dir / "gone.txt");
  dialog->SetFiles(&list);
  dialog->FormActivate(dialog);
  // Holds two items of 18 pixels each, at y = 0 and y = 18. It is filled white first, so that
  // pixels no item paints have a known colour.
  TBitmap shot(300, 40);
  shot.Canvas()->Brush().SetColor(clWhite);
  shot.Canvas()->FillRect(TRect(0, 0, 300, 40));
  dialog->DrawFileItem(shot.Canvas(), 0, TRect(0, 0, 300, 18), {});
  dialog->DrawFileItem(shot.Canvas(), 1, TRect(0, 18, 300, 36), {odSelected});
  // Counts the pixels of the 16 by 16 icon square that differ from the item's background. The
  // background is sampled at x = 18, between the icon's last column 16 and the name at 20, so the
  // count works for a selected item too.
  auto iconPixels = [&](int Top) {
    TColor back = shot.Canvas()->GetPixel(18, Top + 9);
    int differing = 0;
    for (int y = Top + 1; y < Top + 17; ++y)
      for (int x = 1; x < 17; ++x) differing += shot.Canvas()->GetPixel(x, y) != back;
    return differing;
  };
  EXPECT_GT(iconPixels(0), 20) << "the existing file has its icon";
  EXPECT_EQ(iconPixels(18), 0) << "a missing file is drawn with its name only";
  // The point (250, 30) lies in the second item's rows, 18 to 35, and far to the right of its
  // short name, so it shows the plain background.
  EXPECT_EQ(shot.Canvas()->GetPixel(250, 30), ColorToRGB(clActiveCaption)) << "the selected item's background";
  dialog->Free();
}

} // namespace
