// The family's data grid (unit QXGrid): TQxCustomDbGrid shows the records of one data set
// as rows, one column per item of its column collection, under a title row and beside an
// indicator column. Rows are the data link's buffered records, never the data set's
// record count. Cell texts and colours come from a display cache filled when the rows
// change (the Painting expression runs once per cell and fill, never while painting);
// a footer band shows the totals row. TQXGrid publishes it; its columns are TQXField
// components owned by the form, each carrying the xBase entry rules of its column.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "dbctrls/dbgrids.h"
#include "grids/qxgridcolumns.h"
#include "grids/qxgrids.h"
#include "ui/imglist.h"

namespace qxhost {
class TQXMacroObject;
}

namespace qxgrids {

class TQxCustomDbGrid;
class TQXGrid;
class TQXField;
class Ttrigger;

// Private messages of the data grid.
constexpr UINT QXM_DEFERLAYOUT = WM_USER + 100;
constexpr UINT QXM_STATECHANGE = WM_USER + 102;
constexpr UINT QXM_SELECTNEXTCOLUMN = WM_USER + 204;

// The options word's default: editing, titles, indicator, column resize, column and row
// lines, tabs, confirm delete, cancel on exit (3325).
inline TDBGridOptions DefaultQxDbGridOptions() { return DefaultDBGridOptions(); }
uint16_t DbGridOptionsWord(TDBGridOptions Options);

// A date, time or date-time field: its cells and editor text are stamps under a picture.
bool IsStampField(const TField* F);
// The stamp a picture gets of such a field: YYYYMMDD, the time digits after it when there is
// a time, the time stamp of a time field; empty for an empty value.
std::string StampTextOf(TField* F);

class TQxGridDataLink : public TNewDataLink {
  QX_CLASS(TQxGridDataLink, TNewDataLink)
  explicit TQxGridDataLink(TQxCustomDbGrid* Grid);
  // Appends the index of the named field (-1 when the data set has none).
  void AddMapping(const std::string& FieldName);
  TField* GetFields(int Index) const;
  void ClearMapping() { FFieldMap.clear(); }
  int MapCount() const { return int(FFieldMap.size()); }
  bool GetDefaultFields() const;
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  void ClearModified() { FModified = false; }
  // Back to the field values: the record changed when modified, else the data set's Cancel.
  void Reset();
  bool InUpdateData() const { return FInUpdateData; }
  bool MapByColumn = false;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void LayoutChanged() override;
  void EditingChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;
  void FocusControl(TField** Field) override;

 private:
  TQxCustomDbGrid* FGrid;
  std::vector<int32_t> FFieldMap;
  bool FModified = false;
  bool FInUpdateData = false;
};

// The selected records of a multi-selecting grid, as bookmarks kept in the data set's
// order, each with the text SelectExp gave when it was selected.
class TQxBookMarkList : public TObject {
  QX_CLASS(TQxBookMarkList, TObject)
  explicit TQxBookMarkList(TQxCustomDbGrid* Grid);
  ~TQxBookMarkList() override;
  void Clear();
  int Compare(const std::string& A, const std::string& B) const;
  std::string CurrentRow() const;
  std::string CurrentSelectValue() const;
  bool Find(const std::string& Bookmark, int& Index);
  bool CurrentRowSelected();
  void SetCurrentRowSelected(bool Value);
  int Count() const { return FBookmarks->Count(); }
  std::string Bookmark(int Index) const { return FBookmarks->Strings(Index); }
  TStringList* SelectValues() const { return FValues.get(); }
  void LinkActive(bool Value);
  bool IsLinkActive() const { return FLinkActive; }
  // Deletes every selected record, the last bookmark first.
  void Delete();

 private:
  void ListChanged(TObject*) { FCacheIndex = -1; }
  std::unique_ptr<TStringList> FBookmarks, FValues;
  TQxCustomDbGrid* FGrid;
  std::string FCacheBookmark;
  int FCacheIndex = -1;
  bool FCacheFound = false;
  bool FLinkActive = false;
};

class TQxCustomDbGrid : public TQxCustomGrid {
  QX_CLASS(TQxCustomDbGrid, TQxCustomGrid)
  explicit TQxCustomDbGrid(TComponent* AOwner);
  ~TQxCustomDbGrid() override;

  // ---- Options and layout ----
  TDBGridOptions DbOptions() const { return FOptions; }
  void SetDbOptions(TDBGridOptions Value);
  bool MultiSelect() const { return FOptions.Contains(dgMultiSelect); }
  void SetMultiSelect(bool Value);
  int TitleOffset() const { return FTitleOffset; }
  int IndicatorOffset() const { return FIndicatorOffset; }
  void BeginUpdate() { ++FUpdateLock; }
  void EndUpdate() {
    if (FUpdateLock > 0) --FUpdateLock;
  }
  int UpdateLock() const { return FUpdateLock; }
  void BeginLayout();
  void EndLayout();
  void CancelLayout();
  bool AcquireLayoutLock();
  void DeferLayout();
  int LayoutLock() const { return FLayoutLock; }
  virtual void LayoutChanged();
  void InternalLayout();
  void UpdateRowCount();
  void UpdateActive();
  void UpdateScrollBar();
  void RefreshCurrentRow();
  void RefreshCells() override;

  // ---- Data ----
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* Value);
  void SetDataSource(TDataSource* Source);
  TQxGridDataLink* DataLink() const { return FDataLink.get(); }
  TDbGridColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDbGridColumns* Value) { FColumns->Assign(Value); }
  int GetFieldCount() const { return FColumns ? FColumns->Count() : 0; }
  TField* GetFields(int Index) const { return FDataLink->GetFields(Index); }
  int SelectedIndex() const { return Col() - FIndicatorOffset; }
  void SetSelectedIndex(int Index) { MoveToColumn(Index + FIndicatorOffset); }
  TField* SelectedField() const;
  void SelectField(TField* Field);
  // The column component of the current column, nil without one.
  TQXField* SelectedComponent() const;
  TQxColumn* ColumnAt(int DataCol) const { return FColumns->Items(DataCol); }

  // ---- Appearance ----
  TFont* GridFont() const { return FFont.get(); }
  void SetGridFont(TFont* Value);
  TFont* CapFont() const { return FCapFont.get(); }
  void SetCapFont(TFont* Value);
  TColor CapColor() const { return FCapColor; }
  void SetCapColor(TColor Value);
  TColor TotalColor() const { return FTotalColor; }
  void SetTotalColor(TColor Value);
  const std::string& TotalCap() const { return FTotalCap; }
  void SetTotalCap(const std::string& Value);
  TColor Lockcolor() const { return FLockcolor; }
  void SetLockcolor(TColor Value);
  TColor SelColor() const { return FSelColor; }
  void SetSelColor(TColor Value) { FSelColor = Value; }
  TColor SelTextColor() const { return FSelTextColor; }
  void SetSelTextColor(TColor Value) { FSelTextColor = Value; }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool Value) { FMoveable = Value; }
  int GetRowHeight() const { return FRowHeight == -1 ? DefaultRowHeight() : FRowHeight; }
  void SetRowHeight(int Value);
  int IndicatorWidth() const { return FIndicatorWidth; }
  // The language's Indicator: stores the width, the column follows at the next layout.
  void SetIndicatorWidth(int Value) { FIndicatorWidth = Value; }
  int LockedCount() const { return FLockedCount; }
  void SetLockedCount(int Value) { FLockedCount = Value; }
  bool CanUpdate() const { return FCanUpdate; }
  bool CanInsert() const { return FCanInsert; }
  void SetCanInsert(bool Value) { FCanInsert = Value; }
  bool CanDelete() const { return FCanDelete; }
  void SetCanDelete(bool Value) { FCanDelete = Value; }
  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* SelectExp() const { return FSelectExp; }
  void SetSelectExp(qxhost::TQXMacroObject* Value);
  TQXField* HintColumn() const { return FHintColumn; }
  void UpdateColumnHint(int X);

  // ---- Display cache ----
  struct TCacheEntry {
    std::string Text;
    uint8_t Show = 1;
    TColor Background = clWhite;
    TColor FontColor = clBlack;
  };
  // Nil outside the cache.
  const TCacheEntry* CacheEntry(int ACol, int ARow) const;
  // How many display cache fills ran (rows and columns filled).
  int CacheFills() const { return FCacheFills; }
  // The text a data cell shows: its cache text, formatted through the column's picture.
  std::string CellDisplayText(int ACol, int ARow) const;
  // The total a column shows in the totals row, as drawn (empty without a total).
  std::string TotalText(int DataCol) const;
  bool FooterShown();

  // ---- Navigation, selection, editing ----
  bool NextRow(bool Select);
  void PriorRow(bool Select);
  void Tab(bool Forward);
  void ScrollRecords(int Distance);
  void MoveWithSelection(bool Select, int Direction);
  void MoveToColumn(int ACol);
  void CommitEdit();
  virtual void CommitCell();
  virtual void RecordMoved() {}
  void ClearSelection();
  void DeleteSelect(bool Force);
  bool ConfirmDelete();
  void SelectRange(const std::string& A, const std::string& B);
  bool IsSelected();
  void SelectAll();
  void SetSelect(bool Value);
  void ClearSelect();
  int SelectCount() const;
  TStringList* Selects();
  TQxBookMarkList* Bookmarks() const { return FBookmarks.get(); }
  // The language's GetEditText and GetEditLimit.
  std::string GetEditText(int ACol, int ARow) { return GetCellEditText(ACol, ARow); }
  int GetEditLimit() { return GetCellEditLimit(); }
  bool StayInCell() const { return FStayInCell; }
  void SetStayInCell(bool Value) { FStayInCell = Value; }
  bool Committing() const { return FCommitting; }
  void SetCommitting(bool Value) { FCommitting = Value; }
  bool CellEntered() const { return FCellEntered; }
  const std::string& EditText() const { return FEditText; }
  bool AcquireFocus();
  void SetCol(int Value) override;
  // The grid's own in-grid editor (made on first need).
  TInplaceEdit* DefaultEditor() const { return FDefaultEditor; }
  bool Destroying() const { return FDestroying; }
  int PendingColumnCount() const { return FPendingColumns; }
  void ColumnJoined() {
    if (FPendingColumns > 0) --FPendingColumns;
  }
  bool RefreshFlag() const { return FRefreshing; }
  void SetRefreshFlag(bool Value) { FRefreshing = Value; }
  bool PaintSuppressed() const { return FPaintSuppressed; }
  void SetPaintSuppressed(bool Value) { FPaintSuppressed = Value; }
  void SetRowCountLock(bool Value) { FRowCountLock = Value; }
  void Invalidate() override;
  // Repaints counted (tests of one repaint per drop).
  int InvalidateCount() const { return FInvalidates; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // ---- Design time ----
  // The drop of a field list box's selected fields creates one column component each.
  void DropFields(TObject* Source);
  bool AcceptsFieldDrop(TObject* Source) const;
  void SelectNextColumnComponent(int Index);
  void StateChanged(WPARAM WParam, LPARAM LParam);
  void ForwardStateChange(UINT Msg, WPARAM WParam, LPARAM LParam);

  // ---- Hooks and events ----
  TNotifyEvent OnColEnter, OnColExit;

  // Overrides of the base grid's editor life cycle.
  void PlaceEditor() override;
  void OpenEditor() override;
  void CloseEditor() override;
  void WriteBackEditorText() override;
  bool CanEditAcceptKey(char Key) override;
  bool CanEditModify() override;
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

  // Reactions of the data link.
  virtual void LinkActive(bool Value);
  virtual void Scroll(int Distance);
  void DataChanged();
  void RecordChanged(TField* Field);
  void EditingChanged();
  void UpdateData() override;
  void LinkFocusControl(TField** Field);
  // The input method the current column takes: chosen on entering a column whose component has
  // CE on over a field that can be modified, empty for any other column and once the grid has
  // lost the focus.
  const std::string& ImeName() const { return FImeName; }

 protected:
  void StartEdit() override;
  bool GetTabStops(int Index) const override;
  int GetFooterHeight() override;
  int GetRowHeights(int Index) const override;
  TInplaceEdit* CreateEditor() override;
  bool CanEditShow() override;
  bool CanEditShowOnChar() override;
  void ShowEditorChar(char Ch) override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  std::string GetCellEditText(int ACol, int ARow) override;
  void PutCellEditText(int ACol, int ARow, const std::string& Value) override;
  std::string GetCellEditMask(int ACol, int ARow) override;
  int GetCellEditLimit() override;
  void ColumnWasMoved(int FromIndex, int ToIndex) override;
  void ColumnWidthsUpdated() override;
  void RowHeightsUpdated() override;
  void AutoScrollStep(int Direction) override;
  bool AcceptsNavigationKey(uint16_t Key, TShiftState Shift) override { return true; }
  void Loaded() override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  void DoEnter() override;
  void DoExit() override;

  virtual void DefineFieldMap();
  virtual bool HighlightCell(int DataCol, int DataRow, TGridDrawState State, const std::string& Value);
  virtual void SetColumnAttributes();
  virtual void ColEnter() {
    if (OnColEnter) OnColEnter(this);
  }
  virtual void ColExit() {
    if (OnColExit) OnColExit(this);
  }
  virtual TDbGridColumns* CreateColumns();
  void PrepareEditorCell(TQXField* Component);
  void WriteText(TCanvas* C, const TRect& R, int Margin, TAlignment Alignment, const std::string& Text, int TopOffset);
  void DrawIndicator(const TRect& R, int DataRow);
  void PaintTotals();

 private:
  friend class TQXField;
  friend class TQxGridDataLink;
  void ChooseColumnIme();
  void FillCacheEntry(TCacheEntry& E, TQxColumn* Column, bool WithExp, bool CurrentRowOnly);
  void EnsureCache();
  TCacheEntry& Entry(int ACol, int ARow);
  bool PaintingPasses(TQXField* Component);
  bool AnyPaintingOn(TQXDataset* DataSet) const;
  void CapFontChanged(TObject* Sender);
  void RecomputeIndicatorWidth();
  void ClearPendingColumn();
  bool SelectedColumnExists() const;
  bool ColumnAllowsEditor(bool OnChar);

  TDBGridOptions FOptions = DefaultQxDbGridOptions();
  int FPendingCol = -1;
  bool FMoveable = true;
  bool FRowCountLock = false;
  bool FInOpenEditor = false;
  bool FDestroying = false;
  int FPendingColumns = 0;
  bool FPaintSuppressed = false;
  bool FFirstPaint = false;
  bool FRefreshing = false;
  // While a fill holds its data set current: that data set and the work-area version then.
  TQXDataset* FHeldDataSet = nullptr;
  uint32_t FHeldVersion = 0;
  // The display cache: one entry per grid cell, Cols wide; grows with RowCount and ColCount.
  std::vector<TCacheEntry> FCache;
  int FCacheCols = 0, FCacheRows = 0;
  int FCacheFills = 0;
  bool FRecordChangeLock = false;
  bool FStayInCell = false;
  bool FCommitting = false;
  TInplaceEdit* FDefaultEditor = nullptr;
  TColor FLockcolor = clBtnFace;
  int FLockedCount = 0;
  std::string FTotalCap;
  TColor FTotalColor = clWhite;
  int FIndicatorWidth = 0;
  std::unique_ptr<TFont> FFont;
  TColor FCapColor = clBtnFace;
  TColor FSelColor = clHighlight, FSelTextColor = clHighlightText;
  bool FInExit = false, FInWriteBack = false, FCellEntered = false, FInPlaceEditor = false;
  std::string FImeName;
  TQXDataset* FDataSet = nullptr;
  TQXField* FHintColumn = nullptr;
  int FRowHeight = 25;
  bool FCommitGuard = false, FColExitGuard = false;
  bool FCanUpdate = true, FCanInsert = true, FCanDelete = true;
  qxhost::TQXMacroObject *FInit, *FOut, *FSelectExp;
  std::unique_ptr<TFont> FCapFont;
  bool FLayoutFromLink = false;
  int FTitleOffset = 1, FIndicatorOffset = 1;
  int FUpdateLock = 0, FLayoutLock = 0;
  bool FInParentFont = false;
  bool FSelecting = false;
  int FIndicatorRow = -1;
  std::unique_ptr<TQxGridDataLink> FDataLink;
  std::string FEditText;
  std::unique_ptr<TDbGridColumns> FColumns;
  std::unique_ptr<TQxBookMarkList> FBookmarks;
  std::string FSelectionAnchor;
  TQxColumn* FDesignClicked = nullptr;
  bool FUpdateFields = true;
  bool FAcquireFocus = true;
  std::unique_ptr<TStringList> FSelects;
  bool FDeferQueued = false;
  int FInvalidates = 0;

 protected:
  friend class TQXGrid;
  void SetCanUpdateFlag(bool Value) { FCanUpdate = Value; }
};

// The published data grid of forms.
class TQXGrid : public TQxCustomDbGrid {
  QX_CLASS(TQXGrid, TQxCustomDbGrid)
  explicit TQXGrid(TComponent* AOwner) : TQxCustomDbGrid(AOwner) {}
  void SetCanUpdate(bool Value);
  bool CanColMoved() const { return Options().Contains(goColMoving); }
  void SetCanColMoved(bool Value);
  bool CanColResized() const { return Options().Contains(goColSizing); }
  void SetCanColResized(bool Value);
  bool CanRowResized() const { return Options().Contains(goRowSizing); }
  void SetCanRowResized(bool Value);
  int Int = 0;
};

// A column of a TQXGrid: a component of the form that creates and drives one column
// item and carries the column's entry rules.
class TQXField : public TComponent {
  QX_CLASS(TQXField, TComponent)
  explicit TQXField(TComponent* AOwner);
  ~TQXField() override;

  TQXGrid* Grid() const { return FGrid; }
  TQxColumn* Column() const { return FColumn; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  void StoreAlignment(TAlignment Value) { FAlignment = Value; }
  TFont* CapFont() const { return FCapFont.get(); }
  void SetCapFont(TFont* Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  const std::string& DataField() const { return FDataField; }
  void SetDataField(const std::string& Value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor CapColor() const { return FCapColor; }
  void SetCapColor(TColor Value);
  TColor TotalColor() const { return FTotalColor; }
  void SetTotalColor(TColor Value);
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value);
  int Width() const { return FWidth == 0 ? FSavedWidth : FWidth; }
  int StoredWidth() const { return FWidth; }
  void SetWidth(int Value);
  void StoreWidth(int Value) { FWidth = Value; }
  qxhost::TQXMacroObject* Default() const { return FDefault; }
  void SetDefault(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Exp() const { return FExp; }
  void SetExp(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* When() const { return FWhen; }
  void SetWhen(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Painting() const { return FPainting; }
  void SetPainting(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Valid() const { return FValid; }
  void SetValid(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* Value);
  const std::string& Pict() const { return FPict; }
  void SetPict(const std::string& Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  TQXDataset* Dataset() const { return FDataset; }
  void SetDataset(TQXDataset* Value);
  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& Value) { FWarning = Value; }
  std::string GetText() const;
  void SetText(const std::string& Value);
  bool CE() const { return FCE; }
  void SetCE(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TControl* Editor() const { return FEditor; }
  void SetEditor(TControl* Value);
  // The column's in-grid editor: a Ttrigger around Editor, or the TQXCheckBox itself.
  TInplaceEdit* InGridEditor() const { return FInGridEditor; }
  bool Forcevalidate() const { return FForcevalidate; }
  void SetForcevalidate(bool Value) { FForcevalidate = Value; }
  bool ShowTotal() const { return FShowTotal; }
  void SetShowTotal(bool Value);
  bool DoTotal() const { return FDoTotal; }
  void SetDoTotal(bool Value);
  double TotalVal() const;
  void SetTotalVal(double) {}
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  // Write-only properties of older forms: accepted, never read.
  std::string ImeNameValue() const { return ""; }
  void SetImeNameValue(const std::string&) {}
  bool UserIME() const { return false; }
  void SetUserIME(bool) {}

  const std::string& ParentName() const { return FParentName; }
  int StoredIndex() const { return FStoredIndex; }
  const std::string& Oldtext() const { return FOldtext; }
  void SetOldtext(const std::string& Value) { FOldtext = Value; }
  bool Entered() const { return FEntered; }
  void SetEntered(bool Value) { FEntered = Value; }
  TField* GetField() const;
  std::string EditText() const;
  void SetEditText(const std::string& Value);
  TQXDataLink* DataLink() const { return FDataLink.get(); }

  // Entry rules
  bool Checkwhen();
  void DoFieldOut();
  // DataSetCurrent: the caller has made the column's data set current (a display cache fill
  // does so once for all its cells), so the expression runs without switching to it and back.
  bool PaintingPasses(bool DataSetCurrent = false);
  void Focused();
  void Total();
  void AddCalcColumn(const std::string& Expression);
  void DropCalcColumn();
  void ApplyDictionary();
  void AutoWidth();
  void NotifyDesigner();

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  bool HasParent() const override { return false; }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TQxCustomDbGrid;
  void JoinGrid(TQxCustomDbGrid* Grid);
  void ValidateLink(TQXDataLink* Sender, bool& Accept);
  void DefaultLink(TQXDataLink* Sender, bool& Accept);
  void ExpChanged(TObject* Sender);
  void FontChanged(TObject* Sender);
  bool RunRule(qxhost::TQXMacroObject* Macro);
  bool CalcColumn() const;
  void FreeInGridEditor();
  void BuildInGridEditor();

  TAlignment FAlignment = taLeftJustify;
  std::unique_ptr<TFont> FCapFont, FFont;
  std::string FDataField, FCaption;
  TColor FColor = clWhite, FCapColor = clBtnFace, FTotalColor = clWhite;
  bool FLocked = false;
  int FWidth = 60;
  qxhost::TQXMacroObject *FDefault, *FInit, *FExp, *FWhen, *FPainting, *FValid, *FOut;
  std::string FPict, FHint, FWarning;
  TQXDataset* FDataset = nullptr;
  bool FCE = false, FVisible = true, FForcevalidate = false, FShowTotal = false, FDoTotal = false;
  bool FTabStop = true, FAutoEdit = false;
  TControl* FEditor = nullptr;
  bool FExpChanging = false, FLoading = false, FExpSetting = false, FEntered = false, FDestroyingField = false;
  std::unique_ptr<TQXDataLink> FDataLink;
  int FSavedWidth = 30;
  int FStoredIndex = -1;
  std::string FParentName;
  TQXGrid* FGrid = nullptr;
  TInplaceEdit* FInGridEditor = nullptr;
  std::string FOldtext;
  TQxColumn* FColumn = nullptr;
};

// ---- Design time (the grid unit's hooks) ----
// The grid that receives newly created column components (nil when none).
TQxCustomDbGrid* CurrentDesignGrid();
void SetCurrentDesignGrid(TQxCustomDbGrid* Grid);
bool FieldsDropping();
// The designer's copy hook: a grid's column components (or those of the grids a control holds).
void ColumnCopyHook(TComponent* Component, std::vector<TComponent*>& List);
// The designer's select hook: the selected data grid becomes the current design grid.
void DesignerSelectGridHook(TComponent* Component);

} // namespace qxgrids
