// The family's track bar: the class library's track bar (range, ticks, a
// selection range) with the orientation as a type of the family. The command
// language calls SetTick and binds OnChange.
#pragma once

#include "ui/trackbar.h"

namespace qxcontrols {

QX_ENUM(TQXTrackBarOrientation, trHorizontal, trVertical);

class TQXTrackBar : public TCustomTrackBar {
  QX_CLASS(TQXTrackBar, TCustomTrackBar)
  explicit TQXTrackBar(TComponent* AOwner);
  TQXTrackBarOrientation Orientation() const { return TQXTrackBarOrientation(TCustomTrackBar::Orientation()); }
  void SetOrientation(TQXTrackBarOrientation V) { TCustomTrackBar::SetOrientation(TTrackBarOrientation(V)); }
};

} // namespace qxcontrols
