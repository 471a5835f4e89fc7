// TSplitter: a bar the user drags to size the control before it.
#include "ui/splitter.h"

#include <algorithm>

// ---- TSplitter ------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  FAlign = alLeft;
  FWidth = 3;
  FHeight = 100;
  FCursor = crHSplit;
}

// The splitter may be freed in the middle of a drag, while its line still shows.
TSplitter::~TSplitter() {
  if (FLine) PlatformHideDragLine(FLine);
}

// Where the splitter would stand if the control had NewSize. A left control starting at 10 with
// size 100 puts it at 110; a right control ending at 300 with size 100 puts a splitter 3 wide at
// 197. The control's far edge is the fixed point in each case.
TRect TSplitter::LineRect(int NewSize) const {
  if (!FControl) return BoundsRect();
  TRect c = FControl->BoundsRect();
  switch (FAlign) {
    case alLeft: return Bounds(c.Left + NewSize, FTop, FWidth, FHeight);
    case alRight: return Bounds(c.Right - NewSize - FWidth, FTop, FWidth, FHeight);
    case alTop: return Bounds(FLeft, c.Top + NewSize, FWidth, FHeight);
    default: return Bounds(FLeft, c.Bottom - NewSize - FHeight, FWidth, FHeight);
  }
}

// Looks among the visible siblings with the splitter's own alignment and takes the first, in the
// parent's order, that covers the point beside the splitter. Without a parent, or without a side
// to work from, there is nothing to size.
TControl* TSplitter::FindControl() const {
  if (!FParent || FAlign == alNone || FAlign == alClient) return nullptr;
  // The point just outside the splitter's edge that faces the control it sizes.
  TPoint p;
  switch (FAlign) {
    case alLeft: p = Point(FLeft - 1, FTop); break;
    case alRight: p = Point(FLeft + FWidth, FTop); break;
    case alTop: p = Point(FLeft, FTop - 1); break;
    default: p = Point(FLeft, FTop + FHeight); break;
  }
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    TControl* c = FParent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != FAlign) continue;
    TRect r = c->BoundsRect();
    // A control snapped shut still has to be found: give it one pixel towards the splitter.
    if (Horizontal() && r.Right == r.Left) (FAlign == alLeft ? r.Left : r.Right) += FAlign == alLeft ? -1 : 1;
    if (!Horizontal() && r.Bottom == r.Top) (FAlign == alTop ? r.Top : r.Bottom) += FAlign == alTop ? -1 : 1;
    // The coordinate along the sizing direction decides alone; the other one is not compared.
    const bool touches = Horizontal() ? (p.X >= r.Left && p.X < r.Right) : (p.Y >= r.Top && p.Y < r.Bottom);
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // FControl doubles as the sign of a running drag: MouseMove and MouseUp do nothing while it is
  // null.
  FControl = FindControl();
  if (!FControl) return;
  FDownPos = Horizontal() ? X : Y;
  FStartSize = FNewSize = Horizontal() ? FControl->Width() : FControl->Height();
  // The control may grow until the space beyond the splitter is MinSize.
  const int room = Horizontal() ? FParent->ClientWidth() : FParent->ClientHeight();
  int others = 0; // what the other controls aligned on this axis take
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    TControl* c = FParent->Controls(i);
    if (c == FControl || !c->Visible()) continue;
    if (Horizontal() && (c->Align() == alLeft || c->Align() == alRight)) others += c->Width();
    if (!Horizontal() && (c->Align() == alTop || c->Align() == alBottom)) others += c->Height();
  }
  // The loop counts the splitter's own width too. In a parent 400 wide, with a splitter of 3, no
  // other side-aligned control and MinSize 30, the control may reach 367.
  FMaxSize = std::max(0, room - others - FMinSize);
  // Line styles show where the splitter will go; the size follows on release.
  if ((FResizeStyle == rsLine || FResizeStyle == rsPattern) && !FLine && FParent->HandleAllocated())
    FLine = PlatformShowDragLine(FParent, LineRect(FNewSize), FResizeStyle == rsPattern);
}

// Turns the pointer's way since the press into a size; for right and bottom controls the direction
// is reversed. From 100, a move of 20 gives 120 on the left and 80 on the right. The upper limit
// comes first, so MinSize wins when the two conflict. With MinSize 30 and AutoSnap a result of 20
// becomes 30, and 14 becomes 0.
int TSplitter::SizeFor(int X, int Y) const {
  int delta = (Horizontal() ? X : Y) - FDownPos;
  if (FAlign == alRight || FAlign == alBottom) delta = -delta;
  int s = std::min(FStartSize + delta, FMaxSize);
  if (s < FMinSize) s = FAutoSnap && s < FMinSize / 2 ? 0 : FMinSize;
  return s;
}

// Asks OnCanResize first. FNewSize changes when the size is accepted, which is how MouseMove
// learns whether anything happened.
void TSplitter::Apply(int NewSize) {
  if (!FControl) return;
  bool accept = true;
  if (OnCanResize) OnCanResize(this, NewSize, accept);
  if (!accept) return;
  TControl* c = FControl;
  switch (FAlign) {
    case alLeft: c->SetWidth(NewSize); break;
    case alTop: c->SetHeight(NewSize); break;
    // Right and bottom controls keep their far edge.
    case alRight: c->SetBounds(c->Left() + c->Width() - NewSize, c->Top(), NewSize, c->Height()); break;
    default: c->SetBounds(c->Left(), c->Top() + c->Height() - NewSize, c->Width(), NewSize); break;
  }
  FNewSize = NewSize;
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FControl) return;
  const int s = SizeFor(X, Y);
  // Live sizing moves the splitter with the control, so the start point moves too.
  if (FResizeStyle == rsUpdate && s != FNewSize) {
    const int before = FNewSize;
    Apply(s);
    if (FNewSize != before) {
      const int moved = FAlign == alLeft || FAlign == alTop ? FNewSize - before : before - FNewSize;
      FDownPos += moved;
      FStartSize = FNewSize;
    }
  } else if (FResizeStyle != rsUpdate) {
    // The line styles leave the control alone during the drag; they note the size and move the
    // line.
    FNewSize = s;
    if (FLine) PlatformMoveDragLine(FLine, LineRect(s));
  }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FControl || Button != mbLeft) return;
  if (FLine) {
    PlatformHideDragLine(FLine);
    FLine = nullptr;
  }
  // Read before the size is applied: a release at the old size then does not ask OnCanResize.
  const int current = Horizontal() ? FControl->Width() : FControl->Height();
  if (FResizeStyle != rsUpdate) {
    FNewSize = SizeFor(X, Y);
    if (FNewSize != current) Apply(FNewSize);
  }
  // Cleared before OnMoved, so the handler finds the drag over. OnMoved runs even when the size
  // stayed as it was.
  FControl = nullptr;
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(FColor);
  c->FillRect(r);
  if (FBeveled) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

QX_BEGIN_CLASS(TSplitter, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alLeft);
b.Property("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
b.Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor);
// The cursor the constructor sets; both places have to agree.
PublishInherited(b, "Cursor", &TControl::Cursor, &TControl::SetCursor).Type(&TypeInfo_TCursor).Default(crHSplit);
b.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
b.Property("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnCanResize", &TSplitter::OnCanResize);
PublishEvent(b, "OnMoved", &TSplitter::OnMoved);
QX_END_CLASS(TSplitter)
