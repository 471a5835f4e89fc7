// The dialogs of the user manager: "User's information" (one new user or
// group) and the login dialog.
#pragma once

#include <string>

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxshell {

// The "User's information" dialog (message section 170).
class TfrmInputUser : public TForm {
  QX_CLASS(TfrmInputUser, TForm)
  explicit TfrmInputUser(TComponent* AOwner);
  TLabel *lblCode, *lblAccount, *lblPassword, *lblDescription, *lblLevel;
  TEdit *edtCode, *edtAccount, *edtPassword, *edtDescription;
  TComboBox* cbLevel;
  TCheckBox* chkGroup;
  TButton *btnOK, *btnCancel;
  void Relayout();

 protected:
  void Resize() override;
};

struct TUserInput {
  std::string Code, Account, Password, Description;
  char Level = '0';
  bool IsGroup = false;
};
// Shows the dialog modally; on OK reads it back (code trimmed and upper case,
// account and description trimmed, password as typed, level the first
// character of the combo text or "0").
bool RunUserInputDialog(TUserInput& Input);

// The login dialog (message section 189).
class TLogInFrm : public TForm {
  QX_CLASS(TLogInFrm, TForm)
  explicit TLogInFrm(TComponent* AOwner);
  TLabel *lblAccount, *lblPassword, *lblSystemDate;
  TEdit *edtAccount, *edtPassword, *edtSystemDate;
  TButton *btnOK, *btnCancel;
  void Relayout();

 protected:
  void Resize() override;
};

struct TLoginAnswer {
  std::string Account, Password, Date;
};
// One try: shows the dialog (made on the first try and kept for the next ones
// while Again is set, the password edit then taking the focus); false for any
// end but OK.
bool RunLoginDialog(TLoginAnswer& Answer, bool Again);
// Frees the login dialog kept between tries.
void FreeLoginDialog();
std::string LoginErrorText();
// The name of the operating-system user that runs the program (at most 100
// characters; empty when unknown).
std::string SystemUserName();
// Runs a language expression and answers its text when it is of character or
// date type, else an empty text (also when the engine does not run).
std::string EvaluateText(const std::string& Text);

} // namespace qxshell
