// The timer that runs a command-language text on every tick, and the progress
// gauge drawn as text, bars, pie or needle with its percentage XOR-ed on top.
#pragma once

#include <memory>

#include "host/qxmacobj.h"
#include "ui/controls.h"
#include "ui/graphics.h"
#include "ui/timer.h"

namespace qxcontrols {

class TQXTimer : public TTimer {
  QX_CLASS(TQXTimer, TTimer)
  explicit TQXTimer(TComponent* AOwner);
  ~TQXTimer() override;
  qxhost::TQXMacroObject* Fun() const { return FFun.get(); }
  void SetFun(qxhost::TQXMacroObject* V);
  bool IsFunStored() const { return !FFun->GetSource().empty(); }
  // The timer's own event, called after Fun on each tick.
  TNotifyEvent OnTimerEvent;
  // One tick: Fun (a run that ends in an error disables the timer), then OnTimer.
  void Tick(TObject* Sender);

 private:
  std::unique_ptr<qxhost::TQXMacroObject> FFun;
};

QX_ENUM(TGaugeKind, gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle);
QX_ENUM(TBorder, bdLowered, bdRaised, bdNormal, bdFrame);

class TQXGauge : public TGraphicControl {
  QX_CLASS(TQXGauge, TGraphicControl)
  explicit TQXGauge(TComponent* AOwner);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TGaugeKind Kind() const { return FKind; }
  void SetKind(TGaugeKind V);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int V);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int V);
  int Progress() const { return FProgress; }
  void SetProgress(int V);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool V);
  TBorder Border() const { return FBorder; }
  void SetBorder(TBorder V);
  TColor GaugeColor() const { return FColor; }
  void SetGaugeColor(TColor V);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }

  int PercentDone() const;
  // Progress plus N (clamped), shown at once.
  void AddProgress(int N);
  // The whole gauge drawn into Target (sized to the control): what a paint shows.
  void Render(TBitmap& Target);

 protected:
  void Paint() override;

 private:
  void Changed();
  TGaugeKind FKind = gkHorizontalBar;
  int FMinValue = 0, FMaxValue = 100, FProgress = 0;
  bool FShowText = true, FMoveable = true;
  TBorder FBorder = bdLowered;
  TColor FColor = clBlue, FBackColor = clWhite;
};

} // namespace qxcontrols
