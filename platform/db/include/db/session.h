// Sessions and databases of the engine: TSession lists drivers, aliases and the
// tables of a database with their descriptors; TDatabase names a folder, directly
// or through an alias, and connects with a login when the alias asks for one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/engineconfig.h"
#include "db/sqlconnection.h"
#include "rtl/classes.h"

class TDatabase;
class TSqlConnection;
class TDataSet;

// What a session tells about its databases and aliases (OnDBNotify); Param is
// the database for the database events, nil for the alias events.
QX_ENUM(TDatabaseEvent, dbOpen, dbClose, dbAdd, dbRemove, dbAddAlias, dbDeleteAlias, dbAddDriver, dbDeleteDriver);
QX_EVENT(TDatabaseNotifyEvent, void(TDatabaseEvent DBEvent, TObject* Param));

// What the engine reports about a table of a database.
struct TTableInfo {
  std::string Name, FileName, Extension, TypeText; // TypeText "DBASE"
  int Year = 0, Month = 0, Day = 0;                // last update, from the file
  int Hour = 0, Minute = 0, Second = 0;            // the file's modification time, local
  std::string StructName;                          // the file format, e.g. "dBASE IV"
  int64_t Size = 0;                                // bytes of the table file
  int RecordSize = 0, FieldCount = 0, IndexCount = 0;
  uint32_t RecordCount = 0;
  int Level = 0;
};

class TSession : public TComponent {
  QX_CLASS(TSession, TComponent)
  explicit TSession(TComponent* AOwner);
  ~TSession() override;

  const std::string& SessionName() const { return FSessionName; }
  void SetSessionName(const std::string& Value) { FSessionName = Value; }
  // The engine configuration this session reads (loaded on first use).
  TEngineConfig& Config();

  std::vector<std::string> GetDriverNames();
  std::vector<std::string> GetAliasNames();
  TEngineConfig::TEntries GetAliasParams(const std::string& Alias);
  // Persistent aliases are written by SaveConfigFile; session aliases never.
  void AddAlias(const std::string& Name, const std::string& Driver, const TEngineConfig::TEntries& Params,
                bool Persistent = false);
  void DeleteAlias(const std::string& Name);
  void SaveConfigFile();

  // The folder a database name stands for: an alias's PATH, an open database's
  // directory, or the name itself as a folder.
  std::string ResolveDatabasePath(const std::string& DatabaseName);
  // Tables of a database matching a pattern ("*.dbf", case ignored).
  std::vector<std::string> GetTableNames(const std::string& DatabaseName, const std::string& Pattern = "*",
                                         bool Extensions = true);
  std::vector<TTableInfo> GetTableInfos(const std::string& DatabaseName, const std::string& Pattern = "*");

  // Databases registered with this session.
  void AddDatabase(TDatabase* Database);
  void RemoveDatabase(TDatabase* Database);
  TDatabase* FindDatabase(const std::string& Name) const;
  // Every database event of the session, unless it is being destroyed.
  TDatabaseNotifyEvent OnDBNotify;
  void DBNotify(TDatabaseEvent Event, TObject* Param);

 private:
  std::string FSessionName = "Default";
  std::unique_ptr<TEngineConfig> FConfig;
  std::vector<TDatabase*> FDatabases;
};

// The default session ("Default").
TSession* Session();

class TDatabase : public TComponent {
  QX_CLASS(TDatabase, TComponent)
  explicit TDatabase(TComponent* AOwner);
  ~TDatabase() override;

  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& Value);
  const std::string& AliasName() const { return FAliasName; }
  void SetAliasName(const std::string& Value);
  // A folder instead of an alias.
  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(const std::string& Value);
  // Parameters added to or overriding the alias's ("USER NAME=...", "PASSWORD=...").
  std::vector<std::string>& Params() { return FParams; }
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }
  bool KeepConnection() const { return FKeepConnection; }
  void SetKeepConnection(bool Value) { FKeepConnection = Value; }
  // Asked for USER NAME and PASSWORD when the connection needs a login; the
  // password is handed to the driver and kept nowhere else.
  std::function<void(TDatabase*, std::string& UserName, std::string& Password)> OnLogin;

  bool Connected() const { return FConnected; }
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }
  // The driver when no alias names it: "SQLITE" or "POSTGRESQL" with Params such as
  // "DATABASE NAME", "SERVER NAME", "PORT", "USER NAME"; empty for dBASE tables.
  const std::string& DriverName() const { return FDriverName; }
  void SetDriverName(const std::string& Value);
  // The driver of the alias, or DriverName ("STANDARD" for a folder), upper case.
  std::string EffectiveDriver() const;
  bool IsSQLBased() const;
  TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // Transactions. An SQL database runs them on its server with the isolation
  // level asked for. Local tables offer dirty read only: every change is logged
  // as a before-image, so Rollback (or the next open, after a crash) undoes it;
  // tables opened during the transaction take part, and so do local SQL
  // statements over the folder. Closing a table that takes part rolls the
  // transaction back.
  TTransIsolation TransIsolation() const { return FTransIsolation; }
  void SetTransIsolation(TTransIsolation Value) { FTransIsolation = Value; }
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;
  // The commit mark a table joining the running transaction logs.
  const std::string& CommitMarkOfTransaction() const { return FCommitMark; }
  // The open data sets of the database (they register as they open and close).
  int DataSetCount() const { return (int)FDataSets.size(); }
  TDataSet* DataSets(int Index) const { return FDataSets.at(Index); }
  void AddDataSet(TDataSet* DataSet);
  void RemoveDataSet(TDataSet* DataSet);
  // The folder of the database's tables (connected or not).
  std::string Path() const;
  TSession* Session() const { return FSession; }

  // The SQL connection of the database (connects first); for a folder of dBASE
  // tables, local SQL over them.
  TSqlConnection* SqlConnection();

 private:
  std::string Param(const std::string& Name) const; // Params over the alias's
  void ConnectSql();
  std::string FDatabaseName, FAliasName, FDirectory, FDriverName;
  std::vector<std::string> FParams;
  bool FLoginPrompt = true, FKeepConnection = true, FConnected = false;
  TTransIsolation FTransIsolation = tiReadCommitted;
  TSession* FSession = nullptr;
  std::unique_ptr<TSqlConnection> FSql;
  bool FInTransaction = false; // the local tables' transaction
  std::string FCommitMark;     // the file whose existence says the running transaction committed
  std::vector<TDataSet*> FDataSets;
};
