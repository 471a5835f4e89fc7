// Helpers shared by the statement model tests.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "sqldesign/sqlmodel.h"

namespace sqltest {

inline std::vector<std::string> ReadStatements(const std::string& name) {
  std::ifstream in(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/" + name);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    if (!qxsd::TrimText(line).empty()) out.push_back(line);
  return out;
}

// Parses text and renders it again; "ERROR" and the code on a refusal.
inline std::string Render(const std::string& text) {
  qxsd::TSQLStatement st;
  int r = st.Parse(text);
  if (r < 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "ERROR 0x%08X", unsigned(r));
    return buf;
  }
  return st.GetSQLText();
}

} // namespace sqltest
