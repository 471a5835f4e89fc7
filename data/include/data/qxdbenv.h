// The data layer's environment: the in-memory alias list, the key-range fill
// characters and database defaults taken from the environment or the project,
// and message section 124 "QXDispProp" of the display-fields dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qxfw/qxmsgman.h"

constexpr int kQXDispPropSection = 124;
const std::vector<qxfw::TMessageRow>& QXDispPropRows();

// An alias of the list: a name for a folder of tables. It holds no login data.
struct TQXAlias {
  std::string Name, Path;
  std::string DriverName = "DBASE";
  bool Flag = false;
};

class TQXAliasList {
 public:
  // Trims both; false for an empty one or a name already listed (the first entry stays).
  bool Add(const std::string& Name, const std::string& Path);
  const TQXAlias* Find(const std::string& Name) const;
  std::vector<std::string> Names() const;
  int Count() const { return static_cast<int>(FAliases.size()); }

 private:
  std::vector<std::unique_ptr<TQXAlias>> FAliases;
};

// The single alias list; it starts with "TempAlias", a folder private to the user.
TQXAliasList& AliasList();
bool AddAlias(const std::string& Name, const std::string& Path);
// The folder of "TempAlias": created on first use with access for the user only.
std::string TempAliasFolder();

// Always true (asked when the language engine loads).
bool DataLayerAvailable();
// The fill character of key ranges: SQL databases (true) or file databases.
char GetEnvWhileChar(bool SQLBased);
// Stores the fill characters; the names go through the database server check, and
// when a server is there the database name (at most 31 characters) becomes the
// engine's default database.
void ApplyDatabaseSettings(std::string ComputerName, std::string ServerName, std::string DatabaseName, int WhileCharCS,
                           int WhileChar);
