// The event objects of controls, forms and the standard, data-entry and input controls.
#include "integration/eventobjects.h"

#include <vector>

#include "forms/qxactivebar.h"
#include "forms/qxbevel.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxeditor.h"
#include "forms/qxforms.h"
#include "forms/qximage.h"
#include "forms/qxlabel.h"
#include "forms/qxmemo.h"
#include "forms/qxmenuedit.h"
#include "forms/qxmenus.h"
#include "forms/qxmpage.h"
#include "forms/qxoption.h"
#include "forms/qxpanel.h"
#include "forms/qxscreen.h"
#include "forms/qxspdbtn.h"
#include "grids/qxbatchmove.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "grids/qxgridcolumns.h"
#include "grids/qxlist.h"
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "grids/qxnavig.h"
#include "host/qxmethods.h"
#include "rtl/sysutils.h"
#include "ui/controls.h"
#include "ui/forms.h"

namespace qxintegration {

using qxhost::kByRefFlag;
using qxhost::ObjectVariant;
using qxhost::TQXEventObj;
using qxhost::TQXParamList;

int32_t ShiftStateToInt(TShiftState Shift) { return int32_t(Shift.Bits() & 0x7F); }

bool ShiftStateContains(int32_t Shift, int32_t Bit) { return Bit >= 0 && Bit <= 6 && (Shift & (1 << Bit)) != 0; }

bool FindEventHandler(TEventTable Rows, TQXEventObj* Obj, const std::string& Name, TMethod& Code) {
  for (const TEventRow& r : Rows)
    if (SameText(Name, r.Name)) {
      Code = TMethod{r.Code, static_cast<void*>(static_cast<TObject*>(Obj))};
      return true;
    }
  return false;
}

namespace {

// Type codes of the values handed to the language.
constexpr int32_t ptInteger = 3, ptLogical = 11, ptByte = 17, ptObject = qxhost::ptObject;

// The handler steps: the list pushed outside the protected part, the text run, the
// by-reference values copied back, the list popped whatever happens.
template <class Back>
void Fire(void* Data, const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values,
          int32_t ResultType, Back CopyBack) {
  auto* obj = static_cast<TQXEventObj*>(static_cast<TObject*>(Data));
  TQXParamList* list = obj->PushEventParams(Types, Values, ResultType);
  try {
    obj->DoEvent(Name);
    CopyBack(*list);
  } catch (...) {
    obj->PopEventParams(list);
    throw;
  }
  obj->PopEventParams(list);
}
void Fire(void* Data, const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values) {
  Fire(Data, Name, Types, Values, 0, [](TQXParamList&) {});
}

Variant Int(int32_t V) { return Variant(V); }

// ---- One handler per event type, its event's name as the template argument ----

template <const char* N>
void Notify(void* D, TObject* Sender) {
  Fire(D, N, {ptObject}, {ObjectVariant(Sender)});
}
template <const char* N>
void DragDrop(void* D, TObject* Sender, TObject* Source, int X, int Y) {
  Fire(D, N, {ptObject, ptObject, ptInteger, ptInteger},
       {ObjectVariant(Sender), ObjectVariant(Source), Int(X), Int(Y)});
}
template <const char* N>
void DragOver(void* D, TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Fire(D, N, {ptObject, ptObject, ptInteger, ptInteger, ptInteger, ptLogical | kByRefFlag},
       {ObjectVariant(Sender), ObjectVariant(Source), Int(X), Int(Y), Int(int32_t(State)), Variant(Accept)}, 0,
       [&](TQXParamList& l) { Accept = l.GetValue(5).AsBoolean(); });
}
template <const char* N>
void EndDrag(void* D, TObject* Sender, TObject* Target, int X, int Y) {
  Fire(D, N, {ptObject, ptObject, ptInteger, ptInteger},
       {ObjectVariant(Sender), ObjectVariant(Target), Int(X), Int(Y)});
}
template <const char* N>
void Mouse(void* D, TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(D, N, {ptObject, ptInteger, ptInteger, ptInteger, ptInteger},
       {ObjectVariant(Sender), Int(int32_t(Button)), Int(ShiftStateToInt(Shift)), Int(X), Int(Y)});
}
template <const char* N>
void MouseMove(void* D, TObject* Sender, TShiftState Shift, int X, int Y) {
  Fire(D, N, {ptObject, ptInteger, ptInteger, ptInteger},
       {ObjectVariant(Sender), Int(ShiftStateToInt(Shift)), Int(X), Int(Y)});
}
template <const char* N>
void Key(void* D, TObject* Sender, uint16_t& KeyCode, TShiftState Shift) {
  Fire(D, N, {ptObject, ptInteger | kByRefFlag, ptInteger},
       {ObjectVariant(Sender), Int(KeyCode), Int(ShiftStateToInt(Shift))}, 0,
       [&](TQXParamList& l) { KeyCode = uint16_t(l.GetValue(1).AsInteger() & 0xFFFF); });
}
template <const char* N>
void KeyPress(void* D, TObject* Sender, char& KeyChar) {
  Fire(D, N, {ptObject, ptByte | kByRefFlag}, {ObjectVariant(Sender), Int(uint8_t(KeyChar))}, 0,
       [&](TQXParamList& l) { KeyChar = char(uint8_t(l.GetValue(1).AsInteger() & 0xFF)); });
}
template <const char* N>
void Close(void* D, TObject* Sender, TCloseAction& Action) {
  Fire(D, N, {ptObject, ptInteger | kByRefFlag}, {ObjectVariant(Sender), Int(int32_t(Action))}, 0,
       [&](TQXParamList& l) { Action = TCloseAction(uint8_t(l.GetValue(1).AsInteger() & 0xFF)); });
}
template <const char* N>
void CloseQuery(void* D, TObject* Sender, bool& CanClose) {
  Fire(D, N, {ptObject, ptLogical | kByRefFlag}, {ObjectVariant(Sender), Variant(CanClose)}, 0,
       [&](TQXParamList& l) { CanClose = l.GetValue(1).AsBoolean(); });
}
template <const char* N>
bool Help(void* D, uint16_t Command, intptr_t HelpData, bool& CallHelp) {
  bool result = false;
  Fire(D, N, {ptInteger, ptInteger, ptLogical | kByRefFlag}, {Int(Command), Int(int32_t(HelpData)), Variant(CallHelp)},
       ptLogical, [&](TQXParamList& l) {
         CallHelp = l.GetValue(2).AsBoolean();
         const Variant r = l.GetValue(qxhost::kResultIndex);
         result = !r.IsEmpty() && r.AsBoolean();
       });
  return result;
}
// The navigator's click hands the language its Sender only, like any other click.
template <const char* N>
void NavigatorClick(void* D, TObject* Sender, qxgrids::TQXNavigateBtn) {
  Notify<N>(D, Sender);
}
template <const char* N>
void ActiveBarItemClick(void* D, TObject* Sender, int ButtonID, int ItemID) {
  Fire(D, N, {ptObject, ptInteger, ptInteger}, {ObjectVariant(Sender), Int(ButtonID), Int(ItemID)});
}

// ---- Event names and tables ----

#define QX_EVENT_NAME(Name) constexpr char k##Name[] = #Name;
QX_EVENT_NAME(OnClick)
QX_EVENT_NAME(OnDblClick)
QX_EVENT_NAME(OnDragDrop)
QX_EVENT_NAME(OnDragOver)
QX_EVENT_NAME(OnEndDrag)
QX_EVENT_NAME(OnMouseDown)
QX_EVENT_NAME(OnMouseMove)
QX_EVENT_NAME(OnMouseUp)
QX_EVENT_NAME(OnEnter)
QX_EVENT_NAME(OnExit)
QX_EVENT_NAME(OnKeyDown)
QX_EVENT_NAME(OnKeyPress)
QX_EVENT_NAME(OnKeyUp)
QX_EVENT_NAME(OnActivate)
QX_EVENT_NAME(OnClose)
QX_EVENT_NAME(OnCloseQuery)
QX_EVENT_NAME(OnCreate)
QX_EVENT_NAME(OnDestroy)
QX_EVENT_NAME(OnDeactivate)
QX_EVENT_NAME(OnHide)
QX_EVENT_NAME(OnHelp)
QX_EVENT_NAME(OnPaint)
QX_EVENT_NAME(OnResize)
QX_EVENT_NAME(OnShow)
QX_EVENT_NAME(OnAfterEdit)
QX_EVENT_NAME(OnChange)
QX_EVENT_NAME(OnColEnter)
QX_EVENT_NAME(OnColExit)
QX_EVENT_NAME(OnDropDown)
QX_EVENT_NAME(OnPopup)
QX_EVENT_NAME(OnItemClick)
#undef QX_EVENT_NAME

#define QX_ROW(Handler, Type, Name) \
  TEventRow { k##Name, #Type, reinterpret_cast<void*>(&Handler<k##Name>) }
#define QX_NOTIFY(Name) QX_ROW(Notify, TNotifyEvent, Name)

const TEventRow kControlEvents[] = {
    QX_NOTIFY(OnClick),
    QX_NOTIFY(OnDblClick),
    QX_ROW(DragDrop, TDragDropEvent, OnDragDrop),
    QX_ROW(DragOver, TDragOverEvent, OnDragOver),
    QX_ROW(EndDrag, TEndDragEvent, OnEndDrag),
    QX_ROW(Mouse, TMouseEvent, OnMouseDown),
    QX_ROW(MouseMove, TMouseMoveEvent, OnMouseMove),
    QX_ROW(Mouse, TMouseEvent, OnMouseUp),
};
const TEventRow kWinControlEvents[] = {
    QX_NOTIFY(OnEnter),
    QX_NOTIFY(OnExit),
    QX_ROW(Key, TKeyEvent, OnKeyDown),
    QX_ROW(KeyPress, TKeyPressEvent, OnKeyPress),
    QX_ROW(Key, TKeyEvent, OnKeyUp),
};
const TEventRow kFormEvents[] = {
    QX_NOTIFY(OnActivate),
    QX_ROW(Close, TCloseEvent, OnClose),
    QX_ROW(CloseQuery, TCloseQueryEvent, OnCloseQuery),
    QX_NOTIFY(OnCreate),
    QX_NOTIFY(OnDestroy),
    QX_NOTIFY(OnDeactivate),
    QX_NOTIFY(OnHide),
    QX_ROW(Help, THelpEvent, OnHelp),
    QX_NOTIFY(OnPaint),
    QX_NOTIFY(OnResize),
    QX_NOTIFY(OnShow),
};
const TEventRow kAfterEditEvents[] = {QX_NOTIFY(OnAfterEdit)};
const TEventRow kChangeEvents[] = {QX_NOTIFY(OnChange)};
const TEventRow kGridEvents[] = {QX_NOTIFY(OnColEnter), QX_NOTIFY(OnColExit)};
const TEventRow kComboEvents[] = {QX_NOTIFY(OnChange), QX_NOTIFY(OnDropDown)};
const TEventRow kNavigatorEvents[] = {QX_NOTIFY(OnResize), QX_ROW(NavigatorClick, ENavClick, OnClick)};
const TEventRow kPaintEvents[] = {QX_NOTIFY(OnPaint)};
const TEventRow kPopupEvents[] = {QX_NOTIFY(OnPopup)};
const TEventRow kClickEvents[] = {QX_NOTIFY(OnClick)};
const TEventRow kActiveBarEvents[] = {QX_ROW(ActiveBarItemClick, TActiveBarItemClick, OnItemClick)};

} // namespace

#define QX_EVENT_OBJECT_IMPL(Name, Table, Unit)                                                         \
  TEventTable Name::OwnEvents() { return Table; }                                                       \
  bool Name::GetEventHandler(const std::string& Event, TMethod& Code) {                                 \
    return FindEventHandler(OwnEvents(), this, Event, Code) || inherited::GetEventHandler(Event, Code); \
  }                                                                                                     \
  QX_IMPLEMENT_CLASS(Name, Unit)

QX_EVENT_OBJECT_IMPL(TQXControlEventObj, kControlEvents, "QXEventObjs")
QX_EVENT_OBJECT_IMPL(TQXWinControlEventObj, kWinControlEvents, "QXEventObjs")
QX_EVENT_OBJECT_IMPL(TQXFormEventObj, kFormEvents, "QXFormEventObjs")

QX_EVENT_OBJECT_IMPL(TQXLookupListEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXCheckBoxEventObj, kAfterEditEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXFileSelEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXEditorPanelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXEditEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMemoEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXGridEventObj, kGridEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXFieldEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXOptionEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXCheckEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXComboEventObj, kComboEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXListEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMenuEditEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXNavigatorEventObj, kNavigatorEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXBatchMoveEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXLabelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXImageEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPanelEventObj, kPaintEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXScreenPanelEventObj, kPaintEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXBevelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMultiPageEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXButtonEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXSpeedButtonEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMainMenuEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPopupMenuEventObj, kPopupEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMenuItemEventObj, kClickEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXActiveBarEventObj, kActiveBarEvents, "QXStdEventObjs")

namespace {

template <class E>
TEventObjPair Pair(TClass Component) {
  return {Component, E::StaticClass(), &qxhost::MakeEventObj<E>};
}

const std::vector<TEventObjPair>& Pairs() {
  using namespace qxforms;
  using namespace qxgrids;
  static const std::vector<TEventObjPair> pairs = {
      Pair<TQXControlEventObj>(TControl::StaticClass()),
      Pair<TQXWinControlEventObj>(TWinControl::StaticClass()),
      Pair<TQXFormEventObj>(TQXCustomForm::StaticClass()),
      Pair<TQXLookupListEventObj>(TQXLookupList::StaticClass()),
      Pair<TQXCheckBoxEventObj>(TQXCheckBox::StaticClass()),
      Pair<TQXFileSelEventObj>(TQXFileSel::StaticClass()),
      Pair<TQXEditorPanelEventObj>(TQXEditorPanel::StaticClass()),
      Pair<TQXEditEventObj>(TQXEdit::StaticClass()),
      Pair<TQXMemoEventObj>(TQXMemo::StaticClass()),
      Pair<TQXGridEventObj>(TQXGrid::StaticClass()),
      Pair<TQXFieldEventObj>(TQXField::StaticClass()),
      Pair<TQXOptionEventObj>(TQXOption::StaticClass()),
      Pair<TQXCheckEventObj>(TQXCheck::StaticClass()),
      Pair<TQXComboEventObj>(TQXCombo::StaticClass()),
      Pair<TQXListEventObj>(TQXList::StaticClass()),
      Pair<TQXMenuEditEventObj>(TQXMenuEdit::StaticClass()),
      Pair<TQXNavigatorEventObj>(TQXNavigator::StaticClass()),
      Pair<TQXBatchMoveEventObj>(TQXBatchMove::StaticClass()),
      Pair<TQXLabelEventObj>(TQXLabel::StaticClass()),
      Pair<TQXImageEventObj>(TQXImage::StaticClass()),
      Pair<TQXPanelEventObj>(TQXPanel::StaticClass()),
      Pair<TQXScreenPanelEventObj>(TQXScreenPanel::StaticClass()),
      Pair<TQXBevelEventObj>(TQXBevel::StaticClass()),
      Pair<TQXMultiPageEventObj>(TQXMultiPage::StaticClass()),
      Pair<TQXButtonEventObj>(TQXButton::StaticClass()),
      Pair<TQXSpeedButtonEventObj>(TQXSpeedButton::StaticClass()),
      Pair<TQXMainMenuEventObj>(TQXMainMenu::StaticClass()),
      Pair<TQXPopupMenuEventObj>(TQXPopupMenu::StaticClass()),
      Pair<TQXMenuItemEventObj>(TQXMenuItem::StaticClass()),
      Pair<TQXActiveBarEventObj>(TQXActiveBar::StaticClass()),
  };
  return pairs;
}

const bool kRegistered = [] {
  for (const TEventObjPair& p : Pairs()) qxhost::RegisterEventObjClass(p.Component, p.Factory);
  return true;
}();

} // namespace

std::span<const TEventObjPair> RegisteredEventObjects() { return Pairs(); }

} // namespace qxintegration
