// A script of keys played into a control as the keyboard delivers them, for
// tests and the formview harness: plain characters are typed (one character
// message per UTF-8 byte); {Left} {Right} {Home} {End} {Del} {BS} {Up} {Down}
// {Enter} {Esc} {Tab} {Ins} are pressed, and {S-Left} {S-Right} {S-Ins} {S-Tab}
// with Shift held. Each key goes to the control that has the focus then, when
// Target answers one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "ui/controls.h"
#include "ui/messages.h"

namespace qx::test {

// A key pressed and released: key down with the shift state held, then its character when it has one.
inline void PressKey(TWinControl* C, uint16_t Key, TShiftState Shift = {}) {
  SetCurrentKeyboardState(Shift);
  C->Perform(WM_KEYDOWN, Key, 0);
  const char* ch = Key == VK_RETURN   ? "\r"
                   : Key == VK_BACK   ? "\b"
                   : Key == VK_ESCAPE ? "\x1b"
                   : Key == VK_TAB    ? "\t"
                                      : "";
  for (const char* p = ch; *p; ++p) C->Perform(WM_CHAR, uint8_t(*p), 0);
  C->Perform(WM_KEYUP, Key, 0);
  SetCurrentKeyboardState({});
}

// Answers false for an unknown key name.
inline bool PlayKeys(const std::function<TWinControl*()>& Target, const std::string& Script,
                     const std::function<void()>& AfterKey = {}) {
  static const std::map<std::string, std::pair<uint16_t, TShiftState>> names = {{"Left", {VK_LEFT, {}}},
                                                                                {"Right", {VK_RIGHT, {}}},
                                                                                {"Home", {VK_HOME, {}}},
                                                                                {"End", {VK_END, {}}},
                                                                                {"Del", {VK_DELETE, {}}},
                                                                                {"BS", {VK_BACK, {}}},
                                                                                {"Up", {VK_UP, {}}},
                                                                                {"Down", {VK_DOWN, {}}},
                                                                                {"Enter", {VK_RETURN, {}}},
                                                                                {"Esc", {VK_ESCAPE, {}}},
                                                                                {"Tab", {VK_TAB, {}}},
                                                                                {"Ins", {VK_INSERT, {}}},
                                                                                {"S-Left", {VK_LEFT, {ssShift}}},
                                                                                {"S-Right", {VK_RIGHT, {ssShift}}},
                                                                                {"S-Ins", {VK_INSERT, {ssShift}}},
                                                                                {"S-Tab", {VK_TAB, {ssShift}}}};
  for (size_t i = 0; i < Script.size();) {
    TWinControl* c = Target();
    if (Script[i] == '{') {
      size_t close = Script.find('}', i);
      if (close == std::string::npos) return false;
      auto it = names.find(Script.substr(i + 1, close - i - 1));
      if (it == names.end()) return false;
      if (c) PressKey(c, it->second.first, it->second.second);
      i = close + 1;
    } else {
      if (c) c->Perform(WM_CHAR, uint8_t(Script[i]), 0);
      ++i;
    }
    if (AfterKey) AfterKey();
  }
  return true;
}

} // namespace qx::test
