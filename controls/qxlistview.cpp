// The family's list view, its column, item and option classes and what they publish.
#include "controls/qxlistview.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

PTypeInfo TypeInfo_TQXWidth() {
  static PTypeInfo t = MakeOrdinalType(tkInteger, "TQXWidth", otSLong, -2147483647 - 1, 2147483647);
  return t;
}

TQXListColumn::TQXListColumn(TCollection* Collection) : TListColumn(Collection) {}

TQXListItem* TQXListItems::Item(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return static_cast<TQXListItem*>(TListItems::Item(Index));
}

TQXCustomListView::TQXCustomListView(TComponent* AOwner)
    : TCustomListView(AOwner, TParts{TQXListColumn::StaticClass(),
                                     [](TCustomListView* V) -> TListItems* { return new TQXListItems(V); },
                                     [](TCustomListView* V) -> TIconOptions* { return new TQXIconOptions(V); }}) {
  EnsureCommonControlClass(1);
}

TListItem* TQXCustomListView::CreateListItem() { return new TQXListItem(Items()); }

void TQXCustomListView::Arrange(int Code) {
  if (Code < arAlignBottom || Code > arSnapToGrid) return;
  TCustomListView::Arrange(TListArrangement(Code));
}

TListItem* TQXCustomListView::GetNextItem(TListItem* StartItem, int Direction, int States) const {
  if (Direction < sdLeft || Direction > sdAll) return nullptr;
  return TCustomListView::GetNextItem(StartItem, TSearchDirection(Direction),
                                      TItemStates::FromBits(uint32_t(States) & 0x1Fu));
}

QX_BEGIN_CLASS(TQXListColumn, "QXListView")
b.Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment).Default(taLeftJustify);
b.Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption);
b.Property("Width", &TListColumn::Width, &TListColumn::SetWidth)
    .Type(&TypeInfo_TQXWidth)
    .Default(50)
    .Stored(&TQXListColumn::WidthStored);
QX_END_CLASS(TQXListColumn)

QX_IMPLEMENT_CLASS(TQXListColumns, "QXListView")
QX_IMPLEMENT_CLASS(TQXListItem, "QXListView")
QX_IMPLEMENT_CLASS(TQXListItems, "QXListView")

QX_BEGIN_CLASS(TQXIconOptions, "QXListView")
b.Property("Arrangement", &TQXIconOptions::Arrangement, &TQXIconOptions::SetArrangement).Default(iaTop);
b.Property("AutoArrange", &TIconOptions::AutoArrange, &TIconOptions::SetAutoArrange).Default(false);
b.Property("WrapText", &TIconOptions::WrapText, &TIconOptions::SetWrapText).Default(true);
QX_END_CLASS(TQXIconOptions)

QX_IMPLEMENT_CLASS(TQXCustomListView, "QXListView")

QX_BEGIN_CLASS(TQXListView, "QXListView")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("AllocBy", &TCustomListView::AllocBy, &TCustomListView::SetAllocBy).Default(0);
b.Property("BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle).Default(bsSingle);
b.Property("Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes).Default(false);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
b.Property("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick).Default(true);
b.Property("Columns", &TCustomListView::Columns, &TCustomListView::SetColumns);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
b.Property("GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines).Default(false);
b.Property("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection).Default(true);
b.Property("HotTrack", &TCustomListView::HotTrack, &TCustomListView::SetHotTrack).Default(false);
b.Property("IconOptions", &TQXCustomListView::IconOptions, &TCustomListView::SetIconOptions);
b.Property("Items", &TQXCustomListView::Items, &TCustomListView::SetItems);
b.Property("LargeImages", &TQXCustomListView::LargeImages, &TQXCustomListView::SetLargeImages);
b.Property("SmallImages", &TQXCustomListView::SmallImages, &TQXCustomListView::SetSmallImages);
b.Property("StateImages", &TQXCustomListView::StateImages, &TQXCustomListView::SetStateImages);
b.Property("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect).Default(false);
b.Property("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly).Default(false);
b.Property("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect).Default(false);
b.Property("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders)
    .Default(true);
b.Property("SortType", &TCustomListView::SortType, &TCustomListView::SetSortType).Default(stNone);
b.Property("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle).Default(vsIcon);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishEvent(b, "OnChange", &TCustomListView::OnChange);
PublishEvent(b, "OnChanging", &TCustomListView::OnChanging);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnColumnClick", &TCustomListView::OnColumnClick);
PublishEvent(b, "OnCompare", &TCustomListView::OnCompare);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDeletion", &TCustomListView::OnDeletion);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEdited", &TCustomListView::OnEdited);
PublishEvent(b, "OnEditing", &TCustomListView::OnEditing);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnInsert", &TCustomListView::OnInsert);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXListView)

} // namespace qxcontrols
