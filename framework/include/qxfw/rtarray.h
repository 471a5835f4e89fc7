// The designer kit's own containers: a growable array of fixed-size slots
// reached through item objects, an object list and a string list built on it,
// and a component collection that forgets members when they are destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/classes.h"

class TReader;
class TWriter;

namespace qxfw {

// One fixed-size slot of an array as an object. The array's Cursor is an item
// that it places on the slot asked for.
class TRTItem : public TPersistent {
  QX_CLASS(TRTItem, TPersistent)
  explicit TRTItem(int ASize);
  ~TRTItem() override;

  int Size;
  void* Data = nullptr;          // the slot the item stands on
  TRTItem** OwnerLink = nullptr; // the list field holding this item as its Cursor
  virtual void WriteTo(void* Slot, int SlotSize) {}
  virtual TRTItem* GetPrevious() { return nullptr; }
  virtual void SetPrevious(TRTItem*) {}
  virtual TRTItem* GetNext() { return nullptr; }
  virtual void SetNext(TRTItem*) {}
  // Does the slot under Cursor hold this item's value?
  virtual bool Matches(TRTItem* Cursor) { return false; }
};

// A slot holding one object reference.
class TRTListItem : public TRTItem {
  QX_CLASS(TRTListItem, TRTItem)
  explicit TRTListItem(int ASize = int(sizeof(TObject*))) : TRTItem(ASize) {}
  TObject* Object = nullptr;
  void WriteTo(void* Slot, int SlotSize) override;
  bool Matches(TRTItem* Cursor) override;
  void Assign(TPersistent* Source) override;
  // The reference in the slot the item stands on.
  TObject* SlotObject() const;
};

// The slot of a string line: its text and the line's object.
struct TRTStringSlot {
  std::string* Text;
  TObject* Value;
};

// A slot holding a line. Writing puts a new copy of Text into the slot; the
// string list that owns the array releases the copies it drops.
class TRTStringItem : public TRTItem {
  QX_CLASS(TRTStringItem, TRTItem)
  explicit TRTStringItem(int ASize = int(sizeof(TRTStringSlot))) : TRTItem(ASize) {}
  std::string Text;
  TObject* Value = nullptr;
  void WriteTo(void* Slot, int SlotSize) override;
  bool Matches(TRTItem* Cursor) override;
  void Assign(TPersistent* Source) override;
  TRTStringSlot* Slot() const { return static_cast<TRTStringSlot*>(Data); }
};

using TRTItemClass = TRTItem* (*)(int Size);
template <class I>
TRTItem* MakeRTItem(int Size) {
  return new I(Size);
}

class TBasicList : public TPersistent {
  QX_CLASS(TBasicList, TPersistent)
  TBasicList(TRTItemClass ItemClass, int AItemSize);
  ~TBasicList() override;
  virtual int GetCount() const { return 0; }
  virtual TRTItem* GetItem(int Index) = 0;
  virtual void PutItem(int Index, TRTItem* Item) = 0;
  virtual int Add(TRTItem* Item) = 0;
  virtual void Exchange(int I, int J) = 0;
  virtual int IndexOf(TRTItem* Item) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  TRTItem* Cursor() const { return FCursor; }
  int ItemSize() const { return FItemSize; }

 protected:
  TRTItem* FCursor = nullptr;
  int FItemSize;
};

// Slots of ItemSize bytes in one block.
class TRTArray : public TBasicList {
  QX_CLASS(TRTArray, TBasicList)
  static constexpr int kMaxCount = 0x7FFFFFF;
  TRTArray(TRTItemClass ItemClass, int AItemSize);
  ~TRTArray() override;
  int GetCount() const override { return FCount; }
  int Capacity() const { return FCapacity; }
  void SetCount(int N);
  void SetCapacity(int N);
  TRTItem* GetItem(int Index) override;
  void PutItem(int Index, TRTItem* Item) override;
  int Add(TRTItem* Item) override;
  void Insert(int Index, TRTItem* Item);
  void Delete(int Index) override;
  void Exchange(int I, int J) override;
  int IndexOf(TRTItem* Item) override;
  void Assign(TPersistent* Source) override;
  void Clear() override;
  void* SlotAt(int Index) const { return FItems + size_t(Index) * size_t(FItemSize); }

 protected:
  void Grow();

 private:
  int FCount = 0;
  int FCapacity = 0;
  char* FItems = nullptr;
};

// An array of object references.
class TRTList : public TRTArray {
  QX_CLASS(TRTList, TRTArray)
  TRTList();
  ~TRTList() override;
  int AddObject(TObject* O);
  int IndexOfObject(TObject* O);
  int RemoveObject(TObject* O);
  TObject* GetObject(int Index);

 private:
  TRTListItem* FScratch;
};

// A string list over an array of line slots.
class TRTAncesorStrings : public TStrings {
  QX_CLASS(TRTAncesorStrings, TStrings)
  TRTAncesorStrings();
  ~TRTAncesorStrings() override;

  std::string Get(int Index) const override;
  int GetCount() const override { return FItems->GetCount(); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  int Add(const std::string& S) override;
  void Clear() override;
  void Delete(int Index) override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const std::string& S) const override;
  void Insert(int Index, const std::string& S) override;

  virtual void Changed();
  virtual void Changing();
  virtual bool Find(const std::string& S, int& Index) const;
  virtual void Sort();

  bool Sorted() const { return FSorted; }
  TDuplicates Duplicates() const { return FDuplicates; }
  TNotifyEvent OnChange, OnChanging;

 protected:
  void SetUpdateState(bool Updating) override;
  TRTArray* FItems;

 private:
  const TRTStringSlot& SlotOf(int Index) const;
  void InsertLine(int Index, const std::string& S);
  void QuickSort(int Lo, int Hi);
  int FUpdating = 0;
  TRTStringItem* FCursor;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
};

class TRTStringList : public TRTAncesorStrings {
  QX_CLASS(TRTStringList, TRTAncesorStrings)
  TRTStringList() = default;
};

// Filer form of a string list: list begin, each text (and, with values, its
// object as an integer), list end.
void WriteStringsList(TStrings* Strings, TWriter* Writer, bool WithValues);
void ReadStringsList(TStrings* Strings, TReader* Reader, bool WithValues);

// Frees its members when destroyed; forgets a member that is destroyed first.
class TComponentCollection : public TComponent {
  QX_CLASS(TComponentCollection, TComponent)
  explicit TComponentCollection(TComponent* AOwner);
  ~TComponentCollection() override;
  void Add(TComponent* C);
  int Count() const { return FMembers.Count(); }
  TComponent* Members(int I) const { return static_cast<TComponent*>(FMembers.Get(I)); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TList FMembers;
};

// Adds a form to the one collection that frees its forms when the program
// ends (FreeCollectedForms, run by the program's finalisation).
void AddCollectedForm(TComponent* Form);
void FreeCollectedForms();

} // namespace qxfw
