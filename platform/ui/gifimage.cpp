// GIF pictures: the file's blocks walked once, every image decoded (LZW, interlace,
// local and global colours, transparency) and composed over the frames before it as a
// player shows it, with each frame's disposal, delay and the loop count.
#include <algorithm>

#include "ui/canvasbackend.h"

// Turns the bytes of a GIF into a list of finished pictures, one per image, that can be drawn
// without looking at earlier ones. Loading walks the blocks in order: control extensions set the
// delay, disposal and transparent index for the next image, whose data is joined from sub-blocks,
// decoded to colour indices and painted on a running canvas that is then copied into the list.
// Frame numbers are 1-based for callers. The source bytes are kept too, and saving and assigning
// work from them rather than from the decoded frames.
struct TGIFImage::Frame {
  TPixelBuffer image;
  int delay = 0;
};

namespace {

// The colour indices of one image from its LZW data; pixels after a damaged code stay
// unset (-1).
std::vector<int> DecodeLzw(const std::string& data, int minCodeSize, size_t pixels) {
  std::vector<int> out(pixels, -1);
  if (minCodeSize < 1 || minCodeSize > 11) return out;
  // Two codes above the literals are reserved. With minCodeSize 2 the literals are 0..3, clear is
  // 4, the end code 5, the first free entry 6, and codes start 3 bits wide.
  const int clear = 1 << minCodeSize, eoi = clear + 1;
  int codeSize = minCodeSize + 1, next = clear + 2, old = -1;
  // An entry is a chain: suffix holds its last index and prefix the code for the part before it.
  // Literals have prefix -1, which ends both walks.
  std::vector<int> prefix(4096, -1), suffix(4096, 0), stack;
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = i;
  auto first = [&](int code) {
    while (prefix[size_t(code)] >= 0) code = prefix[size_t(code)];
    return suffix[size_t(code)];
  };
  size_t bitPos = 0, written = 0;
  const size_t totalBits = data.size() * 8;
  while (written < pixels && bitPos + size_t(codeSize) <= totalBits) {
    int code = 0;
    // Codes are packed from the lowest bit of each byte upwards and may straddle bytes.
    for (int b = 0; b < codeSize; ++b, ++bitPos)
      if ((uint8_t(data[bitPos / 8]) >> (bitPos % 8)) & 1) code |= 1 << b;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      old = -1;
      continue;
    }
    if (code == eoi) break;
    if (old < 0) {
      // Right after a clear no strings are defined yet, so the first code has to be a literal.
      if (code >= clear) break;
      out[written++] = code;
      old = code;
      continue;
    }
    int from = code;
    stack.clear();
    // A code equal to next names the entry this very step will define: the old string plus its own
    // first index. With next at 6, code 6 after code 1 yields 1, 1.
    if (code >= next) {
      if (code > next) break; // a code not yet defined: damaged data
      stack.push_back(first(old));
      from = old;
    }
    // The chain runs from last index to first, so it is stacked here and written out in reverse.
    for (int c = from; c >= 0; c = prefix[size_t(c)]) stack.push_back(suffix[size_t(c)]);
    for (auto it = stack.rbegin(); it != stack.rend() && written < pixels; ++it) out[written++] = *it;
    // At 4096 entries the table freezes and codes stay 12 bits wide until a clear code resets
    // both.
    if (next < 4096) {
      prefix[size_t(next)] = old;
      suffix[size_t(next)] = first(code < next ? code : old);
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    old = code;
  }
  return out;
}

// The row of the n-th stored row of an interlaced image: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
int InterlacedRow(int n, int height) {
  // For height 10 the passes hold 2, 1, 2 and 5 rows. Stored row 4 skips the first three rows and
  // is the second of pass three, so it lands on row 2 + 1 * 4 = 6.
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    int count = height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
    if (n < count) return starts[pass] + n * steps[pass];
    n -= count;
  }
  return height - 1;
}

// Reads little-endian values from bytes it refers to but does not own. u8 and u16 check no bounds,
// so callers compare offsets with the size first. SubBlocks moves p past the zero-length
// terminator when it succeeds.
struct GifReader {
  const std::string& d;
  size_t pos = 0;
  int u8(size_t o) const { return int(uint8_t(d[o])); }
  int u16(size_t o) const { return u8(o) | (u8(o + 1) << 8); }
  // The sub-blocks from p on, joined; false when the data ends inside them.
  bool SubBlocks(size_t& p, std::string* joined) const {
    while (p < d.size()) {
      size_t n = size_t(u8(p));
      if (p + 1 + n > d.size()) return false;
      if (joined) joined->append(d, p + 1, n);
      p += n + 1;
      if (n == 0) return true;
    }
    return false;
  }
};

// Gives opaque 0xAARRGGBB values. The caller must have checked that 3 * count bytes follow p.
std::vector<uint32_t> ReadColours(const std::string& d, size_t p, int count) {
  std::vector<uint32_t> c;
  for (int i = 0; i < count; ++i, p += 3)
    c.push_back(0xFF000000u | uint32_t(uint8_t(d[p])) << 16 | uint32_t(uint8_t(d[p + 1])) << 8 | uint8_t(d[p + 2]));
  return c;
}

} // namespace

TGIFImage::TGIFImage() = default;
TGIFImage::~TGIFImage() = default;
int TGIFImage::GetWidth() const { return FWidth; }
int TGIFImage::GetHeight() const { return FHeight; }
bool TGIFImage::GetEmpty() const { return FFrames.empty(); }
int TGIFImage::FrameCount() const { return int(FFrames.size()); }
int TGIFImage::FrameDelay(int frame) const {
  // Delays are in milliseconds; a frame number out of range gives 0.
  return frame >= 1 && frame <= FrameCount() ? FFrames[size_t(frame - 1)].delay : 0;
}
void TGIFImage::SetCurrentFrame(int frame) {
  if (frame < 1 || frame > FrameCount() || frame == FCurrent) return;
  FCurrent = frame;
  Changed();
}

void TGIFImage::FrameToBitmap(int frame, TBitmap& bmp) const {
  if (frame < 1 || frame > FrameCount()) return;
  bmp.SetPixelFormat(pf32bit);
  bmp.Image() = FFrames[size_t(frame - 1)].image;
}

void TGIFImage::Draw(TCanvas* canvas, const TRect& r) {
  if (FFrames.empty()) return;
  // FCurrent stays within 1..FrameCount: loading resets it to 1 and SetCurrentFrame refuses other
  // values.
  canvas->DrawPixels(r, FFrames[size_t(FCurrent - 1)].image, cmSrcCopy);
}

void TGIFImage::LoadFromBytes(const TBytes& data) {
  if (data.empty()) {
    FFrames.clear();
    FData.clear();
    FWidth = FHeight = FLoopCount = 0;
    FCurrent = 1;
    Changed();
    return;
  }
  const auto invalid = [] { return EInvalidGraphic("GIF image is not valid"); };
  // Parsing works on locals, and the members are assigned after the last throw, so invalid data
  // leaves the former picture in place.
  GifReader g{data};
  if (data.size() < 13 || (data.compare(0, 6, "GIF87a") != 0 && data.compare(0, 6, "GIF89a") != 0)) throw invalid();
  const int width = g.u16(6), height = g.u16(8), screenFlags = g.u8(10), background = g.u8(11);
  if (width <= 0 || height <= 0) throw invalid();
  size_t pos = 13;
  std::vector<uint32_t> global;
  if (screenFlags & 0x80) {
    // The low three bits give the table size as a power of two: 7 means 256 colours, or 768 bytes.
    int n = 1 << ((screenFlags & 7) + 1);
    if (pos + 3 * size_t(n) > data.size()) throw invalid();
    global = ReadColours(data, pos, n);
    pos += 3 * size_t(n);
  }

  std::vector<Frame> frames;
  TPixelBuffer canvas, previous;
  int loops = 0, delay = 0, disposal = 0, transparent = -1;
  int lastDisposal = 0;
  TRect lastRect;
  bool ended = false;
  while (pos < data.size() && !ended) {
    const int b = g.u8(pos);
    if (b == 0x3B) {
      ended = true;
    } else if (b == 0x21) {
      if (pos + 2 >= data.size()) throw invalid();
      const int label = g.u8(pos + 1);
      size_t p = pos + 2;
      if (label == 0xF9 && p + 5 < data.size() && g.u8(p) >= 4) {
        const int packed = g.u8(p + 1);
        // The file counts hundredths of a second, so 5 becomes 50 ms.
        delay = g.u16(p + 2) * 10;
        disposal = (packed >> 2) & 7;
        transparent = (packed & 1) ? g.u8(p + 4) : -1;
      }
      if (label == 0xFF && p + 16 < data.size() && g.u8(p) == 11 && data.compare(p + 1, 11, "NETSCAPE2.0") == 0 &&
          g.u8(p + 12) == 3 && g.u8(p + 13) == 1)
        loops = g.u16(p + 14);
      if (!g.SubBlocks(p, nullptr)) throw invalid();
      pos = p;
    } else if (b == 0x2C) {
      if (pos + 10 > data.size()) throw invalid();
      const TRect area = Bounds(g.u16(pos + 1), g.u16(pos + 3), g.u16(pos + 5), g.u16(pos + 7));
      const int flags = g.u8(pos + 9);
      size_t p = pos + 10;
      std::vector<uint32_t> colours = global;
      if (flags & 0x80) {
        int n = 1 << ((flags & 7) + 1);
        if (p + 3 * size_t(n) > data.size()) throw invalid();
        colours = ReadColours(data, p, n);
        p += 3 * size_t(n);
      }
      if (p >= data.size()) throw invalid();
      const int minCodeSize = g.u8(p++);
      std::string lzw;
      if (!g.SubBlocks(p, &lzw)) throw invalid();
      pos = p;

      if (frames.empty()) {
        // Left uncovered by the first image: transparent when it has a transparent colour.
        canvas.Reset(width, height, true, transparent >= 0 ? 0 : 0xFF000000u);
      } else if (lastDisposal == 2) {
        uint32_t fill = transparent >= 0                                     ? 0
                        : background < int(global.size()) && !global.empty() ? global[size_t(background)]
                                                                             : canvas.Pixels[0];
        // The image's area may reach beyond the screen, so the cleared part is clipped to the
        // canvas.
        for (int y = std::max(0, lastRect.Top); y < std::min(height, lastRect.Bottom); ++y)
          for (int x = std::max(0, lastRect.Left); x < std::min(width, lastRect.Right); ++x) canvas.At(x, y) = fill;
      } else if (lastDisposal == 3 && !previous.Empty()) {
        canvas = previous;
      }
      // This must come after the last frame's disposal and before any pixel of this one, since it
      // is the state the next image will get back.
      if (disposal == 3) previous = canvas;

      const std::vector<int> index = DecodeLzw(lzw, minCodeSize, size_t(area.Width()) * size_t(area.Height()));
      for (int n = 0; n < area.Height(); ++n) {
        const int row = (flags & 0x40) ? InterlacedRow(n, area.Height()) : n;
        const int y = area.Top + row;
        for (int x = 0; x < area.Width(); ++x) {
          // The index data is in stored order, n, while the canvas is addressed by the displayed
          // row.
          const int i = index[size_t(n) * size_t(area.Width()) + size_t(x)];
          const int cx = area.Left + x;
          // Undecoded and transparent pixels leave what earlier frames painted there.
          if (i < 0 || i == transparent || !canvas.Contains(cx, y)) continue;
          canvas.At(cx, y) = i < int(colours.size()) ? colours[size_t(i)] : 0;
        }
      }
      frames.push_back({canvas, delay});
      lastDisposal = disposal;
      lastRect = area;
      // Control values hold for one image. The disposal is saved above first, as it takes effect
      // when the next image arrives.
      delay = disposal = 0;
      transparent = -1;
    } else {
      throw invalid();
    }
  }
  // A file cut after its last image still shows.
  if (frames.empty()) throw invalid();
  FFrames = std::move(frames);
  FData = data;
  FWidth = width;
  FHeight = height;
  FLoopCount = loops;
  FCurrent = 1;
  Changed();
}

// Returns the bytes as loaded, so saving loses nothing.
void TGIFImage::SaveToBytes(TBytes& data) const { data = FData; }

void TGIFImage::Assign(const TGraphic* src) {
  if (auto g = dynamic_cast<const TGIFImage*>(src)) {
    LoadFromBytes(g->FData);
    return;
  }
  throw EInvalidGraphic(std::string("Cannot assign a ") + (src ? src->ClassName() : "nil") + " to a TGIFImage");
}

#include "rtl/typinfo.h"
QX_IMPLEMENT_CLASS(TGIFImage, "Graphics")
