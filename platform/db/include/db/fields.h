// The field family: one component per column of a data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/dberrors.h"
#include "rtl/classes.h"
#include "rtl/variants.h"

class TDataSet;
class TField;
class TFields;

// Field type numbers are persisted: keep the order.
QX_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
        ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
        ftDBaseOle, ftTypedBinary, ftCursor);
QX_ENUM(TFieldKind, fkData, fkCalculated, fkLookup, fkInternalCalc);
QX_SET(TFieldKinds, TFieldKind);

// The names of the field types ("String", "Integer", ...), indexed by TFieldType.
const char* FieldTypeName(TFieldType T);
inline bool IsBlobType(TFieldType T) { return T >= ftBlob && T <= ftTypedBinary; }

// Blob stream modes.
QX_ENUM(TBlobStreamMode, bmRead, bmWrite, bmReadWrite);

// A character set of one-byte characters (IsValidChar); multi-byte UTF-8 characters are always valid text.
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(const char* Chars);
  static TCharSet Range(unsigned char First, unsigned char Last);
  static TCharSet All();
  bool Contains(unsigned char C) const { return (FBits[C >> 6] >> (C & 63)) & 1; }
  TCharSet& Include(unsigned char C) {
    FBits[C >> 6] |= uint64_t(1) << (C & 63);
    return *this;
  }
  TCharSet& IncludeRange(unsigned char First, unsigned char Last);

 private:
  uint64_t FBits[4] = {0, 0, 0, 0};
};

QX_EVENT(TFieldNotifyEvent, void(TField* Sender));
QX_EVENT(TFieldGetTextEvent, void(TField* Sender, std::string& Text, bool DisplayText));
QX_EVENT(TFieldSetTextEvent, void(TField* Sender, const std::string& Text));

// ---- TField ---------------------------------------------------------------------
// Values travel between the field and its data set in native form through
// GetData/SetData: ftString zero-terminated bytes (Size + 1), ftSmallint int16,
// ftInteger/ftAutoInc int32, ftWord uint16, ftBoolean int16 (0 or 1), ftFloat
// and ftCurrency double, ftBCD 34 bytes (BCDToCurr), ftDate int32 days since
// 0001-01-01 (1 = that day), ftTime int32 milliseconds since midnight,
// ftDateTime double milliseconds since 0001-01-01, ftBytes Size bytes,
// ftVarBytes uint16 length then Size bytes. Blobs go through blob streams.
class TField : public TComponent {
  QX_CLASS(TField, TComponent)
  explicit TField(TComponent* AOwner);
  ~TField() override;
  void BeforeDestruction() override;

  // Value access; conversions that make no sense raise EDatabaseError
  // "Cannot access field 'X' as type Y"; bad text raises EConvertError.
  virtual std::string AsString() const;
  virtual void SetAsString(const std::string& Value);
  virtual int32_t AsInteger() const;
  virtual void SetAsInteger(int32_t Value);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double Value);
  virtual double AsCurrency() const { return AsFloat(); }
  virtual void SetAsCurrency(double Value) { SetAsFloat(Value); }
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool Value);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime Value);
  virtual Variant AsVariant() const;
  virtual void SetAsVariant(const Variant& Value);
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& V) { SetAsVariant(V); }

  virtual bool IsNull() const;
  virtual void Clear();
  virtual bool IsBlob() const { return false; }
  void Assign(TPersistent* Source) override;
  virtual void AssignValue(const Variant& Value) { SetAsVariant(Value); }
  void FocusControl();
  // Raises EDatabaseError "Field 'X' must have a value" when Required and null.
  void Validate(const void* Buffer);
  virtual bool IsValidChar(char C) const;
  bool CanModify() const;

  // Native data access (see above); GetData answers false when null.
  bool GetData(void* Buffer) const;
  void SetData(const void* Buffer);
  virtual int GetDataSize() const { return 0; }

  // Values of the record in the other value states (cached updates, OnUpdateRecord).
  Variant OldValue() const;
  Variant NewValue() const;
  void SetNewValue(const Variant& Value);
  Variant CurValue() const;

  std::string DisplayText() const { return GetText(true); }
  std::string Text() const { return GetText(false); }
  void SetText(const std::string& Value);

  // Properties.
  TDataSet* DataSet() const { return FDataSet; }
  virtual void SetDataSet(TDataSet* Value);
  TFieldType DataType() const { return FDataType; }
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  std::string FullName() const { return FFieldName; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return FFieldKind == fkCalculated; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  int FieldNo() const { return FFieldNo; }
  int Index() const;
  void SetIndex(int Value);
  int Size() const { return FSize; }
  void SetSize(int Value);
  int Offset() const { return FOffset; }
  std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& Value);
  std::string DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const;
  void SetDisplayWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);
  const std::string& DefaultExpression() const { return FDefaultExpression; }
  void SetDefaultExpression(const std::string& Value) { FDefaultExpression = Value; }
  const std::string& Origin() const { return FOrigin; }
  void SetOrigin(const std::string& Value) { FOrigin = Value; }
  bool IsIndexField() const { return FIsIndexField; }
  const TCharSet& ValidChars() const { return FValidChars; }
  void SetValidChars(const TCharSet& Value) { FValidChars = Value; }
  bool Modified() const;

  // Lookup fields.
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* Value);
  const std::string& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const std::string& Value);
  const std::string& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const std::string& Value);
  const std::string& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const std::string& Value);

  TFieldNotifyEvent OnChange;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;
  TFieldNotifyEvent OnValidate;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

 protected:
  // Raises "Cannot access field 'X' as type <TypeName>".
  [[noreturn]] void AccessError(const char* TypeName) const;
  void CheckInactive() const;
  virtual void Change();
  virtual void DataChanged();
  virtual void FreeBuffers() {}
  virtual void GetText(std::string& Text, bool DisplayText) const;
  virtual void SetTextValue(const std::string& Value) { SetAsString(Value); }
  std::string GetText(bool DisplayText) const;
  virtual int GetDefaultWidth() const { return 10; }
  // Raises "Invalid field size" for a size the field type cannot have.
  virtual void CheckTypeSize(int Value) const;
  virtual void PropertyChanged(bool LayoutAffected);
  virtual void Bind(bool Binding);
  void SetDataType(TFieldType Value) { FDataType = Value; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
  bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
  // Reads a value of this field from the record in the given state (OldValue & co).
  Variant GetStateValue(int State) const;

  TAlignment FAlignment = taLeftJustify;
  TCharSet FValidChars;
  int FSize = 0;

 private:
  friend class TDataSet;
  friend class TFields;
  TDataSet* FDataSet = nullptr;
  std::string FFieldName;
  TFieldType FDataType = ftUnknown;
  TFieldKind FFieldKind = fkData;
  int FFieldNo = 0;
  int FOffset = 0;
  std::string FDisplayLabel;
  int FDisplayWidth = 0;
  bool FReadOnly = false;
  bool FRequired = false;
  bool FVisible = true;
  bool FIsIndexField = false;
  std::string FEditMask;
  std::string FDefaultExpression;
  std::string FOrigin;
  TDataSet* FLookupDataSet = nullptr;
  std::string FKeyFields, FLookupKeyFields, FLookupResultField;
  // Value being validated (OnValidate sees it through the As* getters).
  const void* FValidating = nullptr;
};

// ---- Strings --------------------------------------------------------------------
// The longest string field, in bytes.
constexpr int dsMaxStringSize = 8192;

class TStringField : public TField {
  QX_CLASS(TStringField, TField)
  explicit TStringField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t Value) override { SetAsString(IntToStr(Value)); }
  double AsFloat() const override;
  void SetAsFloat(double Value) override { SetAsString(FloatToStr(Value)); }
  bool AsBoolean() const override;
  void SetAsBoolean(bool Value) override { SetAsString(Value ? "T" : "F"); }
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override { SetAsString(DateTimeToStr(Value)); }
  Variant AsVariant() const override;
  int GetDataSize() const override { return Size() + 1; }

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  int GetDefaultWidth() const override { return Size(); }
  void CheckTypeSize(int Value) const override;
  bool GetValue(std::string& Value) const;
};

// ---- Numbers --------------------------------------------------------------------
class TNumericField : public TField {
  QX_CLASS(TNumericField, TField)
  explicit TNumericField(TComponent* AOwner);
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);
  const std::string& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const std::string& Value);

 private:
  std::string FDisplayFormat, FEditFormat;
};

class TIntegerField : public TNumericField {
  QX_CLASS(TIntegerField, TNumericField)
  explicit TIntegerField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t Value) override;
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  Variant AsVariant() const override;
  int GetDataSize() const override { return 4; }
  int32_t MinValue() const { return FMinValue; }
  void SetMinValue(int32_t Value);
  int32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t Value);

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  bool GetValue(int32_t& Value) const;
  void CheckRange(int64_t Value, int64_t Min, int64_t Max);
  int64_t FMinRange = INT32_MIN, FMaxRange = INT32_MAX;

 private:
  int32_t FMinValue = 0, FMaxValue = 0;
};

class TSmallintField : public TIntegerField {
  QX_CLASS(TSmallintField, TIntegerField)
  explicit TSmallintField(TComponent* AOwner);
  int GetDataSize() const override { return 2; }
};

class TWordField : public TIntegerField {
  QX_CLASS(TWordField, TIntegerField)
  explicit TWordField(TComponent* AOwner);
  int GetDataSize() const override { return 2; }
};

class TAutoIncField : public TIntegerField {
  QX_CLASS(TAutoIncField, TIntegerField)
  explicit TAutoIncField(TComponent* AOwner);
};

class TFloatField : public TNumericField {
  QX_CLASS(TFloatField, TNumericField)
  explicit TFloatField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t Value) override { SetAsFloat(Value); }
  double AsFloat() const override;
  void SetAsFloat(double Value) override;
  Variant AsVariant() const override;
  int GetDataSize() const override { return 8; }
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value);

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  bool FCurrency = false;

 private:
  double FMinValue = 0, FMaxValue = 0;
  int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  QX_CLASS(TCurrencyField, TFloatField)
  explicit TCurrencyField(TComponent* AOwner);
};

// Packed decimal of the BCD field type; the value is a currency (4 decimals).
class TBCDField : public TNumericField {
  QX_CLASS(TBCDField, TNumericField)
  explicit TBCDField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t Value) override { SetAsCurrency(Value); }
  double AsFloat() const override { return AsCurrency(); }
  void SetAsFloat(double Value) override { SetAsCurrency(Value); }
  double AsCurrency() const override;
  void SetAsCurrency(double Value) override;
  Variant AsVariant() const override;
  int GetDataSize() const override { return 34; }
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  void CheckTypeSize(int Value) const override;
  bool GetValue(double& Value) const;

 private:
  bool FCurrency = false;
  double FMinValue = 0, FMaxValue = 0;
  int FPrecision = 0;
};

// ---- Booleans ---------------------------------------------------------------------
class TBooleanField : public TField {
  QX_CLASS(TBooleanField, TField)
  explicit TBooleanField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool Value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t Value) override { SetAsBoolean(Value != 0); }
  Variant AsVariant() const override;
  int GetDataSize() const override { return 2; }
  // "True;False": the texts shown and accepted.
  const std::string& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const std::string& Value);

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  int GetDefaultWidth() const override;

 private:
  std::string FDisplayValues;
  std::string FTextValues[2] = {"False", "True"};
};

// ---- Dates and times ----------------------------------------------------------------
class TDateTimeField : public TField {
  QX_CLASS(TDateTimeField, TField)
  explicit TDateTimeField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime Value) override;
  double AsFloat() const override { return AsDateTime(); }
  void SetAsFloat(double Value) override { SetAsDateTime(Value); }
  Variant AsVariant() const override;
  int GetDataSize() const override { return 8; }
  const std::string& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string& Value);

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  int GetDefaultWidth() const override { return 18; }
  bool GetValue(TDateTime& Value) const;

 private:
  std::string FDisplayFormat;
};

class TDateField : public TDateTimeField {
  QX_CLASS(TDateField, TDateTimeField)
  explicit TDateField(TComponent* AOwner);
  int GetDataSize() const override { return 4; }

 protected:
  int GetDefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  QX_CLASS(TTimeField, TDateTimeField)
  explicit TTimeField(TComponent* AOwner);
  int GetDataSize() const override { return 4; }

 protected:
  int GetDefaultWidth() const override { return 10; }
};

// ---- Binary -----------------------------------------------------------------------------
class TBinaryField : public TField {
  QX_CLASS(TBinaryField, TField)
  explicit TBinaryField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  Variant AsVariant() const override;

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  void CheckTypeSize(int Value) const override;
};

class TBytesField : public TBinaryField {
  QX_CLASS(TBytesField, TBinaryField)
  explicit TBytesField(TComponent* AOwner);
  int GetDataSize() const override { return Size(); }
};

class TVarBytesField : public TBinaryField {
  QX_CLASS(TVarBytesField, TBinaryField)
  explicit TVarBytesField(TComponent* AOwner);
  int GetDataSize() const override { return Size() + 2; }
};

// ---- Blobs ------------------------------------------------------------------------------
class TBlobField : public TField {
  QX_CLASS(TBlobField, TField)
  explicit TBlobField(TComponent* AOwner);
  std::string AsString() const override;
  void SetAsString(const std::string& Value) override;
  Variant AsVariant() const override;
  bool IsBlob() const override { return true; }
  bool IsNull() const override;
  void Clear() override;
  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  int BlobSize() const;
  TFieldType BlobType() const { return DataType(); }
  void SetBlobType(TFieldType Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
  void CheckTypeSize(int Value) const override;
  void FreeBuffers() override { FModified = false; }
  friend class TDataSet;
  bool FModified = false;
};

class TMemoField : public TBlobField {
  QX_CLASS(TMemoField, TBlobField)
  explicit TMemoField(TComponent* AOwner);

 protected:
  void GetText(std::string& Text, bool DisplayText) const override;
};

class TGraphicField : public TBlobField {
  QX_CLASS(TGraphicField, TBlobField)
  explicit TGraphicField(TComponent* AOwner);
};

// ---- TFields: the fields of a data set, in order ------------------------------------------
class TFields : public TObject {
  QX_CLASS(TFields, TObject)
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  ~TFields() override;
  void Add(TField* Field);
  void Remove(TField* Field);
  void Clear(); // frees the fields
  int Count() const { return static_cast<int>(FList.size()); }
  TField* operator[](int Index) const { return Fields(Index); }
  TField* Fields(int Index) const;
  TField* FindField(const std::string& FieldName) const; // ignores case; null when absent
  TField* FieldByName(const std::string& FieldName) const;
  TField* FieldByNumber(int FieldNo) const;
  int IndexOf(TField* Field) const;
  void SetFieldIndex(TField* Field, int Value);
  void GetFieldNames(TStrings* List) const;
  TDataSet* DataSet() const { return FDataSet; }
  void CheckFieldName(const std::string& FieldName) const; // raises for empty or duplicate names
  std::vector<TField*>::const_iterator begin() const { return FList.begin(); }
  std::vector<TField*>::const_iterator end() const { return FList.end(); }
  // Changes whenever a field is added, removed, moved or renamed: a caller
  // that keeps field objects found by name keeps them while it stays the same.
  // No two lists, nor two states of one list, share a version.
  uint64_t Version() const { return FVersion; }
  void Changed();

 private:
  friend class TDataSet;
  TDataSet* FDataSet;
  std::vector<TField*> FList;
  uint64_t FVersion = NextVersion();
  static uint64_t NextVersion();
};

// The field class for a field type (null for ftUnknown and ftCursor and the OLE kinds).
TClass DefaultFieldClass(TFieldType T);

// Helpers for the native forms.
int32_t DateTimeToNativeDate(TDateTime DT); // days since 0001-01-01 (+1)
int32_t DateTimeToNativeTime(TDateTime DT); // milliseconds since midnight
double DateTimeToNativeStamp(TDateTime DT); // milliseconds since 0001-01-01
TDateTime NativeDateToDateTime(int32_t Days);
TDateTime NativeTimeToDateTime(int32_t MSecs);
TDateTime NativeStampToDateTime(double MSecs);
// Packed decimal of ftBCD <-> currency; false when the value does not fit.
bool CurrToBCDBytes(double Curr, void* BCD, int Precision = 32, int Decimals = 4);
bool BCDBytesToCurr(const void* BCD, double& Curr);
