// QX20 as a person meets it: the real program on a virtual display with a
// window manager, driven by the mouse and keys (xdotool).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

// The state-switch window: the one small, flat window of the program (its
// three buttons sit 2 pixels from its top, 50 wide, from x 44).
std::string FindStateSwitchWindow(XSession& S) {
  std::string Found;
  XSession::WaitFor([&] {
    std::istringstream Ids(S.Xdo({"search", "--onlyvisible", "--classname", "qx20"}));
    for (std::string Id; std::getline(Ids, Id);) {
      const std::string Geometry = S.Xdo({"getwindowgeometry", Id});
      const size_t At = Geometry.find("Geometry: ");
      if (At == std::string::npos) continue;
      int W = 0, H = 0;
      if (std::sscanf(Geometry.c_str() + At + 10, "%dx%d", &W, &H) == 2 && W > 150 && W < 260 && H < 60) {
        Found = Id;
        return true;
      }
    }
    return false;
  });
  return Found;
}

void ClickButton(XSession& S, const std::string& Window, int Index) {
  const std::string X = std::to_string(44 + Index * 52 + 25);
  S.Xdo({"mousemove", "--sync", "--window", Window, X, "14"});
  S.Xdo({"click", "1"});
}

// Gives a window the keyboard as a person does: the window manager is asked to
// activate it, and a window that still does not hold the input focus is
// clicked near its top left corner (its frame's inside, away from buttons).
// Answers whether the window holds the focus.
bool Focus(XSession& S, const std::string& Window) {
  return XSession::WaitFor([&] {
    if (S.Xdo({"getwindowfocus"}) == Window) return true;
    S.Xdo({"windowactivate", "--sync", Window});
    if (S.Xdo({"getwindowfocus"}) == Window) return true;
    S.Xdo({"mousemove", "--sync", "--window", Window, "6", "6"});
    S.Xdo({"click", "1"});
    return S.Xdo({"getwindowfocus"}) == Window;
  });
}

// A key pressed and released on the keyboard, reaching the window with the focus.
void PressKey(XSession& S, const std::string& Window, const std::string& Key) {
  ASSERT_TRUE(Focus(S, Window)) << "window " << Window << " never took the focus";
  S.Xdo({"key", "--clearmodifiers", Key});
}

TEST(QX20OnADisplay, ANewProjectIsCreatedItsStatesSwitchedAndMainClosedWithoutAnError) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20x");
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  const pid_t Pid = S.Start({std::string(QX_BIN_DIR) + "/qx20", Scratch / "NEW.QXS"}, Scratch.Path());
  ASSERT_GT(Pid, 0);

  // The question whether to create the project: Yes is its default button.
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no question about the new project";
  PressKey(S, Question, "Return");
  ASSERT_TRUE(S.WaitForNoWindow("^QX 2.0 Message$"));
  const std::string Main = S.WaitForWindow("^Main$");
  ASSERT_FALSE(Main.empty());
  EXPECT_TRUE(std::filesystem::exists(Scratch / "NEW.QXS"));
  const std::string Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty()) << "no state-switch window";

  // Design: the window says that forms cannot be designed yet; QX20 runs on.
  // A click that reaches the window before it takes input is given again.
  std::string Notice;
  XSession::WaitFor([&] {
    ClickButton(S, Switch, 2);
    Notice = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(3));
    return !Notice.empty();
  });
  ASSERT_FALSE(Notice.empty()) << "Design said nothing";
  EXPECT_TRUE(S.Screenshot("qx20_design_not_available.png"));
  PressKey(S, Notice, "Return");
  ASSERT_TRUE(S.WaitForNoWindow("^QX 2.0 Message$"));
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended on Design";

  // Move, then Run: the window stays and no message comes.
  ClickButton(S, Switch, 1);
  ClickButton(S, Switch, 0);
  ASSERT_EQ(FindStateSwitchWindow(S), Switch);
  EXPECT_TRUE(S.Screenshot("qx20_running_after_state_switch.png"));
  EXPECT_TRUE(S.Xdo({"search", "--onlyvisible", "--name", "^QX 2.0 Message$"}).empty()) << "an error dialog";

  // Closing "Main" ends QX20 cleanly: no dialog on the way out.
  PressKey(S, Main, "alt+F4");
  int Status = -1;
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid, &Status); }))
      << "QX20 did not end; windows: " << S.Xdo({"search", "--onlyvisible", "--name", "."});
  EXPECT_TRUE(WIFEXITED(Status)) << "status " << Status;
  EXPECT_EQ(WEXITSTATUS(Status), 0);
}

} // namespace
