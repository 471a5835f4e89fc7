// The family's status bar: the class library's status bar (panels whose parts
// end at the running sum of their widths, at most 128 of them, or one simple
// text) with the family's published list. Its panels are TQXStatusPanel items
// of a TQXStatusPanels collection, whose Items the command language reads.
#pragma once

#include "ui/statusbar.h"

namespace qxcontrols {

QX_ENUM(TQXStatusPanelBevel, pbNone, pbLowered, pbRaised);
QX_ENUM(TQXStatusPanelStyle, psText, psOwnerDraw);

class TQXStatusPanel : public TStatusPanel {
  QX_CLASS(TQXStatusPanel, TStatusPanel)
  explicit TQXStatusPanel(TCollection* Collection) : TStatusPanel(Collection) {}
  TQXStatusPanelBevel Bevel() const { return TQXStatusPanelBevel(TStatusPanel::Bevel()); }
  void SetBevel(TQXStatusPanelBevel V) { TStatusPanel::SetBevel(TStatusPanelBevel(V)); }
  TQXStatusPanelStyle Style() const { return TQXStatusPanelStyle(TStatusPanel::Style()); }
  void SetStyle(TQXStatusPanelStyle V) { TStatusPanel::SetStyle(TStatusPanelStyle(V)); }
};

class TQXStatusPanels : public TStatusPanels {
  QX_CLASS(TQXStatusPanels, TStatusPanels)
  explicit TQXStatusPanels(TCustomStatusBar* StatusBar) : TStatusPanels(StatusBar, TQXStatusPanel::StaticClass()) {}
  TQXStatusPanel* Add() { return static_cast<TQXStatusPanel*>(TStatusPanels::Add()); }
  // The panel at a position (the collection's index error outside them).
  TQXStatusPanel* Items(int Index) const { return static_cast<TQXStatusPanel*>(TStatusPanels::Items(Index)); }
};

class TQXStatusBar : public TCustomStatusBar {
  QX_CLASS(TQXStatusBar, TCustomStatusBar)
  explicit TQXStatusBar(TComponent* AOwner);
  TQXStatusPanels* Panels() const { return static_cast<TQXStatusPanels*>(TCustomStatusBar::Panels()); }
};

} // namespace qxcontrols
