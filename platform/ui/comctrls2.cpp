// TProgressBar and TTrackBar: range, position and step kept by the control and reached through the
// PBM_* and TBM_* messages as the native bars answer them; both draw themselves.
#include "comctrls2.h"

#include <algorithm>

namespace {
// Packs the low 16 bits of both values: 0 and 100 give 0x00640000. Anything above 16 bits is cut
// off, so wide ranges don't survive the packed form.
inline LRESULT MakeLong(int lo, int hi) { return LRESULT((uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16))); }
// LoWord and HiWord read unsigned halves, 0 to 65535. TUpDown needs negative values and has its
// own signed versions.
inline int LoWord(LPARAM v) { return int(uint16_t(uintptr_t(v) & 0xFFFF)); }
inline int HiWord(LPARAM v) { return int(uint16_t((uintptr_t(v) >> 16) & 0xFFFF)); }
} // namespace

// ---- TProgressBar ----------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // The fields are set directly rather than through the setters, so no repaint or bounds change is
  // set off while the object is being built.
  FWidth = 150;
  FHeight = 16;
  FColor = clBtnFace;
  FParentColor = false;
}

// Both ends are set together and the position is pulled in after them: position 80 with a new
// range of 0..50 becomes 50. When the range is refused by the exception, nothing has changed yet.
void TProgressBar::SetParams(int AMin, int AMax) {
  // A form may pass through an inverted range while its properties are read one by one.
  if (AMax < AMin && !ComponentState().Contains(csLoading)) throw EInvalidOperation("Property value out of range");
  FMin = AMin;
  FMax = AMax;
  // While a form loads, Max may lie below Min; the inner max then makes the range the single value
  // FMin.
  FPosition = std::max(FMin, std::min(FPosition, std::max(FMin, FMax)));
  Invalidate();
}

void TProgressBar::SetPosition(int V) {
  // std::clamp needs its lower bound not to exceed the upper, which an inverted range would break;
  // the max keeps that rule.
  V = std::clamp(V, FMin, std::max(FMin, FMax));
  if (V == FPosition) return;
  FPosition = V;
  Invalidate();
}

// Width and height change places when the bar is turned. During loading this is left out, because
// the bounds being read already belong to the orientation being read.
void TProgressBar::SetOrientation(TProgressBarOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  // Turning the bar turns its bounds, unless a form is being read.
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TProgressBar::SetSmooth(bool V) {
  if (V == FSmooth) return;
  FSmooth = V;
  Invalidate();
}

// StepIt and StepBy go through the message handler, so a call and a message from outside give the
// same result.
void TProgressBar::StepIt() { Perform(PBM_STEPIT, 0, 0); }
// A negative Delta survives the trip: it is widened with its sign here and narrowed back to int in
// the handler.
void TProgressBar::StepBy(int Delta) { Perform(PBM_DELTAPOS, WPARAM(intptr_t(Delta)), 0); }

void TProgressBar::DefaultHandler(TMessage& M) {
  // Taken before anything moves, because the messages that change the position answer with the
  // former one.
  const int old = FPosition;
  switch (M.Msg) {
    case PBM_SETRANGE:
      // The old range is packed before SetParams replaces it.
      M.Result = MakeLong(FMin, FMax);
      SetParams(LoWord(M.LParam), HiWord(M.LParam));
      return;
    case PBM_SETRANGE32:
      M.Result = MakeLong(FMin, FMax);
      SetParams(int(intptr_t(M.WParam)), int(intptr_t(M.LParam)));
      return;
    // A nonzero WParam asks for the lower limit, zero for the upper.
    case PBM_GETRANGE: M.Result = M.WParam ? FMin : FMax; return;
    case PBM_SETPOS:
      SetPosition(int(intptr_t(M.WParam)));
      M.Result = old;
      return;
    case PBM_GETPOS: M.Result = FPosition; return;
    case PBM_DELTAPOS:
      // A delta stops at the ends of the range, unlike PBM_STEPIT, which goes round.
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
      // In 0..100, a step of 10 from 95 reaches 105 and lands on 5; a step of -10 from 3 reaches
      // -7 and lands on 93. Reaching Max exactly doesn't wrap. An empty range has no remainder to
      // take, so it falls back to FMin.
      const int span = FMax - FMin;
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

// Scales the done part of the range to the client area less one pixel on each side. An area 150
// wide leaves 148, and 25 in 0..100 fills 148 * 25 / 100 = 37. The product is taken in 64 bits so
// a large range can't overflow it.
TRect TProgressBar::BarRect() const {
  TRect r = ClientRect();
  InflateRect(r, -1, -1);
  const int span = FMax - FMin;
  const int done = span > 0 ? FPosition - FMin : 0;
  if (FOrientation == pbHorizontal) {
    r.Right = r.Left + (span > 0 ? int(int64_t(r.Right - r.Left) * done / span) : 0);
  } else {
    // A vertical bar grows upwards, so its bottom stays fixed and its top moves.
    r.Top = r.Bottom - (span > 0 ? int(int64_t(r.Bottom - r.Top) * done / span) : 0);
  }
  return r;
}

void TProgressBar::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  // Frame3D shrinks r to the inside of the frame, and the background and the block size below both
  // rely on that.
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  c->Brush().SetColor(FColor);
  c->FillRect(r);
  TRect bar = BarRect();
  c->Brush().SetColor(clHighlight);
  // A vertical bar is drawn solid whatever Smooth says.
  if (FSmooth || FOrientation == pbVertical) {
    if (!IsRectEmpty(bar)) c->FillRect(bar);
    return;
  }
  // Blocks two thirds of the height wide with a gap of two pixels.
  const int bw = std::max(2, (r.Bottom - r.Top) * 2 / 3);
  // The last block is cut at the end of the bar, so the drawn length still follows the position.
  for (int x = bar.Left; x < bar.Right; x += bw + 2)
    c->FillRect(Rect(x, bar.Top, std::min(x + bw, bar.Right), bar.Bottom));
}

// ---- TTrackBar ------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 150;
  FHeight = 45;
  // The bar takes keys, so it can be reached with Tab; the published TabStop default further down
  // is true to match.
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
}

// The property setters send the same messages that outside code can send, so clamping, repainting
// and OnChange are handled in one place, DefaultHandler.
void TTrackBar::SetMin(int V) { Perform(TBM_SETRANGEMIN, 1, LPARAM(intptr_t(V))); }
void TTrackBar::SetMax(int V) { Perform(TBM_SETRANGEMAX, 1, LPARAM(intptr_t(V))); }
void TTrackBar::SetPosition(int V) { Perform(TBM_SETPOS, 1, LPARAM(intptr_t(V))); }
void TTrackBar::SetFrequency(int V) { Perform(TBM_SETTICFREQ, WPARAM(intptr_t(V)), 0); }

void TTrackBar::SetOrientation(TTrackBarOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

// The two ends always get a tick in automatic style, with steps of the frequency counted from Min
// between them. For 0..10 and frequency 3 that is 0, 3, 6, 9 and 10; a frequency of zero or less
// leaves just the ends.
std::vector<int> TTrackBar::Ticks() const {
  std::vector<int> t;
  if (FTickStyle != tsAuto) return t;
  t.push_back(FMin);
  if (FFrequency > 0)
    for (int p = FMin + FFrequency; p < FMax; p += FFrequency) t.push_back(p);
  // When Min equals Max the one tick is already in the list.
  if (FMax != FMin) t.push_back(FMax);
  return t;
}

void TTrackBar::DefaultHandler(TMessage& M) {
  // Most set messages carry their value in LParam; the tick frequency is the exception and comes
  // in WParam.
  auto arg = [&] { return int(intptr_t(M.LParam)); };
  switch (M.Msg) {
    case TBM_GETPOS: M.Result = FPosition; return;
    case TBM_GETRANGEMIN: M.Result = FMin; return;
    case TBM_GETRANGEMAX: M.Result = FMax; return;
    case TBM_GETPAGESIZE: M.Result = FPageSize; return;
    case TBM_GETLINESIZE: M.Result = FLineSize; return;
    case TBM_SETPAGESIZE:
      // The former size is returned, so it has to be read before it is replaced.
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
    case TBM_SETPOS: {
      // A position set by the program is clamped but does not count as the user's change,
      // except that the component reports every change of its position.
      int v = std::clamp(arg(), FMin, std::max(FMin, FMax));
      // Setting the position it already has raises no event, which also ends the round when an
      // OnChange handler sets the position again.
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
      // The combined message carries both ends as unsigned 16-bit halves; the single ones carry a
      // full int and leave the other end alone.
      if (M.Msg == TBM_SETRANGE) {
        FMin = LoWord(M.LParam);
        FMax = HiWord(M.LParam);
      } else if (M.Msg == TBM_SETRANGEMIN)
        FMin = arg();
      else
        FMax = arg();
      // The position follows the range into it.
      int v = std::clamp(FPosition, FMin, std::max(FMin, FMax));
      // Lowering Max to 5 with the position at 8 moves it to 5 and raises OnChange once. A range
      // that still holds the position raises nothing.
      if (v != FPosition) {
        FPosition = v;
        Changed();
      }
      // Repainted even if the position stayed, because thumb and ticks are placed in proportion to
      // the range.
      Invalidate();
      return;
    }
    // Asks for the arrow keys, which dialog handling would otherwise use to move the focus between
    // controls.
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS; return;
    default: TCustomControl::DefaultHandler(M);
  }
}

// Keyboard and mouse both come through here. The target is brought into the range and then follows
// the same path as a position set by the program, including OnChange.
void TTrackBar::Move(int V) { SetPosition(std::clamp(V, FMin, std::max(FMin, FMax))); }

void TTrackBar::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first and takes Key by reference, so what it leaves in Key decides
  // which case runs below.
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

// Turns a point into the nearest position, the reverse of the mapping in Paint. With a width of
// 150 the channel is 126 long; X = 75 lies 63 along it, and in 0..10 that gives (630 + 63) / 126 =
// 5. Points in the margins count as the ends.
int TTrackBar::PosFromPoint(int X, int Y) const {
  const int len = (FOrientation == trHorizontal ? FWidth : FHeight) - 2 * kThumbMargin;
  const int at = (FOrientation == trHorizontal ? X : Y) - kThumbMargin;
  // A control too short for its margins, or an empty range, would mean dividing by zero or by a
  // negative length.
  if (len <= 0 || FMax <= FMin) return FMin;
  return FMin + int((int64_t(std::clamp(at, 0, len)) * (FMax - FMin) + len / 2) / len);
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Taking the focus on a click lets the arrow keys carry on from there.
  if (CanFocus()) SetFocus();
  // A click beside the thumb pages towards the click.
  const int target = PosFromPoint(X, Y);
  // Moves one page at most and stops at the clicked position: from 0 with a page of 2, a click at
  // 5 moves to 2 and a click at 1 moves to 1.
  if (target > FPosition)
    Move(std::min(target, FPosition + FPageSize));
  else if (target < FPosition)
    Move(std::max(target, FPosition - FPageSize));
}

void TTrackBar::Paint() {
  TCanvas* c = Canvas();
  const TRect cr = ClientRect();
  c->Brush().SetColor(FColor);
  c->FillRect(cr);
  const bool horz = FOrientation == trHorizontal;
  const int len = (horz ? cr.Right : cr.Bottom) - 2 * kThumbMargin;
  const int mid = (horz ? cr.Bottom : cr.Right) / 2;
  // Maps a position to a pixel along the channel: 5 in 0..10 with a length of 126 gives 12 + 63 =
  // 75. An empty range puts everything at the start.
  auto at = [&](int p) { return kThumbMargin + (FMax > FMin ? int(int64_t(len) * (p - FMin) / (FMax - FMin)) : 0); };
  TRect channel = horz ? Rect(kThumbMargin, mid - 2, kThumbMargin + len, mid + 2)
                       : Rect(mid - 2, kThumbMargin, mid + 2, kThumbMargin + len);
  // Shadow above and highlight below make the channel look sunken; the thumb swaps the two colours
  // and looks raised.
  Frame3D(c, channel, clBtnShadow, clBtnHighlight, 1);
  c->Pen().SetColor(clBlack);
  for (int p : Ticks()) {
    int x = at(p);
    // Each test rules out only the opposite side, so a setting that is neither of the two draws
    // ticks on both sides.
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
  // Since right edges are left out, t - 5 to t + 6 covers 11 pixels with t in the middle.
  TRect thumb = horz ? Rect(t - 5, mid - 10, t + 6, mid + 10) : Rect(mid - 10, t - 5, mid + 10, t + 6);
  Frame3D(c, thumb, clBtnHighlight, clBtnShadow, 1);
  c->Brush().SetColor(clBtnFace);
  // Frame3D has shrunk thumb to its inside, so this fill doesn't cover the frame.
  c->FillRect(thumb);
}

// ---- Classes --------------------------------------------------------------------------------

QX_BEGIN_CLASS(TProgressBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
b.Property("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
b.Property("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation).Default(pbHorizontal);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
b.Property("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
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

QX_BEGIN_CLASS(TTrackBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
b.Property("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
b.Property("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
b.Property("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
b.Property("Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal);
b.Property("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
b.Property("TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(tmBottomRight);
b.Property("TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(tsAuto);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TTrackBar::OnChange);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TTrackBar)

// ---- TUpDown --------------------------------------------------------------------------------

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 17;
  FHeight = 25;
  FColor = clBtnFace;
  FParentColor = false;
  // The hook is a member that the associate will call, and it needs this pointer to find its way
  // back to the control.
  FArrowHook.Owner = this;
}

TUpDown::~TUpDown() {
  // The associate holds the address of a member of this object, so it must let go of the hook
  // before the object is gone.
  if (FAssociate) FAssociate->RemoveHook(&FArrowHook);
}

void TUpDown::TArrowHook::HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) {
  if (Message.Msg == WM_KEYDOWN && Owner->FArrowKeys && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
    // Up is the next value and down the previous one. The message ends here without Next, so the
    // associate's own handling of these keys doesn't run.
    Owner->Press(Message.WParam == VK_UP ? btNext : btPrev);
    Message.Result = 0;
    return;
  }
  Next(Message);
}

void TUpDown::SetAssociate(TWinControl* V) {
  if (V == FAssociate) return;
  // Tested before the old associate is released, so a refused call changes nothing.
  if (V == this) throw EInvalidOperation("An up-down control cannot be its own associate");
  if (FAssociate) {
    // Undoes both ties made below, the free notification and the hook; leaving the hook would let
    // the old associate's arrow keys go on changing the position.
    FAssociate->RemoveFreeNotification(this);
    FAssociate->RemoveHook(&FArrowHook);
  }
  FAssociate = V;
  if (!FAssociate) return;
  FAssociate->FreeNotification(this);
  FAssociate->AddHook(&FArrowHook);
  // A form being read brings its own bounds for both controls, and Loaded writes the text once
  // everything is there.
  if (ComponentState().Contains(csLoading)) return;
  // The buttons take the associate's height and sit at its chosen side, taken from its width.
  TWinControl* a = FAssociate;
  const int w = FWidth;
  if (FAlignButton == udRight) {
    // An associate at 10 with width 100 and buttons 17 wide shrinks to 83, and the buttons go to
    // 93. The associate must be resized first because the next line uses its new width.
    a->SetBounds(a->Left(), a->Top(), std::max(0, a->Width() - w), a->Height());
    SetBounds(a->Left() + a->Width(), a->Top(), w, a->Height());
  } else {
    // Here the buttons go first: they take the associate's old left edge, which the next line
    // moves to the right by w.
    SetBounds(a->Left(), a->Top(), w, a->Height());
    a->SetBounds(a->Left() + w, a->Top(), std::max(0, a->Width() - w), a->Height());
  }
  UpdateAssociate();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Clears the pointer when the associate is freed, so the destructor and UpdateAssociate don't
  // reach for an object that is gone.
  if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

void TUpDown::Loaded() {
  TCustomControl::Loaded();
  // UpdateAssociate does nothing while loading, so the text for the position that was read is
  // written here.
  UpdateAssociate();
}

void TUpDown::SetOrientation(TUDOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TUpDown::SetPosition(int V) {
  // Min may lie above Max, so the bounds are sorted before clamping.
  const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  V = std::clamp(V, lo, hi);
  if (V != FPosition) {
    FPosition = V;
    Invalidate();
  }
  // Called even when the position is unchanged, which puts the associate's text back in step if it
  // was edited.
  UpdateAssociate();
}

void TUpDown::UpdateAssociate() {
  if (!FAssociate || ComponentState().Contains(csLoading)) return;
  // The sign is taken off in 64 bits because the lowest int has no positive counterpart in an int.
  std::string s = std::to_string(FPosition < 0 ? -int64_t(FPosition) : int64_t(FPosition));
  // Commas go in from the right, so earlier insertions don't shift later places: 1234567 becomes
  // 1234,567 and then 1,234,567. The minus sign is added afterwards so that it isn't counted as a
  // digit.
  if (FThousands)
    for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  if (FPosition < 0) s.insert(0, "-");
  FAssociate->SetText(s);
}

void TUpDown::Press(TUDBtnType Button) {
  bool allow = true;
  // The handler can refuse through allow; then neither the position nor OnClick follows.
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  // Min may lie above Max: the next button then counts down.
  const int dir = (Button == btNext ? 1 : -1) * (FMax >= FMin ? 1 : -1);
  const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  // Added in 64 bits, so a step past the limits of int is still seen as outside the range. In
  // 0..100, 98 plus 5 is 103, which becomes 0 with wrap and 100 without; the surplus of 3 is not
  // carried over.
  int64_t p = int64_t(FPosition) + int64_t(dir) * FIncrement;
  if (p > hi)
    p = FWrap ? lo : hi;
  else if (p < lo)
    p = FWrap ? hi : lo;
  SetPosition(int(p));
  // Raised after the position and the text are up to date, and also when the position was already
  // at its end and didn't move.
  if (OnClick) OnClick(this, Button);
}

void TUpDown::DefaultHandler(TMessage& M) {
  // These halves keep their sign, so 0xFFFF is read as -1 and ranges may go below zero.
  auto lo16 = [](LPARAM v) { return int(int16_t(uint16_t(uintptr_t(v) & 0xFFFF))); };
  auto hi16 = [](LPARAM v) { return int(int16_t(uint16_t((uintptr_t(v) >> 16) & 0xFFFF))); };
  switch (M.Msg) {
    case UDM_SETRANGE:
      // The upper limit travels in the low half and the lower limit in the high half, the other
      // way round from the progress bar.
      FMax = lo16(M.LParam);
      FMin = hi16(M.LParam);
      // Setting the same position again clamps it to the new range and rewrites the associate's
      // text.
      SetPosition(FPosition);
      return;
    case UDM_GETRANGE: M.Result = MakeLong(FMax, FMin); return;
    case UDM_SETRANGE32:
      FMin = int(intptr_t(M.WParam));
      FMax = int(intptr_t(M.LParam));
      SetPosition(FPosition);
      return;
    case UDM_SETPOS:
      // The old position is stored as the answer before the new one is set.
      M.Result = FPosition;
      SetPosition(lo16(M.LParam));
      return;
    case UDM_GETPOS: M.Result = FPosition; return;
    case UDM_SETBUDDY:
      M.Result = LRESULT(FAssociate);
      // WParam carries an object pointer of this library, not a window handle; zero releases the
      // associate.
      SetAssociate(reinterpret_cast<TWinControl*>(M.WParam));
      return;
    case UDM_GETBUDDY: M.Result = LRESULT(FAssociate); return;
    default: TCustomControl::DefaultHandler(M);
  }
}

// Splits the control at half its size. With a height of 25, rows 0 to 11 belong to the upper
// button and rows 12 to 24 to the lower one.
void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Up (vertical) or right (horizontal) is the next value.
  if (FOrientation == udVertical)
    Press(Y < FHeight / 2 ? btNext : btPrev);
  else
    Press(X >= FWidth / 2 ? btNext : btPrev);
}

void TUpDown::Paint() {
  TCanvas* c = Canvas();
  const bool vert = FOrientation == udVertical;
  TRect a = vert ? Rect(0, 0, FWidth, FHeight / 2) : Rect(0, 0, FWidth / 2, FHeight);
  TRect b = vert ? Rect(0, FHeight / 2, FWidth, FHeight) : Rect(FWidth / 2, 0, FWidth, FHeight);
  // The loop works on copies, because Frame3D shrinks what it is given and the arrows below need
  // the whole button rectangles.
  for (TRect r : {a, b}) {
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    c->Brush().SetColor(clBtnFace);
    c->FillRect(r);
  }
  // Small arrow triangles, drawn as rows of lines.
  c->Pen().SetColor(Enabled() ? clBtnText : clGrayText);
  // Draws three lines of 1, 3 and 5 pixels, starting at the tip. For an upward arrow they lie at
  // cy - 1, cy and cy + 1. The line ends at cx + i + 1 because its last point is left out.
  auto arrow = [&](const TRect& r, int dx, int dy) {
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    for (int i = 0; i < 3; ++i) {
      if (dy) {
        int y = cy + (dy < 0 ? i - 1 : 1 - i);
        c->MoveTo(cx - i, y);
        c->LineTo(cx + i + 1, y);
      } else {
        int x = cx + (dx < 0 ? i - 1 : 1 - i);
        c->MoveTo(x, cy - i);
        c->LineTo(x, cy + i + 1);
      }
    }
  };
  if (vert) {
    arrow(a, 0, -1);
    arrow(b, 0, 1);
  } else {
    arrow(a, -1, 0);
    arrow(b, 1, 0);
  }
}

QX_BEGIN_CLASS(TUpDown, "ComCtrls")
b.Property("AlignButton", &TUpDown::AlignButton, &TUpDown::SetAlignButton).Default(udRight);
b.Property("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys).Default(true);
b.Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
b.Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
b.Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
b.Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation).Default(udVertical);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
b.Property("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false);
PublishEvent(b, "OnChanging", &TUpDown::OnChanging);
PublishEvent(b, "OnClick", &TUpDown::OnClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TUpDown)

// ---- TTabSheet / TPageControl ---------------------------------------------------------------

static constexpr int kTabHeight = 20;

// The tab strip that page controls and tab controls draw alike: tabs side by side from
// the left, each as wide as its caption plus 12, above a raised body.
static TRect TabStripRect(TCanvas* C, const TFont& Font, const std::vector<std::string>& Captions, int Index) {
  // The first tab starts at 2, and each tab starts where the one before it ends. Captions 30 and
  // 40 pixels wide give tabs from 2 to 44 and from 44 to 96.
  int x = 2;
  for (int i = 0; i < int(Captions.size()); ++i) {
    // The width depends on the canvas font, so the control's font has to be in place before
    // measuring.
    C->Font().Assign(Font);
    const int w = C->TextWidth(Captions[size_t(i)]) + 12;
    if (i == Index) return Rect(x, 2, x + w, 2 + kTabHeight);
    x += w;
  }
  // An index without a tab gives an empty rectangle, which TPageControl::MouseDown uses as the end
  // of its search.
  return TRect{};
}

static void PaintTabStrip(TCanvas* C, const TFont& Font, TColor Color, TRect Client,
                          const std::vector<std::string>& Captions, int Active) {
  C->Brush().SetColor(Color);
  C->FillRect(Client);
  // The body starts right below the strip, 2 pixels of top margin plus the tab height.
  TRect body = Rect(0, kTabHeight + 2, Client.Right, Client.Bottom);
  Frame3D(C, body, clBtnHighlight, clBtnShadow, 1);
  // With a clear brush the captions are written without a box of background colour behind them.
  C->Brush().SetStyle(bsClear);
  for (int i = 0; i < int(Captions.size()); ++i) {
    TRect r = TabStripRect(C, Font, Captions, i);
    // The active tab is enlarged by 2 on each side to stand out; its rectangle from TabRect, used
    // for clicks, stays the normal size.
    if (i == Active) InflateRect(r, 2, 2);
    // The frame gets a copy, so the caption is centred in the whole tab and not in what Frame3D
    // leaves.
    TRect f = r;
    Frame3D(C, f, clBtnHighlight, clBtnShadow, 1);
    C->DrawText(Captions[size_t(i)], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// The room left for the pages below the strip.
static void TabStripClientRect(TRect& Rect) {
  // A client area of 289 by 193 leaves (4,26)-(285,189) for the pages.
  Rect.Top += kTabHeight + 2;
  InflateRect(Rect, -4, -4);
  // A control smaller than the strip would give an inverted rectangle; it is cut to zero height or
  // width instead.
  if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
  if (Rect.Right < Rect.Left) Rect.Right = Rect.Left;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FAlign = alClient;
  // A sheet starts hidden and is shown by its page control when it becomes the active page.
  FVisible = false;
}

TTabSheet::~TTabSheet() = default;

void TTabSheet::BeforeDestruction() {
  // Leaves the page list before it is destroyed, so the control keeps no pointer to it and can
  // move on to another page.
  if (FPageControl) FPageControl->RemovePage(this);
  inherited::BeforeDestruction();
}

void TTabSheet::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  // A sheet put on a page control (as a form image does) becomes one of its pages.
  auto* pc = dynamic_cast<TPageControl*>(AParent);
  // Putting a sheet on the control it already belongs to changes nothing. Otherwise it leaves the
  // old list before it joins the new one, and a parent that isn't a page control just takes it off
  // the list.
  if (pc != FPageControl) {
    if (FPageControl) FPageControl->RemovePage(this);
    if (pc) pc->InsertPage(this);
  }
}

void TTabSheet::SetPageControl(TPageControl* V) {
  if (V == FPageControl) return;
  // Changing the parent is enough: SetParent keeps the page lists in step, so parent and list
  // can't drift apart here.
  SetParent(V);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& p = FPageControl->FPages;
  return int(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int V) {
  if (!FPageControl) return;
  auto& p = FPageControl->FPages;
  // The clamp uses the size before removal, so the last allowed place is the end of the list after
  // removal.
  V = std::clamp(V, 0, int(p.size()) - 1);
  // Moving A to 2 in A B C D first leaves B C D and then gives B C A D. The active page is kept as
  // a pointer, so reordering doesn't change it.
  p.erase(p.begin() + PageIndex());
  p.insert(p.begin() + V, this);
  FPageControl->Invalidate();
}

// Counts the visible tabs before this sheet. With three pages and the second one's tab hidden, the
// third has page index 2 but tab index 1; a sheet without a tab gives -1.
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (TTabSheet* s : FPageControl->FPages) {
    if (s == this) return n;
    if (s->FTabVisible) ++n;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool V) {
  if (V == FTabVisible) return;
  FTabVisible = V;
  // Hiding a tab only repaints the strip; if the sheet is the active page, it stays active.
  if (FPageControl) FPageControl->Invalidate();
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
}

TPageControl::~TPageControl() = default;

void TPageControl::BeforeDestruction() {
  // The sheets are cut loose before the inherited call, so one destroyed later finds no page
  // control and doesn't call back into this one.
  for (TTabSheet* s : FPages) s->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
  inherited::BeforeDestruction();
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[size_t(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  // Must be set before SetActivePage, which refuses a sheet that belongs to another control or to
  // none.
  Page->FPageControl = this;
  // The first page becomes the active one.
  if (!FActivePage && !ComponentState().Contains(csLoading))
    SetActivePage(Page);
  else
    Page->SetVisible(Page == FActivePage);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  if (Page == FActivePage) {
    // The neighbour is looked up while the page is still in the list, because the search starts
    // from its place. Hidden tabs are skipped, except at design time.
    TTabSheet* next = FindNextPage(Page, true, !ComponentState().Contains(csDesigning));
    // The search goes full circle and can come back to the page being removed, which means there
    // is no other candidate.
    if (next == Page) next = nullptr;
    FPages.erase(it);
    Page->FPageControl = nullptr;
    // Cleared before SetActivePage, so the control doesn't point to the removed sheet at any time
    // during the change.
    FActivePage = nullptr;
    SetActivePage(next);
  } else {
    FPages.erase(it);
    Page->FPageControl = nullptr;
  }
  Invalidate();
}

void TPageControl::Loaded() {
  inherited::Loaded();
  // A form that named no active page gets the first one. ShowActive is then called directly
  // because changes of page made during loading did not touch visibility.
  if (!FActivePage && !FPages.empty()) FActivePage = FPages.front();
  ShowActive();
}

void TPageControl::ShowActive() {
  // Exactly the active sheet is made visible; with no active page, all are hidden.
  for (TTabSheet* s : FPages) s->SetVisible(s == FActivePage);
}

void TPageControl::SetActivePage(TTabSheet* V) {
  // A sheet of another control is silently ignored, while null is accepted and means no active
  // page.
  if (V && V->FPageControl != this) return;
  if (V == FActivePage) return;
  FActivePage = V;
  if (!ComponentState().Contains(csLoading)) ShowActive();
  Invalidate();
}

// An index outside the list clears the active page instead of raising an error, unlike Pages.
void TPageControl::SetActivePageIndex(int V) { SetActivePage(V >= 0 && V < PageCount() ? FPages[size_t(V)] : nullptr); }

void TPageControl::SetTabIndex(int V) {
  // Tab indexes count visible tabs, so the sheet is found by asking each one. Hidden sheets answer
  // -1, which is why a negative V has to be left out.
  for (TTabSheet* s : FPages)
    if (s->TabIndex() == V && V >= 0) {
      SetActivePage(s);
      return;
    }
}

bool TPageControl::CanChange() {
  // Without a handler the change is allowed; a handler can turn it down through the reference.
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (FPages[size_t(i)] == CurPage) start = i;
  // For a page that isn't in the list, the start is chosen so that the first step lands on the
  // first page going forward, or on the last going back.
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  // Takes n steps, so the starting page itself is tried last and is the answer if no other page
  // fits.
  for (int k = 0; k < n; ++k) {
    // Adding n before the subtraction keeps the index from going negative: from 0 of 3, going back
    // gives 2.
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = FPages[size_t(i)];
    if (!CheckTabVisible || s->TabVisible()) return s;
  }
  return nullptr;
}

// The user's change of page: asks OnChanging first, reports with OnChange.
void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* p = FindNextPage(FActivePage, GoForward, true);
  if (!p || p == FActivePage || !CanChange()) return;
  // SetActivePage raises no events of its own, so a change made by the program stays silent and
  // the user's is reported by the next line.
  SetActivePage(p);
  Change();
}

TRect TPageControl::TabRect(int TabIdx) { return TabStripRect(Canvas(), *FFont, TabCaptions(), TabIdx); }

void TPageControl::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  TabStripClientRect(Rect);
}

void TPageControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Ctrl+Tab goes forward and Ctrl+Shift+Tab back; the left and right arrows do the same. All of
  // them wrap round at the ends.
  if (Key == VK_TAB && Shift.Contains(ssCtrl))
    SelectNextPage(!Shift.Contains(ssShift));
  else if (Key == VK_RIGHT || Key == VK_LEFT)
    SelectNextPage(Key == VK_RIGHT);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int i = 0;; ++i) {
    TRect r = TabRect(i);
    if (IsRectEmpty(r)) return;
    if (PtInRect(r, Point(X, Y))) {
      TTabSheet* p = nullptr;
      // The strip numbers visible tabs only, so i has to be matched against TabIndex and not used
      // as an index into FPages.
      for (TTabSheet* s : FPages)
        if (s->TabIndex() == i) p = s;
      // A click on the tab that is already active asks and reports nothing.
      if (p && p != FActivePage && CanChange()) {
        SetActivePage(p);
        Change();
      }
      return;
    }
  }
}

void TPageControl::Paint() {
  // The index must be the tab's, since the captions leave out hidden sheets; -1 draws no tab as
  // active.
  PaintTabStrip(Canvas(), *FFont, FColor, ClientRect(), TabCaptions(), FActivePage ? FActivePage->TabIndex() : -1);
}

// Lists the captions in the order TabIndex counts them, by the same test for visible tabs.
// Painting and clicks depend on the two agreeing.
std::vector<std::string> TPageControl::TabCaptions() const {
  std::vector<std::string> R;
  for (TTabSheet* s : FPages)
    if (s->TabVisible()) R.push_back(s->Caption());
  return R;
}

QX_BEGIN_CLASS(TTabSheet, "ComCtrls")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
// The place of a sheet follows from the order in which sheets join the page control, so it is
// marked as not stored.
b.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TTabSheet)

QX_BEGIN_CLASS(TPageControl, "ComCtrls")
b.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TPageControl::OnChange);
PublishEvent(b, "OnChanging", &TPageControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TPageControl)

// ---- TTabControl ----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner) : TCustomControl(AOwner), FTabs(new TStringList) {
  ControlStyle << csAcceptsControls;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  // The list reports its changes, so tabs edited directly through Tabs also correct the selection
  // and repaint the control.
  FTabs->OnChange = TNotifyEvent::Bind<&TTabControl::TabsChanged>(this);
}

// Tabs taken away may take the selection with them; the first tab added is selected.
void TTabControl::TabsChanged(TObject*) {
  const int n = FTabs->Count();
  // With three tabs and the last selected, removing one moves the index from 2 to 1; removing all
  // leaves -1, which the next line keeps while the list is empty.
  if (FTabIndex >= n) FTabIndex = n - 1;
  if (FTabIndex < 0 && n > 0) FTabIndex = 0;
  Invalidate();
}

TTabControl::~TTabControl() = default;

TStrings* TTabControl::Tabs() const { return FTabs.get(); }
void TTabControl::SetTabs(TStrings* V) { FTabs->Assign(V); }

void TTabControl::SetTabIndex(int V) {
  // -1 is accepted and means no selection; other values outside the list are ignored. No event is
  // raised here, so setting the property is silent.
  if (V < -1 || V >= FTabs->Count()) return;
  FTabIndex = V;
  Invalidate();
}

// The path for the user's choice: range test, OnChanging, the change itself, then OnChange.
// Handlers of OnChange therefore already see the new index.
void TTabControl::Select(int Index) {
  if (Index < 0 || Index >= FTabs->Count() || Index == FTabIndex) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetTabIndex(Index);
  if (OnChange) OnChange(this);
}

TRect TTabControl::TabRect(int Index) { return TabStripRect(Canvas(), *FFont, TabCaptions(), Index); }

void TTabControl::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  TabStripClientRect(Rect);
}

void TTabControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int n = FTabs->Count();
  // Without tabs the remainder below would divide by zero.
  if (n == 0) return;
  // Ctrl+Tab wraps round by the remainder. The arrows don't: one step past either end gives an
  // index that Select refuses.
  if (Key == VK_TAB && Shift.Contains(ssCtrl))
    Select(Shift.Contains(ssShift) ? (FTabIndex + n - 1) % n : (FTabIndex + 1) % n);
  else if (Key == VK_RIGHT)
    Select(FTabIndex + 1);
  else if (Key == VK_LEFT)
    Select(FTabIndex - 1);
}

void TTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Each rectangle is measured again from the captions, so the test fits the strip as it is
  // painted with the current font.
  for (int i = 0; i < FTabs->Count(); ++i)
    if (PtInRect(TabRect(i), Point(X, Y))) {
      Select(i);
      return;
    }
}

void TTabControl::Paint() { PaintTabStrip(Canvas(), *FFont, FColor, ClientRect(), TabCaptions(), FTabIndex); }

std::vector<std::string> TTabControl::TabCaptions() const {
  std::vector<std::string> R;
  for (int i = 0; i < FTabs->Count(); ++i) R.push_back(FTabs->Get(i));
  return R;
}

QX_BEGIN_CLASS(TTabControl, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
b.Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
b.Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TTabControl::OnChange);
PublishEvent(b, "OnChanging", &TTabControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TTabControl)
