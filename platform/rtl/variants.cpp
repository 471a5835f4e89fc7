// Variant conversions and variant arrays.
#include "rtl/variants.h"

#include <cmath>

#include "rtl/sysutils.h"

namespace {
[[noreturn]] void CastError(uint16_t From, uint16_t To) {
  throw EVariantError("Could not convert variant of type (%s) into type (%s)", {VarTypeName(From), VarTypeName(To)});
}
bool IsIntType(uint16_t T) {
  return T == varSmallint || T == varInteger || T == varShortInt || T == varByte || T == varWord || T == varLongWord ||
         T == varInt64 || T == varBoolean;
}
bool IsStrType(uint16_t T) { return T == varString || T == varOleStr; }
} // namespace

const char* VarTypeName(uint16_t T) {
  if (T & varArray) return "Array";
  switch (T & varTypeMask) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varDispatch: return "Dispatch";
    case varError: return "Error";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varUnknown: return "Unknown";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    default: return "Unknown";
  }
}

Variant Variant::Null() {
  Variant V;
  V.FType = varNull;
  return V;
}
Variant Variant::FromDate(double DateTime) {
  Variant V(DateTime);
  V.FType = varDate;
  return V;
}
Variant Variant::FromCurrency(double Value) {
  Variant V;
  V.FType = varCurrency;
  V.FInt = static_cast<int64_t>(std::llround(Value * 10000.0));
  return V;
}
Variant Variant::FromOleStr(const std::string& S) {
  Variant V(S);
  V.FType = varOleStr;
  return V;
}
Variant Variant::FromError(int32_t Code) {
  Variant V;
  V.FType = varError;
  V.FInt = Code;
  return V;
}

Variant Variant::FromInterface(std::shared_ptr<IInterface> Intf, uint16_t Type) {
  if (Type != varDispatch && Type != varUnknown) throw EVariantError("Invalid argument");
  Variant V;
  V.FType = Type;
  V.FIntf = std::move(Intf);
  return V;
}

int64_t Variant::AsInt64() const {
  if (IsIntType(FType)) return FInt;
  switch (FType) {
    case varEmpty: return 0;
    case varSingle:
    case varDouble:
    case varDate: {
      if (!(std::fabs(FDouble) < 9.2e18)) CastError(FType, varInt64);
      return static_cast<int64_t>(std::nearbyint(FDouble)); // banker's rounding like the original
    }
    case varCurrency: return static_cast<int64_t>(std::nearbyint(FInt / 10000.0));
    case varString:
    case varOleStr: {
      int64_t V;
      if (TryStrToInt64(FStr, V)) return V;
      double D;
      if (TryStrToFloat(FStr, D) && std::fabs(D) < 9.2e18) return static_cast<int64_t>(std::nearbyint(D));
      if (SameText(Trim(FStr), "True")) return -1;
      if (SameText(Trim(FStr), "False")) return 0;
      CastError(FType, varInt64);
    }
    default: CastError(FType, varInt64);
  }
}

int32_t Variant::AsInteger() const {
  int64_t V = AsInt64();
  if (V < INT32_MIN || V > INT32_MAX)
    throw EVariantError("Arithmetic overflow converting variant of type (%s) into type (Integer)",
                        {VarTypeName(FType)});
  if (FType == varBoolean) return V ? -1 : 0;
  return static_cast<int32_t>(V);
}

double Variant::AsDouble() const {
  if (IsIntType(FType)) return FType == varBoolean ? (FInt ? -1.0 : 0.0) : static_cast<double>(FInt);
  switch (FType) {
    case varEmpty: return 0;
    case varSingle:
    case varDouble:
    case varDate: return FDouble;
    case varCurrency: return FInt / 10000.0;
    case varString:
    case varOleStr: {
      double D;
      if (TryStrToFloat(FStr, D)) return D;
      CastError(FType, varDouble);
    }
    default: CastError(FType, varDouble);
  }
}

bool Variant::AsBoolean() const {
  if (IsIntType(FType)) return FInt != 0;
  switch (FType) {
    case varEmpty: return false;
    case varSingle:
    case varDouble:
    case varDate: return FDouble != 0;
    case varCurrency: return FInt != 0;
    case varString:
    case varOleStr: {
      std::string S = Trim(FStr);
      if (SameText(S, "True")) return true;
      if (SameText(S, "False")) return false;
      double D;
      if (TryStrToFloat(S, D)) return D != 0;
      CastError(FType, varBoolean);
    }
    default: CastError(FType, varBoolean);
  }
}

std::string Variant::AsString() const {
  switch (FType) {
    case varEmpty: return "";
    case varBoolean: return FInt ? "True" : "False";
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return IntToStr(FInt);
    case varSingle:
    case varDouble: return FloatToStr(FDouble);
    case varCurrency: return CurrToStr(FInt / 10000.0);
    case varDate: return DateTimeToStr(FDouble);
    case varString:
    case varOleStr: return FStr;
    default: CastError(FType, varString);
  }
}

Variant Variant::AsType(uint16_t T) const {
  if (T == FType) return *this;
  switch (T) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varSmallint: return Variant(static_cast<int16_t>(AsInteger()));
    case varInteger: return Variant(AsInteger());
    case varShortInt: {
      Variant V(AsInteger());
      V.FType = varShortInt;
      V.FInt = static_cast<int8_t>(V.FInt);
      return V;
    }
    case varByte: return Variant(static_cast<uint8_t>(AsInteger()));
    case varWord: {
      Variant V(AsInteger());
      V.FType = varWord;
      V.FInt = static_cast<uint16_t>(V.FInt);
      return V;
    }
    case varLongWord: return Variant(static_cast<uint32_t>(AsInt64()));
    case varInt64: return Variant(AsInt64());
    case varSingle: return Variant(static_cast<float>(AsDouble()));
    case varDouble: return Variant(AsDouble());
    case varCurrency: return FromCurrency(AsDouble());
    case varDate: {
      if (IsStrType(FType)) return FromDate(StrToDateTime(FStr));
      return FromDate(AsDouble());
    }
    case varBoolean: return Variant(AsBoolean());
    case varString: return Variant(AsString());
    case varOleStr: return FromOleStr(AsString());
    default: CastError(FType, T);
  }
}

// ---- Arrays -------------------------------------------------------------------------------
Variant VarArrayCreate(int Low, int High, uint16_t T) {
  if (High < Low - 1) throw EVariantError("Invalid argument");
  Variant V;
  V.FType = static_cast<uint16_t>(varArray | T);
  V.FArray = std::make_shared<Variant::ArrayData>();
  V.FArray->Low = Low;
  size_t Count = static_cast<size_t>(High - Low + 1);
  if (T == varByte) {
    V.FArray->IsBytes = true;
    V.FArray->Bytes.assign(Count, '\0');
  } else if (T == varVariant)
    V.FArray->Items.resize(Count);
  else
    V.FArray->Items.assign(Count, (T == varString || T == varOleStr) ? Variant(std::string()) : Variant(0).AsType(T));
  return V;
}

Variant VarArrayOf(std::initializer_list<Variant> Values) {
  Variant V = VarArrayCreate(0, static_cast<int>(Values.size()) - 1, varVariant);
  int I = 0;
  for (const auto& E : Values) V.PutElement(I++, E);
  return V;
}

Variant VarArrayOfBytes(int Low, const void* Data, size_t Count) {
  Variant V;
  V.FType = static_cast<uint16_t>(varArray | varByte);
  V.FArray = std::make_shared<Variant::ArrayData>();
  V.FArray->Low = Low;
  V.FArray->IsBytes = true;
  if (Count) V.FArray->Bytes.assign(static_cast<const char*>(Data), Count);
  return V;
}

void* VarArrayLock(Variant& V) {
  if (!V.IsArray() || !V.FArray->IsBytes) throw EVariantError("Variant is not a byte array");
  V.Unique();
  V.FArray->Items.clear();
  return V.FArray->Bytes.data();
}
const void* VarArrayLock(const Variant& V) {
  if (!V.IsArray() || !V.FArray->IsBytes) throw EVariantError("Variant is not a byte array");
  return V.FArray->Bytes.data();
}

void Variant::Unique() {
  if (FArray && FArray.use_count() > 1) FArray = std::make_shared<ArrayData>(*FArray);
}

int Variant::ArrayLowBound() const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  return FArray->Low;
}
int Variant::ArrayHighBound() const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  return FArray->Low + static_cast<int>(FArray->Count()) - 1;
}
const Variant& Variant::GetElement(int Index) const {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  int I = Index - FArray->Low;
  if (I < 0 || I >= static_cast<int>(FArray->Count())) throw EVariantError("Variant array index out of bounds");
  if (FArray->IsBytes && FArray->Items.size() != FArray->Bytes.size()) {
    FArray->Items.clear();
    FArray->Items.reserve(FArray->Bytes.size());
    for (char C : FArray->Bytes) FArray->Items.emplace_back(static_cast<uint8_t>(C));
  }
  return FArray->Items[I];
}
void Variant::PutElement(int Index, const Variant& V) {
  if (!IsArray()) throw EVariantError("Variant is not an array");
  Unique();
  int I = Index - FArray->Low;
  if (I < 0 || I >= static_cast<int>(FArray->Count())) throw EVariantError("Variant array index out of bounds");
  if (FArray->IsBytes) {
    FArray->Items.clear();
    FArray->Bytes[static_cast<size_t>(I)] = static_cast<char>(V.FType == varByte ? V.FInt : V.AsType(varByte).FInt);
    return;
  }
  uint16_t ElemType = FType & varTypeMask;
  if (ElemType == varVariant || V.FType == ElemType)
    FArray->Items[I] = V;
  else
    FArray->Items[I] = V.AsType(ElemType);
}

int VarArrayLowBound(const Variant& V, int Dim) {
  if (Dim != 1) throw EVariantError("Variant array bounds error");
  return V.ArrayLowBound();
}
int VarArrayHighBound(const Variant& V, int Dim) {
  if (Dim != 1) throw EVariantError("Variant array bounds error");
  return V.ArrayHighBound();
}
int VarArrayDimCount(const Variant& V) { return V.IsArray() ? 1 : 0; }

std::string VarToStr(const Variant& V) { return V.IsNull() ? std::string() : V.AsString(); }
Variant VarAsType(const Variant& V, uint16_t T) { return V.AsType(T); }

// ---- Comparison and arithmetic ---------------------------------------------------------------
int Variant::Compare(const Variant& B) const {
  const Variant& A = *this;
  if (A.IsNull() || B.IsNull()) {
    if (A.IsNull() && B.IsNull()) return 0;
    return A.IsNull() ? -1 : 1;
  }
  if (IsStrType(A.FType) && IsStrType(B.FType)) return CompareStr(A.FStr, B.FStr);
  if (IsStrType(A.FType) || IsStrType(B.FType)) {
    // A string against a number compares as numbers when the string is one.
    double X, Y;
    if (TryStrToFloat(A.AsString(), X) && TryStrToFloat(B.AsString(), Y)) return X < Y ? -1 : X > Y ? 1 : 0;
    return CompareStr(A.AsString(), B.AsString());
  }
  if (IsIntType(A.FType) && IsIntType(B.FType) && A.FType != varBoolean && B.FType != varBoolean)
    return A.FInt < B.FInt ? -1 : A.FInt > B.FInt ? 1 : 0;
  double X = A.AsDouble(), Y = B.AsDouble();
  return X < Y ? -1 : X > Y ? 1 : 0;
}

bool operator==(const Variant& A, const Variant& B) {
  if (A.IsNull() || B.IsNull()) return A.IsNull() && B.IsNull();
  if (A.IsArray() || B.IsArray()) {
    if (!A.IsArray() || !B.IsArray()) return false;
    if (A.ArrayLowBound() != B.ArrayLowBound() || A.ArrayHighBound() != B.ArrayHighBound()) return false;
    if (A.FArray->IsBytes && B.FArray->IsBytes) return A.FArray->Bytes == B.FArray->Bytes;
    for (int I = A.ArrayLowBound(); I <= A.ArrayHighBound(); ++I)
      if (!(A.GetElement(I) == B.GetElement(I))) return false;
    return true;
  }
  if (A.IsEmpty() || B.IsEmpty()) return A.IsEmpty() && B.IsEmpty();
  const auto IsIntf = [](uint16_t T) { return T == varDispatch || T == varUnknown; };
  if (IsIntf(A.FType) || IsIntf(B.FType)) return A.FType == B.FType && A.FIntf == B.FIntf;
  return A.Compare(B) == 0;
}

namespace {
template <class IntOp, class FloatOp>
Variant Arith(const Variant& A, const Variant& B, IntOp IOp, FloatOp FOp, bool AllowInt) {
  if (A.IsNull() || B.IsNull()) return Variant::Null();
  uint16_t TA = A.VarType(), TB = B.VarType();
  if (AllowInt && (IsIntType(TA) || TA == varEmpty) && (IsIntType(TB) || TB == varEmpty)) {
    __int128 R = IOp(static_cast<__int128>(A.AsInt64()), static_cast<__int128>(B.AsInt64()));
    if (R >= INT32_MIN && R <= INT32_MAX && TA != varInt64 && TB != varInt64) return Variant(static_cast<int32_t>(R));
    if (R >= INT64_MIN && R <= INT64_MAX) return Variant(static_cast<int64_t>(R));
    return Variant(static_cast<double>(R));
  }
  double R = FOp(A.AsDouble(), B.AsDouble());
  if (TA == varDate || TB == varDate) return Variant::FromDate(R);
  if (TA == varCurrency || TB == varCurrency) return Variant::FromCurrency(R);
  return Variant(R);
}
} // namespace

Variant operator+(const Variant& A, const Variant& B) {
  if (IsStrType(A.VarType()) && IsStrType(B.VarType())) return Variant(A.AsString() + B.AsString());
  return Arith(
      A, B, [](__int128 X, __int128 Y) { return X + Y; }, [](double X, double Y) { return X + Y; }, true);
}
Variant operator-(const Variant& A, const Variant& B) {
  return Arith(
      A, B, [](__int128 X, __int128 Y) { return X - Y; }, [](double X, double Y) { return X - Y; }, true);
}
Variant operator*(const Variant& A, const Variant& B) {
  return Arith(
      A, B, [](__int128 X, __int128 Y) { return X * Y; }, [](double X, double Y) { return X * Y; }, true);
}
Variant operator/(const Variant& A, const Variant& B) {
  if (!A.IsNull() && !B.IsNull() && B.AsDouble() == 0) throw EZeroDivide("Floating point division by zero");
  return Arith(
      A, B, [](__int128 X, __int128) { return X; }, [](double X, double Y) { return X / Y; }, false);
}
