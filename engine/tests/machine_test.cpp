// Machine queries: disk space, drives and paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "machine.h"

namespace {

TEST(Machine, DiskSpaceAndDrives) {
  // Free space is a 64-bit count in bytes; every drive names the one file tree.
  uint64_t space = talvex::DiskSpace('c');
  EXPECT_GT(space, 0u);
  EXPECT_EQ(0u, space % 512);
  EXPECT_TRUE(talvex::DriveExists('C'));
  EXPECT_TRUE(talvex::DriveExists('?'));
}

TEST(Machine, PathsExist) {
  std::string dir = testing::TempDir() + "qx_machine_" + std::to_string(getpid());
  std::filesystem::create_directories(dir + "/Sub");
  std::ofstream(dir + "/Sub/Data.txt") << "x";
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {dir, true},
      {dir + "/Sub/Data.txt", true},
      {dir + "\\SUB\\DATA.TXT", true}, // names ignore case, either separator
      {"C:" + dir + "/sub", true},
      {dir + "/Sub/none.txt", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.exists, talvex::PathExists(c.path)) << c.path;
  std::filesystem::remove_all(dir);
}

} // namespace
