// The chooser of a database driver type (the workshop's New Database).
#pragma once

#include <string>

#include "ui/forms.h"

class TBevel;
class TComboBox;
class TBitBtn;

class TQXDatabaseTypeSelectForm : public TForm {
  QX_CLASS(TQXDatabaseTypeSelectForm, TForm)
  explicit TQXDatabaseTypeSelectForm(TComponent* AOwner);
  void FormResize(TObject* Sender);
  TBevel* Bevel;
  TComboBox* ComboBox;
  TBitBtn* OKBtn;
  TBitBtn* CancelBtn;
};

// Items nil keeps the combo's own list. True with Selected := the combo's text on OK.
bool SelectDatabaseType(const std::string& Caption, const std::string& Current, TStrings* Items, std::string& Selected);
