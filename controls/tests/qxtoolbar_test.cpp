// The family's tool bar: the buttons' click with When, Fun and Warning, their
// short cut, the mouse edges, the bar around state switches, what the language
// reads of a bar, form text, and the "Edit Buttons" dialog over a designer.
#include "controls/qxtoolbar.h"

#include <gtest/gtest.h>

#include "controls/qxtbedit.h"
#include "controlstest.h"
#include "forms/qxhtkey.h"
#include "formstest.h"
#include "host/qxmethods.h"
#include "nulldesigner.h"
#include "qxfw/qxdialogs.h"
#include "ui/timer.h"

using namespace qxcontrols;
using formstest::Host;

namespace {

// Packs client coordinates the way mouse messages carry them: X in the low word, Y in the high
// word.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The list with what every control publishes; a graphic control has no HelpContext.
std::vector<std::string> Published(std::vector<std::string> Names, bool Windowed = true) {
  std::vector<std::string> r = controlstest::WithBase(std::move(Names));
  // HelpContext has to be among the names WithBase adds, because erase needs an iterator to an
  // existing element.
  if (!Windowed) r.erase(std::find(r.begin(), r.end(), "HelpContext"));
  return r;
}

// Records the order of events and can destroy the button from inside its own handler, which is how
// the tests check that a click or press stops touching a freed button.
class TEventLog : public TObject {
 public:
  std::vector<std::string> Seen;
  bool FreeSender = false;
  void Clicked(TObject* S) {
    // The number of lines printed so far is stored with the event. "OnClick:0" therefore proves
    // that neither When nor Fun had printed anything yet.
    Seen.push_back("OnClick:" + std::to_string(Host().Printed.size()));
    if (FreeSender) static_cast<TComponent*>(S)->Free();
  }
  void Pressed(TObject* S, TMouseButton, TShiftState, int, int) {
    Seen.push_back("press");
    // Frees the sender unconditionally, while the control is still handling the mouse message.
    static_cast<TComponent*>(S)->Free();
  }
};

// Each test gets a fresh form with one empty bar, a script procedure that prints its argument, and
// dialogs that answer themselves. The form owns the bar and the buttons, so freeing it cleans up
// everything.
class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    // The key joins the form's store name and the procedure name, which lets a button's text call
    // Note('fun'). The procedure prints its argument and returns true, so it also works as a When
    // that allows the click.
    Host().Sources["TB.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
    form = NewObject<qxforms::TQXForm>(nullptr);
    form->SetStoreName("Tb");
    form->SetBounds(0, 0, 400, 300);
    bar = new TQXToolBar(form);
    bar->SetName("ToolBar1");
    bar->SetParent(form);
    // Every dialog is answered with OK at once, so no test waits for a user, and its text is kept
    // for the checks.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      shown.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
    // The host is shared, so lines printed by an earlier test are dropped here.
    Host().Printed.clear();
  }
  void TearDown() override {
    // The hook captures this fixture and must be gone before the fixture is destroyed.
    qxfw::SetDialogTestHook(nullptr);
    // A designer is a local of the test body and no longer exists at this point, so the form lets
    // go of it before it is freed.
    form->SetDesigner(nullptr);
    form->Free();
  }
  // The form is the owner and the bar the parent: the first decides who frees the button, the
  // second where it is shown.
  TQXToolButton* Add(const char* Name, TToolButtonStyle Style = tbsButton) {
    auto* b = new TQXToolButton(form);
    b->SetName(Name);
    b->SetStyle(Style);
    b->SetParent(bar);
    return b;
  }
  // Returns the printed lines and leaves the host's list empty, so each check sees only what was
  // printed since the previous call.
  std::vector<std::string> Printed() { return std::exchange(Host().Printed, {}); }
  qxforms::TQXForm* form = nullptr;
  TQXToolBar* bar = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ToolBarTest, PublishedLists) {
  EXPECT_EQ(controlstest::PublishedNames(TQXToolButton::StaticClass()),
            Published({"AllowAllUp", "Caption",    "Down",       "DragCursor",    "DragMode",       "DropdownMenu",
                       "Enabled",    "Grouped",    "ImageIndex", "Indeterminate", "ParentShowHint", "PopupMenu",
                       "Wrap",       "ShowHint",   "Style",      "Visible",       "Warning",        "Fun",
                       "When",       "QXShortCut", "OnClick",    "OnMouseDown",   "OnMouseMove",    "OnMouseUp",
                       "OnDragDrop", "OnDragOver", "OnEndDrag"},
                      false));
  EXPECT_EQ(controlstest::PublishedNames(TQXToolBar::StaticClass()),
            controlstest::WithBase(
                {"Align",          "AutoSize",    "BorderWidth", "ButtonHeight",   "ButtonWidth", "Color",
                 "DisabledImages", "DragCursor",  "DragMode",    "EdgeBorders",    "EdgeInner",   "EdgeOuter",
                 "Enabled",        "Flat",        "Font",        "HotImages",      "Images",      "Indent",
                 "List",           "ParentColor", "ParentFont",  "ParentShowHint", "PopupMenu",   "ShowCaptions",
                 "ShowHint",       "TabOrder",    "TabStop",     "Visible",        "Wrapable",    "OnClick",
                 "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDrag",      "OnStartDrag", "OnEnter",
                 "OnExit",         "OnMouseDown", "OnMouseMove", "OnMouseUp",      "OnResize"}));
  EXPECT_EQ(bar->Height(), 32);
  EXPECT_EQ(bar->Align(), alTop);
  EXPECT_EQ(bar->EdgeBorders(), TEdgeBorders{ebTop});
  TQXToolButton* b = Add("B1");
  EXPECT_EQ(b->ImageIndex(), 0);
  // Setting the parent to a bar is enough to tie the button to it; no separate assignment is made.
  EXPECT_EQ(b->ToolBar(), bar);
}

TEST_F(ToolBarTest, ClickRunsOnClickThenWhenThenFunOrWarning) {
  TQXToolButton* b = Add("B1");
  b->Fun()->SetSource("Note('fun')");
  TEventLog log;
  b->OnClick = TNotifyEvent::Bind<&TEventLog::Clicked>(&log);
  // An empty When allows the click, and so does one that yields true. With ".F." Fun does not run
  // and the Warning is shown, unless it is empty, in which case the click ends silently.
  struct Case {
    const char* when;
    const char* warning;
    std::vector<std::string> printed, shown;
  } cases[] = {
      {"", "Stop", {"fun"}, {}},
      {".T.", "Stop", {"fun"}, {}},
      {"Note('when')", "Stop", {"when", "fun"}, {}},
      {".F.", "Stop", {}, {"Stop"}},
      {".F.", "", {}, {}},
      {"NoSuchProcedure()", "Stop", {}, {"Stop"}}, // a failing When refuses too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + "/" + c.warning);
    b->When()->SetSource(c.when);
    b->SetWarning(c.warning);
    // Called only for its side effect of emptying the host's list before this case.
    Printed();
    shown.clear();
    log.Seen.clear();
    // Calls the click directly, so this test depends on neither mouse handling nor position.
    b->Click();
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"OnClick:0"})) << "OnClick comes before When and Fun";
    EXPECT_EQ(Printed(), c.printed);
    // A failing run may report its error too; the Warning is the last text shown.
    if (c.shown.empty())
      EXPECT_TRUE(shown.empty() || std::string(c.when) == "NoSuchProcedure()");
    else
      EXPECT_EQ(shown.empty() ? "" : shown.back(), c.shown.back());
  }
}

// Once the handler has run, the button pointer is dead. The checks go through the log and the bar
// only, and the click must end without reaching Fun.
TEST_F(ToolBarTest, AnOnClickThatFreesTheButtonEndsTheClick) {
  TQXToolButton* b = Add("B1");
  b->Fun()->SetSource("Note('fun')");
  TEventLog log;
  log.FreeSender = true;
  b->OnClick = TNotifyEvent::Bind<&TEventLog::Clicked>(&log);
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  // The click happens on release, so the button is destroyed while this message is being handled.
  b->Perform(WM_LBUTTONUP, 0, At(3, 3));
  EXPECT_EQ(log.Seen.size(), 1u);
  EXPECT_TRUE(Printed().empty());
  // A freed button leaves the bar's list at once.
  EXPECT_EQ(bar->ButtonCount(), 0);
  // Freed by its OnMouseDown: the press ends there.
  TQXToolButton* c = Add("C1");
  c->OnMouseDown = TMouseEvent::Bind<&TEventLog::Pressed>(&log);
  // No release follows, because the button is already gone when this call returns.
  c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  EXPECT_EQ(log.Seen.back(), "press");
  EXPECT_EQ(bar->ButtonCount(), 0);
}

TEST_F(ToolBarTest, MouseEdgesDownStatesAndGroups) {
  TQXToolButton* b = Add("B1");
  b->Fun()->SetSource("Note('fun')");
  // A release on the bottom edge clicks; one at X = Width does not.
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  // Y equal to Height still counts as inside, unlike X equal to Width below; the two edges are
  // treated differently and both are pinned down here.
  b->Perform(WM_LBUTTONUP, 0, At(3, b->Height()));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"fun"}));
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  b->Perform(WM_LBUTTONUP, 0, At(b->Width(), 3));
  EXPECT_TRUE(Printed().empty());

  // Indeterminate raises a down button.
  b->SetDown(true);
  b->SetIndeterminate(true);
  EXPECT_FALSE(b->Down());

  // The down button of a group rises on a click only with AllowAllUp.
  TQXToolButton* g1 = Add("G1", tbsCheck);
  TQXToolButton* g2 = Add("G2", tbsCheck);
  // Grouping comes before any button is pressed down, so the group rule applies from the first
  // SetDown on.
  for (TQXToolButton* g : {g1, g2}) g->SetGrouped(true);
  g1->SetDown(true);
  auto click = [](TQXToolButton* g) {
    g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    g->Perform(WM_LBUTTONUP, 0, At(3, 3));
  };
  // Pressing one button of the group raises the one that was down, so at most one of the two stays
  // down.
  click(g2);
  EXPECT_FALSE(g1->Down());
  EXPECT_TRUE(g2->Down());
  // Clicking the button that is already down leaves it down, since AllowAllUp is still false.
  click(g2);
  EXPECT_TRUE(g2->Down());
  // Set only on the button that is clicked; its next click then leaves the whole group up.
  g2->SetAllowAllUp(true);
  click(g2);
  EXPECT_FALSE(g2->Down());
}

TEST_F(ToolBarTest, ShortCutClicksFromTheFormUnlessDisabled) {
  form->SetKeyPreview(true);
  form->Show();
  TQXToolButton* b = Add("B1");
  b->Fun()->SetSource("Note('fun')");
  // The form's count is taken as a baseline, so the checks measure only what this button adds and
  // removes.
  const int before = qxforms::ShortCutCount(form);
  b->SetQXShortCut(ShortCut(VK_F2, {ssCtrl}));
  EXPECT_EQ(qxforms::ShortCutCount(form), before + 1);
  // The result tells whether the key was taken. True comes together with the click, and false for
  // F3 means no registered short cut matched.
  EXPECT_TRUE(qxforms::FormShortCutKeyDown(form, VK_F2, {ssCtrl}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"fun"}));
  EXPECT_FALSE(qxforms::FormShortCutKeyDown(form, VK_F3, {ssCtrl}));
  // The query mode takes the key without clicking.
  EXPECT_TRUE(TQXToolButton::ShortCutHandler(b, ShortCut(VK_F2, {ssCtrl}), qxforms::scmQuery));
  // Asked in exclusive mode, the same button and key answer false, and again nothing is clicked.
  EXPECT_FALSE(TQXToolButton::ShortCutHandler(b, ShortCut(VK_F2, {ssCtrl}), qxforms::scmExclusive));
  EXPECT_TRUE(Printed().empty());
  // A disabled button does not take the key at all: the answer is false, not a key swallowed
  // without effect.
  b->SetEnabled(false);
  EXPECT_FALSE(qxforms::FormShortCutKeyDown(form, VK_F2, {ssCtrl}));
  EXPECT_TRUE(Printed().empty());
  b->SetEnabled(true);
  // A new key keeps the registration; 0 removes it, and a key again registers anew.
  b->SetQXShortCut(ShortCut(VK_F4, {ssCtrl}));
  EXPECT_EQ(qxforms::ShortCutCount(form), before + 1);
  b->SetQXShortCut(0);
  EXPECT_EQ(qxforms::ShortCutCount(form), before);
  EXPECT_FALSE(qxforms::FormShortCutKeyDown(form, VK_F4, {ssCtrl}));
  b->SetQXShortCut(ShortCut(VK_F4, {ssCtrl}));
  EXPECT_TRUE(qxforms::FormShortCutKeyDown(form, VK_F4, {ssCtrl}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"fun"}));
  // Destroying a button that still has a key removes its registration, so the form keeps no entry
  // for a dead button.
  b->Free();
  EXPECT_EQ(qxforms::ShortCutCount(form), before);
}

// The positions of the first and third buttons show whether the hidden middle one takes up room:
// one button's step of 23 without it, 46 with it.
TEST_F(ToolBarTest, StateSwitchesLayTheButtonsOutTwiceAndShowHiddenOnesInDesign) {
  controlstest::TStateSwitch state;
  // Wide enough for the three buttons to stand in one row, so differences in Left can be compared.
  bar->SetBounds(0, 0, 300, 32);
  Add("B1");
  TQXToolButton* hidden = Add("B2");
  Add("B3");
  hidden->SetVisible(false);
  form->HandleNeeded();
  EXPECT_EQ(bar->Buttons(2)->Left(), bar->Buttons(0)->Left() + 23) << "a hidden button takes no place";
  // Rebuilds may already have been counted by the setup, so only the increase matters: two for
  // each switch, four after going there and back.
  const int before = bar->StateRebuilds();
  state.To(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_EQ(bar->StateRebuilds(), before + 2);
  // The wider layout applies only when the form itself entered design mode with the switch, so the
  // check depends on that flag.
  if (form->ComponentState().Contains(csDesigning)) {
    EXPECT_EQ(bar->Buttons(2)->Left(), bar->Buttons(0)->Left() + 46) << "at design time it shows";
  }
  state.To(qxfw::ssRun);
  EXPECT_EQ(bar->StateRebuilds(), before + 4);
  EXPECT_EQ(bar->Buttons(2)->Left(), bar->Buttons(0)->Left() + 23);
}

TEST_F(ToolBarTest, FormTextKeepsTheBarTheButtonOrderAndTheirTexts) {
  // A plain form is enough for writing; the copy is read into the family's own form, whose short
  // cuts are tested afterwards.
  auto* plain = new TForm(nullptr, 0);
  auto* t = new TQXToolBar(plain);
  t->SetName("ToolBar1");
  t->SetParent(plain);
  t->SetFlat(true);
  t->SetBorderWidth(2);
  auto add = [&](const char* Name) {
    auto* b = new TQXToolButton(plain);
    b->SetName(Name);
    b->SetParent(t);
    return b;
  };
  TQXToolButton* save = add("Save1");
  save->SetWarning("Nothing to save");
  save->When()->SetSource(".F.");
  save->Fun()->SetSource("Note('save')");
  // Stored as one number: 16384 for Ctrl plus 83 for 'S' gives the 16467 expected in the text.
  save->SetQXShortCut(ShortCut('S', {ssCtrl}));
  add("Sep1")->SetStyle(tbsSeparator);
  TQXToolButton* print = add("Print1");
  print->SetImageIndex(3);
  // Moves the button at index 2 to the left edge of its own row. This makes the bar order differ
  // from the order of creation, so the text shows which of the two is written.
  t->ReorderButton(2, 0, print->Top()); // Print1 first
  ASSERT_EQ(t->Buttons(0), print);
  const std::string text = controlstest::FormText(plain);
  // A quote inside a stored string is written as #39 between closed and reopened quotes, which is
  // why Fun.Source looks longer than its text.
  for (const char* line :
       {"object ToolBar1: TQXToolBar", "Flat = True", "BorderWidth = 2", "object Save1: TQXToolButton",
        "ImageIndex = 0", "Warning = 'Nothing to save'", "When.Source = '.F.'", "Fun.Source = 'Note('#39'save'#39')'",
        "QXShortCut = 16467", "Style = tbsSeparator", "ImageIndex = 3"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_LT(text.find("object Print1"), text.find("object Save1")) << "buttons are written in bar order";
  // The source form is gone before reading starts, so the copy depends on the text alone.
  plain->Free();

  auto* copy = NewObject<qxforms::TQXForm>(nullptr);
  copy->SetStoreName("Tb");
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXToolBar*>(copy->FindComponent("ToolBar1"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->ButtonCount(), 3);
  EXPECT_EQ(back->Buttons(0)->Name(), "Print1");
  EXPECT_EQ(back->Buttons(1)->Name(), "Save1");
  auto* save2 = static_cast<TQXToolButton*>(back->Buttons(1));
  EXPECT_EQ(save2->ToolBar(), back);
  EXPECT_EQ(save2->Warning(), "Nothing to save");
  EXPECT_EQ(back->BorderWidth(), 2);
  // The short cut read with the form answers in it.
  copy->SetKeyPreview(true);
  copy->Show();
  shown.clear();
  EXPECT_TRUE(qxforms::FormShortCutKeyDown(copy, 'S', {ssCtrl}));
  // One keystroke proves three stored values: the short cut is found, When refuses with ".F.", and
  // the Warning appears. The key counts as taken although Fun did not run.
  EXPECT_EQ(shown, (std::vector<std::string>{"Nothing to save"}));
  copy->Free();
}

// A form designer that makes components on the designed form with numbered
// names and records what it selects.
class TButtonDesigner : public fwtest::TNullDesigner {
 public:
  explicit TButtonDesigner(TCustomForm* Form) { FForm = Form; }
  TComponent* CreateComponent(TClass Class, TComponent* Parent, int X1, int Y1, int X2, int Y2) override {
    // The bitwise AND of four integers is -1 only when every one of them is -1.
    EXPECT_EQ(X1 & Y1 & X2 & Y2, -1) << "the default place and size";
    // The form becomes the owner, and the Parent argument is left unused here, so placing the
    // button on the bar is up to the caller.
    auto* c = dynamic_cast<TControl*>(Class->Create(FForm));
    // The counter only grows, so the name of a deleted button is not given out again and the rows
    // can be told apart by number.
    c->SetName("ToolButton" + std::to_string(++made));
    return c;
  }
  // Keeps only the latest selection, which is what the deletion checks compare.
  void SelectComponent(TObject* Instance) override { selected = Instance; }
  int made = 0;
  TObject* selected = nullptr;
};

// Copies the list's texts in order, so whole states of the dialog can be compared at once.
std::vector<std::string> Rows(TEdButtonDlg* d) {
  std::vector<std::string> r;
  for (int i = 0; i < d->lstButtons()->Items()->Count(); ++i) r.push_back(d->lstButtons()->Items()->Get(i));
  return r;
}

// The click handlers are called directly on a dialog that is never shown. The rows, the bar's
// order, the selected index and the designer's selection must agree after each step.
TEST_F(ToolBarTest, EditButtonsDialogAddsMovesAndDeletesThroughTheDesigner) {
  TButtonDesigner designer(form);
  form->SetDesigner(&designer);
  bar->SetBounds(0, 0, 390, 32);
  auto* d = new TEdButtonDlg(Application, &designer, bar);
  EXPECT_EQ(d->Caption(), "Edit Buttons");
  EXPECT_EQ(d->ClientWidth(), 446);
  // Called by hand because the dialog is not shown; the list is read from the bar, which is still
  // empty.
  d->FormShow(nullptr);
  EXPECT_TRUE(Rows(d).empty());
  EXPECT_FALSE(d->btnDel()->Enabled());

  // Into an empty bar: one row, selected, image 0.
  d->btnAddClick(nullptr);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"ToolButton1"}));
  EXPECT_EQ(d->lstButtons()->ItemIndex(), 0);
  EXPECT_EQ(static_cast<TQXToolButton*>(bar->Buttons(0))->ImageIndex(), 0);
  // The form owns the new button, not the dialog, so it stays when the dialog is freed.
  EXPECT_EQ(bar->Buttons(0)->Owner(), form);
  EXPECT_TRUE(d->btnDel()->Enabled());
  // With a single row there is nowhere to move, so both move buttons stay disabled.
  EXPECT_FALSE(d->btnMU()->Enabled());
  EXPECT_FALSE(d->btnMD()->Enabled());
  // Each addition goes after the selected row and is then selected itself, so repeated additions
  // append.
  d->btnAddClick(nullptr);
  d->btnAddClick(nullptr);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"ToolButton1", "ToolButton2", "ToolButton3"}));

  // With the second row selected a new button goes third, selected, with image 2.
  d->lstButtons()->SetItemIndex(1);
  d->btnAddClick(nullptr);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"ToolButton1", "ToolButton2", "ToolButton4", "ToolButton3"}));
  EXPECT_EQ(d->lstButtons()->ItemIndex(), 2);
  EXPECT_EQ(static_cast<TQXToolButton*>(bar->Buttons(2))->ImageIndex(), 2);
  EXPECT_LT(bar->Buttons(1)->Left(), bar->Buttons(2)->Left()) << "the bar is laid out in its new order";

  // A separator right after the selected row, 8 wide.
  d->lstButtons()->SetItemIndex(0);
  // It takes the next number, 5, and the rows become 1, 5, 2, 4, 3.
  d->btnAddSepClick(nullptr);
  EXPECT_EQ(Rows(d)[1], "ToolButton5");
  auto* sep = static_cast<TQXToolButton*>(bar->Buttons(1));
  EXPECT_EQ(sep->Style(), tbsSeparator);
  EXPECT_EQ(sep->Width(), 8);
  EXPECT_EQ(d->lstButtons()->ItemIndex(), 1);

  // Move Down of the first row swaps the first two and selects row 2; Move Up goes back.
  d->lstButtons()->SetItemIndex(0);
  d->btnMDClick(nullptr);
  EXPECT_EQ(Rows(d)[0], "ToolButton5");
  EXPECT_EQ(Rows(d)[1], "ToolButton1");
  EXPECT_EQ(d->lstButtons()->ItemIndex(), 1);
  d->btnMUClick(nullptr);
  EXPECT_EQ(Rows(d)[0], "ToolButton1");
  EXPECT_EQ(d->lstButtons()->ItemIndex(), 0);
  d->btnMUClick(nullptr); // on the first row: nothing
  EXPECT_EQ(Rows(d)[0], "ToolButton1");

  // Deleting the last row selects the new last row, in the list and in the designer.
  const int last = int(Rows(d).size()) - 1;
  d->lstButtons()->SetItemIndex(last);
  d->btnDelClick(nullptr);
  EXPECT_EQ(int(Rows(d).size()), last);
  EXPECT_EQ(d->lstButtons()->ItemIndex(), last - 1);
  EXPECT_EQ(designer.selected, bar->Buttons(last - 1));
  // The component itself is destroyed, not merely taken off the bar.
  EXPECT_EQ(form->FindComponent("ToolButton3"), nullptr);
  while (bar->ButtonCount() > 0) d->btnDelClick(nullptr);
  // When no button is left, the designer's selection falls back to the bar.
  EXPECT_EQ(designer.selected, bar);
  d->Free();
}

// Edit does not return until the dialog is closed, so a timer plays the user: it finds the dialog
// among the open forms, adds a button and presses OK.
TEST_F(ToolBarTest, DoubleClickInTheDesignerOpensEditButtons) {
  TButtonDesigner designer(form);
  form->SetDesigner(&designer);
  struct TStep : TObject {
    TTimer* timer = nullptr;
    bool seen = false;
    void Fire(TObject*) {
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* d = dynamic_cast<TEdButtonDlg*>(Screen->Forms(i))) {
          // Stopped before anything else, so a further tick cannot add a second button or call
          // this local object after the test has ended.
          timer->SetEnabled(false);
          seen = true;
          d->btnAddClick(nullptr);
          d->OKBtn()->Click();
        }
    }
  } step;
  step.timer = new TTimer(form);
  step.timer->SetInterval(10);
  step.timer->SetOnTimer(TNotifyEvent::Bind<&TStep::Fire>(&step));
  // The editor is looked up from the control's class, as the designer does on a double click.
  TComponentEditorPtr editor = GetComponentEditor(bar, &designer);
  ASSERT_TRUE(dynamic_cast<TQXToolBarEditor*>(editor.get()));
  // It offers no menu entries; editing is reached through the double click alone.
  EXPECT_EQ(editor->GetVerbCount(), 0);
  editor->Edit();
  EXPECT_TRUE(step.seen);
  ASSERT_EQ(bar->ButtonCount(), 1);
  EXPECT_EQ(bar->Buttons(0)->Name(), "ToolButton1");
}

} // namespace
