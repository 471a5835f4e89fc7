#include "gridstest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "host/qxkernel.h"

namespace gridstest {

namespace {
// Every form has its Init and End procedures, empty here.
const char* GetProgram(TEngineContext*, const char* form, const char* procedure, int32_t mode) {
  static std::map<std::string, std::string> compiled;
  std::string p = procedure ? procedure : "";
  for (char& c : p) c = char(std::toupper(uint8_t(c)));
  if (p != "INIT" && p != "END") return "";
  static const char* kBody = "RETURN .T.";
  if (mode == 0) return kBody;
  auto it = compiled.find(p);
  if (it == compiled.end()) it = compiled.emplace(p, qxhost::EngIntCompile(kBody, form ? form : "")).first;
  return it->second.c_str();
}
} // namespace

void RequireEngine() {
  static bool loaded = [] {
    qxhost::SetEngineFolder(QX_BIN_DIR);
    if (!qxhost::LoadEngine()) return false;
    qxhost::EngineContext()->QX_GetProgram = GetProgram;
    return true;
  }();
  ASSERT_TRUE(loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
}

std::string ReadWithDbfread(const std::string& Dbf, const std::string& Field) {
  std::string cmd =
      "/usr/bin/python3 -c \"import dbfread,sys; r=list(dbfread.DBF(sys.argv[1]))[0]; "
      "print(repr(r[sys.argv[2]]))\" '" +
      Dbf + "' " + Field;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

} // namespace gridstest
