#include "hosttest.h"

#include <gtest/gtest.h>

#include "host/qxkernel.h"

namespace hosttest {

void RequireEngine() {
  static bool loaded = [] {
    qxhost::SetEngineFolder(QX_BIN_DIR);
    return qxhost::LoadEngine();
  }();
  ASSERT_TRUE(loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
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
