/*
 * Checks the text, file name and number helpers, the conversions between dates and stamp strings,
 * and the integer list built on TList. The tests are independent; tables of cases cover the edges,
 * such as missing separators, positions outside the text and malformed stamps.
 */
#include "qxfw/qxutils.h"

#include <gtest/gtest.h>

#include "qxfw/qxdatestamp.h"
#include "qxfw/qxerror.h"

using namespace qxfw;

TEST(TextUtils, SplittingAtCharacters) {
  struct Case {
    const char* text;
    std::string (*split)(std::string&, char);
    const char* answer;
    const char* rest;
  } cases[] = {
      {"a=b=c", SplitAtFirstChar, "a", "b=c"}, {"a=b=c", SplitAtLastChar, "c", "a=b"},
      {"abc", SplitAtFirstChar, "abc", ""},    {"abc", SplitAtLastChar, "abc", ""},
      {"=x", SplitAtFirstChar, "", "x"},       {"x=", SplitAtLastChar, "", "x"},
  };
  // The argument is cut down in place to what remains. Without a separator the whole text is
  // returned and nothing remains.
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(c.split(t, '='), c.answer) << c.text;
    EXPECT_EQ(t, c.rest) << c.text;
  }
  EXPECT_EQ(FirstPart("name=value", '='), "name");
  std::string t = "key:val;more";
  // The split falls at whichever listed character comes first in the text, not first in the set.
  EXPECT_EQ(SplitAtCharSet(t, {';', ':'}), "key");
  EXPECT_EQ(t, "val;more");
}

TEST(TextUtils, PadCutAndWords) {
  std::string r = "unchanged";
  // A negative length leaves the result as it was.
  PadOrCutText("abc", -1, '*', r);
  EXPECT_EQ(r, "unchanged");
  PadOrCutText("abc", 5, '*', r);
  EXPECT_EQ(r, "abc**");
  PadOrCutText("abcdef", 2, '*', r);
  EXPECT_EQ(r, "ab");

  struct Case {
    const char* text;
    int pos;
    const char* want;
  } cases[] = {{"abc def", 4, "abc"}, {"abc def", 5, "def"}, {"abc def", 2, "abc"},
               {" abc", 1, ""},       {"abc def", 8, "def"}, {"abc", 0, ""},
               {"abc", 5, ""},        {"a_1+b", 4, "a_1"},   {"x  y", 3, ""}};
  // Positions count from 1, and the place just behind a word still belongs to it: 4 in "abc def"
  // is the space and gives "abc". In "x  y" position 3 follows another space, so there is no word.
  for (const auto& c : cases) EXPECT_EQ(WordAtPosition(c.text, c.pos), c.want) << c.text << "@" << c.pos;
}

TEST(TextUtils, FileNamesNumbersAndFolders) {
  EXPECT_EQ(FileBaseName("/a/b.c/name.tar.gz"), "name");
  EXPECT_EQ(FileBaseName("C:\\DIR\\FORM.DFM"), "FORM");
  EXPECT_EQ(FileNameWithoutExt("/a/name.tar.gz", true), "/a/name.tar");
  EXPECT_EQ(FileNameWithoutExt("/a/name.tar.gz", false), "name");
  const int32_t v[] = {3, -9, 12, 0};
  EXPECT_EQ(MaxOfIntegers(v), 12);
  EXPECT_EQ(MinOfIntegers(v), -9);
  EXPECT_FALSE(GetComputerName().empty());
  EXPECT_FALSE(IsNetworkFolder("/no/such/folder"));
  EXPECT_FALSE(IsNetworkFolder("."));
}

TEST(DateStamps, ConversionsBothWays) {
  TDateTime midnight = EncodeDateTime(2026, 3, 7);
  EXPECT_EQ(DateTimeToStamp(midnight), "20260307");
  TDateTime t = EncodeDateTime(2026, 3, 7, 10, 5, 3, 7);
  // Milliseconds take at least two digits: 7 becomes "07", while 120 below makes the stamp 17
  // characters long.
  EXPECT_EQ(DateTimeToStamp(t), "2026030710050307");
  EXPECT_EQ(DateToStamp(t), "20260307");
  // Only the first eight characters of the stamp and the time of the second argument are used.
  EXPECT_EQ(SetStampTime("19991231xyz", EncodeDateTime(2000, 1, 1, 23, 59, 58, 120)),
            "1999123123595812"
            "0");
  EXPECT_DOUBLE_EQ(StampToDateTime("2026030710050307"), t);
  EXPECT_DOUBLE_EQ(StampToDateTime("20260307"), midnight);
  // A blank date part stands for day 0, 30 December 1899, leaving just the time.
  EXPECT_DOUBLE_EQ(StampToDateTime("        10050307"), EncodeDateTime(1899, 12, 30, 10, 5, 3, 7));
  EXPECT_DOUBLE_EQ(StampToDate("18991230"), 0.0);
  EXPECT_DOUBLE_EQ(StampToDate("2026 3 7"), midnight);
  EXPECT_DOUBLE_EQ(StampToDateTime("202603071005"), EncodeDateTime(2026, 3, 7, 10, 5));
  EXPECT_EQ(DateToStamp(EncodeDateTime(1600, 2, 29)), "16000229");
  EXPECT_EQ(NormalizeStamp("20263 7 "), "20260307");
  EXPECT_EQ(NormalizeStamp("        "), "");
  for (const char* bad : {"2026x307", "20261301", "20260230", "2026030", "abcd0101"})
    EXPECT_THROW(StampToDate(bad), ::EConvertError) << bad;
  EXPECT_THROW(NormalizeStamp("2026ab07"), ::EConvertError);
  EXPECT_THROW(StampToTime("2026030725000000"), ::EConvertError);
}

TEST(ExList, ItemsAndSignedSort) {
  TExList l;
  // The extremes catch a comparison by subtraction, which would overflow.
  for (int32_t v : {5, -1, 2147483647, -2147483647 - 1, 0}) l.Add(v);
  l.Sort();
  EXPECT_EQ(l.GetItem(0), -2147483647 - 1);
  EXPECT_EQ(l.GetItem(4), 2147483647);
  l.PutItem(2, 42);
  EXPECT_EQ(l.GetItem(2), 42);
  EXPECT_THROW(l.GetItem(5), Exception);
  // The integers are the items of a TList, usable wherever a TList is asked for.
  TList* asList = &l;
  EXPECT_EQ(asList->Count(), 5);
  // Each integer sits in a pointer slot and is narrowed back to 32 bits when read.
  EXPECT_EQ(int32_t(reinterpret_cast<intptr_t>(asList->Get(2))), 42);
  asList->Clear();
  EXPECT_EQ(l.Count(), 0);
}
