// Tab order edited with badges: the four modes, restore on a confirmed
// Cancel, the start refused for containers without two windowed children,
// the edit ended by a second tab-order message, no components made meanwhile.
#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "forms/qxscreen.h"
#include "product/taborderhook.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

using namespace qxproduct;

namespace {

class TabOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    Form = new qxforms::TQXForm(Application);
    Form->SetStoreName("Orders");
    Form->SetBounds(50, 50, 400, 300);
    Panel = new TPanel(Form);
    Panel->SetName("Panel1");
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, 380, 260);
    SavedHook = DialogHook;
    DialogHook = [this](TDialogRequest& R) {
      Asked.push_back(R.Text);
      return Answer;
    };
  }
  void TearDown() override {
    if (TabOrderEditActive()) EndTabOrderEdit();
    DialogHook = SavedHook;
    Form->Free();
    Application->ProcessMessages();
  }
  // Edits named E0.. with tab orders 0.. in a row on the panel.
  void MakeEdits(int Count) {
    for (int i = 0; i < Count; ++i) {
      auto* e = new TEdit(Form);
      e->SetName("E" + std::to_string(Edits.size()));
      e->SetParent(Panel);
      e->SetBounds(10 + int(Edits.size()) * 70, 40, 60, 22);
      Edits.push_back(e);
    }
  }
  bool Start(TControl* Target) {
    TMessage m{QXM_TABORDEREDIT, 1, 0, 0};
    return TabOrderHook(Form, Target, m);
  }
  // A click in the middle of the control, as the designer hands it on.
  void Click(TWinControl* C) {
    TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10), 0};
    EXPECT_TRUE(TabOrderHook(Form, C, m));
  }
  void Mode(int Item) {
    TZiriDidForm* d = TabOrderDialog();
    ASSERT_NE(d, nullptr);
    d->RadioGroup1->SetItemIndex(Item);
    d->ModeClick(d->RadioGroup1);
  }
  std::vector<int> Orders() {
    std::vector<int> v;
    for (TEdit* e : Edits) v.push_back(e->TabOrder());
    return v;
  }
  std::vector<int> Shown() {
    std::vector<int> v;
    for (TEdit* e : Edits) v.push_back(BadgeOf(e) ? BadgeOf(e)->Number() : -1);
    return v;
  }
  qxforms::TQXForm* Form = nullptr;
  TPanel* Panel = nullptr;
  std::vector<TEdit*> Edits;
  TDialogHook SavedHook;
  std::vector<std::string> Asked;
  int Answer = mrYes;
};

TEST_F(TabOrderTest, SequenceFromZeroNumbersTheClickedControlsInTurn) {
  MakeEdits(3);
  ASSERT_TRUE(Start(Panel));
  ASSERT_TRUE(TabOrderEditActive());
  EXPECT_EQ(TabOrderEditContainer(), Panel);
  EXPECT_TRUE(qxforms::TQXScreenPanel::TabOrderEditing);
  ASSERT_EQ(TabOrderBadges().size(), 3u);
  ASSERT_NE(TabOrderDialog(), nullptr);
  EXPECT_EQ(TabOrderDialog()->Caption(), "TabOrder Control - Panel1");
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  for (TYellowPanel* b : TabOrderBadges()) {
    EXPECT_EQ(b->State(), bsYellow);
    EXPECT_EQ(b->Width(), 14);
    EXPECT_EQ(b->Left(), b->Control()->Left());
  }
  // C, A, B.
  Click(Edits[2]);
  Click(Edits[0]);
  // The badge stands for its control.
  TMessage onBadge{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0};
  EXPECT_TRUE(TabOrderHook(Form, BadgeOf(Edits[1]), onBadge));
  EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 0}));
  for (TEdit* e : Edits) EXPECT_EQ(BadgeOf(e)->State(), bsRed) << e->Name();
  EXPECT_EQ(TabOrderNextNumber(), 0) << "back to the start after the last";
  EXPECT_EQ(TabOrderDialog()->SpinEdit1->Text(), "0");
  EXPECT_TRUE(TabOrderChanged());

  // OK keeps the order and ends the edit.
  TabOrderDialog()->BitBtn1->Click();
  Application->ProcessMessages();
  EXPECT_FALSE(TabOrderEditActive());
  EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 0}));
  EXPECT_FALSE(qxforms::TQXScreenPanel::TabOrderEditing);
  EXPECT_EQ(Panel->ControlCount(), 3) << "badges freed";
}

TEST_F(TabOrderTest, TheOtherModes) {
  struct Case {
    const char* Name;
    int Mode;
    std::vector<int> Clicks; // by tab order at the time of the click
    std::vector<int> Expected;
  } cases[] = {
      // The first click takes its own number as the start, the next gets 3.
      {"from cursor", tmSequenceCursor, {2, 4}, {0, 1, 2, 4, 3}},
      // Orders 1 and 4 exchange; the others stay.
      {"swap", tmSwap, {1, 4}, {0, 4, 2, 3, 1}},
      // The control with 4 picked, then 1 clicked: it moves to 1, 1..3 shift up.
      {"insert", tmInsert, {4, 1}, {0, 2, 3, 4, 1}},
  };
  MakeEdits(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int i = 0; i < 5; ++i) Edits[size_t(i)]->SetTabOrder(i);
    ASSERT_TRUE(Start(Panel));
    Mode(c.Mode);
    EXPECT_EQ(TabOrderModeNow(), c.Mode);
    for (size_t k = 0; k < c.Clicks.size(); ++k) {
      TEdit* target = nullptr;
      for (TEdit* e : Edits)
        if (e->TabOrder() == c.Clicks[k]) target = e;
      ASSERT_NE(target, nullptr);
      Click(target);
      if (k == 0 && c.Mode == tmSwap) EXPECT_EQ(BadgeOf(target)->State(), bsBlue);
      if (k == 0 && c.Mode == tmInsert) EXPECT_EQ(BadgeOf(target)->State(), bsLime);
    }
    EXPECT_EQ(Orders(), c.Expected);
    EXPECT_EQ(Shown(), c.Expected);
    EndTabOrderEdit();
  }
}

TEST_F(TabOrderTest, ACancelAfterChangesAsksAndYesBringsTheOldOrderBack) {
  MakeEdits(3);
  ASSERT_TRUE(Start(Panel));
  Click(Edits[2]);
  Click(Edits[1]);
  ASSERT_EQ(Orders(), (std::vector<int>{2, 1, 0}));
  Answer = mrNo;
  TabOrderDialog()->BitBtn3->Click();
  EXPECT_EQ(Asked, std::vector<std::string>{"Are you sure to CANCEL?"});
  EXPECT_TRUE(TabOrderEditActive()) << "No keeps the dialog";
  Answer = mrYes;
  TabOrderDialog()->BitBtn3->Click();
  Application->ProcessMessages();
  EXPECT_FALSE(TabOrderEditActive());
  EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
  // Cancel without changes closes without a question.
  Asked.clear();
  ASSERT_TRUE(Start(Panel));
  TabOrderDialog()->BitBtn3->Click();
  Application->ProcessMessages();
  EXPECT_TRUE(Asked.empty());
  EXPECT_FALSE(TabOrderEditActive());
}

TEST_F(TabOrderTest, StartRefusalsEndingMessagesAndNoCreationMeanwhile) {
  MakeEdits(1);
  EXPECT_TRUE(Start(Panel)) << "the message is answered";
  EXPECT_FALSE(TabOrderEditActive()) << "one windowed child is not enough";
  TMessage other{WM_LBUTTONDOWN, 0, 0, 0};
  EXPECT_FALSE(TabOrderHook(Form, Panel, other)) << "no edit: other messages pass";

  MakeEdits(1);
  ASSERT_TRUE(Start(Panel));
  ASSERT_TRUE(TabOrderEditActive());
  // Closing is refused with the dialog's error text.
  TMessage close{WM_CLOSE, 0, 0, 0};
  EXPECT_TRUE(TabOrderHook(Form, Form, close));
  EXPECT_EQ(Asked, std::vector<std::string>{"sorry, it's ZiriDid's time!"});
  TMessage move{WM_MOUSEMOVE, 0, 0, 0};
  EXPECT_FALSE(TabOrderHook(Form, Panel, move));
  // No component is made while the edit is on.
  EXPECT_EQ(qxforms::CreateFormComponent(Form, "TEdit", "E9", "Panel1", true, 5, 5), nullptr);
  EXPECT_EQ(Form->FindComponent("E9"), nullptr);
  // A second tab-order message ends the edit; so does the state change.
  EXPECT_TRUE(Start(Panel));
  EXPECT_FALSE(TabOrderEditActive());
  EXPECT_EQ(TabOrderDialog(), nullptr);
  ASSERT_TRUE(Start(Panel));
  TMessage state{QXM_STATECHANGEEDIT, 0, 0, 0};
  EXPECT_TRUE(TabOrderHook(Form, Form, state));
  EXPECT_FALSE(TabOrderEditActive());
}

} // namespace
