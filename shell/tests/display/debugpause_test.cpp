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
  ASSERT_GT(S.Start({std::string(QX_BIN_DIR) + "/debugpause", Scratch / "PAUSE.QXS", File}, Scratch.Path()), 0);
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
