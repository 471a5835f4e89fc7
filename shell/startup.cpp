// Start-up and shut-down of QX20.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/enginelib.h"
#include "kit/kitstart.h"
#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/dynlib.h"
#include "shell/formdescmanager.h"
#include "shell/formmanager.h"
#include "shell/templates.h"
#include "shell/usermanager.h"
#include "shell/mainwindow.h"
#include "shell/procmanager.h"
#include "shell/projectpack.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "ui/forms.h"
#include "ui/graphics.h"

namespace qxshell {
namespace {

constexpr const char* kSupportLibraryName = "libholmird.so";
constexpr const char* kApplicationTitle = "Quorvex Version 2.2";

TDynLib* gSupportLibrary = nullptr;
TDynLib* gEngineLibrary = nullptr;
bool gDesignerKitStarted = false;
int gInstanceFd = -1;
std::function<bool()> gDesignRightBeforeKit;
bool gDesignRefused = false;
constexpr int kProjectManagerSection = 185;
std::string gLibraryFolder;

bool LoadOne(TDynLib*& Slot, const std::string& Folder, const std::string& Name) {
  auto* Lib = new TDynLib;
  if (!Lib->Load(Folder + Name)) {
    delete Lib;
    qxfw::ShowError(qxfw::FormatMessage(101, 114, {Name}));
    return false;
  }
  Slot = Lib;
  return true;
}

} // namespace

std::string InstanceLockPath() {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path Dir =
      Runtime && *Runtime ? std::filesystem::path(Runtime) : std::filesystem::temp_directory_path();
  return (Dir / ("qx20-" + std::to_string(::getuid()) + ".instance")).string();
}

bool CheckSingleInstance() {
  if (SingleInstanceCheckOff()) return true;
  const int Fd = ::open(InstanceLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (Fd < 0) return true; // nowhere to look: no other instance can be seen
  // Every running instance holds a shared lock; an exclusive one is granted
  // only when there is none.
  const bool Alone = ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
  ::close(Fd);
  return Alone;
}

void AnnounceInstance() {
  if (gInstanceFd >= 0) return;
  gInstanceFd = ::open(InstanceLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (gInstanceFd >= 0 && ::flock(gInstanceFd, LOCK_SH) != 0) {
    ::close(gInstanceFd);
    gInstanceFd = -1;
  }
}

void SetLibraryFolder(const std::string& Folder) {
  gLibraryFolder = Folder;
  qxfw::SetSupportLibraryPath(Folder.empty() ? "" : IncludeTrailingPathDelimiter(Folder) + kSupportLibraryName);
  qxhost::SetEngineFolder(Folder);
}

bool LoadSupportLibraries(const std::string& Folder) {
  const std::string& From = Folder.empty() ? gLibraryFolder : Folder;
  const std::string Dir = From.empty() ? qxfw::ProgramFolder() : IncludeTrailingPathDelimiter(From);
  if (!gSupportLibrary && !LoadOne(gSupportLibrary, Dir, kSupportLibraryName)) return false;
  if (!gEngineLibrary && !LoadOne(gEngineLibrary, Dir, qxhost::kEngineLibraryName)) return false;
  return true;
}

void FreeSupportLibraries() {
  delete gEngineLibrary;
  gEngineLibrary = nullptr;
  delete gSupportLibrary;
  gSupportLibrary = nullptr;
}

TDesignerKit& DesignerKit() {
  // The designer kit: stored forms and store procedures, component registration, designer core.
  static TDesignerKit Kit{qxkit::StartDesignerKit, qxkit::StopDesignerKit, nullptr};
  return Kit;
}

void StartDesignerKit() {
  if (DesignerKit().Start) DesignerKit().Start();
  if (!DesignerLinkInstalled()) {
    // Without QX20's own form designer there is nothing to design forms with
    // and no system window to leave design state again: the switch says so
    // and stays.
    gDesignRightBeforeKit = qxfw::SystemHooks().CheckDesignRight;
    gDesignRefused = true;
    qxfw::SystemHooks().CheckDesignRight = [] {
      qxfw::ShowMessageKind("", qxfw::MsgText(kProjectManagerSection, 3), qxfw::ikNone);
      return false;
    };
  }
  gDesignerKitStarted = true;
}

void StopDesignerKit() {
  if (!gDesignerKitStarted) return;
  if (DesignerKit().Stop) DesignerKit().Stop();
  if (gDesignRefused) qxfw::SystemHooks().CheckDesignRight = std::move(gDesignRightBeforeKit);
  gDesignRightBeforeKit = nullptr;
  gDesignRefused = false;
  gDesignerKitStarted = false;
}

void AssignDosParameter() { qxhost::EngSetVar("_DOS_PARA", DosParameter().c_str(), 'C'); }

bool RunStartUp(const std::vector<std::string>& Args) {
  ParseStartSwitches(Args);
  InitApplication();
  qxhost::InstallExceptionHandler();
  qxfw::InstallDialogForms();
  StartUserManager();
  InstallProcManager();
  InstallFormRegistries();
  InstallProjectPack();
  qxfw::SystemHooks().ShowFormManager = [](char Kind) { ShowFormManager(Kind); };
  qxfw::SystemHooks().ShowTemplateManager = [] { ShowTemplateManager(); };
  Application->SetTitle(kApplicationTitle);
  TFont::DefaultName = "Times New Roman";
  TFont::DefaultSize = 9;
  if (!CheckSingleInstance()) return false;
  if (!LoadSupportLibraries()) return false;
  StartDesignerKit();
  if (!qxhost::EngineLoaded() && !qxhost::LoadEngine()) return false;
  AssignDosParameter();
  ProcManager().PrepareEmptyCode();
  std::vector<std::string> Plain;
  for (const std::string& A : Args) Plain.push_back(A);
  if (!qxfw::OpenProjectFromCommandLine(Plain)) return false;
  if (!QX20SystemForm()) new TQX20SystemForm(Application);
  AnnounceInstance();
  return OpenProject(qxfw::GetProjectFileName(), false);
}

void RunShutDown() {
  // The main window and the forms go with the application object; the
  // project's forms run their End procedures while the engine still runs.
  if (Application) {
    if (IsProjectOpen()) CloseProject(false);
    if (TQX20SystemForm* W = QX20SystemForm()) W->Free();
  }
  DoneFormRegistries();
  FreeSupportLibraries();
  StopDesignerKit();
  ResetStartSwitches();
  qxhost::UnloadEngine();
  qxhost::RemoveExceptionHandler();
  DoneApplication();
  if (gInstanceFd >= 0) {
    ::close(gInstanceFd);
    gInstanceFd = -1;
  }
}

} // namespace qxshell
