// Field definitions, record buffers, index definitions and the variant forms in
// which they cross the driver interface (typed stream encoding, byte-exact).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/fielddefs.h"
#include "rtl/classes.h"
#include "rtl/variants.h"

// Where a query column comes from.
class TQXRealFieldDef {
 public:
  std::string Database, Table, Field;
  bool IsExpression = false, IsAggregate = false, IsConstant = false;
  int SaveToStream(TStream* Stream) const;
  void LoadFromStream(TStream* Stream);
};

// Field definitions and their lists are objects, so that programs can hold
// them (a data set's DataSetDefs, an item passed to GetQXFldType).
class TQXFieldDef : public TObject {
  QX_CLASS(TQXFieldDef, TObject)
  TQXFieldDef() = default;
  TQXFieldDef(const TQXFieldDef& Other) : TObject() { AssignFrom(Other); }
  TQXFieldDef& operator=(const TQXFieldDef& Other) {
    AssignFrom(Other);
    return *this;
  }
  // From a class-library definition (width 1, decimals 0; origin untouched).
  void Assign(const TFieldDef* Source);
  // Every field but the origin.
  void AssignFrom(const TQXFieldDef& Source);
  // Assign from any object: a TFieldDef; anything else raises 105/50.
  void Assign(TObject* Source);
  // Only to a TQXFieldDef; anything else raises 105/51.
  void AssignTo(TObject* Dest) const;
  int SaveToStream(TStream* Stream) const; // bytes written (a nil stream only counts)
  void LoadFromStream(TStream* Stream);

  bool HasOrigin() const { return FOrigin != nullptr; }
  std::string GetOriginTable() const { return FOrigin ? FOrigin->Table : ""; }
  std::string GetOriginField() const { return FOrigin ? FOrigin->Field : ""; }
  bool IsExpression() const { return FOrigin && FOrigin->IsExpression; }
  bool IsConstant() const { return FOrigin && FOrigin->IsConstant; }
  void SetOrigin(const std::string& Database, const std::string& Table, const std::string& Field, bool IsExpression,
                 bool IsAggregate, bool IsConstant);
  void ClearOrigin() { FOrigin.reset(); }
  const TQXRealFieldDef* Origin() const { return FOrigin.get(); }

  int32_t Number = 0;
  std::string Name;
  std::string SourceName;
  int32_t Type = 0; // TFieldType ordinal
  int32_t Size = 0;
  bool Required = false;
  int32_t Width = 0;
  int32_t Decimals = 0;
  int32_t Extra = 0;
  TFieldType DataType() const { return static_cast<TFieldType>(Type); }

 private:
  std::unique_ptr<TQXRealFieldDef> FOrigin;
};

// The bytes a field takes in a record buffer.
int QXFieldDataSize(TFieldType Type, int Size);
bool QXIsBlobType(TFieldType Type);

class TQXDataSetDefs : public TObject {
  QX_CLASS(TQXDataSetDefs, TObject)
  TQXDataSetDefs() = default;
  TQXDataSetDefs(const TQXDataSetDefs&) = delete;
  TQXDataSetDefs& operator=(const TQXDataSetDefs&) = delete;

  void Assign(const TFieldDefs* Source);
  void Assign(const TQXDataSetDefs* Source);
  // From any object: TFieldDefs, else raises 105/48.
  void Assign(TObject* Source);
  void AssignTo(TFieldDefs* Dest) const;
  void AssignTo(TQXDataSetDefs* Dest) const;
  // To any object: TFieldDefs, else raises 105/49.
  void AssignTo(TObject* Dest) const;
  // Empties the stream first (TruncateStream); only the field definitions travel.
  int SaveToStream(TStream* Stream) const;
  void LoadFromStream(TStream* Stream);
  void SaveToVariant(Variant& V) const;
  void LoadFromVariant(const Variant& V);
  // Takes a record image of SaveToVariant's bytes (Size at most the buffer's),
  // as LoadFromVariant does.
  void LoadImage(const char* Image, int Size);

  void Clear() { FItems.clear(); }
  void ClearOrigins();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  int Add(std::unique_ptr<TQXFieldDef> Def);
  void Delete(int Index);
  TQXFieldDef* GetItem(int Index) const { return FItems[static_cast<size_t>(Index)].get(); }
  int IndexOf(const std::string& Name) const;
  // The definition of a data set's field: the one at the field's place when it
  // bears exactly that name (the usual case, no search), else as IndexOf finds it.
  int IndexOfField(const std::string& Name, int FieldNo) const;
  // Calculated definitions: string, size 50, width 50.
  void AddCalcDef(const std::string& Name);
  void ClearCalcDefs() { FCalcItems.clear(); }
  int IndexOfCalc(const std::string& Name) const;
  int GetCalcCount() const { return static_cast<int>(FCalcItems.size()); }
  TQXFieldDef* GetCalcItem(int Index) const { return FCalcItems[static_cast<size_t>(Index)].get(); }

  int32_t BookmarkSize = 0;

 private:
  std::vector<std::unique_ptr<TQXFieldDef>> FItems;
  std::vector<std::unique_ptr<TQXFieldDef>> FCalcItems;
};

// Width of a calculated field's slot: 50 characters and a terminator.
constexpr int QXCalcSlotSize = 51;

// The record buffer of TQXDataset and the record as it travels.
// Layout for n fields and bookmark size b: field data in definition order;
// n null flags (255 value, 0 null); int32 record number; b bookmark bytes.
// Blob fields hold a reference to an in-memory stream (nil when not loaded).
class TQXRecordData {
 public:
  TQXRecordData() = default;
  ~TQXRecordData() { Release(); }
  TQXRecordData(const TQXRecordData&) = delete;
  TQXRecordData& operator=(const TQXRecordData&) = delete;

  void Setup(const TQXDataSetDefs* Defs);
  void Release();
  void Clear(); // zero-fills the buffer (blob streams freed first)
  bool IsSetUp() const { return FDefs != nullptr; }

  char* GetCalcSlot(int I) { return FCalc.data() + I * QXCalcSlotSize; }
  char* GetFieldSlot(int I) { return FBuffer.data() + FOffsets[static_cast<size_t>(I)]; }
  const char* GetFieldSlot(int I) const { return FBuffer.data() + FOffsets[static_cast<size_t>(I)]; }
  bool IsNotNull(int I) const;
  void SetNullFlag(int I, bool HasValue);
  bool ChangedMark(int I) const { return FChanged[static_cast<size_t>(I)] != 0; }
  void SetChangedMark(int I, bool Value) { FChanged[static_cast<size_t>(I)] = Value ? 255 : 0; }
  void ClearChangedMarks() { std::fill(FChanged.begin(), FChanged.end(), 0); }
  char* GetBookmark() { return FBuffer.data() + FBookmarkPos; }
  int BookmarkSize() const { return FDefs ? FDefs->BookmarkSize : 0; }
  int32_t GetRecordNumber() const;
  void SetRecordNumber(int32_t N);
  uint8_t BookmarkFlag = 0;

  // The cached stream of a blob field (nil when none).
  TMemoryStream* BlobStream(int I) const;
  void SetBlobStream(int I, TMemoryStream* S); // takes ownership; frees the old one
  void FreeBlobStreams();
  bool IsBlobField(int I) const;

  int FieldCount() const { return FFieldCount; }
  int CalcCount() const { return FCalcCount; }
  int DataSize() const { return FDataSize; }
  int BufferSize() const { return static_cast<int>(FBuffer.size()); }
  const char* Data() const { return FBuffer.data(); }
  char* Data() { return FBuffer.data(); }
  const TQXDataSetDefs* Defs() const { return FDefs; }

  // With blobs: boolean, int32 data size, the data and null flags, then each
  // changed blob as a nested stream. Unmarked blob slots are emptied.
  int SaveToStream(TStream* Stream, bool WithBlobs);
  // Boolean false, int32 buffer size, the whole buffer.
  int SaveWholeToStream(TStream* Stream) const;
  // Reads either form; with blobs the remaining bytes become the tail. Blob
  // slots never take references from the stream: they start empty.
  void LoadFromStream(TStream* Stream);
  void SaveToVariant(Variant& V) const;
  void LoadFromVariant(const Variant& V);
  // Takes a record image of SaveToVariant's bytes (Size at most the buffer's),
  // as LoadFromVariant does.
  void LoadImage(const char* Image, int Size);
  // The bytes after a record image with blobs (the nested blob streams).
  const std::string& Tail() const { return FTail; }

 private:
  void ClearBlobSlots();
  const TQXDataSetDefs* FDefs = nullptr;
  int FFieldCount = 0, FCalcCount = 0, FDataSize = 0, FBookmarkPos = 0;
  std::vector<char> FCalc;
  std::vector<char> FBuffer;
  std::vector<int> FOffsets;
  std::vector<int> FBlobFields; // the places of the blob fields, from Setup
  std::vector<uint8_t> FChanged;
  std::string FTail;
};

// Byte arrays and lists as variants.
void StringsToVarArray(const TStrings* Strings, Variant& V);
void VarArrayToStrings(const Variant& V, TStrings* Strings);
void TextToByteArray(const std::string& Text, Variant& V); // bounds [1..length]
void ByteArrayToText(const Variant& V, std::string& Text);
void ListToVarArray(const std::vector<int32_t>& List, Variant& V);
void VarArrayToList(const Variant& V, std::vector<int32_t>& List);
void BytesToVarArray(const void* P, int Count, Variant& V); // [0..Count-1]
void VarArrayToBytes(const Variant& V, void* Dest, int Count);
void StreamToVarArray(TMemoryStream* Stream, Variant& V);
void VarArrayToStream(const Variant& V, TMemoryStream* Stream);
// The bytes of a byte array, whatever its bounds.
std::string VarArrayBytes(const Variant& V);
// Command-language raw values: 'C' text, 'D' stamp, 'L' logical, 'N' 8-byte float.
void XBaseValueToVariant(char TypeLetter, const void* Value, Variant& V);
void RecordToVarArray(TQXRecordData* Record, bool WithBlobs, Variant& V);
// Index definitions: int32 count, then name, fields, option byte, source.
void IndexDefsToVariant(const TIndexDefs* IndexDefs, Variant& V); // bounds [0..size]
void IndexDefsFromVariant(const Variant& V, TIndexDefs* IndexDefs);
// Locate options as they cross: bit 0 case-insensitive, bit 1 partial key.
int32_t LocateOptionsToInt(bool CaseInsensitive, bool PartialKey);
