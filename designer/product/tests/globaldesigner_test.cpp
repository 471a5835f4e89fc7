// Global forms in design: linked into the designers of the other designed
// forms (those designed before them and those opened later), hidden and
// saved instead of closed while designed, hidden across state switches and
// never shown at run time; unlinked when they go.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "kit/kitstart.h"
#include "product/builder.h"
#include "product/globaldesigner.h"
#include "product/qxdesigner.h"
#include "qx/testsupport.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "shell/globalform.h"
#include "shell/templates.h"

using namespace qxproduct;

namespace {

bool LinksTo(TCustomForm* Form, TCustomForm* Linked) {
  qxfw::TRTIDesigner* D = qxfw::DesignerOf(Form);
  if (!D) return false;
  for (int i = 0; i < D->LinkedFormCount(); ++i)
    if (D->GetLinkedForm(i) == Linked) return true;
  return false;
}

// The designer kit and QX20's designer over a store file of the test's own.
class DesignedForms : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetCurrentStoreFile(File);
    Saved = qxfw::SystemHooks();
    qxfw::TSystemHooks& h = qxfw::SystemHooks();
    h = qxfw::TSystemHooks{};
    h.ControllerState = Saved.ControllerState;
    h.FormEnteredDesign = Saved.FormEnteredDesign;
    h.CheckDesignRight = [] { return true; };
    h.ProjectFileName = [this] { return File; };
    qxkit::StartDesignerKit();
    Link = std::make_unique<TQXDesignerLink>();
  }
  void TearDown() override {
    if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
    Application->SetMainForm(nullptr);
    // Only forms still open: a closed one is gone.
    for (qxforms::TQXCustomForm* F : Made) {
      qxforms::TQXActiveFormList* List = qxforms::ActiveFormList();
      for (int i = 0; List && i < List->GetCount(); ++i)
        if (List->GetForm(i) == F) {
          F->Free();
          break;
        }
    }
    Link.reset();
    qxkit::StopDesignerKit();
    qxfw::SystemHooks() = Saved;
    qxfw::SetCurrentStoreFile("");
    qxforms::AdditionalProperties().Clear();
    Application->ProcessMessages();
  }
  qxforms::TQXCustomForm* Open(const char* Name, char Kind, bool Design, bool Show) {
    auto* F = dynamic_cast<qxforms::TQXCustomForm*>(
        qxfw::OpenDesignedForm(Name, Kind, Design, "", false, Show, 20, 20, false, ""));
    if (F) Made.push_back(F);
    return F;
  }
  qx::test::ScratchDir Dir{"globaldesign"};
  const std::string File = Dir / "G.QXS";
  qxfw::TSystemHooks Saved;
  std::unique_ptr<TQXDesignerLink> Link;
  std::vector<qxforms::TQXCustomForm*> Made;
};

TEST_F(DesignedForms, GlobalFormsAreLinkedIntoEveryDesignerHiddenInsteadOfClosedAndNeverShownAtRunTime) {
  auto* glob = dynamic_cast<qxshell::TQXGlobalForm*>(Open("Glob", 'G', false, false));
  ASSERT_NE(glob, nullptr) << "kind G makes a global form";
  EXPECT_EQ(glob->Color(), clWhite);
  EXPECT_EQ(glob->Width(), 200);
  EXPECT_EQ(glob->Height(), 200);
  auto* main = Open("Main", 'V', false, true);
  ASSERT_NE(main, nullptr);
  Application->SetMainForm(main);
  glob->Show();
  EXPECT_FALSE(glob->Visible()) << "not shown at run time";

  qxfw::SetSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  Application->ProcessMessages();
  ASSERT_NE(dynamic_cast<TQXGlobalDesigner*>(ProductDesignerOf(glob)), nullptr) << "its own designer class";
  EXPECT_TRUE(LinksTo(main, glob)) << "linked into the forms designed with it";
  EXPECT_FALSE(glob->Visible());

  // A form opened in design later is linked through the posted message.
  auto* second = Open("Second", 'V', true, true);
  ASSERT_NE(second, nullptr);
  Application->ProcessMessages();
  EXPECT_TRUE(LinksTo(second, glob)) << "linked into a form designed later";

  // Shown in design; a close request hides it and saves its changes.
  glob->Show();
  EXPECT_TRUE(glob->Visible());
  ASSERT_FALSE(qxfw::StoreNameExists(File, "GLOB", 'G'));
  qxfw::DesignerOf(glob)->Modified();
  glob->Perform(WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  ASSERT_EQ(qxforms::FindScreenForm("Glob", 'G'), glob) << "closing hides only";
  EXPECT_FALSE(glob->Visible());
  EXPECT_TRUE(qxfw::StoreNameExists(File, "GLOB", 'G')) << "its changes are saved";
  EXPECT_FALSE(qxfw::DesignerOf(glob)->GetModified());

  // Leaving design hides it; at run time it stays hidden.
  glob->Show();
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_FALSE(glob->Visible());
  glob->Show();
  EXPECT_FALSE(glob->Visible());

  // Back in design with a designer made again: linked again.
  qxfw::SetSystemState(qxfw::ssDesign);
  Application->ProcessMessages();
  EXPECT_TRUE(LinksTo(main, glob));
  EXPECT_TRUE(LinksTo(second, glob));
  qxfw::TRTIDesigner* mainDesigner = qxfw::DesignerOf(main);
  glob->Free();
  for (int i = 0; i < mainDesigner->LinkedFormCount(); ++i)
    EXPECT_NE(mainDesigner->GetLinkedForm(i), static_cast<TCustomForm*>(glob)) << "unlinked when it goes";
}

// Saving a designed form to a template leaves its modified flag as it was,
// and leaving design closes the template forms being designed.
TEST_F(DesignedForms, SavingToATemplateKeepsTheModifiedFlagAndLeavingDesignClosesTemplates) {
  auto* main = Open("Main", 'V', false, true);
  ASSERT_NE(main, nullptr);
  Application->SetMainForm(main);
  qxfw::SetSystemState(qxfw::ssDesign);
  qxfw::TRTIDesigner* designer = qxfw::DesignerOf(main);
  ASSERT_NE(designer, nullptr);
  for (bool modified : {false, true}) {
    designer->SetModified(modified);
    const std::string name = modified ? "Changed" : "Unchanged";
    ASSERT_TRUE(qxshell::SaveAsTemplate(main, name, "")) << name;
    EXPECT_EQ(designer->GetModified(), modified) << name;
    EXPECT_TRUE(qxfw::StoreNameExists(File, UpperCase(name), 'T'));
  }
  EXPECT_FALSE(qxfw::StoreNameExists(File, "MAIN", 'V')) << "the form itself was not saved";

  auto* tmpl = Open("Changed", 'T', true, true);
  ASSERT_NE(dynamic_cast<qxshell::TQXTemplateForm*>(tmpl), nullptr);
  ASSERT_NE(qxfw::DesignerOf(tmpl), nullptr);
  qxfw::SetSystemState(qxfw::ssRun);
  Application->ProcessMessages();
  EXPECT_EQ(qxforms::FindScreenForm("Changed", 'T'), nullptr) << "closed when design ended";
}

} // namespace
