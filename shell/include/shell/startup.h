// The program's start-up and shut-down: the command-line switches, the
// single-instance check, the two libraries loaded from the program's folder,
// the engine, the -P text handed to the language, the project and the main
// window, and the reverse order at exit.
#pragma once

#include <functional>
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

namespace qxshell {

// ---- Single instance ----
// True when the check is off (no -E), or when no other QX20 of this user has
// its main window up.
bool CheckSingleInstance();
// Marks this process as a running instance until it ends (made with the main
// window).
void AnnounceInstance();
// The file through which instances see each other: in $XDG_RUNTIME_DIR, else
// in the temporary folder, one per user.
std::string InstanceLockPath();

// ---- Libraries ----
// Loads libholmird.so, then libtalvex32.so, by absolute path from Folder (the
// program's folder when empty); message 101/114 naming the one that failed.
bool LoadSupportLibraries(const std::string& Folder = "");
// Where the program takes both libraries from (tests; empty: the program's
// folder). Also tells the store binding and the engine loader.
void SetLibraryFolder(const std::string& Folder);
void FreeSupportLibraries();

// ---- The designer kit (the form designer plugs in here) ----
struct TDesignerKit {
  std::function<void()> Start;
  std::function<void()> Stop;
  // The builder's system shortcut keys on or off (off while a modal dialog of
  // the environment takes the keys).
  std::function<void(bool On)> EnableSystemShortCuts;
};
TDesignerKit& DesignerKit();
void StartDesignerKit();
void StopDesignerKit();

// Gives the language variable _DOS_PARA the -P text, as a value (never as
// program text).
void AssignDosParameter();

// The whole start-up; true means the message loop is to run.
bool RunStartUp(const std::vector<std::string>& Args);
// Frees what start-up made, in reverse order (the program's end).
void RunShutDown();

} // namespace qxshell
