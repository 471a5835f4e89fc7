// Components made and deleted by programs run by qxrun inside the program's
// host: NEWOBJ and DELOBJ go through the designed form's run-time creation
// and freeing, and a reference kept after DELOBJ is dead.
#include <gtest/gtest.h>

#include "commandoutput.h"

#include <fstream>
#include <string>
#include <unistd.h>

#include "qx/testsupport.h"

namespace {

std::string Qxrun() { return std::string(QX_BIN_DIR) + "/qxrun"; }

class ObjectCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(Qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
  }
  // Runs a program; answers its output and errors.
  std::string Run(const std::string& program) {
    std::string file = Scratch.Path() + "/prog.prg";
    std::ofstream(file, std::ios::binary) << program;
    return CommandOutput("cd '" + Scratch.Path() + "' && '" + Qxrun() + "' prog.prg 2>&1");
  }
  qx::test::ScratchDir Scratch{"objectcmds"};
};

// The new component takes the freed one's memory, as the allocator hands the
// same size straight back: the old reference must still be refused.
TEST_F(ObjectCommands, AReferenceKeptAfterDelobjIsDead) {
  EXPECT_EQ(Run("b = NEWOBJ('TQXButton', 'B1', 'MAIN')\n? TYPE('b'), b.Name\n? DELOBJ(b)\n"
                "c = NEWOBJ('TQXButton', 'B2', 'MAIN')\n? c.Name\n"
                "TRY\n  ? b.Name\nERROR\n  ? _ERR_CODE\nENDTRY\n"
                "TRY\n  ? DELOBJ(b)\nERROR\n  ? _ERR_CODE\nENDTRY\n"
                "? EMPTY(GETOBJ('MAIN', 'B1')), c.Name\n"),
            "P B1\nT\nB2\n2001\n2001\nT B2\n");
  EXPECT_EQ(Run("b = NEWOBJ('TQXButton', 'B1', 'MAIN')\nx = DELOBJ(b)\nc = NEWOBJ('TQXButton', 'B2', 'MAIN')\n"
                "b.Caption = 'x'\n? 'not reached'\n"),
            "Error 2001: Invalidate Object Pointer!\n");
}

// NEWOBJ's refusals, with the form's own texts; the form keeps what it had.
TEST_F(ObjectCommands, NewobjRefusesWhatTheFormRefuses) {
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"NEWOBJ('TQXButton', 'B1', 'MAIN')",
       "Error 2085: NewObject Error! This name already used by other component: B1"},
      {"NEWOBJ('TQXButton', 'B2', 'MAIN', 'NOPANEL')",
       "Error 2085: NewObject Error! No such a parent component: NOPANEL"},
      {"NEWOBJ('TNoSuchClass', 'B2', 'MAIN')", "Error 2085: NewObject Error! No such a object type: TNoSuchClass"},
      {"NEWOBJ('TQXButton', '2B', 'MAIN')", "Error 2085: NewObject Error! Invalidate component name: 2B"},
      {"NEWOBJ('TQXButton', 'B2', 'NOFORM')", "Error 2085: NewObject Error! Form Not Found!"},
      // A menu holds no button; the menus' create handler lets it hold an item.
      {"NEWOBJ('TQXButton', 'B2', 'MAIN', 'MM')", "Error 2085: NewObject Error! This component can't be a Parent: MM"},
  };
  const std::string setup = "b = NEWOBJ('TQXButton', 'B1', 'MAIN')\nm = NEWOBJ('TQXMainMenu', 'MM', 'MAIN')\n";
  for (const auto& c : cases) {
    std::string out = Run(setup + "x = " + c.call + "\n? 'not reached'\n");
    EXPECT_EQ(out, std::string(c.error) + "\n") << c.call;
    out =
        Run(setup + "TRY\n  x = " + c.call + "\nERROR\n  ? _ERR_CODE\nENDTRY\n? b.Name, EMPTY(GETOBJ('MAIN', 'B2'))\n");
    EXPECT_EQ(out.substr(out.find('\n') + 1), "B1 T\n") << c.call << "\n" << out;
  }
  EXPECT_EQ(Run(setup + "i = NEWOBJ('TQXMenuItem', 'MI', 'MAIN', 'MM')\n? TYPE('i'), i.Name\n? DELOBJ(i)\n"
                        "? EMPTY(GETOBJ('MAIN', 'MI'))\n"),
            "P MI\nT\nT\n");
}

} // namespace
