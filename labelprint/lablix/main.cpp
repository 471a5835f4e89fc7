// Lablix: prints one batch of labels from "Bar1.ini" and its data file, then
// ends. On a failure its window offers to run the job again.
#include "ez2000.h"
#include "lablix.h"
#include "lablixform.h"
#include "labelui.h"
#include "publib.h"

#include <QApplication>

#include <exception>
#include <iostream>

using namespace qx::labelprint;

namespace {

// Runs the whole job once; false (after showing the error) when it failed.
bool RunJob(const TLabelUi& ui) {
  try {
    auto lib = CreateEz2000Lib();
    const TBarPrintResult r =
        BarPrint(ResolvePath("Bar1.ini"), ResolvePath("output.ini"), *lib, TLablixPaths::FromEnvironment());
    if (r == TBarPrintResult::FirstRun)
      std::cerr << "Lablix: first run recorded; nothing printed. The printer device comes from "
                   "[Label] port or QX_LABEL_DEVICE."
                << std::endl;
    return true;
  } catch (const std::exception& e) {
    ui.ShowError(e.what());
    return false;
  }
}

} // namespace

int main(int argc, char** argv) {
  TLabelUi ui(argc, argv, "Varazad Ududadi ZE");
  if (RunJob(ui)) return kExitOk;
  if (!ui.Interactive()) return kExitError;
  TForm1 form([&ui] { return RunJob(ui); }, [](int code) { QApplication::exit(code); });
  form.show();
  return QApplication::exec();
}
