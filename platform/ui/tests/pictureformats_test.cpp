// The picture formats read on the component side: BMP headers, depths and run lengths,
// icon images with masks or PNG data, GIF frames composed with their disposal; damaged
// files refused with the graphic left as it was.
#include <gtest/gtest.h>
#include <png.h>

#include "ui/canvasbackend.h"

namespace {

// Low byte first, as BMP, ICO and GIF store numbers: 0x7C00 becomes 00 7C.
std::string Le16(uint32_t v) { return {char(v & 255), char((v >> 8) & 255)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// Colours are 0xRRGGBB. Written with Le32 they come out as blue, green, red, zero, which is the
// order of a BMP palette entry.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A bitmap header (12, 40 or 108 bytes), its masks and colours; pixels follow.
std::string Dib(int hsize, int w, int h, int bpp, uint32_t comp, const std::vector<uint32_t>& palette,
                const std::vector<uint32_t>& masks = {}) {
  std::string s;
  // The 12-byte header has 16-bit sizes and no compression field, and its palette entries take
  // three bytes, so the fourth is cut off.
  if (hsize == 12) {
    s = Le32(12) + Le16(uint32_t(w)) + Le16(uint32_t(h)) + Le16(1) + Le16(uint32_t(bpp));
    for (uint32_t c : palette) s += Le32(c).substr(0, 3);
    return s;
  }
  // A negative height passes through the cast as two's complement, so -2 is stored as FE FF FF FF
  // and marks rows kept top down.
  s = Le32(uint32_t(hsize)) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Le16(1) + Le16(uint32_t(bpp)) + Le32(comp) +
      Le32(0) + Le32(3780) + Le32(3780) + Le32(uint32_t(palette.size())) + Le32(0);
  // A longer header holds four masks within itself, at bytes 40 to 55, and is padded with zeros:
  // 52 of them for 108 bytes. After a 40-byte header the masks follow it instead.
  if (hsize > 40) {
    for (size_t i = 0; i < 4; ++i) s += Le32(i < masks.size() ? masks[i] : 0);
    s += std::string(size_t(hsize) - 56, '\0');
  } else {
    for (uint32_t m : masks) s += Le32(m);
  }
  for (uint32_t c : palette) s += Le32(c);
  return s;
}

// Puts the 14-byte file header in front. Its last field is where the pixels start: 14 plus the
// header, masks and palette.
std::string Bmp(const std::string& dib, const std::string& pixels) {
  return "BM" + Le32(uint32_t(14 + dib.size() + pixels.size())) + Le32(0) + Le32(uint32_t(14 + dib.size())) + dib +
         pixels;
}

// Drops the alpha byte so that pixels compare with the 0xRRGGBB constants; alpha has to be checked
// separately.
uint32_t Pixel(TBitmap& b, int x, int y) { return b.Image().At(x, y) & 0xFFFFFF; }

} // namespace

// Rows are stored bottom up unless the height is negative, and are padded to four bytes. In the
// 1-bit case 0x80 is the bottom row with indices 1, 0, blue then red, and 0x40 is the top row, red
// then blue.
TEST(BmpFormat, ReadsEveryDepthHeaderAndOrder) {
  struct Case {
    const char* name;
    // The run length bytes read so: 04 01 is four pixels of index 1 for the bottom row, 00 00 ends
    // the line, 00 04 announces four literal indices 2, 0, 1, 2, and 00 01 ends the bitmap.
    std::string file;
    int w, h;
    std::vector<uint32_t> pixels; // rows top down
    // The format the bitmap reports, which need not match the depth in the file: 4 bits are read
    // as pf8bit and 16 bits as pf24bit.
    TPixelFormat format;
  } cases[] = {
      {"1 bit",
       Bmp(Dib(40, 2, 2, 1, 0, {kRed, kBlue}), std::string("\x80\0\0\0\x40\0\0\0", 8)),
       2,
       2,
       {kRed, kBlue, kBlue, kRed},
       pf1bit},
      {"4 bits",
       Bmp(Dib(40, 3, 1, 4, 0, {kRed, kGreen, kBlue}), std::string("\x12\x00\0\0", 4)),
       3,
       1,
       {kGreen, kBlue, kRed},
       pf8bit},
      {"8 bits top down",
       Bmp(Dib(40, 1, -2, 8, 0, {kGreen, kWhite}), std::string("\0\0\0\0\x01\0\0\0", 8)),
       1,
       2,
       {kGreen, kWhite},
       pf8bit},
      {"run lengths",
       Bmp(Dib(40, 4, 2, 8, 1, {kRed, kGreen, kBlue}), std::string("\x04\x01\0\0\0\x04\x02\x00\x01\x02\0\x01", 12)),
       4,
       2,
       {kBlue, kRed, kGreen, kBlue, kGreen, kGreen, kGreen, kGreen},
       pf8bit},
      {"16 bits 5-5-5", Bmp(Dib(40, 2, 1, 16, 0, {}), Le16(0x7C00) + Le16(0x001F)), 2, 1, {kRed, kBlue}, pf24bit},
      {"16 bits fields",
       Bmp(Dib(40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}), Le16(0xF800) + Le16(0x07E0)),
       2,
       1,
       {kRed, kGreen},
       pf24bit},
      {"24 bits", Bmp(Dib(40, 1, 2, 24, 0, {}), std::string("\xFF\0\0\0\0\0\xFF\0", 8)), 1, 2, {kRed, kBlue}, pf24bit},
      {"core header", Bmp(Dib(12, 1, 1, 24, 0, {}), std::string("\0\xFF\0\0", 4)), 1, 1, {kGreen}, pf24bit},
      {"32 bits with alpha",
       Bmp(Dib(108, 1, 1, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}), Le32(0x80FFFFFFu)),
       1,
       1,
       {kWhite},
       pf32bit},
  };
  for (const Case& c : cases) {
    TBitmap b;
    b.LoadFromBytes(c.file);
    // The sizes are asserted because the loop below indexes pixels by the expected width and
    // height.
    ASSERT_EQ(b.GetWidth(), c.w) << c.name;
    ASSERT_EQ(b.GetHeight(), c.h) << c.name;
    EXPECT_EQ(b.GetPixelFormat(), c.format) << c.name;
    // Narrow fields are stretched to a full byte: 0x7C00 holds a red of 31 in five bits and must
    // come out as 255.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        EXPECT_EQ(Pixel(b, x, y), c.pixels[size_t(y * c.w + x)]) << c.name << " " << x << "," << y;
  }
  TBitmap alpha;
  // Index 8 is the 32-bit case, the last in the table, so a case inserted before it shifts the
  // index. Its alpha is read directly because Pixel masks it off.
  alpha.LoadFromBytes(cases[8].file);
  EXPECT_EQ(alpha.Image().At(0, 0) >> 24, 0x80u);
}

TEST(BmpFormat, DamagedFilesAreRefusedAndLeaveTheBitmap) {
  // Two pixels of three bytes are padded to 8 a row, hence 16 bytes of pixels and a file of 70.
  const std::string good = Bmp(Dib(40, 2, 2, 24, 0, {}), std::string(16, '\x7F'));
  // Overwrites bytes in place, so the length and all other offsets stay valid and each case
  // damages one field: 10 is the pixel offset, 14 the header size, 18 the width, 22 the height, 28
  // the depth and 30 the compression.
  auto with = [&](size_t at, const std::string& bytes) {
    return good.substr(0, at) + bytes + good.substr(at + bytes.size());
  };
  // Every file here must be refused. In the last one a colour count of 0 at 8 bits stands for 256
  // entries, 1024 bytes, but only four follow the header.
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"truncated pixels", good.substr(0, good.size() - 6)},
      {"not BM", "XM" + good.substr(2)},
      {"short", good.substr(0, 20)},
      {"pixel offset past the end", with(10, Le32(4000))},
      {"pixel offset inside the header", with(10, Le32(20))},
      {"unknown header size", with(14, Le32(20))},
      {"zero width", with(18, Le32(0))},
      {"zero height", with(22, Le32(0))},
      {"huge", with(18, Le32(30000)).substr(0, 22) + Le32(30000) + good.substr(26)},
      {"odd depth", with(28, Le16(7))},
      {"embedded JPEG", with(30, Le32(4))},
      {"run lengths at 24 bits", with(30, Le32(1))},
      {"palette past the end", Bmp(Dib(40, 1, 1, 8, 0, {}), "").substr(0, 54) + Le32(0)},
  };
  for (const Case& c : cases) {
    // Its width of 3 differs from the 2 of the good file, so a load that changed the bitmap before
    // failing would show.
    TBitmap b(3, 1);
    EXPECT_THROW(b.LoadFromBytes(c.file), EInvalidGraphic) << c.name;
    EXPECT_EQ(b.GetWidth(), 3) << c.name;
  }
}

TEST(BmpFormat, WritesTheDepthOfItsPixelFormat) {
  // Twenty pixels at 1 bit take three bytes, padded to four, so the row crosses byte borders and
  // needs padding. Row 1 is left unpainted and is expected to stay white.
  TBitmap b(20, 2);
  for (int x = 0; x < 20; ++x) b.Canvas()->SetPixel(x, 0, x % 2 ? clBlack : clWhite);
  // The depth and the palette count the file must carry. pf32bit is written with 24 bits, and both
  // of these depths have no palette.
  struct Case {
    TPixelFormat format;
    int bits;
    uint32_t colours;
  } cases[] = {{pf1bit, 1, 2}, {pf8bit, 8, 2}, {pf24bit, 24, 0}, {pf32bit, 24, 0}};
  for (const Case& c : cases) {
    b.SetPixelFormat(c.format);
    TBytes data;
    b.SaveToBytes(data);
    // Byte 28 is the low byte of the depth and byte 46 that of the colour count; the values tested
    // fit in one byte.
    EXPECT_EQ(uint8_t(data[28]), c.bits);
    EXPECT_EQ(uint8_t(data[46]), c.colours);
    TBitmap back;
    back.LoadFromBytes(data);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(back.Canvas()->GetPixel(x, 0), x % 2 ? clBlack : clWhite) << c.bits;
    EXPECT_EQ(back.Canvas()->GetPixel(0, 1), clWhite);
  }
  // More colours than an 8-bit palette holds come out close to what they were.
  TBitmap many(300, 1);
  // All 300 colours differ: red tells the first 256 apart, and from x = 256 on, where red starts
  // again at 0, blue changes from 128 to 0.
  for (int x = 0; x < 300; ++x) many.Canvas()->SetPixel(x, 0, RGB(x % 256, (x * 7) % 256, x < 256 ? 128 : 0));
  many.SetPixelFormat(pf8bit);
  TBytes data;
  many.SaveToBytes(data);
  TBitmap back;
  back.LoadFromBytes(data);
  // Steps of 37 end at 296, so the second group of colours is sampled too.
  for (int x = 0; x < 300; x += 37) {
    TColor c = back.Canvas()->GetPixel(x, 0);
    EXPECT_NEAR(GetRValue(c), x % 256, 26);
    EXPECT_NEAR(GetGValue(c), (x * 7) % 256, 26);
  }
}

namespace {

// Encodes 0xAARRGGBB pixels, which lie in memory as blue, green, red, alpha on a little-endian
// machine.
std::string Png(int w, int h, const std::vector<uint32_t>& argb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size needed; the second call writes the bytes and
  // sets the size really used.
  png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr);
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, argb.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// An icon file of the images given (each a DIB with its mask, or PNG bytes).
std::string Ico(const std::vector<std::pair<int, std::string>>& images) {
  std::string dir = Le16(0) + Le16(1) + Le16(uint32_t(images.size())), body;
  // The image data follow a 6-byte header and 16 bytes for each entry. With two images the first
  // starts at 38 and the second right after it, as body grows along with the directory.
  size_t offset = 6 + 16 * images.size();
  for (auto& [size, bytes] : images) {
    dir += std::string{char(size), char(size), 0, 0} + Le16(1) + Le16(32) + Le32(uint32_t(bytes.size())) +
           Le32(uint32_t(offset + body.size()));
    body += bytes;
  }
  return dir + body;
}

// A 2 x 2 icon image of 8 bits: red, green / blue, white, the white pixel masked out.
std::string MaskedDib() {
  // The header says height 4 for two rows, because an icon counts the colour rows and the mask
  // rows together.
  std::string s = Dib(40, 2, 4, 8, 0, {kRed, kGreen, kBlue, kWhite});
  s += std::string("\x02\x03\0\0", 4) + std::string("\x00\x01\0\0", 4); // rows bottom up
  // A set mask bit means transparent. 0x40 is the second pixel of the bottom row, which is (1, 1),
  // the white one.
  s += std::string("\x40\0\0\0", 4) + std::string("\0\0\0\0", 4);       // AND mask, bottom up
  return s;
}

} // namespace

TEST(IconFormat, MasksPngImagesAndTheLargestShown) {
  TIcon icon;
  icon.LoadFromBytes(Ico({{2, MaskedDib()}}));
  ASSERT_EQ(icon.GetWidth(), 2);
  EXPECT_EQ(icon.Image().At(0, 0), 0xFF000000u | kRed);
  EXPECT_EQ(icon.Image().At(1, 1), 0u); // masked out
  TBitmap board(4, 4);
  board.Canvas()->Brush().SetColor(clYellow);
  board.Canvas()->FillRect(Rect(0, 0, 4, 4));
  board.Canvas()->Draw(0, 0, &icon);
  // The masked pixel leaves the yellow board as it was, while its opaque neighbour is painted
  // over.
  EXPECT_EQ(board.Canvas()->GetPixel(1, 1), clYellow);
  EXPECT_EQ(board.Canvas()->GetPixel(0, 1), clBlue);

  const std::string png = Png(3, 3, std::vector<uint32_t>(9, 0xFF00FF00u));
  TIcon two;
  two.LoadFromBytes(Ico({{2, MaskedDib()}, {3, png}}));
  EXPECT_EQ(two.ImageCount(), 2);
  // The 3 x 3 PNG is shown although the 2 x 2 image comes first.
  EXPECT_EQ(two.GetWidth(), 3);
  EXPECT_EQ(two.Image().At(2, 2), 0xFF00FF00u);

  // A 32-bit image with no alpha at all is masked by its AND mask.
  std::string dib = Dib(40, 1, 2, 32, 0, {}) + Le32(0x00FF0000u) + std::string("\x80\0\0\0", 4);
  TIcon flat;
  flat.LoadFromBytes(Ico({{1, dib}}));
  EXPECT_EQ(flat.Image().At(0, 0), 0u);
}

TEST(IconFormat, DamagedFilesAreRefused) {
  const std::string good = Ico({{2, MaskedDib()}});
  // Offset 2 is the kind of file, 1 for icons, and 18 is the data offset within the first entry.
  // The directory ends at 22, so cutting there leaves an entry that points at nothing.
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"cursor kind 3", good.substr(0, 2) + Le16(3) + good.substr(4)},
      {"image past the end", good.substr(0, 18) + Le32(4000) + good.substr(22)},
      {"directory only", good.substr(0, 22)},
      {"no images", Le16(0) + Le16(1) + Le16(0)},
      {"broken PNG", Ico({{2, std::string("\x89PNG\r\n\x1A\n", 8) + std::string(30, 'x')}})},
  };
  for (const Case& c : cases) {
    TIcon icon;
    EXPECT_THROW(icon.LoadFromBytes(c.file), EInvalidGraphic) << c.name;
    EXPECT_TRUE(icon.GetEmpty()) << c.name;
  }
  // A damaged image after good ones ends the list there.
  TIcon part;
  // The directory promises two images but the second has only five bytes. The first is kept and no
  // exception comes out, unlike a file with no usable image.
  std::string two = Ico({{2, MaskedDib()}, {2, "short"}});
  part.LoadFromBytes(two);
  EXPECT_EQ(part.ImageCount(), 1);
}

namespace {

// LZW data of colour indices (2-bit codes): a clear code before every two indices keeps
// the code size at 3 bits.
std::string Lzw(const std::vector<int>& indices) {
  std::string bytes;
  uint32_t acc = 0;
  int bits = 0;
  // Packs codes from the lowest bit up. The indices 0, 1, 2 give the codes 4, 0, 1, 4, 2, 5, which
  // are 18 bits or the bytes 44 A8 02.
  auto put = [&](int code) {
    acc |= uint32_t(code) << bits;
    bits += 3;
    while (bits >= 8) {
      bytes += char(acc & 255);
      acc >>= 8;
      bits -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) put(4);
    put(indices[i]);
  }
  put(5);
  if (bits) bytes += char(acc & 255);
  // The minimum code size, one block with its length, and a zero that ends the blocks. The length
  // is one byte, so the packed data must stay within 255 bytes.
  return std::string(1, '\x02') + char(bytes.size()) + bytes + std::string(1, '\0');
}

// One frame as stored. Disposal 1 keeps its pixels, 2 clears its area and 3 brings back what was
// there before; transparent is a colour index or -1 for none, and delay is in hundredths of a
// second.
struct GifFrame {
  TRect area;
  std::vector<int> indices;
  int disposal = 1, transparent = -1, delay = 10;
  bool interlaced = false;
};

// Colours: 0 red, 1 green, 2 blue, 3 white.
std::string Gif(int w, int h, const std::vector<GifFrame>& frames, bool trailer = true) {
  // 0x81 announces a global palette and, by its low bits of 1, four colours: the 12 bytes that
  // follow.
  std::string s = "GIF89a" + Le16(uint32_t(w)) + Le16(uint32_t(h)) + std::string{'\x81', 0, 0};
  s += std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF", 12);
  for (const GifFrame& f : frames) {
    // Disposal sits above bit 1 and bit 0 says that a transparent index is given, so disposal 3
    // with transparency gives 13.
    s += std::string{'\x21', '\xF9', 4, char((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0))} +
         Le16(uint32_t(f.delay)) + char(f.transparent >= 0 ? f.transparent : 0) + '\0';
    s += '\x2C' + Le16(uint32_t(f.area.Left)) + Le16(uint32_t(f.area.Top)) + Le16(uint32_t(f.area.Width())) +
         Le16(uint32_t(f.area.Height())) + char(f.interlaced ? 0x40 : 0);
    s += Lzw(f.indices);
  }
  return trailer ? s + ';' : s;
}

// Returns all pixels of the composed frame, row after row from the top, with alpha, so that
// transparent and black can be told apart.
std::vector<uint32_t> Row(TGIFImage& g, int frame) {
  TBitmap b;
  g.FrameToBitmap(frame, b);
  std::vector<uint32_t> out;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) out.push_back(b.Image().At(x, y));
  return out;
}

// Opaque colours with their alpha, unlike the constants above. T is a fully transparent pixel and
// K opaque black.
constexpr uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu, T = 0, K = 0xFF000000u;

} // namespace

TEST(GifFormat, FramesComposeWithTheirDisposal) {
  GifFrame keep{Bounds(0, 0, 3, 1), {0, 1, 2}, 1};
  GifFrame background{Bounds(1, 0, 1, 1), {3}, 2};
  // Index 3 does not occur in this frame; naming it only gives the file a transparent colour.
  // Disposal 3 must later restore the blue that this red pixel covers.
  GifFrame restorePrevious{Bounds(2, 0, 1, 1), {0}, 3, 3};
  GifFrame last{Bounds(0, 0, 1, 1), {1}};
  TGIFImage g;
  g.LoadFromBytes(Gif(3, 1, {keep, background, restorePrevious, last}));
  ASSERT_EQ(g.FrameCount(), 4);
  // The stored 10 hundredths of a second are reported as 100 milliseconds.
  EXPECT_EQ(g.FrameDelay(2), 100);
  EXPECT_EQ(Row(g, 1), (std::vector<uint32_t>{R, G, B}));
  EXPECT_EQ(Row(g, 2), (std::vector<uint32_t>{R, W, B}));
  EXPECT_EQ(Row(g, 3), (std::vector<uint32_t>{R, T, R})); // background is transparent with a transparent colour
  EXPECT_EQ(Row(g, 4), (std::vector<uint32_t>{G, T, B})); // the third frame undone
}

TEST(GifFormat, InterlacingTransparencyAndUncoveredPixels) {
  TGIFImage tall;
  // With four rows the first pass holds row 0, the second none, the third row 2 and the last rows
  // 1 and 3. The stored red, green, blue, white therefore land as red, blue, green, white.
  tall.LoadFromBytes(Gif(1, 4, {{Bounds(0, 0, 1, 4), {0, 1, 2, 3}, 1, -1, 10, true}}));
  EXPECT_EQ(Row(tall, 1), (std::vector<uint32_t>{R, B, G, W})); // stored rows 0, 2, 1, 3
  TGIFImage clear, opaque;
  // The frame covers one of two pixels. The other is transparent if the file names a transparent
  // colour and opaque black if it does not.
  clear.LoadFromBytes(Gif(2, 1, {{Bounds(0, 0, 1, 1), {1}, 1, 3}}));
  opaque.LoadFromBytes(Gif(2, 1, {{Bounds(0, 0, 1, 1), {1}, 1}}, false)); // no trailer
  EXPECT_EQ(Row(clear, 1), (std::vector<uint32_t>{G, T}));
  EXPECT_EQ(Row(opaque, 1), (std::vector<uint32_t>{G, K}));
}

TEST(GifFormat, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::string good = Gif(3, 1, {{Bounds(0, 0, 3, 1), {0, 1, 2}}});
  // The palette fills bytes 13 to 24, so a cut at 20 falls inside it and 25 bytes are a file with
  // colours but no image.
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"cut inside the image data", good.substr(0, good.size() - 4)}, {"cut inside the colours", good.substr(0, 20)},
      {"unknown block", good.substr(0, good.size() - 1) + "\x99;"},   {"no image", good.substr(0, 25) + ";"},
      {"zero screen", good.substr(0, 6) + Le16(0) + good.substr(8)},
  };
  for (const Case& c : cases) {
    TGIFImage g;
    EXPECT_THROW(g.LoadFromBytes(c.file), EInvalidGraphic) << c.name;
    EXPECT_TRUE(g.GetEmpty()) << c.name;
  }
  // A code the table does not hold ends the image's pixels there: the third code (bits 6
  // to 8 of the data, which starts 5 bytes before the end) made 7.
  std::string broken = good;
  const size_t data = broken.size() - 5;
  // The bytes 44 A8 become C4 A9, which turns the third code from 1 into 7. Just after a clear and
  // one index the table ends at 5, so 7 cannot be decoded.
  broken[data] = char(uint8_t(broken[data]) | 0xC0);
  broken[data + 1] = char(uint8_t(broken[data + 1]) | 0x01);
  TGIFImage g;
  g.LoadFromBytes(broken);
  // The pixel decoded before the bad code stays, and the rest look like uncovered ones. The load
  // itself does not throw.
  EXPECT_EQ(Row(g, 1), (std::vector<uint32_t>{R, K, K}));
}
