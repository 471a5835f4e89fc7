// TQxCustomDbGrid: moving between records and columns by keys, mouse and the language,
// the multi-record selection, deleting, and the cell flow of the in-grid editor with
// the column components' entry rules.
#include <algorithm>

#include "forms/qxcombo.h"
#include "forms/qxhtkey.h"
#include "grids/qxdbgrid.h"
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "grids/qxtrigger.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/mousepos.h"

namespace qxgrids {

using qxhost::TQXMacroObject;

namespace {

// A result type of 'U', 'E' or 0 counts as no usable value; PrepareEditorCell then leaves the
// cell's text as it was loaded.
bool Failed(uint8_t Type) { return Type == 'U' || Type == 'E' || Type == 0; }

// The data set stands at its end, an appended record included.
bool AtEnd(TDataSet* D) { return D->Eof() || D->AppendPending(); }

// The data set is inserting a record nobody changed.
bool UnchangedInsert(TDataSet* D) { return D->State() == dsInsert && !D->Modified(); }

// Sets a flag for the length of a scope and puts back the value it had before, not plain false. A
// nested hold on the same flag therefore leaves it set until the outermost one ends, and an
// exception restores it too.
struct TFlagHold {
  bool& Flag;
  bool Old;
  explicit TFlagHold(bool& F) : Flag(F), Old(F) { Flag = true; }
  ~TFlagHold() { Flag = Old; }
};

} // namespace

// ---- TQxBookMarkList --------------------------------------------------------------------------

QX_BEGIN_CLASS(TQxBookMarkList, "QXGrid")
QX_END_CLASS(TQxBookMarkList)

TQxBookMarkList::TQxBookMarkList(TQxCustomDbGrid* Grid)
    : FBookmarks(std::make_unique<TStringList>()), FValues(std::make_unique<TStringList>()), FGrid(Grid) {
  FBookmarks->OnChange = TNotifyEvent::Bind<&TQxBookMarkList::ListChanged>(this);
}

TQxBookMarkList::~TQxBookMarkList() = default;

// Bookmarks and values are emptied together because entry i of one belongs to entry i of the
// other. With both already empty nothing is repainted.
void TQxBookMarkList::Clear() {
  if (FBookmarks->Count() == 0 && FValues->Count() == 0) return;
  FBookmarks->Clear();
  FValues->Clear();
  FCacheIndex = -1;
  FGrid->Invalidate();
}

// The order is the data set's own, not that of the bookmark strings. Find's binary search depends
// on the list being kept in this order.
int TQxBookMarkList::Compare(const std::string& A, const std::string& B) const {
  return FGrid->DataLink()->DataSet()->CompareBookmarks(A, B);
}

std::string TQxBookMarkList::CurrentRow() const {
  if (!FLinkActive) throw EInvalidGridOperation("Cannot perform this operation on a closed dataset");
  return FGrid->DataLink()->DataSet()->GetBookmark();
}

// Evaluates the grid's select expression for the record the data set stands on. Without an
// expression, without a running engine, or on a 'U' or 'E' result it gives an empty string, which
// is still stored so that both lists stay equally long.
std::string TQxBookMarkList::CurrentSelectValue() const {
  if (!FLinkActive) throw EInvalidGridOperation("Cannot perform this operation on a closed dataset");
  TQXMacroObject* exp = FGrid->SelectExp();
  if (exp->GetSource().empty() || !qxhost::EngineStarted()) return "";
  exp->Execute();
  if (exp->ResultType == 'U' || exp->ResultType == 'E') return "";
  return exp->ResultText;
}

// Binary search that also yields the insert position. With entries ordering as 10, 20, 30, a
// search for 25 looks at 20 (low becomes 2), then at 30 (high becomes 1), and returns false with
// Index 2, the place where 25 belongs. In an empty list Index is 0.
bool TQxBookMarkList::Find(const std::string& Bookmark, int& Index) {
  // A repeated question about the same bookmark is answered without comparing. An index of -1
  // marks the cached answer as void, which is needed after a change because an insert or delete
  // shifts the positions.
  if (Bookmark == FCacheBookmark && FCacheIndex >= 0) {
    Index = FCacheIndex;
    return FCacheFound;
  }
  int low = 0, high = FBookmarks->Count() - 1;
  bool found = false;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = Compare(FBookmarks->Strings(mid), Bookmark);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      // On a match high is already mid - 1, so setting low to mid ends the loop with Index on the
      // entry itself.
      if (c == 0) {
        found = true;
        low = mid;
      }
    }
  }
  Index = low;
  FCacheBookmark = Bookmark;
  FCacheIndex = low;
  FCacheFound = found;
  return found;
}

bool TQxBookMarkList::CurrentRowSelected() {
  int at = 0;
  return Find(CurrentRow(), at);
}

// Marks or unmarks the current record. Nothing happens when the record has no bookmark or is
// already in the wanted state, so a record can't be entered twice through here.
void TQxBookMarkList::SetCurrentRowSelected(bool Value) {
  const std::string current = CurrentRow();
  if (current.empty()) return;
  int at = 0;
  if (Find(current, at) == Value) return;
  if (Value) {
    // The expression runs before either list is touched: if it throws, bookmarks and values still
    // match entry for entry.
    const std::string value = CurrentSelectValue();
    FBookmarks->Insert(at, current);
    FValues->Insert(at, value);
  } else {
    FBookmarks->Delete(at);
    FValues->Delete(at);
  }
  FCacheIndex = -1;
  FGrid->InvalidateRow(FGrid->Row());
  FGrid->Invalidate();
}

// The selection is dropped on opening as well as on closing, since bookmarks have a meaning only
// within one open data set.
void TQxBookMarkList::LinkActive(bool Value) {
  Clear();
  FLinkActive = Value;
}

// Deletes the marked records from the last to the first, so removing entry i doesn't shift the
// entries still to be visited. An entry leaves the lists only after its record is gone: if a
// delete throws, that record and the ones not yet reached stay marked.
void TQxBookMarkList::Delete() {
  TDataSet* d = FGrid->DataLink()->DataSet();
  d->DisableControls();
  try {
    for (int i = FBookmarks->Count() - 1; i >= 0; --i) {
      d->GotoBookmark(FBookmarks->Strings(i));
      d->Delete();
      FBookmarks->Delete(i);
      FValues->Delete(i);
    }
  } catch (...) {
    d->EnableControls();
    throw;
  }
  d->EnableControls();
}

// ---- Moving by records ------------------------------------------------------------------------

bool TQxCustomDbGrid::NextRow(bool Select) {
  TDataSet* d = FDataLink->DataSet();
  if (!FDataLink->Active() || !d) return false;
  HideEditorWindow();
  // A new record nobody typed into is not committed: at the end of the data it simply stays,
  // elsewhere it is cancelled.
  if (d->State() != dsInsert || d->Modified() || FDataLink->IsModified()) {
    CommitEdit();
    // FStayInCell still set after a commit means the cell holds on to the user. The flag is used
    // up here, the editor comes back and the record does not change.
    if (FStayInCell) {
      FStayInCell = false;
      OpenEditor();
      return false;
    }
    MoveWithSelection(Select, 1);
    RecordMoved();
  } else {
    if (AtEnd(d)) return true;
    d->Cancel();
  }
  // Stepping past the last record appends a new one, provided the grid and the data set allow it.
  // The commit comes first and can still refuse through FStayInCell.
  if (d->Eof() && FCanInsert && d->CanModify() && FOptions.Contains(dgEditing)) {
    CommitEdit();
    if (!FStayInCell) d->Append();
  }
  return true;
}

void TQxCustomDbGrid::PriorRow(bool Select) {
  TDataSet* d = FDataLink->DataSet();
  if (!FDataLink->Active() || !d || d->Bof()) return;
  HideEditorWindow();
  // For an untouched record appended at the end, cancelling it takes the place of the step up; a
  // further move would skip a record.
  if (UnchangedInsert(d) && AtEnd(d) && !FDataLink->IsModified()) {
    d->Cancel();
    return;
  }
  CommitEdit();
  if (FStayInCell) {
    FStayInCell = false;
    OpenEditor();
    return;
  }
  MoveWithSelection(Select, -1);
  RecordMoved();
  if (EditorMode()) PlaceEditor();
}

// Moves by a signed number of records, negative towards the start. The open cell is committed
// first, and the whole move is dropped if that commit sets FStayInCell.
void TQxCustomDbGrid::ScrollRecords(int Distance) {
  if (!FDataLink->Active()) return;
  HideEditorWindow();
  CommitEdit();
  if (FStayInCell) {
    FStayInCell = false;
    OpenEditor();
    return;
  }
  FDataLink->DataSet()->MoveBy(Distance);
  RecordMoved();
}

// Moves one record and grows or shrinks the selection with it. Direction must be 1 or -1, because
// it is added to the result of a bookmark comparison.
void TQxCustomDbGrid::MoveWithSelection(bool Select, int Direction) {
  TDataSet* d = FDataLink->DataSet();
  BeginUpdate();
  try {
    bool addAfter = false;
    if (FOptions.Contains(dgMultiSelect) && FDataLink->Active()) {
      if (!Select) {
        ClearSelection();
      } else if (FSelecting) {
        // The sum is 0 only when the step leads back towards the anchor. Going down (1) from a
        // record above the anchor (-1) gives 0, so the record being left is unmarked. Going down
        // from below it gives 2 and from the anchor itself 1, so the record reached is marked.
        // This relies on the comparison returning -1, 0 or 1.
        addAfter = Direction + FBookmarks->Compare(d->GetBookmark(), FSelectionAnchor) != 0;
        if (!addAfter) FBookmarks->SetCurrentRowSelected(false);
      } else {
        // The first extending step makes the record being left the anchor and marks it, so the run
        // includes its starting record.
        FSelectionAnchor = d->GetBookmark();
        FBookmarks->SetCurrentRowSelected(true);
        FSelecting = true;
        addAfter = true;
      }
    }
    d->MoveBy(Direction);
    if (addAfter) FBookmarks->SetCurrentRowSelected(true);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Walks to the next or previous column that is a tab stop, changing the record at either edge.
// With three columns and the last one selected, Tab calls NextRow and goes on from column 0.
void TQxCustomDbGrid::Tab(bool Forward) {
  HideEditorWindow();
  const int count = FColumns->Count();
  if (count == 0) return; // no column to stop at: the walk would never come back
  const int start = SelectedIndex();
  int i = start;
  for (;;) {
    if (Forward) {
      ++i;
      if (i >= count) {
        if (!NextRow(false)) return;
        i = 0;
      }
    } else {
      --i;
      if (i < 0) {
        PriorRow(false);
        i = count - 1;
      }
    }
    // Back at the starting column there is no other tab stop, so the walk ends here. With a single
    // column, Tab thus only changes the record.
    if (i == start) return;
    if (GetTabStops(i + FIndicatorOffset)) {
      MoveToColumn(i + FIndicatorOffset);
      return;
    }
  }
}

void TQxCustomDbGrid::ClearPendingColumn() {
  if (FPendingCol < 0) return;
  const int c = FPendingCol;
  // The field is reset before the move: MoveToColumn looks at it on the way out and would
  // otherwise call this method again without end.
  FPendingCol = -1;
  MoveToColumn(c);
}

// Leaves the current cell and enters another column, given as a grid column that counts the
// indicator. The order matters: store the cell, run the exit event, close the editor, change the
// column, run the enter event. Each of the first two steps can stop the move.
void TQxCustomDbGrid::MoveToColumn(int ACol) {
  // The destructor runs on every way out of the method, so a column asked for during a data
  // update, which SetCol only noted, is visited once that update is over.
  struct TPending {
    TQxCustomDbGrid* G;
    ~TPending() {
      if (G->FPendingCol >= 0 && !G->FDataLink->InUpdateData()) G->ClearPendingColumn();
    }
  } pending{this};
  if (FStayInCell) {
    FStayInCell = false;
    return;
  }
  if (FDataLink->Active()) FDataLink->UpdateRecord();
  // UpdateRecord can set the flag while it stores the cell. The editor is reopened in the old
  // column and the flag is used up.
  if (FStayInCell) {
    OpenEditor();
    FStayInCell = false;
    return;
  }
  if (FIndicatorOffset >= ColCount()) return;
  // Callers may pass 0 or a column past the end. With an indicator offset of 1 and 5 columns, 0
  // becomes 1 and 9 becomes 4. The test before it keeps the lower bound from exceeding the upper
  // one, which std::clamp requires.
  ACol = std::clamp(ACol, FIndicatorOffset, ColCount() - 1);
  if (ACol == Col()) return;
  // An exit handler may itself change the column. The guard keeps that inner move from raising the
  // event again, and the outer move is given up once the column has changed.
  if (!FColExitGuard) {
    const int before = Col();
    TFlagHold hold(FColExitGuard);
    ColExit();
    if (Col() != before) return;
  }
  if (!FOptions.Contains(dgAlwaysShowEditor)) CloseEditor();
  SetCol(ACol);
  ColEnter();
  ChooseColumnIme();
}

// On Linux the desktop's input method serves every window: the choice is kept for the column
// (and read by the grid's editors), there is no per-window switch to make.
void TQxCustomDbGrid::ChooseColumnIme() {
  TQxColumn* c = FColumns ? FColumns->Items(Col() - FIndicatorOffset) : nullptr;
  TQXField* comp = c ? c->Component() : nullptr;
  TField* f = c ? c->StoredField() : nullptr;
  const bool takes = comp && comp->CE() && f && f->CanModify() && !c->ReadOnly();
  // A column that can't be typed into gets an empty name, so no choice is carried over from the
  // column visited before.
  FImeName = takes ? qxforms::ImeManager().ImeForEntry(true) : std::string();
}

// During a data update the column must stay put, because UpdateData finds the field to store
// through Col(). The request is only noted, and a later one replaces it.
void TQxCustomDbGrid::SetCol(int Value) {
  if (FDataLink->InUpdateData()) {
    FPendingCol = Value;
    return;
  }
  if (Value != Col()) {
    TQxCustomGrid::SetCol(Value);
    PlaceEditor();
    return;
  }
  TQxCustomGrid::SetCol(Value);
}

// ---- Selection --------------------------------------------------------------------------------

void TQxCustomDbGrid::ClearSelection() {
  FBookmarks->Clear();
  FSelecting = false;
}

// Marks all records from A to B in either order and ends on B. With A on record 7 and B on record
// 3, it walks from 3 to 7 and then returns to 3. The Eof test ends the walk if the end bookmark is
// not met.
void TQxCustomDbGrid::SelectRange(const std::string& A, const std::string& B) {
  if (!FDataLink->Active()) return;
  TDataSet* d = FDataLink->DataSet();
  FBookmarks->Clear();
  const bool aFirst = FBookmarks->Compare(A, B) <= 0;
  const std::string start = aFirst ? A : B, end = aFirst ? B : A;
  d->GotoBookmark(start);
  while (true) {
    FBookmarks->SetCurrentRowSelected(true);
    if (FBookmarks->Compare(d->GetBookmark(), end) == 0) break;
    d->Next();
    if (d->Eof()) break;
  }
  d->GotoBookmark(B);
}

// The active test has to come before the lookup, because asking for the current row throws on a
// closed link.
bool TQxCustomDbGrid::IsSelected() {
  return FOptions.Contains(dgMultiSelect) && FDataLink->Active() && FBookmarks->Count() > 0 &&
         FBookmarks->CurrentRowSelected();
}

void TQxCustomDbGrid::SelectAll() {
  if (!FOptions.Contains(dgMultiSelect) || !FDataLink->Active()) return;
  TDataSet* d = FDataLink->DataSet();
  const std::string kept = d->GetBookmark();
  BeginUpdate();
  d->DisableControls();
  // Shared by the normal and the failing way out. The old record is restored before the controls
  // are enabled again, so the display doesn't follow the walk through the data.
  auto done = [&] {
    if (!kept.empty()) d->GotoBookmark(kept);
    d->EnableControls();
    EndUpdate();
  };
  try {
    ClearSelection();
    d->First();
    while (!d->Eof()) {
      FBookmarks->SetCurrentRowSelected(true);
      d->Next();
    }
  } catch (...) {
    done();
    throw;
  }
  done();
}

void TQxCustomDbGrid::SetSelect(bool Value) {
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active()) FBookmarks->SetCurrentRowSelected(Value);
}

void TQxCustomDbGrid::ClearSelect() {
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active()) ClearSelection();
}

int TQxCustomDbGrid::SelectCount() const {
  return FDataLink->Active() && FOptions.Contains(dgMultiSelect) ? FBookmarks->Count() : 0;
}

// Returns the grid's own list, refilled on each call: the caller must not free it, and its
// contents last only until the next call. With no marked record it holds the current record's
// value, or nothing if the expression is missing or fails.
TStringList* TQxCustomDbGrid::Selects() {
  FSelects->Clear();
  if (FBookmarks->Count() == 0) {
    if (!FSelectExp->GetSource().empty() && qxhost::EngineStarted()) {
      FSelectExp->Execute();
      if (FSelectExp->ResultType != 'U' && FSelectExp->ResultType != 'E') FSelects->Add(FSelectExp->ResultText);
    }
  } else {
    FSelects->Assign(FBookmarks->SelectValues());
  }
  return FSelects.get();
}

// ---- Deleting ---------------------------------------------------------------------------------

bool TQxCustomDbGrid::ConfirmDelete() {
  if (!FOptions.Contains(dgConfirmDelete)) return true;
  return qxfw::ShowConfirm("", qxfw::MsgText(kGridSection, kMsgSureToDelRecord), 1);
}

// Deletes the marked records, or the current one if none is marked and Force is set.
void TQxCustomDbGrid::DeleteSelect(bool Force) {
  if (!FDataLink->Active()) return;
  TDataSet* d = FDataLink->DataSet();
  const bool multi = FOptions.Contains(dgMultiSelect) && FBookmarks->Count() > 0;
  if (!multi && !Force) return;
  // The question to the user stands last, so it appears only when nothing else forbids the
  // deletion, and once for the whole selection.
  if (!FCanDelete || !d->CanModify() || EditorMode() || !ConfirmDelete()) return;
  if (multi)
    FBookmarks->Delete();
  else
    d->Delete();
}

// ---- Keyboard and mouse -----------------------------------------------------------------------

void TQxCustomDbGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (watch.Gone() || Key == 0) return;
  if (!FDataLink->Active() || !AcceptsNavigationKey(Key, Shift)) return;
  TDataSet* d = FDataLink->DataSet();
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_PRIOR:
      case VK_NEXT:
      case VK_END:
      case VK_HOME:
      case VK_UP:
      case VK_DOWN: ClearSelection(); break;
      default: break;
    }
    switch (Key) {
      case VK_UP:
      // Moves to the first record in view, and the case below to the last. With 10 buffered
      // records and the active one at 4, the distances are -4 and 10 - 4 - 1 = 5.
      case VK_PRIOR: ScrollRecords(-FDataLink->ActiveRecord()); break;
      case VK_DOWN:
      case VK_NEXT: ScrollRecords(FDataLink->BufferCount() - FDataLink->ActiveRecord() - 1); break;
      case VK_END: d->Last(); break;
      case VK_HOME: d->First(); break;
      case VK_LEFT: MoveToColumn(0); break;
      case VK_RIGHT: MoveToColumn(ColCount() - 1); break;
      case VK_DELETE: DeleteSelect(true); break;
      default: return;
    }
    Key = 0;
    return;
  }
  // With one field or whole-row selection there is no column to travel to, so Home and End go to
  // the first and last record instead.
  const bool homeEndRecords = d->FieldCount() == 1 || FOptions.Contains(dgRowSelect);
  switch (Key) {
    case VK_TAB:
      if (Shift.Contains(ssAlt)) return;
      Tab(!Shift.Contains(ssShift));
      break;
    case VK_ESCAPE:
      FDataLink->Reset();
      if (!FOptions.Contains(dgAlwaysShowEditor)) CloseEditor();
      break;
    case VK_PRIOR: ScrollRecords(-VisibleRowCount()); break;
    case VK_NEXT: ScrollRecords(VisibleRowCount()); break;
    case VK_HOME:
      if (homeEndRecords)
        d->First();
      else
        MoveToColumn(0);
      break;
    case VK_END:
      if (homeEndRecords)
        d->Last();
      else
        MoveToColumn(ColCount() - 1);
      break;
    case VK_LEFT: {
      if (Col() < 2) break;
      // Columns that are no tab stop are passed over. Unlike Tab, the arrow keys never go on to
      // another record from here; without a further stop the column stays.
      for (int c = Col() - 1; c >= FIndicatorOffset; --c)
        if (GetTabStops(c)) {
          MoveToColumn(c);
          break;
        }
      break;
    }
    case VK_RIGHT: {
      for (int c = Col() + 1; c < ColCount(); ++c)
        if (GetTabStops(c)) {
          MoveToColumn(c);
          break;
        }
      break;
    }
    case VK_UP: PriorRow(Shift.Contains(ssShift)); break;
    case VK_DOWN: NextRow(Shift.Contains(ssShift)); break;
    case VK_INSERT:
      if (FCanInsert) d->Insert();
      break;
    case VK_DELETE: DeleteSelect(true); break;
    case VK_F2: SetEditorMode(true); break;
    default: return;
  }
  if (!watch.Gone()) Key = 0;
}

void TQxCustomDbGrid::KeyPress(char& Key) {
  TControlWatch watch(this);
  // Editor state and key are taken before the base call, which can change both. Enter in an open
  // editor then moves on like Tab, unless the editor is always shown.
  const bool wasEditing = EditorMode();
  const char k = Key;
  TQxCustomGrid::KeyPress(Key);
  if (watch.Gone()) return;
  if (!FOptions.Contains(dgAlwaysShowEditor) && k == '\r' && wasEditing) Tab(true);
}

// Focus in the in-grid editor counts as focus of the grid. Otherwise a click beside an open editor
// would be turned away by MouseDown.
bool TQxCustomDbGrid::AcquireFocus() {
  if (FAcquireFocus && CanFocus() && !ComponentState().Contains(csDesigning)) SetFocus();
  TInplaceEdit* e = InplaceEditor();
  return Focused() || HasInputFocus() || (e && e->HandleAllocated() && e->Focused());
}

void TQxCustomDbGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  // Read before AcquireFocus changes the answer: a click that only brings the focus here must not
  // open the editor.
  const bool hadFocus = HasInputFocus();
  if (!ComponentState().Contains(csDesigning) && !AcquireFocus()) return;
  if (watch.Gone()) return;
  const TGridCoord cell = CellAtPoint(X, Y);
  if (ComponentState().Contains(csDesigning)) {
    FDesignClicked = FColumns->Items(cell.X - FIndicatorOffset);
    TQxCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (IsOnSizingLine(X, Y)) {
    HideEditorWindow();
    TQxCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (cell.X < 0 || cell.Y < 0 || (cell.Y < FTitleOffset && FOptions.Contains(dgColumnResize))) {
    if (cell.Y < FTitleOffset) HideEditorWindow();
    TQxCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (!FDataLink->Active()) return;
  TDataSet* d = FDataLink->DataSet();
  BeginUpdate();
  try {
    CloseEditor();
    const TGridCoord old{Col(), Row()};
    const bool multi = FOptions.Contains(dgMultiSelect);
    bool selectionChanged = false;
    // The anchor is taken before the scroll below, so the range starts at the record that was
    // current before the click.
    if (Shift.Contains(ssShift) && multi && !FSelecting) {
      FSelectionAnchor = d->GetBookmark();
      FSelecting = true;
    }
    if (cell.Y >= FTitleOffset && cell.Y != Row()) {
      // With no marks yet, a Ctrl click on another row first marks the row being left, so both
      // rows end up selected.
      if (multi && Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && FBookmarks->Count() == 0) {
        FBookmarks->SetCurrentRowSelected(true);
      }
      // The distance in rows is also the distance in records: a click on row 6 with row 4 current
      // moves 2 records on.
      ScrollRecords(cell.Y - Row());
    }
    if (cell.X >= FIndicatorOffset) MoveToColumn(cell.X);
    if (multi) {
      if (!Shift.Contains(ssShift)) FSelecting = false;
      if (Shift.Contains(ssShift)) {
        SelectRange(FSelectionAnchor, d->GetBookmark());
        selectionChanged = true;
      } else if (Shift.Contains(ssCtrl)) {
        FBookmarks->SetCurrentRowSelected(!FBookmarks->CurrentRowSelected());
        selectionChanged = true;
      } else {
        FBookmarks->Clear();
      }
    }
    // The editor opens only on a left click into a grid that had the focus, with the selection
    // unchanged and, unless it is always shown, on the cell that was already current. Other clicks
    // just refresh it.
    if (Button != mbLeft || !hadFocus ||
        ((old.X != Col() || old.Y != Row()) && !FOptions.Contains(dgAlwaysShowEditor)) || selectionChanged)
      RefreshEditor();
    else
      OpenEditor();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Invalidate();
}

void TQxCustomDbGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Read before the base call, which may end the sizing state. After sizing, the editor has to be
  // fitted to the new cell bounds.
  const TGridState state = GridState();
  TQxCustomGrid::MouseUp(Button, Shift, X, Y);
  if (state == gsRowSizing || state == gsColSizing) {
    PlaceEditor();
    return;
  }
  TInplaceEdit* e = InplaceEditor();
  if (e && e->Visible()) {
    const TRect r = e->BoundsRect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
      PlaceEditor();
      return;
    }
  }
  const TGridCoord cell = CellAtPoint(X, Y);
  if (Button == mbLeft && cell.X >= FIndicatorOffset && cell.Y >= 0) {
    // The cell-click and title-click hooks have no published event here.
  }
}

// A double click on a title toggles the lock of that column's component; at design time the
// designer is told so the change is noticed. The event carries no position, so the cursor is
// asked.
void TQxCustomDbGrid::DblClick() {
  const TPoint p = ScreenToClient(GetCursorPos());
  const TGridCoord cell = CellAtPoint(p.X, p.Y);
  if (cell.Y >= 0 && cell.Y < FTitleOffset)
    if (TQxColumn* c = FColumns->Items(cell.X - FIndicatorOffset))
      if (TQXField* f = c->Component()) {
        f->SetLocked(!f->Locked());
        if (ComponentState().Contains(csDesigning)) NotifyDesigner();
      }
  TQxCustomGrid::DblClick();
}

// ---- The cell flow ----------------------------------------------------------------------------

void TQxCustomDbGrid::StartEdit() {
  TDataSet* d = FDataLink->DataSet();
  if (d && d->IsEmpty() && d->State() != dsInsert && d->State() != dsEdit) d->Edit();
}

// Serves the columns whose component brings no editor of its own. The notification lets the grid
// learn when the editor is freed.
TInplaceEdit* TQxCustomDbGrid::CreateEditor() {
  auto* e = new TInplaceEdit(this);
  FDefaultEditor = e;
  e->FreeNotification(this);
  return e;
}

void TQxCustomDbGrid::ShowEditorChar(char Ch) {
  TDataSet* d = FDataLink->DataSet();
  if (d && d->State() != dsInsert) d->Edit();
  TQxCustomGrid::ShowEditorChar(Ch);
}

bool TQxCustomDbGrid::CanEditShowOnChar() {
  if (!FCanUpdate || !SelectedColumnExists()) return false;
  if (FLayoutLock != 0 || !TQxCustomGrid::CanEditShowOnChar()) return false;
  return ColumnAllowsEditor(true);
}

bool TQxCustomDbGrid::CanEditShow() {
  if (!FCanUpdate || !SelectedColumnExists()) return false;
  // The base answer without the on-character test of this class (which refuses memo fields).
  if (FLayoutLock != 0 || !EditorMode() || !TQxCustomGrid::CanEditShowOnChar()) return false;
  return ColumnAllowsEditor(false);
}

bool TQxCustomDbGrid::SelectedColumnExists() const {
  return FColumns && FColumns->Items(Col() - FIndicatorOffset) != nullptr;
}

// Decides whether the current column may be edited at all. A column without a component may;
// otherwise the field, the component's entry condition and its data source must agree, and a
// component with an expression is refused.
bool TQxCustomDbGrid::ColumnAllowsEditor(bool OnChar) {
  TQxColumn* c = FColumns->Items(Col() - FIndicatorOffset);
  TQXField* comp = c ? c->Component() : nullptr;
  if (!comp) return true;
  if (TField* f = c->StoredField()) {
    // A memo can be opened, but not by typing a character into the cell; other blob fields can't
    // be opened either way.
    if (f->IsBlob() && (OnChar || f->DataType() != ftMemo)) return false;
    if (f->ReadOnly() || !f->DataSet() || !f->DataSet()->CanModify()) return false;
  }
  if (!comp->Checkwhen()) return false;
  if (!comp->Dataset() || comp->Dataset()->RelDataSource() != FDataLink->DataSource()) return false;
  return comp->Exp()->GetSource().empty();
}

// Picks the editor for the current cell, loads it and moves it over the cell. The flag stops
// re-entry, since loading runs rules and data set events that can lead back here.
void TQxCustomDbGrid::PlaceEditor() {
  if (!FColumns || FColumns->Count() == 0 || FInPlaceEditor) return;
  TFlagHold hold(FInPlaceEditor);
  if (!CanEditShow()) {
    SetEditorModeFlag(false);
    return;
  }
  TQXField* comp = SelectedComponent();
  TInplaceEdit* editor = InplaceEditor();
  bool chosen = false;
  if (comp && comp->InGridEditor()) {
    TInplaceEdit* own = comp->InGridEditor();
    if (editor != own || EditorCol() != Col() || EditorRow() != Row()) {
      HideEditorWindow();
      if (editor != own) chosen = true;
      own->Font()->Assign(comp->Font());
      own->SetHost(this);
      own->SetParent(this);
      SetInplaceEditor(own);
      editor = own;
    }
  } else {
    if (!FDefaultEditor) CreateEditor();
    if (editor != FDefaultEditor) {
      HideEditorWindow();
      FDefaultEditor->SetHost(this);
      FDefaultEditor->SetParent(this);
      SetInplaceEditor(FDefaultEditor);
      editor = FDefaultEditor;
      chosen = true;
    }
  }
  editor->SetConnectField(comp);
  const bool cellChanged = EditorCol() != Col() || EditorRow() != Row();
  // PrepareEditorCell records the cell, so placing the same visible editor again doesn't reload
  // its text or rerun the entry rules over what the user has typed.
  if (chosen || cellChanged || !editor->Visible()) PrepareEditorCell(comp);
  // Asked a second time because the preparation may have changed what the first answer rested on.
  if (!CanEditShow()) return;
  editor->InternalMove(CellBounds(Col(), Row()), true);
  if (editor->Visible() && !editor->Parent()) {
    editor->SetParent(this);
    editor->Invalidate();
  }
}

void TQxCustomDbGrid::PrepareEditorCell(TQXField* Component) {
  TInplaceEdit* e = InplaceEditor();
  SetEditorCell(Col(), Row());
  // Cleared first so the new mask never meets the text of the previous cell.
  e->SetText("");
  e->SetPict(GetCellEditMask(Col(), Row()));
  e->SetText(GetCellEditText(Col(), Row()));
  e->SetMaxLength(GetCellEditLimit());
  e->SetModified(false);
  if (Component) {
    Component->SetOldtext(Component->GetText());
    TField* f = Component->GetField();
    // A number field holding 0 counts as empty. With a default that yields 5, a 0 is replaced by
    // 5; if the default fails or is blank, the 0 stays.
    const bool empty = Component->GetText().empty() || (f && qxforms::IsNumberField(f) && f->AsFloat() == 0);
    TQXMacroObject* def = Component->Default();
    if (empty && !def->GetSource().empty() && qxhost::EngineStarted()) {
      def->ExecuteWith(Component->Dataset());
      if (!Failed(def->ResultType) && !Trim(def->ResultText).empty()) {
        TDataSet* d = FDataLink->DataSet();
        if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
        // Edit may not have taken effect, so the state is checked before the default is put in.
        if (d->State() == dsEdit || d->State() == dsInsert) {
          e->SetText(def->ResultText);
          // UpdateData stores FEditText, not the editor's own text, and only when the link is
          // marked as modified. Without both steps the default would be shown but not saved.
          FEditText = def->ResultText;
          FDataLink->Modified();
        }
      }
    }
    if (!Component->Init()->GetSource().empty() && qxhost::EngineStarted())
      Component->Init()->ExecuteWith(Component->Dataset());
    Component->SetEntered(true);
    // Arms the leaving rule: UpdateData runs it once for this visit to the cell.
    FCellEntered = true;
  }
  SetCanEditModifyFlag(e->MaxLength() != -1);
  e->SelectAll();
}

void TQxCustomDbGrid::OpenEditor() {
  {
    // While the base opens the editor, events may ask to close it; CloseEditor ignores them as
    // long as this flag is set.
    TFlagHold hold(FInOpenEditor);
    TQxCustomGrid::OpenEditor();
  }
  auto* trigger = dynamic_cast<Ttrigger*>(InplaceEditor());
  if (EditorMode() && trigger) {
    auto* comp = dynamic_cast<TQXField*>(trigger->ConnectField());
    if (comp && comp->AutoEdit()) {
      trigger->AutoEdit = true;
      // The data set goes into edit state before the popup opens, so a value chosen there can be
      // stored.
      FDataLink->DataSet()->Edit();
      trigger->OpenPopup();
      trigger->AutoEdit = false;
    }
  }
}

void TQxCustomDbGrid::CloseEditor() {
  if (FInOpenEditor || FKeepEditor) return;
  TQxCustomGrid::CloseEditor();
}

void TQxCustomDbGrid::WriteBackEditorText() {
  if (FInWriteBack) return;
  TFlagHold hold(FInWriteBack);
  TQxCustomGrid::WriteBackEditorText();
}

// Also resets FEditText to the loaded text, the starting point for what UpdateData stores. Stamp
// fields with a picture get their own text form.
std::string TQxCustomDbGrid::GetCellEditText(int ACol, int) {
  std::string text;
  TQxColumn* c = FColumns->Items(ACol - FIndicatorOffset);
  TField* f = c ? c->StoredField() : nullptr;
  if (FDataLink->Active() && f) {
    TQXField* comp = c->Component();
    if (comp && !comp->Pict().empty() && IsStampField(f)) {
      text = StampTextOf(f);
    } else {
      text = f->Text();
    }
  }
  FEditText = text;
  return text;
}

void TQxCustomDbGrid::PutCellEditText(int, int, const std::string& Value) { FEditText = Value; }

std::string TQxCustomDbGrid::GetCellEditMask(int ACol, int) {
  TQxColumn* c = FColumns->Items(ACol - FIndicatorOffset);
  if (!FDataLink->Active() || !c || !c->Component()) return "";
  return c->Component()->Pict();
}

// String fields are limited to their size; 0 means no limit.
int TQxCustomDbGrid::GetCellEditLimit() {
  TField* f = SelectedField();
  return f && f->DataType() == ftString ? f->Size() : 0;
}

bool TQxCustomDbGrid::CanEditAcceptKey(char Key) {
  TField* f = SelectedField();
  return SelectedColumnExists() && FDataLink->Active() && f && f->IsValidChar(Key);
}

bool TQxCustomDbGrid::CanEditModify() {
  if (!FCanUpdate || !FDataLink->Active() || FDataLink->ReadOnly() || !SelectedColumnExists()) return false;
  TQxColumn* c = FColumns->Items(Col() - FIndicatorOffset);
  TField* f = c->StoredField();
  if (c->ReadOnly() || !f || !f->CanModify() || (f->IsBlob() && f->DataType() != ftMemo)) return false;
  // Edit may be refused, hence the test after it. Marking the link as modified is what makes
  // UpdateData store the text later.
  FDataLink->Edit();
  if (!FDataLink->Editing()) return false;
  FDataLink->Modified();
  return true;
}

// A commit started from within a commit returns at once and leaves FStayInCell to the outer one.
void TQxCustomDbGrid::CommitEdit() {
  if (FCommitGuard) return;
  TFlagHold hold(FCommitGuard);
  CommitCell();
}

void TQxCustomDbGrid::CommitCell() {
  FCommitting = true;
  // Cleared first so that callers who read the flag afterwards see the outcome of this commit and
  // not of an earlier one.
  FStayInCell = false;
  try {
    if (FDataLink->Active()) FDataLink->UpdateRecord();
  } catch (...) {
    FCommitting = false;
    throw;
  }
  FCommitting = false;
}

// Carries the edited text into the field and runs the component's leaving rule. Calculated fields
// and blobs other than memos are left out.
void TQxCustomDbGrid::UpdateData() {
  if (!FCanUpdate || FColumns->Count() == 0 || !SelectedColumnExists()) return;
  TQxColumn* c = FColumns->Items(Col() - FIndicatorOffset);
  TQXField* comp = c->Component();
  TField* f = c->StoredField();
  if (!comp || !f || f->Calculated() || (f->IsBlob() && f->DataType() != ftMemo)) return;
  if (!comp->Checkwhen()) return;
  if (FDataLink->IsModified()) {
    // The text is set before the leaving rule runs, so the rule sees the new value.
    comp->SetText(FEditText);
    FDataLink->Modified();
  }
  if (FDataLink->IsModified() && FCellEntered) {
    // Reset before the call, so a rule that leads back into this method isn't run a second time.
    FCellEntered = false;
    comp->DoFieldOut();
  }
  // Tested again because the leaving rule may have changed the modified state.
  if (FDataLink->IsModified() && comp->Dataset() && comp->Dataset()->Valid()) {
    if (FStayInCell) OpenEditor();
    TDataSet* d = comp->Dataset();
    d->Edit();
    if (d->State() == dsEdit || d->State() == dsInsert) {
      FDataLink->Modified();
      comp->SetText(FEditText);
      if (InplaceEditor()) InplaceEditor()->SetModified(true);
    }
  }
}

void TQxCustomDbGrid::DoEnter() {
  TQxCustomGrid::DoEnter();
  // While DoExit runs it may hand the focus back to the grid; the entry expression must not run
  // again for that.
  if (FInExit || ComponentState().Contains(csDesigning)) return;
  ChooseColumnIme();
  if (!FInit->GetSource().empty() && qxhost::EngineStarted()) FInit->Execute();
}

void TQxCustomDbGrid::DoExit() {
  {
    TFlagHold hold(FInExit);
    try {
      if (FDataLink->Active()) {
        TDataSet* d = FDataLink->DataSet();
        if (FOptions.Contains(dgCancelOnExit) && UnchangedInsert(d) && !FDataLink->IsModified()) {
          d->Cancel();
        } else {
          // The editor's text has to reach the grid before UpdateRecord stores it; in the other
          // order the last typing would be missed.
          WriteBackEditorText();
          FDataLink->UpdateRecord();
          if (FStayInCell)
            if (TCustomForm* f = GetParentForm(this)) f->SetActiveControl(this);
        }
      }
      if (!FOut->GetSource().empty() && !ComponentState().Contains(csDesigning) && qxhost::EngineStarted()) {
        // The cell's leaving rule is disarmed, so an update caused by the grid's exit expression
        // doesn't trigger it.
        FCellEntered = false;
        FOut->Execute();
      }
      if (FStayInCell) {
        OpenEditor();
        FStayInCell = false;
      }
    } catch (...) {
      // A failed exit returns the focus to the grid, so the user is back at the data that caused
      // the error. FInExit is still set here, which keeps DoEnter short.
      if (CanFocus()) SetFocus();
      throw;
    }
  }
  if (!FStayInCell)
    if (auto* trigger = dynamic_cast<Ttrigger*>(InplaceEditor()))
      if (dynamic_cast<TQXLookupList*>(trigger->Editor())) trigger->Perform(CM_EXIT, 0, 0);
  FImeName.clear();
  TQxCustomGrid::DoExit();
}

} // namespace qxgrids
