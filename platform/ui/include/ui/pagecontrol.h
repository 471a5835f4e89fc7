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
  friend struct TPageControlMessages;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

QX_ENUM(TTabPosition, tpTop, tpBottom);

class TCustomTabControl;

// The tab captions of a tab control, each with an object. A request for an item that does not
// exist raises EListError "Tab control access error" and changes nothing.
class TTabStrings : public TStrings {
  QX_CLASS(TTabStrings, TStrings)
  explicit TTabStrings(TCustomTabControl* Control) : FControl(Control) {}
  std::string Get(int Index) const override;
  int GetCount() const override { return int(FItems.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  bool Updating() const { return FUpdating; }

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  void Check(int Index, int Limit) const;
  TCustomTabControl* FControl;
  std::vector<std::pair<std::string, TObject*>> FItems;
  bool FUpdating = false;
};

// A row (or rows) of tabs without pages: the program shows what the selected tab stands for.
// Publishes nothing; TTabControl and the family's tab controls publish what they offer.
class TCustomTabControl : public TCustomControl {
  QX_CLASS(TCustomTabControl, TCustomControl)
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;
  TStrings* Tabs() const;
  void SetTabs(TStrings* V);
  // Writing the selection from code runs neither OnChanging nor OnChange.
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int V);
  // A fixed tab size in pixels, 0 for the caption's; negative values raise EInvalidOperation.
  int16_t TabWidth() const { return FTabWidth; }
  void SetTabWidth(int16_t V);
  int16_t TabHeight() const { return FTabHeight; }
  void SetTabHeight(int16_t V);
  // Rows of tabs; turning MultiLine off turns ScrollOpposite off, turning ScrollOpposite on
  // turns MultiLine on.
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool V);
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool V);
  // Tabs light up under the mouse (not while the control is designed).
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool V);
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition V);
  // The tab lit under the mouse, -1 for none.
  int HotIndex() const { return FHotIndex; }
  int RowCount();
  // The tab of a tab index, in client coordinates; empty when there is none.
  TRect TabRect(int Index);
  int IndexOfTabAt(int X, int Y);
  std::vector<std::string> TabCaptions() const;
  void AdjustClientRect(TRect& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  friend class TTabStrings;
  friend struct TTabControlMessages;
  // OnChanging's answer, AllowChange starting as true.
  virtual bool CanChange();
  virtual void Change();
  // A tab chosen by the user: asks, then reports.
  void Select(int Index);
  // The captions changed: selection kept in range, tabs laid out again.
  virtual void TabsChanged();
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Paint() override;
  void BoundsChanged() override;
  void SetHotIndex(int V);
  void LayoutChanged(); // tabs measured again, children realigned, repainted

 private:
  void Layout();
  std::unique_ptr<TTabStrings> FTabs;
  int FTabIndex = -1;
  int16_t FTabWidth = 0, FTabHeight = 0;
  bool FMultiLine = false, FScrollOpposite = false, FHotTrack = false;
  TTabPosition FTabPosition = tpTop;
  int FHotIndex = -1;
  bool FLaidOut = false;
  int FRows = 1;
  std::vector<TRect> FRects;
};

// A tab control whose tabs select one of its pages: every sheet with a visible
// tab has one tab (its caption, the sheet as the tab's object). A tab chosen
// by the user asks OnChanging and reports with OnChange; pages chosen by the
// program raise no events.
class TPageControl : public TCustomTabControl {
  QX_CLASS(TPageControl, TCustomTabControl)
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  void BeforeDestruction() override;
  int PageCount() const { return int(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* V);
  int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int V);
  // The page of a visible tab index becomes the active one (no events).
  void SetTabIndex(int V);
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);

 protected:
  void Loaded() override;
  // The tab the user chose: its page becomes the active one, then OnChange.
  void Change() override;

 private:
  friend class TTabSheet;
  friend struct TPageControlMessages;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void ShowActive();
  // The tabs made again from the pages, the active page's tab selected.
  void SyncTabs();
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

class TTabControl : public TCustomTabControl {
  QX_CLASS(TTabControl, TCustomTabControl)
  explicit TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}
};
