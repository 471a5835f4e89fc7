// Method objects, their registry and the parameter lists of calls and events.
#include "host/qxmethods.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxmsgman.h"
#include "rtl/classes.h"

namespace qxhost {

using namespace qxfw;

QX_IMPLEMENT_CLASS(ECallQXMethod, "QXCallMethod")
QX_IMPLEMENT_CLASS(EAccessQXProperty, "QXCallMethod")
QX_IMPLEMENT_CLASS(EQXParameterError, "QXCallMethod")

namespace {

constexpr int kSection = 125;

const TMessageRow kCallMethodRows[] = {
    {11, "errDuplicateRegisterMethodObjClass", "Duplicate register QXMethodObjClass for object: "},
    {12, "errParameterIndexOutOfRange", "Parameter index out of range!"},
    {13, "errParameterTypeError", "Parameter Type Error!"},
    {14, "errInputParameterTypeError", "Input Parameter Type Error!"},
    {15, "errCanNotSetType", "Can't set the type now!"},
    {16, "errCanNotSetValue", "Can't set the value now!"},
    {17, "errBindParameterFail", "Bind parameter fail!"},
    {18, "errUnBindParameterFail", "UnBind parameter fail!"},
    {19, "errReturnValueError", "Return Value Error!"},
    {20, "errIncorrectNumberOfParameterWhenCallMethod", "Incorrect number of parameters when call method: "},
    {21, "errMethodNotFound", "Method: %s Not Found!"},
    {22, "errIncorrectNumberOfParameterWhenAccessProperty", "Incorrect number of parameters when access property: "},
    {23, "errNULLPropertyTypeAssigned", "NULL property type assigned!"},
    {24, "errAcessParameterErrWhenAccessProperty", "Acess parameter error when access property: "},
    {25, "errPropertyNotFound", "Property: %s Not Found!"},
    {26, "errIncorrectNumberOfParameter", "Incorrect number of parameters!"},
    {27, "errPropertyReadOnly", "Property: %s is read-only!"},
    {28, "errPropertyWriteOnly", "Property: %s is write-only!"},
};
void CallMethodRows(const TAddMessageRow& add) {
  for (const auto& r : kCallMethodRows) add(r.id, r.tag, r.text);
}
const TMessageSectionRegistrar regCallMethod("QXCallMethod", kSection, CallMethodRows);

std::string Text(int Id) { return MsgText(kSection, Id); }
// Texts that end in ": " are followed by the member's name and "!".
std::string TextWithName(int Id, const std::string& Name) { return Text(Id) + Name + "!"; }
std::string TextFormatted(int Id, const std::string& Name) { return FormatMessage(kSection, Id, {Name}); }

bool IsValidType(int32_t Code) {
  switch (Code) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case ptObject:
    case ptTextPointer:
    case varString:
    case ptVariantArray: return true;
    default: return false;
  }
}

bool IsNumberType(int32_t t) { return (t >= 2 && t <= 6) || t == 17; }
bool IsIntegerVariant(uint16_t v) { return v == varInteger || v == varInt64; }

// Whether a value of variant type V may go into a cell declared T.
bool Accepts(int32_t T, uint16_t V) {
  if (IsNumberType(T)) return IsNumberType(V) || V == varInt64;
  switch (T) {
    case 7: return V == 7 || V == 5;
    case 8:
    case varString: return V == 8 || V == varString;
    case 9:
    case 10:
    case 11:
    case 13: return V == T;
    case 12:
    case ptObject:
    case ptTextPointer: return IsIntegerVariant(V);
    case ptVariantArray: return V == ptVariantArray || V == varEmpty;
    default: return false;
  }
}

// Addresses and object references are 64 bits wide here.
Variant ConvertTo(const Variant& V, int32_t T) {
  if (T == 12 || T == ptObject || T == ptTextPointer) return Variant(V.AsInt64());
  if (T == ptVariantArray) return V;
  return V.AsType(uint16_t(T));
}

double ReadDouble(const void* Address) {
  double d = 0;
  if (Address) std::memcpy(&d, Address, sizeof d);
  return d;
}

int64_t AddressValue(const void* Address) { return int64_t(reinterpret_cast<intptr_t>(Address)); }

} // namespace

Variant EngineValueToVariant(char Letter, const void* Address) {
  if (!Address) return Variant();
  switch (Letter) {
    case 'C':
    case 'c': return Variant(std::string(static_cast<const char*>(Address)));
    case 'D':
    case 'd': return Variant::FromDate(StampToDateTime(static_cast<const char*>(Address)));
    case 'L':
    case 'l': {
      char c = *static_cast<const char*>(Address);
      return Variant(c == 'T' || c == 't');
    }
    case 'N':
    case 'n': return Variant(ReadDouble(Address));
    default: return Variant();
  }
}

// ---- TQXParamList ----------------------------------------------------------

TQXParamList::TCell& TQXParamList::Cell(int Index) {
  if (Index == kResultIndex || Index == kAssignIndex) return FResult;
  if (Index < 0 || Index >= Count()) throw EQXParameterError(Text(12));
  return FCells[size_t(Index)];
}

const TQXParamList::TCell& TQXParamList::Cell(int Index) const { return const_cast<TQXParamList*>(this)->Cell(Index); }

void TQXParamList::SetCount(int N) { FCells.resize(size_t(N < 0 ? 0 : N)); }

int32_t TQXParamList::GetParamType(int Index) const { return Cell(Index).Type; }

void TQXParamList::SetParamType(int Index, int32_t Code) {
  TCell& c = Cell(Index);
  const bool result = Index == kResultIndex || Index == kAssignIndex;
  if (!(result && Code == 0) && !IsValidType(Code & ~kByRefFlag)) throw EQXParameterError(Text(13));
  if (FBound && Index != kAssignIndex) throw EQXParameterError(Text(15));
  c.Type = Code;
}

char TQXParamList::GetTypeLetter(int Index) const { return Cell(Index).Letter; }
void TQXParamList::SetTypeLetter(int Index, char Letter) { Cell(Index).Letter = Letter; }
bool TQXParamList::IsByRef(int Index) const { return (Cell(Index).Type & kByRefFlag) != 0; }
Variant TQXParamList::GetValue(int Index) const { return Cell(Index).Value; }

void TQXParamList::SetValue(int Index, const Variant& Value) {
  const bool result = Index == kResultIndex || Index == kAssignIndex;
  TCell& c = Cell(Index);
  // During a static call only empty parameter cells can be filled.
  if (!result && FInCall && !c.Value.IsEmpty()) return;
  const int32_t t = c.Type & ~kByRefFlag;
  if (t == 0) throw EQXParameterError(Text(16));
  if (result && t == 12) {
    c.Value = Value;
    return;
  }
  if (!Accepts(t, Value.VarType())) throw EQXParameterError(Text(14));
  if (t == ptVariantArray && Value.IsEmpty()) {
    c.Value = Variant();
    return;
  }
  try {
    c.Value = ConvertTo(Value, t);
  } catch (...) {
    c.Value = Variant();
    throw;
  }
}

void TQXParamList::Reset() {
  FCells.clear();
  FResult = TCell();
  FBound = false;
}

void TQXParamList::Clear() {
  FCells.clear();
  FResult = TCell();
  FBound = false;
  FExtraArgs = 0;
  FDeclaredCount = 0;
  FInCall = false;
  FResultIsObject = false;
}

void TQXParamList::SetFromEngine(int Index, char Letter, const void* Address) {
  TCell& c = Cell(Index);
  c.Letter = Letter;
  const int32_t t = c.Type & ~kByRefFlag;
  const char upper = char(std::toupper(static_cast<unsigned char>(Letter)));
  auto refuse = [] { throw EQXParameterError(Text(14)); };
  if (IsNumberType(t)) {
    if (Letter != 'N') refuse();
    c.Value = ConvertTo(Variant(ReadDouble(Address)), t);
  } else if (t == 7) {
    if (Letter != 'D') refuse();
    c.Value = Variant::FromDate(StampToDateTime(Address ? static_cast<const char*>(Address) : ""));
  } else if (t == 8 || t == varString) {
    if (Letter != 'C') refuse();
    std::string s = Address ? static_cast<const char*>(Address) : "";
    c.Value = t == 8 ? Variant::FromOleStr(s) : Variant(s);
  } else if (t == 11 && Letter == 'N') {
    c.Value = Variant(std::nearbyint(ReadDouble(Address)) != 0);
  } else if (t == 11 && Letter == 'L') {
    const char ch = Address ? *static_cast<const char*>(Address) : 0;
    c.Value = Variant(ch == 'T' || ch == 't');
  } else if (t == 12) {
    c.Value = Variant(AddressValue(Address));
  } else if (t == ptObject && (upper == 'A' || upper == 'P')) {
    c.Value = Variant(AddressValue(Address));
  } else if (t == ptObject && Letter == 'N') {
    if (ReadDouble(Address) != 0) refuse();
    c.Value = Variant(int64_t(0));
  } else if (t == ptTextPointer && Letter == 'C') {
    c.Value = Variant(AddressValue(Address));
  } else {
    refuse();
  }
}

void TQXParamList::BindFromEngine(int32_t N, const char* Letters, void* const* Addresses) {
  for (const TCell& c : FCells)
    if (c.Type == 0) throw EQXParameterError(Text(17));
  for (int i = 0; i < Count() && i < N; ++i) SetFromEngine(i, Letters[i + 1], Addresses[i + 1]);
  if (FExtraArgs == -1) {
    for (int i = FDeclaredCount; i < N; ++i) {
      FCells.push_back(TCell{Variant(), 12, 0});
      SetFromEngine(i, Letters[i + 1], Addresses[i + 1]);
    }
  } else if (FExtraArgs < -1) {
    FCells.insert(FCells.begin() + std::min<size_t>(size_t(FDeclaredCount), FCells.size()),
                  TCell{Variant(), ptVariantArray, 0});
    TCell& gathered = FCells[size_t(FDeclaredCount)];
    if (N > FDeclaredCount) {
      Variant array = VarArrayCreate(0, N - FDeclaredCount - 1, varVariant);
      for (int i = FDeclaredCount; i < N; ++i) {
        Variant v = EngineValueToVariant(Letters[i + 1], Addresses[i + 1]);
        if (v.IsEmpty()) throw Exception("Parameter type not support!");
        array.PutElement(i - FDeclaredCount, v);
      }
      gathered.Value = array;
    }
  }
  FBound = true;
}

void TQXParamList::PutToStore(int Index, TParameterStore& Buffer, bool Exact, bool BooleanAsNumber) const {
  Buffer.PutLetter('U');
  const TCell& c = Cell(Index);
  const Variant v = c.Value;
  const bool result = Index < 0;
  int32_t t = c.Type & ~kByRefFlag;
  const uint16_t actual = v.VarType();
  // An empty variant by reference (an event's empty value) reads as undefined.
  if (t == 12 && (c.Type & kByRefFlag) && v.IsEmpty()) return;
  if (!(result && t == 12)) {
    const bool asInteger = t == ptObject || (t == 12 && !result);
    const bool fits = asInteger ? IsIntegerVariant(actual) : actual == t;
    if (!fits) throw EQXParameterError(Text(result ? 19 : 18));
  } else {
    t = IsIntegerVariant(actual) ? (FResultIsObject ? ptObject : varInteger) : actual;
  }
  switch (t) {
    case 2:
      if (Exact) {
        int16_t i = int16_t(v.AsInteger());
        Buffer.PutLetter('I');
        std::memcpy(Buffer.Value(), &i, sizeof i);
      } else {
        Buffer.PutDouble('N', v.AsDouble());
      }
      break;
    case 3:
      if (Exact) {
        int32_t i = v.AsInteger();
        Buffer.PutLetter('L');
        std::memcpy(Buffer.Value(), &i, sizeof i);
      } else {
        Buffer.PutDouble('N', v.AsDouble());
      }
      break;
    case 4:
    case 5:
    case 6: Buffer.PutDouble(Exact ? 'D' : 'N', v.AsDouble()); break;
    case 17:
      if (Exact)
        Buffer.PutByte('B', char(v.AsInteger()));
      else
        Buffer.PutDouble('N', v.AsDouble());
      break;
    case 7: Buffer.PutText('D', DateTimeToStamp(v.AsDateTime())); break;
    case 8:
    case varString: Buffer.PutText('C', v.AsString()); break;
    case 11:
      if (BooleanAsNumber)
        Buffer.PutDouble('N', v.AsBoolean() ? 1.0 : 0.0);
      else if (Exact)
        Buffer.PutByte('B', v.AsBoolean() ? 1 : 0);
      else
        Buffer.PutByte('L', v.AsBoolean() ? 'T' : 'F');
      break;
    case 12:
    case ptObject: {
      // The integer is checked through the handle table, never dereferenced.
      const void* address = reinterpret_cast<const void*>(intptr_t(v.AsInt64()));
      TObject* o = ReferencedObject(address);
      Buffer.PutPointer(o && o->Is<TStrings>() ? 'a' : 'p', address);
      break;
    }
    default: break;
  }
}

TObject* ParamObject(const TQXParamList& List, int Index) {
  const int64_t value = List.GetValue(Index).AsInt64();
  if (value == 0) return nullptr;
  TObject* o = ReferencedObject(reinterpret_cast<const void*>(intptr_t(value)));
  if (!o) throw EQXParameterError(Text(14));
  return o;
}

Variant ObjectVariant(TObject* Object) { return Variant(AddressValue(ObjectReference(Object))); }

// ---- Registry ----------------------------------------------------------------

namespace {
// Every search asks this once per class level: hashed, not walked.
std::unordered_map<TClass, const TQXMethodObj*>& Registry() {
  static std::unordered_map<TClass, const TQXMethodObj*> registry;
  return registry;
}
// What the search found per class and kind and name; emptied by every
// registration change.
struct TCachedMember {
  const TQXMethodObj* MethodObj = nullptr;
  const TQXMemberEntry* Entry = nullptr; // nil: no member of that kind and name
};
std::unordered_map<TClass, std::unordered_map<std::string, TCachedMember>>& MemberCache() {
  static std::unordered_map<TClass, std::unordered_map<std::string, TCachedMember>> cache;
  return cache;
}
std::unordered_set<const void*>& LanguageOwned() {
  static std::unordered_set<const void*> owned;
  return owned;
}
} // namespace

void RegisterMethodObjClass(TClass ComponentClass, const TQXMethodObj* MethodObj) {
  if (FindMethodObjClass(ComponentClass)) throw ECallQXMethod(Text(11) + ComponentClass->ClassName());
  Registry().emplace(ComponentClass, MethodObj);
  MemberCache().clear();
}

void UnregisterMethodObjClass(TClass ComponentClass) {
  Registry().erase(ComponentClass);
  MemberCache().clear();
}

const TQXMethodObj* FindMethodObjClass(TClass ComponentClass) {
  auto it = Registry().find(ComponentClass);
  return it == Registry().end() ? nullptr : it->second;
}

void MarkLanguageOwned(TObject* Object) {
  if (Object) LanguageOwned().insert(ObjectReference(Object));
}

bool IsLanguageOwned(TObject* Object) {
  if (!Object) return false;
  std::erase_if(LanguageOwned(), [](const void* r) { return !ReferencedObject(r); });
  return LanguageOwned().count(ObjectReference(Object)) != 0;
}

TQXFoundMember FindMember(TObject* Object, const std::string& Name, uint8_t Kind, bool Quick, TQXParamList* List) {
  TQXFoundMember out;
  bool found = false;
  // The first matching entry in the class's order wins.
  auto entry = [&](const TQXMemberEntry& e) {
    if (found || e.Kind != Kind || !SameText(e.Name, Name)) return;
    found = true;
    const bool none = e.ParamTypes.empty() || e.ParamTypes[0] == 0;
    out.DeclaredCount = none ? 0 : int32_t(e.ParamTypes.size());
    if (!List) return;
    out.Id = e.Id;
    List->Reset();
    if (!none) List->SetCount(int(e.ParamTypes.size()));
    List->SetDeclaredCount(out.DeclaredCount);
    if (!none)
      for (size_t i = 0; i < e.ParamTypes.size(); ++i) List->SetParamType(int(i), e.ParamTypes[i]);
    List->SetParamType(kResultIndex, e.ResultType);
    out.Access = e.Access;
    List->SetExtraArgs(e.ExtraArgs);
  };
  // A class whose levels all keep an index answers from its own index of
  // what the walk found (built once per class, kind and name).
  const TClass cls = Object ? Object->ClassType() : nullptr;
  // Kind digit and the name in capitals (ASCII, as SameText compares).
  std::string key(Name.size() + 1, '0');
  key[0] = char('0' + Kind);
  for (size_t i = 0; i < Name.size(); ++i) key[i + 1] = char(std::toupper(static_cast<unsigned char>(Name[i])));
  if (cls) {
    auto ci = MemberCache().find(cls);
    if (ci != MemberCache().end()) {
      auto ei = ci->second.find(key);
      if (ei != ci->second.end()) {
        if (!ei->second.Entry) return TQXFoundMember{};
        entry(*ei->second.Entry);
        out.MethodObj = ei->second.MethodObj;
        return out;
      }
    }
  }
  bool cacheable = true;
  const TQXMemberEntry* foundEntry = nullptr;
  for (TClass c = cls; c && !found; c = c->ClassParent()) {
    const TQXMethodObj* m = FindMethodObjClass(c);
    if (!m) continue;
    if (!m->IsDynamic()) {
      bool indexed = false;
      const TQXMemberEntry* e = m->FindEntry(Name, Kind, indexed);
      if (!indexed) {
        cacheable = false;
        m->EnumMethods(entry);
      } else if (e) {
        entry(*e);
        foundEntry = e;
      }
    } else if (Quick) {
      found = true;
      out.Dynamic = true;
    } else if (m->FindDynamic(Object, Name, Kind)) {
      found = true;
      out.Dynamic = true;
      if (List) List->SetParamType(kResultIndex, 12);
    } else {
      m->EnumMethods(entry);
    }
    if (found) out.MethodObj = m;
    if (m->IsDynamic()) cacheable = false;
  }
  if (cacheable && cls) MemberCache()[cls][key] = TCachedMember{found ? out.MethodObj : nullptr, foundEntry};
  if (!found) return TQXFoundMember{};
  return out;
}

bool HasCallableMember(TObject* Object, const std::string& Name) {
  if (FindMember(Object, Name, mkMethod, true, nullptr).MethodObj) return true;
  TQXFoundMember p = FindMember(Object, Name, mkProperty, true, nullptr);
  return p.MethodObj && (p.Dynamic || p.DeclaredCount > 0);
}

bool HasPlainProperty(TObject* Object, const std::string& Name) {
  TQXFoundMember p = FindMember(Object, Name, mkProperty, true, nullptr);
  return p.MethodObj && (p.Dynamic || p.DeclaredCount == 0);
}

namespace {
// A static call with the list's in-call flag set for its duration.
bool StaticCall(const TQXFoundMember& m, TObject* Object, TQXParamList& List, bool Setting) {
  List.SetInCall(true);
  try {
    bool handled = m.MethodObj->CallMethod(Object, m.Id, List, Setting);
    List.SetInCall(false);
    return handled;
  } catch (...) {
    List.SetInCall(false);
    throw;
  }
}
} // namespace

bool CallMember(TObject* Object, const std::string& Name, int32_t Count, const char* Letters, void* const* Addresses,
                TParameterStore& Buffer) {
  Buffer.PutLetter('U');
  TQXParamList parameters;
  TQXParamList* list = &parameters;
  TQXFoundMember m = FindMember(Object, Name, mkMethod, false, list);
  if (m.MethodObj) {
    if (m.Dynamic) {
      list->SetExtraArgs(-2);
      list->SetParamType(kResultIndex, 0);
    } else {
      const int32_t extra = list->ExtraArgs();
      if (m.DeclaredCount > Count + (extra < 0 ? 0 : extra)) throw ECallQXMethod(TextWithName(20, Name));
    }
    list->BindFromEngine(Count, Letters, Addresses);
    const bool handled = m.Dynamic ? m.MethodObj->CallDynamic(Object, Name, *list, mkMethod, false)
                                   : StaticCall(m, Object, *list, false);
    if (handled) list->PutResultToStore(Buffer, false);
    return handled;
  }
  m = FindMember(Object, Name, mkProperty, false, list);
  if (!m.MethodObj || m.DeclaredCount == 0) throw ECallQXMethod(TextFormatted(21, Name));
  const bool write = Count == m.DeclaredCount + 1;
  if (Count != m.DeclaredCount && !write) throw ECallQXMethod(TextWithName(22, Name));
  if (list->GetParamType(kResultIndex) == 0) throw EAccessQXProperty(Text(23));
  list->BindFromEngine(Count, Letters, Addresses);
  if (!write) {
    const bool handled = m.Dynamic ? m.MethodObj->CallDynamic(Object, Name, *list, mkProperty, false)
                                   : StaticCall(m, Object, *list, false);
    if (handled) list->PutResultToStore(Buffer, false);
    return handled;
  }
  list->SetFromEngine(kAssignIndex, Letters[Count], Addresses[Count]);
  return m.Dynamic ? m.MethodObj->CallDynamic(Object, Name, *list, mkProperty, true)
                   : StaticCall(m, Object, *list, true);
}

bool AccessProperty(TObject* Object, const std::string& Name, const Variant& Value, TParameterStore* Buffer) {
  if (Buffer) Buffer->PutLetter('U');
  const bool read = Value.IsEmpty();
  if (read != (Buffer != nullptr)) throw EAccessQXProperty(TextWithName(24, Name));
  auto list = std::make_unique<TQXParamList>();
  TQXFoundMember m = FindMember(Object, Name, mkProperty, false, list.get());
  if (!m.MethodObj) throw EAccessQXProperty(TextFormatted(25, Name));
  if (m.DeclaredCount > 0) throw EAccessQXProperty(Text(26));
  const int32_t type = list->GetParamType(kResultIndex) & ~kByRefFlag;
  if (!m.Dynamic && type == 0) throw EAccessQXProperty(Text(23));
  if (read) {
    if (!m.Dynamic && !(m.Access & 1)) throw EAccessQXProperty(TextFormatted(28, Name));
    const bool handled = m.Dynamic ? m.MethodObj->CallDynamic(Object, Name, *list, mkProperty, false)
                                   : StaticCall(m, Object, *list, false);
    if (handled) list->PutResultToStore(*Buffer, true);
    return handled;
  }
  if (!m.Dynamic && !(m.Access & 2)) throw EAccessQXProperty(TextFormatted(27, Name));
  Variant value;
  if (Value.VarType() == varString) {
    value = m.Dynamic ? Variant::FromOleStr(Value.AsString()) : Value;
  } else {
    const void* address = reinterpret_cast<const void*>(intptr_t(Value.AsInt64()));
    if (type == 11) {
      value = Variant(ReadDouble(address) != 0);
    } else if (m.Dynamic) {
      // The engine's number, or the object whose reference the engine packed into it.
      const void* ref = nullptr;
      if (address) std::memcpy(&ref, address, sizeof ref);
      value = ReferencedObject(ref) ? Variant(AddressValue(ref)) : Variant(ReadDouble(address));
    } else if (type == 12 || type == ptObject) {
      const void* ref = nullptr;
      if (address) std::memcpy(&ref, address, sizeof ref);
      value = Variant(AddressValue(ref));
    } else {
      value = Variant(ReadDouble(address));
    }
  }
  list->SetValue(kAssignIndex, value);
  return m.Dynamic ? m.MethodObj->CallDynamic(Object, Name, *list, mkProperty, true)
                   : StaticCall(m, Object, *list, true);
}

} // namespace qxhost
