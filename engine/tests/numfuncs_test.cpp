// Numeric built-ins: rounding directions and tolerances, MOD, MAX and MIN.
#include "numfuncs.h"
#include "strfuncs_harness.h"

using namespace fnlib_test;

TEST(NumFuncs, ResultsTable) {
  Harness h;
  struct Case {
    const char* name;
    std::vector<Arg> args;
    double want;
  } cases[] = {
      {"ABS", {N(-2.5)}, 2.5},
      {"ROUND", {N(2.5)}, 3},
      {"ROUND", {N(-2.5)}, -3},
      {"ROUND", {N(1.005), N(2)}, 1.01},
      {"ROUND", {N(1234), N(-2)}, 1200},
      {"ROUNDA", {N(1.21), N(1)}, 1.3},
      {"ROUNDA", {N(-1.21), N(1)}, -1.3},
      {"ROUNDA", {N(1.2), N(1)}, 1.2},
      {"ROUNDD", {N(1.29), N(1)}, 1.2},
      {"ROUNDD", {N(-1.29), N(1)}, -1.2},
      {"INT", {N(2.99999999999)}, 3},
      {"INT", {N(-2.7)}, -2},
      {"INT", {N(2.7)}, 2},
      {"INTA", {N(2.1)}, 3},
      {"INTA", {N(-2.1)}, -3},
      {"MOD", {N(-7), N(3)}, -1},
      {"MOD", {N(7), N(0)}, 0},
      {"MOD", {N(7.9), N(2.5)}, 1},
      {"POW", {N(2), N(10)}, 1024},
      {"SQRT", {N(16)}, 4},
      {"EXP", {N(0)}, 1},
      {"LOG", {N(1)}, 0},
      {"ROUND", {N(2.5), N(400)}, 2.5}, // places beyond double precision
      {"ROUND", {N(1234), N(-400)}, 0},
      {"ROUNDA", {N(2.5), N(400)}, 2.5},
      {"ROUNDD", {N(2.5), N(-400)}, 0},
  };
  for (auto& c : cases) {
    Result r = h.run(c.name, c.args);
    EXPECT_EQ(r.type, 'N') << c.name;
    EXPECT_DOUBLE_EQ(r.number, c.want) << c.name << " " << c.args[0].number;
    EXPECT_TRUE(h.errors.empty()) << c.name;
  }
}

TEST(NumFuncs, ChecksAndUndefinedResults) {
  Harness h;
  Result r = h.run("ROUNDA", {N(1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(121, std::string("ROUNDA")));
  EXPECT_EQ(r.number, 0);
  r = h.run("MOD", {N(1), C("2")});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(91, std::string("MOD")));
  r = h.run("SQRT", {N(-1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(80, std::string("SQRT")));
  EXPECT_EQ(r.number, 0);
  r = h.run("LOG", {N(0)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0].second, "LOG");
}

TEST(NumFuncs, MaxMinByFirstType) {
  Harness h;
  ExpectResults(h,
                {
                    {"MAX", {N(1), N(2)}, 'N', "2"},
                    {"MIN", {N(1), N(2)}, 'N', "1"},
                    {"MAX", {N(2), N(2)}, 'N', "2"},
                    {"MAX", {C("abc"), C("abd")}, 'C', "abd"},
                    {"MIN", {C("abc"), C("abd")}, 'C', "abc"},
                    {"MAX", {C("b"), Nil()}, 'C', ""},
                    {"MAX", {D("20230501"), D("        ")}, 'D', "20230501"},
                    {"MIN", {D("20230501"), D("        ")}, 'D', "        "},
                    {"MAX", {D("20230501"), D("20240101")}, 'D', "20240101"},
                    {"MIN", {D("20230501"), D("20240101")}, 'D', "20230501"},
                    {"MAX", {L(true), L(false)}, 'U', ""}, // no result for other types
                },
                /*noErrors=*/false);
}
