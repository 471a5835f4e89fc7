// The hint window: measuring, placing on the screen, painting and the window region.
#include "ui/hintwindow.h"

#include <algorithm>

#include "ui/calendar.h"
#include "ui/forms.h"
#include "ui/popupwindow.h"

namespace {
// Text margin inside the window on each side, and the room CalcHintRect adds for it.
constexpr int kTextMargin = 2;
constexpr int kExtraWidth = 6, kExtraHeight = 2, kActivateExtraHeight = 4;
} // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  Font()->Assign(*Screen->HintFont());
  SetVisible(false);
}

THintWindow::~THintWindow() = default;

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
  TRect r{0, 0, std::max(MaxWidth, 0), 0};
  Canvas()->Font().Assign(*Font());
  Canvas()->DrawText(AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  r.Right += kExtraWidth;
  r.Bottom += kExtraHeight;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  SetCaption(AHint);
  Rect.Bottom += kActivateExtraHeight;
  const int w = Rect.Width(), h = Rect.Height();
  // Inside the screen: a window passing the right or bottom edge moves back, then the left and
  // top edges win.
  if (Rect.Left + w > Screen->DesktopWidth()) Rect.Left = Screen->DesktopWidth() - w;
  if (Rect.Top + h > Screen->DesktopHeight()) Rect.Top = Screen->DesktopHeight() - h;
  Rect.Left = std::max(Rect.Left, 0);
  Rect.Top = std::max(Rect.Top, 0);
  SetBounds(Rect.Left, Rect.Top, w, h);
  if (!HandleAllocated()) SetPopupWindowOwner(this, nullptr);
  FShown = true;
  SetVisible(true);
  BringToFront();
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FShown = false;
  SetVisible(false);
  if (HandleAllocated()) DestroyHandle();
}

void THintWindow::SetEllipticWindowRegion(const TRect* Box) {
  FRegion = Box ? *Box : TRect{};
  SetWindowEllipticRegion(this, Box);
}

void THintWindow::CreateWnd() {
  TCustomControl::CreateWnd();
  SetPopupWindowOwner(this, nullptr);
  if (!IsRectEmpty(FRegion)) SetWindowEllipticRegion(this, &FRegion);
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  if (HasBorder()) {
    c->Pen().SetColor(clBlack);
    c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  } else {
    c->FillRect(r);
  }
  r.Left += kTextMargin;
  r.Top += kTextMargin;
  c->Font().Assign(*Font());
  c->Font().SetColor(clInfoText);
  c->Brush().SetStyle(bsClear);
  c->DrawText(Caption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

QX_IMPLEMENT_CLASS(THintWindow, "Controls")
