// Pictures in form images: a menu item's bitmap and an image list's images round-trip through
// the binary and the text form, with their pixels and transparency.
#include "ui/imglist.h"
#include "ui/menus.h"
#include "rtl/filer.h"
#include "uitest.h"

namespace {
struct FreeIt {
  void operator()(TComponent* c) const { c->Free(); }
};

std::unique_ptr<TComponent, FreeIt> RoundTrip(TComponent* c, std::string* text = nullptr) {
  TMemoryStream ms;
  WriteComponentToStream(&ms, c);
  if (text) {
    ms.SetPosition(0);
    TMemoryStream t;
    ObjectBinaryToText(&ms, &t);
    text->assign(static_cast<const char*>(t.Memory()), size_t(t.Size()));
    // Back from the text form, as a form file would be read.
    t.SetPosition(0);
    TMemoryStream b;
    ObjectTextToBinary(&t, &b);
    b.SetPosition(0);
    return std::unique_ptr<TComponent, FreeIt>(ReadComponentFromStream(&b, nullptr));
  }
  ms.SetPosition(0);
  return std::unique_ptr<TComponent, FreeIt>(ReadComponentFromStream(&ms, nullptr));
}

void Paint(TBitmap* b, int w, int h, TColor back, TColor mark) {
  b->SetSize(w, h);
  b->Canvas()->Brush().SetColor(back);
  b->Canvas()->FillRect(Rect(0, 0, w, h));
  b->Canvas()->Brush().SetColor(mark);
  b->Canvas()->FillRect(Rect(2, 2, w / 2, h / 2));
}
} // namespace

TEST(ImageStreams, MenuItemBitmap) {
  InitApplication();
  TMenuItem item(nullptr);
  item.SetName("mnuSave");
  item.SetCaption("&Save");
  Paint(item.Bitmap(), 16, 15, clOlive, clBlue);
  std::string text;
  auto copy = RoundTrip(&item, &text);
  EXPECT_NE(text.find("Bitmap.Data = {"), std::string::npos) << text;
  auto* c = dynamic_cast<TMenuItem*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->HasBitmap());
  EXPECT_EQ(c->Bitmap()->GetWidth(), 16);
  EXPECT_EQ(c->Bitmap()->GetHeight(), 15);
  EXPECT_EQ(c->Bitmap()->Canvas()->GetPixel(3, 3), clBlue);
  EXPECT_EQ(c->Bitmap()->Canvas()->GetPixel(12, 12), clOlive);
  EXPECT_EQ(c->Caption(), "&Save");

  // An item without a picture writes none and reads back without one.
  TMenuItem plain(nullptr);
  plain.SetCaption("Plain");
  std::string plainText;
  auto p = RoundTrip(&plain, &plainText);
  EXPECT_EQ(plainText.find("Bitmap"), std::string::npos);
  EXPECT_FALSE(static_cast<TMenuItem*>(p.get())->HasBitmap());
  // Setting the property copies; nil clears.
  plain.SetBitmap(item.Bitmap());
  EXPECT_TRUE(plain.HasBitmap());
  EXPECT_NE(plain.Bitmap(), item.Bitmap());
  plain.SetBitmap(nullptr);
  EXPECT_FALSE(plain.HasBitmap());
}

TEST(ImageStreams, ImageListImages) {
  InitApplication();
  TImageList list(nullptr);
  list.SetName("ImageList1");
  list.SetWidth(12);
  list.SetHeight(10);
  TBitmap strip;
  strip.SetSize(36, 10);
  const TColor colours[] = {clRed, clLime, clNavy};
  for (int i = 0; i < 3; ++i) {
    strip.Canvas()->Brush().SetColor(colours[i]);
    strip.Canvas()->FillRect(Rect(i * 12, 0, i * 12 + 12, 10));
  }
  strip.Canvas()->Brush().SetColor(clFuchsia);
  strip.Canvas()->FillRect(Rect(0, 0, 3, 3)); // a see-through corner in the first image
  EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
  ASSERT_EQ(list.Count(), 3);

  TBytes before;
  list.WriteImageData(before);
  for (bool viaText : {false, true}) {
    std::string text;
    auto copy = RoundTrip(&list, viaText ? &text : nullptr);
    auto* c = dynamic_cast<TImageList*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width(), 12);
    EXPECT_EQ(c->Height(), 10);
    ASSERT_EQ(c->Count(), 3);
    TBytes after;
    c->WriteImageData(after);
    EXPECT_EQ(after, before); // pixels and transparency unchanged, the layout stable
    if (viaText) EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
  }
  // The layout: a fixed header, then 32-bit pixels.
  ASSERT_EQ(before.size(), 20u + 3u * 12u * 10u * 4u);
  EXPECT_EQ(before.substr(0, 4), "QXIL");
  auto pixel = [&](int image, int x, int y) {
    size_t at = 20 + size_t(image) * 480 + size_t(y * 12 + x) * 4;
    return uint32_t(uint8_t(before[at])) | uint32_t(uint8_t(before[at + 1])) << 8 |
           uint32_t(uint8_t(before[at + 2])) << 16 | uint32_t(uint8_t(before[at + 3])) << 24;
  };
  EXPECT_EQ(pixel(0, 0, 0) >> 24, 0u);    // transparent
  EXPECT_EQ(pixel(0, 5, 5), 0xFFFF0000u); // red, opaque
  EXPECT_EQ(pixel(2, 5, 5), 0xFF000080u); // navy

  // Damaged data is refused and leaves the list as it was.
  const TBytes bad[] = {"", "QXIL", before.substr(0, before.size() - 1), "XXIL" + before.substr(4),
                        before.substr(0, 4) + std::string("\x02\0\0\0", 4) + before.substr(8)};
  for (const TBytes& b : bad) {
    EXPECT_THROW(list.ReadImageData(b), EInvalidGraphic);
    EXPECT_EQ(list.Count(), 3);
  }
  // An empty list writes no images at all.
  TImageList empty(nullptr);
  std::string text;
  auto e = RoundTrip(&empty, &text);
  EXPECT_EQ(text.find("Bitmap"), std::string::npos);
  EXPECT_EQ(static_cast<TImageList*>(e.get())->Count(), 0);
}
