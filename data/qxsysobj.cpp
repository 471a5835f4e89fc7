// Named system objects, published to the language host's component lookup.
#include "data/qxsysobj.h"

#include <vector>

#include "qxfw/qxsystem.h"
#include "rtl/classes.h"

namespace {

struct TRegistry {
  TStringList Names;
  std::vector<TSystemObjectGetter> Getters;
};

TRegistry& Registry() {
  static TRegistry R;
  return R;
}

struct THookInstaller {
  THookInstaller() {
    qxfw::TSystemHooks& K = qxfw::SystemHooks();
    K.ClearGlobalObjects = [] { ClearSystemObjects(); };
    K.RegisterGlobalObject = [](const std::string& Name, std::function<TObject*()> Getter) {
      RegisterSystemObject(Name, std::move(Getter));
    };
    K.IsGlobalObjectName = [](const std::string& Name) { return IsSystemObjectName(Name); };
    K.FindGlobalObject = [](const std::string& Name) { return GetSystemObject(Name); };
  }
} const installer;

} // namespace

void RegisterSystemObject(const std::string& Name, TSystemObjectGetter Getter) {
  Registry().Names.Add(Name);
  Registry().Getters.push_back(Getter);
}

bool IsSystemObjectName(const std::string& Name) { return Registry().Names.IndexOf(Name) >= 0; }

TObject* GetSystemObject(const std::string& Name) {
  int I = Registry().Names.IndexOf(Name);
  if (I < 0) return nullptr;
  const TSystemObjectGetter& G = Registry().Getters[static_cast<size_t>(I)];
  return G ? G() : nullptr;
}

void ClearSystemObjects() {
  TRegistry& R = Registry();
  while (R.Names.Count() > 0) {
    R.Names.Delete(R.Names.Count() - 1);
    R.Getters.pop_back();
  }
}
