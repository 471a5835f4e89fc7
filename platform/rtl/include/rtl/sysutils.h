// Exceptions, string and number formatting, date-time, file names.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>

#include "rtl/system.h"

// Declares the runtime's exception tree and the free functions for text, number, date-time and
// file-name work. Mixed arguments are wrapped one by one as tagged records, gathered in a braced
// list and handed to Format or to the formatting constructor of Exception. The exception classes
// belong both to the TObject model and to std::exception, so either kind of handler can catch
// them. Separators, currency settings, date patterns and day or month names are process-wide
// variables shared by all callers. Date-time values are plain doubles, with whole days before the
// point and the time of day as the fraction.
class Variant;

// One argument of Format: integers, floats, strings, chars, pointers.
struct TVarRec {
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer, vtBoolean };
  TKind Kind;
  int64_t I = 0;
  double D = 0;
  const void* P = nullptr;
  std::string S;
  // The constructors are left implicit so that a call can write {5, "abc", 1.5} and have each
  // element converted.
  TVarRec(int V) : Kind(vtInteger), I(V) {}
  // Tagged as 64-bit because the upper half of the unsigned range does not fit an int: 4294967295
  // stays positive in I.
  TVarRec(unsigned V) : Kind(vtInt64), I(V) {}
  TVarRec(long V) : Kind(vtInt64), I(V) {}
  // The cast keeps the bits, so where long has 64 bits a value above INT64_MAX turns negative:
  // 18446744073709551615 is held as -1.
  TVarRec(unsigned long V) : Kind(vtInt64), I(int64_t(V)) {}
  TVarRec(long long V) : Kind(vtInt64), I(V) {}
  TVarRec(double V) : Kind(vtExtended), D(V) {}
  // Widening is exact, so it also keeps the rounding of the float: 0.1f arrives as about
  // 0.100000001490116.
  TVarRec(float V) : Kind(vtExtended), D(V) {}
  // Without this overload a bool would promote to int and lose its own tag; true is held as 1.
  TVarRec(bool V) : Kind(vtBoolean), I(V) {}
  TVarRec(char V) : Kind(vtChar), S(1, V) {}
  // A null pointer becomes an empty string, since building a std::string from null is undefined.
  // Without this overload a literal would convert to const void* and be tagged as a pointer.
  TVarRec(const char* V) : Kind(vtString), S(V ? V : "") {}
  TVarRec(const std::string& V) : Kind(vtString), S(V) {}
  // Only the address is kept; the record neither owns nor reads what it points to.
  TVarRec(const void* V) : Kind(vtPointer), P(V) {}
  TVarRec(const Variant& V);
};
using TVarArgs = std::initializer_list<TVarRec>;

// ---- Exceptions ---------------------------------------------------------------
class Exception : public TObject, public std::exception {
  QX_CLASS(Exception, TObject)
  Exception() = default;
  explicit Exception(const std::string& Msg) : Message(Msg) {}
  // CreateFmt: the message is Format(Fmt, Args).
  Exception(const std::string& Fmt, TVarArgs Args);
  // The pointer leads into Message, so it is valid only until Message changes or the exception is
  // destroyed.
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
  int HelpContext = 0;
};

// Inheriting the constructors gives each class both the plain and the formatted message form.
// QX_CLASS only declares StaticClass, so a new exception also needs its QX_IMPLEMENT_CLASS in a
// .cpp. The closing semicolon is left to the use.
#define QX_EXCEPTION(Name, Parent) \
  class Name : public Parent {     \
    QX_CLASS(Name, Parent)         \
    using Parent::Parent;          \
  }

// EAbort is the silent exception: the application shows nothing for it.
QX_EXCEPTION(EAbort, Exception);
QX_EXCEPTION(EConvertError, Exception);
QX_EXCEPTION(EInvalidCast, Exception);
QX_EXCEPTION(EInvalidOperation, Exception);
QX_EXCEPTION(EInvalidPointer, Exception);
QX_EXCEPTION(EOutOfMemory, Exception);
QX_EXCEPTION(EInOutError, Exception);
QX_EXCEPTION(EVariantError, Exception);
// Integer and floating-point faults form separate branches below this class: EDivByZero is an
// EIntError, EZeroDivide an EMathError. A handler for EExternal takes both, so it must come after
// handlers for the narrower classes.
QX_EXCEPTION(EExternal, Exception);
QX_EXCEPTION(EIntError, EExternal);
QX_EXCEPTION(EDivByZero, EIntError);
QX_EXCEPTION(ERangeError, EIntError);
QX_EXCEPTION(EIntOverflow, EIntError);
QX_EXCEPTION(EMathError, EExternal);
QX_EXCEPTION(EInvalidOp, EMathError);
QX_EXCEPTION(EZeroDivide, EMathError);
QX_EXCEPTION(EOverflow, EMathError);
QX_EXCEPTION(EUnderflow, EMathError);
QX_EXCEPTION(EPropertyError, Exception);
// A sibling of EPropertyError, not a descendant: a handler for one does not catch the other.
QX_EXCEPTION(EPropertyConvertError, Exception);
QX_EXCEPTION(EOSError, Exception);
QX_EXCEPTION(EAbstractError, Exception);

// Raises EAbort.
[[noreturn]] void Abort();
// Raises EAbstractError "Abstract Error": the body of an operation a descendant must supply.
[[noreturn]] void AbstractError();

// ---- Strings --------------------------------------------------------------------
// Format with the original directives: %[index:][-][width][.prec]type, type one
// of d u e f g n m p s x; '*' takes width or precision from the arguments.
std::string Format(const std::string& Fmt, TVarArgs Args);
std::string IntToStr(int64_t V);
std::string IntToHex(int64_t V, int Digits);
int StrToInt(const std::string& S); // raises EConvertError
int StrToIntDef(const std::string& S, int Default);
int64_t StrToInt64(const std::string& S);
int64_t StrToInt64Def(const std::string& S, int64_t Default);
bool TryStrToInt(const std::string& S, int& Value);
bool TryStrToInt64(const std::string& S, int64_t& Value);
std::string Trim(const std::string& S); // removes chars <= ' '
std::string TrimLeft(const std::string& S);
std::string TrimRight(const std::string& S);
std::string UpperCase(const std::string& S); // ASCII letters only
std::string LowerCase(const std::string& S);
std::string AnsiUpperCase(const std::string& S); // also letters beyond ASCII (UTF-8)
std::string AnsiLowerCase(const std::string& S);
int CompareStr(const std::string& A, const std::string& B);
int CompareText(const std::string& A, const std::string& B); // ASCII case-insensitive
bool SameText(const std::string& A, const std::string& B);
int AnsiCompareStr(const std::string& A, const std::string& B);
int AnsiCompareText(const std::string& A, const std::string& B);
bool AnsiSameText(const std::string& A, const std::string& B);
std::string QuotedStr(const std::string& S);
std::string AnsiQuotedStr(const std::string& S, char Quote);
std::string AnsiDequotedStr(const std::string& S, char Quote);
// Reads a quoted string starting at S[Pos] (which must be Quote); Pos moves past it.
std::string AnsiExtractQuotedStr(const std::string& S, size_t& Pos, char Quote);
// Replaces every match, minding case, unless told otherwise. To pass IgnoreCase, ReplaceAll must
// be given as well.
std::string StringReplace(const std::string& S, const std::string& Old, const std::string& New, bool ReplaceAll = true,
                          bool IgnoreCase = false);
bool IsValidIdent(const std::string& Ident);
std::string StringOfChar(char C, int Count);
std::string AdjustLineBreaks(const std::string& S); // to CR LF

// ---- Numbers --------------------------------------------------------------------
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStr(double Value); // ffGeneral, 15 digits
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
std::string FormatFloat(const std::string& Format, double Value);
std::string CurrToStr(double Value);
double StrToFloat(const std::string& S); // raises EConvertError
double StrToFloatDef(const std::string& S, double Default);
bool TryStrToFloat(const std::string& S, double& Value);

// ---- Format settings --------------------------------------------------------------
extern char DecimalSeparator;
extern char ThousandSeparator;
extern char DateSeparator;
extern char TimeSeparator;
extern std::string CurrencyString;
extern uint8_t CurrencyFormat;
extern uint8_t NegCurrFormat;
extern uint8_t CurrencyDecimals;
extern std::string ShortDateFormat;
extern std::string LongDateFormat;
extern std::string ShortTimeFormat;
extern std::string LongTimeFormat;
extern std::string TimeAMString;
extern std::string TimePMString;
extern std::string ShortMonthNames[12];
extern std::string LongMonthNames[12];
// Subscripts run from 0 to 6 while DayOfWeek counts from 1, so Saturday's 7 must not be used
// directly as a subscript.
extern std::string ShortDayNames[7];
extern std::string LongDayNames[7];
extern int TwoDigitYearCenturyWindow;

// ---- Date and time (days since 1899-12-30) ------------------------------------------
using TDateTime = double;
// 24 * 60 * 60 * 1000. Multiplying the day fraction by it gives milliseconds: 0.25 becomes
// 21600000, which is 06:00.
constexpr double MSecsPerDay = 86400000.0;
// Added to a whole TDateTime day, it gives a day number in which 0001-01-01 is 1: 1970-01-01 is
// day 25569, and 25569 + 693594 = 719163.
constexpr int DateDelta = 693594;                   // days from 0001-01-01 to 1899-12-31
TDateTime EncodeDate(int Year, int Month, int Day); // raises EConvertError
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);
int DayOfWeek(TDateTime Date); // 1 = Sunday
bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);
TDateTime Date();
TDateTime Time();
TDateTime Now();
std::string FormatDateTime(const std::string& Format, TDateTime DateTime);
std::string DateToStr(TDateTime D);
std::string TimeToStr(TDateTime T);
std::string DateTimeToStr(TDateTime DT);
TDateTime StrToDate(const std::string& S); // raises EConvertError
TDateTime StrToTime(const std::string& S);
TDateTime StrToDateTime(const std::string& S);
bool TryStrToDate(const std::string& S, TDateTime& Value);
bool TryStrToTime(const std::string& S, TDateTime& Value);

// ---- Files and paths ---------------------------------------------------------------
constexpr char PathDelim = '/';
// Accepts both separators although PathDelim is '/', because file names coming from programs may
// be written with backslashes.
inline bool IsPathDelimiter(char C) { return C == '/' || C == '\\'; }
std::string ExtractFilePath(const std::string& FileName); // with the trailing delimiter
std::string ExtractFileDir(const std::string& FileName);  // without it
std::string ExtractFileName(const std::string& FileName);
std::string ExtractFileExt(const std::string& FileName); // with the dot
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext);
std::string IncludeTrailingPathDelimiter(const std::string& S);
std::string ExcludeTrailingPathDelimiter(const std::string& S);
std::string ExpandFileName(const std::string& FileName);
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Dir);
bool ForceDirectories(const std::string& Dir);
bool DeleteFile(const std::string& FileName);
bool RenameFile(const std::string& OldName, const std::string& NewName);
// The signed result keeps an absent file (-1) apart from an empty one (0), so test for a negative
// value before using it as a size.
int64_t FileSizeOf(const std::string& FileName); // -1 when absent
std::string GetCurrentDir();
