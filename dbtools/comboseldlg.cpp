/*
 * Shows a modal dialog with one drop-down list and returns the entry the user picked.
 * SelectDatabaseType creates the form, fills the list from the caller's items and reads the text
 * back after OK. The form itself only builds and places its controls.
 */
#include "dbtools/comboseldlg.h"

#include "qxfw/qxlayout.h"
#include "ui/bevel.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"

QX_BEGIN_CLASS(TQXDatabaseTypeSelectForm, "ComboSelDlg")
QX_END_CLASS(TQXDatabaseTypeSelectForm)

TQXDatabaseTypeSelectForm::TQXDatabaseTypeSelectForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXDatabaseTypeSelectForm");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetWidth(410);
  SetHeight(159);
  Bevel = new TBevel(this);
  Bevel->SetName("Bevel");
  Bevel->SetParent(this);
  ComboBox = new TComboBox(this);
  ComboBox->SetName("ComboBox");
  ComboBox->SetStyle(csDropDownList);
  ComboBox->SetParent(this);
  OKBtn = new TBitBtn(this);
  OKBtn->SetName("OKBtn");
  OKBtn->SetKind(bkOK);
  OKBtn->SetParent(this);
  CancelBtn = new TBitBtn(this);
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetKind(bkCancel);
  CancelBtn->SetParent(this);
  OnResize = TNotifyEvent::Bind<&TQXDatabaseTypeSelectForm::FormResize>(this);
  FormResize(this);
}

void TQXDatabaseTypeSelectForm::FormResize(TObject*) {
  TControl* Buttons[] = {OKBtn, CancelBtn};
  // Equal widths come first, since the gap below counts OKBtn's width twice.
  qxfw::SameSizeButtons(Buttons);
  int W = ClientWidth(), H = ClientHeight();
  // With a client area 120 high and buttons 25 high, the bevel is 65 high and ends at 75, 10 above
  // the buttons at 85.
  Bevel->SetBounds(10, 10, W - 20, H - OKBtn->Height() - 30);
  ComboBox->SetBounds(30, (Bevel->Height() - ComboBox->Height()) / 2 + 10, Bevel->Width() - 40, ComboBox->Height());
  int Gap = (W - 2 * OKBtn->Width()) / 3;
  int Top = H - OKBtn->Height() - 10;
  OKBtn->SetBounds(Gap, Top, OKBtn->Width(), OKBtn->Height());
  CancelBtn->SetBounds(OKBtn->Left() + OKBtn->Width() + Gap, Top, CancelBtn->Width(), CancelBtn->Height());
}

bool SelectDatabaseType(const std::string& Caption, const std::string& Current, TStrings* Items,
                        std::string& Selected) {
  Selected.clear();
  auto* F = new TQXDatabaseTypeSelectForm(Application);
  struct TFree {
    TForm* F;
    // Frees the form on each way out, also when an exception passes through.
    ~TFree() { F->Free(); }
  } Free{F};
  F->SetCaption(Caption);
  if (Items) {
    F->ComboBox->Items()->Assign(Items);
    // A Current that is not in Items gives -1, which selects nothing.
    F->ComboBox->SetItemIndex(Items->IndexOf(Current));
  }
  if (F->ShowModal() != mrOk) return false;
  Selected = F->ComboBox->Text();
  return true;
}
