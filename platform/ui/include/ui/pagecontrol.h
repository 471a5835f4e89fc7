// Page controls with their tab sheets, and tab controls (a row of tabs without pages).
#pragma once
#include <memory>
#include <vector>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

class TPageControl;
QX_EVENT(TTabChangingEvent, void(TObject* Sender, bool& AllowChange));

// One page of a page control; the control shows one page at a time.
class TTabSheet : public TCustomControl {
  QX_CLASS(TTabSheet, TCustomControl)
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  void BeforeDestruction() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* V);
  int PageIndex() const;
  void SetPageIndex(int V);
  // The position of the page's tab among the visible tabs, -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool V);
  // Whether the sheet has a tab now: on a page control and TabVisible.
  bool TabShowing() const { return FPageControl && FTabVisible; }
  void SetParent(TWinControl* AParent) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

class TPageControl : public TCustomControl {
  QX_CLASS(TPageControl, TCustomControl)
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  void BeforeDestruction() override;
  int PageCount() const { return int(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* V);
  int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int V);
  // The index of the active page's tab among the visible tabs.
  int TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }
  void SetTabIndex(int V);
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  // The tab of a visible tab index, in client coordinates; empty when there is none.
  TRect TabRect(int TabIdx);
  std::vector<std::string> TabCaptions() const; // captions of the shown tabs, in order
  void AdjustClientRect(TRect& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void Loaded() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  friend class TTabSheet;
  bool CanChange();
  void Change() {
    if (OnChange) OnChange(this);
  }
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void ShowActive();
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// A row of tabs without pages: the program shows what the selected tab stands for.
class TTabControl : public TCustomControl {
  QX_CLASS(TTabControl, TCustomControl)
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;
  TStrings* Tabs() const;
  void SetTabs(TStrings* V);
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int V);
  TRect TabRect(int Index);
  std::vector<std::string> TabCaptions() const;
  void AdjustClientRect(TRect& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  void Select(int Index); // the user's choice: asks, then reports
  void TabsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FTabs;
  int FTabIndex = -1;
};
