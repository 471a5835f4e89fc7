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

// Moves the mouse to point P of Control (client coordinates) on the form's window Win.
inline void MoveMouseTo(qx::test::XSession& X, const std::string& Win, TCustomForm* Form, TControl* Control, TPoint P) {
  const TPoint origin = Form->ClientToScreen(Point(0, 0)), s = Control->ClientToScreen(P);
  X.Xdo({"mousemove", "--window", Win, std::to_string(s.X - origin.X), std::to_string(s.Y - origin.Y)});
}

} // namespace windowtest
