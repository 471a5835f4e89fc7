// TScrollBox: children are moved by the scroll positions; ranges follow the children.
#include "forms2.h"

#include <algorithm>

// Two scroll bars give a box its view onto a larger surface. A bar keeps a range and a position,
// and a change of position is carried out by moving the box's children the other way, so a child's
// Left and Top are coordinates in the view as scrolled now. Ranges are worked out from the visible
// children; setting one clamps the position again, and bringing a child into view goes through the
// same position setter.
int TControlScrollBar::ClientExtent() const {
  if (!FControl) return 0;
  return FHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && FRange > ClientExtent(); }

// A negative range counts as 0. Setting the position to itself clamps it again, so a range that
// shrinks below the scrolled part moves the children back.
void TControlScrollBar::SetRange(int V) {
  FRange = std::max(0, V);
  SetPosition(FPosition);
}

void TControlScrollBar::SetPosition(int V) {
  // The largest position puts the end of the range at the far edge: range 300 over a client extent
  // of 100 gives 200, and a range that fits gives 0.
  const int top = std::max(0, FRange - ClientExtent());
  V = std::clamp(V, 0, top);
  if (V == FPosition) return;
  // Children move against the position: going from 10 to 30 gives a delta of -20.
  const int delta = FPosition - V;
  FPosition = V;
  if (FControl) {
    if (FHorizontal) FControl->ScrollBy(delta, 0);
    else FControl->ScrollBy(0, delta);
  }
}

void TControlScrollBar::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TControlScrollBar*>(Source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    FRange = s->FRange;
    // The range has to be in place first, because SetPosition clamps against it and would
    // otherwise cut the position to the old range.
    SetPosition(s->FPosition);
    return;
  }
  TPersistent::Assign(Source);
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FHorz(new TControlScrollBar(this, true)), FVert(new TControlScrollBar(this, false)) {
  ControlStyle << csAcceptsControls;
  FWidth = 185;
  FHeight = 41;
  FTabStop = false;
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::ScrollBy(int DeltaX, int DeltaY) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
}

void TScrollBox::CalcAutoRange() {
  if (!AutoScroll()) return;
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // Left is already shifted by the scrolling, so the position is added back: Left 70, width 50,
    // position 30 and margin 0 end at 150, however far the box is scrolled.
    right = std::max(right, c->Left() + c->Width() + FHorz->FPosition + FHorz->FMargin);
    bottom = std::max(bottom, c->Top() + c->Height() + FVert->FPosition + FVert->FMargin);
  }
  FHorz->SetRange(right);
  FVert->SetRange(bottom);
}

void TScrollBox::ScrollInView(TControl* AControl) {
  if (!AControl || AControl->Parent() != this) return;
  // With position 50 and margin 5, a child at -20 gives position 25 and lands at 5. On the far
  // side, pos 90, size 30 and extent 100 add 25. The min keeps the leading edge of an oversized
  // child in view: pos 10 with size 200 adds 10, not 115.
  auto fit = [](TControlScrollBar* sb, int pos, int size, int extent) {
    // pos is relative to the client area as scrolled now.
    if (pos < 0) sb->SetPosition(sb->Position() + pos - sb->Margin());
    else if (pos + size > extent) sb->SetPosition(sb->Position() + std::min(pos, pos + size - extent + sb->Margin()));
  };
  fit(FHorz.get(), AControl->Left(), AControl->Width(), ClientWidth());
  fit(FVert.get(), AControl->Top(), AControl->Height(), ClientHeight());
}

QX_BEGIN_CLASS(TControlScrollBar, "Forms")
  b.Property("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  b.Property("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
  b.Property("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  b.Property("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
  b.Property("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  b.Property("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
QX_END_CLASS(TControlScrollBar)

QX_BEGIN_CLASS(TScrollBox, "Forms")
  PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  PublishInherited(b, "AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll).Default(true);
  b.Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
  PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor);
  PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
  b.Property("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
  PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
  PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Type(&TypeInfo_TTabOrder).Default(-1);
  PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  b.Property("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
  PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  PublishEvent(b, "OnClick", &TControl::OnClick);
  PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
  PublishEvent(b, "OnExit", &TWinControl::OnExit);
  PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TScrollBox)
