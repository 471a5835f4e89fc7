// Shapes.
#include "ui/shape.h"

#include <algorithm>

#include "ui/forms.h"

// ---- TShape ----------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), FBrush(new TBrush), FPen(new TPen) {
  ControlStyle << csReplicatable;
  FWidth = 65;
  FHeight = 65;
  // A property changed inside the brush or pen repaints the shape, just as a new shape type does.
  FBrush->OnChange = [this](TGraphicsObject*) { Invalidate(); };
  FPen->OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

// The shape owns both objects; the handlers they hold point back at it, so they must not outlive
// it.
TShape::~TShape() {
  delete FBrush;
  delete FPen;
}

void TShape::SetShape(TShapeType V) {
  if (V == FShape) return;
  FShape = V;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen().Assign(*FPen);
  c->Brush().Assign(*FBrush);
  // The pen's width stays inside the control.
  int pw = FPen->GetWidth();
  // A pen is centred on its line, so the outline moves in by half its width. With a pen of 3 in a
  // control 65 wide, x is 1 and w is 63.
  int x = pw / 2, y = pw / 2;
  int w = FWidth - pw + 1, h = FHeight - pw + 1;
  // Width 0 draws a line one pixel wide, so it gets the same rectangle as width 1.
  if (pw == 0) {
    --w;
    --h;
  }
  int s = std::min(w, h);
  // These take the largest square that fits, centred: 65 by 41 with a pen of 1 gives a side of 41
  // at x 12.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

QX_BEGIN_CLASS(TShape, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("Brush", &TShape::Brush, &TShape::SetBrush);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Pen", &TShape::Pen, &TShape::SetPen);
b.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TShape)
