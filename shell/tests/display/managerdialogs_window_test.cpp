// QX20's Command Data Manager and Message Manager as a person uses them: the
// real program designing a test project on the virtual display, each dialog
// opened from the View menu of the system bar with the keys, a cell clicked
// and typed over with the real keyboard, Save pressed with the mouse and its
// message answered; the program's system store is read back in this process.
#include <gtest/gtest.h>

#include <sstream>

#include "host/syntaxtable.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "shell/startup.h"
#include "talvex/definitions.h"
#include "ui/forms.h"

namespace {

using qx::test::XSession;

void WriteProject(const std::string& File) {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* F =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(F, nullptr);
  F->SetBounds(10, 500, 240, 160); // away from the dialogs in the middle of the screen
  ASSERT_TRUE(qxfw::SaveDesignedForm(F));
  F->Free();
  qxfw::ResetProjectState();
}

class QX20ManagerDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    XSession Probe;
    QX_REQUIRE_XSESSION(Probe);
    WriteProject(Project);
    if (HasFatalFailure()) return;
    Program = qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20");
    Pid = S.Start({Program, "-G", Project}, Scratch.Path());
    ASSERT_GT(Pid, 0);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$");
    ASSERT_FALSE(Bar.empty()) << "QX20 did not enter design";
  }

  // Opens a View menu entry by its underlined letter; the letter goes to the
  // menu once it is up (one more visible window of QX20).
  std::string ViewMenu(const std::string& Letter, const std::string& Title) {
    return S.ChooseMenuEntry(Bar, Pid, "alt+v", Letter, 1, Title);
  }

  // Clicks a cell, types over its text and presses Down (which leaves the row
  // when there is one below).
  void TypeIntoCell(const std::string& Window, int X, int Y, const std::string& Text) {
    S.MoveIn(Window, X, Y);
    S.Xdo({"click", "1"});
    S.Xdo({"type", "--delay", "20", Text});
    S.Xdo({"key", "Down"});
  }

  // The system's message box ("QX 2.0 Message") answered with Return until it goes.
  bool AnswerMessage() {
    const std::string Box = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(10));
    if (Box.empty()) return false;
    return XSession::WaitFor([&] {
      S.PressKey(Box, "Return");
      return S.WaitForNoWindow("^QX 2.0 Message$", std::chrono::seconds(3));
    });
  }

  // Save, the first of the five buttons spread over the dialog's bottom.
  void ClickSave(const std::string& Window, int ButtonTop) {
    const XSession::Geometry G = S.WindowGeometry(Window);
    const int Width = 75, Gap = (G.Width - 5 * Width) / 6;
    S.MoveIn(Window, Gap + Width / 2, G.Height - ButtonTop);
    S.Xdo({"click", "1"});
  }

  // The colour of one pixel of a window as "r,g,b" (the high byte of each channel).
  std::string Colour(const std::string& Window, int X, int Y) {
    const std::string Px = S.WindowPixels(Window, X, Y, 1, 1, Scratch / "pixel.rgb");
    const size_t Bytes = Px.size() / 3;
    if (Bytes != 1 && Bytes != 2) return "?";
    return std::to_string((unsigned char)Px[0]) + "," + std::to_string((unsigned char)Px[Bytes]) + "," +
           std::to_string((unsigned char)Px[2 * Bytes]);
  }

  std::string SystemStore() const { return (Scratch.Dir() / "bin" / "SYSTEM.QXS").string(); }

  qx::test::ScratchDir Scratch{"qx20managerdialogs"};
  const std::string Project = Scratch / "DIALOGS.QXS";
  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path()}};
  std::string Program;
  pid_t Pid = 0;
  std::string Bar;
};

TEST_F(QX20ManagerDialogs, CommandManagerSavesATypedFunctionFormMessageManagerSavesATypedText) {
  // View, Command Manager: the first syntax row's function form typed over.
  std::string Dialog = ViewMenu("c", "^QX 2.0 Command Data Manager$");
  ASSERT_FALSE(Dialog.empty()) << "View, Command Manager opened no dialog";
  ASSERT_TRUE(S.Settle(Dialog));
  EXPECT_TRUE(S.Screenshot("qx20_command_manager.png"));
  // The current row (the first) is aqua in the command form, yellow in the
  // function form; the other rows are white.
  EXPECT_EQ(Colour(Dialog, 150, 2 + 21 + 16), "0,255,255");
  EXPECT_EQ(Colour(Dialog, 420, 2 + 21 + 16), "255,255,0");
  EXPECT_EQ(Colour(Dialog, 150, 2 + 2 * 21 + 16), "255,255,255");
  // The grid fills the dialog's top: a header row, then rows 21 pixels apart;
  // the function form column starts after the command form's 232 pixels.
  TypeIntoCell(Dialog, 300, 2 + 21 + 10, "BLANKREC()");
  EXPECT_TRUE(S.Screenshot("qx20_command_manager_edited.png"));
  ClickSave(Dialog, 22);
  ASSERT_TRUE(AnswerMessage()) << "Save said nothing" << S.Screenshot("qx20_command_manager_no_message.png");
  ASSERT_TRUE(S.WaitForNoWindow("^QX 2.0 Command Data Manager$")) << "Save did not close the dialog";
  qxhost::TQXCommandDataMan Stored;
  Stored.LoadFromStore(SystemStore());
  ASSERT_GT(Stored.GetSyntaxCount(), 1);
  EXPECT_EQ(Stored.GetSyntaxValue(0), "BLANKREC()");
  EXPECT_EQ(Stored.GetSyntaxValue(1), talvex::DefaultSyntaxRows()[1].functionForm);

  // View, Message Manager: the first section's first text typed over (that
  // section has one row: Save commits the row being edited).
  Dialog = ViewMenu("m", "^Qx 2.0 Message Manager$");
  ASSERT_FALSE(Dialog.empty()) << "View, Message Manager opened no dialog";
  ASSERT_TRUE(S.Settle(Dialog));
  EXPECT_TRUE(S.Screenshot("qx20_message_manager.png"));
  // The tag on aqua, the selected text cell on yellow.
  EXPECT_EQ(Colour(Dialog, 180 + 120, 2 + 21 + 16), "0,255,255");
  EXPECT_EQ(Colour(Dialog, 180 + 160 + 180, 2 + 21 + 16), "255,255,0");
  // The tree is 180 pixels wide, the tag column 160.
  TypeIntoCell(Dialog, 180 + 160 + 60, 2 + 21 + 10, "Changed by hand");
  EXPECT_TRUE(S.Screenshot("qx20_message_manager_edited.png"));
  ClickSave(Dialog, 27);
  ASSERT_TRUE(AnswerMessage()) << "Save said nothing" << S.Screenshot("qx20_message_manager_no_message.png");
  ASSERT_TRUE(S.WaitForNoWindow("^Qx 2.0 Message Manager$")) << "Save did not close the dialog";

  // The stored start-up language holds the typed text in the first section's
  // first row, and nothing else changed there.
  qxfw::SetSystemStoreFile(SystemStore());
  qxfw::TQXMessageManager Defaults, Next;
  Defaults.LoadAll();
  ASSERT_FALSE(Defaults.LoadedSections().empty());
  const qxfw::TQXMsgStrings* First = Defaults.LoadedSections().front();
  Next.UseDefaultLanguage();
  EXPECT_EQ(Next.SourceKind, 2) << "the texts are stored as the start-up language";
  qxfw::TQXMsgStrings& Saved = Next.GetSection(First->SectionIndex());
  ASSERT_EQ(Saved.Count(), First->Count());
  EXPECT_EQ(Saved.Text(0), "Changed by hand");
  for (int i = 1; i < Saved.Count(); ++i) EXPECT_EQ(Saved.Text(i), First->Text(i)) << Saved.Tag(i);
  ASSERT_FALSE(XSession::Ended(Pid));
}

} // namespace
