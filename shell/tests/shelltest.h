// Shared pieces of the shell tests: the libraries taken from the build's bin
// folder, instance locks kept in a scratch folder, and the dialogs answered
// by a hook that records what they showed.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogdrive.h"
#include "qx/testsupport.h"

class TQXDBDatabaseServer;

namespace shelltest {

struct TDialogLog {
  std::vector<std::string> Texts;
  int Answer = 6; // mrYes
};
TDialogLog& Dialogs();

// Answers the dialogs from a script and records them: a question takes the
// next answer (Yes when none is left), a file dialog the file NextFile names
// (Cancel when it is empty); every system dialog's text and icon is kept, and
// each file dialog as "kind:title". Install sets both hooks; Remove takes the
// file dialog hook away (Prepare puts the recording hook back on the others).
struct TScriptedDialogs {
  std::vector<std::string> Shown, FileDialogs;
  std::vector<int> Icons;
  std::deque<bool> Answers;
  std::string NextFile;
  void InstallDialogScript();
  void RemoveDialogScript();
};

// The system store of the shell tests, in a scratch folder of the run: no
// test writes one beside the test program (the program editor records its
// window position there when it goes). Tests that point elsewhere go back to it.
std::string TestSystemStore();

// Points the program at build/bin, the instance lock at Scratch and every
// dialog at the recording hook.
void Prepare(const qx::test::ScratchDir& Scratch);

// Writes a project file holding a form "Main" with one button whose Fun text
// is FunText.
void WriteProjectWithButton(const std::string& File, const std::string& FunText);

// The engine's database server alone, over an engine configuration in
// ConfigFile; answers the default server of the local database manager.
TQXDBDatabaseServer* StartBDEServer(const std::string& ConfigFile);
void StopBDEServer();

// Runs each step against the modal dialog of class F, one step a turn of the
// loop. A step's clicks are posted messages, which the loop may deliver after
// the driver's next tick: the next step waits until they were delivered (a
// marker posted behind them came back), and a dialog that has its modal result
// (it is closing) is never acted on again. Steps meant for one dialog each and
// steps on a dialog that stays open both get their own dialog state.
template <class F>
class StepDriver {
 public:
  explicit StepDriver(std::vector<std::function<void(F*)>> Steps) : FSteps(std::move(Steps)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start(5);
  }
  size_t Used() const { return FNext; }

 private:
  void Tick() {
    if (!FReady || FNext >= FSteps.size()) return;
    F* f = fwtest::ModalForm<F>();
    if (!f || f->ModalResult() != 0) return;
    FReady = false;
    FSteps[FNext++](f);
    QMetaObject::invokeMethod(
        &FTimer, [this] { FReady = true; }, Qt::QueuedConnection);
  }
  std::vector<std::function<void(F*)>> FSteps;
  size_t FNext = 0;
  bool FReady = true;
  QTimer FTimer;
};

} // namespace shelltest
