// Tab set: a row of tabs hanging from a line at its top, as under a notebook. Tabs that do not
// fit are reached through a small scroller at the right end.
#pragma once
#include <memory>
#include <string>

#include "ui/controls.h"

QX_ENUM(TTabStyle, tsStandard, tsOwnerDraw);
QX_EVENT(TTabChangeEvent, void(TObject* Sender, int NewTab, bool& AllowChange));
QX_EVENT(TDrawTabEvent, void(TObject* Sender, TCanvas* TabCanvas, TRect R, int Index, bool Selected));
QX_EVENT(TMeasureTabEvent, void(TObject* Sender, int Index, int& TabWidth));

class TTabSet : public TCustomControl {
  QX_CLASS(TTabSet, TCustomControl)
  explicit TTabSet(TComponent* AOwner);
  ~TTabSet() override;

  TStrings* Tabs() const;
  void SetTabs(TStrings* V);
  int TabIndex() const { return FTabIndex; }
  // Asks OnChange first; an index outside -1..Count-1 raises EListError.
  void SetTabIndex(int V);
  int FirstIndex() const { return FFirstIndex; }
  void SetFirstIndex(int V);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool V);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor V) {
    FSelectedColor = V;
    Invalidate();
  }
  TColor UnselectedColor() const { return FUnselectedColor; }
  void SetUnselectedColor(TColor V) {
    FUnselectedColor = V;
    Invalidate();
  }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor V) {
    FBackgroundColor = V;
    Invalidate();
  }
  bool DitherBackground() const { return FDitherBackground; }
  void SetDitherBackground(bool V) {
    FDitherBackground = V;
    Invalidate();
  }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int V) {
    FStartMargin = V;
    Invalidate();
  }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int V) {
    FEndMargin = V;
    Invalidate();
  }
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int V) {
    FTabHeight = V;
    Invalidate();
  }
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle V) {
    FStyle = V;
    Invalidate();
  }

  // The tab under a client point, -1 for none; the rectangle of a shown tab (empty otherwise).
  int ItemAtPos(TPoint Pos);
  TRect ItemRect(int Item);
  // Number of tabs shown from FirstIndex on.
  int VisibleTabs();
  bool ScrollerShown();
  TRect ScrollerRect();
  void SelectNext(bool Direction);

  TTabChangeEvent OnChange;
  TDrawTabEvent OnDrawTab;
  TMeasureTabEvent OnMeasureTab;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Loaded() override;
  bool CanChange(int NewIndex);

 private:
  int TabWidth(int Index);
  void TabsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FTabs;
  int FTabIndex = -1, FFirstIndex = 0;
  bool FAutoScroll = true, FDitherBackground = true;
  TColor FSelectedColor = clBtnFace, FUnselectedColor = clWindow, FBackgroundColor = clBtnFace;
  int FStartMargin = 5, FEndMargin = 5, FTabHeight = 20;
  TTabStyle FStyle = tsStandard;
};
