// The picture editor: where a picture is drawn in the frame, and the buttons
// that follow whether a picture is loaded.
#include "inspector/rpicedit.h"

#include <gtest/gtest.h>

#include "qx/testsupport.h"

using namespace qxinsp;

TEST(PictureEditor, PicturesFitCentredOrAreStretchedFromTheCorner) {
  const TRect frame(10, 20, 210, 220); // 200 x 200
  struct TCase {
    int W, H;
    TRect Want;
  } cases[] = {
      {100, 50, TRect(60, 95, 160, 145)}, // fits: centred
      {400, 100, TRect(10, 20, 210, 70)}, // wider: to the width
      {100, 400, TRect(10, 20, 60, 220)}, // higher: to the height
      {300, 300, TRect(10, 20, 210, 220)},
  };
  for (const TCase& c : cases) EXPECT_EQ(PictureRect(frame, c.W, c.H), c.Want) << c.W << "x" << c.H;
}

TEST(PictureEditor, LoadSaveAndClearFollowThePicture) {
  qx::test::ScratchDir dir("rpicedit");
  auto* ed = new TPictureEditor(nullptr);
  TRPictureEditorDlg* d = ed->Dialog();
  EXPECT_FALSE(d->Save->Enabled());
  EXPECT_FALSE(d->Clear->Enabled());
  TBitmap bmp;
  bmp.SetSize(40, 30);
  TPicture pic;
  pic.SetGraphic(&bmp);
  pic.SaveToFile(dir / "p.bmp");
  d->LoadFile(dir / "p.bmp");
  EXPECT_TRUE(d->Save->Enabled() && d->Clear->Enabled());
  EXPECT_EQ(d->Pic.GetWidth(), 40);
  d->SaveFile(dir / "copy.bmp");
  TPicture back;
  back.LoadFromFile(dir / "copy.bmp");
  EXPECT_EQ(back.GetHeight(), 30);
  EXPECT_THROW(d->LoadFile(dir / "p.unknownkind"), EInvalidGraphic);
  EXPECT_EQ(d->Pic.GetWidth(), 40);
  d->ClearPicture();
  EXPECT_FALSE(d->Save->Enabled());
  EXPECT_EQ(d->Pic.GetGraphic(), nullptr);
  ed->Free();
}
