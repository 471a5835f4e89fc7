// Status bar panels: layout, hit testing, owner drawing, streaming as a collection.
#include <gtest/gtest.h>

#include "comctrls.h"
#include "rtl/filer.h"

// Lays out three panels in a status bar without showing a window, checks their rectangles and hit
// tests, then streams the bar and compares the copy's panels with the originals. At the end it
// deletes the first panel to see that the next one takes its place.
TEST(StatusBar, PanelsLayoutAndStreaming) {
  TStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 300, 20);
  EXPECT_EQ(bar.Align(), alBottom);
  TStatusPanel* a = bar.Panels()->Add();
  a->SetText("Ready");
  a->SetWidth(100);
  TStatusPanel* b = bar.Panels()->Add();
  b->SetWidth(60);
  b->SetAlignment(taCenter);
  TStatusPanel* c = bar.Panels()->Add();
  c->SetText("Last");
  EXPECT_EQ(bar.Panels()->Count(), 3);
  EXPECT_EQ(bar.PanelRect(0), Rect(0, 2, 100, 20));
  // Panels are two pixels apart: the first ends at 100, so this one runs from 102 to 102 + 60 =
  // 162.
  EXPECT_EQ(bar.PanelRect(1), Rect(102, 2, 162, 20));
  EXPECT_EQ(bar.PanelRect(2), Rect(164, 2, 300, 20));  // the last reaches the edge
  EXPECT_EQ(bar.PanelRect(3), TRect{});
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), 1);
  EXPECT_EQ(bar.PanelAt(Point(101, 10)), -1);  // the gap between panels
  bar.SetSimplePanel(true);
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), -1);
  bar.SetSimplePanel(false);
  // Without text a panel is shown under its class name.
  EXPECT_EQ(b->DisplayName(), "TStatusPanel");
  EXPECT_EQ(a->DisplayName(), "Ready");

  c->SetStyle(psOwnerDraw);
  TMemoryStream ms;
  bar.SetName("StatusBar1");
  WriteComponentToStream(&ms, &bar);
  // Writing leaves the position at the end, so it goes back to the start before reading.
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* sb = dynamic_cast<TStatusBar*>(copy);
  ASSERT_NE(sb, nullptr);
  ASSERT_EQ(sb->Panels()->Count(), 3);
  EXPECT_EQ(sb->Panels()->Items(0)->Text(), "Ready");
  EXPECT_EQ(sb->Panels()->Items(0)->Width(), 100);
  EXPECT_EQ(sb->Panels()->Items(1)->Alignment(), taCenter);
  EXPECT_EQ(sb->Panels()->Items(2)->Style(), psOwnerDraw);
  copy->Free();

  bar.Panels()->Delete(0);
  EXPECT_EQ(bar.PanelRect(0).Left, 0);
}
