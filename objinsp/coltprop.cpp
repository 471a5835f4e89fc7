// The collection editor window and its property editor.
#include "objinsp/coltprop.h"

#include "qxfw/rtintf.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"

namespace qxinsp {

// AOwner owns the window, and the window owns its list and buttons, so the destructor frees none
// of them itself.
TCollectionPropForm::TCollectionPropForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(240, 160, 260, 300);
  ListBox1 = new TListBox(this);
  ListBox1->SetParent(this);
  ListBox1->SetBounds(6, 6, 150, 280);
  ListBox1->OnClick = TNotifyEvent::Bind<&TCollectionPropForm::ListClicked>(this);
  int top = 6;
  // The table holds the addresses of the button members, so the loop fills the members themselves.
  // The click handlers can be set only after it.
  for (auto [b, text] : {std::pair{&AddBtn, "Add"}, std::pair{&deleteBtn, "Delete"}, std::pair{&MoveUpBtn, "Move Up"},
                         std::pair{&MoveDwonBtn, "Move Down"}}) {
    *b = new TButton(this);
    (*b)->SetParent(this);
    (*b)->SetBounds(164, top, 88, 25);
    (*b)->SetCaption(text);
    // A button of 25 and a gap of 7: the tops are 6, 38, 70 and 102.
    top += 32;
  }
  AddBtn->OnClick = TNotifyEvent::Bind<&TCollectionPropForm::AddClick>(this);
  deleteBtn->OnClick = TNotifyEvent::Bind<&TCollectionPropForm::DeleteClick>(this);
  MoveUpBtn->OnClick = TNotifyEvent::Bind<&TCollectionPropForm::UpClick>(this);
  MoveDwonBtn->OnClick = TNotifyEvent::Bind<&TCollectionPropForm::DownClick>(this);
}

// Without this the designer would go on notifying a freed window. If the designer went first,
// FDesigner is already null and nothing happens.
TCollectionPropForm::~TCollectionPropForm() { Listen(false); }

void TCollectionPropForm::Listen(bool On) {
  if (!FDesigner) return;
  // Both events are bound afresh on each call, so removal relies on two bindings of the same
  // method and object comparing equal.
  const auto modified = qxfw::TDesignerModifiedEvent::Bind<&TCollectionPropForm::Refresh>(this);
  const auto gone = qxfw::TDesignerDestroyEvent::Bind<&TCollectionPropForm::DesignerGone>(this);
  if (On) {
    FDesigner->AddModifiedNotify(modified);
    FDesigner->AddDestroyNotify(gone);
  } else {
    FDesigner->RemoveModifiedNotify(modified);
    FDesigner->RemoveDestroyNotify(gone);
  }
}

// The designed form's designer went: its collection is no longer to be edited.
void TCollectionPropForm::DesignerGone(qxfw::TRTIDesigner* Designer) {
  if (Designer != FDesigner) return;
  // Cleared before Release, so that the destructor's Listen(false) no longer reaches for the
  // vanished designer.
  FDesigner = nullptr;
  FCollection = nullptr;
  FOwnerComponent = nullptr;
  ListBox1->Items()->Clear();
  Release();
}

void TCollectionPropForm::Refresh() {
  const int row = ListBox1->ItemIndex();
  Fill();
  const int count = ListBox1->Items()->Count();
  // The row is clamped to the new list: row 4 of a list now 3 long becomes 2, and an empty list
  // gives -1.
  ListBox1->SetItemIndex(row < count ? row : count - 1);
}

void TCollectionPropForm::Open(TCollection* Collection, TComponent* OwnerComponent, const std::string& CaptionProp,
                               qxfw::TRTIDesigner* Designer) {
  FCollection = Collection;
  FOwnerComponent = OwnerComponent;
  FCaptionProp = CaptionProp;
  // Has to run while FDesigner still names the previous designer; afterwards the old subscriptions
  // could not be removed.
  Listen(false);
  FDesigner = Designer;
  Listen(true);
  std::string cls = Collection ? Collection->ClassName() : std::string();
  // Drops the leading letter of the class name: TCollection gives "Collection Editor".
  SetCaption((cls.empty() ? cls : cls.substr(1)) + " Editor");
  Fill();
}

void TCollectionPropForm::Fill() {
  ListBox1->Items()->Clear();
  // Rows are added in item order, so a row number is also the item's index, which deleting and
  // moving rely on.
  for (int i = 0; FCollection && i < FCollection->Count(); ++i) {
    TCollectionItem* item = FCollection->Items(i);
    std::string text;
    PPropInfo p = GetPropInfo(item, FCaptionProp);
    // Items without a string property of that name, or with an empty one, show their class name
    // instead, as in "0-TCollectionItem".
    if (p && (p->Kind() == tkLString || p->Kind() == tkString || p->Kind() == tkWString)) text = GetStrProp(item, p);
    ListBox1->Items()->Add(std::to_string(i) + "-" + (text.empty() ? item->ClassName() : text));
  }
}

void TCollectionPropForm::SelectInDesigner(TPersistent* Item) {
  if (!FDesigner) return;
  // The list does not own its components, so leaving this method frees none of them. For null or
  // an Item that is no TComponent it stays empty, and the designer gets an empty selection.
  TComponentList list(false);
  if (auto* c = dynamic_cast<TComponent*>(Item)) list.Add(c);
  FDesigner->SetSelection(&list);
}

void TCollectionPropForm::AddItem() {
  if (!FCollection) return;
  TCollectionItem* item = FCollection->Add();
  Fill();
  // The new row is chosen before Modified, because that notification leads to Refresh, which keeps
  // the current row.
  ListBox1->SetItemIndex(ListBox1->Items()->Count() - 1);
  if (FDesigner) FDesigner->Modified();
  SelectInDesigner(item);
}

void TCollectionPropForm::DeleteItem() {
  int i = ListBox1->ItemIndex();
  if (!FCollection || i < 0) return;
  if (FCollection->Count() > 0) {
    if (FDesigner) FDesigner->Modified();
    FCollection->Delete(i);
  }
  Fill();
  int count = ListBox1->Items()->Count();
  // The item behind the deleted one moves up into its row: deleting row 1 of 3 keeps row 1,
  // deleting row 2 selects row 1.
  ListBox1->SetItemIndex(count == 0 ? -1 : i < count ? i : count - 1);
  ListClick();
}

void TCollectionPropForm::MoveItem(int Delta) {
  int i = ListBox1->ItemIndex();
  if (!FCollection || i < 0) return;
  int to = i + Delta;
  // Moving the first item up or the last one down does nothing.
  if (to < 0 || to >= FCollection->Count()) return;
  FCollection->Items(i)->SetIndex(to);
  Fill();
  // The selection follows the moved item, so repeated clicks carry the same item on.
  ListBox1->SetItemIndex(to);
  ListClick();
}

void TCollectionPropForm::ListClick() {
  if (!FCollection || !FDesigner) return;
  int i = ListBox1->ItemIndex();
  if (i >= 0 && i < FCollection->Count())
    SelectInDesigner(FCollection->Items(i));
  else if (FCollection->Count() > 0)
    SelectInDesigner(FCollection->Items(0));
  else
    SelectInDesigner(FOwnerComponent);
}

void TCollectionPropForm::Closing() { SelectInDesigner(FOwnerComponent); }

TPropertyAttributes TCollectionProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TCollectionProperty::Edit() {
  auto* collection = dynamic_cast<TCollection*>(GetObjValueAt(0));
  auto* owner = dynamic_cast<TComponent*>(GetComponent(0));
  if (!collection) return;
  qxfw::TRTIDesigner* designer = nullptr;
  // Climbs the owner chain to the nearest form that has such a designer. If there is none, the
  // window still opens, but without notifications or selection.
  for (TComponent* c = owner; c && !designer; c = c->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) designer = dynamic_cast<qxfw::TRTIDesigner*>(f->Designer());
  // The window is shown without waiting and outlives this call, so Application is its owner.
  auto* form = new TCollectionPropForm(Application);
  form->Open(collection, owner, "TEXT", designer);
  form->Show();
}

namespace {
// The static object below registers the editor during static initialization, so no other code has
// to call for it.
struct TRegistrar {
  TRegistrar() {
    RegisterPropertyEditor(&TCollection::StaticClass()->TypeInfo, "", "",
                           [](int C, const TPropertyEditor* P) { return std::make_unique<TCollectionProperty>(C, P); });
  }
} registrar;
} // namespace

QX_IMPLEMENT_CLASS(TCollectionPropForm, "Coltprop")

} // namespace qxinsp
