// Tab order edited on the form (unit GModifyTab): numbered badges on the
// windowed controls of one container, every click giving a control its tab
// order by the mode of a small dialog (TZiriDidForm, "TabOrder Control").
// Started and ended by the tab-order message (WM_USER + 206).
#pragma once

#include <vector>

#include "ui/buttons.h"  // platform/ui
#include "ui/extctrls.h" // platform/ui
#include "ui/forms.h"    // platform/ui

namespace qxproduct {

// While an edit is on: the container whose children are ordered; else nil.
TWinControl* TabOrderEditContainer();

} // namespace qxproduct
