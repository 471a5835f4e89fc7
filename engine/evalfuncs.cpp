// Evaluation and system built-ins: choice, emptiness, the last of several
// values, parameter count, keys, waits, sounds and the memory answer.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "talvex/runtime.h"

namespace talvex::lib {
namespace {

// Answers argument i under its own type letter; a null value is answered as 'U' whatever type the
// argument reports.
void passArg(TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  SetResult(ctx, v, v ? ArgType(ctx, i) : 'U');
}

// Just a first byte of exactly 'T' picks argument 2. Null, 'F' and lower-case 't' all pick
// argument 3.
void Iif(TEngineContext* ctx) {
  const void* c = ArgValue(ctx, 1);
  passArg(ctx, c && *static_cast<const char*>(c) == 'T' ? 2 : 3);
}

void Empty(TEngineContext* ctx) {
  const void* v = ArgValue(ctx, 1);
  bool empty = false;
  // Null counts as empty for 'C' and 'P' but not for 'L', where an 'F' or 'f' must be present.
  // Type letters not listed are never empty.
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

// The count doubles as the index of the last argument, so three arguments answer the third. With
// none, the result is left untouched.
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
    // Clamped before the cast, because converting an out-of-range double to int is undefined: 2.7
    // gives 2, -5 gives -1, 5e6 gives 1000000.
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
  // Keeps the bell byte out of redirected error output.
  if (isatty(STDERR_FILENO)) {
    ssize_t ignored = write(STDERR_FILENO, "\a", 1);
    (void)ignored;
  }
}

// Sets the result from a host property answer (type letter before the data).
void resultFromProperty(TEngineContext* ctx, const char* v) {
  if (!v) {
    SetResult(ctx, nullptr, 'U');
    return;
  }
  // The host must place the type letter in the byte just before v. For 'p' and 'P' the data is the
  // object pointer itself, copied out bytewise because it may be unaligned.
  char t = v[-1];
  if (t == 'p' || t == 'P') {
    void* object = nullptr;
    std::memcpy(&object, v, sizeof object);
    SetResultObject(ctx, object);
  } else if (t == 'C' || t == 'N' || t == 'L' || t == 'D') {
    SetResult(ctx, v, t);
  } else {
    SetResult(ctx, nullptr, 'U');
  }
}

// "&": the value of a macro text, or of a member path on the object it gives.
void Macro(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "&()")) {
    SetResultText(ctx, "");
    return;
  }
  std::string src(ArgText(ctx, 1));
  std::string member = argPresent(ctx, 2) ? std::string(ArgText(ctx, 2)) : std::string();
  int top = StackTop(ctx);
  int32_t p = ExpRun(ctx, src.data(), '&');
  char t = p ? PlaceType(ctx, p) : 'U';
  const void* v = p ? PlaceValue(ctx, p) : nullptr;
  if (t == 'P' && v && !member.empty() && ctx->QX_ReadProperty) {
    void* object = const_cast<void*>(v);
    QXObject savedOwner = ctx->Owner;
    const char* answer = nullptr;
    size_t start = 0;
    // Follows the path one name at a time: "a.b.c" reads a, then b on the object a gave, then c on
    // that. A null or non-object answer ends the walk early and becomes the result.
    while (true) {
      size_t dot = member.find('.', start);
      std::string step = member.substr(start, dot == std::string::npos ? dot : dot - start);
      // Each read runs with the object as Owner; the caller's Owner is put back after the loop.
      ctx->Owner = object;
      answer = ctx->QX_ReadProperty(ctx, object, step.c_str());
      if (dot == std::string::npos || !answer || (answer[-1] != 'p' && answer[-1] != 'P')) break;
      std::memcpy(&object, answer, sizeof object);
      start = dot + 1;
    }
    ctx->Owner = savedOwner;
    resultFromProperty(ctx, answer);
  } else if (!p) {
    SetResult(ctx, nullptr, 'U');
  } else if (!(p < 0 && -p == ctx->TargetSlot)) {
    // Reached when the value is not already in the target slot, which ExpRun reports as the
    // negated slot number.
    if (t == 'C' && v) {
      std::string copy = static_cast<const char*>(v);
      SetResultText(ctx, copy);
    } else {
      SetResult(ctx, v, t);
    }
  }
  // Drops what the evaluation left above the entry height, unless that would cut off the target
  // slot: target 5, top 7, now 9 goes back to 7.
  if (StackTop(ctx) > top && top > ctx->TargetSlot) SetStackTop(ctx, top);
}

// TYPE: the type letter of an expression, evaluated without error reports.
void Type(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "TYPE")) {
    SetResultText(ctx, "");
    return;
  }
  std::string src(ArgText(ctx, 1));
  int top = StackTop(ctx);
  uint8_t saved = ctx->ReportErrors;
  uint16_t status1 = ctx->Status1, status2 = ctx->Status2;
  // With this at 0, RaiseFull returns at once, so a failing expression neither records an error
  // nor uses up a TRY handler.
  ctx->ReportErrors = 0;
  int32_t p = ExpRun(ctx, src.data(), '&');
  char t = p ? PlaceType(ctx, p) : 'U';
  ctx->ReportErrors = saved;
  // The expression may itself change the statuses, as RETURN does; restoring them keeps the
  // caller's flow intact.
  ctx->Status1 = status1;
  ctx->Status2 = status2;
  // Lower-case letters are folded, 'c' to 'C', except 'a', which stays distinct from 'A'.
  if (t >= 'a' && t <= 'z' && t != 'a') t = static_cast<char>(t - 32);
  if (t == 0) t = 'U';
  char letter[2] = {t, 0};
  // The letter is already held locally, so the evaluated value can go. Old top 4 with target 6
  // clears from 7.
  talvex::StackClear(ctx, top > ctx->TargetSlot ? top : ctx->TargetSlot + 1);
  SetResultText(ctx, letter);
  if (StackTop(ctx) > top && top > ctx->TargetSlot) SetStackTop(ctx, top);
}

void Memory(TEngineContext* ctx) {
  (void)ArgNumber(ctx, 1);
  SetResultNumber(ctx, 1024);
}

TALVEX_BUILTIN_NAMED("&", Macro);
TALVEX_BUILTIN(TYPE, Type);
TALVEX_BUILTIN(IF, Iif);
TALVEX_BUILTIN(IIF, Iif);
TALVEX_BUILTIN(EMPTY, Empty);
TALVEX_BUILTIN(VOID, Void);
TALVEX_BUILTIN(PCOUNT, Pcount);
TALVEX_BUILTIN(INKEY, Inkey);
TALVEX_BUILTIN(WAIT, Wait);
TALVEX_BUILTIN(TONE, Tone);
TALVEX_BUILTIN(MEMORY, Memory);

} // namespace
} // namespace talvex::lib
