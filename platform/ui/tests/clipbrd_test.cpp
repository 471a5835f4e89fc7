// The clipboard: text, several formats at once, pictures, component images.
#include <gtest/gtest.h>

#include "ui/clipbrd.h"
#include "ui/menus.h"

TEST(Clipboard, TextAndPrivateFormats) {
  TClipboard* c = Clipboard();
  c->SetAsText("Grüße\r\nline two");
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_EQ(c->AsText(), "Grüße\r\nline two");

  UINT mine = RegisterClipboardFormat("QX Rows");
  EXPECT_EQ(RegisterClipboardFormat("qx rows"), mine); // names ignore case
  EXPECT_GE(mine, 0xC000u);
  // Outside Open each Set replaces the content.
  c->SetBytes(mine, std::string("\x00\x01\x02", 3));
  EXPECT_FALSE(c->HasFormat(CF_TEXT));
  EXPECT_EQ(c->GetBytes(mine), std::string("\x00\x01\x02", 3));
  // Between Open and Close the formats add up.
  c->Open();
  c->SetAsText("both");
  c->SetBytes(mine, "rows");
  c->Close();
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_TRUE(c->HasFormat(mine));
  EXPECT_EQ(c->FormatCount(), 2);
  EXPECT_EQ(c->Formats(1), mine);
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
  deep->SetChecked(true);
  menu->Items()->Add(cut);
  menu->Items()->Add(sub);
  sub->Add(deep);

  Clipboard()->SetComponent(menu);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_COMPONENT));
  EXPECT_EQ(Clipboard()->GetBytes(CF_COMPONENT).substr(0, 4), "TPF0");

  TComponent target(nullptr);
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

  Clipboard()->SetAsText("no component");
  EXPECT_EQ(Clipboard()->GetComponent(&target, nullptr), nullptr);
}
