// TQxCustomGrid (unit QXGrids): the family's own grid, a class of its own over
// TCustomControl. A rectangle of cells with fixed rows and columns, a current
// cell and a range selection, scroll bars that run 0..127 (pixels for a grid of
// one column), sizing and moving by mouse with XOR marks, keyboard navigation,
// a footer band under the rows and the life cycle of the in-grid editor. It
// paints no cell contents and stores no data: DrawCell and UpdateData belong
// to descendants. Errors raise EInvalidGridOperation with message 107/0.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/grids.h"

namespace qxgrids {

QX_EXCEPTION(EInvalidGridOperation, Exception);

// Message section 107 "QXGrid".
constexpr int kGridSection = 107;
enum : int { kErrInvalidGridOperation = 0, kMsgSureToDelRecord = 1 };

class TInplaceEdit;

// Scroll directions of AutoScrollStep.
enum : int { asLeft = 1, asRight = 2, asUp = 4, asDown = 8 };

class TQxCustomGrid : public TCustomControl {
  QX_CLASS(TQxCustomGrid, TCustomControl)
  explicit TQxCustomGrid(TComponent* AOwner);
  ~TQxCustomGrid() override;

  // One axis of the draw information; computed for a client size, never stored.
  struct TAxisInfo {
    int EffectiveLineWidth = 0, FixedBoundary = 0, GridBoundary = 0, GridExtent = 0;
    int LastFullVisibleCell = 0, FullVisBoundary = 0, FixedCellCount = 0, FirstGridCell = 0, GridCellCount = 0;
    bool Cols = true;
    const TQxCustomGrid* Grid = nullptr;
    int Extent(int Index) const;
  };
  struct TDrawInfo {
    TAxisInfo Horz, Vert;
  };
  virtual void CalcDrawInfoXY(TDrawInfo& Info, int UseWidth, int UseHeight);
  void CalcDrawInfo(TDrawInfo& Info) { CalcDrawInfoXY(Info, ClientWidth(), ClientHeight()); }

  // Counts and sizes
  int ColCount() const { return FColCount; }
  virtual void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  virtual void SetRowCount(int Value);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  virtual int GetRowHeights(int Index) const;
  int RowHeights(int Index) const { return GetRowHeights(Index); }
  void SetRowHeights(int Index, int Value);
  virtual bool GetTabStops(int Index) const;
  bool TabStops(int Index) const { return GetTabStops(Index); }
  void SetTabStops(int Index, bool Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  // Whether the size arrays exist (they are made on the first value that differs).
  bool HasColWidthArray() const { return !FColWidths.empty(); }
  bool HasRowHeightArray() const { return !FRowHeights.empty(); }
  bool HasTabStopArray() const { return !FTabStops.empty(); }

  // Appearance and behaviour
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TGridOptions DesignOptionsBoost() const { return FDesignOptionsBoost; }
  void SetDesignOptionsBoost(TGridOptions Value) { FDesignOptionsBoost = Value; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);

  // Current cell, selection and scrolling
  int Col() const { return FCurrent.X; }
  virtual void SetCol(int Value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int Value);
  TGridCoord Anchor() const { return FAnchor; }
  TGridRect SelectionRect() const;
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int Value);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  int VisibleColCount();
  int VisibleRowCount();
  int ColPixelOffset() const { return FColOffset; }
  int GridStateCode() const { return int(FGridState); }
  TGridState GridState() const { return FGridState; }
  int SizingPos() const { return FSizingPos; }
  int MovePos() const { return FMovePos; }

  // Scroll bars as the window has them: range and position per bar.
  struct TScrollBarInfo {
    int Min = 0, Max = 0, Pos = 0;
  };
  const TScrollBarInfo& HorzScrollInfo() const { return FHorzBar; }
  const TScrollBarInfo& VertScrollInfo() const { return FVertBar; }
  bool HorzBarShown() const;
  bool VertBarShown() const;
  static constexpr int ScrollBarSize = 16;
  TRect GetClientRect() const override;
  void PaintWindow(void* DC) override;

  // Cells and points (client coordinates)
  TRect CellBounds(int ACol, int ARow);
  TGridCoord CellAtPoint(int X, int Y);
  bool IsOnSizingLine(int X, int Y);
  void InvalidateCell(int ACol, int ARow);
  void InvalidateCol(int ACol);
  void InvalidateRow(int ARow);

  // Editor
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  int EditorCol() const { return FEditorCol; }
  int EditorRow() const { return FEditorRow; }
  bool CanEditModifyFlag() const { return FCanEditModify; }
  void RefreshEditor();
  virtual void PlaceEditor();
  void HideEditorWindow();
  virtual void CloseEditor();
  virtual void OpenEditor();
  virtual void WriteBackEditorText();

  // Moving, inserting and removing lines
  virtual void MoveColumn(int FromIndex, int ToIndex);
  void MoveRowTo(int FromIndex, int ToIndex);
  virtual void InsertOrDeleteLines(int Index, int Amount, bool Rows);

  // Design time
  void NotifyDesigner();
  void DesignPress(TMouseButton Button, TShiftState Shift, int X, int Y);
  void SelectDesignColumn(int ACol);
  int DesignSelectedColumn() const { return FDesignCol; }
  bool DesignFrameOn() const { return FDesignFrameOn; }
  const TRect& DesignColumnFrame() const { return FDesignFrame; }

  // Language-callable hooks
  virtual bool CanEditAcceptKey(char Key) { return true; }
  virtual bool CanEditModify() { return FCanEditModify; }
  virtual bool CanWriteBackEditor(TInplaceEdit* Editor) { return true; }
  // Whether the grid has the input focus (the active control of its form, else the focused window's chain).
  bool HasInputFocus();

  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

 protected:
  // Hooks of the base grid (see the class comment)
  virtual void StartEdit() {}
  virtual void RefreshCells() {}
  virtual int GetFooterHeight() { return 0; }
  virtual TInplaceEdit* CreateEditor();
  virtual void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
  virtual bool CanEditShow();
  virtual bool CanEditShowOnChar();
  virtual void UpdateData() = 0;
  virtual void ShowEditorChar(char Ch);
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
  virtual bool SelectCell(int ACol, int ARow) { return true; }
  virtual bool AcceptsNavigationKey(uint16_t Key, TShiftState Shift) { return true; }
  virtual std::string GetCellEditText(int ACol, int ARow) { return ""; }
  virtual void PutCellEditText(int ACol, int ARow, const std::string& Value) {}
  virtual std::string GetCellEditMask(int ACol, int ARow) { return ""; }
  virtual int GetCellEditLimit() { return 0; }
  virtual void ColumnWasMoved(int FromIndex, int ToIndex) {}
  virtual void RowWasMoved(int FromIndex, int ToIndex) {}
  virtual void GridSizeChanged(int OldColCount, int OldRowCount) {}
  virtual void FirstVisibleCellChanged();
  virtual void AutoScrollStep(int Direction);
  virtual void ColumnWidthsUpdated();
  virtual void RowHeightsUpdated();

  void ExtendSelection(TGridCoord NewAnchor);
  void ScrollCellIntoView(TGridCoord Cell);
  void SetFirstVisibleCell(int ALeft, int ATop);
  void ResetPositions();
  void SyncScrollRanges();
  void SyncScrollPositions();
  void DoExit() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;

  // For a data grid descendant: the editor in use and its cell, the modify flag, the editor mode.
  void SetInplaceEditor(TInplaceEdit* Editor) { FInplaceEdit = Editor; }
  void SetEditorCell(int ACol, int ARow) {
    FEditorCol = ACol;
    FEditorRow = ARow;
  }
  void SetCanEditModifyFlag(bool Value) { FCanEditModify = Value; }
  void SetEditorModeFlag(bool Value) { FEditorMode = Value; }
  // A vertical bar whose range and position the descendant keeps (its records, not its rows).
  void SetOwnVertBar(int Min, int Max, int Pos);
  bool OwnsVertBar() const { return FOwnVertBar; }
  // The row count alone, without resizing or repainting (for measuring).
  void SetRowCountQuiet(int Value) { FRowCount = Value; }

  // Flags written by a data grid descendant.
  bool FKeepEditor = false;
  bool FSkipResize = false;
  bool FRepaintOnResize = false;

 private:
  friend class TInplaceEdit;
  void ChangeDimensions(int NewCols, int NewRows);
  void ApplyDimensions(int OldCols, int OldRows, const TDrawInfo* OldInfo);
  void ResizeArrays();
  int RowEndCol() const { return FFixedCols == FColCount ? FColCount : FColCount - 1; }
  int LargestFirstCell(bool Cols);
  int CellFromPos(const TAxisInfo& A, int Pos) const;
  int CellStart(const TAxisInfo& A, int Cell) const;
  bool AxisRange(const TAxisInfo& A, int First, int Last, bool WithLine, int& Start, int& End) const;
  TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool WithLine);
  void FirstVisibleCellMoved(TGridCoord Old);
  void ScrollMessage(bool Cols, int Code, int Pos);
  void PixelScroll(int Code, int Pos);
  bool SizingTest(int X, int Y, bool Designing, TGridState& State, int& Index, int& Pos, int& Ofs);
  void PressSteps(TMouseButton Button, TShiftState Shift, int X, int Y, bool Design, bool& Ended);
  void DrawSizingMark();
  void DrawMoveMark();
  void TrackMove(int Pos, int Cell);
  void TimerTick();
  void StartTimer();
  void StopTimer();
  void InvalidateSelectionChange(const TGridRect& Old, const TGridRect& New);
  void RecalcDesignFrame() { SelectDesignColumn(FDesignCol); }
  void PrepareEditor();
  void BarPress(int X, int Y, bool& Handled);
  void PaintBars(TCanvas* C);
  int BarThumb(bool Horz, int Length, int& Size) const;

  std::vector<int> FTabStops; // empty until the first write; else one flag per column
  bool FDesignDblClick = false;
  TGridOptions FOptions = DefaultGridOptions();
  int FDesignCol = 0;
  TFormBorderStyle FBorderStyle = bsSingle;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24;
  int FFixedCols = 1, FFixedRows = 1;
  TColor FFixedColor = clBtnShadow;
  int FGridLineWidth = 1;
  TScrollStyle FScrollBars = ssBoth;
  int FLeftCol = 1, FTopRow = 1;
  int FSizingIndex = 0, FSizingPos = 0, FSizingOfs = 0;
  int FMoveIndex = 0, FMovePos = 0;
  int FColOffset = 0;
  bool FDefaultDrawing = true;
  bool FEditorMode = false;
  int FRowCount = 5, FColCount = 5;
  TRect FDesignFrame{};
  TGridState FGridState = gsNormal;
  TGridOptions FDesignOptionsBoost{goRowSizing, goColSizing, goColMoving};
  TPoint FHitTest{0, 0};
  TInplaceEdit* FInplaceEdit = nullptr;
  int FEditorCol = -1, FEditorRow = -1;
  bool FCanEditModify = true;
  TGridCoord FCurrent{1, 1}, FAnchor{1, 1};
  std::vector<int> FColWidths, FRowHeights; // empty until the first value that differs
  bool FDesignFrameOn = false;
  bool FFrameRemembered = false; // the frame flag as a press found it
  bool FTimerOn = false;
  bool FSizingMarkShown = false, FMoveMarkShown = false;
  TScrollBarInfo FHorzBar, FVertBar;
  bool FOwnVertBar = false;
  mutable bool FWholeClip = false; // the next client rectangle asked is the whole control (painting the bars)
  int FBarDrag = -1;               // 0 horizontal, 1 vertical thumb being dragged
  int FBarGrab = 0;
  int FBarTrack = 0; // the thumb's position while it is dragged
  TPoint FLastMouse{0, 0};
};

} // namespace qxgrids
