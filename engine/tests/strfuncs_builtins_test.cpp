// String built-ins through the handler protocol: argument checks, results,
// error reports.
#include "strfuncs_harness.h"

using namespace fnlib_test;

// The want column is text even for numbers, because the harness prints them with %.10g. A row that
// raises an error fails even when its result matches, since ExpectResults checks for that by
// default.
TEST(StrBuiltins, ResultsTable) {
  Harness h;
  // Positions and lengths count bytes. In "héllo" the é takes two, hence 6. CSUBSTR of "ab日x" from
  // 1 for 3 reaches only the first of the three bytes of 日, so that character is dropped and "ab"
  // remains. CHR(321) keeps 321 - 256 = 65, the letter A. RIGHT asked for more than the text holds
  // gives an empty text, not the whole one. The STR(-0.5) row depends on Decimals being 2 in the
  // harness context.
  ExpectResults(h, {
                       {"ALLTRIM", {C("  a b  ")}, 'C', "a b"},
                       {"LTRIM", {C("  a ")}, 'C', "a "},
                       {"TRIM", {C("  a ")}, 'C', "  a"},
                       {"UPPER", {C("abc")}, 'C', "ABC"},
                       {"LOWER", {C("ABC")}, 'C', "abc"},
                       {"LEN", {C("héllo")}, 'N', "6"}, // bytes
                       {"LEN", {Nil()}, 'N', "0"},
                       {"ASC", {C("A")}, 'N', "65"},
                       {"ASC", {C("")}, 'N', "0"},
                       {"CHR", {N(321)}, 'C', "A"}, // low byte
                       {"SPACE", {N(3)}, 'C', "   "},
                       {"SPACE", {N(-2)}, 'C', ""},
                       {"REPLICATE", {C("ab"), N(2)}, 'C', "abab"},
                       {"CREPL", {C("x"), N(3)}, 'C', "xxx"},
                       {"SUBSTR", {C("ABCDE"), N(-2)}, 'C', "DE"},
                       {"SUBSTR", {C("ABCDE"), N(4), N(9)}, 'C', "DE"},
                       {"SUBSTR", {C("ABCDE"), N(6)}, 'C', ""},
                       {"CSUBSTR", {C("ab日x"), N(1), N(3)}, 'C', "ab"},
                       {"CSUBSTR", {C("ABCDE"), N(0)}, 'C', "ABCDE"},
                       {"RIGHT", {C("ABC"), N(5)}, 'C', ""},
                       {"RIGHT", {C("ABC"), N(3)}, 'C', "ABC"},
                       {"AT", {C("AA"), C("AAAA"), N(2)}, 'N', "2"},
                       {"AT", {C("C"), C("ABC")}, 'N', "3"},
                       {"RAT", {C("AA"), C("AAAA"), N(1)}, 'N', "2"},
                       {"STUFF", {C("ABCDE"), N(2), N(3)}, 'C', "AE"},
                       {"STUFF", {C("ABCDE"), N(2), N(1), C("xy")}, 'C', "AxyCDE"},
                       {"STRMID", {C("AB"), N(5)}, 'C', " AB  "},
                       {"STRREPL", {C("a-b-c"), C("-")}, 'C', "abc"},
                       {"STRTRAN", {C("a-b-c"), C("-"), C("+")}, 'C', "a+b+c"},
                       {"STR", {N(3.14159), N(6), N(2)}, 'C', "  3.14"},
                       {"STR", {N(-0.5)}, 'C', "-0.5"}, // context decimals 2, zeros dropped
                       {"STR", {N(7), N(3)}, 'C', "  7"},
                       {"STR", {Nil('N')}, 'C', ""},
                       {"STRZERO", {N(5), N(4)}, 'C', "0005"},
                       {"STRZERO", {N(-5), N(4)}, 'C', "00-5"},
                       {"TRANSFORM", {N(1234.5), C("@E 999,999.99")}, 'C', "  1,234.50"},
                       {"TRANSFORM", {C("abcdefghij"), C("@R !!!-!!!-!!!!")}, 'C', "ABC-DEF-GHIJ"},
                       {"TRANSFORM", {L(true), C("Y")}, 'C', "Y"},
                       {"TRANSFORM", {D("20230501"), C("@D")}, 'C', "05/01/23"},
                       {"TRANSFORM", {N(-12), C("@( 999")}, 'C', "( 12)"},
                       {"VAL", {C("1,234.5")}, 'N', "1234.5"},
                       {"CHR", {N(1e300)}, 'C', ""}, // huge codes are held in range, no fault
                       {"STR", {N(5), N(-1e300)}, 'C', "5"},
                   });
  // The inverted text is checked only by turning it back, so no byte values are fixed here. The
  // harness reads a result up to its first zero byte, so the round trip needs inverted bytes that
  // are not zero.
  Result d = h.run("DESCEND", {C("Zebra")});
  EXPECT_EQ(h.run("DESCEND", {C(d.text)}).text, "Zebra");
}

// In these rows 121 goes with too few arguments or a nil value, and 91 with an argument of the
// wrong type. Harness::run clears the recorded errors first, so the rows can share one harness.
TEST(StrBuiltins, ArgumentChecksNameTheBuiltin) {
  Harness h;
  struct Case {
    const char* name;
    std::vector<Arg> args;
    int code;
    const char* detail;
    // What is left in the result slot after the failed check: "0" for AT, ASC and VAL, an empty
    // text for the others. A "0" proves that a number was stored, while "" also matches a slot
    // without a value.
    const char* emptyResult;
  } cases[] = {
      {"ALLTRIM", {}, 121, "ALLTRIM", ""},
      {"ALLTRIM", {N(1)}, 91, "ALLTRIM", ""},
      {"SUBSTR", {C("abc")}, 121, "SUBSTR", ""},
      {"SUBSTR", {C("abc"), C("1")}, 91, "SUBSTR", ""},
      {"STRMID", {C("abc")}, 121, "STRMID", ""},
      {"STRMID", {N(1), N(2)}, 91, "STRMID", ""},
      {"STRTRAN", {C("abc")}, 121, "STRTRAN", ""},
      {"CREPL", {C("abc")}, 121, "CREPL", ""},
      {"STUFF", {C("abc"), N(1)}, 121, "STUFF", ""},
      {"AT", {C("a"), N(1)}, 91, "AT", "0"},
      {"ASC", {N(1)}, 91, "ASC", "0"},
      {"VAL", {N(1)}, 91, "VAL", "0"},
      {"STRZERO", {N(1)}, 121, "STRZERO", ""},
      {"TRANSFORM", {N(1), N(2)}, 91, "TRANSFORM", ""},
      {"CHR", {C("A")}, 91, "CHR", ""},
      {"TRANSFORM", {Nil(), C("XX")}, 121, "TRANSFORM", ""}, // a nil value
  };
  for (auto& c : cases) {
    Result r = RunExpectingError(h, c.name, c.args, c.code, c.detail);
    EXPECT_EQ(r.text, c.emptyResult) << c.name;
  }
}

// The detail need not be the name of the built-in: REPLICATE reports "strreplicate" and TRANSFORM
// its picture. Repeating "ab" 200000 times would take 400000 bytes, which is over the text limit.
TEST(StrBuiltins, LimitsRaiseTheirDetails) {
  Harness h;
  struct Case {
    const char* name;
    std::vector<Arg> args;
    int code;
    const char* detail;
    char type; // 'U': no result set
  } cases[] = {
      {"REPLICATE", {C("ab"), N(200000)}, 106, "strreplicate", 'C'},
      {"REPLICATE", {C("ab"), N(-1)}, 106, "strreplicate", 'C'},
      {"CSUBSTR", {C("ab"), N(300000)}, 106, "CSUBSTR", 'U'},
      {"STR", {N(1), N(40)}, 80, "STR()", 'C'},
      {"STR", {N(1e25), N(0)}, 80, "STR()", 'C'},
      {"VAL", {C(std::string(40, '1'))}, 80, "VAL", 'N'},
      {"TRANSFORM", {C(std::string(300, 'x')), C("@LKEY")}, 106, "@LKEY", 'C'},
  };
  for (auto& c : cases) {
    Result r = RunExpectingError(h, c.name, c.args, c.code, c.detail);
    EXPECT_EQ(r.type, c.type) << c.name;
  }
  // Errors are silent while the context does not report them.
  h.ctx()->ReportErrors = 0;
  // The same call raised 106 in the table above; now it still answers an empty text, but ShowError
  // is not called. The flag stays off for this harness, so checks that expect errors have to come
  // before it.
  EXPECT_EQ(h.run("REPLICATE", {C("ab"), N(-1)}).text, "");
  EXPECT_TRUE(h.errors.empty());
}

TEST(StrBuiltins, LenOfArraysAndDates) {
  Harness h;
  // A date is measured as its stored text YYYYMMDD, which has eight characters; a number has
  // length 0.
  EXPECT_EQ(h.run("LEN", {D("20230501")}).text, "8");
  EXPECT_EQ(h.run("LEN", {N(12)}).text, "0");
}
