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

// The frame writers of the family's tool windows over any tool window class
// of ui (the plain one, the tool bar, the cool bar): each writer keeps an
// equal value without re-creating the window; a new one makes the window
// again so that the frame is measured and painted anew.
template <class TBase>
class TQXToolWinOf : public TBase {
 public:
  explicit TQXToolWinOf(TComponent* AOwner) : TBase(AOwner) {}
  void SetBorderWidth(int V) {
    if (V == this->BorderWidth()) return;
    TWinControl::SetBorderWidth(V);
    FrameChanged();
  }
  void SetEdgeBorders(TEdgeBorders V) {
    if (V == this->FEdgeBorders) return;
    this->FEdgeBorders = V;
    FrameChanged();
  }
  void SetEdgeInner(TEdgeStyle V) {
    if (V == this->FEdgeInner) return;
    this->FEdgeInner = V;
    FrameChanged();
  }
  void SetEdgeOuter(TEdgeStyle V) {
    if (V == this->FEdgeOuter) return;
    this->FEdgeOuter = V;
    FrameChanged();
  }

 private:
  void FrameChanged() {
    this->EdgesChanged();
    this->RecreateWnd();
  }
};

// Publishes the frame of a tool window class C of the family (BorderWidth,
// EdgeBorders, EdgeInner, EdgeOuter) with the family's writers.
template <class C>
void PublishToolWinFrame(TClassBuilder<C>& b, TEdgeBorders DefaultBorders) {
  b.Property("BorderWidth", static_cast<int (C::*)() const>(&TWinControl::BorderWidth),
             static_cast<void (C::*)(int)>(&C::SetBorderWidth))
      .Default(0);
  b.Property("EdgeBorders", static_cast<TEdgeBorders (C::*)() const>(&TToolWindow::EdgeBorders),
             static_cast<void (C::*)(TEdgeBorders)>(&C::SetEdgeBorders))
      .Default(DefaultBorders);
  b.Property("EdgeInner", static_cast<TEdgeStyle (C::*)() const>(&TToolWindow::EdgeInner),
             static_cast<void (C::*)(TEdgeStyle)>(&C::SetEdgeInner))
      .Default(esRaised);
  b.Property("EdgeOuter", static_cast<TEdgeStyle (C::*)() const>(&TToolWindow::EdgeOuter),
             static_cast<void (C::*)(TEdgeStyle)>(&C::SetEdgeOuter))
      .Default(esLowered);
}

class TQXToolWin : public TQXToolWinOf<TToolWindow> {
  QX_CLASS(TQXToolWin, TQXToolWinOf<TToolWindow>)
  explicit TQXToolWin(TComponent* AOwner);

 protected:
  // The edge on the whole window, the ring inside it in the control's colour.
  void Paint() override;
};

} // namespace qxcontrols
