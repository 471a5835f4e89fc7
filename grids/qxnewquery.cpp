/*
 * Builds the form in which a user types filter values against a list of fields and turns them into
 * a row condition for one dataset. Field entries become row descriptions, grid row r always
 * belonging to `FRows[r - 1]` and `FConnectors[r - 1]`, so code that reorders one must reorder the
 * others. On OK the cells are checked and written twice, as an expression in the dataset's own
 * language and as an SQL condition with bound parameters. The mode of the dataset and a check box
 * then choose which text is applied. A refused value stops that step before anything is saved or
 * applied, and the form stays open.
 */
#include "grids/qxnewquery.h"

#include <algorithm>

#include "data/qxsql.h"
#include "data/qxtable.h"
#include "grids/qxnavig.h"
#include "grids/qxqueryedf.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"

namespace qxgrids {

QX_BEGIN_CLASS(TQXNewQueryBuilder, "QXNewQuery")
QX_END_CLASS(TQXNewQueryBuilder)

namespace {

// Separates the parts of the caption lines and of the saved query records. Those strings therefore
// hold embedded zeros and must be handled by length, never as C strings.
constexpr char kNul = '\0';

// The English literal and the translated text both count, since either can be stored as a
// connector. Whatever fails this test is treated as OR by `AppendCondition`.
bool IsAndText(const std::string& S) { return S == "AND" || S == NavMsg(kNavAnd); }

// A text between a delimiter it does not hold ("", '', [ ]); empty when there is none.
std::string DelimitedText(const std::string& V) {
  // The delimiters are tried in turn: a text holding a double quote goes between single quotes,
  // and one holding both kinds goes between brackets. A text with both quotes and a bracket cannot
  // be written at all, and the empty result tells the caller so.
  if (V.find('"') == std::string::npos) return '"' + V + '"';
  if (V.find('\'') == std::string::npos) return '\'' + V + '\'';
  if (V.find('[') == std::string::npos && V.find(']') == std::string::npos) return '[' + V + ']';
  return "";
}

// A LIKE pattern for "contains V" with V's own % and _ (and the escape character) escaped.
std::string ContainsPattern(const std::string& V) {
  // For example 50% becomes %50\%%, where the middle percent sign is literal and the outer two are
  // wildcards. The escape character must stay the one named in the `escape` clause that
  // `AppendCondition` writes.
  std::string p = "%";
  for (char c : V) {
    if (c == '%' || c == '_' || c == '\\') p += '\\';
    p += c;
  }
  return p + "%";
}

bool ParseNumber(const std::string& Text, double& Value) {
  const std::string t = Trim(Text);
  return !t.empty() && TryStrToFloat(t, Value);
}

} // namespace

TQXNewQueryBuilder::TQXNewQueryBuilder(TQXNavigator* Navigator, TQXDataset* DataSet, TStrings* FieldList,
                                       TStrings* QueryData, TStrings* DictName, TStrings* BackupDictName, TFont* Font)
    : TForm(Application, 0),
      FNavigator(Navigator),
      FDataSet(DataSet),
      FFieldList(FieldList),
      FQueryData(QueryData),
      FDictName(DictName),
      FBackupDictName(BackupDictName) {
  // Later code relies on this flag when it uses `static_cast` to reach `TQXSQL`. The cast also
  // gives null for a null dataset, which leaves the form in plain filter mode.
  FQueryMode = dynamic_cast<TQXSQL*>(DataSet) != nullptr;
  SetName("QXNewQueryBuilder");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(264);
  auto panel = [this](const char* Name, TWinControl* Parent, TAlign Align) {
    auto* p = new TPanel(this);
    p->SetName(Name);
    p->SetParent(Parent);
    p->SetCaption("");
    p->SetAlign(Align);
    return p;
  };
  Panel3 = panel("Panel3", this, alBottom);
  Panel3->SetHeight(45);
  Panel4 = panel("Panel4", Panel3, alClient);
  Panel5 = panel("Panel5", Panel3, alRight);
  Panel5->SetVisible(false);
  Panel2 = panel("Panel2", this, alBottom);
  Panel2->SetHeight(26);
  Panel1 = panel("Panel1", this, alClient);
  Grid = new TStringGrid(this);
  Grid->SetName("Grid");
  Grid->SetParent(Panel1);
  Grid->SetColCount(5);
  Grid->SetFixedCols(1);
  Grid->SetRowCount(2);
  Grid->SetFixedRows(1);
  Grid->SetColWidths(0, 15);
  TGridOptions o = Grid->Options();
  o << goColSizing << goRowMoving << goTabs << goEditing;
  Grid->SetOptions(o);
  Grid->OnSelectCell = TSelectCellEvent::Bind<&TQXNewQueryBuilder::GridSelectCell>(this);
  Grid->OnKeyPress = TKeyPressEvent::Bind<&TQXNewQueryBuilder::GridKeyPress>(this);
  Grid->OnRowMoved = TMovedEvent::Bind<&TQXNewQueryBuilder::GridRowMoved>(this);
  Grid->OnKeyDown = TKeyEvent::Bind<&TQXNewQueryBuilder::GridKeyDown>(this);
  Grid->OnTopLeftChanged = TNotifyEvent::Bind<&TQXNewQueryBuilder::GridTopLeftChanged>(this);
  Grid->OnDragOver = TDragOverEvent::Bind<&TQXNewQueryBuilder::GridDragOver>(this);
  Grid->OnDragDrop = TDragDropEvent::Bind<&TQXNewQueryBuilder::GridDragDrop>(this);
  auto button = [this](const char* Name, TNotifyEvent Click) {
    auto* b = new TBitBtn(this);
    b->SetName(Name);
    b->SetParent(Panel1);
    b->OnClick = Click;
    return b;
  };
  OK = button("OK", TNotifyEvent::Bind<&TQXNewQueryBuilder::OKClick>(this));
  Cancel = button("Cancel", nullptr);
  Cancel->SetKind(bkCancel);
  Cancel->SetTabStop(false);
  Clear = button("Clear", TNotifyEvent::Bind<&TQXNewQueryBuilder::ClearClick>(this));
  InputBox = new TComboBox(this);
  InputBox->SetName("InputBox");
  InputBox->SetParent(Panel1);
  InputBox->SetStyle(csDropDownList);
  InputBox->SetVisible(false);
  InputBox->SetTabStop(false);
  InputBox->Items()->Add("AND");
  InputBox->Items()->Add("OR");
  InputBox->OnChange = TNotifyEvent::Bind<&TQXNewQueryBuilder::InputBoxChange>(this);
  InputBox->OnKeyDown = TKeyEvent::Bind<&TQXNewQueryBuilder::InputBoxKeyDown>(this);
  MessageBox = new TListBox(this);
  MessageBox->SetName("MessageBox");
  MessageBox->SetParent(Panel2);
  MessageBox->SetColor(clBtnFace);
  OrderLabel = new TLabel(this);
  OrderLabel->SetName("OrderLabel");
  OrderLabel->SetParent(Panel4);
  OrderCombo = new TComboBox(this);
  OrderCombo->SetName("OrderCombo");
  OrderCombo->SetParent(Panel4);
  OrderCombo->SetStyle(csDropDownList);
  QXFilterCheck = new TCheckBox(this);
  QXFilterCheck->SetName("QXFilterCheck");
  QXFilterCheck->SetParent(Panel5);
  OnActivate = TNotifyEvent::Bind<&TQXNewQueryBuilder::FormActivate>(this);

  // Has to come after the controls are made, because it fills the grid, sets captions and sizes
  // the buttons. It can end in the error state, and the constructor still carries on from there.
  FormCreate();
  if (FQueryMode) {
    PrepareOrderBy();
  } else {
    // Without a query there is no order to choose, so the bottom panel goes and the form shrinks
    // by its height.
    Panel3->SetVisible(false);
    SetClientHeight(ClientHeight() - Panel3->Height());
  }
  // The font is set before the row height and the column titles, as both are measured with it.
  if (Font) SetFont(Font);
  Grid->SetDefaultRowHeight(qxfw::FontTextHeight(*this->Font()) + 4);
  SetGridTitles();
  Layout();
}

TQXNewQueryBuilder::~TQXNewQueryBuilder() = default;

// ---- Creation ---------------------------------------------------------------------------------

bool TQXNewQueryBuilder::ParseFieldEntry(const std::string& Text, TRowDesc& Desc) const {
  // An entry reads as expression, colon, mode: "Price:3" gives the expression Price and the mode
  // '3'. Leading blanks and control characters are skipped, and an entry with nothing else is
  // rejected.
  size_t p = 0;
  while (p < Text.size() && static_cast<unsigned char>(Text[p]) < '!') ++p;
  if (p >= Text.size()) return false;
  const size_t colon = Text.find(':', p);
  Desc.Expression = Text.substr(p, colon == std::string::npos ? std::string::npos : colon - p);
  Desc.Letter = ExpressionTypeLetter(FDataSet, Desc.Expression);
  // Character, date, logical and number are the types that the value checks in `AppendCondition`
  // can handle. On this return the description is already partly filled, so the caller has to drop
  // it.
  if (Desc.Letter != 'C' && Desc.Letter != 'D' && Desc.Letter != 'L' && Desc.Letter != 'N') return false;
  Desc.Mode = 0;
  if (colon != std::string::npos) {
    // The first 1, 2 or 3 anywhere after the colon counts. An entry without one keeps mode 0,
    // which `FormCreate` later takes as a reason not to show the row.
    const size_t d = Text.find_first_of("123", colon);
    if (d != std::string::npos) Desc.Mode = Text[d];
  }
  return true;
}

// Each line of the list is a name, a zero character and a caption. The search runs to the end, so
// with duplicate names the last one wins. A null list or an unknown name gives the name itself.
std::string TQXNewQueryBuilder::LookupCaption(TStrings* List, const std::string& Name) const {
  std::string caption = Name;
  for (int i = 0; List && i < List->Count(); ++i) {
    const std::string& line = List->Get(i);
    const size_t z = line.find(kNul);
    if (z != std::string::npos && line.substr(0, z) == Name) caption = line.substr(z + 1);
  }
  return caption;
}

void TQXNewQueryBuilder::FormCreate() {
  Grid->SetEnabled(true);
  FError = false;
  FFirstActivation = true;
  // No row is current yet, so the next `GridSelectCell` on a data row sees a change of row and
  // writes the titles of the value columns.
  FLastRow = FLastCol = -1;
  FRows.clear();
  // With no open dataset there are no fields to fall back on, so this ends in the error state
  // without trying `UseAllFields`.
  if (!FDataSet || !FDataSet->Active()) {
    FError = true;
    Grid->SetEnabled(false);
    return;
  }
  if (FFieldList->Count() == 0) {
    Grid->SetEnabled(false);
    FError = true;
    // `UseAllFields` calls back into this method, and the flag stops the two from calling each
    // other without end. The nested pass sets the final state, so the outer one must return
    // without touching it.
    if (!FInAllFields) UseAllFields();
    return;
  }
  Grid->SetRowCount(FFieldList->Count() + 1);
  for (int i = 0; i < FFieldList->Count(); ++i) {
    TRowDesc d;
    if (!ParseFieldEntry(FFieldList->Get(i), d)) continue;
    if (!d.Mode) InputBox->Items()->Add(NavMsg(kNavFieldTypeError));
    FRows.push_back(d);
  }
  // Only rows with a mode are shown.
  std::vector<TRowDesc> shown;
  for (const TRowDesc& d : FRows)
    if (d.Mode) shown.push_back(d);
  if (shown.empty()) {
    if (!FInAllFields) UseAllFields();
    return;
  }
  // From here each row has a mode and the row numbers have no gaps. The row count set above was an
  // upper bound and is now cut to the rows that are shown.
  FRows = shown;
  Grid->SetRowCount(int(FRows.size()) + 1);
  for (int r = 1; r <= int(FRows.size()); ++r) {
    const std::string& e = FRows[size_t(r - 1)].Expression;
    std::string caption;
    // After `UseAllFields` the ordinary caption list has been emptied, so the captions come from
    // the backup list.
    if (FBuilderMade)
      caption = LookupCaption(FBackupDictName, e);
    else if (FDictName && FDictName->Count() > 0)
      caption = LookupCaption(FDictName, e);
    else
      caption = LookupCaption(FBackupDictName, e);
    Grid->SetCells(2, r, caption);
    for (int c : {1, 3, 4}) Grid->SetCells(c, r, "");
  }
  // Also sizes `FConnectors` to the number of rows, so it must run before `ShowConnectors`, which
  // indexes that vector by row.
  RestoreQueryData();
  const TRowDesc& first = FRows.front();
  ShowMessageLine(
      Format(NavMsg(kNavTypeAndQueryMode), {TypeLetterToName(first.Letter), ModeCharToName(first.Mode, first.Letter)}));
  ShowConnectors(false);
  SetCaption(NavMsg(kNavNewQueryBuilder));
  OK->SetCaption(NavMsg(kNavOK));
  Cancel->SetCaption(NavMsg(kNavCancel));
  Clear->SetCaption(NavMsg(kNavClear));
  OrderLabel->SetCaption(NavMsg(kNavOrderBy));
  QXFilterCheck->SetCaption(NavMsg(kNavUseFilter));
  TControl* buttons[] = {OK, Cancel, Clear};
  qxfw::SameSizeButtons(buttons);
  Grid->SetEnabled(true);
  FError = false;
}

// Replaces the contents of the lists given to the constructor: the field list gets one entry with
// mode '1' for each field of a usable type, and saved query data is dropped because it described
// other rows.
void TQXNewQueryBuilder::UseAllFields() {
  FBuilderMade = true;
  FFieldList->Clear();
  FQueryData->Clear();
  FDictName->Clear();
  const TQXDataSetDefs& defs = FDataSet->Defs();
  for (int i = 0; i < defs.GetCount(); ++i) {
    const std::string& name = defs.GetItem(i)->Name;
    const char l = FDataSet->GetFieldTypeLetter(name);
    if (l == 'C' || l == 'D' || l == 'L' || l == 'N') FFieldList->Add(name + ":1");
  }
  // Once only: a second pass that again finds nothing usable ends in the error state.
  if (FFieldList->Count() > 0 && !FInAllFields) {
    FInAllFields = true;
    FormCreate();
    FInAllFields = false;
    // Rows mean that the nested `FormCreate` ran to its end, enabled the grid and cleared the
    // error flag. Falling through would undo that.
    if (!FRows.empty()) return;
  }
  FLastMessage = NavMsg(kNavNoLegalField);
  // The form is not on screen during construction, so the message waits in this list until
  // `FormActivate` shows it.
  FPending.push_back(FLastMessage);
  FError = true;
  Grid->SetEnabled(false);
}

int TQXNewQueryBuilder::RowCountWithMode() const { return int(FRows.size()); }

void TQXNewQueryBuilder::SetGridTitles() {
  Grid->SetCells(1, 0, NavMsg(kNavConditionTitle));
  Grid->SetCells(2, 0, NavMsg(kNavFieldsTitle));
  Grid->SetCells(3, 0, NavMsg(kNavQueryValueTitle));
  Grid->SetCells(4, 0, "");
  const TFont& f = *Font();
  Grid->SetColWidths(1, qxfw::FontTextWidth(f, NavMsg(kNavConditionTitle)) + 30);
  Grid->SetColWidths(2, qxfw::FontTextWidth(f, NavMsg(kNavFieldsTitle)) + 50);
  // From ten grid rows on, the client width is taken, which leaves out the space of a vertical
  // scroll bar.
  const int W = Grid->RowCount() < 10 ? Grid->Width() : Grid->ClientWidth();
  // The two value columns share what the others leave. With a width of 400 and columns of 15, 80
  // and 120, that is (400 - 15 - 80 - 120 - 8) / 2 = 88 pixels each, and never less than 20.
  const int rest = std::max(20, (W - Grid->ColWidths(0) - Grid->ColWidths(1) - Grid->ColWidths(2) - 8) / 2);
  Grid->SetColWidths(3, rest);
  Grid->SetColWidths(4, rest);
}

void TQXNewQueryBuilder::PrepareOrderBy() {
  auto* q = static_cast<TQXSQL*>(FDataSet);
  OrderCombo->Items()->Clear();
  // The position of these two entries matters: `ApplyFilter` takes index 0 as "leave the order
  // alone" and passes any later entry on, including the empty one after it.
  OrderCombo->Items()->Add(NavMsg(kNavOrderByNoChange));
  OrderCombo->Items()->Add("");
  if (!q->Active()) return;
  Panel3->SetClientHeight(OrderCombo->Height() + 20);
  // A query with its own where text or joined tables is tied to the filter path: the box is
  // checked and cannot be changed. `BuildTexts` and `ApplyFilter` both read this state.
  const bool own = !q->OwnWhereText().empty() || !q->GetJoinedTablesText().empty();
  QXFilterCheck->SetChecked(own);
  QXFilterCheck->SetEnabled(!own);
  const TQXDataSetDefs& defs = q->Defs();
  for (int i = 0; i < defs.GetCount(); ++i) {
    const TQXFieldDef* d = defs.GetItem(i);
    // Computed and constant columns have no table column that an order could name, so they are not
    // offered.
    if (!d->HasOrigin() || d->IsExpression() || d->IsConstant()) continue;
    OrderCombo->Items()->Add(qxfw::FileBaseName(d->GetOriginTable()) + "." + d->GetOriginField());
  }
  const std::string current = q->GetOrderByText();
  // An empty order, or one that is not in the list, selects entry 0, so that pressing OK does not
  // replace an order the list cannot show.
  const int at = current.empty() ? -1 : OrderCombo->Items()->IndexOf(current);
  OrderCombo->SetItemIndex(at > 0 ? at : 0);
}

// ---- Query data -------------------------------------------------------------------------------

void TQXNewQueryBuilder::SaveQueryData() {
  // A record is eight parts, each closed by a zero character: expression, mode, type letter,
  // connector, "3", first value, "4", second value. The two digits are the grid columns of the
  // values. `RestoreQueryData` checks this layout, so both methods have to change together.
  FQueryData->Clear();
  for (int r = 1; r <= int(FRows.size()); ++r) {
    const TRowDesc& d = FRows[size_t(r - 1)];
    if (!d.Mode) {
      FQueryData->Add("ErrorData");
      continue;
    }
    // The row's own expression, so that the record finds its row again.
    std::string line = d.Expression + kNul + d.Mode + kNul + d.Letter + kNul + FConnectors[size_t(r - 1)] + kNul + '3' +
                       kNul + Grid->Cells(3, r) + kNul + '4' + kNul + Grid->Cells(4, r) + kNul;
    FQueryData->Add(line);
  }
}

void TQXNewQueryBuilder::RestoreQueryData() {
  const int n = int(FRows.size());
  // Starts from AND for each row, so a row without a matching record still has a connector.
  FConnectors.assign(size_t(n), NavMsg(kNavAnd));
  for (int r = 1; r <= n; ++r) Grid->SetCells(1, r, "");
  for (int r = 1; r <= n && FQueryData->Count() > 0; ++r) {
    const TRowDesc& d = FRows[size_t(r - 1)];
    if (!d.Mode) continue;
    for (int i = 0; i < FQueryData->Count(); ++i) {
      const std::string& line = FQueryData->Get(i);
      if (line == "ErrorData" || line.find(kNul) == std::string::npos) continue;
      std::vector<std::string> parts;
      size_t s = 0;
      // Splits at the zero characters. Text after the last one is dropped, which loses nothing
      // from a saved record because its last part is closed too.
      for (size_t z = line.find(kNul); z != std::string::npos; z = line.find(kNul, s)) {
        parts.push_back(line.substr(s, z - s));
        s = z + 1;
      }
      if (parts.size() < 2 || parts[0] != d.Expression || parts[1] != std::string(1, d.Mode)) continue;
      // A record that names this field and mode but has another layout ends the search for the
      // row, whose cells are then left as they were.
      if (parts.size() < 8 || parts[2] != std::string(1, d.Letter) || parts[4] != "3" || parts[6] != "4") break;
      // A record is taken only when its position equals the row number. With Price:3 in rows 1 and
      // 2, row 2 passes over the first record and takes the second, so duplicate fields keep
      // separate values.
      if (i + 1 == r) {
        Grid->SetCells(1, r, parts[3]);
        Grid->SetCells(3, r, parts[5]);
        Grid->SetCells(4, r, parts[7]);
      }
    }
  }
  // Column 1 was used as a carrier for the restored connectors. They move to `FConnectors` here,
  // before `ShowConnectors` blanks some of those cells.
  for (int r = 1; r <= n; ++r) {
    const std::string c = Grid->Cells(1, r);
    FConnectors[size_t(r - 1)] = c.empty() ? NavMsg(kNavAnd) : c;
  }
  ShowConnectors(false);
}

// ---- Connectors -------------------------------------------------------------------------------

int TQXNewQueryBuilder::FirstValueRow() const {
  // A row counts as soon as one of its value cells holds text, valid or not. The result is -1 when
  // no row has any.
  for (int r = 1; r <= int(FRows.size()); ++r)
    if (!Grid->Cells(3, r).empty() || !Grid->Cells(4, r).empty()) return r;
  return -1;
}

// `FConnectors` is the store and column 1 just a view of it. With values in rows 2 and 3, row 3
// shows its connector and row 2, having nothing before it to join, shows one only when `WithFirst`
// is set.
int TQXNewQueryBuilder::ShowConnectors(bool WithFirst) {
  const int first = FirstValueRow();
  for (int r = 1; r <= int(FRows.size()); ++r) {
    const bool values = !Grid->Cells(3, r).empty() || !Grid->Cells(4, r).empty();
    if (!values || (r == first && !WithFirst))
      Grid->SetCells(1, r, "");
    else
      Grid->SetCells(1, r, FConnectors[size_t(r - 1)]);
  }
  return first;
}

// A blank cell means that the connector is hidden, not that there is none, so blanks leave the
// store alone. Call this before `ShowConnectors`, which would overwrite a connector not yet
// stored.
void TQXNewQueryBuilder::CopyConnectors() {
  for (int r = 1; r <= int(FRows.size()); ++r)
    if (!Grid->Cells(1, r).empty()) FConnectors[size_t(r - 1)] = Grid->Cells(1, r);
}

// ---- The two texts ----------------------------------------------------------------------------

std::string TQXNewQueryBuilder::SQLNameOf(const TRowDesc& Desc) const {
  if (!FQueryMode) return Desc.Expression;
  const TQXDataSetDefs& defs = FDataSet->Defs();
  const int i = defs.IndexOf(Desc.Expression);
  // An empty name means that the field cannot be named in SQL. `AppendCondition` turns it into a
  // refusal of the SQL text alone.
  if (i < 0) return "";
  const TQXFieldDef* d = defs.GetItem(i);
  if (!d->HasOrigin() || d->IsExpression() || d->IsConstant()) return "";
  // Names from the database's own description of the columns; quoted only when not plain.
  auto name = [](const std::string& N) { return IsPlainSQLName(N) ? N : QuoteSQLName(N); };
  return name(qxfw::FileBaseName(d->GetOriginTable())) + "." + name(d->GetOriginField());
}

// Adds one row to both texts. Each text has its own refusal, so a value that cannot be written in
// one can still serve the other. Text is appended even after a refusal, so the refusal must be
// looked at before either text is used.
void TQXNewQueryBuilder::AppendCondition(int Row) {
  if (Row < 1 || Row > int(FRows.size())) return;
  const TRowDesc& d = FRows[size_t(Row - 1)];
  if (!d.Mode) return;
  const bool isAnd = IsAndText(FConnectors[size_t(Row - 1)]);
  const std::string langConn = isAnd ? " .and. " : " .or. ";
  const std::string sqlConn = isAnd ? " and " : " or ";
  // Relies on column 1 as `ShowConnectors` left it. The first valued row needs no connector on
  // screen, and the tests for an empty text below keep one from being written in front of it.
  const bool connect = Row == FirstValueRow() || !Grid->Cells(1, Row).empty();
  const std::string E = d.Expression;
  const std::string V = Grid->Cells(3, Row), W = Grid->Cells(4, Row);
  const bool range = d.Mode == '3' && d.Letter != 'L';
  // The second value counts in range mode alone. A row in another mode with text just in column 4
  // adds no condition.
  const bool hasV = !V.empty(), hasW = range && !W.empty();
  if (!hasV && !hasW) return;

  // Values checked and written as data.
  std::string lv, lw; // language forms
  Variant bv, bw;     // bound values
  auto refuseLang = [this] {
    // The first refusal is kept, so the message shown belongs to the topmost row with a problem.
    // Zero means that nothing was refused.
    if (!FLanguageRefusal) FLanguageRefusal = kNavDataIsNotValid;
  };
  auto refuseSQL = [this](int Id) {
    if (!FSQLRefusal) FSQLRefusal = Id;
  };
  auto check = [&](const std::string& Text, std::string& Lang, Variant& Bound) {
    switch (d.Letter) {
      case 'C':
        Lang = DelimitedText(Text);
        // A text that no delimiter fits is refused for the language alone, since the SQL side
        // binds it as a parameter and needs no quoting.
        if (Lang.empty()) refuseLang();
        Bound = Variant(Text);
        break;
      case 'N': {
        double v = 0;
        if (!ParseNumber(Text, v)) {
          refuseLang();
          refuseSQL(kNavDataIsNotValid);
          break;
        }
        // The parsed number is written, not the typed text, so nothing but a number gets into the
        // expression.
        Lang = FloatToStr(v);
        Bound = Variant(v);
        break;
      }
      case 'D': {
        // The text is put between quotes in an expression that is evaluated just below, so the
        // characters are limited first. No quote can get through and end the string early.
        bool ok = !Trim(Text).empty() && Text.find_first_not_of("./-0123456789 ") == std::string::npos;
        std::string stamp;
        // The dataset's language reads the typed date and hands it back as year, month and day
        // digits. A stamp of 20240305 is split into 2024, 03 and 05, proved to be a real day, and
        // bound as 2024-03-05.
        if (ok) stamp = Trim(EvalExpressionText(FDataSet, "DTOS(CTOD(\"" + Trim(Text) + "\"))"));
        int y = 0, m = 0, dd = 0;
        TDateTime date = 0; // checked only: a real day
        ok = ok && stamp.size() == 8 && TryStrToInt(stamp.substr(0, 4), y) && TryStrToInt(stamp.substr(4, 2), m) &&
             TryStrToInt(stamp.substr(6, 2), dd) && TryEncodeDate(y, m, dd, date);
        if (!ok) {
          refuseLang();
          refuseSQL(kNavDataIsNotValid);
          break;
        }
        Lang = "CTOD(\"" + Trim(Text) + "\")";
        // A whole date, bound as its ISO text: SQLite keeps dates as that text, and the server
        // types an untyped parameter from the column it is compared with.
        Bound = Variant(stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2));
        break;
      }
      // No value is written for a logical field, as its condition is the field itself or its
      // negation. The English and the translated words are both accepted.
      case 'L':
        if (Text != "True" && Text != "False" && Text != NavMsg(kNavTrue) && Text != NavMsg(kNavFalse)) {
          refuseLang();
          refuseSQL(kNavDataIsNotValid);
        }
        break;
    }
  };
  if (hasV) check(V, lv, bv);
  if (hasW) check(W, lw, bw);

  // The language text.
  std::string lang;
  if (d.Letter == 'L') {
    lang = V == "True" || V == NavMsg(kNavTrue) ? E : "!(" + E + ")";
  } else if (!range) {
    // Mode '1' on a character field asks whether the text is contained in it. The remaining cases
    // that are not ranges compare for equality.
    lang = d.Letter == 'C' && d.Mode == '1' ? lv + "$" + E : E + "=" + lv;
  } else if (hasV && hasW) {
    // The brackets keep the two limits together when a neighbouring row is joined with OR: 10 and
    // 20 give (Price>=10 .and. Price<=20).
    lang = "(" + E + ">=" + lv + " .and. " + E + "<=" + lw + ")";
  } else if (hasV) {
    lang = E + ">=" + lv;
  } else {
    lang = E + "<=" + lw;
  }
  if (!FLanguageText.empty() && connect) FLanguageText += langConn;
  FLanguageText += lang;

  // The SQL condition: the values are parameters.
  const std::string N = SQLNameOf(d);
  // The language text is already complete at this point, so a field without an SQL name still
  // works when the filter path is chosen.
  if (N.empty()) {
    refuseSQL(kNavNotSupport);
    return;
  }
  // Stores the value and returns its placeholder, numbered by the count so far: QXFILTER1,
  // QXFILTER2 and so on. `ApplyFilter` hands `FBound` over together with the text that holds these
  // names.
  auto param = [this](char Letter, const Variant& Value) {
    TQXSQLMacroValue p;
    p.Name = "QXFILTER" + IntToStr(int(FBound.size()) + 1);
    p.Letter = Letter;
    p.Value = Value;
    FBound.push_back(p);
    return ":" + p.Name;
  };
  std::string sql;
  if (d.Letter == 'L') {
    sql = V == "True" || V == NavMsg(kNavTrue) ? N : "not " + N;
  } else if (!range) {
    // The pattern is built from the cell text, not from `bv`, because the wildcards belong in the
    // bound value. The doubled backslash is a single one in the SQL.
    if (d.Letter == 'C' && d.Mode == '1')
      sql = N + " like " + param('C', Variant(ContainsPattern(V))) + " escape '\\'";
    else
      sql = N + "=" + param(d.Letter, bv);
  } else if (hasV && hasW) {
    // Taken in a statement of its own because C++ does not fix the order in which operands of +
    // are evaluated. With both calls in one expression, the numbers of the two limits could swap.
    const std::string a = param(d.Letter, bv);
    sql = "(" + N + ">=" + a + " and " + N + "<=" + param(d.Letter, bw) + ")";
  } else if (hasV) {
    sql = N + ">=" + param(d.Letter, bv);
  } else {
    sql = N + "<=" + param(d.Letter, bw);
  }
  if (!FSQLText.empty() && connect) FSQLText += sqlConn;
  FSQLText += sql;
}

// Rebuilds both texts, the bound values and the refusals from the cells. The result is the refusal
// of the text that will be applied, or 0, so a problem in the unused text does not block OK.
int TQXNewQueryBuilder::BuildTexts() {
  FLanguageText.clear();
  FSQLText.clear();
  FBound.clear();
  FLanguageRefusal = FSQLRefusal = 0;
  for (int r = 1; r <= int(FRows.size()); ++r)
    if (!Grid->Cells(3, r).empty() || !Grid->Cells(4, r).empty()) AppendCondition(r);
  const bool useSQL = FQueryMode && !QXFilterCheck->Checked();
  return useSQL ? FSQLRefusal : FLanguageRefusal;
}

void TQXNewQueryBuilder::CheckNumberCell(int Row, int Col) {
  // The test on row and column lets callers pass the last position even when it is still -1.
  if (Row < 1 || Row > int(FRows.size()) || (Col != 3 && Col != 4) || FRows[size_t(Row - 1)].Letter != 'N') return;
  const std::string t = Grid->Cells(Col, Row);
  double v;
  if (ParseNumber(t, v)) return;
  // Tells an unfinished number from a foreign text: "1e" is made of number characters alone, while
  // "12x" is not. This method just reports; refusing a value is up to `AppendCondition`.
  const bool atEnd = t.find_first_not_of("+-.0123456789Ee ") == std::string::npos;
  ShowMessageLine(NavMsg(atEnd ? kNavInputError : kNavUnknownInputError));
}

void TQXNewQueryBuilder::ShowMessageLine(const std::string& Text) {
  FLastMessage = Text;
  MessageBox->Items()->Clear();
  MessageBox->Items()->Add(Text);
}

// ---- OK and Clear -----------------------------------------------------------------------------

void TQXNewQueryBuilder::OKClick(TObject*) {
  if (FError) return;
  // The box and the cell editor are closed before any cell is read. The connectors are then stored
  // and shown again without the first, which is the state of column 1 that `AppendCondition`
  // expects.
  HideInputBox();
  Grid->SetEditorMode(false);
  if (Grid->CanFocus()) Grid->SetFocus();
  CopyConnectors();
  ShowConnectors(false);
  for (int r = 1; r <= int(FRows.size()); ++r)
    if (!Grid->Cells(3, r).empty() || !Grid->Cells(4, r).empty()) {
      CheckNumberCell(r, 3);
      CheckNumberCell(r, 4);
    }
  if (const int refusal = BuildTexts()) {
    // Nothing is applied: the typed values could not stay data.
    ShowMessageLine(NavMsg(refusal));
    return;
  }
  // Saved only once the values have passed, so a refused attempt leaves the earlier query data in
  // place.
  SaveQueryData();
  ApplyFilter();
  SetModalResult(mrOk);
}

void TQXNewQueryBuilder::ApplyFilter() {
  // The navigator's begin and end queries enclose the change. The end query runs on the normal
  // path and, through the outer handler, before an exception is passed on.
  if (FNavigator && !FNavigator->BeginQuery()->GetSource().empty()) FNavigator->BeginQuery()->ExecuteWith(FDataSet);
  auto endQuery = [this] {
    if (FNavigator && !FNavigator->EndQuery()->GetSource().empty()) FNavigator->EndQuery()->ExecuteWith(FDataSet);
  };
  try {
    if (!FQueryMode) {
      FDataSet->SetFilter(FLanguageText);
    } else {
      auto* q = static_cast<TQXSQL*>(FDataSet);
      // Left unset for entry 0, which stands for no change. An empty string is a different value,
      // and comes from the blank entry.
      Variant order;
      if (OrderCombo->ItemIndex() > 0) order = Variant(OrderCombo->Items()->Get(OrderCombo->ItemIndex()));
      try {
        if (QXFilterCheck->Checked()) {
          q->SetFilter(FLanguageText);
          q->SetWhereAndOrder(Variant(), order);
        } else {
          // The condition moves into the query itself, so an earlier filter is removed first.
          // Otherwise it would go on restricting the new result.
          q->SetFilter("");
          q->SetWhereAndOrder(Variant(FSQLText), order, FBound);
        }
      } catch (const Exception& e) {
        // A failing query is reported here and the dataset reactivated, so `OKClick` goes on and
        // closes the form. A failure in plain filter mode is not caught here and reaches the
        // caller of `ApplyFilter`.
        qxfw::ShowDataSetError(e.Message);
        q->Reactivate();
      }
    }
  } catch (...) {
    endQuery();
    throw;
  }
  endQuery();
}

void TQXNewQueryBuilder::ClearClick(TObject*) {
  HideInputBox();
  Grid->SetEditorMode(false);
  for (int r = 1; r <= int(FRows.size()); ++r) {
    Grid->SetCells(3, r, "");
    Grid->SetCells(4, r, "");
    Grid->SetCells(1, r, "");
  }
  FConnectors.assign(FRows.size(), NavMsg(kNavAnd));
  // The saved records go as well, but the dataset is not touched: a filter already applied stays
  // until OK is pressed with the empty grid.
  FQueryData->Clear();
  if (Grid->CanFocus()) Grid->SetFocus();
  if (Grid->RowCount() > 1) {
    Grid->SetCol(1);
    Grid->SetRow(1);
  }
  ShowConnectors(false);
}

void TQXNewQueryBuilder::FormActivate(TObject*) {
  // Activation can happen again each time the form regains focus, while the messages and the
  // starting cell are meant for the first time.
  if (!FFirstActivation) return;
  FFirstActivation = false;
  if (Grid->Enabled() && Grid->CanFocus())
    Grid->SetFocus();
  else if (Cancel->CanFocus())
    Cancel->SetFocus();
  const bool hadMessages = !FPending.empty();
  for (const std::string& m : FPending) qxfw::ShowMessageKind("", m, qxfw::ikNone);
  FPending.clear();
  if (!hadMessages && !FError && Grid->RowCount() > 1) {
    Grid->SetCol(1);
    Grid->SetRow(1);
  }
  OK->SetEnabled(!FError && Grid->Enabled());
  Clear->SetEnabled(!FError && Grid->Enabled());
}

// ---- Editing the grid -------------------------------------------------------------------------

void TQXNewQueryBuilder::GridSelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
  if (ARow < 1 || ARow > int(FRows.size()) || ACol < 1) return;
  const TRowDesc& d = FRows[size_t(ARow - 1)];
  // Column 4 is the upper limit of a range, so the other modes cannot enter it.
  if (ACol == 4 && d.Mode != '3') {
    CanSelect = false;
    return;
  }
  if (Grid->EditorMode() && ARow != FLastRow && ACol != FLastCol) CheckNumberCell(FLastRow, FLastCol);
  CopyConnectors();
  const int first = FirstValueRow();
  // The first valued row also shows its connector when the chosen row is at or above it and
  // `FFirstKey` is clear. With the first value in row 3, selecting row 2 reveals the connector of
  // row 3, which would be needed once row 2 gets a value.
  ShowConnectors(!(first < 0 || ARow > first || FFirstKey));
  // Kept so that Escape can put it back. A connector is read from the store because its cell may
  // be blank at this moment.
  FCellText = ACol == 1 ? FConnectors[size_t(ARow - 1)] : Grid->Cells(ACol, ARow);
  HideInputBox();
  Grid->SetEditorMode(false);
  if (ARow != FLastRow) {
    if (!d.Mode) {
      ShowMessageLine(NavMsg(kNavTypeError));
      FLastRow = ARow;
      FLastCol = ACol;
      return;
    }
    Grid->SetCells(3, 0, "");
    Grid->SetCells(4, 0, "");
    if (d.Mode == '3' && d.Letter != 'L') {
      Grid->SetCells(3, 0, NavMsg(kNavStartValue));
      Grid->SetCells(4, 0, NavMsg(kNavEndValue));
    } else {
      Grid->SetCells(3, 0, NavMsg(kNavStartValue));
    }
  }
  FLastRow = ARow;
  FLastCol = ACol;
  ShowMessageLine(Format(NavMsg(kNavTypeAndQueryMode), {TypeLetterToName(d.Letter), ModeCharToName(d.Mode, d.Letter)}));
  TGridOptions o = Grid->Options();
  // Column 2 holds the field captions, which are not to be typed over, so editing is switched off
  // there and on again elsewhere.
  if (ACol == 2)
    o >> goEditing;
  else
    o << goEditing;
  Grid->SetOptions(o);
}

void TQXNewQueryBuilder::ShowInputBox(int ACol, int ARow, const std::vector<std::string>& Items,
                                      const std::string& Current) {
  InputBox->Items()->Clear();
  for (const std::string& s : Items) InputBox->Items()->Add(s);
  int at = 0;
  for (int i = 0; i < int(Items.size()); ++i)
    if (Items[size_t(i)] == Current) at = i;
  // The position must be set before the two calls below: `PlaceInputBox` and `InputBoxChange` do
  // nothing while the column is negative.
  FInputCol = ACol;
  FInputRow = ARow;
  InputBox->SetItemIndex(at);
  PlaceInputBox();
  InputBox->BringToFront();
  if (InputBox->CanFocus()) InputBox->SetFocus();
  // Writes the preselected item to the cell at once, so leaving the box without a change still
  // stores what it shows.
  InputBoxChange(InputBox);
}

// The input box over its cell; while the cell is scrolled out of view the box is hidden.
void TQXNewQueryBuilder::PlaceInputBox() {
  if (FInputCol < 0) return;
  const TRect r = Grid->CellRect(FInputCol, FInputRow);
  // The cell is scrolled away. The position is kept, so a later scroll back brings the box into
  // view again.
  if (r.Width() <= 0 || r.Height() <= 0) {
    InputBox->SetVisible(false);
    return;
  }
  // The cell rectangle is relative to the grid, while the box is a child of the same panel as the
  // grid, so the grid's own offset is added.
  InputBox->SetBounds(Grid->Left() + r.Left + 2, Grid->Top() + r.Top + 2, Grid->ColWidths(FInputCol), r.Height());
  InputBox->SetVisible(true);
}

void TQXNewQueryBuilder::HideInputBox() {
  InputBox->SetVisible(false);
  // Forgetting the position as well keeps `GridTopLeftChanged` from showing a closed box again.
  FInputCol = FInputRow = -1;
}

void TQXNewQueryBuilder::GridKeyPress(TObject*, char& Key) {
  FFirstKey = false;
  const int col = Grid->Col(), row = Grid->Row();
  if (row < 1 || row > int(FRows.size()) || col < 1 || col == 2 || Key == '\t') return;
  const TRowDesc& d = FRows[size_t(row - 1)];
  if (Key == 27) {
    if (Grid->EditorMode()) {
      if (col == 1)
        FConnectors[size_t(row - 1)] = FCellText;
      else
        Grid->SetCells(col, row, FCellText);
      Grid->SetEditorMode(false);
    }
    Key = 0;
    return;
  }
  const bool logical = col == 3 && d.Letter == 'L';
  // Connectors and logical values are chosen from a list instead of typed, so the key opens the
  // box and is then used up.
  if (col == 1 || logical) {
    std::vector<std::string> items;
    if (col == 1)
      items = {NavMsg(kNavAnd), NavMsg(kNavOr)};
    else
      items = {"", NavMsg(kNavTrue), NavMsg(kNavFalse)};
    // Enter opens the box on the present value, while a letter picks an entry: A or O for a
    // connector, T for true, N or F for false. Any other key starts a logical cell on the blank
    // entry, and a connector on its stored value.
    std::string current = Key == '\r' ? Grid->Cells(col, row) : "";
    const char k = char(std::toupper(static_cast<unsigned char>(Key)));
    if (col == 1 && (k == 'A' || k == 'O')) current = items[k == 'A' ? 0 : 1];
    if (logical && (k == 'T' || k == 'N' || k == 'F')) current = items[k == 'T' ? 1 : 2];
    if (current.empty() && col == 1) current = FConnectors[size_t(row - 1)];
    ShowInputBox(col, row, items, current);
    Key = 0;
    return;
  }
  // Control characters such as Backspace pass through to the editor, and the filters below see
  // printable keys alone.
  if (static_cast<unsigned char>(Key) < ' ') return;
  // In ASCII the range from '.' to '9' is the point, the slash and the ten digits.
  if (d.Letter == 'D' && !(Key >= '.' && Key <= '9')) Key = 0;
  if (d.Letter == 'N' && std::string("+-.0123456789Ee").find(Key) == std::string::npos) Key = 0;
}

void TQXNewQueryBuilder::InputBoxChange(TObject*) {
  if (FInputCol < 0) return;
  const std::string text = InputBox->ItemIndex() >= 0 ? InputBox->Items()->Get(InputBox->ItemIndex()) : "";
  Grid->SetCells(FInputCol, FInputRow, text);
  if (FInputCol == 1) FConnectors[size_t(FInputRow - 1)] = text;
}

void TQXNewQueryBuilder::InputBoxKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT) {
    const uint16_t k = Key;
    // Has to run before `HideInputBox`, which forgets the cell that the box belongs to.
    if (k == VK_ESCAPE && FInputCol >= 0) {
      if (FInputCol == 1)
        FConnectors[size_t(FInputRow - 1)] = FCellText;
      else
        Grid->SetCells(FInputCol, FInputRow, FCellText);
      // The cell is put back along with the store, or `CopyConnectors` below would read the
      // abandoned choice back in.
      if (FInputCol == 1) Grid->SetCells(1, FInputRow, FCellText);
    }
    HideInputBox();
    if (Grid->CanFocus()) Grid->SetFocus();
    Grid->SetEditorMode(false);
    CopyConnectors();
    if (k == VK_LEFT && Grid->Col() > 1) Grid->SetCol(Grid->Col() - 1);
    if (k == VK_RIGHT && Grid->Col() < 3) Grid->SetCol(Grid->Col() + 1);
    Key = 0;
  }
}

void TQXNewQueryBuilder::GridRowMoved(TObject*, int FromIndex, int ToIndex) {
  if (FromIndex < 1 || ToIndex < 1 || FromIndex > int(FRows.size()) || ToIndex > int(FRows.size())) return;
  const TRowDesc d = FRows[size_t(FromIndex - 1)];
  const std::string c = FConnectors[size_t(FromIndex - 1)];
  FRows.erase(FRows.begin() + (FromIndex - 1));
  // `ToIndex` is the final position, so the same index is right in both directions after the
  // erase. Moving row 1 to 3 in A, B, C leaves B, C, and inserting at index 2 gives B, C, A.
  FRows.insert(FRows.begin() + (ToIndex - 1), d);
  FConnectors.erase(FConnectors.begin() + (FromIndex - 1));
  FConnectors.insert(FConnectors.begin() + (ToIndex - 1), c);
  // The field list follows the rows (their caption parts dropped).
  const int lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  // Rows outside the span between the two positions have not moved, so their entries are left
  // alone. A row without a mode would be written with '1'.
  for (int r = lo; r <= hi && r - 1 < FFieldList->Count(); ++r) {
    const TRowDesc& x = FRows[size_t(r - 1)];
    FFieldList->Put(r - 1, x.Expression + ':' + std::string(1, x.Mode ? x.Mode : '1'));
  }
  ShowConnectors(false);
}

// Repeats the column 4 rule of `GridSelectCell` without its side effects, so that the key handling
// can test cells ahead of moving.
bool TQXNewQueryBuilder::CanSelectCell(int ACol, int ARow) const {
  if (ARow < 1 || ARow > int(FRows.size()) || ACol < 1 || ACol > 4) return false;
  return ACol != 4 || FRows[size_t(ARow - 1)].Mode == '3';
}

void TQXNewQueryBuilder::MoveToCell(int ACol, int ARow) { Grid->SetSelection(TGridRect{ACol, ARow, ACol, ARow}); }

// Keys while no cell is edited: the key is used up when a cell to go to is found, else the
// grid moves as it would.
void TQXNewQueryBuilder::GridKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Grid->EditorMode() || InputBox->Visible() || FRows.empty()) return;
  const int n = int(FRows.size()), col = Grid->Col(), row = Grid->Row();
  const bool ctrl = Shift.Contains(ssCtrl);
  // The first row from From towards To (both included) whose cell in column col may be selected.
  auto find = [&](int From, int To) {
    // The direction follows from the two ends, which must both be reachable rows. The result is -1
    // when the column can be selected in none of them.
    const int step = From <= To ? 1 : -1;
    for (int r = From;; r += step) {
      if (CanSelectCell(col, r)) return r;
      if (r == To) return -1;
    }
  };
  const int page = std::max(1, Grid->VisibleRowCount());
  const int firstVisible = std::max(1, Grid->TopRow()), lastVisible = std::min(n, Grid->TopRow() + page - 1);
  int toCol = col, toRow = -1;
  bool toTop = false;
  switch (Key) {
    case VK_END:
      toRow = ctrl ? n : row;
      toCol = CanSelectCell(4, toRow) ? 4 : 3;
      break;
    case VK_UP:
      // The plain key looks upwards from the next row, and Ctrl looks from the top down. In column
      // 4 of row 5, with ranges in rows 2 and 5 alone, both land on row 2.
      if (row > 1) toRow = ctrl ? find(1, row - 1) : find(row - 1, 1);
      break;
    case VK_DOWN:
      if (row < n) toRow = ctrl ? find(n, row + 1) : find(row + 1, n);
      break;
    case VK_PRIOR:
      // Starts at the far end and searches back towards the current row. From row 12 with a page
      // of 5 it tries 7, then 8, up to 11. The limit of `row - 1` keeps the start above the
      // current row with Ctrl too.
      if (row > 1) toRow = find(ctrl ? std::min(firstVisible, row - 1) : std::max(1, row - page), row - 1);
      toTop = true;
      break;
    case VK_NEXT:
      if (row < n) toRow = find(ctrl ? std::max(lastVisible, row + 1) : std::min(n, row + page), row + 1);
      toTop = true;
      break;
    default: return;
  }
  // The key is still unchanged here, so the grid handles it in its own way.
  if (toRow < 1 || !CanSelectCell(toCol, toRow)) return;
  Key = 0;
  MoveToCell(toCol, toRow);
  // Keeps the last page full: with 20 rows and a page of 5, going to row 18 makes row 16 the top
  // one.
  if (toTop) Grid->SetTopRow(std::max(1, std::min(toRow, n + 1 - page)));
}

// Scrolling carries an open input box along with its cell.
void TQXNewQueryBuilder::GridTopLeftChanged(TObject*) { PlaceInputBox(); }

bool TQXNewQueryBuilder::IsDropCell(int ACol, int ARow) const {
  if (ARow < 1 || ARow > int(FRows.size())) return false;
  const TRowDesc& d = FRows[size_t(ARow - 1)];
  // Narrower than `CanSelectCell`: a text may land in value columns alone, and a logical field
  // takes no second value even in mode '3'.
  return d.Mode && (ACol == 3 || (ACol == 4 && d.Mode == '3' && d.Letter != 'L'));
}

// Texts are dragged in from another string grid (the phrase box's among them): over a value
// cell of a data row, which becomes the current cell.
void TQXNewQueryBuilder::GridDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  auto* source = dynamic_cast<TStringGrid*>(Source);
  int c = -1, r = -1;
  Grid->MouseToCell(X, Y, c, r);
  Accept = source && source != Grid && IsDropCell(c, r);
  // Dragging raises this event repeatedly, so the selection moves just when the mouse reaches
  // another cell. That avoids running `GridSelectCell` again for the same one.
  if (Accept && (Grid->Col() != c || Grid->Row() != r)) MoveToCell(c, r);
}

void TQXNewQueryBuilder::GridDragDrop(TObject*, TObject* Source, int X, int Y) {
  auto* source = dynamic_cast<TStringGrid*>(Source);
  int c = -1, r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (!source || source == Grid || !IsDropCell(c, r)) return;
  HideInputBox();
  Grid->SetEditorMode(false);
  Grid->SetCells(c, r, source->Cells(source->Col(), source->Row()));
  // The new text may have made this the first valued row, so the connectors are stored and then
  // shown afresh.
  CopyConnectors();
  ShowConnectors(false);
}

// ---- Layout -----------------------------------------------------------------------------------

void TQXNewQueryBuilder::Resize() {
  TForm::Resize();
  // The form is sized early in the constructor, before the grid and buttons exist, and `Layout`
  // needs them.
  if (Grid) Layout();
}

void TQXNewQueryBuilder::Layout() {
  const int bw = OK->Width(), bh = OK->Height();
  const int right = Panel1->ClientWidth() - 10 - bw;
  // Three buttons leave four gaps, counting those above and below. A height of 185 with buttons of
  // 25 gives (185 - 75) / 4 = 27, so they start at 27, 79 and 131.
  const int gap = std::max(0, (Panel1->ClientHeight() - 3 * bh) / 4);
  int y = gap;
  for (TBitBtn* b : {OK, Cancel, Clear}) {
    b->SetBounds(right, y, bw, bh);
    y += bh + gap;
  }
  // The grid starts at 5 and ends 10 pixels before the buttons, hence the 15 taken off `right`.
  // The lower limits keep the sizes positive on a very small form.
  Grid->SetBounds(5, 5, std::max(10, right - 10 - 5), std::max(10, Panel1->ClientHeight() - 15));
  MessageBox->SetBounds(5, 0, std::max(10, Panel2->ClientWidth() - 10), std::max(10, Panel2->ClientHeight() - 5));
  OrderLabel->SetBounds(20, 10, OrderLabel->Width(), OrderLabel->Height());
  // The combo box starts where the label ends, so it follows the length of the translated caption.
  const int ox = OrderLabel->Left() + OrderLabel->Width() + 10;
  OrderCombo->SetBounds(ox, 10, std::max(20, Panel4->ClientWidth() - ox - 20), OrderCombo->Height());
  QXFilterCheck->SetBounds(5, 10, std::max(10, Panel5->ClientWidth() - 10), QXFilterCheck->Height());
}

} // namespace qxgrids
