// Bevels: lines and boxes drawn in the 3D colours.
#pragma once
#include "extctrls.h"

QX_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);
QX_ENUM(TBevelStyle, bsLowered, bsRaised);

class TBevel : public TGraphicControl {
  QX_CLASS(TBevel, TGraphicControl)
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape V);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle V);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// A picture on its parent: drawn at the top left, centred or stretched over the control.
class TImage : public TGraphicControl {
  QX_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* V) { FPicture->Assign(V); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V);
  // Where the picture goes in the client area.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  TPicture* FPicture;
  bool FAutoSize = false, FCenter = false, FStretch = false, FTransparent = false;
};

QX_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern);
QX_EVENT(TCanResizeEvent, void(TObject* Sender, int& NewSize, bool& Accept));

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
