// A private session bus for a test: dbus-run-session started with the bus
// configuration given and the tests' automation server inside it; once the server owns its names, this process is
// pointed at that bus (DBUS_SESSION_BUS_ADDRESS), which must happen before its
// first use of the session bus. The bus, the server and dbus-run-session end
// with the object (their own process group).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "qx/testpaths.h"
#include "qx/testsupport.h"

extern char** environ;

namespace qx::test {

class PrivateSessionBus {
 public:
  // Script is the server (run by /usr/bin/python3 with the address file as its argument).
  PrivateSessionBus(const std::string& Script, const std::string& Config) : dir_("qxbus") {
    const std::string addressFile = dir_ / "address";
    const std::string log = dir_ / "bus.log";
    const std::string config = "--config-file=" + Config;
    const char* argv[] = {"dbus-run-session", config.c_str(),      "--",   "/usr/bin/python3",
                          Script.c_str(),     addressFile.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    if (posix_spawnp(&pid_, argv[0], &fa, &attr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && !std::filesystem::exists(addressFile) && std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(addressFile);
    std::getline(in, address_);
    if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~PrivateSessionBus() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // Empty when the bus or the server did not come up (the log says why).
  const std::string& Address() const { return address_; }
  std::string Log() const { return ReadBytes(dir_ / "bus.log"); }

 private:
  ScratchDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

// What "gdbus call --session -d Destination Args" writes (its errors too),
// without the last line break.
inline std::string GdbusCall(const std::string& Destination, const std::string& Args) {
  std::string out;
  FILE* p = ::popen(("gdbus call --session -d " + Destination + " " + Args + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

} // namespace qx::test
