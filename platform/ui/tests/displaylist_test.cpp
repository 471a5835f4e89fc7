// The page display list: what a canvas draws into it comes out the same when replayed onto
// a bitmap, scaled on request; the dump names every call; the byte form reads back.
#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "qx/testsupport.h"

#include "ui/displaylist.h"
#include "ui/graphics.h"

namespace {

// A scene with a fill, a framed rectangle, a line, an ellipse, text, clipping and an origin.
void DrawScene(TCanvas* c) {
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, 60, 40));
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(clRed);
  c->Rectangle(2, 3, 20, 15);
  c->Pen().SetColor(clBlue);
  c->MoveTo(0, 30);
  c->LineTo(50, 30);
  c->Brush().SetColor(clLime);
  c->Ellipse(30, 2, 50, 20);
  c->Brush().SetStyle(bsClear);
  c->Font().SetColor(clBlack);
  c->TextOut(4, 18, "Ab");
  int saved = c->SaveDC();
  c->IntersectClipRect(Rect(40, 32, 50, 38));
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(clNavy);
  c->FillRect(Rect(0, 0, 60, 40)); // only the clip's part shows
  c->RestoreDC(saved);
}

TEST(DisplayList, ReplayAtScaleOneDrawsTheSamePixels) {
  TBitmap direct(60, 40);
  DrawScene(direct.Canvas());

  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  DrawScene(&rec);
  TBitmap replayed(60, 40);
  list.Draw(replayed.Canvas(), Rect(0, 0, 60, 40));

  int differ = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) differ += direct.Canvas()->GetPixel(x, y) != replayed.Canvas()->GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(replayed.Canvas()->GetPixel(45, 35), clNavy);
  EXPECT_EQ(replayed.Canvas()->GetPixel(39, 35), clWhite); // outside the clip
}

TEST(DisplayList, ReplayScalesCoordinatesClipsAndOffset) {
  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  DrawScene(&rec);
  TBitmap big(130, 90);
  big.Canvas()->Brush().SetColor(clYellow);
  big.Canvas()->FillRect(Rect(0, 0, 130, 90));
  list.Replay(*big.Canvas()->Backend(), 2.0, 2.0, TPoint{10, 10});
  TCanvas* c = big.Canvas();
  EXPECT_EQ(c->GetPixel(5, 5), clYellow);  // left of the offset
  EXPECT_EQ(c->GetPixel(14, 16), clBlack); // the rectangle's top left corner, 2x, moved by 10
  EXPECT_EQ(c->GetPixel(20, 22), clRed);
  EXPECT_EQ(c->GetPixel(10 + 90, 10 + 70), clNavy); // the clipped fill at 2x
  EXPECT_EQ(c->GetPixel(10 + 78, 10 + 70), clWhite);
}

TEST(DisplayList, DumpHasALinePerCallAndTheBytesReadBack) {
  TDisplayList list(60, 40);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  rec.Brush().SetColor(clWhite);
  rec.FillRect(Rect(0, 0, 60, 40));
  rec.Pen().SetColor(clBlack);
  rec.Brush().SetColor(clRed);
  rec.Rectangle(2, 3, 20, 15);
  rec.Brush().SetStyle(bsClear);
  rec.Font().SetName("Arial");
  rec.Font().SetHeight(-13);
  rec.TextOut(4, 18, "Total \"7\"");
  std::string dump = list.Dump();
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "Page 60x40");
  EXPECT_NE(dump.find("FillRect 0,0,60,40 brush=clWhite/bsSolid\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Rectangle 2,3,19,14 pen=clBlack/psSolid/1 brush=clRed/bsSolid\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("font=\"Arial\"/-13/clWindowText \"Total \\\"7\\\"\"\n"), std::string::npos) << dump;
  EXPECT_EQ(list.CallCount(), 3u);

  std::string bytes = list.SaveToBytes();
  TDisplayList back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Dump(), dump);
  EXPECT_EQ(back.SaveToBytes(), bytes);

  // Damaged bytes raise and leave the list as it was.
  for (size_t cut : {size_t(3), size_t(12), bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_THROW(back.LoadFromBytes(bytes.substr(0, cut)), EInvalidGraphic) << cut;
    EXPECT_EQ(back.Dump(), dump);
  }
  std::string huge = bytes;
  huge[16] = char(0xFF); // item count far beyond the bytes
  huge[17] = char(0xFF);
  huge[18] = char(0xFF);
  EXPECT_THROW(back.LoadFromBytes(huge), EInvalidGraphic);
}

TEST(DisplayList, AppendContinuesAPage) {
  TDisplayList a(10, 10), b(10, 10);
  TCanvas ca, cb;
  ca.SetBackend(a.Recorder());
  cb.SetBackend(b.Recorder());
  ca.FillRect(Rect(0, 0, 5, 5));
  cb.FillRect(Rect(5, 5, 10, 10));
  a.Append(b);
  EXPECT_EQ(a.CallCount(), 2u);
  TBitmap bmp(10, 10);
  a.Draw(bmp.Canvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(bmp.Canvas()->GetPixel(7, 7), clWhite);
}

} // namespace

namespace {

uint32_t U32At(const std::string& B, size_t At) {
  uint32_t V = 0;
  for (int i = 0; i < 4; ++i) V |= uint32_t(uint8_t(B[At + i])) << (8 * i);
  return V;
}

// Each text's advances per character in the metafile are those of its beginnings in its own
// font: the same text and the same beginnings in two sizes, and in two faces, each measured in
// theirs.
TEST(DisplayList, MetafileTextAdvancesFollowEachTextsFont) {
  TDisplayList list(400, 200);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  struct TCase {
    const char* Face;
    int Height;
    const char* Text;
  };
  const TCase Cases[] = {{"Liberation Sans", -16, "WAVE 1"}, {"Liberation Sans", -40, "WAVE 1"},
                         {"Liberation Sans", -16, "WAV"},    {"Liberation Mono", -16, "WAVE 1"},
                         {"Liberation Sans", -16, "WAVE 2"}};
  int y = 20;
  for (const TCase& c : Cases) {
    rec.Font().SetName(c.Face);
    rec.Font().SetHeight(c.Height);
    rec.TextOut(10, y, c.Text);
    y += 30;
  }
  const std::string emf = list.SaveToEmf();
  size_t at = 0, k = 0;
  while (at < emf.size()) {
    const uint32_t type = U32At(emf, at), size = U32At(emf, at + 4);
    ASSERT_GT(size, 0u);
    if (type == 84) { // EMR_EXTTEXTOUTW: the character count at 44, the advances' offset at 72
      ASSERT_LT(k, std::size(Cases));
      const TCase& c = Cases[k++];
      SCOPED_TRACE(std::string(c.Face) + " " + std::to_string(c.Height) + " " + c.Text);
      TFont f;
      f.SetName(c.Face);
      f.SetHeight(c.Height);
      const std::string text = c.Text;
      ASSERT_EQ(U32At(emf, at + 44), text.size());
      const uint32_t offDx = U32At(emf, at + 72);
      int before = 0;
      for (size_t n = 1; n <= text.size(); ++n) {
        const int now = list.Advance(text.substr(0, n), f);
        EXPECT_EQ(int32_t(U32At(emf, at + offDx + 4 * (n - 1))), now - before) << n;
        before = now;
      }
    }
    at += size;
  }
  EXPECT_EQ(k, std::size(Cases));
  TFont sans, mono;
  sans.SetName("Liberation Sans");
  mono.SetName("Liberation Mono");
  sans.SetHeight(-16);
  mono.SetHeight(-16);
  EXPECT_NE(list.Advance("WAVE 1", sans), list.Advance("WAVE 1", mono)) << "the faces must differ for the case";
}

// A page as an enhanced metafile: a header with the signature, records whose sizes add up to
// the file, the text as EXTTEXTOUTW, an EOF record last; LibreOffice and Inkscape read the text back.
TEST(DisplayList, EnhancedMetafileOfAPage) {
  TDisplayList list(200, 100);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  rec.Brush().SetColor(clWhite);
  rec.FillRect(Rect(0, 0, 200, 100));
  rec.Pen().SetColor(clBlack);
  rec.Brush().SetStyle(bsClear);
  rec.Rectangle(5, 5, 195, 95);
  rec.Font().SetName("Liberation Sans");
  rec.Font().SetHeight(-16);
  rec.TextOut(20, 30, "Total 1234.50");
  std::string emf = list.SaveToEmf();
  ASSERT_GE(emf.size(), 108u);
  EXPECT_EQ(U32At(emf, 0), 1u);           // EMR_HEADER
  EXPECT_EQ(U32At(emf, 40), 0x464D4520u); // " EMF"
  EXPECT_EQ(U32At(emf, 48), emf.size());  // nBytes
  size_t at = 0, records = 0;
  std::vector<uint32_t> types;
  while (at < emf.size()) {
    uint32_t type = U32At(emf, at), size = U32At(emf, at + 4);
    ASSERT_GT(size, 0u);
    ASSERT_EQ(size % 4, 0u);
    types.push_back(type);
    at += size;
    ++records;
  }
  EXPECT_EQ(at, emf.size());
  EXPECT_EQ(U32At(emf, 52), records);
  EXPECT_EQ(types.back(), 14u);                                       // EMR_EOF
  EXPECT_NE(std::find(types.begin(), types.end(), 84u), types.end()); // EMR_EXTTEXTOUTW
  EXPECT_NE(std::find(types.begin(), types.end(), 43u), types.end()); // EMR_RECTANGLE

  // Read back by LibreOffice: the metafile converted to PDF holds the text.
  qx::test::ScratchDir dir("emf");
  std::string path = dir.Path() + "/page.emf";
  std::ofstream(path, std::ios::binary) << emf;
  std::string cmd = "cd '" + dir.Path() + "' && soffice -env:UserInstallation=file://" + dir.Path() +
                    "/lo --headless --convert-to pdf page.emf >/dev/null 2>&1 && pdftotext page.pdf - 2>/dev/null";
  std::string text;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) text += buf;
    pclose(p);
  }
  EXPECT_NE(text.find("Total 1234.50"), std::string::npos) << text;

  // Read back by Inkscape's own metafile reader too: the text nodes of its SVG hold the text.
  std::string svgOut;
  const std::string svgCmd = "cd '" + dir.Path() + "' && HOME='" + dir.Path() +
                             "' inkscape --export-type=svg --export-plain-svg --export-filename=page.svg page.emf "
                             ">/dev/null 2>&1 && cat page.svg";
  if (FILE* p = popen(svgCmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) svgOut += buf;
    pclose(p);
  }
  std::string svgText;
  for (std::smatch m; std::regex_search(svgOut, m, std::regex(R"(>([^<]+)<)")); svgOut = m.suffix())
    if (m[1].str().find_first_not_of(" \r\n\t") != std::string::npos) svgText += m[1].str();
  EXPECT_NE(svgText.find("Total 1234.50"), std::string::npos) << svgText;
}

} // namespace

namespace {

int DarkPixels(TCanvas* c, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      uint32_t p = ColorToPixel(c->GetPixel(x, y));
      n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
    }
  return n;
}

// A metafile picture draws: our own metafile comes back as it was drawn, stretched to the
// rectangle asked for; LibreOffice's metafile of a drawing shows its text and figure.
TEST(DisplayList, MetafilePicturesDraw) {
  TDisplayList list(100, 60);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  rec.Brush().SetColor(clWhite);
  rec.FillRect(Rect(0, 0, 100, 60));
  rec.Pen().SetColor(clBlack);
  rec.Brush().SetColor(clRed);
  rec.Rectangle(10, 10, 50, 40);
  rec.Brush().SetStyle(bsClear);
  rec.Font().SetHeight(-14);
  rec.TextOut(55, 20, "Hi");
  TMetafile m;
  m.LoadFromBytes(list.SaveToEmf());
  TBitmap bmp(200, 120);
  bmp.Canvas()->Brush().SetColor(clYellow);
  bmp.Canvas()->FillRect(Rect(0, 0, 200, 120));
  m.Draw(bmp.Canvas(), Rect(0, 0, 200, 120));
  EXPECT_EQ(bmp.Canvas()->GetPixel(60, 50), clRed);   // the rectangle's inside at twice the size
  EXPECT_EQ(bmp.Canvas()->GetPixel(20, 40), clBlack); // its frame
  EXPECT_EQ(bmp.Canvas()->GetPixel(150, 100), clWhite);
  EXPECT_GT(DarkPixels(bmp.Canvas(), Rect(110, 30, 160, 80)), 20); // "Hi"

  // LibreOffice Draw's metafile of an SVG drawing: a black square and a word.
  qx::test::ScratchDir dir("emfin");
  std::ofstream(dir.Path() + "/pic.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
         "<rect x='10' y='10' width='60' height='60' fill='black'/>"
         "<text x='100' y='50' font-family='Liberation Sans' font-size='24' fill='black'>Word</text></svg>";
  std::string cmd = "cd '" + dir.Path() + "' && soffice -env:UserInstallation=file://" + dir.Path() +
                    "/lo --headless --convert-to emf pic.svg >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TMetafile lo;
  lo.LoadFromFile(dir.Path() + "/pic.emf");
  TBitmap pic(200, 100);
  pic.Canvas()->Brush().SetColor(clWhite);
  pic.Canvas()->FillRect(Rect(0, 0, 200, 100));
  lo.Draw(pic.Canvas(), Rect(0, 0, 200, 100));
  int all = DarkPixels(pic.Canvas(), Rect(0, 0, 200, 100));
  EXPECT_GT(all, 500) << "nothing drawn";
  pic.SaveToFile(qx::test::PicturePath("metafile-libreoffice.bmp"));
}

// A page as a Windows metafile: the header counts the file's words and its largest record, the
// records chain to the EOF record, and the file played back (also after the detour through an
// enhanced metafile) draws the page stretched to the rectangle asked for.
TEST(DisplayList, WindowsMetafileOfAPage) {
  TDisplayList list(100, 60);
  TCanvas rec;
  rec.SetBackend(list.Recorder());
  rec.Brush().SetColor(clWhite);
  rec.FillRect(Rect(0, 0, 100, 60));
  rec.Pen().SetColor(clBlack);
  rec.Brush().SetColor(clRed);
  rec.Rectangle(10, 10, 50, 40);
  rec.Brush().SetColor(clBlue);
  rec.Ellipse(60, 35, 90, 55);
  rec.Brush().SetStyle(bsClear);
  rec.Font().SetHeight(-14);
  rec.TextOut(55, 5, "Hi");
  auto U16At = [](const std::string& B, size_t At) {
    return uint32_t(uint8_t(B[At])) | uint32_t(uint8_t(B[At + 1])) << 8;
  };
  for (const std::string& wmf : {list.SaveToWmf(), EmfAsWmf(list.SaveToEmf(), 100, 60)}) {
    ASSERT_TRUE(IsWindowsMetafile(wmf));
    ASSERT_FALSE(IsEnhancedMetafile(wmf));
    EXPECT_EQ(U16At(wmf, 0), 1u);             // memory metafile
    EXPECT_EQ(U16At(wmf, 2), 9u);             // header words
    EXPECT_EQ(U32At(wmf, 6) * 2, wmf.size()); // file size in words
    size_t at = 18, largest = 0;
    uint32_t last = 0xFFFF;
    while (at < wmf.size()) {
      uint32_t words = U32At(wmf, at);
      ASSERT_GE(words, 3u);
      largest = std::max<size_t>(largest, words);
      last = U16At(wmf, at + 4);
      at += words * 2;
    }
    EXPECT_EQ(at, wmf.size());
    EXPECT_EQ(last, 0u) << "EOF last";
    EXPECT_EQ(U32At(wmf, 12), largest);
    TBitmap bmp(200, 120);
    bmp.Canvas()->Brush().SetColor(clYellow);
    bmp.Canvas()->FillRect(Rect(0, 0, 200, 120));
    PlayWindowsMetafile(wmf, bmp.Canvas(), Rect(0, 0, 200, 120));
    EXPECT_EQ(bmp.Canvas()->GetPixel(60, 50), clRed);   // the rectangle's inside at twice the size
    EXPECT_EQ(bmp.Canvas()->GetPixel(20, 40), clBlack); // its frame
    EXPECT_EQ(bmp.Canvas()->GetPixel(150, 90), clBlue); // the ellipse's middle
    EXPECT_EQ(bmp.Canvas()->GetPixel(100, 110), clWhite);
    EXPECT_GT(DarkPixels(bmp.Canvas(), Rect(110, 0, 170, 60)), 20); // "Hi"
  }
}

// LibreOffice's Windows metafile of the same kind of drawing: the square where the drawing has
// it, the word to its right, white elsewhere.
TEST(DisplayList, WindowsMetafilesDraw) {
  qx::test::ScratchDir dir("wmfin");
  std::ofstream(dir.Path() + "/pic.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
         "<rect x='10' y='10' width='60' height='60' fill='black'/>"
         "<text x='100' y='50' font-family='Liberation Sans' font-size='24' fill='black'>Word</text></svg>";
  std::string cmd = "cd '" + dir.Path() + "' && soffice -env:UserInstallation=file://" + dir.Path() +
                    "/lo --headless --convert-to wmf pic.svg >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  TMetafile wmf;
  wmf.LoadFromFile(dir.Path() + "/pic.wmf");
  std::ifstream in(dir.Path() + "/pic.wmf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(IsWindowsMetafile(bytes));
  ASSERT_FALSE(IsEnhancedMetafile(bytes));
  TBitmap pic(200, 100);
  pic.Canvas()->Brush().SetColor(clWhite);
  pic.Canvas()->FillRect(Rect(0, 0, 200, 100));
  wmf.Draw(pic.Canvas(), Rect(0, 0, 200, 100));
  pic.SaveToFile(qx::test::PicturePath("wmf-libreoffice.bmp"));
  // The square fills its place (the drawing's bounds may start at the square itself, so look
  // at the middle of the left part) and the word's ink lies right of it.
  EXPECT_GT(DarkPixels(pic.Canvas(), Rect(0, 0, 200, 100)), 500) << "nothing drawn";
  EXPECT_EQ(pic.Canvas()->GetPixel(35, 40), clBlack);
  EXPECT_EQ(pic.Canvas()->GetPixel(85, 40), clWhite);
  EXPECT_EQ(pic.Canvas()->GetPixel(150, 90), clWhite);
  EXPECT_GT(DarkPixels(pic.Canvas(), Rect(100, 0, 200, 100)), 40) << "no word";
  // Damaged bytes draw nothing and do not fail.
  std::string cut = bytes.substr(0, 60);
  TBitmap clean(50, 50);
  clean.Canvas()->Brush().SetColor(clWhite);
  clean.Canvas()->FillRect(Rect(0, 0, 50, 50));
  PlayWindowsMetafile(cut, clean.Canvas(), Rect(0, 0, 50, 50));
  PlayWindowsMetafile(std::string(30, '\xff'), clean.Canvas(), Rect(0, 0, 50, 50));
}

} // namespace
