// TParam and TParams.
#include "db/params.h"

#include "db/fielddefs.h"
#include "rtl/filer.h"

#include <cstring>

using namespace dbconsts;

// Keeps named, typed parameters: each TParam couples a field type, a variant value and a bound
// flag, and TParams is the collection that looks them up by name. The typed setters change type,
// value and flag together, while SetValue settles the type only if it is still unknown.
// GetDataSize, GetData and SetData move the value through a raw buffer whose layout follows
// FDataType, so the type must be right before a buffer is touched. Lookups by name go through
// FindParam; ParamByName adds the error for a missing name.
QX_BEGIN_CLASS(TParam, "DB")
b.Property("DataType", &TParam::DataType, &TParam::SetDataType).Default(ftUnknown);
b.Property("Name", &TParam::Name, &TParam::SetName);
b.Property("ParamType", &TParam::ParamType, &TParam::SetParamType).Default(ptUnknown);
b.Property("Value", &TParam::Value, &TParam::SetValue).Stored(&TParam::Bound);
QX_END_CLASS(TParam)
QX_IMPLEMENT_CLASS(TParams, "DB")

TParam::TParam(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the whole state from another TParam, name and bound flag included. A TField source gives
// its name, type and value, and other sources go to the base class.
void TParam::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TParam*>(Source)) {
    FName = P->FName;
    FDataType = P->FDataType;
    FParamType = P->FParamType;
    FValue = P->FValue;
    FBound = P->FBound;
    return;
  }
  if (auto* F = dynamic_cast<TField*>(Source)) {
    AssignField(F);
    return;
  }
  TCollectionItem::Assign(Source);
}

// A field receives the value alone; type, name and bound flag play no part.
void TParam::AssignTo(TPersistent* Dest) {
  if (auto* F = dynamic_cast<TField*>(Dest)) {
    F->SetAsVariant(FValue);
    return;
  }
  TCollectionItem::AssignTo(Dest);
}

// Unlike AssignFieldValue, this also renames the parameter after the field. FParamType stays as it
// was in both.
void TParam::AssignField(TField* Field) {
  if (!Field) return;
  FName = Field->FieldName();
  AssignFieldValue(Field, Field->AsVariant());
}

void TParam::AssignFieldValue(TField* Field, const Variant& Value) {
  if (!Field) return;
  // An auto-increment field yields a plain ftInteger parameter; other types carry over unchanged.
  FDataType = Field->DataType() == ftAutoInc ? ftInteger : Field->DataType();
  FValue = Value;
  FBound = true;
}

// Null is a value: the type and FBound stay as they are. SetBound(false) instead leaves an empty
// Variant.
void TParam::Clear() { FValue = Variant::Null(); }

void TParam::SetBound(bool Value) {
  FBound = Value;
  if (!Value) FValue = Variant();
}

void TParam::SetDataType(TFieldType Value) {
  FDataType = Value;
  if (FValue.IsNull() || FValue.IsEmpty()) return;
  // Keep the value in a form that matches the new type when it converts.
  try {
    // The argument is FValue itself, by reference. This works because each converting case of
    // SetTyped builds its new Variant in full before assigning it. If the conversion throws, the
    // value becomes empty but the new type stays.
    SetTyped(FValue, Value);
  } catch (const Exception&) { FValue = Variant(); }
}

// Stores Value in the variant form that suits Type, without touching FDataType or FBound. Types
// not listed, ftBytes and ftVarBytes among them, keep the value as it came.
void TParam::SetTyped(const Variant& Value, TFieldType Type) {
  switch (Type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: FValue = Variant(Value.AsString()); break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: FValue = Variant(Value.AsInteger()); break;
    case ftBoolean: FValue = Variant(Value.AsBoolean()); break;
    case ftFloat: FValue = Variant(Value.AsDouble()); break;
    case ftCurrency:
    case ftBCD: FValue = Variant::FromCurrency(Value.AsDouble()); break;
    case ftDate:
    case ftTime:
    case ftDateTime: FValue = Variant::FromDate(Value.AsDouble()); break;
    default: FValue = Value; break;
  }
}

// The first value given to an untyped parameter fixes its type: a varInteger makes it ftInteger.
// Once the type is known, later values are stored unconverted and the type stays.
void TParam::SetValue(const Variant& Value) {
  if (FDataType == ftUnknown) {
    switch (Value.VarType() & varTypeMask) {
      case varSmallint:
      case varShortInt:
      case varByte: FDataType = ftSmallint; break;
      case varWord: FDataType = ftWord; break;
      case varInteger:
      case varLongWord:
      case varInt64: FDataType = ftInteger; break;
      case varSingle:
      case varDouble: FDataType = ftFloat; break;
      case varCurrency: FDataType = ftCurrency; break;
      case varDate: FDataType = ftDateTime; break;
      case varBoolean: FDataType = ftBoolean; break;
      case varString:
      case varOleStr: FDataType = ftString; break;
      default: break;
    }
  }
  FValue = Value;
  // Null still counts as bound; only an empty Variant unbinds the parameter.
  FBound = !Value.IsEmpty();
}

// The typed getters return a neutral result (empty text, 0 or false) when IsNull() holds, so they
// don't convert a null value.
std::string TParam::AsString() const { return IsNull() ? std::string() : FValue.AsString(); }
// Each SetAs method overrides whatever type was there before and marks the parameter bound.
void TParam::SetAsString(const std::string& Value) {
  FDataType = ftString;
  FValue = Variant(Value);
  FBound = true;
}
int32_t TParam::AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
void TParam::SetAsInteger(int32_t Value) {
  FDataType = ftInteger;
  FValue = Variant(Value);
  FBound = true;
}
void TParam::SetAsSmallInt(int16_t Value) {
  FDataType = ftSmallint;
  FValue = Variant(static_cast<int32_t>(Value));
  FBound = true;
}
// GetData later narrows the number to 16 bits, so only 0 to 65535 comes through intact.
void TParam::SetAsWord(int32_t Value) {
  FDataType = ftWord;
  FValue = Variant(Value);
  FBound = true;
}
double TParam::AsFloat() const { return IsNull() ? 0 : FValue.AsDouble(); }
void TParam::SetAsFloat(double Value) {
  FDataType = ftFloat;
  FValue = Variant(Value);
  FBound = true;
}
void TParam::SetAsCurrency(double Value) {
  FDataType = ftCurrency;
  FValue = Variant::FromCurrency(Value);
  FBound = true;
}
// Held in the same currency form as SetAsCurrency; the type alone makes GetData write 34 bytes
// here instead of 8.
void TParam::SetAsBCD(double Value) {
  FDataType = ftBCD;
  FValue = Variant::FromCurrency(Value);
  FBound = true;
}
bool TParam::AsBoolean() const { return !IsNull() && FValue.AsBoolean(); }
void TParam::SetAsBoolean(bool Value) {
  FDataType = ftBoolean;
  FValue = Variant(Value);
  FBound = true;
}
TDateTime TParam::AsDateTime() const { return IsNull() ? 0 : FValue.AsDateTime(); }
// Date, time and date-time values share one variant form. FDataType alone tells GetData which
// native form to write.
void TParam::SetAsDate(TDateTime Value) {
  FDataType = ftDate;
  FValue = Variant::FromDate(Value);
  FBound = true;
}
void TParam::SetAsTime(TDateTime Value) {
  FDataType = ftTime;
  FValue = Variant::FromDate(Value);
  FBound = true;
}
void TParam::SetAsDateTime(TDateTime Value) {
  FDataType = ftDateTime;
  FValue = Variant::FromDate(Value);
  FBound = true;
}
void TParam::SetAsMemo(const std::string& Value) {
  FDataType = ftMemo;
  FValue = Variant(Value);
  FBound = true;
}
void TParam::SetAsBlob(const std::string& Value) {
  FDataType = ftBlob;
  FValue = Variant(Value);
  FBound = true;
}

void TParam::LoadFromStream(TStream* Stream, TFieldType BlobType) {
  TStringStream S;
  S.CopyFrom(Stream, 0);
  // Set after the copy, so a stream that throws while being read leaves the parameter unchanged.
  FDataType = BlobType;
  FValue = Variant(S.DataString());
  FBound = true;
}

void TParam::LoadFromFile(const std::string& FileName, TFieldType BlobType) {
  // Other programs may read the file meanwhile but not write to it; it closes when F goes out of
  // scope.
  TFileStream F(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&F, BlobType);
}

// The number of bytes GetData will write, so the two switches must change together. The text "abc"
// needs 4 bytes as ftString (terminator), 5 as ftVarBytes (length prefix) and 3 as ftBlob.
int TParam::GetDataSize() const {
  switch (FDataType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: return static_cast<int>(AsString().size()) + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean: return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime: return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime: return 8;
    case ftBCD: return 34;
    case ftBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return static_cast<int>(AsString().size());
    case ftVarBytes: return static_cast<int>(AsString().size()) + 2;
    default: DatabaseErrorFmt(SInvalidFieldTypeParam, {FName});
  }
}

// Buffer must have room for GetDataSize() bytes. Values go through memcpy, so the buffer needs no
// particular alignment.
void TParam::GetData(void* Buffer) const {
  auto* B = static_cast<char*>(Buffer);
  switch (FDataType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
      std::string S = AsString();
      std::memcpy(B, S.c_str(), S.size() + 1);
      break;
    }
    case ftSmallint:
    case ftBoolean: {
      // A boolean travels as a 16-bit 1 or 0, the same width as a small integer.
      auto V = static_cast<int16_t>(FDataType == ftBoolean ? (AsBoolean() ? 1 : 0) : AsInteger());
      std::memcpy(B, &V, 2);
      break;
    }
    case ftWord: {
      auto V = static_cast<uint16_t>(AsInteger());
      std::memcpy(B, &V, 2);
      break;
    }
    case ftInteger:
    case ftAutoInc: {
      int32_t V = AsInteger();
      std::memcpy(B, &V, 4);
      break;
    }
    case ftDate: {
      int32_t V = DateTimeToNativeDate(AsDateTime());
      std::memcpy(B, &V, 4);
      break;
    }
    case ftTime: {
      int32_t V = DateTimeToNativeTime(AsDateTime());
      std::memcpy(B, &V, 4);
      break;
    }
    case ftDateTime: {
      double V = DateTimeToNativeStamp(AsDateTime());
      std::memcpy(B, &V, 8);
      break;
    }
    case ftFloat:
    case ftCurrency: {
      double V = AsFloat();
      std::memcpy(B, &V, 8);
      break;
    }
    case ftBCD:
      if (!CurrToBCDBytes(AsFloat(), B)) DatabaseErrorFmt(SFieldOutOfRange, {FName});
      break;
    case ftVarBytes: {
      std::string S = AsString();
      // A 16-bit length goes ahead of the bytes: "abc" is written as 3, then its three bytes.
      auto L = static_cast<uint16_t>(S.size());
      std::memcpy(B, &L, 2);
      std::memcpy(B + 2, S.data(), S.size());
      break;
    }
    // Blob and byte types are written bare, with neither terminator nor length; the reader must
    // know the size from GetDataSize.
    default: {
      std::string S = AsString();
      std::memcpy(B, S.data(), S.size());
      break;
    }
  }
}

// Reads the layout GetData writes for the current FDataType, which must therefore be set first.
// Text must end in a zero byte, as no length is passed.
void TParam::SetData(const void* Buffer) {
  const auto* B = static_cast<const char*>(Buffer);
  switch (FDataType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: FValue = Variant(std::string(B)); break;
    case ftSmallint: {
      int16_t V;
      std::memcpy(&V, B, 2);
      FValue = Variant(static_cast<int32_t>(V));
      break;
    }
    case ftBoolean: {
      int16_t V;
      std::memcpy(&V, B, 2);
      FValue = Variant(V != 0);
      break;
    }
    case ftWord: {
      // Unsigned, so two bytes of 0xFF give 65535 and not -1.
      uint16_t V;
      std::memcpy(&V, B, 2);
      FValue = Variant(static_cast<int32_t>(V));
      break;
    }
    case ftInteger:
    case ftAutoInc: {
      int32_t V;
      std::memcpy(&V, B, 4);
      FValue = Variant(V);
      break;
    }
    case ftDate: {
      int32_t V;
      std::memcpy(&V, B, 4);
      FValue = Variant::FromDate(NativeDateToDateTime(V));
      break;
    }
    case ftTime: {
      int32_t V;
      std::memcpy(&V, B, 4);
      FValue = Variant::FromDate(NativeTimeToDateTime(V));
      break;
    }
    case ftDateTime: {
      double V;
      std::memcpy(&V, B, 8);
      FValue = Variant::FromDate(NativeStampToDateTime(V));
      break;
    }
    case ftFloat: {
      double V;
      std::memcpy(&V, B, 8);
      FValue = Variant(V);
      break;
    }
    case ftCurrency: {
      double V;
      std::memcpy(&V, B, 8);
      FValue = Variant::FromCurrency(V);
      break;
    }
    case ftBCD: {
      double V;
      if (!BCDBytesToCurr(B, V)) DatabaseErrorFmt(SFieldOutOfRange, {FName});
      FValue = Variant::FromCurrency(V);
      break;
    }
    // Blob and byte types end up here too: they can be written by GetData but not read back.
    default: DatabaseErrorFmt(SInvalidFieldTypeParam, {FName});
  }
  FBound = true;
}

// ---- TParams ---------------------------------------------------------------------------

TParams::TParams() : TCollection(TParam::StaticClass()) {}
// The owner serves ParamByName, which names it in its error when it is a component.
TParams::TParams(TPersistent* AOwner) : TCollection(TParam::StaticClass()), FOwner(AOwner) {}

TParam* TParams::AddParam(TParam* Value) {
  Value->SetCollection(this);
  return Value;
}

// Takes the parameter out of the collection without deleting it here.
void TParams::RemoveParam(TParam* Value) { Value->SetCollection(nullptr); }

TParam* TParams::CreateParam(TFieldType FldType, const std::string& ParamName, TParamType ParamType) {
  // The cast holds because the constructors register TParam as the item class.
  auto* P = static_cast<TParam*>(Add());
  P->SetName(ParamName);
  P->SetDataType(FldType);
  P->SetParamType(ParamType);
  return P;
}

// A linear search that ignores case; of duplicate names the first wins, and nullptr means none.
TParam* TParams::FindParam(const std::string& Value) const {
  for (int I = 0; I < Count(); ++I)
    if (AnsiSameText(Items(I)->Name(), Value)) return Items(I);
  return nullptr;
}

TParam* TParams::ParamByName(const std::string& Value) const {
  TParam* P = FindParam(Value);
  if (!P) {
    auto* C = dynamic_cast<TComponent*>(FOwner);
    DatabaseErrorFmt(SParameterNotFound, {Value}, C);
  }
  return P;
}

// Matches by name and copies the entire parameter, type and bound flag included. Names absent here
// are skipped; if Value repeats a name, its last entry wins.
void TParams::AssignValues(TParams* Value) {
  for (int I = 0; I < Value->Count(); ++I) {
    TParam* Src = Value->Items(I);
    if (TParam* P = FindParam(Src->Name())) P->Assign(Src);
  }
}

void TParams::GetParamList(std::vector<TParam*>& List, const std::string& ParamNames) const {
  List.clear();
  // An unknown name raises here, with the names before it already in List.
  for (const std::string& N : SplitFieldNames(ParamNames)) List.push_back(ParamByName(N));
}

// Compares position by position, so order matters. Names must match in case too, unlike in
// FindParam.
bool TParams::IsEqual(TParams* Value) const {
  if (Count() != Value->Count()) return false;
  for (int I = 0; I < Count(); ++I) {
    TParam *A = Items(I), *B = Value->Items(I);
    if (A->Name() != B->Name() || A->DataType() != B->DataType() || A->ParamType() != B->ParamType() ||
        A->Bound() != B->Bound() || !(A->Value() == B->Value()))
      return false;
  }
  return true;
}

Variant TParams::ParamValues(const std::string& ParamName) const {
  std::vector<TParam*> L;
  GetParamList(L, ParamName);
  if (L.size() == 1) return L[0]->Value();
  // Several names give a variant array from 0, in the order of the names: three names make bounds
  // 0 to 2.
  Variant V = VarArrayCreate(0, static_cast<int>(L.size()) - 1, varVariant);
  for (size_t I = 0; I < L.size(); ++I) V.PutElement(static_cast<int>(I), L[I]->Value());
  return V;
}

void TParams::SetParamValues(const std::string& ParamName, const Variant& Value) {
  std::vector<TParam*> L;
  GetParamList(L, ParamName);
  if (L.size() == 1 && !Value.IsArray()) {
    L[0]->SetValue(Value);
    return;
  }
  // Counts from the array's own low bound: with a low bound of 1, the first two names take
  // elements 1 and 2. A single name given an array takes its first element.
  for (size_t I = 0; I < L.size(); ++I) L[I]->SetValue(Value.GetElement(Value.ArrayLowBound() + int(I)));
}

// The collection is written only when it holds something. Both lambdas keep the bare Params
// pointer, so it must outlive their use by the filer.
void DefineParamData(TFiler* Filer, TParams* Params, const std::string& Name) {
  Filer->DefineProperty(
      Name,
      [Params](TReader* Reader) {
        Reader->ReadValue();
        Reader->ReadCollection(Params);
      },
      [Params](TWriter* Writer) { Writer->WriteCollection(Params); }, Params->Count() > 0);
}
