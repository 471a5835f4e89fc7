// An icon in the desktop's notification area with a tip, a pop-up menu and click events.
#pragma once
#include <memory>
#include <string>

#include "ui/controls.h"
#include "ui/menus.h"

struct TTrayBridge; // the window-system side (qt/)

class TTrayIcon : public TComponent {
  QX_CLASS(TTrayIcon, TComponent)
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;

  // The picture; an empty one shows the application's icon, else a stock one.
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* V);
  // The tip (caption) shown over the icon.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* V);

  // Whether the desktop has a notification area; without one the icon is kept but not shown.
  static bool Available();
  // Visible and actually in the notification area.
  bool Showing() const;
  TTrayBridge* Bridge() const { return FBridge.get(); }

  // Clicks also arrive as messages: NotifyMessage sent to NotifyWindow with WParam NotifyId
  // and LParam the mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
  // WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN), before the events. 0 = no messages.
  HWND NotifyWindow = 0;
  UINT NotifyMessage = 0;
  UINT NotifyId = 0;

  // The window system's entry: one mouse message of a click on the icon at a screen point.
  // A left click fires OnClick, a double click OnDblClick, a right click opens the pop-up menu.
  void IconMouse(UINT MouseMsg, TPoint ScreenPos);

  TNotifyEvent OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Update();
  std::unique_ptr<TIcon> FIcon;
  std::string FHint;
  bool FVisible = false;
  TPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<TTrayBridge> FBridge;
};
