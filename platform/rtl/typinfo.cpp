// Type information records and property access by name.
#include "rtl/typinfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "rtl/classes.h"
#include "rtl/sysutils.h"

PTypeInfo MakeOrdinalType(TTypeKind Kind, const char* Name, TOrdType Ord, int64_t Min, int64_t Max) {
  auto* T = new TTypeInfo();
  T->Kind = Kind;
  T->Name = Name;
  T->OrdType = Ord;
  T->MinValue = Min;
  T->MaxValue = Max;
  return T;
}

PTypeInfo MakeEnumType(const char* Name, const char* CommaNames) {
  auto* T = new TTypeInfo();
  T->Kind = tkEnumeration;
  T->Name = Name;
  std::string Cur;
  for (const char* P = CommaNames;; ++P) {
    if (*P == ',' || *P == 0) {
      T->EnumNames.push_back(Trim(Cur));
      Cur.clear();
      if (*P == 0) break;
    } else {
      Cur += *P;
    }
  }
  T->MinValue = 0;
  T->MaxValue = static_cast<int64_t>(T->EnumNames.size()) - 1;
  T->OrdType = T->MaxValue < 256 ? otUByte : T->MaxValue < 65536 ? otUWord : otULong;
  return T;
}

PTypeInfo MakeSetType(const char* Name, PTypeInfo (*Comp)()) {
  auto* T = new TTypeInfo();
  T->Kind = tkSet;
  T->Name = Name;
  T->CompType = Comp;
  T->OrdType = otULong;
  return T;
}

PTypeInfo MakeFloatType(const char* Name, TFloatType FloatType) {
  auto* T = new TTypeInfo();
  T->Kind = tkFloat;
  T->Name = Name;
  T->FloatType = FloatType;
  return T;
}

PTypeInfo MakeSimpleType(TTypeKind Kind, const char* Name) {
  auto* T = new TTypeInfo();
  T->Kind = Kind;
  T->Name = Name;
  return T;
}

PTypeInfo MakeMethodType(const char* Name, const char* Signature) {
  auto* T = new TTypeInfo();
  T->Kind = tkMethod;
  T->Name = Name;
  T->Signature = Signature;
  return T;
}

namespace {

std::string TrimBlanks(const std::string& S) {
  size_t b = S.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = S.find_last_not_of(" \t\r\n");
  return S.substr(b, e - b + 1);
}

// The class library's name of a C++ type as written in a signature.
std::string PascalTypeName(std::string T) {
  T = TrimBlanks(T);
  static const std::pair<const char*, const char*> kNames[] = {
      {"int", "Integer"},         {"int32_t", "Integer"},       {"long", "Integer"},
      {"unsigned", "Cardinal"},   {"unsigned int", "Cardinal"}, {"uint32_t", "Cardinal"},
      {"short", "Smallint"},      {"int16_t", "Smallint"},      {"uint16_t", "Word"},
      {"unsigned short", "Word"}, {"int8_t", "ShortInt"},       {"uint8_t", "Byte"},
      {"unsigned char", "Byte"},  {"int64_t", "Int64"},         {"long long", "Int64"},
      {"uint64_t", "UInt64"},     {"intptr_t", "NativeInt"},    {"uintptr_t", "NativeUInt"},
      {"size_t", "NativeUInt"},   {"bool", "Boolean"},          {"char", "Char"},
      {"double", "Double"},       {"float", "Single"},          {"long double", "Extended"},
      {"std::string", "string"},  {"void*", "Pointer"},         {"char*", "PChar"},
  };
  std::string compact = T;
  compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  for (const auto& [c, pascal] : kNames) {
    std::string key = c;
    if (key.find(' ') == std::string::npos ? compact == key : T == key) return pascal;
  }
  if (!T.empty() && T.back() == '*') T = TrimBlanks(T.substr(0, T.size() - 1)); // an object reference
  size_t scope = T.rfind("::");
  return scope == std::string::npos ? T : T.substr(scope + 2);
}

// Splits at commas outside brackets.
std::vector<std::string> SplitParams(const std::string& S) {
  std::vector<std::string> parts;
  int depth = 0;
  std::string cur;
  for (char c : S) {
    if (c == '<' || c == '(' || c == '[') ++depth;
    if (c == '>' || c == ')' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!TrimBlanks(cur).empty()) parts.push_back(cur);
  return parts;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

TMethodParam ParseParam(std::string P, size_t Index) {
  TMethodParam R;
  P = TrimBlanks(P);
  // The name: a trailing identifier after a blank, "&" or "*".
  size_t e = P.size();
  size_t b = e;
  while (b > 0 && IsIdentChar(P[b - 1])) --b;
  std::string type = P;
  if (b > 0 && b < e && (P[b - 1] == ' ' || P[b - 1] == '&' || P[b - 1] == '*')) {
    R.ParamName = P.substr(b);
    type = TrimBlanks(P.substr(0, b));
  }
  if (R.ParamName.empty()) R.ParamName = "Param" + std::to_string(Index + 1);
  bool isConst = type.rfind("const ", 0) == 0;
  if (isConst) type = TrimBlanks(type.substr(6));
  bool isRef = !type.empty() && type.back() == '&';
  while (!type.empty() && type.back() == '&') type = TrimBlanks(type.substr(0, type.size() - 1));
  if (isRef) R.Flags << (isConst ? pfConst : pfVar);
  if (type.rfind("std::vector<", 0) == 0 && type.back() == '>') {
    R.Flags << pfArray;
    type = type.substr(12, type.size() - 13);
  }
  R.TypeName = PascalTypeName(type);
  return R;
}

} // namespace

TMethodTypeData GetMethodTypeData(PTypeInfo TypeInfo) {
  TMethodTypeData R;
  if (!TypeInfo || TypeInfo->Kind != tkMethod || !TypeInfo->Signature) return R;
  std::string sig = TypeInfo->Signature;
  size_t open = sig.find('(');
  size_t close = sig.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return R;
  std::string result = TrimBlanks(sig.substr(0, open));
  if (result != "void") {
    R.MethodKind = mkFunction;
    R.ResultType = PascalTypeName(result);
  }
  std::vector<std::string> params = SplitParams(sig.substr(open + 1, close - open - 1));
  if (params.size() == 1 && TrimBlanks(params[0]) == "void") params.clear();
  for (size_t i = 0; i < params.size(); ++i) R.Params.push_back(ParseParam(params[i], i));
  return R;
}

PTypeInfo TypeInfo_TDateTime() {
  static PTypeInfo T = MakeFloatType("TDateTime", ftDouble);
  return T;
}
PTypeInfo TypeInfo_TDate() {
  static PTypeInfo T = MakeFloatType("TDate", ftDouble);
  return T;
}
PTypeInfo TypeInfo_TTime() {
  static PTypeInfo T = MakeFloatType("TTime", ftDouble);
  return T;
}
PTypeInfo TypeInfo_Currency() {
  static PTypeInfo T = MakeFloatType("Currency", ftCurr);
  return T;
}

namespace qxrtl_detail {
void RaiseInvalidPropertyValue() { throw EPropertyConvertError("Invalid property value"); }
} // namespace qxrtl_detail

// ---- Lookup -------------------------------------------------------------------------
PPropInfo GetPropInfo(TClass C, const std::string& Name) {
  if (!C) return nullptr;
  for (PPropInfo P : C->Properties())
    if (SameText(P->Name, Name)) return P;
  return nullptr;
}

PPropInfo GetPropInfo(const TObject* Obj, const std::string& Name) {
  return Obj ? GetPropInfo(Obj->ClassType(), Name) : nullptr;
}

std::vector<PPropInfo> GetPropList(TClass C, bool Sorted) { return GetPropList(C, tkAny, Sorted); }

std::vector<PPropInfo> GetPropList(TClass C, TTypeKinds Kinds, bool Sorted) {
  std::vector<PPropInfo> Out;
  if (!C) return Out;
  for (PPropInfo P : C->Properties())
    if (Kinds.Contains(P->Kind())) Out.push_back(P);
  if (Sorted)
    std::stable_sort(Out.begin(), Out.end(),
                     [](PPropInfo A, PPropInfo B) { return CompareText(A->Name, B->Name) < 0; });
  return Out;
}

bool IsPublishedProp(const TObject* Obj, const std::string& Name) { return GetPropInfo(Obj, Name) != nullptr; }

bool PropIsType(const TObject* Obj, const std::string& Name, TTypeKind Kind) {
  PPropInfo P = GetPropInfo(Obj, Name);
  return P && P->Kind() == Kind;
}

bool IsStoredProp(const TObject* Obj, PPropInfo P) {
  if (P->StoredFn) return P->StoredFn(Obj);
  return P->StoredConst;
}

bool IsDefaultPropValue(const TObject* Obj, PPropInfo P) {
  switch (P->Kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkWChar: return P->HasDefault() && P->GetOrd(Obj) == P->Default;
    case tkInt64: return P->GetOrd(Obj) == 0;
    case tkFloat: return P->GetFloat(Obj) == 0;
    case tkString:
    case tkLString:
    case tkWString: return P->GetStr(Obj).empty();
    case tkClass: return P->GetObj(Obj) == nullptr;
    case tkMethod: return !P->GetMethod(Obj).Assigned();
    case tkVariant: return P->GetVar(Obj).IsEmpty();
    default: return false;
  }
}

std::string GetEnumName(PTypeInfo T, int Value) {
  if (T->Kind == tkInteger || T->Kind == tkChar || T->Kind == tkInt64) return IntToStr(Value);
  if (Value < 0 || Value >= static_cast<int>(T->EnumNames.size())) return "";
  return T->EnumNames[Value];
}

int GetEnumValue(PTypeInfo T, const std::string& Name) {
  if (T->Kind == tkInteger) return StrToIntDef(Name, -1);
  for (size_t I = 0; I < T->EnumNames.size(); ++I)
    if (SameText(T->EnumNames[I], Name)) return static_cast<int>(I);
  return -1;
}

std::string SetToString(PTypeInfo SetType, uint32_t Bits, bool Brackets) {
  PTypeInfo Comp = SetType->CompType ? SetType->CompType() : nullptr;
  std::string Out;
  for (int I = 0; I < 32; ++I)
    if (Bits & (uint32_t(1) << I)) {
      if (!Out.empty()) Out += ',';
      Out += Comp ? GetEnumName(Comp, I) : IntToStr(I);
    }
  return Brackets ? "[" + Out + "]" : Out;
}

uint32_t StringToSet(PTypeInfo SetType, const std::string& Text) {
  PTypeInfo Comp = SetType->CompType ? SetType->CompType() : nullptr;
  std::string S = Trim(Text);
  if (!S.empty() && S.front() == '[') S.erase(0, 1);
  if (!S.empty() && S.back() == ']') S.pop_back();
  uint32_t Bits = 0;
  size_t Pos = 0;
  while (Pos <= S.size()) {
    size_t Comma = S.find(',', Pos);
    if (Comma == std::string::npos) Comma = S.size();
    std::string Name = Trim(S.substr(Pos, Comma - Pos));
    Pos = Comma + 1;
    if (Name.empty()) {
      if (Comma == S.size()) break;
      continue;
    }
    int V = Comp ? GetEnumValue(Comp, Name) : -1;
    if (V < 0 || V > 31) throw EPropertyConvertError("Invalid property element: %s", {Name});
    Bits |= uint32_t(1) << V;
  }
  return Bits;
}

// ---- Get and set ------------------------------------------------------------------------
namespace {
[[noreturn]] void KindError(PPropInfo P) {
  throw EPropertyConvertError("Invalid property type: %s", {P->PropType()->Name});
}
[[noreturn]] void ReadOnlyError(PPropInfo P) { throw EPropertyError("Property %s is read only", {P->Name}); }
PPropInfo Need(const TObject* Obj, const std::string& Name) {
  PPropInfo P = GetPropInfo(Obj, Name);
  if (!P) throw EPropertyError("Property %s does not exist", {Name});
  return P;
}
bool IsOrdKind(TTypeKind K) {
  return K == tkInteger || K == tkChar || K == tkEnumeration || K == tkSet || K == tkWChar || K == tkInt64;
}
bool IsStrKind(TTypeKind K) { return K == tkString || K == tkLString || K == tkWString; }
} // namespace

int64_t GetOrdProp(const TObject* Obj, PPropInfo P) {
  if (!IsOrdKind(P->Kind()) || !P->GetOrd) {
    if (P->Kind() == tkClass && P->GetObj) return reinterpret_cast<intptr_t>(P->GetObj(Obj));
    KindError(P);
  }
  return P->GetOrd(Obj);
}
void SetOrdProp(TObject* Obj, PPropInfo P, int64_t Value) {
  if (!IsOrdKind(P->Kind())) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetOrd(Obj, Value);
}
double GetFloatProp(const TObject* Obj, PPropInfo P) {
  if (P->Kind() != tkFloat) KindError(P);
  return P->GetFloat(Obj);
}
void SetFloatProp(TObject* Obj, PPropInfo P, double Value) {
  if (P->Kind() != tkFloat) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetFloat(Obj, Value);
}
std::string GetStrProp(const TObject* Obj, PPropInfo P) {
  if (!IsStrKind(P->Kind())) KindError(P);
  return P->GetStr(Obj);
}
void SetStrProp(TObject* Obj, PPropInfo P, const std::string& Value) {
  if (!IsStrKind(P->Kind())) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetStr(Obj, Value);
}
int64_t GetInt64Prop(const TObject* Obj, PPropInfo P) { return GetOrdProp(Obj, P); }
void SetInt64Prop(TObject* Obj, PPropInfo P, int64_t Value) { SetOrdProp(Obj, P, Value); }
std::string GetEnumProp(const TObject* Obj, PPropInfo P) {
  return GetEnumName(P->PropType(), static_cast<int>(GetOrdProp(Obj, P)));
}
void SetEnumProp(TObject* Obj, PPropInfo P, const std::string& Value) {
  int V = GetEnumValue(P->PropType(), Value);
  if (V < 0) throw EPropertyConvertError("Invalid enumeration name: %s", {Value});
  SetOrdProp(Obj, P, V);
}
std::string GetSetProp(const TObject* Obj, PPropInfo P, bool Brackets) {
  if (P->Kind() != tkSet) KindError(P);
  return SetToString(P->PropType(), static_cast<uint32_t>(P->GetOrd(Obj)), Brackets);
}
void SetSetProp(TObject* Obj, PPropInfo P, const std::string& Value) {
  if (P->Kind() != tkSet) KindError(P);
  SetOrdProp(Obj, P, StringToSet(P->PropType(), Value));
}
TObject* GetObjectProp(const TObject* Obj, PPropInfo P) {
  if (P->Kind() != tkClass) KindError(P);
  return P->GetObj(Obj);
}
void SetObjectProp(TObject* Obj, PPropInfo P, TObject* Value) {
  if (P->Kind() != tkClass) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetObj(Obj, Value);
}
TMethod GetMethodProp(const TObject* Obj, PPropInfo P) {
  if (P->Kind() != tkMethod) KindError(P);
  return P->GetMethod(Obj);
}
void SetMethodProp(TObject* Obj, PPropInfo P, const TMethod& Value) {
  if (P->Kind() != tkMethod) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetMethod(Obj, Value);
}
Variant GetVariantProp(const TObject* Obj, PPropInfo P) {
  if (P->Kind() != tkVariant) KindError(P);
  return P->GetVar(Obj);
}
void SetVariantProp(TObject* Obj, PPropInfo P, const Variant& Value) {
  if (P->Kind() != tkVariant) KindError(P);
  if (!P->HasSetter) ReadOnlyError(P);
  P->SetVar(Obj, Value);
}

Variant GetPropValue(const TObject* Obj, PPropInfo P, bool PreferStrings) {
  switch (P->Kind()) {
    case tkInteger: {
      int64_t V = P->GetOrd(Obj);
      if (P->PropType()->OrdType == otULong) return Variant(static_cast<uint32_t>(V));
      return Variant(static_cast<int32_t>(V));
    }
    case tkInt64: return Variant(P->GetOrd(Obj));
    case tkChar:
    case tkWChar: return Variant(std::string(1, static_cast<char>(P->GetOrd(Obj))));
    case tkEnumeration:
      if (P->PropType()->Name == "Boolean") return Variant(P->GetOrd(Obj) != 0);
      if (PreferStrings) return Variant(GetEnumProp(Obj, P));
      return Variant(static_cast<int32_t>(P->GetOrd(Obj)));
    case tkSet:
      if (PreferStrings) return Variant(GetSetProp(Obj, P, false));
      return Variant(static_cast<int32_t>(P->GetOrd(Obj)));
    case tkFloat: {
      double V = P->GetFloat(Obj);
      const std::string& N = P->PropType()->Name;
      if (N == "TDateTime" || N == "TDate" || N == "TTime") return Variant::FromDate(V);
      if (P->PropType()->FloatType == ftCurr) return Variant::FromCurrency(V);
      return Variant(V);
    }
    case tkString:
    case tkLString:
    case tkWString: return Variant(P->GetStr(Obj));
    case tkVariant: return P->GetVar(Obj);
    case tkClass: return Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(P->GetObj(Obj))));
    default: KindError(P);
  }
}

void SetPropValue(TObject* Obj, PPropInfo P, const Variant& Value) {
  if (!P->HasSetter) ReadOnlyError(P);
  switch (P->Kind()) {
    case tkInteger:
    case tkInt64: P->SetOrd(Obj, Value.AsInt64()); break;
    case tkChar:
    case tkWChar: {
      std::string S = Value.AsString();
      P->SetOrd(Obj, S.empty() ? 0 : static_cast<unsigned char>(S[0]));
      break;
    }
    case tkEnumeration:
      if (Value.VarType() == varString || Value.VarType() == varOleStr)
        SetEnumProp(Obj, P, Value.AsString());
      else if (Value.VarType() == varBoolean)
        P->SetOrd(Obj, Value.AsBoolean() ? 1 : 0);
      else
        P->SetOrd(Obj, Value.AsInt64());
      break;
    case tkSet:
      if (Value.VarType() == varString || Value.VarType() == varOleStr)
        SetSetProp(Obj, P, Value.AsString());
      else
        P->SetOrd(Obj, Value.AsInt64());
      break;
    case tkFloat: P->SetFloat(Obj, Value.AsDouble()); break;
    case tkString:
    case tkLString:
    case tkWString: P->SetStr(Obj, Value.AsString()); break;
    case tkVariant: P->SetVar(Obj, Value); break;
    default: KindError(P);
  }
}

int64_t GetOrdProp(const TObject* Obj, const std::string& Name) { return GetOrdProp(Obj, Need(Obj, Name)); }
void SetOrdProp(TObject* Obj, const std::string& Name, int64_t V) { SetOrdProp(Obj, Need(Obj, Name), V); }
double GetFloatProp(const TObject* Obj, const std::string& Name) { return GetFloatProp(Obj, Need(Obj, Name)); }
void SetFloatProp(TObject* Obj, const std::string& Name, double V) { SetFloatProp(Obj, Need(Obj, Name), V); }
std::string GetStrProp(const TObject* Obj, const std::string& Name) { return GetStrProp(Obj, Need(Obj, Name)); }
void SetStrProp(TObject* Obj, const std::string& Name, const std::string& V) { SetStrProp(Obj, Need(Obj, Name), V); }
int64_t GetInt64Prop(const TObject* Obj, const std::string& Name) { return GetInt64Prop(Obj, Need(Obj, Name)); }
void SetInt64Prop(TObject* Obj, const std::string& Name, int64_t V) { SetInt64Prop(Obj, Need(Obj, Name), V); }
std::string GetEnumProp(const TObject* Obj, const std::string& Name) { return GetEnumProp(Obj, Need(Obj, Name)); }
void SetEnumProp(TObject* Obj, const std::string& Name, const std::string& V) { SetEnumProp(Obj, Need(Obj, Name), V); }
std::string GetSetProp(const TObject* Obj, const std::string& Name, bool Brackets) {
  return GetSetProp(Obj, Need(Obj, Name), Brackets);
}
void SetSetProp(TObject* Obj, const std::string& Name, const std::string& V) { SetSetProp(Obj, Need(Obj, Name), V); }
TObject* GetObjectProp(const TObject* Obj, const std::string& Name) { return GetObjectProp(Obj, Need(Obj, Name)); }
void SetObjectProp(TObject* Obj, const std::string& Name, TObject* V) { SetObjectProp(Obj, Need(Obj, Name), V); }
TMethod GetMethodProp(const TObject* Obj, const std::string& Name) { return GetMethodProp(Obj, Need(Obj, Name)); }
void SetMethodProp(TObject* Obj, const std::string& Name, const TMethod& V) { SetMethodProp(Obj, Need(Obj, Name), V); }
Variant GetVariantProp(const TObject* Obj, const std::string& Name) { return GetVariantProp(Obj, Need(Obj, Name)); }
void SetVariantProp(TObject* Obj, const std::string& Name, const Variant& V) {
  SetVariantProp(Obj, Need(Obj, Name), V);
}
Variant GetPropValue(const TObject* Obj, const std::string& Name, bool PreferStrings) {
  return GetPropValue(Obj, Need(Obj, Name), PreferStrings);
}
void SetPropValue(TObject* Obj, const std::string& Name, const Variant& V) { SetPropValue(Obj, Need(Obj, Name), V); }
