// The small windows of the designer kit: the "Delete Data" dialog over the
// designed forms of a store file (unit DelForm), the "SetUp Environment"
// dialog for a designer's grid and captions (unit EnvSys), the "Add & Remove"
// dialog that edits a list of names against candidates (unit RTAddDel) and the
// wait window shown while the system window is set up (unit Waitdlg).
#pragma once

#include <string>

#include "ui/bevel.h"       // platform/ui
#include "ui/buttons.h"     // platform/ui
#include "ui/forms.h"       // platform/ui
#include "ui/image.h"       // platform/ui
#include "ui/pagecontrol.h" // platform/ui
#include "ui/panel.h"       // platform/ui
#include "ui/stdctrls.h"    // platform/ui
#include "qxfw/qxstore.h"
#include "qxfw/rtintf.h"
#include "kit/rtctrls.h"

namespace qxkit {

class TDelDataFrm : public TForm {
  QX_CLASS(TDelDataFrm, TForm)
  explicit TDelDataFrm(TComponent* AOwner);
  void DeleteBtnClick(TObject* Sender);
  void DelAllBtnClick(TObject* Sender);
  // Both delete buttons are enabled exactly when lines remain.
  void UpdateButtons();

  TListBox* FormsListBox = nullptr;
  TButton *DeleteBtn = nullptr, *DelAllBtn = nullptr, *CloseBtn = nullptr;
  qxfw::TBasicFormNode* Node = nullptr;
  qxfw::TSysIO* Store = nullptr;
  bool Deleted = false;

 private:
  void DeleteLine(int Index);
};

// Lists the designed forms of the store file and deletes the chosen ones (no question
// asked); the file is compacted afterwards when anything was deleted.
void ShowDeleteDataDialog(const std::string& FileName);

class TFrmEnvSystem : public TForm {
  QX_CLASS(TFrmEnvSystem, TForm)
  explicit TFrmEnvSystem(TComponent* AOwner);
  void LoadEnvironmentValues();
  void PageControlEnvChange(TObject* Sender);
  // OK ends the dialog only with whole grid sizes above 0.
  void OKClick(TObject* Sender);

  TBitBtn* BtnCancel = nullptr;
  TButton* OK = nullptr;
  TPageControl* PageControlEnv = nullptr;
  TTabSheet* TabSheetDesigner = nullptr;
  TBevel* Bevel1 = nullptr;
  TRTLabel *RTLabel1 = nullptr, *RTLabel2 = nullptr, *RTLabel3 = nullptr;
  TEdit *EditGSX = nullptr, *EditGSY = nullptr;
  TCheckBox *CheckBoxShow = nullptr, *CheckBoxSnap = nullptr, *CheckBoxComponentCaption = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  qxfw::TRTIDesigner* Designer = nullptr;
};

class TFrmAddDelete : public TForm {
  QX_CLASS(TFrmAddDelete, TForm)
  explicit TFrmAddDelete(TComponent* AOwner);
  void BtnAddClick(TObject* Sender);
  void BtnDeleteClick(TObject* Sender);

  TListBox* SelectedItems = nullptr;
  TButton *BtnAdd = nullptr, *BtnDelete = nullptr;
  TBitBtn *BtnOK = nullptr, *BtnCancel = nullptr;
  TComboBox* WaitAddList = nullptr;
};

// True after OK, when Selected holds the final list; Selected stays as it was after Cancel.
bool ShowAddRemoveDialog(const std::string& Title, TStrings* Selected, TStrings* Candidates);

class TRTWaitform : public TForm {
  QX_CLASS(TRTWaitform, TForm)
  explicit TRTWaitform(TComponent* AOwner);
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TImage* Image1 = nullptr;
};

} // namespace qxkit
