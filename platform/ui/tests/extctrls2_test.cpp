// Bevels: their published shape and style, and what they draw.
#include <gtest/gtest.h>

#include "extctrls2.h"
#include "rtl/filer.h"

// Both properties are moved off the defaults checked just above, so the values found on the copy
// can only have come through the stream.
TEST(Bevel, DefaultsAndStreaming) {
  TBevel bv(nullptr);
  EXPECT_EQ(bv.Width(), 50);
  EXPECT_EQ(bv.Height(), 50);
  EXPECT_EQ(bv.Shape(), bsBox);
  EXPECT_EQ(bv.Style(), bsLowered);
  bv.SetName("Bevel1");
  bv.SetShape(bsTopLine);
  bv.SetStyle(bsRaised);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &bv);
  // Writing leaves the position at the end of the data, so reading has to start with a rewind.
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* b = dynamic_cast<TBevel*>(copy);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Shape(), bsTopLine);
  EXPECT_EQ(b->Style(), bsRaised);
  // The copy was read without an owner, so the test has to free it.
  copy->Free();
}

TEST(Image, PlacementAutoSizeTransparencyAndStreaming) {
  TImage im(nullptr);
  im.SetBounds(0, 0, 100, 60);
  TBitmap bmp(40, 20);
  im.Picture()->SetGraphic(&bmp);
  EXPECT_EQ(im.DestRect(), Rect(0, 0, 40, 20));
  im.SetCenter(true);
  // Half the spare room goes on each side: (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20.
  EXPECT_EQ(im.DestRect(), Rect(30, 20, 70, 40));
  im.SetStretch(true);  // stretching wins over centring
  EXPECT_EQ(im.DestRect(), Rect(0, 0, 100, 60));
  im.SetTransparent(true);
  EXPECT_TRUE(im.Picture()->GetGraphic()->GetTransparent());
  EXPECT_EQ(im.Width(), 100);
  im.SetAutoSize(true);
  EXPECT_EQ(im.BoundsRect(), Rect(0, 0, 40, 20));
  TBitmap big(64, 48);
  im.Picture()->SetGraphic(&big);  // a new picture resizes again and takes the transparency
  EXPECT_EQ(im.BoundsRect(), Rect(0, 0, 64, 48));
  EXPECT_TRUE(im.Picture()->GetGraphic()->GetTransparent());

  im.SetName("Image1");
  // Auto size goes off first, since it would hold the control to the 64 by 48 picture instead of
  // 30 by 30.
  im.SetAutoSize(false);
  im.SetBounds(5, 6, 30, 30);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &im);
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* c = dynamic_cast<TImage*>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Picture()->GetWidth(), 64);
  EXPECT_EQ(c->Picture()->GetHeight(), 48);
  EXPECT_EQ(c->BoundsRect(), Rect(5, 6, 35, 36));
  EXPECT_TRUE(c->Stretch());
  EXPECT_TRUE(c->Center());
  EXPECT_TRUE(c->Transparent());
  copy->Free();
}
