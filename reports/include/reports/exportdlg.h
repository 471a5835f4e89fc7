// The export dialogs: the file and the page range of an RTF, spreadsheet, HTML or text export
// (TRtfSaveDlg, TExcelSaveDialog, THTMLSaveDialog, TTXTSaveDialog), each with its launch or open
// box. The caller puts the total pages into EndEdit, shows the dialog and reads the results.
#pragma once

#include <string>

#include "ui/forms.h"

class TRadioGroup;
class TGroupBox;
class TLabel;
class TEdit;
class TButton;
class TCheckBox;

namespace qxreports {

// A control of the report's dialogs: named, on its parent, at its place.
template <class T>
T* MakeDialogControl(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                     int Height) {
  auto* C = new T(Owner);
  C->SetName(Name);
  C->SetParent(Parent);
  C->SetBounds(Left, Top, Width, Height);
  return C;
}

class TExportSaveDialog : public TForm {
  QX_CLASS(TExportSaveDialog, TForm)
  enum TKind { ekRtf, ekExcel, ekHtml, ekTxt };
  TExportSaveDialog(TComponent* AOwner, TKind Kind);

  // Results after OK.
  bool AllPages = true;
  int FromPage = -1, ToPage = -1;
  std::string FileName;
  bool Launch = false; // "Launch WinWord", "Launch Excel" or "Open File"

  TRadioGroup* PageGroup;
  TGroupBox* SaveGroup;
  TLabel *NameLabel, *FromText, *ToText;
  TEdit *FileNameEdit, *FromEdit, *EndEdit;
  TButton *BrowseBtn, *OkBtn, *CancelBtn;
  TCheckBox* LaunchBox;            // LaunchWordBox, LaunchExcelBox or AutoOpenBox
  TCheckBox* ScalingBox = nullptr; // RTF only

  void BrowseBtnClick(TObject* Sender);
  void OkBtnClick(TObject* Sender);
  void PageKeyPress(TObject* Sender, char& Key);

 private:
  TKind FKind;
};

class TRtfSaveDlg : public TExportSaveDialog {
  QX_CLASS(TRtfSaveDlg, TExportSaveDialog)
  explicit TRtfSaveDlg(TComponent* AOwner) : TExportSaveDialog(AOwner, ekRtf) {}
};
class TExcelSaveDialog : public TExportSaveDialog {
  QX_CLASS(TExcelSaveDialog, TExportSaveDialog)
  explicit TExcelSaveDialog(TComponent* AOwner) : TExportSaveDialog(AOwner, ekExcel) {}
};
class THTMLSaveDialog : public TExportSaveDialog {
  QX_CLASS(THTMLSaveDialog, TExportSaveDialog)
  explicit THTMLSaveDialog(TComponent* AOwner) : TExportSaveDialog(AOwner, ekHtml) {}
};
class TTXTSaveDialog : public TExportSaveDialog {
  QX_CLASS(TTXTSaveDialog, TExportSaveDialog)
  explicit TTXTSaveDialog(TComponent* AOwner) : TExportSaveDialog(AOwner, ekTxt) {}
};

} // namespace qxreports
