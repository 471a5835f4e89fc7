// Scroll bars as controls of their own.
#pragma once
#include "ui/stdctrls.h"

// Scroll request codes of WM_HSCROLL / WM_VSCROLL (low word of wParam; the high word holds the
// thumb position for SB_THUMBPOSITION and SB_THUMBTRACK).
enum : UINT {
  // Up and left share one value, as do down and right, so the same switch serves both bar
  // directions; naming both twins as case labels in one switch would not compile.
  SB_LINEUP = 0,
  SB_LINELEFT = 0,
  SB_LINEDOWN = 1,
  SB_LINERIGHT = 1,
  SB_PAGEUP = 2,
  SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3,
  SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_LEFT = 6,
  SB_BOTTOM = 7,
  SB_RIGHT = 7,
  SB_ENDSCROLL = 8,
};

QX_ENUM(TScrollBarKind, sbHorizontal, sbVertical);
// Listed in the order of the SB_ codes: SB_THUMBTRACK is 5 and scTrack is the sixth name. Keep the
// two lists in step.
QX_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll);
// ScrollPos is a reference, so a handler can replace the position it is given.
QX_EVENT(TScrollEvent, void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos));

class TScrollBar : public TCustomControl {
  QX_CLASS(TScrollBar, TCustomControl)
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind V);
  int Min() const { return FMin; }
  // The position goes first and the other current values are passed along: with the defaults,
  // SetMin(10) calls SetParams(0, 10, 100), where the position lies below the new minimum.
  void SetMin(int V) { SetParams(FPosition, V, FMax); }
  int Max() const { return FMax; }
  void SetMax(int V) { SetParams(FPosition, FMin, V); }
  int Position() const { return FPosition; }
  void SetPosition(int V) { SetParams(V, FMin, FMax); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int V);
  int SmallChange() const { return FSmallChange; }
  // Only stored, without going through SetParams as the range and position setters do.
  void SetSmallChange(int V) { FSmallChange = V; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int V) { FLargeChange = V; }
  void SetParams(int APosition, int AMin, int AMax);
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  void DoScroll(TMessage& M);
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DefaultHandler(TMessage& M) override;
  void Paint() override;

 private:
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0, FSmallChange = 1, FLargeChange = 1;
};
