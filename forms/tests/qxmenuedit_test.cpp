// The pick-list edit: the numbered list, picks by number and by mouse, the
// value mapping with the fields of a table, and the When gate.
#include "forms/qxmenuedit.h"

#include <gtest/gtest.h>

#include "formsdata.h"
#include "formstest.h"
#include "db/datasource.h"
#include "forms/qxforms.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Puts a pick-list edit on a form and works it as a user would, through the key handlers of its
// inner edit line and through picks from its list. The fixture opens a one-record table in memory,
// and a menu made with a field name is bound to that table, so values can be followed in both
// directions. Expressions leave their traces in the host's Printed list, which is emptied before
// each test. Entry events are counted by a small log object.
class TEnterLog : public TObject {
 public:
  int Entered = 0;
  void Enter(TObject*) { ++Entered; }
};

class MenuEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Printed.clear();
    // Note prints its argument and returns true, so an entry in Printed proves that an expression
    // ran. The key is the form's store name in capitals followed by the routine's name.
    Host().Sources["MNU.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Mnu");
    table = formstest::OpenItemsTable(form,
                                      [](TFieldDefs* d) {
                                        d->Add("NUM", ftInteger);
                                        d->Add("NAME", ftString, 20);
                                        d->Add("PRICE", ftFloat);
                                      },
                                      {{0, "Pear", 0.0}});
  }
  void TearDown() override {
    // The form is freed first because it owns the menus, which may still be linked to the table
    // when the test ends.
    form->Free();
    qxdatatest::ClearMemTables();
    FreeDatabaseManagers();
  }
  TQXMenuEdit* NewMenu(int count, const char* field = nullptr) {
    auto* m = new TQXMenuEdit(form);
    m->SetParent(form);
    TStringList items;
    for (int i = 0; i < count; ++i) items.Add("Item" + std::to_string(i + 1));
    m->SetItems(&items);
    if (field) {
      m->SetDataSet(table);
      m->SetDataField(field);
    }
    return m;
  }
  // The handler takes the key by reference. A result of 0 means the menu used the key up, and any
  // other result is the character left for normal typing.
  static char Type(TQXMenuEdit* m, char c) {
    char k = c;
    m->EditLine()->OnKeyPress(m->EditLine(), k);
    return k;
  }
  TQXForm* form = nullptr;
  qxdatatest::TTestTable* table = nullptr;
};

TEST_F(MenuEditTest, EntryOpensTheNumberedListAndDigitsPick) {
  TQXMenuEdit* m = NewMenu(5);
  EXPECT_EQ(m->Width(), 123);
  EXPECT_EQ(m->List()->Height(), 0);
  m->DoEnter();
  ASSERT_TRUE(m->ListOpen());
  ASSERT_EQ(m->List()->Items()->Count(), 5);
  EXPECT_EQ(m->List()->Items()->Get(0), "1.Item1");
  EXPECT_EQ(m->List()->Items()->Get(4), "5.Item5");
  EXPECT_GT(m->Height(), m->EditLine()->Height() + 2);

  struct Case {
    char key;
    // The key that picks has to come last: it closes the list, while the three before it expect
    // the list to stay open. With five items '7' lies past the end, and '3' takes the item at
    // index 2.
    bool picked;
  } cases[] = {{'7', false}, {'0', false}, {'a', false}, {'3', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    char left = Type(m, c.key);
    EXPECT_EQ(left == 0, c.picked) << "digits beyond the items and 0 are typed normally";
    EXPECT_EQ(m->ListOpen(), !c.picked);
  }
  EXPECT_EQ(m->GetText(), "Item3");
  // Selection counts from 0, unlike the numbers shown in the list.
  EXPECT_EQ(m->Selection(), 2);
  EXPECT_EQ(m->List()->Height(), 0);
  EXPECT_EQ(m->Height(), m->EditLine()->Height() + 2);

  // Down opens, Up and Esc close.
  for (uint16_t key : {uint16_t(VK_DOWN), uint16_t(VK_UP), uint16_t(VK_DOWN), uint16_t(VK_ESCAPE)}) {
    // The earlier state only feeds the failure message. The pick left the list closed, so the four
    // keys open, close, open and close it in turn.
    bool was = m->ListOpen();
    uint16_t k = key;
    m->EditLine()->OnKeyDown(m->EditLine(), k, {});
    EXPECT_EQ(m->ListOpen(), key == VK_DOWN ? true : false) << key << (was ? " open" : " closed");
  }
}

TEST_F(MenuEditTest, ListHeightStopsAtAHundred) {
  TQXMenuEdit* many = NewMenu(30);
  TFont font;
  font.SetHeight(13);
  many->SetEditFont(&font);
  many->OpenList();
  EXPECT_EQ(many->List()->Height(), 100);
  TQXMenuEdit* few = NewMenu(2);
  few->SetEditFont(&font);
  few->OpenList();
  // The row height is measured with the same font on a canvas of its own, so the expected height
  // follows the fonts of the machine: two rows plus 5 pixels.
  TBitmap probe(1, 1);
  probe.Canvas()->Font().Assign(font);
  EXPECT_EQ(few->List()->Height(), 2 * probe.Canvas()->TextHeight("0") + 5);
  TQXMenuEdit* none = NewMenu(0);
  // With no items, opening does nothing.
  none->OpenList();
  EXPECT_FALSE(none->ListOpen());
}

TEST_F(MenuEditTest, FieldsHoldTheItemTextOrNumber) {
  TQXMenuEdit* byNumber = NewMenu(3, "NUM");
  TQXMenuEdit* byPrice = NewMenu(3, "PRICE");
  TQXMenuEdit* byName = NewMenu(3, "NAME");
  // The integer and the float field both hold the item's number counted from 1, so 2 shows
  // "Item2", while 0 and 4 fall outside the three items and show nothing. The string field must
  // hold an item's text: "Pear" is none of them and shows empty.
  struct Case {
    int number;
    const char* name;
    const char* shownByNumber;
    const char* shownByName;
  } cases[] = {{0, "Item2", "", "Item2"}, {2, "Pear", "Item2", ""}, {3, "Item3", "Item3", "Item3"}, {4, "", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    table->Edit();
    table->FieldByName("NUM")->SetAsInteger(c.number);
    table->FieldByName("PRICE")->SetAsInteger(c.number);
    table->FieldByName("NAME")->SetAsString(c.name);
    table->Post();
    EXPECT_EQ(byNumber->GetText(), c.shownByNumber);
    EXPECT_EQ(byPrice->GetText(), c.shownByNumber);
    EXPECT_EQ(byName->GetText(), c.shownByName);
  }
  // From 0, a mouse pick of the second item stores 2.
  table->Edit();
  table->FieldByName("NUM")->SetAsInteger(0);
  table->Post();
  byNumber->OpenList();
  // The argument counts from 0, so 1 means the second item. The record was posted just before, so
  // the edit state checked next was begun by the pick itself.
  byNumber->PickFromList(1);
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_FALSE(byNumber->ListOpen());
  table->Post();
  EXPECT_EQ(table->FieldByName("NUM")->AsInteger(), 2);
  // A typed text goes to a string field as it stands.
  table->Edit();
  byName->SetText("Plum");
  // The link is told of the change by hand, so that Post has a new value to take from the menu.
  byName->Link()->Modified();
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Plum");
}

TEST_F(MenuEditTest, FailedWhenKeepsTheLineReadOnly) {
  TQXMenuEdit* m = NewMenu(3);
  TEnterLog log;
  m->OnEnter = TNotifyEvent::Bind<&TEnterLog::Enter>(&log);
  // Out would print 2 on leaving. The refused entry must suppress it, together with OnEnter and
  // the opening of the list.
  m->Out()->SetSource("Note(2)");
  m->When()->SetSource(".F.");
  m->DoEnter();
  EXPECT_TRUE(m->EditLine()->ReadOnly());
  EXPECT_FALSE(m->ListOpen());
  EXPECT_EQ(log.Entered, 0);
  m->DoExit();
  EXPECT_TRUE(m->EditLine()->ReadOnly()) << "until the next entry";
  EXPECT_TRUE(Host().Printed.empty());

  // An empty When from the inspector keeps the previous one.
  qxhost::TQXMacroObject empty(nullptr);
  m->SetWhen(&empty);
  EXPECT_EQ(m->When()->GetSource(), ".F.");
  qxhost::TQXMacroObject pass(nullptr);
  pass.SetSource(".T.");
  m->SetWhen(&pass);
  m->DoEnter();
  EXPECT_FALSE(m->EditLine()->ReadOnly());
  EXPECT_TRUE(m->ListOpen());
  EXPECT_EQ(log.Entered, 1);
  m->DoExit();
  EXPECT_FALSE(m->ListOpen());
  // Only the second, accepted visit ran Out, so there is a single entry.
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"2"}));
}

} // namespace
