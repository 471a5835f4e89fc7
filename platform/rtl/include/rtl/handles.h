// Handle table: small integer ids for live objects, for references that cross
// the command language as numbers. Ids are checked by kind, dead after free and
// not reused until the id space wraps.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "rtl/system.h"

class THandleTable {
 public:
  static constexpr int AnyKind = -1;
  static THandleTable& Instance();

  // The id of Obj under Kind, made on first use (the same object keeps its id).
  // A TObject's id dies with the object.
  int32_t Add(TObject* Obj, int Kind = 0);
  int32_t AddPointer(void* Ptr, int Kind);
  // Null when the id is dead, unknown or of another kind.
  void* Find(int32_t Id, int Kind = AnyKind) const;
  // Null unless the id is a live TObject of class C (or a descendant).
  TObject* FindObject(int32_t Id, TClass C = nullptr) const;
  template <class T>
  T* FindAs(int32_t Id) const {
    return static_cast<T*>(FindObject(Id, T::StaticClass()));
  }
  int32_t IdOf(const void* Ptr) const; // 0 when it has none
  int KindOf(int32_t Id) const;        // AnyKind when dead
  void Remove(int32_t Id);
  void RemovePointer(const void* Ptr);
  size_t Count() const { return FById.size(); }
  // Grows whenever an id dies: an id looked up while it stands still names the
  // same object (ids are given once), so a caller may keep what it found.
  static uint64_t Removals() { return FRemovals; }
  void ObjectDestroyed(TObject* Obj);

 private:
  struct Entry {
    void* Ptr;
    TObject* Obj;
    int Kind;
  };
  int32_t NewId();
  // The entry asked for last: a program's statements name the same few objects
  // over and over (an element stays where it is until it is removed).
  const Entry* Last(int32_t Id) const { return Id == FLastId ? FLastEntry : nullptr; }
  void Remember(int32_t Id, const Entry* E) const {
    FLastId = Id;
    FLastEntry = E;
  }
  std::unordered_map<int32_t, Entry> FById;
  std::unordered_map<const void*, int32_t> FByPtr;
  int32_t FNext = 1;
  static inline uint64_t FRemovals = 0;
  mutable int32_t FLastId = 0;
  mutable const Entry* FLastEntry = nullptr;
};
