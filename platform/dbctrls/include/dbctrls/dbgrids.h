// The class library's data grid (unit DBGrids): a column per field of a data set, rows
// that follow the data set through a grid data link, cell editing through the fields'
// texts and the record indicator. Descendants shape it through DefineFieldMap,
// HighlightCell, LinkActive, Scroll and SetColumnAttributes.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "db/datasource.h"
#include "db/fields.h"
#include "ui/grids.h"

QX_ENUM(TDBGridOption, dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
        dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect);
QX_SET(TDBGridOptions, TDBGridOption);
QX_EVENT(TDrawDataCellEvent, void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State));

inline TDBGridOptions DefaultDBGridOptions() {
  return TDBGridOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                        dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
}

class TCustomDBGrid;
class TColumn;

// A column's title: its caption (the field's display label when empty) and alignment.
class TColumnTitle : public TPersistent {
  QX_CLASS(TColumnTitle, TPersistent)
  explicit TColumnTitle(TColumn* Column) : FColumn(Column) {}
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  void Assign(TPersistent* Source) override;

 private:
  TColumn* FColumn;
  std::string FCaption;
  TAlignment FAlignment = taLeftJustify;
};

// One column of the grid's Columns collection: the field it shows, its title and width.
class TColumn : public TCollectionItem {
  QX_CLASS(TColumn, TCollectionItem)
  explicit TColumn(TCollection* Collection);
  ~TColumn() override;
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  TColumnTitle* Title() const { return FTitle; }
  void SetTitle(TColumnTitle* Value) { FTitle->Assign(Value); }
  // 0: the field's display width.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override { return FFieldName.empty() ? TCollectionItem::DisplayName() : FFieldName; }
  void TitleChanged() { Changed(false); }

 private:
  std::string FFieldName;
  TColumnTitle* FTitle;
  int FWidth = 0;
  bool FReadOnly = false, FVisible = true;
};

// The grid's columns; empty means one column per visible field of the data set.
class TDBGridColumns : public TCollection {
  QX_CLASS(TDBGridColumns, TCollection)
  explicit TDBGridColumns(TCustomDBGrid* Grid);
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TColumn* Items(int Index) const { return static_cast<TColumn*>(GetItem(Index)); }
  TCustomDBGrid* Grid() const { return FGrid; }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TCustomDBGrid* FGrid;
};

// The grid's link to its data source: the field map (one field per data column) and the
// window of records the grid shows.
class TGridDataLink : public TDataLink {
  QX_CLASS(TGridDataLink, TDataLink)
  explicit TGridDataLink(TCustomDBGrid* Grid) : FGrid(Grid) { VisualControl = true; }
  // Adds the named field of the data set to the map; false when the data set has none.
  bool AddMapping(const std::string& FieldName);
  void AddField(TField* Field) { FFieldMap.push_back(Field); }
  void ClearMapping() { FFieldMap.clear(); }
  int FieldCount() const { return int(FFieldMap.size()); }
  TField* Fields(int I) const { return I >= 0 && I < FieldCount() ? FFieldMap[size_t(I)] : nullptr; }
  // The data column of Field, -1 when it is not mapped.
  int FieldIndex(const TField* Field) const;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void EditingChanged() override;
  void UpdateData() override;
  void FocusControl(TField** Field) override;

 private:
  TCustomDBGrid* FGrid;
  std::vector<TField*> FFieldMap;
};

class TCustomDBGrid : public TCustomGrid {
  QX_CLASS(TCustomDBGrid, TCustomGrid)
  explicit TCustomDBGrid(TComponent* AOwner);
  ~TCustomDBGrid() override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value);
  TGridDataLink* DataLink() const { return FDataLink; }
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TFont* TitleFont() const { return FTitleFont; }
  void SetTitleFont(TFont* Value);
  TDBGridColumns* Columns() const { return FColumns; }
  void SetColumns(TDBGridColumns* Value) { FColumns->Assign(Value); }
  // The column of data column Index, nil when the grid shows the data set's fields.
  TColumn* ColumnOf(int Index) const;
  // The grid's layout follows its columns and data set again.
  void ColumnsChanged() {
    FTitleWidths.clear();
    LayoutGrid();
  }
  // The title of data column Index: its column's caption, else the field's display label.
  std::string TitleText(int Index) const;
  // Escape: the typed text dropped and the data set's edit or insert cancelled.
  void CancelEdit();
  // The field of the current column, nil without one.
  TField* SelectedField() const;
  int SelectedIndex() const { return RawToDataColumn(Col()); }
  void SetSelectedIndex(int Value);
  int FieldCount() const { return FDataLink->FieldCount(); }
  TField* Fields(int Index) const { return FDataLink->Fields(Index); }
  // 1 with the indicator column, else 0; 1 with the title row, else 0.
  int IndicatorOffset() const { return FOptions.Contains(dgIndicator) ? 1 : 0; }
  int TitleOffset() const { return FOptions.Contains(dgTitles) ? 1 : 0; }
  int RawToDataColumn(int ACol) const { return ACol - IndicatorOffset(); }
  int DataToRawColumn(int ACol) const { return ACol + IndicatorOffset(); }
  // The data rows that fit in the control.
  int VisibleDataRows();
  // Draws a data cell the default way: the field's display text, clipped, by its alignment.
  void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);

  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  int GetEditLimit() override;
  // The field's edit mask (kept by the ui grid's editor, as every ui grid keeps its masks).
  std::string GetEditMask(int ACol, int ARow) override;

  TDrawDataCellEvent OnDrawDataCell;
  TNotifyEvent OnColEnter, OnColExit;

  // Reactions of the grid data link.
  void LinkActiveChanged();
  void LinkDataChanged();
  void LinkScrolled(int Distance);
  void LinkLayoutChanged();
  void LinkRecordChanged(TField* Field);
  void LinkEditingChanged();
  void LinkUpdateData();
  void LinkFocusControl(TField** Field);

 protected:
  // Fills the field map: every visible field of the data set by default.
  virtual void DefineFieldMap();
  // Whether a data cell draws highlighted.
  virtual bool HighlightCell(int DataCol, int DataRow, const std::string& Value, TGridDrawState AState);
  // The link became active (or inactive).
  virtual void LinkActive(bool Value);
  // The data set moved its window of records by Distance.
  virtual void Scroll(int Distance);
  // Column widths from the fields' display widths.
  virtual void SetColumnAttributes();
  virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
  virtual void ColEnter();
  virtual void ColExit();
  // The layout follows the field map and the data set's window.
  void LayoutGrid();
  void UpdateActive();
  // Row count and the link's buffer count follow the control's height.
  void UpdateRowCount();
  bool AcquireFocus();

  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  bool CanEditModify() override;
  bool CanEditShow() override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void DoExit() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DrawIndicator(const TRect& Rect, int DataRow);
  void WriteEdit();
  // The measured width of a title text in the title font, kept per text while the fonts stay
  // as they were measured.
  int TitleTextWidth(const std::string& Text);
  // Drops the kept widths when the grid's or the title font is no longer the measured one.
  void CheckMeasuredFonts();
  TGridDataLink* FDataLink;
  TDBGridOptions FOptions = DefaultDBGridOptions();
  TFont* FTitleFont;
  TDBGridColumns* FColumns;
  std::vector<TColumn*> FColumnMap;        // per mapped field, its column (nil without columns)
  TFont FMeasuredFont, FMeasuredTitleFont; // the fonts the widths below were measured in
  int FAverageCharWidth = 0;               // width of "0" in the grid's font (0: not measured)
  std::unordered_map<std::string, int> FTitleWidths;
  bool FReadOnly = false;
  bool FLayoutLock = false;
  bool FLinkWasActive = false; // what LinkActive last told the descendant
  // Text typed into the current cell, written into its field on leaving it.
  bool FEditChanged = false;
  std::string FEditText;
  int FEditCol = -1;
};

// The published data grid.
class TDBGrid : public TCustomDBGrid {
  QX_CLASS(TDBGrid, TCustomDBGrid)
  using TCustomDBGrid::TCustomDBGrid;
};
