// Grids: geometry, current cell and selection, keyboard and mouse, the in-place editor,
// painting and the string grid's cell store.
#include "ui/grids.h"

#include <algorithm>

#include "rtl/filer.h"
#include "ui/scrollbar.h"
#include "selfscroll.h"
#include "uiprivate.h"

namespace {
// The one place this unit throws from. Being noreturn, it lets callers use an index or count right
// after the check without an else branch.
[[noreturn]] void InvalidOp(const char* Msg) { throw EInvalidGridOperation(Msg); }
constexpr const char* kIndexOutOfRange = "Grid index out of range";
// Largest count ChangeSize takes for either axis. A count equal to it passes, one more throws
// before the grid has changed.
constexpr int kMaxLines = 134217725;
} // namespace

// ---- TInplaceGridEdit --------------------------------------------------------------------------

TInplaceGridEdit::TInplaceGridEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  // The editor starts hidden and outside the tab order: Move shows it over a cell, and Tab typed
  // in it is handed to the grid by KeyDown.
  FVisible = false;
  FTabStop = false;
}

// Sets the bounds before showing, so the editor does not appear at its former cell first. Focus is
// taken over only from the grid itself; when some other control has the focus, an editor that is
// merely repositioned leaves it there.
void TInplaceGridEdit::Move(const TRect& Loc) {
  SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
  if (!Visible()) SetVisible(true);
  if (FGrid && FGrid->Focused() && CanFocus()) SetFocus();
}

void TInplaceGridEdit::Hide() {
  if (!Visible()) return;
  // Read before hiding, because a hidden window no longer holds the focus. Handing the focus back
  // keeps the keyboard in the grid after editing ends.
  const bool hadFocus = Focused();
  SetVisible(false);
  if (hadFocus && FGrid && FGrid->CanFocus()) FGrid->SetFocus();
}

// Loads limit, mask and text of the grid's current cell. FUpdating makes Change ignore the
// SetText, otherwise loading a cell would count as a user edit and be written back through
// SetEditText. The modified flag is cleared after the text is in, since it should tell of typing
// alone.
void TInplaceGridEdit::UpdateContents() {
  if (!FGrid) return;
  FUpdating = true;
  SetMaxLength(FGrid->GetEditLimit());
  FEditMask = FGrid->GetEditMask(FGrid->Col(), FGrid->Row());
  SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
  FUpdating = false;
  SetModified(false);
  SelectAll();
}

// Every change the user makes reaches the grid's cell at once.
void TInplaceGridEdit::Change() {
  TCustomEdit::Change();
  // The target is FInplaceCol/FInplaceRow, the cell the text was loaded from, and not the current
  // cell, which may already have moved on. Negative values mean that the editor is bound to no
  // cell, so there is nowhere to write.
  if (FUpdating || !FGrid || FGrid->FInplaceCol < 0 || FGrid->FInplaceRow < 0) return;
  FGrid->SetEditText(FGrid->FInplaceCol, FGrid->FInplaceRow, Text());
}

// Splits keys between grid and edit. A key given to the grid is zeroed afterwards, so neither the
// grid's OnKeyDown nor the edit acts on it a second time. CanEditModify guards the keys that would
// change the text.
void TInplaceGridEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (!FGrid) {
    TCustomEdit::KeyDown(Key, Shift);
    return;
  }
  auto toGrid = [&] {
    FGrid->KeyDown(Key, Shift);
    Key = 0;
  };
  const int len = int(Text().size());
  // With "abc" fully selected, all is true and so are atStart and atEnd: with goAlwaysShowEditor
  // the first Left or Right leaves the cell. With the caret after the c only atEnd holds, so Left
  // still moves inside the text. An empty text counts as both ends at once.
  const bool all = SelStart() == 0 && SelLength() == len;
  const bool atStart = SelStart() == 0 && (SelLength() == 0 || all);
  const bool atEnd = (SelStart() == len && SelLength() == 0) || all;
  const bool forward = FGrid->Options().Contains(goAlwaysShowEditor);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: toGrid(); break;
    case VK_INSERT:
      // Plain Insert belongs to the grid. Shift+Insert is swallowed when the cell may not be
      // changed; other combinations, such as Ctrl+Insert, go on to the edit.
      if (Shift.Empty())
        toGrid();
      else if (Shift.Contains(ssShift) && !FGrid->CanEditModify())
        Key = 0; // no pasting
      break;
    case VK_LEFT:
    case VK_HOME:
      if (Shift.Contains(ssCtrl) || (forward && atStart)) toGrid();
      break;
    case VK_RIGHT:
    case VK_END:
      if (Shift.Contains(ssCtrl) || (forward && atEnd)) toGrid();
      break;
    case VK_DELETE:
      if (Shift.Contains(ssCtrl))
        toGrid();
      else if (!FGrid->CanEditModify())
        Key = 0;
      break;
    case VK_TAB:
      // Alt+Tab is left alone. What Tab does is decided in the grid's KeyDown, which acts on it
      // with goTabs set.
      if (!Shift.Contains(ssAlt)) toGrid();
      break;
    default: break;
  }
  // The grid's own key handler hears every other key typed into its editor first.
  if (Key != 0 && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  // Tested again because the handler above may have zeroed the key to consume it.
  if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
}

// Two filters run in turn: CanEditAcceptKey judges the single character, CanEditModify whether the
// cell may change at all. A key zeroed by the first falls into the default branch and stays zero,
// so the edit never sees it.
void TInplaceGridEdit::KeyPress(char& Key) {
  if (FGrid) {
    // The cast makes characters from 128 up count as printable even where char is signed and would
    // hold them as negative numbers.
    const uint8_t ch = uint8_t(Key);
    if (ch >= 32 && !FGrid->CanEditAcceptKey(Key)) Key = 0;
    switch (Key) {
      case '\t':
      case 27: Key = 0; break;
      case '\r': {
        // Enter swaps between all text selected and the caret at the end.
        const int len = int(Text().size());
        if (SelStart() == 0 && SelLength() == len)
          SetSel(len, len);
        else
          SelectAll();
        Key = 0;
        break;
      }
      // Backspace, Ctrl+V and Ctrl+X arrive as control characters below 32 yet change the text, so
      // they need the same check as printable ones. Ctrl+C is not listed and keeps working in a
      // cell that cannot be modified.
      case 8:
      case 22:
      case 24:
        if (!FGrid->CanEditModify()) Key = 0;
        break;
      default:
        if (uint8_t(Key) >= 32 && !FGrid->CanEditModify()) Key = 0;
        break;
    }
  }
  if (Key != 0) TCustomEdit::KeyPress(Key);
}

void TInplaceGridEdit::DefaultHandler(TMessage& Message) {
  // Claims arrows and characters before the form's dialog navigation takes them. Tab is claimed
  // with goTabs alone; without it Tab goes on to the next control of the form.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FGrid && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    return;
  }
  // Return and Escape end or cancel the cell's editing, never press a button of the form.
  if (Message.Msg == CM_WANTSPECIALKEY && FGrid && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
    Message.Result = 1;
    return;
  }
  TCustomEdit::DefaultHandler(Message);
}

void TInplaceGridEdit::DoExit() { TCustomEdit::DoExit(); }

QX_BEGIN_CLASS(TInplaceGridEdit, "Grids")
QX_END_CLASS(TInplaceGridEdit)

// ---- TCustomGrid: construction and dimensions ----------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  // The grid raises OnClick itself (cell press when editing, end of a selection), so the
  // generic click of a press and release (on by default for controls) would be a second one.
  ControlStyle << csCaptureMouse << csOpaque << csDoubleClicks;
  ControlStyle >> csClickEvents;
  FTabStop = true;
  FColor = clWindow;
  FParentColor = false;
  // The starting size is the plain sum of the default cells, without room for grid lines.
  // ResetPositions comes last because it reads the fixed counts and the options.
  FWidth = FColCount * FDefaultColWidth;
  FHeight = FRowCount * FDefaultRowHeight;
  ResetPositions();
}

TCustomGrid::~TCustomGrid() = default;

// Scrolls back to the first scrollable cell and makes it current. The fields are written directly,
// so SelectCell is not asked and cannot refuse. With goRowSelect the anchor sits in the last
// column, which makes Selection span the whole row.
void TCustomGrid::ResetPositions() {
  FLeftCol = FFixedCols;
  FTopRow = FFixedRows;
  FCurrent = {FFixedCols, FFixedRows};
  FAnchor = FCurrent;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

// Counts below 1 become 1, and the fixed columns shrink so that at least one scrollable column
// remains: with 2 fixed columns, a new count of 2 leaves 1 fixed. This happens before ChangeSize,
// which clamps the first visible column against FFixedCols.
void TCustomGrid::SetColCount(int V) {
  if (V == FColCount) return;
  if (V < 1) V = 1;
  if (V <= FFixedCols) FFixedCols = V - 1;
  ChangeSize(V, FRowCount);
  if (FOptions.Contains(goRowSelect)) {
    // ChangeSize clamps the anchor but does not extend it, so after columns are added a selected
    // row has to be stretched to the new last column.
    FAnchor.X = FColCount - 1;
    Invalidate();
  }
}

// Works like SetColCount, but needs no repair of the anchor: row selection stretches across
// columns, not rows.
void TCustomGrid::SetRowCount(int V) {
  if (V == FRowCount) return;
  if (V < 1) V = 1;
  if (V <= FFixedRows) FFixedRows = V - 1;
  ChangeSize(FColCount, V);
}

// Order matters here: the limit is checked before anything changes, then the counts, the per-line
// tables, the current cell, the anchor and the scroll position follow, each relying on the ones
// before. Unused tables stay empty, as empty means that every line has its default.
void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
  if (NewColCount > kMaxLines || NewRowCount > kMaxLines) InvalidOp("Too many rows or columns");
  const int oldCols = FColCount, oldRows = FRowCount;
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  if (FFixedCols > NewColCount) FFixedCols = NewColCount - 1;
  if (FFixedRows > NewRowCount) FFixedRows = NewRowCount - 1;
  if (!FColWidths.empty()) FColWidths.resize(size_t(NewColCount), FDefaultColWidth);
  if (!FTabStops.empty()) FTabStops.resize(size_t(NewColCount), true);
  if (!FRowHeights.empty()) FRowHeights.resize(size_t(NewRowCount), FDefaultRowHeight);
  if (FCurrent.X >= NewColCount || FCurrent.Y >= NewRowCount) {
    const TGridCoord last{std::min(FCurrent.X, NewColCount - 1), std::min(FCurrent.Y, NewRowCount - 1)};
    // Goes through MoveColRow so that SelectCell is asked and an open editor closes. With 8
    // columns, column 6 current and a new count of 5, the target is column 4. If the move is
    // refused the cell is set by force, since it must not stay outside the grid.
    MoveColRow(last.X, last.Y, true, true);
    if (FCurrent.X >= NewColCount || FCurrent.Y >= NewRowCount) FCurrent = FAnchor = last; // refused
  }
  FAnchor.X = std::clamp(FAnchor.X, 0, NewColCount - 1);
  FAnchor.Y = std::clamp(FAnchor.Y, 0, NewRowCount - 1);
  // The first visible cell stays inside the scrollable lines.
  SetFirstVisible(std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, MaxTopLeft(true))),
                  std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, MaxTopLeft(false))));
  Invalidate();
  // Called last, when the new counts are in force; the old ones are passed along. TStringGrid
  // trims its cells and line views here.
  SizeChanged(oldCols, oldRows);
}

// Stricter than SetColCount: a bad value throws instead of being adjusted. Scroll position and
// current cell are reset, because the old ones may now lie among the fixed columns.
void TCustomGrid::SetFixedCols(int V) {
  if (V == FFixedCols) return;
  if (V < 0) InvalidOp(kIndexOutOfRange);
  if (V >= FColCount) InvalidOp("Fixed column count must be less than column count");
  FFixedCols = V;
  ResetPositions();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int V) {
  if (V == FFixedRows) return;
  if (V < 0) InvalidOp(kIndexOutOfRange);
  if (V >= FRowCount) InvalidOp("Fixed row count must be less than row count");
  FFixedRows = V;
  ResetPositions();
  Invalidate();
}

// Clearing the table drops every individual width set earlier, so set the default first and single
// widths after it.
void TCustomGrid::SetDefaultColWidth(int V) {
  FColWidths.clear();
  FDefaultColWidth = V;
  ColWidthsChanged();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int V) {
  FRowHeights.clear();
  FDefaultRowHeight = V;
  RowHeightsChanged();
  Invalidate();
}

// An empty table stands for default widths throughout. An index out of range also gives the
// default instead of throwing, unlike SetColWidths.
int TCustomGrid::ColWidths(int Index) const {
  if (FColWidths.empty() || Index < 0 || Index >= FColCount) return FDefaultColWidth;
  return FColWidths[size_t(Index)];
}

int TCustomGrid::RowHeights(int Index) const {
  if (FRowHeights.empty() || Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
  return FRowHeights[size_t(Index)];
}

void TCustomGrid::SetColWidths(int Index, int V) {
  if (Index < 0 || Index >= FColCount) InvalidOp(kIndexOutOfRange);
  // The table is built at the first individual width, filled with the default so that the other
  // columns keep their look.
  if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  if (FColWidths[size_t(Index)] == V) return;
  FColWidths[size_t(Index)] = V;
  Invalidate();
  ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int V) {
  if (Index < 0 || Index >= FRowCount) InvalidOp(kIndexOutOfRange);
  if (FRowHeights.empty()) FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  if (FRowHeights[size_t(Index)] == V) return;
  FRowHeights[size_t(Index)] = V;
  Invalidate();
  RowHeightsChanged();
}

// No table means that each column is a tab stop. KeyDown asks this for every step of Tab.
bool TCustomGrid::TabStops(int Index) const {
  if (FTabStops.empty() || Index < 0 || Index >= FColCount) return true;
  return FTabStops[size_t(Index)];
}

void TCustomGrid::SetTabStops(int Index, bool V) {
  if (Index < 0 || Index >= FColCount) InvalidOp(kIndexOutOfRange);
  if (FTabStops.empty()) FTabStops.assign(size_t(FColCount), true);
  FTabStops[size_t(Index)] = V;
}

void TCustomGrid::SetGridLineWidth(int V) {
  if (V == FGridLineWidth) return;
  FGridLineWidth = V;
  // One of the two size hooks is enough: in this class both just call UpdateEditor, which places
  // the editor anew on both axes.
  ColWidthsChanged();
  Invalidate();
}

// Right edge of the columns that show, fixed ones included. CalcAxis caps it at the view once a
// column is cut off, so it is not the total width of a grid that scrolls.
int TCustomGrid::GridWidth() {
  TAxis h, v;
  CalcDrawInfo(h, v);
  return h.GridBoundary;
}

int TCustomGrid::GridHeight() {
  TAxis h, v;
  CalcDrawInfo(h, v);
  return v.GridBoundary;
}

// ---- Scroll bars ---------------------------------------------------------------------------

// Whether all lines of one axis with their grid lines fit into Extent pixels (stops early).
bool TCustomGrid::LinesFit(bool Cols, int Extent) const {
  const bool lines = Cols ? (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine))
                          : (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine));
  // Line width is reserved on the whole axis as soon as either the fixed or the scrollable cells
  // draw lines. CalcAxis uses the same rule, and the two must agree or bars would show for cells
  // that fit.
  const int lw = lines ? FGridLineWidth : 0;
  const int n = Cols ? FColCount : FRowCount;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    const int e = Cols ? ColWidths(i) : RowHeights(i);
    // A hidden line, of size 0 or less, takes neither its own room nor that of a grid line. Five
    // columns of 64 with lines of 1 total 325: they fit into 324 pixels, as the last line may fall
    // outside, but not into 323.
    if (e > 0) total += e + lw;
    if (total > Extent + lw) return false; // the last grid line may fall outside
  }
  return true;
}

// Works from FWidth and FHeight, since GetClientRect itself calls this and would recurse.
void TCustomGrid::BarsShown(bool& Horz, bool& Vert) const {
  const bool wantH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const bool wantV = FScrollBars == ssVertical || FScrollBars == ssBoth;
  Horz = Vert = false;
  // A bar that shows takes room from the other axis, so decide twice.
  for (int pass = 0; pass < 2; ++pass) {
    // Both answers use the bars of the previous pass. Suppose the columns just fit and the rows do
    // not: pass one shows the vertical bar alone, pass two finds the columns too wide beside it
    // and adds the horizontal one. A grid that is scrolled keeps its bar even if all would fit, so
    // the user can scroll back.
    const bool nh = wantH && (!LinesFit(true, FWidth - (Vert ? ScrollBarSize : 0)) || FLeftCol > FFixedCols);
    const bool nv = wantV && (!LinesFit(false, FHeight - (Horz ? ScrollBarSize : 0)) || FTopRow > FFixedRows);
    Horz = nh;
    Vert = nv;
  }
}

bool TCustomGrid::HorzScrollBarShown() const {
  bool h, v;
  BarsShown(h, v);
  return h;
}
bool TCustomGrid::VertScrollBarShown() const {
  bool h, v;
  BarsShown(h, v);
  return v;
}

// Takes the grid's own bars off the right and bottom edges. The result depends on line sizes,
// options and scroll position, so it can change without a resize. Very small controls give zero,
// not a negative size.
TRect TCustomGrid::GetClientRect() const {
  bool h, v;
  BarsShown(h, v);
  return TRect{0, 0, std::max(0, FWidth - (v ? ScrollBarSize : 0)), std::max(0, FHeight - (h ? ScrollBarSize : 0))};
}

// Computes the thumb and tells which part of the bar lies at Pos; callers pass -1 when they need
// just the thumb's start and size.
int TCustomGrid::BarPart(bool Cols, int Pos, int& ThumbStart, int& ThumbSize) {
  const TRect cr = ClientRect();
  const int len = Cols ? cr.Width() : cr.Height();
  const int track = std::max(0, len - 2 * ScrollBarSize);
  const int minPos = Cols ? FFixedCols : FFixedRows, maxPos = MaxTopLeft(Cols);
  const int first = Cols ? FLeftCol : FTopRow;
  const int count = (Cols ? FColCount : FRowCount) - minPos;
  const int visible = std::max(1, Cols ? VisibleColCount() : VisibleRowCount());
  // The thumb's share of the track is the visible share of the scrollable lines: track 160, 5 of
  // 20 rows visible gives 40. It is at least 8 pixels, or the whole track if that is shorter,
  // which also keeps the clamp's limits in order.
  ThumbSize = count > 0 ? std::clamp(track * visible / count, std::min(8, track), track) : track;
  const int range = maxPos - minPos;
  // The remaining track is spread over the possible first lines. With a track of 160, a thumb of
  // 40, one fixed row, a last position of 16 and row 6 first, it is 120 * 5 / 15 = 40 past the
  // arrow button.
  ThumbStart = ScrollBarSize + (range > 0 ? (track - ThumbSize) * (first - minPos) / range : 0);
  // FBarDrag is 0 for the horizontal bar, 1 for the vertical and negative when none is dragged.
  // During a drag the thumb stands where the mouse put it, not where the first visible line would
  // place it.
  if (FBarDrag == (Cols ? 0 : 1)) ThumbStart = FBarPos;
  return SelfScrollBarPart(len, ThumbStart, ThumbSize, Pos);
}

// A press on a scroll bar scrolls as the bar's part asks; false when the press is elsewhere.
bool TCustomGrid::BarMouseDown(int X, int Y) {
  const TRect cr = ClientRect();
  bool cols;
  int along;
  if (X >= cr.Right && Y < cr.Bottom && VertScrollBarShown()) {
    cols = false;
    along = Y;
  } else if (Y >= cr.Bottom && X < cr.Right && HorzScrollBarShown()) {
    cols = true;
    along = X;
  } else
    return X >= cr.Right || Y >= cr.Bottom; // the corner box does nothing
  int start, size;
  // Parts 1 and 5 are the line steps, 2 and 4 the pages before and after the thumb, 3 is the thumb
  // itself.
  switch (BarPart(cols, along, start, size)) {
    case 1: ScrollMessage(cols, SB_LINEUP, 0); break;
    case 2: ScrollMessage(cols, SB_PAGEUP, 0); break;
    case 3:
      FBarDrag = cols ? 0 : 1;
      // Remembers where inside the thumb it was caught, so that MouseMove can keep that distance
      // and the thumb does not jump to the mouse.
      FBarGrab = along - start;
      FBarPos = start;
      break;
    case 4: ScrollMessage(cols, SB_PAGEDOWN, 0); break;
    case 5: ScrollMessage(cols, SB_LINEDOWN, 0); break;
    default: break;
  }
  return true;
}

void TCustomGrid::PaintScrollBars(TCanvas* C) {
  const TRect cr = ClientRect();
  bool h, v;
  BarsShown(h, v);
  auto bar = [&](bool cols) {
    int start, size;
    BarPart(cols, -1, start, size);
    TRect track = cols ? TRect{0, cr.Bottom, cr.Right, cr.Bottom + ScrollBarSize}
                       : TRect{cr.Right, 0, cr.Right + ScrollBarSize, cr.Bottom};
    PaintSelfScrollBar(C, track, !cols, start, size);
  };
  if (h) bar(true);
  if (v) bar(false);
  if (h && v) {
    // The square where both bars would meet belongs to neither of them, so it is filled here.
    C->Brush().SetColor(clBtnFace);
    C->FillRect(TRect{cr.Right, cr.Bottom, FWidth, FHeight});
  }
}

void TCustomGrid::PaintWindow(void* DC) {
  TRect all{0, 0, FWidth, FHeight};
  BindCanvas(FCanvas.get(), DC, {0, 0}, &all);
  try {
    // Cells are clipped to the client area so that nothing a cell handler draws spills onto the
    // bars. The clip is undone before the bars are painted, because they lie outside it.
    const int saved = FCanvas->SaveDC();
    FCanvas->IntersectClipRect(ClientRect());
    Paint();
    FCanvas->RestoreDC(saved);
    PaintScrollBars(FCanvas.get());
  } catch (...) {
    // The canvas is released on this path too, since the device context is valid just for this
    // painting, even when a draw handler throws.
    UnbindCanvas(FCanvas.get());
    throw;
  }
  UnbindCanvas(FCanvas.get());
}

void TCustomGrid::SetOptions(TGridOptions V) {
  if (V == FOptions) return;
  // Selecting whole rows rules out a permanent editor, so that option is dropped before the set is
  // stored.
  if (V.Contains(goRowSelect)) V >> goAlwaysShowEditor;
  // Stored before the editor calls below, because CanEditShow reads FOptions. Taking goEditing
  // away closes an open editor, which also writes its text to the cell.
  FOptions = V;
  if (!V.Contains(goEditing)) HideEditor();
  if (!FEditorMode) {
    if (V.Contains(goAlwaysShowEditor))
      ShowEditor();
    else
      HideEditor();
  }
  // Moving to the same cell puts the current column on the first scrollable one and the anchor on
  // the last. Show is false, so changing an option does not scroll the grid.
  if (V.Contains(goRowSelect)) MoveColRow(Col(), Row(), true, false);
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle V) {
  if (V == FScrollBars) return;
  FScrollBars = V;
  Invalidate();
}

void TCustomGrid::SetBorderStyle(TFormBorderStyle V) {
  if (V == FBorderStyle) return;
  FBorderStyle = V;
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor V) {
  if (V == FFixedColor) return;
  FFixedColor = V;
  Invalidate();
}

void TCustomGrid::ColWidthsChanged() { UpdateEditor(); }

// The marks are drawn with the cells (Paint), so asking for them is a repaint.
void TCustomGrid::DrawSizingLine() { Invalidate(); }
void TCustomGrid::DrawMove() { Invalidate(); }
void TCustomGrid::RowHeightsChanged() { UpdateEditor(); }
// The editor follows its cell; scrolled out of view it hides and comes back with the cell.
void TCustomGrid::TopLeftChanged() {
  if (!FEditorMode || !FInplaceEdit) return;
  // A plain Hide keeps FInplaceCol and FInplaceRow bound. When the cell scrolls back, UpdateEditor
  // finds the same cell and shows the editor again without reloading the text.
  if (IsRectEmpty(CellRect(Col(), Row())))
    FInplaceEdit->Hide();
  else
    UpdateEditor();
}

// ---- Geometry ------------------------------------------------------------------------------

void TCustomGrid::CalcAxis(TAxis& A, bool Cols, int Extent) const {
  A.Grid = this;
  A.Cols = Cols;
  const bool lines = Cols ? (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine))
                          : (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine));
  A.LineWidth = lines ? FGridLineWidth : 0;
  A.FixedCellCount = Cols ? FFixedCols : FFixedRows;
  A.FirstGridCell = Cols ? FLeftCol : FTopRow;
  A.GridCellCount = Cols ? FColCount : FRowCount;
  A.GridExtent = Extent;
  int fixed = 0;
  for (int i = 0; i < A.FixedCellCount; ++i)
    if (A.Extent(i) > 0) fixed += A.Extent(i) + A.LineWidth;
  A.FixedBoundary = fixed;
  A.GridBoundary = fixed;
  A.FullVisBoundary = fixed;
  // Starts at the first cell even if that one does not fit whole, so visible counts derived from
  // it are at least 1.
  A.LastFullVisibleCell = A.FirstGridCell;
  for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
    const int e = A.Extent(i);
    if (e <= 0) continue;
    A.GridBoundary += e + A.LineWidth;
    // A cell counts as fully visible even when its grid line falls just outside the view, hence
    // the extra LineWidth.
    if (A.GridBoundary > A.GridExtent + A.LineWidth) {
      A.GridBoundary = A.GridExtent;
      break;
    }
    A.LastFullVisibleCell = i;
    A.FullVisBoundary = A.GridBoundary;
  }
}

// Nothing is cached: each call measures from the current options, sizes and scroll position, so a
// result taken before a scroll or resize is stale afterwards.
void TCustomGrid::CalcDrawInfo(TAxis& H, TAxis& V) {
  CalcAxis(H, true, ClientWidth());
  CalcAxis(V, false, ClientHeight());
}

// Pixel where a cell begins, or -1 when it is out of range, scrolled away behind the fixed cells
// or past the view. A cut-off cell still has a start: in the 200 pixel example of CalcAxis, column
// 3 starts at 195. A hidden cell gives the place where the next one begins.
int TCustomGrid::AxisStart(const TAxis& A, int Cell) const {
  if (Cell < 0 || Cell >= A.GridCellCount) return -1;
  int pos = 0;
  if (Cell < A.FixedCellCount) {
    for (int i = 0; i < Cell; ++i)
      if (A.Extent(i) > 0) pos += A.Extent(i) + A.LineWidth;
    return pos;
  }
  if (Cell < A.FirstGridCell) return -1;
  pos = A.FixedBoundary;
  for (int i = A.FirstGridCell; i < Cell; ++i) {
    if (A.Extent(i) > 0) pos += A.Extent(i) + A.LineWidth;
    if (pos >= A.GridExtent) return -1;
  }
  return pos < A.GridExtent ? pos : -1;
}

// A grid line belongs to the cell before it. With a fixed column of 64 and a line of 1, position
// 64 is still column 0 and 65 is the first visible scrollable column. Beyond the last cell or the
// view the answer is -1.
int TCustomGrid::CellAt(const TAxis& A, int Pos) const {
  if (Pos < 0 || Pos >= A.GridExtent) return -1;
  if (Pos < A.FixedBoundary) {
    int start = 0;
    for (int i = 0; i < A.FixedCellCount; ++i) {
      if (A.Extent(i) <= 0) continue;
      start += A.Extent(i) + A.LineWidth;
      if (Pos < start) return i;
    }
    return -1;
  }
  int start = A.FixedBoundary;
  for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
    if (A.Extent(i) <= 0) continue;
    start += A.Extent(i) + A.LineWidth;
    if (Pos < start) return i;
  }
  return -1;
}

// Pixel span of the cells First..Last on one axis; false when none of them shows.
bool TCustomGrid::AxisRange(const TAxis& A, int First, int Last, bool IncludeLine, int& Start, int& End) const {
  // Accepts the ends in either order. A range that begins among the scrolled-away cells starts at
  // the first visible one, and one lying wholly there shows nothing.
  if (First > Last) std::swap(First, Last);
  if (First >= A.FixedCellCount && First < A.FirstGridCell) {
    if (Last < A.FirstGridCell) return false;
    First = A.FirstGridCell;
  }
  Start = AxisStart(A, First);
  if (Start < 0) return false;
  // The far edge: the end of the last cell of the range that shows (the walk stops past the view).
  int e = -1;
  for (int c = First; c <= Last && c < A.GridCellCount; ++c) {
    if (c >= A.FixedCellCount && c < A.FirstGridCell) continue; // scrolled away
    const int s = AxisStart(A, c);
    if (s < 0) {
      // Past the first visible cell, a missing start means the view has ended, and no later cell
      // can show either.
      if (c >= A.FirstGridCell) break;
      continue;
    }
    e = s + std::max(0, A.Extent(c));
  }
  if (e < 0) return false;
  if (IncludeLine) e += A.LineWidth;
  End = std::min(e, A.GridExtent);
  // Without its grid line a hidden cell has no width and counts as not showing, so CellRect is
  // empty for it and the editor stays hidden there.
  return End > Start || (End == Start && IncludeLine);
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool IncludeLine) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  int l, r, t, b;
  // Both axes must show something; otherwise the result is an empty rectangle, which callers test
  // with IsRectEmpty.
  if (!AxisRange(h, ALeft, ARight, IncludeLine, l, r) || !AxisRange(v, ATop, ABottom, IncludeLine, t, b))
    return TRect{0, 0, 0, 0};
  return TRect{l, t, r, b};
}

TRect TCustomGrid::CellRect(int ACol, int ARow) { return BoxRect(ACol, ARow, ACol, ARow, false); }

TGridCoord TCustomGrid::MouseCoord(int X, int Y) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  TGridCoord c{CellAt(h, X), CellAt(v, Y)};
  // A miss on one axis makes both -1, so callers never get half a cell, for instance beside the
  // last column.
  if (c.X < 0 || c.Y < 0) c = {-1, -1};
  return c;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// Counts from the first scrollable column to the last one that fits whole, without fixed or
// cut-off columns. Hidden columns in between are counted, and the result is at least 1.
int TCustomGrid::VisibleColCount() {
  TAxis h, v;
  CalcDrawInfo(h, v);
  return h.LastFullVisibleCell - FLeftCol + 1;
}

int TCustomGrid::VisibleRowCount() {
  TAxis h, v;
  CalcDrawInfo(h, v);
  return v.LastFullVisibleCell - FTopRow + 1;
}

// Only cells in view repaint the window (filling a long grid off screen paints nothing).
void TCustomGrid::InvalidateCell(int ACol, int ARow) {
  if (!IsRectEmpty(BoxRect(ACol, ARow, ACol, ARow, true))) Invalidate();
}
void TCustomGrid::InvalidateCol(int ACol) {
  if (!IsRectEmpty(BoxRect(ACol, 0, ACol, FRowCount - 1, true))) Invalidate();
}
void TCustomGrid::InvalidateRow(int ARow) {
  if (!IsRectEmpty(BoxRect(0, ARow, FColCount - 1, ARow, true))) Invalidate();
}

// The furthest first line worth scrolling to: walks back from the last line while everything still
// fits beside the fixed part. With 200 pixels, 65 of them fixed, and 5 columns taking 65 each,
// columns 4 and 3 use 130 and column 2 would need 195, so the answer is 3. If not even the last
// line fits, it is that line.
int TCustomGrid::MaxTopLeft(bool Cols) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  const TAxis& a = Cols ? h : v;
  const int room = a.GridExtent - a.FixedBoundary;
  int used = 0, top = a.GridCellCount - 1;
  for (int i = a.GridCellCount - 1; i >= a.FixedCellCount; --i) {
    const int e = a.Extent(i);
    if (e > 0) {
      used += e + a.LineWidth;
      if (used > room + a.LineWidth) break;
    }
    top = i;
  }
  return std::max(top, a.FixedCellCount);
}

// ---- Current cell, selection, scrolling ----------------------------------------------------

TGridRect TCustomGrid::Selection() const {
  TGridRect r;
  r.Left = std::min(FCurrent.X, FAnchor.X);
  r.Right = std::max(FCurrent.X, FAnchor.X);
  r.Top = std::min(FCurrent.Y, FAnchor.Y);
  r.Bottom = std::max(FCurrent.Y, FAnchor.Y);
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& V) {
  MoveColRow(V.Left, V.Top, true, true);
  // The range is applied only if the current cell really went to the top left; SelectCell may have
  // refused, or row selection may have changed its column. A right or bottom edge out of range
  // leaves the single cell selected, while a bad left or top has already thrown in MoveColRow.
  if (FCurrent.X == V.Left && FCurrent.Y == V.Top && FOptions.Contains(goRangeSelect) && V.Right >= 0 &&
      V.Right < FColCount && V.Bottom >= 0 && V.Bottom < FRowCount) {
    FAnchor = {V.Right, V.Bottom};
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    Invalidate();
  }
}

// The basic move of the current cell. An index out of range throws, and a refusal by SelectCell
// leaves everything as it was. Fixed cells are not turned away here, so the keyboard and mouse
// code keeps clear of them itself.
void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp(kIndexOutOfRange);
  if (!SelectCell(ACol, ARow)) return;
  FCurrent = {ACol, ARow};
  // FCurrent has already changed, yet the text typed so far still reaches the old cell, because
  // HideEditorWindow writes to FInplaceCol and FInplaceRow.
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  // Without goRangeSelect the anchor follows in any case, so no more than one cell or row is
  // selected.
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  }
  // In row mode the current column is pinned to the first scrollable one. It comes after the
  // anchor was set, so the two ends span the full row.
  if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
  if (Show) ScrollCellIntoView(FCurrent);
  Invalidate();
}

// The move used by keys, wheel and the Col and Row setters: the editor is brought to the new cell
// before Click runs, so a click handler finds the grid up to date.
void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
  MoveColRow(ACol, ARow, MoveAnchor, true);
  UpdateEditor();
  Click();
}

// Moves the anchor and leaves the current cell in place, which is the reverse of extending with
// Shift on the keyboard. Where ranges are off or cells are being edited, it becomes a plain move
// of the current cell.
void TCustomGrid::ExtendSelection(TGridCoord NewAnchor) {
  if (!FOptions.Contains(goRangeSelect) || FOptions.Contains(goEditing)) {
    MoveColRow(NewAnchor.X, NewAnchor.Y, true, true);
    return;
  }
  FAnchor = NewAnchor;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  ScrollCellIntoView(NewAnchor);
  Invalidate();
}

void TCustomGrid::SetCol(int V) {
  if (V == Col()) return;
  FocusCell(V, Row(), true);
}

void TCustomGrid::SetRow(int V) {
  if (V == Row()) return;
  FocusCell(Col(), V, true);
}

void TCustomGrid::SetLeftCol(int V) {
  if (V == FLeftCol) return;
  SetFirstVisible(V, FTopRow);
}

void TCustomGrid::SetTopRow(int V) {
  if (V == FTopRow) return;
  SetFirstVisible(FLeftCol, V);
}

// The early return keeps TopLeftChanged, and with it the OnTopLeftChanged event, from firing when
// nothing scrolled. The fields are set before the hook, since the hook asks CellRect where the
// editor's cell now lies.
void TCustomGrid::SetFirstVisible(int ALeft, int ATop) {
  if (ALeft == FLeftCol && ATop == FTopRow) return;
  FLeftCol = ALeft;
  FTopRow = ATop;
  Invalidate();
  TopLeftChanged();
}

// Scrolls each axis as little as possible. Fixed cells and cells already whole in view change
// nothing, and a cell before the view becomes the first one. In the 200 pixel example of CalcAxis,
// with columns 1 and 2 whole, asking for column 4 makes column 3 the first: 4 and 3 take 130 of
// the 135 pixels free.
void TCustomGrid::ScrollCellIntoView(TGridCoord Cell) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  int left = FLeftCol, top = FTopRow;
  auto axis = [](const TAxis& a, int cell, int first) {
    if (cell < a.FixedCellCount || cell >= a.GridCellCount) return first;
    if (cell < first) return cell;
    if (cell <= a.LastFullVisibleCell) return first;
    // The smallest first cell that shows the cell whole (at least the cell itself).
    const int room = a.GridExtent - a.FixedBoundary;
    int used = 0, result = cell;
    for (int i = cell; i >= a.FixedCellCount; --i) {
      if (a.Extent(i) > 0) {
        used += a.Extent(i) + a.LineWidth;
        if (used > room + a.LineWidth) break;
      }
      result = i;
    }
    return std::max(result, first);
  };
  left = axis(h, Cell.X, FLeftCol);
  top = axis(v, Cell.Y, FTopRow);
  SetFirstVisible(left, top);
}

// Turns Windows scroll codes into a new first line. The grid's own bars and WM_HSCROLL/WM_VSCROLL
// both come through here.
void TCustomGrid::ScrollMessage(bool Cols, int Code, int Pos) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  const TAxis& a = Cols ? h : v;
  const int minPos = a.FixedCellCount, maxPos = MaxTopLeft(Cols);
  const int first = Cols ? FLeftCol : FTopRow;
  // A page is one less than the visible lines, so the last whole line of the old view becomes the
  // first of the new one and the reader keeps a reference.
  const int page = std::max(1, a.LastFullVisibleCell - first);
  int n = first;
  switch (Code) {
    case SB_LINEUP: n = first - 1; break;
    case SB_LINEDOWN: n = first + 1; break;
    case SB_PAGEUP: n = first - page; break;
    case SB_PAGEDOWN: n = first + page; break;
    case SB_THUMBTRACK:
      if (!FOptions.Contains(goThumbTracking)) return;
      [[fallthrough]];
    case SB_THUMBPOSITION: n = minPos + int((int64_t(Pos) * (maxPos - minPos) + 63) / 127); break;
    case SB_TOP: n = minPos; break;
    case SB_BOTTOM: n = maxPos; break;
    default: return;
  }
  // The line and page steps above may overshoot either end; this brings them back.
  n = std::clamp(n, minPos, std::max(minPos, maxPos));
  if (Cols)
    SetFirstVisible(n, FTopRow);
  else
    SetFirstVisible(FLeftCol, n);
}

// FTimerOn records whether the timer was really created, so StopTimer kills just a running one.
// Ticks come back as WM_TIMER with id 1, about every 60 milliseconds.
void TCustomGrid::StartTimer() {
  if (HandleAllocated() && !FTimerOn) FTimerOn = SetTimer(Handle(), 1, 60) != 0;
}

void TCustomGrid::StopTimer() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
  FTimerOn = false;
}

// Keeps a selection or line move scrolling while the mouse rests outside the cells, when no
// MouseMove arrives. Each tick goes one line on from the last known mouse position. Outside those
// drags the timer switches itself off.
void TCustomGrid::AutoScrollTick() {
  if (FGridState != gsSelecting && FGridState != gsColMoving && FGridState != gsRowMoving) {
    StopTimer();
    return;
  }
  TAxis h, v;
  CalcDrawInfo(h, v);
  auto step = [](const TAxis& a, int p, int cur) {
    // Over the fixed cells it steps back, but not onto them; at or past the end of the cells it
    // steps on, up to the last line.
    if (p < a.FixedBoundary && cur > a.FixedCellCount) return cur - 1;
    if (p >= a.GridBoundary && cur < a.GridCellCount - 1) return cur + 1;
    return cur;
  };
  if (FGridState == gsSelecting) {
    TGridCoord a{step(h, FLastMouse.X, FAnchor.X), step(v, FLastMouse.Y, FAnchor.Y)};
    if (!(a == FAnchor)) ExtendSelection(a);
  } else if (FGridState == gsColMoving) {
    const int c = step(h, FLastMouse.X, FMovePos);
    if (c != FMovePos) {
      FMovePos = c;
      // The other coordinate is the first visible row, which is in view already, so just the
      // columns scroll.
      ScrollCellIntoView({c, FTopRow});
      DrawMove();
    }
  } else {
    const int r = step(v, FLastMouse.Y, FMovePos);
    if (r != FMovePos) {
      FMovePos = r;
      ScrollCellIntoView({FLeftCol, r});
      DrawMove();
    }
  }
}

// ---- Moving and deleting lines -------------------------------------------------------------

namespace {
template <class T>
void MoveItem(std::vector<T>& v, int From, int To) {
  // An empty vector means that no individual values exist, so there is nothing to reorder.
  if (v.empty()) return;
  T x = v[size_t(From)];
  v.erase(v.begin() + From);
  // To is the index the item has once it was taken out: in a, b, c, d, moving 0 to 2 gives b, c,
  // a, d. The item ends at To in both directions.
  v.insert(v.begin() + To, x);
}
// Gives the new index of line P after MoveItem with the same From and To. Moving 0 to 2 sends 0 to
// 2, 1 to 0 and 2 to 1; lines outside the span keep their number.
int Shifted(int P, int From, int To) {
  if (P == From) return To;
  if (From < To && P > From && P <= To) return P - 1;
  if (From > To && P >= To && P < From) return P + 1;
  return P;
}
} // namespace

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount) InvalidOp(kIndexOutOfRange);
  MoveItem(FColWidths, FromIndex, ToIndex);
  if (!FTabStops.empty()) {
    bool t = FTabStops[size_t(FromIndex)];
    FTabStops.erase(FTabStops.begin() + FromIndex);
    FTabStops.insert(FTabStops.begin() + ToIndex, t);
  }
  // Current cell, anchor and the editor's cell travel with their columns. The editor's column must
  // be right before ColumnMoved and UpdateEditor run, so that an open editor keeps writing to the
  // column it was opened on.
  FCurrent.X = Shifted(FCurrent.X, FromIndex, ToIndex);
  FAnchor.X = Shifted(FAnchor.X, FromIndex, ToIndex);
  if (FInplaceCol >= 0) FInplaceCol = Shifted(FInplaceCol, FromIndex, ToIndex);
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
  if (!FColWidths.empty()) ColWidthsChanged();
  UpdateEditor();
}

// Row counterpart of MoveColumn; there are no tab stops to carry along.
void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount) InvalidOp(kIndexOutOfRange);
  MoveItem(FRowHeights, FromIndex, ToIndex);
  FCurrent.Y = Shifted(FCurrent.Y, FromIndex, ToIndex);
  FAnchor.Y = Shifted(FAnchor.Y, FromIndex, ToIndex);
  if (FInplaceRow >= 0) FInplaceRow = Shifted(FInplaceRow, FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  Invalidate();
  if (!FRowHeights.empty()) RowHeightsChanged();
  UpdateEditor();
}

// Moves the column to the end and cuts it off there, so widths, tab stops and, in a string grid,
// the cells of later columns close up. Of 5 columns, deleting 1 moves it to 4 and sets the count
// to 4. An index out of range throws in the move, and a single remaining column stays, as the
// count does not go below 1.
void TCustomGrid::DeleteColumn(int ACol) {
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(int ARow) {
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

// ---- Editor --------------------------------------------------------------------------------

TInplaceGridEdit* TCustomGrid::CreateEditor() { return new TInplaceGridEdit(this); }

// The editor is a separate window that takes the focus while open, so the grid counts as active
// with either of them focused.
bool TCustomGrid::IsActiveControl() {
  if (Focused()) return true;
  return FInplaceEdit && FInplaceEdit->Focused();
}

// FEditorMode is the wish to edit; this decides whether the editor may show now. Unless
// goAlwaysShowEditor is set, the grid or its editor must have the focus.
bool TCustomGrid::CanEditShow() {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
         !ComponentState().Contains(csDesigning) && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

// The base grid has no cell text: reads give an empty string and writes are dropped. TDrawGrid
// turns these hooks into events, and TStringGrid adds its cell store.
std::string TCustomGrid::GetEditText(int, int) { return ""; }
void TCustomGrid::SetEditText(int, int, const std::string&) {}
std::string TCustomGrid::GetEditMask(int, int) { return ""; }

// Brings the editor in line with the current cell and may be called at any time; it does nothing
// while CanEditShow says no. The editor is created at the first real need.
void TCustomGrid::UpdateEditor() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->FGrid = this;
    FInplaceEdit->SetParent(this);
    FInplaceEdit->SetFont(Font());
    FInplaceCol = -1;
  }
  // On a change of cell the old text is stored and the window hidden first, then the editor is
  // bound to the new cell and loaded. If the cell is the same, its text and caret are left alone.
  if (FInplaceCol != Col() || FInplaceRow != Row()) {
    HideEditorWindow();
    FInplaceCol = Col();
    FInplaceRow = Row();
    FInplaceEdit->UpdateContents();
  }
  // Asked again because storing and loading text run the program's event handlers, which may have
  // ended editing meanwhile.
  if (CanEditShow()) {
    TRect r = CellRect(Col(), Row());
    if (IsRectEmpty(r))
      FInplaceEdit->Hide();
    else
      FInplaceEdit->Move(r);
  }
}

// Unbinds the editor first, so HideEditorWindow does not store its text. If the editor may show,
// the cell's own text is loaded and replaces what was typed.
void TCustomGrid::InvalidateEditor() {
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEditor();
}

void TCustomGrid::HideEditorWindow() {
  if (!FInplaceEdit) return;
  // Only a visible, bound editor writes its text. One hidden by scrolling has nothing left to
  // store, since Change passes on each edit as it is made.
  if (FInplaceEdit->Visible() && FInplaceCol >= 0 && FInplaceRow >= 0) {
    try {
      SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
    } catch (...) {
      // If the handler rejects the text by throwing, the editor is unbound and hidden all the
      // same, so the next call does not store the same text and fail again.
      FInplaceCol = FInplaceRow = -1;
      FInplaceEdit->Hide();
      throw;
    }
  }
  FInplaceCol = FInplaceRow = -1;
  FInplaceEdit->Hide();
}

void TCustomGrid::ShowEditor() {
  // The mode is set first, because UpdateEditor does nothing while FEditorMode is false.
  FEditorMode = true;
  UpdateEditor();
}

void TCustomGrid::HideEditor() {
  FEditorMode = false;
  HideEditorWindow();
}

void TCustomGrid::SetEditorMode(bool V) {
  // Asking for the mode again is not ignored while the editor is missing or hidden, so a repeated
  // true can bring it back.
  if (V == FEditorMode && (!V || (FInplaceEdit && FInplaceEdit->Visible()))) return;
  if (V)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::DoExit() {
  TCustomControl::DoExit();
  // With goAlwaysShowEditor the editor stays when the grid is left; in that mode CanEditShow does
  // not require the focus either.
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  // Properties arrive one by one while a form loads and can leave the current cell outside the
  // final counts or among the fixed cells. A valid cell is kept.
  if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount || FCurrent.X < FFixedCols || FCurrent.Y < FFixedRows)
    ResetPositions();
}

// ---- Keyboard ------------------------------------------------------------------------------

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Both an OnKeyDown handler, by zeroing the key, and CanGridAcceptKey can keep the key from the
  // grid.
  if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
  TAxis h, v;
  CalcDrawInfo(h, v);
  const int pageW = std::max(1, h.LastFullVisibleCell - FLeftCol);
  const int pageH = std::max(1, v.LastFullVisibleCell - FTopRow);
  const bool rowSel = FOptions.Contains(goRowSelect);
  // The switches below change just these two copies, the wanted first visible cell and the wanted
  // current cell. They may run past the edges, since both are clamped at the end before they are
  // applied.
  TGridCoord top{FLeftCol, FTopRow}, cur = FCurrent;
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      // Ctrl with Up or Down scrolls the view by one row and leaves the current cell where it is.
      case VK_UP: --top.Y; break;
      case VK_DOWN: ++top.Y; break;
      case VK_LEFT:
        if (!rowSel) {
          cur.X -= pageW;
          top.X -= pageW;
        }
        break;
      case VK_RIGHT:
        if (!rowSel) {
          cur.X += pageW;
          top.X += pageW;
        }
        break;
      // Ctrl with Page Up or Page Down stays within the view and goes to its first or last whole
      // row.
      case VK_PRIOR: cur.Y = FTopRow; break;
      case VK_NEXT: cur.Y = v.LastFullVisibleCell; break;
      case VK_HOME: cur = {FFixedCols, FFixedRows}; break;
      case VK_END: cur = {RowEndCol(), FRowCount - 1}; break;
      default: break;
    }
  } else {
    switch (Key) {
      case VK_UP: --cur.Y; break;
      case VK_DOWN: ++cur.Y; break;
      case VK_LEFT:
        // With whole rows selected there is no column to move to, so Left and Right go up and down
        // a row.
        if (rowSel)
          --cur.Y;
        else
          --cur.X;
        break;
      case VK_RIGHT:
        if (rowSel)
          ++cur.Y;
        else
          ++cur.X;
        break;
      case VK_NEXT:
        // Cell and view move by the same amount, so the cell keeps its place on screen: with a
        // page of 9, first row 1 and current row 4 become 10 and 13.
        cur.Y += pageH;
        top.Y += pageH;
        break;
      case VK_PRIOR:
        cur.Y -= pageH;
        top.Y -= pageH;
        break;
      case VK_HOME:
        if (rowSel)
          cur.Y = FFixedRows;
        else
          cur.X = FFixedCols;
        break;
      case VK_END:
        if (rowSel)
          cur.Y = FRowCount - 1;
        else
          cur.X = RowEndCol();
        break;
      case VK_TAB:
        if (!Shift.Contains(ssAlt) && FOptions.Contains(goTabs) && !rowSel) {
          bool back = Shift.Contains(ssShift);
          const TGridCoord start = cur;
          // Goes through the scrollable cells in reading order, wrapping from the last cell to the
          // first, and skips columns without a tab stop. Coming back to the starting cell ends the
          // loop, which would otherwise run forever with no tab stop at all.
          do {
            if (back) {
              if (--cur.X < FFixedCols) {
                cur.X = FColCount - 1;
                if (--cur.Y < FFixedRows) cur.Y = FRowCount - 1;
              }
              back = false; // further steps, past columns without tab stops, go forward
            } else if (++cur.X >= FColCount) {
              cur.X = FFixedCols;
              if (++cur.Y >= FRowCount) cur.Y = FFixedRows;
            }
          } while (!TabStops(cur.X) && !(cur == start));
        }
        break;
      case VK_F2: SetEditorMode(true); break;
      default: break;
    }
  }
  const int maxLeft = std::max(FFixedCols, MaxTopLeft(true));
  const int maxTop = std::max(FFixedRows, MaxTopLeft(false));
  top.X = std::clamp(top.X, FFixedCols, maxLeft);
  top.Y = std::clamp(top.Y, FFixedRows, maxTop);
  // The view scrolls first, so the ScrollCellIntoView inside FocusCell starts from the new
  // position and usually has nothing left to do.
  if (top.X != FLeftCol || top.Y != FTopRow) SetFirstVisible(top.X, top.Y);
  cur.X = std::clamp(cur.X, FFixedCols, std::max(FFixedCols, FColCount - 1));
  cur.Y = std::clamp(cur.Y, FFixedRows, std::max(FFixedRows, FRowCount - 1));
  // With Shift the anchor stays and the current cell moves away from it, which extends the
  // selection if goRangeSelect is set. A key that leads nowhere, such as Up in the first row,
  // raises no click.
  if (!(cur == FCurrent) && cur.X < FColCount && cur.Y < FRowCount) FocusCell(cur.X, cur.Y, !Shift.Contains(ssShift));
}

void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // Enter opens and closes the editor. With goAlwaysShowEditor there is nothing to toggle, and the
  // key is left unhandled.
  if (FOptions.Contains(goEditing) && Key == '\r' && !FOptions.Contains(goAlwaysShowEditor)) {
    if (FEditorMode && FInplaceEdit && FInplaceEdit->Visible())
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

// ---- Mouse ---------------------------------------------------------------------------------

bool TCustomGrid::SizingHit(int X, int Y, TGridState& State, int& Index, int& Pos, int& Ofs) {
  TAxis h, v;
  CalcDrawInfo(h, v);
  const bool designing = ComponentState().Contains(csDesigning);
  auto scan = [&](const TAxis& a, int p) -> bool {
    const int band = std::max(7, a.LineWidth);
    int end = a.FixedBoundary;
    for (int i = a.FirstGridCell; i < a.GridCellCount && end < a.GridExtent; ++i) {
      if (a.Extent(i) <= 0) continue;
      end += a.Extent(i); // where the grid line of cell i starts
      // The catch area is at least 7 pixels around the line. With a fixed boundary at 65, a column
      // of 64 and a line of 1, the line starts at 129 and positions 126 to 132 hit it.
      const int from = a.LineWidth >= 7 ? end : end - (7 - a.LineWidth) / 2;
      if (p >= from && p < from + band) {
        Index = i;
        Pos = end;
        // Distance from mouse to line, added back during the drag so that the line does not jump:
        // a press at 128 on the line at 129 gives 1.
        Ofs = end - p;
        return true;
      }
      end += a.LineWidth;
    }
    return false;
  };
  if ((FOptions.Contains(goColSizing) || designing) && Y >= 0 && Y < v.FixedBoundary && X >= h.FixedBoundary &&
      scan(h, X)) {
    State = gsColSizing;
    return true;
  }
  if ((FOptions.Contains(goRowSizing) || designing) && X >= 0 && X < h.FixedBoundary && Y >= v.FixedBoundary &&
      scan(v, Y)) {
    State = gsRowSizing;
    return true;
  }
  return false;
}

// Tests run from the outside in: focus, scroll bars, double click, sizing lines, then cells. Each
// earlier test has to win, because its area may overlap that of the later ones.
void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool designing = ComponentState().Contains(csDesigning);
  if (!designing && CanFocus()) {
    SetFocus();
    // The focus may not have come to the grid, for example when a handler moved it elsewhere. Then
    // the press starts nothing, and the mouse capture is given up.
    if (!IsActiveControl()) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Button == mbLeft && BarMouseDown(X, Y)) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  // The second press of a double click just raises DblClick, and starts neither a selection nor a
  // sizing.
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    TGridState st;
    int idx, pos, ofs;
    if (SizingHit(X, Y, st, idx, pos, ofs)) {
      FGridState = st;
      FSizingIndex = idx;
      FSizingPos = pos;
      FSizingOfs = ofs;
      DrawSizingLine();
    } else {
      TGridCoord cell = MouseCoord(X, Y);
      if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
        if (FOptions.Contains(goEditing)) {
          // Pressing the cell that is already current opens its editor; any other cell becomes
          // current first and shows the editor if the mode is still on. Click is raised here at
          // the press, while a selection raises it in MouseUp.
          if (cell == FCurrent)
            ShowEditor();
          else {
            MoveColRow(cell.X, cell.Y, true, true);
            UpdateEditor();
          }
          Click();
        } else {
          FGridState = gsSelecting;
          StartTimer();
          if (Shift.Contains(ssShift))
            ExtendSelection(cell);
          else
            MoveColRow(cell.X, cell.Y, true, true);
        }
      } else if (FOptions.Contains(goRowMoving) && cell.X >= 0 && cell.X < FFixedCols && cell.Y >= FFixedRows) {
        // FMoveIndex is the line picked up and FMovePos the line it would go to. Equal values mean
        // no move, both for the mark in Paint and at the release.
        FMoveIndex = FMovePos = cell.Y;
        FGridState = gsRowMoving;
        StartTimer();
      } else if (FOptions.Contains(goColMoving) && cell.Y >= 0 && cell.Y < FFixedRows && cell.X >= FFixedCols) {
        FMoveIndex = FMovePos = cell.X;
        FGridState = gsColMoving;
        StartTimer();
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FBarDrag >= 0) {
    // The thumb follows the mouse; the cells follow with goThumbTracking or at the release.
    const bool cols = FBarDrag == 0;
    int start, size;
    FBarDrag = -1;
    BarPart(cols, -1, start, size);
    FBarDrag = cols ? 0 : 1;
    const int len = cols ? ClientWidth() : ClientHeight();
    // The pixels the thumb can travel; at least 1, as it is a divisor below.
    const int room = std::max(1, len - 2 * ScrollBarSize - size);
    FBarPos = std::clamp((cols ? X : Y) - FBarGrab, ScrollBarSize, ScrollBarSize + room);
    // Scales the travel to the 0 to 127 that ScrollMessage expects: 60 of 120 pixels gives 63.
    // Without goThumbTracking that call returns at once and just the thumb moves.
    ScrollMessage(cols, SB_THUMBTRACK, (FBarPos - ScrollBarSize) * 127 / room);
    Invalidate();
    TCustomControl::MouseMove(Shift, X, Y);
    return;
  }
  switch (FGridState) {
    case gsSelecting:
    case gsColMoving:
    case gsRowMoving: {
      // Kept for AutoScrollTick, which goes on scrolling from here while the mouse stands still.
      FLastMouse = {X, Y};
      TAxis h, v;
      CalcDrawInfo(h, v);
      // Cells beyond the view count one past the last fully visible cell, so the view follows.
      auto along = [&](const TAxis& a, int p) {
        if (p < a.FixedBoundary) return std::max(a.FixedCellCount, a.FirstGridCell - 1); // one line back
        const int c = CellAt(a, p);
        return c >= 0 ? c : std::min(a.LastFullVisibleCell + 1, a.GridCellCount - 1); // one line on
      };
      TGridCoord cell{along(h, X), along(v, Y)};
      if (FGridState == gsSelecting) {
        // Repeated moves within one cell are filtered out, which saves a repaint for each of them.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && cell.X < FColCount && cell.Y < FRowCount &&
            !(cell == FAnchor))
          ExtendSelection(cell);
      } else {
        const int c = FGridState == gsColMoving ? cell.X : cell.Y;
        const int fixed = FGridState == gsColMoving ? FFixedCols : FFixedRows;
        const int count = FGridState == gsColMoving ? FColCount : FRowCount;
        if (c >= fixed && c < count && c != FMovePos) {
          FMovePos = c;
          DrawMove();
          TGridCoord show = FGridState == gsColMoving ? TGridCoord{c, FTopRow} : TGridCoord{FLeftCol, c};
          ScrollCellIntoView(show);
        }
      }
      break;
    }
    case gsColSizing:
    case gsRowSizing:
      // FSizingOfs restores the distance between the mouse and the line at the press.
      FSizingPos = (FGridState == gsColSizing ? X : Y) + FSizingOfs;
      DrawSizingLine();
      break;
    default: {
      // Over a boundary that would size the window shows the sizing cursor.
      TGridState st = gsNormal;
      int idx, pos, ofs;
      const bool hit = SizingHit(X, Y, st, idx, pos, ofs);
      if (Bridge()) Bridge()->SetCursor(hit ? (st == gsColSizing ? crHSplit : crVSplit) : Cursor());
      break;
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FBarDrag >= 0) {
    const bool cols = FBarDrag == 0;
    // Takes in the release position while the drag is still on. The thumb position is then sent as
    // SB_THUMBPOSITION, which scrolls the cells even where tracking is off.
    MouseMove(Shift, X, Y);
    int start, size;
    FBarDrag = -1;
    BarPart(cols, -1, start, size);
    const int len = cols ? ClientWidth() : ClientHeight();
    const int room = std::max(1, len - 2 * ScrollBarSize - size);
    ScrollMessage(cols, SB_THUMBPOSITION,
                  (std::clamp(FBarPos, ScrollBarSize, ScrollBarSize + room) - ScrollBarSize) * 127 / room);
    Invalidate();
    TCustomControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  // The branches work from this copy, because they reset FGridState before calling out; code run
  // by Click or by a move event then finds no drag in progress.
  const TGridState st = FGridState;
  StopTimer();
  try {
    switch (st) {
      case gsSelecting:
        // Handles the release point as one more move while the state is still gsSelecting, so the
        // last cell is included before the state is cleared.
        MouseMove(Shift, X, Y);
        FGridState = gsNormal;
        UpdateEditor();
        Click();
        break;
      case gsColSizing:
      case gsRowSizing: {
        FGridState = gsNormal;
        TAxis h, v;
        CalcDrawInfo(h, v);
        const TAxis& a = st == gsColSizing ? h : v;
        int start = AxisStart(a, FSizingIndex);
        int index = FSizingIndex;
        // The new size runs from the start of the cell to the dragged line: start 65 and line at
        // 150 give 85.
        int size = FSizingPos - start;
        if (start >= 0 && size < 0 && index > 0) {
          // Dragged past the cell's own start: the cell before it takes the size.
          --index;
          start = AxisStart(a, index);
          size = start >= 0 ? FSizingPos - start : -1;
        }
        // Sizes of 1 or less are ignored, as are cells whose start is not in view, so a drag
        // cannot make a line vanish.
        if (start >= 0 && size > 1) {
          if (st == gsColSizing)
            SetColWidths(index, size);
          else
            SetRowHeights(index, size);
        }
        break;
      }
      case gsColMoving:
      case gsRowMoving:
        FGridState = gsNormal;
        if (FMoveIndex != FMovePos) {
          if (st == gsColMoving)
            MoveColumn(FMoveIndex, FMovePos);
          else
            MoveRow(FMoveIndex, FMovePos);
        }
        UpdateEditor();
        break;
      default: UpdateEditor(); break;
    }
  } catch (...) {
    // A width hook or a move handler may throw; without this reset the grid would go on treating
    // mouse moves as part of the drag.
    FGridState = gsNormal;
    throw;
  }
  FGridState = gsNormal;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Messages ------------------------------------------------------------------------------

void TCustomGrid::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS;
      // With whole rows selected there is no cell to tab through or type into, so Tab and
      // characters stay with the form.
      if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
      }
      return;
    case WM_CHAR: {
      // Typing on the grid opens the editor with the character.
      const uint8_t ch = uint8_t(Message.WParam);
      if (FOptions.Contains(goEditing) && (ch == 8 || ch >= 32)) {
        ShowEditor();
        // The character that opened the editor is passed on to it, so the first keystroke is not
        // lost. As UpdateContents selected the old text, typing replaces it.
        if (FInplaceEdit && FInplaceEdit->Visible()) FInplaceEdit->Perform(WM_CHAR, Message.WParam, Message.LParam);
        return;
      }
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The low word of WParam carries the scroll code and the high word the thumb position, as
      // Windows packs them.
      ScrollMessage(Message.Msg == WM_HSCROLL, int(Message.WParam & 0xFFFF), int((Message.WParam >> 16) & 0xFFFF));
      return;
    case WM_TIMER:
      if (Message.WParam == 1) {
        AutoScrollTick();
        return;
      }
      break;
    case CM_DESIGNHITTEST: {
      // At design time presses on a sizing boundary reach the grid.
      TGridState st;
      int idx, pos, ofs;
      // The casts through int16_t keep the sign, since coordinates left of or above the grid are
      // negative.
      const int x = int16_t(Message.LParam & 0xFFFF), y = int16_t((Message.LParam >> 16) & 0xFFFF);
      Message.Result = SizingHit(x, y, st, idx, pos, ofs) ? 1 : 0;
      return;
    }
    case WM_MOUSEWHEEL: {
      // The wheel moves the current row, one row a notch.
      const int delta = int16_t((Message.WParam >> 16) & 0xFFFF);
      // Just the sign of the delta is used, so one message moves one row however large the delta
      // is. The move stops at the last row and before the fixed rows, and it raises a click
      // through FocusCell.
      if (delta < 0 && Row() < FRowCount - 1)
        FocusCell(Col(), Row() + 1, true);
      else if (delta > 0 && Row() > FFixedRows)
        FocusCell(Col(), Row() - 1, true);
      Message.Result = 1;
      return;
    }
    case CM_WANTSPECIALKEY:
      if (FOptions.Contains(goEditing) && Message.WParam == VK_RETURN) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_SETCURSOR: break;
    default: break;
  }
  TCustomControl::DefaultHandler(Message);
}

// ---- Painting ------------------------------------------------------------------------------

void TCustomGrid::Paint() {
  TCanvas* c = Canvas();
  TAxis h, v;
  CalcDrawInfo(h, v);
  const TGridRect sel = Selection();
  const bool focused = IsActiveControl();
  const bool designing = ComponentState().Contains(csDesigning);
  const bool editing = FOptions.Contains(goEditing) && FEditorMode && FInplaceEdit && FInplaceEdit->Visible();
  auto visibleCells = [](const TAxis& a) {
    std::vector<int> cells;
    for (int i = 0; i < a.FixedCellCount; ++i) cells.push_back(i);
    for (int i = a.FirstGridCell; i < a.GridCellCount; ++i) {
      cells.push_back(i);
      // One cell past the last whole one is taken in before stopping, so a cell cut off by the
      // edge is painted too.
      if (i > a.LastFullVisibleCell) break;
    }
    return cells;
  };
  const std::vector<int> cols = visibleCells(h), rows = visibleCells(v);
  for (int r : rows) {
    const int y = AxisStart(v, r);
    if (y < 0 || v.Extent(r) <= 0) continue;
    for (int col : cols) {
      const int x = AxisStart(h, col);
      if (x < 0 || h.Extent(col) <= 0) continue;
      // The rectangle is cut at the edge of the view, so a cut-off cell hands DrawCell a smaller
      // one than its full size.
      TRect rc{x, y, std::min(x + h.Extent(col), h.GridExtent), std::min(y + v.Extent(r), v.GridExtent)};
      const bool fixed = col < FFixedCols || r < FFixedRows;
      // Grid lines right of and below the cell.
      const bool vline = fixed ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
      const bool hline = fixed ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
      // Silver lines would not show on a silver grid, which therefore gets gray ones.
      const TColor lineColor = fixed ? clBlack : (FColor == clSilver ? clGray : clSilver);
      const TColor areaColor = fixed ? FFixedColor : FColor;
      if (h.LineWidth > 0) {
        // Where this kind of cell has no line but the axis reserves room for one, the strip takes
        // the area colour. Left out, it would keep whatever was on screen before.
        c->Brush().SetColor(vline ? lineColor : areaColor);
        c->FillRect(TRect{rc.Right, rc.Top, rc.Right + h.LineWidth, rc.Bottom + v.LineWidth});
      }
      if (v.LineWidth > 0) {
        c->Brush().SetColor(hline ? lineColor : areaColor);
        c->FillRect(TRect{rc.Left, rc.Bottom, rc.Right + h.LineWidth, rc.Bottom + v.LineWidth});
      }
      TGridDrawState state;
      if (fixed) state << gdFixed;
      const bool isCurrent = col == FCurrent.X && r == FCurrent.Y;
      if (!fixed && focused && isCurrent) state << gdFocused;
      if (!fixed && col >= sel.Left && col <= sel.Right && r >= sel.Top && r <= sel.Bottom) state << gdSelected;
      if (state.Contains(gdFocused) && editing && !designing) continue; // the editor covers it
      if (FDefaultDrawing || designing) {
        // The font is set anew for each cell, so a change made by one cell's draw handler does not
        // carry over to the next.
        c->Font().Assign(*FFont);
        const bool highlight =
            state.Contains(gdSelected) &&
            (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect));
        if (highlight) {
          c->Brush().SetColor(clHighlight);
          c->Font().SetColor(clHighlightText);
        } else {
          c->Brush().SetColor(areaColor);
        }
        c->FillRect(rc);
      }
      DrawCell(col, r, rc, state);
      if (fixed && FDefaultDrawing) {
        TRect e = rc;
        UINT sides = 0;
        // The raised edge is drawn on the sides that have grid lines, and not at all where fixed
        // lines are off in both directions.
        if (FOptions.Contains(goFixedVertLine)) sides |= BF_LEFT | BF_RIGHT;
        if (FOptions.Contains(goFixedHorzLine)) sides |= BF_TOP | BF_BOTTOM;
        if (sides) DrawEdge(c, e, BDR_RAISEDINNER, sides);
      }
      if (FDefaultDrawing && !designing && state.Contains(gdFocused) &&
          !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) && !FOptions.Contains(goRowSelect))
        c->DrawFocusRect(rc);
    }
  }
  if (FOptions.Contains(goRowSelect) && FDefaultDrawing && !designing && focused) {
    // In row mode one focus rectangle goes round all the selected rows in view, after the cells
    // are done, in place of one per cell.
    TRect r = BoxRect(FFixedCols, sel.Top, FColCount - 1, sel.Bottom, false);
    if (!IsRectEmpty(r)) c->DrawFocusRect(r);
  }
  // What lies beyond the cells takes the control's colour.
  c->Brush().SetColor(FColor);
  const int gw = std::min(h.GridBoundary, h.GridExtent), gh = std::min(v.GridBoundary, v.GridExtent);
  // The strip on the right ends where the cells end, and the one below runs the full width, so the
  // two do not overlap.
  if (gw < ClientWidth()) c->FillRect(TRect{gw, 0, ClientWidth(), gh});
  if (gh < ClientHeight()) c->FillRect(TRect{0, gh, ClientWidth(), ClientHeight()});
  // A sizing shows the boundary where the mouse is; a move shows the edge the line goes to.
  c->Brush().SetColor(clBlack);
  if (FGridState == gsColSizing) c->FillRect(TRect{FSizingPos, 0, FSizingPos + 1, gh});
  if (FGridState == gsRowSizing) c->FillRect(TRect{0, FSizingPos, gw, FSizingPos + 1});
  if ((FGridState == gsColMoving || FGridState == gsRowMoving) && FMovePos != FMoveIndex) {
    const bool cols = FGridState == gsColMoving;
    const TAxis& a = cols ? h : v;
    const int start = AxisStart(a, FMovePos);
    if (start >= 0) {
      // A line moved forward lands after the target, one moved back lands before it, matching what
      // MoveItem does; the mark is drawn on that edge.
      const int edge = FMoveIndex < FMovePos ? start + a.Extent(FMovePos) : start;
      if (cols)
        c->FillRect(TRect{edge - 1, 0, edge + 1, ClientHeight()});
      else
        c->FillRect(TRect{0, edge - 1, ClientWidth(), edge + 1});
    }
  }
}

// ---- Streaming of the sizes ----------------------------------------------------------------

bool TCustomGrid::ColWidthsStored() const {
  for (int w : FColWidths)
    if (w != FDefaultColWidth) return true;
  return false;
}

bool TCustomGrid::RowHeightsStored() const {
  for (int w : FRowHeights)
    if (w != FDefaultRowHeight) return true;
  return false;
}

void TCustomGrid::WriteColWidths(TWriter* W) {
  W->WriteListBegin();
  // Every width is written, defaults included, because the reader assigns them by position.
  for (int i = 0; i < FColCount; ++i) W->WriteInteger(ColWidths(i));
  W->WriteListEnd();
}

void TCustomGrid::ReadColWidths(TReader* R) {
  R->ReadListBegin();
  for (int i = 0; !R->EndOfList(); ++i) {
    const int w = int(R->ReadInteger());
    // Entries beyond the column count are still read, so that the list is consumed to its end, but
    // they are dropped.
    if (i < FColCount) SetColWidths(i, w);
  }
  R->ReadListEnd();
}

void TCustomGrid::WriteRowHeights(TWriter* W) {
  W->WriteListBegin();
  for (int i = 0; i < FRowCount; ++i) W->WriteInteger(RowHeights(i));
  W->WriteListEnd();
}

void TCustomGrid::ReadRowHeights(TReader* R) {
  R->ReadListBegin();
  for (int i = 0; !R->EndOfList(); ++i) {
    const int h = int(R->ReadInteger());
    if (i < FRowCount) SetRowHeights(i, h);
  }
  R->ReadListEnd();
}

void TCustomGrid::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // Against an ancestor (an inherited form) the sizes are written when they differ from its.
  auto* anc = dynamic_cast<TCustomGrid*>(Filer->Ancestor());
  // Called only when there is an ancestor. A different line count is reason enough to write;
  // otherwise the first differing size decides.
  auto differs = [&](bool Cols) {
    const int n = Cols ? FColCount : FRowCount;
    if ((Cols ? anc->FColCount : anc->FRowCount) != n) return true;
    for (int i = 0; i < n; ++i)
      if ((Cols ? ColWidths(i) : RowHeights(i)) != (Cols ? anc->ColWidths(i) : anc->RowHeights(i))) return true;
    return false;
  };
  Filer->DefineProperty(
      "ColWidths", [this](TReader* R) { ReadColWidths(R); }, [this](TWriter* W) { WriteColWidths(W); },
      anc ? differs(true) : ColWidthsStored());
  Filer->DefineProperty(
      "RowHeights", [this](TReader* R) { ReadRowHeights(R); }, [this](TWriter* W) { WriteRowHeights(W); },
      anc ? differs(false) : RowHeightsStored());
}

QX_BEGIN_CLASS(TCustomGrid, "Grids")
QX_END_CLASS(TCustomGrid)

// ---- TDrawGrid -----------------------------------------------------------------------------

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

// From here on the grid's hooks become events. An event without a handler leaves the neutral
// result: an empty text or mask, or a cell that may be selected.
std::string TDrawGrid::GetEditText(int ACol, int ARow) {
  std::string s;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, s);
  return s;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

std::string TDrawGrid::GetEditMask(int ACol, int ARow) {
  std::string s;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, s);
  return s;
}

bool TDrawGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(int FromIndex, int ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::TopLeftChanged() {
  // The base call comes first, so the editor is already in its new place when the handler runs.
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// The published properties of both grids.
template <class C>
static void PublishGrid(TClassBuilder<C>& b) {
  PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  // The casts turn members of TCustomGrid into members of the published class C, the pointer type
  // this builder is given; the conversion from base to derived is valid for member pointers.
  b.Property("BorderStyle", static_cast<TFormBorderStyle (C::*)() const>(&TCustomGrid::BorderStyle),
             static_cast<void (C::*)(TFormBorderStyle)>(&TCustomGrid::SetBorderStyle))
      .Default(bsSingle);
  // The defaults given for Color, ParentColor and TabStop repeat what the TCustomGrid constructor
  // assigns. Change both places together.
  PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clWindow);
  b.Property("ColCount", static_cast<int (C::*)() const>(&TCustomGrid::ColCount),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetColCount))
      .Default(5);
  b.Property("DefaultColWidth", static_cast<int (C::*)() const>(&TCustomGrid::DefaultColWidth),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetDefaultColWidth))
      .Default(64);
  b.Property("DefaultRowHeight", static_cast<int (C::*)() const>(&TCustomGrid::DefaultRowHeight),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetDefaultRowHeight))
      .Default(24);
  b.Property("DefaultDrawing", static_cast<bool (C::*)() const>(&TCustomGrid::DefaultDrawing),
             static_cast<void (C::*)(bool)>(&TCustomGrid::SetDefaultDrawing))
      .Default(true);
  PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  b.Property("FixedColor", static_cast<TColor (C::*)() const>(&TCustomGrid::FixedColor),
             static_cast<void (C::*)(TColor)>(&TCustomGrid::SetFixedColor))
      .Type(&TypeInfo_TColor)
      .Default(clBtnFace);
  b.Property("FixedCols", static_cast<int (C::*)() const>(&TCustomGrid::FixedCols),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetFixedCols))
      .Default(1);
  b.Property("RowCount", static_cast<int (C::*)() const>(&TCustomGrid::RowCount),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetRowCount))
      .Default(5);
  b.Property("FixedRows", static_cast<int (C::*)() const>(&TCustomGrid::FixedRows),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetFixedRows))
      .Default(1);
  PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
  b.Property("GridLineWidth", static_cast<int (C::*)() const>(&TCustomGrid::GridLineWidth),
             static_cast<void (C::*)(int)>(&TCustomGrid::SetGridLineWidth))
      .Default(1);
  b.Property("Options", static_cast<TGridOptions (C::*)() const>(&TCustomGrid::Options),
             static_cast<void (C::*)(TGridOptions)>(&TCustomGrid::SetOptions))
      .Default(DefaultGridOptions());
  PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
  PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  b.Property("ScrollBars", static_cast<TScrollStyle (C::*)() const>(&TCustomGrid::ScrollBars),
             static_cast<void (C::*)(TScrollStyle)>(&TCustomGrid::SetScrollBars))
      .Default(ssBoth);
  PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
  PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
      .Type(&TypeInfo_TTabOrder)
      .Default(-1);
  PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
  PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  PublishEvent(b, "OnClick", &TControl::OnClick);
  PublishEvent(b, "OnColumnMoved", &TDrawGrid::OnColumnMoved);
  PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
  PublishEvent(b, "OnDrawCell", &TDrawGrid::OnDrawCell);
  PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
  PublishEvent(b, "OnExit", &TWinControl::OnExit);
  PublishEvent(b, "OnGetEditMask", &TDrawGrid::OnGetEditMask);
  PublishEvent(b, "OnGetEditText", &TDrawGrid::OnGetEditText);
  PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
  PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
  PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
  PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
  PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
  PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
  PublishEvent(b, "OnRowMoved", &TDrawGrid::OnRowMoved);
  PublishEvent(b, "OnSelectCell", &TDrawGrid::OnSelectCell);
  PublishEvent(b, "OnSetEditText", &TDrawGrid::OnSetEditText);
  PublishEvent(b, "OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
}

QX_BEGIN_CLASS(TDrawGrid, "Grids")
PublishGrid(b);
QX_END_CLASS(TDrawGrid)

// ---- TStringGridStrings --------------------------------------------------------------------

int TStringGridStrings::Cell(int Index, int& C, int& R) const {
  C = FIsCol ? FIndex : Index;
  R = FIsCol ? Index : FIndex;
  return Index;
}

// A column has as many strings as the grid has rows, fixed ones included, and the other way round.
int TStringGridStrings::GetCount() const { return FIsCol ? FGrid->RowCount() : FGrid->ColCount(); }

std::string TStringGridStrings::Get(int Index) const {
  int c, r;
  Cell(Index, c, r);
  return FGrid->Cells(c, r);
}

TObject* TStringGridStrings::GetObject(int Index) const {
  int c, r;
  Cell(Index, c, r);
  return FGrid->Objects(c, r);
}

void TStringGridStrings::Put(int Index, const std::string& S) {
  int c, r;
  Cell(Index, c, r);
  FGrid->SetCells(c, r, S);
}

void TStringGridStrings::PutObject(int Index, TObject* AObject) {
  int c, r;
  Cell(Index, c, r);
  FGrid->SetObjects(c, r, AObject);
}

// The length of a view is the size of the grid, so strings cannot be inserted or removed through
// it.
void TStringGridStrings::Insert(int, const std::string&) { InvalidOp("Cannot insert or delete rows from grid"); }
void TStringGridStrings::Delete(int) { InvalidOp("Cannot insert or delete rows from grid"); }

// Empties the cells and drops their objects; the count stays the same.
void TStringGridStrings::Clear() {
  for (int i = 0; i < GetCount(); ++i) {
    Put(i, "");
    PutObject(i, nullptr);
  }
}

int TStringGridStrings::Add(const std::string& S) { return AddObject(S, nullptr); }

// Fills the first cell that has neither text nor object, and gives -1 when none is free. The
// search starts at index 0, so an empty header cell in a fixed row or column is filled first. An
// empty text with no object leaves its cell free for the next call.
int TStringGridStrings::AddObject(const std::string& S, TObject* AObject) {
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i).empty() && !GetObject(i)) {
      Put(i, S);
      PutObject(i, AObject);
      return i;
    }
  return -1;
}

void TStringGridStrings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TStrings*>(Source);
  if (!src) {
    TStrings::Assign(Source);
    return;
  }
  // Copies as many entries as both sides have. Cells beyond a shorter source keep their content,
  // and a longer source is cut.
  const int n = std::min(src->Count(), GetCount());
  for (int i = 0; i < n; ++i) {
    Put(i, src->Get(i));
    PutObject(i, src->GetObject(i));
  }
}

// ---- TStringGrid ---------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}
TStringGrid::~TStringGrid() = default;

// Looks up without creating: the store grows when cells are written, so a missing column or row
// simply means an empty cell.
const TStringGrid::TCell* TStringGrid::CellPtr(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || size_t(ACol) >= FData.size()) return nullptr;
  const auto& col = FData[size_t(ACol)];
  return size_t(ARow) < col.size() ? &col[size_t(ARow)] : nullptr;
}

// With Create, an index outside the grid throws and missing storage is added; without it both give
// nullptr. Just the column written to gets its rows. The pointer holds until the store is next
// resized or reordered, so use it at once.
TStringGrid::TCell* TStringGrid::CellPtr(int ACol, int ARow, bool Create) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) {
    if (Create) InvalidOp(kIndexOutOfRange);
    return nullptr;
  }
  if (size_t(ACol) >= FData.size()) {
    if (!Create) return nullptr;
    FData.resize(size_t(ColCount()));
  }
  auto& col = FData[size_t(ACol)];
  if (size_t(ARow) >= col.size()) {
    if (!Create) return nullptr;
    col.resize(size_t(RowCount()));
  }
  return &col[size_t(ARow)];
}

std::string TStringGrid::Cells(int ACol, int ARow) const {
  const TCell* c = CellPtr(ACol, ARow);
  return c ? c->Text : std::string();
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& V) {
  TCell* c = CellPtr(ACol, ARow, true);
  // An unchanged text costs no repaint and does not touch the editor.
  if (c->Text == V) return;
  c->Text = V;
  InvalidateCell(ACol, ARow);
  // An open editor on the cell shows the new text.
  if (TInplaceGridEdit* e = InplaceEditor(); e && e->Visible() && ACol == Col() && ARow == Row() && e->Text() != V)
    e->UpdateContents();
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  const TCell* c = CellPtr(ACol, ARow);
  return c ? c->Object : nullptr;
}

// Needs no repaint, as DrawCell draws the text and not the object.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* V) { CellPtr(ACol, ARow, true)->Object = V; }

TStrings* TStringGrid::Cols(int Index) {
  if (Index < 0 || Index >= ColCount()) InvalidOp(kIndexOutOfRange);
  if (FColViews.size() <= size_t(Index)) FColViews.resize(size_t(Index) + 1);
  auto& v = FColViews[size_t(Index)];
  // A view is made at the first request and kept by the grid, so callers must not delete it.
  // Growing the list moves the owning pointers and not the views, so views handed out before stay
  // valid. A view stands for an index: after a column move it shows whichever column is there now.
  if (!v) v = std::make_unique<TStringGridStrings>(this, true, Index);
  return v.get();
}

TStrings* TStringGrid::Rows(int Index) {
  if (Index < 0 || Index >= RowCount()) InvalidOp(kIndexOutOfRange);
  if (FRowViews.size() <= size_t(Index)) FRowViews.resize(size_t(Index) + 1);
  auto& v = FRowViews[size_t(Index)];
  if (!v) v = std::make_unique<TStringGridStrings>(this, false, Index);
  return v.get();
}

void TStringGrid::SetCols(int Index, TStrings* V) { Cols(Index)->Assign(V); }
void TStringGrid::SetRows(int Index, TStrings* V) { Rows(Index)->Assign(V); }

std::string TStringGrid::GetEditText(int ACol, int ARow) {
  // The handler receives the stored text and may replace it for the editor without changing the
  // cell.
  std::string s = Cells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, s);
  return s;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  // When the grid shrinks, the editor is closed after the counts have changed, so its cell may no
  // longer exist. Such text is not stored, while CellPtr with Create would throw. The event below
  // is raised in either case.
  if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount()) {
    TCell* c = CellPtr(ACol, ARow, true);
    if (c->Text != Value) {
      // Written to the cell directly and not through SetCells, which would look at the editor this
      // text usually comes from.
      c->Text = Value;
      InvalidateCell(ACol, ARow);
    }
  }
  TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // The text goes first, so an OnDrawCell handler paints over it. With DefaultDrawing off the
  // handler does all of the drawing.
  if (DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  if (!FData.empty()) {
    // The store may have fewer columns than the grid, so it is filled up first to make both
    // indices exist. The texts have moved by the time the event is raised.
    FData.resize(size_t(ColCount()));
    MoveItem(FData, FromIndex, ToIndex);
  }
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
  for (auto& col : FData) {
    // A column never written to has no rows to reorder and stays without storage.
    if (col.empty()) continue;
    col.resize(size_t(RowCount()));
    MoveItem(col, FromIndex, ToIndex);
  }
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  // Trims what lies outside the new size and leaves growth to CellPtr. Cut cells are gone:
  // shrinking and enlarging the grid again gives empty ones.
  if (FData.size() > size_t(ColCount())) FData.resize(size_t(ColCount()));
  for (auto& col : FData)
    if (col.size() > size_t(RowCount())) col.resize(size_t(RowCount()));
  // Views of removed lines are destroyed here, so pointers got from Cols or Rows for those lines
  // must not be used after the grid shrinks.
  if (FColViews.size() > size_t(ColCount())) FColViews.resize(size_t(ColCount()));
  if (FRowViews.size() > size_t(RowCount())) FRowViews.resize(size_t(RowCount()));
  TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

QX_BEGIN_CLASS(TStringGrid, "Grids")
QX_END_CLASS(TStringGrid)

QX_IMPLEMENT_CLASS(EInvalidGridOperation, "Grids")
QX_IMPLEMENT_CLASS(TStringGridStrings, "Grids")
