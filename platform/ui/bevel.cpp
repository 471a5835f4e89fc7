// TBevel: a graphic control that draws a sunken or raised box, frame or line.
#include "ui/bevel.h"

#include <algorithm>

// Draws a bevel from two colours, highlight and shadow, whose order decides whether it looks
// sunken or raised. The setters store a changed value and invalidate the control, and Paint later
// reads the fields and picks the drawing for the shape. A new bevel measures 50 by 50.
TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle << csReplicatable;
  FWidth = 50;
  FHeight = 50;
}

void TBevel::SetShape(TBevelShape V) {
  if (V == FShape) return;
  FShape = V;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  // c1 goes to the upper or left part and c2 to the lower or right one. Lowered puts the shadow
  // first, as if light fell from the top left.
  TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  auto line = [c](TColor col, int x1, int y1, int x2, int y2) {
    c->Pen().SetColor(col);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // Width and style are set on each paint, as the spacer case leaves the pen dotted.
  c->Pen().SetWidth(1);
  c->Pen().SetStyle(psSolid);
  const int w = FWidth, h = FHeight;
  switch (FShape) {
    case bsBox: {
      TRect r = Rect(0, 0, w, h);
      Frame3D(c, r, c1, c2, 1);
      break;
    }
    case bsFrame: {
      // Two nested boxes, the inner one offset by a pixel: an etched frame.
      TRect r = Rect(0, 0, w - 1, h - 1);
      // With a size of 50 by 50 the first box spans 0 to 49 and the second 1 to 50. The second is
      // drawn last and covers the first where they cross.
      Frame3D(c, r, c1, c1, 1);
      r = Rect(1, 1, w, h);
      Frame3D(c, r, c2, c2, 1);
      break;
    }
    case bsTopLine:
      line(c1, 0, 0, w, 0);
      line(c2, 0, 1, w, 1);
      break;
    case bsBottomLine:
      // Counted back from the height so that both lines stay inside: a height of 50 gives rows 48
      // and 49.
      line(c1, 0, h - 2, w, h - 2);
      line(c2, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(c1, 0, 0, 0, h);
      line(c2, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(c1, w - 2, 0, w - 2, h);
      line(c2, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      // Visible only while designed, as a dashed outline.
      if (ComponentState().Contains(csDesigning)) {
        c->Pen().SetStyle(psDot);
        c->Pen().SetColor(clBlack);
        // With a clear brush, Rectangle draws the outline without filling over what lies behind
        // the spacer.
        c->Brush().SetStyle(bsClear);
        c->Rectangle(0, 0, w, h);
      }
      break;
  }
}

QX_BEGIN_CLASS(TBevel, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
QX_END_CLASS(TBevel)
