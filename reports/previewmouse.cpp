// The report control as a window: the zoom cursor, the design-time stacking of the bands, and
// the preview's mouse (zoom clicks and drag scrolling).
#include <algorithm>

#include "reports/visrep.h"
#include "ui/forms.h"
#include "ui/mousepos.h"
#include "ui/scrollbox.h"

namespace qxreports {

namespace {

// A magnifying glass with a plus sign, hot spot in the glass's centre.
void RegisterZoomCursor() {
  static bool Done = false;
  if (Done || !Screen) return;
  Done = true;
  TBitmap Shape(32, 32);
  TCanvas* C = Shape.Canvas();
  C->Brush().SetColor(clWhite);
  C->FillRect(Rect(0, 0, 32, 32));
  C->Pen().SetColor(clBlack);
  C->Pen().SetWidth(2);
  C->Brush().SetStyle(bsClear);
  C->Ellipse(2, 2, 18, 18);
  C->MoveTo(16, 16);
  C->LineTo(28, 28);
  C->Pen().SetWidth(1);
  C->MoveTo(6, 10);
  C->LineTo(15, 10);
  C->MoveTo(10, 6);
  C->LineTo(10, 15);
  Screen->SetCursors(crReportZoom, Shape, TPoint{10, 10});
}

} // namespace

void TVisualReport::CreateWnd() {
  TCustomControl::CreateWnd();
  RegisterZoomCursor();
}

void TVisualReport::WndProc(TMessage& Message) {
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_SIZE) {
    Invalidate();
    if (ComponentState().Contains(csDesigning)) StackBands();
  }
}

void TVisualReport::AlignControlsHook(const TRect&) {
  if (ComponentState().Contains(csDesigning)) StackBands();
}

// On a report form only: a report placed on an ordinary form keeps its bands where they are.
void TVisualReport::StackBands() {
  if (FStacking || ControlCount() == 0 || !FormLink) return;
  FStacking = true;
  const int W = std::max(Width(), FPageWidth + 20);
  std::vector<TQXRptPanel*> Bands;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* B = dynamic_cast<TQXRptPanel*>(Controls(i))) Bands.push_back(B);
  std::stable_sort(Bands.begin(), Bands.end(), [](TQXRptPanel* A, TQXRptPanel* B) { return A->Top() < B->Top(); });
  int Next = 0;
  bool First = true;
  for (TQXRptPanel* B : Bands) {
    int H = std::min(B->Height(), Height());
    int BandW = W;
    if (auto* D = dynamic_cast<TQXPageDetail*>(B)) BandW = (D->Columns() * 20 + W - 20) / std::max(1, D->Columns());
    int T = B->Top();
    if (B->Aligns() == AlpTop && B->Align() == alTop) {
      T = First ? 0 : Next;
      First = false;
      Next = T + H;
      B->Invalidate();
    }
    if (B->Left() != 0 || B->Top() != T || B->Width() != BandW || B->Height() != H) B->SetBounds(0, T, BandW, H);
  }
  FStacking = false;
}

// A click of the zoom mode: 50, 75, 100, 200, then the whole page; from any other zoom the page
// width after the whole page, 50 after the page width, else 100.
void TVisualReport::ZoomStep(TPoint) {
  switch (FDispPercent) {
    case 50: SetDispPercent(75); break;
    case 75: SetDispPercent(100); break;
    case 100: SetDispPercent(200); break;
    case 200: FullPage(); break;
    default:
      if (FFitPage)
        FullWidth();
      else if (FFitWidth)
        SetDispPercent(50);
      else
        SetDispPercent(100);
  }
}

void TVisualReport::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || ComponentState().Contains(csDesigning)) return;
  const TPoint S = ClientToScreen(TPoint{X, Y});
  const int Old = FDispPercent;
  const int Mode = FormLink ? FormLink->ToolBarMouseMode() : -1;
  bool Zoomed = false;
  if (Mode >= 0) {
    if (Mode == 2) {
      FDragOrigin = S;
      FDragging = true;
    } else if (Mode == 1) {
      FormLink->AdvanceRatio();
      Zoomed = true;
    }
  } else if (DragScrollMode) {
    FDragOrigin = S;
    FDragging = true;
  } else if (ZoomClickMode) {
    ZoomStep(TPoint{X, Y});
    Zoomed = true;
  }
  if (!Zoomed || Old <= 0) return;
  // Zooming in keeps the clicked point in view; zooming out leaves the box where it is.
  const int F = FDispPercent / Old;
  if (F == 0) return;
  if (TScrollBox* Box = PreviewBox()) {
    Box->HorzScrollBar()->SetPosition(X * F);
    Box->VertScrollBar()->SetPosition(Y * F);
  }
}

void TVisualReport::MouseMove(TShiftState Shift, int X, int Y) {
  const TPoint P = GetCursorPos();
  if (P == FLastCursor) return;
  FLastCursor = P;
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FDragging || ComponentState().Contains(csDesigning)) return;
  if (TScrollBox* Box = PreviewBox()) {
    Box->HorzScrollBar()->SetPosition(Box->HorzScrollBar()->Position() + FDragOrigin.X - P.X);
    Box->VertScrollBar()->SetPosition(Box->VertScrollBar()->Position() + FDragOrigin.Y - P.Y);
  }
  FDragOrigin = P;
}

void TVisualReport::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FDragging = false;
}

} // namespace qxreports
