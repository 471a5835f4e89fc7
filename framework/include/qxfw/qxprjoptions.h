// The options of the open project (title, help file, icons, tray caption,
// database defaults, switches, message font, system object names), kept as
// the settings record "PrjOptionsCheck" of the project file and applied to
// the application; and the window position store of the environment's tool
// windows, the record "QXSystemFormPosition" of the system store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rtl/classes.h"

class TFont;
class TIcon;
class TControl;

namespace qxfw {

constexpr int32_t kPrjOptionsVersion = 0x20000;
constexpr const char* kPrjOptionsRecord = "PrjOptionsCheck";
constexpr const char* kPrjOptionsHeader = "\001QX20 PrjOptions Setting\002";

class TPrjOptionsMan : public TPersistent {
  QX_CLASS(TPrjOptionsMan, TPersistent)
  TPrjOptionsMan();
  ~TPrjOptionsMan() override;

  int32_t LoadedVersion = 0;
  bool Modified = false;
  std::string AppTitle, AppHlpFile;
  bool TrayShowAppTitle = true, TrayShowPrjName = true, TrayShowDefine = false;
  std::string TrayDefineText;
  bool DataBaseSetting = true;
  std::string ComputerName, ServerName, DatabaseName;
  int32_t WhileChar = 255, WhileCharCS = 122;
  bool CanModifyPhrase = false, ShowSwitchState = true, ShowGoDesign = false, ShowGoMove = false;
  std::string DefaultIme;
  int32_t HintSecond = 5000;
  std::string SysEnvObjName, SysPrjObjName, SysUserInfo, SysQx20;
  uint16_t DefaultShortCut = 113;
  bool EnableMultiUser = false, EnableLog = false, PrjPath = false, PhraseSrc = false;
  TIcon& AppIcon() const { return *FAppIcon; }
  TIcon& TrayIcon() const { return *FTrayIcon; }
  TIcon& DefaultIcon() const { return *FDefaultIcon; }
  TFont& MsgFont() const { return *FMsgFont; }

  void Assign(TPersistent* Source) override;
  // Defaults of everything but LoadedVersion, Modified and ShowGoMove; the
  // database defaults come from the environment.
  void SetDefaults();
  void SaveToStream(TStream* Stream) const;
  // Parses a record of the current version; another version leaves what is
  // there. A damaged record raises its stream error and changes nothing.
  void LoadFromStream(TStream* Stream);
  // SetDefaults, then the record of the current project file; false when a
  // damaged record was refused (with its message).
  bool Load();
  void SaveToProjectFile();
  void Apply();
  void SetAppIcon(const TIcon& Icon);
  void SetTrayIcon(const TIcon& Icon);
  void SetModified(bool Value) { Modified = Value; }
  void SetHintSecond(int32_t Value);
  std::string GetTrayCaption() const;

 private:
  std::unique_ptr<TIcon> FAppIcon, FTrayIcon, FDefaultIcon;
  std::unique_ptr<TFont> FMsgFont;
};

TPrjOptionsMan* GetProjectOptions();
void FinalizeProjectOptions();
using TProjectOptionsProc = void (*)(TPrjOptionsMan* Options);
void RegisterProjectOptionsProc(TProjectOptionsProc Proc); // each once, run by Apply
void LoadProjectOptions(bool ClearDatabaseSetting);
void ResetProjectOptions();
// Deletes the record of the file (empty: the current project file).
void DeleteProjectOptions(const std::string& FileName);
// Whether the data layer takes its database defaults from the project
// (true) or from the environment; set by Apply.
bool DatabaseDefaultsFromProject();

// ---- Window positions of the environment's tool windows ----
enum : int32_t {
  wpProcedureEditor = 0,
  wpTableRelations = 1,
  wpObjectInspector = 2,
  wpSystemWindow = 3,
  wpLevelWindow = 4,
  wpSqlWindow = 5,
  wpSqlEditor = 6,
  wpStringListEditor = 7
};
constexpr int32_t kPositionsVersion = 0x10001;
constexpr const char* kPositionsRecord = "QXSystemFormPosition";

// Restore flags: 1 left, 2 top, 4 width, 8 height, 16 keeps the window state.
void RestoreWindowPosition(int32_t Id, TControl* Form, bool CentreIfNew, int Flags);
void SaveWindowPosition(int32_t Id, TControl* Form);
void CloseWindowPosition(int32_t Id, TControl* Form);
void DeleteWindowPositions();
// Follows the environment's SaveFormPos (an environment-change procedure).
void SetWindowPositionsEnabled(bool Enabled);
// Program end: positions are frozen (tests may start again with false).
void FinishWindowPositions(bool Finished = true);

} // namespace qxfw
