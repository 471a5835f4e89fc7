// The event objects of the other components (calendar, clock, media player, timer, shape,
// gauge, translation, serial port, mail) and of the report controls and bands.
#include "comm/qxcomport.h"
#include "comm/qxmail.h"
#include "controls/qxcalendar.h"
#include "controls/qxclock.h"
#include "controls/qxgauge.h"
#include "controls/qxmedia.h"
#include "forms/qxshape.h"
#include "forms/translng.h"
#include "integration/eventobjects.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "reports/repctl.h"
#include "reports/visrep.h"

namespace qxintegration {

namespace {

using namespace qxhost::events;
using qxcontrols::TMPBtnType;
using qxhost::kByRefFlag;
using qxhost::ObjectVariant;
using qxhost::ptObject;
using qxhost::TQXParamList;

// The media player's click: the button's ordinal, and DoDefault handed back.
template <const char* N>
void MediaClick(void* D, TObject* Sender, TMPBtnType Button, bool& DoDefault) {
  // The list built here is Sender at index 0, the ordinal at 1 and DoDefault at 2, and the lambda
  // reads index 2 back, so a parameter inserted before DoDefault means changing that index too.
  // kByRefFlag marks the third entry alone as one the program can write to. Because the lambda
  // captures by reference, the value lands directly in the caller's DoDefault: if the program sets
  // it to False, the caller finds false when the handler returns.
  Fire(D, N, {ptObject, ptInteger, ptLogical | kByRefFlag},
       {ObjectVariant(Sender), Int(int32_t(Button)), Variant(DoDefault)}, 0,
       [&](TQXParamList& l) { DoDefault = l.GetValue(2).AsBoolean(); });
}
template <const char* N>
void MediaPostClick(void* D, TObject* Sender, TMPBtnType Button) {
  // Both values travel one way, so there is no by-reference flag and no read-back step; whatever
  // the program does with its parameters leaves the caller unchanged.
  Fire(D, N, {ptObject, ptInteger}, {ObjectVariant(Sender), Int(int32_t(Button))});
}

// The report control panel's OnResize runs its text with whatever list is on top (none of
// its own).
template <const char* N>
void NotifyWithoutList(void* D, TObject*) {
  // D is untyped, so the cast goes back to TObject* first and only then down to the event object.
  // Casting straight from void* to TQXEventObj* would skip any pointer adjustment between the two
  // classes. The sender is dropped, and DoEvent receives the event name alone.
  static_cast<qxhost::TQXEventObj*>(static_cast<TObject*>(D))->DoEvent(N);
}

// The handlers above take the event name as a const char* template argument, which C++ does not
// accept as a string literal. Each name therefore has to exist as a named constant, declared
// before the first table row that uses it.
QX_EVENT_NAME(OnClick)
QX_EVENT_NAME(OnPostClick)
QX_EVENT_NAME(OnNotify)
QX_EVENT_NAME(OnTimer)
QX_EVENT_NAME(OnDataArrive)
QX_EVENT_NAME(OnOutQueEmpty)
QX_EVENT_NAME(OnTimeOut)
QX_EVENT_NAME(OnAfterRecv)
QX_EVENT_NAME(OnAfterSend)
QX_EVENT_NAME(OnChange)
QX_EVENT_NAME(OnResize)

const TEventRow kMediaEvents[] = {
    QX_EVENT_ROW(MediaClick, EMPNotify, OnClick),
    QX_EVENT_ROW(MediaPostClick, EMPPostNotify, OnPostClick),
    QX_NOTIFY_ROW(OnNotify),
};
// A table can be this short because a plain notification needs no handler template of its own in
// this unit; the row takes just the event name.
const TEventRow kTimerEvents[] = {QX_NOTIFY_ROW(OnTimer)};
const TEventRow kComPortEvents[] = {QX_NOTIFY_ROW(OnDataArrive), QX_NOTIFY_ROW(OnOutQueEmpty),
                                    QX_NOTIFY_ROW(OnTimeOut)};
const TEventRow kMailEvents[] = {QX_NOTIFY_ROW(OnAfterRecv), QX_NOTIFY_ROW(OnAfterSend)};
// Used by the report memo alone; the other report controls have no OnChange row.
const TEventRow kChangeEvents[] = {QX_NOTIFY_ROW(OnChange)};
// Shared by the sub panel and the seven bands, from report header to report footer. A row added
// here shows up on all eight, so an event meant for one band needs a separate table.
const TEventRow kResizeEvents[] = {QX_NOTIFY_ROW(OnResize)};
// Carries the same event name as the table above but another handler, which is why the control
// panel cannot share kResizeEvents: through that table its text would not run by way of
// NotifyWithoutList.
const TEventRow kControlPanelEvents[] = {QX_EVENT_ROW(NotifyWithoutList, TNotifyEvent, OnResize)};

} // namespace

// An empty {} means that the class adds no event rows of its own, as for the calendar or the
// gauge. A new event object needs a line here and also a Pair in one of the two registration
// blocks below; one without the other leaves the component unconnected to its event object.
QX_EVENT_OBJECT_IMPL(TQXCalendarEventObj, {}, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXClockEventObj, {}, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMediaEventObj, kMediaEvents, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXTimerEventObj, kTimerEvents, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXShapeEventObj, {}, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXGaugeEventObj, {}, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXTranLangEventObj, {}, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXComPortEventObj, kComPortEvents, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMailEventObj, kMailEvents, "QXOtherEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptFieldEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptMemoEventObj, kChangeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptLabelEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptSumEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptVariableEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptLineEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptImageEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptCheckEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptShapeEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptDetailTitleEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptDetailLineEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptSubPanelEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMoveablePanelEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXBarCodeEventObj, {}, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXReportHeaderEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPageHeaderEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXGroupHeaderEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPageDetailEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXGroupFooterEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPageFooterEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXReportFooterEventObj, kResizeEvents, "QXReportEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRptControlPanelEventObj, kControlPanelEvents, "QXReportEventObjs")

namespace {

// The lambda is called during static initialization, and the constant exists only to trigger that
// call. Code that looks up an event object for these components has to run after this unit's
// statics are set up.
const bool kOtherRegistered = [] {
  using namespace qxcontrols;
  using namespace qxforms;
  // Each pair ties a component class to the event object that serves it. The leading :: on
  // TQXComPort names the class in the global namespace, whereas the others are found through the
  // using directives.
  RegisterEventObjects({
      Pair<TQXCalendarEventObj>(TQXCalendar::StaticClass()),
      Pair<TQXClockEventObj>(TQXClock::StaticClass()),
      Pair<TQXMediaEventObj>(TQXMedia::StaticClass()),
      Pair<TQXTimerEventObj>(TQXTimer::StaticClass()),
      Pair<TQXShapeEventObj>(TQXShape::StaticClass()),
      Pair<TQXGaugeEventObj>(TQXGauge::StaticClass()),
      Pair<TQXTranLangEventObj>(TQXTranLang::StaticClass()),
      Pair<TQXComPortEventObj>(::TQXComPort::StaticClass()),
      Pair<TQXMailEventObj>(TQXMail::StaticClass()),
  });
  return true;
}();

// Runs after kOtherRegistered, since statics in one unit are initialized in the order of their
// definition. The qxreports names are opened inside this lambda only.
const bool kReportRegistered = [] {
  using namespace qxreports;
  // The pairs match, one for one, the classes implemented above under "QXReportEventObjs", so the
  // two lists have to be extended together.
  RegisterEventObjects({
      Pair<TQXRptFieldEventObj>(TQXRptField::StaticClass()),
      Pair<TQXRptMemoEventObj>(TQXRptMemo::StaticClass()),
      Pair<TQXRptLabelEventObj>(TQXRptLabel::StaticClass()),
      Pair<TQXRptSumEventObj>(TQXRptSum::StaticClass()),
      Pair<TQXRptVariableEventObj>(TQXRptVariable::StaticClass()),
      Pair<TQXRptLineEventObj>(TQXRptLine::StaticClass()),
      Pair<TQXRptImageEventObj>(TQXRptImage::StaticClass()),
      Pair<TQXRptCheckEventObj>(TQXRptCheck::StaticClass()),
      Pair<TQXRptShapeEventObj>(TQXRptShape::StaticClass()),
      Pair<TQXRptDetailTitleEventObj>(TQXRptDetailTitle::StaticClass()),
      Pair<TQXRptDetailLineEventObj>(TQXRptDetailLine::StaticClass()),
      Pair<TQXRptSubPanelEventObj>(TQXRptSubPanel::StaticClass()),
      Pair<TQXMoveablePanelEventObj>(TQXMoveablePanel::StaticClass()),
      Pair<TQXBarCodeEventObj>(TQXBarCode::StaticClass()),
      Pair<TQXReportHeaderEventObj>(TQXReportHeader::StaticClass()),
      Pair<TQXPageHeaderEventObj>(TQXPageHeader::StaticClass()),
      Pair<TQXGroupHeaderEventObj>(TQXGroupHeader::StaticClass()),
      Pair<TQXPageDetailEventObj>(TQXPageDetail::StaticClass()),
      Pair<TQXGroupFooterEventObj>(TQXGroupFooter::StaticClass()),
      Pair<TQXPageFooterEventObj>(TQXPageFooter::StaticClass()),
      Pair<TQXReportFooterEventObj>(TQXReportFooter::StaticClass()),
      Pair<TQXRptControlPanelEventObj>(TQXRptControlPanel::StaticClass()),
  });
  return true;
}();

} // namespace

} // namespace qxintegration
