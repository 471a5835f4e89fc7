// TQxCustomDbGrid: the data link, the options word, layout with its locks and the
// deferred layout, the row count from the link's buffered records, the display cache,
// drawing, the totals footer and scrolling with the data set.
#include "grids/qxdbgrid.h"

#include <algorithm>
#include <cmath>

#include "data/qxtable.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxcontrol.h"
#include "forms/qxforms.h"
#include "grids/qxlookup.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdatestamp.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/scrollbar.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxgrids {

using qxhost::TQXMacroObject;

// Fields of these types are cached as stamps when their column has a picture, and they show an
// empty cell for an empty text.
bool IsStampField(const TField* F) {
  return F->DataType() == ftDate || F->DataType() == ftTime || F->DataType() == ftDateTime;
}

std::string StampTextOf(TField* F) {
  // Null and zero are the same here: both give an empty text.
  const TDateTime v = F->IsNull() ? 0 : F->AsDateTime();
  if (v == 0) return "";
  switch (F->DataType()) {
    case ftDate: return qxfw::DateToStamp(v);
    case ftTime: return qxfw::SetStampTime("", v);
    // A date-time without a fraction is given as a date alone: 45000.0 yields only date digits,
    // 45000.5 yields date and time.
    default: return v - std::floor(v) != 0 ? qxfw::DateTimeToStamp(v) : qxfw::DateToStamp(v);
  }
}

uint16_t DbGridOptionsWord(TDBGridOptions Options) {
  uint16_t w = 0;
  // Each option takes the bit of its ordinal, so options with ordinals 0 and 2 give 1 + 4 = 5. The
  // loop relies on dgMultiSelect being the last option to be counted.
  for (int i = 0; i <= int(dgMultiSelect); ++i)
    if (Options.Contains(TDBGridOption(i))) w |= uint16_t(1u << i);
  return w;
}

namespace {

// 1 for a numeric field or a calculated field whose result is numeric, else 0.
int PictureFlag(TField* F) {
  if (!F) return 0;
  if (qxforms::IsNumberField(F)) return 1;
  if (auto* c = dynamic_cast<TQXCalcField*>(F)) return c->DataType() == ftFloat ? 1 : 0;
  return 0;
}

std::string Formatted(const std::string& Text, const std::string& Pict, TField* F) {
  // Without a picture, or before the engine is started, the text is returned unchanged.
  if (Pict.empty() || !qxhost::EngineStarted()) return Text;
  return qxhost::EngTransPict(Text, Pict, PictureFlag(F));
}

} // namespace

// ---- TQxGridDataLink --------------------------------------------------------------------------

QX_BEGIN_CLASS(TQxGridDataLink, "QXGrid")
QX_END_CLASS(TQxGridDataLink)

TQxGridDataLink::TQxGridDataLink(TQxCustomDbGrid* Grid) : FGrid(Grid) { VisualControl = true; }

// Adds one entry per call, -1 when the name finds no field, so that positions in the map stay
// equal to column positions. Names are compared without regard to case.
void TQxGridDataLink::AddMapping(const std::string& FieldName) {
  if (FFieldMap.size() >= 268435455u) throw EInvalidGridOperation("Grid requested to display more than 256 columns");
  int index = -1;
  if (TDataSet* d = DataSet()) {
    for (int i = 0; i < d->FieldCount(); ++i)
      if (SameText(d->Fields()->Fields(i)->FieldName(), FieldName)) {
        index = i;
        // The grid is told when the field is freed; its Notification then takes the field out of
        // the columns.
        d->Fields()->Fields(i)->FreeNotification(FGrid);
        break;
      }
  }
  FFieldMap.push_back(index);
}

TField* TQxGridDataLink::GetFields(int Index) const {
  // An unmapped column gives null, and so does an index that is past the data set's present field
  // count.
  if (Index < 0 || Index >= MapCount() || FFieldMap[size_t(Index)] < 0) return nullptr;
  TDataSet* d = DataSet();
  if (!d || FFieldMap[size_t(Index)] >= d->FieldCount()) return nullptr;
  return d->Fields()->Fields(FFieldMap[size_t(Index)]);
}

bool TQxGridDataLink::GetDefaultFields() const {
  TDataSet* d = DataSet();
  if (!d || !d->DefaultFields()) return false;
  // When mapping by column, one column without a field is enough to say the defaults are not in
  // use.
  if (MapByColumn)
    for (int32_t i : FFieldMap)
      if (i < 0) return false;
  return true;
}

void TQxGridDataLink::Reset() {
  // Works in two steps: a pending cell entry is dropped first by showing the record again, and
  // only a call with nothing pending cancels the whole record.
  if (FModified)
    RecordChanged(nullptr);
  else if (TDataSet* d = DataSet())
    d->Cancel();
}

void TQxGridDataLink::ActiveChanged() { FGrid->LinkActive(Active()); }

void TQxGridDataLink::DataSetChanged() {
  FGrid->DataChanged();
  // The grid has just been filled from the data set again, so no cell entry is pending any more.
  FModified = false;
}

void TQxGridDataLink::DataSetScrolled(int Distance) {
  // The inherited handling reports a data set change, which refills the rows; a move
  // inside the window (distance 0) keeps them.
  const bool old = FGrid->FRowCountLock;
  if (Distance == 0) FGrid->FRowCountLock = true;
  try {
    TNewDataLink::DataSetScrolled(Distance);
  } catch (...) {
    FGrid->FRowCountLock = old;
    throw;
  }
  FGrid->FRowCountLock = old;
  // Comes after the lock is restored, because Scroll may call UpdateRowCount, which does nothing
  // while the lock is set.
  FGrid->Scroll(Distance);
}

void TQxGridDataLink::LayoutChanged() {
  const bool old = FGrid->FLayoutFromLink;
  // Marks the layout as coming from the data set for as long as the grid works on it; the
  // inherited notice follows once the mark is back at its former value.
  FGrid->FLayoutFromLink = true;
  try {
    FGrid->LayoutChanged();
  } catch (...) {
    FGrid->FLayoutFromLink = old;
    throw;
  }
  FGrid->FLayoutFromLink = old;
  TNewDataLink::LayoutChanged();
}

void TQxGridDataLink::EditingChanged() { FGrid->EditingChanged(); }

void TQxGridDataLink::RecordChanged(TField* Field) {
  // RefreshCells sets this lock while it moves detail tables from row to row; their notices must
  // not reach the grid in the middle of the fill.
  if (FGrid->FRecordChangeLock) return;
  FGrid->RecordChanged(Field);
  // A change of one field touches only the current record, so only that row of the display cache
  // is filled again.
  if (Field) FGrid->RefreshCurrentRow();
  FGrid->Invalidate();
  FModified = false;
}

void TQxGridDataLink::UpdateData() {
  FInUpdateData = true;
  try {
    FGrid->UpdateData();
  } catch (...) {
    FInUpdateData = false;
    throw;
  }
  FInUpdateData = false;
  // The entry counts as still pending when the grid stays in the cell, so a following Reset drops
  // the entry and not the record.
  FModified = FGrid->StayInCell();
}

void TQxGridDataLink::FocusControl(TField** Field) { FGrid->LinkFocusControl(Field); }

// ---- TQxCustomDbGrid: construction ------------------------------------------------------------

QX_BEGIN_CLASS(TQxCustomDbGrid, "QXGrid")
QX_END_CLASS(TQxCustomDbGrid)

TQxCustomDbGrid::TQxCustomDbGrid(TComponent* AOwner)
    : TQxCustomGrid(AOwner),
      FFont(std::make_unique<TFont>()),
      FInit(new TQXMacroObject(this)),
      FOut(new TQXMacroObject(this)),
      FSelectExp(new TQXMacroObject(this)),
      FCapFont(std::make_unique<TFont>()),
      FBookmarks(std::make_unique<TQxBookMarkList>(this)),
      FSelects(std::make_unique<TStringList>()) {
  SetDesignOptionsBoost(TGridOptions{goRowSizing, goColSizing, goColMoving});
  FRepaintOnResize = true;
  SetScrollBars(ssHorizontal);
  TQxCustomGrid::SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing,
                                         goColSizing, goColMoving, goEditing, goTabs});
  // The columns must exist before the data link, since notices from the link lead to code that
  // walks them.
  FColumns.reset(CreateColumns());
  SetRowCountQuiet(2);
  SetColCount(2);
  SetRowCount(2);
  FDataLink = std::make_unique<TQxGridDataLink>(this);
  SetColor(clWindow);
  SetParentColor(false);
  // From here on a change made directly to the caption font reaches CapFontChanged, without a call
  // of SetCapFont.
  FCapFont->OnChange = TNotifyEvent::Bind<&TQxCustomDbGrid::CapFontChanged>(this);
  SetDefaultRowHeight(FRowHeight);
  RecomputeIndicatorWidth();
}

TQxCustomDbGrid::~TQxCustomDbGrid() {
  // Makes LayoutChanged, Notification and RefreshCells return at once while the parts below are
  // taken down.
  FDestroying = true;
  if (CurrentDesignGrid() == this) SetCurrentDesignGrid(nullptr);
  delete FInit;
  delete FOut;
  FInit = FOut = nullptr;
  // The field components point back at their column and grid. Both pointers are cleared here, as
  // they would otherwise refer to freed objects.
  for (int i = FColumns->Count() - 1; i >= 0; --i)
    if (TQxColumn* c = FColumns->Items(i))
      if (TQXField* f = c->Component()) {
        f->FColumn = nullptr;
        f->FGrid = nullptr;
      }
  // Letting go of the source can send notices to the grid, so it is done while columns and
  // bookmarks still exist.
  FDataLink->SetDataSource(nullptr);
  FColumns.reset();
  // The default editor is owned by the grid and goes with it.
  delete FSelectExp;
}

TDbGridColumns* TQxCustomDbGrid::CreateColumns() { return new TDbGridColumns(this, TQxColumn::StaticClass()); }

// ---- Options ----------------------------------------------------------------------------------

void TQxCustomDbGrid::SetDbOptions(TDBGridOptions Value) {
  if (Value == FOptions) return;
  TGridOptions base = Options();
  // The base grid keeps goEditing whatever dgEditing says; that choice is held in FOptions alone.
  base.Include(goEditing);
  auto set = [&](TGridOption o, bool on) {
    if (on)
      base.Include(o);
    else
      base.Exclude(o);
  };
  set(goFixedVertLine, Value.Contains(dgColLines));
  set(goVertLine, Value.Contains(dgColLines));
  set(goFixedHorzLine, Value.Contains(dgRowLines));
  set(goHorzLine, Value.Contains(dgRowLines));
  set(goColSizing, Value.Contains(dgColumnResize));
  set(goColMoving, Value.Contains(dgColumnResize));
  set(goTabs, Value.Contains(dgTabs));
  set(goRowSelect, Value.Contains(dgRowSelect));
  // Selecting whole rows rules out editing. The two options are taken out before
  // goAlwaysShowEditor is derived from Value, so the base grid and FOptions agree.
  if (Value.Contains(dgRowSelect)) {
    Value.Exclude(dgEditing);
    Value.Exclude(dgAlwaysShowEditor);
  }
  set(goAlwaysShowEditor, Value.Contains(dgAlwaysShowEditor));
  TQxCustomGrid::SetOptions(base);
  // Leaving multiple selection drops the marked records while FOptions still holds the old
  // options.
  if (FOptions.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) ClearSelection();
  const TDBGridOptions old = FOptions;
  FOptions = Value;
  // Only these options affect the layout. One difference is enough, so the loop stops at the
  // first; dgTabs, dgColumnResize and dgMultiSelect change nothing here.
  for (TDBGridOption o : {dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect,
                          dgAlwaysShowSelection})
    if (old.Contains(o) != Value.Contains(o)) {
      LayoutChanged();
      break;
    }
}

void TQxCustomDbGrid::SetMultiSelect(bool Value) {
  TDBGridOptions o = FOptions;
  if (Value)
    o.Include(dgMultiSelect);
  else
    o.Exclude(dgMultiSelect);
  SetDbOptions(o);
}

// ---- Locks and layout -------------------------------------------------------------------------

void TQxCustomDbGrid::BeginLayout() {
  // Calls may be nested, and each needs its EndLayout, CancelLayout or DeferLayout. Only the
  // outermost one locks the column collection.
  BeginUpdate();
  if (FLayoutLock == 0 && FColumns) FColumns->BeginUpdate();
  ++FLayoutLock;
}

void TQxCustomDbGrid::EndLayout() {
  if (FLayoutLock > 0) {
    try {
      // Only the last lock to go lays out. The count is still 1 during InternalLayout, so
      // LayoutChanged calls made from inside it find the lock taken and return.
      if (FLayoutLock == 1) {
        try {
          InternalLayout();
        } catch (...) {
          if (FColumns) {
            --FLayoutLock; // the collection's EndUpdate must not lay out again
            FColumns->EndUpdate();
            ++FLayoutLock;
          }
          throw;
        }
        if (FColumns) {
          --FLayoutLock;
          FColumns->EndUpdate();
          ++FLayoutLock;
        }
      }
    } catch (...) {
      // A failure releases both locks just as success does, so the grid is not left frozen.
      --FLayoutLock;
      EndUpdate();
      throw;
    }
    --FLayoutLock;
  }
  EndUpdate();
}

// Gives up one lock like EndLayout but without laying out; the collection is still unlocked when
// the outermost lock goes.
void TQxCustomDbGrid::CancelLayout() {
  if (FLayoutLock > 0) {
    if (FLayoutLock == 1 && FColumns) {
      --FLayoutLock;
      FColumns->EndUpdate();
      ++FLayoutLock;
    }
    --FLayoutLock;
  }
  EndUpdate();
}

// Succeeds only when neither lock is held, and then the caller owes an EndLayout. A false result
// means that an outer holder is at work and nothing was locked.
bool TQxCustomDbGrid::AcquireLayoutLock() {
  if (FUpdateLock != 0 || FLayoutLock != 0) return false;
  BeginLayout();
  return true;
}

void TQxCustomDbGrid::DeferLayout() {
  // One message at a time is enough, and without a window there is nothing to post to.
  // InternalLayout clears the flag as well, since a layout done in the meantime does the work of
  // the queued one.
  if (!FDeferQueued && HandleAllocated()) {
    FDeferQueued = true;
    PostMessage(Handle(), QXM_DEFERLAYOUT, 0, 0);
  }
  CancelLayout();
}

void TQxCustomDbGrid::LayoutChanged() {
  // FPendingColumns is not zero while columns announced by the stream are still to come; a layout
  // before that would work on half a grid.
  if (FDestroying || FPendingColumns != 0) return;
  TCustomForm* form = GetParentForm(this);
  if (!form || form->ComponentState().Contains(csLoading) || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying))
    return;
  // The layout may free columns, so the one remembered for the hint is forgotten.
  FHintColumn = nullptr;
  // Nothing is done here under a lock: the outermost EndLayout lays out then.
  if (AcquireLayoutLock()) EndLayout();
}

void TQxCustomDbGrid::InternalLayout() {
  if (ComponentState().Contains(csLoading)) return;
  FDeferQueued = false;
  // A pass-through column after an ordinary one goes.
  bool ordinary = false;
  for (int i = 0; i < FColumns->Count(); ++i) {
    TQxColumn* c = FColumns->Items(i);
    if (dynamic_cast<TPassthroughColumn*>(c)) {
      if (ordinary) {
        c->Free();
        // Freeing a column takes it out of the collection, so the next one moves to this index and
        // has to be looked at too.
        --i;
      }
    } else {
      ordinary = true;
    }
  }
  // The order matters: the offsets are needed for the counts, the map is emptied before it is
  // built again, and the columns must be counted before SetColumnAttributes can set their widths
  // and tab stops.
  FIndicatorOffset = FOptions.Contains(dgIndicator) ? 1 : 0;
  FDataLink->ClearMapping();
  if (FDataLink->Active()) DefineFieldMap();
  SetColCount(FColumns->Count() + FIndicatorOffset);
  FTitleOffset = FOptions.Contains(dgTitles) ? 1 : 0;
  UpdateRowCount();
  SetColumnAttributes();
  UpdateActive();
  Invalidate();
}

void TQxCustomDbGrid::DefineFieldMap() {
  // One entry per column in collection order, so column i reads field entry i.
  FDataLink->MapByColumn = true;
  for (int i = 0; i < FColumns->Count(); ++i) FDataLink->AddMapping(FColumns->Items(i)->FieldName());
}

void TQxCustomDbGrid::SetColumnAttributes() {
  for (int i = 0; i < FColumns->Count(); ++i) {
    TQxColumn* c = FColumns->Items(i);
    TField* f = c->Field();
    // Tab stops only where a value can be entered: the column and field must be writable, the link
    // active, and the field neither calculated nor a lookup.
    bool stop = !c->ReadOnly() && FDataLink->Active() && f && !f->Calculated() && !f->ReadOnly();
    if (stop && f->Lookup()) stop = false;
    const int col = i + FIndicatorOffset;
    if (col < ColCount()) {
      SetTabStops(col, stop);
      SetColWidths(col, c->Width());
    }
  }
  // The indicator column follows the width of the totals caption but keeps at least 11 pixels: a
  // caption width of 0 gives 11, one of 40 gives 40.
  if (FOptions.Contains(dgIndicator)) SetColWidths(0, FIndicatorWidth > 10 ? FIndicatorWidth : 11);
}

// ---- Rows -------------------------------------------------------------------------------------

void TQxCustomDbGrid::UpdateRowCount() {
  // Set by the link for a move inside the window, where the rows stay as they are.
  if (FRowCountLock) return;
  const int before = RowCount();
  try {
    // The fixed rows must be fewer than all rows, so the count is raised before SetFixedRows is
    // called.
    if (RowCount() <= FTitleOffset) SetRowCount(FTitleOffset + 1);
    SetFixedRows(FTitleOffset);
    if (FDataLink->Active() && FDataLink->RecordCount() != 0 && HandleAllocated()) {
      // With 1000 rows VisibleRowCount tells how many fit the window and not how many exist. The
      // link then buffers that many: with room for 12 and 3 records, the buffer is 12 and the grid
      // ends with 3 rows plus the title.
      SetRowCountQuiet(1000);
      FDataLink->SetBufferCount(std::max(1, VisibleRowCount()));
      // The temporary 1000 makes the next call look like a change even when the final count equals
      // the old one; the flag marks that case and is cleared at the end on every path.
      if (FDataLink->RecordCount() + FTitleOffset == before) FSkipResize = true;
      SetRowCount(FDataLink->RecordCount() + FTitleOffset);
      if (FOptions.Contains(dgRowSelect)) SetTopRow(FixedRows());
    } else {
      // Without records one empty row stays below the titles.
      SetRowCount(FTitleOffset + 1);
    }
  } catch (...) {
    // After a failure the old count is restored and the smallest valid one is tried; a second
    // failure is swallowed so the grid keeps a usable count.
    SetRowCountQuiet(before);
    try {
      SetRowCount(FTitleOffset + 1);
    } catch (...) {}
  }
  FSkipResize = false;
}

void TQxCustomDbGrid::UpdateActive() {
  if (!FDataLink->Active() || !HandleAllocated() || ComponentState().Contains(csLoading)) return;
  // The link counts its buffered records from 0, so with titles record 3 is on row 4.
  const int row = FDataLink->ActiveRecord() + FTitleOffset;
  // With titles the second test holds on the last row: scrolling there can bring another record
  // without changing the row number, and the editor must still follow.
  if (row != Row() || Row() + FTitleOffset == RowCount()) {
    TDataSet* d = FDataLink->DataSet();
    const bool keep = FKeepEditor;
    // An empty data set keeps its editor during the move; the former flag comes back afterwards,
    // also after an exception.
    if (d && d->IsEmpty()) FKeepEditor = true;
    try {
      if (!FOptions.Contains(dgAlwaysShowEditor)) CloseEditor();
      const int old = Row();
      // A row beyond the present count is left alone; the row count has to catch up first.
      if (row < RowCount()) MoveColRow(Col(), row, false, false);
      RefreshEditor();
      InvalidateRow(row);
      InvalidateRow(old);
    } catch (...) {
      FKeepEditor = keep;
      throw;
    }
    FKeepEditor = keep;
    RefreshEditor();
  }
  // Even when the row did not change, the editor is refreshed if the field's text is no longer the
  // one it was given.
  if (TField* f = SelectedField())
    if (f->Text() != FEditText) RefreshEditor();
}

void TQxCustomDbGrid::UpdateScrollBar() {
  if (!FDataLink->Active() || !HandleAllocated()) return;
  TDataSet* d = FDataLink->DataSet();
  int mn = 0, mx = 4, pos = 2;
  // A data set that knows its record numbers gets a true range: 100 records with 10 visible rows
  // give 1 to 109.
  if (d->IsSequenced()) {
    const int page = std::max(1, VisibleRowCount());
    mn = 1;
    mx = std::max(1, d->RecordCount() + page - 1);
    const TScrollBarInfo& cur = VertScrollInfo();
    pos = cur.Pos;
    // In other states, inserting for one, the thumb stays where it is.
    if (d->State() == dsBrowse || d->State() == dsEdit) pos = d->RecNo();
  } else {
    // Without record numbers the bar has three resting places: 0 at the start, 4 at the end and 2
    // for anywhere between. Positions 1 and 3 are left for WM_VSCROLL to read as a page up and a
    // page down.
    pos = d->Bof() ? 0 : d->Eof() ? 4 : 2;
  }
  const TScrollBarInfo& b = VertScrollInfo();
  // The bar is touched only when something differs, or when it is not yet under the grid's
  // control.
  if (!OwnsVertBar() || b.Min != mn || b.Max != mx || b.Pos != pos) SetOwnVertBar(mn, mx, pos);
}

void TQxCustomDbGrid::DataChanged() {
  if (!HandleAllocated()) return;
  // The row count comes first, as UpdateActive moves only to a row that exists.
  UpdateRowCount();
  UpdateScrollBar();
  UpdateActive();
  if (InplaceEditor() && EditorCol() >= 0) RefreshEditor();
  Invalidate();
}

void TQxCustomDbGrid::RecordChanged(TField* Field) {
  if (HandleAllocated()) {
    // A single field repaints just the columns that show it; a null field stands for the whole
    // record.
    if (Field) {
      for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->StoredField() == Field) InvalidateCol(i + FIndicatorOffset);
    } else {
      Invalidate();
    }
  }
  TField* sel = SelectedField();
  // The editor is refreshed only when its text is out of date, which leaves a text that already
  // matches, and its selection, alone.
  if ((!Field || Field == sel) && sel && sel->Text() != FEditText) {
    RefreshEditor();
    if (InplaceEditor()) InplaceEditor()->ResetSelection();
  }
}

void TQxCustomDbGrid::EditingChanged() {
  // FIndicatorRow is the row where DrawIndicator last drew the current record's mark; only that
  // cell depends on the edit state.
  if (FOptions.Contains(dgIndicator) && FIndicatorRow >= 0) InvalidateCell(0, FIndicatorRow);
}

void TQxCustomDbGrid::LinkActive(bool Value) {
  // The editor is closed before the layout, while the columns it belongs to are still in place.
  if (!Value) CloseEditor();
  FBookmarks->LinkActive(Value);
  LayoutChanged();
  UpdateScrollBar();
  if (Value && FOptions.Contains(dgAlwaysShowEditor)) OpenEditor();
  ClearSelection();
}

void TQxCustomDbGrid::Scroll(int Distance) {
  if (!HandleAllocated()) return;
  // The active record may lie beyond the rows the grid has, so the rows are counted again before
  // UpdateActive looks for it.
  if (FDataLink->ActiveRecord() >= RowCount() - FTitleOffset) UpdateRowCount();
  UpdateScrollBar();
  UpdateActive();
  // After a real move the editor belongs to another record, so it is closed and, where it is meant
  // to stay visible, opened again.
  if (Distance != 0) {
    CloseEditor();
    if (FOptions.Contains(dgAlwaysShowEditor)) OpenEditor();
  }
  // The cache was refilled by the row-set change that came first; one repaint shows it.
  Invalidate();
}

// ---- Data set and source ----------------------------------------------------------------------

void TQxCustomDbGrid::SetDataSet(TQXDataset* Value) {
  if (Value == FDataSet) return;
  // The old data set must no longer report to this grid, since FDataSet is about to point
  // elsewhere.
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  if (Value) {
    Value->FreeNotification(this);
    // The grid does not make a data source of its own but uses the one that belongs to the data
    // set.
    SetDataSource(Value->RelDataSource());
  } else {
    SetDataSource(nullptr);
  }
}

void TQxCustomDbGrid::SetDataSource(TDataSource* Source) {
  if (Source == FDataLink->DataSource()) return;
  Canvas()->Font().Assign(FFont.get());
  // The marks refer to records of the old source and mean nothing in the next one.
  FBookmarks->Clear();
  FDataLink->SetDataSource(Source);
  if (Source) Source->FreeNotification(this);
  LinkActive(FDataLink->Active());
}

TField* TQxCustomDbGrid::SelectedField() const {
  TQxColumn* c = FColumns ? FColumns->Items(Col() - FIndicatorOffset) : nullptr;
  return c ? c->StoredField() : nullptr;
}

TQXField* TQxCustomDbGrid::SelectedComponent() const {
  TQxColumn* c = FColumns ? FColumns->Items(Col() - FIndicatorOffset) : nullptr;
  return c ? c->Component() : nullptr;
}

void TQxCustomDbGrid::SelectField(TField* Field) {
  for (int i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->StoredField() == Field) {
      MoveToColumn(i + FIndicatorOffset);
      return;
    }
}

void TQxCustomDbGrid::LinkFocusControl(TField** Field) {
  if (!Field || !*Field) return;
  SelectField(*Field);
  // The request is taken only if the column was really selected and the grid got the focus.
  // Setting the caller's pointer to null tells it that no other control need answer.
  if (SelectedField() == *Field && AcquireFocus()) {
    *Field = nullptr;
    OpenEditor();
  }
}

// ---- Appearance -------------------------------------------------------------------------------

void TQxCustomDbGrid::RecomputeIndicatorWidth() {
  // Measured on a small bitmap, so the width is known before the grid has a window to draw in.
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(FFont.get());
  FIndicatorWidth = FTotalCap.empty() ? 0 : scratch.Canvas()->TextWidth(FTotalCap);
}

void TQxCustomDbGrid::SetGridFont(TFont* Value) {
  FFont->Assign(Value);
  // Each column's component gets the font as well, so a font set earlier on a single column is
  // replaced.
  for (int i = 0; i < FColumns->Count(); ++i)
    if (TQXField* f = FColumns->Items(i)->Component()) f->SetFont(Value);
  Canvas()->Font().Assign(FFont.get());
  RecomputeIndicatorWidth();
  if (FOptions.Contains(dgIndicator) && ColCount() > 0) SetColWidths(0, FIndicatorWidth > 10 ? FIndicatorWidth : 11);
  LayoutChanged();
}

void TQxCustomDbGrid::SetCapFont(TFont* Value) {
  FCapFont->Assign(Value);
  // While loading, the components are left with the caption fonts they have.
  if (!ComponentState().Contains(csLoading))
    for (int i = 0; i < FColumns->Count(); ++i)
      if (TQXField* f = FColumns->Items(i)->Component()) f->SetCapFont(Value);
  LayoutChanged();
}

void TQxCustomDbGrid::CapFontChanged(TObject*) {
  // A caption font of its own ends the use of the parent's font, except during loading or while
  // FInParentFont marks the change as coming from there.
  if (FInParentFont || ComponentState().Contains(csLoading)) return;
  SetParentFont(false);
  if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TQxCustomDbGrid::SetCapColor(TColor Value) {
  if (!ComponentState().Contains(csLoading)) {
    for (int i = 0; i < FColumns->Count(); ++i)
      if (TQXField* f = FColumns->Items(i)->Component()) f->SetCapColor(Value);
    LayoutChanged();
  }
  FCapColor = Value;
}

void TQxCustomDbGrid::SetTotalColor(TColor Value) {
  if (Value == FTotalColor) return;
  // Only components still in the old grid colour follow; one with a colour of its own keeps it.
  // The comparison needs the old value, so FTotalColor is changed after the loop.
  for (int i = 0; i < FColumns->Count(); ++i)
    if (TQXField* f = FColumns->Items(i)->Component())
      if (f->TotalColor() == FTotalColor) f->SetTotalColor(Value);
  FTotalColor = Value;
  LayoutChanged();
}

void TQxCustomDbGrid::SetTotalCap(const std::string& Value) {
  if (Value == FTotalCap) return;
  FTotalCap = Value;
  // The caption stands below the indicator column, whose width depends on it, so the new width
  // must be known before the layout.
  RecomputeIndicatorWidth();
  LayoutChanged();
}

void TQxCustomDbGrid::SetLockcolor(TColor Value) {
  FLockcolor = Value;
  LayoutChanged();
}

void TQxCustomDbGrid::SetRowHeight(int Value) {
  // Once there is a window, a height of more than half the client area is ignored: with 400
  // pixels, 200 is taken and 201 is not. Before that any value passes.
  if (HandleAllocated() && Value > ClientHeight() / 2) return;
  if (Value == GetRowHeight()) return;
  FRowHeight = Value;
  SetDefaultRowHeight(GetRowHeight());
  UpdateRowCount();
}

void TQxCustomDbGrid::SetInit(TQXMacroObject* Value) {
  // Only the source text is copied. The object passed in stays with the caller, and a null or
  // equal one changes nothing.
  if (Value && Value->GetSource() != FInit->GetSource()) FInit->SetSource(Value->GetSource());
}

void TQxCustomDbGrid::SetOut(TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FOut->GetSource()) FOut->SetSource(Value->GetSource());
}

void TQxCustomDbGrid::SetSelectExp(TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FSelectExp->GetSource()) {
    FSelectExp->SetSource(Value->GetSource());
    // The marked records were chosen under the old expression, so they are cleared along with it.
    ClearSelection();
  }
}

void TQxCustomDbGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TQxCustomGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  Invalidate();
}

void TQxCustomDbGrid::Invalidate() {
  ++FInvalidates;
  TQxCustomGrid::Invalidate();
}

// ---- Base hooks -------------------------------------------------------------------------------

bool TQxCustomDbGrid::GetTabStops(int Index) const {
  // Tab stops are read from the column's component, so the indicator and a column without a
  // component do not count as one.
  TQxColumn* c = FColumns ? FColumns->Items(Index - FIndicatorOffset) : nullptr;
  if (Index < FIndicatorOffset || !c || !c->Component()) return false;
  return c->Component()->TabStop();
}

int TQxCustomDbGrid::GetFooterHeight() {
  if (!FooterShown()) return 0;
  // PaintTotals works out its height by the same formula; the two must stay equal, or the footer
  // would not fit the space kept for it.
  return Canvas()->TextHeight("0") + 10;
}

bool TQxCustomDbGrid::FooterShown() {
  if (!FTotalCap.empty()) return true;
  for (int i = 0; FColumns && i < FColumns->Count(); ++i)
    if (TQXField* f = FColumns->Items(i)->Component(); f && f->ShowTotal()) return true;
  return false;
}

int TQxCustomDbGrid::GetRowHeights(int) const { return GetRowHeight(); }

void TQxCustomDbGrid::ColumnWasMoved(int FromIndex, int ToIndex) {
  // Grid columns count the indicator and the collection does not: with an indicator, a move from 3
  // to 1 puts item 2 at index 0.
  if (ToIndex >= 1)
    if (TQxColumn* c = FColumns->Items(FromIndex - FIndicatorOffset)) c->SetIndex(ToIndex - FIndicatorOffset);
}

void TQxCustomDbGrid::ColumnWidthsUpdated() {
  TQxCustomGrid::ColumnWidthsUpdated();
  // Under a layout lock the widths are being set by the grid itself and are not written back.
  // Otherwise the lock gathers all the SetWidth calls below into one layout.
  if (!AcquireLayoutLock()) return;
  try {
    for (int col = FIndicatorOffset; col < ColCount(); ++col)
      if (TQxColumn* c = FColumns->Items(col - FIndicatorOffset))
        if (TQXField* f = c->Component())
          if (ColWidths(col) != f->Width()) f->SetWidth(ColWidths(col));
  } catch (...) {
    EndLayout();
    throw;
  }
  EndLayout();
}

void TQxCustomDbGrid::RowHeightsUpdated() {
  TQxCustomGrid::RowHeightsUpdated();
  // Other row heights mean another number of rows in the window, and so another buffer size for
  // the link.
  UpdateRowCount();
}

void TQxCustomDbGrid::AutoScrollStep(int Direction) {
  if (FDataLink->Active()) {
    TDataSet* d = FDataLink->DataSet();
    if (Direction & asUp) {
      // Moves to the record just above the buffered ones: from active record 3 by -4. Downward,
      // with 10 buffered records, the step from 3 is +7, to the first one below.
      d->MoveBy(-FDataLink->ActiveRecord() - 1);
      Direction &= ~asUp;
    }
    if (Direction & asDown) {
      d->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord());
      Direction &= ~asDown;
    }
  }
  // The vertical bits were cleared above when the data set did the scrolling, so the base grid
  // gets only the sideways part.
  if (Direction) TQxCustomGrid::AutoScrollStep(Direction);
}

// ---- Display cache ----------------------------------------------------------------------------

void TQxCustomDbGrid::EnsureCache() {
  const int cols = std::max(ColCount(), 1), rows = std::max(RowCount(), 1);
  // Fewer rows keep the larger cache, but any change in the number of columns rebuilds it, because
  // the entries lie row after row and the width sets their position.
  if (cols == FCacheCols && rows <= FCacheRows) return;
  std::vector<TCacheEntry> grown(size_t(cols) * size_t(std::max(rows, FCacheRows)));
  for (int r = 0; r < FCacheRows; ++r)
    for (int c = 0; c < std::min(cols, FCacheCols); ++c)
      grown[size_t(r) * cols + c] = std::move(FCache[size_t(r) * FCacheCols + c]);
  FCacheRows = std::max(rows, FCacheRows);
  FCacheCols = cols;
  FCache.swap(grown);
}

TQxCustomDbGrid::TCacheEntry& TQxCustomDbGrid::Entry(int ACol, int ARow) {
  // The reference returned holds only until the cache is next rebuilt, so it should not be kept
  // across a change in the row or column count.
  EnsureCache();
  return FCache[size_t(ARow) * FCacheCols + ACol];
}

const TQxCustomDbGrid::TCacheEntry* TQxCustomDbGrid::CacheEntry(int ACol, int ARow) const {
  // Looks up without growing the cache; a cell outside it gives null, which the callers test for.
  if (ACol < 0 || ARow < 0 || ACol >= FCacheCols || ARow >= FCacheRows) return nullptr;
  return &FCache[size_t(ARow) * FCacheCols + ACol];
}

// While a fill holds its data set current and nothing has changed the work areas since (an
// expression may select another), a column of that data set runs its expression as it stands.
bool TQxCustomDbGrid::PaintingPasses(TQXField* Component) {
  const bool held = FHeldDataSet && Component->Dataset() == FHeldDataSet && *WorkAreaVersion() == FHeldVersion;
  return Component->PaintingPasses(held);
}

void TQxCustomDbGrid::FillCacheEntry(TCacheEntry& E, TQxColumn* Column, bool WithExp, bool CurrentRowOnly) {
  TQXField* comp = Column->Component();
  TField* f = Column->StoredField();
  // With a picture the plain value is cached and CellDisplayText formats it when drawing; without
  // one the field's own display text is cached ready for use.
  if (f && comp && !comp->Pict().empty()) {
    E.Text = IsStampField(f) ? StampTextOf(f) : f->AsString();
    E.Show = PaintingPasses(comp) ? 1 : 0;
    E.Background = comp->Color();
    E.FontColor = comp->Font()->GetColor();
  } else if (f) {
    E.Text = f->DataType() == ftMemo ? f->AsString() : f->DisplayText();
    if (comp) {
      E.Show = PaintingPasses(comp) ? 1 : 0;
      E.Background = comp->Color();
      E.FontColor = comp->Font()->GetColor();
    } else if (!CurrentRowOnly) {
      E.Show = 1;
      E.Background = Column->Color();
      E.FontColor = Column->Font()->GetColor();
    } else {
      E = TCacheEntry{};
    }
  } else if (WithExp && comp && !comp->Dataset() && !comp->Exp()->GetSource().empty()) {
    // A column with neither field nor data set shows the result of its own expression, run here
    // when the engine is started.
    TQXMacroObject* exp = comp->Exp();
    if (qxhost::EngineStarted()) exp->Execute();
    E.Text = exp->ResultText;
    E.Show = PaintingPasses(comp) ? 1 : 0;
    E.Background = comp->Color();
    E.FontColor = comp->Font()->GetColor();
  } else {
    E = TCacheEntry{};
  }
}

// Lets RefreshCells leave the current data set alone when none of its columns has a display
// condition.
bool TQxCustomDbGrid::AnyPaintingOn(TQXDataset* DataSet) const {
  for (int i = 0; FColumns && i < FColumns->Count(); ++i)
    if (TQXField* comp = FColumns->Items(i)->Component())
      if (comp->Dataset() == DataSet && !comp->Painting()->GetSource().empty()) return true;
  return false;
}

void TQxCustomDbGrid::RefreshCells() {
  // Nothing is cached before the first paint, which calls this itself. FRefreshing stops a second
  // fill from starting while the records are being stepped through.
  if (ComponentState().Contains(csLoading) || FRefreshing || FDestroying || FPaintSuppressed || !FFirstPaint) return;
  TCustomForm* form = GetParentForm(this);
  if (!form || form->ComponentState().Contains(csLoading)) return;
  TQxCustomGrid::RefreshCells();
  if (!FDataLink->DataSource() || !FDataLink->Active()) return;
  auto* ds = dynamic_cast<TQXDataset*>(FDataLink->DataSet());
  // Calculated fields are being worked out at this moment, so moving through the records is put
  // off.
  if (ds && ds->IsCalculating()) return;
  FRefreshing = true;
  // The fill makes each buffered record active in turn, so the real one is noted here and restored
  // by finish.
  const int saved = FDataLink->ActiveRecord();
  std::vector<TQXDataset*> disabled;
  bool relations = false;
  // The data set is made current once for the fill's Painting expressions, not once per cell;
  // the one current before comes back at the end (as after each run of an expression).
  TQXDataset* before = nullptr;
  auto finish = [&] {
    if (FHeldDataSet) {
      // Cleared before the other data set becomes current, so PaintingPasses no longer takes this
      // one as held.
      FHeldDataSet = nullptr;
      if (before) before->MakeCurrent();
    }
    FDataLink->SetActiveRecord(saved);
    if (relations && ds) {
      // With the right record active again the details return to it, and only then are their
      // controls enabled, so what they show belongs to the current record.
      ds->SyncDetails();
      for (TQXDataset* d : disabled) d->EnableControls();
    }
    FRefreshing = false;
  };
  try {
    if (ds && qxhost::EngineStarted() && AnyPaintingOn(ds)) {
      before = ds->MakeCurrent();
      FHeldDataSet = ds;
      // Read after MakeCurrent, so the switch made here does not itself count as a change of the
      // work areas.
      FHeldVersion = *WorkAreaVersion();
    }
    EnsureCache();
    ++FCacheFills;
    const int records = FDataLink->RecordCount();
    for (int r = FTitleOffset; r < RowCount(); ++r) {
      // Rows below the last buffered record are emptied, or they would go on showing old values.
      if (r - FTitleOffset >= records) {
        for (int c = FIndicatorOffset; c < ColCount(); ++c) Entry(c, r) = TCacheEntry{};
        continue;
      }
      FDataLink->SetActiveRecord(r - FTitleOffset);
      // Detail tables are moved to the rows that go with this record before its cells are read.
      // The lock keeps their change notices away from the grid.
      if (relations && ds) {
        FRecordChangeLock = true;
        ds->SyncDetails();
        FRecordChangeLock = false;
      }
      for (int c = FIndicatorOffset; c < ColCount(); ++c) {
        TQxColumn* column = FColumns->Items(c - FIndicatorOffset);
        if (!column) continue;
        // Looked for on the first data row only: a column may show a field of another table that
        // hangs from the grid's table through a chain of masters. Finding one turns on the detail
        // handling for all the following rows.
        if (r == FTitleOffset && ds)
          if (TQXField* comp = column->Component())
            if (auto* own = dynamic_cast<TQXTable*>(comp->Dataset()); own && own != ds)
              if (auto* gridTable = dynamic_cast<TQXTable*>(ds)) {
                std::vector<TQXTable*> path;
                if (own->FindMasterPath(gridTable, path) > 0) {
                  relations = true;
                  FRecordChangeLock = true;
                  ds->SyncDetails();
                  FRecordChangeLock = false;
                  // The controls of the table and of all those on the path stay disabled during
                  // the fill. A table reached by two columns is disabled twice and listed twice,
                  // so the calls in finish balance.
                  own->DisableControls();
                  disabled.push_back(own);
                  for (TQXTable* t : path) {
                    t->DisableControls();
                    disabled.push_back(t);
                  }
                }
              }
        FillCacheEntry(Entry(c, r), column, true, false);
      }
    }
  } catch (...) {
    // The exception may have come out of SyncDetails with the lock still set; left that way, the
    // link would ignore all later record changes.
    FRecordChangeLock = false;
    finish();
    throw;
  }
  finish();
}

void TQxCustomDbGrid::RefreshCurrentRow() {
  if (!FDataLink->DataSource() || !FDataLink->Active() || FDestroying) return;
  // The title rows have no record behind them, and the selected row may lie outside the present
  // count.
  if (Row() < FTitleOffset || Row() >= RowCount()) return;
  for (int i = 0; i < FColumns->Count() && i + FIndicatorOffset < ColCount(); ++i) {
    TQxColumn* column = FColumns->Items(i);
    TCacheEntry& e = Entry(i + FIndicatorOffset, Row());
    if (!column->Component() && !column->StoredField()) {
      e = TCacheEntry{};
      continue;
    }
    FillCacheEntry(e, column, false, true);
  }
}

std::string TQxCustomDbGrid::CellDisplayText(int ACol, int ARow) const {
  TQxColumn* column = FColumns->Items(ACol - FIndicatorOffset);
  const TCacheEntry* e = CacheEntry(ACol, ARow);
  // The text comes from the cache and not from the field, so cells can be drawn without moving the
  // active record.
  if (!column || !e || !column->StoredField() || !FDataLink->Active()) return "";
  TQXField* comp = column->Component();
  // An empty date stays an empty cell (the picture would draw its separators).
  if (e->Text.empty() && IsStampField(column->StoredField())) return "";
  if (comp && !comp->Pict().empty()) return Formatted(e->Text, comp->Pict(), column->StoredField());
  return e->Text;
}

std::string TQxCustomDbGrid::TotalText(int DataCol) const {
  TQxColumn* column = FColumns->Items(DataCol);
  TQXField* comp = column ? column->Component() : nullptr;
  if (!comp || !comp->ShowTotal()) return "";
  // The total becomes plain number text first and then goes through the column's picture, like the
  // values above it.
  const std::string text = FloatToStr(comp->TotalVal());
  return comp->Pict().empty() ? text : Formatted(text, comp->Pict(), column->StoredField());
}

// ---- Drawing ----------------------------------------------------------------------------------

void TQxCustomDbGrid::WriteText(TCanvas* C, const TRect& R, int Margin, TAlignment Alignment, const std::string& Text,
                                int TopOffset) {
  // Margin counts only for left alignment. In a cell from 10 to 100 a text 40 wide starts at 57
  // when right-aligned, 100 - 40 - 3, and at 35 when centred, 10 + 45 - 20.
  int x = R.Left + Margin;
  const int w = Text.empty() ? 0 : C->TextWidth(Text);
  if (Alignment == taRightJustify)
    x = R.Right - w - 3;
  else if (Alignment == taCenter)
    x = R.Left + R.Width() / 2 - w / 2;
  // With a solid brush TextRect fills the cell behind the text, so writing an empty text is also
  // how DrawCell clears a cell.
  C->Brush().SetStyle(bsSolid);
  C->TextRect(R, x, R.Top + TopOffset, Text);
}

void TQxCustomDbGrid::DrawIndicator(const TRect& R, int DataRow) {
  TCanvas* c = Canvas();
  c->Brush().SetColor(FixedColor());
  c->FillRect(R);
  if (!FDataLink->Active() || DataRow < 0 || DataRow >= FDataLink->RecordCount()) return;
  bool multi = false;
  TDataSet* d = FDataLink->DataSet();
  const int active = FDataLink->ActiveRecord();
  if (FOptions.Contains(dgMultiSelect) && FBookmarks->Count() > 0) {
    // A bookmark can be had only for the active record, so this row's record is made active for
    // the lookup and the former one restored right after.
    FDataLink->SetActiveRecord(DataRow);
    int at = 0;
    multi = FBookmarks->Find(d->GetBookmark(), at);
    FDataLink->SetActiveRecord(active);
  }
  const bool current = DataRow == active;
  if (!current && !multi) return;
  // 0 is the current record, 1 the same in edit and 2 in insert state, 3 a marked record and 4 a
  // marked record that is also current. Edit and insert come before the mark.
  int image = 0;
  if (current && d->State() == dsEdit)
    image = 1;
  else if (current && d->State() == dsInsert)
    image = 2;
  else if (multi)
    image = current ? 4 : 3;
  // Remembered for EditingChanged, which repaints this one cell when the edit state changes.
  if (current) FIndicatorRow = DataRow + FTitleOffset;
  const int cx = R.Right - 8, cy = R.Top + R.Height() / 2;
  c->Brush().SetColor(clBlack);
  c->Pen().SetColor(clBlack);
  switch (image) {
    case 0:
    case 4: c->Polygon({TPoint{cx - 3, cy - 4}, TPoint{cx + 1, cy}, TPoint{cx - 3, cy + 4}}); break;
    case 1: c->FillRect(TRect{cx - 1, cy - 5, cx + 1, cy + 5}); break;
    case 2: c->TextOut(cx - 4, cy - 6, "*"); break;
    default: break;
  }
  // A selected record's dot: in the middle, or under the arrow of the current record.
  if (image == 3) c->FillRect(TRect{cx - 2, cy - 1, cx + 1, cy + 2});
  if (image == 4) c->FillRect(TRect{cx - 2, cy + 6, cx + 1, cy + 9});
}

bool TQxCustomDbGrid::HighlightCell(int DataCol, int DataRow, TGridDrawState State, const std::string&) {
  // As soon as any record is marked, the marks alone decide: the selected cell is not highlighted
  // unless its record is among them.
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active() && FBookmarks->Count() > 0) {
    if (DataRow < 0 || DataRow >= FDataLink->RecordCount()) return false;
    const int active = FDataLink->ActiveRecord();
    FDataLink->SetActiveRecord(DataRow);
    int at = 0;
    const bool found = FBookmarks->Find(FDataLink->DataSet()->GetBookmark(), at);
    FDataLink->SetActiveRecord(active);
    return found;
  }
  // Otherwise the selected cell is highlighted while the grid has the focus or always shows its
  // selection; under an update lock this holds only for whole rows.
  return State.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || HasInputFocus()) &&
         (FUpdateLock == 0 || FOptions.Contains(dgRowSelect));
}

void TQxCustomDbGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* c = Canvas();
  if (ComponentState().Contains(csLoading)) {
    c->Brush().SetColor(Color());
    c->FillRect(ARect);
    return;
  }
  const int dataRow = ARow - FTitleOffset, dataCol = ACol - FIndicatorOffset;
  TRect r = ARect;
  int margin = 2;
  const bool fixed = AState.Contains(gdFixed);
  const bool lines = FOptions.Contains(dgColLines) && FOptions.Contains(dgRowLines);
  // Leaves a border of one pixel for the raised edge drawn at the end, so the text does not paint
  // over it.
  if (fixed && lines) {
    InflateRect(r, -1, -1);
    margin = 1;
  }
  TQxColumn* column = FColumns->Items(dataCol);
  if (dataCol >= 0 && column) {
    TQXField* comp = column->Component();
    if (!fixed) {
      c->Font().Assign(column->Font());
      const TCacheEntry* e = CacheEntry(ACol, ARow);
      // A cell that is not in the cache yet is drawn black on white.
      c->Brush().SetColor(e ? e->Background : clWhite);
      c->Font().SetColor(e ? e->FontColor : clBlack);
    } else if (comp) {
      c->Font().Assign(comp->CapFont());
      // Captions of locked columns show Lockcolor in place of their own caption colour.
      c->Brush().SetColor(comp->Locked() ? FLockcolor : comp->CapColor());
    } else {
      c->Font().Assign(column->Title()->Font());
      c->Brush().SetColor(FLockcolor);
    }
    if (dataRow < 0) {
      WriteText(c, r, margin, column->Title()->Alignment(), column->Title()->Caption(), margin);
    } else if (FDataLink->Active()) {
      const std::string text = CellDisplayText(ACol, ARow);
      // Comes after the cached colours were set, so the selection colours replace them.
      if (HighlightCell(dataCol, dataRow, AState, text)) {
        c->Brush().SetColor(FSelColor);
        c->Font().SetColor(FSelTextColor);
      }
      const TCacheEntry* e = CacheEntry(ACol, ARow);
      const TAlignment al = comp ? comp->Alignment() : column->Alignment();
      // Show is the outcome of the column's display condition. When it is not 1 the cell still
      // gets its background, but no text.
      if (DefaultDrawing() && e && e->Show == 1)
        WriteText(c, r, 2, al, text, 2);
      else
        WriteText(c, r, 2, al, "", 2);
      // The focus frame marks the single selected cell, so it is left out when whole rows are
      // selected, in the designer and under an update lock.
      if (DefaultDrawing() && AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
          !ComponentState().Contains(csDesigning) && !FOptions.Contains(dgRowSelect) && FUpdateLock == 0 &&
          HasInputFocus())
        c->DrawFocusRect(r);
    } else {
      c->FillRect(r);
    }
  } else if (dataCol < 0) {
    DrawIndicator(r, dataRow);
  } else {
    c->Brush().SetColor(fixed ? FixedColor() : Color());
    c->FillRect(r);
  }
  if (fixed && lines) {
    // Goes back out by the pixel taken off above and draws the raised edge: dark at the bottom and
    // right, light at the left and top.
    TRect e = r;
    InflateRect(e, 1, 1);
    c->Pen().SetColor(clBtnShadow);
    c->MoveTo(e.Left, e.Bottom - 1);
    c->LineTo(e.Right - 1, e.Bottom - 1);
    c->LineTo(e.Right - 1, e.Top - 1);
    c->Pen().SetColor(clBtnHighlight);
    c->MoveTo(e.Left, e.Bottom - 1);
    c->LineTo(e.Left, e.Top);
    c->LineTo(e.Right - 1, e.Top);
  }
}

void TQxCustomDbGrid::Paint() {
  if (!FFirstPaint) {
    // The flag has to be set before the call, because RefreshCells returns at once without it.
    FFirstPaint = true;
    RefreshCells();
  }
  if (FPaintSuppressed) return;
  TQxCustomGrid::Paint();
  // The footer is drawn last, in the space below the rows.
  if (FooterShown()) PaintTotals();
}

void TQxCustomDbGrid::PaintTotals() {
  TCanvas* c = Canvas();
  TDrawInfo d;
  CalcDrawInfo(d);
  // The footer begins where the rows end, not at the bottom of the window.
  const int top = d.Vert.GridBoundary;
  const int height = c->TextHeight("0") + 10;
  c->Font().Assign(FFont.get());
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(FixedColor());
  const int capWidth = FTotalCap.empty() ? 0 : c->TextWidth(FTotalCap);
  TRect cap{0, top, capWidth, top + height};
  c->FillRect(cap);
  // The rectangle is already filled, so the caption is written without a background of its own;
  // the solid brush comes back for the column cells.
  c->Brush().SetStyle(bsClear);
  c->TextOut(2, top + 4, FTotalCap);
  c->Brush().SetStyle(bsSolid);
  if (!FTotalCap.empty()) {
    c->Pen().SetColor(clWhite);
    c->MoveTo(cap.Left, cap.Bottom - 1);
    c->LineTo(cap.Left, cap.Top);
    c->LineTo(cap.Right - 1, cap.Top);
    c->Pen().SetColor(clBlack);
    c->LineTo(cap.Right - 1, cap.Bottom - 1);
    c->LineTo(cap.Left, cap.Bottom - 1);
  }
  int x = d.Horz.FixedBoundary;
  // The column after the last fully visible one is included, as part of it may still show at the
  // right edge.
  for (int col = LeftCol(); col <= d.Horz.LastFullVisibleCell + 1 && col < ColCount(); ++col) {
    TQxColumn* column = FColumns->Items(col - FIndicatorOffset);
    TQXField* comp = column ? column->Component() : nullptr;
    const int w = ColWidths(col);
    // A column without a component gets no footer cell, but its width still counts for the ones to
    // its right.
    if (comp) {
      TRect cell{x + 1, top, x + w - 1, top + height};
      c->Brush().SetColor(comp->TotalColor());
      c->FillRect(cell);
      if (comp->ShowTotal()) {
        const std::string text = TotalText(col - FIndicatorOffset);
        const int tw = c->TextWidth(text);
        int tx = cell.Left;
        if (comp->Alignment() == taRightJustify)
          tx = cell.Right - tw;
        else if (comp->Alignment() == taCenter)
          tx = (cell.Right - cell.Left - tw) / 2 + cell.Left;
        c->TextRect(cell, tx, top, text);
      }
    }
    // A column of width 0 has no grid line, so it must not move the position on.
    if (w > 0) x += w + GridLineWidth();
  }
  c->Brush().SetColor(Color());
}

// ---- Hints ------------------------------------------------------------------------------------

void TQxCustomDbGrid::UpdateColumnHint(int X) {
  // The hint is switched off while its text is replaced and comes on again only when there is
  // something to show.
  SetShowHint(false);
  TQXField* found = nullptr;
  int x = FOptions.Contains(dgIndicator) ? ColWidths(0) : 0;
  for (int col = FIndicatorOffset; col < ColCount(); ++col) {
    TQxColumn* column = FColumns->Items(col - FIndicatorOffset);
    if (!column) break;
    TQXField* comp = column->Component();
    // Locked columns stay in view when the grid is scrolled sideways; the others count only from
    // LeftCol on. Skipped columns do not move x.
    const bool visible = (comp && comp->Locked()) || col >= LeftCol();
    if (!visible) continue;
    const int w = ColWidths(col);
    if (X >= x && X < x + w) {
      found = comp;
      break;
    }
    x += w + GridLineWidth();
  }
  const std::string text = found ? found->Hint() : std::string();
  // The text is set when the pointer reaches another column, and also when it is over none, which
  // empties the hint.
  if (found != FHintColumn || !found) {
    FHintColumn = found;
    if (text != Hint()) SetHint(text);
  }
  SetShowHint(!Hint().empty());
}

// ---- Streaming and notifications --------------------------------------------------------------

void TQxCustomDbGrid::DefineProperties(TFiler* Filer) {
  TQxCustomGrid::DefineProperties(Filer);
  // The stream gives the number of columns that follow. LayoutChanged does nothing until
  // FPendingColumns is back at 0.
  Filer->DefineProperty(
      "FieldCount", [this](TReader* R) { FPendingColumns = int(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(GetFieldCount()); }, true);
}

void TQxCustomDbGrid::Loaded() {
  TQxCustomGrid::Loaded();
  RecomputeIndicatorWidth();
  LayoutChanged();
  if (qxforms::DesignerPasting()) {
    SetCurrentDesignGrid(this);
    // After pasting in the designer no more columns are waited for, so layouts are allowed again.
    FPendingColumns = 0;
  }
}

void TQxCustomDbGrid::CreateWnd() {
  // Updates are held while the window is created. The rows, the active row and the bar are worked
  // out once afterwards, since all three need the window's handle.
  BeginUpdate();
  try {
    TQxCustomGrid::CreateWnd();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  UpdateRowCount();
  UpdateActive();
  UpdateScrollBar();
}

void TQxCustomDbGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TQxCustomGrid::Notification(AComponent, Operation);
  // During destruction the columns and links are taken down in their own order, so notices are
  // ignored.
  if (Operation != opRemove || FDestroying) return;
  if (auto* menu = dynamic_cast<TPopupMenu*>(AComponent))
    for (int i = 0; FColumns && i < FColumns->Count(); ++i)
      if (FColumns->Items(i)->PopupMenu() == menu) FColumns->Items(i)->SetPopupMenu(nullptr);
  if (FDataLink && AComponent == FDataLink->DataSource()) FDataLink->SetDataSource(nullptr);
  if (auto* f = dynamic_cast<TField*>(AComponent); f && FColumns) {
    // A freed field is taken out of every column that shows it, under one lock, so that no layout
    // runs while some columns still point to it.
    BeginLayout();
    bool changed = false;
    try {
      for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->StoredField() == f) {
          FColumns->Items(i)->SetField(nullptr);
          changed = true;
        }
    } catch (...) {
      DeferLayout();
      throw;
    }
    TDataSet* d = FDataLink->DataSet();
    // Lays out at once only when a column lost its field and the data set's controls are on.
    // Otherwise the lock is given up and the layout waits for the posted message.
    if (changed && d && !d->ControlsDisabled())
      EndLayout();
    else
      DeferLayout();
  }
  if (AComponent == FDataSet) {
    FDataSet = nullptr;
    if (FDataLink) FDataLink->SetDataSource(nullptr);
  }
  // These pointers do not own their objects; they are cleared so that a later paint or mouse move
  // does not follow one to a freed component.
  if (FDefaultEditor && AComponent == static_cast<TComponent*>(FDefaultEditor)) FDefaultEditor = nullptr;
  if (AComponent == FHintColumn) FHintColumn = nullptr;
}

void TQxCustomDbGrid::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case QXM_DEFERLAYOUT:
      FDeferQueued = false;
      if (AcquireLayoutLock())
        EndLayout();
      else
        DeferLayout();
      return;
    case QXM_STATECHANGE: StateChanged(Message.WParam, Message.LParam); return;
    case QXM_SELECTNEXTCOLUMN: SelectNextColumnComponent(int(Message.LParam)); return;
    case WM_SIZE:
      TQxCustomGrid::WndProc(Message);
      // Another size means other visible rows and another page for the bar. Under an update lock
      // this is left to whoever holds it.
      if (FUpdateLock == 0) {
        UpdateRowCount();
        UpdateScrollBar();
      }
      return;
    case WM_MOUSEMOVE:
      TQxCustomGrid::WndProc(Message);
      if (FColumns && FColumns->Count() > 0) UpdateColumnHint(GET_X_LPARAM(Message.LParam));
      return;
    case WM_VSCROLL: {
      // The bar moves the data set and not just the view, so the scroll is refused when the grid
      // cannot take the focus.
      if (!FDataLink->Active() || !AcquireFocus()) return;
      TDataSet* d = FDataLink->DataSet();
      // The thumb's position whole: a bar over a million records goes past 16 bits.
      const int code = int(Message.WParam & 0xFFFF), pos = int(uint32_t(Message.WParam >> 16));
      switch (code) {
        // A line step leaves the buffered records by one, as in AutoScrollStep: upward from active
        // record 3 it is -4.
        case SB_LINEUP: ScrollRecords(-FDataLink->ActiveRecord() - 1); break;
        case SB_LINEDOWN: ScrollRecords(FDataLink->RecordCount() - FDataLink->ActiveRecord()); break;
        case SB_PAGEUP: ScrollRecords(-VisibleRowCount()); break;
        case SB_PAGEDOWN: ScrollRecords(VisibleRowCount()); break;
        case SB_THUMBPOSITION:
          // Reads the five positions that UpdateScrollBar sets up for a data set without record
          // numbers; 2 is the middle and does nothing.
          if (!d->IsSequenced()) {
            if (pos == 0)
              d->First();
            else if (pos == 1)
              ScrollRecords(-VisibleRowCount());
            else if (pos == 3)
              ScrollRecords(VisibleRowCount());
            else if (pos == 4)
              d->Last();
          } else if (pos > 1 && pos < d->RecordCount()) {
            d->SetRecNo(pos);
          } else if (pos > 1) {
            // The ends go through First and Last: of 100 records, position 40 goes to record 40,
            // 100 or more to the last and 1 or less to the first.
            d->Last();
          } else {
            d->First();
          }
          break;
        case SB_TOP: d->First(); break;
        case SB_BOTTOM: d->Last(); break;
        default: break;
      }
      return;
    }
    case WM_RBUTTONUP: {
      TQxCustomGrid::WndProc(Message);
      const TGridCoord cell = CellAtPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      TQxColumn* column = FColumns->Items(cell.X - FIndicatorOffset);
      // Only data rows open the column's menu, and only when it is meant to open by itself. The
      // result 1 reports the click as handled.
      if (column && cell.Y >= FTitleOffset && column->PopupMenu() && column->PopupMenu()->AutoPopup()) {
        column->PopupMenu()->PopupComponent = this;
        const TPoint p = ClientToScreen(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
        column->PopupMenu()->Popup(p.X, p.Y);
        Message.Result = 1;
      }
      return;
    }
    case CM_FONTCHANGED:
      TQxCustomGrid::WndProc(Message);
      // The columns take the new font as their default under one lock, which gives one layout and
      // not one for each column.
      BeginLayout();
      try {
        for (int i = 0; i < FColumns->Count(); ++i) FColumns->Items(i)->RefreshDefaultFont();
      } catch (...) {
        EndLayout();
        throw;
      }
      EndLayout();
      return;
    default: break;
  }
  TQxCustomGrid::WndProc(Message);
}

// ---- TQXGrid ----------------------------------------------------------------------------------

void TQXGrid::SetCanUpdate(bool Value) {
  // SetDbOptions sets goColMoving and goColSizing again from dgColumnResize, which would undo what
  // was chosen for them. The three flags are read first and put back at the end.
  const bool moved = CanColMoved(), resized = CanColResized(), rows = CanRowResized();
  TDBGridOptions o = DbOptions();
  if (Value) {
    o.Exclude(dgRowSelect);
    o.Include(dgEditing);
  } else {
    // dgEditing need not be removed here: SetDbOptions takes it out whenever whole rows are
    // selected.
    o.Include(dgRowSelect);
  }
  SetCanUpdateFlag(Value);
  SetDbOptions(o);
  SetCanColMoved(moved);
  SetCanColResized(resized);
  SetCanRowResized(rows);
}

namespace {
// Changes one option of the base grid and leaves the DbOptions as they are, so columns can be
// fixed in place while dgColumnResize stays set.
void SwitchOption(TQXGrid* G, TGridOption O, bool Value) {
  TGridOptions o = G->Options();
  if (Value)
    o.Include(O);
  else
    o.Exclude(O);
  G->SetOptions(o);
}
} // namespace

void TQXGrid::SetCanColMoved(bool Value) { SwitchOption(this, goColMoving, Value); }
void TQXGrid::SetCanColResized(bool Value) { SwitchOption(this, goColSizing, Value); }
void TQXGrid::SetCanRowResized(bool Value) { SwitchOption(this, goRowSizing, Value); }

QX_BEGIN_CLASS(TQXGrid, "QXGrid")
b.Property("MultiSelect", &TQXGrid::MultiSelect, &TQXGrid::SetMultiSelect).Default(false);
// The expression properties are written to the stream only when ExpressionStored says so for their
// macro object.
b.Property("SelectExp", &TQXGrid::SelectExp, &TQXGrid::SetSelectExp).Stored([](const TQXGrid* g) {
  return qxforms::ExpressionStored(g->SelectExp());
});
// A published default is the value that streaming leaves out, so it must agree with what a new
// grid starts with; otherwise a reloaded form would differ from the saved one.
PublishInherited(b, "Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Hint", &TControl::Hint, &TControl::SetHint);
b.Property("TotalColor", &TQXGrid::TotalColor, &TQXGrid::SetTotalColor).Type(&TypeInfo_TColor).Default(clWhite);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("DataSet", &TQXGrid::DataSet, &TQXGrid::SetDataSet);
// Font stands for the grid's own font; its setter also hands the font to the columns and measures
// the indicator width again.
b.Property("Font", &TQXGrid::GridFont, &TQXGrid::SetGridFont);
b.Property("CapFont", &TQXGrid::CapFont, &TQXGrid::SetCapFont);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clWindow);
b.Property("CapColor", &TQXGrid::CapColor, &TQXGrid::SetCapColor).Type(&TypeInfo_TColor).Default(clBtnFace);
b.Property("SelColor", &TQXGrid::SelColor, &TQXGrid::SetSelColor).Type(&TypeInfo_TColor).Default(clHighlight);
b.Property("CanUpdate", &TQXGrid::CanUpdate, &TQXGrid::SetCanUpdate).Default(true);
b.Property("CanInsert", &TQXGrid::CanInsert, &TQXGrid::SetCanInsert).Default(true);
b.Property("CanDelete", &TQXGrid::CanDelete, &TQXGrid::SetCanDelete).Default(true);
b.Property("TotalCap", &TQXGrid::TotalCap, &TQXGrid::SetTotalCap);
b.Property("RowHeight", &TQXGrid::GetRowHeight, &TQXGrid::SetRowHeight).Default(25);
b.Property("Init", &TQXGrid::Init, &TQXGrid::SetInit).Stored([](const TQXGrid* g) {
  return qxforms::ExpressionStored(g->Init());
});
b.Property("Out", &TQXGrid::Out, &TQXGrid::SetOut).Stored([](const TQXGrid* g) {
  return qxforms::ExpressionStored(g->Out());
});
PublishInherited(b, "HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext).Default(0);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("BorderStyle", &TQXGrid::BorderStyle, &TQXGrid::SetBorderStyle).Default(bsSingle);
b.Property("SelTextColor", &TQXGrid::SelTextColor, &TQXGrid::SetSelTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clHighlightText);
// SetCanUpdate saves and restores these three flags, so they come out the same whether they are
// read before or after CanUpdate.
b.Property("CanColMoved", &TQXGrid::CanColMoved, &TQXGrid::SetCanColMoved).Default(true);
b.Property("CanColResized", &TQXGrid::CanColResized, &TQXGrid::SetCanColResized).Default(true);
b.Property("CanRowResized", &TQXGrid::CanRowResized, &TQXGrid::SetCanRowResized).Default(true);
b.Property("Lockcolor", &TQXGrid::Lockcolor, &TQXGrid::SetLockcolor).Type(&TypeInfo_TColor).Default(clBtnFace);
b.Property("Moveable", &TQXGrid::Moveable, &TQXGrid::SetMoveable).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
b.Event("OnColEnter", &TQXGrid::OnColEnter);
b.Event("OnColExit", &TQXGrid::OnColExit);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
QX_END_CLASS(TQXGrid)

} // namespace qxgrids
