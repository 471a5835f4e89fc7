// DrawText's layout rules measured against a back end that records what it is asked to do,
// with fixed metrics: every character 5 pixels wide ("W" 10), lines of 8 + 2 pixels.
#include <gtest/gtest.h>

#include <optional>

#include "ui/canvasbackend.h"

namespace {

// Stands in for a real device: fills, glyph runs and the clip and origin of each Begin are kept in
// call order, while figures, polygons, polylines, pixels and blits are dropped. A test can
// therefore check layout as plain numbers, with no font or screen involved.
struct TRecordingBackend : TCanvasBackend {
  struct Run {
    TPoint at;
    std::string text;
  };
  std::vector<Run> runs;
  std::vector<TRect> fills;
  // An empty optional means that Begin got a null clip, which differs from a clip whose bounds are
  // empty.
  std::vector<std::optional<TRect>> clips; // bounds of each Begin's clip
  std::vector<TPoint> origins;

  bool Ready() const override { return true; }
  TSize DeviceSize() const override { return {200, 100}; }
  bool Begin(const TRegion* Clip, TPoint Origin) override {
    clips.push_back(Clip ? std::optional<TRect>(Clip->Bounds()) : std::nullopt);
    origins.push_back(Origin);
    return true;
  }
  void End() override {}
  void FillRect(const TRect& R, const TBrush&) override { fills.push_back(R); }
  void Figure(const TFigure&, const TPen&, const TBrush&) override {}
  void Polygon(const std::vector<TPoint>&, const TPen&, const TBrush&) override {}
  void Polyline(const std::vector<TPoint>&, const TPen&) override {}
  void Pixels(const std::vector<TPoint>&, TColor, TPenMode) override {}
  void GlyphRun(TPoint Origin, const std::string& Text, const TFont&) override { runs.push_back({Origin, Text}); }
  void Blit(const TRect&, const TPixelBuffer&, const TRect&, TCopyMode) override {}
  TFontMeasures Measures(const TFont&) override { return {8, 2, 1, 5, 10, 9}; }
  // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte é
  // and the three-byte ellipsis are each 5 wide.
  int Advance(const std::string& Text, const TFont&) override {
    int w = 0;
    for (unsigned char c : Text)
      if ((c & 0xC0) != 0x80) w += c == 'W' ? 10 : 5;
    return w;
  }
};

struct Board {
  TCanvas canvas;
  // Borrowed: the canvas takes over the back end, so this pointer has to be fetched before the
  // move and is of use only while the canvas keeps that back end.
  TRecordingBackend* rec;
  Board() {
    auto b = std::make_unique<TRecordingBackend>();
    rec = b.get();
    canvas.SetBackend(std::move(b));
    // With a clear brush no text background is filled, so the only fills DrawText leaves are
    // prefix underlines.
    canvas.Brush().SetStyle(bsClear);
  }
  // The rectangle CALCRECT answers and the height returned.
  std::pair<TSize, int> Calc(const std::string& text, UINT flags, int width) {
    TRect r = Rect(0, 0, width, 50);
    int h = canvas.DrawText(text, r, flags | DT_CALCRECT);
    return {{r.Width(), r.Height()}, h};
  }
  // Joins the runs in drawing order with a bar between them, so one string shows both the text of
  // each line and where it was broken.
  std::string Lines() const {
    std::string s;
    for (auto& r : rec->runs) s += (s.empty() ? "" : "|") + r.text;
    return s;
  }
};

} // namespace

// Worked widths: "one two" is 7 x 5 = 35 and fits in 40, while adding " three" would need 65, so
// there are two lines. In "a\tb" the tab jumps to 8 x 5 = 40 and b ends at 45. "WW WW" is 45, one
// pixel over 44, so it breaks into two lines of 20. With DT_SINGLELINE the CR and LF take no
// width, leaving six letters, 30.
TEST(DrawTextLayout, CalcRectMeasuresLinesBreaksPrefixesTabsAndEllipses) {
  struct Case {
    const char* text;
    UINT flags;
    int width, cx, cy;
  } cases[] = {
      {"Hello", DT_SINGLELINE, 100, 25, 10},
      {"", 0, 100, 0, 0},
      {"a\nbb\r\nccc", 0, 100, 15, 30},
      {"a\nbb\r\nccc", DT_SINGLELINE, 100, 30, 10},
      {"one two three", DT_WORDBREAK, 40, 35, 20},
      {"abcdefghij", DT_WORDBREAK, 20, 50, 10},                  // a long word stays whole
      {"abcdefghij", DT_WORDBREAK | DT_EDITCONTROL, 20, 20, 30}, // unless edit rules break it
      {"&File", 0, 100, 20, 10},
      {"&File", DT_NOPREFIX, 100, 25, 10},
      {"a&&b", 0, 100, 15, 10},
      {"trailing&", 0, 100, 45, 10},
      {"a\tb", DT_EXPANDTABS, 100, 45, 10}, // tab stops every 8 average characters
      {"a\tb", 0, 100, 15, 10},             // unexpanded, a tab is a character
      {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 30, 25, 10},
      {"abcdefghij", DT_SINGLELINE | DT_PATH_ELLIPSIS, 30, 25, 10},
      {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 4, 0, 10}, // not even the ellipsis fits
      {"WW WW", DT_WORDBREAK, 44, 20, 20},
  };
  for (const Case& c : cases) {
    Board b;
    auto [size, height] = b.Calc(c.text, c.flags, c.width);
    EXPECT_EQ(size.cx, c.cx) << c.text << " flags " << c.flags;
    EXPECT_EQ(size.cy, c.cy) << c.text << " flags " << c.flags;
    EXPECT_EQ(height, c.cy) << c.text;
    EXPECT_TRUE(b.rec->runs.empty()) << "CALCRECT draws nothing";
  }
}

TEST(DrawTextLayout, EllipsesKeepTheEndsThatFit) {
  Board b;
  TRect r = Rect(0, 0, 30, 10);
  b.canvas.DrawText("abcdefghij", r, DT_SINGLELINE | DT_END_ELLIPSIS);
  r = Rect(0, 0, 30, 10);
  b.canvas.DrawText("abcdefghij", r, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  r = Rect(0, 0, 100, 10);
  b.canvas.DrawText("abcdefghij", r, DT_SINGLELINE | DT_END_ELLIPSIS); // fits: unchanged
  // Four letters and the ellipsis make 25. A fifth letter would make exactly 30, the full width,
  // and is not expected. The path form has the same length but gives up the middle, keeping two
  // letters at each end.
  EXPECT_EQ(b.Lines(), "abcd\xE2\x80\xA6|ab\xE2\x80\xA6ij|abcdefghij");
}

TEST(DrawTextLayout, WordBreakPlacesLinesAndKeepsCharactersWhole) {
  Board b;
  TRect r = Rect(10, 20, 50, 90);
  int h = b.canvas.DrawText("one two three\nfour", r, DT_WORDBREAK);
  EXPECT_EQ(h, 30);
  // The space at a break belongs to neither line.
  EXPECT_EQ(b.Lines(), "one two|three|four");
  ASSERT_EQ(b.rec->runs.size(), 3u);
  EXPECT_EQ(b.rec->runs[0].at, Point(10, 28)); // baseline: top + ascent
  EXPECT_EQ(b.rec->runs[1].at, Point(10, 38));
  EXPECT_EQ(b.rec->runs[2].at, Point(10, 48));
  // Broken between characters, never inside one (two bytes each here).
  Board e;
  TRect n = Rect(0, 0, 10, 50);
  // Each é is 5 wide, so two fill the width of 10 exactly and the third goes to the next line.
  e.canvas.DrawText("\xC3\xA9\xC3\xA9\xC3\xA9", n, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(e.Lines(), "\xC3\xA9\xC3\xA9|\xC3\xA9");
}

// "abc" is 15 wide in a 100 x 40 rectangle: centred at (100 - 15) / 2 = 42, rounded down, and
// right-aligned at 85. Centred vertically, the line's top is (40 - 10) / 2 = 15 and its baseline
// 23. The returned height runs from the rectangle's top to the text's bottom, hence 25 and, at the
// bottom, 40.
TEST(DrawTextLayout, AlignmentAndReturnedHeight) {
  struct Case {
    UINT flags;
    TPoint at;
    int ret;
  } cases[] = {
      {DT_SINGLELINE, {0, 8}, 10},
      {DT_SINGLELINE | DT_CENTER, {42, 8}, 10},
      {DT_SINGLELINE | DT_RIGHT, {85, 8}, 10},
      {DT_SINGLELINE | DT_VCENTER, {0, 23}, 25},
      {DT_SINGLELINE | DT_BOTTOM, {0, 38}, 40},
      {DT_VCENTER, {0, 8}, 10}, // only single lines are placed vertically
  };
  for (const Case& c : cases) {
    Board b;
    TRect r = Rect(0, 0, 100, 40);
    EXPECT_EQ(b.canvas.DrawText("abc", r, c.flags), c.ret) << c.flags;
    ASSERT_EQ(b.rec->runs.size(), 1u);
    EXPECT_EQ(b.rec->runs[0].at, c.at) << c.flags;
  }
}

TEST(DrawTextLayout, PrefixUnderlinesItsCharacterOnly) {
  struct Case {
    const char* text;
    UINT flags;
    const char* shown;
    // Two letters precede the marked one in "Fi&le", so its underline starts at 2 x 5 = 10.
    int underlineX; // -1: none
  } cases[] = {
      {"&File", 0, "File", 0},
      {"Fi&le", 0, "File", 10},
      {"Fi&le", DT_NOPREFIX, "Fi&le", -1},
      {"a&&b", 0, "a&b", -1},
      {"x\n&Yes", 0, "x|Yes", 0},
      {"abcde&fghij", DT_SINGLELINE | DT_END_ELLIPSIS, "abcd\xE2\x80\xA6", -1}, // cut off with its character
  };
  for (const Case& c : cases) {
    Board b;
    TRect r = Rect(0, 0, 30, 40);
    b.canvas.Font().SetColor(clRed);
    b.canvas.DrawText(c.text, r, c.flags);
    EXPECT_EQ(b.Lines(), c.shown) << c.text;
    if (c.underlineX < 0) {
      EXPECT_TRUE(b.rec->fills.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(b.rec->fills.size(), 1u) << c.text;
    // The marked letter is in the last run of each underlined case, so that run's baseline is the
    // reference: for "x\n&Yes" it is 18, which puts the underline at 19.
    const TPoint line = b.rec->runs.back().at;
    EXPECT_EQ(b.rec->fills[0], Bounds(c.underlineX, line.Y + 1, 5, 1)) << c.text;
  }
}

// Each stretch between tabs is a run of its own. Stops are 40 apart and counted from the
// rectangle's left edge at 10, not from the canvas's zero, which gives 50 and 90.
TEST(DrawTextLayout, TabsExpandToStopsFromTheLineStart) {
  Board b;
  TRect r = Rect(10, 0, 200, 20);
  b.canvas.DrawText("ab\tc\td", r, DT_SINGLELINE | DT_EXPANDTABS);
  ASSERT_EQ(b.rec->runs.size(), 3u);
  EXPECT_EQ(b.rec->runs[0].at.X, 10);
  EXPECT_EQ(b.rec->runs[1].at.X, 50);
  EXPECT_EQ(b.rec->runs[2].at.X, 90);
  // DT_TABSTOP takes the stop (in average characters) from the flags' second byte.
  Board t;
  TRect n = Rect(10, 0, 200, 20);
  // A stop of 2 characters is 10 pixels: a ends at 5, so b starts at 10 from the left edge, at X
  // 20.
  t.canvas.DrawText("a\tb", n, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (2 << 8));
  ASSERT_EQ(t.rec->runs.size(), 2u);
  EXPECT_EQ(t.rec->runs[1].at.X, 20);
}

TEST(DrawTextLayout, ClipsToTheRectangleUnlessNoClip) {
  Board b;
  b.canvas.SetOrigin(Point(3, 4));
  TRect r = Rect(10, 10, 40, 30);
  b.canvas.DrawText("abc", r, DT_SINGLELINE);
  // Has to come before IntersectClipRect: the null clip expected here depends on the canvas having
  // no clip of its own yet.
  b.canvas.DrawText("abc", r, DT_SINGLELINE | DT_NOCLIP);
  b.canvas.IntersectClipRect(Rect(0, 0, 20, 20));
  b.canvas.DrawText("abc", r, DT_SINGLELINE);
  ASSERT_EQ(b.rec->clips.size(), 3u);
  EXPECT_EQ(b.rec->clips[0], std::optional<TRect>(Rect(13, 14, 43, 34))); // device coordinates
  EXPECT_EQ(b.rec->clips[1], std::nullopt);
  // The rectangle and the canvas clip overlap in 10,10 to 20,20, which the origin 3,4 shifts to
  // 13,14 to 23,24.
  EXPECT_EQ(b.rec->clips[2], std::optional<TRect>(Rect(13, 14, 23, 24))); // the canvas clip narrowed
  EXPECT_EQ(b.rec->origins[0], Point(3, 4));
}

TEST(DrawTextLayout, TextOutFillsItsCellWithASolidBrushOnly) {
  Board b;
  b.canvas.TextOut(5, 6, "abc");
  EXPECT_TRUE(b.rec->fills.empty());
  // The pen ends up after the text, 5 + 15 = 20, at the same top.
  EXPECT_EQ(b.canvas.GetPenPos(), Point(20, 6));
  // Setting a colour is enough to end the clear style set by Board, so the next TextOut fills its
  // cell of 15 x 10.
  b.canvas.Brush().SetColor(clYellow);
  b.canvas.TextOut(5, 6, "abc");
  ASSERT_EQ(b.rec->fills.size(), 1u);
  EXPECT_EQ(b.rec->fills[0], Bounds(5, 6, 15, 10));
  EXPECT_EQ(b.rec->runs.back().at, Point(5, 14));
  TTextMetric tm = b.canvas.GetTextMetrics();
  EXPECT_EQ(tm.tmHeight, 10);
  EXPECT_EQ(tm.tmInternalLeading, 1);
  EXPECT_EQ(tm.tmExternalLeading, 1);
}
