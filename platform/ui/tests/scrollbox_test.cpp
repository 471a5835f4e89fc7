// Scroll boxes: ranges from the children, scrolling moves them, scrolling a child into view.
#include <gtest/gtest.h>

#include <memory>

#include "ui/scrollbox.h"
#include "rtl/filer.h"

namespace {
struct FreeIt {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
} // namespace

TEST(ScrollBox, RangesScrollingAndInView) {
  std::unique_ptr<TScrollBox, FreeIt> box(new TScrollBox(nullptr));
  box->SetBounds(0, 0, 100, 80);
  box->SetBorderWidth(0);
  auto* a = new TCustomControl(box.get());
  a->SetParent(box.get());
  a->SetBounds(10, 10, 30, 20);
  auto* far = new TCustomControl(box.get());
  far->SetParent(box.get());
  far->SetBounds(250, 150, 40, 30);
  box->CalcAutoRange();
  EXPECT_EQ(box->HorzScrollBar()->Range(), 290);
  EXPECT_EQ(box->VertScrollBar()->Range(), 180);
  EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());

  const int cw = box->ClientWidth(), ch = box->ClientHeight();
  box->HorzScrollBar()->SetPosition(1000); // no further than the last client width
  EXPECT_EQ(box->HorzScrollBar()->Position(), 290 - cw);
  EXPECT_EQ(a->Left(), 10 - (290 - cw));
  box->HorzScrollBar()->SetPosition(0);
  EXPECT_EQ(a->Left(), 10);

  box->ScrollInView(far);
  EXPECT_EQ(far->Left() + far->Width(), cw); // its right edge at the client's right
  EXPECT_EQ(far->Top() + far->Height(), ch);
  box->CalcAutoRange(); // the ranges do not change with the position
  EXPECT_EQ(box->HorzScrollBar()->Range(), 290);
  box->ScrollInView(a);
  EXPECT_GE(a->Left(), 0); // back wholly inside the client area
  EXPECT_GE(a->Top(), 0);
  EXPECT_LE(a->Left() + a->Width(), cw);
  EXPECT_GE(far->Left(), cw); // and the far one out of it again

  // The scroll bars stream as nested properties.
  box->SetName("ScrollBox1");
  box->HorzScrollBar()->SetIncrement(20);
  box->VertScrollBar()->SetVisible(false);
  std::unique_ptr<TScrollBox, FreeIt> empty(new TScrollBox(nullptr));
  empty->SetName("ScrollBox2");
  empty->HorzScrollBar()->Assign(box->HorzScrollBar());
  empty->VertScrollBar()->Assign(box->VertScrollBar());
  TMemoryStream ms;
  WriteComponentToStream(&ms, empty.get());
  ms.SetPosition(0);
  std::unique_ptr<TComponent, FreeIt> copy(ReadComponentFromStream(&ms, nullptr));
  auto* c = dynamic_cast<TScrollBox*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->HorzScrollBar()->Increment(), 20);
  EXPECT_FALSE(c->VertScrollBar()->Visible());
  EXPECT_EQ(c->HorzScrollBar()->Range(), 290);
}
