// TImage: a picture on its parent.
#include "ui/image.h"

#include <algorithm>

// ---- TImage --------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
  ControlStyle << csReplicatable;
  FWidth = 105;
  FHeight = 105;
  // The picture reports its changes here, which is how a newly loaded graphic reaches the screen.
  // The handler captures this, and the picture is deleted with the image, so the image owns both
  // ends.
  FPicture->OnChange = [this](TPicture*) { PictureChanged(); };
}

TImage::~TImage() { delete FPicture; }

// Brings the graphic and the bounds in line with the properties, then repaints. It serves the
// picture's change event as well as the AutoSize and Transparent setters.
void TImage::PictureChanged() {
  if (TGraphic* g = FPicture->GetGraphic()) {
    // Compared first so that a change event raised by SetTransparent finds the values equal and
    // doesn't set it again.
    if (FTransparent != g->GetTransparent()) g->SetTransparent(FTransparent);
    // A form being read keeps its stored size.
    if (FAutoSize && g->GetWidth() > 0 && g->GetHeight() > 0 && !ComponentState().Contains(csLoading))
      SetBounds(FLeft, FTop, g->GetWidth(), g->GetHeight());
  }
  // Done even without a graphic, so that a picture just removed disappears from the screen.
  Invalidate();
}

void TImage::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  // Turning the option on fits the bounds to the graphic at once; turning it off leaves them as
  // they are.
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
  // Stretch affects nothing but DestRect, so a repaint is enough.
  Invalidate();
}

void TImage::SetTransparent(bool V) {
  if (V == FTransparent) return;
  FTransparent = V;
  // The flag has to be passed on to the graphic, which a repaint alone wouldn't do.
  PictureChanged();
}

TRect TImage::DestRect() const {
  // Stretch wins over Center, and it fills the box without keeping the picture's proportions.
  if (FStretch) return Rect(0, 0, FWidth, FHeight);
  const int w = FPicture->GetWidth(), h = FPicture->GetHeight();
  // A picture larger than the box gets a negative origin and shows its middle: (105 - 205) / 2 =
  // -50.
  if (FCenter) return Bounds((FWidth - w) / 2, (FHeight - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::Paint() {
  TCanvas* c = Canvas();
  // While designed an empty image shows its outline.
  if (ComponentState().Contains(csDesigning)) {
    // The outline is drawn before the picture, which covers it where they meet. The clear brush
    // leaves the inside unfilled.
    c->Pen().SetStyle(psDash);
    c->Pen().SetColor(clBlack);
    c->Brush().SetStyle(bsClear);
    c->Rectangle(0, 0, FWidth, FHeight);
  }
  TGraphic* g = FPicture->GetGraphic();
  // One call serves the three layouts: without Stretch, DestRect has the picture's own size and
  // nothing is scaled.
  if (g && !g->GetEmpty()) c->StretchDraw(DestRect(), g);
}

QX_BEGIN_CLASS(TImage, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
b.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Picture", &TImage::Picture, &TImage::SetPicture);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
b.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TImage)
