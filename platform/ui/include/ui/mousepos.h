// The mouse pointer's place on the screen.
#pragma once

#include "ui/messages.h"

// Moves the mouse pointer to a screen point (the designer keeps a drag inside
// its parent this way).
void SetCursorPos(TPoint ScreenPos);
// Where the mouse pointer is on the screen.
TPoint GetCursorPos();
