/*
 * Draws button pictures into a bitmap sized from a button's client area. The drawing functions
 * first call the bitmap form of PrepareButtonGlyph, which resizes the bitmap, fills it gray and
 * leaves a gray brush and a black pen for the shapes. The TSpeedButton overloads pass the button's
 * own glyph and client size, then invalidate the button so that it repaints.
 */
#include "qxfw/qxglyphs.h"

#include <algorithm>

#include "ui/buttons.h"

namespace qxfw {

// Fractions use the class library's MulDiv (multiply, then divide with rounding).

void PrepareButtonGlyph(TBitmap* glyph, int clientWidth, int clientHeight) {
  // The floor of 1 keeps a very small button from asking for a zero or negative bitmap size.
  glyph->SetSize(std::max(1, clientWidth - 6), std::max(1, clientHeight - 6));
  TCanvas* c = glyph->Canvas();
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(clGray);
  c->Pen().SetStyle(psSolid);
  c->Pen().SetWidth(1);
  c->Pen().SetColor(clGray);
  c->Rectangle(0, 0, glyph->GetWidth(), glyph->GetHeight());
  c->Pen().SetColor(clBlack);
}

void DrawWindowsGlyph(TBitmap* glyph, int clientWidth, int clientHeight) {
  PrepareButtonGlyph(glyph, clientWidth, clientHeight);
  int w = glyph->GetWidth(), h = glyph->GetHeight();
  TCanvas* c = glyph->Canvas();
  auto frame = [&](int x1, int y1, int x2, int y2, int titleY) {
    c->Rectangle(x1, y1, x2, y2);
    c->MoveTo(x1, titleY);
    c->LineTo(x2, titleY);
  };
  // Drawn back to front, since each filled rectangle covers what lies under it. The title line
  // sits one pixel above the top edge.
  frame(MulDiv(w, 1, 3), MulDiv(h, 1, 2), w, h, MulDiv(h, 1, 2) - 1);
  frame(MulDiv(w, 1, 7), 1, MulDiv(w, 4, 5), MulDiv(h, 5, 7), 0);
  frame(0, MulDiv(h, 2, 5), MulDiv(w, 1, 2), MulDiv(h, 5, 6), MulDiv(h, 2, 5) - 1);
}

void DrawDatabaseGlyph(TBitmap* glyph, int clientWidth, int clientHeight) {
  PrepareButtonGlyph(glyph, clientWidth, clientHeight);
  int w = glyph->GetWidth(), h = glyph->GetHeight();
  int t = MulDiv(h, 2, 10);
  // For h = 20, t is 4 and b is 14: the lower ellipse spans 10 to 18, the body 4 to 14 and the lid
  // 0 to 8.
  int b = t + MulDiv(h, 5, 10);
  TCanvas* c = glyph->Canvas();
  c->Ellipse(0, b - t, w - 1, b + t);
  c->Rectangle(0, t, w - 1, b);
  c->Ellipse(0, 0, w - 1, 2 * t);
  // Paints over the body's bottom edge in the fill color, stopping short of both sides, so body
  // and lower ellipse read as one cylinder.
  c->Pen().SetColor(clGray);
  c->MoveTo(1, b - 1);
  c->LineTo(w - 2, b - 1);
}

void PrepareButtonGlyph(TSpeedButton* button) {
  PrepareButtonGlyph(button->Glyph(), button->ClientWidth(), button->ClientHeight());
  button->Invalidate();
}

void DrawWindowsGlyph(TSpeedButton* button) {
  DrawWindowsGlyph(button->Glyph(), button->ClientWidth(), button->ClientHeight());
  button->Invalidate();
}

void DrawDatabaseGlyph(TSpeedButton* button) {
  DrawDatabaseGlyph(button->Glyph(), button->ClientWidth(), button->ClientHeight());
  button->Invalidate();
}

} // namespace qxfw
