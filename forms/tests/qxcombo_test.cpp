// The combo box: value mapping with number and string fields of a table,
// edit gating, Fun after OnChange, and entry and exit.
#include "forms/qxcombo.h"

#include <gtest/gtest.h>

#include "formsdata.h"
#include "formstest.h"
#include "db/datasource.h"
#include "forms/qxforms.h"
#include "rtl/filer.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Writes into the same list as the output of Note, so that one comparison shows the order of
// OnChange and Fun.
class TChangeLog : public TObject {
 public:
  void Changed(TObject*) { Host().Printed.push_back("OnChange"); }
};

// A form with a three-record table in memory, on which each test places its combos. The records
// matter less than the fields, since most tests write the value they need into the current one.
class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Printed.clear();
    Host().Sources["CMB.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Cmb");
    // The first record has NUM 2 and NAME Green, which fit the second item of the combos made
    // below. NUM 0 and 4 lie just outside the range of three items.
    table = formstest::OpenItemsTable(form,
                                      [](TFieldDefs* d) {
                                        d->Add("NUM", ftInteger);
                                        d->Add("NAME", ftString, 10);
                                        d->Add("PRICE", ftFloat);
                                      },
                                      {{2, "Green", 1.0}, {0, "Cyan", 3.0}, {4, "Blue", 2.0}});
  }
  void TearDown() override {
    // The form goes first and takes the components it owns along; the stored tables and database
    // managers behind them are cleared after that.
    form->Free();
    qxdatatest::ClearMemTables();
    FreeDatabaseManagers();
  }
  // The items are set before the data set and field, so the list is complete when the first field
  // value has to be matched against it.
  TQXCombo* NewCombo(const char* field, TComBoStyle style = cbDropDown) {
    auto* c = new TQXCombo(form);
    c->SetParent(form);
    c->SetStyle(style);
    TStringList items;
    items.SetText("Red\nGreen\nBlue");
    c->SetItems(&items);
    c->SetDataSet(table);
    c->SetDataField(field);
    return c;
  }
  TQXForm* form = nullptr;
  qxdatatest::TTestTable* table = nullptr;
};

TEST_F(ComboTest, NumberFieldsHoldTheItemNumber) {
  // An integer and a float field must behave alike, so the same cases run over both.
  for (const char* field : {"NUM", "PRICE"}) {
    SCOPED_TRACE(field);
    TQXCombo* c = NewCombo(field, cbDropDownList);
    // The field holds the item's number counted from 1, so value n selects index n - 1: 2 gives
    // index 1, Green. With three items 0, 4 and -1 match nothing and show an empty text.
    struct Case {
      double value;
      int index;
      const char* shown;
    } cases[] = {{2, 1, "Green"}, {1, 0, "Red"}, {3, 2, "Blue"}, {0, -1, ""}, {4, -1, ""}, {-1, -1, ""}};
    // All edits below change this one record; the combo follows through its data link without
    // being told.
    table->First();
    for (const Case& k : cases) {
      SCOPED_TRACE(k.value);
      table->Edit();
      table->FieldByName(field)->SetAsFloat(k.value);
      table->Post();
      EXPECT_EQ(c->ItemIndex(), k.index);
      EXPECT_EQ(c->ValueText(), k.shown);
    }
    // Choosing with the keyboard: Down from Green gives Blue, stored as 3.
    table->Edit();
    table->FieldByName(field)->SetAsInteger(2);
    uint16_t key = VK_DOWN;
    c->KeyDown(key, {});
    EXPECT_EQ(c->ItemIndex(), 2);
    // A choice starts the edit but does not store it. Only the Post below writes the new number,
    // index 2 plus 1.
    EXPECT_EQ(table->State(), dsEdit);
    table->Post();
    EXPECT_EQ(table->FieldByName(field)->AsInteger(), 3);
    // No selection stores 0.
    table->Edit();
    c->SetItemIndex(-1);
    // Setting the index from code does not count as a user's change, so the link must be told that
    // the control holds a newer value. Otherwise Post would leave the field as it was.
    c->Link()->Modified();
    table->Post();
    EXPECT_EQ(table->FieldByName(field)->AsInteger(), 0);
    // Freed so that only one combo is linked to the table in the next round.
    c->Free();
  }
}

TEST_F(ComboTest, StringFieldsHoldTheItemText) {
  TQXCombo* edit = NewCombo("NAME", cbDropDown);
  TQXCombo* list = NewCombo("NAME", cbDropDownList);
  // A text that is no item still appears in the edit part of a drop-down combo, while a pure list
  // can only show nothing. "green" finds no item because the match respects case.
  struct Case {
    const char* value;
    int index;
    const char* editShows;
    const char* listShows;
  } cases[] = {{"Green", 1, "Green", "Green"}, {"Cyan", -1, "Cyan", ""}, {"green", -1, "green", ""}, {"", -1, "", ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    table->Edit();
    table->FieldByName("NAME")->SetAsString(k.value);
    table->Post();
    EXPECT_EQ(edit->ItemIndex(), k.index);
    EXPECT_EQ(list->ItemIndex(), k.index);
    EXPECT_EQ(edit->Text(), k.editShows);
    EXPECT_EQ(list->ValueText(), k.listShows);
  }
  // The edit part's text is what a drop-down combo stores.
  list->Free();
  table->Edit();
  edit->SetText("Violet");
  // Marks the typed text as changed, so that Post fetches it from the combo.
  edit->Link()->Modified();
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Violet");

  // Items changed under a drop-down list: the field is read again.
  TQXCombo* again = NewCombo("NAME", cbDropDownList);
  EXPECT_EQ(again->ItemIndex(), -1);
  TStringList more;
  more.SetText("Red\nViolet");
  // The field already holds Violet but the old items lacked it. The new list has it in second
  // place, so reading the field again gives index 1.
  again->SetItems(&more);
  EXPECT_EQ(again->ItemIndex(), 1);
}

TEST_F(ComboTest, TextWriterDependsOnTheStyle) {
  // Made without NewCombo and so without a field: what is tested is the text rule of each style
  // alone.
  auto* c = new TQXCombo(form);
  c->SetParent(form);
  TStringList items;
  items.SetText("Red\nGreen");
  c->SetItems(&items);
  c->SetText("Plum");
  EXPECT_EQ(c->Text(), "Plum");
  c->SetStyle(cbDropDownList);
  c->SetText("Green");
  EXPECT_EQ(c->ItemIndex(), 1);
  c->SetText("Plum");
  EXPECT_EQ(c->ItemIndex(), 1) << "no item equal to the value: the selection stays";
  // Unlike an unknown text, which leaves the selection alone, an empty value clears it.
  c->SetValueText("");
  EXPECT_EQ(c->ItemIndex(), -1) << "an empty value selects none";
}

TEST_F(ComboTest, FunRunsAfterOnChangeOnEveryChange) {
  auto* c = new TQXCombo(form);
  c->SetParent(form);
  TStringList items;
  items.SetText("Red\nGreen");
  c->SetItems(&items);
  c->Fun()->SetSource("Note(9)");
  TChangeLog log;
  c->UserOnChange = TNotifyEvent::Bind<&TChangeLog::Changed>(&log);
  // One change by typing and one by moving to an item. Each must give the pair OnChange, then Fun,
  // in that order.
  char k = 'x';
  c->KeyPress(k);
  uint16_t down = VK_DOWN;
  c->KeyDown(down, {});
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"OnChange", "9", "OnChange", "9"}));
  Host().Printed.clear();
  c->SetItemIndex(0);
  EXPECT_TRUE(Host().Printed.empty()) << "a change from code is no user change";
}

TEST_F(ComboTest, ReadOnlyDataRefusesChanges) {
  TQXCombo* c = NewCombo("NUM", cbDropDownList);
  table->First(); // NUM 2: Green
  c->SetReadOnly(true);
  c->Fun()->SetSource("Note(1)");
  uint16_t key = VK_DOWN;
  c->KeyDown(key, {});
  // The key is passed by reference, and 0 means it was swallowed, so that no default handling can
  // move the selection afterwards.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(c->ItemIndex(), 1);
  key = VK_UP;
  c->KeyDown(key, {});
  EXPECT_EQ(c->ItemIndex(), 1);
  // A choice from the list: taken back and the list closed.
  c->SetDroppedDown(true);
  // Opening the list is allowed with read-only data, but it must not put the table into edit mode.
  EXPECT_EQ(table->State(), dsBrowse);
  // Selects Blue by message, the way a choice in the open list would, and so goes past the check
  // on the keys.
  c->Perform(CB_SETCURSEL, 2, 0);
  c->SetDroppedDown(false);
  EXPECT_EQ(c->ItemIndex(), 1) << "closing while not editing reads the field again";
  EXPECT_TRUE(Host().Printed.empty());
  // Esc puts the field's value back.
  c->SetReadOnly(false);
  // The assignment yields `key` itself, so KeyDown still receives a variable it can change.
  c->KeyDown(key = VK_DOWN, {});
  EXPECT_EQ(c->ItemIndex(), 2);
  // The change to Blue has not been posted, so the field still gives Green, index 1. The character
  // is set to 0 because the combo has used it up.
  char esc = 27;
  c->KeyPress(esc);
  EXPECT_EQ(esc, 0);
  EXPECT_EQ(c->ItemIndex(), 1);
}

TEST_F(ComboTest, WhenGatesEntryAndOutRunsOnlyAfterAPass) {
  TQXCombo* c = NewCombo("NUM");
  c->Init()->SetSource("Note(1)");
  c->Out()->SetSource("Note(2)");
  c->When()->SetSource("'F'");
  // A refused entry disables the combo and skips Init. Leaving it enables it again, so that the
  // user can try later, and skips Out because the entry never passed.
  c->DoEnter();
  EXPECT_FALSE(c->Enabled());
  c->DoExit();
  EXPECT_TRUE(c->Enabled());
  EXPECT_TRUE(Host().Printed.empty());
  c->When()->SetSource(".T.");
  c->DoEnter();
  c->DoExit();
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"1", "2"}));
}

TEST_F(ComboTest, FormImageKeepsTheCombo) {
  TQXCombo* c = NewCombo("NAME", cbDropDownList);
  c->SetName("Colour");
  // Both names are needed for the reference: the table lies outside the written combo, so it is
  // stored as form and component, "Cmb.Items".
  table->SetName("Items");
  c->When()->SetSource(".T.");
  c->SetEnterExit(true);
  TMemoryStream image;
  WriteComponentToStream(&image, c);
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(image.Memory()), size_t(image.Size())));
  for (const char* part :
       {"Style = cbDropDownList", "DataField = 'NAME'", "DataSet = Cmb.Items", "EnterExit = True", "'Green'"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("Fun"), std::string::npos) << "an empty expression is not written";
}

} // namespace
