// TFiler and TReader: reading component images into components through the reflection.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "filer_internal.h"
#include "rtl/filer.h"

QX_IMPLEMENT_CLASS(TFiler, "Classes")
QX_IMPLEMENT_CLASS(TReader, "Classes")
QX_IMPLEMENT_CLASS(EParserError, "Classes")

TFiler::TFiler(TStream* Stream) : FStream(Stream) {}
TFiler::~TFiler() = default;

namespace {

TReaderErrorPolicy& ErrorPolicy() {
  static TReaderErrorPolicy P;
  return P;
}

std::vector<TComponent*>*& GlobalLoaded() {
  static std::vector<TComponent*>* G = nullptr;
  return G;
}

std::vector<std::vector<TComponent*>*>& GlobalLoadedStack() {
  static std::vector<std::vector<TComponent*>*> S;
  return S;
}

bool IsIntType(TValueType T) { return T == vaInt8 || T == vaInt16 || T == vaInt32 || T == vaInt64; }

// Raised for a value that does not fit the property; the value has been consumed, so the
// reader may go on when the error is handled.
class EValueMismatch : public EReadError {
 public:
  using EReadError::EReadError;
};

} // namespace

TReaderErrorPolicy SetReaderErrorPolicy(TReaderErrorPolicy Policy) {
  TReaderErrorPolicy Old = std::move(ErrorPolicy());
  ErrorPolicy() = std::move(Policy);
  return Old;
}

// ---- Identifier maps of integer properties ------------------------------------------------

namespace filer_internal {

std::vector<TIntConsts>& IntConsts() {
  static std::vector<TIntConsts> L;
  return L;
}

const TIntConsts* FindIntConsts(PTypeInfo T) {
  for (const auto& C : IntConsts())
    if (C.Type == T || (C.Type && T && C.Type->Name == T->Name && C.Type->Kind == T->Kind)) return &C;
  return nullptr;
}

} // namespace filer_internal

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent) {
  filer_internal::IntConsts().push_back({IntegerType, std::move(IdentToInt), std::move(IntToIdent)});
}

// ---- Global loading -------------------------------------------------------------------

void BeginGlobalLoading() {
  GlobalLoadedStack().push_back(GlobalLoaded());
  GlobalLoaded() = new std::vector<TComponent*>();
}

void NotifyGlobalLoading() {
  std::vector<TComponent*>* G = GlobalLoaded();
  if (!G) return;
  // Loaded may load further components; walk by index.
  for (size_t I = 0; I < G->size(); ++I) (*G)[I]->Loaded();
}

void EndGlobalLoading() {
  delete GlobalLoaded();
  GlobalLoaded() = GlobalLoadedStack().empty() ? nullptr : GlobalLoadedStack().back();
  if (!GlobalLoadedStack().empty()) GlobalLoadedStack().pop_back();
}

// ---- TReader --------------------------------------------------------------------------

// Bounds the nesting of components, collections and lists an image may ask for.
struct TReader::TDepthGuard {
  explicit TDepthGuard(TReader* R) : Reader(R) {
    if (++Reader->FDepth > qx::rtl::MaxImageNesting) {
      --Reader->FDepth;
      Reader->ReadError("Invalid stream format");
    }
  }
  ~TDepthGuard() { --Reader->FDepth; }
  TReader* Reader;
};

TReader::TReader(TStream* Stream, int) : TFiler(Stream) {}

TReader::~TReader() = default;

void TReader::ReadError(const std::string& Message) { throw EReadError(Message); }

void TReader::PropValueError() { throw EValueMismatch("Invalid property value"); }

uint64_t TReader::Remaining() {
  int64_t Size = FStream->Size(), Pos = FStream->Position();
  return Size > Pos ? static_cast<uint64_t>(Size - Pos) : 0;
}

int64_t TReader::Position() { return FStream->Position(); }

uint8_t TReader::ReadByte() {
  uint8_t B = 0;
  if (FStream->Read(&B, 1) != 1) ReadError("Stream read error");
  return B;
}

uint64_t TReader::ReadUint(int Bytes) {
  uint8_t B[8];
  if (FStream->Read(B, Bytes) != Bytes) ReadError("Stream read error");
  uint64_t V = 0;
  for (int I = 0; I < Bytes; ++I) V |= uint64_t(B[I]) << (8 * I);
  return V;
}

std::string TReader::ReadBytes(uint64_t Count) {
  // Every length comes from the image: check it against what the stream holds before
  // allocating anything.
  if (Count > Remaining()) ReadError("Stream read error");
  std::string S(Count, '\0');
  if (Count && FStream->Read(S.data(), static_cast<int32_t>(Count)) != static_cast<int32_t>(Count))
    ReadError("Stream read error");
  return S;
}

void TReader::SkipBytes(uint64_t Count) {
  if (Count > Remaining()) ReadError("Stream read error");
  FStream->Seek(static_cast<int64_t>(Count), soFromCurrent);
}

TValueType TReader::ReadValue() {
  uint8_t B = ReadByte();
  if (B > vaUTF8String) ReadError("Invalid stream format");
  return static_cast<TValueType>(B);
}

TValueType TReader::NextValue() {
  TValueType T = ReadValue();
  FStream->Seek(-1, soFromCurrent);
  return T;
}

void TReader::CheckValue(TValueType Value) {
  if (ReadValue() != Value) {
    FStream->Seek(-1, soFromCurrent);
    SkipValue();
    PropValueError();
  }
}

bool TReader::EndOfList() {
  uint8_t B = ReadByte();
  FStream->Seek(-1, soFromCurrent);
  return B == vaNull;
}

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() {
  if (ReadByte() != vaNull) ReadError("Invalid stream format");
}

int64_t TReader::ReadIntOf(TValueType T) {
  switch (T) {
    case vaInt8: return static_cast<int8_t>(ReadUint(1));
    case vaInt16: return static_cast<int16_t>(ReadUint(2));
    case vaInt32: return static_cast<int32_t>(ReadUint(4));
    case vaInt64: return static_cast<int64_t>(ReadUint(8));
    default: ReadError("Invalid stream format");
  }
}

int64_t TReader::ReadInt64() {
  TValueType T = ReadValue();
  if (IsIntType(T)) return ReadIntOf(T);
  FStream->Seek(-1, soFromCurrent);
  SkipValue();
  PropValueError();
}

int32_t TReader::ReadInteger() {
  int64_t V = ReadInt64();
  if (V < INT32_MIN || V > INT32_MAX) PropValueError();
  return static_cast<int32_t>(V);
}

bool TReader::ReadBoolean() {
  TValueType T = ReadValue();
  if (T == vaTrue) return true;
  if (T == vaFalse) return false;
  FStream->Seek(-1, soFromCurrent);
  SkipValue();
  PropValueError();
}

char TReader::ReadChar() {
  std::string S = ReadString();
  if (S.size() != 1) PropValueError();
  return S[0];
}

double TReader::ReadFloat() {
  TValueType T = ReadValue();
  switch (T) {
    case vaExtended: {
      long double V = qx::rtl::DecodeExtended(ReadBytes(10));
      return static_cast<double>(V);
    }
    case vaSingle: {
      float F;
      std::string B = ReadBytes(4);
      std::memcpy(&F, B.data(), 4);
      return F;
    }
    case vaDate: {
      double D;
      std::string B = ReadBytes(8);
      std::memcpy(&D, B.data(), 8);
      return D;
    }
    case vaCurrency: return static_cast<double>(static_cast<int64_t>(ReadUint(8))) / 10000.0;
    default:
      if (IsIntType(T)) return static_cast<double>(ReadIntOf(T));
      FStream->Seek(-1, soFromCurrent);
      SkipValue();
      PropValueError();
  }
}

float TReader::ReadSingle() { return static_cast<float>(ReadFloat()); }
double TReader::ReadCurrency() { return ReadFloat(); }
double TReader::ReadDate() { return ReadFloat(); }

std::string TReader::ReadString() {
  TValueType T = ReadValue();
  qx::rtl::TImageValue V;
  V.Type = T;
  switch (T) {
    case vaString: V.Bytes = ReadBytes(ReadByte()); break;
    case vaLString:
    case vaUTF8String: V.Bytes = ReadBytes(ReadUint(4)); break;
    case vaWString: {
      uint64_t N = ReadUint(4);
      if (N > Remaining() / 2) ReadError("Stream read error");
      V.Bytes = ReadBytes(N * 2);
      break;
    }
    default:
      FStream->Seek(-1, soFromCurrent);
      SkipValue();
      PropValueError();
  }
  return qx::rtl::StringValueUtf8(V);
}

std::string TReader::ReadIdent() {
  TValueType T = ReadValue();
  switch (T) {
    case vaIdent: return ReadBytes(ReadByte());
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default:
      FStream->Seek(-1, soFromCurrent);
      SkipValue();
      PropValueError();
  }
}

std::string TReader::ReadStr() { return ReadBytes(ReadByte()); }

Variant TReader::ReadVariant() {
  TValueType T = NextValue();
  switch (T) {
    case vaNil: ReadValue(); return Variant();
    case vaNull: ReadValue(); return Variant::Null();
    case vaInt8:
    case vaInt16:
    case vaInt32: return Variant(ReadInteger());
    case vaInt64: return Variant(ReadInt64());
    case vaExtended: return Variant(ReadFloat());
    case vaSingle: return Variant(ReadSingle());
    case vaCurrency: return Variant::FromCurrency(ReadCurrency());
    case vaDate: return Variant::FromDate(ReadDate());
    case vaString:
    case vaLString:
    case vaUTF8String: return Variant(ReadString());
    case vaWString: return Variant::FromOleStr(ReadString());
    case vaFalse:
    case vaTrue: return Variant(ReadBoolean());
    default: SkipValue(); PropValueError();
  }
}

void TReader::ReadSignature() {
  std::string S = ReadBytes(4);
  if (S != "TPF0") ReadError("Invalid stream format");
}

void TReader::ReadPrefix(TFilerFlags& Flags, int& AChildPos) {
  Flags = 0;
  AChildPos = 0;
  uint8_t B = ReadByte();
  if ((B & 0xF0) != 0xF0) {
    FStream->Seek(-1, soFromCurrent);
    return;
  }
  Flags = B & 0x0F;
  if (Flags & ffChildPos) {
    TValueType T = ReadValue();
    if (!IsIntType(T) || T == vaInt64) ReadError("Invalid stream format");
    AChildPos = static_cast<int>(ReadIntOf(T));
  }
}

void TReader::SkipSetBody() {
  while (uint8_t N = ReadByte()) SkipBytes(N);
}

void TReader::SkipValue() {
  TDepthGuard Depth(this);
  TValueType T = ReadValue();
  switch (T) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case qx::rtl::vaComponent: throw EReadError("Invalid property value");
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8: SkipBytes(1); break;
    case vaInt16: SkipBytes(2); break;
    case vaInt32:
    case vaSingle: SkipBytes(4); break;
    case vaInt64:
    case vaCurrency:
    case vaDate: SkipBytes(8); break;
    case vaExtended: SkipBytes(10); break;
    case vaString:
    case vaIdent: SkipBytes(ReadByte()); break;
    case vaLString:
    case vaUTF8String:
    case vaBinary: SkipBytes(ReadUint(4)); break;
    case vaWString: SkipBytes(ReadUint(4) * 2); break;
    case vaSet: SkipSetBody(); break;
    case vaCollection:
      while (!EndOfList()) {
        if (IsIntType(NextValue())) ReadIntOf(ReadValue());
        if (ReadValue() != vaList) ReadError("Invalid stream format");
        while (!EndOfList()) SkipProperty();
        ReadListEnd();
      }
      ReadListEnd();
      break;
  }
}

void TReader::SkipProperty() {
  ReadStr();
  SkipValue();
}

void TReader::SkipComponent(bool SkipHeader) {
  TDepthGuard Depth(this);
  if (SkipHeader) {
    TFilerFlags Flags;
    int Pos;
    ReadPrefix(Flags, Pos);
    ReadStr();
    ReadStr();
  }
  while (!EndOfList()) SkipProperty();
  ReadListEnd();
  while (!EndOfList()) SkipComponent(true);
  ReadListEnd();
}

bool TReader::Error(const std::string& Message) {
  bool Handled = false;
  if (OnError)
    OnError(this, Message, Handled);
  else if (ErrorPolicy())
    Handled = ErrorPolicy()(this, Message);
  return Handled;
}

void* TReader::FindMethod(TComponent* ARoot, const std::string& MethodName) {
  void* Address = ARoot ? ARoot->MethodAddress(MethodName) : nullptr;
  bool Err = Address == nullptr;
  if (OnFindMethod) OnFindMethod(this, MethodName, Address, Err);
  if (Err) throw EValueMismatch("Method '" + MethodName + "' not found");
  return Address;
}

TClass TReader::FindComponentClass(const std::string& ClassName) {
  TClass C = nullptr;
  if (OnFindComponentClass) OnFindComponentClass(this, ClassName, C);
  if (!C) C = GetClass(ClassName);
  if (!C || !C->InheritsFrom(TComponent::StaticClass())) throw EClassNotFound("Class " + ClassName + " not found");
  return C;
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  if (FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
  FPropName.clear();
  ReadData(this);
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
  FPropName.clear();
  if (ReadValue() != vaBinary) {
    FStream->Seek(-1, soFromCurrent);
    SkipValue();
    PropValueError();
  }
  std::string Data = ReadBytes(ReadUint(4));
  TMemoryStream M;
  if (!Data.empty()) M.WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
  M.SetPosition(0);
  ReadData(&M);
}

void TReader::ReadStringsProperty(TStrings* Strings) {
  ReadListBegin();
  std::vector<std::string> Lines;
  bool Bad = false;
  while (!EndOfList()) {
    TValueType T = NextValue();
    if (T == vaString || T == vaLString || T == vaUTF8String || T == vaWString) {
      Lines.push_back(ReadString());
    } else {
      // The rest of the list is read all the same, so that reading can go on.
      SkipValue();
      Bad = true;
    }
  }
  ReadListEnd();
  if (Bad) PropValueError();
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    for (const auto& L : Lines) Strings->Add(L);
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

void TReader::ReadCollection(TCollection* Collection) {
  TDepthGuard Depth(this);
  Collection->BeginUpdate();
  try {
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      if (IsIntType(NextValue())) ReadIntOf(ReadValue());
      TCollectionItem* Item = Collection->Add();
      if (ReadValue() != vaList) ReadError("Invalid stream format");
      while (!EndOfList()) ReadProperty(Item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

void TReader::AddFixup(TPersistent* Instance, PPropInfo Prop, const std::string& Name) {
  if (FFixups) {
    FFixups->push_back({Instance, Prop, Name});
    return;
  }
  filer_internal::AddGlobalFixup(Instance, Prop, FRoot, "", Name);
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo Prop) {
  PTypeInfo Type = Prop->PropType();
  switch (Type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: {
      TValueType T = NextValue();
      int64_t V;
      if (T == vaIdent) {
        std::string Ident = ReadIdent();
        const filer_internal::TIntConsts* C = filer_internal::FindIntConsts(Type);
        if (!C || !C->IdentToInt || !C->IdentToInt(Ident, V)) PropValueError();
      } else if (Type->Kind != tkInteger && (T == vaString || T == vaLString || T == vaUTF8String || T == vaWString)) {
        std::string S = ReadString();
        if (S.size() != 1) PropValueError();
        V = static_cast<unsigned char>(S[0]);
      } else {
        V = ReadInt64();
      }
      SetOrdProp(Instance, Prop, V);
      break;
    }
    case tkEnumeration: {
      std::string Ident = ReadIdent();
      int V = GetEnumValue(Type, Ident);
      if (V < 0) PropValueError();
      SetOrdProp(Instance, Prop, V);
      break;
    }
    case tkSet: {
      if (ReadValue() != vaSet) {
        FStream->Seek(-1, soFromCurrent);
        SkipValue();
        PropValueError();
      }
      PTypeInfo Comp = Type->CompType ? Type->CompType() : nullptr;
      uint32_t Bits = 0;
      bool Bad = false;
      while (true) {
        std::string S = ReadStr();
        if (S.empty()) break;
        int V = Comp ? GetEnumValue(Comp, S) : -1;
        if (V < 0 || V > 31)
          Bad = true;
        else
          Bits |= uint32_t(1) << V;
      }
      if (Bad) PropValueError();
      SetOrdProp(Instance, Prop, Bits);
      break;
    }
    case tkFloat: SetFloatProp(Instance, Prop, ReadFloat()); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(Instance, Prop, ReadString()); break;
    case tkInt64: SetInt64Prop(Instance, Prop, ReadInt64()); break;
    case tkVariant: SetVariantProp(Instance, Prop, ReadVariant()); break;
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        SetMethodProp(Instance, Prop, TMethod{});
        break;
      }
      std::string Name = ReadIdent();
      void* Code = FindMethod(FRoot, Name);
      SetMethodProp(Instance, Prop, TMethod{Code, static_cast<void*>(static_cast<TObject*>(FRoot))});
      break;
    }
    case tkClass: {
      TValueType T = NextValue();
      if (T == vaNil) {
        ReadValue();
        SetObjectProp(Instance, Prop, nullptr);
      } else if (T == vaIdent) {
        std::string Name = ReadIdent();
        if (OnReferenceName) OnReferenceName(this, Name);
        AddFixup(Instance, Prop, Name);
      } else if (T == vaCollection) {
        ReadValue();
        TObject* O = GetObjectProp(Instance, Prop);
        TCollection* C = O ? dynamic_cast<TCollection*>(O) : nullptr;
        if (!C) {
          FStream->Seek(-1, soFromCurrent);
          SkipValue();
          PropValueError();
        }
        ReadCollection(C);
      } else {
        SkipValue();
        PropValueError();
      }
      break;
    }
    default: SkipValue(); PropValueError();
  }
}

void TReader::ReadProperty(TPersistent* AInstance) {
  std::string Path = ReadStr();
  std::string Failure;
  try {
    TPersistent* Instance = AInstance;
    size_t Start = 0;
    std::string Seg;
    bool Lost = false;
    for (;;) {
      size_t Dot = Path.find('.', Start);
      Seg = Path.substr(Start, Dot == std::string::npos ? std::string::npos : Dot - Start);
      if (Dot == std::string::npos) break;
      PPropInfo P = GetPropInfo(Instance, Seg);
      TObject* O = P && P->Kind() == tkClass ? GetObjectProp(Instance, P) : nullptr;
      TPersistent* Next = O ? dynamic_cast<TPersistent*>(O) : nullptr;
      if (!Next) {
        Lost = true;
        break;
      }
      Instance = Next;
      Start = Dot + 1;
    }
    PPropInfo P = Lost ? nullptr : GetPropInfo(Instance, Seg);
    if (P && P->HasSetter) {
      ReadPropValue(Instance, P);
    } else if (P && P->Kind() == tkClass && NextValue() == vaCollection) {
      ReadPropValue(Instance, P);
    } else if (!Lost) {
      FPropName = Seg;
      Instance->DefineProperties(this);
      TStrings* S = dynamic_cast<TStrings*>(Instance);
      if (!FPropName.empty() && S && SameText(FPropName, "Strings")) {
        FPropName.clear();
        ReadStringsProperty(S);
      }
      if (!FPropName.empty()) {
        FPropName.clear();
        SkipValue();
        Failure = "Property " + Path + " does not exist";
      }
    } else {
      // A dotted name whose head is no object property may be one the instance defines
      // itself (a picture held outside the object model, as "Glyph.Data").
      FPropName = Path;
      AInstance->DefineProperties(this);
      if (!FPropName.empty()) {
        FPropName.clear();
        SkipValue();
        Failure = "Property " + Path + " does not exist";
      }
    }
  } catch (const EValueMismatch& E) {
    FPropName.clear();
    Failure = E.Message;
  } catch (const EReadError&) { throw; } catch (const EFilerError&) {
    throw;
  } catch (const Exception& E) {
    // A setter refused the value; the value itself was read whole.
    Failure = E.Message;
  }
  if (Failure.empty()) return;
  std::string Who;
  if (auto* C = dynamic_cast<TComponent*>(AInstance)) Who = C->Name();
  if (Who.empty()) Who = AInstance->ClassName();
  std::string Msg = "Error reading " + Who + "." + Path + ": " + Failure;
  if (!Error(Msg)) throw EReadError(Msg);
}

void TReader::SetName(TComponent* Component, std::string& Name) {
  if (OnSetName) OnSetName(this, Component, Name);
  Component->SetName(Name);
}

TComponent* TReader::FindAncestorComponent(const std::string& Name, TClass ComponentClass) {
  TComponent* Result = FLookupRoot ? FLookupRoot->FindComponent(Name) : nullptr;
  if (!Result && OnAncestorNotFound) OnAncestorNotFound(this, Name, ComponentClass, Result);
  if (!Result) throw EReadError("Ancestor for '" + Name + "' not found");
  return Result;
}

void TReader::ReadDataInner(TComponent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  TComponent* OldParent = FParent;
  TComponent* OldOwner = FOwner;
  FParent = Instance->GetChildParent();
  try {
    FOwner = Instance->GetChildOwner();
    if (!FOwner) FOwner = FRoot;
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  } catch (...) {
    FParent = OldParent;
    FOwner = OldOwner;
    throw;
  }
  FParent = OldParent;
  FOwner = OldOwner;
}

void TReader::ReadData(TComponent* Instance) {
  if (FFixups) {
    ReadDataInner(Instance);
    return;
  }
  std::vector<TLocalFixup> Fixups;
  FFixups = &Fixups;
  try {
    ReadDataInner(Instance);
    DoFixupReferences();
  } catch (...) {
    FFixups = nullptr;
    throw;
  }
  FFixups = nullptr;
}

void TReader::DoFixupReferences() {
  std::vector<TLocalFixup> List;
  List.swap(*FFixups);
  for (const auto& F : List) {
    TComponent* Target = FindNestedComponent(FRoot, F.Name);
    if (!Target && SameText(F.Name, "Owner")) Target = FRoot;
    if (Target) {
      try {
        SetObjectProp(F.Instance, F.Prop, Target);
      } catch (const Exception& E) {
        if (!Error(E.Message)) throw;
      }
      continue;
    }
    // Another root: by its name now, or once it is loaded.
    size_t Dot = F.Name.find('.');
    std::string RootName = Dot == std::string::npos ? F.Name : F.Name.substr(0, Dot);
    std::string Rest = Dot == std::string::npos ? "" : F.Name.substr(Dot + 1);
    filer_internal::AddGlobalFixup(F.Instance, F.Prop, FRoot, RootName, Rest);
  }
}

TComponent* TReader::ReadComponent(TComponent* Component) {
  TDepthGuard Depth(this);
  TFilerFlags Flags;
  int ChildPos;
  ReadPrefix(Flags, ChildPos);
  std::string CompClass = ReadStr();
  std::string CompName = ReadStr();
  TComponent* OldParent = FParent;
  TComponent* OldLookupRoot = FLookupRoot;
  TComponent* Result = Component;
  bool Created = false;

  // A component that cannot be made or found is skipped whole when the error is handled.
  auto Recover = [&](const std::string& Message) {
    if (Created && Result) {
      if (FLoaded) std::erase(*FLoaded, Result);
      Result->Free();
    }
    Result = nullptr;
    SkipComponent(false);
    if (!Error(Message)) throw EReadError(Message);
  };

  try {
    if (!Result) {
      if (Flags & ffInherited) {
        try {
          TClass C = nullptr;
          try {
            C = FindComponentClass(CompClass);
          } catch (const EClassNotFound&) {}
          Result = FindAncestorComponent(CompName, C);
          FParent = Result->GetParentComponent();
          if (!FParent) FParent = FRoot;
        } catch (const EReadError& E) { Recover(E.Message); } catch (const EClassNotFound& E) {
          Recover(E.Message);
        }
      } else {
        try {
          TClass C = FindComponentClass(CompClass);
          if (OnCreateComponent) OnCreateComponent(this, C, Result);
          if (!Result) {
            TObject* O = C->Create(FOwner);
            Result = dynamic_cast<TComponent*>(O);
            if (!Result) {
              if (O) O->Free();
              throw EClassNotFound("Class " + CompClass + " not found");
            }
            if (Flags & ffInline) Result->SetInline(true);
          }
          Created = true;
          Result->IncludeState(csLoading);
          std::string Name = CompName;
          SetName(Result, Name);
          if (FParent && FParent != Result) Result->SetParentComponent(FParent);
        } catch (const Exception& E) {
          // Nothing of the stream was read here: the component can be skipped.
          Recover(E.Message);
        }
      }
    }
    if (Result) {
      Result->IncludeState(csLoading);
      if (Result->ComponentState().Contains(csInline)) FLookupRoot = Result;
      Result->IncludeState(csReading);
      ReadData(Result);
      Result->ExcludeState(csReading);
      if ((Flags & ffChildPos) && FParent) FParent->SetChildOrder(Result, ChildPos);
      if (FLoaded && std::find(FLoaded->begin(), FLoaded->end(), Result) == FLoaded->end()) FLoaded->push_back(Result);
    }
  } catch (...) {
    if (Created && Result) {
      if (FLoaded) std::erase(*FLoaded, Result);
      Result->Free();
    }
    FParent = OldParent;
    FLookupRoot = OldLookupRoot;
    throw;
  }
  FParent = OldParent;
  FLookupRoot = OldLookupRoot;
  return Result;
}

namespace {

std::string FindUniqueName(TComponent* Root, const std::string& Name) {
  TComponent* G = FindGlobalComponent(Name);
  if (!G || G == Root || Name.empty()) return Name;
  for (int I = 1;; ++I) {
    std::string N = Name + "_" + std::to_string(I);
    if (!FindGlobalComponent(N)) return N;
  }
}

} // namespace

TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
  ReadSignature();
  TComponent* Result = nullptr;
  std::vector<TComponent*> OwnLoaded;
  std::vector<TComponent*>* G = GlobalLoaded();
  try {
    TFilerFlags Flags;
    int Pos;
    ReadPrefix(Flags, Pos);
    if (!ARoot) {
      TClass C = FindComponentClass(ReadStr());
      TObject* O = C->Create(nullptr);
      Result = dynamic_cast<TComponent*>(O);
      if (!Result) {
        if (O) O->Free();
        ReadError("Invalid stream format");
      }
      Result->SetName(ReadStr());
    } else {
      Result = ARoot;
      ReadStr(); // the class name of the image is not checked against the root
      std::string Name = ReadStr();
      if (!Result->ComponentState().Contains(csDesigning)) {
        Result->IncludeState(csLoading);
        Result->IncludeState(csReading);
        Result->SetName(FindUniqueName(Result, Name));
      }
    }
    FRoot = Result;
    FLookupRoot = Result;
    FLoaded = G ? G : &OwnLoaded;
    if (std::find(FLoaded->begin(), FLoaded->end(), FRoot) == FLoaded->end()) FLoaded->push_back(FRoot);
    FOwner = FRoot;
    FRoot->IncludeState(csLoading);
    FRoot->IncludeState(csReading);
    ReadData(FRoot);
    FRoot->ExcludeState(csReading);
    FLoaded = nullptr;
    if (!G)
      for (TComponent* C : OwnLoaded) C->Loaded();
    GlobalFixupReferences();
  } catch (...) {
    FLoaded = nullptr;
    if (Result) {
      RemoveFixupReferences(Result, "");
      if (G) std::erase(*G, Result);
      if (!ARoot) {
        Result->Free();
      } else {
        Result->ExcludeState(csReading);
        Result->ExcludeState(csLoading);
      }
    }
    throw;
  }
  return Result;
}

void TReader::ReadComponents(TComponent* AOwner, TComponent* AParent, const std::function<void(TComponent*)>& Proc) {
  FRoot = AOwner;
  FLookupRoot = AOwner;
  FOwner = AOwner;
  FParent = AParent;
  std::vector<TComponent*> OwnLoaded;
  std::vector<TLocalFixup> Fixups;
  FLoaded = &OwnLoaded;
  FFixups = &Fixups;
  try {
    while (!EndOfList()) {
      ReadSignature();
      TComponent* C = ReadComponent(nullptr);
      if (C && Proc) Proc(C);
    }
    ReadListEnd();
    DoFixupReferences();
  } catch (...) {
    FLoaded = nullptr;
    FFixups = nullptr;
    throw;
  }
  FLoaded = nullptr;
  FFixups = nullptr;
  for (TComponent* C : OwnLoaded) C->Loaded();
}
