// The family's animation control: the class library's one (silent AVI files,
// the shell's standard clips, resource sources that do not open here) that
// also makes its window again after every switch of the system state; and
// TFileNameProperty, the inspector's editor of its FileName.
#pragma once

#include "design/propedit.h"
#include "ui/animate.h"

namespace qxcontrols {

class TQXAnimate : public TCustomAnimate {
  QX_CLASS(TQXAnimate, TCustomAnimate)
  explicit TQXAnimate(TComponent* AOwner);
  // Times the window was made again after a state switch.
  int StateRecreations() const { return FStateRecreations; }

 protected:
  friend struct TAnimateStateMessage;
  void StateChange(int Phase);

 private:
  int FStateRecreations = 0;
};

// FileName in the inspector: typed, or chosen in an open dialog of AVI files.
class TFileNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override { return TPropertyAttributes{paDialog, paRevertable}; }
  void Edit() override;
};

} // namespace qxcontrols
