// TQxCustomGrid: geometry per axis, counts and size arrays, current cell and
// selection, scrolling (cells 0..127, pixels for one column), mouse sizing and
// moving with XOR marks, keys, the editor life cycle and the design column frame.
#include "grids/qxgrids.h"

#include <algorithm>

#include "grids/qxlookup.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/filer.h"
#include "ui/scrollbar.h"
#include "ui/editnotify.h"
#include "ui/stdctrls.h"

namespace qxgrids {

namespace {

void Rows(const qxfw::TAddMessageRow& add) {
  add(kErrInvalidGridOperation, "errInvalidGridOperation", "Invalid Operation to Grids.");
  add(kMsgSureToDelRecord, "mSureToDelRecord", "Are you sure to delete this record?");
}
const qxfw::TMessageSectionRegistrar regGrid("QXGrid", kGridSection, Rows);

constexpr int kMaxArrayCount = 134217725;
constexpr uintptr_t kTimerId = 1;
constexpr UINT kTimerMs = 60;

[[noreturn]] void InvalidOp() { throw EInvalidGridOperation(qxfw::MsgText(kGridSection, kErrInvalidGridOperation)); }

void ResizeArray(std::vector<int>& A, int Count, int Default) {
  // An empty array means that each line has the default size, so there is nothing to resize. A
  // filled one is cut or extended with the default.
  if (A.empty()) return;
  if (Count > kMaxArrayCount || Count < 0) InvalidOp();
  A.resize(size_t(Count), Default);
}

int MulDivRound(int A, int B, int C) {
  if (C == 0) return 0;
  // Computes A * B / C rounded to the nearest whole number, halves away from zero, for a positive
  // C. For 5, 127 and 10 this is (635 + 5) / 10 = 64. The product is taken in 64 bits so that it
  // cannot overflow, and a zero divisor gives 0.
  const long long p = (long long)A * B;
  return int((p + (p >= 0 ? C / 2 : -C / 2)) / C);
}

// A position that shifts when the line at From moves to To.
int Shifted(int P, int From, int To) {
  if (P == From) return To;
  if (From < To && P > From && P <= To) return P - 1;
  if (From > To && P >= To && P < From) return P + 1;
  return P;
}

template <class T>
void MoveItem(std::vector<T>& v, int From, int To) {
  // Indexes out of range are ignored. As the item is erased before it is inserted, it ends up
  // exactly at To in either direction.
  if (From < 0 || To < 0 || From >= int(v.size()) || To >= int(v.size())) return;
  T x = v[size_t(From)];
  v.erase(v.begin() + From);
  v.insert(v.begin() + To, x);
}

bool InRect(const TGridRect& R, int C, int Row) {
  // Both corners belong to the rectangle, so a single cell has Left equal to Right and Top equal
  // to Bottom.
  return C >= R.Left && C <= R.Right && Row >= R.Top && Row <= R.Bottom;
}

} // namespace

int TQxCustomGrid::TAxisInfo::Extent(int Index) const {
  return Cols ? Grid->ColWidths(Index) : Grid->GetRowHeights(Index);
}

// ---- Construction ----------------------------------------------------------------------------

TQxCustomGrid::TQxCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csCaptureMouse << csClickEvents << csOpaque << csDoubleClicks << csReplicatable;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  ResetPositions();
  qxfw::RegisterStateChangeControl(this);
}

TQxCustomGrid::~TQxCustomGrid() {
  // The grid leaves the state change list first, so no such message is sent to a half destroyed
  // control.
  qxfw::UnregisterStateChangeControl(this);
  StopTimer();
  if (TInplaceEdit* e = FInplaceEdit) {
    // The member is cleared before the editor is detached and freed, so code that runs during
    // those calls does not reach the dying editor through the grid.
    FInplaceEdit = nullptr;
    e->SetHost(nullptr);
    e->Free();
  }
}

void TQxCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The editor can be freed by someone else; dropping the pointer here keeps PlaceEditor from
  // using it and lets it create a new one.
  if (Operation == opRemove && AComponent == FInplaceEdit) FInplaceEdit = nullptr;
}

void TQxCustomGrid::Loaded() { TCustomControl::Loaded(); }

void TQxCustomGrid::ResetPositions() {
  FLeftCol = FFixedCols;
  FTopRow = FFixedRows;
  // In row selection the anchor sits at the row's end column while the current cell stays at the
  // first scrollable one, so the selection rectangle between them spans the row.
  FCurrent = {FFixedCols, FFixedRows};
  FAnchor = FCurrent;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = RowEndCol();
}

// ---- Sizes -----------------------------------------------------------------------------------

int TQxCustomGrid::ColWidths(int Index) const {
  // The array's own length is tested besides the count, because ChangeDimensions sets the new
  // count before ResizeArrays has run. Indexes not covered give the default width.
  if (!FColWidths.empty() && Index >= 0 && Index < FColCount && Index < int(FColWidths.size()))
    return FColWidths[size_t(Index)];
  return FDefaultColWidth;
}

int TQxCustomGrid::GetRowHeights(int Index) const {
  if (!FRowHeights.empty() && Index >= 0 && Index < FRowCount && Index < int(FRowHeights.size()))
    return FRowHeights[size_t(Index)];
  return FDefaultRowHeight;
}

bool TQxCustomGrid::GetTabStops(int Index) const {
  if (FTabStops.empty()) return true;
  // A column counts as a tab stop unless the array says otherwise, also for an index outside it.
  return Index >= 0 && Index < int(FTabStops.size()) ? FTabStops[size_t(Index)] != 0 : true;
}

void TQxCustomGrid::SetColWidths(int Index, int Value) {
  // The array comes into being with the first individual width, filled with the default of that
  // moment. From then on the columns it holds no longer follow FDefaultColWidth.
  if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  if (Index < 0 || Index >= FColCount) InvalidOp();
  if (FColWidths[size_t(Index)] == Value) return;
  Invalidate();
  FColWidths[size_t(Index)] = Value;
  ColumnWidthsUpdated();
}

void TQxCustomGrid::SetRowHeights(int Index, int Value) {
  if (FRowHeights.empty()) FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  if (Index < 0 || Index >= FRowCount) InvalidOp();
  if (FRowHeights[size_t(Index)] == Value) return;
  Invalidate();
  FRowHeights[size_t(Index)] = Value;
  RowHeightsUpdated();
}

void TQxCustomGrid::SetTabStops(int Index, bool Value) {
  if (FTabStops.empty()) FTabStops.assign(size_t(FColCount), 1);
  if (Index < 0 || Index >= FColCount) InvalidOp();
  FTabStops[size_t(Index)] = Value ? 1 : 0;
}

void TQxCustomGrid::SetDefaultColWidth(int Value) {
  if (Value == FDefaultColWidth) return;
  // Columns that already have an entry in FColWidths keep it; the new default serves a grid
  // without the array and columns added later. SetDefaultRowHeight differs, as it discards the
  // individual heights.
  FDefaultColWidth = Value;
  ColumnWidthsUpdated();
  Invalidate();
}

void TQxCustomGrid::SetDefaultRowHeight(int Value) {
  FRowHeights.clear();
  FDefaultRowHeight = Value;
  RowHeightsUpdated();
  Invalidate();
}

void TQxCustomGrid::SetGridLineWidth(int Value) {
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  ColumnWidthsUpdated();
  Invalidate();
}

void TQxCustomGrid::SetFixedCols(int Value) {
  if (Value == FFixedCols) return;
  // Fixed columns may take up the whole count, while SetFixedRows insists on at least one
  // scrollable row.
  if (Value < 0 || Value > FColCount) InvalidOp();
  FFixedCols = Value;
  // The current cell, the anchor and the first visible cell go back to the first scrollable cell,
  // since the old ones may now lie in the fixed part.
  ResetPositions();
  Invalidate();
}

void TQxCustomGrid::SetFixedRows(int Value) {
  if (Value == FFixedRows) return;
  if (Value < 0 || Value >= FRowCount) InvalidOp();
  FFixedRows = Value;
  ResetPositions();
  Invalidate();
}

void TQxCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  Invalidate();
}

void TQxCustomGrid::SetDefaultDrawing(bool Value) {
  FDefaultDrawing = Value;
  Invalidate();
}

void TQxCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  // Row selection rules out an editor that is always shown, so that option is removed before the
  // set is stored and the code below never sees both.
  if (Value.Contains(goRowSelect)) Value >> goAlwaysShowEditor;
  FOptions = Value;
  if (!FEditorMode) {
    if (FOptions.Contains(goAlwaysShowEditor))
      OpenEditor();
    else
      CloseEditor();
  }
  // Moving to the current cell again looks idle but stretches the anchor to the row's end column,
  // which turns a single cell into a selected row.
  if (FOptions.Contains(goRowSelect)) MoveColRow(Col(), Row(), true, false);
  Invalidate();
}

void TQxCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  // The window is created anew because the style belongs to its creation; without a handle the
  // next creation picks it up.
  if (HandleAllocated()) RecreateWnd();
  SyncScrollRanges();
  Invalidate();
}

void TQxCustomGrid::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

// ---- Counts ----------------------------------------------------------------------------------

void TQxCustomGrid::SetColCount(int Value) {
  if (Value == FColCount) return;
  if (Value < 1) Value = 1;
  // With three fixed columns, a count of 2 leaves one fixed column, and a count of 3 keeps all
  // three.
  if (Value < FFixedCols) FFixedCols = Value - 1;
  ChangeDimensions(Value, FRowCount);
  if (FOptions.Contains(goRowSelect)) {
    // In row selection the far end of the selection has to follow the new last column.
    FAnchor.X = FColCount - 1;
    Invalidate();
  }
}

void TQxCustomGrid::SetRowCount(int Value) {
  if (Value == FRowCount) return;
  if (Value < 1) Value = 1;
  if (Value <= FFixedRows) FFixedRows = Value - 1;
  ChangeDimensions(FColCount, Value);
  if (!ComponentState().Contains(csLoading)) RefreshCells();
}

void TQxCustomGrid::ResizeArrays() {
  ResizeArray(FColWidths, FColCount, FDefaultColWidth);
  ResizeArray(FTabStops, FColCount, 1);
  ResizeArray(FRowHeights, FRowCount, FDefaultRowHeight);
}

void TQxCustomGrid::ApplyDimensions(int OldCols, int OldRows, const TDrawInfo* OldInfo) {
  if (FFixedCols > FColCount) FFixedCols = FColCount;
  if (FFixedRows > FRowCount) FFixedRows = FRowCount;
  // A one-time flag: the caller that sets it gets the capped fixed counts but no resizing, and the
  // next change works normally again.
  if (FSkipResize) {
    FSkipResize = false;
    return;
  }
  const TGridCoord oldFirst{FLeftCol, FTopRow};
  // The arrays are brought to the new counts before the current cell moves, since the move scrolls
  // and therefore measures cells.
  ResizeArrays();
  // A current cell beyond the new counts is pulled back to the last line. With the current row at
  // 9 and a new count of 5 it becomes row 4.
  if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount)
    MoveColRow(std::min(FCurrent.X, FColCount - 1), std::min(FCurrent.Y, FRowCount - 1), true, true);
  // Draws a larger selection together to the current cell, as its far corner may no longer exist.
  if (!(FAnchor == FCurrent)) ExtendSelection(FCurrent);
  (void)OldInfo;
  // The strips uncovered by the change and a moved first cell both come down to a repaint here.
  if (FRepaintOnResize || !(oldFirst == TGridCoord{FLeftCol, FTopRow}) || OldCols != FColCount || OldRows != FRowCount)
    Invalidate();
  // Positions and bars are settled first, so GridSizeChanged finds the grid consistent.
  SyncScrollRanges();
  GridSizeChanged(OldCols, OldRows);
}

void TQxCustomGrid::ChangeDimensions(int NewCols, int NewRows) {
  TDrawInfo oldInfo;
  const bool hadWindow = HandleAllocated();
  if (hadWindow) CalcDrawInfo(oldInfo);
  const int oldCols = FColCount, oldRows = FRowCount;
  FColCount = NewCols;
  FRowCount = NewRows;
  // If applying the counts throws, the old ones are put back and applied with the roles exchanged.
  // A second failure is swallowed there so that the caller gets the first exception.
  try {
    ApplyDimensions(oldCols, oldRows, hadWindow ? &oldInfo : nullptr);
  } catch (...) {
    FColCount = oldCols;
    FRowCount = oldRows;
    try {
      ApplyDimensions(NewCols, NewRows, nullptr);
    } catch (...) {}
    Invalidate();
    throw;
  }
}

// ---- Draw information ------------------------------------------------------------------------

void TQxCustomGrid::CalcDrawInfoXY(TDrawInfo& Info, int UseWidth, int UseHeight) {
  auto axis = [&](TAxisInfo& A, bool Cols, int Extent) {
    // Takes the axis through its cells once and records where the fixed part, the drawn part and
    // the last whole cell end. The other geometry methods work from this result, so it has to be
    // computed again after a scroll or a size change.
    A = TAxisInfo{};
    A.Cols = Cols;
    A.Grid = this;
    const bool lines = Cols ? (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine))
                            : (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine));
    A.EffectiveLineWidth = lines ? FGridLineWidth : 0;
    A.FixedCellCount = Cols ? FFixedCols : FFixedRows;
    A.FirstGridCell = Cols ? FLeftCol : FTopRow;
    A.GridCellCount = Cols ? FColCount : FRowCount;
    A.GridExtent = Extent;
    int fixedBoundary = 0;
    for (int i = 0; i < A.FixedCellCount; ++i) {
      const int e = A.Extent(i);
      // A cell with no extent takes up no line either, so hidden columns leave no trace in the
      // sums.
      if (e > 0) fixedBoundary += e + A.EffectiveLineWidth;
    }
    A.FixedBoundary = fixedBoundary;
    A.GridBoundary = fixedBoundary;
    A.FullVisBoundary = fixedBoundary;
    // Starts at the first scrollable cell, so a cell too large for the window still counts as the
    // last full one and the visible count is at least 1.
    A.LastFullVisibleCell = A.FirstGridCell;
    // The line width is added because the last cell fits even if its closing line falls outside.
    // Rows also give up the height of the footer.
    const int limit = Cols ? Extent + A.EffectiveLineWidth : Extent + A.EffectiveLineWidth - GetFooterHeight();
    for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
      const int e = A.Extent(i);
      if (e <= 0) continue;
      // With a fixed boundary of 11, columns of 64 and a line of 1, the ends are 76, 141 and 206.
      // In a client width of 200 the limit is 201, so the second column is the last full one,
      // FullVisBoundary is 141 and GridBoundary becomes 200.
      const int next = A.GridBoundary + e + A.EffectiveLineWidth;
      if (next > limit) {
        // Columns end at the client edge; a row that does not fit is not drawn at all.
        if (Cols) A.GridBoundary = Extent;
        break;
      }
      A.GridBoundary = next;
      A.LastFullVisibleCell = i;
      A.FullVisBoundary = next;
    }
  };
  axis(Info.Horz, true, UseWidth);
  axis(Info.Vert, false, UseHeight);
}

int TQxCustomGrid::CellFromPos(const TAxisInfo& A, int Pos) const {
  // Returns the cell under a pixel position, or -1 outside the cells. The fixed part is searched
  // from cell 0, the rest from the first visible cell, as the cells scrolled away in between have
  // no position.
  if (Pos < 0) return -1;
  int start, first, last;
  if (Pos < A.FixedBoundary) {
    start = 0;
    first = 0;
    last = A.FixedCellCount - 1;
  } else {
    start = A.FixedBoundary - (A.Cols ? FColOffset : 0);
    first = A.FirstGridCell;
    last = A.GridCellCount - 1;
  }
  for (int i = first; i <= last; ++i) {
    const int e = A.Extent(i);
    if (e > 0) start += e + A.EffectiveLineWidth;
    // The sum already includes the cell's line, so a press on the line belongs to the cell before
    // it. With a fixed boundary of 11, a width of 64 and a line of 1, position 75 still gives the
    // first scrollable cell.
    if (start > Pos) return i;
    if (start > A.GridExtent) break;
  }
  return -1;
}

// The counterpart of CellFromPos: the pixel where a cell begins. A cell scrolled off before the
// first visible one, or one beyond the extent, gives -1, and callers have to test for that.
int TQxCustomGrid::CellStart(const TAxisInfo& A, int Cell) const {
  if (Cell < A.FixedCellCount) {
    int p = 0;
    for (int i = 0; i < Cell; ++i) {
      const int e = A.Extent(i);
      if (e > 0) p += e + A.EffectiveLineWidth;
    }
    return p;
  }
  if (Cell < A.FirstGridCell) return -1;
  int p = A.FixedBoundary - (A.Cols ? FColOffset : 0);
  for (int i = A.FirstGridCell; i < Cell; ++i) {
    const int e = A.Extent(i);
    if (e > 0) p += e + A.EffectiveLineWidth;
    if (p > A.GridExtent) return -1;
  }
  return p;
}

bool TQxCustomGrid::AxisRange(const TAxisInfo& A, int First, int Last, bool WithLine, int& Start, int& End) const {
  // A range that begins among the cells scrolled away is cut to start at the first visible one; if
  // it also ends there, nothing is visible. A range that begins in the fixed part is left as it
  // is.
  if (First >= A.FixedCellCount && First < A.FirstGridCell) {
    if (Last < A.FirstGridCell) return false;
    First = A.FirstGridCell;
  }
  // One cell beyond the last full one is admitted, as it may be partly visible. CellStart then
  // gives -1 if it is not.
  if (Last > A.LastFullVisibleCell + 1) Last = A.LastFullVisibleCell + 1;
  if (Last >= A.GridCellCount) Last = A.GridCellCount - 1;
  if (First > Last) return false;
  Start = CellStart(A, First);
  const int lastStart = CellStart(A, Last);
  if (Start < 0 || lastStart < 0) return false;
  End = lastStart + std::max(A.Extent(Last), 0);
  // The end is cut at the client edge before the line is added, so with the line included it can
  // pass the edge by the line's width.
  if (End > A.GridExtent) End = A.GridExtent;
  if (WithLine) End += A.EffectiveLineWidth;
  return End > Start;
}

TRect TQxCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool WithLine) {
  TDrawInfo d;
  CalcDrawInfo(d);
  int l, r, t, b;
  // If either axis has nothing to show the whole rectangle is empty, which callers test with
  // IsRectEmpty.
  if (!AxisRange(d.Horz, ALeft, ARight, WithLine, l, r) || !AxisRange(d.Vert, ATop, ABottom, WithLine, t, b))
    return TRect{0, 0, 0, 0};
  return TRect{l, t, r, b};
}

TRect TQxCustomGrid::CellBounds(int ACol, int ARow) {
  TDrawInfo d;
  CalcDrawInfo(d);
  auto visible = [](const TAxisInfo& A, int C) {
    return (C >= 0 && C < A.FixedCellCount) ||
           (C >= A.FirstGridCell && C <= A.LastFullVisibleCell + 1 && C < A.GridCellCount);
  };
  // BoxRect would trim a hidden cell's range to its neighbours; checking both coordinates first
  // gives an empty rectangle for a cell out of view.
  if (!visible(d.Horz, ACol) || !visible(d.Vert, ARow)) return TRect{0, 0, 0, 0};
  return BoxRect(ACol, ARow, ACol, ARow, false);
}

TGridCoord TQxCustomGrid::CellAtPoint(int X, int Y) {
  TDrawInfo d;
  CalcDrawInfo(d);
  TGridCoord c{CellFromPos(d.Horz, X), CellFromPos(d.Vert, Y)};
  // A miss on one axis voids both coordinates, so a caller may test a single one, as PressSteps
  // does with Y.
  if (c.X < 0 || c.Y < 0) c = {-1, -1};
  return c;
}

int TQxCustomGrid::VisibleColCount() {
  TDrawInfo d;
  CalcDrawInfo(d);
  return d.Horz.LastFullVisibleCell - FLeftCol + 1;
}

int TQxCustomGrid::VisibleRowCount() {
  TDrawInfo d;
  CalcDrawInfo(d);
  return d.Vert.LastFullVisibleCell - FTopRow + 1;
}

void TQxCustomGrid::InvalidateCell(int ACol, int ARow) {
  // Repaints the whole control, but only if the cell with its line is in view.
  if (!IsRectEmpty(BoxRect(ACol, ARow, ACol, ARow, true))) Invalidate();
}
void TQxCustomGrid::InvalidateCol(int ACol) {
  if (HandleAllocated()) Invalidate();
  (void)ACol;
}
void TQxCustomGrid::InvalidateRow(int ARow) {
  if (HandleAllocated()) Invalidate();
  (void)ARow;
}

// The largest first scrollable cell that still shows the last cell fully.
int TQxCustomGrid::LargestFirstCell(bool Cols) {
  TDrawInfo d;
  CalcDrawInfo(d);
  const TAxisInfo& a = Cols ? d.Horz : d.Vert;
  const int count = Cols ? FColCount : FRowCount;
  const int fixed = Cols ? FFixedCols : FFixedRows;
  // The space left for scrollable cells, without the fixed part and, for rows, the footer.
  const int room = a.GridExtent - a.FixedBoundary - (Cols ? 0 : GetFooterHeight());
  int used = 0, result = count - 1;
  if (Cols) result = RowEndCol() >= count ? count : count - 1;
  if (result < fixed) return fixed;
  // Adds cells from the last one backwards while they fit. Ten columns of 64 with a line of 1 in a
  // room of 200 allow 65, 130 and 195, while 260 passes 201, so column 7 is the result. The test
  // for used lets the last cell pass even if it alone is too large.
  int i = count - 1;
  for (; i >= fixed; --i) {
    const int e = a.Extent(i);
    const int add = e > 0 ? e + a.EffectiveLineWidth : 0;
    if (used + add > room + a.EffectiveLineWidth && used > 0) break;
    used += add;
    result = i;
  }
  return std::max(result, fixed);
}

bool TQxCustomGrid::IsOnSizingLine(int X, int Y) {
  // The results go into locals, so merely asking leaves the stored sizing data alone.
  if (FGridState != gsNormal) return false;
  TGridState st;
  int idx, pos, ofs;
  return SizingTest(X, Y, ComponentState().Contains(csDesigning), st, idx, pos, ofs);
}

TGridRect TQxCustomGrid::SelectionRect() const {
  // The current cell and the anchor may lie in any order; the rectangle puts them in order and
  // includes both.
  return TGridRect{std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
                   std::max(FCurrent.Y, FAnchor.Y)};
}

// ---- Current cell and selection --------------------------------------------------------------

void TQxCustomGrid::InvalidateSelectionChange(const TGridRect& Old, const TGridRect& New) {
  if (!(Old == New)) Invalidate();
}

void TQxCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp();
  // SelectCell can refuse the move, and then nothing changes and no error is raised. Callers that
  // need the new cell have to look at FCurrent afterwards.
  if (!SelectCell(ACol, ARow)) return;
  const TGridRect oldSel = SelectionRect();
  const TGridCoord oldCur = FCurrent;
  FCurrent = {ACol, ARow};
  // The editor closes after FCurrent has changed. That is harmless to the text, because it is
  // written back to FEditorCol and FEditorRow, which still name the old cell.
  if (!FOptions.Contains(goAlwaysShowEditor) && !FKeepEditor) CloseEditor();
  // Without range selection the anchor follows in any case, so the selection cannot grow beyond
  // one cell or one row.
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = RowEndCol();
  }
  // Comes after the anchor was taken from FCurrent. With one fixed column and an end column of 4,
  // the current cell is column 1, the anchor column 4, and the row between them is selected.
  if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
  if (Show) ScrollCellIntoView(FCurrent);
  InvalidateSelectionChange(oldSel, SelectionRect());
  if (!(oldCur == FCurrent)) {
    InvalidateCell(oldCur.X, oldCur.Y);
    InvalidateCell(FCurrent.X, FCurrent.Y);
  }
}

void TQxCustomGrid::ExtendSelection(TGridCoord NewAnchor) {
  // Range selection works only in a grid that is not editable; elsewhere the call becomes a plain
  // move of the current cell.
  if (!(FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing))) {
    MoveColRow(NewAnchor.X, NewAnchor.Y, true, true);
    return;
  }
  const TGridRect oldSel = SelectionRect();
  // The anchor is the corner that moves here, while the current cell stays where the selection
  // began.
  FAnchor = NewAnchor;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = RowEndCol();
  ScrollCellIntoView(NewAnchor);
  InvalidateSelectionChange(oldSel, SelectionRect());
}

void TQxCustomGrid::SetCol(int Value) {
  if (Value == FCurrent.X) return;
  MoveColRow(Value, Row(), true, true);
  // MoveColRow may have closed or hidden the editor; PlaceEditor shows it at the new cell if
  // editing mode is still on.
  PlaceEditor();
}

void TQxCustomGrid::SetRow(int Value) {
  if (Value == FCurrent.Y) return;
  MoveColRow(Col(), Value, true, true);
  PlaceEditor();
}

void TQxCustomGrid::SetLeftCol(int Value) {
  if (Value != FLeftCol) SetFirstVisibleCell(Value, FTopRow);
}

void TQxCustomGrid::SetTopRow(int Value) {
  if (Value != FTopRow) SetFirstVisibleCell(FLeftCol, Value);
}

void TQxCustomGrid::ScrollCellIntoView(TGridCoord Cell) {
  if (!HandleAllocated()) return;
  TDrawInfo d;
  CalcDrawInfo(d);
  // Fixed cells count as visible on their axis at any scroll position, so moving to them scrolls
  // nothing on that axis.
  const bool colIn = Cell.X < FFixedCols || (Cell.X >= FLeftCol && Cell.X <= d.Horz.LastFullVisibleCell);
  const bool rowIn = Cell.Y < FFixedRows || (Cell.Y >= FTopRow && Cell.Y <= d.Vert.LastFullVisibleCell);
  if (colIn && rowIn) return;
  // Pending painting is done with the old first cells before they change.
  Update();
  const TGridCoord old{FLeftCol, FTopRow};
  auto firstShowing = [&](const TAxisInfo& A, int C, int Fixed) {
    // The largest first cell for which C is fully visible.
    const int room = A.GridExtent - A.FixedBoundary - (A.Cols ? 0 : GetFooterHeight()) + A.EffectiveLineWidth;
    int used = 0, first = C;
    for (int i = C; i >= Fixed; --i) {
      const int e = A.Extent(i);
      const int add = e > 0 ? e + A.EffectiveLineWidth : 0;
      // The cell itself is admitted even if it is larger than the room. With 65 pixels per column
      // and a room of 201, showing column 6 gives 4 as the first one: 6, 5 and 4 need 195.
      if (used + add > room && i != C) break;
      used += add;
      first = i;
    }
    return first;
  };
  if (Cell.X >= FFixedCols) {
    // A cell before the window becomes the first one; a cell behind it scrolls just far enough to
    // be the last one fully shown.
    if (Cell.X < FLeftCol)
      FLeftCol = Cell.X;
    else if (Cell.X > d.Horz.LastFullVisibleCell)
      FLeftCol = firstShowing(d.Horz, Cell.X, FFixedCols);
  }
  if (Cell.Y >= FFixedRows) {
    if (Cell.Y < FTopRow)
      FTopRow = Cell.Y;
    else if (Cell.Y > d.Vert.LastFullVisibleCell)
      FTopRow = firstShowing(d.Vert, Cell.Y, FFixedRows);
  }
  if (!(old == TGridCoord{FLeftCol, FTopRow})) FirstVisibleCellMoved(old);
}

// ---- Scrolling -------------------------------------------------------------------------------

void TQxCustomGrid::SetFirstVisibleCell(int ALeft, int ATop) {
  if (ALeft == FLeftCol && ATop == FTopRow) return;
  if (HandleAllocated()) Update();
  const TGridCoord old{FLeftCol, FTopRow};
  FLeftCol = ALeft == 0 ? 1 : ALeft;
  FTopRow = ATop;
  FirstVisibleCellMoved(old);
}

// Expects FLeftCol and FTopRow to be set already. The bars are brought in line first, and then the
// parts that lie over the cells follow.
void TQxCustomGrid::FirstVisibleCellMoved(TGridCoord Old) {
  SyncScrollPositions();
  // The contents move by the pixels between the old and the new first cells; here the window repaints.
  Invalidate();
  (void)Old;
  FirstVisibleCellChanged();
}

void TQxCustomGrid::FirstVisibleCellChanged() {
  // The editor is a window of its own and does not scroll along, so it is moved to the new bounds
  // of the current cell. The design frame is kept in pixels and needs the same.
  if (FEditorMode && FInplaceEdit) FInplaceEdit->InternalMove(CellBounds(Col(), Row()), false);
  RecalcDesignFrame();
  Invalidate();
}

bool TQxCustomGrid::HorzBarShown() const {
  // A bar with nothing to scroll is not shown, even if the style asks for it, and then takes no
  // space from the client rectangle.
  return (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && FHorzBar.Max > FHorzBar.Min;
}
bool TQxCustomGrid::VertBarShown() const {
  return (FOwnVertBar || FScrollBars == ssVertical || FScrollBars == ssBoth) && FVertBar.Max > FVertBar.Min;
}

void TQxCustomGrid::SetOwnVertBar(int Min, int Max, int Pos) {
  const bool wasShown = VertBarShown();
  // From this call on the vertical bar belongs to the descendant: the two Sync methods leave its
  // range and position alone.
  FOwnVertBar = true;
  FVertBar = {Min, Max, Pos};
  // A bar that appears or vanishes changes the client width, and with it the range of the
  // horizontal bar.
  if (wasShown != VertBarShown()) SyncScrollRanges();
  Invalidate();
}

// The scroll bars lie outside the cells' client rectangle: the paint clips to the whole
// control (the clip is the one client rectangle asked for before painting).
void TQxCustomGrid::PaintWindow(void* DC) {
  FWholeClip = true;
  try {
    TCustomControl::PaintWindow(DC);
  } catch (...) {
    // Takes back a request that GetClientRect did not use up, so that a later call does not get
    // the whole control by mistake.
    FWholeClip = false;
    throw;
  }
  FWholeClip = false;
}

TRect TQxCustomGrid::GetClientRect() const {
  TRect r = TCustomControl::GetClientRect();
  if (FWholeClip) {
    FWholeClip = false;
    return r;
  }
  // The bars' space is cut off here, so cell geometry, ClientWidth and hit tests that build on
  // this rectangle agree about where the cells end.
  if (VertBarShown()) r.Right = std::max(r.Left, r.Right - ScrollBarSize);
  if (HorzBarShown()) r.Bottom = std::max(r.Top, r.Bottom - ScrollBarSize);
  return r;
}

void TQxCustomGrid::SyncScrollPositions() {
  if (FColCount == 1) {
    FHorzBar.Pos = FColOffset;
  } else {
    const int maxCol = LargestFirstCell(true);
    // Maps the first column to 0..127. With one fixed column, first column 4 and largest first
    // column 10, this is 3 * 127 / 9, rounded to 42. If nothing can scroll the position is 0.
    FHorzBar.Pos = maxCol > FFixedCols ? MulDivRound(FLeftCol - FFixedCols, 127, maxCol - FFixedCols) : 0;
  }
  if (FOwnVertBar) return;
  const int maxRow = LargestFirstCell(false);
  FVertBar.Pos = maxRow > FFixedRows ? MulDivRound(FTopRow - FFixedRows, 127, maxRow - FFixedRows) : 0;
}

void TQxCustomGrid::SyncScrollRanges() {
  if (FScrollBars == ssNone) return;
  const TGridCoord old{FLeftCol, FTopRow};
  // The ranges are computed for the client as if no bar were present, then once more with the bars that show.
  for (int pass = 0; pass < 2; ++pass) {
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
      if (FColCount == 1) {
        // A single column scrolls by pixels, so its range is the part of its width that does not
        // fit and the position is the pixel offset.
        FHorzBar = {0, std::max(ColWidths(0) - ClientWidth(), 0), FColOffset};
        if (FColOffset > FHorzBar.Max) FColOffset = FHorzBar.Max;
      } else {
        const int maxCol = LargestFirstCell(true);
        FHorzBar.Min = 0;
        FHorzBar.Max = maxCol > FFixedCols ? 127 : 0;
        // After the window has grown or columns have gone, the first cell may lie too far along;
        // it is pulled back so that no needless empty space remains at the end.
        if (FLeftCol > maxCol) FLeftCol = std::max(maxCol, FFixedCols);
      }
    }
    if (!FOwnVertBar && (FScrollBars == ssVertical || FScrollBars == ssBoth)) {
      const int maxRow = LargestFirstCell(false);
      FVertBar.Min = 0;
      FVertBar.Max = maxRow > FFixedRows ? 127 : 0;
      if (FTopRow > maxRow) FTopRow = std::max(maxRow, FFixedRows);
    }
  }
  SyncScrollPositions();
  // Compares with the cells from before both passes, so the followers are told once and only if
  // something moved.
  if (!(old == TGridCoord{FLeftCol, FTopRow})) FirstVisibleCellMoved(old);
}

void TQxCustomGrid::ScrollMessage(bool Cols, int Code, int Pos) {
  // Using a bar gives the grid the focus as a press on a cell does, but not in the designer.
  if (Visible() && CanFocus() && TabStop() && !ComponentState().Contains(csDesigning) && !Focused()) SetFocus();
  if (Cols && FColCount == 1) {
    PixelScroll(Code, Pos);
    return;
  }
  TDrawInfo d;
  CalcDrawInfo(d);
  const TAxisInfo& a = Cols ? d.Horz : d.Vert;
  const int minV = Cols ? FFixedCols : FFixedRows;
  const int maxV = LargestFirstCell(Cols);
  const int first = Cols ? FLeftCol : FTopRow;
  int result = first;
  switch (Code) {
    case SB_LINEUP: result = first - 1; break;
    case SB_LINEDOWN: result = first + 1; break;
    case SB_PAGEUP: {
      // Back by as many cells as make the current first one the last one shown.
      int used = 0, n = 0;
      // With the first cell at 10, cells of 65 and a room of 201, cells 10, 9 and 8 need 195 and
      // cell 7 would pass the room. So 8 becomes the first cell and 10 the last. At least one cell
      // is moved even if none fits.
      const int room = a.GridExtent - a.FixedBoundary + a.EffectiveLineWidth;
      for (int i = first; i >= minV; --i) {
        const int e = a.Extent(i);
        used += e > 0 ? e + a.EffectiveLineWidth : 0;
        if (used > room) break;
        n = first - i;
      }
      result = first - std::max(n, 1);
      break;
    }
    // The last full cell becomes the first one, so one cell of the old page stays in view; the
    // minimum of 1 keeps very large cells from blocking the way.
    case SB_PAGEDOWN: result = first + std::max(a.LastFullVisibleCell - first, 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (Code == SB_THUMBTRACK && !FOptions.Contains(goThumbTracking)) return;
      // The reverse of the mapping in SyncScrollPositions: with a range of 1 to 10, position 42
      // gives 1 + 42 * 9 / 127, rounded to 4.
      result = minV + MulDivRound(Pos, maxV - minV, 127);
      break;
    case SB_TOP: result = minV; break;
    case SB_BOTTOM: result = maxV; break;
    default: return;
  }
  // The upper bound is raised to minV if necessary, because std::clamp requires bounds in order.
  result = std::clamp(result, minV, std::max(minV, maxV));
  if (Cols)
    SetFirstVisibleCell(result, FTopRow);
  else
    SetFirstVisibleCell(FLeftCol, result);
}

void TQxCustomGrid::PixelScroll(int Code, int Pos) {
  TDrawInfo d;
  CalcDrawInfo(d);
  // The farthest offset shows the column's right end at the client edge; a column that fits gives
  // 0 and cannot scroll.
  const int maxOfs = std::max(ColWidths(0) - ClientWidth(), 0);
  int ofs = FColOffset;
  switch (Code) {
    case SB_LINEUP: ofs -= Canvas()->TextWidth("0"); break;
    case SB_LINEDOWN: ofs += Canvas()->TextWidth("0"); break;
    case SB_PAGEUP: ofs -= ClientWidth() - d.Horz.FixedBoundary; break;
    case SB_PAGEDOWN: ofs += ClientWidth() - d.Horz.FixedBoundary; break;
    case SB_THUMBPOSITION: ofs = Pos; break;
    case SB_THUMBTRACK:
      if (!FOptions.Contains(goThumbTracking)) return;
      ofs = Pos;
      break;
    case SB_TOP: ofs = 0; break;
    case SB_BOTTOM: ofs = maxOfs; break;
    default: return;
  }
  ofs = std::clamp(ofs, 0, maxOfs);
  if (ofs == FColOffset) return;
  FColOffset = ofs;
  Invalidate();
  SyncScrollPositions();
}

// ---- Moving lines ----------------------------------------------------------------------------

void TQxCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  const bool hadWidths = !FColWidths.empty();
  if (hadWidths) {
    MoveItem(FColWidths, FromIndex, ToIndex);
    MoveItem(FTabStops, FromIndex, ToIndex);
  }
  // Current cell and anchor stay with their contents rather than with their numbers. With column 2
  // moved to 5, a current cell in column 3 becomes 2.
  FCurrent.X = Shifted(FCurrent.X, FromIndex, ToIndex);
  FAnchor.X = Shifted(FAnchor.X, FromIndex, ToIndex);
  // The editor's cell moves along too, so a later write back reaches the column the text came
  // from; -1 means no cell and is kept.
  if (FEditorCol >= 0) FEditorCol = Shifted(FEditorCol, FromIndex, ToIndex);
  Invalidate();
  // The hook runs when the grid's own indexes already describe the new order.
  ColumnWasMoved(FromIndex, ToIndex);
  if (hadWidths) ColumnWidthsUpdated();
  PlaceEditor();
}

void TQxCustomGrid::MoveRowTo(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  const bool hadHeights = !FRowHeights.empty();
  if (hadHeights) MoveItem(FRowHeights, FromIndex, ToIndex);
  FCurrent.Y = Shifted(FCurrent.Y, FromIndex, ToIndex);
  FAnchor.Y = Shifted(FAnchor.Y, FromIndex, ToIndex);
  if (FEditorRow >= 0) FEditorRow = Shifted(FEditorRow, FromIndex, ToIndex);
  RowWasMoved(FromIndex, ToIndex);
  if (hadHeights) RowHeightsUpdated();
  PlaceEditor();
}

void TQxCustomGrid::InsertOrDeleteLines(int Index, int Amount, bool Rows) {
  if (Amount == 0) return;
  int& count = Rows ? FRowCount : FColCount;
  std::vector<int>& sizes = Rows ? FRowHeights : FColWidths;
  const int def = Rows ? FDefaultRowHeight : FDefaultColWidth;
  // Amount is negative for a deletion, so Index - Amount is the first line after the deleted ones.
  // These checks come before the first change, so a refused call leaves the grid as it was.
  if (Amount < 0 && (Index < 0 || Index - Amount > count)) InvalidOp();
  if (Amount > 0 && (Index < 0 || Index > count)) InvalidOp();
  if (count + Amount > kMaxArrayCount) InvalidOp();
  const int oldCols = FColCount, oldRows = FRowCount;
  const TGridCoord oldCur = FCurrent;
  if (!sizes.empty()) {
    if (Amount > 0)
      sizes.insert(sizes.begin() + Index, size_t(Amount), def);
    else
      sizes.erase(sizes.begin() + Index, sizes.begin() + Index - Amount);
  }
  count += Amount;
  int& cur = Rows ? FCurrent.Y : FCurrent.X;
  int& anc = Rows ? FAnchor.Y : FAnchor.X;
  auto follow = [&](int& p) {
    // Deleting 3 lines at 2 moves position 7 to 4, puts position 3, which is gone, on 2, and
    // leaves 1 alone. Inserting 2 lines at 2 moves position 2 to 4.
    if (Amount > 0 && p >= Index)
      p += Amount;
    else if (Amount < 0 && p >= Index - Amount)
      p += Amount;
    else if (Amount < 0 && p >= Index)
      p = Index;
    p = std::clamp(p, 0, std::max(count - 1, 0));
  };
  follow(cur);
  follow(anc);
  Invalidate();
  GridSizeChanged(oldCols, oldRows);
  if (!(oldCur == FCurrent)) MoveColRow(FCurrent.X, FCurrent.Y, true, true);
}

// ---- Editor ----------------------------------------------------------------------------------

TInplaceEdit* TQxCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

bool TQxCustomGrid::HasInputFocus() {
  // Asks for the form's active control, so the grid also counts as focused while its form is in
  // the background. Without a form the real focus decides.
  if (TCustomForm* f = GetParentForm(this)) return f->ActiveControl() == this;
  return Focused();
}

bool TQxCustomGrid::CanEditShowOnChar() {
  // Tells whether an editor could be shown at all, without asking for editing mode. CanEditShow
  // adds the mode, while typing a character uses this test because it turns the mode on itself.
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && !ComponentState().Contains(csDesigning) &&
         HandleAllocated() && (FOptions.Contains(goAlwaysShowEditor) || HasInputFocus());
}

bool TQxCustomGrid::CanEditShow() { return FEditorMode && CanEditShowOnChar(); }

void TQxCustomGrid::PrepareEditor() {
  // Remembers the cell the text belongs to. Write backs go to this cell, even if the current cell
  // has moved on since.
  FEditorCol = FCurrent.X;
  FEditorRow = FCurrent.Y;
  FCanEditModify = FInplaceEdit->MaxLength() != -1;
  // An editor bound to no field shows the cell's text (a data grid binds it to the column's field).
  if (!FInplaceEdit->Bound()) {
    const std::string mask = GetCellEditMask(FCurrent.X, FCurrent.Y);
    FInplaceEdit->SetPict(mask);
    FInplaceEdit->SetText(GetCellEditText(FCurrent.X, FCurrent.Y));
    // Loading the text is not an edit by the user, so the flag is cleared after SetText.
    FInplaceEdit->SetModified(false);
  }
  FInplaceEdit->SelectAll();
}

void TQxCustomGrid::PlaceEditor() {
  // May be called after any change of cell, size or focus: it does nothing while the editor must
  // not show, creates it on first need and otherwise moves it.
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetHost(this);
    FInplaceEdit->SetParent(this);
    PrepareEditor();
  } else if (FEditorCol != FCurrent.X || FEditorRow != FCurrent.Y) {
    // Hiding writes the text back to the old cell and must come before PrepareEditor, which
    // replaces both the remembered cell and the text.
    HideEditorWindow();
    PrepareEditor();
  }
  // Asked again because the write back in between can have switched editing off.
  if (CanEditShow()) FInplaceEdit->InternalMove(CellBounds(FCurrent.X, FCurrent.Y), true);
}

void TQxCustomGrid::HideEditorWindow() {
  if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
  try {
    WriteBackEditorText();
  } catch (...) {
    // The editor disappears even when the text is refused with an exception, which then goes on to
    // the caller.
    FInplaceEdit->Hide();
    throw;
  }
  FInplaceEdit->Hide();
}

void TQxCustomGrid::WriteBackEditorText() {
  if (!FInplaceEdit || FEditorCol == -1 || FEditorRow == -1) return;
  // The descendant can hold back the text, and then the cell keeps its old value without an error.
  if (!CanWriteBackEditor(FInplaceEdit)) return;
  FInplaceEdit->TakeShownText();
  PutCellEditText(FEditorCol, FEditorRow, FInplaceEdit->GetText());
}

void TQxCustomGrid::CloseEditor() {
  // The mode goes off before the text is written back. A PlaceEditor called on the way then finds
  // editing closed and does not show the window again.
  FEditorMode = false;
  HideEditorWindow();
}

void TQxCustomGrid::OpenEditor() {
  FEditorMode = true;
  PlaceEditor();
}

void TQxCustomGrid::SetEditorMode(bool Value) {
  if (Value)
    OpenEditor();
  else
    CloseEditor();
}

void TQxCustomGrid::RefreshEditor() {
  if (!FInplaceEdit) return;
  WriteBackEditorText();
  // With the remembered cell set to the current one, PlaceEditor sees no change of cell: it moves
  // the editor but does not load the text again.
  FEditorCol = FCurrent.X;
  FEditorRow = FCurrent.Y;
  PlaceEditor();
}

void TQxCustomGrid::ShowEditorChar(char Ch) {
  // The editor has to exist before the character can be posted to it; in this way the key that
  // opens the editor is also its first input.
  OpenEditor();
  if (FInplaceEdit && FInplaceEdit->HandleAllocated())
    PostMessage(FInplaceEdit->Handle(), WM_CHAR, WPARAM(uint8_t(Ch)), 0);
}

void TQxCustomGrid::ColumnWidthsUpdated() {
  // Scroll ranges come first, as they can change the first visible cell and so the place of the
  // editor.
  SyncScrollRanges();
  if (FEditorMode && FInplaceEdit && FInplaceEdit->GetModified()) UpdateData();
  PlaceEditor();
}

void TQxCustomGrid::RowHeightsUpdated() {
  SyncScrollRanges();
  PlaceEditor();
}

void TQxCustomGrid::AutoScrollStep(int Direction) {
  // Moves the anchor by one cell in each direction asked for and stops at the edges of the
  // scrollable cells. ExtendSelection scrolls the new corner into view.
  TGridCoord a = FAnchor;
  if ((Direction & asLeft) && a.X > FFixedCols) --a.X;
  if ((Direction & asRight) && a.X < FColCount - 1) ++a.X;
  if ((Direction & asUp) && a.Y > FFixedRows) --a.Y;
  if ((Direction & asDown) && a.Y < FRowCount - 1) ++a.Y;
  if (!(a == FAnchor)) ExtendSelection(a);
}

void TQxCustomGrid::DoExit() {
  TCustomControl::DoExit();
  if (!FOptions.Contains(goAlwaysShowEditor)) CloseEditor();
}

// ---- Design time -----------------------------------------------------------------------------

void TQxCustomGrid::NotifyDesigner() {
  if (!ComponentState().Contains(csDesigning) || !HandleAllocated()) return;
  if (TCustomForm* f = GetParentForm(this))
    if (f->Designer()) f->Designer()->Modified();
}

void TQxCustomGrid::SelectDesignColumn(int ACol) {
  FDesignCol = ACol;
  TDrawInfo d;
  CalcDrawInfo(d);
  int left = d.Horz.FixedBoundary;
  for (int i = FLeftCol; i < ACol; ++i) {
    const int e = ColWidths(i);
    if (e > 0) left += e + d.Horz.EffectiveLineWidth;
  }
  // A column scrolled off to the left gets 0 as its right edge. The frame is then empty and Paint
  // leaves it out.
  const int right = ACol >= FLeftCol ? left + ColWidths(ACol) : 0;
  FDesignFrame = TRect{left, 0, right, GetRowHeights(0)};
}

// ---- Mouse -----------------------------------------------------------------------------------

bool TQxCustomGrid::SizingTest(int X, int Y, bool Designing, TGridState& State, int& Index, int& Pos, int& Ofs) {
  TDrawInfo d;
  CalcDrawInfo(d);
  // In the designer additional options apply to the test, so lines can be sized there even if the
  // running grid forbids it.
  const TGridOptions opts = Designing ? FOptions + FDesignOptionsBoost : FOptions;
  auto scan = [&](const TAxisInfo& A, int P) -> bool {
    const int lw = A.EffectiveLineWidth;
    // The sensitive band is at least 7 pixels wide. With a line of 1 it begins 3 pixels before the
    // edge and ends 3 behind it; a line of 7 or more is its own band.
    const int band = lw >= 7 ? lw : 7;
    const int before = lw >= 7 ? 0 : (7 - lw) / 2;
    int edge = A.FixedBoundary;
    for (int i = A.FirstGridCell; i <= A.LastFullVisibleCell + 1 && i < A.GridCellCount; ++i) {
      const int e = A.Extent(i);
      if (e <= 0) continue;
      edge += e;
      const bool counts = edge < A.GridExtent || (i <= A.LastFullVisibleCell && A.GridBoundary == A.GridExtent) ||
                          edge + lw <= A.GridExtent;
      if (counts && P >= edge - before && P < edge - before + band) {
        Index = i;
        Pos = edge;
        // The distance between press and edge is kept, and MouseMove adds it again, so the mark
        // does not jump to the pointer when the drag begins.
        Ofs = edge - P;
        return true;
      }
      edge += lw;
      if (edge > A.GridExtent) break;
    }
    return false;
  };
  // Columns are sized in the fixed rows and rows in the fixed columns, so a grid without fixed
  // rows has no place to size its columns.
  if (opts.Contains(goColSizing) && Y < d.Vert.FixedBoundary && X >= d.Horz.FixedBoundary) {
    if (scan(d.Horz, X)) {
      State = gsColSizing;
      return true;
    }
  }
  if (opts.Contains(goRowSizing) && X < d.Horz.FixedBoundary && Y >= d.Vert.FixedBoundary) {
    if (scan(d.Vert, Y)) {
      State = gsRowSizing;
      return true;
    }
  }
  return false;
}

void TQxCustomGrid::PressSteps(TMouseButton Button, TShiftState Shift, int X, int Y, bool Design, bool& Ended) {
  Ended = false;
  const bool designing = ComponentState().Contains(csDesigning);
  const bool frameWas = FFrameRemembered;
  // a. sizing
  TGridState st;
  // The members are passed as results, so a hit leaves index, position and offset ready for
  // MouseMove and MouseUp. With Design set, the steps below skip the marks, the timer and the
  // click.
  if (SizingTest(X, Y, designing, st, FSizingIndex, FSizingPos, FSizingOfs)) {
    FGridState = st;
    if (!Design) DrawSizingMark();
    if (designing && frameWas && FDesignCol != 0) FDesignFrameOn = true;
    Ended = true;
    return;
  }
  // b. the cell under the press
  const TGridCoord cell = CellAtPoint(X, Y);
  if (cell.Y == -1) {
    if (!Design) PlaceEditor();
    return;
  }
  // c. fixed cells
  if (cell.X < FFixedCols || cell.Y < FFixedRows) {
    if (cell.X < FFixedCols && cell.Y >= FFixedRows && FOptions.Contains(goRowMoving)) {
      FGridState = gsRowMoving;
      // Start and target are equal at first; MouseUp moves the line only if they differ by then.
      FMoveIndex = FMovePos = cell.Y;
      if (!Design) {
        Update();
        DrawMoveMark();
        StartTimer();
      }
    } else if (cell.Y < FFixedRows && (cell.X >= FFixedCols || (Design && cell.X >= 1))) {
      if (designing) {
        FDesignCol = cell.X;
        FDesignFrameOn = true;
        RecalcDesignFrame();
      }
      if (designing || FOptions.Contains(goColMoving)) {
        FGridState = gsColMoving;
        FMoveIndex = FMovePos = cell.X;
        if (!Design) {
          Update();
          DrawMoveMark();
          StartTimer();
        }
      }
    }
    return;
  }
  // d. editing
  if (FOptions.Contains(goEditing)) {
    // A press on the current cell opens the editor, while a press on another cell only moves there
    // and shows the editor if editing mode was on already.
    if (cell == FCurrent)
      OpenEditor();
    else {
      MoveColRow(cell.X, cell.Y, true, true);
      PlaceEditor();
    }
    if (!Design) Click();
    return;
  }
  // e. selecting
  FGridState = gsSelecting;
  if (!Design) StartTimer();
  // With Shift the current cell stays and the pressed cell becomes the other corner of the
  // selection.
  if (Shift.Contains(ssShift))
    ExtendSelection(cell);
  else
    MoveColRow(cell.X, cell.Y, true, true);
  (void)Button;
}

void TQxCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  bool barHandled = false;
  // The bars are part of the control's own surface, so a press on them must be taken out before it
  // is read as a press on a cell.
  BarPress(X, Y, barHandled);
  if (barHandled) return;
  FLastMouse = {X, Y};
  const bool designing = ComponentState().Contains(csDesigning);
  // Handlers called below may destroy the grid. After such a call the watch is asked first, and no
  // member is touched once the control is gone.
  TControlWatch watch(this);
  if (designing) {
    // The frame is switched off for the time of the press and PressSteps turns it on again where
    // it belongs; the old state is kept for the sizing case.
    FFrameRemembered = FDesignFrameOn;
    FDesignFrameOn = false;
  } else {
    TCustomForm* form = GetParentForm(this);
    if (CanFocus() || !form) {
      SetFocus();
      if (watch.Gone()) return;
      // If the form gave the focus to another control, for instance because leaving the old one
      // failed, the press is abandoned and the mouse released.
      if (form && form->ActiveControl() != this) {
        SetMouseCapture(false);
        return;
      }
    }
  }
  // The second press of a double click would begin a new selection or move, so it goes to the
  // inherited handler alone.
  if (!(Button == mbLeft && Shift.Contains(ssDouble))) {
    bool ended = false;
    PressSteps(Button, Shift, X, Y, false, ended);
    if (watch.Gone()) return;
  }
  try {
    TCustomControl::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    if (watch.Gone()) return;
    if (FGridState == gsColMoving || FGridState == gsRowMoving) {
      FMoveMarkShown = false;
      Invalidate();
    }
  }
}

void TQxCustomGrid::DesignPress(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FFrameRemembered = FDesignFrameOn;
  bool ended = false;
  PressSteps(Button, Shift, X, Y, true, ended);
  if (FDesignFrameOn) Invalidate();
}

void TQxCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FBarDrag >= 0) {
    const bool horz = FBarDrag == 0;
    const TRect c = TCustomControl::GetClientRect();
    const int length = horz ? ClientWidth() - 2 * ScrollBarSize : ClientHeight() - 2 * ScrollBarSize;
    int size = 0;
    BarThumb(horz, length, size);
    // The grab offset is taken off, so the thumb keeps its place under the pointer.
    const int p = (horz ? X - ScrollBarSize : Y - ScrollBarSize) - FBarGrab;
    const TScrollBarInfo& b = horz ? FHorzBar : FVertBar;
    const int span = std::max(length - size, 1);
    // The reverse of BarThumb. With a free span of 175, a thumb at 70 and a range of 0 to 127 the
    // position is 70 * 127 / 175, rounded to 51.
    const int pos = b.Min + MulDivRound(std::clamp(p, 0, span), b.Max - b.Min, span);
    (void)c;
    FBarTrack = pos;
    // A bar the descendant keeps follows the drag itself (its owner moves only at the release).
    if (!horz && FOwnVertBar && FVertBar.Pos != pos) {
      FVertBar.Pos = pos;
      Invalidate();
    }
    Perform(horz ? WM_HSCROLL : WM_VSCROLL, WPARAM(SB_THUMBTRACK) | (WPARAM(uint32_t(pos)) << 16), 0);
    return;
  }
  FLastMouse = {X, Y};
  {
    // The sizing cursors over a boundary and while sizing.
    TGridState st = FGridState;
    int idx, pos, ofs;
    // Tests for a boundary only while nothing is in progress. During sizing the state itself
    // chooses the cursor, which therefore stays when the pointer leaves the line.
    if (st == gsNormal && !SizingTest(X, Y, ComponentState().Contains(csDesigning), st, idx, pos, ofs)) st = gsNormal;
    SetCursor(st == gsRowSizing ? crVSplit : st == gsColSizing ? crHSplit : crDefault);
  }
  TDrawInfo d;
  CalcDrawInfo(d);
  switch (FGridState) {
    case gsSelecting:
    case gsColMoving:
    case gsRowMoving: {
      const TGridCoord cell = CellAtPoint(X, Y);
      const bool inArea = cell.X >= FFixedCols && cell.Y >= FFixedRows && cell.X <= d.Horz.LastFullVisibleCell + 1 &&
                          cell.Y <= d.Vert.LastFullVisibleCell + 1;
      if (FGridState == gsSelecting) {
        if (inArea && !(cell == FAnchor)) ExtendSelection(cell);
      } else if (FGridState == gsColMoving) {
        // The raw position goes along with the cell, because outside the cells the cell is -1 and
        // TrackMove has to tell by the position which side was left.
        TrackMove(X, CellFromPos(d.Horz, X));
      } else {
        TrackMove(Y, CellFromPos(d.Vert, Y));
      }
      break;
    }
    case gsColSizing:
    case gsRowSizing:
      // The mark is toggled off at the old position and on at the new one; the two calls have to
      // stay on both sides of the assignment.
      DrawSizingMark();
      FSizingPos = (FGridState == gsRowSizing ? Y : X) + FSizingOfs;
      DrawSizingMark();
      break;
    default: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TQxCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FBarDrag >= 0) {
    const bool horz = FBarDrag == 0;
    FBarDrag = -1;
    // The position where the thumb was let go, whole (the message's 16 bits hold a bar of 0..127 only).
    Perform(horz ? WM_HSCROLL : WM_VSCROLL, WPARAM(SB_THUMBPOSITION) | (WPARAM(uint32_t(FBarTrack)) << 16), 0);
    return;
  }
  const bool designing = ComponentState().Contains(csDesigning);
  const TGridState state = FGridState;
  // The state is reset before the work below, so handlers called from there find a grid with no
  // drag in progress.
  FGridState = gsNormal;
  TControlWatch watch(this);
  switch (state) {
    case gsSelecting:
      // Selecting is switched on once more for a last MouseMove, so the release point itself still
      // counts towards the selection.
      FGridState = gsSelecting;
      MouseMove(Shift, X, Y);
      FGridState = gsNormal;
      StopTimer();
      PlaceEditor();
      if (watch.Gone()) return;
      Click();
      if (watch.Gone()) return;
      break;
    case gsColSizing:
    case gsRowSizing: {
      FSizingMarkShown = false;
      Invalidate();
      TDrawInfo d;
      CalcDrawInfo(d);
      const TAxisInfo& a = state == gsColSizing ? d.Horz : d.Vert;
      int index = FSizingIndex;
      int start = CellStart(a, index);
      // FSizingPos is the new far edge. With a start of 76 and a position of 140 the size becomes
      // 64.
      int size = FSizingPos - start;
      // An edge dragged past the start of its own line sizes the line before it. With starts 11
      // and 76 and a position of 50, the column at 11 gets a width of 39.
      if (size < 0 && index > 0) {
        --index;
        start = CellStart(a, index);
        size = FSizingPos - start;
      }
      // Sizes below 2 are dropped and the line keeps its old size, so a line cannot be dragged
      // down to nothing.
      if (size >= 2) {
        if (state == gsColSizing)
          SetColWidths(index, size);
        else
          SetRowHeights(index, size);
        NotifyDesigner();
      }
      if (designing) RecalcDesignFrame();
      break;
    }
    case gsColMoving:
    case gsRowMoving:
      if (designing && FDesignDblClick)
        FDesignDblClick = false;
      else
        FMoveMarkShown = false;
      Invalidate();
      StopTimer();
      // A press on a title without a drag ends here with equal positions and moves nothing.
      if (FMovePos != FMoveIndex) {
        if (state == gsColMoving)
          MoveColumn(FMoveIndex, FMovePos);
        else
          MoveRowTo(FMoveIndex, FMovePos);
        NotifyDesigner();
      }
      if (designing && state == gsColMoving) {
        FDesignCol = FMovePos;
        RecalcDesignFrame();
      }
      if (FEditorMode && FInplaceEdit && FInplaceEdit->GetModified()) UpdateData();
      PlaceEditor();
      break;
    default: PlaceEditor(); break;
  }
  if (watch.Gone()) return;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TQxCustomGrid::TrackMove(int Pos, int Cell) {
  TDrawInfo d;
  CalcDrawInfo(d);
  const bool cols = FGridState == gsColMoving;
  const TAxisInfo& a = cols ? d.Horz : d.Vert;
  const int count = cols ? FColCount : FRowCount;
  const int fixed = cols ? FFixedCols : FFixedRows;
  // Nothing to do while the target stays the same, or when the pointer is beyond an end that the
  // target has reached already. Returning here avoids toggling the mark.
  if (Cell == FMovePos || (FMovePos == fixed && Pos < a.FixedBoundary) ||
      (FMovePos == count - 1 && Pos > a.GridBoundary)) {
    RecalcDesignFrame();
    return;
  }
  DrawMoveMark();
  if (Pos < a.FixedBoundary) {
    const int first = cols ? FLeftCol : FTopRow;
    // The timer repeats this call while the pointer rests outside, so the grid goes on scrolling
    // one cell at a time until the first scrollable cell is reached.
    if (FMovePos > fixed && first > fixed) {
      if (cols)
        SetFirstVisibleCell(first - 1, FTopRow);
      else
        SetFirstVisibleCell(FLeftCol, first - 1);
    }
    FMovePos = cols ? FLeftCol : FTopRow;
  } else if (Pos >= a.FullVisBoundary) {
    // Scrolls only once the target is the last full cell. The first step beyond the edge just
    // takes the target there, and the following ones scroll.
    if (FMovePos == a.LastFullVisibleCell && a.LastFullVisibleCell < count - 1) {
      if (cols)
        SetFirstVisibleCell(FLeftCol + 1, FTopRow);
      else
        SetFirstVisibleCell(FLeftCol, FTopRow + 1);
    }
    // The scroll has made the earlier measurements stale, so the last full cell is taken from a
    // fresh calculation.
    TDrawInfo d2;
    CalcDrawInfo(d2);
    FMovePos = (cols ? d2.Horz : d2.Vert).LastFullVisibleCell;
  } else if (Cell >= 0) {
    FMovePos = std::max(Cell, fixed);
  }
  DrawMoveMark();
  RecalcDesignFrame();
}

void TQxCustomGrid::StartTimer() {
  // The flag holds whether SetTimer succeeded, and prevents a second start while the timer runs.
  if (HandleAllocated() && !FTimerOn) FTimerOn = SetTimer(Handle(), kTimerId, kTimerMs) != 0;
}

void TQxCustomGrid::StopTimer() {
  // A timer ends with its window, so without a handle clearing the flag is enough.
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kTimerId);
  FTimerOn = false;
}

void TQxCustomGrid::TimerTick() {
  // Works with the last known pointer position, because no mouse messages arrive while the pointer
  // rests outside the grid.
  const TPoint p = FLastMouse;
  TDrawInfo d;
  CalcDrawInfo(d);
  if (FGridState == gsSelecting) {
    // The directions are bits, so a pointer beyond a corner scrolls both ways in one step.
    int dir = 0;
    if (p.X < d.Horz.FixedBoundary) dir |= asLeft;
    if (p.X > d.Horz.GridBoundary) dir |= asRight;
    if (p.Y < d.Vert.FixedBoundary) dir |= asUp;
    if (p.Y > d.Vert.GridBoundary) dir |= asDown;
    if (dir) AutoScrollStep(dir);
  } else if (FGridState == gsColMoving) {
    TrackMove(p.X, CellFromPos(d.Horz, p.X));
  } else if (FGridState == gsRowMoving) {
    TrackMove(p.Y, CellFromPos(d.Vert, p.Y));
  }
}

// XOR marks: drawing a mark twice removes it; the paint draws the marks that are on.
void TQxCustomGrid::DrawSizingMark() {
  FSizingMarkShown = !FSizingMarkShown;
  Invalidate();
}

void TQxCustomGrid::DrawMoveMark() {
  FMoveMarkShown = !FMoveMarkShown;
  Invalidate();
}

// ---- Keys ------------------------------------------------------------------------------------

void TQxCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  TCustomControl::KeyDown(Key, Shift);
  // A handler may have destroyed the grid or set Key to 0, which means it has dealt with the key.
  if (watch.Gone() || Key == 0) return;
  if (!AcceptsNavigationKey(Key, Shift)) Key = 0;
  if (Key == 0) return;
  TDrawInfo d;
  CalcDrawInfo(d);
  // A page is one less than the number of cells fully shown, at least 1. With rows 5 to 14 in view
  // it is 9, so one row of the old page stays visible.
  const int pageW = std::max(d.Horz.LastFullVisibleCell - FLeftCol, 1);
  const int pageH = std::max(d.Vert.LastFullVisibleCell - FTopRow, 1);
  TGridCoord cell = FCurrent;
  TGridCoord first{FLeftCol, FTopRow};
  const bool rowSel = FOptions.Contains(goRowSelect);
  bool handled = true;
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_HOME: cell = {FFixedCols, FFixedRows}; break;
      case VK_END: cell = {RowEndCol(), FRowCount - 1}; break;
      case VK_PRIOR: cell.Y = FTopRow; break;
      case VK_NEXT: cell.Y = d.Vert.LastFullVisibleCell; break;
      case VK_LEFT:
        if (!rowSel) {
          cell.X -= pageW;
          first.X -= pageW;
        }
        break;
      case VK_RIGHT:
        if (!rowSel) {
          cell.X += pageW;
          first.X += pageW;
        }
        break;
      // Ctrl with the up and down keys changes only the first visible row; the current cell stays,
      // even if it leaves the view.
      case VK_UP: first.Y -= 1; break;
      case VK_DOWN: first.Y += 1; break;
      default: handled = false; break;
    }
  } else {
    switch (Key) {
      case VK_TAB:
        if (!Shift.Contains(ssAlt)) {
          bool back = Shift.Contains(ssShift);
          const int start = cell.X;
          do {
            if (back) {
              if (cell.X > FFixedCols)
                --cell.X;
              else {
                cell.X = FColCount - 1;
                cell.Y = cell.Y > FFixedRows ? cell.Y - 1 : FRowCount - 1;
              }
              back = false; // further steps go forward
              if (GetTabStops(cell.X) || cell.X == start) break;
              continue;
            }
            if (cell.X < FColCount - 1)
              ++cell.X;
            else {
              cell.X = FFixedCols;
              cell.Y = cell.Y < FRowCount - 1 ? cell.Y + 1 : FFixedRows;
            }
          } while (!GetTabStops(cell.X) && cell.X != start);
        }
        break;
      case VK_PRIOR:
        // Cell and first row move by the same amount, so the current cell keeps its place in the
        // window except near the ends, where the two are limited separately.
        cell.Y -= pageH;
        first.Y -= pageH;
        break;
      case VK_NEXT:
        cell.Y += pageH;
        first.Y += pageH;
        break;
      case VK_HOME:
        if (rowSel)
          cell.Y = FFixedRows;
        else
          cell.X = FFixedCols;
        break;
      case VK_END:
        if (rowSel)
          cell.Y = FRowCount - 1;
        else
          cell.X = RowEndCol();
        break;
      case VK_LEFT:
        if (rowSel)
          --cell.Y;
        else
          --cell.X;
        break;
      case VK_RIGHT:
        if (rowSel)
          ++cell.Y;
        else
          ++cell.X;
        break;
      case VK_UP: --cell.Y; break;
      case VK_DOWN: ++cell.Y; break;
      case VK_F2: SetEditorMode(true); return;
      default: handled = false; break;
    }
  }
  if (!handled) return;
  const int maxLeft = LargestFirstCell(true), maxTop = LargestFirstCell(false);
  // The steps above may run past the ends; the limits are applied here for all keys at once. The
  // inner maximum keeps the bounds in order for std::clamp when no cell can scroll.
  first.X = std::clamp(first.X, FFixedCols, std::max(FFixedCols, maxLeft));
  first.Y = std::clamp(first.Y, FFixedRows, std::max(FFixedRows, maxTop));
  // Scrolls before the current cell moves. ScrollCellIntoView then measures the new window and
  // scrolls again only if the cell is still outside.
  if (!(first == TGridCoord{FLeftCol, FTopRow})) SetFirstVisibleCell(first.X, first.Y);
  cell.X = std::clamp(cell.X, FFixedCols, std::max(FFixedCols, FColCount - 1));
  cell.Y = std::clamp(cell.Y, FFixedRows, std::max(FFixedRows, FRowCount - 1));
  if (!(cell == FCurrent)) {
    // With Shift the anchor stays, so in a grid with range selection the keys stretch the
    // selection.
    MoveColRow(cell.X, cell.Y, !Shift.Contains(ssShift), true);
    if (watch.Gone()) return;
    PlaceEditor();
  }
}

void TQxCustomGrid::KeyUp(uint16_t& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }

void TQxCustomGrid::KeyPress(char& Key) {
  TControlWatch watch(this);
  TCustomControl::KeyPress(Key);
  if (watch.Gone()) return;
  // Enter opens and closes the editor. A grid whose editor is always shown passes the key on
  // untouched.
  if (FOptions.Contains(goAlwaysShowEditor) || Key != '\r') return;
  if (FInplaceEdit && FInplaceEdit->Visible()) {
    HideEditorWindow(); // EditorMode stays on: the next cell placed shows the editor again
  } else if (!FEditorMode) {
    OpenEditor();
  }
  Key = 0;
}

// ---- Messages --------------------------------------------------------------------------------

void TQxCustomGrid::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      TCustomControl::WndProc(Message);
      // Set after the inherited handling, since the press itself may have just created the editor.
      if (FInplaceEdit) FInplaceEdit->ClickTime = TInplaceEdit::MessageTimeNow();
      return;
    case WM_KILLFOCUS: {
      TControlWatch watch(this);
      TCustomControl::WndProc(Message);
      if (watch.Gone()) return;
      Invalidate();
      // WParam names the window that receives the focus. If that is the editor it has to stay, or
      // it would vanish in the moment it is entered.
      if (FInplaceEdit && FInplaceEdit->Parent() &&
          !(FInplaceEdit->HandleAllocated() && HWND(Message.WParam) == FInplaceEdit->Handle()))
        HideEditorWindow();
      return;
    }
    case WM_SETFOCUS: {
      TControlWatch watch(this);
      TCustomControl::WndProc(Message);
      if (watch.Gone()) return;
      // Here WParam names the window that lost the focus. When it comes back from the editor,
      // placing the editor again would send it straight back.
      if (FInplaceEdit && (!FInplaceEdit->Parent() ||
                           (FInplaceEdit->HandleAllocated() && HWND(Message.WParam) == FInplaceEdit->Handle())))
        return;
      Invalidate();
      PlaceEditor();
      return;
    }
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      // A new size changes how many cells fit, and with it the ranges, possibly the first cells
      // and the place of the editor.
      SyncScrollRanges();
      return;
    case CM_CANCELMODE:
      if (FInplaceEdit) FInplaceEdit->WndProc(Message);
      break;
    case CM_FONTCHANGED:
      if (FInplaceEdit) FInplaceEdit->Font()->Assign(*Font());
      break;
    default: break;
  }
  TCustomControl::WndProc(Message);
}

void TQxCustomGrid::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS;
      // With row selection the grid asks for the arrow keys only; Tab and characters are then left
      // to the dialog handling.
      if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
      }
      return;
    case WM_CHAR: {
      const uint8_t ch = uint8_t(Message.WParam);
      // Backspace (8) and characters from 32 up begin editing. In an editable grid they are used
      // up here even if the editor cannot be shown.
      if (FOptions.Contains(goEditing) && (ch == 8 || ch >= 32)) {
        if (CanEditShowOnChar()) ShowEditorChar(char(ch));
        return;
      }
      break;
    }
    case WM_COMMAND:
      if (FInplaceEdit && FInplaceEdit->HandleAllocated() && HWND(Message.LParam) == FInplaceEdit->Handle()) {
        // The notification code is in the high word. A change is written back at once, and losing
        // the focus writes only text that was modified.
        const int code = int((Message.WParam >> 16) & 0xFFFF);
        if (code == EN_CHANGE)
          WriteBackEditorText();
        else if (code == EN_KILLFOCUS && FInplaceEdit->GetModified())
          WriteBackEditorText();
        return;
      }
      break;
    case WM_NCHITTEST:
      TCustomControl::DefaultHandler(Message);
      // The coordinates are signed 16-bit values; without the casts a point on a monitor left of
      // or above the main one would become a large positive number.
      FHitTest = ScreenToClient(TPoint{int16_t(Message.LParam & 0xFFFF), int16_t((Message.LParam >> 16) & 0xFFFF)});
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The position has just the 16 high bits of WParam here, which is enough for a bar of
      // 0..127.
      ScrollMessage(Message.Msg == WM_HSCROLL, int(Message.WParam & 0xFFFF), int((Message.WParam >> 16) & 0xFFFF));
      return;
    case WM_TIMER:
      if (Message.WParam == kTimerId) {
        TimerTick();
        return;
      }
      break;
    case CM_CTL3DCHANGED:
      TCustomControl::DefaultHandler(Message);
      if (HandleAllocated()) RecreateWnd();
      return;
    case CM_DESIGNHITTEST:
      // A result of 1 on a sizing line lets the press through to the grid in the designer, so its
      // lines can be dragged there.
      Message.Result =
          IsOnSizingLine(int16_t(Message.LParam & 0xFFFF), int16_t((Message.LParam >> 16) & 0xFFFF)) ? 1 : 0;
      return;
    case CM_WANTSPECIALKEY:
      TCustomControl::DefaultHandler(Message);
      // Claims Enter for an editable grid, so it reaches KeyPress instead of pressing the form's
      // default button.
      if (FOptions.Contains(goEditing) && Message.WParam == VK_RETURN) Message.Result = 1;
      return;
    default: break;
  }
  TCustomControl::DefaultHandler(Message);
}

// ---- Scroll bars inside the control ------------------------------------------------------------

int TQxCustomGrid::BarThumb(bool Horz, int Length, int& Size) const {
  const TScrollBarInfo& b = Horz ? FHorzBar : FVertBar;
  const int span = b.Max - b.Min;
  // A size of 0 means there is no thumb; PaintBars then draws none.
  if (span <= 0 || Length <= 0) {
    Size = 0;
    return 0;
  }
  // The thumb has an eighth of the track, at least 8 pixels and at most the track itself. A track
  // of 200 gives 25, and position 64 of 0..127 puts it at 64 * 175 / 127, rounded to 88.
  Size = std::max(8, Length / 8);
  if (Size >= Length) Size = Length;
  return MulDivRound(b.Pos - b.Min, Length - Size, span);
}

void TQxCustomGrid::BarPress(int X, int Y, bool& Handled) {
  Handled = false;
  const TRect c = GetClientRect();
  auto press = [&](bool horz, int offset, int length) {
    int size = 0;
    const int thumb = BarThumb(horz, length - 2 * ScrollBarSize, size);
    const UINT msg = horz ? WM_HSCROLL : WM_VSCROLL;
    // The tests go from the start of the bar to its end, so each one can rely on the ones before:
    // arrow, arrow at the end, track before the thumb, track behind it, and last the thumb itself.
    if (offset < ScrollBarSize)
      Perform(msg, SB_LINEUP, 0);
    else if (offset >= length - ScrollBarSize)
      Perform(msg, SB_LINEDOWN, 0);
    else if (offset - ScrollBarSize < thumb)
      Perform(msg, SB_PAGEUP, 0);
    else if (offset - ScrollBarSize >= thumb + size)
      Perform(msg, SB_PAGEDOWN, 0);
    else {
      // Starts a drag: 0 stands for the horizontal bar, 1 for the vertical one and a negative
      // value for none. The track position begins at the present one, so a release without a move
      // changes nothing.
      FBarDrag = horz ? 0 : 1;
      FBarGrab = offset - ScrollBarSize - thumb;
      FBarTrack = (horz ? FHorzBar : FVertBar).Pos;
    }
    Handled = true;
  };
  // The client rectangle already excludes the bars, so they begin at its bottom and right edges.
  // The corner between the two bars belongs to neither.
  if (HorzBarShown() && Y >= c.Bottom && X < c.Right)
    press(true, X, c.Width());
  else if (VertBarShown() && X >= c.Right && Y < c.Bottom)
    press(false, Y, c.Height());
}

void TQxCustomGrid::PaintBars(TCanvas* C) {
  const TRect c = GetClientRect();
  auto bar = [&](bool horz, const TRect& r) {
    C->Brush().SetColor(clBtnFace);
    C->FillRect(r);
    const int length = horz ? r.Width() : r.Height();
    C->Brush().SetColor(clBtnShadow);
    if (horz) {
      C->FillRect(TRect{r.Left, r.Top, r.Left + ScrollBarSize, r.Bottom});
      C->FillRect(TRect{r.Right - ScrollBarSize, r.Top, r.Right, r.Bottom});
    } else {
      C->FillRect(TRect{r.Left, r.Top, r.Right, r.Top + ScrollBarSize});
      C->FillRect(TRect{r.Left, r.Bottom - ScrollBarSize, r.Right, r.Bottom});
    }
    int size = 0;
    const int thumb = BarThumb(horz, length - 2 * ScrollBarSize, size);
    if (size > 0) {
      C->Brush().SetColor(clGray);
      if (horz)
        C->FillRect(
            TRect{r.Left + ScrollBarSize + thumb, r.Top + 2, r.Left + ScrollBarSize + thumb + size, r.Bottom - 2});
      else
        C->FillRect(
            TRect{r.Left + 2, r.Top + ScrollBarSize + thumb, r.Right - 2, r.Top + ScrollBarSize + thumb + size});
    }
  };
  // Uses the same edges as BarPress; the two have to be changed together, or presses would miss
  // what is drawn.
  if (HorzBarShown()) bar(true, TRect{c.Left, c.Bottom, c.Right, c.Bottom + ScrollBarSize});
  if (VertBarShown()) bar(false, TRect{c.Right, c.Top, c.Right + ScrollBarSize, c.Bottom});
  if (HorzBarShown() && VertBarShown()) {
    C->Brush().SetColor(clBtnFace);
    C->FillRect(TRect{c.Right, c.Bottom, c.Right + ScrollBarSize, c.Bottom + ScrollBarSize});
  }
}

// ---- Painting --------------------------------------------------------------------------------

void TQxCustomGrid::Paint() {
  TCanvas* c = Canvas();
  TDrawInfo d;
  CalcDrawInfo(d);
  const TAxisInfo& h = d.Horz;
  const TAxisInfo& v = d.Vert;
  const bool designing = ComponentState().Contains(csDesigning);
  const bool focused = HasInputFocus();
  const TGridRect sel = SelectionRect();
  const TColor lineColor = FColor == clSilver ? clGray : clSilver;

  // The four areas, in order: fixed × fixed, scrollable cols × fixed rows, fixed cols × scrollable rows, data.
  struct TArea {
    int C0, C1, R0, R1;
    bool Fixed;
  };
  // The column after the last full one is included because it may be drawn in part. Rows stop at
  // the last full one, as a row that does not fit is left out.
  const int lastCol = std::min(h.LastFullVisibleCell + 1, FColCount - 1);
  const int lastRow = std::min(v.LastFullVisibleCell, FRowCount - 1);
  const TArea areas[4] = {{0, FFixedCols - 1, 0, FFixedRows - 1, true},
                          {FLeftCol, lastCol, 0, FFixedRows - 1, true},
                          {0, FFixedCols - 1, FTopRow, lastRow, true},
                          {FLeftCol, lastCol, FTopRow, lastRow, false}};
  for (const TArea& a : areas) {
    const TColor areaColor = a.Fixed ? FFixedColor : FColor;
    const bool vline = a.Fixed ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
    const bool hline = a.Fixed ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
    const TColor lc = a.Fixed ? clBlack : lineColor;
    for (int r = a.R0; r <= a.R1; ++r) {
      const int y = CellStart(v, r);
      const int eh = v.Extent(r);
      // Skips rows that are scrolled away, have no height or begin beyond the drawn part.
      if (y < 0 || eh <= 0 || y >= v.GridBoundary) continue;
      for (int col = a.C0; col <= a.C1; ++col) {
        const int x = CellStart(h, col);
        const int ew = h.Extent(col);
        if (x < 0 || ew <= 0 || x >= h.GridExtent) continue;
        const TRect rc{x, y, std::min(x + ew, h.GridExtent), y + eh};
        if (h.EffectiveLineWidth > 0) {
          // A line that is switched off while its neighbour kind is on still has its width
          // reserved, so the gap is filled with the area's colour instead.
          c->Brush().SetColor(vline ? lc : areaColor);
          c->FillRect(TRect{rc.Right, rc.Top, rc.Right + h.EffectiveLineWidth, rc.Bottom + v.EffectiveLineWidth});
        }
        if (v.EffectiveLineWidth > 0) {
          c->Brush().SetColor(hline ? lc : areaColor);
          c->FillRect(TRect{rc.Left, rc.Bottom, rc.Right + h.EffectiveLineWidth, rc.Bottom + v.EffectiveLineWidth});
        }
        TGridDrawState state;
        if (a.Fixed) state << gdFixed;
        if (focused && col == FCurrent.X && r == FCurrent.Y) state << gdFocused;
        if (InRect(sel, col, r)) state << gdSelected;
        // The editor's window covers this cell, so its contents are not drawn underneath.
        if (state.Contains(gdFocused) && FOptions.Contains(goEditing) && FEditorMode && !designing) continue;
        if (FDefaultDrawing || designing) {
          c->Font().Assign(*FFont);
          // The focused cell is not highlighted unless an option asks for it or whole rows are
          // selected; the other selected cells are.
          const bool hi =
              state.Contains(gdSelected) &&
              (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect));
          if (hi) {
            c->Brush().SetColor(clHighlight);
            c->Font().SetColor(clHighlightText);
          } else {
            c->Brush().SetColor(areaColor);
          }
          c->FillRect(rc);
        }
        DrawCell(col, r, rc, state);
        if (a.Fixed && FDefaultDrawing) {
          TRect e = rc;
          UINT sides = 0;
          if (FOptions.Contains(goFixedVertLine)) sides |= BF_LEFT | BF_RIGHT;
          if (FOptions.Contains(goFixedHorzLine)) sides |= BF_TOP | BF_BOTTOM;
          if (sides) DrawEdge(c, e, BDR_RAISEDINNER, sides);
        }
        if (FDefaultDrawing && !designing && state.Contains(gdFocused) &&
            !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) && !FOptions.Contains(goRowSelect))
          c->DrawFocusRect(rc);
      }
    }
  }
  if (FOptions.Contains(goRowSelect) && FDefaultDrawing && !designing && focused) {
    // In row selection one focus rectangle surrounds the selected rows, in place of the one around
    // a single cell above.
    const TRect r = BoxRect(FFixedCols, sel.Top, FColCount - 1, sel.Bottom, false);
    if (!IsRectEmpty(r)) c->DrawFocusRect(r);
  }
  // Beyond the cells, and the band under the last whole row, take the control's colour.
  c->Brush().SetColor(FColor);
  const int gw = std::min(h.GridBoundary, h.GridExtent);
  const int gh = v.GridBoundary;
  if (gw < ClientWidth()) c->FillRect(TRect{gw, 0, ClientWidth(), gh});
  if (gh < ClientHeight()) c->FillRect(TRect{0, gh, ClientWidth(), ClientHeight()});
  // XOR marks, dotted: the sizing mark across the grid, the move mark at the target's edge.
  c->Pen().SetMode(pmXor);
  c->Pen().SetStyle(psDot);
  c->Pen().SetColor(clWhite);
  if (FSizingMarkShown && (FGridState == gsColSizing || FGridState == gsRowSizing)) {
    c->Pen().SetWidth(1);
    if (FGridState == gsColSizing)
      c->Polyline({TPoint{FSizingPos, 0}, TPoint{FSizingPos, v.GridBoundary}});
    else
      c->Polyline({TPoint{0, FSizingPos}, TPoint{h.GridBoundary, FSizingPos}});
  }
  if (FMoveMarkShown && (FGridState == gsColMoving || FGridState == gsRowMoving)) {
    const bool cols = FGridState == gsColMoving;
    const TAxisInfo& a = cols ? h : v;
    const int start = CellStart(a, FMovePos);
    if (start >= 0) {
      // Moving forward puts the line behind the target, moving back puts it in front, which is
      // where it will arrive. With column 2 going to 5 the mark is at the right edge of 5.
      const int edge = FMoveIndex < FMovePos ? start + a.Extent(FMovePos) : start;
      c->Pen().SetWidth(2);
      if (cols)
        c->Polyline({TPoint{edge, 0}, TPoint{edge, ClientHeight()}});
      else
        c->Polyline({TPoint{0, edge}, TPoint{ClientWidth(), edge}});
    }
  }
  // The canvas keeps its pen, so mode, style and width are put back; the frame and the bars below
  // must not be drawn with XOR.
  c->Pen().SetMode(pmCopy);
  c->Pen().SetStyle(psSolid);
  c->Pen().SetWidth(1);
  // The design column frame: blue, or red where the frame's corner is blue already.
  if (designing && FDesignFrameOn && !IsRectEmpty(FDesignFrame)) {
    TCustomForm* f = GetParentForm(this);
    if (f && f->Designer()) {
      const TColor blue = TColor(0xFF0000); // RGB 0,0,255 as a colour value
      const TColor corner = c->GetPixel(FDesignFrame.Left + 2, FDesignFrame.Top + 2);
      c->Brush().SetColor(corner == blue ? clRed : blue);
      c->FrameRect(FDesignFrame);
      c->Brush().SetColor(FColor);
    }
  }
  // Painted last, so the bars lie over whatever the cells and marks have left at the edges.
  PaintBars(c);
}

// ---- Streaming -------------------------------------------------------------------------------

void TQxCustomGrid::DefineProperties(TFiler* Filer) { TCustomControl::DefineProperties(Filer); }

QX_IMPLEMENT_CLASS(EInvalidGridOperation, "QXGrids")

QX_BEGIN_CLASS(TQxCustomGrid, "QXGrids")
b.Property("TabStop", &TQxCustomGrid::TabStop, &TQxCustomGrid::SetTabStop).Default(true);
QX_END_CLASS(TQxCustomGrid)

} // namespace qxgrids
