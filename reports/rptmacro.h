// Macro properties of the report classes: one rule for all of them.
#pragma once

#include "host/qxmacobj.h"

namespace qxreports {

// A macro property's setter: copies the given object's source when it differs; nil changes
// nothing.
inline void AssignMacro(qxhost::TQXMacroObject* Own, qxhost::TQXMacroObject* Given) {
  if (Given && Own && Given->GetSource() != Own->GetSource()) Own->Assign(Given);
}

// Whether a macro has a text to run.
inline bool HasSource(const qxhost::TQXMacroObject* M) { return M && !M->GetSource().empty(); }

} // namespace qxreports
