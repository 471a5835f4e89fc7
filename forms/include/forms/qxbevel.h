// TQXBevel: the family's bevel, a lowered or raised box, frame or single line
// in two fixed colours, that answers mouse clicks and carries Moveable.
#pragma once

#include "ui/bevel.h"
#include "ui/controls.h"

namespace qxforms {

class TQXBevel : public TGraphicControl {
  QX_CLASS(TQXBevel, TGraphicControl)
  explicit TQXBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape V);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  // A negative width or height (a drag past the opposite edge) counts as its absolute value.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
  bool FMoveable = true;
};

} // namespace qxforms
