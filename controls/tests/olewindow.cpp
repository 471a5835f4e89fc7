// The automation object's name dialog in a real window: opened from the
// object's editor, the servers of a private session bus listed, a name chosen
// by a double click.
#include <gtest/gtest.h>

#include "controls/qxoleobj.h"
#include "controlstest.h"
#include "qx/sessionbus.h"
#include "qx/xsession.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "windowtest.h"

using namespace qxcontrols;
using controlstest::TWhileModal;
using qx::test::XSession;
using windowtest::Until;

namespace {

TEST(OleNameWindow, ANameIsChosenByADoubleClick) {
  qx::test::PrivateSessionBus bus(std::string(QX_SOURCE_DIR) + "/platform/dispatch/tests/automation_service.py",
                                  qx::test::TreePath("qxtest-bus/session.conf"));
  ASSERT_FALSE(bus.Address().empty()) << bus.Log();
  XSession x;
  QX_REQUIRE_XSESSION(x);
  auto* form = new TForm(nullptr, 0);
  auto* ole = new TQXOleObject(form);
  bool shown = false;
  // The step is set up before Edit is called because Edit does not return until the dialog closes;
  // the lambda drives the dialog from inside that modal wait. A failed ASSERT here leaves the
  // lambda, not the test, so shown keeps its false value.
  TWhileModal step([&] {
    const std::string win = x.WaitForWindow("^Please select an OleName$");
    ASSERT_FALSE(win.empty());
    auto* dialog = dynamic_cast<TQXOleNameForm*>(Screen->ActiveCustomForm());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Until([&] { return dialog->Active(); }));
    shown = dialog->ListBox1->Items()->Count() == 3;
    x.Xdo({"windowraise", win});
    const TRect row = dialog->ListBox1->ItemRect(1);
    // The point lies 20 pixels inside the second row and halfway down it, so small differences in
    // font or row height do not move the click onto a neighbour.
    const TPoint p = dialog->ListBox1->ClientToScreen(Point(row.Left + 20, (row.Top + row.Bottom) / 2));
    const TPoint origin = dialog->ClientToScreen(Point(0, 0));
    Application->ProcessMessages();
    x.Screenshot("controls_olename.png");
    // With --window, xdotool takes coordinates relative to that window, so the dialog's client
    // origin is subtracted from the screen point.
    x.Xdo({"mousemove", "--sync", "--window", win, std::to_string(p.X - origin.X), std::to_string(p.Y - origin.Y)});
    x.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(Until([&] { return dialog->ModalResult() == mrOk; })) << "the double click did not close the dialog";
  });
  // Blocks until the double click has ended the dialog, so shown and the chosen name are ready to
  // check afterwards.
  TQXOleObjEditor(ole, nullptr).Edit();
  EXPECT_TRUE(shown) << "the dialog listed the bus's three names";
  EXPECT_EQ(ole->OLEName(), "org.qxtest.Sheet");
  x.ReleaseInput();
  form->Free();
}

} // namespace
