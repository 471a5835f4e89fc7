// A control's drag begun with the real mouse in a real window on the virtual display:
// the form's stored bindings (its event section, read back into a fresh form) run the
// check box's OnStartDrag text when the drag begins, and the panel it is dropped on
// runs its OnDragDrop text with the check box as the Source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/personsteps.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxoption.h"
#include "forms/qxpanel.h"
#include "host/qxevents.h"
#include "qx/xsession.h"
#include "rtl/classes.h"

using formstest::Host;

namespace {

// A form of the running program with a check box the user drags and a panel that takes it.
struct TDragForm {
  qxforms::TQXForm* Form;
  qxforms::TQXCheck* Check;
  qxforms::TQXPanel* Bin;
  TDragForm() {
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("Drags");
    Form->SetCaption("StartDragWindow");
    Form->SetBounds(120, 90, 420, 260);
    Check = new qxforms::TQXCheck(Form);
    Check->SetName("Agree");
    Check->SetCaption("Agree");
    Check->SetParent(Form);
    Check->SetBounds(20, 20, 100, 24);
    Check->SetDragMode(dmAutomatic);
    Bin = new qxforms::TQXPanel(Form);
    Bin->SetName("Bin");
    Bin->SetCaption("Drop here");
    Bin->SetParent(Form);
    Bin->SetBounds(220, 120, 160, 100);
  }
};

TEST(StartDragWindow, ARealDragRunsTheStoredStartDragText) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  formstest::RequireEngine();
  Host().Sources["DRAGS.STARTING"] = "EVENT Sender, DragObject\n? 'start', Sender.Name\nRETURN .T.";
  Host().Sources["DRAGS.TAKE"] = "EVENT Sender, Source, X, Y, State, Accept\nAccept = .T.\nRETURN .T.";
  Host().Sources["DRAGS.DROPPED"] =
      "EVENT Sender, Source, X, Y\n? 'drop', Sender.Name, Source.Name\nSender.Caption = 'Dropped'\nRETURN .T.";

  // The bindings as the designed form stores them, read back into the form that runs.
  TMemoryStream section;
  {
    TDragForm designed;
    qxhost::SetEventText(designed.Check, "OnStartDrag", "STARTING()");
    qxhost::SetEventText(designed.Bin, "OnDragOver", "TAKE()");
    qxhost::SetEventText(designed.Bin, "OnDragDrop", "DROPPED()");
    qxhost::SaveEventSection(designed.Form, &section);
    designed.Form->Free();
  }
  TDragForm run;
  section.SetPosition(0);
  qxhost::LoadEventSection("Drags", run.Form->Kind(), &section);
  qxhost::ApplyPendingBindings(run.Form);
  ASSERT_EQ(qxhost::GetEventText(run.Check, "OnStartDrag"), "STARTING()");
  run.Form->Show();
  const TPoint from = run.Check->ClientToScreen(Point(30, 12)), to = run.Bin->ClientToScreen(Point(80, 50));
  const TPoint origin = run.Form->ClientToScreen(Point(0, 0)); // the points as the window's inside has them

  std::vector<std::string> printed; // what the texts printed, as the program last told
  displaysteps::TPersonSteps steps;
  const std::string failure = steps.Run(
      [&](displaysteps::TPersonSteps& person) -> std::string {
        const std::string win = x.WaitForWindow("^StartDragWindow$");
        if (win.empty()) return "no form window";
        if (!x.Settle(win)) return "the form window does not settle";
        // Pressed on the check box, moved past the drag threshold and over the panel in steps, let go.
        const int fx = from.X - origin.X, fy = from.Y - origin.Y, tx = to.X - origin.X, ty = to.Y - origin.Y;
        x.MoveIn(win, fx, fy);
        x.Xdo({"mousedown", "1"});
        for (int step = 1; step <= 10; ++step) x.MoveIn(win, fx + (tx - fx) * step / 10, fy + (ty - fy) * step / 10);
        x.Xdo({"mouseup", "1"});
        int n = 0;
        const bool dropped = x.WaitFor([&] {
          person.Ask(++n);
          return person.Taken(n) && !printed.empty() && printed.back().rfind("drop", 0) == 0;
        });
        x.Screenshot("integration_start_drag_dropped.png");
        return dropped ? "" : "the drop's text did not run";
      },
      [&](int) { printed = Host().Printed; });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"start Agree", "drop Bin Agree"}));
  EXPECT_EQ(run.Bin->Caption(), "Dropped");
  EXPECT_FALSE(run.Check->Dragging());
  run.Form->Free();
  EXPECT_EQ(qxhost::EventParamDepth(), 0);
}

} // namespace
