// Header control and list view: section sizing and clicks, items, selection, sorting,
// searching, hit testing in the report view, columns, label editing and streaming.
#include <gtest/gtest.h>

#include <memory>

#include "ui/headercontrol.h"
#include "ui/listview.h"
#include "ui/toolbar.h"
#include "ui/coolbar.h"
#include "qtevents.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "uitest.h"

namespace {
// Deleter for the smart pointers below. The components are made without an owner, so nothing else
// frees them, and they go through Free() instead of a plain delete.
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
// Writes the component, turns the image into form text and back, and reads it again.
template <class T>
T* TextRoundTrip(T* c, std::string* Text = nullptr) {
  // The trip has four legs: component to binary stream, binary to text, text to binary, and binary
  // to a new component. A property that gets lost in either format shows up as a difference in the
  // copy.
  TStringStream bin;
  WriteComponentToStream(&bin, c);
  std::string text = qx::rtl::ObjectBinaryToText(bin.DataString());
  if (Text) *Text = text;
  TStringStream back(qx::rtl::ObjectTextToBinary(text));
  // With no instance passed in, reading creates a new component that the caller must free. The
  // cast gives null if another class came back, which the callers catch with ASSERT_TRUE(copy).
  return dynamic_cast<T*>(ReadComponentFromStream(&back, nullptr));
}
// Packs a client point the way mouse messages carry it: x in the low word, y in the high word.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Turns header events into strings, so a test can check both the order and the values of a whole
// gesture with one vector comparison.
struct HeaderLog : TObject {
  std::vector<std::string> log;
  bool allowDrag = true;
  // The width arrives by reference and is left as it came, so the log shows the width the control
  // proposes after its own clamping. The state is logged as a number; a sizing gesture gives 0 at
  // the press, 1 at a move and 2 at the release.
  void Track(TCustomHeaderControl*, TCustomHeaderSection* s, int& w, TSectionTrackState st) {
    log.push_back("track" + std::to_string(int(st)) + ":" + s->Text() + "=" + std::to_string(w));
  }
  void Resize(TCustomHeaderControl*, TCustomHeaderSection* s) {
    log.push_back("resize:" + s->Text() + "=" + std::to_string(s->Width()));
  }
  void Click(TCustomHeaderControl*, TCustomHeaderSection* s) { log.push_back("click:" + s->Text()); }
  // Logs the request before answering it, so a refused drag leaves the same entry as an allowed
  // one.
  void Drag(TObject*, TCustomHeaderSection* f, TCustomHeaderSection* t, bool& allow) {
    log.push_back("drag:" + f->Text() + ">" + t->Text());
    allow = allowDrag;
  }
};

// Builds A, B and C with widths 50, 60 and 40, so A covers x 0 to 50, B 50 to 110 and C 110 to
// 150, with empty space up to 300. The header keeps pointers to the log, so the log has to outlive
// it; tests declare it first for that reason.
std::unique_ptr<THeaderControl, FreeComponent> MakeHeader(HeaderLog& log) {
  std::unique_ptr<THeaderControl, FreeComponent> h(new THeaderControl(nullptr));
  h->SetBounds(0, 0, 300, 17);
  for (auto [t, w] : {std::pair{"A", 50}, {"B", 60}, {"C", 40}}) {
    TCustomHeaderSection* s = h->Sections()->Add();
    s->SetText(t);
    s->SetWidth(w);
  }
  // B alone gets narrow limits, 20 to 80; the sizing cases below run into both of them.
  h->Sections()->Items(1)->SetMinWidth(20);
  h->Sections()->Items(1)->SetMaxWidth(80);
  // The handlers are attached after the sections are set up, so building the header leaves no
  // entries in the log.
  h->OnSectionTrack = TSectionTrackEvent::Bind<&HeaderLog::Track>(&log);
  h->OnSectionResize = TSectionNotifyEvent::Bind<&HeaderLog::Resize>(&log);
  h->OnSectionClick = TSectionNotifyEvent::Bind<&HeaderLog::Click>(&log);
  h->OnSectionDrag = TSectionDragEvent::Bind<&HeaderLog::Drag>(&log);
  return h;
}
} // namespace

// Works on one section throughout. The cases run in order and each starts from the state the one
// before it left, so they can't be reordered or removed singly.
TEST(HeaderControl, SectionWidthLimitsAndEdges) {
  HeaderLog log;
  auto h = MakeHeader(log);
  TCustomHeaderSection* b = h->Sections()->Items(1);
  EXPECT_EQ(b->Left(), 50);
  EXPECT_EQ(b->Right(), 110);
  EXPECT_EQ(h->Sections()->Items(2)->Left(), 110);
  // Width setter, then the limits: each clamps the width again.
  struct Case {
    const char* what;
    int value;
    int width, min, max;
  };
  // A maximum of 15 is raised to the minimum 20, and 20000 is cut to 10000. A minimum of 30 lifts
  // the width from 20 to 30, but lowering it to -5, stored as 0, leaves the width at 30. A maximum
  // of 100 pulls the width down from 10000, and a minimum of 500 is cut to that maximum.
  const Case cases[] = {
      {"width", 200, 80, 20, 80},        {"width", 5, 20, 20, 80},   {"max", 15, 20, 20, 20},
      {"max", 20000, 20, 20, 10000},     {"min", 30, 30, 30, 10000}, {"min", -5, 30, 0, 10000},
      {"width", 10000, 10000, 0, 10000}, {"max", 100, 100, 0, 100},  {"min", 500, 100, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
    if (std::string(c.what) == "width")
      b->SetWidth(c.value);
    else if (std::string(c.what) == "min")
      b->SetMinWidth(c.value);
    else
      b->SetMaxWidth(c.value);
    EXPECT_EQ(b->Width(), c.width);
    EXPECT_EQ(b->MinWidth(), c.min);
    EXPECT_EQ(b->MaxWidth(), c.max);
  }
  EXPECT_EQ(h->Height(), 17);
  EXPECT_EQ(h->Align(), alTop);
}

// Sizing follows the distance from the press, not the cursor position, and a resize is reported
// when the width really changes.
TEST(HeaderControl, SizingByMouseIsClampedAndReported) {
  // Press on the divider of B (right edge at 110), move, release: widths the events saw.
  struct Case {
    int down, move, up;
    int width;
    std::vector<std::string> log;
  };
  // Pressing at 112, two pixels off the edge, and moving to 100 gives 60 - 12 = 48, then 60 - 22 =
  // 38 at 90. Moving from 110 to 130 gives 80, the maximum, so the release at 140 adds no second
  // resize. From 108 to 40 would be -8 and stops at the minimum 20. Without movement there is no
  // resize entry.
  const Case cases[] = {
      {110, 130, 140, 80, {"track0:B=60", "track1:B=80", "resize:B=80", "track2:B=80"}},
      {112, 100, 90, 38, {"track0:B=60", "track1:B=48", "resize:B=48", "track2:B=38", "resize:B=38"}},
      {108, 40, 40, 20, {"track0:B=60", "track1:B=20", "resize:B=20", "track2:B=20"}},
      {110, 110, 110, 60, {"track0:B=60", "track1:B=60", "track2:B=60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("down at " + std::to_string(c.down));
    HeaderLog log;
    // A fresh header per case, since the previous gesture has changed the width of B.
    auto h = MakeHeader(log);
    h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(c.down, 5));
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(c.move, 5));
    h->Perform(WM_LBUTTONUP, 0, At(c.up, 5));
    EXPECT_EQ(h->Sections()->Items(1)->Width(), c.width);
    EXPECT_EQ(log.log, c.log);
    // B starts at 50, so its right edge, where C begins, is 50 plus the new width.
    EXPECT_EQ(h->Sections()->Items(2)->Left(), 50 + c.width); // the next section follows
  }
}

// A click needs press and release in the same section. The second half turns on reordering, where
// the same kind of gesture becomes a drag.
TEST(HeaderControl, ClicksAndDragReorder) {
  struct Case {
    int down, up;
    bool allowClickB;
    std::vector<std::string> log;
  };
  // The press at 49 lies in the grab zone of A's right edge at 50, so it starts sizing and gives
  // track entries in place of a click. The press at 160 is beyond C, which ends at 150.
  const Case cases[] = {
      {20, 25, true, {"click:A"}},
      {20, 70, true, {}},  // released over another section
      {70, 75, false, {}}, // B does not take clicks
      {70, 75, true, {"click:B"}},
      {160, 165, true, {}},                                          // past the last section
      {49, 49, true, {"track0:A=50", "track1:A=50", "track2:A=50"}}, // a divider sizes instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.down) + "->" + std::to_string(c.up));
    HeaderLog log;
    auto h = MakeHeader(log);
    h->Sections()->Items(1)->SetAllowClick(c.allowClickB);
    h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(c.down, 5));
    if (!c.allowClickB) {
      EXPECT_EQ(h->PressedSection(), -1); // not even pressed
    }
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(c.up, 5));
    h->Perform(WM_LBUTTONUP, 0, At(c.up, 5));
    EXPECT_EQ(log.log, c.log);
    // After the release no section may stay pressed, whether or not a click came of it.
    EXPECT_EQ(h->PressedSection(), -1);
  }
  // Dragging a section onto another moves it there when allowed.
  for (bool allow : {false, true}) {
    HeaderLog log;
    log.allowDrag = allow;
    auto h = MakeHeader(log);
    // Without this switch, moving to another section merely drops the click, as the case from 20
    // to 70 shows.
    h->SetDragReorder(true);
    h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(60, 5));
    // The drag passes over B at 60 and ends over C at 130.
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(130, 5));
    h->Perform(WM_LBUTTONUP, 0, At(130, 5));
    // One entry for the whole gesture: B, which was merely passed, is not reported, and neither is
    // a click.
    EXPECT_EQ(log.log, std::vector<std::string>{"drag:A>C"});
    std::string order;
    for (int i = 0; i < 3; ++i) order += h->Sections()->Items(i)->Text();
    // When allowed, A takes the place of C and the other two move left, giving BCA. When refused,
    // the order stays.
    EXPECT_EQ(order, allow ? "BCA" : "ABC");
  }
}

// Covers the section under the mouse and sections painted by the program. Painting needs a visible
// form, which the first part does without.
TEST(HeaderControl, HotTrackAndOwnerDrawing) {
  TFormFixture f;
  HeaderLog log;
  auto h = MakeHeader(log);
  h->Perform(WM_MOUSEMOVE, 0, At(70, 5));
  EXPECT_EQ(h->HotSection(), -1); // only with HotTrack
  h->SetHotTrack(true);
  h->Perform(WM_MOUSEMOVE, 0, At(70, 5));
  EXPECT_EQ(h->HotSection(), 1);
  // 280 is past C's right edge at 150, so the hot section has to be dropped again.
  h->Perform(WM_MOUSEMOVE, 0, At(280, 5));
  EXPECT_EQ(h->HotSection(), -1);
  struct Drawer : TObject {
    std::vector<std::string> drawn;
    void Draw(TCustomHeaderControl*, TCustomHeaderSection* s, const TRect& r, bool pressed) {
      // Records the left edge of the rectangle handed over and the pressed state, which together
      // show how the content shifts while the button is down.
      drawn.push_back(s->Text() + "@" + std::to_string(r.Left) + (pressed ? " pressed" : ""));
    }
  } drawer;
  h->Sections()->Items(2)->SetStyle(hsOwnerDraw);
  h->OnDrawSection = TDrawSectionEvent::Bind<&Drawer::Draw>(&drawer);
  h->SetParent(f.form);
  f.form->Show();
  // grab() renders the widget at once, so the draw handler has run when it returns and no event
  // loop is needed.
  WidgetOf(h.get())->grab();
  // The handler may run more than once per grab, so the checks look at the last record and not at
  // the count.
  ASSERT_FALSE(drawer.drawn.empty());
  EXPECT_EQ(drawer.drawn.back(), "C@112"); // inside the section's raised edge
  drawer.drawn.clear();
  h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(130, 5));
  WidgetOf(h.get())->grab();
  ASSERT_FALSE(drawer.drawn.empty());
  // C begins at 110. Its content rectangle starts at 112 when raised and at 111 when pressed.
  EXPECT_EQ(drawer.drawn.back(), "C@111 pressed");
  h->Perform(WM_LBUTTONUP, 0, At(130, 5));
  // Drawing a section in the program doesn't stop it from taking clicks.
  EXPECT_EQ(log.log, std::vector<std::string>{"click:C"});
  // The header still holds a handler into drawer, which is destroyed before h, so it is taken off
  // the form first.
  h->SetParent(nullptr);
}

// Gives the sections settings that differ from what a new section has, so a value lost on the way
// can't be mistaken for a default.
TEST(HeaderControl, StreamsThroughFormText) {
  HeaderLog log;
  auto h = MakeHeader(log);
  h->SetName("Header1");
  h->SetHotTrack(true);
  h->Sections()->Items(0)->SetAlignment(taCenter);
  h->Sections()->Items(2)->SetStyle(hsOwnerDraw);
  h->Sections()->Items(2)->SetAllowClick(false);
  std::string text;
  std::unique_ptr<THeaderControl, FreeComponent> copy(TextRoundTrip(h.get(), &text));
  ASSERT_TRUE(copy) << text;
  // The sections are written as a collection inside the component, which form text shows between
  // angle brackets.
  EXPECT_NE(text.find("Sections = <"), std::string::npos) << text;
  EXPECT_TRUE(copy->HotTrack());
  ASSERT_EQ(copy->Sections()->Count(), 3);
  EXPECT_EQ(copy->Sections()->Items(0)->Alignment(), taCenter);
  EXPECT_EQ(copy->Sections()->Items(1)->Text(), "B");
  EXPECT_EQ(copy->Sections()->Items(1)->MaxWidth(), 80);
  EXPECT_EQ(copy->Sections()->Items(1)->MinWidth(), 20);
  EXPECT_EQ(copy->Sections()->Items(2)->Style(), hsOwnerDraw);
  EXPECT_FALSE(copy->Sections()->Items(2)->AllowClick());
  EXPECT_EQ(copy->Sections()->Items(2)->Width(), 40);
}

// ---- List view -------------------------------------------------------------------------------------

namespace {
// Records list view events and can refuse changes or edits. The tests steer it through its fields
// between steps.
struct ListLog : TObject {
  std::vector<std::string> log;
  // The item whose changes are refused. With refuseChange at -1 every kind of change to it is
  // refused; otherwise just the kind with that number.
  TListItem* refuse = nullptr;
  int refuseChange = -1;
  bool allowEdit = true;
  std::string editedTo;
  static std::string Name(TListItem* i) { return i ? i->Caption() : "nil"; }
  void Change(TObject*, TListItem* i, TItemChange c) {
    // The number is the kind of change. In the logs below 0 follows a caption, 1 an image index
    // and 2 a selection.
    log.push_back("change" + std::to_string(int(c)) + ":" + Name(i));
  }
  void Changing(TObject*, TListItem* i, TItemChange c, bool& allow) {
    // Touches the flag only to refuse, so the view's own default decides in the other cases.
    if (i == refuse && (refuseChange < 0 || refuseChange == int(c))) allow = false;
  }
  // Logs no name: the event comes while the item is being inserted, before the caller has set its
  // caption.
  void Insert(TObject*, TListItem*) { log.push_back("insert"); }
  void Deletion(TObject*, TListItem* i) { log.push_back("delete:" + Name(i)); }
  void Column(TObject*, TListColumn* c) { log.push_back("column:" + c->Caption()); }
  // Reverses the usual order on purpose, so a test can tell that the event was used and not the
  // built-in comparison.
  void Compare(TObject*, TListItem* a, TListItem* b, int, int& r) { r = -AnsiCompareStr(a->Caption(), b->Caption()); }
  void Editing(TObject*, TListItem* i, bool& allow) {
    log.push_back("editing:" + Name(i));
    allow = allowEdit;
  }
  void Edited(TObject*, TListItem* i, std::string& s) {
    // Logs the typed text before it is replaced, so the log shows what the view passed in and the
    // caption shows what was finally stored.
    log.push_back("edited:" + Name(i) + ">" + s);
    if (!editedTo.empty()) s = editedTo;
  }
};

// Builds a report view with columns 100, 60 and 80 wide, 240 in total, leaving free space to the
// right for the hit tests. A log, when given, must outlive the view.
std::unique_ptr<TListView, FreeComponent> MakeList(std::initializer_list<const char*> Captions,
                                                   ListLog* Log = nullptr) {
  std::unique_ptr<TListView, FreeComponent> lv(new TListView(nullptr));
  lv->SetBounds(0, 0, 300, 200);
  lv->SetViewStyle(vsReport);
  for (const char* c : {"Name", "Size", "Kind"}) lv->Columns()->Add()->SetCaption(c);
  lv->Columns()->Items(0)->SetWidth(100);
  lv->Columns()->Items(1)->SetWidth(60);
  lv->Columns()->Items(2)->SetWidth(80);
  int n = 0;
  for (const char* c : Captions) {
    TListItem* i = lv->Items()->Add();
    i->SetCaption(c);
    // The nth item gets n * 10 as its size text and n as its data. For the second caption "beta"
    // that is "20", "kind beta" and 2.
    i->SubItems()->Add(std::to_string(++n * 10));
    i->SubItems()->Add(std::string("kind ") + c);
    // The pointer carries a plain number, so there is nothing to free. It also records the
    // original order, which the sorting and searching tests rely on.
    i->SetData(reinterpret_cast<void*>(intptr_t(n)));
  }
  // Bound last, so filling the list leaves the log empty. OnCompare is not bound here because it
  // would change how the list sorts.
  if (Log) {
    lv->OnChange = TLVChangeEvent::Bind<&ListLog::Change>(Log);
    lv->OnChanging = TLVChangingEvent::Bind<&ListLog::Changing>(Log);
    lv->OnInsert = TLVDeletedEvent::Bind<&ListLog::Insert>(Log);
    lv->OnDeletion = TLVDeletedEvent::Bind<&ListLog::Deletion>(Log);
    lv->OnColumnClick = TLVColumnClickEvent::Bind<&ListLog::Column>(Log);
    lv->OnEditing = TLVEditingEvent::Bind<&ListLog::Editing>(Log);
    lv->OnEdited = TLVEditedEvent::Bind<&ListLog::Edited>(Log);
  }
  return lv;
}

std::string Captions(TCustomListView* lv) {
  std::string s;
  for (int i = 0; i < lv->Items()->Count(); ++i) s += (i ? "," : "") + lv->Items()->Item(i)->Caption();
  return s;
}
// One digit per item in index order: "0010" means that just the third of four items is selected.
std::string SelectedSet(TCustomListView* lv) {
  std::string s;
  for (int i = 0; i < lv->Items()->Count(); ++i) s += lv->Items()->Item(i)->Selected() ? "1" : "0";
  return s;
}
// Client point in the middle of a row's first column.
TPoint RowPoint(TCustomListView* lv, int Row, int X = 30) {
  // Skips the 2 pixel border and the header, then goes half a row into the wanted row. Row counts
  // from the top row shown, so it equals the item index while the list is not scrolled. The
  // default X lies inside the 100 pixel first column.
  return {X, 2 + lv->HeaderHeight() + Row * lv->RowHeight() + lv->RowHeight() / 2};
}
} // namespace

// Follows the item list through insertion, deletion, copying and clearing, and checks that the
// view drops its own references to an item that goes away.
TEST(ListView, ItemsAddInsertDeleteAndEvents) {
  ListLog log;
  auto lv = MakeList({"alpha", "beta"}, &log);
  EXPECT_EQ(lv->Width(), 300);
  TListItem* mid = lv->Items()->Insert(1);
  EXPECT_EQ(log.log, std::vector<std::string>{"insert"});
  mid->SetCaption("mid");
  EXPECT_EQ(Captions(lv.get()), "alpha,mid,beta");
  EXPECT_EQ(mid->Index(), 1);
  EXPECT_EQ(lv->Items()->IndexOf(mid), 1);
  EXPECT_EQ(mid->ListView(), lv.get());
  // With three items the valid indexes are 0 to 2, so 3 is the first one refused.
  EXPECT_THROW(lv->Items()->Item(3), EListError);
  EXPECT_THROW(lv->Items()->Insert(5), EListError);

  mid->SetFocused(true);
  mid->SetSelected(true);
  // Setting the focus and the selection has logged changes of its own; they are dropped so that
  // the deletion can be checked alone.
  log.log.clear();
  mid->Delete();
  // Deleting a focused and selected item reports the deletion only, with no state change before
  // it.
  EXPECT_EQ(log.log, std::vector<std::string>{"delete:mid"});
  EXPECT_EQ(lv->ItemFocused(), nullptr); // the focus went with the item
  EXPECT_EQ(lv->Selected(), nullptr);
  // Makes a new item at index 0 with the caption and subitems of the given one, which moves to
  // index 1.
  TListItem* copy = lv->Items()->AddItem(lv->Items()->Item(0), 0);
  EXPECT_EQ(Captions(lv.get()), "alpha,alpha,beta");
  EXPECT_EQ(copy->SubItems()->Get(1), "kind alpha");
  log.log.clear();
  lv->Items()->Clear();
  EXPECT_EQ(log.log, (std::vector<std::string>{"delete:beta", "delete:alpha", "delete:alpha"})); // last first
  EXPECT_EQ(lv->Items()->Count(), 0);
}

// Goes through the ways to order the list: built-in text order, the compare event, a routine
// passed in, and a sort type that keeps the order up to date.
TEST(ListView, SortingByCaptionCompareEventAndCustomProc) {
  ListLog log;
  auto lv = MakeList({"pear", "Apple", "fig", "apple"});
  EXPECT_TRUE(lv->AlphaSort());
  // Case-sensitive by the locale: lower case before upper case of the same letter.
  EXPECT_EQ(Captions(lv.get()), "apple,Apple,fig,pear");
  lv->OnCompare = TLVCompareEvent::Bind<&ListLog::Compare>(&log);
  lv->AlphaSort();
  EXPECT_EQ(Captions(lv.get()), "pear,fig,Apple,apple");
  // A sort routine of the program, by the data value; lParam reaches it.
  static intptr_t seen = 0;
  // The lambda captures nothing and hands the value out through the static variable.
  lv->CustomSort(
      [](TListItem* a, TListItem* b, intptr_t p) {
        seen = p;
        // The data values are 1 to 4 in the order of creation, so this brings back the original
        // order and the subtraction can't overflow.
        return int(intptr_t(a->Data()) - intptr_t(b->Data()));
      },
      77);
  EXPECT_EQ(Captions(lv.get()), "pear,Apple,fig,apple");
  EXPECT_EQ(seen, 77);
  // Sorted by text, the list stays sorted as captions change and items come.
  lv->OnCompare = TLVCompareEvent();
  // Sorts at once, without a call to AlphaSort. The event was cleared just before; otherwise its
  // reversed order would be used.
  lv->SetSortType(stText);
  EXPECT_EQ(Captions(lv.get()), "apple,Apple,fig,pear");
  // Item 3 is "pear". As "banana" it moves to index 2 immediately, so an index taken before a
  // caption change may name another item afterwards.
  lv->Items()->Item(3)->SetCaption("banana");
  EXPECT_EQ(Captions(lv.get()), "apple,Apple,banana,fig");
  // The item is added without a caption and finds its place when the caption is set.
  lv->Items()->Add()->SetCaption("avocado");
  EXPECT_EQ(Captions(lv.get()), "apple,Apple,avocado,banana,fig");
}

// Covers the rules for one or several selected items, the single focus, and what remains when the
// changing event says no.
TEST(ListView, SelectionFocusAndRefusedChanges) {
  ListLog log;
  auto lv = MakeList({"a", "b", "c", "d"}, &log);
  TListItems* it = lv->Items();
  // Single selection: selecting one deselects the other.
  it->Item(0)->SetSelected(true);
  it->Item(2)->SetSelected(true);
  EXPECT_EQ(SelectedSet(lv.get()), "0010");
  EXPECT_EQ(lv->SelCount(), 1);
  lv->SetMultiSelect(true);
  it->Item(0)->SetSelected(true);
  it->Item(3)->SetSelected(true);
  // Switching to multiple selection keeps c selected, and a and d join it.
  EXPECT_EQ(SelectedSet(lv.get()), "1011");
  // Selected() gives the first selected item by index, not the one selected last; d was the last
  // here.
  EXPECT_EQ(lv->Selected(), it->Item(0));
  EXPECT_EQ(lv->GetNextItem(nullptr, sdAll, TItemStates{isSelected}), it->Item(0));
  // The search begins after the given item, so a, although selected, is not found again. A null
  // start, as in the line above, begins at the top.
  EXPECT_EQ(lv->GetNextItem(it->Item(0), sdAll, TItemStates{isSelected}), it->Item(2));
  // An empty set of states asks for nothing, so the direct neighbour in that direction matches.
  EXPECT_EQ(lv->GetNextItem(it->Item(1), sdBelow, TItemStates{}), it->Item(2));
  EXPECT_EQ(lv->GetNextItem(it->Item(1), sdAbove, TItemStates{}), it->Item(0));
  // Passing null clears the whole selection, even with several items selected.
  lv->SetSelected(nullptr);
  EXPECT_EQ(SelectedSet(lv.get()), "0000");
  EXPECT_EQ(lv->SelCount(), 0);
  // Only one item has the focus.
  lv->SetItemFocused(it->Item(1));
  it->Item(3)->SetFocused(true);
  EXPECT_FALSE(it->Item(1)->Focused());
  EXPECT_EQ(lv->ItemFocused(), it->Item(3));
  lv->SetItemFocused(nullptr);
  EXPECT_EQ(lv->ItemFocused(), nullptr);
  EXPECT_FALSE(it->Item(3)->Focused());

  // OnChanging refuses: nothing changes and OnChange stays quiet.
  log.refuse = it->Item(1);
  // refuseChange is still -1 here, so the selection, caption, image and check mark of b are all
  // refused.
  log.log.clear();
  it->Item(1)->SetSelected(true);
  it->Item(1)->SetCaption("B");
  it->Item(1)->SetImageIndex(4);
  it->Item(1)->SetChecked(true);
  EXPECT_FALSE(it->Item(1)->Selected());
  EXPECT_EQ(it->Item(1)->Caption(), "b");
  EXPECT_EQ(it->Item(1)->ImageIndex(), -1);
  EXPECT_FALSE(it->Item(1)->Checked());
  EXPECT_TRUE(log.log.empty());
  // Refusing only text changes lets the others through, each reported with its kind.
  log.refuseChange = int(ctText);
  it->Item(1)->SetCaption("B");
  it->Item(1)->SetImageIndex(4);
  it->Item(1)->SetSelected(true);
  // The caption is refused again, so the names still read "b", while the image and then the
  // selection get through.
  EXPECT_EQ(log.log, (std::vector<std::string>{"change1:b", "change2:b"}));
  // A refused deselection keeps a single-select view from taking another item.
  lv->SetMultiSelect(false);
  // b is the one selected item at this point and now refuses changes of state, including losing
  // the selection.
  log.refuseChange = int(ctState);
  it->Item(2)->SetSelected(true);
  // Both b and c are marked: the refusal keeps b selected, and c is selected all the same.
  EXPECT_EQ(SelectedSet(lv.get()), "0110"); // b could not let go
}

// Plays mouse and key input against one list. The steps build on each other, because the range
// anchor, focus and selection carry over.
TEST(ListView, MouseSelectionInReportView) {
  auto lv = MakeList({"a", "b", "c", "d", "e"});
  lv->SetMultiSelect(true);
  auto click = [&](int row, UINT keys) {
    TPoint p = RowPoint(lv.get(), row);
    // The modifier keys travel in the message itself, so the real keyboard state doesn't matter.
    lv->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(p.X, p.Y));
    lv->Perform(WM_LBUTTONUP, keys, At(p.X, p.Y));
  };
  struct Step {
    int row;
    UINT keys;
    const char* sel;
    int focus;
  };
  // Row 1 sets the anchor, and Shift on row 3 selects 1 to 3. Ctrl adds row 0 and then takes row 2
  // out. A plain click on row 4 starts over with a new anchor, so Shift on row 2 selects upwards,
  // 2 to 4.
  const Step
      steps
          [] =
              {
                  {1, 0, "01000", 1},          {3, MK_SHIFT, "01110", 3}, {0, MK_CONTROL, "11110", 0},
                  {2, MK_CONTROL, "11010", 2}, {4, 0, "00001", 4},        {2, MK_SHIFT, "00111", 2},
                  {9, 0, "00000", 2}, // below the items: nothing selected, the focus stays
              };
  for (const Step& s : steps) {
    SCOPED_TRACE("row " + std::to_string(s.row));
    click(s.row, s.keys);
    EXPECT_EQ(SelectedSet(lv.get()), s.sel);
    EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(s.focus));
  }
  // Keys move the focus and the selection.
  lv->Perform(WM_KEYDOWN, VK_HOME, 0);
  // Home selects the first item although nothing was selected before.
  EXPECT_EQ(SelectedSet(lv.get()), "10000");
  lv->Perform(WM_KEYDOWN, VK_DOWN, 0);
  lv->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(2));
  EXPECT_EQ(SelectedSet(lv.get()), "00100");
  // Check boxes toggle with a click on the box and with space.
  lv->SetCheckboxes(true);
  // X = 6 lands on the check box at the left edge of the row in place of the default 30.
  TPoint p = RowPoint(lv.get(), 1, 6);
  lv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(p.X, p.Y));
  // The box toggles on the press already; no release has been sent.
  EXPECT_TRUE(lv->Items()->Item(1)->Checked());
  lv->Perform(WM_KEYDOWN, VK_SPACE, 0);
  // Space acts on the focused item. That is still item 2, so the click on the box of item 1 did
  // not move the focus.
  EXPECT_TRUE(lv->Items()->Item(2)->Checked());
}

// Checks both searches from different starting points; -1 stands for nothing found.
TEST(ListView, FindCaptionAndFindData) {
  auto lv = MakeList({"Apple", "apricot", "Banana", "apple", "cherry"});
  auto idx = [](TListItem* i) { return i ? i->Index() : -1; };
  struct FC {
    int start;
    const char* value;
    bool partial, inclusive, wrap;
    int found;
  };
  // From 3, "apple" skips its own item and finds nothing until wrapping leads to item 0. A start
  // of -1 lies before the list, so item 0 is found without the inclusive flag. "kiwi" shows that a
  // wrapping search also ends when nothing matches.
  const FC fc[] = {
      {0, "ap", true, false, false, 1}, // item 0 is skipped although it starts with "ap"
      {0, "ap", true, true, false, 0},       {1, "apple", false, false, false, 3}, // without regard to case
      {3, "apple", false, false, false, -1}, {3, "apple", false, false, true, 0},  {4, "ban", true, false, true, 2},
      {-1, "APPLE", false, false, false, 0}, {2, "kiwi", true, true, true, -1},
  };
  for (const FC& c : fc) {
    SCOPED_TRACE(std::string(c.value) + " from " + std::to_string(c.start));
    EXPECT_EQ(idx(lv->FindCaption(c.start, c.value, c.partial, c.inclusive, c.wrap)), c.found);
  }
  // Data values are 1..5 in order.
  auto d = [](int v) { return reinterpret_cast<void*>(intptr_t(v)); };
  struct FD {
    int start;
    int value;
    bool inclusive, wrap;
    int found;
  };
  // Value 3 sits at index 2, so starting there finds it only when inclusive; wrapping does not
  // come back to it. Value 2 at index 1 is reached from 3 by wrapping.
  const FD fd[] = {
      {0, 3, false, false, 2}, {2, 3, true, false, 2},  {2, 3, false, false, -1},
      {2, 3, false, true, -1}, {3, 2, false, true, 1},  {4, 9, false, true, -1},
      {4, 9, true, true, -1},  {0, 1, false, true, -1}, // the wrap stops before StartIndex
  };
  for (const FD& c : fd) {
    SCOPED_TRACE(std::to_string(c.value) + " from " + std::to_string(c.start));
    EXPECT_EQ(idx(lv->FindData(c.start, d(c.value), c.inclusive, c.wrap)), c.found);
  }
}

// Row and header heights depend on the font, so the expected positions are computed from the
// measured values. Fourteen items are meant to be more than the view can show at once.
TEST(ListView, HitTestingRowsAndScrolling) {
  auto lv = MakeList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"});
  int rh = lv->RowHeight(), hh = lv->HeaderHeight();
  ASSERT_GT(rh, 0);
  ASSERT_GT(hh, 0);
  auto at = [&](int x, int y) {
    TListItem* i = lv->GetItemAt(x, y);
    return i ? i->Index() : -1;
  };
  int top = 2 + hh;
  struct Case {
    int x, y;
    int row;
  };
  // The second and third cases lie on either side of a row boundary: top + rh - 1 is the last
  // pixel of row 0 and top + rh the first of row 1.
  const Case cases[] = {
      {10, top + 1, 0},          {10, top + rh - 1, 0}, {10, top + rh, 1},
      {10, top + 3 * rh + 2, 3}, {10, top - 2, -1}, // on the header
      {150, top + 1, -1},                           // second column: only the first column hits without row select
      {290, top + 1, -1},                           // past the columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(at(c.x, c.y), c.row);
  }
  lv->SetRowSelect(true);
  // With row select a hit counts across the columns, which end at 242 with the border, so 290
  // still misses.
  EXPECT_EQ(at(150, top + 1), 0);
  EXPECT_EQ(at(290, top + 1), -1);
  lv->SetShowColumnHeaders(false);
  EXPECT_EQ(lv->HeaderHeight(), 0);
  // Without the header the rows start right after the border, so y = 3 is already in row 0.
  EXPECT_EQ(at(10, 3), 0);
  lv->SetShowColumnHeaders(true);

  int rows = lv->VisibleRowCount();
  // The height loses 2 pixels of border at the top and bottom and the header. The division drops a
  // row that would be cut off.
  EXPECT_EQ(rows, (200 - 4 - hh) / rh);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(0));
  lv->Scroll(0, 3 * rh + rh / 2); // whole rows
  // Three and a half rows move the list by three.
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(3));
  EXPECT_EQ(at(10, top + 1), 3);
  lv->Scroll(0, -100 * rh);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(0));
  lv->Items()->Item(13)->MakeVisible(false);
  // The view scrolls just far enough: with item 13 as the last full row, the top row is 13 - rows
  // + 1, which is 14 - rows.
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(14 - rows));
  TRect r = lv->Items()->Item(13)->DisplayRect(drBounds);
  // 198 is the view's height of 200 less the bottom border.
  EXPECT_LE(r.Bottom, 198);
  lv->Scroll(0, 1000 * rh);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(14 - rows)); // not past the end
  lv->SetViewStyle(vsIcon);
  // The icon view has no rows to count from, so there is neither a top item nor a number of rows.
  EXPECT_EQ(lv->TopItem(), nullptr);
  EXPECT_EQ(lv->VisibleRowCount(), 0);
}

// Items run down a column and then continue in the next, so the item at index rows is the first of
// the second column. The end of the test needs the 16 items to fill exactly two columns, which
// takes at least 8 rows.
TEST(ListView, ListViewFillsColumnsTopToBottom) {
  auto lv = MakeList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"});
  lv->SetViewStyle(vsList);
  int rows = lv->VisibleRowCount();
  ASSERT_GT(rows, 1);
  ASSERT_LT(rows, 16);
  // 200 less both borders; this view takes nothing off for a header.
  EXPECT_EQ(rows, 196 / lv->RowHeight());
  TRect r0 = lv->Items()->Item(0)->DisplayRect(drBounds), r1 = lv->Items()->Item(1)->DisplayRect(drBounds);
  TRect rNext = lv->Items()->Item(rows)->DisplayRect(drBounds);
  EXPECT_EQ(r1.Left, r0.Left);
  EXPECT_EQ(r1.Top, r0.Bottom);
  EXPECT_EQ(rNext.Top, r0.Top); // the next column
  EXPECT_EQ(rNext.Left, r0.Right);
  EXPECT_EQ(lv->GetItemAt(rNext.Left + 2, rNext.Top + 2), lv->Items()->Item(rows));
  // Arrow keys go down a column and across to the next one.
  lv->Items()->Item(0)->SetFocused(true);
  lv->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  // Right keeps the place within the column, so the index grows by the number of rows.
  EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(rows));
  lv->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(rows + 1));
  // Scrolling is by columns; the top item is the first of the first column shown.
  lv->Scroll(1, 0);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(0)); // both columns fit: nothing to scroll
  // Leaves room for one full column, so there is now something to scroll to.
  lv->SetWidth(r0.Width() + 10);
  // One step to the right moves a whole column; the vertical part has no effect in this view.
  lv->Scroll(1, 50);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(rows));
  EXPECT_EQ(lv->Items()->Item(rows)->DisplayRect(drBounds).Left, 2);
  lv->Scroll(5, 0);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(rows)); // not past the last column
}

// Positions come from the grid until the program sets one, and arranging puts that item back.
TEST(ListView, IconViewsArrangeOnTheGrid) {
  auto lv = MakeList({"a", "b", "c", "d", "e"});
  lv->SetViewStyle(vsIcon);
  TPoint p0 = lv->Items()->Item(0)->Position(), p1 = lv->Items()->Item(1)->Position();
  EXPECT_EQ(p0.Y, p1.Y); // rows first at the top arrangement
  EXPECT_GT(p1.X, p0.X);
  lv->IconOptions()->SetArrangement(iaLeft);
  // Read again because p1 is a copy and does not follow the new arrangement.
  p1 = lv->Items()->Item(1)->Position();
  EXPECT_EQ(p1.X, p0.X); // columns first at the left arrangement
  EXPECT_GT(p1.Y, p0.Y);
  lv->Items()->Item(4)->SetPosition({200, 3});
  EXPECT_EQ(lv->Items()->Item(4)->Position(), (TPoint{200, 3}));
  TRect r = lv->Items()->Item(4)->DisplayRect(drBounds);
  TListItem* hit = lv->GetItemAt(r.Left + 3, r.Top + 3);
  EXPECT_EQ(hit, lv->Items()->Item(4));
  EXPECT_EQ(lv->GetNearestItem({r.Left + 1, r.Top + 1}, sdAll), lv->Items()->Item(4));
  lv->Arrange(arDefault);
  // Arranging discards the position set by hand.
  EXPECT_NE(lv->Items()->Item(4)->Position(), (TPoint{200, 3}));
  // The options need a view to act on, so creating them without one throws.
  EXPECT_THROW(TIconOptions(nullptr), Exception);
}

// Covers the fixed alignment of the first column, widths given as special values, width limits,
// the column that fills the rest, and the header under the mouse.
TEST(ListView, ColumnsWidthsAlignmentAndClicks) {
  ListLog log;
  auto lv = MakeList({"short", "a much longer caption"}, &log);
  TListColumns* cols = lv->Columns();
  cols->Items(0)->SetAlignment(taRightJustify);
  EXPECT_EQ(cols->Items(0)->Alignment(), taLeftJustify); // the first column stays left-aligned
  cols->Items(1)->SetAlignment(taRightJustify);
  EXPECT_EQ(cols->Items(1)->Alignment(), taRightJustify);
  // As wide as the widest text, or the header caption when that is wider.
  cols->Items(0)->SetWidth(ColumnTextWidth);
  // Width() returns the special value as it was set; RealWidth() is the measured width in pixels.
  EXPECT_EQ(cols->Items(0)->Width(), ColumnTextWidth);
  EXPECT_GE(cols->Items(0)->RealWidth(), lv->StringWidth("a much longer caption"));
  cols->Items(2)->SetCaption("A very very wide column heading");
  cols->Items(2)->SetWidth(ColumnHeaderWidth);
  EXPECT_GE(cols->Items(2)->RealWidth(), lv->StringWidth("A very very wide column heading"));
  cols->Items(2)->SetWidth(ColumnTextWidth);
  // Sized by its items alone, the column follows "kind a much longer caption", which is narrower
  // than the heading.
  EXPECT_LT(cols->Items(2)->RealWidth(), lv->StringWidth("A very very wide column heading"));
  // Limits and the auto-sized column taking the rest.
  cols->Items(1)->SetMaxWidth(40);
  EXPECT_EQ(cols->Items(1)->Width(), 40);
  // A maximum of 0 means no limit. It is lifted here so that the minimum of 45 can take effect
  // over the earlier 40.
  cols->Items(1)->SetMaxWidth(0);
  cols->Items(1)->SetMinWidth(45);
  EXPECT_EQ(cols->Items(1)->Width(), 45);
  cols->Items(1)->SetWidth(10);
  EXPECT_EQ(cols->Items(1)->Width(), 45);
  cols->Items(0)->SetWidth(100);
  cols->Items(2)->SetWidth(50);
  cols->Items(2)->SetAutoSize(true);
  // The inside of the view is 300 - 4 = 296 wide, so 151 remain for the last column. The 50 set
  // before no longer counts.
  EXPECT_EQ(cols->Items(2)->RealWidth(), 296 - 100 - 45);
  EXPECT_EQ(lv->ColumnLeft(2), 2 + 145);
  // Clicks on the header: the column, unless clicks are off; a divider sizes instead.
  int y = 4;
  // x = 120 is inside the second column, which runs from 102 to 147 with the border, and clear of
  // its dividers.
  lv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(120, y));
  lv->Perform(WM_LBUTTONUP, 0, At(120, y));
  EXPECT_EQ(log.log, std::vector<std::string>{"column:Size"});
  lv->SetColumnClick(false);
  lv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(20, y));
  EXPECT_EQ(log.log.size(), 1u);
  // The first column's right edge is at 2 + 100 = 102. Dragging it by 30 gives 130, so sizing
  // works even with column clicks turned off.
  lv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(102, y));
  lv->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(132, y));
  lv->Perform(WM_LBUTTONUP, 0, At(132, y));
  EXPECT_EQ(cols->Items(0)->Width(), 130);
}

// Goes through the ways an edit can end: Enter, Escape, a call to EndEdit, and deletion of the
// item. The view sits on a form because the edit box is a control of its own.
TEST(ListView, EditingCaptions) {
  TFormFixture f;
  ListLog log;
  auto lv = MakeList({"one", "two"}, &log);
  lv->SetParent(f.form);
  TListItem* two = lv->Items()->Item(1);
  log.allowEdit = false;
  EXPECT_FALSE(two->EditCaption());
  EXPECT_FALSE(lv->IsEditing());
  log.allowEdit = true;
  // Drops the entry of the refused attempt, so the log below starts with the first edit that
  // opened.
  log.log.clear();
  ASSERT_TRUE(two->EditCaption());
  ASSERT_TRUE(lv->IsEditing());
  EXPECT_EQ(lv->EditBox()->Text(), "two");
  lv->EditBox()->SetText("zwei");
  lv->EditBox()->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(lv->IsEditing());
  EXPECT_EQ(two->Caption(), "zwei");
  // Escape leaves the caption; OnEdited may change the text that is stored.
  ASSERT_TRUE(two->EditCaption());
  lv->EditBox()->SetText("drei");
  lv->EditBox()->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(two->Caption(), "zwei");
  log.editedTo = "THREE";
  ASSERT_TRUE(two->EditCaption());
  lv->EditBox()->SetText("drei");
  // Ends the edit from code and stores the text, as Enter does.
  lv->EndEdit(true);
  EXPECT_EQ(two->Caption(), "THREE");
  // A stored edit logs the start, the typed text under the old caption, and then the change under
  // the new one. The cancelled edit leaves just its start, the second "editing:zwei". The last
  // change reads THREE because the handler replaced "drei".
  EXPECT_EQ(log.log, (std::vector<std::string>{"editing:two", "edited:two>zwei", "change0:zwei", "editing:zwei",
                                               "editing:zwei", "edited:zwei>drei", "change0:THREE"}));
  // Deleting the item being edited ends the edit without storing.
  ASSERT_TRUE(two->EditCaption());
  two->Delete();
  EXPECT_FALSE(lv->IsEditing());
  lv->SetReadOnly(true);
  EXPECT_FALSE(lv->Items()->Item(0)->EditCaption());
  lv->SetParent(nullptr);
}

// First checks a whole view as form text, then the item data on its own, byte by byte and with
// damaged input.
TEST(ListView, StreamsItemsAndColumnsThroughFormText) {
  auto lv = MakeList({"first", "second", "third"});
  lv->SetName("ListView1");
  lv->SetMultiSelect(true);
  lv->SetGridLines(true);
  lv->SetSortType(stNone);
  lv->Columns()->Items(1)->SetAlignment(taRightJustify);
  // A special width has to come back as the same special value, not as the pixels it measured to.
  lv->Columns()->Items(2)->SetWidth(ColumnHeaderWidth);
  lv->Items()->Item(0)->SetImageIndex(3);
  lv->Items()->Item(1)->SetStateIndex(1);
  // MakeList gives each item two subitems, so this is a third, longer than the columns need, with
  // letters outside ASCII.
  lv->Items()->Item(2)->SubItems()->Add("Grüße");
  lv->IconOptions()->SetArrangement(iaLeft);
  std::string text;
  std::unique_ptr<TListView, FreeComponent> copy(TextRoundTrip(lv.get(), &text));
  ASSERT_TRUE(copy) << text;
  for (const char* s : {"Items.Data = {", "WidthType = (", "ViewStyle = vsReport", "IconOptions.Arrangement = iaLeft",
                        "MultiSelect = True", "Alignment = taRightJustify"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  EXPECT_EQ(Captions(copy.get()), "first,second,third");
  ASSERT_EQ(copy->Columns()->Count(), 3);
  EXPECT_EQ(copy->Columns()->Items(0)->Width(), 100);
  EXPECT_EQ(copy->Columns()->Items(2)->Width(), ColumnHeaderWidth);
  EXPECT_EQ(copy->Columns()->Items(1)->Alignment(), taRightJustify);
  EXPECT_EQ(copy->Items()->Item(0)->ImageIndex(), 3);
  EXPECT_EQ(copy->Items()->Item(1)->StateIndex(), 1);
  // The data number is stored with the item, so it survives the trip as well.
  EXPECT_EQ(copy->Items()->Item(1)->Data(), reinterpret_cast<void*>(intptr_t(2)));
  ASSERT_EQ(copy->Items()->Item(2)->SubItems()->Count(), 3);
  EXPECT_EQ(copy->Items()->Item(2)->SubItems()->Get(2), "Grüße");
  EXPECT_TRUE(copy->MultiSelect());
  EXPECT_TRUE(copy->GridLines());
  EXPECT_EQ(copy->IconOptions()->Arrangement(), iaLeft);

  // The stored item data: exact layout, and damaged data is refused whole.
  TListView one(nullptr);
  TListItem* i = one.Items()->Add();
  i->SetCaption("ab");
  i->SubItems()->Add("c");
  TStringStream data;
  one.Items()->WriteData(&data);
  // The length is passed explicitly because the text contains zero bytes, which would otherwise
  // end it early. The literal is split because "\x02ab" in one piece would be read as a single hex
  // escape.
  const std::string expect(
      "\x21\0\0\0\x01\0\0\0"
      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0"
      "\x02"
      "ab"
      "\x01"
      "c",
      33);
  EXPECT_EQ(data.DataString(), expect);
  // A cut at 4 keeps the old size and fails for lack of data. The longer cuts get a matching size
  // in the first byte, so the reader gets past that check and must notice the missing bytes
  // itself.
  for (size_t cut : {size_t(4), size_t(12), size_t(28), size_t(30), size_t(32)}) {
    std::string bad = expect.substr(0, cut);
    if (cut >= 8) bad[0] = char(cut); // a size that matches what is there
    TStringStream in(bad);
    EXPECT_THROW(one.Items()->ReadData(&in), EReadError) << cut;
  }
  std::string huge = expect;
  // Changes the count from 1 to 127 while the total size stays correct, so the count has to be
  // checked against the data.
  huge[4] = '\x7F'; // more items than the bytes can hold
  TStringStream in(huge);
  EXPECT_THROW(one.Items()->ReadData(&in), EReadError);
  // Every failed read above ran on the same view, so its one item shows that nothing is replaced
  // before the data has proved good.
  ASSERT_EQ(one.Items()->Count(), 1); // the items stay as they were
  EXPECT_EQ(one.Items()->Item(0)->Caption(), "ab");
}

// Separates two things: the highlight on an item, which goes out when the drag leaves, and the
// item the view remembers as the last target.
TEST(ListView, DragHighlightFollowsAcceptedDragsAndIsRememberedWhenItLeaves) {
  struct Target : TObject {
    bool accept = true;
    void Over(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = accept; }
  } target;
  auto lv = MakeList({"a", "b", "c"});
  lv->OnDragOver = TDragOverEvent::Bind<&Target::Over>(&target);
  TObject source;
  // Sends one drag step over the given row and returns whether the handler accepted it.
  auto over = [&](int Row, TDragState State) {
    TPoint p = RowPoint(lv.get(), Row);
    bool accept = false;
    lv->DragOver(&source, p.X, p.Y, State, accept);
    return accept;
  };
  EXPECT_TRUE(over(1, dsDragEnter));
  EXPECT_EQ(lv->DropTarget(), lv->Items()->Item(1));
  over(2, dsDragMove);
  EXPECT_TRUE(lv->Items()->Item(2)->DropTarget());
  EXPECT_FALSE(lv->Items()->Item(1)->DropTarget()); // one highlight at a time
  target.accept = false;
  over(0, dsDragMove);
  EXPECT_EQ(lv->DropTarget(), nullptr); // a refused drag lights nothing
  target.accept = true;
  over(0, dsDragMove);
  over(0, dsDragLeave);
  // The item itself is no longer highlighted, yet the view still names it in the next line.
  EXPECT_FALSE(lv->Items()->Item(0)->DropTarget());
  EXPECT_EQ(lv->DropTarget(), lv->Items()->Item(0)); // remembered after leaving
  over(1, dsDragEnter);
  TPoint p = RowPoint(lv.get(), 1);
  lv->DragDrop(&source, p.X, p.Y);
  EXPECT_EQ(lv->DropTarget(), nullptr); // a drop forgets it
  over(2, dsDragMove);
  over(2, dsDragLeave);
  // The view must let go of the item here, or DropTarget() would return a pointer to a freed one.
  lv->Items()->Delete(2);
  EXPECT_EQ(lv->DropTarget(), nullptr); // nor is a deleted item remembered
}

// The handler destroys the view in the middle of Items()->Delete, so that call has to return
// without touching the view again.
TEST(ListView, AViewFreedByItsDeletionEventIsLeftAlone) {
  struct Closer : TObject {
    TListView* view = nullptr;
    int calls = 0;
    void Deletion(TObject*, TListItem*) {
      ++calls;
      if (view) {
        TListView* v = view;
        // Cleared before Free(), because freeing the view can report its remaining items through
        // this same handler, which must not free it twice.
        view = nullptr;
        v->Free();
      }
    }
  } closer;
  auto lv = MakeList({"a", "b", "c"});
  // The handler frees the view, so the smart pointer has to give it up first. After the Delete
  // call below, v points to nothing valid.
  TListView* v = lv.release();
  closer.view = v;
  v->OnDeletion = TLVDeletedEvent::Bind<&Closer::Deletion>(&closer);
  v->Items()->Delete(1);
  // Null shows that the handler ran and freed the view.
  EXPECT_EQ(closer.view, nullptr);
  // The count is open upwards because the items freed along with the view may be reported too.
  EXPECT_GE(closer.calls, 1);
}
