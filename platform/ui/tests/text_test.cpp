// Text measuring and DrawText's flags.
#include <gtest/gtest.h>

#include "ui/graphics.h"

namespace {
// A white 200 by 100 canvas that the tests draw on or measure with, then read back through ink().
// Members are initialised in declaration order, so bmp has to stay above c, which comes from it.
struct TextBoard {
  TBitmap bmp{200, 100};
  TCanvas* c = bmp.Canvas();
  TextBoard() {
    c->Brush().SetColor(clWhite);
    c->FillRect(Rect(0, 0, 200, 100));
    // Cleared only after the white fill, so text drawn later leaves its cell unpainted and ink()
    // sees just the glyphs.
    c->Brush().SetStyle(bsClear);
    c->Font().SetName("Arial");
    c->Font().SetSize(10);
  }
  // Bounding box of non-white pixels.
  TRect ink() {
    // Starts inside out: on a blank board no pixel changes it, so Right stays -1, which the
    // DT_CALCRECT test relies on.
    TRect r{1000, 1000, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (c->GetPixel(x, y) != clWhite) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          // Right and Bottom are exclusive: a single dark pixel at (5, 7) gives 5, 7, 6, 8.
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }
};
} // namespace

TEST(Text, MetricsAreStable) {
  TextBoard b;
  TTextMetric tm = b.c->GetTextMetrics();
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(b.c->TextHeight("Xg"), tm.tmHeight);
  EXPECT_GE(tm.tmHeight, 13); // 10 pt at 96 dpi is 13 pixels of em
  EXPECT_LE(tm.tmHeight, 17);
  EXPECT_EQ(b.c->TextWidth(""), 0);
  EXPECT_EQ(b.c->TextWidth("WWWW"), 2 * b.c->TextWidth("WW"));
  EXPECT_GT(b.c->TextWidth("WWWW"), b.c->TextWidth("iiii"));
  TSize e = b.c->TextExtent("Hello");
  EXPECT_EQ(e.cx, b.c->TextWidth("Hello"));
  EXPECT_EQ(e.cy, tm.tmHeight);
  int w9 = b.c->TextWidth("Hello");
  b.c->Font().SetStyle({fsBold});
  // Not strictly greater, since a bold face may keep the same advance widths.
  EXPECT_GE(b.c->TextWidth("Hello"), w9);
}

TEST(Text, TextOutMovesPenAndFillsBackground) {
  TextBoard b;
  b.c->Brush().SetColor(clYellow); // solid: the text cell is filled
  b.c->TextOut(10, 20, "Abc");
  int w = b.c->TextWidth("Abc"), h = b.c->TextHeight("Abc");
  EXPECT_EQ(b.c->GetPenPos(), Point(10 + w, 20));
  EXPECT_EQ(b.c->GetPixel(10, 20), clYellow);
  // The filled cell is half-open: its last column is 10 + w - 1, and column 10 + w is still white.
  EXPECT_EQ(b.c->GetPixel(10 + w - 1, 20 + h - 1), clYellow);
  EXPECT_EQ(b.c->GetPixel(10 + w, 20), clWhite);
  EXPECT_EQ(b.c->GetPixel(9, 20), clWhite);
}

TEST(Text, TextRectClips) {
  TextBoard b;
  b.c->TextRect(Rect(10, 10, 20, 40), 10, 10, "WWWWWWWW");
  TRect ink = b.ink();
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, 20);
}

TEST(Text, DrawTextCalcRect) {
  TextBoard b;
  int lh = b.c->TextHeight("X");
  int wAbc = b.c->TextWidth("abc def");
  struct Case {
    const char* text;
    UINT flags;
    // Width on entry. It is the wrapping limit for DT_WORDBREAK, but DT_SINGLELINE text outgrows
    // it: the 10-pixel case comes back wAbc wide.
    int width;
    // "\r\n" counts as one break, DT_SINGLELINE ignores breaks, and empty text has no lines and so
    // no height.
    int lines;
    // -1 leaves the width unchecked; 0 is a real expectation, for the empty text.
    int expectWidth;
  } cases[] = {
      {"abc def", DT_SINGLELINE, 10, 1, wAbc},
      {"abc def", DT_WORDBREAK, 1000, 1, wAbc},
      {"abc\ndef", 0, 1000, 2, -1},
      {"abc\r\ndef\r\nghi", 0, 1000, 3, -1},
      {"abc\ndef", DT_SINGLELINE, 1000, 1, -1},
      {"one two three four", DT_WORDBREAK, b.c->TextWidth("three four") + 1, 2, b.c->TextWidth("three four")},
      {"", 0, 100, 0, 0},
  };
  for (const auto& k : cases) {
    // The offset of 5 tells the returned height from the bottom edge: two lines return 2 * lh,
    // while Bottom becomes 5 + 2 * lh.
    TRect r = Rect(5, 5, 5 + k.width, 50);
    int h = b.c->DrawText(k.text, r, k.flags | DT_CALCRECT);
    EXPECT_EQ(h, k.lines * lh) << k.text;
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Bottom, 5 + k.lines * lh) << k.text;
    if (k.expectWidth >= 0) { EXPECT_EQ(r.Width(), k.expectWidth) << k.text; }
  }
  EXPECT_EQ(b.ink().Right, -1); // CALCRECT draws nothing
}

TEST(Text, DrawTextWordBreakKeepsLongWordWhole) {
  TextBoard b;
  TRect r = Rect(0, 0, 20, 100);
  int h = b.c->DrawText("Extraordinarily long", r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * b.c->TextHeight("X"));
  // The first word is wider than 20 pixels, so the rectangle grows to hold it instead of splitting
  // it.
  EXPECT_EQ(r.Width(), b.c->TextWidth("Extraordinarily"));
  TRect e = Rect(0, 0, 20, 100);
  int he = b.c->DrawText("Extraordinarily", e, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_GT(he, b.c->TextHeight("X")); // the edit control rule breaks inside the word
}

TEST(Text, DrawTextPrefixes) {
  TextBoard b;
  TRect r1 = Rect(0, 0, 200, 50), r2 = r1, r3 = r1;
  b.c->DrawText("&File", r1, DT_CALCRECT);
  b.c->DrawText("File", r2, DT_CALCRECT);
  b.c->DrawText("&File", r3, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r1.Width(), r2.Width());
  EXPECT_GT(r3.Width(), r2.Width());
  TRect r4 = Rect(0, 0, 200, 50), r5 = r4;
  b.c->DrawText("A&&B", r4, DT_CALCRECT);
  b.c->DrawText("A&B", r5, DT_CALCRECT | DT_NOPREFIX);
  // With prefixes on, "&&" stands for one literal ampersand, so both calls measure "A&B".
  EXPECT_EQ(r4.Width(), r5.Width());
  // The prefixed character is underlined: ink goes lower than without the prefix.
  TextBoard u, n;
  TRect ru = Rect(10, 10, 100, 40), rn = ru;
  // "a" has no descender, so the underline below the baseline is the lowest ink.
  u.c->DrawText("&a", ru, 0);
  n.c->DrawText("a", rn, 0);
  EXPECT_GT(u.ink().Bottom, n.ink().Bottom);
}

TEST(Text, DrawTextAlignment) {
  struct Case {
    UINT flags;
    // First letter is the horizontal place (l, c, r), second the vertical one (t, c, b); the
    // checks below branch on them.
    const char* where;
  } cases[] = {
      {DT_SINGLELINE | DT_LEFT | DT_TOP, "lt"},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "cc"},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, "rb"},
  };
  for (const auto& k : cases) {
    TextBoard b;
    TRect r = Rect(20, 10, 180, 90);
    int ret = b.c->DrawText("Mm", r, k.flags);
    TRect ink = b.ink();
    int lh = b.c->TextHeight("Mm"), w = b.c->TextWidth("Mm");
    std::string where = k.where;
    // The tolerance covers the blank space a glyph may have beside its ink.
    if (where[0] == 'l') { EXPECT_LE(std::abs(ink.Left - 20), 2) << where; }
    if (where[0] == 'c') { EXPECT_LE(std::abs((ink.Left + ink.Right) / 2 - 100), 3) << where; }
    if (where[0] == 'r') { EXPECT_LE(std::abs(ink.Right - 180), 3) << where; }
    if (where[1] == 't') {
      EXPECT_LE(ink.Top, 10 + lh);
      EXPECT_EQ(ret, lh);
    }
    if (where[1] == 'c') {
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 50, lh / 2.0);
      // The result runs from the rectangle's top to the text's bottom, not just the text height:
      // with lh 16 it is 32 + 16 = 48.
      EXPECT_EQ(ret, (80 - lh) / 2 + lh);
    }
    if (where[1] == 'b') {
      EXPECT_GE(ink.Bottom, 90 - lh / 2);
      EXPECT_LE(ink.Bottom, 90);
      EXPECT_EQ(ret, 80);
    }
    (void)w;
  }
}

TEST(Text, DrawTextClipsUnlessNoClip) {
  TextBoard a, b;
  TRect r = Rect(10, 10, 25, 40), r2 = r;
  a.c->DrawText("WWWWWWWW", r, DT_SINGLELINE);
  b.c->DrawText("WWWWWWWW", r2, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_LE(a.ink().Right, 25);
  EXPECT_GT(b.ink().Right, 25);
}

TEST(Text, DrawTextEllipsisAndTabs) {
  TextBoard b;
  TRect r = Rect(0, 0, 60, 20);
  TRect c = r;
  b.c->DrawText("A rather long caption text", c, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(c.Width(), 60);
  TRect t1 = Rect(0, 0, 500, 20), t2 = t1;
  b.c->DrawText("a\tb", t1, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  b.c->DrawText("a\tb", t2, DT_SINGLELINE | DT_CALCRECT);
  // Tab stops lie 8 average characters apart and "a" ends before the first, so "b" starts exactly
  // there.
  EXPECT_EQ(t1.Width(), 8 * b.c->GetTextMetrics().tmAveCharWidth + b.c->TextWidth("b"));
}
