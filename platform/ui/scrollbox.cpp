// TScrollBox: children are moved by the scroll positions; ranges follow the children.
#include "ui/scrollbox.h"

#include <algorithm>

#include "ui/scrollbar.h"

int TControlScrollBar::ClientExtent() const {
  if (!FControl) return 0;
  return FHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

// Strictly greater: with a client extent of 100, a range of 100 shows no bar and a range of 101
// does.
bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && FRange > ClientExtent(); }

// Setting the position to itself clamps it again under the new visibility. A bar being hidden gets
// an upper limit of 0, so the children scroll back to their start before the owner hears of the
// change.
void TControlScrollBar::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  if (FControl) {
    SetPosition(FPosition);
    FControl->BarsChanged();
  }
}

// A smaller range may pull the position back: range 300, extent 100 and position 200, then a range
// of 250 limits the position to 150 and the children move by 50. BarsChanged is called here too,
// because SetPosition returns early when the position stays.
void TControlScrollBar::SetRange(int V) {
  FRange = std::max(0, V);
  SetPosition(FPosition);
  if (FControl) FControl->BarsChanged();
}

void TControlScrollBar::SetPosition(int V) {
  // A hidden bar does not scroll.
  const int top = FVisible ? std::max(0, FRange - ClientExtent()) : 0;
  V = std::clamp(V, 0, top);
  if (V == FPosition) return;
  // The children move against the bar: from position 30 to 50 the delta is -20, so they go 20 to
  // the left or up.
  const int delta = FPosition - V;
  // Stored before ScrollBy, so whatever runs while the children move already reads the new
  // position.
  FPosition = V;
  if (FControl) {
    if (FHorizontal)
      FControl->ScrollBy(delta, 0);
    else
      FControl->ScrollBy(0, delta);
    FControl->BarsChanged();
  }
}

// The fields are copied straight over and the position goes last through SetPosition, which needs
// the copied range and visibility for its limit. The limit also depends on this bar's own client
// extent, so the position may end below the source's.
void TControlScrollBar::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TControlScrollBar*>(Source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    FRange = s->FRange;
    SetPosition(s->FPosition);
    return;
  }
  TPersistent::Assign(Source);
}

// The window with the scroll bars (qt/qtscrollbox.cpp).
void PlatformRegisterScrollBoxWindow();

TScrollBox::TScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FHorz(new TControlScrollBar(this, true)),
      FVert(new TControlScrollBar(this, false)) {
  PlatformRegisterScrollBoxWindow();
  ControlStyle << csAcceptsControls;
  // The size is written to the fields, so no bounds handling runs while the box is being built.
  FWidth = 185;
  FHeight = 41;
  FTabStop = false;
}

// Deleted without Free, the box still lets go of its window while it is whole.
TScrollBox::~TScrollBox() { DestroyHandle(); }

// FCalculating tells ChildBoundsChanged that the children move by scrolling. The former value is
// put back instead of false, since callers such as BoundsChanged and CalcAutoRange may still hold
// the flag.
void TScrollBox::ScrollBy(int DeltaX, int DeltaY) {
  const bool was = FCalculating;
  FCalculating = true;
  TScrollingWinControl::ScrollBy(DeltaX, DeltaY);
  FCalculating = was;
}

TRect TScrollBox::GetClientRect() const {
  TRect r = TScrollingWinControl::GetClientRect();
  if (!FHorz || !FVert) return r;
  // A shown bar narrows the other direction, which may make its bar show too.
  bool h = false, v = false;
  // The second pass lets the bars see each other. With a client area of 100 by 100, a horizontal
  // range of 95 and a vertical range of 150, the first pass shows the vertical bar alone; the
  // second takes BarSize off the width, and the horizontal bar shows if fewer than 95 remain.
  for (int pass = 0; pass < 2; ++pass) {
    h = FHorz->FVisible && FHorz->FRange > r.Width() - (v ? BarSize : 0);
    v = FVert->FVisible && FVert->FRange > r.Height() - (h ? BarSize : 0);
  }
  // A box smaller than a bar gets an empty client area, not one turned inside out.
  if (h) r.Bottom = std::max(r.Top, r.Bottom - BarSize);
  if (v) r.Right = std::max(r.Left, r.Right - BarSize);
  return r;
}

void TScrollBox::ChildBoundsChanged(TControl*) {
  // Children moved by scrolling keep the range as it is.
  if (!FCalculating && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
    CalcAutoRange();
}

void TScrollBox::BoundsChanged() {
  TScrollingWinControl::BoundsChanged();
  // A larger client area may leave the positions beyond the end.
  if (!FCalculating) {
    // Setting each position to itself clamps it to the new client area: with range 200 and
    // position 100, growing from 100 to 150 leaves a limit of 50, and the children move back by
    // 50.
    FCalculating = true;
    FHorz->SetPosition(FHorz->FPosition);
    FVert->SetPosition(FVert->FPosition);
    FCalculating = false;
  }
  BarsChanged();
}

// Scroll messages move the children as the bars would.
struct TScrollBoxMessages {
  // Works out the wanted position without limits and leaves the clamping to SetPosition; that is
  // why SB_BOTTOM can ask for the whole range. The left and right codes share their numbers with
  // up and down, so one switch serves both bars.
  static void Scroll(TScrollBox* box, TControlScrollBar* sb, TMessage& m) {
    const int extent = sb->ClientExtent();
    int pos = sb->Position();
    switch (LOWORD(m.WParam)) {
      case SB_LINEUP: pos -= sb->Increment(); break;
      case SB_LINEDOWN: pos += sb->Increment(); break;
      case SB_PAGEUP: pos -= std::max(1, extent); break;
      case SB_PAGEDOWN: pos += std::max(1, extent); break;
      case SB_THUMBPOSITION: pos = int(int16_t(HIWORD(m.WParam))); break;
      case SB_THUMBTRACK:
        // Without tracking the position stays put during the drag and changes when
        // SB_THUMBPOSITION arrives.
        if (sb->Tracking()) pos = int(int16_t(HIWORD(m.WParam)));
        break;
      case SB_TOP: pos = 0; break;
      case SB_BOTTOM: pos = sb->Range(); break;
      default: break;
    }
    box->FCalculating = true;
    sb->SetPosition(pos);
    box->FCalculating = false;
    m.Result = 0;
  }
  static void Register() {
    TClass C = TScrollBox::StaticClass();
    TControl::RegisterMessageHandler(C, WM_HSCROLL, [](TControl* c, TMessage& m) {
      auto* box = static_cast<TScrollBox*>(c);
      Scroll(box, box->FHorz.get(), m);
    });
    TControl::RegisterMessageHandler(C, WM_VSCROLL, [](TControl* c, TMessage& m) {
      auto* box = static_cast<TScrollBox*>(c);
      Scroll(box, box->FVert.get(), m);
    });
  }
};

// Measures how far the visible children reach and makes that the range. With no visible child both
// ranges become 0 and the box scrolls back to its start.
void TScrollBox::CalcAutoRange() {
  if (!AutoScroll() || AutoRangeDisabled()) return;
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // Left is the place as scrolled now; adding the position gives the place in the unscrolled
    // content. A child at -20, 50 wide, at position 30 with margin 0 reaches 60.
    right = std::max(right, c->Left() + c->Width() + FHorz->FPosition + FHorz->FMargin);
    bottom = std::max(bottom, c->Top() + c->Height() + FVert->FPosition + FVert->FMargin);
  }
  // Held over both calls, so children moved by a shrinking range do not start another calculation.
  FCalculating = true;
  FHorz->SetRange(right);
  FVert->SetRange(bottom);
  FCalculating = false;
}

void TScrollBox::ScrollInView(TControl* AControl) {
  if (!AControl || AControl->Parent() != this) return;
  // Scrolls by the least that shows the child. At 90, 30 wide, in an extent of 100 without margin
  // it moves by min(90, 20) = 20 and ends at the edge. A child larger than the extent, at 10 and
  // 150 wide, moves by 10, so its start shows.
  auto fit = [](TControlScrollBar* sb, int pos, int size, int extent) {
    // pos is relative to the client area as scrolled now.
    if (pos < 0)
      sb->SetPosition(sb->Position() + pos - sb->Margin());
    else if (pos + size > extent)
      sb->SetPosition(sb->Position() + std::min(pos, pos + size - extent + sb->Margin()));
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
PublishInherited(b, "AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
    .Default(true);
b.Property("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
// The same value as the constructor gives FTabStop; the two have to change together.
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
b.Property("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TScrollBox)

static const bool kScrollBoxMessages = (TScrollBoxMessages::Register(), true);
