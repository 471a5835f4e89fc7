/*
 * Tests the seam between the host and the engine library. Calls go both ways, through the host's
 * forwarders into the engine and through the context's QX_ slots back into the host, and a
 * recorder catches the dialogs the host would show. The fixture's tests share one started engine,
 * so a test that swaps a slot, a hook or an output target has to put it back. The load tests
 * unload the engine and therefore run in child processes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/enginelib.h"
#include "host/marshal.h"
#include "host/qxhostslots.h"
#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "hosttest.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/handles.h"
#include "ui/forms.h"

using namespace qxhost;

namespace {

// Starts each test without abort state or recorded error, since the engine's context outlives the
// single test. The recorder is a member, so it is in place before SetUp loads the engine.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    EngErrClear();
    EngineContext()->LastError = 0;
  }
  void TearDown() override { EngErrClear(); }
  hosttest::TDialogLog dialogs;
};

TEST_F(KernelTest, ContextHoldsTheHeaderAndEverySlotAfterStart) {
  TEngineContext* ctx = EngineContext();
  EXPECT_EQ(ctx->InterfaceNo, 211);
  EXPECT_STREQ(ctx->InstanceName, "QX 2.0");
  EXPECT_EQ(ctx->Definitions, nullptr); // released once the engine started
  EXPECT_EQ(ctx->OnNotify, nullptr);
  EXPECT_EQ(ctx->OnDelete, nullptr);
  EXPECT_TRUE(EngineStarted());
  // Host slots: every one is set; the reserved ones stay nil.
  for (void** p = reinterpret_cast<void**>(&ctx->QX_GetObject); p <= reinterpret_cast<void**>(&ctx->QX_DataAccess); ++p)
    EXPECT_EQ(*p == nullptr, p == &ctx->reserved1127)
        << "slot index " << (p - reinterpret_cast<void**>(&ctx->QX_GetObject));
  // A slot must be null exactly when it is the reserved one, so a forgotten slot fails as well as
  // a filled reserve. The walk treats the members as one array of pointers; a member of another
  // size between them would throw it off.
  for (void** p = reinterpret_cast<void**>(&ctx->QX_AccGroup); p <= reinterpret_cast<void**>(&ctx->QX_QxsList); ++p)
    EXPECT_EQ(*p == nullptr, p == &ctx->reserved1583);
  // The engine cleared the first data-base slot and overwrote its services.
  EXPECT_EQ(ctx->ENG_dberrrise, nullptr);
  EXPECT_NE(ctx->ENG_dbgetenv, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(ctx->ENG_qxexpr), nullptr);
  EXPECT_EQ(ctx->reserved1503, nullptr);
  EXPECT_EQ(ctx->reserved1527, nullptr);
  // The slots whose subsystem is not built answer neutral values.
  EXPECT_EQ(reinterpret_cast<void*>(ctx->QX_Calculator), reinterpret_cast<void*>(&NeutralHostService));
  // A form that is not open answers nil without an error.
  EXPECT_EQ(ctx->QX_GetObject(ctx, "MAIN", "Edit1"), nullptr);
}

TEST_F(KernelTest, HostDefaultsReportNotImplementedAndAbort) {
  // A context filled but not started holds the host defaults of the engine slots.
  TEngineContext fresh{};
  // Filling gives the ENG_ slot called below a default that reports itself by name, while MemAlloc
  // and MemFree stay null and have no default to fall back on.
  FillHostSlots(&fresh);
  EXPECT_EQ(fresh.MemAlloc, nullptr);
  EXPECT_EQ(fresh.MemFree, nullptr);
  std::string answer = "x";
  const char* r = fresh.ENG_qxparse(&fresh, "A()", "MAIN", 1);
  EXPECT_EQ(r, nullptr);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].text, "ENG_qxparse not implemented yet!");
  EXPECT_EQ(dialogs.Requests[0].title, "QX 2.0 Kernel Error!");
  EXPECT_TRUE(EngineInAbortState());
  EngErrClear();
  fresh.QX_qxunion(&fresh, "a", "b");
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  EXPECT_EQ(dialogs.Requests[1].text, "QX_qxunion not implemented yet!");
  EXPECT_TRUE(EngineInAbortState());
}

TEST_F(KernelTest, KernelErrorTexts) {
  EXPECT_EQ(GetKernelErrorText(103), "Syntax Error.");
  EXPECT_EQ(GetKernelErrorText(5000), "No message for code 5000.");
  EXPECT_EQ(GetKernelErrorText(7), "No message for code 7.");
  EQXKernelException plain(117);
  EXPECT_EQ(plain.Code, 117);
  EXPECT_EQ(plain.Message, "Form Not Found!");
  EXPECT_TRUE(plain.CauseText.empty());
  EQXKernelException withArg(117, "ORDERS"); // no placeholder: stays as it is
  EXPECT_EQ(withArg.ErrorText, "Form Not Found!");
  // The text of the given code stays the error text, and the message of the exception passed in
  // goes to CauseText: 2016 gives "Set Current Area Error!" with "disk gone" as its cause.
  EQXKernelException from = EQXKernelException::CreateFrom(2016, std::runtime_error("disk gone"));
  EXPECT_EQ(from.ErrorText, "Set Current Area Error!");
  EXPECT_EQ(from.CauseText, "disk gone");
  // The host slot answers the text after its type letter.
  TEngineContext* ctx = EngineContext();
  const char* t = ctx->QX_GetErrorText(ctx, 103);
  EXPECT_STREQ(t, "Syntax Error.");
  EXPECT_EQ(t[-1], 'C');
}

// One failure thrown inside a guarded host service and what it must leave behind. A cause of ""
// means none is expected; cause may be null only where text is null too, because the test reads
// its first character whenever text is set.
struct ReportCase {
  const char* name;
  std::function<void()> fail;
  int16_t code;     // recorded by the engine; 0 for none
  const char* text; // the engine's first error text
  const char* cause;
  size_t dialogs;
};

TEST_F(KernelTest, ReportHostErrorPicksTheCodeAndCause) {
  // The guard is given 2016 in each case. 2001 is reported as it is; 117 gives way to 2016 and its
  // text "Form Not Found!" moves to the cause, as does the message of a std::runtime_error. A
  // thrown int has no message, so no cause is expected.
  const ReportCase cases[] = {
      {"host code wins", [] { throw EQXKernelException(2001); }, 2001, "Invalidate Object Pointer!", "", 1},
      {"engine code becomes the cause", [] { throw EQXKernelException(117); }, 2016, "Set Current Area Error!",
       "Form Not Found!", 1},
      {"any exception", [] { throw std::runtime_error("boom"); }, 2016, "Set Current Area Error!", "boom", 1},
      {"not an exception", [] { throw 42; }, 2016, "Set Current Area Error!", "", 1},
      {"abort is silent", [] { throw EAbort("quiet"); }, 0, nullptr, nullptr, 0},
  };
  TEngineContext* ctx = EngineContext();
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Requests.clear();
    ctx->LastError = 0;
    SetHostRunError(false);
    // The guard gets the code to fall back on and the neutral answer, here true. Since c.fail
    // throws in each case, the lambda's false is not reached, and a true result comes from the
    // guard.
    bool answer = GuardHostService(2016, nullptr, true, [&] {
      c.fail();
      return false;
    });
    EXPECT_TRUE(answer); // the neutral answer
    // Even the silent EAbort leaves the abort state raised; it is spared only the recorded code,
    // the dialog and the run error.
    EXPECT_TRUE(EngineInAbortState());
    EXPECT_EQ(ctx->LastError, c.code);
    EXPECT_EQ(dialogs.Requests.size(), c.dialogs);
    EXPECT_EQ(HostRunError(), c.dialogs > 0);
    if (c.text) {
      ASSERT_NE(ctx->ErrorText1, nullptr);
      EXPECT_STREQ(ctx->ErrorText1, c.text);
      if (*c.cause) {
        ASSERT_NE(ctx->ErrorText2, nullptr);
        EXPECT_STREQ(ctx->ErrorText2, c.cause);
        EXPECT_NE(dialogs.Requests[0].memoText.find(c.cause), std::string::npos) << dialogs.Requests[0].memoText;
      }
    }
    EngErrClear();
  }
}

TEST_F(KernelTest, ShowErrorTakesOnlyTheExceptionHandedOverAsOne) {
  TEngineContext* ctx = EngineContext();
  auto* owner = new TComponent(nullptr);
  owner->SetName("Edit1");
  THandleTable::Instance().Add(owner);
  // A kernel exception the table knows under another kind is not the one
  // handed over: the error is shown under the engine's own code and text.
  EQXKernelException other(2001);
  // The id is a plain number that crosses the engine interface in a pointer-sized argument; it is
  // not the address of the exception.
  int32_t otherId = THandleTable::Instance().Add(&other);
  SetHostRunError(false);
  ctx->QX_ShowError(ctx, 82, "NOSUCH", "MAIN.P(#   3)", const_cast<void*>(ObjectReference(owner)),
                    reinterpret_cast<QXObject>(intptr_t(otherId)), nullptr);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].codeText, "82");
  EXPECT_EQ(dialogs.Requests[0].text, "Variable Not Found:");
  EXPECT_EQ(dialogs.Requests[0].memoText, "NOSUCH");
  EXPECT_EQ(dialogs.Requests[0].title, "MAIN.P(#   3)");
  EXPECT_EQ(dialogs.Requests[0].objectText, "Edit1(TComponent)");
  EXPECT_TRUE(HostRunError());
  EXPECT_TRUE(EngineInAbortState());
  owner->Free();
}

TEST_F(KernelTest, ObjectsAreCheckedThroughTheHandleTable) {
  // The second argument says whether a null pointer counts as valid; it does not excuse a stale
  // reference, as the check after Free shows.
  EXPECT_TRUE(IsValidObject(nullptr, true));
  EXPECT_FALSE(IsValidObject(nullptr, false));
  auto* named = new TComponent(nullptr);
  named->SetName("Grid1");
  auto* unnamed = new TComponent(nullptr);
  EXPECT_FALSE(IsValidObject(named, false)); // an address is no reference
  const void* ref = ObjectReference(named);
  ObjectReference(unnamed);
  EXPECT_TRUE(IsValidObject(ref, false));
  EXPECT_EQ(ObjectReference(named), ref); // the same object keeps its reference
  EXPECT_EQ(ReferencedObject(ref), named);
  EXPECT_EQ(GetObjectDisplayName(named), "Grid1");
  EXPECT_EQ(GetObjectDisplayName(unnamed), "TComponent");
  const void* gone = named;
  named->Free();
  EXPECT_FALSE(IsValidObject(ref, true));
  // A new object at the freed address, handed out in its turn, does not bring
  // the old reference back.
  std::vector<TComponent*> made;
  while (made.size() < 64 && (made.empty() || made.back() != gone)) made.push_back(new TComponent(nullptr));
  // The loop holds on to the components it makes, so the allocator has to give out another address
  // each time, and stops at the first that lands on the freed one, or after 64.
  ASSERT_EQ(made.back(), gone) << "the allocator gave the address to no new object";
  const void* newRef = ObjectReference(made.back());
  EXPECT_NE(newRef, ref);
  EXPECT_EQ(ReferencedObject(ref), nullptr);
  EXPECT_FALSE(IsValidObject(ref, false));
  EXPECT_EQ(ReferencedObject(newRef), made.back());
  for (TComponent* c : made) c->Free();
  EXPECT_EQ(ReferencedObject(newRef), nullptr);
  try {
    GetObjectDisplayName(static_cast<const TObject*>(gone));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message.rfind("Invalid Object Pointer: ", 0), 0u) << e.Message;
    // Eight characters follow the prefix. Their value depends on the address, so only the length
    // is checked.
    EXPECT_EQ(e.Message.size(), std::strlen("Invalid Object Pointer: ") + 8);
  }
  unnamed->Free();
}

// A stand-in for the engine's expression service: the outer call runs a
// nested evaluation that fails (abort state) and records whether the abort
// state survived the nested return.
int gDepth = 0;
bool gAbortAfterNested = false;
bool gThrowOuter = false;
char NestingExpr(TEngineContext*, void*, int32_t, void** out, const char* form, QXObject) {
  if (++gDepth > 1) {
    --gDepth;
    EngErrRaise();
    return 'E';
  }
  // The nested call goes through the host's EngExpr and not straight to this function, so that the
  // host counts the second level and its own clearing rule is what gets tested.
  EngExpr(const_cast<char*>("inner"), '&', out, form, nullptr);
  gAbortAfterNested = EngineInAbortState();
  // Lowered before the throw, so that the next round of the test starts again at depth zero.
  --gDepth;
  if (gThrowOuter) throw std::runtime_error("outer");
  return 'E';
}

// Runs NestingExpr once with a normal return and once with an exception. The nesting count must be
// back at zero both times, so EngExpr has to lower it and clear the abort state on a throw as
// well.
TEST_F(KernelTest, OnlyTheOutermostEngExprClearsTheAbortState) {
  TEngineContext* ctx = EngineContext();
  ENG_qxexpr_t real = ctx->ENG_qxexpr;
  ctx->ENG_qxexpr = NestingExpr;
  for (bool throwOuter : {false, true}) {
    SCOPED_TRACE(throwOuter);
    gThrowOuter = throwOuter;
    gAbortAfterNested = false;
    void* out = nullptr;
    if (throwOuter)
      EXPECT_THROW(EngExpr(const_cast<char*>("0"), '&', &out, "MAIN", nullptr), std::runtime_error);
    else
      EXPECT_EQ(EngExpr(const_cast<char*>("0"), '&', &out, "MAIN", nullptr), 'E');
    EXPECT_TRUE(gAbortAfterNested);
    EXPECT_FALSE(EngineInAbortState());
    EXPECT_EQ(EngExprNesting(), 0);
  }
  ctx->ENG_qxexpr = real;
}

TEST_F(KernelTest, ForwardersReachTheEngine) {
  EXPECT_EQ(EngTransPict("abc", "@!", 0), "ABC");
  std::string called;
  EXPECT_TRUE(EngParse("MYPROC(1)", "MAIN", 1, called));
  EXPECT_NE(called.find("MYPROC"), std::string::npos) << called;
  // The mark pairs EngMemInit with the EngMemClear below; the result in out is turned into text
  // between the two.
  int32_t mark = EngMemInit();
  double v = 9;
  EngSetVar("FWD_V", &v, 'N');
  uint8_t type = 0;
  void* out = nullptr;
  type = uint8_t(EngExpr(const_cast<char*>("FWD_V+1"), '&', &out, "MAIN", nullptr));
  EXPECT_EQ(type, 'N');
  EXPECT_EQ(EngineResultText('N', out), "10");
  EngMemClear(mark);
  // The hub reaches the engine's error reset through its hook.
  ASSERT_TRUE(bool(qxfw::SystemHooks().EngineErrorClear));
  EngErrRaise();
  EXPECT_TRUE(EngineInAbortState());
  qxfw::SystemHooks().EngineErrorClear();
  EXPECT_FALSE(EngineInAbortState());
}

TEST_F(KernelTest, MessagesByCode) {
  TEngineContext* ctx = EngineContext();
  // Code -1 carries its own text and shows a warning; 71 is looked up and its argument appended,
  // which gives "File Not Found: CUSTOMER.DBF".
  ctx->QX_Message(ctx, -1, "Saved.", "Orders", 10, 20);
  ctx->QX_Message(ctx, 71, "CUSTOMER.DBF", "Open", -1, -1);
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  EXPECT_EQ(dialogs.Requests[0].mode, qxfw::dmMessage);
  EXPECT_EQ(dialogs.Requests[0].iconKind, qxfw::ikWarning);
  EXPECT_EQ(dialogs.Requests[0].title, "Orders");
  EXPECT_EQ(dialogs.Requests[0].text, "Saved.");
  EXPECT_EQ(dialogs.Requests[0].left, 10);
  EXPECT_EQ(dialogs.Requests[0].top, 20);
  EXPECT_EQ(dialogs.Requests[1].mode, qxfw::dmError);
  EXPECT_EQ(dialogs.Requests[1].codeText, "71");
  EXPECT_EQ(dialogs.Requests[1].text, "File Not Found: CUSTOMER.DBF");
  EXPECT_FALSE(EngineInAbortState()); // a message does not stop the run
}

TEST_F(KernelTest, KeyTextsAreServedToTheEngine) {
  TEngineContext* ctx = EngineContext();
  ctx->QX_SetObjectText(ctx, 41, "kept");
  EXPECT_STREQ(ctx->QX_GetObjectText(ctx, 41), "kept");
  ctx->QX_SetObjectText(ctx, 41, nullptr);
  EXPECT_STREQ(ctx->QX_GetObjectText(ctx, 41), "");
}

TEST_F(KernelTest, PrintfStoresIntoTheOutputTarget) {
  TEngineContext* ctx = EngineContext();
  ctx->QX_Printf(ctx, "lost"); // no target: nothing happens
  std::string out = "old";
  // The previous target is put back at the end, because out lives only as long as this test.
  std::string* previous = SetOutputTarget(&out);
  ctx->QX_Printf(ctx, "one");
  ctx->QX_Printf(ctx, "two");
  // Each call replaces the content and does not append: "old" becomes "one", then "two".
  EXPECT_EQ(out, "two");
  EXPECT_EQ(SetOutputTarget(previous), &out);
}

TEST_F(KernelTest, MissingLibraryFailsTheLoadWithItsMessage) {
  // A second load does not restart the running instance.
  EXPECT_TRUE(LoadEngine());
  // A library object of its own, separate from the running instance. After a failed load the same
  // object can load again from a good folder.
  TEngineLibrary lib;
  EXPECT_FALSE(lib.Load("/nonexistent-folder"));
  EXPECT_FALSE(lib.Loaded());
  EXPECT_FALSE(lib.LastError().empty());
  EXPECT_TRUE(lib.Load(QX_BIN_DIR));
  EXPECT_NE(lib.NewThread, nullptr);
  EXPECT_NE(lib.DelThread, nullptr);
}

} // namespace

namespace {

// The started engine does not fill these three slots, so their defaults still answer. Each call
// shows its own dialog, although the first has already raised the abort state.
TEST_F(KernelTest, HostDefaultOnlySlotsKeepTheirDefaultsAfterStart) {
  TEngineContext* ctx = EngineContext();
  ctx->ENG_qxprgrun(ctx, "A", "B");
  ctx->ENG_qxprgcompile(ctx, "A", "B");
  ctx->ENG_qxmessage(ctx, 1, "x");
  ASSERT_EQ(dialogs.Requests.size(), 3u);
  EXPECT_EQ(dialogs.Requests[0].text, "ENG_qxprgrun not implemented yet!");
  EXPECT_EQ(dialogs.Requests[1].text, "ENG_qxprgcompile not implemented yet!");
  EXPECT_EQ(dialogs.Requests[2].text, "ENG_qxmessage not implemented yet!");
  EXPECT_TRUE(EngineInAbortState());
}

TEST_F(KernelTest, ApplicationExceptionsGoToTheSystemDialog) {
  InitApplication();
  static int safeCallInstalls = 0;
  SetSafeCallHandlerInstaller([] { ++safeCallInstalls; });
  InstallExceptionHandler();
  EXPECT_EQ(safeCallInstalls, 1);
  ASSERT_TRUE(Application->OnException.Assigned());
  Exception e("disk full");
  Application->OnException(Application, &e);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].title, "QX 2.0 Exception");
  EXPECT_EQ(dialogs.Requests[0].text, "disk full");
  RemoveExceptionHandler();
  EXPECT_FALSE(Application->OnException.Assigned());
  SetSafeCallHandlerInstaller(nullptr);
}

// Loading runs once per program, so its failures are watched in a child process.
TEST(EngineLoad, MissingLibraryShowsItsNameAndFails) {
  // The child's verdict is its exit code: 0 only when the load failed, exactly one dialog named
  // the library and the engine is not started. The unload comes first because LoadEngine does not
  // load again over a running instance.
  EXPECT_EXIT(
      {
        UnloadEngine();
        hosttest::TDialogLog log;
        SetEngineFolder("/nonexistent-engine-folder");
        bool ok = LoadEngine();
        bool named = log.Requests.size() == 1 && log.Requests[0].text == "Load libtalvex32.so Failed!";
        std::exit(!ok && named && !EngineStarted() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// An unloaded engine leaves no pointer into its freed library: the engine's slots hold the
// host's defaults again, and switching debugging on or off without an engine does nothing.
TEST(EngineLoad, UnloadingPutsTheDefaultsBack) {
  // The defaults are remembered from a freshly initialised context before the load. Filled proves
  // that the engine really replaced the debug slot; without it Restored would hold even if nothing
  // had been loaded.
  EXPECT_EXIT(
      {
        UnloadEngine();
        SetEngineFolder(QX_BIN_DIR);
        InitEngineContext();
        const auto Debug = EngineContext()->ENG_qxintdebug;
        const auto Expr = EngineContext()->ENG_qxexpr;
        const bool Filled = LoadEngine() && EngineContext()->ENG_qxintdebug != Debug;
        UnloadEngine();
        const bool Restored = EngineContext()->ENG_qxintdebug == Debug && EngineContext()->ENG_qxexpr == Expr;
        hosttest::TDialogLog log;
        qxfw::SystemHooks().EngineDebug(1);
        EngIntDebug(0);
        std::exit(Filled && Restored && log.Requests.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(EngineLoad, TheDataLayerMustBeReady) {
  // The hook is asked once the engine is up: a false answer fails LoadEngine while EngineStarted()
  // is already true. Hence the unload before the second attempt, which would otherwise meet a
  // running instance.
  EXPECT_EXIT(
      {
        UnloadEngine();
        SetEngineFolder(QX_BIN_DIR);
        SetDataLayerReadyHook([] { return false; });
        bool refused = !LoadEngine() && EngineStarted();
        UnloadEngine();
        SetDataLayerReadyHook(nullptr);
        bool ok = LoadEngine();
        std::exit(refused && ok && EngineContext()->InterfaceNo == 211 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
