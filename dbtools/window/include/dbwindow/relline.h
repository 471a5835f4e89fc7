// The lines of the Database Container's Table page: a relation line from the
// master fields in the master table's window to the detail window's index
// panel, and a transaction line from the seek fields in the source window to
// the target field's row in the target window. Both are transparent controls
// on the page that compute their bounds from the two windows, draw a routed
// line (one branch per source field meeting at a joint, then the trunk), an
// arrowhead and a mode picture, are hit only near what they drew, and hand a
// click that misses them to the line below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxtable.h"
#include "data/qxtrans.h"
#include "rtl/classes.h"
#include "ui/controls.h"
#include "ui/graphics.h"
#include "ui/linehit.h"

namespace qxdbw {

class TListWnd;

// The routing margins, in pixels.
struct TTableLineMargins {
  int HitWidth = 2, LeaveGap = 12, JointGap = 8, EnterGap = 12, StubLength = 2;
};

// What a line looks like, in its own coordinates: a branch per source field
// (stub end to joint), the trunk J-K-R-E, where the picture goes and the arrow.
struct TTableLinePath {
  std::vector<std::pair<TPoint, TPoint>> Branches; // row point to its stub end, then stub end to J
  TPoint J, K, R, E;
  TPoint PictureAnchor;
  std::vector<TPoint> Arrow; // tip first
};

// The line's geometry from its windows: Sources are the source rows' anchor
// points, Target the target point, both in the page's coordinates. Touching
// edges count as a direction (the transaction line's rule) when Touching.
TTableLinePath ComputeTableLinePath(const TListWnd* S, const TListWnd* T, const std::vector<TPoint>& Sources,
                                    TPoint Target, TPoint Origin, const TTableLineMargins& M, bool Touching,
                                    int PictureMode);
// The bounds of the line over the points, widened for a picture of the size;
// false when the windows stand so that no case applies (equal left edges).
bool ComputeTableLineBounds(const TListWnd* S, const TListWnd* T, const std::vector<TPoint>& Points,
                            const TTableLineMargins& M, TSize Picture, TRect& Bounds);

// The mode pictures: "relBmp" (12 by 8), "TRANSINC", "TRANSDEC", "TRANSRPL" (9 by 9).
TBitmap* TableLinePicture(const std::string& Name);

// What the two lines share: windows, selection, hit region, paint and clicks.
class TTableLine : public TGraphicControl {
  QX_CLASS(TTableLine, TGraphicControl)
  explicit TTableLine(TComponent* AOwner);

  bool Selected() const { return FSelected; }
  // Sets the selection; no repaint.
  void SetSelected(bool Value) { FSelected = Value; }
  const TSegmentHitRegion& HitRegion() const { return FHitRegion; }
  const TTableLineMargins& Margins() const { return FMargins; }
  // The picture of the last paint ("" when none was drawn).
  const std::string& PictureName() const { return FPictureDrawn; }
  // The path of the current bounds (what the next paint draws); false without
  // both windows or without source points.
  bool CurrentPath(TTableLinePath& Path) const;

  void UpdatePosition();
  TMouseEvent OnLmouseUp, OnRmouseUp;

 protected:
  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void SetWindow(TListWnd*& Field, TListWnd* Value);
  void DropWindow(TListWnd* Window);

  virtual TListWnd* SourceWindow() const = 0;
  virtual TListWnd* TargetWindow() const = 0;
  virtual std::vector<TPoint> SourcePoints() const = 0;
  virtual TPoint TargetPoint() const = 0;
  virtual bool Touching() const = 0;
  virtual TColor LineColor() const = 0;
  // The picture to draw ("" none) and how it is placed: 0 at R (left to right)
  // or just inside R (right to left); 1 at J or K.
  virtual std::string ModePicture(int& Mode) const = 0;
  virtual bool PlainCopy() const = 0;
  virtual void Register(TListWnd* Window, bool Add) = 0;

  bool FSelected = false;
  TSegmentHitRegion FHitRegion;
  TTableLineMargins FMargins;
  std::string FPictureDrawn;
};

class TRelLine : public TTableLine {
  QX_CLASS(TRelLine, TTableLine)
  explicit TRelLine(TComponent* AOwner);
  ~TRelLine() override;

  TQXRelation* Relation() const { return FRelation; }
  void SetRelation(TQXRelation* Value);
  TListWnd* SelfWnd() const { return FSelfWnd; }
  void SetSelfWnd(TListWnd* Value) { SetWindow(FSelfWnd, Value); }
  TListWnd* RelWnd() const { return FRelWnd; }
  void SetRelWnd(TListWnd* Value) { SetWindow(FRelWnd, Value); }
  TStringList* SelfFields() const { return FSelfFields.get(); }
  TRelMode RelMode() const { return FRelMode; }
  void SetRelMode(TRelMode Value);
  // A window going away drops the line (its own lists are gone already).
  void WindowGone(TListWnd* Window) { DropWindow(Window); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TListWnd* SourceWindow() const override { return FSelfWnd; }
  TListWnd* TargetWindow() const override { return FRelWnd; }
  std::vector<TPoint> SourcePoints() const override;
  TPoint TargetPoint() const override;
  bool Touching() const override { return false; }
  TColor LineColor() const override { return clBlack; }
  std::string ModePicture(int& Mode) const override;
  bool PlainCopy() const override { return false; }
  void Register(TListWnd* Window, bool Add) override;

 private:
  void SelfFieldsChanged(TObject*) { UpdatePosition(); }
  TQXRelation* FRelation = nullptr;
  TListWnd *FSelfWnd = nullptr, *FRelWnd = nullptr;
  std::unique_ptr<TStringList> FSelfFields;
  TRelMode FRelMode = relDisable;
};

class TQXTransLine : public TTableLine {
  QX_CLASS(TQXTransLine, TTableLine)
  explicit TQXTransLine(TComponent* AOwner);
  ~TQXTransLine() override;

  TQXTransAction* Transaction() const { return FTransaction; }
  // Takes the transaction's target field and its mode picture too.
  void SetTransaction(TQXTransAction* Value);
  TListWnd* SourceWnd() const { return FSourceWnd; }
  void SetSourceWnd(TListWnd* Value) { SetWindow(FSourceWnd, Value); }
  TListWnd* TargetWnd() const { return FTargetWnd; }
  void SetTargetWnd(TListWnd* Value) { SetWindow(FTargetWnd, Value); }
  const std::string& TargetFieldName() const { return FTargetField; }
  // The target field and the mode picture follow the transaction's.
  void TransactionChanged();
  void WindowGone(TListWnd* Window) { DropWindow(Window); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TListWnd* SourceWindow() const override { return FSourceWnd; }
  TListWnd* TargetWindow() const override { return FTargetWnd; }
  std::vector<TPoint> SourcePoints() const override;
  TPoint TargetPoint() const override;
  bool Touching() const override { return true; }
  TColor LineColor() const override { return clBlue; }
  std::string ModePicture(int& Mode) const override;
  bool PlainCopy() const override { return true; }
  void Register(TListWnd* Window, bool Add) override;

 private:
  TQXTransAction* FTransaction = nullptr;
  TListWnd *FSourceWnd = nullptr, *FTargetWnd = nullptr;
  std::string FTargetField, FPicture;
};

} // namespace qxdbw
