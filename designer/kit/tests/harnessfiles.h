// What the window tests of the kit share: the form the formdesign harness
// designs, the files it writes and the wait for a window the manager placed.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "qx/xsession.h"

namespace kittest {

// Three controls in creation (and tab) order: Button1, Button2, Panel1.
inline const char* kSurfaceForm = R"(object SurfaceForm: TForm
  Left = 40
  Top = 40
  Width = 408
  Height = 331
  Caption = 'Design Surface Test'
  object Button1: TButton
    Left = 17
    Top = 17
    Width = 75
    Height = 25
    Caption = 'One'
  end
  object Button2: TButton
    Left = 17
    Top = 65
    Width = 75
    Height = 25
    Caption = 'Two'
  end
  object Panel1: TPanel
    Left = 200
    Top = 40
    Width = 160
    Height = 120
    Caption = 'Panel'
  end
end
)";

inline std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// "NAME X Y" lines of the harness: where it put something, by name.
inline std::map<std::string, std::pair<int, int>> Places(const std::string& file) {
  std::map<std::string, std::pair<int, int>> places;
  std::istringstream in(ReadText(file));
  std::string name;
  int x, y;
  while (in >> name >> x >> y) places[name] = {x, y};
  return places;
}

// Waits until the window's geometry is the same twice running (the window manager placed it).
inline bool WaitPlaced(qx::test::XSession& X, const std::string& Window) {
  std::string last;
  return qx::test::XSession::WaitFor(
      [&] {
        std::string now = X.Xdo({"getwindowgeometry", Window});
        bool stable = now == last;
        last = now;
        return stable;
      },
      std::chrono::seconds(10));
}

} // namespace kittest
