// TQXShape: painting and the spans over the parent.
#include "forms/qxshape.h"

#include <algorithm>
#include <cstdlib>

namespace qxforms {

// The size is written straight to the fields, so SetBounds is not involved in giving a new shape
// its 65 by 65 pixels.
TQXShape::TQXShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  FWidth = 65;
  FHeight = 65;
}

// As in the other appearance setters, an unchanged value returns early and causes no repaint.
void TQXShape::SetShape(TShapeType V) {
  if (V == FShape) return;
  FShape = V;
  Invalidate();
}

void TQXShape::SetFillColor(TColor V) {
  if (V == FFillColor) return;
  FFillColor = V;
  Invalidate();
}

void TQXShape::SetStyle(TBrushStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  Invalidate();
}

void TQXShape::SetFrameColor(TColor V) {
  if (V == FFrameColor) return;
  FFrameColor = V;
  Invalidate();
}

void TQXShape::SetFrameStyle(TPenStyle V) {
  if (V == FFrameStyle) return;
  FFrameStyle = V;
  Invalidate();
}

// The span is applied when set; a later resize of the parent does not follow it.
void TQXShape::SetFullWidth(bool V) {
  FFullWidth = V;
  // A parent with a client width of 400 gives Left 0 and Width 399; Top and Height are kept.
  // Without a parent only the flag is stored, and switching the flag off does not bring back the
  // earlier bounds.
  if (V && Parent()) SetBounds(0, Top(), Parent()->ClientWidth() - 1, Height());
  Invalidate();
}

// The counterpart for height keeps Left and Width, so setting both flags makes the shape span the
// parent in both directions.
void TQXShape::SetFullHeight(bool V) {
  FFullHeight = V;
  if (V && Parent()) SetBounds(Left(), 0, Width(), Parent()->ClientHeight() - 1);
  Invalidate();
}

// Negative sizes are mirrored to positive ones while Left and Top stay as given: a width of -30
// becomes 30. A span over a parent of client width 0 asks for -1 and gets 1.
void TQXShape::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, std::abs(AWidth), std::abs(AHeight));
}

void TQXShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen().SetColor(FFrameColor);
  c->Pen().SetStyle(FFrameStyle);
  // The width stays at 1 because dashed and dotted pen styles are drawn as such only by pens one
  // pixel wide.
  c->Pen().SetWidth(1);
  c->Brush().SetColor(FFillColor);
  c->Brush().SetStyle(FStyle);
  // s is the shorter side. For 100 by 60 it is 60 and the centred square runs from (20, 0) to (80,
  // 60); for 60 by 100 the square runs from (0, 20) to (60, 80).
  const int w = Width(), h = Height(), s = std::min(w, h);
  // The square centred in the control.
  TRect sq = h < w ? Rect((w - h) / 2, 0, (w - h) / 2 + h, h) : Rect(0, (h - w) / 2, w, (h - w) / 2 + w);
  switch (FShape) {
    case stRectangle: c->Rectangle(0, 0, w, h); break;
    case stSquare: c->Rectangle(sq); break;
    // The rounding follows the shorter side, so it stays in proportion on long shapes: s = 60
    // gives a corner ellipse 15 wide and 15 high.
    case stRoundRect: c->RoundRect(0, 0, w, h, s / 4, s / 4); break;
    case stRoundSquare: c->RoundRect(sq.Left, sq.Top, sq.Right, sq.Bottom, s / 4, s / 4); break;
    case stEllipse: c->Ellipse(0, 0, w, h); break;
    case stCircle: c->Ellipse(sq); break;
  }
}

// The fill colour is published under the name Color, and the brush style as style in lower case,
// so the published names differ from the accessors.
QX_BEGIN_CLASS(TQXShape, "QXShape")
b.Property("Color", &TQXShape::FillColor, &TQXShape::SetFillColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("style", &TQXShape::Style, &TQXShape::SetStyle).NoDefault();
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("FrameStyle", &TQXShape::FrameStyle, &TQXShape::SetFrameStyle).NoDefault();
b.Property("FrameColor", &TQXShape::FrameColor, &TQXShape::SetFrameColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("Shape", &TQXShape::Shape, &TQXShape::SetShape).Default(stRectangle);
b.Property("FullWidth", &TQXShape::FullWidth, &TQXShape::SetFullWidth).Default(false);
b.Property("FullHeight", &TQXShape::FullHeight, &TQXShape::SetFullHeight).Default(false);
b.Property("Moveable", &TQXShape::Moveable, &TQXShape::SetMoveable).Default(true);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXShape)

} // namespace qxforms
