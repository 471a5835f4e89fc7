// TProgressBar: range, position and step kept by the control and reached through the PBM_*
// messages as the native bar answers them; it draws itself.
#include "ui/progressbar.h"

#include <algorithm>

#include "uiprivate.h"

// ---- TProgressBar ----------------------------------------------------------------------------

TCustomProgressBar::TCustomProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 150;
  FHeight = 16;
  FColor = clBtnFace;
  FParentColor = false;
}

// The checked way to change the range. The range messages go straight to ApplyRange, which accepts
// an inverted range without an exception.
void TCustomProgressBar::SetParams(int AMin, int AMax) {
  // A form may pass through an inverted range while its properties are read one by one.
  if (AMax < AMin && !ComponentState().Contains(csLoading))
    throw EInvalidOperation(ClassName() + " property out of range");
  // Must be read before ApplyRange overwrites FMin.
  const bool lowered = AMin < FMin;
  ApplyRange(AMin, AMax);
  // A program that lowers the minimum takes the bar down to it.
  if (lowered) SetPosition(AMin);
}

void TCustomProgressBar::ApplyRange(int AMin, int AMax) {
  FMin = AMin;
  FMax = AMax;
  // The inner max keeps the upper limit from falling below FMin. An inverted range of 100 to 50
  // therefore pins the position at 100.
  FPosition = std::max(FMin, std::min(FPosition, std::max(FMin, FMax)));
  Invalidate();
}

void TCustomProgressBar::SetPosition(int V) {
  // std::clamp is undefined when its upper limit is below the lower one, so an inverted range is
  // treated as a single point at FMin.
  V = std::clamp(V, FMin, std::max(FMin, FMax));
  if (V == FPosition) return;
  FPosition = V;
  Invalidate();
}

void TCustomProgressBar::SetOrientation(TProgressBarOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  // Turning the bar turns its bounds, unless a form is being read.
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TCustomProgressBar::SetSmooth(bool V) {
  if (V == FSmooth) return;
  FSmooth = V;
  Invalidate();
}

// Steps travel as messages, so they share the arithmetic in DefaultHandler with a PBM_STEPIT or
// PBM_DELTAPOS sent from elsewhere.
void TCustomProgressBar::StepIt() { Perform(PBM_STEPIT, 0, 0); }
// Going through intptr_t keeps the sign of a negative Delta; the handler casts back the same way.
void TCustomProgressBar::StepBy(int Delta) { Perform(PBM_DELTAPOS, WPARAM(intptr_t(Delta)), 0); }

void TCustomProgressBar::DefaultHandler(TMessage& M) {
  // Kept before any change, because the position messages answer with the previous position.
  const int old = FPosition;
  switch (M.Msg) {
    case PBM_SETRANGE:
      // The old range is packed before ApplyRange replaces it, and only the low 16 bits of each
      // limit fit in the result.
      M.Result = MakeLong(FMin, FMax);
      // Each limit arrives in 16 bits here; PBM_SETRANGE32 carries full integers.
      ApplyRange(LoWord(M.LParam), HiWord(M.LParam));
      return;
    case PBM_SETRANGE32:
      M.Result = MakeLong(FMin, FMax);
      ApplyRange(int(intptr_t(M.WParam)), int(intptr_t(M.LParam)));
      return;
    // A nonzero WParam asks for the minimum, zero for the maximum.
    case PBM_GETRANGE: M.Result = M.WParam ? FMin : FMax; return;
    case PBM_SETPOS:
      SetPosition(int(intptr_t(M.WParam)));
      M.Result = old;
      return;
    case PBM_GETPOS: M.Result = FPosition; return;
    case PBM_DELTAPOS:
      // A move by a delta stops at the limits, while PBM_STEPIT wraps around.
      SetPosition(FPosition + int(intptr_t(M.WParam)));
      M.Result = old;
      return;
    case PBM_SETSTEP:
      M.Result = FStep;
      FStep = int(intptr_t(M.WParam));
      return;
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      int p = FPosition + FStep;
      const int span = FMax - FMin;
      // With a range of 0 to 100 and a step of 10, position 95 gives 105 and wraps to 5; landing
      // exactly on 100 stays there. A step of -10 from 5 gives -5 and wraps to 95. A range without
      // extent always yields FMin, which also avoids a remainder by zero.
      if (p > FMax)
        p = span > 0 ? FMin + (p - FMax) % span : FMin;
      else if (p < FMin)
        p = span > 0 ? FMax - (FMin - p) % span : FMin;
      SetPosition(p);
      M.Result = old;
      return;
    }
    default: TCustomControl::DefaultHandler(M);
  }
}

TRect TCustomProgressBar::BarRect() const {
  TRect r = ClientRect();
  // Leaves out the one-pixel frame that Paint draws.
  InflateRect(r, -1, -1);
  const int span = FMax - FMin;
  const int done = span > 0 ? FPosition - FMin : 0;
  if (FOrientation == pbHorizontal) {
    // Multiplied in 64 bits, as pixels times a wide range can overflow an int. A control 150 wide
    // has 148 pixels inside, so position 50 of 0 to 100 fills 74.
    r.Right = r.Left + (span > 0 ? int(int64_t(r.Right - r.Left) * done / span) : 0);
  } else {
    // A vertical bar grows upwards from the bottom edge.
    r.Top = r.Bottom - (span > 0 ? int(int64_t(r.Bottom - r.Top) * done / span) : 0);
  }
  return r;
}

void TCustomProgressBar::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  c->Brush().SetColor(FColor);
  c->FillRect(r);
  TRect bar = BarRect();
  c->Brush().SetColor(clHighlight);
  // Vertical bars are drawn solid whatever FSmooth says.
  if (FSmooth || FOrientation == pbVertical) {
    if (!IsRectEmpty(bar)) c->FillRect(bar);
    return;
  }
  // Blocks two thirds of the height wide with a gap of two pixels.
  const int bw = std::max(2, (r.Bottom - r.Top) * 2 / 3);
  // A bar 16 high has 14 pixels inside the frame, so blocks are 9 wide and start every 11 pixels.
  // The last one is cut off at the bar's end.
  for (int x = bar.Left; x < bar.Right; x += bw + 2)
    c->FillRect(Rect(x, bar.Top, std::min(x + bw, bar.Right), bar.Bottom));
}

QX_IMPLEMENT_CLASS(TCustomProgressBar, "ComCtrls")

QX_BEGIN_CLASS(TProgressBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Max", &TCustomProgressBar::Max, &TCustomProgressBar::SetMax).Default(100);
PublishInherited(b, "Min", &TCustomProgressBar::Min, &TCustomProgressBar::SetMin).Default(0);
PublishInherited(b, "Orientation", &TCustomProgressBar::Orientation, &TCustomProgressBar::SetOrientation)
    .Default(pbHorizontal);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
// SetPosition clamps to the limits in force when it runs, so a position set before its Max and Min
// would be cut to the old range.
PublishInherited(b, "Position", &TCustomProgressBar::Position, &TCustomProgressBar::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Smooth", &TCustomProgressBar::Smooth, &TCustomProgressBar::SetSmooth).Default(false);
PublishInherited(b, "Step", &TCustomProgressBar::Step, &TCustomProgressBar::SetStep).Default(10);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TProgressBar)
