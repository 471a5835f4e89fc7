// The menu designer: the tree of visual entries over the designed menu's
// items, placeholders, in-place editing, keys, and closing.
#include "forms/qxmenuce.h"

#include <algorithm>

#include "forms/qxmenus.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"

namespace qxforms {

namespace {
void Rows(const qxfw::TAddMessageRow& add) {
  add(1, "titMenuBuilder", "MenuBuilder");
  add(2, "menuInsert", "&Insert");
  add(3, "menuDelete", "&Delete");
  add(4, "menuCreateSubmenu", "Create Submenu");
  add(5, "hintMenuDesigner", "Menu Designer");
}
const qxfw::TMessageSectionRegistrar regMenuce("QXMenuce", kMenuDesignerSection, Rows);

TMenuBuilder* gOpenDesigner = nullptr;

constexpr int kFontSize = 8;

void RefreshQuietly(TMenu* Menu) {
  auto* main = dynamic_cast<TQXMainMenu*>(Menu);
  if (!main) return;
  try {
    main->RefreshMainMenu();
  } catch (...) {}
}

// The designer goes before the system leaves the design state.
void DesignerStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  if (Phase == 0 && OldState == qxfw::ssDesign && NewState != qxfw::ssDesign) CloseMenuDesigner();
}
struct TMenuceUnit {
  TMenuceUnit() { qxfw::RegisterStateChangeProc(&DesignerStateChange); }
} gMenuceUnit;
} // namespace

// ---- TGMenuItem ---------------------------------------------------------------------------------

TGMenuItem::TGMenuItem(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(false);
  SetParentFont(false);
  Font()->SetSize(kFontSize);
  FVisible = false;
  SetBounds(0, 0, 8 * kFontSize, 19);
}

TGMenuItem::~TGMenuItem() {
  // Children go first; then the linked menu item (none once the model let go of it).
  while (!FChildren.empty()) {
    TGMenuItem* c = FChildren.back();
    FChildren.pop_back();
    c->FParentItem = nullptr;
    c->Free();
  }
  if (FParentItem) std::erase(FParentItem->FChildren, this);
  if (FMenuItem) {
    TMenuItem* item = FMenuItem;
    FMenuItem = nullptr;
    item->Free();
  }
}

int TGMenuItem::Add(TGMenuItem* Item) {
  Item->FParentItem = this;
  FChildren.push_back(Item);
  return int(FChildren.size()) - 1;
}

void TGMenuItem::InsertAfter(TGMenuItem* Item) {
  if (!FParentItem) return;
  const int i = FParentItem->IndexOf(this);
  FParentItem->Insert(i + 1, Item);
}

void TGMenuItem::Insert(int Index, TGMenuItem* Item) {
  Item->FParentItem = this;
  FChildren.insert(FChildren.begin() + std::clamp(Index, 0, Count()), Item);
}

void TGMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FChildren[size_t(Index)]->FParentItem = nullptr;
  FChildren.erase(FChildren.begin() + Index);
  Rearrange();
  ArrangeChildren();
}

int TGMenuItem::IndexOf(const TGMenuItem* Item) const {
  auto it = std::find(FChildren.begin(), FChildren.end(), Item);
  return it == FChildren.end() ? -1 : int(it - FChildren.begin());
}

bool TGMenuItem::IsLast() const { return FParentItem && FParentItem->FChildren.back() == this; }

void TGMenuItem::Link(TMenuItem* Item) {
  FMenuItem = Item;
  if (!Item) return;
  if (TControl* window = dynamic_cast<TControl*>(Owner())) Item->FreeNotification(window);
  FChecked = Item->Checked();
  FShortCut = Item->ShortCut();
}

void TGMenuItem::InsertMenuItemAfter(TGMenuItem* Item) {
  InsertAfter(Item);
  TGMenuItem* parent = FParentItem;
  if (parent && parent->FMenuItem && Item->FMenuItem && Item->FMenuItem->Parent() != parent->FMenuItem) {
    const int at = FMenuItem ? parent->FMenuItem->IndexOf(FMenuItem) : -1;
    if (at < 0 || at + 1 >= parent->FMenuItem->Count())
      parent->FMenuItem->Add(Item->FMenuItem);
    else
      parent->FMenuItem->Insert(at + 1, Item->FMenuItem);
  }
  if (parent) parent->Rearrange();
}

void TGMenuItem::InsertMenuItem(int Index, TGMenuItem* Item) {
  Insert(Index, Item);
  if (FMenuItem && Item->FMenuItem && Item->FMenuItem->Parent() != FMenuItem)
    FMenuItem->Insert(std::clamp(Index, 0, FMenuItem->Count()), Item->FMenuItem);
  Rearrange();
}

void TGMenuItem::AddMenuItem(TGMenuItem* Item) {
  Add(Item);
  if (FMenuItem && Item->FMenuItem && Item->FMenuItem->Parent() != FMenuItem) FMenuItem->Add(Item->FMenuItem);
  Rearrange();
}

int TGMenuItem::PreferredWidth() {
  int w = 8 * kFontSize;
  if (!Caption().empty()) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(Font());
    w = std::max(w, scratch.Canvas()->TextWidth(GetDisplayText() + "WW"));
  }
  return w;
}

void TGMenuItem::ArrangeWidths() {
  int widest = 0;
  for (TGMenuItem* c : FChildren) widest = std::max(widest, c->PreferredWidth());
  for (TGMenuItem* c : FChildren) c->SetItemWidth(widest);
}

void TGMenuItem::ArrangeChildren() {
  for (TGMenuItem* c : FChildren) c->ArrangePosition();
}

void TGMenuItem::Rearrange() {
  ArrangeWidths();
  ArrangeChildren();
}

void TGMenuItem::SetItemCaption(const std::string& Value) {
  if (FMenuItem && FMenuItem->Caption() != Value) FMenuItem->SetCaption(Value);
  SetCaption(Value);
  if (Model && !TextChangedDetached) Model->ItemTextChanged(this);
  Invalidate();
}

void TGMenuItem::Paint() {
  TCanvas* c = Canvas();
  c->Brush().SetColor(FSelected ? clHighlight : clBtnFace);
  c->FillRect(Rect(0, 0, Width(), Height()));
  const std::string text = GetDisplayText();
  if (text == "-") {
    c->Pen().SetColor(clBtnShadow);
    c->MoveTo(0, Height() / 2 + 1);
    c->LineTo(Width(), Height() / 2 + 1);
  } else if (!text.empty()) {
    c->Font().Assign(Font());
    c->Font().SetColor(FSelected ? clHighlightText : clBtnText);
    c->Brush().SetStyle(bsClear);
    TRect r = Rect(CaptionLeft, 0, Width(), Height());
    c->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    c->Brush().SetStyle(bsSolid);
  } else {
    // The placeholder: a dotted frame three pixels inside.
    for (int x = 3; x < Width() - 3; x += 2) {
      c->SetPixel(x, 3, clBlack);
      c->SetPixel(x, Height() - 4, clBlack);
    }
    for (int y = 3; y < Height() - 3; y += 2) {
      c->SetPixel(3, y, clBlack);
      c->SetPixel(Width() - 4, y, clBlack);
    }
  }
}

void TGMenuItem::DblClick() {
  TGraphicControl::DblClick();
  if (auto* builder = dynamic_cast<TMenuBuilder*>(Owner())) builder->BeginEdit();
}

void TGMenuItem::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Model) Model->ItemSelected(this);
  // The trailing placeholder stays where it is.
  if (Button == mbLeft && Model && FParentItem && !IsLast()) BeginDrag(false);
}

void TGMenuItem::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // The dragged entry itself may hear the release: it stays until the next drop then.
  if (Model && Model->Kept() != this) Model->FreeKept();
}

void TGMenuItem::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TGraphicControl::DragOver(Source, X, Y, State, Accept);
  auto* dragged = dynamic_cast<TGMenuItem*>(Source);
  Accept = Model && dragged && dragged->Model == Model && Model->CanDrop(this, dragged);
  if (State == dsDragEnter && Model) Model->ItemSelected(this);
}

void TGMenuItem::DragDrop(TObject* Source, int X, int Y) {
  TGraphicControl::DragDrop(Source, X, Y);
  auto* dragged = dynamic_cast<TGMenuItem*>(Source);
  if (Model && dragged && dragged->Model == Model && Model->CanDrop(this, dragged)) Model->DropItem(this, dragged);
}

void TGMenuItem::TakeOver(TGMenuItem* Item) {
  Item->SetItemCaption(Caption());
  const bool onlyPlaceholder = dynamic_cast<THMenuItem*>(this) && Count() == 1 && FChildren[0]->GetCaption().empty();
  if (onlyPlaceholder) {
    TGMenuItem* placeholder = FChildren[0];
    FChildren.clear();
    placeholder->FParentItem = nullptr;
    placeholder->Free();
  } else {
    std::vector<TGMenuItem*> children;
    children.swap(FChildren);
    for (TGMenuItem* c : children) {
      c->FParentItem = nullptr;
      Item->AddMenuItem(c);
    }
  }
  if (FMenuItem && FMenuItem != Item->FMenuItem) { Item->Link(FMenuItem); }
  FMenuItem = nullptr;
}

QX_IMPLEMENT_CLASS(TGMenuItem, "QXMenuce")

THMenuItem::THMenuItem(TComponent* AOwner) : TGMenuItem(AOwner) { SetBounds(0, 0, 8 * kFontSize, 19); }

void THMenuItem::ArrangePosition() {
  TGMenuItem* parent = ParentItem();
  const int i = parent ? parent->IndexOf(this) : 0;
  if (i > 0) {
    TGMenuItem* prev = parent->Child(i - 1);
    SetBounds(prev->Left() + prev->Width(), prev->Top(), PreferredWidth(), prev->Height());
  } else {
    SetBounds(0, Top(), PreferredWidth(), Height());
  }
  ArrangeChildren();
}

QX_IMPLEMENT_CLASS(THMenuItem, "QXMenuce")

TVMenuItem::TVMenuItem(TComponent* AOwner) : TGMenuItem(AOwner) {
  CaptionLeft = 14;
  SetBounds(24, 12, 10 * kFontSize, 19);
}

int TVMenuItem::PreferredWidth() {
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(Font());
  return std::max(10 * kFontSize, scratch.Canvas()->TextWidth(GetDisplayText()) + 25);
}

std::string TVMenuItem::GetDisplayText() const {
  if (MenuItem() && MenuItem()->ShortCut()) return Caption() + " " + ShortCutToText(MenuItem()->ShortCut());
  return Caption();
}

void TVMenuItem::ArrangePosition() {
  TGMenuItem* parent = ParentItem();
  const int i = parent ? parent->IndexOf(this) : 0;
  int left = Left(), top = Top();
  if (i > 0) {
    TGMenuItem* prev = parent->Child(i - 1);
    left = prev->Left();
    top = prev->Top() + prev->Height();
  } else if (dynamic_cast<TVMenuItem*>(parent)) {
    left = parent->Left() + parent->Width();
    top = parent->Top();
  } else if (dynamic_cast<THMenuItem*>(parent)) {
    left = parent->Left();
    top = parent->Top() + parent->Height() + 1;
  }
  SetBounds(left, top, Width(), 20);
  ArrangeChildren();
}

void TVMenuItem::Paint() {
  TGMenuItem::Paint();
  TCanvas* c = Canvas();
  c->Pen().SetColor(Selected() ? clHighlightText : clBtnText);
  const int mid = Height() / 2;
  if (MenuItem() && MenuItem()->Checked()) c->Polyline({Point(4, mid), Point(6, mid + 2), Point(10, mid - 2)});
  if (Count() > 0) {
    c->Brush().SetColor(c->Pen().GetColor());
    c->Polygon({Point(Width() - 6, mid - 3), Point(Width() - 3, mid), Point(Width() - 6, mid + 3)});
  }
}

QX_IMPLEMENT_CLASS(TVMenuItem, "QXMenuce")

// ---- TIMenu -------------------------------------------------------------------------------------

TIMenu::TIMenu(TMenuBuilder* Builder, TMenu* Menu) : FBuilder(Builder), FMenu(Menu), FForm(Menu->Owner()) {
  FRoot = new TGMenuItem(nullptr);
  FRoot->Model = this;
  FRoot->Link(Menu->Items());
}

TIMenu::~TIMenu() {
  FDestroying = true;
  FreeKept();
  FRoot->Unlink();
  FRoot->Free();
}

bool TIMenu::IsMainMenu() const { return dynamic_cast<TMainMenu*>(FMenu) != nullptr; }

TGMenuItem* TIMenu::NewItem(bool Horizontal, TMenuItem* Item) {
  TGMenuItem* v = Horizontal ? static_cast<TGMenuItem*>(new THMenuItem(FBuilder)) : new TVMenuItem(FBuilder);
  v->SetParent(FBuilder);
  if (!Item) {
    auto* made = new TQXMenuItem(FForm);
    std::string name;
    qxfw::UniqueComponentName(FForm, "TMenuItem", name);
    made->SetName(name);
    Item = made;
  }
  v->Link(Item);
  v->SetCaption(Item->Caption());
  v->Model = this;
  return v;
}

void TIMenu::LoadItems(TGMenuItem* Parent, bool Horizontal) {
  Parent->TextChangedDetached = true;
  TMenuItem* source = Parent->MenuItem();
  TGMenuItem* last = nullptr;
  for (int i = 0; source && i < source->Count(); ++i) {
    TGMenuItem* v = NewItem(Horizontal, source->Items(i));
    Parent->AddMenuItem(v);
    if (source->Items(i)->Count() > 0)
      LoadItems(v, false);
    else if (Horizontal && !v->GetCaption().empty())
      v->AddMenuItem(NewItem(false, nullptr));
    last = v;
  }
  if (last && !last->GetCaption().empty()) last->InsertMenuItemAfter(NewItem(Horizontal, nullptr));
  Parent->TextChangedDetached = false;
}

void TIMenu::Load() {
  const bool horizontal = IsMainMenu();
  LoadItems(FRoot, horizontal);
  if (FRoot->Count() == 0) FRoot->AddMenuItem(NewItem(horizontal, nullptr));
  FRoot->Rearrange();
  ItemSelected(FRoot->Child(0));
}

void TIMenu::ShowSelection() {
  std::vector<TGMenuItem*> shown;
  for (int i = 0; i < FRoot->Count(); ++i) shown.push_back(FRoot->Child(i));
  for (TGMenuItem* p = FSelected; p && p != FRoot; p = p->ParentItem())
    for (int i = 0; i < p->Count(); ++i) shown.push_back(p->Child(i));
  for (TGMenuItem* p = FSelected ? FSelected->ParentItem() : nullptr; p && p != FRoot; p = p->ParentItem())
    if (p->ParentItem())
      for (int i = 0; i < p->ParentItem()->Count(); ++i) shown.push_back(p->ParentItem()->Child(i));
  std::function<void(TGMenuItem*)> walk = [&](TGMenuItem* n) {
    for (int i = 0; i < n->Count(); ++i) {
      TGMenuItem* c = n->Child(i);
      c->SetVisible(std::find(shown.begin(), shown.end(), c) != shown.end());
      walk(c);
    }
  };
  walk(FRoot);
}

void TIMenu::ItemSelected(TGMenuItem* Item) {
  if (!Item || Item == FRoot) return;
  if (FSelected) {
    FSelected->FSelected = false;
    FSelected->Invalidate();
  }
  FSelected = Item;
  Item->FSelected = true;
  ShowSelection();
  Item->Invalidate();
  if (FBuilder) FBuilder->ItemSelected(Item);
}

void TIMenu::ItemTextChanged(TGMenuItem* Item) {
  if (FDestroying || FCaptionChange) return;
  FCaptionChange = true;
  if (Item->IsLast() && !Item->GetCaption().empty()) Item->InsertMenuItemAfter(NewItem(Item->IsHorizontal(), nullptr));
  if (dynamic_cast<THMenuItem*>(Item) && Item->Count() == 0) CreateSubmenu(Item);
  ArrangeChanged(Item);
  ShowSelection();
  FCaptionChange = false;
}

void TIMenu::ArrangeChanged(TGMenuItem* Item) {
  const bool widthChanged = Item->PreferredWidth() != Item->Width();
  const bool separator = Item->GetCaption() == "-";
  if (widthChanged) Item->SetItemWidth(Item->PreferredWidth());
  if ((widthChanged || separator == (Item->Height() == 20)) && Item->ParentItem()) Item->ParentItem()->Rearrange();
}

void TIMenu::SyncFromMenu() {
  if (FDestroying || FCaptionChange || !FMenu) return;
  std::function<void(TMenuItem*)> walk = [&](TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
      TMenuItem* item = parent->Items(i);
      if (TGMenuItem* v = FindLinked(item)) {
        if (v->GetCaption() != item->Caption()) {
          v->SetItemCaption(item->Caption());
          ItemSelected(v);
        }
        if (v->FChecked != item->Checked() || v->FShortCut != item->ShortCut()) {
          ArrangeChanged(v);
          v->FChecked = item->Checked();
          v->FShortCut = item->ShortCut();
          v->Invalidate();
        }
      }
      walk(item);
    }
  };
  walk(FMenu->Items());
}

void TIMenu::InsertItemBefore(TGMenuItem* Item, TGMenuItem* New) {
  TGMenuItem* parent = Item->ParentItem();
  if (!parent) return;
  if (!New) New = NewItem(Item->IsHorizontal(), nullptr);
  parent->InsertMenuItem(parent->IndexOf(Item), New);
  ItemSelected(New);
}

void TIMenu::FreeVisual(TGMenuItem* Item) { Item->Free(); }

void TIMenu::DeleteEntry(TGMenuItem* Item, bool FreeIt) {
  if (!Item || !FSelected) return;
  TGMenuItem* parent = Item->ParentItem();
  if (!parent) return;
  ++DeletionCounter;
  const bool emptyLast = Item->IsLast() && Item->GetCaption().empty();
  if (emptyLast && (parent->IsHorizontal() || parent->Count() > 1)) {
    --DeletionCounter;
    return;
  }
  const int i = parent->IndexOf(Item);
  TGMenuItem* neighbour = i + 1 < parent->Count()   ? parent->Child(i + 1)
                          : i > 0                   ? parent->Child(i - 1)
                          : !parent->IsHorizontal() ? parent
                                                    : nullptr;
  if (neighbour) {
    parent->Delete(i);
    ItemSelected(neighbour);
    if (FreeIt) FreeVisual(Item);
  } else {
    Item->SetItemCaption("");
  }
  --DeletionCounter;
}

TGMenuItem* TIMenu::CreateSubmenu(TGMenuItem* Item) {
  if (Item->GetCaption().empty() || Item->GetCaption() == "-" || Item->Count() > 0) return nullptr;
  TGMenuItem* sub = NewItem(false, nullptr);
  Item->AddMenuItem(sub);
  ShowSelection();
  return sub;
}

bool TIMenu::CanDrop(const TGMenuItem* Target, const TGMenuItem* Dragged) const {
  if (!Target || !Dragged || Target == Dragged || Target == FRoot) return false;
  const TGMenuItem* parent = Target->ParentItem();
  if (!parent) return false;
  const int i = parent->IndexOf(Target);
  if (i > 0 && parent->Child(i - 1) == Dragged) return false;
  for (const TGMenuItem* p = parent; p; p = p->ParentItem())
    if (p == Dragged) return false;
  return true;
}

void TIMenu::FreeKept() {
  if (!FKept) return;
  TGMenuItem* kept = FKept;
  FKept = nullptr;
  kept->Free();
}

void TIMenu::DropItem(TGMenuItem* Target, TGMenuItem* Dragged) {
  if (!FSelected || !CanDrop(Target, Dragged)) return;
  TGMenuItem* parent = Dragged->ParentItem();
  if (!parent || (Dragged->IsLast() && Dragged->GetCaption().empty())) return;
  const int i = parent->IndexOf(Dragged);
  const bool neighbour = i + 1 < parent->Count() || i > 0 || !parent->IsHorizontal();
  if (!neighbour) return;
  ++DeletionCounter;
  FreeKept();
  parent->Delete(i);
  TMenuItem* item = Dragged->MenuItem();
  if (item && item->Parent()) item->Parent()->Remove(item);
  TGMenuItem* moved = NewItem(Target->IsHorizontal(), item);
  moved->TextChangedDetached = true;
  Dragged->TakeOver(moved);
  moved->TextChangedDetached = false;
  // A bar entry always has a sub-menu list.
  if (dynamic_cast<THMenuItem*>(moved) && moved->Count() == 0) CreateSubmenu(moved);
  InsertItemBefore(Target, moved);
  Dragged->SetVisible(false);
  FKept = Dragged;
  parent->Rearrange();
  ShowSelection();
  if (auto* form = dynamic_cast<TCustomForm*>(FForm); form && form->Designer()) form->Designer()->Modified();
  --DeletionCounter;
}

TGMenuItem* TIMenu::FindLinked(TMenuItem* Item) const {
  std::function<TGMenuItem*(TGMenuItem*)> find = [&](TGMenuItem* n) -> TGMenuItem* {
    if (n->MenuItem() == Item) return n;
    for (int i = 0; i < n->Count(); ++i)
      if (TGMenuItem* f = find(n->Child(i))) return f;
    return nullptr;
  };
  return find(FRoot);
}

void TIMenu::Clear(bool RemovePlaceholders) {
  ++DeletionCounter;
  std::function<void(TGMenuItem*)> walk = [&](TGMenuItem* n) {
    for (int i = 0; i < n->Count(); ++i) walk(n->Child(i));
    TMenuItem* item = n->MenuItem();
    n->Unlink();
    if (RemovePlaceholders && n != FRoot && n->IsLast() && item && item->Caption().empty() && item->Count() == 0)
      item->Free();
  };
  walk(FRoot);
  --DeletionCounter;
}

// ---- TMenuBuilder -------------------------------------------------------------------------------

TMenuBuilder::TMenuBuilder(TComponent* AOwner, TMenu* Menu) : TForm(AOwner, 0), FMenu(Menu) {
  FEditor = new TEdit(this);
  FEditor->SetVisible(false);
  FEditor->SetParent(this);
  SetPosition(poScreenCenter);
  SetColor(clBtnShadow);
  SetKeyPreview(true);
  SetBounds(Left(), Top(), 480, 320);
  Menu->FreeNotification(this);
  std::string title;
  qxfw::GetMessageText(kMenuDesignerSection, 1, title);
  SetCaption(title);
  FCommands = new TPopupMenu(this);
  const TNotifyEvent runs[] = {TNotifyEvent::Bind<&TMenuBuilder::InsertCommand>(this),
                               TNotifyEvent::Bind<&TMenuBuilder::DeleteCommand>(this),
                               TNotifyEvent::Bind<&TMenuBuilder::SubmenuCommand>(this)};
  const char* keys[] = {"Ins", "Del", "Ctrl+Right"};
  for (int i = 0; i < 3; ++i) {
    auto* command = new TMenuItem(FCommands);
    std::string text;
    qxfw::GetMessageText(kMenuDesignerSection, 2 + i, text);
    command->SetCaption(text);
    command->SetShortCut(TextToShortCut(keys[i]));
    command->OnClick = runs[i];
    FCommands->Items()->Add(command);
  }
  // Ctrl+Right reaches the designer as a key; the entry only shows it.
  FCommands->Items()->Items(2)->SetEnabled(false);
  FModel = new TIMenu(this, Menu);
  FModel->Load();
  ListenToDesigner(true);
}

void TMenuBuilder::InsertCommand(TObject*) {
  TGMenuItem* s = FModel ? FModel->SelectedItem() : nullptr;
  if (!s) return;
  EndEdit(false);
  FModel->InsertItemBefore(s);
}

void TMenuBuilder::DeleteCommand(TObject*) {
  TGMenuItem* s = FModel ? FModel->SelectedItem() : nullptr;
  if (s && FNotEditing) FModel->DeleteEntry(s, true);
}

void TMenuBuilder::SubmenuCommand(TObject*) {
  TGMenuItem* s = FModel ? FModel->SelectedItem() : nullptr;
  if (!s) return;
  if (TGMenuItem* sub = FModel->CreateSubmenu(s)) FModel->ItemSelected(sub);
}

TMenuBuilder::~TMenuBuilder() = default;

void TMenuBuilder::SyncFromMenu() {
  if (FModel && !FDestroying) FModel->SyncFromMenu();
}

void TMenuBuilder::ListenToDesigner(bool Listen) {
  if (Listen) {
    auto* form = dynamic_cast<TCustomForm*>(FMenu ? FMenu->Owner() : nullptr);
    FFormDesigner = form ? dynamic_cast<qxfw::TRTIDesigner*>(form->Designer()) : nullptr;
    if (!FFormDesigner) return;
    FFormDesigner->AddModifiedNotify(qxfw::TDesignerModifiedEvent::Bind<&TMenuBuilder::SyncFromMenu>(this));
    FFormDesigner->AddDestroyNotify(qxfw::TDesignerDestroyEvent::Bind<&TMenuBuilder::FormDesignerGone>(this));
    return;
  }
  if (!FFormDesigner) return;
  FFormDesigner->RemoveModifiedNotify(qxfw::TDesignerModifiedEvent::Bind<&TMenuBuilder::SyncFromMenu>(this));
  FFormDesigner->RemoveDestroyNotify(qxfw::TDesignerDestroyEvent::Bind<&TMenuBuilder::FormDesignerGone>(this));
  FFormDesigner = nullptr;
}

// The form's designer went first (the form left the design state): nothing to listen to.
void TMenuBuilder::FormDesignerGone(qxfw::TRTIDesigner* Designer) {
  if (Designer == FFormDesigner) FFormDesigner = nullptr;
}

void TMenuBuilder::BeforeDestruction() {
  if (FMenu) RefreshQuietly(FMenu);
  FDestroying = true;
  ListenToDesigner(false);
  if (FModel) {
    FModel->Clear(true);
    delete FModel;
    FModel = nullptr;
  }
  if (gOpenDesigner == this) gOpenDesigner = nullptr;
  if (FCommands) {
    FCommands->Items()->Clear();
    FCommands->Free();
    FCommands = nullptr;
  }
  TForm::BeforeDestruction();
}

void TMenuBuilder::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

void TMenuBuilder::ItemSelected(TGMenuItem* Item) {
  if (OnSelectMenuItem && Item && Item->MenuItem()) OnSelectMenuItem(Item->MenuItem());
}

void TMenuBuilder::BeginEdit() {
  TGMenuItem* item = FModel ? FModel->SelectedItem() : nullptr;
  if (!item) return;
  FEditing = item;
  FEditor->SetBounds(item->Left(), item->Top(), item->Width(), item->Height());
  FEditor->SetText(item->GetCaption());
  FEditor->SetVisible(true);
  FEditor->SelectAll();
  if (FEditor->CanFocus()) FEditor->SetFocus();
  FNotEditing = false;
}

void TMenuBuilder::EndEdit(bool Cancel) {
  if (FNotEditing) return;
  if (!Cancel && FEditing && FEditor->Text() != FEditing->GetCaption()) {
    FEditing->SetItemCaption(FEditor->Text());
    if (TCustomForm* f = dynamic_cast<TCustomForm*>(FMenu ? FMenu->Owner() : nullptr); f && f->Designer())
      f->Designer()->Modified();
  }
  FEditor->SetVisible(false);
  FEditing = nullptr;
  FNotEditing = true;
}

void TMenuBuilder::SelectNext() {
  TGMenuItem* s = FModel->SelectedItem();
  TGMenuItem* p = s ? s->ParentItem() : nullptr;
  if (!p) return;
  const int i = p->IndexOf(s);
  FModel->ItemSelected(p->Child(i + 1 < p->Count() ? i + 1 : 0));
}

void TMenuBuilder::SelectPrior() {
  TGMenuItem* s = FModel->SelectedItem();
  TGMenuItem* p = s ? s->ParentItem() : nullptr;
  if (!p) return;
  const int i = p->IndexOf(s);
  FModel->ItemSelected(p->Child(i > 0 ? i - 1 : p->Count() - 1));
}

void TMenuBuilder::SelectFirstChild() {
  TGMenuItem* s = FModel->SelectedItem();
  if (s && s->Count() > 0) FModel->ItemSelected(s->Child(0));
}

void TMenuBuilder::SelectParent() {
  TGMenuItem* s = FModel->SelectedItem();
  if (s && s->ParentItem() && s->ParentItem() != FModel->Root()) FModel->ItemSelected(s->ParentItem());
}

void TMenuBuilder::DesignerKeyDown(uint16_t& Key, TShiftState Shift) {
  TGMenuItem* s = FModel ? FModel->SelectedItem() : nullptr;
  if (!s) return;
  const bool editing = !FNotEditing;
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_TAB:
      EndEdit(false);
      if (Shift.Contains(ssShift)) {
        if (!s->IsHorizontal()) SelectParent();
        SelectPrior();
      } else if (s->IsHorizontal()) {
        SelectNext();
      } else if (ctrl) {
        if (TGMenuItem* sub = FModel->CreateSubmenu(s)) FModel->ItemSelected(sub);
      } else {
        SelectFirstChild();
      }
      break;
    case VK_RETURN:
    case VK_F2:
      if (editing)
        EndEdit(false);
      else
        BeginEdit();
      break;
    case VK_ESCAPE:
      if (editing) EndEdit(true);
      break;
    case VK_LEFT:
      if (editing) return;
      if (!s->IsHorizontal()) SelectParent();
      SelectPrior();
      break;
    case VK_RIGHT:
      if (editing) return;
      if (s->IsHorizontal())
        SelectNext();
      else if (ctrl)
        FModel->CreateSubmenu(s);
      else if (s->Count() > 0)
        SelectFirstChild();
      else {
        SelectParent();
        SelectNext();
      }
      break;
    case VK_UP:
      EndEdit(false);
      if (!s->IsHorizontal()) SelectPrior();
      break;
    case VK_DOWN:
      EndEdit(false);
      if (s->IsHorizontal())
        SelectFirstChild();
      else
        SelectNext();
      break;
    case VK_INSERT:
      EndEdit(false);
      FModel->InsertItemBefore(s);
      break;
    case VK_DELETE:
      if (editing) return;
      FModel->DeleteEntry(s, true);
      break;
    default: return;
  }
  Key = 0;
}

void TMenuBuilder::DesignerChar(char Key) {
  if (uint8_t(Key) < 32) return;
  if (FNotEditing) {
    if (!FModel || !FModel->SelectedItem()) return;
    BeginEdit();
    // The whole caption is selected, so the character replaces it.
    FEditor->SetText(std::string(1, Key));
    return;
  }
  FEditor->SetText(FEditor->Text() + Key);
}

void TMenuBuilder::KeyDown(uint16_t& Key, TShiftState Shift) {
  DesignerKeyDown(Key, Shift);
  if (Key) TForm::KeyDown(Key, Shift);
}

void TMenuBuilder::KeyPress(char& Key) {
  // Characters typed into the editor reach it themselves.
  if (FNotEditing) {
    DesignerChar(Key);
    Key = 0;
    return;
  }
  TForm::KeyPress(Key);
}

void TMenuBuilder::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove || FDestroying) return;
  if (AComponent == FMenu) {
    FMenu = nullptr;
    ListenToDesigner(false);
    if (FModel) {
      FModel->Clear(false);
      delete FModel;
      FModel = nullptr;
    }
    if (gOpenDesigner == this) gOpenDesigner = nullptr;
    Release();
    return;
  }
  if (!FModel || FModel->DeletionCounter > 0) return;
  auto* item = dynamic_cast<TMenuItem*>(AComponent);
  TGMenuItem* linked = item ? FModel->FindLinked(item) : nullptr;
  if (!linked) return;
  // Deleted elsewhere (the form designer): the entry goes and the designer closes.
  linked->Unlink();
  EndEdit(false);
  FModel->DeleteEntry(linked, true);
  PostMessage(Handle(), WM_CLOSE, 0, 0);
}

QX_IMPLEMENT_CLASS(TMenuBuilder, "QXMenuce")

TMenuBuilder* OpenedMenuDesigner() { return gOpenDesigner; }

void CloseMenuDesigner() {
  if (!gOpenDesigner) return;
  TMenuBuilder* d = gOpenDesigner;
  gOpenDesigner = nullptr;
  TMenu* menu = d->DesignedMenu();
  d->Free();
  if (menu) RefreshQuietly(menu);
}

TMenuBuilder* OpenMenuDesigner(TMenu* Menu, std::function<void(TPersistent*)> SelectComponent) {
  if (gOpenDesigner && gOpenDesigner->DesignedMenu() == Menu) {
    gOpenDesigner->Show();
    if (gOpenDesigner->Model()) gOpenDesigner->ItemSelected(gOpenDesigner->Model()->SelectedItem());
    RefreshQuietly(Menu);
    return gOpenDesigner;
  }
  CloseMenuDesigner();
  auto* d = new TMenuBuilder(Application, Menu);
  gOpenDesigner = d;
  d->OnSelectMenuItem = std::move(SelectComponent);
  d->ItemSelected(d->Model()->SelectedItem());
  d->Show();
  RefreshQuietly(Menu);
  return d;
}

} // namespace qxforms
