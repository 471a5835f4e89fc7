// Common controls drawn by the control itself: the header control, the list view, the tool
// bar with its buttons and the cool bar with its bands (unit ComCtrls).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "comctrls.h"
#include "forms.h"
#include "menus.h"

// ---- Header control ----------------------------------------------------------------------------
class THeaderControl;
QX_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
QX_ENUM(TSectionTrackState, tsTrackBegin, tsTrackMove, tsTrackEnd);

// A section stores its width but no position, so its edges depend on its place among the other
// sections. Changing the width of one section, or its index, therefore shifts the edges of those
// after it.
class THeaderSection : public TCollectionItem {
  QX_CLASS(THeaderSection, TCollectionItem)
  explicit THeaderSection(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V); // clamped into [MinWidth, MaxWidth]
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int V);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool AllowClick() const { return FAllowClick; }
  // Stores the flag without reporting a change, so no repaint follows.
  void SetAllowClick(bool V) { FAllowClick = V; }
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  // Client x of the section's left and right edge.
  int Left() const;
  // Computed on each call from Left(): a section that starts at 100 with the default width of 50
  // ends at 150, where the next one begins.
  int Right() const { return Left() + FWidth; }

 private:
  std::string FText;
  // The starting width lies inside the starting limits, so a new section satisfies the clamping
  // rule of SetWidth from the outset. -1 is no valid image index and stands for no image.
  int FWidth = 50, FMinWidth = 0, FMaxWidth = 10000, FImageIndex = -1;
  TAlignment FAlignment = taLeftJustify;
  bool FAllowClick = true;
  THeaderSectionStyle FStyle = hsText;
};

class THeaderSections : public TCollection {
  QX_CLASS(THeaderSections, TCollection)
  explicit THeaderSections(THeaderControl* HeaderControl);
  // The cast is unchecked here and in Items(), so the collection must hold nothing but
  // THeaderSection objects.
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  // Back pointer that is not owned; the control owns the collection through a unique_ptr.
  THeaderControl* FHeaderControl;
};

QX_EVENT(TSectionNotifyEvent, void(THeaderControl* HeaderControl, THeaderSection* Section));
// Width is a reference, so a handler can write back a different width while the divider is being
// tracked.
QX_EVENT(TSectionTrackEvent,
         void(THeaderControl* HeaderControl, THeaderSection* Section, int& Width, TSectionTrackState State));
// AllowDrag is a reference through which the handler gives its verdict on the move.
QX_EVENT(TSectionDragEvent,
         void(TObject* Sender, THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag));
QX_EVENT(TDrawSectionEvent,
         void(THeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Pressed));

// The mouse handlers share one gesture state, kept in the index fields at the end of the class:
// what MouseDown records has to last through MouseMove until MouseUp. The sections belong to the
// control, while the image list is only referenced.
class THeaderControl : public TCustomControl {
  QX_CLASS(THeaderControl, TCustomControl)
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections* Sections() const { return FSections.get(); }
  // V goes to Assign and its pointer is not taken over. The collection returned by Sections()
  // stays the same object, and V still belongs to the caller.
  void SetSections(THeaderSections* V) { FSections->Assign(V); }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool V) {
    FHotTrack = V;
    Invalidate();
  }
  bool DragReorder() const { return FDragReorder; }
  void SetDragReorder(bool V) { FDragReorder = V; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  TRect SectionRect(int Index) const;
  // The section at a client x, -1 past the last one.
  int SectionAt(int X) const;
  // The section whose right edge is within reach of x (the sizing zone), -1 when none.
  int DividerAt(int X) const;
  int PressedSection() const { return FPressed; }
  int HotSection() const { return FHot; }
  TSectionNotifyEvent OnSectionClick, OnSectionResize;
  TSectionTrackEvent OnSectionTrack;
  TSectionDragEvent OnSectionDrag;
  TDrawSectionEvent OnDrawSection;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // FImages points to a component with a lifetime of its own. This is where the framework
  // announces that such a component is going away, so that the pointer need not outlive it.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  // Virtual, so a descendant can draw a section differently without replacing Paint().
  virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);

 private:
  std::unique_ptr<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  bool FHotTrack = false, FDragReorder = false;
  // The section fields use -1 for none, because 0 is a valid section. They are positions and not
  // pointers, so after an insertion or deletion the same number may refer to another section.
  // FTrackOffset and FDownX are pixel values and have no such marker.
  int FPressed = -1, FHot = -1, FTracking = -1, FTrackOffset = 0, FDragFrom = -1, FDownX = 0;
  bool FDragging = false;
};

// ---- List view ---------------------------------------------------------------------------------
class TCustomListView;
class TListItems;
class TListItem;
QX_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport);
QX_ENUM(TSortType, stNone, stData, stText, stBoth);
QX_ENUM(TItemChange, ctText, ctImage, ctState);
QX_ENUM(TDisplayCode, drBounds, drIcon, drLabel, drSelectBounds);
QX_ENUM(TSearchDirection, sdLeft, sdRight, sdAbove, sdBelow, sdAll);
QX_ENUM(TItemState, isNone, isCut, isDropHilited, isFocused, isSelected, isActivating);
QX_SET(TItemStates, TItemState);
QX_ENUM(TIconArrangement, iaTop, iaLeft);
QX_ENUM(TListArrangement, arAlignBottom, arAlignLeft, arAlignRight, arAlignTop, arDefault, arSnapToGrid);

// Negative column widths: as wide as the widest text, or as the header.
enum : int { ColumnTextWidth = -1, ColumnHeaderWidth = -2 };

// FWidth has two readings: zero or more is a width in pixels, a negative value is a request to
// measure. Drawing and hit testing need RealWidth(). With ColumnTextWidth set, Width() still
// answers -1 while RealWidth() answers pixels.
class TListColumn : public TCollectionItem {
  QX_CLASS(TListColumn, TCollectionItem)
  explicit TListColumn(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  void DefineProperties(TFiler* Filer) override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V);
  // The width as set (negative for ColumnTextWidth and ColumnHeaderWidth).
  int Width() const { return FWidth; }
  void SetWidth(int V);
  // The width the column is drawn with.
  int RealWidth() const;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int V);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int V);
  int ImageIndex() const { return FImageIndex; }
  // Changed(false) reports this one column and not the whole collection. There is no test for an
  // equal value, so setting the same index again also reports a change.
  void SetImageIndex(int V) {
    FImageIndex = V;
    Changed(false);
  }
  TCustomListView* ListView() const;

 private:
  friend class TCustomListView;
  // Tells a pixel width from a measuring request: 50 gives true, while -1 and -2 give false.
  bool WidthStored() const { return FWidth >= 0; }
  std::string FCaption;
  // A new column is 50 wide with a maximum of 0, so a maximum of 0 has to be read as no limit and
  // not as a bound. This differs from THeaderSection, whose maximum starts at 10000.
  int FWidth = 50, FMinWidth = 0, FMaxWidth = 0, FImageIndex = -1;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
};

class TListColumns : public TCollection {
  QX_CLASS(TListColumns, TCollection)
  explicit TListColumns(TCustomListView* AOwner);
  // As with the header sections, the casts here and in Items() are unchecked and rely on the
  // collection holding only TListColumn objects.
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const { return static_cast<TListColumn*>(GetItem(Index)); }
  TCustomListView* Owner() const { return FOwner; }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TCustomListView* FOwner;
};

// An item lives in one TListItems and reaches its list view through that owner. Changes are framed
// by Ask and Tell: Ask belongs before the field is written, because OnChanging can refuse, and
// Tell after it, so that OnChange handlers see the new value.
class TListItem : public TPersistent {
  QX_CLASS(TListItem, TPersistent)
  explicit TListItem(TListItems* AOwner);
  ~TListItem() override;
  void Assign(TPersistent* Source) override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V);
  TStrings* SubItems() const;
  void SetSubItems(TStrings* V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int V);
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int V);
  void* Data() const { return FData; }
  void SetData(void* V);
  bool Selected() const { return FSelected; }
  void SetSelected(bool V);
  bool Focused() const { return FFocused; }
  void SetFocused(bool V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  bool Cut() const { return FCut; }
  void SetCut(bool V);
  bool DropTarget() const { return FDropTarget; }
  void SetDropTarget(bool V);
  // The item has no index field, so its position must be looked up through the owner. It changes
  // when earlier items are inserted or deleted and when the list is sorted; do not keep it across
  // such calls.
  int Index() const;
  // Where the item stands in the icon views (client coordinates of its cell).
  TPoint Position() const;
  void SetPosition(const TPoint& V);
  // The list frees the item, so no pointer to it may be used after this call.
  void Delete();
  void MakeVisible(bool PartialOK);
  bool EditCaption();
  void CancelEdit();
  TRect DisplayRect(TDisplayCode Code) const;
  void Update();
  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;

 private:
  friend class TListItems;
  friend class TCustomListView;
  bool Ask(TItemChange Change);       // OnChanging: false refuses
  void Tell(TItemChange Change);      // OnChange and a repaint
  bool SetState(bool& Field, bool V); // common path of the state flags
  TListItems* FOwner;
  std::string FCaption;
  // Owned by the item and freed with it. A pointer taken from SubItems() must not be kept longer
  // than the item.
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1, FStateIndex = -1, FOverlayIndex = -1;
  // Belongs to the caller. As a void pointer it tells the item nothing about what it points to, so
  // whoever set it must also release the target.
  void* FData = nullptr;
  bool FSelected = false, FFocused = false, FChecked = false, FCut = false, FDropTarget = false;
  // Needed next to FPos because {0, 0} is a valid position, so the point alone cannot show whether
  // one was ever set.
  bool FHasPos = false;
  TPoint FPos{0, 0};
};

// Owner of the items, although the vector holds plain pointers: erasing an entry does not free its
// item. Removal has to go through Remove(), which also announces it. The order in the vector is
// the item index.
class TListItems : public TPersistent {
  QX_CLASS(TListItems, TPersistent)
  explicit TListItems(TCustomListView* AOwner);
  ~TListItems() override;
  TListItem* Add();
  TListItem* Insert(int Index);
  // The caller keeps Item and works on with the returned pointer, which is the one in the list.
  TListItem* AddItem(TListItem* Item, int Index = -1); // a copy of Item; -1 appends
  void Delete(int Index);
  void Clear();
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;
  // Converted to int to match the indexes used throughout, where -1 is available as a special
  // value.
  int Count() const { return int(FItems.size()); }
  TListItem* Item(int Index) const;
  // Same lookup as Item(), so a bad index is treated alike in both. The pointer returned still
  // belongs to the list.
  TListItem* operator[](int Index) const { return Item(Index); }
  int IndexOf(const TListItem* Value) const;
  // Calls nest and must be paired with EndUpdate(). After two calls here and one EndUpdate(),
  // UpdateCount() is still 1 and the update is not over.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TCustomListView* Owner() const { return FOwner; }
  // The stored form of the items (the "Data" property of a form image).
  void ReadData(TStream* Stream);
  // Counterpart of ReadData(). Both must agree on the order and size of what is stored, so a
  // change to one needs the same change in the other, and form images already saved must still be
  // readable.
  void WriteData(TStream* Stream) const;

 protected:
  TPersistent* GetOwner() const override;

 private:
  friend class TListItem;
  friend class TCustomListView;
  void Remove(TListItem* Item); // announce and free
  TCustomListView* FOwner;
  std::vector<TListItem*> FItems;
  int FUpdateCount = 0;
};

// Part of the list view, which owns it through a unique_ptr; FOwner leads back to the view whose
// icon layout these options govern.
class TIconOptions : public TPersistent {
  QX_CLASS(TIconOptions, TPersistent)
  explicit TIconOptions(TCustomListView* AOwner);
  void Assign(TPersistent* Source) override;
  TIconArrangement Arrangement() const { return FArrangement; }
  void SetArrangement(TIconArrangement V);
  bool AutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool V);
  bool WrapText() const { return FWrapText; }
  void SetWrapText(bool V);

 protected:
  TPersistent* GetOwner() const override;

 private:
  friend class TCustomListView;
  TCustomListView* FOwner;
  TIconArrangement FArrangement = iaTop;
  bool FAutoArrange = false, FWrapText = true;
};

QX_EVENT(TLVChangeEvent, void(TObject* Sender, TListItem* Item, TItemChange Change));
// Raised before the change, unlike TLVChangeEvent, and for that reason has AllowChange: a handler
// that sets it to false refuses the change.
QX_EVENT(TLVChangingEvent, void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange));
QX_EVENT(TLVColumnClickEvent, void(TObject* Sender, TListColumn* Column));
// The handler answers through Compare: below zero places Item1 before Item2, above zero after it,
// and zero means they are equal.
QX_EVENT(TLVCompareEvent, void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare));
QX_EVENT(TLVDeletedEvent, void(TObject* Sender, TListItem* Item));
// S is a reference, so the handler can replace the text the user typed.
QX_EVENT(TLVEditedEvent, void(TObject* Sender, TListItem* Item, std::string& S));
QX_EVENT(TLVEditingEvent, void(TObject* Sender, TListItem* Item, bool& AllowEdit));
using TLVCompare = int (*)(TListItem* Item1, TListItem* Item2, intptr_t lParam);

// Only pointers to it are used below, so the declaration is enough here.
class TCustomEdit;

// One control for four view styles. Columns, items and icon options are objects it owns; they call
// back into its private part as friends when something changes. Selection is recorded in the
// items, while focus, the range anchor, scrolling, column sizing and label editing are recorded
// here.
class TCustomListView : public TCustomControl {
  QX_CLASS(TCustomListView, TCustomControl)
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;
  // Runs while the object is still complete. Once the destructor has started, virtual calls no
  // longer reach the overrides of a descendant, so cleanup that may raise events or call virtual
  // methods belongs here.
  void BeforeDestruction() override;

  TListColumns* Columns() const { return FColumns.get(); }
  // Like SetItems() and SetIconOptions(), hands V to Assign and keeps the existing object, so
  // pointers from Columns() remain valid and V is not taken over.
  void SetColumns(TListColumns* V) { FColumns->Assign(V); }
  TListColumn* Column(int Index) const { return FColumns->Items(Index); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* V) { FItems->Assign(V); }
  TIconOptions* IconOptions() const { return FIconOptions.get(); }
  void SetIconOptions(TIconOptions* V) { FIconOptions->Assign(V); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle V);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  // The three image list setters share SetImageList(), which gets the field by reference so that
  // it can deal with the old list as well as the new one.
  void SetLargeImages(TCustomImageList* V) { SetImageList(FLargeImages, V); }
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* V) { SetImageList(FSmallImages, V); }
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* V) { SetImageList(FStateImages, V); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool V);
  bool ReadOnly() const { return FReadOnly; }
  // Only sets the flag; a label edit that is already open is not ended by it.
  void SetReadOnly(bool V) { FReadOnly = V; }
  bool RowSelect() const { return FRowSelect; }
  // Setters for options that show on screen repaint the control. Those for behaviour alone, such
  // as SetReadOnly() and SetColumnClick(), just store the value.
  void SetRowSelect(bool V) {
    FRowSelect = V;
    Invalidate();
  }
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool V) {
    FGridLines = V;
    Invalidate();
  }
  bool Checkboxes() const { return FCheckboxes; }
  // The check marks themselves are kept in the items, so turning the boxes off and on again does
  // not lose them.
  void SetCheckboxes(bool V) {
    FCheckboxes = V;
    Invalidate();
  }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool V) {
    FHideSelection = V;
    Invalidate();
  }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool V) { FHotTrack = V; }
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool V) { FColumnClick = V; }
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool V) {
    FShowColumnHeaders = V;
    Invalidate();
  }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // A repaint is enough because the control draws its border itself, inside its client area;
  // ContentRect() is what remains.
  void SetBorderStyle(TFormBorderStyle V) {
    FBorderStyle = V;
    Invalidate();
  }
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int V) { FAllocBy = V; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType V);

  // Selection and focus.
  TListItem* Selected() const;
  void SetSelected(TListItem* V);
  // Focus is recorded twice, in this pointer and in the item's own flag. Both must be changed
  // together, or the two answers will differ.
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* V);
  // There is no stored counter, so the answer has to come from the flags of the items. Avoid
  // calling it on every pass of a loop over a long list.
  int SelCount() const;
  TListItem* DropTarget() const;
  void SetDropTarget(TListItem* V);
  // To walk the selected items, pass each result back as StartItem with sdAll and {isSelected}
  // until null comes back.
  TListItem* GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States) const;

  // Geometry.
  TListItem* TopItem() const;
  int VisibleRowCount() const;
  TListItem* GetItemAt(int X, int Y) const;
  TListItem* GetNearestItem(TPoint Point, TSearchDirection Direction) const;
  void Scroll(int DX, int DY);
  void Arrange(TListArrangement Code);
  int StringWidth(const std::string& S) const;
  void UpdateItems(int FirstIndex, int LastIndex);
  // The rectangle of the column headers (empty outside the report view or without headers).
  TRect HeaderRect() const;
  int HeaderHeight() const;
  int RowHeight() const;
  // Client x of a column's left edge (scrolled), and the column under a header x (-1 none).
  int ColumnLeft(int Index) const;
  // Leaving the border aside, with widths 50 and 80 and 20 pixels scrolled, column 1 starts at 30,
  // so x 35 belongs to column 1 and x 25 to column 0.
  int ColumnAt(int X) const;

  // Searching and sorting.
  TListItem* FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive, bool Wrap) const;
  // Compares the pointer values themselves, not what they point to. As in FindCaption(), Inclusive
  // decides whether the item at StartIndex is tested too, and Wrap whether the search goes on from
  // the start of the list.
  TListItem* FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const;
  bool AlphaSort();
  // SortProc is a plain function pointer, so a lambda with captures does not fit; pass its context
  // in lParam. Sorting changes item indexes, so look them up again afterwards.
  bool CustomSort(TLVCompare SortProc, intptr_t lParam);

  // Label editing.
  bool IsEditing() const;
  TCustomEdit* EditBox() const { return FEdit; }
  void EndEdit(bool Accept);

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  // OnInsert uses the same event type as OnDeletion because the two signatures are equal.
  TLVDeletedEvent OnDeletion, OnInsert;
  TLVEditedEvent OnEdited;
  TLVEditingEvent OnEditing;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  // Messages not handled here have to be passed on to the base class, or its default treatment of
  // them is lost.
  void DefaultHandler(TMessage& M) override;

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  friend class TListColumns;
  void SetImageList(TCustomImageList*& Field, TCustomImageList* V);
  // The view's side of the question an item puts in Ask(). It precedes the change, and Change()
  // follows it.
  bool CanChange(TListItem* Item, TItemChange Change);
  void Change(TListItem* Item, TItemChange Change);
  // FFocused, FAnchor and FEditItem are plain pointers that may refer to this item, so they must
  // be dropped before it is freed.
  void ItemDeleting(TListItem* Item);
  void ItemInserted(TListItem* Item);
  // Separate from ItemDataChanged() because the sort type decides which change matters for the
  // order: stText concerns captions, stData the data and stBoth either.
  void ItemCaptionChanged();
  void ItemDataChanged();
  void SelectOnly(TListItem* Item);   // the user's plain click
  // The click may lie above the anchor: with the anchor at 5 and a click on item 2, the range is
  // still items 2 to 5.
  void SelectRange(int From, int To); // the user's shift click
  TRect ContentRect() const;          // client area inside the border
  TSize CellSize() const;             // icon and small icon cells
  TSize ListCellSize() const;         // list view columns
  TRect ItemBounds(int Index) const;  // whole item (row in report view)
  TPoint GridPosition(int Index) const;
  int ColumnRealWidth(int Index) const;
  int TotalColumnWidth() const;
  // Needed after anything that makes the content smaller or the control larger. Otherwise the old
  // offset could leave the view scrolled past the end.
  void ClampScroll();
  void DrawItem(TListItem* Item, int Index);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // Reached when the edit box loses the focus, for example by a click elsewhere, which no key
  // handler would notice.
  void EditExit(TObject* Sender);
  // Members are destroyed in reverse order of declaration, so the icon options go first, then the
  // items and last the columns. Keep this in mind when adding code that runs while they are being
  // freed.
  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TIconOptions> FIconOptions;
  TCustomImageList *FLargeImages = nullptr, *FSmallImages = nullptr, *FStateImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  TSortType FSortType = stNone;
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FMultiSelect = false, FReadOnly = false, FRowSelect = false, FGridLines = false, FCheckboxes = false;
  bool FHideSelection = true, FHotTrack = false, FColumnClick = true, FShowColumnHeaders = true;
  int FAllocBy = 0;
  TListItem* FFocused = nullptr;
  TListItem* FAnchor = nullptr;   // start of a shift-click range
  // With a row height of 17, a report scrolled by three rows has FScrollY 51.
  int FScrollX = 0, FScrollY = 0; // pixels (report: rows * row height)
  // -1 means no column is being sized. Keeping the starting point and width lets the new width
  // follow from the whole movement: 80 wide, grabbed at 100 and now at 130, gives 110, with no
  // error adding up between moves.
  int FSizingColumn = -1, FSizingStart = 0, FSizingWidth = 0;
  // A plain pointer, unlike the three objects above, so destroying the members does not free the
  // edit box.
  TCustomEdit* FEdit = nullptr;
  TListItem* FEditItem = nullptr;
  // Lets callbacks that arrive during teardown see that the view is going away and that its parts
  // can no longer be relied on.
  bool FDestroying = false;
};

// Adds no members of its own and inherits the base constructors.
class TListView : public TCustomListView {
  QX_CLASS(TListView, TCustomListView)
  using TCustomListView::TCustomListView;
};

// ---- Tool window base: edges around tool and cool bars ----------------------------------------
QX_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom);
QX_SET(TEdgeBorders, TEdgeBorder);
QX_ENUM(TEdgeStyle, esNone, esRaised, esLowered);

// Reserves a strip along the chosen sides for the edges and keeps child controls out of it. The
// setters lead to EdgesChanged(), which descendants override when they place their children
// themselves.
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
  // Edges take room from the children, so these are realigned first; the repaint then shows the
  // edges and the new positions together.
  virtual void EdgesChanged() {
    Realign();
    Invalidate();
  }
  void PaintEdges();
  // Counts per side: with a size of 2 and only ebTop and ebBottom set, 4 pixels of height are lost
  // and no width.
  int EdgeSize() const; // pixels each bordered side takes
  TEdgeBorders FEdgeBorders = TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom};
  TEdgeStyle FEdgeInner = esRaised, FEdgeOuter = esLowered;
};

// ---- Tool bar ----------------------------------------------------------------------------------
class TToolBar;
QX_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider);

// A graphic control has no window of its own and gets its mouse messages through its parent. FDown
// is the lasting state of check buttons, while FPressed and FInside belong to a mouse press still
// in progress.
class TToolButton : public TGraphicControl {
  QX_CLASS(TToolButton, TGraphicControl)
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;
  TToolBar* ToolBar() const { return FToolBar; }
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle V);
  bool Down() const { return FDown; }
  void SetDown(bool V);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool V);
  bool AllowAllUp() const { return FAllowAllUp; }
  // Takes effect on later clicks; the buttons of the group keep their present state.
  void SetAllowAllUp(bool V) { FAllowAllUp = V; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool V);
  bool Marked() const { return FMarked; }
  void SetMarked(bool V);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool V);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* V);
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* V);
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  int Index() const; // position on the bar, -1 when on none
  // Shows the drop-down menu under the button; answers whether one was shown.
  bool CheckMenuDropdown();
  void Click() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // FToolBar has to follow the parent, as the bar holds plain pointers to its controls and would
  // otherwise keep one to a button that has left.
  void SetParent(TWinControl* AParent) override;
  bool Pressed() const { return FPressed; }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;

 private:
  friend class TToolBar;
  friend struct TToolButtonMessages;
  void BarMessage(TMessage& M); // what the bar needs to know of the button's own messages
  void RaiseGroupSiblings();
  TToolBar* FToolBar = nullptr;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false, FGrouped = false, FAllowAllUp = false, FIndeterminate = false, FMarked = false;
  // FInside is separate from FPressed so that dragging the pointer off a held button can be told
  // from releasing it.
  bool FWrap = false, FPressed = false, FInside = false;
  int FImageIndex = -1, FUpdateCount = 0;
  // Neither the menu nor the menu item belongs to the button; Notification() is where their
  // removal becomes known.
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
};

// Holds any kind of control, not only TToolButton, in an order of its own. FSlots runs parallel to
// FButtons and describes the last layout, so a change to the controls, sizes or wrapping needs
// UpdateLayout() before slots are read.
class TToolBar : public TToolWindow {
  QX_CLASS(TToolBar, TToolWindow)
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;
  void BeforeDestruction() override;
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int V);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int V);
  TCustomImageList* Images() const { return FImages; }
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
  // Includes separators, hidden controls and controls that are not tool buttons, so check the type
  // of Buttons(Index) before casting it.
  int ButtonCount() const { return int(FButtons.size()); }
  TControl* Buttons(int Index) const;
  int RowCount() const { return FRowCount; }
  // Moves the control at OldIndex to the place its new position indicates; true when it moved.
  bool ReorderButton(int OldIndex, int ALeft, int ATop);
  // Places every control on the bar again (size of the buttons, wrapping, positions).
  void UpdateLayout();
  // Width a control takes on the bar, and the slot rectangle of button Index.
  int SlotWidth(TControl* C) const;
  // at() throws std::out_of_range for a bad index. -1 turns into a huge size_t and throws as well.
  // The index must fit the slots of the last layout, not just ButtonCount().
  TRect SlotRect(int Index) const { return FSlots.at(size_t(Index)); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TToolButton* HotButton() const { return FHot; }

 protected:
  // Called when the form image has been read. Only then are all the buttons and sizes known, so a
  // layout made earlier would rest on partial values.
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DefaultHandler(TMessage& M) override;
  void Resize() override;
  void EdgesChanged() override;

 private:
  friend class TToolButton;
  friend struct TToolButtonMessages;
  void SetImageList(TCustomImageList*& Field, TCustomImageList* V);
  // FButtons does not own its controls, so one that leaves has to be taken out before it is freed.
  void ControlListChange(TControl* C, bool Inserting);
  // The bounds are references, so the bar can replace what was asked for with what its layout
  // permits before the button applies them.
  void ButtonBoundsChanging(TToolButton* B, int& ALeft, int& ATop, int& AWidth, int& AHeight);
  void RecalcButtonSize();
  // Wrap points and positions for a row width; answers the extent of the buttons.
  TSize Arrange(int RowWidth, bool Place);
  // Hidden controls keep their place in FButtons, so hiding one does not shift the indexes of the
  // others, but the layout has to pass over it.
  bool IsVisibleButton(TControl* C) const;
  std::vector<TControl*> FButtons;
  std::vector<TRect> FSlots;
  TCustomImageList *FImages = nullptr, *FDisabledImages = nullptr, *FHotImages = nullptr;
  // FUpdating guards against re-entry: a layout moves the controls, and their changes of bounds
  // are reported back to the bar, which must not start another layout.
  int FButtonWidth = 23, FButtonHeight = 22, FIndent = 0, FRowCount = 1, FUpdating = 0;
  bool FFlat = false, FShowCaptions = false, FList = false, FWrapable = true, FAutoSize = false;
  TToolButton* FHot = nullptr;
};

// ---- Cool bar ----------------------------------------------------------------------------------
class TCoolBar;

// Describes one strip of the cool bar and the window control placed in it, which it does not own.
// FWidth is the width asked for; BandRect() is what the last layout made of it, and the two can
// differ.
class TCoolBand : public TCollectionItem {
  QX_CLASS(TCoolBand, TCollectionItem)
  explicit TCoolBand(TCollection* Collection);
  ~TCoolBand() override;
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* V);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int V);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int V);
  bool Break() const { return FBreak; }
  void SetBreak(bool V);
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool V);
  bool Visible() const;
  void SetVisible(bool V);
  bool HorizontalOnly() const { return FHorizontalOnly; }
  void SetHorizontalOnly(bool V);
  bool FixedBackground() const { return FFixedBackground; }
  void SetFixedBackground(bool V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  TColor Color() const;
  void SetColor(TColor V);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* V);
  bool ParentBitmap() const { return FParentBitmap; }
  void SetParentBitmap(bool V);
  TCoolBar* CoolBar() const;
  // Where the band lies on the bar now (client coordinates); empty when hidden.
  TRect BandRect() const { return FRect; }
  int HeaderSize() const; // gripper, image and text before the child area
  bool Movable() const;

 private:
  friend class TCoolBar;
  friend class TCoolBands;
  // False by default, since a new band takes its colour from the bar and has none of its own worth
  // saving. BitmapStored() follows the same rule.
  bool ColorStored() const { return !FParentColor; }
  bool BitmapStored() const { return !FParentBitmap; }
  TWinControl* FControl = nullptr;
  std::string FText;
  int FWidth = 40, FMinWidth = 0, FMinHeight = 25, FImageIndex = -1;
  // With FBreak set from the start, each new band opens a row: three visible default bands make
  // three rows until the flag is cleared on some.
  bool FBreak = true, FFixedSize = false, FVisible = true, FHorizontalOnly = false, FFixedBackground = true;
  bool FParentColor = true, FParentBitmap = true;
  TColor FColor = clBtnFace;
  std::unique_ptr<TBitmap> FBitmap;
  // Has no setter: the bar writes it as a friend during layout, so changing a property does not
  // move the rectangle until the bands are laid out again.
  TRect FRect{};
};

class TCoolBands : public TCollection {
  QX_CLASS(TCoolBands, TCollection)
  explicit TCoolBands(TCoolBar* CoolBar);
  TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(int Index) const { return static_cast<TCoolBand*>(GetItem(Index)); }
  // Takes a TControl, the type ControlListChange() receives, so the caller need not cast before
  // asking.
  TCoolBand* FindBand(TControl* AControl) const;
  TCoolBar* CoolBar() const { return FCoolBar; }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;
  // Can be called from the base constructor of an item. At that point the fields of TCoolBand do
  // not exist yet, so Item must not be used as a TCoolBand.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  friend class TCoolBand;
  TCoolBar* FCoolBar;
  // Typed as the base class because only that part of the object is complete; use it for comparing
  // pointers and do not cast it down.
  TCollectionItem* FConstructing = nullptr; // added, its own constructor still running
};

// Arranges its bands in rows and fits each band's control into the space after the band header.
// Property changes, resizing and dragging by the mouse all end in a new layout, which writes the
// band rectangles and then moves the controls.
class TCoolBar : public TToolWindow {
  QX_CLASS(TCoolBar, TToolWindow)
  explicit TCoolBar(TComponent* AOwner);
  ~TCoolBar() override;
  void BeforeDestruction() override;
  TCoolBands* Bands() const { return FBands.get(); }
  void SetBands(TCoolBands* V) { FBands->Assign(V); }
  TFormBorderStyle BandBorderStyle() const { return FBandBorderStyle; }
  void SetBandBorderStyle(TFormBorderStyle V);
  bool FixedOrder() const { return FFixedOrder; }
  void SetFixedOrder(bool V) {
    FFixedOrder = V;
    UpdateBands();
  }
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool V) {
    FFixedSize = V;
    UpdateBands();
  }
  bool Vertical() const { return FVertical; }
  void SetVertical(bool V);
  bool ShowText() const { return FShowText; }
  // The text is part of HeaderSize(), so showing or hiding it moves the child areas. A repaint
  // alone would leave the controls where they were.
  void SetShowText(bool V) {
    FShowText = V;
    UpdateBands();
  }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V) {
    FAutoSize = V;
    UpdateBands();
  }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* V);
  void SetAlign(TAlign V);
  int RowCount() const { return FRowCount; }
  // Lays the bands out again and places their controls.
  void UpdateBands();
  // The band whose gripper lies under a client point, nil when none.
  TCoolBand* BandAtGripper(TPoint P) const;
  TNotifyEvent OnChange;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DefaultHandler(TMessage& M) override;
  void Resize() override;
  void EdgesChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TCoolBand;
  friend class TCoolBands;
  int CaptionHeight() const;
  void ControlListChange(TControl* C, bool Inserting);
  // Also reached when the bar itself moves a control, so FUpdating is needed to tell its own moves
  // from outside ones.
  void ControlBoundsChanged(TWinControl* C);
  // The test allows the bar to work with no handler assigned.
  void DoChange() {
    if (OnChange) OnChange(this);
  }
  std::unique_ptr<TCoolBands> FBands;
  std::unique_ptr<TBitmap> FBitmap;
  TCustomImageList* FImages = nullptr;
  TFormBorderStyle FBandBorderStyle = bsSingle;
  bool FFixedOrder = false, FFixedSize = false, FVertical = false, FShowText = true, FAutoSize = false;
  // FRowCount starts at 0, unlike the tool bar's 1, because a bar without bands has no rows.
  int FUpdating = 0, FRowCount = 0;
  // Null when no band is being dragged. It points into the collection, so it must not survive the
  // deletion of that band during a drag.
  TCoolBand* FDragBand = nullptr;
  int FDragStart = 0, FDragWidth = 0;
};
