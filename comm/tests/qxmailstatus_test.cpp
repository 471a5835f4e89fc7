// The mail status window: its captions, the status line, and the stop button
// that ends a running send without an error dialog.
#include "comm/qxmailstatus.h"

#include <gtest/gtest.h>

#include "comm/qxmail.h"
#include "commtest.h"
#include "qxfw/qxdialogs.h"
#include "ui/timer.h"

using namespace commtest;

namespace {

// Presses the stop button from a timer tick, which arrives while SendMail is still waiting. The
// captions and the height are copied first, since the window is gone once SendMail returns and the
// test can then check only these copies.
class TClicker : public TObject {
 public:
  std::string current, caption, status, button;
  int height = 0;
  void Tick(TObject* T) {
    // Ticks before the window exists do nothing and leave the timer running for another try.
    if (!MessageForm) return;
    static_cast<TTimer*>(T)->SetEnabled(false);
    current = MessageForm->P1->Caption();
    caption = MessageForm->Caption();
    status = MessageForm->P5->Caption();
    button = MessageForm->BitBtn1->Caption();
    height = MessageForm->ClientHeight();
    MessageForm->BitBtn1->Click();
  }
};

TEST(MailStatusWindow, StopButtonEndsTheSendQuietly) {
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
    // One reply for each complete line, up to the go-ahead for the message text. After the fourth
    // the peer only reads on, so the client is left waiting for an answer until it closes the
    // connection.
    const char* answers[] = {"250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"};
    for (;;) {
      ssize_t r = ::recv(c, b, sizeof b, 0);
      if (r <= 0) return;
      pending.append(b, size_t(r));
      size_t e;
      while (replies < 4 && (e = pending.find("\r\n")) != std::string::npos) {
        // Only the finished line is removed; a part of the next one stays in pending until the
        // rest arrives.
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
  mail.SetSubject("stopped");
  mail.Lines()->Add("text");
  TClicker clicker;
  auto* timer = new TTimer(nullptr);
  timer->SetInterval(300);
  timer->SetOnTimer(TNotifyEvent::Bind<&TClicker::Tick>(&clicker));
  // Blocks until the clicker's tick ends it, as the server never will.
  EXPECT_FALSE(mail.SendMail());
  timer->Free();
  EXPECT_TRUE(shown.empty()); // no error dialog after a stop
  EXPECT_EQ(MessageForm, nullptr);
  EXPECT_EQ(clicker.caption, "Mail Information");
  EXPECT_EQ(clicker.current, "Sending Mail");
  EXPECT_EQ(clicker.button, "Cancel");
  EXPECT_EQ(clicker.height, 179);
  EXPECT_EQ(clicker.status, "Sending Mail"); // status 5: message 118
  qxfw::SetDialogTestHook(nullptr);
}

TEST(MailStatusWindow, CompactLayoutKeepsTheStatusLineAndTheButton) {
  InitApplication();
  // Built directly, without a mail component or a running send, to look at the layout alone.
  auto* w = new TMessageForm(Application);
  w->CompactLayout();
  EXPECT_EQ(w->ClientHeight(), 67);
  EXPECT_EQ(w->P5->Top(), 0);
  EXPECT_FALSE(w->P1->Visible());
  EXPECT_TRUE(w->P5->Visible());
  EXPECT_EQ(w->Panel2->Top(), 28);
  w->Free();
}

} // namespace
