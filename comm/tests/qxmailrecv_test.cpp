// The mail component's receiving side against a scripted POP3 server that
// holds two messages: receiving all or one, selecting a message, headers,
// counting, deleting, and the failures.
#include <gtest/gtest.h>

#include <mutex>

#include "comm/qxmail.h"
#include "commtest.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"

using namespace commtest;

namespace {

// Sets up a mail component that works without its status window and saves into a scratch
// directory. A test serves box through a ScriptedPeer, points the component at it with Account and
// then compares the results, the saved files and the commands noted in box.seen. Dialog texts are
// collected in shown.
class MailRecvTest : public testing::Test {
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
  // Called after the peer exists, because its port number is known only then. The part after "@"
  // is the host.
  void Account(const ScriptedPeer& P) {
    mail->SetPop3Account("me@127.0.0.1");
    mail->Pop3Port = std::stoi(P.Port());
  }
  qx::test::ScratchDir dir{"qxmailrecv"};
  TQXMail* mail = nullptr;
  std::vector<std::string> shown;
  Pop3Box box;
};

TEST_F(MailRecvTest, ReceiveAllThenSelect) {
  ScriptedPeer peer(box.Serve());
  Account(peer);
  ASSERT_TRUE(mail->RecvAllMails(0)) << (shown.empty() ? "" : shown[0]);
  EXPECT_EQ(mail->MessageCount(), 2);
  // Receiving selects no message; the index stays at -1 until a test sets it, and counts from 1.
  EXPECT_EQ(mail->MessageIndex(), -1);
  ASSERT_EQ(mail->SavedFiles().size(), 2u);
  EXPECT_EQ(mail->Password(), ""); // never read back
  mail->SetMessageIndex(1);
  EXPECT_EQ(mail->Subject(), "First");
  EXPECT_EQ(mail->FromAddress(), "one@example.test");
  EXPECT_EQ(mail->MailDate(), "Tue, 5 Mar 2002 09:07:45 +0100");
  EXPECT_EQ(mail->Lines()->Text(), "plain body\r\n.dotted line\r\n");
  EXPECT_EQ(mail->AttachmentNames()->Count(), 0);
  mail->SetMessageIndex(2);
  EXPECT_EQ(mail->Subject(), "Second");
  EXPECT_EQ(mail->Lines()->Text(), "see attached\r\n");
  ASSERT_EQ(mail->AttachmentNames()->Count(), 1);
  EXPECT_EQ(mail->AttachmentNames()->Strings(0), "a.txt");
  EXPECT_EQ(qx::test::ReadBytes(mail->AttachmentPaths()->Strings(0)), "hello world");
  EXPECT_THROW(mail->SetMessageIndex(3), Exception);
  // One session fetches everything. Selecting messages afterwards works on what was received and
  // sends no further command.
  std::vector<std::string> want = {"CAPA", "USER me", "PASS s3cret", "STAT", "LIST", "RETR 1", "RETR 2", "QUIT"};
  EXPECT_EQ(box.seen, want);
}

TEST_F(MailRecvTest, OneMessageHeadersAndTheIndexPastTheList) {
  // Three sessions, one for each receiving call below.
  ScriptedPeer peer(box.Serve(), 3);
  Account(peer);
  ASSERT_TRUE(mail->RecvAllMails(2));
  EXPECT_EQ(mail->MessageCount(), 1);
  ASSERT_EQ(mail->SavedFiles().size(), 1u);
  // The saved file is numbered by its place in this receive, not by its place 2 on the server.
  EXPECT_NE(mail->SavedFiles()[0].find("Num0001"), std::string::npos);
  try {
    mail->RecvAllMails(3);
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ(E.Message, "Index of out Message Bound"); }
  // The refused call still learned how many messages the server holds, but saved none.
  EXPECT_EQ(mail->MessageCount(), 2);
  EXPECT_TRUE(mail->SavedFiles().empty());
  ASSERT_TRUE(mail->GetHeader(0)) << testing::PrintToString(shown) << testing::PrintToString(box.seen);
  ASSERT_EQ(mail->SavedFiles().size(), 2u);
  EXPECT_NE(mail->SavedFiles()[1].find("/Hdr"), std::string::npos);
  // Only headers were fetched, so the body text is missing from the file.
  EXPECT_EQ(qx::test::ReadBytes(mail->SavedFiles()[1]).find("see attached"), std::string::npos);
}

TEST_F(MailRecvTest, CountDeleteAndFailures) {
  // Four sessions: two counts and two deletions. The last call fails before it connects.
  ScriptedPeer peer(box.Serve(), 4);
  Account(peer);
  EXPECT_EQ(mail->GetMailCount(), 2);
  // An index past the list deletes nothing and answers False.
  EXPECT_FALSE(mail->DeleteAllMails(5));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Index of out Bound");
  // Drops the commands of the earlier sessions, so the comparison covers one deletion only.
  box.seen.clear();
  EXPECT_TRUE(mail->DeleteAllMails(0));
  EXPECT_EQ(box.seen, (std::vector<std::string>{"CAPA", "USER me", "PASS s3cret", "LIST", "DELE 1", "DELE 2", "QUIT"}));
  mail->SetPassword("wrong");
  // Counting raises its failure, while deleting and receiving show a dialog and answer False.
  try {
    mail->GetMailCount();
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ(E.Message, "-ERR [AUTH] wrong password"); }
  EXPECT_EQ(mail->Status(), 0);
  // No "@" in the account: connecting fails with the socket layer's text.
  mail->SetPop3Account("nohost");
  shown.clear();
  EXPECT_FALSE(mail->RecvAllMails(0));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "DNS lookup: invalid host name.");
  EXPECT_EQ(mail->MessageCount(), -1);
}

} // namespace
