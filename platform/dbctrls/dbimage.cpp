// TDBImage: the picture of a blob field, reloaded as the record changes.
#include "dbctrls/dbimage.h"

#include "db/dataset.h"
#include "db/fields.h"

// Shows the blob of the current record as a picture and repaints when that picture changes. The
// link's data-change event clears the old graphic and, with automatic display on, decodes the
// field's bytes into a new one; otherwise decoding waits for a call to LoadPicture. FPictureLoaded
// keeps one record from being decoded twice, so DataChange has to reset it before loading.
// Painting reads FPicture alone and does not go back to the field.
TDBImage::TDBImage(TComponent* AOwner)
    : TCustomControl(AOwner), FDataLink(std::make_unique<TFieldDataLink>()), FPicture(std::make_unique<TPicture>()) {
  ControlStyle = TControlStyle{csOpaque, csReplicatable};
  SetBounds(Left(), Top(), 105, 105);
  SetColor(clWindow);
  FDataLink->Control = this;
  FDataLink->OnDataChange = TNotifyEvent::Bind<&TDBImage::DataChange>(this);
  FPicture->OnChange = [this](TPicture*) { Invalidate(); };
}

TDBImage::~TDBImage() {
  // Unbound first, so that a notification raised by the detach below cannot reach DataChange
  // during destruction.
  FDataLink->OnDataChange = TNotifyEvent();
  FDataLink->SetDataSource(nullptr);
}

void TDBImage::SetDataSource(TDataSource* V) {
  FDataLink->SetDataSource(V);
  // Asks for a call to Notification when the source is freed, where the link lets go of it.
  if (V) V->FreeNotification(this);
}

void TDBImage::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataLink->DataSource()) FDataLink->SetDataSource(nullptr);
}

void TDBImage::SetPicture(TPicture* V) {
  if (V) FPicture->Assign(*V);
}

void TDBImage::SetAutoDisplay(bool V) {
  if (V == FAutoDisplay) return;
  FAutoDisplay = V;
  if (V) LoadPicture();
}

void TDBImage::SetCenter(bool V) {
  FCenter = V;
  Invalidate();
}

void TDBImage::SetStretch(bool V) {
  FStretch = V;
  Invalidate();
}

void TDBImage::SetBorderStyle(TFormBorderStyle V) {
  FBorderStyle = V;
  Invalidate();
}

void TDBImage::DataChange(TObject*) {
  // Cleared even with automatic display off, so one record's picture does not stay up over another
  // record.
  FPicture->SetGraphic(nullptr);
  FPictureLoaded = false;
  if (FAutoDisplay) LoadPicture();
}

void TDBImage::LoadPicture() {
  if (FPictureLoaded) return;
  TField* F = Field();
  FPicture->SetGraphic(nullptr);
  if (F && F->IsBlob() && !F->IsNull()) {
    const TBytes Bytes = F->AsString();
    std::unique_ptr<TGraphic> G(GraphicForBytes(Bytes));
    if (G) {
      try {
        G->LoadFromBytes(Bytes);
        // Reached only when LoadFromBytes did not throw, so a half-read graphic is not shown.
        FPicture->SetGraphic(G.get());
      } catch (const EInvalidGraphic&) {
        // An unreadable picture in a record shows nothing.
      }
    }
  }
  // Set for null, non-blob and unreadable fields too: repeated calls do not retry them until
  // DataChange resets the flag.
  FPictureLoaded = true;
}

void TDBImage::DrawPicture(TCanvas* C, const TRect& R) {
  TGraphic* G = FPicture->GetGraphic();
  if (!G || G->GetEmpty()) return;
  if (FStretch) {
    C->StretchDraw(R, G);
    return;
  }
  int X = R.Left, Y = R.Top;
  // With R starting at 1 and 103 wide, a picture 43 wide lands at 1 + 30 = 31. One 203 wide gives
  // 1 - 50 = -49, so both sides are cut equally.
  if (FCenter) X += (R.Width() - G->GetWidth()) / 2, Y += (R.Height() - G->GetHeight()) / 2;
  // The clip keeps an oversized picture inside R; restoring the saved state stops it from
  // affecting later drawing.
  int Saved = C->SaveDC();
  C->IntersectClipRect(R);
  C->Draw(X, Y, G);
  C->RestoreDC(Saved);
}

void TDBImage::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(R);
  if (FBorderStyle == bsSingle) {
    Frame3D(C, R, TColor(0x808080), clWhite, 1);
    R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  }
  DrawPicture(C, R);
}

QX_BEGIN_CLASS(TDBImage, "DBCtrls")
PublishControl(b, pubAlign | pubColor | pubFont | pubDrag | pubStartDrag, {clWindow, false, true});
b.Property("AutoDisplay", &TDBImage::AutoDisplay, &TDBImage::SetAutoDisplay).Default(true);
b.Property("BorderStyle", &TDBImage::BorderStyle, &TDBImage::SetBorderStyle).Default(bsSingle);
b.Property("Center", &TDBImage::Center, &TDBImage::SetCenter).Default(true);
b.Property("DataField", &TDBImage::DataField, &TDBImage::SetDataField);
b.Property("DataSource", &TDBImage::DataSource, &TDBImage::SetDataSource);
b.Property("Picture", &TDBImage::Picture, &TDBImage::SetPicture).Stored(false);
b.Property("QuickDraw", &TDBImage::QuickDraw, &TDBImage::SetQuickDraw).Default(true);
b.Property("ReadOnly", &TDBImage::ReadOnly, &TDBImage::SetReadOnly).Default(false);
b.Property("Stretch", &TDBImage::Stretch, &TDBImage::SetStretch).Default(false);
QX_END_CLASS(TDBImage)
