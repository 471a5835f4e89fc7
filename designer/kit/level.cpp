#include "kit/level.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TLevelForm, "Level")

TLevelForm::TLevelForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("LevelForm");
  SetCaption("LevelForm");
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  SetBounds(2, 236, 121, 59);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(0, 0, 121, 21);
  Panel1->SetBevelInner(bvLowered);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetBorderWidth(1);
  Panel1->SetColor(clYellow);
  Panel1->SetCaption("");
  LabelWord = new TLabel(this);
  LabelWord->SetName("LabelWord");
  LabelWord->SetParent(Panel1);
  LabelWord->SetBounds(2, 2, 100, 16);
  LabelWord->SetCaption("Framix");
  LabelWord->Font()->SetColor(clRed);
  SBtnDesign = new TSpeedButton(this);
  SBtnDesign->SetName("SBtnDesign");
  SBtnDesign->SetParent(this);
  SBtnDesign->SetBounds(0, 22, 121, 38);
  SBtnDesign->SetCaption("Design");
  SBtnDesign->OnClick = TNotifyEvent::Bind<&TLevelForm::DesignClick>(this);
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetInterval(100);
  Timer1->SetOnTimer(TNotifyEvent::Bind<&TLevelForm::StripStep>(this));
  // The bar is dragged by itself, its panel and its label.
  for (TControl* c :
       {static_cast<TControl*>(this), static_cast<TControl*>(Panel1), static_cast<TControl*>(LabelWord)}) {
    c->OnMouseDown = TMouseEvent::Bind<&TLevelForm::BarMouseDown>(this);
    c->OnMouseMove = TMouseMoveEvent::Bind<&TLevelForm::BarMouseMove>(this);
  }
  StripDirection = 1;
  SetClientWidth(Panel1->Width());
  SetClientHeight(Panel1->Height() + SBtnDesign->Height());
  TRTIBuilder* builder = CurrentBuilder();
  if (builder && builder->GetController()) {
    FController = builder->GetController();
    FController->AddStateNotify(TStateNotifyEvent::Bind<&TLevelForm::StateNotify>(this));
    FController->AddDesignPermission(TDesignPermissionEvent::Bind<&TLevelForm::DesignPermission>(this));
  }
}

TLevelForm::~TLevelForm() {
  TRTIBuilder* builder = CurrentBuilder();
  if (FController && builder && builder->GetController() == FController) {
    FController->RemoveStateNotify(TStateNotifyEvent::Bind<&TLevelForm::StateNotify>(this));
    FController->RemoveDesignPermission(TDesignPermissionEvent::Bind<&TLevelForm::DesignPermission>(this));
  }
}

void TLevelForm::StripStep(TObject*) {
  if (LabelWord->Left() < 3) StripDirection = 1;
  if (LabelWord->Left() + LabelWord->Width() > Panel1->Width() - 2) StripDirection = -1;
  LabelWord->SetLeft(LabelWord->Left() + StripDirection);
}

void TLevelForm::DesignClick(TObject*) {
  if (TRTIBuilder* builder = CurrentBuilder()) builder->SetState(1);
}

void TLevelForm::StateNotify(TStateChangeType OldState, TStateChangeType NewState, bool After) {
  if (OldState == 0 && NewState == 1 && !After) {
    VisibleBeforeDesign = Visible();
    Hide();
  } else if (OldState == 1 && NewState == 0 && !After) {
    if (VisibleBeforeDesign) Show();
  } else if (OldState == 1 && NewState == 0 && After) {
    Timer1->SetEnabled(true);
  }
}

void TLevelForm::DesignPermission(TComponent* Root, bool& Accept) {
  if (Root == this) Accept = false;
}

void TLevelForm::DoShow() {
  Timer1->SetEnabled(true);
  TForm::DoShow();
}

void TLevelForm::DoHide() {
  Timer1->SetEnabled(false);
  TForm::DoHide();
}

void TLevelForm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

void TLevelForm::Activate() {
  Panel1->SetColor(TColor(0xCFFFFF));
  TForm::Activate();
}

void TLevelForm::Deactivate() {
  Panel1->SetColor(TColor(0x0CCCCC));
  TForm::Deactivate();
}

void TLevelForm::WndProc(TMessage& Message) {
  // A modal window disables the others; the bar stays usable.
  if (Message.Msg == WM_ENABLE && Message.WParam == 0) {
    TForm::WndProc(Message);
    SetEnabled(true);
    return;
  }
  TForm::WndProc(Message);
}

void TLevelForm::BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  if (auto* c = dynamic_cast<TControl*>(Sender)) DragPoint = c->ClientToScreen({X, Y});
}

void TLevelForm::BarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (!Shift.Contains(ssLeft)) return;
  auto* c = dynamic_cast<TControl*>(Sender);
  if (!c) return;
  TPoint p = c->ClientToScreen({X, Y});
  SetBounds(Left() + p.X - DragPoint.X, Top() + p.Y - DragPoint.Y, Width(), Height());
  DragPoint = p;
}

} // namespace qxkit
