// The project desktop record and closing a project.
#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "shell/projectcmds.h"
#include "shell/projectdesktop.h"
#include "shelltest.h"
#include "ui/forms.h"

namespace {

// Each test gets a fresh project in its own scratch folder, with "Main" open and "Orders" and
// "Stock" stored but closed, so an open count above zero for those two comes from the test itself.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    File = Scratch / "DESK.QXS";
    ASSERT_TRUE(qxfw::CreateProjectFile(File));
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    // Stored forms the desktop may name.
    for (const char* Name : {"Orders", "Stock"}) {
      qxfw::TNewRootForm* F = qxfw::OpenDesignedForm(Name, 'V', false, "", false, false, -1, -1, false, "");
      ASSERT_TRUE(qxfw::SaveDesignedForm(F));
      // Freed once saved: the record stays in the store while no open form carries the name.
      F->Free();
    }
    Main = qxfw::OpenDesignedForm("Main", 'V', false, "", true, false, -1, -1, false, "");
    ASSERT_TRUE(qxshell::IsProjectOpen());
  }
  void TearDown() override {
    qxshell::CloseProject(false);
    qxfw::ResetProjectState();
  }
  // Counts by store name, ignoring case, among the components Application owns; a form of another
  // class fails the cast and is skipped.
  int OpenCount(const std::string& Name) {
    int N = 0;
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* F = dynamic_cast<qxforms::TQXCustomForm*>(Application->Components(i)))
        N += SameText(F->StoreName(), Name) ? 1 : 0;
    return N;
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  std::string File;
  qxfw::TNewRootForm* Main = nullptr;
};

TEST_F(DesktopTest, CaptureListsTheOpenForms) {
  qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, -1, -1, false, "");
  qxshell::SaveProjectDesktop();
  qxshell::TQXProjectDesktop Desktop;
  ASSERT_TRUE(Desktop.Load());
  // "Stock" is stored but not open, so its absence shows that the record follows open forms, not
  // stored ones.
  EXPECT_EQ(Desktop.Items()->CommaText(), "Main:V,Orders:V");
}

TEST_F(DesktopTest, RestoreSkipsBadLinesMissingFormsAndOpenOnes) {
  qxshell::TQXProjectDesktop Desktop;
  EXPECT_FALSE(Desktop.Load()) << "no record yet";
  qxshell::RestoreProjectDesktop(); // nothing to restore, nothing shown
  // "Orders" appears twice: "Orders:VV" has a kind of two letters and " Orders :V" has stray
  // blanks. The count of 1 below means just one of them opened a form.
  for (const char* Line : {"Main:V", "Stock", "Orders:VV", "Gone:V", " Orders :V"}) Desktop.Items()->Add(Line);
  Desktop.Save();
  qxshell::RestoreProjectDesktop();
  EXPECT_EQ(OpenCount("Main"), 1) << "open already";
  EXPECT_EQ(OpenCount("Stock"), 0) << "no kind";
  EXPECT_EQ(OpenCount("Gone"), 0) << "deleted from the project";
  EXPECT_EQ(OpenCount("Orders"), 1) << "the name is trimmed";
}

TEST_F(DesktopTest, CloseLeavesAnEmptyPlainMainFormAndNoDesignedForms) {
  qxfw::OpenDesignedForm("Orders", 'V', false, "", false, true, -1, -1, false, "");
  qxshell::CloseProject(true);
  EXPECT_FALSE(qxshell::IsProjectOpen());
  ASSERT_NE(Application->MainForm(), nullptr);
  EXPECT_EQ(OpenCount("Orders") + OpenCount("Main"), 0);
  TForm* Plain = Application->MainForm();
  // Cleared before the form is freed, so that Application holds no dangling main form when
  // TearDown calls CloseProject again.
  Application->SetMainForm(nullptr);
  Plain->Free();
}

} // namespace
