// The project options dialog: the open project's options (the record
// "PrjOptionsCheck") and its users on the pages Application, Security Manager,
// User Account, Misc and DataBase, with Exit asking whether to save what
// changed. Opened with the User Account page alone it is the user
// information window that programs open.
#pragma once

#include <memory>
#include <string>

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/hotkey.h"
#include "ui/image.h"
#include "ui/pagecontrol.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"
#include "ui/updown.h"

class TQXDBDatabaseManager;
class TQXDBDatabaseServer;

namespace qxfw {
class TPrjOptionsMan;
}

namespace qxshell {

class TUserAccountPage;

constexpr int kProjectOptionsSection = 169;

class TPrjOptionsFrm : public TForm {
  QX_CLASS(TPrjOptionsFrm, TForm)
  // FullMode false: the user information window (the User Account page only,
  // shown without blocking, Exit hides it).
  explicit TPrjOptionsFrm(TComponent* AOwner, bool FullMode = true);
  ~TPrjOptionsFrm() override;
  bool FullMode() const { return FFullMode; }

  TPageControl* Pages = nullptr;
  TTabSheet *ApplicationPage = nullptr, *SecurityPage = nullptr, *UserAccountPage = nullptr, *MiscPage = nullptr,
            *DataBasePage = nullptr;
  // Application
  TEdit *AppTitle = nullptr, *AppHlpFile = nullptr, *TrayDefineText = nullptr;
  TButton* BrowseHelp = nullptr;
  TImage *AppIcon = nullptr, *TrayIcon = nullptr;
  TButton *LoadAppIcon = nullptr, *LoadTrayIcon = nullptr;
  TCheckBox *TrayShowAppTitle = nullptr, *TrayShowPrjName = nullptr, *TrayShowDefine = nullptr;
  // Security Manager
  TGroupBox* DesignPassword = nullptr;
  TButton* ChangePassword = nullptr;
  // User Account
  TUserAccountPage* UserAccounts = nullptr;
  // Misc
  TCheckBox *ShowGoMove = nullptr, *CanModifyPhrase = nullptr, *ShowSwitchState = nullptr, *ShowGoDesign = nullptr,
            *EnableMultiUser = nullptr, *EnableLog = nullptr;
  TComboBox* DefaultIme = nullptr;
  TEdit* HintSecond = nullptr; // seconds, 1 to 10
  TUpDown* HintSecondSpin = nullptr;
  TButton* MsgFontBtn = nullptr;
  TLabel* MsgFontLabel = nullptr;
  THotKey* DefaultShortCut = nullptr;
  TRadioGroup *PrjPath = nullptr, *PhraseSrc = nullptr;
  TListBox* SysObjNames = nullptr; // environment, project, user information, system API
  TButton *ChangeName = nullptr, *ClearLog = nullptr;
  // DataBase
  TCheckBox* DataBaseSetting = nullptr;
  TComboBox *ComputerName = nullptr, *ServerName = nullptr, *DatabaseName = nullptr;
  TEdit *WhileChar = nullptr, *WhileCharCS = nullptr;
  TUpDown *WhileCharSpin = nullptr, *WhileCharCSSpin = nullptr;
  TButton* ExitBtn = nullptr;

  // The message font as chosen so far; it reaches the options on saving.
  TFont& ChosenMsgFont() const { return *FMsgFont; }
  // The server driver the DataBase page lists the databases of, or nullptr.
  TQXDBDatabaseServer* AttachedServer() const { return FServer; }

  // Exit: asks to save changed options (Yes saves and applies, No reloads
  // the record) and changed users, then closes (hides the user window).
  void ExitClick(TObject* Sender);
  void ControlChanged(TObject* Sender);
  void TrayDefineClick(TObject* Sender);
  void DataBaseSettingClick(TObject* Sender);
  void BrowseHelpClick(TObject* Sender);
  void ClearLogClick(TObject* Sender);
  void LoadIconClick(TObject* Sender);
  void IconDblClick(TObject* Sender);
  void ChangePasswordClick(TObject* Sender);
  void MsgFontClick(TObject* Sender);
  void ShortCutExit(TObject* Sender);
  void ChangeNameClick(TObject* Sender);
  void ComputerChange(TObject* Sender);
  void ServerChange(TObject* Sender);
  void DatabaseChange(TObject* Sender);
  void PagesChanging(TObject* Sender, bool& AllowChange);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  void BuildApplicationPage();
  void BuildSecurityPage();
  void BuildMiscPage();
  void BuildDataBasePage();
  void Fill(qxfw::TPrjOptionsMan* Options);
  void FillDataBasePage(qxfw::TPrjOptionsMan* Options);
  void FillServers(const std::string& Name);
  void FillDatabases(const std::string& Name);
  void ShowMsgFont();
  void Take(qxfw::TPrjOptionsMan* Options);
  // The save questions of Exit; false keeps the dialog open.
  bool Leave();
  // Applies the user page's edits and asks to save changed users; false
  // keeps the page (or the dialog).
  bool LeaveUserPage(bool Closing);
  bool FFullMode = true;
  std::unique_ptr<TFont> FMsgFont;
  TQXDBDatabaseManager* FManager = nullptr;
  TQXDBDatabaseServer* FServer = nullptr;
};

// The "menuProjectOptions" command.
void ShowProjectOptions(TObject* Sender);

// The user information window: made once in user-only mode and shown without
// blocking; later calls show the same window. It is freed when the system
// leaves run state and when the user manager goes.
void ShowUserInfo();
TPrjOptionsFrm* UserInfoWindow();
void FreeUserInfoWindow();

} // namespace qxshell
