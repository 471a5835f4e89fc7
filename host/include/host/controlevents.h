// The event objects of controls: the shift state as the language sees it, the tables
// of own events that every event-object class of the component family keeps, the
// handler routines (one per event type, packing the arguments by type code, copying
// the by-reference ones back) and the two classes at the top of the family,
// TQXControlEventObj (TControl) and TQXWinControlEventObj (TWinControl). The classes
// are registered by the component family; the charts and the ActiveX host derive from
// them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "host/qxevents.h"
#include "host/qxmethods.h"
#include "ui/controls.h"
#include "ui/messages.h"

namespace qxhost {

// 1 Shift, 2 Alt, 4 Ctrl, 8 left, 16 right, 32 middle button, 64 double click.
int32_t ShiftStateToInt(TShiftState Shift);
// Whether bit Bit (0 to 6) of a shift-state integer is set; false for other bits.
bool ShiftStateContains(int32_t Shift, int32_t Bit);

// One own event of an event-object class: its name (a constant, the one the handler
// passes when it fires), the event type its handler takes (the component's event
// property has that type) and the handler routine.
struct TEventRow {
  const char* Name;
  const char* Type;
  void* Code;
};
using TEventTable = std::span<const TEventRow>;

// The handler of Name in Rows (names compared ignoring case), bound to Obj; the row's
// name is noted as the event's key.
bool FindEventHandler(TEventTable Rows, TQXEventObj* Obj, const std::string& Name, TMethod& Code);

// An event-object class: its own table first, then its base.
#define QX_EVENT_OBJECT(Name, Base)                                         \
  class Name : public Base {                                                \
    QX_CLASS(Name, Base)                                                    \
    explicit Name(TComponent* Component) : Base(Component) {}               \
    static ::qxhost::TEventTable OwnEvents();                               \
    bool GetEventHandler(const std::string& Event, TMethod& Code) override; \
  }
#define QX_EVENT_OBJECT_IMPL(Name, Table, Unit)                                                                   \
  ::qxhost::TEventTable Name::OwnEvents() { return Table; }                                                       \
  bool Name::GetEventHandler(const std::string& Event, TMethod& Code) {                                           \
    return ::qxhost::FindEventHandler(OwnEvents(), this, Event, Code) || inherited::GetEventHandler(Event, Code); \
  }                                                                                                               \
  QX_IMPLEMENT_CLASS(Name, Unit)

QX_EVENT_OBJECT(TQXControlEventObj, TQXCompEventObj);
QX_EVENT_OBJECT(TQXWinControlEventObj, TQXControlEventObj);

namespace events {

// Type codes of the values handed to the language.
constexpr int32_t ptInteger = 3, ptDouble = 5, ptLogical = 11, ptByte = 17, ptString = 256;

// The handler steps: the arguments pushed (their list made when the text first reads a
// parameter, or for the copy back), the text run, the by-reference values copied back,
// the arguments popped whatever happens. A handler hooked from a table passes its row's
// name constant, the event's key (TQXEventObj::NoteEventKey).
template <class Back>
void FireList(void* Data, const char* Name, std::span<const int32_t> Types, std::span<const Variant> Values,
              int32_t ResultType, Back& CopyBack) {
  auto* obj = static_cast<TQXEventObj*>(static_cast<TObject*>(Data));
  TQXEventArgs args(obj, Types, Values, ResultType);
  obj->DoEvent(Name);
  CopyBack(args.List());
}
// An event without values to copy back.
inline void FireList(void* Data, const char* Name, std::span<const int32_t> Types, std::span<const Variant> Values) {
  auto* obj = static_cast<TQXEventObj*>(static_cast<TObject*>(Data));
  TQXEventArgs args(obj, Types, Values, 0);
  obj->DoEvent(Name);
}
template <class Back>
void Fire(void* Data, const char* Name, std::initializer_list<int32_t> Types, std::initializer_list<Variant> Values,
          int32_t ResultType, Back CopyBack) {
  FireList(Data, Name, std::span<const int32_t>(Types.begin(), Types.size()),
           std::span<const Variant>(Values.begin(), Values.size()), ResultType, CopyBack);
}
template <class Back>
void Fire(void* Data, const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values,
          int32_t ResultType, Back CopyBack) {
  FireList(Data, Name, std::span<const int32_t>(Types), std::span<const Variant>(Values), ResultType, CopyBack);
}
inline void Fire(void* Data, const char* Name, std::initializer_list<int32_t> Types,
                 std::initializer_list<Variant> Values) {
  FireList(Data, Name, std::span<const int32_t>(Types.begin(), Types.size()),
           std::span<const Variant>(Values.begin(), Values.size()));
}
inline void Fire(void* Data, const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values) {
  FireList(Data, Name, std::span<const int32_t>(Types), std::span<const Variant>(Values));
}
inline Variant Int(int32_t V) { return Variant(V); }

// Handlers every family shares, the event's name as the template argument.
template <const char* N>
void Notify(void* D, TObject* Sender) {
  Fire(D, N, {ptObject}, {ObjectVariant(Sender)});
}
template <const char* N>
void Mouse(void* D, TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(D, N, {ptObject, ptInteger, ptInteger, ptInteger, ptInteger},
       {ObjectVariant(Sender), Int(int32_t(Button)), Int(ShiftStateToInt(Shift)), Int(X), Int(Y)});
}

} // namespace events

// A row of a table: handler template H for the event named by the constant k<Name>.
#define QX_EVENT_ROW(Handler, Type, Name) \
  ::qxhost::TEventRow { k##Name, #Type, reinterpret_cast<void*>(&Handler<k##Name>) }
#define QX_NOTIFY_ROW(Name) QX_EVENT_ROW(::qxhost::events::Notify, TNotifyEvent, Name)
#define QX_EVENT_NAME(Name) constexpr char k##Name[] = #Name;

} // namespace qxhost
