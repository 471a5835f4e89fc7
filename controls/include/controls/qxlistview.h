// The family's list view: the class library's list view (columns, items with
// sub-items, the four views, selection, sorting, label editing, searching)
// with the family's column, item and option classes, the images as the
// family's image lists, and the operations the command language calls with
// plain numbers (view arrangement, search direction and item-state bits).
#pragma once

#include "forms/qximagelist.h"
#include "ui/listview.h"

namespace qxcontrols {

// A column width: 0 or more pixels, -1 as wide as the widest text, -2 as wide as the header.
PTypeInfo TypeInfo_TQXWidth();
QX_ENUM(TQXIconArrangement, iaTop, iaLeft);

class TQXListColumn : public TListColumn {
  QX_CLASS(TQXListColumn, TListColumn)
  explicit TQXListColumn(TCollection* Collection);
};

class TQXListColumns : public TListColumns {
  QX_CLASS(TQXListColumns, TListColumns)
  explicit TQXListColumns(TCustomListView* AOwner) : TListColumns(AOwner, TQXListColumn::StaticClass()) {}
};

class TQXListItem : public TListItem {
  QX_CLASS(TQXListItem, TListItem)
  explicit TQXListItem(TListItems* AOwner) : TListItem(AOwner) {}
};

class TQXListItems : public TListItems {
  QX_CLASS(TQXListItems, TListItems)
  explicit TQXListItems(TCustomListView* AOwner) : TListItems(AOwner) {}
  TQXListItem* Add() { return static_cast<TQXListItem*>(TListItems::Add()); }
  // Item I, nil outside the items.
  TQXListItem* Item(int Index) const;
};

// Raises "Invalid owner" without an owning view.
class TQXIconOptions : public TIconOptions {
  QX_CLASS(TQXIconOptions, TIconOptions)
  explicit TQXIconOptions(TCustomListView* AOwner) : TIconOptions(AOwner) {}
  TQXIconArrangement Arrangement() const { return TQXIconArrangement(TIconOptions::Arrangement()); }
  void SetArrangement(TQXIconArrangement V) { TIconOptions::SetArrangement(TIconArrangement(V)); }
};

class TQXCustomListView : public TCustomListView {
  QX_CLASS(TQXCustomListView, TCustomListView)
  explicit TQXCustomListView(TComponent* AOwner);
  TQXListItems* Items() const { return static_cast<TQXListItems*>(TCustomListView::Items()); }
  TQXIconOptions* IconOptions() const { return static_cast<TQXIconOptions*>(TCustomListView::IconOptions()); }
  qxforms::TQXImageList* LargeImages() const {
    return dynamic_cast<qxforms::TQXImageList*>(TCustomListView::LargeImages());
  }
  void SetLargeImages(qxforms::TQXImageList* V) { TCustomListView::SetLargeImages(V); }
  qxforms::TQXImageList* SmallImages() const {
    return dynamic_cast<qxforms::TQXImageList*>(TCustomListView::SmallImages());
  }
  void SetSmallImages(qxforms::TQXImageList* V) { TCustomListView::SetSmallImages(V); }
  qxforms::TQXImageList* StateImages() const {
    return dynamic_cast<qxforms::TQXImageList*>(TCustomListView::StateImages());
  }
  void SetStateImages(qxforms::TQXImageList* V) { TCustomListView::SetStateImages(V); }

  // The command language's forms of the operations.
  using TCustomListView::Arrange;
  using TCustomListView::FindData;
  using TCustomListView::GetNextItem;
  // Code 0 align bottom, 1 left, 2 right, 3 top, 4 default, 5 snap to grid; others do nothing.
  void Arrange(int Code);
  // Direction 0 left, 1 right, 2 above, 3 below, 4 any; States bit 1 cut, 2 drop-highlighted,
  // 3 focused, 4 selected (only the five low bits count).
  TListItem* GetNextItem(TListItem* StartItem, int Direction, int States) const;
  TListItem* FindData(int StartIndex, intptr_t Value, bool Inclusive, bool Wrap) const {
    return FindData(StartIndex, reinterpret_cast<void*>(Value), Inclusive, Wrap);
  }
  // The column at Index (the collection's index error outside them).
  TQXListColumn* Column(int Index) const { return static_cast<TQXListColumn*>(Columns()->Items(Index)); }

 protected:
  TListItem* CreateListItem() override;
};

class TQXListView : public TQXCustomListView {
  QX_CLASS(TQXListView, TQXCustomListView)
  explicit TQXListView(TComponent* AOwner) : TQXCustomListView(AOwner) {}
};

} // namespace qxcontrols
