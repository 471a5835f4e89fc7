// Pictures and the objects that hold them as programs call them: the image
// list's icons, masks, files and dragged image, the designed image, the panel,
// the screen panel, and components written to and read from streams.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/qximage.h"
#include "forms/qximagelist.h"
#include "forms/qxpanel.h"
#include "forms/qxscreen.h"
#include "host/qxkernelerror.h"
#include "host/qxmethods.h"
#include "membercall.h"
#include "qx/testsupport.h"
#include "rtl/classes.h"
#include "ui/canvasbackend.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

using membercall::Member;
using qxhost::ObjectVariant;

namespace {

using membercall::ObjectOfValue;

// A bitmap W x H in Color, with a second colour in its top-left 2 x 2 pixels.
std::unique_ptr<TBitmap> Solid(int W, int H, TColor Color, TColor Corner = clNone) {
  // The same solid bitmap serves as image, icon source and drawing target, so a test can name the
  // exact pixel it expects.
  auto b = std::make_unique<TBitmap>(W, H);
  b->SetPixelFormat(pf32bit);
  b->Image().Reset(W, H, false, ColorToPixel(Color));
  // The default clNone means no corner. A corner writes pixels (0,0) to (1,1), so the bitmap must
  // then be at least 2 x 2.
  if (Corner != clNone)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) b->Image().At(x, y) = ColorToPixel(Corner);
  return b;
}

// A picture a program holds, with a bitmap or an icon.
std::unique_ptr<TPicture> BitmapPicture(std::unique_ptr<TBitmap> B) {
  auto p = std::make_unique<TPicture>();
  // B is destroyed once the call is over, while the picture lives on in the test, so this relies
  // on SetGraphic keeping its own copy.
  p->SetGraphic(B.get());
  return p;
}
std::unique_ptr<TPicture> IconPicture(std::unique_ptr<TBitmap> B) {
  // A local icon is enough for the same reason: the picture copies it before the function returns.
  TIcon i;
  i.SetImage(*B);
  auto p = std::make_unique<TPicture>();
  p->SetGraphic(&i);
  return p;
}

// Gives the raw 32-bit pixel with alpha in the top byte. Tests shift right by 24 to ask for
// transparency, and mask with 0xFFFFFF or set the top byte when only the colour matters.
uint32_t Pixel(const TBitmap& B, int X, int Y) { return B.Image().At(X, Y); }
uint32_t Pixel(const std::unique_ptr<TBitmap>& B, int X, int Y) { return B->Image().At(X, Y); }

// The names of these classes' tables, each found at its class's level by kind
// and id whatever its case, with the host's search as the engine runs it.
TEST(PictureMemberNames, EachNameIsFoundAtItsLevel) {
  // One expected table entry. Kind keeps methods and properties apart, and Id is the number the
  // table gives the member within its own class level.
  struct TName {
    const char* Name;
    uint8_t Kind;
    int32_t Id;
  };
  constexpr uint8_t M = qxhost::mkMethod, P = qxhost::mkProperty;
  qxforms::TQXImageList list(nullptr);
  qxforms::TQXImage image(nullptr);
  qxforms::TQXPanel panel(nullptr);
  qxforms::TQXScreenPanel screen(nullptr);
  TMemoryStream stream;
  // Object is where the search starts and Level is the class whose table must answer. For the
  // stream they differ: the object is a TMemoryStream, but its members must be found one level up,
  // at TStream.
  const struct {
    TObject* Object;
    TClass Level;
    std::vector<TName> Names;
  } classes[] = {
      {&list, qxforms::TQXImageList::StaticClass(), {{"Assign", M, 0},         {"Add", M, 1},
                                                     {"AddIcon", M, 2},        {"AddImages", M, 3},
                                                     {"AddMasked", M, 4},      {"BeginDrag", M, 5},
                                                     {"Clear", M, 6},          {"Delete", M, 7},
                                                     {"DragLock", M, 8},       {"DragMove", M, 9},
                                                     {"DragUnlock", M, 10},    {"Draw", M, 11},
                                                     {"DrawOverlay", M, 12},   {"EndDrag", M, 13},
                                                     {"FileLoad", M, 14},      {"GetBitmap", M, 15},
                                                     {"GetIcon", M, 17},       {"GetImageBitmap", M, 18},
                                                     {"GetMaskBitmap", M, 19}, {"GetResource", M, 20},
                                                     {"GetInstRes", M, 21},    {"HandleAllocated", M, 22},
                                                     {"HideDragImage", M, 23}, {"Insert", M, 24},
                                                     {"InsertIcon", M, 25},    {"InsertMasked", M, 26},
                                                     {"Move", M, 27},          {"Overlay", M, 28},
                                                     {"ResourceLoad", M, 30},  {"ResInstLoad", M, 31},
                                                     {"Replace", M, 32},       {"ReplaceIcon", M, 33},
                                                     {"ReplaceMasked", M, 34}, {"SetDragImage", M, 35},
                                                     {"ShowDragImage", M, 36}, {"Count", P, 100},
                                                     {"DragCursor", P, 101},   {"Dragging", P, 102},
                                                     {"Handle", P, 103}}},
      {&image,
       qxforms::TQXImage::StaticClass(),
       {{"Canvas", P, 100},
        {"Field", P, 101},
        {"Borderstyle", P, 102},
        {"FrameStyle", P, 103},
        {"Bordersize", P, 104},
        {"FrameSize", P, 105},
        {"Picture", P, 106}}},
      {&panel, qxforms::TQXPanel::StaticClass(), {{"ShowModal", P, 100}}},
      {&screen, qxforms::TQXScreenPanel::StaticClass(), {{"ReArrange", M, 0}}},
      {&stream,
       TStream::StaticClass(),
       {{"CopyFrom", M, 0},
        {"ReadComponent", M, 3},
        {"ReadComponentRes", M, 4},
        {"ReadResHeader", M, 5},
        {"Seek", M, 6},
        {"WriteComponent", M, 11},
        {"WriteComponentRes", M, 12},
        {"Position", P, 100},
        {"Size", P, 101}}},
  };
  for (const auto& c : classes) {
    // Fetched once per class and asserted, because a null level would make the comparison below
    // meaningless.
    const qxhost::TQXMethodObj* level = qxhost::FindMethodObjClass(c.Level);
    ASSERT_NE(level, nullptr) << c.Level->Name;
    for (const TName& n : c.Names) {
      SCOPED_TRACE(std::string(c.Level->Name) + "." + n.Name);
      std::string lower = n.Name;
      // The cast to unsigned char is needed because tolower is undefined for negative char values.
      for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      qxhost::TQXParamList l;
      const qxhost::TQXFoundMember found = qxhost::FindMember(c.Object, lower, n.Kind, false, &l);
      // Comparing the table as well as the id matters because ids repeat between classes: 0 is
      // Assign in the image list, ReArrange in the screen panel and CopyFrom in the stream.
      EXPECT_EQ(found.MethodObj, level);
      EXPECT_EQ(found.Id, n.Id);
    }
  }
}

// Gives each test an empty list of 8 x 8 images. The list is held by a unique_ptr so that a test
// can destroy it early with reset() and check what happens to drags and handles.
struct ImageListMembers : ::testing::Test {
  std::unique_ptr<qxforms::TQXImageList> List{new qxforms::TQXImageList(nullptr)};
  void SetUp() override {
    // The size is set before an image goes in, since it decides how icons are scaled and how wide
    // bitmaps are cut.
    List->SetWidth(8);
    List->SetHeight(8);
  }
  // Copies one image out through the C++ method, not by member name, so that checks of what a
  // member did don't depend on another member call.
  std::unique_ptr<TBitmap> Image(int Index) {
    auto b = std::make_unique<TBitmap>();
    List->GetBitmap(Index, b.get());
    return b;
  }
};

TEST_F(ImageListMembers, IconsGoInScaledAndComeOutAsIcons) {
  // 16 x 16 into 8 x 8 halves each side: source pixels 0 and 1 become pixel 0, which is blue, and
  // source pixels 2 and 3 become pixel 1, which is red.
  auto red = IconPicture(Solid(16, 16, clRed, clBlue));
  auto green = IconPicture(Solid(8, 8, clLime));
  EXPECT_EQ(Member(List.get(), "AddIcon", {ObjectVariant(red.get())}).AsInteger(), 0);
  EXPECT_EQ(Member(List.get(), "AddIcon", {ObjectVariant(green.get())}).AsInteger(), 1);
  EXPECT_EQ(Member(List.get(), "Count").AsInteger(), 2);
  auto first = Image(0);
  ASSERT_EQ(first->GetWidth(), 8);
  EXPECT_EQ(Pixel(first, 0, 0), ColorToPixel(clBlue)) << "the 2 x 2 corner scaled to one pixel";
  EXPECT_EQ(Pixel(first, 1, 1), ColorToPixel(clRed));
  // Inserting at 0 moves the others up: red goes from 0 to 1 and the first green from 1 to 2.
  Member(List.get(), "InsertIcon", {Variant(0), ObjectVariant(green.get())});
  EXPECT_EQ(Pixel(Image(0), 3, 3), ColorToPixel(clLime));
  EXPECT_EQ(Pixel(Image(1), 3, 3), ColorToPixel(clRed));
  // Index 2 now holds the first green icon, so finding the blue corner there proves that this
  // image was replaced.
  Member(List.get(), "ReplaceIcon", {Variant(2), ObjectVariant(red.get())});
  EXPECT_EQ(Pixel(Image(2), 0, 0), ColorToPixel(clBlue));
  // GetIcon: the picture then holds an icon of the list's size.
  TPicture out;
  // Index 1 is the scaled red icon. The picture starts out empty, so the icon found in it
  // afterwards can only come from this call.
  Member(List.get(), "GetIcon", {Variant(1), ObjectVariant(&out)});
  auto* icon = dynamic_cast<TIcon*>(out.GetGraphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetWidth(), 8);
  // The top byte is masked off on both sides, so only the colour is compared and not the icon's
  // alpha.
  EXPECT_EQ(icon->Image().At(5, 5) & 0xFFFFFF, ColorToPixel(clRed) & 0xFFFFFF);
  // A picture holding a bitmap is no icon, and the other way round.
  auto bitmap = BitmapPicture(Solid(8, 8, clRed));
  EXPECT_THROW(Member(List.get(), "AddIcon", {ObjectVariant(bitmap.get())}), EInvalidCast);
  EXPECT_THROW(Member(List.get(), "Add", {ObjectVariant(red.get()), Variant(0)}), EInvalidCast);
  // The list holds three images, so index 9 is out of range and raises an error instead of leaving
  // the picture silently unchanged.
  EXPECT_THROW(Member(List.get(), "GetIcon", {Variant(9), ObjectVariant(&out)}), EInvalidOperation);
}

TEST_F(ImageListMembers, MaskedInsertsAndReplacesMakeTheMaskColourTransparent) {
  auto plain = BitmapPicture(Solid(8, 8, clRed, clWhite));
  // Twice the list's width, so it is cut at x = 8. The white corner falls in the left half only.
  auto wide = BitmapPicture(Solid(16, 8, clYellow, clWhite));
  Member(List.get(), "Add", {ObjectVariant(plain.get()), Variant(0)});
  // The two halves go in at 0 and 1 in left-to-right order, and the plain image moves from 0 to 2.
  Member(List.get(), "InsertMasked", {Variant(0), ObjectVariant(wide.get()), Variant(int(clWhite))});
  ASSERT_EQ(List->Count(), 3) << "the wide bitmap cut into two images";
  EXPECT_EQ(Pixel(Image(0), 0, 0) >> 24, 0u) << "white became transparent";
  EXPECT_EQ(Pixel(Image(0), 4, 4), ColorToPixel(clYellow));
  EXPECT_EQ(Pixel(Image(2), 0, 0), ColorToPixel(clWhite)) << "the unmasked image keeps its white";
  // Masking with red this time turns the field of the image transparent, while its white corner
  // stays opaque. The mask colour is thus taken from each call and not remembered from the insert.
  Member(List.get(), "ReplaceMasked", {Variant(2), ObjectVariant(plain.get()), Variant(int(clRed))});
  EXPECT_EQ(Pixel(Image(2), 4, 4) >> 24, 0u);
  EXPECT_EQ(Pixel(Image(2), 0, 0), ColorToPixel(clWhite));
  // Index 7 lies past the end of a list of three, and an insert there raises an error rather than
  // appending.
  EXPECT_THROW(Member(List.get(), "InsertMasked", {Variant(7), ObjectVariant(plain.get()), Variant(0)}),
               EInvalidOperation);
}

TEST_F(ImageListMembers, FilesReplaceTheImagesAndProgramsCarryNoResources) {
  qx::test::ScratchDir scratch("qximagelist");
  const std::string bmp = scratch.Path() + "/strip.bmp", ico = scratch.Path() + "/one.ico";
  // 24 x 8 makes three images of 8 x 8. The fuchsia corner is in the first, so masking shows at
  // image 0 and plain navy at image 2.
  Solid(24, 8, clNavy, clFuchsia)->SaveToFile(bmp);
  TIcon icon;
  // The temporary bitmap is gone after this statement, yet the icon is saved on the next line, so
  // SetImage has to copy.
  icon.SetImage(*Solid(32, 32, clGreen));
  icon.SaveToFile(ico);
  auto keep = BitmapPicture(Solid(8, 8, clRed));
  // This image is there to be replaced: if FileLoad appended, the count below would be 4 and not
  // 3.
  Member(List.get(), "Add", {ObjectVariant(keep.get()), Variant(0)});
  // The first argument chooses the kind of file: 0 reads a bitmap here and 2 reads an icon further
  // down.
  EXPECT_TRUE(Member(List.get(), "FileLoad", {Variant(0), Variant(bmp), Variant(int(clFuchsia))}).AsBoolean());
  ASSERT_EQ(List->Count(), 3);
  EXPECT_EQ(Pixel(Image(0), 0, 0) >> 24, 0u);
  EXPECT_EQ(Pixel(Image(2), 7, 7), ColorToPixel(clNavy));
  // The 32 x 32 icon is scaled to one 8 x 8 image. It is not cut into sixteen as a bitmap of that
  // size would be by width and height.
  EXPECT_TRUE(Member(List.get(), "FileLoad", {Variant(2), Variant(ico), Variant(0)}).AsBoolean());
  ASSERT_EQ(List->Count(), 1);
  EXPECT_EQ(Pixel(Image(0), 3, 3) & 0xFFFFFF, ColorToPixel(clGreen) & 0xFFFFFF);
  // A file that is not there or not of that kind leaves the list as it is.
  EXPECT_FALSE(
      Member(List.get(), "FileLoad", {Variant(0), Variant(scratch.Path() + "/none.bmp"), Variant(0)}).AsBoolean());
  // The icon file exists but is asked for as a bitmap. The failure comes back as false and not as
  // an exception.
  EXPECT_FALSE(Member(List.get(), "FileLoad", {Variant(0), Variant(ico), Variant(0)}).AsBoolean());
  EXPECT_EQ(List->Count(), 1);
  // Both resource loaders report false for a name that can't be found, and the count afterwards
  // shows that they did not clear the list first.
  EXPECT_FALSE(Member(List.get(), "ResourceLoad", {Variant(0), Variant("BITMAPS"), Variant(0)}).AsBoolean());
  EXPECT_FALSE(Member(List.get(), "GetResource", {Variant(0), Variant("BITMAPS"), Variant(8), Variant(0), Variant(0)})
                   .AsBoolean());
  EXPECT_EQ(List->Count(), 1);
  // The list is its own handle; writing one copies its images.
  EXPECT_TRUE(Member(List.get(), "HandleAllocated").AsBoolean());
  EXPECT_EQ(ObjectOfValue(Member(List.get(), "Handle")), List.get());
  qxforms::TQXImageList other(nullptr);
  // The true makes this call a write of the property, with the last argument as the value. The
  // empty braces are its index arguments.
  Member(&other, "Handle", {}, true, ObjectVariant(List.get()));
  EXPECT_EQ(other.Count(), 1);
  // The size of the other list was not set here, so the write is expected to leave it with the
  // source's image size too.
  EXPECT_EQ(other.Width(), 8);
}

// The image and mask bitmaps are bitmaps the list keeps, handed out as object
// values: a program passes them where a bitmap is taken, and they follow the images.
TEST_F(ImageListMembers, TheImageAndMaskBitmapsAreTheListsOwnAndFollowItsImages) {
  auto red = BitmapPicture(Solid(8, 8, clRed, clWhite));
  auto blue = BitmapPicture(Solid(8, 8, clBlue));
  // The masked red image becomes index 0 and the unmasked blue one index 1. That order fixes their
  // places in the strip checked below.
  Member(List.get(), "AddMasked", {ObjectVariant(red.get()), Variant(int(clWhite))});
  Member(List.get(), "Add", {ObjectVariant(blue.get()), Variant(0)});
  // The values are kept for the whole test: they are compared with a later ask, passed on to a
  // picture and a brush, and looked up again after the list is gone.
  const Variant imageHandle = Member(List.get(), "GetImageBitmap");
  const Variant maskHandle = Member(List.get(), "GetMaskBitmap");
  auto* image = dynamic_cast<TBitmap*>(ObjectOfValue(imageHandle));
  auto* mask = dynamic_cast<TBitmap*>(ObjectOfValue(maskHandle));
  ASSERT_TRUE(image && mask);
  EXPECT_NE(image, mask);
  // Two images of width 8 side by side give a strip 16 wide and still 8 high.
  ASSERT_EQ(image->GetWidth(), 16);
  ASSERT_EQ(mask->GetHeight(), 8);
  // In the mask, white marks transparent and black marks opaque pixels, and the image bitmap is
  // black where it is transparent. At x = 12 the pixel is column 4 of the second image, which
  // starts at x = 8.
  struct {
    int X, Y;
    TColor Image, Mask;
  } const cases[] = {
      {0, 0, clBlack, clWhite}, // the masked corner: transparent
      {4, 4, clRed, clBlack},   // the first image
      {12, 4, clBlue, clBlack}, // the second, beside it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    // Setting the top byte to 0xFF takes alpha out of the comparison, so the check is on colour
    // alone.
    EXPECT_EQ(Pixel(*image, c.X, c.Y) | 0xFF000000u, ColorToPixel(c.Image));
    EXPECT_EQ(Pixel(*mask, c.X, c.Y) | 0xFF000000u, ColorToPixel(c.Mask));
  }
  // The same bitmaps on every ask, following each change of the images.
  Member(List.get(), "Delete", {Variant(0)});
  EXPECT_EQ(Member(List.get(), "GetImageBitmap").AsInteger(), imageHandle.AsInteger());
  ASSERT_EQ(image->GetWidth(), 8);
  // With the red image deleted, blue moves to the start of the strip, so pixel (0,0) is now blue
  // and opaque.
  EXPECT_EQ(Pixel(*image, 0, 0) | 0xFF000000u, ColorToPixel(clBlue));
  EXPECT_EQ(Pixel(*mask, 0, 0) | 0xFF000000u, ColorToPixel(clBlack));
  // Taken where a bitmap is taken: a picture and a brush copy it; the program cannot free it.
  TPicture picture;
  Member(&picture, "Bitmap", {}, true, imageHandle);
  // A pointer other than the list's own proves that the picture made a copy, which it can keep
  // after the list changes or goes away.
  ASSERT_NE(picture.Bitmap(), image);
  EXPECT_EQ(picture.GetWidth(), 8);
  TBrush brush;
  Member(&brush, "Bitmap", {}, true, maskHandle);
  ASSERT_NE(brush.GetBitmap(), nullptr);
  EXPECT_EQ(brush.GetBitmap()->GetWidth(), 8);
  // The list owns this bitmap, so a Free from the program is refused with a kernel error instead
  // of destroying an object the list still uses.
  EXPECT_THROW(Member(image, "Free"), qxhost::EQXKernelException);
  // The list going away takes its bitmaps with it: their handles name nothing.
  List.reset();
  // From here on image and mask dangle, so only the stored value is looked up. It has to fail as a
  // parameter error and not yield the old pointer.
  EXPECT_THROW(ObjectOfValue(imageHandle), qxhost::EQXParameterError);
}

TEST_F(ImageListMembers, TheDragCursorIsTheScreensWhileTheImageDrags) {
  // Creates the global Screen and Application that this test reads and sets the cursor through.
  InitApplication();
  auto red = BitmapPicture(Solid(8, 8, clRed));
  Member(List.get(), "Add", {ObjectVariant(red.get()), Variant(0)});
  EXPECT_EQ(Member(List.get(), "DragCursor").AsInteger(), int(crNone));
  Member(List.get(), "DragCursor", {}, true, Variant(int(crDrag)));
  EXPECT_EQ(Member(List.get(), "DragCursor").AsInteger(), int(crDrag));
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass) << "no drag yet";
  // Chooses image 0 with its hot spot at (0,0). BeginDrag needs this first, as the next test shows
  // by leaving it out.
  Member(List.get(), "SetDragImage", {Variant(0), Variant(0), Variant(0)});
  // 0 stands for no window, so the cursor can be tested without creating a form.
  ASSERT_TRUE(Member(List.get(), "BeginDrag", {Variant(0), Variant(10), Variant(10)}).AsBoolean());
  EXPECT_EQ(Screen->Cursor(), crDrag);
  Member(List.get(), "DragCursor", {}, true, Variant(int(crHandPoint)));
  EXPECT_EQ(Screen->Cursor(), crHandPoint) << "a new drag cursor shows at once";
  // Two drag cursors were shown in the meantime, yet the end of the drag must bring back the
  // hourglass set before it and not crDrag.
  Member(List.get(), "EndDrag");
  EXPECT_EQ(Screen->Cursor(), crHourGlass) << "the cursor before the drag";
  // Screen is shared by the whole test program, so the cursor is put back for the tests that
  // follow.
  Screen->SetCursor(crDefault);
}

TEST_F(ImageListMembers, TheDraggedImageFollowsTheProgramAndEndsWithTheDrag) {
  auto red = BitmapPicture(Solid(8, 8, clRed));
  Member(List.get(), "Add", {ObjectVariant(red.get()), Variant(0)});
  EXPECT_FALSE(Member(List.get(), "BeginDrag", {Variant(0), Variant(10), Variant(10)}).AsBoolean())
      << "no image chosen";
  // The list has one image, so index 3 is refused and there is still nothing to drag.
  EXPECT_FALSE(Member(List.get(), "SetDragImage", {Variant(3), Variant(0), Variant(0)}).AsBoolean());
  // (2,3) is the hot spot: the point inside the image that stays under the pointer. It is
  // subtracted from each position expected below.
  EXPECT_TRUE(Member(List.get(), "SetDragImage", {Variant(0), Variant(2), Variant(3)}).AsBoolean());
  auto form = std::unique_ptr<TForm, void (*)(TForm*)>(new TForm(nullptr, 0), [](TForm* f) { f->Free(); });
  // A position away from the screen's origin makes client and screen coordinates differ, so mixing
  // them up would fail the checks.
  form->SetBounds(40, 50, 300, 200);
  form->Show();
  const int handle = int(form->Handle());
  EXPECT_TRUE(Member(List.get(), "BeginDrag", {Variant(handle), Variant(10), Variant(20)}).AsBoolean());
  EXPECT_TRUE(Member(List.get(), "Dragging").AsBoolean());
  TPoint at{};
  ASSERT_TRUE(TCustomImageList::DragImageShown(at));
  TPoint client = form->ClientToScreen(TPoint{10, 20});
  // The image's left edge is the pointer less the hot spot: client x 10 turned into screen x,
  // minus 2. The top edge is the same with 20 and 3.
  EXPECT_EQ(at.X, client.X - 2);
  EXPECT_EQ(at.Y, client.Y - 3);
  EXPECT_TRUE(Member(List.get(), "DragMove", {Variant(30), Variant(40)}).AsBoolean());
  TCustomImageList::DragImageShown(at);
  client = form->ClientToScreen(TPoint{30, 40});
  EXPECT_EQ(at.X, client.X - 2);
  Member(List.get(), "HideDragImage");
  EXPECT_FALSE(TCustomImageList::DragImageShown(at));
  Member(List.get(), "ShowDragImage");
  EXPECT_TRUE(TCustomImageList::DragImageShown(at));
  // Unlocked, the image stays where it is in screen coordinates.
  Member(List.get(), "DragUnlock");
  // client holds screen coordinates by now, being the result of ClientToScreen for (30,40).
  // Passing them while unlocked must leave the image where the locked move put it; still taken as
  // client coordinates, they would shift it by the form's position.
  EXPECT_TRUE(Member(List.get(), "DragMove", {Variant(client.X), Variant(client.Y)}).AsBoolean());
  TCustomImageList::DragImageShown(at);
  EXPECT_EQ(at.X, client.X - 2);
  // Another list cannot take over or end this drag.
  qxforms::TQXImageList other(nullptr);
  // The other list gets an image of its own, so the refusal below is due to the running drag and
  // not to an empty list.
  Member(&other, "Add", {ObjectVariant(red.get()), Variant(0)});
  EXPECT_FALSE(Member(&other, "SetDragImage", {Variant(0), Variant(0), Variant(0)}).AsBoolean());
  EXPECT_FALSE(Member(&other, "EndDrag").AsBoolean());
  EXPECT_TRUE(Member(List.get(), "EndDrag").AsBoolean());
  EXPECT_FALSE(Member(List.get(), "Dragging").AsBoolean());
  EXPECT_FALSE(TCustomImageList::DragImageShown(at));
  EXPECT_FALSE(Member(List.get(), "DragMove", {Variant(1), Variant(1)}).AsBoolean());
  // A lock shows it too; the list going away ends the drag.
  EXPECT_TRUE(Member(List.get(), "DragLock", {Variant(handle), Variant(5), Variant(5)}).AsBoolean());
  // DragImageShown is static, so it can still be asked once the list is gone, and it must not
  // report an image of a dead list.
  List.reset();
  EXPECT_FALSE(TCustomImageList::DragImageShown(at));
}

TEST_F(ImageListMembers, AnImageDrawnOnACanvasByIndexAndWithItsOverlay) {
  auto red = BitmapPicture(Solid(8, 8, clRed));
  auto dot = BitmapPicture(Solid(8, 8, clWhite, clBlue));
  Member(List.get(), "Add", {ObjectVariant(red.get()), Variant(0)});
  Member(List.get(), "AddMasked", {ObjectVariant(dot.get()), Variant(int(clWhite))});
  auto target = Solid(20, 20, clBlack);
  TObject* canvas = target->Canvas();
  // Drawn at (2,3), the 8 x 8 image covers x 2 to 9 and y 3 to 10. So (9,10) is its last pixel,
  // and (10,3) lies just outside and stays black.
  Member(List.get(), "Draw", {ObjectVariant(canvas), Variant(2), Variant(3), Variant(0)});
  EXPECT_EQ(Pixel(target, 2, 3), ColorToPixel(clRed));
  EXPECT_EQ(Pixel(target, 9, 10), ColorToPixel(clRed));
  EXPECT_EQ(Pixel(target, 10, 3), ColorToPixel(clBlack));
  // Makes image 1 the overlay with number 0. DrawOverlay names it by that number, not by its image
  // index.
  EXPECT_TRUE(Member(List.get(), "Overlay", {Variant(1), Variant(0)}).AsBoolean());
  // The last two arguments are the image and the overlay number. At (12,12) the blue corner covers
  // pixels 12 and 13, while (15,15) falls on masked white and shows the red image underneath.
  Member(List.get(), "DrawOverlay", {ObjectVariant(canvas), Variant(12), Variant(12), Variant(0), Variant(0)});
  EXPECT_EQ(Pixel(target, 12, 12), ColorToPixel(clBlue));
  EXPECT_EQ(Pixel(target, 15, 15), ColorToPixel(clRed)) << "the overlay's white is transparent";
  // A picture is an object but no canvas, so the argument's type is checked before anything is
  // drawn.
  EXPECT_THROW(Member(List.get(), "Draw", {ObjectVariant(red.get()), Variant(0), Variant(0), Variant(0)}),
               EInvalidCast);
}

TEST(DesignedControlMembers, TheImagesFramePictureAndCanvas) {
  qxforms::TQXImage image(nullptr);
  // The size matters at the end of the test, where the bitmap made for an empty picture has to be
  // 30 x 20.
  image.SetBounds(0, 0, 30, 20);
  Member(&image, "FrameSize", {}, true, Variant(3));
  Member(&image, "BorderStyle", {}, true, Variant(1));
  EXPECT_EQ(image.FrameSize(), 3);
  EXPECT_EQ(Member(&image, "framesize").AsInteger(), 3);
  EXPECT_EQ(Member(&image, "Borderstyle").AsInteger(), image.BorderStyle());
  EXPECT_EQ(Member(&image, "Field").AsInteger(), 0) << "not bound";
  EXPECT_EQ(ObjectOfValue(Member(&image, "Picture")), image.Picture());
  auto icon = IconPicture(Solid(8, 8, clRed));
  // Writing the property copies the icon into the control's own picture. The control's picture
  // object stays another one than the program's.
  Member(&image, "Picture", {}, true, ObjectVariant(icon.get()));
  ASSERT_NE(dynamic_cast<TIcon*>(image.Picture()->GetGraphic()), nullptr) << "assigned, not shared";
  EXPECT_NE(image.Picture(), icon.get());
  EXPECT_THROW(Member(&image, "Picture", {}, true, ObjectVariant(&image)), EInvalidCast);
  // A picture of another kind than a bitmap has no canvas.
  try {
    // EXPECT_THROW checks the type alone, so a try block is used to compare the message as well.
    Member(&image, "Canvas");
    ADD_FAILURE() << "an icon gave a canvas";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Need BitMap!"); }
  // An empty picture gets a bitmap of the control's size first.
  image.Picture()->SetGraphic(nullptr);
  // The value is dropped on purpose: reading the property is what creates the bitmap.
  Member(&image, "Canvas");
  ASSERT_NE(dynamic_cast<TBitmap*>(image.Picture()->GetGraphic()), nullptr);
  EXPECT_EQ(image.Picture()->GetWidth(), 30);
  EXPECT_EQ(image.Picture()->GetHeight(), 20);
}

// An event binds to a method of an object, so this wraps a lambda in one. Run must be set before
// the first tick, as calling an empty std::function throws.
struct TTick : TObject {
  std::function<void()> Run;
  void Tick(TObject*) { Run(); }
};

TEST(DesignedControlMembers, PanelModalStateAndScreenPanelArrangement) {
  auto form = std::unique_ptr<TForm, void (*)(TForm*)>(new TForm(nullptr, 0), [](TForm* f) { f->Free(); });
  form->SetBounds(0, 0, 600, 400);
  // The form owns the panel and, further down, the screen panel and its edits, so freeing the form
  // frees them and the test deletes none of them.
  auto* panel = new qxforms::TQXPanel(form.get());
  panel->SetParent(form.get());
  EXPECT_FALSE(Member(panel, "ShowModal").AsBoolean());
  // Written true, the panel shows in its modal window until a write of false
  // (here from a timer running inside that window's loop) closes it.
  TTick tick;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  bool inDialog = false, read = false;
  // Runs inside the modal loop and records what it sees in the two flags, which are checked once
  // the loop has ended.
  tick.Run = [&] {
    // Stopped first, so that the step runs a single time even if closing the window handles more
    // messages.
    timer.SetEnabled(false);
    inDialog = panel->Dialog() != nullptr && panel->Parent() == panel->Dialog();
    read = Member(panel, "showmodal").AsBoolean();
    Member(panel, "ShowModal", {}, true, Variant(false));
  };
  timer.SetOnTimer(TNotifyEvent::Bind<&TTick::Tick>(&tick));
  // This write does not return until the timer's step writes false, so the timer has to be bound
  // before it.
  Member(panel, "ShowModal", {}, true, Variant(true));
  EXPECT_TRUE(inDialog);
  EXPECT_TRUE(read);
  EXPECT_FALSE(panel->ShowModal());
  // Closing moves the panel from the modal window back to the form it came from, and the window is
  // gone.
  EXPECT_EQ(panel->Parent(), form.get());
  EXPECT_EQ(panel->Dialog(), nullptr);
  // The screen panel places its controls again on request, whatever the argument.
  auto* screen = new qxforms::TQXScreenPanel(form.get());
  screen->SetParent(form.get());
  screen->SetBevelOuter(bvNone);
  // With automatic arranging off, the edits should stay where the test puts them until ReArrange
  // is called.
  screen->SetAutoArrange(false);
  auto* a = new TEdit(form.get());
  a->SetBounds(100, 100, 50, 20);
  a->SetParent(screen);
  auto* b = new TEdit(form.get());
  b->SetBounds(100, 150, 50, 20);
  b->SetParent(screen);
  // Lets messages left from creating the controls run out. The bounds are then set again, so that
  // ReArrange starts from known places whatever those messages did.
  Application->ProcessMessages();
  Application->ProcessMessages();
  a->SetBounds(100, 100, 50, 20);
  b->SetBounds(100, 150, 50, 20);
  Member(screen, "ReArrange", {Variant(false)});
  EXPECT_EQ(std::make_pair(a->Left(), a->Top()), std::make_pair(5, 5));
  // The second edit goes below the first: top 5 plus height 20 plus a gap of 5 gives 30.
  EXPECT_EQ(std::make_pair(b->Left(), b->Top()), std::make_pair(5, 30));
}

TEST(StreamMembers, ComponentsWrittenAndReadBackWithAndWithoutResourceHeaders) {
  auto source = std::unique_ptr<TPanel, void (*)(TPanel*)>(new TPanel(nullptr), [](TPanel* p) { p->Free(); });
  source->SetName("Source");
  source->SetBounds(7, 8, 90, 40);
  TMemoryStream stream;
  Member(&stream, "WriteComponent", {ObjectVariant(source.get())});
  // The size without a header, used below as the measure for the stream that has one.
  const int64_t plain = stream.Size();
  ASSERT_GT(plain, 0);
  // Writing leaves the position at the end, so reading has to start with a rewind.
  stream.SetPosition(0);
  // Nil for Instance: a new component the program owns.
  TObject* read = ObjectOfValue(Member(&stream, "ReadComponent", {Variant(0)}));
  auto* panel = dynamic_cast<TPanel*>(read);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), "Source");
  EXPECT_EQ(panel->Width(), 90);
  EXPECT_TRUE(qxhost::IsLanguageOwned(panel));
  // Nothing else in this test frees the component that was read, so it is freed here by hand.
  panel->Free();
  // Into a given instance, which stays the caller's.
  stream.SetPosition(0);
  auto into = std::unique_ptr<TPanel, void (*)(TPanel*)>(new TPanel(nullptr), [](TPanel* p) { p->Free(); });
  // The returned object is the very instance passed in. Its left edge of 7 then shows that the
  // properties were read into it.
  EXPECT_EQ(ObjectOfValue(Member(&stream, "ReadComponent", {ObjectVariant(into.get())})), into.get());
  EXPECT_EQ(into->Left(), 7);
  EXPECT_FALSE(qxhost::IsLanguageOwned(into.get()));
  // With a resource header: longer, skipped by ReadResHeader or read by ReadComponentRes.
  TMemoryStream res;
  Member(&res, "WriteComponentRes", {Variant("TSOURCE"), ObjectVariant(source.get())});
  EXPECT_GT(res.Size(), plain);
  res.SetPosition(0);
  Member(&res, "ReadResHeader");
  // After the header is skipped, what remains is exactly as long as the plain form, so the
  // position stands at the first byte of the component.
  EXPECT_EQ(res.Size() - res.Position(), plain);
  // ReadComponentRes reads the header itself, so it must start at 0 and not where ReadResHeader
  // stopped.
  res.SetPosition(0);
  auto* again = dynamic_cast<TPanel*>(ObjectOfValue(Member(&res, "ReadComponentRes", {Variant(0)})));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Height(), 40);
  again->Free();
  // Only components are written.
  EXPECT_THROW(Member(&stream, "WriteComponent", {ObjectVariant(&res)}), EInvalidCast);
  // Nil is allowed when reading, where it asks for a new component, but there is nothing to write
  // for it.
  EXPECT_THROW(Member(&stream, "WriteComponent", {Variant(0)}), EInvalidCast);
}

} // namespace
