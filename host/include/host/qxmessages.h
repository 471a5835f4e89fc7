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

// The program editor's debug line hook: form, the form's kind letter, the
// procedure and the line; false stops the run. Installed by the shell.
using TDebugLineHook = std::function<bool(const std::string& Form, char Kind, const std::string& Procedure, int Line)>;
void SetDebugLineHook(TDebugLineHook Hook);

} // namespace qxhost
