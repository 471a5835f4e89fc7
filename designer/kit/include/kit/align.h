// The kit's alignment dialog (unit Align): lines up the active designer's
// selected controls by their sides or centres, spaces them equally or centres
// them in their parent, horizontally and vertically. Locked controls stay.
#pragma once

#include <string>
#include <vector>

#include "ui/radiogroup.h" // platform/ui
#include "qxfw/rtintf.h"
#include "kit/rtctrls.h"

namespace qxkit {

// Choices of either group: no change, near sides, centres, far sides, space equally, window centre.
enum TAlignChoice { acNoChange, acNearSides, acCenters, acFarSides, acSpaceEqually, acWindowCenter };
// Axes: 1 horizontal (left, width), 2 vertical (top, height).
enum TAlignAxis { axHorizontal = 1, axVertical = 2 };

class TFrmAlignment : public TRTForm {
  QX_CLASS(TFrmAlignment, TRTForm)
  explicit TFrmAlignment(TComponent* AOwner);

  void BtnOKClick(TObject* Sender);
  void BtnCancelClick(TObject* Sender);

  // The steps of OK over a list of components (the selection in the designer's order);
  // entries whose name is in LockedNames and entries that are no controls are never moved.
  int ReferenceValue(const std::vector<TComponent*>& List, int Choice, int Axis) const;
  // Answers whether a control moved.
  bool ApplyAlignment(const std::vector<TComponent*>& List, int Value, int Axis, int Choice);
  bool SpaceEqually(const std::vector<TComponent*>& List, int Low, int Axis, int High);
  // Both groups' choices over the list; answers whether a control moved.
  bool AlignList(const std::vector<TComponent*>& List);

  TRadioGroup *RadioGroupHor = nullptr, *RadioGroupVer = nullptr;
  TRTBitBtn *BtnOK = nullptr, *BtnCancel = nullptr;
  qxfw::TRTIDesigner* Designer = nullptr;
  std::vector<std::string> LockedNames;

 protected:
  void DoClose(TCloseAction& Action) override;

 private:
  bool Eligible(TComponent* C) const;
  bool HasReference(const std::vector<TComponent*>& List) const;
};

} // namespace qxkit
