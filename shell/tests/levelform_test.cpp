// The state-switch form: shown only with a main form and when the project
// wants it, the wish kept until then, close requests refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "qxfw/qxprjoptions.h"
#include "shell/levelform.h"
#include "shelltest.h"
#include "ui/forms.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

class LevelFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    // The project options outlive a test, and one test here turns this one off, so it is set
    // before and after each.
    qxfw::GetProjectOptions()->ShowSwitchState = true;
  }
  void TearDown() override {
    // The order matters: the form goes first, then Application lets go of the main form, and only
    // then is that freed, so Application never points to a freed form.
    qxshell::CloseStateSwitchForm();
    Application->SetMainForm(nullptr);
    if (Main) Main->Free();
    qxfw::GetProjectOptions()->ShowSwitchState = true;
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  // Stays null until a test makes it, because both tests begin with calls made while there is no
  // main form.
  TForm* Main = nullptr;
};

TEST_F(LevelFormTest, TheWishWaitsForAMainFormAndCloseRequestsAreRefused) {
  qxshell::ShowStateSwitchForm(true);
  EXPECT_EQ(qxshell::StateSwitchForm(), nullptr) << "no main form yet: only the wish is kept";
  Main = new TForm(Application);
  Application->SetMainForm(Main);
  qxshell::RestoreStateSwitchForm();
  qxshell::TQXLevelForm* Form = qxshell::StateSwitchForm();
  ASSERT_NE(Form, nullptr);
  EXPECT_TRUE(Form->Visible());
  EXPECT_TRUE(Form->SpeedButton1->Down()) << "run state";
  EXPECT_EQ(Form->ClientWidth(), Form->Panel2->Width());
  // Lets the pending show and paint events run before the picture is taken. The picture itself is
  // only saved, not compared with another.
  QApplication::processEvents();
  QWidget* W = WidgetOf(Form);
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->grab().toImage().save(QString::fromStdString(qx::test::PicturePath("qx20_state_switch.png"))));

  // The buttons act as a group: pressing the second must release the first.
  qxshell::PressStateButton(2);
  EXPECT_TRUE(Form->SpeedButton2->Down());
  EXPECT_FALSE(Form->SpeedButton1->Down());

  // Close goes the way of a user's request and is refused, leaving the same form in place;
  // CloseStateSwitchForm below does remove it.
  Form->Close();
  EXPECT_EQ(qxshell::StateSwitchForm(), Form) << "the user cannot close it";
  qxshell::CloseStateSwitchForm();
  EXPECT_EQ(qxshell::StateSwitchForm(), nullptr);

  qxshell::ShowStateSwitchForm(false);
  qxshell::RestoreStateSwitchForm();
  EXPECT_EQ(qxshell::StateSwitchForm(), nullptr) << "the hide wish is kept";
}

TEST_F(LevelFormTest, AProjectWithoutTheFormNeverShowsItNorChangesTheWish) {
  qxshell::ShowStateSwitchForm(true); // wished, not shown: no main form yet
  Main = new TForm(Application);
  Application->SetMainForm(Main);
  qxfw::GetProjectOptions()->ShowSwitchState = false;
  qxshell::ShowStateSwitchForm(true);
  qxshell::RestoreStateSwitchForm();
  EXPECT_EQ(qxshell::StateSwitchForm(), nullptr);
  // This call has to come while the option is still off. With the option on it would replace the
  // wish, as the end of the test above shows, and the restore would then bring up nothing.
  qxshell::ShowStateSwitchForm(false);
  qxfw::GetProjectOptions()->ShowSwitchState = true;
  qxshell::RestoreStateSwitchForm();
  EXPECT_NE(qxshell::StateSwitchForm(), nullptr) << "the hide call was ignored, the wish stays";
}

} // namespace
