// The state-switch form.
#include "shell/levelform.h"

#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"

namespace qxshell {

// Shows a small stay-on-top window whose three buttons switch the system between run, move and
// design state. A click only asks for the new state through SetSystemState; which button looks
// pressed is set by PressStateButton, which the system reaches through a hook. There is at most
// one such form, kept in gLevelForm: ShowStateSwitchForm makes it when needed, and its destructor
// clears the pointer.
QX_BEGIN_CLASS(TQXLevelForm, "QXLevelForm")
QX_END_CLASS(TQXLevelForm)

namespace {

TQXLevelForm* gLevelForm = nullptr;
// The last accepted wish to show or hide the window, kept apart from the form itself so that
// RestoreStateSwitchForm can repeat it after the form is gone.
bool gLevelFormWanted = true;
constexpr int kButtonSize = 25;

// Needs Form->Panel2 to exist already, as the button is placed on it. The shared group index makes
// the three buttons release one another.
TSpeedButton* MakeButton(TQXLevelForm* Form, const char* Name, const char* Caption, int Left) {
  auto* B = new TSpeedButton(Form);
  B->SetName(Name);
  B->SetParent(Form->Panel2);
  B->SetBounds(Left, 2, kButtonSize * 2, kButtonSize);
  B->SetCaption(Caption);
  B->SetGroupIndex(1);
  B->OnClick = TNotifyEvent::Bind<&TQXLevelForm::ButtonClick>(Form);
  return B;
}

// Fills the system's hooks during static initialization. The lambdas capture no form, so they stay
// valid while none exists.
struct LevelFormInit {
  LevelFormInit() {
    auto& Hooks = qxfw::SystemHooks();
    Hooks.LevelWindowToggle = [](bool Show) { ShowStateSwitchForm(Show); };
    Hooks.LevelWindowShow = [] { RestoreStateSwitchForm(); };
    Hooks.LevelWindowClose = [] { CloseStateSwitchForm(); };
    Hooks.LevelWindowUpdate = [](uint8_t State) { PressStateButton(State); };
  }
} levelFormInit;

} // namespace

TQXLevelForm::TQXLevelForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("QXLevelForm");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  SetCaption("");
  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(this);
  Panel2->SetCaption("");
  // Three buttons of 50 after the 44 pixels for the label, plus 8, make 202. The buttons start at
  // 44, 96 and 148, so the last one ends at 198.
  Panel2->SetBounds(0, 0, 44 + 3 * kButtonSize * 2 + 8, kButtonSize + 4);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(Panel2);
  Panel1->SetBounds(2, 2, 40, kButtonSize);
  Panel1->SetCaption("QX 2.0");
  SpeedButton1 = MakeButton(this, "SpeedButton1", "Run", 44);
  SpeedButton2 = MakeButton(this, "SpeedButton2", "Move", 44 + kButtonSize * 2 + 2);
  SpeedButton3 = MakeButton(this, "SpeedButton3", "Design", 44 + kButtonSize * 4 + 4);
  // The form and both panels can be dragged by; the buttons are left out, so pressing them stays a
  // click.
  for (TControl* C : std::initializer_list<TControl*>{this, Panel1, Panel2}) {
    C->OnMouseDown = TMouseEvent::Bind<&TQXLevelForm::DragMouseDown>(this);
    C->OnMouseMove = TMouseMoveEvent::Bind<&TQXLevelForm::DragMouseMove>(this);
  }
  OnClose = TCloseEvent::Bind<&TQXLevelForm::FormClose>(this);
  SetClientWidth(Panel2->Width());
  SetClientHeight(Panel2->Height());
  qxfw::RestoreWindowPosition(qxfw::wpLevelWindow, this, false, 1 | 2);
}

TQXLevelForm::~TQXLevelForm() {
  if (gLevelForm == this) gLevelForm = nullptr;
  qxfw::CloseWindowPosition(qxfw::wpLevelWindow, this);
}

// Refuses every close while AllowClose is false; CloseStateSwitchForm sets it before it calls
// Close.
bool TQXLevelForm::CloseQuery() { return AllowClose && TForm::CloseQuery(); }

void TQXLevelForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TQXLevelForm::ButtonClick(TObject* Sender) {
  if (Sender == SpeedButton1)
    qxfw::SetSystemState(qxfw::ssRun);
  else if (Sender == SpeedButton2)
    qxfw::SetSystemState(qxfw::ssMove);
  else if (Sender == SpeedButton3)
    qxfw::SetSystemState(qxfw::ssDesign);
}

void TQXLevelForm::DragMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  // Kept in screen coordinates, because client coordinates would shift along with the form as it
  // moves.
  FDragOrigin = static_cast<TControl*>(Sender)->ClientToScreen(TPoint{X, Y});
}

void TQXLevelForm::DragMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (!Shift.Contains(ssLeft)) return;
  const TPoint P = static_cast<TControl*>(Sender)->ClientToScreen(TPoint{X, Y});
  // Moves the form by the distance since the last event: from an origin of (100, 100) to (110, 95)
  // it goes 10 right and 5 up. The origin then becomes (110, 95), so the next event adds only the
  // new distance.
  SetBounds(Left() + P.X - FDragOrigin.X, Top() + P.Y - FDragOrigin.Y, Width(), Height());
  FDragOrigin = P;
}

TQXLevelForm* StateSwitchForm() { return gLevelForm; }

// In design state, or when the project options switch the window off, nothing changes, not even
// the remembered wish. Without a main form a call to show only records the wish, and
// RestoreStateSwitchForm can carry it out later.
void ShowStateSwitchForm(bool Show) {
  if (qxfw::GetSystemState() == qxfw::ssDesign) return;
  qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions();
  if (Options && !Options->ShowSwitchState) return;
  if (Show) {
    if (Application && Application->MainForm()) {
      if (!gLevelForm) gLevelForm = new TQXLevelForm(Application);
      gLevelForm->Show();
      PressStateButton(qxfw::GetSystemState());
    }
    gLevelFormWanted = true;
  } else {
    gLevelFormWanted = false;
    // Free does not ask CloseQuery, so AllowClose plays no part here.
    if (gLevelForm) gLevelForm->Free();
  }
}

void RestoreStateSwitchForm() { ShowStateSwitchForm(gLevelFormWanted); }

// Leaves gLevelFormWanted alone, so the window can be restored afterwards. The last test relies on
// the destructor having cleared gLevelForm if Close freed the form.
void CloseStateSwitchForm() {
  if (!gLevelForm) return;
  gLevelForm->AllowClose = true;
  TQXLevelForm* Form = gLevelForm;
  Form->Close();
  // A close that did not free the form (hidden forms are not closed) frees it here.
  if (gLevelForm == Form) Form->Free();
}

void PressStateButton(uint8_t State) {
  if (!gLevelForm) return;
  // Any state other than design and move presses the Run button.
  TSpeedButton* B = State == qxfw::ssDesign ? gLevelForm->SpeedButton3
                    : State == qxfw::ssMove ? gLevelForm->SpeedButton2
                                            : gLevelForm->SpeedButton1;
  B->SetDown(true);
}

} // namespace qxshell
