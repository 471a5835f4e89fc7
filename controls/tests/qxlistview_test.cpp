// The family's list view: what it and its parts publish, the classes of its
// columns, items and options, the command language's numeric forms of the
// operations, items deleted from their own deletion event, the incremental
// search, a new window keeping everything, and form text.
#include <gtest/gtest.h>

#include "controls/qxlistview.h"
#include "controlstest.h"

using namespace qxcontrols;

namespace {

// Releases the view through Free instead of delete. unique_ptr does not call its deleter for a
// null pointer, so the null test only matters to a direct call.
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
using ViewPtr = std::unique_ptr<TQXListView, FreeComponent>;

// A report view with items "alpha" .. "echo" (Data 10, 20, ...) and two columns.
void Fill(TQXListView* lv, TWinControl* Parent) {
  // Without a Parent the view keeps these bounds but has no form around it; most tests here need
  // no more than that.
  lv->SetBounds(0, 0, 250, 150);
  if (Parent) lv->SetParent(Parent);
  lv->SetViewStyle(vsReport);
  lv->Columns()->Add()->SetCaption("Name");
  lv->Columns()->Add()->SetCaption("Qty");
  int data = 10;
  for (const char* c : {"alpha", "bravo", "charlie", "delta", "echo"}) {
    TQXListItem* i = lv->Items()->Add();
    i->SetCaption(c);
    // Data holds the number itself cast to a pointer, not an address, so nothing has to be freed
    // and a search can compare plain integers.
    i->SetData(reinterpret_cast<void*>(intptr_t(data)));
    // Sub-item 0 is the cell under the second column, since the caption fills the first. For
    // "charlie" it is "30", the same number as its Data.
    i->SubItems()->Add(std::to_string(data));
    data += 10;
  }
}

// The returned pointer owns the view even when Parent is given. A test that passes a form must
// therefore detach the view before it frees the form, or the two would clash over the same child.
ViewPtr MakeView(TWinControl* Parent = nullptr) {
  InitApplication();
  ViewPtr lv(new TQXListView(nullptr));
  Fill(lv.get(), Parent);
  return lv;
}

// Turns a missing item into "nil", so that the case tables can state "not found" as text and a
// failed check prints captions instead of addresses.
std::string CaptionOf(TListItem* I) { return I ? I->Caption() : "nil"; }

TEST(QXListView, PublishedListsAndTheFamilysParts) {
  // The lists are compared for equality, so a property published or withdrawn in the class needs
  // the same change here.
  EXPECT_EQ(controlstest::PublishedNames(TQXListView::StaticClass()),
            controlstest::WithBase({"Align",          "AllocBy",     "BorderStyle",       "Checkboxes",
                                    "Color",          "ColumnClick", "Columns",           "DragCursor",
                                    "DragMode",       "Font",        "ParentFont",        "GridLines",
                                    "HideSelection",  "HotTrack",    "IconOptions",       "Items",
                                    "LargeImages",    "SmallImages", "StateImages",       "MultiSelect",
                                    "ReadOnly",       "RowSelect",   "ShowColumnHeaders", "SortType",
                                    "ViewStyle",      "ParentColor", "TabOrder",          "TabStop",
                                    "Enabled",        "Visible",     "PopupMenu",         "ShowHint",
                                    "ParentShowHint", "OnChange",    "OnChanging",        "OnClick",
                                    "OnColumnClick",  "OnCompare",   "OnDblClick",        "OnDeletion",
                                    "OnDragDrop",     "OnDragOver",  "OnEdited",          "OnEditing",
                                    "OnEndDrag",      "OnStartDrag", "OnEnter",           "OnExit",
                                    "OnInsert",       "OnKeyDown",   "OnKeyPress",        "OnKeyUp",
                                    "OnMouseDown",    "OnMouseMove", "OnMouseUp"}));
  EXPECT_EQ(GetPropInfo(TQXListView::StaticClass(), "SmallImages")->PropType()->ClassType,
            qxforms::TQXImageList::StaticClass());
  EXPECT_EQ(GetPropInfo(TQXListColumn::StaticClass(), "Width")->PropType()->Name, "TQXWidth");
  EXPECT_EQ(GetPropInfo(TQXIconOptions::StaticClass(), "Arrangement")->PropType()->Name, "TQXIconArrangement");

  auto lv = MakeView();
  EXPECT_EQ(lv->Items()->ClassName(), "TQXListItems");
  EXPECT_EQ(lv->Items()->Item(0)->ClassName(), "TQXListItem");
  // One past the end differs between the two lists: item 5 of five gives null, while column 2 of
  // two raises EListError.
  EXPECT_EQ(lv->Items()->Item(5), nullptr);
  EXPECT_EQ(lv->Columns()->Items(0)->ClassName(), "TQXListColumn");
  EXPECT_EQ(lv->IconOptions()->ClassName(), "TQXIconOptions");
  EXPECT_THROW(lv->Column(2), EListError);
  // The constructor must throw by itself; the failure line is reached only if it accepted the null
  // owner.
  try {
    TQXIconOptions orphan(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) { EXPECT_STREQ(e.what(), "Invalid owner"); }
  TQXListView fresh(nullptr);
  // The default size needs an untouched view, because Fill gives the other one the same 250 by 150
  // through SetBounds.
  EXPECT_EQ(fresh.Width(), 250);
  EXPECT_EQ(fresh.Height(), 150);
  // The first column stays left-aligned; the others take what they are given.
  lv->Column(0)->SetAlignment(taRightJustify);
  lv->Column(1)->SetAlignment(taRightJustify);
  EXPECT_EQ(lv->Column(0)->Alignment(), taLeftJustify);
  EXPECT_EQ(lv->Column(1)->Alignment(), taRightJustify);
}

TEST(QXListView, LanguageFormsOfSearchesAndSelection) {
  auto lv = MakeView();
  TQXListItems* it = lv->Items();
  // The start is an item index, with -1 standing before the first item. A search that is not
  // inclusive begins one item later, and wrap goes on from item 0 up to the start. For {3, 20,
  // false, true} it looks at echo, then alpha, then finds bravo.
  struct DataCase {
    int start;
    intptr_t value;
    bool inclusive, wrap;
    const char* found;
  } dataCases[] = {
      {0, 30, false, false, "charlie"}, {2, 30, false, false, "nil"},
      {2, 30, true, false, "charlie"},  {3, 20, false, true, "bravo"},
      {4, 99, false, true, "nil"},      {4, 50, false, true, "nil"}, // before StartIndex only
      {4, 50, true, true, "echo"},      {-1, 10, false, false, "alpha"},
  };
  for (const DataCase& c : dataCases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.value << " " << c.inclusive << c.wrap);
    EXPECT_EQ(CaptionOf(lv->FindData(c.start, c.value, c.inclusive, c.wrap)), c.found);
  }
  // Item 0 itself is skipped when not inclusive, even though it begins with the text.
  EXPECT_EQ(CaptionOf(lv->FindCaption(0, "al", true, false, false)), "nil");
  EXPECT_EQ(CaptionOf(lv->FindCaption(0, "al", true, true, false)), "alpha");
  // Starts after bravo, passes charlie, delta and echo without a match, and reaches alpha only
  // through the wrap.
  EXPECT_EQ(CaptionOf(lv->FindCaption(1, "al", true, false, true)), "alpha");

  // Selection and focus go to different items on purpose: state 16 then finds bravo, 8 finds
  // delta, and 16 | 8 finds nothing because an item must have both.
  it->Item(1)->SetSelected(true);
  it->Item(3)->SetFocused(true);
  // Direction 4 runs through the items after the start, 3 takes the one below and 2 the one above.
  // State 0 sets no condition. The start item itself is not a candidate, which is why {1, 4, 16}
  // gives "nil" although bravo is selected.
  struct NextCase {
    int start, direction, states;
    const char* found;
  } nextCases[] = {
      {-1, 4, 16, "bravo"},   {1, 4, 16, "nil"},  {-1, 4, 8, "delta"},       {-1, 4, 0, "alpha"},
      {0, 3, 0, "bravo"},     {2, 2, 0, "bravo"}, {-1, 4, 16 | 32, "bravo"}, // bit 5 and above do not count
      {-1, 4, 16 | 8, "nil"}, {0, 9, 0, "nil"},                              // no such direction
  };
  // A negative start is passed as a null item, which makes the search begin with the first item.
  for (const NextCase& c : nextCases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.direction << " " << c.states);
    EXPECT_EQ(CaptionOf(lv->GetNextItem(c.start < 0 ? nullptr : it->Item(c.start), c.direction, c.states)), c.found);
  }
  lv->SetMultiSelect(true);
  // Bravo is still selected from the steps above, so these three make four. Delta has only the
  // focus and does not count.
  for (int i : {0, 2, 4}) it->Item(i)->SetSelected(true);
  EXPECT_EQ(lv->SelCount(), 4);
  // In a multi-select view a null selection clears all four items, not just the first.
  lv->SetSelected(nullptr);
  EXPECT_EQ(lv->SelCount(), 0);
  EXPECT_EQ(lv->Selected(), nullptr);

  // Arrangement codes: 1 aligns left in the icon view; an unknown code changes nothing.
  lv->SetViewStyle(vsIcon);
  const TPoint p1 = it->Item(1)->Position();
  lv->Arrange(7);
  EXPECT_EQ(it->Item(1)->Position(), p1);
  lv->Arrange(1);
  EXPECT_EQ(it->Item(1)->Position().X, it->Item(0)->Position().X) << "aligned left: one column";
}

TEST(QXListView, AnItemDeletedAgainFromItsDeletionEventGoesOnce) {
  // Records each deletion event and then asks for the same deletion again. The caption is read
  // first, while the item is certainly still there, and the item is not touched after the nested
  // call.
  struct Deleter : TObject {
    std::vector<std::string> seen;
    void Deletion(TObject*, TListItem* I) {
      seen.push_back(I->Caption());
      EXPECT_TRUE(static_cast<TQXListItem*>(I)->Deleting());
      I->Delete(); // a second removal while the first runs
    }
  } d;
  // The handler object is declared before the view, so it is destroyed after it and the bound
  // event stays valid for as long as the view exists.
  auto lv = MakeView();
  lv->OnDeletion = TLVDeletedEvent::Bind<&Deleter::Deletion>(&d);
  lv->Items()->Item(1)->Delete();
  EXPECT_EQ(d.seen, std::vector<std::string>{"bravo"});
  EXPECT_EQ(lv->Items()->Count(), 4);
  // Clear meets the same handler for the four items left. One event from before and four now make
  // five; a repeated event would raise the count.
  lv->Items()->Clear();
  EXPECT_EQ(d.seen.size(), 5u);
  EXPECT_EQ(lv->Items()->Count(), 0);
}

TEST(QXListView, TypedCharactersSearchTheCaptions) {
  auto lv = MakeView();
  char c = 'd';
  // The cast to an unsigned byte keeps a character above 127 from being sign-extended in the
  // message parameter.
  lv->Perform(WM_CHAR, uint8_t(c), 0);
  EXPECT_EQ(CaptionOf(lv->Selected()), "delta");
  EXPECT_EQ(lv->ItemFocused(), lv->Selected());
  // "echo" begins with e, so a search that started afresh with each key would have moved there.
  lv->Perform(WM_CHAR, 'e', 0); // "de" stays on delta
  EXPECT_EQ(CaptionOf(lv->Selected()), "delta");
  EXPECT_EQ(lv->GetSearchString(), "de");
  lv->Perform(WM_CHAR, 'x', 0); // "dex": nothing, the selection stays
  EXPECT_EQ(CaptionOf(lv->Selected()), "delta");
}

TEST(QXListView, ANewWindowKeepsItemsColumnsAndChecks) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto lv = MakeView(form);
  lv->SetCheckboxes(true);
  lv->Items()->Item(2)->SetChecked(true);
  lv->Items()->Item(4)->SetChecked(true);
  // The width of -1 must read back as -1 after the new window, not as a measured number of pixels.
  lv->Column(1)->SetWidth(-1);
  (void)lv->Handle();
  // The window made by the Handle call above holds items, columns and checks by now. The style
  // change and RecreateWnd discard it, and the next Handle call has to build a new one with the
  // same contents.
  lv->SetBorderStyle(bsNone);
  lv->RecreateWnd();
  (void)lv->Handle();
  ASSERT_EQ(lv->Items()->Count(), 5);
  ASSERT_EQ(lv->Columns()->Count(), 2);
  EXPECT_EQ(lv->Column(1)->Width(), -1);
  // Checks all five items, so a mark that appears on the wrong item fails as well as one that is
  // lost.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lv->Items()->Item(i)->Checked(), i == 2 || i == 4) << i;
  EXPECT_EQ(lv->Items()->Item(3)->SubItems()->Get(0), "40");
  // The smart pointer still owns the view and frees it after this line, so the form must no longer
  // have it as a child when it goes.
  lv->SetParent(nullptr);
  form->Free();
}

TEST(QXListView, FormTextKeepsItemsColumnsAndOptions) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  // Here the form owns the view and frees it, unlike in MakeView. The name set below is what
  // FindComponent looks for in the copy.
  auto* view = new TQXListView(form);
  Fill(view, form);
  view->SetName("List1");
  view->Column(1)->SetWidth(-2);
  view->Column(1)->SetAlignment(taCenter);
  view->IconOptions()->SetArrangement(qxcontrols::iaLeft);
  view->SetGridLines(true);
  const std::string text = controlstest::FormText(form);
  for (const char* s : {"object List1: TQXListView", "Items.Data = {", "WidthType = (",
                        "IconOptions.Arrangement = iaLeft", "GridLines = True"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  auto* copy = new TForm(nullptr, 0);
  // Reads into an empty form, so whatever the copy shows can only have come from the text.
  controlstest::ReadFormText(text, copy);
  auto* v2 = dynamic_cast<TQXListView*>(copy->FindComponent("List1"));
  ASSERT_TRUE(v2) << text;
  ASSERT_EQ(v2->Items()->Count(), 5);
  // The items must come back as the family's own class, not as plain TListItem objects, because
  // handlers cast to TQXListItem.
  EXPECT_EQ(v2->Items()->Item(0)->ClassName(), "TQXListItem");
  EXPECT_EQ(v2->Items()->Item(2)->Caption(), "charlie");
  EXPECT_EQ(v2->Items()->Item(2)->SubItems()->Get(0), "30");
  EXPECT_EQ(v2->Items()->Item(2)->Data(), reinterpret_cast<void*>(intptr_t(30)));
  ASSERT_EQ(v2->Columns()->Count(), 2);
  EXPECT_EQ(v2->Column(1)->ClassName(), "TQXListColumn");
  EXPECT_EQ(v2->Column(1)->Width(), -2);
  EXPECT_EQ(v2->Column(1)->Alignment(), taCenter);
  EXPECT_EQ(v2->IconOptions()->Arrangement(), qxcontrols::iaLeft);
  EXPECT_EQ(v2->ViewStyle(), vsReport);
  EXPECT_TRUE(v2->GridLines());
  copy->Free();
  form->Free();
}

} // namespace
