// Bevels: lines and boxes drawn in the 3D colours.
#pragma once
#include "extctrls.h"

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
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// A picture on its parent: drawn at the top left, centred or stretched over the control.
class TImage : public TGraphicControl {
  QX_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* V) { FPicture->Assign(V); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V);
  // Where the picture goes in the client area.
  TRect DestRect() const;
 protected:
  void Paint() override;
 private:
  void PictureChanged();
  TPicture* FPicture;
  bool FAutoSize = false, FCenter = false, FStretch = false, FTransparent = false;
};
