// The picture editor: where a picture is drawn in the frame, and the buttons
// that follow whether a picture is loaded.
#include "objinsp/rpicedit.h"

#include <gtest/gtest.h>

#include "dialogdrive.h"
#include "objinsptest.h"
#include "qx/testsupport.h"
#include "ui/image.h"

using namespace qxinsp;

// The designer registers the family's picture editor for pictures; this one is
// registered where a program wants it, here for the whole test program.
const bool kPicturePropertyRegistered = [] {
  RegisterPropertyEditor(&TPicture::StaticClass()->TypeInfo, "", "",
                         [](int C, const TPropertyEditor* P) { return std::make_unique<TPictureProperty>(C, P); });
  return true;
}();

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

TEST(GraphicEditor, AnImagesEditorOpensThePictureEditorAndOKWritesThePicture) {
  qx::test::ScratchDir dir("graphiceditor");
  TBitmap bmp;
  bmp.SetSize(40, 30);
  TPicture pic;
  pic.SetGraphic(&bmp);
  pic.SaveToFile(dir / "p.bmp");
  insptest::TDesignedForm designed;
  auto* image = new TImage(designed.Form);
  image->SetParent(designed.Form);

  TComponentEditorPtr editor = GetComponentEditor(image, &designed.Designer);
  ASSERT_NE(dynamic_cast<TGraphicEditor*>(editor.get()), nullptr);
  // Cancel leaves the image and the designer alone.
  fwtest::WhenShown<TRPictureEditorDlg>([&](TRPictureEditorDlg* d) {
    d->LoadFile(dir / "p.bmp");
    fwtest::ClickAt(d->CancelButton);
  });
  editor->Edit();
  EXPECT_EQ(image->Picture()->GetGraphic(), nullptr);
  EXPECT_EQ(designed.Designer.ModifiedCount, 0);
  // OK writes the loaded picture into the image.
  fwtest::WhenShown<TRPictureEditorDlg>([&](TRPictureEditorDlg* d) {
    EXPECT_FALSE(d->Clear->Enabled()); // the image's empty picture is what it starts from
    d->LoadFile(dir / "p.bmp");
    fwtest::ClickAt(d->OKButton);
  });
  editor->Edit();
  EXPECT_EQ(image->Picture()->GetWidth(), 40);
  EXPECT_EQ(image->Picture()->GetHeight(), 30);
  EXPECT_EQ(designed.Designer.ModifiedCount, 1);
  // The next edit starts from the image's picture; clearing it reaches the image too.
  fwtest::WhenShown<TRPictureEditorDlg>([&](TRPictureEditorDlg* d) {
    EXPECT_EQ(d->Pic.GetWidth(), 40);
    d->ClearPicture();
    fwtest::ClickAt(d->OKButton);
  });
  editor->Edit();
  EXPECT_EQ(image->Picture()->GetGraphic(), nullptr);
  EXPECT_EQ(designed.Designer.ModifiedCount, 2);
}

TEST(GraphicEditor, ClassesWithoutARegistrationGetTheDefaultEditor) {
  insptest::TDesignedForm designed;
  TComponentEditorPtr editor = GetComponentEditor(designed.Button, &designed.Designer);
  EXPECT_NE(dynamic_cast<TDefaultEditor*>(editor.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TGraphicEditor*>(editor.get()), nullptr);
}

TEST(GraphicEditor, PicturePropertiesShowTheirGraphicsClassAndClearOnEmptyText) {
  insptest::TDesignedForm designed;
  auto* image = new TImage(designed.Form);
  TPropertyEditorPtr picture;
  GetComponentProperties({image}, tkAny, [&](TPropertyEditorPtr E) {
    if (E->GetName() == "Picture") picture = std::move(E);
  });
  ASSERT_NE(dynamic_cast<TPictureProperty*>(picture.get()), nullptr);
  EXPECT_TRUE(picture->GetAttributes().Contains(paDialog));
  EXPECT_EQ(picture->GetValue(), "(None)");
  TBitmap bmp;
  bmp.SetSize(8, 8);
  image->Picture()->SetGraphic(&bmp);
  EXPECT_EQ(picture->GetValue(), "(TBitmap)");
  picture->SetValue("");
  EXPECT_EQ(image->Picture()->GetGraphic(), nullptr);
}
