// The database tools' cases: DBF files in a scratch folder through the engine driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace dbtoolstest {

// Collects the messages the application's exception handler is given.
class TErrorCatcher : public TObject {
 public:
  // Messages in the order they were raised. The list grows until the fixture goes, so a test that
  // provokes several failures sees them together.
  std::vector<std::string> Errors;
  void Caught(TObject*, Exception* E) { Errors.push_back(E->Message); }
};

// Common fixture. It points the engine, the project and both dialog systems at a scratch folder
// and at recording hooks, so no test waits for a user.
class DbToolsCase : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    // Managers left by an earlier test are freed before the server class is registered again, so
    // the default server is built afresh for this test.
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The path must be set before Load, which would otherwise read another configuration than the
    // one in the scratch folder.
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    Db = Scratch.Path() + "/db";
    Db2 = Scratch.Path() + "/db2";
    std::filesystem::create_directories(Db);
    std::filesystem::create_directories(Db2);
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::ResetProjectState();
    // The project file lies in the root of the scratch folder. Structure files named without a
    // folder are expected beside it.
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch.Path() + "/PROJ.qxp"));
    Application->OnException = TExceptionEvent::Bind<&TErrorCatcher::Caught>(&Catcher);
    // The hook captures this, so TearDown has to remove it before the fixture is destroyed. The
    // text is recorded before the answer is chosen.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      Dialogs.push_back(R.text);
      qxfw::TDialogAnswer A;
      // A nonzero DialogAnswer wins; otherwise the dialog is closed with mrOk.
      A.modalResult = DialogAnswer ? DialogAnswer : qxfw::mrOk;
      return A;
    });
    // The second kind of dialog goes into the same Dialogs list, so a test counts both kinds
    // together. Here the request's own default is the fallback, and 1 when it has none.
    DialogHook = [this](TDialogRequest& R) {
      Dialogs.push_back(R.Text);
      if (DialogAnswer) return DialogAnswer;
      return R.DefaultResult ? R.DefaultResult : 1;
    };
  }
  void TearDown() override {
    // The handler and both hooks point into this fixture and are cleared first. The project and
    // the managers go next, and the server class is unregistered last, when no manager uses it.
    Application->OnException = {};
    DialogHook = nullptr;
    qxfw::SetDialogTestHook(nullptr);
    qxfw::ResetProjectState();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  struct TField {
    std::string Name;
    TFieldType Type;
    int Size = 0;
    int Decimals = 0;
  };
  // A DBF table with these fields, indexes (name, key, options) and rows.
  void MakeTable(const std::string& Database, const std::string& Table, const std::vector<TField>& Fields,
                 const std::vector<std::tuple<std::string, std::string, TIndexOptions>>& Indexes = {},
                 const std::vector<std::vector<Variant>>& Rows = {}) {
    // The field and index definitions are built as objects, then packed into Variants, the form in
    // which CreateTable takes them.
    TQXDataSetDefs D;
    for (const TField& F : Fields) {
      auto Def = std::make_unique<TQXFieldDef>();
      Def->Name = F.Name;
      Def->Type = F.Type;
      // Width carries the given size for each type, Size only for strings. NAME as ftString 30
      // gets Width 30 and Size 30; PRICE as ftFloat 10,2 gets Width 10, Size 0 and Decimals 2.
      Def->Width = F.Size;
      Def->Size = F.Type == ftString ? F.Size : 0;
      Def->Decimals = F.Decimals;
      D.Add(std::move(Def));
    }
    TIndexDefs I(nullptr);
    for (const auto& [Name, Key, Options] : Indexes) I.Add(Name, Key, Options);
    Variant FV, IV;
    D.SaveToVariant(FV);
    IndexDefsToVariant(&I, IV);
    std::shared_ptr<IQXDBTable> Made;
    QXCheck(GetDefaultDatabaseManager()->GetServer("")->CreateTable(Database, Table, FV, IV, 4, "", Made));
    // The handle from CreateTable is let go before the same file is opened through TTable to add
    // the rows.
    Made.reset();
    TTable T(nullptr);
    T.SetDatabaseName(Database);
    T.SetTableName(Table);
    if (Rows.empty()) return;
    T.Open();
    for (const auto& R : Rows) {
      T.Append();
      for (size_t I = 0; I < R.size(); ++I) T.Fields()->Fields(static_cast<int>(I))->SetAsVariant(R[I]);
      T.Post();
    }
    T.Close();
  }

  qx::test::ScratchDir Scratch{"qxdbtools"};
  std::string Db, Db2;
  TErrorCatcher Catcher;
  // The texts of the message dialogs shown (each answered with its default).
  std::vector<std::string> Dialogs;
  int DialogAnswer = 0; // 0: each dialog's default
  // Another name for the catcher's list, not a copy, so it shows messages as soon as they are
  // caught.
  std::vector<std::string>& Errors = Catcher.Errors;
};

// Standard output of a shell command (another program reading what a test wrote).
inline std::string RunShell(const std::string& Command) {
  // A command that cannot be started gives the same empty string as one that prints nothing, and
  // the exit status is dropped. Callers have to judge by the text, and must quote their arguments
  // for the shell.
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return Out;
  char Buf[512];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  pclose(P);
  return Out;
}

} // namespace dbtoolstest
