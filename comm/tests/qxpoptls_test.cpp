// POP3 over TLS against dovecot: STLS when the server lists it, TLS from the
// greeting on the POP3S port, the certificate checked against the trust store
// (here the fixture's test CA through SSL_CERT_FILE) and the name the caller
// meant; and the TLS socket itself, a megabyte through an echo both ways.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "comm/qxpopclient.h"
#include "commtest.h"
#include "net/tls.h"

using namespace commtest;

namespace {

class TlsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Peer("tlsca").empty()) GTEST_SKIP() << "the commpeers fixture is not running";
    // The trust store of this process: the fixture's CA only.
    setenv("SSL_CERT_FILE", Peer("tlsca").c_str(), 1);
    InitApplication();
    c = new TQXSyncPop3Cli(nullptr);
    c->Timeout = 15;
    c->UserName = "quorvex";
    c->SetPassWord("pop-secret");
    c->TlsPort = Peer("dovecots");
  }
  void TearDown() override {
    if (c) c->Free();
  }
  static std::string DovecotLog() {
    std::ifstream in(Peer("dovecotlog"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TQXSyncPop3Cli* c = nullptr;
};

// Every reply line of the session.
class TReplies : public TObject {
 public:
  std::string text;
  void Reply(TObject*, const std::string& Line) { text += Line + "\n"; }
};

TEST_F(TlsTest, StlsAndPop3sCarryTheLoginAndTheMail) {
  struct Case {
    std::string port;
    bool apop;
  } cases[] = {{Peer("dovecot"), false}, {Peer("dovecot"), true}, {Peer("dovecots"), false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.port + (k.apop ? " APOP" : " USER/PASS"));
    c->Host = "localhost";
    c->Port = k.port;
    ASSERT_TRUE(c->SyncConnect()) << c->SyncErrorText;
    EXPECT_TRUE(c->Secured());
    EXPECT_NE(c->Timestamp(), ""); // the greeting's, also after STLS
    if (k.apop) {
      ASSERT_TRUE(c->SyncAPop()) << c->SyncErrorText;
    } else {
      ASSERT_TRUE(c->SyncUser()) << c->SyncErrorText;
      ASSERT_TRUE(c->SyncPass()) << c->SyncErrorText;
    }
    ASSERT_TRUE(c->SyncStat());
    EXPECT_EQ(c->MsgCount(), 3);
    TReplies replies;
    c->OnResponse = TPop3Display::Bind<&TReplies::Reply>(&replies);
    c->MsgNum = 3;
    ASSERT_TRUE(c->SyncRetr());
    c->OnResponse = nullptr;
    EXPECT_NE(replies.text.find("Subject: With attachment\n"), std::string::npos);
    EXPECT_NE(replies.text.find("filename=\"data.bin\""), std::string::npos);
    EXPECT_EQ(replies.text.substr(replies.text.size() - 2), ".\n");
    ASSERT_TRUE(c->SyncQuit());
    ASSERT_TRUE(WaitUntil([&] { return !c->Connected(); })); // the server's close comes through TLS too
  }
  // Every login the server saw came over TLS (loopback alone would count as
  // "secured" without it), APOP among them.
  std::string log = DovecotLog();
  std::istringstream lines(log);
  std::string line;
  int logins = 0, apop = 0;
  while (std::getline(lines, line)) {
    if (line.find("Login: user=<quorvex>") == std::string::npos) continue;
    ++logins;
    EXPECT_NE(line.find(", TLS"), std::string::npos) << line;
    if (line.find("method=APOP") != std::string::npos) ++apop;
  }
  EXPECT_GE(logins, 3);
  EXPECT_GE(apop, 1);
}

// A certificate that names another host, or that no trusted CA signed, ends
// the connect before anything is said to the server.
TEST_F(TlsTest, ACertificateTheStoreDoesNotVouchForEndsTheConnect) {
  struct Case {
    std::string host, port;
    const char* why;
  } cases[] = {{"127.0.0.1", Peer("dovecots"), "IP address mismatch"},
               {"localhost", Peer("untrusted"), "self-signed certificate"}};
  for (const Case& k : cases) {
    c->Free();
    c = new TQXSyncPop3Cli(nullptr);
    c->Host = k.host;
    c->Port = k.port;
    c->TlsPort = k.port;
    EXPECT_FALSE(c->SyncConnect());
    EXPECT_EQ(c->SyncErrorText.rfind("-ERR TLS: ", 0), 0u) << c->SyncErrorText;
    EXPECT_NE(c->SyncErrorText.find(k.why), std::string::npos) << c->SyncErrorText;
    EXPECT_NE(c->SyncErrorText.find("(error #20102)"), std::string::npos) << c->SyncErrorText;
    EXPECT_FALSE(c->Connected());
    EXPECT_FALSE(c->Secured());
  }
}

class TEchoLog : public TObject {
 public:
  TQXWSocket* sock = nullptr;
  std::string data;
  std::vector<uint16_t> connects;
  bool closed = false;
  void Connected(TObject*, uint16_t Error) { connects.push_back(Error); }
  void Data(TObject*, uint16_t) {
    char b[7000]; // less than a record: the rest waits inside the session
    int32_t n = sock->Receive(b, sizeof b);
    if (n > 0) data.append(b, size_t(n));
  }
  void Closed(TObject*, uint16_t) { closed = true; }
};

TEST_F(TlsTest, AMegabyteThroughATlsEcho) {
  auto* sock = new TQXWSocket(nullptr);
  TEchoLog log;
  log.sock = sock;
  sock->OnSessionConnected = TSessionConnected::Bind<&TEchoLog::Connected>(&log);
  sock->OnDataAvailable = TDataAvailable::Bind<&TEchoLog::Data>(&log);
  sock->OnSessionClosed = TSessionClosed::Bind<&TEchoLog::Closed>(&log);
  sock->SetAddr("127.0.0.1");
  sock->SetPort(Peer("tlsecho"));
  sock->Connect();
  ASSERT_TRUE(WaitUntil([&] { return log.connects.size() == 1; }));
  ASSERT_EQ(log.connects[0], 0);
  EXPECT_FALSE(sock->TlsStarted());
  sock->StartTls("localhost");
  EXPECT_TRUE(sock->TlsStarted());
  ASSERT_TRUE(WaitUntil([&] { return log.connects.size() == 2; }));
  ASSERT_EQ(log.connects[1], 0) << sock->TlsFailureText();
  std::string sent;
  for (int i = 0; sent.size() < 1000000; ++i) sent += std::to_string(i) + ",";
  sock->SendText(sent);
  ASSERT_TRUE(WaitUntil([&] { return log.data.size() >= sent.size(); }, 30000)) << log.data.size();
  EXPECT_TRUE(log.data == sent);
  sock->Close();
  sock->Free();
}

} // namespace
