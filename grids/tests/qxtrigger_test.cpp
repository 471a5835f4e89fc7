// The trigger edit and its pop-up: where the pop-up opens, a list dropping down and
// closing on a choice, a modal editor ended with OK or Escape, and the lookup check.
#include "grids/qxtrigger.h"

#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "grids/qxlist.h"
#include "qxfw/qxdialogs.h"
#include "ui/extctrls.h"
#include "ui/timer.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

#include <QImage>
#include <QWidget>

using namespace qxgrids;

namespace {

struct TTriggerForm {
  TForm* Form = NewObject<TForm>(nullptr);
  Ttrigger* Trigger;
  int After = 0;
  struct Sink : TObject {
    int* n = nullptr;
    void Hit(TObject*) { ++*n; }
  } sink;
  TTriggerForm() {
    Form->SetBounds(100, 100, 400, 300);
    Trigger = new Ttrigger(Form);
    Trigger->SetParent(Form);
    Trigger->SetHost(Form); // a free-standing trigger: any value may be typed
    Trigger->SetBounds(20, 20, 150, 22);
    Trigger->SetVisible(true);
    sink.n = &After;
    Trigger->OnAfterEdit = TNotifyEvent::Bind<&Sink::Hit>(&sink);
    Form->Show();
  }
  ~TTriggerForm() { Form->Free(); }
};

} // namespace

TEST(Trigger, PopupOpensUnderAboveOrCentred) {
  const struct {
    TPoint at;
    TpopupAlign align;
    int w, h;
    TPoint expect;
  } cases[] = {
      {{100, 100}, PPLeft, 150, 120, {100, 123}},                 // under the trigger
      {{100, 650}, PPLeft, 150, 120, {100, 529}},                 // near the bottom: above it
      {{100, 300}, PPLeft, 150, 500, {100, 134}},                 // taller than the space below and above: centred
      {{100, 100}, PPRight, 60, 120, {100 + 150 - 17 - 60, 123}}, // right-aligned with the button's left edge
      {{950, 100}, PPLeft, 150, 120, {437, 123}},                 // past the right edge: centred across
  };
  for (const auto& c : cases) {
    const TPoint p = Ttrigger::PopupPlace(c.at, 150, 22, 17, c.align, c.w, c.h, 1024, 768);
    EXPECT_EQ(p.X, c.expect.X) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(p.Y, c.expect.Y) << c.at.X << "," << c.at.Y;
  }
}

TEST(Trigger, ListDropsDownAndAChoiceClosesIt) {
  TTriggerForm f;
  auto* list = new TQXList(f.Form);
  list->SetParent(f.Form);
  list->SetBounds(250, 20, 80, 90);
  for (const char* s : {"Apple", "Pear", "Plum"}) list->Items()->Add(s);
  list->SetVisible(false);
  f.Trigger->SetEditor(list);
  EXPECT_TRUE(f.Trigger->DropDown());
  f.Trigger->SetText("Pear");
  f.Trigger->OpenPopup();
  TinplaceFrmDlg* popup = f.Trigger->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
  EXPECT_EQ(list->Parent(), popup);
  EXPECT_EQ(popup->ClientWidth(), f.Trigger->ClientWidth());
  EXPECT_EQ(list->Width(), popup->ClientWidth());
  EXPECT_EQ(list->GetText(), "Pear"); // the list starts on the trigger's text
  const TPoint under = f.Trigger->ClientToScreen(TPoint{0, f.Trigger->Height() + 1});
  EXPECT_EQ(popup->Top(), under.Y);
  EXPECT_EQ(popup->Left(), under.X);
  // A click on an item chooses it: the pop-up closes, the text is the item's.
  const TRect r = list->ItemRect(2);
  const LPARAM at = LPARAM(((r.Top + 2) << 16) | (r.Left + 4));
  list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  list->Perform(WM_LBUTTONUP, 0, at);
  Application->ProcessMessages();
  EXPECT_EQ(f.Trigger->Popup(), nullptr);
  EXPECT_EQ(f.Trigger->GetText(), "Plum");
  EXPECT_TRUE(f.Trigger->GetModified());
  EXPECT_EQ(f.After, 1);
  // The list is back where it was, hidden.
  EXPECT_EQ(list->Parent(), f.Form);
  EXPECT_EQ(list->Left(), 250);
  EXPECT_FALSE(list->Visible());
  EXPECT_EQ(list->ConnectObj, nullptr);
}

TEST(Trigger, ModalEditorEndsWithOkOrRestoresOnEscape) {
  TTriggerForm f;
  auto* panel = new TPanel(f.Form); // any control with a published text
  panel->SetParent(f.Form);
  panel->SetBounds(0, 200, 120, 60);
  auto* edit = new TEdit(panel);
  edit->SetParent(panel);
  f.Trigger->SetEditor(edit);
  EXPECT_FALSE(f.Trigger->DropDown());
  auto* timer = new TTimer(f.Form);
  timer->SetInterval(10);
  std::function<void()> step;
  struct Tick : TObject {
    std::function<void()>* f;
    void Fire(TObject*) { (*f)(); }
  } tick;
  tick.f = &step;
  timer->SetOnTimer(TNotifyEvent::Bind<&Tick::Fire>(&tick));
  // OK: the editor's text becomes the trigger's.
  f.Trigger->SetText("before");
  step = [&] {
    TinplaceFrmDlg* popup = f.Trigger->Popup();
    if (!popup || !popup->Visible()) return;
    EXPECT_EQ(edit->Parent(), popup);
    EXPECT_EQ(popup->BorderStyle(), bsDialog);
    edit->SetText("chosen");
    popup->SetModalResult(mrOk);
  };
  timer->SetEnabled(true);
  f.Trigger->OpenPopup();
  timer->SetEnabled(false);
  EXPECT_EQ(f.Trigger->GetText(), "chosen");
  EXPECT_EQ(f.After, 1);
  EXPECT_EQ(edit->Parent(), panel); // back with its own parent
  EXPECT_EQ(f.Trigger->Popup(), nullptr);
  // Escape: the text the trigger had before comes back.
  step = [&] {
    TinplaceFrmDlg* popup = f.Trigger->Popup();
    if (!popup || !popup->Visible()) return;
    f.Trigger->SetText("typed meanwhile");
    popup->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  };
  timer->SetEnabled(true);
  f.Trigger->OpenPopup();
  timer->SetEnabled(false);
  EXPECT_EQ(f.Trigger->GetText(), "chosen");
  EXPECT_EQ(f.After, 2);
}

TEST(Trigger, EditorKindSwitchesModeAndGlyph) {
  TTriggerForm f;
  auto* list = new TQXList(f.Form);
  list->SetParent(f.Form);
  auto* edit = new TEdit(f.Form);
  edit->SetParent(f.Form);
  f.Trigger->SetEditor(edit);
  EXPECT_FALSE(f.Trigger->DropDown());
  f.Trigger->SetEditor(list);
  EXPECT_TRUE(f.Trigger->DropDown());
  EXPECT_FALSE(f.Trigger->Button()->Glyph()->GetEmpty());
  // The button sits at the right edge, the text rectangle ends before it.
  f.Trigger->SetBounds(20, 20, 150, 22);
  EXPECT_EQ(f.Trigger->ButtonHolder()->Left(), 150 - 17 - 2);
  // A freed editor is forgotten.
  list->Free();
  EXPECT_EQ(f.Trigger->Editor(), nullptr);
}

TEST(Trigger, AutoEditOpensThePopupAsTheTriggerShows) {
  TTriggerForm f;
  auto* list = new TQXList(f.Form);
  list->SetParent(f.Form);
  list->Items()->Add("Apple");
  list->SetVisible(false);
  f.Trigger->SetEditor(list);
  f.Trigger->AutoEdit = true;
  f.Trigger->SetVisible(false);
  f.Trigger->SetVisible(true);
  EXPECT_EQ(f.Trigger->Popup(), nullptr); // posted: it opens once the program is idle again
  Application->ProcessMessages();
  ASSERT_NE(f.Trigger->Popup(), nullptr);
  EXPECT_TRUE(f.Trigger->Popup()->Visible());
  // Hidden while its pop-up shows: the pop-up is cancelled and hidden.
  TinplaceFrmDlg* popup = f.Trigger->Popup();
  f.Trigger->SetVisible(false);
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(popup->ModalResult(), mrCancel);
}

QWidget* WidgetOf(TWinControl* Control);

// Unfocused, the trigger draws its text at the edit rectangle's top-left; focused, the edit
// draws it (centred in the height, with its caret).
TEST(Trigger, PaintsItsTextAtTheEditRectanglesTopLeft) {
  TTriggerForm f;
  f.Trigger->SetBounds(20, 20, 150, 40);
  f.Trigger->SetColor(clWhite);
  f.Trigger->Font()->SetColor(clBlack);
  f.Trigger->SetText("WWW");
  auto darkRows = [&] {
    const QImage img = WidgetOf(f.Trigger)->grab().toImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 2; x < 14; ++x) // the first letter (the caret stands after the text)
        if (const QRgb p = img.pixel(x, y);
            qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80 && y > 1 && y < img.height() - 2) {
          if (top < 0) top = y;
          bottom = y;
        }
    return std::pair{top, bottom};
  };
  auto [top, bottom] = darkRows();
  ASSERT_GE(top, 0);
  EXPECT_LE(top, 8) << "text at the top";
  EXPECT_LT(bottom, 22);
  f.Trigger->SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(f.Trigger->Focused());
  f.Trigger->SetSelLength(0);
  f.Trigger->SetSelStart(3);
  auto [ftop, fbottom] = darkRows();
  EXPECT_GT(ftop, top) << "centred while focused";
  EXPECT_GT(fbottom, bottom);
}
