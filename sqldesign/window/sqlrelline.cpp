#include "sqlwindow/sqlrelline.h"

#include <algorithm>

#include "data/qxsql.h"
#include "sqlwindow/sqllistwnd.h"

namespace qxsdw {

bool ComputeLinkBounds(const TLinkWindowBox& S, const TLinkWindowBox& R, const TLinkMargins& M, TRect& Bounds) {
  const int XMin = std::min(S.Anchor.X, R.Anchor.X), XMax = std::max(S.Anchor.X, R.Anchor.X);
  const int YMin = std::min(S.Anchor.Y, R.Anchor.Y), YMax = std::max(S.Anchor.Y, R.Anchor.Y);
  const int G = M.Spacing + M.StubOut + M.StubIn;
  int Left = 0, Width = 0;
  if (S.Right() + G <= R.Left) { // A: R far to the right
    Left = XMin + S.Width - 1;
    Width = XMax - Left + 5;
  } else if (S.Right() < R.Left) { // B: R near to the right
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
    Left = XMax - M.StubIn - 1;
    Width = XMin + S.Width + M.Spacing + M.StubOut + 1 - Left + 5;
  } else if (R.Left < S.Left && S.Left < R.Right()) { // F: S starts inside R
    Left = XMax - M.Spacing - M.StubOut - 1;
    Width = XMin + R.Width + M.StubIn + 1 - Left + 5;
  } else {
    return false;
  }
  const int Top = YMin - 1 - 3;
  const int Height = YMax - YMin + 5 + 5;
  Bounds = TRect{Left, Top, Left + Width, Top + Height};
  return true;
}

TSQLRelLine::TSQLRelLine(TComponent* AOwner) : TGraphicControl(AOwner), FSelfFields(std::make_unique<TStringList>()) {
  ControlStyle.Exclude(csOpaque);
  SetBounds(0, 0, 100, 20);
  FSelfFields->OnChange = TNotifyEvent::Bind<&TSQLRelLine::SelfFieldsChanged>(this);
}

TSQLRelLine::~TSQLRelLine() {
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

void TSQLRelLine::SetWindow(TSqlListWnd*& Field, TSqlListWnd* Value) {
  if (Field == Value) return;
  if (Field) {
    Field->RemoveLink(this);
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

void TSQLRelLine::WindowGone(TSqlListWnd* Window) {
  if (FSelfWnd == Window) FSelfWnd = nullptr;
  if (FRelWnd == Window) FRelWnd = nullptr;
}

void TSQLRelLine::SelfFieldsChanged(TObject*) { UpdatePosition(); }

static TLinkWindowBox BoxOf(const TSqlListWnd* W) { return TLinkWindowBox{W->Left(), W->Width(), W->GetAnchorPoint()}; }

void TSQLRelLine::UpdatePosition() {
  if (!FSelfWnd || !FRelWnd) return;
  TRect B;
  if (ComputeLinkBounds(BoxOf(FSelfWnd), BoxOf(FRelWnd), FMargins, B)) SetBoundsRect(B);
}

void TSQLRelLine::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRelation) FRelation = nullptr;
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
