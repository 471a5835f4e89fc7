// Speed-button groups, bit-button kinds, radio groups.
#include <gtest/gtest.h>

#include "ui/buttons.h"
#include "ui/radiogroup.h"
#include "ui/forms.h"

namespace {
// Event binds Hit to this object's address, so a Counter has to outlive the last notification that
// can reach it. N counts calls and ignores which sender made them.
struct Counter : TObject {
  int N = 0;
  void Hit(TObject*) { ++N; }
  TNotifyEvent Event() { return TNotifyEvent::Bind<&Counter::Hit>(this); }
};
} // namespace

// A group is the set of speed buttons that share both a nonzero GroupIndex and a parent. The
// clicks on b and elsewhere test both halves of that rule, since elsewhere uses index 1 as well
// but sits on another control.
TEST(SpeedButton, GroupExclusivity) {
  TWinControl bar(nullptr), other(nullptr);
  std::vector<TSpeedButton*> b;
  for (int i = 0; i < 3; ++i) {
    auto* s = new TSpeedButton(&bar);
    s->SetGroupIndex(1);
    s->SetParent(&bar);
    b.push_back(s);
  }
  auto* loose = new TSpeedButton(&bar);
  loose->SetParent(&bar);
  auto* elsewhere = new TSpeedButton(&other);
  elsewhere->SetGroupIndex(1);
  elsewhere->SetParent(&other);

  b[0]->Click();
  EXPECT_TRUE(b[0]->Down());
  elsewhere->Click();
  b[1]->Click();
  EXPECT_FALSE(b[0]->Down());
  EXPECT_TRUE(b[1]->Down());
  EXPECT_TRUE(elsewhere->Down()); // another parent is another group
  b[1]->Click();                  // the last one down stays down
  EXPECT_TRUE(b[1]->Down());
  b[1]->SetDown(false);
  EXPECT_TRUE(b[1]->Down());
  b[2]->SetAllowAllUp(true); // spreads to the whole group
  EXPECT_TRUE(b[0]->AllowAllUp());
  b[1]->Click();
  EXPECT_FALSE(b[1]->Down());
  loose->SetDown(true); // without a group a button never stays down
  EXPECT_FALSE(loose->Down());
  // A button outside a group refuses to stay down, yet a click on it still raises OnClick.
  Counter clicks;
  loose->OnClick = clicks.Event();
  loose->Click();
  EXPECT_EQ(clicks.N, 1);
  // The buttons leave their parents before bar and other go out of scope. The loop covers just the
  // three grouped ones, so loose and elsewhere follow separately.
  for (TSpeedButton* s : b) s->SetParent(nullptr);
  loose->SetParent(nullptr);
  elsewhere->SetParent(nullptr);
}

TEST(BitBtn, Kinds) {
  struct Case {
    TBitBtnKind Kind;
    const char* Caption;
    int Result;
    bool Default, Cancel;
  } cases[] = {
      {bkOK, "OK", mrOk, true, false},
      {bkCancel, "Cancel", mrCancel, false, true},
      {bkYes, "&Yes", mrYes, true, false},
      {bkNo, "&No", mrNo, false, true},
      {bkAbort, "Abort", mrAbort, false, false},
      {bkRetry, "&Retry", mrRetry, false, false},
      {bkIgnore, "&Ignore", mrIgnore, false, false},
      {bkAll, "&All", mrAll, false, false},
      {bkClose, "&Close", mrNone, false, false},
  };
  for (const Case& c : cases) {
    // A fresh button for each row keeps the caption, result and flags of one kind from carrying
    // over into the next.
    TBitBtn b(nullptr);
    b.SetKind(c.Kind);
    EXPECT_EQ(b.Caption(), c.Caption);
    EXPECT_EQ(b.ModalResult(), c.Result) << c.Caption;
    EXPECT_EQ(b.Default(), c.Default) << c.Caption;
    EXPECT_EQ(b.Cancel(), c.Cancel) << c.Caption;
  }
  TBitBtn custom(nullptr);
  custom.SetCaption("Mine");
  // bkCustom must leave a caption that was set beforehand as it is, unlike the kinds in the table,
  // which bring their own.
  custom.SetKind(bkCustom);
  EXPECT_EQ(custom.Caption(), "Mine");
  EXPECT_EQ(GetEnumProp(&custom, "Kind"), "bkCustom");
}

TEST(RadioGroup, ItemsAndExclusivity) {
  TRadioGroup g(nullptr);
  Counter clicks;
  g.OnClick = clicks.Event();
  g.Items()->Add("Red");
  g.Items()->Add("Green");
  g.Items()->Add("Blue");
  ASSERT_EQ(g.ButtonCount(), 3);
  EXPECT_EQ(g.ItemIndex(), -1);
  EXPECT_EQ(g.Buttons(1)->Caption(), "Green");
  g.SetItemIndex(1);
  EXPECT_TRUE(g.Buttons(1)->Checked());
  EXPECT_EQ(clicks.N, 0); // setting ItemIndex is not a click
  // The click travels from the button to the group: ItemIndex follows, the former choice is
  // unchecked and the group's OnClick fires once.
  g.Buttons(2)->Click();  // the person chooses Blue
  EXPECT_EQ(g.ItemIndex(), 2);
  EXPECT_FALSE(g.Buttons(1)->Checked());
  EXPECT_EQ(clicks.N, 1);
  g.SetItemIndex(7); // beyond the items: the last one
  EXPECT_EQ(g.ItemIndex(), 2);
  g.SetItemIndex(-1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.Buttons(i)->Checked());
  g.Items()->Delete(2);
  EXPECT_EQ(g.ButtonCount(), 2);
  // Two items in two columns give one button per column, so the second stands to the right of the
  // first, not below it.
  g.SetColumns(2);
  g.SetBounds(0, 0, 200, 60);
  EXPECT_GT(g.Buttons(1)->Left(), g.Buttons(0)->Left());
  // The published default has to match the index a new group starts with, checked above as -1.
  EXPECT_EQ(GetPropInfo(TRadioGroup::StaticClass(), "ItemIndex")->Default, -1);
}
