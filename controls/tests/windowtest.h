// Shared pieces of the real-window tests: a stored form's text read from the
// tests' data, and waiting for a state while the application handles what the
// display sends.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "qx/xsession.h"
#include "ui/forms.h"

namespace windowtest {

inline std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Waits for Cond while the application handles what the display sends.
inline bool Until(const std::function<bool()>& Cond) {
  return qx::test::XSession::WaitFor([&] {
    Application->ProcessMessages();
    return Cond();
  });
}

} // namespace windowtest
