// Grids: a rectangle of cells with fixed (title) rows and columns, a current cell and a
// range selection, sizing and moving of columns and rows by mouse, keyboard navigation and
// an in-place editor over the current cell. TDrawGrid leaves the cells to its owner,
// TStringGrid keeps a text and an object per cell.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

struct TGridCoord {
  int X = 0, Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};
// Left/Top and Right/Bottom are the corner cells (both inclusive).
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  TGridCoord TopLeft() const { return {Left, Top}; }
  TGridCoord BottomRight() const { return {Right, Bottom}; }
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

QX_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
        goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
        goThumbTracking);
QX_SET(TGridOptions, TGridOption);
QX_ENUM(TGridDrawStateItem, gdSelected, gdFocused, gdFixed);
QX_SET(TGridDrawState, TGridDrawStateItem);
QX_ENUM(TGridState, gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving);

QX_EVENT(TDrawCellEvent, void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State));
QX_EVENT(TSelectCellEvent, void(TObject* Sender, int ACol, int ARow, bool& CanSelect));
QX_EVENT(TGetEditEvent, void(TObject* Sender, int ACol, int ARow, std::string& Value));
QX_EVENT(TSetEditEvent, void(TObject* Sender, int ACol, int ARow, const std::string& Value));
QX_EVENT(TMovedEvent, void(TObject* Sender, int FromIndex, int ToIndex));

QX_EXCEPTION(EInvalidGridOperation, Exception);

// The default options of every grid.
inline TGridOptions DefaultGridOptions() {
  return TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
}

class TCustomGrid;
class TReader;
class TWriter;

// The editor a grid shows over its current cell. Navigation keys go on to the grid.
class TInplaceGridEdit : public TCustomEdit {
  QX_CLASS(TInplaceGridEdit, TCustomEdit)
  explicit TInplaceGridEdit(TComponent* AOwner);
  TCustomGrid* Grid() const { return FGrid; }
  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& V) { FEditMask = V; }
  // Places the editor on a cell rectangle and shows it.
  void Move(const TRect& Loc);
  void UpdateLoc(const TRect& Loc) { Move(Loc); }
  // Hides the editor; the focus goes back to the grid when the editor had it.
  void Hide();
  // Reads the text of the current cell again and selects all of it.
  void UpdateContents();

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  void DefaultHandler(TMessage& Message) override;
  void DoExit() override;

 private:
  friend class TCustomGrid;
  TCustomGrid* FGrid = nullptr;
  std::string FEditMask;
  bool FUpdating = false;
};

class TCustomGrid : public TCustomControl {
  QX_CLASS(TCustomGrid, TCustomControl)
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // Dimensions
  int ColCount() const { return FColCount; }
  void SetColCount(int V);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int V);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int V);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int V);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int V);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int V);
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int V);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int V);
  bool TabStops(int Index) const;
  void SetTabStops(int Index, bool V);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int V);
  // Pixel size of all columns (rows) with their lines.
  int GridWidth();
  int GridHeight();

  // Appearance and behaviour
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions V);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle V);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor V);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool V) {
    FDefaultDrawing = V;
    Invalidate();
  }

  // Current cell, selection, scrolling
  int Col() const { return FCurrent.X; }
  void SetCol(int V);
  int Row() const { return FCurrent.Y; }
  void SetRow(int V);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& V);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int V);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int V);
  int VisibleColCount();
  int VisibleRowCount();
  TGridState GridState() const { return FGridState; }

  // Cells and points (client coordinates)
  TRect CellRect(int ACol, int ARow);
  void MouseToCell(int X, int Y, int& ACol, int& ARow);
  TGridCoord MouseCoord(int X, int Y);
  void InvalidateCell(int ACol, int ARow);
  void InvalidateCol(int ACol);
  void InvalidateRow(int ARow);

  // Editor
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool V);
  TInplaceGridEdit* InplaceEditor() const { return FInplaceEdit; }
  void ShowEditor();
  void HideEditor();

  // Lines: moving keeps the widths (heights) with their lines; deleting removes them.
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);
  void DeleteColumn(int ACol);
  void DeleteRow(int ARow);

  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void DefineProperties(TFiler* Filer) override;
  // The cells' area: the control less the scroll bars that show.
  TRect GetClientRect() const override;
  // Which scroll bars show: those ScrollBars asks for whose lines do not all fit.
  bool HorzScrollBarShown() const;
  bool VertScrollBarShown() const;
  static constexpr int ScrollBarSize = 16;

  // The text the editor starts with and the text it writes back (descendants store it).
  virtual std::string GetEditText(int ACol, int ARow);
  virtual void SetEditText(int ACol, int ARow, const std::string& Value);
  virtual std::string GetEditMask(int ACol, int ARow);
  virtual int GetEditLimit() { return 0; }

 protected:
  virtual TInplaceGridEdit* CreateEditor();
  virtual bool SelectCell(int ACol, int ARow) { return true; }
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
  virtual bool CanEditAcceptKey(char Key) { return true; }
  virtual bool CanEditModify() { return true; }
  virtual bool CanEditShow();
  virtual bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) { return true; }
  virtual void ColumnMoved(int FromIndex, int ToIndex) {}
  virtual void RowMoved(int FromIndex, int ToIndex) {}
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void SizeChanged(int OldColCount, int OldRowCount) {}
  virtual void TopLeftChanged();
  // Marks of a sizing (the new boundary) and of a move (where the line will go).
  virtual void DrawSizingLine();
  virtual void DrawMove();
  void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
  void FocusCell(int ACol, int ARow, bool MoveAnchor);
  void UpdateEditor();
  void InvalidateEditor();
  void InvalidateGrid() { Invalidate(); }
  bool IsActiveControl();
  // Sizing and moving state, for descendants that draw marks of their own.
  int SizingIndex() const { return FSizingIndex; }
  int SizingPos() const { return FSizingPos; }
  int MoveIndex() const { return FMoveIndex; }
  int MovePos() const { return FMovePos; }

  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoExit() override;
  void Loaded() override;
  void PaintWindow(void* DC) override;

 private:
  friend class TInplaceGridEdit;
  struct TAxis {
    int LineWidth = 0, FixedBoundary = 0, GridBoundary = 0, GridExtent = 0;
    int LastFullVisibleCell = 0, FullVisBoundary = 0, FixedCellCount = 0, FirstGridCell = 0, GridCellCount = 0;
    const TCustomGrid* Grid = nullptr;
    bool Cols = true;
    int Extent(int i) const { return Cols ? Grid->ColWidths(i) : Grid->RowHeights(i); }
  };
  void CalcAxis(TAxis& A, bool Cols, int Extent) const;
  void CalcDrawInfo(TAxis& H, TAxis& V);
  int AxisStart(const TAxis& A, int Cell) const; // pixel start of a visible cell, -1 when hidden
  int CellAt(const TAxis& A, int Pos) const;
  bool AxisRange(const TAxis& A, int First, int Last, bool IncludeLine, int& Start, int& End) const;
  TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool IncludeLine);
  int MaxTopLeft(bool Cols); // the largest first scrollable cell that still fills the view
  int RowEndCol() const { return FFixedCols == FColCount ? FColCount : FColCount - 1; }
  void ChangeSize(int NewColCount, int NewRowCount);
  void SetFirstVisible(int ALeft, int ATop);
  void ScrollCellIntoView(TGridCoord Cell);
  void ExtendSelection(TGridCoord NewAnchor);
  void ResetPositions();
  void ScrollMessage(bool Cols, int Code, int Pos);
  // While selecting or moving with the mouse outside the cells, each tick goes one line on.
  void AutoScrollTick();
  void StartTimer();
  void StopTimer();
  bool SizingHit(int X, int Y, TGridState& State, int& Index, int& Pos, int& Ofs);
  void HideEditorWindow();
  void WriteColWidths(TWriter* W);
  void ReadColWidths(TReader* R);
  void WriteRowHeights(TWriter* W);
  void ReadRowHeights(TReader* R);
  void BarsShown(bool& Horz, bool& Vert) const;
  bool LinesFit(bool Cols, int Extent) const;
  // Scroll bar parts: 0 none, 1 line back, 2 page back, 3 thumb, 4 page on, 5 line on.
  int BarPart(bool Cols, int Pos, int& ThumbStart, int& ThumbSize);
  bool BarMouseDown(int X, int Y);
  void PaintScrollBars(TCanvas* C);
  bool ColWidthsStored() const;
  bool RowHeightsStored() const;

  int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
  std::vector<int> FColWidths, FRowHeights; // empty: every line has the default
  std::vector<bool> FTabStops;
  TGridOptions FOptions = DefaultGridOptions();
  TScrollStyle FScrollBars = ssBoth;
  TFormBorderStyle FBorderStyle = bsSingle;
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TGridCoord FCurrent{1, 1}, FAnchor{1, 1};
  int FLeftCol = 1, FTopRow = 1;
  TGridState FGridState = gsNormal;
  int FSizingIndex = 0, FSizingPos = 0, FSizingOfs = 0;
  int FMoveIndex = 0, FMovePos = 0;
  bool FEditorMode = false;
  int FBarDrag = -1;       // 0 horizontal, 1 vertical thumb being dragged
  TPoint FLastMouse{0, 0}; // where the mouse was last seen while selecting or moving
  bool FTimerOn = false;
  int FBarGrab = 0, FBarPos = 0;
  TInplaceGridEdit* FInplaceEdit = nullptr;
  int FInplaceCol = -1, FInplaceRow = -1;
};

// A grid whose cells its owner paints (OnDrawCell) and whose editing it answers.
class TDrawGrid : public TCustomGrid {
  QX_CLASS(TDrawGrid, TCustomGrid)
  explicit TDrawGrid(TComponent* AOwner);
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  std::string GetEditMask(int ACol, int ARow) override;
  TNotifyEvent OnTopLeftChanged;
  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditMask, OnGetEditText;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved, OnRowMoved;

 protected:
  bool SelectCell(int ACol, int ARow) override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void TopLeftChanged() override;
};

class TStringGrid;

// One column or row of a string grid seen as a string list; Add fills the first empty cell.
class TStringGridStrings : public TStrings {
  QX_CLASS(TStringGridStrings, TStrings)
  TStringGridStrings(TStringGrid* Grid, bool IsCol, int Index) : FGrid(Grid), FIsCol(IsCol), FIndex(Index) {}
  std::string Get(int Index) const override;
  int GetCount() const override;
  TObject* GetObject(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  void Assign(TPersistent* Source) override;

 private:
  int Cell(int Index, int& C, int& R) const;
  TStringGrid* FGrid;
  bool FIsCol;
  int FIndex;
};

class TStringGrid : public TDrawGrid {
  QX_CLASS(TStringGrid, TDrawGrid)
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;
  std::string Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& V);
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* V);
  // Views of one column and one row; assigning copies the strings and objects in.
  TStrings* Cols(int Index);
  void SetCols(int Index, TStrings* V);
  TStrings* Rows(int Index);
  void SetRows(int Index, TStrings* V);
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void SizeChanged(int OldColCount, int OldRowCount) override;

 private:
  struct TCell {
    std::string Text;
    TObject* Object = nullptr;
  };
  TCell* CellPtr(int ACol, int ARow, bool Create);
  const TCell* CellPtr(int ACol, int ARow) const;
  // Column-major storage, grown on first write, trimmed when the counts shrink.
  std::vector<std::vector<TCell>> FData;
  std::vector<std::unique_ptr<TStringGridStrings>> FColViews, FRowViews;
};
