// Files dropped on a window from the desktop (the shell's file drops): a window
// that accepts them gets WM_DROPFILES posted with a drop handle in WParam, asks
// the handle for the files and the point, and finishes it.
#pragma once
#include <cstdint>
#include <string>

#include "ui/messages.h"

using HDROP = uintptr_t; // id of a drop; 0 = none

// Makes the window accept dropped files, or stop accepting them.
void DragAcceptFiles(HWND Window, bool Accept);
// The number of files of the drop (0 for an unknown one), and the path of file Index ("" past
// the last one).
UINT DragQueryFileCount(HDROP Drop);
std::string DragQueryFile(HDROP Drop, UINT Index);
// Where the files were dropped, in the client coordinates of the window; false for an
// unknown drop.
bool DragQueryPoint(HDROP Drop, TPoint& Point);
// Releases the drop; its handle names none afterwards. A drop that reaches a windowed
// control's default handling unhandled is finished there.
void DragFinish(HDROP Drop);
