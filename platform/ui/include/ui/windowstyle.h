// The style word a window keeps and the messages of its making and activation as a child
// window: a window placed in a parent is made with WS_CHILD; while it handles WM_NCCREATE (sent
// once its handle exists, LParam its CREATESTRUCT) it may change the word with SetWindowLong.
// WM_CHILDACTIVATE reaches a child window when a press activates it.
#pragma once

#include "ui/messages.h"

using LONG_PTR = intptr_t;

constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr int GWL_STYLE = -16;
constexpr LONG_PTR WS_CHILD = 0x40000000;

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = 0;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG_PTR style = 0;
};

// GWL_STYLE only: other indexes read 0 and change nothing; SetWindowLong answers the old word.
LONG_PTR GetWindowLong(HWND h, int index);
LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value);
