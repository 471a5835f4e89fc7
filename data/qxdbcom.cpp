// Database managers, the server class registry and the safe-call errors.
#include "data/qxdbcom.h"

#include <algorithm>
#include <map>

#include "qxfw/qxdialogs.h"
#include "rtl/sysutils.h"

namespace {

const std::string kMarker = "\x01\x02\x03";

thread_local bool tlHasError = false;
thread_local TQXErrorInfo tlError;

std::map<std::string, TQXRaiseProc>& SafeCallClasses() {
  static std::map<std::string, TQXRaiseProc> Classes = {{"EAbort", [](const std::string& Msg, int Ctx) {
                                                           EAbort E(Msg);
                                                           E.HelpContext = Ctx;
                                                           throw E;
                                                         }}};
  return Classes;
}

struct TServerClass {
  std::string Name;
  TQXServerFactory Factory;
};
std::vector<TServerClass>& ServerClasses() {
  static std::vector<TServerClass> List;
  return List;
}
const TServerClass* FindServerClass(const std::string& Name) {
  for (const TServerClass& C : ServerClasses())
    if (SameText(C.Name, Name)) return &C;
  return nullptr;
}

std::vector<std::unique_ptr<TQXDBDatabaseManager>>& Managers() {
  static std::vector<std::unique_ptr<TQXDBDatabaseManager>> List;
  return List;
}

bool gInitFailed = false;
std::function<void(const std::string&)> gErrorPresenter;

std::string ServerNameOf(TQXDBDatabaseServer* S) {
  std::string N;
  QXCheck(S->GetName(N));
  return N;
}

template <class F>
TQXStatus ManagerCall(F&& Body) {
  return QXSafeCall("", std::forward<F>(Body));
}

} // namespace

void SetQXErrorInfo(const TQXErrorInfo* Info) {
  tlHasError = Info != nullptr;
  tlError = Info ? *Info : TQXErrorInfo{};
}

bool GetQXErrorInfo(TQXErrorInfo& Info) {
  Info = tlError;
  bool Had = tlHasError;
  SetQXErrorInfo(nullptr);
  return Had;
}

TQXStatus HandleSafeCallException(std::exception_ptr E, const std::string& IID) {
  TQXErrorInfo Info;
  Info.Guid = IID;
  TQXStatus Status = QX_E_UNEXPECTED;
  try {
    std::rethrow_exception(E);
  } catch (const EOleException& X) {
    Info.Description = X.Message;
    Info.HelpContext = X.HelpContext;
    if (X.ErrorCode < 0) Status = X.ErrorCode;
    if (IsSafeCallExceptionClass(X.ClassName())) Info.Source = kMarker + X.ClassName();
  } catch (const Exception& X) {
    Info.Description = X.Message;
    Info.HelpContext = X.HelpContext;
    if (IsSafeCallExceptionClass(X.ClassName())) Info.Source = kMarker + X.ClassName();
  } catch (const std::exception& X) { Info.Description = X.what(); } catch (...) {
  }
  SetQXErrorInfo(&Info);
  return Status;
}

void QXRaiseStatus(TQXStatus Status) {
  TQXErrorInfo Info;
  GetQXErrorInfo(Info);
  if (Info.Source.compare(0, kMarker.size(), kMarker) == 0) {
    auto It = SafeCallClasses().find(Info.Source.substr(kMarker.size()));
    if (It != SafeCallClasses().end()) It->second(Info.Description, Info.HelpContext);
  }
  throw EOleException(Info.Description, Status, Info.Source, Info.HelpFile, Info.HelpContext);
}

void RegisterSafeCallExceptionClass(const std::string& ClassName, TQXRaiseProc Raise) {
  if (!ClassName.empty() && Raise) SafeCallClasses()[ClassName] = Raise;
}

bool IsSafeCallExceptionClass(const std::string& ClassName) { return SafeCallClasses().count(ClassName) != 0; }

void RegisterDatabaseServerClass(const std::string& ServerName, TQXServerFactory Factory) {
  if (ServerName.empty() || !Factory) return;
  for (TServerClass& C : ServerClasses())
    if (SameText(C.Name, ServerName)) {
      C.Factory = std::move(Factory);
      return;
    }
  ServerClasses().push_back({ServerName, std::move(Factory)});
}

void UnregisterDatabaseServerClass(const std::string& ServerName) {
  auto& L = ServerClasses();
  L.erase(std::remove_if(L.begin(), L.end(), [&](const TServerClass& C) { return SameText(C.Name, ServerName); }),
          L.end());
}

// ---- TQXDBDatabaseManager ---------------------------------------------------------

TQXDBDatabaseManager::~TQXDBDatabaseManager() { CloseServers(); }

void TQXDBDatabaseManager::CloseServers() {
  // Last made first: a later server may rely on an earlier one.
  while (!FServers.empty()) FServers.pop_back();
}

TQXStatus TQXDBDatabaseManager::OpenDatabaseServer(int32_t, int32_t& X) {
  X = 0;
  return ManagerCall([] { throw Exception("COM Server not implement yet!"); });
}
TQXStatus TQXDBDatabaseManager::CloseDatabaseServer(int32_t& X) {
  X = 0;
  return ManagerCall([] { throw Exception("COM Server not implement yet!"); });
}
TQXStatus TQXDBDatabaseManager::RegisterServer(int32_t, int32_t& X) {
  X = 0;
  return ManagerCall([] { throw Exception("COM Server not implement yet!"); });
}
TQXStatus TQXDBDatabaseManager::UnregisterServer(int32_t, int32_t& X) {
  X = 0;
  return ManagerCall([] { throw Exception("COM Server not implement yet!"); });
}

TQXStatus TQXDBDatabaseManager::GetComputerName(std::string& Name) {
  Name.clear(); // every manager is the local one
  return 0;
}

TQXStatus TQXDBDatabaseManager::GetServerNames(Variant& Names) {
  return ManagerCall([&] {
    Names = Variant();
    const auto& L = ServerClasses();
    if (L.empty()) return;
    Names = VarArrayCreate(0, static_cast<int>(L.size()) - 1, varOleStr);
    for (size_t I = 0; I < L.size(); ++I) Names.PutElement(static_cast<int>(I), Variant::FromOleStr(L[I].Name));
  });
}

TQXStatus TQXDBDatabaseManager::GetServerCount(int32_t& Count) {
  Count = static_cast<int32_t>(ServerClasses().size());
  return 0;
}

TQXStatus TQXDBDatabaseManager::GetDescription(std::string& Text) {
  Text = "QX Database Server\r\nType: InProcess COM Server\r\nVersion: 1.0\r\nDate: 01/18/1999";
  return 0;
}

TQXStatus TQXDBDatabaseManager::IsServerClassRegistered(const std::string& Name, TQXBool16& Registered) {
  Registered = ToBool16(FindServerClass(Trim(Name)) != nullptr);
  return 0;
}

TQXDBDatabaseServer* TQXDBDatabaseManager::GetServer(const std::string& AName) {
  std::string Name = Trim(AName);
  if (Name.empty() || SameText(Name, "BDEDataSet")) {
    if (!FServers.empty()) return FServers.front().get();
    if (!ServerClasses().empty()) Name = ServerClasses().front().Name;
  }
  for (auto& S : FServers)
    if (SameText(ServerNameOf(S.get()), Name)) return S.get();
  const TServerClass* C = FindServerClass(Name);
  if (!C) throw Exception(Format("No such a database server: %s", {Name}));
  std::unique_ptr<TQXDBDatabaseServer> S = C->Factory(this);
  if (!S) throw Exception(Format("No such a database server: %s", {Name}));
  FServers.push_back(std::move(S));
  return FServers.back().get();
}

TQXDBDatabaseServer* TQXDBDatabaseManager::GetServerOrDefault(const std::string& Name) {
  TQXDBDatabaseServer* S = nullptr;
  try {
    S = GetServer(Name);
  } catch (const Exception&) { S = GetServer(""); }
  auto It = std::find_if(FServers.begin(), FServers.end(), [&](const auto& P) { return P.get() == S; });
  if (It != FServers.end() && It != FServers.begin()) std::rotate(FServers.begin(), It, It + 1);
  return S;
}

// ---- Managers ----------------------------------------------------------------------------

TQXDBDatabaseManager* GetDatabaseManager(const std::string& ComputerName) {
  std::string Name = Trim(ComputerName);
  for (auto& M : Managers()) {
    std::string N;
    M->GetComputerName(N);
    if (N == Name) return M.get();
  }
  if (!Name.empty()) throw Exception("Out Process Database Server not Supported yet!");
  Managers().push_back(std::make_unique<TQXDBDatabaseManager>());
  return Managers().back().get();
}

TQXDBDatabaseManager* GetDefaultDatabaseManager() {
  if (!Managers().empty()) return Managers().front().get();
  return GetDatabaseManager("");
}

TQXDBDatabaseManager* GetDatabaseManagerOrDefault(const std::string&) {
  // Only the local computer is served, so the name picks nothing.
  return GetDefaultDatabaseManager();
}

void SetDatabaseErrorPresenter(std::function<void(const std::string&)> Show) { gErrorPresenter = std::move(Show); }

void ResetDatabaseServerInit() { gInitFailed = false; }

bool InitDatabaseServer(std::string& ComputerName, std::string& ServerName, std::string& CurrentDatabase) {
  if (gInitFailed) return false;
  try {
    TQXDBDatabaseManager* M = GetDatabaseManagerOrDefault(ComputerName);
    if (!ComputerName.empty()) M->GetComputerName(ComputerName);
    TQXDBDatabaseServer* S = nullptr;
    try {
      S = M->GetServerOrDefault(ServerName);
    } catch (const Exception&) { S = nullptr; }
    if (S) {
      ServerName = ServerNameOf(S);
      std::string Current;
      QXCheck(S->SetCurrentDatabase(CurrentDatabase, Current));
      CurrentDatabase = Current;
      return true;
    }
    ServerName.clear();
    CurrentDatabase.clear();
    const std::string Text = "No any available database server found!! All database will not function!";
    if (gErrorPresenter)
      gErrorPresenter(Text);
    else
      qxfw::ShowError(Text);
    gInitFailed = true;
    return false;
  } catch (...) { return false; }
}

void FreeDatabaseManagers() {
  while (!Managers().empty()) Managers().pop_back();
}
