// The picture control and the animated GIF: frame delays at each speed, the
// GIF's form-image bytes, border mapping and auto-size figures, the
// destination rectangle, loading by name and from a field, Fun on a click.
#include "forms/qximage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "formstest.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "db/memds.h"
#include "forms/gifimage.h"
#include "forms/qxforms.h"
#include "qx/testsupport.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/timer.h"

using namespace qxforms;
using formstest::Host;

namespace {

std::string Fixture(const std::string& name) { return std::string(QX_TEST_SOURCE_DIR) + "/tests/data/" + name; }

std::unique_ptr<TPicture> LoadPicture(const std::string& name) {
  auto p = std::make_unique<TPicture>();
  p->LoadFromFile(Fixture(name));
  return p;
}

// The frame delays giftext reads from the file, in milliseconds.
std::vector<int> GiftextDelays(const std::string& file) {
  // The vector is compared with Delays(), so a missing giftext fails the test rather than skipping
  // it: the shell still starts, prints nothing usable, and the list comes back empty.
  std::vector<int> delays;
  FILE* f = popen(("giftext '" + file + "' 2>/dev/null").c_str(), "r");
  if (!f) return delays;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    int d;
    // GIF files store delays in hundredths of a second, so a line with 50 becomes 500 ms. Lines
    // that don't match the pattern are passed over.
    if (sscanf(line, " DelayTime: %d", &d) == 1) delays.push_back(d * 10);
  }
  pclose(f);
  return delays;
}

TEST(GifGraphic, FramesStayForTheirDelayOverTheSpeed) {
  auto pic = LoadPicture("three.gif");
  auto* gif = dynamic_cast<TGifGraphic*>(pic->GetGraphic());
  ASSERT_NE(gif, nullptr) << "gif files load as the animated graphic";
  EXPECT_EQ(gif->Delays(), GiftextDelays(Fixture("three.gif")));
  ASSERT_EQ(gif->Delays(), (std::vector<int>{500, 1000, 0}));

  // Each interval is the frame's delay divided by the speed, rounded to the nearest millisecond:
  // at speed 3, 500 gives 166.67 and so 167, and 1000 gives 333.33 and so 333. A delay of 0 stays
  // 0 at every speed tried.
  struct Case {
    double speed;
    std::vector<uint32_t> intervals; // frames 1, 2, 3
  } cases[] = {
      {1.0, {500, 1000, 0}},
      {2.0, {250, 500, 0}},
      {0.5, {1000, 2000, 0}},
      {3.0, {167, 333, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    gif->SetGifSpeed(c.speed);
    gif->SetAnimate(false);
    gif->SetAnimate(true); // back on frame 1
    for (int frame = 1; frame <= 3; ++frame) {
      EXPECT_EQ(gif->CurrentFrame(), frame);
      EXPECT_EQ(gif->Timer()->Interval(), c.intervals[size_t(frame - 1)]);
      EXPECT_EQ(gif->Timer()->Enabled(), c.intervals[size_t(frame - 1)] > 0) << "a frame of no delay rests";
      // The tick is called by hand, so the test waits for no real time and can also step off frame
      // 3, whose timer is disabled.
      gif->TimerTick();
    }
    EXPECT_EQ(gif->CurrentFrame(), 1) << "after the last frame comes the first";
  }
  // Zero and negative speeds are refused without an exception, and the 3.0 left by the last case
  // above stays in force.
  for (double bad : {0.0, -2.0}) {
    gif->SetGifSpeed(bad);
    EXPECT_EQ(gif->GifSpeed(), 3.0) << bad;
  }
  gif->SetAnimate(false);
  EXPECT_EQ(gif->CurrentFrame(), 1);
  EXPECT_FALSE(gif->Timer()->Enabled());
}

TEST(GifGraphic, StillAndBrokenGifsNeverAnimate) {
  auto still = LoadPicture("still.gif");
  auto* gif = dynamic_cast<TGifGraphic*>(still->GetGraphic());
  ASSERT_NE(gif, nullptr);
  // A GIF with a single picture reports no delays at all, so even asking for animation leaves the
  // timer off.
  EXPECT_TRUE(gif->Delays().empty());
  EXPECT_FALSE(gif->Timer()->Enabled());
  gif->SetAnimate(false);
  gif->SetAnimate(true);
  EXPECT_FALSE(gif->Timer()->Enabled());
  EXPECT_EQ(gif->GetWidth(), 8);

  TGifGraphic broken;
  // The signature is right but the data ends inside the header. Loading must not throw; it leaves
  // an empty graphic with a stopped timer.
  broken.LoadFromBytes(TBytes{'G', 'I', 'F', '8', '9', 'a', 1, 2});
  EXPECT_TRUE(broken.GetEmpty());
  EXPECT_FALSE(broken.Timer()->Enabled());
}

TEST(GifGraphic, FormImageHoldsTheFileAsLoaded) {
  const std::string file = qx::test::ReadBytes(Fixture("three.gif"));
  auto pic = LoadPicture("three.gif");
  TBytes data;
  pic->GetGraphic()->WriteData(data);
  // The form image is a four-byte length, lowest byte first, followed by the untouched file bytes.
  // A file of 300 bytes would start with 44, 1, 0, 0.
  ASSERT_EQ(data.size(), file.size() + 4);
  auto byte = [&](int i) { return uint32_t(uint8_t(data[size_t(i)])); };
  const uint32_t n = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  EXPECT_EQ(n, file.size());
  EXPECT_EQ(std::string(data.begin() + 4, data.end()), file);

  TGifGraphic copy;
  copy.ReadData(data);
  EXPECT_EQ(copy.FrameCount(), 3);
  EXPECT_EQ(copy.Delays(), (std::vector<int>{500, 1000, 0}));
  // A length of zero is valid input and drops the three frames that the copy held before.
  copy.ReadData(TBytes{0, 0, 0, 0});
  EXPECT_TRUE(copy.GetEmpty());

  TPicture holder; // through a picture's "Data" as a form image keeps it
  holder.SetGraphic(pic->GetGraphic());
  TBytes image;
  holder.WriteData(image);
  // This picture starts without a graphic, so reading has to pick the graphic's class from the
  // image itself.
  TPicture back;
  back.ReadData(image);
  ASSERT_NE(dynamic_cast<TGifGraphic*>(back.GetGraphic()), nullptr);
  EXPECT_EQ(back.GetWidth(), 8);
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = NewObject<TQXForm>(nullptr);
    // The click test registers its procedure as IMG.NOTE, which is this store name in capitals, so
    // change the two together.
    form->SetStoreName("Img");
    image = new TQXImage(form);
    image->SetName("Image1");
    image->SetParent(form);
  }
  // The form owns the controls that the tests create on it, so freeing it is the only cleanup they
  // need.
  void TearDown() override { form->Free(); }
  TQXForm* form = nullptr;
  TQXImage* image = nullptr;
};

TEST_F(ImageTest, BorderMappingAndAutoSizeFigures) {
  image->SetImage(Fixture("three.gif")); // 8 x 6
  // Auto-size adds the edge on both sides of the 8 x 6 picture. Lowered and raised borders count
  // BorderSize, so 3 gives 8 + 6 = 14 wide; bdFrame counts FrameSize instead, so 2 gives 8 + 4 =
  // 12 even with a BorderSize of 3; bdNormal adds nothing.
  struct Case {
    TBorder border;
    int borderSize, frameSize;
    int borderStyle, frameStyle;
    int width, height;
  } cases[] = {
      {bdRaised, 1, 1, 2, 0, 10, 8}, {bdNormal, 1, 1, 1, 0, 8, 6},    {bdFrame, 1, 1, 1, 1, 10, 8},
      {bdFrame, 3, 2, 1, 1, 12, 10}, {bdLowered, 3, 2, 0, 0, 14, 12},
  };
  image->SetAutoSize(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.border));
    image->SetBorder(c.border);
    image->SetBorderSize(c.borderSize);
    image->SetFrameSize(c.frameSize);
    EXPECT_EQ(image->BorderStyle(), c.borderStyle);
    EXPECT_EQ(image->FrameStyle(), c.frameStyle);
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
  }
}

TEST_F(ImageTest, DestinationRectangle) {
  // A centred picture is offset by half the difference in size: 8 x 6 in 20 x 10 starts at (6, 2),
  // and in 4 x 4 it starts at (-2, -1), keeping its full size. Stretched, or neither centred nor
  // stretched, it gets the whole area inside the edge, which is 1 pixel here and 0 for bdNormal.
  // The icon keeps its 16 x 16 and starts at (20 - 16) / 2 = 2.
  struct Case {
    const char* file;
    bool center, stretch;
    TBorder border;
    int w, h;
    TRect expect;
  } cases[] = {
      {"three.gif", true, false, bdLowered, 4, 4, {-2, -1, 6, 5}}, // larger than the control: centred, clipped
      {"three.gif", true, false, bdLowered, 20, 10, {6, 2, 14, 8}},
      {"three.gif", false, false, bdLowered, 20, 10, {1, 1, 19, 9}},
      {"three.gif", true, true, bdLowered, 20, 10, {1, 1, 19, 9}},
      {"three.gif", true, true, bdFrame, 20, 10, {1, 1, 19, 9}},
      {"three.gif", false, true, bdNormal, 20, 10, {0, 0, 20, 10}},
      {"still.ico", true, true, bdLowered, 20, 20, {2, 2, 18, 18}}, // an icon is centred even stretched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.w));
    image->SetImage(Fixture(c.file));
    image->SetCenter(c.center);
    image->SetStretch(c.stretch);
    image->SetBorder(c.border);
    image->SetBounds(0, 0, c.w, c.h);
    const TRect r = image->DestinationRect();
    EXPECT_EQ(r.Left, c.expect.Left);
    EXPECT_EQ(r.Top, c.expect.Top);
    EXPECT_EQ(r.Right, c.expect.Right);
    EXPECT_EQ(r.Bottom, c.expect.Bottom);
  }
}

TEST_F(ImageTest, LoadsByNameOnceAndEmptiesOnUnknownNames) {
  qx::test::ScratchDir dir("qximage");
  const std::string file = dir / "pic.gif";
  std::filesystem::copy_file(Fixture("three.gif"), file);
  // Blanks around the name are trimmed before it is stored and used.
  image->SetImage("  " + file + " ");
  EXPECT_EQ(image->Image(), file);
  EXPECT_TRUE(image->PictureLoaded());
  EXPECT_EQ(image->Picture()->GetWidth(), 8);

  // With the file gone a reload could not succeed, so the width of 8 checked below shows that the
  // old picture was kept.
  std::filesystem::remove(file);
  std::string upper = file;
  upper.replace(upper.size() - 3, 3, "GIF");
  image->SetImage(upper);
  EXPECT_EQ(image->Picture()->GetWidth(), 8) << "the same name in other letters does not reload";

  // A name whose file does not exist is no error. It empties the picture and leaves PictureLoaded
  // false, unlike the existing file with an unknown extension further down, which throws.
  image->SetImage(dir / "missing.gif");
  EXPECT_FALSE(image->PictureLoaded());
  EXPECT_EQ(image->Picture()->GetGraphic(), nullptr);

  qx::test::WriteBytes(dir / "notes.xyz", "text");
  EXPECT_THROW(image->SetImage(dir / "notes.xyz"), EInvalidGraphic) << "an unregistered extension is an error";
}

TEST_F(ImageTest, AnimateAndSpeedFollowTheGifOrAreKept) {
  // With no GIF loaded the control remembers both settings itself. They are not carried over to a
  // GIF that arrives later, which brings its own.
  image->SetAnimate(false);
  image->SetGifSpeed(2.5);
  EXPECT_FALSE(image->Animate());
  EXPECT_EQ(image->GifSpeed(), 2.5);
  image->SetImage(Fixture("three.gif"));
  EXPECT_TRUE(image->Animate()) << "a GIF loaded later starts animated at speed 1";
  EXPECT_EQ(image->GifSpeed(), 1.0);
  image->SetGifSpeed(2.0);
  auto* gif = dynamic_cast<TGifGraphic*>(image->Picture()->GetGraphic());
  ASSERT_NE(gif, nullptr);
  // The new speed reaches the running frame at once, without a restart: 500 / 2 = 250.
  EXPECT_EQ(gif->Timer()->Interval(), 250u);
  image->SetGifSpeed(-1);
  EXPECT_EQ(image->GifSpeed(), 2.0);
}

// Counts the repaint requests and passes each one on, so the control otherwise behaves as usual.
class TCountingImage : public TQXImage {
 public:
  using TQXImage::TQXImage;
  int Invalidations = 0;
  void Invalidate() override {
    ++Invalidations;
    TQXImage::Invalidate();
  }
};

TEST_F(ImageTest, EachNewFrameRepaints) {
  auto* img = new TCountingImage(form);
  img->SetParent(form);
  img->SetImage(Fixture("three.gif"));
  auto* gif = dynamic_cast<TGifGraphic*>(img->Picture()->GetGraphic());
  ASSERT_NE(gif, nullptr);
  // Loading may have asked for repaints of its own, so the count starts again just before the
  // tick.
  img->Invalidations = 0;
  gif->TimerTick();
  EXPECT_EQ(gif->CurrentFrame(), 2);
  EXPECT_GE(img->Invalidations, 1);
}

TEST_F(ImageTest, ShowsTheFileEachRecordNames) {
  auto* table = new TMemDataSet(form);
  table->FieldDefs()->Add("PIC", ftString, 200);
  table->CreateDataSet();
  table->AppendRecord({Fixture("three.gif")});
  table->AppendRecord({std::string("")});
  table->AppendRecord({Fixture("green.bmp")});
  table->AppendRecord({Fixture("none.gif")});
  // The control is bound with the cursor already on the first record, so the first step checks
  // what binding alone loads.
  table->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  image->SetDataSource(source);
  image->SetDataField("PIC");
  struct Step {
    const char* graphic; // class of the picture's graphic, or empty
  } steps[] = {{"TGifGraphic"}, {""}, {"TBitmap"}, {""}};
  for (const Step& s : steps) {
    SCOPED_TRACE(table->RecNo());
    TGraphic* g = image->Picture()->GetGraphic();
    EXPECT_EQ(g ? std::string(g->ClassName()) : std::string(), s.graphic);
    // Moving the cursor is all it takes: the control follows through the data source. The empty
    // name in record 2 and the missing file in record 4 must both clear the picture left by the
    // record before.
    table->Next();
  }
}

TEST_F(ImageTest, ShowsThePictureABlobHolds) {
  auto* table = new TMemDataSet(form);
  table->FieldDefs()->Add("PIC", ftBlob);
  table->CreateDataSet();
  table->AppendRecord({qx::test::ReadBytes(Fixture("three.gif"))});
  table->AppendRecord({qx::test::ReadBytes(Fixture("green.bmp"))});
  table->AppendRecord({std::string("not a picture")});
  table->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  image->SetDataSource(source);
  image->SetDataField("PIC");
  // A blob carries no file name, so the class of the graphic has to come from its content.
  const char* expected[] = {"TGifGraphic", "TBitmap", ""};
  for (const char* e : expected) {
    SCOPED_TRACE(e);
    TGraphic* g = image->Picture()->GetGraphic();
    EXPECT_EQ(g ? std::string(g->ClassName()) : std::string(), e);
    // This holds for the third record too, where the text is no picture and there is no graphic.
    // For blobs the flag therefore does not tell whether there is anything to show; check the
    // graphic for that.
    EXPECT_TRUE(image->PictureLoaded());
    table->Next();
  }
}

TEST_F(ImageTest, TravelsThroughAFormImageByName) {
  image->SetImage(Fixture("still.gif"));
  image->SetStretch(true);
  TMemoryStream stream;
  WriteComponentToStream(&stream, image);
  const std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size())));
  EXPECT_NE(text.find("Border = bdLowered"), std::string::npos) << "Border is always written\n" << text;
  EXPECT_NE(text.find("GifSpeed"), std::string::npos) << text;
  EXPECT_EQ(text.find("Picture"), std::string::npos) << "the form keeps the name, not the picture\n" << text;
  EXPECT_EQ(text.find("Fun"), std::string::npos) << text;

  auto* copy = new TQXImage(form);
  copy->SetParent(form);
  // The stream carries the name Image1 and both controls belong to the same form, where a
  // component name must be unique. The original gives up the name before the copy reads it.
  image->SetName("Image0");
  // Writing left the position at the end, so reading has to start over from the beginning.
  stream.SetPosition(0);
  ReadComponentFromStream(&stream, copy);
  EXPECT_TRUE(copy->Stretch());
  EXPECT_EQ(copy->Image(), Fixture("still.gif"));
  EXPECT_EQ(copy->Picture()->GetWidth(), 8);
  // AutoSize was not set, so the 8-pixel GIF does not change the control's width of 65.
  EXPECT_EQ(copy->Width(), 65);
  EXPECT_EQ(copy->Color(), clGray);
}

TEST_F(ImageTest, PictureCanvasNeedsABitmap) {
  image->SetBounds(0, 0, 30, 20);
  // Asking for the canvas while there is no graphic creates a bitmap of the control's current
  // size, which is why the bounds are set first.
  TCanvas* c = image->PictureCanvas();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(image->Picture()->GetWidth(), 30);
  EXPECT_EQ(image->Picture()->GetHeight(), 20);
  image->SetImage(Fixture("three.gif"));
  try {
    image->PictureCanvas();
    ADD_FAILURE() << "a GIF has no canvas";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Need BitMap!"); }
}

TEST_F(ImageTest, ClickRunsFunInsteadOfOnClick) {
  formstest::RequireEngine();
  // The procedure prints its parameter without the padding of STR, so Note(7) leaves exactly "7"
  // in Host().Printed.
  Host().Sources["IMG.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
  struct TClicks : TObject {
    int Count = 0;
    void Clicked(TObject*) { ++Count; }
  } sink;
  image->OnClick = TNotifyEvent::Bind<&TClicks::Clicked>(&sink);
  // The host is shared between tests, so output from earlier ones has to go before the checks for
  // empty output.
  Host().Printed.clear();
  image->Click();
  EXPECT_EQ(sink.Count, 1);
  EXPECT_TRUE(Host().Printed.empty());
  image->Fun()->SetSource("Note(7)");
  image->Click();
  EXPECT_EQ(sink.Count, 1) << "Fun takes the click";
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"7"}));
}

} // namespace
