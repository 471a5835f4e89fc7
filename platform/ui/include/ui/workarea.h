// The screen's work area: the primary screen without the desktop's panels, where a
// window may be put and still be reached by the user.
#pragma once

#include "ui/messages.h"

TRect ScreenWorkArea();
