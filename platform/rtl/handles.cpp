#include "rtl/handles.h"

#include <climits>

THandleTable& THandleTable::Instance() {
  static THandleTable T;
  return T;
}

int32_t THandleTable::NewId() {
  for (;;) {
    int32_t Id = FNext;
    FNext = FNext == INT32_MAX ? 1 : FNext + 1;
    if (!FById.count(Id)) return Id;
  }
}

int32_t THandleTable::Add(TObject* Obj, int Kind) {
  if (!Obj) return 0;
  if (FLastEntry && FLastEntry->Obj == Obj) return FLastId;
  auto It = FByPtr.find(Obj);
  if (It != FByPtr.end()) {
    // The same object is asked for again and again (an event's sender, a call's owner).
    auto E = FById.find(It->second);
    if (E != FById.end() && E->second.Obj == Obj) Remember(It->second, &E->second);
    return It->second;
  }
  int32_t Id = NewId();
  FById[Id] = Entry{Obj, Obj, Kind};
  FByPtr[Obj] = Id;
  Obj->FHasHandle = true;
  return Id;
}

int32_t THandleTable::AddPointer(void* Ptr, int Kind) {
  if (!Ptr) return 0;
  auto It = FByPtr.find(Ptr);
  if (It != FByPtr.end()) return It->second;
  int32_t Id = NewId();
  FById[Id] = Entry{Ptr, nullptr, Kind};
  FByPtr[Ptr] = Id;
  return Id;
}

void* THandleTable::Find(int32_t Id, int Kind) const {
  auto It = FById.find(Id);
  if (It == FById.end()) return nullptr;
  if (Kind != AnyKind && It->second.Kind != Kind) return nullptr;
  return It->second.Ptr;
}

TObject* THandleTable::FindObject(int32_t Id, TClass C) const {
  const Entry* E = Last(Id);
  if (!E) {
    auto It = FById.find(Id);
    if (It == FById.end()) return nullptr;
    E = &It->second;
    Remember(Id, E);
  }
  if (!E->Obj) return nullptr;
  if (C && !E->Obj->InheritsFrom(C)) return nullptr;
  return E->Obj;
}

int32_t THandleTable::IdOf(const void* Ptr) const {
  auto It = FByPtr.find(Ptr);
  return It == FByPtr.end() ? 0 : It->second;
}

int THandleTable::KindOf(int32_t Id) const {
  auto It = FById.find(Id);
  return It == FById.end() ? AnyKind : It->second.Kind;
}

void THandleTable::Remove(int32_t Id) {
  auto It = FById.find(Id);
  if (It == FById.end()) return;
  if (Id == FLastId) Remember(0, nullptr);
  ++FRemovals;
  if (It->second.Obj) It->second.Obj->FHasHandle = false;
  FByPtr.erase(It->second.Ptr);
  FById.erase(It);
}

void THandleTable::RemovePointer(const void* Ptr) {
  auto It = FByPtr.find(Ptr);
  if (It != FByPtr.end()) Remove(It->second);
}

void THandleTable::ObjectDestroyed(TObject* Obj) { RemovePointer(Obj); }
