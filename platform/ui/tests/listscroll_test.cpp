// The list box's own vertical scroll bar: when it shows, what a press on each of its parts
// does, thumb dragging and the mouse wheel; presses on it leave the selection alone.
#include "ui/stdctrls.h"
#include "ui/scrollbar.h"
#include "uitest.h"

namespace {
struct TScrollListFixture : TFormFixture {
  TListBox* list;
  explicit TScrollListFixture(int items) {
    list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 120, 4 + 16 * 5); // five rows show
    for (int i = 0; i < items; ++i) list->Items()->Add("Item " + std::to_string(i));
  }
  void Press(int x, int y) {
    list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    list->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  int BarX() const { return list->Width() - 2 - 8; }
};
} // namespace

TEST(ListScroll, BarShowsOnlyWhileItemsOverflow) {
  TScrollListFixture few(5);
  EXPECT_FALSE(few.list->VertScrollBarShown());
  EXPECT_EQ(few.list->ItemRect(0).Right, few.list->Width() - 2);
  TScrollListFixture many(20);
  EXPECT_TRUE(many.list->VertScrollBarShown());
  EXPECT_EQ(many.list->VertScrollBarRect(), Rect(120 - 2 - 16, 2, 120 - 2, 84 - 2));
  // Items leave room for the bar.
  EXPECT_EQ(many.list->ItemRect(0).Right, many.list->VertScrollBarRect().Left);
}

TEST(ListScroll, PressesOnTheBarScrollByPart) {
  TScrollListFixture f(20);
  f.list->SetItemIndex(2);
  // Each press: where along the bar (client Y), the top index afterwards.
  struct Case {
    int y;
    int top;
  };
  const Case cases[] = {
      {84 - 2 - 4, 1},                      // down arrow: one line
      {84 - 2 - 4, 2},   {2 + 4, 1},        // up arrow
      {84 - 2 - 20, 6},                     // the track below the thumb: a page of five
      {84 - 2 - 20, 11}, {84 - 2 - 20, 15}, // no further than the last page
      {84 - 2 - 4, 15},  {2 + 20, 10},      // the track above the thumb: a page back
  };
  for (const Case& c : cases) {
    f.Press(f.BarX(), c.y);
    EXPECT_EQ(f.list->TopIndex(), c.top) << "press at " << c.y;
  }
  EXPECT_EQ(f.list->ItemIndex(), 2); // the selection never moved
}

TEST(ListScroll, ThumbDragAndWheel) {
  TScrollListFixture f(20);
  int y = 2 + 16 + 2; // on the thumb at the top of the track
  f.list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.BarX(), y));
  f.list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.BarX(), 200));
  EXPECT_EQ(f.list->TopIndex(), 15); // dragged to the end
  f.list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.BarX(), -50));
  EXPECT_EQ(f.list->TopIndex(), 0);
  f.list->Perform(WM_LBUTTONUP, 0, MAKELPARAM(f.BarX(), -50));
  f.list->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(f.BarX(), 200));
  EXPECT_EQ(f.list->TopIndex(), 0); // released: moving no longer scrolls
  // The wheel: three lines a notch, within the range.
  f.list->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(f.list->TopIndex(), 3);
  f.list->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, -120 * 10), 0);
  EXPECT_EQ(f.list->TopIndex(), 15);
  f.list->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(f.list->TopIndex(), 12);
  f.list->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(f.list->TopIndex(), 0);
  f.list->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(f.list->TopIndex(), 15);
}
