// TBevel: a graphic control that draws a sunken or raised box, frame or line.
#include "extctrls2.h"

// Implements two graphic controls, a bevel and an image, and registers their properties. The bevel
// draws with two colours, shadow and highlight, whose order depends on its style. The image owns a
// picture whose changes arrive in PictureChanged, where transparency and automatic size are
// applied before a repaint. DestRect then decides where Paint draws the picture.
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

// c1 is the colour of the upper or left side and c2 of the other. Raised swaps the two, so the
// shapes below need not look at the style.
void TBevel::Paint() {
  TCanvas* c = Canvas();
  TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  // LineTo leaves out its end point, so lines given up to w or h still end on the control's last
  // pixel.
  auto line = [c](TColor col, int x1, int y1, int x2, int y2) {
    c->Pen().SetColor(col);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // The spacer case leaves a dotted pen behind, so width and style are set anew on each paint.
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
      Frame3D(c, r, c1, c1, 1);
      // Drawn second, so where the boxes cross the c2 lines win. In a control of 50 by 50 the
      // boxes span 0 to 49 and 1 to 50.
      r = Rect(1, 1, w, h);
      Frame3D(c, r, c2, c2, 1);
      break;
    }
    case bsTopLine: line(c1, 0, 0, w, 0); line(c2, 0, 1, w, 1); break;
    // The pair sits on the last two rows: for a height of 50 these are 48 and 49.
    case bsBottomLine: line(c1, 0, h - 2, w, h - 2); line(c2, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(c1, 0, 0, 0, h); line(c2, 1, 0, 1, h); break;
    case bsRightLine: line(c1, w - 2, 0, w - 2, h); line(c2, w - 1, 0, w - 1, h); break;
    case bsSpacer:
      // Visible only while designed, as a dashed outline.
      if (ComponentState().Contains(csDesigning)) {
        c->Pen().SetStyle(psDot);
        c->Pen().SetColor(clBlack);
        c->Brush().SetStyle(bsClear);
        c->Rectangle(0, 0, w, h);
      }
      break;
  }
}

// ---- TImage --------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
  ControlStyle << csReplicatable;
  FWidth = 105;
  FHeight = 105;
  // The picture is owned here and deleted in the destructor; changes made directly on it reach the
  // control this way.
  FPicture->OnChange = [this](TPicture*) { PictureChanged(); };
}

TImage::~TImage() { delete FPicture; }

// Transparency is handed on only when it differs, so a change notice raised by that very step
// finds nothing left to set. A graphic without width or height leaves the control's size alone.
void TImage::PictureChanged() {
  if (TGraphic* g = FPicture->GetGraphic()) {
    if (FTransparent != g->GetTransparent()) g->SetTransparent(FTransparent);
    // A form being read keeps its stored size.
    if (FAutoSize && g->GetWidth() > 0 && g->GetHeight() > 0 && !ComponentState().Contains(csLoading))
      SetBounds(FLeft, FTop, g->GetWidth(), g->GetHeight());
  }
  Invalidate();
}

// Switching it off keeps the present size; switching it on takes the picture's size at once.
void TImage::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  PictureChanged();
}

void TImage::SetCenter(bool V) {
  if (V == FCenter) return;
  FCenter = V;
  Invalidate();
}

void TImage::SetStretch(bool V) {
  if (V == FStretch) return;
  FStretch = V;
  Invalidate();
}

// Goes through PictureChanged because the graphic itself must learn the new value, which a mere
// repaint would not tell it.
void TImage::SetTransparent(bool V) {
  if (V == FTransparent) return;
  FTransparent = V;
  PictureChanged();
}

// Stretching wins over centring. A centred picture larger than the control gets a negative origin:
// 205 wide in 105 starts at -50, so its middle shows.
TRect TImage::DestRect() const {
  if (FStretch) return Rect(0, 0, FWidth, FHeight);
  const int w = FPicture->GetWidth(), h = FPicture->GetHeight();
  if (FCenter) return Bounds((FWidth - w) / 2, (FHeight - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  // While designed an empty image shows its outline.
  if (ComponentState().Contains(csDesigning)) {
    c->Pen().SetStyle(psDash);
    c->Pen().SetColor(clBlack);
    c->Brush().SetStyle(bsClear);
    c->Rectangle(0, 0, FWidth, FHeight);
  }
  TGraphic* g = FPicture->GetGraphic();
  // Drawn after the design outline, so the picture covers the outline where they meet.
  if (g && !g->GetEmpty()) c->StretchDraw(DestRect(), g);
}

QX_BEGIN_CLASS(TBevel, "ExtCtrls")
  PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  b.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
  PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  b.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
  PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
QX_END_CLASS(TBevel)

QX_BEGIN_CLASS(TImage, "ExtCtrls")
  PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  // With all four switches off, the picture is drawn at its own size from the top left corner.
  b.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  b.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
  PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  b.Property("Picture", &TImage::Picture, &TImage::SetPicture);
  PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  b.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  b.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
  PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  PublishEvent(b, "OnClick", &TControl::OnClick);
  PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
  PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
  PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
  PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TImage)
