// A text bound to a button's OnMouseMove fired 100,000 times by the control's own mouse
// message against the same text run 100,000 times through RunMacroText alone (bound 1.2),
// and the hooked handler called directly. Rounds alternate which loop goes first; the
// figures are the medians over the rounds (a busy machine skews single rounds).
// Run by hand: build/bin/integration_bench [rounds] (QT_QPA_PLATFORM=offscreen); it exits
// non-zero when the median ratio is out of its bound.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const size_t n = V.size();
  return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  qxhost::SetEngineFolder(QX_ENGINE_DIR);
  if (!qxhost::LoadEngine()) {
    std::fprintf(stderr, "engine not started from %s\n", QX_ENGINE_DIR);
    return 1;
  }
  constexpr int kRuns = 100000;
  constexpr double kBound = 1.2;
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
  const TMouseMoveEvent handler(GetPropInfo(button, "OnMouseMove")->GetMethod(button));

  auto alone = [&] {
    const auto s = Clock::now();
    for (int i = 0; i < kRuns; ++i) qxhost::RunMacroText(text, "Bench", button, type, result);
    return Milli(Clock::now() - s);
  };
  auto fired = [&] {
    const auto s = Clock::now();
    for (int i = 0; i < kRuns; ++i) button->Perform(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(i % 100, 5));
    return Milli(Clock::now() - s);
  };
  auto called = [&] {
    const auto s = Clock::now();
    for (int i = 0; i < kRuns; ++i) handler(button, TShiftState{ssShift}, i % 100, 5);
    return Milli(Clock::now() - s);
  };
  std::vector<double> alones, fireds, calleds, ratios, handlerRatios;
  for (int round = 0; round < rounds; ++round) {
    double a = 0, f = 0, c = 0;
    if (round % 2 == 0) {
      a = alone();
      f = fired();
      c = called();
    } else {
      c = called();
      f = fired();
      a = alone();
    }
    alones.push_back(a);
    fireds.push_back(f);
    calleds.push_back(c);
    ratios.push_back(f / a);
    handlerRatios.push_back(c / a);
    std::printf("round %2d: fired %7.1f ms | handler called %7.1f ms | RunMacroText alone %7.1f ms | ratio %.3f\n",
                round + 1, f, c, a, f / a);
  }
  const double ratio = Median(ratios);
  std::printf(
      "OnMouseMove x %d, medians of %d rounds: fired %.1f ms | handler called %.1f ms | RunMacroText alone %.1f ms | "
      "ratio %.3f (bound %.1f), handler alone %.3f\n",
      kRuns, rounds, Median(fireds), Median(calleds), Median(alones), ratio, kBound, Median(handlerRatios));
  form->Free();
  qxhost::UnloadEngine();
  return ratio <= kBound ? 0 : 2;
}
