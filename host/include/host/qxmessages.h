// Host services for questions, key waits, compiled procedures and debug lines,
// and the system state: the slots the engine calls to talk to the user and to
// the program's window.
#pragma once

#include <functional>
#include <string>

#include "talvex/context.h"

namespace qxhost {

// Writes QX_Question, QX_Message2, QX_InKey, QX_GetProgram, QX_Debug, QX_SetLevel, QX_Quit,
// QX_SetCursor and QX_Handle.
void FillMessageSlots(TEngineContext* Ctx);

// What the debug-line hook answers for a line: whether the run goes on, and
// how far the running procedure's lines may pass without a report. The lines
// before QuietBelow are then not reported until DebugStateChanged(): the hook
// promises they would change nothing (no stop, no step). 0: every line.
struct TDebugLineAnswer {
  bool GoOn = true;
  int QuietBelow = 0;
};
// The program editor's debug line hook: form, the form's kind letter, the
// procedure and the line. Installed by the shell.
using TDebugLineHook =
    std::function<TDebugLineAnswer(const std::string& Form, char Kind, const std::string& Procedure, int Line)>;
void SetDebugLineHook(TDebugLineHook Hook);
// The debugger's state, a breakpoint or a procedure's lines changed: the lines
// an earlier answer let pass are reported again.
void DebugStateChanged();

} // namespace qxhost
