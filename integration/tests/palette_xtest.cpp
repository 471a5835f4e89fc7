// QX20 designing under the virtual display: the system bar's palette shows the
// family's pages, each with its own buttons, chosen with the mouse.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <set>
#include <string>

#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxproject.h"
#include "shell/startup.h"
#include "ui/forms.h"

namespace {

using qx::test::XSession;

class QX20Palette : public ::testing::Test {
 protected:
  void SetUp() override {
    XSession Probe;
    QX_REQUIRE_XSESSION(Probe);
    qxshell::SetLibraryFolder(QX_BIN_DIR);
    InitApplication();
    ASSERT_TRUE(qxfw::CreateProjectFile(Project));
    Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), "-G", Project}, Scratch.Path());
    ASSERT_GT(Pid, 0);
  }
  void TearDown() override {
    if (Pid > 0 && !XSession::Ended(Pid)) XSession::Stop(Pid);
  }

  qx::test::ScratchDir Scratch{"qx20palette"};
  const std::string Project = Scratch / "PALETTE.QXS";
  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path()}};
  pid_t Pid = 0;
};

TEST_F(QX20Palette, TheEightPagesShowTheirOwnButtons) {
  const std::string Bar = S.WaitForWindow("^Quorvex Version 2.2$");
  ASSERT_FALSE(Bar.empty()) << "no system bar";
  ASSERT_TRUE(S.Settle(Bar));
  const XSession::Geometry G = S.WindowGeometry(Bar);
  EXPECT_TRUE(S.Screenshot("qx20_palette_standard.png"));
  // The palette's page tabs run along the bar's lower part, left to right from
  // the palette's left edge; Ctrl+Tab in the palette goes to the next page.
  // Each page is told apart by the pixels of its button row.
  std::set<std::string> rows;
  for (int page = 0; page < 8; ++page) {
    if (page > 0) ASSERT_TRUE(S.PressKey(Bar, "ctrl+Tab"));
    std::string row;
    ASSERT_TRUE(XSession::WaitFor([&] {
      row = S.WindowPixels(Bar, 0, 0, G.Width, G.Height, Scratch / ("page" + std::to_string(page)));
      return !row.empty() && !rows.count(row);
    })) << "page "
        << page << " looks like one shown before";
    rows.insert(row);
    if (page == 7) EXPECT_TRUE(S.Screenshot("qx20_palette_win32.png"));
  }
}

// The design-time dialogs as their editors open them, one picture each; each
// closes with its own keys.
TEST(DesignDialogPictures, EachDialogShowsAndCloses) {
  XSession S;
  QX_REQUIRE_XSESSION(S);
  qx::test::ScratchDir Scratch{"qxdialogs"};
  for (const char* Name : {"order.txt", "logo.bmp"}) qx::test::WriteBytes(Scratch / Name, "x");
  // Pictures for the picture and image list editors, made by ImageMagick.
  const std::string Make = "convert -size 120x80 gradient:navy-gold BMP3:" + (Scratch / "sky.bmp") +
                           " && convert -size 16x16 xc:red BMP3:" + (Scratch / "red.bmp") +
                           " && convert -size 16x16 xc:green BMP3:" + (Scratch / "green.bmp");
  ASSERT_EQ(std::system(Make.c_str()), 0);
  std::filesystem::create_directory(Scratch / "scans");
  const std::string Program = std::string(QX_BIN_DIR) + "/designeditors";
  struct TDialog {
    std::vector<std::string> Args;
    const char* Title;
    const char* Picture;
    const char* CloseKey;
  };
  const TDialog Dialogs[] = {
      {{"filter"}, "^Filter Editor$", "dialog_filter_editor.png", "Escape"},
      {{"attach", Scratch / "order.txt", Scratch / "logo.bmp", Scratch / "scans", Scratch / "gone.txt"},
       "^Attach Files$",
       "dialog_attach_files.png",
       "Escape"},
      {{"trans"}, "^TransLang Dialog$", "dialog_translation.png", "alt+F4"},
      {{"picture", Scratch / "sky.bmp"}, "^Picture Editor$", "dialog_picture_editor.png", "Escape"},
      {{"listitems"}, "^ListView Items Editor$", "dialog_list_view_items.png", "Escape"},
      {{"treeitems"}, "^ListView Items Editor$", "dialog_tree_view_items.png", "Escape"},
      {{"imagelist", Scratch / "red.bmp", Scratch / "green.bmp"},
       "ImageList1 ImageList$",
       "dialog_image_list.png",
       "Escape"},
      {{"batchmove"}, "^BatchMove Component Editor$", "dialog_batch_move.png", "Escape"},
  };
  for (const TDialog& D : Dialogs) {
    std::vector<std::string> Argv{Program};
    Argv.insert(Argv.end(), D.Args.begin(), D.Args.end());
    const pid_t Pid = S.Start(Argv, Scratch.Path());
    ASSERT_GT(Pid, 0);
    const std::string Window = S.WaitForWindow(D.Title);
    ASSERT_FALSE(Window.empty()) << D.Title;
    ASSERT_TRUE(S.Settle(Window));
    EXPECT_TRUE(S.Screenshot(D.Picture));
    ASSERT_TRUE(S.PressKey(Window, D.CloseKey));
    EXPECT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid); })) << D.Title << " did not close";
  }
}

} // namespace
