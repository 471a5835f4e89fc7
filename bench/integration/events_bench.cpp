// A text bound to a button's OnMouseMove fired 100,000 times by the control's own mouse
// message against the same text run 100,000 times through RunMacroText alone (bound 1.2).
// Run by hand: build/bin/integration_bench (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "host/qxevents.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "integration/eventobjects.h"
#include "ui/messages.h"

namespace {

using Clock = std::chrono::steady_clock;
double Milli(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qxhost::SetEngineFolder(QX_ENGINE_DIR);
  if (!qxhost::LoadEngine()) {
    std::fprintf(stderr, "engine not started from %s\n", QX_ENGINE_DIR);
    return 1;
  }
  constexpr int kRuns = 100000;
  const std::string text = "LEN(TRIM(\"ABC\")) > 1";
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Bench");
  auto* button = new qxforms::TQXButton(form);
  button->SetName("Target");
  button->SetParent(form);
  button->SetBounds(10, 10, 200, 100);
  uint8_t type = 0;
  std::string result;
  qxhost::SetEventText(button, "OnMouseMove", text);

  for (int round = 0; round < 3; ++round) {
    auto s = Clock::now();
    for (int i = 0; i < kRuns; ++i) qxhost::RunMacroText(text, "Bench", button, type, result);
    const double alone = Milli(Clock::now() - s);
    s = Clock::now();
    for (int i = 0; i < kRuns; ++i) button->Perform(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(i % 100, 5));
    const double fired = Milli(Clock::now() - s);
    const TMouseMoveEvent handler(GetPropInfo(button, "OnMouseMove")->GetMethod(button));
    s = Clock::now();
    for (int i = 0; i < kRuns; ++i) handler(button, TShiftState{ssShift}, i % 100, 5);
    const double called = Milli(Clock::now() - s);
    std::printf(
        "OnMouseMove x %d: fired %8.1f ms | handler called %8.1f ms | RunMacroText alone %8.1f ms | "
        "ratio %.3f (bound 1.2), handler alone %.3f\n",
        kRuns, fired, called, alone, fired / alone, called / alone);
  }
  form->Free();
  qxhost::UnloadEngine();
  return 0;
}
