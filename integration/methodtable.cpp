// The generic method-object class over the name tables, and the argument and
// result helpers every table's actions use.
#include "integration/methodtable.h"

#include <stdexcept>

#include "host/qxkernelerror.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"

namespace qxintegration {

using namespace qxhost;

TQXTableEntry Method(const char* Name, int32_t Id, std::initializer_list<int32_t> Params, int32_t Result,
                     TQXAction Action, int32_t Optional) {
  TQXTableEntry e;
  e.Kind = mkMethod;
  e.Name = Name;
  e.Id = Id;
  if (Params.size()) e.Params.assign(Params);
  e.Result = Result;
  e.Access = acRead;
  e.Optional = Optional;
  e.Action = Action;
  return e;
}

TQXTableEntry Property(const char* Name, int32_t Id, int32_t Type, int32_t Access, TQXAction Action,
                       std::initializer_list<int32_t> Index) {
  TQXTableEntry e;
  e.Kind = mkProperty;
  e.Name = Name;
  e.Id = Id;
  if (Index.size()) e.Params.assign(Index);
  e.Result = Type;
  e.Access = Access;
  e.Action = Action;
  return e;
}

namespace {
std::string IndexKey(uint8_t Kind, const std::string& Name) { return char('0' + Kind) + UpperCase(Name); }
} // namespace

TQXTableMethodObj::TQXTableMethodObj(std::vector<TQXTableEntry> Table) : FTable(std::move(Table)) {
  FEntries.reserve(FTable.size());
  for (size_t i = 0; i < FTable.size(); ++i) {
    const TQXTableEntry& t = FTable[i];
    auto [it, added] = FActions.emplace(t.Id, t.Action);
    if (!added && it->second != t.Action) throw std::logic_error(std::string("two actions for one id at ") + t.Name);
    FIndex.emplace(IndexKey(t.Kind, t.Name), i); // keeps the first of a kind and name
    TQXMemberEntry e;
    e.Kind = t.Kind;
    e.Name = t.Name;
    e.Id = t.Id;
    e.ParamTypes = t.Params;
    e.ResultType = t.Result;
    e.Access = t.Access;
    e.ExtraArgs = t.Optional;
    FEntries.push_back(std::move(e));
  }
}

void TQXTableMethodObj::EnumMethods(const TQXMemberEntryProc& Entry) const {
  for (const TQXMemberEntry& e : FEntries) Entry(e);
}

bool TQXTableMethodObj::CallMethod(TObject* Object, int32_t Id, TQXParamList& List, bool Setting) const {
  auto it = FActions.find(Id);
  if (it == FActions.end() || !it->second) return false;
  return it->second(Object, List, Setting);
}

const TQXMemberEntry* TQXTableMethodObj::FindEntry(const std::string& Name, uint8_t Kind, bool& Indexed) const {
  Indexed = true;
  auto it = FIndex.find(IndexKey(Kind, Name));
  return it == FIndex.end() ? nullptr : &FEntries[it->second];
}

namespace {
std::vector<TQXRegistration>& RegistrationList() {
  static std::vector<TQXRegistration> list;
  return list;
}
} // namespace

const std::vector<TQXRegistration>& Registrations() { return RegistrationList(); }

void RegisterTables(std::initializer_list<TQXRegistration> Rows) {
  for (const TQXRegistration& r : Rows) {
    RegisterMethodObjClass(r.Served, r.MethodObj);
    RegistrationList().push_back(r);
  }
}

int32_t IntArg(const TQXParamList& L, int Index) { return L.GetValue(Index).AsInteger(); }
bool BoolArg(const TQXParamList& L, int Index) { return L.GetValue(Index).AsBoolean(); }
std::string StrArg(const TQXParamList& L, int Index) { return L.GetValue(Index).AsString(); }
TObject* ObjArg(const TQXParamList& L, int Index) { return ParamObject(L, Index); }
void ThrowInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

int32_t IntValue(const TQXParamList& L) { return IntArg(L, kAssignIndex); }
bool BoolValue(const TQXParamList& L) { return BoolArg(L, kAssignIndex); }
std::string StrValue(const TQXParamList& L) { return StrArg(L, kAssignIndex); }

void SetResult(TQXParamList& L, int32_t Value) { L.SetValue(kResultIndex, Variant(int(Value))); }
void SetResult(TQXParamList& L, bool Value) { L.SetValue(kResultIndex, Variant(Value)); }
void SetResult(TQXParamList& L, const std::string& Value) { L.SetValue(kResultIndex, Variant(Value)); }
void SetResult(TQXParamList& L, const char* Value) { L.SetValue(kResultIndex, Variant(Value)); }
void SetObjectResult(TQXParamList& L, TObject* Value) {
  L.SetResultIsObject(true);
  L.SetValue(kResultIndex, ObjectVariant(Value));
}

void DefaultArg(TQXParamList& L, int Index, const Variant& Default) {
  if (Index < L.Count()) L.SetValue(Index, Default);
}

QX_IMPLEMENT_CLASS(TQXTextBuffer, "QXIntegration")

TQXTextBuffer* NewTextBuffer(const std::string& Text) {
  auto* b = new TQXTextBuffer;
  b->Text = Text;
  MarkLanguageOwned(b);
  return b;
}

void FreeLanguageObject(TObject* Object) {
  if (!IsLanguageOwned(Object)) throw EQXKernelException(2001);
  Object->Free();
}

} // namespace qxintegration
