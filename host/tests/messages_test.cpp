// The message, key-wait, procedure, user and system slots of the host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/errortexts.h"
#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/qxmessages.h"
#include "host/qxsysinfo.h"
#include "hosttest.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/printers.h"
#include "ui/stdctrls.h"

using namespace qxhost;

namespace {

class HostSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    Ctx = EngineContext();
  }
  // Clears the engine's error after each test, so that one provoked here is not still pending when
  // the next test starts.
  void TearDown() override { EngErrClear(); }
  TEngineContext* Ctx = nullptr;
};

// Notes the keys in the order they arrive and leaves the key code, which is passed by reference,
// as it was.
struct TKeyLog : public TObject {
  std::vector<uint16_t> Keys;
  void Key(TObject*, uint16_t& K, TShiftState) { Keys.push_back(K); }
};

TEST_F(HostSlots, InKeyReportsAPostedKeyThatStillReachesItsControl) {
  TForm* form = new TForm(nullptr);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  TKeyLog log;
  edit->OnKeyDown = TKeyEvent::Bind<&TKeyLog::Key>(&log);
  form->Show();
  // The key is posted before the call because InKey runs on this same thread, which could not post
  // anything while it waits.
  PostMessage(edit->Handle(), WM_KEYDOWN, 'Q', 0);
  // A positive argument is a time-out in seconds. InKey takes the key from the message queue but
  // also passes it on, as the log of the edit shows.
  EXPECT_EQ(Ctx->QX_InKey(Ctx, 5), 'Q');
  EXPECT_EQ(log.Keys, std::vector<uint16_t>{'Q'});

  PostMessage(edit->Handle(), WM_KEYDOWN, 'R', 0);
  EXPECT_EQ(Ctx->QX_InKey(Ctx, -1), 'R'); // a waiting key, once through the queue
  PostMessage(edit->Handle(), WM_KEYDOWN, 'S', 0);
  EXPECT_EQ(Ctx->QX_InKey(Ctx, 0), 'S');
  // Each key arrives once and in order, whichever kind of argument InKey was given.
  EXPECT_EQ(log.Keys, (std::vector<uint16_t>{'Q', 'R', 'S'}));
  form->Free();
}

TEST_F(HostSlots, InKeyWithoutAKeyWaitsForItsTimeOut) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Ctx->QX_InKey(Ctx, 1), 0);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower limit leaves some room for coarse timers and the upper one for a busy machine.
  EXPECT_GE(waited, 0.95);
  EXPECT_LT(waited, 3.0);
  start = std::chrono::steady_clock::now();
  // Negative arguments only look for a waiting key: the two calls together must stay below half a
  // second.
  EXPECT_EQ(Ctx->QX_InKey(Ctx, -1), 0);
  EXPECT_EQ(Ctx->QX_InKey(Ctx, -7), 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
}

TEST_F(HostSlots, QuestionAnswersByButton) {
  struct Case {
    int Code;
    int Button;
    int32_t Answer;
  };
  for (const Case& c :
       {Case{-1, qxfw::mrYes, 1}, Case{-1, qxfw::mrNo, 0}, Case{-1, qxfw::mrCancel, 2}, Case{2023, qxfw::mrYes, 1}}) {
    // The log answers the dialog with the given button. It is made anew for each case, so exactly
    // one request is expected.
    hosttest::TDialogLog log(c.Button);
    EXPECT_EQ(Ctx->QX_Question(Ctx, c.Code, "Save it?", "Orders", 10, 20), c.Answer);
    ASSERT_EQ(log.Requests.size(), 1u);
    const qxfw::TDialogRequest& r = log.Requests[0];
    // A negative code asks the plain question. Any other code, here 2023, puts the kernel's error
    // text and two blanks before it and shows the error icon.
    EXPECT_EQ(r.text, c.Code < 0 ? "Save it?" : GetKernelErrorText(c.Code) + "  Save it?");
    EXPECT_EQ(r.title, "Orders");
    EXPECT_EQ(r.iconKind, c.Code < 0 ? qxfw::ikQuestion : qxfw::ikError);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
  }
}

// Looks through the screen's forms and answers the last dialog form, or null when there is none.
// The host hands out no pointer to its message window, so this is how the test gets at it.
qxfw::TQXDialogForm* MessageWindowOnScreen() {
  qxfw::TQXDialogForm* found = nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<qxfw::TQXDialogForm*>(Screen->Forms(i))) found = f;
  return found;
}

TEST_F(HostSlots, TheNonModalMessageWindowIsShownChangedAndFreed) {
  // The first number says what to do: 1 shows the window or changes the one already shown, 0 frees
  // it.
  Ctx->QX_Message2(Ctx, 1, "step 1", "Busy", 0, 0);
  qxfw::TQXDialogForm* w = MessageWindowOnScreen();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Caption(), "Busy");
  EXPECT_EQ(w->MsgStr->Caption(), "step 1");
  EXPECT_EQ(w->FormStyle(), fsStayOnTop);

  Ctx->QX_Message2(Ctx, 1, "step 2", "Still busy", 30, 40);
  EXPECT_EQ(MessageWindowOnScreen(), w); // the same window, changed
  EXPECT_EQ(w->Caption(), "Still busy");
  EXPECT_EQ(w->MsgStr->Caption(), "step 2");
  EXPECT_EQ(w->Left(), 30);
  EXPECT_EQ(w->Top(), 40);

  Ctx->QX_Message2(Ctx, 0, "", "", 0, 0);
  // From here on w points to a freed window, so the screen is searched again instead of asking w.
  EXPECT_EQ(MessageWindowOnScreen(), nullptr);
  Ctx->QX_Message2(Ctx, 0, "", "", 0, 0); // nothing left to free
}

TEST_F(HostSlots, CopyFileAnswersWhetherTheCopyWasMade) {
  qx::test::ScratchDir dir("qxhostcopy");
  const std::string source = dir.Path() + "/a.txt", target = dir.Path() + "/b.txt";
  // The unnamed stream is closed at the end of this statement, so the payload is on disk before
  // the copy starts.
  std::ofstream(source) << "payload";
  EXPECT_TRUE(Ctx->QX_CopyFile(Ctx, source.c_str(), target.c_str(), 0, 0));
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "payload");
  EXPECT_FALSE(Ctx->QX_CopyFile(Ctx, (dir.Path() + "/none.txt").c_str(), target.c_str(), 0, 0));
}

TEST_F(HostSlots, PrintersComeFromThePrinterList) {
  TStrings* printers = Printer()->Printers();
  const int count = printers->Count();
  // Positions count from 1, so position i is entry i - 1 of the list; one past the end answers an
  // empty text, not null.
  EXPECT_STREQ(Ctx->QX_GetPrint(Ctx, count + 1), "");
  for (int i = 1; i <= count; ++i) EXPECT_EQ(Ctx->QX_GetPrint(Ctx, i), printers->Get(i - 1));
  // Position 0 asks for the default printer. A machine without printers answers an empty text;
  // otherwise the name must be in the list.
  std::string def = Ctx->QX_GetPrint(Ctx, 0);
  if (count == 0)
    EXPECT_EQ(def, "");
  else
    EXPECT_GE(printers->IndexOf(def), 0);
}

TEST_F(HostSlots, UsersGoThroughTheUserManagersProcedures) {
  std::vector<std::string> calls;
  // These procedures are global and refer to the local call list, so they are reset before the
  // test ends.
  UserProcedures().Login = [&](const std::string& u, const std::string& p) {
    calls.push_back("login " + u + "/" + p);
    return u == "ANN";
  };
  // The two names arrive in reverse: QX_GetRight with ORDERS and MAIN calls this with MAIN first
  // and ORDERS last.
  UserProcedures().GetRight = [&](const std::string& u, const std::string& second, const std::string& first) {
    calls.push_back("right " + u + " " + second + " " + first);
    return int32_t('3');
  };
  // The user passed to GetRight comes from the system variable _USER_NAME, not from the last
  // login, which was BOB and failed.
  qxfw::SystemHooks().ReadSystemVariable = [](const std::string& n, std::string& v) {
    v = n == "_USER_NAME" ? "ANN" : "";
    return true;
  };
  EXPECT_TRUE(Ctx->QX_Login(Ctx, "ANN", "secret"));
  EXPECT_FALSE(Ctx->QX_Login(Ctx, "BOB", "x"));
  EXPECT_EQ(Ctx->QX_GetRight(Ctx, "ORDERS", "MAIN"), '3');
  EXPECT_EQ(calls, (std::vector<std::string>{"login ANN/secret", "login BOB/x", "right ANN MAIN ORDERS"}));
  EXPECT_FALSE(Ctx->QX_GetUser(Ctx)); // no procedure: nobody
  // Logging out succeeds although no procedure is set for it, unlike QX_GetUser above.
  EXPECT_EQ(Ctx->QX_Logout(Ctx), 1);
  UserProcedures() = {};
  qxfw::SystemHooks().ReadSystemVariable = nullptr;

  EXPECT_FALSE(std::string(Ctx->QX_Whoami(Ctx, nullptr)).empty());
  EXPECT_STREQ(Ctx->QX_Whoami(Ctx, "//nohost/noshare"), "");
}

TEST_F(HostSlots, StoreCopiesAnswerATaggedLogical) {
  std::vector<std::string> calls;
  qxfw::SystemHooks().CopyStoreRecord = [&](const std::string& n, char k, const std::string& s, bool f,
                                            const std::string& t) {
    calls.push_back(n + " " + k + " " + s + " " + (f ? "1" : "0") + " " + t);
    return n != "MISSING";
  };
  struct Case {
    const char* Record;
    char Kind;
    const char* Seen;
    const char* Answer;
  };
  // The record userinfo with kind s is copied as QXUserManagerSetting with kind S. The other two
  // go out under their own names with kind V, whether the caller gave f or 0.
  const Case cases[] = {{"userinfo", 's', "QXUserManagerSetting S A.QXS 1 B.QXS", "T"},
                        {"ORDERS", 'f', "ORDERS V A.QXS 1 B.QXS", "T"},
                        {"MISSING", 0, "MISSING V A.QXS 1 B.QXS", "F"}};
  for (const Case& c : cases) {
    calls.clear();
    const char* answer = Ctx->QX_QxsCopy(Ctx, "A.QXS", "B.QXS", c.Record, c.Kind);
    // Must hold before the next line reads the byte in front of the text.
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer[-1], 'L');
    EXPECT_STREQ(answer, c.Answer);
    EXPECT_EQ(calls, std::vector<std::string>{c.Seen});
  }
  qxfw::SystemHooks().CopyStoreRecord = nullptr;
  EXPECT_STREQ(Ctx->QX_QxsList(Ctx, "none.QXS", 'S'), ""); // a kind that is never listed
}

// A manager with one open form and three procedures: INIT is compiled, CALC has source lines only,
// and EMPTY has neither.
class TProcedures : public IProcedureManager {
 public:
  std::vector<TForm> OpenForms() override { return {{"ORDERS", 'V'}}; }
  std::vector<std::string> ProcedureNames(const TForm&) override { return {"INIT", "CALC", "EMPTY"}; }
  // The answer says whether the procedure exists. An existing one may still leave both outputs
  // empty, and callers have to tell these cases apart.
  bool GetProcedure(const TForm&, const std::string& Name, std::vector<std::string>& Lines,
                    std::string& Compiled) override {
    if (Name == "INIT") Compiled = "1\n2";
    if (Name == "CALC") Lines = {"X = 1"};
    return Name == "INIT" || Name == "CALC" || Name == "EMPTY";
  }
  void SetCompiled(const TForm&, const std::string&, const std::string&) override {}
  void SetFormModified(const TForm&) override {}
  void ClearCompileMessages() override {}
  void AddCompileMessage(const std::string&, const TForm&, int32_t, const std::string&) override {}
  void ShowCompileMessages() override {}
  void EditProcedure(const TForm&, const std::string&) override {}
};

TEST_F(HostSlots, ProgramsAndDebugLinesComeFromTheOpenForms) {
  TProcedures procedures;
  SetProcedureManager(&procedures);
  // The form is found regardless of case: orders matches the open ORDERS.
  EXPECT_STREQ(Ctx->QX_GetProgram(Ctx, "orders", "INIT", 0), "1\n2");
  EXPECT_STREQ(Ctx->QX_GetProgram(Ctx, "ORDERS", "EMPTY", 1), "");
  // With a last argument of 0, a procedure that has source but no compiled code answers an empty
  // text. With 1, as below, it answers null and reports message 109 naming the procedure.
  EXPECT_STREQ(Ctx->QX_GetProgram(Ctx, "ORDERS", "CALC", 0), "");
  // Null, not an empty text, tells the engine that the form is not open.
  EXPECT_EQ(Ctx->QX_GetProgram(Ctx, "OTHER", "INIT", 0), nullptr);
  {
    hosttest::TDialogLog log;
    EXPECT_EQ(Ctx->QX_GetProgram(Ctx, "ORDERS", "CALC", 1), nullptr);
    ASSERT_EQ(log.Requests.size(), 1u);
    EXPECT_EQ(log.Requests[0].text, qxfw::FormatMessage(101, 109, {std::string("CALC")}));
    EXPECT_NE(log.Requests[0].text.find("CALC"), std::string::npos);
    // The reported error would otherwise still be set during the debug calls that follow.
    EngErrClear();
  }

  std::vector<std::string> lines;
  SetDebugLineHook([&](const std::string& f, char k, const std::string& p, int l) {
    lines.push_back(f + k + "." + p + ":" + std::to_string(l));
    return TDebugLineAnswer{l < 5, l == 1 ? 4 : l == 2 ? -3 : 0};
  });
  EXPECT_EQ(Ctx->QX_Debug(Ctx, "ORDERS", "ORDERS.CALC", 3), 0);
  EXPECT_EQ(Ctx->QX_Debug(Ctx, "ORDERS", "ORDERS.CALC", 7), -1);
  // OTHER is not an open form, so the hook is not asked; its line is missing from the list checked
  // below.
  EXPECT_EQ(Ctx->QX_Debug(Ctx, "OTHER", "OTHER.CALC", 7), 0);
  // The lines the hook lets pass reach the engine; a negative count is none.
  EXPECT_EQ(Ctx->QX_Debug(Ctx, "ORDERS", "ORDERS.CALC", 1), 4);
  EXPECT_EQ(Ctx->QX_Debug(Ctx, "ORDERS", "ORDERS.CALC", 2), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"ORDERSV.CALC:3", "ORDERSV.CALC:7", "ORDERSV.CALC:1", "ORDERSV.CALC:2"}));
  // The engine reads the counter the debugger moves.
  ASSERT_NE(Ctx->DebugVersion, nullptr);
  const uint32_t Before = *Ctx->DebugVersion;
  DebugStateChanged();
  EXPECT_NE(*Ctx->DebugVersion, Before);
  // Hook and manager both depend on locals of this test, so they are removed before it returns.
  SetDebugLineHook(nullptr);
  SetProcedureManager(nullptr);
}

} // namespace
