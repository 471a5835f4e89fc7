// The family's page control: the page list written through Pages, page
// changes with their command-language texts, focus that will not leave, tabs
// of hidden pages, state switches, design drops, Ctrl+Tab, form text and the
// page title editors.
#include "controls/qxpagecontrol.h"

#include <gtest/gtest.h>

#include "controlstest.h"
#include "forms/vpageedit.h"
#include "formstest.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

using namespace qxcontrols;
using formstest::Host;
using formstest::TCountingDesigner;

namespace {

// The form is stored as "Pgs" and both page events call Note, which prints its argument.
// Host().Printed therefore becomes a trace of the page changes, in order, that the tests compare.
class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    // The key is the form's store name and the called name in capitals, so it works together with
    // SetStoreName("Pgs") below.
    Host().Sources["PGS.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
    form = NewObject<qxforms::TQXForm>(nullptr);
    form->SetStoreName("Pgs");
    form->SetBounds(0, 0, 400, 300);
    pc = new TQXPageControl(form);
    pc->SetName("Pages1");
    pc->SetParent(form);
    pc->PageChanging()->SetSource("Note('changing')");
    pc->PageChanged()->SetSource("Note('changed')");
    // Drops whatever the setup printed, so each test starts with an empty trace.
    Host().Printed.clear();
  }
  void TearDown() override {
    // Designers are locals of the tests and are gone by now, so the form must forget its pointer
    // before it is freed.
    form->SetDesigner(nullptr);
    form->Free();
  }
  // Writes the captions as the Pages property would. The list lives only for the call.
  void SetPages(std::initializer_list<const char*> Captions) {
    TStringList l;
    for (const char* c : Captions) l.Add(c);
    pc->SetPages(&l);
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> r;
    for (int i = 0; i < pc->Pages()->Count(); ++i) r.push_back(pc->Pages()->Get(i));
    return r;
  }
  // Returns the trace and empties it in one step. Two calls in a row never see the same entries,
  // and a bare Printed() throws away what was collected so far.
  std::vector<std::string> Printed() { return std::exchange(Host().Printed, {}); }
  qxforms::TQXForm* form = nullptr;
  TQXPageControl* pc = nullptr;
};

TEST_F(PageControlTest, WritingPagesRenamesAddsFreesAndChoosesThePage) {
  // An empty list gets "Default" (the caller's list grows) and that page is selected.
  TStringList empty;
  pc->SetPages(&empty);
  EXPECT_EQ(empty.Count(), 1);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Default"}));
  EXPECT_EQ(pc->PageIndex(), 0);
  // The page control, not the form, owns the pages it makes, so they are freed with it.
  EXPECT_EQ(pc->Page(0)->Owner(), pc);
  EXPECT_TRUE(pc->Page(0)->Visible());

  // One row holds the captions before, the page chosen, the captions written and the page expected
  // after. A page of -1 means that none is chosen.
  struct Case {
    std::vector<std::string> before;
    int page;
    std::vector<std::string> written;
    int after;
  } cases[] = {
      // More captions: renamed and added; page 0 stays on page 0 (not the last page).
      {{"A", "B", "C"}, 0, {"a", "b", "c", "d"}, 0},
      {{"A", "B", "C"}, 1, {"a", "b", "c", "d"}, 1},
      // No page chosen before: the last page.
      {{"A", "B", "C"}, -1, {"a", "b", "c", "d"}, 3},
      // Fewer captions free the surplus from the end; a page past the end goes to the last.
      {{"A", "B", "C", "D"}, 1, {"x", "y"}, 1},
      {{"A", "B", "C", "D"}, 3, {"x", "y"}, 1},
  };
  for (const Case& c : cases) {
    // Marks a failure with a number that differs for each row: four captions written with page 0
    // give 40, with page -1 give 39, and two captions with page 3 give 23.
    SCOPED_TRACE(c.written.size() * 10 + c.page);
    TStringList before, written;
    for (const auto& s : c.before) before.Add(s);
    for (const auto& s : c.written) written.Add(s);
    TStringList one;
    one.Add("only");
    // Cuts the control down to one page, so the pages of the previous row do not carry over into
    // this one.
    pc->SetPages(&one);
    pc->SetPages(&before);
    // Must follow the writing of the captions, because SetPages chooses a page itself.
    pc->SetPageIndex(c.page);
    TQXTabSheet* first = pc->Page(0);
    pc->SetPages(&written);
    EXPECT_EQ(Captions(), c.written);
    EXPECT_EQ(pc->PageCount(), int(c.written.size()));
    EXPECT_EQ(pc->PageIndex(), c.after);
    // Compared by address: a rename keeps the sheet, and with it the controls placed on it.
    EXPECT_EQ(pc->Page(0), first) << "existing pages are kept";
    EXPECT_EQ(pc->TabCaptions(), c.written);
    for (int i = 0; i < pc->PageCount(); ++i) EXPECT_EQ(pc->Page(i)->Visible(), i == c.after);
  }
}

TEST_F(PageControlTest, PageChangesRunBothTextsOnceAndTheSamePageRunsNone) {
  SetPages({"One", "Two", "Three"});
  pc->SetPageIndex(0);
  // Discards the texts run while the pages were made and the first one chosen.
  Printed();
  pc->SetPageIndex(2);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"changing", "changed"}));
  EXPECT_EQ(pc->ActivePage(), pc->Page(2));
  EXPECT_EQ(pc->TabIndex(), 2);
  // The page already active is chosen again, once by sheet and once by index; neither runs a text.
  pc->SetActivePage(pc->Page(2));
  pc->SetPageIndex(2);
  EXPECT_TRUE(Printed().empty());

  // A sheet of another page control is ignored.
  auto* other = new TQXPageControl(nullptr);
  auto* stranger = new TQXTabSheet(other);
  stranger->SetPageControl(other);
  pc->SetActivePage(stranger);
  EXPECT_EQ(pc->ActivePage(), pc->Page(2));
  other->Free();

  // A click on a tab asks OnChanging, switches, and tells OnChange after.
  std::vector<std::string> log;
  // Derived from TObject so that its methods can be bound as events. Changing leaves its flag
  // untouched, which lets the page change go on.
  struct Sink : TObject {
    std::vector<std::string>* log;
    void Change(TObject*) { log->push_back("OnChange"); }
    void Changing(TObject*, bool&) { log->push_back("OnChanging"); }
  } sink;
  sink.log = &log;
  pc->OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  pc->OnChanging = TTabChangingEvent::Bind<&Sink::Changing>(&sink);
  // A point three pixels inside the second tab gets the press and the release of the mouse, which
  // together make a click.
  TRect r = pc->TabRect(1);
  pc->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
  pc->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  EXPECT_EQ(pc->PageIndex(), 1);
  // The events and the texts are kept in two separate logs, so each pair has a checked order, but
  // the order between the pairs is not compared.
  EXPECT_EQ(log, (std::vector<std::string>{"OnChanging", "OnChange"}));
  EXPECT_EQ(Printed(), (std::vector<std::string>{"changing", "changed"}));

  // Walking the pages: cyclic, from the ends when the page is not one of them.
  EXPECT_EQ(pc->FindNextPage(pc->Page(2), true, false), pc->Page(0));
  EXPECT_EQ(pc->FindNextPage(pc->Page(0), false, false), pc->Page(2));
  EXPECT_EQ(pc->FindNextPage(nullptr, true, false), pc->Page(0));
  EXPECT_EQ(pc->FindNextPage(nullptr, false, false), pc->Page(2));
  pc->Page(2)->SetTabVisible(false);
  EXPECT_EQ(pc->FindNextPage(pc->Page(1), true, true), pc->Page(0));
  // Backward from page 1, which the click above made active, so page 0 comes next.
  pc->SelectNextPage(false);
  EXPECT_EQ(pc->PageIndex(), 0);
  EXPECT_EQ(pc->FindNextPage(nullptr, true, true), pc->Page(0));
}

TEST_F(PageControlTest, FocusThatWillNotLeaveKeepsThePageAndStillRunsBothTexts) {
  SetPages({"One", "Two"});
  pc->SetPageIndex(0);
  form->Show();
  auto* edit = new TEdit(form);
  edit->SetParent(pc->Page(0));
  // Its Exit handler puts the focus straight back into the edit, so the focus can never leave the
  // page.
  struct Stubborn : TObject {
    TEdit* edit;
    void Exit(TObject*) { edit->SetFocus(); }
  } stubborn;
  stubborn.edit = edit;
  edit->SetFocus();
  ASSERT_EQ(form->ActiveControl(), edit);
  // Hooked only now, when the edit already has the focus, so that leaving it is the first thing
  // the handler sees.
  edit->OnExit = TNotifyEvent::Bind<&Stubborn::Exit>(&stubborn);
  Printed();
  TRect r = pc->TabRect(1);
  pc->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
  pc->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  EXPECT_EQ(pc->ActivePage(), pc->Page(0));
  EXPECT_EQ(pc->TabIndex(), 0) << "the tab selection goes back";
  // Both texts run although the page stays, so a text must not take "changed" as proof that
  // another page is active.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"changing", "changed"}));
  // Lets the focus go for the second half; the same click now succeeds.
  edit->OnExit = nullptr;

  // With the focus let go, the page changes and the focus moves to the new page's first control.
  auto* other = new TEdit(form);
  other->SetParent(pc->Page(1));
  pc->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
  pc->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  EXPECT_EQ(pc->ActivePage(), pc->Page(1));
  EXPECT_EQ(form->ActiveControl(), other);

  // Ctrl+Tab from inside the page steps to the next page, Ctrl+Shift+Tab back.
  TShiftState ctrl{ssCtrl};
  // The key message sent below carries only the Tab key; Ctrl and Shift are read from the keyboard
  // state, which has to be set first.
  SetCurrentKeyboardState(ctrl);
  // Sent to the form, which passes it on to the page control. With two pages both steps wrap:
  // forward from 1 gives 0, and back from 0 gives 1.
  form->Perform(CM_DIALOGKEY, VK_TAB, 0);
  EXPECT_EQ(pc->ActivePage(), pc->Page(0));
  SetCurrentKeyboardState(TShiftState{ssCtrl, ssShift});
  form->Perform(CM_DIALOGKEY, VK_TAB, 0);
  EXPECT_EQ(pc->ActivePage(), pc->Page(1));
  // The keyboard state is shared, so the held keys are released for the code that runs later.
  SetCurrentKeyboardState(TShiftState{});
}

TEST_F(PageControlTest, HiddenTabsSheetIndexAndCaptions) {
  SetPages({"One", "Two", "Three"});
  pc->SetPageIndex(1);
  // Hiding a tab does not change the active page: ActivePage keeps the sheet, while PageIndex has
  // no tab to point to and answers -1.
  pc->Page(1)->SetTabVisible(false);
  EXPECT_EQ(pc->TabCaptions(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(pc->ActivePage(), pc->Page(1));
  EXPECT_EQ(pc->PageIndex(), -1) << "the active page has no tab";
  pc->Page(1)->SetTabVisible(true);
  EXPECT_EQ(pc->TabCaptions(), (std::vector<std::string>{"One", "Two", "Three"}));

  // A sheet's caption is its tab's; moving a sheet moves its tab.
  pc->Page(2)->SetCaption("Third");
  EXPECT_EQ(pc->TabCaptions()[2], "Third");
  // Moves the last of One, Two, Third to the front and shifts the others along: Third, One, Two.
  pc->Page(2)->SetPageIndex(0);
  EXPECT_EQ(pc->TabCaptions(), (std::vector<std::string>{"Third", "One", "Two"}));
  try {
    // With three pages the valid indexes are 0 to 2. The move is refused with both limits in the
    // message, and the order stays as it was.
    pc->Page(0)->SetPageIndex(3);
    ADD_FAILURE() << "moved past the last page";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
  }
  EXPECT_EQ(pc->Page(0)->Caption(), "Third");

  // A freed page leaves: no active page when it was the active one.
  TQXTabSheet* active = pc->ActivePage();
  active->Free();
  EXPECT_EQ(pc->PageCount(), 2);
  EXPECT_EQ(pc->ActivePage(), nullptr);
  EXPECT_EQ(pc->TabIndex(), -1);
  EXPECT_EQ(pc->TabCaptions(), (std::vector<std::string>{"Third", "One"}));
}

TEST_F(PageControlTest, StateSwitchesReselectThePageRunningBothTextsTwiceEachTime) {
  controlstest::TStateSwitch state;
  SetPages({"One", "Two", "Three"});
  pc->SetPageIndex(1);
  // Creates the window handles first, so that whatever this runs is discarded below and not
  // counted with the switch.
  form->HandleNeeded();
  Printed();
  state.To(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_EQ(pc->PageIndex(), 1);
  // One reselection leaves the page and comes back, and each half runs both texts, which makes
  // four entries. It happens before and after the switch, so a switch prints eight.
  const std::vector<std::string> twice = {"changing", "changed", "changing", "changed"};
  std::vector<std::string> both = twice;
  both.insert(both.end(), twice.begin(), twice.end());
  EXPECT_EQ(Printed(), both) << "leaving and coming back, before and after the switch";
  EXPECT_EQ(pc->StateRecreations(), 0) << "page controls are not made again";
  state.To(qxfw::ssRun);
  EXPECT_EQ(pc->PageIndex(), 1);
  EXPECT_EQ(Printed(), both);
}

TEST_F(PageControlTest, ControlDroppedInDesignGoesOntoTheActivePage) {
  TCountingDesigner designer;
  form->SetDesigner(&designer);
  // The drop rule applies in design mode, so the form is put into it before a control is placed on
  // the page control.
  form->SetDesigning(true);
  form->HandleNeeded();
  ASSERT_EQ(pc->PageCount(), 0);
  auto* button = new TButton(form);
  button->SetParent(pc);
  EXPECT_EQ(button->Parent(), pc) << "moved when the posted message arrives";
  // Delivers the posted message. The move is not done inside SetParent, so until here the button's
  // parent is the page control itself.
  Application->ProcessMessages();
  // There was no page to take the button, so one was made with the same "Default" caption that an
  // empty list gives.
  ASSERT_EQ(pc->PageCount(), 1);
  EXPECT_EQ(pc->Page(0)->Caption(), "Default");
  EXPECT_EQ(button->Parent(), pc->Page(0));
  // The designer is told that the form has changed.
  EXPECT_GT(designer.modified, 0);

  // A second drop goes to the page then active; a control taken away first stays where it went.
  SetPages({"Default", "Second"});
  pc->SetPageIndex(1);
  auto* label = new TLabel(form);
  label->SetParent(pc);
  auto* gone = new TButton(form);
  gone->SetParent(pc);
  // Moved away while its message is still waiting. When it arrives, the control is no longer on
  // the page control and must be left alone.
  gone->SetParent(form);
  Application->ProcessMessages();
  EXPECT_EQ(label->Parent(), pc->Page(1));
  EXPECT_EQ(gone->Parent(), form);
  form->SetDesigning(false);
}

TEST_F(PageControlTest, FormTextKeepsPagesTextsAndOwnership) {
  // A plain form is used for writing, and a TQXForm reads the text back further down.
  auto* plain = new TForm(nullptr, 0);
  auto* p = new TQXPageControl(plain);
  p->SetName("Pages1");
  p->SetParent(plain);
  p->PageChanging()->SetSource("Note('changing')");
  p->PageChanged()->SetSource("Note('changed')");
  TStringList captions;
  captions.Add("Orders");
  captions.Add("Items");
  p->SetPages(&captions);
  p->SetPageIndex(1);
  p->Page(0)->SetName("Sheet1");
  p->Page(1)->SetName("Sheet2");
  // The form owns the edit although its parent is a page, so it is found by name through the form
  // after reading, while the pages belong to the page control.
  auto* edit = new TEdit(plain);
  edit->SetName("Edit1");
  edit->SetParent(p->Page(1));
  const std::string text = controlstest::FormText(plain);
  for (const char* line :
       {"object Pages1: TQXPageControl", "PageIndex = 1", "pageChanging.Source = 'Note('#39'changing'#39')'",
        "PageChanged.Source = 'Note('#39'changed'#39')'", "object Sheet1: TQXTabSheet", "Caption = 'Orders'",
        "object Edit1: TEdit"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The captions are stored in the sheet objects, so Pages is not written as well; TabVisible is
  // left out because the sheets still have its default.
  EXPECT_EQ(text.find("Pages ="), std::string::npos);
  EXPECT_EQ(text.find("TabVisible"), std::string::npos);
  plain->Free();

  auto* copy = NewObject<qxforms::TQXForm>(nullptr);
  copy->SetStoreName("Pgs");
  Printed();
  controlstest::ReadFormText(text, copy);
  EXPECT_TRUE(Printed().empty()) << "reading a form runs no texts";
  auto* back = dynamic_cast<TQXPageControl*>(copy->FindComponent("Pages1"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->PageCount(), 2);
  EXPECT_EQ(back->Page(0)->Owner(), back) << "the page control owns the pages read with it";
  EXPECT_EQ(back->Page(1)->Caption(), "Items");
  EXPECT_EQ(back->PageIndex(), 1);
  EXPECT_TRUE(back->Page(1)->Visible());
  EXPECT_FALSE(back->Page(0)->Visible());
  EXPECT_EQ(back->TabCaptions(), (std::vector<std::string>{"Orders", "Items"}));
  // Checks that the edit is back on the second page; a missing edit gives null and fails the
  // comparison without being dereferenced.
  EXPECT_EQ(copy->FindComponent("Edit1") ? static_cast<TControl*>(copy->FindComponent("Edit1"))->Parent() : nullptr,
            back->Page(1));
  // Shows that the texts were read and do run now, so the silence above came from the reading and
  // not from lost texts.
  back->SetPageIndex(0);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"changing", "changed"}));
  copy->Free();
}

// The page title dialog, opened by a double click in the designer and from the inspector's line.
TEST_F(PageControlTest, EditorsEditThePagesInTheTitleDialog) {
  SetPages({"One", "Two"});
  TCountingDesigner designer;
  // Prepares a step to run inside a dialog that is still to open. Edit does not return while the
  // dialog is up, so a 10 ms timer looks for it among the open forms. The returned pointer must
  // stay alive until Edit is back, because the timer calls into it.
  auto answer = [&](std::function<void(qxforms::TQXNotebookEditDlg*)> Step) {
    struct TStep : TObject {
      std::function<void(qxforms::TQXNotebookEditDlg*)> step;
      TTimer* timer;
      void Fire(TObject*) {
        // Switched off first, so the step runs once and the timer does not call a step that has
        // since been freed.
        timer->SetEnabled(false);
        for (int i = 0; i < Screen->FormCount(); ++i)
          if (auto* d = dynamic_cast<qxforms::TQXNotebookEditDlg*>(Screen->Forms(i))) step(d);
      }
    };
    auto* s = new TStep;
    s->step = std::move(Step);
    s->timer = new TTimer(form);
    s->timer->SetInterval(10);
    s->timer->SetOnTimer(TNotifyEvent::Bind<&TStep::Fire>(s));
    return std::unique_ptr<TStep>(s);
  };
  {
    // Adds a third page and renames the first. The cells are addressed by column and row, and the
    // row is the page's index.
    auto step = answer([](qxforms::TQXNotebookEditDlg* d) {
      d->AddClick(nullptr);
      d->Grid()->SetCells(0, 0, "First");
      d->ExitClick(nullptr);
    });
    TComponentEditorPtr editor = GetComponentEditor(pc, &designer);
    // The cast proves that this editor is the one registered for the page control.
    ASSERT_TRUE(dynamic_cast<TQXPageControlEditor*>(editor.get()));
    editor->Edit();
  }
  EXPECT_EQ(pc->PageCount(), 3);
  EXPECT_EQ(pc->Page(0)->Caption(), "First");

  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(pc, "Pages"), 1, nullptr, pc->ClassType());
  ASSERT_TRUE(dynamic_cast<TQXPageControlListProperty*>(prop.get()));
  // The editor learns its object and property here; GetValue and Edit below work on this entry.
  prop->SetPropEntry(0, pc, GetPropInfo(pc, "Pages"));
  // The inspector shows this fixed text and not the captions.
  EXPECT_EQ(prop->GetValue(), "(Setup page title)");
  EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
  {
    auto step = answer([](qxforms::TQXNotebookEditDlg* d) {
      d->Grid()->SetCells(0, 2, "Last");
      d->ExitClick(nullptr);
    });
    prop->Edit();
  }
  EXPECT_EQ(pc->Page(2)->Caption(), "Last");
}

} // namespace
