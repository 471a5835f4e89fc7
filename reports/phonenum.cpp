// The fax number editor and the report's fax.
#include "reports/phonenum.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "reports/exportdlg.h"
#include "reports/visrep.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/stdctrls.h"

namespace qxreports {

namespace {

// Empty text or text that is no number gives the default instead of an error, so the dialog can be
// confirmed with an empty page field.
int PageNumber(TEdit* E, int Default) {
  try {
    return StrToInt(E->Text());
  } catch (const EConvertError&) { return Default; }
}

} // namespace

// The settings live in a TFax among the report's components. The first call creates it with the
// report as owner, and later calls find the same one, so numbers and options last between faxes.
TFax* FaxOf(TVisualReport* Report) {
  for (int i = 0; i < Report->ComponentCount(); ++i)
    if (auto* F = dynamic_cast<TFax*>(Report->Components(i))) return F;
  return new TFax(Report);
}

TPhoneNumFrm::TPhoneNumFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(330);
  SetCaption(FaxMsg(62));
  lblIDD = MakeDialogControl<TLabel>(this, this, "lblIDD", 8, 8, 300, 16);
  lblIDD->SetCaption(FaxMsg(51));
  lblLDC = MakeDialogControl<TLabel>(this, this, "lblLDC", 8, 26, 300, 16);
  lblLDC->SetCaption(FaxMsg(52));
  lblLC = MakeDialogControl<TLabel>(this, this, "lblLC", 8, 44, 300, 16);
  lblLC->SetCaption(FaxMsg(53));
  Edit1 = MakeDialogControl<TEdit>(this, this, "Edit1", 8, 66, 300, 22);
  Edit1->OnChange = TNotifyEvent::Bind<&TPhoneNumFrm::Edit1Change>(this);
  ListBox1 = MakeDialogControl<TListBox>(this, this, "ListBox1", 8, 94, 300, 110);
  ListBox1->OnDblClick = TNotifyEvent::Bind<&TPhoneNumFrm::ListBox1DblClick>(this);
  BtnAdd = MakeDialogControl<TButton>(this, this, "BtnAdd", 320, 64, 90, 26);
  BtnAdd->SetCaption(FaxMsg(54));
  // The add button starts disabled because the edit field is empty; Edit1Change decides from then
  // on.
  BtnAdd->SetEnabled(false);
  BtnAdd->SetDefault(true);
  BtnAdd->OnClick = TNotifyEvent::Bind<&TPhoneNumFrm::BtnAddClick>(this);
  BtnDelete = MakeDialogControl<TButton>(this, this, "BtnDelete", 320, 96, 90, 26);
  BtnDelete->SetCaption(FaxMsg(55));
  BtnDelete->OnClick = TNotifyEvent::Bind<&TPhoneNumFrm::BtnDeleteClick>(this);
  btnOK = MakeDialogControl<TButton>(this, this, "btnOK", 320, 260, 90, 26);
  btnOK->SetCaption(FaxMsg(56));
  // The modal result is what the callers test: numbers and options are taken over on mrOk only.
  btnOK->SetModalResult(mrOk);
  BtnCancel = MakeDialogControl<TButton>(this, this, "BtnCancel", 320, 294, 90, 26);
  BtnCancel->SetCaption(FaxMsg(57));
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);
  GroupBox1 = MakeDialogControl<TGroupBox>(this, this, "GroupBox1", 8, 210, 300, 60);
  GroupBox1->SetCaption(FaxMsg(58));
  lblFaxFrom = MakeDialogControl<TLabel>(this, GroupBox1, "lblFaxFrom", 8, 26, 60, 16);
  lblFaxFrom->SetCaption(FaxMsg(59));
  EdtStartPage = MakeDialogControl<TEdit>(this, GroupBox1, "EdtStartPage", 70, 22, 50, 22);
  EdtStartPage->OnKeyPress = TKeyPressEvent::Bind<&TPhoneNumFrm::PageKeyPress>(this);
  lblTo = MakeDialogControl<TLabel>(this, GroupBox1, "lblTo", 128, 26, 30, 16);
  lblTo->SetCaption(FaxMsg(60));
  EdtEndPage = MakeDialogControl<TEdit>(this, GroupBox1, "EdtEndPage", 160, 22, 50, 22);
  EdtEndPage->OnKeyPress = TKeyPressEvent::Bind<&TPhoneNumFrm::PageKeyPress>(this);
  lblTotalPages = MakeDialogControl<TLabel>(this, GroupBox1, "lblTotalPages", 216, 26, 80, 16);
  chkResolution = MakeDialogControl<TCheckBox>(this, this, "chkResolution", 8, 278, 300, 20);
  chkResolution->SetCaption(FaxMsg(64));
  chkSelectModem = MakeDialogControl<TCheckBox>(this, this, "chkSelectModem", 8, 302, 300, 20);
  chkSelectModem->SetCaption(FaxMsg(66));
}

void TPhoneNumFrm::Refill() {
  int Index = ListBox1->ItemIndex();
  ListBox1->Items()->Clear();
  for (const TPhoneNumber& N : FNumbers) ListBox1->Items()->Add((N.Checked ? "[x] " : "[ ] ") + N.Number);
  ListBox1->SetItemIndex(std::min(Index, int(FNumbers.size()) - 1));
}

// The form works on its own set of numbers, so nothing is stored until the caller writes them
// back.
void TPhoneNumFrm::SetNumbers(const std::vector<TPhoneNumber>& Numbers) {
  FNumbers = Numbers;
  Refill();
}

void TPhoneNumFrm::Edit1Change(TObject*) {
  const std::string& T = Edit1->Text();
  // A number counts as known only when the text is exactly equal, so the same number written with
  // other separators can be added.
  bool Known = std::any_of(FNumbers.begin(), FNumbers.end(), [&](const TPhoneNumber& N) { return N.Number == T; });
  BtnAdd->SetEnabled(!T.empty() && !Known);
}

void TPhoneNumFrm::BtnAddClick(TObject*) {
  std::string T = Edit1->Text();
  // A refused number stays in the edit field to be corrected.
  if (!IsValidFaxNumber(T)) {
    qxfw::ShowError("The phone number format is INVALID, please retype as above reference");
    return;
  }
  // A new number starts checked, so it is included in the next fax.
  FNumbers.push_back({T, true});
  Refill();
  Edit1->SetText("");
  // The handler is called directly so that the button is disabled again whether or not setting the
  // text raises the change event.
  Edit1Change(Edit1);
}

void TPhoneNumFrm::BtnDeleteClick(TObject*) {
  int I = ListBox1->ItemIndex();
  // With nothing selected the index is -1, which must not reach the erase.
  if (I < 0 || I >= int(FNumbers.size())) return;
  FNumbers.erase(FNumbers.begin() + I);
  Refill();
  // If the deleted number is still typed in the edit field, it is no longer known and the add
  // button becomes available.
  Edit1Change(Edit1);
}

void TPhoneNumFrm::ListBox1DblClick(TObject*) {
  int I = ListBox1->ItemIndex();
  if (I < 0 || I >= int(FNumbers.size())) return;
  FNumbers[size_t(I)].Checked = !FNumbers[size_t(I)].Checked;
  Refill();
}

void TPhoneNumFrm::PageKeyPress(TObject*, char& Key) {
  // Setting the key to 0 swallows it, so only digits and backspace get through. The text is still
  // checked by PageNumber when the dialog closes.
  if (!((Key >= '0' && Key <= '9') || Key == '\b')) Key = 0;
}

QX_IMPLEMENT_CLASS(TFax, "faxlib")
QX_IMPLEMENT_CLASS(TPhoneNumFrm, "phonenum")

// ---- The report's fax ----

bool PhoneNumberEdit(TVisualReport* Report) {
  TFax* Fax = FaxOf(Report);
  // A new or unset fax may hold pages below 1, so both are raised before they are shown.
  Fax->StartPage = std::max(Fax->StartPage, 1);
  Fax->EndPage = std::max(Fax->EndPage, 1);
  int Total = Report->TotalPages();
  TPhoneNumFrm* F = new TPhoneNumFrm(nullptr);
  // The form has no owner, so this guard frees it on every return and on exceptions.
  struct TFree {
    TPhoneNumFrm* F;
    ~TFree() { F->Free(); }
  } Free{F};
  F->SetNumbers(ReadPhoneNumberList());
  F->EdtStartPage->SetText(std::to_string(Fax->StartPage));
  F->EdtEndPage->SetText(std::to_string(Fax->EndPage));
  F->chkResolution->SetChecked(Fax->High);
  F->chkSelectModem->SetChecked(Fax->ManualPort);
  F->lblTotalPages->SetCaption(FaxMsg(61) + ": " + std::to_string(Total));
  // On cancel neither the stored phone list nor the fax's numbers change.
  if (F->ShowModal() != mrOk) return false;
  WritePhoneNumberList(F->Numbers());
  // The fax gets the checked numbers only, while the stored list written above keeps all of them
  // with their marks.
  Fax->PNList.clear();
  for (const TPhoneNumber& N : F->Numbers())
    if (N.Checked) Fax->PNList.push_back(N.Number);
  Fax->High = F->chkResolution->Checked();
  Fax->ManualPort = F->chkSelectModem->Checked();
  // Both pages are forced into the report: with 10 pages, 0 becomes 1, 25 becomes 10, and an empty
  // end field means page 10. A total of 0 still gives page 1, because the upper bound must not
  // fall below the lower one.
  Fax->StartPage = std::clamp(PageNumber(F->EdtStartPage, 1), 1, std::max(Total, 1));
  Fax->EndPage = std::clamp(PageNumber(F->EdtEndPage, Total), 1, std::max(Total, 1));
  return true;
}

bool EditPhoneNumberList(TStrings* List) {
  TPhoneNumFrm* F = new TPhoneNumFrm(nullptr);
  struct TFree {
    TPhoneNumFrm* F;
    ~TFree() { F->Free(); }
  } Free{F};
  F->SetNumbers(ReadPhoneNumberList());
  F->lblTotalPages->SetCaption("");
  if (F->ShowModal() != mrOk) return false;
  // Confirming here also updates the phone list shared with the fax dialog. The caller's list
  // receives all numbers, checked or not, and stays as it was on cancel.
  WritePhoneNumberList(F->Numbers());
  List->Clear();
  for (const TPhoneNumber& N : F->Numbers()) List->Add(N.Number);
  return true;
}

TPropertyAttributes TPNProperty::GetAttributes() const { return {paDialog}; }

void TPNProperty::Edit() {
  TStringList numbers;
  // The property is written only after the dialog was confirmed.
  if (EditPhoneNumberList(&numbers)) SetObjValue(&numbers);
}

int FaxReport(TVisualReport* Report) {
  TFax* Fax = FaxOf(Report);
  // The dialog opens when there is no number to send to or when the report asks for it. The
  // message appears only in the first case without the second, to explain why a dialog comes up
  // unasked.
  if (Fax->PNList.empty() || Report->ShowFaxDialog()) {
    if (Fax->PNList.empty() && !Report->ShowFaxDialog()) qxfw::ShowError("Error: No Fax Number Found!");
    if (!PhoneNumberEdit(Report)) return 0;
  }
  return SendFax(Report, Fax->PNList, Fax->StartPage, Fax->EndPage, Fax->High, Fax->ManualPort);
}

int SendFax(TVisualReport* Report, const std::string& Number, int From, int To, bool High) {
  TFax* Fax = FaxOf(Report);
  // The arguments are stored in the fax first, so the dialog, if it opens, starts with them.
  Fax->StartPage = From, Fax->EndPage = To, Fax->High = High;
  // A given number replaces the fax's numbers and goes out without a dialog; an empty one lets the
  // user choose, and cancelling returns 0.
  if (!Number.empty())
    Fax->PNList = {Number};
  else if (!PhoneNumberEdit(Report))
    return 0;
  // The values are read from the fax again because the dialog may have changed them.
  return SendFax(Report, Fax->PNList, Fax->StartPage, Fax->EndPage, Fax->High, Fax->ManualPort);
}

} // namespace qxreports
