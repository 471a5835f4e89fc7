// The data-bound chart: series refilled from the records of a data set.
#pragma once

#include "charts/chart.h"
#include "charts/series.h"

class TDataSet;

QX_EVENT(TProcessRecordEvent, void(TObject* Sender, TDataSet* DataSet));

class TCustomDBChart : public TCustomChart {
  QX_CLASS(TCustomDBChart, TCustomChart)
  explicit TCustomDBChart(TComponent* AOwner);
  // Empties Series and adds a point for each record of DataSet, first to last, with the
  // data set's controls disabled; OnProcessRecord runs before each point. A data set that
  // is not open is not read.
  void RefreshDataSet(TDataSet* DataSet, TChartSeries* Series);
  // Every series with a data set as its source, refilled.
  void RefreshData();

  TProcessRecordEvent OnProcessRecord;
};

// The chart as forms place it, with everything published.
class TDBChart : public TCustomDBChart {
  QX_CLASS(TDBChart, TCustomDBChart)
  explicit TDBChart(TComponent* AOwner) : TCustomDBChart(AOwner) {}
};
