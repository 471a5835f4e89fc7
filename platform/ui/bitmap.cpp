// Bitmaps: pixels in memory, a canvas over them, BMP files in and out.
#include "ui/canvasbackend.h"
#include "dib.h"
#include "uiprivate.h"

// Holds pixels in one TPixelBuffer that lives as long as the bitmap; sizing, loading and assigning
// replace its contents, never the object. That matters because the canvas, made on first use, has
// a backend created over this very buffer. Drawing and saving read from it, and methods that alter
// the image as a whole end in Changed.
TBitmap::TBitmap() : FImage(std::make_unique<TPixelBuffer>()) {}
TBitmap::TBitmap(int w, int h) : TBitmap() { SetSize(w, h); }
TBitmap::~TBitmap() = default;

int TBitmap::GetWidth() const { return FImage->Width; }
int TBitmap::GetHeight() const { return FImage->Height; }
bool TBitmap::GetEmpty() const { return FImage->Empty(); }
void TBitmap::SetWidth(int w) { SetSize(w, GetHeight()); }
void TBitmap::SetHeight(int h) { SetSize(GetWidth(), h); }

void TBitmap::SetSize(int w, int h) {
  // Negative sizes count as zero, and a zero on either side empties the whole image.
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == GetWidth() && h == GetHeight()) return;
  if (w == 0 || h == 0) {
    FImage->Clear();
  } else {
    // A new size keeps what fits of the old pixels; the rest is white.
    TPixelBuffer n;
    n.Reset(w, h, FPixelFormat == pf32bit, 0xFFFFFFFFu);
    // Without an alpha channel each copied pixel is forced opaque: 0x00112233 becomes 0xFF112233.
    for (int y = 0; y < std::min(h, FImage->Height); ++y)
      for (int x = 0; x < std::min(w, FImage->Width); ++x)
        n.At(x, y) = n.Alpha ? FImage->At(x, y) : (FImage->At(x, y) | 0xFF000000u);
    *FImage = std::move(n);
  }
  Changed();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    FCanvas->SetBackend(CreateRasterBackend(*FImage));
  }
  return FCanvas.get();
}

TColor TBitmap::GetTransparentColor() const {
  // An explicit colour wins; with clDefault the first pixel of the last row decides, so editing
  // that pixel changes what is transparent.
  if (FTransparentColor != clDefault) return FTransparentColor;
  if (FImage->Empty()) return clDefault;
  return PixelToColor(FImage->At(0, FImage->Height - 1));
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (FImage->Empty()) return;
  if (!FTransparent) {
    canvas->DrawPixels(r, *FImage, canvas->CopyMode);
    return;
  }
  // Works on a copy because MakeTransparent alters pixels; the bitmap itself must keep its own.
  TPixelBuffer keyed = *FImage;
  keyed.MakeTransparent(GetTransparentColor());
  canvas->DrawPixels(r, keyed, canvas->CopyMode);
}

void TBitmap::LoadFromBytes(const TBytes& data) {
  TPixelBuffer img;
  int bits = 0;
  // Decodes into a local buffer first, so a failed load throws with the old image and format
  // intact.
  if (!DecodeBmp(data, img, bits)) throw EInvalidGraphic("Bitmap image is not valid");
  *FImage = std::move(img);
  // Four-bit files are kept with eight bits, as an 8-bit palette holds their colours.
  switch (bits) {
    case 1: FPixelFormat = pf1bit; break;
    case 4:
    case 8: FPixelFormat = pf8bit; break;
    default: FPixelFormat = FImage->Alpha ? pf32bit : pf24bit; break;
  }
  Changed();
}

void TBitmap::SaveToBytes(TBytes& data) const {
  data.clear();
  if (FImage->Empty()) return;
  // Formats other than one and eight bits are written with 24 bits, so a 32-bit image is saved
  // without its alpha.
  data = EncodeBmp(*FImage, FPixelFormat == pf1bit ? 1 : FPixelFormat == pf8bit ? 8 : 24);
}

void TBitmap::Assign(const TGraphic* src) {
  // The cast yields null for a null source too, which is why the nil check can follow it.
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    *FImage = *b->FImage;
    FPixelFormat = b->FPixelFormat;
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    Changed();
    return;
  }
  if (!src) throw EInvalidGraphic("Cannot assign a nil graphic");
  // Any other graphic is drawn onto a bitmap of its size.
  FImage->Clear();
  // The image was emptied first, so SetSize starts from white and no old pixels show through where
  // the source draws nothing.
  SetSize(src->GetWidth(), src->GetHeight());
  if (!GetEmpty()) const_cast<TGraphic*>(src)->Draw(Canvas(), Rect(0, 0, GetWidth(), GetHeight()));
  Changed();
}

#include "rtl/typinfo.h"
QX_IMPLEMENT_CLASS(TBitmap, "Graphics")
