// Main of the grid window test: the widgets run on the virtual display of the
// xserver fixture (offscreen while the cases are only listed, or when the
// display does not answer).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qx/xsession.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
  const std::string display = qx::test::XSession::Display();
  const bool answers =
      !listing && !display.empty() && std::system(("xdpyinfo -display " + display + " >/dev/null 2>&1").c_str()) == 0;
  if (answers) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
