// The picture editor: a dialog that loads, saves and clears a picture and
// shows it in a frame.
#pragma once

#include <memory>

#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/shape.h"
#include "ui/stdctrls.h"

namespace qxinsp {

// Where a picture of Width x Height is drawn in Frame: centred at its own size
// when it fits; else stretched from the frame's top-left corner to the
// frame's width when it is wider than high (height in proportion), otherwise
// to the frame's height.
TRect PictureRect(const TRect& Frame, int Width, int Height);

class TRPictureEditorDlg : public TForm {
  QX_CLASS(TRPictureEditorDlg, TForm)
  explicit TRPictureEditorDlg(TComponent* AOwner);

  TShape* Shape1 = nullptr;
  TButton *Load = nullptr, *Save = nullptr, *Clear = nullptr, *OKButton = nullptr, *CancelButton = nullptr;
  TOpenDialog* FileDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TPicture Pic; // the working picture

  void LoadFile(const std::string& File);
  void SaveFile(const std::string& File);
  void ClearPicture();
  // Save and Clear follow whether a graphic is present.
  void UpdateButtons();

 protected:
  void Paint() override;

 private:
  void LoadClick(TObject*);
  void SaveClick(TObject*);
  void ClearClick(TObject*);
};

class TPictureEditor : public TComponent {
  QX_CLASS(TPictureEditor, TComponent)
  explicit TPictureEditor(TComponent* AOwner);
  ~TPictureEditor() override;
  // Copies the picture to edit.
  void SetPicture(const TPicture& Value);
  // Shows the dialog; true on OK, Picture then holds the result.
  bool Execute();
  TPicture Picture;
  TRPictureEditorDlg* Dialog() const { return FDialog; }

 private:
  TRPictureEditorDlg* FDialog = nullptr;
};

// Picture properties: shown as "(None)" or "(" graphic class ")", edited in the
// picture editor; an empty text clears the picture.
class TPictureProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void Edit() override;
};

// The component editor of images: its property named "Picture" or "Image"
// (any case) is edited at once, and the designer hears of a change.
class TGraphicEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  void EditProperty(TPropertyEditorPtr& Prop, bool& Continue) override;
};

} // namespace qxinsp
