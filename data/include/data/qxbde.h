// The engine driver: the data layer's driver interfaces over platform/db (dBASE
// tables, SQL queries and stored procedures). Its session "QXSession" keeps the
// databases it opened with a cache of their table lists; the server object
// "BDE Server" makes the driver data sets and answers questions about aliases,
// drivers, tables and the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "db/dataset.h"
#include "db/session.h"

class TDataSet;
class TTable;
class TQuery;
class TStoredProc;
class TQXDataset;

constexpr const char* QXBDEServerName = "BDE Server";
constexpr const char* QXBDESessionName = "QXSession";

// ---- Field type names -------------------------------------------------------------------------

// Names of the field types 0..22 as stored in table structures.
extern const char* const FieldTypeNames[23];
// Captions of the field types (messages 105/58 to 105/80).
std::string FieldTypeCaption(int Type);
// The type number of a name (case ignored); raises "Unknown Field Type name: %s".
int FieldTypeFromName(const std::string& Name);

// ---- Session, databases and their tables ---------------------------------------------------------

// What the engine tells about one table of a database.
struct TQXTableInfo {
  TTableInfo Info;
};

class TQXDatabaseData {
 public:
  explicit TQXDatabaseData(TDatabase* Database) : FDatabase(Database) {}
  void Clear();
  void Load();
  // Nil for an empty name (after loading); raises "No such a Table: %s".
  const TQXTableInfo* FindTable(const std::string& Name);
  bool Loaded() const { return FLoaded; }
  TDatabase* Database() const { return FDatabase; }

 private:
  TDatabase* FDatabase;
  bool FLoaded = false;
  std::map<std::string, TQXTableInfo> FTables; // upper-case key: NAME.EXT
};

class TQXDatabaseList {
 public:
  TQXDatabaseData* Find(TDatabase* Database); // raises "Something wrong in Database Operation"
  TQXDatabaseData* FindOrAdd(TDatabase* Database);
  void Remove(TDatabase* Database);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  std::vector<std::pair<TDatabase*, std::unique_ptr<TQXDatabaseData>>> FItems;
};

class IQXBDESessionClient {
 public:
  virtual ~IQXBDESessionClient() = default;
  virtual void SessionEvent(TDatabaseEvent Kind, TDatabase* Database) = 0;
};

// The driver's session. Tables and queries resolve names through the engine's
// configuration (aliases, folders); the session holds the databases the driver
// opened by name, their table lists, and the servers that want its events.
class TQXBDESession {
 public:
  TQXBDESession() = default;
  ~TQXBDESession();
  const std::string& SessionName() const { return FName; }
  TSession* Engine() const { return ::Session(); }

  // The open database of that name (an alias or a folder), opened on first call.
  TDatabase* OpenDatabase(const std::string& Name);
  TDatabase* FindDatabase(const std::string& Name) const;
  void CloseDatabase(TDatabase* Database);
  TQXDatabaseList& Databases() { return FDatabases; }

  void AddServer(IQXBDESessionClient* Server);
  void RemoveServer(IQXBDESessionClient* Server);
  void NotifyServers(TDatabaseEvent Kind, TDatabase* Database);
  // The session's reaction to a database event, then the servers'.
  void DatabaseEvent(TDatabaseEvent Kind, TDatabase* Database);

  // Aliases (persistent ones are saved with SaveConfig).
  void AddAlias(const std::string& Name, const std::string& Driver, const std::vector<std::string>& Params);
  void DeleteAlias(const std::string& Name);
  void ModifyAlias(const std::string& Name, const std::vector<std::string>& Params);
  void SaveConfig();

 private:
  std::string FName = QXBDESessionName;
  bool FDestroying = false;
  TQXDatabaseList FDatabases;
  std::vector<std::unique_ptr<TDatabase>> FOpen;
  std::vector<IQXBDESessionClient*> FServers;
};

// The single session; nil after FreeBDESession.
TQXBDESession* GetBDESession();
void FreeBDESession();
// The folder of temporary tables: private to the user (mode 0700, owned by
// the user, never a link), under $XDG_RUNTIME_DIR or the temporary folder.
std::string PrivateTempFolder();
// Adds the session alias "TEMP" on that folder unless the configuration has one.
void EnsureTempAlias();
// The data of an open database of the session; raises "No such a database: %s".
TQXDatabaseData* GetDatabaseData(TQXBDESession* Session, const std::string& DatabaseName);

// ---- Engine configuration -------------------------------------------------------------------

// Adds "NAME=VALUE" for each entry of the node PathFormat formatted with Name.
void ReadConfigNode(const std::string& PathFormat, const std::string& Name, std::vector<std::string>& List);
// The TYPE entry of the driver's INIT node; "FILE" when it has none.
std::string GetDriverType(const std::string& DriverName);
void GetDriverOpenParams(const std::string& DriverName, std::vector<std::string>& List);
// Kind -1 every driver, 0 standard (file) drivers, 1 SQL drivers.
void ListDriverNames(std::vector<std::string>& List, int Kind);
void GetServerAliasNames(TQXDBDatabaseServer* Server, std::vector<std::string>& List);
void GetManagerAliasNames(TQXDBDatabaseManager* Manager, std::vector<std::string>& List);
void GetDataSetAliasNames(TQXDataset* DataSet, std::vector<std::string>& List);
// Plain field names that an index's field list or key expression mentions.
void GetIndexFieldNames(TQXDataset* DataSet, const std::string& IndexName, std::vector<std::string>& List);
// The dBASE production-index flag (header byte 28) without its .mdx file.
bool IsProductionIndexMissing(const std::string& FileName);
bool ClearProductionIndex(const std::string& FileName);

// ---- Lock waits -----------------------------------------------------------------------------

// How lock retries wait: by default in short sleeps that keep the application's
// event loop running. Tests count the waits.
void SetBDELockWaiter(std::function<void(int Milliseconds)> Waiter);
// Tries until Try succeeds or more whole seconds than TimeOut passed, about once a second.
bool RetryLock(int32_t TimeOut, const std::function<bool()>& Try);
// Called each time a data set of the driver has released its record locks on
// request; tests use it to let another process act at that moment. Nil: none.
void SetBDEUnlockObserver(std::function<void()> Observer);

// Refuses a table-level write (pack, zap, index, restructure, delete) to a user
// whose rights on the table are read only or none.
void CheckTableWriteRight(const std::string& DatabaseName, const std::string& TableName);

// The statement that writes a cached update of DataSet to Table: values as the
// parameters ":#New_X" (new value of X) and ":#Where_X" (old value of X).
std::string BuildUpdateStatement(TDataSet* DataSet, TUpdateKind Kind, const std::string& Table);

// ---- The server ---------------------------------------------------------------------------------

// Registers "BDE Server" with the database managers (done at start-up).
void RegisterBDEServer();

// The driver's data sets as the server makes them (kind 1 table, 2 query).
std::shared_ptr<IQXDBDataSet> CreateBDEDataSet(int Kind);
