// QX20's start-up in this process: a new project is created and opened, the
// -P text arrives in _DOS_PARA as typed, and a project whose "Main" form
// holds a button runs the button's text when it is clicked; the user
// information window goes when the system leaves run state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "host/qxmacobj.h"
#include "kit/kitstart.h"
#include "rtl/compreg.h"
#include "qxfw/rtcontroller.h"
#include "objinsp/npropinf.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "shell/mainwindow.h"
#include "shell/prjoptionsform.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/forms.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

std::string Evaluate(const std::string& Text) {
  uint8_t Type = 0;
  std::string Result;
  EXPECT_TRUE(qxhost::RunMacroText(Text, "", nullptr, Type, Result)) << Text;
  return Result;
}

// Leaves the shown form's picture under build/ for a person to look at.
void SavePicture(TForm* Form, const std::string& Name) {
  QApplication::processEvents();
  QWidget* W = WidgetOf(Form);
  ASSERT_TRUE(W && W->isVisible()) << Name;
  QImage Shot = W->grab().toImage();
  EXPECT_TRUE(Shot.save(QString::fromStdString(qx::test::PicturePath(Name))));
}

TEST(StartUp, NewProjectIsCreatedAndTheButtonOfAnotherProjectsMainFormRuns) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  const std::string Other = Scratch / "ORDERS.QXS";
  shelltest::WriteProjectWithButton(Other, "ASSIGN(_DOS_PARA, \"clicked:\" + _DOS_PARA)");

  // Text that would change _DOS_PARA, or end the program, were it ever run.
  const std::string DosText = "He said \"hi\"; _DOS_PARA = 'x' + [y]; QUIT";
  const std::string NewProject = Scratch / "fresh";
  shelltest::Dialogs().Texts.clear();
  ASSERT_TRUE(qxshell::RunStartUp({NewProject, "-P" + DosText, "-Pignored"}));

  const std::string Created = qxfw::GetProjectFileName();
  EXPECT_TRUE(std::filesystem::exists(Created)) << Created;
  EXPECT_TRUE(qxfw::IsProjectFile(Created));
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u) << "only the question whether to create the file";
  ASSERT_NE(qxshell::QX20SystemForm(), nullptr);
  EXPECT_FALSE(qxshell::QX20SystemForm()->Visible()) << "the main window is never shown";
  ASSERT_TRUE(qxshell::IsProjectOpen());
  auto* Main = dynamic_cast<qxforms::TQXCustomForm*>(Application->MainForm());
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(Main->StoreName(), "Main");
  EXPECT_TRUE(Main->Visible());
  EXPECT_EQ(Application->Title(), "Quorvex Version 2.2");

  EXPECT_EQ(Evaluate("_DOS_PARA"), DosText);

  SavePicture(Main, "qx20_new_project.png");

  // Opening the other project closes this one; its "Main" has the button.
  ASSERT_TRUE(qxshell::OpenProject(Other, false));
  Main = dynamic_cast<qxforms::TQXCustomForm*>(Application->MainForm());
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(qxfw::GetProjectFileName(), Other);
  auto* Button = dynamic_cast<qxforms::TQXButton*>(Main->FindComponent("Button1"));
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Evaluate("_DOS_PARA"), DosText);
  SavePicture(Main, "qx20_main_with_button.png");
  Button->Click();
  EXPECT_EQ(Evaluate("_DOS_PARA"), "clicked:" + DosText);

  // The user information window goes when the system leaves run state.
  qxshell::ShowUserInfo();
  ASSERT_NE(qxshell::UserInfoWindow(), nullptr);
  qxfw::SetSystemState(qxfw::ssMove);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssMove);
  EXPECT_EQ(qxshell::UserInfoWindow(), nullptr);
  qxfw::SetSystemState(qxfw::ssRun);

  qxshell::RunShutDown();
  EXPECT_EQ(qxshell::QX20SystemForm(), nullptr);
}

} // namespace

namespace {

TEST(StartUp, AMissingLibraryGivesOneMessageAndStopsTheLoad) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  shelltest::Dialogs().Texts.clear();
  // Only the engine is there: the store library is missing.
  std::filesystem::copy_file(std::string(QX_BIN_DIR) + "/libtalvex32.so", Scratch / "libtalvex32.so");
  EXPECT_FALSE(qxshell::LoadSupportLibraries(Scratch.Path()));
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Load libholmird.so Failed!"});

  // Now the engine is missing.
  std::filesystem::remove(Scratch / "libtalvex32.so");
  std::filesystem::copy_file(std::string(QX_BIN_DIR) + "/libholmird.so", Scratch / "libholmird.so");
  shelltest::Dialogs().Texts.clear();
  EXPECT_FALSE(qxshell::LoadSupportLibraries(Scratch.Path()));
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Load libtalvex32.so Failed!"});
  qxshell::FreeSupportLibraries();
}

} // namespace

namespace {

// The main window's creation runs the registered start-up procedures; among
// them the inspector's, which reads the property setting information from
// the system store.
TEST(StartUp, ThePropertySettingInformationIsReadFromTheSystemStore) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  const std::string Store = Scratch / "SYSTEM.QXS";
  qxfw::SetSystemStoreFile(Store);
  InitApplication();
  auto* Button = new qxforms::TQXButton(nullptr);
  // The record as the property information manager leaves it: a class title.
  qxinsp::FreePropertySettingInfo();
  qxinsp::SetPropertySettingFile(Store, true);
  ASSERT_NE(qxinsp::GetClassSetting(Button), nullptr);
  qxinsp::GetClassSetting(Button)->Alias = "Push button";
  const int Settings = qxinsp::GetClassSettingCount();
  qxinsp::SavePropertySettingInfo("");
  qxinsp::FreePropertySettingInfo();
  ASSERT_FALSE(qxinsp::PropertySettingInfoLoaded());

  ASSERT_TRUE(qxshell::RunStartUp({Scratch / "APP.QXS"}));
  EXPECT_TRUE(qxinsp::PropertySettingInfoLoaded()) << "start-up did not read the information";
  EXPECT_EQ(qxinsp::GetClassTitle(Button), "Push button");
  EXPECT_EQ(qxinsp::GetClassSettingCount(), Settings);
  qxshell::RunShutDown();

  Button->Free();
  qxinsp::FreePropertySettingInfo();
  qxfw::SetSystemStoreFile(shelltest::TestSystemStore());
}

TEST(StartUp, TheDesignerKitStartsAndStopsWithTheProgram) {
  InitApplication();
  qxshell::StartDesignerKit();
  EXPECT_TRUE(qxkit::FormResourceHookInstalled());
  EXPECT_TRUE(RegisterComponentsProc);
  EXPECT_TRUE(qxfw::ControllerHooks().DesignerFactory);
  EXPECT_TRUE(qxforms::FormSwitches().SaveForm);
  qxshell::StopDesignerKit();
  EXPECT_FALSE(qxkit::FormResourceHookInstalled());
  EXPECT_FALSE(RegisterComponentsProc);
}

} // namespace
