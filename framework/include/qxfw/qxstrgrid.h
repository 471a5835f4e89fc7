// A string grid that reports changes of its sizes and counts, keeps lists per column and row,
// and passes drags over its cell editor on to its owner.
#pragma once

#include <memory>

#include "ui/grids.h"
#include "qxfw/qxdatestamp.h"

namespace qxfw {

QX_EVENT(TColRowSizeChangedEvent, void(TObject* Sender, int OldColCount, int OldRowCount));

class TNewStringGrid : public TStringGrid {
  QX_CLASS(TNewStringGrid, TStringGrid)
  explicit TNewStringGrid(TComponent* AOwner);
  ~TNewStringGrid() override;

  // One item per column (row), 1 each when the grid was made.
  TExList* ColList() const { return FColList.get(); }
  TExList* RowList() const { return FRowList.get(); }
  // The width of each column and the height of each row as they were when the grid was made.
  TExList* ColWidthList() const { return FColWidthList.get(); }
  TExList* RowHeightList() const { return FRowHeightList.get(); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TNotifyEvent OnColWidthsChanged, OnRowHeightsChanged;
  TColRowSizeChangedEvent OnColRowSizeChanged;
  TDragOverEvent OnEditorDragOver;
  TDragDropEvent OnEditorDragDrop;

 protected:
  void Loaded() override;
  void CreateWnd() override;
  TInplaceGridEdit* CreateEditor() override;
  void SizeChanged(int OldColCount, int OldRowCount) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void Resize() override;

 private:
  void EditorDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void EditorDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  std::unique_ptr<TExList> FColList, FRowList, FColWidthList, FRowHeightList;
  bool FInSetBounds = false;
};

} // namespace qxfw
