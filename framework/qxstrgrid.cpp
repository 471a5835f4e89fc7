// The string grid with size events and per-line lists.
#include "qxfw/qxstrgrid.h"

namespace qxfw {

TNewStringGrid::TNewStringGrid(TComponent* AOwner)
    : TStringGrid(AOwner),
      FColList(new TExList),
      FRowList(new TExList),
      FColWidthList(new TExList),
      FRowHeightList(new TExList) {
  for (int i = 0; i < ColCount(); ++i) {
    FColList->Add(1);
    FColWidthList->Add(0);
  }
  for (int i = 0; i < RowCount(); ++i) {
    FRowList->Add(1);
    FRowHeightList->Add(0);
  }
  for (int i = 0; i < ColCount(); ++i) FColWidthList->PutItem(i, ColWidths(i));
  for (int i = 0; i < RowCount(); ++i) FRowHeightList->PutItem(i, RowHeights(i));
}

TNewStringGrid::~TNewStringGrid() = default;

void TNewStringGrid::ColWidthsChanged() {
  TStringGrid::ColWidthsChanged();
  if (OnColWidthsChanged) OnColWidthsChanged(this);
}

void TNewStringGrid::RowHeightsChanged() {
  TStringGrid::RowHeightsChanged();
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}

void TNewStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  TStringGrid::SizeChanged(OldColCount, OldRowCount);
  if (OnColRowSizeChanged) OnColRowSizeChanged(this, OldColCount, OldRowCount);
}

// OnResize follows SetBounds (not while the grid is read from a form; Loaded reports once).
void TNewStringGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int ow = Width(), oh = Height();
  FInSetBounds = true;
  try {
    TStringGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  } catch (...) {
    FInSetBounds = false;
    throw;
  }
  FInSetBounds = false;
  if (!ComponentState().Contains(csLoading) && (ow != Width() || oh != Height()) && OnResize) OnResize(this);
}

// Sizes the window system makes report as SetBounds does.
void TNewStringGrid::Resize() {
  if (FInSetBounds || ComponentState().Contains(csLoading)) return;
  if (OnResize) OnResize(this);
}

void TNewStringGrid::Loaded() {
  TStringGrid::Loaded();
  if (OnResize) OnResize(this);
}

void TNewStringGrid::CreateWnd() {
  TStringGrid::CreateWnd();
  SetBounds(Left(), Top(), Width(), Height());
}

TInplaceGridEdit* TNewStringGrid::CreateEditor() {
  TInplaceGridEdit* e = TStringGrid::CreateEditor();
  e->OnDragOver = TDragOverEvent::Bind<&TNewStringGrid::EditorDragOver>(this);
  e->OnDragDrop = TDragDropEvent::Bind<&TNewStringGrid::EditorDragDrop>(this);
  return e;
}

void TNewStringGrid::EditorDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // The editor's own event is always set (it routes here): without a grid handler nothing takes the drop.
  if (OnEditorDragOver)
    OnEditorDragOver(Sender, Source, X, Y, State, Accept);
  else
    Accept = false;
}

void TNewStringGrid::EditorDragDrop(TObject* Sender, TObject* Source, int X, int Y) {
  if (OnEditorDragDrop) OnEditorDragDrop(Sender, Source, X, Y);
}

QX_BEGIN_CLASS(TNewStringGrid, "CStrGrid")
PublishEvent(b, "OnColWidthsChanged", &TNewStringGrid::OnColWidthsChanged);
PublishEvent(b, "OnRowHeightsChanged", &TNewStringGrid::OnRowHeightsChanged);
PublishEvent(b, "OnColRowSizeChanged", &TNewStringGrid::OnColRowSizeChanged);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnEditorDragOver", &TNewStringGrid::OnEditorDragOver);
PublishEvent(b, "OnEditorDragDrop", &TNewStringGrid::OnEditorDragDrop);
QX_END_CLASS(TNewStringGrid)

} // namespace qxfw
