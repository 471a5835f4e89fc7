// TCustomUpDown and TUpDown: a pair of arrow buttons that steps a number.
#include "ui/updown.h"

#include <algorithm>

#include "uiprivate.h"

// ---- TCustomUpDown --------------------------------------------------------------------------------

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 17;
  FHeight = 25;
  FColor = clBtnFace;
  FParentColor = false;
  // FArrowHook is a member of this object and reaches the arrow settings through Owner, so Owner
  // has to be set before SetAssociate adds the hook to a control.
  FArrowHook.Owner = this;
}

TCustomUpDown::~TCustomUpDown() {
  // The associate may outlive the buttons. Since the hook object dies with this instance, it must
  // be taken off here, or the associate would go on calling a destroyed hook.
  if (FAssociate) FAssociate->RemoveHook(&FArrowHook);
}

// Sees the associate's messages before its own handling does. Passing one on through Next leaves
// the associate's behaviour as it was; returning without Next swallows the message.
void TCustomUpDown::TArrowHook::HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) {
  if (Message.Msg == WM_KEYDOWN && Owner->FArrowKeys && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
    Owner->Press(Message.WParam == VK_UP ? btNext : btPrev);
    // The key is consumed: Next is not called, so an edit does not also act on the arrow key, for
    // example by moving its caret.
    Message.Result = 0;
    return;
  }
  Next(Message);
}

void TCustomUpDown::SetAssociate(TWinControl* V) {
  // Setting the same control again must stop here, because the alignment below would take the
  // width of the buttons off it a second time.
  if (V == FAssociate) return;
  if (V && V->Parent())
    for (int i = 0; i < V->Parent()->ControlCount(); ++i) {
      // The search for a rival runs before anything is detached, so when it throws, the present
      // associate and its hook are still in place.
      auto* other = dynamic_cast<TCustomUpDown*>(V->Parent()->Controls(i));
      if (other && other != this && other->FAssociate == V)
        throw Exception(V->Name() + " is already associated with " + other->Name());
    }
  if (FAssociate) {
    FAssociate->RemoveFreeNotification(this);
    FAssociate->RemoveHook(&FArrowHook);
  }
  // Cleared before CanAssociate is asked, so a refused control leaves the buttons with no
  // associate rather than with the old one.
  FAssociate = nullptr;
  if (!V || !CanAssociate(V)) return;
  FAssociate = V;
  FAssociate->FreeNotification(this);
  FAssociate->AddHook(&FArrowHook);
  // During loading both controls get their bounds from the stream, and shrinking the associate
  // here would change them. Loaded writes the text later.
  if (ComponentState().Contains(csLoading)) return;
  // The buttons take the associate's height and sit at its chosen side, taken from its width.
  TWinControl* a = FAssociate;
  const int w = FWidth;
  if (FAlignButton == udRight) {
    // The pair keeps the space the associate had. With Left 10, Width 100 and 17-pixel buttons,
    // the associate becomes 83 wide and the buttons start at 93. The next line reads the width
    // back after this call, so the two steps cannot be swapped.
    a->SetBounds(a->Left(), a->Top(), std::max(0, a->Width() - w), a->Height());
    SetBounds(a->Left() + a->Width(), a->Top(), w, a->Height());
  } else {
    // The buttons take the associate's old Left before the associate moves right by w; in the
    // other order that position would be lost.
    SetBounds(a->Left(), a->Top(), w, a->Height());
    a->SetBounds(a->Left() + w, a->Top(), std::max(0, a->Width() - w), a->Height());
  }
  UpdateAssociate();
}

bool TCustomUpDown::CanAssociate(TWinControl* V) const {
  // SetBounds works in the parent's coordinates, so the two controls must share a parent for the
  // alignment to make sense. Another up-down is refused as well.
  if (V->Parent() != Parent() || dynamic_cast<TCustomUpDown*>(V)) return false;
  // Data-aware edits keep their text to their field.
  for (TClass c = V->ClassType(); c; c = c->Parent)
    if (c->Name == "TDBEdit" || c->Name == "TDBMemo") return false;
  return true;
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The associate is going away, so just the pointer is dropped; no call is made on it.
  if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

void TCustomUpDown::Loaded() {
  TCustomControl::Loaded();
  // Comes after the inherited call because UpdateAssociate writes nothing while csLoading is set.
  // This is where the associate first shows the loaded position.
  UpdateAssociate();
}

void TCustomUpDown::SetOrientation(TUDOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  // Width and height trade places, so 17 by 25 becomes 25 by 17. While loading, the streamed
  // bounds are left alone.
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TCustomUpDown::SetPosition(int V) {
  // FMin may be above FMax, and std::clamp needs its lower bound first, so the limits are sorted
  // here.
  const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  V = std::clamp(V, lo, hi);
  if (V != FPosition) {
    FPosition = V;
    Invalidate();
  }
  // Runs even when the position did not change, which replaces text typed into the associate with
  // the current number.
  UpdateAssociate();
}

void TCustomUpDown::UpdateAssociate() {
  if (!FAssociate || ComponentState().Contains(csLoading)) return;
  // Widened to 64 bits before the sign is dropped, since negating the lowest int, -2147483648,
  // would overflow an int.
  std::string s = std::to_string(FPosition < 0 ? -int64_t(FPosition) : int64_t(FPosition));
  if (FThousands)
    for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  // The sign goes on after the commas. For -123456 the digits become 123,456 and then -123,456;
  // with the sign counted as a digit, a comma would land right behind it.
  if (FPosition < 0) s.insert(0, "-");
  FAssociate->SetText(s);
}

// One step, shared by the mouse and the arrow keys. OnChanging may veto it before anything is
// computed. OnClick comes last, so its handler sees the new position, and it fires even if a limit
// kept the value where it was.
void TCustomUpDown::Press(TUDBtnType Button) {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  // Min may lie above Max: the next button then counts down.
  const int dir = (Button == btNext ? 1 : -1) * (FMax >= FMin ? 1 : -1);
  const int lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  // The sum is made in 64 bits so that a large increment near the ends of int cannot overflow
  // before it is compared with the limits.
  int64_t p = int64_t(FPosition) + int64_t(dir) * FIncrement;
  // Going past a limit lands on a limit, without carrying the remainder. In 0 to 100 with
  // increment 5, a step up from 98 gives 103, which becomes 0 with FWrap and 100 without.
  if (p > hi)
    p = FWrap ? lo : hi;
  else if (p < lo)
    p = FWrap ? hi : lo;
  SetPosition(int(p));
  if (OnClick) OnClick(this, Button);
}

void TCustomUpDown::DefaultHandler(TMessage& M) {
  // The cast through int16_t keeps the sign of a packed 16-bit value: a low word of 0xFFFF reads
  // as -1, not 65535.
  auto lo16 = [](LPARAM v) { return int(int16_t(uint16_t(uintptr_t(v) & 0xFFFF))); };
  auto hi16 = [](LPARAM v) { return int(int16_t(uint16_t((uintptr_t(v) >> 16) & 0xFFFF))); };
  switch (M.Msg) {
    case UDM_SETRANGE:
      // The message packs the maximum in the low word and the minimum in the high word.
      FMax = lo16(M.LParam);
      FMin = hi16(M.LParam);
      // Setting the position to itself clamps it to the new range and refreshes the associate.
      SetPosition(FPosition);
      return;
    case UDM_GETRANGE: M.Result = MakeLong(FMax, FMin); return;
    case UDM_SETRANGE32:
      FMin = int(intptr_t(M.WParam));
      FMax = int(intptr_t(M.LParam));
      SetPosition(FPosition);
      return;
    case UDM_SETPOS:
      // The message answers with the previous position, so it is read before SetPosition changes
      // it.
      M.Result = FPosition;
      SetPosition(lo16(M.LParam));
      return;
    case UDM_GETPOS: M.Result = FPosition; return;
    case UDM_SETBUDDY:
      // The previous associate is the result. Here and in UDM_GETBUDDY the value is a TWinControl
      // pointer, not a window handle, and WParam must hold one too.
      M.Result = LRESULT(FAssociate);
      SetAssociate(reinterpret_cast<TWinControl*>(M.WParam));
      return;
    case UDM_GETBUDDY: M.Result = LRESULT(FAssociate); return;
    default: TCustomControl::DefaultHandler(M);
  }
}

void TCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Up (vertical) or right (horizontal) is the next value.
  if (FOrientation == udVertical)
    Press(Y < FHeight / 2 ? btNext : btPrev);
  else
    Press(X >= FWidth / 2 ? btNext : btPrev);
}

void TCustomUpDown::Paint() {
  TCanvas* c = Canvas();
  const bool vert = FOrientation == udVertical;
  TRect a = vert ? Rect(0, 0, FWidth, FHeight / 2) : Rect(0, 0, FWidth / 2, FHeight);
  TRect b = vert ? Rect(0, FHeight / 2, FWidth, FHeight) : Rect(FWidth / 2, 0, FWidth, FHeight);
  // r is a copy, so whatever the frame does to it, a and b keep their full bounds for centring the
  // arrows below.
  for (TRect r : {a, b}) {
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    c->Brush().SetColor(clBtnFace);
    c->FillRect(r);
  }
  // Small arrow triangles, drawn as rows of lines.
  c->Pen().SetColor(Enabled() ? clBtnText : clGrayText);
  // Draws three lines of 1, 3 and 5 pixels, from the tip to the base. The end point gets one more
  // because LineTo leaves out its last pixel. A negative dx or dy puts the tip at the left or top,
  // a positive one at the right or bottom.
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

QX_IMPLEMENT_CLASS(TCustomUpDown, "ComCtrls")

QX_BEGIN_CLASS(TUpDown, "ComCtrls")
PublishInherited(b, "AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton).Default(udRight);
PublishInherited(b, "ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true);
PublishInherited(b, "Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1);
// SetPosition clamps to the limits in force when it runs, so Max and Min need to be set before
// Position, and they stand before it in this list.
PublishInherited(b, "Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100);
PublishInherited(b, "Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0);
PublishInherited(b, "Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation).Default(udVertical);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).Default(false);
PublishEvent(b, "OnChanging", &TCustomUpDown::OnChanging);
PublishEvent(b, "OnClick", &TCustomUpDown::OnClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TUpDown)
