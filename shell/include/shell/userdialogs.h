// The dialogs of the user manager: "User's information" (one new user or
// group) and the login dialog; the small dialogs of the project options
// (database access, password change, system object names).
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

// The "DataBase Access" dialog (message section 171): one database access
// entry of a user or group, with the databases and tables of the default
// database server to choose from.
class TDataAccess : public TForm {
  QX_CLASS(TDataAccess, TForm)
  TDataAccess(TComponent* AOwner, const std::string& DataBase, const std::string& Table, const std::string& Level,
              const std::string& OwnerField, const std::string& DateField);
  TLabel *lblDataBase, *lblTable, *lblLevel, *lblOwner, *lblDate;
  TComboBox *cbDataBase, *cbTable;
  TEdit *edtLevel, *edtOwner, *edtDate;
  TButton *btnOK, *btnCancel;
  void Relayout();
  // Lists the tables of the database named in the combo box (base names,
  // sorted); a database whose tables cannot be listed keeps the list.
  void FillTables();
  void DataBaseChange(TObject* Sender);
  // What OK gives back: database, table, owner and date trimmed; the level
  // trimmed, "0" unless its first character is "0" to "5".
  std::string DataBaseName() const;
  std::string TableName() const;
  std::string Level() const;
  std::string OwnerField() const;
  std::string DateField() const;

 protected:
  void Resize() override;
};

// One access entry as the dialog shows it; the level is one character text.
struct TDataAccessEntry {
  std::string DataBase, Table, Level, Owner, Date;
};
// Shows the dialog modally over Entry; on OK writes the dialog's values back.
bool RunDataAccessDialog(TDataAccessEntry& Entry);

// The "Change Password..." dialog. It is given the stored hash of the current
// password (empty when none is set) and checks the typed old password against
// it; the clear current password is never shown nor kept. After OK,
// NewPassword holds the new password as typed.
class TChangePasswordFrm : public TForm {
  QX_CLASS(TChangePasswordFrm, TForm)
  TChangePasswordFrm(TComponent* AOwner, const std::string& StoredHash);
  TLabel *lblOld, *lblNew, *lblNew2;
  TEdit *edtOld, *edtNew, *edtNew2;
  TButton *btnOK, *btnCancel;
  std::string NewPassword;
  void Relayout();
  void OKClick(TObject* Sender);
  void EditKeyPress(TObject* Sender, char& Key);
  // Whether Typed is the current password.
  bool IsCurrent(const std::string& Typed) const;

 protected:
  void Resize() override;

 private:
  std::string FStoredHash;
};
// Wrong entries counted over every use of the change-password dialog (tests
// reset it).
int& ChangePasswordWrongCount();

// The design password change: runs the dialog over the project's design
// password and, when a different password is confirmed, stores its hash and
// says so under Title. True when the password was changed.
bool ChangeDesignPassword(const std::string& Title);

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
// The working date _Sys_Date in the set date format (the "@D" picture), or
// the computer's date while the variable has none.
std::string LoginDateText();
// The engine's date value of a text typed in the set date format; empty
// for a text that is no date.
std::string LoginDateValue(const std::string& Typed);

// The "New System Object Name:" dialog (message section 190): OK accepts
// the trimmed new name when it is an identifier (a letter or underscore, then
// letters, digits and underscores), else says so and stays open.
class TSysObjFrm : public TForm {
  QX_CLASS(TSysObjFrm, TForm)
  TSysObjFrm(TComponent* AOwner, const std::string& OldName);
  TLabel *lblOldName, *lblNewName;
  TEdit *edtOldName, *edtNewName;
  TButton *btnOK, *btnCancel;
  std::string NewName; // the accepted name
  void Relayout();
  void OKClick(TObject* Sender);

 protected:
  void Resize() override;
};
// Shows the dialog modally over OldName; true with the accepted name on OK.
bool RunSysObjNameDialog(const std::string& OldName, std::string& NewName);

// The one-line input box: a prompt, an edit field, OK and Cancel.
class TinputBoxFrm : public TForm {
  QX_CLASS(TinputBoxFrm, TForm)
  TinputBoxFrm(TComponent* AOwner, const std::string& Caption, const std::string& Prompt, const std::string& Default);
  TLabel* lblMessage;
  TEdit* edtStr;
  TButton *btnOK, *btnCancel;
  void Relayout();

 protected:
  void Resize() override;
};
// Shows the box modally: the edit field's text, trimmed, on OK; empty when
// the box is cancelled.
std::string InputString(const std::string& Caption, const std::string& Prompt, const std::string& Default);

} // namespace qxshell
