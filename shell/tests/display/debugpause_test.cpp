// The debugger's pause as a person meets it: while a debug run waits at a
// breakpoint, a click on the running form's button does nothing; the debug
// window's Run goes on, and afterwards the button works again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

// The marks appended so far (the run's appends end their lines and the file).
std::string Trace(const std::string& File) {
  std::ifstream In(File);
  std::stringstream S;
  S << In.rdbuf();
  std::string Marks;
  for (char C : S.str())
    if (C != '\r' && C != '\n' && C != '\x1a') Marks += C;
  return Marks;
}

void Click(XSession& S, const std::string& Window, int X, int Y) {
  S.Xdo({"mousemove", "--sync", "--window", Window, std::to_string(X), std::to_string(Y)});
  S.Xdo({"click", "1"});
}

TEST(DebugPauseOnADisplay, AClickOnTheRunningFormDoesNothingDuringThePause) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qxpause");
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  const std::string File = Scratch / "trace.txt";
  ASSERT_GT(
      S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "debugpause"), Scratch / "PAUSE.QXS", File}, Scratch.Path()),
      0);
  const std::string Debug = S.WaitForWindow("^Debug Window$");
  ASSERT_FALSE(Debug.empty());
  const std::string Main = S.WaitForWindow("^Main$");
  ASSERT_FALSE(Main.empty());
  ASSERT_TRUE(XSession::WaitFor([&] { return Trace(File) == "before;"; })) << Trace(File);

  // Paused: the press on the running form's button is lost; Run, pressed
  // after it, comes after it in the same queue.
  Click(S, Main, 80, 35);
  EXPECT_TRUE(S.Screenshot("debug_pause.png"));
  Click(S, Debug, 80, 35);
  ASSERT_TRUE(XSession::WaitFor([&] { return Trace(File) == "before;after;done;"; })) << Trace(File);

  // The pause is over: the form takes clicks again.
  Click(S, Main, 80, 35);
  EXPECT_TRUE(XSession::WaitFor([&] { return Trace(File) == "before;after;done;clicked;"; })) << Trace(File);
}

} // namespace

namespace {

// The state-switch window: the one small, flat window of the program.
std::string FindStateSwitchWindow(XSession& S) { return S.FindWindowBySize("qx20", 150, 260, 60); }

// The program editor's debug panel: 56-pixel buttons from the left, Run,
// BreakPoint, Clear, Abort, Step Out, Step In, Watch, Use.
void ClickDebugButton(XSession& S, const std::string& Editor, int Index) { Click(S, Editor, Index * 56 + 28, 20); }

TEST(QX20DebugRunOnADisplay, StopsAtABreakpointStepsShowsWatchesAndAborts) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20debug");
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  const std::string Project = Scratch / "DEBUG.QXS", File = Scratch / "trace.txt";
  ASSERT_EQ(S.Run({qx::test::ProgramOfItsOwn(Scratch.Dir(), "debugpause"), "--write", Project, File}), 0);
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Project}, Scratch.Path());
  ASSERT_GT(Pid, 0);
  ASSERT_FALSE(S.WaitForWindow("^Main$").empty());
  const std::string Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty());
  std::string Bar;
  XSession::WaitFor([&] {
    Click(S, Switch, 44 + 2 * 52 + 25, 14);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";

  // Debug Run from the bar's menu (Alt+R, D): the program editor comes up.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "d"));
  if (const std::string Save = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(5)); !Save.empty())
    S.PressKey(Save, "Return");
  const std::string Editor = S.WaitForWindow("^Program Editor$");
  ASSERT_FALSE(Editor.empty()) << "a debug run opens the program editor";
  const std::string Main = S.WaitForWindow("^Main$");
  ASSERT_FALSE(Main.empty());

  // The button runs Work(), which stops at its breakpoint before "nW = 7".
  // The editor may cover the form: the form comes to the front first.
  auto PressOnMain = [&] {
    S.Xdo({"windowactivate", "--sync", Main});
    Click(S, Main, 80, 35);
  };
  XSession::WaitFor([&] {
    PressOnMain();
    return XSession::WaitFor([&] { return Trace(File) == "before;"; }, std::chrono::seconds(3));
  });
  if (Trace(File) != "before;") S.Screenshot("qx20_debug_no_stop.png");
  ASSERT_EQ(Trace(File), "before;");
  // A click that reaches the editor before it takes input is given again.
  std::string Watch;
  XSession::WaitFor([&] {
    S.Xdo({"windowactivate", "--sync", Editor});
    ClickDebugButton(S, Editor, 6);
    Watch = S.WaitForWindow("^Watch Window$", std::chrono::seconds(3));
    return !Watch.empty();
  });
  ASSERT_FALSE(Watch.empty()) << "Watch shows the watch window";
  // A watch expression typed into the first row; the value shows at the next stop.
  Click(S, Watch, 60, 38);
  S.Xdo({"type", "nW"});
  ASSERT_TRUE(S.PressKey(Watch, "Return"));
  EXPECT_TRUE(S.Screenshot("qx20_debug_stopped.png"));

  // Step over (F7) stops at the next line, which has not run; Abort ends the
  // run there: the first run never appends "after;".
  ASSERT_TRUE(S.PressKey(Editor, "F7"));
  EXPECT_TRUE(S.Screenshot("qx20_debug_watch.png"));
  ClickDebugButton(S, Editor, 3);
  // The next press runs Work() again; Run (F2) goes on from each stop until
  // the run is through (a press during a pause goes nowhere, and one that
  // came before the form took input is given again).
  ASSERT_TRUE(XSession::WaitFor([&] {
    if (Trace(File) == "before;before;after;") return true;
    PressOnMain();
    S.PressKey(Editor, "F2");
    return XSession::WaitFor([&] { return Trace(File) == "before;before;after;"; }, std::chrono::seconds(2));
  })) << Trace(File);
  EXPECT_TRUE(S.Screenshot("qx20_debug_ended.png"));
  EXPECT_FALSE(XSession::Ended(Pid));
}

} // namespace
