// The asynchronous socket: send queue, resolvers, notification order, lookups,
// refusals, line mode and the SOCKS 5 client, against loopback peers.
#include "comm/qxsocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commtest.h"

using namespace commtest;

namespace {

// Runs the socket against scripted peers on the loopback and checks what it reports, and in which
// order. The fixture binds the socket's events to one TLog, which turns each into a short string
// such as "connected 0"; tests then compare positions in that list. Most events arrive while a
// test waits in WaitUntil, so code between two waits sees what the socket does synchronously.
// Peers run a small lambda over the accepted connection, and the line mode and SOCKS tests differ
// mainly in that script.
class TLog : public TObject {
 public:
  std::vector<std::string> events;
  std::string data;
  // Upper limit of one Receive. The line mode tests shrink it to 3 or 4 so that a line no longer
  // fits in one read.
  int readSize = 4096;
  bool throwInData = false;
  // One-shot switch, cleared on use. The handler then casts the socket to the line mode class, so
  // sock must point to one.
  bool leaveLineModeAfterFirstRead = false;
  // One entry for each Receive that returned bytes, so tests can see where reads were split; data
  // holds the same bytes joined.
  std::vector<std::string> reads;
  // Not owned. It must be set before data can arrive, because DataAvailable calls Receive through
  // it.
  TCustomQXSocket* sock = nullptr;

  void DataAvailable(TObject*, uint16_t Error) {
    // Recorded before the throw below, so a test can still see that the handler was entered.
    events.push_back("data " + std::to_string(Error));
    if (throwInData) throw Exception("handler failed");
    std::string b(size_t(readSize), '\0');
    // Reads once per notification and doesn't loop. Whatever exceeds readSize has to be announced
    // by the socket again.
    int r = sock->Receive(b.data(), readSize);
    if (r > 0) {
      reads.push_back(b.substr(0, size_t(r)));
      data += reads.back();
      if (leaveLineModeAfterFirstRead) {
        leaveLineModeAfterFirstRead = false;
        static_cast<TCustomQXLineWSocket*>(sock)->SetLineMode(false);
      }
    }
  }
  void Connected(TObject*, uint16_t Error) { events.push_back("connected " + std::to_string(Error)); }
  void Closed(TObject*, uint16_t Error) { events.push_back("closed " + std::to_string(Error)); }
  void Sent(TObject*, uint16_t Error) { events.push_back("sent " + std::to_string(Error)); }
  void Dns(TObject*, uint16_t Error) { events.push_back("dns " + std::to_string(Error)); }
  // Only the new state is kept, as its number: the tests rely on 3 for connecting, 4 for connected
  // and 7 for closed.
  void State(TObject*, TSocketState, TSocketState New) { events.push_back("state " + std::to_string(int(New))); }
  void SocksError(TObject*, int32_t Error, const std::string& Msg) {
    events.push_back("socks " + std::to_string(Error) + " " + Msg);
  }
  void AuthState(TObject*, TSocksAuthState S) { events.push_back("auth " + std::to_string(int(S))); }
  bool Has(const std::string& E) const { return std::find(events.begin(), events.end(), E) != events.end(); }
  // Position of the first matching event, or -1 when there is none; later repeats are not seen.
  int IndexOf(const std::string& E) const {
    auto it = std::find(events.begin(), events.end(), E);
    return it == events.end() ? -1 : int(it - events.begin());
  }
};

class SocketTest : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    sock = std::make_unique<TQXWSocket>(nullptr);
    log.sock = sock.get();
    sock->OnDataAvailable = TDataAvailable::Bind<&TLog::DataAvailable>(&log);
    sock->OnSessionConnected = TSessionConnected::Bind<&TLog::Connected>(&log);
    sock->OnSessionClosed = TSessionClosed::Bind<&TLog::Closed>(&log);
    sock->OnDataSent = TDataSent::Bind<&TLog::Sent>(&log);
    sock->OnDnsLookupDone = TDnsLookupDone::Bind<&TLog::Dns>(&log);
    sock->OnChangeState = TChangeState::Bind<&TLog::State>(&log);
    sock->OnSocksError = TSocksErrorEvent::Bind<&TLog::SocksError>(&log);
    sock->OnSocksAuthState = TSocksAuthStateEvent::Bind<&TLog::AuthState>(&log);
  }
  void TearDown() override {
    // Free destroys the object, so release() must follow or the unique_ptr would delete it a
    // second time. Doing this in TearDown also keeps log alive for events fired during
    // destruction.
    if (sock) sock->Free(), sock.release();
  }
  void ConnectTo(const std::string& Port) {
    sock->SetAddr("127.0.0.1");
    sock->SetPort(Port);
    sock->Connect();
    // The second condition ends the wait when events pile up without a successful connection. A
    // failed ASSERT leaves only this helper, not the calling test, which goes on.
    ASSERT_TRUE(WaitUntil([&] { return log.Has("connected 0") || log.events.size() > 6; }));
  }
  std::unique_ptr<TQXWSocket> sock;
  TLog log;
};

TEST(SocketBuffer, ChunksWriteTakeAndDrain) {
  TBuffer b(0);
  // Asking for capacity 0 gives the default chunk size.
  EXPECT_EQ(b.Capacity(), 1514);
  EXPECT_EQ(b.Write("abcdef", 6), 6);
  int len = 0;
  const uint8_t* p = b.Peek(len);
  ASSERT_EQ(len, 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 6), "abcdef");
  // Remove consumes from the front: 4 of the 6 bytes go, and the next Peek starts at "ef".
  EXPECT_EQ(b.Remove(4), 4);
  p = b.Peek(len);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), size_t(len)), "ef");
  EXPECT_EQ(b.Remove(10), 2); // no more than is unsent
  EXPECT_EQ(b.Written(), 0);  // drained: written again from the start
  EXPECT_EQ(b.Peek(len), nullptr);
  EXPECT_EQ(len, 0);
  TBuffer small(4);
  // A full buffer takes what fits and returns that count: 4 of 6 here, then 0. The caller has to
  // keep the rest.
  EXPECT_EQ(small.Write("123456", 6), 4);
  EXPECT_EQ(small.Write("x", 1), 0);
  small.SetCapacity(8); // keeps the data
  EXPECT_EQ(small.Write("56", 2), 2);
  p = small.Peek(len);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), size_t(len)), "123456");
}

TEST_F(SocketTest, QueueOf3000BytesMakesTwoChunks) {
  std::string data(3000, 'q');
  // There is no connection, so nothing drains the queue while it is examined. The first chunk
  // fills to 1514 and the second takes 3000 - 1514 = 1486.
  sock->QueueSendData(data.data(), 3000);
  ASSERT_EQ(sock->QueuedChunks(), 2u);
  EXPECT_EQ(sock->QueuedChunk(0)->Written(), 1514);
  EXPECT_EQ(sock->QueuedChunk(1)->Written(), 1486);
}

TEST(SocketResolvers, PortsHostsProtocolsAndTexts) {
  // No socket object is created in this test, so the library has to be started by hand.
  StartWinsock();
  EXPECT_EQ(WSocketResolvePort("pop3", "tcp"), 110);
  EXPECT_EQ(WSocketResolvePort("25", ""), 25);
  EXPECT_EQ(WSocketResolvePort("smtp", "tcp"), 25);
  EXPECT_THROW(WSocketResolvePort(std::string(32, '1'), "tcp"), ESocketException);
  try {
    WSocketResolvePort("nosuchservice", "tcp");
    FAIL();
  } catch (const ESocketException& E) {
    EXPECT_EQ(E.Message, "WSocketResolvePort: Cannot convert port 'nosuchservice'");
  }
  // The broadcast address has the same bits as the INADDR_NONE failure value of inet_addr, yet it
  // must resolve and not be taken for an error.
  EXPECT_EQ(WSocketResolveHost("255.255.255.255"), 0xFFFFFFFFu);
  // Surrounding blanks are ignored, and the result is in network byte order, hence htonl.
  EXPECT_EQ(WSocketResolveHost(" 127.0.0.1 "), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(WSocketResolveHost("localhost"), htonl(INADDR_LOOPBACK));
  try {
    WSocketResolveHost(std::string(257, 'a'));
    FAIL();
  } catch (const ESocketException& E) { EXPECT_EQ(E.Message, "WSocketResolveHost: Invalid Hostname."); }
  EXPECT_EQ(WSocketResolveProto("udp"), 17);
  EXPECT_EQ(WSocketResolveProto("6"), 6);
  EXPECT_THROW(WSocketResolveProto(""), ESocketException);
  struct {
    int n;
    const char* text;
  } texts[] = {{0, "No Error"},
               {10004, "Interrupted system call"},
               {10035, "Operation would block"},
               {10054, "Connection reset by peer"},
               {10061, "Connection refused"},
               {10093, "WinSock not initialized"},
               {11001, "Host not found"},
               {11004, "No Data"},
               {10072, "Not a WinSock error"},
               {-1, "Not a WinSock error"}};
  // The last two rows, 10072 and -1, are numbers without a text of their own and get the fallback.
  for (auto& t : texts) EXPECT_EQ(WinsockErrorText(t.n), t.text) << t.n;
  // Leading blanks are skipped and parsing stops at the first non-digit; with no digits at all the
  // result is 0.
  EXPECT_EQ(ParseDecimal("  42abc"), 42);
  EXPECT_EQ(ParseDecimal("x"), 0);
}

TEST_F(SocketTest, EchoAndTheOrderOfNotificationsOnThePeersClose) {
  ScriptedPeer peer([](int c) {
    std::string got = ReadN(c, 5);
    WriteAll(c, "echo:" + got);
  });
  ConnectTo(peer.Port());
  ASSERT_TRUE(log.Has("connected 0"));
  EXPECT_LT(log.IndexOf("state 3"), log.IndexOf("state 4")); // connecting, then connected
  ASSERT_TRUE(WaitUntil([&] { return log.Has("sent 0"); })); // the first FD_WRITE finds the queue drained
  // Drops the notification that came before anything was sent, so a later "sent 0" can only belong
  // to "hello".
  log.events.erase(std::remove(log.events.begin(), log.events.end(), "sent 0"), log.events.end());
  EXPECT_EQ(sock->SendText("hello"), 5);
  EXPECT_FALSE(log.Has("sent 0")); // never inside Send
  ASSERT_TRUE(WaitUntil([&] { return log.Has("closed 0"); }));
  EXPECT_EQ(log.data, "echo:hello");
  EXPECT_TRUE(log.Has("sent 0"));
  // data, then the close, then the state change to closed
  int lastData = -1;
  // The reply may arrive in several pieces, so the last data event is the one to compare with the
  // close.
  for (int i = 0; i < int(log.events.size()); ++i)
    if (log.events[size_t(i)].rfind("data", 0) == 0) lastData = i;
  EXPECT_LT(lastData, log.IndexOf("closed 0"));
  EXPECT_LT(log.IndexOf("closed 0"), log.IndexOf("state 7"));
  EXPECT_EQ(sock->State(), wsClosed);
  EXPECT_EQ(sock->ReadCount(), 0); // reset with the defaults after the close
}

TEST_F(SocketTest, RefusedConnectionOrder) {
  std::string port;
  {
    // The peer lives only long enough to supply a port number. After this block nobody listens
    // there, and connecting is refused.
    ScriptedPeer gone([](int) {}, 0);
    port = gone.Port();
  }
  sock->SetAddr("127.0.0.1");
  sock->SetPort(port);
  sock->Connect();
  ASSERT_TRUE(WaitUntil([&] { return log.Has("closed 0"); }));
  // A refused attempt still passes through state 4, and the error travels with the connected event
  // while closed carries 0. State 7 comes before closed here, the reverse of a close by the peer.
  std::vector<std::string> tail(log.events.end() - 4, log.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"state 4", "connected 10061", "state 7", "closed 0"}));
}

TEST_F(SocketTest, SendBeforeTheConnectionIsMadeFailsAndCloses) {
  ScriptedPeer peer([](int c) { ReadN(c, 1); });
  sock->SetAddr("127.0.0.1");
  sock->SetPort(peer.Port());
  sock->Connect();
  // No messages are processed between Connect and SendText, so the attempt is still pending.
  ASSERT_EQ(sock->State(), wsConnecting);
  try {
    sock->SendText("x");
    FAIL();
  } catch (const ESocketException& E) {
    EXPECT_EQ(E.Message, "Error 10057 in function Send\r\nSocket is not connected");
  }
  EXPECT_EQ(sock->State(), wsClosed);
  // The failed send has closed the socket within the call, but no closed event has been delivered
  // at this point.
  EXPECT_FALSE(log.Has("closed 0"));
}

TEST_F(SocketTest, RefusalsAndSettersWhileConnected) {
  ScriptedPeer peer([](int c) { ReadN(c, 1); });
  ConnectTo(peer.Port());
  sock->SetPort(peer.Port()); // the same value: nothing
  EXPECT_THROW(sock->SetPort("1"), ESocketException);
  EXPECT_THROW(sock->Connect(), ESocketException);
  sock->Close();
  // Closed: the port must be assigned again.
  try {
    sock->Connect();
    FAIL();
  } catch (const ESocketException& E) { EXPECT_EQ(E.Message, "Connect: No Port Specified"); }
  // OnError instead of the exception.
  int errors = 0;
  struct TErr : TObject {
    int* n;
    void Fire(TObject*) { ++*n; }
  } e;
  e.n = &errors;
  sock->OnError = TNotifyEvent::Bind<&TErr::Fire>(&e);
  // The same missing port as above, but with OnError assigned Connect returns normally and the
  // handler is called once.
  sock->Connect();
  EXPECT_EQ(errors, 1);
}

TEST_F(SocketTest, DotsAnswerAtOnceNamesLaterAndCancelledOnes10004) {
  sock->DnsLookup("127.0.0.1");
  // A dotted address needs no query, so the event fires inside DnsLookup, before any wait.
  ASSERT_EQ(log.events, std::vector<std::string>{"dns 0"});
  EXPECT_EQ(sock->DnsResult(), "127.0.0.1");
  EXPECT_EQ(sock->DnsResultList()->Count(), 0);
  log.events.clear();
  sock->DnsLookup("no-such-host.invalid");
  sock->DnsLookup("localhost"); // the first is cancelled without a word
  EXPECT_TRUE(log.events.empty());
  ASSERT_TRUE(WaitUntil([&] { return !log.events.empty(); }));
  // The condition never holds; this just lets time pass so that a late answer to the cancelled
  // lookup would show up as a second event.
  WaitUntil([] { return false; }, 200);
  EXPECT_EQ(log.events, std::vector<std::string>{"dns 0"});
  EXPECT_EQ(sock->DnsResult(), "127.0.0.1");
  EXPECT_GE(sock->DnsResultList()->Count(), 1);
  log.events.clear();
  sock->DnsLookup("localhost");
  // An explicit cancel reports 10004 from within the call, unlike the silent replacement of one
  // lookup by another above.
  sock->CancelDnsLookup();
  EXPECT_EQ(log.events, std::vector<std::string>{"dns 10004"});
  EXPECT_THROW(sock->DnsLookup(""), ESocketException);
}

TEST_F(SocketTest, AnExceptionOfTheDataHandlerStaysInside) {
  ScriptedPeer peer([](int c) {
    WriteAll(c, "boom");
    // Waiting for a byte that is never sent keeps the connection open, so the peer's close doesn't
    // interfere.
    ReadN(c, 1);
  });
  log.throwInData = true;
  ConnectTo(peer.Port());
  ASSERT_TRUE(WaitUntil([&] { return log.Has("data 0"); }));
  sock->Abort();
  EXPECT_EQ(sock->State(), wsClosed);
}

TEST(SocketStartUp, TheLastSocketStopsTheLibraryAndTheNextStartsIt) {
  InitApplication();
  StopWinsock();
  auto* a = new TQXWSocket(nullptr);
  EXPECT_TRUE(WinsockStarted());
  // Counts are compared relative to this value, because sockets made elsewhere may still exist;
  // the check after the last Free is conditional for the same reason.
  int count = SocketCount();
  auto* b = new TQXWSocket(nullptr);
  EXPECT_EQ(SocketCount(), count + 1);
  b->Free();
  EXPECT_TRUE(WinsockStarted());
  a->Free();
  if (SocketCount() == 0) EXPECT_FALSE(WinsockStarted());
  auto* c = new TQXWSocket(nullptr);
  EXPECT_TRUE(WinsockStarted());
  c->Free();
}

// ---- line mode -------------------------------------------------------------

struct LineCase {
  const char* name;
  std::vector<std::string> writes; // each written, then a pause
  int readSize;
  std::vector<std::string> reads; // what the handler got, one Receive each
};

class LineModeTest : public SocketTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineModeTest, DeliversLines) {
  const LineCase& c = GetParam();
  ScriptedPeer peer([&](int fd) {
    for (auto& w : c.writes) {
      WriteAll(fd, w);
      // The pause lets the socket see each write as a separate arrival, which is what splits "\r"
      // from "\n" in the SplitLineEnd case.
      usleep(80000);
    }
  });
  sock->SetLineMode(true);
  log.readSize = c.readSize;
  ConnectTo(peer.Port());
  // The peer closes when its script ends. Waiting for that matters because an unfinished last line
  // is handed over only then.
  ASSERT_TRUE(WaitUntil([&] { return log.Has("closed 0"); }));
  EXPECT_EQ(log.reads, c.reads);
}

// Only "\r\n" ends a line. In SmallBuffer the lone "\n" after 9 is ordinary data, so with 4-byte
// reads the 12 bytes come as "1234", "5678" and "9\n\r\n".
INSTANTIATE_TEST_SUITE_P(Cases, LineModeTest,
                         testing::Values(LineCase{"OneReadTwoLines", {"A\r\nB"}, 100, {"A\r\n", "B"}},
                                         LineCase{"SplitLineEnd", {"A\r", "\nC\r\n"}, 100, {"A\r\n", "C\r\n"}},
                                         LineCase{"SmallBuffer", {"123456789\n\r\n"}, 4, {"1234", "5678", "9\n\r\n"}},
                                         LineCase{"PartialLastLineAtClose", {"X\r\nYZ"}, 100, {"X\r\n", "YZ"}}),
                         [](const testing::TestParamInfo<LineCase>& I) { return std::string(I.param.name); });

TEST_F(SocketTest, LeavingLineModeMidLineKeepsTheRest) {
  ScriptedPeer peer([&](int fd) {
    WriteAll(fd, "abcdefgh\r\nnext\r\n");
    usleep(100000);
  });
  sock->SetLineMode(true);
  // The first read stops at "abc", in the middle of a line, and line mode is switched off right
  // there. The buffered "defgh\r\n" must still arrive, ahead of the next line.
  log.readSize = 3;
  log.leaveLineModeAfterFirstRead = true;
  ConnectTo(peer.Port());
  ASSERT_TRUE(WaitUntil([&] { return log.Has("closed 0"); }));
  std::string all;
  // How the remaining bytes are split depends on their arrival, so only the joined text is
  // compared.
  for (auto& r : log.reads) all += r;
  EXPECT_EQ(log.reads[0], "abc");
  EXPECT_EQ(all, "abcdefgh\r\nnext\r\n");
}

// ---- SOCKS 5 -----------------------------------------------------------------

// A scripted proxy: reads the greeting and the CONNECT request, answers as told.
std::function<void(int)> Proxy(std::string MethodReply, std::string ConnectReply, std::string* Request = nullptr) {
  // Captures by value because the lambda outlives this call. Request is copied as a pointer, so
  // its string must outlive the peer.
  return [=](int c) {
    ReadN(c, 3);
    WriteAll(c, MethodReply);
    std::string head = ReadN(c, 5);
    // The fifth byte is the length of the host name; the name and two port bytes follow. For
    // "example.test" that is 12 + 2 = 14 more bytes.
    std::string rest = head.size() == 5 ? ReadN(c, size_t(uint8_t(head[4])) + 2) : std::string();
    if (Request) *Request = head + rest;
    WriteAll(c, ConnectReply);
    usleep(100000);
  };
}

TEST_F(SocketTest, SocksReplyCodesBecomeErrors) {
  struct {
    int code;
    int error;
    const char* text;
  } cases[] = {{1, 20004, "general SOCKS server failure"}, {2, 20005, "connection not allowed by ruleset"},
               {3, 20006, "network unreachable"},          {4, 20007, "host unreachable"},
               {5, 20008, "connection refused"},           {6, 20009, "time to live expired"},
               {7, 20010, "command not supported"},        {8, 20011, "address type not supported"},
               {9, 20012, "unassigned error #9"}};
  // Each expected error is 20003 plus the reply code, so 5 gives 20008. The proxy settings are
  // assigned anew each round because a close forgets them.
  for (auto& c : cases) {
    log.events.clear();
    ScriptedPeer proxy(
        Proxy(std::string("\x05\x00", 2), std::string("\x05", 1) + char(c.code) + std::string("\0\x01", 2)));
    sock->SetSocksServer("127.0.0.1");
    sock->SetSocksPort(proxy.Port());
    sock->SetAddr("example.test");
    sock->SetPort("25");
    sock->Connect();
    std::string e = std::to_string(c.error);
    ASSERT_TRUE(WaitUntil([&] { return log.Has("closed " + e); })) << c.code;
    int i = log.IndexOf("socks " + e + " " + c.text);
    ASSERT_GE(i, 0) << c.code;
    // The SOCKS error is reported first and the failed connect directly after it, with the same
    // number.
    EXPECT_EQ(log.events[size_t(i) + 1], "connected " + e);
    EXPECT_EQ(sock->SocksServer(), ""); // forgotten after the close
  }
}

TEST_F(SocketTest, SocksConnectReplyFollowedByServerData) {
  std::string request;
  ScriptedPeer proxy(Proxy(std::string("\x05\x02", 2), ""), 0);
  (void)proxy;
  // Offers user name and password; the proxy chooses none.
  ScriptedPeer proxy2([&](int c) {
    // Version 5, one method offered, method 2 (user name and password).
    std::string greet = ReadN(c, 3);
    EXPECT_EQ(greet, std::string("\x05\x01\x02", 3));
    WriteAll(c, std::string("\x05\x00", 2));
    std::string head = ReadN(c, 5);
    request = head + ReadN(c, size_t(uint8_t(head[4])) + 2);
    WriteAll(c, std::string("\x05\x00\x00\x01\x0a\x00\x00\x02\x00\x19", 10) + "OK");
    usleep(100000);
  });
  sock->SetSocksAuthentication(socksAuthenticateUsercode);
  sock->SetSocksUsercode("u");
  sock->SetSocksPassword("p");
  sock->SetSocksServer("127.0.0.1");
  sock->SetSocksPort(proxy2.Port());
  sock->SetAddr("mail.example.test");
  sock->SetPort("smtp");
  sock->Connect();
  ASSERT_TRUE(WaitUntil([&] { return log.Has("closed 0"); }));
  // 0x11 is 17, the length of the host name, which goes to the proxy unresolved. The service name
  // "smtp" has become port 25, high byte first.
  EXPECT_EQ(request, std::string("\x05\x01\x00\x03\x11", 5) + "mail.example.test" + std::string("\x00\x19", 2));
  EXPECT_TRUE(log.Has("auth 3")); // not needed
  EXPECT_LT(log.IndexOf("connected 0"), log.IndexOf("data 0"));
  EXPECT_EQ(log.reads.at(0), "OK");
  EXPECT_EQ(sock->BoundAddr(), "10.0.0.2");
  EXPECT_EQ(sock->BoundPort(), "25");
}

TEST_F(SocketTest, SocksRefusesUdpAndListening) {
  sock->SetSocksServer("127.0.0.1");
  sock->SetSocksPort("1080");
  sock->SetProto("udp");
  sock->SetAddr("127.0.0.1");
  sock->SetPort("53");
  try {
    sock->Connect();
    FAIL();
  } catch (const ESocketException& E) { EXPECT_EQ(E.Message, "tcp is the only protocol supported thru socks server"); }
  EXPECT_THROW(sock->Listen(), ESocketException);
}

TEST_F(SocketTest, ThroughMicrosocksToTheEcho) {
  std::string socks = Peer("socks"), socksAuth = Peer("socksauth"), echo = Peer("echo");
  ASSERT_FALSE(socks.empty()) << "the commpeers fixture is not running";
  struct {
    std::string port;
    bool auth;
    std::string password;
    bool works;
  } cases[] = {{socks, false, "", true}, {socksAuth, true, "proxy-secret", true}, {socksAuth, true, "wrong", false}};
  for (auto& c : cases) {
    // Assigning in place keeps the address the events are bound to, but it also clears sock, which
    // has to be set again.
    log = TLog();
    log.sock = sock.get();
    sock->SetSocksServer("127.0.0.1");
    sock->SetSocksPort(c.port);
    sock->SetSocksAuthentication(c.auth ? socksAuthenticateUsercode : socksNoAuthentication);
    sock->SetSocksUsercode("quorvex");
    sock->SetSocksPassword(c.password);
    sock->SetAddr("127.0.0.1");
    sock->SetPort(echo);
    sock->Connect();
    // Ends on success, on the authentication error or on a plain close, so an unexpected outcome
    // fails quickly in the checks below.
    ASSERT_TRUE(WaitUntil([&] { return log.Has("connected 0") || log.Has("closed 20015") || log.Has("closed 0"); }));
    if (!c.works) {
      EXPECT_TRUE(log.Has("socks 20015 socks authentication failed")) << testing::PrintToString(log.events);
      EXPECT_TRUE(log.Has("auth 2"));
      continue;
    }
    if (c.auth) EXPECT_TRUE(log.Has("auth 1"));
    sock->SendText("through the proxy");
    // The echo may come back in pieces; 17 is the length of the text sent.
    ASSERT_TRUE(WaitUntil([&] { return log.data.size() >= 17; }));
    EXPECT_EQ(log.data, "through the proxy");
    // Address and port can't be changed while connected, so the next round needs a closed socket.
    sock->Close();
  }
}

} // namespace
