// Evaluation and system built-ins.
#include "strfuncs_harness.h"

using namespace fnlib_test;

TEST(EvalFuncs, ChoiceEmptinessAndLast) {
  Harness h;
  int dummy = 0;
  ExpectResults(h,
                {
                    {"IIF", {L(true), N(1), C("A")}, 'N', "1"},
                    {"IIF", {L(false), N(1), C("A")}, 'C', "A"},
                    {"IF", {C("Y"), N(1), C("A")}, 'C', "A"}, // only T selects the first value
                    {"EMPTY", {C("   ")}, 'L', "T"},
                    {"EMPTY", {C(" x ")}, 'L', "F"},
                    {"EMPTY", {N(0)}, 'L', "T"},
                    {"EMPTY", {N(0.1)}, 'L', "F"},
                    {"EMPTY", {D("        ")}, 'L', "T"},
                    {"EMPTY", {D("20230501")}, 'L', "F"},
                    {"EMPTY", {L(false)}, 'L', "T"},
                    {"EMPTY", {L(true)}, 'L', "F"},
                    {"EMPTY", {Nil('U')}, 'L', "T"},
                    {"EMPTY", {Ptr('A', &dummy)}, 'L', "F"},
                    {"VOID", {N(1), C("X")}, 'C', "X"},
                    {"VOID", {}, 'U', ""},
                    {"MEMORY", {N(0)}, 'N', "1024"},
                    {"PCOUNT", {}, 'N', "0"},
                },
                /*noErrors=*/false);
  TCallFrame frame;
  frame.argCount = 3;
  h.ctx()->CallStack = &frame;
  EXPECT_EQ(h.run("PCOUNT", {}).text, "3");
  h.ctx()->CallStack = nullptr;
}

TEST(EvalFuncs, HostWaits) {
  Harness h;
  static int askedSeconds = 99, messageCode = 0;
  h.ctx()->QX_InKey = [](TEngineContext*, int32_t s) -> int32_t {
    askedSeconds = s;
    return 65;
  };
  h.ctx()->QX_Message = [](TEngineContext*, int32_t code, const char*, const char*, int32_t, int32_t) {
    messageCode = code;
  };
  EXPECT_EQ(h.run("INKEY", {}).text, "65");
  EXPECT_EQ(askedSeconds, -1);
  h.run("INKEY", {N(2.7)});
  EXPECT_EQ(askedSeconds, 2);
  h.run("WAIT", {});
  EXPECT_EQ(messageCode, 67);
  EXPECT_EQ(h.run("TONE", {N(440), N(2)}).type, 'U');
}
