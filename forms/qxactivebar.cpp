// TQXActiveBar: group buttons, the item area and the hidden panel of inactive
// items, the text form of groups and items, and the "Items" stream property.
#include "forms/qxactivebar.h"

#include <algorithm>

#include "forms/qximagelist.h"
#include "qxfw/rtintf.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxforms {

// ---- TActiveItem --------------------------------------------------------------------------------

TActiveItem::TActiveItem(TComponent* AOwner) : TQXSpeedButton(AOwner) {
  SetFlat(true);
  SetLayout(blGlyphTop);
  SetBounds(Left(), Top(), 80, 80);
}

void TActiveItem::BeforeDestruction() {
  if (FBar) FBar->ItemRemoved(this);
  TQXSpeedButton::BeforeDestruction();
}

void TActiveItem::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!FCreating && !(FBar && (FBar->FBusy & (TQXActiveBar::bsArranging | TQXActiveBar::bsResizing)))) return;
  TQXSpeedButton::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TActiveItem::SetImageIndex(int V) {
  FImageIndex = V;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
  if (FBar && FBar->ItemImages()) FBar->ItemPicture(this);
}

void TActiveItem::SetItemCaption(const std::string& V) {
  if (V == Caption()) return;
  SetCaption(V);
  if (FCreating || !FBar) return;
  TItemStringList* group = FBar->Group(FButtonID);
  if (group && FID >= 0 && FID < group->Count()) group->Put(FID, V);
}

void TActiveItem::Click() {
  TControlWatch watch(this);
  TQXSpeedButton::Click();
  if (watch.Gone()) return;
  if (FBar) PostMessage(FBar->Handle(), QXM_ITEMCLICK, WPARAM(FButtonID), LPARAM(FID));
}

void TActiveItem::Loaded() {
  TQXSpeedButton::Loaded();
  FCreating = false;
  // Items are read onto the bar's hidden panel.
  if (Parent() && Parent()->Parent()) FBar = dynamic_cast<TQXActiveBar*>(Parent()->Parent());
}

void TActiveItem::DefineProperties(TFiler* Filer) {
  TQXSpeedButton::DefineProperties(Filer);
  Filer->DefineProperty(
      "ButtonID", [this](TReader* R) { FButtonID = R->ReadInteger(); },
      [this](TWriter* W) { W->WriteInteger(FButtonID); }, true);
  Filer->DefineProperty(
      "ID", [this](TReader* R) { FID = R->ReadInteger(); }, [this](TWriter* W) { W->WriteInteger(FID); }, true);
}

QX_BEGIN_CLASS(TActiveItem, "QXActiveBar")
b.Property("Caption", &TControl::Caption, &TActiveItem::SetItemCaption).Type(&TypeInfo_TCaption);
b.Property("Flat", &TActiveItem::ItemFlat, &TActiveItem::SetItemFlat).Default(true);
b.Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphTop);
b.Property("ImageIndex", &TActiveItem::ImageIndex, &TActiveItem::SetImageIndex).Default(-1);
QX_END_CLASS(TActiveItem)

QX_IMPLEMENT_CLASS(TActiveBarButton, "QXActiveBar")

void TInternalScrollBox::BeforeDestruction() {
  if (Bar) Bar->FBusy |= TQXActiveBar::bsAreaGone;
  TScrollBox::BeforeDestruction();
}

QX_IMPLEMENT_CLASS(TInternalScrollBox, "QXActiveBar")

// ---- TQXActiveBar -------------------------------------------------------------------------------

TQXActiveBar::TQXActiveBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FButtons(std::make_unique<TStringList>()),
      FActiveItems(std::make_unique<TStringList>()),
      FButtonFont(std::make_unique<TFont>()),
      FBackColor(RGB(96, 96, 96)) {
  FButtons->OnChanging = TNotifyEvent::Bind<&TQXActiveBar::ButtonsChanging>(this);
  FButtons->OnChange = TNotifyEvent::Bind<&TQXActiveBar::ButtonsChanged>(this);
  FWidth = 200;
  FHeight = 400;
  FItemArea = new TInternalScrollBox(this);
  FItemArea->Bar = this;
  FItemArea->SetBorderStyle(bsNone);
  FItemArea->SetColor(FBackColor);
  FItemArea->SetParent(this);
  FHiddenPanel = new TPanel(this);
  FHiddenPanel->SetVisible(false);
  FHiddenPanel->SetBounds(0, 0, 0, 0);
  FHiddenPanel->SetParent(this);
  LayoutButtons();
}

TQXActiveBar::~TQXActiveBar() = default;

void TQXActiveBar::BeforeDestruction() {
  FBusy |= bsFreeing;
  if (FButtonImages) FButtonImages->UnRegisterChanges(this);
  if (FItemImages) FItemImages->UnRegisterChanges(this);
  // The items belong to the form; those still here go with the bar's windows.
  for (auto& g : FGroups)
    for (int i = 0; i < g->Count(); ++i)
      if (TActiveItem* item = g->Item(i)) item->FBar = nullptr;
  FGroups.clear();
  TCustomControl::BeforeDestruction();
}

bool TQXActiveBar::Loading() const {
  return FLoading || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

TItemStringList* TQXActiveBar::Group(int Index) const {
  return Index >= 0 && Index < GroupCount() ? FGroups[size_t(Index)].get() : nullptr;
}

TActiveBarButton* TQXActiveBar::GroupButton(int Index) const {
  return Index >= 0 && Index < FButtons->Count() ? static_cast<TActiveBarButton*>(FButtons->GetObject(Index)) : nullptr;
}

TRect TQXActiveBar::GetClientRect() const {
  TRect r = TCustomControl::GetClientRect();
  return Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
}

// The buttons up to the active group stand from the top, the others from the
// bottom, and the item area fills the space between them.
void TQXActiveBar::LayoutButtons() {
  const TRect c = GetClientRect();
  int top = c.Top, bottom = c.Bottom;
  std::vector<TActiveBarButton*> below;
  for (int i = 0; i < FButtons->Count(); ++i) {
    TActiveBarButton* b = GroupButton(i);
    if (!b) continue;
    if (b->AtTop) {
      b->SetBounds(c.Left, top, c.Width(), FButtonHeight);
      top += FButtonHeight;
    } else {
      below.push_back(b);
    }
  }
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    bottom -= FButtonHeight;
    (*it)->SetBounds(c.Left, bottom, c.Width(), FButtonHeight);
  }
  if (FItemArea && !(FBusy & bsAreaGone)) FItemArea->SetBounds(c.Left, top, c.Width(), std::max(0, bottom - top));
}

void TQXActiveBar::FreeButtons() {
  FBusy |= bsFreeing;
  for (int i = 0; i < FButtons->Count(); ++i) {
    TObject* b = FButtons->GetObject(i);
    FButtons->PutObject(i, nullptr);
    if (b) static_cast<TActiveBarButton*>(b)->Free();
  }
  FBusy &= ~bsFreeing;
}

void TQXActiveBar::ButtonsChanging(TObject*) {
  if (Loading() || (FBusy & (bsFreeing | bsRebuilding | bsCaption | bsDeleting))) return;
  FreeButtons();
}

void TQXActiveBar::ButtonsChanged(TObject*) {
  if (Loading() || (FBusy & (bsFreeing | bsRebuilding | bsCaption | bsDeleting))) return;
  RebuildButtons();
}

void TQXActiveBar::RebuildButtons() {
  FBusy |= bsRebuilding;
  // Buttons left by a change the list did not announce go first.
  for (TControl* c : [this] {
         std::vector<TControl*> own;
         for (int i = 0; i < ControlCount(); ++i)
           if (dynamic_cast<TActiveBarButton*>(Controls(i))) own.push_back(Controls(i));
         return own;
       }())
    c->Free();
  const int count = FButtons->Count();
  for (int k = 0; k < count; ++k) {
    const int i = FLoading ? k : count - 1 - k;
    auto* b = new TActiveBarButton(this);
    b->GroupIndex = i;
    b->SetParent(this);
    b->OnClick = TNotifyEvent::Bind<&TQXActiveBar::ButtonClick>(this);
    if (FShowCaption) b->SetCaption(FButtons->Get(i));
    b->Font()->Assign(FButtonFont.get());
    b->AtTop = true;
    if (FButtonImages) ButtonPicture(b);
    FButtons->PutObject(i, b);
  }
  while (GroupCount() > count) {
    TItemStringList* g = FGroups.back().get();
    for (int i = g->Count() - 1; i >= 0; --i)
      if (TActiveItem* item = g->Item(i)) {
        item->FBar = nullptr;
        item->Free();
      }
    FGroups.pop_back();
  }
  while (GroupCount() < count) FGroups.push_back(std::make_unique<TItemStringList>());
  if (FActiveID >= count) FActiveID = -1;
  SetActiveID(count - 1);
  FBusy &= ~bsRebuilding;
  for (int i = 0; i < count; ++i)
    if (TActiveBarButton* b = GroupButton(i)) b->AtTop = i <= FActiveID;
  LayoutButtons();
}

void TQXActiveBar::ButtonClick(TObject* Sender) {
  if (auto* b = dynamic_cast<TActiveBarButton*>(Sender)) SetActiveID(b->GroupIndex);
}

void TQXActiveBar::SetActiveID(int Index) {
  if (GroupCount() > 0) {
    if (Index < 0) return;
    if (Index >= GroupCount()) Index = GroupCount() - 1;
  }
  if (Index == FActiveID) return;
  if (Group(FActiveID)) {
    bool canChange = true;
    if (OnBeforeActivechange) OnBeforeActivechange(this, FActiveID, canChange);
    if (!canChange) return;
    TItemStringList* old = Group(FActiveID);
    for (int i = 0; i < old->Count(); ++i)
      if (TActiveItem* item = old->Item(i)) item->SetParent(FHiddenPanel);
  }
  FPrevActiveID = FActiveID;
  FActiveID = Index;
  if (!Loading() && !(FBusy & bsRebuilding)) {
    for (int i = 0; i < FButtons->Count(); ++i)
      if (TActiveBarButton* b = GroupButton(i)) b->AtTop = i <= FActiveID;
    LayoutButtons();
  }
  if (Index != -1 && Group(Index)) {
    TItemStringList* g = Group(Index);
    for (int i = 0; i < g->Count(); ++i)
      if (TActiveItem* item = g->Item(i)) item->SetParent(FItemArea);
    ReorderItems();
    LayoutButtons();
  }
  if (OnAfterActiveChange) OnAfterActiveChange(this, Index);
  if (ComponentState().Contains(csDesigning))
    if (TCustomForm* f = GetParentForm(this); f && f->Designer()) f->Designer()->Modified();
}

void TQXActiveBar::ReorderItems() {
  TItemStringList* g = Group(FActiveID);
  if (!g || (FBusy & bsAreaGone)) return;
  FBusy |= bsArranging;
  TControlScrollBar* bar = FItemArea->VertScrollBar();
  const int position = bar->Position();
  bar->SetPosition(0);
  int top = 5;
  for (int i = 0; i < g->Count(); ++i)
    if (TActiveItem* item = g->Item(i)) {
      item->SetBounds((FItemArea->ClientWidth() - item->Width()) / 2, top, item->Width(), item->Height());
      top += item->Height() + 5;
    }
  bar->SetPosition(position);
  FBusy &= ~bsArranging;
}

void TQXActiveBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FBusy |= bsArranging;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  FBusy &= ~bsArranging;
  if (!FButtons) return;
  LayoutButtons();
  if (!Loading() && Group(FActiveID)) ReorderItems();
}

TStringList* TQXActiveBar::ActiveItems() const {
  FActiveItems->Clear();
  if (TItemStringList* g = Group(FActiveID))
    for (int i = 0; i < g->Count(); ++i) FActiveItems->Add(g->Get(i));
  return FActiveItems.get();
}

void TQXActiveBar::SetActiveItems(TStringList* V) {
  // The bar keeps the copy, so a bar freed before the message leaves nothing behind.
  FPendingItems = std::make_unique<TStringList>();
  FPendingItems->Assign(V);
  PostMessage(Handle(), QXM_SETACTIVEITEMS, 0, 0);
}

// The old count is the active group's own, so items the list does not name are freed.
void TQXActiveBar::ApplyActiveItems(TStringList* List) {
  TItemStringList* g = Group(FActiveID);
  if (!g) return;
  const int oldCount = g->Count();
  const int newCount = List->Count();
  for (int i = 0; i < std::min(oldCount, newCount); ++i)
    if (TActiveItem* item = g->Item(i)) item->SetItemCaption(List->Get(i));
  if (newCount >= oldCount) {
    for (int i = oldCount; i < newCount; ++i) AddItem(FActiveID, List->Get(i));
  } else {
    for (int i = oldCount - 1; i >= newCount; --i)
      if (TActiveItem* item = g->Item(i)) item->Free();
  }
  ReorderItems();
  for (int i = 0; i < g->Count(); ++i)
    if (TActiveItem* item = g->Item(i)) item->FCreating = false;
}

void TQXActiveBar::SetButtonImages(TQXImageList* V) {
  if (FButtonImages) FButtonImages->UnRegisterChanges(this);
  FButtonImages = V;
  if (V) {
    V->FreeNotification(this);
    V->RegisterChanges(this, [this] { ButtonImagesChanged(this); });
  }
  ButtonImagesChanged(this);
}

void TQXActiveBar::SetItemImages(TQXImageList* V) {
  if (FItemImages) FItemImages->UnRegisterChanges(this);
  FItemImages = V;
  if (V) {
    V->FreeNotification(this);
    V->RegisterChanges(this, [this] { ItemImagesChanged(this); });
  }
  ItemImagesChanged(this);
}

void TQXActiveBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FButtonImages) SetButtonImages(nullptr);
  if (AComponent == FItemImages) FItemImages = nullptr;
}

void TQXActiveBar::ButtonPicture(TActiveBarButton* B) {
  TBitmap glyph;
  try {
    if (FButtonImages && B->GroupIndex < FButtonImages->Count()) FButtonImages->GetBitmap(B->GroupIndex, &glyph);
  } catch (const Exception&) { glyph.SetSize(0, 0); }
  B->SetGlyph(&glyph);
}

void TQXActiveBar::ItemPicture(TActiveItem* I) {
  TBitmap glyph;
  try {
    if (FItemImages && I->FImageIndex >= 0 && I->FImageIndex < FItemImages->Count())
      FItemImages->GetBitmap(I->FImageIndex, &glyph);
  } catch (const Exception&) { glyph.SetSize(0, 0); }
  I->TSpeedButton::SetGlyph(&glyph);
}

void TQXActiveBar::ButtonImagesChanged(TObject*) {
  for (int i = 0; i < FButtons->Count(); ++i)
    if (TActiveBarButton* b = GroupButton(i)) ButtonPicture(b);
}

void TQXActiveBar::ItemImagesChanged(TObject*) {
  for (auto& g : FGroups)
    for (int i = 0; i < g->Count(); ++i)
      if (TActiveItem* item = g->Item(i); item && item->FImageIndex >= 0) ItemPicture(item);
}

void TQXActiveBar::SetButtonFont(TFont* V) {
  if (!V) return;
  FButtonFont->Assign(V);
  for (int i = 0; i < FButtons->Count(); ++i)
    if (TActiveBarButton* b = GroupButton(i)) b->Font()->Assign(V);
}

void TQXActiveBar::SetBackColor(TColor V) {
  FBackColor = V;
  if (FItemArea) FItemArea->SetColor(V);
}

void TQXActiveBar::SetShowCaption(bool V) {
  if (V == FShowCaption) return;
  FShowCaption = V;
  for (int i = 0; i < FButtons->Count(); ++i)
    if (TActiveBarButton* b = GroupButton(i)) b->SetCaption(V ? FButtons->Get(i) : std::string());
}

void TQXActiveBar::SetButtonHeight(int V) {
  if (V == FButtonHeight) return;
  FBusy |= bsResizing;
  FButtonHeight = V;
  if (!Loading()) LayoutButtons();
  FBusy &= ~bsResizing;
}

void TQXActiveBar::SetItemHeight(int V) {
  if (V == FItemHeight) return;
  FBusy |= bsResizing;
  FItemHeight = V;
  if (!Loading()) {
    for (auto& g : FGroups)
      for (int i = 0; i < g->Count(); ++i)
        if (TActiveItem* item = g->Item(i)) item->SetBounds(item->Left(), item->Top(), item->Width(), V);
    ReorderItems();
  }
  FBusy &= ~bsResizing;
}

void TQXActiveBar::SetItemWidth(int V) {
  if (V == FItemWidth) return;
  FBusy |= bsResizing;
  FItemWidth = V;
  if (!Loading()) {
    for (auto& g : FGroups)
      for (int i = 0; i < g->Count(); ++i)
        if (TActiveItem* item = g->Item(i)) item->SetBounds(item->Left(), item->Top(), V, item->Height());
    ReorderItems();
  }
  FBusy &= ~bsResizing;
}

// ---- Language methods ---------------------------------------------------------------------------

void TQXActiveBar::AddButton(const std::string& Caption) { FButtons->Add(Caption); }

void TQXActiveBar::ChangeButtonCaption(int Group, const std::string& Caption) {
  if (Group < 0 || Group >= FButtons->Count()) return;
  FBusy |= bsCaption;
  FButtons->Put(Group, Caption);
  FBusy &= ~bsCaption;
  if (TActiveBarButton* b = GroupButton(Group); b && FShowCaption) b->SetCaption(Caption);
}

void TQXActiveBar::DeleteButton(int Group) {
  if (Group < 0 || Group >= FButtons->Count()) return;
  FBusy |= bsDeleting;
  if (TActiveBarButton* b = GroupButton(Group)) b->Free();
  FButtons->Delete(Group);
  if (Group < GroupCount()) {
    TItemStringList* g = FGroups[size_t(Group)].get();
    for (int i = g->Count() - 1; i >= 0; --i)
      if (TActiveItem* item = g->Item(i)) {
        item->FBar = nullptr;
        item->Free();
      }
    FGroups.erase(FGroups.begin() + Group);
  }
  for (int i = Group; i < FButtons->Count(); ++i) {
    if (TActiveBarButton* b = GroupButton(i)) b->GroupIndex = i;
    if (TItemStringList* g = this->Group(i))
      for (int k = 0; k < g->Count(); ++k)
        if (TActiveItem* item = g->Item(k)) item->FButtonID = i;
  }
  FBusy &= ~bsDeleting;
  if (FActiveID == Group)
    FActiveID = -1;
  else if (FActiveID > Group)
    --FActiveID;
  if (GroupCount() > 0 && (FActiveID < 0 || FActiveID >= GroupCount())) SetActiveID(GroupCount() - 1);
  LayoutButtons();
}

TActiveItem* TQXActiveBar::AddItem(int GroupIndex, const std::string& Caption) {
  TItemStringList* g = Group(GroupIndex);
  if (!g) return nullptr;
  TComponent* owner = Owner() ? Owner() : this;
  auto* item = new TActiveItem(owner);
  std::string name;
  qxfw::UniqueComponentName(owner, "TActiveItem", name);
  item->SetName(name);
  item->FreeNotification(this);
  FreeNotification(item);
  item->FButtonID = GroupIndex;
  item->FID = g->Count();
  item->FBar = this;
  item->SetParent(GroupIndex == FActiveID ? static_cast<TWinControl*>(FItemArea) : FHiddenPanel);
  item->SetCaption(Caption);
  item->SetBounds(item->Left(), item->Top(), FItemWidth, FItemHeight);
  g->AddObject(Caption, item);
  item->FCreating = false;
  if (GroupIndex == FActiveID) ReorderItems();
  return item;
}

void TQXActiveBar::ClearItem(int GroupIndex) {
  TItemStringList* g = Group(GroupIndex);
  if (!g) return;
  for (int i = g->Count() - 1; i >= 0; --i)
    if (TActiveItem* item = g->Item(i)) {
      item->FBar = nullptr;
      item->Free();
    }
  g->Clear();
}

void TQXActiveBar::DeleteItem(int GroupIndex, int ItemIndex) {
  TItemStringList* g = Group(GroupIndex);
  if (!g || ItemIndex < 0 || ItemIndex >= g->Count()) return;
  if (TActiveItem* item = g->Item(ItemIndex)) item->Free();
  if (GroupIndex == FActiveID) ReorderItems();
}

void TQXActiveBar::ItemRemoved(TActiveItem* Item) {
  if (ComponentState().Contains(csDestroying) || (FBusy & (bsFreeing | bsAreaGone))) return;
  TItemStringList* g = Group(Item->FButtonID);
  if (!g || Item->FID < 0 || Item->FID >= g->Count() || g->Item(Item->FID) != Item) return;
  g->Delete(Item->FID);
  for (int i = 0; i < g->Count(); ++i)
    if (TActiveItem* other = g->Item(i)) other->FID = i;
  Item->FBar = nullptr;
  ReorderItems();
}

void TQXActiveBar::SetItemCaption(int GroupIndex, int ItemIndex, const std::string& Caption) {
  TItemStringList* g = Group(GroupIndex);
  if (!g || ItemIndex < 0 || ItemIndex >= g->Count()) return;
  if (TActiveItem* item = g->Item(ItemIndex)) item->SetItemCaption(Caption);
  g->Put(ItemIndex, Caption);
}

void TQXActiveBar::SetItemImage(int GroupIndex, int ItemIndex, int ImageIndex) {
  TItemStringList* g = Group(GroupIndex);
  if (!g || ItemIndex < 0 || ItemIndex >= g->Count()) return;
  if (TActiveItem* item = g->Item(ItemIndex)) item->SetImageIndex(ImageIndex);
}

std::string TQXActiveBar::ReadString() const {
  std::string text;
  for (int i = 0; i < GroupCount() && i < FButtons->Count(); ++i) {
    text += FButtons->Get(i) + "\r\n";
    TItemStringList* g = FGroups[size_t(i)].get();
    for (int k = 0; k < g->Count(); ++k) {
      text += "\t" + g->Get(k) + "\r\n";
      text += "\t\t" + std::to_string(g->Item(k) ? g->Item(k)->ImageIndex() : -1) + "\r\n";
    }
  }
  return text;
}

void TQXActiveBar::SetString(const std::string& Text) {
  ClearGroups();
  TStringList lines;
  lines.SetText(Text);
  int previous = 0;
  for (int n = 0; n < lines.Count(); ++n) {
    const std::string line = lines.Get(n);
    size_t skip = 0;
    while (skip < line.size() && (line[skip] == '\t' || line[skip] == ' ')) ++skip;
    const int level = int(std::min<size_t>(skip, 2));
    const bool taken = (level == 0 && previous != 1) || (level == 1 && (previous == 0 || previous == 2)) ||
                       (level == 2 && previous != 2);
    if (!taken) continue;
    previous = level;
    const std::string rest = line.substr(skip);
    if (level == 0) {
      AddButton(rest);
    } else if (level == 1) {
      AddItem(GroupCount() - 1, rest);
    } else if (TItemStringList* g = Group(GroupCount() - 1); g && g->Count() > 0) {
      if (TActiveItem* item = g->Item(g->Count() - 1)) item->SetImageIndex(StrToIntDef(Trim(rest), -1));
    }
  }
}

void TQXActiveBar::ClearGroups() { FButtons->Clear(); }

// ---- Streaming ----------------------------------------------------------------------------------

void TQXActiveBar::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (auto& g : FGroups)
    for (int i = 0; i < g->Count(); ++i)
      if (TActiveItem* item = g->Item(i)) Proc(item);
}

TComponent* TQXActiveBar::GetChildParent() { return FHiddenPanel; }

void TQXActiveBar::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Items", [this](TStream* S) { ReadItems(S); }, [this](TStream* S) { WriteItems(S); }, !FGroups.empty());
}

void TQXActiveBar::WriteItems(TStream* S) {
  for (auto& g : FGroups) {
    TMemoryStream text;
    TStringList captions;
    for (int i = 0; i < g->Count(); ++i) captions.Add(g->Get(i));
    captions.SaveToStream(&text);
    const int32_t size = int32_t(text.Size());
    S->WriteBuffer(&size, 4);
    if (size > 0) S->WriteBuffer(text.Memory(), size);
  }
}

void TQXActiveBar::ReadItems(TStream* S) {
  FGroups.clear();
  for (int i = 0; i < FButtons->Count(); ++i) {
    int32_t size = 0;
    S->ReadBuffer(&size, 4);
    if (size < 0 || size > S->Size() - S->Position()) throw EReadError("Invalid active bar items");
    TMemoryStream text;
    if (size > 0) text.CopyFrom(S, size);
    text.SetPosition(0);
    auto g = std::make_unique<TItemStringList>();
    g->LoadFromStream(&text);
    FGroups.push_back(std::move(g));
  }
}

void TQXActiveBar::Loaded() {
  FLoading = true;
  TCustomControl::Loaded();
  // Items read onto the hidden panel join their group's entry of the same caption.
  for (int i = 0; i < FHiddenPanel->ControlCount(); ++i) {
    auto* item = dynamic_cast<TActiveItem*>(FHiddenPanel->Controls(i));
    if (!item) continue;
    item->FBar = this;
    item->FreeNotification(this);
    TItemStringList* g = Group(item->FButtonID);
    if (!g) continue;
    for (int k = 0; k < g->Count(); ++k)
      if (!g->GetObject(k) && g->Get(k) == item->Caption()) {
        g->PutObject(k, item);
        item->FID = k;
        break;
      }
  }
  FItemArea->SetColor(FBackColor);
  const int wanted = FActiveID;
  FActiveID = -1;
  RebuildButtons();
  FLoading = false;
  if (wanted != FActiveID && wanted >= 0) SetActiveID(wanted);
  for (int i = 0; i < FButtons->Count(); ++i)
    if (TActiveBarButton* b = GroupButton(i)) b->AtTop = i <= FActiveID;
  LayoutButtons();
}

void TQXActiveBar::Paint() {
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  c->Pen().SetWidth(1);
  for (int i = 0; i < 2; ++i) {
    c->Pen().SetColor(clBtnShadow);
    c->MoveTo(i, h - 1 - i);
    c->LineTo(i, i);
    c->LineTo(w - 1 - i, i);
    c->Pen().SetColor(clBtnHighlight);
    c->LineTo(w - 1 - i, h - 1 - i);
    c->LineTo(i, h - 1 - i);
  }
}

void TQXActiveBar::DefaultHandler(TMessage& M) {
  if (M.Msg == QXM_SETACTIVEITEMS) {
    std::unique_ptr<TStringList> list = std::move(FPendingItems);
    if (list && !ComponentState().Contains(csDestroying)) ApplyActiveItems(list.get());
    return;
  }
  TCustomControl::DefaultHandler(M);
  if (M.Msg == QXM_ITEMCLICK && OnItemClick) OnItemClick(this, int(M.WParam), int(M.LParam));
}

QX_BEGIN_CLASS(TQXActiveBar, "QXActiveBar")
b.Property("ActiveID", &TQXActiveBar::ActiveID, &TQXActiveBar::SetActiveID).NoDefault();
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
b.Property("Buttons", &TQXActiveBar::Buttons, &TQXActiveBar::SetButtons);
b.Property("ActiveItems", &TQXActiveBar::ActiveItems, &TQXActiveBar::SetActiveItems).Stored(false);
b.Property("ButtonImages", &TQXActiveBar::ButtonImages, &TQXActiveBar::SetButtonImages);
b.Property("ItemImages", &TQXActiveBar::ItemImages, &TQXActiveBar::SetItemImages);
b.Property("ButtonFont", &TQXActiveBar::ButtonFont, &TQXActiveBar::SetButtonFont);
b.Property("BackColor", &TQXActiveBar::BackColor, &TQXActiveBar::SetBackColor)
    .Type(&TypeInfo_TColor)
    .Default(int64_t(RGB(96, 96, 96)));
b.Property("ShowCaption", &TQXActiveBar::ShowCaption, &TQXActiveBar::SetShowCaption).Default(true);
b.Event("OnBeforeActivechange", &TQXActiveBar::OnBeforeActivechange);
b.Event("OnAfterActiveChange", &TQXActiveBar::OnAfterActiveChange);
b.Event("OnItemClick", &TQXActiveBar::OnItemClick);
b.Property("ButtonHeight", &TQXActiveBar::ButtonHeight, &TQXActiveBar::SetButtonHeight).Default(30);
b.Property("ItemHeight", &TQXActiveBar::ItemHeight, &TQXActiveBar::SetItemHeight).Default(40);
b.Property("ItemWidth", &TQXActiveBar::ItemWidth, &TQXActiveBar::SetItemWidth).Default(40);
QX_END_CLASS(TQXActiveBar)

} // namespace qxforms
