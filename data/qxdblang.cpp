// The data layer's view of the command language and of the user manager.
#include "data/qxdblang.h"

#include "data/qxdb.h"
#include "data/qxdbrights.h"
#include "host/qxkernelerror.h"

namespace {
// Holds the installed language and user manager as plain pointers that it never frees, and runs
// macro source through the language. RunWith makes the context dataset current and, if the
// context's owner keeps work areas, puts the previous one back after success, abort or error.
IQXLanguage* gLanguage = nullptr;
IQXUserManager* gUserManager = nullptr;
} // namespace

IQXLanguage* SetDataLanguage(IQXLanguage* Language) {
  IQXLanguage* Previous = gLanguage;
  gLanguage = Language;
  return Previous;
}
IQXLanguage* GetDataLanguage() { return gLanguage; }
void SetDataUserManager(IQXUserManager* Manager) { gUserManager = Manager; }
IQXUserManager* GetDataUserManager() { return gUserManager; }

void RaiseKernelError(int Number) { throw qxhost::EQXKernelException(Number); }

void TQXDataMacro::SetSource(const std::string& Value) {
  std::string T = Trim(Value);
  // Setting the same source again keeps the last result.
  if (T == FSource) return;
  FSource = T;
  FResult = {};
}

bool TQXDataMacro::RunWith(TQXDataset* Context, TQXRunMode Mode) {
  FResult = {};
  // Empty source counts as success with a cleared result; a missing language fails with 'U'.
  if (FSource.empty()) return true;
  FResult.Letter = 'U';
  IQXLanguage* L = GetDataLanguage();
  if (!L) return false;
  TQXDataset* Previous = Context ? Context->MakeCurrent() : nullptr;
  auto* Owner = Context ? dynamic_cast<IQXWorkAreaOwner*>(Context->Owner()) : nullptr;
  bool Ok = true;
  try {
    FResult = L->Run(FSource, Mode, Context);
  } catch (const EAbort&) {
    // An abort must reach the caller, whereas other exceptions become a failed run.
    if (Owner) Owner->SwapCurrentDataSet(Previous);
    throw;
  } catch (...) {
    FResult = {'U', ""};
    Ok = false;
  }
  if (Owner) Owner->SwapCurrentDataSet(Previous);
  if (FResult.Letter == 0) FResult.Letter = 'U';
  return Ok && FResult.Letter != 'E';
}

bool TQXDataMacro::ExecuteWith(TQXDataset* Context) { return RunWith(Context, TQXRunMode::Execute); }

bool TQXDataMacro::ExecuteWatchWith(TQXDataset* Context) { return RunWith(Context, TQXRunMode::Evaluate); }
