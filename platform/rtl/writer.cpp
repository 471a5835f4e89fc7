// TWriter: writing components through the reflection, only what differs from the ancestor or
// from the defaults.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filer_internal.h"
#include "rtl/codepage.h"
#include "rtl/filer.h"

QX_IMPLEMENT_CLASS(TWriter, "Classes")

TWriter::TWriter(TStream* Stream, int) : TFiler(Stream) {}

TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor must not throw; the caller flushes explicitly to see errors.
  }
}

// The Write methods collect their bytes in FBuf, and this hands them to the stream in one piece.
// WriteData keeps offsets into FBuf and may cut the buffer back, so a flush in the middle of a
// component would leave those offsets pointing at the wrong bytes. WriteDescendent flushes once,
// after the whole tree.
void TWriter::FlushBuffer() {
  if (FBuf.empty()) return;
  std::string B;
  // The swap empties FBuf before the stream is touched. If WriteBuffer throws, the destructor's
  // flush does not send the same bytes again.
  B.swap(FBuf);
  FStream->WriteBuffer(B.data(), static_cast<int32_t>(B.size()));
}

// Bytes still waiting in FBuf count as written, so the position is right before a flush too.
int64_t TWriter::Position() { return FStream->Position() + static_cast<int64_t>(FBuf.size()); }

void TWriter::WriteBuf(const void* Data, size_t Count) { FBuf.append(static_cast<const char*>(Data), Count); }

void TWriter::WriteValue(TValueType Value) { FBuf += static_cast<char>(Value); }
void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

namespace {

// Low byte first, whatever the byte order of the host: V = 0x1234 with N = 2 appends 34, then 12.
// Bytes of V above N are dropped.
void PutUint(std::string& B, uint64_t V, int N) {
  for (int I = 0; I < N; ++I) B += static_cast<char>((V >> (8 * I)) & 0xFF);
}

} // namespace

void TWriter::WriteInteger(int64_t Value) {
  qx::rtl::TImageValue V = qx::rtl::MakeIntValue(Value);
  WriteValue(V.Type);
  // The width must match the type byte just written, since a reader takes the length from it.
  // Cutting the 64-bit pattern keeps negative numbers right: -2 in one byte is FE.
  PutUint(FBuf, static_cast<uint64_t>(Value), V.Type == vaInt8 ? 1 : V.Type == vaInt16 ? 2 : V.Type == vaInt32 ? 4 : 8);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char Value) { WriteString(std::string(1, Value)); }

void TWriter::WriteFloat(double Value) {
  WriteValue(vaExtended);
  FBuf += qx::rtl::EncodeExtended(Value);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  WriteBuf(&Value, 4);
}

void TWriter::WriteCurrency(double Value) {
  WriteValue(vaCurrency);
  // The amount is stored as a whole number of ten-thousandths: 12.34 becomes 123400. Rounding
  // matters because the product of a binary fraction can land just below the whole number.
  PutUint(FBuf, static_cast<uint64_t>(std::llround(Value * 10000.0)), 8);
}

void TWriter::WriteDate(double Value) {
  WriteValue(vaDate);
  WriteBuf(&Value, 8);
}

// MakeStringValue picks the type, and the type fixes the size of the length field: one byte for
// vaString, four for the other. The length counts bytes, not characters.
void TWriter::WriteString(const std::string& Value) {
  qx::rtl::TImageValue V = qx::rtl::MakeStringValue(Value);
  WriteValue(V.Type);
  if (V.Type == vaString)
    FBuf += static_cast<char>(Value.size());
  else
    PutUint(FBuf, Value.size(), 4);
  FBuf += Value;
}

void TWriter::WriteWideString(const std::string& Utf8) {
  // UTF-16LE of the text; bytes that are no UTF-8 count as Latin-1.
  std::string W;
  // N counts 16-bit units, not characters or bytes. The text is converted into W first because
  // this count has to stand before it.
  size_t N = 0;
  for (size_t I = 0; I < Utf8.size();) {
    uint32_t Cp = NextUtf8OrByte(Utf8, I);
    if (Cp >= 0x10000) {
      // Code points past the 16-bit range become a surrogate pair. U+1F600 less 0x10000 is 0xF600;
      // its upper bits give D83D and its low ten bits DE00, so N grows by two.
      Cp -= 0x10000;
      PutUint(W, 0xD800 + (Cp >> 10), 2);
      PutUint(W, 0xDC00 + (Cp & 0x3FF), 2);
      N += 2;
    } else {
      PutUint(W, Cp, 2);
      ++N;
    }
  }
  WriteValue(vaWString);
  PutUint(FBuf, N, 4);
  FBuf += W;
}

// These four words have type bytes of their own and are matched without regard to case. An
// enumeration value named True therefore comes out as the single byte vaTrue, with no name after
// it.
void TWriter::WriteIdent(const std::string& Ident) {
  if (SameText(Ident, "False")) {
    WriteValue(vaFalse);
  } else if (SameText(Ident, "True")) {
    WriteValue(vaTrue);
  } else if (SameText(Ident, "Null")) {
    WriteValue(vaNull);
  } else if (SameText(Ident, "nil")) {
    WriteValue(vaNil);
  } else {
    WriteValue(vaIdent);
    WriteStr(Ident);
  }
}

// One length byte and the text, without a type byte. The length must fit that byte, so a longer
// name throws before anything is appended.
void TWriter::WriteStr(const std::string& Value) {
  if (Value.size() > 255) throw EWriteError("Name too long for a component image: " + Value.substr(0, 40));
  FBuf += static_cast<char>(Value.size());
  FBuf += Value;
}

void TWriter::WriteVariant(const Variant& Value) {
  // The variant's type, not its value, picks the form. The integer types share WriteInteger, which
  // chooses the width from the value; a type with no case here throws.
  switch (Value.VarType() & varTypeMask) {
    case varEmpty: WriteValue(vaNil); break;
    case varNull: WriteValue(vaNull); break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: WriteInteger(Value.AsInt64()); break;
    case varSingle: WriteSingle(static_cast<float>(Value.AsDouble())); break;
    case varDouble: WriteFloat(Value.AsDouble()); break;
    case varCurrency: WriteCurrency(Value.AsDouble()); break;
    case varDate: WriteDate(Value.AsDouble()); break;
    case varBoolean: WriteBoolean(Value.AsBoolean()); break;
    case varOleStr: WriteWideString(Value.AsString()); break;
    case varString: WriteString(Value.AsString()); break;
    default: throw EWriteError("Invalid variant type for a component image");
  }
}

void TWriter::WriteSignature() { FBuf += "TPF0"; }

// The high four bits mark the byte as a prefix and the low four carry the flags. Without flags
// nothing is written and the class name comes first. The child position follows only when its flag
// is set, so a reader can tell whether to expect it.
void TWriter::WritePrefix(TFilerFlags Flags, int AChildPos) {
  if (!Flags) return;
  FBuf += static_cast<char>(0xF0 | Flags);
  if (Flags & ffChildPos) WriteInteger(AChildPos);
}

// FPropPath holds the enclosing property names, each with a dot. With the path "Font." the name
// "Color" is written as "Font.Color".
void TWriter::WritePropName(const std::string& Name) { WriteStr(FPropPath + Name); }

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  // Noted even when there is no data to write: WriteProperties then knows that the object handles
  // its own strings and leaves out the fallback list.
  if (SameText(Name, "Strings")) FStringsDefined = true;
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData) return;
  // The data goes to a memory stream first, because its size must precede it. If WriteData throws,
  // FBuf has not yet received a name without a value.
  TMemoryStream M;
  WriteData(&M);
  int64_t Size = M.Size();
  // The limit keeps the size within the signed 32-bit count that ReadBuffer takes below.
  if (Size > 0x7FFFFFFF) throw EWriteError("Binary property too large");
  WritePropName(Name);
  WriteValue(vaBinary);
  PutUint(FBuf, static_cast<uint64_t>(Size), 4);
  size_t At = FBuf.size();
  FBuf.resize(At + static_cast<size_t>(Size));
  // Writing left the stream at its end, so it is rewound before the copy.
  M.SetPosition(0);
  if (Size) M.ReadBuffer(FBuf.data() + At, static_cast<int32_t>(Size));
}

// Properties of FAncestor may be read through Instance's property list only if both have the same
// class. The root ancestor is accepted as well, whatever its class. When this is false, callers
// compare with the defaults instead.
bool TWriter::AncestorValidFor(TPersistent* Instance) const {
  return FAncestor &&
         (Instance->ClassType() == FAncestor->ClassType() || FAncestor == static_cast<TPersistent*>(FRootAncestor));
}

// The event has the first say; the root's published methods are asked only if it left the name
// empty. An empty result means that no name was found.
std::string TWriter::MethodNameOf(const TMethod& M) {
  std::string Name;
  if (OnFindMethodName) OnFindMethodName(this, M, Name);
  if (Name.empty() && FLookupRoot) Name = FLookupRoot->MethodName(M.Code);
  return Name;
}

// The name is relative to the root being written. A component the root owns gives "Button1", the
// root itself "Owner", one owned by another named component "Data.Table1", and a named one without
// a named owner "Form2.Owner". An empty result makes WriteObjectProp leave the reference out.
std::string TWriter::ComponentValue(TComponent* C) const {
  if (C->Owner() == FLookupRoot) return C->Name();
  if (C == FLookupRoot) return "Owner";
  if (C->Owner() && !C->Owner()->Name().empty() && !C->Name().empty()) return C->Owner()->Name() + "." + C->Name();
  if (!C->Name().empty()) return C->Name() + ".Owner";
  return "";
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
  if (Value) {
    TPersistent* OldAncestor = FAncestor;
    std::string OldPath = FPropPath;
    // Items have no counterpart in the ancestor, so they are compared with the defaults. The path
    // is cleared because names inside an item are relative to that item. Both are put back on an
    // exception too, as the caller goes on using them.
    FAncestor = nullptr;
    FPropPath.clear();
    try {
      for (int I = 0; I < Value->Count(); ++I) {
        WriteListBegin();
        WriteProperties(Value->Items(I));
        WriteListEnd();
      }
    } catch (...) {
      FAncestor = OldAncestor;
      FPropPath = OldPath;
      throw;
    }
    FAncestor = OldAncestor;
    FPropPath = OldPath;
  }
  WriteListEnd();
}

// Equality is judged by what would be written: both collections are turned into images and
// compared byte by byte. Two null pointers are equal, and a null one never equals a collection,
// even an empty one.
bool TWriter::CollectionsEqual(TCollection* A, TCollection* B) {
  if (!A || !B) return A == B;
  if (A->Count() != B->Count() || A->ClassType() != B->ClassType()) return false;
  auto Image = [this](TCollection* C) {
    TMemoryStream M;
    // W must be declared after M: its destructor flushes into M, so it has to go first.
    TWriter W(&M);
    W.FLookupRoot = FLookupRoot;
    W.FRoot = FRoot;
    W.WriteCollection(C);
    return W.FBuf;
  };
  return Image(A) == Image(B);
}

// Used for string lists whose DefineProperties announced no "Strings". Without an ancestor list
// any line counts as a change; with one, the complete list is written as soon as it differs.
void TWriter::WriteStringsProperty(TStrings* Strings, TStrings* AncestorStrings) {
  bool HasData = AncestorStrings ? !Strings->Equals(AncestorStrings) : Strings->Count() > 0;
  if (!HasData) return;
  WritePropName("Strings");
  WriteListBegin();
  for (int I = 0; I < Strings->Count(); ++I) WriteString(Strings->Get(I));
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (PPropInfo P : GetPropList(Instance->ClassType())) {
    if (!P->HasGetter) continue;
    // A read-only property could not be set again on loading, but a read-only object can still
    // have its own properties filled in, so class properties pass.
    if (!P->HasSetter && P->Kind() != tkClass) continue;
    if (!IsStoredProp(Instance, P)) continue;
    WriteProperty(Instance, P);
  }
  // The flag belongs to one object. An object written from inside DefineProperties would overwrite
  // it, so each call saves and restores it.
  bool OldDefined = FStringsDefined;
  FStringsDefined = false;
  Instance->DefineProperties(this);
  if (auto* S = dynamic_cast<TStrings*>(Instance); S && !FStringsDefined)
    WriteStringsProperty(S, AncestorValidFor(Instance) ? dynamic_cast<TStrings*>(FAncestor) : nullptr);
  FStringsDefined = OldDefined;
}

void TWriter::WriteObjectProp(TPersistent* Instance, PPropInfo Prop, bool AncestorValid) {
  TObject* Value = GetObjectProp(Instance, Prop);
  TObject* AncestorValue = AncestorValid ? GetObjectProp(FAncestor, Prop) : nullptr;
  auto* Comp = dynamic_cast<TComponent*>(Value);
  if (!Value) {
    // Saying nothing would let the ancestor's object stand, so an explicit nil is written.
    if (AncestorValue && Prop->HasSetter) {
      WritePropName(Prop->Name);
      WriteValue(vaNil);
    }
    return;
  }
  // A component that is not a subcomponent is a reference: only its name is written, never its
  // contents.
  if (Comp && !Comp->ComponentStyle().Contains(csSubComponent)) {
    if (!Prop->HasSetter) return;
    auto* AncComp = dynamic_cast<TComponent*>(AncestorValue);
    // The ancestor refers to its own instance, so pointers would always differ. The same name
    // means the same reference.
    if (AncComp && SameText(AncComp->Name(), Comp->Name())) return;
    std::string V = ComponentValue(Comp);
    if (V.empty()) return;
    WritePropName(Prop->Name);
    WriteIdent(V);
    return;
  }
  auto* Sub = dynamic_cast<TPersistent*>(Value);
  if (!Sub) return;
  TPersistent* OldAncestor = FAncestor;
  std::string OldPath = FPropPath;
  // The object's properties are written flat under a longer path, and the ancestor moves down in
  // step so that like is compared with like.
  FPropPath = FPropPath + Prop->Name + ".";
  FAncestor = AncestorValid ? dynamic_cast<TPersistent*>(AncestorValue) : nullptr;
  try {
    WriteProperties(Sub);
  } catch (...) {
    FAncestor = OldAncestor;
    FPropPath = OldPath;
    throw;
  }
  FAncestor = OldAncestor;
  FPropPath = OldPath;
  if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
    // A collection's items are one value under the property's own name, apart from its published
    // properties above. With no valid ancestor it is written even when empty.
    if (!AncestorValid || !CollectionsEqual(Coll, dynamic_cast<TCollection*>(AncestorValue))) {
      WritePropName(Prop->Name);
      WriteCollection(Coll);
    }
  }
}

namespace {

// Date types share the float kind with other types, so only the type name tells them apart.
bool IsDateType(PTypeInfo T) { return T->Name == "TDateTime" || T->Name == "TDate" || T->Name == "TTime"; }

} // namespace

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo Prop) {
  bool AncestorValid = AncestorValidFor(Instance);
  PTypeInfo Type = Prop->PropType();
  switch (Type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet: {
      int64_t V = GetOrdProp(Instance, Prop);
      // An ordinal without a declared default is written even when it is zero, because then there
      // is nothing to compare it with.
      if (AncestorValid ? V == GetOrdProp(FAncestor, Prop) : (Prop->HasDefault() && V == Prop->Default)) return;
      WritePropName(Prop->Name);
      if (Type->Kind == tkEnumeration) {
        WriteIdent(GetEnumName(Type, static_cast<int>(V)));
      } else if (Type->Kind == tkSet) {
        // A set is a list of element names closed by an empty one. V = 5 has bits 0 and 2, so the
        // names of elements 0 and 2 follow, then a zero length. Elements without type information
        // are written as numbers.
        WriteValue(vaSet);
        PTypeInfo Comp = Type->CompType ? Type->CompType() : nullptr;
        for (int I = 0; I < 32; ++I)
          if (V & (int64_t(1) << I)) WriteStr(Comp ? GetEnumName(Comp, I) : std::to_string(I));
        WriteStr("");
      } else if (Type->Kind == tkChar) {
        WriteChar(static_cast<char>(V));
      } else if (Type->Kind == tkWChar) {
        WriteWideString(std::string(1, static_cast<char>(V)));
      } else {
        std::string Ident;
        const filer_internal::TIntConsts* C = filer_internal::FindIntConsts(Type);
        if (C && C->IntToIdent && C->IntToIdent(V, Ident))
          WriteIdent(Ident);
        else
          WriteInteger(V);
      }
      return;
    }
    case tkFloat: {
      double V = GetFloatProp(Instance, Prop);
      if (AncestorValid ? V == GetFloatProp(FAncestor, Prop) : V == 0) return;
      WritePropName(Prop->Name);
      if (Type->FloatType == ftSingle)
        WriteSingle(static_cast<float>(V));
      else if (Type->FloatType == ftCurr)
        WriteCurrency(V);
      else if (IsDateType(Type))
        WriteDate(V);
      else
        WriteFloat(V);
      return;
    }
    case tkString:
    case tkLString:
    case tkWString: {
      std::string V = GetStrProp(Instance, Prop);
      if (AncestorValid ? V == GetStrProp(FAncestor, Prop) : V.empty()) return;
      WritePropName(Prop->Name);
      if (Type->Kind == tkWString)
        WriteWideString(V);
      else
        WriteString(V);
      return;
    }
    case tkInt64: {
      int64_t V = GetInt64Prop(Instance, Prop);
      if (AncestorValid ? V == GetInt64Prop(FAncestor, Prop) : (Prop->HasDefault() ? V == Prop->Default : V == 0))
        return;
      WritePropName(Prop->Name);
      WriteInteger(V);
      return;
    }
    case tkVariant: {
      Variant V = GetVariantProp(Instance, Prop);
      if (AncestorValid) {
        Variant A = GetVariantProp(FAncestor, Prop);
        // The types are compared first, so an integer 1 and a floating 1 count as different and
        // the stored type is kept.
        if (V.VarType() == A.VarType() && (V.IsEmpty() || V.IsNull() || V == A)) return;
      } else if (V.IsEmpty()) {
        return;
      }
      WritePropName(Prop->Name);
      WriteVariant(V);
      return;
    }
    case tkMethod: {
      TMethod V = GetMethodProp(Instance, Prop);
      std::string Name = V.Code ? MethodNameOf(V) : "";
      if (AncestorValid) {
        TMethod A = GetMethodProp(FAncestor, Prop);
        std::string AName = A.Code ? MethodNameOf(A) : "";
        // Handlers are compared by name, not by address. Two empty names also count as equal.
        if (SameText(Name, AName)) return;
      } else if (!V.Code) {
        return;
      }
      if (V.Code && Name.empty()) return; // a handler that is no published method of the root
      WritePropName(Prop->Name);
      if (!V.Code)
        WriteValue(vaNil);
      else
        WriteIdent(Name);
      return;
    }
    case tkClass: WriteObjectProp(Instance, Prop, AncestorValid); return;
    default: return;
  }
}

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

// Root serves as both the current root and the lookup root, and AAncestor starts the comparison;
// null means comparing with the defaults. FRoot moves to inline components further down, while
// FLookupRoot stays here.
void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  FRoot = Root;
  FLookupRoot = Root;
  WriteSignature();
  WriteComponent(Root);
  FlushBuffer();
}

void TWriter::WriteComponent(TComponent* Component) {
  TPersistent* OldAncestor = FAncestor;
  TComponent* OldRootAncestor = FRootAncestor;
  try {
    Component->IncludeState(csWriting);
    if (FAncestorList) {
      // Inside a parent with an ancestor, the counterpart is the ancestor child of the same name.
      // If none matches, the null stays and the component is written as a new one. Without a list,
      // FAncestor is left as it came in.
      FAncestor = nullptr;
      for (TComponent* A : *FAncestorList)
        if (SameText(A->Name(), Component->Name())) {
          FAncestor = A;
          break;
        }
    }
    if (OnFindAncestor && (!FAncestor || dynamic_cast<TComponent*>(FAncestor))) {
      TComponent* A = static_cast<TComponent*>(FAncestor);
      OnFindAncestor(this, Component, Component->Name(), A, FRootAncestor);
      FAncestor = A;
    }
    Component->WriteState(this);
    Component->ExcludeState(csWriting);
  } catch (...) {
    Component->ExcludeState(csWriting);
    FAncestor = OldAncestor;
    FRootAncestor = OldRootAncestor;
    throw;
  }
  FAncestor = OldAncestor;
  FRootAncestor = OldRootAncestor;
}

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

void TWriter::WriteData(TComponent* Instance) {
  // Remembered so that an unchanged inherited component can be cut out of FBuf at the end.
  size_t PreviousPosition = FBuf.size();
  TFilerFlags Flags = 0;
  if (Instance->ComponentState().Contains(csInline)) {
    auto* AncComp = dynamic_cast<TComponent*>(FAncestor);
    if (FAncestor && AncComp && AncComp->ComponentState().Contains(csAncestor) && FAncestorList)
      Flags |= ffInherited;
    else
      Flags |= ffInline;
  } else if (FAncestor) {
    Flags |= ffInherited;
  }
  // A position is written only for a child that is not the next one in the ancestor's order. With
  // ancestor children A, B, C and children A, X, B, only X gets one, namely 1: it has no ancestor,
  // so FAncestorPos stays at B, which then matches. Past the end of the list no position is
  // needed.
  if (FAncestorList && FAncestorPos < FAncestorList->size() &&
      (!FAncestor || (*FAncestorList)[FAncestorPos] != static_cast<TComponent*>(FAncestor)))
    Flags |= ffChildPos;
  WritePrefix(Flags, FChildPos);
  // A class name of 240 bytes or more would read as a prefix: it gets an empty prefix first.
  if (!Flags && Instance->ClassName().size() >= 0xF0) FBuf += static_cast<char>(0xF0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  size_t PropertiesPosition = FBuf.size();
  if (FAncestorList && FAncestorPos < FAncestorList->size()) {
    if (FAncestor) ++FAncestorPos;
    ++FChildPos;
  }
  std::string OldPath = FPropPath;
  FPropPath.clear();
  WriteProperties(Instance);
  FPropPath = OldPath;
  WriteListEnd();

  // Saved after the counters moved on, so Restore brings back the position for the next sibling.
  // The children count from zero in a list of their own.
  std::vector<TComponent*>* OldAncestorList = FAncestorList;
  size_t OldAncestorPos = FAncestorPos;
  int OldChildPos = FChildPos;
  TComponent* OldRoot = FRoot;
  TComponent* OldRootAncestor = FRootAncestor;
  std::vector<TComponent*> AncestorChildren;
  auto Restore = [&] {
    FAncestorList = OldAncestorList;
    FAncestorPos = OldAncestorPos;
    FChildPos = OldChildPos;
    FRoot = OldRoot;
    FRootAncestor = OldRootAncestor;
  };
  FAncestorList = nullptr;
  FAncestorPos = 0;
  FChildPos = 0;
  try {
    if (!IgnoreChildren) {
      if (auto* AncComp = dynamic_cast<TComponent*>(FAncestor)) {
        // An inline component acts as root for its own children, so the root passed to GetChildren
        // changes on the ancestor side here and on the instance side below.
        if (AncComp->ComponentState().Contains(csInline)) FRootAncestor = AncComp;
        AncComp->GetChildren([&](TComponent* C) { AncestorChildren.push_back(C); }, FRootAncestor);
        FAncestorList = &AncestorChildren;
      }
      if (Instance->ComponentState().Contains(csInline)) FRoot = Instance;
      Instance->GetChildren([this](TComponent* C) { WriteComponent(C); }, FRoot);
    }
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
  WriteListEnd();
  // An inherited component that changed nothing is left out.
  if (Instance != FRoot && Flags == ffInherited && FBuf.size() == PropertiesPosition + 2) FBuf.resize(PreviousPosition);
}
