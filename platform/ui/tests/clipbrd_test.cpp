// The clipboard: text, several formats at once, pictures, component images.
#include <gtest/gtest.h>

#include "ui/clipbrd.h"
#include "ui/menus.h"
#include "uiprivate.h"

// Exercises TClipboard in two settings: the first three tests go through the shared Clipboard()
// instance, the last two build their own object over TFakeClipboard, an in-memory backend that
// counts what reaches it. Content set through the clipboard object is handed to the backend as one
// TClipboardContent, at once when nothing is open and at the outermost Close otherwise. Reads are
// then compared with what was stored. The shared instance keeps its content from one test to the
// next, so a test sets what it reads first.
TEST(Clipboard, TextAndPrivateFormats) {
  TClipboard* c = Clipboard();
  c->SetAsText("Grüße\r\nline two");
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_EQ(c->AsText(), "Grüße\r\nline two");

  UINT mine = RegisterClipboardFormat("QX Rows");
  EXPECT_EQ(RegisterClipboardFormat("qx rows"), mine); // names ignore case
  // Registered formats start at 0xC000, which keeps them apart from predefined numbers such as
  // CF_TEXT.
  EXPECT_GE(mine, 0xC000u);
  // Outside Open each Set replaces the content.
  c->SetBytes(mine, std::string("\x00\x01\x02", 3));
  EXPECT_FALSE(c->HasFormat(CF_TEXT));
  // The length 3 is given explicitly because the data begins with a zero byte; built from the
  // literal alone the string would be empty and the comparison would prove nothing.
  EXPECT_EQ(c->GetBytes(mine), std::string("\x00\x01\x02", 3));
  // Between Open and Close the formats add up.
  c->Open();
  c->SetAsText("both");
  c->SetBytes(mine, "rows");
  c->Close();
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_TRUE(c->HasFormat(mine));
  EXPECT_EQ(c->FormatCount(), 2);
  // Text was set first and is at index 0, so the private format is at index 1.
  EXPECT_EQ(c->Formats(1), mine);
  // 0xBEEF lies below the registered range and was not registered, so storing bytes under it
  // throws instead of creating a format.
  EXPECT_THROW(c->SetBytes(0xBEEF, "x"), EInvalidOperation);
  c->Clear();
  EXPECT_FALSE(c->HasFormat(CF_TEXT));
  EXPECT_EQ(c->AsText(), "");
}

TEST(Clipboard, Bitmap) {
  TBitmap b(8, 6);
  b.Canvas()->Brush().SetColor(clTeal);
  b.Canvas()->FillRect(Rect(0, 0, 8, 6));
  Clipboard()->SetBitmap(&b);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  // Starts without a size, so the 8 checked below can only come from GetBitmap.
  TBitmap got;
  ASSERT_TRUE(Clipboard()->GetBitmap(&got));
  EXPECT_EQ(got.GetWidth(), 8);
  EXPECT_EQ(got.Canvas()->GetPixel(3, 3), clTeal);
}

TEST(Clipboard, ComponentImageRoundTrip) {
  TComponent form(nullptr);
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Popup1");
  menu->SetAutoPopup(false);
  auto* cut = new TMenuItem(&form);
  cut->SetName("Cut1");
  cut->SetCaption("Cu&t");
  cut->SetShortCut(TShortCut('X' | scCtrl));
  auto* sub = new TMenuItem(&form);
  sub->SetName("More1");
  sub->SetCaption("More");
  auto* deep = new TMenuItem(&form);
  deep->SetName("Deep1");
  deep->SetCaption("Deep");
  // This item sits two levels down, so its Checked state survives only if the stream carries
  // submenus recursively.
  deep->SetChecked(true);
  menu->Items()->Add(cut);
  menu->Items()->Add(sub);
  sub->Add(deep);

  Clipboard()->SetComponent(menu);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_COMPONENT));
  // TPF0 is the signature that opens a component stream in binary form.
  EXPECT_EQ(Clipboard()->GetBytes(CF_COMPONENT).substr(0, 4), "TPF0");

  TComponent target(nullptr);
  // The first argument becomes the owner of the new component; a popup menu needs no parent, hence
  // the null.
  TComponent* got = Clipboard()->GetComponent(&target, nullptr);
  ASSERT_NE(got, nullptr);
  auto* copy = dynamic_cast<TPopupMenu*>(got);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Owner(), &target);
  EXPECT_EQ(copy->Name(), "Popup1");
  EXPECT_FALSE(copy->AutoPopup());
  ASSERT_EQ(copy->Items()->Count(), 2);
  EXPECT_EQ(copy->Items()->Items(0)->Caption(), "Cu&t");
  EXPECT_EQ(copy->Items()->Items(0)->ShortCut(), TShortCut('X' | scCtrl));
  ASSERT_EQ(copy->Items()->Items(1)->Count(), 1);
  EXPECT_TRUE(copy->Items()->Items(1)->Items(0)->Checked());

  // Outside Open the text replaces the component image, so GetComponent finds nothing and returns
  // null.
  Clipboard()->SetAsText("no component");
  EXPECT_EQ(Clipboard()->GetComponent(&target, nullptr), nullptr);
}

// The clipboard object over a recording store: what reaches the system clipboard, and when.
namespace {
// Keeps the last published content and answers reads from it, so a test sees what the clipboard
// object handed over. The filled flag tells a published but empty content from a cleared store,
// which held alone cannot do.
struct TFakeClipboard : TClipboardBackend {
  TClipboardContent held;
  bool filled = false;
  int publishes = 0, clears = 0;
  void Publish(TClipboardContent Content) override {
    held = std::move(Content);
    filled = true;
    ++publishes;
  }
  void Clear() override {
    held = TClipboardContent();
    filled = false;
    ++clears;
  }
  bool HasText() const override { return held.HasText; }
  std::string Text() const override { return held.Text; }
  bool HasPicture() const override { return !held.Picture.Empty(); }
  bool Picture(TPixelBuffer& Pixels) const override {
    // The output is overwritten even when there is no picture; the result tells the caller whether
    // it is usable.
    Pixels = held.Picture;
    return !Pixels.Empty();
  }
  std::vector<std::string> DataTypes() const override {
    std::vector<std::string> types;
    for (auto& d : held.Data) types.push_back(d.first);
    return types;
  }
  // An entry with no bytes counts as absent, since presence is judged by the data itself.
  bool HasData(const std::string& Type) const override { return !Data(Type).empty(); }
  std::string Data(const std::string& Type) const override {
    for (auto& d : held.Data)
      if (d.first == Type) return d.second;
    return "";
  }
};
} // namespace

TEST(Clipboard, NestedOpenPublishesOnceAtTheOuterClose) {
  auto owned = std::make_unique<TFakeClipboard>();
  // The clipboard takes ownership of the backend, so this raw pointer is valid only as long as c
  // lives.
  TFakeClipboard* fake = owned.get();
  TClipboard c(std::move(owned));
  UINT rows = RegisterClipboardFormat("Nested Rows");

  c.Close(); // unbalanced: nothing happens
  c.Open();
  c.Close(); // nothing set: the system clipboard is left alone
  EXPECT_EQ(fake->publishes + fake->clears, 0);

  c.Open();
  c.Open();
  c.SetAsText("a");
  c.SetBytes(rows, "first");
  c.SetBytes(rows, "second"); // the same format again keeps its last bytes
  // Two Opens need two Closes: this one brings the depth from 2 to 1 and publishes nothing, the
  // next brings it to 0 and publishes once.
  c.Close();
  EXPECT_EQ(fake->publishes, 0);
  c.Close();
  EXPECT_EQ(fake->publishes, 1);
  EXPECT_EQ(fake->clears, 0);
  // Text has its own field in the content, so Data holds just the one private format even though
  // it was set twice.
  ASSERT_EQ(fake->held.Data.size(), 1u);
  EXPECT_EQ(c.GetBytes(rows), "second");
  EXPECT_EQ(c.AsText(), "a");

  // Clearing inside Open hands over an empty content at Close; outside it clears at once.
  c.Open();
  c.Clear();
  EXPECT_EQ(fake->publishes, 1);
  c.Close();
  EXPECT_EQ(fake->publishes, 2);
  // Still set, which shows that the empty content came through Publish and not through Clear.
  EXPECT_TRUE(fake->filled);
  EXPECT_EQ(c.FormatCount(), 0);
  c.SetAsText("b");
  c.Clear();
  EXPECT_EQ(fake->clears, 1);
  EXPECT_FALSE(c.HasFormat(CF_TEXT));

  // A picture travels as the bitmap's pixels and comes back at its size.
  TBitmap b(3, 2);
  // The last pixel of a 3 by 2 picture: swapped sides or rows in the wrong order would not bring
  // red back to (2, 1).
  b.Canvas()->SetPixel(2, 1, clRed);
  c.SetBitmap(&b);
  EXPECT_EQ(fake->held.Picture.Width, 3);
  TBitmap got;
  ASSERT_TRUE(c.GetBitmap(&got));
  EXPECT_EQ(got.GetHeight(), 2);
  EXPECT_EQ(got.Canvas()->GetPixel(2, 1), clRed);
}

TEST(Clipboard, PrivateFormatNamesRoundTrip) {
  auto owned = std::make_unique<TFakeClipboard>();
  TFakeClipboard* fake = owned.get();
  TClipboard c(std::move(owned));
  UINT mine = RegisterClipboardFormat("Délai Rows");
  c.SetBytes(mine, "x");
  ASSERT_EQ(fake->held.Data.size(), 1u);
  // The data type is a fixed prefix followed by the format name in lower case, so "Délai Rows"
  // ends in "délai rows".
  EXPECT_EQ(fake->held.Data[0].first, "application/x-qx-délai rows");

  // What another program put there: our private types map back to formats, others are not listed.
  fake->held.Data = {{"text/html", "<b>"}, {"application/x-qx-délai rows", "1"}, {"application/x-qx-elsewhere", "2"}};
  fake->held.HasText = true;
  // Text plus the two prefixed types make three; text/html is skipped.
  ASSERT_EQ(c.FormatCount(), 3);
  EXPECT_EQ(c.Formats(0), UINT(CF_TEXT));
  EXPECT_EQ(c.Formats(1), mine);
  // This name was not registered in the test; listing the type yields a format number whose name
  // is the part after the prefix.
  EXPECT_EQ(ClipboardFormatName(c.Formats(2)), "elsewhere");
  EXPECT_EQ(c.GetBytes(c.Formats(2)), "2");
  EXPECT_EQ(ClipboardFormatName(0xBEEF), "");
}
