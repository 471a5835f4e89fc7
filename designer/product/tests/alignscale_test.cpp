// The align and scale tool windows: every align button with and without
// assign mode, equal spacing with its remainder, the work list of a selection,
// the scale limits and the windows' lifetime.
#include <gtest/gtest.h>

#include "dialoglog.h"
#include "layerfixture.h"
#include "product/alignscale.h"
#include "product/layermanager.h"
#include "ui/menus.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "ui/timer.h"

using namespace qxproduct;

namespace {

class AlignTest : public producttest::LayeredForm {
 protected:
  void SetUp() override {
    LayeredForm::SetUp();
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    a = Make<TButton>("A", form, -1, 10, 10, 50, 20);
    b = Make<TButton>("B", form, -1, 40, 50, 80, 30);
    c = Make<TButton>("C", form, -1, 100, 90, 30, 40);
    AssignMode = false;
  }
  void TearDown() override {
    AssignMode = false;
    LayeredForm::TearDown();
  }
  void Place(const std::vector<std::array<int, 4>>& boxes) {
    TControl* cs[] = {a, b, c};
    for (size_t i = 0; i < boxes.size(); ++i) cs[i]->SetBounds(boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]);
  }
  TButton *a = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(AlignTest, EveryButtonByTheGroupOrByTheFirstSelectedControl) {
  // The work list is B, A, C: B is the reference in assign mode.
  struct Case {
    TQXAlignKind Kind;
    bool Assign;
    int A, B, C; // the new left or top
  } cases[] = {
      {akLeft, false, 10, 10, 10},       {akLeft, true, 40, 40, 40},       {akRight, false, 80, 50, 100},
      {akRight, true, 70, 40, 90},       {akTop, false, 10, 10, 10},       {akTop, true, 50, 50, 50},
      {akBottom, false, 110, 100, 90},   {akBottom, true, 60, 50, 40},     {akHCenter, false, 45, 30, 55},
      {akHCenter, true, 55, 40, 65},     {akVCenter, false, 60, 55, 50},   {akVCenter, true, 55, 50, 45},
      {akWindowH, false, 140, 170, 230}, {akWindowH, true, 140, 170, 230}, {akWindowV, false, 90, 130, 170},
      {akWindowV, true, 90, 130, 170},
  };
  for (const Case& k : cases) {
    Place({{10, 10, 50, 20}, {40, 50, 80, 30}, {100, 90, 30, 40}});
    EXPECT_TRUE(AlignControls({b, a, c}, k.Kind, k.Assign));
    bool horizontal = k.Kind == akLeft || k.Kind == akRight || k.Kind == akHCenter || k.Kind == akWindowH;
    auto pos = [&](TControl* x) { return horizontal ? x->Left() : x->Top(); };
    EXPECT_EQ(pos(a), k.A) << int(k.Kind) << " assign " << k.Assign;
    EXPECT_EQ(pos(b), k.B) << int(k.Kind) << " assign " << k.Assign;
    EXPECT_EQ(pos(c), k.C) << int(k.Kind) << " assign " << k.Assign;
    // The other axis never moves.
    EXPECT_EQ(horizontal ? a->Top() : a->Left(), 10);
  }
  // Aligned already: nothing moved.
  EXPECT_FALSE(AlignControls({a}, akLeft, false));
}

TEST_F(AlignTest, EqualSpacingSpreadsTheRemainderAndKeepsTheEnds) {
  // 0, 60 and 300, each 50 wide: room 200, step 100.
  Place({{0, 0, 50, 20}, {60, 0, 50, 20}, {300, 0, 50, 20}});
  EXPECT_TRUE(AlignControls({c, a, b}, akSpaceH, false));
  EXPECT_EQ(b->Left(), 150);
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(c->Left(), 300);
  // Two controls without assign mode: nothing happens.
  EXPECT_FALSE(AlignControls({a, c}, akSpaceH, false));

  // Five controls 10 wide over a span with 3 left over for 4 gaps: the step is
  // rounded up and one gap is a pixel narrower.
  std::vector<TControl*> five{a, b, c};
  auto* d4 = Make<TButton>("D4", form, -1, 0, 0, 10, 10);
  auto* e5 = Make<TButton>("E5", form, -1, 0, 0, 10, 10);
  five.push_back(d4);
  five.push_back(e5);
  struct Case {
    int LastLeft;
    std::vector<int> Gaps;
  } cases[] = {{123, {21, 21, 21, 20}}, {121, {21, 20, 20, 20}}, {120, {20, 20, 20, 20}}};
  for (const Case& k : cases) {
    int lefts[] = {0, 5, 50, 70, k.LastLeft};
    for (size_t i = 0; i < five.size(); ++i) five[i]->SetBounds(lefts[i], 0, 10, 10);
    AlignControls(five, akSpaceH, false);
    std::vector<int> gaps;
    for (size_t i = 1; i < five.size(); ++i) gaps.push_back(five[i]->Left() - five[i - 1]->Left() - 10);
    EXPECT_EQ(gaps, k.Gaps) << k.LastLeft;
  }
  // Vertically the same with tops and heights.
  for (size_t i = 0; i < 3; ++i) five[i]->SetBounds(0, int(i == 2 ? 300 : i * 60), 10, 50);
  AlignControls({a, b, c}, akSpaceV, false);
  EXPECT_EQ(b->Top(), 150);
}

TEST_F(AlignTest, AssignModeSpacesAcrossTheParentAndOverlapsGoByCentres) {
  // Assign mode: three 50 wide in a 400 wide parent, (400 - 150) div 4 = 62.
  Place({{0, 0, 50, 20}, {10, 0, 50, 20}, {20, 0, 50, 20}});
  AlignControls({a, b, c}, akSpaceH, true);
  int pw = form->Width();
  int step = (pw - 150) / 4;
  EXPECT_EQ(a->Left(), step);
  EXPECT_EQ(b->Left(), step + 50 + step);
  EXPECT_EQ(c->Left(), pw - step - 50);
  // Overlapping without assign mode: centres a step apart between the ends.
  Place({{0, 0, 100, 20}, {10, 0, 100, 20}, {60, 0, 100, 20}});
  AlignControls({a, b, c}, akSpaceH, false);
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(b->Left(), 30);
  EXPECT_EQ(c->Left(), 60);
}

TEST_F(AlignTest, TheWorkListLeavesOutNestedSelectionsAndOtherParents) {
  auto* panel = Make<TPanel>("Box1", form, -1, 200, 100, 150, 100);
  auto* inner = Make<TEdit>("Inner1", panel, -1, 10, 10, 60, 20);
  Attach();
  // A panel and an edit inside it, both selected: only the panel moves.
  Select({panel, inner, c});
  std::vector<TControl*> work = SelectedControls(d);
  EXPECT_EQ(work, (std::vector<TControl*>{panel, c}));
  AlignControls(work, akRight, false);
  EXPECT_EQ(panel->Left(), 200);
  EXPECT_EQ(c->Left(), 320);
  EXPECT_EQ(inner->Left(), 10);
  // Only those sharing the first entry's parent move.
  AlignControls({inner, a, b}, akLeft, false);
  EXPECT_EQ(a->Left(), 10);
  EXPECT_EQ(b->Left(), 40);
}

TEST_F(AlignTest, TheWindowsReportMissingDesignersSelectionsAndBadScales) {
  fwtest::TDialogLog dialogs;
  ShowAlignsForm();
  TQXAlignsForm* aligns = AlignsForm();
  ASSERT_NE(aligns, nullptr);
  EXPECT_EQ(aligns->Caption(), "QXAligns Form");
  EXPECT_EQ(aligns->LeftButton->Hint(), "Align left edges");
  // No designed form in front.
  try {
    aligns->LeftButton->Click();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Designer doesn't exist"); }
  Attach();
  form->Show();
  ASSERT_EQ(qxfw::FindVisibleDesignedForm(), form);
  aligns->LeftButton->Click();
  EXPECT_EQ(dialogs.Texts, std::vector<std::string>{"No Components are selected."});
  // Centring vertically in the window in assign mode leaves assign mode on.
  Select({b, a});
  aligns->CheckBox1->Click();
  ASSERT_TRUE(AssignMode);
  aligns->WVButton->Click();
  EXPECT_TRUE(AssignMode);
  EXPECT_EQ(b->Top(), 50 + form->ClientHeight() / 2 - 45);
  EXPECT_TRUE(d->GetModified());

  ShowScaleForm();
  TQXScaleForm* scale = ScaleForm();
  ASSERT_NE(scale, nullptr);
  struct Case {
    const char* Text;
    int Width;
    const char* Message;
  } cases[] = {{"100", 80, ""},
               {"24", 80, "Scaling factor must between 25 and 400"},
               {"401", 80, "Scaling factor must between 25 and 400"},
               {"abc", 80, "abc is not a valid integer value"},
               {"", 80, ""},
               {"50", 40, ""},
               {"400", 320, ""}};
  for (const Case& k : cases) {
    dialogs.Texts.clear();
    b->SetBounds(40, 50, 80, 30);
    scale->Edit1->SetText(k.Text);
    scale->OKBtn->Click();
    EXPECT_EQ(b->Width(), k.Width) << k.Text;
    EXPECT_EQ(dialogs.Texts.empty() ? std::string() : dialogs.Texts.front(), k.Message) << k.Text;
  }
  EXPECT_EQ(b->Left(), 160);
  EXPECT_EQ(scale->Edit1->Text(), "400");
  Select({});
  scale->OKBtn->Click();
  EXPECT_EQ(dialogs.Texts.back(), "No Components are selected!");

  // A switch into run frees both windows.
  TForm* mainForm = Application->MainForm();
  Application->SetMainForm(form);
  // The hub's switch alone: the program's hooks (controller, builder) are set aside.
  const qxfw::TSystemHooks saved = qxfw::SystemHooks();
  qxfw::SystemHooks() = qxfw::TSystemHooks{};
  qxfw::SystemHooks().CheckDesignRight = [] { return true; };
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_NE(AlignsForm(), nullptr);
  qxfw::SetSystemState(qxfw::ssRun);
  qxfw::SystemHooks() = saved;
  Application->SetMainForm(mainForm);
  EXPECT_EQ(AlignsForm(), nullptr);
  EXPECT_EQ(ScaleForm(), nullptr);
}

TEST_F(AlignTest, TheEditAndViewMenuItemsOpenTheToolWindows) {
  Attach();
  auto* menu = new TMainMenu(form);
  std::vector<TMenuItem*> items;
  for (const char* name : {"menuEditAlign", "menuEditScale", "menuViewLayerManager"}) {
    auto* item = new TMenuItem(menu);
    item->SetName(name);
    menu->Items()->Add(item);
    items.push_back(item);
  }
  auto findItem = qxfw::SystemHooks().FindMenuItem;
  qxfw::SystemHooks().FindMenuItem = [&](const std::string& name) -> TMenuItem* {
    for (TMenuItem* i : items)
      if (i->Name() == name) return i;
    return nullptr;
  };
  qxfw::BindMenuCommands();
  qxfw::SystemHooks().FindMenuItem = findItem;
  items[0]->Click();
  ASSERT_NE(AlignsForm(), nullptr);
  EXPECT_TRUE(AlignsForm()->Visible());
  // Escape closes the align window, which frees itself.
  AlignsForm()->CheckBox1->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  Application->ProcessMessages();
  EXPECT_EQ(AlignsForm(), nullptr);
  items[1]->Click();
  ASSERT_NE(ScaleForm(), nullptr);
  EXPECT_TRUE(ScaleForm()->Visible());
  ScaleForm()->CancelBtn->Click();
  Application->ProcessMessages();
  EXPECT_EQ(ScaleForm(), nullptr);
  items[2]->Click();
  ASSERT_NE(LayerManager(), nullptr);
  EXPECT_TRUE(LayerManager()->Visible());
}

TEST_F(AlignTest, AMovedContainerGivesItsComponentTheNewDesignPosition) {
  Attach();
  auto* timer = new TTimer(form);
  timer->SetName("Timer1");
  qxfw::TRTCompContainer* container = qxfw::CreateCompContainer(form, form, {150, 200}, false);
  container->SetComponent(timer);
  Select({b, timer});
  std::vector<TControl*> work = SelectedControls(d);
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[1], container);
  EXPECT_TRUE(AlignControls(work, akLeft, true));
  EXPECT_EQ(container->Left(), 40);
  EXPECT_EQ(timer->DesignInfo(), int32_t((uint32_t(container->Top()) << 16) | 40u));
}
