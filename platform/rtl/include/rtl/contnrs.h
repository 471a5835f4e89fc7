// Object lists: TObjectList (may own its objects), TComponentList (drops
// components as they are freed) and TClassList.
#pragma once

#include "rtl/classes.h"

// Puts typed access over TList, which stores untyped pointers: arguments go in as objects,
// components or class references, and results are cast back on the way out. The casts check
// nothing, so an item put in through the TList base with another type would come back mistyped.
// TObjectList keeps an ownership flag and overrides Notify, the hook that receives an item's
// pointer with the action on it; TComponentList overrides it again.
class TObjectList : public TList {
  QX_CLASS(TObjectList, TList)
  explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  ~TObjectList() override;
  int Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(int Index, TObject* AObject) { TList::Insert(Index, AObject); }
  int Remove(TObject* AObject) { return TList::Remove(AObject); }
  int IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  TObject* Items(int Index) const { return static_cast<TObject*>(Get(Index)); }
  TObject* operator[](int Index) const { return Items(Index); }
  void SetItem(int Index, TObject* AObject) { Put(Index, AObject); }
  TObject* First() const { return static_cast<TObject*>(TList::First()); }
  TObject* Last() const { return static_cast<TObject*>(TList::Last()); }
  // The first object of class AClass (exactly, or a descendant unless AExact).
  int FindInstanceOf(TClass AClass, bool AExact = true, int AStartAt = 0) const;
  bool OwnsObjects() const { return FOwnsObjects; }
  // Changes the flag alone; items already in the list are not visited.
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  bool FOwnsObjects;
};

class TComponentList : public TObjectList {
  QX_CLASS(TComponentList, TObjectList)
  explicit TComponentList(bool AOwnsObjects = true);
  ~TComponentList() override;
  int Add(TComponent* AComponent) { return TObjectList::Add(AComponent); }
  void Insert(int Index, TComponent* AComponent) { TObjectList::Insert(Index, AComponent); }
  int Remove(TComponent* AComponent) { return TObjectList::Remove(AComponent); }
  int IndexOf(TComponent* AComponent) const { return TObjectList::IndexOf(AComponent); }
  TComponent* Extract(TComponent* Item) { return static_cast<TComponent*>(TObjectList::Extract(Item)); }
  // The pointer was stored as a TObject* and is cast here straight from void*, so TComponent and
  // its TObject base must share one address.
  TComponent* Items(int Index) const { return static_cast<TComponent*>(Get(Index)); }
  TComponent* operator[](int Index) const { return Items(Index); }
  TComponent* First() const { return static_cast<TComponent*>(TList::First()); }
  TComponent* Last() const { return static_cast<TComponent*>(TList::Last()); }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  class TNexus;
  friend class TNexus;
  // TNexus is incomplete here, so code that creates, uses or deletes it belongs where it is
  // defined.
  TNexus* FNexus = nullptr;
};

class TClassList : public TList {
  QX_CLASS(TClassList, TList)
  TClassList() = default;
  // A TClass points to a const record but the list holds plain pointers, so const is cast away for
  // storage and restored by Items; nothing may write through the stored pointer.
  int Add(TClass AClass) { return TList::Add(const_cast<TClassRec*>(AClass)); }
  int Remove(TClass AClass) { return TList::Remove(const_cast<TClassRec*>(AClass)); }
  int IndexOf(TClass AClass) const { return TList::IndexOf(const_cast<TClassRec*>(AClass)); }
  TClass Items(int Index) const { return static_cast<TClass>(Get(Index)); }
};
