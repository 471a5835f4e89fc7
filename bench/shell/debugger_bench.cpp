// The debugger's cost per program line: a loop of about a million lines run
// plainly and as a debug run without breakpoints, then the debug run again
// with 100 forms of 50 procedures and 20 breakpoints each in the procedure
// manager.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogs.h"
#include "shell/debugger.h"
#include "shell/procmanager.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "ui/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double RunMs(bool Debug, const char* Call = "Loop()") {
  qxhost::EngIntDebug(Debug ? 1 : 0);
  uint8_t Type = 0;
  std::string Result;
  const auto A = Clock::now();
  if (!qxhost::RunMacroText(Call, "Main", nullptr, Type, Result)) std::fprintf(stderr, "the loop failed\n");
  const double Ms = std::chrono::duration<double, std::milli>(Clock::now() - A).count();
  qxhost::EngIntDebug(0);
  return Ms;
}

double Best(bool Debug, int Rounds, const char* Call = "Loop()") {
  double B = 1e30;
  for (int R = 0; R < Rounds; ++R) B = std::min(B, RunMs(Debug, Call));
  return B;
}

void AddProcedures(const std::string& Form, int Count, int Breakpoints) {
  for (int P = 0; P < Count; ++P) {
    qxshell::TQXProcSrcCode* S = qxshell::AddProcedure(Form, 'V', "Proc" + std::to_string(P));
    for (int L = 0; L < 2 * Breakpoints; ++L) S->Lines.push_back("x = " + std::to_string(L));
    for (int B = 0; B < Breakpoints; ++B) S->Breakpoints.push_back(2 * B);
  }
}

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  const std::string Folder = std::filesystem::temp_directory_path() / ("debugger_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(Folder);
  qxfw::SetDialogTestHook([](const qxfw::TDialogRequest& R) {
    qxfw::TDialogAnswer A;
    A.modalResult = R.mode == qxfw::dmQuestion ? qxfw::mrYes : qxfw::mrOk;
    return A;
  });
  if (!qxshell::RunStartUp({Folder + "/BENCH.QXS"})) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  const int Rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  qxshell::TQXProcSrcCode* Loop = qxshell::AddProcedure("Main", 'V', "Loop");
  Loop->Lines = {"i = 0", "DO WHILE i < 333333", "i = i + 1", "ENDDO"};
  // The same loop with a line after it: its last line is not the procedure's.
  qxshell::AddProcedure("Main", 'V', "Inner")->Lines = {"i = 0", "DO WHILE i < 333333", "i = i + 1", "ENDDO", "i = 0"};
  AddProcedures("Main", 49, 20);
  if (!qxhost::CompileAll(true)) {
    for (const qxshell::TMessageItem& M : qxshell::ProcManager().Messages())
      std::fprintf(stderr, "%s: %s\n", M.ProcName.c_str(), M.Text.c_str());
    return 1;
  }

  const double HostOnly = Best(true, Rounds); // no program editor: the hook returns at once
  std::printf("host alone %.0f ms\n", HostOnly);
  // The program editor as the debugger needs it: a window.
  auto* Editor = new TForm(Application);
  qxshell::DebugEditorLink().Editor = [Editor] { return Editor; };

  const double Plain = Best(false, Rounds);
  const double OneForm = Best(true, Rounds);
  const double InnerPlain = Best(false, Rounds, "Inner()"), Inner = Best(true, Rounds, "Inner()");
  for (int F = 1; F < 100; ++F) AddProcedures("Form" + std::to_string(F), 50, 20);
  const double ManyForms = Best(true, Rounds);
  std::printf("loop of 1,000,000 lines: plain %.0f ms, debug run %.0f ms (%.2f times, bound 3)\n", Plain, OneForm,
              OneForm / Plain);
  std::printf("the loop with a line after it: plain %.0f ms, debug run %.0f ms (%.2f times)\n", InnerPlain, Inner,
              Inner / InnerPlain);
  std::printf("100 forms of 50 procedures with 20 breakpoints: %.0f ms (%.2f times one form, bound 1.2)\n", ManyForms,
              ManyForms / OneForm);
  qxshell::DebugEditorLink() = qxshell::TDebugEditorLink();
  Editor->Free();
  qxshell::CloseProject(true);
  qxshell::RunShutDown();
  std::filesystem::remove_all(Folder);
  return 0;
}
