// A stored form with a page control, opened in a real window and used with the
// mouse and keys: a click on a tab and Ctrl+Tab switch pages, and the page's
// command-language texts run around each switch.
#include <gtest/gtest.h>

#include "controls/qxpagecontrol.h"
#include "controlstest.h"
#include "formstest.h"
#include "qx/xsession.h"
#include "windowtest.h"
#include "ui/stdctrls.h"

using namespace qxcontrols;
using formstest::Host;
using qx::test::XSession;
using windowtest::Until;

namespace {

TEST(PageControlWindow, ClickAndCtrlTabSwitchPagesRunningTheirTexts) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  formstest::RequireEngine();
  Host().Sources["ORDERS.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Orders");
  controlstest::ReadFormText(windowtest::ReadFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/pagecontrol.dfm"),
                             form);
  auto* pc = dynamic_cast<TQXPageControl*>(form->FindComponent("Pages1"));
  ASSERT_TRUE(pc);
  ASSERT_EQ(pc->PageCount(), 3);
  Host().Printed.clear();
  form->Show();
  const std::string win = x.WaitForWindow("^Page control window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); })) << "the window did not become active";

  auto clickAt = [&](TPoint p) {
    x.Xdo({"mousemove", "--window", win, std::to_string(p.X), std::to_string(p.Y)});
    x.Xdo({"click", "1"});
  };
  // The tab "Notes": a real click on it.
  TRect tab = pc->TabRect(2);
  clickAt(Point(pc->Left() + (tab.Left + tab.Right) / 2, pc->Top() + (tab.Top + tab.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return pc->ActivePage() == pc->Page(2); })) << "the click did not switch";
  EXPECT_TRUE(Until([&] { return Host().Printed.size() == 2; }));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"leaving", "now"}));
  x.Screenshot("controls_pagecontrol_notes.png");

  // Into the memo on that page, then Ctrl+Tab to the first page and Ctrl+Shift+Tab back.
  auto* memo = dynamic_cast<TMemo*>(form->FindComponent("Memo1"));
  ASSERT_TRUE(memo);
  TPoint inMemo = pc->Page(2)->ClientToScreen(Point(memo->Left() + 10, memo->Top() + 10));
  TPoint formOrigin = form->ClientToScreen(Point(0, 0));
  clickAt(Point(inMemo.X - formOrigin.X, inMemo.Y - formOrigin.Y));
  ASSERT_TRUE(Until([&] { return form->ActiveControl() == memo; }));
  Host().Printed.clear();
  x.Xdo({"key", "ctrl+Tab"});
  ASSERT_TRUE(Until([&] { return pc->ActivePage() == pc->Page(0); })) << "Ctrl+Tab did not switch";
  EXPECT_EQ(form->ActiveControl(), form->FindComponent("Name1")) << "the focus goes to the page's first control";
  x.Xdo({"key", "ctrl+shift+Tab"});
  ASSERT_TRUE(Until([&] { return pc->ActivePage() == pc->Page(2); }));
  EXPECT_TRUE(Until([&] { return Host().Printed.size() == 4; }));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"leaving", "now", "leaving", "now"}));
  x.Screenshot("controls_pagecontrol_keys.png");
  form->Free();
}

} // namespace
