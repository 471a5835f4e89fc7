// The project options dialog, its message section and the user information
// window.
#include "shell/prjoptionsform.h"

#include <algorithm>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "data/qxdbintf.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxstrlist.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/startup.h"
#include "shell/useraccounts.h"
#include "shell/userdialogs.h"
#include "shell/usermanager.h"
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

TPrjOptionsFrm* gUserInfo = nullptr;

// The user information window goes before the system leaves run state.
void UserInfoStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  if (Phase == 0 && OldState == qxfw::ssRun && NewState != qxfw::ssRun) FreeUserInfoWindow();
}

struct OptionsInit {
  OptionsInit() {
    qxfw::RegisterMenuCommand("menuProjectOptions", "", ShowProjectOptions);
    qxfw::RegisterStateChangeProc(UserInfoStateChange);
  }
} optionsInit;

// "Local Machine" stands for the local computer, whose manager has an empty name.
constexpr const char* kLocalMachine = "Local Machine";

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
  auto* c = Make<TCheckBox>(Page, F, Name, 12, Top, 480, 20);
  c->SetCaption(T(Text));
  c->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return c;
}

TEdit* Edit(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Left, int Top, int Width) {
  auto* e = Make<TEdit>(Page, F, Name, Left, Top, Width, 22);
  e->OnChange = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return e;
}

TButton* Button(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, const std::string& Caption, int Left, int Top,
                int Width, TNotifyEvent Click) {
  auto* b = Make<TButton>(Page, F, Name, Left, Top, Width, 24);
  b->SetCaption(Caption);
  b->OnClick = Click;
  return b;
}

TLabel* AddLabel(TWinControl* Page, TComponent* Owner, const std::string& Text, int Left, int Top) {
  auto* l = new TLabel(Owner);
  l->SetParent(Page);
  l->SetLeft(Left);
  l->SetTop(Top + 3);
  qxfw::FitLabelToWidth(l, Text, 0);
  return l;
}

TRadioGroup* Radio(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Text, int First, int Left, int Top) {
  auto* r = Make<TRadioGroup>(Page, F, Name, Left, Top, 246, 64);
  r->SetCaption(T(Text));
  r->Items()->Add(T(First));
  r->Items()->Add(T(First + 1));
  r->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(F);
  return r;
}

// A spin edit: the edit with an up-down at its right end.
TUpDown* Spin(TPrjOptionsFrm* F, TWinControl* Page, TEdit* E, const char* Name, int Lo, int Hi) {
  auto* u = Make<TUpDown>(Page, F, Name, E->Left() + E->Width(), E->Top(), 16, E->Height());
  u->SetMin(Lo);
  u->SetMax(Hi);
  u->SetAssociate(E);
  return u;
}

TComboBox* DropDownList(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Left, int Top, int Width,
                        TNotifyEvent Change) {
  auto* c = Make<TComboBox>(Page, F, Name, Left, Top, Width, 22);
  c->SetStyle(csDropDownList);
  c->OnChange = Change;
  return c;
}

TImage* IconPicture(TPrjOptionsFrm* F, TWinControl* Page, const char* Name, int Left, int Top) {
  auto* i = Make<TImage>(Page, F, Name, Left, Top, 32, 32);
  i->SetCenter(true);
  i->SetHint(T(68));
  i->SetShowHint(true);
  i->OnDblClick = TNotifyEvent::Bind<&TPrjOptionsFrm::IconDblClick>(F);
  return i;
}

// An integer edit's value, or Fallback when its text is no integer in range.
int32_t IntOf(const TEdit* E, int32_t Lo, int32_t Hi, int32_t Fallback) {
  int V = 0;
  if (!TryStrToInt(Trim(E->GetText()), V) || V < Lo || V > Hi) return Fallback;
  return V;
}

// Selects the item equal to Name, else the first (none in an empty list).
void SelectOrFirst(TComboBox* Box, const std::string& Name) {
  const int i = Box->Items()->IndexOf(Name);
  Box->SetItemIndex(i >= 0 ? i : (Box->Items()->Count() > 0 ? 0 : -1));
}

} // namespace

TPrjOptionsFrm::TPrjOptionsFrm(TComponent* AOwner, bool FullMode)
    : TForm(AOwner), FFullMode(FullMode), FMsgFont(std::make_unique<TFont>()) {
  SetName(FullMode ? "PrjOptionsFrm" : "PrjUserInfoFrm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  SetCaption(T(FullMode ? 0 : 70));
  SetClientWidth(540);
  SetClientHeight(472);
  Pages = Make<TPageControl>(this, this, "Pages", 4, 4, 532, 426);
  auto page = [&](const char* Name, int Text) {
    auto* p = new TTabSheet(this);
    p->SetName(Name);
    p->SetPageControl(Pages);
    p->SetCaption(T(Text));
    return p;
  };
  ApplicationPage = page("ApplicationPage", 35);
  SecurityPage = page("SecurityPage", 1);
  UserAccountPage = page("UserAccountPage", 11);
  MiscPage = page("MiscPage", 71);
  DataBasePage = page("DataBasePage", 27);
  BuildApplicationPage();
  BuildSecurityPage();
  UserAccounts = new TUserAccountPage(this);
  UserAccounts->SetName("UserAccounts");
  UserAccounts->SetParent(UserAccountPage);
  UserAccounts->SetAlign(alClient);
  BuildMiscPage();
  BuildDataBasePage();
  ExitBtn = Button(this, this, "ExitBtn", T(47), 452, 438, 84, TNotifyEvent::Bind<&TPrjOptionsFrm::ExitClick>(this));
  ExitBtn->SetHeight(28);
  Pages->OnChanging = TTabChangingEvent::Bind<&TPrjOptionsFrm::PagesChanging>(this);
  OnCloseQuery = TCloseQueryEvent::Bind<&TPrjOptionsFrm::FormCloseQuery>(this);

  qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions();
  Fill(Options);
  UserAccounts->Fill();
  // Filling fired the change handlers.
  Options->SetModified(false);
  if (FullMode) {
    Pages->SetActivePage(ApplicationPage);
  } else {
    for (TTabSheet* p : {ApplicationPage, SecurityPage, MiscPage, DataBasePage}) p->SetTabVisible(false);
    Pages->SetActivePage(UserAccountPage);
  }
}

TPrjOptionsFrm::~TPrjOptionsFrm() {
  if (gUserInfo == this) gUserInfo = nullptr;
}

void TPrjOptionsFrm::BuildApplicationPage() {
  TTabSheet* P = ApplicationPage;
  AddLabel(P, this, T(37), 12, 12);
  AppTitle = Edit(this, P, "AppTitle", 130, 12, 370);
  AddLabel(P, this, T(38), 12, 42);
  AppHlpFile = Edit(this, P, "AppHlpFile", 130, 42, 276);
  BrowseHelp =
      Button(this, P, "BrowseHelp", T(39), 412, 41, 88, TNotifyEvent::Bind<&TPrjOptionsFrm::BrowseHelpClick>(this));
  AddLabel(P, this, T(40), 12, 86);
  AppIcon = IconPicture(this, P, "AppIcon", 130, 78);
  LoadAppIcon =
      Button(this, P, "LoadAppIcon", T(46), 176, 82, 100, TNotifyEvent::Bind<&TPrjOptionsFrm::LoadIconClick>(this));

  auto* Tray = Make<TGroupBox>(P, this, "TraySetting", 8, 124, 500, 150);
  Tray->SetCaption(T(41));
  AddLabel(Tray, this, T(42), 12, 28);
  TrayIcon = IconPicture(this, Tray, "TrayIcon", 122, 20);
  LoadTrayIcon =
      Button(this, Tray, "LoadTrayIcon", T(46), 168, 24, 100, TNotifyEvent::Bind<&TPrjOptionsFrm::LoadIconClick>(this));
  TrayShowAppTitle = Check(this, Tray, "TrayShowAppTitle", 43, 62);
  TrayShowPrjName = Check(this, Tray, "TrayShowPrjName", 44, 86);
  TrayShowDefine = Check(this, Tray, "TrayShowDefine", 45, 114);
  TrayShowDefine->SetWidth(110);
  TrayShowDefine->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::TrayDefineClick>(this);
  TrayDefineText = Edit(this, Tray, "TrayDefineText", 130, 112, 356);
}

void TPrjOptionsFrm::BuildSecurityPage() {
  DesignPassword = Make<TGroupBox>(SecurityPage, this, "DesignPassword", 8, 8, 500, 64);
  DesignPassword->SetCaption(T(5));
  ChangePassword = Button(this, DesignPassword, "ChangePassword", T(6) + "...", 12, 26, 110,
                          TNotifyEvent::Bind<&TPrjOptionsFrm::ChangePasswordClick>(this));
}

void TPrjOptionsFrm::BuildMiscPage() {
  TTabSheet* P = MiscPage;
  ShowGoMove = Check(this, P, "ShowGoMove", 91, 6);
  CanModifyPhrase = Check(this, P, "CanModifyPhrase", 73, 28);
  ShowSwitchState = Check(this, P, "ShowSwitchState", 89, 50);
  ShowGoDesign = Check(this, P, "ShowGoDesign", 90, 72);
  EnableMultiUser = Check(this, P, "EnableMultiUser", 106, 94);
  EnableLog = Check(this, P, "EnableLog", 107, 116);
  EnableLog->SetWidth(300);
  ClearLog =
      Button(this, P, "ClearLog", T(108), 390, 113, 110, TNotifyEvent::Bind<&TPrjOptionsFrm::ClearLogClick>(this));

  AddLabel(P, this, T(101), 12, 146);
  HintSecond = Edit(this, P, "HintSecond", 160, 146, 40);
  HintSecondSpin = Spin(this, P, HintSecond, "HintSecondSpin", 1, 10);
  AddLabel(P, this, T(105), 260, 146);
  DefaultShortCut = Make<THotKey>(P, this, "DefaultShortCut", 370, 146, 130, 22);
  // A key without modifiers or with Shift alone would be typed text: the
  // box puts Alt in their place.
  DefaultShortCut->SetInvalidKeys(THKInvalidKeys{hcNone, hcShift});
  DefaultShortCut->SetModifiers(THKModifiers{hkAlt});
  DefaultShortCut->OnExit = TNotifyEvent::Bind<&TPrjOptionsFrm::ShortCutExit>(this);

  AddLabel(P, this, T(100), 12, 176);
  DefaultIme =
      DropDownList(this, P, "DefaultIme", 100, 176, 150, TNotifyEvent::Bind<&TPrjOptionsFrm::ControlChanged>(this));
  MsgFontBtn =
      Button(this, P, "MsgFontBtn", T(104), 260, 175, 110, TNotifyEvent::Bind<&TPrjOptionsFrm::MsgFontClick>(this));
  MsgFontLabel = AddLabel(P, this, "", 378, 176);

  PrjPath = Radio(this, P, "PrjPath", 109, 110, 8, 206);
  PhraseSrc = Radio(this, P, "PhraseSrc", 112, 113, 262, 206);

  AddLabel(P, this, T(102), 12, 276);
  SysObjNames = Make<TListBox>(P, this, "SysObjNames", 12, 298, 360, 80);
  ChangeName =
      Button(this, P, "ChangeName", T(103), 390, 298, 110, TNotifyEvent::Bind<&TPrjOptionsFrm::ChangeNameClick>(this));
}

void TPrjOptionsFrm::BuildDataBasePage() {
  TTabSheet* P = DataBasePage;
  DataBaseSetting = Check(this, P, "DataBaseSetting", 88, 12);
  DataBaseSetting->OnClick = TNotifyEvent::Bind<&TPrjOptionsFrm::DataBaseSettingClick>(this);
  AddLabel(P, this, T(94), 12, 44);
  ComputerName =
      DropDownList(this, P, "ComputerName", 160, 44, 300, TNotifyEvent::Bind<&TPrjOptionsFrm::ComputerChange>(this));
  AddLabel(P, this, T(95), 12, 74);
  ServerName =
      DropDownList(this, P, "ServerName", 160, 74, 300, TNotifyEvent::Bind<&TPrjOptionsFrm::ServerChange>(this));
  AddLabel(P, this, T(96), 12, 104);
  DatabaseName =
      DropDownList(this, P, "DatabaseName", 160, 104, 300, TNotifyEvent::Bind<&TPrjOptionsFrm::DatabaseChange>(this));
  AddLabel(P, this, T(97), 12, 134);
  WhileChar = Edit(this, P, "WhileChar", 160, 134, 50);
  WhileCharSpin = Spin(this, P, WhileChar, "WhileCharSpin", 0, 255);
  AddLabel(P, this, T(98), 12, 164);
  WhileCharCS = Edit(this, P, "WhileCharCS", 160, 164, 50);
  WhileCharCSSpin = Spin(this, P, WhileCharCS, "WhileCharCSSpin", 0, 255);
}

void TPrjOptionsFrm::Fill(qxfw::TPrjOptionsMan* O) {
  AppTitle->SetText(O->AppTitle);
  AppHlpFile->SetText(O->AppHlpFile);
  AppIcon->Picture()->SetGraphic(&O->AppIcon());
  TrayIcon->Picture()->SetGraphic(&O->TrayIcon());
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
  // The screen's input methods; a stored one this screen lacks stays choosable.
  DefaultIme->Items()->Clear();
  if (Screen) DefaultIme->Items()->AddStrings(Screen->Imes());
  if (DefaultIme->Items()->IndexOf(O->DefaultIme) < 0) DefaultIme->Items()->Add(O->DefaultIme);
  DefaultIme->SetItemIndex(DefaultIme->Items()->IndexOf(O->DefaultIme));
  HintSecondSpin->SetPosition(std::clamp(O->HintSecond / 1000, 1, 10));
  HintSecond->SetText(std::to_string(std::clamp(O->HintSecond / 1000, 1, 10)));
  FMsgFont->Assign(O->MsgFont());
  ShowMsgFont();
  DefaultShortCut->SetHotKey(O->DefaultShortCut);
  PrjPath->SetItemIndex(O->PrjPath ? 1 : 0);
  PhraseSrc->SetItemIndex(O->PhraseSrc ? 1 : 0);
  SysObjNames->Items()->Clear();
  for (const std::string* Name : {&O->SysEnvObjName, &O->SysPrjObjName, &O->SysUserInfo, &O->SysQx20})
    SysObjNames->Items()->Add(*Name);
  FillDataBasePage(O);
}

void TPrjOptionsFrm::FillDataBasePage(qxfw::TPrjOptionsMan* O) {
  // The lists choose defaults on the way; the options keep what is stored
  // until the dialog is left with saving.
  const std::string Computer = O->ComputerName, Server = O->ServerName, Database = O->DatabaseName;
  ComputerName->Items()->Clear();
  ComputerName->Items()->Add(kLocalMachine);
  SelectOrFirst(ComputerName, Computer);
  ComputerChange(nullptr);
  const int s = ServerName->Items()->IndexOf(Server);
  if (s >= 0 && s != ServerName->ItemIndex()) {
    ServerName->SetItemIndex(s);
    ServerChange(nullptr);
  }
  const int d = DatabaseName->Items()->IndexOf(Database);
  if (d >= 0) DatabaseName->SetItemIndex(d);
  O->ComputerName = Computer;
  O->ServerName = Server;
  O->DatabaseName = Database;
  DataBaseSetting->SetChecked(O->DataBaseSetting);
  WhileCharSpin->SetPosition(std::clamp(O->WhileChar, 0, 255));
  WhileChar->SetText(std::to_string(O->WhileChar));
  WhileCharCSSpin->SetPosition(std::clamp(O->WhileCharCS, 0, 255));
  WhileCharCS->SetText(std::to_string(O->WhileCharCS));
  DataBaseSettingClick(nullptr);
}

void TPrjOptionsFrm::ComputerChange(TObject* Sender) {
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  O->ComputerName = ComputerName->Text();
  FManager = nullptr;
  FServer = nullptr;
  try {
    FManager = GetDatabaseManager(SameText(ComputerName->Text(), kLocalMachine) ? "" : ComputerName->Text());
  } catch (const Exception& E) {
    if (Sender) qxfw::ShowError(E.Message);
  }
  FillServers(O->ServerName);
  if (Sender) ControlChanged(Sender);
}

void TPrjOptionsFrm::FillServers(const std::string& Name) {
  ServerName->Items()->Clear();
  if (FManager) {
    Variant Names;
    if (FManager->GetServerNames(Names) == 0) VarArrayToStrings(Names, ServerName->Items());
  }
  if (ServerName->Items()->Count() == 0) {
    ServerName->SetItemIndex(-1);
    FServer = nullptr;
    FillDatabases("");
    return;
  }
  SelectOrFirst(ServerName, Name);
  ServerChange(nullptr);
}

void TPrjOptionsFrm::ServerChange(TObject* Sender) {
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  TQXDBDatabaseServer* Server = nullptr;
  try {
    if (FManager && ServerName->ItemIndex() >= 0) Server = FManager->GetServer(ServerName->Text());
  } catch (const Exception& E) {
    if (Sender) qxfw::ShowError(E.Message);
  }
  if (Server != FServer || !Sender) {
    FServer = Server;
    std::string Current;
    try {
      if (FServer) QXCheck(FServer->GetCurrentDatabase(Current));
      O->DatabaseName = Current;
    } catch (const Exception&) {
      // A server without a current database keeps the name.
    }
  }
  FillDatabases(O->DatabaseName);
  if (Sender) ControlChanged(Sender);
}

void TPrjOptionsFrm::FillDatabases(const std::string& Name) {
  DatabaseName->Items()->Clear();
  if (FServer) {
    try {
      Variant Names;
      QXCheck(FServer->GetDatabaseNames(Names));
      VarArrayToStrings(Names, DatabaseName->Items());
      qxfw::SortStrings(DatabaseName->Items());
    } catch (const Exception&) { DatabaseName->Items()->Clear(); }
  }
  SelectOrFirst(DatabaseName, Name);
}

void TPrjOptionsFrm::DatabaseChange(TObject* Sender) {
  qxfw::GetProjectOptions()->DatabaseName = DatabaseName->Text();
  ControlChanged(Sender);
}

void TPrjOptionsFrm::ShowMsgFont() {
  qxfw::FitLabelToWidth(MsgFontLabel, Format("%s %d pt", {FMsgFont->GetName(), FMsgFont->GetSize()}), 0);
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
  O->DefaultIme = DefaultIme->Text();
  O->SetHintSecond(IntOf(HintSecond, 1, 10, O->HintSecond / 1000) * 1000);
  O->MsgFont().Assign(*FMsgFont);
  if (DefaultShortCut->HotKey() & 0xFF) O->DefaultShortCut = DefaultShortCut->HotKey();
  O->PrjPath = PrjPath->ItemIndex() == 1;
  O->PhraseSrc = PhraseSrc->ItemIndex() == 1;
  std::string* Names[] = {&O->SysEnvObjName, &O->SysPrjObjName, &O->SysUserInfo, &O->SysQx20};
  for (int i = 0; i < 4 && i < SysObjNames->Items()->Count(); ++i) *Names[i] = SysObjNames->Items()->Get(i);
  O->DataBaseSetting = DataBaseSetting->Checked();
  O->ComputerName = ComputerName->Text();
  O->ServerName = ServerName->Text();
  O->DatabaseName = DatabaseName->Text();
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
  for (TWinControl* C : std::initializer_list<TWinControl*>{ComputerName, ServerName, DatabaseName, WhileChar,
                                                            WhileCharSpin, WhileCharCS, WhileCharCSSpin})
    C->SetEnabled(On);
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
    if (FileExists(File)) DeleteFile(File);
  }
}

void TPrjOptionsFrm::LoadIconClick(TObject* Sender) {
  TOpenDialog Dialog(nullptr);
  Dialog.Filter = "Icons (*.ico)|*.ico";
  if (!Dialog.Execute() || !FileExists(Dialog.FileName)) return;
  TPicture Read;
  try {
    Read.LoadFromFile(Dialog.FileName);
  } catch (const Exception& E) {
    qxfw::ShowError(E.Message);
    return;
  }
  auto* Icon = dynamic_cast<TIcon*>(Read.GetGraphic());
  if (!Icon) return;
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  if (Sender == LoadTrayIcon) {
    TrayIcon->Picture()->SetGraphic(Icon);
    O->SetTrayIcon(*Icon);
  } else {
    AppIcon->Picture()->SetGraphic(Icon);
    O->SetAppIcon(*Icon);
  }
  ControlChanged(Sender);
}

void TPrjOptionsFrm::IconDblClick(TObject* Sender) {
  if (!qxfw::ShowConfirm(Caption(), T(69), qxfw::ikWarning)) return;
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  if (Sender == TrayIcon) {
    TrayIcon->Picture()->SetGraphic(&O->DefaultIcon());
    O->SetTrayIcon(O->DefaultIcon());
  } else {
    AppIcon->Picture()->SetGraphic(&O->DefaultIcon());
    O->SetAppIcon(O->DefaultIcon());
  }
  ControlChanged(Sender);
}

void TPrjOptionsFrm::ChangePasswordClick(TObject*) { ChangeDesignPassword(Caption()); }

void TPrjOptionsFrm::MsgFontClick(TObject* Sender) {
  TFontDialog Dialog(nullptr);
  Dialog.SetFont(FMsgFont.get());
  if (!Dialog.Execute()) return;
  FMsgFont->Assign(*Dialog.Font());
  ShowMsgFont();
  ControlChanged(Sender);
}

void TPrjOptionsFrm::ShortCutExit(TObject* Sender) {
  const uint16_t Stored = qxfw::GetProjectOptions()->DefaultShortCut;
  // An emptied box is no short cut: the stored one comes back.
  if (!(DefaultShortCut->HotKey() & 0xFF)) {
    DefaultShortCut->SetHotKey(Stored);
    return;
  }
  if (DefaultShortCut->HotKey() != Stored) ControlChanged(Sender);
}

void TPrjOptionsFrm::ChangeNameClick(TObject* Sender) {
  if (SysObjNames->Items()->Count() == 0) return;
  if (SysObjNames->ItemIndex() < 0) SysObjNames->SetItemIndex(0);
  const int i = SysObjNames->ItemIndex();
  std::string Name;
  if (!RunSysObjNameDialog(SysObjNames->Items()->Get(i), Name)) return;
  SysObjNames->Items()->Put(i, Name);
  SysObjNames->SetItemIndex(i);
  ControlChanged(Sender);
}

void TPrjOptionsFrm::PagesChanging(TObject*, bool& AllowChange) {
  if (Pages->ActivePage() == UserAccountPage) AllowChange = LeaveUserPage(false);
}

bool TPrjOptionsFrm::LeaveUserPage(bool Closing) {
  TQXUserManager* M = TQXUserManager::Instance();
  // Leaving the page applies the edits first; closing asks first.
  if (!Closing && !UserAccounts->ApplyEdits()) return false;
  if (!M || !M->Modified()) return true;
  if (!qxfw::ShowConfirm(Caption(), T(56), qxfw::ikQuestion)) {
    UserAccounts->Reload();
    return true;
  }
  if (Closing && !UserAccounts->ApplyEdits()) return false;
  UserAccounts->SaveClick(UserAccounts->btnSave);
  // What could not be saved (no rights, a failed write) is not kept either.
  if (M->Modified()) UserAccounts->Reload();
  return true;
}

bool TPrjOptionsFrm::Leave() {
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
  return LeaveUserPage(true);
}

void TPrjOptionsFrm::ExitClick(TObject*) {
  if (!Leave()) return;
  if (FFullMode)
    SetModalResult(mrOk);
  else
    Hide();
}

void TPrjOptionsFrm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = Leave(); }

void ShowProjectOptions(TObject*) {
  auto* Form = new TPrjOptionsFrm(Application);
  // The designer's shortcut keys stay off while the dialog takes the keys.
  auto ShortCuts = [](bool On) {
    if (DesignerKit().EnableSystemShortCuts) DesignerKit().EnableSystemShortCuts(On);
  };
  ShortCuts(false);
  try {
    Form->ShowModal();
  } catch (...) {
    ShortCuts(true);
    Form->Free();
    throw;
  }
  ShortCuts(true);
  Form->Free();
}

void ShowUserInfo() {
  InitApplication();
  if (!gUserInfo) gUserInfo = new TPrjOptionsFrm(Application, false);
  gUserInfo->Show();
}

TPrjOptionsFrm* UserInfoWindow() { return gUserInfo; }

void FreeUserInfoWindow() {
  if (gUserInfo) gUserInfo->Free();
  gUserInfo = nullptr;
}

} // namespace qxshell
