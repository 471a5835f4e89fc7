// Bitmaps, icons and GIF pictures over QImage; JPEG through libjpeg.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

#include "canvasimpl.h"

namespace {

// The picture classes hold decoded QImages, and TCanvas hands drawing to the graphic's own Draw,
// which paints through a TCanvasPainter. Bitmaps and JPEGs share DrawImage, which applies
// transparency and the copy mode; icons and GIF frames are painted directly with their own alpha.
// Icons, JPEGs and GIFs also keep their encoded bytes in FData for saving, so image and bytes have
// to be replaced together. The LoadFromBytes methods decode into locals first and throw
// EInvalidGraphic before touching the object, then finish with Changed.
QByteArray QB(const TBytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }

// Stretches img over r under the canvas's CopyMode. A null image paints nothing, even in the modes
// that ignore the source, because that test comes first.
void DrawImage(TCanvas* canvas, const TRect& r, const QImage& img, bool transparent, TColor transparentColor) {
  if (img.isNull()) return;
  TCanvasPainter p(canvas);
  if (!p.ok()) return;
  QImage src = img;
  if (transparent) {
    src = img.convertToFormat(QImage::Format_ARGB32);
    // Only the colour bits are compared, so 0xFFFF00FF matches the key 0x00FF00FF whatever its
    // alpha. Matching pixels become 0, fully transparent. scanLine detaches src, so the caller's
    // image keeps its pixels.
    QRgb key = ToQColor(transparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
      auto line = reinterpret_cast<QRgb*>(src.scanLine(y));
      for (int x = 0; x < src.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
  }
  using CM = QPainter::CompositionMode;
  // Modes that need only the destination fill r and return. The default keeps source-over, in
  // which the pixels zeroed above let the background through.
  switch (canvas->CopyMode) {
    case cmSrcPaint: p->setCompositionMode(CM::RasterOp_SourceOrDestination); break;
    case cmSrcAnd: p->setCompositionMode(CM::RasterOp_SourceAndDestination); break;
    case cmSrcInvert: p->setCompositionMode(CM::RasterOp_SourceXorDestination); break;
    case cmNotSrcCopy: p->setCompositionMode(CM::RasterOp_NotSource); break;
    // The fill only supplies the shape: the operation inverts the destination and ignores the
    // black.
    case cmDstInvert:
      p->setCompositionMode(CM::RasterOp_NotDestination);
      p->fillRect(ToQRect(r), Qt::black);
      return;
    case cmBlackness: p->fillRect(ToQRect(r), Qt::black); return;
    case cmWhiteness: p->fillRect(ToQRect(r), Qt::white); return;
    default: break;
  }
  // Scaling picks existing pixels and mixes no new colours.
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(ToQRect(r), src);
}

} // namespace

// The canvas of a bitmap paints on the bitmap's image.
void TCanvas::Draw(int x, int y, TGraphic* g) {
  if (!g || g->GetEmpty()) return;
  g->Draw(this, Bounds(x, y, g->GetWidth(), g->GetHeight()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* g) {
  if (!g || g->GetEmpty()) return;
  g->Draw(this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* src, const TRect& source) {
  if (!src || !src->State().image) return;
  // The source rectangle is in the canvas's coordinates; adding its origin gives image pixels. The
  // part is copied before any painting starts, so source and destination may overlap on one
  // canvas.
  QImage part = src->State().image->copy(ToQRect(source).translated(src->State().origin));
  DrawImage(this, dest, part, false, clNone);
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bmp, const TRect& source, TColor transparent) {
  if (!bmp || bmp->GetEmpty()) return;
  // The rectangle addresses the bitmap's own pixels, so no origin is added.
  QImage part = bmp->Image().img.copy(ToQRect(source));
  DrawImage(this, dest, part, true, transparent);
}

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()) {}
TBitmap::TBitmap(int w, int h) : TBitmap() { SetSize(w, h); }
TBitmap::~TBitmap() = default;

int TBitmap::GetWidth() const { return FImage->img.width(); }
int TBitmap::GetHeight() const { return FImage->img.height(); }
bool TBitmap::GetEmpty() const { return FImage->img.isNull(); }
void TBitmap::SetWidth(int w) { SetSize(w, GetHeight()); }
void TBitmap::SetHeight(int h) { SetSize(GetWidth(), h); }

// Keeps the old picture at the top left and makes added area white: 10 by 10 grown to 20 by 10
// gets a white right half. Negative sizes count as 0, and a zero side drops the image altogether.
// An unchanged size returns without Changed.
void TBitmap::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == GetWidth() && h == GetHeight()) return;
  if (w == 0 || h == 0) {
    FImage->img = QImage();
  } else {
    QImage n(w, h, FPixelFormat == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    n.fill(Qt::white);
    if (!FImage->img.isNull()) {
      QPainter p(&n);
      // Source mode copies alpha as it is; the default mode would blend translucent pixels with
      // the white fill.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, FImage->img);
    }
    FImage->img = n;
  }
  Changed();
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    // The canvas points at the QImage member, not at its pixels, so it follows each later
    // assignment to FImage->img. The object behind FImage must not be exchanged while the canvas
    // lives.
    FCanvas->State().image = &FImage->img;
  }
  return FCanvas.get();
}

TColor TBitmap::GetTransparentColor() const {
  // clDefault means that the bottom left pixel decides, read anew on each call.
  if (FTransparentColor != clDefault) return FTransparentColor;
  if (FImage->img.isNull()) return clDefault;
  return FromQColor(QColor(FImage->img.pixel(0, FImage->img.height() - 1)));
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  DrawImage(canvas, r, FImage->img, FTransparent, GetTransparentColor());
}

void TBitmap::LoadFromBytes(const TBytes& data) {
  QImage img;
  if (!img.loadFromData(QB(data), "BMP")) throw EInvalidGraphic("Bitmap image is not valid");
  bool alpha = img.hasAlphaChannel();
  FImage->img = img.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The pixels are held in 32 bits from here on; FPixelFormat remembers the depth that was read,
  // so that SaveToBytes can go back to 1 or 8 bits. A 32-bit image without alpha is recorded as
  // pf24bit.
  switch (img.depth()) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    case 16: FPixelFormat = pf16bit; break;
    case 24: FPixelFormat = pf24bit; break;
    default: FPixelFormat = alpha ? pf32bit : pf24bit; break;
  }
  Changed();
}

void TBitmap::SaveToBytes(TBytes& data) const {
  data.clear();
  // An empty bitmap saves as no bytes, without an error.
  if (FImage->img.isNull()) return;
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  QImage img = FImage->img;
  if (FPixelFormat == pf1bit)
    img = img.convertToFormat(QImage::Format_Mono);
  else if (FPixelFormat == pf8bit)
    img = img.convertToFormat(QImage::Format_Indexed8);
  if (!img.save(&buf, "BMP")) throw EInvalidGraphic("Cannot write the bitmap");
  data.assign(out.constData(), size_t(out.size()));
}

void TBitmap::Assign(const TGraphic* src) {
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    FImage->img = b->FImage->img.copy();
    FPixelFormat = b->FPixelFormat;
    FTransparent = b->FTransparent;
    FTransparentColor = b->FTransparentColor;
    Changed();
    return;
  }
  if (!src) throw EInvalidGraphic("Cannot assign a nil graphic");
  // Any other graphic is drawn onto a bitmap of its size.
  FImage->img = QImage();
  // With the image dropped first, SetSize can neither return early on an equal size nor carry old
  // pixels over, so see-through parts of src land on white.
  SetSize(src->GetWidth(), src->GetHeight());
  if (!GetEmpty()) const_cast<TGraphic*>(src)->Draw(Canvas(), Rect(0, 0, GetWidth(), GetHeight()));
  Changed();
}

// Icons: the file is kept as read; the largest image is the one shown.
TIcon::TIcon() : FImage(std::make_unique<TBitmapImage>()) { FTransparent = true; }
TIcon::~TIcon() = default;
int TIcon::GetWidth() const { return FImage->img.width(); }
int TIcon::GetHeight() const { return FImage->img.height(); }
bool TIcon::GetEmpty() const { return FImage->img.isNull(); }
int TIcon::ImageCount() const { return FCount; }

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  if (FImage->img.isNull()) return;
  TCanvasPainter p(canvas);
  if (p.ok()) p->drawImage(ToQRect(r), FImage->img);
}

void TIcon::LoadFromBytes(const TBytes& data) {
  // An ICO file starts with a zero word, then the type as a little-endian word: 1 for icons, 2 for
  // cursors. Six bytes are the whole header.
  if (data.size() < 6 || data[0] != 0 || data[1] != 0 || (data[2] != 1 && data[2] != 2) || data[3] != 0)
    throw EInvalidGraphic("Icon image is not valid");
  QByteArray bytes = QB(data);
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf, "ico");
  QImage best;
  int count = 0;
  for (;;) {
    QImage img = reader.read();
    if (img.isNull()) break;
    ++count;
    // The largest area wins, and the first among equals: 48 by 48 (2304) replaces 16 by 16 (256),
    // but a second 48 by 48 does not replace the first.
    if (best.isNull() || img.width() * img.height() > best.width() * best.height()) best = img;
    if (!reader.jumpToNextImage()) break;
  }
  if (best.isNull()) throw EInvalidGraphic("Icon image is not valid");
  FImage->img = best.convertToFormat(QImage::Format_ARGB32);
  // The whole file is kept, so saving returns all its sizes although one is shown.
  FData = data;
  FCount = count;
  Changed();
}

void TIcon::SaveToBytes(TBytes& data) const { data = FData; }

void TIcon::SetImage(const TBitmap& bmp) {
  QImage img = bmp.Image().img.convertToFormat(QImage::Format_ARGB32);
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "ico");
  // The icon is written to a local buffer first; a failure leaves the old image and bytes in
  // place.
  if (!w.write(img)) throw EInvalidGraphic("Cannot write the icon");
  FData.assign(out.constData(), size_t(out.size()));
  FImage->img = img;
  FCount = 1;
  Changed();
}

void TIcon::Assign(const TGraphic* src) {
  if (auto i = dynamic_cast<const TIcon*>(src)) {
    FImage->img = i->FImage->img;
    FData = i->FData;
    FCount = i->FCount;
    Changed();
    return;
  }
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    SetImage(*b);
    return;
  }
  TGraphic::Assign(src);
}

// JPEG through libjpeg. Errors jump back out of the library; nothing with a
// destructor lives across the jumps.
namespace {
// mgr has to stay the first member: JpegErrorExit gets a pointer to it and casts that back to the
// whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};
// libjpeg expects this handler not to return. The message is formatted before the jump because
// cinfo is destroyed where the jump lands.
void JpegErrorExit(j_common_ptr cinfo) {
  auto err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}
// Swallows warnings and traces, so damage that libjpeg only warns about does not fail the
// decoding.
void JpegSilence(j_common_ptr, int) {}

// Decodes into img; answers false with the library's message on failure.
bool DecodeJpeg(const TBytes& data, QImage& img, bool grayscale, std::string& message) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegSilence;
  // setjmp gives 0 on the way in and 1 when JpegErrorExit jumps back. It must precede the libjpeg
  // calls below, since those may jump.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    message = err.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), (unsigned long)data.size());
  jpeg_read_header(&cinfo, TRUE);
  // Must sit between reading the header, which sets a default here, and starting, which fixes the
  // number of components.
  cinfo.out_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = int(cinfo.output_width), h = int(cinfo.output_height), comps = cinfo.output_components;
  img = QImage(w, h, QImage::Format_RGB32);
  // The row comes from libjpeg's own pool, so destroying cinfo frees it after an error too.
  JSAMPARRAY row =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, JDIMENSION(w * comps), 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which moves output_scanline on.
    int y = int(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, row, 1);
    auto line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const JSAMPLE* s = row[0] + x * comps;
      // A single grey sample serves all three channels: 200 becomes (200, 200, 200).
      line[x] = comps == 1 ? qRgb(s[0], s[0], s[0]) : qRgb(s[0], s[1], s[2]);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool EncodeJpeg(const QImage& src, int quality, bool grayscale, TBytes& out, std::string& message) {
  QImage img = src.convertToFormat(QImage::Format_RGB32);
  jpeg_compress_struct cinfo;
  JpegError err;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    free(mem);
    message = err.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates and grows this buffer itself. mem and size describe the complete stream only
  // after jpeg_finish_compress, and freeing mem is left to the caller.
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = JDIMENSION(img.width());
  cinfo.image_height = JDIMENSION(img.height());
  // Components and colour space have to be set before jpeg_set_defaults, which derives its
  // settings from them.
  cinfo.input_components = grayscale ? 1 : 3;
  cinfo.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Follows the defaults, which would reset the quality. Out-of-range values are pulled in: 0
  // becomes 1 and 150 becomes 100.
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(img.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    auto line = reinterpret_cast<const QRgb*>(img.constScanLine(int(cinfo.next_scanline)));
    for (int x = 0; x < img.width(); ++x) {
      // Grey uses one byte per pixel at the front of the row; colour uses three, so pixel 2 fills
      // bytes 6 to 8.
      if (grayscale)
        row[size_t(x)] = JSAMPLE(qGray(line[x]));
      else {
        row[size_t(x) * 3] = JSAMPLE(qRed(line[x]));
        row[size_t(x) * 3 + 1] = JSAMPLE(qGreen(line[x]));
        row[size_t(x) * 3 + 2] = JSAMPLE(qBlue(line[x]));
      }
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(reinterpret_cast<const char*>(mem), size);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return true;
}
} // namespace

TJPEGImage::TJPEGImage() : FImage(std::make_unique<TBitmapImage>()) {}
TJPEGImage::~TJPEGImage() = default;
int TJPEGImage::GetWidth() const { return FImage->img.width(); }
int TJPEGImage::GetHeight() const { return FImage->img.height(); }
bool TJPEGImage::GetEmpty() const { return FImage->img.isNull(); }

void TJPEGImage::Draw(TCanvas* canvas, const TRect& r) { DrawImage(canvas, r, FImage->img, false, clNone); }

void TJPEGImage::LoadFromBytes(const TBytes& data) {
  // The casts matter where char is signed: 0xFF would otherwise compare as -1.
  if (data.size() < 4 || uint8_t(data[0]) != 0xFF || uint8_t(data[1]) != 0xD8)
    throw EInvalidGraphic("JPEG error #53: not a JPEG file");
  QImage img;
  std::string msg;
  if (!DecodeJpeg(data, img, Grayscale, msg)) throw EInvalidGraphic("JPEG error: " + msg);
  FImage->img = img;
  FData = data;
  Changed();
}

void TJPEGImage::SaveToBytes(TBytes& data) const {
  // Stored bytes are returned unchanged, which avoids a second lossy encoding; CompressionQuality
  // has no effect on them. Encoding happens only for an image that has no bytes, and an empty
  // picture gives empty data.
  if (!FData.empty() || FImage->img.isNull()) {
    data = FData;
    return;
  }
  std::string msg;
  if (!EncodeJpeg(FImage->img, CompressionQuality, Grayscale, data, msg)) throw EInvalidGraphic("JPEG error: " + msg);
}

void TJPEGImage::Assign(const TGraphic* src) {
  if (auto j = dynamic_cast<const TJPEGImage*>(src)) {
    FImage->img = j->FImage->img;
    FData = j->FData;
    CompressionQuality = j->CompressionQuality;
    Grayscale = j->Grayscale;
    Changed();
    return;
  }
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    // A new encoding of the bitmap's pixels.
    std::string msg;
    TBytes data;
    if (!EncodeJpeg(b->Image().img, CompressionQuality, Grayscale, data, msg))
      throw EInvalidGraphic("JPEG error: " + msg);
    FData = data;
    // Decoding the new bytes makes the shown picture the compressed one, losses included, instead
    // of the bitmap's pixels.
    DecodeJpeg(FData, FImage->img, Grayscale, msg);
    Changed();
    return;
  }
  TGraphic::Assign(src);
}

// GIF: frames decoded by Qt's reader (composed as shown), delays and loop
// count read from the file's own extension blocks.
struct TGIFImage::Frame {
  QImage image;
  // In milliseconds; 0 when the file names no delay for the frame.
  int delay = 0;
};

TGIFImage::TGIFImage() = default;
TGIFImage::~TGIFImage() = default;
int TGIFImage::GetWidth() const { return FWidth; }
int TGIFImage::GetHeight() const { return FHeight; }
bool TGIFImage::GetEmpty() const { return FFrames.empty(); }
int TGIFImage::FrameCount() const { return int(FFrames.size()); }
// Frames are numbered from 1 for callers and from 0 in FFrames; a number out of range has delay 0.
int TGIFImage::FrameDelay(int frame) const {
  return frame >= 1 && frame <= FrameCount() ? FFrames[size_t(frame - 1)].delay : 0;
}
void TGIFImage::SetCurrentFrame(int frame) {
  // Refusing numbers out of range keeps FCurrent between 1 and the frame count, which Draw relies
  // on when it indexes without a further test.
  if (frame < 1 || frame > FrameCount() || frame == FCurrent) return;
  FCurrent = frame;
  Changed();
}

void TGIFImage::FrameToBitmap(int frame, TBitmap& bmp) const {
  if (frame < 1 || frame > FrameCount()) return;
  const QImage& img = FFrames[size_t(frame - 1)].image;
  bmp.SetPixelFormat(pf32bit);
  bmp.Image().img = img.convertToFormat(QImage::Format_ARGB32);
}

void TGIFImage::Draw(TCanvas* canvas, const TRect& r) {
  if (FFrames.empty()) return;
  TCanvasPainter p(canvas);
  if (p.ok()) p->drawImage(ToQRect(r), FFrames[size_t(FCurrent - 1)].image);
}

namespace {
// Walks the blocks of a GIF file: the delay of each image and the loop count.
bool ScanGif(const TBytes& d, std::vector<int>& delays, int& loops, int& width, int& height) {
  auto u8 = [&](size_t o) { return int(uint8_t(d[o])); };
  // Little-endian: the bytes 0x2C 0x01 give 44 + 256 = 300.
  auto u16 = [&](size_t o) { return u8(o) | (u8(o + 1) << 8); };
  // 13 bytes are the signature and the screen descriptor, so the fixed offsets read below exist.
  if (d.size() < 13 || (d.compare(0, 6, "GIF87a") != 0 && d.compare(0, 6, "GIF89a") != 0)) return false;
  width = u16(6);
  height = u16(8);
  size_t pos = 13;
  // The top bit announces a global colour table of three bytes per entry; low bits of 7 mean 256
  // entries, so 768 bytes are skipped and pos becomes 781.
  if (u8(10) & 0x80) pos += size_t(3) << ((u8(10) & 7) + 1);
  int pendingDelay = 0;
  // Sub-blocks are a length byte and that many bytes, ended by a length of 0. Leaves p behind the
  // end mark, or answers false when the data runs out first.
  auto skipSubBlocks = [&](size_t& p) {
    while (p < d.size()) {
      int n = u8(p);
      p += size_t(n) + 1;
      if (n == 0) return true;
    }
    return false;
  };
  while (pos < d.size()) {
    int b = u8(pos);
    // The trailer ends the walk even if no image came before it; LoadFromBytes then throws because
    // it gets no frames.
    if (b == 0x3B) return true;
    if (b == 0x21) {
      if (pos + 2 >= d.size()) return false;
      int label = u8(pos + 1);
      size_t p = pos + 2;
      // The delay precedes the image it belongs to, so it waits in pendingDelay. The file counts
      // hundredths of a second: 10 becomes 100 ms.
      if (label == 0xF9 && p + 5 < d.size() && u8(p) >= 4) pendingDelay = u16(p + 2) * 10;
      // Only the looping sub-block sets loops; otherwise the caller's value stays.
      if (label == 0xFF && p + 16 < d.size() && u8(p) == 11 && d.compare(p + 1, 11, "NETSCAPE2.0") == 0 &&
          u8(p + 12) == 3 && u8(p + 13) == 1)
        loops = u16(p + 14);
      // p still stands on the first length byte, so known and unknown extensions are skipped
      // alike.
      if (!skipSubBlocks(p)) return false;
      pos = p;
    } else if (b == 0x2C) {
      // The image descriptor takes 10 bytes with its separator; the last one tells whether a local
      // colour table follows.
      if (pos + 10 > d.size()) return false;
      int flags = u8(pos + 9);
      size_t p = pos + 10;
      if (flags & 0x80) p += size_t(3) << ((flags & 7) + 1);
      p += 1; // code size
      if (!skipSubBlocks(p)) return false;
      delays.push_back(pendingDelay);
      // A delay counts for one image only.
      pendingDelay = 0;
      pos = p;
    } else {
      return false;
    }
  }
  return !delays.empty(); // a file cut after its last image still shows
}
} // namespace

void TGIFImage::LoadFromBytes(const TBytes& data) {
  // Empty data clears the picture instead of throwing, which lets Assign copy an empty GIF through
  // its bytes.
  if (data.empty()) {
    FFrames.clear();
    FData.clear();
    FWidth = FHeight = FLoopCount = 0;
    FCurrent = 1;
    Changed();
    return;
  }
  std::vector<int> delays;
  int loops = 0, w = 0, h = 0;
  if (!ScanGif(data, delays, loops, w, h)) throw EInvalidGraphic("GIF image is not valid");
  QByteArray bytes = QB(data);
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf, "gif");
  std::vector<Frame> frames;
  for (size_t i = 0; i < delays.size(); ++i) {
    QImage img = reader.read();
    // Qt may decode fewer images than the scan found. Those read so far are kept with their
    // delays, matched by position.
    if (img.isNull()) break;
    frames.push_back({img.convertToFormat(QImage::Format_ARGB32), delays[i]});
  }
  if (frames.empty()) throw EInvalidGraphic("GIF image is not valid");
  // The last throw is behind us, so the members change together; playback starts over at frame 1.
  FFrames = std::move(frames);
  FData = data;
  FWidth = w;
  FHeight = h;
  FLoopCount = loops;
  FCurrent = 1;
  Changed();
}

void TGIFImage::SaveToBytes(TBytes& data) const { data = FData; }

void TGIFImage::Assign(const TGraphic* src) {
  if (auto g = dynamic_cast<const TGIFImage*>(src)) {
    // The frames are decoded again from the bytes, so the copy starts at frame 1 whatever frame
    // the source shows.
    LoadFromBytes(g->FData);
    return;
  }
  throw EInvalidGraphic(std::string("Cannot assign a ") + (src ? src->ClassName() : "nil") + " to a TGIFImage");
}
