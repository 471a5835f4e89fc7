// Binding of the engine library and the shared answers of a console host.
#include "host/enginelib.h"

#include <cstring>

#include "rtl/sysutils.h"

namespace qxhost {

bool TEngineLibrary::Load(const std::string& Folder) {
  Unload();
  std::string dir = Folder.empty() ? ExecutableDir() : Folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (!FLib.Load(dir + kEngineLibraryName)) {
    FError = FLib.LastError();
    return false;
  }
  NewThread = reinterpret_cast<newthread_t>(FLib.Symbol("newthread"));
  DelThread = reinterpret_cast<delthread_t>(FLib.Symbol("delthread"));
  if (!NewThread || !DelThread) {
    FError = FLib.Path() + " lacks its exports";
    NewThread = nullptr;
    DelThread = nullptr;
    return false;
  }
  FError.clear();
  return true;
}

void TEngineLibrary::Unload() {
  NewThread = nullptr;
  DelThread = nullptr;
  FLib.Unload();
}

extern "C" intptr_t NeutralHostService() { return 0; }

namespace {
void FillRun(void* first, void* last) {
  for (auto* p = static_cast<void**>(first); p <= static_cast<void**>(last); ++p)
    if (!*p) *p = reinterpret_cast<void*>(&NeutralHostService);
}
} // namespace

void FillNeutralHostSlots(TEngineContext* Ctx) {
  FillRun(&Ctx->QX_GetObject, &Ctx->QX_DataAccess);
  FillRun(&Ctx->ENG_dberrrise, &Ctx->ENG_dbgetenv);
  FillRun(&Ctx->QX_AccGroup, &Ctx->QX_QxsList);
  Ctx->reserved1127 = nullptr;
  Ctx->reserved1583 = nullptr;
}

std::string EngineResultText(char Type, const void* Value) {
  if (!Value) return "";
  switch (Type) {
    case 'N': {
      double d;
      std::memcpy(&d, Value, sizeof d);
      return FloatToStr(d);
    }
    case 'L': {
      const char* s = static_cast<const char*>(Value);
      return *s ? std::string(1, *s) : std::string();
    }
    case 'C':
    case 'D': return static_cast<const char*>(Value);
    default: return "";
  }
}

} // namespace qxhost
