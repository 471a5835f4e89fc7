#include "kit/capboard.h"

#include <algorithm>

#include "ui/popupwindow.h" // platform/ui
#include "ui/timer.h"       // platform/ui

namespace qxkit {

QX_IMPLEMENT_CLASS(TCaptionButton, "CapBoard")
QX_IMPLEMENT_CLASS(TCaptionBoard, "CapBoard")

namespace {

// A title bar lower than this is no title bar yet: the window manager has not framed the form.
const int kMinCaption = 8;
// Waits for the frame: 50 tries at 100 ms.
const int kFrameTries = 50;

} // namespace

TCaptionBoard::TCaptionBoard(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clBtnFace);
  FFrameWait = new TTimer(this);
  FFrameWait->SetEnabled(false);
  FFrameWait->SetInterval(100);
  FFrameWait->OnTimer = TNotifyEvent::Bind<&TCaptionBoard::FrameWaitTimer>(this);
}

void TCaptionBoard::BeforeDestruction() {
  AttachToForm(nullptr);
  TCustomControl::BeforeDestruction();
}

TCaptionBoard::~TCaptionBoard() {
  for (TCaptionButton* b : Buttons) b->Free();
  Buttons.clear();
}

void TCaptionBoard::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == Form) {
    // The form is going: its window procedure goes with it.
    Form = nullptr;
    FPreviousWndProc = nullptr;
    FFrameWait->SetEnabled(false);
    SetVisible(false);
  }
  Buttons.erase(std::remove(Buttons.begin(), Buttons.end(), AComponent), Buttons.end());
}

void TCaptionBoard::AttachToForm(TCustomForm* AForm) {
  if (AForm == Form) return;
  if (Form) {
    Form->WindowProc = FPreviousWndProc;
    FPreviousWndProc = nullptr;
    Form->RemoveFreeNotification(this);
    Form = nullptr;
    FFrameWait->SetEnabled(false);
    SetVisible(false);
  }
  if (!AForm) return;
  Form = AForm;
  Form->FreeNotification(this);
  FPreviousWndProc = Form->WindowProc;
  Form->WindowProc = [this](TMessage& Message) { FormMessage(Message); };
  SetPopupWindowOwner(this, Form);
  HiddenWithForm = !Form->Visible();
  RealignBoard();
  RefreshGlyphs();
}

TCaptionButton* TCaptionBoard::AddCaptionButton() {
  auto* button = new TCaptionButton(this);
  button->SetParent(this);
  button->FreeNotification(this);
  Buttons.push_back(button);
  if (Form) RealignBoard();
  if (HandleAllocated()) PostMessage(Handle(), CM_REFRESHGLYPHS, 0, 0);
  return button;
}

void TCaptionBoard::SetGlyphPainter(TCaptionGlyphPainter Painter) {
  GlyphPainter = Painter;
  RefreshGlyphs();
}

void TCaptionBoard::MeasureCaption() {
  TRect frame = GetWindowFrameRect(Form);
  int caption = Form->GetClientOrigin().Y - frame.Top;
  if (caption < kMinCaption) {
    BoardHeight = 0;
    return;
  }
  // The buttons fill the title bar less two pixels each way; room is left at the right end
  // for the manager's own three buttons (minimise, maximise, close), each about as wide as
  // the title bar is high.
  BoardHeight = caption - 4;
  ButtonTop = 1;
  ButtonHeight = BoardHeight - 2;
  ButtonWidth = ButtonHeight + 2;
  RightOffset = 3 * caption + 6;
}

void TCaptionBoard::SetBoardBounds(int Left, int Top, int Height, int Width) {
  int visible = int(std::count_if(Buttons.begin(), Buttons.end(), [](TCaptionButton* b) { return b->Visible(); }));
  int strip = visible * ButtonWidth + 2;
  // The first button stands next to the manager's buttons; an invisible one takes no room.
  int x = strip - 1 - ButtonWidth;
  for (TCaptionButton* b : Buttons) {
    b->SetBounds(x, ButtonTop, ButtonWidth, ButtonHeight);
    if (b->Visible()) x -= ButtonWidth;
  }
  SetBounds(Left + Width - RightOffset - strip, Top + (Height - BoardHeight) / 2, strip, BoardHeight);
}

void TCaptionBoard::ShowBoard(bool Show) {
  bool any = std::any_of(Buttons.begin(), Buttons.end(), [](TCaptionButton* b) { return b->Visible(); });
  SetVisible(Show && any && BoardHeight > 0);
}

void TCaptionBoard::RealignBoard() {
  if (!Form) return;
  MeasureCaption();
  if (BoardHeight <= 0) {
    // Not framed yet (the form is hidden, or the manager has not answered): try again soon.
    SetVisible(false);
    bool waiting = Form->Visible() && !HiddenWithForm && FFrameTries < kFrameTries;
    if (waiting) ++FFrameTries;
    FFrameWait->SetEnabled(waiting);
    return;
  }
  FFrameWait->SetEnabled(false);
  FFrameTries = 0;
  TRect frame = GetWindowFrameRect(Form);
  SetBoardBounds(frame.Left, frame.Top, Form->GetClientOrigin().Y - frame.Top, frame.Width());
  ShowBoard(!HiddenWithForm && Form->Visible());
  if (OnLaidOut) OnLaidOut(this);
}

void TCaptionBoard::FrameWaitTimer(TObject*) { RealignBoard(); }

void TCaptionBoard::RefreshGlyphs() {
  if (!Form || !GlyphPainter) return;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    TCaptionButton* b = Buttons[i];
    TBitmap* glyph = b->Glyph();
    // A different size first, so that the bitmap surely changes.
    glyph->SetSize(glyph->GetWidth() == 1 ? 2 : 1, glyph->GetHeight() == 1 ? 2 : 1);
    glyph->SetSize(std::max(1, b->ClientWidth() - 6), std::max(1, b->ClientHeight() - 6));
    GlyphPainter(this, int(i), b);
    b->Invalidate();
  }
}

void TCaptionBoard::FormMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      if (Message.WParam == SIZE_MINIMIZED) {
        HiddenWithForm = true;
        SetVisible(false);
      } else {
        HiddenWithForm = false;
        RealignBoard();
      }
      break;
    case WM_MOVE: RealignBoard(); break;
    case CM_SHOWINGCHANGED:
      HiddenWithForm = !Form->Visible();
      if (HiddenWithForm)
        SetVisible(false);
      else
        RealignBoard();
      break;
    default: break;
  }
  // A copy: the call may detach the board (and so replace the stored procedure).
  std::function<void(TMessage&)> previous = FPreviousWndProc;
  if (previous)
    previous(Message);
  else if (Form)
    Form->WndProc(Message);
}

void TCaptionBoard::WndProc(TMessage& Message) {
  if (Message.Msg == CM_REFRESHGLYPHS) {
    RefreshGlyphs();
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCaptionBoard::Paint() {
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

} // namespace qxkit
