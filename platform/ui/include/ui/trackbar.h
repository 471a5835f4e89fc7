// Track bars, drawn by the control itself, driven by their window messages.
#pragma once
#include <memory>
#include <vector>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

// Track bar messages.
enum : UINT {
  TBM_GETPOS = WM_USER,
  TBM_GETRANGEMIN = WM_USER + 1,
  TBM_GETRANGEMAX = WM_USER + 2,
  TBM_SETTIC = WM_USER + 4,
  TBM_SETPOS = WM_USER + 5,
  TBM_SETRANGE = WM_USER + 6,
  TBM_SETRANGEMIN = WM_USER + 7,
  TBM_SETRANGEMAX = WM_USER + 8,
  TBM_CLEARTICS = WM_USER + 9,
  TBM_SETSEL = WM_USER + 10,
  TBM_SETSELSTART = WM_USER + 11,
  TBM_SETSELEND = WM_USER + 12,
  TBM_GETSELSTART = WM_USER + 17,
  TBM_GETSELEND = WM_USER + 18,
  TBM_CLEARSEL = WM_USER + 19,
  TBM_SETTICFREQ = WM_USER + 20,
  TBM_SETPAGESIZE = WM_USER + 21,
  TBM_GETPAGESIZE = WM_USER + 22,
  TBM_SETLINESIZE = WM_USER + 23,
  TBM_GETLINESIZE = WM_USER + 24,
};
QX_ENUM(TTrackBarOrientation, trHorizontal, trVertical);
QX_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth);
QX_ENUM(TTickStyle, tsNone, tsAuto, tsManual);

// The track bar without published properties; TTrackBar and the family's track bar publish.
class TCustomTrackBar : public TCustomControl {
  QX_CLASS(TCustomTrackBar, TCustomControl)
  explicit TCustomTrackBar(TComponent* AOwner);
  int Min() const { return FMin; }
  void SetMin(int V);
  int Max() const { return FMax; }
  void SetMax(int V);
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int V);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int V) { FLineSize = V; }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int V) { FPageSize = V; }
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation V);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark V) {
    FTickMarks = V;
    Invalidate();
  }
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle V) {
    FTickStyle = V;
    Invalidate();
  }
  // The selected range shown in the channel; both 0 show none.
  int SelStart() const { return FSelStart; }
  void SetSelStart(int V);
  int SelEnd() const { return FSelEnd; }
  void SetSelEnd(int V);
  // A tick mark of its own at Value (inside the range), beside the automatic ones.
  void SetTick(int Value);
  // Positions that carry a tick mark: both ends, every Frequency-th in between with tsAuto, and
  // those set with SetTick; none with tsNone.
  std::vector<int> Ticks() const;
  TNotifyEvent OnChange;

 protected:
  void DefaultHandler(TMessage& M) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Changed() override;
  void Paint() override;

 private:
  void Move(int V); // as the user moved it: clamps and reports a change
  int PosFromPoint(int X, int Y) const;
  void CheckRange(int AMin, int AMax) const;
  std::vector<int> FTicks;
  int FSelStart = 0, FSelEnd = 0;
  int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
};

class TTrackBar : public TCustomTrackBar {
  QX_CLASS(TTrackBar, TCustomTrackBar)
  explicit TTrackBar(TComponent* AOwner) : TCustomTrackBar(AOwner) {}
};
