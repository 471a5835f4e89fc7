// The real engine library, loaded for a test, with a context whose host slots
// record compile results and errors. Each TTestEngine starts one instance and
// stops it again, so the next one reads its definitions text anew.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "talvex/context.h"

namespace hosttest {

struct TEngineLibrary {
  void* handle = nullptr;
  newthread_t newthread = nullptr;
  delthread_t delthread = nullptr;
  static TEngineLibrary& Get() {
    static TEngineLibrary lib = [] {
      TEngineLibrary l;
      l.handle = dlopen(TALVEX_SO, RTLD_NOW | RTLD_LOCAL);
      if (!l.handle) throw std::runtime_error(dlerror());
      l.newthread = reinterpret_cast<newthread_t>(dlsym(l.handle, "newthread"));
      l.delthread = reinterpret_cast<delthread_t>(dlsym(l.handle, "delthread"));
      return l;
    }();
    return lib;
  }
};

class TTestEngine {
 public:
  explicit TTestEngine(const std::string& definitions) : defs_(definitions) {
    ctx_ = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx_->InterfaceNo = kTalvexInterfaceNo;
    ctx_->InstanceName = "TEST";
    ctx_->Definitions = defs_.c_str();
    ctx_->QX_AddCompileResult = AddCompileResult;
    ctx_->QX_ShowError = ShowError;
    ctx_->QX_Printf = Printf;
    current_ = this;
    TEngineLibrary::Get().newthread(ctx_);
  }
  ~TTestEngine() {
    TEngineLibrary::Get().delthread(ctx_);
    std::free(ctx_);
    current_ = nullptr;
  }
  TTestEngine(const TTestEngine&) = delete;
  TTestEngine& operator=(const TTestEngine&) = delete;

  TEngineContext* Context() { return ctx_; }
  // The compiled text of one procedure of the form F.
  std::string Compile(const std::string& source) {
    compileErrors.clear();
    return ctx_->ENG_qxintcompile(ctx_, source.c_str(), "F");
  }
  // Evaluates an expression: its type letter and value as text.
  std::string Eval(const std::string& expression) {
    std::string text = expression;
    void* out = nullptr;
    char letter = ctx_->ENG_qxexpr(ctx_, text.data(), '&', &out, "F", nullptr);
    std::string value;
    if (out && (letter == 'C' || letter == 'D')) value = static_cast<const char*>(out);
    return std::string(1, letter) + " " + value;
  }

  std::vector<std::string> compileErrors; // "code@line text"
  std::vector<std::string> errors;        // "code text"
  std::vector<std::string> printed;

 private:
  static void AddCompileResult(TEngineContext*, int32_t code, int32_t line, const char* text) {
    current_->compileErrors.push_back(std::to_string(code) + "@" + std::to_string(line) + " " + text);
  }
  static void ShowError(TEngineContext*, int32_t code, const char* text, const char*, QXObject, QXObject, QXObject) {
    current_->errors.push_back(std::to_string(code) + " " + text);
  }
  static void Printf(TEngineContext*, const char* text) { current_->printed.push_back(text); }

  std::string defs_;
  TEngineContext* ctx_ = nullptr;
  static inline TTestEngine* current_ = nullptr;
};

} // namespace hosttest
