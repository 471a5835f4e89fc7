// Panels: containers that draw their bevels and caption themselves.
#pragma once
#include "ui/controls.h"

// The inner and outer bevels each hold their own value of this type, so the two edges can be cut
// differently.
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
  // Descendants can reach these fields directly, but a direct write bypasses the setters.
  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone, FBevelOuter = bvRaised;
  // One width serves both bevels; there is no separate inner or outer width.
  int FBevelWidth = 1;
};

// Adds no state or overrides here; painting and client-area adjustment come from TCustomPanel.
class TPanel : public TCustomPanel {
  QX_CLASS(TPanel, TCustomPanel)
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
