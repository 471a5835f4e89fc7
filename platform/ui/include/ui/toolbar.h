// Tool bars with their buttons, and the tool window base that draws edges around tool and cool bars.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

// Builds a tool bar in three layers: a window base that holds the edge settings, a bar derived
// from it, and graphic buttons that sit on the bar. The bar lists its controls in FButtons and
// their rectangles in FSlots, while a button points back through FToolBar. Bar and button are
// friends of each other, so a change to the private state of one can affect the other. Image
// lists, menus and controls are held by plain pointers, which do not own them.
QX_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom);
QX_SET(TEdgeBorders, TEdgeBorder);
QX_ENUM(TEdgeStyle, esNone, esRaised, esLowered);

class TToolWindow : public TCustomControl {
  QX_CLASS(TToolWindow, TCustomControl)
  explicit TToolWindow(TComponent* AOwner);
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders V);
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle V);
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle V);
  void AdjustClientRect(TRect& Rect) override;
  TRect GetClientRect() const override;

 protected:
  // Lays the children out again, then asks for a repaint. An override that does not call this
  // version has to see to both itself.
  virtual void EdgesChanged() {
    Realign();
    Invalidate();
  }
  void PaintEdges();
  int EdgeSize() const; // pixels each bordered side takes
  // These three fields are protected, so a descendant can write them directly, but the setters are
  // then bypassed. By default all four sides are bordered, with a raised inner edge and a lowered
  // outer one.
  TEdgeBorders FEdgeBorders = TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom};
  TEdgeStyle FEdgeInner = esRaised, FEdgeOuter = esLowered;
};

// ---- Tool bar ----------------------------------------------------------------------------------
class TCustomToolBar;
QX_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider);

class TCustomToolButton : public TGraphicControl {
  QX_CLASS(TCustomToolButton, TGraphicControl)
  explicit TCustomToolButton(TComponent* AOwner);
  ~TCustomToolButton() override;
  // Null as long as the button is on no bar, so test it before use.
  TCustomToolBar* ToolBar() const { return FToolBar; }
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle V);
  bool Down() const { return FDown; }
  void SetDown(bool V);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool V);
  bool AllowAllUp() const { return FAllowAllUp; }
  // Only stores the flag: neither this button nor its group changes state, and no repaint is
  // requested.
  void SetAllowAllUp(bool V) { FAllowAllUp = V; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool V);
  bool Marked() const { return FMarked; }
  void SetMarked(bool V);
  // Belongs to a single button; Wrapable is the separate setting for the whole bar.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool V);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* V);
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* V);
  // Both separator styles count, so code that must treat tbsDivider differently has to look at
  // Style.
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  int Index() const; // position on the bar, -1 when on none
  // Shows the drop-down menu under the button; answers whether one was shown.
  bool CheckMenuDropdown();
  void Click() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  bool Pressed() const { return FPressed; }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;

 private:
  friend class TCustomToolBar;
  friend struct TToolButtonMessages;
  void BarMessage(TMessage& M); // what the bar needs to know of the button's own messages
  void RaiseGroupSiblings();
  TCustomToolBar* FToolBar = nullptr;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false, FGrouped = false, FAllowAllUp = false, FIndeterminate = false, FMarked = false;
  bool FWrap = false, FPressed = false, FInside = false;
  // An image index of -1 is the starting value, so a new button refers to no image, since 0 would
  // already be a valid index.
  int FImageIndex = -1, FUpdateCount = 0;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
};

class TCustomToolBar : public TToolWindow {
  QX_CLASS(TCustomToolBar, TToolWindow)
  explicit TCustomToolBar(TComponent* AOwner);
  ~TCustomToolBar() override;
  void BeforeDestruction() override;
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int V);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int V);
  TCustomImageList* Images() const { return FImages; }
  // The three image setters pass their own field by reference to SetImageList, so one routine
  // replaces whichever list is meant.
  void SetImages(TCustomImageList* V) { SetImageList(FImages, V); }
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* V) { SetImageList(FDisabledImages, V); }
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* V) { SetImageList(FHotImages, V); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool V);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool V);
  bool List() const { return FList; }
  void SetList(bool V);
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool V);
  int Indent() const { return FIndent; }
  void SetIndent(int V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  // Counts every entry of FButtons, which holds TControl pointers and so can include controls that
  // are not tool buttons.
  int ButtonCount() const { return int(FButtons.size()); }
  // Answers a plain TControl; check the actual class before using members of TCustomToolButton.
  TControl* Buttons(int Index) const;
  int RowCount() const { return FRowCount; }
  // Moves the control at OldIndex to the place its new position indicates; true when it moved.
  bool ReorderButton(int OldIndex, int ALeft, int ATop);
  // Places every control on the bar again (size of the buttons, wrapping, positions).
  void UpdateLayout();
  // Width a control takes on the bar, and the slot rectangle of button Index.
  int SlotWidth(TControl* C) const;
  // Checked against the size of FSlots, not of FButtons. An Index of -1 turns into a huge size_t,
  // so at() throws std::out_of_range for it just as for an index past the end.
  TRect SlotRect(int Index) const { return FSlots.at(size_t(Index)); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Null when no button is hot, which is also the state of a new bar.
  TCustomToolButton* HotButton() const { return FHot; }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DefaultHandler(TMessage& M) override;
  void Resize() override;
  void EdgesChanged() override;

 private:
  friend class TCustomToolButton;
  friend struct TToolButtonMessages;
  void SetImageList(TCustomImageList*& Field, TCustomImageList* V);
  void ControlListChange(TControl* C, bool Inserting);
  // The bounds come in by reference, so the bar can alter what the button asked for before the
  // caller goes on with them.
  void ButtonBoundsChanging(TCustomToolButton* B, int& ALeft, int& ATop, int& AWidth, int& AHeight);
  void RecalcButtonSize();
  // Wrap points and positions for a row width; answers the extent of the buttons.
  TSize Arrange(int RowWidth, bool Place);
  bool IsVisibleButton(TControl* C) const;
  // Destroying this vector deletes no control; an entry must be taken out before its control is
  // gone, or the pointer dangles.
  std::vector<TControl*> FButtons;
  std::vector<TRect> FSlots;
  TCustomImageList *FImages = nullptr, *FDisabledImages = nullptr, *FHotImages = nullptr;
  // FRowCount starts at 1, so RowCount answers 1 on a new bar even though ButtonCount is 0.
  int FButtonWidth = 23, FButtonHeight = 22, FIndent = 0, FRowCount = 1, FUpdating = 0;
  bool FFlat = false, FShowCaptions = false, FList = false, FWrapable = true, FAutoSize = false;
  TCustomToolButton* FHot = nullptr;
};

// The published tool button and tool bar of the class library.
class TToolButton : public TCustomToolButton {
  // Adds only its class entry and a constructor that forwards the owner; the behaviour is all
  // inherited from TCustomToolButton.
  QX_CLASS(TToolButton, TCustomToolButton)
  explicit TToolButton(TComponent* AOwner) : TCustomToolButton(AOwner) {}
};

class TToolBar : public TCustomToolBar {
  QX_CLASS(TToolBar, TCustomToolBar)
  explicit TToolBar(TComponent* AOwner) : TCustomToolBar(AOwner) {}
};
