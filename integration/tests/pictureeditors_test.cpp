// The picture editors through their modal loops offscreen, over BMP, ICO and JPEG
// files that ImageMagick makes: what the dialog shows, what OK writes, that Cancel
// changes nothing; the glyph, icon and image file name editors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "controlstest.h"
#include "forms/qxbutton.h"
#include "forms/qximage.h"
#include "forms/qxmenus.h"
#include "integration/pictureeditors.h"
#include "qx/testsupport.h"
#include "ui/image.h"
#include "ui/menus.h"
#include "ui/shape.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxintegration;
using controlstest::TWhileModal;

// Builds the editor by hand for a selection of one component, so a test chooses the editor class
// itself. The property entry goes into slot 0 before Initialize runs, and Property has to name a
// published property of Instance.
template <class E>
std::unique_ptr<E> EditorOf(TPersistent* Instance, const char* Property) {
  auto e = std::make_unique<E>(1);
  e->SetPropEntry(0, Instance, GetPropInfo(Instance, Property));
  e->Initialize();
  return e;
}

// The editors create their dialog inside Edit and hand out no pointer, so a modal step finds it
// among the screen's forms. A form that exists but is not shown is passed over; null means no
// image dialog is up.
TQXImageEditorDlg* ShownEditor() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<TQXImageEditorDlg*>(Screen->Forms(i)); f && f->Visible()) return f;
  return nullptr;
}

// Answers the file dialogs with the next file name ("" cancels) and records messages.
struct TFileAnswers {
  std::vector<std::string> Files;
  std::vector<std::string> Messages;
  // The hook that was there before, put back by the destructor, so the object's scope bounds the
  // time its answers apply.
  TDialogHook Previous;
  TFileAnswers() : Previous(DialogHook) {
    // The hook holds this object's address, so the object has to stay in place while dialogs can
    // open.
    DialogHook = [this](TDialogRequest& R) {
      // A message takes its default result and uses up no file name, so an error shown between two
      // file dialogs leaves the list in step.
      if (R.Kind == "message") {
        Messages.push_back(R.Text);
        return R.DefaultResult;
      }
      // An empty list and an empty first name both cancel. The empty name is used up by doing so:
      // with {"", "a.bmp"} the first dialog is cancelled and the second gets a.bmp.
      if (Files.empty() || Files.front().empty()) {
        if (!Files.empty()) Files.erase(Files.begin());
        return int(mrCancel);
      }
      // Copied into the request before the erase destroys the string.
      R.Value = Files.front();
      Files.erase(Files.begin());
      return int(mrOk);
    };
  }
  ~TFileAnswers() { DialogHook = Previous; }
};

class PictureEditors : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitApplication();
    RegisterPictureEditors();
    // Under the build folder the test runs in, one folder per process (ctest runs them side by side).
    Dir = std::filesystem::current_path() / ("pictureeditors-files-" + std::to_string(::getpid()));
    // Process numbers come round again, so a folder of an earlier run may still be there.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const std::string d = Dir.string();
    // Each picture has a width of its own (300, 32, 100), which lets the tests tell from the width
    // alone which one is loaded.
    const std::string cmds[] = {
        "convert -size 300x200 xc:red BMP3:" + d + "/wide.bmp",
        "convert -size 32x32 xc:blue " + d + "/blue.ico",
        "convert -size 100x50 xc:green " + d + "/small.jpg",
    };
    for (const std::string& c : cmds) ASSERT_EQ(std::system(c.c_str()), 0) << c;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Dir); }
  static std::string File(const char* Name) { return (Dir / Name).string(); }
  // Shared by the whole suite; what a test saves, such as copy.jpg, stays there until the suite
  // ends.
  static inline std::filesystem::path Dir;
};

TEST_F(PictureEditors, ThePictureIsDrawnAtItsSizeCentredOrScaledIntoTheFrame) {
  auto* d = new TQXImageEditorDlg(nullptr);
  EXPECT_EQ(d->Caption(), "Picture Editor");
  EXPECT_EQ(d->ClientWidth(), 246);
  EXPECT_EQ(d->Frame(), TRect(6, 7, 159, 160));
  // The frame is 153 by 153. 300x200 gets the full width and 200 * 153 / 300 = 102 of height, so
  // its bottom is 7 + 102 = 109; a scaled picture starts at the frame's top left corner. 100x50 is
  // centred: left 6 + (153 - 100) / 2 = 32, top 7 + (153 - 50) / 2 = 58, with halves rounded down.
  struct TCase {
    int W, H;
    TRect Drawn;
  } cases[] = {
      {300, 200, TRect(6, 7, 159, 109)},  // wider: the frame's width, height in proportion
      {200, 300, TRect(6, 7, 108, 160)},  // taller: the frame's height
      {100, 50, TRect(32, 58, 132, 108)}, // fits: its own size, centred
      {153, 153, TRect(6, 7, 159, 160)},
  };
  for (const TCase& c : cases) {
    d->Pic.Bitmap()->SetSize(c.W, c.H);
    EXPECT_EQ(d->PictureRect(), c.Drawn) << c.W << "x" << c.H;
  }
  d->Free();
}

TEST_F(PictureEditors, APictureLoadedAndOkStoredCancelKeepsTheOld) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* image = new TImage(form);
  auto prop = EditorOf<TQXImageProperty>(image, "Picture");
  EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
  EXPECT_EQ(prop->GetValue(), "[None]");
  // Cancel goes first: it leaves the property empty, so the OK round also opens with Save and
  // Clear disabled.
  for (bool ok : {false, true}) {
    TFileAnswers answers;
    answers.Files = {File("wide.bmp")};
    int shown = 0;
    // Set up before Edit, which does not return until the dialog is closed; the step runs inside
    // that modal loop and has to close it with a button.
    TWhileModal step([&] {
      TQXImageEditorDlg* d = ShownEditor();
      ASSERT_NE(d, nullptr);
      ++shown;
      EXPECT_FALSE(d->Save->Enabled());
      EXPECT_FALSE(d->Clear->Enabled());
      d->Load->Click();
      EXPECT_EQ(d->FileName, File("wide.bmp"));
      EXPECT_EQ(d->Pic.GetWidth(), 300);
      EXPECT_TRUE(d->Save->Enabled());
      EXPECT_TRUE(d->Clear->Enabled());
      (ok ? d->OKButton : d->CancelButton)->Click();
    });
    prop->Edit();
    // A failed ASSERT in the step leaves only the lambda, so the count shows here that the step
    // got past finding the dialog.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prop->GetValue(), ok ? "(TBitmap)" : "[None]");
  }
  EXPECT_EQ(image->Picture()->GetHeight(), 200);
  // Text cannot describe a picture: a non-empty value leaves it alone, and the empty one clears
  // it.
  prop->SetValue("anything");
  EXPECT_EQ(prop->GetValue(), "(TBitmap)");
  prop->SetValue("");
  EXPECT_EQ(prop->GetValue(), "[None]");
  form->Free();
}

TEST_F(PictureEditors, SaveWritesTheFileAndAFailureKeepsTheDialogAsItWas) {
  auto* d = new TQXImageEditorDlg(nullptr);
  d->Pic.LoadFromFile(File("small.jpg"));
  d->FileName = File("small.jpg");
  // The picture and name were set directly, not through Load, so the buttons have to be brought up
  // to date by hand.
  d->UpdateButtons();
  TFileAnswers answers;
  // The first name lies in a folder that does not exist and makes the save fail; the second is
  // taken by the next click.
  answers.Files = {"/nonexistent-folder/copy.jpg", File("copy")};
  d->Save->Click();
  ASSERT_EQ(answers.Messages.size(), 1u);
  EXPECT_EQ(d->FileName, File("small.jpg"));
  EXPECT_EQ(d->SaveDialog->Filter, GraphicFilterOf("TJPEGImage"));
  d->Save->Click();
  EXPECT_EQ(d->FileName, File("copy.jpg")); // the class's extension added
  TPicture back;
  back.LoadFromFile(File("copy.jpg"));
  EXPECT_EQ(back.GetWidth(), 100);
  d->Clear->Click();
  EXPECT_TRUE(d->FileName.empty());
  EXPECT_FALSE(d->Save->Enabled());
  EXPECT_FALSE(d->Clear->Enabled());
  d->Free();
}

TEST_F(PictureEditors, AGraphicEditedIntoAnotherClassIsRefused) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* item = new qxforms::TQXMenuItem(form);
  // A glyph with a size gives the test something to lose: 16 must still be its width after the
  // refusal.
  item->Glyph()->SetSize(16, 16);
  auto prop = EditorOf<TQXImageProperty>(item, "Glyph");
  EXPECT_EQ(prop->GetValue(), "(TBitmap)");
  TFileAnswers answers;
  answers.Files = {File("blue.ico")};
  TWhileModal step([&] {
    TQXImageEditorDlg* d = ShownEditor();
    ASSERT_NE(d, nullptr);
    // The filter offers bitmaps only, yet the hook returns an icon regardless. The dialog loads
    // it, and the refusal comes only after OK.
    EXPECT_EQ(d->OpenDialog->Filter, GraphicFilterOf("TBitmap"));
    d->Load->Click();
    EXPECT_EQ(d->Pic.GetGraphic() ? d->Pic.GetGraphic()->ClassName() : "", "TIcon");
    d->OKButton->Click();
  });
  try {
    prop->Edit();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& E) { EXPECT_STREQ(E.what(), "Invalid Format"); }
  EXPECT_EQ(item->Glyph()->GetWidth(), 16);
  form->Free();
}

TEST_F(PictureEditors, TheGlyphTakesTheIconDrawnOnABitmapKeepsWhatWasShownAndClearEmptiesIt) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* item = new qxforms::TQXMenuItem(form);
  auto prop = EditorOf<TQXBitmapProperty>(item, "Glyph");
  // The steps share one item, so each starts from the glyph the last one left: 32 from the icon,
  // 32 again when OK follows no change, 0 after Clear, then 300.
  struct TStep {
    std::string File; // "" loads nothing
    bool Clear;
    int Width; // of the glyph afterwards
  } steps[] = {{File("blue.ico"), false, 32}, {"", false, 32}, {"", true, 0}, {File("wide.bmp"), false, 300}};
  for (const TStep& s : steps) {
    TFileAnswers answers;
    if (!s.File.empty()) answers.Files = {s.File};
    TWhileModal step([&] {
      TQXImageEditorDlg* d = ShownEditor();
      ASSERT_NE(d, nullptr);
      if (!s.File.empty()) {
        d->Load->Click();
        EXPECT_EQ(d->OpenDialog->Filter, kBitmapOrIconFilter);
      }
      if (s.Clear) d->Clear->Click();
      d->OKButton->Click();
    });
    prop->Edit();
    EXPECT_EQ(item->Glyph()->GetWidth(), s.Width) << s.File << s.Clear;
  }
  form->Free();
}

TEST_F(PictureEditors, IconAndImageNamesComeFromTheDialog) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* button = new qxforms::TQXButton(form);
  button->SetIcon(File("wide.bmp"));
  auto icon = EditorOf<TQXIconProperty>(button, "Icon");
  // The property holds a file name, and the dialog opens on the picture read from it. The round
  // without Clear comes first, because the second still needs the 300 wide picture.
  for (bool clear : {false, true}) {
    TWhileModal step([&] {
      TQXImageEditorDlg* d = ShownEditor();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Pic.GetWidth(), 300);
      if (clear) d->Clear->Click();
      d->OKButton->Click();
    });
    icon->Edit();
    EXPECT_EQ(button->Icon(), clear ? "" : File("wide.bmp"));
  }

  auto* image = new qxforms::TQXImage(form);
  TComponentEditorPtr editor = GetComponentEditor(image, nullptr);
  ASSERT_NE(dynamic_cast<TQXImageComponentEditor*>(editor.get()), nullptr);
  EXPECT_EQ(editor->GetVerb(0), "Load Image");
  EXPECT_THROW(editor->ExecuteVerb(0), std::exception); // no name: unknown extension, no dialog
  image->SetImage(File("small.jpg"));
  // Cancel first again: the name stays small.jpg, so the OK round also opens on a picture 100
  // wide.
  for (bool ok : {false, true}) {
    TFileAnswers answers;
    answers.Files = {File("wide.bmp")};
    TWhileModal step([&] {
      TQXImageEditorDlg* d = ShownEditor();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Pic.GetWidth(), 100);
      d->Load->Click();
      (ok ? d->OKButton : d->CancelButton)->Click();
    });
    editor->Edit();
    EXPECT_EQ(image->Image(), ok ? File("wide.bmp") : File("small.jpg"));
  }
  form->Free();
}

} // namespace
