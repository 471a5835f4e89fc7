/*
 * Runs macro texts through the engine and checks the result letter, the result text and the state
 * left behind after a failure. The fixture demands the engine before a test starts and holds a
 * dialog log, so a reported error becomes a recorded request that can be counted. A macro object
 * gets its source first and is then run in one of several modes; the outcome is read from
 * ResultType and ResultText. The engine outlives the macro objects, so tests also check that the
 * abort state is clear and that a later run succeeds.
 */
#include "host/qxmacobj.h"

#include <gtest/gtest.h>

#include "host/qxhostslots.h"
#include "host/qxkernel.h"
#include "hosttest.h"
#include "qxfw/qxnewform.h"
#include "ui/stdctrls.h"

using namespace qxhost;

namespace {

class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override { hosttest::RequireEngine(); }
  // gtest builds a new fixture object for each test, so request counts don't carry over from one
  // test to the next.
  hosttest::TDialogLog dialogs;
};

struct LetterCase {
  const char* text;
  // Holds 0 instead of a letter when nothing was evaluated, as for the empty text.
  uint8_t type;
  const char* result;
  bool ok;
};

TEST_F(MacroTest, EveryResultLetterThroughRunMacroTextAndExecute) {
  const LetterCase cases[] = {
      {"1+2", 'N', "3", true},        {"10/4", 'N', "2.5", true}, {"'ab'+'c'", 'C', "abc", true},
      {"1<2", 'L', "T", true},        {".F.", 'L', "F", true},    {"CTOD('01/02/2020')", 'D', "20200102", true},
      {"IIF(.T.,,1)", 'U', "", true}, // an empty argument has no value
      {"1+'a'", 'E', "", false},      {"", 0, "", true},
  };
  // Both ways of running must agree on the same table, including on the failing 1+'a', which
  // answers false with letter E and an empty text.
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The outputs start with values that no case expects, so a result left unwritten fails even
    // for the empty text, where 0 and "" are wanted.
    uint8_t type = 0xFF;
    std::string text = "junk";
    EXPECT_EQ(RunMacroText(c.text, "MAIN", nullptr, type, text), c.ok);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(text, c.result);
    EXPECT_FALSE(EngineInAbortState());

    TQXMacroObject macro("MAIN", nullptr);
    macro.SetSource(c.text);
    EXPECT_EQ(macro.Execute(), c.ok);
    EXPECT_EQ(macro.ResultType, c.type);
    EXPECT_EQ(macro.ResultText, c.result);
    EXPECT_FALSE(EngineInAbortState());
  }
}

TEST_F(MacroTest, FailingMacroIsReportedOnceAndTheNextRunSucceeds) {
  uint8_t type;
  std::string text;
  EXPECT_FALSE(RunMacroText("1+'a'", "MAIN", nullptr, type, text));
  // An assertion, not an expectation, because the next line reads the first request.
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_NE(dialogs.Requests[0].memoText.find("1"), std::string::npos);
  EXPECT_TRUE(RunMacroText("2*3", "MAIN", nullptr, type, text));
  EXPECT_EQ(type, 'N');
  EXPECT_EQ(text, "6");
  // The count stays at one: the successful 2*3 adds no request of its own.
  EXPECT_EQ(dialogs.Requests.size(), 1u);
}

TEST_F(MacroTest, UnknownVariableIsAnErrorNotAValue) {
  TQXMacroObject macro(nullptr);
  macro.SetSource("NO_SUCH_VARIABLE_X");
  EXPECT_FALSE(macro.Execute());
  EXPECT_EQ(macro.ResultText, "");
  EXPECT_EQ(dialogs.Requests.size(), 1u);
}

TEST_F(MacroTest, SetSourceTrimsAndCallsHooksOnlyOnChange) {
  struct Counter : TObject {
    int changing = 0, changed = 0;
    void Changing(TObject*) { ++changing; }
    void Changed(TObject*) { ++changed; }
  } counter;
  TQXMacroObject macro(nullptr);
  macro.OnChanging = TNotifyEvent::Bind<&Counter::Changing>(&counter);
  macro.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);
  macro.SetSource("  1+2  ");
  EXPECT_EQ(macro.GetSource(), "1+2");
  EXPECT_TRUE(macro.Stale);
  EXPECT_EQ(counter.changing, 1);
  EXPECT_EQ(counter.changed, 1);
  macro.Stale = false;
  // Trimming turns this into 1+2, which equals the stored source. No hook fires and Stale stays
  // false, so a mere change of blanks does not force a compiled macro to be compiled again.
  macro.SetSource("\t1+2 ");
  EXPECT_FALSE(macro.Stale);
  EXPECT_EQ(counter.changed, 1);
  macro.SetSource("1+3");
  EXPECT_EQ(counter.changing, 2);
  EXPECT_EQ(counter.changed, 2);

  TQXMacroObject copy(nullptr);
  copy.Assign(&macro);
  EXPECT_EQ(copy.GetSource(), "1+3");
}

TEST_F(MacroTest, CompiledModeCompilesOnceAndRecompilesAfterAnError) {
  TQXMacroObject macro("MAIN", nullptr);
  macro.SetSource("7*6");
  EXPECT_TRUE(macro.RunMode(rmCompiled, nullptr));
  EXPECT_EQ(macro.ResultType, 'N');
  EXPECT_EQ(macro.ResultText, "42");
  ASSERT_NE(macro.PCode, nullptr);
  EXPECT_FALSE(macro.Stale);
  // The address is kept because equal results would not show whether the second run reused the
  // token list.
  TTokenList* first = macro.PCode;
  EXPECT_TRUE(macro.RunMode(rmCompiled, nullptr));
  EXPECT_EQ(macro.PCode, first); // not compiled again
  EXPECT_EQ(macro.ResultText, "42");

  macro.SetSource("1+'a'");
  EXPECT_FALSE(macro.RunMode(rmCompiled, nullptr));
  EXPECT_EQ(macro.ResultType, 'E');
  // The failed run leaves the object stale, so the next compiled run starts from the source and
  // not from the token list of the failure.
  EXPECT_TRUE(macro.Stale);
  EXPECT_FALSE(EngineInAbortState());
  macro.SetSource("5-1");
  EXPECT_TRUE(macro.RunMode(rmCompiled, nullptr));
  EXPECT_EQ(macro.ResultText, "4");
}

TEST_F(MacroTest, EmptySourceRunsNothing) {
  TQXMacroObject macro(nullptr);
  // Old results are planted to show that an empty source clears them; the run still counts as
  // successful in the four modes tried.
  macro.ResultType = 'N';
  macro.ResultText = "old";
  for (uint8_t mode : {rmMacro, rmCompiled, rmCommandLine, rmWatch}) {
    EXPECT_TRUE(macro.RunMode(mode, nullptr));
    EXPECT_EQ(macro.ResultType, 0);
    EXPECT_EQ(macro.ResultText, "");
  }
  // Even the compiled mode made no token list for an empty source.
  EXPECT_EQ(macro.PCode, nullptr);
}

TEST_F(MacroTest, CommandLinesKeepTheLastPrintedText) {
  TQXMacroObject macro("MAIN", nullptr);
  macro.SetSource("? 'first'");
  EXPECT_TRUE(macro.RunCommandLine());
  EXPECT_EQ(macro.ResultType, kCommandLineResult);
  EXPECT_EQ(macro.ResultText, "first");

  // An assignment prints nothing, so the text "first" of the previous run must be cleared and not
  // kept.
  macro.SetSource("X_CMD = 4");
  EXPECT_TRUE(macro.RunCommandLine());
  EXPECT_EQ(macro.ResultType, kCommandLineResult);
  EXPECT_EQ(macro.ResultText, "");
  EXPECT_FALSE(EngineInAbortState());
}

TEST_F(MacroTest, WatchModeEvaluatesWithoutReporting) {
  TQXMacroObject macro("MAIN", nullptr);
  macro.SetSource("3+4");
  EXPECT_TRUE(macro.ExecuteWatch());
  EXPECT_EQ(macro.ResultType, 'N');
  EXPECT_EQ(macro.ResultText, "7");
}

TEST_F(MacroTest, SetVariableAssignsByType) {
  TQXMacroObject var("MAIN", nullptr);
  var.SetSource("MAC_VAR");
  // The letter decides how the text is read: with N, "12.5" becomes a number, and MAC_VAR*2 gives
  // 25.
  var.SetVariable("12.5", 'N');
  uint8_t type;
  std::string text;
  ASSERT_TRUE(RunMacroText("MAC_VAR*2", "MAIN", nullptr, type, text));
  EXPECT_EQ(type, 'N');
  EXPECT_EQ(text, "25");
  var.SetVariable("abc", 'C');
  ASSERT_TRUE(RunMacroText("MAC_VAR+'d'", "MAIN", nullptr, type, text));
  EXPECT_EQ(text, "abcd");
  // The failed conversion leaves the variable alone: the last read below still finds "abc".
  EXPECT_THROW(var.SetVariable("x1", 'N'), EConvertError);
  var.SetVariable("ignored", 'L'); // other letters do nothing
  ASSERT_TRUE(RunMacroText("MAC_VAR", "MAIN", nullptr, type, text));
  EXPECT_EQ(text, "abc");
}

TEST_F(MacroTest, HooksRunAroundEveryRunButCommandLines) {
  // Static, so the hooks can reach it without a capture; cleared at the start because it would
  // survive a repeated run of the test.
  static std::vector<std::string> calls;
  calls.clear();
  TQXMacroObject macro("MAIN", nullptr);
  macro.BeforeRun = [](TQXMacroObject*, uint8_t m) { calls.push_back("before" + std::to_string(m)); };
  macro.AfterRun = [](TQXMacroObject*, uint8_t m) { calls.push_back("after" + std::to_string(m)); };
  macro.SetSource("1");
  macro.Execute();
  macro.RunCommandLine();
  // The digit is the mode: Execute passes 0 to both hooks, while RunCommandLine passes 2 to
  // BeforeRun and never calls AfterRun.
  EXPECT_EQ(calls, (std::vector<std::string>{"before0", "after0", "before2"}));
}

TEST_F(MacroTest, ExecuteWithRefusesWhatIsNoDatasetAndRestoresTheCurrentOne) {
  TQXMacroObject macro("MAIN", nullptr);
  macro.SetSource("1");
  TComponent other(nullptr);
  EXPECT_THROW(macro.ExecuteWith(&other), EInvalidCast);
  // The nesting is restored: the next outermost run clears the error flag.
  SetHostRunError(true);
  EXPECT_TRUE(macro.Execute());

  TComponent previous(nullptr), dataset(nullptr);
  std::vector<TComponent*> made;
  // The switch makes the given data set current and answers the one that was current before.
  // ExecuteWith calls it a second time with that answer, so the log reads dataset, then previous.
  SetCurrentDatasetSwitch([&](TComponent* d) {
    made.push_back(d);
    return d == &dataset ? &previous : nullptr;
  });
  EXPECT_TRUE(macro.ExecuteWith(&dataset));
  EXPECT_EQ(made, (std::vector<TComponent*>{&dataset, &previous}));
  // A form that had no current data set keeps the given one current.
  made.clear();
  EXPECT_TRUE(macro.ExecuteWatchWith(&previous));
  EXPECT_EQ(made, (std::vector<TComponent*>{&previous}));
  // The switch refers to locals of this test and must be gone before they are.
  SetCurrentDatasetSwitch(nullptr);
}

TEST_F(MacroTest, FormNameComesFromTheOwnersDesignedForm) {
  qxfw::TNewRootForm* form =
      qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "ORDERS", 'V', "");
  auto* edit = new TEdit(form);
  TQXMacroObject owned(edit);
  // The macro belongs to the edit, not to the form, so the name is found by way of the edit's
  // owner.
  EXPECT_EQ(owned.GetFormName(), "ORDERS");
  EXPECT_EQ(owned.FormName(), "ORDERS");
  // A name given to the constructor is trimmed and wins over the form of the owner.
  TQXMacroObject named("  OTHER ", edit);
  EXPECT_EQ(named.GetFormName(), "OTHER");
  TQXMacroObject lone(nullptr);
  EXPECT_EQ(lone.GetFormName(), "");
  TComponent plain(nullptr);
  EXPECT_EQ(ResolveMacroFormName("", &plain), "");
  form->Free();
}

} // namespace
