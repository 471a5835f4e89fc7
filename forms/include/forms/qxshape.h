// TQXShape: the family's shape (rectangle, square, rounded rectangle or
// square, ellipse or circle) with its own fill and frame settings, and the
// option to span its parent's full width or height.
#pragma once

#include "ui/controls.h"
#include "ui/shape.h"

namespace qxforms {

class TQXShape : public TGraphicControl {
  QX_CLASS(TQXShape, TGraphicControl)
  explicit TQXShape(TComponent* AOwner);

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool FullWidth() const { return FFullWidth; }
  void SetFullWidth(bool V);
  bool FullHeight() const { return FFullHeight; }
  void SetFullHeight(bool V);
  // The fill colour and pattern, the frame's colour and pen style.
  TColor FillColor() const { return FFillColor; }
  void SetFillColor(TColor V);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle V);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor V);
  TPenStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TPenStyle V);

  // A negative width or height (a drag past the opposite edge) counts as its absolute value.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void Paint() override;

 private:
  TShapeType FShape = stRectangle;
  bool FMoveable = true;
  bool FFullWidth = false, FFullHeight = false;
  TColor FFillColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TColor FFrameColor = clBlack;
  TPenStyle FFrameStyle = psSolid;
};

} // namespace qxforms
