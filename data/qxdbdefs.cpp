// Field definitions, record buffers and their variant forms.
#include "data/qxdbdefs.h"

#include <algorithm>
#include <cstring>

#include "data/qxdbmsg.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxmsgman.h"
#include <cmath>
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"

QX_IMPLEMENT_CLASS(TQXFieldDef, "QXDBDefs")
QX_IMPLEMENT_CLASS(TQXDataSetDefs, "QXDBDefs")

using namespace qxfw;

namespace {

// The run-time system section (stream and variant array errors).
constexpr int kSystemSection = 101;

Variant ByteArray(int Low, const void* P, int Count) {
  return VarArrayOfBytes(Low, P, static_cast<size_t>(std::max(Count, 0)));
}

std::string ClassNameOf(const TObject* O) { return O ? O->ClassName() : std::string("nil"); }

} // namespace

// ---- TQXRealFieldDef / TQXFieldDef ----------------------------------------------------

int TQXRealFieldDef::SaveToStream(TStream* S) const {
  return StreamWriteString(S, Database) + StreamWriteString(S, Table) + StreamWriteString(S, Field) +
         StreamWriteBoolean(S, IsExpression) + StreamWriteBoolean(S, IsAggregate) + StreamWriteBoolean(S, IsConstant);
}

void TQXRealFieldDef::LoadFromStream(TStream* S) {
  Database = StreamReadString(S);
  Table = StreamReadString(S);
  Field = StreamReadString(S);
  IsExpression = StreamReadBoolean(S);
  IsAggregate = StreamReadBoolean(S);
  IsConstant = StreamReadBoolean(S);
}

void TQXFieldDef::Assign(const TFieldDef* Source) {
  Number = Source->FieldNo();
  Name = Source->Name();
  SourceName = Source->Name();
  Type = static_cast<int32_t>(Source->DataType());
  Size = Source->Size();
  Required = Source->Required();
  Width = 1;
  Decimals = 0;
}

void TQXFieldDef::AssignFrom(const TQXFieldDef& S) {
  if (&S == this) return;
  Number = S.Number;
  Name = S.Name;
  SourceName = S.SourceName;
  Type = S.Type;
  Size = S.Size;
  Required = S.Required;
  Width = S.Width;
  Decimals = S.Decimals;
  Extra = S.Extra;
}

void TQXFieldDef::Assign(TObject* Source) {
  if (auto* D = dynamic_cast<TFieldDef*>(Source)) return Assign(static_cast<const TFieldDef*>(D));
  throw Exception(DBMsgFmt(50, {ClassNameOf(Source)}));
}

void TQXFieldDef::AssignTo(TObject* Dest) const { throw Exception(DBMsg(51) + ClassNameOf(Dest)); }

int TQXFieldDef::SaveToStream(TStream* S) const {
  int N = StreamWriteInteger(S, Number) + StreamWriteString(S, Name) + StreamWriteString(S, SourceName) +
          StreamWriteInteger(S, Type) + StreamWriteInteger(S, Size) + StreamWriteBoolean(S, Required) +
          StreamWriteInteger(S, Width) + StreamWriteInteger(S, Decimals) + StreamWriteInteger(S, Extra) +
          StreamWriteBoolean(S, FOrigin != nullptr);
  if (FOrigin) N += FOrigin->SaveToStream(S);
  return N;
}

void TQXFieldDef::LoadFromStream(TStream* S) {
  FOrigin.reset();
  Number = StreamReadInteger(S);
  Name = StreamReadString(S);
  SourceName = StreamReadString(S);
  Type = StreamReadInteger(S);
  Size = StreamReadInteger(S);
  Required = StreamReadBoolean(S);
  Width = StreamReadInteger(S);
  Decimals = StreamReadInteger(S);
  Extra = StreamReadInteger(S);
  if (StreamReadBoolean(S)) {
    FOrigin = std::make_unique<TQXRealFieldDef>();
    FOrigin->LoadFromStream(S);
  }
}

void TQXFieldDef::SetOrigin(const std::string& Database, const std::string& Table, const std::string& Field,
                            bool IsExpr, bool IsAggregate, bool IsConst) {
  if (!FOrigin) FOrigin = std::make_unique<TQXRealFieldDef>();
  FOrigin->Database = Database;
  FOrigin->Table = Table;
  FOrigin->Field = Field;
  FOrigin->IsExpression = IsExpr;
  FOrigin->IsAggregate = IsAggregate;
  FOrigin->IsConstant = IsConst;
}

bool QXIsBlobType(TFieldType T) { return T >= ftBlob && T <= ftTypedBinary; }

int QXFieldDataSize(TFieldType T, int Size) {
  switch (T) {
    case ftString: return Size + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean: return 2;
    case ftFloat:
    case ftCurrency:
    case ftDateTime: return 8;
    case ftBCD: return 34;
    case ftBytes: return Size;
    case ftVarBytes: return Size + 2;
    case ftInteger:
    case ftDate:
    case ftTime:
    case ftAutoInc: return 4;
    default:
      // A blob slot holds the reference to its cached stream.
      if (QXIsBlobType(T)) return static_cast<int>(sizeof(TMemoryStream*));
      return 0;
  }
}

// ---- TQXDataSetDefs ----------------------------------------------------------------------

void TQXDataSetDefs::Assign(const TFieldDefs* Source) {
  Clear();
  for (int I = 0; I < Source->Count(); ++I) {
    auto D = std::make_unique<TQXFieldDef>();
    D->Assign(static_cast<const TFieldDef*>(Source->Items(I)));
    FItems.push_back(std::move(D));
  }
}

void TQXDataSetDefs::Assign(const TQXDataSetDefs* Source) {
  if (Source == this) return;
  Clear();
  BookmarkSize = Source->BookmarkSize;
  for (const auto& Item : Source->FItems) FItems.push_back(std::make_unique<TQXFieldDef>(*Item));
}

void TQXDataSetDefs::Assign(TObject* Source) {
  if (auto* D = dynamic_cast<TFieldDefs*>(Source)) return Assign(static_cast<const TFieldDefs*>(D));
  throw Exception(DBMsgFmt(48, {ClassNameOf(Source)}));
}

void TQXDataSetDefs::AssignTo(TFieldDefs* Dest) const {
  Dest->Clear();
  for (const auto& D : FItems) {
    TFieldDef* F = Dest->AddFieldDef();
    F->SetName(D->Name);
    F->SetDataType(D->DataType());
    F->SetSize(D->Size);
    F->SetRequired(D->Required);
  }
}

void TQXDataSetDefs::AssignTo(TQXDataSetDefs* Dest) const { Dest->Assign(this); }

void TQXDataSetDefs::AssignTo(TObject* Dest) const {
  if (auto* D = dynamic_cast<TFieldDefs*>(Dest)) return AssignTo(D);
  throw Exception(DBMsg(49) + ClassNameOf(Dest));
}

int TQXDataSetDefs::SaveToStream(TStream* S) const {
  TruncateStream(S);
  int N = StreamWriteInteger(S, BookmarkSize) + StreamWriteInteger(S, GetCount());
  for (const auto& D : FItems) N += D->SaveToStream(S);
  return N;
}

void TQXDataSetDefs::LoadFromStream(TStream* S) {
  if (!S || S->Size() == 0) return;
  Clear();
  S->SetPosition(0);
  BookmarkSize = StreamReadInteger(S);
  int32_t Count = StreamReadInteger(S);
  for (int32_t I = 0; I < Count; ++I) {
    auto D = std::make_unique<TQXFieldDef>();
    D->LoadFromStream(S);
    FItems.push_back(std::move(D));
  }
}

void TQXDataSetDefs::SaveToVariant(Variant& V) const {
  V = Variant();
  TStringStream S;
  SaveToStream(&S);
  if (S.DataString().empty()) return;
  V = ByteArray(0, S.DataString().data(), static_cast<int>(S.DataString().size()));
}

void TQXDataSetDefs::LoadFromVariant(const Variant& V) {
  Clear();
  if (V.IsEmpty()) return;
  TStringStream S(VarArrayBytes(V));
  LoadFromStream(&S);
}

void TQXDataSetDefs::ClearOrigins() {
  for (auto& D : FItems) D->ClearOrigin();
}

int TQXDataSetDefs::Add(std::unique_ptr<TQXFieldDef> Def) {
  FItems.push_back(std::move(Def));
  return GetCount() - 1;
}

void TQXDataSetDefs::Delete(int Index) {
  if (Index < 0 || Index >= GetCount()) return;
  FItems.erase(FItems.begin() + Index);
}

int TQXDataSetDefs::IndexOf(const std::string& Name) const {
  std::string N = Trim(Name);
  for (int I = 0; I < GetCount(); ++I)
    if (SameText(FItems[static_cast<size_t>(I)]->Name, N)) return I;
  return -1;
}

int TQXDataSetDefs::IndexOfField(const std::string& Name, int FieldNo) const {
  if (FieldNo >= 1 && FieldNo <= GetCount() && FItems[static_cast<size_t>(FieldNo - 1)]->Name == Name)
    return FieldNo - 1;
  return IndexOf(Name);
}

void TQXDataSetDefs::AddCalcDef(const std::string& Name) {
  auto D = std::make_unique<TQXFieldDef>();
  D->Name = Name;
  D->SourceName = Name;
  D->Type = ftString;
  D->Size = 50;
  D->Width = 50;
  FCalcItems.push_back(std::move(D));
}

int TQXDataSetDefs::IndexOfCalc(const std::string& Name) const {
  std::string N = Trim(Name);
  for (int I = 0; I < GetCalcCount(); ++I)
    if (SameText(FCalcItems[static_cast<size_t>(I)]->Name, N)) return I;
  return -1;
}

// ---- TQXRecordData ----------------------------------------------------------------------

void TQXRecordData::Setup(const TQXDataSetDefs* Defs) {
  Release();
  FDefs = Defs;
  FFieldCount = Defs->GetCount();
  FCalcCount = Defs->GetCalcCount();
  FCalc.assign(static_cast<size_t>(FCalcCount * QXCalcSlotSize), ' ');
  for (int I = 0; I < FCalcCount; ++I) FCalc[static_cast<size_t>(I * QXCalcSlotSize + 50)] = 0;
  FOffsets.resize(static_cast<size_t>(FFieldCount));
  FBlobFields.clear();
  int Pos = 0;
  for (int I = 0; I < FFieldCount; ++I) {
    FOffsets[static_cast<size_t>(I)] = Pos;
    const TQXFieldDef* D = Defs->GetItem(I);
    Pos += QXFieldDataSize(D->DataType(), D->Size);
    if (QXIsBlobType(D->DataType())) FBlobFields.push_back(I);
  }
  FDataSize = Pos + FFieldCount;
  FBookmarkPos = FDataSize + 4;
  FBuffer.assign(static_cast<size_t>(FDataSize + 4 + Defs->BookmarkSize), 0);
  FChanged.assign(static_cast<size_t>(FFieldCount), 0);
}

void TQXRecordData::Release() {
  if (FDefs) FreeBlobStreams();
  FDefs = nullptr;
  FFieldCount = FCalcCount = FDataSize = FBookmarkPos = 0;
  FCalc.clear();
  FBuffer.clear();
  FOffsets.clear();
  FBlobFields.clear();
  FChanged.clear();
  FTail.clear();
}

void TQXRecordData::Clear() {
  FreeBlobStreams();
  std::fill(FBuffer.begin(), FBuffer.end(), 0);
}

bool TQXRecordData::IsNotNull(int I) const {
  if (!FDefs || I < 0 || I >= FFieldCount) return false;
  return FBuffer[static_cast<size_t>(FDataSize - FFieldCount + I)] != 0;
}

void TQXRecordData::SetNullFlag(int I, bool HasValue) {
  if (!FDefs || I < 0 || I >= FFieldCount) return;
  FBuffer[static_cast<size_t>(FDataSize - FFieldCount + I)] = HasValue ? char(255) : 0;
}

int32_t TQXRecordData::GetRecordNumber() const {
  if (!FDefs) return 0;
  int32_t N;
  std::memcpy(&N, FBuffer.data() + FDataSize, 4);
  return N;
}

void TQXRecordData::SetRecordNumber(int32_t N) {
  if (FDefs) std::memcpy(FBuffer.data() + FDataSize, &N, 4);
}

bool TQXRecordData::IsBlobField(int I) const { return FDefs && QXIsBlobType(FDefs->GetItem(I)->DataType()); }

TMemoryStream* TQXRecordData::BlobStream(int I) const {
  if (!IsBlobField(I)) return nullptr;
  TMemoryStream* S;
  std::memcpy(&S, FBuffer.data() + FOffsets[static_cast<size_t>(I)], sizeof S);
  return S;
}

void TQXRecordData::SetBlobStream(int I, TMemoryStream* S) {
  if (!IsBlobField(I)) {
    delete S;
    return;
  }
  TMemoryStream* Old = BlobStream(I);
  if (Old != S) delete Old;
  std::memcpy(FBuffer.data() + FOffsets[static_cast<size_t>(I)], &S, sizeof S);
}

void TQXRecordData::FreeBlobStreams() {
  for (int I : FBlobFields) SetBlobStream(I, nullptr);
}

void TQXRecordData::ClearBlobSlots() {
  for (int I : FBlobFields) std::memset(GetFieldSlot(I), 0, sizeof(TMemoryStream*));
}

int TQXRecordData::SaveToStream(TStream* S, bool WithBlobs) {
  if (!S)
    for (int I = 0; I < FFieldCount; ++I)
      if (IsBlobField(I) && !ChangedMark(I)) SetBlobStream(I, nullptr);
  int N = StreamWriteBoolean(S, WithBlobs) + StreamWriteInteger(S, FDataSize) +
          StreamWriteData(S, FBuffer.data(), FDataSize);
  if (WithBlobs)
    for (int I = 0; I < FFieldCount; ++I) {
      TMemoryStream* B = BlobStream(I);
      if (B && ChangedMark(I)) N += StreamWriteStream(S, B);
    }
  return N;
}

int TQXRecordData::SaveWholeToStream(TStream* S) const {
  return StreamWriteBoolean(S, false) + StreamWriteInteger(S, BufferSize()) +
         StreamWriteData(S, FBuffer.data(), BufferSize());
}

void TQXRecordData::LoadFromStream(TStream* S) {
  FTail.clear();
  FreeBlobStreams();
  bool WithBlobs = StreamReadBoolean(S);
  int32_t Len = StreamReadInteger(S);
  if (Len < 0 || Len > BufferSize()) throw EQXError(MsgText(kSystemSection, 81));
  StreamReadData(S, FBuffer.data(), Len);
  // Slot bytes from a stream are no references of this process.
  ClearBlobSlots();
  if (WithBlobs) {
    int64_t Rest = S->Size() - S->Position();
    if (Rest > 0) {
      FTail.resize(static_cast<size_t>(Rest));
      S->ReadBuffer(FTail.data(), static_cast<int32_t>(Rest));
    }
  }
}

namespace {
// The head of a record's stream form: the with-blobs flag and the image size
// (little-endian), as SaveWholeToStream and SaveToStream write them.
constexpr int kRecordHead = 5;

// A byte array of the stream form of a record without blob data: the head
// (with-blobs flag, image size) and the image, written straight into it.
void RecordImageToVariant(const char* Image, int32_t Size, bool WithBlobs, Variant& V) {
  // A byte array of that size already there is written over (unshared first).
  const int High = kRecordHead + Size - 1;
  if (!V.IsArray() || (V.VarType() & varTypeMask) != varByte || V.ArrayLowBound() != 0 || V.ArrayHighBound() != High)
    V = VarArrayCreate(0, High, varByte);
  auto* P = static_cast<uint8_t*>(VarArrayLock(V));
  P[0] = WithBlobs ? 1 : 0;
  for (int I = 0; I < 4; ++I) P[1 + I] = static_cast<uint8_t>(static_cast<uint32_t>(Size) >> (8 * I));
  if (Size > 0) std::memcpy(P + kRecordHead, Image, static_cast<size_t>(Size));
  VarArrayUnlock(V);
}
} // namespace

// The bytes of SaveWholeToStream, written straight into the byte array.
void TQXRecordData::SaveToVariant(Variant& V) const { RecordImageToVariant(FBuffer.data(), BufferSize(), false, V); }

// A record without blob data is read from the locked bytes in place; any
// other form goes through LoadFromStream.
void TQXRecordData::LoadFromVariant(const Variant& V) {
  if (V.IsEmpty()) return;
  if (V.IsArray() && (V.VarType() & varTypeMask) == varByte && V.ArrayHighBound() >= V.ArrayLowBound()) {
    const size_t N = static_cast<size_t>(V.ArrayHighBound() - V.ArrayLowBound() + 1);
    const auto* P = static_cast<const uint8_t*>(VarArrayLock(V));
    int32_t Len = -1;
    if (N >= kRecordHead && P[0] == 0)
      Len = static_cast<int32_t>(uint32_t(P[1]) | uint32_t(P[2]) << 8 | uint32_t(P[3]) << 16 | uint32_t(P[4]) << 24);
    if (Len >= 0 && Len <= BufferSize() && static_cast<size_t>(Len) <= N - kRecordHead) {
      LoadImage(reinterpret_cast<const char*>(P + kRecordHead), Len);
      VarArrayUnlock(V);
      return;
    }
    VarArrayUnlock(V);
  }
  TStringStream S(VarArrayBytes(V));
  LoadFromStream(&S);
}

void TQXRecordData::LoadImage(const char* Image, int Size) {
  if (Size < 0 || Size > BufferSize()) throw EQXError(MsgText(kSystemSection, 81));
  FTail.clear();
  FreeBlobStreams();
  if (Size > 0) std::memcpy(FBuffer.data(), Image, static_cast<size_t>(Size));
  ClearBlobSlots();
}

// ---- Conversions ---------------------------------------------------------------------------

std::string VarArrayBytes(const Variant& V) {
  std::string R;
  if (!V.IsArray()) return R;
  int Lo = V.ArrayLowBound(), Hi = V.ArrayHighBound();
  if (Hi < Lo) return R;
  if ((V.VarType() & varTypeMask) == varByte) {
    R.assign(static_cast<const char*>(VarArrayLock(V)), static_cast<size_t>(Hi - Lo + 1));
    VarArrayUnlock(V);
    return R;
  }
  R.resize(static_cast<size_t>(Hi - Lo + 1));
  for (int I = Lo; I <= Hi; ++I) R[static_cast<size_t>(I - Lo)] = static_cast<char>(V.GetElement(I).AsInteger());
  return R;
}

void StringsToVarArray(const TStrings* Strings, Variant& V) {
  V = Variant();
  if (!Strings || Strings->Count() == 0) return;
  V = VarArrayCreate(0, Strings->Count() - 1, varOleStr);
  for (int I = 0; I < Strings->Count(); ++I) V.PutElement(I, Variant::FromOleStr(Strings->Get(I)));
}

void VarArrayToStrings(const Variant& V, TStrings* Strings) {
  Strings->Clear();
  if (!V.IsArray()) return;
  for (int I = V.ArrayLowBound(); I <= V.ArrayHighBound(); ++I) Strings->Add(VarToStr(V.GetElement(I)));
}

void TextToByteArray(const std::string& Text, Variant& V) {
  V = Variant();
  if (Text.empty()) return;
  V = ByteArray(1, Text.data(), static_cast<int>(Text.size()));
}

void ByteArrayToText(const Variant& V, std::string& Text) { Text = VarArrayBytes(V); }

void ListToVarArray(const std::vector<int32_t>& List, Variant& V) {
  V = Variant();
  if (List.empty()) return;
  V = VarArrayCreate(0, static_cast<int>(List.size()) - 1, varInteger);
  for (size_t I = 0; I < List.size(); ++I) V.PutElement(static_cast<int>(I), Variant(static_cast<int>(List[I])));
}

void VarArrayToList(const Variant& V, std::vector<int32_t>& List) {
  List.clear();
  if (!V.IsArray()) return;
  for (int I = 0; I <= V.ArrayHighBound(); ++I) List.push_back(V.GetElement(I).AsInteger());
}

void BytesToVarArray(const void* P, int Count, Variant& V) {
  V = Variant();
  if (Count <= 0) return;
  V = ByteArray(0, P, Count);
}

void VarArrayToBytes(const Variant& V, void* Dest, int Count) {
  if (Count <= 0) return;
  std::memset(Dest, 0, static_cast<size_t>(Count));
  if (!V.IsArray()) return;
  std::string B = VarArrayBytes(V);
  if (V.ArrayLowBound() != 0 && static_cast<int>(B.size()) != Count) throw EQXError(MsgText(kSystemSection, 72));
  std::memcpy(Dest, B.data(), std::min(B.size(), static_cast<size_t>(Count)));
}

void StreamToVarArray(TMemoryStream* Stream, Variant& V) {
  V = Variant();
  if (!Stream || Stream->Size() <= 0) return;
  V = ByteArray(0, Stream->Memory(), static_cast<int>(Stream->Size()));
}

void VarArrayToStream(const Variant& V, TMemoryStream* Stream) {
  Stream->Clear();
  if (!V.IsArray()) return;
  if (V.ArrayLowBound() != 0) throw EQXError(MsgText(kSystemSection, 72));
  std::string B = VarArrayBytes(V);
  if (!B.empty()) Stream->WriteBuffer(B.data(), static_cast<int32_t>(B.size()));
  Stream->SetPosition(0);
}

void XBaseValueToVariant(char TypeLetter, const void* Value, Variant& V) {
  V = Variant();
  switch (TypeLetter) {
    case 'C': V = Variant::FromOleStr(Value ? static_cast<const char*>(Value) : ""); break;
    case 'D': V = Variant::FromDate(StampToDateTime(Value ? static_cast<const char*>(Value) : "")); break;
    case 'L': {
      bool B = false;
      if (Value) {
        const auto* P = static_cast<const char*>(Value);
        uint32_t Word;
        std::memcpy(&Word, P, 4);
        B = Word != 0 && (P[0] == 'T' || P[0] == 't');
      }
      V = Variant(B);
      break;
    }
    case 'N': {
      double D = 0;
      if (Value) std::memcpy(&D, Value, sizeof D);
      double Int;
      if (std::modf(D, &Int) != 0 || Int > 2147483647.0 || Int < -2147483648.0)
        V = Variant(D);
      else
        V = Variant(static_cast<int>(Int));
      break;
    }
    default: break;
  }
}

void RecordToVarArray(TQXRecordData* Record, bool WithBlobs, Variant& V) {
  // The sizing pass also lets go of the streams of unchanged blobs.
  int Size = Record->SaveToStream(nullptr, WithBlobs);
  if (Size == kRecordHead + Record->DataSize()) {
    // No blob data follows the image.
    RecordImageToVariant(Record->Data(), Record->DataSize(), WithBlobs, V);
    return;
  }
  TStringStream S;
  Record->SaveToStream(&S, WithBlobs);
  V = ByteArray(0, S.DataString().data(), static_cast<int>(S.DataString().size()));
}

void IndexDefsToVariant(const TIndexDefs* IndexDefs, Variant& V) {
  V = Variant();
  if (!IndexDefs || IndexDefs->Count() == 0) return;
  TStringStream S;
  StreamWriteInteger(&S, IndexDefs->Count());
  for (int I = 0; I < IndexDefs->Count(); ++I) {
    TIndexDef* D = IndexDefs->Items(I);
    StreamWriteString(&S, D->Name());
    StreamWriteString(&S, D->Fields());
    uint8_t Options = static_cast<uint8_t>(D->Options().Bits());
    StreamWriteData(&S, &Options, 1);
    StreamWriteString(&S, D->Source());
  }
  std::string B = S.DataString();
  B.push_back(0);
  V = ByteArray(0, B.data(), static_cast<int>(B.size()));
}

void IndexDefsFromVariant(const Variant& V, TIndexDefs* IndexDefs) {
  IndexDefs->Clear();
  if (!V.IsArray()) return;
  TStringStream S(VarArrayBytes(V));
  int32_t Count = StreamReadInteger(&S);
  for (int32_t I = 0; I < Count; ++I) {
    std::string Name = StreamReadString(&S);
    std::string Fields = StreamReadString(&S);
    uint8_t Options = 0;
    StreamReadData(&S, &Options, 1);
    std::string Source = StreamReadString(&S);
    TIndexDef* D = IndexDefs->Add(Name, Fields, TIndexOptions::FromBits(Options));
    D->SetSource(Source);
  }
}

int32_t LocateOptionsToInt(bool CaseInsensitive, bool PartialKey) {
  return (CaseInsensitive ? 1 : 0) | (PartialKey ? 2 : 0);
}
