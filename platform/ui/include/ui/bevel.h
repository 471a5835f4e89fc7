// Bevels: lines and boxes drawn in the 3D colours.
#pragma once
#include "ui/panel.h"

QX_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);
QX_ENUM(TBevelStyle, bsLowered, bsRaised);

class TBevel : public TGraphicControl {
  QX_CLASS(TBevel, TGraphicControl)
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape V);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle V);

 protected:
  void Paint() override;

 private:
  // A bevel starts out as a lowered box. Shape and style are held separately, and both are
  // private, so outside code changes them through SetShape and SetStyle.
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};
