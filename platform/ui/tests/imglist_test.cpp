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
