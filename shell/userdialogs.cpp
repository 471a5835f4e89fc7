// The "User's information" dialog and the login dialog.
#include "shell/userdialogs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstrlist.h"
#include "qxfw/qxutils.h"
#include "shell/prjoptionsform.h"
#include "rtl/sysutils.h"

namespace qxshell {

QX_BEGIN_CLASS(TfrmInputUser, "UserInputFrm")
QX_END_CLASS(TfrmInputUser)
QX_BEGIN_CLASS(TLogInFrm, "QXLog")
QX_END_CLASS(TLogInFrm)
QX_BEGIN_CLASS(TDataAccess, "DataAccess")
QX_END_CLASS(TDataAccess)
QX_BEGIN_CLASS(TSysObjFrm, "SysObjFrm")
QX_END_CLASS(TSysObjFrm)
QX_BEGIN_CLASS(TinputBoxFrm, "InputBox")
QX_END_CLASS(TinputBoxFrm)
QX_BEGIN_CLASS(TChangePasswordFrm, "ChangePasswordFrm")
QX_END_CLASS(TChangePasswordFrm)

using namespace qxfw;

namespace {

const TMessageRow kInputUserRows[] = {
    {0, "capUserInformation", "User's Information:"},
    {1, "capCode", "Code:"},
    {2, "capAccount", "Account:"},
    {3, "capPassword", "Password:"},
    {4, "capDescription", "Description:"},
    {5, "capLevel", "Level:"},
    {6, "capAddGroup", "Add &Group:"},
    {7, "capOK", "OK"},
    {8, "CapCancel", "Cancel"},
};
void InputUserRows(const TAddMessageRow& add) {
  for (const auto& r : kInputUserRows) add(r.id, r.tag, r.text);
}
const TMessageRow kLoginRows[] = {
    {0, "capLoginForm", "Please Login..."},
    {1, "capAccount", "Account:"},
    {2, "capPassword", "Password:"},
    {3, "capSystemDate", "System Date:"},
    {4, "capOK", "OK"},
    {5, "capCancel", "Cancel"},
    {6, "msgLoginError", "Your account or password is not legal. Please input again..."},
};
void LoginRows(const TAddMessageRow& add) {
  for (const auto& r : kLoginRows) add(r.id, r.tag, r.text);
}
const TMessageRow kDataAccessRows[] = {
    {0, "capDatabaseAccess", "DataBase Access"},
    {1, "capDataBaseName", "DataBase Name:"},
    {2, "capTableName", "Table Name:"},
    {3, "capAccessLevel", "Access Level:"},
    {4, "capOwnerField", "Owner Field:"},
    {5, "capDateField", "Date Field:"},
    {6, "capOK", "OK"},
    {7, "capCancel", "Cancel"},
};
void DataAccessRows(const TAddMessageRow& add) {
  for (const auto& r : kDataAccessRows) add(r.id, r.tag, r.text);
}
const TMessageSectionRegistrar regDataAccess("DataBaseAccess", 171, DataAccessRows);
const TMessageSectionRegistrar regInputUser("InputEndUser", 170, InputUserRows);
const TMessageSectionRegistrar regLogin("QXLogInForm", 189, LoginRows);
const TMessageRow kSysObjRows[] = {
    {0, "capSysObjNameForm", "New System Object Name:"},
    {1, "capOldName", "Old Name:"},
    {2, "capNewName", "New Name:"},
    {3, "capOK", "OK"},
    {4, "capCancel", "Cancel"},
    {5, "msgInvalidName", "Sorry, %s not a valid name!"},
};
void SysObjRows(const TAddMessageRow& add) {
  for (const auto& r : kSysObjRows) add(r.id, r.tag, r.text);
}
const TMessageSectionRegistrar regSysObj("SysObjectNameForm", 190, SysObjRows);

template <class T>
T* Make(TForm* Owner, const char* Name) {
  T* c = new T(Owner);
  c->SetName(Name);
  c->SetParent(Owner);
  return c;
}

TLabel* MakeLabel(TForm* Owner, const char* Name, const std::string& Caption) {
  TLabel* l = Make<TLabel>(Owner, Name);
  l->SetCaption(Caption);
  return l;
}

void MakeButtons(TForm* Owner, TButton*& Ok, TButton*& Cancel, const std::string& OkText,
                 const std::string& CancelText) {
  Ok = Make<TButton>(Owner, "btnOK");
  Ok->SetCaption(OkText);
  Ok->SetModalResult(::mrOk);
  Ok->SetDefault(true);
  Cancel = Make<TButton>(Owner, "btnCancel");
  Cancel->SetCaption(CancelText);
  Cancel->SetModalResult(::mrCancel);
  Cancel->SetCancel(true);
}

// Labels right-aligned in a column as wide as the widest plus 5; the fields
// from 10 pixels beyond it to 10 before the right edge; rows from 15 down,
// 15 apart. Answers the bottom of the last row.
int LayoutRows(TForm* Form, const std::vector<TLabel*>& Labels, const std::vector<TControl*>& Fields) {
  int column = 0;
  for (TLabel* l : Labels) column = std::max(column, l->Width());
  column += 5;
  const int left = column + 10, width = std::max(20, Form->ClientWidth() - left - 10);
  int top = 15;
  for (size_t i = 0; i < Fields.size(); ++i) {
    Fields[i]->SetBounds(left, top, width, Fields[i]->Height());
    if (i < Labels.size())
      Labels[i]->SetBounds(column - Labels[i]->Width(), top + 3, Labels[i]->Width(), Labels[i]->Height());
    top += Fields[i]->Height() + 15;
  }
  return top;
}

// OK and Cancel in one size on the row at Top, spread evenly across the
// width; the client area ends 15 pixels below them.
void PlaceButtons(TForm* Form, TButton* Ok, TButton* Cancel, int Top) {
  TControl* buttons[] = {Ok, Cancel};
  SameSizeButtons(buttons);
  const int bw = Ok->Width(), bh = Ok->Height();
  const int gap = std::max(0, (Form->ClientWidth() - 2 * bw) / 3);
  Ok->SetBounds(gap, Top, bw, bh);
  Cancel->SetBounds(2 * gap + bw, Top, bw, bh);
  if (Form->ClientHeight() != Top + bh + 15) Form->SetClientHeight(Top + bh + 15);
}

// Lays the dialog out at Width, and again once it has its window and its
// border (which change the client area); Focus starts with the focus.
void FinishDialog(TForm* Form, int Width, TFormBorderStyle Border, TWinControl* Focus,
                  const std::function<void()>& Relayout) {
  Form->SetClientWidth(Width);
  Relayout();
  Form->HandleNeeded();
  Form->SetBorderStyle(Border);
  Form->SetClientWidth(Width);
  Relayout();
  Form->SetActiveControl(Focus);
}

TLogInFrm* gLogin = nullptr;

} // namespace

// ---- User's information ----

TfrmInputUser::TfrmInputUser(TComponent* AOwner) : TForm(AOwner, 0) {
  SetPosition(poScreenCenter);
  SetCaption(MsgText(170, 0));
  lblCode = MakeLabel(this, "lblCode", MsgText(170, 1));
  lblAccount = MakeLabel(this, "lblAccount", MsgText(170, 2));
  lblPassword = MakeLabel(this, "lblPassword", MsgText(170, 3));
  lblDescription = MakeLabel(this, "lblDescription", MsgText(170, 4));
  lblLevel = MakeLabel(this, "lblLevel", MsgText(170, 5));
  edtCode = Make<TEdit>(this, "edtCode");
  edtCode->SetMaxLength(3);
  edtCode->SetText("");
  edtAccount = Make<TEdit>(this, "edtAccount");
  edtAccount->SetText("");
  edtPassword = Make<TEdit>(this, "edtPassword");
  edtPassword->SetPasswordChar('*');
  edtPassword->SetText("");
  edtDescription = Make<TEdit>(this, "edtDescription");
  edtDescription->SetText("");
  cbLevel = Make<TComboBox>(this, "cbLevel");
  cbLevel->SetMaxLength(1);
  for (char c = '0'; c <= '9'; ++c) cbLevel->Items()->Add(std::string(1, c));
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'H') cbLevel->Items()->Add(std::string(1, c));
  cbLevel->SetItemIndex(0);
  chkGroup = Make<TCheckBox>(this, "chkGroup");
  chkGroup->SetCaption(MsgText(170, 6));
  MakeButtons(this, btnOK, btnCancel, MsgText(170, 7), MsgText(170, 8));
  FinishDialog(this, 320, bsDialog, edtCode, [this] { Relayout(); });
}

void TfrmInputUser::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TfrmInputUser::Relayout() {
  TControl* buttons[] = {btnOK, btnCancel};
  SameSizeButtons(buttons);
  int top = LayoutRows(this, {lblCode, lblAccount, lblPassword, lblDescription, lblLevel},
                       {edtCode, edtAccount, edtPassword, edtDescription, cbLevel});
  // The group box and the two buttons spread evenly across the width.
  const int w = ClientWidth();
  const int cw = chkGroup->Width(), bw = btnOK->Width(), bh = btnOK->Height();
  const int gap = std::max(0, (w - cw - 2 * bw) / 4);
  chkGroup->SetBounds(gap, top + (bh - chkGroup->Height()) / 2, cw, chkGroup->Height());
  btnOK->SetBounds(2 * gap + cw, top, bw, bh);
  btnCancel->SetBounds(3 * gap + cw + bw, top, bw, bh);
  SetClientHeight(top + bh + 15);
}

bool RunUserInputDialog(TUserInput& Input) {
  InitApplication();
  auto* f = new TfrmInputUser(Application);
  const bool ok = f->ShowModal() == ::mrOk;
  if (ok) {
    Input.Code = UpperCase(Trim(f->edtCode->Text()));
    Input.Account = Trim(f->edtAccount->Text());
    Input.Password = f->edtPassword->Text();
    Input.Description = Trim(f->edtDescription->Text());
    const std::string level = f->cbLevel->Text();
    Input.Level = level.empty() ? '0' : level[0];
    Input.IsGroup = f->chkGroup->Checked();
  }
  f->Free();
  return ok;
}

// ---- DataBase Access ----

TDataAccess::TDataAccess(TComponent* AOwner, const std::string& DataBase, const std::string& Table,
                         const std::string& Level, const std::string& OwnerField, const std::string& DateField)
    : TForm(AOwner, 0) {
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(MsgText(171, 0));
  lblDataBase = MakeLabel(this, "lblDataBase", MsgText(171, 1));
  lblTable = MakeLabel(this, "lblTable", MsgText(171, 2));
  lblLevel = MakeLabel(this, "lblLevel", MsgText(171, 3));
  lblOwner = MakeLabel(this, "lblOwner", MsgText(171, 4));
  lblDate = MakeLabel(this, "lblDate", MsgText(171, 5));
  cbDataBase = Make<TComboBox>(this, "cbDataBase");
  cbTable = Make<TComboBox>(this, "cbTable");
  edtLevel = Make<TEdit>(this, "edtLevel");
  edtLevel->SetMaxLength(1);
  edtOwner = Make<TEdit>(this, "edtOwner");
  edtDate = Make<TEdit>(this, "edtDate");
  MakeButtons(this, btnOK, btnCancel, MsgText(171, 6), MsgText(171, 7));

  // The databases of the default server, its current one selected.
  try {
    TQXDBDatabaseServer* server = GetDefaultDatabaseManager()->GetDefaultServer();
    Variant names;
    QXCheck(server->GetDatabaseNames(names));
    VarArrayToStrings(names, cbDataBase->Items());
    SortStrings(cbDataBase->Items());
    std::string current;
    QXCheck(server->GetCurrentDatabase(current));
    const int i = cbDataBase->Items()->IndexOf(current);
    cbDataBase->SetItemIndex(i >= 0 ? i : (cbDataBase->Items()->Count() > 0 ? 0 : -1));
  } catch (const Exception&) {
    // No server: the names can still be typed.
  }
  FillTables();
  cbDataBase->OnChange = TNotifyEvent::Bind<&TDataAccess::DataBaseChange>(this);
  cbDataBase->SetText(DataBase);
  FillTables();
  cbTable->SetText(Table);
  edtLevel->SetText(Level.empty() ? "0" : Level);
  edtOwner->SetText(OwnerField);
  edtDate->SetText(DateField);

  FinishDialog(this, 320, bsSizeable, cbDataBase, [this] { Relayout(); });
}

void TDataAccess::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TDataAccess::Relayout() {
  PlaceButtons(this, btnOK, btnCancel,
               LayoutRows(this, {lblDataBase, lblTable, lblLevel, lblOwner, lblDate},
                          {cbDataBase, cbTable, edtLevel, edtOwner, edtDate}));
}

void TDataAccess::DataBaseChange(TObject*) { FillTables(); }

void TDataAccess::FillTables() {
  const std::string table = cbTable->Text();
  try {
    Variant names;
    QXCheck(GetDefaultDatabaseManager()->GetDefaultServer()->GetTableNames(cbDataBase->Text(), names));
    TStringList list;
    VarArrayToStrings(names, &list);
    for (int i = 0; i < list.Count(); ++i) list.Put(i, FileBaseName(list.Strings(i)));
    SortStrings(&list);
    cbTable->Items()->Assign(&list);
  } catch (const Exception&) {
    return; // the list stays; the table can still be typed
  }
  cbTable->SetText(table);
}

std::string TDataAccess::DataBaseName() const { return Trim(cbDataBase->Text()); }
std::string TDataAccess::TableName() const { return Trim(cbTable->Text()); }
std::string TDataAccess::OwnerField() const { return Trim(edtOwner->Text()); }
std::string TDataAccess::DateField() const { return Trim(edtDate->Text()); }
std::string TDataAccess::Level() const {
  const std::string level = Trim(edtLevel->Text());
  return level.empty() || level[0] < '0' || level[0] > '5' ? std::string("0") : level;
}

bool RunDataAccessDialog(TDataAccessEntry& Entry) {
  InitApplication();
  auto* f = new TDataAccess(Application, Entry.DataBase, Entry.Table, Entry.Level, Entry.Owner, Entry.Date);
  const bool ok = f->ShowModal() == ::mrOk;
  if (ok) Entry = {f->DataBaseName(), f->TableName(), f->Level(), f->OwnerField(), f->DateField()};
  f->Free();
  return ok;
}

// ---- Change Password ----

int& ChangePasswordWrongCount() {
  static int count = 0;
  return count;
}

TChangePasswordFrm::TChangePasswordFrm(TComponent* AOwner, const std::string& StoredHash)
    : TForm(AOwner, 0), FStoredHash(StoredHash) {
  SetBorderIcons(TBorderIcons{});
  SetPosition(poScreenCenter);
  SetCaption(MsgText(101, 145));
  lblOld = MakeLabel(this, "lblOld", MsgText(101, 146));
  lblNew = MakeLabel(this, "lblNew", MsgText(101, 147));
  lblNew2 = MakeLabel(this, "lblNew2", MsgText(101, 148));
  edtOld = Make<TEdit>(this, "edtOld");
  edtNew = Make<TEdit>(this, "edtNew");
  edtNew2 = Make<TEdit>(this, "edtNew2");
  for (TEdit* e : {edtOld, edtNew, edtNew2}) {
    e->SetPasswordChar('*');
    e->SetText(""); // the current password is never put in a field
    e->OnKeyPress = TKeyPressEvent::Bind<&TChangePasswordFrm::EditKeyPress>(this);
  }
  MakeButtons(this, btnOK, btnCancel, MsgText(101, 86), MsgText(101, 122));
  btnOK->SetModalResult(::mrNone);
  btnOK->OnClick = TNotifyEvent::Bind<&TChangePasswordFrm::OKClick>(this);
  FinishDialog(this, 360, bsDialog, edtOld, [this] { Relayout(); });
}

void TChangePasswordFrm::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TChangePasswordFrm::Relayout() {
  PlaceButtons(this, btnOK, btnCancel, LayoutRows(this, {lblOld, lblNew, lblNew2}, {edtOld, edtNew, edtNew2}));
}

bool TChangePasswordFrm::IsCurrent(const std::string& Typed) const {
  if (FStoredHash.empty()) return Typed.empty();
  return VerifyPasswordHash(FStoredHash, Typed);
}

void TChangePasswordFrm::EditKeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  Key = 0;
  if (Sender == edtOld)
    SetActiveControl(edtNew);
  else if (Sender == edtNew)
    SetActiveControl(edtNew2);
  else
    OKClick(btnOK);
}

void TChangePasswordFrm::OKClick(TObject*) {
  int& wrong = ChangePasswordWrongCount();
  ++wrong;
  if (!IsCurrent(edtOld->Text())) {
    ShowError(MsgText(101, 149));
    SetActiveControl(edtOld);
  } else if (edtNew->Text() == edtNew2->Text()) {
    NewPassword = edtNew->Text();
    SetModalResult(::mrOk);
    return;
  } else {
    ShowError(MsgText(101, 150));
    SetActiveControl(edtNew);
  }
  if (wrong > 2) {
    wrong = 0;
    SetModalResult(::mrCancel);
  }
}

bool ChangeDesignPassword(const std::string& Title) {
  InitApplication();
  std::string hash;
  ReadDesignPassword("", hash);
  auto* f = new TChangePasswordFrm(Application, hash);
  const bool ok = f->ShowModal() == ::mrOk;
  const std::string typed = ok ? f->NewPassword : std::string();
  f->Free();
  // The same password again stores nothing and says nothing.
  if (!ok || (hash.empty() ? typed.empty() : VerifyPasswordHash(hash, typed))) return false;
  if (!WriteDesignPassword("", typed)) return false;
  ShowMessageKind(Title, MsgText(kProjectOptionsSection, 54), ikNone);
  return true;
}

// ---- Login ----

TLogInFrm::TLogInFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderIcons(TBorderIcons{});
  SetPosition(poScreenCenter);
  SetCaption(MsgText(189, 0));
  lblAccount = MakeLabel(this, "lblAccount", MsgText(189, 1));
  lblPassword = MakeLabel(this, "lblPassword", MsgText(189, 2));
  lblSystemDate = MakeLabel(this, "lblSystemDate", MsgText(189, 3));
  edtAccount = Make<TEdit>(this, "edtAccount");
  edtAccount->SetText(SystemUserName());
  edtPassword = Make<TEdit>(this, "edtPassword");
  edtPassword->SetPasswordChar('*');
  edtPassword->SetText("");
  edtSystemDate = Make<TEdit>(this, "edtSystemDate");
  edtSystemDate->SetText(LoginDateText());
  MakeButtons(this, btnOK, btnCancel, MsgText(189, 4), MsgText(189, 5));
  FinishDialog(this, 300, bsDialog, edtAccount, [this] { Relayout(); });
}

void TLogInFrm::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TLogInFrm::Relayout() {
  PlaceButtons(this, btnOK, btnCancel,
               LayoutRows(this, {lblAccount, lblPassword, lblSystemDate}, {edtAccount, edtPassword, edtSystemDate}));
}

bool RunLoginDialog(TLoginAnswer& Answer, bool Again) {
  InitApplication();
  if (!gLogin || !Again) {
    FreeLoginDialog();
    gLogin = new TLogInFrm(Application);
  } else {
    gLogin->SetActiveControl(gLogin->edtPassword);
  }
  const bool ok = gLogin->ShowModal() == ::mrOk;
  Answer.Account = gLogin->edtAccount->Text();
  Answer.Password = gLogin->edtPassword->Text();
  Answer.Date = Trim(gLogin->edtSystemDate->Text());
  // The typed password does not stay in the dialog between tries.
  gLogin->edtPassword->SetText("");
  return ok;
}

void FreeLoginDialog() {
  if (gLogin) gLogin->Free();
  gLogin = nullptr;
}

std::string LoginErrorText() { return MsgText(189, 6); }

std::string SystemUserName() {
  std::string name;
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) name = pw->pw_name;
  if (name.size() > 100) name.resize(100);
  return name;
}

std::string EvaluateText(const std::string& Text) {
  if (!qxhost::EngineStarted()) return "";
  uint8_t type = 0;
  std::string result;
  try {
    if (!qxhost::RunMacroText(Text, "", nullptr, type, result)) return "";
  } catch (...) { return ""; }
  return type == 'C' || type == 'D' ? result : std::string();
}

std::string LoginDateText() { return EvaluateText("IIF(TYPE(\"_Sys_Date\") = \"D\", DTOC(_Sys_Date), DTOC(DATE()))"); }

std::string LoginDateValue(const std::string& Typed) {
  if (!qxhost::EngineStarted() || Trim(Typed).empty()) return "";
  // The typed text is data for the picture, never program text.
  const std::string Value = Trim(qxhost::EngUnTransPict(Trim(Typed), "@D", 0));
  return Value.size() == 8 ? Value : std::string();
}

// ---- System object names ----

TSysObjFrm::TSysObjFrm(TComponent* AOwner, const std::string& OldName) : TForm(AOwner, 0) {
  SetPosition(poScreenCenter);
  SetCaption(MsgText(190, 0));
  lblOldName = MakeLabel(this, "lblOldName", MsgText(190, 1));
  lblNewName = MakeLabel(this, "lblNewName", MsgText(190, 2));
  edtOldName = Make<TEdit>(this, "edtOldName");
  edtOldName->SetText(OldName);
  edtOldName->SetReadOnly(true);
  edtOldName->SetTabStop(false);
  edtNewName = Make<TEdit>(this, "edtNewName");
  edtNewName->SetText("");
  MakeButtons(this, btnOK, btnCancel, MsgText(190, 3), MsgText(190, 4));
  btnOK->SetModalResult(::mrNone);
  btnOK->OnClick = TNotifyEvent::Bind<&TSysObjFrm::OKClick>(this);
  FinishDialog(this, 320, bsDialog, edtNewName, [this] { Relayout(); });
}

void TSysObjFrm::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TSysObjFrm::Relayout() {
  PlaceButtons(this, btnOK, btnCancel, LayoutRows(this, {lblOldName, lblNewName}, {edtOldName, edtNewName}));
}

void TSysObjFrm::OKClick(TObject*) {
  const std::string name = Trim(edtNewName->Text());
  if (!IsValidIdent(name)) {
    ShowInfo(Format(MsgText(190, 5), {name}));
    SetActiveControl(edtNewName);
    return;
  }
  NewName = name;
  SetModalResult(::mrOk);
}

bool RunSysObjNameDialog(const std::string& OldName, std::string& NewName) {
  InitApplication();
  auto* f = new TSysObjFrm(Application, OldName);
  const bool ok = f->ShowModal() == ::mrOk;
  if (ok) NewName = f->NewName;
  f->Free();
  return ok;
}

// ---- Input box ----

TinputBoxFrm::TinputBoxFrm(TComponent* AOwner, const std::string& Caption, const std::string& Prompt,
                           const std::string& Default)
    : TForm(AOwner, 0) {
  SetPosition(poScreenCenter);
  SetCaption(Caption);
  lblMessage = MakeLabel(this, "lblMessage", Prompt);
  edtStr = Make<TEdit>(this, "edtStr");
  edtStr->SetText(Default);
  MakeButtons(this, btnOK, btnCancel, MsgText(101, 86), MsgText(101, 122));
  FinishDialog(this, 320, bsDialog, edtStr, [this] { Relayout(); });
}

void TinputBoxFrm::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TinputBoxFrm::Relayout() {
  lblMessage->SetBounds(10, 12, lblMessage->Width(), lblMessage->Height());
  const int top = lblMessage->Top() + lblMessage->Height() + 6;
  edtStr->SetBounds(10, top, std::max(20, ClientWidth() - 20), edtStr->Height());
  PlaceButtons(this, btnOK, btnCancel, edtStr->Top() + edtStr->Height() + 15);
}

std::string InputString(const std::string& Caption, const std::string& Prompt, const std::string& Default) {
  InitApplication();
  auto* f = new TinputBoxFrm(Application, Caption, Prompt, Default);
  const bool ok = f->ShowModal() == ::mrOk;
  const std::string text = ok ? Trim(f->edtStr->Text()) : std::string();
  f->Free();
  return text;
}

} // namespace qxshell
