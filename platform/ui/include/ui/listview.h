// The list view: columns, items, the four views, selection, sorting and label editing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/headercontrol.h"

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
  void SetImageIndex(int V) {
    FImageIndex = V;
    Changed(false);
  }
  TCustomListView* ListView() const;
  // A negative width is stored as "WidthType" instead.
  bool WidthStored() const { return FWidth >= 0; }

 private:
  friend class TCustomListView;
  std::string FCaption;
  int FWidth = 50, FMinWidth = 0, FMaxWidth = 0, FImageIndex = -1;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
};

class TListColumns : public TCollection {
  QX_CLASS(TListColumns, TCollection)
  // ItemClass: TListColumn (when null) or a class derived from it.
  explicit TListColumns(TCustomListView* AOwner, TClass ItemClass = nullptr);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const { return static_cast<TListColumn*>(GetItem(Index)); }
  TCustomListView* Owner() const { return FOwner; }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TCustomListView* FOwner;
};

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
  int Index() const;
  // Where the item stands in the icon views (client coordinates of its cell).
  TPoint Position() const;
  void SetPosition(const TPoint& V);
  void Delete();
  void MakeVisible(bool PartialOK);
  bool EditCaption();
  void CancelEdit();
  TRect DisplayRect(TDisplayCode Code) const;
  void Update();
  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  // Set when the item's removal has begun: a second Delete (from OnDeletion) does nothing.
  bool Deleting() const { return FDeleting; }

 private:
  friend class TListItems;
  friend class TCustomListView;
  bool Ask(TItemChange Change);       // OnChanging: false refuses
  void Tell(TItemChange Change);      // OnChange and a repaint
  bool SetState(bool& Field, bool V); // common path of the state flags
  TListItems* FOwner;
  std::string FCaption;
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1, FStateIndex = -1, FOverlayIndex = -1;
  void* FData = nullptr;
  bool FSelected = false, FFocused = false, FChecked = false, FCut = false, FDropTarget = false;
  bool FHasPos = false, FDeleting = false;
  TPoint FPos{0, 0};
};

class TListItems : public TPersistent {
  QX_CLASS(TListItems, TPersistent)
  explicit TListItems(TCustomListView* AOwner);
  ~TListItems() override;
  TListItem* Add();
  TListItem* Insert(int Index);
  TListItem* AddItem(TListItem* Item, int Index = -1); // a copy of Item; -1 appends
  void Delete(int Index);
  void Clear();
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;
  int Count() const { return int(FItems.size()); }
  TListItem* Item(int Index) const;
  TListItem* operator[](int Index) const { return Item(Index); }
  int IndexOf(const TListItem* Value) const;
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TCustomListView* Owner() const { return FOwner; }
  // The stored form of the items (the "Data" property of a form image).
  void ReadData(TStream* Stream);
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
QX_EVENT(TLVChangingEvent, void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange));
QX_EVENT(TLVColumnClickEvent, void(TObject* Sender, TListColumn* Column));
QX_EVENT(TLVCompareEvent, void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare));
QX_EVENT(TLVDeletedEvent, void(TObject* Sender, TListItem* Item));
QX_EVENT(TLVEditedEvent, void(TObject* Sender, TListItem* Item, std::string& S));
QX_EVENT(TLVEditingEvent, void(TObject* Sender, TListItem* Item, bool& AllowEdit));
using TLVCompare = int (*)(TListItem* Item1, TListItem* Item2, intptr_t lParam);

class TCustomEdit;

class TCustomListView : public TCustomControl {
  QX_CLASS(TCustomListView, TCustomControl)
  explicit TCustomListView(TComponent* AOwner) : TCustomListView(AOwner, TParts{}) {}
  ~TCustomListView() override;
  void BeforeDestruction() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* V) { FColumns->Assign(V); }
  TListColumn* Column(int Index) const { return FColumns->Items(Index); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* V) { FItems->Assign(V); }
  TIconOptions* IconOptions() const { return FIconOptions.get(); }
  void SetIconOptions(TIconOptions* V) { FIconOptions->Assign(V); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle V);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* V) { SetImageList(FLargeImages, V); }
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* V) { SetImageList(FSmallImages, V); }
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* V) { SetImageList(FStateImages, V); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V) { FReadOnly = V; }
  bool RowSelect() const { return FRowSelect; }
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
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* V);
  int SelCount() const;
  // The item with the drop highlight, else the one remembered when a drag left the view.
  TListItem* DropTarget() const;
  void SetDropTarget(TListItem* V);
  // While an accepted drag moves over the view the item under it is highlighted; when the
  // drag leaves, that item is remembered and its highlight removed; a drop forgets it.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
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
  int ColumnAt(int X) const;

  // Searching and sorting.
  TListItem* FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive, bool Wrap) const;
  TListItem* FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const;
  bool AlphaSort();
  bool CustomSort(TLVCompare SortProc, intptr_t lParam);

  // The text typed so far by the incremental search (empty once it has timed out).
  std::string GetSearchString() const;

  // Label editing.
  bool IsEditing() const;
  TCustomEdit* EditBox() const { return FEdit; }
  void EndEdit(bool Accept);

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVDeletedEvent OnDeletion, OnInsert;
  TLVEditedEvent OnEdited;
  TLVEditingEvent OnEditing;

 protected:
  // What a descendant puts in place of the class library's columns, items and icon options.
  struct TParts {
    TClass ColumnClass = nullptr;
    TListItems* (*MakeItems)(TCustomListView* View) = nullptr;
    TIconOptions* (*MakeIconOptions)(TCustomListView* View) = nullptr;
  };
  TCustomListView(TComponent* AOwner, const TParts& Parts);
  // Makes the object of a new item (a TListItem of Items()).
  virtual TListItem* CreateListItem();
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DefaultHandler(TMessage& M) override;

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  friend class TListColumns;
  void SetImageList(TCustomImageList*& Field, TCustomImageList* V);
  bool CanChange(TListItem* Item, TItemChange Change);
  void Change(TListItem* Item, TItemChange Change);
  void ItemDeleting(TListItem* Item);
  void ItemInserted(TListItem* Item);
  void ItemCaptionChanged();
  void ItemDataChanged();
  void SelectOnly(TListItem* Item);   // the user's plain click
  void SelectRange(int From, int To); // the user's shift click
  TRect ContentRect() const;          // client area inside the border
  TSize CellSize() const;             // icon and small icon cells
  TSize ListCellSize() const;         // list view columns
  TRect ItemBounds(int Index) const;  // whole item (row in report view)
  TPoint GridPosition(int Index) const;
  int ColumnRealWidth(int Index) const;
  int TotalColumnWidth() const;
  void ClampScroll();
  void DrawItem(TListItem* Item, int Index);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditExit(TObject* Sender);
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
  int FScrollX = 0, FScrollY = 0; // pixels (report: rows * row height)
  int FSizingColumn = -1, FSizingStart = 0, FSizingWidth = 0;
  TCustomEdit* FEdit = nullptr;
  TListItem* FEditItem = nullptr;
  TListItem* FLastDropTarget = nullptr;
  bool FDestroying = false;
  std::string FSearch;     // the incremental search's text
  int64_t FSearchTime = 0; // when its last character came (ms, steady clock)
};

class TListView : public TCustomListView {
  QX_CLASS(TListView, TCustomListView)
  using TCustomListView::TCustomListView;
};
