// Progress bars, drawn by the control itself, driven by their window messages.
#pragma once
#include <memory>
#include <vector>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

// Progress bar messages.
enum : UINT {
  PBM_SETRANGE = WM_USER + 1,
  PBM_SETPOS = WM_USER + 2,
  PBM_DELTAPOS = WM_USER + 3,
  PBM_SETSTEP = WM_USER + 4,
  PBM_STEPIT = WM_USER + 5,
  PBM_SETRANGE32 = WM_USER + 6,
  PBM_GETRANGE = WM_USER + 7,
  PBM_GETPOS = WM_USER + 8,
};
QX_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical);

// The progress bar without published properties; TProgressBar and the family's bar publish.
class TCustomProgressBar : public TCustomControl {
  QX_CLASS(TCustomProgressBar, TCustomControl)
  explicit TCustomProgressBar(TComponent* AOwner);
  int Min() const { return FMin; }
  void SetMin(int V) { SetParams(V, FMax); }
  int Max() const { return FMax; }
  void SetMax(int V) { SetParams(FMin, V); }
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Step() const { return FStep; }
  void SetStep(int V) { FStep = V; }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation V);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool V);
  void SetParams(int AMin, int AMax);
  void StepIt();
  void StepBy(int Delta);
  // The filled part of the client area for the current position.
  TRect BarRect() const;

 protected:
  void DefaultHandler(TMessage& M) override;
  void Paint() override;

 private:
  void ApplyRange(int AMin, int AMax); // as the range messages set it
  int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

class TProgressBar : public TCustomProgressBar {
  QX_CLASS(TProgressBar, TCustomProgressBar)
  explicit TProgressBar(TComponent* AOwner) : TCustomProgressBar(AOwner) {}
};
