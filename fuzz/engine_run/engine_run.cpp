// Compiles arbitrary text as a program and runs it: a statement budget through
// the debugger hook ends endless loops and deep recursion, the date, time and
// random numbers are fixed so that a finding replays, and nothing is printed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talvex/builtins.h"
#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

constexpr int kStatementBudget = 3000;
int gStatements = 0;
// Global because Program hands out a pointer into it during the run; it must not change until the
// run is over.
std::string gCompiled;

void Quiet(TEngineContext*, int32_t, const char*, const char*, int32_t, int32_t) {}
void QuietError(TEngineContext*, int32_t, const char*, const char*, QXObject, QXObject, QXObject) {}
void QuietCompile(TEngineContext*, int32_t, int32_t, const char*) {}
void QuietPrint(TEngineContext*, const char*) {}
int32_t NoKey(TEngineContext*, int32_t) { return 0; }
// Key 3 yields a date text and other keys an empty one, the same on each replay.
const char* ObjectText(TEngineContext*, intptr_t key) { return key == 3 ? "20240229" : ""; }
// Every procedure the program calls is the program itself.
const char* Program(TEngineContext*, const char*, const char*, int32_t) { return gCompiled.c_str(); }
// The first 3000 calls return 0 and the 3001st returns -1, which stops the program.
int32_t Budget(TEngineContext*, const char*, const char*, int32_t) { return ++gStatements > kStatementBudget ? -1 : 0; }

void FixedDate(TEngineContext* ctx) { talvex::SetResultDate(ctx, "20240229"); }
void FixedTime(TEngineContext* ctx) { talvex::SetResultText(ctx, "12:34:56"); }
// Agrees with the fixed time: 12 * 3600 + 34 * 60 + 56 is 45296, plus half a second.
void FixedSeconds(TEngineContext* ctx) { talvex::SetResultNumber(ctx, 45296.5); }
void FixedRandom(TEngineContext* ctx) { talvex::SetResultNumber(ctx, 7); }
void Silent(TEngineContext*) {}

// Returns a value only so that a static variable can be initialised from it, which makes the
// registration happen once per process.
bool RegisterFixedBuiltins() {
  talvex::RegisterBuiltinAt("DATE", FixedDate, 2);
  talvex::RegisterBuiltinAt("TIME", FixedTime, 2);
  talvex::RegisterBuiltinAt("SECONDS", FixedSeconds, 2);
  talvex::RegisterBuiltinAt("RANDOM", FixedRandom, 2);
  talvex::RegisterBuiltinAt("TONE", Silent, 2);
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool fixed = RegisterFixedBuiltins();
  static const std::string defs = talvex::DefaultDefinitionsText();
  (void)fixed;
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_Message = Quiet;
  ctx->QX_ShowError = QuietError;
  ctx->QX_AddCompileResult = QuietCompile;
  ctx->QX_Printf = QuietPrint;
  ctx->QX_InKey = NoKey;
  ctx->QX_GetObjectText = ObjectText;
  // Calls made by the program lead back to itself, so unknown names still run code and recursion
  // is exercised.
  ctx->QX_GetProgram = Program;
  ctx->QX_Debug = Budget;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "FUZZ";
  ctx->Definitions = defs.c_str();
  newthread(ctx);
  ctx->DebugFlags = 1;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The input is not zero-terminated, and the engine reads C strings, so the copy is cut at the
  // first zero byte.
  text = text.substr(0, text.find('\0'));
  gCompiled = ctx->ENG_qxintcompile(ctx, text.c_str(), "F");
  // The counter outlives a call. Without the reset, a later input would start with its budget
  // spent and stop at once, and a finding would depend on the inputs before it.
  gStatements = 0;
  ctx->ENG_qxintrun(ctx, "P", gCompiled.c_str(), "F", nullptr);
  delthread(ctx);
  std::free(ctx);
  return 0;
}
