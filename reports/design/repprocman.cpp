// The zoom procedure question of the report designer.
#include "reportdesign/repprocman.h"

#include "reports/rptmsg.h"

namespace qxreports {

// Builds the fixed-size dialog in code: a label and one row of four buttons, each ending the modal
// form with its own result. Label1 gets no text here, so it has to be set before the form is
// shown.
TRepProcManager::TRepProcManager(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(455);
  SetClientHeight(105);
  SetCaption(ReportMsg(94));
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetBounds(32, 8, 400, 16);
  Label1->SetParent(this);
  const struct {
    const char* Name;
    int Left, Message, Result;
  } Buttons[] = {{"BitBtn1", 32, 90, rpUseOld},
                 {"BitBtn2", 131, 91, rpOverride},
                 {"BitBtn3", 229, 92, rpNewProc},
                 {"BitBtn4", 328, 93, rpCancel}};
  // Runs parallel to Buttons: entry i of both belongs together, so the rpUseOld button ends up in
  // BitBtn1.
  TBitBtn** Slots[] = {&BitBtn1, &BitBtn2, &BitBtn3, &BitBtn4};
  for (int i = 0; i < 4; ++i) {
    auto* B = new TBitBtn(this);
    B->SetName(Buttons[i].Name);
    B->SetBounds(Buttons[i].Left, 56, 80, 33);
    B->SetCaption(ReportMsg(Buttons[i].Message));
    B->SetModalResult(Buttons[i].Result);
    B->SetParent(this);
    *Slots[i] = B;
  }
  BitBtn1->SetDefault(true);
}

QX_IMPLEMENT_CLASS(TRepProcManager, "RepForm")

} // namespace qxreports
