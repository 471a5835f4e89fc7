// Shared by the serial port tests: a pty pair made by socat and the far end
// of the line (tests/data/serialpeer.py over pyserial), both started and
// stopped by the test itself.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qx/testsupport.h"

extern char** environ;

namespace serialtest {

// A child process; its standard output is read back through a pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& Argv) {
    int p[2];
    if (::pipe(p) != 0) std::abort();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    std::vector<char*> args;
    for (const auto& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    out_ = p[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      Wait();
    }
    if (out_ >= 0) ::close(out_);
  }
  // Reads standard output up to the next newline (without it); empty at the end.
  std::string Line() {
    std::string s;
    char c;
    while (::read(out_, &c, 1) == 1 && c != '\n') s += c;
    return s;
  }
  // Reads the rest of standard output and waits for the end; answers the exit status.
  int Finish(std::string* Rest = nullptr) {
    std::string s;
    char b[4096];
    ssize_t n;
    while ((n = ::read(out_, b, sizeof b)) > 0) s.append(b, size_t(n));
    if (Rest) *Rest = s;
    return Wait();
  }
  pid_t Pid() const { return pid_; }

 private:
  int Wait() {
    int st = 0;
    if (pid_ > 0 && ::waitpid(pid_, &st, 0) == pid_) pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  pid_t pid_ = -1;
  int out_ = -1;
};

// Two linked pseudo-terminals, A and B, under a scratch folder.
class PtyPair {
 public:
  PtyPair() : dir_("qxserial") {
    a_ = dir_.Path() + "/a";
    b_ = dir_.Path() + "/b";
    socat_ = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/socat", "pty,raw,echo=0,link=" + a_, "pty,raw,echo=0,link=" + b_});
    for (int i = 0; i < 500 && !(std::filesystem::exists(a_) && std::filesystem::exists(b_)); ++i) usleep(10000);
  }
  bool Ready() const { return std::filesystem::exists(a_) && std::filesystem::exists(b_); }
  const std::string& A() const { return a_; }
  const std::string& B() const { return b_; }

 private:
  qx::test::ScratchDir dir_;
  std::string a_, b_;
  std::unique_ptr<Child> socat_;
};

inline std::string PeerScript() { return std::string(QX_TEST_SOURCE_DIR) + "/tests/data/serialpeer.py"; }

// Starts the far end on a device and waits until its port is open.
inline std::unique_ptr<Child> StartPeer(const std::string& Device, int Baud, std::vector<std::string> Args) {
  std::vector<std::string> argv{"/usr/bin/python3", PeerScript(), Device, std::to_string(Baud)};
  argv.insert(argv.end(), Args.begin(), Args.end());
  auto c = std::make_unique<Child>(argv);
  EXPECT_EQ(c->Line(), "ready");
  return c;
}

inline std::string Hex(const std::string& S) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : S) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

} // namespace serialtest
