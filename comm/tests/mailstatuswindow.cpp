// The mail status window in a real window: a send that waits for a server
// which never confirms the message is stopped by a person's click on the
// window's button; SendMail answers False and shows no error.
#include <gtest/gtest.h>

#include "comm/qxmail.h"
#include "comm/qxmailstatus.h"
#include "commtest.h"
#include "qx/xsession.h"
#include "qxfw/qxdialogs.h"
#include "ui/timer.h"

using namespace commtest;
using qx::test::XSession;

namespace {

// Runs inside SendMail's wait: once the status window shows, its button is clicked
// with the mouse.
class TPerson : public TObject {
 public:
  XSession* x = nullptr;
  bool clicked = false;
  std::string status;
  void Tick(TObject* T) {
    // The send waits for the server's answer to the message's end.
    if (!MessageForm || !MessageForm->Visible() || MessageForm->P5->Caption() != "Sending Mail") return;
    static_cast<TTimer*>(T)->SetEnabled(false);
    const std::string win = x->WaitForWindow("^Mail Information$");
    if (win.empty()) return;
    status = MessageForm->P5->Caption();
    x->Screenshot("comm_mail_status.png");
    TControl* b = MessageForm->BitBtn1;
    TPoint at = b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2));
    TPoint origin = MessageForm->ClientToScreen(Point(0, 0));
    x->Xdo({"mousemove", "--sync", "--window", win, std::to_string(at.X - origin.X), std::to_string(at.Y - origin.Y)});
    x->Xdo({"click", "1"});
    clicked = true;
  }
};

TEST(MailStatusWindowReal, AClickOnTheButtonStopsTheSend) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  std::vector<std::string> shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& R) {
    shown.push_back(R.text);
    return qxfw::TDialogAnswer{};
  });
  // A server that takes the message and never answers its end.
  ScriptedPeer peer([](int c) {
    WriteAll(c, "220 hi\r\n");
    std::string pending;
    char b[4096];
    int replies = 0;
    const char* answers[] = {"250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"};
    for (;;) {
      ssize_t r = ::recv(c, b, sizeof b, 0);
      if (r <= 0) return;
      pending.append(b, size_t(r));
      size_t e;
      while (replies < 4 && (e = pending.find("\r\n")) != std::string::npos) {
        pending.erase(0, e + 2);
        WriteAll(c, answers[replies++]);
      }
    }
  });
  TQXMail mail(nullptr);
  mail.SetSmtpServer("127.0.0.1");
  mail.SmtpPort = std::stoi(peer.Port());
  mail.SetFromAddress("a@x.test");
  mail.ToAddress()->Add("b@x.test");
  mail.SetSubject("stopped by hand");
  mail.Lines()->Add("text");
  TPerson person;
  person.x = &x;
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(100);
  timer->SetOnTimer(TNotifyEvent::Bind<&TPerson::Tick>(&person));
  EXPECT_FALSE(mail.SendMail());
  timer->Free();
  EXPECT_TRUE(person.clicked);
  EXPECT_EQ(person.status, "Sending Mail");
  EXPECT_TRUE(shown.empty()); // no error dialog after a stop
  EXPECT_EQ(MessageForm, nullptr);
  qxfw::SetDialogTestHook(nullptr);
}

} // namespace
