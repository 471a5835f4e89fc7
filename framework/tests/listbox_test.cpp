// The field list box: its two private messages, the scroll notice and what it publishes.
#include <gtest/gtest.h>

#include <vector>

#include "ui/forms.h"
#include "qxfw/qxlistbox.h"
#include "rtl/typinfo.h"

using namespace qxfw;

namespace {

// A data set stand-in: its fields are the components it owns.
TObject* FieldOfOwned(TComponent* dataSet, const std::string& name) {
  TComponent* f = dataSet->FindComponent(name);
  if (!f) throw EComponentError("Field '" + name + "' not found");
  return f;
}

struct ScrollCounter : TObject {
  std::vector<TObject*> senders;
  void Scrolled(TObject* sender) { senders.push_back(sender); }
};

struct ListFixture : ::testing::Test {
  TForm* form = nullptr;
  TQXListBox* box = nullptr;
  TComponent* dataSet = nullptr;
  TComponent *name = nullptr, *city = nullptr, *zip = nullptr;
  void SetUp() override {
    InitApplication();
    form = new TForm(nullptr, 0);
    box = new TQXListBox(form);
    box->SetParent(form);
    dataSet = new TComponent(form);
    TComponent** fields[] = {&name, &city, &zip};
    const char* names[] = {"NAME", "CITY", "ZIP"};
    for (int i = 0; i < 3; ++i) {
      *fields[i] = new TComponent(dataSet);
      (*fields[i])->SetName(names[i]);
      box->Items()->Add(names[i]);
    }
    ListBoxFieldByName = FieldOfOwned;
  }
  void TearDown() override {
    ListBoxFieldByName = nullptr;
    form->Free();
  }
  std::vector<void*> Fields(TList& list) {
    box->Perform(QXLB_GETSELFIELDS, 0, LPARAM(static_cast<TObject*>(&list)));
    return std::vector<void*>(list.List(), list.List() + list.Count());
  }
};

TEST_F(ListFixture, DataSetMessageAnswersTheReference) {
  EXPECT_EQ(box->Perform(QXLB_GETDATASET, 0, 0), 0);
  box->SetDataSet(dataSet);
  EXPECT_EQ(box->Perform(QXLB_GETDATASET, 0, 0), LRESULT(reinterpret_cast<intptr_t>(dataSet)));
  // A freed data set is no longer answered.
  dataSet->Free();
  EXPECT_EQ(box->DataSet(), nullptr);
  EXPECT_EQ(box->Perform(QXLB_GETDATASET, 0, 0), 0);
}

TEST_F(ListFixture, FieldsOfTheSelectedItemsInOrder) {
  TList list;
  int junk = 0;
  list.Add(&junk);
  // Without a data set the list is left alone.
  EXPECT_EQ(Fields(list), std::vector<void*>{&junk});

  box->SetDataSet(dataSet);
  box->SetItemIndex(1);
  EXPECT_EQ(Fields(list), std::vector<void*>{city});

  box->SetMultiSelect(true);
  box->SetSelected(2, true);
  box->SetSelected(0, true);
  EXPECT_EQ(Fields(list), (std::vector<void*>{name, zip}));

  box->SetSelected(0, false);
  box->SetSelected(2, false);
  EXPECT_TRUE(Fields(list).empty()); // cleared even when nothing is selected

  // No TList in lParam: nothing happens.
  TStringList notAList;
  EXPECT_NO_THROW(box->Perform(QXLB_GETSELFIELDS, 0, LPARAM(static_cast<TObject*>(&notAList))));
  EXPECT_NO_THROW(box->Perform(QXLB_GETSELFIELDS, 0, 0));
}

TEST_F(ListFixture, AnItemThatIsNoFieldRaises) {
  box->SetDataSet(dataSet);
  box->Items()->Add("PHONE");
  box->SetMultiSelect(true);
  box->SetSelected(3, true);
  TList list;
  EXPECT_THROW(Fields(list), EComponentError);
}

TEST_F(ListFixture, NonClientClickCallsOnScrollAfterwards) {
  ScrollCounter counter;
  box->Perform(WM_NCLBUTTONDOWN, 0, 0); // no handler: nothing to call
  box->OnScroll = TNotifyEvent::Bind<&ScrollCounter::Scrolled>(&counter);
  box->Perform(WM_LBUTTONDOWN, 0, 0);
  box->Perform(WM_NCLBUTTONUP, 0, 0);
  EXPECT_TRUE(counter.senders.empty());
  box->Perform(WM_NCLBUTTONDOWN, 0, 0);
  EXPECT_EQ(counter.senders, std::vector<TObject*>{box});
  // Other messages still reach the list box's own handling.
  EXPECT_EQ(box->Perform(LB_GETCOUNT, 0, 0), 3);
}

TEST_F(ListFixture, PressOnTheScrollBarCallsOnScroll) {
  ScrollCounter counter;
  box->OnScroll = TNotifyEvent::Bind<&ScrollCounter::Scrolled>(&counter);
  box->SetBounds(0, 0, 120, 44); // two rows show, three items: the bar shows
  ASSERT_TRUE(box->VertScrollBarShown());
  const int x = box->Width() - 10, y = box->Height() - 6; // the down arrow
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_EQ(counter.senders, std::vector<TObject*>{box});
  EXPECT_EQ(box->TopIndex(), 1);
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); // an item: no scrolling
  EXPECT_EQ(counter.senders.size(), 1u);
}

TEST(QXListBox, PublishedPropertiesAndEvents) {
  struct Case {
    const char* cls;
    const char* prop;
    bool published;
  };
  const Case cases[] = {
      {"TQXListBox", "Items", true},          {"TQXListBox", "MultiSelect", true},
      {"TQXListBox", "OnScroll", true},       {"TQXListBox", "OnClick", true},
      {"TQXListBox", "Font", true},           {"TQXListBox", "OnDrawItem", false},
      {"TQXListBox", "OnMeasureItem", false}, {"TQXListBox1", "OnDrawItem", true},
      {"TQXListBox1", "OnMeasureItem", true}, {"TQXListBox1", "OnScroll", true},
      {"TQXListBox1", "Sorted", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + "." + c.prop);
    TClass cls = FindClass(c.cls);
    EXPECT_EQ(GetPropInfo(cls, c.prop) != nullptr, c.published);
  }
  EXPECT_EQ(FindClass("TQXListBox")->UnitName(), "QXListBox");
  EXPECT_TRUE(FindClass("TQXListBox1")->InheritsFrom(TQXListBox::StaticClass()));
  EXPECT_TRUE(TQXListBox::StaticClass()->InheritsFrom(TCustomListBox::StaticClass()));
  // Made by its class reference, as a stored form makes it.
  InitApplication();
  TForm* form = new TForm(nullptr, 0);
  TObject* made = FindClass("TQXListBox1")->Create(form);
  EXPECT_NE(dynamic_cast<TQXListBox1*>(made), nullptr);
  form->Free();
}

} // namespace
