// The family's charts: what a new chart of each kind holds, the current-series rules
// and their two errors, series numbers and styles, the series lists filed with a form
// and read back byte for byte, the refill from a DBF table that leaves the table on its
// record, DrawChart on the recording back end and SaveChartToFile's picture kinds.
#include "controls/qxchart.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "controlstest.h"
#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "rtl/formtext.h"
#include "forms/qxforms.h"
#include "qx/testsupport.h"
#include "ui/displaylist.h"
#include "ui/printers.h"

using namespace qxcontrols;

namespace {

// Gives the titles in series order, so one comparison checks the count, the names and the order
// together.
std::vector<std::string> Titles(TCustomChart* C) {
  std::vector<std::string> out;
  for (int i = 0; i < C->SeriesCount(); ++i) out.push_back(C->Series(i)->Title());
  return out;
}

// Returns the message of a library exception, or an empty string when F raises nothing. Other
// exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) { return E.Message; }
  return "";
}

TEST(QXChart, NewChartsOfEachKind) {
  auto* form = new TForm(nullptr, 0);
  auto* pie = new TQXPieChart(form);
  EXPECT_EQ(pie->TitleText()->Count(), 0);
  EXPECT_EQ(pie->AllowPanning(), pmNone);
  EXPECT_TRUE(pie->ShowHint());
  EXPECT_EQ(pie->FamilyPage(), 0);
  ASSERT_EQ(pie->SeriesCount(), 1);
  TChartSeries* slices = pie->Series(0);
  EXPECT_EQ(slices->Title(), "Pie1");
  ASSERT_EQ(slices->Count(), 6);
  const TColor colors[] = {clRed, clAqua, clLime, clBlue, clYellow, clGreen};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(slices->ValueColor(i), colors[i]);
    EXPECT_EQ(slices->Label(i), ShortMonthNames[i]);
    // The sample values are checked against an upper bound and not for exact figures; the labels
    // and colours are fixed.
    EXPECT_LT(slices->YValues()->Value(i), 100);
  }
  EXPECT_EQ(pie->Placeholder()->XValues()->Name(), "XValues");

  auto* line = new TQXLineChart(form);
  ASSERT_EQ(line->SeriesCount(), 1);
  EXPECT_EQ(line->Series(0)->Title(), "Line1");
  EXPECT_EQ(line->Series(0)->Count(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_LT(line->Series(0)->YValues()->Value(i), 1000);
    EXPECT_EQ(line->Series(0)->Label(i), ShortMonthNames[i]);
  }

  auto* bar = new TQXBarChart(form);
  ASSERT_EQ(bar->SeriesCount(), 2);
  EXPECT_TRUE(dynamic_cast<TQXHorizBarSeries*>(bar->Series(0)));
  EXPECT_FALSE(bar->Series(0)->Active());
  EXPECT_TRUE(bar->Series(1)->Active());
  // The numbers count within the bar style in use, not within the whole chart. The chart holds two
  // series, but one of them is vertical, so the count is 1 and the current number 0, while the
  // current object is Series(1).
  EXPECT_EQ(bar->GetSeriesNum(), 1);
  EXPECT_EQ(bar->GetCurrentSeries(), 0);
  EXPECT_EQ(bar->CurrentSeriesObject(), bar->Series(1));
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"HorizBar1", "Bar1"}));

  auto* yy = new TQXYYChart(form);
  ASSERT_EQ(yy->SeriesCount(), 2);
  // In a new chart the bars come first, on the right axis, and the line second; the line is the
  // current series.
  EXPECT_EQ(yy->Series(0)->VertAxis(), aRightAxis);
  auto* l = dynamic_cast<TQXLineSeries*>(yy->Series(1));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Pointer()->Style(), psCircle);
  EXPECT_TRUE(l->Pointer()->Visible());
  EXPECT_FALSE(yy->LeftAxis()->Grid()->Visible());
  EXPECT_FALSE(yy->RightAxis()->Grid()->Visible());
  EXPECT_EQ(yy->GetCurrentSeries(), 1);
  // The switch changes the order: the line moves from place 1 to place 0. It is still the current
  // series, so the current series is checked as an object here and not by its old number.
  yy->SetCurrentSeriesType(Bar);
  EXPECT_EQ(yy->Series(0), l); // the line goes ahead of the bars
  EXPECT_EQ(yy->CurrentSeriesObject(), l);

  // Series of the wrong owner are not made.
  EXPECT_EQ(ErrorOf([&] { new TQXBarSeries(line); }), "Invalid class typecast");
  // The refused constructor must leave nothing behind in the chart's list.
  EXPECT_EQ(line->SeriesCount(), 1);
  form->Free();
}

TEST(QXChart, CurrentSeriesNumbersAndStyles) {
  auto* form = new TForm(nullptr, 0);
  auto* line = new TQXLineChart(form);
  // Adds two series to the one already there and makes the last one current, number 2 counted from
  // 0.
  line->SetSeriesNum(3);
  EXPECT_EQ(Titles(line), (std::vector<std::string>{"Line1", "Line2", "Line3"}));
  EXPECT_EQ(line->GetCurrentSeries(), 2);
  EXPECT_EQ(line->CurrentSeriesObject(), line->Series(2));
  // A count of 0 is ignored; the chart keeps its three series.
  line->SetSeriesNum(0);
  EXPECT_EQ(line->GetSeriesNum(), 3);
  // Shrinking removes series from the end. The current one, Line3, is among them, so the remaining
  // Line1 becomes current.
  line->SetSeriesNum(1);
  EXPECT_EQ(Titles(line), (std::vector<std::string>{"Line1"}));
  EXPECT_EQ(line->CurrentSeriesObject(), line->Series(0));

  // The series that takes the place of a freed current one becomes current; none after the last.
  line->SetSeriesNum(3);
  line->SetCurrentSeries(1);
  // Line2 is current and is freed directly, not through the chart's count. Line3 slides into place
  // 1, so the current number stays 1 but now means another series.
  line->Series(1)->Free();
  EXPECT_EQ(line->SeriesTitle(), "Line3");
  EXPECT_EQ(line->GetCurrentSeries(), 1);
  line->SetSeriesNum(1);
  line->Series(0)->Free();
  EXPECT_EQ(line->CurrentSeriesObject(), nullptr);
  // The two spellings, "can not" and "cannot", belong to different methods, and the messages are
  // compared exactly, so making them uniform would break these checks.
  EXPECT_EQ(ErrorOf([&] { line->XValues(); }), "mSeries can not be nil");
  EXPECT_EQ(ErrorOf([&] { line->SetYValueSource("QTY"); }), "mSeries can not be nil");
  EXPECT_EQ(ErrorOf([&] { line->ShowMark(); }), "mSeries cannot be nil");
  EXPECT_EQ(ErrorOf([&] { line->SetSeriesTitle("x"); }), "mSeries cannot be nil");
  EXPECT_EQ(ErrorOf([&] { line->SetSeriesColor(clRed); }), "mSeries cannot be nil");
  // These getters answer with 0 and an empty string when there is no series, where the calls above
  // raise an error.
  EXPECT_EQ(line->SeriesColor(), 0);
  EXPECT_EQ(line->XLabelsSource(), "");
  line->SetXLabelsSource("NAME"); // nothing happens
  line->SetLineStyle(lsPoint);    // the fallbacks answer
  EXPECT_FALSE(line->LinePen()->Visible());

  auto* bar = new TQXBarChart(form);
  // Grows the vertical list, the style in use, so the new title is Bar2 even though the chart
  // holds three series with the horizontal one.
  bar->SetSeriesNum(2);
  EXPECT_EQ(bar->SeriesTitle(), "Bar2");
  bar->SetCurrentSeries(0);
  bar->SetSeriesTitle("Sales");
  // A new title takes the lowest free number, not the count. The titles in use are Sales and Bar2,
  // so the third series is called Bar1 and not Bar3, and being the newest it is current.
  bar->SetSeriesNum(3); // Bar1 is free again
  EXPECT_EQ(bar->SeriesTitle(), "Bar1");
  // Changing the style moves to the other list. The count falls from 3 to 1 and the current number
  // to 0, the horizontal series becomes active, and the vertical series stay in their list but
  // inactive.
  bar->SetBarStyle(HorizBar);
  EXPECT_EQ(bar->GetSeriesNum(), 1);
  EXPECT_EQ(bar->GetCurrentSeries(), 0);
  EXPECT_TRUE(dynamic_cast<TQXHorizBarSeries*>(bar->CurrentSeriesObject()));
  EXPECT_TRUE(bar->CurrentSeriesObject()->Active());
  for (int i = 0; i < bar->VertList()->Count(); ++i) EXPECT_FALSE(bar->VertList()->Series(i)->Active());
  // The count now applies to the horizontal list, so the title continues from HorizBar1.
  bar->SetSeriesNum(2);
  EXPECT_EQ(bar->SeriesTitle(), "HorizBar2");
  bar->SetBarWidthPercent(40);
  EXPECT_EQ(bar->BarWidthPercent(), 40);

  auto* pie = new TQXPieChart(form);
  pie->SetXRadius(80);
  EXPECT_EQ(pie->XRadius(), 80);
  pie->Series(0)->Free();
  // Without a series the Dark3D setter does nothing but its getter raises, while for XRadius the
  // setter raises too. A caller cannot infer one from the other.
  pie->SetDark3D(true); // ignored
  EXPECT_EQ(ErrorOf([&] { pie->Dark3D(); }), "mSeries can not be nil");
  EXPECT_EQ(ErrorOf([&] { pie->SetXRadius(3); }), "mSeries can not be nil");

  auto* yy = new TQXYYChart(form);
  yy->SetBarNum(2);
  EXPECT_EQ(yy->BarNum(), 2);
  yy->SetLineNum(2);
  EXPECT_EQ(yy->LineNum(), 2);
  // The chart's count is the sum of both lists, 2 bars and 2 lines.
  EXPECT_EQ(yy->GetSeriesNum(), 4);
  // As with the series count above, 0 is refused and both lines stay.
  yy->SetLineNum(0);
  EXPECT_EQ(yy->LineNum(), 2);
  yy->SetCurrentSeries(0);
  // The expected type is read from the series at place 0, so the check does not depend on how bars
  // and lines are ordered.
  EXPECT_EQ(yy->CurrentSeriesType(), dynamic_cast<TQXLineSeries*>(yy->Series(0)) ? Line : Bar);
  // Covers the bar added by SetBarNum as well as the first one, so new bars must be put on the
  // right axis too.
  for (int i = 0; i < yy->BarList()->Count(); ++i) EXPECT_EQ(yy->BarList()->Series(i)->VertAxis(), aRightAxis);

  // The family counts pages from 0.
  bar->SetMaxPointsPerPage(4);
  bar->SetFamilyPage(2);
  // Family page 2 is the third page, which the chart itself numbers 3.
  EXPECT_EQ(bar->Page(), 3);
  EXPECT_EQ(bar->FamilyPage(), 2);
  form->Free();
}

// The form's image written, read into a new form and written again.
std::string Image(TComponent* Form) {
  TMemoryStream s;
  WriteComponentToStream(&s, Form);
  // The length is passed explicitly because the image is binary and may hold zero bytes, at which
  // a plain C string would end.
  return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

TEST(QXChart, SeriesListsTravelWithTheFormByteForByte) {
  auto* form = new TForm(nullptr, 0);
  // The form and its charts are named because the copies are looked up by name after reading.
  form->SetName("ChartForm");
  auto* bar = new TQXBarChart(form);
  bar->SetName("Bars");
  bar->SetParent(form);
  // The new second bar becomes current, so the title and colour set next go to it and leave Bar1
  // as it was.
  bar->SetSeriesNum(2);
  bar->SetSeriesTitle("Second");
  bar->SetSeriesColor(clNavy);
  bar->TitleText()->SetText("Sales");
  bar->SetXLabelText("Month");
  auto* yy = new TQXYYChart(form);
  yy->SetName("Both");
  yy->SetParent(form);
  yy->SetBarNum(2);
  yy->SetCurrentSeriesType(Bar);
  yy->SetY1LabelText("Amount");
  auto* pie = new TQXPieChart(form);
  pie->SetName("Slices");
  pie->SetParent(form);
  pie->SetPieValueSource("QTY");
  auto* line = new TQXLineChart(form);
  line->SetName("Lines");
  line->SetParent(form);
  line->SetSeriesNum(3);
  line->SetLineStyle(lsLinePoint);
  const std::string first = Image(form);

  auto* copy = new TForm(nullptr, 0);
  TMemoryStream in;
  in.WriteBuffer(first.data(), first.size());
  // Writing leaves the stream at its end; reading has to start from the beginning.
  in.SetPosition(0);
  ReadComponentRes(&in, copy);
  auto* bar2 = dynamic_cast<TQXBarChart*>(copy->FindComponent("Bars"));
  auto* yy2 = dynamic_cast<TQXYYChart*>(copy->FindComponent("Both"));
  auto* pie2 = dynamic_cast<TQXPieChart*>(copy->FindComponent("Slices"));
  auto* line2 = dynamic_cast<TQXLineChart*>(copy->FindComponent("Lines"));
  ASSERT_TRUE(bar2 && yy2 && pie2 && line2);
  EXPECT_EQ(Titles(bar2), Titles(bar));
  EXPECT_EQ(bar2->VertList()->Count(), 2);
  // Place 0 holds the horizontal series and place 1 Bar1, so the second vertical bar is Series(2),
  // while its number within its own list is 1.
  EXPECT_EQ(bar2->Series(2)->SeriesColor(), clNavy);
  EXPECT_EQ(bar2->GetCurrentSeries(), 1);
  EXPECT_EQ(bar2->SeriesTitle(), "Second");
  ASSERT_EQ(bar2->TitleText()->Count(), 1);
  EXPECT_EQ(bar2->TitleText()->Strings(0), "Sales");
  EXPECT_EQ(bar2->XLabelText(), "Month");
  EXPECT_EQ(Titles(yy2), Titles(yy));
  EXPECT_EQ(yy2->CurrentSeriesType(), Bar);
  EXPECT_EQ(yy2->Y1LabelText(), "Amount");
  EXPECT_EQ(pie2->PieValueSource(), "QTY");
  EXPECT_EQ(Titles(line2), (std::vector<std::string>{"Line1", "Line2", "Line3"}));
  EXPECT_EQ(line2->LineStyle(), lsLinePoint);
  // Exactly the filed series: no placeholder, no second copy of a constructor's series.
  for (TQXChart* c : std::vector<TQXChart*>{bar2, yy2, pie2, line2}) {
    EXPECT_EQ(c->Placeholder(), nullptr);
    int series = 0;
    // Counts the series among the chart's components, whether or not they are in its list. A
    // constructor's series that reading had replaced but not freed would make this count larger
    // than SeriesCount.
    for (int i = 0; i < c->ComponentCount(); ++i)
      if (dynamic_cast<TChartSeries*>(c->Components(i))) ++series;
    EXPECT_EQ(series, c->SeriesCount()) << c->Name();
  }
  // Compared as a plain truth value, so a difference does not print two binary images into the
  // log.
  EXPECT_TRUE(Image(copy) == first);
  // As form text each series stands as an object block inside its list, and the text reads
  // back to the same bytes.
  const std::string text = qx::rtl::ObjectBinaryToText(first);
  // Fixes the layout of the text, line ends and indentation included, as well as the presence of
  // the series.
  EXPECT_NE(text.find("FVertList = (\r\n      '0'\r\n      object TQXBarSeries\r\n"), std::string::npos) << text;
  EXPECT_TRUE(qx::rtl::ObjectTextToBinary(text) == first);
  copy->Free();
  form->Free();
}

TEST(QXChart, AnOlderFormsChartPropertiesTheChartLacksAreSkipped) {
  // Known properties stand after unknown ones, both in the chart and in the series, so the reader
  // must skip a whole value and pick up again at the next name.
  const std::string text =
      "object Old: TForm\r\n"
      "  object Sales: TQXBarChart\r\n"
      "    View3D = False\r\n"
      "    Chart3DPercent = 15\r\n"
      "    BackWall.Brush.Color = clWhite\r\n"
      "    XLabelText = 'Month'\r\n"
      "    Gradient.Visible = True\r\n"
      "    FVertList = (\r\n"
      "      '0'\r\n"
      "      object TQXBarSeries\r\n"
      "        Title = 'Revenue'\r\n"
      "        SeriesColor = clRed\r\n"
      "        Marks.Frame.Visible = False\r\n"
      "      end)\r\n"
      "  end\r\n"
      "end\r\n";
  const std::string image = qx::rtl::ObjectTextToBinary(text);
  TMemoryStream in;
  in.WriteBuffer(image.data(), image.size());
  in.SetPosition(0);
  auto* form = new TForm(nullptr, 0);
  std::vector<std::string> skipped;
  TReader reader(&in);
  reader.OnError = [&](TReader*, const std::string& Message, bool& Handled) {
    skipped.push_back(Message);
    // Marking the error as handled lets the reader go on; otherwise the first unknown property
    // would end the reading.
    Handled = true;
  };
  reader.ReadRootComponent(form);
  // The five are View3D, Chart3DPercent, BackWall.Brush.Color, Gradient.Visible and
  // Marks.Frame.Visible.
  EXPECT_EQ(skipped.size(), 5u);
  auto* bar = dynamic_cast<TQXBarChart*>(form->FindComponent("Sales"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->XLabelText(), "Month");
  // A new bar chart has two series of its own; only the filed one remains after reading.
  ASSERT_EQ(bar->SeriesCount(), 1);
  EXPECT_EQ(bar->Series(0)->Title(), "Revenue");
  EXPECT_EQ(bar->Series(0)->SeriesColor(), clRed);
  EXPECT_EQ(bar->SeriesTitle(), "Revenue");
  form->Free();
}

// A DBF table of parts opened as the family's table on a designed form.
struct TPartsTable {
  // Declared first and so destroyed last: the folder outlives the form, the table and the database
  // managers that use files in it.
  qx::test::ScratchDir Scratch{"qxchart"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Table = nullptr;
  TPartsTable() {
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The configuration is pointed at the scratch folder before it is loaded, so the test does not
    // depend on the user's own engine settings.
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    // A plain table creates and fills the file. It is closed before the family's table opens the
    // same file, and it is freed when the constructor ends.
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName("PARTS");
    t->FieldDefs()->Add("NAME", ftString, 10);
    t->FieldDefs()->Add("QTY", ftInteger);
    t->CreateTable();
    t->Open();
    // The tests refer to these rows by place: 1 is nuts with 30, 2 is screws with 7, 3 is washers
    // with 21.
    const std::pair<const char*, int> rows[] = {{"bolts", 12}, {"nuts", 30}, {"screws", 7}, {"washers", 21}};
    for (const auto& [name, qty] : rows) {
      t->Append();
      t->FieldByName("NAME")->SetAsString(name);
      t->FieldByName("QTY")->SetAsInteger(qty);
      t->Post();
    }
    t->Close();
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("CHARTS");
    Table = new TQXTable(Form);
    Table->SetName("PARTS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("PARTS");
  }
  ~TPartsTable() {
    // The form owns the table and the charts made on it, so they go before the managers and the
    // server class they work through.
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
};

TEST(QXChart, ADbfTableRefillsItsSeriesAndStaysOnItsRecord) {
  TPartsTable parts;
  auto* bar = new TQXBarChart(parts.Form);
  bar->SetParent(parts.Form);
  int records = 0;
  // Counts the records a refill walks over, through the chart's OnProcessRecord event. The count
  // is kept outside the object so that the test can reset it between steps.
  struct TCounter : TObject {
    int* n;
    void Count(TObject*, TDataSet*) { ++*n; }
  } counter;
  counter.n = &records;
  bar->OnProcessRecord = TProcessRecordEvent::Bind<&TCounter::Count>(&counter);
  bar->SetYValueSource("QTY");
  bar->SetXLabelsSource("NAME");
  TChartSeries* s = bar->CurrentSeriesObject();
  EXPECT_EQ(s->Count(), 12); // the sample points until the table is bound
  bar->SetSeriesDataSource(parts.Table);
  // Opens the table only if binding it has not done so already.
  if (!parts.Table->Active()) parts.Table->Open();
  // The twelve sample points are gone, replaced by one point for each of the four records.
  ASSERT_EQ(s->Count(), 4);
  EXPECT_EQ(s->Label(1), "nuts");
  EXPECT_EQ(s->YValues()->Value(3), 21);
  // An untitled series takes its value field's name once drawn.
  bar->SetSeriesTitle("");
  // The chart draws into a recorded page, so no window is needed for the title to be taken over.
  TDisplayList page(300, 200);
  TCanvas canvas;
  canvas.SetBackend(page.Recorder());
  DrawChart(bar, &canvas, Rect(0, 0, 300, 200));
  EXPECT_EQ(bar->SeriesTitle(), "QTY");

  // An edit refills once and leaves the table on the edited record.
  parts.Table->First();
  parts.Table->Next();
  parts.Table->Next();
  // Reset after the moves, so that only what the edit causes is counted.
  records = 0;
  parts.Table->Edit();
  ASSERT_EQ(parts.Table->State(), dsEdit);
  parts.Table->FieldByName("QTY")->SetAsInteger(70);
  parts.Table->Post();
  // The refill walks through all the records, so being back on screws shows that it restored the
  // table's place.
  EXPECT_EQ(parts.Table->FieldByName("NAME")->AsString(), "screws");
  EXPECT_EQ(s->YValues()->Value(2), 70);
  EXPECT_EQ(records, 4); // one walk: the refill's own walk started no other
  EXPECT_FALSE(bar->RefreshBusy);
  // Scrolling refills nothing.
  records = 0;
  // Moves from screws to washers, the record that is edited next.
  parts.Table->Next();
  EXPECT_EQ(records, 0);
  // Detached, the series no longer follows the table.
  bar->SetSeriesDataSource(nullptr);
  parts.Table->Edit();
  parts.Table->FieldByName("QTY")->SetAsInteger(5);
  parts.Table->Post();
  EXPECT_EQ(records, 0);
  // The record now holds 5, but the detached series keeps the 21 from its last refill.
  EXPECT_EQ(s->YValues()->Value(3), 21);
}

TEST(QXChart, DrawChartAndPicturesOfTheChart) {
  qx::test::ScratchDir dir("qxchartpic");
  auto* form = new TForm(nullptr, 0);
  auto* bar = new TQXBarChart(form);
  // The same 320 by 200 as the drawing rectangle, and the size the other programs are expected to
  // report below.
  bar->SetBounds(0, 0, 320, 200);
  bar->TitleText()->SetText("Picture");
  TDisplayList page(320, 200);
  TCanvas canvas;
  canvas.SetBackend(page.Recorder());
  DrawChart(bar, &canvas, Rect(0, 0, 320, 200));
  // Drawing on a foreign canvas must not leave the chart in its external drawing state.
  EXPECT_FALSE(bar->ExternalDraw());
  EXPECT_NE(page.Dump().find("\"Picture\""), std::string::npos);
  EXPECT_NE(page.Dump().find("\"Jan\""), std::string::npos);

  bar->CurrentSeriesObject()->YValues()->Values()[0] = 50; // a bar tall enough to hold its colour
  // The extension decides the kind, whatever its case. JPEG names are kept; any other name is
  // saved as a bitmap with the extension .bmp, so d.png becomes d.bmp and e becomes e.bmp.
  struct Case {
    std::string name, written;
    bool jpeg;
  } cases[] = {
      {"a.jpeg", "a.jpeg", true}, {"b.jpg", "b.jpg", true}, {"c.JPG", "c.JPG", true},
      {"d.png", "d.bmp", false},  {"e", "e.bmp", false},
  };
  for (const Case& c : cases) {
    SaveChartToFile(bar, dir / c.name);
    const std::string bytes = qx::test::ReadBytes(dir / c.written);
    // Makes sure that there are two leading bytes to compare: FF D8 opens a JPEG file and BM a
    // bitmap.
    ASSERT_GT(bytes.size(), 2u) << c.name;
    if (c.jpeg)
      EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8") << c.name;
    else
      EXPECT_EQ(bytes.substr(0, 2), "BM") << c.name;
  }
  // Read by programs nobody here wrote: ImageMagick and libjpeg's djpeg take the JPEG; Python's
  // imaging library finds the first bar's colour where the chart drew it in the bitmap.
  const std::string id = "identify -format '%m %w %h' " + (dir / "a.jpeg") + " > " + (dir / "id.txt");
  ASSERT_EQ(std::system(id.c_str()), 0);
  EXPECT_EQ(qx::test::ReadBytes(dir / "id.txt"), "JPEG 320 200");
  ASSERT_EQ(std::system(("djpeg -pnm " + (dir / "b.jpg") + " > " + (dir / "b.pnm")).c_str()), 0);
  // The first 11 characters are the whole header up to the pixel size: 3 for the P6 line and 8 for
  // the line with the size.
  EXPECT_EQ(qx::test::ReadBytes(dir / "b.pnm").substr(0, 11), "P6\n320 200\n");
  TChartSeries* first = bar->CurrentSeriesObject();
  const int px = bar->BottomAxis()->CalcPosValue(0);
  // Aims at half the bar's height, value 50 / 2 = 25, so the pixel lies inside the bar and away
  // from its outline and top edge.
  const int py = bar->LeftAxis()->CalcPosValue(first->YValues()->Value(0) / 2);
  const std::string pil = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + (dir / "d.bmp") +
                          "'); print(im.format, im.size[0], im.size[1], '%d %d %d' % im.convert('RGB').getpixel((" +
                          std::to_string(px) + ", " + std::to_string(py) + ")))\" > " + (dir / "pil.txt");
  ASSERT_EQ(std::system(pil.c_str()), 0);
  // Converted to plain red, green and blue because a TColor may also name a system colour, which
  // has no channels to read directly.
  const TColor c = ColorToRGB(first->ValueColor(0));
  EXPECT_EQ(qx::test::ReadBytes(dir / "pil.txt"), "BMP 320 200 " + std::to_string(GetRValue(c)) + " " +
                                                      std::to_string(GetGValue(c)) + " " +
                                                      std::to_string(GetBValue(c)) + "\n");
  SaveChartToFile(bar, qx::test::PicturePath("controls_chart_bar.jpg"));

  // As a report prints it: drawn on a page display list, the page replayed onto the printer
  // (a PDF file here); read back by poppler's tools.
  bar->TitleText()->SetText("Printed chart");
  bar->CurrentSeriesObject()->SetTitle("Revenue");
  bar->SetLegendStyle(ltsRightValue);
  TDisplayList printed(320, 200);
  TCanvas onPage;
  onPage.SetBackend(printed.Recorder());
  DrawChart(bar, &onPage, Rect(0, 0, 320, 200));
  TPrinter printer;
  printer.OutputFileName = dir / "chart.pdf";
  printer.BeginDoc();
  // Fills the page's width and keeps the chart's shape. The multiplication comes first because 200
  // / 320 is 0 in whole numbers; a width of 3200 gives a height of 2000.
  printed.Draw(printer.Canvas(), Rect(0, 0, printer.PageWidth(), printer.PageWidth() * 200 / 320));
  // The document has to be ended before the tools below read the file.
  printer.EndDoc();
  const std::string text = dir / "chart.txt";
  ASSERT_EQ(std::system(("pdftotext " + (dir / "chart.pdf") + " " + text).c_str()), 0);
  const std::string words = qx::test::ReadBytes(text);
  EXPECT_NE(words.find("Printed chart"), std::string::npos) << words;
  // The legend style set above puts the label and the value side by side, and the expected value
  // goes through the chart's own formatting.
  EXPECT_NE(words.find("Jan " + TCustomChart::FormatValue(bar->CurrentSeriesObject()->YValues()->Value(0), false)),
            std::string::npos)
      << words;
  // With -singlefile pdftoppm adds no page number, and it appends .png itself, so the path is
  // given without an extension.
  EXPECT_EQ(std::system(("pdftoppm -png -r 50 -singlefile " + (dir / "chart.pdf") + " " +
                         qx::test::PicturePath("controls_chart_printed"))
                            .c_str()),
            0);
  // A picture that cannot be written must raise an error and not be lost silently.
  EXPECT_ANY_THROW(SaveChartToFile(bar, dir / "no/such/folder/x.bmp"));
  form->Free();
}

} // namespace
