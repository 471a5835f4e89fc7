// A form opened while QX20 designs, through the product's builder and its
// inspector: the form is designed and stays alive (showing it in the
// inspector freed it once).
#include <gtest/gtest.h>

#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "kit/kitstart.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "product/builder.h"
#include "product/qxdesigner.h"
#include "qx/testsupport.h"

using namespace qxproduct;

namespace {

TEST(OpenInDesign, AFormOpenedWhileDesigningIsDesignedAndKept) {
  InitApplication();
  qx::test::ScratchDir dir("opendesign");
  qxfw::SetSupportLibraryPath(HOLMIRD_SO);
  qxfw::SetCurrentStoreFile(dir / "P.QXS");
  const qxfw::TSystemHooks saved = qxfw::SystemHooks();
  qxfw::TSystemHooks& h = qxfw::SystemHooks();
  // All hooks are emptied and only two are taken back from the copy, so those left by earlier
  // set-up cannot affect the opening of the forms.
  h = qxfw::TSystemHooks{};
  h.ControllerState = saved.ControllerState;
  h.FormEnteredDesign = saved.FormEnteredDesign;
  h.CheckDesignRight = [] { return true; };
  // Captures the local directory by reference, which holds because the saved hooks return before
  // the directory goes out of scope.
  h.ProjectFileName = [&] { return dir / "P.QXS"; };
  qxkit::StartDesignerKit();
  auto link = std::make_unique<TQXDesignerLink>();
  auto* main = dynamic_cast<qxforms::TQXCustomForm*>(
      qxfw::OpenDesignedForm("Main", 'V', false, "", true, true, 20, 20, false, ""));
  ASSERT_NE(main, nullptr);
  Application->SetMainForm(main);
  // Main is opened first and design switched on afterwards, so that Second is the form opened
  // while designing.
  qxfw::SetSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  ASSERT_NE(qxfw::GetObjInspector(), nullptr);

  auto* second = dynamic_cast<qxforms::TQXCustomForm*>(
      qxfw::OpenDesignedForm("Second", 'V', true, "", false, true, 60, 60, false, ""));
  ASSERT_NE(second, nullptr);
  // Runs pending messages, so that a release put off until then would show in the next check.
  Application->ProcessMessages();
  // The open designed forms drop a form that is freed.
  ASSERT_EQ(qxforms::ActiveFormList()->FindForm("Second"), second) << "freed by its own inspection";
  EXPECT_NE(ProductDesignerOf(second), nullptr);
  EXPECT_EQ(qxfw::GetFormState(second), qxfw::ssDesign);

  qxfw::SetSystemState(qxfw::ssRun);
  second->Free();
  Application->SetMainForm(nullptr);
  main->Free();
  link.reset();
  qxkit::StopDesignerKit();
  qxfw::SystemHooks() = saved;
  qxfw::SetCurrentStoreFile("");
  // These properties are shared by the whole program, so entries for the two forms would otherwise
  // reach later tests.
  qxforms::AdditionalProperties().Clear();
  Application->ProcessMessages();
}

} // namespace
