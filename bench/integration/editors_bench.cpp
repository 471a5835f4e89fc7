// Choosing the property editors of every published property of a bar chart
// (the inspector's work on a selection) with every registration of the
// programs made, against the same with none (bound 2).
// Run by hand: build/bin/integration_editors_bench (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "controls/qxchart.h"
#include "design/propedit.h"
#include "integration/palette.h"
#include "rtl/compreg.h"
#include "ui/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best of five rounds of Runs choices, in milliseconds; Editors counts the editors of one choice.
double Choose(TPersistent* Chart, int Runs, int& Editors) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < Runs; ++i) {
      Editors = 0;
      GetComponentProperties({Chart}, tkProperties, [&](TPropertyEditorPtr) { ++Editors; });
    }
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitApplication();
  TForm* form = NewObject<TForm>(nullptr);
  auto* chart = new qxcontrols::TQXBarChart(form);
  chart->SetParent(form);
  // Every registration: the units' own and the page routines' (the designer kit's palette is not needed).
  RegisterComponentsProc = [](const std::string&, const std::vector<TClass>&) {};
  RegisterNoIconProc = [](const std::vector<TClass>&) {};
  qxintegration::RegisterPalettePages();
  constexpr int kRuns = 2000;
  int withEditors = 0, noneEditors = 0;
  const double with = Choose(chart, kRuns, withEditors);
  ClearPropertyEditorRegistrations();
  const double none = Choose(chart, kRuns, noneEditors);
  std::printf(
      "%d choices of %d editors: %.1f ms with every registration, %.1f ms with none (%d editors): %.2fx "
      "(bound 2)\n",
      kRuns, withEditors, with, none, noneEditors, with / none);
  form->Free();
  return with / none <= 2.0 ? 0 : 1;
}
