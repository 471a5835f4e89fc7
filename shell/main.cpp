// QX20: the program's entry.
#include <QApplication>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "ui/fontload.h"
#include "ui/forms.h"

// Loads the font configuration before QApplication exists, then enters the event loop only if
// start-up succeeded; shut-down runs either way, and failure returns 1.
int main(int argc, char** argv) {
  LoadFontConfigurationAhead();
  QApplication App(argc, argv);
  std::vector<std::string> Args(argv + 1, argv + argc);
  const bool Started = qxshell::RunStartUp(Args);
  if (Started) Application->Run();
  qxshell::RunShutDown();
  return Started ? 0 : 1;
}
