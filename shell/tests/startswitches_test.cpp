#include <gtest/gtest.h>

#include "shell/startup.h"

namespace {

struct SwitchCase {
  std::vector<std::string> Args;
  bool CheckOff;
  std::string Dos;
};

TEST(StartSwitches, TheCommandLineSetsTheCheckAndTheFirstPText) {
  const SwitchCase Cases[] = {
      {{}, true, ""},
      {{"proj.qxs", "other.qxs"}, true, ""},
      {{"-e"}, false, ""},
      {{"  -E  "}, false, ""},
      {{"-Exyz"}, false, ""},
      {{"-pHello", "-PWorld"}, true, "Hello"},
      {{"-P", "-PSecond"}, true, "Second"},
      {{"-P"}, true, ""},
      {{"-"}, true, ""},
      {{"-G", "-x"}, true, ""},
      {{"-P\"a\";b'c[d]"}, true, "\"a\";b'c[d]"},
      {{"x-Pnot"}, true, ""},
  };
  for (const auto& C : Cases) {
    qxshell::ResetStartSwitches();
    qxshell::ParseStartSwitches(C.Args);
    EXPECT_EQ(qxshell::SingleInstanceCheckOff(), C.CheckOff) << ::testing::PrintToString(C.Args);
    EXPECT_EQ(qxshell::DosParameter(), C.Dos) << ::testing::PrintToString(C.Args);
  }
  qxshell::ResetStartSwitches();
}

} // namespace
