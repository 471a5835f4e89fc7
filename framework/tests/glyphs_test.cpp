#include "qxfw/qxglyphs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "qx/testsupport.h"
#include "ui/buttons.h"
#include "ui/forms.h"

using namespace qxfw;

namespace {}

// Written next to the test's working folder as BMP files for a person to look at.
TEST(Glyphs, WindowsAndDatabaseSymbols) {
  TBitmap win;
  DrawWindowsGlyph(&win, 40, 30); // glyph 34 x 24
  ASSERT_EQ(win.GetWidth(), 34);
  ASSERT_EQ(win.GetHeight(), 24);
  TCanvas* c = win.Canvas();
  EXPECT_EQ(c->GetPixel(33, 0), clGray) << "background";
  EXPECT_EQ(c->GetPixel(5, 0), clBlack) << "title bar line of the middle frame";
  EXPECT_EQ(c->GetPixel(0, 9), clBlack) << "title bar line of the front frame at 2h/5 - 1";
  EXPECT_EQ(c->GetPixel(0, 15), clBlack) << "left edge of the front frame";
  EXPECT_EQ(c->GetPixel(5, 15), clGray) << "inside the front frame";
  win.SaveToFile(qx::test::PicturePath("glyph_windows.bmp"));

  TBitmap db;
  DrawDatabaseGlyph(&db, 26, 36); // glyph 20 x 30, t = 6, b = 21
  TCanvas* d = db.Canvas();
  EXPECT_EQ(d->GetPixel(0, 12), clBlack) << "side of the cylinder";
  EXPECT_EQ(d->GetPixel(10, 20), clGray) << "the grey line hides the rectangle's bottom";
  EXPECT_EQ(d->GetPixel(10, 0), clBlack) << "top of the lid";
  EXPECT_EQ(d->GetPixel(19, 29), clGray);
  db.SaveToFile(qx::test::PicturePath("glyph_database.bmp"));

  TBitmap tiny;
  PrepareButtonGlyph(&tiny, 3, 2);
  EXPECT_EQ(tiny.GetWidth(), 1);
  EXPECT_EQ(tiny.GetHeight(), 1);
}

// On a speed button the glyph follows the button's client size.
TEST(Glyphs, DrawnOnASpeedButtonsOwnGlyph) {
  InitApplication();
  TForm* form = new TForm(nullptr, 0);
  auto* button = new TSpeedButton(form);
  button->SetParent(form);
  button->SetBounds(0, 0, 40, 30);
  DrawWindowsGlyph(button);
  TBitmap* g = button->Glyph();
  ASSERT_EQ(g->GetWidth(), button->ClientWidth() - 6);
  ASSERT_EQ(g->GetHeight(), button->ClientHeight() - 6);
  TBitmap expected;
  DrawWindowsGlyph(&expected, button->ClientWidth(), button->ClientHeight());
  for (int y = 0; y < g->GetHeight(); ++y)
    for (int x = 0; x < g->GetWidth(); ++x)
      ASSERT_EQ(g->Canvas()->GetPixel(x, y), expected.Canvas()->GetPixel(x, y)) << x << "," << y;

  button->SetBounds(0, 0, 26, 36);
  DrawDatabaseGlyph(button);
  EXPECT_EQ(g->GetWidth(), 20);
  EXPECT_EQ(g->GetHeight(), 30);
  EXPECT_EQ(g->Canvas()->GetPixel(0, 12), clBlack) << "side of the cylinder";
  form->Free();
}
