// The event objects of TControl and TWinControl and the handlers of their events.
#include "host/controlevents.h"

#include "rtl/sysutils.h"

namespace qxhost {

using namespace events;

int32_t ShiftStateToInt(TShiftState Shift) { return int32_t(Shift.Bits() & 0x7F); }

bool ShiftStateContains(int32_t Shift, int32_t Bit) { return Bit >= 0 && Bit <= 6 && (Shift & (1 << Bit)) != 0; }

bool FindEventHandler(TEventTable Rows, TQXEventObj* Obj, const std::string& Name, TMethod& Code) {
  for (const TEventRow& r : Rows)
    if (SameText(Name, r.Name)) {
      Obj->NoteEventKey(Name, r.Name);
      Code = TMethod{r.Code, static_cast<void*>(static_cast<TObject*>(Obj))};
      return true;
    }
  return false;
}

namespace {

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
// The drag object goes in as an object (nil: an empty one) and comes back as the one the
// text assigned, which must be a living drag object.
template <const char* N>
void StartDrag(void* D, TObject* Sender, TDragObject*& DragObject) {
  Fire(D, N, {ptObject, ptObject | kByRefFlag}, {ObjectVariant(Sender), ObjectVariant(DragObject)}, 0,
       [&](TQXParamList& l) {
         TObject* o = ParamObject(l, 1);
         if (o && !o->Is<TDragObject>()) throw EInvalidCast("Invalid class typecast");
         DragObject = static_cast<TDragObject*>(o);
       });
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

QX_EVENT_NAME(OnClick)
QX_EVENT_NAME(OnDblClick)
QX_EVENT_NAME(OnDragDrop)
QX_EVENT_NAME(OnDragOver)
QX_EVENT_NAME(OnEndDrag)
QX_EVENT_NAME(OnMouseDown)
QX_EVENT_NAME(OnMouseMove)
QX_EVENT_NAME(OnMouseUp)
QX_EVENT_NAME(OnStartDrag)
QX_EVENT_NAME(OnEnter)
QX_EVENT_NAME(OnExit)
QX_EVENT_NAME(OnKeyDown)
QX_EVENT_NAME(OnKeyPress)
QX_EVENT_NAME(OnKeyUp)

const TEventRow kControlEvents[] = {
    QX_NOTIFY_ROW(OnClick),
    QX_NOTIFY_ROW(OnDblClick),
    QX_EVENT_ROW(DragDrop, TDragDropEvent, OnDragDrop),
    QX_EVENT_ROW(DragOver, TDragOverEvent, OnDragOver),
    QX_EVENT_ROW(EndDrag, TEndDragEvent, OnEndDrag),
    QX_EVENT_ROW(Mouse, TMouseEvent, OnMouseDown),
    QX_EVENT_ROW(MouseMove, TMouseMoveEvent, OnMouseMove),
    QX_EVENT_ROW(Mouse, TMouseEvent, OnMouseUp),
    QX_EVENT_ROW(StartDrag, TStartDragEvent, OnStartDrag),
};
const TEventRow kWinControlEvents[] = {
    QX_NOTIFY_ROW(OnEnter),
    QX_NOTIFY_ROW(OnExit),
    QX_EVENT_ROW(Key, TKeyEvent, OnKeyDown),
    QX_EVENT_ROW(KeyPress, TKeyPressEvent, OnKeyPress),
    QX_EVENT_ROW(Key, TKeyEvent, OnKeyUp),
};

} // namespace

QX_EVENT_OBJECT_IMPL(TQXControlEventObj, kControlEvents, "QXEventObjs")
QX_EVENT_OBJECT_IMPL(TQXWinControlEventObj, kWinControlEvents, "QXEventObjs")

} // namespace qxhost
