// Scroll boxes follow their children: ranges without CalcAutoRange, scroll messages move them.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>

#include "ui/scrollbox.h"
#include "qtevents.h"
#include "ui/scrollbar.h"

namespace {
struct FreeIt {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
TCustomControl* Child(TScrollBox* box, int x, int y, int w, int h) {
  auto* c = new TCustomControl(box);
  c->SetParent(box);
  c->SetBounds(x, y, w, h);
  return c;
}
} // namespace

TEST(ScrollRange, FollowsTheChildren) {
  std::unique_ptr<TScrollBox, FreeIt> box(new TScrollBox(nullptr));
  box->SetBounds(0, 0, 100, 80);
  TCustomControl* a = Child(box.get(), 10, 10, 30, 20);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 40);
  EXPECT_EQ(box->VertScrollBar()->Range(), 30);
  TCustomControl* far = Child(box.get(), 250, 150, 40, 30);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 290);
  EXPECT_EQ(box->VertScrollBar()->Range(), 180);
  far->SetLeft(300); // moved
  EXPECT_EQ(box->HorzScrollBar()->Range(), 340);
  far->SetHeight(50); // sized
  EXPECT_EQ(box->VertScrollBar()->Range(), 200);
  // Scrolling moves the children but keeps the range.
  box->HorzScrollBar()->SetPosition(100);
  EXPECT_EQ(a->Left(), -90);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 340);
  // A child that goes takes its extent with it; the position stays within the new range.
  far->Free();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 40);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(a->Left(), 10);
  // Without AutoScroll the range is the program's.
  box->SetAutoScroll(false);
  box->HorzScrollBar()->SetRange(500);
  Child(box.get(), 700, 0, 10, 10);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 500);
}

TEST(ScrollRange, ScrollMessagesMoveTheChildren) {
  std::unique_ptr<TScrollBox, FreeIt> box(new TScrollBox(nullptr));
  box->SetBounds(0, 0, 100, 80);
  box->SetBorderWidth(0);
  TCustomControl* a = Child(box.get(), 0, 0, 20, 20);
  Child(box.get(), 380, 300, 20, 20); // range 400 x 320
  const int cw = box->ClientWidth(), ch = box->ClientHeight();
  box->HorzScrollBar()->SetIncrement(8);
  struct Step {
    UINT msg;
    UINT code;
    int thumb;
    bool tracking;
    int pos;
  };
  const Step steps[] = {
      {WM_HSCROLL, SB_LINEDOWN, 0, false, 8},
      {WM_HSCROLL, SB_LINEDOWN, 0, false, 16},
      {WM_HSCROLL, SB_LINEUP, 0, false, 8},
      {WM_HSCROLL, SB_PAGEDOWN, 0, false, 8 + cw},
      {WM_HSCROLL, SB_THUMBTRACK, 50, false, 8 + cw}, // no tracking: the thumb alone moves
      {WM_HSCROLL, SB_THUMBTRACK, 50, true, 50},
      {WM_HSCROLL, SB_THUMBPOSITION, 120, false, 120},
      {WM_HSCROLL, SB_BOTTOM, 0, false, 400 - cw},
      {WM_HSCROLL, SB_PAGEUP, 0, false, 400 - 2 * cw},
      {WM_HSCROLL, SB_TOP, 0, false, 0},
      {WM_HSCROLL, SB_LINEUP, 0, false, 0},
  };
  for (const Step& s : steps) {
    box->HorzScrollBar()->SetTracking(s.tracking);
    box->Perform(s.msg, MAKEWPARAM(int(s.code), s.thumb), 0);
    EXPECT_EQ(box->HorzScrollBar()->Position(), s.pos) << s.code;
    EXPECT_EQ(a->Left(), -s.pos) << s.code;
  }
  box->Perform(WM_VSCROLL, MAKEWPARAM(int(SB_BOTTOM), 0), 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), 320 - ch);
  EXPECT_EQ(a->Top(), -(320 - ch));
  EXPECT_EQ(box->VertScrollBar()->Range(), 320);
}

TEST(ScrollRange, BarsShowAndScroll) {
  InitApplication();
  auto* form = new TForm(Application, 0);
  form->SetBounds(0, 0, 300, 300);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 200, 150);
  box->SetBorderWidth(0);
  TCustomControl* a = Child(box, 0, 0, 20, 20);
  form->Show();
  QWidget* w = WidgetOf(box);
  auto* hbar = w->findChild<QScrollBar*>("qx_hbar");
  auto* vbar = w->findChild<QScrollBar*>("qx_vbar");
  ASSERT_NE(hbar, nullptr);
  ASSERT_NE(vbar, nullptr);
  const int full = box->ClientWidth();
  EXPECT_FALSE(hbar->isVisible());
  EXPECT_FALSE(vbar->isVisible());
  // A child beyond the right edge: the bottom bar shows and the client area gives it room.
  Child(box, 500, 0, 20, 20);
  EXPECT_TRUE(hbar->isVisible());
  EXPECT_FALSE(vbar->isVisible());
  EXPECT_EQ(box->ClientWidth(), full);
  EXPECT_EQ(box->ClientHeight(), box->Height() - TScrollBox::BarSize);
  EXPECT_EQ(hbar->geometry().top(), box->ClientHeight());
  EXPECT_EQ(hbar->maximum(), 520 - box->ClientWidth());
  EXPECT_EQ(hbar->pageStep(), box->ClientWidth());
  // Moving the bar scrolls the children; scrolling by program moves the bar.
  hbar->setValue(100);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 100);
  EXPECT_EQ(a->Left(), -100);
  box->HorzScrollBar()->SetPosition(40);
  EXPECT_EQ(hbar->value(), 40);
  // Both bars: each narrows the other side.
  Child(box, 0, 400, 20, 20);
  EXPECT_TRUE(vbar->isVisible());
  EXPECT_EQ(box->ClientWidth(), full - TScrollBox::BarSize);
  EXPECT_EQ(vbar->geometry().left(), box->ClientWidth());
  // A hidden bar stays hidden whatever the range.
  box->HorzScrollBar()->SetVisible(false);
  EXPECT_FALSE(hbar->isVisible());
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);
  form->Free();
  Application->ProcessMessages();
}

// The window of a box goes only when the event loop is back, after the box let go of it: it must
// neither reach a freed box nor take the bars from the box's next window.
namespace {
// Storage that outlives the box living in it, filled with a pattern when the box is freed: whatever
// touches the freed box afterwards changes the pattern or trips over it.
struct TKeptStorage {
  void* p = nullptr;
  size_t n = 0;
} gKept;
class TPoisonedBox : public TScrollBox {
 public:
  using TScrollBox::TScrollBox;
  static void* operator new(size_t n) {
    gKept = {::operator new(n), n};
    return gKept.p;
  }
  static void operator delete(void* p, size_t n) { std::memset(p, 0xA5, n); }
};
} // namespace

TEST(ScrollRange, TheWindowLetsGoOfItsBox) {
  InitApplication();
  auto* form = new TForm(Application, 0);
  form->SetBounds(0, 0, 300, 300);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 200, 150);
  form->Show();
  auto hbarOf = [](TScrollBox* b) { return WidgetOf(b)->findChild<QScrollBar*>("qx_hbar"); };

  // A new window: the old one, deleted later, leaves the new one's bars alone.
  box->RecreateWnd();
  Application->ProcessMessages();
  Child(box, 500, 0, 20, 20);
  ASSERT_NE(hbarOf(box), nullptr);
  EXPECT_TRUE(hbarOf(box)->isVisible());

  // Off its parent the box has no window, and calls none.
  box->SetParent(nullptr);
  EXPECT_FALSE(box->HandleAllocated());
  EXPECT_FALSE(box->OnBarsChanged);
  Application->ProcessMessages();
  Child(box, 0, 500, 20, 20);
  box->SetParent(form);
  EXPECT_TRUE(hbarOf(box)->isVisible());
  EXPECT_TRUE(WidgetOf(box)->findChild<QScrollBar*>("qx_vbar")->isVisible());

  // Freed while its window shows: the window's end does not reach the box.
  auto* gone = new TPoisonedBox(form);
  gone->SetParent(form);
  gone->SetBounds(10, 10, 100, 100);
  Child(gone, 500, 0, 20, 20);
  ASSERT_TRUE(hbarOf(gone)->isVisible());
  gone->Free();
  Application->ProcessMessages();
  const auto* bytes = static_cast<const unsigned char*>(gKept.p);
  EXPECT_TRUE(std::all_of(bytes, bytes + gKept.n, [](unsigned char b) { return b == 0xA5; }));
  ::operator delete(gKept.p);
  form->Free();
  Application->ProcessMessages();
}
