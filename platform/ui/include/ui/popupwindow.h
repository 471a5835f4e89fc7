// What a window of the window manager is beside a form: a frameless window
// without focus kept above its owner, and the frame the manager draws around a
// form (title bar included).
#pragma once

#include "ui/controls.h"

// Makes a parentless windowed control a frameless tool window that never takes
// the focus, transient for Owner's window: the window manager keeps it above
// Owner and hides it with Owner. Nil Owner leaves it a plain tool window.
void SetPopupWindowOwner(TWinControl* Window, TWinControl* Owner);
// The screen rectangle of the window with the frame the window manager put
// around it; the window's own screen rectangle while the manager reports none.
TRect GetWindowFrameRect(TWinControl* Window);
