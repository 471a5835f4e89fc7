// The project options dialog: the open project's options (the record
// "PrjOptionsCheck") on the pages Application, Misc and DataBase, with Exit
// asking whether to save what changed.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/pagecontrol.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxfw {
class TPrjOptionsMan;
}

namespace qxshell {

constexpr int kProjectOptionsSection = 169;

class TPrjOptionsFrm : public TForm {
  QX_CLASS(TPrjOptionsFrm, TForm)
  explicit TPrjOptionsFrm(TComponent* AOwner);

  TPageControl* Pages = nullptr;
  TTabSheet *ApplicationPage = nullptr, *MiscPage = nullptr, *DataBasePage = nullptr;
  // Application
  TEdit *AppTitle = nullptr, *AppHlpFile = nullptr, *TrayDefineText = nullptr;
  TButton* BrowseHelp = nullptr;
  TCheckBox *TrayShowAppTitle = nullptr, *TrayShowPrjName = nullptr, *TrayShowDefine = nullptr;
  // Misc
  TCheckBox *ShowGoMove = nullptr, *CanModifyPhrase = nullptr, *ShowSwitchState = nullptr, *ShowGoDesign = nullptr,
            *EnableMultiUser = nullptr, *EnableLog = nullptr;
  TEdit* HintSecond = nullptr; // seconds, 1 to 10
  TRadioGroup *PrjPath = nullptr, *PhraseSrc = nullptr;
  TButton* ClearLog = nullptr;
  // DataBase
  TCheckBox* DataBaseSetting = nullptr;
  TEdit *WhileChar = nullptr, *WhileCharCS = nullptr;
  TButton* ExitBtn = nullptr;

  // Exit: asks to save changed options (Yes saves and applies, No reloads
  // the record), then closes.
  void ExitClick(TObject* Sender);
  void ControlChanged(TObject* Sender);
  void TrayDefineClick(TObject* Sender);
  void DataBaseSettingClick(TObject* Sender);
  void BrowseHelpClick(TObject* Sender);
  void ClearLogClick(TObject* Sender);

 private:
  void Fill(qxfw::TPrjOptionsMan* Options);
  void Take(qxfw::TPrjOptionsMan* Options);
};

// The "menuProjectOptions" command.
void ShowProjectOptions(TObject* Sender);

} // namespace qxshell
