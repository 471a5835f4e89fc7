// The debugger over the real engine: programs whose lines append to a trace
// file run with the engine's debugging on, and a timer plays the user in the
// pause (Run, Step over, Step in, Abort), noting where each stop happened,
// what the trace held then, and which windows were enabled.
#include <gtest/gtest.h>

#include <QTimer>
#include <fstream>
#include <sstream>

#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "host/qxmessages.h"
#include "qxfw/qxsystem.h"
#include "editor/colorrichedit.h"
#include "shell/debugger.h"
#include "shell/proceditor.h"
#include "shell/procrichedit.h"
#include "shell/procmanager.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shell/watchform.h"
#include "rtl/classes.h"
#include "shelltest.h"
#include "ui/forms.h"

namespace {

using qxshell::Debugger;
using qxshell::ProcManager;

// The marks appended so far (each append ends its line; the end-of-file mark dropped).
std::string ReadAll(const std::string& File) {
  // A file that does not exist gives an empty string, which is what a run that appended nothing
  // looks like. Otherwise the marks come out joined in the order they ran, as in "p1-0;p2-0;".
  std::ifstream In(File);
  std::string Marks, Line;
  while (std::getline(In, Line))
    for (char C : Line)
      if (C != '\r' && C != '\x1a') Marks += C;
  return Marks;
}

// One stop as the user saw it.
struct TStop {
  std::string Proc;
  // Lines count from 0, as in the breakpoint lists, so 2 is the third line of the procedure.
  int Line;
  std::string Trace;
  bool MainEnabled, EditorEnabled;
};

// The run is a blocking call, and the debugger pauses inside it while events go on being handled.
// The timer's Play therefore acts in the middle of RunMacroText, on the same thread, and its
// command is what lets the run continue.
class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    ASSERT_TRUE(qxshell::RunStartUp({Scratch / "APP.QXS"}));
    Main = Application->MainForm();
    ASSERT_NE(Main, nullptr);
    // The program editor as the debugger sees it.
    Editor = new TForm(Application);
    Editor->SetCaption("Program Editor");
    Editor->Show();
    qxshell::TDebugEditorLink& L = qxshell::DebugEditorLink();
    // The link is shared by the whole program and the callbacks set here capture this fixture, so
    // the former link is kept for TearDown to put back. Assigning an empty link first leaves the
    // callbacks not set below unset.
    SavedLink = L;
    L = qxshell::TDebugEditorLink();
    L.Editor = [this] { return Editor; };
    // ShowProcedure and SelectedProcedure work on the same Shown, so whatever the debugger had
    // displayed last is also what it finds selected, as in an editor with one current procedure.
    L.ShowProcedure = [this](const std::string& F, char K, const std::string& P) { Shown = {F, K, P}; };
    L.SelectedProcedure = [this](qxshell::TDebugProcedure& S) {
      S = Shown;
      return !Shown.Form.empty();
    };
    L.SetLineColour = [this](int Line, TColor C) { Colours.push_back({Line, C}); };
    // Step state lives on in the shared debugger from one run to the next; a fresh one keeps an
    // earlier test from causing stops here.
    Debugger() = qxshell::TDebugger();

    Trace = Scratch / "trace.txt";
    // Builds a program line that appends one mark to the trace file. The semicolon inside the mark
    // separates it from its neighbours once ReadAll joins the lines.
    auto Append = [&](const std::string& Mark) { return "MEMOAPPE('" + Trace + "', '" + Mark + ";')"; };
    // A procedure is compiled before the ones that call it.
    Define("P2", {Append("p2-0"), "nW = 7", Append("p2-2")});
    Define("P1", {Append("p1-0"), "", "P2()", Append("p1-3"), Append("p1-4")});
    const bool Compiled = qxhost::CompileAll(true);
    // Gathers the compiler's messages beforehand so that a failed assertion shows which procedure
    // did not compile and why.
    std::string Messages;
    for (const qxshell::TMessageItem& M : ProcManager().Messages()) Messages += M.ProcName + ": " + M.Text + "\n";
    ASSERT_TRUE(Compiled) << Messages;
    QObject::connect(&Player, &QTimer::timeout, [this] { Play(); });
    Player.start(5);
  }
  void TearDown() override {
    // The timer stops first, so Play cannot run while the objects it uses are going away. The link
    // is restored before the editor form is freed, since the callbacks in place until then hand
    // out that form. Editor is null when a test has already disposed of it.
    Player.stop();
    qxshell::DebugEditorLink() = SavedLink;
    qxshell::FreeWatchWindow();
    ProcManager().WatchNames().clear();
    if (Editor) Editor->Free();
    qxshell::CloseProject(true);
    qxshell::RunShutDown();
  }
  void Define(const std::string& Name, std::vector<std::string> Lines) {
    qxshell::TQXProcSrcCode* P = qxshell::AddProcedure("Main", 'V', Name);
    ASSERT_NE(P, nullptr);
    P->Lines = std::move(Lines);
    // Dropping the compiled code along with the old text keeps a procedure defined again from
    // running what was compiled before; CompileAll has to follow.
    P->Code.clear();
  }
  void Breakpoints(const std::string& Proc, std::vector<int32_t> Lines) {
    // Replaces the whole list, so {} removes every breakpoint. The procedure must exist already,
    // because the pointer is used unchecked.
    ProcManager().GetProc("Main", 'V', Proc)->Breakpoints = std::move(Lines);
  }
  // Runs P1 in a debug run: true when the run was not aborted.
  bool RunP1() {
    // The program lines append to this file, so marks of an earlier run would otherwise stand in
    // front. Engine debugging is on just for the call, and a result of type 'E' counts as a failed
    // run even if the call itself reports success.
    std::remove(Trace.c_str());
    qxhost::EngIntDebug(1);
    uint8_t Type = 0;
    std::string Result;
    const bool Ok = qxhost::RunMacroText("P1()", "Main", nullptr, Type, Result);
    qxhost::EngIntDebug(0);
    return Ok && Type != 'E';
  }
  void Play() {
    if (!Debugger().Paused || Handled == Debugger().CurrentLine() + 1000 * int(Stops.size() + 1)) return;
    Handled = Debugger().CurrentLine() + 1000 * int(Stops.size() + 1);
    TForm* ShownEditor = qxshell::DebugEditorLink().Editor();
    // The state is noted before the command is given, because the command ends the pause and the
    // trace and the enabled windows then change.
    Stops.push_back({Debugger().StepTarget.Proc, Debugger().CurrentLine(), ReadAll(Trace), Main->Enabled(),
                     ShownEditor && ShownEditor->Enabled()});
    const size_t At = Stops.size() - 1;
    // Stop number n gets Commands[n]. Stops beyond the list get Run, so a stop the test did not
    // foresee shows up in Stops instead of leaving the run paused for ever.
    if (At < Commands.size())
      Commands[At]();
    else
      Debugger().Run();
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  TForm* Main = nullptr;
  TForm* Editor = nullptr;
  qxshell::TDebugProcedure Shown;
  qxshell::TDebugEditorLink SavedLink;
  std::vector<std::pair<int, TColor>> Colours;
  std::string Trace;
  QTimer Player;
  std::vector<TStop> Stops;
  std::vector<std::function<void()>> Commands;
  int Handled = -1;
};

TEST_F(DebuggerTest, RunWithoutBreakpointsGoesToTheEndAndAnEmptyLineNeverStops) {
  EXPECT_TRUE(RunP1());
  EXPECT_TRUE(Stops.empty());
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");

  Breakpoints("P1", {1});
  EXPECT_TRUE(RunP1());
  EXPECT_TRUE(Stops.empty()) << "line 1 is empty";
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");
}

TEST_F(DebuggerTest, ABreakpointStopsBeforeItsLineAndStepOverPassesTheCall) {
  Breakpoints("P1", {1, 2});
  Commands = {[] { Debugger().StepOver(); }, [] { Debugger().StepOver(); }, [] { Debugger().Run(); }};
  EXPECT_TRUE(RunP1());
  ASSERT_EQ(Stops.size(), 3u);
  EXPECT_EQ(Stops[0].Proc, "P1");
  EXPECT_EQ(Stops[0].Line, 2);
  EXPECT_EQ(Stops[0].Trace, "p1-0;") << "the line waits to run";
  EXPECT_FALSE(Stops[0].MainEnabled) << "the running form is disabled during the pause";
  EXPECT_TRUE(Stops[0].EditorEnabled);
  EXPECT_EQ(Stops[1].Proc, "P1") << "not inside the called procedure";
  EXPECT_EQ(Stops[1].Line, 3);
  // Both of P2's marks are present, so stepping over ran the call in full and did not skip it.
  EXPECT_EQ(Stops[1].Trace, "p1-0;p2-0;p2-2;");
  EXPECT_EQ(Stops[2].Line, 4);
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");
  EXPECT_TRUE(Main->Enabled()) << "enabled again after the pause";
  // The paused line blue, then back: green for a breakpoint, none otherwise.
  const std::vector<std::pair<int, TColor>> Want{{2, clBlue}, {2, clNone}, {2, clGreen}, {3, clBlue},
                                                 {3, clNone}, {4, clBlue}, {4, clNone}};
  EXPECT_EQ(Colours, Want);
  EXPECT_FALSE(Debugger().Stepping) << "the entry procedure reached its last line";
  EXPECT_TRUE(Debugger().StepTarget.Empty());
  EXPECT_EQ(Debugger().CurrentLine(), -1);
}

TEST_F(DebuggerTest, StepInEntersTheCalledProcedureAndComesBack) {
  Breakpoints("P1", {2});
  Commands = {[] { Debugger().StepInto(); }, [] { Debugger().StepOver(); }, [] { Debugger().StepOver(); },
              [] { Debugger().StepOver(); }};
  EXPECT_TRUE(RunP1());
  ASSERT_GE(Stops.size(), 5u);
  const std::vector<std::pair<std::string, int>> Where{{"P1", 2}, {"P2", 0}, {"P2", 1}, {"P2", 2}, {"P1", 3}};
  for (size_t i = 0; i < Where.size(); ++i) {
    EXPECT_EQ(Stops[i].Proc, Where[i].first) << i;
    EXPECT_EQ(Stops[i].Line, Where[i].second) << i;
  }
  EXPECT_EQ(Stops[4].Trace, "p1-0;p2-0;p2-2;");
  EXPECT_EQ(Shown.Proc, "P1") << "the editor shows the caller again";
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");
}

TEST_F(DebuggerTest, AbortEndsTheRunAndWatchesShowNoValue) {
  // Three expressions give a grid of four rows with the heading. They cover a variable that exists
  // only during the run, a literal that has a value at any time, and an empty entry that must stay
  // blank.
  ProcManager().WatchNames() = {"nW", "'text'", ""};
  Debugger().Watch();
  qxshell::TWatchForm* W = qxshell::WatchWindow();
  ASSERT_NE(W, nullptr);
  ASSERT_EQ(W->StringGrid->RowCount(), 4);
  EXPECT_EQ(W->StringGrid->Cells(1, 1), "No Value") << "nW does not exist yet";
  EXPECT_EQ(W->StringGrid->Cells(1, 2), "\"text\"");

  Breakpoints("P2", {2});
  std::vector<std::string> AtStop;
  Commands = {[&] {
    // The cells are copied during the pause because Abort sets them back to "No Value".
    AtStop = {W->StringGrid->Cells(1, 1), W->StringGrid->Cells(1, 2), W->StringGrid->Cells(1, 3)};
    Debugger().Abort();
  }};
  EXPECT_FALSE(RunP1());
  ASSERT_EQ(Stops.size(), 1u);
  EXPECT_EQ(AtStop, (std::vector<std::string>{"7", "text", ""})) << "a stop shows values without quotes";
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;") << "nothing runs after Abort";
  EXPECT_EQ(W->StringGrid->Cells(1, 1), "No Value");
  EXPECT_EQ(W->StringGrid->Cells(1, 2), "No Value");
  EXPECT_TRUE(Main->Enabled());

  // The step state carries over: the next run stops at its first line, and
  // Run takes it to its end.
  Breakpoints("P2", {});
  Stops.clear();
  Commands.clear();
  EXPECT_TRUE(RunP1());
  ASSERT_EQ(Stops.size(), 1u);
  EXPECT_EQ(Stops[0].Proc, "P1");
  EXPECT_EQ(Stops[0].Line, 0);
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");
}

TEST_F(DebuggerTest, TheWatchWindowsRowsAndKeys) {
  ProcManager().WatchNames() = {"'one'"};
  Debugger().Watch();
  qxshell::TWatchForm* W = qxshell::WatchWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Caption(), "Watch Window");
  EXPECT_EQ(W->StringGrid->Cells(0, 0), "     Name");
  EXPECT_EQ(W->StringGrid->RowCount(), 2) << "a list of one keeps the one data row";
  EXPECT_EQ(W->StringGrid->Cells(1, 1), "\"one\"");
  // CanSelect is passed by reference and starts as true, so the false found afterwards was set by
  // the handler.
  bool CanSelect = true;
  W->GridSelectCell(W->StringGrid, 1, 1, CanSelect);
  EXPECT_FALSE(CanSelect) << "the value column";

  // Down on the last row adds one when its expression is there; Enter evaluates.
  uint16_t Key = VK_DOWN;
  W->GridKeyDown(W->StringGrid, Key, {});
  ASSERT_EQ(W->StringGrid->RowCount(), 3);
  EXPECT_EQ(W->StringGrid->Row(), 2);
  // Filling the cell from code does not evaluate it; the Return key that follows does, and puts 42
  // in the value column.
  W->StringGrid->SetCells(0, 2, "6 * 7");
  Key = VK_RETURN;
  W->GridKeyDown(W->StringGrid, Key, {});
  EXPECT_EQ(W->StringGrid->Cells(1, 2), "42");
  Key = VK_DOWN;
  W->GridKeyDown(W->StringGrid, Key, {});
  EXPECT_EQ(W->StringGrid->RowCount(), 4);
  // Up on an empty last row takes it away again.
  Key = VK_UP;
  W->GridKeyDown(W->StringGrid, Key, {});
  EXPECT_EQ(W->StringGrid->RowCount(), 3);
  // Delete: the rows below move up and the row above becomes current.
  W->StringGrid->SetRow(1);
  W->DelBtn->Click();
  EXPECT_EQ(W->StringGrid->RowCount(), 2);
  EXPECT_EQ(W->StringGrid->Cells(0, 1), "6 * 7");
  W->DelBtn->Click();
  EXPECT_EQ(W->StringGrid->RowCount(), 2) << "the last data row is emptied, not removed";
  EXPECT_EQ(W->StringGrid->Cells(0, 1), "");
  // Unlike Down, the Add button does not ask for an expression in the last row: row 1 is empty
  // here and a second row is still added.
  W->AddBtn->Click();
  EXPECT_EQ(W->StringGrid->RowCount(), 3);
  EXPECT_EQ(W->StringGrid->Row(), 2);

  // The buttons centred, evenly spread down their panel.
  W->SetHeight(300);
  W->Panel2Resize(W);
  // Three buttons leave four gaps. With a panel 300 high and buttons of 25 this is (300 - 75) / 4
  // = 56, which puts their tops at 56, 137 and 218, the last being 3 * 56 + 2 * 25.
  const int Gap = (W->Panel2->Height() - 3 * W->AddBtn->Height()) / 4;
  EXPECT_EQ(W->AddBtn->Top(), Gap);
  EXPECT_EQ(W->ClsBtn->Top(), 3 * Gap + 2 * W->AddBtn->Height());
  EXPECT_EQ(W->AddBtn->Left(), (W->Panel2->Width() - W->AddBtn->Width()) / 2);

  // Leaving the window keeps its expressions; activating it takes them back,
  // with no call stack to name a form.
  W->StringGrid->SetCells(0, 1, "'a'");
  W->StringGrid->SetCells(0, 2, "1 + 1");
  W->FormDeactivate(W);
  EXPECT_EQ(ProcManager().WatchNames(), (std::vector<std::string>{"'a'", "1 + 1"}));
  qxshell::SaveWatchList();
  // The list in memory is emptied after it was saved, so the rows that FormActivate shows cannot
  // come from it.
  ProcManager().WatchNames().clear();
  W->FormActivate(W);
  EXPECT_EQ(W->FormName(), "");
  EXPECT_EQ(W->StringGrid->Cells(1, 1), "\"a\"");
  EXPECT_EQ(W->StringGrid->Cells(1, 2), "2");
  W->ClsBtn->Click();
  EXPECT_FALSE(W->Visible());
  EXPECT_EQ(qxshell::WatchWindow(), W) << "hidden, freed at the next state switch";
}

TEST_F(DebuggerTest, DebugRunsMakeTheEditorAgainAndKeepTheWatchList) {
  int Made = 0, Freed = 0;
  bool MadeInDebugRun = false;
  qxshell::TDebugEditorLink& L = qxshell::DebugEditorLink();
  // From here on the Create and Free callbacks alone make and free the editor. Editor is set to
  // null so that nothing, TearDown included, frees the old form a second time.
  Editor->Free();
  Editor = nullptr;
  L.Create = [&](bool InDebugRun) {
    ++Made;
    MadeInDebugRun = InDebugRun;
    Editor = new TForm(Application);
  };
  L.Free = [&] {
    ++Freed;
    Editor->Free();
    Editor = nullptr;
  };
  L.CreatedInDebugRun = [&] { return MadeInDebugRun; };
  // Design state as the form designer would allow it.
  auto Controller = std::move(qxfw::SystemHooks().ControllerState);
  auto DesignRight = std::move(qxfw::SystemHooks().CheckDesignRight);
  qxfw::SystemHooks().ControllerState = [](uint8_t) { return true; };
  qxfw::SystemHooks().CheckDesignRight = nullptr;
  qxfw::SetSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_EQ(Made, 0);

  Debugger().Watch();
  qxfw::StartTestRun();
  ASSERT_TRUE(qxfw::IsTestRun());
  EXPECT_EQ(qxshell::WatchWindow(), nullptr) << "every switch frees the watch window";
  // Starting the run makes one editor, frees it, and makes another with InDebugRun set: two made
  // and one freed, so exactly one exists. Every later change of state has to keep the two counts
  // in step like this.
  EXPECT_EQ(Made, 2) << "made for the run, then made again for debugging";
  EXPECT_EQ(Freed, 1);
  EXPECT_TRUE(MadeInDebugRun);
  EXPECT_EQ(Shown.Form, "Main");
  EXPECT_EQ(Shown.Proc, "Init");

  ProcManager().WatchNames() = {"nW"};
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_FALSE(qxfw::IsTestRun());
  EXPECT_EQ(Made, 3) << "made again for design";
  EXPECT_EQ(Freed, 2);
  EXPECT_FALSE(MadeInDebugRun);
  // With the names in memory cleared, finding nW after the load proves that it was written on the
  // way back to design and not merely left in the list.
  ProcManager().WatchNames().clear();
  qxshell::LoadWatchList();
  EXPECT_EQ(ProcManager().WatchNames(), std::vector<std::string>{"nW"}) << "saved when design came back";
  qxfw::SystemHooks().ControllerState = std::move(Controller);
  qxfw::SystemHooks().CheckDesignRight = std::move(DesignRight);
  qxfw::SetSystemState(qxfw::ssRun);
  // Three made and three freed: no editor is left, Editor is null and TearDown has nothing to
  // free.
  EXPECT_EQ(Freed, 3) << "a plain run frees the editor";
}

TEST_F(DebuggerTest, TheProgramEditorMarksTheStopAndItsRunButtonGoesOn) {
  // The program editor itself this time.
  qxshell::DebugEditorLink() = SavedLink;
  Editor->Free();
  Editor = nullptr;
  auto Controller = std::move(qxfw::SystemHooks().ControllerState);
  auto DesignRight = std::move(qxfw::SystemHooks().CheckDesignRight);
  qxfw::SystemHooks().ControllerState = [](uint8_t) { return true; };
  qxfw::SystemHooks().CheckDesignRight = nullptr;
  qxfw::SetSystemState(qxfw::ssDesign);
  qxfw::StartTestRun();
  ASSERT_TRUE(qxfw::IsTestRun());
  qxshell::TProcEditor* E = qxshell::ProcEditor();
  ASSERT_NE(E, nullptr) << "a debug run opens the program editor";
  EXPECT_TRUE(E->DebugPanel->Visible());
  EXPECT_FALSE(E->EditPanel->Visible());

  Breakpoints("P1", {2});
  std::vector<TColor> AtStop;
  std::string ShownAtStop;
  Commands = {[&] {
    // The editor is looked up during the stop, and its own Run button ends the pause in place of a
    // direct call to the debugger.
    qxshell::TProcEditor* Now = qxshell::ProcEditor();
    AtStop = {Now->RichEdit->GetLineColour(2, qxeditor::lcLine), Now->RichEdit->GetLineColour(3, qxeditor::lcLine)};
    if (qxshell::TQXProcSrcCode* S = Now->SelectedProcedure()) ShownAtStop = S->Name;
    EXPECT_FALSE(Main->Enabled());
    Now->RunBtn->Click();
  }};
  uint8_t Type = 0;
  std::string Result;
  std::remove(Trace.c_str());
  // The run is started directly and not through RunP1, which would switch the engine's debugging
  // itself and so hide whether the debug run had turned it on.
  EXPECT_TRUE(qxhost::RunMacroText("P1()", "Main", nullptr, Type, Result))
      << "the engine's debugging is on in a debug run";
  ASSERT_EQ(Stops.size(), 1u);
  EXPECT_EQ(ShownAtStop, "P1");
  EXPECT_EQ(AtStop, (std::vector<TColor>{clBlue, clNone}));
  EXPECT_EQ(E->RichEdit->GetLineColour(2, qxeditor::lcLine), clGreen) << "a breakpoint line again";
  EXPECT_EQ(ReadAll(Trace), "p1-0;p2-0;p2-2;p1-3;p1-4;");
  EXPECT_TRUE(Main->Enabled());

  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_FALSE(qxfw::IsTestRun());
  qxfw::SystemHooks().ControllerState = std::move(Controller);
  qxfw::SystemHooks().CheckDesignRight = std::move(DesignRight);
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_EQ(qxshell::ProcEditor(), nullptr);
}

// The lines the debugger lets the engine pass change nothing it does: every
// scenario stops at the same places, with the same trace, and leaves the same
// step state as when the engine reports every line.
TEST_F(DebuggerTest, LinesLetPassChangeNoStopAndNoStepState) {
  auto Append = [&](const std::string& Mark) { return "MEMOAPPE('" + Trace + "', '" + Mark + ";')"; };
  // A loop that ends the procedure, calling P2; and one with a line after it.
  Define("L1", {Append("l-0"), "i = 0", "DO WHILE i < 3", "i = i + 1", "P2()", "enddo"});
  Define("L3", {"k = 0", "DO WHILE k < 50", "k = k + 1", "ENDDO"});
  Define("L4", {"m = 0", "DO WHILE m < 2", "m = m + 1", "ENDDO", "P2()"});
  Define("L2", {"j = 0", "DO WHILE j < 2", "j = j + 1", "L1()", "ENDD", Append("l2-5")});
  ASSERT_TRUE(qxhost::CompileAll(true));
  int Reports = 0;
  // Puts a counter between the engine and the debugger. Passing nullptr for QuietBelow keeps the
  // debugger from naming lines to let pass, so the engine goes on reporting each one; otherwise
  // the debugger's answer goes back with the reply.
  auto Hook = [&Reports](bool Every) {
    qxhost::SetDebugLineHook([Every, &Reports](const std::string& F, char K, const std::string& P, int L) {
      ++Reports;
      qxhost::TDebugLineAnswer A;
      A.GoOn = Debugger().DebugLineHook(F, K, P, L, Every ? nullptr : &A.QuietBelow);
      return A;
    });
  };
  using TCommands = std::vector<std::function<void()>>;
  const auto Over = [] { Debugger().StepOver(); };
  const auto Into = [] { Debugger().StepInto(); };
  const auto Go = [] { Debugger().Run(); };
  struct TCase {
    const char* Call;
    std::vector<std::pair<std::string, std::vector<int32_t>>> Breakpoints;
    TCommands Commands;
  };
  const TCase Cases[] = {
      {"L3()", {}, {}},
      {"L1()", {}, {}},
      {"L2()", {}, {}},
      {"L1()", {{"P2", {1}}}, {Over, Over, Over, Over, Over, Go}},
      {"L1()", {{"P2", {1}}}, {Go, Go, Go}},
      {"L1()", {{"L1", {4}}}, {Into, Over, Over, Over, Over, Over, Go}},
      {"L2()", {{"P2", {2}}}, {Over, Over, Over, Go, Over, Over, Over, Over}},
      {"L2()", {{"L1", {5}}}, {Over, Over, Over, Go}},
      {"L4()", {{"P2", {1}}}, {Over, Over, Over, Over, Go}},
  };
  std::vector<std::string> Quiet;
  std::vector<int> QuietReports, AllReports;
  for (const TCase& C : Cases) {
    // Index 0 takes the result with lines let pass and index 1 the one with every line reported,
    // matching Every.
    std::string Result[2];
    for (int Every = 0; Every < 2; ++Every) {
      Hook(Every == 1);
      Reports = 0;
      // Breakpoints stay with the procedures, so all six are cleared before this case sets its
      // own. The debugger is replaced as well, since its step state would carry over into the next
      // run.
      for (const char* P : {"L1", "L2", "L3", "L4", "P1", "P2"}) Breakpoints(P, {});
      for (const auto& [P, Lines] : C.Breakpoints) Breakpoints(P, Lines);
      Debugger() = qxshell::TDebugger();
      Stops.clear();
      Handled = -1;
      Commands = C.Commands;
      std::remove(Trace.c_str());
      qxhost::EngIntDebug(1);
      uint8_t Type = 0;
      std::string Value;
      EXPECT_TRUE(qxhost::RunMacroText(C.Call, "Main", nullptr, Type, Value)) << C.Call;
      qxhost::EngIntDebug(0);
      std::string& R = Result[Every];
      // One string holds the stops, the trace and the step state left behind, so a single
      // comparison finds a difference in any of them.
      for (const TStop& S : Stops) R += S.Proc + "(" + std::to_string(S.Line) + ") " + S.Trace + "\n";
      R += "trace " + ReadAll(Trace) + "\ntarget " + Debugger().StepTarget.Proc + " entry " +
           Debugger().EntryProcedure.Proc + " stack " + std::to_string(Debugger().StepStack.size()) +
           (Debugger().Stepping ? " stepping" : "");
      (Every ? AllReports : QuietReports).push_back(Reports);
    }
    Quiet.push_back(Result[0]);
    EXPECT_EQ(Result[0], Result[1]) << C.Call << " with " << C.Breakpoints.size() << " breakpoint lists, "
                                    << C.Commands.size() << " commands";
  }
  Hook(false);
  // Without breakpoints the loops pass unreported, and a loop that ends the
  // procedure still ends the step target at the procedure's end.
  EXPECT_LT(QuietReports[0] * 20, AllReports[0]) << QuietReports[0] << " of " << AllReports[0];
  for (size_t i = 1; i < 3; ++i) EXPECT_LT(QuietReports[i], AllReports[i]) << i;
  // L3 appends nothing, so no trace file exists and the trace is empty. The two blanks after
  // "target" surround an empty name, as the step target was cleared at the procedure's end.
  EXPECT_EQ(Quiet[0], "trace \ntarget  entry L3 stack 0");
  // "l-0" appears once because it stands before the loop, followed by P2's pair of marks for i =
  // 1, 2 and 3.
  EXPECT_EQ(Quiet[1], "trace l-0;p2-0;p2-2;p2-0;p2-2;p2-0;p2-2;\ntarget  entry L1 stack 0");
}

TEST(StepStack, PopsToTheTopmostEntryOfAProcedure) {
  qxshell::TDebugger D;
  const qxshell::TDebugProcedure A{"Main", 'V', "A"}, B{"main", 'v', "b"}, C{"Main", 'V', "C"};
  D.PushStepLayer(A);
  D.PushStepLayer(qxshell::TDebugProcedure{"Main", 'V', "B"});
  D.PushStepLayer(C);
  EXPECT_TRUE(D.IsOnStepStack(B)) << "case ignored";
  D.PopStepLayersTo(qxshell::TDebugProcedure{"Other", 'V', "A"});
  EXPECT_EQ(D.StepStack.size(), 3u) << "not on the stack: nothing popped";
  // Popping to a procedure takes that procedure off too: with A, B and C pushed, C and then B go,
  // and A remains. The match ignores case in all three parts, as "main", 'v' and "b" find the
  // entry pushed as "Main", 'V' and "B".
  D.PopStepLayersTo(B);
  ASSERT_EQ(D.StepStack.size(), 1u);
  EXPECT_EQ(D.StepStack[0].Proc, "A");
}

} // namespace
