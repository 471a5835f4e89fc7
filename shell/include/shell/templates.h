// Templates: designed forms and reports kept in the project file under their
// own kind letters, T for a form template and P for a report template. The
// form store writes a form as a template while `qxfw::SavingAsTemplate` is on
// and hands a template's sections to their readers as a form's while
// `qxfw::CreatingFromTemplate` is on; this unit registers the two template
// form classes, lists templates, saves the open form as a template ("Save to
// Template...", "menuNewSaveTo") and keeps them in the Template Manager
// ("menuViewTmplMan"); message sections 151, 152 and 161.
#pragma once

#include <string>

#include "forms/qxforms.h"
#include "reports/repform.h"
#include "ui/forms.h"

class TStringGrid;
class TEdit;
class TLabel;
class TButton;
class TPanel;
class TShape;
class TRadioGroup;
class TGroupBox;

namespace qxshell {

class TQXTemplateForm : public qxforms::TQXForm {
  QX_CLASS(TQXTemplateForm, qxforms::TQXForm)
  explicit TQXTemplateForm(TComponent* AOwner) : qxforms::TQXForm(AOwner) {}
};

class TQXTemplateReportForm : public qxreports::TQXReportForm {
  QX_CLASS(TQXTemplateReportForm, qxreports::TQXReportForm)
  explicit TQXTemplateReportForm(TComponent* AOwner) : qxreports::TQXReportForm(AOwner) {}
};

// The template kind of a form kind: P for reports (R), T otherwise.
inline char TemplateKindOf(char Kind) { return Kind == 'R' || Kind == 'P' ? 'P' : 'T'; }

// Fills a two-column grid with the current project's templates of the kind:
// names (kind letter cut off, sorted without regard to case) in column 0,
// their descriptions in column 1; one empty row when there is none. Column 0
// takes a third of the grid's client width, column 1 the rest less a pixel.
void FillTemplateGrid(TStringGrid* Grid, char TemplateKind);

// The pupil's centre of an eye centred at Eye when the pointer is at Mouse:
// six pixels towards the pointer (integer steps), the centre itself when the
// pointer is there.
TPoint PupilCentre(TPoint Eye, TPoint Mouse);

// The Save to Template dialog for a form (V) or a report (R).
class TSaveToTemplateForm : public TForm {
  QX_CLASS(TSaveToTemplateForm, TForm)
  explicit TSaveToTemplateForm(TComponent* AOwner);

  char Kind() const { return FKind; }
  // Refills the list with the templates of the matching kind.
  void SetKind(char Kind);
  std::string SelectedTemplate() const;

  void Edit1Change(TObject* Sender);
  void SaveClick(TObject* Sender);
  void GridClick(TObject* Sender);
  void ReplaceClick(TObject* Sender);
  void EyesMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  TStringGrid* StringGrid1;
  TEdit *Edit1, *Edit2;
  TButton *BitBtn1, *BitBtn2, *btnReplace;
  TLabel *Label1, *Label2, *Label4, *Label5, *Label6;
  TPanel *Panel1, *Panel3;
  TShape *Shape1, *Shape2, *Shape3, *Shape4;
  TPoint EyeCentre1, EyeCentre2;

 private:
  char FKind = 'V';
};

// The Template Manager: the project's form or report templates renamed,
// described, deleted and opened.
class TFrmTmplMan : public TForm {
  QX_CLASS(TFrmTmplMan, TForm)
  explicit TFrmTmplMan(TComponent* AOwner);

  char Kind() const { return FKind; }
  char TemplateKind() const { return TemplateKindOf(FKind); }
  void FillList();
  std::string SelectedTemplate() const;

  void KindClick(TObject* Sender);
  void GridClick(TObject* Sender);
  void NewNameChange(TObject* Sender);
  void ModifyClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void OpenClick(TObject* Sender);

  TRadioGroup* RgFormType;
  TGroupBox* GroupBox1;
  TStringGrid* StringGrid1;
  TEdit *NewName, *Edit1;
  TLabel *Label1, *Label2, *Label3;
  TButton *tempRepName, *tempDelBtn, *btnOpen, *BitBtn2;

 private:
  void SelectListed(const std::string& Name);
  char FKind = 'V';
};

// "menuNewSaveTo": saves the first visible designed form (a form or a report)
// as a template of the name and description the dialog asks for, leaving its
// own name, record and modified flag as they were.
void SaveFormToTemplate();
// Writes the form (V or R) as the template Name (T or P) with its description;
// the form's name, record and designer's modified flag stay as they were.
// False, with the error shown, when the project file refused the record.
bool SaveAsTemplate(qxfw::TNewRootForm* Form, const std::string& Name, const std::string& Description);
// "menuViewTmplMan": the Template Manager, modal.
void ShowTemplateManager();

// The state-change procedure of the template forms: every open template form
// is asked to close before a switch leaves design state.
void TemplatesStateChange(uint8_t OldState, uint8_t NewState, int Phase);

} // namespace qxshell
