/*
 * Feeds the engine its form procedures from in-memory tables and records what they print.
 * RequireEngine loads the engine and installs both callbacks, which share with the tests the one
 * TProgramHost that Host returns.
 */
#include "formstest.h"

#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "host/qxkernel.h"
#include "rtl/sysutils.h"

using namespace qxforms;

namespace formstest {

namespace {
const char* GetProgram(TEngineContext*, const char* form, const char* procedure, int32_t mode) {
  std::string key = UpperCase(std::string(form ? form : "") + "." + (procedure ? procedure : ""));
  auto it = Host().Sources.find(key);
  if (it == Host().Sources.end()) {
    // Every form has its Init and End, empty unless a test gives them a body.
    std::string proc = UpperCase(procedure ? procedure : "");
    if (proc != "INIT" && proc != "END") return "";
    it = Host().Sources.emplace(key, "RETURN .T.").first;
  }
  if (mode == 0) return it->second.c_str();
  // A compiled text is kept under its key, so a test that replaces a source after it was compiled
  // must also erase the entry in Compiled.
  auto c = Host().Compiled.find(key);
  if (c == Host().Compiled.end())
    c = Host().Compiled.emplace(key, qxhost::EngIntCompile(it->second, form ? form : "")).first;
  return c->second.c_str();
}
void Printf(TEngineContext*, const char* text) {
  Host().Printed.push_back(text ? text : "");
  // The caption the printing form shows at that moment.
  TQXCustomForm* f = ActiveFormList() ? ActiveFormList()->FindForm("Orders") : nullptr;
  Host().CaptionAtPrint.push_back(f ? f->Caption() : "");
}

} // namespace

TProgramHost& Host() {
  static TProgramHost h;
  return h;
}

void RequireEngine() {
  // The static runs the load once; a failure is remembered too, so later calls fail again without
  // a second try.
  static bool loaded = [] {
    qxhost::SetEngineFolder(QX_BIN_DIR);
    if (!qxhost::LoadEngine()) return false;
    qxhost::EngineContext()->QX_GetProgram = GetProgram;
    qxhost::EngineContext()->QX_Printf = Printf;
    return true;
  }();
  ASSERT_TRUE(loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
}

} // namespace formstest
