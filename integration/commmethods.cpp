// Method objects of the serial port component: its transfers, queues, waits
// and messages. Text buffers are the characters of the language value
// passed; a transfer moves at most the bytes that value holds.
#include <algorithm>
#include <cstring>

#include "comm/qxcomport.h"
#include "integration/methodtable.h"

namespace qxintegration {
namespace {

using namespace qxhost;

// The cast is unchecked and relies on the table below being registered for TQXComPort, so o must
// be of that class. Configuration() gives the TComPort behind the component, which runs the
// transfers, queues and waits. The string list methods, Cancel and SetParams go to the component
// itself instead.
TComPort* Port(TObject* o) { return static_cast<TQXComPort*>(o)->Configuration(); }

// The characters of the language value at the buffer argument and how many of
// them a transfer of Count bytes may touch.
struct TTextBuffer {
  // Points into the language value and is not owned here. It stays null when the argument is zero.
  char* Data = nullptr;
  // Zero means there is nothing to transfer, and the handlers test it before they call the port.
  int32_t Bytes = 0;
};
// Works out how far a transfer may go. The argument holds the address of the characters as a
// 64-bit number. For a value of "ABCDE", a Count of 100 gives 5 bytes, a Count of 3 gives 3, and a
// Count of 0 or -1 gives 0. A receive therefore needs a value already filled to the wanted length,
// because an empty one gives 0 bytes.
TTextBuffer Buffer(const TQXParamList& L, int Index, int32_t Count) {
  TTextBuffer b;
  b.Data = reinterpret_cast<char*>(intptr_t(L.GetValue(Index).AsInt64()));
  // This test must come before strlen, which may not be given a null pointer. It also keeps a
  // negative Count from turning into a huge size_t.
  if (!b.Data || Count <= 0) return b;
  // The smaller value can't exceed Count, so it fits back into int32_t.
  b.Bytes = int32_t(std::min<size_t>(size_t(Count), std::strlen(b.Data)));
  return b;
}

// A row holds the name, the number, the parameter types, the result type and the handler. The
// indexes a handler passes to IntArg, StrArg or Buffer must match the order of the parameter
// types. A handler whose row says tcNone sets no result, and every handler here returns true.
const TQXTableMethodObj gComPortMethods({
    Method("ComRecs", 0, {tcTextBuffer, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TTextBuffer b = Buffer(L, 0, IntArg(L, 1));
             // With no bytes to move the answer is 0 and the port is not called. The other three
             // buffer transfers follow the same pattern.
             SetResult(L, b.Bytes ? Port(o)->ComRecs(b.Data, b.Bytes) : int32_t(0));
             return true;
           }),
    Method("ComSends", 1, {tcTextBuffer, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TTextBuffer b = Buffer(L, 0, IntArg(L, 1));
             SetResult(L, b.Bytes ? Port(o)->ComSends(b.Data, b.Bytes) : int32_t(0));
             return true;
           }),
    Method("ComRecsInTime", 2, {tcTextBuffer, tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TTextBuffer b = Buffer(L, 0, IntArg(L, 1));
             SetResult(L, b.Bytes ? Port(o)->ComRecsInTime(b.Data, b.Bytes, IntArg(L, 2)) : int32_t(0));
             return true;
           }),
    Method("ComSendsInTime", 3, {tcTextBuffer, tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TTextBuffer b = Buffer(L, 0, IntArg(L, 1));
             SetResult(L, b.Bytes ? Port(o)->ComSendsInTime(b.Data, b.Bytes, IntArg(L, 2)) : int32_t(0));
             return true;
           }),
    Method("ClearInQueue", 4, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Port(o)->ClearInQueue();
             return true;
           }),
    Method("ClearOutQueue", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Port(o)->ClearOutQueue();
             return true;
           }),
    Method("GetErrorMessage", 6, {tcInteger}, tcString,
           [](TObject*, TQXParamList& L, bool) {
             // Called on the class, not on a port, so the text for a number can be had without
             // touching the object.
             SetResult(L, TComPort::GetErrorMessage(IntArg(L, 0)));
             return true;
           }),
    Method("OutQueueCount", 7, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->OutQueueCount());
             return true;
           }),
    Method("InQueueCount", 8, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->InQueueCount());
             return true;
           }),
    Method("ErrorMessage", 9, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->ErrorMessage());
             return true;
           }),
    Method("Reset", 10, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Port(o)->Reset();
             return true;
           }),
    Method("WaitStrInTime", 11, {tcString, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->WaitStrInTime(StrArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("WaitStr", 12, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->WaitStr(StrArg(L, 0)));
             return true;
           }),
    Method("SendStrInTime", 13, {tcString, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->SendStrInTime(StrArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("SendStr", 14, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->SendStr(StrArg(L, 0)));
             return true;
           }),
    Method("SendChar", 15, {tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // Keeps the low eight bits: 321 (0x141) sends 65 (0x41), and -1 sends 255.
             SetResult(L, Port(o)->SendChar(uint8_t(IntArg(L, 0) & 0xFF)));
             return true;
           }),
    Method("GetChar", 16, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Port(o)->GetChar());
             return true;
           }),
    Method("DropDTR", 17, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Port(o)->DropDTR();
             return true;
           }),
    Method("SendStrings", 18, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TStrings* list = CastArg<TStrings>(L, 0);
             // A null list answers 0 without calling the component, and GetStrings does the same.
             SetResult(L, list ? static_cast<TQXComPort*>(o)->SendStrings(list) : int32_t(0));
             return true;
           }),
    Method("GetStrings", 19, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TStrings* list = CastArg<TStrings>(L, 0);
             SetResult(L, list ? static_cast<TQXComPort*>(o)->GetStrings(list) : int32_t(0));
             return true;
           }),
    Method("Cancel", 20, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             static_cast<TQXComPort*>(o)->Cancel();
             return true;
           }),
    Method("SetParams", 21, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             static_cast<TQXComPort*>(o)->SetParams();
             return true;
           }),
});

// Its constructor registers the table during static initialization. It must stay below
// gComPortMethods, because objects in one source file are constructed in the order they are
// defined.
struct TCommInit {
  TCommInit() { RegisterTables({{TQXComPort::StaticClass(), &gComPortMethods}}); }
} gCommInit;

} // namespace
} // namespace qxintegration
