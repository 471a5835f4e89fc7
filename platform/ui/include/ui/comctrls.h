// The common controls unit, for callers that want all of it: status bar, tree view, progress
// bar, track bar, up-down, page and tab controls, rich edit, hot key, animation, date-time
// picker, header control, list view, tool bar and cool bar. Each family has its own header.
#pragma once
#include "ui/animate.h"
#include "ui/coolbar.h"
#include "ui/datetimepicker.h"
#include "ui/headercontrol.h"
#include "ui/hotkey.h"
#include "ui/listview.h"
#include "ui/pagecontrol.h"
#include "ui/progressbar.h"
#include "ui/richedit.h"
#include "ui/statusbar.h"
#include "ui/toolbar.h"
#include "ui/trackbar.h"
#include "ui/treeview.h"
#include "ui/updown.h"
