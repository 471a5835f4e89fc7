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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// The two messages of the scripted POP3 server: a plain one and one with an
// attachment ("a.txt", "hello world").
inline const std::vector<std::string> kMessages = {
    "From: one@example.test\r\nTo: me@example.test\r\nSubject: First\r\nDate: Tue, 5 Mar 2002 09:07:45 +0100\r\n\r\n"
    "plain body\r\n..dotted line\r\n",
    "From: two@example.test\r\nTo: me@example.test\r\nSubject: Second\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n--XX\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n"
    "--XX\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"a.txt\"\r\n\r\naGVsbG8gd29ybGQ=\r\n--XX--\r\n"};

// A small POP3 server over kMessages: USER/PASS with one password, STAT, LIST,
// RETR, TOP, DELE, QUIT; records the commands.
class Pop3Box {
 public:
  std::vector<std::string> seen;
  std::mutex lock;
  std::function<void(int)> Serve() {
    return [this](int c) {
      WriteAll(c, "+OK ready\r\n");
      std::string pending;
      char b[1024];
      bool authed = false;
      for (;;) {
        ssize_t r = ::recv(c, b, sizeof b, 0);
        if (r <= 0) return;
        pending.append(b, size_t(r));
        size_t e;
        while ((e = pending.find("\r\n")) != std::string::npos) {
          std::string cmd = pending.substr(0, e);
          pending.erase(0, e + 2);
          {
            std::lock_guard<std::mutex> g(lock);
            seen.push_back(cmd);
          }
          std::string verb = cmd.substr(0, 4);
          size_t sp = cmd.find(' ');
          int n = sp == std::string::npos ? 0 : std::atoi(cmd.c_str() + sp + 1);
          if (verb == "USER")
            WriteAll(c, "+OK\r\n");
          else if (verb == "PASS") {
            authed = cmd == "PASS s3cret";
            WriteAll(c, authed ? "+OK in\r\n" : "-ERR [AUTH] wrong password\r\n");
          } else if (!authed)
            WriteAll(c, "-ERR not now\r\n");
          else if (verb == "STAT")
            WriteAll(c, "+OK 2 500\r\n");
          else if (verb == "LIST")
            WriteAll(c, "+OK\r\n1 200\r\n2 300\r\n.\r\n");
          else if (verb == "RETR" && n >= 1 && n <= 2)
            WriteAll(c, "+OK\r\n" + kMessages[size_t(n - 1)] + ".\r\n");
          else if (verb == "TOP " && n >= 1 && n <= 2) {
            const std::string& m = kMessages[size_t(n - 1)];
            WriteAll(c, "+OK\r\n" + m.substr(0, m.find("\r\n\r\n") + 4) + ".\r\n");
          } else if (verb == "DELE")
            WriteAll(c, "+OK marked\r\n");
          else if (verb == "QUIT") {
            WriteAll(c, "+OK bye\r\n");
            return;
          } else
            WriteAll(c, "-ERR what\r\n");
        }
      }
    };
  }
};

} // namespace commtest
