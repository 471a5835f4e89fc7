// The data-bound chart: refilling series from the records of a data set.
#include "charts/dbchart.h"

#include "db/db.h"

// Refills chart series from data sets and registers the chart classes with their published
// properties and events. RefreshData picks the series whose source is a data set and hands each to
// RefreshDataSet, which clears it and walks the records. Two series on one data set therefore
// cause two walks.
TCustomDBChart::TCustomDBChart(TComponent* AOwner) : TCustomChart(AOwner) {}

void TCustomDBChart::RefreshDataSet(TDataSet* DataSet, TChartSeries* Series) {
  Series->Clear();
  // The series is already empty here, so a null or closed data set leaves it without points.
  if (!DataSet || !DataSet->Active()) return;
  DataSet->DisableControls();
  try {
    DataSet->First();
    while (!DataSet->Eof()) {
      // Runs before the record's point is added, while the cursor still stands on that record.
      if (OnProcessRecord) OnProcessRecord(this, DataSet);
      Series->AddFromRecord(DataSet);
      DataSet->Next();
    }
  } catch (...) {
    // Balances DisableControls when a handler or data set call throws; the rethrow then passes the
    // error on.
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}

void TCustomDBChart::RefreshData() {
  // The cast gives null for any other kind of source, and such a series keeps its points.
  for (int i = 0; i < SeriesCount(); ++i)
    if (auto* ds = dynamic_cast<TDataSet*>(Series(i)->DataSource())) RefreshDataSet(ds, Series(i));
}

QX_BEGIN_CLASS(TCustomDBChart, "DBChart")
QX_END_CLASS(TCustomDBChart)

QX_BEGIN_CLASS(TDBChart, "DBChart")
PublishControl(b, pubAlign | pubColor | pubClick | pubDblClick | pubMouse | pubFocus | pubDrag | pubStartDrag,
               {clBtnFace});
// This default, like those of AllowZoom and MaxPointsPerPage, equals the field's initial value in
// TCustomChart; change both together.
b.Property("AllowPanning", &TDBChart::AllowPanning, &TDBChart::SetAllowPanning).Default(pmBoth);
b.Property("AllowZoom", &TDBChart::AllowZoom, &TDBChart::SetAllowZoom).Default(true);
b.Property("BottomAxis", &TDBChart::BottomAxis, &TDBChart::SetBottomAxis);
b.Property("Foot", &TDBChart::Foot, &TDBChart::SetFoot);
b.Property("LeftAxis", &TDBChart::LeftAxis, &TDBChart::SetLeftAxis);
b.Property("Legend", &TDBChart::Legend, &TDBChart::SetLegend);
b.Property("MaxPointsPerPage", &TDBChart::MaxPointsPerPage, &TDBChart::SetMaxPointsPerPage).Default(0);
b.Property("RightAxis", &TDBChart::RightAxis, &TDBChart::SetRightAxis);
b.Property("Title", &TDBChart::Title, &TDBChart::SetTitle);
b.Property("TopAxis", &TDBChart::TopAxis, &TDBChart::SetTopAxis);
b.Event("OnAfterDraw", &TDBChart::OnAfterDraw);
b.Event("OnAllowScroll", &TDBChart::OnAllowScroll);
b.Event("OnClickAxis", &TDBChart::OnClickAxis);
b.Event("OnClickBackground", &TDBChart::OnClickBackground);
b.Event("OnClickLegend", &TDBChart::OnClickLegend);
b.Event("OnClickSeries", &TDBChart::OnClickSeries);
b.Event("OnGetAxisLabel", &TDBChart::OnGetAxisLabel);
b.Event("OnGetLegendPos", &TDBChart::OnGetLegendPos);
b.Event("OnGetLegendRect", &TDBChart::OnGetLegendRect);
b.Event("OnGetLegendText", &TDBChart::OnGetLegendText);
b.Event("OnGetNextAxisLabel", &TDBChart::OnGetNextAxisLabel);
b.Event("OnPageChange", &TDBChart::OnPageChange);
// Raised by RefreshDataSet, so handlers run while the data set's controls are disabled.
b.Event("OnProcessRecord", &TDBChart::OnProcessRecord);
b.Event("OnResize", &TDBChart::OnResize);
b.Event("OnScroll", &TDBChart::OnScroll);
b.Event("OnUndoZoom", &TDBChart::OnUndoZoom);
b.Event("OnZoom", &TDBChart::OnZoom);
QX_END_CLASS(TDBChart)
