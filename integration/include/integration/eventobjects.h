// The event objects of the component family: for every component class a class that
// knows the class's own events (its table, compared first) and hands every other name
// to its base (host/controlevents.h holds the top two classes and the handler pattern).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/controlevents.h"

namespace qxintegration {

using qxhost::ShiftStateContains;
using qxhost::ShiftStateToInt;
using qxhost::TEventRow;
using qxhost::TEventTable;
using qxhost::TQXControlEventObj;
using qxhost::TQXWinControlEventObj;

QX_EVENT_OBJECT(TQXFormEventObj, TQXWinControlEventObj);

// Standard, data-entry and input controls.
QX_EVENT_OBJECT(TQXLookupListEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXCheckBoxEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXFileSelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXEditorPanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXEditEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXMemoEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXGridEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXFieldEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXOptionEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXCheckEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXComboEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXListEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXMenuEditEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXNavigatorEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXBatchMoveEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXLabelEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXImageEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXPanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXScreenPanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXBevelEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXMultiPageEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXButtonEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXSpeedButtonEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXMainMenuEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXPopupMenuEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXMenuItemEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXActiveBarEventObj, TQXWinControlEventObj);

// The pairs (component class, event-object class) this library registers, in order.
struct TEventObjPair {
  TClass Component;
  TClass EventObj;
  qxhost::TEventObjFactory Factory;
};
std::span<const TEventObjPair> RegisteredEventObjects();

} // namespace qxintegration
