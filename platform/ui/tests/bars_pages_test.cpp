// Progress and track bars: their window messages, ranges, keys and streaming.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/progressbar.h"
#include "ui/trackbar.h"
#include "ui/updown.h"
#include "ui/pagecontrol.h"
#include "rtl/filer.h"

namespace {
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
template <class T>
T* RoundTrip(T* c) {
  TMemoryStream ms;
  WriteComponentToStream(&ms, c);
  ms.SetPosition(0);
  return dynamic_cast<T*>(ReadComponentFromStream(&ms, nullptr));
}
} // namespace

TEST(ProgressBar, MessagesClampStepAndWrap) {
  TProgressBar pb(nullptr);
  EXPECT_EQ(pb.Min(), 0);
  EXPECT_EQ(pb.Max(), 100);
  EXPECT_EQ(pb.Step(), 10);
  // Each step of the table: message, wParam, lParam, expected result, position afterwards.
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT result;
    int pos;
  };
  const Case cases[] = {
      {PBM_SETPOS, 40, 0, 0, 40},
      {PBM_SETPOS, 500, 0, 40, 100},                 // clamped to Max
      {PBM_SETPOS, WPARAM(intptr_t(-3)), 0, 100, 0}, // and to Min
      {PBM_DELTAPOS, 25, 0, 0, 25},
      {PBM_SETSTEP, 30, 0, 10, 25}, // answers the old step
      {PBM_STEPIT, 0, 0, 25, 55},
      {PBM_STEPIT, 0, 0, 55, 85},
      {PBM_STEPIT, 0, 0, 85, 15},      // past the end it starts over
      {PBM_DELTAPOS, 200, 0, 15, 100}, // a delta does not wrap
      {PBM_GETPOS, 0, 0, 100, 100},
      {PBM_SETRANGE, 0, LPARAM((50 << 16) | 10), (100 << 16) | 0, 50}, // position follows into the range
      {PBM_GETRANGE, 1, 0, 10, 50},
      {PBM_GETRANGE, 0, 0, 50, 50},
      {PBM_SETRANGE32, WPARAM(intptr_t(-1000)), LPARAM(200000), (50 << 16) | 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "msg " << std::hex << c.msg << std::dec << " w " << intptr_t(c.w));
    EXPECT_EQ(pb.Perform(c.msg, c.w, c.l), c.result);
    EXPECT_EQ(pb.Position(), c.pos);
  }
  EXPECT_EQ(pb.Min(), -1000);
  EXPECT_EQ(pb.Max(), 200000); // the 32-bit range is not cut to 16 bits

  pb.SetParams(0, 10);
  pb.SetStep(-4);
  pb.SetPosition(2);
  pb.StepIt();
  EXPECT_EQ(pb.Position(), 8); // a negative step wraps from the start to the end
  pb.StepBy(-100);
  EXPECT_EQ(pb.Position(), 0);
  EXPECT_THROW(pb.SetMax(-1), EInvalidOperation);
  EXPECT_EQ(pb.Max(), 10);
}

TEST(ProgressBar, BarRectAndStreaming) {
  TProgressBar pb(nullptr);
  pb.SetBounds(0, 0, 102, 16);
  pb.SetPosition(50);
  EXPECT_EQ(pb.BarRect(), Rect(1, 1, 51, 15));
  pb.SetOrientation(pbVertical);
  EXPECT_EQ(pb.Width(), 16); // turning the bar turns its bounds
  EXPECT_EQ(pb.Height(), 102);
  EXPECT_EQ(pb.BarRect(), Rect(1, 51, 15, 101));
  pb.SetParams(-20, -10);
  EXPECT_EQ(pb.Position(), -20); // a lower minimum takes the bar down to it

  pb.SetName("ProgressBar1");
  pb.SetStep(3);
  pb.SetSmooth(true);
  std::unique_ptr<TProgressBar, FreeComponent> copy(RoundTrip(&pb));
  ASSERT_TRUE(copy);
  // Max is read before Min: an inverted range on the way must not stop the form.
  EXPECT_EQ(copy->Min(), -20);
  EXPECT_EQ(copy->Max(), -10);
  EXPECT_EQ(copy->Position(), -20);
  EXPECT_EQ(copy->Step(), 3);
  EXPECT_TRUE(copy->Smooth());
  EXPECT_EQ(copy->Orientation(), pbVertical);
  EXPECT_EQ(copy->Width(), 16);
}

TEST(TrackBar, MessagesKeysMouseAndChange) {
  TTrackBar tb(nullptr);
  tb.SetBounds(0, 0, 124, 45); // a channel of 100 pixels from x = 12
  int changes = 0;
  struct Sink : TObject {
    int* n;
    void Change(TObject*) { ++*n; }
  } sink;
  sink.n = &changes;
  tb.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);

  EXPECT_EQ(tb.Perform(TBM_GETRANGEMAX, 0, 0), 10);
  tb.Perform(TBM_SETPOS, 1, 7);
  EXPECT_EQ(tb.Perform(TBM_GETPOS, 0, 0), 7);
  EXPECT_EQ(changes, 1);
  tb.SetPosition(7);
  EXPECT_EQ(changes, 1); // no change, no event
  tb.Perform(TBM_SETRANGE, 1, LPARAM((5 << 16) | 2));
  EXPECT_EQ(tb.Min(), 2);
  EXPECT_EQ(tb.Max(), 5);
  EXPECT_EQ(tb.Position(), 5); // pulled into the new range
  EXPECT_EQ(changes, 2);
  tb.SetMax(20);
  tb.SetMin(0);
  EXPECT_EQ(tb.Perform(TBM_SETPAGESIZE, 0, 5), 2);
  EXPECT_EQ(tb.Perform(TBM_GETPAGESIZE, 0, 0), 5);
  EXPECT_EQ(tb.Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);

  struct Key {
    uint16_t vk;
    int pos;
  };
  const Key keys[] = {{VK_RIGHT, 6}, {VK_UP, 5},     {VK_NEXT, 10}, {VK_END, 20},
                      {VK_DOWN, 20}, {VK_PRIOR, 15}, {VK_HOME, 0},  {VK_LEFT, 0}};
  for (const Key& k : keys) {
    tb.Perform(WM_KEYDOWN, k.vk, 0);
    EXPECT_EQ(tb.Position(), k.pos) << "key " << k.vk;
  }
  // A click beside the thumb pages towards the click, never past it.
  tb.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((20 << 16) | 112));
  EXPECT_EQ(tb.Position(), 5);
  tb.Perform(WM_LBUTTONUP, 0, LPARAM((20 << 16) | 112));
  tb.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((20 << 16) | 42)); // 30 px: position 6
  EXPECT_EQ(tb.Position(), 6);
  tb.Perform(WM_LBUTTONUP, 0, LPARAM((20 << 16) | 42));

  tb.SetFrequency(5);
  EXPECT_EQ(tb.Ticks(), (std::vector<int>{0, 5, 10, 15, 20}));
  tb.SetFrequency(7);
  EXPECT_EQ(tb.Ticks(), (std::vector<int>{0, 7, 14, 20}));
  tb.SetTickStyle(tsNone);
  EXPECT_TRUE(tb.Ticks().empty());
}

TEST(TrackBar, OrientationAndStreaming) {
  TTrackBar tb(nullptr);
  tb.SetName("TrackBar1");
  tb.SetOrientation(trVertical);
  EXPECT_EQ(tb.Width(), 45);
  EXPECT_EQ(tb.Height(), 150);
  tb.SetMin(-5);
  tb.SetMax(-1);
  tb.SetFrequency(2);
  tb.SetTickMarks(tmBoth);
  std::unique_ptr<TTrackBar, FreeComponent> copy(RoundTrip(&tb));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Orientation(), trVertical);
  EXPECT_EQ(copy->Height(), 150); // bounds are not turned again while reading
  EXPECT_EQ(copy->Min(), -5);
  EXPECT_EQ(copy->Max(), -1);
  EXPECT_EQ(copy->Position(), -1);
  EXPECT_EQ(copy->Frequency(), 2);
  EXPECT_EQ(copy->TickMarks(), tmBoth);
}

TEST(UpDown, StepsWrapVetoAndAssociate) {
  TPanel owner(nullptr);
  auto* edit = new TCustomControl(&owner);
  edit->SetBounds(10, 20, 80, 21);
  TUpDown ud(nullptr);
  ud.SetAssociate(edit);
  // The buttons sit at the associate's right, taken from its width, and show the position.
  EXPECT_EQ(edit->Width(), 63);
  EXPECT_EQ(ud.BoundsRect(), Rect(73, 20, 90, 41));
  EXPECT_EQ(edit->Text(), "0");

  std::vector<std::string> log;
  struct Sink : TObject {
    std::vector<std::string>* log;
    bool allow = true;
    void Click(TObject*, TUDBtnType B) { log->push_back(B == btNext ? "next" : "prev"); }
    void Changing(TObject*, bool& Allow) { Allow = allow; }
  } sink;
  sink.log = &log;
  ud.OnClick = TUDClickEvent::Bind<&Sink::Click>(&sink);
  ud.OnChanging = TUDChangingEvent::Bind<&Sink::Changing>(&sink);

  ud.SetIncrement(400);
  ud.Press(btNext);
  ud.Press(btNext);
  ud.Press(btNext);
  EXPECT_EQ(ud.Position(), 100); // stops at Max without Wrap
  ud.SetMax(5000);
  ud.SetPosition(1200);
  EXPECT_EQ(edit->Text(), "1,200");
  ud.SetThousands(false);
  EXPECT_EQ(edit->Text(), "1200");
  ud.SetWrap(true);
  ud.SetPosition(4900);
  ud.Press(btNext);
  EXPECT_EQ(ud.Position(), 0); // past Max it wraps to Min
  ud.Press(btPrev);
  EXPECT_EQ(ud.Position(), 5000);
  sink.allow = false;
  ud.Press(btPrev);
  EXPECT_EQ(ud.Position(), 5000); // OnChanging refused: no step, no click
  EXPECT_EQ(log, (std::vector<std::string>{"next", "next", "next", "next", "prev"}));
  sink.allow = true;

  // Clicks: the upper half is the next value.
  ud.SetWrap(false);
  ud.SetIncrement(1);
  ud.SetPosition(10);
  ud.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((3 << 16) | 5));
  ud.Perform(WM_LBUTTONUP, 0, LPARAM((3 << 16) | 5));
  EXPECT_EQ(ud.Position(), 11);
  ud.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((18 << 16) | 5));
  ud.Perform(WM_LBUTTONUP, 0, LPARAM((18 << 16) | 5));
  EXPECT_EQ(ud.Position(), 10);

  // Messages: a 16-bit range arrives as (max, min) and is signed.
  ud.Perform(UDM_SETRANGE, 0, LPARAM((uint32_t(uint16_t(-10)) << 16) | 10));
  EXPECT_EQ(ud.Min(), -10);
  EXPECT_EQ(ud.Max(), 10);
  EXPECT_EQ(ud.Perform(UDM_SETPOS, 0, LPARAM(uint16_t(-4))), 10);
  EXPECT_EQ(ud.Position(), -4);
  EXPECT_EQ(edit->Text(), "-4");
  EXPECT_EQ(ud.Perform(UDM_GETBUDDY, 0, 0), LRESULT(edit));

  // Freeing the associate clears it.
  edit->Free();
  EXPECT_EQ(ud.Associate(), nullptr);
  ud.SetPosition(3);
}

TEST(PageControl, PagesActivePageTabsAndEvents) {
  std::unique_ptr<TPageControl, FreeComponent> holder(new TPageControl(nullptr));
  TPageControl& pc = *holder;
  pc.SetBounds(0, 0, 300, 200);
  auto add = [&](const char* caption) {
    auto* s = new TTabSheet(&pc);
    s->SetCaption(caption);
    s->SetPageControl(&pc);
    return s;
  };
  TTabSheet* a = add("Alpha");
  TTabSheet* b = add("Beta");
  TTabSheet* c = add("Gamma");
  ASSERT_EQ(pc.PageCount(), 3);
  EXPECT_EQ(pc.ActivePage(), a); // the first page is shown
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(b->Visible());
  // The pages fill the area below the tabs.
  EXPECT_EQ(a->BoundsRect(), Rect(4, 26, 296, 196));

  struct Sink : TObject {
    std::vector<std::string> log;
    bool allow = true;
    void Change(TObject*) { log.push_back("change"); }
    void Changing(TObject*, bool& Allow) {
      log.push_back("changing");
      Allow = allow;
    }
  } sink;
  pc.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  pc.OnChanging = TTabChangingEvent::Bind<&Sink::Changing>(&sink);

  // A hidden tab keeps its page but leaves the tab indexes.
  b->SetTabVisible(false);
  EXPECT_EQ(b->TabIndex(), -1);
  EXPECT_FALSE(b->TabShowing());
  EXPECT_TRUE(c->TabShowing());
  EXPECT_EQ(c->TabIndex(), 1);
  EXPECT_EQ(c->PageIndex(), 2);
  pc.SetTabIndex(1);
  EXPECT_EQ(pc.ActivePage(), c);
  EXPECT_EQ(pc.ActivePageIndex(), 2);
  EXPECT_TRUE(sink.log.empty()); // the program's changes raise no events
  EXPECT_TRUE(c->Visible());
  EXPECT_FALSE(a->Visible());

  // Clicking a tab and Ctrl+Tab ask first, skip hidden tabs, then report.
  TRect r = pc.TabRect(0);
  ASSERT_FALSE(IsRectEmpty(r));
  EXPECT_TRUE(IsRectEmpty(pc.TabRect(2)));
  pc.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM(((r.Top + 5) << 16) | (r.Left + 5)));
  pc.Perform(WM_LBUTTONUP, 0, LPARAM(((r.Top + 5) << 16) | (r.Left + 5)));
  EXPECT_EQ(pc.ActivePage(), a);
  pc.SelectNextPage(true);
  EXPECT_EQ(pc.ActivePage(), c);
  sink.allow = false;
  pc.SelectNextPage(true);
  EXPECT_EQ(pc.ActivePage(), c);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"changing", "change", "changing", "change", "changing"}));

  // Reordering and removing pages.
  c->SetPageIndex(0);
  EXPECT_EQ(pc.Pages(0), c);
  EXPECT_EQ(a->PageIndex(), 1);
  EXPECT_THROW(pc.Pages(3), EListError);
  c->Free(); // the active page goes: the next with a visible tab takes its place
  EXPECT_EQ(pc.PageCount(), 2);
  EXPECT_EQ(pc.ActivePage(), a);
  EXPECT_TRUE(a->Visible());
  b->SetPageControl(nullptr);
  EXPECT_EQ(pc.PageCount(), 1);
  EXPECT_EQ(b->PageIndex(), -1);
  b->SetTabVisible(true);
  EXPECT_FALSE(b->TabShowing()); // no page control, no tab
  b->Free();
}

TEST(PageControl, IsATabControlWhoseTabsAreThePages) {
  std::unique_ptr<TPageControl, FreeComponent> holder(new TPageControl(nullptr));
  TPageControl& pc = *holder;
  pc.SetBounds(0, 0, 300, 200);
  TCustomTabControl& tabs = pc;
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"Orders", "Items", "Stock"}) {
    auto* s = new TTabSheet(&pc);
    s->SetCaption(caption);
    s->SetPageControl(&pc);
    sheets.push_back(s);
  }
  EXPECT_EQ(tabs.TabCaptions(), (std::vector<std::string>{"Orders", "Items", "Stock"}));
  EXPECT_EQ(tabs.Tabs()->Objects(2), sheets[2]);
  EXPECT_EQ(tabs.TabIndex(), 0);
  // Captions, hidden tabs and page order reach the tabs; the selection follows the active page.
  sheets[1]->SetCaption("Lines");
  sheets[0]->SetTabVisible(false);
  EXPECT_EQ(tabs.TabCaptions(), (std::vector<std::string>{"Lines", "Stock"}));
  pc.SetActivePage(sheets[2]);
  EXPECT_EQ(tabs.TabIndex(), 1);
  sheets[2]->SetPageIndex(0);
  EXPECT_EQ(tabs.TabCaptions(), (std::vector<std::string>{"Stock", "Lines"}));
  EXPECT_EQ(tabs.TabIndex(), 0);
  // The tab control's own settings serve the pages: tabs below put the pages above them.
  pc.SetTabPosition(tpBottom);
  EXPECT_EQ(sheets[2]->BoundsRect(), Rect(4, 4, 296, 174));
  // A key on the tabs is the user's choice: the page follows and OnChange reports it.
  struct Sink : TObject {
    int changes = 0;
    void Change(TObject*) { ++changes; }
  } sink;
  pc.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  pc.Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(pc.ActivePage(), sheets[1]);
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_EQ(sink.changes, 1);
}

TEST(PageControl, StreamsPagesAndActivePage) {
  std::unique_ptr<TPageControl, FreeComponent> pc(new TPageControl(nullptr));
  pc->SetName("PageControl1");
  for (const char* n : {"TabSheet1", "TabSheet2"}) {
    auto* s = new TTabSheet(pc.get());
    s->SetName(n);
    s->SetCaption(std::string("Page ") + n);
    s->SetPageControl(pc.get());
  }
  pc->Pages(0)->SetTabVisible(false);
  pc->SetActivePageIndex(1);
  std::unique_ptr<TPageControl, FreeComponent> copy(RoundTrip(pc.get()));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->PageCount(), 2);
  EXPECT_EQ(copy->Pages(1)->Caption(), "Page TabSheet2");
  EXPECT_FALSE(copy->Pages(0)->TabVisible());
  EXPECT_EQ(copy->ActivePageIndex(), 1);
  EXPECT_TRUE(copy->Pages(1)->Visible());
  EXPECT_FALSE(copy->Pages(0)->Visible());
}

TEST(TabControl, TabsSelectionEventsAndStreaming) {
  std::unique_ptr<TTabControl, FreeComponent> holder(new TTabControl(nullptr));
  TTabControl& tc = *holder;
  tc.SetName("TabControl1");
  EXPECT_EQ(tc.TabIndex(), -1);
  tc.Tabs()->Add("One");
  EXPECT_EQ(tc.TabIndex(), 0); // the first tab is selected
  tc.Tabs()->Add("Two");
  tc.Tabs()->Add("Three");
  tc.SetTabIndex(5);
  EXPECT_EQ(tc.TabIndex(), 0); // out of range: ignored

  struct Sink : TObject {
    std::vector<std::string> log;
    bool allow = true;
    void Change(TObject*) { log.push_back("change"); }
    void Changing(TObject*, bool& Allow) {
      log.push_back("changing");
      Allow = allow;
    }
  } sink;
  tc.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  tc.OnChanging = TTabChangingEvent::Bind<&Sink::Changing>(&sink);
  TRect r = tc.TabRect(2);
  ASSERT_FALSE(IsRectEmpty(r));
  EXPECT_EQ(tc.TabRect(1).Right, r.Left);
  tc.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM(((r.Top + 3) << 16) | (r.Left + 3)));
  tc.Perform(WM_LBUTTONUP, 0, LPARAM(((r.Top + 3) << 16) | (r.Left + 3)));
  EXPECT_EQ(tc.TabIndex(), 2);
  tc.Perform(WM_KEYDOWN, VK_RIGHT, 0); // already the last
  EXPECT_EQ(tc.TabIndex(), 2);
  sink.allow = false;
  tc.Perform(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(tc.TabIndex(), 2);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"changing", "change", "changing"}));
  sink.allow = true;

  tc.SetTabIndex(1);
  std::unique_ptr<TTabControl, FreeComponent> copy(RoundTrip(&tc));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Tabs()->Count(), 3);
  EXPECT_EQ(copy->Tabs()->Get(2), "Three");
  EXPECT_EQ(copy->TabIndex(), 1);
  tc.Tabs()->Delete(2);
  tc.Tabs()->Delete(1);
  EXPECT_EQ(tc.TabIndex(), -1); // the selection goes with its tab
}

TEST(TabControl, TabSizeRowsAndPosition) {
  std::unique_ptr<TTabControl, FreeComponent> holder(new TTabControl(nullptr));
  TTabControl& tc = *holder;
  tc.SetBounds(0, 0, 200, 120);
  for (const char* s : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) tc.Tabs()->Add(s);

  // Fixed sizes: every tab TabWidth wide and TabHeight high; negative sizes are refused.
  tc.SetTabWidth(60);
  tc.SetTabHeight(24);
  EXPECT_EQ(tc.TabRect(0), Rect(2, 2, 62, 26));
  EXPECT_EQ(tc.TabRect(1), Rect(62, 2, 122, 26));
  for (auto set : {&TCustomTabControl::SetTabWidth, &TCustomTabControl::SetTabHeight}) {
    try {
      (tc.*set)(-1);
      ADD_FAILURE() << "negative size taken";
    } catch (const EInvalidOperation& e) { EXPECT_EQ(e.Message, "TTabControl property out of range"); }
  }
  EXPECT_EQ(tc.TabWidth(), 60);

  // One line: the strip is one tab high and tabs run past the right edge.
  EXPECT_EQ(tc.RowCount(), 1);
  EXPECT_EQ(tc.TabRect(4).Left, 242);
  EXPECT_EQ(tc.ClientRect().Top + 0, 0);
  TRect area = tc.ClientRect();
  tc.AdjustClientRect(area);
  EXPECT_EQ(area.Top, 24 + 2 + 4);

  // Several lines: three tabs a row (2 + 3 * 60 <= 198), the selected row meets the body.
  tc.SetMultiLine(true);
  EXPECT_EQ(tc.RowCount(), 2);
  tc.SetTabIndex(0);
  EXPECT_EQ(tc.TabRect(3).Top, 2);  // the other row, away from the body
  EXPECT_EQ(tc.TabRect(0).Top, 26); // the selected row, next to it
  tc.SetTabIndex(4);
  EXPECT_EQ(tc.TabRect(3).Top, 26);
  EXPECT_EQ(tc.TabRect(0).Top, 2);
  area = tc.ClientRect();
  tc.AdjustClientRect(area);
  EXPECT_EQ(area.Top, 2 * 24 + 2 + 4);

  // MultiLine and ScrollOpposite go together.
  tc.SetMultiLine(false);
  EXPECT_FALSE(tc.ScrollOpposite());
  tc.SetScrollOpposite(true);
  EXPECT_TRUE(tc.MultiLine());
  tc.SetMultiLine(false);
  EXPECT_FALSE(tc.ScrollOpposite());

  // Tabs below: the strip sits at the bottom and the children's area ends above it.
  tc.SetTabPosition(tpBottom);
  EXPECT_EQ(tc.TabRect(0), Rect(2, 120 - 2 - 24, 62, 120 - 2));
  area = tc.ClientRect();
  tc.AdjustClientRect(area);
  EXPECT_EQ(area.Top, 4);
  EXPECT_EQ(area.Bottom, 120 - 24 - 2 - 4);
  TRect r = tc.TabRect(2);
  tc.Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM(((r.Top + 3) << 16) | (r.Left + 3)));
  tc.Perform(WM_LBUTTONUP, 0, LPARAM(((r.Top + 3) << 16) | (r.Left + 3)));
  EXPECT_EQ(tc.TabIndex(), 2);

  // Streamed with the class library's names; the defaults are left out.
  std::unique_ptr<TTabControl, FreeComponent> copy(RoundTrip(&tc));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->TabWidth(), 60);
  EXPECT_EQ(copy->TabHeight(), 24);
  EXPECT_EQ(copy->TabPosition(), tpBottom);
  EXPECT_FALSE(copy->MultiLine());
}

TEST(TabControl, HotTrackAccessErrorsAndCodeSelection) {
  std::unique_ptr<TTabControl, FreeComponent> holder(new TTabControl(nullptr));
  TTabControl& tc = *holder;
  tc.Tabs()->Add("One");
  tc.Tabs()->Add("Two");
  TRect r = tc.TabRect(1);
  auto move = [&](TPoint p) { tc.Perform(WM_MOUSEMOVE, 0, LPARAM((p.Y << 16) | p.X)); };

  move(Point(r.Left + 2, r.Top + 2));
  EXPECT_EQ(tc.HotIndex(), -1); // not tracking
  tc.SetHotTrack(true);
  move(Point(r.Left + 2, r.Top + 2));
  EXPECT_EQ(tc.HotIndex(), 1);
  tc.Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(tc.HotIndex(), -1);
  tc.SetDesigning(true);
  move(Point(r.Left + 2, r.Top + 2));
  EXPECT_EQ(tc.HotIndex(), -1); // never while designed
  tc.SetDesigning(false);

  // Items that do not exist: the access error, nothing changed.
  const std::vector<std::function<void()>> bad = {
      [&] { (void)tc.Tabs()->Get(2); },       [&] { tc.Tabs()->Put(-1, "x"); },
      [&] { tc.Tabs()->Insert(3, "x"); },     [&] { tc.Tabs()->Delete(2); },
      [&] { (void)tc.Tabs()->GetObject(5); }, [&] { tc.Tabs()->PutObject(2, nullptr); }};
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      bad[i]();
      ADD_FAILURE() << "no error";
    } catch (const EListError& e) { EXPECT_EQ(e.Message, "Tab control access error"); }
  }
  EXPECT_EQ(tc.TabCaptions(), (std::vector<std::string>{"One", "Two"}));

  // Objects ride with their tabs; an insertion before the selection keeps the selected tab.
  TObject marker;
  tc.Tabs()->PutObject(1, &marker);
  tc.SetTabIndex(1);
  tc.Tabs()->Insert(0, "Zero");
  EXPECT_EQ(tc.TabIndex(), 2);
  EXPECT_EQ(tc.Tabs()->GetObject(2), &marker);

  // Code selects without events.
  int events = 0;
  struct Sink : TObject {
    int* n;
    void Change(TObject*) { ++*n; }
    void Changing(TObject*, bool&) { ++*n; }
  } sink;
  sink.n = &events;
  tc.OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);
  tc.OnChanging = TTabChangingEvent::Bind<&Sink::Changing>(&sink);
  tc.SetTabIndex(0);
  EXPECT_EQ(tc.TabIndex(), 0);
  EXPECT_EQ(events, 0);
}

TEST(TrackBar, SelectionTicksAndRangeErrors) {
  std::unique_ptr<TTrackBar, FreeComponent> holder(new TTrackBar(nullptr));
  TTrackBar& tb = *holder;
  tb.SetSelStart(2);
  tb.SetSelEnd(6);
  EXPECT_EQ(tb.Perform(TBM_GETSELSTART, 0, 0), 2);
  EXPECT_EQ(tb.Perform(TBM_GETSELEND, 0, 0), 6);
  tb.Perform(TBM_CLEARSEL, 1, 0);
  EXPECT_EQ(tb.SelStart(), 0);
  EXPECT_EQ(tb.SelEnd(), 0);
  tb.Perform(TBM_SETSEL, 1, LPARAM((7 << 16) | 3));
  EXPECT_EQ(tb.SelStart(), 3);
  EXPECT_EQ(tb.SelEnd(), 7);

  // Ticks of its own join the automatic ones; outside the range they are refused.
  tb.SetFrequency(5);
  tb.SetTick(3);
  tb.SetTick(5);
  tb.SetTick(12);
  EXPECT_EQ(tb.Ticks(), (std::vector<int>{0, 3, 5, 10}));
  tb.SetTickStyle(tsManual);
  EXPECT_EQ(tb.Ticks(), (std::vector<int>{0, 3, 5, 10}));
  tb.Perform(TBM_CLEARTICS, 1, 0);
  EXPECT_EQ(tb.Ticks(), (std::vector<int>{0, 10}));
  tb.SetTickStyle(tsNone);
  EXPECT_TRUE(tb.Ticks().empty());

  // A position past Max is kept at Max; Min above Max is refused with the class name.
  tb.SetPosition(15);
  EXPECT_EQ(tb.Position(), 10);
  try {
    tb.SetMin(20);
    ADD_FAILURE() << "inverted range taken";
  } catch (const EInvalidOperation& e) { EXPECT_EQ(e.Message, "TTrackBar property out of range"); }
  EXPECT_EQ(tb.Min(), 0);

  std::unique_ptr<TTrackBar, FreeComponent> copy(RoundTrip(&tb));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->SelStart(), 3);
  EXPECT_EQ(copy->SelEnd(), 7);
}

TEST(ProgressBar, RangeErrorNamesTheClassAndALowerMinimumTakesTheBarDown) {
  std::unique_ptr<TProgressBar, FreeComponent> holder(new TProgressBar(nullptr));
  TProgressBar& pb = *holder;
  pb.SetPosition(40);
  pb.SetMin(10);
  EXPECT_EQ(pb.Position(), 40); // raising the minimum keeps a position inside it
  pb.SetMin(-5);
  EXPECT_EQ(pb.Position(), -5);
  try {
    pb.SetMax(-10);
    ADD_FAILURE() << "inverted range taken";
  } catch (const EInvalidOperation& e) { EXPECT_EQ(e.Message, "TProgressBar property out of range"); }
  EXPECT_EQ(pb.Max(), 100);
}
