/*
 * Draws the line that joins two list windows and keeps it in place as they move. The bounds and
 * the bends are computed by plain functions from the two window boxes. UpdatePosition applies the
 * bounds; Paint applies the bends and rebuilds the hit region that MouseUp then uses. The line
 * registers with both windows and asks for free notifications from them and from its relation, so
 * no pointer outlives its object.
 */
#include "sqlwindow/sqlrelline.h"

#include <algorithm>

#include "data/qxsql.h"
#include "sqlwindow/sqllistwnd.h"

namespace qxsdw {

namespace {
TLinkWindowBox BoxOf(const TSqlListWnd* W) { return TLinkWindowBox{W->Left(), W->Width(), W->GetAnchorPoint()}; }
} // namespace

// Finds the rectangle for a line from S to R, with one case for each way the two boxes can lie
// side by side. With S.Left 10, S.Width 100 and R.Left 300, case A gives Left 109 and Width 300 -
// 109 + 5 = 196, five pixels past R's edge.
bool ComputeLinkBounds(const TLinkWindowBox& S, const TLinkWindowBox& R, const TLinkMargins& M, TRect& Bounds) {
  const int XMin = std::min(S.Anchor.X, R.Anchor.X), XMax = std::max(S.Anchor.X, R.Anchor.X);
  const int YMin = std::min(S.Anchor.Y, R.Anchor.Y), YMax = std::max(S.Anchor.Y, R.Anchor.Y);
  const int G = M.Spacing + M.StubOut + M.StubIn;
  int Left = 0, Width = 0;
  if (S.Right() + G <= R.Left) { // A: R far to the right
    Left = XMin + S.Width - 1;
    Width = XMax - Left + 5;
  } else if (S.Right() < R.Left) { // B: R near to the right
    // The stubs overlap, so the line bends back and the box must begin at R's stub. With S from 10
    // to 110, R.Left 115 and StubIn 10, 110 > 105 holds and Left is 104.
    if (XMin + S.Width > XMax - M.StubIn) {
      Left = XMax - M.StubIn - 1;
      Width = std::max(XMin + S.Width + M.Spacing + M.StubOut, XMax) - Left + 5;
    } else {
      Left = XMin + S.Width;
      Width = Left + M.Spacing + M.StubOut > XMax ? M.Spacing + M.StubOut + 5 : XMax - Left + 5;
    }
  } else if (R.Right() + G < S.Left) { // C: R far to the left
    Left = XMin + R.Width - 1;
    Width = XMax - Left + 5;
  } else if (R.Right() <= S.Left && S.Left < R.Right() + G) { // D: R near to the left
    if (XMin + R.Width > XMax - M.Spacing - M.StubOut) {
      Left = XMax - M.Spacing - M.StubOut - 1;
      Width = std::max(XMin + R.Width + M.StubIn, XMax) - Left + 5;
    } else {
      Left = XMin + R.Width - 1;
      Width = XMin + R.Width + M.StubIn > XMax ? M.StubIn + 5 : XMax - Left + 5;
    }
  } else if (S.Left < R.Left && R.Left < S.Right()) { // E: R starts inside S
    // The line leaves S on the right and turns back to R's left edge, so the box reaches from the
    // stub before R to the stub beyond S.
    Left = XMax - M.StubIn - 1;
    Width = XMin + S.Width + M.Spacing + M.StubOut + 1 - Left + 5;
  } else if (R.Left < S.Left && S.Left < R.Right()) { // F: S starts inside R
    Left = XMax - M.Spacing - M.StubOut - 1;
    Width = XMin + R.Width + M.StubIn + 1 - Left + 5;
  } else {
    // Equal left edges, for example, match no case. Bounds stays untouched and UpdatePosition
    // leaves the line where it was.
    return false;
  }
  // The box begins 4 above the upper anchor and ends 6 below the lower one: anchors at 50 and 80
  // give Top 46 and Height 40.
  const int Top = YMin - 1 - 3;
  const int Height = YMax - YMin + 5 + 5;
  Bounds = TRect{Left, Top, Left + Width, Top + Height};
  return true;
}

TLinkLegs ComputeLinkLegs(const TLinkWindowBox& S, const TLinkWindowBox& R, const TLinkMargins& M, TPoint Origin) {
  // Takes Origin off both anchors, because Paint draws in the line's own coordinates.
  const TPoint P{S.Anchor.X - Origin.X, S.Anchor.Y - Origin.Y}, Q{R.Anchor.X - Origin.X, R.Anchor.Y - Origin.Y};
  TLinkLegs L;
  int Start = P.X, A = P.X, C = Q.X;
  // The line leaves S at its right edge. With S.Left 10, S.Width 100, R.Left 300 and both stubs
  // 10, the X values run 110, 120, 290, 300.
  if (S.Right() < R.Left || (S.Left < R.Left && R.Left < S.Right())) {
    Start = P.X + S.Width;
    A = Start + M.StubOut;
    C = Q.X - M.StubIn;
  } else if (R.Right() < S.Left || (R.Left < S.Left && S.Left < R.Right())) {
    // Mirrored: the line leaves S at its left edge and bends beyond R's right edge. End is still
    // R's left anchor, so the last leg runs on behind R.
    Start = P.X;
    A = P.X - M.StubOut;
    C = Q.X + R.Width + M.StubIn;
  }
  L.Start = {Start, P.Y};
  L.BendA = {A, P.Y};
  L.BendC = {C, Q.Y};
  L.End = Q;
  return L;
}

TBitmap* RelationPicture(const std::string& Name) {
  // Each picture is built on first use and kept for the whole run. Callers borrow the pointer and
  // must not free it. Any name but "SQLRELEN" gives the disabled picture.
  static std::unique_ptr<TBitmap> Enabled, Disabled;
  const bool IsEnabled = Name == "SQLRELEN";
  std::unique_ptr<TBitmap>& Slot = IsEnabled ? Enabled : Disabled;
  if (!Slot) {
    // 11 by 9: two linked rings, the disabled one crossed out in red.
    Slot = std::make_unique<TBitmap>();
    Slot->SetSize(11, 9);
    TCanvas* C = Slot->Canvas();
    C->Brush().SetColor(clWhite);
    C->FillRect(Rect(0, 0, 11, 9));
    C->Brush().SetStyle(bsClear);
    C->Pen().SetColor(IsEnabled ? clGreen : clGray);
    C->Ellipse(0, 2, 6, 8);
    C->Ellipse(5, 2, 11, 8);
    if (!IsEnabled) {
      C->Pen().SetColor(clRed);
      C->MoveTo(1, 0);
      C->LineTo(10, 9);
      C->MoveTo(9, 0);
      C->LineTo(0, 9);
    }
  }
  return Slot.get();
}

TSQLRelLine::TSQLRelLine(TComponent* AOwner) : TGraphicControl(AOwner), FSelfFields(std::make_unique<TStringList>()) {
  // The line fills only a little of its rectangle, so whatever lies behind has to be drawn as
  // well.
  ControlStyle.Exclude(csOpaque);
  SetBounds(0, 0, 100, 20);
  FSelfFields->OnChange = TNotifyEvent::Bind<&TSQLRelLine::SelfFieldsChanged>(this);
}

TSQLRelLine::~TSQLRelLine() {
  // Going through the setters takes the line off both windows' lists, which would otherwise keep a
  // dangling pointer.
  SetSelfWnd(nullptr);
  SetRelWnd(nullptr);
}

void TSQLRelLine::SetTopLeft(bool Value) {
  FTopLeft = Value;
  Invalidate();
}

void TSQLRelLine::SetRelation(TQXSQLRelation* Value) {
  if (FRelation == Value) return;
  if (FRelation) FRelation->RemoveFreeNotification(this);
  FRelation = Value;
  if (FRelation) FRelation->FreeNotification(this);
  Invalidate();
}

// Field is a reference to FSelfWnd or FRelWnd, so one routine serves both ends and the assignment
// below changes the member itself.
void TSQLRelLine::SetWindow(TSqlListWnd*& Field, TSqlListWnd* Value) {
  if (Field == Value) return;
  if (Field) {
    Field->RemoveLink(this);
    // If both ends are this same window, the other end still needs the notification and it is
    // kept. The test works only before Field is overwritten.
    if (Field != FSelfWnd || Field != FRelWnd) Field->RemoveFreeNotification(this);
  }
  Field = Value;
  if (Value) {
    Value->AddLink(this);
    Value->FreeNotification(this);
  }
  UpdatePosition();
}

void TSQLRelLine::SetSelfWnd(TSqlListWnd* Value) { SetWindow(FSelfWnd, Value); }
void TSQLRelLine::SetRelWnd(TSqlListWnd* Value) { SetWindow(FRelWnd, Value); }

// Writes the fields directly: the setters would call back into a window that is already being
// destroyed.
void TSQLRelLine::WindowGone(TSqlListWnd* Window) {
  if (FSelfWnd == Window) FSelfWnd = nullptr;
  if (FRelWnd == Window) FRelWnd = nullptr;
}

void TSQLRelLine::SelfFieldsChanged(TObject*) { UpdatePosition(); }

void TSQLRelLine::UpdatePosition() {
  // While the setters run one after the other, one end may still be null; the bounds then wait for
  // the second.
  if (!FSelfWnd || !FRelWnd) return;
  TRect B;
  if (ComputeLinkBounds(BoxOf(FSelfWnd), BoxOf(FRelWnd), FMargins, B)) SetBoundsRect(B);
}

void TSQLRelLine::Paint() {
  if (!FSelfWnd || !FRelWnd) return;
  TCanvas* C = Canvas();
  const TColor OldColor = C->Pen().GetColor();
  const int OldWidth = C->Pen().GetWidth();
  C->Pen().SetColor(FSelected ? clRed : clBlack);
  C->Pen().SetWidth(FSelected ? 2 : 1);
  const TLinkWindowBox S = BoxOf(FSelfWnd), R = BoxOf(FRelWnd);
  const TLinkLegs L = ComputeLinkLegs(S, R, FMargins, TPoint{Left(), Top()});
  // Built anew at each painting, so clicks are tested against the legs as they were last drawn.
  FHitRegion.Clear();
  const TPoint Points[4] = {L.Start, L.BendA, L.BendC, L.End};
  for (int I = 0; I < 3; ++I) {
    C->MoveTo(Points[I].X, Points[I].Y);
    C->LineTo(Points[I + 1].X, Points[I + 1].Y);
    FHitRegion.AddSegment(Points[I], Points[I + 1], FMargins.HitWidth);
  }
  FPictureName.clear();
  if (FRelation) {
    FPictureName = FRelation->Enabled() ? "SQLRELEN" : "SQLRELDS";
    TBitmap* B = RelationPicture(FPictureName);
    const int X = S.Left < R.Left ? L.BendC.X : L.BendC.X - FMargins.StubIn + 2;
    const int Y = L.End.Y + 3 + B->GetHeight() <= Height() ? L.End.Y + 3 : L.End.Y - B->GetHeight() - 3;
    const TCopyMode OldMode = C->CopyMode;
    C->CopyMode = cmSrcCopy;
    C->Draw(X, Y, B);
    C->CopyMode = OldMode;
  }
  // The arrowhead at the related window.
  const TPoint Q = L.End;
  std::vector<TPoint> Head;
  if (S.Left < R.Left)
    Head = {Q, TPoint{Q.X - FMargins.StubIn + 6, Q.Y + 2}, TPoint{Q.X - FMargins.StubIn + 6, Q.Y - 2}};
  else {
    // BendC lies StubIn beyond R, so T is on R's right edge, where the arrow has to point; L.End
    // would be on the far side. With StubIn 10 the base of the head lies 4 pixels to the right of
    // T.
    const TPoint T{L.BendC.X - FMargins.StubIn, Q.Y};
    Head = {T, TPoint{T.X + FMargins.StubIn - 6, T.Y + 2}, TPoint{T.X + FMargins.StubIn - 6, T.Y - 2}};
  }
  const TColor OldBrush = C->Brush().GetColor();
  if (!FSelected) C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(FSelected ? clRed : clBlack);
  C->Polygon(Head);
  C->Brush().SetColor(OldBrush);
  C->Pen().SetColor(OldColor);
  C->Pen().SetWidth(OldWidth);
}

static bool IsPassTarget(TControl* C) { return dynamic_cast<TSQLRelLine*>(C) != nullptr; }

void TSQLRelLine::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The handler may free the line: the repaint only for a line that is still there.
  TControlWatch Watch(this);
  // The left operand runs the handlers first; only then is the watch asked. Swapping the two would
  // test the line before it could be freed.
  if (ReleaseOnLine(this, Button, Shift, TPoint{X, Y}, FHitRegion, FSelected, OnLmouseUp, OnRmouseUp, IsPassTarget) &&
      !Watch.Gone())
    Invalidate();
}

void TSQLRelLine::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRelation) FRelation = nullptr;
  // Both ends are tested on their own, since one window can be at both.
  if (AComponent == FSelfWnd) SetSelfWnd(nullptr);
  if (AComponent == FRelWnd) SetRelWnd(nullptr);
}

QX_BEGIN_CLASS(TSQLRelLine, "SQLRelLine")
b.Property("TopLeft", &TSQLRelLine::TopLeft, &TSQLRelLine::SetTopLeft).Default(true);
b.Property("Relation", &TSQLRelLine::Relation, &TSQLRelLine::SetRelation);
b.Property("SelfFields", &TSQLRelLine::SelfFields);
b.Property("SelfWnd", &TSQLRelLine::SelfWnd, &TSQLRelLine::SetSelfWnd);
b.Property("RelWnd", &TSQLRelLine::RelWnd, &TSQLRelLine::SetRelWnd);
b.Event("OnLmouseUp", &TSQLRelLine::OnLmouseUp);
b.Event("OnRmouseUp", &TSQLRelLine::OnRmouseUp);
QX_END_CLASS(TSQLRelLine)

} // namespace qxsdw
