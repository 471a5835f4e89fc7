// Messages, windows and the single-instance lock of the label programs.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace qx::labelprint {

// Decides once per run whether messages can be shown in windows. Headless
// when QX_LABEL_NOGUI=1, when there is no display to open, or when the Qt
// platform is "offscreen" or "minimal" (nobody could answer a dialog there):
// messages then go to stderr and the programs never wait for a user.
class TLabelUi {
 public:
  TLabelUi(int& argc, char** argv, const std::string& applicationTitle);
  ~TLabelUi();
  bool Interactive() const { return app_ != nullptr && interactive_; }
  QApplication* App() const { return app_.get(); }
  // A plain message box.
  void ShowMessage(const std::string& text) const;
  // The standard error message box.
  void ShowError(const std::string& text) const;

 private:
  std::unique_ptr<QApplication> app_;
  bool interactive_ = false;
};

// Takes the per-user lock named after the program's mutex: a file
// "<name>.lock" in $XDG_RUNTIME_DIR, else in /tmp/<uid> (made 0700; used
// only when it is ours and nobody else may write in it). The lock is held
// until the process ends. False when another process holds it; throws
// ELabelError when the lock file cannot be used.
bool AcquireSingleInstance(const std::string& name);

// Exit codes of both programs.
constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitRunning = 2;

} // namespace qx::labelprint
