// The engine configuration file.
#include "db/engineconfig.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "db/dberrors.h"
#include "qx/fileio.h"
#include "rtl/sysutils.h"

namespace fio = qx::fileio;

namespace {
// One process-wide path, shared by all TEngineConfig objects. As a function-local static it is
// built on first use, so it is ready even when called during static initialization. An empty
// string means no override is set.
std::string& Setting() {
  static std::string S;
  return S;
}

// Builds the comparison key for node paths and entry names: "/drivers/dbase" and "DRIVERS\DBASE"
// both give "DRIVERS\DBASE". Only leading separators are dropped; a trailing one stays and makes
// the key differ.
std::string Norm(std::string P) {
  while (!P.empty() && (P[0] == '\\' || P[0] == '/')) P.erase(0, 1);
  // The cast matters: toupper is undefined for negative char values, which bytes from 0x80 up can
  // be.
  for (auto& C : P) C = C == '/' ? '\\' : (char)toupper((unsigned char)C);
  return P;
}

// Matches in any letter case. Loading, setting, reading and saving each apply this test
// themselves, so a new path to the entries has to call it too.
bool SecretName(const std::string& Name) { return Norm(Name) == "PASSWORD"; }

std::string AliasNode(const std::string& Name) { return "DATABASES\\" + Name + "\\DB INFO"; }
} // namespace

void TEngineConfig::SetConfigFile(const std::string& Path) { Setting() = Path; }

// Worked out on each call, so SetConfigFile between Load and Save sends the Save to the new path.
std::string TEngineConfig::ConfigFile() {
  if (!Setting().empty()) return Setting();
  return fio::UserConfigFolder() + "/engine.cfg";
}

// Both sides are normalized, and the first match wins. The result points into Nodes_, so don't
// keep it across a change to that container.
TEngineConfig::TNode* TEngineConfig::Find(const std::string& Path) {
  std::string N = Norm(Path);
  for (auto& Node : Nodes_)
    if (Norm(Node.Path) == N) return &Node;
  return nullptr;
}

// The cast is sound because the other overload modifies nothing, and the result becomes const
// again here.
const TEngineConfig::TNode* TEngineConfig::Find(const std::string& Path) const {
  return const_cast<TEngineConfig*>(this)->Find(Path);
}

// Replaces all nodes, session aliases included. The list is emptied before the file is opened, so
// a failed Load leaves no nodes behind.
void TEngineConfig::Load() {
  Nodes_.clear();
  std::string Path = ConfigFile();
  fio::File F;
  if (!fio::Open(F, Path, fio::Access::Read)) {
    // Only a missing file means a fresh machine. Other failures, such as denied access, throw, so
    // that a later Save can't replace existing settings with defaults. The defaults stay in memory
    // until Save.
    if (errno != ENOENT) throw EDatabaseError("Cannot read the engine configuration " + Path);
    // Defaults of a fresh machine.
    SetValue("DRIVERS\\DBASE\\INIT", "TYPE", "FILE");
    SetValue("DRIVERS\\DBASE\\INIT", "LEVEL", "5");
    SetValue("DRIVERS\\DBASE\\INIT", "LANGDRIVER", "DBWINUS0");
    SetValue("DRIVERS\\DBASE\\TABLE CREATE", "LEVEL", "5");
    // The SQL drivers, with the parameters a new alias of theirs starts from.
    SetValue("DRIVERS\\SQLITE\\INIT", "TYPE", "SERVER");
    SetValue("DRIVERS\\SQLITE\\DB OPEN", "DATABASE NAME", "");
    SetValue("DRIVERS\\SQLITE\\DB OPEN", "LOCK TIMEOUT", "5000");
    SetValue("DRIVERS\\POSTGRESQL\\INIT", "TYPE", "SERVER");
    SetValue("DRIVERS\\POSTGRESQL\\DB OPEN", "SERVER NAME", "");
    SetValue("DRIVERS\\POSTGRESQL\\DB OPEN", "PORT", "5432");
    SetValue("DRIVERS\\POSTGRESQL\\DB OPEN", "DATABASE NAME", "");
    SetValue("DRIVERS\\POSTGRESQL\\DB OPEN", "USER NAME", "");
    return;
  }
  // A negative size counts as a read failure. An existing but empty file is valid and gives no
  // nodes, since the defaults apply only when the file is missing.
  int64_t Size = fio::Size(F);
  std::string Text(Size > 0 ? (size_t)Size : 0, '\0');
  bool Ok = Size >= 0 && (Text.empty() || fio::ReadExact(F, Text.data(), Text.size()));
  fio::Close(F);
  if (!Ok) throw EDatabaseError("Cannot read the engine configuration " + Path);
  TNode* Cur = nullptr;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    size_t End = Text.find('\n', Pos);
    if (End == std::string::npos) End = Text.size();
    std::string Line = Trim(Text.substr(Pos, End - Pos));
    // When the last line has no newline, End is Text.size(), so Pos moves past the end and the
    // loop stops.
    Pos = End + 1;
    if (Line.empty() || Line[0] == ';' || Line[0] == '#') continue;
    if (Line.front() == '[' && Line.back() == ']') {
      std::string P = Line.substr(1, Line.size() - 2);
      // A section that appears twice continues the earlier node, so the entries of both end up in
      // one list.
      Cur = Find(P);
      if (!Cur) {
        Nodes_.push_back({P, {}, false});
        Cur = &Nodes_.back();
      }
      continue;
    }
    // The first '=' splits the line, so a value may contain more of them: "A=B=C" gives name "A"
    // and value "B=C".
    size_t Eq = Line.find('=');
    // Entries ahead of the first section and lines without '=' are dropped. Like comment lines,
    // they are gone from the file after the next Save.
    if (!Cur || Eq == std::string::npos) continue;
    std::string Name = Trim(Line.substr(0, Eq));
    if (SecretName(Name)) continue;
    Cur->Entries.push_back({Name, Trim(Line.substr(Eq + 1))});
  }
}

// Writes the complete text to a temporary file and then renames it over the configuration, so a
// failure on the way leaves the previous file in place.
void TEngineConfig::Save() const {
  std::string Text;
  for (const auto& N : Nodes_) {
    // Session nodes come from AddAlias with Persistent false and live only in memory.
    if (N.Session) continue;
    Text += "[" + N.Path + "]\n";
    for (const auto& [Name, Value] : N.Entries)
      if (!SecretName(Name)) Text += Name + "=" + Value + "\n";
    Text += "\n";
  }
  std::string Path = ConfigFile();
  std::string Dir = Path.substr(0, Path.find_last_of('/'));
  // The result is ignored because the folder usually exists already; if it can't be created,
  // MakeTemp below fails and reports it. Only the last path level is created, with access for the
  // owner alone.
  mkdir(Dir.c_str(), 0700);
  fio::File T;
  std::string Temp;
  struct stat St;
  bool Existed = stat(Path.c_str(), &St) == 0;
  // The temporary file is made in the target's own folder, which keeps the rename within one file
  // system.
  if (!fio::MakeTemp(Dir, ".engine.cfg.", T, Temp, Existed ? Path : ""))
    throw EDatabaseError("Cannot write the engine configuration " + Path);
  bool Ok = fio::Write(T, Text.data(), Text.size()) && fio::Flush(T);
  // Close stands first in the expression so that it runs even after a failed write.
  Ok = fio::Close(T) && Ok;
  Ok = Ok && fio::Rename(Temp, Path);
  if (!Ok) {
    fio::Remove(Temp);
    throw EDatabaseError("Cannot write the engine configuration " + Path);
  }
}

TEngineConfig::TEntries TEngineConfig::ReadNode(const std::string& Path) const {
  const TNode* N = Find(Path);
  TEntries Out;
  if (!N) return Out;
  for (const auto& E : N->Entries)
    if (!SecretName(E.first)) Out.push_back(E);
  return Out;
}

// Default covers a missing node, a missing name and a password request. An entry that exists with
// an empty value returns the empty string, not Default.
std::string TEngineConfig::Value(const std::string& Path, const std::string& Name, const std::string& Default) const {
  if (SecretName(Name)) return Default;
  const TNode* N = Find(Path);
  if (!N) return Default;
  for (const auto& [K, V] : N->Entries)
    if (Norm(K) == Norm(Name)) return V;
  return Default;
}

// Changes memory only; Save makes it permanent. A missing node is created as a persistent one with
// its path in normalized upper case, while an existing node keeps its spelling and session flag.
void TEngineConfig::SetValue(const std::string& Path, const std::string& Name, const std::string& Value) {
  if (SecretName(Name)) return;
  TNode* N = Find(Path);
  if (!N) {
    Nodes_.push_back({Norm(Path), {}, false});
    N = &Nodes_.back();
  }
  for (auto& [K, V] : N->Entries) {
    if (Norm(K) == Norm(Name)) {
      V = Value;
      return;
    }
  }
  N->Entries.push_back({Name, Value});
}

// Lists the distinct names one level below Path, in node order. With the defaults from Load,
// "DRIVERS" gives DBASE, SQLITE and POSTGRESQL. An empty Path lists the top level.
std::vector<std::string> TEngineConfig::Children(const std::string& Path) const {
  std::string Prefix = Norm(Path);
  // The closing backslash keeps "DATABASES" from matching a node such as "DATABASES2\X".
  if (!Prefix.empty()) Prefix += "\\";
  std::vector<std::string> Out;
  for (const auto& N : Nodes_) {
    std::string P = Norm(N.Path);
    if (P.compare(0, Prefix.size(), Prefix) != 0 || P.size() == Prefix.size()) continue;
    // Cuts the tail from the stored path to keep its letter case. Counting from the end allows for
    // leading separators that Norm removed: "\Databases\Orders\DB INFO" has 25 characters, its key
    // 24 and the prefix 10, so the last 14, "Orders\DB INFO", remain.
    std::string Child = N.Path.substr(N.Path.size() - (P.size() - Prefix.size()));
    Child = Child.substr(0, Child.find('\\'));
    bool Seen = false;
    for (const auto& C : Out) Seen = Seen || Norm(C) == Norm(Child);
    if (!Seen) Out.push_back(Child);
  }
  return Out;
}

void TEngineConfig::AddAlias(const std::string& Name, const std::string& Driver, const TEntries& Params,
                             bool Persistent) {
  // A backslash would add a level to the node path, and Children would then list only the part
  // before it.
  if (Name.empty() || Name.find('\\') != std::string::npos) throw EDatabaseError("Invalid alias name: " + Name);
  if (IsAlias(Name)) throw EDatabaseError("Alias already exists: " + Name);
  TNode N{AliasNode(Name), {{"TYPE", Driver.empty() ? "STANDARD" : Driver}}, !Persistent};
  // The driver already fills the TYPE entry, so a TYPE among the parameters is skipped instead of
  // becoming a second one.
  for (const auto& [K, V] : Params)
    if (!SecretName(K) && Norm(K) != "TYPE") N.Entries.push_back({K, V});
  Nodes_.push_back(N);
}

// Removes the nodes whose path equals the alias node; an unknown name changes nothing. The file
// follows at the next Save.
void TEngineConfig::DeleteAlias(const std::string& Name) {
  std::string P = Norm(AliasNode(Name));
  std::erase_if(Nodes_, [&](const TNode& N) { return Norm(N.Path) == P; });
}

std::vector<std::string> TEngineConfig::AliasNames() const { return Children("DATABASES"); }

bool TEngineConfig::IsAlias(const std::string& Name) const { return Find(AliasNode(Name)) != nullptr; }

TEngineConfig::TEntries TEngineConfig::AliasParams(const std::string& Name) const {
  TEntries Out;
  // The driver is stored under TYPE but handed out as DRIVER; other entries keep their names.
  for (const auto& [K, V] : ReadNode(AliasNode(Name))) Out.push_back({Norm(K) == "TYPE" ? "DRIVER" : K, V});
  return Out;
}
