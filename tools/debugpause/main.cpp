// debugpause --write PROJECT TRACE: writes a project whose form "Main" has a
// button "Press" that runs "Work()", a procedure appending "before;" and
// "after;" to TRACE with a breakpoint on the line between them, and ends.
//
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
#include "forms/qxbutton.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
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

// The project QX20's debug run is tried on.
int WriteProject(const std::string& File) {
  qxshell::InstallProcManager();
  if (!qxfw::CreateProjectFile(File) || !qxfw::OpenOrCreateProjectFile(File)) return 1;
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  if (!Form) return 1;
  auto* Button = new qxforms::TQXButton(Form);
  Button->SetName("Button1");
  Button->SetParent(Form);
  Button->SetBounds(20, 20, 120, 30);
  Button->SetCaption("Press");
  Button->SetVisible(true);
  // Shown at run, as the designer records a control it puts on a form.
  qxforms::WriteAdditionalPropertyDef(Form->StoreName(), Form->Kind(), Button->Name(), "Visible", "", varBoolean,
                                      Variant(true), Variant(false));
  Button->Fun()->SetSource("Work()");
  qxshell::TQXProcSrcCode* Work = qxshell::AddProcedure("Main", 'V', "Work");
  Work->Lines = {"MEMOAPPE('" + gTrace + "', 'before;')", "nW = 7", "MEMOAPPE('" + gTrace + "', 'after;')"};
  Work->Breakpoints = {1};
  const bool Saved = qxfw::SaveDesignedForm(Form);
  Form->Free();
  qxfw::ResetProjectState();
  return Saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--write") {
    gTrace = argv[3];
    return WriteProject(argv[2]);
  }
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
