// Pixel work of image lists: cutting strips into images, masks, disabled drawing.
#include "canvasimpl.h"
#include "ui/imglist.h"

void ImageListCut(const TBitmap* Image, const TBitmap* Mask, TColor MaskColor, bool UseColor, int Width, int Height,
                  std::vector<std::unique_ptr<TBitmap>>& Out) {
  const QImage& src = Image->Image().img;
  QImage mask = Mask && !Mask->GetEmpty() ? Mask->Image().img.convertToFormat(QImage::Format_RGB32) : QImage();
  QRgb key = ToQColor(MaskColor).rgb() & 0xFFFFFF;
  int n = std::max(1, src.width() / Width);
  for (int i = 0; i < n; ++i) {
    QImage part(Width, Height, QImage::Format_ARGB32);
    part.fill(Qt::transparent);
    {
      QPainter p(&part);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(QPoint(0, 0), src, QRect(i * Width, 0, Width, Height));
    }
    for (int y = 0; y < Height && y < src.height(); ++y) {
      auto line = reinterpret_cast<QRgb*>(part.scanLine(y));
      for (int x = 0; x < Width; ++x) {
        bool clear = false;
        if (UseColor)
          clear = (line[x] & 0xFFFFFF) == key;
        else if (!mask.isNull() && i * Width + x < mask.width() && y < mask.height())
          clear = (mask.pixel(i * Width + x, y) & 0xFFFFFF) == 0xFFFFFF; // white mask bits are transparent
        if (clear) line[x] = 0;
      }
    }
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->Image().img = part;
    Out.push_back(std::move(bmp));
  }
}

void ImageListDrawDisabled(TCanvas* Canvas, int X, int Y, const TBitmap* Image) {
  // Greyed: highlight offset by one pixel, shadow at the place, as disabled glyphs look.
  QImage src = Image->Image().img;
  auto tinted = [&](TColor c) {
    QImage t = src.copy();
    QRgb rgb = ToQColor(c).rgb();
    for (int y = 0; y < t.height(); ++y) {
      auto line = reinterpret_cast<QRgb*>(t.scanLine(y));
      for (int x = 0; x < t.width(); ++x) {
        if (qAlpha(line[x]) == 0) continue;
        bool dark = qGray(line[x]) < 192;
        line[x] = dark ? (rgb | 0xFF000000u) : 0;
      }
    }
    return t;
  };
  TCanvasPainter p(Canvas);
  if (!p.ok()) return;
  p->drawImage(QPoint(X + 1, Y + 1), tinted(clBtnHighlight));
  p->drawImage(QPoint(X, Y), tinted(clBtnShadow));
}

void ImageListPixels(const TBitmap* Image, int Width, int Height, TBytes& Out) {
  QImage img = Image->Image().img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      QRgb p = x < img.width() && y < img.height() ? img.pixel(x, y) : 0;
      for (int i = 0; i < 4; ++i) Out += char((p >> (8 * i)) & 0xFF);
    }
}

std::unique_ptr<TBitmap> ImageListFromPixels(int Width, int Height, const char* Pixels) {
  QImage img(Width, Height, QImage::Format_ARGB32);
  auto* b = reinterpret_cast<const uint8_t*>(Pixels);
  for (int y = 0; y < Height; ++y) {
    auto line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < Width; ++x, b += 4) line[x] = QRgb(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
  }
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->Image().img = img;
  return bmp;
}
