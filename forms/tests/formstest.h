// Shared pieces of the forms tests: the engine loaded once from the build's
// bin folder, serving form procedures from a table and recording what the
// procedures print; a designer double that counts the changes it hears of.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace formstest {

struct TProgramHost {
  std::map<std::string, std::string> Sources; // "FORM.PROC" in capitals
  std::map<std::string, std::string> Compiled;
  std::vector<std::string> Printed;
  // The caption of the open form "Orders" when each line was printed.
  std::vector<std::string> CaptionAtPrint;
};
TProgramHost& Host();

// Loads the engine (once per test program); fails the test when it does not start.
void RequireEngine();

// A designer that takes no message and counts the Modified calls it gets.
struct TCountingDesigner : IDesignerHook {
  int modified = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++modified; }
};

} // namespace formstest
