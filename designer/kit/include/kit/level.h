// The level bar (unit Level): the kit's small floating window with a moving
// name strip and a Design button that switches the kit to design state. It
// hides while design is on and comes back at the return to run state.
#pragma once

#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/panel.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui
#include "ui/timer.h"    // platform/ui
#include "qxfw/rtintf.h"

namespace qxkit {

class TLevelForm : public TForm {
  QX_CLASS(TLevelForm, TForm)
  explicit TLevelForm(TComponent* AOwner);
  ~TLevelForm() override;
  void WndProc(TMessage& Message) override;

  TSpeedButton* SBtnDesign = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* LabelWord = nullptr;
  TTimer* Timer1 = nullptr;
  int StripDirection = 1;
  TPoint DragPoint;
  bool VisibleBeforeDesign = false;

  // One step of the name strip.
  void StripStep(TObject* Sender);
  void DesignClick(TObject* Sender);
  void StateNotify(qxfw::TStateChangeType OldState, qxfw::TStateChangeType NewState, bool After);
  void DesignPermission(TComponent* Root, bool& Accept);

 protected:
  void DoShow() override;
  void DoHide() override;
  void DoClose(TCloseAction& Action) override;
  void Activate() override;
  void Deactivate() override;

 private:
  void BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  qxfw::TRTIController* FController = nullptr;
};

} // namespace qxkit
