// The "Fax Number Editor" and the fax of a report: the numbers of "PNList.ini" with their checks,
// the page range, high resolution; the tool bar's fax button and the language's PhoneNumberEdit
// and SendFax run through here.
#pragma once

#include <string>
#include <vector>

#include "design/propedit.h"
#include "reports/faxsend.h"
#include "ui/forms.h"

class TEdit;
class TListBox;
class TButton;
class TGroupBox;
class TLabel;
class TCheckBox;
class TStrings;

namespace qxreports {

// What a report's fax keeps between sends (owned by the report).
class TFax : public TComponent {
  QX_CLASS(TFax, TComponent)
  explicit TFax(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> PNList; // the numbers to dial
  int StartPage = 1, EndPage = 1;
  bool High = false, ManualPort = false;
};
// The report's fax, made on first use.
TFax* FaxOf(TVisualReport* Report);

class TPhoneNumFrm : public TForm {
  QX_CLASS(TPhoneNumFrm, TForm)
  explicit TPhoneNumFrm(TComponent* AOwner);

  TEdit* Edit1;
  TListBox* ListBox1; // "[x] " checked, "[ ] " not; a double click or the space bar turns the check
  TButton *BtnAdd, *BtnDelete, *btnOK, *BtnCancel;
  TGroupBox* GroupBox1;
  TLabel *lblFaxFrom, *lblTo, *lblTotalPages, *lblIDD, *lblLDC, *lblLC;
  TEdit *EdtStartPage, *EdtEndPage;
  TCheckBox *chkResolution, *chkSelectModem;

  void SetNumbers(const std::vector<TPhoneNumber>& Numbers);
  const std::vector<TPhoneNumber>& Numbers() const { return FNumbers; }
  void Edit1Change(TObject* Sender);
  void BtnAddClick(TObject* Sender);
  void BtnDeleteClick(TObject* Sender);
  void ListBox1DblClick(TObject* Sender);
  void PageKeyPress(TObject* Sender, char& Key);

 private:
  void Refill();
  std::vector<TPhoneNumber> FNumbers;
};

// The editor over "PNList.ini"; true on OK: every number with its check written back, the
// report's fax taking the checked numbers, the pages and the flags.
bool PhoneNumberEdit(TVisualReport* Report);
// The editor of a report form's PhoneNumberList at design time: filled from "PNList.ini"; after OK
// every number with its check is written back and List holds the numbers. False when cancelled.
bool EditPhoneNumberList(TStrings* List);
// A report form's PhoneNumberList in the object inspector: the "Fax Number Editor" through
// EditPhoneNumberList; OK stores the numbers.
class TPNProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};
// The tool bar's fax button: the editor first when there is no number (after "Error: No Fax Number
// Found!" unless ShowFaxDialog) or ShowFaxDialog asks for it; then SendFax. 0 when cancelled.
int FaxReport(TVisualReport* Report);
// The language's SendFax: Number alone (checked) when given, else the editor.
int SendFax(TVisualReport* Report, const std::string& Number, int From, int To, bool High);

} // namespace qxreports
