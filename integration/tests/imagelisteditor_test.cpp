// The image list's editor offscreen over BMP and ICO files that ImageMagick makes:
// how each file is fitted, the split question, colours changed afterwards,
// reordering, deleting, and what OK, Apply and Cancel leave in the component.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controlstest.h"
#include "forms/qximagelist.h"
#include "integration/imagelisteditor.h"
#include "ui/dialogs.h"
#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxintegration;
using controlstest::TWhileModal;

// Answers the file dialog with Files and each question with the next answer.
struct TAnswers {
  // Paths joined by line ends, handed back as the value of an "open" request.
  std::string Files;
  std::vector<int> Replies;
  std::vector<std::string> Questions;
  // Initialised before the constructor body installs the new hook, so it holds the hook that was
  // in force earlier. Nested instances must therefore end in reverse order.
  TDialogHook Previous = DialogHook;
  TAnswers() {
    // The hook captures this, so the object has to stay in place for as long as dialogs can be
    // asked for.
    DialogHook = [this](TDialogRequest& R) {
      if (R.Kind == "open") {
        R.Value = Files;
        return int(mrOk);
      }
      Questions.push_back(R.Text);
      // With the replies used up, a question gets its own cancel result instead of waiting, and it
      // is still recorded, so a test that counts Questions notices an extra one.
      if (Replies.empty()) return R.CancelResult;
      int a = Replies.front();
      Replies.erase(Replies.begin());
      return a;
    };
  }
  ~TAnswers() { DialogHook = Previous; }
};

// Reads one pixel of an image through a temporary bitmap that GetBitmap fills; X and Y count from
// the image's top left corner.
TColor PixelOf(TCustomImageList* List, int Index, int X, int Y) {
  TBitmap b;
  List->GetBitmap(Index, &b);
  return b.Canvas()->GetPixel(X, Y);
}

// The picture files are made once for the whole suite and only read by the tests; the form and its
// list are new for each test. The form owns the list, so freeing the form in TearDown is enough.
class ImageListEditor : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitApplication();
    // The process id in the name keeps runs started at the same time in one directory from
    // deleting each other's files.
    Dir = std::filesystem::current_path() / ("imagelisteditor-files-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const std::string d = Dir.string();
    const std::string cmds[] = {
        "convert -size 48x16 xc:blue BMP3:" + d + "/wide.bmp",
        "convert -size 20x48 gradient:red-yellow BMP3:" + d + "/tall.bmp",
        "convert -size 8x8 xc:lime -fill white -draw 'point 0,7' BMP3:" + d + "/small.bmp",
        "convert -size 20x8 xc:blue BMP3:" + d + "/short.bmp",
        "convert -size 16x16 xc:navy BMP3:" + d + "/exact.bmp",
        "convert -size 32x32 xc:blue " + d + "/icon.ico",
    };
    for (const std::string& c : cmds) ASSERT_EQ(std::system(c.c_str()), 0) << c;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Dir); }
  static std::string Files(std::initializer_list<const char*> Names) {
    std::string out;
    for (const char* n : Names) out += (out.empty() ? "" : "\n") + (Dir / n).string();
    return out;
  }
  void SetUp() override {
    Form = NewObject<TForm>(nullptr);
    Form->SetName("Form1");
    List = new qxforms::TQXImageList(Form);
    List->SetName("ImageList1");
    List->SetWidth(16);
    List->SetHeight(16);
  }
  void TearDown() override { Form->Free(); }
  // The caller frees the dialog, and does so before TearDown frees the list it works on.
  TQXCEImglist* NewDialog() { return new TQXCEImglist("t", {"clRed", "clBlue", "clLime"}, List, nullptr); }
  static inline std::filesystem::path Dir;
  TForm* Form = nullptr;
  qxforms::TQXImageList* List = nullptr;
};

TEST_F(ImageListEditor, FitCodesAndPieces) {
  struct {
    // Height comes before Width, as in the calls below. Except for code 0, which counts as one
    // piece, Pieces equals the whole tiles down times those across: 48 high and 20 wide gives 3 *
    // 1 = 3, 32 by 32 gives 2 * 2 = 4, and 8 high gives 0 * 1 = 0.
    int Height, Width, Code, Pieces;
  } cases[] = {{16, 16, 1, 1}, {16, 48, 2, 3}, {48, 20, 3, 3}, {20, 48, 4, 3},
               {8, 20, 3, 0},  {10, 20, 0, 1}, {32, 32, 2, 4}};
  for (auto c : cases) {
    EXPECT_EQ(FitCode(c.Height, c.Width, 16, 16), c.Code) << c.Height << "x" << c.Width;
    EXPECT_EQ(FitPieces(c.Code, c.Height, c.Width, 16, 16), c.Pieces) << c.Height << "x" << c.Width;
  }
}

TEST_F(ImageListEditor, EachFileIsFittedByItsSizeAndLargeOnesCanBeCut) {
  TQXCEImglist* d = NewDialog();
  EXPECT_FALSE(d->BtnDelete->Enabled());
  EXPECT_FALSE(d->BtnApply->Enabled());
  TAnswers answers;
  answers.Files = Files({"wide.bmp", "tall.bmp", "short.bmp", "icon.ico", "small.bmp"});
  // One reply is enough because only tall.bmp leads to a question; wide.bmp is also larger than
  // the list on one side but is stretched without asking.
  answers.Replies = {mrYes};
  d->BtnAdd->Click();
  ASSERT_EQ(answers.Questions.size(), 1u);
  EXPECT_EQ(answers.Questions[0],
            "Bitmap dimensions for tall.bmp are greater than imagelist dimensions. "
            "Separate into 3 separate btimaps?");
  // wide: stretched; tall: three crops cut from the top down; short (one side fits,
  // smaller): stretched, not dropped; icon: no option; small: centred.
  ASSERT_EQ(d->ImageCount(), 7);
  // Seven records from five files: 0 is wide, 1 to 3 are the pieces of tall, 4 is short, 5 the
  // icon and 6 small.
  const int options[] = {ifStretch, ifCrop, ifCrop, ifCrop, ifStretch, ifNone, ifCenter};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d->Record(i).Option, options[i]) << i;
  // The gradient runs down the 48 rows, so the first and third pieces, each 16 high, start in
  // different colours.
  EXPECT_NE(PixelOf(d->Working(), 1, 0, 0), PixelOf(d->Working(), 3, 0, 0)); // different pieces of the gradient
  EXPECT_EQ(d->ListView->Items()->Item(6)->Caption(), "6");
  EXPECT_TRUE(d->BtnDelete->Enabled());
  EXPECT_TRUE(d->BtnApply->Enabled());
  // The small picture is shown with its fill colour, which can be changed.
  EXPECT_TRUE(d->CboFillColor->Enabled());
  EXPECT_EQ(d->RgpOption->ItemIndex(), ifCenter);
  // small.bmp is lime except for one white point at 0,7, its bottom left corner, which is where
  // this fill colour comes from.
  EXPECT_EQ(d->CboFillColor->Text(), "clWhite"); // the corner colour
  // An 8x8 picture centred in 16x16 starts at (16 - 8) / 2 = 4 and covers 4 to 11, so 8,8 lies in
  // the picture and 0,0 in the filled margin.
  EXPECT_EQ(PixelOf(d->Working(), 6, 8, 8), clLime);
  d->CboFillColor->SetText("clRed");
  // Called directly, so the check does not depend on SetText raising the change event.
  d->CboFillColorChange(nullptr);
  EXPECT_EQ(d->Record(6).Fill, clRed);
  EXPECT_EQ(PixelOf(d->Working(), 6, 0, 0), clRed);
  EXPECT_EQ(PixelOf(d->Working(), 6, 8, 8), clLime);
  // The icon: no options to change.
  d->ShowImage(5);
  EXPECT_FALSE(d->RgpOption->Enabled());
  EXPECT_EQ(d->RgpOption->ItemIndex(), -1);
  EXPECT_EQ(d->CboTransparentColor->Text(), "ClNone");
  d->Free();
}

TEST_F(ImageListEditor, NoToAllStretchesTheRestAndADismissedQuestionStopsTheBatch) {
  TQXCEImglist* d = NewDialog();
  {
    TAnswers answers;
    answers.Files = Files({"tall.bmp", "exact.bmp", "tall.bmp"});
    // One answer has to serve both copies of tall.bmp; a second question would find no reply and
    // be cancelled.
    answers.Replies = {mrNoToAll};
    d->BtnAdd->Click();
    EXPECT_EQ(answers.Questions.size(), 1u);
    ASSERT_EQ(d->ImageCount(), 3);
    // exact.bmp is stretched here as well, although without this answer it is added as ifCrop, as
    // the dragging test shows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d->Record(i).Option, ifStretch) << i;
  }
  {
    TAnswers answers;
    answers.Files = Files({"tall.bmp", "exact.bmp"});
    answers.Replies = {mrCancel};
    d->BtnAdd->Click(); // the question dismissed: nothing more
    EXPECT_EQ(answers.Questions.size(), 1u);
    // Still the three images of the first batch: exact.bmp, which follows the dismissed question,
    // is not added either.
    EXPECT_EQ(d->ImageCount(), 3);
  }
  d->Free();
}

TEST_F(ImageListEditor, DraggingMovesAnImageWithItsSettingsAndDeletingTheLastDisablesTheButtons) {
  TQXCEImglist* d = NewDialog();
  TAnswers answers;
  answers.Files = Files({"exact.bmp", "wide.bmp", "small.bmp", "icon.ico"});
  d->BtnAdd->Click();
  ASSERT_EQ(d->ImageCount(), 4);
  const int before[] = {ifCrop, ifStretch, ifCenter, ifNone};
  const TColor first = PixelOf(d->Working(), 0, 5, 5);
  d->MoveImage(0, 3);
  // Moving 0 to 3 shifts the images between down by one place, giving wide, small, icon, exact.
  const int after[] = {before[1], before[2], before[3], before[0]};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->Record(i).Option, after[i]) << i;
  EXPECT_EQ(PixelOf(d->Working(), 3, 5, 5), first);
  EXPECT_EQ(d->ListView->Items()->Item(3)->Caption(), "3");
  // Nothing selected: the last image goes; then the rest one by one.
  for (int i = 0; i < d->ListView->Items()->Count(); ++i) d->ListView->Items()->Item(i)->SetSelected(false);
  d->BtnDelete->Click();
  EXPECT_EQ(d->ImageCount(), 3);
  // exact.bmp was last after the move, so its removal leaves the icon, the one with ifNone, at the
  // end.
  EXPECT_EQ(d->Record(2).Option, ifNone);
  while (d->ImageCount() > 0) d->BtnDelete->Click();
  EXPECT_FALSE(d->BtnDelete->Enabled());
  EXPECT_FALSE(d->BtnApply->Enabled());
  EXPECT_EQ(d->ListView->Items()->Count(), 0);
  d->Free();
}

TEST_F(ImageListEditor, OkAndApplyWriteTheComponentCancelDoesNot) {
  TComponentEditorPtr editor = std::make_unique<TQXImageListEditor>(List, nullptr);
  struct TRun {
    const char* Button; // "ok", "cancel", "apply-cancel"
    // The runs share one component, so the counts build on each other: cancel leaves 0, apply adds
    // 1 that the later Cancel does not take back, and OK adds another to make 2.
    int Count;          // images in the component afterwards
  } runs[] = {{"cancel", 0}, {"apply-cancel", 1}, {"ok", 2}};
  for (const TRun& run : runs) {
    TAnswers answers;
    answers.Files = Files({"exact.bmp"});
    int shown = 0;
    // Set up before Edit, which creates the dialog itself; the step therefore has to look for it
    // among the screen's visible forms.
    TWhileModal step([&] {
      TQXCEImglist* d = nullptr;
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TQXCEImglist*>(Screen->Forms(i)); f && f->Visible()) d = f;
      // A failure here leaves only the lambda, not the test; shown then stays 0 and the check
      // after Edit fails too.
      ASSERT_NE(d, nullptr);
      ++shown;
      EXPECT_EQ(d->Caption(), "Form1.ImageList1 ImageList");
      EXPECT_GT(d->CboTransparentColor->Items()->Count(), 16);
      d->BtnAdd->Click();
      const std::string b = run.Button;
      if (b == "apply-cancel") {
        d->BtnApply->Click();
        EXPECT_FALSE(d->BtnApply->Enabled());
      }
      (b == "ok" ? d->BtnOK : d->BtnCancel)->Click();
    });
    editor->Edit();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(List->Count(), run.Count) << run.Button;
  }
}

} // namespace
