// The hint window: a small window of its own, above the others, showing a short text in the
// info colours near the mouse.
#pragma once
#include <string>

#include "ui/controls.h"

class THintWindow : public TCustomControl {
  QX_CLASS(THintWindow, TCustomControl)
  explicit THintWindow(TComponent* AOwner);
  ~THintWindow() override;

  // The rectangle at (0, 0) the text needs: wrapped at MaxWidth, with room for the margins.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Shows the text in Rect (screen coordinates; the bottom gains the lower margin), moved
  // inside the screen, without taking the focus.
  virtual void ActivateHint(TRect Rect, const std::string& AHint);
  // Hides the window and gives its window back.
  void ReleaseHandle();
  bool Shown() const { return FShown; }

  // The window's shape: the ellipse filling Box (client coordinates), kept over a new window;
  // nil makes it the whole rectangle again.
  void SetEllipticWindowRegion(const TRect* Box);
  // The ellipse's box, empty while the window is rectangular.
  TRect WindowRegion() const { return FRegion; }

 protected:
  // Whether the window draws a one-pixel frame (the ordinary hint does).
  virtual bool HasBorder() const { return true; }
  void CreateWnd() override;
  void Paint() override;

 private:
  TRect FRegion{};
  bool FShown = false;
};
