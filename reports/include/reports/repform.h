// The report form (kind 'R'): a project's designed form holding one report component
// ("_VisualReport") whose report control carries the bands. In design it shows the page in a
// scroll box with rulers, a ruler in every band, a corner square and a shadow; running, it is
// the preview window with the tool bar or the developer's page-control panel. It republishes the
// report's properties and offers the language methods that page, zoom, print and export.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/qxforms.h"
#include "qxfw/qxenvset.h"
#include "reports/qxvisrep.h"
#include "reports/repctl.h"
#include "reports/rulers.h"
#include "ui/image.h"
#include "ui/scrollbox.h"
#include "ui/shape.h"

namespace qxreports {

QX_ENUM(TQXEnabledButton, ebRTF, ebExcel, ebHTML, ebTXT, ebFAX);
QX_SET(TQXEnabledButtons, TQXEnabledButton);

// A picture dropped on a report form: freed at once (report pictures are TQXRptImage).
class TDnoImage : public TImage {
  QX_CLASS(TDnoImage, TImage)
  explicit TDnoImage(TComponent* AOwner) : TImage(AOwner) {}
};

// The corner square between the rulers.
class TDnoShape : public TCustomControl {
  QX_CLASS(TDnoShape, TCustomControl)
  explicit TDnoShape(TComponent* AOwner);

 protected:
  void Paint() override;
};

// The page's shadow.
class TVmqShape : public TShape {
  QX_CLASS(TVmqShape, TShape)
  explicit TVmqShape(TComponent* AOwner) : TShape(AOwner) {}
};

class TQXReportForm;

// The scroll box holding the report control: arrow keys scroll by 8 pixels; a scroll moves the
// rulers with the page.
class TQXScrollbox : public TScrollBox {
  QX_CLASS(TQXScrollbox, TScrollBox)
  explicit TQXScrollbox(TComponent* AOwner);
  int LastHorz = 0, LastVert = 0;

 protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  TQXReportForm* Form() const;
  void Scrolled();
};

class TQXReportForm : public qxforms::TQXCustomForm, public IReportFormLink {
  QX_CLASS(TQXReportForm, qxforms::TQXCustomForm)
  explicit TQXReportForm(TComponent* AOwner);
  ~TQXReportForm() override;

  // ---- Parts ----
  TQXVisualReport* ReportComponent() const { return FReportComponent; }
  TVisualReport* Report() const { return FReport; }
  TQXReportControlPanel* ToolBar() const { return FToolBar; }
  TDnoRuler* HorzRuler() const { return FHorzRuler; }
  TQXVRuler* VertRuler() const { return FVertRuler; }
  const std::vector<TQXVRuler*>& BandRulers() const { return FBandRulers; }
  const std::vector<TQXRptPanel*>& Bands() const { return FBands; }
  TQXScrollbox* ScrollBox() const { return FScrollBox; }
  TVmqShape* ReportShadow() const { return FShadow; }
  TDnoShape* CornerSquare() const { return FCorner; }
  // A band joins (with its ruler, made when it has none) or leaves the form's lists.
  TQXVRuler* AddBand(TQXRptPanel* Band);
  void RemoveBand(TQXRptPanel* Band);
  TQXVRuler* RulerOfBand(TControl* Band) const;

  bool PagesStale = true;
  bool ReportReady = true;
  bool OwnsControlPanel = true;

  // ---- Published ----
  int CurrentTop() const { return FReportComponent ? FReportComponent->GetCurrentTop() : 0; }
  void SetCurrentTop(int) {}
  int TotalPages() const { return FReport ? FReport->TotalPages() : 0; }
  void SetTotalPages(int V) { FTotalPageCopy = V; }
  TStringList* PhoneNumberList() const { return FPhoneNumberList; }
  void SetPhoneNumberList(TStringList* V);
  qxhost::TQXMacroObject* InitFun() const { return FReport ? FReport->InitFun() : nullptr; }
  void SetInitFun(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* AfterPreView() const { return FReport ? FReport->AfterPreView() : nullptr; }
  void SetAfterPreView(qxhost::TQXMacroObject* V);
  TQXRptControlPanel* QXControlPanel() const { return FControlPanel; }
  void SetQXControlPanel(TQXRptControlPanel* V);
  bool Metric() const;
  void SetMetric(bool V);
  int FieldGap() const { return FFieldGap; }
  void SetFieldGap(int V) { FFieldGap = V; }
  TQXEnabledButtons EnabledButtons() const { return FEnabledButtons; }
  void SetEnabledButtons(TQXEnabledButtons V);
  int CellWidth() const { return FReport ? FReport->CellWidth() : 0; }
  void SetCellWidth(int V) {
    if (FReport) FReport->SetCellWidth(V);
  }
  int CellHeight() const { return FReport ? FReport->CellHeight() : 0; }
  void SetCellHeight(int V) {
    if (FReport) FReport->SetCellHeight(V);
  }

#define QX_REPORT_FORM_MEMBER(Type, Param, Name, Neutral)                             \
  Type Name() const { return FReportComponent ? FReportComponent->Name() : Neutral; } \
  void Set##Name(Param V) {                                                           \
    if (FReportComponent) FReportComponent->Set##Name(V);                             \
  }
  QX_VISUAL_REPORT_PROPERTIES(QX_REPORT_FORM_MEMBER)
#undef QX_REPORT_FORM_MEMBER
  TQXDataset* DataSet() const { return FReportComponent ? FReportComponent->DataSet() : nullptr; }
  void SetDataSet(TQXDataset* V) {
    if (FReportComponent) FReportComponent->SetDataSet(V);
  }

  // ---- Operations ----
  int GetReportWidth() const { return FReport ? FReport->PageWidth() : 0; }
  // The bands of Class (or derived) among the form's bands, sorted by Top.
  void CollectBands(std::vector<TQXRptPanel*>& List, TClass Class) const;
  void ArrangeLayout();
  // Laid out for design: designed, or switched to design and not yet marked by the designer.
  bool DesignLayout() const { return FDesignLayout || ComponentState().Contains(csDesigning); }
  void FormClose(TObject* Sender, TCloseAction& Action);
  static void ApplyEnvironment(qxfw::TQXEnvironment* Environment);
  // The full-screen client size (a maximised window's client area).
  static TRect FullScreenClient();

  // ---- Language methods (each does nothing without a report control) ----
  bool NextPage();
  void PreviousPage();
  void Print(int Page = 0);
  void PageSetUp();
  void FullPage();
  void FullWidth();
  void SetPercent(int Percent);
  void Preview();
  void Zoom();
  void Move();
  // The exports and the fax of the report's pages (To of 0 or less: to the last page).
  void PrintToWmfFile(const std::string& FileName, int Page);
  void SaveToRtfFile(const std::string& FileName, int From, int To);
  void SaveToExcelFile(const std::string& FileName, int From, int To);
  void SaveToHTMLFile(const std::string& FileName, int From, int To);
  void SaveToTXTFile(const std::string& FileName, int From, int To);
  // The fax number editor; true when it was closed with OK (false without report).
  bool PhoneNumberEdit();
  // Faxes the pages to Number, or to the numbers picked in the fax number editor when Number is
  // empty; the send's answer (0 without report or when the editor was cancelled).
  int SendFax(const std::string& Number, int From, int To, bool High);

  // ---- The designed form ----
  void PrepareContents(bool IsNew, bool ForDesign) override;
  // A page-control panel stored before its controls had a "Visible" record shows them.
  void FormOpened(bool IsNew, bool Design) override;
  void StateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState) override;
  bool IsContainer(TComponent* Component) override;

  // IReportFormLink
  void TotalPagesChanged(int TotalPages) override;
  void DisableControls() override;
  int ToolBarMouseMode() override;
  void AdvanceRatio() override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Resize() override;

 private:
  TQXVisualReport* FReportComponent = nullptr;
  TVisualReport* FReport = nullptr;
  TQXReportControlPanel* FToolBar = nullptr;
  TQXRptControlPanel* FControlPanel = nullptr;
  TDnoRuler* FHorzRuler = nullptr;
  TQXVRuler* FVertRuler = nullptr;
  std::vector<TQXVRuler*> FBandRulers;
  std::vector<TQXRptPanel*> FBands;
  TQXScrollbox* FScrollBox = nullptr;
  TVmqShape* FShadow = nullptr;
  TDnoShape* FCorner = nullptr;
  TStringList* FPhoneNumberList;
  int FTotalPageCopy = 0;
  int FFieldGap = 3;
  TQXEnabledButtons FEnabledButtons{ebRTF, ebExcel, ebHTML, ebTXT, ebFAX};
  // The form is laid out for design (set by the switch, before the designer marks the form).
  bool FDesignLayout = false;
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  void MakeToolBar();
  void FindParts();
  void HideBandWindows();
  void ShowPreview(bool AfterStateSwitch);
  void BindReport(TVisualReport* Report);
  // The form's fax numbers become the numbers the report's fax dials.
  void HandOverPhoneNumbers();
};

// What the report form asks of the unit above it: the report designer's answer whether the form
// was modified (before a switch to run).
struct TReportFormHooks {
  std::function<bool(TCustomForm* Form)> IsModified;
};
TReportFormHooks& ReportFormHooks();

// A new, empty report form (default bands) of that store name, in design or running; for the New
// Report dialog and the report manager.
TQXReportForm* NewReportForm(const std::string& StoreName, bool Design);

} // namespace qxreports
