// Active bar: its text form both ways, group activation moving the buttons,
// refused and clamped changes, ActiveItems applied after the message, items
// that cannot be moved, and the groups and items through a form image.
#include "forms/qxactivebar.h"

#include <gtest/gtest.h>

#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/forms.h"

using namespace qxforms;

namespace {

class TBarEvents : public TObject {
 public:
  bool allow = true;
  std::vector<std::string> seen;
  void Before(TObject*, int id, bool& can) {
    seen.push_back("before " + std::to_string(id));
    can = allow;
  }
  void After(TObject*, int id) { seen.push_back("after " + std::to_string(id)); }
  void Item(TObject*, int group, int item) {
    seen.push_back("item " + std::to_string(group) + "," + std::to_string(item));
  }
};

class ActiveBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 400, 500);
    bar = new TQXActiveBar(form);
    bar->SetName("Bar");
    bar->SetParent(form);
  }
  void TearDown() override { form->Free(); }
  TForm* form = nullptr;
  TQXActiveBar* bar = nullptr;
};

TEST_F(ActiveBarTest, SetStringAndReadStringRoundTrip) {
  struct Case {
    const char* name;
    std::string text;
    std::string read; // ReadString afterwards
  } cases[] = {
      {"one group, one item", "File\r\n\tOpen\r\n\t\t3\r\n", "File\r\n\tOpen\r\n\t\t3\r\n"},
      {"lf ends and spaces", "File\n Open\n  2\nEdit\n\tCut\n\t\tx\n",
       "File\r\n\tOpen\r\n\t\t2\r\nEdit\r\n\tCut\r\n\t\t-1\r\n"},
      // An item line directly after another item line is skipped, and so is the group after it.
      {"broken order", "File\n\tOpen\n\tSave\n\t\t1\nEdit\n", "File\r\n\tOpen\r\n\t\t1\r\nEdit\r\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetString(c.text);
    EXPECT_EQ(bar->ReadString(), c.read);
    // Read back in, the text gives the same bar.
    bar->SetString(bar->ReadString());
    EXPECT_EQ(bar->ReadString(), c.read);
  }
  bar->SetString("File\r\n\tOpen\r\n\t\t3\r\n");
  ASSERT_EQ(bar->GroupCount(), 1);
  EXPECT_EQ(bar->ActiveID(), 0);
  TActiveItem* open = bar->Group(0)->Item(0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Caption(), "Open");
  EXPECT_EQ(open->ImageIndex(), 3);
  EXPECT_EQ(open->Parent(), bar->ItemArea());
  EXPECT_EQ(open->Owner(), form);
}

TEST_F(ActiveBarTest, ActivatingMovesTheButtonsBetweenTopAndBottom) {
  TBarEvents events;
  bar->OnBeforeActivechange = TBeforeChangeActive::Bind<&TBarEvents::Before>(&events);
  bar->OnAfterActiveChange = TAfterChangeActive::Bind<&TBarEvents::After>(&events);
  for (const char* g : {"Sales", "Stock", "Reports"}) bar->AddButton(g);
  bar->AddItem(0, "Orders");
  EXPECT_EQ(bar->ActiveID(), 2);
  const int top = bar->GetClientRect().Top;
  const int bottom = bar->GetClientRect().Bottom;
  auto tops = [&] {
    std::vector<int> t;
    for (int i = 0; i < 3; ++i) t.push_back(bar->GroupButton(i)->Top());
    return t;
  };
  EXPECT_EQ(tops(), (std::vector<int>{top, top + 30, top + 60}));
  events.seen.clear();
  bar->SetActiveID(0);
  EXPECT_EQ(tops(), (std::vector<int>{top, bottom - 60, bottom - 30}));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"before 2", "after 0"}));
  EXPECT_EQ(bar->Group(0)->Item(0)->Parent(), bar->ItemArea());
  EXPECT_EQ(bar->ItemArea()->Top(), top + 30);
  EXPECT_EQ(bar->ItemArea()->Height(), bottom - 60 - (top + 30));
  bar->SetActiveID(2);
  EXPECT_EQ(tops(), (std::vector<int>{top, top + 30, top + 60}));
  EXPECT_NE(bar->Group(0)->Item(0)->Parent(), bar->ItemArea());

  // A refused change keeps the group and its items; past the end means the last group; negative is ignored.
  bar->SetActiveID(0);
  events.allow = false;
  bar->SetActiveID(1);
  EXPECT_EQ(bar->ActiveID(), 0);
  EXPECT_EQ(bar->Group(0)->Item(0)->Parent(), bar->ItemArea());
  events.allow = true;
  bar->SetActiveID(7);
  EXPECT_EQ(bar->ActiveID(), 2);
  bar->SetActiveID(-1);
  EXPECT_EQ(bar->ActiveID(), 2);
}

TEST_F(ActiveBarTest, CaptionsItemsAndClicks) {
  bar->SetString("A\n\tOne\n\t\t0\n\tTwo\n\t\t1\nB\n");
  bar->SetShowCaption(false);
  EXPECT_EQ(bar->GroupButton(0)->Caption(), "");
  bar->AddButton("C");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->GroupButton(i)->Caption(), "") << i;
  bar->SetShowCaption(true);
  EXPECT_EQ(bar->GroupButton(1)->Caption(), "B");

  // ActiveItems: a new list takes effect after the message; extra items are made, missing ones freed.
  bar->SetActiveID(0);
  TStringList list;
  list.SetText("Uno\r\nDos\r\nTres\r\n");
  bar->SetActiveItems(&list);
  EXPECT_EQ(bar->ActiveItems()->Text(), "One\r\nTwo\r\n");
  Application->ProcessMessages();
  EXPECT_EQ(bar->ActiveItems()->Text(), "Uno\r\nDos\r\nTres\r\n");
  list.SetText("Solo\r\n");
  bar->SetActiveItems(&list);
  Application->ProcessMessages();
  EXPECT_EQ(bar->ActiveItems()->Text(), "Solo\r\n");
  ASSERT_EQ(bar->Group(0)->Count(), 1);

  // Items stay where the bar put them; a click reaches OnItemClick after the message.
  TActiveItem* solo = bar->Group(0)->Item(0);
  const int left = solo->Left(), top = solo->Top();
  solo->SetBounds(1, 1, 10, 10);
  EXPECT_EQ(solo->Left(), left);
  EXPECT_EQ(solo->Top(), top);
  EXPECT_EQ(top, 5);
  TBarEvents events;
  bar->OnItemClick = TActiveBarItemClick::Bind<&TBarEvents::Item>(&events);
  solo->Click();
  Application->ProcessMessages();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"item 0,0"}));

  // Deleting a group renumbers the groups after it and their items.
  bar->AddItem(2, "Late");
  bar->DeleteButton(1);
  ASSERT_EQ(bar->GroupCount(), 2);
  EXPECT_EQ(bar->Buttons()->Get(1), "C");
  EXPECT_EQ(bar->Group(1)->Item(0)->ButtonID(), 1);
  EXPECT_EQ(bar->GroupButton(1)->GroupIndex, 1);
  // Freeing an item elsewhere takes it out of its group.
  bar->Group(1)->Item(0)->Free();
  EXPECT_EQ(bar->Group(1)->Count(), 0);
}

TEST_F(ActiveBarTest, GroupsAndItemsTravelInTheFormImage) {
  bar->SetString("Sales\n\tOrders\n\t\t2\n\tInvoices\n\t\t-1\nStock\n\tParts\n\t\t0\n");
  bar->SetActiveID(0);
  TMemoryStream out;
  WriteComponentToStream(&out, form);
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())));
  EXPECT_NE(text.find("Items = {"), std::string::npos) << text;
  EXPECT_NE(text.find("ActiveID = 0"), std::string::npos) << text;

  TStringStream source(text), image;
  ObjectTextToBinary(&source, &image);
  TForm* copy = new TForm(Application, 0);
  image.SetPosition(0);
  ReadComponentRes(&image, copy);
  auto* back = dynamic_cast<TQXActiveBar*>(copy->FindComponent("Bar"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ReadString(), bar->ReadString());
  EXPECT_EQ(back->ActiveID(), 0);
  EXPECT_EQ(back->Group(0)->Item(1)->Parent(), back->ItemArea());
  EXPECT_EQ(back->Group(1)->Item(0)->ID(), 0);
  ASSERT_NE(back->GroupButton(1), nullptr);
  EXPECT_EQ(back->GroupButton(1)->Caption(), "Stock");
  EXPECT_EQ(back->GroupButton(1)->Top(), back->GetClientRect().Bottom - 30);
  copy->Free();
}

} // namespace
