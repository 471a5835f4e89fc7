// debugpause PROJECT TRACE: opens (creating) the project, puts a button
// "Press" on the running form "Main" (a press appends "clicked;" to TRACE) and
// a window "Debug Window" with a button "Run" (the debugger's Run command),
// then runs the procedure "Paused" of "Main" as a debug run: it appends
// "before;", stops at its breakpoint, and after Run appends "after;"; the
// program then appends "done;" and keeps running until "Main" is closed.
#include <QApplication>
#include <QTimer>
#include <fstream>
#include <string>

#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogs.h"
#include "shell/debugger.h"
#include "shell/procmanager.h"
#include "shell/startup.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

std::string gTrace;

void Append(const std::string& Mark) { std::ofstream(gTrace, std::ios::app) << Mark; }

struct THandlers : TObject {
  void Press(TObject*) { Append("clicked;"); }
  void Run(TObject*) { qxshell::Debugger().Run(); }
};

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  if (argc < 3) return 2;
  gTrace = argv[2];
  qxfw::SetDialogTestHook([](const qxfw::TDialogRequest& R) {
    qxfw::TDialogAnswer A;
    A.modalResult = R.mode == qxfw::dmQuestion ? qxfw::mrYes : qxfw::mrOk;
    return A;
  });
  if (!qxshell::RunStartUp({argv[1]})) return 1;
  TForm* Main = Application->MainForm();
  THandlers Handlers;
  auto* Press = new TButton(Main);
  Press->SetParent(Main);
  Press->SetBounds(20, 20, 120, 30);
  Press->SetCaption("Press");
  Press->OnClick = TNotifyEvent::Bind<&THandlers::Press>(&Handlers);

  auto* Window = new TForm(Application);
  Window->SetCaption("Debug Window");
  Window->SetBounds(600, 100, 200, 100);
  auto* Run = new TButton(Window);
  Run->SetParent(Window);
  Run->SetBounds(20, 20, 120, 30);
  Run->SetCaption("Run");
  Run->OnClick = TNotifyEvent::Bind<&THandlers::Run>(&Handlers);
  Window->Show();
  qxshell::DebugEditorLink().Editor = [Window] { return Window; };

  qxshell::TQXProcSrcCode* P = qxshell::AddProcedure("Main", 'V', "Paused");
  P->Lines = {"MEMOAPPE('" + gTrace + "', 'before;')", "MEMOAPPE('" + gTrace + "', 'after;')"};
  P->Breakpoints = {1};
  if (!qxhost::CompileAll(true)) return 1;

  QTimer::singleShot(0, [] {
    qxhost::EngIntDebug(1);
    uint8_t Type = 0;
    std::string Result;
    qxhost::RunMacroText("Paused()", "Main", nullptr, Type, Result);
    qxhost::EngIntDebug(0);
    Append("done;");
  });
  Application->Run();
  qxshell::DebugEditorLink() = qxshell::TDebugEditorLink();
  qxshell::RunShutDown();
  return 0;
}
