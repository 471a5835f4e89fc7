// TQXToolWin, the windowed base of the family's tool and cool bars: a blank
// ring of BorderWidth pixels and a three-dimensional edge around the client
// area; and EnsureCommonControlClass, asked by every common control of the
// family before its window is made.
#pragma once

#include "ui/toolbar.h"

namespace qxcontrols {

// Class groups of the common controls (list view 1, tree view 2, bars 4, tabs
// 8, up-down 16, progress 32, hot key 64, animation 128, date 256, cool bar
// 1024). Every group is built in here, so the answer is always true.
bool EnsureCommonControlClass(int Classes);

class TQXToolWin : public TToolWindow {
  QX_CLASS(TQXToolWin, TToolWindow)
  explicit TQXToolWin(TComponent* AOwner);
  // Each writer keeps an equal value without re-creating the window; a new one
  // makes the window again so that the frame is measured and painted anew.
  void SetBorderWidth(int V);
  void SetEdgeBorders(TEdgeBorders V);
  void SetEdgeInner(TEdgeStyle V);
  void SetEdgeOuter(TEdgeStyle V);

 protected:
  // The edge on the whole window, the ring inside it in the control's colour.
  void Paint() override;

 private:
  void FrameChanged();
};

} // namespace qxcontrols
