// The typed fields: strings, numbers, booleans, dates, bytes and blobs.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "db/dataset.h"
#include "db/fields.h"
#include "rtl/codepage.h"

using namespace dbconsts;

// Converts field values between the native bytes kept in a record and the integers, floats,
// date-times, strings and variants that callers use. Non-blob fields read and write through
// GetData and SetData with a buffer whose layout follows the field class or DataType(), so the
// constructor's SetDataType call also settles the storage format. A false result from GetData
// means null, which the variant getters turn into Variant::Null() and the plain getters into zero,
// false or empty text. Numeric text setters parse first and then call the typed setter, where the
// range checks sit. Blob fields instead move their whole content through a stream obtained from
// the dataset.
QX_BEGIN_CLASS(TStringField, "DB")
b.Property("Size", &TField::Size, &TField::SetSize).Default(20);
QX_END_CLASS(TStringField)
QX_BEGIN_CLASS(TNumericField, "DB")
b.Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
b.Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
QX_END_CLASS(TNumericField)
QX_BEGIN_CLASS(TIntegerField, "DB")
b.Property("MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue).Default(0);
b.Property("MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue).Default(0);
QX_END_CLASS(TIntegerField)
QX_IMPLEMENT_CLASS(TSmallintField, "DB")
QX_IMPLEMENT_CLASS(TWordField, "DB")
QX_IMPLEMENT_CLASS(TAutoIncField, "DB")
QX_BEGIN_CLASS(TFloatField, "DB")
b.Property("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
b.Property("MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue);
b.Property("MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue);
b.Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
QX_END_CLASS(TFloatField)
QX_IMPLEMENT_CLASS(TCurrencyField, "DB")
QX_BEGIN_CLASS(TBCDField, "DB")
b.Property("Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
b.Property("MaxValue", &TBCDField::MaxValue, &TBCDField::SetMaxValue);
b.Property("MinValue", &TBCDField::MinValue, &TBCDField::SetMinValue);
b.Property("Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(0);
// For this class Size is the number of decimals, not a byte width. The default of 4 equals the
// FSize set in the constructor, so the two have to change together.
b.Property("Size", &TField::Size, &TField::SetSize).Default(4);
QX_END_CLASS(TBCDField)
QX_BEGIN_CLASS(TBooleanField, "DB")
b.Property("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
QX_END_CLASS(TBooleanField)
QX_BEGIN_CLASS(TDateTimeField, "DB")
b.Property("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
QX_END_CLASS(TDateTimeField)
QX_IMPLEMENT_CLASS(TDateField, "DB")
QX_IMPLEMENT_CLASS(TTimeField, "DB")
QX_IMPLEMENT_CLASS(TBinaryField, "DB")
QX_BEGIN_CLASS(TBytesField, "DB")
b.Property("Size", &TField::Size, &TField::SetSize).Default(16);
QX_END_CLASS(TBytesField)
QX_BEGIN_CLASS(TVarBytesField, "DB")
b.Property("Size", &TField::Size, &TField::SetSize).Default(16);
QX_END_CLASS(TVarBytesField)
QX_BEGIN_CLASS(TBlobField, "DB")
b.Property("BlobType", &TBlobField::BlobType, &TBlobField::SetBlobType).Default(ftBlob);
b.Property("Size", &TField::Size, &TField::SetSize).Default(0);
QX_END_CLASS(TBlobField)
QX_IMPLEMENT_CLASS(TMemoField, "DB")
QX_IMPLEMENT_CLASS(TGraphicField, "DB")

TClass DefaultFieldClass(TFieldType T) {
  // Picks the field class for a column type. A type with no class here gives nullptr, so the
  // caller must test the result before creating a field.
  switch (T) {
    case ftString: return TStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    // Four types share one class, whose constructor sets ftBlob. The exact type is therefore not
    // carried by the class and has to be set on the new field, for instance through SetBlobType.
    // The same holds for ftFmtMemo, which gets a TMemoField that starts as ftMemo.
    case ftBlob:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle: return TBlobField::StaticClass();
    case ftMemo:
    case ftFmtMemo: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    default: return nullptr;
  }
}

// ---- Native forms -------------------------------------------------------------------------

namespace {
// Whole milliseconds first, then days and time of day (a negative date-time keeps
// its date in the integer part and its time as the positive fraction).
void SplitDateTime(TDateTime DT, int32_t& Date, int32_t& Time) {
  // Rounding to whole milliseconds before splitting lets a time just short of midnight carry into
  // the day. Rounding the two parts separately could leave a time of 86400000, which is outside
  // the day.
  int64_t MS = std::llround(DT * MSecsPerDay);
  // Integer division truncates toward zero, which suits the sign convention. For -1.25, MS is
  // -108000000, so the day part is -1 and the date is DateDelta - 1.
  Date = static_cast<int32_t>(DateDelta + MS / 86400000);
  // The absolute value is taken before the remainder, so the time is never negative: -1.25 gives
  // 21600000, which is 06:00.
  Time = static_cast<int32_t>(std::llabs(MS) % 86400000);
}
} // namespace

int32_t DateTimeToNativeDate(TDateTime DT) {
  int32_t Date, Time;
  SplitDateTime(DT, Date, Time);
  return Date;
}

int32_t DateTimeToNativeTime(TDateTime DT) {
  int32_t Date, Time;
  SplitDateTime(DT, Date, Time);
  return Time;
}

double DateTimeToNativeStamp(TDateTime DT) {
  int32_t Date, Time;
  SplitDateTime(DT, Date, Time);
  // The product is formed in double because a day number times the milliseconds in a day would
  // overflow 32 bits.
  return static_cast<double>(Date) * MSecsPerDay + Time;
}

// The inverse of DateTimeToNativeDate for whole days; any time of day was already dropped when the
// date was stored.
TDateTime NativeDateToDateTime(int32_t Days) { return static_cast<double>(Days - DateDelta); }

TDateTime NativeTimeToDateTime(int32_t MSecs) { return MSecs / MSecsPerDay; }

TDateTime NativeStampToDateTime(double MSecs) {
  // Undoes DateTimeToNativeStamp. Floor yields the whole day number and leaves a time remainder
  // that is not negative.
  double Days = std::floor(MSecs / MSecsPerDay);
  double Time = MSecs - Days * MSecsPerDay;
  double D = Days - DateDelta;
  // Before day zero the time has to be subtracted, because the fraction counts forward in time
  // whatever the sign of the date. A stamp of day DateDelta - 1 plus 21600000 gives D = -1 and a
  // result of -1.25, matching SplitDateTime.
  return D >= 0 ? D + Time / MSecsPerDay : D - Time / MSecsPerDay;
}

// Packed decimal: byte 0 precision (digits), byte 1 sign (bit 7) and decimals
// (bits 0-5), then two digits per byte, most significant first.
bool CurrToBCDBytes(double Curr, void* BCD, int Precision, int Decimals) {
  auto* B = static_cast<unsigned char*>(BCD);
  // Clears two header bytes and 32 bytes of digits, the room for 64 digits. The digit loop ORs
  // half-bytes into place, so it depends on these zeros. The caller's buffer must hold 34 bytes,
  // and it is cleared even when the conversion then fails.
  std::memset(B, 0, 34);
  if (!std::isfinite(Curr) || Decimals < 0 || Decimals > 4) return false;
  // Works on a scaled whole number, so excess decimals are rounded here, halves away from zero.
  // With 2 decimals, -12.5 becomes -1250.
  double Scaled = std::round(Curr * std::pow(10.0, Decimals));
  // Keeps the cast below within the 64-bit integer range, since converting a larger double would
  // be undefined.
  if (std::fabs(Scaled) >= 9.2e18) return false;
  auto V = static_cast<int64_t>(Scaled);
  bool Neg = V < 0;
  // Takes the magnitude without negating the lowest 64-bit integer, which has no positive
  // counterpart.
  uint64_t U = Neg ? uint64_t(-(V + 1)) + 1 : uint64_t(V);
  std::string Digits = std::to_string(U);
  while (static_cast<int>(Digits.size()) < Decimals + 1) Digits.insert(Digits.begin(), '0');
  // Zero padding has already ensured one digit before the decimal point, so 0.05 with 2 decimals
  // is held as 005. Taking the larger of Precision and Decimals + 1 keeps a small Precision from
  // rejecting that padded form.
  if (static_cast<int>(Digits.size()) > 64 || static_cast<int>(Digits.size()) > std::max(Precision, Decimals + 1))
    return false;
  // The header records the digits actually written, not the Precision argument, which serves only
  // as an upper limit.
  B[0] = static_cast<unsigned char>(Digits.size());
  // For -12.5 with 2 decimals the digits are 1250, so the buffer starts 0x04, 0x82, 0x12, 0x50.
  B[1] = static_cast<unsigned char>((Neg && U != 0 ? 0x80 : 0) | Decimals);
  for (size_t I = 0; I < Digits.size(); ++I) {
    unsigned char D = static_cast<unsigned char>(Digits[I] - '0');
    // Even positions fill the high half of a byte and odd ones the low half. With an odd digit
    // count the last low half stays zero.
    B[2 + I / 2] |= (I % 2 == 0) ? static_cast<unsigned char>(D << 4) : D;
  }
  return true;
}

bool BCDBytesToCurr(const void* BCD, double& Curr) {
  const auto* B = static_cast<const unsigned char*>(BCD);
  int Precision = B[0];
  int Places = B[1] & 0x3F;
  // Checks the header before any digit is read: 64 digits are all that 34 bytes can hold, and
  // there cannot be more decimals than digits.
  if (Precision > 64 || Places > Precision) return false;
  double V = 0;
  for (int I = 0; I < Precision; ++I) {
    int D = (I % 2 == 0) ? B[2 + I / 2] >> 4 : B[2 + I / 2] & 0x0F;
    // A half-byte above 9 is not a decimal digit, so the value is refused. Curr is assigned only
    // on success and keeps its old content on failure.
    if (D > 9) return false;
    V = V * 10 + D;
  }
  // Digits 1250 with two places give 12.5, and the sign bit then makes it -12.5.
  V /= std::pow(10.0, Places);
  Curr = (B[1] & 0x80) ? -V : V;
  return true;
}

// ---- TStringField ---------------------------------------------------------------------------

void TStringField::CheckTypeSize(int Value) const {
  if (Value < 1 || Value > dsMaxStringSize) DatabaseError(SInvalidFieldSize, DataSet());
}

void TBCDField::CheckTypeSize(int Value) const {
  // Size is passed to CurrToBCD as the number of decimals, and CurrToBCDBytes accepts 0 to 4, so
  // both limits have to stay in step.
  if (Value < 0 || Value > 4) DatabaseError(SInvalidFieldSize, DataSet());
}

void TBinaryField::CheckTypeSize(int Value) const {
  if (Value < 1 || Value > dsMaxStringSize) DatabaseError(SInvalidFieldSize, DataSet());
}

void TBlobField::CheckTypeSize(int Value) const {
  if (Value < 0) DatabaseError(SInvalidFieldSize, DataSet());
}

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
  SetDataType(ftString);
  FSize = 20;
}

bool TStringField::GetValue(std::string& Value) const {
  std::vector<char> Buf(Size() + 1, 0);
  if (!GetData(Buf.data())) return false;
  // Text ends at the first zero byte or at Size(), so a value that fills the whole width needs no
  // terminator. Value is left unchanged for a null field.
  Value.assign(Buf.data(), strnlen(Buf.data(), Size()));
  return true;
}

std::string TStringField::AsString() const {
  std::string S;
  GetValue(S);
  return S;
}

void TStringField::SetAsString(const std::string& Value) {
  // The usual width fits a buffer on the stack; a wider field takes one from the heap.
  char Local[256];
  std::vector<char> Heap;
  // One byte more than Size() leaves room for the terminating zero. A Size of 255 still fits the
  // local buffer, while 256 goes to the heap.
  const size_t Length = size_t(Size()) + 1;
  char* Buf = Local;
  if (Length > sizeof Local) {
    Heap.resize(Length);
    Buf = Heap.data();
  }
  // Clearing the full length terminates shorter text and keeps leftover stack bytes out of the
  // record. Empty text is stored as a cleared buffer here, without the Clear() call that the
  // numeric fields make.
  std::memset(Buf, 0, Length);
  size_t N = Utf8SafeLength(Value, Size());
  std::memcpy(Buf, Value.data(), N);
  SetData(Buf);
}

int32_t TStringField::AsInteger() const { return StrToInt(Trim(AsString())); }

double TStringField::AsFloat() const { return StrToFloat(Trim(AsString())); }

bool TStringField::AsBoolean() const {
  std::string S = AsString();
  // Looks at the first character only and does not trim, so "Yes" and "t" are true while " True",
  // "1" and a null field are false.
  return !S.empty() && (S[0] == 'T' || S[0] == 't' || S[0] == 'Y' || S[0] == 'y');
}

TDateTime TStringField::AsDateTime() const { return StrToDateTime(AsString()); }

Variant TStringField::AsVariant() const {
  std::string S;
  // Separates null from empty text, a difference that AsString loses.
  if (!GetValue(S)) return Variant::Null();
  return Variant(std::move(S));
}

void TStringField::GetText(std::string& Text, bool DisplayText) const { Text = AsString(); }

// ---- TNumericField ---------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { FAlignment = taRightJustify; }

void TNumericField::SetDisplayFormat(const std::string& Value) {
  FDisplayFormat = Value;
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const std::string& Value) {
  FEditFormat = Value;
  PropertyChanged(false);
}

// ---- TIntegerField ----------------------------------------------------------------------------

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftInteger);
  FValidChars = TCharSet("+-0123456789");
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) {
  // Runs after the base constructor has set ftInteger and replaces it. From then on GetValue and
  // SetAsInteger use a 16-bit buffer for this field.
  SetDataType(ftSmallint);
  FMinRange = INT16_MIN;
  FMaxRange = INT16_MAX;
}

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) {
  SetDataType(ftWord);
  FMinRange = 0;
  FMaxRange = UINT16_MAX;
}

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { SetDataType(ftAutoInc); }

bool TIntegerField::GetValue(int32_t& Value) const {
  // The buffer must have the width of the stored type, and its signedness matters: 16 set bits
  // read as -1 for ftSmallint but as 65535 for ftWord.
  switch (DataType()) {
    case ftSmallint: {
      int16_t V;
      if (!GetData(&V)) return false;
      Value = V;
      return true;
    }
    case ftWord: {
      uint16_t V;
      if (!GetData(&V)) return false;
      Value = V;
      return true;
    }
    default: return GetData(&Value);
  }
}

void TIntegerField::SetMinValue(int32_t Value) {
  FMinValue = Value;
  PropertyChanged(false);
}

void TIntegerField::SetMaxValue(int32_t Value) {
  FMaxValue = Value;
  PropertyChanged(false);
}

void TIntegerField::CheckRange(int64_t Value, int64_t Min, int64_t Max) {
  // Parameters are 64-bit so that a number too large for the field can still be compared and shown
  // in the message. Both bounds are inclusive.
  if (Value >= Min && Value <= Max) return;
  DatabaseErrorFmt(SFieldRangeError, {IntToStr(Value), DisplayName(), IntToStr(Min), IntToStr(Max)}, DataSet());
}

int32_t TIntegerField::AsInteger() const {
  int32_t V = 0;
  GetValue(V);
  return V;
}

void TIntegerField::SetAsInteger(int32_t Value) {
  // Once either limit is non-zero, both replace the range of the type. With MaxValue 100 and
  // MinValue left at 0, the accepted range is 0 to 100 and -1 is refused.
  if (FMinValue != 0 || FMaxValue != 0)
    CheckRange(Value, FMinValue, FMaxValue);
  else
    CheckRange(Value, FMinRange, FMaxRange);
  switch (DataType()) {
    case ftSmallint: {
      auto V = static_cast<int16_t>(Value);
      SetData(&V);
      break;
    }
    case ftWord: {
      auto V = static_cast<uint16_t>(Value);
      SetData(&V);
      break;
    }
    default: SetData(&Value);
  }
}

std::string TIntegerField::AsString() const {
  int32_t V;
  return GetValue(V) ? IntToStr(V) : std::string();
}

void TIntegerField::SetAsString(const std::string& Value) {
  std::string S = Trim(Value);
  // Blank text means null, not zero.
  if (S.empty()) {
    Clear();
    return;
  }
  int64_t V;
  if (!TryStrToInt64(S, V)) throw EConvertError(Format(SInvalidIntegerValue, {Value, DisplayName()}));
  // Must come before the narrowing cast. "3000000000" parses as a 64-bit number but would wrap to
  // -1294967296, so it is reported as a range error instead.
  if (V < INT32_MIN || V > INT32_MAX) CheckRange(V, FMinRange, FMaxRange);
  SetAsInteger(static_cast<int32_t>(V));
}

double TIntegerField::AsFloat() const { return AsInteger(); }

void TIntegerField::SetAsFloat(double Value) {
  double R = std::round(Value);
  // The negated form also catches NaN, for which both comparisons are false. The check has to
  // precede the cast, as converting an out-of-range double to an integer is undefined. Halves
  // round away from zero, so 2.5 is stored as 3 and -2.5 as -3.
  if (!(R >= FMinRange && R <= FMaxRange))
    DatabaseErrorFmt(SFieldRangeError, {FloatToStr(Value), DisplayName(), IntToStr(FMinRange), IntToStr(FMaxRange)},
                     DataSet());
  SetAsInteger(static_cast<int32_t>(R));
}

Variant TIntegerField::AsVariant() const {
  int32_t V;
  if (!GetValue(V)) return Variant::Null();
  return Variant(V);
}

void TIntegerField::GetText(std::string& Text, bool DisplayText) const {
  int32_t V;
  if (!GetValue(V)) {
    Text.clear();
    return;
  }
  // The edit format applies only when the text is for editing and that format is set; otherwise
  // editing falls back to the display format.
  const std::string& Fmt = DisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  Text = Fmt.empty() ? IntToStr(V) : FormatFloat(Fmt, V);
}

// ---- TFloatField ---------------------------------------------------------------------------------

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftFloat);
  FValidChars = TCharSet("+-0123456789Ee");
  // The separator is read once, at construction, so a later change to DecimalSeparator does not
  // reach fields that already exist. The cast avoids a negative value where char is signed.
  FValidChars.Include(static_cast<unsigned char>(DecimalSeparator));
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  SetDataType(ftCurrency);
  // This flag affects only the text built by GetText. The data type set above is what makes
  // AsVariant return a currency variant.
  FCurrency = true;
}

void TFloatField::SetCurrency(bool Value) {
  FCurrency = Value;
  PropertyChanged(false);
}

void TFloatField::SetPrecision(int Value) {
  // Clamped to 2 through 15 without an error; 15 is the number of decimal digits a double holds
  // reliably.
  FPrecision = Value < 2 ? 2 : Value > 15 ? 15 : Value;
  PropertyChanged(false);
}

double TFloatField::AsFloat() const {
  // The result of GetData is ignored, so the initial zero is what a null field reads as.
  double V = 0;
  GetData(&V);
  return V;
}

void TFloatField::SetAsFloat(double Value) {
  // Limits take effect when either one is non-zero, and then both apply. With both at zero there
  // is no range check.
  if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
    DatabaseErrorFmt(SFieldRangeError, {FloatToStr(Value), DisplayName(), FloatToStr(FMinValue), FloatToStr(FMaxValue)},
                     DataSet());
  SetData(&Value);
}

int32_t TFloatField::AsInteger() const {
  double V = std::round(AsFloat());
  // Refuses NaN as well as numbers beyond 32 bits, before a cast that would be undefined for them.
  if (!(V >= INT32_MIN && V <= INT32_MAX)) throw EConvertError(Format(SFieldOutOfRange, {DisplayName()}));
  return static_cast<int32_t>(V);
}

std::string TFloatField::AsString() const {
  double V;
  return GetData(&V) ? FloatToStr(V) : std::string();
}

void TFloatField::SetAsString(const std::string& Value) {
  std::string S = Trim(Value);
  if (S.empty()) {
    Clear();
    return;
  }
  double V;
  if (!TryStrToFloat(S, V)) throw EConvertError(Format(SInvalidFloatValue, {Value, DisplayName()}));
  SetAsFloat(V);
}

Variant TFloatField::AsVariant() const {
  double V;
  if (!GetData(&V)) return Variant::Null();
  // The choice rests on the data type, so setting Currency on a plain TFloatField does not change
  // its variant type.
  return DataType() == ftCurrency ? Variant::FromCurrency(V) : Variant(V);
}

void TFloatField::GetText(std::string& Text, bool DisplayText) const {
  double V;
  if (!GetData(&V)) {
    Text.clear();
    return;
  }
  const std::string& Fmt = DisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  // An explicit format wins over the Currency flag. Without one, currency text for editing uses
  // plain fixed notation, leaving out the currency symbol that parsing as a number would not
  // expect.
  if (!Fmt.empty())
    Text = FormatFloat(Fmt, V);
  else if (FCurrency)
    Text = DisplayText ? FloatToStrF(V, ffCurrency, FPrecision, CurrencyDecimals)
                       : FloatToStrF(V, ffFixed, FPrecision, CurrencyDecimals);
  else
    Text = FloatToStrF(V, ffGeneral, FPrecision, 0);
}

// ---- TBCDField ----------------------------------------------------------------------------------

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  SetDataType(ftBCD);
  FSize = 4;
  // Unlike TFloatField, no exponent letter is included in the set.
  FValidChars = TCharSet("+-0123456789");
  FValidChars.Include(static_cast<unsigned char>(DecimalSeparator));
}

void TBCDField::SetCurrency(bool Value) {
  FCurrency = Value;
  PropertyChanged(false);
}

bool TBCDField::GetValue(double& Value) const {
  // Two header bytes plus 32 bytes of packed digits, the size that CurrToBCDBytes clears.
  unsigned char Buf[34];
  if (!GetData(Buf)) return false;
  // Decoding is left to the dataset. A false result from it looks the same to callers as a null
  // field: zero, empty text or a null variant.
  return DataSet()->BCDToCurr(Buf, Value);
}

double TBCDField::AsCurrency() const {
  double V = 0;
  GetValue(V);
  return V;
}

void TBCDField::SetAsCurrency(double Value) {
  if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
    DatabaseErrorFmt(SFieldRangeError, {FloatToStr(Value), DisplayName(), FloatToStr(FMinValue), FloatToStr(FMaxValue)},
                     DataSet());
  unsigned char Buf[34];
  // An FPrecision of 0 stands for no set precision and allows 32 digits. A field without a dataset
  // has nothing to encode with and gets the same error as a value that does not fit. Buf must not
  // reach SetData after a failure, so this relies on the error call not returning.
  if (!DataSet() || !DataSet()->CurrToBCD(Value, Buf, FPrecision > 0 ? FPrecision : 32, Size()))
    DatabaseErrorFmt(SFieldOutOfRange, {DisplayName()}, DataSet());
  SetData(Buf);
}

int32_t TBCDField::AsInteger() const {
  double V = std::round(AsCurrency());
  if (!(V >= INT32_MIN && V <= INT32_MAX)) throw EConvertError(Format(SFieldOutOfRange, {DisplayName()}));
  return static_cast<int32_t>(V);
}

std::string TBCDField::AsString() const {
  double V;
  return GetValue(V) ? FloatToStr(V) : std::string();
}

void TBCDField::SetAsString(const std::string& Value) {
  std::string S = Trim(Value);
  if (S.empty()) {
    Clear();
    return;
  }
  double V;
  if (!TryStrToFloat(S, V)) throw EConvertError(Format(SInvalidFloatValue, {Value, DisplayName()}));
  SetAsCurrency(V);
}

Variant TBCDField::AsVariant() const {
  double V;
  if (!GetValue(V)) return Variant::Null();
  return Variant::FromCurrency(V);
}

void TBCDField::GetText(std::string& Text, bool DisplayText) const {
  double V;
  if (!GetValue(V)) {
    Text.clear();
    return;
  }
  const std::string& Fmt = DisplayText || EditFormat().empty() ? DisplayFormat() : EditFormat();
  if (!Fmt.empty())
    Text = FormatFloat(Fmt, V);
  else if (FCurrency)
    Text =
        DisplayText ? FloatToStrF(V, ffCurrency, 15, CurrencyDecimals) : FloatToStrF(V, ffFixed, 15, CurrencyDecimals);
  else
    Text = FloatToStr(V);
}

// ---- TBooleanField ---------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

void TBooleanField::SetDisplayValues(const std::string& Value) {
  FDisplayValues = Value;
  if (Value.empty()) {
    FTextValues[0] = "False";
    FTextValues[1] = "True";
  } else {
    // The text for true comes first: "Yes;No" puts "Yes" at index 1 and "No" at index 0, so the
    // stored value can serve as index. Without a semicolon the text for false is empty; any
    // further semicolon stays part of it.
    size_t P = Value.find(';');
    FTextValues[1] = Value.substr(0, P);
    FTextValues[0] = P == std::string::npos ? std::string() : Value.substr(P + 1);
  }
  PropertyChanged(true);
}

bool TBooleanField::AsBoolean() const {
  int16_t V = 0;
  // Stored as a 16-bit integer in which every non-zero value counts as true, although SetAsBoolean
  // writes only 1 or 0.
  return GetData(&V) && V != 0;
}

void TBooleanField::SetAsBoolean(bool Value) {
  int16_t V = Value ? 1 : 0;
  SetData(&V);
}

int32_t TBooleanField::AsInteger() const { return AsBoolean() ? 1 : 0; }

std::string TBooleanField::AsString() const {
  int16_t V;
  if (!GetData(&V)) return std::string();
  return FTextValues[V != 0 ? 1 : 0];
}

void TBooleanField::SetAsString(const std::string& Value) {
  if (Value.empty()) {
    Clear();
    return;
  }
  // Accepts any leading part of a display text, ignoring case, so "y" matches "Yes". Input longer
  // than the text fails, and spaces are not trimmed.
  auto Matches = [&](const std::string& T) {
    return !T.empty() && Value.size() <= T.size() && AnsiCompareText(Value, T.substr(0, Value.size())) == 0;
  };
  // False is tested first and wins when both texts match: with "On;Off", entering "O" stores
  // false.
  if (Matches(FTextValues[0]))
    SetAsBoolean(false);
  else if (Matches(FTextValues[1]))
    SetAsBoolean(true);
  else
    throw EConvertError(Format(SInvalidBoolValue, {Value, DisplayName()}));
}

Variant TBooleanField::AsVariant() const {
  int16_t V;
  if (!GetData(&V)) return Variant::Null();
  return Variant(V != 0);
}

void TBooleanField::GetText(std::string& Text, bool DisplayText) const { Text = AsString(); }

int TBooleanField::GetDefaultWidth() const {
  return static_cast<int>(std::max(FTextValues[0].size(), FTextValues[1].size()));
}

// ---- Dates and times ---------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftDateTime); }
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftDate); }
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { SetDataType(ftTime); }

void TDateTimeField::SetDisplayFormat(const std::string& Value) {
  FDisplayFormat = Value;
  PropertyChanged(false);
}

bool TDateTimeField::GetValue(TDateTime& Value) const {
  // Dates are 32-bit day numbers, times are 32-bit milliseconds since midnight, and the rest is a
  // double counting milliseconds. SetAsDateTime has to use the same layouts.
  switch (DataType()) {
    case ftDate: {
      int32_t D;
      if (!GetData(&D)) return false;
      Value = NativeDateToDateTime(D);
      return true;
    }
    case ftTime: {
      int32_t T;
      if (!GetData(&T)) return false;
      Value = NativeTimeToDateTime(T);
      return true;
    }
    default: {
      double S;
      if (!GetData(&S)) return false;
      Value = NativeStampToDateTime(S);
      return true;
    }
  }
}

TDateTime TDateTimeField::AsDateTime() const {
  TDateTime V = 0;
  GetValue(V);
  return V;
}

void TDateTimeField::SetAsDateTime(TDateTime Value) {
  // A date field drops the time of day and a time field drops the date. Storing 2.75 in a time
  // field keeps 64800000 ms, which reads back as 0.75.
  switch (DataType()) {
    case ftDate: {
      int32_t D = DateTimeToNativeDate(Value);
      SetData(&D);
      break;
    }
    case ftTime: {
      int32_t T = DateTimeToNativeTime(Value);
      SetData(&T);
      break;
    }
    default: {
      double S = DateTimeToNativeStamp(Value);
      SetData(&S);
      break;
    }
  }
}

std::string TDateTimeField::AsString() const {
  std::string S;
  // Asks for the editing form, which ignores DisplayFormat, so the text stays in the standard
  // notation whatever display format is set.
  GetText(S, false);
  return S;
}

void TDateTimeField::SetAsString(const std::string& Value) {
  std::string S = Trim(Value);
  if (S.empty()) {
    Clear();
    return;
  }
  switch (DataType()) {
    case ftDate: SetAsDateTime(StrToDate(S)); break;
    case ftTime: SetAsDateTime(StrToTime(S)); break;
    default: SetAsDateTime(StrToDateTime(S)); break;
  }
}

Variant TDateTimeField::AsVariant() const {
  TDateTime V;
  if (!GetValue(V)) return Variant::Null();
  return Variant::FromDate(V);
}

void TDateTimeField::GetText(std::string& Text, bool DisplayText) const {
  TDateTime V;
  if (!GetValue(V)) {
    Text.clear();
    return;
  }
  if (DisplayText && !FDisplayFormat.empty()) {
    Text = FormatDateTime(FDisplayFormat, V);
    return;
  }
  switch (DataType()) {
    case ftDate: Text = DateToStr(V); break;
    case ftTime: Text = TimeToStr(V); break;
    default: Text = DateTimeToStr(V); break;
  }
}

// ---- Binary ------------------------------------------------------------------------------------------

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) {}
TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner) {
  SetDataType(ftBytes);
  FSize = 16;
}
TVarBytesField::TVarBytesField(TComponent* AOwner) : TBinaryField(AOwner) {
  SetDataType(ftVarBytes);
  FSize = 16;
}

std::string TBinaryField::AsString() const {
  std::vector<char> Buf(GetDataSize(), 0);
  if (!GetData(Buf.data())) return std::string();
  if (DataType() == ftVarBytes) {
    uint16_t Len;
    std::memcpy(&Len, Buf.data(), 2);
    // The first two bytes hold the stored length. It is capped at Size() so that a larger number
    // in the record cannot extend the copy beyond the field's width.
    Len = std::min<uint16_t>(Len, static_cast<uint16_t>(Size()));
    return std::string(Buf.data() + 2, Len);
  }
  // Fixed-size bytes carry no length, so the whole buffer is returned, including any zero padding
  // added by SetAsString.
  return std::string(Buf.data(), Buf.size());
}

void TBinaryField::SetAsString(const std::string& Value) {
  std::vector<char> Buf(GetDataSize(), 0);
  // Longer input is cut without an error and shorter input is padded by the zeroed buffer. With
  // Size 4, "abcdef" keeps "abcd", and a ftVarBytes field also stores the length 4 in front.
  size_t N = std::min<size_t>(Value.size(), Size());
  if (DataType() == ftVarBytes) {
    auto Len = static_cast<uint16_t>(N);
    std::memcpy(Buf.data(), &Len, 2);
    std::memcpy(Buf.data() + 2, Value.data(), N);
  } else {
    std::memcpy(Buf.data(), Value.data(), N);
  }
  SetData(Buf.data());
}

Variant TBinaryField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  std::string S = AsString();
  // A value of length zero becomes an empty byte array, which remains distinct from the Null
  // returned above.
  if (S.empty()) return VarArrayCreate(0, -1, varByte);
  Variant V = VarArrayCreate(0, static_cast<int>(S.size()) - 1, varByte);
  for (size_t I = 0; I < S.size(); ++I) V.PutElement(static_cast<int>(I), Variant(static_cast<uint8_t>(S[I])));
  return V;
}

void TBinaryField::GetText(std::string& Text, bool DisplayText) const {
  Text = std::string("(") + FieldTypeName(DataType()) + ")";
}

// ---- Blobs ------------------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBlob); }
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftMemo); }
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { SetDataType(ftGraphic); }

void TBlobField::SetBlobType(TFieldType Value) {
  // Comes before any change because the data type may be switched only while this check passes.
  CheckInactive();
  if (!IsBlobType(Value)) DatabaseErrorFmt(SInvalidFieldTypeParam, {DisplayName()}, DataSet());
  SetDataType(Value);
}

namespace {
// The whole content of a stream, from its start.
std::string ReadAll(TStream* S) {
  TStringStream Out;
  // A count of 0 asks for the entire stream rather than for no bytes, so the caller's current
  // position does not matter.
  Out.CopyFrom(S, 0);
  return Out.DataString();
}
} // namespace

std::string TBlobField::AsString() const {
  if (!DataSet()) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  // The stream belongs to this method and is freed on the normal path and on an exception alike.
  // The cast is needed because CreateBlobStream takes a non-const field; the mode is read only.
  TStream* S = DataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead);
  try {
    std::string R = ReadAll(S);
    S->Free();
    return R;
  } catch (...) {
    S->Free();
    throw;
  }
}

void TBlobField::SetAsString(const std::string& Value) {
  if (!DataSet()) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  TStream* S = DataSet()->CreateBlobStream(this, bmWrite);
  try {
    // Empty content still opens the stream for writing but writes nothing, which is what Clear()
    // relies on.
    if (!Value.empty()) S->WriteBuffer(Value.data(), static_cast<int32_t>(Value.size()));
  } catch (...) {
    S->Free();
    throw;
  }
  // Placed after the try block so that an exception raised by Free itself cannot lead to a second
  // Free.
  S->Free();
}

bool TBlobField::IsNull() const { return TField::IsNull(); }

void TBlobField::Clear() { SetAsString(std::string()); }

Variant TBlobField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  return Variant(AsString());
}

void TBlobField::Assign(TPersistent* Source) {
  // Copies between blob fields go byte for byte as a string, whatever their blob types. A string
  // list contributes its joined text, and other sources are left to the base class.
  if (auto* F = dynamic_cast<TBlobField*>(Source)) {
    SetAsString(F->AsString());
    return;
  }
  if (auto* L = dynamic_cast<TStrings*>(Source)) {
    SetAsString(L->Text());
    return;
  }
  TField::Assign(Source);
}

void TBlobField::LoadFromStream(TStream* Stream) { SetAsString(ReadAll(Stream)); }

void TBlobField::SaveToStream(TStream* Stream) const {
  std::string S = AsString();
  // Writes at the stream's current position, whereas LoadFromStream takes its source from the
  // start.
  if (!S.empty()) Stream->WriteBuffer(S.data(), static_cast<int32_t>(S.size()));
}

void TBlobField::LoadFromFile(const std::string& FileName) {
  // Other programs may read the file during the load but not write to it. The stream is a local
  // object, so the file is closed even if loading throws.
  TFileStream F(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&F);
}

void TBlobField::SaveToFile(const std::string& FileName) const {
  SaveFileSafely(FileName, [this](TStream* S) { SaveToStream(S); });
}

// Reads the entire content just to count its bytes, so calling it repeatedly on large blobs is
// costly.
int TBlobField::BlobSize() const { return static_cast<int>(AsString().size()); }

void TBlobField::GetText(std::string& Text, bool DisplayText) const {
  std::string Name = FieldTypeName(DataType());
  // Shows only the type name, with case telling the state: lower case for null, upper case when
  // there is content.
  Text = "(" + (IsNull() ? LowerCase(Name) : UpperCase(Name)) + ")";
}

void TMemoField::GetText(std::string& Text, bool DisplayText) const {
  // A display gets the short placeholder from the base class, while an editor gets the real text.
  if (DisplayText)
    TBlobField::GetText(Text, true);
  else
    Text = AsString();
}
