// TQXMultiPage: a container of pages (TXPage) with a tab set it draws itself:
// slanted or rectangular tabs below or above the pages, a frame, and two
// scroll buttons when the tabs do not fit. Switching pages runs PageChanging
// before and PageChanged after the switch.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "forms/qxborder.h"
#include "host/qxmacobj.h"
#include "ui/buttons.h"
#include "ui/controls.h"

QX_ENUM(TTabSetPos, spDown, spUp);
QX_ENUM(TTabSetShape, shTriangle, shRectangle);

namespace qxforms {

// Message section 120 "QXMPage".
constexpr int kMultiPageSection = 120;
// Posted to itself in design state: move a control dropped on the tab set onto the current page.
constexpr UINT QXM_REPARENT = WM_USER + 208;

class TQXMultiPage;

class TXPage : public TCustomControl {
  QX_CLASS(TXPage, TCustomControl)
  explicit TXPage(TComponent* AOwner);
  void BeforeDestruction() override;
  void SetParent(TWinControl* AParent) override;
  TQXMultiPage* MultiPage() const { return FMultiPage; }

 private:
  friend class TQXMultiPage;
  friend class TTabSetString;
  TQXMultiPage* FMultiPage = nullptr;
};

// The outline of one tab: base-left, top-left, top-right, base-right.
using TTabOutline = std::array<TPoint, 4>;

class TQXMultiPage : public TCustomControl {
  QX_CLASS(TQXMultiPage, TCustomControl)
  explicit TQXMultiPage(TComponent* AOwner);
  ~TQXMultiPage() override;
  void BeforeDestruction() override;

  TBorder Border() const { return FBorder; }
  void SetBorder(TBorder V);
  TTabSetPos Style() const { return FStyle; }
  void SetStyle(TTabSetPos V);
  int TabSetSize() const { return FTabSetSize; }
  void SetTabSetSize(int V);
  TTabSetShape TabSetShape() const { return FTabSetShape; }
  void SetTabSetShape(TTabSetShape V);
  // The page titles; inserting, deleting and moving entries makes, frees and exchanges pages.
  TStrings* Pages() const;
  void SetPages(TStrings* V);
  int PageIndex() const { return FPageIndex; }
  void SetPageIndex(int V);
  std::string ActivePage() const;
  void SetActivePage(const std::string& V);
  qxhost::TQXMacroObject* PageChanged() const { return FPageChanged; }
  void SetPageChanged(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* PageChanging() const { return FPageChanging; }
  void SetPageChanging(qxhost::TQXMacroObject* V);
  bool IsPageChangedStored() const { return !FPageChanged->GetSource().empty(); }
  bool IsPageChangingStored() const { return !FPageChanging->GetSource().empty(); }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool V) { FMultiLine = V; }
  TColor TabColor() const { return FTabColor; }
  void SetTabColor(TColor V);

  int PageCount() const { return int(FPageList.size()); }
  // The page at Index; past the last raises "Page Object Error!".
  TXPage* GetPage(int Index) const;
  void NextPage();
  void PriorPage();
  // Outlines, visible range, scroll decision and button enabling.
  void RefreshTab();
  // The page and tab set rectangles from the client area and the frame.
  void Layout();

  // Geometry, for the page title editor and tests.
  int Slant() const { return FSlant; }
  int TabHeight() const { return FTabSetSize - 2; }
  TRect PageRect() const { return FPageRect; }
  TRect TabSetRect() const { return FTabSetRect; }
  const std::vector<TTabOutline>& Outlines() const { return FOutlines; }
  int FirstVisibleTab() const { return FFirstTab; }
  int LastVisibleTab() const { return FLastTab; }
  bool ScrollButtonsShown() const { return FButtonsShown; }
  bool TabsHidden() const { return FTabsHidden; }
  TSpeedButton* LeftButton() const { return FLeftButton; }
  TSpeedButton* RightButton() const { return FRightButton; }
  // Fired after every switch.
  TNotifyEvent OnChange;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return this; }
  void Loaded() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DefaultHandler(TMessage& Message) override;
  void FontChanged() override;

 private:
  friend class TXPage;
  friend class TTabSetString;
  void ComputeOutlines();
  void LayoutPages();
  int TabWidth(int Index) const;
  void ComputeVisibleRange();
  void DecideScroll();
  void DecideScrollOnAdd();
  void PlaceButtons();
  void EnableButtons();
  TRect PageBounds() const;
  void ShowPage(int Index);
  void ScrollBy(int Delta);
  void ScrollLeft(TObject*) { ScrollBy(-1); }
  void ScrollRight(TObject*) { ScrollBy(1); }
  void DesignModified();
  void ExpressionChanged(TObject*) { DesignModified(); }
  // Outline of tab Index moved to where it is drawn.
  TTabOutline DrawnOutline(int Index) const;
  void DrawTab(int Index, bool Current);
  void AddLoadedPage(TXPage* P);
  void RemovePage(TXPage* P);
  bool Reading() const;

  TBorder FBorder = bdLowered;
  TTabSetPos FStyle = spDown;
  int FTabSetSize = 25;
  TTabSetShape FTabSetShape = shTriangle;
  int FPageIndex = 0;
  qxhost::TQXMacroObject* FPageChanged = nullptr;
  qxhost::TQXMacroObject* FPageChanging = nullptr;
  bool FMoveable = true;
  bool FMultiLine = false;
  TColor FTabColor = clBtnShadow;

  bool FRecomputing = false;
  TRect FPageRect, FTabSetRect;
  int FOuterKind = 0;
  bool FInnerFrame = false;
  TSpeedButton* FLeftButton = nullptr;
  TSpeedButton* FRightButton = nullptr;
  bool FButtonsShown = false;
  int FFirstTab = 0, FLastTab = 0;
  int FSlant = 0;
  std::vector<TXPage*> FPageList;
  std::unique_ptr<TStrings> FPages;
  std::vector<TTabOutline> FOutlines;
  bool FCreating = true;
  bool FTabsHidden = false;
  bool FAssigning = false;
  bool FLoadingPages = false;
  int FStreamedPageIndex = 0;
};

} // namespace qxforms
