// The elliptic hint window of the report designer's field hints.
#pragma once

#include "ui/hintwindow.h"

namespace qxreports {

class TCoolHintWindow : public THintWindow {
  QX_CLASS(TCoolHintWindow, THintWindow)
  explicit TCoolHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}
  // The rectangle grows right by half its width plus 1 and down by half its height plus 1; the
  // window becomes the ellipse filling it.
  void ActivateHint(TRect Rect, const std::string& AHint) override;
  static TRect Enlarged(const TRect& Rect);
  // The drawing, on any canvas.
  void PaintHint(TCanvas* C);

 protected:
  bool HasBorder() const override { return false; }
  void Paint() override { PaintHint(Canvas()); }
};

} // namespace qxreports
