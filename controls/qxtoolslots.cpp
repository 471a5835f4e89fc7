// The command language's CALCULATOR, CALENDAR and CLOCK: the host's slots that
// open the calculator, the calendar window and the clock window.
#include "controls/qxcalcu.h"
#include "controls/qxcalendar.h"
#include "controls/qxclock.h"
#include "host/qxkernel.h"
#include "talvex/context.h"

namespace qxcontrols {

namespace {

// An exception never crosses the engine's boundary.
void CalculatorSlot(TEngineContext*) {
  try {
    OpenCalculator();
  } catch (...) {}
}

void CalendarSlot(TEngineContext*) { ShowCalendarWindow(); }

void ClockSlot(TEngineContext*) { ShowClockWindow(); }

void FillToolWindowSlots(TEngineContext* Ctx) {
  Ctx->QX_Calculator = CalculatorSlot;
  Ctx->QX_Calendar = CalendarSlot;
  Ctx->QX_Clock = ClockSlot;
}

[[maybe_unused]] const bool kInstalled = (qxhost::AddHostSlotInstaller(&FillToolWindowSlots), true);

} // namespace

} // namespace qxcontrols
