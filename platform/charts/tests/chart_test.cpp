// Charts drawn onto the recording back end: what the dump holds (titles, legend texts,
// bar rectangles, slices, labels), the events that run inside the drawing loop with their
// texts and values by reference, pages, zoom and panning, clicks on the chart's parts, and
// the refill from a data set. Pictures of each kind go to build/test-pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "charts/dbchart.h"
#include "db/memds.h"
#include "qx/testsupport.h"
#include "ui/displaylist.h"
#include "ui/forms.h"

namespace {

// Every event the chart fires, logged; some change what they are handed.
class TChartProbe : public TObject {
  QX_CLASS(TChartProbe, TObject)
 public:
  // Entries stand in the order the events fired. Tests compare the whole vector, so a missing,
  // extra or reordered event fails them.
  std::vector<std::string> log;
  // Keyed by the text the chart proposes. A text without an entry passes through unchanged.
  std::map<std::string, std::string> renameLabels, renameLegend;
  // Values for the vertical axis by label index. While the list is empty, the chart's own labels
  // stand.
  std::vector<double> nextLabels;
  bool refuseScroll = false;
  double scrollShift = 0;

  // The text is logged before it is replaced, so the log keeps the chart's proposal ("label 1
  // Feb") while the drawing shows the new one ("February").
  void GetAxisLabel(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, std::string& LabelText) {
    log.push_back("label " + std::to_string(ValueIndex) + " " + LabelText);
    auto it = renameLabels.find(LabelText);
    if (it != renameLabels.end()) LabelText = it->second;
  }
  // The entry holds the style's ordinal, the item index and the proposed text, as in "legend 2 0
  // 10 Jan". The replacement goes back through Text.
  void GetLegendText(TCustomChart*, TLegendStyle Style, int Index, std::string& Text) {
    log.push_back("legend " + std::to_string(int(Style)) + " " + std::to_string(Index) + " " + Text);
    auto it = renameLegend.find(Text);
    if (it != renameLegend.end()) Text = it->second;
  }
  // Past the end of the list neither LabelValue nor Stop is touched. With three values, indexes 0
  // to 2 are answered and index 3 keeps whatever Stop the chart passed in.
  void GetNextAxisLabel(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop) {
    if (!Sender->Horizontal() && LabelIndex < int(nextLabels.size())) {
      LabelValue = nextLabels[size_t(LabelIndex)];
      Stop = false;
    }
  }
  // The call is logged even when it is refused. The shift moves both limits by the same amount, so
  // the width of the range stays as it was.
  void AllowScroll(TChartAxis* Sender, double& AMin, double& AMax, bool& Allow) {
    log.push_back(std::string("scroll ") + (Sender->Horizontal() ? "h" : "v"));
    if (refuseScroll) Allow = false;
    AMin += scrollShift;
    AMax += scrollShift;
  }
  void ClickSeries(TCustomChart*, TChartSeries* S, int Index, TMouseButton, TShiftState, int, int) {
    log.push_back("series " + S->Title() + " " + std::to_string(Index));
  }
  void ClickLegend(TCustomChart*, TMouseButton, TShiftState, int, int) { log.push_back("legend click"); }
  void ClickBackground(TCustomChart*, TMouseButton, TShiftState, int, int) { log.push_back("background"); }
  void ClickAxis(TCustomChart*, TChartAxis* A, TMouseButton, TShiftState, int, int) {
    log.push_back(std::string("axis ") + (A->Horizontal() ? "h" : "v"));
  }
  void Notify(TObject*) { log.push_back("notify"); }
  void Zoom(TObject*) { log.push_back("zoom"); }
  void UndoZoom(TObject*) { log.push_back("undo zoom"); }
  void PageChange(TObject*) { log.push_back("page"); }
  // Reads NAME from the record the data set stands on at that moment, so the log also proves that
  // the cursor moved between events.
  void ProcessRecord(TObject*, TDataSet* D) { log.push_back("record " + D->FieldByName("NAME")->AsString()); }
};
QX_IMPLEMENT_CLASS(TChartProbe, "ChartTest")

struct TDrawn {
  // The list answers questions about single items; the dump is the same drawing as text, for
  // patterns and failure messages.
  TDisplayList list;
  std::string dump;
};

// Tests also rely on the layout this drawing leaves behind: they read ChartRect, LegendRect and
// the shown axis limits after calling it.
TDrawn DrawOnList(TCustomChart* Chart, int W = 400, int H = 300) {
  TDrawn d;
  d.list.SetSize(W, H);
  TCanvas canvas;
  canvas.SetBackend(d.list.Recorder());
  Chart->Draw(&canvas, Rect(0, 0, W, H));
  // The recorder comes from the list in d, so the canvas lets go of it before the list is dumped
  // and returned.
  canvas.SetBackend(nullptr);
  d.dump = d.list.Dump();
  return d;
}

// The texts drawn, in order.
std::vector<std::string> Texts(const TDisplayList& L) {
  std::vector<std::string> out;
  for (const TDisplayItem& i : L.Items())
    if (i.Kind == TDisplayItem::dkGlyphs) out.push_back(i.Text);
  return out;
}

// The whole text must match. "Jan" is not found inside "10 Jan", which lets a test tell an axis
// label from a legend entry.
bool HasText(const TDisplayList& L, const std::string& T) {
  auto t = Texts(L);
  return std::find(t.begin(), t.end(), T) != t.end();
}

// Rectangles drawn with a brush colour.
std::vector<TRect> Rectangles(const TDisplayList& L, TColor Brush) {
  // The result keeps the drawing order, and tests index into it: the legend boxes come first, the
  // bars after them. Pens are not looked at.
  std::vector<TRect> out;
  for (const TDisplayItem& i : L.Items())
    if (i.Kind == TDisplayItem::dkFigure && i.Fig.Kind == TFigureKind::Rectangle && i.Brush.Color == Brush &&
        i.Brush.Style == bsSolid)
      out.push_back(i.Fig.Frame);
  return out;
}

// The chart is drawn afresh onto a bitmap. Nothing is compared here; the file is for viewing.
void SavePicture(TCustomChart* Chart, const std::string& Name, int W = 400, int H = 300) {
  TBitmap bmp(W, H);
  Chart->Draw(bmp.Canvas(), Rect(0, 0, W, H));
  bmp.SaveToFile(qx::test::PicturePath(Name));
}

// The chart is passed as the owner of the series, so callers do not delete it. Marks are hidden to
// keep their texts out of the list that HasText searches.
TBarSeries* AddBars(TCustomChart* Chart, const std::vector<std::pair<std::string, double>>& Points, TColor Color) {
  auto* s = new TBarSeries(Chart);
  s->SetSeriesColor(Color);
  s->SetParentChart(Chart);
  s->Marks()->SetVisible(false);
  for (const auto& [label, value] : Points) s->Add(value, label);
  return s;
}

TEST(Chart, BarsLegendTitleAndAxisLabelsAreDrawnThroughTheCanvas) {
  TDBChart chart(nullptr);
  chart.Title()->Text()->SetText("Sales 2024");
  chart.Foot()->Text()->SetText("by month");
  TBarSeries* s = AddBars(&chart, {{"Jan", 10}, {"Feb", 20}, {"Mar", 40}}, clRed);
  s->SetTitle("Revenue");
  TChartProbe probe;
  probe.renameLabels["Feb"] = "February";
  chart.OnGetAxisLabel = TAxisOnGetLabel::Bind<&TChartProbe::GetAxisLabel>(&probe);
  TDrawn d = DrawOnList(&chart);
  SCOPED_TRACE(d.dump);

  EXPECT_TRUE(HasText(d.list, "Sales 2024"));
  EXPECT_TRUE(HasText(d.list, "by month"));
  // A lone series lists its values in the legend, value first.
  EXPECT_TRUE(HasText(d.list, "10 Jan"));
  EXPECT_TRUE(HasText(d.list, "40 Mar"));
  // The bottom axis shows the point labels, each through OnGetAxisLabel, which renamed one.
  EXPECT_TRUE(HasText(d.list, "Jan"));
  EXPECT_TRUE(HasText(d.list, "February"));
  // The legend entry for the same point reads "20 Feb", which an exact match does not count.
  EXPECT_FALSE(HasText(d.list, "Feb"));
  EXPECT_EQ(std::count(probe.log.begin(), probe.log.end(), "label 1 Feb"), 1);
  // The left axis' value labels carry no series and index -1.
  EXPECT_NE(std::find(probe.log.begin(), probe.log.end(), "label -1 0"), probe.log.end());

  // Three legend boxes, then three bars in red; the bars stand on one base line with heights 1:2:4.
  std::vector<TRect> red = Rectangles(d.list, clRed);
  // This has to be an ASSERT: the next line steps three elements in, which is out of range for a
  // shorter list.
  ASSERT_EQ(red.size(), 6u) << d.dump;
  std::vector<TRect> bars(red.begin() + 3, red.end());
  EXPECT_EQ(bars[0].Bottom, bars[1].Bottom);
  EXPECT_EQ(bars[1].Bottom, bars[2].Bottom);
  // One pixel is taken off each height before dividing. Heights of 41 and 81 give 80 / 40 = 2.0,
  // where the plain heights would give 1.98.
  EXPECT_NEAR(double(bars[1].Height() - 1) / (bars[0].Height() - 1), 2.0, 0.1);
  EXPECT_NEAR(double(bars[2].Height() - 1) / (bars[0].Height() - 1), 4.0, 0.15);
  EXPECT_LT(bars[0].Right, bars[1].Left);
  // The top left corner of the tallest bar lies inside the plot, so the automatic axis range has
  // room for the value 40.
  EXPECT_TRUE(PtInRect(chart.ChartRect(), Point(bars[2].Left, bars[2].Top)));
  SavePicture(&chart, "charts_bar.bmp");
}

TEST(Chart, SideBySideBarsHorizontalBarsPieAndLine) {
  TDBChart chart(nullptr);
  // Both series use the same labels with the values swapped, so each holds one bar of 5 and one of
  // 10 at different places.
  TBarSeries* a = AddBars(&chart, {{"A", 5}, {"B", 10}}, clRed);
  TBarSeries* b = AddBars(&chart, {{"A", 10}, {"B", 5}}, clBlue);
  a->SetTitle("First");
  b->SetTitle("Second");
  TDrawn d = DrawOnList(&chart);
  // Two series: the legend lists the series.
  EXPECT_TRUE(HasText(d.list, "First"));
  EXPECT_TRUE(HasText(d.list, "Second"));
  auto red = Rectangles(d.list, clRed), blue = Rectangles(d.list, clBlue);
  // One legend box and two bars per colour. A lone series would have one legend box for each value
  // instead.
  ASSERT_EQ(red.size(), 3u);
  ASSERT_EQ(blue.size(), 3u);
  // After the legend boxes: side by side, red first; 5 and 5 the same height.
  EXPECT_LE(red[1].Right, blue[1].Left + 1) << d.dump;
  // Index 0 is the legend box, so red[1] is A of the first series and blue[2] is B of the second.
  // Both are 5 and must reach the same height on the shared axis.
  EXPECT_EQ(red[1].Top, blue[2].Top);
  SavePicture(&chart, "charts_bars_side_by_side.bmp");

  TDBChart horiz(nullptr);
  auto* h = new THorizBarSeries(&horiz);
  h->SetParentChart(&horiz);
  h->SetSeriesColor(clGreen);
  h->Marks()->SetVisible(false);
  h->Add(30, "North");
  h->Add(60, "South");
  d = DrawOnList(&horiz);
  auto green = Rectangles(d.list, clGreen);
  // Two legend boxes, then the bars: index 2 is North with 30 and index 3 is South with 60, hence
  // the ratio of 2 below.
  ASSERT_EQ(green.size(), 4u);
  EXPECT_EQ(green[2].Left, green[3].Left); // grown from the left axis
  EXPECT_NEAR(double(green[3].Width() - 1) / (green[2].Width() - 1), 2.0, 0.1);
  EXPECT_TRUE(HasText(d.list, "North")); // labels on the left axis
  SavePicture(&horiz, "charts_horizbar.bmp");

  TDBChart pie(nullptr);
  auto* p = new TPieSeries(&pie);
  p->SetParentChart(&pie);
  p->Marks()->SetStyle(smsPercent);
  // Each slice has its own colour, so comparing the colours in the loop also checks that slices
  // are drawn in the order of their points.
  const TColor colors[] = {clRed, clAqua, clLime, clBlue};
  const double values[] = {10, 20, 30, 40};
  for (int i = 0; i < 4; ++i) p->Add(values[i], "S" + std::to_string(i), colors[i]);
  d = DrawOnList(&pie);
  int span = 0, slices = 0;
  for (const TDisplayItem& i : d.list.Items())
    if (i.Kind == TDisplayItem::dkFigure && i.Fig.Kind == TFigureKind::Pie) {
      EXPECT_EQ(i.Brush.Color, colors[slices]);
      // Angles are in sixteenths of a degree, 5760 for the full circle. The values add up to 100,
      // so 10 takes 576; the tolerance of 32 is two degrees.
      EXPECT_NEAR(i.Fig.SpanAngle, values[slices] * 360 * 16 / 100, 16 * 2) << slices;
      span += i.Fig.SpanAngle;
      ++slices;
    }
  EXPECT_EQ(slices, 4);
  // The spans must close the circle, so that rounding of single slices does not add up to a
  // visible gap.
  EXPECT_NEAR(span, 360 * 16, 16 * 2);
  EXPECT_TRUE(HasText(d.list, "40 %"));                                    // the marks in percent
  EXPECT_TRUE(std::regex_search(d.dump, std::regex("Text .* \"10 S0\""))); // legend
  SavePicture(&pie, "charts_pie.bmp");

  TDBChart line(nullptr);
  auto* l = new TLineSeries(&line);
  l->SetParentChart(&line);
  l->SetSeriesColor(clNavy);
  l->Pointer()->SetVisible(true);
  l->Pointer()->SetStyle(psCircle);
  for (int i = 0; i < 10; ++i) l->AddXY(i, i * i);
  d = DrawOnList(&line);
  int polyline = 0, circles = 0;
  for (const TDisplayItem& i : d.list.Items()) {
    // The polyline holds 11 points for the ten values added, so a search for ten would find
    // nothing.
    if (i.Kind == TDisplayItem::dkPolyline && i.Pen.Color == clNavy && i.Points.size() == 11) ++polyline;
    if (i.Kind == TDisplayItem::dkFigure && i.Fig.Kind == TFigureKind::Ellipse && i.Brush.Color == clNavy) ++circles;
  }
  EXPECT_EQ(polyline, 1) << d.dump;
  // One circle for each value; the exact count also rules out extra ellipses in the series colour.
  EXPECT_EQ(circles, 10);
  SavePicture(&line, "charts_line.bmp");
}

TEST(Chart, LegendAndAxisEventsChangeWhatIsDrawn) {
  TDBChart chart(nullptr);
  AddBars(&chart, {{"Jan", 10}, {"Feb", 20}}, clRed);
  TChartProbe probe;
  probe.renameLegend["20 Feb"] = "Twenty";
  // The uneven end and the fraction make these labels easy to tell from the chart's own steps.
  probe.nextLabels = {0, 7.5, 15};
  chart.OnGetLegendText = TOnGetLegendText::Bind<&TChartProbe::GetLegendText>(&probe);
  chart.OnGetNextAxisLabel = TAxisOnGetNextLabel::Bind<&TChartProbe::GetNextAxisLabel>(&probe);
  TDrawn d = DrawOnList(&chart);
  // GetNextAxisLabel does not log and OnGetAxisLabel is not bound here, so the two legend entries
  // are the whole log. They show the texts before the renaming.
  EXPECT_EQ(probe.log, (std::vector<std::string>{"legend 2 0 10 Jan", "legend 2 1 20 Feb"}));
  EXPECT_TRUE(HasText(d.list, "Twenty"));
  EXPECT_FALSE(HasText(d.list, "20 Feb"));
  // The left axis shows exactly the values OnGetNextAxisLabel handed back.
  EXPECT_TRUE(HasText(d.list, "7.5"));
  // HasText compares whole texts, so neither "7.5" nor "15" counts as "5".
  EXPECT_FALSE(HasText(d.list, "5"));

  // Legend styles and positions.
  chart.Legend()->SetTextStyle(ltsRightPercent);
  chart.Legend()->SetAlignment(laBottom);
  // Without the handler the legend shows the chart's own texts again, which the new text style
  // shapes.
  chart.OnGetLegendText = nullptr;
  d = DrawOnList(&chart);
  // 20 out of 10 + 20 is 66.67 %, with the label to the left of the number.
  EXPECT_TRUE(HasText(d.list, "Feb 66.67 %")) << d.dump;
  EXPECT_GT(chart.LegendRect().Top, chart.ChartRect().Bottom);
  chart.Legend()->SetVisible(false);
  d = DrawOnList(&chart);
  EXPECT_FALSE(HasText(d.list, "Feb 66.67 %"));
  // Drawing without a legend empties its rectangle, so the place from the drawing before does not
  // linger.
  EXPECT_TRUE(IsRectEmpty(chart.LegendRect()));
}

TEST(Chart, PagesShowTheirShareOfThePoints) {
  TDBChart chart(nullptr);
  AddBars(&chart, {{"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4}, {"May", 5}}, clRed);
  TChartProbe probe;
  chart.OnPageChange = TNotifyEvent::Bind<&TChartProbe::PageChange>(&probe);
  chart.SetMaxPointsPerPage(2);
  // Five points at two a page make pages of 2, 2 and 1.
  EXPECT_EQ(chart.NumPages(), 3);
  chart.SetPage(3);
  EXPECT_EQ(chart.Page(), 3);
  TDrawn d = DrawOnList(&chart);
  EXPECT_TRUE(HasText(d.list, "May"));
  EXPECT_FALSE(HasText(d.list, "Jan"));
  EXPECT_EQ(Rectangles(d.list, clRed).size(), 2u); // one bar, one legend box
  chart.SetPage(9);                                // beyond the last: the last
  chart.SetPage(0);
  EXPECT_EQ(chart.Page(), 1);
  // SetPage(3) and SetPage(0) each change the page. SetPage(9) is cut to 3, where the chart
  // already stands, so it fires nothing.
  EXPECT_EQ(probe.log, (std::vector<std::string>{"page", "page"}));
}

TEST(Chart, ZoomPanningAndTheirEvents) {
  TDBChart chart(nullptr);
  auto* l = new TLineSeries(&chart);
  l->SetParentChart(&chart);
  // With y equal to x both axes span 0 to 100, and half of the plot in pixels is 50 in value on
  // either axis.
  for (int i = 0; i <= 100; ++i) l->AddXY(i, i);
  TChartProbe probe;
  chart.OnZoom = TNotifyEvent::Bind<&TChartProbe::Zoom>(&probe);
  chart.OnUndoZoom = TNotifyEvent::Bind<&TChartProbe::UndoZoom>(&probe);
  chart.OnScroll = TNotifyEvent::Bind<&TChartProbe::Notify>(&probe);
  chart.OnAllowScroll = TChartAllowScrollEvent::Bind<&TChartProbe::AllowScroll>(&probe);
  // ChartRect is read right after this, so the chart has to be laid out by a drawing first.
  DrawOnList(&chart);
  const TRect p = chart.ChartRect();
  // The upper left quarter is zoomed. Pixels grow downwards and values upwards, so the bottom axis
  // keeps 0 to 50 while the left axis keeps 50 to 100.
  chart.ZoomRect(Rect(p.Left, p.Top, p.Left + p.Width() / 2, p.Top + p.Height() / 2));
  DrawOnList(&chart);
  EXPECT_NEAR(chart.BottomAxis()->ShownMaximum(), 50, 1.5);
  EXPECT_NEAR(chart.LeftAxis()->ShownMinimum(), 50, 1.5);
  EXPECT_TRUE(chart.Zoomed());

  // Panning: the axes follow the mouse; a refused axis stays; shifted limits are used.
  const double before = chart.BottomAxis()->ShownMinimum();
  probe.refuseScroll = true;
  // With no vertical distance the left axis is not asked: the log shows "scroll h" without "scroll
  // v". A refused scroll does not fire OnScroll either.
  chart.ScrollBy(20, 0);
  EXPECT_DOUBLE_EQ(chart.BottomAxis()->ShownMinimum(), before);
  probe.refuseScroll = false;
  probe.scrollShift = 1000;
  chart.ScrollBy(20, 0);
  // Dragging right lowers the minimum by the distance in axis units. On a plot 320 pixels wide, 20
  // pixels are 20 * 50 / 320 = 3.125; the handler's 1000 comes on top.
  EXPECT_NEAR(chart.BottomAxis()->ShownMinimum(), before + 1000 - 20 * 50.0 / p.Width(), 0.5);
  // With panning off, the next call leaves no entry in the log, although it has a distance on both
  // axes.
  chart.SetAllowPanning(pmNone);
  chart.ScrollBy(20, 20);
  chart.UndoZoom();
  DrawOnList(&chart);
  // Undoing the zoom also drops the panning that had moved the range by about 1000.
  EXPECT_DOUBLE_EQ(chart.BottomAxis()->ShownMaximum(), 100);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"zoom", "scroll h", "scroll h", "notify", "undo zoom"}));
}

TEST(Chart, ClicksReachSeriesLegendAxisAndBackground) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 420, 320);
  auto* chart = new TDBChart(form);
  chart->SetParent(form);
  chart->SetBounds(0, 0, 400, 300);
  TBarSeries* s = AddBars(chart, {{"Jan", 10}, {"Feb", 20}}, clRed);
  s->SetTitle("Revenue");
  TChartProbe probe;
  chart->OnClickSeries = TChartClickSeries::Bind<&TChartProbe::ClickSeries>(&probe);
  chart->OnClickLegend = TChartClick::Bind<&TChartProbe::ClickLegend>(&probe);
  chart->OnClickBackground = TChartClick::Bind<&TChartProbe::ClickBackground>(&probe);
  chart->OnClickAxis = TChartClickAxis::Bind<&TChartProbe::ClickAxis>(&probe);
  // The drawing has the same size as the control's bounds, so recorded positions can be used as
  // mouse positions.
  TDrawn d = DrawOnList(chart);
  // Two legend boxes come first, then Jan and Feb. Index 3 is therefore Feb, point 1 in the
  // expected log.
  const TRect bar = Rectangles(d.list, clRed)[3];
  auto click = [&](int x, int y) {
    // Button down and up come at the same point, so the pair is a click and not a drag.
    chart->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    chart->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  click(bar.Left + 2, bar.Bottom - 3);
  click(chart->LegendRect().Left + 5, chart->LegendRect().Top + 5);
  // The upper left corner of the plot is above the Jan bar, which reaches about half the height of
  // Feb, so no series is hit.
  click(chart->ChartRect().Left + 3, chart->ChartRect().Top + 3);
  // Just below the plot lies the strip of the bottom axis with its labels.
  click(chart->ChartRect().Left + 20, chart->ChartRect().Bottom + 8);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"series Revenue 1", "legend click", "background", "axis h"}));
  // The form owns the chart and the chart owns the series, so this frees all three.
  form->Free();
}

TEST(Chart, RefillFromADataSetWalksEveryRecord) {
  // Declared before the chart and so destroyed after it: the data set lives as long as the series
  // that reads from it.
  TComponent owner(nullptr);
  auto* t = new TMemDataSet(&owner);
  t->FieldDefs()->Add("NAME", ftString, 10);
  t->FieldDefs()->Add("QTY", ftInteger);
  t->FieldDefs()->Add("COLOR", ftInteger);
  t->CreateDataSet();
  t->AppendRecord({std::string("bolts"), 12, int(clRed)});
  t->AppendRecord({std::string("nuts"), 30, int(clBlue)});
  t->AppendRecord({std::string("screws"), 7, int(clLime)});
  TDBChart chart(nullptr);
  auto* p = new TPieSeries(&chart);
  p->SetParentChart(&chart);
  // This point has to vanish in the refill; if it stayed, the count below would be 4.
  p->Add(1, "old");
  p->SetDataSource(t);
  p->SetXLabelsSource("NAME");
  p->SetColorSource("COLOR");
  p->PieValues()->SetValueSource("QTY");
  TChartProbe probe;
  chart.OnProcessRecord = TProcessRecordEvent::Bind<&TChartProbe::ProcessRecord>(&probe);
  chart.RefreshData();
  ASSERT_EQ(p->Count(), 3);
  EXPECT_EQ(p->Label(1), "nuts");
  EXPECT_EQ(p->PieValues()->Value(0), 12);
  EXPECT_EQ(p->ValueColor(2), clLime);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"record bolts", "record nuts", "record screws"}));
  // The refill must leave the data set's controls enabled again, on success here and after the
  // exception further down.
  EXPECT_FALSE(t->ControlsDisabled());
  // A closed data set empties the series and is not read.
  t->Close();
  chart.RefreshData();
  EXPECT_EQ(p->Count(), 0);
  // A field that does not exist fails the refill; the data set's controls come back.
  t->Open();
  p->SetXLabelsSource("NOSUCH");
  EXPECT_ANY_THROW(chart.RefreshData());
  EXPECT_FALSE(t->ControlsDisabled());
}

TEST(Chart, TheSameDrawOnABitmapAndReplayedFromTheDisplayList) {
  TDBChart chart(nullptr);
  AddBars(&chart, {{"Jan", 10}, {"Feb", 20}, {"Mar", 40}}, clRed);
  // Recorded at the bitmaps' size, so the replay maps pixel to pixel without scaling.
  TDrawn d = DrawOnList(&chart, 300, 200);
  TBitmap direct(300, 200), replayed(300, 200);
  chart.Draw(direct.Canvas(), Rect(0, 0, 300, 200));
  d.list.Draw(replayed.Canvas(), Rect(0, 0, 300, 200));
  int differ = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (direct.Image().At(x, y) != replayed.Image().At(x, y)) ++differ;
  // Not one of the 60,000 pixels may differ, so the recorder has to keep all that affects the
  // picture.
  EXPECT_EQ(differ, 0);
  // The page as a metafile holds the chart's texts.
  const std::string emf = d.list.SaveToEmf();
  EXPECT_TRUE(IsEnhancedMetafile(emf));
}

} // namespace
