// Library built-ins: LOAD a shared library, RELEASE it, CALL a procedure of it
// by name with a signature text, through the native call routine.
//
// Libraries are found safely: a name with a folder part is taken from the
// project's data folder (or the program's folder), never from the current
// folder; a bare name goes to the dynamic loader, which searches only the
// system's library folders. Handles are ids of the handle table, so a number
// a program makes up never reaches the loader.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "nativecall.h"
#include "rtl/handles.h"
#include "rtl/paths.h"
#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {
namespace {

constexpr int kLibraryKind = 0x4C4942; // handle table kind of loaded libraries
constexpr int kLoadError = 94;
constexpr int kFreeError = 95;
constexpr int kCallError = 96;
constexpr int kNoProcedure = 97;
constexpr size_t kMaxSignatureArgs = 20;
// Longest text read through a pointer a library procedure returns.
constexpr size_t kReturnedTextLimit = 65530;

std::mutex gLibrariesLock;

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool endsWithDll(const std::string& name) { return name.size() > 4 && lower(name.substr(name.size() - 4)) == ".dll"; }

// The folder a relative library path is taken from: the project's data
// folder when the host set one, else the folder of the running program.
std::string baseFolder(const TEngineContext* ctx) {
  if (ctx->DataPath && *ctx->DataPath) return ctx->DataPath;
  std::vector<char> buf(PATH_MAX + 1, 0);
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n <= 0) return "/";
  std::string exe(buf.data(), size_t(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

// The names to try for a ".DLL" name: "lib<name>.so", then "<name>.so".
std::vector<std::string> soNames(const std::string& file) {
  std::string base = lower(file.substr(0, file.size() - 4));
  return {"lib" + base + ".so", base + ".so"};
}

void* openLibrary(const TEngineContext* ctx, const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> files = endsWithDll(file) ? soNames(file) : std::vector<std::string>{file};
  for (const std::string& f : files) {
    void* h = nullptr;
    if (folder.empty()) {
      h = dlopen(f.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
      std::string full = ResolvePath(folder + f, folder[0] == '/' ? std::string() : baseFolder(ctx));
      if (!full.empty() && full[0] != '/') continue;
      h = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (h) return h;
  }
  return nullptr;
}

void Load(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "LOAD")) {
    SetResultNumber(ctx, -1);
    return;
  }
  std::string name(ArgText(ctx, 1));
  if (name.find('.') == std::string::npos) name += ".DLL";
  void* h = name.empty() ? nullptr : openLibrary(ctx, name);
  if (!h) {
    RaiseError(ctx, kLoadError, name.c_str());
    SetResultNumber(ctx, 0);
    return;
  }
  std::lock_guard<std::mutex> hold(gLibrariesLock);
  int32_t id = THandleTable::Instance().IdOf(h);
  if (id && THandleTable::Instance().KindOf(id) == kLibraryKind) {
    dlclose(h); // loaded twice: one handle, one reference
  } else {
    id = THandleTable::Instance().AddPointer(h, kLibraryKind);
  }
  SetResultNumber(ctx, id);
}

void* findLibrary(double handle) {
  if (!(handle >= 1 && handle <= INT32_MAX)) return nullptr;
  return THandleTable::Instance().Find(int32_t(handle), kLibraryKind);
}

void Release(TEngineContext* ctx) {
  double handle = ArgCount(ctx) >= 1 ? ArgNumber(ctx, 1) : 0;
  if (!(handle >= 1)) {
    SetResultNumber(ctx, 0);
    return;
  }
  bool freed = false;
  {
    std::lock_guard<std::mutex> hold(gLibrariesLock);
    void* h = findLibrary(handle);
    freed = h && dlclose(h) == 0;
    if (freed) THandleTable::Instance().Remove(int32_t(handle));
  }
  if (!freed) RaiseError(ctx, kFreeError, "");
  SetResultNumber(ctx, freed ? 1 : 0);
}

void setCallResult(TEngineContext* ctx, char resultType, int32_t number, const char* text) {
  if (resultType == '*') {
    SetResult(ctx, text ? text : "", 'C', text ? uint32_t(strnlen(text, kReturnedTextLimit)) : 0);
    return;
  }
  double v = resultType == 'C' ? double(int8_t(number)) : resultType == 'I' ? double(int16_t(number)) : number;
  SetResultNumber(ctx, v);
}

void Call(TEngineContext* ctx) {
  double handle = ArgCount(ctx) >= 1 ? ArgNumber(ctx, 1) : 0;
  void* library = nullptr;
  {
    std::lock_guard<std::mutex> hold(gLibrariesLock);
    library = findLibrary(handle);
  }
  if (!library) {
    RaiseError(ctx, kCallError, "Handle Not Found");
    return;
  }
  const char* proc = ArgType(ctx, 2) == 'C' ? ArgCText(ctx, 2) : nullptr;
  if (!proc || !*proc) {
    RaiseError(ctx, kCallError, "Module Not Define");
    return;
  }
  const char* sig = ArgType(ctx, 3) == 'C' ? ArgCText(ctx, 3) : nullptr;
  if (!sig || !*sig) {
    RaiseError(ctx, kCallError, "Argment Not Define");
    return;
  }
  void* address = dlsym(library, proc);
  if (!address) {
    RaiseError(ctx, kNoProcedure, proc);
    return;
  }
  int convention = sig[0] >= '1' && sig[0] <= '4' ? sig[0] - '0' : 5;
  // Every convention is the platform's one C convention here.
  if (convention > kNativeConventionLast) convention = kNativeConventionFirst;
  char resultType = sig[1];
  std::string_view types = resultType ? std::string_view(sig + 2) : std::string_view();
  if (types.size() > kMaxSignatureArgs) types = types.substr(0, kMaxSignatureArgs);
  // An argument the signature names but the call does not pass is refused
  // rather than made up.
  if (ArgCount(ctx) - 3 < int(types.size())) {
    RaiseError(ctx, kCallError, "Parameters Mismatch");
    return;
  }
  std::vector<NativeArg> args;
  for (size_t k = 0; k < types.size(); ++k) {
    int i = int(k) + 4;
    switch (types[k]) {
      case '*': {
        const void* v = ArgValue(ctx, i);
        args.push_back({kNativeTextPointer, reinterpret_cast<uintptr_t>(v)});
        break;
      }
      case 'C': args.push_back({kNativeChar, uintptr_t(intptr_t(int8_t(argInteger(ctx, i))))}); break;
      case 'I': args.push_back({kNativeShort, uintptr_t(intptr_t(int16_t(argInteger(ctx, i))))}); break;
      case 'L': args.push_back({kNativeLong, uintptr_t(intptr_t(int32_t(argInteger(ctx, i))))}); break;
      default: RaiseError(ctx, kCallError, "Parameters Mismatch"); return;
    }
  }
  int32_t number = 0;
  char* text = nullptr;
  NativeArg result = resultType == '*' ? NativeArg{kNativeTextPointer, reinterpret_cast<uintptr_t>(&text)}
                                       : NativeArg{kNativeLong, reinterpret_cast<uintptr_t>(&number)};
  NativeCallStatus status = NativeCall(address, convention, result, int(args.size()), args.data());
  if (status != NativeCallStatus::Called) {
    RaiseError(ctx, kCallError, "Except Error");
    number = 0;
    text = nullptr;
  }
  setCallResult(ctx, resultType, number, text);
}

TALVEX_BUILTIN(LOAD, Load);
TALVEX_BUILTIN(RELEASE, Release);
TALVEX_BUILTIN(CALL, Call);

} // namespace
} // namespace talvex::lib
