// The state-switch form: a small floating tool window with Run, Move and
// Design buttons, up in run and move state when the project allows it.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

namespace qxshell {

class TQXLevelForm : public TForm {
  QX_CLASS(TQXLevelForm, TForm)
  explicit TQXLevelForm(TComponent* AOwner);
  ~TQXLevelForm() override;

  TPanel* Panel1 = nullptr; // the "QX 2.0" label panel
  TPanel* Panel2 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr; // Run
  TSpeedButton* SpeedButton2 = nullptr; // Move
  TSpeedButton* SpeedButton3 = nullptr; // Design
  // Close requests are refused until this is set.
  bool AllowClose = false;

  bool CloseQuery() override;
  void ButtonClick(TObject* Sender);
  void DragMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DragMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  TPoint FDragOrigin{0, 0};
};

// The form while it exists.
TQXLevelForm* StateSwitchForm();
// Show or hide, remembering the wish; nothing in design state or when the
// project does not want the form.
void ShowStateSwitchForm(bool Show);
void RestoreStateSwitchForm();
void CloseStateSwitchForm();
// Pushes down the button of the state: 0 Run, 1 Design, 2 Move.
void PressStateButton(uint8_t State);

} // namespace qxshell
