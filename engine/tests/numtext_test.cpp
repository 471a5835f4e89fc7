// Number texts, day numbers and date texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "numtext.h"

using namespace talvex::lib;

TEST(NumText, StrTable) {
  struct Case {
    double x;
    int w, d, ctx;
    const char* want;
  } cases[] = {
      {3.14159, 6, 2, 0, "  3.14"},
      {-0.5, 0, 0, 2, "-0.5"}, // context decimals, trailing zeros dropped
      {2.5, 0, 0, 2, "2.5"},
      {2.0, 0, 0, 2, "2"},          // point dropped when no decimals remain
      {123456, 4, 0, 0, "******"},  // overflow keeps the text's length
      {1234.5, 6, 2, 0, "****.**"}, // point kept where it lies within the width
      {0.05, 0, 0, 2, "0.05"},
      {0.05, 5, 2, 0, " 0.05"},
      {-12, 5, 0, 0, "  -12"},
      {0, 3, 0, 0, "  0"},
      {0.5, 1, 0, 0, "1"},
      {-2.5, 3, 0, 0, " -3"},
      {1e20, 0, 0, 0, "100000000000000000000"},
      {1.005, 6, 2, 0, "  1.01"},
      {7, 0, 0, -1, "7"},
      {-0.001, 5, 2, 0, " 0.00"}, // rounds to zero: no minus sign
      {-0.3, 0, 0, -1, "0"},
      {-0.005, 5, 2, 0, "-0.01"},
      {49500000, 0, 0, 8, "49500000"}, // scaled past 2^52: nothing left to round
      {-49500000, 0, 0, 8, "-49500000"},
      {49500000.25, 0, 0, 8, "49500000.25"},
      {45035996.5, 0, 0, 8, "45035996.5"},
  };
  for (const auto& c : cases) {
    bool ov = true;
    EXPECT_EQ(strNumber(c.x, c.w, c.d, c.ctx, &ov), c.want) << c.x << " " << c.w << " " << c.d;
    EXPECT_FALSE(ov);
  }
}

TEST(NumText, StrOverflowErrors) {
  bool ov = false;
  EXPECT_EQ(strNumber(1, 35, 0, 0, &ov), "*");
  EXPECT_TRUE(ov);
  EXPECT_EQ(strNumber(1, 10, 21, 0, &ov), "*");
  EXPECT_TRUE(ov);
  EXPECT_EQ(strNumber(1e22, 0, 0, 0, &ov), "");
  EXPECT_TRUE(ov);
  EXPECT_EQ(strNumber(0.0 / 0.0, 0, 0, 0, &ov), "");
  EXPECT_TRUE(ov);
}

TEST(NumText, StrZeroAndRound) {
  EXPECT_EQ(strZero(5, 4, 0, 0), "0005");
  EXPECT_EQ(strZero(-5, 4, 0, 0), "00-5");
  EXPECT_EQ(strZero(3.5, 6, 1, 0), "0003.5");
  EXPECT_EQ(roundNumber(2.5, 0), 3);
  EXPECT_EQ(roundNumber(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(roundNumber(1.005, 2), 1.01);
  EXPECT_EQ(roundNumber(1234, -2), 1200);
  EXPECT_EQ(roundNumber(-1250, -2), -1300);
  EXPECT_EQ(roundNumber(49500000, 8), 49500000);
  EXPECT_EQ(roundNumber(-49500000, 8), -49500000);
}

TEST(NumText, DayNumbersMatchPythonCalendar) {
  // Every day of years 1..2100 and 9990..9999 against the reference calendar.
  FILE* p = popen(
      "/usr/bin/python3 -c \"\n"
      "import datetime,sys\n"
      "o=sys.stdout\n"
      "for a,b in ((1,2100),(9990,9999)):\n"
      "  d=datetime.date(a,1,1)\n"
      "  e=datetime.date(b,12,31)\n"
      "  one=datetime.timedelta(1)\n"
      "  while True:\n"
      "    o.write('%d %04d%02d%02d %d\\n'%(d.toordinal(),d.year,d.month,d.day,d.isoweekday()%7+1))\n"
      "    if d==e: break\n"
      "    d+=one\n"
      "\"",
      "r");
  ASSERT_NE(p, nullptr);
  char date[16];
  int n = 0, dow = 0, rows = 0, bad = 0;
  while (std::fscanf(p, "%d %15s %d", &n, date, &dow) == 3) {
    ++rows;
    if (dayNumber(date) != n || dateOfDay(n) != date || dayOfWeek(date) != dow) {
      if (++bad < 5) ADD_FAILURE() << date << " " << n << " " << dow;
    }
  }
  EXPECT_EQ(pclose(p), 0);
  EXPECT_GT(rows, 700000);
  EXPECT_EQ(bad, 0);
}

TEST(NumText, InvalidDates) {
  for (const char* s :
       {"", "2000010", "20000230", "19000229", "00000101", "20001301", "20000100", "        ", "abcdefgh"}) {
    EXPECT_EQ(dayNumber(s), 0) << s;
    EXPECT_EQ(dateFromText(s), "        ") << s;
  }
  EXPECT_EQ(dayNumber("20000229"), 730179);
  EXPECT_EQ(dayNumber("00010101"), 1);
  EXPECT_EQ(dateOfDay(0), "        ");
  EXPECT_EQ(dateOfDay(3652060), "        "); // past 9999-12-31
  EXPECT_EQ(dayOfWeek("        "), 1);
  EXPECT_EQ(dayOfWeek("20000101"), 7);
  EXPECT_EQ(dateFromText("2000 5 1"), "20000501");
  EXPECT_EQ(dateFromText("2000050199"), "20000501");
}

TEST(NumText, MonthArithmetic) {
  EXPECT_EQ(lastDayOfMonth("20000210"), "20000229");
  EXPECT_EQ(lastDayOfMonth("19000201"), "19000228");
  EXPECT_EQ(lastDayOfMonth("19991231"), "19991231");
  EXPECT_EQ(lastDayOfMonth("99991215"), "        "); // next month does not exist
  EXPECT_EQ(lastDayOfMonth("        "), "        ");
  EXPECT_EQ(firstDayOfMonth("20230517"), "20230501");
  EXPECT_EQ(addDays("20001231", 1), "20010101");
  EXPECT_EQ(addDays("20000301", -1), "20000229");
  EXPECT_EQ(daysBetween("20000301", "20000201"), 29);
}

TEST(NumText, DateToTextTypes) {
  struct Case {
    int type;
    bool compact;
    const char* want;
  } cases[] = {
      {1, false, "05/01/23"}, {2, false, "05/01/2023"}, {3, false, "01/05/23"}, {4, false, "01/05/2023"},
      {5, false, "23.05.01"}, {6, false, "2023.05.01"}, {7, false, "**.05.01"}, {8, false, "112.05.01"},
      {1, true, "230501"},    {2, true, "20230501"},    {5, true, "230501"},    {6, true, "20230501"},
      {7, true, "**0501"},    {8, true, "1120501"},
  };
  for (const auto& c : cases) EXPECT_EQ(dateToText(c.type, "20230501", c.compact), c.want) << c.type << c.compact;
  EXPECT_EQ(dateToText(1, "        ", false), "  /  /  ");
  EXPECT_EQ(dateToText(2, "2023", false), "        ");
}

TEST(NumText, MinguoYears) {
  struct Case {
    const char* date;
    int type;
    const char* want;
  } cases[] = {
      {"19990101", 7, "88.01.01"},   {"19120101", 7, " 1.01.01"},  {"19110101", 7, "-1.01.01"},
      {"19100101", 7, "-2.01.01"},   {"19020101", 7, "-10.01.01"}, {"19010101", 7, "  .01.01"},
      {"20100101", 7, "99.01.01"},   {"20110101", 7, "**.01.01"},  {"20110101", 8, "100.01.01"},
      {"18120101", 8, "-100.01.01"}, {"18110101", 8, "   .01.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(dateToText(c.type, c.date, false), c.want) << c.date;
  // Reading back: R + 1911, one more for years before the first Minguo year.
  EXPECT_EQ(textToDate(7, "88.01.01", false, 30), "19990101");
  EXPECT_EQ(textToDate(7, " 1.01.01", false, 30), "19120101");
  EXPECT_EQ(textToDate(7, "-1.01.01", false, 30), "19110101");
  EXPECT_EQ(textToDate(7, "-2.01.01", false, 30), "19100101");
  EXPECT_EQ(textToDate(8, "112.05.01", false, 30), "20230501");
  EXPECT_EQ(textToDate(8, "1120501", true, 30), "20230501");
  EXPECT_EQ(textToDate(7, "880101", true, 30), "19990101");
  // The Minguo view of other date types keeps their layout.
  EXPECT_EQ(dateToText(1, "19990102", false, true), "01/02/88");
  EXPECT_EQ(dateToText(2, "19990102", false, true), "01/02/ 88");
  EXPECT_EQ(textToDate(1, "01/02/88", false, 30, true), "19990102");
  EXPECT_EQ(textToDate(4, "02/01/112", false, 30, true), "20230102");
}

TEST(NumText, TextToDateTypes) {
  struct Case {
    int type;
    const char* text;
    bool compact;
    const char* want;
  } cases[] = {
      {1, "290101", true, "20290101"},      {1, "300101", true, "19300101"},      {1, "05/01/23", false, "20230501"},
      {2, "05/01/2023", false, "20230501"}, {3, "01/05/23", false, "20230501"},   {4, "01/05/2023", false, "20230501"},
      {5, "23.05.01", false, "20230501"},   {6, "2023.05.01", false, "20230501"}, {2, "20230501", true, "20230501"},
      {1, "02/30/23", false, "        "},   {1, "  /  /  ", false, "        "},   {1, "05/01/ 3", false, "        "},
      {2, "5/1/2023", false, "        "},   {1, "05/1", false, "        "},       {6, "2023.5", false, "        "},
      {1, " 5/ 1/23", false, "20230501"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(textToDate(c.type, c.text, c.compact, 30), c.want) << c.type << " '" << c.text << "'";
  // Round trip through every type, both forms.
  for (int t = 1; t <= 8; ++t)
    for (bool compact : {false, true})
      EXPECT_EQ(textToDate(t, dateToText(t, "20051231", compact), compact, 30), "20051231") << t << compact;
}

TEST(NumText, ClockTexts) {
  EXPECT_EQ(timeTextOf(1, 2, 3), "01:02:03");
  EXPECT_DOUBLE_EQ(secondsOf(1, 2, 3, 45), 3723.45);
  EXPECT_NE(dayNumber(today()), 0);
  std::string t = timeText();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
  double s = secondsNow();
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 86400);
}
