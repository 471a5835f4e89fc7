// Shapes: figures drawn with their own pen and brush.
#pragma once
#include "ui/controls.h"

QX_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle);

// A figure drawn with its own pen and brush.
class TShape : public TGraphicControl {
  QX_CLASS(TShape, TGraphicControl)
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* V) { FBrush->Assign(*V); }
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* V) { FPen->Assign(*V); }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType V);

 protected:
  void Paint() override;

 private:
  TBrush* FBrush;
  TPen* FPen;
  TShapeType FShape = stRectangle;
};
