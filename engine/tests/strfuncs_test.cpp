// String functions, UTF-8 boundaries and the data lock.
#include <gtest/gtest.h>

#include <cstdio>

#include "strfuncs.h"

using namespace talvex::lib;

// A start counts from 1, or from the end when negative, and 0 works like 1. A start beyond either
// end gives an empty text. Fractions are cut off, so 2.9 and 1.9 act as 2 and 1 and give "B". A
// length of 9 is shortened to what is there, but 262144 gives an empty text.
TEST(StrFuncs, Substrings) {
  struct Case {
    const char* s;
    double start, len;
    // When false, len is ignored and the part runs to the end of the text.
    bool haveLen;
    const char* want;
  } cases[] = {
      {"ABCDE", -2, 0, false, "DE"},  {"ABCDE", 4, 9, true, "DE"}, {"ABCDE", 6, 0, false, ""},
      {"ABCDE", 2, 2, true, "BC"},    {"ABCDE", 0, 2, true, "AB"}, {"ABCDE", -9, 0, false, ""},
      {"ABCDE", 1, 0, true, ""},      {"ABCDE", 1, -1, true, ""},  {"ABCDE", 2.9, 1.9, true, "B"},
      {"ABCDE", 1, 262144, true, ""}, {"", 1, 1, true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(substr(c.s, c.start, c.len, c.haveLen), c.want) << c.s << " " << c.start;
  EXPECT_EQ(rightPart("ABC", 5), "");
  EXPECT_EQ(rightPart("ABC", 3), "ABC");
  EXPECT_EQ(rightPart("ABC", -1), "");
  EXPECT_EQ(rightPart("ABC", 0), "");
  TextError err;
  // One error record serves several calls, so the check for code 0 covers the three before it,
  // including the start past the end. Only the oversized length sets an error.
  EXPECT_EQ(csubstr("ABCDE", 0, 2, true, err), "AB");
  EXPECT_EQ(csubstr("ABCDE", 3, 0, false, err), "CDE");
  EXPECT_EQ(csubstr("ABCDE", 9, 2, true, err), "");
  EXPECT_EQ(err.code, 0);
  EXPECT_EQ(csubstr("ABCDE", 1, 300000, true, err), "");
  EXPECT_EQ(err.code, 106);
  EXPECT_EQ(err.detail, "CSUBSTR");
}

TEST(StrFuncs, SearchAndReplace) {
  // The third argument picks the occurrence. From the left, "AA" is found in "AAAA" at 1, 2 and 3;
  // from the right, ratPos answers 2, then 1, then nothing, so the two directions do not mirror
  // each other.
  EXPECT_EQ(atPos("AA", "AAAA", 2), 2); // overlapping matches
  EXPECT_EQ(atPos("AA", "AAAA", 3), 3);
  EXPECT_EQ(atPos("AA", "AAAA", 4), 0);
  EXPECT_EQ(atPos("B", "ABCB", 0), 0);
  EXPECT_EQ(atPos("", "ABC", 1), 0);
  EXPECT_EQ(ratPos("AA", "AAAA", 1), 2);
  EXPECT_EQ(ratPos("AA", "AAAA", 2), 1);
  EXPECT_EQ(ratPos("AA", "AAAA", 3), 0);
  EXPECT_EQ(ratPos("B", "ABCB", 1), 4);
  TextError err;
  EXPECT_EQ(strrepl("aaa", "a", "bb", err), "bbbbbb");
  EXPECT_EQ(strrepl("abcabc", "b", "", err), "acac");
  EXPECT_EQ(strrepl("abc", "", "x", err), "abc");
  EXPECT_EQ(strrepl("abc", "z", "x", err), "abc");
  EXPECT_EQ(strrepl("aa", "a", "aa", err), "aaaa"); // replacement not scanned again
  EXPECT_EQ(err.code, 0);
  // Doubling 200000 bytes would pass the text limit. The check fixes the error and the upper bound
  // of the size, but not how much of the text was replaced.
  std::string big(200000, 'a');
  std::string r = strrepl(big, "a", "bb", err);
  EXPECT_EQ(err.code, 106);
  EXPECT_EQ(err.detail, "strins");
  EXPECT_LE(r.size(), kTextLimit);
  // Counting steps over each match, so "aa" occurs twice in "aaaa", where atPos finds three
  // overlapping positions.
  EXPECT_EQ(countOccurrences("aaaa", "aa"), 2u);
  EXPECT_EQ(countOccurrences("aaaa", ""), 0u);
}

TEST(StrFuncs, BuildersAndLimits) {
  TextError err;
  EXPECT_EQ(replicate("ab", 3, err), "ababab");
  EXPECT_EQ(replicate("ab", 0, err), "");
  EXPECT_EQ(err.code, 0);
  // The cases are a negative count, a huge count, and 131073 copies of two bytes, which make
  // 262146 bytes. Each round needs its own error record, as a code left from the round before
  // would satisfy the check.
  for (double n : {-1.0, 262145.0, 131073.0}) {
    TextError e;
    EXPECT_EQ(replicate("ab", n, e), "") << n;
    EXPECT_EQ(e.code, 106);
    EXPECT_EQ(e.detail, "strreplicate");
  }
  EXPECT_EQ(stuff("ABCDE", 2, 2, "xyz", err), "AxyzDE");
  EXPECT_EQ(stuff("ABCDE", 2, 0, "x", err), "AxBCDE");
  EXPECT_EQ(stuff("ABCDE", 9, 2, "x", err), "ABCDEx");
  EXPECT_EQ(stuff("ABCDE", 4, 9, "", err), "ABC");
  EXPECT_EQ(err.code, 0);
  // Removing one byte leaves kTextLimit - 1, and inserting two would end one byte over the limit.
  // The insertion is refused while the removal stands, hence the size expected.
  EXPECT_EQ(stuff(std::string(kTextLimit, 'a'), 1, 1, "xy", err).size(), kTextLimit - 1);
  EXPECT_EQ(err.code, 106);
  // Blanks around the text are removed before centring, and an odd spare blank goes to the right.
  // "  abc " in 8 has 5 to spare: 2 go left and 3 right.
  EXPECT_EQ(strmid("AB", 5), " AB  ");
  EXPECT_EQ(strmid("  abc ", 8), "  abc   ");
  EXPECT_EQ(strmid("abcdef", 3), "abc");
  EXPECT_EQ(descend(descend("Hello, World")), "Hello, World");
  // The byte 0xFF inverts to zero, which ends the result, so only the inverted 'a' is left. The
  // literal is split because "b" would otherwise be read as another hex digit.
  EXPECT_EQ(descend(std::string("a\xff"
                                "b",
                                3)),
            std::string(1, static_cast<char>(~'a')));
  EXPECT_EQ(trimBoth("  a b  "), "a b");
  EXPECT_EQ(trimLeft("  a "), "a ");
  EXPECT_EQ(trimRight("  a "), "  a");
  EXPECT_EQ(upperAscii("abcé"), "ABCé");
  EXPECT_EQ(lowerAscii("ABCÉ"), "abcÉ");
}

// Reading stops at the first character that does not fit and keeps the number so far: "1e" gives 1
// and "0x10" gives 0. Commas are skipped. Hex numbers and "inf", which strtod would accept, are
// not read as such.
TEST(StrFuncs, Val) {
  struct Case {
    const char* s;
    double want;
  } cases[] = {{"1,234.5", 1234.5}, {"  -12abc", -12}, {"abc", 0},  {"", 0},    {"1e3", 1000}, {"1e", 1},
               {".5", 0.5},         {"+7", 7},         {"0x10", 0}, {"inf", 0}, {"12 34", 12}, {"-", 0}};
  for (const auto& c : cases) {
    TextError err;
    EXPECT_DOUBLE_EQ(val(c.s, err), c.want) << c.s;
    EXPECT_EQ(err.code, 0);
  }
  TextError err;
  EXPECT_EQ(val(std::string(36, '1'), err), 0);
  EXPECT_EQ(err.code, 80);
  EXPECT_EQ(err.detail, "VAL");
}

TEST(StrFuncs, Utf8CutsNeverSplitCharacters) {
  const std::string texts[] = {"aé日€𝄞b", "日本語のテキスト", "é", "x€y€z"};
  TextError err;
  for (const auto& t : texts) {
    int n = static_cast<int>(t.size());
    // Starts run from one before the negative end to one past the last byte, so cuts fall inside
    // each character as well as outside the text.
    for (int a = -n - 1; a <= n + 1; ++a)
      for (int l = -1; l <= n + 1; ++l) {
        std::string cuts[] = {substr(t, a, l, true), csubstr(t, a, l, true, err), rightPart(t, l),
                              stuff(t, a, l, "x", err), strmid(t, l)};
        for (const auto& c : cuts) {
          ASSERT_TRUE(utf8Valid(c)) << t << " " << a << " " << l << " -> " << c;
          // The allowance of 1 is for the "x" that stuff inserts, and the length is for the blanks
          // strmid adds.
          EXPECT_LE(c.size(), t.size() + 1 + static_cast<size_t>(l > 0 ? l : 0));
        }
      }
  }
  // A cut that would split a character drops the partial one; whole
  // characters keep their byte positions.
  EXPECT_EQ(substr("aé", 1, 2, true), "a");
  // In "aéb" the é fills bytes 2 and 3. Two bytes from 2 are exactly é; two bytes from 3 start
  // inside it, so that byte is dropped and only "b" remains.
  EXPECT_EQ(substr("aéb", 2, 2, true), "é");
  EXPECT_EQ(substr("aéb", 3, 2, true), "b");
  EXPECT_EQ(csubstr("ab日", 1, 3, true, err), "ab");
  EXPECT_EQ(rightPart("a日", 2), "");
  EXPECT_EQ(rightPart("a日", 3), "日");
}

TEST(StrFuncs, Utf8CutsPassIconv) {
  // The same cuts, checked by the system's converter as well.
  std::string all;
  const std::string t = "Grüße aus 日本 €5";
  // The line end after each cut keeps a broken character from being completed by the first bytes
  // of the next cut.
  for (int a = 1; a <= static_cast<int>(t.size()); ++a)
    for (int l = 1; l <= 4; ++l) all += substr(t, a, l, true) + "\n";
  char path[] = "/tmp/qx_utf8_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  std::fwrite(all.data(), 1, all.size(), f);
  std::fclose(f);
  // iconv exits with an error on malformed input, so a zero status means that the cuts were well
  // formed. The file is closed beforehand, which writes out the buffered text.
  std::string cmd = std::string("iconv -f UTF-8 -t UTF-16 ") + path + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  std::remove(path);
  EXPECT_EQ(rc, 0);
}

TEST(StrFuncs, Utf8Helpers) {
  EXPECT_TRUE(utf8Valid("aé日€𝄞"));
  EXPECT_FALSE(utf8Valid("a\xc3"));
  EXPECT_FALSE(utf8Valid("\xe6\x97"));
  EXPECT_FALSE(utf8Valid("\xc0\xaf"));     // overlong
  EXPECT_FALSE(utf8Valid("\xed\xa0\x80")); // surrogate
  std::string s = "ab\xe6\x97";
  // Each byte of the incomplete character becomes a blank, so the text keeps its length of four.
  utf8BlankBroken(s);
  EXPECT_EQ(s, "ab  ");
  // Stray bytes of a non-UTF-8 text are characters of their own.
  EXPECT_EQ(utf8CutBefore("a\x80\x80", 2), 2u);
  // An offset inside a character moves back to its start with utf8CutBefore and forward to its end
  // with utf8CutAfter, here 0 and 3 for the three bytes of 日.
  EXPECT_EQ(utf8CutBefore("日", 2), 0u);
  EXPECT_EQ(utf8CutAfter("日x", 1), 3u);
}

TEST(StrFuncs, DataLockRoundTrip) {
  const std::string keys[] = {std::string("\x80\xff\x01\x7f zZ09!", 10), "KEY", "", std::string(10, '\0')};
  const std::string texts[] = {"Secret text", "x", "12345678", "日本語", "aaaaaaaaaaaaaaaaaaaaa"};
  for (const auto& k : keys) {
    // lockKey brings a key to ten bytes by adding bytes from the start of the second argument:
    // "AB" is followed by "01234567".
    std::string key = lockKey(k, "0123456789");
    ASSERT_EQ(key.size(), 10u);
    for (const auto& t : texts) {
      std::string s = t;
      dataLock(s, key);
      EXPECT_EQ(s.size(), t.size());
      // The locked text must hold no zero byte, or it would end early when handled as a C string.
      // This is why a byte equal to its key byte is left alone: XOR would make it zero.
      EXPECT_EQ(s.find('\0'), std::string::npos);
      dataUnlock(s, key);
      EXPECT_EQ(s, t);
    }
  }
  EXPECT_EQ(lockKey("AB", "0123456789"), "AB01234567");
  // Length a multiple of 8 starts with rotation 0: the first byte is only
  // XORed; a byte equal to its key byte stays the key byte.
  std::string s = "AAAAAAAA";
  dataLock(s, lockKey("A", "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"));
  EXPECT_EQ(s[0], 'A');
  std::string blank = "   ";
  dataLock(blank, "0123456789");
  EXPECT_EQ(blank, "   ");
}

TEST(StrFuncs, WordHelpers) {
  const size_t npos = std::string_view::npos;
  // Positions count from 0. From 3 the search passes "cd" and both blanks to reach 7; when no
  // further word follows, the answer is npos.
  EXPECT_EQ(7u, nextWord("ab cd  ef", 3));
  EXPECT_EQ(3u, nextWord("ab cd", 0));
  EXPECT_EQ(npos, nextWord("ab cd", 3));
  EXPECT_EQ(npos, nextWord("ab   ", 0));
  EXPECT_EQ("dbf", afterPoint("name.dbf"));
  // The split is at the first point, and a text without one comes back whole.
  EXPECT_EQ("b.c", afterPoint("a.b.c"));
  EXPECT_EQ("name", afterPoint("name"));

  struct Case {
    const char* text;
    size_t pos;
    int direction;
    // The lowest position a backward move may reach; the rows that move forward pass 0.
    size_t bound;
    size_t answer;
  };
  const Case cases[] = {
      {"abc, def", 0, 1, 0, 5},                          // over the word and the gap after it
      {"abc, def", 3, 1, 0, 5},                          // from the gap over the gap
      {"abc, def", 0, 2, 0, 3},                          // over the word only
      {"f(x)) y", 1, 2, 0, 2},                           // from a gap: over the gap only
      {"abc(()) y", 0, 2, 0, 7},                         // over the word, then the brackets
      {"abc, def", 8, -1, 0, 5},                         // start of the previous word
      {"abc, def", 5, -1, 0, 0},                         // back over the gap, then the word
      {"abc, def", 8, -1, 6, 6},                         // not below the bound
      {"abc, def", 1, -2, 0, 0},                         // inside a word: its start
      {"abc, def", 2, -2, 0, 3},                         // before a gap: the next position
      {"x 12345678901234567890123456789", 31, -1, 0, 7}, // at most 24 back
  };
  // A position may equal the text length, as 8 does for "abc, def". In the last row the move back
  // stops at 31 - 24 = 7, although the word starts at 2.
  for (const Case& c : cases)
    EXPECT_EQ(c.answer, wordBreak(c.text, c.pos, c.direction, c.bound)) << c.text << " " << c.pos << " " << c.direction;
}
