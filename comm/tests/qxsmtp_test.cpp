// The SMTP client and the mail component's sending side: against aiosmtpd of
// the fixture (messages read back with Python's email package) and against
// scripted servers for the replies a real server rarely gives.
#include "comm/qxsmtp.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <random>
#include <regex>

#include "comm/mimecode.h"
#include "comm/qxmail.h"
#include "commtest.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "ui/timer.h"

using namespace commtest;

namespace {

// Sends mail through the bare SMTP client and through the mail component, and checks both ends of
// the way. Against the fixture's server a message carries a unique Marker in its subject; ReadBack
// finds it in the mailbox through a Python script run by Shell, and Json picks single values from
// the script's output. Against Server, a list of replies decides what the client meets: refusals,
// overlong lines or a failing QUIT. SmtpTest catches the dialogs the component would show, so that
// tests can read their text. The tests at the date and MIME code need no server.
std::string Shell(const std::string& Cmd) {
  std::string out;
  FILE* p = popen(Cmd.c_str(), "r");
  if (!p) return out;
  char b[65536];
  size_t n;
  while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
  // The exit status is not passed on, so callers judge a command by its output or by the files it
  // leaves.
  pclose(p);
  return out;
}

// The message whose subject holds Marker, as Python's email package reads it (JSON).
std::string ReadBack(const std::string& Marker) {
  std::string script = std::string(QX_TEST_SOURCE_DIR) + "/tests/data/readmail.py";
  // Stored mail may turn up a little after the client is done: up to 50 tries with 0.1 s between
  // them, so about five seconds plus the script's own time.
  for (int i = 0; i < 50; ++i) {
    // Path and marker stand in single quotes for the shell, so neither may contain one; Marker
    // yields a tag, digits and dashes.
    std::string out = Shell("/usr/bin/python3 " + script + " '" + Peer("mailbox") + "' '" + Marker + "'");
    // Three characters or fewer, such as an empty JSON object and its line break, count as not
    // found yet.
    if (out.size() > 3) return out;
    usleep(100000);
  }
  return std::string();
}

// One JSON value by key (strings and numbers of the flat part of readmail's output).
std::string Json(const std::string& J, const std::string& Key) {
  // The blank after the colon belongs to the pattern, as Python's json module writes it by
  // default. The first match in the text wins.
  std::string k = "\"" + Key + "\": ";
  size_t p = J.find(k);
  if (p == std::string::npos) return "<none>";
  p += k.size();
  // Numbers and booleans are returned as text up to the next comma or brace: "defects": 0, gives
  // "0".
  if (J[p] != '"') return J.substr(p, J.find_first_of(",}", p) - p);
  std::string v;
  // Stops at the first quote that is not escaped; an escaped one is consumed together with its
  // backslash below.
  for (++p; p < J.size() && J[p] != '"'; ++p) {
    if (J[p] == '\\') {
      ++p;
      if (J[p] == 'n')
        v += '\n';
      else if (J[p] == 'r')
        v += '\r';
      else if (J[p] == 'u') {
        unsigned cp = std::stoul(J.substr(p + 1, 4), nullptr, 16);
        if (cp < 0x80)
          v += char(cp);
        else if (cp < 0x800)
          v += char(0xC0 | (cp >> 6)), v += char(0x80 | (cp & 0x3F));
        else
          v += char(0xE0 | (cp >> 12)), v += char(0x80 | ((cp >> 6) & 0x3F)), v += char(0x80 | (cp & 0x3F));
        // Leaves p on the last hex digit; the loop's own step moves past it.
        p += 4;
      } else
        v += J[p];
    } else {
      v += J[p];
    }
  }
  return v;
}

// Lower-case hex, the form in which the script's output carries the digests of attachments.
std::string Sha256(const std::string& Bytes) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(), d);
  char hex[65];
  for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
  return std::string(hex, 64);
}

// Process number and tick count keep a message apart from others in the same mailbox; the tag does
// so within one run.
std::string Marker(const char* Tag) {
  return std::string(Tag) + "-" + std::to_string(getpid()) + "-" + std::to_string(TickCount());
}

// Feeds a message body to the client line by line. N counts from 1; one past the last line sets
// More to false and leaves Line alone, so five lines end at N = 6 and an empty body ends at N = 1.
class TBody : public TObject {
 public:
  std::vector<std::string> lines;
  void Get(TObject*, int32_t N, std::string& Line, bool& More) {
    if (N > int32_t(lines.size())) {
      More = false;
      return;
    }
    Line = lines[size_t(N - 1)];
  }
};

// Fixture for the tests that send. Its hook stores the text of a dialog in shown and returns a
// default answer, so a failing send does not wait for a user. Even the tests with scripted servers
// need the commpeers fixture, since SetUp asserts its SMTP port.
class SmtpTest : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    ASSERT_FALSE(Peer("smtp").empty()) << "the commpeers fixture is not running";
    shown.clear();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      shown.push_back(R.text);
      return qxfw::TDialogAnswer{};
    });
  }
  // The hook captured this fixture and must be gone before the fixture is.
  void TearDown() override { qxfw::SetDialogTestHook(nullptr); }
  std::vector<std::string> shown;
};

TEST_F(SmtpTest, ClientSendsHeaderBodyAndEnvelope) {
  auto* c = new TQXSyncSmtpCli(nullptr);
  TBody body;
  // A lone "." would end the message early and a leading "." would be lost if the client did not
  // double them on the way.
  body.lines = {"first line", ".", ". leading dot", "", "last"};
  std::string m = Marker("client");
  c->Host = "127.0.0.1";
  c->Port = Peer("smtp");
  c->SignOn = "quorvex.test";
  c->FromName = "sender@example.test";
  TStringList rcpt;
  rcpt.Add("to@example.test");
  // The hidden recipient is part of the envelope, which comes from this list, and of HdrBcc. It
  // must show up in the recipients the server saw but not in a header.
  rcpt.Add("hidden@example.test");
  c->SetRcptName(&rcpt);
  c->HdrFrom = "Sender <sender@example.test>";
  c->HdrTo = "to@example.test";
  c->HdrBcc = "hidden@example.test";
  c->HdrSubject = "Report " + m;
  c->OnGetData = TSmtpGetDataEvent::Bind<&TBody::Get>(&body);
  ASSERT_TRUE(c->SyncOpen()) << c->SyncErrorText;
  ASSERT_TRUE(c->SyncMail()) << c->SyncErrorText;
  ASSERT_TRUE(c->SyncQuit()) << c->SyncErrorText;
  c->Free();
  std::string j = ReadBack(m);
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(Json(j, "subject"), "Report " + m);
  EXPECT_EQ(Json(j, "text"), "first line\n.\n. leading dot\n\nlast\n");
  EXPECT_EQ(Json(j, "has_bcc"), "false");
  EXPECT_EQ(Json(j, "rcpt"), "to@example.test, hidden@example.test");
  EXPECT_EQ(Json(j, "mailfrom"), "sender@example.test");
  EXPECT_EQ(Json(j, "defects"), "0");
  // A numeric time zone closes the date.
  std::string date = Json(j, "date");
  // In "+0100" the sign is the fifth character from the end. The length is tested first so that
  // the index cannot wrap below zero.
  EXPECT_TRUE(date.size() > 5 && (date[date.size() - 5] == '+' || date[date.size() - 5] == '-')) << date;
}

TEST_F(SmtpTest, AttachmentsArriveByteForByte) {
  qx::test::ScratchDir dir("qxsmtp");
  // A fixed seed gives the same file contents on every run.
  std::mt19937 rng(47);
  // An empty file, one full base64 line, one byte more than that, and 5 MiB for the long run.
  std::vector<std::pair<std::string, size_t>> files = {
      {"empty.bin", 0}, {"f45.bin", 45}, {"f46.bin", 46}, {"big.bin", 5 << 20}};
  TStringList names;
  std::vector<std::string> sums;
  for (auto& [name, size] : files) {
    std::string data(size, '\0');
    for (auto& ch : data) ch = char(rng());
    qx::test::WriteBytes(dir / name, data);
    names.Add(dir / name);
    sums.push_back(Sha256(data));
  }
  auto* c = new TQXSyncSmtpCli(nullptr);
  TBody body;
  body.lines = {"see the files"};
  std::string m = Marker("files");
  c->Host = "127.0.0.1";
  c->Port = Peer("smtp");
  c->FromName = "a@example.test";
  TStringList rcpt;
  rcpt.Add("b@example.test");
  c->SetRcptName(&rcpt);
  c->HdrSubject = m;
  c->SetEmailFiles(&names);
  // The 5 MiB file needs more room than the short time-outs of the other tests.
  c->Timeout = 300;
  c->OnGetData = TSmtpGetDataEvent::Bind<&TBody::Get>(&body);
  // The chain stops at the first step that fails, so the text shown belongs to that step.
  ASSERT_TRUE(c->SyncOpen() && c->SyncMail() && c->SyncQuit()) << c->SyncErrorText;
  c->Free();
  std::string j = ReadBack(m);
  EXPECT_EQ(Json(j, "text"), "see the files\n");
  for (size_t i = 0; i < files.size(); ++i) {
    // Name, size and digest are matched as one piece of JSON, so a right digest under another
    // file's name does not pass.
    EXPECT_NE(j.find("\"name\": \"" + files[i].first + "\", \"size\": " + std::to_string(files[i].second) +
                     ", \"sha256\": \"" + sums[i] + "\""),
              std::string::npos)
        << files[i].first;
  }
  // munpack, a mail reader's decoder, takes the stored message apart into the same bytes.
  qx::test::ScratchDir unpacked("qxsmtp-munpack");
  // grep prints the name of the stored file that holds the marker; the loop below strips the line
  // break, which would otherwise split the next command.
  std::string file = Shell("grep -l '" + m + "' '" + Peer("mailbox") + "'/new/* | head -1");
  while (!file.empty() && file.back() == '\n') file.pop_back();
  ASSERT_FALSE(file.empty());
  // munpack writes into the current folder, hence the cd.
  Shell("cd '" + unpacked.Path() + "' && munpack -q '" + file + "' 2>&1");
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(Sha256(qx::test::ReadBytes(unpacked / files[i].first)), sums[i]) << files[i].first;
  // 45 bytes make one line of 60 characters; 46 bytes a second line ending in "==".
  size_t at = j.find("filename=\\\"f46.bin\\\"");
  ASSERT_NE(at, std::string::npos);
  at = j.find("\"\", \"", at); // the blank line that ends the part header
  EXPECT_TRUE(
      std::regex_search(j.substr(at, 300), std::regex(R"(\"\", \"[A-Za-z0-9+/]{60}\", \"[A-Za-z0-9+/]{2}==\", \"\")")));
  size_t at45 = j.find("filename=\\\"f45.bin\\\"");
  ASSERT_NE(at45, std::string::npos);
  // After the 60 characters come the blank line and the delimiter at once: 45 bytes divide evenly
  // and must leave no padding and no extra line.
  EXPECT_TRUE(std::regex_search(j.substr(at45, 300), std::regex(R"(\"\", \"[A-Za-z0-9+/]{60}\", \"\", \"--)")));
  // and the missing file is refused when it is named
  TStringList missing;
  missing.Add(dir / "nothere.bin");
  // No connection is involved: the setter itself looks for the file and throws.
  TQXSmtpCli cli(nullptr);
  try {
    cli.SetEmailFiles(&missing);
    FAIL();
  } catch (const SmtpException& E) { EXPECT_EQ(E.Message, "File not found '" + (dir / "nothere.bin") + "'"); }
}

// A scripted server: greets, then answers each command line as the script says.
std::function<void(int)> Server(std::vector<std::string> Replies, std::string* Seen = nullptr) {
  // Plays Replies in order, the first unasked as the greeting. The entry "<data>" is never sent:
  // it marks the place where lines are swallowed until a lone ".", and the entry after it answers
  // the finished message. Seen, when given, receives the raw bytes and must outlive the peer.
  return [=](int c) {
    std::string seen;
    size_t i = 0;
    WriteAll(c, Replies[i++]);
    char b[4096];
    std::string pending;
    while (i < Replies.size()) {
      ssize_t r = ::recv(c, b, sizeof b, 0);
      if (r <= 0) break;
      pending.append(b, size_t(r));
      seen.append(b, size_t(r));
      size_t e;
      // A read can end inside a line or hold several; the rest stays in pending for the next
      // round.
      while (i < Replies.size() && (e = pending.find("\r\n")) != std::string::npos) {
        std::string line = pending.substr(0, e);
        pending.erase(0, e + 2);
        if (Replies[i] == "<data>") { // swallow the message up to its end
          if (line == ".") {
            // Steps off the marker first; the reply to the message is the next entry.
            ++i;
            if (i < Replies.size()) WriteAll(c, Replies[i++]);
          }
          continue;
        }
        WriteAll(c, Replies[i++]);
      }
    }
    if (Seen) *Seen = seen;
    usleep(50000);
  };
}

TEST_F(SmtpTest, RepliesOfScriptedServers) {
  // The replies follow the order of the dialogue: greeting, hello, sender, the two recipients,
  // DATA, the message, QUIT. A case that fails stops being like the first one at its refusal. One
  // refused recipient, whether first or last, fails the whole mail with that reply as its error.
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    bool ok;
    const char* error;
  } cases[] = {
      {"MultiLineGreeting",
       {"220-first\r\n220 second\r\n", "250-hello\r\n250 there\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n",
        "354 go\r\n", "<data>", "250 queued\r\n", "221 bye\r\n"},
       true,
       ""},
      {"FirstRecipientRefused",
       {"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "550 no such user one\r\n", "250 ok\r\n", "221 bye\r\n"},
       false,
       "550 no such user one"},
      {"LastRecipientRefused",
       {"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "550 no such user two\r\n", "221 bye\r\n"},
       false,
       "550 no such user two"},
      {"DataRefused",
       {"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n", "451 try later\r\n", "221 bye\r\n"},
       false,
       "451 try later"},
      {"GreetingRefused", {"554 go away\r\n"}, false, "554 go away"},
      {"ReplyTooLong", {"220 hi\r\n", std::string(6000, 'x')}, false, "500 Reply line too long"},
  };
  for (auto& k : cases) {
    std::string seen;
    ScriptedPeer peer(Server(k.replies, &seen));
    auto* c = new TQXSyncSmtpCli(nullptr);
    TBody body;
    body.lines = {"text"};
    c->Host = "127.0.0.1";
    c->Port = peer.Port();
    c->Timeout = 10;
    c->FromName = "a@x.test";
    TStringList rcpt;
    rcpt.Add("one@x.test");
    rcpt.Add("two@x.test");
    c->SetRcptName(&rcpt);
    c->OnGetData = TSmtpGetDataEvent::Bind<&TBody::Get>(&body);
    // A refused greeting fails SyncOpen, and SyncMail is then not tried.
    bool ok = c->SyncOpen() && c->SyncMail();
    EXPECT_EQ(ok, k.ok) << k.name;
    if (!k.ok) { EXPECT_EQ(c->SyncErrorText, k.error) << k.name; }
    // Runs after failures too; its result does not matter here.
    c->SyncQuit();
    c->Free();
    if (std::string(k.name) == "DataRefused") { EXPECT_EQ(seen.find("text\r\n"), std::string::npos); }
  }
}

TEST_F(SmtpTest, RefusedConnectionTimeOutAndStopRequest) {
  std::string port;
  {
    // Serves only to obtain a port number; once the block ends nobody listens there, and the
    // connect is refused.
    ScriptedPeer gone([](int) {}, 0);
    port = gone.Port();
  }
  TQXSyncSmtpCli c(nullptr);
  c.Host = "127.0.0.1";
  c.Port = port;
  EXPECT_FALSE(c.SyncConnect());
  EXPECT_EQ(c.SyncErrorText, "500 Connection refused (Winsock error #10061)");
  // A server that never greets: the time-out, then a stop request.
  ScriptedPeer silent([](int fd) { ReadN(fd, 1); }, 2);
  c.Port = silent.Port();
  c.Timeout = 1;
  uint64_t t0 = TickCount();
  EXPECT_FALSE(c.SyncConnect());
  // The time-out is one second; the 100 ms of slack allow for a coarse clock.
  EXPECT_GE(TickCount() - t0, 900u);
  EXPECT_EQ(c.SyncErrorText, "426 Timeout");
  EXPECT_EQ(c.StatusCode(), 426);
  // With 0 the wait has no limit of its own, so the stop request has to end it. The empty error
  // text below tells that apart from a time-out.
  c.Timeout = 0;
  // Only raises the flag; the waiting SyncConnect has to notice it and return.
  class TStopper : public TObject {
   public:
    TQXSyncSmtpCli* c;
    void Tick(TObject*) { c->AbortRequested = true; }
  } stopper;
  stopper.c = &c;
  // The timer fires while SyncConnect is waiting, so this also relies on events being handled
  // during the wait. It is freed before the objects its handler uses go away.
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(200);
  timer->SetOnTimer(TNotifyEvent::Bind<&TStopper::Tick>(&stopper));
  EXPECT_FALSE(c.SyncConnect());
  EXPECT_EQ(c.SyncErrorText, "");
  timer->Free();
  // Quit without a connection ends at once.
  EXPECT_TRUE(c.SyncQuit());
}

TEST(SmtpDate, EnglishNamesAndNumericZone) {
  const char* old = getenv("TZ");
  // Copied at once, because the pointer from getenv need not survive the setenv that follows.
  std::string saved = old ? old : "";
  // POSIX counts zones westward, so CET-1 lies one hour east of UTC and prints as +0100; no summer
  // time is given.
  setenv("TZ", "CET-1", 1);
  tzset();
  std::tm tm{};
  // Years count from 1900 and months from 0: 102 and 2 mean March 2002.
  tm.tm_year = 102;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 9;
  tm.tm_min = 7;
  tm.tm_sec = 45;
  // Minus one leaves it to mktime whether summer time applies.
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  EXPECT_EQ(TCustomQXSmtpClient::MailDateText(t), "Tue, 5 Mar 2002 09:07:45 +0100");
  // An unset TZ is not the same as an empty one, so it is removed again rather than set to "".
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(MimeCode, Base64QuotedPrintableAndEncodedWords) {
  using namespace qx::comm;
  EXPECT_EQ(Base64Line(""), "");
  EXPECT_EQ(Base64Line("M"), "TQ==");
  EXPECT_EQ(Base64Line("Ma"), "TWE=");
  EXPECT_EQ(Base64Line("Man"), "TWFu");
  // 45 bytes are 15 groups of three, and each group becomes four characters.
  EXPECT_EQ(Base64Line(std::string(45, 'a')).size(), 60u);
  // Groups run across the strings: "TW" and "Fu" join to TWFu, "Man". The "=" then ends the data,
  // so the last string is not read.
  EXPECT_EQ(Base64Decode({"TW", "Fu", "TWE=", "ignored"}), "ManMa");
  EXPECT_EQ(Base64Decode({"T!W@F#u"}), "Man"); // characters outside the alphabet are skipped
  // The number in the message is what remains after the full groups: TWFuT has five characters,
  // four make a group and one is left.
  for (auto& [text, n] : std::vector<std::pair<std::string, int>>{{"TWF", 3}, {"TW", 2}, {"TWFuT", 1}}) {
    try {
      Base64Decode({text});
      ADD_FAILURE() << text;
    } catch (const Exception& E) { EXPECT_EQ(E.Message, "Error with " + std::to_string(n)); }
  }
  // A closing "=" joins two lines and hex digits may be lower case. A cut-off escape is dropped,
  // an invalid one takes the rest of its line with it, and a line of blanks is kept.
  EXPECT_EQ(QuotedPrintableDecode({"soft=", "break", "=41=4a", "cut=4", "bad=ZZrest", "   "}),
            "softbreak\r\nAJ\r\ncut\r\nbad\r\n   \r\n");
  // The long line forces soft breaks; the byte above 127, the "=", and the blank and tab at line
  // ends have to survive the round trip.
  std::vector<std::string> in = {std::string(200, 'x'), "caf\xE9 = ok ", "tab\tend\t"};
  auto qp = QuotedPrintableEncode(in);
  // 76 characters is the most quoted-printable permits in one encoded line.
  for (auto& l : qp) EXPECT_LE(l.size(), 76u) << l;
  EXPECT_EQ(QuotedPrintableDecode(qp), in[0] + "\r\n" + in[1] + "\r\n" + in[2] + "\r\n");
  // Passed by reference: ToCharSet changes it when the text does not fit the wanted character set.
  std::string cs = "iso-8859-1";
  EXPECT_EQ(ToCharSet("Gr\xC3\xBC\xC3\x9F"
                      "e",
                      cs),
            "Gr\xFC\xDF"
            "e");
  EXPECT_EQ(cs, "iso-8859-1");
  EXPECT_EQ(ToCharSet("\xE6\xBC\xA2", cs), "\xE6\xBC\xA2"); // not in Latin-1: sent as UTF-8
  EXPECT_EQ(cs, "utf-8");
  // Only the name becomes an encoded word. The address stays readable, as mail servers and readers
  // must be able to parse it.
  EXPECT_EQ(EncodeHeaderText("J\xC3\xB6rg <j@x.test>", "iso-8859-1"), "=?iso-8859-1?B?SvZyZw==?= <j@x.test>");
}

// ---- the mail component ----------------------------------------------------------

TEST_F(SmtpTest, MailComponentSendsWhatAUserTyped) {
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  std::string m = Marker("mail");
  mail.SetSmtpServer("127.0.0.1");
  mail.SmtpPort = std::stoi(Peer("smtp"));
  mail.SetFromAddress("Jörg Müller <joerg@example.test>");
  // A blank entry must not become a recipient; the envelope checked below has four addresses.
  mail.ToAddress()->Add(" ");
  mail.ToAddress()->Add("To Person <to@example.test>");
  // The separator at the end must not add an empty address, and the header comes out with commas
  // instead of semicolons.
  mail.SetCC("cc1@example.test; cc2@example.test; ");
  mail.SetBCC("blind@example.test");
  mail.SetSubject("Grüße " + m);
  // Longer than a line of SMTP may be, so the component has to fold it in transfer and the reader
  // must get it back whole.
  std::string longLine(1500, 'L');
  mail.Lines()->Add("Schöne Grüße");
  mail.Lines()->Add(longLine);
  mail.Lines()->Add(".");
  int sent = 0;
  class TAfter : public TObject {
   public:
    int* n;
    void Fire(TObject*) { ++*n; }
  } after;
  after.n = &sent;
  mail.OnAfterSend = TNotifyEvent::Bind<&TAfter::Fire>(&after);
  ASSERT_TRUE(mail.SendMail()) << (shown.empty() ? "" : shown[0]);
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(mail.Status(), 0);
  std::string j = ReadBack(m);
  EXPECT_EQ(Json(j, "subject"), "Grüße " + m);
  EXPECT_EQ(Json(j, "from"), "Jörg Müller <joerg@example.test>");
  EXPECT_EQ(Json(j, "to"), "To Person <to@example.test>");
  EXPECT_EQ(Json(j, "cc"), "cc1@example.test, cc2@example.test");
  EXPECT_EQ(Json(j, "has_bcc"), "false");
  EXPECT_EQ(Json(j, "rcpt"), "to@example.test, cc1@example.test, cc2@example.test, blind@example.test");
  EXPECT_EQ(Json(j, "text"), "Schöne Grüße\n" + longLine + "\n.\n");
  EXPECT_EQ(Json(j, "text_cte"), "quoted-printable");
  // Walks the JSON list from one separator to the next. With p on the opening quote and q on the
  // closing one, q - p is the text plus one, so a value below 1000 allows 998 characters, the
  // limit without the line end.
  for (size_t p = j.find("raw_lines"); p != std::string::npos;) {
    size_t q = j.find("\", \"", p + 1);
    if (q == std::string::npos) break;
    EXPECT_LT(q - p, 1000u); // no line of the message is longer than SMTP allows
    // Skips the closing quote, comma and blank, and lands on the next opening quote.
    p = q + 3;
  }
}

TEST_F(SmtpTest, LineBreaksInHeaderValuesAreRefusedBeforeConnecting) {
  // The handler reports a failure if a client ever reaches it, which proves that the check comes
  // before the connect.
  ScriptedPeer never([](int) { ADD_FAILURE() << "connected"; }, 0);
  struct {
    const char* field;
    // A std::string with an explicit length, because the "to" value holds a null character that
    // would end a plain C string. The other rows cover CR and LF together and alone, also at the
    // very end of a value.
    std::string value;
  } cases[] = {{"subject", "Hi\r\nBcc: victim@example.test"},
               {"from", "a@x.test\nX: y"},
               {"to", std::string("b@x.test\0c", 10)},
               {"cc", "c@x.test\r"},
               {"bcc", "d@x.test\n"}};
  for (auto& k : cases) {
    TQXMail mail(nullptr);
    mail.SetDisplayStatus(false);
    mail.SetSmtpServer("127.0.0.1");
    mail.SmtpPort = std::stoi(never.Port());
    // The fields start out valid, so the one bad value set below is the only reason to refuse.
    mail.SetFromAddress("a@x.test");
    mail.ToAddress()->Add("b@x.test");
    std::string f = k.field;
    if (f == "subject") mail.SetSubject(k.value);
    if (f == "from") mail.SetFromAddress(k.value);
    if (f == "to") mail.ToAddress()->Add(k.value);
    if (f == "cc") mail.SetCC(k.value);
    if (f == "bcc") mail.SetBCC(k.value);
    shown.clear();
    EXPECT_FALSE(mail.SendMail()) << f;
    // Exactly one dialog: the refusal is shown once, and no connection error follows it.
    ASSERT_EQ(shown.size(), 1u) << f;
    EXPECT_EQ(shown[0], kLineBreakRefusal);
  }
}

TEST_F(SmtpTest, FailuresAreShownAndAnswerFalse) {
  std::string port;
  {
    ScriptedPeer gone([](int) {}, 0);
    port = gone.Port();
  }
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  mail.SetSmtpServer("127.0.0.1");
  mail.SmtpPort = std::stoi(port);
  mail.SetFromAddress("a@x.test");
  mail.ToAddress()->Add("b@x.test");
  EXPECT_FALSE(mail.SendMail());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "500 Connection refused (Winsock error #10061)");
  // A refused recipient fails the send with the server's reply.
  ScriptedPeer peer(Server({"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "550 unknown b\r\n"}));
  mail.SmtpPort = std::stoi(peer.Port());
  mail.ToAddress()->Add("c@x.test");
  shown.clear();
  EXPECT_FALSE(mail.SendMail());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "550 unknown b");
  // A QUIT that fails after the message was taken still counts as sent.
  ScriptedPeer q(Server({"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "<data>",
                         "250 taken\r\n", "500 no\r\n"}));
  mail.SmtpPort = std::stoi(q.Port());
  // The next script has a single recipient reply before DATA, so the list must shrink to one
  // address.
  mail.ToAddress()->Clear();
  mail.ToAddress()->Add("b@x.test");
  shown.clear();
  EXPECT_TRUE(mail.SendMail());
  EXPECT_TRUE(shown.empty());
}

TEST_F(SmtpTest, SecondOperationWhileSendingIsRefused) {
  ScriptedPeer peer(Server({"220 hi\r\n", "250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "<data>",
                            "250 taken\r\n", "221 bye\r\n"}));
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  mail.SetSmtpServer("127.0.0.1");
  mail.SmtpPort = std::stoi(peer.Port());
  mail.SetFromAddress("a@x.test");
  mail.ToAddress()->Add("b@x.test");
  // Calls SendMail from a timer while the outer SendMail is waiting. The exception is caught
  // inside the handler and kept as text, so it cannot travel up into the outer call.
  class TNested : public TObject {
   public:
    TQXMail* m;
    std::string error;
    void Tick(TObject* T) {
      // Switched off first, so the nested call is made once and not at every tick.
      static_cast<TTimer*>(T)->SetEnabled(false);
      try {
        m->SendMail();
      } catch (const Exception& E) { error = E.Message; }
    }
  } nested;
  nested.m = &mail;
  auto* timer = new TTimer(nullptr);
  // One millisecond, so that the tick falls into the outer send.
  timer->SetInterval(1);
  timer->SetOnTimer(TNotifyEvent::Bind<&TNested::Tick>(&nested));
  // The refused second call must not disturb the first, which still completes its script.
  EXPECT_TRUE(mail.SendMail());
  timer->Free();
  EXPECT_EQ(nested.error, "SendMail Call Still in Progress, Try to Call SendMail Later");
}

} // namespace
