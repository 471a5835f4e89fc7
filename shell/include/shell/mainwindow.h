// The environment's one main window. It is never shown: it owns the main
// menu (whose items run the commands other units registered by item name),
// the notification-area icon with its pop-up menu, and fills the hub's menu
// and tray cells while it lives.
#pragma once

#include <string>

#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/trayicon.h"

namespace qxshell {

class TQX20SystemForm : public TForm {
  QX_CLASS(TQX20SystemForm, TForm)
  explicit TQX20SystemForm(TComponent* AOwner);
  ~TQX20SystemForm() override;

  TMainMenu* QXMainMenu = nullptr;
  TTrayIcon* TrayComp = nullptr;
  TPopupMenu* TrayPopupMenu = nullptr;
  TMenuItem *traySplitter2 = nullptr, *traymenuView = nullptr, *traySplitter1 = nullptr, *trayMenuRun = nullptr,
            *trayMenuDesign = nullptr, *trayMenuMove = nullptr, *traySplitter0 = nullptr, *traymenuQuit = nullptr;

  // The main-menu item of that name, case ignored; nil when none.
  TMenuItem* FindMenuItem(const std::string& Name) const;
  void UpdateMenus() { UpdateMenuStates(false, false); }
  void SetMenusForState(bool Unlocked) { UpdateMenuStates(true, Unlocked); }
  void UpdateMenuStates(bool StateCall, bool Unlocked);
  // Binds every registered command to its item and lists the open forms.
  void BindCommands();
  void SetTrayTip(const std::string& Tip);

  // Handlers (bound as events).
  void WhatDoYouWant(TObject* Sender);
  void TrayPopupMenuPopup(TObject* Sender);
  void TrayStateClick(TObject* Sender);
  void TrayQuitClick(TObject* Sender);
  void TrayViewItemClick(TObject* Sender);
  void TrayFormClick(TObject* Sender);

 private:
  void BuildMainMenu();
  void BuildTrayMenu();
};

// The one main window; nil before start-up makes it and after it is freed.
TQX20SystemForm* QX20SystemForm();

// The commands of the main window itself.
void RegisterMainWindowCommands();

} // namespace qxshell
