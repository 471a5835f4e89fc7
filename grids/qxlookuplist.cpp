// TQXLookupList: locating the value (seek, soft seek or field search), incremental search
// with the Range prefix, the highlighted row, entry and exit with the table's key range,
// and the streamed column widths.
#include "grids/qxlookuplist.h"

#include <algorithm>

#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "grids/qxtrigger.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "rtl/variants.h"
#include "ui/forms.h"

namespace qxgrids {

namespace {

// One row holds the id used in code, the key name and the built-in English text.
void Rows(const qxfw::TAddMessageRow& add) {
  add(kMsgTryAnotherField, "msgTryAnotherField", "This field is not exist,Please try another field.");
  add(kMsgNotMatching, "msgNotMatching", "Not Matching");
  add(kCapOk, "capOk", "Ok");
  add(kCapCancel, "capCancel", "Cancel");
  add(kCapFilterName, "capFileterName", "Filter Name");
  add(kCapFilter, "capFilter", "Filter");
}
// Registers the section during static initialisation, before FindLookupField can ask for a text
// through MsgText.
const qxfw::TMessageSectionRegistrar regLookup("QXLookUp", kLookupSection, Rows);

// The name and the value of one pair for LocatePairs.
Variant Pair(const std::string& Field, const std::string& Key) {
  // A two-element array counted from 0: Pair("NAME", "AB") gives "NAME" at 0 and "AB" at 1.
  Variant v = VarArrayCreate(0, 1, varVariant);
  v.PutElement(0, Variant(Field));
  v.PutElement(1, Variant(Key));
  return v;
}

// Drops the last character of Text (all the bytes of a UTF-8 character).
void DropLastChar(std::string& Text) {
  if (Text.empty()) return;
  // Steps back over continuation bytes to the lead byte. For "aé", bytes 61 C3 A9, n goes from 2
  // to 1 and the text shrinks to "a".
  size_t n = Text.size() - 1;
  while (n > 0 && (uint8_t(Text[n]) & 0xC0) == 0x80) --n;
  Text.resize(n);
}

} // namespace

// Applied when a key or caption is built; FTypedText itself keeps the characters as they were
// typed.
std::string ConvertKeyText(const std::string& Text, TKeyConvertStyle Style) {
  switch (Style) {
    case kcsUppercase: return AnsiUpperCase(Text);
    case kcsLowercase: return AnsiLowerCase(Text);
    default: return Text;
  }
}

// Creates the field link and the three macro objects, which the destructor deletes. The list
// starts hidden.
TQXLookupList::TQXLookupList(TComponent* AOwner) : TCustomDBGrid(AOwner) {
  FFieldLink = new TQXFieldDataLink();
  FFieldLink->OnDataChange = TNotifyEvent::Bind<&TQXLookupList::TableChangeCheck>(this);
  FInit = new qxhost::TQXMacroObject(this);
  FOut = new qxhost::TQXMacroObject(this);
  FRange = new qxhost::TQXMacroObject(this);
  SetBounds(Left(), Top(), 121, 97);
  SetOptions(TDBGridOptions{dgColumnResize, dgRowSelect});
  // Comes after SetOptions because it merges the line and title flags into the options already
  // set, and it also fixes FTitleOffset.
  SetLineOptions(TLookupLineOptions{loColLines, loRowLines, loTitles});
  SetVisible(false);
}

TQXLookupList::~TQXLookupList() {
  delete FFieldLink;
  FFieldLink = nullptr;
  delete FInit;
  delete FOut;
  delete FRange;
}

// ---- Properties ----

TQXDataset* TQXLookupList::Dataset() const { return FDataset; }

void TQXLookupList::SetDataset(TQXDataset* Value) {
  if (Value == FDataset) return;
  if (FDataset) FDataset->RemoveFreeNotification(this);
  // Recorded before SetDataSource: TableChangeCheck compares against this name, and an outdated
  // one would make it wipe the lookup fields.
  FTableName = Value ? Value->GetTableName() : std::string();
  FDataset = Value;
  if (Value) Value->FreeNotification(this);
  // Taking the dataset away also clears the field names, except while reading a form, when the
  // names may already have been loaded.
  if (!Value && !ComponentState().Contains(csReading)) {
    FLookupField.clear();
    FLookupDisplay.clear();
    FFieldLink->SetFieldName("");
  }
  SetDataSource(Value ? Value->RelDataSource() : nullptr);
}

void TQXLookupList::SetLookupField(const std::string& Value) {
  // Both copies are compared because they can differ: until Loaded runs, the link may lack a name
  // that FLookupField already has.
  if (Value == FFieldLink->FieldName() && Value == FLookupField) return;
  FLookupField = Value;
  FFieldLink->SetFieldName(Value);
  ResetLayout();
}

void TQXLookupList::SetLookupDisplay(const std::string& Value) {
  if (Value == FLookupDisplay) return;
  FLookupDisplay = Value;
  ResetLayout();
}

// The grid's own read-only flag follows the link: it is set whenever the link is not being edited.
void TQXLookupList::SetLookupReadOnly(bool Value) {
  FFieldLink->SetReadOnly(Value);
  SetReadOnly(!IsLinkEditing());
}

void TQXLookupList::SetTitleColor(TColor Value) {
  FTitleColor = Value;
  Invalidate();
}

// Translates the three line options into grid options and leaves the other options alone.
// FTitleOffset becomes the number of title rows, so with titles record 0 of the window is drawn in
// grid row 1.
void TQXLookupList::SetLineOptions(TLookupLineOptions Value) {
  FLineOptions = Value;
  TDBGridOptions o = Options();
  auto put = [&o](TDBGridOption g, bool on) {
    if (on)
      o.Include(g);
    else
      o.Exclude(g);
  };
  put(dgColLines, Value.Contains(loColLines));
  put(dgRowLines, Value.Contains(loRowLines));
  put(dgTitles, Value.Contains(loTitles));
  FTitleOffset = Value.Contains(loTitles) ? 1 : 0;
  SetOptions(o);
}

// Copies just the macro source; the object itself stays the list's own, so the caller keeps
// ownership of Value. Null is ignored. SetOut and SetRange work the same way.
void TQXLookupList::SetInit(qxhost::TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FInit->GetSource()) FInit->SetSource(Value->GetSource());
}
void TQXLookupList::SetOut(qxhost::TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FOut->GetSource()) FOut->SetSource(Value->GetSource());
}
void TQXLookupList::SetRange(qxhost::TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FRange->GetSource()) FRange->SetSource(Value->GetSource());
}

// A list whose link has no data source counts as editable; otherwise the link has to be in
// editing.
bool TQXLookupList::IsLinkEditing() { return !FFieldLink->DataSource() || FFieldLink->Editing(); }

void TQXLookupList::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDBGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataset) {
    // Cleared directly and not through SetDataset, which would call RemoveFreeNotification on the
    // dying dataset. The lookup field names survive this way.
    FDataset = nullptr;
    SetDataSource(nullptr);
  }
  if (AComponent == ConnectObj) ConnectObj = nullptr;
}

// ---- Layout ----

void TQXLookupList::FindLookupField(bool Report) {
  // Reset first, so that each early exit leaves null and no field of an earlier dataset.
  FLookupFieldObj = nullptr;
  if (!DataLink()->Active() || FLookupField.empty()) return;
  TDataSet* ds = DataLink()->DataSet();
  FLookupFieldObj = ds ? ds->FindField(FLookupField) : nullptr;
  // The message appears when a property change leads here through ResetLayout; the calls from
  // DefineFieldMap and Loaded stay silent.
  if (!FLookupFieldObj && Report) qxfw::ShowError(qxfw::MsgText(kLookupSection, kMsgTryAnotherField));
}

// Follows a change of the lookup or display fields: finds the field, rebuilds the columns and
// empties the value, which belonged to the old field.
void TQXLookupList::ResetLayout() {
  FindLookupField(true);
  const int oldCount = ColCount();
  LayoutGrid();
  // Other columns: the widths of the old ones mean nothing for them.
  if (ColCount() != oldCount) {
    for (int i = 0; i < ColCount(); ++i) SetColWidths(i, DefaultColWidth());
    StretchLastColumn();
  }
  FValue.clear();
  TableChangeCheck();
}

// Maps the display fields to columns, or the lookup field alone when no display list is set. The
// captions are collected here for DrawCell.
void TQXLookupList::DefineFieldMap() {
  FindLookupField(false);
  FCaptions.clear();
  TDataSet* ds = DataLink()->DataSet();
  if (!ds) return;
  auto* table = dynamic_cast<TQXTable*>(ds);
  const bool sqlBased = table && table->IsSQLBased();
  const std::string database = FDataset ? FDataset->DatabaseName() : std::string();
  const std::string tableName = FDataset ? FDataset->GetTableName() : std::string();
  auto add = [&](const std::string& Name) {
    // A caption is added only for a field that was mapped, which keeps FCaptions[i] in step with
    // column i.
    if (!DataLink()->AddMapping(Name)) return;
    std::string caption = GetDictFieldAlias(database, tableName, Name, sqlBased);
    FCaptions.push_back(caption.empty() ? Name : caption);
  };
  if (!FLookupDisplay.empty()) {
    size_t start = 0;
    // Splits at semicolons and trims: "NAME; CITY;" gives NAME and CITY, and the empty piece at
    // the end is skipped. With no further semicolon, end becomes the size, and the next start lies
    // beyond it and ends the loop.
    while (start <= FLookupDisplay.size()) {
      size_t end = FLookupDisplay.find(';', start);
      if (end == std::string::npos) end = FLookupDisplay.size();
      const std::string name = Trim(FLookupDisplay.substr(start, end - start));
      if (!name.empty()) add(name);
      start = end + 1;
    }
  } else if (FLookupFieldObj) {
    add(FLookupField);
  }
}

// Widths come from the stream or from the last time the list was active, never from the fields.
void TQXLookupList::SetColumnAttributes() {}

void TQXLookupList::StretchLastColumn() {
  const int n = ColCount();
  if (n < 1) return;
  const int line = Options().Contains(dgColLines) ? 1 : 0;
  int others = 0;
  for (int i = 0; i < n - 1; ++i) others += ColWidths(i) + line;
  const int client = ClientWidth();
  // With a client width of 300 and a first column of 100 plus a line of 1, the second column gets
  // 300 - 101 - 1 = 198. If the other columns leave 15 pixels or less, the last one keeps its
  // width. A single column always fills the list, with at least 1 pixel.
  if (n == 1 || others < client - 15) SetColWidths(n - 1, std::max(1, client - others - line));
}

void TQXLookupList::Resize() {
  TCustomDBGrid::Resize();
  StretchLastColumn();
}

// On closing, the widths are remembered and the field pointer dropped. On opening, the value is
// reset and the widths come back, the streamed ones the first time and the remembered ones later.
void TQXLookupList::LinkActive(bool Value) {
  if (!Value) {
    FLastWidths.clear();
    for (int i = 0; i < ColCount(); ++i) FLastWidths.push_back(ColWidths(i));
    FLookupFieldObj = nullptr;
    return;
  }
  if (!dynamic_cast<TQXDataset*>(DataLink()->DataSet()))
    throw EInvalidOperation("LookupSource must be connected to TTable component");
  SetValue("");
  TableChangeCheck();
  const auto apply = [this](const std::vector<int>& W) {
    for (int i = 0; i < int(W.size()); ++i) SetColWidths(i, W[size_t(i)]);
  };
  // Widths are used only if their number equals the number of columns; those from another layout
  // would land on the wrong fields.
  if (!FWidthsRestored && ColCount() == int(FStreamedWidths.size())) {
    apply(FStreamedWidths);
    FWidthsRestored = true;
  } else if (ColCount() == int(FLastWidths.size())) {
    apply(FLastWidths);
  }
}

// The table component may have been pointed at another table while staying the same object. The
// lookup names belonged to the old table, so they are cleared and the new name is remembered. A
// dataset that is not a TQXTable is left alone.
void TQXLookupList::TableChangeCheck(TObject*) {
  auto* table = dynamic_cast<TQXTable*>(FDataset);
  if (!table || table->GetTableName() == FTableName) return;
  FLookupField.clear();
  FLookupDisplay.clear();
  FFieldLink->SetFieldName("");
  FTableName = table->GetTableName();
}

void TQXLookupList::Loaded() {
  TCustomDBGrid::Loaded();
  // Reset before LinkActive, so that the widths just read from the stream are the ones applied.
  FWidthsRestored = false;
  FFieldLink->SetFieldName(FLookupField);
  if (DataLink()->Active()) {
    FindLookupField(false);
    // For a dataset that is already active at this point, the activation work is done here
    // explicitly.
    LinkActive(true);
  }
  TableChangeCheck();
}

// ---- Locating ----

void TQXLookupList::SetValue(const std::string& Value) {
  if (DataLink()->Active()) {
    // Row 0 is the title row when titles are shown, which CanGridAcceptKey takes as no highlighted
    // row.
    FHiliteRow = 0;
    FValue = Value;
    Locate();
  } else {
    FValue = Value;
  }
}

// Moves the dataset to FValue and sets FFoundValue, starting a fresh incremental search. With an
// index it seeks, otherwise it locates by the lookup field. FIndexMode and FLocateMode are kept
// for SearchTyped.
void TQXLookupList::Locate() {
  FFoundValue = true;
  FKeyPrefix.clear();
  FTypedText.clear();
  TDataSet* ds = DataLink()->DataSet();
  auto* table = dynamic_cast<TQXTable*>(ds);
  auto* qds = dynamic_cast<TQXDataset*>(ds);
  FIndexMode = table && !table->IndexFieldMap().empty();
  FLocateMode = ds && ds->Active() && !FLookupField.empty();
  if (!ds || !qds) return;
  // While a key is being entered in the table, a seek would disturb that state, so nothing is
  // moved.
  if (ds->State() == dsSetKey && FIndexMode) return;
  if (!FIndexMode && !FLocateMode) return;
  if (!FRange->GetSource().empty() && FIndexMode) {
    // The macro supplies a key prefix that confines the table. A result of another type than 'C'
    // ends the search here, with FFoundValue still true.
    FRange->ExecuteWith(qds);
    if (FRange->ResultType != 'C') return;
    FKeyPrefix = FRange->ResultText;
    SetPopupCaption(PopupCaptionText());
    table->SetTableWhile(FKeyPrefix, FKeyPrefix);
    // Tells RestoreRange that the table's range was replaced and has to be put back on exit.
    FRangeApplied = true;
    // A prefix "AB" and a value "12" seek "AB12", since the index key begins with the prefix.
    const std::string key = FKeyPrefix + FValue;
    if (key.empty())
      FFoundValue = false;
    else if (!Exact)
      table->SoftSeekKey(key);
    else if (AutoCheck)
      FFoundValue = table->SeekKey(key);
  } else {
    // Without a prefix, an empty value counts as not found. An exact list with AutoCheck off takes
    // the value as found without looking.
    const std::string& key = FValue;
    if (key.empty()) {
      FFoundValue = false;
    } else if (Exact) {
      if (!AutoCheck)
        FFoundValue = true;
      else if (FIndexMode)
        FFoundValue = table->SeekKey(key);
      else
        FFoundValue = qds->LocatePairs(true, Pair(FLookupField, key), false);
    } else if (FIndexMode) {
      FFoundValue = table->SoftSeekKey(key);
    } else {
      FFoundValue = qds->LocatePairs(true, Pair(FLookupField, key), true);
    }
  }
  // An inexact list falls back on the first record; an exact one stays where the search left the
  // dataset.
  if (!FFoundValue && !Exact) ds->First();
}

// Takes the current record as the choice: its lookup text becomes FValue when the link can be
// edited. OnClick is raised in either case.
void TQXLookupList::SelectCurrent() {
  if (IsLinkEditing() && FLookupFieldObj) {
    if (FFieldLink->Editing()) FFieldLink->Modified();
    FValue = FLookupFieldObj->Text();
  }
  if (OnClick) OnClick(this);
}

std::string TQXLookupList::PopupCaptionText() const {
  const std::string typed = ConvertKeyText(FTypedText, FKeyConvert);
  // The prefix "AB" with "x1" typed and upper-case conversion shows as "[AB]X1".
  return FKeyPrefix.empty() ? typed : "[" + FKeyPrefix + "]" + typed;
}

void TQXLookupList::SetPopupCaption(const std::string& Text) {
  // The caption exists only when the list sits in the popup dialog; in another parent this does
  // nothing.
  if (auto* popup = dynamic_cast<TinplaceFrmDlg*>(Parent())) popup->SetCaption(Text);
}

// ---- Keys ----

bool TQXLookupList::CanGridAcceptKey(uint16_t Key, TShiftState Shift) {
  // Insert is refused outright, so the grid does not add a record to the lookup table.
  if (Key == VK_INSERT) return false;
  const bool arrow = Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
  if (!(arrow || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME))
    return TCustomDBGrid::CanGridAcceptKey(Key, Shift);
  // Tries to start editing first, because the arrow test below depends on the outcome.
  FFieldLink->Edit();
  if (arrow && !IsLinkEditing()) return false;
  TDataSource* source = DataSource();
  if (!source || source->State() == dsInactive) return true;
  TDataSet* ds = source->DataSet();
  const int active = DataLink()->ActiveRecord();
  // A row on the title (as a new value leaves it) counts as none.
  const bool highlighted = FHiliteRow >= FTitleOffset;
  if (highlighted && FHiliteRow - FTitleOffset != active) {
    // Brings the dataset to the highlighted row before the key moves on from there. With the
    // highlight in grid row 5, one title row and active record 2, the distance is 5 - 1 - 2 = 2.
    const int distance = FHiliteRow - FTitleOffset - active;
    SetRow(FHiliteRow);
    ds->MoveBy(distance);
    return true;
  }
  // The value was found but its row is not highlighted, so it is located again and the key moves
  // from that record.
  if (!highlighted && FFoundValue) {
    Locate();
    return true;
  }
  if (!highlighted && !FFoundValue) {
    // Nothing was found: the key selects the first record and returns false, so the grid does not
    // move one further. The host's handler is called with a zero key.
    ds->First();
    SetRow(FTitleOffset);
    uint16_t none = 0;
    if (OnKeyDown) OnKeyDown(this, none, Shift);
    InvalidateRow(FTitleOffset);
    SelectCurrent();
    return false;
  }
  return true;
}

void TQXLookupList::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Kept because the inherited handling may change Key, while the tests below need the key that
  // was pressed.
  const uint16_t key = Key;
  if (Key != VK_DELETE) {
    // While this is set, HighlightCell follows the grid's row. It is cleared on an exception too,
    // or the highlight would stay tied to the row.
    FInKeyDown = true;
    try {
      TCustomDBGrid::KeyDown(Key, Shift);
    } catch (...) {
      FInKeyDown = false;
      throw;
    }
    FInKeyDown = false;
  }
  const bool navigation = key == VK_RETURN || key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME ||
                          key == VK_UP || key == VK_DOWN;
  if (!navigation || !IsLinkEditing()) return;
  SelectCurrent();
  // A navigation key ends the incremental search; the next character starts a new one, and the
  // caption shows just the prefix.
  FTypedText.clear();
  SetPopupCaption(FKeyPrefix.empty() ? std::string() : "[" + FKeyPrefix + "]");
  if (key == VK_RETURN)
    if (auto* form = dynamic_cast<TCustomForm*>(Parent())) form->SetModalResult(mrOk);
}

// Searches for the prefix plus the converted typed text, by index or else in LocateField, with the
// lookup field as its substitute. The search result is not tested: whichever record is current
// afterwards becomes the selection.
void TQXLookupList::SearchTyped() {
  TDataSet* ds = DataLink()->DataSet();
  auto* table = dynamic_cast<TQXTable*>(ds);
  auto* qds = dynamic_cast<TQXDataset*>(ds);
  const std::string key = FKeyPrefix + ConvertKeyText(FTypedText, FKeyConvert);
  if (FIndexMode && table)
    table->SeekKey(key);
  else if (FLocateMode && qds)
    qds->LocatePairs(true, Pair(LocateField.empty() ? FLookupField : LocateField, key), true);
  else
    return;
  SelectCurrent();
  SetPopupCaption(PopupCaptionText());
}

void TQXLookupList::KeyPress(char& Key) {
  TCustomDBGrid::KeyPress(Key);
  TDataSet* ds = FDataset;
  if (!ds || !ds->Active() || Key == 0) return;
  if (Key == 27) {
    FFieldLink->Reset();
    Key = 0;
    return;
  }
  // The comparison is unsigned so that UTF-8 bytes from 0x80 up count as text and not as control
  // characters.
  if (uint8_t(Key) >= 32) {
    FTypedText += Key;
  } else if (Key == 8) {
    if (FTypedText.empty()) return;
    // Removes a whole character, so no half of a UTF-8 sequence remains in the search key.
    DropLastChar(FTypedText);
  } else {
    return;
  }
  // Bytes of a character of several are searched once the character is whole.
  const size_t last = FTypedText.size();
  // Walks back over the continuation bytes, leaving start just after the lead byte of the last
  // character.
  size_t start = last;
  while (start > 0 && (uint8_t(FTypedText[start - 1]) & 0xC0) == 0x80) --start;
  if (start > 0 && uint8_t(FTypedText[start - 1]) >= 0xC0) {
    const uint8_t lead = uint8_t(FTypedText[start - 1]);
    // The lead byte tells the length. For "é", C3 arrives alone: 1 byte of 2, so no search yet;
    // when A9 follows, both are there and the search runs.
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (last - (start - 1) < need) return;
  }
  // Backspace removed the last typed character. Instead of searching for nothing, the list returns
  // to the first record and takes its text as the value.
  if (Key == 8 && FTypedText.empty()) {
    ds->First();
    if (FLookupFieldObj) FValue = FLookupFieldObj->Text();
    SetPopupCaption(PopupCaptionText());
    Invalidate();
    return;
  }
  SearchTyped();
}

// ---- Mouse ----

void TQXLookupList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!ComponentState().Contains(csDesigning)) {
    if (CanFocus() && TabStop()) SetFocus();
    TCustomForm* form = GetParentForm(this);
    // The focus did not arrive here, so the press is given up, and the mouse capture with it.
    if (form && form->ActiveControl() != this && Focused() == false && CanFocus()) {
      SetMouseCapture(false);
      return;
    }
  }
  // Both are read before the inherited handling, which may move the row under the pointer and
  // change the highlight.
  const TGridCoord cell = MouseCoord(X, Y);
  const int oldHilite = FHiliteRow;
  TCustomDBGrid::MouseDown(Button, Shift, X, Y);
  // Only a left press on a data row, and not the second of a double click, begins selecting by
  // dragging.
  if (Button == mbLeft && !ComponentState().Contains(csDesigning) && DataSource() && DataLink()->Active() &&
      cell.Y >= FTitleOffset && !Shift.Contains(ssDouble)) {
    FSelecting = true;
    FLastY = Y;
    FScrollDirection = 0;
    if (!FScrollTimer) {
      // Created at the first drag and owned by the list; later drags reuse it and MouseUp just
      // disables it.
      FScrollTimer = new TTimer(this);
      FScrollTimer->OnTimer = TNotifyEvent::Bind<&TQXLookupList::ScrollTick>(this);
    }
    FScrollTimer->SetInterval(60);
    FScrollTimer->SetEnabled(true);
    if (oldHilite >= 0) InvalidateRow(oldHilite);
    InvalidateRow(Row());
  }
}

// Turns the pointer's height into a move. Above the rows or below the last record it only sets
// FScrollDirection, and ScrollTick does the moving; over a record it goes there at once. MouseMove
// and MouseUp both call it during a drag.
void TQXLookupList::TrackPointer(int Y) {
  TDataSet* ds = DataLink()->DataSet();
  if (!ds) return;
  FLastY = Y;
  // The bottom edge of the title row, or 0 without titles.
  const int firstTop = FTitleOffset > 0 ? CellRect(0, 0).Bottom : 0;
  const int rows = DataLink()->RecordCount();
  if (Y < firstTop) {
    FScrollDirection = -1;
    return;
  }
  const TGridCoord cell = MouseCoord(0, Y);
  if (cell.Y < FTitleOffset || cell.Y - FTitleOffset >= rows) {
    FScrollDirection = cell.Y < 0 || cell.Y - FTitleOffset >= rows ? 1 : 0;
    return;
  }
  FScrollDirection = 0;
  // Grid row 4 with one title row and active record 1 gives 4 - 1 - 1 = 2 records forward.
  const int distance = cell.Y - FTitleOffset - DataLink()->ActiveRecord();
  if (distance == 0) return;
  const int old = Row();
  ds->MoveBy(distance);
  InvalidateRow(old);
  InvalidateRow(Row());
}

bool TQXLookupList::OnColumnBorder(int X, int Y) {
  if (FTitleOffset == 0 || Y < 0 || Y >= CellRect(0, 0).Bottom) return false;
  for (int c = LeftCol(); c < ColCount(); ++c) {
    const TRect r = CellRect(c, 0);
    if (r.Right <= r.Left) break;
    // The border can be caught from 3 pixels before the edge to 3 after it: with r.Right = 100, X
    // from 97 to 103.
    if (X >= r.Right - 3 && X < r.Right + 4) return true;
  }
  return false;
}

void TQXLookupList::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DESIGNHITTEST && ComponentState().Contains(csDesigning)) {
    // The cast to int16_t keeps the sign of coordinates left of or above the control.
    const int x = int16_t(Message.LParam & 0xFFFF), y = int16_t((Message.LParam >> 16) & 0xFFFF);
    // A result of 1 claims the mouse for the list in the designer, so that column widths can be
    // dragged there.
    Message.Result = GridState() == gsColSizing || OnColumnBorder(x, y) ? 1 : 0;
    return;
  }
  // Read before the inherited handling, because releasing the button ends the sizing state and the
  // final repaint would be missed.
  const bool sizing = GridState() == gsColSizing;
  TCustomDBGrid::WndProc(Message);
  if (sizing && ComponentState().Contains(csDesigning) && (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONUP))
    Invalidate();
}

void TQXLookupList::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomDBGrid::MouseMove(Shift, X, Y);
  if (FSelecting) TrackPointer(Y);
}

// Moves one record per tick while the pointer is held outside the rows, so scrolling goes on
// without mouse movement.
void TQXLookupList::ScrollTick(TObject*) {
  TDataSet* ds = DataLink()->DataSet();
  if (!FSelecting || !ds || !DataLink()->Active() || FScrollDirection == 0) return;
  const int old = Row();
  ds->MoveBy(FScrollDirection);
  InvalidateRow(old);
  InvalidateRow(Row());
}

void TQXLookupList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomDBGrid::MouseUp(Button, Shift, X, Y);
  if (FScrollTimer) FScrollTimer->SetEnabled(false);
  if (!FSelecting) return;
  // The last position is followed while FSelecting is still set; it is cleared before
  // SelectCurrent, so OnClick sees the drag as finished.
  TrackPointer(Y);
  FSelecting = false;
  FScrollDirection = 0;
  SelectCurrent();
  Invalidate();
}

void TQXLookupList::DblClick() {
  TCustomDBGrid::DblClick();
  if (TWinControl* parent = Parent()) {
    // Posted, so the parent handles it after this double click has been processed; a form as
    // parent also gets the modal result.
    PostMessage(parent->Handle(), WM_USER + 201, 0, 1);
    if (auto* form = dynamic_cast<TCustomForm*>(parent)) form->SetModalResult(mrOk);
  }
}

// ---- Drawing ----

void TQXLookupList::Paint() {
  // HighlightCell sets it again while the rows are drawn; it stays -1 if none of them is
  // highlighted.
  FHiliteRow = -1;
  TCustomDBGrid::Paint();
}

void TQXLookupList::Scroll(int Distance) {
  if (FHiliteRow >= 0) {
    // The highlight travels with its record: row 5 scrolled by 2 becomes row 3. A row that leaves
    // the data area counts as none.
    FHiliteRow -= Distance;
    if (FHiliteRow < FTitleOffset || FHiliteRow >= RowCount()) FHiliteRow = -1;
  }
  TCustomDBGrid::Scroll(Distance);
}

bool TQXLookupList::HighlightCell(int, int DataRow, const std::string&, TGridDrawState) {
  if (!DataLink()->Active() || !FLookupFieldObj) return false;
  bool on;
  // While dragging or handling a key, the grid's row is highlighted. Otherwise an exact list marks
  // the rows whose lookup text equals FValue, which may be several, and an inexact one marks the
  // active record.
  if (IsLinkEditing() && (FSelecting || FInKeyDown))
    on = DataRow == Row();
  else if (Exact)
    on = FLookupFieldObj->Text() == FValue;
  else
    on = FDrawing && DataRow - FTitleOffset == FDrawRecord;
  // Remembered for CanGridAcceptKey and for repainting; with several matching rows, the last one
  // drawn stays.
  if (on) FHiliteRow = DataRow;
  return on;
}

void TQXLookupList::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* c = Canvas();
  if (ARow < FTitleOffset) {
    c->Font().Assign(*TitleFont());
    c->Brush().SetColor(FTitleColor);
    c->FillRect(ARect);
    const std::string caption =
        ACol < FieldCount() && ACol < int(FCaptions.size()) ? FCaptions[size_t(ACol)] : std::string();
    c->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, caption);
    return;
  }
  // Taken before the inherited drawing, so that HighlightCell compares the row with the record
  // that was active when the cell began.
  FDrawRecord = DataLink()->Active() ? DataLink()->ActiveRecord() : 0;
  FDrawing = true;
  try {
    TCustomDBGrid::DrawCell(ACol, ARow, ARect, AState);
  } catch (...) {
    FDrawing = false;
    throw;
  }
  FDrawing = false;
}

// ---- Entry and exit ----

void TQXLookupList::EnterList() {
  // Repaints the highlighted row as the focus arrives; ExitList does the same when it leaves.
  if (FHiliteRow >= 0) InvalidateRow(FHiliteRow);
  if (auto* table = dynamic_cast<TQXTable*>(FDataset)) {
    // The key range is saved before the Init macro runs, so that changes made by the macro are not
    // taken for the original. RestoreRange uses both strings.
    FSaveBegStr = table->GetWhile(1);
    FSaveEndStr = table->GetWhile(2);
  } else {
    FSaveBegStr.clear();
    FSaveEndStr.clear();
  }
  if (!FInit->GetSource().empty()) FInit->ExecuteWith(FDataset);
}

// Puts back the range saved on entry, or clears the range if there was none. It acts only if
// Locate applied one, and lowering the flag makes a second call harmless.
void TQXLookupList::RestoreRange() {
  auto* table = dynamic_cast<TQXTable*>(FDataset);
  if (table && FRangeApplied) {
    if (!FSaveBegStr.empty())
      table->SetTableWhileEx(FSaveBegStr, FSaveEndStr, false);
    else
      table->ClearTableRange(false);
  }
  FRangeApplied = false;
}

void TQXLookupList::ExitList() {
  try {
    FFieldLink->UpdateRecord();
    if (!FOut->GetSource().empty()) FOut->ExecuteWith(FDataset);
  } catch (...) {
    // If the update or the Out macro fails, the range is still restored and the focus returns to
    // the list. The exception goes on, so DoExit skips the inherited exit.
    RestoreRange();
    if (CanFocus()) SetFocus();
    throw;
  }
  if (FHiliteRow >= 0) InvalidateRow(FHiliteRow);
  RestoreRange();
}

void TQXLookupList::DoEnter() {
  EnterList();
  TCustomDBGrid::DoEnter();
}

void TQXLookupList::DoExit() {
  ExitList();
  TCustomDBGrid::DoExit();
}

// ---- Streaming ----

bool TQXLookupList::ColWidthsStored() const { return FDataset != nullptr; }

void TQXLookupList::WriteColWidths(TWriter* W) {
  W->WriteListBegin();
  // The count comes before the widths: three columns are written as 3, 100, 80, 50.
  W->WriteInteger(ColCount());
  for (int i = 0; i < ColCount(); ++i) W->WriteInteger(ColWidths(i));
  W->WriteListEnd();
}

void TQXLookupList::ReadColWidths(TReader* R) {
  R->ReadListBegin();
  std::vector<int> values;
  while (!R->EndOfList()) values.push_back(int(R->ReadInteger()));
  R->ReadListEnd();
  if (values.empty()) return;
  const int n = std::max(0, values[0]);
  // The stated count and the number of values present may differ, so the smaller one applies: 3,
  // 100, 80 yields two widths, and 2, 100, 80, 50 yields two as well.
  FStreamedWidths.assign(values.begin() + 1, values.begin() + 1 + std::min<size_t>(size_t(n), values.size() - 1));
  FLastWidths = FStreamedWidths;
  // The column count is set now, so that LinkActive can find it equal to the number of streamed
  // widths.
  if (n > 0) SetColCount(n);
}

void TQXLookupList::DefineProperties(TFiler* Filer) {
  TCustomDBGrid::DefineProperties(Filer);
  // The widths are written only when a dataset is set; reading accepts them in either case.
  Filer->DefineProperty(
      "ColWidths", [this](TReader* R) { ReadColWidths(R); }, [this](TWriter* W) { WriteColWidths(W); },
      ColWidthsStored());
}

QX_BEGIN_CLASS(TQXLookupList, "QXLookup")
PublishControl(b, pubAlign | pubColor | pubFont | pubTabs | pubDrag | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clWindow, false, true});
b.Property("BorderStyle", &TQXLookupList::BorderStyle, &TQXLookupList::SetBorderStyle).Default(bsSingle);
b.Property("ExitOnlyMatch", &TQXLookupList::ExitOnlyMatch).Default(false);
b.Property("TitleColor", &TQXLookupList::TitleColor, &TQXLookupList::SetTitleColor)
    .Type(&TypeInfo_TColor)
    .Default(clSilver);
b.Property("KeyConvert", &TQXLookupList::KeyConvert, &TQXLookupList::SetKeyConvert).Default(qxgrids::kcsNoChange);
b.Property("Dataset", &TQXLookupList::Dataset, &TQXLookupList::SetDataset);
b.Property("LookupField", &TQXLookupList::LookupField, &TQXLookupList::SetLookupField);
b.Property("LookupDisplay", &TQXLookupList::LookupDisplay, &TQXLookupList::SetLookupDisplay);
b.Property("LocateField", &TQXLookupList::LocateField);
b.Property("AutoCheck", &TQXLookupList::AutoCheck).Default(true);
b.Property("AutoOpen", &TQXLookupList::AutoOpen).Default(false);
b.Property("ReadOnly", &TQXLookupList::LookupReadOnly, &TQXLookupList::SetLookupReadOnly).Default(false);
b.Property("ShortCut", &TQXLookupList::ShortCut, &TQXLookupList::SetShortCut).Default(0);
// Value is published under the name Text. It is not stored, since LinkActive empties it on opening
// anyway.
b.Property("Text", &TQXLookupList::Value, &TQXLookupList::SetValue).Stored(false);
b.Property("TitleFont", &TQXLookupList::TitleFont, &TQXLookupList::SetTitleFont);
b.Property("Init", &TQXLookupList::Init, &TQXLookupList::SetInit);
b.Property("Out", &TQXLookupList::Out, &TQXLookupList::SetOut);
b.Property("Range", &TQXLookupList::Range, &TQXLookupList::SetRange);
b.Event("OnClick", &TQXLookupList::OnClick);
// Made hidden (a trigger shows it): a list placed on a form to be seen stores that it is visible.
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible);
QX_END_CLASS(TQXLookupList)

} // namespace qxgrids
