// Number and date text against Free Pascal's SysUtils, which implements the
// same formatting rules. A small Pascal program prints its results for a table
// of cases; ours must match line for line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qx/testsupport.h"
#include "rtl/sysutils.h"

namespace {
// Each kind stands for one library call, and the choice is made twice: Ours makes the call here,
// while RunFpc writes the matching Pascal statement. A new kind needs a branch in both switches,
// because a case that prints no Pascal line leaves the result count short and fails the whole
// comparison.
enum class TKind { Fmt, Str, StrF, Date, Format };
struct TCase {
  TKind Kind;
  // Also holds the pattern for the Format kind. Str and StrF cases leave it empty, since those
  // calls take no pattern.
  std::string Format; // FormatFloat / FormatDateTime pattern
  double Value;
  // Only StrF cases pass this field and the next two to the library; the defaults let the other
  // builders stop after Value.
  TFloatFormat FF = ffGeneral;
  int Precision = 0;
  int Digits = 0;
};

// Writes the double as its 64 raw bits so that both libraries format exactly the same number, with
// no decimal parsing in between. 1.0 becomes $3FF0000000000000, and -0.0 becomes
// $8000000000000000, so the sign of zero survives too.
std::string Hex(double V) {
  uint64_t Bits;
  std::memcpy(&Bits, &V, 8);
  char Buf[32];
  snprintf(Buf, sizeof Buf, "$%016llX", static_cast<unsigned long long>(Bits));
  return Buf;
}

// Doubles each quote, as a Pascal literal requires: the pattern 'abc'0 is written as '''abc''0'.
// Patterns must stay on one line, because such a literal cannot contain a line break.
std::string PascalString(const std::string& S) {
  std::string R = "'";
  for (char C : S) {
    R += C;
    if (C == '\'') R += '\'';
  }
  return R + "'";
}

const char* FFName(TFloatFormat F) {
  switch (F) {
    case ffGeneral: return "ffGeneral";
    case ffExponent: return "ffExponent";
    case ffFixed: return "ffFixed";
    case ffNumber: return "ffNumber";
    case ffCurrency: return "ffCurrency";
  }
  return "";
}

// These are globals, and RunFpc's program assigns the same values on its side. Change both lists
// together, or the comparison will report differences in settings as differences in formatting.
void UseTestSettings() {
  DecimalSeparator = '.';
  ThousandSeparator = ',';
  CurrencyString = "$";
  CurrencyFormat = 0;
  NegCurrFormat = 0;
  DateSeparator = '/';
  TimeSeparator = ':';
  ShortDateFormat = "m/d/yyyy";
  LongDateFormat = "dddd, mmmm d, yyyy";
  ShortTimeFormat = "h:nn AMPM";
  LongTimeFormat = "h:nn:ss AMPM";
  TimeAMString = "AM";
  TimePMString = "PM";
}

std::string Ours(const TCase& C) {
  switch (C.Kind) {
    case TKind::Fmt: return FormatFloat(C.Format, C.Value);
    case TKind::Str: return FloatToStr(C.Value);
    case TKind::StrF: return FloatToStrF(C.Value, C.FF, C.Precision, C.Digits);
    case TKind::Date: return FormatDateTime(C.Format, C.Value);
    // The braces form a one-element argument list, the counterpart of the open array [D(...)] in
    // the generated Pascal.
    case TKind::Format: return ::Format(C.Format, {C.Value});
  }
  return "";
}

// Runs the cases through fpc; false (with a reason) when fpc is absent.
bool RunFpc(const std::vector<TCase>& Cases, std::vector<std::string>& Out, std::string& Why) {
  if (std::system("command -v fpc >/dev/null 2>&1") != 0) {
    // CompareWithFpc searches for "not installed" in this text to tell a skip from a failure, so
    // rewording it would turn a missing compiler into a failed test.
    Why = "fpc (Free Pascal) is not installed";
    return false;
  }
  // Dir is a reference obtained from Scratch, so Scratch has to stay alive until the probe has
  // run.
  qx::test::ScratchDir Scratch("rtl_fpc");
  const std::filesystem::path& Dir = Scratch.Dir();
  std::ofstream P(Dir / "probe.pas");
  // The objfpc mode makes Result available to D, which rebuilds a double from its bits. O puts
  // each result between < and >, so empty results and leading or trailing spaces survive, and
  // other output lines can be told apart.
  P << "program probe;\n{$mode objfpc}{$H+}\nuses SysUtils;\n"
       "function D(Bits: QWord): Double; begin Move(Bits, Result, 8); end;\n"
       "procedure O(const S: string); begin writeln('<', S, '>'); end;\n"
       "begin\n"
       "  DecimalSeparator := '.'; ThousandSeparator := ','; CurrencyString := '$';\n"
       "  CurrencyFormat := 0; NegCurrFormat := 0; DateSeparator := '/'; TimeSeparator := ':';\n"
       "  ShortDateFormat := 'm/d/yyyy'; LongDateFormat := 'dddd, mmmm d, yyyy';\n"
       "  ShortTimeFormat := 'h:nn AMPM'; LongTimeFormat := 'h:nn:ss AMPM';\n"
       "  TimeAMString := 'AM'; TimePMString := 'PM';\n";
  // One statement is written per case, in table order, so the n-th bracketed line of output
  // belongs to the n-th case.
  for (const auto& C : Cases) {
    switch (C.Kind) {
      case TKind::Fmt: P << "  O(FormatFloat(" << PascalString(C.Format) << ", D(" << Hex(C.Value) << ")));\n"; break;
      case TKind::Str: P << "  O(FloatToStr(D(" << Hex(C.Value) << ")));\n"; break;
      case TKind::StrF:
        P << "  O(FloatToStrF(D(" << Hex(C.Value) << "), " << FFName(C.FF) << ", " << C.Precision << ", " << C.Digits
          << "));\n";
        break;
      case TKind::Date:
        P << "  O(FormatDateTime(" << PascalString(C.Format) << ", D(" << Hex(C.Value) << ")));\n";
        break;
      case TKind::Format: P << "  O(Format(" << PascalString(C.Format) << ", [D(" << Hex(C.Value) << ")]));\n"; break;
    }
  }
  P << "end.\n";
  // Closing flushes the source to disk before the compiler reads it. The stream object lives until
  // the function returns, so without this fpc could see a truncated program.
  P.close();
  // Compiler messages go to build.log, which leaves only the probe's output on the pipe. The &&
  // chain makes the final status nonzero if the cd, the compilation or the probe fails.
  std::string Cmd = "cd '" + Dir.string() + "' && fpc -v0 probe.pas >build.log 2>&1 && ./probe";
  FILE* F = popen(Cmd.c_str(), "r");
  if (!F) {
    Why = "cannot start fpc";
    return false;
  }
  std::string All;
  char Buf[4096];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, F)) > 0) All.append(Buf, N);
  // The pipe has been read to its end by now, so the child is not cut off while writing; pclose
  // then waits for it and returns its status.
  int Rc = pclose(F);
  std::istringstream In(All);
  std::string Line;
  while (std::getline(In, Line)) {
    // The size test comes first because front and back are undefined on an empty line. A line of
    // just <> is kept and yields an empty result.
    if (Line.size() >= 2 && Line.front() == '<' && Line.back() == '>') Out.push_back(Line.substr(1, Line.size() - 2));
  }
  // The count check also protects the caller, which indexes the results by case number.
  if (Rc != 0 || Out.size() != Cases.size()) {
    Why = "the Pascal probe failed to build or run";
    return false;
  }
  return true;
}

// Compiles one program for the whole table rather than one per case. It returns void because the
// GTEST_SKIP and ASSERT macros below need that. They leave only this function, so code placed
// after a call to it would still run.
void CompareWithFpc(const std::vector<TCase>& Cases) {
  UseTestSettings();
  std::vector<std::string> Theirs;
  std::string Why;
  bool Ran = RunFpc(Cases, Theirs, Why);
  if (!Ran && Why.find("not installed") != std::string::npos) GTEST_SKIP() << Why;
  ASSERT_TRUE(Ran) << Why;
  for (size_t I = 0; I < Cases.size(); ++I) {
    const auto& C = Cases[I];
    // EXPECT rather than ASSERT lets one run show all mismatches. The stream prints the value with
    // six significant digits by default, so the case index is the surer way to find the entry.
    EXPECT_EQ(Ours(C), Theirs[I]) << "case " << I << ": format '" << C.Format << "' value " << C.Value << " precision "
                                  << C.Precision << " digits " << C.Digits;
  }
}

// The initialisers in these builders are positional and follow the field order of TCase, so
// reordering its fields means changing them as well.
TCase Fmt(const char* F, double V) { return {TKind::Fmt, F, V}; }
TCase Str(double V) { return {TKind::Str, "", V}; }
TCase StrF(double V, TFloatFormat F, int P, int D) { return {TKind::StrF, "", V, F, P, D}; }
TCase DT(const char* F, double V) { return {TKind::Date, F, V}; }
TCase Fm(const char* F, double V) { return {TKind::Format, F, V}; }
} // namespace

// 0.125 is an exact binary tie at two decimals, while 1.005 and 2.675 are stored slightly below
// their decimal spelling, so the results show whether rounding works on decimal digits or on the
// binary value. 0.001 and -0.001 are nonzero but vanish at two decimals, which shows the section
// such values take.
TEST(FormatFloatVsFpc, SectionsPlaceholdersAndRounding) {
  CompareWithFpc({
      Fmt("#,##0.00;(#,##0.00);Zero", 1234.567),
      Fmt("#,##0.00;(#,##0.00);Zero", -1234.567),
      Fmt("#,##0.00;(#,##0.00);Zero", 0),
      Fmt("#,##0.00;(#,##0.00);Zero", 0.001),
      Fmt("#,##0.00;(#,##0.00);Zero", -0.001),
      Fmt("0.00", -0.001),
      Fmt("0.00", 0.125),
      Fmt("0.00", 0.115),
      Fmt("0.00", 2.675),
      Fmt("0.00", 1.005),
      Fmt("0.00", 99.995),
      Fmt("0.00", 8.345),
      Fmt("#.##", 0.5),
      Fmt("#", 0),
      Fmt("#", 0.4),
      Fmt("#", 0.6),
      Fmt("0", 0.5),
      Fmt("0", 2.5),
      Fmt("0", -2.5),
      Fmt("0.###", 1.2),
      Fmt("0.0##", 1.23456),
      Fmt("#0.00#", 0.5),
      Fmt("000.000", -1.5),
      Fmt("00000", 123),
      Fmt("#,##0", 1234567),
      Fmt("#,##0", 123),
      Fmt("#,##0.###", 1234.0),
      Fmt("0,000.00", 12),
      Fmt("0,0", 1234),
      Fmt("#,#", 1234567),
      Fmt("0.0,0", 1234.5),
      Fmt("0.#", 1.0),
      Fmt("0.#", 0.04),
      Fmt("0.#", 0.06),
      Fmt("#.#", 0.04),
      Fmt("0.##", 0.004),
      Fmt("0.##", 0),
      Fmt("#.00", 0),
      Fmt(".00", 0.5),
      Fmt("0.00", 0),
      Fmt("0.000000000000000000", 0.1),
      Fmt("", 1.5),
      Fmt("0.00", 1e20),
      Fmt("#,##0.00", 1e20),
      Fmt("0.0", 123456789012345678.0),
      Fmt("0.0", 1e-10),
      Fmt("0.5", 3),
      Fmt("x0y", 7),
  });
}

// 9.999 with two decimals rounds up to 10.00, so the carry has to move into the exponent. In
// '#0;'0.0 the quoted placeholders and semicolon must count as plain text and not split the
// pattern into sections.
TEST(FormatFloatVsFpc, ScientificAndLiterals) {
  CompareWithFpc({
      Fmt("0.00E+00", 1234.5),
      Fmt("0.00E-00", 1234.5),
      Fmt("0.00E-00", 0.00012345),
      Fmt("0.00e+0", 0),
      Fmt("##0.0E+0", 12345),
      Fmt("0.00E+00", 9.999),
      Fmt("0E+0", 5),
      Fmt("#E+0", 0.5),
      Fmt("00.0E+00", 0.000123),
      Fmt("0.00E+00", -0.0),
      Fmt("0.000E+0000", -98765.4321),
      Fmt("\"$\"#,##0.00", 1234.5),
      Fmt("'abc'0", 5),
      Fmt("0%", 45),
      Fmt("#,##0.00 \"USD\"", -1234.5),
      Fmt("a\\b", 3),
      Fmt("0.0 %", 12.34),
      Fmt("'#0;'0.0", 2.25),
  });
}

// The values straddle the points where the form can change: 15 against 16 integer digits, 1e15
// against 1e16, and 0.0001 against 0.00001. 9.96 at two significant digits rounds to 10 and so
// gains an integer digit.
TEST(FloatToStrVsFpc, GeneralAndFixedForms) {
  CompareWithFpc({
      Str(0),
      Str(1),
      Str(-1.5),
      Str(0.1),
      Str(1.0 / 3),
      Str(123456789012345.0),
      Str(1234567890123456.0),
      Str(1e15),
      Str(1e16),
      Str(0.0001),
      Str(0.00001),
      Str(1.5e-5),
      Str(0.000001),
      Str(1e20),
      Str(-1e-10),
      Str(3.14159265358979),
      Str(2.5),
      Str(100),
      Str(1e100),
      Str(1.7976931348623157e308),
      Str(5e-324),
      Str(0.3),
      Str(123.456),
      Str(-0.0),
      StrF(1234.5678, ffFixed, 15, 2),
      StrF(0.125, ffFixed, 15, 2),
      StrF(-0.001, ffFixed, 15, 2),
      StrF(1.005, ffFixed, 15, 2),
      StrF(2.675, ffFixed, 15, 2),
      StrF(0.5, ffFixed, 15, 0),
      StrF(2.5, ffFixed, 15, 0),
      StrF(-2.5, ffNumber, 15, 0),
      StrF(1234567.891, ffNumber, 15, 2),
      StrF(-1234567.891, ffNumber, 15, 0),
      StrF(1234.5, ffExponent, 5, 2),
      StrF(1234.5, ffExponent, 6, 0),
      StrF(-0.00012345, ffExponent, 3, 4),
      StrF(0, ffExponent, 4, 2),
      StrF(1e-300, ffExponent, 3, 2),
      StrF(1234.5, ffGeneral, 3, 2),
      StrF(1e20, ffGeneral, 15, 2),
      StrF(0.00001234, ffGeneral, 15, 2),
      StrF(1.0, ffGeneral, 15, 2),
      StrF(12345.678, ffGeneral, 4, 0),
      StrF(123.456, ffGeneral, 2, 0),
      StrF(9.96, ffGeneral, 2, 0),
      StrF(-0.001, ffGeneral, 15, 2),
  });
}

TEST(FormatDateTimeVsFpc, Patterns) {
  // A date is a whole number of days and a time is a fraction of one, so adding them gives a full
  // stamp. Month 3 and minute 5 differ, so "hh:mm" reveals whether mm after an hour is read as
  // minutes.
  double Stamp = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 42);
  // Half past midnight puts hour 0 through the 12-hour patterns.
  double Morning = EncodeDate(1999, 12, 31) + EncodeTime(0, 30, 0, 0);
  double DateOnly = EncodeDate(2000, 2, 29);
  // 1899-12-30 is day zero of this date type, so the value is just 0.5, with no date part.
  double Old = EncodeDate(1899, 12, 30) + EncodeTime(12, 0, 0, 0);
  CompareWithFpc({
      DT("yyyy-mm-dd hh:nn:ss.zzz", Stamp),
      DT("d/m/yy", Stamp),
      DT("dddd, mmmm d, yyyy", Stamp),
      DT("ddd mmm", Stamp),
      DT("h:nn am/pm", Stamp),
      DT("h:nn a/p", Morning),
      DT("hh:mm", Stamp),
      DT("c", Stamp),
      DT("c", DateOnly),
      DT("ddddd", Stamp),
      DT("dddddd", Morning),
      DT("t", Stamp),
      DT("tt", Morning),
      DT("\"Year\" yyyy 'q'", Stamp),
      DT("h:n:s z", Morning),
      DT("yy/m/d", Old),
      DT("hh AMPM", Old),
      DT("hh AMPM", Morning),
      DT("mmmm", DateOnly),
      DT("dd.mm.yyyy", DateOnly),
  });
}

// The trailing bar and the square brackets make padding visible in a failure message. Each case
// carries a single double, so only directives that take a floating-point argument fit this table.
TEST(FormatVsFpc, FloatDirectives) {
  CompareWithFpc({
      Fm("%8.2f", 3.14159),
      Fm("%-8.2f|", 2.5),
      Fm("%.0f", 2.5),
      Fm("%f", 1.0),
      Fm("%.2f", 1.005),
      Fm("%.2f", 2.675),
      Fm("%.3e", 1234.5),
      Fm("%.2e", 123456.0),
      Fm("%g", 0.5),
      Fm("%g", 1e20),
      Fm("%.3g", 3.14159),
      Fm("%g", 0.0001),
      Fm("%n", 1234567.891),
      Fm("%.0n", -1234.5),
      Fm("%12.1n", 98765.43),
      Fm("%m", -12.5),
      Fm("%m", 1234.5),
      Fm("[%10.3f]", -0.0005),
  });
}

// Where fpc departs from the documented rules of the original library.
TEST(FormatFloat, DocumentedRulesFpcDoesNotFollow) {
  // This test does not go through CompareWithFpc, so it has to set the globals itself.
  UseTestSettings();
  // An empty negative or zero section falls back to the positive one.
  EXPECT_EQ(FormatFloat("#,##0.00;;Zero", -5), "-5.00");
  EXPECT_EQ(FormatFloat("#,##0.00;", -5), "-5.00");
  EXPECT_EQ(FormatFloat("0.0;-0.0;", 0), "0.0");
  // More integer digits than the precision: scientific.
  EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2), "1E20");
  // Six integer digits exceed the precision of 3, so three significant digits remain and the
  // requested two decimals of 123456 are not shown.
  EXPECT_EQ(FloatToStrF(123456, ffFixed, 3, 2), "1.23E5");
  // Precision 15 means one digit before the point and 14 after it; Digits 0 leaves the exponent
  // without padding.
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 15, 0), "1.23450000000000E+3");
  EXPECT_EQ(FloatToStrF(1.0 / 0.0, ffGeneral, 15, 0), "INF");
  EXPECT_EQ(FormatFloat("0.00", -1.0 / 0.0), "-INF");
  // %e without a precision shows 15 significant digits.
  EXPECT_EQ(Format("%e", {-1.5e-300}), "-1.50000000000000E-300");
}

TEST(FormatFloat, SettingsAndCurrency) {
  UseTestSettings();
  // The pattern keeps '.' and ',' as its own symbols whatever these globals hold; only the
  // characters in the output change. StrToFloat reads the same DecimalSeparator.
  DecimalSeparator = ',';
  ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1.234.567,89");
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
  UseTestSettings();
  struct Case {
    uint8_t Neg;
    const char* Text;
  } Cases[] = {{0, "($1,234.50)"}, {1, "-$1,234.50"}, {3, "$1,234.50-"}, {8, "-1,234.50 $"}, {15, "(1,234.50 $)"}};
  for (const auto& C : Cases) {
    NegCurrFormat = C.Neg;
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), C.Text);
  }
  CurrencyFormat = 3;
  EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 2), "5.00 $");
  // The globals outlive the test. Without this reset, a later test in the same process would
  // inherit CurrencyFormat 3 and the last NegCurrFormat from the loop, 15.
  UseTestSettings();
}
