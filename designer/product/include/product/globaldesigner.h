// The designer of the shell's global forms (kind G).
#pragma once

#include "product/qxdesigner.h"

namespace qxproduct {

// Adds nothing to the product designer; registered for TQXGlobalForm, it
// gives global forms a designer of their own. Hiding a global form hides its
// caption board and, when it shows that form, the Database Container window.
class TQXGlobalDesigner : public TQXCustomDesigner {
  QX_CLASS(TQXGlobalDesigner, TQXCustomDesigner)
  TQXGlobalDesigner() = default;
};

} // namespace qxproduct
