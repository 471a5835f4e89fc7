// The status bar with its panels.
#pragma once
#include <memory>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

QX_ENUM(TStatusPanelStyle, psText, psOwnerDraw);
QX_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised);

class TStatusBar;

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
  explicit TStatusPanels(TStatusBar* StatusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TStatusBar* FStatusBar;
};

QX_EVENT(TDrawPanelEvent, void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect));

class TStatusBar : public TCustomControl {
  QX_CLASS(TStatusBar, TCustomControl)
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* V) { FPanels->Assign(V); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool V);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& V);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool V) {
    FSizeGrip = V;
    Invalidate();
  }
  // Where panel Index is drawn; the last panel reaches the right edge.
  TRect PanelRect(int Index) const;
  // The panel at a client point, -1 when none.
  int PanelAt(TPoint P) const;
  TDrawPanelEvent OnDrawPanel;

 protected:
  void Paint() override;
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

 private:
  friend class TStatusPanels;
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false, FSizeGrip = true;
  std::string FSimpleText;
};
