// The elliptic hint window.
#include "reportdesign/coolhint.h"

namespace qxreports {

TRect TCoolHintWindow::Enlarged(const TRect& Rect) {
  TRect R = Rect;
  R.Right += R.Width() / 2 + 1;
  R.Bottom += R.Height() / 2 + 1;
  return R;
}

void TCoolHintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  const TRect R = Enlarged(Rect);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  const TRect Ellipse{0, 0, R.Width(), R.Height()};
  SetEllipticWindowRegion(&Ellipse);
  // The ordinary activation adds its own lower margin to the rectangle it is given.
  THintWindow::ActivateHint(TRect{R.Left, R.Top, R.Right, R.Bottom - 4}, AHint);
}

void TCoolHintWindow::PaintHint(TCanvas* C) {
  const TRect R = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Ellipse(R.Left, R.Top, R.Right - 1, R.Bottom - 5);
  C->Font().Assign(*Font());
  C->Font().SetColor(clInfoText);
  C->Brush().SetStyle(bsClear);
  TRect T = R;
  T.Bottom -= 4;
  C->DrawText(Caption(), T, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

QX_IMPLEMENT_CLASS(TCoolHintWindow, "CoolHint")

} // namespace qxreports
