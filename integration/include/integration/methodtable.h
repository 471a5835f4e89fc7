// Name tables of method objects as data, and the one method-object class
// that serves every table: each entry (kind, name, id, parameter codes,
// result, access, optional count) stands in the order the search sees it,
// with the action that performs it; aliases share an id and its action.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/qxmethods.h"

namespace qxintegration {

using qxhost::TQXParamList;

// Type codes of the name tables.
constexpr int32_t tcNone = 0;
constexpr int32_t tcInteger = 3;
constexpr int32_t tcLogical = 11;
constexpr int32_t tcAny = 12;
constexpr int32_t tcObject = qxhost::ptObject;
constexpr int32_t tcTextBuffer = qxhost::ptTextPointer;
constexpr int32_t tcString = 256;

// Access bits.
constexpr int32_t acRead = 1;
constexpr int32_t acReadWrite = 3;

// Performs one entry on Object; Setting tells a property write from a read.
// False: not performed (a write to a property without a write branch).
using TQXAction = bool (*)(TObject* Object, TQXParamList& L, bool Setting);

struct TQXTableEntry {
  uint8_t Kind = qxhost::mkMethod;
  const char* Name = "";
  int32_t Id = 0;
  std::vector<int32_t> Params{tcNone};
  int32_t Result = tcNone;
  int32_t Access = acRead;
  int32_t Optional = 0;
  TQXAction Action = nullptr;
};

// A method entry: access 1.
TQXTableEntry Method(const char* Name, int32_t Id, std::initializer_list<int32_t> Params, int32_t Result,
                     TQXAction Action, int32_t Optional = 0);
// A property entry; Index holds its index parameters ({} for none).
TQXTableEntry Property(const char* Name, int32_t Id, int32_t Type, int32_t Access, TQXAction Action,
                       std::initializer_list<int32_t> Index = {});

// The method-object class of every table. Built from the table once (the
// registration), it keeps one action per id and an index keeping the first
// entry of each kind and name, so the search never walks the table.
class TQXTableMethodObj : public qxhost::TQXMethodObj {
 public:
  // Raises when two entries of one id name different actions.
  explicit TQXTableMethodObj(std::vector<TQXTableEntry> Table);
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override;
  bool CallMethod(TObject* Object, int32_t Id, TQXParamList& List, bool Setting) const override;
  const qxhost::TQXMemberEntry* FindEntry(const std::string& Name, uint8_t Kind, bool& Indexed) const override;
  const std::vector<TQXTableEntry>& Table() const { return FTable; }

 private:
  std::vector<TQXTableEntry> FTable;
  std::vector<qxhost::TQXMemberEntry> FEntries; // the table as the host reports it
  std::unordered_map<int32_t, TQXAction> FActions;
  std::unordered_map<std::string, size_t> FIndex; // kind letter + upper-case name -> entry
};

// A table whose class also answers members known only at run time (an
// automation object's): FindDynamic asks the object whether it knows a name,
// CallDynamic calls, reads or writes it (Setting: a write).
using TQXFindDynamic = bool (*)(TObject* Object, const std::string& Name, uint8_t Kind);
using TQXCallDynamic = bool (*)(TObject* Object, const std::string& Name, TQXParamList& L, uint8_t Kind, bool Setting);
class TQXDynamicTableMethodObj : public TQXTableMethodObj {
 public:
  TQXDynamicTableMethodObj(std::vector<TQXTableEntry> Table, TQXFindDynamic Find, TQXCallDynamic Call)
      : TQXTableMethodObj(std::move(Table)), FFind(Find), FCall(Call) {}
  bool IsDynamic() const override { return true; }
  bool FindDynamic(TObject* Object, const std::string& Name, uint8_t Kind) const override {
    return FFind(Object, Name, Kind);
  }
  bool CallDynamic(TObject* Object, const std::string& Name, TQXParamList& L, uint8_t Kind,
                   bool Setting) const override {
    return FCall(Object, Name, L, Kind, Setting);
  }

 private:
  TQXFindDynamic FFind;
  TQXCallDynamic FCall;
};

// One registration row: the served class and its table's method object.
struct TQXRegistration {
  TClass Served;
  const TQXTableMethodObj* MethodObj;
};
// Every registration made through RegisterTables, in order (the conformance
// test walks them).
const std::vector<TQXRegistration>& Registrations();
void RegisterTables(std::initializer_list<TQXRegistration> Rows);

// Argument readers: integers as 32 bits, logicals, texts, and objects cast to
// T with the class test (nil passes; another class: invalid type cast).
int32_t IntArg(const TQXParamList& L, int Index);
bool BoolArg(const TQXParamList& L, int Index);
std::string StrArg(const TQXParamList& L, int Index);
TObject* ObjArg(const TQXParamList& L, int Index);
[[noreturn]] void ThrowInvalidCast();
template <class T>
T* CastArg(const TQXParamList& L, int Index) {
  TObject* o = ObjArg(L, Index);
  if (o && !o->Is<T>()) ThrowInvalidCast();
  return static_cast<T*>(o);
}
// The value a property write assigns.
int32_t IntValue(const TQXParamList& L);
bool BoolValue(const TQXParamList& L);
std::string StrValue(const TQXParamList& L);
template <class T>
T* CastValue(const TQXParamList& L) {
  return CastArg<T>(L, qxhost::kAssignIndex);
}

// Results.
void SetResult(TQXParamList& L, int32_t Value);
void SetResult(TQXParamList& L, bool Value);
void SetResult(TQXParamList& L, const std::string& Value);
void SetResult(TQXParamList& L, const char* Value);
void SetObjectResult(TQXParamList& L, TObject* Value);
// An omitted optional argument gets Default; a given one stays.
void DefaultArg(TQXParamList& L, int Index, const Variant& Default);

// A text handed out by a member as a new object (a string list's GetText):
// the program holds it by its handle-table id, passes it back where a text
// buffer is taken (SetText) and frees it with Free.
class TQXTextBuffer : public TObject {
  QX_CLASS(TQXTextBuffer, TObject)
  TQXTextBuffer() = default;
  std::string Text;
};
// A new text buffer the language owns.
TQXTextBuffer* NewTextBuffer(const std::string& Text);

// Actions made from a member of the served class that takes no arguments
// (ClassOf names its class): PlainAction drops the result; LogicalAction,
// IntegerAction, TextAction and ObjectAction answer it, and refuse a write (no write branch).
template <class T>
struct TMemberOf;
template <class C, class R, class... A>
struct TMemberOf<R (C::*)(A...)> {
  using Class = C;
};
template <class C, class R, class... A>
struct TMemberOf<R (C::*)(A...) const> {
  using Class = C;
};
template <auto Fn>
using ClassOf = typename TMemberOf<decltype(Fn)>::Class;

// A member without arguments: its result dropped.
template <auto Fn>
bool PlainAction(TObject* o, TQXParamList&, bool) {
  (static_cast<ClassOf<Fn>*>(o)->*Fn)();
  return true;
}
// A member without arguments answering a logical.
template <auto Fn>
bool LogicalAction(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetResult(L, bool((static_cast<ClassOf<Fn>*>(o)->*Fn)()));
  return true;
}
// A member without arguments answering an integer.
template <auto Fn>
bool IntegerAction(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetResult(L, int32_t((static_cast<ClassOf<Fn>*>(o)->*Fn)()));
  return true;
}
// A member without arguments answering a text.
template <auto Fn>
bool TextAction(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetResult(L, std::string((static_cast<ClassOf<Fn>*>(o)->*Fn)()));
  return true;
}
// A member without arguments answering an object.
template <auto Fn>
bool ObjectAction(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetObjectResult(L, (static_cast<ClassOf<Fn>*>(o)->*Fn)());
  return true;
}

// A property read through Get and written through Set (members of the served
// class or one of its bases): an integer, a logical or a text.
template <auto Get, auto Set>
bool IntegerProperty(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    (static_cast<ClassOf<Set>*>(o)->*Set)(IntValue(L));
  else
    SetResult(L, int32_t((static_cast<ClassOf<Get>*>(o)->*Get)()));
  return true;
}
template <auto Get, auto Set>
bool LogicalProperty(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    (static_cast<ClassOf<Set>*>(o)->*Set)(BoolValue(L));
  else
    SetResult(L, bool((static_cast<ClassOf<Get>*>(o)->*Get)()));
  return true;
}
template <auto Get, auto Set>
bool TextProperty(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    (static_cast<ClassOf<Set>*>(o)->*Set)(StrValue(L));
  else
    SetResult(L, std::string((static_cast<ClassOf<Get>*>(o)->*Get)()));
  return true;
}

// Destroy and Free: only an object the language owns; any other object (a
// form's component, the running form, a system object) is refused with the
// host's object error.
void FreeLanguageObject(TObject* Object);

} // namespace qxintegration
