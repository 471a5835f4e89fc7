// Templates: the two template form classes, the template list, the Save to
// Template dialog and the Template Manager.
#include "shell/templates.h"

#include <algorithm>
#include <vector>

#include <cmath>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxformkinds.h"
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
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/shape.h"
#include "ui/stdctrls.h"

namespace qxshell {

QX_IMPLEMENT_CLASS(TQXTemplateForm, "QXTemplateForm")
QX_IMPLEMENT_CLASS(TQXTemplateReportForm, "QXTemplateForm")
QX_IMPLEMENT_CLASS(TSaveToTemplateForm, "QXSaveToTemplate")
QX_IMPLEMENT_CLASS(TFrmTmplMan, "QXTemplateManager")

namespace {

constexpr int kOpenTemplateSection = 151;
constexpr int kSaveToTemplateSection = 152;
constexpr int kTemplateManagerSection = 161;

void OpenTemplateRows(const qxfw::TAddMessageRow& add) {
  add(20, "capOpenTemplate", "Open Template...");
  add(21, "capTemplateType", "Template Type");
  add(22, "itemQxCustomForm", "Form Template");
  add(23, "itemQxReportForm", "Report Template");
  add(24, "capTemplateName", "Template Name:");
  add(25, "capformName", "Form Name:");
  add(26, "capOK", "OK");
  add(27, "capCancel", "Cancel");
  add(28, "capDelete", "Delete");
  add(29, "capFormTemplate", "Form Template:");
  add(30, "capReportTemplate", "Report Template:");
  add(31, "errNoavailTemplate", "No available template can be selected.");
  add(32, "errNotUniqueForm", "Sorry,%s was used by a another form.");
  add(33, "errNotUniqueReport", "Sorry,%s was used by another report form.");
  add(34, "errValidTemplate", "Sorry, You must select a valid template.");
  add(35, "msgSureToDeleteTemplate", "Are you sure to delete this template?");
}
const qxfw::TMessageSectionRegistrar regOpenTemplate("OpenTemplate", kOpenTemplateSection, OpenTemplateRows);

void SaveToTemplateRows(const qxfw::TAddMessageRow& add) {
  add(0, "msgQXForm", "QX Form");
  add(1, "msgQXReport", "QX Report");
  add(2, "msgStatusPanel", "Current Form: %s  FormType: %s");
  add(3, "capSaveToTemplate", "Save to Template...");
  add(4, "capTemplateName", "Template Name");
  add(5, "capSave", "&Save");
  add(6, "capCancel", "&Cancel");
  add(7, "capFormTemplate", "Form Template:");
  add(8, "capReportTemplate", "Report Template:");
  add(9, "msgProvideNewName", "Sorry, Please provide a new template name.");
  add(10, "msgSureToReplace", "Are you sure to replace this template?");
  add(11, "capSaveToOldTemplate", "Save to old template");
  add(12, "capSaveToNewTemplate", "Save to new template");
  add(13, "capDescription", "Description");
  add(14, "capReplace", "&Replace");
}
const qxfw::TMessageSectionRegistrar regSaveToTemplate("SaveToTemplate", kSaveToTemplateSection, SaveToTemplateRows);

void TemplateManagerRows(const qxfw::TAddMessageRow& add) {
  add(0, "Caption", "Form Template Manager");
  add(1, "capFormTemplate", "Form Template");
  add(2, "capReportTemplate", "Report Template");
  add(3, "capFormType", "Form Type");
  add(4, "capQxForm", "&QX Form");
  add(5, "capQxReport", "QX &Report");
  add(6, "capTemplateManager", "Template Manager");
  add(7, "capNewTemplateName", "New Template Name:");
  add(8, "capModifyTemplateName", "&Modify");
  add(9, "capDeleteTemplate", "&Delete");
  add(10, "capOpenTemplate", "&Open");
  add(11, "capExit", "E&xit");
  add(12, "capDescription", "Description:");
  add(13, "errNeedednewTemplateName", "Sorry, Please provide a new Template name.");
}
const qxfw::TMessageSectionRegistrar regTemplateManager("TemplateManger", kTemplateManagerSection, TemplateManagerRows);

std::string Msg(int Section, int Id) { return qxfw::MsgText(Section, Id); }

TLabel* MakeLabel(TWinControl* Parent, TComponent* Owner, const char* Name, const std::string& Caption, int X, int Y) {
  auto* L = MakeControl<TLabel>(Parent, Owner, Name);
  L->SetCaption(Caption);
  L->SetBounds(X, Y, 160, 16);
  return L;
}

void SetEnvironmentFont(TForm* Form) {
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Form->Font()->SetName(Env->SysFont().GetName());
    Form->Font()->SetCharset(Env->SysFont().GetCharset());
  }
}

void MakeListGrid(TStringGrid* Grid) {
  Grid->SetColCount(2);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
}

// The grid's row whose name (column 0) is Name, ignoring case and blanks; -1 when none.
int ListedRow(TStringGrid* Grid, const std::string& Name) {
  const std::string Wanted = Trim(Name);
  if (Wanted.empty()) return -1;
  for (int Row = 0; Row < Grid->RowCount(); ++Row)
    if (SameText(Trim(Grid->Cells(0, Row)), Wanted)) return Row;
  return -1;
}

std::string SelectedName(TStringGrid* Grid) {
  const int Row = Grid->Row();
  return Row >= 0 && Row < Grid->RowCount() ? Trim(Grid->Cells(0, Row)) : std::string();
}

bool SaveToTemplateShown = false;

struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormKind(TQXTemplateForm::StaticClass(), 'T');
    qxfw::RegisterFormKind(TQXTemplateReportForm::StaticClass(), 'P');
    qxfw::RegisterStateChangeProc(&TemplatesStateChange);
    qxfw::RegisterMenuCommand("menuNewSaveTo", "", [](TObject*) { SaveFormToTemplate(); });
    qxfw::RegisterMenuCommand("menuViewTmplMan", "", [](TObject*) { ShowTemplateManager(); });
  }
} registrar;

} // namespace

void FillTemplateGrid(TStringGrid* Grid, char TemplateKind) {
  std::vector<std::string> Names;
  TStringList Keys;
  const std::string File = qxfw::GetProjectFileName();
  if (!File.empty() && FileExists(File)) qxfw::ListStoreNames(File, std::string("*") + TemplateKind, &Keys);
  for (int i = 0; i < Keys.Count(); ++i) {
    const std::string Key = Keys.Get(i);
    if (Key.size() >= 2 && Key.back() == TemplateKind) Names.push_back(Key.substr(0, Key.size() - 1));
  }
  std::sort(Names.begin(), Names.end(),
            [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
  Grid->SetRowCount(1);
  Grid->SetCells(0, 0, "");
  Grid->SetCells(1, 0, "");
  Grid->SetRowCount(std::max<int>(1, int(Names.size())));
  for (size_t i = 0; i < Names.size(); ++i) {
    Grid->SetCells(0, int(i), Names[i]);
    Grid->SetCells(1, int(i), GetFormDescription(Names[i], TemplateKind));
  }
  Grid->SetRow(0);
  Grid->SetColWidths(0, Grid->ClientWidth() / 3);
  Grid->SetColWidths(1, std::max(0, Grid->ClientWidth() - Grid->ColWidths(0) - 1));
}

TPoint PupilCentre(TPoint Eye, TPoint Mouse) {
  const int DX = Mouse.X - Eye.X, DY = Mouse.Y - Eye.Y;
  const int D = int(std::sqrt(double(DX) * DX + double(DY) * DY));
  if (D == 0) return Eye;
  return TPoint{Eye.X + DX * 6 / D, Eye.Y + DY * 6 / D};
}

// ---- Save to Template ----

TSaveToTemplateForm::TSaveToTemplateForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetEnvironmentFont(this);
  SetClientWidth(440);
  SetClientHeight(330);
  SetCaption(Msg(kSaveToTemplateSection, 3));
  Panel1 = MakeControl<TPanel>(this, this, "Panel1");
  Panel1->SetBounds(0, 0, 440, 24);
  Label2 = MakeLabel(this, this, "Label2", "", 10, 30);
  Label4 = MakeLabel(this, this, "Label4", Msg(kSaveToTemplateSection, 11), 250, 30);
  StringGrid1 = MakeControl<TStringGrid>(this, this, "StringGrid1");
  StringGrid1->SetBounds(10, 50, 300, 150);
  MakeListGrid(StringGrid1);
  StringGrid1->OnClick = TNotifyEvent::Bind<&TSaveToTemplateForm::GridClick>(this);
  StringGrid1->OnDblClick = TNotifyEvent::Bind<&TSaveToTemplateForm::ReplaceClick>(this);
  Label5 = MakeLabel(this, this, "Label5", Msg(kSaveToTemplateSection, 12), 10, 208);
  Label1 = MakeLabel(this, this, "Label1", Msg(kSaveToTemplateSection, 4), 10, 230);
  Edit1 = MakeControl<TEdit>(this, this, "Edit1");
  Edit1->SetBounds(120, 226, 190, 22);
  Edit1->OnChange = TNotifyEvent::Bind<&TSaveToTemplateForm::Edit1Change>(this);
  Label6 = MakeLabel(this, this, "Label6", Msg(kSaveToTemplateSection, 13), 10, 258);
  Edit2 = MakeControl<TEdit>(this, this, "Edit2");
  Edit2->SetBounds(120, 254, 310, 22);
  BitBtn1 = MakeControl<TButton>(this, this, "BitBtn1");
  BitBtn1->SetCaption(Msg(kSaveToTemplateSection, 5));
  BitBtn1->SetBounds(120, 292, 90, 28);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TSaveToTemplateForm::SaveClick>(this);
  BitBtn2 = MakeControl<TButton>(this, this, "BitBtn2");
  BitBtn2->SetCaption(Msg(kSaveToTemplateSection, 6));
  BitBtn2->SetBounds(220, 292, 90, 28);
  BitBtn2->SetCancel(true);
  BitBtn2->SetModalResult(mrCancel);
  btnReplace = MakeControl<TButton>(this, this, "btnReplace");
  btnReplace->SetCaption(Msg(kSaveToTemplateSection, 14));
  btnReplace->SetBounds(320, 292, 110, 28);
  btnReplace->OnClick = TNotifyEvent::Bind<&TSaveToTemplateForm::ReplaceClick>(this);
  // The eyes follow the pointer over their panel.
  Panel3 = MakeControl<TPanel>(this, this, "Panel3");
  Panel3->SetCaption("");
  Panel3->SetBounds(320, 50, 110, 150);
  Panel3->OnMouseMove = TMouseMoveEvent::Bind<&TSaveToTemplateForm::EyesMouseMove>(this);
  auto MakeShape = [this](const char* Name, int X, int Y, int Size, TColor Color) {
    auto* Shape = MakeControl<TShape>(Panel3, this, Name);
    Shape->SetShape(stCircle);
    Shape->SetBounds(X, Y, Size, Size);
    Shape->Brush()->SetColor(Color);
    Shape->OnMouseMove = TMouseMoveEvent::Bind<&TSaveToTemplateForm::EyesMouseMove>(this);
    return Shape;
  };
  Shape1 = MakeShape("Shape1", 15, 50, 36, clWhite);
  Shape2 = MakeShape("Shape2", 59, 50, 36, clWhite);
  Shape3 = MakeShape("Shape3", 27, 62, 12, clBlack);
  Shape4 = MakeShape("Shape4", 71, 62, 12, clBlack);
  EyeCentre1 = TPoint{Shape1->Left() + Shape1->Width() / 2, Shape1->Top() + Shape1->Height() / 2};
  EyeCentre2 = TPoint{Shape2->Left() + Shape2->Width() / 2, Shape2->Top() + Shape2->Height() / 2};
  SetKind('V');
  SetActiveControl(Edit1);
}

void TSaveToTemplateForm::SetKind(char Kind) {
  FKind = Kind == 'R' ? 'R' : 'V';
  const TColor Color = FKind == 'R' ? clGreen : clBlue;
  Label2->SetCaption(Msg(kSaveToTemplateSection, FKind == 'R' ? 8 : 7));
  Label2->Font()->SetColor(Color);
  Panel1->Font()->SetColor(Color);
  Edit1->Font()->SetColor(Color);
  FillTemplateGrid(StringGrid1, TemplateKindOf(FKind));
  Edit1Change(nullptr);
}

std::string TSaveToTemplateForm::SelectedTemplate() const { return SelectedName(StringGrid1); }

void TSaveToTemplateForm::Edit1Change(TObject*) {
  const std::string Name = Trim(Edit1->Text());
  const int Row = ListedRow(StringGrid1, Name);
  if (Row >= 0) StringGrid1->SetRow(Row);
  BitBtn1->SetEnabled(!Name.empty() && IsValidIdent(Name) && Row < 0);
}

void TSaveToTemplateForm::SaveClick(TObject*) { SetModalResult(mrOk); }

void TSaveToTemplateForm::GridClick(TObject*) {
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TSaveToTemplateForm::ReplaceClick(TObject*) {
  const std::string Name = SelectedTemplate();
  if (Name.empty()) return;
  if (!qxfw::ShowConfirm("", Msg(kSaveToTemplateSection, 10), qxfw::ikQuestion)) return;
  qxfw::CloseDesignedForm(Name, TemplateKindOf(FKind), false);
  FillTemplateGrid(StringGrid1, TemplateKindOf(FKind));
  Edit1->SetText(Name);
  SetModalResult(mrOk);
}

void TSaveToTemplateForm::EyesMouseMove(TObject* Sender, TShiftState, int X, int Y) {
  // A move over an eye comes in the eye's own coordinates.
  if (auto* C = dynamic_cast<TControl*>(Sender); C && C != Panel3) {
    X += C->Left();
    Y += C->Top();
  }
  for (auto [Pupil, Eye] : {std::pair{Shape3, EyeCentre1}, std::pair{Shape4, EyeCentre2}}) {
    const TPoint P = PupilCentre(Eye, TPoint{X, Y});
    Pupil->SetBounds(P.X - Pupil->Width() / 2, P.Y - Pupil->Height() / 2, Pupil->Width(), Pupil->Height());
  }
}

void SaveFormToTemplate() {
  if (SaveToTemplateShown) return;
  auto* Form = dynamic_cast<qxfw::TNewRootForm*>(qxfw::FindVisibleDesignedForm());
  if (!Form || (Form->Kind() != 'V' && Form->Kind() != 'R')) return;
  InitApplication();
  SaveToTemplateShown = true;
  auto* Dialog = new TSaveToTemplateForm(Application);
  struct Restore {
    TSaveToTemplateForm* Dialog;
    ~Restore() {
      Dialog->Free();
      qxfw::SavingAsTemplate = false;
      SaveToTemplateShown = false;
    }
  } Restore{Dialog};
  Dialog->SetKind(Form->Kind());
  Dialog->Panel1->SetCaption(
      Format(Msg(kSaveToTemplateSection, 2), {Form->Name(), Msg(kSaveToTemplateSection, Form->Kind() == 'R' ? 1 : 0)}));
  const int Answer = ShowModalWithoutShortCuts(Dialog);
  const std::string Name = Trim(Dialog->Edit1->Text());
  if (Answer != mrOk || Name.empty()) return;
  SaveAsTemplate(Form, Name, Dialog->Edit2->Text());
}

bool SaveAsTemplate(qxfw::TNewRootForm* Form, const std::string& Name, const std::string& Description) {
  // The form keeps its name, record and data: its record is written under
  // the template's name and kind, and its modified flag stays as it was.
  qxfw::TRTIDesigner* Designer = qxfw::DesignerOf(Form);
  const bool Modified = Designer && Designer->GetModified();
  qxfw::SavingAsTemplate = true;
  const bool Saved = qxfw::SaveDesignedForm(Form, Name);
  qxfw::SavingAsTemplate = false;
  if (Designer) Designer->SetModified(Modified);
  if (!Saved) {
    qxfw::ShowError("The template \"" + Name + "\" could not be saved to \"" + qxfw::GetProjectFileName() + "\".");
    return false;
  }
  SetFormDescription(Name, TemplateKindOf(Form->Kind()), Description);
  return true;
}

// ---- Template Manager ----

TFrmTmplMan::TFrmTmplMan(TComponent* AOwner) : TForm(AOwner, 0) {
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetEnvironmentFont(this);
  SetClientWidth(470);
  SetClientHeight(330);
  SetCaption(Msg(kTemplateManagerSection, 0));
  RgFormType = MakeControl<TRadioGroup>(this, this, "RgFormType");
  RgFormType->SetCaption(Msg(kTemplateManagerSection, 3));
  RgFormType->SetBounds(10, 6, 450, 44);
  RgFormType->SetColumns(2);
  RgFormType->Items()->Add(Msg(kTemplateManagerSection, 4));
  RgFormType->Items()->Add(Msg(kTemplateManagerSection, 5));
  RgFormType->SetItemIndex(0);
  RgFormType->OnClick = TNotifyEvent::Bind<&TFrmTmplMan::KindClick>(this);
  GroupBox1 = MakeControl<TGroupBox>(this, this, "GroupBox1");
  GroupBox1->SetCaption(Msg(kTemplateManagerSection, 6));
  GroupBox1->SetBounds(10, 56, 450, 220);
  Label2 = MakeLabel(GroupBox1, this, "Label2", Msg(kTemplateManagerSection, 1), 10, 18);
  StringGrid1 = MakeControl<TStringGrid>(GroupBox1, this, "StringGrid1");
  StringGrid1->SetBounds(10, 38, 430, 110);
  MakeListGrid(StringGrid1);
  StringGrid1->OnClick = TNotifyEvent::Bind<&TFrmTmplMan::GridClick>(this);
  Label3 = MakeLabel(GroupBox1, this, "Label3", Msg(kTemplateManagerSection, 7), 10, 160);
  NewName = MakeControl<TEdit>(GroupBox1, this, "NewName");
  NewName->SetBounds(150, 156, 290, 22);
  NewName->OnChange = TNotifyEvent::Bind<&TFrmTmplMan::NewNameChange>(this);
  Label1 = MakeLabel(GroupBox1, this, "Label1", Msg(kTemplateManagerSection, 12), 10, 188);
  Edit1 = MakeControl<TEdit>(GroupBox1, this, "Edit1");
  Edit1->SetBounds(150, 184, 290, 22);
  auto MakeButton = [this](const char* Name, int Caption, int X, TNotifyEvent Click) {
    auto* B = MakeControl<TButton>(this, this, Name);
    B->SetCaption(Msg(kTemplateManagerSection, Caption));
    B->SetBounds(X, 290, 100, 28);
    B->OnClick = Click;
    return B;
  };
  tempRepName = MakeButton("tempRepName", 8, 10, TNotifyEvent::Bind<&TFrmTmplMan::ModifyClick>(this));
  tempDelBtn = MakeButton("tempDelBtn", 9, 126, TNotifyEvent::Bind<&TFrmTmplMan::DeleteClick>(this));
  btnOpen = MakeButton("btnOpen", 10, 242, TNotifyEvent::Bind<&TFrmTmplMan::OpenClick>(this));
  BitBtn2 = MakeButton("BitBtn2", 11, 358, TNotifyEvent());
  BitBtn2->SetCancel(true);
  BitBtn2->SetModalResult(mrCancel);
  Label2->Font()->SetColor(clBlue);
  NewName->Font()->SetColor(clBlue);
  FillList();
}

void TFrmTmplMan::FillList() {
  FillTemplateGrid(StringGrid1, TemplateKind());
  tempRepName->SetEnabled(!StringGrid1->Cells(0, 0).empty());
}

std::string TFrmTmplMan::SelectedTemplate() const { return SelectedName(StringGrid1); }

void TFrmTmplMan::SelectListed(const std::string& Name) {
  const int Row = ListedRow(StringGrid1, Name);
  if (Row >= 0 && Row != StringGrid1->Row()) StringGrid1->SetRow(Row);
}

void TFrmTmplMan::KindClick(TObject*) {
  const bool Report = RgFormType->ItemIndex() == 1;
  FKind = Report ? 'R' : 'V';
  const TColor Color = Report ? clGreen : clBlue;
  Label2->SetCaption(Msg(kTemplateManagerSection, Report ? 2 : 1));
  Label2->Font()->SetColor(Color);
  NewName->Font()->SetColor(Color);
  FillList();
  SelectListed(NewName->Text());
  if (NewName->CanFocus()) {
    NewName->SetFocus();
    NewName->SelectAll();
  }
}

void TFrmTmplMan::GridClick(TObject*) {
  const int Row = StringGrid1->Row();
  Edit1->SetText(StringGrid1->Cells(1, Row));
  NewName->SetText(StringGrid1->Cells(0, Row));
}

void TFrmTmplMan::NewNameChange(TObject*) { SelectListed(NewName->Text()); }

void TFrmTmplMan::ModifyClick(TObject*) {
  const std::string Name = Trim(NewName->Text());
  if (Name.empty() || !IsValidIdent(Name)) {
    qxfw::ShowInfo(Msg(kTemplateManagerSection, 13));
    return;
  }
  const char Kind = TemplateKind();
  if (ListedRow(StringGrid1, Name) >= 0) {
    SetFormDescription(Name, Kind, Edit1->Text());
  } else if (const std::string Old = SelectedTemplate(); !Old.empty()) {
    // The template is opened hidden and written under its new name; the old
    // record goes only once the new one is in the project file.
    // A template the user has open stays open.
    auto* OpenBefore = dynamic_cast<qxfw::TNewRootForm*>(qxfw::FindOpenFormByName(Old));
    qxfw::TNewRootForm* Form = nullptr;
    struct Restore {
      qxfw::TNewRootForm*& Form;
      qxfw::TNewRootForm* Keep;
      ~Restore() {
        qxfw::SavingAsTemplate = false;
        if (Form && Form != Keep) Form->Free();
      }
    } Restore{Form, OpenBefore};
    qxfw::SavingAsTemplate = true;
    Form = qxfw::NewDesignedForm(Old, Kind, true, "", false, OpenBefore && OpenBefore->Visible(), qxfw::kKeepPosition,
                                 qxfw::kKeepPosition, false, "");
    if (!Form) return;
    if (!qxfw::SaveDesignedForm(Form, Name)) {
      qxfw::ShowError("The template \"" + Name + "\" could not be saved to \"" + qxfw::GetProjectFileName() + "\".");
      return;
    }
    SetFormDescription(Name, Kind, Edit1->Text());
    qxfw::CloseDesignedForm(Old, Kind, false);
  }
  FillList();
  Edit1->SetText(StringGrid1->Cells(1, 0));
  NewName->SetText(StringGrid1->Cells(0, 0));
}

void TFrmTmplMan::DeleteClick(TObject*) {
  const std::string Name = SelectedTemplate();
  if (Name.empty()) return;
  qxfw::CloseDesignedForm(Name, TemplateKind(), false);
  FillList();
}

void TFrmTmplMan::OpenClick(TObject*) {
  const std::string Name = SelectedTemplate();
  if (Name.empty()) return;
  qxfw::NewDesignedForm(Name, TemplateKind(), true, "", false, true, qxfw::kKeepPosition, qxfw::kKeepPosition, false,
                        "");
}

void ShowTemplateManager() {
  InitApplication();
  auto* Dialog = new TFrmTmplMan(nullptr);
  try {
    Dialog->ShowModal();
  } catch (...) {
    Dialog->Free();
    throw;
  }
  Dialog->Free();
}

void TemplatesStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  if (OldState != qxfw::ssDesign || NewState == qxfw::ssDesign || Phase != 0 || !Screen) return;
  std::vector<TCustomForm*> Templates;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* F = Screen->CustomForms(i);
    if (dynamic_cast<TQXTemplateForm*>(F) || dynamic_cast<TQXTemplateReportForm*>(F)) Templates.push_back(F);
  }
  for (TCustomForm* F : Templates) F->Perform(WM_CLOSE, 0, 0);
}

} // namespace qxshell
