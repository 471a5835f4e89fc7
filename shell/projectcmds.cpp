// The project commands: open, close, clear, the global forms and the
// Project menu.
#include "shell/projectcmds.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <vector>

#include "forms/qxforms.h"
#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"
#include "shell/mainwindow.h"
#include "shell/projectdesktop.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxshell {
namespace {

// Carries out the Project menu commands and the steps behind them: opening, closing, saving and
// clearing a project, and quitting. A project counts as open while the application's main form is
// a designed form; a plain empty form takes its place otherwise. OpenProject tries the new file
// first, then closes the old project against its own file and only then loads the options, the
// global forms and "Main". Work that belongs to other parts, such as dropping procedures or users,
// goes through ProjectHooks, where an unset hook is skipped.
constexpr int kProjectManagerSection = 185;
constexpr const char* kProjectFilter = "QX Project(*.qxs)|*.qxs|All Files(*.*)|*.*";

// The numbers are the keys used further down: text 1 is the question ClearProject asks, and text 2
// takes form names, project file and reason in that order.
void Rows(const qxfw::TAddMessageRow& add) {
  add(1, "msgClearProject", "This operation will clear all data in project file!! Sure to continue?");
  add(2, "errSaveFailed", "Can't save %s to project file %s: %s");
  add(3, "msgDesignNotAvailable", "Forms cannot be designed in this version: the forms keep running.");
}
const qxfw::TMessageSectionRegistrar regProjectManager("ProjectManager", kProjectManagerSection, Rows);

void RunHook(const std::function<void()>& Hook) {
  if (Hook) Hook();
}

void UpdateMainMenus() {
  if (TQX20SystemForm* W = QX20SystemForm()) W->UpdateMenus();
}

void ShowStateSwitch(bool Show) {
  if (qxfw::SystemHooks().LevelWindowToggle) qxfw::SystemHooks().LevelWindowToggle(Show);
}

// Shows an exception through the application's exception handling, so that
// the open goes on.
void ShowOpenError(const std::exception& E) {
  InitApplication();
  Application->ShowException(E);
}

// An empty result means that the user cancelled.
std::string ChooseProjectFile(bool MustExist) {
  TOpenDialog Dialog(nullptr);
  Dialog.Filter = kProjectFilter;
  Dialog.Options = MustExist ? TOpenOptions{ofFileMustExist} : TOpenOptions{};
  return Dialog.Execute() ? Dialog.FileName : std::string();
}

void ProjectNewCommand(TObject*) {
  const std::string Name = ChooseProjectFile(false);
  if (Name.empty()) return;
  if (qxfw::CreateNewProjectFile(Name)) {
    std::string Full = Name;
    // A name typed without an extension gets one: "Plant" is opened as "Plant.QXS", while a name
    // with an extension is kept.
    if (ExtractFileExt(Full).empty()) Full += ".QXS";
    OpenProject(Full, false);
  }
}

void ProjectOpenCommand(TObject*) {
  const std::string Name = ChooseProjectFile(true);
  if (!Name.empty()) OpenProject(Name, false);
}

// A form the store refused keeps its changed mark; the user learns which
// forms were not saved and why.
void ProjectSaveCommand(TObject*) {
  // The forms are gathered first, so a save that changes the screen's form list cannot upset the
  // loop.
  std::vector<qxfw::TNewRootForm*> Forms;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* F = dynamic_cast<qxfw::TNewRootForm*>(Screen->Forms(i))) Forms.push_back(F);
  std::string Failed;
  int Error = 0;
  for (qxfw::TNewRootForm* F : Forms) {
    // Cleared before each save so that an error left by an earlier call is not reported as this
    // form's reason.
    errno = 0;
    if (qxfw::SaveDesignedForm(F)) continue;
    // The first failure gives the reason shown for the whole list; EIO stands in when a save
    // failed without setting errno.
    if (!Error) Error = errno ? errno : EIO;
    Failed += (Failed.empty() ? "" : ", ") + F->StoreName();
  }
  if (!Failed.empty())
    qxfw::ShowError(qxfw::FormatMessage(kProjectManagerSection, 2,
                                        {Failed, qxfw::GetProjectFileName(), std::string(std::strerror(Error))}));
}

void ProjectCloseCommand(TObject*) { CloseProject(true); }
void ProjectClearCommand(TObject*) { ClearProject(); }
void ProjectQuitCommand(TObject*) { QuitApplication(); }

// The constructor of this static object registers the menu commands at program start.
struct CommandsInit {
  CommandsInit() { RegisterProjectCommands(); }
} commandsInit;

} // namespace

TProjectHooks& ProjectHooks() {
  static TProjectHooks Hooks;
  return Hooks;
}

// The empty form that CloseProject can leave as main form is no designed form, so it does not
// count as an open project.
bool IsProjectOpen() {
  return Application && dynamic_cast<qxforms::TQXCustomForm*>(Application->MainForm()) != nullptr;
}

// With null the application is left without a main form, which CloseProject needs before it frees
// the old one.
void ChangeMainForm(TForm* Form) {
  // The designer kit's command set hooks the main form outside run state;
  // without the kit there is nothing to move.
  qxfw::SetMainDesignedForm(nullptr);
  if (Form) qxfw::SetMainDesignedForm(Form);
}

// Closes the designed forms except the main one. They are gathered first because destroying a form
// takes it off the screen's list. Release puts the destruction off until pending messages are
// handled, while Free destroys at once.
void CloseAllDesignedForms(bool Release) {
  std::vector<TCustomForm*> Forms;
  TForm* Main = Application ? Application->MainForm() : nullptr;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    auto* F = dynamic_cast<qxforms::TQXCustomForm*>(Screen->CustomForms(i));
    if (F && F != Main) Forms.push_back(F);
  }
  for (TCustomForm* F : Forms) {
    if (Release)
      F->Release();
    else
      F->Free();
  }
}

// Opens the project's forms of kind 'G' in name order without regard to case. Each record line
// holds the name up to the first comma, so "Alarm,3" gives "Alarm"; a trailing carriage return and
// empty names are dropped.
void LoadGlobalForms(bool Design) {
  std::vector<std::string> Names;
  const std::string List = qxfw::GetStoreRecordList(qxfw::GetProjectFileName(), 'G');
  size_t Start = 0;
  while (Start < List.size()) {
    size_t End = List.find('\n', Start);
    if (End == std::string::npos) End = List.size();
    std::string Line = List.substr(Start, End - Start);
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    const std::string Name = Line.substr(0, Line.find(','));
    if (!Name.empty()) Names.push_back(Name);
    Start = End + 1;
  }
  std::sort(Names.begin(), Names.end(),
            [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
  for (const std::string& Name : Names) {
    // Each form has its own handler, so one that cannot be opened is shown as an error and the
    // others still load.
    try {
      qxfw::OpenDesignedForm(Name, 'G', Design, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
    } catch (const std::exception& E) { ShowOpenError(E); }
  }
}

// Ends the current project and, if asked, leaves an empty main form. Without a main form there is
// nothing to close and it returns at once.
void CloseProject(bool NewEmptyMain) {
  InitApplication();
  TForm* Main = Application->MainForm();
  if (!Main) return;
  if (dynamic_cast<qxforms::TQXCustomForm*>(Main)) {
    auto& Switches = qxforms::FormSwitches();
    // The flag tells the forms that this close message ends the project. It must be cleared even
    // when closing throws, or a later ordinary close would be taken for the same thing.
    Switches.ClosingProject = true;
    try {
      Main->Perform(WM_CLOSE, 0, 0);
    } catch (...) {
      Switches.ClosingProject = false;
      throw;
    }
    Switches.ClosingProject = false;
    CloseAllDesignedForms(false);
  }
  // The main form is detached before it is freed, so that the application never points at a
  // destroyed form.
  ChangeMainForm(nullptr);
  Main->Free();
  // Options and procedures are dropped only after the forms are gone, as closing forms may still
  // need them.
  qxfw::ResetProjectOptions();
  RunHook(ProjectHooks().ResetProcedures);
  RunHook(ProjectHooks().FreeUserManager);
  qxfw::RunProjectChangeProcs();
  UpdateMainMenus();
  RunHook(ProjectHooks().FreeProgramEditor);
  if (NewEmptyMain) ChangeMainForm(new TForm(Application));
}

// Returns false with the old project still open if the new file cannot be opened or the design
// password is refused. After CloseProject has run there is no way back to the old project.
bool OpenProject(const std::string& FileName, bool RestoreDesktop) {
  if (FileName.empty()) return false;
  InitApplication();
  const bool HadProject = IsProjectOpen();
  const std::string OldFile = HadProject ? qxfw::GetProjectFileName() : std::string();
  if (!qxfw::OpenOrCreateProjectFile(FileName)) {
    if (HadProject) qxfw::OpenOrCreateProjectFile(OldFile);
    return false;
  }
  // The name is read back, because the switch below must use it as the project layer now knows it
  // and not as the caller wrote it.
  const std::string NewFile = qxfw::GetProjectFileName();
  if (qxfw::GetSystemState() == qxfw::ssDesign && !qxfw::CheckDesignPassword("")) {
    if (HadProject) qxfw::OpenOrCreateProjectFile(OldFile);
    return false;
  }
  // The old file becomes current again before closing, so that whatever the closing forms store
  // goes into their own project and not into the new one.
  if (HadProject && !qxfw::OpenOrCreateProjectFile(OldFile)) return false;
  CloseProject(false);
  if (HadProject && !qxfw::OpenOrCreateProjectFile(NewFile)) return false;

  const bool Design = qxfw::GetSystemState() != qxfw::ssRun;
  auto& Switches = qxforms::FormSwitches();
  if (qxfw::StartInDesign()) Switches.RunInit = false;
  {
    // The forms run their Init again once the open has ended, however it ends.
    struct ReadyAgain {
      ~ReadyAgain() { qxforms::FormSwitches().RunInit = true; }
    } Ready;
    ShowStateSwitch(true);
    qxfw::LoadProjectOptions(false);
    try {
      LoadGlobalForms(Design);
    } catch (const std::exception& E) { ShowOpenError(E); }
    qxfw::TNewRootForm* Main = qxfw::OpenDesignedForm("Main", 'V', Design, "", true, true, qxfw::kKeepPosition,
                                                      qxfw::kKeepPosition, false, "");
    ChangeMainForm(Main);
    if (TQX20SystemForm* W = QX20SystemForm())
      if (qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions()) W->SetTrayTip(Options->GetTrayCaption());
    // A form may have ended the application while it loaded; the desktop and the focus are then
    // left alone.
    if (!Application->Terminated()) {
      if (qxfw::SystemHooks().LevelWindowShow) qxfw::SystemHooks().LevelWindowShow();
      if (RestoreDesktop) RestoreProjectDesktop();
      // The first main form or visible designed form in screen order ends the search, and it gets
      // the focus only if it can take it.
      for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* F = Screen->Forms(i);
        if (F == Application->MainForm() || (dynamic_cast<qxforms::TQXCustomForm*>(F) && F->Visible())) {
          if (F->Visible() && F->Enabled()) F->SetFocus();
          break;
        }
      }
    }
  }
  RunHook(ProjectHooks().LoadUsersFromProject);
  UpdateMainMenus();
  // When the program was started for designing, a refused change to the design state ends it
  // instead of leaving it in run state.
  if (qxfw::StartInDesign()) {
    qxfw::SetSystemState(qxfw::ssDesign);
    if (qxfw::GetSystemState() != qxfw::ssDesign) QuitApplication();
  }
  return true;
}

void ClearProject() {
  // Both questions come before anything is touched, so a refusal leaves the project as it was.
  if (!qxfw::ShowConfirm("", qxfw::MsgText(kProjectManagerSection, 1), qxfw::ikWarning)) return;
  if (!qxfw::CheckCurrentDesignPassword()) return;
  CloseAllDesignedForms(true);
  const std::string File = qxfw::GetProjectFileName();
  qx::fileio::Remove(File);
  TForm* Old = Application->MainForm();
  // An empty form holds the place of the main form while the old "Main" is destroyed and the new
  // one is opened, so the application is not without one in between.
  auto* Temporary = new TForm(Application);
  ChangeMainForm(Temporary);
  Old->Free();
  RunHook(ProjectHooks().ResetProcedures);
  qxfw::ResetProjectOptions();
  UpdateMainMenus();
  qxfw::TNewRootForm* Main = qxfw::OpenDesignedForm("Main", 'V', qxfw::GetSystemState() != qxfw::ssRun, "", true, true,
                                                    qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ChangeMainForm(Main);
  Temporary->Free();
  qxfw::CreateProjectFile(File);
  qxfw::LoadProjectOptions(false);
  UpdateMainMenus();
}

void QuitApplication() {
  InitApplication();
  // The close message is posted, not sent, so the command that asked for it can finish before its
  // window goes.
  if (TForm* Main = Application->MainForm())
    PostMessage(Main->Handle(), WM_CLOSE, 0, 0);
  else
    Application->Terminate();
}

void RegisterProjectCommands() {
  qxfw::RegisterMenuCommand("menuProjectNew", "", ProjectNewCommand);
  qxfw::RegisterMenuCommand("menuProjectOpen", "", ProjectOpenCommand);
  qxfw::RegisterMenuCommand("menuProjectSave", "", ProjectSaveCommand);
  qxfw::RegisterMenuCommand("menuProjectClose", "", ProjectCloseCommand);
  qxfw::RegisterMenuCommand("menuProjectClear", "", ProjectClearCommand);
  qxfw::RegisterMenuCommand("menuProjectQuit", "", ProjectQuitCommand);
}

} // namespace qxshell
