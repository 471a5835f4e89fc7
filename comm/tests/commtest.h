// Shared by the communication tests: the peers of the fixture, waiting in the
// event loop, and small loopback peers of the tests' own.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "ui/forms.h"

namespace commtest {

// The port (or value) of a peer started by the fixture; empty when absent.
inline std::string Peer(const std::string& Name) {
  const char* f = std::getenv("QX_COMMTEST_PEERSFILE");
  if (!f) return std::string();
  std::ifstream in(f);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(Name + "=", 0) == 0) return line.substr(Name.size() + 1);
  return std::string();
}

inline bool WaitUntil(const std::function<bool()>& Done, int Ms = 10000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    usleep(500);
  }
  return true;
}

// A listener on a free loopback port; Serve runs once per accepted connection
// on a thread of its own (a scripted peer).
class ScriptedPeer {
 public:
  explicit ScriptedPeer(std::function<void(int)> Serve, int Connections = 1) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this, Serve, Connections] {
      for (int i = 0; i < Connections; ++i) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        Serve(c);
        ::close(c);
      }
    });
  }
  ~ScriptedPeer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  std::string Port() const { return std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Reads exactly N bytes (or until the peer closes).
inline std::string ReadN(int Fd, size_t N) {
  std::string s;
  char b[4096];
  while (s.size() < N) {
    ssize_t r = ::recv(Fd, b, std::min(sizeof b, N - s.size()), 0);
    if (r <= 0) break;
    s.append(b, size_t(r));
  }
  return s;
}
inline void WriteAll(int Fd, const std::string& S) { ::send(Fd, S.data(), S.size(), MSG_NOSIGNAL); }

} // namespace commtest
