// The list view: columns, items, selection, sorting, searching, the four views and their
// geometry, label editing and the stored form of the items.
#include "ui/listview.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "rtl/codepage.h"
#include "rtl/filer.h"

// ---- TListColumn -------------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

TCustomListView* TListColumn::ListView() const {
  auto* c = dynamic_cast<TListColumns*>(Collection());
  return c ? c->Owner() : nullptr;
}

void TListColumn::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TListColumn*>(Source)) {
    FAlignment = s->FAlignment;
    FWidth = s->FWidth;
    FCaption = s->FCaption;
    FAutoSize = s->FAutoSize;
    FMinWidth = s->FMinWidth;
    FMaxWidth = s->FMaxWidth;
    FImageIndex = s->FImageIndex;
    Changed(true);
    return;
  }
  TCollectionItem::Assign(Source);
}

std::string TListColumn::DisplayName() const { return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption; }

void TListColumn::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  // A negative width (as wide as the text or the header) is stored on its own.
  Filer->DefineProperty(
      "WidthType",
      [this](TReader* R) {
        R->ReadListBegin();
        int w = R->ReadInteger();
        while (!R->EndOfList()) R->SkipValue();
        R->ReadListEnd();
        SetWidth(w);
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        W->WriteInteger(FWidth);
        W->WriteListEnd();
      },
      FWidth < 0);
}

void TListColumn::SetCaption(const std::string& V) {
  if (V == FCaption) return;
  FCaption = V;
  Changed(false);
}

void TListColumn::SetWidth(int V) {
  if (V < ColumnHeaderWidth) V = ColumnHeaderWidth;
  if (V >= 0) {
    if (FMinWidth > 0) V = std::max(V, FMinWidth);
    if (FMaxWidth > 0) V = std::min(V, FMaxWidth);
  }
  if (V == FWidth) return;
  FWidth = V;
  Changed(true);
}

int TListColumn::RealWidth() const {
  TCustomListView* lv = ListView();
  return lv ? lv->ColumnRealWidth(Index()) : std::max(FWidth, 0);
}

TAlignment TListColumn::Alignment() const { return Index() == 0 ? taLeftJustify : FAlignment; }

void TListColumn::SetAlignment(TAlignment V) {
  if (Index() == 0) return; // the first column is always left-aligned
  FAlignment = V;
  Changed(false);
}

void TListColumn::SetAutoSize(bool V) {
  FAutoSize = V;
  Changed(true);
}

void TListColumn::SetMinWidth(int V) {
  FMinWidth = std::max(V, 0);
  if (FWidth >= 0 && FWidth < FMinWidth) SetWidth(FMinWidth);
  Changed(true);
}

void TListColumn::SetMaxWidth(int V) {
  FMaxWidth = std::max(V, 0);
  if (FMaxWidth > 0 && FWidth > FMaxWidth) SetWidth(FMaxWidth);
  Changed(true);
}

TListColumns::TListColumns(TCustomListView* AOwner, TClass ItemClass)
    : TCollection(ItemClass ? ItemClass : TListColumn::StaticClass()), FOwner(AOwner) {}
TPersistent* TListColumns::GetOwner() const { return FOwner; }
void TListColumns::Update(TCollectionItem*) {
  if (FOwner) FOwner->Invalidate();
}

// ---- TListItem ---------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {}
TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }
TStrings* TListItem::SubItems() const { return FSubItems.get(); }
void TListItem::SetSubItems(TStrings* V) {
  FSubItems->Assign(V);
  Update();
}

void TListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TListItem*>(Source)) {
    SetCaption(s->FCaption);
    FData = s->FData;
    FImageIndex = s->FImageIndex;
    FStateIndex = s->FStateIndex;
    FOverlayIndex = s->FOverlayIndex;
    FChecked = s->FChecked;
    FSubItems->Assign(s->FSubItems.get());
    Update();
    return;
  }
  TPersistent::Assign(Source);
}

bool TListItem::Ask(TItemChange Change) {
  TCustomListView* lv = ListView();
  return !lv || lv->CanChange(this, Change);
}

void TListItem::Tell(TItemChange Change) {
  if (TCustomListView* lv = ListView()) lv->Change(this, Change);
}

void TListItem::SetCaption(const std::string& V) {
  if (V == FCaption || !Ask(ctText)) return;
  FCaption = V;
  Tell(ctText);
  if (TCustomListView* lv = ListView()) lv->ItemCaptionChanged();
}

void TListItem::SetImageIndex(int V) {
  if (V == FImageIndex || !Ask(ctImage)) return;
  FImageIndex = V;
  Tell(ctImage);
}

void TListItem::SetStateIndex(int V) {
  if (V == FStateIndex || !Ask(ctState)) return;
  FStateIndex = V;
  Tell(ctState);
}

void TListItem::SetOverlayIndex(int V) {
  FOverlayIndex = V;
  Update();
}

void TListItem::SetData(void* V) {
  FData = V;
  if (TCustomListView* lv = ListView()) lv->ItemDataChanged();
}

bool TListItem::SetState(bool& Field, bool V) {
  if (Field == V || !Ask(ctState)) return false;
  Field = V;
  Tell(ctState);
  return true;
}

void TListItem::SetSelected(bool V) {
  if (V == FSelected) return;
  TCustomListView* lv = ListView();
  // The change events may free the list view (and this item with it).
  TControlWatch watch(lv);
  if (!Ask(ctState) || (lv && watch.Gone())) return;
  if (V && lv && !lv->MultiSelect()) {
    // One selected item at most: the others go first.
    for (TListItem* o : FOwner->FItems)
      if (o != this && o->FSelected) {
        o->SetSelected(false);
        if (watch.Gone()) return;
      }
  }
  FSelected = V;
  Tell(ctState);
}

void TListItem::SetFocused(bool V) {
  if (V == FFocused) return;
  TCustomListView* lv = ListView();
  if (V && lv && lv->FFocused && lv->FFocused != this) lv->FFocused->SetFocused(false);
  if (!SetState(FFocused, V)) return;
  if (lv) {
    if (V)
      lv->FFocused = this;
    else if (lv->FFocused == this)
      lv->FFocused = nullptr;
  }
}

void TListItem::SetChecked(bool V) { SetState(FChecked, V); }
void TListItem::SetCut(bool V) { SetState(FCut, V); }

void TListItem::SetDropTarget(bool V) {
  TCustomListView* lv = ListView();
  if (V && lv)
    for (TListItem* o : FOwner->FItems)
      if (o != this && o->FDropTarget) o->SetDropTarget(false);
  SetState(FDropTarget, V);
}

int TListItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

TPoint TListItem::Position() const {
  TCustomListView* lv = ListView();
  if (FHasPos || !lv) return FPos;
  return lv->GridPosition(Index());
}

void TListItem::SetPosition(const TPoint& V) {
  FPos = V;
  FHasPos = true;
  Update();
}

void TListItem::Delete() {
  if (FOwner) FOwner->Remove(this);
}

void TListItem::MakeVisible(bool PartialOK) {
  TCustomListView* lv = ListView();
  if (!lv) return;
  TRect r = DisplayRect(drBounds);
  TRect c = lv->ContentRect();
  if (lv->ViewStyle() == vsReport) c.Top += lv->HeaderHeight();
  bool vis = PartialOK ? (r.Bottom > c.Top && r.Top < c.Bottom && r.Right > c.Left && r.Left < c.Right)
                       : (r.Top >= c.Top && r.Bottom <= c.Bottom && r.Left >= c.Left && r.Right <= c.Right);
  if (vis) return;
  int dy = 0, dx = 0;
  if (r.Top < c.Top)
    dy = r.Top - c.Top;
  else if (r.Bottom > c.Bottom)
    dy = std::min(r.Bottom - c.Bottom, r.Top - c.Top);
  if (lv->ViewStyle() != vsReport) {
    if (r.Left < c.Left)
      dx = r.Left - c.Left;
    else if (r.Right > c.Right)
      dx = std::min(r.Right - c.Right, r.Left - c.Left);
  }
  if (lv->ViewStyle() == vsReport && dy > 0) {
    int rh = lv->RowHeight();
    dy = (dy + rh - 1) / rh * rh;
  }
  lv->FScrollY += dy;
  lv->FScrollX += dx;
  lv->ClampScroll();
  lv->Invalidate();
}

bool TListItem::EditCaption() {
  TCustomListView* lv = ListView();
  if (!lv || lv->ReadOnly()) return false;
  if (lv->IsEditing()) lv->EndEdit(true);
  bool allow = true;
  if (lv->OnEditing) lv->OnEditing(lv, this, allow);
  if (!allow) return false;
  if (!lv->FEdit) {
    auto* e = new TEdit(nullptr);
    lv->FEdit = e;
    e->OnKeyDown = TKeyEvent::Bind<&TCustomListView::EditKeyDown>(lv);
    e->OnExit = TNotifyEvent::Bind<&TCustomListView::EditExit>(lv);
  }
  lv->FEditItem = this;
  TRect r = DisplayRect(drLabel);
  lv->FEdit->SetBounds(r.Left, r.Top, std::max(r.Width(), 60), r.Height() + 2);
  lv->FEdit->SetText(FCaption);
  lv->FEdit->SetVisible(true);
  lv->FEdit->SetParent(lv);
  if (lv->FEdit->Showing() && lv->FEdit->CanFocus()) lv->FEdit->SetFocus();
  lv->FEdit->SelectAll();
  return true;
}

void TListItem::CancelEdit() {
  TCustomListView* lv = ListView();
  if (lv && lv->FEditItem == this) lv->EndEdit(false);
}

void TListItem::Update() {
  if (TCustomListView* lv = ListView(); lv && FOwner->FUpdateCount == 0) lv->Invalidate();
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
  TCustomListView* lv = ListView();
  if (!lv) return TRect{};
  int i = Index();
  TRect b = lv->ItemBounds(i);
  TViewStyle vs = lv->ViewStyle();
  if (Code == drBounds) return b;
  if (vs == vsIcon) {
    TCustomImageList* il = lv->LargeImages();
    int iw = il ? il->Width() : 32, ih = il ? il->Height() : 32;
    TRect icon = Bounds(b.Left + (b.Width() - iw) / 2, b.Top + 2, iw, ih);
    TRect label = Rect(b.Left, icon.Bottom + 2, b.Right, b.Bottom);
    if (Code == drIcon) return icon;
    if (Code == drLabel) return label;
    return Rect(b.Left, b.Top, b.Right, b.Bottom);
  }
  // Small icon, list and report: a row of state image (or check box), icon and label.
  int x = b.Left;
  if (lv->StateImages())
    x += lv->StateImages()->Width();
  else if (lv->Checkboxes())
    x += 16;
  TCustomImageList* il = lv->SmallImages();
  TRect icon = Rect(x, b.Top, x + (il ? il->Width() : 0), b.Bottom);
  int labelRight = vs == vsReport ? b.Left + lv->ColumnRealWidth(0) : b.Right;
  if (vs != vsReport) labelRight = std::min(labelRight, icon.Right + lv->StringWidth(FCaption) + 6);
  TRect label = Rect(icon.Right, b.Top, std::max(icon.Right, labelRight), b.Bottom);
  if (Code == drIcon) return icon;
  if (Code == drLabel) return label;
  if (vs == vsReport && lv->RowSelect()) return b;
  return Rect(icon.Left, b.Top, label.Right, b.Bottom);
}

// ---- TListItems --------------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() {
  for (TListItem* i : FItems) delete i;
}

TPersistent* TListItems::GetOwner() const { return FOwner; }

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int Index) {
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  TListItem* item = FOwner ? FOwner->CreateListItem() : new TListItem(this);
  FItems.insert(FItems.begin() + Index, item);
  if (FOwner) FOwner->ItemInserted(item);
  return item;
}

TListItem* TListItems::AddItem(TListItem* Item, int Index) {
  TListItem* n = Insert(Index < 0 || Index > Count() ? Count() : Index);
  if (Item) n->Assign(Item);
  return n;
}

void TListItems::Remove(TListItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end() || Item->FDeleting) return;
  Item->FDeleting = true;
  if (FOwner) {
    // OnDeletion may free the view, and with it every item.
    TControlWatch watch(FOwner);
    FOwner->ItemDeleting(Item);
    if (watch.Gone()) return;
  }
  it = std::find(FItems.begin(), FItems.end(), Item); // the event may have changed the list
  if (it != FItems.end()) FItems.erase(it);
  delete Item;
  if (FOwner && FUpdateCount == 0) FOwner->Invalidate();
}

void TListItems::Delete(int Index) { Remove(Item(Index)); }

void TListItems::Clear() {
  BeginUpdate();
  while (!FItems.empty()) Remove(FItems.back());
  EndUpdate();
}

void TListItems::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TListItems*>(Source)) {
    BeginUpdate();
    Clear();
    for (TListItem* i : s->FItems) Add()->Assign(i);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

TListItem* TListItems::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[size_t(Index)];
}

int TListItems::IndexOf(const TListItem* Value) const {
  auto it = std::find(FItems.begin(), FItems.end(), Value);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TListItems::BeginUpdate() { ++FUpdateCount; }

void TListItems::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) FOwner->Invalidate();
}

namespace {
// A short string of the stored form: a length byte, then at most 255 bytes, cut where a
// UTF-8 character begins.
void PutShort(std::string& out, const std::string& s) {
  size_t n = Utf8SafeLength(s, 255);
  out.push_back(char(n));
  out.append(s, 0, n);
}
void PutInt(std::string& out, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}
struct TDataCursor {
  const std::string& s;
  size_t p = 0;
  int32_t Int() {
    if (s.size() - p < 4) throw EReadError("Invalid list view item data");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(s[p + size_t(i)])) << (8 * i);
    p += 4;
    return int32_t(u);
  }
  std::string Short() {
    if (p >= s.size()) throw EReadError("Invalid list view item data");
    size_t n = uint8_t(s[p++]);
    if (s.size() - p < n) throw EReadError("Invalid list view item data");
    std::string r = s.substr(p, n);
    p += n;
    return r;
  }
};
} // namespace

// The stored form: total size and count, then per item its image, state and overlay index, the
// number of sub-items, the data value (32 bits), the caption and the sub-items as short strings.
void TListItems::WriteData(TStream* Stream) const {
  std::string body;
  for (TListItem* i : FItems) {
    PutInt(body, i->FImageIndex);
    PutInt(body, i->FStateIndex);
    PutInt(body, i->FOverlayIndex);
    PutInt(body, i->FSubItems->Count());
    PutInt(body, int32_t(uint32_t(uintptr_t(i->FData))));
    PutShort(body, i->FCaption);
    for (int k = 0; k < i->FSubItems->Count(); ++k) PutShort(body, i->FSubItems->Get(k));
  }
  std::string out;
  PutInt(out, int32_t(body.size() + 8));
  PutInt(out, Count());
  out += body;
  Stream->WriteBuffer(out.data(), int32_t(out.size()));
}

void TListItems::ReadData(TStream* Stream) {
  int32_t head[2];
  Stream->ReadBuffer(head, 8);
  int32_t size = head[0], count = head[1];
  if (size < 8 || count < 0 || count > (size - 8) / 21) throw EReadError("Invalid list view item data");
  std::string body(size_t(size - 8), '\0');
  if (!body.empty()) Stream->ReadBuffer(body.data(), int32_t(body.size()));
  TDataCursor c{body};
  // Everything is read before the list changes, so damaged data leaves the items as they were.
  struct TRead {
    int32_t image, state, overlay;
    uint32_t data;
    std::string caption;
    std::vector<std::string> subs;
  };
  std::vector<TRead> read;
  for (int n = 0; n < count; ++n) {
    TRead r;
    r.image = c.Int();
    r.state = c.Int();
    r.overlay = c.Int();
    int32_t subs = c.Int();
    r.data = uint32_t(c.Int());
    if (subs < 0 || size_t(subs) > body.size()) throw EReadError("Invalid list view item data");
    r.caption = c.Short();
    for (int k = 0; k < subs; ++k) r.subs.push_back(c.Short());
    read.push_back(std::move(r));
  }
  BeginUpdate();
  Clear();
  for (TRead& r : read) {
    TListItem* i = Add();
    i->FImageIndex = r.image;
    i->FStateIndex = r.state;
    i->FOverlayIndex = r.overlay;
    i->FData = reinterpret_cast<void*>(uintptr_t(r.data));
    i->FCaption = r.caption;
    for (auto& t : r.subs) i->FSubItems->Add(t);
  }
  EndUpdate();
}

void TListItems::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, Count() > 0);
}

// ---- TIconOptions ------------------------------------------------------------------------------

TIconOptions::TIconOptions(TCustomListView* AOwner) : FOwner(AOwner) {
  if (!AOwner) throw Exception("Invalid owner");
}
TPersistent* TIconOptions::GetOwner() const { return FOwner; }

void TIconOptions::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TIconOptions*>(Source)) {
    FArrangement = s->FArrangement;
    FAutoArrange = s->FAutoArrange;
    FWrapText = s->FWrapText;
    FOwner->Invalidate();
    return;
  }
  TPersistent::Assign(Source);
}

void TIconOptions::SetArrangement(TIconArrangement V) {
  FArrangement = V;
  FOwner->Arrange(arDefault);
}
void TIconOptions::SetAutoArrange(bool V) {
  FAutoArrange = V;
  if (V) FOwner->Arrange(arDefault);
}
void TIconOptions::SetWrapText(bool V) {
  FWrapText = V;
  FOwner->Invalidate();
}

// ---- TCustomListView ---------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner, const TParts& Parts)
    : TCustomControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this, Parts.ColumnClass)),
      FItems(Parts.MakeItems ? Parts.MakeItems(this) : new TListItems(this)),
      FIconOptions(Parts.MakeIconOptions ? Parts.MakeIconOptions(this) : new TIconOptions(this)) {
  FColumns->SetPropName("Columns");
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  FParentColor = false;
  FColor = clWindow;
  ControlStyle >> csCaptureMouse;
}

TCustomListView::~TCustomListView() {
  FDestroying = true;
  FItems->FOwner = nullptr; // no events while the items go
  FFocused = FAnchor = FEditItem = nullptr;
}

void TCustomListView::BeforeDestruction() {
  FDestroying = true;
  if (FEdit) {
    TCustomEdit* e = FEdit;
    FEdit = nullptr;
    e->OnExit = TNotifyEvent();
    e->Free();
  }
  TCustomControl::BeforeDestruction();
}

void TCustomListView::SetImageList(TCustomImageList*& Field, TCustomImageList* V) {
  if (Field == V) return;
  if (Field) Field->RemoveFreeNotification(this);
  Field = V;
  if (V) V->FreeNotification(this);
  Invalidate();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  if (AComponent == FSmallImages) FSmallImages = nullptr;
  if (AComponent == FStateImages) FStateImages = nullptr;
  if (AComponent == FEdit) FEdit = nullptr;
}

void TCustomListView::SetViewStyle(TViewStyle V) {
  if (V == FViewStyle) return;
  FViewStyle = V;
  FScrollX = FScrollY = 0;
  if (V == vsIcon || V == vsSmallIcon) Arrange(arDefault);
  Invalidate();
}

void TCustomListView::SetMultiSelect(bool V) {
  FMultiSelect = V;
  if (!V) {
    // Only the first selected item stays selected.
    bool first = true;
    for (TListItem* i : FItems->FItems)
      if (i->FSelected) {
        if (first)
          first = false;
        else
          i->FSelected = false;
      }
  }
  Invalidate();
}

void TCustomListView::SetSortType(TSortType V) {
  FSortType = V;
  if (V == stText || V == stBoth || (V == stData && OnCompare)) AlphaSort();
}

bool TCustomListView::CanChange(TListItem* Item, TItemChange Change) {
  if (FDestroying || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return true;
  bool allow = true;
  if (OnChanging) OnChanging(this, Item, Change, allow);
  return allow;
}

void TCustomListView::Change(TListItem* Item, TItemChange Change) {
  if (FDestroying) return;
  if (FItems->FUpdateCount == 0) Invalidate();
  if (OnChange && !ComponentState().Contains(csLoading)) OnChange(this, Item, Change);
}

void TCustomListView::ItemInserted(TListItem* Item) {
  if (FDestroying) return;
  if (OnInsert) OnInsert(this, Item);
  if (FItems->FUpdateCount == 0) Invalidate();
}

void TCustomListView::ItemDeleting(TListItem* Item) {
  if (FDestroying) return;
  if (FEditItem == Item) EndEdit(false);
  if (FFocused == Item) FFocused = nullptr;
  if (FAnchor == Item) FAnchor = nullptr;
  if (FLastDropTarget == Item) FLastDropTarget = nullptr;
  // Last: the handler may free the view.
  if (OnDeletion) OnDeletion(this, Item);
}

void TCustomListView::ItemCaptionChanged() {
  if (FSortType == stText || FSortType == stBoth) AlphaSort();
}

void TCustomListView::ItemDataChanged() {
  if (FSortType == stData || FSortType == stBoth) AlphaSort();
}

TListItem* TCustomListView::Selected() const {
  for (TListItem* i : FItems->FItems)
    if (i->FSelected) return i;
  return nullptr;
}

void TCustomListView::SetSelected(TListItem* V) {
  if (V) {
    V->SetSelected(true);
    return;
  }
  for (TListItem* i : std::vector<TListItem*>(FItems->FItems)) i->SetSelected(false);
}

void TCustomListView::SetItemFocused(TListItem* V) {
  if (V)
    V->SetFocused(true);
  else if (FFocused)
    FFocused->SetFocused(false);
}

int TCustomListView::SelCount() const {
  return int(std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](TListItem* i) { return i->FSelected; }));
}

TListItem* TCustomListView::DropTarget() const {
  for (TListItem* i : FItems->FItems)
    if (i->FDropTarget) return i;
  return FLastDropTarget;
}

void TCustomListView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TControlWatch watch(this);
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  if (watch.Gone()) return;
  TListItem* lit = nullptr;
  for (TListItem* i : FItems->FItems)
    if (i->FDropTarget) lit = i;
  if (State == dsDragLeave) {
    FLastDropTarget = lit;
    if (lit) lit->SetDropTarget(false);
    return;
  }
  FLastDropTarget = nullptr;
  TListItem* under = Accept ? GetItemAt(X, Y) : nullptr;
  if (under == lit) return;
  if (lit) lit->SetDropTarget(false);
  if (!watch.Gone() && under) under->SetDropTarget(true);
}

void TCustomListView::DragDrop(TObject* Source, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::DragDrop(Source, X, Y);
  if (watch.Gone()) return;
  FLastDropTarget = nullptr;
  for (TListItem* i : std::vector<TListItem*>(FItems->FItems))
    if (i->FDropTarget) i->SetDropTarget(false);
}

void TCustomListView::SetDropTarget(TListItem* V) {
  if (V)
    V->SetDropTarget(true);
  else if (TListItem* d = DropTarget())
    d->SetDropTarget(false);
}

TListItem* TCustomListView::GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States) const {
  auto has = [&](TListItem* i) {
    return (!States.Contains(isCut) || i->FCut) && (!States.Contains(isDropHilited) || i->FDropTarget) &&
           (!States.Contains(isFocused) || i->FFocused) && (!States.Contains(isSelected) || i->FSelected);
  };
  int start = StartItem ? StartItem->Index() : -1;
  if (Direction == sdAll) {
    for (int k = start + 1; k < FItems->Count(); ++k)
      if (has(FItems->FItems[size_t(k)])) return FItems->FItems[size_t(k)];
    return nullptr;
  }
  if (!StartItem) return nullptr;
  // Spatial neighbours: the nearest item whose cell lies in that direction.
  TRect s = StartItem->DisplayRect(drBounds);
  TListItem* best = nullptr;
  int bestDist = 0;
  for (TListItem* i : FItems->FItems) {
    if (i == StartItem || !has(i)) continue;
    TRect r = i->DisplayRect(drBounds);
    int d = -1;
    switch (Direction) {
      case sdLeft:
        if (r.Right <= s.Left && r.Top < s.Bottom && r.Bottom > s.Top) d = s.Left - r.Right;
        break;
      case sdRight:
        if (r.Left >= s.Right && r.Top < s.Bottom && r.Bottom > s.Top) d = r.Left - s.Right;
        break;
      case sdAbove:
        if (r.Bottom <= s.Top && r.Left < s.Right && r.Right > s.Left) d = s.Top - r.Bottom;
        break;
      case sdBelow:
        if (r.Top >= s.Bottom && r.Left < s.Right && r.Right > s.Left) d = r.Top - s.Bottom;
        break;
      default: break;
    }
    if (d >= 0 && (!best || d < bestDist)) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

// ---- Geometry ------------------------------------------------------------------------------------

TRect TCustomListView::ContentRect() const {
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) InflateRect(r, -2, -2);
  return r;
}

int TCustomListView::StringWidth(const std::string& S) const {
  Canvas()->Font().Assign(Font());
  return Canvas()->TextWidth(S);
}

int TCustomListView::RowHeight() const {
  Canvas()->Font().Assign(Font());
  int h = Canvas()->TextHeight("Wg") + 2;
  if (FSmallImages) h = std::max(h, FSmallImages->Height() + 1);
  if (FStateImages) h = std::max(h, FStateImages->Height() + 1);
  if (FCheckboxes) h = std::max(h, 16);
  return h;
}

int TCustomListView::HeaderHeight() const {
  if (FViewStyle != vsReport || !FShowColumnHeaders) return 0;
  Canvas()->Font().Assign(Font());
  return Canvas()->TextHeight("Wg") + 6;
}

TRect TCustomListView::HeaderRect() const {
  TRect c = ContentRect();
  return Rect(c.Left, c.Top, c.Right, c.Top + HeaderHeight());
}

int TCustomListView::ColumnRealWidth(int Index) const {
  TListColumn* col = FColumns->Items(Index);
  int w = col->FWidth;
  if (w < 0) {
    // As wide as the widest text of the column (and the caption for the header width).
    int m = 0;
    for (TListItem* i : FItems->FItems) {
      std::string t =
          Index == 0 ? i->FCaption : (Index - 1 < i->FSubItems->Count() ? i->FSubItems->Get(Index - 1) : "");
      m = std::max(m, StringWidth(t));
    }
    if (Index == 0 && FSmallImages) m += FSmallImages->Width();
    if (Index == 0 && (FStateImages || FCheckboxes)) m += FStateImages ? FStateImages->Width() : 16;
    if (w == ColumnHeaderWidth) m = std::max(m, StringWidth(col->FCaption));
    w = m + 12;
  } else if (col->FAutoSize) {
    // Auto-sized columns share what the fixed columns leave of the width.
    int fixed = 0, autos = 0;
    for (int k = 0; k < FColumns->Count(); ++k) {
      TListColumn* o = FColumns->Items(k);
      if (o->FAutoSize && o->FWidth >= 0)
        ++autos;
      else if (!o->FAutoSize || o->FWidth < 0)
        fixed += k == Index ? 0 : ColumnRealWidth(k);
    }
    int room = ContentRect().Width() - fixed;
    w = std::max(autos > 0 ? room / autos : room, 0);
  }
  if (col->FMinWidth > 0) w = std::max(w, col->FMinWidth);
  if (col->FMaxWidth > 0) w = std::min(w, col->FMaxWidth);
  return w;
}

int TCustomListView::TotalColumnWidth() const {
  int t = 0;
  for (int k = 0; k < FColumns->Count(); ++k) t += ColumnRealWidth(k);
  return t;
}

int TCustomListView::ColumnLeft(int Index) const {
  int x = ContentRect().Left - FScrollX;
  for (int k = 0; k < Index && k < FColumns->Count(); ++k) x += ColumnRealWidth(k);
  return x;
}

int TCustomListView::ColumnAt(int X) const {
  int x = ContentRect().Left - FScrollX;
  for (int k = 0; k < FColumns->Count(); ++k) {
    int w = ColumnRealWidth(k);
    if (X >= x && X < x + w) return k;
    x += w;
  }
  return -1;
}

TSize TCustomListView::CellSize() const {
  if (FViewStyle == vsIcon) {
    int iw = FLargeImages ? FLargeImages->Width() : 32, ih = FLargeImages ? FLargeImages->Height() : 32;
    Canvas()->Font().Assign(Font());
    int th = Canvas()->TextHeight("Wg");
    return {std::max(iw + 43, 75), ih + 2 * th + 8};
  }
  return ListCellSize();
}

TSize TCustomListView::ListCellSize() const {
  int w = 0;
  for (TListItem* i : FItems->FItems) w = std::max(w, StringWidth(i->FCaption));
  int lead = (FSmallImages ? FSmallImages->Width() : 0) + (FStateImages ? FStateImages->Width() : FCheckboxes ? 16 : 0);
  return {std::max(lead + w + 12, 48), RowHeight()};
}

TPoint TCustomListView::GridPosition(int Index) const {
  TRect c = ContentRect();
  if (FViewStyle == vsReport || FViewStyle == vsList || Index < 0) return {0, 0};
  TSize cell = CellSize();
  bool byColumns = FIconOptions->Arrangement() == iaLeft;
  if (byColumns) {
    int rows = std::max(1, c.Height() / cell.cy);
    return {(Index / rows) * cell.cx, (Index % rows) * cell.cy};
  }
  int cols = std::max(1, c.Width() / cell.cx);
  return {(Index % cols) * cell.cx, (Index / cols) * cell.cy};
}

TRect TCustomListView::ItemBounds(int Index) const {
  TRect c = ContentRect();
  switch (FViewStyle) {
    case vsReport: {
      int rh = RowHeight();
      int top = c.Top + HeaderHeight() - FScrollY + Index * rh;
      int w = FColumns->Count() ? TotalColumnWidth() : c.Width();
      return Rect(c.Left - FScrollX, top, c.Left - FScrollX + w, top + rh);
    }
    case vsList: {
      TSize cell = ListCellSize();
      int rows = std::max(1, c.Height() / cell.cy);
      int x = c.Left - FScrollX + (Index / rows) * cell.cx, y = c.Top + (Index % rows) * cell.cy;
      return Rect(x, y, x + cell.cx, y + cell.cy);
    }
    default: {
      TSize cell = CellSize();
      TPoint p = FItems->Item(Index)->Position();
      int x = c.Left + p.X - FScrollX, y = c.Top + p.Y - FScrollY;
      return Rect(x, y, x + cell.cx, y + cell.cy);
    }
  }
}

TListItem* TCustomListView::TopItem() const {
  if (FItems->Count() == 0) return nullptr;
  if (FViewStyle == vsReport) {
    int i = FScrollY / RowHeight();
    return i < FItems->Count() ? FItems->Item(i) : nullptr;
  }
  if (FViewStyle == vsList) {
    TSize cell = ListCellSize();
    int rows = std::max(1, ContentRect().Height() / cell.cy);
    int i = (FScrollX / cell.cx) * rows;
    return i < FItems->Count() ? FItems->Item(i) : nullptr;
  }
  return nullptr;
}

int TCustomListView::VisibleRowCount() const {
  TRect c = ContentRect();
  if (FViewStyle == vsReport) return std::max(0, (c.Height() - HeaderHeight()) / RowHeight());
  if (FViewStyle == vsList) return std::max(1, c.Height() / RowHeight());
  return 0;
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
  TRect c = ContentRect();
  if (!PtInRect(c, {X, Y})) return nullptr;
  if (FViewStyle == vsReport && Y < c.Top + HeaderHeight()) return nullptr;
  // Report view without row select: only the first column's image and label count.
  for (int i = FItems->Count() - 1; i >= 0; --i) {
    TListItem* item = FItems->Item(i);
    TRect r = item->DisplayRect(drBounds);
    if (FViewStyle == vsReport) r.Right = item->DisplayRect(drSelectBounds).Right; // with the check box
    if (PtInRect(r, {X, Y})) return item;
  }
  return nullptr;
}

TListItem* TCustomListView::GetNearestItem(TPoint Point, TSearchDirection Direction) const {
  TListItem* best = nullptr;
  long bestDist = 0;
  for (TListItem* i : FItems->FItems) {
    TRect r = i->DisplayRect(drBounds);
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    bool ok = true;
    switch (Direction) {
      case sdLeft: ok = cx <= Point.X; break;
      case sdRight: ok = cx >= Point.X; break;
      case sdAbove: ok = cy <= Point.Y; break;
      case sdBelow: ok = cy >= Point.Y; break;
      default: break;
    }
    if (!ok) continue;
    if (PtInRect(r, Point)) return i;
    long dx = cx - Point.X, dy = cy - Point.Y, d = dx * dx + dy * dy;
    if (!best || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

void TCustomListView::ClampScroll() {
  TRect c = ContentRect();
  int maxX = 0, maxY = 0;
  switch (FViewStyle) {
    case vsReport: {
      int rh = RowHeight();
      maxY = std::max(0, (FItems->Count() - VisibleRowCount()) * rh);
      maxX = std::max(0, TotalColumnWidth() - c.Width());
      break;
    }
    case vsList: {
      TSize cell = ListCellSize();
      int rows = std::max(1, c.Height() / cell.cy);
      int cols = (FItems->Count() + rows - 1) / rows;
      maxX = std::max(0, cols - std::max(1, c.Width() / cell.cx)) * cell.cx;
      FScrollX -= FScrollX % cell.cx; // whole columns
      break;
    }
    default: {
      TSize cell = CellSize();
      for (TListItem* i : FItems->FItems) {
        TPoint p = i->Position();
        maxX = std::max(maxX, p.X + cell.cx - c.Width());
        maxY = std::max(maxY, p.Y + cell.cy - c.Height());
      }
    }
  }
  FScrollX = std::max(0, std::min(FScrollX, maxX));
  FScrollY = std::max(0, std::min(FScrollY, maxY));
  if (FViewStyle == vsReport) FScrollY -= FScrollY % RowHeight();
}

void TCustomListView::Scroll(int DX, int DY) {
  if (FViewStyle == vsReport) {
    int rh = RowHeight();
    DY = DY / rh * rh; // whole rows
  }
  if (FViewStyle == vsList) {
    DX *= ListCellSize().cx; // the list view scrolls by columns
    DY = 0;
  }
  FScrollX += DX;
  FScrollY += DY;
  ClampScroll();
  Invalidate();
}

void TCustomListView::Arrange(TListArrangement Code) {
  if (FViewStyle != vsIcon && FViewStyle != vsSmallIcon) return;
  TSize cell = CellSize();
  if (Code == arSnapToGrid) {
    for (TListItem* i : FItems->FItems)
      if (i->FHasPos)
        i->FPos = {(i->FPos.X + cell.cx / 2) / cell.cx * cell.cx, (i->FPos.Y + cell.cy / 2) / cell.cy * cell.cy};
  } else {
    // Back on the grid: by rows for the top arrangement, by columns for the left one.
    TIconArrangement keep = FIconOptions->Arrangement();
    TIconArrangement use = Code == arAlignLeft || Code == arAlignRight   ? iaLeft
                           : Code == arAlignTop || Code == arAlignBottom ? iaTop
                                                                         : keep;
    FIconOptions->FArrangement = use;
    for (int k = 0; k < FItems->Count(); ++k) {
      TListItem* i = FItems->Item(k);
      i->FHasPos = false;
      i->FPos = GridPosition(k);
    }
    FIconOptions->FArrangement = keep;
    for (TListItem* i : FItems->FItems) i->FHasPos = use != keep;
  }
  Invalidate();
}

void TCustomListView::UpdateItems(int FirstIndex, int LastIndex) {
  (void)FirstIndex;
  (void)LastIndex;
  Invalidate();
}

// ---- Searching and sorting -----------------------------------------------------------------------

TListItem* TCustomListView::FindCaption(int StartIndex, const std::string& Value, bool Partial, bool Inclusive,
                                        bool Wrap) const {
  int n = FItems->Count();
  if (n == 0) return nullptr;
  // Searching begins after StartIndex, at StartIndex itself when inclusive.
  int from = Inclusive ? StartIndex : StartIndex + 1;
  from = std::max(from, 0);
  auto match = [&](TListItem* i) {
    if (!Partial) return AnsiSameText(i->FCaption, Value);
    return i->FCaption.size() >= Value.size() && AnsiSameText(i->FCaption.substr(0, Value.size()), Value);
  };
  for (int k = from; k < n; ++k)
    if (match(FItems->Item(k))) return FItems->Item(k);
  if (Wrap)
    for (int k = 0; k < std::min(from, n); ++k)
      if (match(FItems->Item(k))) return FItems->Item(k);
  return nullptr;
}

TListItem* TCustomListView::FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const {
  int n = FItems->Count();
  int from = std::max(Inclusive ? StartIndex : StartIndex + 1, 0);
  for (int k = from; k < n; ++k)
    if (FItems->Item(k)->FData == Value) return FItems->Item(k);
  if (Wrap)
    for (int k = 0; k < std::min(StartIndex, n); ++k)
      if (FItems->Item(k)->FData == Value) return FItems->Item(k);
  return nullptr;
}

bool TCustomListView::AlphaSort() { return CustomSort(nullptr, 0); }

bool TCustomListView::CustomSort(TLVCompare SortProc, intptr_t lParam) {
  auto& v = FItems->FItems;
  std::stable_sort(v.begin(), v.end(), [&](TListItem* a, TListItem* b) {
    if (SortProc) return SortProc(a, b, lParam) < 0;
    if (OnCompare) {
      int c = 0;
      OnCompare(this, a, b, int(lParam), c);
      return c < 0;
    }
    return AnsiCompareStr(a->FCaption, b->FCaption) < 0;
  });
  Invalidate();
  return true;
}

// ---- Label editing -------------------------------------------------------------------------------

bool TCustomListView::IsEditing() const { return FEdit && FEditItem && FEdit->Visible(); }

void TCustomListView::EndEdit(bool Accept) {
  if (!FEdit || !FEditItem) return;
  TListItem* item = FEditItem;
  FEditItem = nullptr;
  std::string s = FEdit->Text();
  FEdit->SetVisible(false);
  if (Accept) {
    if (OnEdited) OnEdited(this, item, s);
    item->SetCaption(s);
  }
  if (Showing() && CanFocus()) SetFocus();
}

void TCustomListView::EditKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN) {
    Key = 0;
    EndEdit(true);
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    EndEdit(false);
  }
}

void TCustomListView::EditExit(TObject*) { EndEdit(true); }

// ---- Input -----------------------------------------------------------------------------------------

void TCustomListView::SelectOnly(TListItem* Item) {
  TControlWatch watch(this);
  for (TListItem* i : std::vector<TListItem*>(FItems->FItems))
    if (i != Item && i->FSelected) {
      i->SetSelected(false);
      if (watch.Gone()) return;
    }
  if (Item) Item->SetSelected(true);
}

void TCustomListView::SelectRange(int From, int To) {
  if (From > To) std::swap(From, To);
  TControlWatch watch(this);
  for (int k = 0; !watch.Gone() && k < FItems->Count(); ++k) {
    TListItem* i = FItems->Item(k);
    i->SetSelected(k >= From && k <= To);
  }
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Showing() && CanFocus() && !Focused()) SetFocus();
  if (IsEditing()) EndEdit(true);
  if (Button == mbLeft && FViewStyle == vsReport && FShowColumnHeaders && PtInRect(HeaderRect(), {X, Y})) {
    // A divider sizes its column; elsewhere the column is clicked.
    for (int k = FColumns->Count() - 1; k >= 0; --k) {
      int r = ColumnLeft(k) + ColumnRealWidth(k);
      if (X >= r - 3 && X <= r + 3) {
        FSizingColumn = k;
        FSizingStart = X;
        FSizingWidth = ColumnRealWidth(k);
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
      }
    }
    int col = ColumnAt(X);
    TControlWatch watch(this);
    if (col >= 0 && FColumnClick && OnColumnClick) OnColumnClick(this, FColumns->Items(col));
    if (!watch.Gone()) TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button == mbLeft || Button == mbRight) {
    TListItem* item = GetItemAt(X, Y);
    if (item && Button == mbLeft && FCheckboxes && !FStateImages) {
      TRect b = item->DisplayRect(drBounds);
      if (FViewStyle != vsIcon && X >= b.Left && X < b.Left + 16) {
        item->SetChecked(!item->Checked());
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
      }
    }
    bool ctrl = Shift.Contains(ssCtrl) && FMultiSelect, shift = Shift.Contains(ssShift) && FMultiSelect;
    // The selection's change events may free the list.
    TControlWatch watch(this);
    if (!item) {
      if (!ctrl && !shift) SetSelected(nullptr);
    } else if (ctrl && Button == mbLeft) {
      item->SetSelected(!item->Selected());
      if (watch.Gone()) return;
      item->SetFocused(true);
      FAnchor = item;
    } else if (shift && Button == mbLeft) {
      SelectRange(FAnchor ? FAnchor->Index() : 0, item->Index());
      if (watch.Gone()) return;
      item->SetFocused(true);
    } else if (!(Button == mbRight && item->Selected())) {
      SelectOnly(item);
      if (watch.Gone()) return;
      item->SetFocused(true);
      FAnchor = item;
    }
    if (watch.Gone()) return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListView::MouseMove(TShiftState Shift, int X, int Y) {
  if (FSizingColumn >= 0 && FSizingColumn < FColumns->Count())
    FColumns->Items(FSizingColumn)->SetWidth(std::max(0, FSizingWidth + X - FSizingStart));
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FSizingColumn >= 0 && FSizingColumn < FColumns->Count())
    FColumns->Items(FSizingColumn)->SetWidth(std::max(0, FSizingWidth + X - FSizingStart));
  FSizingColumn = -1;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListView::DblClick() { TCustomControl::DblClick(); }

void TCustomListView::DefaultHandler(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    M.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::DefaultHandler(M);
}

TListItem* TCustomListView::CreateListItem() { return new TListItem(FItems.get()); }

namespace {
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// Characters typed within this time of each other make one search text.
constexpr int64_t SearchPause = 1000;
} // namespace

std::string TCustomListView::GetSearchString() const {
  return SteadyMs() - FSearchTime > SearchPause ? std::string() : FSearch;
}

void TCustomListView::KeyPress(char& Key) {
  TControlWatch watch(this);
  TCustomControl::KeyPress(Key);
  if (watch.Gone() || uint8_t(Key) < ' ' || FItems->Count() == 0) return;
  const int64_t now = SteadyMs();
  const bool fresh = now - FSearchTime > SearchPause;
  FSearch = fresh ? std::string(1, Key) : FSearch + Key;
  FSearchTime = now;
  // A new search starts after the focused item; a longer text may stay on it.
  const int start = FFocused ? FFocused->Index() : -1;
  TListItem* found = FindCaption(start, FSearch, true, !fresh && start >= 0, true);
  if (!found) return;
  SelectOnly(found); // the change events may free the view
  if (watch.Gone()) return;
  found->SetFocused(true);
  if (watch.Gone()) return;
  found->MakeVisible(false);
}

void TCustomListView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  TCustomControl::KeyDown(Key, Shift);
  if (watch.Gone()) return;
  int n = FItems->Count();
  if (Key == 0 || n == 0) return;
  if (Key == VK_F2 && FFocused) {
    FFocused->EditCaption();
    return;
  }
  if (Key == VK_SPACE && FCheckboxes && FFocused) {
    FFocused->SetChecked(!FFocused->Checked());
    return;
  }
  int cur = FFocused ? FFocused->Index() : -1;
  int step = 1, page = std::max(1, VisibleRowCount());
  if (FViewStyle == vsIcon || FViewStyle == vsSmallIcon) {
    TSize cell = CellSize();
    step = std::max(1, ContentRect().Width() / cell.cx);
    if (FIconOptions->Arrangement() == iaLeft) step = 1;
  }
  int across = FViewStyle == vsList ? page : FViewStyle == vsReport ? 0 : 1;
  int next = cur;
  switch (Key) {
    case VK_UP: next = cur - (FViewStyle == vsIcon || FViewStyle == vsSmallIcon ? step : 1); break;
    case VK_DOWN: next = cur < 0 ? 0 : cur + (FViewStyle == vsIcon || FViewStyle == vsSmallIcon ? step : 1); break;
    case VK_LEFT:
      if (across)
        next = cur - across;
      else
        return;
      break;
    case VK_RIGHT:
      if (across)
        next = cur + across;
      else
        return;
      break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_PRIOR: next = cur - page; break;
    case VK_NEXT: next = cur + page; break;
    default: return;
  }
  next = std::max(0, std::min(n - 1, next));
  TListItem* item = FItems->Item(next);
  if (Shift.Contains(ssShift) && FMultiSelect)
    SelectRange(FAnchor ? FAnchor->Index() : next, next);
  else if (!Shift.Contains(ssCtrl) || !FMultiSelect) {
    SelectOnly(item);
    FAnchor = item;
  }
  item->SetFocused(true);
  item->MakeVisible(false);
  Key = 0;
}

// ---- Painting ------------------------------------------------------------------------------------

void TCustomListView::DrawItem(TListItem* Item, int Index) {
  TCanvas* C = Canvas();
  TRect b = ItemBounds(Index);
  bool showSel = Item->FSelected && (!FHideSelection || Focused() || IsEditing());
  bool selShown = Item->FSelected && (showSel || !FHideSelection);
  TRect lab = Item->DisplayRect(drLabel), icon = Item->DisplayRect(drIcon);
  C->Brush().SetStyle(bsSolid);
  if (selShown || Item->FDropTarget) {
    C->Brush().SetColor(Focused() || Item->FDropTarget || !FHideSelection ? clHighlight : clBtnFace);
    TRect sel = FViewStyle == vsReport && FRowSelect ? b : lab;
    if (FViewStyle == vsIcon) {
      int tw = std::min(StringWidth(Item->FCaption) + 4, lab.Width());
      sel = Rect(lab.Left + (lab.Width() - tw) / 2, lab.Top, lab.Left + (lab.Width() + tw) / 2, lab.Bottom);
    }
    C->FillRect(sel);
  }
  // State image or check box before the icon.
  if (FViewStyle != vsIcon) {
    if (FStateImages && Item->FStateIndex >= 0 && Item->FStateIndex < FStateImages->Count())
      FStateImages->Draw(C, b.Left, b.Top + (b.Height() - FStateImages->Height()) / 2, Item->FStateIndex);
    else if (FCheckboxes && !FStateImages) {
      TRect box = Bounds(b.Left + 2, b.Top + (b.Height() - 13) / 2, 13, 13);
      C->Brush().SetColor(clWindow);
      C->Pen().SetColor(clGray);
      C->Rectangle(box.Left, box.Top, box.Right, box.Bottom);
      if (Item->FChecked) {
        C->Pen().SetColor(clBlack);
        C->MoveTo(box.Left + 3, box.Top + 6);
        C->LineTo(box.Left + 5, box.Top + 9);
        C->LineTo(box.Left + 10, box.Top + 3);
      }
    }
  }
  TCustomImageList* il = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  if (il && Item->FImageIndex >= 0 && Item->FImageIndex < il->Count())
    il->Draw(C, icon.Left, icon.Top + (icon.Height() - il->Height()) / 2, Item->FImageIndex, !Item->FCut);
  C->Brush().SetStyle(bsClear);
  C->Font().SetColor(selShown && (Focused() || !FHideSelection) ? clHighlightText : Font()->GetColor());
  TRect t = lab;
  if (FViewStyle == vsIcon) {
    UINT f = DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (FIconOptions->WrapText() ? DT_WORDBREAK : DT_SINGLELINE);
    C->DrawText(Item->FCaption, t, f);
  } else {
    t.Left += 2;
    C->DrawText(Item->FCaption, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (FViewStyle == vsReport) {
    static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    if (!(selShown && FRowSelect)) C->Font().SetColor(Font()->GetColor());
    for (int k = 1; k < FColumns->Count(); ++k) {
      if (k - 1 >= Item->FSubItems->Count()) break;
      TRect cr = Rect(ColumnLeft(k) + 6, b.Top, ColumnLeft(k) + ColumnRealWidth(k) - 6, b.Bottom);
      C->DrawText(Item->FSubItems->Get(k - 1), cr,
                  Align[FColumns->Items(k)->Alignment()] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  if (Item == FFocused && Focused()) C->DrawFocusRect(FViewStyle == vsReport && FRowSelect ? b : lab);
  C->Font().SetColor(Font()->GetColor());
  C->Brush().SetStyle(bsSolid);
}

void TCustomListView::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  C->Font().Assign(Font());
  TRect c = ContentRect();
  int rh = RowHeight();
  int headerH = HeaderHeight();
  for (int k = 0; k < FItems->Count(); ++k) {
    TRect b = ItemBounds(k);
    if (b.Bottom <= c.Top + headerH || b.Top >= c.Bottom || b.Right <= c.Left || b.Left >= c.Right) continue;
    DrawItem(FItems->Item(k), k);
  }
  if (FViewStyle == vsReport) {
    if (FGridLines) {
      C->Pen().SetColor(clBtnFace);
      int total = TotalColumnWidth();
      for (int y = c.Top + headerH + rh - 1; y < c.Bottom; y += rh) {
        C->MoveTo(c.Left, y);
        C->LineTo(c.Left - FScrollX + total, y);
      }
      for (int k = 0; k < FColumns->Count(); ++k) {
        int x = ColumnLeft(k) + ColumnRealWidth(k) - 1;
        C->MoveTo(x, c.Top + headerH);
        C->LineTo(x, c.Bottom);
      }
    }
    if (headerH > 0) {
      TRect h = HeaderRect();
      C->Brush().SetColor(clBtnFace);
      C->FillRect(h);
      C->Brush().SetStyle(bsClear);
      static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
      for (int k = 0; k < FColumns->Count(); ++k) {
        TRect s = Rect(ColumnLeft(k), h.Top, ColumnLeft(k) + ColumnRealWidth(k), h.Bottom);
        TRect e = s;
        DrawEdge(C, e, EDGE_RAISED, BF_RECT);
        InflateRect(s, -6, 0);
        C->DrawText(
            FColumns->Items(k)->Caption(), s,
            Align[FColumns->Items(k)->Alignment()] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      int end = ColumnLeft(FColumns->Count());
      if (end < h.Right) {
        TRect e = Rect(end, h.Top, h.Right, h.Bottom);
        DrawEdge(C, e, EDGE_RAISED, BF_RECT);
      }
      C->Brush().SetStyle(bsSolid);
    }
  }
  if (FBorderStyle == bsSingle) {
    TRect e = r;
    DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  }
}

// ---- Registration ----------------------------------------------------------------------------------

QX_BEGIN_CLASS(TListColumn, "ComCtrls")
b.Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment).Default(taLeftJustify);
b.Property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize).Default(false);
b.Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption);
b.Property("ImageIndex", &TListColumn::ImageIndex, &TListColumn::SetImageIndex).Default(-1);
b.Property("MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth).Default(0);
b.Property("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth).Default(0);
b.Property("Width", &TListColumn::Width, &TListColumn::SetWidth).Default(50).Stored(&TListColumn::WidthStored);
QX_END_CLASS(TListColumn)

QX_IMPLEMENT_CLASS(TListColumns, "ComCtrls")
QX_IMPLEMENT_CLASS(TListItem, "ComCtrls")
QX_IMPLEMENT_CLASS(TListItems, "ComCtrls")

QX_BEGIN_CLASS(TIconOptions, "ComCtrls")
b.Property("Arrangement", &TIconOptions::Arrangement, &TIconOptions::SetArrangement).Default(iaTop);
b.Property("AutoArrange", &TIconOptions::AutoArrange, &TIconOptions::SetAutoArrange).Default(false);
b.Property("WrapText", &TIconOptions::WrapText, &TIconOptions::SetWrapText).Default(true);
QX_END_CLASS(TIconOptions)

QX_IMPLEMENT_CLASS(TCustomListView, "ComCtrls")

QX_BEGIN_CLASS(TListView, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "AllocBy", &TCustomListView::AllocBy, &TCustomListView::SetAllocBy).Default(0);
PublishInherited(b, "BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle).Default(bsSingle);
PublishInherited(b, "Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes).Default(false);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick).Default(true);
PublishInherited(b, "Columns", &TCustomListView::Columns, &TCustomListView::SetColumns);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines).Default(false);
PublishInherited(b, "HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection).Default(true);
PublishInherited(b, "HotTrack", &TCustomListView::HotTrack, &TCustomListView::SetHotTrack).Default(false);
PublishInherited(b, "IconOptions", &TCustomListView::IconOptions, &TCustomListView::SetIconOptions);
PublishInherited(b, "Items", &TCustomListView::Items, &TCustomListView::SetItems);
PublishInherited(b, "LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages);
PublishInherited(b, "MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect).Default(false);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly).Default(false);
PublishInherited(b, "RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect).Default(false);
PublishInherited(b, "ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders)
    .Default(true);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages);
PublishInherited(b, "SortType", &TCustomListView::SortType, &TCustomListView::SetSortType).Default(stNone);
PublishInherited(b, "StateImages", &TCustomListView::StateImages, &TCustomListView::SetStateImages);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle).Default(vsIcon);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomListView::OnChange);
PublishEvent(b, "OnChanging", &TCustomListView::OnChanging);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnColumnClick", &TCustomListView::OnColumnClick);
PublishEvent(b, "OnCompare", &TCustomListView::OnCompare);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDeletion", &TCustomListView::OnDeletion);
PublishEvent(b, "OnEdited", &TCustomListView::OnEdited);
PublishEvent(b, "OnEditing", &TCustomListView::OnEditing);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnInsert", &TCustomListView::OnInsert);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TListView)
