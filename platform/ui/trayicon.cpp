// The notification-area icon: state, click routing and the pop-up menu.
#include "ui/trayicon.h"

#include "ui/forms.h"
#include "uiprivate.h"

// Holds the picture, hint and visibility of a notification-area icon and hands their changes to a
// window-system bridge through Update, which makes the bridge the first time the icon is visible
// outside the designer. Mouse input comes in through IconMouse, which first notifies NotifyWindow
// if one is set, then raises the events and opens the pop-up menu on a right release.
TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {
  FIcon->OnChange = [this](TGraphic*) { Update(); };
}

// The bridge was given this object, so it goes first, while the other members still exist.
TTrayIcon::~TTrayIcon() { FBridge.reset(); }

void TTrayIcon::SetIcon(TIcon* V) {
  if (V) {
    FIcon->Assign(V);
  } else {
    // The new, empty icon carries no handler, so it is hooked up again; otherwise later changes to
    // it would not reach Update.
    FIcon = std::make_unique<TIcon>();
    FIcon->OnChange = [this](TGraphic*) { Update(); };
  }
  Update();
}

void TTrayIcon::SetHint(const std::string& V) {
  if (V == FHint) return;
  FHint = V;
  Update();
}

void TTrayIcon::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  Update();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* V) {
  FPopupMenu = V;
  // Asks the menu to report its destruction. Notification then clears the pointer, which would
  // otherwise dangle.
  if (V) V->FreeNotification(this);
}

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TTrayIcon::Available() { return PlatformTrayAvailable(); }

bool TTrayIcon::Showing() const { return FVisible && FBridge && FBridge->Shown(); }

void TTrayIcon::Update() {
  if (ComponentState().Contains(csDesigning)) return;
  // The window-system icon is made when first shown and kept current after.
  if (!FBridge && !FVisible) return;
  if (!FBridge) FBridge = CreateTrayBridge(this);
  const TIcon* icon = FIcon.get();
  // An empty icon falls back to the application's own, if there is one.
  if (icon->GetEmpty() && Application && Application->Icon() && !Application->Icon()->GetEmpty())
    icon = Application->Icon();
  // Hiding passes through here too, with FVisible false; the bridge is kept for the next time.
  FBridge->Set(icon, FHint, FVisible);
}

void TTrayIcon::IconMouse(UINT MouseMsg, TPoint ScreenPos) {
  if (NotifyWindow && NotifyMessage) SendMessage(NotifyWindow, NotifyMessage, NotifyId, LPARAM(MouseMsg));
  TShiftState shift = CurrentKeyboardState();
  switch (MouseMsg) {
    case WM_LBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbLeft, shift, ScreenPos.X, ScreenPos.Y);
      break;
    case WM_LBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbLeft, shift, ScreenPos.X, ScreenPos.Y);
      if (OnClick) OnClick(this);
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(this);
      break;
    case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbMiddle, shift, ScreenPos.X, ScreenPos.Y);
      break;
    case WM_RBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(this, mbRight, shift, ScreenPos.X, ScreenPos.Y);
      break;
    case WM_RBUTTONUP:
      if (OnMouseUp) OnMouseUp(this, mbRight, shift, ScreenPos.X, ScreenPos.Y);
      if (FPopupMenu && FPopupMenu->AutoPopup()) {
        // Set before the menu opens, so its handlers can tell which component it was opened for.
        FPopupMenu->PopupComponent = this;
        FPopupMenu->Popup(ScreenPos.X, ScreenPos.Y);
      }
      break;
    default: break;
  }
}

QX_BEGIN_CLASS(TTrayIcon, "ExtCtrls")
b.Property("Hint", &TTrayIcon::Hint, &TTrayIcon::SetHint);
b.Property("PopupMenu", &TTrayIcon::PopupMenu, &TTrayIcon::SetPopupMenu);
b.Property("Visible", &TTrayIcon::Visible, &TTrayIcon::SetVisible).Default(false);
b.Event("OnClick", &TTrayIcon::OnClick);
b.Event("OnDblClick", &TTrayIcon::OnDblClick);
b.Event("OnMouseDown", &TTrayIcon::OnMouseDown);
b.Event("OnMouseUp", &TTrayIcon::OnMouseUp);
QX_END_CLASS(TTrayIcon)
