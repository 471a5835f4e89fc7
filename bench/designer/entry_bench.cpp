// Entering design on a stored form of 1,000 controls through the system's
// switch (the product designer made and set up for it) against opening the
// same form from the store in run state.
#include <QApplication>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "kit/rtmain.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "product/qxdesigner.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point Start) { return std::chrono::duration<double>(Clock::now() - Start).count(); }

// Serves both uses: the first call provides the form that is filled and saved, the later ones load
// it from the current store. The cast gives null if the opened form is of another class.
qxforms::TQXCustomForm* Open() {
  return dynamic_cast<qxforms::TQXCustomForm*>(
      qxfw::OpenDesignedForm("Bench", 'V', false, "", true, true, 0, 0, false, ""));
}
} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitApplication();
  const std::string dir = (std::filesystem::temp_directory_path() / "qx_entry_bench").string();
  // Starting from an empty folder keeps a form stored by an earlier run from being opened and
  // filled a second time.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  qxfw::SetSupportLibraryPath(HOLMIRD_SO);
  qxfw::SetCurrentStoreFile(dir + "/BENCH.QXS");
  // The hook names the same file as the current store, and holds its own copy of the folder name.
  qxfw::SystemHooks().ProjectFileName = [dir] { return dir + "/BENCH.QXS"; };

  // The stored form: 20 panels of 25 edits and 25 buttons each.
  qxforms::TQXCustomForm* form = Open();
  form->SetBounds(0, 0, 1200, 900);
  for (int p = 0; p < 20; ++p) {
    auto* panel = new TPanel(form);
    panel->SetName("Panel" + std::to_string(p + 1));
    panel->SetParent(form);
    // Panels stand five to a row: panel 6 is at left 240 and top 224.
    panel->SetBounds(4 + (p % 5) * 236, 4 + (p / 5) * 220, 230, 214);
    for (int i = 0; i < 50; ++i) {
      TControl* c = i % 2 ? static_cast<TControl*>(new TButton(form)) : new TEdit(form);
      // Even positions are edits and odd ones buttons, numbered separately across the panels:
      // panel 1 starts with Edit26 and Button26, so no name occurs twice on the form.
      c->SetName((i % 2 ? "Button" : "Edit") + std::to_string(p * 25 + i / 2 + 1));
      c->SetParent(panel);
      c->SetBounds(4 + (i % 5) * 44, 4 + (i / 5) * 20, 40, 18);
    }
  }
  form->SaveToStore();
  // The saved form and its additional properties are dropped and pending messages handled, so the
  // timed opens below begin from the store.
  form->Free();
  qxforms::AdditionalProperties().Clear();
  Application->ProcessMessages();

  // The best of three opens (the first pays for one-time set-ups).
  double open = 1e9;
  auto start = Clock::now();
  for (int i = 0; i < 3; ++i) {
    // In the first round the pointer still refers to the form freed above, so only later rounds
    // may free it. This cleanup happens before the clock is restarted and is not timed.
    if (form && i > 0) {
      form->Free();
      qxforms::AdditionalProperties().Clear();
      Application->ProcessMessages();
    }
    start = Clock::now();
    form = Open();
    open = std::min(open, Seconds(start));
  }
  // Twenty panels and 1000 controls, all owned by the form, make 1020; another count would mean
  // the timings were taken on a different form.
  if (form->ComponentCount() != 1020) {
    std::fprintf(stderr, "the stored form came back with %d components\n", form->ComponentCount());
    return 1;
  }
  Application->SetMainForm(form);

  auto* builder = new qxkit::TFramix(nullptr);
  builder->SetKitActive(true);
  qxfw::SystemHooks().CheckDesignRight = [] { return true; };
  // Passes the requested state to the builder and reports whether the builder took it. The lambda
  // holds a plain pointer, so the builder must outlive the last SetSystemState call.
  qxfw::SystemHooks().ControllerState = [builder](uint8_t s) {
    builder->SetState(s);
    return builder->GetState() == s;
  };
  double enter[3] = {0, 0, 0};
  // Each switch keeps its own time instead of a best value, as the first one also makes the system
  // window. The return to run state is not timed, but it is needed so that the next round enters
  // design anew.
  for (double& e : enter) {
    start = Clock::now();
    qxfw::SetSystemState(qxfw::ssDesign);
    e = Seconds(start);
    // Without a designer on the form the switch did no real work and its time would say nothing.
    if (!qxproduct::ProductDesignerOf(form)) {
      std::fprintf(stderr, "no product designer after the switch\n");
      return 1;
    }
    qxfw::SetSystemState(qxfw::ssRun);
  }
  std::printf("open the stored form of 1000 controls in run state  %8.3f s\n", open);
  for (int i = 0; i < 3; ++i)
    std::printf("enter design, switch %d%-22s         %8.3f s  (%.2fx)\n", i + 1, i == 0 ? " (system window made)" : "",
                enter[i], enter[i] / open);
  builder->Free();
  form->Free();
  std::filesystem::remove_all(dir);
  return 0;
}
