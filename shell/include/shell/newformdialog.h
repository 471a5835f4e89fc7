// The New menu's dialog for a form, a report or a global form: a name, and
// either an empty form of that kind or one made from a project template (form
// templates T for forms and global forms, report templates P for reports);
// "menuNewForm", "menuNewReport", "menuNewGlobalForm"; message section 165.
#pragma once

#include <string>

#include "ui/forms.h"

class TStringGrid;
class TEdit;
class TLabel;
class TButton;

namespace qxshell {

inline constexpr int kNewFormSection = 165;

class TNewQxForm : public TForm {
  QX_CLASS(TNewQxForm, TForm)
  TNewQxForm(TComponent* AOwner, char Kind);

  char Kind() const { return FKind; }
  // T for forms and global forms, P for reports.
  char TemplateKind() const { return FKind == 'R' ? 'P' : 'T'; }
  // Fills the list with the project's templates of the template kind.
  void FillTemplates();
  // The selected template's name, trimmed.
  std::string SelectedTemplate() const;

  void GridClick(TObject* Sender);
  void EmptyClick(TObject* Sender);
  void FromTemplateClick(TObject* Sender);
  void CancelClick(TObject* Sender);

  TStringGrid* StringGrid1;
  TEdit* edtFormName;
  TLabel *Label1, *Label3, *Label4;
  TButton *BtnEmptyForm, *btnFromTmpl, *btnCancel;

 private:
  char FKind;
};

// Shows the dialog for the kind (nothing while it is shown already) with the
// system window's short cuts off, and makes the form it asks for in design:
// empty (the answer Yes) or from the selected template (OK), the latter
// marked as modified so that the next save writes it.
void NewFormCommand(char Kind);

} // namespace qxshell
