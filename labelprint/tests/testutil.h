// Helpers of the label tests: scratch folders, fixtures and program runs.
#pragma once

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "qx/testsupport.h"

extern char** environ;

namespace qxtest {

namespace fs = std::filesystem;

// The scratch folder every test gets (rights given back and removed afterwards).
using TScratch = qx::test::ScratchDir;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string Fixture(const std::string& name) { return std::string(QX_TEST_SOURCE_DIR) + "/fixtures/" + name; }

inline void CopyFixture(const std::string& name, const fs::path& to) {
  fs::copy(Fixture(name), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

struct TRun {
  int rc = -1;
  std::string err;
};

// Runs a program in a folder with the test's environment: headless, a fixed
// today, a private runtime folder, no journal or device unless given.
// An empty value unsets the variable.
inline TRun RunProgram(const std::string& program, const fs::path& cwd, std::map<std::string, std::string> env = {}) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    auto eq = kv.find('=');
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const char* v :
       {"QX_LABEL_JOURNAL", "QX_LABEL_DEVICE", "QX_LABEL_CODEPAGE", "QX_LABLIX_DATA", "QX_LABLIX_INSTALLER"})
    vars.erase(v);
  vars["QX_LABEL_NOGUI"] = "1";
  vars["QX_LABEL_TODAY"] = "2004-10-05";
  vars["XDG_RUNTIME_DIR"] = cwd.string();
  for (auto& [k, v] : env) {
    if (v.empty())
      vars.erase(k);
    else
      vars[k] = v;
  }
  std::vector<std::string> flat;
  for (auto& [k, v] : vars) flat.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : flat) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string exe = std::string(QX_BIN_DIR) + "/" + program;
  const std::string errPath = (cwd / ".stderr").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::alarm(30); // a program that waits for a user fails the test instead of hanging it
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    ::execve(exe.c_str(), argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  TRun r;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = ReadText(errPath);
  fs::remove(errPath);
  return r;
}

} // namespace qxtest
