// The project options dialog: Exit asks only after a change, Yes stores and
// applies, No reads the record again; the tray boxes follow "User Define:".
#include <gtest/gtest.h>

#include <memory>

#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "shell/prjoptionsform.h"
#include "shelltest.h"
#include "ui/forms.h"

namespace {

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    const std::string File = Scratch / "OPT.QXS";
    ASSERT_TRUE(qxfw::CreateProjectFile(File));
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    qxfw::LoadProjectOptions(false);
    Form = new qxshell::TPrjOptionsFrm(Application);
    shelltest::Dialogs().Texts.clear();
  }
  void TearDown() override {
    Form->Free();
    qxfw::ResetProjectOptions();
    qxfw::ResetProjectState();
  }
  // Replaces an edit's text as typing does.
  static void Type(TEdit* Edit, const std::string& Text) {
    Edit->SelectAll();
    Edit->SetSelText(Text);
  }
  static qxfw::TPrjOptionsMan* Options() { return qxfw::GetProjectOptions(); }
  // The record as a new load reads it.
  static std::unique_ptr<qxfw::TPrjOptionsMan> Stored() {
    auto O = std::make_unique<qxfw::TPrjOptionsMan>();
    O->Load();
    return O;
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  qxshell::TPrjOptionsFrm* Form = nullptr;
};

TEST_F(OptionsTest, ExitWithoutChangesAsksNothing) {
  EXPECT_FALSE(Options()->Modified) << "filling the controls is no change";
  EXPECT_EQ(Form->HintSecond->GetText(), "5");
  Form->ExitClick(Form->ExitBtn);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << ::testing::PrintToString(shelltest::Dialogs().Texts);
  EXPECT_EQ(Form->ModalResult(), 1);
}

TEST_F(OptionsTest, YesStoresTheHintInMillisecondsAndAppliesTheTitle) {
  Type(Form->HintSecond, "3");
  Type(Form->AppTitle, "Orders");
  EXPECT_TRUE(Options()->Modified);
  shelltest::Dialogs().Answer = 6; // Yes
  Form->ExitClick(Form->ExitBtn);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The Project Options were modified. Save it?"});
  EXPECT_FALSE(Options()->Modified);
  EXPECT_EQ(Stored()->HintSecond, 3000);
  EXPECT_EQ(Stored()->AppTitle, "Orders");
  EXPECT_EQ(Application->Title(), "Orders");
}

TEST_F(OptionsTest, NoReadsTheRecordAgain) {
  Form->EnableLog->SetChecked(true);
  Type(Form->HintSecond, "11");    // out of range: the stored value stays
  shelltest::Dialogs().Answer = 7; // No
  Form->ExitClick(Form->ExitBtn);
  shelltest::Dialogs().Answer = 6;
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_FALSE(Options()->EnableLog);
  EXPECT_FALSE(Stored()->EnableLog);
  EXPECT_EQ(Options()->HintSecond, 5000);
}

TEST_F(OptionsTest, UserDefineTakesTheTrayBoxesAndTheDatabaseBoxTheWhileChars) {
  EXPECT_FALSE(Form->TrayDefineText->Enabled());
  Form->TrayShowDefine->SetChecked(true);
  Form->TrayDefineClick(Form->TrayShowDefine);
  EXPECT_TRUE(Form->TrayDefineText->Enabled());
  EXPECT_FALSE(Form->TrayShowAppTitle->Enabled());
  EXPECT_FALSE(Form->TrayShowPrjName->Enabled());
  Form->DataBaseSetting->SetChecked(false);
  Form->DataBaseSettingClick(Form->DataBaseSetting);
  EXPECT_FALSE(Form->WhileChar->Enabled());
  EXPECT_TRUE(Options()->Modified);
}

} // namespace
