// TTimer: a hidden window that receives WM_TIMER.
#include "ui/timer.h"

#include <algorithm>

#include "ui/forms.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // The window is made at construction, so the setters can call UpdateTimer at once.
  FWindowHandle = AllocateHWnd<TTimer, &TTimer::WndProc>(this);
}

TTimer::~TTimer() = default;

void TTimer::BeforeDestruction() {
  // FEnabled goes false first, so UpdateTimer just kills the timer. That needs the window, which
  // is therefore released afterwards.
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = 0;
  inherited::BeforeDestruction();
}

void TTimer::Loaded() {
  inherited::Loaded();
  // Setters called during reading could not start the timer; this call does, once csLoading is
  // gone.
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing first means that a change of interval or handler starts the wait anew.
  KillTimer(FWindowHandle, 1);
  // Runs only when enabled, with an interval and a handler, and not while designed or read.
  if (FEnabled && FInterval > 0 && OnTimer && !ComponentState().Contains(csDesigning) &&
      !ComponentState().Contains(csLoading))
    SetTimer(FWindowHandle, 1, FInterval);
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) return;
  // Exceptions of the handler stop here and do not leave the window procedure.
  try {
    Timer();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

void TTimer::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t V) {
  if (V == FInterval) return;
  FInterval = V;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent V) {
  OnTimer = V;
  UpdateTimer();
}

QX_BEGIN_CLASS(TTimer, "ExtCtrls")
b.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
b.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
b.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
QX_END_CLASS(TTimer)
