// Shared pieces of the host tests: the engine loaded once from the build's
// bin folder, and a recorder of the dialogs the host shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxfw/qxdialogs.h"

namespace hosttest {

// Loads the engine (once per test program); fails the test when it does not start.
void RequireEngine();

// Switches the system state as the program does (a designed main form is
// what lets the switch happen), with the design right granted.
void SwitchSystemState(uint8_t State);

// Records every dialog while it lives and answers each with Answer.
class TDialogLog {
 public:
  explicit TDialogLog(int Answer = qxfw::mrOk);
  ~TDialogLog();
  std::vector<qxfw::TDialogRequest> Requests;
  int Answer;
};

} // namespace hosttest
