// The POP3 client against scripted servers: APOP with the digest of RFC 1939's
// example, replies of one and many lines, dot-unstuffing, the command rules
// and the failures.
#include "comm/qxpopclient.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commtest.h"

using namespace commtest;

namespace {

// Drives the POP3 client over a real connection on the local host, with the server's side written
// as a list of replies. Pop3Server plays such a list, one reply per command, and notes the
// commands, so a test can check what the client reports as well as what it sent or held back.
// Pop3Test supplies a client with its host and time-out set, and TLines records the line events.
// The port has to be taken from the peer before a connect. The digest test stands apart and needs
// no server.
TEST(Pop3Digest, Rfc1321VectorsAndTheApopExample) {
  struct {
    const char* in;
    const char* out;
  } v[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
           {"a", "0cc175b9c0f1b6a831c399e269772661"},
           {"abc", "900150983cd24fb0d6963f7d28e17f72"},
           {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
           {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
           {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
           {"<1896.697170952@dbc.mtview.ca.us>tanstaaf", "c4c9334bac560ecc979e58001b3e22fb"}};
  // The last row is a greeting's timestamp followed directly by the password; its digest is the
  // one expected in the APOP command further down.
  for (auto& c : v) EXPECT_EQ(Md5Hex(c.in), c.out) << c.in;
}

// Answers each command line with the next reply of the script (replies may
// hold several lines); Seen gets the command lines.
std::function<void(int)> Pop3Server(std::vector<std::string> Replies, std::vector<std::string>* Seen) {
  // The closure holds its own copy of Replies but only the pointer Seen, so that vector must
  // outlive the peer.
  return [=](int c) {
    size_t i = 0;
    // The greeting goes out unasked, so a script needs at least one entry.
    WriteAll(c, Replies[i++]);
    std::string pending;
    char b[4096];
    while (i < Replies.size()) {
      ssize_t r = ::recv(c, b, sizeof b, 0);
      if (r <= 0) break;
      pending.append(b, size_t(r));
      size_t e;
      // One read may bring several commands or a piece of one; what has no line end yet stays in
      // pending. The index is tested first so that the script is not overrun.
      while (i < Replies.size() && (e = pending.find("\r\n")) != std::string::npos) {
        Seen->push_back(pending.substr(0, e));
        pending.erase(0, e + 2);
        const std::string& reply = Replies[i++];
        // Sent in two pieces, the first ending inside a line.
        size_t half = reply.size() / 2;
        WriteAll(c, reply.substr(0, half));
        // The pause lets the first piece travel alone, so the client has to join a line over two
        // reads: "+OK\r\n" arrives as "+O" and "K\r\n".
        usleep(20000);
        WriteAll(c, reply.substr(half));
      }
    }
    usleep(50000);
  };
}

// Notes the client's last response at each event, with "#" and the message number unless that is
// 0: "1 120" for message 1 becomes "1 120#1". The pointer c must be set before an event fires; the
// fixture's SetUp does that.
class TLines : public TObject {
 public:
  std::vector<std::string> lines;
  TQXSyncPop3Cli* c = nullptr;
  void Line(TObject*) { lines.push_back(c->LastResponse() + (c->MsgNum ? "#" + std::to_string(c->MsgNum) : "")); }
};

class Pop3Test : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    c = new TQXSyncPop3Cli(nullptr);
    c->Host = "127.0.0.1";
    c->Timeout = 10;
    lines.c = c;
  }
  void TearDown() override { c->Free(); }
  TQXSyncPop3Cli* c;
  TLines lines;
  std::vector<std::string> seen;
};

TEST_F(Pop3Test, ApopStatUidlListRetrAndQuit) {
  ScriptedPeer peer(Pop3Server(
      {"+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n", "+OK\r\nTOP\r\nUSER\r\nUIDL\r\n.\r\n",
       "+OK maildrop has 2 messages\r\n", "+OK 2 320\r\n", "+OK 1 whqtswO00WBw418f9t5JxYwZ\x01tail\r\n",
       "+OK 2 messages\r\n1 120\r\n2 200\r\n.\r\n", "+OK message follows\r\nSubject: x\r\n\r\n..\r\n..dotted\r\n.\r\n",
       "+OK dewey POP3 server signing off\r\n"},
      &seen));
  c->Port = peer.Port();
  c->UserName = "mrose";
  c->SetPassWord("tanstaaf");
  ASSERT_TRUE(c->SyncConnect()) << c->SyncErrorText;
  EXPECT_EQ(c->Timestamp(), "<1896.697170952@dbc.mtview.ca.us>");
  ASSERT_TRUE(c->SyncAPop()) << c->SyncErrorText;
  EXPECT_EQ(c->ProtocolState(), pop3Transaction);
  ASSERT_TRUE(c->SyncStat());
  EXPECT_EQ(c->MsgCount(), 2);
  EXPECT_EQ(c->MsgSize(), 320);
  c->MsgNum = 1;
  ASSERT_TRUE(c->SyncUidl());
  EXPECT_EQ(c->MsgNum, 1);
  EXPECT_EQ(c->MsgUidl(), "whqtswO00WBw418f9t5JxYwZ");
  // Number 0 asks for the whole list: the command goes out as a bare "LIST", while "UIDL 1" above
  // carried its number.
  c->MsgNum = 0;
  c->OnListLine = TNotifyEvent::Bind<&TLines::Line>(&lines);
  ASSERT_TRUE(c->SyncList());
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"1 120#1", "2 200#2"}));
  // The size is left from the last line of the listing.
  EXPECT_EQ(c->MsgSize(), 200);
  lines.lines.clear();
  c->MsgNum = 0;
  c->OnMessageLine = TNotifyEvent::Bind<&TLines::Line>(&lines);
  c->MsgNum = 2;
  ASSERT_TRUE(c->SyncRetr());
  // The empty line of the message still raises an event. ".." arrives as "." and "..dotted" as
  // ".dotted", while the single "." that ends the reply raises none.
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"Subject: x#2", "#2", ".#2", ".dotted#2"}));
  ASSERT_TRUE(c->SyncQuit());
  EXPECT_FALSE(c->Secured()); // the server offers no STLS
  // CAPA comes from SyncConnect itself, which is why the script answers it right after the
  // greeting.
  EXPECT_EQ(seen, (std::vector<std::string>{"CAPA", "APOP mrose c4c9334bac560ecc979e58001b3e22fb", "STAT", "UIDL 1",
                                            "LIST", "RETR 2", "QUIT"}));
}

TEST_F(Pop3Test, CommandRulesAndRefusals) {
  ScriptedPeer peer(Pop3Server({"+OK no stamp here\r\n", "-ERR unknown command\r\n", "+OK\r\n"}, &seen));
  c->Port = peer.Port();
  ASSERT_TRUE(c->SyncConnect());
  EXPECT_EQ(c->Timestamp(), "");
  // STAT before a login is refused by the client itself; the check of seen below shows that it
  // never went out.
  EXPECT_FALSE(c->SyncStat());
  EXPECT_EQ(c->SyncErrorText, "-ERR STAT command invalid now");
  EXPECT_EQ(c->ErrorMessage(), "-ERR STAT command invalid now");
  // Called directly, the command throws; the Sync calls answer false and leave the text in
  // SyncErrorText.
  EXPECT_THROW(c->APop(), Pop3Exception);
  EXPECT_EQ(c->ErrorMessage(), "-ERR Server do not support APOP (no timestamp)");
  c->MsgLines = -1;
  try {
    c->Top();
    FAIL();
  } catch (const Pop3Exception& E) { EXPECT_EQ(E.Message, "Invalid MsgLines for TOP command"); }
  // Sent as it stands, this name would put a second command, DELE 1, on the wire.
  c->UserName = "a\r\nDELE 1";
  EXPECT_FALSE(c->SyncUser());
  EXPECT_EQ(c->SyncErrorText, "Line breaks are not allowed in POP3 commands");
  // The refusal leaves the client ready, so the corrected name can be sent on the same connection.
  EXPECT_EQ(c->State(), pcsReady);
  EXPECT_EQ(seen, std::vector<std::string>{"CAPA"}); // nothing of it was sent
  c->UserName = "a";
  EXPECT_TRUE(c->SyncUser());
  EXPECT_EQ(seen, (std::vector<std::string>{"CAPA", "USER a"}));
  // The accepted USER moved the session on, so a second one is out of order.
  EXPECT_FALSE(c->SyncUser());
  EXPECT_EQ(c->SyncErrorText, "-ERR USER command invalid now");
}

TEST_F(Pop3Test, FailuresEndTheRequestWithTheirText) {
  { // a negative greeting
    ScriptedPeer peer(Pop3Server({"-ERR go away\r\n"}, &seen));
    c->Port = peer.Port();
    EXPECT_FALSE(c->SyncConnect());
    EXPECT_EQ(c->SyncErrorText, "-ERR go away");
    EXPECT_FALSE(c->Connected());
  }
  { // Open with a wrong password
    ScriptedPeer peer(Pop3Server(
        {"+OK hi\r\n", "-ERR what\r\n", "+OK user\r\n", "-ERR [AUTH] bad password\r\n", "+OK bye\r\n"}, &seen));
    TQXSyncPop3Cli* d = new TQXSyncPop3Cli(nullptr);
    d->Host = "127.0.0.1";
    d->Port = peer.Port();
    d->UserName = "u";
    d->SetPassWord("wrong");
    EXPECT_FALSE(d->SyncOpen());
    EXPECT_EQ(d->SyncErrorText, "-ERR [AUTH] bad password");
    d->Free();
  }
  { // a reply line longer than the client holds fails instead of hanging
    // The line has 5004 characters before its end. The client drops the connection as well, as the
    // check of Connected shows.
    ScriptedPeer peer(Pop3Server({"+OK hi\r\n", "-ERR\r\n", "+OK " + std::string(5000, 'x') + "\r\n"}, &seen));
    TQXSyncPop3Cli* d = new TQXSyncPop3Cli(nullptr);
    d->Host = "127.0.0.1";
    d->Port = peer.Port();
    d->UserName = "u";
    ASSERT_TRUE(d->SyncConnect());
    EXPECT_FALSE(d->SyncUser());
    EXPECT_EQ(d->SyncErrorText, "-ERR Reply line too long");
    EXPECT_FALSE(d->Connected());
    d->Free();
  }
  { // silence: the time-out
    // The peer says nothing and waits for a byte, while the client waits for the greeting.
    ScriptedPeer peer([](int fd) { ReadN(fd, 1); });
    TQXSyncPop3Cli* d = new TQXSyncPop3Cli(nullptr);
    d->Host = "127.0.0.1";
    d->Port = peer.Port();
    d->Timeout = 1;
    EXPECT_FALSE(d->SyncConnect());
    EXPECT_EQ(d->SyncErrorText, "426 Timeout");
    EXPECT_EQ(d->StatusCode(), 426);
    EXPECT_TRUE(d->SyncQuit()); // without a connection it ends at once
    d->Free();
  }
}

// A server that lists STLS gets no password in the clear: when it then refuses
// STLS, or answers it without speaking TLS, the connect fails and nothing more is sent.
TEST_F(Pop3Test, AnOfferedStlsThatFailsEndsTheConnect) {
  struct Case {
    const char* stlsReply;
    const char* error;
  } cases[] = {{"-ERR not now\r\n", "-ERR not now"}, {"+OK go ahead\r\n+OK this is no TLS at all\r\n", "-ERR TLS: "}};
  for (const Case& k : cases) {
    // A fresh list per case; the client c is shared, so a failed connect must leave it able to
    // connect again.
    std::vector<std::string> got;
    ScriptedPeer peer(Pop3Server({"+OK hi <1.2@x>\r\n", "+OK\r\nSTLS\r\nUSER\r\n.\r\n", k.stlsReply}, &got));
    c->Port = peer.Port();
    c->UserName = "u";
    c->SetPassWord("secret");
    EXPECT_FALSE(c->SyncOpen());
    // Compares the start only, since the text after "-ERR TLS: " is not fixed here.
    EXPECT_EQ(c->SyncErrorText.substr(0, strlen(k.error)), k.error) << c->SyncErrorText;
    EXPECT_FALSE(c->Connected());
    // The greeting offered a timestamp too, yet neither APOP nor USER follows the failed STLS.
    EXPECT_EQ(got, (std::vector<std::string>{"CAPA", "STLS"}));
  }
}

} // namespace
