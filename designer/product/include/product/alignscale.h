// The align and scale tool windows of the form designer: they work on the
// selection of the designed form in front. TQXAlignsForm aligns edges and
// centres, centres in the window and spaces equally (by the group's extremes,
// or by the first selected control in assign mode); TQXScaleForm scales the
// selected controls by 25 to 400 percent. Both are opened by the Edit menu
// ("menuEditAlign", "menuEditScale"), exist once, stay open beside the design
// surface and are freed on every switch into run.
#pragma once

#include <string>
#include <vector>

#include "ui/bevel.h"    // platform/ui
#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/panel.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui

namespace qxkit {
class TRTCustomDesigner;
}

namespace qxproduct {

QX_ENUM(TQXAlignKind, akLeft, akHCenter, akWindowH, akSpaceH, akRight, akTop, akVCenter, akWindowV, akSpaceV, akBottom);

// Follows the align window's check box (the first selected control is the reference).
extern bool AssignMode;

// The selection of a designer as the tools work on it: each selected
// component as a control (a non-visual one through its container; one without
// container is left out), without controls whose parent control is selected
// too, in selection order.
std::vector<TControl*> SelectedControls(qxkit::TRTCustomDesigner* Designer);

// Aligns the entries that share the first entry's parent; answers whether
// anything moved. A moved container gives its component its design position.
bool AlignControls(const std::vector<TControl*>& Work, TQXAlignKind Kind, bool Assign);

// Scales a control by Percent: position, size and font, children with it.
void ScaleControl(TControl* Control, int Percent);

// The designed form in front and its designer; raises the no-designer message
// of the given section row when there is none.
qxkit::TRTCustomDesigner* FrontDesigner(int Section, int MessageId);

class TQXAlignsForm : public TForm {
  QX_CLASS(TQXAlignsForm, TForm)
  explicit TQXAlignsForm(TComponent* AOwner);
  ~TQXAlignsForm() override;

  TBevel* Bevel1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TSpeedButton* LeftButton = nullptr;
  TSpeedButton* HCButton = nullptr;
  TSpeedButton* WHButton = nullptr;
  TSpeedButton* HSButton = nullptr;
  TSpeedButton* RightButton = nullptr;
  TSpeedButton* TopButton = nullptr;
  TSpeedButton* VCButton = nullptr;
  TSpeedButton* WVButton = nullptr;
  TSpeedButton* VSButton = nullptr;
  TSpeedButton* BottomButton = nullptr;

  // The common start and the move of one button's kind.
  void Align(TQXAlignKind Kind);

 protected:
  void DoClose(TCloseAction& Action) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  void ButtonClick(TObject* Sender);
  void CheckClick(TObject* Sender);
};

class TQXScaleForm : public TForm {
  QX_CLASS(TQXScaleForm, TForm)
  explicit TQXScaleForm(TComponent* AOwner);
  ~TQXScaleForm() override;

  TPanel* Panel1 = nullptr;
  TEdit* Edit1 = nullptr;
  TLabel* Label1 = nullptr;
  TBitBtn* OKBtn = nullptr;
  TBitBtn* CancelBtn = nullptr;
  TBitBtn* HelpBtn = nullptr;

  // OK: reads the percentage, checks it and scales the selection.
  void OKBtnClick(TObject* Sender);

 protected:
  void DoClose(TCloseAction& Action) override;

 private:
  void CancelBtnClick(TObject* Sender);
  void HelpBtnClick(TObject* Sender);
};

// The single windows (nil while closed).
TQXAlignsForm* AlignsForm();
TQXScaleForm* ScaleForm();
// "menuEditAlign" and "menuEditScale": made on first use, shown in front.
void ShowAlignsForm();
void ShowScaleForm();

} // namespace qxproduct
