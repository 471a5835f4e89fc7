// The family's tab control: the class library's tab control (captions in a
// TTabStrings, fixed tab sizes, rows, tabs below, hot tracking) that also
// makes its window again after every switch between run, design and move
// state, keeping its captions and selection, so that what depends on the
// state (hot tracking only in run state) is applied anew.
#pragma once

#include "ui/pagecontrol.h"

namespace qxcontrols {

class TQXCustomTabControl : public TCustomTabControl {
  QX_CLASS(TQXCustomTabControl, TCustomTabControl)
  explicit TQXCustomTabControl(TComponent* AOwner);
  // Times the window was made again after a state switch.
  int StateRecreations() const { return FStateRecreations; }

 protected:
  friend struct TTabControlStateMessage;
  // The state-change message (phase 0 before the switch, 1 after it).
  virtual void StateChange(int Phase);

 private:
  int FStateRecreations = 0;
};

class TQXTabControl : public TQXCustomTabControl {
  QX_CLASS(TQXTabControl, TQXCustomTabControl)
  explicit TQXTabControl(TComponent* AOwner) : TQXCustomTabControl(AOwner) {}
};

} // namespace qxcontrols
