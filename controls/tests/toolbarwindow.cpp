// A stored form with a tool bar, opened in a real window and used with the
// mouse and keys: clicks on the buttons run their texts, a check button stays
// down, a refused button shows its warning, and the short cut of a button
// clicks it while the focus is in an edit.
#include <gtest/gtest.h>

#include "controls/qxtoolbar.h"
#include "controlstest.h"
#include "formstest.h"
#include "qx/xsession.h"
#include "windowtest.h"
#include "qxfw/qxdialogs.h"
#include "ui/stdctrls.h"

using namespace qxcontrols;
using formstest::Host;
using qx::test::XSession;
using windowtest::Until;

namespace {

TEST(ToolBarWindow, ClicksAndTheShortCutRunTheButtonsTexts) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  formstest::RequireEngine();
  Host().Sources["ORDERS.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  std::vector<std::string> shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& r) {
    shown.push_back(r.text);
    qxfw::TDialogAnswer a;
    a.modalResult = qxfw::mrOk;
    return a;
  });
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Orders");
  controlstest::ReadFormText(windowtest::ReadFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/toolbar.dfm"), form);
  auto* bar = dynamic_cast<TQXToolBar*>(form->FindComponent("ToolBar1"));
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->ButtonCount(), 4);
  Host().Printed.clear();
  form->Show();
  const std::string win = x.WaitForWindow("^Tool bar window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); })) << "the window did not become active";

  // On top of whatever else the display shows, so that the pointer's events come here.
  x.Xdo({"windowraise", win});
  auto clickOn = [&](const char* Name) {
    auto* b = static_cast<TControl*>(form->FindComponent(Name));
    TPoint p = b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2));
    TPoint origin = form->ClientToScreen(Point(0, 0));
    x.Xdo({"mousemove", "--window", win, std::to_string(p.X - origin.X), std::to_string(p.Y - origin.Y)});
    // The pointer has arrived when the bar lights the button under it.
    EXPECT_TRUE(Until([&] { return bar->HotButton() == b; })) << Name << " is not under the pointer";
    x.Xdo({"click", "1"});
  };
  clickOn("New1");
  ASSERT_TRUE(Until([&] { return Host().Printed.size() == 1; })) << "the click on New ran nothing";
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"new"}));

  auto* bold = static_cast<TQXToolButton*>(form->FindComponent("Bold1"));
  clickOn("Bold1");
  ASSERT_TRUE(Until([&] { return Host().Printed.size() == 2; }));
  EXPECT_TRUE(bold->Down()) << "a check button stays down";

  clickOn("Save1");
  ASSERT_TRUE(Until([&] { return !shown.empty(); })) << "the refused click showed no warning";
  EXPECT_EQ(shown, (std::vector<std::string>{"Nothing to save"}));
  EXPECT_EQ(Host().Printed.size(), 2u) << "Save's Fun does not run";

  // Ctrl+N from inside the edit clicks New.
  auto* edit = static_cast<TControl*>(form->FindComponent("Edit1"));
  TPoint e = edit->ClientToScreen(Point(10, 10)), origin = form->ClientToScreen(Point(0, 0));
  x.Xdo({"mousemove", "--window", win, std::to_string(e.X - origin.X), std::to_string(e.Y - origin.Y)});
  x.Xdo({"click", "1"});
  ASSERT_TRUE(Until([&] { return form->ActiveControl() == edit; }));
  x.Xdo({"key", "ctrl+n"});
  ASSERT_TRUE(Until([&] { return Host().Printed.size() == 3; })) << "Ctrl+N did not click New";
  EXPECT_EQ(Host().Printed.back(), "new");
  x.Screenshot("controls_toolbar.png");
  qxfw::SetDialogTestHook(nullptr);
  form->Free();
}

} // namespace
