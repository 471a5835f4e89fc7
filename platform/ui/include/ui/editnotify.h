// What an edit tells its parent and the warning sound: the EN_ notification
// codes (high word of WM_COMMAND's WParam, LParam the edit's window), the
// formatting-rectangle message, and MessageBeep.
#pragma once

#include "ui/messages.h"

enum : UINT { EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300, EN_UPDATE = 0x0400 };
// EM_GETRECT (in stdctrls.h) and these take a TRect* in LParam; a null rectangle
// gives the control its default one back.
enum : UINT { EM_SETRECT = 0x00B3, EM_SETRECTNP = 0x00B4 };

// Sounds the system's warning (every kind is the one bell); answers true.
bool MessageBeep(UINT Type);
