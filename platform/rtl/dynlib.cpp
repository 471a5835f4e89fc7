#include "rtl/dynlib.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

TDynLib::~TDynLib() { Unload(); }

bool TDynLib::Load(const std::string& AbsolutePath) {
  Unload();
  if (AbsolutePath.empty() || AbsolutePath[0] != '/') {
    FLastError = "Library path is not absolute: " + AbsolutePath;
    return false;
  }
  FHandle = dlopen(AbsolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* E = dlerror();
    FLastError = E ? E : "cannot load " + AbsolutePath;
    return false;
  }
  FPath = AbsolutePath;
  FLastError.clear();
  return true;
}

void TDynLib::Unload() {
  if (FHandle) dlclose(FHandle);
  FHandle = nullptr;
  FPath.clear();
}

void* TDynLib::Symbol(const std::string& Name) const {
  if (!FHandle) return nullptr;
  dlerror();
  void* P = dlsym(FHandle, Name.c_str());
  if (!P) {
    const char* E = dlerror();
    FLastError = E ? E : "symbol not found: " + Name;
  }
  return P;
}

std::string ExecutableDir() {
  char Buf[PATH_MAX];
  ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  if (N <= 0) return "";
  std::string P(Buf, N);
  size_t Slash = P.rfind('/');
  return Slash == std::string::npos ? "" : P.substr(0, Slash + 1);
}
