// The expression editor: the dialog that edits the text of a macro at design
// time, the routine that opens the procedure a text calls in the program
// editor, and the object-inspector editor of every macro object property.
#pragma once

#include <string>

#include "design/propedit.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxfw {
class TNewRootForm;
}

namespace qxhost {

class TQXMacroObject;

class TQXMacEdtForm : public TForm {
  QX_CLASS(TQXMacEdtForm, TForm)
  explicit TQXMacEdtForm(TComponent* AOwner);
  TEdit* SourceEdit;
  TBitBtn* BitBtn1; // OK
  TBitBtn* BitBtn2; // Cancel (abort result)
  TBitBtn* BitBtn3; // Edit (modal result 4)
  // Edit box across the top, the three buttons spread evenly below it.
  void LayoutControls();

 private:
  void FormResize(TObject* Sender);
};

// The dialog's answers.
enum : int { meCancelled = 0, meOk = 1, meOther = 2 };
constexpr int kEditModalResult = 4;

// Shows the editor on Text: 0 when cancelled (Text unchanged), 1 for OK, 2
// for the Edit button or closing the window; for 1 and 2 Text is the edited text.
int ShowMacroEditor(std::string& Text);
// Opens, in the program editor, the procedure that Text calls (added when missing).
void OpenCalledProcedure(const std::string& FormName, char Kind, const std::string& Text);
// ShowMacroEditor; its Edit answer also opens the called procedure.
int EditMacroText(const std::string& FormName, char Kind, std::string& Text);

// The object-inspector editor of TQXMacroObject properties: the text itself,
// a dialog, and the value "*Editor*" that opens the called procedure.
class TQXMacroObjectProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  void Initialize() override;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void Edit() override;
  TQXMacroObject* Macro() const { return FMacro; }
  qxfw::TNewRootForm* Form() const { return FForm; }

 private:
  void FormModified();
  TQXMacroObject* FMacro = nullptr;
  qxfw::TNewRootForm* FForm = nullptr;
};

} // namespace qxhost
