// Test main of the real-window tests: the application on the tests' virtual
// display at 96 dpi (offscreen when there is none).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "qx/xsession.h"

int main(int argc, char** argv) {
  const std::string display = qx::test::XSession::Display();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", display.empty() ? "offscreen" : "xcb", 1);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
