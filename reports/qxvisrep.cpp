// The report form's report component.
#include "reports/qxvisrep.h"

#include "data/qxdb.h"

namespace qxreports {

TQXVisualReport::TQXVisualReport(TComponent* AOwner) : TComponent(AOwner) {}

TQXVisualReport* TQXVisualReport::CreateWithReport(TComponent* Form) {
  auto* Component = new TQXVisualReport(Form);
  Component->SetReport(new TVisualReport(Form));
  return Component;
}

void TQXVisualReport::SetReport(TVisualReport* Report) {
  // Assigning the report already held changes nothing, so its free notification is neither dropped
  // nor asked for twice.
  if (Report == FReport) return;
  if (FReport) FReport->RemoveFreeNotification(this);
  FReport = Report;
  // The notification asked for here makes Notification run when the report is destroyed elsewhere;
  // without it FReport would keep pointing at freed memory.
  if (FReport) FReport->FreeNotification(this);
}

void TQXVisualReport::SetReportCursor(TCursor Cursor) {
  if (FReport) FReport->SetCursor(Cursor);
}

void TQXVisualReport::SetDataSet(TQXDataset* V) {
  // A data set the report already has is not set again, and without a report the call does
  // nothing.
  if (FReport && FReport->DataSet() != V) FReport->SetDataSet(V);
}

void TQXVisualReport::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The removal of some other component leaves the pointer alone.
  if (Operation == opRemove && AComponent == FReport) FReport = nullptr;
}

QX_BEGIN_CLASS(TQXVisualReport, "QXVisRep")
#define QX_VISUAL_REPORT_PUBLISH(Type, Param, Name, Neutral) \
  b.Property(#Name, &TQXVisualReport::Name, &TQXVisualReport::Set##Name).Stored(false);
QX_VISUAL_REPORT_PROPERTIES(QX_VISUAL_REPORT_PUBLISH)
#undef QX_VISUAL_REPORT_PUBLISH
b.Property("DataSet", &TQXVisualReport::DataSet, &TQXVisualReport::SetDataSet).Stored(false);
b.Property("CalTotalPages", &TQXVisualReport::CalTotalPages, &TQXVisualReport::SetCalTotalPages).Stored(false);
QX_END_CLASS(TQXVisualReport)

} // namespace qxreports
