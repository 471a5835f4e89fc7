// Members of the "Others" page components as a program calls them (through
// the host's search and the tables): the gauge's progress, and the mail
// component against the scripted POP3 server (an omitted message number
// receives every message; the selected message's fields and lists). The media
// player's are in mediamembers_test (it needs the tests' sound server).
#include <gtest/gtest.h>

#include "comm/qxmail.h"
#include "membercall.h"
#include "commtest.h"
#include "controls/qxgauge.h"
#include "host/marshal.h"
#include "host/qxmethods.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "ui/forms.h"

using namespace qxcontrols;
using membercall::Member;

namespace {

TEST(GaugeMembers, ProgressAddedAndReadAsAPercentage) {
  InitApplication();
  auto* gauge = new TQXGauge(nullptr);
  gauge->SetMaxValue(200);
  Member(gauge, "AddProgress", {Variant(50)});
  EXPECT_EQ(Member(gauge, "PercentDone").AsInteger(), 25);
  gauge->Free();
}

class MailMembers : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      shown.push_back(R.text);
      return qxfw::TDialogAnswer{};
    });
    mail = new TQXMail(nullptr);
    mail->SetDisplayStatus(false);
    mail->SetPassword("s3cret");
    mail->SetSaveDir(dir.Path());
  }
  void TearDown() override {
    mail->Free();
    qxfw::SetDialogTestHook(nullptr);
  }
  qx::test::ScratchDir dir{"qxintegrationmail"};
  TQXMail* mail = nullptr;
  std::vector<std::string> shown;
  commtest::Pop3Box box;
};

TEST_F(MailMembers, AnOmittedNumberReceivesEveryMessageAndTheSelectedOneIsRead) {
  EXPECT_EQ(Member(mail, "MessageCount").AsInteger(), -1);
  commtest::ScriptedPeer peer(box.Serve(), 2);
  mail->SetPop3Account("me@127.0.0.1");
  Member(mail, "Pop3Port", {}, true, Variant(std::stoi(peer.Port())));
  EXPECT_EQ(mail->Pop3Port, std::stoi(peer.Port()));
  ASSERT_TRUE(Member(mail, "RecvAllMails").AsBoolean()) << (shown.empty() ? "" : shown[0]);
  EXPECT_EQ(Member(mail, "MessageCount").AsInteger(), 2);
  Member(mail, "MessageIndex", {}, true, Variant(2));
  EXPECT_EQ(Member(mail, "MessageIndex").AsInteger(), 2);
  EXPECT_EQ(Member(mail, "MailSubject").AsString(), "Second");
  EXPECT_EQ(Member(mail, "MailFromAddr").AsString(), "two@example.test");
  EXPECT_EQ(Member(mail, "MailToAddr").AsString(), "me@example.test");
  TObject* names =
      qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(Member(mail, "AttachmentNames").AsInt64())));
  ASSERT_NE(dynamic_cast<TStrings*>(names), nullptr);
  EXPECT_EQ(static_cast<TStrings*>(names)->Text(), "a.txt\r\n");
  TObject* body =
      qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(Member(mail, "MailMessage").AsInt64())));
  EXPECT_EQ(body, mail->Lines());
  EXPECT_EQ(mail->Lines()->Text(), "see attached\r\n");
  // With a number, only that message.
  ASSERT_TRUE(Member(mail, "RecvAllMails", {Variant(1)}).AsBoolean());
  EXPECT_EQ(Member(mail, "MessageCount").AsInteger(), 1);
  Member(mail, "MessageIndex", {}, true, Variant(1));
  EXPECT_EQ(Member(mail, "MailSubject").AsString(), "First");
  names = qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(Member(mail, "AttachmentNames").AsInt64())));
  EXPECT_EQ(static_cast<TStrings*>(names)->Count(), 0);
}

} // namespace
