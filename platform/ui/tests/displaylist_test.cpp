// The page display list: what a canvas draws into it comes out the same when replayed onto
// a bitmap, scaled on request; the dump names every call; the byte form reads back.
#include <gtest/gtest.h>

#include "ui/displaylist.h"
#include "ui/graphics.h"

namespace {

// A scene with a fill, a framed rectangle, a line, an ellipse, text, clipping and an origin.
void DrawScene(TCanvas* c) {
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, 60, 40));
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(clRed);
  c->Rectangle(2, 3, 20, 15);
  c->Pen().SetColor(clBlue);
  c->MoveTo(0, 30);
  c->LineTo(50, 30);
  c->Brush().SetColor(clLime);
  c->Ellipse(30, 2, 50, 20);
  c->Brush().SetStyle(bsClear);
  c->Font().SetColor(clBlack);
  c->TextOut(4, 18, "Ab");
  int saved = c->SaveDC();
  c->IntersectClipRect(Rect(40, 32, 50, 38));
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(clNavy);
  c->FillRect(Rect(0, 0, 60, 40)); // only the clip's part shows
  c->RestoreDC(saved);
}

TEST(DisplayList, ReplayAtScaleOneDrawsTheSamePixels) {
  TBitmap direct(60, 40);
  DrawScene(direct.Canvas());

  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  DrawScene(&rec);
  TBitmap replayed(60, 40);
  list.Draw(replayed.Canvas(), Rect(0, 0, 60, 40));

  int differ = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) differ += direct.Canvas()->GetPixel(x, y) != replayed.Canvas()->GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(replayed.Canvas()->GetPixel(45, 35), clNavy);
  EXPECT_EQ(replayed.Canvas()->GetPixel(39, 35), clWhite); // outside the clip
}

TEST(DisplayList, ReplayScalesCoordinatesClipsAndOffset) {
  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  DrawScene(&rec);
  TBitmap big(130, 90);
  big.Canvas()->Brush().SetColor(clYellow);
  big.Canvas()->FillRect(Rect(0, 0, 130, 90));
  list.Replay(*big.Canvas()->Backend(), 2.0, 2.0, TPoint{10, 10});
  TCanvas* c = big.Canvas();
  EXPECT_EQ(c->GetPixel(5, 5), clYellow);  // left of the offset
  EXPECT_EQ(c->GetPixel(14, 16), clBlack); // the rectangle's top left corner, 2x, moved by 10
  EXPECT_EQ(c->GetPixel(20, 22), clRed);
  EXPECT_EQ(c->GetPixel(10 + 90, 10 + 70), clNavy); // the clipped fill at 2x
  EXPECT_EQ(c->GetPixel(10 + 78, 10 + 70), clWhite);
}

TEST(DisplayList, DumpHasALinePerCallAndTheBytesReadBack) {
  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  rec.Brush().SetColor(clWhite);
  rec.FillRect(Rect(0, 0, 60, 40));
  rec.Pen().SetColor(clBlack);
  rec.Brush().SetColor(clRed);
  rec.Rectangle(2, 3, 20, 15);
  rec.Brush().SetStyle(bsClear);
  rec.Font().SetName("Arial");
  rec.Font().SetHeight(-13);
  rec.TextOut(4, 18, "Total \"7\"");
  std::string dump = list.Dump();
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "Page 60x40");
  EXPECT_NE(dump.find("FillRect 0,0,60,40 brush=clWhite/bsSolid\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Rectangle 2,3,19,14 pen=clBlack/psSolid/1 brush=clRed/bsSolid\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("font=\"Arial\"/-13/clWindowText \"Total \\\"7\\\"\"\n"), std::string::npos) << dump;
  EXPECT_EQ(list.CallCount(), 3u);

  std::string bytes = list.SaveToBytes();
  TDisplayList back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Dump(), dump);
  EXPECT_EQ(back.SaveToBytes(), bytes);

  // Damaged bytes raise and leave the list as it was.
  for (size_t cut : {size_t(3), size_t(12), bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_THROW(back.LoadFromBytes(bytes.substr(0, cut)), EInvalidGraphic) << cut;
    EXPECT_EQ(back.Dump(), dump);
  }
  std::string huge = bytes;
  huge[16] = char(0xFF); // item count far beyond the bytes
  huge[17] = char(0xFF);
  huge[18] = char(0xFF);
  EXPECT_THROW(back.LoadFromBytes(huge), EInvalidGraphic);
}

TEST(DisplayList, AppendContinuesAPage) {
  TDisplayList a(10, 10), b(10, 10);
  TCanvas ca, cb;
  ca.SetBackend(a.Recorder());
  cb.SetBackend(b.Recorder());
  ca.FillRect(Rect(0, 0, 5, 5));
  cb.FillRect(Rect(5, 5, 10, 10));
  a.Append(b);
  EXPECT_EQ(a.CallCount(), 2u);
  TBitmap bmp(10, 10);
  a.Draw(bmp.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(bmp.Canvas()->GetPixel(7, 7), clWhite);
}

} // namespace
