// The property information manager: an empty information, aliases, moving
// properties by dropping (and scrolling while dragging), and Cancel reading
// the stored state back.
#include "objinsp/npropman.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "objinsp/npropinf.h"
#include "objinsptest.h"
#include "qx/testsupport.h"
#include "qxfw/qxstore.h"

using namespace qxinsp;

namespace {

class PropManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    FreePropertySettingInfo();
    SetPropertySettingFile(dir / "SYSTEM.QXS", true);
  }
  void TearDown() override { FreePropertySettingInfo(); }
  static TTreeNode* Child(TTreeNode* Parent, const std::string& Text) {
    for (int i = 0; i < Parent->Count(); ++i)
      if (Parent->Item(i)->Text() == Text) return Parent->Item(i);
    return nullptr;
  }
  qx::test::ScratchDir dir{"npropman"};
  insptest::TDesignedForm designed;
};

} // namespace

TEST_F(PropManagerTest, AnEmptyInformationLeavesOnlySaveAndCancel) {
  auto* f = NewObject<TPropInfoManForm>(nullptr);
  EXPECT_TRUE(f->SaveBtn->Enabled());
  EXPECT_TRUE(f->CancelBtn->Enabled());
  for (TControl* c : std::initializer_list<TControl*>{f->ClassView, f->PropertyView, f->AliasEdit, f->DeleteBtn,
                                                      f->ExportBtn, f->ImportBtn, f->ValuesGrid})
    EXPECT_FALSE(c->Enabled()) << c->ClassName();
  f->Free();
}

TEST_F(PropManagerTest, EditsReorderAndCancelRestoresTheStoredState) {
  TClassSettingInfo* s = GetClassSetting(designed.Button);
  SavePropertySettingInfo("");
  auto* f = NewObject<TPropInfoManForm>(nullptr);
  TTreeNode* cls = f->ClassView->Items()->GetFirstNode();
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->Text(), "TQXButton");
  EXPECT_EQ(f->ListBox1->Items()->IndexOf("TFont::Graphics") >= 0, true);
  TTreeNode* props = f->PropertyView->Items()->GetFirstNode();
  ASSERT_TRUE(props);
  TTreeNode* font = Child(props, "Font");
  ASSERT_TRUE(font && Child(font, "Size"));
  EXPECT_FALSE(Child(props, "OnClick"));
  TTreeNode* events = nullptr;
  for (int i = 0; i < f->PropertyView->Items()->Count(); ++i)
    if (f->PropertyView->Items()->Item(i)->Level() == 0 && f->PropertyView->Items()->Item(i)->Text() == "Events")
      events = f->PropertyView->Items()->Item(i);
  ASSERT_TRUE(events);
  EXPECT_TRUE(Child(events, "OnClick"));

  // An alias cleared falls back to the name; visibility and pages are set.
  TTreeNode* caption = Child(props, "Caption");
  f->PropertyView->SetSelected(caption);
  f->SetPropertyAlias("Text");
  EXPECT_EQ(s->FindProp("Caption")->Alias, "Text");
  f->SetPropertyAlias("  ");
  EXPECT_EQ(s->FindProp("Caption")->Alias, "Caption");
  f->SetVisibleItem(1);
  f->SetUsedItem(1);
  f->SetMoveItem(0);
  EXPECT_EQ(s->FindProp("Caption")->Visible, 0);
  EXPECT_EQ(s->FindProp("Caption")->PageFlag, 1);
  EXPECT_EQ(s->FindProp("Caption")->MoveFlag, 1);

  // Dropped on its parent a property becomes the first; on the last sibling, the last.
  TTreeNode* width = Child(props, "Width");
  EXPECT_TRUE(f->DropProperty(width, props));
  EXPECT_EQ(s->Props.front()->Name, "Width");
  EXPECT_EQ(props->Item(0)->Text(), "Width");
  TTreeNode* last = props->Item(props->Count() - 1);
  TTreeNode* left = Child(props, "Left");
  std::string lastName = last->Text();
  EXPECT_TRUE(f->DropProperty(left, last));
  EXPECT_EQ(props->Item(props->Count() - 1)->Text(), "Left");
  int leftAt = s->IndexOfProp("Left");
  EXPECT_EQ(s->IndexOfProp(lastName) + 1, leftAt);
  EXPECT_FALSE(f->DropProperty(Child(font, "Size"), props)); // not a sibling nor its parent

  // A value alias edited in the grid.
  f->PropertyView->SetSelected(Child(props, "Kind"));
  ASSERT_TRUE(f->ShownValues());
  f->SetValueAlias(2, "OK button");
  EXPECT_EQ(f->ShownValues()->Aliases[1], "OK button");

  f->Finish(mrCancel);
  f->Free();
  s = GetClassSetting(designed.Button);
  EXPECT_EQ(s->FindProp("Caption")->Visible, 1);
  EXPECT_NE(s->Props.front()->Name, "Width");
  EXPECT_NE(FindValuesSetting("TBitBtnKind::", "TQXButton::QXButton.Kind")->Aliases[1], "OK button");
}

TEST_F(PropManagerTest, DraggingAPropertyScrollsOverTheTreesEdgesAndDropsOnItsParentOrSiblings) {
  TClassSettingInfo* s = GetClassSetting(designed.Button);
  auto* f = NewObject<TPropInfoManForm>(nullptr);
  TTreeView* tv = f->PropertyView;
  TTreeNode* props = tv->Items()->GetFirstNode();
  ASSERT_TRUE(props);
  props->Expand(false);
  TTreeNode* events = props->getNextSibling();
  TTreeNode* font = Child(props, "Font");
  ASSERT_TRUE(events && font);
  font->Expand(false);
  auto yOf = [&](TTreeNode* n) {
    for (int y = 3; y < tv->ClientHeight() - 2; ++y)
      if (tv->GetNodeAt(5, y) == n) return y;
    return -1;
  };
  auto over = [&](TObject* Source, int Y) {
    bool accept = true;
    tv->DragOver(Source, 20, Y, dsDragMove, accept);
    return accept;
  };
  TTreeNode* caption = Child(props, "Caption");
  TTreeNode* sibling = props->Item(0) == caption ? props->Item(1) : props->Item(0);
  tv->SetSelected(caption);
  ASSERT_GT(yOf(caption), 0);
  struct {
    TTreeNode* Dragged;
    TTreeNode* Target;
    bool Want;
  } cases[] = {
      {caption, props, true},          // its parent
      {caption, sibling, true},        // a sibling
      {caption, caption, false},       // itself
      {caption, font->Item(0), false}, // a node of another branch
      {props, sibling, false},         // a root is not dragged
  };
  for (const auto& c : cases) {
    tv->SetSelected(c.Dragged);
    ASSERT_GT(yOf(c.Target), 0) << c.Target->Text();
    EXPECT_EQ(over(tv, yOf(c.Target)), c.Want) << c.Dragged->Text() << " over " << c.Target->Text();
  }
  tv->SetSelected(caption);
  EXPECT_FALSE(over(f->ClassView, yOf(props))) << "only the tree's own drags";
  props->Collapse(false);
  EXPECT_FALSE(over(tv, yOf(events))) << "another root";
  props->Expand(false);
  tv->SetSelected(caption); // collapsing its parent moved the selection there

  // Below the items the tree scrolls down a node per tick; above, up.
  EXPECT_FALSE(over(tv, tv->ClientHeight() - 1));
  EXPECT_TRUE(f->ScrollTimerRunning());
  EXPECT_EQ(f->ScrollDirection(), 1);
  f->Perform(WM_TIMER, 39, 0);
  EXPECT_EQ(tv->TopItem(), props->Item(0));
  f->Perform(WM_TIMER, 39, 0);
  EXPECT_EQ(tv->TopItem(), props->Item(1));
  over(tv, yOf(props->Item(2))); // every drag-over stops the timer first
  EXPECT_FALSE(f->ScrollTimerRunning());
  EXPECT_TRUE(over(tv, yOf(props->Item(3)))); // rows follow the scrolling
  over(tv, 0);
  EXPECT_TRUE(f->ScrollTimerRunning());
  EXPECT_EQ(f->ScrollDirection(), -1);
  // The window timer runs on its own: two ticks reach the first node, and it stays there.
  for (int i = 0; i < 200 && tv->TopItem() != props; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(tv->TopItem(), props);
  f->Perform(WM_TIMER, 39, 0);
  EXPECT_EQ(tv->TopItem(), props);
  // The end of the drag stops it.
  tv->BeginDrag(true);
  tv->EndDrag(false);
  EXPECT_FALSE(f->ScrollTimerRunning());

  // Dropped on its parent, the property goes first.
  tv->SetSelected(caption);
  tv->DragDrop(tv, 20, yOf(props));
  EXPECT_EQ(s->Props.front()->Name, "Caption");
  EXPECT_EQ(props->Item(0), caption);
  f->Free();
}
