// The tests' PostgreSQL server: its connection string comes from the file that
// QX_PGTEST_CONNFILE names (the ctest fixture of qx_requires_pgserver writes it).
// A test that needs the server fails when it is not there; it never skips.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace dbtest {

inline std::string PgConnInfo() {
  const char* File = std::getenv("QX_PGTEST_CONNFILE");
  if (!File || !*File) {
    ADD_FAILURE() << "QX_PGTEST_CONNFILE is not set: run the tests through ctest (the pgserver fixture)";
    return {};
  }
  std::ifstream In(File);
  std::string Line;
  if (!In || !std::getline(In, Line) || Line.empty())
    ADD_FAILURE() << "no PostgreSQL connection string in " << File << " (did pgserver_start run?)";
  return Line;
}

} // namespace dbtest
