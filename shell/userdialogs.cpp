// The "User's information" dialog and the login dialog.
#include "shell/userdialogs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace qxshell {

QX_BEGIN_CLASS(TfrmInputUser, "UserInputFrm")
QX_END_CLASS(TfrmInputUser)
QX_BEGIN_CLASS(TLogInFrm, "QXLog")
QX_END_CLASS(TLogInFrm)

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
const TMessageSectionRegistrar regInputUser("InputEndUser", 170, InputUserRows);
const TMessageSectionRegistrar regLogin("QXLogInForm", 189, LoginRows);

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
  Ok->SetModalResult(mrOk);
  Ok->SetDefault(true);
  Cancel = Make<TButton>(Owner, "btnCancel");
  Cancel->SetCaption(CancelText);
  Cancel->SetModalResult(mrCancel);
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
  SetClientWidth(320);
  Relayout();
  HandleNeeded();
  SetBorderStyle(bsDialog);
  SetClientWidth(320);
  Relayout();
  SetActiveControl(edtCode);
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
  const bool ok = f->ShowModal() == mrOk;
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
  edtSystemDate->SetText(EvaluateText("_Sys_Date"));
  MakeButtons(this, btnOK, btnCancel, MsgText(189, 4), MsgText(189, 5));
  SetClientWidth(300);
  Relayout();
  HandleNeeded();
  SetBorderStyle(bsDialog);
  SetClientWidth(300);
  Relayout();
  SetActiveControl(edtAccount);
}

void TLogInFrm::Resize() {
  TForm::Resize();
  if (btnCancel) Relayout();
}

void TLogInFrm::Relayout() {
  TControl* buttons[] = {btnOK, btnCancel};
  SameSizeButtons(buttons);
  int top = LayoutRows(this, {lblAccount, lblPassword, lblSystemDate}, {edtAccount, edtPassword, edtSystemDate});
  const int bw = btnOK->Width(), bh = btnOK->Height();
  const int gap = (ClientWidth() - 2 * bw) / 3;
  btnOK->SetBounds(gap, top, bw, bh);
  btnCancel->SetBounds(2 * gap + bw, top, bw, bh);
  SetClientHeight(top + bh + 15);
}

bool RunLoginDialog(TLoginAnswer& Answer, bool Again) {
  InitApplication();
  if (!gLogin || !Again) {
    FreeLoginDialog();
    gLogin = new TLogInFrm(Application);
  } else {
    gLogin->SetActiveControl(gLogin->edtPassword);
  }
  const bool ok = gLogin->ShowModal() == mrOk;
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

} // namespace qxshell
