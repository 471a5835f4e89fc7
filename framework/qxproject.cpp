/*
 * Opens, creates and upgrades project files, which are stores recognised by a version record, and
 * keeps the current project's name for the rest of the framework. Opening resolves the path,
 * creates or verifies the file, makes it current, brings old records up to date and then tells the
 * registered project-change procedures. The design password and the per-form multi-user flags are
 * settings records in the same file. The flags are held in a manager loaded on first use and
 * dropped when the project changes. Functions that pass their file argument through Current take a
 * blank name as the current project.
 */
#include "qxfw/qxproject.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sodium.h>
#include <unistd.h>

#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"

#include "fwtext.h"

namespace qxfw {

namespace {

struct ProjectState {
  std::string fileName;
  bool startInDesign = false;
  bool hadArguments = false;
};

ProjectState& State() {
  static ProjectState s;
  return s;
}

std::string Current(const std::string& file) { return Trim(file).empty() ? State().fileName : file; }

std::string Fmt101(int id, const std::string& arg) { return FormatMessage(101, id, {arg}); }

// The folder of a project name: the program's folder when none is given;
// a folder that does not exist is reported and answers false.
bool CheckFolder(const std::string& fileName, std::string& folder) {
  folder = Trim(ExtractFilePath(NormalizeSlashes(Trim(fileName))));
  if (folder.empty()) {
    folder = ProgramFolder();
    return true;
  }
  // The folder is made absolute because opening a project later changes the working directory,
  // which would give a relative path another meaning. From /home/u, data/A.QXS yields
  // /home/u/data/.
  if (folder[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) folder = std::string(cwd) + "/" + folder;
  }
  folder = ResolvePathCase(folder);
  // Callers append the file name directly, so the folder must end with a slash.
  if (folder.back() != '/') folder += '/';
  if (!DirectoryExists(folder)) {
    ShowError(Fmt101(127, folder));
    return false;
  }
  return true;
}

// ORDERS becomes ORDERS.QXS, while a name with an extension of its own is kept as it is.
std::string WithExtension(const std::string& name) { return ExtractFileExt(name).empty() ? name + ".QXS" : name; }

// These texts are the keys under which existing project files hold the records, so their spelling
// must stay exactly as it is.
const char* const kVersionRecord = "QX20DataFileVersion";
const char* const kPasswordRecord = "QXRBDFileDesignPassword";
const char* const kMultiUserRecord = "FormMultiUsereSetting";

struct MultiUserEntry {
  std::string name;
  char kind;
  bool flag;
};

struct MultiUserMan {
  std::vector<MultiUserEntry> entries;
  int32_t version = 0;
  // The pointer leads into the vector and is no longer valid once an entry is added.
  MultiUserEntry* Find(const std::string& name, char kind) {
    for (auto& e : entries)
      if (e.kind == kind && SameText(e.name, name)) return &e;
    return nullptr;
  }
};

std::unique_ptr<MultiUserMan>& Manager() {
  static std::unique_ptr<MultiUserMan> m;
  return m;
}
// Tells "not loaded yet" from "shut down": a null manager alone would be loaded again by the next
// query.
bool& Finalized() {
  static bool f = false;
  return f;
}

void LoadMultiUser(MultiUserMan& m, const std::string& file) {
  m.entries.clear();
  TMemoryStream s;
  std::string f = Current(file);
  // With no record the list stays empty, and GetFormMultiUser then answers true for each form.
  if (f.empty() || !ReadStoreStream(f, kMultiUserRecord, rkSettings, &s)) return;
  // The order of reads must match SaveFormMultiUserSettings: version, count, then name, kind and
  // flag per entry.
  m.version = StreamReadInteger(&s);
  int32_t n = StreamReadInteger(&s);
  for (int32_t i = 0; i < n; ++i) {
    MultiUserEntry e;
    e.name = StreamReadString(&s);
    e.kind = char(StreamReadInteger(&s));
    e.flag = StreamReadBoolean(&s);
    m.entries.push_back(e);
  }
}

// Answers null after finalization, so callers must test the result.
MultiUserMan* GetManager() {
  if (Finalized()) return nullptr;
  if (!Manager()) {
    Manager() = std::make_unique<MultiUserMan>();
    LoadMultiUser(*Manager(), "");
  }
  return Manager().get();
}

bool SodiumReady() {
  // sodium_init gives 1 when the library was already set up, so just a negative result is a
  // failure. The result is kept, and a failure is not retried.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

} // namespace

bool StartInDesign() { return State().startInDesign; }
std::string GetProjectFileName() { return State().fileName; }

void ResetProjectState() {
  State() = ProjectState{};
  Manager().reset();
  Finalized() = false;
}

// Switches may stand anywhere, and the first other argument names the project: "-g SHOP" sets
// design mode and opens SHOP.QXS. Further names are ignored.
bool OpenProjectFromCommandLine(const std::vector<std::string>& args) {
  std::string project;
  bool found = false;
  for (const auto& raw : args) {
    std::string a = Trim(raw);
    if (!a.empty() && a[0] == '-') {
      if (a.size() > 1 && (a[1] == 'G' || a[1] == 'g')) State().startInDesign = true;
      continue;
    }
    if (!found) {
      project = a;
      found = true;
    }
  }
  // Only a named file is confirmed before it is made; switches alone open the default.
  State().hadArguments = found;
  return OpenOrCreateProjectFile(project);
}

bool OpenOrCreateProjectFile(const std::string& fileName) {
  std::string folder;
  if (!CheckFolder(fileName, folder)) return false;
  std::string name = Trim(ExtractFileName(NormalizeSlashes(Trim(fileName))));
  if (name.empty()) name = "DEFAULT.QXS";
  std::string path = ResolvePathCase(folder + WithExtension(name));
  if (!FileExists(path)) {
    if (State().hadArguments && !ShowConfirm("", Fmt101(129, path), 0)) return false;
    if (!CreateProjectFile(path)) return false;
  } else if (!VerifyProjectFile(path)) {
    return false;
  }
  // Reached once the file is known to be good, so a refused or failed open leaves the former
  // project current.
  State().fileName = path;
  if (chdir(folder.c_str()) != 0) {
    // The project still opens; relative names then resolve against the old folder.
  }
  // Runs before the store is made current and the change procedures are called, so those meet
  // records already upgraded.
  UpgradeProjectFile(path);
  SetCurrentStoreFile(path);
  // The next query then loads the new project's flags. It has to follow the change of file name,
  // which the loader uses, and precede the change procedures, which may ask.
  Manager().reset();
  RunProjectChangeProcs();
  return true;
}

// Creates without opening: the current project stays as it is, and an existing file is refused
// rather than replaced.
bool CreateNewProjectFile(const std::string& fileName) {
  std::string folder;
  if (!CheckFolder(fileName, folder)) return false;
  std::string name = Trim(ExtractFileName(NormalizeSlashes(Trim(fileName))));
  if (name.empty()) return false;
  std::string path = ResolvePathCase(folder + WithExtension(name));
  if (FileExists(path)) {
    ShowError(Fmt101(139, path));
    return false;
  }
  return CreateProjectFile(path);
}

bool CreateProjectFile(const std::string& fullPath) {
  if (FileExists(fullPath)) {
    if (!ShowConfirm("", Fmt101(130, fullPath), 1)) return false;
    if (!qx::fileio::Remove(fullPath)) {
      ShowError(std::strerror(errno));
      return false;
    }
  }
  LibInitialCIO(fullPath.c_str());
  // Success is judged by what is on disk: the file must exist, take the version record and give
  // the same number back.
  bool written = FileExists(fullPath) && WriteProjectVersion(fullPath, kProjectVersion);
  if (written && ReadProjectVersion(fullPath) == kProjectVersion) return true;
  // Removes a half-made file, which a later open would find and reject as no project file.
  qx::fileio::Remove(fullPath);
  ShowError(Fmt101(131, fullPath));
  return false;
}

// Zero stands for a missing record, a wrong prefix or length, a character that is no hex digit, or
// a store exception. Exactly eight digits are required, which is just what 32 bits hold.
uint32_t ReadProjectVersion(const std::string& file) {
  std::string text;
  try {
    if (!ReadStoreString(file, kVersionRecord, rkSettings, text)) return 0;
  } catch (const Exception&) { return 0; }
  std::string prefix = kProjectVersionPrefix;
  if (text.size() != prefix.size() + 8 || text.compare(0, prefix.size(), prefix) != 0) return 0;
  uint32_t v = 0;
  for (char c : text.substr(prefix.size())) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return 0;
    // Earlier digits move up one hex place: for 1F, 1 becomes 1 * 16 + 15 = 31.
    v = v * 16 + uint32_t(d);
  }
  return v;
}

bool WriteProjectVersion(const std::string& file, uint32_t version) {
  char hex[16];
  // Pads to the eight digits that ReadProjectVersion insists on; 0x20001 is written as 00020001.
  std::snprintf(hex, sizeof hex, "%08X", version);
  try {
    return WriteStoreString(file, kVersionRecord, rkSettings, std::string(kProjectVersionPrefix) + hex);
  } catch (const Exception&) { return false; }
}

// The upper 16 bits must not be zero: 0x10000 passes and 0xFFFF does not. An unreadable version
// counts as 0 and fails too.
bool IsProjectFile(const std::string& file) { return ReadProjectVersion(file) > 0xFFFF; }

bool VerifyProjectFile(const std::string& file) {
  std::string f = Current(file);
  if (IsProjectFile(f)) return true;
  ShowError(FormatText("%s is not a QX 2.0 Project File!", {f}));
  return false;
}

uint32_t UpgradeProjectFile(const std::string& file) {
  uint32_t version = ReadProjectVersion(file);
  if (version >= kProjectVersion) return version;
  for (char kind : {rkForm, rkReport, rkFormTemplate, rkReportTemplate}) {
    TStringList keys;
    ListStoreNames(file, std::string("*") + kind, &keys);
    for (int i = 0; i < keys.Count(); ++i) {
      // Listed keys end with the kind letter, which the store calls take separately, so it is cut
      // off.
      std::string name = keys.Get(i).substr(0, keys.Get(i).size() - 1);
      TMemoryStream body;
      if (!ReadStoreStream(file, name, kind, &body)) continue;
      // The old entry goes first because its name may already be in upper case; deleting after the
      // write would then remove the new record. The body is in memory by now.
      DeleteStoreName(file, name, kind);
      WriteStoreStream(file, UpperCase(name), kind, &body);
    }
  }
  // Written last, so a run that breaks off leaves the old version in place and the next open goes
  // through the records again.
  WriteProjectVersion(file, kProjectVersion);
  return kProjectVersion;
}

// An empty stored text counts as no password, which is how WriteDesignPassword clears one.
bool ReadDesignPassword(const std::string& file, std::string& storedHash) {
  storedHash.clear();
  std::string f = Current(file);
  return !f.empty() && ReadStoreString(f, kPasswordRecord, rkSettings, storedHash) && !storedHash.empty();
}

bool HasDesignPassword(const std::string& file) {
  std::string h;
  return ReadDesignPassword(file, h);
}

bool WriteDesignPassword(const std::string& file, const std::string& password) {
  std::string f = Current(file);
  if (f.empty()) return false;
  if (password.empty()) return WriteStoreString(f, kPasswordRecord, rkSettings, "");
  std::string hash = HashPassword(password);
  // If hashing fails, nothing is written and the former password stays in force.
  return !hash.empty() && WriteStoreString(f, kPasswordRecord, rkSettings, hash);
}

// The result holds its own random salt and cost settings, so hashing the same password twice gives
// different texts. Compare through VerifyPasswordHash, not by equality. An empty result means
// failure.
std::string HashPassword(const std::string& password) {
  if (!SodiumReady()) return "";
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return "";
  return hash;
}

// The verifier reads a C string of limited length, so a text that is too long or has a zero byte
// inside is turned down before the call.
bool VerifyPasswordHash(const std::string& hash, const std::string& typed) {
  // A text that is no hash of ours matches nothing.
  return SodiumReady() && !hash.empty() && hash.size() < crypto_pwhash_STRBYTES &&
         hash.find('\0') == std::string::npos &&
         crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

bool DeleteDesignPassword(const std::string& file) {
  std::string f = Current(file);
  return FileExists(f) && DeleteStoreName(f, kPasswordRecord, rkSettings);
}

// A file without a stored password passes at once, and a missing file fails. Otherwise there are
// three tries, and closing the prompt ends them with false.
bool CheckDesignPassword(const std::string& file) {
  std::string f = Current(file);
  if (f.empty() || !FileExists(f)) return false;
  std::string hash;
  if (!ReadDesignPassword(f, hash)) return true;
  // Tested before asking, since without the library each try would be reported as a wrong
  // password.
  if (!SodiumReady()) return false;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    std::string typed;
    if (!AskPassword(typed)) return false;
    bool ok = VerifyPasswordHash(hash, typed);
    // Wipes the typed text before the result is acted on, so both outcomes are covered; unlike a
    // plain memset, this call is not optimised away.
    sodium_memzero(typed.data(), typed.size());
    if (ok) return true;
    // The third wrong try returns without this message.
    if (attempt < 3) ShowError(MsgText(101, 138));
  }
  return false;
}

bool CheckCurrentDesignPassword() { return CheckDesignPassword(State().fileName); }

bool GetFormMultiUser(const std::string& name, char kind) {
  MultiUserMan* m = GetManager();
  if (!m) return true;
  MultiUserEntry* e = m->Find(name, kind);
  // A form without an entry counts as multi-user, so the list matters mainly for forms where the
  // flag was turned off.
  return e ? e->flag : true;
}

void SetFormMultiUser(const std::string& name, char kind, bool flag) {
  MultiUserMan* m = GetManager();
  if (!m) return;
  MultiUserEntry* e = m->Find(name, kind);
  if (!e) {
    // A new entry starts with the default true. Setting true for an unknown form thus returns
    // below without a save, while setting false writes the whole list.
    m->entries.push_back({name, kind, true});
    // Fetched after the insertion, which may move the vector's contents.
    e = &m->entries.back();
  }
  if (e->flag == flag) return;
  e->flag = flag;
  SaveFormMultiUserSettings();
}

bool SaveFormMultiUserSettings(const std::string& file) {
  MultiUserMan* m = GetManager();
  std::string f = Current(file);
  if (!m || f.empty()) return false;
  TMemoryStream s;
  StreamWriteInteger(&s, int32_t(kProjectVersion));
  StreamWriteInteger(&s, int32_t(m->entries.size()));
  for (const auto& e : m->entries) {
    StreamWriteString(&s, e.name);
    // Going through unsigned char keeps the stored number from being negative where char is
    // signed; 'V' is written as 86.
    StreamWriteInteger(&s, int32_t((unsigned char)e.kind));
    StreamWriteBoolean(&s, e.flag);
  }
  return WriteStoreStream(f, kMultiUserRecord, rkSettings, &s);
}

void ReloadFormMultiUserSettings(const std::string& file) {
  if (Finalized()) return;
  // A fresh manager is put in place first, so flags of the former file are gone even when the new
  // one has no record.
  Manager() = std::make_unique<MultiUserMan>();
  LoadMultiUser(*Manager(), file);
}

// From here on GetFormMultiUser answers true and saving returns false, until ResetProjectState
// lifts the flag.
void FinalizeFormMultiUser() {
  Manager().reset();
  Finalized() = true;
}

namespace {
// The project file answers the hub's questions about the current project.
const struct ProjectHooks {
  // Runs during static initialization, so the hooks are in place before main. The two multi-user
  // hooks ignore their argument and work on the current project.
  ProjectHooks() {
    TSystemHooks& k = SystemHooks();
    k.ProjectFileName = &GetProjectFileName;
    k.CheckDesignRight = &CheckCurrentDesignPassword;
    k.ReloadMultiUser = [](bool) { ReloadFormMultiUserSettings(); };
    k.SaveMultiUser = [](bool) { SaveFormMultiUserSettings(); };
  }
} projectHooks;
} // namespace

} // namespace qxfw
