// QX20: the program's entry.
#include <string>
#include <vector>

#include "shell/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> Args(argv + 1, argv + argc);
  qxshell::ParseStartSwitches(Args);
  return 0;
}
