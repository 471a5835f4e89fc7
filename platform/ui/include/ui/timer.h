// Timers: a hidden window that receives WM_TIMER.
#pragma once
#include "ui/controls.h"

// Keeps an enabled flag and an interval beside a notify event; a new object starts out enabled,
// with an interval of 1000 and FWindowHandle still 0.
class TTimer : public TComponent {
  QX_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  void BeforeDestruction() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t V);
  // Public, so it can also be assigned directly, and then SetOnTimer does not run.
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent V);
  TNotifyEvent GetOnTimer() const { return OnTimer; }

 protected:
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  HWND FWindowHandle = 0;
};
