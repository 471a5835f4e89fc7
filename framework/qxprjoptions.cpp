/*
 * Holds the project's settings in one shared object, stores them as a record in the project file
 * and pushes them into the running application. Fields is the table that both saving and loading
 * walk, so the two directions stay in step. Load puts defaults in place and then reads the record
 * over them; nothing reaches the title, icons, tray or global objects until Apply runs. A static
 * initializer hooks the switches and the message font into the rest of the framework, which asks
 * for them through GetProjectOptions.
 */
#include "qxfw/qxprjoptions.h"

#include <vector>

#include "ui/forms.h"    // platform/ui
#include "ui/graphics.h" // platform/ui
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

#include "fwencode.h"
#include "fwsettings.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TPrjOptionsMan, "QXPrjOptions")

namespace {

// databaseFromProject is a copy taken by Apply, so a change to DataBaseSetting is not seen through
// DatabaseDefaultsFromProject until the next Apply.
struct OptionsState {
  TPrjOptionsMan* options = nullptr;
  std::vector<TProjectOptionsProc> procs;
  bool databaseFromProject = true;
};

OptionsState& S() {
  static OptionsState s;
  return s;
}

// Empty when no hook is installed.
std::string ProjectFile() { return SystemHooks().ProjectFileName ? SystemHooks().ProjectFileName() : std::string(); }

// The byte count comes first. An empty icon is written as a count of 0, which ReadIcon turns into
// the default icon.
int WriteIcon(TStream* s, const TIcon& icon) {
  TBytes bytes;
  if (!icon.GetEmpty()) icon.SaveToBytes(bytes);
  int n = StreamWriteInteger(s, int32_t(bytes.size()));
  return n + StreamWriteData(s, bytes.data(), int32_t(bytes.size()));
}

void ReadIcon(TStream* s, TIcon& icon, const TIcon& defaultIcon) {
  int32_t n = StreamReadInteger(s);
  // The count comes from the file, so it is checked against the rest of the stream before memory
  // is taken for it: at position 10 of 50, a count of 60 gives 70 and raises the error.
  if (n < 0 || s->Position() + n > s->Size()) RaiseStreamError(81);
  if (n == 0) {
    icon.Assign(&defaultIcon);
    return;
  }
  TBytes bytes(size_t(n), 0);
  StreamReadData(s, bytes.data(), n);
  icon.LoadFromBytes(bytes);
}

// The table's functions hold references into o, so the table must not outlive it. A new setting
// needs an entry here and also a line in Assign; otherwise LoadFromStream, which copies through
// Assign, loses it.
std::vector<TSettingsField> Fields(TPrjOptionsMan& o) {
  auto integer = [](const char* key, int32_t& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteInteger(s, v); },
                          [&v](TStream* s) { v = StreamReadInteger(s); }};
  };
  auto boolean = [](const char* key, bool& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteBoolean(s, v); },
                          [&v](TStream* s) { v = StreamReadBoolean(s); }};
  };
  auto text = [](const char* key, std::string& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteString(s, v); },
                          [&v](TStream* s) { v = StreamReadString(s); }};
  };
  // Needs the owner as well as the icon, because a stored count of 0 falls back to that owner's
  // default icon.
  auto icon = [&o](const char* key, TIcon& i) {
    return TSettingsField{key, [&i](TStream* s) { return WriteIcon(s, i); },
                          [&i, &o](TStream* s) { ReadIcon(s, i, o.DefaultIcon()); }};
  };
  // LoadedVersion, Modified and the default icon are not in the table and so are not stored.
  // DefaultShortCut is written as a full integer and cut back to 16 bits when read.
  return {text("AppTitle", o.AppTitle),
          text("AppHlpFile", o.AppHlpFile),
          boolean("TrayShowAppTitle", o.TrayShowAppTitle),
          boolean("TrayShowPrjName", o.TrayShowPrjName),
          boolean("TrayShowDefine", o.TrayShowDefine),
          text("TrayDefineText", o.TrayDefineText),
          icon("AppIcon", o.AppIcon()),
          icon("TrayIcon", o.TrayIcon()),
          boolean("DataBaseSetting", o.DataBaseSetting),
          text("ComputerName", o.ComputerName),
          text("ServerName", o.ServerName),
          text("DatabaseName", o.DatabaseName),
          integer("WhileChar", o.WhileChar),
          integer("WhileCharCS", o.WhileCharCS),
          boolean("CanModifyPhrase", o.CanModifyPhrase),
          boolean("ShowSwitchState", o.ShowSwitchState),
          boolean("ShowGoDesign", o.ShowGoDesign),
          boolean("ShowGoMove", o.ShowGoMove),
          text("DefaultIme", o.DefaultIme),
          integer("HintSecond", o.HintSecond),
          text("SysEnvObjName", o.SysEnvObjName),
          text("SysPrjObjName", o.SysPrjObjName),
          TSettingsField{"MsgFont", [&o](TStream* s) { return StreamWriteFont(s, o.MsgFont()); },
                         [&o](TStream* s) { StreamReadFont(s, o.MsgFont()); }},
          text("SysUserInfo", o.SysUserInfo),
          TSettingsField{"DefaultShortCut", [&o](TStream* s) { return StreamWriteInteger(s, o.DefaultShortCut); },
                         [&o](TStream* s) { o.DefaultShortCut = uint16_t(StreamReadInteger(s)); }},
          boolean("EnableMultiUser", o.EnableMultiUser),
          boolean("EnableLog", o.EnableLog),
          boolean("PrjPath", o.PrjPath),
          boolean("PhraseSrc", o.PhraseSrc),
          text("SysQx20", o.SysQx20)};
}

// The project's switches answer the hub; its message font is the dialogs'.
const struct OptionsInit {
  // Runs during static initialization, before Application can be relied on. The lambdas therefore
  // fetch the options when they are called, which keeps the options object from being built this
  // early.
  OptionsInit() {
    TSystemHooks& k = SystemHooks();
    k.MultiUserSwitch = [] { return GetProjectOptions()->EnableMultiUser; };
    k.FormLogSwitch = [] { return GetProjectOptions()->EnableLog; };
    k.ProjectFolderSwitch = [] { return GetProjectOptions()->PrjPath; };
    k.PhraseSourceSwitch = [] { return GetProjectOptions()->PhraseSrc; };
    SetDialogFontProvider([](TFont& font) { font.Assign(GetProjectOptions()->MsgFont()); });
  }
} optionsInit;

} // namespace

TPrjOptionsMan::TPrjOptionsMan()
    : FAppIcon(std::make_unique<TIcon>()),
      FTrayIcon(std::make_unique<TIcon>()),
      FDefaultIcon(std::make_unique<TIcon>()),
      FMsgFont(std::make_unique<TFont>()) {
  // Must come before SetDefaults, which copies the default icon into the application and tray
  // icons. Without an application icon the default stays empty.
  if (Application && !Application->Icon()->GetEmpty()) FDefaultIcon->Assign(Application->Icon());
  SetDefaults();
}

// Defaulted here because unique_ptr needs the complete icon and font types to delete them.
TPrjOptionsMan::~TPrjOptionsMan() = default;

void TPrjOptionsMan::SetDefaults() {
  AppTitle = "Quorvex Version 2.2";
  AppHlpFile.clear();
  FAppIcon->Assign(FDefaultIcon.get());
  TrayShowAppTitle = true;
  TrayShowPrjName = true;
  TrayShowDefine = false;
  TrayDefineText.clear();
  FTrayIcon->Assign(FDefaultIcon.get());
  DataBaseSetting = true;
  // Without an environment object these five fields keep the values they had.
  if (TQXEnvironment* env = GetEnvironment()) {
    ComputerName = env->ComputerName;
    ServerName = env->ServerName;
    DatabaseName = env->DatabaseName;
    WhileChar = env->WhileChar;
    WhileCharCS = env->WhileCharCS;
  }
  CanModifyPhrase = false;
  ShowSwitchState = true;
  ShowGoDesign = false;
  // Takes the first input method in the list, or an empty name when there is no screen object or
  // the list is empty.
  DefaultIme = Screen && Screen->Imes()->Count() > 0 ? Screen->Imes()->Get(0) : std::string();
  HintSecond = 5000;
  SysEnvObjName = "_Sys_Env_Obj";
  SysPrjObjName = "_Sys_Prj_Obj";
  SysUserInfo = "_Sys_User_Info";
  SysQx20 = "_Sys_Qx20_Api";
  FMsgFont->SetName("MS Sans Serif");
  FMsgFont->SetSize(11);
  FMsgFont->SetColor(clBlack);
  FMsgFont->SetStyle(TFontStyles{});
  DefaultShortCut = 113;
  EnableMultiUser = false;
  EnableLog = false;
  PrjPath = false;
  PhraseSrc = false;
}

// Icons and the font are copied by content, so two option objects do not share them. A source of
// another class is left to the base class.
void TPrjOptionsMan::Assign(TPersistent* Source) {
  auto* o = dynamic_cast<TPrjOptionsMan*>(Source);
  if (!o) {
    TPersistent::Assign(Source);
    return;
  }
  if (o == this) return;
  LoadedVersion = o->LoadedVersion;
  Modified = o->Modified;
  AppTitle = o->AppTitle;
  AppHlpFile = o->AppHlpFile;
  TrayShowAppTitle = o->TrayShowAppTitle;
  TrayShowPrjName = o->TrayShowPrjName;
  TrayShowDefine = o->TrayShowDefine;
  TrayDefineText = o->TrayDefineText;
  DataBaseSetting = o->DataBaseSetting;
  ComputerName = o->ComputerName;
  ServerName = o->ServerName;
  DatabaseName = o->DatabaseName;
  WhileChar = o->WhileChar;
  WhileCharCS = o->WhileCharCS;
  CanModifyPhrase = o->CanModifyPhrase;
  ShowSwitchState = o->ShowSwitchState;
  ShowGoDesign = o->ShowGoDesign;
  ShowGoMove = o->ShowGoMove;
  DefaultIme = o->DefaultIme;
  HintSecond = o->HintSecond;
  SysEnvObjName = o->SysEnvObjName;
  SysPrjObjName = o->SysPrjObjName;
  SysUserInfo = o->SysUserInfo;
  SysQx20 = o->SysQx20;
  DefaultShortCut = o->DefaultShortCut;
  EnableMultiUser = o->EnableMultiUser;
  EnableLog = o->EnableLog;
  PrjPath = o->PrjPath;
  PhraseSrc = o->PhraseSrc;
  FAppIcon->Assign(o->FAppIcon.get());
  FTrayIcon->Assign(o->FTrayIcon.get());
  // The default icon travels too, so the temporary object in LoadFromStream fills empty icons with
  // this object's default.
  FDefaultIcon->Assign(o->FDefaultIcon.get());
  FMsgFont->Assign(*o->FMsgFont);
}

void TPrjOptionsMan::SaveToStream(TStream* Stream) const {
  // The cast is needed because the same table also holds the reading functions, which take
  // writable references.
  WriteSettingsRecord(Stream, kPrjOptionsHeader, kPrjOptionsVersion, Fields(const_cast<TPrjOptionsMan&>(*this)));
}

void TPrjOptionsMan::LoadFromStream(TStream* Stream) {
  // Reading goes into a temporary that starts from this object's values. If the stream raises an
  // error halfway, this object has not changed.
  TPrjOptionsMan read;
  read.Assign(this);
  read.LoadedVersion = ReadSettingsHeader(Stream, kPrjOptionsHeader);
  // With another version the entries are left unread, and LoadedVersion is the one field that can
  // differ after the final Assign.
  if (read.LoadedVersion == kPrjOptionsVersion && Stream->Size() > 0) {
    ReadSettingsEntries(Stream, Fields(read));
    // Stored records can carry the first spelling; it is replaced while loading so that the rest
    // of the program meets one form of the name.
    if (read.ComputerName == "Local Mechine") read.ComputerName = "Local Machine";
  }
  Assign(&read);
}

bool TPrjOptionsMan::Load() {
  // Defaults come first so that values of a project loaded before don't survive where the new
  // project has no record.
  SetDefaults();
  return LoadSettingsFromStore(ProjectFile(), kPrjOptionsRecord, [this](TStream* m) { LoadFromStream(m); });
}

void TPrjOptionsMan::SaveToProjectFile() {
  SaveSettingsToStore(ProjectFile(), kPrjOptionsRecord, [this](TStream* m) { SaveToStream(m); });
}

void TPrjOptionsMan::SetAppIcon(const TIcon& Icon) { FAppIcon->Assign(&Icon); }
void TPrjOptionsMan::SetTrayIcon(const TIcon& Icon) { FTrayIcon->Assign(&Icon); }

// A changed value goes to Application at once, without waiting for Apply.
void TPrjOptionsMan::SetHintSecond(int32_t Value) {
  if (Value == HintSecond) return;
  HintSecond = Value;
  if (Application) Application->HintHidePause = Value;
}

std::string TPrjOptionsMan::GetTrayCaption() const {
  // The user's own text wins over both other switches, even when it is empty.
  if (TrayShowDefine) return TrayDefineText;
  std::string text = TrayShowAppTitle ? AppTitle : std::string();
  if (TrayShowPrjName) {
    // The separator appears just when a title stands before it: title Shop and project /p/A.QXS
    // give "Shop - /p/A.QXS", while an empty title gives the path alone.
    if (!text.empty()) text += " - ";
    TObject* main = Application ? static_cast<TObject*>(Application->MainForm()) : nullptr;
    // Whether a project counts as open is judged by the main form's class, not by the file name
    // being set.
    text += main && main->InheritsFrom(GetRootFormClass()) ? ProjectFile() : "No Project Opened!";
  }
  return text;
}

void TPrjOptionsMan::Apply() {
  InitApplication();
  Application->SetTitle(AppTitle);
  Application->SetHelpFile(AppHlpFile);
  Application->Icon()->Assign(FAppIcon.get());
  TSystemHooks& k = SystemHooks();
  if (k.TrayIcon) k.TrayIcon(FTrayIcon.get());
  if (k.TrayCaption) k.TrayCaption(GetTrayCaption());
  // Set before the callbacks run, so one that calls DatabaseDefaultsFromProject gets the new
  // answer.
  S().databaseFromProject = DataBaseSetting;
  // Walks a copy, because a callback that registers another one would change the list under the
  // loop; the newcomer is first called at the next Apply.
  for (auto p : std::vector<TProjectOptionsProc>(S().procs)) p(this);
  // The names registered below are settings themselves, so those from an earlier Apply are cleared
  // before the present ones go in.
  if (k.ClearGlobalObjects) k.ClearGlobalObjects();
  if (k.RegisterGlobalObject) {
    // The objects are looked up when asked for, so a name still gives the current object after the
    // options were finalized and made again.
    k.RegisterGlobalObject(SysEnvObjName, [] { return static_cast<TObject*>(GetEnvironment()); });
    k.RegisterGlobalObject(SysPrjObjName, [] { return static_cast<TObject*>(GetProjectOptions()); });
    k.RegisterGlobalObject(
        SysUserInfo, [] { return SystemHooks().UserManagerObject ? SystemHooks().UserManagerObject() : nullptr; });
    k.RegisterGlobalObject(SysQx20,
                           [] { return SystemHooks().SystemApiObject ? SystemHooks().SystemApiObject() : nullptr; });
  }
}

// A call after FinalizeProjectOptions builds a fresh object with default values.
TPrjOptionsMan* GetProjectOptions() {
  if (!S().options) S().options = new TPrjOptionsMan;
  return S().options;
}

void FinalizeProjectOptions() {
  delete S().options;
  S().options = nullptr;
}

void RegisterProjectOptionsProc(TProjectOptionsProc Proc) {
  // Apply calls the entries without testing them, so a null is kept out here. A second
  // registration of the same callback is ignored, so it runs once per Apply.
  if (!Proc) return;
  for (auto p : S().procs)
    if (p == Proc) return;
  S().procs.push_back(Proc);
}

void LoadProjectOptions(bool ClearDatabaseSetting) {
  TPrjOptionsMan* o = GetProjectOptions();
  o->Load();
  // Must stand between the two calls: Load would overwrite the value, and Apply copies it. The
  // project file is not changed.
  if (ClearDatabaseSetting) o->DataBaseSetting = false;
  o->Apply();
}

void ResetProjectOptions() {
  TPrjOptionsMan* o = GetProjectOptions();
  o->SetDefaults();
  o->Apply();
}

// A blank name means the current project. The options object in memory keeps its values.
void DeleteProjectOptions(const std::string& FileName) {
  std::string file = Trim(FileName);
  if (file.empty()) file = ProjectFile();
  if (!file.empty() && FileExists(file)) DeleteStoreName(file, kPrjOptionsRecord, rkSettings);
}

bool DatabaseDefaultsFromProject() { return S().databaseFromProject; }

} // namespace qxfw
