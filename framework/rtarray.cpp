#include "qxfw/rtarray.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "rtl/filer.h"
#include "rtl/sysutils.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TRTItem, "RTArray")
QX_IMPLEMENT_CLASS(TRTListItem, "RTArray")
QX_IMPLEMENT_CLASS(TRTStringItem, "RTArray")
QX_IMPLEMENT_CLASS(TBasicList, "RTArray")
QX_IMPLEMENT_CLASS(TRTArray, "RTArray")
QX_IMPLEMENT_CLASS(TRTList, "RTArray")
QX_IMPLEMENT_CLASS(TRTAncesorStrings, "RTArray")
QX_IMPLEMENT_CLASS(TRTStringList, "RTArray")
QX_IMPLEMENT_CLASS(TComponentCollection, "RTArray")

namespace {

// The list error carries a resource code that has no text: the message is empty.
[[noreturn]] void ListError() { throw EListError(""); }

[[noreturn]] void SizeNotMatched() { throw Exception("Size not matched!"); }

} // namespace

// ---- Items ----

TRTItem::TRTItem(int ASize) : Size(ASize) {}

TRTItem::~TRTItem() {
  TRTItem* next = GetNext();
  TRTItem* prev = GetPrevious();
  if (next) next->SetPrevious(prev);
  if (prev) prev->SetNext(next);
  if (OwnerLink) *OwnerLink = nullptr;
}

void TRTListItem::WriteTo(void* Slot, int SlotSize) {
  if (SlotSize != int(sizeof(TObject*))) SizeNotMatched();
  // A cursor standing on a slot copies that slot's value.
  TObject* o = Data ? SlotObject() : Object;
  std::memcpy(Slot, &o, sizeof o);
}

TObject* TRTListItem::SlotObject() const {
  TObject* o = nullptr;
  if (Data) std::memcpy(&o, Data, sizeof o);
  return o;
}

bool TRTListItem::Matches(TRTItem* Cursor) {
  if (!Cursor || Cursor->Size != int(sizeof(TObject*)) || !Cursor->Data) return false;
  TObject* o;
  std::memcpy(&o, Cursor->Data, sizeof o);
  return o == Object;
}

void TRTListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TRTListItem*>(Source)) {
    Object = s->Data ? s->SlotObject() : s->Object;
    return;
  }
  TRTItem::Assign(Source);
}

void TRTStringItem::WriteTo(void* Slot, int SlotSize) {
  if (SlotSize != Size) SizeNotMatched();
  const TRTStringSlot* from = static_cast<const TRTStringSlot*>(Data);
  TRTStringSlot s{new std::string(from ? (from->Text ? *from->Text : std::string()) : Text),
                  from ? from->Value : Value};
  std::memcpy(Slot, &s, sizeof s);
}

bool TRTStringItem::Matches(TRTItem* Cursor) {
  if (!Cursor || Cursor->Size != Size || !Cursor->Data) return false;
  const TRTStringSlot* s = static_cast<const TRTStringSlot*>(Cursor->Data);
  return AnsiCompareText(s->Text ? *s->Text : std::string(), Text) == 0;
}

void TRTStringItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TRTStringItem*>(Source)) {
    if (s->Data) {
      Text = s->Slot()->Text ? *s->Slot()->Text : std::string();
      Value = s->Slot()->Value;
    } else {
      Text = s->Text;
      Value = s->Value;
    }
    return;
  }
  TRTItem::Assign(Source);
}

// ---- Lists ----

TBasicList::TBasicList(TRTItemClass ItemClass, int AItemSize) : FItemSize(AItemSize) {
  FCursor = ItemClass(AItemSize);
  FCursor->OwnerLink = &FCursor;
}

TBasicList::~TBasicList() { delete FCursor; }

TRTArray::TRTArray(TRTItemClass ItemClass, int AItemSize) : TBasicList(ItemClass, AItemSize) {}

TRTArray::~TRTArray() { std::free(FItems); }

void TRTArray::SetCapacity(int N) {
  if (N < FCount || N > kMaxCount) ListError();
  if (N == FCapacity) return;
  if (N == 0) {
    std::free(FItems);
    FItems = nullptr;
  } else {
    void* p = std::realloc(FItems, size_t(N) * size_t(FItemSize));
    if (!p) throw EOutOfMemory("Out of memory");
    FItems = static_cast<char*>(p);
  }
  FCapacity = N;
}

void TRTArray::SetCount(int N) {
  if (N < 0 || N > kMaxCount) ListError();
  if (N > FCapacity) SetCapacity(N);
  if (N > FCount) std::memset(SlotAt(FCount), 0, size_t(N - FCount) * size_t(FItemSize));
  FCount = N;
}

void TRTArray::Grow() {
  int delta = FCapacity > 8 ? 16 : FCapacity > 4 ? 8 : 4;
  SetCapacity(FCapacity + delta);
}

TRTItem* TRTArray::GetItem(int Index) {
  if (Index < 0 || Index >= FCount) ListError();
  FCursor->Data = SlotAt(Index);
  return FCursor;
}

void TRTArray::PutItem(int Index, TRTItem* Item) {
  if (Index < 0 || Index > FCount) ListError();
  Item->WriteTo(SlotAt(Index), FItemSize);
}

int TRTArray::Add(TRTItem* Item) {
  if (FCount == FCapacity) Grow();
  PutItem(FCount, Item);
  return FCount++;
}

void TRTArray::Insert(int Index, TRTItem* Item) {
  if (Index < 0 || Index > FCount) ListError();
  if (FCount == FCapacity) Grow();
  if (Index < FCount) std::memmove(SlotAt(Index + 1), SlotAt(Index), size_t(FCount - Index) * size_t(FItemSize));
  try {
    Item->WriteTo(SlotAt(Index), FItemSize);
  } catch (...) {
    if (Index < FCount) std::memmove(SlotAt(Index), SlotAt(Index + 1), size_t(FCount - Index) * size_t(FItemSize));
    throw;
  }
  ++FCount;
}

void TRTArray::Delete(int Index) {
  if (Index < 0 || Index >= FCount) ListError();
  --FCount;
  if (Index < FCount) std::memmove(SlotAt(Index), SlotAt(Index + 1), size_t(FCount - Index) * size_t(FItemSize));
}

void TRTArray::Exchange(int I, int J) {
  if (I < 0 || I >= FCount || J < 0 || J >= FCount) ListError();
  std::vector<char> tmp(static_cast<size_t>(FItemSize));
  std::memcpy(tmp.data(), SlotAt(I), tmp.size());
  std::memcpy(SlotAt(I), SlotAt(J), tmp.size());
  std::memcpy(SlotAt(J), tmp.data(), tmp.size());
}

int TRTArray::IndexOf(TRTItem* Item) {
  for (int i = 0; i < FCount; ++i)
    if (Item->Matches(GetItem(i))) return i;
  return -1;
}

void TRTArray::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRTArray*>(Source);
  if (!src) {
    TBasicList::Assign(Source);
    return;
  }
  if (src == this) return;
  Clear();
  for (int i = 0; i < src->GetCount(); ++i) Add(src->GetItem(i));
}

void TRTArray::Clear() {
  SetCount(0);
  SetCapacity(0);
}

TRTList::TRTList() : TRTArray(&MakeRTItem<TRTListItem>, int(sizeof(TObject*))), FScratch(new TRTListItem) {}

TRTList::~TRTList() { delete FScratch; }

int TRTList::AddObject(TObject* O) {
  FScratch->Object = O;
  return Add(FScratch);
}

int TRTList::IndexOfObject(TObject* O) {
  FScratch->Object = O;
  return IndexOf(FScratch);
}

int TRTList::RemoveObject(TObject* O) {
  int i = IndexOfObject(O);
  if (i >= 0) Delete(i);
  return i;
}

TObject* TRTList::GetObject(int Index) { return static_cast<TRTListItem*>(GetItem(Index))->SlotObject(); }

// ---- String list ----

TRTAncesorStrings::TRTAncesorStrings()
    : FItems(new TRTArray(&MakeRTItem<TRTStringItem>, int(sizeof(TRTStringSlot)))), FCursor(new TRTStringItem) {}

TRTAncesorStrings::~TRTAncesorStrings() {
  OnChange = nullptr;
  OnChanging = nullptr;
  for (int i = 0; i < FItems->GetCount(); ++i) delete SlotOf(i).Text;
  delete FItems;
  delete FCursor;
}

const TRTStringSlot& TRTAncesorStrings::SlotOf(int Index) const {
  if (Index < 0 || Index >= FItems->GetCount()) ListError();
  return *static_cast<const TRTStringSlot*>(FItems->SlotAt(Index));
}

std::string TRTAncesorStrings::Get(int Index) const {
  const TRTStringSlot& s = SlotOf(Index);
  return s.Text ? *s.Text : std::string();
}

TObject* TRTAncesorStrings::GetObject(int Index) const { return SlotOf(Index).Value; }

void TRTAncesorStrings::Put(int Index, const std::string& S) {
  if (FSorted) throw EListError("");
  TRTStringSlot& s = const_cast<TRTStringSlot&>(SlotOf(Index));
  Changing();
  if (s.Text)
    *s.Text = S;
  else
    s.Text = new std::string(S);
  Changed();
}

void TRTAncesorStrings::PutObject(int Index, TObject* AObject) {
  TRTStringSlot& s = const_cast<TRTStringSlot&>(SlotOf(Index));
  Changing();
  s.Value = AObject;
  Changed();
}

void TRTAncesorStrings::InsertLine(int Index, const std::string& S) {
  Changing();
  FCursor->Text = S;
  FCursor->Value = nullptr;
  FItems->Insert(Index, FCursor);
  Changed();
}

int TRTAncesorStrings::Add(const std::string& S) {
  int index = FItems->GetCount();
  if (FSorted && Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EListError("");
  }
  InsertLine(index, S);
  return index;
}

void TRTAncesorStrings::Insert(int Index, const std::string& S) {
  if (FSorted) throw EListError("");
  if (Index < 0 || Index > FItems->GetCount()) ListError();
  InsertLine(Index, S);
}

void TRTAncesorStrings::Delete(int Index) {
  std::string* text = SlotOf(Index).Text;
  Changing();
  FItems->Delete(Index);
  delete text;
  Changed();
}

void TRTAncesorStrings::Exchange(int Index1, int Index2) {
  Changing();
  FItems->Exchange(Index1, Index2);
  Changed();
}

void TRTAncesorStrings::Clear() {
  Changing();
  for (int i = 0; i < FItems->GetCount(); ++i) delete SlotOf(i).Text;
  FItems->Clear();
  Changed();
}

int TRTAncesorStrings::IndexOf(const std::string& S) const {
  if (FSorted) {
    int index;
    return Find(S, index) ? index : -1;
  }
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (AnsiCompareText(Get(i), S) == 0) return i;
  return -1;
}

bool TRTAncesorStrings::Find(const std::string& S, int& Index) const {
  bool result = false;
  int lo = 0, hi = FItems->GetCount() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = AnsiCompareText(Get(mid), S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        result = true;
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  Index = lo;
  return result;
}

void TRTAncesorStrings::QuickSort(int Lo, int Hi) {
  int i;
  do {
    i = Lo;
    int j = Hi;
    const std::string p = Get((Lo + Hi) / 2);
    do {
      while (AnsiCompareText(Get(i), p) < 0) ++i;
      while (AnsiCompareText(Get(j), p) > 0) --j;
      if (i <= j) {
        FItems->Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (Lo < j) QuickSort(Lo, j);
    Lo = i;
  } while (i < Hi);
}

void TRTAncesorStrings::Sort() {
  if (FSorted || FItems->GetCount() < 2) return;
  Changing();
  QuickSort(0, FItems->GetCount() - 1);
  Changed();
}

void TRTAncesorStrings::Changed() {
  if (FUpdating == 0 && OnChange) OnChange(this);
}

void TRTAncesorStrings::Changing() {
  if (FUpdating == 0 && OnChanging) OnChanging(this);
}

void TRTAncesorStrings::SetUpdateState(bool Updating) {
  if (Updating) {
    Changing();
    ++FUpdating;
  } else {
    --FUpdating;
    Changed();
  }
}

// ---- Filer routines ----

void WriteStringsList(TStrings* Strings, TWriter* Writer, bool WithValues) {
  Writer->WriteListBegin();
  for (int i = 0; i < Strings->Count(); ++i) {
    Writer->WriteString(Strings->Get(i));
    if (WithValues) Writer->WriteInteger(int32_t(reinterpret_cast<intptr_t>(Strings->GetObject(i))));
  }
  Writer->WriteListEnd();
}

void ReadStringsList(TStrings* Strings, TReader* Reader, bool WithValues) {
  Reader->ReadListBegin();
  Strings->Clear();
  while (!Reader->EndOfList()) {
    std::string text = Reader->ReadString();
    intptr_t value = WithValues ? intptr_t(Reader->ReadInteger()) : 0;
    Strings->AddObject(text, reinterpret_cast<TObject*>(value));
  }
  Reader->ReadListEnd();
}

// ---- Component collection ----

TComponentCollection::TComponentCollection(TComponent* AOwner) : TComponent(AOwner) {}

TComponentCollection::~TComponentCollection() {
  while (FMembers.Count() > 0) {
    auto* c = static_cast<TComponent*>(FMembers.Get(FMembers.Count() - 1));
    FMembers.Delete(FMembers.Count() - 1);
    c->RemoveFreeNotification(this);
    c->Free();
  }
}

void TComponentCollection::Add(TComponent* C) {
  if (!C || FMembers.IndexOf(C) >= 0) return;
  FMembers.Add(C);
  C->FreeNotification(this);
}

void TComponentCollection::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) FMembers.Remove(AComponent);
}

namespace {
TComponentCollection*& CollectedForms() {
  static TComponentCollection* c = nullptr;
  return c;
}
} // namespace

void AddCollectedForm(TComponent* Form) {
  if (!CollectedForms()) CollectedForms() = new TComponentCollection(nullptr);
  CollectedForms()->Add(Form);
}

void FreeCollectedForms() {
  TComponentCollection* c = CollectedForms();
  CollectedForms() = nullptr;
  if (c) c->Free();
}

} // namespace qxfw
