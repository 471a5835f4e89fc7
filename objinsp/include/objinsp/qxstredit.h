// The string list editor: one dialog for every TStrings property and for
// hints, with its line count, loading and saving.
#pragma once

#include <string>

#include "design/propedit.h" // platform/design
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxinsp {

class TRStrEditDlg2 : public TForm {
  QX_CLASS(TRStrEditDlg2, TForm)
  explicit TRStrEditDlg2(TComponent* AOwner);
  ~TRStrEditDlg2() override;

  TMemo* Memo = nullptr;
  TLabel* LineCount = nullptr;
  TButton *LoadBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *BitBtn1 = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  // The words for one line and for several, at most 15 characters each.
  std::string SingleLine = "Line", MultipleLines = "Lines";

  void UpdateLineCount();
  // The open dialog's file replaces the memo's lines.
  void LoadClick(TObject* Sender);
  // The memo's lines go to the save dialog's file.
  void SaveClick(TObject* Sender);

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  void MemoChange(TObject* Sender);
};

using TStrEditWordsHook = void (*)(TRStrEditDlg2* Dialog, std::string& Singular, std::string& Plural);
void RegisterStrEditWordsHook(TStrEditWordsHook Hook);

// Every TStrings property: edited in the dialog only.
class TStringListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// Hints: typed in the row, or edited as lines in the dialog.
class THintProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

} // namespace qxinsp
