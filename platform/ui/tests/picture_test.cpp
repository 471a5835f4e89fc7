// Picture formats: each reads what it writes, and the fixtures of other writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "qx/testsupport.h"
#include "ui/graphics.h"

namespace {
// Builds the path from the source folder compiled into the test, so the fixtures are found
// whatever the working directory is.
std::string Fixture(const char* name) { return std::string(QX_TEST_SOURCE_DIR) + "/tests/data/" + name; }
// A scratch folder for the whole binary, removed at exit.
std::string Temp(const char* name) {
  // Made on the first call and shared by the later ones, so tests that use it must pick different
  // file names, as a.bmp and a.jpg do.
  static qx::test::ScratchDir dir("qxui_pictures");
  return dir / name;
}

// Fills a 16 x 8 bitmap with navy on the left and yellow on the right, meeting at x = 8. The tests
// sample well inside one half, such as (2, 2) or (12, 7), and take 16 as the mark of this picture.
void Paint(TBitmap& b) {
  b.SetSize(16, 8);
  b.Canvas()->Brush().SetColor(clNavy);
  b.Canvas()->FillRect(Rect(0, 0, 8, 8));
  b.Canvas()->Brush().SetColor(clYellow);
  b.Canvas()->FillRect(Rect(8, 0, 16, 8));
}
} // namespace

TEST(Picture, BitmapRoundTripThroughFile) {
  TBitmap b;
  Paint(b);
  std::string f = Temp("a.bmp");
  b.SaveToFile(f);
  TPicture p;
  p.LoadFromFile(f);
  ASSERT_NE(dynamic_cast<TBitmap*>(p.GetGraphic()), nullptr);
  EXPECT_EQ(p.GetWidth(), 16);
  EXPECT_EQ(p.GetHeight(), 8);
  EXPECT_EQ(p.Bitmap()->Canvas()->GetPixel(2, 2), clNavy);
  EXPECT_EQ(p.Bitmap()->Canvas()->GetPixel(12, 7), clYellow);
  std::remove(f.c_str());
}

// A picture is saved whole or not at all, whatever file operation fails; the old file stays
// readable.
TEST(Picture, SaveSurvivesAFaultAtEveryFileOperation) {
  qx::test::ScratchDir dir("qxui_crash");
  TBitmap b;
  Paint(b);
  // The old file holds a 2 x 2 bitmap and the new one is 16 x 8, so the width alone tells which of
  // them a later load found.
  TBytes old;
  TBitmap small;
  small.SetSize(2, 2);
  small.SaveToBytes(old);
  std::string f = dir / "logo.bmp";
  // The callback writes the new picture over the file holding the old bytes. It returns true when
  // SaveToFile comes back without throwing.
  qx::test::ExpectSaveIsCrashSafe(f, old, [&] {
    b.SaveToFile(f);
    return true;
  });
  // What the sweep left (the old picture) still loads.
  TPicture p;
  p.LoadFromFile(f);
  EXPECT_EQ(p.GetWidth(), 2);
}

TEST(Picture, JpegThroughLibjpeg) {
  TBitmap b;
  Paint(b);
  TJPEGImage j;
  j.CompressionQuality = 95;
  j.Assign(&b);
  TBytes data;
  j.SaveToBytes(data);
  ASSERT_GT(data.size(), 100u);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(uint8_t(data[0]), 0xFF);
  EXPECT_EQ(uint8_t(data[1]), 0xD8);
  std::string f = Temp("a.jpg");
  j.SaveToFile(f);
  TPicture p;
  p.LoadFromFile(f);
  auto* back = dynamic_cast<TJPEGImage*>(p.GetGraphic());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetWidth(), 16);
  TBytes again;
  back->SaveToBytes(again);
  EXPECT_EQ(again, data); // the file bytes are kept, not encoded anew
  // The sample lies four pixels right of the colour edge. JPEG is lossy, so yellow (255, 255, 0)
  // is compared within a tolerance, not exactly.
  TColor c = p.Bitmap()->Canvas()->GetPixel(12, 4);
  EXPECT_NEAR(GetRValue(c), 255, 12);
  EXPECT_NEAR(GetBValue(c), 0, 24);
  TJPEGImage bad;
  // The first input has a correct start marker and then breaks off; the second has no marker. Both
  // must give the same exception type and leave the graphic empty.
  EXPECT_THROW(bad.LoadFromBytes("\xFF\xD8\xFF\xE0 truncated"), EInvalidGraphic);
  EXPECT_THROW(bad.LoadFromBytes("not a jpeg"), EInvalidGraphic);
  EXPECT_TRUE(bad.GetEmpty());
  std::remove(f.c_str());
}

TEST(Picture, IconKeepsFileAndShowsLargest) {
  TPicture p;
  p.LoadFromFile(Fixture("two_sizes.ico"));
  auto* icon = dynamic_cast<TIcon*>(p.GetGraphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->ImageCount(), 2);
  // The size reported is that of the largest image in the file, not of the first or the last.
  EXPECT_EQ(icon->GetWidth(), 32);
  TBitmap target(40, 40);
  target.Canvas()->Draw(0, 0, icon);
  EXPECT_EQ(target.Canvas()->GetPixel(5, 5), clBlue); // the 32 x 32 image is blue
  TBytes saved;
  icon->SaveToBytes(saved);
  std::ifstream in(Fixture("two_sizes.ico"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A loaded icon is written back byte for byte, including the smaller image that is not shown.
  EXPECT_EQ(saved, ss.str());
  TIcon made;
  TBitmap b;
  Paint(b);
  // An icon built from a bitmap has no file bytes to hand back, so this covers the encoding: 16
  // pixels wide going in, 16 after reading its own output.
  made.SetImage(b);
  TBytes bytes;
  made.SaveToBytes(bytes);
  TIcon back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.GetWidth(), 16);
  EXPECT_THROW(back.LoadFromBytes("garbage"), EInvalidGraphic);
}

TEST(Picture, GifFramesAndDelays) {
  TPicture p;
  p.LoadFromFile(Fixture("two_frames.gif"));
  auto* gif = dynamic_cast<TGIFImage*>(p.GetGraphic());
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(gif->GetWidth(), 4);
  EXPECT_EQ(gif->GetHeight(), 2);
  ASSERT_EQ(gif->FrameCount(), 2);
  // Frames count from 1 and delays are in milliseconds. Frame 3 is past the end and gives 0
  // instead of an exception.
  EXPECT_EQ(gif->FrameDelay(1), 100);
  EXPECT_EQ(gif->FrameDelay(2), 250);
  EXPECT_EQ(gif->FrameDelay(3), 0);
  EXPECT_EQ(gif->LoopCount(), 3);
  TBitmap f1, f2;
  gif->FrameToBitmap(1, f1);
  gif->FrameToBitmap(2, f2);
  EXPECT_EQ(f1.Canvas()->GetPixel(0, 0), clRed);
  EXPECT_EQ(f1.Canvas()->GetPixel(3, 1), clWhite);
  EXPECT_EQ(f2.Canvas()->GetPixel(0, 0), clWhite);
  EXPECT_EQ(f2.Canvas()->GetPixel(1, 0), clBlue);
  // Drawing shows the current frame.
  TBitmap out(4, 2);
  // Pixel (0, 0) is red in frame 1 and white in frame 2, so a white result shows that Draw follows
  // the current frame.
  gif->SetCurrentFrame(2);
  out.Canvas()->Draw(0, 0, gif);
  EXPECT_EQ(out.Canvas()->GetPixel(0, 0), clWhite);
  // The picture's stream form keeps the file bytes after a byte count.
  TBytes data;
  p.WriteData(data);
  // Byte 0 holds the length of the class name, so the nine characters of the name start at 1.
  EXPECT_EQ(data.substr(1, 9), "TGIFImage");
  TPicture q;
  q.ReadData(data);
  EXPECT_EQ(dynamic_cast<TGIFImage*>(q.GetGraphic())->FrameCount(), 2);
  TGIFImage empty;
  // Four zero bytes are a byte count of 0, which reads as an empty image and is no error.
  empty.ReadData(std::string(4, '\0'));
  EXPECT_TRUE(empty.GetEmpty());
  EXPECT_THROW(empty.LoadFromBytes("GIF89a\x04"), EInvalidGraphic);
}

TEST(Picture, RegistryAndStreamForm) {
  // The lookup takes an extension with or without the dot and ignores case here.
  EXPECT_NE(FindFileFormat(".BMP"), nullptr);
  EXPECT_NE(FindFileFormat("jpeg"), nullptr);
  EXPECT_NE(FindFileFormat("emf"), nullptr);
  EXPECT_EQ(FindFileFormat("xyz"), nullptr);
  TPicture p;
  // An unregistered extension and a missing file of a known one raise the same exception type.
  EXPECT_THROW(p.LoadFromFile("/nonexistent/picture.xyz"), EInvalidGraphic);
  EXPECT_THROW(p.LoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
  // A format registered later takes its extension, and leaves again.
  RegisterFileFormat("tny", "Tiny", "TTiny", [] { return static_cast<TGraphic*>(new TBitmap); });
  EXPECT_NE(GraphicFilter().find("Tiny (*.tny)|*.tny"), std::string::npos);
  // Removal goes by the class name given at registration, not by the class the factory makes,
  // which is TBitmap here. It also keeps the added format from reaching tests that run later.
  UnregisterGraphicClass("TTiny");
  EXPECT_EQ(FindFileFormat("tny"), nullptr);
  // Bitmap "Data": class name, int32 size, BMP bytes.
  TBitmap b;
  Paint(b);
  p.SetGraphic(&b);
  TBytes data;
  p.WriteData(data);
  EXPECT_EQ(data.substr(0, 8), std::string("\x07TBitmap"));
  // The BMP bytes start at 12: one length byte, seven characters of name and four bytes of size.
  EXPECT_EQ(data.substr(12, 2), "BM");
  TPicture q;
  q.ReadData(data);
  EXPECT_EQ(q.GetWidth(), 16);
  // The size field says 65535 but two bytes follow. The length 14 is passed because the literal
  // holds zero bytes that would otherwise end the string.
  EXPECT_THROW(q.ReadData(std::string("\x07TBitmap\xFF\xFF\x00\x00BM", 14)), EInvalidGraphic);
}

TEST(Picture, MetafileSizeFromHeader) {
  // Placeable metafile header: key, handle, box 0,0-1440,720, 1440 units per inch.
  std::string wmf("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\xA0\x05\xD0\x02\xA0\x05\x00\x00\x00\x00\x00\x00", 22);
  TMetafile m;
  m.LoadFromBytes(wmf);
  EXPECT_FALSE(m.Enhanced());
  // 1440 units at 1440 to the inch make one inch, shown as 96 pixels; 720 units make 48.
  EXPECT_EQ(m.GetWidth(), 96);
  EXPECT_EQ(m.GetHeight(), 48);
  EXPECT_THROW(m.LoadFromBytes("nothing"), EInvalidGraphic);
}

// ---- The picture in a form image ---------------------------------------------------------------

#include "rtl/filer.h"

namespace {
// A component whose one property is a picture. It owns the TPicture for its whole life: the setter
// copies into it with Assign and never takes over the caller's pointer.
class TPicHolder : public TComponent {
  QX_CLASS(TPicHolder, TComponent)
  explicit TPicHolder(TComponent* AOwner) : TComponent(AOwner), FPicture(new TPicture) {}
  ~TPicHolder() override { delete FPicture; }
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* V) { FPicture->Assign(V); }

 private:
  TPicture* FPicture;
};
} // namespace

// Publishes Picture under its name, which is how the stream writer and reader below reach it.
QX_BEGIN_CLASS(TPicHolder, "PictureTest")
b.Property("Picture", &TPicHolder::Picture, &TPicHolder::SetPicture);
QX_END_CLASS(TPicHolder)

TEST(Picture, TravelsInAFormImage) {
  // It has no owner, so the test must free it, as it does the component read back.
  auto* holder = new TPicHolder(nullptr);
  holder->SetName("Holder");
  TBitmap b;
  Paint(b);
  holder->Picture()->SetGraphic(&b);
  TStringStream bin;
  WriteComponentToStream(&bin, holder);
  TStringStream binIn(bin.DataString()), text;
  ObjectBinaryToText(&binIn, &text);
  EXPECT_NE(text.DataString().find("Picture.Data = {"), std::string::npos) << text.DataString();
  // A fresh stream over the same bytes, since the conversion to text has already read through the
  // other one.
  TStringStream in(bin.DataString());
  auto* back = dynamic_cast<TPicHolder*>(ReadComponentFromStream(&in, nullptr));
  ASSERT_NE(back, nullptr);
  auto* bmp = dynamic_cast<TBitmap*>(back->Picture()->GetGraphic());
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->GetWidth(), 16);
  EXPECT_EQ(bmp->Canvas()->GetPixel(12, 3), clYellow);
  back->Free();
  // Without a graphic nothing is written.
  holder->Picture()->SetGraphic(nullptr);
  TStringStream empty;
  WriteComponentToStream(&empty, holder);
  EXPECT_EQ(empty.DataString().find("Picture.Data"), std::string::npos);
  holder->Free();
}
