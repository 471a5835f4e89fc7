// Images: a picture on its parent.
#pragma once
#include "ui/controls.h"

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
