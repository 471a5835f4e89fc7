// The "Environment Setting" dialog: shows the environment's settings on three
// pages and, on OK, takes them back into the environment, saves the record and
// tells the registered change procedures. Cancel changes nothing.
#pragma once

#include <cstdint>
#include <memory>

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
  TQXEnvironment* FEnv;
  std::unique_ptr<TFont> FEditFont;
  int32_t FGridX = 8, FGridY = 8; // the last valid grid sizes
};

} // namespace qxfw
