#include "qxfw/rtarray.h"

#include <gtest/gtest.h>

#include "rtl/filer.h"

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {
std::string Lines(const TStrings& s) {
  std::string r;
  for (int i = 0; i < s.Count(); ++i) r += s.Get(i) + "|";
  return r;
}
} // namespace

TEST(KitArray, GrowthCountAndIndexErrors) {
  TRTList list;
  std::vector<int> capacities;
  std::vector<TObject> objects(50);
  for (auto& o : objects) {
    list.AddObject(&o);
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 32, 48, 64}));
  EXPECT_EQ(list.IndexOfObject(&objects[17]), 17);
  EXPECT_EQ(list.RemoveObject(&objects[17]), 17);
  EXPECT_EQ(list.GetObject(17), &objects[18]) << "later slots move down";
  EXPECT_EQ(list.RemoveObject(&objects[17]), -1);
  EXPECT_THROW(list.Exchange(0, list.GetCount()), EListError);
  EXPECT_THROW(list.GetItem(-1), EListError);
  EXPECT_THROW(list.SetCapacity(list.GetCount() - 1), EListError);
  EXPECT_THROW(list.SetCount(TRTArray::kMaxCount + 1), EListError);
  list.Exchange(0, 1);
  EXPECT_EQ(list.GetObject(0), &objects[1]);

  TRTList zeros;
  zeros.SetCount(10);
  EXPECT_EQ(zeros.Capacity(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(zeros.GetObject(i), nullptr);

  // The one cursor moves to the slot asked for.
  TRTItem* a = list.GetItem(0);
  TRTItem* b = list.GetItem(1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(static_cast<TRTListItem*>(a)->SlotObject(), &objects[0]);

  TRTList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.GetCount(), list.GetCount());
  EXPECT_EQ(copy.GetObject(5), list.GetObject(5));
  copy.Clear();
  EXPECT_EQ(copy.Capacity(), 0);

  // A slot of another size refuses the item.
  TRTArray wide(&MakeRTItem<TRTListItem>, 3);
  TRTListItem item;
  EXPECT_EQ(ErrorOf([&] { wide.Add(&item); }), "Size not matched!");
  EXPECT_EQ(wide.GetCount(), 0);
}

TEST(KitArray, AFreedCursorClearsTheListField) {
  TRTList list;
  delete list.Cursor();
  EXPECT_EQ(list.Cursor(), nullptr);
}

TEST(KitStringList, LinesObjectsCaseAndErrors) {
  TRTStringList s;
  s.Add("Beta");
  s.AddObject("alpha", reinterpret_cast<TObject*>(intptr_t(7)));
  s.Insert(0, "Gamma");
  EXPECT_EQ(Lines(s), "Gamma|Beta|alpha|");
  EXPECT_EQ(s.IndexOf("ALPHA"), 2);
  EXPECT_EQ(s.IndexOf("delta"), -1);
  EXPECT_EQ(reinterpret_cast<intptr_t>(s.GetObject(2)), 7);
  s.Put(1, "Bravo");
  EXPECT_EQ(s.Get(1), "Bravo");
  s.Sort();
  EXPECT_EQ(Lines(s), "alpha|Bravo|Gamma|");
  EXPECT_EQ(reinterpret_cast<intptr_t>(s.GetObject(0)), 7) << "objects travel with their lines";
  s.Delete(1);
  EXPECT_EQ(Lines(s), "alpha|Gamma|");
  for (auto f : std::vector<std::function<void()>>{[&] { s.Get(2); }, [&] { s.Put(5, "x"); }, [&] { s.Insert(3, "x"); },
                                                   [&] { s.Delete(-1); }, [&] { s.PutObject(2, nullptr); }})
    EXPECT_THROW(f(), EListError);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
}

TEST(KitStringList, AnUpdateTellsOnceAtEachEnd) {
  TRTStringList s;
  std::vector<std::string> told;
  struct Sink : TObject {
    std::vector<std::string>* told;
    void Changing(TObject*) { told->push_back("changing"); }
    void Change(TObject*) { told->push_back("change"); }
  } sink;
  sink.told = &told;
  s.OnChanging = TNotifyEvent::Bind<&Sink::Changing>(&sink);
  s.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  s.BeginUpdate();
  s.Add("a");
  s.Add("b");
  s.EndUpdate();
  EXPECT_EQ(told, (std::vector<std::string>{"changing", "change"}));
  told.clear();
  s.Add("c");
  EXPECT_EQ(told, (std::vector<std::string>{"changing", "change"}));
}

TEST(KitStringList, FindOnOrderedLines) {
  TRTStringList s;
  for (const char* t : {"d", "B", "f", "b"}) s.Add(t);
  s.Sort();
  int index = -1;
  EXPECT_TRUE(s.Find("D", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(s.Find("c", index));
  EXPECT_EQ(index, 2) << "where it would go";
  EXPECT_FALSE(s.Find("z", index));
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(s.Find("b", index));
  EXPECT_LE(index, 1);
}

TEST(KitFiler, StringsListRoundTripWithValues) {
  TMemoryStream m;
  TRTStringList src;
  src.AddObject("Form1", reinterpret_cast<TObject*>(intptr_t(0x10002)));
  src.AddObject("Table1", reinterpret_cast<TObject*>(intptr_t(-5)));
  {
    TWriter w(&m);
    WriteStringsList(&src, &w, true);
  }
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), size_t(m.Size())),
            std::string("\x01\x06\x05"
                        "Form1\x04\x02\x00\x01\x00\x06\x06Table1\x02\xFB\x00",
                        24));
  m.SetPosition(0);
  TRTStringList back;
  back.Add("stale");
  TReader r(&m);
  ReadStringsList(&back, &r, true);
  EXPECT_EQ(Lines(back), "Form1|Table1|");
  EXPECT_EQ(reinterpret_cast<intptr_t>(back.GetObject(1)), -5);
}

TEST(KitCollection, MembersAreFreedOrForgotten) {
  auto* coll = new TComponentCollection(nullptr);
  auto* a = new TComponent(nullptr);
  auto* b = new TComponent(nullptr);
  auto* c = new TComponent(nullptr);
  coll->Add(a);
  coll->Add(b);
  coll->Add(a);
  coll->Add(c);
  EXPECT_EQ(coll->Count(), 3);
  b->Free();
  EXPECT_EQ(coll->Count(), 2) << "a destroyed member is dropped";
  struct Watch : TComponent {
    using TComponent::TComponent;
    int gone = 0;
    void Notification(TComponent* C, TOperation Op) override {
      TComponent::Notification(C, Op);
      if (Op == opRemove) ++gone;
    }
  } watch(nullptr);
  a->FreeNotification(&watch);
  c->FreeNotification(&watch);
  coll->Free();
  EXPECT_EQ(watch.gone, 2) << "the collection frees the members it still holds";
}
