// One form image holding every control of the family, drawn by formview into a
// single picture under the build folder (build/test-pictures/forms_every_control.png).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "qx/testsupport.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(EveryControlView, FormviewDrawsEachControlInOnePicture) {
  const std::string data = std::string(QX_TEST_SOURCE_DIR) + "/tests/data";
  const std::string out = qx::test::PicturePath("forms_every_control.png");
  const std::string listingFile = testing::TempDir() + "qxforms_every" + std::to_string(getpid()) + ".txt";
  std::remove(out.c_str());
  // From the data folder, so the images find their GIF.
  std::string cmd = "cd '" + data + "' && QT_QPA_PLATFORM=offscreen '" + std::string(QX_BIN_DIR) +
                    "/formview' allcontrols.dfm --png '" + out + "' > '" + listingFile + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(listingFile);
  std::string listing = ReadFile(listingFile);
  std::remove(listingFile.c_str());
  for (const char* shown :
       {"TQXButton Save 10,10,90,30", "TQXCombo Colour", "TQXMenuEdit Pick", "TQXCheck Agree", "TQXOption Size",
        "TGroupradio", "TQXMemo Notes", "TQXImage Banner", "TQXLabel Title", "TQXLabel Side", "TQXShape Circle",
        "TQXBevel Frame", "TQXSpeedButton Find", "TQXPanel Address", "TQXLabel Street", "TQXPanel Centred"})
    EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;

  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  // Each control's own colours where it stands (client coordinates of the form).
  const QColor face = img.pixelColor(620, 440); // the form's background
  struct Probe {
    const char* what;
    int x, y;
    QColor expect;
  } probes[] = {
      {"the button's own face colour", 14, 14, QColor(255, 0, 0)},
      {"the circle's fill", 105, 222, QColor(255, 255, 0)},
      {"the memo's window colour", 400, 120, QColor(255, 255, 255)},
      {"the label's own colour", 100, 170, QColor(255, 255, 255)},
  };
  for (const Probe& p : probes) EXPECT_EQ(img.pixelColor(p.x, p.y), p.expect) << p.what;
  // The animated GIF's first frame, stretched, and the small one at its own size inside its frame.
  EXPECT_NE(img.pixelColor(480, 80), face) << "the stretched GIF";
  EXPECT_NE(img.pixelColor(550, 70), face) << "the GIF at its own size";
  EXPECT_EQ(img.pixelColor(560, 85), QColor(128, 128, 128)) << "outside the 24x24 picture the image's own grey";
}

} // namespace
