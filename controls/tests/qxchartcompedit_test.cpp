// The "Chart Data Editor": the grid filled from each chart kind, applied to the series
// (data sets, fields, titles, colours), a wrong colour that changes nothing, the add,
// delete and style buttons with their limits, the in-cell editors; and the chart's
// property editors' value lists.
#include "controls/qxchartcompedit.h"

#include <gtest/gtest.h>

#include "db/memds.h"
#include "qxfw/qxdialogs.h"

using namespace qxcontrols;

namespace {

// Every test gets a fresh form, which owns its charts and data sets, and at most one open editor.
// Message dialogs never reach the screen: a hook keeps their texts in `shown`, so a test can
// demand no message at all, or exactly one.
class ChartDataEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TForm(nullptr, 0);
    // The hook is global and captures `this`, so it must be taken out again before the fixture
    // goes away.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      shown.push_back(r.text);
      return qxfw::TDialogAnswer{};
    });
  }
  // The editor belongs to Application, so freeing the form would not free it. It goes before the
  // form because it refers to a chart and data sets which the form owns. A test that frees the
  // editor itself has to null `dialog`, or it would be freed a second time here.
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    if (dialog) dialog->Free();
    form->Free();
  }
  // The form owns the data set, and the editor lists it by its component name, so a test calls
  // this before it expects "Parts" in a box.
  TMemDataSet* Parts() {
    auto* t = new TMemDataSet(form);
    t->SetName("Parts");
    t->FieldDefs()->Add("NAME", ftString, 10);
    t->FieldDefs()->Add("QTY", ftInteger);
    t->CreateDataSet();
    t->AppendRecord({std::string("nuts"), 3});
    return t;
  }
  TChartCompEdit* Open(TQXChart* Chart) {
    // The form is handed over as the data sets' owner because the dialog's own owner, Application,
    // does not hold them.
    dialog = new TChartCompEdit(Application);
    dialog->SetDataSetOwner(form);
    dialog->SetChart(Chart);
    return dialog;
  }
  // The column comes first, then the row. Row 0 has the headings, so series n stands in row n + 1.
  // The columns are title, data source, value field, label field and colour.
  std::string Cell(int C, int R) { return dialog->StringGrid1()->Cells(C, R); }
  void SetCell(int C, int R, const std::string& V) { dialog->StringGrid1()->SetCells(C, R, V); }
  TForm* form = nullptr;
  TChartCompEdit* dialog = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ChartDataEditor, TheGridOfEachKind) {
  auto* bar = new TQXBarChart(form);
  bar->SetSeriesNum(2);
  // The colour goes to the current series, here the second one, which is why clNavy is expected in
  // row 2 below.
  bar->SetSeriesColor(clNavy);
  TChartCompEdit* d = Open(bar);
  EXPECT_EQ(d->Caption(), "Chart Data Editor");
  EXPECT_EQ(d->ClientWidth(), 538);
  EXPECT_EQ(Cell(0, 0), "Series Title");
  EXPECT_EQ(Cell(4, 0), "Series Color");
  EXPECT_EQ(d->AddBtn()->Caption(), "Add");
  EXPECT_EQ(d->ComboColor()->Items()->Count(), 36);
  EXPECT_EQ(d->ComboColor()->Items()->Strings(35), "clBtnHighlight");
  EXPECT_TRUE(d->RadioButton1()->Visible());
  EXPECT_EQ(d->RadioButton1()->Caption(), "Vertical");
  EXPECT_TRUE(d->RadioButton1()->Checked());
  // One heading row plus two vertical series makes 3. The horizontal list has a series of its own
  // that is not counted here.
  ASSERT_EQ(d->StringGrid1()->RowCount(), 3); // the vertical series only
  EXPECT_EQ(Cell(0, 1), "Bar1");
  EXPECT_EQ(Cell(4, 2), "clNavy");
  EXPECT_EQ(d->StringGrid1()->Row(), 2); // the current series' row

  // Horizontal bars: the other list; Add makes the next HorizBar.
  d->RadioButton2Click(nullptr);
  // The radio button changes the chart at once, without waiting for OK.
  EXPECT_EQ(bar->BarStyle(), HorizBar);
  EXPECT_TRUE(d->RadioButton2()->Checked());
  // The heading and the one series of the horizontal list; the two vertical ones are gone from the
  // grid.
  ASSERT_EQ(d->StringGrid1()->RowCount(), 2);
  d->AddBtnClick(nullptr);
  ASSERT_EQ(d->StringGrid1()->RowCount(), 3);
  // The number in the new title counts within the horizontal list: it had one series, so the next
  // is 2, although the chart also has two vertical ones.
  EXPECT_EQ(Cell(0, 2), "HorizBar2");
  d->Free();
  dialog = nullptr;

  auto* pie = new TQXPieChart(form);
  // A pie chart's colour column shows this colour source instead of a single series colour.
  pie->CurrentSeriesObject()->SetColorSource("SHADE");
  d = Open(pie);
  EXPECT_FALSE(d->AddBtn()->Visible());
  EXPECT_FALSE(d->DeleteBtn()->Visible());
  EXPECT_FALSE(d->RadioButton1()->Visible());
  EXPECT_EQ(Cell(4, 1), "SHADE");
  d->EditCell(4, 1); // no colour box on a pie chart
  EXPECT_FALSE(d->ComboColor()->Visible());
  d->Free();
  dialog = nullptr;

  auto* yy = new TQXYYChart(form);
  d = Open(yy);
  EXPECT_EQ(d->RadioButton1()->Caption(), "Line");
  EXPECT_EQ(d->RadioButton2()->Caption(), "Bar");
  EXPECT_TRUE(d->RadioButton1()->Checked());
  // Heading, one line and one bar. Unlike the bar chart's two lists, both kinds of this chart
  // share the grid.
  EXPECT_EQ(d->StringGrid1()->RowCount(), 3);
}

// OK is run twice on the same chart, first with no data set on the form and then with one, because
// the source and field columns count only in the second case.
TEST_F(ChartDataEditor, OkAppliesTitlesFieldsAndColours) {
  auto* line = new TQXLineChart(form);
  line->SetSeriesNum(2);
  // Without data sets only titles and colours change.
  TChartCompEdit* d = Open(line);
  // Set after the grid was filled, so the cell does not know of it. If OK wrote the label column
  // without a data set, "NAME" from the cell would replace "KEEP".
  line->Series(0)->SetXLabelsSource("KEEP");
  SetCell(0, 1, "North");
  SetCell(3, 1, "NAME");
  SetCell(4, 2, "clLime");
  d->OkBtnClick(nullptr);
  EXPECT_EQ(d->ModalResult(), mrOk);
  EXPECT_EQ(line->Series(0)->Title(), "North");
  EXPECT_EQ(line->Series(0)->XLabelsSource(), "KEEP");
  EXPECT_EQ(line->Series(1)->SeriesColor(), clLime);
  EXPECT_EQ(line->GetCurrentSeries(), 1);
  d->Free();
  dialog = nullptr;

  // The data set is made before the editor is opened again, so that the new dialog finds it on the
  // form.
  TMemDataSet* parts = Parts();
  d = Open(line);
  d->EditCell(1, 1);
  EXPECT_TRUE(d->ComboDataSource()->Visible());
  ASSERT_EQ(d->ComboDataSource()->Items()->Count(), 1);
  EXPECT_EQ(d->ComboDataSource()->Items()->Strings(0), "Parts");
  SetCell(1, 1, "Parts");
  // The field box lists the fields of the data set named in the same row, so cell (1, 1) has to be
  // filled first. Parts has two, NAME and QTY.
  d->EditCell(2, 1);
  EXPECT_EQ(d->ComboFields()->Items()->Count(), 2);
  EXPECT_TRUE(d->ComboFields()->Visible());
  d->ComboFields()->SetText("QTY");
  // One box serves both field columns. Its text must reach cell (2, 1) before EditCell moves the
  // box to column 3, or "QTY" would be lost or land in the wrong cell.
  d->ComboExit(d->ComboFields()); // leaving the box hands its text to its cell
  d->EditCell(3, 1);
  EXPECT_EQ(Cell(2, 1), "QTY");
  d->ComboFields()->SetText("NAME"); // still open at OK: its text goes to its cell
  // No data set has this name. The series then ends up without a source, and the field typed
  // beside it is dropped too, with no message shown.
  SetCell(1, 2, "Missing");
  SetCell(2, 2, "QTY");
  d->OkBtnClick(nullptr);
  // The streamed shown[0] is evaluated only when the check fails, and then the list has an entry.
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(line->Series(0)->DataSource(), parts);
  EXPECT_EQ(line->Series(0)->YValues()->ValueSource(), "QTY");
  EXPECT_EQ(line->Series(0)->XLabelsSource(), "NAME");
  EXPECT_EQ(line->Series(1)->DataSource(), nullptr);
  EXPECT_EQ(line->Series(1)->YValues()->ValueSource(), "");
}

// OK is all or nothing. The bad colour stands in the second row and the first row is valid, so
// writing the rows one by one while checking them would already have changed "Bar1" when the error
// turned up.
TEST_F(ChartDataEditor, AWrongColourChangesNoSeries) {
  auto* bar = new TQXBarChart(form);
  bar->SetSeriesNum(3);
  TChartCompEdit* d = Open(bar);
  SetCell(0, 1, "First");
  SetCell(4, 1, "clRed");
  SetCell(0, 2, "Second");
  SetCell(4, 2, "notacolour");
  SetCell(3, 2, "NAME");
  d->OkBtnClick(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  // The result is not mrOk, so the dialog stays usable and the same grid is corrected and applied
  // further down.
  EXPECT_NE(d->ModalResult(), mrOk);
  EXPECT_EQ(bar->VertList()->Series(0)->Title(), "Bar1");
  EXPECT_NE(bar->VertList()->Series(0)->SeriesColor(), clRed);
  EXPECT_EQ(bar->VertList()->Series(1)->Title(), "Bar2");
  // The refused row's other cells are held back as well, not only its colour.
  EXPECT_EQ(bar->VertList()->Series(1)->XLabelsSource(), "");
  // Numbers are colours too.
  SetCell(4, 2, "$00FF8000");
  d->OkBtnClick(nullptr);
  EXPECT_EQ(d->ModalResult(), mrOk);
  // The "$" text is read as hexadecimal, so $00FF8000 gives the TColor 0x00FF8000.
  EXPECT_EQ(bar->VertList()->Series(1)->SeriesColor(), TColor(0x00FF8000));
}

TEST_F(ChartDataEditor, DeleteKeepsTheLastSeriesOfEachKind) {
  auto* line = new TQXLineChart(form);
  TChartCompEdit* d = Open(line);
  // A new line chart has a single series, so this request is refused and the count stays 1.
  d->DeleteSeries();
  EXPECT_EQ(line->SeriesCount(), 1);
  d->Free();
  dialog = nullptr;

  auto* yy = new TQXYYChart(form);
  // Two bars against one line: a bar can be deleted, while the line is the last of its kind
  // although the chart has three series.
  yy->SetBarNum(2);
  d = Open(yy);
  // Column 0 carries each row's series object, and its class tells lines from bars. The assignment
  // goes to whichever variable the condition picks, so with two bars barRow ends at the last one.
  int lineRow = -1, barRow = -1;
  for (int r = 1; r < d->StringGrid1()->RowCount(); ++r)
    (dynamic_cast<TLineSeries*>(d->StringGrid1()->Objects(0, r)) ? lineRow : barRow) = r;
  d->StringGrid1()->SetRow(lineRow);
  // Deletion works on the grid's selected row. Here that is the only line, so nothing is removed
  // and barRow still points at a bar.
  d->DeleteSeries();
  EXPECT_EQ(yy->LineNum(), 1);
  d->StringGrid1()->SetRow(barRow);
  uint16_t key = 46;
  // This time the deletion goes through the grid's key handler, which must follow the same rule:
  // BarNum falls from 2 to 1.
  d->StringGrid1KeyUp(nullptr, key, {});
  EXPECT_EQ(yy->BarNum(), 1);
  // The heading, the last line and the last bar.
  EXPECT_EQ(d->StringGrid1()->RowCount(), 3);
}

// The editors are driven directly, without an inspector. Each is made for one selected component,
// and entry 0 has to be set before anything is asked of it, since that ties the editor to the
// chart and the property.
TEST_F(ChartDataEditor, PropertyEditorsOfferTheChartsValues) {
  TMemDataSet* parts = Parts();
  auto* bar = new TQXBarChart(form);
  bar->SetName("Sales");
  bar->SetSeriesNum(3);
  // GetValues hands out its strings one at a time through a callback; this collects them so that
  // content and order can be compared at once.
  auto values = [](TPropertyEditor& E) {
    std::vector<std::string> v;
    E.GetValues([&](const std::string& s) { v.push_back(s); });
    return v;
  };
  TSeriesIndexProperty index(1);
  index.SetPropEntry(0, bar, GetPropInfo(bar->ClassType(), "CurrentSeries"));
  // Indexes count from 0, so three series give "0" to "2".
  EXPECT_EQ(values(index), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_TRUE(index.GetAttributes().Contains(paValueList));
  // The editor takes text and turns it into the index, as it would for a value typed in the
  // inspector.
  index.SetValue("1");
  EXPECT_EQ(bar->GetCurrentSeries(), 1);

  TChartDataSourceProperty source(1);
  source.SetPropEntry(0, bar, GetPropInfo(bar->ClassType(), "DataSource"));
  // The data set is offered although no series uses it yet; the chart and the data set share the
  // form as their owner.
  EXPECT_EQ(values(source), (std::vector<std::string>{"Parts"}));

  TChartSourceProperty fields(1);
  fields.SetPropEntry(0, bar, GetPropInfo(bar->ClassType(), "XLabelsSource"));
  EXPECT_TRUE(values(fields).empty()); // no data set yet
  // The field names come from the data source of the chart's series, so the list stays empty until
  // this call.
  bar->SetSeriesDataSource(parts);
  EXPECT_EQ(values(fields), (std::vector<std::string>{"NAME", "QTY"}));

  TSeriesListProperty list(1);
  list.SetPropEntry(0, bar, GetPropInfo(bar->ClassType(), "SeriesList"));
  EXPECT_TRUE(list.GetAttributes().Contains(paDialog));
  EXPECT_TRUE(list.GetAttributes().Contains(paReadOnly));
  // The registered editors are the ones the inspector gets.
  auto made = CreatePropertyEditor(GetPropInfo(bar->ClassType(), "CurrentSeries"), 1, nullptr, bar->ClassType());
  // The result comes back as the general editor type, so only the cast shows which class was
  // registered for this property.
  EXPECT_TRUE(dynamic_cast<TSeriesIndexProperty*>(made.get()));
  for (const char* name : {"XLabelsSource", "XValueSource", "YValueSource"}) {
    PPropInfo info = GetPropInfo(bar->ClassType(), name);
    // An ASSERT, because the next line needs the property; a missing name ends the test here.
    ASSERT_TRUE(info) << name;
    auto source = CreatePropertyEditor(info, 1, nullptr, bar->ClassType());
    EXPECT_TRUE(dynamic_cast<TChartSourceProperty*>(source.get())) << name;
  }
  auto component = GetComponentEditor(bar, nullptr);
  EXPECT_TRUE(dynamic_cast<TQXChartComponentEditor*>(component.get()));
}

} // namespace
