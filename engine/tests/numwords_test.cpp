// Number words and the numeric conversions of the second library.
#include "numwords.h"

#include <cmath>
#include <set>

#include "strfuncs.h"
#include "strfuncs_harness.h"

using namespace fnlib_test;
using talvex::lib::chineseNumber;
using talvex::lib::sayTotal;

TEST(NumWords, SayTotal) {
  struct Case {
    double amount;
    const char* want;
  } cases[] = {
      {1234567.89,
       "ONE MILLION TWO HUNDRED THIRTY FOUR THOUSAND FIVE HUNDRED SIXTY SEVEN AND CENTS EIGHTY "
       "NINE"},
      {0.5, "FIFTY CENTS"},
      {1000, "ONE THOUSAND "},
      {21, "TWENTY ONE"},
      {100, "ONE HUNDRED "},
      {100.05, "ONE HUNDRED  AND CENTS FIVE"},
      {0.999, "ONE"}, // rounded to cents first: one unit, no cents
      {19.995, "TWENTY"},
      {-1, ""},
      {100000000, ""},
      {99999999.99,
       "NINETY NINE MILLION NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE AND "
       "CENTS NINETY NINE"},
      {11, "ELEVEN"},
      {10, "TEN"},
      {210.1, "TWO HUNDRED TEN AND CENTS TEN"},
      {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sayTotal(c.amount), c.want) << c.amount;
  EXPECT_EQ(sayTotal(std::nan("")), "");
  EXPECT_EQ(sayTotal(1e300), "");
}

TEST(NumWords, ChineseNumerals) {
  // Digits, then ten, hundred, thousand, ten thousand, hundred million.
  const std::string numerals = "〇一二三四五六七八九十百千万亿";
  struct Case {
    double v;
    const char* want;
  } cases[] = {
      {0, "〇"},
      {10, "一十"},
      {1005, "一千〇五"},
      {1050, "一千〇五十"},
      {10000500, "一千万〇五百"},
      {105, "一百〇五"},
      {123456789, "一亿二千三百四十五万六千七百八十九"},
      {100000001, "一亿〇一"}, // no ten-thousand numeral for an empty group
      {999999999, "九亿九千九百九十九万九千九百九十九"},
      {12.6, "一十三"}, // fractions are rounded
  };
  bool overflow = true;
  for (const auto& c : cases) {
    EXPECT_EQ(chineseNumber(c.v, numerals, &overflow), c.want) << c.v;
    EXPECT_FALSE(overflow);
  }
  for (double v : {-1.0, 1000000000.0, 999999999.7}) {
    EXPECT_EQ(chineseNumber(v, numerals, &overflow), "") << v;
    EXPECT_TRUE(overflow) << v;
  }
  // A message text that is not fifteen numerals (the English prompt) falls
  // back to the financial numerals.
  EXPECT_EQ(chineseNumber(1005, "Comfirm to add ?", &overflow), "壹仟零伍");
}

TEST(NumWords, BuiltinsTable) {
  Harness h;
  ExpectResults(h, {
                       {"DIVI", {N(5), N(0)}, 'N', "0"},
                       {"DIVI", {N(5), N(2)}, 'N', "2.5"},
                       {"DTON", {D("00010101")}, 'N', "1"},
                       {"DTON", {D("        ")}, 'N', "0"},
                       {"NTOD", {N(0)}, 'D', "        "},
                       {"NTOD", {N(730120.9)}, 'D', "20000101"},
                       {"NTOD", {N(-5)}, 'D', "        "},
                       {"NTOD", {N(1e12)}, 'D', "        "},
                       {"FIRSTDAY", {D("20230517")}, 'D', "20230501"},
                       {"LASTDAY", {D("20000215")}, 'D', "20000229"},
                       {"LASTDAY", {D("19000215")}, 'D', "19000228"},
                       {"HEXTODEC", {C("ff")}, 'N', "255"},
                       {"HEXTODEC", {C("")}, 'N', "0"},
                       {"DECTOHEX", {N(255)}, 'C', "FF"},
                       {"DECTOHEX", {N(0)}, 'C', ""},
                       {"DECTOHEX", {N(-3)}, 'C', ""},
                       {"SAYTOTAL", {N(21)}, 'C', "TWENTY ONE"},
                       {"CHINNUM", {N(10)}, 'C', "壹拾"},
                       {"SIN", {N(0)}, 'N', "0"},
                       {"COS", {N(0)}, 'N', "1"},
                       {"ATAN", {N(1)}, 'N', "0.7853981634"},
                       {"RANDOM", {N(0)}, 'N', "0"},
                   });
  h.messages = {{68, "〇一二三四五六七八九十百千万亿"}};
  EXPECT_EQ(h.run("CHINNUM", {N(1005)}).text, "一千〇五");
}

TEST(NumWords, ErrorsAndRandom) {
  Harness h;
  h.run("CHINNUM", {N(1000000000)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(80, std::string("CHINNUM")));
  h.run("HEXTODEC", {C("1G")});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(121, std::string("HEXTODEC")));
  h.run("DIVI", {N(1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(121, std::string("DIVI")));
  std::set<double> seen;
  for (int i = 0; i < 200; ++i) {
    Result r = h.run("RANDOM", {N(6)});
    ASSERT_GE(r.number, 0);
    ASSERT_LT(r.number, 6);
    seen.insert(r.number);
  }
  EXPECT_EQ(seen.size(), 6u);
  for (int i = 0; i < 50; ++i) {
    Result r = h.run("RANDOM", {});
    ASSERT_GE(r.number, 0);
    ASSERT_LT(r.number, 32767);
  }
}
