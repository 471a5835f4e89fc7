// The host services the engine calls through its context that this part of
// the host serves itself: errors, messages, printed output, error texts and
// compile results; the "not implemented yet" defaults; and the module state
// the macro objects share with them (run-error flag, output target).
#pragma once

#include <string>

#include "talvex/context.h"

namespace qxhost {

// Set by QX_ShowError; the outermost macro run clears it and every run reads it.
bool HostRunError();
void SetHostRunError(bool Value);

// Where QX_Printf stores the printed text (nil: printing does nothing).
// Answers the previous target.
std::string* SetOutputTarget(std::string* Target);

// Writes the host slots served here, the "not implemented yet" defaults (host
// slots without a body and every engine service slot), and the neutral
// fallback into every other host and data-base slot.
void FillHostSlots(TEngineContext* Ctx);

// The default body of a slot without one: Slot's name followed by
// " not implemented yet!" as a kernel error (the engine goes into abort
// state); answers 0.
intptr_t ReportNotImplemented(const char* Slot) noexcept;

} // namespace qxhost
