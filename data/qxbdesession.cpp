// The engine driver's session: databases opened by name, their table lists,
// configuration reads, field type names and the lock waits.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "data/qxbde.h"
#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "data/qxdbrights.h"
#include "db/dbf.h"
#include "db/sqlconnection.h"
#include "qxbdedriver.h"
#include "qx/fileio.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

// A name's position is its field type number, so the order must not change. The size 23 is
// repeated in FieldTypeFromName, and 22, the last index, in FieldTypeCaption.
const char* const FieldTypeNames[23] = {"Unknown", "String",     "Smallint", "Integer",     "Word",  "Boolean",
                                        "Float",   "Currency",   "BCD",      "Date",        "Time",  "DateTime",
                                        "Bytes",   "VarBytes",   "AutoInc",  "Blob",        "Memo",  "Graphic",
                                        "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor"};

// Captions come from the message table, one message per type in the same order: type 1 uses
// message 59, type 22 message 80. A number outside the range gives an empty text instead of an
// exception.
std::string FieldTypeCaption(int Type) {
  if (Type < 0 || Type > 22) return {};
  return DBMsg(58 + Type);
}

// The comparison ignores letter case, so "string" gives 1. Unlike FieldTypeCaption, it throws when
// the name is unknown.
int FieldTypeFromName(const std::string& Name) {
  for (int I = 0; I < 23; ++I)
    if (SameText(FieldTypeNames[I], Name)) return I;
  throw Exception(Format("Unknown Field Type name: %s", {Name}));
}

// ---- Databases and tables ----------------------------------------------------------------------

void TQXDatabaseData::Clear() {
  FTables.clear();
  FLoaded = false;
}

// FLoaded is set after the list is complete. If listing the tables throws, it stays false and the
// next FindTable loads again.
void TQXDatabaseData::Load() {
  Clear();
  // An SQL database's tables are those its server lists; their type is the database's driver.
  if (FDatabase->IsSQLBased()) {
    for (const std::string& N : FDatabase->SqlConnection()->TableNames()) {
      TTableInfo T;
      T.Name = N;
      T.TypeText = FDatabase->EffectiveDriver();
      FTables[UpperCase(N)] = TQXTableInfo{T};
    }
    FLoaded = true;
    return;
  }
  for (const TTableInfo& T : ::Session()->GetTableInfos(FDatabase->DatabaseName(), "*.*")) {
    // The file name with its extension is the key where there is one, so orders.dbf is stored as
    // "ORDERS.DBF". SQL tables are stored under their plain names.
    std::string Key = T.FileName.empty() ? T.Name : T.FileName;
    FTables[UpperCase(Key)] = TQXTableInfo{T};
  }
  FLoaded = true;
}

// An empty name is a request to reload the list and returns null; a name that isn't found throws,
// so other callers need no null test. The result points into the table list and is lost at the
// next Load or Clear.
const TQXTableInfo* TQXDatabaseData::FindTable(const std::string& Name) {
  if (!FLoaded || Name.empty()) Load();
  if (Name.empty()) return nullptr;
  auto It = FTables.find(UpperCase(Name));
  // A name without an extension gets a second try as a dBASE file: "orders" is looked up as
  // "ORDERS", then as "ORDERS.DBF".
  if (It == FTables.end() && ExtractFileExt(Name).empty()) It = FTables.find(UpperCase(Name + ".dbf"));
  if (It == FTables.end()) throw Exception(Format("No such a Table: %s", {Name}));
  return &It->second;
}

// Expects a registered database and throws for others; FindOrAdd is the one that registers.
TQXDatabaseData* TQXDatabaseList::Find(TDatabase* Database) {
  for (auto& [D, Data] : FItems)
    if (D == Database) return Data.get();
  throw Exception("Something wrong in Database Operation");
}

TQXDatabaseData* TQXDatabaseList::FindOrAdd(TDatabase* Database) {
  for (auto& [D, Data] : FItems)
    if (D == Database) return Data.get();
  // The data is held by a unique_ptr, so its address stays the same when the vector grows. The
  // pointer returned is good until Remove destroys the entry.
  FItems.emplace_back(Database, std::make_unique<TQXDatabaseData>(Database));
  return FItems.back().second.get();
}

void TQXDatabaseList::Remove(TDatabase* Database) {
  std::erase_if(FItems, [&](const auto& P) { return P.first == Database; });
}

// ---- Session ------------------------------------------------------------------------------

TQXBDESession::~TQXBDESession() {
  // From here on DatabaseEvent does nothing, so closing the databases reaches neither the table
  // lists nor the servers.
  FDestroying = true;
  for (auto& D : FOpen) D->Close();
  FOpen.clear();
}

TDatabase* TQXBDESession::FindDatabase(const std::string& Name) const {
  for (const auto& D : FOpen)
    if (SameText(D->DatabaseName(), Name)) return D.get();
  return nullptr;
}

TDatabase* TQXBDESession::OpenDatabase(const std::string& Name) {
  if (Trim(Name).empty()) throw Exception(Format("No such a database: %s", {Name}));
  TDatabase* D = FindDatabase(Name);
  if (!D) {
    auto New = std::make_unique<TDatabase>(nullptr);
    New->SetDatabaseName(Name);
    // A name that is no alias is taken as a folder path.
    if (::Session()->Config().IsAlias(Name))
      New->SetAliasName(Name);
    else
      New->SetDirectory(Name);
    D = New.get();
    FOpen.push_back(std::move(New));
    // Raised before Open, so that the servers can install their login handler in time.
    DatabaseEvent(dbAdd, D);
  }
  try {
    if (!D->Connected()) D->Open();
  } catch (...) {
    // A database that can't be opened is taken out of the session and destroyed, even if an
    // earlier call had registered it, so a later call starts with a new object.
    CloseDatabase(D);
    throw;
  }
  DatabaseEvent(dbOpen, D);
  return D;
}

// The order matters. The dbClose event looks the database up with Find, which throws once dbRemove
// has dropped the entry, and the erase at the end destroys the database itself. Callers must not
// use the pointer afterwards.
void TQXBDESession::CloseDatabase(TDatabase* Database) {
  if (!Database) return;
  if (Database->Connected()) Database->Close();
  DatabaseEvent(dbClose, Database);
  DatabaseEvent(dbRemove, Database);
  std::erase_if(FOpen, [&](const auto& P) { return P.get() == Database; });
}

// Adding the same server twice has no effect, so it gets each event once. The list doesn't own the
// servers; a server must call RemoveServer before it is destroyed.
void TQXBDESession::AddServer(IQXBDESessionClient* Server) {
  if (std::find(FServers.begin(), FServers.end(), Server) == FServers.end()) FServers.push_back(Server);
}

void TQXBDESession::RemoveServer(IQXBDESessionClient* Server) { std::erase(FServers, Server); }

void TQXBDESession::NotifyServers(TDatabaseEvent Kind, TDatabase* Database) {
  // The loop runs over a copy, so a server may add or remove entries while it handles the event.
  // One added meanwhile is reached from the next event on.
  auto Copy = FServers;
  for (IQXBDESessionClient* S : Copy) S->SessionEvent(Kind, Database);
}

void TQXBDESession::DatabaseEvent(TDatabaseEvent Kind, TDatabase* Database) {
  if (FDestroying) return;
  switch (Kind) {
    case dbClose: FDatabases.Find(Database)->Clear(); break;
    case dbAdd:
      // The table data is created before the servers are told, so it exists when they handle the
      // event.
      FDatabases.FindOrAdd(Database);
      NotifyServers(Kind, Database);
      break;
    case dbRemove: FDatabases.Remove(Database); break;
    case dbAddAlias:
    case dbDeleteAlias: NotifyServers(Kind, Database); break;
    default: break;
  }
}

namespace {

// "NAME=VALUE" lines without a password: a password is never stored with an alias.
TEngineConfig::TEntries ParamEntries(const std::vector<std::string>& Params) {
  TEngineConfig::TEntries E;
  for (const std::string& L : Params) {
    // The split is at the first equals sign, so values may contain more of them: " Path =/a=b"
    // gives PATH and "/a=b". Names are trimmed and put in upper case, values are kept as they are,
    // and lines without a sign are skipped.
    size_t P = L.find('=');
    if (P == std::string::npos) continue;
    std::string K = Trim(L.substr(0, P));
    // DRIVER is dropped because AddAlias passes the driver separately, and ModifyAlias therefore
    // can't change it.
    if (K.empty() || SameText(K, "PASSWORD") || SameText(K, "DRIVER")) continue;
    E.emplace_back(UpperCase(K), L.substr(P + 1));
  }
  return E;
}

} // namespace

void TQXBDESession::AddAlias(const std::string& Name, const std::string& Driver,
                             const std::vector<std::string>& Params) {
  TEngineConfig& C = ::Session()->Config();
  if (Trim(Name).empty()) throw Exception("Invalid alias name");
  if (C.IsAlias(Name)) throw Exception(Format("Alias already exists: %s", {Name}));
  C.AddAlias(Name, Driver.empty() ? "STANDARD" : UpperCase(Driver), ParamEntries(Params), true);
  // Raised after the configuration has changed, so a server that reads the names again finds the
  // new alias. No database belongs to the event, hence the null.
  DatabaseEvent(dbAddAlias, nullptr);
}

void TQXBDESession::DeleteAlias(const std::string& Name) {
  TEngineConfig& C = ::Session()->Config();
  if (!C.IsAlias(Name)) throw Exception(Format("Unknown alias: %s", {Name}));
  C.DeleteAlias(Name);
  DatabaseEvent(dbDeleteAlias, nullptr);
}

// Sets the values named in Params and leaves the alias's other values alone. No event is raised,
// since the list of names stays the same.
void TQXBDESession::ModifyAlias(const std::string& Name, const std::vector<std::string>& Params) {
  TEngineConfig& C = ::Session()->Config();
  if (!C.IsAlias(Name)) throw Exception(Format("Unknown alias: %s", {Name}));
  std::string Path = "DATABASES\\" + Name + "\\DB INFO";
  for (const auto& [K, V] : ParamEntries(Params)) C.SetValue(Path, K, V);
}

void TQXBDESession::SaveConfig() { ::Session()->Config().Save(); }

namespace {
std::unique_ptr<TQXBDESession> GSession;
// Once true, GetBDESession returns null instead of making another session, so objects that outlive
// the session must test for that.
bool GFinished = false;
} // namespace

TQXBDESession* GetBDESession() {
  if (GFinished) return nullptr;
  if (!GSession) {
    GSession = std::make_unique<TQXBDESession>();
    try {
      EnsureTempAlias();
    } catch (const Exception&) {
      // No private folder: temporary tables need one, everything else works without.
    }
  }
  return GSession.get();
}

std::string PrivateTempFolder() {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  // A variable that is set but empty counts as missing. Without XDG_RUNTIME_DIR and TMPDIR, user
  // 1000 gets "/tmp/quorvex-temp-1000"; the user number keeps the folders of different users
  // apart.
  std::string Base = Runtime && *Runtime ? Runtime : "";
  if (Base.empty()) {
    const char* T = std::getenv("TMPDIR");
    Base = T && *T ? T : "/tmp";
  }
  std::string Path = Base + "/quorvex-temp-" + std::to_string(::getuid());
  if (!qx::fileio::MakePrivateFolder(Path))
    throw Exception(Format("Cannot make the private folder of temporary tables: %s", {Path}));
  return Path;
}

void EnsureTempAlias() {
  TEngineConfig& C = ::Session()->Config();
  // An existing TEMP alias is kept, so repeated calls do nothing more. The first call may throw
  // from PrivateTempFolder, which both callers catch.
  if (C.IsAlias("TEMP")) return;
  C.AddAlias("TEMP", "STANDARD", {{"PATH", PrivateTempFolder()}, {"DEFAULT DRIVER", "DBASE"}}, false);
}

void FreeBDESession() {
  GSession.reset();
  GFinished = true;
}

TQXDatabaseData* GetDatabaseData(TQXBDESession* Session, const std::string& DatabaseName) {
  TDatabase* D = Session ? Session->FindDatabase(DatabaseName) : nullptr;
  // A database that is known but closed is refused like an unknown one: callers open it first.
  if (!D || !D->Connected()) throw Exception(Format("No such a database: %s", {DatabaseName}));
  return Session->Databases().FindOrAdd(D);
}

// ---- Configuration -------------------------------------------------------------------------

void ReadConfigNode(const std::string& PathFormat, const std::string& Name, std::vector<std::string>& List) {
  for (const auto& [K, V] : ::Session()->Config().ReadNode(Format(PathFormat, {Name})))
    if (!SameText(K, "PASSWORD")) List.push_back(K + "=" + V);
}

std::string GetDriverType(const std::string& DriverName) {
  for (const auto& [K, V] : ::Session()->Config().ReadNode("\\DRIVERS\\" + DriverName + "\\INIT"))
    if (SameText(K, "TYPE")) return V;
  return "FILE";
}

void GetDriverOpenParams(const std::string& DriverName, std::vector<std::string>& List) {
  ReadConfigNode("\\DRIVERS\\%s\\DB OPEN", DriverName, List);
}

void ListDriverNames(std::vector<std::string>& List, int Kind) {
  List.clear();
  for (const std::string& D : ::Session()->GetDriverNames()) {
    bool File = SameText(GetDriverType(D), "FILE");
    // Kind -1 lists all drivers, 0 the file drivers and 1 the others; another value gives an empty
    // list.
    if (Kind == -1 || (Kind == 0 && File) || (Kind == 1 && !File)) List.push_back(D);
  }
}

void GetServerAliasNames(TQXDBDatabaseServer* Server, std::vector<std::string>& List) {
  List.clear();
  if (!Server) return;
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  TStringList L;
  VarArrayToStrings(V, &L);
  for (int I = 0; I < L.Count(); ++I) List.push_back(L.Strings(I));
}

void GetManagerAliasNames(TQXDBDatabaseManager* Manager, std::vector<std::string>& List) {
  List.clear();
  if (Manager) GetServerAliasNames(Manager->GetDefaultServer(), List);
}

void GetDataSetAliasNames(TQXDataset* DataSet, std::vector<std::string>& List) {
  List.clear();
  if (DataSet && DataSet->GetDatabaseServer()) GetManagerAliasNames(GetDefaultDatabaseManager(), List);
}

void GetIndexFieldNames(TQXDataset* DataSet, const std::string& IndexName, std::vector<std::string>& List) {
  List.clear();
  // Just table drivers have index definitions to read; for an SQL data set the cast gives null and
  // the list stays empty.
  auto* T = DataSet ? dynamic_cast<IQXDBTable*>(DataSet->GetDriver()) : nullptr;
  if (!T) return;
  Variant V;
  QXCheck(T->GetIndexDefs(V));
  TIndexDefs Defs(nullptr);
  IndexDefsFromVariant(V, &Defs);
  int I = Defs.IndexOf(IndexName);
  if (I < 0) return;
  std::string Text = Trim(Defs.Items(I)->Expression());
  while (!Text.empty()) {
    // Each call takes one part off the front of Text, which is what ends the loop. "LAST+FIRST"
    // gives LAST, then FIRST. Parts that name no field of the data set, such as a function call,
    // are skipped.
    std::string Part = Trim(qxfw::SplitAtCharSet(Text, {';', '+', '-'}));
    if (Part.empty()) continue;
    if (TField* F = DataSet->FindField(Part)) List.push_back(F->FieldName());
  }
}

bool IsProductionIndexMissing(const std::string& FileName) {
  return dbase::TDbfTable::IsProductionIndexMissing(FileName);
}
bool ClearProductionIndex(const std::string& FileName) { return dbase::TDbfTable::ClearProductionIndex(FileName); }

// ---- Lock waits ------------------------------------------------------------------------------

namespace {
// The static inside the function is made at first use, so a waiter can be set during static
// initialisation of another file.
std::function<void(int)>& LockWaiter() {
  static std::function<void(int)> W;
  return W;
}

// Sleeps in short slices, running the event loop between them.
void WaitKeepingEventsAlive(int Ms) {
  auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (std::chrono::steady_clock::now() < End) {
    // Handlers run here while the caller is still waiting for its lock, so they may call back into
    // the same data set.
    if (Application) Application->ProcessMessages();
    auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
    // A 120 ms wait sleeps about 50, 50 and 20 ms. If handling the events used up the time, Left
    // is zero or negative and the sleep returns at once.
    std::this_thread::sleep_for(std::min(Left, std::chrono::milliseconds(50)));
  }
}
} // namespace

// The waiter is called with the milliseconds to wait. An empty function brings back the built-in
// wait.
void SetBDELockWaiter(std::function<void(int)> Waiter) { LockWaiter() = std::move(Waiter); }

namespace {
std::function<void()>& UnlockObserver() {
  static std::function<void()> O;
  return O;
}
} // namespace

void SetBDEUnlockObserver(std::function<void()> Observer) { UnlockObserver() = std::move(Observer); }

void NotifyBDEUnlock() {
  if (UnlockObserver()) UnlockObserver()();
}

// Tries at once, then about once a second. TimeOut is in seconds; zero or a negative value means a
// single try.
bool RetryLock(int32_t TimeOut, const std::function<bool()>& Try) {
  if (TimeOut < 0) TimeOut = 0;
  using Clock = std::chrono::steady_clock;
  const auto Start = Clock::now();
  auto Last = Start;
  if (Try()) return true;
  if (TimeOut == 0) return false;
  for (;;) {
    auto Passed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - Start).count();
    // Passed is in whole seconds and must exceed TimeOut. With TimeOut 2 and quick tries, they
    // fall at about 0, 1, 2 and 3 seconds, and then the result is false.
    if (Passed > TimeOut) return false;
    auto Since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Last).count();
    if (Since < 1000) {
      // The time the last try took counts towards the second: after a try of 300 ms the wait is
      // 700 ms, and after one of a second or more there is none.
      int Ms = static_cast<int>(1000 - Since);
      if (LockWaiter())
        LockWaiter()(Ms);
      else
        WaitKeepingEventsAlive(Ms);
    }
    Last = Clock::now();
    if (Try()) return true;
  }
}

void CheckTableWriteRight(const std::string& DatabaseName, const std::string& TableName) {
  IQXUserManager* UM = GetDataUserManager();
  std::string Code = UM ? Trim(UM->CurrentUserCode()) : std::string();
  // Without a user manager or a logged-in user there are no rights to check, and writing is
  // allowed.
  if (Code.empty()) return;
  std::string Base = ExtractFileName(TableName);
  size_t P = Base.find('.');
  // Rights are kept by bare table name: "data/orders.dbf" is checked as "orders". The cut is at
  // the first dot, so "orders.old.dbf" is checked as "orders" too.
  if (P != std::string::npos) Base.resize(P);
  int Level = UM->AccessLevel(Code, {}, 32, Base, DatabaseName);
  if (Level == 2 || Level == 4 || Level == 5) throw Exception(DBMsg(18));
}
