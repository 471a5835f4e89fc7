// A grid over the base grid for the tests: cells keep texts, DrawCell writes
// them, UpdateData and the hooks are counted, the footer height can be set.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grids/qxgrids.h"
#include "grids/qxlookup.h"
#include "ui/graphics.h"

namespace gridstest {

class TTextGrid : public qxgrids::TQxCustomGrid {
  QX_CLASS(TTextGrid, qxgrids::TQxCustomGrid)
  explicit TTextGrid(TComponent* AOwner) : TQxCustomGrid(AOwner) {}
  std::map<std::pair<int, int>, std::string> Cells;
  std::string Cell(int C, int R) const {
    auto it = Cells.find({C, R});
    return it == Cells.end() ? std::string() : it->second;
  }
  int Footer = 0;
  int UpdateDataCalls = 0;
  std::vector<std::pair<int, int>> Moves;       // ColumnWasMoved
  std::vector<std::pair<int, int>> SizeChanges; // GridSizeChanged (old counts)
  using TQxCustomGrid::ExtendSelection;
  using TQxCustomGrid::MoveColRow;

  // Published for forms (as a data grid publishes them): ColCount, RowCount, FixedCols, Options.
  int GetColCount() const { return ColCount(); }
  void PutColCount(int V) { SetColCount(V); }
  int GetRowCount() const { return RowCount(); }
  void PutRowCount(int V) { SetRowCount(V); }

 protected:
  int GetFooterHeight() override { return Footer; }
  void UpdateData() override { ++UpdateDataCalls; }
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState) override {
    const std::string t = Cell(ACol, ARow);
    if (!t.empty()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, t);
  }
  std::string GetCellEditText(int ACol, int ARow) override { return Cell(ACol, ARow); }
  void PutCellEditText(int ACol, int ARow, const std::string& Value) override { Cells[{ACol, ARow}] = Value; }
  // The texts go with their column.
  void ColumnWasMoved(int From, int To) override {
    Moves.push_back({From, To});
    std::map<std::pair<int, int>, std::string> moved;
    for (const auto& [at, text] : Cells) {
      int c = at.first;
      if (c == From)
        c = To;
      else if (From < To && c > From && c <= To)
        --c;
      else if (From > To && c >= To && c < From)
        ++c;
      moved[{c, at.second}] = text;
    }
    Cells = std::move(moved);
  }
  void GridSizeChanged(int OldCols, int OldRows) override { SizeChanges.push_back({OldCols, OldRows}); }
};

} // namespace gridstest
