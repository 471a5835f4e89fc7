// The calculator and the calendar window in a real window, used with the mouse
// and keys: buttons clicked one by one, keys typed, the window closed by its
// OFF button; a day of the calendar clicked.
#include <gtest/gtest.h>

#include "controls/qxcalcu.h"
#include "controls/qxcalendar.h"
#include "qx/xsession.h"
#include "windowtest.h"

using namespace qxcontrols;
using qx::test::XSession;
using windowtest::Until;

namespace {

// Moves the pointer onto the point of Control (client coordinates) and clicks there.
void ClickAt(XSession& x, const std::string& Win, TForm* Form, TControl* Control, TPoint At) {
  // Both points are taken to screen coordinates and subtracted, because the pointer is placed
  // relative to the window. With the form's client origin at (100, 80), a target at (130, 95)
  // gives 30 and 15.
  const TPoint p = Control->ClientToScreen(At);
  const TPoint origin = Form->ClientToScreen(Point(0, 0));
  x.Xdo({"mousemove", "--sync", "--window", Win, std::to_string(p.X - origin.X), std::to_string(p.Y - origin.Y)});
  x.Xdo({"click", "1"});
}

TEST(ToolWindowsWindow, TheCalculatorIsClickedAndTypedInAsAPersonDoes) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  OpenCalculator();
  TQXCalcuForm* calc = CalculatorWindow();
  ASSERT_TRUE(calc);
  const std::string win = x.WaitForWindow("^Calculator$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return calc->Active(); })) << "the calculator did not become active";
  x.Xdo({"windowraise", win});
  // Each pair is the button and the display expected after it. The percent key turns the 10 into
  // 0.1 and adds it to the pending 200, giving 200.1; it does not take ten percent of 200, which
  // would give 220.
  const std::pair<const char*, const char*> presses[] = {{"2", "2"}, {"0", "20"}, {"0", "200"},  {"BPLUS", "200"},
                                                         {"1", "1"}, {"0", "10"}, {"%", "200.1"}};
  for (const auto& [button, shown] : presses) {
    TSpeedButton* b = calc->ButtonOf(button);
    ASSERT_TRUE(b) << button;
    ClickAt(x, win, calc, b, Point(b->Width() / 2, b->Height() / 2));
    // Waiting after each press keeps the next click from overtaking this one. The binding is
    // copied into the lambda by an init-capture, since structured bindings cannot be captured
    // directly before C++20.
    EXPECT_TRUE(Until([&, shown = shown] { return calc->Label1->Caption() == shown; }))
        << "after " << button << " the display shows " << calc->Label1->Caption();
  }
  // The keyboard reaches the calculator whatever was clicked last.
  ASSERT_TRUE(x.PressKey(win, "asterisk"));
  ASSERT_TRUE(x.PressKey(win, "2"));
  // The digit after the operator starts a new entry instead of extending 200.1.
  EXPECT_TRUE(Until([&] { return calc->Label1->Caption() == "2"; }));
  ASSERT_TRUE(x.PressKey(win, "Return"));
  // Carries on from the percent result: 200.1 * 2 = 400.2.
  EXPECT_TRUE(Until([&] { return calc->Label1->Caption() == "400.2"; })) << calc->Label1->Caption();
  ClickAt(x, win, calc, calc->ButtonOf("M+"), Point(10, 10));
  EXPECT_TRUE(Until([&] { return calc->MEMMAP->Visible(); }));
  // Clears the display to 0, so the division below starts from a fresh entry.
  ASSERT_TRUE(x.PressKey(win, "Escape"));
  EXPECT_TRUE(Until([&] { return calc->Label1->Caption() == "0"; }));
  ClickAt(x, win, calc, calc->ButtonOf("7"), Point(10, 10));
  ClickAt(x, win, calc, calc->ButtonOf("BDIVI"), Point(10, 10));
  ClickAt(x, win, calc, calc->ButtonOf("0"), Point(10, 10));
  ClickAt(x, win, calc, calc->ButtonOf("BEQ"), Point(10, 10));
  // 7 / 0 shows a text in the display instead of raising out of the click. Only the last of the
  // four clicks is waited for.
  EXPECT_TRUE(Until([&] { return calc->Label1->Caption() == "ERROR"; }));
  calc->Repaint();
  Application->ProcessMessages();
  x.Screenshot("controls_calculator.png");
  ClickAt(x, win, calc, calc->ButtonOf("OFF"), Point(10, 10));
  // From here on calc must not be used; closing is seen through CalculatorWindow turning nil.
  EXPECT_TRUE(Until([&] { return CalculatorWindow() == nullptr; })) << "OFF did not close the calculator";
  x.ReleaseInput();
}

TEST(ToolWindowsWindow, ADayOfTheCalendarWindowIsClicked) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  ShowCalendarWindow();
  TCalendarFmForm* form = CalendarWindow();
  ASSERT_TRUE(form);
  const std::string win = x.WaitForWindow("^Calendar$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));
  x.Xdo({"windowraise", win});
  TQXCalendar* cal = form->Calendar();
  // A fixed month makes the cell clicked below predictable. It is set before OnClick is bound, so
  // it cannot add to the count.
  cal->SetDate("20240301");
  int clicks = 0;
  struct TCounter : TObject {
    int* n;
    void Clicked(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  cal->OnClick = TNotifyEvent::Bind<&TCounter::Clicked>(&counter);
  // Wednesday the 13th: the third day row under a Sunday-first header.
  const TRect r = cal->Grid()->CellRect(3, 3);
  ClickAt(x, win, form, cal->Grid(), Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_TRUE(Until([&] { return cal->Date() == "20240313"; })) << cal->Date();
  EXPECT_TRUE(Until([&] { return clicks == 1; }));
  x.Screenshot("controls_calendar_window.png");
  // The handler points at the local counter, so it is unbound before the test can end with the
  // window still open.
  cal->OnClick = {};
  form->Close();
  EXPECT_TRUE(Until([&] { return CalendarWindow() == nullptr; }));
  x.ReleaseInput();
}

} // namespace
