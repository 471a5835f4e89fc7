// Device-independent bitmaps: reading every header kind, 1 to 32 bits per pixel, run
// lengths and bit fields; writing 1, 8, 24 and 32 bits. Sizes and offsets are checked
// against the data before anything is read.
#include "dib.h"

#include <algorithm>
#include <map>

namespace {

// Converts between bitmap bytes and TPixelBuffer pixels packed as 0xAARRGGBB. DecodeBmp checks the
// file header and hands the rest to DecodeDib, which walks through the header, masks, palette,
// pixels and, for icons, the AND mask in stored order, so each part is found only once the one
// before it has been measured. The caller's buffer and bit count are written only when decoding
// has succeeded. EncodeBmp and EncodeIconDib go the other way, share InfoHeader, and store rows
// bottom up.
constexpr int kMaxSide = 32768;
// Needed besides the side limit: 32768 by 32768 passes that but would be 2^30 pixels, sixteen
// times this limit.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// One channel taken out of a pixel by its mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    // The largest value the field can hold. Mask 0x7C00 gives shift 10 and max 31, so a field of
    // 16 becomes 16 * 255 / 31 = 131.
    max = m >> shift;
  }
  // An absent channel has max 0 and reads as 0, which also avoids the division.
  uint32_t Get(uint32_t v) const { return max ? ((v & mask) >> shift) * 255 / max : 0; }
};

// Expands run-length coded indices (RLE8 or RLE4) into Index, rows bottom up as stored.
void DecodeRle(const uint8_t* p, size_t n, int w, int h, bool four, std::vector<uint8_t>& index) {
  int x = 0, y = 0;
  size_t i = 0;
  auto put = [&](uint8_t v) {
    // Pixels beyond the row are dropped, yet x still advances; a long run never wraps into the
    // next row, since only the end-of-line code or a move changes y.
    if (x < w && y < h) index[size_t(y) * size_t(w) + size_t(x)] = v;
    ++x;
  };
  while (i + 1 < n && y < h) {
    uint8_t count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      // In RLE4 the two nibbles alternate, high one first: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) { // end of line
      x = 0;
      ++y;
    } else if (value == 1) { // end of bitmap
      return;
    } else if (value == 2) { // move
      if (i + 1 >= n) return;
      // Both distances are unsigned, so a move goes only forward. The pixels passed over keep the
      // index the caller filled in.
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else { // absolute run, padded to a whole word
      size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      // A run cut short ends the decoding, and the rows filled so far are kept.
      if (i + bytes > n) return;
      for (int k = 0; k < value; ++k) put(four ? ((k & 1) ? p[i + k / 2] & 15 : p[i + k / 2] >> 4) : p[i + k]);
      // Five RLE4 pixels take 3 bytes and one byte of padding, so i moves on by 4.
      i += bytes + (bytes & 1);
    }
  }
}

} // namespace

bool DecodeDib(const uint8_t* d, size_t n, size_t pixelOffset, bool iconMask, TPixelBuffer& out, int& bitCount) {
  if (n < 12) return false;
  const uint32_t hsize = ReadLE32(d);
  int64_t w, h;
  uint32_t bpp, comp = BI_RGB, used = 0;
  size_t entry = 4;
  if (hsize == 12) {
    w = ReadLE16(d + 4);
    h = int16_t(ReadLE16(d + 6));
    bpp = ReadLE16(d + 10);
    // Colours after the 12-byte header take three bytes, after the larger ones four.
    entry = 3;
  } else if (hsize >= 40 && hsize <= n) {
    w = int32_t(ReadLE32(d + 4));
    h = int32_t(ReadLE32(d + 8));
    bpp = ReadLE16(d + 14);
    comp = ReadLE32(d + 16);
    used = ReadLE32(d + 32);
  } else {
    return false;
  }
  bool topDown = h < 0;
  // The 64-bit h lets even the lowest 32-bit height be negated.
  if (topDown) h = -h;
  // An icon stored as 64 high has 32 rows of colour and 32 rows of mask.
  if (iconMask) h /= 2;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if ((comp == BI_RLE8 && bpp != 8) || (comp == BI_RLE4 && bpp != 4)) return false;
  if ((comp == BI_BITFIELDS || comp == BI_ALPHABITFIELDS) && bpp != 16 && bpp != 32) return false;
  if (comp != BI_RGB && comp != BI_RLE8 && comp != BI_RLE4 && comp != BI_BITFIELDS && comp != BI_ALPHABITFIELDS)
    return false;

  // Colour masks: in the larger headers, or right after the plain one.
  size_t pos = hsize;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (comp == BI_BITFIELDS || comp == BI_ALPHABITFIELDS) {
    if (hsize >= 52) {
      for (int k = 0; k < 3; ++k) masks[k] = ReadLE32(d + 40 + 4 * k);
      if (hsize >= 56) masks[3] = ReadLE32(d + 52);
    } else {
      int count = comp == BI_ALPHABITFIELDS ? 4 : 3;
      if (pos + 4 * size_t(count) > n) return false;
      for (int k = 0; k < count; ++k) masks[k] = ReadLE32(d + pos + 4 * k);
      // The masks sit between header and palette or pixels here, so pos must step over them; in
      // larger headers they are part of hsize already.
      pos += 4 * size_t(count);
    }
  } else if (bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bpp >= 24) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // Icons keep alpha in the fourth byte of a plain 32-bit pixel.
    if (iconMask && bpp == 32) masks[3] = 0xFF000000u;
  }

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    // Zero colours used means the full table, such as 16 entries at 4 bits.
    size_t count = used ? std::min<size_t>(used, 256) : size_t(1) << bpp;
    if (pos + count * entry > n) return false;
    for (size_t k = 0; k < count; ++k, pos += entry) palette.push_back(0xFF000000u | (ReadLE32(d + pos) & 0xFFFFFF));
    // A palette that claims more colours than the table holds is read as far as given.
    if (used > 256) pos += (used - 256) * entry;
  }
  // The offset counts from the start of the bitmap header, not from the start of a file.
  size_t at = pixelOffset ? pixelOffset : pos;
  if (at > n) return false;
  const uint8_t* px = d + at;
  const size_t avail = n - at;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which gives a stride of 16 with
  // 15 bytes used.
  const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(bpp == 32 ? masks[3] : 0);
  const bool hasAlpha = bpp == 32 && masks[3] != 0;
  // An index past the palette becomes opaque black instead of an error.
  auto colour = [&](uint32_t i) { return i < palette.size() ? palette[i] : 0xFF000000u; };

  TPixelBuffer img;
  img.Reset(int(w), int(h), hasAlpha || iconMask, 0xFF000000u);
  // Bottom-up data puts stored row 0 of a 10-row image at row 9.
  auto row = [&](int64_t stored) { return int(topDown ? stored : h - 1 - stored); };

  size_t pixelBytes = 0;
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    // Zeroed first, so pixels the run lengths never reach show palette entry 0.
    std::vector<uint8_t> index(size_t(w) * size_t(h), 0);
    DecodeRle(px, avail, int(w), int(h), comp == BI_RLE4, index);
    for (int64_t y = 0; y < h; ++y)
      for (int64_t x = 0; x < w; ++x) img.At(int(x), row(y)) = colour(index[size_t(y) * size_t(w) + size_t(x)]);
  } else {
    // Every row whole; only the last row's padding may be missing.
    const size_t rowBytes = (size_t(w) * bpp + 7) / 8;
    if (stride * size_t(h - 1) + rowBytes > avail) return false;
    for (int64_t y = 0; y < h; ++y) {
      const uint8_t* s = px + stride * size_t(y);
      uint32_t* line = &img.At(0, row(y));
      for (int64_t x = 0; x < w; ++x) {
        uint32_t v;
        switch (bpp) {
          case 1: line[x] = colour((s[x / 8] >> (7 - x % 8)) & 1); continue;
          case 4: line[x] = colour((x & 1) ? s[x / 2] & 15 : s[x / 2] >> 4); continue;
          case 8: line[x] = colour(s[x]); continue;
          case 16: v = ReadLE16(s + 2 * x); break;
          // Blue is stored first, which puts red in the top byte as the default masks expect.
          case 24: v = uint32_t(s[3 * x]) | uint32_t(s[3 * x + 1]) << 8 | uint32_t(s[3 * x + 2]) << 16; break;
          default: v = ReadLE32(s + 4 * x); break;
        }
        uint32_t a = hasAlpha ? alpha.Get(v) : 255;
        line[x] = a << 24 | red.Get(v) << 16 | green.Get(v) << 8 | blue.Get(v);
      }
    }
    pixelBytes = stride * size_t(h);
  }

  if (iconMask) {
    // Without alpha of its own (or with alpha all zero), the AND mask tells which pixels
    // are transparent.
    bool anyAlpha = false;
    if (hasAlpha)
      for (uint32_t p : img.Pixels) anyAlpha |= (p >> 24) != 0;
    if (!anyAlpha) {
      const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
      const uint8_t* m = px + pixelBytes;
      // A mask that is missing or cut short is ignored, and the whole icon becomes opaque.
      const bool haveMask = pixelBytes + maskStride * size_t(h) <= avail;
      for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
          bool clear = haveMask && ((m[maskStride * size_t(y) + size_t(x / 8)] >> (7 - x % 8)) & 1);
          uint32_t& p = img.At(int(x), row(y));
          p = clear ? 0 : (p | 0xFF000000u);
        }
    }
  }
  out = std::move(img);
  bitCount = int(bpp);
  return true;
}

bool DecodeBmp(const std::string& data, TPixelBuffer& out, int& bitCount) {
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  // 26 bytes are the 14 of the file header and the 12 of the smallest bitmap header.
  if (data.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
  uint32_t offset = ReadLE32(d + 10);
  if (offset < 26 || offset > data.size()) return false;
  // The file header is cut off, so the offset shrinks by 14 too. It stays at least 12, so
  // DecodeDib takes it and not its own position.
  return DecodeDib(d + 14, data.size() - 14, offset - 14, false, out, bitCount);
}

namespace {

void Put16(std::string& s, uint32_t v) {
  s += char(v & 255);
  s += char((v >> 8) & 255);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

void InfoHeader(std::string& s, int w, int h, int bpp, uint32_t imageSize, uint32_t colours) {
  Put32(s, 40);
  Put32(s, uint32_t(w));
  // A positive height marks the rows as bottom up, the order both encoders write.
  Put32(s, uint32_t(h));
  Put16(s, 1);
  Put16(s, uint32_t(bpp));
  Put32(s, BI_RGB);
  Put32(s, imageSize);
  Put32(s, 3780); // 96 dots per inch
  Put32(s, 3780);
  Put32(s, colours);
  Put32(s, colours);
}

// The colours of an 8-bit image: its own when there are 256 or fewer, else a colour cube.
std::vector<uint32_t> Palette8(const TPixelBuffer& p, std::vector<uint8_t>& index) {
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> seen;
  index.resize(p.Pixels.size());
  for (size_t i = 0; i < p.Pixels.size(); ++i) {
    // Alpha is left out, so pixels that differ only in alpha share one entry.
    uint32_t c = p.Pixels[i] & 0xFFFFFF;
    auto it = seen.find(c);
    if (it == seen.end()) {
      if (palette.size() == 256) {
        // The 257th colour empties the palette, which sends the code below to the cube; the
        // indices set so far are all overwritten there.
        palette.clear();
        break;
      }
      it = seen.emplace(c, uint8_t(palette.size())).first;
      palette.push_back(c);
    }
    index[i] = it->second;
  }
  if (!palette.empty() || p.Pixels.empty()) return palette;
  // Rounds to the nearest of six steps 51 apart: 127 gives 2 (102) and 128 gives 3 (153).
  auto level = [](uint32_t v) { return (v * 5 + 127) / 255; };
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t g = 0; g < 6; ++g)
      for (uint32_t b = 0; b < 6; ++b) palette.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
  for (size_t i = 0; i < p.Pixels.size(); ++i) {
    uint32_t c = p.Pixels[i];
    // Must match the loop order above, red slowest and blue fastest: 0xFF8000 gives 5 * 36 + 3 * 6
    // + 0 = 198.
    index[i] = uint8_t(level((c >> 16) & 255) * 36 + level((c >> 8) & 255) * 6 + level(c & 255));
  }
  return palette;
}

} // namespace

std::string EncodeBmp(const TPixelBuffer& p, int bitCount) {
  if (bitCount != 1 && bitCount != 8) bitCount = 24;
  const int w = p.Width, h = p.Height;
  const size_t stride = ((size_t(w) * size_t(bitCount) + 31) / 32) * 4;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> index;
  if (bitCount == 1) {
    palette = {0x000000, 0xFFFFFF};
    index.resize(p.Pixels.size());
    for (size_t i = 0; i < p.Pixels.size(); ++i) {
      uint32_t c = p.Pixels[i];
      // Weighted brightness in 32nds, white from 128 up. Pure green gives 255 * 16 / 32 = 127 and
      // turns black; yellow gives 215 and turns white.
      index[i] = ((c >> 16 & 255) * 11 + (c >> 8 & 255) * 16 + (c & 255) * 5) / 32 >= 128 ? 1 : 0;
    }
  } else if (bitCount == 8) {
    palette = Palette8(p, index);
  }
  // File header, info header and palette; 62 for a 1-bit image with its two colours.
  const uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
  const uint32_t imageSize = uint32_t(stride * size_t(h));
  std::string s = "BM";
  Put32(s, offset + imageSize);
  Put32(s, 0);
  Put32(s, offset);
  InfoHeader(s, w, h, bitCount, imageSize, uint32_t(palette.size()));
  for (uint32_t c : palette) Put32(s, c & 0xFFFFFF);
  for (int y = h - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      size_t i = size_t(y) * size_t(w) + size_t(x);
      uint32_t c = p.Pixels[i];
      if (bitCount == 1) {
        if (index[i]) row[size_t(x / 8)] = char(uint8_t(row[size_t(x / 8)]) | (0x80 >> (x % 8)));
      } else if (bitCount == 8) {
        row[size_t(x)] = char(index[i]);
      } else {
        row[3 * size_t(x)] = char(c & 255);
        row[3 * size_t(x) + 1] = char((c >> 8) & 255);
        row[3 * size_t(x) + 2] = char((c >> 16) & 255);
      }
    }
    s += row;
  }
  return s;
}

std::string EncodeIconDib(const TPixelBuffer& p) {
  const int w = p.Width, h = p.Height;
  const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
  std::string s;
  InfoHeader(s, w, h * 2, 32, uint32_t((size_t(w) * 4 + maskStride) * size_t(h)), 0);
  // An image without alpha is written opaque, because the fourth byte is read back as alpha for
  // icons. Rows of 32-bit pixels need no padding.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Put32(s, p.Alpha ? p.At(x, y) : (p.At(x, y) | 0xFF000000u));
  for (int y = h - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    for (int x = 0; x < w; ++x)
      if (p.Alpha && (p.At(x, y) >> 24) == 0)
        row[size_t(x / 8)] = char(uint8_t(row[size_t(x / 8)]) | (0x80 >> (x % 8)));
    s += row;
  }
  return s;
}
