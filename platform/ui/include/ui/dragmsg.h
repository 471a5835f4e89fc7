// The drag message: CM_DRAG (ui/messages.h) with its stage and record.
#pragma once

#include "ui/controls.h"

// CM_DRAG: the drag manager asks the control under the mouse through its window
// procedure (so a designed form's designer sees it first); wParam the stage,
// lParam a TDragRec*, the result accepts the drag (enter, move). Unhandled, the
// control's DragOver and DragDrop answer.
QX_ENUM(TDragMessage, dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget);
struct TDragRec {
  TPoint Pos;                 // screen point
  TControl* Source = nullptr; // the dragged control
  // The source's drag object (OnStartDrag), nil when the control itself is dragged; the
  // targets' Source is this object when there is one.
  TDragObject* DragObject = nullptr;
};
