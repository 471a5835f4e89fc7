// The real engine library, loaded for a test, with a context whose host slots
// record compile results and errors.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "qx/testsupport.h"
#include "talvex/context.h"

namespace hosttest {

// The engine reads its definitions once per load of the library, so each test
// engine loads a copy of its own (the same file would be loaded only once).
class TEngineLibrary {
 public:
  TEngineLibrary() {
    std::string path = dir_ / "libtalvex32.so";
    std::filesystem::copy_file(TALVEX_SO, path);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(dlerror());
    newthread = reinterpret_cast<newthread_t>(dlsym(handle_, "newthread"));
    delthread = reinterpret_cast<delthread_t>(dlsym(handle_, "delthread"));
    if (!newthread || !delthread) throw std::runtime_error("engine exports missing");
  }
  ~TEngineLibrary() { dlclose(handle_); }
  TEngineLibrary(const TEngineLibrary&) = delete;
  TEngineLibrary& operator=(const TEngineLibrary&) = delete;
  newthread_t newthread = nullptr;
  delthread_t delthread = nullptr;

 private:
  qx::test::ScratchDir dir_{"hostengine"};
  void* handle_ = nullptr;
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
    ctx_->QX_GetProgram = NoProgram;
    current_ = this;
    library_.newthread(ctx_);
  }
  ~TTestEngine() {
    library_.delthread(ctx_);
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
  // Compiles the source as the procedure F.P and runs it; answers what it
  // printed, a line each.
  std::vector<std::string> Run(const std::string& source) {
    program_ = Compile(source);
    printed.clear();
    ctx_->ENG_qxintrun(ctx_, "P", program_.c_str(), "F", nullptr);
    program_.clear();
    return printed;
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
  // The procedure F.P while Run runs it; nothing else exists.
  static const char* NoProgram(TEngineContext*, const char* form, const char* proc, int32_t) {
    if (std::string(form) == "F" && std::string(proc) == "P") return current_->program_.c_str();
    return "";
  }

  TEngineLibrary library_;
  std::string program_;
  std::string defs_;
  TEngineContext* ctx_ = nullptr;
  static inline TTestEngine* current_ = nullptr;
};

} // namespace hosttest
