// Date and time built-ins through the handler protocol.
#include "numtext.h"
#include "strfuncs_harness.h"

using namespace fnlib_test;

TEST(DateFuncs, ResultsTable) {
  Harness h;
  // Each row gives a built-in, its arguments, and the type letter and text expected back; numbers
  // are compared as text. Eight blanks are the empty date, which impossible dates such as 30
  // February also become. DTOC2 and CTOD2 count years from 1911, so 1999 is written as 88. Days of
  // the week start with Sunday as 1, so Saturday 1 January 2000 gives 7.
  ExpectResults(h, {
                       {"DTOS", {D("20230501")}, 'C', "20230501"},
                       {"DTOS", {D("        ")}, 'C', "        "},
                       {"STOD", {C("2000 5 1")}, 'D', "20000501"},
                       {"STOD", {C("20000230")}, 'D', "        "},
                       {"DTOC", {D("20230501")}, 'C', "05/01/23"},
                       {"DTOC", {D("2023")}, 'C', "  /  /  "}, // short date counts as empty
                       {"DTOC2", {D("19990102")}, 'C', "01/02/88"},
                       {"CTOD", {C("05/01/23")}, 'D', "20230501"},
                       {"CTOD", {C("13/01/23")}, 'D', "        "},
                       {"CTOD2", {C("01/02/88")}, 'D', "19990102"},
                       {"YEAR", {D("19991231")}, 'N', "1999"},
                       {"YEAR", {D("        ")}, 'N', "0"},
                       {"MONTH", {D("19991231")}, 'N', "12"},
                       {"DAY", {D("19991231")}, 'N', "31"},
                       {"DOW", {D("20000101")}, 'N', "7"},
                       {"DOW", {D("        ")}, 'N', "1"},
                       {"CDOW", {D("20000101")}, 'C', "Sat"},
                       {"CDOW", {D("20000104")}, 'C', "Tue"},
                       {"CDOW", {D("        ")}, 'C', "Sun"},
                       {"CMONTH", {D("20001201")}, 'C', "Dec"},
                       {"CMONTH", {D("20000401")}, 'C', "Apr"},
                       {"CMONTH", {D("        ")}, 'C', ""},
                   });
}

TEST(DateFuncs, DateTypeAndHostNames) {
  Harness h;
  // Type 4 puts the day first and writes the year with four digits, in both directions.
  h.ctx()->DateType = 4;
  EXPECT_EQ(h.run("DTOC", {D("20230501")}).text, "01/05/2023");
  EXPECT_EQ(h.run("CTOD", {C("01/05/2023")}).text, "20230501");
  h.ctx()->DateType = 8;
  // 2023 - 1911 = 112; with this type DTOC and DTOC2 give the same text.
  EXPECT_EQ(h.run("DTOC", {D("20230501")}).text, "112.05.01");
  EXPECT_EQ(h.run("DTOC2", {D("20230501")}).text, "112.05.01");
  h.ctx()->DateType = 1;
  h.ctx()->Setting307 = 50; // century pivot
  // With the pivot at 50, two-digit years below it fall in the 2000s and the rest in the 1900s: 49
  // is 2049, 50 is 1950.
  EXPECT_EQ(h.run("CTOD", {C("01/01/49")}).text, "20490101");
  EXPECT_EQ(h.run("CTOD", {C("01/01/50")}).text, "19500101");
  // The misspelt lists of the old default texts give the correct names.
  h.messages = {{65, "Sun,Mon,Thu,Wen,Thr,Fri,Sat"}, {66, "Jan,Feb,Mar,Apl,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"}};
  // 4 January 2000 was a Tuesday, the third name in a list that starts with Sunday. That place
  // holds "Thu" above, yet "Tue" must come out.
  EXPECT_EQ(h.run("CDOW", {D("20000104")}).text, "Tue");
  EXPECT_EQ(h.run("CDOW", {D("20000105")}).text, "Wed");
  EXPECT_EQ(h.run("CDOW", {D("20000106")}).text, "Thu");
  EXPECT_EQ(h.run("CMONTH", {D("20000401")}).text, "Apr");
  // The host's language texts name the days and months when it has them.
  h.messages = {{65, "So,Mo,Di,Mi,Do,Fr,Sa"}, {66, "Jan,Feb,Mär,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez"}};
  EXPECT_EQ(h.run("CDOW", {D("20000104")}).text, "Di");
  EXPECT_EQ(h.run("CMONTH", {D("20000301")}).text, "Mär");
}

TEST(DateFuncs, ChecksAndClock) {
  Harness h;
  // Text that looks like a date is still refused, because the argument's type is what counts.
  Result r = h.run("DTOC", {C("20230501")});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(91, std::string("DTOC")));
  EXPECT_EQ(r.type, 'U'); // DTOC gives no text at all
  // A missing argument is error 121, not 91, and YEAR still answers 0 where DTOC leaves the result
  // undefined.
  r = h.run("YEAR", {});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(121, std::string("YEAR")));
  EXPECT_EQ(r.text, "0");
  r = h.run("DATE", {});
  EXPECT_EQ(r.type, 'D');
  // The current date can't be compared with a fixed text, so the test only asks that it converts
  // to a day number other than 0.
  EXPECT_NE(talvex::lib::dayNumber(r.text), 0);
  r = h.run("TIME", {});
  EXPECT_EQ(r.type, 'C');
  EXPECT_EQ(r.text.size(), 8u);
  r = h.run("SECONDS", {});
  EXPECT_EQ(r.type, 'N');
  // A day has 86400 seconds, so the count since midnight stays below that.
  EXPECT_LT(r.number, 86400);
}
