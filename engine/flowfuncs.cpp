// Control-flow built-ins: jumps, the DO CASE state machine, the TRY handler
// stack, output of a value, RETURN, CASE, RAISEERR and PUBLIC. The handlers
// steer the executor through Status1.
#include <cmath>
#include <cstdio>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "interp.h"
#include "talvex/runtime.h"

namespace talvex::lib {

uint16_t JumpStatus(double target) {
  if (!std::isfinite(target) || target < 0) return 0;
  if (target >= kAbortStatus) return kAbortStatus;
  return static_cast<uint16_t>(target);
}

// The executor's run loop takes care of a jump onto an ENDTRY line. The
// executor does these two itself while they are the table's handlers.
void Intgo(TEngineContext* ctx) { ctx->Status1 = JumpStatus(ArgNumber(ctx, 1)); }

void Intgoif(TEngineContext* ctx) {
  const void* v = ArgValue(ctx, 1);
  if (v && *static_cast<const char*>(v) != 'T') ctx->Status1 = JumpStatus(ArgNumber(ctx, 2));
}

void Return(TEngineContext* ctx) {
  TCallFrame* f = CurrentFrame(ctx);
  if (f && f->resultSlot >= 1 && f->resultSlot < kValueStackSize) {
    ctx->TargetSlot = static_cast<uint16_t>(f->resultSlot);
    if (ArgCount(ctx) >= 1 && ArgValue(ctx, 1)) {
      if (Slot(ctx, f->resultSlot).value != ArgValue(ctx, 1))
        StackStore(ctx, ArgValue(ctx, 1), ArgType(ctx, 1), f->resultSlot);
    } else {
      const char t = 'T';
      StackStore(ctx, &t, 'L', f->resultSlot);
    }
    if (f->resultSlot >= StackTop(ctx)) SetStackTop(ctx, f->resultSlot + 1);
    // The result must outlive the release of the procedure's own slots.
    TVarStore* st = Store(ctx);
    if (st->stackBase <= f->resultSlot) st->stackBase = static_cast<uint8_t>(f->resultSlot + 1);
  }
  ctx->Status1 = kAbortStatus;
}

namespace {

constexpr size_t kCaseLevels = 255;

void Intcase(TEngineContext* ctx) {
  TCallFrame* f = CurrentFrame(ctx);
  std::string empty;
  std::string& state = f ? f->caseText : empty;
  int op = static_cast<int>(argInteger(ctx, 1) & 0xFF);
  switch (op) {
    case 1:
      if (state.size() < kCaseLevels)
        state += 'F';
      else
        state.back() = 'F';
      break;
    case 2:
      if (!state.empty()) state.pop_back();
      break;
    case 3:
      if (state.empty()) {
        ctx->Status1 = kAbortStatus;
      } else if (state.back() == 'F') {
        const void* c = ArgValue(ctx, 2);
        if (c && *static_cast<const char*>(c) == 'T')
          state.back() = 'T';
        else
          ctx->Status1 = JumpStatus(ArgNumber(ctx, 3));
      } else {
        ctx->Status1 = JumpStatus(ArgNumber(ctx, 4));
      }
      break;
    case 4:
      if (!state.empty() && state.back() == 'T') ctx->Status1 = JumpStatus(ArgNumber(ctx, 3));
      break;
    default: break;
  }
}

int fieldValue(std::string_view field) {
  int v = 0;
  for (char c : field)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

void Inttry(TEngineContext* ctx) {
  TCallFrame* f = CurrentFrame(ctx);
  if (!f) return;
  std::string& t = f->tryText;
  if (ArgNumber(ctx, 1) == 1) {
    while (t.size() >= 5 && fieldValue(std::string_view(t).substr(t.size() - 5)) == 0) t.resize(t.size() - 5);
    double handler = argPresent(ctx, 2) ? ArgNumber(ctx, 2) : 0;
    t += strNumber(handler, 5, 0, -1).substr(0, 5);
  } else if (t.size() >= 5) {
    t.resize(t.size() - 5);
  }
}

// Prints the fourth argument and those from the seventh on (a "?" list) as
// one line, separated by a blank; values of no printable type are left out.
void Intsay(TEngineContext* ctx) {
  if (!ctx->QX_Printf) return;
  std::string line;
  bool any = false;
  for (int i = 4; i <= ArgCount(ctx); i = i == 4 ? 7 : i + 1) {
    if (!ArgValue(ctx, i)) continue;
    std::string text;
    switch (ArgType(ctx, i)) {
      case 'C': text = ArgText(ctx, i); break;
      case 'L': text = *static_cast<const char*>(ArgValue(ctx, i)) == 'T' ? "T" : "F"; break;
      case 'D': text = dateToText(contextDateType(ctx), argDate(ctx, i), false); break;
      case 'N': text = strNumber(ArgNumber(ctx, i), 0, 0, ctx->Decimals); break;
      default: continue;
    }
    if (any) line += ' ';
    line += text;
    any = true;
  }
  if (any) ctx->QX_Printf(ctx, line.c_str());
}

void Case(TEngineContext* ctx) {
  int n = ArgCount(ctx) - 1;
  if (n < 1) return;
  double d = ArgNumber(ctx, 1);
  long long index = std::isfinite(d) ? static_cast<long long>(std::trunc(d)) : 0;
  if (index <= 0 || index >= 128 || index > n) index = 1;
  int i = static_cast<int>(index) + 1;
  SetResult(ctx, ArgValue(ctx, i), ArgValue(ctx, i) ? ArgType(ctx, i) : 'U');
}

void Raiseerr(TEngineContext* ctx) {
  int code = argPresent(ctx, 1) ? static_cast<int>(argInteger(ctx, 1)) : 0;
  std::string t1 = argPresent(ctx, 2) ? std::string(ArgText(ctx, 2)) : std::string();
  std::string t2 = argPresent(ctx, 3) ? std::string(ArgText(ctx, 3)) : std::string();
  RaiseError(ctx, code, t1.c_str(), ArgCount(ctx) >= 3 ? t2.c_str() : nullptr);
}

TALVEX_BUILTIN(INTGO, Intgo);
TALVEX_BUILTIN(INTGOIF, Intgoif);
TALVEX_BUILTIN(INTCASE, Intcase);
TALVEX_BUILTIN(INTTRY, Inttry);
TALVEX_BUILTIN(INTSAY, Intsay);
TALVEX_BUILTIN(RETURN, Return);
TALVEX_BUILTIN(CASE, Case);
TALVEX_BUILTIN(RAISEERR, Raiseerr);

} // namespace
} // namespace talvex::lib
