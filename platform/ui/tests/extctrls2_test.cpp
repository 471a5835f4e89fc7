// Bevels: their published shape and style, and what they draw.
#include <gtest/gtest.h>

#include "extctrls2.h"
#include "rtl/filer.h"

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
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* b = dynamic_cast<TBevel*>(copy);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Shape(), bsTopLine);
  EXPECT_EQ(b->Style(), bsRaised);
  copy->Free();
}
