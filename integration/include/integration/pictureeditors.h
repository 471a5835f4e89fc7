// The picture editors: the "Picture Editor" dialog and its wrapper, the routine
// every picture-valued and picture-file-name property shares, the property
// editors of pictures, graphics, glyphs, icons and image file names, and the
// image component's editor ("Load Image").
#pragma once

#include <functional>
#include <string>

#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/picdialogs.h"

class TBevel;
class TButton;
class TShape;

namespace qxintegration {

// Message section 126 "QXPicEditor".
constexpr int kPicEditorSection = 126;
enum : int {
  kTitPictureEdit = 1,
  kCapLoad,
  kCapSave,
  kCapClear,
  kCapOk,
  kCapCancel,
  kCapNone,
  kCapError,
  kErrInvalidFormat
};

class TQXOpenPictureDialog : public TOpenPictureDialog {
  QX_CLASS(TQXOpenPictureDialog, TOpenPictureDialog)
  using TOpenPictureDialog::TOpenPictureDialog;
};

class TQXSavePictureDialog : public TSavePictureDialog {
  QX_CLASS(TQXSavePictureDialog, TSavePictureDialog)
  using TSavePictureDialog::TSavePictureDialog;
};

// The bitmap-or-icon filter of Load.
extern const char* const kBitmapOrIconFilter;

class TQXImageEditorDlg : public TForm {
  QX_CLASS(TQXImageEditorDlg, TForm)
  explicit TQXImageEditorDlg(TComponent* AOwner);

  TBevel* Bevel1 = nullptr;
  TShape *Shape1 = nullptr, *Shape2 = nullptr;
  TButton *Load = nullptr, *Save = nullptr, *Clear = nullptr, *OKButton = nullptr, *CancelButton = nullptr;
  TQXOpenPictureDialog* OpenDialog = nullptr;
  TQXSavePictureDialog* SaveDialog = nullptr;
  TPicture Pic;         // the edited picture
  std::string FileName; // the file last loaded or saved here; empty after Clear
  bool BitmapOrIcon = false;

  // Save and Clear are enabled exactly when the picture has a graphic that is not empty.
  void UpdateButtons();
  // Where the picture is drawn: the inner frame, and the picture's place in it.
  TRect Frame() const;
  TRect PictureRect() const;

  void LoadClick(TObject*);
  void SaveClick(TObject*);
  void ClearClick(TObject*);

 protected:
  void Paint() override;
};

class TQXImageEditor : public TComponent {
  QX_CLASS(TQXImageEditor, TComponent)
  explicit TQXImageEditor(TComponent* AOwner);
  // The dialog on the picture and file name; on OK both come back. True for OK.
  bool Execute();
  std::string GraphicClass = "TGraphic";
  TPicture Picture;
  std::string FileName;
  TQXImageEditorDlg* Dialog() const { return FDialog; }

 private:
  TQXImageEditorDlg* FDialog;
};

// The value slot of EditPictureValue: a picture, or a graphic (edited within its
// class), or neither.
struct TPictureValue {
  TPicture* Picture = nullptr;
  TGraphic* Graphic = nullptr;
};
using TPictureNameProc = std::function<void(const std::string& NewName)>;
// Receives the new picture, or for a graphic the new graphic (nil after Clear).
using TPictureValueProc = std::function<void(TPicture* NewPicture, TGraphic* NewGraphic)>;

// Edits a picture file name (Name given), or a picture or graphic (Value given), in
// the picture editor; on OK hands the results to OnName, then to OnValue. A name
// is loaded before the dialog opens (an unknown extension or a missing file raises);
// a graphic edited into another class raises "Invalid Format".
void EditPictureValue(const std::string* Name, const TPictureNameProc& OnName, const TPictureValue* Value,
                      const TPictureValueProc& OnValue);

// Pictures and graphics (bitmaps as published, TBitmapData): "[None]", "(TBitmap)",
// "(**Error**)"; an empty text clears the value.
class TQXImageProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void Edit() override;

 protected:
  // Stores Value (a picture or bitmap object, nil to clear) in every selected component.
  void StoreObject(TPersistent* Value);
};

// A glyph: bitmap or icon files; OK stores the file loaded, or the glyph the dialog
// showed when none was, so only Clear empties it.
class TQXBitmapProperty : public TQXImageProperty {
 public:
  using TQXImageProperty::TQXImageProperty;
  void Edit() override;
};

// An icon file name, typed or chosen in the picture editor.
class TQXIconProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// The image's picture file name, typed or chosen in the picture editor.
class TQXImageNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// The image component: "Load Image" edits its Image file name.
class TQXImageComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
  void ExecuteVerb(int Index) override;
  std::string GetVerb(int Index) const override;
  int GetVerbCount() const override { return 1; }
};

// The picture editors' registrations: every picture and graphic, a control's Icon
// and Glyph, a menu item's Glyph, the image's Image and its component editor.
void RegisterPictureEditors();

} // namespace qxintegration
