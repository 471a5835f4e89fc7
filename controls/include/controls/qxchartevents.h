// The event object of the four charts: the command-language texts bound to the chart's
// events run with the events' arguments as parameters, and the by-reference ones (axis
// label and legend texts, scroll limits, the next label's value, legend positions) come
// back to the chart, which draws with them.
#pragma once

#include "charts/dbchart.h"
#include "host/controlevents.h"

namespace qxcontrols {

class TDBChartEventObj : public qxhost::TQXWinControlEventObj {
  QX_CLASS(TDBChartEventObj, qxhost::TQXWinControlEventObj)
  explicit TDBChartEventObj(TComponent* Component) : qxhost::TQXWinControlEventObj(Component) {}
  bool GetEventHandler(const std::string& Name, TMethod& Code) override;

  void ProcessRecord(TObject* Sender, TDataSet* DataSet);
  void AllowScroll(TChartAxis* Sender, double& AMin, double& AMax, bool& AllowScroll);
  void ClickAxis(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ClickLegend(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ClickSeries(TCustomChart* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button, TShiftState Shift,
                   int X, int Y);
  void ClickBackground(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GetLegendPos(TCustomChart* Sender, int Index, int& X, int& Y, int& XColor);
  void GetLegendRect(TCustomChart* Sender, TRect& Rect);
  void Scroll(TObject* Sender);
  void UndoZoom(TObject* Sender);
  void Zoom(TObject* Sender);
  void AfterDraw(TObject* Sender);
  void GetAxisLabel(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, std::string& LabelText);
  void GetLegendText(TCustomChart* Sender, TLegendStyle LegendStyle, int Index, std::string& LegendText);
  void GetNextAxisLabel(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop);
  void PageChange(TObject* Sender);
  void Resize(TObject* Sender);

 private:
  // Pushes the parameters, runs the text bound to Name, hands the list to CopyBack, pops.
  template <class F>
  void Run(const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values, F CopyBack);
  void Notify(const char* Name, TObject* Sender);
};

} // namespace qxcontrols
