// The system services hub: the system state (run, design, move) and the one
// routine that switches it; the registries that units fill when they
// initialise; the hooks through which units that must not know each other
// meet; and a few facts about the system (store lists, project folder, form
// log files).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/classes.h"

class TForm;
class TIcon;
class TMenuItem;
struct TMessage;

namespace qxfw {

enum : uint8_t { ssRun = 0, ssDesign = 1, ssMove = 2 };

// The state-change message: wParam 0 before, 1 after; lParam the old state in
// the low word and the new one in the high word.
constexpr unsigned QXM_STATECHANGE = 0x0400 + 102; // WM_USER + 102
// Asked of a designed form: its own state.
constexpr unsigned QXM_GETFORMSTATE = 0x0400 + 103;

uint8_t GetSystemState();
// The state a running switch is entering (the inspector window reads it).
uint8_t GetEnteringState();
void SetSystemState(uint8_t Target);
bool IsTestRun();
void StartTestRun();

void LockStateChange();
void UnlockStateChange(); // never below 0
bool StateChangeAllowed();
void LockRefresh();
void UnlockRefresh();
bool RefreshAllowed();
// While held (a print job), the application's main designed form refuses to close.
void LockMainFormClose();
void UnlockMainFormClose(); // never below 0
bool MainFormCloseAllowed();

// Designed forms answer QXM_GETFORMSTATE; other objects are in run state.
uint8_t GetFormState(TComponent* Form);
void SetFormState(TComponent* Form, uint8_t State);

// The class of designed forms (TNewRootForm unless set).
TClass GetRootFormClass();
void SetRootFormClass(TClass C);

// ---- Registries ----
using TStartUpProc = void (*)();
void RegisterStartUpProc(TStartUpProc Proc); // nil ignored, each once
void RunStartUpProcs();
void RegisterDesignerProc(TStartUpProc Proc);
void RunDesignerProcs();

using TMenuCommandProc = void (*)(TObject* Sender);
void RegisterMenuCommand(const std::string& ItemName, const std::string& Caption, TMenuCommandProc Handler);
// Binds every registered command to the main-menu item of its name
// (HookFindMenuItem).
void BindMenuCommands();

using TStateChangeProc = void (*)(uint8_t OldState, uint8_t NewState, int Phase);
void RegisterStateChangeProc(TStateChangeProc Proc); // nil ignored, duplicates kept
// Objects other than controls that take the state-change message.
class IStateChangeListener {
 public:
  virtual ~IStateChangeListener() = default;
  virtual void StateChangeMessage(TMessage& Message) = 0;
};
// A control (sent with Perform) or a component that is an
// IStateChangeListener; each once; dropped when it is destroyed.
void RegisterStateChangeControl(TComponent* Control);
void UnregisterStateChangeControl(TComponent* Control);

void RegisterFormDesignerClass(TClass FormClass, TClass DesignerClass);
// Looked up along the form's class parents up to TForm; nil when none.
TClass FindDesignerClass(TObject* Form);
void RegisterDesignerExcludedClass(TClass C);
bool IsDesignerExcludedClass(TClass C);
void RegisterInspectorHiddenClass(TClass C);
bool IsInspectorHiddenClass(TClass C);
void RegisterDesignerHiddenClass(TClass C);
// The first registered class that C is or descends from; nil when none.
TClass FindDesignerHiddenClass(TClass C);
void RegisterWindowMenuExcludedClass(TClass C);

using TPhaseProc = void (*)(int Phase);
void RegisterLoginProc(TPhaseProc Proc);
void RunLoginProcs(int Phase);
void RegisterLogoutProc(TPhaseProc Proc);
void RunLogoutProcs(int Phase);
// Run when a project opens or closes, so that units drop what they keep of
// the previous project.
void RegisterProjectChangeProc(TStartUpProc Proc); // nil ignored, each once
void RunProjectChangeProcs();
// Run after the locks of a designed form's controls changed.
void RegisterLockChangeProc(TStartUpProc Proc); // nil ignored
void RunLockChangeProcs();

// "TQXLookupList", "TQXCheckBox", "TQXEditorPanel", "TQXFileSel", one a line.
std::string GetPopupControlClassNames();

// ---- Hooks: installed by the units that own them; empty until then ----
struct TSystemHooks {
  std::function<bool(uint8_t State)> ControllerState;
  std::function<void(uint8_t State)> LevelWindowUpdate;
  std::function<void()> LevelWindowShow;
  std::function<void()> LevelWindowClose;
  std::function<void(bool Show)> LevelWindowToggle;
  std::function<void(bool Visible)> SystemWindowVisible;
  std::function<void(bool Visible)> InspectorVisible;
  std::function<void(bool Flag)> InspectorRefresh;
  std::function<void(int Flag)> MainFormState;
  std::function<bool(int Mode)> CompileAll;
  // Ask true: Answer := 2 cancel, 0 save, 1 discard; ask false: act on Answer.
  std::function<void(int& Answer, bool Ask)> QueryDesignedForms;
  std::function<bool()> CheckDesignRight;
  std::function<TMenuItem*(const std::string& ItemName)> FindMenuItem;
  std::function<void(TComponent* Form)> FormEnteredDesign;
  std::function<bool()> MultiUserSwitch;
  std::function<bool()> ProjectFolderSwitch;
  std::function<bool()> FormLogSwitch;
  std::function<bool()> PhraseSourceSwitch;
  std::function<void(bool Switch)> ReloadMultiUser;
  std::function<bool(bool EnteringRun)> MarkFormsMultiUser;
  std::function<void(bool Value)> SaveMultiUser;
  std::function<std::string()> ProjectFileName;
  std::function<void(const std::string& Form, char Kind, const std::string& Proc)> EditProcedure;
  // The object inspector's current property reference ("Button1.Font.Size");
  // false while there is no inspector or it is hidden.
  std::function<bool(std::string& Reference)> InspectorPropertyReference;
  std::function<bool(const std::string& Name)> IsGlobalObjectName;
  std::function<TObject*(const std::string& Name)> FindGlobalObject;
  std::function<bool(const std::string& Name, std::string& Value)> ReadSystemVariable;
  std::function<bool(const std::string& User, std::string& Groups)> UserGroups;
  std::function<bool(const std::string& Source, const std::string& Target, int Mode, bool Flag)> CopyFile;
  std::function<bool(const std::string& Name, char Kind, const std::string& SourceStore, bool Flag,
                     const std::string& TargetStore)>
      CopyStoreRecord;
  // Date and time of a store record (the shell's record-date procedure).
  std::function<bool(const std::string& StoreFile, const std::string& Name, char Kind, double& When)> RecordDate;
  // The engine's debug mode and error reset (the host binds the engine).
  std::function<void(int On)> EngineDebug;
  std::function<void()> EngineErrorClear;
  // The notification-area icon and caption of the main window.
  std::function<void(TIcon* Icon)> TrayIcon;
  std::function<void(const std::string& Caption)> TrayCaption;
  // The registry of named global objects of the data layer.
  std::function<void()> ClearGlobalObjects;
  std::function<void(const std::string& Name, std::function<TObject*()> Getter)> RegisterGlobalObject;
  // The user manager and the system API object offered to programs.
  std::function<TObject*()> UserManagerObject;
  std::function<TObject*()> SystemApiObject;
  // The shell's form, report and global form manager of a kind (V, R or G)
  // and its template manager, each shown modally.
  std::function<void(char Kind)> ShowFormManager;
  std::function<void()> ShowTemplateManager;
  // The kit's callback into the system while its controller switches; the
  // switch holds it back for its own call of ControllerState.
  std::function<void(uint8_t OldState, uint8_t NewState)> KitControllerCallback;
};
TSystemHooks& SystemHooks();

// ---- Forms and the Windows menu ----
// The first root form of the screen's list whose name matches (case ignored).
TForm* FindOpenFormByName(const std::string& Name);
TForm* FindVisibleDesignedForm();
bool IsModalFormShowing();
// Adds an entry for the form under the main menu's "menuWindows" item.
void AddFormToWindowMenu(TForm* Form);
void AddOpenFormsToWindowMenu();

// ---- System facts ----
// The program's folder, or the project file's when the project asks for it.
std::string GetProjectFolder();
// The project file's base name + "log.qxs" (Log) or "old.qxs", in its folder.
std::string GetFormLogFileName(bool Log);
// "NAME,date time" lines of the store's records of that kind (F counts as V).
std::string GetStoreRecordList(const std::string& StoreFile, char Kind);
// The user's groups joined with ","; an empty user means the current one.
std::string GetUserGroups(const std::string* User);
// The first IPv4 address of this computer's host name, dotted; empty when the name does not resolve.
std::string GetLocalIPAddress();
// Opens the record as a hidden designed form under FormName and saves it, when
// the store holds the record and no designed form of that name.
bool CopyFormFromStore(const std::string& StoreFile, const std::string& RecordName, const std::string& FormName,
                       char Kind);
// Set while CopyFormFromStore works (read by the form designer).
bool CopyingForm();

// Frees every registration (the program's finalisation; tests).
void FinalizeSystemHub();

} // namespace qxfw
