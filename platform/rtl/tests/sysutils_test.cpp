// Format, conversions, string helpers, file names and date arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/sysutils.h"
#include "rtl/variants.h"

TEST(Format, Directives) {
  struct Case {
    const char* Fmt;
    std::vector<TVarRec> Args;
    const char* Expected;
  };
  // Less obvious rows: precision on an integer counts digits without the sign, so -5 with %.3d is
  // "-005". Ties round away from zero: 2.5 gives "3" and -1234.5 gives "-1,235". For %e the
  // precision counts significant digits, so 1234.5 with %.3e is "1.23E+003". An index moves the
  // argument cursor: after %0:s a bare %s takes argument 1, "b". Each star uses up an argument, so
  // 8, 1 and 2.25 mean width 8, one decimal and the value.
  std::vector<Case> Cases = {
      {"%d|%5d|%-5d|%.4d|%x|%.4x", {42, 42, 42, 7, 255, 10}, "42|   42|42   |0007|FF|000A"},
      {"%d", {-12}, "-12"},
      {"%.3d", {-5}, "-005"},
      {"%u", {-1}, "4294967295"},
      {"%s|%5s|%-5s|%.2s", {"abc", "ab", "ab", "abcdef"}, "abc|   ab|ab   |ab"},
      {"%8.2f|%-8.2f|%.0f", {3.14159, 2.5, 2.5}, "    3.14|2.50    |3"},
      {"%f", {1.0}, "1.00"},
      {"%.3e|%e", {1234.5, 0.0}, "1.23E+003|0.00000000000000E+000"},
      {"%g|%g|%.3g", {0.5, 1e20, 3.14159}, "0.5|1E20|3.14"},
      {"%n|%.0n", {1234567.891, -1234.5}, "1,234,567.89|-1,235"},
      {"%m", {-12.5}, "($12.50)"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%*d|%-*.*f", {5, 7, 8, 1, 2.25}, "    7|2.3     "},
      {"100%% %s", {"x"}, "100% x"},
      {"%s", {'c'}, "c"},
      {"%d", {INT64_C(9000000000)}, "9000000000"},
  };
  for (const auto& C : Cases) {
    std::string Got;
    // Format is called with a braced list, whose length is fixed in the source, so each count
    // needs its own call. A row with no arguments or more than six would leave Got empty; extend
    // the switch along with the table.
    switch (C.Args.size()) {
      case 1: Got = Format(C.Fmt, {C.Args[0]}); break;
      case 2: Got = Format(C.Fmt, {C.Args[0], C.Args[1]}); break;
      case 3: Got = Format(C.Fmt, {C.Args[0], C.Args[1], C.Args[2]}); break;
      case 4: Got = Format(C.Fmt, {C.Args[0], C.Args[1], C.Args[2], C.Args[3]}); break;
      case 5: Got = Format(C.Fmt, {C.Args[0], C.Args[1], C.Args[2], C.Args[3], C.Args[4]}); break;
      case 6: Got = Format(C.Fmt, {C.Args[0], C.Args[1], C.Args[2], C.Args[3], C.Args[4], C.Args[5]}); break;
    }
    EXPECT_EQ(Got, C.Expected) << C.Fmt;
  }
  void* P = reinterpret_cast<void*>(0xABC);
  // Pointers print as 16 hexadecimal digits padded with zeros, the width of a 64-bit address.
  EXPECT_EQ(Format("%p", {P}), "0000000000000ABC");
}

TEST(Format, BadDirectivesRaise) {
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s", {1}), EConvertError);
  // An integer is not converted for %f; callers have to pass 1.0.
  EXPECT_THROW(Format("%f", {1}), EConvertError);
  EXPECT_THROW(Format("%d %d", {1}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  // A percent sign at the very end starts a directive that has no type letter.
  EXPECT_THROW(Format("50%", {}), EConvertError);
  // Huge widths are refused, whether written in the format or, as on the next line, passed through
  // a star.
  EXPECT_THROW(Format("%999999999d", {1}), EConvertError);
  EXPECT_THROW(Format("%*d", {2000000000, 1}), EConvertError);
  // A negative width passed as an argument is accepted and adds no padding here.
  EXPECT_EQ(Format("%*d", {-3, 1}), "1");
  try {
    // The exception's constructor formats its own message, and Message and what() must agree on
    // the result.
    throw EConvertError("Bad %s at %d", {"value", 3});
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, "Bad value at 3");
    EXPECT_STREQ(E.what(), "Bad value at 3");
    EXPECT_EQ(E.ClassName(), "EConvertError");
  }
}

TEST(Conversions, IntegersAndFloats) {
  struct IntCase {
    const char* Text;
    bool Ok;
    int Value;
  } Ints[] = {{"42", true, 42},
              {" -7 ", true, -7},
              {"$FF", true, 255},
              {"0x10", true, 16},
              {"2147483647", true, INT32_MAX},
              {"2147483648", false, 0},
              {"-2147483648", true, INT32_MIN},
              {"", false, 0},
              {"12a", false, 0},
              {"+", false, 0},
              {"$FFFFFFFF", true, -1}};
  // The table sits on the edges of 32 bits: 2147483647 passes and one more fails. Hexadecimal is
  // taken as a bit pattern, so $FFFFFFFF is -1 rather than an overflow.
  for (const auto& C : Ints) {
    int V = 0;
    EXPECT_EQ(TryStrToInt(C.Text, V), C.Ok) << C.Text;
    // Value is compared only on success; the table says nothing about V after a failure.
    if (C.Ok) { EXPECT_EQ(V, C.Value) << C.Text; }
    // No row has -99 as its value, so getting it back proves that the default was used.
    EXPECT_EQ(StrToIntDef(C.Text, -99), C.Ok ? C.Value : -99) << C.Text;
  }
  try {
    StrToInt("abc");
    // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
    FAIL();
  } catch (const EConvertError& E) { EXPECT_EQ(E.Message, "'abc' is not a valid integer value"); }
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_DOUBLE_EQ(StrToFloat(" 1.5e3 "), 1500.0);
  EXPECT_DOUBLE_EQ(StrToFloat("-.5"), -0.5);
  // Rejected in turn: a second decimal point, an exponent without digits, and a word that the C
  // library's parser would accept.
  EXPECT_THROW(StrToFloat("1.2.3"), EConvertError);
  EXPECT_THROW(StrToFloat("1e"), EConvertError);
  EXPECT_THROW(StrToFloat("nan"), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5), 7.5);
  EXPECT_EQ(IntToStr(-123), "-123");
  // The second argument is a minimum number of digits: 255 is FF, padded to 00FF.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(Strings, CaseQuotingAndTrimming) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  // UpperCase changes ASCII letters only; the Ansi versions also map accented, Greek and Cyrillic
  // letters.
  EXPECT_EQ(UpperCase("abcäz"), "ABCäZ");
  EXPECT_EQ(AnsiUpperCase("abcäzñ"), "ABCÄZÑ");
  EXPECT_EQ(AnsiLowerCase("ÀÉÎ Ωмир"), "àéî ωмир");
  EXPECT_LT(CompareText("apple", "BANANA"), 0);
  EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
  // CompareStr goes by character code, and 'a' (97) is above 'B' (66). CompareText ignores case
  // and orders by letter.
  EXPECT_GT(CompareStr("a", "B"), 0);
  EXPECT_TRUE(SameText("ABC", "abc"));
  EXPECT_EQ(AnsiCompareText("Ärger", "ärger"), 0);
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
  // Text without an opening quote, or without a closing one as on the next line, comes back
  // unchanged.
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
  EXPECT_EQ(StringReplace("a.b.c", ".", "::"), "a::b::c");
  // The two flags are replace all and ignore case. With both off, only the first exact match
  // changes: the capital X is passed over and the final x is replaced.
  EXPECT_EQ(StringReplace("aXbx", "x", "-", true, true), "a-b-");
  EXPECT_EQ(StringReplace("aXbx", "x", "-", false, false), "aXb-");
  EXPECT_TRUE(IsValidIdent("_a1"));
  EXPECT_FALSE(IsValidIdent("1a"));
  EXPECT_FALSE(IsValidIdent(""));
  // A lone LF, a lone CR and an existing CR LF pair each become one CR LF; the pair is not
  // doubled.
  EXPECT_EQ(AdjustLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
}

TEST(FileNames, BothDelimiters) {
  struct Case {
    const char* Name;
    const char* Path;
    const char* File;
    const char* Ext;
  } Cases[] = {
      {"/data/app/CUSTOMER.DBF", "/data/app/", "CUSTOMER.DBF", ".DBF"},
      {"C:\\QX\\data\\orders.dbf", "C:\\QX\\data\\", "orders.dbf", ".dbf"},
      {"dir.v2/file", "dir.v2/", "file", ""},
      {"name.", "", "name.", "."},
      {"archive.tar.gz", "", "archive.tar.gz", ".gz"},
  };
  // Both slash styles split a path. Only the last dot of the file name starts the extension, so a
  // dot in a directory such as "dir.v2" does not count, and a trailing dot is an extension by
  // itself.
  for (const auto& C : Cases) {
    EXPECT_EQ(ExtractFilePath(C.Name), C.Path) << C.Name;
    EXPECT_EQ(ExtractFileName(C.Name), C.File) << C.Name;
    EXPECT_EQ(ExtractFileExt(C.Name), C.Ext) << C.Name;
  }
  EXPECT_EQ(ChangeFileExt("a/b.txt", ".bak"), "a/b.bak");
  // The name has no extension, so one is added; the directory's dot must stay untouched.
  EXPECT_EQ(ChangeFileExt("a.d/b", ".x"), "a.d/b.x");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x\\"), "C:\\x\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/tmp/"), "/tmp");
  // Unlike ExtractFilePath, the result has no trailing delimiter.
  EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
  // The input is already absolute, so the result does not depend on the current directory.
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_TRUE(DirectoryExists("/tmp"));
  EXPECT_FALSE(FileExists("/tmp"));
  EXPECT_FALSE(FileExists("/no/such/file"));
}

TEST(DateTime, EncodeDecodeRoundTrip) {
  struct Case {
    int Y, M, D;
    double Serial;
  } Cases[] = {{1899, 12, 30, 0},    {1899, 12, 31, 1},   {1900, 1, 1, 2},    {1900, 3, 1, 61},
               {2000, 2, 29, 36585}, {2024, 3, 7, 45358}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  // Day 0 is 1899-12-30. Serial 61 for 1900-03-01 shows that 1900 has no leap day: January 1 is 2,
  // plus 31 and 28 days.
  for (const auto& C : Cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(C.Y, C.M, C.D), C.Serial) << C.Y << "-" << C.M << "-" << C.D;
    int Y, M, D;
    DecodeDate(C.Serial, Y, M, D);
    // Packs the date into one number, 20240307 for 2024-03-07, so a single check covers all three
    // parts.
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D);
  }
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // The last millisecond of a day: an imprecise conversion of the fraction would show 998 or spill
  // into the next day.
  double T = EncodeTime(23, 59, 59, 999);
  int H, Mi, S, Ms;
  DecodeTime(T, H, Mi, S, Ms);
  EXPECT_EQ(H * 10000000 + Mi * 100000 + S * 1000 + Ms, 235959999);
  // Before 1899-12-30 the fraction still counts forward within the day.
  double Before = -1.25; // 1899-12-29 06:00
  int Y, M, D;
  // The whole part -1 picks December 29 and the fraction 0.25 means 06:00. Rounding down to -2
  // would give December 28 at 18:00 instead.
  DecodeDate(Before, Y, M, D);
  DecodeTime(Before, H, Mi, S, Ms);
  EXPECT_EQ(D, 29);
  EXPECT_EQ(H, 6);
  // Days are numbered from Sunday as 1 to Saturday as 7.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 7)), 5); // Thursday
  EXPECT_EQ(DayOfWeek(0), 7);                      // 1899-12-30 was a Saturday
  // Outside the calendar: zeros and no names, never a fault.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd mmm dddd", -700000.5), "0000-00-00  ");
  EXPECT_EQ(FormatDateTime("yyyy hh", 1e300), "0000 00");
  EXPECT_TRUE(IsLeapYear(2000));
  // A century year is a leap year only if 400 divides it, which holds for 2000 but not for 1900.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  double N = Now();
  // Serial 45358 is 2024-03-07, so 45000 falls in March 2023; a clock set earlier fails here.
  EXPECT_GT(N, 45000);
  EXPECT_EQ(Date(), std::trunc(Date()));
  EXPECT_GE(Time(), 0);
  EXPECT_LT(Time(), 1);
}

TEST(DateTime, TextRoundTripWithSettings) {
  // The format is a global that the conversions read, so its value is kept and put back at the
  // end.
  std::string Saved = ShortDateFormat;
  ShortDateFormat = "m/d/yyyy";
  double D = EncodeDate(2024, 3, 7);
  EXPECT_EQ(DateToStr(D), "3/7/2024");
  EXPECT_DOUBLE_EQ(StrToDate("3/7/2024"), D);
  // Blanks around the parts are ignored, and the two-digit year 24 is read as 2024.
  EXPECT_DOUBLE_EQ(StrToDate(" 03 / 07 / 24 "), D);
  EXPECT_EQ(TimeToStr(EncodeTime(14, 5, 0, 0)), "2:05:00 PM");
  EXPECT_DOUBLE_EQ(StrToTime("2:05 PM"), EncodeTime(14, 5, 0, 0));
  // On the 12-hour clock, 12 am is hour 0.
  EXPECT_DOUBLE_EQ(StrToTime("12:00:01 am"), EncodeTime(0, 0, 1, 0));
  EXPECT_DOUBLE_EQ(StrToTime("23:59:59.5"), EncodeTime(23, 59, 59, 500));
  EXPECT_EQ(DateTimeToStr(D + EncodeTime(9, 0, 0, 0)), "3/7/2024 9:00:00 AM");
  // At exactly midnight the time part is left out, so the text is the date alone.
  EXPECT_EQ(DateTimeToStr(D), "3/7/2024");
  EXPECT_DOUBLE_EQ(StrToDateTime("3/7/2024 9:00:00 AM"), D + EncodeTime(9, 0, 0, 0));
  ShortDateFormat = "dd.mm.yyyy";
  // The format gives the order of the parts and the separator has to match the text: here 07.03 is
  // the seventh of March.
  DateSeparator = '.';
  EXPECT_DOUBLE_EQ(StrToDate("07.03.2024"), D);
  ShortDateFormat = "yyyy/mm/dd";
  DateSeparator = '/';
  EXPECT_DOUBLE_EQ(StrToDate("2024/03/07"), D);
  int Y, M, Dd;
  DecodeDate(StrToDate("3/7"), Y, M, Dd); // without a year: this year
  EXPECT_EQ(M * 100 + Dd, 307);
  // In turn: a day that February lacks, no digits, empty text, a part too many and a part missing.
  for (const char* Bad : {"2024/02/30", "x", "", "2024/3/7/1", "3/"}) {
    EXPECT_THROW(StrToDate(Bad), EConvertError) << Bad;
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  // Hour 13 contradicts a PM suffix, though 13:00 alone is a valid time.
  EXPECT_THROW(StrToTime("13:00 PM"), EConvertError);
  ShortDateFormat = Saved;
}

TEST(Exceptions, AbortIsSilentKind) {
  try {
    Abort();
  } catch (const EAbort& E) {
    EXPECT_EQ(E.Message, "Operation aborted");
    EXPECT_TRUE(E.InheritsFrom(Exception::StaticClass()));
  }
  try {
    AbstractError();
  } catch (const EAbstractError& E) { EXPECT_EQ(E.Message, "Abstract Error"); }
  EZeroDivide Z("x");
  EXPECT_TRUE(Z.Is<EMathError>());
  EXPECT_TRUE(Z.Is<EExternal>());
  // EMathError is the direct parent, so the match with EExternal above is found further up the
  // chain.
  EXPECT_EQ(Z.ClassParent(), EMathError::StaticClass());
}
