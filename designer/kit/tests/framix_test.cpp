// The central component: design defaults for new designers, forms refused
// for design frozen (keys and mouse buttons swallowed, events cleared) and
// given back whole at the return to run state.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "kit/rtdesign.h"
#include "kit/rtmain.h"

using namespace qxkit;

namespace {

// One object plays three parts here: message hook on a button, click handler for both buttons, and
// the query handler of the framix. SetUp wires all three, so a test reads what got through from
// Seen and Clicks.
struct TProbe : TObject, TControlHook {
  void HookMessage(TControl*, TMessage& M, const std::function<void(TMessage&)>& Next) override {
    Seen.push_back(M.Msg);
    Next(M);
  }
  void Clicked(TObject*) { ++Clicks; }
  // The name decides: SetUp calls the form "Frozen", so a query for it comes back false, while a
  // root of another name would be accepted.
  void Refuse(TComponent* Root, bool& Accept) { Accept = Root->Name() != "Frozen"; }
  std::vector<UINT> Seen;
  int Clicks = 0;
};

class FramixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TForm(Application, 0);
    form->SetName("Frozen");
    button = new TButton(form);
    button->SetName("Button1");
    button->SetParent(form);
    other = new TButton(form);
    other->SetName("Button2");
    other->SetParent(form);
    // The handlers and the hook are in place before a test freezes the form, since the tests
    // compare what was there before with what comes back.
    button->OnClick = TNotifyEvent::Bind<&TProbe::Clicked>(&probe);
    other->OnClick = TNotifyEvent::Bind<&TProbe::Clicked>(&probe);
    button->AddHook(&probe);
    fx = new TFramix(nullptr);
    fx->OnAssignQueryDesigner = qxfw::TAssignQueryDesignerProc::Bind<&TProbe::Refuse>(&probe);
  }
  void TearDown() override {
    fx->Free();
    if (form) form->Free();
  }
  void Deliver(TControl* c, UINT msg) {
    TMessage m{msg, MK_LBUTTON, 0, 0};
    c->DeliverMessage(m);
  }
  TForm* form = nullptr;
  TButton *button = nullptr, *other = nullptr;
  TFramix* fx = nullptr;
  TProbe probe;
};

TEST_F(FramixTest, ARefusedFormIsFrozenAndGivenBackAtRun) {
  bool accept = true;
  fx->QueryDesigner(form, accept);
  EXPECT_FALSE(accept);
  ASSERT_NE(fx->FrozenRecord(form), nullptr);
  struct Case {
    UINT Msg;
    bool Reaches;
  } cases[] = {{WM_LBUTTONDOWN, false}, {WM_RBUTTONUP, false}, {WM_MBUTTONDBLCLK, false},
               {WM_KEYDOWN, false},     {WM_MOUSEMOVE, true},  {WM_CHAR, true}};
  for (const Case& c : cases) {
    probe.Seen.clear();
    Deliver(button, c.Msg);
    EXPECT_EQ(!probe.Seen.empty(), c.Reaches) << std::hex << c.Msg;
  }
  EXPECT_FALSE(button->OnClick);
  // Both notifications for the change from 1 to 0 are sent before the record count is checked.
  fx->BuilderStateNotify(1, 0, false);
  fx->BuilderStateNotify(1, 0, true);
  EXPECT_EQ(fx->FrozenCount(), 0);
  probe.Seen.clear();
  Deliver(button, WM_LBUTTONDOWN);
  EXPECT_EQ(probe.Seen, std::vector<UINT>{WM_LBUTTONDOWN});
  ASSERT_TRUE(button->OnClick);
  button->OnClick(button);
  EXPECT_EQ(probe.Clicks, 1);
}

TEST_F(FramixTest, AControlFreedWhileFrozenIsSkippedAndTheRestComesBack) {
  bool accept = true;
  fx->QueryDesigner(form, accept);
  other->Free();
  other = nullptr;
  fx->UnfreezeForm(form);
  EXPECT_EQ(fx->FrozenCount(), 0);
  EXPECT_TRUE(button->OnClick);
  probe.Seen.clear();
  // Exactly one entry in Seen shows that the hook is back on the button and was not put there
  // twice.
  Deliver(button, WM_KEYDOWN);
  EXPECT_EQ(probe.Seen.size(), 1u);
  // A form freed while frozen leaves a record that the next design period drops.
  fx->QueryDesigner(form, accept);
  button->RemoveHook(&probe);
  form->Free();
  form = nullptr;
  fx->BuilderStateNotify(0, 1, false);
  EXPECT_EQ(fx->FrozenCount(), 0);
}

TEST_F(FramixTest, RootComponentsAreNeverDesignedNorFrozenAndDesignersGetTheDefaults) {
  fx->AddRootComponent(form);
  bool accept = true;
  fx->QueryDesigner(form, accept);
  EXPECT_FALSE(accept);
  // Refuse turns this form down by its name as well, so a false answer alone proves little. The
  // missing record is what sets a root component apart from a form that was merely refused.
  EXPECT_EQ(fx->FrozenCount(), 0);
  fx->DefGridX = 16;
  fx->DefSnap = false;
  fx->DefDesignOperation = qxfw::TDesignOperation{qxfw::doAdd};
  auto* d = new TRTDesigner;
  // AssignDesigner is handed just the form, so the designer has to be attached to it first. The
  // defaults are changed before that call, and the designer must then show 16, no snapping and
  // doAdd.
  d->SetForm(form);
  fx->AssignDesigner(form);
  EXPECT_EQ(d->GridX, 16);
  EXPECT_FALSE(d->SnapToGrid);
  EXPECT_EQ(d->DesignOperations, qxfw::TDesignOperation{qxfw::doAdd});
  d->Free();
  button->RemoveHook(&probe);
}

} // namespace
