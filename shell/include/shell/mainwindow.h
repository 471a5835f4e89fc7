// The environment's one main window. It is never shown: it owns the main
// menu (whose items run the commands other units registered by item name),
// the notification-area icon with its pop-up menu, and fills the hub's menu
// and tray cells while it lives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qxfw/rtintf.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/trayicon.h"

class TComponentList;

namespace qxshell {

// (Sender, the short cut, var answer): true lets the system window's menu take the key.
QX_EVENT(TSystemShortCutQuery, void(TObject* Sender, TShortCut ShortCut, bool& IsSystemShortCut));
// (Sender, the inspector's component list of "name: class" entries with their objects).
using TShowComponentListEvent = std::function<void(TObject* Sender, TStrings* ComponentList)>;

// What the main window needs of the form designer's components on it (the
// product builder, its system window and its inspector). The form designer
// supplies one through SetDesignerLinkMaker; without one QX20 runs forms but
// designs none, and every part of the window that needs the designer does
// nothing. The designer raises the events the window sets here.
class IQXDesignerLink {
 public:
  virtual ~IQXDesignerLink() = default;
  // Windows added here are never designed or frozen.
  virtual void AddRootComponent(TComponent* Component) = 0;
  // The designer's system window; nil while it is not made.
  virtual TCustomForm* GetSystemForm() = 0;
  // When the form's designer is the product's, it re-reads the environment's
  // settings.
  virtual void ApplyEnvironment(TCustomForm* Form) = 0;
  // While tab-order editing is on: the control whose order is edited; else nil.
  virtual TWinControl* TabOrderControl() = 0;
  // The current selection of the form's designer; false when it has none.
  virtual bool GetSelection(TCustomForm* Form, TComponentList* List) = 0;
  // The object inspector rebuilds its list (nothing while it is not made).
  virtual void RefreshInspector() = 0;

  TCloseQueryEvent OnFormClose;
  qxfw::TSaveQueryEvent OnFormSaveQuery;
  qxfw::TAssignQueryDesignerProc OnAssignQueryDesigner;
  TNotifyEvent OnAssignDesigner;
  TSystemShortCutQuery OnSystemShortCut;
  // Kept, and handed to the inspector's event of that name when it is made.
  TShowComponentListEvent OnShowComponentList;
};
using TDesignerLinkMaker = std::function<std::unique_ptr<IQXDesignerLink>()>;
// The main window asks the maker for its link when it is made.
void SetDesignerLinkMaker(TDesignerLinkMaker Maker);
// Whether QX20's own form designer has given the main window its link.
bool DesignerLinkInstalled();

// The message that starts (wParam 1) or ends (wParam 0) tab-order editing.
constexpr unsigned QXM_TABORDER = 0x0400 + 206; // WM_USER + 206

class TQX20SystemForm : public TForm {
  QX_CLASS(TQX20SystemForm, TForm)
  explicit TQX20SystemForm(TComponent* AOwner);
  ~TQX20SystemForm() override;
  void BeforeDestruction() override;

  // The form designer's builder, system window and inspector; nil without a designer.
  IQXDesignerLink* QXBuilder1() const { return FBuilder.get(); }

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

  // Hook of the application's window: a key down of a designed form that
  // previews keys is offered to its short-cut handlers first; true when they took it.
  bool HandleApplicationKey(TMessage& Message);

  // Handlers of the designer's events.
  void QXBuilder1FormClose(TObject* Sender, bool& CanClose);
  void QXBuilder1FormSaveQuery(TComponent* Component, qxfw::TSaveOption& Option);
  void QXBuilder1AssignQueryDesigner(TComponent* Component, bool& CanAssign);
  void QXBuilder1AssignDesigner(TObject* Sender);
  void QXBuilder1SystemShortCut(TObject* Sender, TShortCut ShortCut, bool& IsSystemShortCut);
  // The inspector's component list: placeholders and hidden classes leave it,
  // the rest read "Name: 'caption'" or "Name: [class title]".
  void QXObjInspector1ShowComponentList(TObject* Sender, TStrings* ComponentList);

 private:
  void BuildMainMenu();
  void BuildTrayMenu();
  std::unique_ptr<IQXDesignerLink> FBuilder;
};

// The one main window; nil before start-up makes it and after it is freed.
TQX20SystemForm* QX20SystemForm();

// Commands of the main window itself (registered when the program starts).
// "menuViewPropertyManager": the property information manager, then the
// inspector's list again.
void PropertyManagerCommand(TObject* Sender);
// "menuEditTabOrder": ends tab-order editing when it is on, else starts it
// on the first visible designed form's selection.
void TabOrderCommand(TObject* Sender);

} // namespace qxshell
