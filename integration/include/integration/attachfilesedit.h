// The mail component's AttachFiles in the "Attach Files" dialog: each file with
// the desktop's small icon for it, added through an open dialog, removed one at a time.
#pragma once

#include <memory>

#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TLabel;
class TListBox;
class TButton;

namespace qxintegration {

class TAttachFilesEditor : public TForm {
  QX_CLASS(TAttachFilesEditor, TForm)
  explicit TAttachFilesEditor(TComponent* AOwner);

  // The dialog works on a copy of Files; after OK, FileList holds the result.
  void SetFiles(TStrings* Files);
  TStrings* FileList() const { return FFileList.get(); }
  void UpdateButtons();

  void FormActivate(TObject* Sender);
  void btnOkClick(TObject* Sender);
  void FilesClick(TObject* Sender);
  void btnRemoveClick(TObject* Sender);
  void btnAddClick(TObject* Sender);
  void FilesDrawItem(TObject* Control, int Index, TRect Rect, TOwnerDrawState State);
  // One item of the list drawn on Canvas: background, the name from x + 20, the icon at (1,1).
  void DrawFileItem(TCanvas* Canvas, int Index, TRect Rect, TOwnerDrawState State);

  TListBox* Files() const { return FFiles; }
  TButton* AddButton() const { return FBtnAdd; }
  TButton* RemoveButton() const { return FBtnRemove; }
  TButton* OkButton() const { return FBtnOk; }
  TButton* CancelButton() const { return FBtnCancel; }

 protected:
  void Activate() override;

 private:
  std::unique_ptr<TStringList> FFileList;
  bool FActivated = false;
  TLabel* FLabel1;
  TListBox* FFiles;
  TButton *FBtnAdd, *FBtnRemove, *FBtnOk, *FBtnCancel;
};

class TAttachFilesProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  // The dialog on the current list; OK stores its list, Cancel nothing.
  void Edit() override;
};

} // namespace qxintegration
