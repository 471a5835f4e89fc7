// The field list box: answers which data set it lists and the fields of its
// selected items; tells its owner when its scroll bar was clicked.
#include "qxfw/qxlistbox.h"

#include "rtl/classes.h"

namespace qxfw {

// Hook that turns a data set and a field name into the object put in the selection list. While it
// is null, the selected fields request does nothing.
TFieldByNameProc ListBoxFieldByName = nullptr;

TQXListBox::TQXListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

// The list box only refers to the data set and does not own it. The free notification is moved
// from the old component to the new one, so that Notification hears when the current one is
// destroyed.
void TQXListBox::SetDataSet(TComponent* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TQXListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  // Drops the reference when the data set goes away; without this DataSet would return a dangling
  // pointer.
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

namespace {

void GetDataSet(TControl* C, TMessage& M) {
  auto* L = static_cast<TQXListBox*>(C);
  // With no data set the message result is left as it came in.
  if (L->DataSet()) M.Result = LRESULT(reinterpret_cast<intptr_t>(L->DataSet()));
}

// Fills the TList passed in LParam with one object for each selected item, in item order. The list
// belongs to the sender. It is cleared first, but stays untouched when there is no data set or no
// hook.
void GetSelectedFields(TControl* C, TMessage& M) {
  auto* L = static_cast<TQXListBox*>(C);
  TComponent* DataSet = L->DataSet();
  if (!DataSet || !ListBoxFieldByName) return;
  // LParam must be zero or a pointer converted from TObject*, as the dynamic cast reads the object
  // behind it. An object that is not a TList is ignored.
  auto* List = dynamic_cast<TList*>(reinterpret_cast<TObject*>(M.LParam));
  if (!List) return;
  List->Clear();
  TStrings* Items = L->Items();
  for (int i = 0; i < Items->Count(); ++i)
    if (L->Selected(i)) List->Add(ListBoxFieldByName(DataSet, Items->Get(i)));
}

// Runs for a left press anywhere in the non-client area. The inherited handling comes first, so
// OnScroll is called after it has returned and sees the list as that handling left it.
void NonClientClick(TControl* C, TMessage& M) {
  auto* L = static_cast<TQXListBox*>(C);
  L->DispatchInherited(TQXListBox::StaticClass(), M);
  if (L->OnScroll) L->OnScroll(L);
}

// The initializer registers the handlers while static objects are being set up; the constant
// itself serves only to make that happen.
const bool kHandlersRegistered = [] {
  TControl::RegisterMessageHandler(TQXListBox::StaticClass(), QXLB_GETDATASET, GetDataSet);
  TControl::RegisterMessageHandler(TQXListBox::StaticClass(), QXLB_GETSELFIELDS, GetSelectedFields);
  TControl::RegisterMessageHandler(TQXListBox::StaticClass(), WM_NCLBUTTONDOWN, NonClientClick);
  return true;
}();

} // namespace

// Publishes inherited properties and events under their streaming names. A default given here must
// agree with the value a new list box starts with, or a property left out as default would load
// back differently.
QX_BEGIN_CLASS(TQXListBox, "QXListBox")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clWindow);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(16);
PublishInherited(b, "Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
PublishInherited(b, "MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
PublishInherited(b, "Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnContextPopup", &TControl::OnContextPopup);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
// OnScroll is declared by this class itself, so it is added directly and not through the helper
// for inherited events.
b.Event("OnScroll", &TQXListBox::OnScroll);
QX_END_CLASS(TQXListBox)

QX_BEGIN_CLASS(TQXListBox1, "QXListBox")
PublishEvent(b, "OnDrawItem", &TCustomListBox::OnDrawItem);
// Together with OnDrawItem this serves owner-drawn lists, where the program supplies item heights
// and painting.
PublishEvent(b, "OnMeasureItem", &TCustomListBox::OnMeasureItem);
QX_END_CLASS(TQXListBox1)

} // namespace qxfw
