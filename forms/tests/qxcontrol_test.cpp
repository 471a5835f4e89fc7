// The control pattern: expression results, entry, exit and click run through
// the engine; the short-cut registry; the input method memory.
#include "forms/qxcontrol.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "formstest.h"
#include "data/qxdb.h"
#include "db/datasource.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/rtintf.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

using namespace qxforms;
using formstest::Host;

namespace {

TEST(ControlPattern, ResultTests) {
  // The text test looks at the result's text and refuses "F" for a character value too; the
  // logical test refuses it only as type L. Types U and E fail both, and an empty source, type 0,
  // passes both.
  struct Case {
    uint8_t type;
    const char* text;
    bool text_test, logical_test;
  } cases[] = {
      {0, "", true, true}, // empty source
      {'L', "T", true, true},  {'L', "F", false, false}, {'C', "F", false, true},       {'N', "0", true, true},
      {'U', "", false, false}, {'E', "", false, false},  {'D', "20200101", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.type)) + c.text);
    EXPECT_EQ(PassesTextTest(c.type, c.text), c.text_test);
    EXPECT_EQ(PassesLogicalTest(c.type, c.text), c.logical_test);
  }
}

// Drives TQXControlExpressions and the short-cut registry directly on plain edits, buttons and
// memos, so no control class of this library stands between the test and the rules.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Printed.clear();
    Host().Sources["CTL.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Ctl");
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      dialogs.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
  }
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
  }
  TQXForm* form = nullptr;
  std::vector<std::string> dialogs;
};

TEST_F(ControlTest, EntryAndExitFollowWhen) {
  auto* edit = new TEdit(form);
  TQXControlExpressions x(edit);
  x.Init()->SetSource("Note(1)");
  x.Out()->SetSource("Note(2)");
  std::vector<std::string> log;
  // The callbacks stand in for what a control does itself, enabling or disabling and calling its
  // handlers. Logging them makes their order comparable.
  auto usable = [&](bool u) { log.push_back(u ? "usable" : "unusable"); };
  auto enter = [&] { log.push_back("OnEnter"); };
  auto exit = [&] { log.push_back("OnExit"); };

  // Entering always starts by making the control usable, since an earlier refusal may have
  // disabled it. After that comes either OnEnter or "unusable".
  struct Case {
    const char* when;
    std::vector<std::string> entered, printed;
  } cases[] = {
      {"", {"usable", "OnEnter"}, {"1", "2"}}, {".T.", {"usable", "OnEnter"}, {"1", "2"}},
      {"'F'", {"usable", "unusable"}, {}}, // the text test refuses a character "F"
      {".F.", {"usable", "unusable"}, {}},     {"1 + 'a'", {"usable", "unusable"}, {}},
  };
  dialogs.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    x.When()->SetSource(c.when);
    log.clear();
    Host().Printed.clear();
    x.Enter(usable, enter);
    EXPECT_EQ(log, c.entered);
    x.Exit(usable, exit);
    EXPECT_EQ(Host().Printed, c.printed) << "Init on entry, Out on exit only after a passed When";
    // After a passed When the log ends with OnExit, "usable"; after a refusal it is "usable"
    // alone. Either way the control can be entered again.
    EXPECT_EQ(log.back(), "usable");
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnExit"), c.printed.empty() ? 0 : 1);
  }

  // A designed control runs nothing.
  qxfw::SetComponentDesigning(edit, true);
  log.clear();
  // Not even the first "usable" is reported, although the source left from the last case would
  // otherwise produce it.
  x.Enter(usable, enter);
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, ClickRunsFunOrShowsTheWarning) {
  auto* button = new TButton(form);
  TQXControlExpressions x(button);
  x.Fun()->SetSource("Note(7)");
  std::vector<std::string> log;
  auto clicked = [&] { log.push_back("OnClick"); };

  x.Click(true, "Not now", clicked);
  EXPECT_EQ(log, (std::vector<std::string>{"OnClick"}));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"7"}));

  x.When()->SetSource(".F.");
  dialogs.clear();
  x.Click(true, "Not now", clicked);
  // Still only the "7" of the first click: a refusing When keeps Fun from running.
  EXPECT_EQ(Host().Printed.size(), 1u);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Not now"}));
  x.Click(true, "", clicked);
  EXPECT_EQ(dialogs.size(), 1u) << "an empty warning shows nothing";
  x.Click(false, "Not now", clicked);
  EXPECT_EQ(dialogs.size(), 1u) << "a disabled button runs nothing after OnClick";
  // Four clicks, four entries: OnClick fires before any check, so neither a refusal nor a disabled
  // button holds it back.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(ControlTest, ExpressionWriterCopiesTheSourceOnly) {
  auto* button = new TButton(form);
  TQXControlExpressions x(button);
  qxhost::TQXMacroObject other(nullptr);
  other.SetSource("Note(3)");
  qxhost::TQXMacroObject* kept = x.Fun();
  int changes = 0;
  struct TCounter : TObject {
    int* n;
    void Changed(TObject*) { ++*n; }
  } counter;
  // Must be set before the first change, as the handler counts through this pointer.
  counter.n = &changes;
  kept->OnChange = TNotifyEvent::Bind<&TCounter::Changed>(&counter);
  AssignExpression(kept, &other);
  AssignExpression(kept, &other);
  // The control keeps its own expression object and takes over only the text, so `other` can go
  // away without harm.
  EXPECT_EQ(x.Fun(), kept);
  EXPECT_EQ(kept->GetSource(), "Note(3)");
  EXPECT_EQ(changes, 1) << "an equal source is not assigned again";
  // Tells whether there is a source worth writing; it is how empty expressions stay out of a form
  // image.
  EXPECT_TRUE(ExpressionStored(kept));
  EXPECT_FALSE(ExpressionStored(x.When()));
  // `counter` is declared after `x` and so destroyed before it. Detaching the handler leaves no
  // way for the expression to call into a dead object.
  kept->OnChange = nullptr;
}

TEST_F(ControlTest, EnterMovesToTheNextTabStop) {
  auto* a = new TEdit(form);
  a->SetParent(form);
  auto* b = new TEdit(form);
  b->SetParent(form);
  // A window that is not visible cannot take the focus, so the form is shown before SetFocus.
  form->Show();
  a->SetFocus();
  uint16_t key = VK_RETURN;
  // Return counts as handled and is set to 0, so the edit does not see it as well. With Shift the
  // move goes backwards, and any other key passes untouched.
  EXPECT_TRUE(HandleEnterExitKey(a, key, {}));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(form->ActiveControl(), b);
  key = VK_RETURN;
  HandleEnterExitKey(b, key, {ssShift});
  EXPECT_EQ(form->ActiveControl(), a);
  key = 'A';
  EXPECT_FALSE(HandleEnterExitKey(a, key, {}));
  EXPECT_EQ(key, 'A');
  form->Hide();
}

// ---- Short cuts -------------------------------------------------------------------------------------

std::vector<std::string> gCalls;
// Set to true to let the memo claim a key in the exclusive pass.
bool gClaim = false;
// Logs name and mode before it decides, so a handler that declines is recorded too. It never
// claims the key exclusively, and answers query and act alike: only for Ctrl+S and only while the
// control is enabled.
bool ButtonHandler(TComponent* c, TShortCut sc, int mode) {
  gCalls.push_back(c->Name() + ":" + std::to_string(mode));
  if (mode == scmExclusive) return false;
  auto* b = static_cast<TControl*>(c);
  return sc == ShortCut('S', {ssCtrl}) && b->Enabled();
}
// Answers only in the exclusive pass. Its constant false in the act pass is what shows whose
// answer the caller receives.
bool MemoHandler(TComponent* c, TShortCut, int mode) {
  gCalls.push_back(c->Name() + ":" + std::to_string(mode));
  return mode == scmExclusive && gClaim;
}

TEST_F(ControlTest, ShortCutsAreDispatchedPerFormAndMode) {
  form->SetKeyPreview(true);
  // The form owns every button, whatever its parent. InPanel therefore counts among the form's
  // short cuts although it sits in the panel.
  auto make = [&](TWinControl* parent, const char* name) {
    auto* b = new TButton(form);
    b->SetName(name);
    b->SetParent(parent);
    return b;
  };
  TButton* first = make(form, "First");
  TButton* second = make(form, "Second");
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  TButton* inPanel = make(panel, "InPanel");
  auto* memo = new TMemo(form);
  memo->SetName("Memo");
  memo->SetParent(form);
  RegisterShortCut(MemoHandler, memo);
  RegisterShortCut(ButtonHandler, first);
  RegisterShortCut(ButtonHandler, second);
  RegisterShortCut(ButtonHandler, inPanel);
  RegisterShortCut(ButtonHandler, second); // replaced, not added
  EXPECT_EQ(ShortCutCount(form), 4);
  form->Show();

  gCalls.clear();
  // Only the panel is disabled, and InPanel's own Enabled is untouched. The registry has to look
  // at the parents too, as the handler would still accept the key.
  panel->SetEnabled(false);
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl})) << "the act pass answers what the last handler called said";
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Second:2", "First:2", "Memo:2", "Second:0", "First:0", "Memo:0"}))
      << "last registered first; the disabled panel's button is left out";
  // With the memo gone the act pass ends with First, which accepts, so the same key is now
  // reported as handled.
  UnregisterShortCuts(memo);
  gCalls.clear();
  EXPECT_TRUE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Second:2", "First:2", "Second:0", "First:0"}));
  // Registering anew puts the memo at the end of the list, and since the list is asked backwards
  // it now comes first.
  RegisterShortCut(MemoHandler, memo);

  gCalls.clear();
  EXPECT_TRUE(ControlShortCutKeyDown(first, 'S', {ssCtrl}));
  EXPECT_EQ(gCalls.back(), "Second:1") << "the query stops at the last registered that answers";

  gClaim = true;
  gCalls.clear();
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  EXPECT_EQ(gCalls.back(), "Memo:2") << "a claim in mode 2 ends the processing";
  EXPECT_EQ(gCalls.front(), "Memo:2") << "the memo registered last is asked first";
  // The exclusive claim also decides the query: no button is offered the key while the memo wants
  // it.
  EXPECT_FALSE(ControlShortCutKeyDown(first, 'S', {ssCtrl}));
  gClaim = false;

  form->SetKeyPreview(false);
  gCalls.clear();
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  // With KeyPreview off not even the exclusive pass runs.
  EXPECT_TRUE(gCalls.empty());
  form->SetKeyPreview(true);

  // Another form active: this form's short cuts rest.
  auto* other = NewObject<TForm>(nullptr);
  other->Show();
  gCalls.clear();
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  EXPECT_TRUE(gCalls.empty());
  other->Free();

  // A freed control leaves; the form's own destruction drops the rest.
  second->Free();
  // Four were registered and Second is gone. Without the memo First and InPanel remain, and they
  // leave when TearDown frees the form.
  EXPECT_EQ(ShortCutCount(form), 3);
  UnregisterShortCuts(memo);
  EXPECT_EQ(ShortCutCount(form), 2);
  form->Hide();
}

TEST(ImeManager, KeepsOnlyInstalledNames) {
  InitApplication();
  TQXImeManager m;
  // Screen is shared by the whole program, so the list is emptied first. An empty list is also a
  // case of its own: then only the locale's input method is accepted.
  Screen->Imes()->Clear();
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(TQXImeManager::LocaleIme(), "zh_TW.UTF-8");
  m.SetImeName("fcitx");
  EXPECT_EQ(m.GetImeName(), "") << "not installed";
  m.SetImeName("zh_TW.UTF-8");
  EXPECT_EQ(m.GetImeName(), "zh_TW.UTF-8") << "the locale's input method is always there";
  Screen->Imes()->Add("fcitx");
  Screen->Imes()->Add("ibus");
  m.SetImeName("ibus");
  EXPECT_EQ(m.GetImeName(), "ibus");
  // The same name was accepted while the list was empty. Now that the list has entries it must be
  // among them, so the setting is ignored and ibus stays.
  m.SetImeName("zh_TW.UTF-8");
  EXPECT_EQ(m.GetImeName(), "ibus") << "the screen's list holds what is installed";
  // With true the remembered name is given, with false none at all.
  EXPECT_EQ(m.ImeForEntry(true), "ibus");
  EXPECT_EQ(m.ImeForEntry(false), "");
  TQXImeManager fresh;
  EXPECT_EQ(fresh.ImeForEntry(true), "fcitx") << "the first installed one without a default";
  Screen->Imes()->Clear();
  unsetenv("LC_ALL");
}

} // namespace

namespace {

// The least a control must do to use a data binding: hold it as a member and pass on the removal
// of components.
class TBoundEdit : public TEdit {
 public:
  explicit TBoundEdit(TComponent* AOwner) : TEdit(AOwner), Binding(this) {}
  TQXDataBinding Binding;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TEdit::Notification(AComponent, Operation);
    // Without this call the binding would keep a pointer to a data set that has been freed.
    if (Operation == opRemove) Binding.ComponentRemoved(AComponent);
  }
};

TEST_F(ControlTest, DataBindingFollowsItsDataSet) {
  auto* ds = NewObject<TQXDataset>(form);
  ds->SetName("Customer");
  auto* edit = new TBoundEdit(form);
  edit->Binding.SetDataSet(ds);
  edit->Binding.SetDataField("NAME");
  edit->Binding.SetReadOnly(true);
  EXPECT_EQ(edit->Binding.Link()->DataSource(), ds->RelDataSource()) << "the data set's own data source";
  EXPECT_EQ(edit->Binding.DataField(), "NAME");
  EXPECT_TRUE(edit->Binding.ReadOnly());
  EXPECT_FALSE(edit->Binding.BeginUserChange()) << "a closed data set cannot edit";

  // Cuts the link by hand while the binding still knows its data set; Loaded() must restore the
  // connection from that.
  edit->Binding.Link()->SetDataSource(nullptr);
  edit->Binding.Loaded();
  EXPECT_EQ(edit->Binding.Link()->DataSource(), ds->RelDataSource());

  // Freeing the data set reaches the edit as an opRemove notification. The binding then forgets
  // the data set, the data source and also the field name.
  ds->Free();
  EXPECT_EQ(edit->Binding.DataSet(), nullptr);
  EXPECT_EQ(edit->Binding.Link()->DataSource(), nullptr);
  EXPECT_EQ(edit->Binding.DataField(), "");
  // Clearing a binding that is already empty must be harmless.
  edit->Binding.SetDataSet(nullptr);
  EXPECT_EQ(edit->Binding.Link()->DataSource(), nullptr);
}

} // namespace
