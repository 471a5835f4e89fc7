// Projects as QX20 opens, saves and closes them: no dialog for a form's
// "Init" and "End", forms where they were saved, a new "Main" centred, and a
// save the store refuses reported to the user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>

#include "forms/qxforms.h"
#include "host/qxmacobj.h"
#include "qx/fileio.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "shell/levelform.h"
#include "shell/mainwindow.h"
#include "shell/procmanager.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/forms.h"
#include "ui/menus.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

qxforms::TQXCustomForm* MainForm() { return dynamic_cast<qxforms::TQXCustomForm*>(Application->MainForm()); }

// A project whose "Main" was saved at 300,200.
void WriteProjectAt300x200(const std::string& File) {
  shelltest::WriteProjectWithButton(File, "");
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  Form->SetBounds(300, 200, 400, 300);
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  qxfw::ResetProjectState();
}

TEST(ProjectCommands, ProjectsOpenAndCloseWithoutADialogAndFormsOpenWhereTheyWere) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  const std::string Stored = Scratch / "ORDERS.QXS";
  WriteProjectAt300x200(Stored);

  shelltest::Dialogs().Texts.clear();
  ASSERT_TRUE(qxshell::RunStartUp({Scratch / "fresh"}));
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u) << "only the question whether to create the file";
  ASSERT_NE(MainForm(), nullptr);
  // Every designed form has its "Init" and "End", which run nothing.
  EXPECT_TRUE(qxshell::ProcManager().FindProcedure("Main", 'V', "Init"));
  EXPECT_TRUE(qxshell::ProcManager().FindProcedure("Main", 'V', "end"));
  // A new "Main" is sized and centred on the screen.
  EXPECT_EQ(MainForm()->Width(), 550);
  EXPECT_EQ(MainForm()->Height(), 420);
  EXPECT_EQ(MainForm()->Left(), (Screen->Width() - 550) / 2);
  EXPECT_EQ(MainForm()->Top(), (Screen->Height() - 420) / 2);

  // Design on the state-switch window (the button's own click closes the
  // window in a switch): without the form designer QX20 says design is not
  // available and stays running; Move and Run switch.
  qxshell::TQXLevelForm* Level = qxshell::StateSwitchForm();
  ASSERT_NE(Level, nullptr);
  auto Press = [](TSpeedButton* B) {
    QWidget* W = WidgetOf(B->Parent());
    const QPointF At(B->Left() + 5, B->Top() + 5);
    QMouseEvent Down(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Down);
    QMouseEvent Up(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Up);
  };
  Press(Level->SpeedButton3);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssRun);
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 2u);
  EXPECT_EQ(shelltest::Dialogs().Texts[1], "Forms cannot be designed in this version: the forms keep running.");
  EXPECT_TRUE(Level->SpeedButton1->Down());
  Press(Level->SpeedButton2);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssMove);
  ASSERT_EQ(qxshell::StateSwitchForm(), Level);
  Press(Level->SpeedButton1);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssRun);
  shelltest::Dialogs().Texts.resize(1);

  qxshell::CloseProject(true);
  EXPECT_FALSE(qxshell::IsProjectOpen());
  EXPECT_FALSE(qxshell::ProcManager().FindProcedure("Main", 'V', "Init")) << "closing drops the lists";
  ASSERT_TRUE(qxshell::OpenProject(Stored, false));
  ASSERT_NE(MainForm(), nullptr);
  EXPECT_EQ(MainForm()->Left(), 300);
  EXPECT_EQ(MainForm()->Top(), 200);
  // A program calls them like any procedure of the form.
  uint8_t Type = 0;
  std::string Result;
  EXPECT_TRUE(qxhost::RunMacroText("Init()", "Main", nullptr, Type, Result));
  qxshell::CloseProject(true);
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u) << shelltest::Dialogs().Texts.back();
  qxshell::RunShutDown();
}

TEST(ProjectCommands, ASaveTheStoreRefusesIsReportedAndASaveThatWorksSaysNothing) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  const std::string Stored = Scratch / "ORDERS.QXS";
  WriteProjectAt300x200(Stored);
  ASSERT_TRUE(qxshell::RunStartUp({Stored}));
  TMenuItem* Save = qxshell::QX20SystemForm()->FindMenuItem("menuProjectSave");
  ASSERT_NE(Save, nullptr);

  MainForm()->SetLeft(120);
  shelltest::Dialogs().Texts.clear();
  qx::fileio::InjectFault(1, qx::fileio::Fault::FailOnward);
  Save->Click();
  const bool Fired = qx::fileio::FaultFired();
  qx::fileio::ClearFault();
  EXPECT_TRUE(Fired);
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0],
            "Can't save Main to project file " + qxfw::GetProjectFileName() + ": Input/output error");

  // Nothing reached the file: the form is still stored where it was.
  shelltest::Dialogs().Texts.clear();
  qxshell::CloseProject(true);
  ASSERT_TRUE(qxshell::OpenProject(Stored, false));
  EXPECT_EQ(MainForm()->Left(), 300);
  MainForm()->SetLeft(120);
  Save->Click();
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  qxshell::CloseProject(true);
  ASSERT_TRUE(qxshell::OpenProject(Stored, false));
  EXPECT_EQ(MainForm()->Left(), 120);
  qxshell::RunShutDown();
}

} // namespace
