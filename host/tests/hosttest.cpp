/*
 * Holds the helpers the host tests share; the state switch and the dialog recorder replace
 * process-wide hooks and put them back or clear them afterwards.
 */
#include "hosttest.h"

#include <gtest/gtest.h>

#include "host/qxkernel.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"

namespace hosttest {

void RequireEngine() {
  // The initialiser runs once, so a failed start is remembered and fails the later callers too.
  static bool loaded = [] {
    qxhost::SetEngineFolder(QX_BIN_DIR);
    return qxhost::LoadEngine();
  }();
  ASSERT_TRUE(loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
}

void SwitchSystemState(uint8_t State) {
  auto* main = new qxfw::TNewRootForm(nullptr);
  Application->SetMainForm(main);
  // The design right is the project's; the tests hold it.
  auto right = std::move(qxfw::SystemHooks().CheckDesignRight);
  // A moved-from function object has an unspecified value, hence the explicit reset.
  qxfw::SystemHooks().CheckDesignRight = nullptr;
  qxfw::SetSystemState(State);
  qxfw::SystemHooks().CheckDesignRight = std::move(right);
  Application->SetMainForm(nullptr);
  main->Free();
}

TDialogLog::TDialogLog(int AAnswer) : Answer(AAnswer) {
  qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
    Requests.push_back(r);
    qxfw::TDialogAnswer a;
    a.modalResult = Answer;
    return a;
  });
}

TDialogLog::~TDialogLog() { qxfw::SetDialogTestHook(nullptr); }

} // namespace hosttest
