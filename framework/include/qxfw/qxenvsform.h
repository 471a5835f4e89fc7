// The "Environment Setting" dialog: shows the environment's settings on three
// pages and, on OK, takes them back into the environment, saves the record and
// tells the registered change procedures. Cancel changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"

class TPageControl;
class TTabSheet;
class TGroupBox;
class TCheckBox;
class TLabel;
class TEdit;
class TComboBox;
class TButton;

namespace qxfw {

class TQXEnvironment;

// What the dialog offers for the database defaults: the servers of a
// computer's database manager and the databases a server offers (an empty
// computer name is the local machine). The data layer installs it; without it
// the server and database names are typed in.
struct TEnvironmentDatabaseLister {
  std::function<std::vector<std::string>(const std::string& Computer)> ServerNames;
  std::function<std::vector<std::string>(const std::string& Computer, const std::string& Server)> DatabaseNames;
};
void SetEnvironmentDatabaseLister(TEnvironmentDatabaseLister Lister);

class TQXEnvsForm : public TForm {
  QX_CLASS(TQXEnvsForm, TForm)
  TQXEnvsForm(TComponent* AOwner, TQXEnvironment* Env);
  ~TQXEnvsForm() override;

  // Shows the dialog modally; OK applies the settings. True for OK.
  bool Execute();
  // Takes every value of the dialog into the environment, saves and notifies.
  void Apply();

  TPageControl* Pages;
  TTabSheet *tsPreferences, *tsEditor, *tsDataBase;
  TGroupBox *gbFormDesign, *gbSystemSetting, *gbDisplaySetting, *gbDefaultSetting;
  TCheckBox *cbDisplayGrid, *cbSnapToGrid, *cbShowComponentCaption;
  TLabel *lblGridSizeX, *lblGridSizeY;
  TEdit *edGridSizeX, *edGridSizeY;
  TCheckBox *cbSaveSystemForm, *cbStayOnTop, *cbMenuAutoDrop;
  TComboBox *cbSysFontName, *cbSysCharset;
  TButton* btnSetFont;
  TLabel *lblEditFont, *lblCharset;
  TComboBox* cbEditCharset;
  TCheckBox* cbCompleteProp;
  TLabel *lblComputerName, *lblServerName, *lblDataBaseName, *lblWhileChar, *lblWhileCharCS;
  TComboBox *cbComputerName, *cbServerName, *cbDataBaseName;
  TEdit *edWhileChar, *edWhileCharCS;
  TButton *btnOK, *btnCancel;

  // The editor font as the dialog holds it until OK.
  TFont& EditFont() const { return *FEditFont; }
  // The character set chosen for the system font (-1024: the system default).
  int32_t SysCharset() const;

 private:
  void GridSizeExit(TObject* Sender);
  void SetFontClick(TObject* Sender);
  void EditCharsetChange(TObject* Sender);
  void ShowEditFont();
  void ServerChange(TObject* Sender);
  void FillDatabases();
  TQXEnvironment* FEnv;
  std::unique_ptr<TFont> FEditFont;
  int32_t FGridX = 8, FGridY = 8; // the last valid grid sizes
};

} // namespace qxfw
