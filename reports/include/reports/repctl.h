// The top strip of a report form's preview: the built-in tool bar (TQXReportControlPanel: page
// edit, ratio list, zoom, drag, print, set-up, export, fax and close buttons) and the developer's
// page-control panel (TQXRptControlPanel, whose controls are ordinary controls of the form that
// the report designer fills).
#pragma once

#include <functional>
#include <string>

#include "host/qxmacobj.h"
#include "reports/visrep.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "ui/updown.h"

namespace qxreports {

// The message the page timer posts to the tool bar: go to the page in the page edit.
constexpr UINT WM_QXGOTOTYPEDPAGE = 1234;

// The exports and the fax behind the tool bar's buttons. Each opens its save dialog (the
// last-page field preset to the total page count) and, on OK, writes the file over the pages
// chosen, opening it with the desktop's program when asked (the fax: its number editor, then the
// sending). The built-in flows fill them; a button whose entry is emptied does nothing.
struct TReportExportEntries {
  std::function<void(TVisualReport*Report, TComponent*Form)> SaveRtf, SaveExcel, SaveHtml, SaveText, SendFax;
};
TReportExportEntries& ReportExportEntries();

// The page number typed in an edit: its trimmed text as a number, -1 when it is none.
int TypedPageNumber(const std::string& Text);

// The pictures of the tool bar's buttons, drawn by the program: Glyph becomes the picture and its
// greyed copy side by side (20 by 20 pixels each, for a button of two glyphs; the background is
// transparent).
enum TToolGlyph { tgZoom, tgMove, tgPrint, tgSetup, tgRtf, tgExcel, tgHtml, tgTxt, tgFax, tgClose };
void PaintToolGlyph(TBitmap* Glyph, TToolGlyph Kind);

class TQXReportControlPanel : public TPanel {
  QX_CLASS(TQXReportControlPanel, TPanel)
  explicit TQXReportControlPanel(TComponent* AOwner);
  ~TQXReportControlPanel() override;

  void BindReport(TVisualReport* Report);
  TVisualReport* Report() const { return FReport; }
  void Refresh();
  void UpdateTotalPages();
  void ArrangeButtons();
  // The twelve preview controls a failed generation disables (with the tool bar itself).
  void SetPreviewControlsEnabled(bool Enabled);

  TLabel *LblPage, *LblTotalPage, *LblRatio;
  TEdit *PageEdit, *TotalEdit;
  TUpDown* PageUpDown;
  TComboBox* RatioCombo;
  TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
  TSpeedButton *RtfBtn, *ExcelBtn, *sbHTML, *sbTXT, *BtnFax;
  TTimer* PageTimer() const { return FPageTimer; }
  bool ZoomDown = false, DragDown = false;

  // The event handlers of the controls.
  void CheckKeyPerss(TObject* Sender, char& Key);
  void PageUpDownChanging(TObject* Sender, bool& AllowChange);
  void PageUpDownClick(TObject* Sender, TUDBtnType Button);
  void PageTimerTick(TObject* Sender);
  void RatioComboClick(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void RtfBtnClick(TObject* Sender);
  void ExcelBtnClick(TObject* Sender);
  void sbHTMLClick(TObject* Sender);
  void sbTXTClick(TObject* Sender);
  void BtnFaxClick(TObject* Sender);
  // The zoom list stepping on by a zoom click in the preview.
  void AdvanceRatio();
  void GoToTypedPage();

 protected:
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TVisualReport* FReport = nullptr;
  TTimer* FPageTimer = nullptr;
  void ShowCurrentPage();
  TComponent* ReportForm() const;
  void RunExport(const std::function<void(TVisualReport*, TComponent*)>& Entry);
};

class TQXRptControlPanel : public TPanel {
  QX_CLASS(TQXRptControlPanel, TPanel)
  explicit TQXRptControlPanel(TComponent* AOwner);
  ~TQXRptControlPanel() override;

  qxhost::TQXMacroObject* InitFun() const { return FInitFun; }
  void SetInitFun(qxhost::TQXMacroObject* V);
  TVisualReport* Report() const { return FReport; }
  void SetReport(TVisualReport* Report);
  void ResetModes();
  void RunInitFun();
  // Enter in the form's "ControlEdit" goes to the page typed; Esc stops the generation.
  void ControlEditKeyPress(TObject* Sender, char& Key);
  // The names of the ten controls the report designer puts on a dropped panel.
  static constexpr const char* DesignedControlNames[] = {
      "ControlLabel1", "ControlEdit",    "ControlLabel2",  "TotalPageEdit",  "ControlLabel3",
      "ControlCombo",  "ControlButton1", "ControlButton2", "ControlButton3", "ControlButton4"};

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  qxhost::TQXMacroObject* FInitFun;
  TVisualReport* FReport = nullptr;
};

} // namespace qxreports
