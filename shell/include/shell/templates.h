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

// The state-change procedure of the template forms: every open template form
// is asked to close before a switch leaves design state.
void TemplatesStateChange(uint8_t OldState, uint8_t NewState, int Phase);

} // namespace qxshell
