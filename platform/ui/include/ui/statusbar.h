// The status bar with its panels.
#pragma once
#include <memory>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

QX_ENUM(TStatusPanelStyle, psText, psOwnerDraw);
QX_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised);

class TCustomStatusBar;

class TStatusPanel : public TCollectionItem {
  QX_CLASS(TStatusPanel, TCollectionItem)
  explicit TStatusPanel(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel V);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle V);

 private:
  std::string FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
};

class TStatusPanels : public TCollection {
  QX_CLASS(TStatusPanels, TCollection)
  // ItemClass: TStatusPanel (when null) or a class derived from it.
  explicit TStatusPanels(TCustomStatusBar* StatusBar, TClass ItemClass = nullptr);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TCustomStatusBar* FStatusBar;
};

QX_EVENT(TDrawPanelEvent, void(TCustomStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect));

// The status bar without published properties (TStatusBar publishes them). Each panel's part
// ends at the running sum of the panel widths, the last one at the right edge; at most
// MaxPanels panels are shown, and a bar without panels shows one empty part. A size change
// does not realign the bar's children; it runs OnResize unless the bar is being loaded.
class TCustomStatusBar : public TCustomControl {
  QX_CLASS(TCustomStatusBar, TCustomControl)
  explicit TCustomStatusBar(TComponent* AOwner) : TCustomStatusBar(AOwner, nullptr) {}
  using TPanelsMaker = TStatusPanels* (*)(TCustomStatusBar* StatusBar);
  ~TCustomStatusBar() override;
  static constexpr int MaxPanels = 128;
  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* V) { FPanels->Assign(V); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool V);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& V);
  bool SizeGrip() const { return FSizeGrip; }
  // The window is made again for the new setting.
  void SetSizeGrip(bool V);
  // The parts shown: the panels up to MaxPanels, one part without panels.
  int PartCount() const;
  // Right edge of part Index.
  int PartRight(int Index) const;
  // Where panel Index is drawn (inside its part, past the 2-pixel gap after the part before
  // it); an empty rectangle for a panel that is not shown.
  TRect PanelRect(int Index) const;
  // The panel at a client point, -1 when none.
  int PanelAt(TPoint P) const;
  TDrawPanelEvent OnDrawPanel;

 protected:
  // MakePanels: makes the panel collection (TStatusPanels of TStatusPanel items when null).
  TCustomStatusBar(TComponent* AOwner, TPanelsMaker MakePanels);
  void Paint() override;
  void Resize() override;
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

 private:
  friend struct TStatusBarMessages;
  friend class TStatusPanels;
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false, FSizeGrip = true;
  std::string FSimpleText;
};

class TStatusBar : public TCustomStatusBar {
  QX_CLASS(TStatusBar, TCustomStatusBar)
  explicit TStatusBar(TComponent* AOwner) : TCustomStatusBar(AOwner) {}
};
