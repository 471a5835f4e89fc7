// Shared pieces of the shell tests: the libraries taken from the build's bin
// folder, instance locks kept in a scratch folder, and the dialogs answered
// by a hook that records what they showed.
#pragma once

#include <string>
#include <vector>

#include "qx/testsupport.h"

namespace shelltest {

struct TDialogLog {
  std::vector<std::string> Texts;
  int Answer = 6; // mrYes
};
TDialogLog& Dialogs();

// Points the program at build/bin, the instance lock at Scratch and every
// dialog at the recording hook.
void Prepare(const qx::test::ScratchDir& Scratch);

// Writes a project file holding a form "Main" with one button whose Fun text
// is FunText.
void WriteProjectWithButton(const std::string& File, const std::string& FunText);

} // namespace shelltest
