// Private to the ui layer: how a control's text property reaches its text message.
#pragma once
#include "ui/messages.h"

// WParam of the WM_SETTEXT a control's SetText sends: the control takes the new text as the
// window system sets it (an edit's caret back at the start) but reports no change of its own;
// a plain WM_SETTEXT (WParam 0) from a program still does.
inline constexpr WPARAM SETTEXT_FROM_PROPERTY = 0x5354;
