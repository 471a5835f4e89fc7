// The event objects of the common controls: tab and page controls, image list, rich edit,
// track bar, progress bar, up-down, hot key, animation, date and time picker, tree view,
// list view, header, status bar, tool bar and cool bar.
#include "controls/qxanimate.h"
#include "controls/qxcoolbar.h"
#include "controls/qxdatetime.h"
#include "controls/qxheader.h"
#include "controls/qxlistview.h"
#include "controls/qxpagecontrol.h"
#include "controls/qxprogressbar.h"
#include "controls/qxrichedit.h"
#include "controls/qxstatus.h"
#include "controls/qxtabcontrol.h"
#include "controls/qxtoolbar.h"
#include "controls/qxtrackbar.h"
#include "controls/qxtreeview.h"
#include "controls/qxupdown.h"
#include "forms/qximagelist.h"
#include "integration/eventobjects.h"
#include "ui/datetimepicker.h"
#include "ui/headercontrol.h"
#include "ui/listview.h"
#include "ui/pagecontrol.h"
#include "ui/richedit.h"
#include "ui/treeview.h"
#include "ui/updown.h"

namespace qxintegration {

namespace {

using namespace qxhost::events;
using qxhost::kByRefFlag;
using qxhost::ObjectVariant;
using qxhost::ptObject;
using qxhost::TQXParamList;

// A logical value passed by reference, so that the handler's answer can be read back after it was
// handed over.
constexpr int32_t ptAllow = ptLogical | kByRefFlag;

// Sender and one object (a node, an item, a column).
template <const char* N, class S, class O>
void ObjectNotify(void* D, S* Sender, O* Object) {
  // The list of codes and the list of values run in parallel, so both must have the same length
  // and order. No reader is passed to Fire, so nothing comes back from the handler.
  Fire(D, N, {ptObject, ptObject}, {ObjectVariant(Sender), ObjectVariant(Object)});
}
// Sender, an object and a permission the text may withdraw.
template <const char* N, class O>
void ObjectAllow(void* D, TObject* Sender, O* Object, bool& Allow) {
  // Allow goes in with its present value and is read back from position 2, after the Sender (0)
  // and the object (1). If a parameter is added in front, the index in the reader must move with
  // it.
  Fire(D, N, {ptObject, ptObject, ptAllow}, {ObjectVariant(Sender), ObjectVariant(Object), Variant(Allow)}, 0,
       [&](TQXParamList& l) { Allow = l.GetValue(2).AsBoolean(); });
}
// Sender, an object and the edited text handed back.
template <const char* N, class O>
void ObjectEdited(void* D, TObject* Sender, O* Object, std::string& S) {
  // The text travels both ways in position 2: it is handed over by reference and replaced by what
  // the list holds when the reader runs.
  Fire(D, N, {ptObject, ptObject, ptString | kByRefFlag}, {ObjectVariant(Sender), ObjectVariant(Object), Variant(S)}, 0,
       [&](TQXParamList& l) { S = l.GetValue(2).AsString(); });
}
// Two objects compared: Compare handed back as a 32-bit integer.
template <const char* N, class O>
void ObjectCompare(void* D, TObject* Sender, O* First, O* Second, int Data, int& Compare) {
  // Data is passed for reading, while Compare is the one by-reference value. It is read from
  // position 4, after the Sender (0), the two objects (1 and 2) and Data (3).
  Fire(D, N, {ptObject, ptObject, ptObject, ptInteger, ptInteger | kByRefFlag},
       {ObjectVariant(Sender), ObjectVariant(First), ObjectVariant(Second), Int(Data), Int(Compare)}, 0,
       [&](TQXParamList& l) { Compare = l.GetValue(4).AsInteger(); });
}
// A permission alone; the tab and page controls hand their Sender as a number.
template <const char* N, int32_t SenderCode>
void Allow(void* D, TObject* Sender, bool& AllowChange) {
  // SenderCode changes just the declared type of the first parameter, since the value is an
  // ObjectVariant either way. As this template takes two arguments, its rows are written out as
  // TEventRow. The cast to void* there drops the signature, so the event type's name and this
  // function must be kept in step by hand.
  Fire(D, N, {SenderCode, ptAllow}, {ObjectVariant(Sender), Variant(AllowChange)}, 0,
       [&](TQXParamList& l) { AllowChange = l.GetValue(1).AsBoolean(); });
}
// Sender, two numbers and a permission (rich edit).
template <const char* N>
void TwoNumbersAllow(void* D, TObject* Sender, int First, int Second, bool& AllowIt) {
  // Serves two rich edit events of the same shape. The numbers are for reading, and the permission
  // is read back from position 3.
  Fire(D, N, {ptObject, ptInteger, ptInteger, ptAllow},
       {ObjectVariant(Sender), Int(First), Int(Second), Variant(AllowIt)}, 0,
       [&](TQXParamList& l) { AllowIt = l.GetValue(3).AsBoolean(); });
}
// Hands over the typed text for reading, and a date and a permission that the handler may both
// change. The date crosses as a double, its by-reference type code being ptDouble.
template <const char* N>
void UserInput(void* D, TObject* Sender, const std::string& UserString, TDateTime& DateAndTime, bool& AllowChange) {
  Fire(D, N, {ptObject, ptString, ptDouble | kByRefFlag, ptAllow},
       {ObjectVariant(Sender), Variant(UserString), Variant(double(DateAndTime)), Variant(AllowChange)}, 0,
       [&](TQXParamList& l) {
         // Both by-reference values are read back here, the date from position 2 and the
         // permission from position 3. Leaving one out would lose that part of the handler's
         // answer.
         DateAndTime = l.GetValue(2).AsDouble();
         AllowChange = l.GetValue(3).AsBoolean();
       });
}
// The kind of change reaches the language as the number of its TItemChange value. This is a report
// after which nothing is read back.
template <const char* N>
void ListChange(void* D, TObject* Sender, TListItem* Item, TItemChange Change) {
  Fire(D, N, {ptObject, ptObject, ptInteger}, {ObjectVariant(Sender), ObjectVariant(Item), Int(int32_t(Change))});
}
// Takes the same values as ListChange plus a permission in position 3, which the handler may
// withdraw.
template <const char* N>
void ListChanging(void* D, TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange) {
  Fire(D, N, {ptObject, ptObject, ptInteger, ptAllow},
       {ObjectVariant(Sender), ObjectVariant(Item), Int(int32_t(Change)), Variant(AllowChange)}, 0,
       [&](TQXParamList& l) { AllowChange = l.GetValue(3).AsBoolean(); });
}
// The width and the state are handed over as plain integers, the state as the number of its enum
// value. Neither carries the by-reference flag and there is no reader, so Width leaves this call
// as it came.
template <const char* N>
void SectionTrack(void* D, TCustomHeaderControl* Header, TCustomHeaderSection* Section, int& Width,
                  TSectionTrackState State) {
  Fire(D, N, {ptObject, ptObject, ptInteger, ptInteger},
       {ObjectVariant(Header), ObjectVariant(Section), Int(Width), Int(int32_t(State))});
}
// The up-down control's click hands the language its Sender only, like any other click.
template <const char* N>
void UpDownClick(void* D, TObject* Sender, TUDBtnType) {
  // The button is accepted because the event type TUDClickEvent supplies it, and it is dropped
  // here. Notify then fires with the Sender alone.
  Notify<N>(D, Sender);
}

// These lines define the kOn... names that the rows and templates use. A template argument of type
// const char* must point to a named object with static storage, not to a string literal, so each
// name has to be defined before the tables. Controls that share an event name share its
// definition.
QX_EVENT_NAME(OnChange)
QX_EVENT_NAME(OnChanging)
QX_EVENT_NAME(OnSelectionChange)
QX_EVENT_NAME(OnProtectChange)
QX_EVENT_NAME(OnSaveClipboard)
QX_EVENT_NAME(OnClick)
QX_EVENT_NAME(OnOpen)
QX_EVENT_NAME(OnClose)
QX_EVENT_NAME(OnStart)
QX_EVENT_NAME(OnStop)
QX_EVENT_NAME(OnCloseUp)
QX_EVENT_NAME(OnDropDown)
QX_EVENT_NAME(OnUserInput)
QX_EVENT_NAME(OnEditing)
QX_EVENT_NAME(OnEdited)
QX_EVENT_NAME(OnExpanding)
QX_EVENT_NAME(OnExpanded)
QX_EVENT_NAME(OnCollapsing)
QX_EVENT_NAME(OnCompare)
QX_EVENT_NAME(OnCollapsed)
QX_EVENT_NAME(OnDeletion)
QX_EVENT_NAME(OnGetImageIndex)
QX_EVENT_NAME(OnGetSelectedIndex)
QX_EVENT_NAME(OnColumnClick)
QX_EVENT_NAME(OnInsert)
QX_EVENT_NAME(OnResize)
QX_EVENT_NAME(OnSectionClick)
QX_EVENT_NAME(OnSectionResize)
QX_EVENT_NAME(OnSectionTrack)

const TEventRow kTabEvents[] = {
    QX_NOTIFY_ROW(OnChange),
    ::qxhost::TEventRow{kOnChanging, "TTabChangingEvent", reinterpret_cast<void*>(&Allow<kOnChanging, ptInteger>)},
};
// Used by both the image list and the track bar, so a row added here appears on both.
const TEventRow kChangeEvents[] = {QX_NOTIFY_ROW(OnChange)};
// The last two rows use one template under two event types. The event name, being a template
// argument, gives each its own function.
const TEventRow kRichEditEvents[] = {
    QX_NOTIFY_ROW(OnChange),
    QX_NOTIFY_ROW(OnSelectionChange),
    QX_EVENT_ROW(TwoNumbersAllow, TRichEditProtectChange, OnProtectChange),
    QX_EVENT_ROW(TwoNumbersAllow, TRichEditSaveClipboard, OnSaveClipboard),
};
// OnChanging declares its Sender as an object here, while the tab and page controls declare it as
// an integer. That is why the two tables have separate rows for the same event name.
const TEventRow kUpDownEvents[] = {
    ::qxhost::TEventRow{kOnChanging, "TUDChangingEvent", reinterpret_cast<void*>(&Allow<kOnChanging, ptObject>)},
    QX_EVENT_ROW(UpDownClick, TUDClickEvent, OnClick),
};
// All four events carry nothing but the Sender.
const TEventRow kAnimateEvents[] = {QX_NOTIFY_ROW(OnOpen), QX_NOTIFY_ROW(OnClose), QX_NOTIFY_ROW(OnStart),
                                    QX_NOTIFY_ROW(OnStop)};
// OnUserInput is the one row here with values beyond the Sender, and the one that reads answers
// back.
const TEventRow kDateTimeEvents[] = {QX_NOTIFY_ROW(OnCloseUp), QX_NOTIFY_ROW(OnChange), QX_NOTIFY_ROW(OnDropDown),
                                     QX_EVENT_ROW(UserInput, TDTParseInputEvent, OnUserInput)};

// The rows name a template that takes the event name alone. This wrapper and the ones below fix
// the object type, so that the shared templates above can serve both tree nodes and list items.
template <const char* N>
void NodeAllow(void* D, TObject* S, TTreeNode* Node, bool& A) {
  ObjectAllow<N, TTreeNode>(D, S, Node, A);
}
// Text is passed on by reference, so the edited text written by ObjectEdited reaches the tree
// view.
template <const char* N>
void NodeEdited(void* D, TObject* S, TTreeNode* Node, std::string& Text) {
  ObjectEdited<N, TTreeNode>(D, S, Node, Text);
}
// Compare must stay a reference through this layer, or the order chosen by the handler would be
// lost before the sort sees it.
template <const char* N>
void NodeCompare(void* D, TObject* S, TTreeNode* A, TTreeNode* B, int Data, int& Compare) {
  ObjectCompare<N, TTreeNode>(D, S, A, B, Data, Compare);
}
// Serves the node events that need no answer, from OnExpanded to OnGetSelectedIndex.
template <const char* N>
void Node(void* D, TObject* S, TTreeNode* Node) {
  ObjectNotify<N, TObject, TTreeNode>(D, S, Node);
}
// The list view's counterpart of NodeAllow, used by its OnEditing event.
template <const char* N>
void ItemAllow(void* D, TObject* S, TListItem* Item, bool& A) {
  ObjectAllow<N, TListItem>(D, S, Item, A);
}
// Returns the edited caption through Text in the same way as NodeEdited.
template <const char* N>
void ItemEdited(void* D, TObject* S, TListItem* Item, std::string& Text) {
  ObjectEdited<N, TListItem>(D, S, Item, Text);
}
// Passes both items in the order received; swapping them would reverse the result of a handler's
// comparison.
template <const char* N>
void ItemCompare(void* D, TObject* S, TListItem* A, TListItem* B, int Data, int& Compare) {
  ObjectCompare<N, TListItem>(D, S, A, B, Data, Compare);
}
// Used for OnDeletion and OnInsert, which both report a single item.
template <const char* N>
void Item(void* D, TObject* S, TListItem* Item) {
  ObjectNotify<N, TObject, TListItem>(D, S, Item);
}
// Hands over the column object itself, not its index.
template <const char* N>
void Column(void* D, TObject* S, TListColumn* Column) {
  ObjectNotify<N, TObject, TListColumn>(D, S, Column);
}
// Here the Sender is typed as the header control instead of TObject. This is why ObjectNotify
// takes the Sender's class as a template argument.
template <const char* N>
void Section(void* D, TCustomHeaderControl* Header, TCustomHeaderSection* Section) {
  ObjectNotify<N, TCustomHeaderControl, TCustomHeaderSection>(D, Header, Section);
}

// Events with the same signature share an event type: OnCollapsed uses the one for OnExpanded, and
// OnDeletion the one for OnChange. OnGetImageIndex and OnGetSelectedIndex hand over the node and
// read no index back from the parameters.
const TEventRow kTreeEvents[] = {
    QX_EVENT_ROW(NodeAllow, TTVEditingEvent, OnEditing),
    QX_EVENT_ROW(NodeEdited, TTVEditedEvent, OnEdited),
    QX_EVENT_ROW(NodeAllow, TTVExpandingEvent, OnExpanding),
    QX_EVENT_ROW(Node, TTVExpandedEvent, OnExpanded),
    QX_EVENT_ROW(NodeAllow, TTVCollapsingEvent, OnCollapsing),
    QX_EVENT_ROW(NodeCompare, TTVCompareEvent, OnCompare),
    QX_EVENT_ROW(Node, TTVExpandedEvent, OnCollapsed),
    QX_EVENT_ROW(NodeAllow, TTVChangingEvent, OnChanging),
    QX_EVENT_ROW(Node, TTVChangedEvent, OnChange),
    QX_EVENT_ROW(Node, TTVChangedEvent, OnDeletion),
    QX_EVENT_ROW(Node, TTVExpandedEvent, OnGetImageIndex),
    QX_EVENT_ROW(Node, TTVExpandedEvent, OnGetSelectedIndex),
};
// OnInsert uses TLVDeletedEvent because both events carry the Sender and one item. OnChange and
// OnChanging differ from the tree view's: they also carry the kind of change.
const TEventRow kListEvents[] = {
    QX_EVENT_ROW(ListChange, TLVChangeEvent, OnChange),       QX_EVENT_ROW(ListChanging, TLVChangingEvent, OnChanging),
    QX_EVENT_ROW(Column, TLVColumnClickEvent, OnColumnClick), QX_EVENT_ROW(ItemCompare, TLVCompareEvent, OnCompare),
    QX_EVENT_ROW(Item, TLVDeletedEvent, OnDeletion),          QX_EVENT_ROW(ItemEdited, TLVEditedEvent, OnEdited),
    QX_EVENT_ROW(ItemAllow, TLVEditingEvent, OnEditing),      QX_EVENT_ROW(Item, TLVDeletedEvent, OnInsert),
};
// Click and resize share one signature, while tracking adds the width and the state.
const TEventRow kHeaderEvents[] = {
    QX_NOTIFY_ROW(OnResize),
    QX_EVENT_ROW(Section, TSectionNotifyEvent, OnSectionClick),
    QX_EVENT_ROW(Section, TSectionNotifyEvent, OnSectionResize),
    QX_EVENT_ROW(SectionTrack, TSectionTrackEvent, OnSectionTrack),
};
// Shared by the status bar and the tool bar.
const TEventRow kResizeEvents[] = {QX_NOTIFY_ROW(OnResize)};
// The cool bar has OnChange as well, so it can't use kResizeEvents.
const TEventRow kCoolBarEvents[] = {QX_NOTIFY_ROW(OnChange), QX_NOTIFY_ROW(OnResize)};

} // namespace

// Ties each event object class to its rows. The tab and page controls share kTabEvents, and the
// progress bar and the hot key pass an empty list because they add no rows here. A new event
// object needs a line here and a Pair in the registration below.
QX_EVENT_OBJECT_IMPL(TQXTabControlEventObj, kTabEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPageControlEventObj, kTabEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXImageListEventObj, kChangeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXRichEditEventObj, kRichEditEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXTrackBarEventObj, kChangeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXProgressBarEventObj, {}, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXUpDownEventObj, kUpDownEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXHotKeyEventObj, {}, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXAnimateEventObj, kAnimateEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXDateTimePickerEventObj, kDateTimeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXTreeViewEventObj, kTreeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXListViewEventObj, kListEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXHeaderControlEventObj, kHeaderEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXStatusBarEventObj, kResizeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXToolBarEventObj, kResizeEvents, "QXComCtrlEventObjs")
QX_EVENT_OBJECT_IMPL(TQXCoolBarEventObj, kCoolBarEvents, "QXComCtrlEventObjs")

namespace {

// The variable exists for its initializer: the lambda runs once during static initialization and
// registers the event objects. The value true has no further use in this file.
const bool kRegistered = [] {
  using namespace qxcontrols;
  // Pairs each component class with its event object class. A wrong pairing would compile but give
  // a control another control's events, so both names on a line must belong together.
  RegisterEventObjects({
      Pair<TQXTabControlEventObj>(TQXTabControl::StaticClass()),
      Pair<TQXPageControlEventObj>(TQXPageControl::StaticClass()),
      Pair<TQXImageListEventObj>(qxforms::TQXImageList::StaticClass()),
      Pair<TQXRichEditEventObj>(TQXRichEdit::StaticClass()),
      Pair<TQXTrackBarEventObj>(TQXTrackBar::StaticClass()),
      Pair<TQXProgressBarEventObj>(TQXProgressBar::StaticClass()),
      Pair<TQXUpDownEventObj>(TQXUpDown::StaticClass()),
      Pair<TQXHotKeyEventObj>(TQXHotKey::StaticClass()),
      Pair<TQXAnimateEventObj>(TQXAnimate::StaticClass()),
      Pair<TQXDateTimePickerEventObj>(TQXDateTimePicker::StaticClass()),
      Pair<TQXTreeViewEventObj>(TQXTreeView::StaticClass()),
      Pair<TQXListViewEventObj>(TQXListView::StaticClass()),
      Pair<TQXHeaderControlEventObj>(TQXHeaderControl::StaticClass()),
      Pair<TQXStatusBarEventObj>(TQXStatusBar::StaticClass()),
      Pair<TQXToolBarEventObj>(TQXToolBar::StaticClass()),
      Pair<TQXCoolBarEventObj>(TQXCoolBar::StaticClass()),
  });
  return true;
}();

} // namespace

} // namespace qxintegration
