// The "Chart Data Editor" and the chart's design-time editors.
#include "controls/qxchartcompedit.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace qxcontrols {

namespace {

// Ids 101 to 105 must stay consecutive and in column order, because LoadCaptions computes the id
// of a grid heading as 101 plus the column. Ids 109 to 112 are fetched one at a time by SetChart
// for the radio buttons.
void ChartRows(const qxfw::TAddMessageRow& Add) {
  static const qxfw::TMessageRow rows[] = {
      {100, "capFormCaption", "Chart Data Editor"},
      {101, "capSeriesTitle", "Series Title"},
      {102, "capDataSource", "Data Source"},
      {103, "capDataFields", "Data Fields"},
      {104, "capLabelSource", "Label Source"},
      {105, "capSeriesColor", "Series Color"},
      {106, "capAdd", "Add"},
      {107, "capDelete", "Delete"},
      {108, "capOK", "OK"},
      {109, "capVertical", "Vertical"},
      {110, "capHorizontal", "Horizontal"},
      {111, "capBar", "Bar"},
      {112, "capLine", "Line"},
  };
  for (const auto& r : rows) Add(r.id, r.tag, r.text);
}
// A namespace-scope object, so the rows are registered during static initialisation, before any
// dialog asks for a caption.
const qxfw::TMessageSectionRegistrar chartSection("QXChart", kQXChartSection, ChartRows);

// The text starts out empty, so a lookup that writes nothing yields an empty caption instead of
// garbage.
std::string SectionText(int Id) {
  std::string text;
  qxfw::GetMessageText(kQXChartSection, Id, text);
  return text;
}

void ShowFailure(const std::string& Text) { qxfw::ShowError(Text); }

// The series prefix the grid shows for an untitled series.
std::string ClassPrefix(TChartSeries* S) {
  // Both length tests are strict. A name of three characters or fewer is kept whole, and a
  // remainder that is exactly "Series" is kept too, so neither step can reduce a name to an empty
  // string.
  std::string n = S->ClassName();
  if (n.size() > 3) n = n.substr(3);
  if (n.size() > 6 && n.substr(n.size() - 6) == "Series") n.resize(n.size() - 6);
  return n;
}

} // namespace

// Built once on the first call and returned by reference, so callers may hold on to the result.
// The order here is the order of the colour drop-down.
const std::vector<std::string>& ChartColorNames() {
  static const std::vector<std::string> names = {"clBlack",
                                                 "clMaroon",
                                                 "clGreen",
                                                 "clOlive",
                                                 "clNavy",
                                                 "clPurple",
                                                 "clTeal",
                                                 "clGray",
                                                 "clSilver",
                                                 "clRed",
                                                 "clLime",
                                                 "clYellow",
                                                 "clFuchsia",
                                                 "clAqua",
                                                 "clWhite",
                                                 "clScrollBar",
                                                 "clBackground",
                                                 "clActiveCaption",
                                                 "clInactiveCaption",
                                                 "clMenu",
                                                 "clWindow",
                                                 "clWindowFrame",
                                                 "clMenuText",
                                                 "clWindowText",
                                                 "clCaptionText",
                                                 "clActiveBorder",
                                                 "clInactiveBorder",
                                                 "clAppWorkSpace",
                                                 "clHighlight",
                                                 "clHighlightText",
                                                 "clBtnFace",
                                                 "clBtnShadow",
                                                 "clGrayText",
                                                 "clBtnText",
                                                 "clInactiveCaptionText",
                                                 "clBtnHighlight"};
  return names;
}

TChartCompEdit::TChartCompEdit(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetKeyPreview(true);
  SetClientWidth(538);
  SetClientHeight(280);
  // Creates a button owned by the form, so the form frees it. Captions are not set here;
  // LoadCaptions supplies them.
  auto button = [this](int L, int T, int W, int H, TNotifyEvent Click) {
    auto* b = new TBitBtn(this);
    b->SetParent(this);
    b->SetBounds(L, T, W, H);
    b->OnClick = Click;
    return b;
  };
  FAdd = button(8, 8, 73, 25, TNotifyEvent::Bind<&TChartCompEdit::AddBtnClick>(this));
  FDelete = button(80, 8, 73, 25, TNotifyEvent::Bind<&TChartCompEdit::DeleteBtnClick>(this));
  // Both radio buttons start hidden with no caption. SetChart names and shows them for the chart
  // kinds that have two modes.
  FRadio1 = new TRadioButton(this);
  FRadio1->SetParent(this);
  FRadio1->SetBounds(320, 8, 105, 17);
  FRadio1->SetVisible(false);
  FRadio1->OnClick = TNotifyEvent::Bind<&TChartCompEdit::RadioButton1Click>(this);
  FRadio2 = new TRadioButton(this);
  FRadio2->SetParent(this);
  FRadio2->SetBounds(424, 8, 105, 17);
  FRadio2->SetVisible(false);
  FRadio2->OnClick = TNotifyEvent::Bind<&TChartCompEdit::RadioButton2Click>(this);
  FGroup = new TGroupBox(this);
  FGroup->SetParent(this);
  FGroup->SetBounds(8, 32, 521, 201);
  FGrid = new TStringGrid(this);
  FGrid->SetParent(FGroup);
  FGrid->SetBounds(8, 16, 505, 177);
  FGrid->SetColCount(5);
  FGrid->SetFixedCols(0);
  FGrid->SetRowCount(2);
  FGrid->SetDefaultRowHeight(24);
  // The widths add up to 498, which fits inside the grid width of 505.
  const int widths[] = {85, 81, 90, 96, 146};
  for (int i = 0; i < 5; ++i) FGrid->SetColWidths(i, widths[i]);
  TGridOptions options = FGrid->Options();
  options.Include(goRowSelect);
  FGrid->SetOptions(options);
  FGrid->OnMouseUp = TMouseEvent::Bind<&TChartCompEdit::StringGrid1MouseUp>(this);
  FGrid->OnMouseMove = TMouseMoveEvent::Bind<&TChartCompEdit::StringGrid1MouseMove>(this);
  FGrid->OnSelectCell = TSelectCellEvent::Bind<&TChartCompEdit::StringGrid1SelectCell>(this);
  FGrid->OnKeyUp = TKeyEvent::Bind<&TChartCompEdit::StringGrid1KeyUp>(this);
  FEditTitle = new TEdit(this);
  FEditTitle->SetParent(FGroup);
  FEditTitle->SetVisible(false);
  FEditTitle->OnExit = TNotifyEvent::Bind<&TChartCompEdit::EditTitleExit>(this);
  // The in-cell editors share the grid's parent, FGroup. LayOver and EditCell rely on this when
  // they add the grid's own Left and Top to a cell rectangle. All three combos share one exit
  // handler.
  auto combo = [this] {
    auto* c = new TComboBox(this);
    c->SetParent(FGroup);
    c->SetVisible(false);
    c->OnExit = TNotifyEvent::Bind<&TChartCompEdit::ComboExit>(this);
    return c;
  };
  FComboDataSource = combo();
  FComboFields = combo();
  FComboColor = combo();
  FOk = button(224, 240, 89, 33, TNotifyEvent::Bind<&TChartCompEdit::OkBtnClick>(this));
  FOk->SetDefault(true);
  // Must come after the grid and the three buttons have been created, since it writes to all of
  // them.
  LoadCaptions();
  for (const std::string& n : ChartColorNames()) FComboColor->Items()->Add(n);
}

void TChartCompEdit::LoadCaptions() {
  SetCaption(SectionText(100));
  // Column 0 takes id 101 and column 4 takes id 105, all into the heading row 0.
  for (int c = 0; c < 5; ++c) FGrid->SetCells(c, 0, SectionText(101 + c));
  FAdd->SetCaption(SectionText(106));
  FDelete->SetCaption(SectionText(107));
  FOk->SetCaption(SectionText(108));
}

// Fills the data source list with the data sets that Owner owns directly. A null owner leaves the
// list empty, and ApplyGrid then leaves the sources of every series alone. The list stores a
// pointer beside each name; LoadFieldNames casts it back to TDataSet without a check, so nothing
// else may be added here.
void TChartCompEdit::SetDataSetOwner(TComponent* Owner) {
  FDataSetOwner = Owner;
  FComboDataSource->Items()->Clear();
  try {
    for (int i = 0; Owner && i < Owner->ComponentCount(); ++i)
      if (auto* d = dynamic_cast<TDataSet*>(Owner->Components(i))) FComboDataSource->Items()->AddObject(d->Name(), d);
  } catch (const Exception& E) { ShowFailure(E.Message); }
}

// Picks the list that holds the measured values: the pie values for a pie, X for horizontal bars
// because they grow along that axis, and Y for the rest. SetChart and ApplyGrid both go through
// here, so a value source is read from and written to the same list.
TChartValueList* TChartCompEdit::ValueList(TChartSeries* S) {
  if (auto* p = dynamic_cast<TPieSeries*>(S)) return p->PieValues();
  if (dynamic_cast<THorizBarSeries*>(S)) return S->XValues();
  return S->YValues();
}

// Maps a grid row to its series through the object stored in column 0. The heading row, a row out
// of range and the blank filler row all give null, so callers must test the result.
TChartSeries* TChartCompEdit::RowSeries(int Row) const {
  return Row >= 1 && Row < FGrid->RowCount() ? dynamic_cast<TChartSeries*>(FGrid->Objects(0, Row)) : nullptr;
}

// Rebuilds the whole grid from the chart, which discards cell text not yet applied. It is called
// again after each add, delete or mode switch. A null chart is remembered, but the grid is left as
// it stands.
void TChartCompEdit::SetChart(TQXChart* Chart) {
  FChart = Chart;
  if (!Chart) return;
  HideEditors();
  std::vector<TChartSeries*> rows;
  for (int i = 0; i < Chart->SeriesCount(); ++i) rows.push_back(Chart->Series(i));
  auto* bar = dynamic_cast<TQXBarChart*>(Chart);
  auto* yy = dynamic_cast<TQXYYChart*>(Chart);
  const bool pie = dynamic_cast<TQXPieChart*>(Chart) != nullptr;
  // A bar chart shows just the series of its present orientation, so the rows collected above are
  // replaced by the matching list.
  if (bar) {
    FRadio1->SetCaption(SectionText(109));
    FRadio2->SetCaption(SectionText(110));
    FRadio1->SetVisible(true);
    FRadio2->SetVisible(true);
    const bool horiz = bar->BarStyle() == HorizBar;
    (horiz ? FRadio2 : FRadio1)->SetChecked(true);
    TSeriesList* list = horiz ? bar->HorizList() : bar->VertList();
    rows.clear();
    for (int i = 0; i < list->Count(); ++i) rows.push_back(list->Series(i));
  } else if (yy) {
    // Here the first button means line and the second bar, which has to agree with
    // RadioButton1Click and RadioButton2Click.
    FRadio1->SetCaption(SectionText(112));
    FRadio2->SetCaption(SectionText(111));
    FRadio1->SetVisible(true);
    FRadio2->SetVisible(true);
    (yy->CurrentSeriesType() == Bar ? FRadio2 : FRadio1)->SetChecked(true);
  }
  FAdd->SetVisible(!pie);
  FDelete->SetVisible(!pie);
  // One heading row plus one row per series, but at least two in total: three series give 4 rows,
  // and none gives 2, leaving one blank row under the heading.
  FGrid->SetRowCount(int(rows.size()) + 1 < 2 ? 2 : int(rows.size()) + 1);
  for (int r = 1; r < FGrid->RowCount(); ++r) {
    for (int c = 0; c < 5; ++c) FGrid->SetCells(c, r, "");
    // Clearing the stored object matters after a delete, when the old pointer refers to a freed
    // series.
    FGrid->SetObjects(0, r, nullptr);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    TChartSeries* s = rows[i];
    const int r = int(i) + 1;
    FGrid->SetObjects(0, r, s);
    FGrid->SetCells(0, r, s->Title().empty() ? ClassPrefix(s) : s->Title());
    FGrid->SetCells(1, r, s->DataSource() ? s->DataSource()->Name() : "");
    FGrid->SetCells(2, r, ValueList(s)->ValueSource());
    FGrid->SetCells(3, r, s->XLabelsSource());
    // Column 4 has two meanings: for a pie it is the name of a colour source, otherwise the text
    // of the series colour. ApplyGrid makes the same distinction.
    FGrid->SetCells(4, r, pie ? s->ColorSource() : ColorToString(s->SeriesColor()));
  }
  // Series are counted from 0 and grid rows from 1 below the heading, so series 2 is row 3. An
  // index without a row leaves the selection unchanged.
  const int selected = Chart->GetCurrentSeries() + 1;
  if (selected >= 1 && selected < FGrid->RowCount()) FGrid->SetRow(selected);
}

// Contains no copying of editor text to the grid; that is the work of the exit handlers and of
// ApplyGrid.
void TChartCompEdit::HideEditors() {
  FEditTitle->SetVisible(false);
  FComboDataSource->SetVisible(false);
  FComboFields->SetVisible(false);
  FComboColor->SetVisible(false);
}

// Writes the grid back to the series in two passes, first checking colours and then assigning. A
// bad colour is shown to the user and then rethrown, so callers must be ready for an exception.
// SetCurrent also makes the selected row the chart's current series.
void TChartCompEdit::ApplyGrid(bool SetCurrent) {
  if (!FChart) return;
  // The open in-cell editors hand their text to the cell.
  if (FCurrentRow >= 1) {
    // An editor can still be open here, for instance when Enter triggers the default button
    // without moving the focus, so no exit event has stored its text. An empty title is not
    // copied, whereas an empty combo does clear its cell.
    if (FEditTitle->Visible() && !FEditTitle->Text().empty())
      FGrid->SetCells(FCurrentCol, FCurrentRow, FEditTitle->Text());
    for (TComboBox* c : {FComboDataSource, FComboFields, FComboColor})
      if (c->Visible()) FGrid->SetCells(FCurrentCol, FCurrentRow, c->Text());
  }
  const bool pie = dynamic_cast<TQXPieChart*>(FChart) != nullptr;
  // Every row is checked first: a colour that is neither a name nor a number leaves every
  // series as it was.
  for (int r = 1; r < FGrid->RowCount(); ++r) {
    // Rows without a series are skipped, as are empty colours, which mean no change. A pie is
    // skipped because its column 4 is not a colour.
    if (!RowSeries(r) || pie || FGrid->Cells(4, r).empty()) continue;
    try {
      (void)StringToColor(FGrid->Cells(4, r));
    } catch (const std::exception& E) {
      ShowFailure(E.what());
      // Resets the modal result so that the dialog stays open for a correction.
      SetModalResult(mrNone);
      throw;
    }
  }
  for (int r = 1; r < FGrid->RowCount(); ++r) {
    TChartSeries* s = RowSeries(r);
    if (!s) continue;
    s->SetTitle(FGrid->Cells(0, r));
    // With no data sets listed, no name could be resolved, and assigning would wipe the existing
    // sources. They are left untouched instead.
    if (FComboDataSource->Items()->Count() > 0) {
      // The value source is emptied before the data source changes and set again afterwards, so
      // the series does not pair a new data source with the field name of the old one.
      ValueList(s)->SetValueSource("");
      const int at = FComboDataSource->Items()->IndexOf(FGrid->Cells(1, r));
      // A name that is not in the list, including an empty one, detaches the series. The value
      // field is blanked as well, so the assignment below stores an empty source.
      if (at < 0) {
        s->SetDataSource(nullptr);
        FGrid->SetCells(2, r, "");
      } else {
        s->SetDataSource(static_cast<TComponent*>(FComboDataSource->Items()->Objects(at)));
      }
      ValueList(s)->SetValueSource(FGrid->Cells(2, r));
      s->SetXLabelsSource(FGrid->Cells(3, r));
    }
    if (pie)
      s->SetColorSource(FGrid->Cells(4, r));
    else if (!FGrid->Cells(4, r).empty())
      s->SetSeriesColor(StringToColor(FGrid->Cells(4, r)));
  }
  // Grid row 1 is series 0, the reverse of the step at the end of SetChart.
  if (SetCurrent) FChart->SetCurrentSeries(FGrid->Row() - 1);
}

void TChartCompEdit::OkBtnClick(TObject*) {
  try {
    ApplyGrid(true);
  } catch (const std::exception&) {
    return; // shown; the dialog stays open
  }
  // Reached only when ApplyGrid did not throw, so a result of mrOk means the whole grid was
  // applied.
  SetModalResult(mrOk);
}

void TChartCompEdit::AddBtnClick(TObject*) {
  // Pending edits are stored first, because SetChart below refills the grid from the chart and
  // would lose them. A bad colour throws here, before a series is added.
  ApplyGrid(false);
  if (auto* yy = dynamic_cast<TQXYYChart*>(FChart)) {
    // The new series is of the kind currently chosen with the radio buttons.
    if (yy->CurrentSeriesType() == Bar)
      yy->SetBarNum(yy->BarNum() + 1);
    else
      yy->SetLineNum(yy->LineNum() + 1);
  } else if (FChart && !dynamic_cast<TQXPieChart*>(FChart)) {
    FChart->SetSeriesNum(FChart->GetSeriesNum() + 1);
  }
  SetChart(FChart);
}

void TChartCompEdit::DeleteBtnClick(TObject*) { DeleteSeries(); }

// Shared by the Delete button and the grid's key handler. It repeats the pie test because the key
// works even while the button is hidden.
void TChartCompEdit::DeleteSeries() {
  const int row = FGrid->Row();
  TChartSeries* s = RowSeries(row);
  if (!s || !FChart || dynamic_cast<TQXPieChart*>(FChart)) return;
  if (auto* yy = dynamic_cast<TQXYYChart*>(FChart)) {
    // Lines and bars are counted separately, and one of each must remain: with three lines and one
    // bar, the bar cannot be deleted. Whatever is not a line counts as a bar.
    const bool line = dynamic_cast<TLineSeries*>(s) != nullptr;
    if ((line && yy->LineNum() == 1) || (!line && yy->BarNum() == 1)) return;
  } else if (FChart->GetSeriesNum() == 1) {
    return;
  }
  // Worked out before the series goes, while the row count still includes it.
  const bool last = row == FGrid->RowCount() - 1;
  // Detached from the chart before it is freed, so the chart is not left holding a dead pointer.
  s->SetParentChart(nullptr);
  s->Free();
  // Selects the series that moves into the gap, or the new last one. Of three series, deleting row
  // 1 selects index 0, and deleting row 3 selects index 1, formerly row 2.
  FChart->SetCurrentSeries(last ? row - 2 : row - 1);
  SetChart(FChart);
}

// At most one of the two casts is expected to match, and for other charts the click merely reloads
// the grid. The mode is changed on the chart at once, without waiting for OK.
void TChartCompEdit::RadioButton1Click(TObject*) {
  if (auto* bar = dynamic_cast<TQXBarChart*>(FChart)) bar->SetBarStyle(VerticalBar);
  if (auto* yy = dynamic_cast<TQXYYChart*>(FChart)) yy->SetCurrentSeriesType(Line);
  SetChart(FChart);
}

void TChartCompEdit::RadioButton2Click(TObject*) {
  if (auto* bar = dynamic_cast<TQXBarChart*>(FChart)) bar->SetBarStyle(HorizBar);
  if (auto* yy = dynamic_cast<TQXYYChart*>(FChart)) yy->SetCurrentSeriesType(Bar);
  SetChart(FChart);
}

// Places a combo over a cell and shows it. The cell rectangle is relative to the grid, so the
// grid's position is added. The box may grow to the cell's width but does not shrink below its
// own.
TComboBox* TChartCompEdit::LayOver(TComboBox* Box, int Col, int Row) {
  TRect cell = FGrid->CellRect(Col, Row);
  Box->SetBounds(FGrid->Left() + cell.Left, FGrid->Top() + cell.Top, std::max(Box->Width(), cell.Width()),
                 cell.Height());
  const int at = Box->Items()->IndexOf(FGrid->Cells(Col, Row));
  if (Box->Items()->Count() > 0) Box->SetItemIndex(at);
  // Set after the item index, so that cell text missing from the list is still shown rather than
  // blanked by an index of -1.
  Box->SetText(FGrid->Cells(Col, Row));
  Box->SetVisible(true);
  return Box;
}

// Opens the editor that suits the column. The cell is recorded in FCurrentCol and FCurrentRow,
// which LoadFieldNames, ApplyGrid and the exit handlers use to find where the text belongs.
void TChartCompEdit::EditCell(int Col, int Row) {
  FCurrentCol = Col;
  FCurrentRow = Row;
  HideEditors();
  // Row 0 is the heading, and a negative row means the mouse was outside the cells; neither is
  // editable.
  if (Row <= 0) return;
  switch (Col) {
    case 0: {
      TRect cell = FGrid->CellRect(Col, Row);
      FEditTitle->SetBounds(FGrid->Left() + cell.Left, FGrid->Top() + cell.Top, cell.Width(), cell.Height());
      FEditTitle->SetText(FGrid->Cells(Col, Row));
      FEditTitle->SetVisible(true);
      // Asking a control that cannot take the focus to take it raises an exception, hence the
      // test.
      if (FEditTitle->CanFocus()) FEditTitle->SetFocus();
      FEditTitle->SelectAll();
      break;
    }
    case 1: LayOver(FComboDataSource, Col, Row); break;
    case 2:
    case 3:
      // The names must be loaded before LayOver, which looks up the cell text among the items.
      // Columns 2 and 3 share this one combo, so it is refilled each time.
      LoadFieldNames();
      LayOver(FComboFields, Col, Row);
      break;
    case 4:
      if (!dynamic_cast<TQXPieChart*>(FChart)) LayOver(FComboColor, Col, Row);
      break;
  }
}

// Lists the fields of the data source named in column 1 of the current row. The list is emptied
// first, so a blank or unknown source, or a failure while reading, leaves no names from another
// row.
void TChartCompEdit::LoadFieldNames() {
  FComboFields->Items()->Clear();
  if (FCurrentRow < 0 || FGrid->Cells(1, FCurrentRow).empty()) return;
  const int at = FComboDataSource->Items()->IndexOf(FGrid->Cells(1, FCurrentRow));
  if (at < 0) return;
  try {
    auto* data = static_cast<TDataSet*>(FComboDataSource->Items()->Objects(at));
    TStringList names;
    data->GetFieldNames(&names);
    FComboFields->Items()->Assign(&names);
  } catch (const Exception& E) { ShowFailure(E.Message); }
}

// Editing starts on mouse up, after the press has changed the selection and StringGrid1SelectCell
// has hidden the previous editor.
void TChartCompEdit::StringGrid1MouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  int col = 0, row = 0;
  FGrid->MouseToCell(X, Y, col, row);
  EditCell(col, row);
}

void TChartCompEdit::StringGrid1MouseMove(TObject*, TShiftState, int X, int Y) {
  int col = 0, row = 0;
  FGrid->MouseToCell(X, Y, col, row);
  if (row == 0) HideEditors();
}

// The last argument is left as the grid passed it, so this handler does not veto a selection.
void TChartCompEdit::StringGrid1SelectCell(TObject*, int, int, bool&) { HideEditors(); }

void TChartCompEdit::StringGrid1KeyUp(TObject*, uint16_t& Key, TShiftState) {
  if (Key == 46) DeleteSeries();
}

// An empty title is ignored and the cell keeps its former text.
void TChartCompEdit::EditTitleExit(TObject*) {
  if (!FEditTitle->Text().empty() && FCurrentRow >= 1) FGrid->SetCells(FCurrentCol, FCurrentRow, FEditTitle->Text());
}

void TChartCompEdit::ComboExit(TObject* Sender) {
  // The unchecked cast holds because the constructor attaches this handler to combos alone. Unlike
  // a title, an empty text is stored, which is how a source can be cleared.
  if (FCurrentRow >= 1) FGrid->SetCells(FCurrentCol, FCurrentRow, static_cast<TComboBox*>(Sender)->Text());
}

// Runs the dialog modally for a chart that must not be null; the editors that call it test this
// with a cast first. The dialog is freed on both the normal and the exception path.
void EditChartData(TQXChart* Chart) {
  auto* dialog = new TChartCompEdit(Application);
  try {
    dialog->SetDataSetOwner(Chart->Owner());
    dialog->SetChart(Chart);
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
  // The modal result is not consulted: adding, deleting and switching mode act on the chart
  // immediately, so it may have changed even without OK.
  if (TCustomForm* form = GetParentForm(Chart))
    if (form->Designer()) form->Designer()->Modified();
}

void TQXChartComponentEditor::Edit() {
  if (auto* chart = dynamic_cast<TQXChart*>(Component())) EditChartData(chart);
}

// The property text cannot be typed over; the list is changed through the dialog.
TPropertyAttributes TSeriesListProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TSeriesListProperty::Edit() {
  // With several charts selected, the dialog opens for the first one.
  if (auto* chart = dynamic_cast<TQXChart*>(GetComponent(0))) EditChartData(chart);
}

TPropertyAttributes TChartSourceProperty::GetAttributes() const {
  TPropertyAttributes a = TStringProperty::GetAttributes();
  a.Include(paValueList);
  return a;
}

// Offers the field names of the current series' data set. Nothing is offered if there is no chart,
// no current series or no data source that is a data set.
void TChartSourceProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  auto* chart = dynamic_cast<TQXChart*>(GetComponent(0));
  TChartSeries* s = chart ? chart->CurrentSeriesObject() : nullptr;
  auto* data = s ? dynamic_cast<TDataSet*>(s->DataSource()) : nullptr;
  if (!data) return;
  TStringList names;
  if (data->FieldCount() > 0) {
    data->GetFieldNames(&names);
  } else {
    // Without field objects, as with a closed data set, the names come from the field definitions,
    // which must be updated before they are read.
    data->FieldDefs()->Update();
    for (int i = 0; i < data->FieldDefs()->Count(); ++i) names.Add(data->FieldDefs()->Items(i)->Name());
  }
  for (int i = 0; i < names.Count(); ++i) Proc(names.Strings(i));
}

TPropertyAttributes TSeriesIndexProperty::GetAttributes() const {
  TPropertyAttributes a = TIntegerProperty::GetAttributes();
  a.Include(paValueList);
  return a;
}

void TSeriesIndexProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  for (int k = 0; k < PropCount(); ++k)
    if (auto* chart = dynamic_cast<TQXChart*>(GetComponent(k)))
      for (int i = 0; i < chart->GetSeriesNum(); ++i) Proc(std::to_string(i));
}

void TSeriesIndexProperty::SetValue(const std::string& Value) {
  // The inherited call comes first, so if it throws on a bad value the form is not marked as
  // modified.
  TIntegerProperty::SetValue(Value);
  if (auto* chart = dynamic_cast<TQXChart*>(GetComponent(0)))
    if (TCustomForm* form = GetParentForm(chart))
      if (form->Designer()) form->Designer()->Modified();
}

void TChartDataSourceProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  // The last selected chart decides; a chart's series take data sets only.
  auto* chart = dynamic_cast<TQXChart*>(GetComponent(PropCount() - 1));
  TComponent* root = chart ? chart->Owner() : nullptr;
  for (int i = 0; root && i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    // A component without a name is skipped, as the drop-down identifies its choices by name.
    if (!c->Name().empty() && dynamic_cast<TDataSet*>(c)) Proc(c->Name());
  }
}

namespace {

// The single object declared with this type registers the editors from its constructor, during
// static initialisation.
struct TChartEditorRegistrar {
  TChartEditorRegistrar() {
    RegisterComponentEditor<TQXChartComponentEditor>(TQXChart::StaticClass());
    RegisterPropertyEditor(
        &TChartSeriesList::StaticClass()->TypeInfo, "TQXChart", "SeriesList",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TSeriesListProperty>(Count, Parent); });
    // These four string properties all hold field names, so they share one editor class.
    for (const char* name : {"ColorSource", "XLabelsSource", "XValueSource", "YValueSource"})
      RegisterPropertyEditor(TypeInfo<std::string>(), "TQXChart", name, [](int Count, const TPropertyEditor* Parent) {
        return std::make_unique<TChartSourceProperty>(Count, Parent);
      });
    // Registered against the pie chart class alone, unlike the entries for TQXChart.
    RegisterPropertyEditor(
        TypeInfo<std::string>(), "TQXPieChart", "PieValueSource",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TChartSourceProperty>(Count, Parent); });
    RegisterPropertyEditor(tkInteger, "TQXChart", "CurrentSeries", [](int Count, const TPropertyEditor* Parent) {
      return std::make_unique<TSeriesIndexProperty>(Count, Parent);
    });
    RegisterPropertyEditor(&TComponent::StaticClass()->TypeInfo, "TQXChart", "DataSource",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TChartDataSourceProperty>(Count, Parent);
                           });
  }
} chartEditorRegistrar;

} // namespace

QX_BEGIN_CLASS(TChartCompEdit, "Compedit")
QX_END_CLASS(TChartCompEdit)

} // namespace qxcontrols
