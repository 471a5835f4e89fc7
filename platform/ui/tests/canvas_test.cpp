// Canvas drawing rules checked on the pixels of a bitmap.
#include <gtest/gtest.h>

#include "ui/graphics.h"

namespace {

// A 20 by 20 white bitmap with a black pen and a red brush, so a pixel's colour tells outline,
// filling and untouched ground apart. The canvas pointer is taken from bmp during initialisation,
// which is why bmp has to stay declared before it.
struct Board {
  TBitmap bmp{20, 20};
  TCanvas* c = bmp.Canvas();
  Board() {
    // FillRect paints with the brush, so white is needed for the ground first; red is set only
    // after that fill.
    c->Brush().SetColor(clWhite);
    c->FillRect(Rect(0, 0, 20, 20));
    c->Pen().SetColor(clBlack);
    c->Brush().SetColor(clRed);
  }
  TColor at(int x, int y) { return c->GetPixel(x, y); }
};

} // namespace

// Rectangle(2, 3, 8, 9) covers columns 2 to 7 and rows 3 to 8: the right and bottom coordinates
// are exclusive.
TEST(Canvas, RectangleLeavesOutRightAndBottomEdge) {
  Board b;
  b.c->Rectangle(2, 3, 8, 9);
  EXPECT_EQ(b.at(2, 3), clBlack);
  EXPECT_EQ(b.at(7, 3), clBlack); // last outlined column
  EXPECT_EQ(b.at(8, 3), clWhite); // right edge left out
  EXPECT_EQ(b.at(2, 8), clBlack);
  EXPECT_EQ(b.at(2, 9), clWhite); // bottom edge left out
  EXPECT_EQ(b.at(7, 8), clBlack);
  EXPECT_EQ(b.at(4, 5), clRed); // filled inside
  EXPECT_EQ(b.at(1, 3), clWhite);
}

// With psClear the filling does not grow into the place of the outline on the right and bottom.
// The box 2 to 8 is filled from 2 to 6, and pixel 7 stays white.
TEST(Canvas, RectangleWithoutPenFillsOnePixelLess) {
  Board b;
  b.c->Pen().SetStyle(psClear);
  b.c->Rectangle(2, 2, 8, 8);
  EXPECT_EQ(b.at(2, 2), clRed);
  EXPECT_EQ(b.at(6, 6), clRed);
  EXPECT_EQ(b.at(7, 7), clWhite);
}

TEST(Canvas, LineLeavesOutEndPointAndMovesPen) {
  Board b;
  b.c->MoveTo(1, 1);
  b.c->LineTo(6, 1);
  EXPECT_EQ(b.at(1, 1), clBlack);
  EXPECT_EQ(b.at(5, 1), clBlack);
  EXPECT_EQ(b.at(6, 1), clWhite);
  EXPECT_EQ(b.c->GetPenPos(), Point(6, 1));
  b.c->LineTo(6, 5); // continues from the end point, which it now draws
  EXPECT_EQ(b.at(6, 1), clBlack);
  EXPECT_EQ(b.at(6, 4), clBlack);
  EXPECT_EQ(b.at(6, 5), clWhite);
  b.c->MoveTo(10, 10);
  b.c->LineTo(14, 14); // diagonal
  EXPECT_EQ(b.at(10, 10), clBlack);
  EXPECT_EQ(b.at(13, 13), clBlack);
  EXPECT_EQ(b.at(14, 14), clWhite);
}

TEST(Canvas, StyledAndClearPens) {
  Board b;
  b.c->Pen().SetStyle(psDot);
  b.c->MoveTo(0, 1);
  b.c->LineTo(12, 1);
  std::string seen;
  for (int x = 0; x < 12; ++x) seen += b.at(x, 1) == clBlack ? '#' : '.';
  // The dot pattern repeats every six pixels, three drawn and three skipped, and the gaps leave
  // the white ground alone.
  EXPECT_EQ(seen, "###...###...");
  b.c->Pen().SetStyle(psClear);
  b.c->MoveTo(0, 5);
  b.c->LineTo(12, 5);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(b.at(x, 5), clWhite);
}

TEST(Canvas, FillFrameAndPolyline) {
  Board b;
  b.c->Brush().SetColor(clBlue);
  b.c->FillRect(Rect(1, 1, 4, 4));
  EXPECT_EQ(b.at(3, 3), clBlue);
  EXPECT_EQ(b.at(4, 4), clWhite);
  b.c->Brush().SetColor(clGreen);
  // FrameRect draws its one-pixel border with the brush, not the pen, and leaves the inside alone.
  // Its right and bottom are exclusive too, so 10 to 15 ends at pixel 14.
  b.c->FrameRect(Rect(10, 10, 15, 15));
  EXPECT_EQ(b.at(10, 10), clGreen);
  EXPECT_EQ(b.at(14, 14), clGreen);
  EXPECT_EQ(b.at(15, 14), clWhite);
  EXPECT_EQ(b.at(12, 12), clWhite);
  b.c->Polyline({{1, 18}, {5, 18}, {5, 14}});
  EXPECT_EQ(b.at(5, 18), clBlack);
  EXPECT_EQ(b.at(5, 15), clBlack);
  EXPECT_EQ(b.at(5, 14), clWhite); // last point left out
}

// Each row combines pen and ground bit by bit. In the second pmXor row FF^0F gives F0, 0F^0F gives
// 00 and 00^0F gives 0F; for pmMask, F0&3C gives 30. pmNot ignores the pen and inverts the ground,
// so 1, 2, 3 become 254, 253, 252.
TEST(Canvas, PenModes) {
  struct Case {
    TPenMode mode;
    TColor pen, under, expect;
  } cases[] = {
      {pmXor, clWhite, clBlack, clWhite},
      {pmXor, RGB(0xFF, 0x0F, 0), RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x00, 0x0F)},
      {pmNot, clBlack, clWhite, clBlack},
      {pmNot, clWhite, RGB(1, 2, 3), RGB(254, 253, 252)},
      {pmNotCopy, clBlack, clBlack, clWhite},
      {pmCopy, clRed, clWhite, clRed},
      {pmNop, clRed, clWhite, clWhite},
      {pmMask, RGB(0xF0, 0xF0, 0xF0), RGB(0x3C, 0x3C, 0x3C), RGB(0x30, 0x30, 0x30)},
      {pmMerge, RGB(0xF0, 0, 0), RGB(0x0F, 0, 0), RGB(0xFF, 0, 0)},
      {pmBlack, clWhite, clWhite, clBlack},
      {pmWhite, clBlack, clBlack, clWhite},
  };
  for (const auto& k : cases) {
    Board b;
    b.c->Brush().SetColor(k.under);
    b.c->FillRect(Rect(0, 0, 20, 20));
    b.c->Pen().SetColor(k.pen);
    b.c->Pen().SetMode(k.mode);
    b.c->MoveTo(2, 2);
    b.c->LineTo(8, 2);
    EXPECT_EQ(b.at(3, 2), k.expect) << "mode " << k.mode;
    // The row below the line must keep the ground colour, which shows that the mode touches just
    // the pixels of the line.
    EXPECT_EQ(b.at(3, 3), ColorToRGB(k.under)) << "mode " << k.mode;
  }
}

// Applying the same XOR a second time cancels the first, so a focus rectangle can be removed
// without saving what lay beneath. This holds only if both calls get the same rectangle and
// nothing is painted in between.
TEST(Canvas, XorDrawnTwiceRestores) {
  Board b;
  b.c->Brush().SetColor(clTeal);
  b.c->FillRect(Rect(0, 0, 20, 20));
  TRect r = Rect(2, 2, 12, 9);
  b.c->DrawFocusRect(r);
  int changed = 0;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) changed += b.at(x, y) != clTeal;
  EXPECT_GT(changed, 10);
  EXPECT_NE(b.at(2, 2), clTeal);
  EXPECT_EQ(b.at(3, 2), clTeal); // dotted
  EXPECT_EQ(b.at(5, 5), clTeal);
  b.c->DrawFocusRect(r);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(b.at(x, y), clTeal) << x << "," << y;
}

TEST(Canvas, HatchBrushLeavesBackground) {
  Board b;
  b.c->Brush().SetColor(clBlack);
  b.c->Brush().SetStyle(bsHorizontal);
  b.c->FillRect(Rect(0, 0, 16, 16));
  int black = 0, white = 0;
  // The conditional selects one of the two counters, and the increment then applies to that
  // counter. Column 3 is enough, because the hatch lines run horizontally.
  for (int y = 0; y < 16; ++y) (b.at(3, y) == clBlack ? black : white)++;
  EXPECT_GT(black, 0);
  EXPECT_GT(white, black);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(b.at(x, 0), b.at(0, 0)); // whole rows
  b.c->Brush().SetStyle(bsClear);
  b.c->Brush().SetColor(clRed); // a colour makes a cleared brush solid again
  EXPECT_EQ(b.c->Brush().GetStyle(), bsSolid);
}

TEST(Canvas, ClippingSavedAndRestored) {
  Board b;
  // The clip is narrowed after SaveDC, so RestoreDC with the returned number brings back the full
  // 20 by 20 area.
  int saved = b.c->SaveDC();
  b.c->IntersectClipRect(Rect(5, 5, 10, 10));
  EXPECT_EQ(b.c->GetClipRect(), Rect(5, 5, 10, 10));
  b.c->Brush().SetColor(clBlue);
  b.c->FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(b.at(5, 5), clBlue);
  EXPECT_EQ(b.at(9, 9), clBlue);
  EXPECT_EQ(b.at(10, 10), clWhite);
  EXPECT_EQ(b.at(4, 5), clWhite);
  b.c->SetPixel(1, 1, clRed); // outside the clip: not set
  EXPECT_EQ(b.at(1, 1), clWhite);
  b.c->RestoreDC(saved);
  EXPECT_EQ(b.c->GetClipRect(), Rect(0, 0, 20, 20));
  b.c->SetPixel(1, 1, clRed);
  EXPECT_EQ(b.at(1, 1), clRed);
  // Excluding columns 0 to 9 protects the red pixel from the next fill. That fill is still blue,
  // so the brush colour chosen after SaveDC outlives RestoreDC.
  b.c->ExcludeClipRect(Rect(0, 0, 10, 20));
  b.c->FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(b.at(1, 1), clRed);
  EXPECT_EQ(b.at(15, 1), clBlue);
}

TEST(Canvas, PixelsOutsideAndFloodFill) {
  Board b;
  // Reading outside the bitmap yields clNone instead of a colour, on the negative side as well as
  // at 20, one past the last column.
  EXPECT_EQ(b.at(-1, 0), clNone);
  EXPECT_EQ(b.at(20, 0), clNone);
  // The white brush makes the inside match the ground, so only the black outline can hold the
  // flood fill back. Pixel (12, 12) would turn lime if the fill leaked out.
  b.c->Brush().SetColor(clWhite);
  b.c->Pen().SetColor(clBlack);
  b.c->Rectangle(2, 2, 10, 10);
  b.c->Brush().SetColor(clLime);
  b.c->FloodFill(5, 5, clBlack, false); // up to the border colour
  EXPECT_EQ(b.at(5, 5), clLime);
  EXPECT_EQ(b.at(3, 3), clLime);
  EXPECT_EQ(b.at(2, 2), clBlack);
  EXPECT_EQ(b.at(12, 12), clWhite);
}

TEST(Canvas, EllipseStaysInsideItsBox) {
  Board b;
  b.c->Ellipse(2, 2, 12, 12);
  EXPECT_EQ(b.at(7, 7), clRed);
  EXPECT_EQ(b.at(2, 2), clWhite);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(b.at(12, i), clWhite);
    EXPECT_EQ(b.at(i, 12), clWhite);
  }
  // Counting black pixels along row 2 proves that the outline reaches the top of the box without
  // fixing which columns it touches there.
  int top = 0;
  for (int x = 0; x < 20; ++x) top += b.at(x, 2) == clBlack;
  EXPECT_GT(top, 0);
}

TEST(Canvas, PieAndArcFollowTheirRadials) {
  Board b;
  // Quarter from 3 o'clock to 12 o'clock: the upper right quadrant.
  b.c->Pie(0, 0, 20, 20, 20, 10, 10, 0);
  // The centre is (10, 10), and the samples lie in the upper right, lower left and upper left
  // quadrants. Only the first is filled; swapping the two radials would select the other three
  // quarters.
  EXPECT_EQ(b.at(14, 5), clRed);
  EXPECT_EQ(b.at(5, 14), clWhite);
  EXPECT_EQ(b.at(5, 5), clWhite);
}

TEST(Canvas, BitmapDrawAndTransparency) {
  TBitmap src(4, 4);
  src.Canvas()->Brush().SetColor(clFuchsia);
  src.Canvas()->FillRect(Rect(0, 0, 4, 4));
  src.Canvas()->SetPixel(1, 1, clNavy);
  Board b;
  b.c->Draw(5, 5, &src);
  EXPECT_EQ(b.at(6, 6), clNavy);
  EXPECT_EQ(b.at(5, 5), clFuchsia);
  // The bottom-left pixel (0, 3) is fuchsia, so fuchsia is skipped when drawing and only the navy
  // pixel from (1, 1) arrives, at (6, 6).
  src.SetTransparent(true); // bottom-left colour is transparent
  Board t;
  t.c->Draw(5, 5, &src);
  EXPECT_EQ(t.at(6, 6), clNavy);
  EXPECT_EQ(t.at(5, 5), clWhite);
  Board s;
  // Transparency is switched off again so that the fuchsia pixels are drawn by the stretch below.
  src.SetTransparent(false);
  // Doubling the size turns each source pixel into a 2 by 2 block: (1, 1) lands on 2 to 3 in both
  // directions, and (2, 2) begins at 4.
  s.c->StretchDraw(Rect(0, 0, 8, 8), &src);
  EXPECT_EQ(s.at(2, 2), clNavy);
  EXPECT_EQ(s.at(3, 3), clNavy);
  EXPECT_EQ(s.at(4, 4), clFuchsia);
  Board k;
  k.c->CopyRect(Rect(10, 10, 12, 12), src.Canvas(), Rect(1, 1, 3, 3));
  EXPECT_EQ(k.at(10, 10), clNavy);
  EXPECT_EQ(k.at(11, 11), clFuchsia);
}

TEST(Canvas, BitmapResizeKeepsContent) {
  TBitmap bmp(4, 4);
  bmp.Canvas()->SetPixel(1, 1, clRed);
  // Growing keeps the old pixels in place and fills the new area with white; a width of 0 then
  // makes the bitmap empty.
  bmp.SetSize(8, 6);
  EXPECT_EQ(bmp.GetWidth(), 8);
  EXPECT_EQ(bmp.GetHeight(), 6);
  EXPECT_EQ(bmp.Canvas()->GetPixel(1, 1), clRed);
  EXPECT_EQ(bmp.Canvas()->GetPixel(7, 5), clWhite);
  bmp.SetWidth(0);
  EXPECT_TRUE(bmp.GetEmpty());
}

TEST(Canvas, Frame3DAndDrawEdge) {
  Board b;
  TRect r = Rect(2, 2, 10, 10);
  // Frame3D takes the rectangle by reference and shrinks it by the line width, so calls can be
  // nested. The top right and bottom left corners take the second colour.
  Frame3D(b.c, r, clWhite, clGray, 1);
  EXPECT_EQ(r, Rect(3, 3, 9, 9));
  EXPECT_EQ(b.at(2, 2), clWhite);
  EXPECT_EQ(b.at(9, 9), clGray);
  EXPECT_EQ(b.at(9, 2), clGray);
  EXPECT_EQ(b.at(2, 9), clGray);
  TRect e = Rect(12, 12, 18, 18);
  // A sunken edge is two lines thick, and BF_ADJUST moves the rectangle in by both, from 12..18 to
  // 14..16. Pixel 12 belongs to the outer line and 13 to the inner one.
  DrawEdge(b.c, e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(e, Rect(14, 14, 16, 16));
  EXPECT_EQ(b.at(12, 12), ColorToRGB(clBtnShadow));
  EXPECT_EQ(b.at(17, 17), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(b.at(13, 13), ColorToRGB(cl3DDkShadow));
}

TEST(Colors, SystemColorsAndNames) {
  // System colours carry the high bit plus the index for GetSysColor, and ColorToRGB resolves
  // them; plain colours pass through unchanged.
  EXPECT_EQ(uint32_t(clBtnFace), 0x8000000Fu);
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  // Red sits in the lowest byte, so RGB(1, 2, 3) prints as 03, 02, 01 after the leading zero byte,
  // and decimal 255 reads as pure red.
  EXPECT_EQ(ColorToString(RGB(1, 2, 3)), "$00030201");
  EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNoSuch"), std::invalid_argument);
}

TEST(Fonts, SizeAndHeightAt96Dpi) {
  TFont f;
  EXPECT_EQ(f.GetName(), "Times New Roman");
  EXPECT_EQ(f.GetSize(), 9);
  // Height is the negated size times 96 / 72: 9 points give -12 and 12 points give -16.
  EXPECT_EQ(f.GetHeight(), -12);
  f.SetSize(12);
  EXPECT_EQ(f.GetHeight(), -16);
  int changes = 0;
  // The handler is attached once the size is already 12. Setting 12 again is no change and stays
  // silent, so the single notification comes from the style.
  f.OnChange = [&](TGraphicsObject*) { ++changes; };
  f.SetSize(12);
  f.SetStyle({fsBold});
  EXPECT_EQ(changes, 1);
}
