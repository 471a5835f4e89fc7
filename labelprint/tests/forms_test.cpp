/*
 * Clicks the buttons of a real TForm1 with counting callbacks in place of the print job and the
 * program's exit.
 */
#include "lablixform.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qx::labelprint;

namespace {

QApplication& App() {
  // Lets the test run without a display, unless the caller chose a platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "labelprint_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

TEST(LablixWindow, RunsTheJobAgainUntilItSucceedsOrExits) {
  App();
  int runs = 0;
  bool succeed = false;
  std::vector<int> finished;
  TForm1 form(
      [&] {
        ++runs;
        return succeed;
      },
      [&](int code) { finished.push_back(code); });
  auto* again = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  auto* exit = form.findChild<QPushButton*>(QStringLiteral("Button2"));
  ASSERT_TRUE(again && exit);
  EXPECT_EQ(again->text(), QStringLiteral("Bar Printer Procedure"));
  EXPECT_EQ(exit->text(), QStringLiteral("Exit"));

  again->click(); // fails again: the window stays
  // A failed job must not call finish.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(finished.empty());
  succeed = true;
  again->click();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(finished, std::vector<int>{0});
  exit->click();
  // Exit reports 1 without running the job.
  EXPECT_EQ(finished, (std::vector<int>{0, 1}));
  EXPECT_EQ(runs, 2);
}

} // namespace
