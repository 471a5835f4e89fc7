// The function library end to end: expressions compiled and run by the
// engine through the qxrun harness, which prints the type letter and text.
#include <gtest/gtest.h>

#include "commandoutput.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string qxrun() { return std::string(QX_BIN_DIR) + "/qxrun"; }

// Inside single quotes the shell takes each character literally except the quote itself. That one
// closes the quoting, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
// Expressions need this for their double quotes, blanks and brackets.
std::string shellQuote(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'')
      r += "'\\''";
    else
      r += c;
  }
  return r + "'";
}

// The arguments go into the shell command as they are, so a caller must quote what the shell could
// interpret. Standard error is merged in, so that error reports reach the checks too.
std::string run(const std::string& args) {
  std::string cmd = qxrun() + " " + args + " 2>&1";
  return CommandOutput(cmd);
}

std::string eval(const std::string& expr) { return run("-e " + shellQuote(expr)); }

} // namespace

// The output is the type letter, one blank, the text and a line end, so "C   3.14" holds the
// separator and two blanks of padding. Day numbers start with 1 for 0001-01-01, which makes 730120
// the first day of 2000. GETPARA counts from 0, so index 1 picks "b".
TEST(StrFuncsQxrun, ExpressionsTable) {
  // A build without the qxrun program skips the test instead of failing each row.
  if (access(qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
  struct Case {
    const char* expr;
    const char* want;
  } cases[] = {
      {"ALLTRIM(STR(42)) + SUBSTR(\"abcdef\", 2, 3) + DTOC(STOD(\"20230501\"))", "C 42bcd05/01/23\n"},
      {"ALLT(\"  x \")", "C x\n"}, // a name matches by its first four characters
      {"STR(3.14159, 6, 2)", "C   3.14\n"},
      {"STRZERO(-5, 4)", "C 00-5\n"},
      {"TRANSFORM(1234.5, \"@E 999,999.99\")", "C   1,234.50\n"},
      {"TRANSFORM(\"abcdefghij\", \"@R !!!-!!!-!!!!\")", "C ABC-DEF-GHIJ\n"},
      {"TRANSFORM(-12, \"@) 999\")", "C (12) \n"},
      {"AT(\"AA\", \"AAAA\", 2) + RAT(\"AA\", \"AAAA\")", "N 4\n"},
      {"VAL(\"1,234.5\")", "N 1234.5\n"},
      {"ROUND(1.005, 2)", "N 1.01\n"},
      {"INT(-2.7) + INTA(2.1) + MOD(-7, 3)", "N 0\n"},
      {"MAX(STOD(\"20230501\"), STOD(\"\"))", "D 20230501\n"},
      {"DOW(STOD(\"20000101\"))", "N 7\n"},
      {"CDOW(STOD(\"20000104\")) + \" \" + CMONTH(STOD(\"20000401\"))", "C Tue Apr\n"},
      {"DTON(STOD(\"00010101\"))", "N 1\n"},
      {"DTOS(NTOD(730120))", "C 20000101\n"},
      {"DTOS(LASTDAY(STOD(\"20000210\")))", "C 20000229\n"},
      {"SAYTOTAL(0.5)", "C FIFTY CENTS\n"},
      {"DECTOHEX(HEXTODEC(\"ff\"))", "C FF\n"},
      {"DIVI(5, 0)", "N 0\n"},
      {"STRCOUNT(\"aaaa\", \"aa\") + MLQTY(\"a\" + CHR(10) + \"b\")", "N 4\n"},
      {"GETPARA(\"a,b,c\", 1)", "C b\n"},
      {"DUNLOCK(DLOCK(\"Secret\", \"k1\"), \"k1\")", "C Secret\n"},
      {"IIF(.F., 1, \"A\")", "C A\n"},
      {"TYPE(\"nosuchvar\")", "C U\n"},
      {"TYPE(\"DATE()\")", "C D\n"},
      {"EMPTY(\"   \")", "L T\n"},
      {"CASE(3, \"a\", \"b\")", "C a\n"},
      {"MEMORY(0)", "N 1024\n"},
      {"LEN(CSUBSTR(\"ab日x\", 1, 3))", "N 2\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.want) << c.expr;
}

// Only the error code and the name of the built-in are searched for, so the wording around them
// may change.
TEST(StrFuncsQxrun, ErrorsNameTheBuiltin) {
  if (access(qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
  std::string out = eval("STRMID(\"AB\")");
  EXPECT_NE(out.find("121"), std::string::npos) << out;
  EXPECT_NE(out.find("STRMID"), std::string::npos) << out;
  out = eval("SUBSTR(1, 2)");
  EXPECT_NE(out.find("91"), std::string::npos) << out;
  EXPECT_NE(out.find("SUBSTR"), std::string::npos) << out;
}

TEST(StrFuncsQxrun, ArraysAndLoopsInAProgram) {
  if (access(qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
  // mkstemp replaces the X characters in place, so the path must be a writable array; afterwards
  // it names the file given to qxrun.
  char path[] = "/tmp/qx_arrays_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The loop stores 10, 20 and 30. AINS then makes room for a fourth element without moving the
  // others: LIST[2] + LIST[3] is still 20 + 30 = 50 and the length is 4. The picture "999.9" turns
  // 10 into " 10.0". Lines printed with ? carry no type letter.
  const std::string prg =
      "ARRAY(\"LIST\", 3)\n"
      "i = 0\n"
      "DO WHILE i < 3\n"
      "  i = i + 1\n"
      "  LIST[i] = i * 10\n"
      "ENDDO\n"
      "AINS(LIST, 0)\n"
      "LIST[4] = \"end\"\n"
      "? LEN(LIST)\n"
      "? LIST[2] + LIST[3]\n"
      "? LIST[4]\n"
      "? TRANSFORM(LIST[1], \"999.9\")\n";
  ASSERT_EQ(write(fd, prg.data(), prg.size()), static_cast<ssize_t>(prg.size()));
  close(fd);
  std::string out = run(path);
  std::remove(path);
  EXPECT_EQ(out, "4\n50\nend\n 10.0\n");
}
