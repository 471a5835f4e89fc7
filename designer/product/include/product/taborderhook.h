// Tab order edited on the form (unit GModifyTab): numbered badges on the
// windowed controls of one container, every click giving a control its tab
// order by the mode of a small dialog (TZiriDidForm, "TabOrder Control").
// Started and ended by the tab-order message (WM_USER + 206), which the
// designer of a designed form hands to TabOrderHook.
#pragma once

#include <vector>

#include "ui/buttons.h"    // platform/ui
#include "ui/forms.h"      // platform/ui
#include "ui/panel.h"      // platform/ui
#include "ui/radiogroup.h" // platform/ui
#include "ui/stdctrls.h"   // platform/ui
#include "ui/updown.h"     // platform/ui

namespace qxproduct {

// Message section 155.
constexpr int kTabOrderSection = 155;
// The tab-order message, and the state-change message that also ends an edit.
constexpr UINT QXM_TABORDEREDIT = WM_USER + 206;
constexpr UINT QXM_STATECHANGEEDIT = WM_USER + 102;

// The edit's modes.
enum TTabOrderMode : int { tmSequence0 = 0, tmSequenceCursor = 1, tmSwap = 2, tmInsert = 3 };
// Badge colours: not numbered in this pass, first pick of a swap, numbered, first pick of an insert.
enum TBadgeState : int { bsYellow = 0, bsBlue = 1, bsRed = 2, bsLime = 3 };

// The numbered badge of one control, 14 by 14 pixels at its top left corner.
class TYellowPanel : public TCustomPanel {
  QX_CLASS(TYellowPanel, TCustomPanel)
  TYellowPanel(TWinControl* Container, TWinControl* Control);
  TWinControl* Control() const { return FControl; }
  int OriginalTabOrder() const { return FOriginal; }
  int State() const { return FState; }
  void SetState(int Value);
  int Number() const { return FNumber; }
  void SetNumber(int Value);

 private:
  TWinControl* FControl;
  int FOriginal, FState = bsYellow, FNumber = -1;
};

class TZiriDidForm : public TForm {
  QX_CLASS(TZiriDidForm, TForm)
  explicit TZiriDidForm(TComponent* AOwner);
  ~TZiriDidForm() override;

  TRadioGroup* RadioGroup1 = nullptr;
  TEdit* SpinEdit1 = nullptr;
  TUpDown* SpinButtons = nullptr;
  TBitBtn* BitBtn2 = nullptr; // restart
  TBitBtn* BitBtn1 = nullptr; // OK
  TBitBtn* BitBtn3 = nullptr; // Cancel

  void ModeClick(TObject* Sender);
  void RestartClick(TObject* Sender);
  void SpinChange(TObject* Sender);
  void OkClick(TObject* Sender);
  void CancelClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // OK and Cancel spread down the client height, 10 pixels right of the modes.
  void PlaceButtons();

 protected:
  void Resize() override;
};

// The designer's message hook: true when the message was handled.
bool TabOrderHook(TCustomForm* Form, TControl* Control, TMessage& Message);
// Frees the badges and the dialog and gives the controls back.
void EndTabOrderEdit();
// Gives every badged control the tab order it had when the edit began.
void RestoreTabOrders();
bool TabOrderEditActive();
// While an edit is on: the container whose children are ordered; else nil.
TWinControl* TabOrderEditContainer();
const std::vector<TYellowPanel*>& TabOrderBadges();
TYellowPanel* BadgeOf(TWinControl* Control);
TZiriDidForm* TabOrderDialog();
int TabOrderNextNumber();
int TabOrderModeNow();
bool TabOrderChanged();

} // namespace qxproduct
