// Control-flow built-ins: the status word, DO CASE state, TRY handler texts,
// RETURN results, CASE choice and output.
#include "strfuncs_harness.h"

using namespace fnlib_test;

namespace {

struct Frame {
  explicit Frame(Harness& h) : ctx(h.ctx()) {
    frame.ctx = ctx;
    ctx->CallStack = &frame;
  }
  ~Frame() { ctx->CallStack = nullptr; }
  TEngineContext* ctx;
  TCallFrame frame;
};

} // namespace

TEST(FlowFuncs, Jumps) {
  Harness h;
  h.ctx()->Status1 = 3;
  h.run("INTGO", {N(12)});
  EXPECT_EQ(h.ctx()->Status1, 12);
  h.run("INTGOIF", {L(true), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 12); // condition holds: fall through
  h.run("INTGOIF", {L(false), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 20);
  h.run("INTGOIF", {Nil('L'), N(30)});
  EXPECT_EQ(h.ctx()->Status1, 20); // no value: nothing
}

TEST(FlowFuncs, CaseStateMachine) {
  Harness h;
  Frame f(h);
  std::string& state = f.frame.caseText;
  h.run("INTCASE", {N(1)});
  EXPECT_EQ(state, "F");
  h.ctx()->Status1 = 5;
  h.run("INTCASE", {N(3), L(false), N(8), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 8); // to the next branch
  h.ctx()->Status1 = 8;
  h.run("INTCASE", {N(3), L(true), N(11), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 8); // into the branch
  EXPECT_EQ(state, "T");
  h.run("INTCASE", {N(3), L(true), N(14), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 20); // a branch was taken: to the end
  h.ctx()->Status1 = 15;
  h.run("INTCASE", {N(4), L(false), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 20); // OTHERWISE skipped
  h.run("INTCASE", {N(2)});
  EXPECT_EQ(state, "");
  h.ctx()->Status1 = 15;
  h.run("INTCASE", {N(4), L(false), N(20)});
  EXPECT_EQ(h.ctx()->Status1, 15); // OTHERWISE without an open level runs
  h.run("INTCASE", {N(3), L(true), N(1), N(2)});
  EXPECT_EQ(h.ctx()->Status1, kAbortStatus); // CASE outside DO CASE
  // Deeper than 255 levels the innermost level is shared.
  for (int i = 0; i < 300; ++i) h.run("INTCASE", {N(1)});
  EXPECT_EQ(state.size(), 255u);
  state.back() = 'T';
  h.run("INTCASE", {N(1)});
  EXPECT_EQ(state.size(), 255u);
  EXPECT_EQ(state.back(), 'F');
}

TEST(FlowFuncs, TryHandlerText) {
  Harness h;
  Frame f(h);
  std::string& t = f.frame.tryText;
  h.run("INTTRY", {N(1), N(12)});
  EXPECT_EQ(t, "   12");
  h.run("INTTRY", {N(1), N(345)});
  EXPECT_EQ(t, "   12  345");
  h.run("INTTRY", {N(2)});
  EXPECT_EQ(t, "   12");
  t += "     "; // a handler used by an error reads as 0
  t += "    0";
  h.run("INTTRY", {N(1), N(7)});
  EXPECT_EQ(t, "   12    7");
  h.run("INTTRY", {N(0)});
  h.run("INTTRY", {N(0)});
  h.run("INTTRY", {N(0)});
  EXPECT_EQ(t, "");
}

TEST(FlowFuncs, ReturnAndCase) {
  Harness h;
  Frame f(h);
  f.frame.resultSlot = 5;
  h.run("RETURN", {N(42)});
  EXPECT_EQ(h.ctx()->Status1, kAbortStatus);
  EXPECT_EQ(h.ctx()->TargetSlot, 5);
  TValueSlot& s = talvex::Slot(h.ctx(), 5);
  ASSERT_EQ(s.type, 'N');
  double v;
  std::memcpy(&v, s.value, sizeof v);
  EXPECT_EQ(v, 42);
  EXPECT_GE(talvex::StackTop(h.ctx()), 6);
  h.run("RETURN", {});
  EXPECT_EQ(talvex::Slot(h.ctx(), 5).type, 'L'); // no value: .T.
  EXPECT_EQ(*static_cast<const char*>(talvex::Slot(h.ctx(), 5).value), 'T');
  f.frame.resultSlot = 0;
  h.ctx()->Status1 = 0;
  h.run("RETURN", {N(1)});
  EXPECT_EQ(h.ctx()->Status1, kAbortStatus);

  struct Case {
    double index;
    const char* want;
  } cases[] = {{2, "b"}, {3, "a"}, {0, "a"}, {-1, "a"}, {1, "a"}, {128, "a"}};
  for (const auto& c : cases) EXPECT_EQ(h.run("CASE", {N(c.index), C("a"), C("b")}).text, c.want);
  EXPECT_EQ(h.run("CASE", {N(2), C("a"), N(7)}).type, 'N');
}

TEST(FlowFuncs, RaiseAndSay) {
  Harness h;
  h.run("RAISEERR", {N(501), C("first"), C("second")});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(501, std::string("first")));
  EXPECT_STREQ(h.ctx()->ErrorText2, "second");
  static std::string out;
  out.clear();
  h.ctx()->QX_Printf = [](TEngineContext*, const char* t) { out += std::string(t) + "|"; };
  h.run("INTSAY", {N(0), N(0), N(0), C("text"), N(0), N(0)});
  h.run("INTSAY", {N(0), N(0), N(0), N(2.5), N(0), N(0)});
  h.run("INTSAY", {N(0), N(0), N(0), L(false), N(0), N(0)});
  h.run("INTSAY", {N(0), N(0), N(0), D("20230501"), N(0), N(0)});
  h.run("INTSAY", {N(0), N(0), N(0), Nil('U'), N(0), N(0)});
  EXPECT_EQ(out, "text|2.5|F|05/01/23|");
}
