// Splitters: a bar between aligned controls that the user drags to size them.
#pragma once
#include "ui/controls.h"

QX_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern);
QX_EVENT(TCanResizeEvent, void(TObject* Sender, int& NewSize, bool& Accept));

// The line a drag shows over a window and its children: the pixels of R
// inverted (Pattern: every other one) until it is moved or hidden. Show
// answers the line's handle (nil without a parent); Hide frees it.
void* PlatformShowDragLine(TWinControl* Parent, const TRect& R, bool Pattern);
void PlatformMoveDragLine(void* Line, const TRect& R);
void PlatformHideDragLine(void* Line);

// A bar between aligned controls that the user drags to size the control before it.
class TSplitter : public TGraphicControl {
  QX_CLASS(TSplitter, TGraphicControl)
  explicit TSplitter(TComponent* AOwner);
  ~TSplitter() override;
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool V) { FAutoSnap = V; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool V) {
    FBeveled = V;
    Invalidate();
  }
  int MinSize() const { return FMinSize; }
  void SetMinSize(int V) { FMinSize = V < 1 ? 1 : V; }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle V) { FResizeStyle = V; }
  // The control the splitter sizes: the one aligned to the same side that touches it.
  TControl* FindControl() const;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  bool Horizontal() const { return FAlign == alLeft || FAlign == alRight; }
  int SizeFor(int X, int Y) const; // the control's size for a mouse point, after the limits
  void Apply(int NewSize);
  bool FAutoSnap = true, FBeveled = false;
  int FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  TRect LineRect(int NewSize) const; // where the splitter would stand for a size
  TControl* FControl = nullptr;      // while dragging
  int FDownPos = 0, FStartSize = 0, FMaxSize = 0, FNewSize = 0;
  void* FLine = nullptr; // the drag line over the parent (rsLine, rsPattern)
};
