// What the database tools' windows share: a window hands itself to the
// designer's root-component list (never designed or frozen) and takes the
// environment's interface font.
#pragma once

#include "ui/controls.h"

class TForm;
class TPopupMenu;

namespace qxdbw {

// The designer link's AddRootComponent when QX20's main window has one, then the
// interface font's name and character set.
void AnnounceToolWindow(TForm* Form);
// A tool window's control shows its popup menu at a point of its inside (the context-menu event of a
// right click or the menu key), the control being the menu's popup component.
void PopUpControlMenu(TControl* Control, TPopupMenu* Menu, TPoint ClientPos);

} // namespace qxdbw
