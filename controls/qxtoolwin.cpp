// The tool window base: its frame writers and painting.
#include "controls/qxtoolwin.h"

namespace qxcontrols {

bool EnsureCommonControlClass(int) { return true; }

TQXToolWin::TQXToolWin(TComponent* AOwner) : TQXToolWinOf<TToolWindow>(AOwner) {}

void TQXToolWin::Paint() {
  TCanvas* C = Canvas();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(ClientRect());
  PaintEdges();
}

QX_IMPLEMENT_CLASS(TQXToolWin, "QXToolWin")

} // namespace qxcontrols
