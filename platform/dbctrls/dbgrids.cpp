/*
 * Shows a data set as a grid, one row per buffered record and one column per mapped field, and
 * edits records through it. The data link passes the data set's notices to the Link methods, which
 * lay out, resize or repaint. Keys and clicks go the other way: they move the data set, and
 * UpdateActive lets the grid's row follow. Typed text waits in FEditText until the link's
 * UpdateRecord leads to WriteEdit, so code that leaves a record calls that first. FLayoutLock
 * makes the grid ignore notices set off by its own changes.
 */
#include "dbctrls/dbgrids.h"

#include "ui/dialogs.h"

#include <algorithm>

#include "db/dataset.h"
#include "ui/messages.h"

// ---- TGridDataLink -------------------------------------------------------------------------

bool TGridDataLink::AddMapping(const std::string& FieldName) {
  // Adds nothing and answers false without a data set or for an unknown name. DefineFieldMap
  // relies on that answer to keep its column list in step with the fields.
  TDataSet* ds = DataSet();
  TField* f = ds ? ds->FindField(FieldName) : nullptr;
  if (!f) return false;
  FFieldMap.push_back(f);
  return true;
}

// Compares pointers, so a field shown in two columns gives the first of them. A field not shown
// gives -1.
int TGridDataLink::FieldIndex(const TField* Field) const {
  for (size_t i = 0; i < FFieldMap.size(); ++i)
    if (FFieldMap[i] == Field) return int(i);
  return -1;
}

void TGridDataLink::ActiveChanged() { FGrid->LinkActiveChanged(); }
void TGridDataLink::DataSetChanged() { FGrid->LinkDataChanged(); }
void TGridDataLink::DataSetScrolled(int Distance) { FGrid->LinkScrolled(Distance); }
void TGridDataLink::LayoutChanged() { FGrid->LinkLayoutChanged(); }
void TGridDataLink::RecordChanged(TField* Field) { FGrid->LinkRecordChanged(Field); }
void TGridDataLink::EditingChanged() { FGrid->LinkEditingChanged(); }
void TGridDataLink::UpdateData() { FGrid->LinkUpdateData(); }
void TGridDataLink::FocusControl(TField** Field) { FGrid->LinkFocusControl(Field); }

// ---- TCustomDBGrid -------------------------------------------------------------------------

// ---- Columns ----

QX_BEGIN_CLASS(TColumnTitle, "DBGrids")
b.Property("Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption);
b.Property("Alignment", &TColumnTitle::Alignment, &TColumnTitle::SetAlignment).Default(taLeftJustify);
QX_END_CLASS(TColumnTitle)

void TColumnTitle::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  FColumn->TitleChanged();
}

void TColumnTitle::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  FColumn->TitleChanged();
}

void TColumnTitle::Assign(TPersistent* Source) {
  // Copies through the setters so that the column hears of each change. The title stays with its
  // own column; only caption and alignment are taken over.
  if (auto* t = dynamic_cast<TColumnTitle*>(Source)) {
    SetCaption(t->FCaption);
    SetAlignment(t->FAlignment);
    return;
  }
  TPersistent::Assign(Source);
}

QX_BEGIN_CLASS(TColumn, "DBGrids")
b.Property("FieldName", &TColumn::FieldName, &TColumn::SetFieldName);
b.Property("Title", &TColumn::Title, &TColumn::SetTitle);
b.Property("Width", &TColumn::Width, &TColumn::SetWidth).Default(0);
b.Property("ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly).Default(false);
b.Property("Visible", &TColumn::Visible, &TColumn::SetVisible).Default(true);
QX_END_CLASS(TColumn)

TColumn::TColumn(TCollection* Collection) : TCollectionItem(nullptr), FTitle(new TColumnTitle(this)) {
  // Joined here and not through the base constructor, because joining can set off a layout that
  // reads the title, and FTitle exists only from this point.
  SetCollection(Collection);
}

TColumn::~TColumn() { delete FTitle; }

void TColumn::SetFieldName(const std::string& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  Changed(true);
}

void TColumn::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed(false);
}

// Needs no new layout: the flag is looked up in CanEditModify at the moment a change is tried.
void TColumn::SetReadOnly(bool Value) { FReadOnly = Value; }

void TColumn::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // A hidden column gets no place in the field map, so the data indexes of the columns after it
  // shift down by one.
  FVisible = Value;
  Changed(true);
}

void TColumn::Assign(TPersistent* Source) {
  if (auto* c = dynamic_cast<TColumn*>(Source)) {
    SetFieldName(c->FFieldName);
    FTitle->Assign(c->FTitle);
    SetWidth(c->FWidth);
    SetReadOnly(c->FReadOnly);
    SetVisible(c->FVisible);
    return;
  }
  TCollectionItem::Assign(Source);
}

QX_BEGIN_CLASS(TDBGridColumns, "DBGrids")
QX_END_CLASS(TDBGridColumns)

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid) : TCollection(TColumn::StaticClass()), FGrid(Grid) {}

TPersistent* TDBGridColumns::GetOwner() const { return FGrid; }

// The item is ignored, so a change to one column is treated like a change to all. While the form
// loads nothing is done, as Loaded lays the grid out once at the end.
void TDBGridColumns::Update(TCollectionItem*) {
  if (FGrid && !FGrid->ComponentState().Contains(csLoading)) FGrid->ColumnsChanged();
}

std::string TCustomDBGrid::TitleText(int Index) const {
  TColumn* c = ColumnOf(Index);
  if (c && !c->Title()->Caption().empty()) return c->Title()->Caption();
  TField* f = Fields(Index);
  return f ? f->DisplayLabel() : std::string();
}

// Null as well when the grid has no defined columns and shows the data set's fields by itself, so
// callers must test the result.
TColumn* TCustomDBGrid::ColumnOf(int Index) const {
  return Index >= 0 && Index < int(FColumnMap.size()) ? FColumnMap[size_t(Index)] : nullptr;
}

// ---- The grid ----

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner) : TCustomGrid(AOwner) {
  FDataLink = new TGridDataLink(this);
  FTitleFont = new TFont();
  FColumns = new TDBGridColumns(this);
  // The link, font and columns are made before this point because the grid's overrides, such as
  // SelectCell, use them and the calls below may reach those.
  SetDefaultRowHeight(18);
  TGridOptions o = TCustomGrid::Options();
  o.Include(goColSizing);
  o.Include(goEditing);
  o.Include(goTabs);
  TCustomGrid::SetOptions(o);
  // The counts are set before the fixed ones so that a cell that is not fixed remains. Two by two
  // is also what LayoutGrid gives without data when indicator and title are shown.
  SetColCount(2);
  SetRowCount(2);
  SetFixedCols(1);
  SetFixedRows(1);
}

TCustomDBGrid::~TCustomDBGrid() {
  // Detached while the font and columns still exist, because losing the source can make the link
  // report to the grid and so start a layout.
  FDataLink->SetDataSource(nullptr);
  delete FDataLink;
  // Resize and Notification test this pointer and may still be called during the teardown.
  FDataLink = nullptr;
  delete FTitleFont;
  TDBGridColumns* columns = FColumns;
  // Emptied before the delete, so that code reached while the items go finds no columns instead of
  // a list half destroyed.
  FColumns = nullptr;
  delete columns;
}

void TCustomDBGrid::SetDataSource(TDataSource* Value) {
  if (Value == FDataLink->DataSource()) return;
  // The free notification moves with the source: without it the grid would keep a pointer to a
  // data source destroyed before it.
  if (FDataLink->DataSource()) FDataLink->DataSource()->RemoveFreeNotification(this);
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  // Called directly because a change from one active source to another need not look like a change
  // of activity to the link, yet the fields differ.
  LinkActiveChanged();
}

void TCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) {
    FDataLink->SetDataSource(nullptr);
    LinkActiveChanged();
  }
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  TGridOptions o = TCustomGrid::Options();
  auto put = [&o](TGridOption g, bool on) {
    if (on)
      o.Include(g);
    else
      o.Exclude(g);
  };
  put(goColSizing, Value.Contains(dgColumnResize));
  put(goVertLine, Value.Contains(dgColLines));
  put(goFixedVertLine, Value.Contains(dgColLines));
  put(goHorzLine, Value.Contains(dgRowLines));
  put(goFixedHorzLine, Value.Contains(dgRowLines));
  // Selecting whole rows rules out editing a cell, even when both options are set.
  put(goEditing, Value.Contains(dgEditing) && !Value.Contains(dgRowSelect));
  put(goAlwaysShowEditor, Value.Contains(dgAlwaysShowEditor));
  put(goTabs, Value.Contains(dgTabs));
  put(goRowSelect, Value.Contains(dgRowSelect));
  put(goRangeSelect, false);
  TCustomGrid::SetOptions(o);
  // The options can change the number of fixed rows and columns, which the layout works out again.
  LayoutGrid();
}

void TCustomDBGrid::SetTitleFont(TFont* Value) {
  if (Value) FTitleFont->Assign(*Value);
  // The kept widths were measured with the old font.
  FTitleWidths.clear();
  Invalidate();
}

TField* TCustomDBGrid::SelectedField() const { return FDataLink->Fields(SelectedIndex()); }

void TCustomDBGrid::SetSelectedIndex(int Value) {
  // An index outside the shown fields is ignored, which also covers a grid without data.
  if (Value >= 0 && Value < FieldCount()) SetCol(DataToRawColumn(Value));
}

// Counts whole rows only, and at least one. With a client height of 200, one title row, rows of 18
// and a line of 1, 200 - 19 = 181 is left, and 181 / 19 gives 9.
int TCustomDBGrid::VisibleDataRows() {
  const int line = TCustomGrid::Options().Contains(goHorzLine) ? GridLineWidth() : 0;
  const int h = ClientHeight() - TitleOffset() * (DefaultRowHeight() + line);
  return std::max(1, h / (DefaultRowHeight() + line));
}

// ---- Layout ----

void TCustomDBGrid::DefineFieldMap() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  // Defined columns replace the automatic ones altogether, even if each of them is hidden or names
  // no field.
  if (FColumns && FColumns->Count() > 0) {
    // The columns in their order; one naming no field of the data set shows nothing.
    for (int i = 0; i < FColumns->Count(); ++i) {
      TColumn* c = FColumns->Items(i);
      if (!c->Visible()) continue;
      // Both lists grow together, so one data index finds the field and its column. A column
      // without a field must stay out of both.
      if (FDataLink->AddMapping(c->FieldName())) FColumnMap.push_back(c);
    }
    return;
  }
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields()->Fields(i);
    // FColumnMap stays empty here, which is how ColumnOf knows the columns are automatic.
    if (f->Visible()) FDataLink->AddField(f);
  }
}

void TCustomDBGrid::CheckMeasuredFonts() {
  // Compares the fonts with copies taken at the last measuring, so a font changed in place is
  // noticed too. Measuring is repeated only then, as layouts are frequent.
  if (FAverageCharWidth > 0 && FMeasuredFont == *Font() && FMeasuredTitleFont == *FTitleFont) return;
  FTitleWidths.clear();
  FMeasuredFont.Assign(*Font());
  FMeasuredTitleFont.Assign(*FTitleFont);
  Canvas()->Font().Assign(*Font());
  FAverageCharWidth = std::max(1, Canvas()->TextWidth("0"));
}

int TCustomDBGrid::TitleTextWidth(const std::string& Text) {
  auto it = FTitleWidths.find(Text);
  if (it != FTitleWidths.end()) return it->second;
  // Titles of many statements pass through a result grid: the kept widths stay few.
  if (FTitleWidths.size() >= 4096) FTitleWidths.clear();
  Canvas()->Font().Assign(*FTitleFont);
  const int width = Canvas()->TextWidth(Text);
  // The canvas goes back to the grid's font, so that measuring a title does not change the font of
  // what is drawn or measured next.
  Canvas()->Font().Assign(*Font());
  FTitleWidths.emplace(Text, width);
  return width;
}

void TCustomDBGrid::SetColumnAttributes() {
  // Must come first: it drops widths of an old font and sets the character width used below.
  CheckMeasuredFonts();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields(i);
    TColumn* c = ColumnOf(i);
    // A width above 0 is the user's choice and wins; 0 means the width is worked out from title
    // and field.
    if (c && c->Width() > 0) {
      SetColWidths(DataToRawColumn(i), c->Width());
      continue;
    }
    const int title = TitleTextWidth(TitleText(i)) + 4;
    // The wider of title and data, with 4 pixels for the margin of 2 on each side. A field 10
    // characters wide at 7 pixels gives 74, which beats a title of 60 + 4.
    SetColWidths(DataToRawColumn(i), std::max(title, f->DisplayWidth() * FAverageCharWidth + 4));
  }
  if (IndicatorOffset()) SetColWidths(0, 11);
}

void TCustomDBGrid::LayoutGrid() {
  // The lock stops a layout from starting another one through the size changes it makes itself.
  if (FLayoutLock || ComponentState().Contains(csLoading)) return;
  FLayoutLock = true;
  try {
    // Field map and column map are cleared together, since they share their indexes.
    FDataLink->ClearMapping();
    FColumnMap.clear();
    if (FDataLink->Active()) DefineFieldMap();
    // One empty column remains when no field is shown, so the grid still has a cell beside the
    // fixed ones.
    const int cols = std::max(1, FieldCount()) + IndicatorOffset();
    SetColCount(cols);
    SetFixedCols(IndicatorOffset());
    UpdateRowCount();
    SetFixedRows(TitleOffset());
    if (FDataLink->Active()) SetColumnAttributes();
  } catch (...) {
    // A lock left on would make the grid ignore all later layouts and data changes.
    FLayoutLock = false;
    throw;
  }
  // Released before UpdateActive, which does nothing while the lock is held.
  FLayoutLock = false;
  UpdateActive();
  Invalidate();
}

void TCustomDBGrid::UpdateRowCount() {
  if (FDataLink->Active()) {
    // The link buffers as many records as fit on the screen, which can change its RecordCount, so
    // the row count is taken afterwards. An empty data set still gets one row.
    FDataLink->SetBufferCount(VisibleDataRows());
    SetRowCount(TitleOffset() + std::max(1, FDataLink->RecordCount()));
  } else {
    SetRowCount(TitleOffset() + 1);
  }
}

void TCustomDBGrid::UpdateActive() {
  if (!FDataLink->Active() || FLayoutLock) return;
  // The active record is counted from the first buffered one: with one title row, active record 3
  // is grid row 4.
  const int row = TitleOffset() + FDataLink->ActiveRecord();
  if (row < RowCount() && row != Row()) {
    // The open editor's text is the record left behind (posted by now): it is not written into
    // the record that is current when the row follows.
    if (EditorMode()) InvalidateEditor();
    // Notices that the row change sets off are ignored until the row is in place.
    FLayoutLock = true;
    try {
      TCustomGrid::SetRow(row);
    } catch (...) {
      FLayoutLock = false;
      throw;
    }
    FLayoutLock = false;
  }
  // The row may be unchanged and yet show another record after a scroll, so the editor reads its
  // text again.
  if (EditorMode()) InvalidateEditor();
}

void TCustomDBGrid::Resize() {
  TCustomGrid::Resize();
  if (FDataLink && FDataLink->Active() && !FLayoutLock) {
    // A new height changes the number of buffered records, and the active one may then sit in
    // another row.
    UpdateRowCount();
    UpdateActive();
  }
}

// Column widths and row heights follow the fields and the data: the grid's own are not stored.
void TCustomDBGrid::DefineProperties(TFiler* Filer) { TCustomControl::DefineProperties(Filer); }

void TCustomDBGrid::Loaded() {
  TCustomGrid::Loaded();
  LinkActiveChanged();
}

// ---- Link reactions ----

void TCustomDBGrid::LinkActive(bool) {}
void TCustomDBGrid::Scroll(int) { Invalidate(); }

void TCustomDBGrid::LinkActiveChanged() {
  // Text typed for the earlier data set must not reach the new one.
  FEditChanged = false;
  // A descendant hears of the end while the old layout still stands, of the start once the new one does.
  const bool active = FDataLink->Active();
  if (!active && FLinkWasActive) {
    // Set before the call, so a nested notice does not report the same end twice. The flag makes
    // LinkActive run once per change, though this method is also called when nothing changed.
    FLinkWasActive = false;
    LinkActive(false);
  }
  LayoutGrid();
  if (active && !FLinkWasActive) {
    FLinkWasActive = true;
    LinkActive(true);
  }
}

void TCustomDBGrid::LinkDataChanged() {
  if (FLayoutLock) return;
  // The row count goes first because UpdateActive skips a row beyond it.
  UpdateRowCount();
  UpdateActive();
  Invalidate();
}

void TCustomDBGrid::LinkScrolled(int Distance) {
  if (FLayoutLock) return;
  UpdateRowCount();
  Scroll(Distance);
  UpdateActive();
}

void TCustomDBGrid::LinkLayoutChanged() { LayoutGrid(); }

void TCustomDBGrid::LinkRecordChanged(TField* Field) {
  if (FLayoutLock) return;
  // No field means the whole record changed. A change to another field leaves half-typed text
  // alone; one to the selected field replaces it.
  if (!Field || FDataLink->FieldIndex(Field) == SelectedIndex()) {
    FEditChanged = false;
    InvalidateEditor();
  }
  InvalidateRow(Row());
}

void TCustomDBGrid::LinkEditingChanged() {
  // Of all cells only the indicator shows whether the record is being edited.
  if (IndicatorOffset()) InvalidateCell(0, Row());
}

void TCustomDBGrid::LinkUpdateData() { WriteEdit(); }

void TCustomDBGrid::LinkFocusControl(TField** Field) {
  if (!Field || !*Field) return;
  const int i = FDataLink->FieldIndex(*Field);
  // A field this grid does not show is left for another control to claim. Setting the caller's
  // pointer to null below reports it as taken.
  if (i < 0) return;
  if (AcquireFocus()) {
    SetSelectedIndex(i);
    *Field = nullptr;
  }
}

bool TCustomDBGrid::AcquireFocus() {
  if (CanFocus() && !ComponentState().Contains(csDesigning)) SetFocus();
  return true;
}

// ---- Editing ----

std::string TCustomDBGrid::GetEditText(int ACol, int) {
  // Text not yet written to the field wins, so an editor that is refreshed does not lose what was
  // typed.
  if (FEditChanged && FEditCol == ACol) return FEditText;
  TField* f = Fields(RawToDataColumn(ACol));
  return f && FDataLink->Active() ? f->Text() : std::string();
}

void TCustomDBGrid::SetEditText(int ACol, int, const std::string& Value) {
  TField* f = Fields(RawToDataColumn(ACol));
  if (!f || !FDataLink->Active()) return;
  // An editor handing back the text it was given must not put the data set into edit.
  if (!FEditChanged && Value == f->Text()) return;
  if (!FDataLink->Editing()) FDataLink->Edit(); // before the text: going into edit resets the cell
  FEditText = Value;
  // The column is remembered because the selection may have changed by the time WriteEdit runs.
  FEditCol = ACol;
  FEditChanged = true;
}

std::string TCustomDBGrid::GetEditMask(int ACol, int) {
  TField* f = Fields(RawToDataColumn(ACol));
  return f ? f->EditMask() : std::string();
}

int TCustomDBGrid::GetEditLimit() {
  TField* f = SelectedField();
  return f && f->DataType() == ftString ? f->Size() : 0;
}

// The typed text goes into its field (the field's own text conversion and checks).
void TCustomDBGrid::WriteEdit() {
  if (!FEditChanged) return;
  TField* f = Fields(RawToDataColumn(FEditCol));
  // Cleared before the field is set: the change comes back through LinkRecordChanged, and text
  // that fails the field's conversion is not tried again.
  FEditChanged = false;
  if (f && FDataLink->Active() && FDataLink->Editing()) f->SetText(FEditText);
}

bool TCustomDBGrid::CanEditModify() {
  if (FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly()) return false;
  TField* f = SelectedField();
  if (!f || !f->CanModify()) return false;
  if (TColumn* c = ColumnOf(SelectedIndex()); c && c->ReadOnly()) return false;
  // Comes last because it has an effect: it puts the data set into edit. The simple refusals are
  // over by then.
  return FDataLink->Edit();
}

bool TCustomDBGrid::CanEditShow() {
  return FDataLink->Active() && FOptions.Contains(dgEditing) && !FReadOnly && TCustomGrid::CanEditShow();
}

bool TCustomDBGrid::SelectCell(int ACol, int ARow) {
  if (!FLayoutLock && ACol != Col()) {
    // The text is written while the old cell is still selected. If the field rejects it, the
    // exception keeps the selection from moving.
    if (FDataLink->Active() && FEditChanged) FDataLink->UpdateRecord();
    ColExit();
  }
  return TCustomGrid::SelectCell(ACol, ARow);
}

void TCustomDBGrid::ColEnter() {
  if (OnColEnter) OnColEnter(this);
}

void TCustomDBGrid::ColExit() {
  if (OnColExit) OnColExit(this);
}

void TCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
  TCustomGrid::ColumnMoved(FromIndex, ToIndex);
  TDataSet* ds = FDataLink->DataSet();
  TField* moved = Fields(RawToDataColumn(FromIndex));
  TField* target = Fields(RawToDataColumn(ToIndex));
  if (ds && moved && target) {
    // The field map follows the columns; LayoutGrid would otherwise put them back.
    std::vector<TField*> map;
    for (int i = 0; i < FieldCount(); ++i) map.push_back(Fields(i));
    const int from = RawToDataColumn(FromIndex), to = RawToDataColumn(ToIndex);
    TField* f = map[size_t(from)];
    // Taken out first, then put in at the target index: moving 0 to 2 in A B C D gives B C D, then
    // B C A D.
    map.erase(map.begin() + from);
    map.insert(map.begin() + to, f);
    FDataLink->ClearMapping();
    for (TField* m : map) FDataLink->AddField(m);
  }
}

void TCustomDBGrid::DoExit() {
  if (FDataLink->Active() && FEditChanged) {
    HideEditor();
    FDataLink->UpdateRecord();
  }
  TCustomGrid::DoExit();
}

// ---- Keys and mouse ----

void TCustomDBGrid::CancelEdit() {
  TDataSet* ds = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  // Cleared first, so that hiding the editor or cancelling the record cannot write the text after
  // all.
  FEditChanged = false;
  if (EditorMode()) HideEditor();
  if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) ds->Cancel();
  if (EditorMode()) InvalidateEditor();
  Invalidate();
}

void TCustomDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TDataSet* ds = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  const bool mayChange = ds && !FReadOnly && !FDataLink->ReadOnly() && ds->CanModify();
  if (ds && Key == VK_ESCAPE && !Shift.Contains(ssCtrl)) {
    // Escape gives the record back as it was: the typed text and the data set's edit or insert.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    CancelEdit();
    Key = 0;
    return;
  }
  if (mayChange && Key == VK_INSERT && Shift.Empty()) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    // The typed text belongs to the record being left, so it is written before the insert moves
    // away from it.
    if (FEditChanged) FDataLink->UpdateRecord();
    ds->Insert();
    Key = 0;
    return;
  }
  if (mayChange && Key == VK_DELETE && Shift == TShiftState{ssCtrl}) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    // The key counts as used from here on, also when the data set is empty or the user declines.
    Key = 0;
    if (ds->IsEmpty()) return;
    if (FOptions.Contains(dgConfirmDelete) && MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0) != mrOk)
      return;
    // Without this, text typed for the deleted record could be written into the one that takes its
    // place.
    FEditChanged = false;
    ds->Delete();
    return;
  }
  // Home and End move between records only with Ctrl or in row selection; otherwise they move
  // along the columns and go to the base grid.
  const bool vertical =
      Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT ||
      ((Key == VK_HOME || Key == VK_END) && (Shift.Contains(ssCtrl) || FOptions.Contains(dgRowSelect)));
  if (!ds || !vertical) {
    const int oldCol = Col();
    TCustomGrid::KeyDown(Key, Shift);
    // Compared afterwards because the base grid may refuse the move. SelectCell has already
    // reported leaving the old column.
    if (Col() != oldCol) ColEnter();
    return;
  }
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
  // If the field rejects the text, the exception stops the move and the record stays current.
  if (FEditChanged) FDataLink->UpdateRecord();
  const int page = std::max(1, VisibleDataRows());
  // Only the data set is moved. The grid's row follows through the link, so the two cannot drift
  // apart.
  switch (Key) {
    case VK_UP: ds->Prior(); break;
    case VK_DOWN: ds->Next(); break;
    case VK_PRIOR: ds->MoveBy(-page); break;
    case VK_NEXT: ds->MoveBy(page); break;
    case VK_HOME: ds->First(); break;
    case VK_END: ds->Last(); break;
    default: break;
  }
  Key = 0;
}

void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGridCoord cell = MouseCoord(X, Y);
  if (Button == mbLeft && FDataLink->Active() && GridState() == gsNormal && cell.Y >= TitleOffset() &&
      cell.X >= IndicatorOffset() && !ComponentState().Contains(csDesigning)) {
    // How far the clicked row is from the active record: with one title row, a click on row 5
    // while record 1 is active gives 5 - 1 - 1 = 3 records forward.
    const int distance = cell.Y - TitleOffset() - FDataLink->ActiveRecord();
    if (distance != 0) {
      if (FEditChanged) FDataLink->UpdateRecord();
      FDataLink->DataSet()->MoveBy(distance);
    }
  }
  // Comes after the move, so the base grid handles the click with the data set already on the
  // clicked record.
  TCustomGrid::MouseDown(Button, Shift, X, Y);
}

// ---- Drawing ----

bool TCustomDBGrid::HighlightCell(int DataCol, int DataRow, const std::string&, TGridDrawState AState) {
  if (!AState.Contains(gdSelected)) return false;
  if (FOptions.Contains(dgRowSelect)) return true;
  // DataRow is a grid row with the title rows counted in, as DrawCell passes it, and so compares
  // with Row() directly. The cell under an open editor in a focused grid is not highlighted.
  return DataCol == SelectedIndex() && DataRow == Row() && (!Focused() || !EditorMode()) &&
         (Focused() || FOptions.Contains(dgAlwaysShowSelection));
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState) {
  if (!Field) return;
  const std::string text = Field->DisplayText();
  TCanvas* c = Canvas();
  int x = Rect.Left + 2;
  if (Field->Alignment() != taLeftJustify) {
    const int w = c->TextWidth(text);
    // In a cell from 0 to 100 with text 30 wide, right alignment starts at 68 and centring at 35.
    x = Field->Alignment() == taRightJustify ? Rect.Right - 2 - w : Rect.Left + (Rect.Width() - w) / 2;
  }
  c->TextRect(Rect, x, Rect.Top + 2, text);
}

void TCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
  // Runs after the default drawing when that is on, so a handler paints over the finished cell.
  if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGrid::DrawIndicator(const TRect& Rect, int DataRow) {
  TCanvas* c = Canvas();
  c->Brush().SetColor(FixedColor());
  c->FillRect(Rect);
  // Only the active record gets a mark: a star for an insert, a bar for an edit, otherwise a
  // triangle.
  if (!FDataLink->Active() || DataRow != FDataLink->ActiveRecord()) return;
  c->Brush().SetColor(clBlack);
  c->Pen().SetColor(clBlack);
  const int cx = Rect.Left + Rect.Width() / 2, cy = Rect.Top + Rect.Height() / 2;
  const TDataSetState st = FDataLink->DataSet()->State();
  if (st == dsInsert) {
    c->Font().SetColor(clBlack);
    c->TextRect(Rect, Rect.Left + 1, Rect.Top + 2, "*");
  } else if (st == dsEdit) {
    c->MoveTo(cx, cy - 4);
    c->LineTo(cx, cy + 5);
  } else {
    c->Polygon({TPoint{cx - 2, cy - 4}, TPoint{cx + 2, cy}, TPoint{cx - 2, cy + 4}});
  }
}

void TCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* c = Canvas();
  // Negative for the title row, which is how the two are told apart below.
  const int dataRow = ARow - TitleOffset();
  if (IndicatorOffset() && ACol == 0) {
    if (dataRow >= 0) {
      DrawIndicator(ARect, dataRow);
    } else {
      c->Brush().SetColor(FixedColor());
      c->FillRect(ARect);
    }
    return;
  }
  const int dataCol = RawToDataColumn(ACol);
  TField* f = Fields(dataCol);
  if (dataRow < 0) {
    c->Font().Assign(*FTitleFont);
    c->Brush().SetColor(FixedColor());
    c->FillRect(ARect);
    if (f) c->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, TitleText(dataCol));
    return;
  }
  c->Font().Assign(*Font());
  c->Brush().SetColor(Color());
  // A row without a record, such as the single row of an empty data set, is only filled with the
  // background.
  if (!FDataLink->Active() || dataRow >= FDataLink->RecordCount()) {
    c->FillRect(ARect);
    return;
  }
  const int old = FDataLink->ActiveRecord();
  // Fields give the values of the link's active record, so it is moved to the drawn row for a
  // moment. It must be put back on both ways out, or painting would leave another record active.
  FDataLink->SetActiveRecord(dataRow);
  try {
    const std::string value = f ? f->DisplayText() : std::string();
    if (HighlightCell(dataCol, ARow, value, AState)) {
      c->Brush().SetColor(clHighlight);
      c->Font().SetColor(clHighlightText);
    }
    c->FillRect(ARect);
    // With default drawing off, the text is left to the handler; background and highlight colours
    // are set either way.
    if (DefaultDrawing()) DefaultDrawDataCell(ARect, f, AState);
    DrawDataCell(ARect, f, AState);
  } catch (...) {
    FDataLink->SetActiveRecord(old);
    throw;
  }
  FDataLink->SetActiveRecord(old);
}

QX_IMPLEMENT_CLASS(TGridDataLink, "DBGrids")
QX_IMPLEMENT_CLASS(TCustomDBGrid, "DBGrids")

QX_BEGIN_CLASS(TDBGrid, "DBGrids")
PublishControl(b,
               pubAlign | pubColor | pubFont | pubTabs | pubDrag | pubStartDrag | pubDblClick | pubMouse | pubKeys |
                   pubFocus,
               {clWindow, false, true});
b.Property("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource);
b.Property("Options", &TDBGrid::Options, &TDBGrid::SetOptions).Default(DefaultDBGridOptions());
b.Property("ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly).Default(false);
b.Property("TitleFont", &TDBGrid::TitleFont, &TDBGrid::SetTitleFont);
// Stored only when columns are defined, so a grid with automatic columns keeps following its data
// set's fields after loading.
b.Property("Columns", &TDBGrid::Columns, &TDBGrid::SetColumns).Stored([](const TDBGrid* g) {
  return g->Columns()->Count() > 0;
});
b.Event("OnColEnter", &TDBGrid::OnColEnter);
b.Event("OnColExit", &TDBGrid::OnColExit);
b.Event("OnDrawDataCell", &TDBGrid::OnDrawDataCell);
QX_END_CLASS(TDBGrid)
