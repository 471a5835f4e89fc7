// The tool window base: its frame writers and painting.
#include "controls/qxtoolwin.h"

namespace qxcontrols {

bool EnsureCommonControlClass(int) { return true; }

TQXToolWin::TQXToolWin(TComponent* AOwner) : TToolWindow(AOwner) {}

void TQXToolWin::FrameChanged() {
  EdgesChanged();
  RecreateWnd();
}

void TQXToolWin::SetBorderWidth(int V) {
  if (V == BorderWidth()) return;
  TWinControl::SetBorderWidth(V);
  FrameChanged();
}

void TQXToolWin::SetEdgeBorders(TEdgeBorders V) {
  if (V == FEdgeBorders) return;
  FEdgeBorders = V;
  FrameChanged();
}

void TQXToolWin::SetEdgeInner(TEdgeStyle V) {
  if (V == FEdgeInner) return;
  FEdgeInner = V;
  FrameChanged();
}

void TQXToolWin::SetEdgeOuter(TEdgeStyle V) {
  if (V == FEdgeOuter) return;
  FEdgeOuter = V;
  FrameChanged();
}

void TQXToolWin::Paint() {
  TCanvas* C = Canvas();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(ClientRect());
  PaintEdges();
}

QX_IMPLEMENT_CLASS(TQXToolWin, "QXToolWin")

} // namespace qxcontrols
