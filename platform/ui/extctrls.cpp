// TTimer: a hidden window that receives WM_TIMER.
#include "extctrls.h"

#include <algorithm>

#include "forms.h"

// Implements a timer, a panel and a drawn shape, and registers their published properties. The
// timer owns a hidden window, made here, and its setters lead to UpdateTimer, which alone decides
// whether the system timer runs; a tick then travels through WndProc and Timer to OnTimer. Panel
// and shape keep their look in fields: a setter that sees a new value asks for a repaint, and
// Paint works everything out afresh from the fields. The panel's bevels also shrink the room for
// its children, so changing them realigns as well.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd<TTimer, &TTimer::WndProc>(this);
}

TTimer::~TTimer() = default;

// The timer is stopped while its window still exists. FEnabled goes first, since UpdateTimer would
// otherwise start the timer again right after killing it.
void TTimer::BeforeDestruction() {
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = 0;
  inherited::BeforeDestruction();
}

// Setters that run while the component is being read leave the timer stopped, because UpdateTimer
// refuses under csLoading. The decision is therefore made again here, after the inherited part.
void TTimer::Loaded() {
  inherited::Loaded();
  UpdateTimer();
}

// Kills first in every case, so one call serves for starting, stopping and changing the interval.
// A running timer begins a fresh interval with each call.
void TTimer::UpdateTimer() {
  KillTimer(FWindowHandle, 1);
  // Runs only when enabled, with an interval and a handler, and not while designed or read.
  if (FEnabled && FInterval > 0 && OnTimer && !ComponentState().Contains(csDesigning) &&
      !ComponentState().Contains(csLoading))
    SetTimer(FWindowHandle, 1, FInterval);
}

// An exception from the handler ends here and goes to the application, so it does not travel up
// through the window procedure that delivered the tick.
void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) return;
  try {
    Timer();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

// Setting the value it already has returns early, so enabling a running timer twice does not
// restart its interval.
void TTimer::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t V) {
  if (V == FInterval) return;
  FInterval = V;
  UpdateTimer();
}

// There is no comparison with the old handler: any assignment restarts the interval, and an empty
// handler stops the timer.
void TTimer::SetOnTimer(TNotifyEvent V) {
  OnTimer = V;
  UpdateTimer();
}

QX_BEGIN_CLASS(TTimer, "ExtCtrls")
b.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
// Reading goes through the setters, so a stored value meets the same checks as one assigned by the
// program.
b.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
b.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
QX_END_CLASS(TTimer)

// ---- TCustomPanel ---------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The panel counts as opaque because Paint covers its whole area, frames and middle alike.
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                  csOpaque,          csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 41;
  FColor = clBtnFace;
  FParentColor = false;
}

// Moves nothing but the caption, so a repaint is enough and the children need no realigning.
void TCustomPanel::SetAlignment(TAlignment V) {
  if (V == FAlignment) return;
  FAlignment = V;
  Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut V) {
  if (V == FBevelInner) return;
  FBevelInner = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelOuter(TBevelCut V) {
  if (V == FBevelOuter) return;
  FBevelOuter = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(int V) {
  if (V == FBevelWidth) return;
  FBevelWidth = V;
  Realign();
  Invalidate();
}

// Both bevels share one width and count only when present. With an outer and an inner bevel of
// width 2, the children's area loses 4 pixels on each side.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  int bevel = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  InflateRect(Rect, -bevel, -bevel);
}

// Works from the outside in: Frame3D draws along the edge of r and narrows it, so the outer bevel,
// the border, the inner bevel and the fill must keep this order.
void TCustomPanel::Paint() {
  auto colors = [](TBevelCut b, TColor& top, TColor& bottom) {
    top = b == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = b == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  TColor top, bottom;
  if (FBevelOuter != bvNone) {
    colors(FBevelOuter, top, bottom);
    Frame3D(c, r, top, bottom, FBevelWidth);
  }
  Frame3D(c, r, FColor, FColor, FBorderWidth);
  if (FBevelInner != bvNone) {
    colors(FBevelInner, top, bottom);
    Frame3D(c, r, top, bottom, FBevelWidth);
  }
  c->Brush().SetColor(FColor);
  c->FillRect(r);
  // The fill is done, so the brush is cleared to let the text be drawn without a background of its
  // own.
  c->Brush().SetStyle(bsClear);
  c->Font().Assign(*FFont);
  // Measured on a fixed letter, so the line height does not depend on the caption.
  int h = c->TextHeight("W");
  // The rectangle itself is centred, because DT_VCENTER acts only on single-line output in Win32.
  // With r from 1 to 40 and a text height of 13, the text gets 14 to 27.
  r.Top = (r.Bottom + r.Top - h) / 2;
  r.Bottom = r.Top + h;
  // Indexed by the alignment's value, so the order left, right, center must match the enumeration.
  static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  c->DrawText(FText, r, DT_EXPANDTABS | DT_VCENTER | align[FAlignment]);
}

// ---- TShape ----------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), FBrush(new TBrush), FPen(new TPen) {
  ControlStyle << csReplicatable;
  FWidth = 65;
  FHeight = 65;
  // Brush and pen belong to the shape and report changes made directly on them, so altering the
  // pen's colour repaints without passing a setter of the shape.
  FBrush->OnChange = [this](TGraphicsObject*) { Invalidate(); };
  FPen->OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

TShape::~TShape() {
  delete FBrush;
  delete FPen;
}

void TShape::SetShape(TShapeType V) {
  if (V == FShape) return;
  FShape = V;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen().Assign(*FPen);
  c->Brush().Assign(*FBrush);
  // The pen's width stays inside the control.
  int pw = FPen->GetWidth();
  // A line is centred on its path, so half its width is kept free. For a control 65 wide and a pen
  // of 3, x is 1 and w is 63: the outline runs from 1 to 63 and its pixels cover 0 to 64.
  int x = pw / 2, y = pw / 2;
  int w = FWidth - pw + 1, h = FHeight - pw + 1;
  // A width of 0 still draws a line of one pixel; without this step the formula would give 66 for
  // a control of 65.
  if (pw == 0) {
    --w;
    --h;
  }
  int s = std::min(w, h);
  // The equal-sided kinds take the shorter side and centre it: an area of 101 by 61 becomes 61 by
  // 61, moved 20 to the right.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    // The corners' size follows the shorter side, so 65 gives corner ellipses of 16 by 16.
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

// ---- Classes --------------------------------------------------------------------------------

QX_IMPLEMENT_CLASS(TCustomPanel, "ExtCtrls")

QX_BEGIN_CLASS(TPanel, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
PublishInherited(b, "BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
PublishInherited(b, "BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
PublishInherited(b, "BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
// This default and the one of ParentColor repeat what the constructor sets; a change on one side
// has to be made on the other.
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
// Whether the value is stored is asked of the control, not decided by comparison with a fixed
// default.
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TPanel)

QX_BEGIN_CLASS(TShape, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
// Brush and Pen are published as objects and have no default value, unlike Shape.
b.Property("Brush", &TShape::Brush, &TShape::SetBrush);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Pen", &TShape::Pen, &TShape::SetPen);
b.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TShape)
