// The project options dialog and its message section.
#include "shell/prjoptionsform.h"

#include <cstdio>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"

namespace qxshell {

QX_BEGIN_CLASS(TPrjOptionsFrm, "PrjOptionsFrm")
QX_END_CLASS(TPrjOptionsFrm)

namespace {

constexpr qxfw::TMessageRow kRows[] = {
    {0, "capProjectOptions", "Project options Setting..."},
    {1, "capSecurity", "Security Manager"},
    {5, "capDesignPassword", "Designer's Password"},
    {6, "capChange", "&Change"},
    {11, "capUserAccount", "User Account"},
    {12, "hintAddUser", "Add User"},
    {13, "hintApartUser", "Apart User"},
    {14, "hintDeleteUser", "Delete User"},
    {15, "hintSave", "Save"},
    {16, "hintAbort", "Abort"},
    {17, "capErrorTimes", "Error Times when Log in:"},
    {18, "capQuitQXLoginError", "Quit QX when Login Error"},
    {19, "capAttributes", "Attributes"},
    {20, "capCode", "&Code:"},
    {21, "CapAccount", "&Account:"},
    {22, "capPassword", "&Password:"},
    {23, "capDescription", "&Description:"},
    {24, "capCurrentParent", "Cur Pa&rent"},
    {25, "capCurLevel", "Cur Level"},
    {26, "capDataBaseAccess", "DataBase Access"},
    {27, "capDataBase", "DataBase"},
    {28, "capTable", "Table"},
    {29, "capLevel", "Level"},
    {30, "capOwner", "Owner"},
    {31, "capDate", "Date"},
    {32, "capAddItem", "Add Item"},
    {33, "capDeleteItem", "Delete Item"},
    {34, "capProperties", "Properties"},
    {35, "capApplicatonTab", "Application"},
    {36, "capAppSetting", "Application Settings"},
    {37, "capAppTitle", "App &Title:"},
    {38, "capHelpFile", "&Help file:"},
    {39, "capBtnBrowse", "&Browse..."},
    {40, "capApplication", "Application Icon:"},
    {41, "capTraySetting", "Tray Setting"},
    {42, "capTrayIcon", "Tray Icon:"},
    {43, "capTrayShowAppTitle", "Show Application Title"},
    {44, "capTrayShowPrjName", "Show Project Name"},
    {45, "capTrayUserDefine", "User Define:"},
    {46, "capLoadIcon", "Load Icon..."},
    {47, "capExit", "Exit"},
    {54, "msgPassChangedWords", "Congratulations! Password is Changed."},
    {55, "msgSureToAbandonChange", "Are you sure to abandon the change to USER?"},
    {56, "msgSaveUserAccounts", "The UserAccounts were modified. Save it?"},
    {57, "msgSaveAppSetting", "The Application setting were modified. Save it?"},
    {58, "msgSureToApartUser", "Are you sure to apart the user from it's current parent?"},
    {59, "msgSureToDelUser", "Are you sure to Delete the User? This Action will lead to Data Loss."},
    {60, "msgSaveProjectOptions", "The Project Options were modified. Save it?"},
    {68, "hintPromptResetIcon", "DblClick reset to Default Icon."},
    {69, "msgResetIconWarning", "Do you really want to reset to the QX Default Icon?"},
    {70, "capProjectUserInfo", "User Info..."},
    {71, "capMisc", "Misc"},
    {72, "capRunTimeSetting", "Run-Time Options"},
    {73, "capPhrase", "EndUsers can modify the phrase text."},
    {88, "capDataBaseSetting", "Overlapped the System DataBase setting."},
    {89, "capShowSwitchState", "Show the state-switch form."},
    {90, "capShowGoDesign", "Add the go-to-Design-time submenu on the TraySetting."},
    {91, "capShowGoMove", "Add the go-to-Move-time submenu on the TraySetting."},
    {92, "capDatabaseDefaultSetting", "Default Database setting"},
    {93, "capOverlapSystem", "Overlapped the System DataBase setting."},
    {94, "capComputerName", "Computer Name:"},
    {95, "capServerName", "Server Name:"},
    {96, "capDataBaseName", "DataBase Name:"},
    {97, "capWhileChar", "While Char:"},
    {98, "capWhileCharCS", "While Char(for C/S):"},
    {99, "capDefaultSetting", "Default Setting"},
    {100, "capDefaultIme", "Default ime"},
    {101, "capDefaultHintTime", "Default Hint time(sec):"},
    {102, "capSystemObject", "System Object Name:"},
    {103, "capChangeName", "Change Name..."},
    {104, "capMessageFont", "Message Font..."},
    {105, "capShortCut", "Deault ShortCut:"},
    {106, "capEnableMultiUser", "Enable Multi-User Co-Operating."},
    {107, "capLog", "Enable Project Log system"},
    {108, "capClearLog", "Clear LogFile"},
    {109, "capPath", "Image's Relative Path"},
    {110, "capExePath", "the directory of Program"},
    {111, "capExePrj", "the directory of Project file"},
    {112, "capPhraseSource", "Phrase Source"},
    {113, "capSystemPhrase", "Phrase from System-Data-File"},
    {114, "capUserPhrase", "Phrase from User-Data-File"},
};

void Rows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}
const qxfw::TMessageSectionRegistrar regProjectOptions("ProjectOptions", kProjectOptionsSection, Rows);

struct OptionsInit {
  OptionsInit() { qxfw::RegisterMenuCommand("menuProjectOptions", "", ShowProjectOptions); }
} optionsInit;

std::string T(int Id) { return qxfw::MsgText(kProjectOptionsSection, Id); }

template <class C>
C* Make(TWinControl* Parent, TComponent* Owner, const char* Name, int L, int T, int W, int H) {
  auto* c = new C(Owner);
  c->SetName(Name);
  c->SetParent(Parent);
  c->SetBounds(L, T, W, H);
  return c;
}

TCheckBox* Check(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Text, int Top) {
  auto* c = Make<TCheckBox>(Page, F, Name, 12, Top, 400, 20);
  c->SetCaption(T(Text));
  c->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return c;
}

TEdit* Edit(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Left, int Top, int Width) {
  auto* e = Make<TEdit>(Page, F, Name, Left, Top, Width, 22);
  e->OnChange = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return e;
}

void AddLabel(TWinControl* Page, TComponent* Owner, const std::string& Text, int Left, int Top) {
  auto* l = new TLabel(Owner);
  l->SetParent(Page);
  l->SetLeft(Left);
  l->SetTop(Top + 3);
  l->SetCaption(Text);
}

TRadioGroup* Radio(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Text, int First, int Top) {
  auto* r = Make<TRadioGroup>(Page, F, Name, 12, Top, 420, 64);
  r->SetCaption(T(Text));
  r->Items()->Add(T(First));
  r->Items()->Add(T(First + 1));
  r->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return r;
}

// An integer edit's value, or Fallback when its text is no integer in range.
int32_t IntOf(const TEdit* E, int32_t Lo, int32_t Hi, int32_t Fallback) {
  int V = 0;
  if (!TryStrToInt(Trim(E->GetText()), V) || V < Lo || V > Hi) return Fallback;
  return V;
}

} // namespace

TPrjOptionsFrm::TPrjOptionsFrm(TComponent* AOwner) : TForm(AOwner) {
  SetName("PrjOptionsFrm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(T(0));
  SetClientWidth(470);
  SetClientHeight(400);
  Pages = Make<TPageControl>(this, this, "Pages", 4, 4, 462, 350);
  auto page = [&](const char* Name, int Text) {
    auto* p = new TTabSheet(this);
    p->SetName(Name);
    p->SetPageControl(Pages);
    p->SetCaption(T(Text));
    return p;
  };
  ApplicationPage = page("ApplicationPage", 35);
  MiscPage = page("MiscPage", 71);
  DataBasePage = page("DataBasePage", 27);

  AddLabel(ApplicationPage, this, T(37), 12, 12);
  AppTitle = Edit(this, ApplicationPage, "AppTitle", 120, 12, 320);
  AddLabel(ApplicationPage, this, T(38), 12, 42);
  AppHlpFile = Edit(this, ApplicationPage, "AppHlpFile", 120, 42, 230);
  BrowseHelp = Make<TButton>(ApplicationPage, this, "BrowseHelp", 356, 42, 84, 24);
  BrowseHelp->SetCaption(T(39));
  BrowseHelp->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::BrowseHelpClick>(this);
  TrayShowAppTitle = Check(this, ApplicationPage, "TrayShowAppTitle", 43, 90);
  TrayShowPrjName = Check(this, ApplicationPage, "TrayShowPrjName", 44, 114);
  TrayShowDefine = Check(this, ApplicationPage, "TrayShowDefine", 45, 138);
  TrayShowDefine->SetWidth(110);
  TrayShowDefine->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::TrayDefineClick>(this);
  TrayDefineText = Edit(this, ApplicationPage, "TrayDefineText", 130, 138, 310);

  ShowGoMove = Check(this, MiscPage, "ShowGoMove", 91, 8);
  CanModifyPhrase = Check(this, MiscPage, "CanModifyPhrase", 73, 30);
  ShowSwitchState = Check(this, MiscPage, "ShowSwitchState", 89, 52);
  ShowGoDesign = Check(this, MiscPage, "ShowGoDesign", 90, 74);
  EnableMultiUser = Check(this, MiscPage, "EnableMultiUser", 106, 96);
  EnableLog = Check(this, MiscPage, "EnableLog", 107, 118);
  ClearLog = Make<TButton>(MiscPage, this, "ClearLog", 330, 116, 110, 24);
  ClearLog->SetCaption(T(108));
  ClearLog->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ClearLogClick>(this);
  AddLabel(MiscPage, this, T(101), 12, 146);
  HintSecond = Edit(this, MiscPage, "HintSecond", 180, 146, 50);
  PrjPath = Radio(this, MiscPage, "PrjPath", 109, 110, 176);
  PhraseSrc = Radio(this, MiscPage, "PhraseSrc", 112, 113, 246);

  DataBaseSetting = Check(this, DataBasePage, "DataBaseSetting", 88, 12);
  DataBaseSetting->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::DataBaseSettingClick>(this);
  AddLabel(DataBasePage, this, T(97), 12, 44);
  WhileChar = Edit(this, DataBasePage, "WhileChar", 160, 44, 60);
  AddLabel(DataBasePage, this, T(98), 12, 74);
  WhileCharCS = Edit(this, DataBasePage, "WhileCharCS", 160, 74, 60);

  ExitBtn = Make<TButton>(this, this, "ExitBtn", 380, 364, 84, 28);
  ExitBtn->SetCaption(T(47));
  ExitBtn->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ExitClick>(this);

  qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions();
  Fill(Options);
  // Filling fired the change handlers.
  Options->SetModified(false);
  Pages->SetActivePage(ApplicationPage);
}

void TPrjOptionsFrm::Fill(qxfw::TPrjOptionsMan* O) {
  AppTitle->SetText(O->AppTitle);
  AppHlpFile->SetText(O->AppHlpFile);
  TrayShowAppTitle->SetChecked(O->TrayShowAppTitle);
  TrayShowPrjName->SetChecked(O->TrayShowPrjName);
  TrayShowDefine->SetChecked(O->TrayShowDefine);
  TrayDefineText->SetText(O->TrayDefineText);
  TrayDefineClick(nullptr);
  ShowGoMove->SetChecked(O->ShowGoMove);
  CanModifyPhrase->SetChecked(O->CanModifyPhrase);
  ShowSwitchState->SetChecked(O->ShowSwitchState);
  ShowGoDesign->SetChecked(O->ShowGoDesign);
  EnableMultiUser->SetChecked(O->EnableMultiUser);
  EnableLog->SetChecked(O->EnableLog);
  HintSecond->SetText(std::to_string(O->HintSecond / 1000));
  PrjPath->SetItemIndex(O->PrjPath ? 1 : 0);
  PhraseSrc->SetItemIndex(O->PhraseSrc ? 1 : 0);
  DataBaseSetting->SetChecked(O->DataBaseSetting);
  WhileChar->SetText(std::to_string(O->WhileChar));
  WhileCharCS->SetText(std::to_string(O->WhileCharCS));
  DataBaseSettingClick(nullptr);
}

void TPrjOptionsFrm::Take(qxfw::TPrjOptionsMan* O) {
  O->AppTitle = AppTitle->GetText();
  O->AppHlpFile = AppHlpFile->GetText();
  O->TrayShowAppTitle = TrayShowAppTitle->Checked();
  O->TrayShowPrjName = TrayShowPrjName->Checked();
  O->TrayShowDefine = TrayShowDefine->Checked();
  O->TrayDefineText = TrayDefineText->GetText();
  O->ShowGoMove = ShowGoMove->Checked();
  O->CanModifyPhrase = CanModifyPhrase->Checked();
  O->ShowSwitchState = ShowSwitchState->Checked();
  O->ShowGoDesign = ShowGoDesign->Checked();
  O->EnableMultiUser = EnableMultiUser->Checked();
  O->EnableLog = EnableLog->Checked();
  O->SetHintSecond(IntOf(HintSecond, 1, 10, O->HintSecond / 1000) * 1000);
  O->PrjPath = PrjPath->ItemIndex() == 1;
  O->PhraseSrc = PhraseSrc->ItemIndex() == 1;
  O->DataBaseSetting = DataBaseSetting->Checked();
  O->WhileChar = IntOf(WhileChar, 0, 255, O->WhileChar);
  O->WhileCharCS = IntOf(WhileCharCS, 0, 255, O->WhileCharCS);
}

void TPrjOptionsFrm::ControlChanged(TObject*) {
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  if (!O->Modified) O->SetModified(true);
}

void TPrjOptionsFrm::TrayDefineClick(TObject* Sender) {
  const bool Own = TrayShowDefine->Checked();
  TrayDefineText->SetEnabled(Own);
  TrayShowAppTitle->SetEnabled(!Own);
  TrayShowPrjName->SetEnabled(!Own);
  if (Sender) ControlChanged(Sender);
}

void TPrjOptionsFrm::DataBaseSettingClick(TObject* Sender) {
  const bool On = DataBaseSetting->Checked();
  WhileChar->SetEnabled(On);
  WhileCharCS->SetEnabled(On);
  if (Sender) ControlChanged(Sender);
}

void TPrjOptionsFrm::BrowseHelpClick(TObject*) {
  TOpenDialog Dialog(nullptr);
  Dialog.Filter = "(Help File)|*.hlp";
  Dialog.DefaultExt = "hlp";
  if (Dialog.Execute()) AppHlpFile->SetText(Dialog.FileName);
}

void TPrjOptionsFrm::ClearLogClick(TObject*) {
  for (bool Log : {true, false}) {
    const std::string File = qxfw::GetFormLogFileName(Log);
    if (FileExists(File)) std::remove(File.c_str());
  }
}

void TPrjOptionsFrm::ExitClick(TObject*) {
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  if (O->Modified) {
    if (qxfw::ShowConfirm(Caption(), T(60), qxfw::ikQuestion)) {
      Take(O);
      O->SaveToProjectFile();
      O->Apply();
    } else {
      O->Load();
    }
    O->SetModified(false);
  }
  SetModalResult(mrOk);
}

void ShowProjectOptions(TObject*) {
  auto* Form = new TPrjOptionsFrm(Application);
  try {
    Form->ShowModal();
  } catch (...) {
    Form->Free();
    throw;
  }
  Form->Free();
}

} // namespace qxshell
