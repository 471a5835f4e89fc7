#include "qxfw/qxlayout.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qxfw;

namespace {

struct Fixture {
  TForm* form;
  TCustomControl* panel;
  TCustomControl* inner;
  TGraphicControl* a;
  TGraphicControl* b;
  TGraphicControl* c;
  Fixture() {
    form = new TForm(nullptr, 0);
    panel = new TCustomControl(form);
    panel->SetParent(form);
    inner = new TCustomControl(form);
    inner->SetParent(panel);
    a = new TGraphicControl(form);
    b = new TGraphicControl(form);
    c = new TGraphicControl(form);
    for (auto* g : {a, b, c}) g->SetParent(inner);
    a->SetBounds(10, 10, 40, 20);
    b->SetBounds(10, 50, 60, 25);
    c->SetBounds(10, 90, 20, 30);
  }
  ~Fixture() { form->Free(); }
};

} // namespace

TEST(Layout, GroupsOfControls) {
  Fixture f;
  TControl* group[] = {f.a, f.b, f.c};
  RightAlignControls(group);
  EXPECT_EQ(f.a->Left(), 25);
  EXPECT_EQ(f.b->Left(), 5);
  EXPECT_EQ(f.c->Left(), 45);
  LeftAlignToFirst(group);
  EXPECT_EQ(f.c->Left(), 25);
  StackControls(group, 7, 4);
  EXPECT_EQ(f.a->Top(), 7);
  EXPECT_EQ(f.b->Top(), 31);
  EXPECT_EQ(f.c->Top(), 60);
  SpreadHorizontally(group, 240); // widths 40+60+20, gap 30
  EXPECT_EQ(f.a->Left(), 30);
  EXPECT_EQ(f.b->Left(), 100);
  EXPECT_EQ(f.c->Left(), 190);
  SpreadVertically(group, 155); // heights 75, gap 20
  EXPECT_EQ(f.a->Top(), 20);
  EXPECT_EQ(f.b->Top(), 60);
  EXPECT_EQ(f.c->Top(), 105);
  LayoutLabelColumn(group, 8, 100);
  EXPECT_EQ(f.b->Left(), 8);
  EXPECT_EQ(f.b->Width(), 87);
  TControl* labels[] = {f.a, f.b};
  TControl* edits[] = {f.c};
  AlignLabelsToControls(labels, edits);
  EXPECT_EQ(f.a->Top(), 108);
  EXPECT_EQ(f.b->Top(), 60) << "only as many as both groups have";
  SetControlsBound(group, 3, bwHeight);
  EXPECT_EQ(f.c->Height(), 3);
  SetControlsBound(group, 99, 4);
  EXPECT_EQ(f.c->Height(), 3) << "an unknown bound changes nothing";
}

TEST(Layout, FormsParentsAndDisabledWindows) {
  Fixture f;
  EXPECT_EQ(GetOwningForm(f.a), f.form);
  EXPECT_EQ(GetOwningForm(f.form), f.form);
  TComponent loose(nullptr);
  EXPECT_EQ(GetOwningForm(&loose), nullptr);
  auto* owned = new TComponent(f.form);
  EXPECT_EQ(GetOwningForm(owned), f.form);
  EXPECT_EQ(GetTopParentBelowForm(f.a), f.panel);
  EXPECT_EQ(GetTopParentBelowForm(f.panel), nullptr) << "directly on the form";
  EXPECT_FALSE(IsFormModal(f.form));

  EXPECT_FALSE(IsInDisabledWindow(f.inner));
  EXPECT_FALSE(IsInDisabledWindow(f.a));
  f.panel->SetEnabled(false);
  EXPECT_TRUE(IsInDisabledWindow(f.inner));
  EXPECT_TRUE(IsInDisabledWindow(f.a));
  f.a->SetEnabled(false);
  EXPECT_FALSE(IsInDisabledWindow(f.a)) << "a disabled graphic control itself answers false";

  f.form->SetBounds(0, 0, 200, 100);
  CenterOnScreen(f.form);
  EXPECT_EQ(f.form->Left(), (Screen->Width() - 200) / 2);
}

TEST(Layout, FontMeasures) {
  TFont small, big;
  small.SetSize(8);
  big.SetSize(20);
  EXPECT_GT(FontTextHeight(small), 0);
  EXPECT_GT(FontTextHeight(big), FontTextHeight(small));
  EXPECT_GT(FontTextWidth(small, "WWW"), FontTextWidth(small, "W"));
  EXPECT_GT(FontTextWidth(big, "Cancel"), FontTextWidth(small, "Cancel"));
  EXPECT_EQ(FontTextWidth(small, ""), 0);
}

TEST(Layout, ControlAtPoint) {
  Fixture f;
  f.form->SetBounds(0, 0, 400, 300);
  f.panel->SetBounds(100, 100, 200, 150);
  f.inner->SetBounds(10, 10, 150, 130);
  for (auto* g : {f.a, f.b, f.c}) g->Show();
  auto find = [&](int x, int y, bool disabled) {
    ControlAtPointFound = false;
    TControl* c = FindControlAtPoint(f.form, TPoint{x, y}, disabled);
    ControlAtPointFound = false;
    return c;
  };
  // a sits at 10,10 (40 x 20) inside inner, which sits at 110,110 on the form.
  EXPECT_EQ(find(125, 125, false), f.a);
  EXPECT_EQ(find(200, 230, false), f.inner) << "inside inner, on none of its children";
  EXPECT_EQ(find(105, 105, false), f.panel);
  EXPECT_EQ(find(5, 5, false), nullptr);
  f.a->SetEnabled(false);
  EXPECT_EQ(find(125, 125, false), f.inner);
  EXPECT_EQ(find(125, 125, true), f.a);
  f.a->Hide();
  EXPECT_EQ(find(125, 125, true), f.inner);
}

TEST(Layout, StretchedBitmaps) {
  TBitmap src(2, 1);
  src.Canvas()->SetPixel(0, 0, clRed);
  src.Canvas()->SetPixel(1, 0, clBlue);
  TBitmap dst(20, 10);
  StretchDrawBitmap(dst.Canvas(), TRect{0, 0, 20, 10}, &src);
  EXPECT_EQ(dst.Canvas()->GetPixel(2, 8), clRed);
  EXPECT_EQ(dst.Canvas()->GetPixel(17, 1), clBlue);
  TBitmap empty;
  TBitmap untouched(4, 4);
  StretchDrawBitmap(untouched.Canvas(), TRect{0, 0, 4, 4}, &empty);
  EXPECT_EQ(untouched.Canvas()->GetPixel(1, 1), clWhite);
}
