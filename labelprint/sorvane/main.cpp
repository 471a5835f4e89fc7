// Sorvane: prints one batch of labels from "TscFormat.ini" and its data file,
// then ends. A window shows only when the batch fails.
#include "labelui.h"
#include "publib.h"
#include "sorvane.h"
#include "tsclib.h"

#include <QApplication>
#include <QMainWindow>
#include <QLayout>
#include <QMenuBar>

#include <exception>

using namespace qx::labelprint;

namespace {

const char* const kMutexName = "Sorvane";
const char* const kAlreadyRunning = "本程式己經執過了,無法同時執行二次!!";

// The main window: a caption, one informational menu item, nothing else.
class TMain : public QMainWindow {
 public:
  TMain() {
    setWindowTitle(QStringLiteral("條碼列印系統"));
    menuBar()->addMenu(QStringLiteral("Barcode Printer Sft for Brenk"));
    auto* client = new QWidget(this);
    client->setFixedSize(403, 4);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
};

int Run() {
  const std::string layout = ResolvePath("TscFormat.ini");
  const TSorvaneCounts counts = ReadFieldCounts(layout);
  if (!AcquireSingleInstance(kMutexName)) return kExitRunning;
  if (Trim(counts.MType) == "T") {
    auto lib = CreateTscLib();
    PrintLabelBatch(layout, ResolvePath("output.ini"), *lib);
  }
  return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
  TLabelUi ui(argc, argv, "Barcode Printer Sft for Brenk");
  try {
    const int rc = Run();
    if (rc == kExitRunning) ui.ShowMessage(kAlreadyRunning);
    return rc;
  } catch (const std::exception& e) {
    ui.ShowError(e.what());
    if (!ui.Interactive()) return kExitError;
    TMain window;
    window.show();
    QApplication::exec();
    return kExitError;
  }
}
