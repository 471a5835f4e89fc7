/*
 * Runs a modal dialog in which the user moves data set fields into a filter list, edits them as
 * expressions and picks a selection mode for each, and registers it as the property editor of a
 * navigator's FieldList. Stored entries are text such as expression:digit: ParseEntry reads them,
 * the grid shows expression and mode name, and OKBtnClick writes the text again. An expression's
 * type decides which modes it can take, so the type is evaluated anew whenever a mode name is
 * turned into its digit. FSelectedRows counts the real entries, which fill the filter grid from
 * row 1.
 */
#include "grids/qxqueryedf.h"

#include <algorithm>

#include "data/qxdisplayfields.h"
#include "dbtools/datadict.h"
#include "grids/qxnavig.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlayout.h"
#include "rtl/sysutils.h"

namespace qxgrids {

QX_BEGIN_CLASS(TQXQueryEdfForm, "QXQueryEdf")
QX_END_CLASS(TQXQueryEdfForm)

// ---- Types and modes --------------------------------------------------------------------------

std::string TypeLetterToName(char Letter) {
  switch (Letter) {
    case 'C': return NavMsg(kNavCharacter);
    case 'D': return NavMsg(kNavDate);
    case 'L': return NavMsg(kNavLogic);
    case 'N': return NavMsg(kNavNumber);
    default: return NavMsg(kNavDataError);
  }
}

// The first loop needs the message ids from kNavCharacter on to be consecutive and in the order of
// letters: character, date, logic, number. The English names are tried second, so both a
// translated and an English name are understood. An unknown name gives 'E'.
char TypeNameToLetter(const std::string& Name) {
  static const char letters[4] = {'C', 'D', 'L', 'N'};
  static const char* const literals[4] = {"Character", "Date", "Logic", "Number"};
  for (int i = 0; i < 4; ++i)
    if (SameText(Name, NavMsg(kNavCharacter + i))) return letters[i];
  for (int i = 0; i < 4; ++i)
    if (SameText(Name, literals[i])) return letters[i];
  return 'E';
}

// Gives the result type of an expression as 'C', 'D', 'L' or 'N'. A null data set, a blank text, a
// failed evaluation and any other type all come back as 'E', so callers have a single value to
// test for.
char ExpressionTypeLetter(TQXDataset* DataSet, const std::string& Text) {
  if (!DataSet || Trim(Text).empty()) return 'E';
  // A plain field of an open data set: its own type, without running the language.
  if (DataSet->Active() && DataSet->FindField(Trim(Text))) {
    const char t = DataSet->GetFieldTypeLetter(Text);
    return t == 'C' || t == 'D' || t == 'L' || t == 'N' ? t : 'E';
  }
  // Anything that is not a plain field has to be run against the data set to learn its type, so
  // the cost and the outcome depend on the expression itself. An exception from the run ends here
  // as 'E'.
  qxhost::TQXMacroObject macro(DataSet);
  macro.SetSource(Text);
  try {
    macro.ExecuteWatchWith(DataSet);
  } catch (const Exception&) { return 'E'; }
  const char t = char(macro.ResultType);
  return t == 'C' || t == 'D' || t == 'L' || t == 'N' ? t : 'E';
}

// The codes chosen here map back through FieldTypeCodeToName to the same type: 'N' gives 3, and 3
// is named as a number. Zero stands for an unusable type, and CycleMode and AddButtonClick stop on
// it.
int TypeLetterToCode(char Letter) {
  switch (Letter) {
    case 'C': return 1;
    case 'D': return 9;
    case 'L': return 5;
    case 'N': return 3;
    default: return 0;
  }
}

int TypeCodeOf(TQXDataset* DataSet, const std::string& Expression) {
  return TypeLetterToCode(ExpressionTypeLetter(DataSet, Expression));
}

std::string FieldTypeCodeToName(int Code) {
  if (Code == 1 || Code == 18) return NavMsg(kNavCharacter);
  if ((Code >= 2 && Code <= 4) || (Code >= 6 && Code <= 8)) return NavMsg(kNavNumber);
  if (Code == 5) return NavMsg(kNavLogic);
  if (Code >= 9 && Code <= 11) return NavMsg(kNavDate);
  return NavMsg(kNavNotSupport);
}

namespace {
// Mode names are shown cut to 12 characters, so a name read back from the grid may be the short
// form. ModeNameToChar therefore compares with both the cut and the full message.
std::string Cut12(const std::string& S) { return S.substr(0, 12); }
} // namespace

// Turns a mode name or operator into the stored digit. Equality depends on the type: for code 1 it
// is '2', because '1' means "$" there, while for a number (code 3) it is '1'. A name that matches
// nothing, an empty one included, falls back to '1'.
char ModeNameToChar(const std::string& Name, int Code) {
  if (Name == Cut12(NavMsg(kNavBelong)) || Name == NavMsg(kNavBelong) || Name == "$") return '1';
  if (Name == "=" || Name == Cut12(NavMsg(kNavEqual)) || Name == NavMsg(kNavEqual))
    return Code == 1 || Code == 16 ? '2' : '1';
  if (Name == Cut12(NavMsg(kNavBounds)) || Name == NavMsg(kNavBounds) || Name == "><") return '3';
  return '1';
}

// Digit '1' is the type's default mode, so its operator differs: "$" for code 1 but "=" for code
// 3. Code 5 has no bounds mode and shows "=" for '3' as well.
std::string ModeOperator(char Digit, int Code) {
  switch (Digit) {
    case '1': return Code == 1 || Code == 16 ? "$" : "=";
    case '2': return "=";
    case '3': return Code == 5 ? "=" : "><";
    default: return "";
  }
}

// Counterpart of ModeNameToChar, working from the type letter instead of the code. Digits that
// mean the same for a type share a name: '1' and '2' on an 'N' expression both read as equal, and
// ModeNameToChar turns that name back into '1'.
std::string ModeCharToName(char Digit, char Letter) {
  int id;
  if (Digit == '2')
    id = kNavEqual;
  else if (Digit == '3')
    id = Letter == 'L' ? kNavEqual : kNavBounds;
  else
    id = Letter == 'C' ? kNavBelong : kNavEqual;
  return Cut12(NavMsg(id));
}

// Position counts from 1 and is both input and output: it moves to the first character found in
// Set. With "ab(c", Position 1 and Set "(" it ends at 3. When nothing matches, it is left one past
// the end of the text.
bool FindCharInSet(const std::string& Text, int& Position, const std::string& Set) {
  if (Position < 1) Position = 1;
  for (; Position <= int(Text.size()); ++Position)
    if (Set.find(Text[size_t(Position - 1)]) != std::string::npos) return true;
  return false;
}

// Same 1-based Position as in FindCharInSet, but it stops at the first character that is not in
// Set. It returns false when the rest of the text consists of Set characters.
bool SkipCharsInSet(const std::string& Text, int& Position, const std::string& Set) {
  if (Position < 1) Position = 1;
  for (; Position <= int(Text.size()); ++Position)
    if (Set.find(Text[size_t(Position - 1)]) == std::string::npos) return true;
  return false;
}

// Splits a stored entry into expression, type letter and mode. Entry is written only after the
// expression has proved to have a usable type, so a false result leaves it unchanged. The
// expression ends at the first colon, or at the end of the text if there is none.
bool ParseEntry(TQXDataset* DataSet, const std::string& Text, TQueryEntry& Entry) {
  size_t p = 0;
  while (p < Text.size() && static_cast<unsigned char>(Text[p]) <= ' ') ++p;
  if (p >= Text.size() || Text[p] == ':') return false;
  const size_t colon = Text.find(':', p);
  const std::string expr = Text.substr(p, colon == std::string::npos ? std::string::npos : colon - p);
  const char letter = ExpressionTypeLetter(DataSet, expr);
  if (letter == 'E') return false;
  Entry.Expression = expr;
  Entry.Letter = letter;
  // A missing mode digit means '1', so a bare field name is a complete entry.
  Entry.Mode = '1';
  if (colon != std::string::npos) {
    const size_t end = Text.find('\0', colon);
    const size_t d = Text.find_first_of("123", colon);
    if (d != std::string::npos && (end == std::string::npos || d < end)) Entry.Mode = Text[d];
  }
  return true;
}

// ---- TQXQueryEdfForm ----------------------------------------------------------------------

namespace {

TSpeedButton* NewSpeed(TForm* Form, const char* Name, const std::string& Caption, TNotifyEvent OnClick) {
  auto* b = new TSpeedButton(Form);
  b->SetName(Name);
  b->SetParent(Form);
  b->SetCaption(Caption);
  b->OnClick = OnClick;
  return b;
}

TStringGrid* NewGrid(TForm* Form, const char* Name) {
  auto* g = new TStringGrid(Form);
  g->SetName(Name);
  g->SetParent(Form);
  g->SetColCount(2);
  g->SetFixedCols(0);
  // The header is a fixed row and a grid needs at least one row besides it, hence two rows even
  // when there is nothing to list. That is why the form counts its entries separately and does not
  // rely on the row count.
  g->SetRowCount(2);
  g->SetFixedRows(1);
  g->SetDefaultRowHeight(20);
  g->SetScrollBars(ssVertical);
  TGridOptions o = g->Options();
  o << goRowSelect;
  g->SetOptions(o);
  return g;
}

} // namespace

// Works on its own copy of FieldList, so the caller's list stays as it is if the dialog is
// cancelled. A null FieldList starts the dialog with no entries.
TQXQueryEdfForm::TQXQueryEdfForm(TQXDataset* DataSet, TStrings* FieldList)
    : TForm(Application, 0), FDataSet(DataSet), FList(std::make_unique<TStringList>()) {
  if (FieldList) FList->Assign(FieldList);
  SetName("QXQueryEdfForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(399);
  SetClientHeight(278);
  Font()->SetName("Times New Roman");
  Font()->SetHeight(-13);
  FieldsListTitle = new TLabel(this);
  FieldsListTitle->SetName("FieldsListTitle");
  FieldsListTitle->SetParent(this);
  FieldsListTitle->SetBounds(8, 6, 160, 16);
  FilterListTitle = new TLabel(this);
  FilterListTitle->SetName("FilterListTitle");
  FilterListTitle->SetParent(this);
  FilterListTitle->SetBounds(220, 6, 160, 16);
  FieldsListGrid = NewGrid(this, "FieldsListGrid");
  FieldsListGrid->SetBounds(8, 24, 170, 210);
  FieldsListGrid->OnDblClick = TNotifyEvent::Bind<&TQXQueryEdfForm::FieldsListGridDblClick>(this);
  FilterListGrid = NewGrid(this, "FilterListGrid");
  FilterListGrid->SetBounds(220, 24, 170, 210);
  // The two columns behave differently, one typed into and one cycled, so this grid selects single
  // cells instead of the whole rows that NewGrid sets up.
  TGridOptions o = FilterListGrid->Options();
  o >> goRowSelect;
  o << goEditing;
  FilterListGrid->SetOptions(o);
  FilterListGrid->OnSelectCell = TSelectCellEvent::Bind<&TQXQueryEdfForm::FilterListGridSelectCell>(this);
  FilterListGrid->OnKeyDown = TKeyEvent::Bind<&TQXQueryEdfForm::FilterListGridKeyDown>(this);
  FilterListGrid->OnDblClick = TNotifyEvent::Bind<&TQXQueryEdfForm::FilterListGridDblClick>(this);
  FilterListGrid->OnEnter = TNotifyEvent::Bind<&TQXQueryEdfForm::FilterListGridEnter>(this);
  FilterListGrid->OnExit = TNotifyEvent::Bind<&TQXQueryEdfForm::FilterListGridExit>(this);
  FilterListGrid->OnTopLeftChanged = TNotifyEvent::Bind<&TQXQueryEdfForm::FilterListGridTopLeftChanged>(this);
  AddButton = NewSpeed(this, "AddButton", ">", TNotifyEvent::Bind<&TQXQueryEdfForm::AddButtonClick>(this));
  AddAllButton = NewSpeed(this, "AddAllButton", ">>", TNotifyEvent::Bind<&TQXQueryEdfForm::AddAllButtonClick>(this));
  RemoveButton = NewSpeed(this, "RemoveButton", "<", TNotifyEvent::Bind<&TQXQueryEdfForm::RemoveButtonClick>(this));
  RemoveAllButton =
      NewSpeed(this, "RemoveAllButton", "<<", TNotifyEvent::Bind<&TQXQueryEdfForm::RemoveAllButtonClick>(this));
  int y = 60;
  for (TSpeedButton* b : {AddButton, AddAllButton, RemoveButton, RemoveAllButton}) {
    b->SetBounds(186, y, 26, 24);
    y += 32;
  }
  ModeButton = NewSpeed(this, "ModeButton", "", TNotifyEvent::Bind<&TQXQueryEdfForm::ModeButtonClick>(this));
  ModeButton->SetBounds(0, 0, 20, 20);
  ModeButton->SetVisible(false);
  OKBtn = NewSpeed(this, "OKBtn", "", TNotifyEvent::Bind<&TQXQueryEdfForm::OKBtnClick>(this));
  OKBtn->SetBounds(220, 244, 80, 26);
  CancelBtn = NewSpeed(this, "CancelBtn", "", TNotifyEvent::Bind<&TQXQueryEdfForm::CancelBtnClick>(this));
  CancelBtn->SetBounds(310, 244, 80, 26);
  Timer1 = new TTimer(this);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = TNotifyEvent::Bind<&TQXQueryEdfForm::Timer1Timer>(this);
  // Has to come last, since it fills the labels, buttons and grids created above.
  FormCreate();
}

TQXQueryEdfForm::~TQXQueryEdfForm() = default;

void TQXQueryEdfForm::FormCreate() {
  SetCaption(NavMsg(kNavNewQueryBuilder));
  FieldsListTitle->SetCaption(NavMsg(kNavFieldsListTitle));
  FilterListTitle->SetCaption(NavMsg(kNavFilterListTitle));
  OKBtn->SetCaption(NavMsg(kNavOK));
  CancelBtn->SetCaption(NavMsg(kNavCancel));
  FieldsListGrid->SetCells(0, 0, NavMsg(kNavFieldsName));
  FieldsListGrid->SetCells(1, 0, NavMsg(kNavFieldsType));
  FilterListGrid->SetCells(0, 0, NavMsg(kNavFieldsName));
  FilterListGrid->SetCells(1, 0, NavMsg(kNavSelectionMode));
  // The data set's fields but blobs and unknown kinds.
  FFieldRows = 0;
  if (FDataSet) {
    const TQXDataSetDefs& defs = FDataSet->Defs();
    for (int i = 0; i < defs.GetCount(); ++i) {
      const std::string& name = defs.GetItem(i)->Name;
      const char l = FDataSet->GetFieldTypeLetter(name);
      // The skipped kinds take no row, so rows 1 to FFieldRows stay without gaps. With three
      // usable fields, FFieldRows is 3 and the grid has 4 rows.
      if (l == 'B' || l == 'E') continue;
      ++FFieldRows;
      FieldsListGrid->SetRowCount(std::max(2, FFieldRows + 1));
      FieldsListGrid->SetCells(0, FFieldRows, name);
      FieldsListGrid->SetCells(1, FFieldRows, FieldTypeCodeToName(TypeCodeOf(FDataSet, name)));
    }
  }
  FSelectedRows = 0;
  for (int i = 0; i < FList->Count(); ++i) {
    TQueryEntry e;
    if (!ParseEntry(FDataSet, FList->Get(i), e)) continue; // an entry that no longer evaluates is left out
    // Letter 0 keeps AppendRow from writing the default mode; the saved mode goes into the cell on
    // the next line.
    AppendRow(e.Expression, 0);
    FilterListGrid->SetCells(1, FSelectedRows, ModeCharToName(e.Mode, e.Letter));
  }
  FitColumns();
}

// The second column gets the width of a fixed message and the first takes what remains, but at
// least 10. It is called again after rows are added or removed, because the client width can
// change when the scroll bar comes or goes.
void TQXQueryEdfForm::FitColumns() {
  const int typeWidth = qxfw::FontTextWidth(*Font(), NavMsg(kNavNotSupport)) + 3;
  FieldsListGrid->SetColWidths(1, typeWidth);
  FieldsListGrid->SetColWidths(0, std::max(10, FieldsListGrid->ClientWidth() - typeWidth - 2));
  const int modeWidth = qxfw::FontTextWidth(*Font(), NavMsg(kNavSelectionMode)) + 3;
  FilterListGrid->SetColWidths(1, modeWidth);
  FilterListGrid->SetColWidths(0, std::max(10, FilterListGrid->ClientWidth() - modeWidth - 2));
}

// The counter is raised first, so it is also the index of the new row below the header. Duplicates
// are not looked for: adding the same field twice gives two entries.
void TQXQueryEdfForm::AppendRow(const std::string& Expression, char Letter) {
  ++FSelectedRows;
  FilterListGrid->SetRowCount(std::max(2, FSelectedRows + 1));
  FilterListGrid->SetCells(0, FSelectedRows, Expression);
  if (Letter) FilterListGrid->SetCells(1, FSelectedRows, ModeCharToName('1', Letter));
}

// Moves a row to the next mode its type allows and updates the button's operator to match. Rows
// outside 1 to FSelectedRows and expressions without a usable type are left alone.
void TQXQueryEdfForm::CycleMode(int Row) {
  if (Row < 1 || Row > FSelectedRows) return;
  const int code = TypeCodeOf(FDataSet, FilterListGrid->Cells(0, Row));
  if (code == 0) return;
  char digit = ModeNameToChar(FilterListGrid->Cells(1, Row), code);
  const std::string typeName = FieldTypeCodeToName(code);
  const char letter = TypeNameToLetter(typeName);
  // A character expression goes '1', '2', '3' and back to '1'. For dates and numbers '2' would
  // repeat the equality of '1', so the step lands on '3', and from there '4' wraps to '1'. A logic
  // expression stays at '1'.
  ++digit;
  if (letter == 'C') {
    if (digit > '3') digit = '1';
  } else if (letter == 'D' || letter == 'N') {
    if (digit == '2') digit = '3';
    if (digit > '3') digit = '1';
  } else {
    digit = '1';
  }
  FilterListGrid->SetCells(1, Row, ModeCharToName(digit, letter));
  ModeButton->SetCaption(ModeOperator(digit, code));
}

void TQXQueryEdfForm::PlaceModeButton(int Row) {
  const TRect r = FilterListGrid->CellRect(1, Row);
  // A cell that is scrolled out of view has an empty rectangle, and a height of 2 or less would
  // leave the button no size, so it is hidden in these cases.
  if (FSelectedRows == 0 || r.Height() <= 2 || r.Width() <= 0) {
    ModeButton->SetVisible(false);
    return;
  }
  const int side = r.Height() - 2;
  // CellRect gives coordinates relative to the grid, so the button must be a child of the grid for
  // them to fit. It is a square at the right edge of the mode cell, for example 18 pixels in a
  // cell 20 high.
  ModeButton->SetParent(FilterListGrid);
  ModeButton->SetBounds(r.Right - side - 1, r.Top + 1, side, side);
  const int code = TypeCodeOf(FDataSet, FilterListGrid->Cells(0, Row));
  ModeButton->SetCaption(ModeOperator(ModeNameToChar(FilterListGrid->Cells(1, Row), code), code));
  ModeButton->SetVisible(true);
}

// Tells whether a cell may be left, and has side effects either way. A blank text is replaced by
// FCellText and still returns false, a valid expression has its mode cell refreshed, and one that
// cannot be evaluated starts the blinking message.
bool TQXQueryEdfForm::CheckCell(int ACol, int ARow) {
  if (FSelectedRows == 0) return true;
  std::string text = FilterListGrid->Cells(ACol, ARow);
  if (Trim(text).empty()) {
    FilterListGrid->SetCells(ACol, ARow, FCellText);
    return false;
  }
  if (ACol == 1 || ARow == 0) return true;
  TQueryEntry e;
  if (ParseEntry(FDataSet, text, e)) {
    const int code = TypeLetterToCode(e.Letter);
    // The edit may have changed the type, so the mode is fitted to the new one. A row with the
    // character mode for "$" whose expression becomes a number reads as '1' and is then shown as
    // equal.
    FilterListGrid->SetCells(1, ARow, ModeCharToName(ModeNameToChar(FilterListGrid->Cells(1, ARow), code), e.Letter));
    return true;
  }
  StartBlink(NavMsg(kNavQueryFormatError));
  return false;
}

void TQXQueryEdfForm::FilterListGridSelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
  if (FSelectedRows == 0) {
    FilterListGrid->SetEditorMode(false);
    return;
  }
  // FLastCol and FLastRow still name the cell being left. If its open editor holds an expression
  // that fails the check, the move is refused and both fields keep their values, so the next
  // attempt checks the same cell again.
  if (FilterListGrid->EditorMode() && FLastCol == 0 && FLastRow >= 1 && (ACol == 1 || ARow != FLastRow) &&
      !CheckCell(FLastCol, FLastRow)) {
    CanSelect = false;
    return;
  }
  FLastCol = ACol;
  FLastRow = ARow;
  FilterListGrid->SetEditorMode(false);
  TGridOptions o = FilterListGrid->Options();
  if (ACol == 1) {
    // Without goEditing the mode cell cannot be typed into; its text changes through CycleMode,
    // which keeps it a name that ModeNameToChar knows.
    o >> goEditing;
    FilterListGrid->SetOptions(o);
    PlaceModeButton(ARow);
  } else {
    // Keeps the text from before the edit, which Escape and a blank cell fall back to.
    FCellText = FilterListGrid->Cells(ACol, ARow);
    ModeButton->SetVisible(false);
    o << goEditing;
    FilterListGrid->SetOptions(o);
  }
}

// Return cycles the mode in column 1; in column 0 it opens the editor, or closes it once the
// expression passes. Setting Key to 0 marks the key as handled, so the grid does not act on it as
// well.
void TQXQueryEdfForm::FilterListGridKeyDown(TObject*, uint16_t& Key, TShiftState) {
  const int col = FilterListGrid->Col(), row = FilterListGrid->Row();
  if (Key == VK_RETURN) {
    // Must come before CheckCell, which may start the message again for the text as it is now.
    StopBlink();
    if (col == 1) {
      CycleMode(row);
    } else if (!FilterListGrid->EditorMode()) {
      FCellText = FilterListGrid->Cells(col, row);
      FilterListGrid->SetEditorMode(true);
    } else if (CheckCell(col, row)) {
      FilterListGrid->SetEditorMode(false);
    }
    Key = 0;
  } else if (Key == VK_ESCAPE && FilterListGrid->EditorMode() && col == 0 && row >= 1) {
    FilterListGrid->SetCells(col, row, FCellText);
    FilterListGrid->SetEditorMode(false);
    Key = 0;
  } else if ((Key == VK_UP || Key == VK_DOWN) && col == 0 && row >= 1 && !CheckCell(col, row)) {
    // CheckCell shows no message for a blank cell, so it is started here to cover that case too.
    StartBlink(NavMsg(kNavQueryFormatError));
    Key = 0;
  }
}

void TQXQueryEdfForm::FilterListGridDblClick(TObject*) {
  if (FilterListGrid->EditorMode()) return;
  // Takes the same path as the Return key, so a double click opens the editor or cycles the mode
  // by the same rules.
  uint16_t key = VK_RETURN;
  FilterListGridKeyDown(FilterListGrid, key, {});
}

// Entering the grid selects its current cell again (the mode button comes back on column 1).
void TQXQueryEdfForm::FilterListGridEnter(TObject*) {
  bool can = true;
  FilterListGridSelectCell(FilterListGrid, FilterListGrid->Col(), FilterListGrid->Row(), can);
}

// Leaving it hides the mode button; an expression cell that fails the check keeps the focus.
void TQXQueryEdfForm::FilterListGridExit(TObject*) {
  ModeButton->SetVisible(false);
  const int row = FilterListGrid->Row();
  if (FilterListGrid->Col() == 0 && row >= 1 && row <= FSelectedRows && !CheckCell(0, row) &&
      FilterListGrid->CanFocus())
    FilterListGrid->SetFocus();
}

// Scrolling moves the cell but not the button, so it is placed again. The focus test matters when
// the button was hidden because its row left the view: it can come back once the row is visible
// again.
void TQXQueryEdfForm::FilterListGridTopLeftChanged(TObject*) {
  if (FilterListGrid->Col() == 1 && (ModeButton->Visible() || FilterListGrid->Focused()))
    PlaceModeButton(FilterListGrid->Row());
}

void TQXQueryEdfForm::AddButtonClick(TObject*) {
  StopBlink();
  ModeButton->SetVisible(false);
  // A pending edit has to be valid before a row is added. CheckCell may start the message, which
  // is why StopBlink runs before it.
  if (FilterListGrid->Col() == 0 && FSelectedRows > 0 && !CheckCell(0, FilterListGrid->Row())) return;
  const int r = FieldsListGrid->Row();
  if (r < 1 || r > FFieldRows) return;
  const std::string name = FieldsListGrid->Cells(0, r);
  if (TypeCodeOf(FDataSet, name) == 0) return;
  AppendRow(name, FDataSet->GetFieldTypeLetter(name));
  FitColumns();
}

void TQXQueryEdfForm::AddAllButtonClick(TObject*) {
  StopBlink();
  ModeButton->SetVisible(false);
  if (FilterListGrid->Col() == 0 && FSelectedRows > 0 && !CheckCell(0, FilterListGrid->Row())) return;
  for (int r = 1; r <= FFieldRows; ++r) {
    if (FieldsListGrid->Cells(1, r) == "Not Support") continue;
    const std::string name = FieldsListGrid->Cells(0, r);
    AppendRow(name, FDataSet->GetFieldTypeLetter(name));
  }
  FitColumns();
}

void TQXQueryEdfForm::RemoveButtonClick(TObject*) {
  StopBlink();
  ModeButton->SetVisible(false);
  FilterListGrid->SetEditorMode(false);
  if (FSelectedRows == 0) return;
  const int r = FilterListGrid->Row();
  // The grid keeps one row below the header, so the last entry is blanked instead of its row being
  // removed.
  if (FSelectedRows == 1) {
    FilterListGrid->SetCells(0, 1, "");
    FilterListGrid->SetCells(1, 1, "");
    FSelectedRows = 0;
  } else {
    // Later entries move up one row over the removed one. With entries A, B, C and row 2 selected,
    // C is copied into row 2, FSelectedRows becomes 2 and the grid shrinks to 3 rows.
    for (int i = r; i < FSelectedRows; ++i)
      for (int c = 0; c < 2; ++c) FilterListGrid->SetCells(c, i, FilterListGrid->Cells(c, i + 1));
    --FSelectedRows;
    FilterListGrid->SetRowCount(FSelectedRows + 1);
  }
  FitColumns();
}

void TQXQueryEdfForm::RemoveAllButtonClick(TObject*) {
  StopBlink();
  FilterListGrid->SetEditorMode(false);
  FilterListGrid->SetRowCount(2);
  FilterListGrid->SetCells(0, 1, "");
  FilterListGrid->SetCells(1, 1, "");
  FSelectedRows = 0;
  ModeButton->SetVisible(false);
  FitColumns();
}

void TQXQueryEdfForm::ModeButtonClick(TObject*) { CycleMode(FilterListGrid->Row()); }

void TQXQueryEdfForm::FieldsListGridDblClick(TObject* Sender) {
  StopBlink();
  AddButtonClick(Sender);
}

// Borrows the title above the fields grid for the message and blanks the other title until
// StopBlink restores both. Calling it while a message is showing replaces the text and restarts
// the count.
void TQXQueryEdfForm::StartBlink(const std::string& Text) {
  FieldsListTitle->SetCaption(Text);
  FilterListTitle->SetCaption("");
  // While the timer runs the title may be red at this moment, so the normal colour is saved only
  // when no blinking is under way.
  if (!Timer1->Enabled()) FTitleColor = FieldsListTitle->Font()->GetColor();
  FBlinkCount = 0;
  Timer1->SetInterval(500);
  Timer1->SetEnabled(true);
}

void TQXQueryEdfForm::StopBlink() {
  if (!Timer1->Enabled()) return;
  Timer1->SetEnabled(false);
  FieldsListTitle->SetCaption(NavMsg(kNavFieldsListTitle));
  FilterListTitle->SetCaption(NavMsg(kNavFilterListTitle));
  FieldsListTitle->Font()->SetColor(FTitleColor);
}

// Counts 0 to 5 alternate red and normal, 6 and 7 leave the message still, and the tick at count 8
// restores the titles. At 500 ms a tick that is about 4.5 seconds.
void TQXQueryEdfForm::Timer1Timer(TObject*) {
  if (FBlinkCount >= 8) {
    StopBlink();
    return;
  }
  if (FBlinkCount <= 5) FieldsListTitle->Font()->SetColor(FBlinkCount % 2 == 0 ? clRed : FTitleColor);
  ++FBlinkCount;
}

// Rebuilds FList from the grid, one line per entry. The edited cell is checked first, so a failing
// expression keeps the dialog open and the old list intact.
void TQXQueryEdfForm::OKBtnClick(TObject*) {
  const int col = FilterListGrid->Col(), row = FilterListGrid->Row();
  if (FSelectedRows > 0 && col == 0 && row >= 1 && !CheckCell(col, row)) return;
  FList->Clear();
  bool sql = false;
  if (FDataSet)
    if (TQXDBDatabaseServer* s = FDataSet->GetDatabaseServer()) {
      TQXBool16 b = 0;
      // If the server cannot answer, sql stays false and the alias lookup goes on with that.
      if (s->IsSQLBased(FDataSet->DatabaseName(), b) == 0) sql = b != 0;
    }
  for (int r = 1; r <= FSelectedRows; ++r) {
    const std::string expr = FilterListGrid->Cells(0, r);
    // The digit needs the type as well as the name: equal is saved as '2' for a character
    // expression and as '1' for a number.
    const char digit = ModeNameToChar(FilterListGrid->Cells(1, r), TypeCodeOf(FDataSet, expr));
    std::string line = expr + ':' + digit;
    TQueryEntry e;
    // Serves as a check only; the parsed parts are not used. It fails without a data set, so
    // FDataSet can be used inside the block.
    if (ParseEntry(FDataSet, expr, e)) {
      // The first field the expression names.
      std::string field = expr;
      size_t p = expr.find_first_not_of('(');
      const std::string chars = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz";
      // Tries each run of letters, digits, spaces and the listed signs until one is a field name.
      // In "SUBSTR(CITY,1,3)" the run "SUBSTR" is no field, so the search goes on to "CITY". If
      // none fits, the whole expression is looked up in the dictionary.
      while (p != std::string::npos && p < expr.size()) {
        const size_t start = expr.find_first_of(chars, p);
        if (start == std::string::npos) break;
        size_t end = expr.find_first_not_of(chars, start);
        const std::string run = Trim(expr.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!run.empty() && FDataSet->Defs().IndexOf(run) >= 0) {
          field = run;
          break;
        }
        p = end;
      }
      const std::string caption = GetDictFieldAlias(FDataSet->DatabaseName(), FDataSet->GetTableName(), field, sql);
      // The caption is stored only when the dictionary has a name other than the field's own. The
      // zero characters separate the parts, and the string is built from a counted character
      // because a literal would end at the zero.
      if (caption != field) line += std::string(1, '\0') + expr + '\0' + caption;
    }
    FList->Add(line);
  }
  SetModalResult(mrOk);
}

void TQXQueryEdfForm::CancelBtnClick(TObject*) { SetModalResult(mrCancel); }

// ---- TQueryListProperty -------------------------------------------------------------------

TPropertyAttributes TQueryListProperty::GetAttributes() const {
  TPropertyAttributes a = TClassProperty::GetAttributes();
  a >> paSubProperties;
  a << paDialog;
  return a;
}

std::string TQueryListProperty::GetValue() const { return NavMsg(kNavSelectedFieldsList); }

// Opens the dialog for the navigator that is, or owns, the edited component, and passes the list
// on only after OK. Without a navigator or a data set, or if the data set will not open, it
// returns and changes nothing.
void TQueryListProperty::Edit() {
  TComponent* c = dynamic_cast<TComponent*>(GetComponent(0));
  TQXNavigator* nav = nullptr;
  // Climbs the owner chain, so the property can also be edited from a component nested inside the
  // navigator.
  for (; c && !nav; c = c->Owner()) nav = dynamic_cast<TQXNavigator*>(c);
  if (!nav || !nav->DataSet()) return;
  TQXDataset* ds = nav->DataSet();
  // Types are found by looking at the open data set, so it is opened for the dialog if need be.
  // The flag makes sure that one which was already open is not closed afterwards.
  const bool wasClosed = !ds->Active();
  if (wasClosed) {
    try {
      ds->Open();
    } catch (const Exception&) { return; }
  }
  auto* form = new TQXQueryEdfForm(ds, nav->FieldList());
  try {
    if (form->ShowModal() == mrOk) {
      nav->SetFieldList(form->EditedList());
      NotifyFormDesigner(nav);
    }
  } catch (...) {
    // The form is freed and the data set put back as it was before the exception goes on to the
    // caller.
    form->Free();
    if (wasClosed) ds->Close();
    throw;
  }
  form->Free();
  if (wasClosed) ds->Close();
}

namespace {
// The constructor of the single static object below does the registration during static
// initialization, so no other code has to call it. The editor applies to the FieldList property of
// TQXNavigator and not to other string lists.
struct TQueryListRegistrar {
  TQueryListRegistrar() {
    RegisterPropertyEditor(
        &TStrings::StaticClass()->TypeInfo, "TQXNavigator", "FieldList",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TQueryListProperty>(Count, Parent); });
  }
} const queryListRegistrar;
} // namespace

} // namespace qxgrids
