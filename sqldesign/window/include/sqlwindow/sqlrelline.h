// The link line between two field-list windows on a drawing area: three legs
// from the self window to the related one, an arrowhead at the related window
// and a picture telling whether the relation is enabled. The line computes its
// bounds from the two windows, is hit only near its legs, and hands a click
// that misses it to the line below.
#pragma once

#include <memory>
#include <string>

#include "rtl/classes.h"
#include "ui/controls.h"
#include "ui/graphics.h"
#include "ui/linehit.h"

class TQXSQLRelation;

namespace qxsdw {

class TSqlListWnd;

// A window's place as the bounds computation sees it: its left edge, width and
// anchor point (where lines meet it), in the drawing area's coordinates.
struct TLinkWindowBox {
  int Left = 0, Width = 0;
  TPoint Anchor;
  int Right() const { return Left + Width; }
};

// The three legs of a line in its own coordinates: Start to the first bend at
// P.y, across to the second bend at Q.y, on to Q (the related window's anchor).
struct TLinkLegs {
  TPoint Start, BendA, BendC, End;
};

// The line's margins, in pixels.
struct TLinkMargins {
  int HitWidth = 2, Spacing = 12, StubOut = 8, StubIn = 12;
};

// The bounds of the line from S to R; false (Bounds untouched) when the two
// windows stand so that no case applies (equal lefts, for one).
bool ComputeLinkBounds(const TLinkWindowBox& S, const TLinkWindowBox& R, const TLinkMargins& M, TRect& Bounds);
// The legs from S to R with the anchors taken relative to Origin (the line's
// top-left corner).
TLinkLegs ComputeLinkLegs(const TLinkWindowBox& S, const TLinkWindowBox& R, const TLinkMargins& M, TPoint Origin);

// The pictures of an enabled ("SQLRELEN") and a disabled ("SQLRELDS") relation.
TBitmap* RelationPicture(const std::string& Name);

class TSQLRelLine : public TGraphicControl {
  QX_CLASS(TSQLRelLine, TGraphicControl)
  explicit TSQLRelLine(TComponent* AOwner);
  ~TSQLRelLine() override;

  bool TopLeft() const { return FTopLeft; }
  void SetTopLeft(bool Value);
  TQXSQLRelation* Relation() const { return FRelation; }
  void SetRelation(TQXSQLRelation* Value);
  TStringList* SelfFields() const { return FSelfFields.get(); }
  TSqlListWnd* SelfWnd() const { return FSelfWnd; }
  void SetSelfWnd(TSqlListWnd* Value);
  TSqlListWnd* RelWnd() const { return FRelWnd; }
  void SetRelWnd(TSqlListWnd* Value);
  bool Selected() const { return FSelected; }
  const TLinkMargins& Margins() const { return FMargins; }

  void UpdatePosition();
  // Sets the selection; no repaint.
  void SetHighlight(bool Value) { FSelected = Value; }
  // A window going away drops the line (its list of links is already gone).
  void WindowGone(TSqlListWnd* Window);

  // The hit area of the legs as last painted, in the line's coordinates.
  const TSegmentHitRegion& HitRegion() const { return FHitRegion; }
  // The picture name of the last paint ("" without a relation).
  const std::string& PictureName() const { return FPictureName; }

  TMouseEvent OnLmouseUp, OnRmouseUp;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void SetWindow(TSqlListWnd*& Field, TSqlListWnd* Value);
  void SelfFieldsChanged(TObject* Sender);

  bool FTopLeft = true;
  TQXSQLRelation* FRelation = nullptr;
  std::unique_ptr<TStringList> FSelfFields;
  TSqlListWnd* FSelfWnd = nullptr;
  TSqlListWnd* FRelWnd = nullptr;
  bool FSelected = false;
  TSegmentHitRegion FHitRegion;
  TLinkMargins FMargins;
  std::string FPictureName;
};

} // namespace qxsdw
