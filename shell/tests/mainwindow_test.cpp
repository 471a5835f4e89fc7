// The main window's menu: commands bound by item name, the placeholder for
// items no unit serves, and the enable rules with and without a project and
// in move state.
#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "qxfw/qxsystem.h"
#include "shell/mainwindow.h"
#include "shell/projectcmds.h"
#include "shelltest.h"
#include "ui/forms.h"

namespace {

int gCalculatorClicks = 0;
TObject* gCalculatorSender = nullptr;
void CalculatorCommand(TObject* Sender) {
  ++gCalculatorClicks;
  gCalculatorSender = Sender;
}
void NeverCalled(TObject*) { ADD_FAILURE() << "a command for a missing item ran"; }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    InitApplication();
    Window = new qxshell::TQX20SystemForm(Application);
  }
  void TearDown() override {
    if (Window) Window->Free();
    if (Fake) Fake->Free();
  }
  bool Enabled(const char* Name) {
    TMenuItem* Item = Window->FindMenuItem(Name);
    EXPECT_NE(Item, nullptr) << Name;
    return Item && Item->Enabled();
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  qxshell::TQX20SystemForm* Window = nullptr;
  TForm* Fake = nullptr;
};

TEST_F(MainWindowTest, CommandsBindByNameAndUnservedItemsAskWhatYouWant) {
  // Case differs from the item's own name on purpose.
  qxfw::RegisterMenuCommand("MENUTOOLSCALCULATOR", "", CalculatorCommand);
  qxfw::RegisterMenuCommand("menuNoSuchItem", "", NeverCalled);
  Window->BindCommands();
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << "a name without an item is ignored quietly";

  TMenuItem* Calculator = Window->FindMenuItem("menuToolsCalculator");
  ASSERT_NE(Calculator, nullptr);
  Calculator->Click();
  EXPECT_EQ(gCalculatorClicks, 1);
  EXPECT_EQ(gCalculatorSender, Calculator);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());

  // The Project menu's commands are registered by the project unit.
  TMenuItem* Phrase = Window->FindMenuItem("menuToolsPhraseBox");
  ASSERT_NE(Phrase, nullptr);
  Phrase->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"What Do You Want?"});
  EXPECT_EQ(gCalculatorClicks, 1);

  // Items differing only in case from their commands are bound too.
  EXPECT_NE(Window->FindMenuItem("menuviewdbworkshop"), nullptr);
  EXPECT_EQ(Window->FindMenuItem("menuNewSaveTo"), Window->FindMenuItem("menuNewSaveto"));
  EXPECT_FALSE(Window->FindMenuItem("menuViewProjectManager")->Visible());
}

TEST_F(MainWindowTest, EnableRulesFollowTheProjectAndTheMoveLock) {
  struct Row {
    const char* Name;
    bool NoProject, Open, OpenMove;
  };
  const Row Rows[] = {
      {"menuNew", false, true, true},           {"menuProject", true, true, true},
      {"menuProjectOpen", true, true, false},   {"menuProjectSave", false, true, false},
      {"menuProjectClose", false, true, false}, {"menuProjectOptions", false, true, false},
      {"menuEditAlign", false, true, true},     {"menuEditTabOrder", false, true, true},
      {"menuEditScale", false, true, false},    {"menuEditCopy", true, true, false},
      {"menuRun", false, true, true},           {"menuView", false, true, true},
      {"menuEnvironment", false, true, true},   {"menuWindows", true, true, true},
      {"menuHelp", true, true, true},           {"menuHelpAbout", true, true, false},
  };
  Window->UpdateMenus();
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.NoProject) << R.Name << " without a project";

  Fake = new qxforms::TQXForm(Application);
  Application->SetMainForm(Fake);
  ASSERT_TRUE(qxshell::IsProjectOpen());
  Window->UpdateMenus();
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.Open) << R.Name << " with a project";
  Window->SetMenusForState(false);
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.OpenMove) << R.Name << " in move state";
  Window->SetMenusForState(true);
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.Open) << R.Name << " in design state";
  Application->SetMainForm(nullptr);
}

TEST_F(MainWindowTest, TrayViewCopiesTheViewMenuOnceAndTheTipChangesOnlyWhenDifferent) {
  TMenuItem* View = Window->FindMenuItem("menuView");
  ASSERT_EQ(Window->traymenuView->Count(), View->Count());
  for (int i = 0; i < View->Count(); ++i)
    EXPECT_EQ(Window->traymenuView->Items(i)->Caption(), View->Items(i)->Caption());
  View->Items(1)->SetCaption("Changed");
  Window->UpdateMenus();
  EXPECT_EQ(Window->traymenuView->Count(), View->Count()) << "made once";
  EXPECT_NE(Window->traymenuView->Items(1)->Caption(), "Changed") << "keeps the first captions";

  qxfw::SystemHooks().TrayCaption("Orders - ORDERS.QXS");
  EXPECT_EQ(Window->TrayComp->Hint(), "Orders - ORDERS.QXS");
}

} // namespace
