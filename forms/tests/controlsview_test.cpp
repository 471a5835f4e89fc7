// A form image holding one of each push button, combo box, option group,
// check box and menu edit, shown by formview and written as a PNG under the
// build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* kFormText = R"(object Controls: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 260
  Caption = 'Controls'
  object Save: TQXButton
    Left = 10
    Top = 10
    Width = 90
    Height = 30
    Caption = 'Save'
    Color = clRed
  end
  object Colour: TQXCombo
    Left = 120
    Top = 12
    Width = 120
    Height = 24
    Items.Strings = (
      'Red'
      'Green'
      'Blue')
    Text = 'Green'
  end
  object Size: TQXOption
    Left = 10
    Top = 60
    Width = 230
    Height = 90
    Caption = 'Size'
    Columns = 2
    Items.Strings = (
      'Small'
      'Medium'
      'Large')
    Text = 'Medium'
  end
  object Agree: TQXCheck
    Left = 260
    Top = 60
    Width = 120
    Height = 20
    Caption = 'Agree'
    Checked = True
  end
  object Pick: TQXMenuEdit
    Left = 260
    Top = 100
    Items.Strings = (
      'One'
      'Two')
    Text = 'Two'
  end
end
)";

TEST(ControlsView, FormviewShowsEveryControl) {
  std::filesystem::path dir = std::filesystem::path(QX_BIN_DIR).parent_path() / "forms_view";
  std::filesystem::create_directories(dir);
  std::filesystem::path dfm = dir / "buttons.dfm", png = dir / "buttons.png";
  std::filesystem::remove(png);
  std::ofstream(dfm) << kFormText;
  std::string cmd = "QT_QPA_PLATFORM=offscreen '" + std::string(QX_BIN_DIR) + "/formview' '" + dfm.string() +
                    "' --png '" + png.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  for (const char* line : {"TQXButton Save 10,10,90,30", "TQXCombo Colour", "TQXOption Size 10,60,230,90",
                           "TGroupradio", "TQXCheck Agree", "TQXMenuEdit Pick"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  ASSERT_TRUE(std::filesystem::exists(png)) << out;
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

} // namespace
