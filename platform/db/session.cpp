// Sessions and databases.
#include "db/session.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <ctime>

#include <algorithm>
#include <exception>

#include "db/dataset.h"
#include "db/dberrors.h"
#include "db/dbf.h"
#include "rtl/paths.h"

// Keeps the list of databases and the alias configuration for a session, and opens or closes each
// database over dBASE folders, SQLite files or a PostgreSQL server. A TDatabase registers itself
// with the one shared session when built and leaves it when destroyed, so names can be looked up
// while it lives. Settings flow from a database's own parameters first and from its alias second.
// SetConnected drives the rest: it picks the back end from the effective driver, and on closing it
// rolls back, closes the data sets and then frees the connection, in that order. Name, alias,
// folder and driver can change only while the database is closed.
QX_IMPLEMENT_CLASS(TSession, "DBTables")
QX_IMPLEMENT_CLASS(TDatabase, "DBTables")

namespace {
std::string Upper(std::string S) {
  for (auto& C : S) C = (char)toupper((unsigned char)C);
  return S;
}

// Splits at the first equals sign, so a value may hold more of them: " path = /data/a=b" asked for
// as PATH gives "/data/a=b". Name must be passed in upper case, because only the stored key is
// raised. The first match wins, and an absent entry and a blank one both give an empty string.
std::string ParamValue(const std::vector<std::string>& Params, const std::string& Name) {
  for (const auto& P : Params) {
    size_t Eq = P.find('=');
    if (Eq != std::string::npos && Upper(Trim(P.substr(0, Eq))) == Name) return Trim(P.substr(Eq + 1));
  }
  return {};
}
} // namespace

TSession::TSession(TComponent* AOwner) : TComponent(AOwner) {}
TSession::~TSession() {
  // Marks the component as being destroyed before the databases close, which keeps DBNotify from
  // calling the event handler on a half-dead session.
  Destroying();
  for (TDatabase* D : FDatabases) D->Close();
}

// Loads the configuration on first use and hands out the same object from then on, so alias
// changes made through it are seen by later lookups until SaveConfigFile writes them.
TEngineConfig& TSession::Config() {
  if (!FConfig) {
    FConfig = std::make_unique<TEngineConfig>();
    FConfig->Load();
  }
  return *FConfig;
}

std::vector<std::string> TSession::GetDriverNames() { return Config().Children("DRIVERS"); }
std::vector<std::string> TSession::GetAliasNames() { return Config().AliasNames(); }

TEngineConfig::TEntries TSession::GetAliasParams(const std::string& Alias) {
  // Checked first so that an unknown alias is an error and not an empty parameter list.
  if (!Config().IsAlias(Alias)) throw EDatabaseError("Unknown database: " + Alias);
  return Config().AliasParams(Alias);
}

void TSession::AddAlias(const std::string& Name, const std::string& Driver, const TEngineConfig::TEntries& Params,
                        bool Persistent) {
  Config().AddAlias(Name, Driver, Params, Persistent);
  // Sent after the change, so a handler that reads the aliases sees the new one; if adding throws,
  // nothing is announced.
  DBNotify(dbAddAlias, nullptr);
}

void TSession::DeleteAlias(const std::string& Name) {
  Config().DeleteAlias(Name);
  DBNotify(dbDeleteAlias, nullptr);
}

void TSession::DBNotify(TDatabaseEvent Event, TObject* Param) {
  if (OnDBNotify.Assigned() && !ComponentState().Contains(csDestroying)) OnDBNotify(Event, Param);
}
void TSession::SaveConfigFile() { Config().Save(); }

// Tries the meanings of a name in a fixed order: a registered database, then an alias, then a
// plain folder. A database therefore hides an alias of the same name. An alias with no PATH entry
// gives an empty string and is not retried as a folder.
std::string TSession::ResolveDatabasePath(const std::string& Name) {
  if (TDatabase* D = FindDatabase(Name)) return D->Path();
  if (Config().IsAlias(Name)) {
    for (const auto& [K, V] : Config().AliasParams(Name))
      if (Upper(K) == "PATH") return ResolvePath(V);
    return {};
  }
  return ResolvePath(Name);
}

std::vector<std::string> TSession::GetTableNames(const std::string& DatabaseName, const std::string& Pattern,
                                                 bool Extensions) {
  std::vector<std::string> Out;
  for (const auto& I : GetTableInfos(DatabaseName, Pattern)) Out.push_back(Extensions ? I.FileName : I.Name);
  return Out;
}

namespace {
// The name of a dBASE file format by its table level.
std::string DbfStructName(int Level) {
  // Levels without a fixed name are spelled out from the number, so 8 gives "dBASE 8"; zero or
  // less gives an empty string.
  switch (Level) {
    case 3: return "dBASE III";
    case 4: return "dBASE IV";
    case 5: return "dBASE V";
    case 7: return "dBASE 7";
    default: return Level > 0 ? "dBASE " + std::to_string(Level) : std::string();
  }
}
} // namespace

std::vector<TTableInfo> TSession::GetTableInfos(const std::string& DatabaseName, const std::string& Pattern) {
  std::string Dir = ResolveDatabasePath(DatabaseName);
  std::vector<TTableInfo> Out;
  DIR* D = opendir(Dir.empty() ? "." : Dir.c_str());
  if (!D) throw EDatabaseError("Cannot list the tables of " + DatabaseName);
  // A pattern without a dot gets the table extension: "cust*" becomes "CUST*.DBF". Pattern and
  // file name are both raised to upper case, which makes the match ignore case although fnmatch
  // itself does not.
  std::string Want = Upper(Pattern.find('.') == std::string::npos ? Pattern + ".DBF" : Pattern);
  while (dirent* E = readdir(D)) {
    std::string Name = E->d_name;
    // Five characters is the shortest table name, one letter plus the extension; this also guards
    // the substr below against running before the start.
    if (Name.size() < 5 || Upper(Name.substr(Name.size() - 4)) != ".DBF") continue;
    if (fnmatch(Want.c_str(), Upper(Name).c_str(), 0) != 0) continue;
    TTableInfo I;
    I.FileName = Name;
    I.Name = Name.substr(0, Name.size() - 4);
    I.Extension = Name.substr(Name.size() - 4);
    I.TypeText = "DBASE";
    // Opening the table is the test of whether it is listed at all. The header supplies the date,
    // sizes and counts, and T closes at the end of the block before the next file is tried.
    try {
      dbase::TDbfTable T;
      T.Open(Dir + "/" + Name, false, true);
      const auto& H = T.Header();
      I.Year = H.Year, I.Month = H.Month, I.Day = H.Day;
      I.RecordSize = H.RecordSize;
      I.FieldCount = (int)H.Fields.size();
      I.IndexCount = (int)T.Tags().size();
      I.RecordCount = T.RecordCount();
      I.Level = H.Level;
    } catch (const dbase::EDbfError&) {
      continue; // not a table this engine can open
    }
    I.StructName = DbfStructName(I.Level);
    struct stat St;
    // Size and time of day come from the file system, the time in the local zone. If stat fails
    // the entry is still listed, without them.
    if (stat((Dir + "/" + Name).c_str(), &St) == 0) {
      I.Size = St.st_size;
      struct tm T;
      if (localtime_r(&St.st_mtime, &T)) I.Hour = T.tm_hour, I.Minute = T.tm_min, I.Second = T.tm_sec;
    }
    Out.push_back(I);
  }
  closedir(D);
  // readdir returns names in no useful order, so the list is sorted by name without regard to
  // case.
  std::sort(Out.begin(), Out.end(),
            [](const TTableInfo& A, const TTableInfo& B) { return Upper(A.Name) < Upper(B.Name); });
  return Out;
}

void TSession::AddDatabase(TDatabase* Database) {
  // Registering twice is harmless: the second call returns before the list grows or a notice is
  // sent.
  if (std::find(FDatabases.begin(), FDatabases.end(), Database) != FDatabases.end()) return;
  FDatabases.push_back(Database);
  DBNotify(dbAdd, Database);
}

void TSession::RemoveDatabase(TDatabase* Database) {
  // erase returns how many entries went, so removing an unknown database sends no notice.
  if (!std::erase(FDatabases, Database)) return;
  DBNotify(dbRemove, Database);
}

TDatabase* TSession::FindDatabase(const std::string& Name) const {
  for (TDatabase* D : FDatabases)
    if (Upper(D->DatabaseName()) == Upper(Name)) return D;
  return nullptr;
}

// The session is made on the first call and held by a plain pointer, so it is not destroyed at
// program exit and databases destroyed late can still reach it.
TSession* Session() {
  static TSession* S = [] {
    auto* New = new TSession(nullptr);
    New->SetSessionName("Default");
    return New;
  }();
  return S;
}

TDatabase::TDatabase(TComponent* AOwner) : TComponent(AOwner), FSession(::Session()) { FSession->AddDatabase(this); }

TDatabase::~TDatabase() {
  try {
    Close();
  } catch (...) {}
  // Repeats the end of the disconnect because Close can throw early, for instance from a
  // BeforeDisconnect handler, and leave the connection in place. Leaving the session comes last,
  // as closing still notifies through it.
  FSql.reset();
  FConnected = false;
  FSession->RemoveDatabase(this);
}

void TDatabase::AddDataSet(TDataSet* DataSet) {
  if (std::find(FDataSets.begin(), FDataSets.end(), DataSet) == FDataSets.end()) FDataSets.push_back(DataSet);
}

void TDatabase::RemoveDataSet(TDataSet* DataSet) { std::erase(FDataSets, DataSet); }

void TDatabase::SetDatabaseName(const std::string& Value) {
  if (FConnected) throw EDatabaseError("Cannot perform this operation on an open database");
  FDatabaseName = Value;
}

void TDatabase::SetAliasName(const std::string& Value) {
  if (FConnected) throw EDatabaseError("Cannot perform this operation on an open database");
  FAliasName = Value;
  // Alias and folder exclude each other, so a non-empty one clears the other. Setting an empty
  // value leaves the other untouched.
  if (!Value.empty()) FDirectory.clear();
}

void TDatabase::SetDirectory(const std::string& Value) {
  if (FConnected) throw EDatabaseError("Cannot perform this operation on an open database");
  FDirectory = Value;
  if (!Value.empty()) FAliasName.clear();
}

// The folder wins over the alias. An empty result means no path is known, and SetConnected turns
// that into an error for folder databases.
std::string TDatabase::Path() const {
  if (!FDirectory.empty()) return ResolvePath(FDirectory);
  if (FAliasName.empty()) return {};
  auto& Config = FSession->Config();
  if (!Config.IsAlias(FAliasName)) return {};
  for (const auto& [K, V] : Config.AliasParams(FAliasName))
    if (Upper(K) == "PATH") return ResolvePath(V);
  return {};
}

void TDatabase::SetDriverName(const std::string& Value) {
  if (FConnected) throw EDatabaseError("Cannot perform this operation on an open database");
  FDriverName = Value;
}

// The database's own parameters override those of the alias; a blank one counts as not set and
// falls through. Name must be in upper case, as in ParamValue.
std::string TDatabase::Param(const std::string& Name) const {
  std::string V = ParamValue(FParams, Name);
  if (!V.empty() || FAliasName.empty() || !FSession->Config().IsAlias(FAliasName)) return V;
  for (const auto& [K, Val] : FSession->Config().AliasParams(FAliasName))
    if (Upper(K) == Name) return Val;
  return {};
}

// With an alias set, the driver comes from Param and FDriverName is ignored. No driver at all
// means STANDARD, which is handled as a folder of tables.
std::string TDatabase::EffectiveDriver() const {
  std::string D = FAliasName.empty() ? FDriverName : Param("DRIVER");
  D = Upper(D);
  return D.empty() ? "STANDARD" : D;
}

bool TDatabase::IsSQLBased() const {
  std::string D = EffectiveDriver();
  return D == "SQLITE" || D == "POSTGRESQL";
}

// Opens the database if needed. An SQL database has its connection by then, while a folder
// database gets a local one on the first call here. The pointer stays owned by the database and
// dies when it disconnects.
TSqlConnection* TDatabase::SqlConnection() {
  SetConnected(true);
  if (!FSql) FSql = OpenLocalSqlConnection(Path()); // local SQL over the folder's tables
  return FSql.get();
}

// The connection of an SQL database. SQLite: the file DATABASE NAME, else one per alias
// in PATH (or the current folder), created on first use. PostgreSQL: the server from
// the alias and the login; the password goes to the server and is kept nowhere.
void TDatabase::ConnectSql() {
  std::string D = EffectiveDriver();
  if (D == "SQLITE") {
    std::string File = Param("DATABASE NAME");
    if (File.empty()) {
      std::string Dir = Param("PATH");
      std::string Base = FAliasName.empty() ? FDatabaseName : FAliasName;
      if (Base.empty()) throw EDatabaseError("No database file given");
      // With alias SALES and PATH /data the file is SALES.db inside the resolved folder; without
      // PATH the name stays relative to the current folder.
      File = (Dir.empty() ? std::string() : ResolvePath(Dir) + "/") + Base + ".db";
    }
    int Timeout = 5000;
    std::string T = Param("LOCK TIMEOUT");
    // The limit is in milliseconds; text that is not a number reads as 0, which means no waiting
    // for locks.
    if (!T.empty()) Timeout = std::atoi(T.c_str());
    FSql = OpenSqliteConnection(File, Timeout);
    return;
  }
  std::vector<std::pair<std::string, std::string>> P;
  auto Add = [&P](const char* Key, const std::string& V) {
    // Settings without a value are left out of the list, not passed on as empty strings.
    if (!V.empty()) P.emplace_back(Key, V);
  };
  Add("dbname", Param("DATABASE NAME"));
  Add("host", Param("SERVER NAME"));
  Add("port", Param("PORT"));
  std::string User = Param("USER NAME");
  std::string Password = ParamValue(FParams, "PASSWORD");
  if (FLoginPrompt && OnLogin && !User.empty()) OnLogin(this, User, Password);
  Add("user", User);
  Add("password", Password);
  Add("application_name", "quorvex");
  std::fill(Password.begin(), Password.end(), '\0');
  FSql = OpenPgConnection(P);
  for (auto& [K, V] : P) std::fill(V.begin(), V.end(), '\0');
}

void TDatabase::SetConnected(bool Value) {
  // Makes repeated opening or closing do nothing, so events and notices fire once per real change.
  if (Value == FConnected) return;
  if (!Value) {
    // Runs before anything is released, so an exception from the handler leaves the database open.
    if (BeforeDisconnect.Assigned()) BeforeDisconnect(this);
    // Work not committed is undone; the data sets close with the connection,
    // each of them even when another fails.
    std::exception_ptr Failure;
    try {
      if (InTransaction()) Rollback();
    } catch (...) { Failure = std::current_exception(); }
    // Walks a copy of the list, because a data set that calls RemoveDataSet while closing would
    // otherwise invalidate the loop.
    for (TDataSet* DS : std::vector<TDataSet*>(FDataSets)) try {
        DS->Close();
      } catch (...) {
        // Only the first failure is kept; later ones are often just its consequences.
        if (!Failure) Failure = std::current_exception();
      }
    // Freed after the data sets have closed, since their statements run on this connection.
    FSql.reset();
    FConnected = false;
    FSession->DBNotify(dbClose, this);
    if (AfterDisconnect.Assigned()) AfterDisconnect(this);
    // Raised last, when the database is already closed and its events have run, so the caller sees
    // the error with a consistent state.
    if (Failure) std::rethrow_exception(Failure);
    return;
  }
  if (BeforeConnect.Assigned()) BeforeConnect(this);
  if (!FAliasName.empty() && !FSession->Config().IsAlias(FAliasName))
    throw EDatabaseError("Unknown database: " + FAliasName);
  if (IsSQLBased()) {
    ConnectSql();
    // Set only after ConnectSql has returned, so a failed connect leaves the database closed.
    FConnected = true;
    FSession->DBNotify(dbOpen, this);
    if (AfterConnect.Assigned()) AfterConnect(this);
    return;
  }
  std::string Dir = Path();
  struct stat St;
  // A folder database has no server to refuse it, so the existence of the folder is what is
  // checked on opening.
  if (Dir.empty() || stat(Dir.c_str(), &St) != 0 || !S_ISDIR(St.st_mode))
    throw EDatabaseError("Directory not found: " + (Dir.empty() ? FDatabaseName : Dir));
  // An alias that names a user asks for a login; the password goes no further
  // than this check, as local tables need none.
  std::string User = ParamValue(FParams, "USER NAME");
  // A user given in the database's own parameters takes precedence over the one in the alias.
  if (User.empty() && !FAliasName.empty())
    for (const auto& [K, V] : FSession->Config().AliasParams(FAliasName))
      if (Upper(K) == "USER NAME") User = V;
  if (FLoginPrompt && !User.empty()) {
    std::string Password = ParamValue(FParams, "PASSWORD");
    if (!OnLogin) throw EDatabaseError("Login needed for database " + FDatabaseName);
    OnLogin(this, User, Password);
  }
  FConnected = true;
  FSession->DBNotify(dbOpen, this);
  if (AfterConnect.Assigned()) AfterConnect(this);
}
