#include "host/qxcompileall.h"

#include <gtest/gtest.h>

#include <map>

#include "host/qxkernel.h"
#include "hosttest.h"
#include "qxfw/qxsystem.h"

using namespace qxhost;

namespace {

// The procedure manager and program editor as CompileAll sees them.
class TFakeProcedures : public IProcedureManager {
 public:
  struct TProc {
    std::string name;
    std::vector<std::string> lines;
    std::string compiled;
  };
  struct TEntry {
    TForm form;
    std::vector<TProc> procs;
  };
  struct TMessage {
    std::string text, form;
    char kind;
    int32_t line;
    std::string procedure;
  };
  std::vector<TEntry> forms;
  std::vector<TMessage> messages;
  std::vector<std::string> modified, opened, events;
  int compileRequests = 0;

  std::vector<TForm> OpenForms() override {
    std::vector<TForm> out;
    for (const TEntry& e : forms) out.push_back(e.form);
    return out;
  }
  std::vector<std::string> ProcedureNames(const TForm& f) override {
    std::vector<std::string> out;
    for (const TProc& p : Entry(f).procs) out.push_back(p.name);
    return out;
  }
  bool GetProcedure(const TForm& f, const std::string& name, std::vector<std::string>& lines,
                    std::string& compiled) override {
    TProc* p = Find(f, name);
    if (!p) return false;
    lines = p->lines;
    compiled = p->compiled;
    return true;
  }
  void SetCompiled(const TForm& f, const std::string& name, const std::string& compiled) override {
    Find(f, name)->compiled = compiled;
  }
  void SetFormModified(const TForm& f) override { modified.push_back(f.StoreName); }
  void ClearCompileMessages() override {
    messages.clear();
    events.push_back("clear");
  }
  void AddCompileMessage(const std::string& text, const TForm& f, int32_t line, const std::string& proc) override {
    messages.push_back({text, f.StoreName, f.Kind, line, proc});
  }
  void ShowCompileMessages() override { events.push_back("show"); }
  void EditProcedure(const TForm& f, const std::string& proc) override {
    opened.push_back(f.StoreName + "." + std::string(1, f.Kind) + "." + proc);
  }

  TProc* Find(const TForm& f, const std::string& name) {
    for (TProc& p : Entry(f).procs)
      if (p.name == name) return &p;
    return nullptr;
  }
  TEntry& Entry(const TForm& f) {
    for (TEntry& e : forms)
      if (e.form.StoreName == f.StoreName) return e;
    throw std::runtime_error("no form " + f.StoreName);
  }
};

class CompileAllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    SetProcedureManager(&procs);
  }
  void TearDown() override { SetProcedureManager(nullptr); }
  TFakeProcedures procs;
  hosttest::TDialogLog dialogs;
};

TEST_F(CompileAllTest, BuildAllListsEveryFailureAndOpensTheFirst) {
  procs.forms = {
      {{"ORDERS", 'V'},
       {{"INIT", {"X = 1", "this is no statement"}, ""},
        {"GOOD", {"Y = 2", "Z = Y + 1"}, "old code"},
        {"CALC", {"Q = 1", "Q = (1 + 2", "R = 3"}, "stale"}}},
      {{"REPORT1", 'R'}, {{"BAD", {"nonsense here"}, ""}}},
  };
  EXPECT_FALSE(CompileAll(true));

  // Every report of the engine is listed, in form order, then procedure order.
  ASSERT_GE(procs.messages.size(), 3u);
  const auto& first = procs.messages.front();
  EXPECT_EQ(first.text, "(INIT)Line2: Syntax Error.");
  EXPECT_EQ(first.form, "ORDERS");
  EXPECT_EQ(first.kind, 'V');
  EXPECT_EQ(first.line, 1); // kept from 0
  EXPECT_EQ(first.procedure, "INIT");
  for (size_t i = 1; i + 1 < procs.messages.size(); ++i) {
    const auto& m = procs.messages[i];
    EXPECT_EQ(m.procedure, "CALC");
    EXPECT_EQ(m.line, 1);
    // The unbalanced bracket comes with a detail text: the longer format.
    EXPECT_EQ(m.text.rfind("(CALC)Line2: Unbalance", 0), 0u) << m.text;
    EXPECT_NE(m.text.find(": ("), std::string::npos) << m.text;
  }
  EXPECT_EQ(procs.messages.back().text, "(BAD)Line1: Syntax Error.");
  EXPECT_EQ(procs.messages.back().kind, 'R');

  EXPECT_EQ(procs.opened, (std::vector<std::string>{"ORDERS.V.INIT"}));
  EXPECT_EQ(procs.events.back(), "show");
  // The good procedure was compiled again, the failed one lost its code.
  EXPECT_NE(procs.Find({"ORDERS", 'V'}, "GOOD")->compiled, "old code");
  EXPECT_FALSE(procs.Find({"ORDERS", 'V'}, "GOOD")->compiled.empty());
  EXPECT_EQ(procs.Find({"ORDERS", 'V'}, "CALC")->compiled, "");
  EXPECT_EQ(procs.Find({"ORDERS", 'V'}, "INIT")->compiled, "");
  EXPECT_FALSE(EngineInAbortState());
}

TEST_F(CompileAllTest, CompileSkipsProceduresThatHoldCompiledCode) {
  procs.forms = {{{"MAIN", 'V'}, {{"A", {"this would fail"}, "compiled"}, {"B", {"X = 1"}, "compiled"}}}};
  EXPECT_TRUE(CompileAll(false));
  EXPECT_TRUE(procs.messages.empty());
  EXPECT_TRUE(procs.modified.empty());
  EXPECT_EQ(procs.Find({"MAIN", 'V'}, "A")->compiled, "compiled");
  EXPECT_TRUE(procs.opened.empty());
}

TEST_F(CompileAllTest, SuccessStoresCodeAndAnEmptiedSourceLosesIt) {
  procs.forms = {{{"MAIN", 'V'}, {{"NEW", {"X = 1", "? X"}, ""}, {"GONE", {}, "old"}, {"NONE", {}, ""}}}};
  EXPECT_TRUE(CompileAll(false));
  EXPECT_FALSE(procs.Find({"MAIN", 'V'}, "NEW")->compiled.empty());
  EXPECT_EQ(procs.Find({"MAIN", 'V'}, "GONE")->compiled, "");
  EXPECT_EQ(procs.modified, (std::vector<std::string>{"MAIN", "MAIN"}));
  EXPECT_EQ(procs.events, (std::vector<std::string>{"clear"}));
}

TEST_F(CompileAllTest, ResultListAndMessageFormats) {
  ClearCompileResults();
  EXPECT_EQ(LastCompileCode(), 0);
  AddCompileResult(103, 4, "");
  AddCompileResult(82, 0, "ABC");
  ASSERT_EQ(CompileResultCount(), 2);
  EXPECT_EQ(CompileResult(1).Text, "ABC");
  EXPECT_EQ(LastCompileCode(), 82);
  // The engine reports through the host slot.
  TEngineContext* ctx = EngineContext();
  ctx->QX_AddCompileResult(ctx, 0, 7, "done");
  EXPECT_EQ(LastCompileCode(), 0);
  EXPECT_EQ(CompileResult(2).Line, 7);
}

TEST_F(CompileAllTest, TheHubsHookAndMenuCommandsReachCompileAll) {
  procs.forms = {{{"MAIN", 'V'}, {{"BAD", {"nonsense here"}, ""}}}};
  ASSERT_TRUE(bool(qxfw::SystemHooks().CompileAll));
  EXPECT_FALSE(qxfw::SystemHooks().CompileAll(0));
  EXPECT_EQ(procs.opened.size(), 1u);
}

TEST_F(CompileAllTest, AnExceptionEndsThePassButTheFirstFailureIsStillOpened) {
  struct TThrowing : TFakeProcedures {
    void SetCompiled(const TForm& f, const std::string& name, const std::string& compiled) override {
      if (name == "LAST") throw std::runtime_error("store failed");
      TFakeProcedures::SetCompiled(f, name, compiled);
    }
  } throwing;
  throwing.forms = {{{"MAIN", 'V'}, {{"BAD", {"nonsense here"}, ""}, {"LAST", {"X = 1"}, ""}}}};
  SetProcedureManager(&throwing);
  EXPECT_THROW(CompileAll(true), std::runtime_error);
  EXPECT_EQ(throwing.opened, (std::vector<std::string>{"MAIN.V.BAD"}));
  EXPECT_EQ(throwing.events.back(), "show");
}

} // namespace
