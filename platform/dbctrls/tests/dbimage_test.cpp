// TDBImage over an in-memory data set: the picture follows the record (or waits for
// LoadPicture), empty and unreadable blobs show nothing, and it is drawn as the control shows it.
#include <gtest/gtest.h>

#include <memory>

#include "db/fields.h"
#include "db/memds.h"
#include "dbctrls/dbimage.h"
#include "ui/forms.h"

namespace {

// A W x H bitmap of one colour, as BMP file bytes.
TBytes BitmapBytes(int W, int H, TColor Color) {
  TBitmap B(W, H);
  B.Canvas()->Brush().SetColor(Color);
  B.Canvas()->FillRect(TRect{0, 0, W, H});
  TBytes Out;
  B.SaveToBytes(Out);
  return Out;
}

TColor PixelAt(TBitmap& B, int X, int Y) { return B.Canvas()->GetPixel(X, Y); }

class DBImage : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr, 0);
    Data = new TMemDataSet(Form);
    Data->FieldDefs()->Add("ID", ftInteger);
    Data->FieldDefs()->Add("PIC", ftBlob);
    Data->CreateDataSet();
    auto Add = [&](int Id, const TBytes& Pic) {
      Data->Append();
      Data->FieldByName("ID")->SetAsInteger(Id);
      if (!Pic.empty()) Data->FieldByName("PIC")->SetAsString(Pic);
      Data->Post();
    };
    Add(1, BitmapBytes(20, 10, clRed));
    Add(2, TBytes());
    Add(3, "BM not a bitmap at all");
    Add(4, BitmapBytes(6, 8, clBlue));
    Source = new TDataSource(Form);
    Source->SetDataSet(Data);
    Image = new TDBImage(Form);
    Image->SetParent(Form);
    Image->SetDataSource(Source);
    Image->SetDataField("PIC");
    Data->First();
  }
  void TearDown() override { Form->Free(); }
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TDataSource* Source = nullptr;
  TDBImage* Image = nullptr;
};

TEST_F(DBImage, ThePictureFollowsTheRecord) {
  // Record by record: the red 20 x 10, nothing for the empty and the unreadable blob, the blue.
  struct {
    int Width, Height;
  } Want[] = {{20, 10}, {0, 0}, {0, 0}, {6, 8}};
  Data->First();
  for (const auto& W : Want) {
    SCOPED_TRACE(Data->FieldByName("ID")->AsInteger());
    EXPECT_TRUE(Image->PictureLoaded());
    EXPECT_EQ(Image->Picture()->GetWidth(), W.Width);
    EXPECT_EQ(Image->Picture()->GetHeight(), W.Height);
    Data->Next();
  }
}

TEST_F(DBImage, WithoutAutoDisplayThePictureWaitsForLoadPicture) {
  Image->SetAutoDisplay(false);
  Data->Last();
  EXPECT_FALSE(Image->PictureLoaded());
  EXPECT_EQ(Image->Picture()->GetGraphic(), nullptr);
  Image->LoadPicture();
  EXPECT_EQ(Image->Picture()->GetWidth(), 6);
  // Back on: the current record's picture at once.
  Data->First();
  Image->SetAutoDisplay(true);
  EXPECT_EQ(Image->Picture()->GetWidth(), 20);
}

TEST_F(DBImage, DrawnCentredStretchedOrClipped) {
  TBitmap Target(40, 40);
  auto Draw = [&](bool Stretch, bool Center) {
    Target.Canvas()->Brush().SetColor(clWhite);
    Target.Canvas()->FillRect(TRect{0, 0, 40, 40});
    Image->SetStretch(Stretch);
    Image->SetCenter(Center);
    Image->DrawPicture(Target.Canvas(), TRect{0, 0, 40, 40});
  };
  Draw(false, true); // 20 x 10 centred: 10..30 across, 15..25 down
  EXPECT_EQ(PixelAt(Target, 20, 20), clRed);
  EXPECT_EQ(PixelAt(Target, 5, 20), clWhite);
  EXPECT_EQ(PixelAt(Target, 20, 12), clWhite);
  Draw(false, false); // at the top left
  EXPECT_EQ(PixelAt(Target, 2, 2), clRed);
  EXPECT_EQ(PixelAt(Target, 25, 2), clWhite);
  Draw(true, false); // the whole rectangle
  EXPECT_EQ(PixelAt(Target, 38, 38), clRed);
}

} // namespace
