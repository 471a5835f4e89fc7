// The new form dialog and the New menu's three commands.
#include "shell/newformdialog.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/sysutils.h"
#include "shell/dialogparts.h"
#include "shell/formdescmanager.h"
#include "shell/templates.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace qxshell {

// Asks for a form name and, if wanted, a template, then creates the form, report or global form.
// Three menu commands registered at static initialisation call NewFormCommand with a kind letter,
// which the dialog uses to pick its captions and colour. The button handlers check the input and
// set a modal result: mrYes for an empty form, mrOk for one from a template. The form is made
// after the modal loop ends, while the dialog still exists and its edit and grid can be read.
QX_IMPLEMENT_CLASS(TNewQxForm, "NewQxForm")

namespace {

// The ids are used as bare numbers by Msg and the Variant table, so a renumbered row changes
// captions elsewhere. The %s in rows 12 and 13 takes the rejected name.
void Rows(const qxfw::TAddMessageRow& add) {
  add(0, "capNewForm", "New Form...");
  add(1, "capNewReport", "New Report...");
  add(2, "capformName", "Form Name:");
  add(3, "capReportName", "Report Name:");
  add(4, "capTemplateName", "Template Name:");
  add(5, "capDescription", "Description");
  add(6, "CapNewEmptyForm", "&New Empty Form");
  add(7, "CapNewEmptyReport", "&New Empty Report");
  add(8, "CapNewFromTemplate", "&Load From Template");
  add(9, "CapCancel", "&Cancel");
  add(10, "errNoavailTemplate", "No available template can be selected.");
  add(11, "errNeedFormName", "You must input a form name!");
  add(12, "errNotUniqueForm", "Sorry,%s was used by a CustomForm.");
  add(13, "errNotUniqueReport", "Sorry,%s was used by a ReportForm.");
  add(14, "errValidTemplate", "Sorry, You must select a valid template.");
  add(15, "capNewEmptyGlobalForm", "New Empty Global");
  add(16, "capGlobalFormName", "Global Form Name");
  add(17, "capNewGlobalForm", "New Global Form...");
}
const qxfw::TMessageSectionRegistrar regNewForm("MenuNewFormDialog", kNewFormSection, Rows);

// Set while the command runs, so a second menu command returns at once instead of stacking another
// dialog.
bool NewFormDialogShown = false;

std::string Msg(int Id) { return qxfw::MsgText(kNewFormSection, Id); }

struct CommandsInit {
  CommandsInit() {
    qxfw::RegisterMenuCommand("menuNewForm", "", [](TObject*) { NewFormCommand('V'); });
    qxfw::RegisterMenuCommand("menuNewReport", "", [](TObject*) { NewFormCommand('R'); });
    qxfw::RegisterMenuCommand("menuNewGlobalForm", "", [](TObject*) { NewFormCommand('G'); });
  }
} commandsInit;

} // namespace

TNewQxForm::TNewQxForm(TComponent* AOwner, char Kind) : TForm(AOwner, 0), FKind(Kind) {
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  SetClientWidth(420);
  SetClientHeight(300);
  Label1 = MakeControl<TLabel>(this, this, "Label1");
  Label1->SetCaption(Msg(4));
  Label1->SetBounds(10, 8, 130, 16);
  Label4 = MakeControl<TLabel>(this, this, "Label4");
  Label4->SetCaption(Msg(5));
  Label4->SetBounds(150, 8, 200, 16);
  StringGrid1 = MakeControl<TStringGrid>(this, this, "StringGrid1");
  StringGrid1->SetBounds(10, 28, 400, 170);
  StringGrid1->SetColCount(2);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  StringGrid1->OnClick = TNotifyEvent::Bind<&TNewQxForm::GridClick>(this);
  Label3 = MakeControl<TLabel>(this, this, "Label3");
  Label3->SetBounds(10, 212, 130, 16);
  edtFormName = MakeControl<TEdit>(this, this, "edtFormName");
  edtFormName->SetBounds(150, 208, 260, 22);
  BtnEmptyForm = MakeControl<TButton>(this, this, "BtnEmptyForm");
  BtnEmptyForm->SetBounds(10, 250, 130, 28);
  BtnEmptyForm->OnClick = TNotifyEvent::Bind<&TNewQxForm::EmptyClick>(this);
  btnFromTmpl = MakeControl<TButton>(this, this, "btnFromTmpl");
  btnFromTmpl->SetCaption(Msg(8));
  btnFromTmpl->SetBounds(150, 250, 150, 28);
  btnFromTmpl->OnClick = TNotifyEvent::Bind<&TNewQxForm::FromTemplateClick>(this);
  btnCancel = MakeControl<TButton>(this, this, "btnCancel");
  btnCancel->SetCaption(Msg(9));
  btnCancel->SetBounds(310, 250, 100, 28);
  btnCancel->SetCancel(true);
  btnCancel->OnClick = TNotifyEvent::Bind<&TNewQxForm::CancelClick>(this);

  // Three message ids and a colour per kind. 'R' gives 1, 3, 7 and green, so the button reads "New
  // Empty Report"; a letter other than 'R' or 'G' gets the plain form texts.
  struct Variant {
    int Caption, Heading, Empty;
    TColor Color;
  };
  const Variant V = Kind == 'R'   ? Variant{1, 3, 7, clGreen}
                    : Kind == 'G' ? Variant{17, 16, 15, clRed}
                                  : Variant{0, 2, 6, clBlue};
  SetCaption(Msg(V.Caption));
  Label3->SetCaption(Msg(V.Heading));
  BtnEmptyForm->SetCaption(Msg(V.Empty));
  Label3->Font()->SetColor(V.Color);
  edtFormName->Font()->SetColor(V.Color);
  FillTemplates();
  SetActiveControl(edtFormName);
}

void TNewQxForm::FillTemplates() {
  FillTemplateGrid(StringGrid1, TemplateKind());
  edtFormName->SetText("");
  // A grid without templates still has its first cell, so a blank cell (0, 0) stands for an empty
  // list.
  btnFromTmpl->SetEnabled(!StringGrid1->Cells(0, 0).empty());
}

// Returns an empty string both for a row out of range and for a blank name, so callers need one
// test for "nothing selected".
std::string TNewQxForm::SelectedTemplate() const {
  const int Row = StringGrid1->Row();
  return Row >= 0 && Row < StringGrid1->RowCount() ? Trim(StringGrid1->Cells(0, Row)) : std::string();
}

void TNewQxForm::GridClick(TObject*) {
  const std::string Name = SelectedTemplate();
  if (Name.empty()) return;
  // Replaces whatever was typed. Template Invoice suggests RptInvoiceCpy for a report and
  // FrmInvoiceCpy for the other kinds.
  edtFormName->SetText(Format(FKind == 'R' ? "Rpt%sCpy" : "Frm%sCpy", {Name}));
  if (edtFormName->CanFocus()) edtFormName->SetFocus();
}

// A name of blanks counts as missing. The modal result then stays unset, which keeps the dialog
// open.
void TNewQxForm::EmptyClick(TObject*) {
  if (!Trim(edtFormName->Text()).empty()) {
    SetModalResult(mrYes);
    return;
  }
  qxfw::ShowInfo(Msg(11));
  if (edtFormName->CanFocus()) edtFormName->SetFocus();
}

// The checks run from template list to selection to name to clash, and each failure returns before
// the modal result is set, so the user can correct the input and try again.
void TNewQxForm::FromTemplateClick(TObject*) {
  auto FocusName = [this] {
    if (edtFormName->CanFocus()) edtFormName->SetFocus();
  };
  if (StringGrid1->RowCount() == 1 && Trim(StringGrid1->Cells(0, 0)).empty()) {
    qxfw::ShowInfo(Msg(10));
    FocusName();
    return;
  }
  if (SelectedTemplate().empty()) {
    qxfw::ShowInfo(Msg(14));
    return;
  }
  const std::string Name = Trim(edtFormName->Text());
  if (Name.empty()) {
    qxfw::ShowInfo(Msg(11));
    FocusName();
    return;
  }
  // A report clashes with a report, the other kinds with a 'V' form. A new report called Sales
  // therefore passes here while a 'V' form called Sales exists.
  const char Taken = FKind == 'R' ? 'R' : 'V';
  // A component name has to be an identifier, so the lookup is skipped for other text, and also
  // while there is no Application to search.
  if (IsValidIdent(Name) && Application)
    if (auto* F = dynamic_cast<qxfw::TNewRootForm*>(Application->FindComponent(Name)); F && F->Kind() == Taken) {
      qxfw::ShowWarning(Format(Msg(FKind == 'R' ? 13 : 12), {Name}));
      FocusName();
      return;
    }
  SetModalResult(mrOk);
}

void TNewQxForm::CancelClick(TObject*) { SetModalResult(mrCancel); }

void NewFormCommand(char Kind) {
  if (NewFormDialogShown) return;
  // Must come before the dialog is built, because Application becomes its owner.
  InitApplication();
  NewFormDialogShown = true;
  auto* Dialog = new TNewQxForm(Application, Kind);
  // Whatever ends the command: the dialog goes, the flags and short cuts come back.
  struct Restore {
    TNewQxForm* Dialog;
    // Also runs on the early return for an empty name and when form creation throws, so the
    // command can't stay blocked.
    ~Restore() {
      Dialog->Free();
      qxfw::CreatingFromTemplate = false;
      NewFormDialogShown = false;
    }
  } Restore{Dialog};
  const int Answer = ShowModalWithoutShortCuts(Dialog);
  const std::string Name = Trim(Dialog->edtFormName->Text());
  if (Name.empty()) return;
  if (Answer == mrYes) {
    qxfw::NewDesignedForm(Name, Kind, true, "", false, true, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  } else if (Answer == mrOk) {
    // Stays set through the creation and the designer call below; Restore clears it on the way
    // out.
    qxfw::CreatingFromTemplate = true;
    qxfw::TNewRootForm* Form = qxfw::NewDesignedForm(Name, Kind, true, Dialog->SelectedTemplate(), false, true,
                                                     qxfw::kKeepPosition, qxfw::kKeepPosition, true, "");
    if (qxfw::TRTIDesigner* D = qxfw::DesignerOf(Form)) D->Modified();
  }
}

} // namespace qxshell
