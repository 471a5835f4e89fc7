// The clock control: its face, hands and digital text drawn off screen once a
// second, its elliptic window, and the single clock window.
#include "controls/qxclock.h"

#include <cmath>

#include "qxfw/qxdialogform.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/calendar.h"

namespace qxcontrols {

namespace {

// Splits a single reading of Now, so the parts belong to the same moment; separate readings could
// straddle a change of minute or hour.
void CurrentTime(int& H, int& M, int& S, int& MS) { DecodeTime(Now(), H, M, S, MS); }

// The class library's rounding: to the nearest integer, halves to even.
int Round(double V) { return int(std::nearbyint(V)); }

// The leading colon is part of the result: 7 gives ":07" and 42 gives ":42".
std::string TwoDigits(int V) { return (V < 10 ? ":0" : ":") + std::to_string(V); }

// Returns a reference so that the form's constructor and destructor can set and clear the pointer
// through it.
TClockFrmForm*& TheClockWindow() {
  static TClockFrmForm* window = nullptr;
  return window;
}

} // namespace

// The hour is not padded, minutes and seconds are. 13:05:09 gives "13:05:09" in 24-hour mode and
// "1:05:09 PM" otherwise, or "1:05 PM" without seconds.
std::string ClockTimeText(int Hour, int Minute, int Second, bool Mode24, bool SecVisible) {
  int shown = Hour;
  if (!Mode24) {
    shown = Hour % 12;
    // Midnight and noon both leave remainder 0 and are shown as 12. The suffix is taken from the
    // untouched Hour, so 0 gives "12:00 AM" and 12 gives "12:00 PM".
    if (shown == 0) shown = 12;
  }
  std::string text = std::to_string(shown) + TwoDigits(Minute);
  if (SecVisible) text += TwoDigits(Second);
  if (!Mode24) text += Hour >= 12 ? " PM" : " AM";
  return text;
}

// ---- TQXClock ----------------------------------------------------------------------------------------

TQXClock::TQXClock(TComponent* AOwner)
    : TCustomControl(AOwner), FBuffer(std::make_unique<TBitmap>()), FBitmap(std::make_unique<TPicture>()) {
  SetColor(clBtnFace);
  // Also sets the centre and radius for the first time, here 50, 50 and 50.
  SetBounds(Left(), Top(), 100, 100);
  FBitmap->OnChange = [this](TPicture*) { Invalidate(); };
}

TQXClock::~TQXClock() = default;

// The centre and radius used by all the drawing code are derived here. The radius is half the
// shorter side: 150 by 100 gives centre (75, 50) and radius 50.
void TQXClock::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Must be worked out before the base call, after which Width and Height already hold the new
  // size.
  const bool resized = AWidth != Width() || AHeight != Height();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  FCenterX = AWidth / 2;
  FCenterY = AHeight / 2;
  FRadius = AHeight < AWidth ? AHeight / 2 : AWidth / 2;
  if (resized)
    UpdateShape();
  else
    Invalidate();
}

// Null removes the graphic, and PaintTo then fills the background with the control's colour.
void TQXClock::SetBitmap(TPicture* V) {
  if (V)
    FBitmap->Assign(V);
  else
    FBitmap->SetGraphic(nullptr);
  Invalidate();
}

// True selects the round face with hands, false the framed digital text. The window's outline
// depends on it too, so a repaint alone would not be enough.
void TQXClock::SetStyle(bool V) {
  if (V == FStyle) return;
  FStyle = V;
  UpdateShape();
}

void TQXClock::SetMode(bool V) {
  if (V == FMode) return;
  FMode = V;
  ComposeTimeText();
  Invalidate();
}

void TQXClock::SetNumVisible(bool V) {
  if (V == FNumVisible) return;
  FNumVisible = V;
  Invalidate();
}

// There is no early return for an unchanged value, because CreateWnd passes the current one to
// start the timer on a new window. Without a handle only the flag is stored.
void TQXClock::SetRunning(bool V) {
  if (HandleAllocated()) {
    if (V) {
      // Setting a timer with an id already in use on the same window replaces it, so repeated
      // calls do not add ticks.
      SetTimer(Handle(), 1, 1000);
    } else {
      // Freezes the time that ShownTime reports while the clock is stopped.
      CurrentTime(FStoppedHour, FStoppedMinute, FStoppedSecond, FStoppedMSec);
      KillTimer(Handle(), 1);
    }
  }
  FRunning = V;
}

// Reads the system clock even when the display is stopped, as do Minute and Second. Each call
// takes its own reading, so the three values may come from different moments.
int TQXClock::Hour() const {
  int h, m, s, ms;
  CurrentTime(h, m, s, ms);
  return h;
}

int TQXClock::Minute() const {
  int h, m, s, ms;
  CurrentTime(h, m, s, ms);
  return m;
}

int TQXClock::Second() const {
  int h, m, s, ms;
  CurrentTime(h, m, s, ms);
  return s;
}

void TQXClock::ShownTime(int& H, int& M, int& S) const {
  if (FRunning) {
    int ms;
    CurrentTime(H, M, S, ms);
  } else {
    H = FStoppedHour;
    M = FStoppedMinute;
    S = FStoppedSecond;
  }
}

// The base call comes first because both the region and the timer need the window handle.
void TQXClock::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateShape();
  SetRunning(FRunning);
}

// The region and timer are released while the handle still exists; the base call then destroys the
// window.
void TQXClock::DestroyWnd() {
  SetWindowEllipticRegion(this, nullptr);
  if (HandleAllocated()) KillTimer(Handle(), 1);
  TCustomControl::DestroyWnd();
}

void TQXClock::WndProc(TMessage& Message) {
  // Id 1 is the timer started in SetRunning. Other timers go on to the base class.
  if (Message.Msg == WM_TIMER && Message.WParam == 1) {
    if (!FStyle) ComposeTimeText();
    Invalidate();
    return;
  }
  // A window destroyed along with its parent gets this message too, so the timer is also stopped
  // here.
  if (Message.Msg == WM_DESTROY && HandleAllocated()) KillTimer(Handle(), 1);
  TCustomControl::WndProc(Message);
}

void TQXClock::UpdateShape() {
  // The rectangle reaches one pixel beyond the circle on each side: centre 50, 50 with radius 50
  // gives -1, -1, 101, 101.
  FRegion = FStyle
                ? TRect{FCenterX - FRadius - 1, FCenterY - FRadius - 1, FCenterX + FRadius + 1, FCenterY + FRadius + 1}
                : TRect{};
  if (!HandleAllocated()) return;
  SetWindowEllipticRegion(this, FStyle ? &FRegion : nullptr);
  // Changing the region can uncover or cover the corners, which the parent has to paint.
  if (Parent()) Parent()->Invalidate();
  Invalidate();
}

void TQXClock::ComposeTimeText() {
  int h, m, s;
  ShownTime(h, m, s);
  FTimeText = ClockTimeText(h, m, s, FMode, FSecVisible);
}

// The whole picture is composed off screen and copied in one step, which avoids flicker on each
// tick.
void TQXClock::Paint() {
  PaintTo(FBuffer->Canvas());
  Canvas()->Draw(0, 0, FBuffer.get());
}

void TQXClock::PaintTo(TCanvas* C) {
  const int w = Width(), h = Height();
  if (FBuffer->GetWidth() != w || FBuffer->GetHeight() != h) FBuffer->SetSize(w, h);
  // Reassigned on every paint because FitDigitalText leaves its own size in the canvas font.
  C->Font().Assign(*Font());
  TGraphic* picture = FBitmap->GetGraphic();
  if (!picture || picture->GetEmpty()) {
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(Color());
    C->FillRect(TRect{0, 0, w, h});
  } else {
    C->StretchDraw(TRect{0, 0, w, h}, picture);
  }
  if (FStyle) {
    C->Pen().SetColor(clBtnFace);
    C->Brush().SetColor(clBtnFace);
    C->Brush().SetStyle(bsClear);
    C->Rectangle(0, 0, w, h);
    const int cx = FCenterX, cy = FCenterY, r = FRadius;
    C->Pen().SetColor(clGray);
    // Arcs run counter-clockwise from the first point to the second, so top to bottom draws the
    // left half. The later pair, bottom to top, draws the right half.
    C->Arc(cx - r, cy - r, cx + r, cy + r, cx, cy - r, cx, cy + r);
    C->Pen().SetColor(clWhite);
    C->Arc(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, cx, cy - r + 1, cx, cy + r - 1);
    C->Pen().SetColor(clGray);
    C->Arc(cx - r, cy - r, cx + r, cy + r, cx, cy + r, cx, cy - r);
    C->Pen().SetColor(clWhite);
    C->Arc(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, cx, cy + r - 1, cx, cy - r + 1);
    DrawFace(C);
    DrawHands(C);
  } else {
    C->Pen().SetColor(clGray);
    C->Brush().SetStyle(bsClear);
    C->Rectangle(0, 0, w, h);
    C->Pen().SetColor(clWhite);
    C->Rectangle(1, 1, w - 1, h - 1);
    // Has to precede TextOut: it sets the text, its position and the font size.
    FitDigitalText(C);
    C->Brush().SetStyle(bsClear);
    C->TextOut(FTextX, FTextY, FTimeText);
  }
}

void TQXClock::DrawFace(TCanvas* C) {
  // Saved and restored at the end, because DrawHands uses the same canvas and must not inherit the
  // XOR pen.
  const int oldSize = C->Font().GetSize();
  const TPenMode oldMode = C->Pen().GetMode();
  const TColor oldBrush = C->Brush().GetColor();
  const TBrushStyle oldStyle = C->Brush().GetStyle();
  C->Pen().SetMode(pmXor);
  // The ring of marks and their size scale with the radius. Radius 50 gives a ring of 40, s of 4,
  // font size 8 and d of 3 after integer division.
  const int r1 = FRadius < 60 ? Round(FRadius * 0.8) : Round(FRadius * 0.77);
  const int s = r1 / 10;
  C->Font().SetSize(2 * s);
  const int d = s * 19 / 20;
  for (int i = 0; i < 12; ++i) {
    // Angles run clockwise from twelve o'clock in steps of 30 degrees. The cosine is subtracted
    // because y grows downward, so i = 3 lands directly right of the centre.
    const double a = i * M_PI / 6;
    const int x = FCenterX + Round(std::sin(a) * r1);
    const int y = FCenterY - Round(std::cos(a) * r1);
    if (FNumVisible) {
      C->Brush().SetStyle(bsClear);
      C->TextOut(x - d, y - s * 17 / 10, std::to_string(i == 0 ? 12 : i));
    } else {
      C->Brush().SetColor(C->Font().GetColor());
      C->Brush().SetStyle(bsSolid);
      C->Ellipse(x - d, y - d, x + d, y + d);
    }
  }
  C->Font().SetSize(oldSize);
  C->Pen().SetMode(oldMode);
  C->Brush().SetColor(oldBrush);
  C->Brush().SetStyle(oldStyle);
}

void TQXClock::DrawHands(TCanvas* C) {
  C->Pen().SetColor(clNavy);
  C->Brush().SetStyle(bsClear);
  int r;
  // Without numbers the hands may be longer: radius 60 gives 80 instead of 60. Below 20 the
  // numbers make no difference; radius 10 gives 35 * 10 / 30 = 11.
  if (FRadius >= 20)
    r = FNumVisible ? FRadius : FRadius * 4 / 3;
  else
    r = (FRadius + 25) * FRadius / 30;
  int hh, mm, ss;
  ShownTime(hh, mm, ss);
  auto at = [this](double t, double q) {
    return TPoint{FCenterX + Round(std::sin(t) * q), FCenterY - Round(std::cos(t) * q)};
  };
  // Traces a closed kite: tip, one side, tail, other side, tip again. f and b are the half-width
  // and tail length as fractions of len.
  auto hand = [&](double a, int len, double f, double b) {
    std::vector<TPoint> pts{at(a, len), at(a + M_PI / 2, len * f), at(a + M_PI, len * b), at(a - M_PI / 2, len * f),
                            at(a, len)};
    C->Polyline(pts);
    C->LineTo(pts.back().X, pts.back().Y);
  };
  hand(mm * M_PI / 30, Round(r * 0.5), 0.05, 0.125);
  // The minutes move the hour hand between marks: 3:30 gives 3.5 * 30 = 105 degrees. Hours from 13
  // on need no reduction, since they only add a full turn.
  hand((hh + mm / 60.0) * M_PI / 6, Round(r * 0.4), 0.1, 0.2);
  if (FSecVisible) {
    const TPoint tip = at(ss * M_PI / 30, Round(r * 0.55));
    C->MoveTo(FCenterX, FCenterY);
    C->LineTo(tip.X, tip.Y);
  }
}

// Grows the font in steps of 2 until the text fills one dimension, then shrinks it until it fits
// both. If growth stops at 24 and 22 fits, the final size is 18, leaving a margin.
void TQXClock::FitDigitalText(TCanvas* C) {
  const int w = Width(), h = Height();
  C->Font().SetSize(10);
  ComposeTimeText();
  while (C->TextHeight(FTimeText) < h && C->TextWidth(FTimeText) < w) C->Font().SetSize(C->Font().GetSize() + 2);
  // The lower limit ends the loop in a control too small for any text.
  while ((C->TextHeight(FTimeText) > h || C->TextWidth(FTimeText) > w) && C->Font().GetSize() > 2)
    C->Font().SetSize(C->Font().GetSize() - 2);
  C->Font().SetSize(std::max(1, C->Font().GetSize() - 4));
  // Measured again after the last size change, otherwise the text would be off centre.
  FTextX = (w - C->TextWidth(FTimeText)) / 2;
  FTextY = (h - C->TextHeight(FTimeText)) / 2;
}

QX_BEGIN_CLASS(TQXClock, "QXClock")
b.Property("Bitmap", &TQXClock::Bitmap, &TQXClock::SetBitmap);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("Style", &TQXClock::Style, &TQXClock::SetStyle).NoDefault();
b.Property("Mode", &TQXClock::Mode, &TQXClock::SetMode).NoDefault();
b.Property("NumVisible", &TQXClock::NumVisible, &TQXClock::SetNumVisible).NoDefault();
// Hour, Minute and Second are registered with a getter alone, so they cannot be assigned through
// the class description.
b.Property("Hour", &TQXClock::Hour);
b.Property("Minute", &TQXClock::Minute);
b.Property("Second", &TQXClock::Second);
b.Property("Running", &TQXClock::Running, &TQXClock::SetRunning).Default(true);
b.Property("SecVisible", &TQXClock::SecVisible, &TQXClock::SetSecVisible).Default(true);
b.Property("visible", &TQXClock::VisibleProp, &TQXClock::SetVisibleProp).Default(true);
b.Property("Moveable", &TQXClock::Moveable, &TQXClock::SetMoveable).Default(true);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
QX_END_CLASS(TQXClock)

// ---- TClockFrmForm -----------------------------------------------------------------------------------

TClockFrmForm::TClockFrmForm(TComponent* AOwner) : TForm(Application, 0) {
  (void)AOwner;
  // Recorded by the constructor itself, so ShowClockWindow need not keep the result of new.
  TheClockWindow() = this;
  qxfw::AnnounceSystemWindow(this);
  SetCaption("Clock");
  SetPosition(poScreenCenter);
  SetClientWidth(150);
  SetClientHeight(150);
  qxfw::RegisterStateChangeControl(this);
  FClock = new TQXClock(this);
  FClock->SetName("Clock");
  FClock->SetParent(this);
  // Sized explicitly because OnResize is bound only afterwards; from then on FormResize keeps the
  // clock filling the client area.
  FClock->SetBounds(0, 0, ClientWidth(), ClientHeight());
  FClock->SetVisible(true);
  OnResize = TNotifyEvent::Bind<&TClockFrmForm::FormResize>(this);
  OnClose = TCloseEvent::Bind<&TClockFrmForm::FormClose>(this);
}

TClockFrmForm::~TClockFrmForm() {
  // Cleared so that the next ShowClockWindow creates a fresh form and does not use a destroyed
  // one.
  if (TheClockWindow() == this) TheClockWindow() = nullptr;
}

void TClockFrmForm::FormResize(TObject*) {
  if (FClock) FClock->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

// Closing destroys the form instead of hiding it, which in turn runs the destructor that clears
// the window pointer.
void TClockFrmForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

QX_IMPLEMENT_CLASS(TClockFrmForm, "ClockFrm")

TClockFrmForm* ClockWindow() { return TheClockWindow(); }

// Reuses the open window if there is one, so repeated calls bring up the same clock.
void ShowClockWindow() {
  try {
    if (!TheClockWindow()) new TClockFrmForm(Application);
    TheClockWindow()->Show();
  } catch (...) {}
}

} // namespace qxcontrols
