// The family's cool bar: the class library's cool bar (movable, resizable
// bands holding a windowed control, a text, an image and a background) over
// the family's tool window frame. The language reaches it through its
// published properties and its events OnChange and OnResize.
#pragma once

#include "controls/qxtoolwin.h"
#include "ui/coolbar.h"

namespace qxcontrols {

class TQXCoolBand : public TCoolBand {
  QX_CLASS(TQXCoolBand, TCoolBand)
  explicit TQXCoolBand(TCollection* Collection) : TCoolBand(Collection) {}
};

class TQXCoolBands : public TCoolBands {
  QX_CLASS(TQXCoolBands, TCoolBands)
  explicit TQXCoolBands(TCustomCoolBar* CoolBar) : TCoolBands(CoolBar, TQXCoolBand::StaticClass()) {}
  TQXCoolBand* Items(int Index) const { return static_cast<TQXCoolBand*>(GetItem(Index)); }
};

class TQXCoolBar : public TQXToolWinOf<TCustomCoolBar> {
  QX_CLASS(TQXCoolBar, TQXToolWinOf<TCustomCoolBar>)
  explicit TQXCoolBar(TComponent* AOwner);
  TQXCoolBands* Bands() const { return static_cast<TQXCoolBands*>(FBands.get()); }
  void SetBands(TQXCoolBands* V) { FBands->Assign(V); }
};

} // namespace qxcontrols
