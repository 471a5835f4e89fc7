// What tests need of the file system: a scratch folder of their own, removed
// afterwards; the folder under build/ where they leave pictures for people to
// look at; and the crash sweep, which fails each file operation of a save in
// turn; and a command line run for its output. Tests write nowhere else (never
// into the source tree).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "qx/fileio.h"

namespace qx::test {

// A new empty folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag = "qxtest") {
    std::string t = (std::filesystem::temp_directory_path() / (tag + ".XXXXXX")).string();
    if (!::mkdtemp(t.data())) std::abort();
    dir_ = t;
  }
  ~ScratchDir() {
    std::error_code ec;
    // Tests may have taken rights away to provoke errors; give them back first.
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::string Path() const { return dir_.string(); }
  std::string operator/(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// A program of the build in a folder of its own, <dir>/bin: links to the program and to
// the libraries beside it (hard links, copies where the folders lie on different file
// systems). A program keeps its system store (settings, window places) in its own
// folder; started from there, it begins with none and leaves it to this test alone.
inline std::string ProgramOfItsOwn(const std::filesystem::path& dir, const std::string& program) {
  namespace fs = std::filesystem;
  const fs::path from(QX_BIN_DIR), to = dir / "bin";
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    const bool library = name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos;
    if ((name != program && !library) || !e.is_regular_file() || fs::exists(to / name)) continue;
    std::error_code ec;
    fs::create_hard_link(e.path(), to / name, ec);
    if (ec) fs::copy_file(e.path(), to / name, fs::copy_options::overwrite_existing);
  }
  return (to / program).string();
}

// Where a test leaves a picture to look at: build/test-pictures/<name>.
inline std::string PicturePath(const std::string& name) {
  std::filesystem::path dir(QX_TEST_PICTURE_DIR);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / name).string();
}

// Runs a shell command line; answers its exit status (-1 when it did not end by
// itself) and leaves what it wrote on its standard output in out.
inline int RunCommand(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

// The crash sweep. path holds before; save replaces it (through the file
// seam) and answers whether it reported success, an exception counting as
// failure. A first run without faults gives the new content and the number of
// file operations; then, for each operation and each fault kind, path is set
// back to before and save runs with that operation failing. Afterwards path
// must hold the new content when save reported success and before when it
// did not; no new file may remain in path's folder, except after a fault
// that stops every later operation (a crash leaves its temporary file behind,
// as a real one would, but never a damaged path).
inline void ExpectSaveIsCrashSafe(const std::string& path, const std::string& before,
                                  const std::function<bool()>& save) {
  namespace fio = qx::fileio;
  auto attempt = [&] {
    try {
      return save();
    } catch (...) { return false; }
  };
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  auto listing = [&] {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  };
  WriteBytes(path, before);
  const std::set<std::string> present = listing();
  // Names that were not in the folder before the save.
  auto others = [&] {
    std::set<std::string> names;
    for (const std::string& name : listing())
      if (!present.count(name)) names.insert(name);
    return names;
  };
  fio::ClearFault();
  ASSERT_TRUE(attempt()) << "the save fails without a fault";
  const long operations = fio::Operations();
  const std::string after = ReadBytes(path);
  ASSERT_NE(after, before) << "the save must change the file for the sweep to show anything";
  ASSERT_GT(operations, 0) << "the save does not go through the file seam";
  ASSERT_TRUE(others().empty());
  for (fio::Fault kind : {fio::Fault::Fail, fio::Fault::Short, fio::Fault::FailOnward}) {
    for (long nth = 1; nth <= operations; ++nth) {
      SCOPED_TRACE("fault kind " + std::to_string(int(kind)) + " at operation " + std::to_string(nth) + " of " +
                   std::to_string(operations));
      WriteBytes(path, before);
      fio::InjectFault(nth, kind);
      bool ok = attempt();
      bool fired = fio::FaultFired();
      fio::ClearFault();
      EXPECT_TRUE(fired);
      EXPECT_EQ(ReadBytes(path), ok ? after : before) << (ok ? "reported success" : "reported failure");
      std::set<std::string> left = others();
      if (kind != fio::Fault::FailOnward) { EXPECT_TRUE(left.empty()) << "left behind: " << *left.begin(); }
      for (const std::string& name : left) std::filesystem::remove(folder / name);
    }
  }
}

} // namespace qx::test
