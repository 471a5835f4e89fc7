// The charts' event object: command-language texts bound to the chart events run with
// the events' arguments, and what they assign to the by-reference ones reaches the
// chart's drawing (axis labels, legend texts, the next label's value, scroll limits).
// One event-object class serves every chart kind, each chart with its own texts.
#include "controls/qxchartevents.h"

#include <gtest/gtest.h>

#include "controls/qxchart.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "host/qxmacobj.h"
#include "qx/testsupport.h"
#include "ui/displaylist.h"

using namespace qxcontrols;
using formstest::Host;

namespace {

// The form's store name links the two halves of a binding: "RELABEL()" set on a chart of the form
// "Charts" runs the host source stored as "CHARTS.RELABEL".
class ChartEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    form = NewObject<qxforms::TQXForm>(nullptr);
    form->SetStoreName("Charts");
    form->SetBounds(0, 0, 640, 480);
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      shown.push_back(r.text);
      return qxfw::TDialogAnswer{};
    });
    // The host is shared by all tests, so output printed by an earlier one has to go before a test
    // counts its own lines.
    Host().Printed.clear();
  }
  // The charts go with the form that owns them. The sources are cleared last so that no text is
  // left for the next test.
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
    Host().Sources.clear();
  }
  // The name is needed as well as the parent: the click texts print Sender.Name. The size matches
  // the page that Dump draws on.
  template <class T>
  T* Add(const char* Name) {
    auto* c = new T(form);
    c->SetName(Name);
    c->SetParent(form);
    c->SetBounds(0, 0, 400, 300);
    return c;
  }
  // Draws the chart into a recorded page and returns that as text, with drawn strings in quotes.
  // Drawing also runs the label and legend events and lays out the axes, so the scroll and click
  // tests call it first and ignore the result.
  std::string Dump(TCustomChart* C) {
    TDisplayList page(400, 300);
    TCanvas canvas;
    canvas.SetBackend(page.Recorder());
    DrawChart(C, &canvas, Rect(0, 0, 400, 300));
    return page.Dump();
  }
  qxforms::TQXForm* form = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ChartEvents, AxisLabelAndLegendTextsComeBackFromTheBoundText) {
  auto* bar = Add<TQXBarChart>("Sales");
  TChartSeries* s = bar->CurrentSeriesObject();
  // Only the two points added next may appear, since the checks look for their exact texts.
  s->Clear();
  s->Add(10, "Jan");
  s->Add(20, "Feb");
  // Text is passed by reference: assigning it changes the drawn label. "Jan" does not meet the
  // condition and must come through unchanged.
  Host().Sources["CHARTS.RELABEL"] =
      "EVENT Axis, Series, Index, Text\nIF Text == 'Feb'\n  Text = 'February'\nENDIF\nRETURN .T.";
  // Index counts from 0, so the second point's legend text "20 Feb" becomes "20 Feb #1".
  Host().Sources["CHARTS.LEGEND"] =
      "EVENT Sender, Style, Index, Text\nText = Text + ' #' + LTRIM(STR(Index))\nRETURN .T.";
  // Indexes 0, 1 and 2 give the labels 0, 7.5 and 15, each with Stop set to false to go on. From
  // index 3 the text assigns nothing, which ends the row.
  Host().Sources["CHARTS.NEXT"] =
      "EVENT Axis, LabelIndex, Value, Stop\nIF LabelIndex < 3\n  Value = LabelIndex * 7.5\n  Stop = .F.\nENDIF\n"
      "RETURN .T.";
  qxhost::SetEventText(bar, "OnGetAxisLabel", "RELABEL()");
  qxhost::SetEventText(bar, "OnGetLegendText", "LEGEND()");
  qxhost::SetEventText(bar, "OnGetNextAxisLabel", "NEXT()");
  const std::string dump = Dump(bar);
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_NE(dump.find("\"February\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Jan\""), std::string::npos);
  // The quotes matter: they match a whole drawn string, so the legend's "20 Feb #1" does not count
  // as the old label.
  EXPECT_EQ(dump.find("\"Feb\""), std::string::npos);
  EXPECT_NE(dump.find("\"20 Feb #1\""), std::string::npos);
  EXPECT_NE(dump.find("\"7.5\""), std::string::npos);
  EXPECT_NE(dump.find("\"15\""), std::string::npos);
  // Each event run puts its arguments on a stack; depth 0 shows that all of them were taken off
  // again.
  EXPECT_EQ(qxhost::EventParamDepth(), 0);

  // A text that leaves the label alone hands it back unchanged.
  Host().Sources["CHARTS.KEEP"] = "EVENT Axis, Series, Index, Text\nRETURN .T.";
  // Binding the same event again replaces the earlier text, so "February" no longer applies.
  qxhost::SetEventText(bar, "OnGetAxisLabel", "KEEP()");
  EXPECT_NE(Dump(bar).find("\"Feb\""), std::string::npos);
}

TEST_F(ChartEvents, AllowScrollHandsBackItsLimitsAndRefusal) {
  auto* line = Add<TQXLineChart>("Trend");
  line->SetAllowPanning(pmBoth);
  TChartSeries* s = line->CurrentSeriesObject();
  s->Clear();
  for (int i = 0; i <= 100; ++i) s->AddXY(i, i);
  // Drawn once before scrolling so that the axes have their range and pixel size.
  Dump(line);
  Host().Sources["CHARTS.PANNING"] = "EVENT Axis, AMin, AMax, Allow\nAllow = .F.\nRETURN .T.";
  qxhost::SetEventText(line, "OnAllowScroll", "PANNING()");
  line->ScrollBy(30, 30);
  // Allow set to false reaches the chart: neither axis gets a view of its own.
  EXPECT_FALSE(line->BottomAxis()->ViewSet());
  EXPECT_FALSE(line->LeftAxis()->ViewSet());
  Host().Sources["CHARTS.LIMITS"] = "EVENT Axis, AMin, AMax, Allow\nAMin = 1000\nAMax = 2000\nRETURN .T.";
  qxhost::SetEventText(line, "OnAllowScroll", "LIMITS()");
  // Now Allow is left as it came, so the scroll goes ahead with the assigned limits. The points
  // run from 0 to 100, so a view of 1000 to 2000 can come only from the text.
  line->ScrollBy(30, 30);
  EXPECT_DOUBLE_EQ(line->BottomAxis()->ShownMinimum(), 1000);
  EXPECT_DOUBLE_EQ(line->BottomAxis()->ShownMaximum(), 2000);
  EXPECT_TRUE(shown.empty()) << shown[0];
}

TEST_F(ChartEvents, EachChartRunsItsOwnClickTextWithItsOwnSender) {
  auto* pie = Add<TQXPieChart>("Shares");
  auto* bar = Add<TQXBarChart>("Sales");
  bar->SetLeft(200);
  // The "?" line prints its values with blanks between them, and the host stores each such line in
  // Printed, so one click gives one entry to compare.
  Host().Sources["CHARTS.PIECLICK"] =
      "EVENT Sender, Series, Index, Button, Shift, X, Y\n? 'pie', Sender.Name, Series.Title, Index, Button\n"
      "RETURN .T.";
  Host().Sources["CHARTS.BARCLICK"] =
      "EVENT Sender, Series, Index, Button, Shift, X, Y\n? 'bar', Sender.Name, Series.Title, Index\nRETURN .T.";
  qxhost::SetEventText(pie, "OnClickSeries", "PIECLICK()");
  qxhost::SetEventText(bar, "OnClickSeries", "BARCLICK()");
  // Both charts get the same event class although their kinds differ; only the object and its
  // texts belong to one chart.
  EXPECT_EQ(qxhost::FindEventObj(pie)->ClassType(), TDBChartEventObj::StaticClass());
  EXPECT_EQ(qxhost::FindEventObj(bar)->ClassType(), TDBChartEventObj::StaticClass());
  // The hit positions worked out below depend on the layout, which exists only after drawing.
  Dump(pie);
  Dump(bar);
  // The pie's centre is in its first slice or another; the bar's third bar by its place.
  int index = -1;
  const TRect p = pie->ChartRect();
  const int cx = p.Left + p.Width() / 2, cy = p.Top + p.Height() / 2;
  // The point lies 5 pixels off the centre, where the slices meet. SeriesAt fills in the index, so
  // the expected line follows the slice really hit and not a fixed number.
  TChartSeries* slices = pie->SeriesAt(cx + 5, cy - 5, index);
  ASSERT_TRUE(slices);
  pie->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx + 5, cy - 5));
  pie->Perform(WM_LBUTTONUP, 0, MAKELPARAM(cx + 5, cy - 5));
  TChartSeries* bars = bar->CurrentSeriesObject();
  // Position 2 is the third bar, and one pixel above the zero line is inside any bar with a
  // positive value.
  const int x = bar->BottomAxis()->CalcPosValue(2), y = bar->LeftAxis()->CalcPosValue(0) - 1;
  bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_TRUE(shown.empty()) << shown[0];
  // Both lines are read by index next, so a wrong count has to end the test.
  ASSERT_EQ(Host().Printed.size(), 2u);
  EXPECT_EQ(Host().Printed[0], "pie Shares Pie1 " + std::to_string(index) + " 0");
  EXPECT_EQ(Host().Printed[1], "bar Sales " + bars->Title() + " 2");
}

} // namespace
