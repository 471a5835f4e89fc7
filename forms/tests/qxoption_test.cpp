// The option group and the check box: value mapping with the fields of a
// table, the column layout, and the toggle and click rules of the box.
#include "forms/qxoption.h"

#include <gtest/gtest.h>

#include "formsdata.h"
#include "formstest.h"
#include "db/datasource.h"
#include "forms/qxforms.h"
#include "qxfw/rtintf.h"
#include "rtl/filer.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Binds option groups and check boxes to the fields of a one-record table and checks the mapping
// both ways: posting a field value updates the controls, and clicking a control followed by Post
// fills the field. SetField is the usual way in, and Checks reads back the marks of a group. The
// remaining tests cover the layout in columns, groups without a field, what counts as a click, the
// stored form image and captions in design state.
class TClickLog : public TObject {
 public:
  int Clicks = 0;
  void Clicked(TObject*) { ++Clicks; }
};

class OptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Opt");
    table = formstest::OpenItemsTable(form,
                                      [](TFieldDefs* d) {
                                        d->Add("NUM", ftInteger);
                                        d->Add("NAME", ftString, 20);
                                        d->Add("FLAG", ftBoolean);
                                        d->Add("DAY", ftDate);
                                      },
                                      {{1, "Yes", true}});
  }
  void TearDown() override {
    form->Free();
    qxdatatest::ClearMemTables();
    FreeDatabaseManagers();
  }
  // The items come as one text with a line for each button. A null field leaves the group unbound.
  TQXOption* NewOption(const std::string& items, TGstyle style, const char* field) {
    auto* o = new TQXOption(form);
    o->SetParent(form);
    o->SetStyle(style);
    TStringList list;
    list.SetText(items);
    o->SetItems(&list);
    if (field) {
      o->SetDataSet(table);
      o->SetDataField(field);
    }
    return o;
  }
  // Goes through a full Edit and Post, so the controls get the value in the same way as from a
  // real change of the record.
  void SetField(const char* field, const Variant& v) {
    table->Edit();
    table->FieldByName(field)->SetAsVariant(v);
    table->Post();
  }
  std::vector<bool> Checks(TQXOption* o) {
    std::vector<bool> r;
    for (int i = 0; i < o->ButtonCount(); ++i) r.push_back(o->Marked(i));
    return r;
  }
  TQXForm* form = nullptr;
  qxdatatest::TTestTable* table = nullptr;
};

TEST_F(OptionTest, RadioNumbersCountFromStartNum) {
  TQXOption* o = NewOption("Male\nFemale", gsradio, "NUM");
  o->SetStartNum(0);
  // The selection counts from 1 and is value - StartNum + 1, so with StartNum 0 the value 1 gives
  // 2 and 0 gives 1. The values 2 and -1 lie outside the two items and give 0, which means no
  // choice.
  struct Case {
    int value, selection;
  } cases[] = {{1, 2}, {0, 1}, {2, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetField("NUM", c.value);
    EXPECT_EQ(o->Selection(), c.selection);
    for (int i = 0; i < o->ButtonCount(); ++i)
      EXPECT_EQ(static_cast<TRadioButton*>(o->Button(i))->Checked(), i + 1 == c.selection);
  }
  SetField("NUM", 1);
  // The field receives the choice at Post: Male is the first item, so StartNum itself, 0, is
  // stored.
  table->Edit();
  o->Button(0)->Click(); // Male
  table->Post();
  EXPECT_EQ(table->FieldByName("NUM")->AsInteger(), 0);
  o->SetStartNum(1);
  EXPECT_EQ(o->Selection(), 0) << "StartNum read the field again: 0 is before the first item";
  // With no choice nothing is written.
  table->Edit();
  table->FieldByName("NUM")->SetAsInteger(7);
  // Marks the link as changed while nothing is selected. The 7 set directly in the field must
  // survive the Post.
  o->Link()->Modified();
  table->Post();
  EXPECT_EQ(table->FieldByName("NUM")->AsInteger(), 7);
}

TEST_F(OptionTest, RadioTextsCompareWithoutTheHotKeyMark) {
  TQXOption* o = NewOption("&Yes\n&No", gsradio, "NAME");
  SetField("NAME", "No");
  // The stored "No" matches the item "&No", since the mark is left out of the comparison.
  EXPECT_EQ(o->Selection(), 2);
  SetField("NAME", "Maybe");
  EXPECT_EQ(o->Selection(), 0);
  SetField("NAME", "Yes");
  EXPECT_EQ(o->Selection(), 1);
  EXPECT_EQ(o->GetText(), "&Yes");
  table->Edit();
  o->Button(0)->Click();
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "&Yes") << "the item's text as it stands";
  table->Edit();
  o->Button(1)->Click();
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "&No");
}

TEST_F(OptionTest, CheckStylesKeepCommaListsAndBitMasks) {
  TQXOption* text = NewOption("A\nB\nC", gscheck, "NAME");
  // A comma list is expected in the order of the items. In "C,A" the third item is found first,
  // and A, which stands before it, is then not found, so only C is checked.
  struct Case {
    const char* value;
    std::vector<bool> checked;
  } cases[] = {{"A,C", {true, false, true}},
               {"C,A", {false, false, true}},
               {"A,B,C", {true, true, true}},
               {"", {false, false, false}},
               {"B", {false, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetField("NAME", c.value);
    EXPECT_EQ(Checks(text), c.checked);
  }
  table->Edit();
  // The last case left B checked, so this click makes the pair. The list is written in item order.
  static_cast<TCheckBox*>(text->Button(2))->Click(); // B and C
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "B,C");
  text->Free();

  TQXOption* mask = NewOption("A\nB\nC", gscheck, "NUM");
  // The first item is bit 0, so 5 = 1 + 4 checks the first and the third.
  struct MaskCase {
    int value;
    std::vector<bool> checked;
  } masks[] = {
      {5, {true, false, true}}, {2, {false, true, false}}, {0, {false, false, false}}, {7, {true, true, true}}};
  for (const MaskCase& c : masks) {
    SCOPED_TRACE(c.value);
    SetField("NUM", c.value);
    EXPECT_EQ(Checks(mask), c.checked);
  }
  SetField("NUM", 5);
  table->Edit();
  // Starting from 5, the clicks take away 1, add 2 and take away 4: 4, 6, then 2.
  mask->Button(0)->Click();
  mask->Button(1)->Click();
  mask->Button(2)->Click();
  table->Post();
  EXPECT_EQ(table->FieldByName("NUM")->AsInteger(), 2) << "only the second item checked";
}

TEST_F(OptionTest, ColumnsLayOutTheButtons) {
  TQXOption* o = NewOption("1\n2\n3\n4\n5\n6\n7", gsradio, nullptr);
  o->SetBounds(0, 0, 310, 120);
  // The number of columns is held between 1 and 16. The last pair also sets the 3 columns that the
  // layout checks below need.
  for (auto [given, taken] : std::vector<std::pair<int, int>>{{0, 1}, {20, 16}, {-3, 1}, {3, 3}}) {
    o->SetColumns(given);
    EXPECT_EQ(o->Columns(), taken);
  }
  // Keyed by the left edge, so the counts come out from left to right. Seven buttons in three
  // columns need three rows, and the columns fill from the top: 3, 3 and 1.
  std::map<int, int> perColumn;
  for (int i = 0; i < o->ButtonCount(); ++i) ++perColumn[o->Button(i)->Left()];
  std::vector<int> counts;
  for (auto& [left, n] : perColumn) counts.push_back(n);
  EXPECT_EQ(counts, (std::vector<int>{3, 3, 1}));
  // The fourth button is the first of the second column.
  EXPECT_EQ(o->Button(3)->Left(), 100 + 8) << "column width (310 - 10) / 3";
  EXPECT_EQ(o->Button(1)->Top() - o->Button(0)->Top(), o->Button(0)->Height());
  EXPECT_EQ(o->Button(0)->Width(), 100);

  // Empty lines and lines "," are dropped from the items.
  TStringList items;
  // Only a line that is exactly "," is dropped, so ",x" stays and three items are left.
  items.SetText("One\n\n,\nTwo\n,x");
  o->SetItems(&items);
  EXPECT_EQ(o->Items()->Count(), 3);
  EXPECT_EQ(o->Items()->Get(2), ",x");
  EXPECT_EQ(o->ButtonCount(), 3);
}

TEST_F(OptionTest, TextOfAnUnboundGroup) {
  TQXOption* o = NewOption("&Red\nGreen\nBlue", gsradio, nullptr);
  o->SetText("Red");
  EXPECT_EQ(o->Selection(), 1);
  EXPECT_EQ(o->GetText(), "&Red");
  o->SetText("Pink");
  EXPECT_EQ(o->Selection(), 0);
  o->SetStyle(gscheck);
  // The unknown "Pink" is passed over without stopping the search, so Blue after it is still
  // found.
  o->SetText("Green,Pink,Blue");
  EXPECT_EQ(Checks(o), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(o->GetText(), "Green,Blue");
}

TEST_F(OptionTest, CheckBoxReadsYAndT) {
  auto* box = new TQXCheck(form);
  box->SetParent(form);
  box->SetDataSet(table);
  // In a string field only a single letter counts, in either case as "t" and "Y" show, so "yes"
  // leaves the box unchecked. In a number field any value but 0 checks it, as 5 does.
  struct Case {
    const char* field;
    Variant value;
    bool checked;
  } cases[] = {
      {"NAME", "t", true}, {"NAME", "Y", true}, {"NAME", "yes", false}, {"NAME", "N", false},   {"NAME", "", false},
      {"NUM", 5, true},    {"NUM", 0, false},   {"FLAG", true, true},   {"FLAG", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + VarToStr(c.value));
    box->SetDataField(c.field);
    SetField(c.field, c.value);
    EXPECT_EQ(box->Checked(), c.checked);
    EXPECT_EQ(box->State(), c.checked ? cbChecked : cbUnchecked);
  }
  // A date field never changes the box.
  box->SetDataField("DAY");
  // Sets the state by message, without a field value behind it. Posting the record afterwards must
  // leave it as it is.
  box->Perform(BM_SETCHECK, BST_CHECKED, 0);
  SetField("NUM", 0);
  EXPECT_EQ(box->State(), cbChecked);

  // Into the field: Y/N, 1/0, true/false.
  struct Out {
    const char* field;
    std::string on, off;
  } outs[] = {{"NAME", "Y", "N"}, {"NUM", "1", "0"}, {"FLAG", "True", "False"}};
  for (const Out& o : outs) {
    SCOPED_TRACE(o.field);
    box->SetDataField(o.field);
    // A null value leaves the box unchecked, so the first click turns it on and the second off.
    SetField(o.field, Variant());
    // No Edit comes before the click: the record was just posted, so the toggle itself has to
    // begin the edit that Post then ends.
    box->Click(); // a keyboard toggle
    table->Post();
    EXPECT_EQ(table->FieldByName(o.field)->AsString(), o.on);
    box->Click();
    table->Post();
    EXPECT_EQ(table->FieldByName(o.field)->AsString(), o.off);
  }
}

TEST_F(OptionTest, CheckBoxTogglesAndClicks) {
  auto* box = new TQXCheck(form);
  box->SetParent(form);
  TClickLog log;
  box->OnClick = TNotifyEvent::Bind<&TClickLog::Clicked>(&log);
  box->Click();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(log.Clicks, 0) << "no OnClick for a keyboard toggle";
  box->SetChecked(false);
  EXPECT_EQ(log.Clicks, 0) << "nor for a value change";
  // Pressing and releasing the button inside the box makes a mouse click, which both toggles the
  // box and fires OnClick.
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(log.Clicks, 1);
  EXPECT_TRUE(box->Checked());

  // Bound to a read-only data set: only the picture follows the toggle.
  box->SetDataSet(table);
  box->SetDataField("NAME");
  // Written while the table still accepts changes.
  SetField("NAME", "N");
  // The data set is closed while its ReadOnly is changed and opened again afterwards.
  table->Close();
  table->SetReadOnly(true);
  table->Open();
  EXPECT_FALSE(box->Checked());
  box->Click();
  // State is what the box shows and Checked is the value of the field. Here the two differ on
  // purpose.
  EXPECT_EQ(box->State(), cbChecked);
  EXPECT_FALSE(box->Checked()) << "the bound value stays";
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "N");
  // The box's own ReadOnly: nothing at all.
  box->SetReadOnly(true);
  box->Click();
  // Unlike with the read-only data set, not even the picture changes: a toggle would have cleared
  // it.
  EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(OptionTest, FormImageKeepsGroupAndBox) {
  TQXOption* o = NewOption("A\nB\nC", gscheck, nullptr);
  o->SetName("Choice");
  o->SetColumns(2);
  o->SetStartNum(0);
  o->SetCaption("Pick");
  o->When()->SetSource(".T.");
  TMemoryStream image;
  WriteComponentToStream(&image, o);
  auto* other = NewObject<TQXForm>(nullptr);
  auto* back = new TQXOption(other);
  back->SetParent(other);
  // Writing left the stream at its end, so it has to be wound back before reading.
  image.SetPosition(0);
  ReadComponentFromStream(&image, back);
  EXPECT_EQ(back->Style(), gscheck);
  EXPECT_EQ(back->Columns(), 2);
  EXPECT_EQ(back->StartNum(), 0);
  EXPECT_EQ(back->Caption(), "Pick");
  // The buttons are not set up by hand on the second form: they come back from the stored items.
  EXPECT_EQ(back->ButtonCount(), 3);
  EXPECT_EQ(back->When()->GetSource(), ".T.");

  auto* box = new TQXCheck(form);
  box->SetName("Agree");
  box->SetChecked(true);
  TMemoryStream boxImage;
  WriteComponentToStream(&boxImage, box);
  auto* box2 = new TQXCheck(other);
  box2->SetParent(other);
  boxImage.SetPosition(0);
  ReadComponentFromStream(&boxImage, box2);
  EXPECT_TRUE(box2->Checked()) << "the stored Checked is applied after loading";
  // Takes the two controls that were read in with it, while the fixture frees the first form.
  other->Free();
}

TEST_F(OptionTest, DesignedControlsAreNamedByTheirField) {
  TQXOption* o = NewOption("A\nB", gsradio, nullptr);
  auto* box = new TQXCheck(form);
  o->SetCaption("Group");
  box->SetCaption("Box");
  o->SetDataSet(table);
  o->SetDataField("NAME");
  // The box has no data set here, and still none when its caption changes below, so the field's
  // name alone is enough for that.
  box->SetDataField("FLAG");
  EXPECT_EQ(o->Caption(), "Group") << "only while designed";
  EXPECT_EQ(box->Caption(), "Box");
  // Only the two controls are put into design state, and the form is left as it is.
  qxfw::SetComponentDesigning(o, true);
  qxfw::SetComponentDesigning(box, true);
  o->SetDataField("NUM");
  // The same field name as before. The caption must follow even though the field does not change.
  box->SetDataField("FLAG");
  EXPECT_EQ(o->Caption(), "NUM");
  EXPECT_EQ(box->Caption(), "FLAG");
}

} // namespace
