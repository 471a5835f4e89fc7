// The report designer.
#include "reportdesign/repdesigner.h"

#include <algorithm>

#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxlabel.h"
#include "grids/qxedits.h"
#include "kit/capboard.h"
#include "product/fielddrop.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxsystem.h"
#include "reportdesign/repprocman.h"
#include "reports/qxcomps.h"
#include "reports/rptmsg.h"
#include "rtl/sysutils.h"
#include "ui/mousepos.h"
#include "ui/splitter.h"
#include "ui/timer.h"

namespace qxreports {

using qxhost::TQXMacroObject;

namespace {

constexpr int kRuler = 20;
// The designer whose field hint shows: the timer's procedure hides it.
TQXReportDesigner* gHintOwner = nullptr;

bool IsRuler(TComponent* C) { return dynamic_cast<TQXVRuler*>(C) || dynamic_cast<TDnoRuler*>(C); }
bool IsBand(TComponent* C) { return dynamic_cast<TQXRptPanel*>(C) != nullptr; }

TPoint ToForm(TControl* C, TPoint P, TCustomForm* Form) { return Form->ScreenToClient(C->ClientToScreen(P)); }

void SetMacro(TQXMacroObject* M, const std::string& Source) {
  if (M) M->SetSource(Source);
}

// Lines of the form's procedure written through the procedure manager.
void WriteProcedure(const std::string& Form, const std::string& Name, const std::vector<std::string>& Lines) {
  if (qxforms::IFormProcedures* P = qxforms::GetFormProcedures()) {
    if (!P->SetProcedureLines(Form, 'R', Name, Lines) && !P->FindProcedure(Form, 'R', Name))
      P->AddProcedure(Form, 'R', Name);
  }
}

bool ProcedureExists(const std::string& Form, const std::string& Name) {
  qxforms::IFormProcedures* P = qxforms::GetFormProcedures();
  return P && P->FindProcedure(Form, 'R', Name);
}

} // namespace

std::vector<std::string> ReportPrintProcedure(const std::string& F) {
  return {"m=" + F + ".FromPage",
          "n=IIF(" + F + ".TotalPages>" + F + ".ToPage," + F + ".ToPage," + F + ".TotalPages)",
          "Do While m<n+1",
          F + ".Print(m)",
          "m=m+1",
          "EndDo"};
}

std::vector<std::string> ReportInitProcedure(const std::string& F) {
  return {"TotalPageEdit.Text=Str(TotalPages)", "ControlEdit.EditText=Str(1)", "ControlEdit.SpinMax=TotalPages",
          "ControlEdit.SpinMin=1", "ControlCombo.Text=Str(" + F + ".DispPercent)+\"%\""};
}

std::vector<std::string> ReportScaleProcedure(const std::string& F) {
  static const char* const kActions[] = {".SetPercent(50)",  ".SetPercent(75)", ".SetPercent(100)",
                                         ".SetPercent(200)", ".FullPage()",     ".FullWidth()"};
  std::vector<std::string> Lines;
  for (int k = 0; k < 6; ++k) {
    Lines.push_back("if ControlCombo.ItemIndex==" + std::to_string(k));
    Lines.push_back("  " + F + kActions[k]);
    Lines.push_back("endif");
  }
  return Lines;
}

TQXReportDesigner::TQXReportDesigner() = default;

TQXReportDesigner::~TQXReportDesigner() {
  HideFieldHint();
  if (FLine) PlatformHideDragLine(FLine);
  if (gHintOwner == this) gHintOwner = nullptr;
}

TQXReportForm* TQXReportDesigner::ReportForm() const { return dynamic_cast<TQXReportForm*>(Form()); }

TQXRptPanel* TQXReportDesigner::FindBandOf(TControl* Control) {
  for (TControl* C = Control; C; C = C->Parent())
    if (auto* B = dynamic_cast<TQXRptPanel*>(C)) return B;
  return nullptr;
}

void TQXReportDesigner::Rearrange(bool Repaint) {
  if (TQXReportForm* F = ReportForm()) {
    F->ArrangeLayout();
    if (Repaint) F->Invalidate();
  }
}

void TQXReportDesigner::SetForm(TCustomForm* Form) {
  qxproduct::TQXCustomDesigner::SetForm(Form);
  if (LayerButton) LayerButton->SetVisible(false);
  if (TQXReportForm* F = ReportForm()) {
    // The bands stack on the report control in design, and the layout of the design comes back.
    if (F->Report()) F->Report()->StackBands();
    F->ArrangeLayout();
  }
}

void TQXReportDesigner::DesignEnded() {
  qxproduct::TQXCustomDesigner::DesignEnded();
  if (TQXReportForm* F = ReportForm())
    for (TQXRptPanel* B : F->Bands()) {
      B->SetVisible(false);
      B->Perform(CM_VISIBLECHANGED, 0, 0);
    }
}

// ---- Band sizing and the mouse ----

void TQXReportDesigner::DrawSizeLine() {
  TCustomForm* F = Form();
  if (!F) return;
  const TRect R{FBandRect.Left, FBandRect.Bottom - 1, FBandRect.Right, FBandRect.Bottom + 1};
  if (!FLine)
    FLine = PlatformShowDragLine(F, R, false);
  else
    PlatformMoveDragLine(FLine, R);
}

bool TQXReportDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
  TCustomForm* F = Form();
  if (!F || !Sender) return qxproduct::TQXCustomDesigner::IsDesignMsg(Sender, Message);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
      TQXRptPanel* Band = FindBandOf(Sender);
      if (!Band || FSizing) break;
      const TPoint P = Band->ScreenToClient(Sender->ClientToScreen(Message.Pos()));
      if (std::abs(P.Y - Band->Height()) > 3) break;
      FSizing = FFirstMove = true;
      FSizedBand = Band;
      FStart = FLast = P;
      const TPoint TopLeft = ToForm(Band, TPoint{0, 0}, F);
      FBandRect = TRect{TopLeft.X, TopLeft.Y, TopLeft.X + Band->Width(), TopLeft.Y + Band->Height()};
      Band->SetMouseCapture(true);
      HideFieldHint();
      return true;
    }
    case WM_MOUSEMOVE: {
      if (FSizing && FSizedBand) {
        const TPoint P = FSizedBand->ScreenToClient(Sender->ClientToScreen(Message.Pos()));
        Screen->SetCursor(crSizeNS);
        FBandRect.Bottom += P.Y - FLast.Y;
        FFirstMove = false;
        DrawSizeLine();
        FLast = P;
        return true;
      }
      if (Message.WParam & MK_LBUTTON) break;
      if (!dynamic_cast<TQXRptField*>(Sender)) {
        HideFieldHint();
      } else if (Sender != FLastControl) {
        FHintedField = Sender;
        ShowFieldHint();
      }
      FLastControl = Sender;
      if (TQXRptPanel* Band = FindBandOf(Sender)) {
        const TPoint P = Band->ScreenToClient(Sender->ClientToScreen(Message.Pos()));
        const bool Edge = std::abs(P.Y - Band->Height()) <= 1 || P.Y == Band->Height() - 2;
        if (Edge) {
          FSizeCursor = true;
          Screen->SetCursor(crSizeNS);
          return true;
        }
        if (FSizeCursor) {
          FSizeCursor = false;
          Screen->SetCursor(crDefault);
        }
      }
      break;
    }
    case WM_LBUTTONUP:
      if (FSizing && FSizedBand) {
        EndBandSizing(FSizedBand->ScreenToClient(Sender->ClientToScreen(Message.Pos())));
        return true;
      }
      break;
    case WM_RBUTTONDOWN: HideFieldHint(); break;
    default: break;
  }
  return qxproduct::TQXCustomDesigner::IsDesignMsg(Sender, Message);
}

void TQXReportDesigner::EndBandSizing(TPoint BandPoint) {
  if (FLine) {
    PlatformHideDragLine(FLine);
    FLine = nullptr;
  }
  TQXRptPanel* Band = FSizedBand;
  FSizing = false;
  FSizedBand = nullptr;
  Band->SetMouseCapture(false);
  Screen->SetCursor(crDefault);
  FSizeCursor = false;
  Band->SetHeight(std::max(1, Band->Height() + BandPoint.Y - FStart.Y));
  // Full-height shapes and full lines follow the new height.
  for (int i = 0; i < Band->ControlCount(); ++i) {
    TControl* C = Band->Controls(i);
    if (auto* S = dynamic_cast<qxforms::TQXShape*>(C); S && S->FullHeight()) {
      S->SetFullHeight(false);
      S->SetFullHeight(true);
    } else if (auto* L = dynamic_cast<TQXRptLine*>(C); L && L->Full()) {
      L->SetFull(false);
      L->SetFull(true);
    }
  }
  if (TQXReportForm* F = ReportForm()) {
    if (TQXVRuler* R = F->RulerOfBand(Band)) R->SetBounds(R->Left(), 0, kRuler, Band->Height());
    if (F->Report()) F->Report()->StackBands();
  }
  Rearrange(false);
  Modified();
}

// ---- The field hint ----

void TQXReportDesigner::ShowFieldHint() {
  HideFieldHint();
  auto* Field = dynamic_cast<TQXRptField*>(FHintedField);
  if (!Field) return;
  std::string Text;
  if (!Field->Datafield().empty()) {
    TQXDataset* D = Field->DataSet();
    if (!D) return;
    bool SqlBased = false;
    if (auto* T = dynamic_cast<TQXTable*>(D)) SqlBased = T->IsSQLBased();
    Text = GetDictFieldAlias(D->DatabaseName(), D->GetTableName(), Field->Datafield(), SqlBased);
  }
  FHint = new TCoolHintWindow(nullptr);
  TCanvas Measure;
  Measure.Font().Assign(*Field->Font());
  TRect R = FHint->CalcHintRect(Measure.TextWidth(Text) + 10, Text, nullptr);
  const TPoint Mouse = GetCursorPos();
  OffsetRect(R, Mouse.X, Mouse.Y);
  FHintRect = R;
  FHint->ActivateHint(R, Text);
  FHintShown = true;
  gHintOwner = this;
  FHintTimer = new TTimer(nullptr);
  FHintTimer->SetInterval(2000);
  FHintTimer->SetOnTimer(TNotifyEvent::Bind<&TQXReportDesigner::HintTimerTick>(this));
}

void TQXReportDesigner::HintTimerTick(TObject*) {
  if (gHintOwner) gHintOwner->HideFieldHint();
}

void TQXReportDesigner::HideFieldHint() {
  FHintShown = false;
  if (FHint) {
    FHint->Free();
    FHint = nullptr;
    if (FHintedField && FHintedField->Parent()) {
      TWinControl* P = FHintedField->Parent();
      P->Invalidate();
    } else if (Form()) {
      Form()->Invalidate();
    }
  }
  if (FHintTimer) {
    FHintTimer->SetEnabled(false);
    FHintTimer->Free();
    FHintTimer = nullptr;
  }
}

void TQXReportDesigner::Notification(TComponent* AComponent, TOperation Operation) {
  qxproduct::TQXCustomDesigner::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHintedField) {
    FHintedField = nullptr;
    HideFieldHint();
  }
  if (AComponent == FLastControl) FLastControl = nullptr;
  if (AComponent == FSizedBand) {
    FSizedBand = nullptr;
    FSizing = false;
  }
  if (AComponent == FMarkBand) FMarkBand = nullptr;
}

// ---- Selection, modification, insertion, deletion ----

void TQXReportDesigner::CanSelectComponent(TComponent* Component, bool& Allow) {
  qxproduct::TQXCustomDesigner::CanSelectComponent(Component, Allow);
  TQXReportForm* F = ReportForm();
  if (F) {
    TQXRptPanel* Band = dynamic_cast<TControl*>(Component) ? FindBandOf(static_cast<TControl*>(Component)) : nullptr;
    for (TQXVRuler* R : F->BandRulers()) R->SetHighlight(Band && R->Band() == Band);
  }
  if (!Allow) return;
  const std::vector<TComponent*> Selected = qxproduct::SelectedComponents(this);
  if (Selected.empty() || Selected[0] == Component || Selected[0] == Form()) return;
  TComponent* First = Selected[0];
  auto* FirstControl = dynamic_cast<TControl*>(First);
  if (FirstControl && FirstControl->Parent() == Component) Allow = false;
  if (IsBand(Component) != IsBand(First)) Allow = false;
}

void TQXReportDesigner::CanModifyComponent(TComponent* Component, bool& Allow) {
  if (IsBand(Component)) {
    Allow = false;
    return;
  }
  qxproduct::TQXCustomDesigner::CanModifyComponent(Component, Allow);
}

void TQXReportDesigner::CanInsertComponent(TComponent* Parent, const std::string& ClassName, bool& Allow) {
  if (IsRuler(Parent)) {
    Allow = false;
    return;
  }
  if (SameText(ClassName, "TQXRptSubPanel") &&
      (dynamic_cast<TQXPageHeader*>(Parent) || dynamic_cast<TQXPageFooter*>(Parent))) {
    qxfw::ShowWarning(ReportMsg(msgSubPanelCannotBeOnPageHeader));
    Allow = false;
    return;
  }
  if (SameText(ClassName, "TQXRptControlPanel") && ReportForm() && ReportForm()->QXControlPanel()) {
    Allow = false;
    return;
  }
  qxproduct::TQXCustomDesigner::CanInsertComponent(Parent, ClassName, Allow);
}

void TQXReportDesigner::ComponentInserted(TComponent* Component) {
  qxproduct::TQXCustomDesigner::ComponentInserted(Component);
  TQXReportForm* F = ReportForm();
  if (!F) return;
  if (auto* Band = dynamic_cast<TQXRptPanel*>(Component)) {
    TVisualReport* R = F->Report();
    if (R && Band->Parent() != R) {
      TControl* Former = Band->Parent();
      const int Top = Former ? Former->Top() + Former->Height() : 0;
      Band->SetParent(R);
      Band->SetTop(Top);
    }
    F->AddBand(Band);
    if (R) R->StackBands();
    F->ArrangeLayout();
  } else if (auto* Panel = dynamic_cast<TQXRptControlPanel*>(Component)) {
    Panel->SetReport(F->Report());
    Panel->SetParent(F);
    Panel->SetBounds(0, 0, Panel->Width(), Panel->Height());
    F->SetQXControlPanel(Panel);
    FillControlPanel(Panel);
  }
}

void TQXReportDesigner::CanDeleteComponent(TComponent* Component, bool& Allow) {
  qxproduct::TQXCustomDesigner::CanDeleteComponent(Component, Allow);
  TQXReportForm* F = ReportForm();
  if (!Allow || !F) return;
  if (auto* Band = dynamic_cast<TQXRptPanel*>(Component)) {
    F->RemoveBand(Band);
    Rearrange(true);
    if (F->BandRulers().empty() && F->HandleAllocated())
      PostMessage(F->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  }
}

void TQXReportDesigner::ComponentDeleted(TComponent* Component) {
  qxproduct::TQXCustomDesigner::ComponentDeleted(Component);
  TQXReportForm* F = ReportForm();
  if (!F) return;
  if (Component == F->QXControlPanel()) {
    const bool Owns = F->OwnsControlPanel;
    F->OwnsControlPanel = false;
    F->SetQXControlPanel(nullptr);
    F->OwnsControlPanel = Owns;
  }
  Rearrange(true);
}

// ---- Ruler marks ----

void TQXReportDesigner::ToFormAndBand(TControl* Parent, TRect& R, TControl*& Band) {
  TCustomForm* F = Form();
  Band = FindBandOf(Parent);
  if (!F || !Band) return;
  const TPoint A = ToForm(Parent, TPoint{R.Left, R.Top}, F), B = ToForm(Parent, TPoint{R.Right, R.Bottom}, F);
  const TPoint BandTop = Band->ScreenToClient(Parent->ClientToScreen(TPoint{R.Left, R.Top}));
  R = TRect{A.X - kRuler, BandTop.Y, B.X - kRuler, BandTop.Y + (B.Y - A.Y)};
  if (TQXReportForm* RF = ReportForm(); RF && RF->ScrollBox()) {
    // Horizontal-ruler coordinates run from the page's left edge.
    const TPoint Page = ToForm(RF->ScrollBox(), TPoint{0, 0}, F);
    R.Left += kRuler - Page.X + RF->ScrollBox()->HorzScrollBar()->Position();
    R.Right += kRuler - Page.X + RF->ScrollBox()->HorzScrollBar()->Position();
  }
}

void TQXReportDesigner::MarkOf(TComponent* Component, TRect& R, TControl*& Band) {
  auto* C = dynamic_cast<TControl*>(Component);
  Band = nullptr;
  R = TRect{};
  if (!C || !C->Parent()) return;
  R = C->BoundsRect();
  ToFormAndBand(C->Parent(), R, Band);
}

void TQXReportDesigner::MarkRulers(const TRect& Mark, TControl* Band) {
  TQXReportForm* F = ReportForm();
  if (!F || !Band) return;
  if (F->HorzRuler()) F->HorzRuler()->ToggleMark(Mark.Left, Mark.Right);
  if (TQXVRuler* R = F->RulerOfBand(Band)) R->ToggleMark(Mark.Top, Mark.Bottom);
}

void TQXReportDesigner::BeginMoveComponent(TComponent* Control, TPoint P) {
  qxproduct::TQXCustomDesigner::BeginMoveComponent(Control, P);
  MarkOf(Control, FMark, FMarkBand);
  if (!FMarkBand) return;
  MarkRulers(FMark, FMarkBand);
  FMarkPending = true;
}

void TQXReportDesigner::MoveComponent(TComponent* Control, TPoint P) {
  qxproduct::TQXCustomDesigner::MoveComponent(Control, P);
  if (!FMarkPending || !FMarkBand) return;
  MarkRulers(FMark, FMarkBand);
  auto* C = dynamic_cast<TControl*>(Control);
  if (!C || !C->Parent()) return;
  TRect R = Bounds(P.X, P.Y, C->Width(), C->Height());
  TControl* Band = nullptr;
  ToFormAndBand(C->Parent(), R, Band);
  if (!Band) Band = FMarkBand;
  FMark = R;
  FMarkBand = Band;
  MarkRulers(FMark, FMarkBand);
}

void TQXReportDesigner::EndMoveComponent(TComponent* Control) {
  qxproduct::TQXCustomDesigner::EndMoveComponent(Control);
  if (FMarkPending && FMarkBand) MarkRulers(FMark, FMarkBand);
  FMarkPending = false;
  if (IsBand(Control)) Rearrange(true);
}

void TQXReportDesigner::BeginSizeComponent(TComponent* Control, TPoint P) {
  qxproduct::TQXCustomDesigner::BeginSizeComponent(Control, P);
  MarkOf(Control, FMark, FMarkBand);
  if (FMarkBand) MarkRulers(FMark, FMarkBand);
}

void TQXReportDesigner::SizeComponent(TComponent* Control, TPoint P) {
  qxproduct::TQXCustomDesigner::SizeComponent(Control, P);
  if (FMarkBand) MarkRulers(FMark, FMarkBand);
  MarkOf(Control, FMark, FMarkBand);
  if (FMarkBand) MarkRulers(FMark, FMarkBand);
}

void TQXReportDesigner::EndSizeComponent(TComponent* Control, TPoint P) {
  qxproduct::TQXCustomDesigner::EndSizeComponent(Control, P);
  if (FMarkBand) MarkRulers(FMark, FMarkBand);
  FMarkBand = nullptr;
  TQXReportForm* F = ReportForm();
  if (!F) return;
  if (IsBand(Control)) {
    for (TQXVRuler* R : F->BandRulers())
      if (R->Band()) R->SetBounds(R->Left(), 0, kRuler, R->Band()->Height());
    Rearrange(true);
  } else if (dynamic_cast<TQXRptControlPanel*>(Control)) {
    Rearrange(false);
  }
}

// ---- The page-control panel ----

int TQXReportDesigner::NextFreeScaleNumber() {
  TQXReportForm* F = ReportForm();
  if (!F) return 0;
  int N = 0;
  while (ProcedureExists(F->StoreName(), "_QXReportScale" + std::to_string(N))) ++N;
  return N;
}

void TQXReportDesigner::FillControlPanel(TQXRptControlPanel* Panel) {
  TQXReportForm* F = ReportForm();
  if (!F || !Panel) return;
  // Expressions and procedures name the form only by a store name that is an identifier.
  const std::string Name = F->StoreName();
  const bool Named = IsValidIdent(Name);
  TCanvas Measure;
  Measure.Font().Assign(*F->Font());
  // Each control the panel gets is inserted as the mouse inserts one: its visibility, layer and
  // lock recorded, so that the switch to run and the stored form show it.
  auto Place = [&](TControl* C, const char* CName, int Left, int Top, int Width, int Height) {
    C->SetName(CName);
    C->SetParent(Panel);
    qxproduct::TQXCustomDesigner::ComponentInserted(C);
    C->SetBounds(Left, Top, Width, Height);
  };
  auto Right = [](TControl* C) { return C->Left() + C->Width(); };

  auto* Label1 = new qxforms::TQXLabel(F);
  Label1->SetAutoSize(true);
  Place(Label1, "ControlLabel1", 10, 12, Label1->Width(), 17);
  Label1->SetCaption(ReportMsg(capPage));
  auto* Edit = new qxgrids::TQXEdit(F);
  Place(Edit, "ControlEdit", Right(Label1) + 10, 10, 53, 20);
  Edit->SetCapWidth(0);
  Edit->SetCapGap(0);
  if (Named) {
    SetMacro(Edit->UpBtnFun(), Name + ".PreviousPage()");
    SetMacro(Edit->DownBtnFun(), Name + ".NextPage()");
  }
  Edit->SetSpinValue(-1);
  Edit->SetTabOrder(0);
  Edit->SetText("1");
  Edit->SetSpinMin(1);
  Edit->SetSpinButton(true);
  Edit->SetPict("9999");
  Edit->OnKeyPress = TKeyPressEvent::Bind<&TQXRptControlPanel::ControlEditKeyPress>(Panel);

  auto* Label2 = new qxforms::TQXLabel(F);
  Label2->SetAutoSize(true);
  Label2->SetCaption(ReportMsg(capTotalPage));
  Place(Label2, "ControlLabel2", Right(Edit) + 20, 12, Label2->Width(), 17);
  auto* Total = new qxgrids::TQXEdit(F);
  Place(Total, "TotalPageEdit", Right(Label2) + 10, 10, 41, 20);
  Total->SetCapWidth(0);
  Total->SetCapGap(0);
  Total->SetReadOnly(true);
  Total->SetTabStopValue(false);
  Total->SetTabOrder(2);
  Total->SetText("TotalEdit");

  auto* Label3 = new qxforms::TQXLabel(F);
  Label3->SetAutoSize(true);
  Label3->SetCaption(ReportMsg(capRatio));
  Place(Label3, "ControlLabel3", Right(Total) + 20, 12, Label3->Width(), 17);
  auto* Combo = new qxforms::TQXCombo(F);
  Place(Combo, "ControlCombo", Right(Label3) + 10, 10, 54, 25);
  Combo->SetItemHeight(17);
  Combo->SetTabOrder(3);
  for (const char* R : {"50%", "75%", "100%", "200%"}) Combo->Items()->Add(R);
  Combo->Items()->Add(ReportMsg(capFullHeight));
  Combo->Items()->Add(ReportMsg(capFullWidth));
  Combo->SetComboText("100%");

  const struct {
    const char* Name;
    int Message;
    std::string Fun;
  } Buttons[] = {{"ControlButton1", capPrint, "_Print()"},
                 {"ControlButton2", capPageSetUp, Named ? Name + ".PageSetup()" : ""},
                 {"ControlButton3", capZoom, Named ? Name + ".Zoom()" : ""},
                 {"ControlButton4", capMove, Named ? Name + ".Move()" : ""}};
  TControl* Previous = Combo;
  int Order = 4;
  for (const auto& B : Buttons) {
    auto* Button = new qxforms::TQXButton(F);
    const std::string Caption = ReportMsg(B.Message);
    Place(Button, B.Name, Right(Previous) + 20, 8, Measure.TextWidth(Caption) + 10, 27);
    Button->SetCaption(Caption);
    Button->SetTabOrder(Order++);
    SetMacro(Button->Fun(), B.Fun);
    Previous = Button;
  }

  if (Named) {
    WriteProcedure(Name, "_Print", ReportPrintProcedure(Name));
    // The zoom procedure, or the question what to do with the one there is.
    const std::vector<std::string> Scale = ReportScaleProcedure(Name);
    std::string ComboFun = Combo->Fun() ? Combo->Fun()->GetSource() : "";
    if (!ProcedureExists(Name, "_QXReportScale")) {
      WriteProcedure(Name, "_QXReportScale", Scale);
      ComboFun = "_QXReportScale()";
    } else {
      auto* Ask = new TRepProcManager(nullptr);
      struct TFree {
        TRepProcManager* Form;
        ~TFree() { Form->Free(); }
      } Freed{Ask};
      Ask->Label1->SetCaption(ReportMsg(msgProcedureExists));
      switch (Ask->ShowModal()) {
        case rpUseOld: ComboFun = "_QXReportScale()"; break;
        case rpOverride:
          WriteProcedure(Name, "_QXReportScale", Scale);
          ComboFun = "_QXReportScale()";
          break;
        case rpNewProc: {
          const std::string Numbered = "_QXReportScale" + std::to_string(NextFreeScaleNumber());
          WriteProcedure(Name, Numbered, Scale);
          ComboFun = Numbered + "()";
          break;
        }
        case rpCancel: ComboFun.clear(); break;
        default: break;
      }
    }
    SetMacro(Combo->Fun(), ComboFun);
    WriteProcedure(Name, "_InitFun", ReportInitProcedure(Name));
    SetMacro(Panel->InitFun(), "_InitFun()");
  }
  Panel->Show();
  Panel->BringToFront();
  Rearrange(false);
}

QX_IMPLEMENT_CLASS(TQXReportDesigner, "QXRepDsg")

namespace {

// What the field drop asks of a report form.
class TReportFormLayout : public qxproduct::IQXReportFormLayout {
 public:
  TQXReportForm* Form = nullptr;
  int ReportPageWidth() override { return Form ? Form->GetReportWidth() : 0; }
  int FieldGap() override { return Form ? Form->FieldGap() : 0; }
};

struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormDesignerClass(TQXReportForm::StaticClass(), TQXReportDesigner::StaticClass());
    qxproduct::ReportFormLayoutQuery() = [](TCustomForm* Form) -> qxproduct::IQXReportFormLayout* {
      static TReportFormLayout Layout;
      auto* F = dynamic_cast<TQXReportForm*>(Form);
      if (!F) return nullptr;
      Layout.Form = F;
      return &Layout;
    };
    ReportFormHooks().IsModified = [](TCustomForm* Form) {
      qxproduct::TQXCustomDesigner* D = qxproduct::ProductDesignerOf(Form);
      return D ? D->GetModified() : true;
    };
  }
} Registrar;

} // namespace

} // namespace qxreports
