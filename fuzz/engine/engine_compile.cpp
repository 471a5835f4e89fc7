// Feeds arbitrary text to the statement compiler, the loader and the
// expression evaluator. Programs are compiled, not run (they may loop).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {
// The engine reports through these callbacks, which drop everything so that malformed text
// produces no output.
void Quiet(TEngineContext*, int32_t, const char*, const char*, int32_t, int32_t) {}
void QuietError(TEngineContext*, int32_t, const char*, const char*, QXObject, QXObject, QXObject) {}
void QuietCompile(TEngineContext*, int32_t, int32_t, const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The context keeps a bare pointer into this string, so it is static and outlives each run.
  static std::string defs = talvex::DefaultDefinitionsText();
  // Zeroed memory leaves the callbacks not set below at null.
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_Message = Quiet;
  ctx->QX_ShowError = QuietError;
  ctx->QX_AddCompileResult = QuietCompile;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "FUZZ";
  ctx->Definitions = defs.c_str();
  newthread(ctx);
  std::string text(reinterpret_cast<const char*>(data), size);
  // The engine takes C strings, so the text ends at the first zero byte; without one it stays
  // whole.
  text = text.substr(0, text.find('\0'));
  std::string compiled = ctx->ENG_qxintcompile(ctx, text.c_str(), "F");
  TTokenList list(0);
  list.Load(compiled.c_str());
  // The loader gets the raw text too, not just well-formed compiler output.
  list.Load(text.c_str());
  void* out = nullptr;
  // A separate copy, as the evaluator is handed a writable buffer.
  std::string expr = text.substr(0, 200);
  ctx->ENG_qxexpr(ctx, expr.data(), '$', &out, "F", nullptr);
  delthread(ctx);
  std::free(ctx);
  return 0;
}
