// Database managers, the registry of server driver classes and the safe-call
// errors that carry an exception across a driver method as a status.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdbintf.h"
#include "rtl/comobj.h"
#include "rtl/sysutils.h"

// A driver failure is raised again on the caller's side as EOleException (rtl/comobj.h).

// The failure statuses the safe-call conversion answers.
constexpr TQXStatus QX_E_UNEXPECTED = static_cast<TQXStatus>(0x8000FFFF);
constexpr TQXStatus QX_E_NOTIMPL = static_cast<TQXStatus>(0x80004001);

// The calling thread's error record: what the last failed driver call left.
struct TQXErrorInfo {
  std::string Guid;
  std::string Source;
  std::string Description;
  std::string HelpFile;
  int HelpContext = 0;
};
void SetQXErrorInfo(const TQXErrorInfo* Info); // nil clears it
bool GetQXErrorInfo(TQXErrorInfo& Info);       // false (and empty Info) when there is none; clears it

// Driver side: turns the exception in flight into a status and an error record
// (the class name travels behind the marker #1 #2 #3 when it is registered).
TQXStatus HandleSafeCallException(std::exception_ptr E, const std::string& IID);

// Runs Body; any exception becomes the failure status of interface IID.
template <class F>
TQXStatus QXSafeCall(const char* IID, F&& Body) {
  try {
    Body();
    return 0;
  } catch (...) { return HandleSafeCallException(std::current_exception(), IID); }
}

// Caller side: a failed status raises again, as the registered class named in
// the error record (EAbort stays a silent abort), else as EOleException.
[[noreturn]] void QXRaiseStatus(TQXStatus Status);
inline void QXCheck(TQXStatus Status) {
  if (Status != 0) QXRaiseStatus(Status);
}
// Registers an exception class for the round trip (EAbort is registered from the start).
using TQXRaiseProc = void (*)(const std::string& Message, int HelpContext);
void RegisterSafeCallExceptionClass(const std::string& ClassName, TQXRaiseProc Raise);
bool IsSafeCallExceptionClass(const std::string& ClassName);

class TQXDBDatabaseManager;
using TQXServerFactory = std::function<std::unique_ptr<TQXDBDatabaseServer>(TQXDBDatabaseManager* Manager)>;
// Registers a server driver class under the name its class answers ("BDE Server").
void RegisterDatabaseServerClass(const std::string& ServerName, TQXServerFactory Factory);
void UnregisterDatabaseServerClass(const std::string& ServerName);

// The database manager of one computer (only the local one exists): it makes
// the server drivers and keeps them while it lives. The windows working on
// it register as its client references.
class TQXDBDatabaseManager : public TQXDBClientReferences {
 public:
  TQXDBDatabaseManager() = default;
  ~TQXDBDatabaseManager();
  TQXDBDatabaseManager(const TQXDBDatabaseManager&) = delete;
  TQXDBDatabaseManager& operator=(const TQXDBDatabaseManager&) = delete;

  // Status methods; the remote operations are not implemented.
  TQXStatus OpenDatabaseServer(int32_t A, int32_t& X);
  TQXStatus CloseDatabaseServer(int32_t& X);
  TQXStatus RegisterServer(int32_t A, int32_t& X);
  TQXStatus UnregisterServer(int32_t A, int32_t& X);
  TQXStatus GetComputerName(std::string& Name);
  TQXStatus GetServerNames(Variant& Names);
  TQXStatus GetServerCount(int32_t& Count);
  TQXStatus GetDescription(std::string& Text);
  TQXStatus IsServerClassRegistered(const std::string& Name, TQXBool16& Registered);

  // The server of that name, made on first use; "" and "BDEDataSet" mean the
  // first active server (or the first registered class). Raises
  // "No such a database server: %s" for an unknown name.
  TQXDBDatabaseServer* GetServer(const std::string& Name);
  TQXDBDatabaseServer* GetDefaultServer() { return GetServer(""); }
  // GetServer(Name), falling back to the default; the server found moves to the front.
  TQXDBDatabaseServer* GetServerOrDefault(const std::string& Name);
  int ServerCount() const { return static_cast<int>(FServers.size()); }
  // Frees every server (the manager becomes inactive).
  void CloseServers();

 private:
  std::vector<std::unique_ptr<TQXDBDatabaseServer>> FServers;
};

// The manager of a computer (empty: the local one); made on first use. A
// non-empty name raises "Out Process Database Server not Supported yet!".
TQXDBDatabaseManager* GetDatabaseManager(const std::string& ComputerName);
TQXDBDatabaseManager* GetDefaultDatabaseManager();
TQXDBDatabaseManager* GetDatabaseManagerOrDefault(const std::string& ComputerName);
// Start-up binding of the default server; false (and the error shown once) when none.
bool InitDatabaseServer(std::string& ComputerName, std::string& ServerName, std::string& CurrentDatabase);
// Frees the managers and their servers (finalisation; tests).
void FreeDatabaseManagers();
// Where InitDatabaseServer shows its failure; the message dialogs by default.
void SetDatabaseErrorPresenter(std::function<void(const std::string& Text)> Show);
// Forgets a remembered InitDatabaseServer failure (tests).
void ResetDatabaseServerInit();
