// The list box over a field and the routines the entry controls share.
#include "grids/qxlist.h"

#include <gtest/gtest.h>

#include "editsdata.h"
#include "gridstest.h"
#include "ui/forms.h"

using namespace qxgrids;

namespace {

TEST(EntryRoutines, TextsAndRectangles) {
  // Blank means empty or spaces only. Integer means digits with an optional leading minus: a lone
  // "-" passes, while a plus sign or a trailing space does not.
  struct Case {
    const char* text;
    bool blank, integer;
  } cases[] = {{"", true, false},    {"   ", true, false},  {"-12", false, true}, {"-", false, true},
               {"+1", false, false}, {"12 ", false, false}, {"007", false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsBlankText(c.text), c.blank) << "[" << c.text << "]";
    EXPECT_EQ(IsIntegerText(c.text), c.integer) << "[" << c.text << "]";
  }
  // Each edge moves inward by the amount: left 10 + 2 = 12, right 30 - 2 = 28. A negative amount
  // grows the rectangle.
  EXPECT_EQ(ShrinkRect({10, 20, 30, 40}, 2), (TRect{12, 22, 28, 38}));
  EXPECT_EQ(ShrinkRect({10, 20, 30, 40}, -1), (TRect{9, 19, 31, 41}));
  // Pixel metrics depend on the font in use, so the sizes are only compared with each other.
  TFont font;
  font.SetSize(10);
  const int small = GetFontHeight(&font), smallWidth = GetFontAvgWidth(&font);
  font.SetSize(20);
  EXPECT_GT(GetFontHeight(&font), small);
  EXPECT_GT(GetFontAvgWidth(&font), smallWidth);
  EXPECT_GT(smallWidth, 0);
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridstest::RequireEngine();
    items = std::make_unique<gridstest::TItemsTable>();
    // The form owns the list, so the fixture keeps a plain pointer and never frees it.
    list = new TQXList(items->Form);
    list->SetName("List1");
    list->SetParent(items->Form);
    for (const char* s : {"A", "B", "C"}) list->Items()->Add(s);
  }
  std::unique_ptr<gridstest::TItemsTable> items;
  TQXList* list = nullptr;
};

TEST_F(ListTest, TextSelectsItemsAndMultiSelectJoinsThemInListOrder) {
  list->SetText("B");
  EXPECT_EQ(list->ItemIndex(), 1);
  list->SetText("D"); // not an item: nothing selected
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->GetText(), "");
  list->SetMultiSelect(true);
  // Given in reverse on purpose: the text read back follows the item order, not the order of the
  // assignment.
  list->SetText("C,A");
  EXPECT_TRUE(list->Selected(0));
  EXPECT_FALSE(list->Selected(1));
  EXPECT_TRUE(list->Selected(2));
  EXPECT_EQ(list->GetText(), "A,C");
}

TEST_F(ListTest, PositionsAndTextsGoToTheirFields) {
  list->SetDataSet(items->Table);
  // A number field: 0 shows no selection, 1 the first item; a pick stores its position.
  list->SetDataField("QTY");
  EXPECT_EQ(list->ItemIndex(), -1);
  items->Table->Edit();
  items->Table->FieldByName("QTY")->SetAsInteger(1);
  EXPECT_EQ(list->ItemIndex(), 0);
  // Positions in the field count from 1, so index 2 is stored as 3.
  list->SetItemIndex(2);
  list->Click();
  items->Table->Post();
  EXPECT_EQ(items->Table->FieldByName("QTY")->AsInteger(), 3);
  // A text field takes the item's text, several as a comma list.
  list->SetDataField("NAME");
  list->SetMultiSelect(true);
  list->SetText("A,C");
  // The table left edit state with the Post above and Edit is not called again, so the list itself
  // has to start the edit.
  list->Click();
  items->Table->Post();
  EXPECT_EQ(items->Table->FieldByName("NAME")->AsString(), "A,C");
}

TEST_F(ListTest, EnterExitMovesToTheNeighbourTabStops) {
  auto* before = new TEdit(items->Form);
  before->SetParent(items->Form);
  before->SetTabOrder(0);
  list->SetTabOrder(1);
  auto* after = new TEdit(items->Form);
  after->SetParent(items->Form);
  after->SetTabOrder(2);
  list->SetEnterExit(true);
  items->Form->Show();
  for (auto [shift, target] :
       {std::pair{TShiftState{}, static_cast<TWinControl*>(after)}, {TShiftState{ssShift}, before}}) {
    // The previous pass left the focus on a neighbour, so it is brought back first. Messages are
    // pumped after the focus call and again after the key, so queued focus changes are done before
    // the check.
    list->SetFocus();
    Application->ProcessMessages();
    qx::test::PressKey(list, VK_RETURN, shift);
    Application->ProcessMessages();
    EXPECT_TRUE(target->Focused());
  }
}

} // namespace
