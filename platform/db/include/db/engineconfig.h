// The database engine's configuration: a file of nodes named by paths
// ("DRIVERS\DBASE\INIT", "DATABASES\SALES\DB INFO"), each with NAME=VALUE
// entries, kept in the XDG config folder unless a setting names another file.
// Aliases live under "DATABASES"; session aliases are kept in memory only. A
// PASSWORD parameter is never written to the file and never listed back.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class TEngineConfig {
 public:
  using TEntries = std::vector<std::pair<std::string, std::string>>;

  // The file used: the setting when given, else $XDG_CONFIG_HOME (or
  // ~/.config)/quorvex/engine.cfg.
  static void SetConfigFile(const std::string& Path);
  static std::string ConfigFile();

  // Reads the file (defaults when it does not exist); raises on a file that
  // cannot be read.
  void Load();
  // Writes the persistent nodes through a temporary file and a rename.
  void Save() const;

  // Node paths compare without regard to case; a leading '\' is optional.
  TEntries ReadNode(const std::string& Path) const;
  std::string Value(const std::string& Path, const std::string& Name, const std::string& Default = "") const;
  void SetValue(const std::string& Path, const std::string& Name, const std::string& Value);
  // Names of the nodes directly below Path ("DRIVERS" gives "DBASE", ...).
  std::vector<std::string> Children(const std::string& Path) const;

  // Aliases: DRIVER (default "STANDARD"), PATH, USER NAME, ... A persistent alias
  // is saved with the file; a session alias is not.
  void AddAlias(const std::string& Name, const std::string& Driver, const TEntries& Params, bool Persistent);
  void DeleteAlias(const std::string& Name);
  std::vector<std::string> AliasNames() const;
  bool IsAlias(const std::string& Name) const;
  TEntries AliasParams(const std::string& Name) const;

 private:
  struct TNode {
    std::string Path; // as first written
    TEntries Entries;
    bool Session = false;
  };
  TNode* Find(const std::string& Path);
  const TNode* Find(const std::string& Path) const;
  std::vector<TNode> Nodes_;
};
