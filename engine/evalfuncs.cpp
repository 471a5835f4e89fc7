// Evaluation and system built-ins: choice, emptiness, the last of several
// values, parameter count, keys, waits, sounds and the memory answer.
#include <unistd.h>

#include <cmath>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "talvex/runtime.h"

namespace talvex::lib {
namespace {

void passArg(TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  SetResult(ctx, v, v ? ArgType(ctx, i) : 'U');
}

void Iif(TEngineContext* ctx) {
  const void* c = ArgValue(ctx, 1);
  passArg(ctx, c && *static_cast<const char*>(c) == 'T' ? 2 : 3);
}

void Empty(TEngineContext* ctx) {
  const void* v = ArgValue(ctx, 1);
  bool empty = false;
  switch (ArgType(ctx, 1)) {
    case 'C': empty = !v || isBlank(static_cast<const char*>(v)); break;
    case 'N': empty = ArgNumber(ctx, 1) == 0; break;
    case 'D': empty = dateIsBlank(argDate(ctx, 1)); break;
    case 'L': empty = v && (*static_cast<const char*>(v) == 'F' || *static_cast<const char*>(v) == 'f'); break;
    case 'P': empty = v == nullptr; break;
    case 'U': empty = true; break;
    default: break;
  }
  SetResultLogical(ctx, empty);
}

void Void(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) return;
  passArg(ctx, ArgCount(ctx));
}

void Pcount(TEngineContext* ctx) {
  const TCallFrame* f = CurrentFrame(ctx);
  SetResultNumber(ctx, f ? f->argCount : 0);
}

void Inkey(TEngineContext* ctx) {
  int seconds = -1;
  if (argPresent(ctx, 1)) {
    double d = ArgNumber(ctx, 1);
    seconds = std::isfinite(d) ? static_cast<int>(std::trunc(std::fmax(-1, std::fmin(d, 1e6)))) : -1;
  }
  int key = ctx->QX_InKey ? ctx->QX_InKey(ctx, seconds) : 0;
  SetResultNumber(ctx, key);
}

void Wait(TEngineContext* ctx) {
  if (ctx->QX_Message) ctx->QX_Message(ctx, 67, nullptr, nullptr, 0, 0);
}

// The default beep: the terminal bell, when the engine runs on one.
void Tone(TEngineContext*) {
  if (isatty(STDERR_FILENO)) {
    ssize_t ignored = write(STDERR_FILENO, "\a", 1);
    (void)ignored;
  }
}

void Memory(TEngineContext* ctx) {
  (void)ArgNumber(ctx, 1);
  SetResultNumber(ctx, 1024);
}

TALVEX_BUILTIN(IF, Iif);
TALVEX_BUILTIN(IIF, Iif);
TALVEX_BUILTIN(EMPTY, Empty);
TALVEX_BUILTIN(VOID, Void);
TALVEX_BUILTIN(PCOUNT, Pcount);
TALVEX_BUILTIN(INKEY, Inkey);
TALVEX_BUILTIN(WAIT, Wait);
TALVEX_BUILTIN(TONE, Tone);
TALVEX_BUILTIN(MEMORY, Memory);

}  // namespace
}  // namespace talvex::lib
