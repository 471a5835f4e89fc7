// The tool window base: the client area inside the ring and the edge, and the
// window made again only when a frame value changes; the common control groups.
#include "controls/qxtoolwin.h"

#include <gtest/gtest.h>

#include "ui/forms.h"

using namespace qxcontrols;

namespace {

class TCountingToolWin : public TQXToolWin {
 public:
  using TQXToolWin::TQXToolWin;
  int created = 0;

 protected:
  void CreateWnd() override {
    ++created;
    TQXToolWin::CreateWnd();
  }
};

TEST(ToolWin, EveryCommonControlGroupIsThere) {
  for (int flags : {1, 2, 4, 8, 16, 32, 64, 128, 256, 1024}) EXPECT_TRUE(EnsureCommonControlClass(flags)) << flags;
}

TEST(ToolWin, ClientAreaInsideRingAndEdgeAndRecreatedOnlyOnChange) {
  auto* form = new TForm(nullptr, 0);
  auto* w = new TCountingToolWin(form);
  w->SetParent(form);
  w->SetBounds(0, 0, 100, 40);
  form->HandleNeeded();
  EXPECT_EQ(w->EdgeInner(), esRaised);
  EXPECT_EQ(w->EdgeOuter(), esLowered);
  EXPECT_EQ(w->EdgeBorders(), (TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom}));
  EXPECT_EQ(w->BorderWidth(), 0);

  struct Case {
    int border;
    TEdgeStyle inner, outer;
    TEdgeBorders sides;
    TRect area;
  } cases[] = {
      {3, esRaised, esLowered, {ebLeft, ebTop, ebRight, ebBottom}, Rect(5, 5, 95, 35)},
      {3, esNone, esNone, {ebLeft, ebTop, ebRight, ebBottom}, Rect(3, 3, 97, 37)},
      {0, esRaised, esNone, {ebTop}, Rect(0, 1, 100, 40)},
      {2, esLowered, esRaised, {ebLeft, ebBottom}, Rect(4, 2, 98, 36)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.border * 100 + int(c.inner) * 10 + int(c.outer));
    w->SetBorderWidth(c.border);
    w->SetEdgeInner(c.inner);
    w->SetEdgeOuter(c.outer);
    w->SetEdgeBorders(c.sides);
    TRect r = w->ClientRect();
    w->AdjustClientRect(r);
    EXPECT_EQ(r, c.area);
  }

  // Writing the values it has makes no new window; each change makes one.
  const int before = w->created;
  w->SetBorderWidth(2);
  w->SetEdgeInner(esLowered);
  w->SetEdgeOuter(esRaised);
  w->SetEdgeBorders(TEdgeBorders{ebLeft, ebBottom});
  EXPECT_EQ(w->created, before);
  w->SetBorderWidth(1);
  w->SetEdgeOuter(esNone);
  EXPECT_EQ(w->created, before + 2);
  form->Free();
}

} // namespace
