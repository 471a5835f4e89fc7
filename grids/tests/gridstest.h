// Shared pieces of the grids tests: the engine loaded once from the build's bin
// folder (the picture services and expressions), and keys sent to a control as
// the keyboard sends them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "qx/keyscript.h"

namespace gridstest {

// Loads the engine (once per test program); fails the test when it does not start.
void RequireEngine();

// The value of Field in the first record of a dBASE table as dbfread (another program) reads it:
// its Python repr.
std::string ReadWithDbfread(const std::string& Dbf, const std::string& Field);

// A script of keys (qx/keyscript.h) played into one control.
inline void Keys(TWinControl* C, const std::string& Script) {
  EXPECT_TRUE(qx::test::PlayKeys([C] { return C; }, Script)) << "unknown key in " << Script;
}

} // namespace gridstest
