#include "dbwindow/relline.h"

#include <algorithm>

#include "dbwindow/listwnd.h"
#include "sqlwindow/sqlrelline.h"

namespace qxdbw {

namespace {

TPoint Minus(TPoint P, TPoint O) { return TPoint{P.X - O.X, P.Y - O.Y}; }

// Rightward (1), leftward (-1) or neither (0, equal left edges).
int Direction(const TListWnd* S, const TListWnd* T, bool Touching) {
  const int SR = S->Left() + S->Width(), TR = T->Left() + T->Width();
  if (SR < T->Left() || (Touching && SR == T->Left()) || (S->Left() < T->Left() && T->Left() < SR)) return 1;
  if (TR < S->Left() || (Touching && TR == S->Left()) || (T->Left() < S->Left() && S->Left() < TR)) return -1;
  return 0;
}

bool IsTableLine(TControl* C) { return dynamic_cast<TTableLine*>(C) != nullptr; }

} // namespace

TTableLinePath ComputeTableLinePath(const TListWnd* S, const TListWnd* T, const std::vector<TPoint>& Sources,
                                    TPoint Target, TPoint Origin, const TTableLineMargins& M, bool Touching,
                                    int PictureMode) {
  TTableLinePath L;
  std::vector<TPoint> P;
  for (TPoint Q : Sources) P.push_back(Minus(Q, Origin));
  if (P.empty()) return L;
  int SumY = 0;
  for (TPoint Q : P) SumY += Q.Y;
  TPoint J{P[0].X, SumY / int(P.size())};
  if (S->IsRolledUp()) J = Minus(S->CollapsedPoint(), Origin);
  TPoint K = J;
  TPoint E = T->IsRolledUp() ? Minus(T->CollapsedPoint(), Origin) : Minus(Target, Origin);
  TPoint R = E;
  const int Dir = Direction(S, T, Touching);
  if (Dir > 0) {
    J.X += S->Width() + M.LeaveGap;
    K.X = J.X + M.JointGap;
    R.X = E.X - M.EnterGap;
  } else if (Dir < 0) {
    J.X -= M.LeaveGap;
    K.X = J.X - M.JointGap;
    R.X = E.X + T->Width() + M.EnterGap;
  }
  if (P.size() == 1 || S->IsRolledUp()) {
    // One source: the trunk starts at the window's edge.
    K = J;
    const int Edge = S->Left() - Origin.X;
    J.X = Edge < K.X ? Edge + S->Width() : Edge;
  } else {
    for (TPoint Q : P) {
      if (Q.X < J.X) Q.X += S->Width();
      const TPoint Stub{Q.X + (Q.X < J.X ? M.StubLength : -M.StubLength), Q.Y};
      L.Branches.push_back({Q, Stub});
      L.Branches.push_back({Stub, J});
    }
  }
  L.J = J;
  L.K = K;
  L.R = R;
  L.E = E;
  const bool LeftToRight = S->Left() < T->Left();
  if (PictureMode == 1)
    L.PictureAnchor = LeftToRight ? J : K;
  else
    L.PictureAnchor = LeftToRight ? R : TPoint{R.X - M.EnterGap + 2, R.Y};
  if (LeftToRight)
    L.Arrow = {E, TPoint{E.X - 6, E.Y + 2}, TPoint{E.X - 6, E.Y - 2}};
  else {
    const TPoint Tip{R.X - M.EnterGap, R.Y};
    L.Arrow = {Tip, TPoint{Tip.X + 6, Tip.Y + 2}, TPoint{Tip.X + 6, Tip.Y - 2}};
  }
  return L;
}

bool ComputeTableLineBounds(const TListWnd* S, const TListWnd* T, const std::vector<TPoint>& Points,
                            const TTableLineMargins& M, TSize Picture, TRect& Bounds) {
  if (Points.empty()) return false;
  int MinX = Points[0].X, MaxX = MinX, MinY = Points[0].Y, MaxY = MinY;
  for (TPoint P : Points) {
    MinX = std::min(MinX, P.X);
    MaxX = std::max(MaxX, P.X);
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
  }
  // The link-line routine of the field-list windows takes its extremes from the two anchors.
  const qxsdw::TLinkWindowBox SB{S->Left(), S->Width(), TPoint{MinX, MinY}};
  const qxsdw::TLinkWindowBox TB{T->Left(), T->Width(), TPoint{MaxX, MaxY}};
  const qxsdw::TLinkMargins LM{M.HitWidth, M.LeaveGap, M.JointGap, M.EnterGap};
  TRect B;
  if (!qxsdw::ComputeLinkBounds(SB, TB, LM, B)) return false;
  int Width = B.Width(), Height = B.Height();
  if (Width < Picture.cx + 5) Width = Picture.cx + 13;
  if (Height < Picture.cy + 5) Height = Picture.cy + 23;
  Bounds = TRect{B.Left, B.Top, B.Left + Width, B.Top + Height};
  return true;
}

TBitmap* TableLinePicture(const std::string& Name) {
  static std::unique_ptr<TBitmap> Rel, Inc, Dec, Rpl;
  std::unique_ptr<TBitmap>* Slot = Name == "relBmp"     ? &Rel
                                   : Name == "TRANSINC" ? &Inc
                                   : Name == "TRANSDEC" ? &Dec
                                   : Name == "TRANSRPL" ? &Rpl
                                                        : nullptr;
  if (!Slot) return nullptr;
  if (!*Slot) {
    auto B = std::make_unique<TBitmap>();
    TCanvas* C = B->Canvas();
    if (Slot == &Rel) {
      // 12 by 8: one stroke fanning out into three (one to many).
      B->SetSize(12, 8);
      C->Brush().SetColor(clWhite);
      C->FillRect(Rect(0, 0, 12, 8));
      C->Pen().SetColor(clNavy);
      C->MoveTo(0, 4);
      C->LineTo(5, 4);
      for (int Y : {0, 4, 7}) {
        C->MoveTo(5, 4);
        C->LineTo(11, Y);
      }
    } else {
      // 9 by 9: plus, minus, or two arrows for a replacement.
      B->SetSize(9, 9);
      C->Brush().SetColor(clWhite);
      C->FillRect(Rect(0, 0, 9, 9));
      C->Pen().SetColor(Slot == &Dec ? clRed : clGreen);
      C->MoveTo(1, 4);
      C->LineTo(8, 4);
      if (Slot == &Inc) {
        C->MoveTo(4, 1);
        C->LineTo(4, 8);
      } else if (Slot == &Rpl) {
        C->MoveTo(1, 1);
        C->LineTo(8, 1);
        C->MoveTo(1, 7);
        C->LineTo(8, 7);
      }
    }
    *Slot = std::move(B);
  }
  return Slot->get();
}

// ---- the shared line ----

TTableLine::TTableLine(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle.Exclude(csOpaque);
  SetBounds(0, 0, 100, 20);
}

void TTableLine::SetWindow(TListWnd*& Field, TListWnd* Value) {
  if (Field == Value) return;
  if (Field) {
    Register(Field, false);
    Field->RemoveFreeNotification(this);
  }
  Field = Value;
  if (Value) {
    Register(Value, true);
    Value->FreeNotification(this);
  }
  UpdatePosition();
}

void TTableLine::DropWindow(TListWnd* Window) {
  TListWnd* S = SourceWindow();
  TListWnd* T = TargetWindow();
  // The windows are the derived class's fields; clearing goes through the setters.
  if (S == Window || T == Window) {
    if (auto* Rel = dynamic_cast<TRelLine*>(this)) {
      if (S == Window) Rel->SetSelfWnd(nullptr);
      if (T == Window) Rel->SetRelWnd(nullptr);
    } else if (auto* Trans = dynamic_cast<TQXTransLine*>(this)) {
      if (S == Window) Trans->SetSourceWnd(nullptr);
      if (T == Window) Trans->SetTargetWnd(nullptr);
    }
  }
}

bool TTableLine::CurrentPath(TTableLinePath& Path) const {
  TListWnd* S = SourceWindow();
  TListWnd* T = TargetWindow();
  if (!S || !T) return false;
  const std::vector<TPoint> P = SourcePoints();
  if (P.empty()) return false;
  int Mode = 0;
  ModePicture(Mode);
  Path = ComputeTableLinePath(S, T, P, TargetPoint(), TPoint{Left(), Top()}, FMargins, Touching(), Mode);
  return true;
}

void TTableLine::UpdatePosition() {
  TListWnd* S = SourceWindow();
  TListWnd* T = TargetWindow();
  if (!S || !T) return;
  std::vector<TPoint> Points = SourcePoints();
  if (Points.empty()) return;
  if (S->IsRolledUp()) Points = {S->CollapsedPoint()};
  Points.push_back(T->IsRolledUp() ? T->CollapsedPoint() : TargetPoint());
  int Mode = 0;
  const std::string Name = ModePicture(Mode);
  TBitmap* Pic = Name.empty() ? nullptr : TableLinePicture(Name);
  const TSize Size{Pic ? Pic->GetWidth() : 0, Pic ? Pic->GetHeight() : 0};
  TRect B;
  if (ComputeTableLineBounds(S, T, Points, FMargins, Size, B)) SetBoundsRect(B);
}

void TTableLine::Paint() {
  TTableLinePath L;
  FHitRegion.Clear();
  FPictureDrawn.clear();
  if (!CurrentPath(L)) return;
  TCanvas* C = Canvas();
  const TColor OldColor = C->Pen().GetColor();
  const int OldWidth = C->Pen().GetWidth();
  C->Pen().SetColor(FSelected ? clRed : LineColor());
  C->Pen().SetWidth(FSelected ? 2 : 1);
  auto Segment = [&](TPoint A, TPoint B) {
    C->MoveTo(A.X, A.Y);
    C->LineTo(B.X, B.Y);
    FHitRegion.AddSegment(A, B, FMargins.HitWidth);
  };
  for (const auto& [A, B] : L.Branches) Segment(A, B);
  Segment(L.J, L.K);
  Segment(L.K, L.R);
  Segment(L.R, L.E);
  int Mode = 0;
  const std::string Name = ModePicture(Mode);
  if (TBitmap* Pic = Name.empty() ? nullptr : TableLinePicture(Name)) {
    const TPoint A = L.PictureAnchor;
    const int Y = A.Y + Pic->GetHeight() < Height() ? A.Y + 3 : A.Y - 3 - Pic->GetHeight();
    const TCopyMode OldMode = C->CopyMode;
    // The relation picture is merged: its white leaves what lies below.
    C->CopyMode = PlainCopy() ? cmSrcCopy : cmSrcAnd;
    C->Draw(A.X, Y, Pic);
    C->CopyMode = OldMode;
    FPictureDrawn = Name;
  }
  const TColor OldBrush = C->Brush().GetColor();
  if (!FSelected) C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(FSelected ? clRed : clBlack);
  C->Polygon(L.Arrow);
  C->Brush().SetColor(OldBrush);
  C->Pen().SetColor(OldColor);
  C->Pen().SetWidth(OldWidth);
}

void TTableLine::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The handler may free the line: the repaint only for a line that is still there.
  TControlWatch Watch(this);
  if (ReleaseOnLine(this, Button, Shift, TPoint{X, Y}, FHitRegion, FSelected, OnLmouseUp, OnRmouseUp, IsTableLine) &&
      !Watch.Gone())
    Invalidate();
}

// ---- relation line ----

TRelLine::TRelLine(TComponent* AOwner) : TTableLine(AOwner), FSelfFields(std::make_unique<TStringList>()) {
  FSelfFields->OnChange = TNotifyEvent::Bind<&TRelLine::SelfFieldsChanged>(this);
}

TRelLine::~TRelLine() {
  SetRelation(nullptr);
  SetSelfWnd(nullptr);
  SetRelWnd(nullptr);
}

void TRelLine::SetRelation(TQXRelation* Value) {
  if (FRelation == Value) return;
  if (FRelation) FRelation->RemoveFreeNotification(this);
  FRelation = Value;
  if (FRelation) FRelation->FreeNotification(this);
}

void TRelLine::SetRelMode(TRelMode Value) {
  FRelMode = Value;
  Invalidate();
}

std::vector<TPoint> TRelLine::SourcePoints() const {
  std::vector<TPoint> P;
  if (!FSelfWnd) return P;
  for (int I = 0; I < FSelfFields->Count(); ++I) P.push_back(FSelfWnd->FieldRowPoint(FSelfFields->Strings(I)));
  return P;
}

TPoint TRelLine::TargetPoint() const { return FRelWnd ? FRelWnd->IndexPoint() : TPoint{0, 0}; }

std::string TRelLine::ModePicture(int& Mode) const {
  Mode = FRelMode == relMto1 ? 1 : 0;
  return FRelMode == relDisable ? std::string() : std::string("relBmp");
}

void TRelLine::Register(TListWnd* Window, bool Add) {
  if (Add)
    Window->AddRelLine(this);
  else if (Window != FSelfWnd || Window != FRelWnd)
    Window->RemoveRelLine(this);
}

void TRelLine::Notification(TComponent* AComponent, TOperation Operation) {
  TTableLine::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRelation) FRelation = nullptr;
  if (AComponent == FSelfWnd) SetSelfWnd(nullptr);
  if (AComponent == FRelWnd) SetRelWnd(nullptr);
}

// ---- transaction line ----

TQXTransLine::TQXTransLine(TComponent* AOwner) : TTableLine(AOwner) {}

TQXTransLine::~TQXTransLine() {
  SetTransaction(nullptr);
  SetSourceWnd(nullptr);
  SetTargetWnd(nullptr);
}

void TQXTransLine::SetTransaction(TQXTransAction* Value) {
  if (FTransaction == Value) return;
  if (FTransaction) FTransaction->RemoveFreeNotification(this);
  FTransaction = Value;
  if (FTransaction) FTransaction->FreeNotification(this);
  TransactionChanged();
}

void TQXTransLine::TransactionChanged() {
  if (FTransaction) FTargetField = FTransaction->TargetField;
  FPicture.clear();
  if (FTransaction) switch (FTransaction->TransActionMode) {
      case tmInc: FPicture = "TRANSINC"; break;
      case tmDec: FPicture = "TRANSDEC"; break;
      case tmReplace: FPicture = "TRANSRPL"; break;
      default: break;
    }
  Invalidate();
}

std::vector<TPoint> TQXTransLine::SourcePoints() const {
  std::vector<TPoint> P;
  if (!FSourceWnd || !FTransaction) return P;
  for (const std::string& F : FTransaction->GetSeekFieldList()) P.push_back(FSourceWnd->FieldRowPoint(F));
  return P;
}

TPoint TQXTransLine::TargetPoint() const { return FTargetWnd ? FTargetWnd->FieldRowPoint(FTargetField) : TPoint{0, 0}; }

std::string TQXTransLine::ModePicture(int& Mode) const {
  Mode = 0;
  return FPicture;
}

void TQXTransLine::Register(TListWnd* Window, bool Add) {
  if (Add)
    Window->AddTransLine(this);
  else if (Window != FSourceWnd || Window != FTargetWnd)
    Window->RemoveTransLine(this);
}

void TQXTransLine::Notification(TComponent* AComponent, TOperation Operation) {
  TTableLine::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FTransaction) FTransaction = nullptr;
  if (AComponent == FSourceWnd) SetSourceWnd(nullptr);
  if (AComponent == FTargetWnd) SetTargetWnd(nullptr);
}

QX_BEGIN_CLASS(TTableLine, "RelLine")
b.Event("OnLmouseUp", &TTableLine::OnLmouseUp);
b.Event("OnRmouseUp", &TTableLine::OnRmouseUp);
QX_END_CLASS(TTableLine)

QX_BEGIN_CLASS(TRelLine, "RelLine")
b.Property("Relation", &TRelLine::Relation, &TRelLine::SetRelation);
b.Property("SelfWnd", &TRelLine::SelfWnd, &TRelLine::SetSelfWnd);
b.Property("RelWnd", &TRelLine::RelWnd, &TRelLine::SetRelWnd);
b.Property("SelfFields", &TRelLine::SelfFields);
b.Property("RelMode", &TRelLine::RelMode, &TRelLine::SetRelMode);
QX_END_CLASS(TRelLine)

QX_BEGIN_CLASS(TQXTransLine, "TransLine")
QX_END_CLASS(TQXTransLine)

} // namespace qxdbw
