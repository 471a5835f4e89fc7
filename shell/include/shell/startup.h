// The program's start-up and shut-down: the command-line switches, the
// single-instance check, the two libraries loaded from the program's folder,
// the engine, the -P text handed to the language, the project and the main
// window, and the reverse order at exit.
#pragma once

#include <string>
#include <vector>

namespace qxshell {

// ---- Command-line switches ----
// Every argument is trimmed; one starting with "-" is a switch (its text the
// rest of it), any other a plain argument (the project file, read by the
// framework's project rules).
void ParseStartSwitches(const std::vector<std::string>& Args);
// "E" (any case) turns the single-instance check on; "P<text>" keeps <text>
// when no earlier -P did; everything else is ignored.
void HandleStartSwitch(const std::string& SwitchText);
bool SingleInstanceCheckOff();
const std::string& DosParameter();
// Forgets the switches (shut-down; tests).
void ResetStartSwitches();

} // namespace qxshell
