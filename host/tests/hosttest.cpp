#include "hosttest.h"

#include <gtest/gtest.h>

#include "host/qxkernel.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxmsgman.h"

namespace hosttest {

namespace {

struct TErrorText {
  int code;
  const char* text;
};
// The engine's error texts as the console runner keeps them; registered as the
// engine error section only when the program has none of its own.
const TErrorText kErrorTexts[] = {
#include "error_texts.inc"
    {2001, "Invalidate Object Pointer!"},
    {2009, "Printf Error!"},
    {2016, "Set Current Area Error!"},
};

void ErrorRows(const qxfw::TAddMessageRow& add) {
  char key[16];
  for (const TErrorText& e : kErrorTexts) {
    std::snprintf(key, sizeof key, e.code < 1000 ? "%03d" : "%.4d", e.code);
    add(e.code, key, e.text);
  }
  add(1000, "NoSuchErrorCode", "No message for code %d.");
}

void EnsureEngineErrorSection() {
  try {
    qxfw::DefaultMessageText(182, 1000);
  } catch (const qxfw::EQXError&) { qxfw::RegisterMessageSection("EngineError", 182, &ErrorRows); }
}

} // namespace

void RequireEngine() {
  static bool loaded = [] {
    EnsureEngineErrorSection();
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
