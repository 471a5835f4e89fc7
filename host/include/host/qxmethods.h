// Method objects: the members (methods, unpublished and indexed properties,
// late-bound members) that a component class offers to the command language
// beyond its published properties, and the parameter lists that carry the
// arguments and results of such calls and of running events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/sysutils.h"
#include "rtl/variants.h"

namespace qxhost {

class TParameterStore;

QX_EXCEPTION(ECallQXMethod, Exception);
QX_EXCEPTION(EAccessQXProperty, Exception);
QX_EXCEPTION(EQXParameterError, Exception);

// A parameter passed by reference (an event handler may set it).
constexpr int32_t kByRefFlag = 0x4000;
// Type codes of the system's own beside the variant codes.
constexpr int32_t ptObject = 33;      // an object reference
constexpr int32_t ptTextPointer = 34; // the address of a zero-ended text
constexpr int32_t ptVariantArray = 0x200C;
// Both indexes address the result cell; the second is the value being
// assigned to a property and may be set after binding.
constexpr int32_t kResultIndex = -1024;
constexpr int32_t kAssignIndex = -1025;

enum TQXMemberKind : uint8_t { mkMethod = 1, mkProperty = 2 };

struct TQXMemberEntry {
  uint8_t Kind = mkMethod;
  std::string Name;
  int32_t Id = 0;
  std::vector<int32_t> ParamTypes{0}; // {0}: no parameters
  int32_t ResultType = 0;
  int32_t Access = 1;    // bit 0 readable, bit 1 writable
  int32_t ExtraArgs = 0; // >= 0 may be left out; -1 further variants; < -1 one variant array
};
using TQXMemberEntryProc = std::function<void(const TQXMemberEntry&)>;

class TQXParamList {
 public:
  TQXParamList() = default;
  TQXParamList(const TQXParamList&) = delete;
  TQXParamList& operator=(const TQXParamList&) = delete;

  int Count() const { return int(FCells.size()); }
  void SetCount(int N);
  int32_t GetParamType(int Index) const;
  void SetParamType(int Index, int32_t Code);
  char GetTypeLetter(int Index) const;
  void SetTypeLetter(int Index, char Letter);
  bool IsByRef(int Index) const;
  bool GetResultIsObject() const { return FResultIsObject; }
  void SetResultIsObject(bool Value) { FResultIsObject = Value; }
  Variant GetValue(int Index) const;
  void SetValue(int Index, const Variant& Value);
  void Reset();
  // Back to the state of a new list, the cells' storage kept for reuse.
  void Clear();

  // One engine value (type letter, value address) into the cell.
  void SetFromEngine(int Index, char Letter, const void* Address);
  // The engine's arguments, indexed from 1, into the parameters.
  void BindFromEngine(int32_t Count, const char* Letters, void* const* Addresses);
  void PutToStore(int Index, TParameterStore& Buffer, bool Exact, bool BooleanAsNumber) const;
  void PutResultToStore(TParameterStore& Buffer, bool BooleanAsNumber) const {
    PutToStore(kResultIndex, Buffer, false, BooleanAsNumber);
  }
  void PutParamToStore(int Index, TParameterStore& Buffer) const { PutToStore(Index, Buffer, true, false); }

  bool Bound() const { return FBound; }
  int32_t ExtraArgs() const { return FExtraArgs; }
  void SetExtraArgs(int32_t Value) { FExtraArgs = Value; }
  int32_t DeclaredCount() const { return FDeclaredCount; }
  void SetDeclaredCount(int32_t Value) { FDeclaredCount = Value; }
  bool InCall() const { return FInCall; }
  void SetInCall(bool Value) { FInCall = Value; }

 private:
  struct TCell {
    Variant Value;
    int32_t Type = 0;
    char Letter = 0;
  };
  TCell& Cell(int Index);
  const TCell& Cell(int Index) const;
  std::vector<TCell> FCells;
  TCell FResult;
  bool FBound = false;
  int32_t FExtraArgs = 0;
  int32_t FDeclaredCount = 0;
  bool FInCall = false;
  bool FResultIsObject = false;
};

// The engine's value (type letter, value address) as a variant of its own kind:
// a text, a date, a logical or a number as a double; empty for any other letter.
Variant EngineValueToVariant(char Letter, const void* Address);

// The object an integer cell (type 33 or 12) stands for: nil for 0; a value
// that is no live object handed out raises EQXParameterError.
TObject* ParamObject(const TQXParamList& List, int Index);
// The integer under which an object goes into a cell.
Variant ObjectVariant(TObject* Object);

// The members of a component class. One instance serves as the class: it has
// no state, and every component class it serves is registered with it.
class TQXMethodObj {
 public:
  virtual ~TQXMethodObj() = default;
  virtual bool IsDynamic() const { return false; }
  // Reports this class's own members; inherited ones come from the parents'.
  virtual void EnumMethods(const TQXMemberEntryProc& Entry) const {}
  // Performs member Id; for a property Setting tells a write from a read.
  // False when the id is not this class's.
  virtual bool CallMethod(TObject* Object, int32_t Id, TQXParamList& List, bool Setting) const { return false; }
  // Classes that keep an index of their entries answer the first entry of
  // Kind named Name (any case) here and set Indexed; the search then skips
  // EnumMethods for them.
  virtual const TQXMemberEntry* FindEntry(const std::string& Name, uint8_t Kind, bool& Indexed) const {
    Indexed = false;
    return nullptr;
  }
  virtual bool FindDynamic(TObject* Object, const std::string& Name, uint8_t Kind) const { return false; }
  virtual bool CallDynamic(TObject* Object, const std::string& Name, TQXParamList& List, uint8_t Kind,
                           bool Setting) const {
    return false;
  }
};

// Raises ECallQXMethod for a component class registered before.
void RegisterMethodObjClass(TClass ComponentClass, const TQXMethodObj* MethodObj);
// For registrations of tests and units that go away.
void UnregisterMethodObjClass(TClass ComponentClass);
const TQXMethodObj* FindMethodObjClass(TClass ComponentClass);

// Objects the language owns (made by NEWOBJ or handed out as new by a
// member): only these may be destroyed by a program. Kept by handle-table id,
// so a freed object's address taken by a new object is never owned.
void MarkLanguageOwned(TObject* Object);
bool IsLanguageOwned(TObject* Object);

struct TQXFoundMember {
  const TQXMethodObj* MethodObj = nullptr;
  int32_t Id = -1;
  int32_t DeclaredCount = -1;
  int32_t Access = 0;
  bool Dynamic = false;
};
// Walks the object's class and its parents; with a list, the list is typed
// for the member found.
TQXFoundMember FindMember(TObject* Object, const std::string& Name, uint8_t Kind, bool Quick, TQXParamList* List);

bool HasCallableMember(TObject* Object, const std::string& Name);
bool HasPlainProperty(TObject* Object, const std::string& Name);
// Calls a method or reads or writes an indexed property with the engine's
// arguments (indexed from 1); the result goes to Buffer.
bool CallMember(TObject* Object, const std::string& Name, int32_t Count, const char* Letters, void* const* Addresses,
                TParameterStore& Buffer);
// Reads (empty Value, Buffer given) or writes (Value given, no Buffer) a
// property without parameters. A written value is a long text, or an integer
// holding the address of the engine's value.
bool AccessProperty(TObject* Object, const std::string& Name, const Variant& Value, TParameterStore* Buffer);

} // namespace qxhost
