#include "ui/linehit.h"

void TSegmentHitRegion::AddSegment(TPoint A, TPoint B, int W) {
  if (std::abs(B.X - A.X) >= 20) {
    FBands.push_back({TPoint{A.X, A.Y - W}, TPoint{B.X, B.Y - W}, TPoint{B.X, B.Y + W}, TPoint{A.X, A.Y + W}});
  } else {
    const int D = 2 * W;
    FBands.push_back(
        {TPoint{A.X - D, A.Y - D}, TPoint{A.X + D, A.Y + D}, TPoint{B.X + D, B.Y + D}, TPoint{B.X - D, B.Y - D}});
  }
}

namespace {
// Inside or on the edge of a convex or simple quadrilateral (even-odd rule, edges count).
bool InQuad(const std::array<TPoint, 4>& Q, TPoint P) {
  bool Inside = false;
  for (size_t I = 0, J = 3; I < 4; J = I++) {
    const TPoint& A = Q[I];
    const TPoint& B = Q[J];
    // On the edge A-B.
    const long long Cross = 1LL * (B.X - A.X) * (P.Y - A.Y) - 1LL * (B.Y - A.Y) * (P.X - A.X);
    if (Cross == 0 && P.X >= std::min(A.X, B.X) && P.X <= std::max(A.X, B.X) && P.Y >= std::min(A.Y, B.Y) &&
        P.Y <= std::max(A.Y, B.Y))
      return true;
    if ((A.Y > P.Y) != (B.Y > P.Y)) {
      const double X = A.X + double(P.Y - A.Y) * (B.X - A.X) / double(B.Y - A.Y);
      if (P.X < X) Inside = !Inside;
    }
  }
  return Inside;
}
} // namespace

bool TSegmentHitRegion::Contains(TPoint P) const {
  for (const auto& Q : FBands)
    if (InQuad(Q, P)) return true;
  return false;
}

TControl* PassClickToLineBelow(TControl* Line, UINT Msg, TPoint P, const std::function<bool(TControl*)>& IsLine) {
  TWinControl* Parent = Line->Parent();
  if (!Parent) return nullptr;
  int Index = -1;
  for (int I = 0; I < Parent->ControlCount(); ++I)
    if (Parent->Controls(I) == Line) Index = I;
  for (int I = Index - 1; I >= 0; --I) {
    TControl* C = Parent->Controls(I);
    if (!IsLine(C)) continue;
    const TPoint Q{P.X + Line->Left() - C->Left(), P.Y + Line->Top() - C->Top()};
    if (Q.X >= 0 && Q.Y >= 0) {
      C->Perform(Msg, 0, PointToLParam(Q));
      return C;
    }
  }
  return nullptr;
}

bool ReleaseOnLine(TControl* Line, TMouseButton Button, TShiftState Shift, TPoint P, const TSegmentHitRegion& Hit,
                   bool& Selected, const TMouseEvent& OnLeft, const TMouseEvent& OnRight,
                   const std::function<bool(TControl*)>& IsLine) {
  if (Button == mbLeft) {
    if (!Hit.Contains(P)) {
      PassClickToLineBelow(Line, WM_LBUTTONUP, P, IsLine);
      return false;
    }
    Selected = true;
    if (OnLeft) OnLeft(Line, Button, Shift, P.X, P.Y);
    return true;
  }
  if (Button == mbRight) {
    if (!Selected)
      PassClickToLineBelow(Line, WM_RBUTTONUP, P, IsLine);
    else if (OnRight)
      OnRight(Line, Button, Shift, P.X, P.Y);
  }
  return false;
}
