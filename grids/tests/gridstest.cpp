/*
 * Starts the engine for the tests and turns key presses and scripts into window messages.
 * RequireEngine loads the engine once and installs GetProgram, which answers the engine's requests
 * for form procedures. Keys splits a script into named keys for Press and single bytes for Type,
 * and both of these send their messages straight to the control with Perform.
 */
#include "gridstest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "host/qxkernel.h"

namespace gridstest {

namespace {
// Every form has its Init and End procedures, empty here.
const char* GetProgram(TEngineContext*, const char* form, const char* procedure, int32_t mode) {
  // The engine gets a bare pointer into this map, so the compiled text has to outlive the call;
  // map entries do not move when others are added. The key is the procedure alone, so all forms
  // share one compiled body for each name.
  static std::map<std::string, std::string> compiled;
  std::string p = procedure ? procedure : "";
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : p) c = char(std::toupper(uint8_t(c)));
  if (p != "INIT" && p != "END") return "";
  static const char* kBody = "RETURN .T.";
  // Mode 0 asks for the source text; any other mode gets the compiled form.
  if (mode == 0) return kBody;
  auto it = compiled.find(p);
  if (it == compiled.end()) it = compiled.emplace(p, qxhost::EngIntCompile(kBody, form ? form : "")).first;
  return it->second.c_str();
}
} // namespace

void RequireEngine() {
  // The result is kept, so after a failed start each later call fails as well, without a second
  // attempt.
  static bool loaded = [] {
    qxhost::SetEngineFolder(QX_BIN_DIR);
    if (!qxhost::LoadEngine()) return false;
    qxhost::EngineContext()->QX_GetProgram = GetProgram;
    return true;
  }();
  // ASSERT_TRUE leaves only this function; the calling test runs on unless it checks for the
  // failure.
  ASSERT_TRUE(loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
}

// The shift state is set before the key down, for handlers that query it, and cleared at the end
// so it cannot leak into the next key. Tab sends key down, character 9 and key up; Left has no
// character and sends only down and up. C must survive the whole sequence.
void Press(TWinControl* C, uint16_t Key, TShiftState Shift) {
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

void Type(TWinControl* C, const std::string& Text) {
  // Sends characters without key down or up. The cast keeps bytes from 0x80 up from being
  // sign-extended: "é" arrives as 0xC3 and 0xA9.
  for (char c : Text) C->Perform(WM_CHAR, uint8_t(c), 0);
}

void Keys(TWinControl* C, const std::string& Script) {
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
                                                                                {"S-Left", {VK_LEFT, {ssShift}}},
                                                                                {"S-Right", {VK_RIGHT, {ssShift}}},
                                                                                {"S-Ins", {VK_INSERT, {ssShift}}},
                                                                                {"S-Tab", {VK_TAB, {ssShift}}}};
  for (size_t i = 0; i < Script.size();) {
    if (Script[i] == '{') {
      size_t close = Script.find('}', i);
      // For "{S-Left}x", close is 7, the name is the 6 characters "S-Left", and the scan goes on
      // at 8 with "x". An opening brace always starts a key name, so a literal one has to go
      // through Type.
      auto it = names.find(Script.substr(i + 1, close - i - 1));
      if (it == names.end()) {
        // An unknown name fails the test and drops the rest of the script; the keys before it have
        // already been sent.
        ADD_FAILURE() << "unknown key in " << Script;
        return;
      }
      Press(C, it->second.first, it->second.second);
      i = close + 1;
      continue;
    }
    // Every byte of a character is its own message; a key down precedes only one-byte characters.
    Type(C, std::string(1, Script[i]));
    ++i;
  }
}

} // namespace gridstest
