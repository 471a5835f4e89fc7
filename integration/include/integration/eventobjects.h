// The event objects of the component family: for every component class a class that
// knows the class's own events (its table, compared first) and hands every other name
// to its base. A handler packs the event's arguments by type code, runs the bound text
// with them as the innermost event's parameters and copies the by-reference ones back.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/qxevents.h"
#include "ui/messages.h"

namespace qxintegration {

// The shift state as the language sees it: 1 Shift, 2 Alt, 4 Ctrl, 8 left, 16 right,
// 32 middle button, 64 double click.
int32_t ShiftStateToInt(TShiftState Shift);
// Whether bit Bit (0 to 6) of a shift-state integer is set; false for other bits.
bool ShiftStateContains(int32_t Shift, int32_t Bit);

// One own event of an event-object class: its name, the event type its handler takes
// (the component's event property must have that type) and the handler routine.
struct TEventRow {
  const char* Name;
  const char* Type;
  void* Code;
};
using TEventTable = std::span<const TEventRow>;

// The handler of Name in Rows (names compared ignoring case), bound to Obj.
bool FindEventHandler(TEventTable Rows, qxhost::TQXEventObj* Obj, const std::string& Name, TMethod& Code);

// An event-object class: its own table, then its base.
#define QX_EVENT_OBJECT(Name, Base)                                         \
  class Name : public Base {                                                \
    QX_CLASS(Name, Base)                                                    \
    explicit Name(TComponent* Component) : Base(Component) {}               \
    static TEventTable OwnEvents();                                         \
    bool GetEventHandler(const std::string& Event, TMethod& Code) override; \
  }

QX_EVENT_OBJECT(TQXControlEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXWinControlEventObj, TQXControlEventObj);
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
