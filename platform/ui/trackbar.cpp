// TCustomTrackBar and TTrackBar: range, position and page kept by the control and reached through the TBM_*
// messages as the native bar answers them; it draws itself.
#include "ui/trackbar.h"

#include <algorithm>

#include "uiprivate.h"

// ---- TCustomTrackBar ------------------------------------------------------------------------------

TCustomTrackBar::TCustomTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // These are the measures of a horizontal bar. SetOrientation swaps them, so a new bar turned
  // vertical becomes 45 wide and 150 high.
  FWidth = 150;
  FHeight = 45;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
}

// A range with Max below Min is refused, except while a form is read property by property.
void TCustomTrackBar::CheckRange(int AMin, int AMax) const {
  // Equal bounds pass. While loading, Min = 20 may arrive when Max is still 10 and the form's own
  // Max = 50 has not been read yet; refusing that would make a valid form unreadable.
  if (AMax < AMin && !ComponentState().Contains(csLoading))
    throw EInvalidOperation(ClassName() + " property out of range");
}

// Stores nothing itself: the new bound is checked against the other one, then sent as a message,
// and DefaultHandler stores it and pulls the position along. A range message sent directly does
// not pass through CheckRange.
void TCustomTrackBar::SetMin(int V) {
  CheckRange(V, FMax);
  Perform(TBM_SETRANGEMIN, 1, LPARAM(intptr_t(V)));
}
void TCustomTrackBar::SetMax(int V) {
  CheckRange(FMin, V);
  Perform(TBM_SETRANGEMAX, 1, LPARAM(intptr_t(V)));
}
void TCustomTrackBar::SetSelStart(int V) {
  // An unchanged value stops here, before the message, and so costs no repaint.
  if (V == FSelStart) return;
  Perform(TBM_SETSELSTART, 1, LPARAM(intptr_t(V)));
}
void TCustomTrackBar::SetSelEnd(int V) {
  if (V == FSelEnd) return;
  Perform(TBM_SETSELEND, 1, LPARAM(intptr_t(V)));
}
// The message's result is dropped, so a tick outside the range is ignored without an error.
void TCustomTrackBar::SetTick(int Value) { Perform(TBM_SETTIC, 0, LPARAM(intptr_t(Value))); }
void TCustomTrackBar::SetPosition(int V) { Perform(TBM_SETPOS, 1, LPARAM(intptr_t(V))); }
// The frequency travels in WPARAM, unlike the other values, and DefaultHandler reads it from
// there. Both sides must agree.
void TCustomTrackBar::SetFrequency(int V) { Perform(TBM_SETTICFREQ, WPARAM(intptr_t(V)), 0); }

void TCustomTrackBar::SetOrientation(TTrackBarOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  // Width and height trade places about the same top left corner. While loading they stay, because
  // the form's own Width and Height already describe the turned bar.
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TCustomTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

// Gives the tick positions in ascending order without repeats. With Min 0, Max 10, frequency 3 and
// a tick of its own at 5, the result is 0, 3, 5, 6, 9, 10.
std::vector<int> TCustomTrackBar::Ticks() const {
  std::vector<int> t;
  if (FTickStyle == tsNone) return t;
  t.push_back(FMin);
  // A frequency of zero or less must be kept out of the loop, since p would never reach FMax.
  if (FTickStyle == tsAuto && FFrequency > 0)
    for (int p = FMin + FFrequency; p < FMax; p += FFrequency) t.push_back(p);
  // The range may have changed since a tick was stored, so it is tested again here. FTicks keeps
  // the ones left out, and they show again when the range widens. The two ends are added
  // separately.
  for (int p : FTicks)
    if (p > FMin && p < FMax) t.push_back(p);
  if (FMax != FMin) t.push_back(FMax);
  // std::unique drops only equal neighbours, so the sort has to come first.
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end()), t.end());
  return t;
}

void TCustomTrackBar::DefaultHandler(TMessage& M) {
  // The cast back through intptr_t keeps the sign, so a Min of -5 sent by SetMin arrives as -5.
  auto arg = [&] { return int(intptr_t(M.LParam)); };
  switch (M.Msg) {
    case TBM_GETPOS: M.Result = FPosition; return;
    case TBM_GETRANGEMIN: M.Result = FMin; return;
    case TBM_GETRANGEMAX: M.Result = FMax; return;
    case TBM_GETPAGESIZE: M.Result = FPageSize; return;
    case TBM_GETLINESIZE: M.Result = FLineSize; return;
    case TBM_GETSELSTART: M.Result = FSelStart; return;
    case TBM_GETSELEND: M.Result = FSelEnd; return;
    // Both ends share one LPARAM with 16 bits each; larger values need TBM_SETSELSTART and
    // TBM_SETSELEND.
    case TBM_SETSEL:
      FSelStart = LoWord(M.LParam);
      FSelEnd = HiWord(M.LParam);
      Invalidate();
      return;
    case TBM_SETSELSTART:
      FSelStart = arg();
      Invalidate();
      return;
    case TBM_SETSELEND:
      FSelEnd = arg();
      Invalidate();
      return;
    case TBM_CLEARSEL:
      // Zero at both ends is what Paint takes for no selection.
      FSelStart = FSelEnd = 0;
      Invalidate();
      return;
    case TBM_SETTIC:
      // Ticks outside the range are refused.
      M.Result = arg() >= FMin && arg() <= FMax;
      // A repeated tick is stored again; Ticks() removes the duplicate when the marks are drawn.
      if (M.Result) {
        FTicks.push_back(arg());
        Invalidate();
      }
      return;
    case TBM_CLEARTICS:
      FTicks.clear();
      Invalidate();
      return;
    case TBM_SETPAGESIZE:
      // The message answers with the previous size, so it must be read before the new one
      // overwrites it.
      M.Result = FPageSize;
      FPageSize = arg();
      return;
    case TBM_SETLINESIZE:
      M.Result = FLineSize;
      FLineSize = arg();
      return;
    case TBM_SETTICFREQ:
      FFrequency = int(intptr_t(M.WParam));
      Invalidate();
      return;
    // The inner max keeps the upper bound of the clamp from falling below the lower one, which
    // std::clamp requires. With Min 20 and Max still 10 during loading, the position becomes 20.
    case TBM_SETPOS: {
      // A position set by the program is clamped but does not count as the user's change,
      // except that the component reports every change of its position.
      int v = std::clamp(arg(), FMin, std::max(FMin, FMax));
      // The new value is stored before OnChange runs, so the handler reads it. A handler that sets
      // the same position again ends at this test instead of recursing.
      if (v != FPosition) {
        FPosition = v;
        Invalidate();
        Changed();
      }
      return;
    }
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX: {
      if (M.Msg == TBM_SETRANGE) {
        FMin = LoWord(M.LParam);
        FMax = HiWord(M.LParam);
      } else if (M.Msg == TBM_SETRANGEMIN)
        FMin = arg();
      else
        FMax = arg();
      // The position follows the range into it.
      int v = std::clamp(FPosition, FMin, std::max(FMin, FMax));
      // With the position at 8, lowering Max to 5 moves it to 5 and raises OnChange.
      if (v != FPosition) {
        FPosition = v;
        Changed();
      }
      // Needed even when the position stays, because thumb and ticks are placed relative to the
      // range.
      Invalidate();
      return;
    }
    // Without this answer, dialog navigation would take the arrow keys to change focus and KeyDown
    // would not see them.
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS; return;
    default: TCustomControl::DefaultHandler(M);
  }
}

void TCustomTrackBar::Move(int V) { SetPosition(std::clamp(V, FMin, std::max(FMin, FMax))); }

void TCustomTrackBar::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Key is passed by reference: if the base call sets it to 0, no case below matches and the bar
  // stays put.
  TCustomControl::KeyDown(Key, Shift);
  // Right and down move towards Max, as do page down and End.
  switch (Key) {
    case VK_RIGHT:
    case VK_DOWN: Move(FPosition + FLineSize); break;
    case VK_LEFT:
    case VK_UP: Move(FPosition - FLineSize); break;
    case VK_NEXT: Move(FPosition + FPageSize); break;
    case VK_PRIOR: Move(FPosition - FPageSize); break;
    case VK_HOME: Move(FMin); break;
    case VK_END: Move(FMax); break;
    default: return;
  }
}

// The channel runs between two margins of half a thumb each.
static constexpr int kThumbMargin = 12;

// The reverse of the mapping in Paint, from a point to the nearest position. Points in the margins
// count as the nearer end of the channel.
int TCustomTrackBar::PosFromPoint(int X, int Y) const {
  const int len = (FOrientation == trHorizontal ? FWidth : FHeight) - 2 * kThumbMargin;
  const int at = (FOrientation == trHorizontal ? X : Y) - kThumbMargin;
  // Guards the division below: a bar no longer than its two margins has no channel, and an empty
  // range has one position.
  if (len <= 0 || FMax <= FMin) return FMin;
  // Adding len / 2 rounds to the nearest position, and the product is taken in 64 bits so a wide
  // range does not overflow. On a bar 150 wide with range 0 to 10, len is 126; X = 82 gives (70 *
  // 10 + 63) / 126 = 6.
  return FMin + int((int64_t(std::clamp(at, 0, len)) * (FMax - FMin) + len / 2) / len);
}

void TCustomTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus()) SetFocus();
  // A click beside the thumb pages towards the click.
  const int target = PosFromPoint(X, Y);
  // Moves one page at most and stops at the click. From 0 with a page of 2, a click at 6 goes to 2
  // and a click at 1 goes to 1. A click on the current position does nothing.
  if (target > FPosition)
    Move(std::min(target, FPosition + FPageSize));
  else if (target < FPosition)
    Move(std::max(target, FPosition - FPageSize));
}

// Draws from back to front: channel, selection, ticks and last the thumb, which covers what lies
// under it.
void TCustomTrackBar::Paint() {
  TCanvas* c = Canvas();
  const TRect cr = ClientRect();
  c->Brush().SetColor(FColor);
  c->FillRect(cr);
  const bool horz = FOrientation == trHorizontal;
  const int len = (horz ? cr.Right : cr.Bottom) - 2 * kThumbMargin;
  const int mid = (horz ? cr.Bottom : cr.Right) / 2;
  // Position to pixel along the bar. On a bar 150 wide with range 0 to 10, position 5 gives 12 +
  // 126 * 5 / 10 = 75. An empty range puts everything at the first margin.
  auto at = [&](int p) { return kThumbMargin + (FMax > FMin ? int(int64_t(len) * (p - FMin) / (FMax - FMin)) : 0); };
  TRect channel = horz ? Rect(kThumbMargin, mid - 2, kThumbMargin + len, mid + 2)
                       : Rect(mid - 2, kThumbMargin, mid + 2, kThumbMargin + len);
  Frame3D(c, channel, clBtnShadow, clBtnHighlight, 1);
  // The selection: a highlighted stretch of the channel with a mark at each end.
  if ((FSelStart || FSelEnd) && FSelEnd >= FSelStart) {
    const int a = at(std::clamp(FSelStart, FMin, FMax)), e = at(std::clamp(FSelEnd, FMin, FMax));
    // The right and bottom sides of a rectangle are not filled, so e + 1 includes the end pixel
    // and a selection of a single value still shows.
    TRect sel = horz ? Rect(a, mid - 1, e + 1, mid + 1) : Rect(mid - 1, a, mid + 1, e + 1);
    c->Brush().SetColor(clHighlight);
    c->FillRect(sel);
    c->Pen().SetColor(clBlack);
    for (int x : {a, e}) {
      if (horz) {
        c->MoveTo(x, mid - 13);
        c->LineTo(x, mid - 10);
      } else {
        c->MoveTo(mid - 13, x);
        c->LineTo(mid - 10, x);
      }
    }
  }
  c->Pen().SetColor(clBlack);
  for (int p : Ticks()) {
    int x = at(p);
    // Two separate tests rather than an either-or: a style that is neither tmTopLeft nor
    // tmBottomRight passes both and gets ticks on both sides.
    if (FTickMarks != tmTopLeft) {
      if (horz) {
        c->MoveTo(x, mid + 12);
        c->LineTo(x, mid + 16);
      } else {
        c->MoveTo(mid + 12, x);
        c->LineTo(mid + 16, x);
      }
    }
    if (FTickMarks != tmBottomRight) {
      if (horz) {
        c->MoveTo(x, mid - 16);
        c->LineTo(x, mid - 12);
      } else {
        c->MoveTo(mid - 16, x);
        c->LineTo(mid - 12, x);
      }
    }
  }
  const int t = at(FPosition);
  // Eleven pixels along the bar, five on each side of the position. The margin of 12 leaves room
  // for it at both ends.
  TRect thumb = horz ? Rect(t - 5, mid - 10, t + 6, mid + 10) : Rect(mid - 10, t - 5, mid + 10, t + 6);
  Frame3D(c, thumb, clBtnHighlight, clBtnShadow, 1);
  c->Brush().SetColor(clBtnFace);
  c->FillRect(thumb);
}

QX_IMPLEMENT_CLASS(TCustomTrackBar, "ComCtrls")

QX_BEGIN_CLASS(TTrackBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Frequency", &TCustomTrackBar::Frequency, &TCustomTrackBar::SetFrequency).Default(1);
PublishInherited(b, "LineSize", &TCustomTrackBar::LineSize, &TCustomTrackBar::SetLineSize).Default(1);
PublishInherited(b, "Max", &TCustomTrackBar::Max, &TCustomTrackBar::SetMax).Default(10);
PublishInherited(b, "Min", &TCustomTrackBar::Min, &TCustomTrackBar::SetMin).Default(0);
PublishInherited(b, "Orientation", &TCustomTrackBar::Orientation, &TCustomTrackBar::SetOrientation)
    .Default(trHorizontal);
PublishInherited(b, "PageSize", &TCustomTrackBar::PageSize, &TCustomTrackBar::SetPageSize).Default(2);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
// Setting Position clamps it to the current range, so 50 with Max still at 10 would become 10. Max
// and Min therefore stand before it in this list.
PublishInherited(b, "Position", &TCustomTrackBar::Position, &TCustomTrackBar::SetPosition).Default(0);
PublishInherited(b, "SelEnd", &TCustomTrackBar::SelEnd, &TCustomTrackBar::SetSelEnd).Default(0);
PublishInherited(b, "SelStart", &TCustomTrackBar::SelStart, &TCustomTrackBar::SetSelStart).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
// Must agree with FTabStop in the constructor, since a value equal to the default is normally left
// out of a saved form.
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "TickMarks", &TCustomTrackBar::TickMarks, &TCustomTrackBar::SetTickMarks).Default(tmBottomRight);
PublishInherited(b, "TickStyle", &TCustomTrackBar::TickStyle, &TCustomTrackBar::SetTickStyle).Default(tsAuto);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomTrackBar::OnChange);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TTrackBar)
