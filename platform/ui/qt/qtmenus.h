// Private: Qt menus behind TMainMenu and TPopupMenu.
#pragma once
#include <QMenu>
#include <QMenuBar>

#include "ui/menus.h"

// Fills Target with the items under Parent; a chosen item sends WM_COMMAND with its
// command id to the menu's WindowHandle (or, without one, is dispatched by the menu).
void QtFillMenu(QWidget* Target, TMenu* Menu, const std::vector<TMenuItem*>& Items);
// A menu bar kept current with the main menu (rebuilt on every structural change).
// The bar detaches itself when the menu is freed first.
QMenuBar* QtCreateMenuBar(TMainMenu* Menu, QWidget* Parent);
// Detaches the bar from its menu now and frees it once the event loop is back.
void QtReleaseMenuBar(QMenuBar* Bar, TMainMenu* Menu);
QKeySequence QtKeySequence(TShortCut ShortCut);
// The icon of an item: its own picture, else its image of the menu's image list.
QIcon QtMenuItemIcon(TMenuItem* Item);
