// Icons: the file is kept as read; the largest image is the one shown. Images are
// device-independent bitmaps with an AND mask, or PNG files (through libpng).
#include <png.h>

#include "ui/canvasbackend.h"
#include "dib.h"

namespace {

// Reads a PNG through libpng's simplified interface. The result is built in a local buffer and
// moved to out at the end, so out is unchanged on failure.
bool DecodePng(const uint8_t* data, size_t size, TPixelBuffer& out) {
  png_image image{};
  // libpng checks this field and refuses the read if it is not set beforehand.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Set after the header is read, because that call fills in the structure; png_image_finish_read
  // then converts to this layout.
  image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB in memory order
  // The size is checked before memory is reserved for it. An image of 8192 x 8192 is exactly 2^26
  // pixels and passes; 32768 x 32768 passes the side limits but fails the product, which is taken
  // in 64 bits so that it can't wrap.
  if (image.width == 0 || image.height == 0 || image.width > 32768 || image.height > 32768 ||
      uint64_t(image.width) * image.height > (uint64_t(1) << 26)) {
    png_image_free(&image);
    return false;
  }
  TPixelBuffer img;
  img.Reset(int(image.width), int(image.height), true, 0);
  // A row stride of 0 tells libpng that the rows are packed without gaps.
  if (!png_image_finish_read(&image, nullptr, img.Pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out = std::move(img);
  return true;
}

// One image of the icon file by its directory entry.
bool DecodeEntry(const TBytes& file, size_t entry, TPixelBuffer& out) {
  const auto* d = reinterpret_cast<const uint8_t*>(file.data());
  uint32_t size = ReadLE32(d + entry + 8), offset = ReadLE32(d + entry + 12);
  // The offset is tested first so that the subtraction can't go below zero. In a file of 100
  // bytes, offset 90 with size 20 fails because 20 > 10. The minimum of 8 keeps the signature
  // comparison inside the image. The caller must make sure that the 16-byte entry itself lies
  // within the file.
  if (offset > file.size() || size > file.size() - offset || size < 8) return false;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::equal(kPng, kPng + 8, d + offset)) return DecodePng(d + offset, size, out);
  int bits = 0;
  return DecodeDib(d + offset, size, 0, true, out, bits);
}

} // namespace

// FImage holds an empty buffer from the start, so the size getters work before anything is loaded.
TIcon::TIcon() : FImage(std::make_unique<TPixelBuffer>()) { FTransparent = true; }
TIcon::~TIcon() = default;
int TIcon::GetWidth() const { return FImage->Width; }
int TIcon::GetHeight() const { return FImage->Height; }
bool TIcon::GetEmpty() const { return FImage->Empty(); }
int TIcon::ImageCount() const { return FCount; }

void TIcon::Draw(TCanvas* canvas, const TRect& r) { canvas->DrawPixels(r, *FImage, cmSrcCopy); }

void TIcon::LoadFromBytes(const TBytes& data) {
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  // The length test comes first, as the others read the six header bytes. The type word may be 1
  // for icons or 2 for cursors.
  if (data.size() < 6 || d[0] != 0 || d[1] != 0 || (d[2] != 1 && d[2] != 2) || d[3] != 0)
    throw EInvalidGraphic("Icon image is not valid");
  const size_t entries = ReadLE16(d + 4);
  // Images are read in order up to the first that cannot be; the largest is shown.
  TPixelBuffer best;
  int count = 0;
  // An entry must lie wholly inside the data, whatever count the header gives. With 40 bytes and a
  // count of 3, entries end at 22, 38 and 54, so the third is not read.
  for (size_t i = 0; i < entries && 6 + 16 * (i + 1) <= data.size(); ++i) {
    TPixelBuffer img;
    if (!DecodeEntry(data, 6 + 16 * i, img)) break;
    ++count;
    // The comparison is strict, so of two images with equal area the earlier one stays.
    if (best.Empty() || int64_t(img.Width) * img.Height > int64_t(best.Width) * best.Height) best = std::move(img);
  }
  // Thrown before a field is changed, so a failed load keeps the previous icon.
  if (best.Empty()) throw EInvalidGraphic("Icon image is not valid");
  best.SetAlpha(true);
  *FImage = std::move(best);
  // The whole file is kept, including the images not shown, and SaveToBytes hands it back
  // unchanged.
  FData = data;
  FCount = count;
  Changed();
}

void TIcon::SaveToBytes(TBytes& data) const { data = FData; }

void TIcon::SetImage(const TBitmap& bmp) {
  if (bmp.GetEmpty()) throw EInvalidGraphic("Cannot write the icon");
  // Works on a copy, so switching alpha on doesn't touch the caller's bitmap.
  TPixelBuffer img = bmp.Image();
  img.SetAlpha(true);
  // One 32-bit image; sizes of 256 and more are written as 0 in the directory.
  std::string dib = EncodeIconDib(img);
  TBytes out;
  auto put16 = [&](uint32_t v) {
    out += char(v & 255);
    out += char((v >> 8) & 255);
  };
  put16(0);
  put16(1);
  put16(1);
  out += char(img.Width >= 256 ? 0 : img.Width);
  out += char(img.Height >= 256 ? 0 : img.Height);
  out += '\0';
  out += '\0';
  put16(1);
  put16(32);
  // The 32-bit size is written as two halves, low half first: 4264 is 0x10A8 and comes out as A8
  // 10 00 00.
  put16(uint32_t(dib.size()) & 0xFFFF);
  put16(uint32_t(dib.size()) >> 16);
  // The image starts right after the 6-byte header and the single 16-byte entry, 6 + 16 = 22.
  // Adding an entry would move this offset.
  put16(22);
  put16(0);
  FData = out + dib;
  *FImage = std::move(img);
  FCount = 1;
  Changed();
}

void TIcon::Assign(const TGraphic* src) {
  if (auto i = dynamic_cast<const TIcon*>(src)) {
    *FImage = *i->FImage;
    // The file bytes go along with the pixels, so the copy saves all the images of the source and
    // not just the one shown.
    FData = i->FData;
    FCount = i->FCount;
    Changed();
    return;
  }
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    SetImage(*b);
    return;
  }
  // A null source also ends up here, since both casts give null for it.
  TGraphic::Assign(src);
}

#include "rtl/typinfo.h"
QX_IMPLEMENT_CLASS(TIcon, "Graphics")
