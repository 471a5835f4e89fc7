// The family's progress bar: the class library's progress bar with its 32-bit
// range (every class group is built in). The command language calls StepIt
// and StepBy.
#pragma once

#include "ui/progressbar.h"

namespace qxcontrols {

class TQXProgressBar : public TCustomProgressBar {
  QX_CLASS(TQXProgressBar, TCustomProgressBar)
  explicit TQXProgressBar(TComponent* AOwner);
  // Whether the 32-bit range requests are used (always here).
  bool Is32Bit() const { return FIs32Bit; }

 private:
  bool FIs32Bit;
};

} // namespace qxcontrols
