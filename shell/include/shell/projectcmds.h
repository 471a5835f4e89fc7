// The project commands: opening, closing and clearing a project (one project
// file plus the designed forms open from it, "Main" of kind V being the
// application's main form), the global forms, and the Project menu's
// commands New, Open, Save, Close, Clear and Quit.
#pragma once

#include <functional>
#include <string>

class TForm;

namespace qxshell {

// What a project open and close call on in subsystems that plug in later:
// the procedure manager's lists, the program editor window, and the user
// manager (which reads the project's users once a project is open). Empty
// members are skipped.
struct TProjectHooks {
  std::function<void()> ResetProcedures;
  std::function<void()> FreeProgramEditor;
  std::function<void()> LoadUsersFromProject;
  std::function<void()> FreeUserManager;
};
TProjectHooks& ProjectHooks();

bool IsProjectOpen();
// True when the project's "Main" form was opened. RestoreDesktop reopens the
// forms recorded by SaveProjectDesktop.
bool OpenProject(const std::string& FileName, bool RestoreDesktop);
// With NewEmptyMain a plain empty form becomes the main form afterwards.
void CloseProject(bool NewEmptyMain);
// Empties the current project file after the user confirmed it (and gave
// the design password).
void ClearProject();
void CloseAllDesignedForms(bool Release);
void ChangeMainForm(TForm* Form);
void LoadGlobalForms(bool Design);
// Asks the main form to close, or ends the application when there is none.
void QuitApplication();

// Registers message section 185 and the Project menu's commands.
void RegisterProjectCommands();

} // namespace qxshell
