// The dialog for choosing displayed fields: two lists, the names chosen and the
// names left, with buttons moving names between them; the property editors
// that open it for a ";"-separated field list (a lookup list's displayed
// fields) and for a data set's relocation fields (AutoLocateFields).
#pragma once

#include <string>
#include <vector>

#include "design/propedit.h"
#include "ui/forms.h"

class TLabel;
class TListBox;
class TButton;
class TStrings;

class TDisplayFieldsForm : public TForm {
  QX_CLASS(TDisplayFieldsForm, TForm)
  explicit TDisplayFieldsForm(TComponent* AOwner);
  ~TDisplayFieldsForm() override;

  TLabel *SelectedFields, *UnselectedFileds;
  TListBox *SelectFields, *UnselectFields;
  TButton *btnSelect, *btnUnselect, *btnSelectAll, *btnUnselectAll;
  TButton *Button1, *Button2;

  // Moves the chosen names (the first one when none is chosen) or all names.
  void SelectClick(TObject* Sender);
  void UnselectClick(TObject* Sender);
  void SelectAllClick(TObject* Sender);
  void UnselectAllClick(TObject* Sender);

  std::vector<std::string> SelectedNames() const;
  // Moves Name from the unselected list to the selected one; false when it is not there.
  bool PreSelect(const std::string& Name);

  // The one dialog that is open, if any.
  static TDisplayFieldsForm* Current();

 private:
  void Relayout();
};

// Caption over AllNames: Selected starts chosen, the others unchosen, in order.
// On OK Selected receives the chosen names; the answer is whether OK was chosen.
bool EditDisplayFields(const std::string& Caption, const std::vector<std::string>& AllNames,
                       std::vector<std::string>& Selected);

// A ";"-separated list of field names of the data set that the edited
// component's published DataSet property names.
class TDisplayFieldsProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// The fields a data set relocates by after it re-opens (a string list).
class TAutoLocateFieldsProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// Tells the designer of the form that owns Component that the form changed.
void NotifyFormDesigner(TComponent* Component);
