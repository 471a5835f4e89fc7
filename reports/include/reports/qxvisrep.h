// The report component a report form holds as "_VisualReport": every property reads and writes
// the same property of its report control (TVisualReport), or answers a neutral value while it
// has none.
#pragma once

#include <string>

#include "reports/visrep.h"

namespace qxreports {

// The forwarded properties: type, setter parameter type, name, value without report control.
// Those marked field are written straight into the report control; setter ones go through the
// control's own setter. (Both are the control's setters here: its field setters have no side
// effects.)
#define QX_VISUAL_REPORT_PROPERTIES(X)                                    \
  X(bool, bool, WarningOnPaperSize, true)                                 \
  X(std::string, const std::string&, DefaultPrinter, std::string("None")) \
  X(int, int, DefaultPaperSize, 0)                                        \
  X(bool, bool, BlankSpace, false)                                        \
  X(bool, bool, ReportHeaderPrior, false)                                 \
  X(bool, bool, ReportFooterPrior, false)                                 \
  X(TQXMacroObject*, TQXMacroObject*, RangeFrom, nullptr)                 \
  X(TQXMacroObject*, TQXMacroObject*, RangeTo, nullptr)                   \
  X(TRptPanel*, TRptPanel*, Detail, nullptr)                              \
  X(int, int, FixedDetails, 0)                                            \
  X(int, int, MaxDetails, 0)                                              \
  X(int, int, DetailCount, 0)                                             \
  X(TRptPanel*, TRptPanel*, PageFooter, nullptr)                          \
  X(TRptPanel*, TRptPanel*, PageHeader, nullptr)                          \
  X(TRptPanel*, TRptPanel*, ReportFooter, nullptr)                        \
  X(TRptPanel*, TRptPanel*, ReportHeader, nullptr)                        \
  X(TPrinterOrientation, TPrinterOrientation, Orientation, poPortrait)    \
  X(int, int, PageNumber, 0)                                              \
  X(std::string, const std::string&, ReportTitle, std::string())          \
  X(int, int, DispPercent, 0)                                             \
  X(int, int, WidthInch, 0)                                               \
  X(int, int, HeightInch, 0)                                              \
  X(int, int, MarginTop, 0)                                               \
  X(int, int, MarginBottom, 0)                                            \
  X(int, int, MarginLeft, 0)                                              \
  X(int, int, MarginRight, 0)                                             \
  X(bool, bool, Stretch, false)                                           \
  X(TPicture*, TPicture*, Picture, nullptr)                               \
  X(int, int, PictureWidth, 0)                                            \
  X(int, int, PictureHeight, 0)                                           \
  X(bool, bool, DisplayProgress, false)                                   \
  X(int, int, JobPages, 0)                                                \
  X(int, int, Copies, 0)                                                  \
  X(int, int, FromPage, 0)                                                \
  X(int, int, ToPage, 0)                                                  \
  X(bool, bool, PrintPicture, false)                                      \
  X(TBufferType, TBufferType, BufferOption, bfNone)                       \
  X(bool, bool, DispRecordProgress, false)

class TQXVisualReport : public TComponent {
  QX_CLASS(TQXVisualReport, TComponent)
  // The component alone: the report form binds the stored report control while it is read.
  explicit TQXVisualReport(TComponent* AOwner);
  // The component owned by Form with a new report control, also owned by Form.
  static TQXVisualReport* CreateWithReport(TComponent* Form);

  TVisualReport* Report() const { return FReport; }
  void SetReport(TVisualReport* Report);
  void SetReportCursor(TCursor Cursor);
  int GetCurrentTop() const { return FReport ? FReport->CurrentY : 0; }

#define QX_VISUAL_REPORT_MEMBER(Type, Param, Name, Neutral)                            \
  Type Name() const { return FReport ? static_cast<Type>(FReport->Name()) : Neutral; } \
  void Set##Name(Param V) {                                                            \
    if (FReport) FReport->Set##Name(V);                                                \
  }
  QX_VISUAL_REPORT_PROPERTIES(QX_VISUAL_REPORT_MEMBER)
#undef QX_VISUAL_REPORT_MEMBER

  // Written only when it differs: the report control's setter runs its data-set logic.
  TQXDataset* DataSet() const { return FReport ? FReport->DataSet() : nullptr; }
  void SetDataSet(TQXDataset* V);
  bool CalTotalPages() const { return FReport && FReport->CalTotalPages(); }
  void SetCalTotalPages(bool V) {
    if (FReport) FReport->SetCalTotalPages(V);
  }
  TNotifyEvent AfterCalcPages() const { return FReport ? FReport->AfterCalcPages : TNotifyEvent(); }
  void SetAfterCalcPages(TNotifyEvent V) {
    if (FReport) FReport->AfterCalcPages = V;
  }
  TNotifyEvent BeforePrint() const { return FReport ? FReport->BeforePrint : TNotifyEvent(); }
  void SetBeforePrint(TNotifyEvent V) {
    if (FReport) FReport->BeforePrint = V;
  }
  TNotifyEvent AfterPrint() const { return FReport ? FReport->AfterPrint : TNotifyEvent(); }
  void SetAfterPrint(TNotifyEvent V) {
    if (FReport) FReport->AfterPrint = V;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TVisualReport* FReport = nullptr;
};

} // namespace qxreports
