// Where a test binary finds the build and source trees: from its own place
// (every test binary lands in <build>/tests), so that no absolute path stands
// in a compiler's command line and a compiler cache serves a clone in any
// folder. QX_BIN_DIR, QX_SOURCE_DIR, QX_TEST_SOURCE_DIR and the other paths of
// qx_add_test are calls of these; every test unit sees this header first.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace qx::test {

// <build>: the folder above the one that holds the running binary.
inline const std::string& BuildDir() {
  static const std::string dir = [] {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::filesystem::path exe(n > 0 ? std::string(buf, size_t(n)) : std::string("."));
    return exe.parent_path().parent_path().string();
  }();
  return dir;
}

// A path below <build> (under <build>/<from build to source> for the sources);
// the text stays valid while the program runs.
inline const char* TreePath(const char* relative) {
  static std::mutex lock;
  static std::map<std::string, std::string> paths;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, made] = paths.try_emplace(relative);
  if (made) {
    std::filesystem::path p = std::filesystem::path(BuildDir()) / relative;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    it->second = s;
  }
  return it->second.c_str();
}

} // namespace qx::test
