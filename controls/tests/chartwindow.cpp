// A stored form with the four charts, opened in a real window and used with the mouse:
// a click on the legend and on a bar run their texts, a rectangle dragged with the left
// button zooms, the right button pans, and a drag up and to the left undoes the zoom.
#include <gtest/gtest.h>

#include "controls/qxchart.h"
#include "controlstest.h"
#include "formstest.h"
#include "host/qxevents.h"
#include "qx/xsession.h"
#include "windowtest.h"

using namespace qxcontrols;
using formstest::Host;
using qx::test::XSession;
using windowtest::Until;

namespace {

TEST(ChartWindow, LegendAndBarClicksZoomPanAndUndoByMouse) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  formstest::RequireEngine();
  Host().Sources["CHARTS.LEGENDCLICK"] = "EVENT Sender, Button, Shift, X, Y\n? 'legend', Sender.Name\nRETURN .T.";
  Host().Sources["CHARTS.BARCLICK"] =
      "EVENT Sender, Series, Index, Button, Shift, X, Y\n? 'bar', Series.Title, Index\nRETURN .T.";
  Host().Sources["CHARTS.ZOOMED"] = "EVENT Sender\n? 'zoom'\nRETURN .T.";
  Host().Sources["CHARTS.UNZOOMED"] = "EVENT Sender\n? 'undo'\nRETURN .T.";
  Host().Sources["CHARTS.PANNED"] = "EVENT Sender\n? 'pan'\nRETURN .T.";
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Charts");
  controlstest::ReadFormText(windowtest::ReadFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/charts.dfm"), form);
  auto* chart = dynamic_cast<TQXBarChart*>(form->FindComponent("Sales"));
  ASSERT_TRUE(chart);
  TChartSeries* s = chart->CurrentSeriesObject();
  ASSERT_TRUE(s);
  s->Clear();
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  for (int i = 0; i < 6; ++i) s->Add(10 * (i + 1), months[i]);
  qxhost::SetEventText(chart, "OnClickLegend", "LEGENDCLICK()");
  qxhost::SetEventText(chart, "OnClickSeries", "BARCLICK()");
  qxhost::SetEventText(chart, "OnZoom", "ZOOMED()");
  qxhost::SetEventText(chart, "OnUndoZoom", "UNZOOMED()");
  qxhost::SetEventText(chart, "OnScroll", "PANNED()");
  Host().Printed.clear();
  form->Show();
  const std::string win = x.WaitForWindow("^Chart window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active() && !IsRectEmpty(chart->LegendRect()); })) << "not drawn";

  // Points of the chart as the window's.
  auto at = [&](int X, int Y) {
    return std::vector<std::string>{std::to_string(chart->Left() + X), std::to_string(chart->Top() + Y)};
  };
  auto move = [&](int X, int Y) {
    std::vector<std::string> w = {"mousemove", "--window", win};
    for (const std::string& v : at(X, Y)) w.push_back(v);
    x.Xdo(w);
  };
  auto click = [&](int X, int Y) {
    move(X, Y);
    x.Xdo({"click", "1"});
  };
  auto drag = [&](const char* Button, TPoint From, TPoint To) {
    move(From.X, From.Y);
    x.Xdo({"mousedown", Button});
    move((From.X + To.X) / 2, (From.Y + To.Y) / 2);
    move(To.X, To.Y);
    x.Xdo({"mouseup", Button});
  };

  const TRect legend = chart->LegendRect();
  click(legend.Left + 6, legend.Top + 6);
  ASSERT_TRUE(Until([&] { return Host().Printed.size() == 1; })) << "the legend click ran nothing";
  EXPECT_EQ(Host().Printed[0], "legend Sales");

  const int barX = chart->BottomAxis()->CalcPosValue(3), barY = chart->LeftAxis()->CalcPosValue(5);
  click(barX, barY);
  ASSERT_TRUE(Until([&] { return Host().Printed.size() == 2; })) << "the bar click ran nothing";
  EXPECT_EQ(Host().Printed[1], "bar Revenue 3");

  // A rectangle over the left half of the plot's top half.
  const TRect plot = chart->ChartRect();
  drag("1", Point(plot.Left + 3, plot.Top + 3), Point(plot.Left + plot.Width() / 2, plot.Top + plot.Height() / 2));
  // The view shows once the window painted again.
  ASSERT_TRUE(Until([&] { return chart->Zoomed() && chart->BottomAxis()->ShownMaximum() < 3.0; }))
      << "the drag did not zoom";
  EXPECT_GT(chart->LeftAxis()->ShownMinimum(), 25.0);
  EXPECT_TRUE(Until([&] { return Host().Printed.size() == 3; }));
  x.Screenshot("controls_chart_zoomed.png");

  // Panning to the right shows what lies left of the view.
  const double before = chart->BottomAxis()->ShownMinimum();
  drag("3", Point(plot.Left + 40, plot.Top + 40), Point(plot.Left + 120, plot.Top + 40));
  ASSERT_TRUE(Until([&] { return chart->BottomAxis()->ShownMinimum() < before - 0.2; })) << "no panning";
  EXPECT_TRUE(Until([&] { return !Host().Printed.empty() && Host().Printed.back() == "pan"; }));
  x.Screenshot("controls_chart_panned.png");

  // Dragged up and to the left: the whole chart again.
  drag("1", Point(plot.Left + 150, plot.Top + 150), Point(plot.Left + 20, plot.Top + 20));
  ASSERT_TRUE(Until([&] { return !chart->Zoomed() && chart->BottomAxis()->ShownMaximum() == 5.5; }))
      << "the zoom stayed";
  EXPECT_TRUE(Until([&] { return Host().Printed.back() == "undo"; }));
  x.Screenshot("controls_chart_window.png");
  form->Free();
}

} // namespace
