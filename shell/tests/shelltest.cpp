#include "shelltest.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxbutton.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "shell/startup.h"
#include "ui/dialogs.h"

namespace shelltest {

namespace {

class TSystemStoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { qxfw::SetSystemStoreFile(TestSystemStore()); }
};
[[maybe_unused]] ::testing::Environment* const gStoreEnvironment =
    ::testing::AddGlobalTestEnvironment(new TSystemStoreEnvironment);

} // namespace

std::string TestSystemStore() {
  static qx::test::ScratchDir Dir("qxshellstore");
  return Dir / "SYSTEM.QXS";
}

TDialogLog& Dialogs() {
  static TDialogLog Log;
  return Log;
}

void Prepare(const qx::test::ScratchDir& Scratch) {
  setenv("XDG_RUNTIME_DIR", Scratch.Path().c_str(), 1);
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  qxfw::SetDialogTestHook([](const qxfw::TDialogRequest& R) {
    Dialogs().Texts.push_back(R.text);
    qxfw::TDialogAnswer A;
    A.modalResult = R.mode == qxfw::dmQuestion ? Dialogs().Answer : qxfw::mrOk;
    return A;
  });
}

void TScriptedDialogs::InstallDialogScript() {
  qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
    Shown.push_back(R.text);
    Icons.push_back(R.iconKind);
    qxfw::TDialogAnswer A;
    A.modalResult = qxfw::mrOk;
    if (R.mode == qxfw::dmQuestion) {
      A.modalResult = Answers.empty() || Answers.front() ? qxfw::mrYes : qxfw::mrNo;
      if (!Answers.empty()) Answers.pop_front();
    }
    return A;
  });
  DialogHook = [this](::TDialogRequest& R) {
    FileDialogs.push_back(R.Kind + ":" + R.Caption);
    if (NextFile.empty()) return int(IDCANCEL);
    R.Value = NextFile;
    return int(IDOK);
  };
}

void TScriptedDialogs::RemoveDialogScript() { DialogHook = nullptr; }

void WriteProjectWithButton(const std::string& File, const std::string& FunText) {
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  auto* Button = new qxforms::TQXButton(Form);
  Button->SetName("Button1");
  Button->SetParent(Form);
  Button->SetBounds(20, 20, 120, 30);
  Button->SetCaption("Press");
  Button->SetVisible(true);
  Button->Fun()->SetSource(FunText);
  qxforms::WriteAdditionalPropertyDef("Main", 'V', "Button1", "Visible", "", varBoolean, Variant(true), Variant(false));
  qxforms::WriteAdditionalProperty("Main", 'V', qxforms::kSelfComponent, "Caption", "", varString,
                                   Variant(std::string("Orders")));
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  qxfw::ResetProjectState();
}

TQXDBDatabaseServer* StartBDEServer(const std::string& ConfigFile) {
  FreeDatabaseManagers();
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(ConfigFile);
  ::Session()->Config().Load();
  return GetDefaultDatabaseManager()->GetServer("");
}

void StopBDEServer() {
  FreeDatabaseManagers();
  UnregisterDatabaseServerClass(QXBDEServerName);
}

} // namespace shelltest
