// The in-grid editors on their own: the check box editor's text and box, drops
// from the phrase box at the character under the pointer, and the run/design
// switch of an editor placed on a designed form.
#include "grids/qxlookup.h"

#include <gtest/gtest.h>

#include "qx/keyscript.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "qxfw/qxsystem.h"
#include "testgrid.h"
#include "ui/forms.h"
#include "ui/grids.h"

using namespace qxgrids;

namespace {

struct TAfterSink : TObject {
  int after = 0;
  void After(TObject*) { ++after; }
};

TEST(CheckBoxEditor, TextChecksTheBoxAndEachFlipSetsTheText) {
  TForm* form = NewObject<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* host = new gridstest::TTextGrid(form);
  host->SetParent(form);
  host->SetBounds(0, 0, 250, 150);
  auto* box = new TQXCheckBox(form);
  box->SetHost(host);
  box->SetParent(host);
  box->SetBounds(10, 10, 40, 20);
  box->SetVisible(true);
  EXPECT_EQ(box->Box()->Left(), 12);
  EXPECT_EQ(box->Box()->Top(), 2);
  struct Case {
    const char* text;
    bool checked;
  } cases[] = {{"false", false}, {"FALSE", false}, {"True", true}, {"", true}, {"no", true}};
  for (const auto& c : cases) {
    box->SetText(c.text);
    EXPECT_EQ(box->Box()->Checked(), c.checked) << c.text;
    EXPECT_EQ(box->GetText(), c.text);
  }
  form->Show();
  TAfterSink sink;
  box->OnAfterEdit = TNotifyEvent::Bind<&TAfterSink::After>(&sink);
  box->SetText("False");
  box->SetModified(false);
  // A click on the box flips it once, the text follows, the host may change it and hears of it.
  box->Box()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  box->Box()->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(box->Box()->Checked());
  EXPECT_EQ(box->GetText(), "True");
  EXPECT_TRUE(box->GetModified());
  EXPECT_EQ(sink.after, 1);
  // A typed character flips it once more; a control character does nothing.
  box->Box()->Perform(WM_CHAR, ' ', 0);
  EXPECT_FALSE(box->Box()->Checked());
  EXPECT_EQ(box->GetText(), "False");
  box->Box()->Perform(WM_CHAR, 9, 0);
  EXPECT_FALSE(box->Box()->Checked());
  EXPECT_EQ(box->Perform(WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
  form->Free();
}

// A form standing in for the phrase box: the editor knows it by its class name.
class TQxPhasefform : public TForm {
  QX_CLASS(TQxPhasefform, TForm)
  using TForm::TForm;
};
QX_BEGIN_CLASS(TQxPhasefform, "GridsTest")
QX_END_CLASS(TQxPhasefform)

TEST(EditorDrops, PhraseGoesInAtTheCharacterUnderThePointer) {
  TForm* form = NewObject<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* host = new gridstest::TTextGrid(form);
  host->SetParent(form);
  host->SetBounds(0, 0, 250, 150);
  auto* ed = new TInplaceEdit(form);
  ed->SetHost(host);
  ed->SetParent(host);
  ed->SetBounds(0, 0, 200, 22);
  ed->SetVisible(true);
  auto* phraseBox = new TQxPhasefform(nullptr, 0);
  auto* phrases = new TStringGrid(phraseBox);
  phrases->SetParent(phraseBox);
  phrases->SetCells(1, 1, "XY");
  phrases->SetCol(1);
  phrases->SetRow(1);
  EXPECT_TRUE(ed->IsEditorPopupForm(phrases));
  EXPECT_FALSE(ed->IsEditorPopupForm(host));
  bool accept = false;
  ed->DragOver(phrases, 5, 5, dsDragMove, accept);
  EXPECT_TRUE(accept);
  // "aé b" with the pointer over "é": the phrase goes before it, never between its two bytes.
  ed->SetText("a\xC3\xA9 b");
  const int wA = CharPosAtX("a", ed->Font(), 0);
  EXPECT_EQ(wA, 0);
  TBitmap m;
  m.Canvas()->Font().Assign(*ed->Font());
  const int xInE = m.Canvas()->TextWidth("a") + 1;
  EXPECT_EQ(CharPosAtX("a\xC3\xA9 b", ed->Font(), xInE), 1);
  EXPECT_EQ(CharPosAtX("a\xC3\xA9 b", ed->Font(), 1000), 5);
  ed->DragDrop(phrases, xInE, 5);
  EXPECT_EQ(ed->EditText(), "aXY\xC3\xA9 b");
  EXPECT_TRUE(ed->GetModified());
  phraseBox->Free();
  form->Free();
}

TEST(EditorStates, DesignPlaceComesBackAfterRun) {
  TForm* form = NewObject<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* grid = new gridstest::TTextGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 100, 250, 90);
  auto* ed = new TInplaceEdit(form);
  ed->SetParent(form);
  ed->SetBounds(5, 6, 70, 20);
  // Entering run: the design place is remembered; at run time a grid takes the editor.
  ed->Perform(qxfw::QXM_STATECHANGE, 0, LPARAM(1u | (0u << 16)));
  EXPECT_EQ(ed->SavedParent(), form);
  ed->SetHost(grid);
  ed->SetParent(grid);
  ed->SetBounds(1, 1, 40, 18);
  ed->SetVisible(true);
  // Back to design: the form's place again, hidden, no host.
  ed->Perform(qxfw::QXM_STATECHANGE, 0, LPARAM(0u | (1u << 16)));
  ed->Perform(qxfw::QXM_STATECHANGE, 1, LPARAM(0u | (1u << 16)));
  EXPECT_EQ(ed->Parent(), form);
  EXPECT_EQ(ed->BoundsRect(), (TRect{5, 6, 75, 26}));
  EXPECT_FALSE(ed->Visible());
  EXPECT_EQ(ed->Host(), nullptr);
  EXPECT_TRUE(ed->ComponentState().Contains(csDesigning));
  form->Free();
}

TEST(EditorStates, CheckBoxLeavesAFormThatIsFreed) {
  TForm* design = NewObject<TForm>(nullptr);
  auto* box = new TQXCheckBox(design);
  box->SetParent(design);
  box->SetBounds(3, 4, 30, 20);
  box->StateChanging(1, 0); // into run: the place on the designed form is kept
  TForm* running = NewObject<TForm>(nullptr);
  auto* grid = new gridstest::TTextGrid(running);
  grid->SetParent(running);
  box->SetHost(grid);
  box->SetParent(grid);
  // Another form going does not concern it; its own grid's form going sends it home.
  TForm* other = NewObject<TForm>(nullptr);
  box->Perform(qxforms::WM_QXFORMFREE, 0, LPARAM(other));
  EXPECT_EQ(box->Parent(), grid);
  box->Perform(qxforms::WM_QXFORMFREE, 0, LPARAM(running));
  EXPECT_EQ(box->Parent(), design);
  EXPECT_EQ(box->BoundsRect(), (TRect{3, 4, 33, 24}));
  EXPECT_EQ(box->Host(), nullptr);
  running->Free();
  EXPECT_EQ(box->Parent(), design); // still alive on its own form
  other->Free();
  design->Free();
}

TEST(EditorInputMethod, LastOneIsKeptAndHandedBackWhenHidden) {
  // On Linux the input method in use is the desktop's: the locale's.
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  const std::string ime = qxforms::TQXImeManager::LocaleIme();
  ASSERT_FALSE(ime.empty());
  TForm* form = NewObject<TForm>(nullptr);
  auto* grid = new gridstest::TTextGrid(form);
  grid->SetParent(form);
  auto* editor = new TInplaceEdit(form);
  editor->SetHost(grid);
  editor->SetParent(grid);
  editor->SetBounds(5, 5, 60, 20);
  editor->SetVisible(true);
  qxforms::ImeManager().SetImeName("");
  EXPECT_EQ(editor->LastImeName(), "");
  editor->Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(editor->LastImeName(), ime);
  EXPECT_EQ(qxforms::ImeManager().GetImeName(), ""); // handed back only when the editor hides
  editor->SetVisible(false);
  EXPECT_EQ(qxforms::ImeManager().GetImeName(), ime);
  EXPECT_EQ(qxforms::ImeManager().ImeForEntry(true), ime);
  unsetenv("LC_ALL");
  form->Free();
}

} // namespace
