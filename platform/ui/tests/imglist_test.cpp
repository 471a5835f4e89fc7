// Image lists: cutting strips, masks, drawing by index.
#include <gtest/gtest.h>

#include "ui/imglist.h"

namespace {
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> Colors, int W = 16, int H = 16) {
  auto b = std::make_unique<TBitmap>(W * int(Colors.size()), H);
  int x = 0;
  for (TColor c : Colors) {
    b->Canvas()->Brush().SetColor(c);
    b->Canvas()->FillRect(Rect(x, 0, x + W, H));
    x += W;
  }
  return b;
}
} // namespace

TEST(ImageList, StripsMasksAndDrawing) {
  TImageList list(nullptr);
  int changes = 0;
  struct Counter : TObject {
    int* N;
    void Changed(TObject*) { ++*N; }
  } counter;
  counter.N = &changes;
  list.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);

  auto strip = Strip({clRed, clLime, clBlue});
  EXPECT_EQ(list.Add(strip.get(), nullptr), 0);
  EXPECT_EQ(list.Count(), 3);
  auto one = Strip({clYellow});
  EXPECT_EQ(list.Add(one.get(), nullptr), 3);
  EXPECT_EQ(changes, 2);

  // Drawing image 1 paints its colour; a masked colour stays see-through.
  TBitmap target(40, 20);
  target.Canvas()->Brush().SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 40, 20));
  list.Draw(target.Canvas(), 2, 2, 1);
  EXPECT_EQ(target.Canvas()->GetPixel(5, 5), clLime);
  EXPECT_EQ(target.Canvas()->GetPixel(1, 1), clWhite);
  list.Draw(target.Canvas(), 0, 0, 99); // out of range: nothing, no fault

  auto masked = Strip({clFuchsia});
  masked->Canvas()->Brush().SetColor(clNavy);
  masked->Canvas()->FillRect(Rect(4, 4, 8, 8));
  int idx = list.AddMasked(masked.get(), clFuchsia);
  list.Draw(target.Canvas(), 20, 0, idx);
  EXPECT_EQ(target.Canvas()->GetPixel(21, 1), clWhite);
  EXPECT_EQ(target.Canvas()->GetPixel(25, 5), clNavy);

  // A white mask pixel is transparent.
  TBitmap mask(16, 16);
  mask.Canvas()->Brush().SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
  mask.Canvas()->Brush().SetColor(clWhite);
  mask.Canvas()->FillRect(Rect(0, 0, 8, 16));
  auto red = Strip({clRed});
  list.Replace(0, red.get(), &mask);
  TBitmap t2(16, 16);
  t2.Canvas()->Brush().SetColor(clAqua);
  t2.Canvas()->FillRect(Rect(0, 0, 16, 16));
  list.Draw(t2.Canvas(), 0, 0, 0);
  EXPECT_EQ(t2.Canvas()->GetPixel(2, 2), clAqua);
  EXPECT_EQ(t2.Canvas()->GetPixel(12, 2), clRed);

  list.Move(3, 0);
  TBitmap got;
  list.GetBitmap(0, &got);
  EXPECT_EQ(got.GetWidth(), 16);
  EXPECT_EQ(got.Canvas()->GetPixel(3, 3), clYellow);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_THROW(list.Delete(7), EInvalidOperation);
  list.SetWidth(24); // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(GetPropInfo(TImageList::StaticClass(), "Height")->Default, 16);
}

// Overlays: four of the list's images drawn over another one; each stays on its image as
// images are inserted, moved and deleted, and goes with it.
TEST(ImageList, OverlaysDrawOverAnImageAndFollowTheirImages) {
  TImageList list(nullptr);
  auto strip = Strip({clRed, clLime, clBlue});
  list.Add(strip.get(), nullptr);
  auto corner = Strip({clFuchsia});
  corner->Canvas()->Brush().SetColor(clNavy);
  corner->Canvas()->FillRect(Rect(0, 10, 6, 16));
  const int mark = list.AddMasked(corner.get(), clFuchsia); // 3

  // Refusals: overlays 0..3 only, images the list has (-1 takes an overlay away).
  struct Case {
    int image, overlay;
    bool ok;
  };
  for (const Case& c : {Case{mark, 0, true}, Case{1, 3, true}, Case{mark, 4, false}, Case{mark, -1, false},
                        Case{4, 1, false}, Case{-2, 1, false}, Case{-1, 2, true}})
    EXPECT_EQ(list.Overlay(c.image, c.overlay), c.ok) << c.image << " as overlay " << c.overlay;
  EXPECT_EQ(list.OverlayImage(0), mark);
  EXPECT_EQ(list.OverlayImage(3), 1);
  EXPECT_EQ(list.OverlayImage(2), -1);
  EXPECT_EQ(list.OverlayImage(7), -1);

  // The image, then the overlay's see-through picture over it.
  TBitmap target(16, 16);
  list.DrawOverlay(target.Canvas(), 0, 0, 0, 0);
  EXPECT_EQ(target.Canvas()->GetPixel(2, 13), clNavy) << "the overlay's mark";
  EXPECT_EQ(target.Canvas()->GetPixel(10, 3), clRed) << "the image through the overlay";
  list.DrawOverlay(target.Canvas(), 0, 0, 2, 2); // an overlay that is not set: the image alone
  EXPECT_EQ(target.Canvas()->GetPixel(2, 13), clBlue);

  auto yellow = Strip({clYellow});
  list.Insert(0, yellow.get(), nullptr); // red 1, lime 2, blue 3, mark 4
  EXPECT_EQ(list.OverlayImage(0), 4);
  EXPECT_EQ(list.OverlayImage(3), 2);
  list.Move(4, 0); // mark 0, yellow 1, red 2, lime 3, blue 4
  EXPECT_EQ(list.OverlayImage(0), 0);
  EXPECT_EQ(list.OverlayImage(3), 3);
  list.Move(1, 4); // mark 0, red 1, lime 2, blue 3, yellow 4
  EXPECT_EQ(list.OverlayImage(3), 2);
  list.Delete(0);
  EXPECT_EQ(list.OverlayImage(0), -1) << "the overlay went with its image";
  EXPECT_EQ(list.OverlayImage(3), 1);
  list.Clear();
  EXPECT_EQ(list.OverlayImage(3), -1);
}
