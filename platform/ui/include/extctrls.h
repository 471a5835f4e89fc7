// Timers (and, in later parts, the panels and shapes of this unit).
#pragma once
#include "controls.h"

class TTimer : public TComponent {
  QX_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  void BeforeDestruction() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t V);
  // This is a public field, so assigning to it directly skips SetOnTimer and whatever that setter
  // does beyond storing the handler.
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent V);
  TNotifyEvent GetOnTimer() const { return OnTimer; }

 protected:
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);
  // Member initialisers run before the constructor's body, so the timer already counts as enabled,
  // with an interval of 1000, when that body starts.
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  HWND FWindowHandle = 0;
};

QX_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace);
QX_ENUM(TPanelBorderStyle, pbsNone, pbsSingle);

// A container that draws its bevels and caption itself.
class TCustomPanel : public TCustomControl {
  QX_CLASS(TCustomPanel, TCustomControl)
  explicit TCustomPanel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut V);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut V);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int V);
  void AdjustClientRect(TRect& Rect) override;

 protected:
  void Paint() override;
  TAlignment FAlignment = taCenter;
  // The defaults describe a single raised outer bevel, one unit wide, with no inner one.
  TBevelCut FBevelInner = bvNone, FBevelOuter = bvRaised;
  int FBevelWidth = 1;
};

// Adds no state or behaviour to the base; changes to drawing or layout belong in TCustomPanel.
class TPanel : public TCustomPanel {
  QX_CLASS(TPanel, TCustomPanel)
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

QX_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle);

// A figure drawn with its own pen and brush.
class TShape : public TGraphicControl {
  QX_CLASS(TShape, TGraphicControl)
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TBrush* Brush() const { return FBrush; }
  // Hands V's content to the shape's own brush and leaves the FBrush pointer as it is. V is
  // dereferenced, so it must not be null.
  void SetBrush(TBrush* V) { FBrush->Assign(*V); }
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* V) { FPen->Assign(*V); }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType V);

 protected:
  void Paint() override;

 private:
  // Neither pointer has an initialiser, so the constructor must set both before a setter or Paint
  // uses them.
  TBrush* FBrush;
  TPen* FPen;
  TShapeType FShape = stRectangle;
};
