// TList, TPersistent, TComponent and TCollection.
#include "rtl/classes.h"

#include <algorithm>

// Implements a pointer list, assignment between persistent objects, a tree of owning components
// and ordered item collections. The list reports items coming and going through Notify, and its
// index error also serves the other containers. A component sits in its owner's FComponents and
// points back through FOwner; creation checks names before linking, while destruction marks the
// subtree, tells watchers, destroys children and then leaves the owner. Collection items join and
// leave through their own constructor and destructor, which keeps FItems and FCollection in step.
// An update count holds back the collection's Update call until the outermost block ends.
QX_IMPLEMENT_CLASS(EListError, "Classes")
QX_IMPLEMENT_CLASS(EStringListError, "Classes")
QX_IMPLEMENT_CLASS(EComponentError, "Classes")
QX_IMPLEMENT_CLASS(EStreamError, "Classes")
QX_IMPLEMENT_CLASS(EFCreateError, "Classes")
QX_IMPLEMENT_CLASS(EFOpenError, "Classes")
QX_IMPLEMENT_CLASS(EFilerError, "Classes")
QX_IMPLEMENT_CLASS(EReadError, "Classes")
QX_IMPLEMENT_CLASS(EWriteError, "Classes")
QX_IMPLEMENT_CLASS(EClassNotFound, "Classes")
QX_IMPLEMENT_CLASS(EMethodNotFound, "Classes")
QX_IMPLEMENT_CLASS(EInvalidImage, "Classes")
QX_IMPLEMENT_CLASS(EOutOfResources, "Classes")
QX_IMPLEMENT_CLASS(EBitsError, "Classes")

// ---- TList -------------------------------------------------------------------------------
QX_IMPLEMENT_CLASS(TList, "Classes")

TList::~TList() { Clear(); }

void TList::Error(const std::string& Msg, int64_t Data) { throw EListError(Msg, {Data}); }

// The step is 4 up to a capacity of 8, 16 up to 64, and a quarter beyond that. Starting from
// nothing the capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95.
void TList::Grow() {
  int Delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  SetCapacity(FCapacity + Delta);
}

int TList::Add(void* Item) {
  int Result = Count();
  // FCapacity is tracked beside the vector's own capacity, so it has to be raised before the push
  // or Count() would pass it.
  if (Result == FCapacity) Grow();
  FItems.push_back(Item);
  if (Item) Notify(Item, lnAdded);
  return Result;
}

void TList::Insert(int Index, void* Item) {
  // An Index equal to Count() is accepted and appends.
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  if (Count() == FCapacity) Grow();
  FItems.insert(FItems.begin() + Index, Item);
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
  void* Temp = FItems[Index];
  // The entry leaves the list before the notice goes out, so a handler sees the list as it will
  // stay.
  FItems.erase(FItems.begin() + Index);
  if (Temp) Notify(Temp, lnDeleted);
}

int TList::Remove(void* Item) {
  int Result = IndexOf(Item);
  if (Result >= 0) Delete(Result);
  return Result;
}

// Sends lnExtracted where Delete would send lnDeleted, so a handler can tell an item handed back
// to the caller from one that is dropped.
void* TList::Extract(void* Item) {
  int I = IndexOf(Item);
  if (I < 0) return nullptr;
  void* Result = FItems[I];
  FItems.erase(FItems.begin() + I);
  Notify(Result, lnExtracted);
  return Result;
}

int TList::IndexOf(void* Item) const {
  // Compares addresses, not contents; when a pointer is stored twice the lower index wins.
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= Count()) Error("List index out of bounds (%d)", Index1);
  if (Index2 < 0 || Index2 >= Count()) Error("List index out of bounds (%d)", Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // NewIndex is tested here and CurIndex inside Get, both before the erase, so a bad index raises
  // with the list unchanged. NewIndex is the position after removal: moving 0 to 2 in A, B, C
  // gives B, C, A.
  if (NewIndex < 0 || NewIndex >= Count()) Error("List index out of bounds (%d)", NewIndex);
  void* Item = Get(CurIndex);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Item);
}

void TList::Pack() {
  // Runs downwards because Delete shifts the later entries; an upward walk would skip the entry
  // that slides into a deleted place.
  for (int I = Count() - 1; I >= 0; --I)
    if (!FItems[I]) Delete(I);
}

void TList::Sort(TListSortCompare Compare) {
  if (Count() < 2) return;
  // The original quick sort, so that equal items end where they always did.
  std::function<void(int, int)> QuickSort = [&](int L, int R) {
    int I, J;
    do {
      I = L;
      J = R;
      // P keeps the pivot pointer itself rather than its index, so the swaps below cannot change
      // what the others are compared with.
      void* P = FItems[(L + R) >> 1];
      do {
        while (Compare(FItems[I], P) < 0) ++I;
        while (Compare(FItems[J], P) > 0) --J;
        // The test includes I == J so that both indexes still step past each other and the loop
        // ends.
        if (I <= J) {
          std::swap(FItems[I], FItems[J]);
          ++I;
          --J;
        }
      } while (I <= J);
      // Recurses into the left part only; the right part is handled by moving L up and going round
      // again.
      if (L < J) QuickSort(L, J);
      L = I;
    } while (I < R);
  };
  QuickSort(0, Count() - 1);
}

TList* TList::Expand() {
  if (Count() == FCapacity) Grow();
  return this;
}

// Deletes from the end, so no entries have to shift and non-null items still get their lnDeleted
// notice. The storage and FCapacity then return to zero together.
void TList::Clear() {
  while (Count() > 0) Delete(Count() - 1);
  FItems.clear();
  FItems.shrink_to_fit();
  FCapacity = 0;
}

void* TList::First() const { return Get(0); }
// On an empty list this asks for index -1, which Get answers with the bounds error.
void* TList::Last() const { return Get(Count() - 1); }

void* TList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
  return FItems[Index];
}

void TList::Put(int Index, void* Item) {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
  void* Temp = FItems[Index];
  // Storing the same pointer again is no change; a notice here would make a handler that frees on
  // lnDeleted destroy an item the list still holds.
  if (Item == Temp) return;
  FItems[Index] = Item;
  if (Temp) Notify(Temp, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

// Growing fills the new places with nulls and sends no notices, while shrinking goes through
// Delete and reports the non-null items it drops.
void TList::SetCount(int NewCount) {
  if (NewCount < 0) Error("List count out of bounds (%d)", NewCount);
  if (NewCount > FCapacity) SetCapacity(NewCount);
  if (NewCount > Count())
    FItems.resize(NewCount, nullptr);
  else
    while (Count() > NewCount) Delete(Count() - 1);
}

void TList::SetCapacity(int NewCapacity) {
  // Capacity may not fall below the items present; it must not cut the list short.
  if (NewCapacity < Count()) Error("List capacity out of bounds (%d)", NewCapacity);
  FCapacity = NewCapacity;
  // reserve does not shrink a vector, so a lower value changes just FCapacity.
  FItems.reserve(NewCapacity);
}

void TList::Assign(const TList& Source) {
  Clear();
  // The pointers are copied, not what they point to, and Add reports each non-null one.
  for (void* P : Source.FItems) Add(P);
}

// ---- TPersistent ----------------------------------------------------------------------
QX_IMPLEMENT_CLASS(TPersistent, "Classes")

void TPersistent::Assign(TPersistent* Source) {
  // The source gets to do the copying: a class that overrides Assign and does not know the source
  // type falls back to here, and the source's AssignTo may still know the target.
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

// The end of the chain: neither side could convert. The error is raised on Dest so that the
// message reads "Cannot assign a <source> to a <target>".
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  std::string SourceName = Source ? Source->ClassName() : "nil";
  throw EConvertError("Cannot assign a %s to a %s", {SourceName, ClassName()});
}

std::string TPersistent::GetNamePath() const { return ClassName(); }

// ---- TComponent -----------------------------------------------------------------------
QX_BEGIN_CLASS(TComponent, "Classes")
b.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
b.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
QX_END_CLASS(TComponent)

namespace qxrtl_detail {
bool TakeDeferInsert(TComponent* C);
void ForgetDeferred(TComponent* C);
} // namespace qxrtl_detail

TComponent::TComponent(TComponent* AOwner) {
  // The outermost component of a class-reference creation is announced once
  // whole; others (and plain new) from here, seen as a TComponent.
  bool Defer = qxrtl_detail::TakeDeferInsert(this);
  if (!AOwner) return;
  if (Defer) {
    // Takes the same steps as InsertComponent except for the opInsert notice, which waits for
    // SendDeferredInsert. The checks come first, so a name clash raises before the owner has
    // linked this component.
    AOwner->ValidateContainer(this);
    AOwner->ValidateRename(this, "", FName);
    AOwner->Insert(this);
    if (AOwner->FComponentState.Contains(csDesigning)) SetDesigning(true);
    FInsertPending = true;
  } else {
    AOwner->InsertComponent(this);
  }
}

void TComponent::SendDeferredInsert() {
  if (!FInsertPending) return;
  // Cleared before the call, so the notice goes out once even if a handler leads back here.
  FInsertPending = false;
  // The owner may have let go of the component since construction.
  if (FOwner) FOwner->Notification(this, opInsert);
}

TComponent::~TComponent() {
  // A pending announcement must be withdrawn, or the deferral record would be left with a pointer
  // to a dead component.
  if (FInsertPending) qxrtl_detail::ForgetDeferred(this);
  // Deleted without Free: do what BeforeDestruction would have done.
  if (!FDestroyingDone) TComponent::BeforeDestruction();
}

void TComponent::BeforeDestruction() {
  if (FDestroyingDone) return;
  // Set at once, because the destructor tests this flag and would otherwise run the whole sequence
  // a second time.
  FDestroyingDone = true;
  // The whole subtree is marked csDestroying before any handler below runs.
  Destroying();
  // Tell the components that asked to hear about our end.
  while (!FFreeNotifies.empty()) {
    TComponent* C = FFreeNotifies.back();
    // The link is cut on both sides before C is told, so neither list keeps the other and the loop
    // shortens on each pass. The list is read afresh each time because a handler may change it.
    FFreeNotifies.pop_back();
    auto& Theirs = C->FFreeNotifies;
    Theirs.erase(std::remove(Theirs.begin(), Theirs.end(), this), Theirs.end());
    C->Notification(this, opRemove);
  }
  // Children go while this component is still linked to its owner; leaving the owner comes last.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

// Each child is unlinked before Free, so its FOwner is null when its own BeforeDestruction runs
// and it does not try to remove itself again. Taking the last one each time also copes with
// children that disappear during the loop.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    // Only components others watch are announced; the rest leave quietly.
    if (Instance->FComponentState.Contains(csFreeNotification) ||
        (FComponentState.Contains(csDesigning) && FComponentState.Contains(csInline)))
      RemoveComponent(Instance);
    else
      Remove(Instance);
    Instance->Free();
  }
}

void TComponent::Destroying() {
  // Stops the walk at a subtree that is already marked.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* C : FComponents) C->Destroying();
}

TComponent* TComponent::GetComponent(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) TList::Error("List index out of bounds (%d)", Index);
  return FComponents[Index];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  // A linear search, so the cost grows with the number of siblings.
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  int I = ComponentIndex();
  if (I < 0) return;
  auto& L = FOwner->FComponents;
  // Out-of-range values are clamped, not refused: with four siblings, 9 becomes 3 and -2 becomes
  // 0.
  if (Value < 0) Value = 0;
  if (Value >= static_cast<int>(L.size())) Value = static_cast<int>(L.size()) - 1;
  if (Value == I) return;
  L.erase(L.begin() + I);
  // The list is one shorter after the erase, so the highest clamped value lands exactly at the
  // end.
  L.insert(L.begin() + Value, this);
}

// Looks at direct children only and ignores case. An empty name is turned away first, since it
// would otherwise match the first unnamed child.
TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->ValidateContainer(this);
  // Passing an empty current name makes the component's existing name count as new, so it is
  // tested against the children already here.
  ValidateRename(AComponent, "", AComponent->FName);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  ValidateRename(AComponent, AComponent->FName, "");
  // Announced while AComponent is still in FComponents, so it hears of its own removal along with
  // its siblings.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

// Unlinks without any notice; callers that need one go through RemoveComponent.
void TComponent::Remove(TComponent* AComponent) {
  AComponent->FOwner = nullptr;
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // A departing component loses its watch links in both directions, so no later notice is sent to
  // it through them.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components hear about each other (a form's controls about a data source).
  for (size_t I = FComponents.size(); I-- > 0;) {
    // A handler may remove components and shorten the list. If it drops from five to two while
    // index 3 is handled, index 2 is skipped and the walk goes on at 1.
    if (I >= FComponents.size()) continue;
    FComponents[I]->Notification(AComponent, Operation);
  }
}

// Makes a two-way link: A adds B, calls B, B adds A and calls A back, and that third call finds B
// already listed and stops. Both end up flagged csFreeNotification, which DestroyComponents uses
// to choose the announced path.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (FOwner && AComponent->FOwner == FOwner) return; // siblings hear through the owner
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
  // The flag follows the list: once the last watcher is gone, the owner may drop this component
  // quietly.
  if (FFreeNotifies.empty()) FComponentState.Exclude(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::SetName(const std::string& NewName) {
  // An exact comparison, so a change of case alone is carried out; ValidateRename ignores case and
  // does not see it as a clash.
  if (FName == NewName) return;
  // An empty name is legal and makes the component unnamed.
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'%s' is not a valid component name", {NewName});
  // Names must be unique among siblings, so the owner checks. Without an owner the null component
  // skips the clash test.
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
  if (AComponent && !NewName.empty() && !SameText(CurName, NewName)) {
    TComponent* Other = FindComponent(NewName);
    if (Other && Other != AComponent) throw EComponentError("A component named %s already exists", {NewName});
  }
  // At design time the check climbs through the owners, so a new name must also be free at each
  // level reached.
  if (FComponentState.Contains(csDesigning) && FOwner) FOwner->ValidateRename(AComponent, CurName, NewName);
}

std::string TComponent::GetNamePath() const { return FName; }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) {
  if (Value)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetDesignInstance(bool Value) {
  if (Value)
    FComponentState.Include(csDesignInstance);
  else
    FComponentState.Exclude(csDesignInstance);
}

// Unlike SetDesigning, this passes the flag down to the whole subtree without being asked.
void TComponent::SetAncestor(bool Value) {
  if (Value)
    FComponentState.Include(csAncestor);
  else
    FComponentState.Exclude(csAncestor);
  for (TComponent* C : FComponents) C->SetAncestor(Value);
}

void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

// ---- TCollection ------------------------------------------------------------------------
QX_BEGIN_CLASS(TCollectionItem, "Classes")
QX_END_CLASS(TCollectionItem)

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

// Leaving the collection here is what shortens FItems, and the loops in TCollection that free the
// last item rely on it to end.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// FCollection is not set here; InsertItem and RemoveItem set it together with their change to the
// list.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& L = FCollection->FItems;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TCollectionItem::SetIndex(int Value) {
  int Cur = Index();
  if (Cur < 0 || Cur == Value) return;
  auto& L = FCollection->FItems;
  // An index outside the list raises, where SetComponentIndex would clamp it.
  if (Value < 0 || Value >= static_cast<int>(L.size())) TList::Error("List index out of bounds (%d)", Value);
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  // Other items have shifted too, so the whole collection is reported as changed.
  Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }
void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

void TCollectionItem::Changed(bool AllItems) {
  // Null tells Update that everything may have changed; an item pointer limits it to that item.
  // Nothing is sent inside an update block.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

std::string TCollectionItem::GetNamePath() const {
  if (FCollection) return FCollection->GetNamePath() + "[" + IntToStr(Index()) + "]";
  return ClassName();
}

QX_BEGIN_CLASS(TCollection, "Classes")
QX_END_CLASS(TCollection)

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {
  if (!FItemClass) FItemClass = TCollectionItem::StaticClass();
}

TCollection::~TCollection() {
  // A count that is not lowered again keeps Changed from calling Update while the items are torn
  // down.
  FUpdateCount = 1;
  while (!FItems.empty()) FItems.back()->Free();
}

TCollectionItem* TCollection::Add() {
  // The item adds itself through its constructor, since it is given this collection, so nothing is
  // pushed here.
  TObject* O = FItemClass->Create(this);
  auto* Item = dynamic_cast<TCollectionItem*>(O);
  if (!Item) {
    delete O;
    throw EInvalidCast("Invalid class typecast");
  }
  return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* Item = Add();
  // Add has put the item at the end; SetIndex then moves it to the place asked for.
  Item->SetIndex(Index);
  return Item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* Item = GetItem(Index);
  // The item is still in place for cnDeleting. Free then leads to RemoveItem, which sends
  // cnExtracting as well; Clear sends just the latter.
  Notify(Item, cnDeleting);
  Item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // Holds back the Update that each removal would cause, so one follows at the end. The count must
  // be lowered on the error path too, or the collection would stay silent.
  BeginUpdate();
  try {
    while (!FItems.empty()) FItems.back()->Free();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Assign(TPersistent* Source) {
  auto* Src = dynamic_cast<TCollection*>(Source);
  if (!Src) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    // New items are of this collection's own item class; their contents come across through the
    // item's Assign.
    for (TCollectionItem* I : Src->FItems) Add()->Assign(I);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  // Reports a change when the count is back at zero, so in nested blocks only the outermost
  // EndUpdate leads to Update.
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* I : FItems)
    if (I->FID == ID) return I;
  return nullptr;
}

TCollectionItem* TCollection::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) TList::Error("List index out of bounds (%d)", Index);
  return FItems[Index];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // IDs come from a rising counter and stay with the item when it moves, unlike its index.
  Item->FID = FNextID++;
  // When this runs from the item's constructor, the parts added by a descendant class are not
  // built yet.
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
  Item->FCollection = nullptr;
  Changed();
}

std::string TCollection::PropName() const { return FPropName; }

// Builds a path such as Grid.Columns, to which an item adds its index: Grid.Columns[2]. Without an
// owner, an owner path or a property name it falls back to the class name.
std::string TCollection::GetNamePath() const {
  TPersistent* O = GetOwner();
  if (!O) return ClassName();
  std::string N = O->GetNamePath();
  if (N.empty() || FPropName.empty()) return ClassName();
  return N + "." + FPropName;
}

QX_IMPLEMENT_CLASS(TOwnedCollection, "Classes")
