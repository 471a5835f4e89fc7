// Scroll bars: scroll requests, the OnScroll veto, ranges with a page and streaming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/filer.h"
#include "ui/scrollbar.h"

namespace {
struct ScrollLog : TObject {
  std::vector<std::string> Log;
  int Override = -1; // a position OnScroll puts in place of the proposed one
  void Change(TObject*) { Log.push_back("change"); }
  void Scroll(TObject*, TScrollCode Code, int& Pos) {
    Log.push_back("scroll:" + std::to_string(int(Code)) + ":" + std::to_string(Pos));
    if (Override >= 0) Pos = Override;
  }
};
} // namespace

TEST(ScrollBar, ScrollRequestsAndEvents) {
  TScrollBar sb(nullptr);
  ScrollLog ev;
  sb.OnChange = TNotifyEvent::Bind<&ScrollLog::Change>(&ev);
  sb.OnScroll = TScrollEvent::Bind<&ScrollLog::Scroll>(&ev);
  sb.SetSmallChange(3);
  sb.SetLargeChange(20);
  struct Case {
    WPARAM w;
    int pos;
  };
  const Case cases[] = {
      {SB_LINEDOWN, 3},
      {SB_PAGEDOWN, 23},
      {SB_LINEUP, 20},
      {SB_BOTTOM, 100},
      {SB_LINEDOWN, 100},
      {SB_PAGEUP, 80},
      {SB_TOP, 0},
      {SB_PAGEUP, 0},
      {(40u << 16) | SB_THUMBTRACK, 40},
      {(500u << 16) | SB_THUMBPOSITION, 100},
      {SB_ENDSCROLL, 100},
  };
  for (const Case& c : cases) {
    sb.Perform(CN_HSCROLL, c.w, 0);
    EXPECT_EQ(sb.Position(), c.pos) << "request " << c.w;
  }
  // OnScroll sees the clamped proposal and may replace it; OnChange only follows real changes.
  ev.Log.clear();
  sb.Perform(CN_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"scroll:0:97", "change"}));
  ev.Log.clear();
  ev.Override = 97;
  sb.Perform(CN_HSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(sb.Position(), 97);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"scroll:2:77"}));
  ev.Override = -1;
  // A vertical bar does not take horizontal requests.
  sb.SetKind(sbVertical);
  EXPECT_EQ(sb.Width(), 17);
  sb.Perform(CN_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(sb.Position(), 97);
  sb.Perform(CN_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(sb.Position(), 0);
  // Keys go through the same requests.
  sb.Perform(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(sb.Position(), 100);
  sb.Perform(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(sb.Position(), 97);
}

TEST(ScrollBar, RangePageAndStreaming) {
  TScrollBar sb(nullptr);
  sb.SetName("ScrollBar1");
  sb.SetPosition(250);
  EXPECT_EQ(sb.Position(), 100);
  EXPECT_THROW(sb.SetMax(-1), EInvalidOperation);
  EXPECT_EQ(sb.Max(), 100);
  // With a page the last position shows the page's end at Max.
  sb.SetPageSize(11);
  EXPECT_EQ(sb.Position(), 90);
  sb.Perform(CN_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(sb.Position(), 90);
  EXPECT_THROW(sb.SetPageSize(102), EInvalidOperation);
  EXPECT_THROW(sb.SetMax(5), EInvalidOperation); // smaller than the page

  sb.SetPageSize(0);
  sb.SetParams(-30, -50, -20);
  sb.SetKind(sbVertical);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &sb);
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* c = dynamic_cast<TScrollBar*>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Kind(), sbVertical);
  EXPECT_EQ(c->Height(), 121);
  EXPECT_EQ(c->Min(), -50);
  EXPECT_EQ(c->Max(), -20);
  EXPECT_EQ(c->Position(), -30);
  copy->Free();
}
