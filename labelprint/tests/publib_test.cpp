/*
 * Pins the label library's behaviour down by example: profile reading and writing, number
 * conversion, cutting texts out of data lines, path resolution, date stamps, joined texts and the
 * EAN-13 check digit. Many tests walk a table of cases and stream the failing row's input into the
 * message. Tests that need files make their own TScratch folder, so no test depends on another
 * having run. One test changes the working folder of the whole process and has to put it back. Two
 * tests run crudini and zint through popen and compare against their output, so both programs must
 * be installed.
 */
#include "publib.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qx::labelprint;
using qxtest::ReadText;
using qxtest::TScratch;
using qxtest::WriteText;

namespace {

// Starts with a UTF-8 byte order mark directly before the comment line. The semicolon also ends
// the \xBF escape, which would swallow a following hex digit. The key Speed and the section Label
// both occur twice in different case, so the cases can tell a first match from a later one.
const char* const kProfile =
    "\xEF\xBB\xBF; comment line\r\n"
    "[Label]\r\n"
    "port = LPT1 \r\n"
    "Speed=4\r\n"
    "speed=9\r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "mixed=\"x'\r\n"
    "eq=a=b\r\n"
    "empty=\r\n"
    "  [ System ]  \r\n"
    "DATA=C:\\Brenk\\Barcode.txt\r\n"
    "[label]\r\n"
    "port=second section\r\n"
    "late=only here\r\n";

TEST(ProfileRead, WindowsProfileRules) {
  TScratch s;
  WriteText(s / "a.ini", kProfile);
  struct Case {
    const char *section, *key, *def, *expected;
  } cases[] = {
      {"Label", "port", "d", "LPT1"},         // names and value trimmed
      {"LABEL", "PORT", "d", "LPT1"},         // case-insensitive
      {"Label", "speed", "d", "4"},           // first match wins
      {"Label", "quoted", "d", "  spaced  "}, // one pair of quotes removed
      {"Label", "single", "d", "x"},
      {"Label", "mixed", "d", "\"x'"}, // unmatched quotes stay
      {"Label", "eq", "d", "a=b"},     // value is behind the first "="
      {"Label", "empty", "d", ""},     // present but empty: not the default
      {"Label", "missing", "dflt", "dflt"},
      {"Nowhere", "port", "dflt", "dflt"},
      {"system", "data", "", "C:\\Brenk\\Barcode.txt"}, // header trimmed
      {"Label", "late", "d", "only here"},              // a repeated section is searched too
      {"Label", "; comment line", "d", "d"},
  };
  TProfile p;
  p.Load(s / "a.ini");
  for (const Case& c : cases) {
    // The same table goes through a loaded profile and through the one-call reader, so the two
    // ways of reading cannot drift apart.
    EXPECT_EQ(p.Read(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ReadIniValue(c.section, c.key, c.def, s / "a.ini"), c.expected) << c.section << "/" << c.key;
  }
  // A missing file counts as a missing key: the default comes back and nothing is thrown.
  EXPECT_EQ(ReadIniValue("Label", "port", "none", s / "missing.ini"), "none");
}

// Layout counts and texts tell a key present with an empty value from a
// missing one.
TEST(ProfileRead, LayoutCountsAndTexts) {
  TProfile p;
  p.Parse("[Field]\nBarNum=3\nPrintNum=\nMType=\nParseTag=,\nBad=3x\n[System]\nData=d.txt\n");
  // PrintNum is present but empty and gives its whenEmpty value 1. LineNum is absent and gives 0,
  // although its whenEmpty is 1 too.
  struct Count {
    const char* key;
    int whenEmpty, expected;
  } counts[] = {{"BarNum", 0, 3}, {"PrintNum", 1, 1}, {"LineNum", 1, 0}};
  for (const Count& c : counts) EXPECT_EQ(ReadLayoutCount(p, c.key, c.whenEmpty), c.expected) << c.key;
  // A number followed by other text is refused, not read as 3.
  EXPECT_THROW(ReadLayoutCount(p, "Bad", 0), EConvertError);
  struct Text {
    const char *section, *key, *def, *expected;
  } texts[] = {{"Field", "MType", "0", ""},
               {"Field", "Missing", "0", "0"},
               {"Field", "ParseTag", "", ","},
               {"System", "Data", "", "d.txt"}};
  for (const Text& c : texts) EXPECT_EQ(ReadLayoutText(p, c.section, c.key, c.def), c.expected) << c.key;

  const std::vector<TFieldKind> kinds = {{"bar", {{"x", "1"}}}, {"Line", {}}};
  // Comparing addresses proves that the result refers to the element in the caller's vector and is
  // no copy, so it lives no longer than that vector.
  EXPECT_EQ(&FindFieldKind(kinds, "Line"), &kinds[1]);
  EXPECT_THROW(FindFieldKind(kinds, "line"), std::out_of_range); // prefixes match exactly
}

TEST(ProfileRead, ValuesAreCutTo254BytesOnCharacterBoundaries) {
  TScratch s;
  const std::string ascii(300, 'a');
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "條"; // 3 bytes each: 254 falls inside the 85th
  WriteText(s / "a.ini", "[S]\nascii=" + ascii + "\nwide=" + wide + "\n");
  EXPECT_EQ(ReadIniValue("S", "ascii", "", s / "a.ini"), ascii.substr(0, 254));
  // 84 characters take 252 bytes and the 85th would end at byte 255, one past the limit, so it is
  // dropped whole.
  EXPECT_EQ(ReadIniValue("S", "wide", "", s / "a.ini"), wide.substr(0, 84 * 3));
  // The cut applies to a returned default as well.
  EXPECT_EQ(ReadIniValue("S", "none", ascii, s / "a.ini"), ascii.substr(0, 254));
}

TEST(ProfileWrite, CreatesReplacesAndKeepsTheRest) {
  TScratch s;
  const std::string path = s / "sub.ini";
  // With no file there yet, the write creates it, with plain LF line ends.
  EXPECT_EQ(WriteIniValue("System", "DATA", "x.txt", path), "Ready");
  EXPECT_EQ(ReadText(path), "[System]\nDATA=x.txt\n");
  // This text has CRLF line ends, a comment and a blank line between sections; the expected result
  // below shows that all of them outlive three writes.
  WriteText(path, "; keep me\r\n[System]\r\nDATA=old\r\nVersion=XP0\r\n\r\n[Label]\r\nport=1\r\n");
  // The lookup ignores case, and the stored spelling "Version" stays when the value is replaced.
  EXPECT_EQ(WriteIniValue("system", "version", "XP1", path), "Ready");
  // A new key goes behind the last key of its section, in front of the blank line that separates
  // it from [Label].
  EXPECT_EQ(WriteIniValue("System", "New", "v", path), "Ready");
  // An unknown section is appended at the end after a blank line, with the CRLF ends the file
  // already uses.
  EXPECT_EQ(WriteIniValue("Other", "k", "v", path), "Ready");
  EXPECT_EQ(ReadText(path),
            "; keep me\r\n[System]\r\nDATA=old\r\nVersion=XP1\r\nNew=v\r\n\r\n[Label]\r\nport=1\r\n"
            "\r\n[Other]\r\nk=v\r\n");
}

TEST(ProfileWrite, ReadOnlyFileFailsAndStaysUnchanged) {
  TScratch s;
  const std::string path = s / "output.ini";
  WriteText(path, "[System]\nDATA=a\n");
  ::chmod(path.c_str(), 0444);
  // The file is read-only but its folder is not, so a save that merely renamed a new file over the
  // old one would succeed and fail this check.
  EXPECT_EQ(WriteIniValue("System", "DATA", "b", path), "Fail");
  EXPECT_EQ(ReadText(path), "[System]\nDATA=a\n");
  EXPECT_EQ(WriteIniValue("System", "DATA", "b", s / "no/such/folder.ini"), "Fail");
}

TEST(ProfileWrite, SaveSurvivesAFaultAtEveryFileOperation) {
  TScratch s;
  const std::string path = s / "label.ini";
  TProfile p;
  p.Parse("[System]\r\nDATA=old\r\n");
  // The change is made in memory beforehand, so the callback below does nothing but save, and the
  // profile differs from the old text in this one value.
  p.Write("System", "DATA", "new");
  qx::test::ExpectSaveIsCrashSafe(path, "[System]\r\nDATA=old\r\n", [&] { return p.Save(path); });
}

// crudini, written by others, must read what the writer stored.
TEST(ProfileWrite, CrudiniReadsWhatWasWritten) {
  TScratch s;
  const std::string path = s / "c.ini";
  WriteText(path, "[Label]\nport=1\n");
  // ASSERT stops the test here, since asking crudini for a value that was never stored would only
  // blur the cause.
  ASSERT_EQ(WriteIniValue("Label", "port", "LPT2", path), "Ready");
  ASSERT_EQ(WriteIniValue("bar1", "t", "128", path), "Ready");
  ASSERT_EQ(WriteIniValue("ttext1", "font", "細明體", path), "Ready");
  // Section and key go into the shell command unquoted, so they must be plain words. The output
  // keeps its final newline, and a command that cannot run gives an empty text, which fails the
  // comparison.
  auto get = [&](const char* section, const char* key) {
    std::string cmd = std::string("crudini --get '") + path + "' " + section + " " + key;
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, f)) out += buf;
      ::pclose(f);
    }
    return out;
  };
  EXPECT_EQ(get("Label", "port"), "LPT2\n");
  EXPECT_EQ(get("bar1", "t"), "128\n");
  EXPECT_EQ(get("ttext1", "font"), "細明體\n");
}

TEST(Numbers, StrToIntFollowsTheRunTimeLibrary) {
  // Leading blanks and a sign are accepted, trailing blanks are not. Both $ and 0x introduce hex
  // digits: $1F is 1 * 16 + 15 = 31. The eleven nines do not fit into an int and are refused, not
  // wrapped.
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"12", true, 12},          {" 7", true, 7}, {"-3", true, -3}, {"+4", true, 4},   {"$1F", true, 31},
               {"0x10", true, 16},        {"", false, 0},  {"7 ", false, 0}, {"1.5", false, 0}, {"abc", false, 0},
               {"99999999999", false, 0}, {"-", false, 0}};
  for (const Case& c : cases) {
    int v = -1;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
  }
  // The exception is caught by hand because its message is compared too; FAIL is reached when
  // nothing was thrown.
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) { EXPECT_STREQ(e.what(), "'abc' is not a valid integer value"); }
}

TEST(DataLines, FixedColumns) {
  // Columns count bytes from 1 and include both ends. In "a條b" the wide character fills columns 2
  // to 4, so 2 to 3 gives nothing and 2 to 4 gives it whole. Trimming also removes tabs and
  // control characters.
  struct Case {
    const char* line;
    long long first, last;
    const char* expected;
  } cases[] = {{"12345 ABC", 1, 5, "12345"}, {"12345 ABC", 6, 9, "ABC"}, // trimmed
               {"12345", 4, 10, "45"},       {"12345", 0, 2, "12"},      // clipped to the line
               {"12345", 6, 9, ""},          {"12345", 3, 2, ""},
               {"\t x \x01", 1, 5, "x"},     {"a條b", 2, 3, ""}, // never half a character
               {"a條b", 2, 4, "條"}};
  for (const Case& c : cases) EXPECT_EQ(CutRange(c.line, c.first, c.last), c.expected) << c.line;
}

TEST(DataLines, DelimitedFields) {
  // k is the field wanted, counted from 1, and m the number of fields expected. On A,B,C field 3
  // is C for m = 3, but empty for m = 2, where k lies beyond m, and for m = 4, which the line does
  // not have. The delimiter may be longer than one character, and an empty one finds nothing.
  struct Case {
    const char* line;
    int k, m;
    const char* delim;
    const char* expected;
  } cases[] = {{"A,B,C", 1, 3, ",", "A"},      {"A,B,C", 2, 3, ",", "B"},  {"A,B,C", 3, 3, ",", "C"},
               {"A,B,C", 3, 2, ",", ""},       {"A,B,C", 3, 4, ",", ""},   {"A,B,C", 4, 4, ",", ""},
               {"A,,C", 2, 3, ",", ""},        {" A , B", 2, 2, ",", "B"}, {"A,B", 0, 2, ",", ""},
               {"A,B,C", 1, 1, ",,", "A,B,C"}, {"A,B,C", 1, 2, ",,", ""},  {"A,B,C", 2, 1, ",,", ""},
               {"A;B", 2, 2, "", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(CutDelimited(c.line, c.k, c.m, c.delim), c.expected)
        << c.line << " k=" << c.k << " m=" << c.m << " delim=" << c.delim;
}

TEST(DataLines, FileAccess) {
  TScratch s;
  // CRLF and LF are mixed and the last line has no line end, yet it counts as the third line.
  WriteText(s / "d.txt", "first line\r\nA,B,C\nlast");
  EXPECT_EQ(ReadLineRange(1, 1, 5, s / "d.txt"), "first");
  EXPECT_EQ(ReadDelimitedField(2, 2, 3, ",", s / "d.txt"), "B");
  EXPECT_EQ(ReadLineRange(3, 1, 10, s / "d.txt"), "last");
  EXPECT_EQ(ReadLineRange(9, 1, 10, s / "d.txt"), ""); // beyond the end: empty lines
  EXPECT_EQ(TDataLines(s / "d.txt").Count(), 3u);
  WriteText(s / "e.txt", "");
  // An empty file has no lines, not one empty line.
  EXPECT_EQ(TDataLines(s / "e.txt").Count(), 0u);
  EXPECT_THROW(TDataLines(s / "none.txt"), ELabelError);
  EXPECT_THROW(TDataLines(""), ELabelError);
  EXPECT_THROW(TDataLines(s.Dir().string()), ELabelError); // a folder is no data file
}

TEST(DataLines, WindowsNamesResolveInTheWorkingFolder) {
  TScratch s;
  std::filesystem::create_directories(s.Dir() / "Brenk");
  WriteText(s / "Brenk/Barcode.txt", "x");
  // The working folder belongs to the process, so it is saved here and restored before the scratch
  // folder is removed.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(s.Dir());
  // The drive and the leading backslash are dropped, which makes the name relative to the working
  // folder.
  EXPECT_EQ(ResolvePath("C:\\Brenk\\Barcode.txt"), "Brenk/Barcode.txt");
  EXPECT_EQ(ResolvePath("brenk\\BARCODE.TXT"), "Brenk/Barcode.txt");
  EXPECT_EQ(ResolvePath("brenk/new.txt"), "Brenk/new.txt"); // missing parts keep their spelling
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ResolvePath(s / "BRENK/barcode.txt"), s / "Brenk/Barcode.txt");
}

TEST(DateStamps, LayoutsBySecondDigit) {
  // Month and day differ, so a layout that swaps them shows up: 10-05 has the month first, 05.10
  // the day.
  const TDate day{2004, 10, 5};
  // The third character picks the layout and the fourth is the separator; without a fourth the
  // parts are joined directly. Digits without a layout, such as 0 and 9, give an empty text, while
  // a letter or nothing in that place throws.
  struct Case {
    const char *code, *expected;
  } cases[] = {{"@D1/", "2004/10/05"}, {"@D3-", "10-05-2004"},
               {"@D4-", "10-05-2004"}, {"@D2.", "05.10.04"},
               {"@D5.", "05.10.04"},   {"@D1", "20041005"},
               {"@X1 ", "2004 10 05"}, // the separator may be a space; the second character is free
               {"@D0/", ""},           {"@D9/", ""}};
  for (const Case& c : cases) EXPECT_EQ(MakeDateStamp(c.code, day), c.expected) << c.code;
  EXPECT_EQ(MakeDateStamp("@D1/", TDate{1999, 1, 2}), "1999/01/02");
  EXPECT_THROW(MakeDateStamp("@DX/", day), EConvertError);
  EXPECT_THROW(MakeDateStamp("@D", day), EConvertError);
}

TEST(Joins, ComposedTextsOfTextFields) {
  // ttext1 names the first entry, so ttext4 is " C4". Empty entries and numbers past the end, such
  // as ttext9, add nothing to the result.
  const std::vector<std::string> composed = {" A1 ", "B2", "", " C4"};
  struct Case {
    const char *expr, *trim, *expected;
  } cases[] = {{"@F[ttext1+ttext2]", "1", "A1B2"}, {"@F[ttext1+ttext2]", "0", " A1 B2"},
               {"@F[ttext1+ttext2]", "", ""},      {"@F[ttext1+ttext2]", "yes", ""},
               {"@F[ttext4]", "0", " C4"},         {"@F[ttext2+ttext3+ttext4]", "1", "B2C4"},
               {"@F[ttext9+ttext1]", "1", "A1"},   {"@F ttext1", "1", ""}};
  for (const Case& c : cases) EXPECT_EQ(JoinTextFields(c.expr, c.trim, composed), c.expected) << c.expr;
  EXPECT_THROW(JoinTextFields("@F[ttextX]", "1", composed), EConvertError);
}

// The check digit is compared with what zint, written by others, expects for
// the same twelve digits.
TEST(CheckDigit, AgreesWithZint) {
  const char* inputs[] = {"000000000000", "590123412345", "400638133393", "978014300723",
                          "123456789012", "999999999999", "100000000000", "012345678905"};
  TScratch s;
  for (const char* in : inputs) {
    const std::string ours = ComputeEan13CheckDigit(in);
    // Must hold before back() is used below, which is undefined on an empty string.
    ASSERT_EQ(ours.size(), 13u);
    // Takes the next digit, with 9 wrapping to 0, so it is certain to be wrong and makes zint name
    // the digit it expects.
    const char wrong = static_cast<char>('0' + (ours.back() - '0' + 1) % 10);
    // popen captures standard output alone, so the error text has to be redirected into it.
    const std::string cmd = std::string("zint -b 13 -o '") + (s / "x.png") + "' -d " + in + wrong + " 2>&1";
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, f)) out += buf;
      ::pclose(f);
    }
    const std::string expecting = std::string("expecting '") + ours.back() + "'";
    EXPECT_NE(out.find(expecting), std::string::npos) << in << ": zint said " << out;
  }
  // A weighted sum of 0 needs the digit 0, not 10.
  EXPECT_EQ(ComputeEan13CheckDigit("000000000000"), "0000000000000");
  // Weights 1 and 3 alternate over the first twelve digits: 590123412345 sums to 83, and 7 more
  // reach 90.
  EXPECT_EQ(ComputeEan13CheckDigit("590123412345XY"), "590123412345XY7"); // digit goes behind the rest
  EXPECT_THROW(ComputeEan13CheckDigit("59012341234A"), EConvertError);
  EXPECT_THROW(ComputeEan13CheckDigit("12345"), EConvertError);
}

} // namespace
