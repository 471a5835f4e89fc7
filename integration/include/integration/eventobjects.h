// The event objects of the component family: for every component class a class that
// knows the class's own events (its table, compared first) and hands every other name
// to its base (host/controlevents.h holds the top two classes and the handler pattern).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/controlevents.h"

namespace qxintegration {

using qxhost::ShiftStateContains;
using qxhost::ShiftStateToInt;
using qxhost::TEventRow;
using qxhost::TEventTable;
using qxhost::TQXControlEventObj;
using qxhost::TQXWinControlEventObj;

// The second macro argument is the base, and it decides where a name goes once this class's own
// table has no match. Changing it changes which inherited events a component answers to, even when
// its own table stays the same.
QX_EVENT_OBJECT(TQXFormEventObj, TQXWinControlEventObj);
// This class has another class of this header as its base: a name missing from its table is tried
// in that of TQXFormEventObj, then handed on to TQXWinControlEventObj. It has to stay below
// TQXFormEventObj, since a base class must be complete before a class derives from it.
QX_EVENT_OBJECT(TQXReportFormEventObj, TQXFormEventObj);

// Standard, data-entry and input controls.
QX_EVENT_OBJECT(TQXLookupListEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXCheckBoxEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXFileSelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXEditorPanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXEditEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXMemoEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXGridEventObj, TQXWinControlEventObj);
// Unlike its neighbours this one sits on TQXCompEventObj, so a name it lacks is not looked up in
// the tables of the two control classes. The qualifier is needed because the using declarations
// above leave that base out.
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
// The base is TQXControlEventObj, where TQXButtonEventObj has TQXWinControlEventObj, so an event
// listed only in the latter's table is found for the button but not here.
QX_EVENT_OBJECT(TQXSpeedButtonEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXMainMenuEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXPopupMenuEventObj, qxhost::TQXCompEventObj);
// Derives from TQXCompEventObj directly, not from either menu class above, so events in their
// tables do not reach it.
QX_EVENT_OBJECT(TQXMenuItemEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXActiveBarEventObj, TQXWinControlEventObj);

// Other components, report controls and bands.
QX_EVENT_OBJECT(TQXCalendarEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXClockEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXMediaEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXTimerEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXShapeEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXGaugeEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXTranLangEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXComPortEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXMailEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXRptFieldEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXRptMemoEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptLabelEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXRptSumEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptVariableEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptLineEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXRptImageEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXRptCheckEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptShapeEventObj, TQXControlEventObj);
QX_EVENT_OBJECT(TQXRptDetailTitleEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptDetailLineEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptSubPanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXMoveablePanelEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXBarCodeEventObj, TQXControlEventObj);
// This class and the header, detail and footer classes after it are siblings on one base. An event
// they should share belongs in each of their tables or in that base; adding it to one does not
// give it to the others.
QX_EVENT_OBJECT(TQXReportHeaderEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXPageHeaderEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXGroupHeaderEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXPageDetailEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXGroupFooterEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXPageFooterEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXReportFooterEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXRptControlPanelEventObj, TQXWinControlEventObj);

// Common controls.
QX_EVENT_OBJECT(TQXTabControlEventObj, TQXWinControlEventObj);
// A sibling of TQXTabControlEventObj, not a descendant: an event added to that table is not
// inherited here.
QX_EVENT_OBJECT(TQXPageControlEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXImageListEventObj, qxhost::TQXCompEventObj);
QX_EVENT_OBJECT(TQXRichEditEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXTrackBarEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXProgressBarEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXUpDownEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXHotKeyEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXAnimateEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXDateTimePickerEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXTreeViewEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXListViewEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXHeaderControlEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXStatusBarEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXToolBarEventObj, TQXWinControlEventObj);
QX_EVENT_OBJECT(TQXCoolBarEventObj, TQXWinControlEventObj);

// The pairs (component class, event-object class) this library registers, in order.
struct TEventObjPair {
  TClass Component;
  TClass EventObj;
  qxhost::TEventObjFactory Factory;
  // A pointer to the function, not the table itself, so filling in a pair neither calls it nor
  // reads any events.
  TEventTable (*OwnEvents)();
};
template <class E>
TEventObjPair Pair(TClass Component) {
  // The braces fill the members by position, so their order in TEventObjPair must match. The last
  // three values all come from E and cannot disagree: Pair<TQXFormEventObj>(C) yields C with that
  // class's StaticClass, factory and OwnEvents. Component is taken as given, with no check that it
  // suits E.
  return {Component, E::StaticClass(), &qxhost::MakeEventObj<E>, &E::OwnEvents};
}
// Registers the pairs of one unit, in order (once, from the unit's initialisation).
void RegisterEventObjects(const std::vector<TEventObjPair>& Pairs);
// The span is a view that owns nothing and has a fixed length, so one obtained earlier does not
// grow to show pairs registered later; ask again after registering.
std::span<const TEventObjPair> RegisteredEventObjects();

} // namespace qxintegration
