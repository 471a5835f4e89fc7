// A scrolling box: a container whose children may reach beyond its client area.
#pragma once
#include "ui/forms.h"

QX_ENUM(TScrollBarKindSB, sbkHorizontal, sbkVertical);

class TScrollBox;

// The range and position of one direction of a scrolling container.
class TControlScrollBar : public TPersistent {
  QX_CLASS(TControlScrollBar, TPersistent)
  TControlScrollBar() = default;
  TControlScrollBar(TScrollBox* Control, bool Horizontal) : FControl(Control), FHorizontal(Horizontal) {}
  int Increment() const { return FIncrement; }
  void SetIncrement(int V) { FIncrement = V; }
  int Margin() const { return FMargin; }
  void SetMargin(int V) { FMargin = V; }
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Range() const { return FRange; }
  void SetRange(int V);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool V) { FTracking = V; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  // Shown when visible and the range exceeds the client extent.
  bool IsScrollBarVisible() const;
  int ClientExtent() const;
  void Assign(TPersistent* Source) override;

 private:
  friend class TScrollBox;
  TScrollBox* FControl = nullptr;
  bool FHorizontal = true;
  int FIncrement = 8, FMargin = 0, FPosition = 0, FRange = 0;
  bool FTracking = false, FVisible = true;
};

class TScrollBox : public TScrollingWinControl {
  QX_CLASS(TScrollBox, TScrollingWinControl)
  explicit TScrollBox(TComponent* AOwner);
  ~TScrollBox() override;
  TControlScrollBar* HorzScrollBar() const { return FHorz.get(); }
  void SetHorzScrollBar(TControlScrollBar* V) { FHorz->Assign(V); }
  TControlScrollBar* VertScrollBar() const { return FVert.get(); }
  void SetVertScrollBar(TControlScrollBar* V) { FVert->Assign(V); }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V) { FBorderStyle = V; }
  // With AutoScroll the ranges follow the children's extent.
  void CalcAutoRange() override;
  // Moves every child by the given distance, the ranges left as they are.
  void ScrollBy(int DeltaX, int DeltaY);
  // Scrolls so that a child lies wholly inside the client area.
  void ScrollInView(TControl* AControl) override;
  // The client area leaves out the bars that show (16 pixels each).
  TRect GetClientRect() const override;
  const char* WidgetKind() const override { return "scrollbox"; }
  // The window system's bars follow ranges and positions (set by the widget layer).
  std::function<void(TScrollBox*)> OnBarsChanged;
  void BarsChanged() {
    if (OnBarsChanged) OnBarsChanged(this);
  }
  static constexpr int BarSize = 16;

 protected:
  void ChildBoundsChanged(TControl* Child) override;
  void BoundsChanged() override;

 private:
  friend struct TScrollBoxMessages;
  std::unique_ptr<TControlScrollBar> FHorz, FVert;
  bool FCalculating = false;
  TFormBorderStyle FBorderStyle = bsSingle;
};
