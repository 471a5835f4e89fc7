// Text built-ins of the second library.
#include "textlines.h"

#include "strfuncs.h"
#include "strfuncs_harness.h"

using namespace fnlib_test;
using namespace talvex::lib;

TEST(Text2, Reform) {
  EXPECT_EQ(reform("aaa bbb ccc", 5, "F"), "aaa\r\nbbb\r\nccc\r\n");
  EXPECT_EQ(reform("aaa\r\nbbb", 40, "F"), "aaa bbb\r\n");
  EXPECT_EQ(reform("aaa\r\nbbb", 40, "X"), "aaabbb\r\n"); // lines joined without a blank
  EXPECT_EQ(reform("", 10, "F"), "");
  EXPECT_EQ(reform("abcdefghij", 4, "F"), "abcd\r\nefgh\r\nij\r\n"); // long words are cut
  EXPECT_EQ(reform("the quick brown fox", 10, "F"), "the quick\r\nbrown fox\r\n");
  // A word that would take 9 or more characters of the line moves to the
  // next line only in flowing mode (word limit 23 against 9).
  const std::string longWord = std::string(10, 'a') + " " + std::string(25, 'b');
  EXPECT_EQ(reform(longWord, 20, "F").substr(0, 12), std::string(10, 'a') + "\r\n");
  EXPECT_EQ(reform(longWord, 20, "N").substr(0, 22), std::string(10, 'a') + " " + std::string(9, 'b') + "\r\n");
  // Every line stays within the width and valid UTF-8, whatever the width.
  const std::string texts[] = {"日本語のテキストを折り返す 試験です", "Grüße aus Köln und München", "€€€ €€ €"};
  for (const auto& t : texts)
    for (int w = 1; w <= 20; ++w) {
      std::string r = reform(t, w, "F");
      ASSERT_TRUE(utf8Valid(r)) << t << " " << w;
      size_t b = 0;
      for (size_t e = r.find("\r\n"); e != std::string::npos; b = e + 2, e = r.find("\r\n", b))
        EXPECT_LE(e - b, static_cast<size_t>(std::max(w, 3))) << t << " " << w;
    }
}

TEST(Text2, LinesAndParts) {
  EXPECT_EQ(lineCount(""), 0);
  EXPECT_EQ(lineCount("a"), 1);
  EXPECT_EQ(lineCount("a\n"), 1);
  EXPECT_EQ(lineCount("a\nb"), 2);
  EXPECT_EQ(lineCount("a\r\nb\r\n"), 2);
  const std::string three = "one\r\ntwo\nthree";
  EXPECT_EQ(getLines(three, 2, 3), "two\r\nthree");
  EXPECT_EQ(getLines(three, 1, 1), "one");
  EXPECT_EQ(getLines(three, 3, 1), "three");
  EXPECT_EQ(getLines(three, 4, 1), "");
  EXPECT_EQ(getLines(three, 0, 1), "");
  EXPECT_EQ(getLines(std::string(600, 'x'), 1, 1).size(), 512u);
  EXPECT_EQ(getPart("a,b,c", 1, ','), "b");
  EXPECT_EQ(getPart("a,b,c", 0, ','), "a");
  EXPECT_EQ(getPart("a,b,c", 5, ','), "");
  EXPECT_EQ(getPart("\"a,b\",c", 1, ','), "b\""); // quotes do not protect
  EXPECT_EQ(getPart("a;b", 1, ';'), "b");
}

TEST(Text2, MemoSumText) {
  PictureEnv env;
  std::string t = memoSum(env, "", "APPLE", 5, "999,999", 1);
  EXPECT_EQ(t, "APPLE      5\r\n");
  t = memoSum(env, t, "APPLE", 1000, "999,999", 1);
  EXPECT_EQ(t, "APPLE  1,005\r\n");
  t = memoSum(env, t, "PEAR", 2, "999,999", 1);
  EXPECT_EQ(t, "APPLE  1,005\r\nPEAR      2\r\n");
  std::string m = memoSum(env, "", "K1", 3, "999", 2);
  EXPECT_EQ(m, "  3 K1\r\n");
  m = memoSum(env, m, "K1", 4, "999", 2);
  EXPECT_EQ(m, "  7 K1\r\n");
  m = memoSum(env, m + "   \r\n", "K2", 1, "999", 2); // a blank last line is reused
  EXPECT_EQ(m, "  7 K1\r\n  1 K2\r\n");
}

TEST(Text2, Builtins) {
  Harness h;
  ExpectResults(h, {
                       {"STRCOUNT", {C("aaaa"), C("aa")}, 'N', "2"},
                       {"STRCOUNT", {C("aaaa"), C("")}, 'N', "0"},
                       {"GETREPL", {C("abab"), C("b")}, 'N', "2"},
                       {"MLQTY", {C("a\r\nb")}, 'N', "2"},
                       {"GETLINE", {C("a\r\nb\r\nc"), N(2), N(3)}, 'C', "b\r\nc"},
                       {"GETLINE", {C("a\r\nb\r\nc"), N(2)}, 'C', "b"},
                       {"GETPARA", {C("a,b,c"), N(1)}, 'C', "b"},
                       {"GETPARA", {C("a|b|c"), N(2), C("|")}, 'C', "c"},
                       {"REFORM", {C("aaa bbb ccc"), N(5)}, 'C', "aaa\r\nbbb\r\nccc\r\n"},
                       {"REFORM", {C("aaa bbb")}, 'C', "aaa bbb\r\n"},
                   });
  h.run("GETLINE", {C("a")});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(121, std::string("GETLINE")));
  h.run("STRCOUNT", {C("a"), N(1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(91, std::string("STRCOUNT")));
}

TEST(Text2, DataLockBuiltins) {
  Harness h;
  std::memcpy(h.ctx()->DataLockKey,
              "K\x81\xfe"
              "3456789",
              10);
  for (const std::string t : {"Secret", "日本語", "a b c", "x"})
    for (const char* key : {"", "AB", "0123456789XYZ", "\xff\x80"}) {
      std::vector<Arg> lockArgs = {C(t)};
      if (*key) lockArgs.push_back(C(key));
      Result locked = h.run("DLOCK", lockArgs);
      ASSERT_EQ(locked.text.size(), t.size());
      std::vector<Arg> unlockArgs = {C(locked.text)};
      if (*key) unlockArgs.push_back(C(key));
      EXPECT_EQ(h.run("DUNLOCK", unlockArgs).text, t) << t << " " << key;
    }
  EXPECT_EQ(h.run("DLOCK", {C("   ")}).text, "   ");
  // The same default key opens what the picture lock closed.
  std::string viaDlock = h.run("DLOCK", {C("Secret"), C("KEY")}).text;
  PictureEnv env;
  env.lockKey.assign(h.ctx()->DataLockKey, 10);
  EXPECT_EQ(formatText(env, viaDlock, "@LKEY"), "Secret");
}

TEST(Text2, MemoSumVariable) {
  Harness h;
  talvex::AssignVariable(h.ctx(), "TOTALS", "", 'C');
  h.run("MEMOSUM", {C("totals"), C("A"), N(5)});
  EXPECT_TRUE(h.errors.empty());
  h.run("MEMOSUM", {C("TOTALS"), C("A"), N(7)});
  int32_t k = talvex::FindVariable(h.ctx(), "TOTALS");
  ASSERT_GT(k, 0);
  EXPECT_EQ(std::string(static_cast<const char*>(talvex::PlaceValue(h.ctx(), k))), "A     12\r\n");
  h.run("MEMOSUM", {C("NOSUCH"), C("A"), N(5)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(88, std::string("MEMOSUM()")));
}
