// QX20 as a person meets it: the real program on a virtual display with a
// window manager, driven by the mouse and keys (xdotool); the View menu opens
// the program editor on the designed form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

// The state-switch window: the one small, flat window of the program (its
// three buttons sit 2 pixels from its top, 50 wide, from x 44).
std::string FindStateSwitchWindow(XSession& S) { return S.FindWindowBySize("qx20", 150, 260, 60); }

void ClickButton(XSession& S, const std::string& Window, int Index) {
  const std::string X = std::to_string(44 + Index * 52 + 25);
  S.Xdo({"mousemove", "--sync", "--window", Window, X, "14"});
  S.Xdo({"click", "1"});
}

// A key pressed and released on the keyboard, reaching the window with the focus.
void PressKey(XSession& S, const std::string& Window, const std::string& Key) {
  ASSERT_TRUE(S.PressKey(Window, Key)) << "window " << Window << " never took the focus";
}

// The screen line where the inspector's value editor begins in a column of
// Height raw RGB pixels (8 or 16 bits a channel) read from line Top of the
// window down: its first white pixel below the component box and the tabs;
// -1 if none.
int ValueEditorTop(const std::string& Column, int Top, int Height) {
  const size_t Pixel = Height > 0 ? Column.size() / size_t(Height) : 0;
  for (size_t Y = 60; Pixel > 0 && (Y + 1) * Pixel <= Column.size(); ++Y)
    if (Column.find_first_not_of('\xff', Y * Pixel) >= (Y + 1) * Pixel) return Top + int(Y);
  return -1;
}

TEST(QX20OnADisplay, ANewProjectIsCreatedItsStatesSwitchedAndMainClosedWithoutAnError) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20x");
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Scratch / "NEW.QXS"}, Scratch.Path());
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

  // Design: the form designer's system bar comes up with the main menu; no
  // message. A click that reaches the window before it takes input is given
  // again.
  std::string Bar;
  XSession::WaitFor([&] {
    ClickButton(S, Switch, 2);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";
  EXPECT_TRUE(S.Screenshot("qx20_design_entered.png"));
  EXPECT_TRUE(S.Xdo({"search", "--onlyvisible", "--name", "^QX 2.0 Message$"}).empty()) << "a message on Design";
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended on Design";

  // View, Program Editor (Alt+V, E): the program editor opens on the
  // designed form's procedures; closing it hides it.
  PressKey(S, Bar, "alt+v");
  PressKey(S, Bar, "e");
  const std::string Editor = S.WaitForWindow("^Program Editor$");
  ASSERT_FALSE(Editor.empty()) << "View, Program Editor opened no editor";
  EXPECT_TRUE(S.Screenshot("qx20_program_editor.png"));
  PressKey(S, Editor, "alt+F4");
  ASSERT_TRUE(S.WaitForNoWindow("^Program Editor$"));
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended with the program editor";

  // Run from the bar's menu (Alt+R, R): the question about the new form is
  // answered, the bar goes and the state-switch window is back.
  PressKey(S, Bar, "alt+r");
  PressKey(S, Bar, "r");
  if (const std::string Save = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(5)); !Save.empty())
    PressKey(S, Save, "Return");
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "the bar stayed in run state";
  const std::string Back = FindStateSwitchWindow(S);
  ASSERT_FALSE(Back.empty()) << "no state-switch window after Run";

  // Move, then Run: the window stays and no message comes.
  ClickButton(S, Back, 1);
  ClickButton(S, Back, 0);
  ASSERT_EQ(FindStateSwitchWindow(S), Back);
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

// The inspector's value editor dragged with the real mouse into the program
// editor's text: the property reference lands there and the clipboard keeps
// what another program put on it.
TEST(QX20OnADisplay, TheInspectorsValueEditorDropsItsPropertyReferenceIntoTheProgramEditor) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20drop");
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Scratch / "DROP.QXS"}, Scratch.Path());
  ASSERT_GT(Pid, 0);
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty());
  PressKey(S, Question, "Return");
  ASSERT_FALSE(S.WaitForWindow("^Main$").empty());
  const std::string Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty());
  std::string Bar;
  XSession::WaitFor([&] {
    ClickButton(S, Switch, 2);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";
  PressKey(S, Bar, "alt+v");
  PressKey(S, Bar, "e");
  const std::string Editor = S.WaitForWindow("^Program Editor$");
  ASSERT_FALSE(Editor.empty());
  const std::string Inspector = S.WaitForWindow("Inspector");
  ASSERT_FALSE(Inspector.empty()) << "no object inspector in design";

  // Another program owns the clipboard.
  const std::string Kept = Scratch / "kept.txt";
  std::ofstream(Kept, std::ios::binary) << "kept";
  ASSERT_GT(S.Start({"xclip", "-quiet", "-selection", "clipboard", "-i", Kept}), 0);
  std::string Clip;
  ASSERT_TRUE(XSession::WaitFor([&] {
    S.Run({"xclip", "-selection", "clipboard", "-o"}, &Clip);
    return Clip == "kept";
  }));

  // The inspector opens on the form's "Name", the line above the last
  // ("Caption"), and its value editor (the white box of the value column)
  // covers that line. A click on the editor's name part leaves it where it is:
  // no other line is selected and the list does not scroll. The name part is
  // then pressed and dragged into the empty text of "Init".
  const XSession::Geometry I = S.WindowGeometry(Inspector), E = S.WindowGeometry(Editor);
  ASSERT_GT(I.Height, 0);
  ASSERT_GT(E.Height, 0);
  const int ValueX = I.X + I.Width - 40;
  const int Before =
      ValueEditorTop(S.WindowPixels("root", ValueX, I.Y, 1, I.Height, Scratch / "column.rgb"), I.Y, I.Height);
  ASSERT_GE(Before, 0) << "no value editor in the inspector";
  S.Xdo({"mousemove", "--sync", std::to_string(I.X + 30), std::to_string(Before + 8)});
  S.Xdo({"click", "1"});
  // The press reaches the program after the click: the column is read until
  // two readings agree.
  int Box = -1;
  std::string Last;
  ASSERT_TRUE(XSession::WaitFor([&] {
    std::string Now = S.WindowPixels("root", ValueX, I.Y, 1, I.Height, Scratch / "column.rgb");
    Box = ValueEditorTop(Now, I.Y, I.Height);
    const bool Settled = Now == Last;
    Last = std::move(Now);
    return Settled && Box >= 0;
  })) << "no value editor after the click on it"
      << S.Screenshot("qx20_inspector_name.png");
  EXPECT_EQ(Box, Before) << "the click on the value editor moved it" << S.Screenshot("qx20_inspector_name.png");
  const int FromX = I.X + 30, FromY = Box + 8, ToX = E.X + E.Width / 2, ToY = E.Y + E.Height / 2;
  S.Xdo({"mousemove", "--sync", std::to_string(FromX), std::to_string(FromY)});
  S.Xdo({"mousedown", "1"});
  for (int Step = 1; Step <= 4; ++Step)
    S.Xdo({"mousemove", "--sync", std::to_string(FromX + Step * 8), std::to_string(FromY + Step)});
  S.Xdo({"mousemove", "--sync", std::to_string(ToX + 10), std::to_string(ToY)});
  S.Xdo({"mousemove", "--sync", std::to_string(ToX), std::to_string(ToY)});
  S.Xdo({"mouseup", "1"});
  S.Run({"xclip", "-selection", "clipboard", "-o"}, &Clip);
  EXPECT_EQ(Clip, "kept");

  // The line selected with the keys and copied: the reference is the text.
  PressKey(S, Editor, "End");
  PressKey(S, Editor, "shift+Home");
  PressKey(S, Editor, "ctrl+c");
  XSession::WaitFor([&] {
    S.Run({"xclip", "-selection", "clipboard", "-o"}, &Clip);
    return Clip == "Main.Name";
  });
  EXPECT_EQ(Clip, "Main.Name") << "the dropped reference is not the editor's text";
  EXPECT_TRUE(S.Screenshot("qx20_inspector_drop.png"));
  EXPECT_FALSE(XSession::Ended(Pid));
}

} // namespace
