// The Winsock-shaped socket calls on loopback: notifications through window
// messages, error numbers, lookups on the worker thread.
#include "net/winsock.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <vector>

#include "ui/forms.h"

using namespace qx::net;

namespace {

struct Recorder {
  struct Note {
    UINT msg;
    WPARAM w;
    uint16_t event, error;
  };
  std::vector<Note> notes;
  HWND handle = 0;
  void WndProc(TMessage& M) { notes.push_back({M.Msg, M.WParam, SelectEvent(M.LParam), SelectError(M.LParam)}); }
  Recorder() { handle = AllocateHWnd<Recorder, &Recorder::WndProc>(this); }
  ~Recorder() { DeallocateHWnd(handle); }
  bool Has(uint16_t ev) const {
    for (auto& n : notes)
      if (n.msg == WM_USER + 1 && n.event == ev) return true;
    return false;
  }
};

bool WaitUntil(const std::function<bool()>& Done, int Ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    usleep(1000);
  }
  return true;
}

class WinsockTest : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    ASSERT_EQ(WSAStartup(0x0101), 0);
  }
  void TearDown() override { WSACleanup(); }

  // A plain POSIX listener on a free loopback port.
  int Listener(uint16_t& Port) {
    int l = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
    Port = ntohs(a.sin_port);
    ::listen(l, 4);
    return l;
  }
  sockaddr_in Loopback(uint16_t Port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(Port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return a;
  }
};

TEST(WinsockErrors, ErrnoAndResolverNumbers) {
  struct {
    int in, out;
  } errnos[] = {{0, 0},
                {EAGAIN, WSAEWOULDBLOCK},
                {ECONNREFUSED, WSAECONNREFUSED},
                {ECONNRESET, WSAECONNRESET},
                {EPIPE, WSAECONNRESET},
                {ENOTCONN, WSAENOTCONN},
                {ETIMEDOUT, WSAETIMEDOUT},
                {EADDRINUSE, WSAEADDRINUSE},
                {EHOSTUNREACH, WSAEHOSTUNREACH},
                {EINVAL, WSAEINVAL}};
  for (auto& c : errnos) EXPECT_EQ(ErrnoToWsa(c.in), c.out) << c.in;
  EXPECT_EQ(ResolverToWsa(EAI_NONAME), WSAHOST_NOT_FOUND);
  EXPECT_EQ(ResolverToWsa(EAI_AGAIN), WSATRY_AGAIN);
  EXPECT_EQ(ResolverToWsa(EAI_FAIL), WSANO_RECOVERY);
}

TEST(WinsockErrors, CallsWithoutStartUpFail) {
  EXPECT_EQ(qx::net::socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(WinsockTest, ServicesProtocolsAndAddresses) {
  uint16_t port = 0;
  ASSERT_TRUE(getservbyname("pop3", "tcp", port));
  EXPECT_EQ(port, 110);
  ASSERT_TRUE(getservbyname("smtp", "", port));
  EXPECT_EQ(port, 25);
  EXPECT_FALSE(getservbyname("no-such-service", "tcp", port));
  int proto = 0;
  ASSERT_TRUE(getprotobyname("udp", proto));
  EXPECT_EQ(proto, 17);
  EXPECT_EQ(inet_ntoa(inet_addr("10.1.2.3")), "10.1.2.3");
  EXPECT_EQ(inet_addr("not.an.address"), INADDR_NONE_);
}

TEST_F(WinsockTest, ConnectReadWriteAndCloseArriveAsMessages) {
  uint16_t port;
  int l = Listener(port);
  Recorder rec;
  SOCKET s = qx::net::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(WSAAsyncSelect(s, rec.handle, WM_USER + 1, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE), 0);
  int r = connect(s, Loopback(port));
  ASSERT_TRUE(r == 0 || WSAGetLastError() == WSAEWOULDBLOCK);
  ASSERT_TRUE(WaitUntil([&] { return rec.Has(FD_WRITE); }));
  ASSERT_TRUE(rec.Has(FD_CONNECT));
  EXPECT_EQ(rec.notes[0].event, FD_CONNECT); // connect comes before write
  EXPECT_EQ(rec.notes[0].w, WPARAM(s));
  int peer = ::accept(l, nullptr, nullptr);
  ASSERT_EQ(::write(peer, "hello", 5), 5);
  ASSERT_TRUE(WaitUntil([&] { return rec.Has(FD_READ); }));
  uint32_t waiting = 0;
  ASSERT_EQ(BytesWaiting(s, waiting), 0);
  EXPECT_EQ(waiting, 5u);
  char buf[16];
  EXPECT_EQ(recv(s, buf, 16, 0), 5);
  EXPECT_EQ(recv(s, buf, 16, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(send(s, "abc", 3, 0), 3);
  EXPECT_EQ(::read(peer, buf, 16), 3);
  ::close(peer);
  ASSERT_TRUE(WaitUntil([&] { return rec.Has(FD_CLOSE); }));
  EXPECT_EQ(rec.notes.back().error, 0);
  EXPECT_EQ(closesocket(s), 0);
  ::close(l);
}

TEST_F(WinsockTest, RefusedConnectReportsItsErrorWithoutClose) {
  uint16_t port;
  int l = Listener(port);
  ::close(l); // nobody listens there now
  Recorder rec;
  SOCKET s = qx::net::socket(AF_INET, SOCK_STREAM, 0);
  WSAAsyncSelect(s, rec.handle, WM_USER + 1, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
  connect(s, Loopback(port));
  ASSERT_TRUE(WaitUntil([&] { return rec.Has(FD_CONNECT); }));
  WaitUntil([] { return false; }, 50);
  ASSERT_EQ(rec.notes.size(), 1u);
  EXPECT_EQ(rec.notes[0].error, WSAECONNREFUSED);
  closesocket(s);
}

TEST_F(WinsockTest, SendThatWouldBlockGivesWriteLater) {
  uint16_t port;
  int l = Listener(port);
  Recorder rec;
  SOCKET s = qx::net::socket(AF_INET, SOCK_STREAM, 0);
  WSAAsyncSelect(s, rec.handle, WM_USER + 1, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
  connect(s, Loopback(port));
  ASSERT_TRUE(WaitUntil([&] { return rec.Has(FD_WRITE); }));
  int peer = ::accept(l, nullptr, nullptr);
  rec.notes.clear();
  std::vector<char> block(65536, 'x');
  int r;
  while ((r = send(s, block.data(), int(block.size()), 0)) > 0) {}
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_FALSE(rec.Has(FD_WRITE));
  // The peer drains: the handle can be written again.
  std::thread drain([&] {
    char b[65536];
    for (int i = 0; i < 200; ++i)
      if (::recv(peer, b, sizeof b, MSG_DONTWAIT) <= 0) usleep(1000);
  });
  EXPECT_TRUE(WaitUntil([&] { return rec.Has(FD_WRITE); }));
  drain.join();
  closesocket(s);
  ::close(peer);
  ::close(l);
}

TEST_F(WinsockTest, LookupRunsAwayFromTheCallerAndCanBeCancelled) {
  Recorder rec;
  HostEntry entry;
  uintptr_t task = WSAAsyncGetHostByName(rec.handle, WM_USER + 2, "localhost", &entry);
  ASSERT_NE(task, 0u);
  EXPECT_TRUE(rec.notes.empty()); // never inside the call
  ASSERT_TRUE(WaitUntil([&] { return !rec.notes.empty(); }));
  EXPECT_EQ(rec.notes[0].msg, UINT(WM_USER + 2));
  EXPECT_EQ(rec.notes[0].w, task);
  EXPECT_EQ(rec.notes[0].error, 0);
  ASSERT_FALSE(entry.addresses.empty());
  EXPECT_EQ(inet_ntoa(entry.addresses[0]), "127.0.0.1");

  rec.notes.clear();
  HostEntry none;
  uintptr_t bad = WSAAsyncGetHostByName(rec.handle, WM_USER + 2, "no-such-host.invalid", &none);
  ASSERT_TRUE(WaitUntil([&] { return !rec.notes.empty(); }, 20000));
  EXPECT_EQ(rec.notes[0].w, bad);
  EXPECT_TRUE(rec.notes[0].error == WSAHOST_NOT_FOUND || rec.notes[0].error == WSATRY_AGAIN) << rec.notes[0].error;

  rec.notes.clear();
  uintptr_t cancelled = WSAAsyncGetHostByName(rec.handle, WM_USER + 2, "localhost", &none);
  EXPECT_EQ(WSACancelAsyncRequest(cancelled), 0);
  EXPECT_EQ(WSACancelAsyncRequest(cancelled), SOCKET_ERROR);
  WaitUntil([] { return false; }, 300);
  EXPECT_TRUE(rec.notes.empty());
}

} // namespace
