// The run progress window.
#include "reports/pageform.h"

#include "reports/rptmsg.h"
#include "reports/visrep.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxreports {

TPageForm::TPageForm(TVisualReport* AOwner) : TForm(AOwner, 0), FReport(AOwner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{});
  SetClientWidth(265);
  SetClientHeight(108);
  SetColor(clWhite);
  SetKeyPreview(true);
  SetPosition(poScreenCenter);
  SetFormStyle(fsStayOnTop);
  SetCaption(ReportMsg(msgWaitForArrange));
  FPanel1 = new TPanel(this);
  FPanel1->SetName("_Panel_1");
  FPanel1->SetParent(this);
  FPanel1->SetAlign(alBottom);
  FPanel1->SetHeight(41);
  FPanel1->SetCaption("");
  FButton = new TBitBtn(this);
  FButton->SetName("_BitBtn_1");
  FButton->SetParent(FPanel1);
  FButton->SetBounds(68, 8, 124, 25);
  FButton->SetCaption(ReportMsg(capInterruption));
  FButton->OnClick = TNotifyEvent::Bind<&TPageForm::ButtonClick>(this);
  FPanel2 = new TPanel(this);
  FPanel2->SetName("_Panel_2");
  FPanel2->SetParent(this);
  FPanel2->SetAlign(alClient);
  FPanel2->SetCaption("");
  FLabel1 = new TLabel(this);
  FLabel1->SetName("_Label_1");
  FLabel1->SetParent(FPanel2);
  FLabel1->SetBounds(46, 26, 109, 16);
  FLabel1->Font()->SetColor(clNavy);
  FLabel1->Font()->SetStyle(TFontStyles{fsBold});
  FLabel1->SetCaption(ReportMsg(capPage) + ":");
  FLabel2 = new TLabel(this);
  FLabel2->SetName("_Label_2");
  FLabel2->SetParent(FPanel2);
  FLabel2->SetBounds(161, 28, 8, 16);
  FLabel2->SetCaption("0");
  OnKeyDown = TKeyEvent::Bind<&TPageForm::FormKeyDown>(this);
}

void TPageForm::ShowProgress(uint8_t Stage, const std::string& Text) {
  static const int Captions[] = {msgWaitForCalculate, msgWaitForPrint, msgWaitForArrange, msgWaitForPutout, 0,
                                 msgWaitForConvert};
  if (Stage < 6 && Stage != 4) SetCaption(ReportMsg(Captions[Stage]));
  FLabel2->SetCaption(Text);
}

void TPageForm::Interrupt() {
  FInterrupted = true;
  if (FReport) FReport->Perform(WM_REPORTABORT, 0, 0);
  Hide();
}

void TPageForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_ESCAPE) Interrupt();
}

void TPageForm::ButtonClick(TObject*) { Interrupt(); }

QX_IMPLEMENT_CLASS(TPageForm, "visrep")

} // namespace qxreports
