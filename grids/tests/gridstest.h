// Shared pieces of the grids tests: the engine loaded once from the build's bin
// folder (the picture services and expressions), and keys sent to a control as
// the keyboard sends them.
#pragma once

#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/messages.h"

namespace gridstest {

// Loads the engine (once per test program); fails the test when it does not start.
void RequireEngine();

// A key pressed and released: key down with the shift state held, then its character when it has one.
void Press(TWinControl* C, uint16_t Key, TShiftState Shift = {});
// Characters typed one message per byte, as the window system delivers UTF-8 text.
void Type(TWinControl* C, const std::string& Text);
// A script of keys: plain characters are typed; {Left} {Right} {Home} {End} {Del} {BS} {Up}
// {Down} {Enter} {Esc} {Tab}, and {S-Left} {S-Right} {S-Ins} with Shift held.
void Keys(TWinControl* C, const std::string& Script);

} // namespace gridstest
