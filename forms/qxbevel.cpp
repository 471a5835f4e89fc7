// TQXBevel: painting in white and grey, and bounds that never go negative.
#include "forms/qxbevel.h"

#include <cstdlib>

namespace qxforms {

// Draws a bevel as pairs of adjacent one-pixel lines, or as a box made of two polylines. The shape
// and style setters store the new value and call Invalidate; Paint then works out colours and
// coordinates from the current fields, so nothing is cached between paints.
TQXBevel::TQXBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FWidth = 50;
  FHeight = 50;
}

void TQXBevel::SetShape(TBevelShape V) {
  if (V == FShape) return;
  FShape = V;
  Invalidate();
}

void TQXBevel::SetStyle(TBevelStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  Invalidate();
}

// A negative size becomes its absolute value while the position stays as given: SetBounds(10, 10,
// -30, 20) gives a control 30 wide and 20 high, still at 10, 10.
void TQXBevel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, std::abs(AWidth), std::abs(AHeight));
}

void TQXBevel::Paint() {
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  // Lines are white over grey when lowered; the box is grey over white.
  TColor first = FStyle == bsLowered ? clWhite : clGray;
  TColor second = FStyle == bsLowered ? clGray : clWhite;
  // Only the box swaps, so a lowered box is grey at the left and top and white at the right and
  // bottom.
  if (FShape == bsBox) std::swap(first, second);
  c->Pen().SetWidth(1);
  c->Pen().SetStyle(psSolid);
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen().SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // The second colour goes one pixel above the first. With h = 50 the bottom line passes a = 49
  // and fills rows 49 and 48; the top line passes 1 and fills rows 1 and 0.
  auto horizontal = [&](int a) {
    line(first, 0, a, w, a);
    line(second, 0, a - 1, w, a - 1);
  };
  auto vertical = [&](int a) {
    line(first, a, 0, a, h);
    line(second, a - 1, 0, a - 1, h);
  };
  switch (FShape) {
    case bsBox:
      c->Pen().SetColor(first);
      c->Polyline({Point(0, h), Point(0, 1), Point(w - 1, 1)});
      c->Pen().SetColor(second);
      c->Polyline({Point(w - 1, 1), Point(w - 1, h - 1), Point(0, h - 1)});
      break;
    case bsFrame:
      // The horizontals come last, so their colours win where the lines cross.
      vertical(w - 1);
      vertical(1);
      horizontal(1);
      horizontal(h - 1);
      break;
    case bsTopLine: horizontal(1); break;
    case bsBottomLine: horizontal(h - 1); break;
    case bsLeftLine: vertical(1); break;
    case bsRightLine: vertical(w - 1); break;
    default: break;
  }
}

QX_BEGIN_CLASS(TQXBevel, "QXBevel")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Shape", &TQXBevel::Shape, &TQXBevel::SetShape).Default(bsBox);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("Style", &TQXBevel::Style, &TQXBevel::SetStyle).Default(bsLowered);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Moveable", &TQXBevel::Moveable, &TQXBevel::SetMoveable).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXBevel)

} // namespace qxforms
