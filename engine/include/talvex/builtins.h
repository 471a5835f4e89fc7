// The built-in table and the handler protocol.
//
// Every statement and every function call of compiled code names an entry of
// this table by its index. A handler is a plain function taking the context:
//
//   static void Alltrim(TEngineContext* ctx) {
//     if (!talvex::ArgCheck(ctx, 1, "C", "ALLTRIM")) return;
//     std::string_view s = talvex::ArgText(ctx, 1);
//     ...
//     talvex::SetResultText(ctx, trimmed);
//   }
//   TALVEX_BUILTIN(ALLTRIM, Alltrim);
//
// A handler reads its arguments through the argument view (ArgCount, and for
// i = 1..ArgCount the type letter ArgTypes[i] and value pointer ArgValues[i]:
// 'N' double*, 'C' zero-ended text, 'L' byte 'T'/'F', 'D' 8-character date
// text YYYYMMDD (blanks when empty) plus zero, 'A' TTokenList*, 'P'/'a' object
// pointer, 'U' undefined), sets at most one result through the result setter
// and raises numbered errors through RaiseError. An entry without a handler
// raises error 121 naming the entry when it is called.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "talvex/context.h"
#include "talvex/tokens.h"

#if defined(__GNUC__)
#define TALVEX_API __attribute__((visibility("default")))
#else
#define TALVEX_API
#endif

namespace talvex {

using TBuiltinHandler = void (*)(TEngineContext* ctx);

struct TBuiltinEntry {
  char name[11]; // upper case; names under 4 characters blank-padded to 4
  TBuiltinHandler handler;
  uint8_t argCount;  // most arguments fetched; 32 means variable
  char resultLetter; // 'V' none/any, 'C', 'N', 'L', 'D', 'P', 'X' decided by the handler
};

constexpr int kBuiltinCount = 268;
constexpr uint8_t kVariableArgs = 32;

// Table indices the compiler and executor use by number.
enum BuiltinIndex : int {
  kERROR = 0,
  kOPERATE = 1,
  kNONE = 2,
  kASSIGN = 3,
  kINTSAY = 4,
  kUSERFUN = 5,
  kINTGO = 6,
  kINTGOIF = 7,
  kINTCASE = 8,
  kRETURN = 9,
  kUSERMACRO = 10,
  kASET = 11,
  kUSERDLL = 14,
  kUSERMETHOD = 15,
  kARRAY = 16,
  kAREAD = 17,
  kMACRO = 18,
  kINTTRY = 223,
  kRAISEERR = 224,
};

// The table: kBuiltinCount entries followed by the end entry (blank result letter).
const TBuiltinEntry* BuiltinTable();
const TBuiltinEntry& Builtin(int index);

// Lookup by name as the compiler does it: a name of four or more characters
// matches the first entry beginning with it (ALLT finds ALLTRIM); shorter names
// match only the blank-padded entries. 0 (ERROR) when nothing matches.
int BuiltinLookup(std::string_view name);
// Index of the entry whose name is exactly `name`; -1 when none.
int BuiltinExactIndex(std::string_view name);
// The entry's name without its padding.
std::string BuiltinName(int index);

// Installs the handler for the entry named exactly `name` (case-insensitive).
// Answers false when no entry has that name. Used through TALVEX_BUILTIN from
// any file of the engine; a later registration replaces an earlier one.
TALVEX_API bool RegisterBuiltin(std::string_view name, TBuiltinHandler handler);

struct TBuiltinRegistrar {
  TBuiltinRegistrar(const char* name, TBuiltinHandler handler) { RegisterBuiltin(name, handler); }
};

#define TALVEX_BUILTIN_CAT2(a, b) a##b
#define TALVEX_BUILTIN_CAT(a, b) TALVEX_BUILTIN_CAT2(a, b)
// Registers `handler` for the table entry NAME (written as an identifier or a
// string: TALVEX_BUILTIN(ALLTRIM, fn), TALVEX_BUILTIN_NAMED("&", fn)).
#define TALVEX_BUILTIN(NAME, handler) TALVEX_BUILTIN_NAMED(#NAME, handler)
#define TALVEX_BUILTIN_NAMED(name, handler) \
  static const ::talvex::TBuiltinRegistrar TALVEX_BUILTIN_CAT(talvexBuiltin_, __LINE__)(name, handler)

// ---- Arguments of the running handler ----

inline int ArgCount(const TEngineContext* ctx) { return ctx->ArgCount; }
// 'U' for a position beyond ArgCount.
inline char ArgType(const TEngineContext* ctx, int i) {
  if (i < 1 || i > ctx->ArgCount || !ctx->ArgTypes) return 'U';
  return ctx->ArgTypes[i];
}
inline const void* ArgValue(const TEngineContext* ctx, int i) {
  if (i < 1 || i > ctx->ArgCount || !ctx->ArgValues) return nullptr;
  return ctx->ArgValues[i];
}
// The number of an 'N' argument; other letters read as a decimal number from their text.
double ArgNumberOfText(const TEngineContext* ctx, int i);
inline double ArgNumber(const TEngineContext* ctx, int i) {
  if (i >= 1 && i <= ctx->ArgCount && ctx->ArgTypes && ctx->ArgValues && ctx->ArgTypes[i] == 'N' && ctx->ArgValues[i]) {
    double d;
    std::memcpy(&d, ctx->ArgValues[i], sizeof d);
    return d;
  }
  return ArgNumberOfText(ctx, i);
}
// The text of a 'C' or 'D' argument; "" for other letters.
std::string_view ArgText(const TEngineContext* ctx, int i);
const char* ArgCText(const TEngineContext* ctx, int i);
// True for a logical 'T' (or 'Y').
bool ArgLogical(const TEngineContext* ctx, int i);
// The 8 characters of a 'D' argument ("        " for other letters).
std::string_view ArgDate(const TEngineContext* ctx, int i);
// The array of an 'A' argument; nil otherwise.
TTokenList* ArgArray(const TEngineContext* ctx, int i);
// The object of a 'P' or 'a' argument; nil otherwise.
void* ArgObject(const TEngineContext* ctx, int i);

// The argument check every built-in with a signature runs first: fewer than
// `minCount` arguments raises error 121 naming `name`; an argument present whose
// letter differs from the signature's letter for its position ('X' accepts any)
// raises error 91 naming `name`. Answers false after raising.
bool ArgCheck(TEngineContext* ctx, int minCount, const char* signature, const char* name);

// The entry being run (its table index) and its late-bound call name.
int RunningBuiltin(const TEngineContext* ctx);
const char* CallName(const TEngineContext* ctx);

// ---- Result setter ----

// Stores the handler's result into the target slot: 'N' data is double*, 'C'
// a zero-ended text (copied; `length` bytes when not 0), 'D' 8 date characters,
// 'L' a byte ('T'/'Y' true), 'A' a TTokenList* (kept), 'P' an object pointer
// (kept), 'M' a text taken over as is, 'X' stands for the entry's result letter.
TALVEX_API void SetResult(TEngineContext* ctx, const void* data, char letter, uint32_t length = 0);
void SetResultNumber(TEngineContext* ctx, double value);
void SetResultText(TEngineContext* ctx, std::string_view text);
void SetResultLogical(TEngineContext* ctx, bool value);
void SetResultDate(TEngineContext* ctx, std::string_view yyyymmdd);
void SetResultArray(TEngineContext* ctx, TTokenList* list);
void SetResultObject(TEngineContext* ctx, void* object);

// ---- Errors and evaluation ----

// Raises run-time error `code` with its two detail texts (either may be nil).
// Honours TRY handlers, ReportErrors and the abort state.
TALVEX_API void RaiseError(TEngineContext* ctx, int code, const char* text1, const char* text2 = nullptr);
// True while the instance is in the abort state.
bool InAbortState(const TEngineContext* ctx);

// Evaluates `code` (source text for mode '&', a TMacroHandle for 'H', a compiled list
// for 'A', a single operand otherwise) and answers its place: -n value-stack slot n, n variable n,
// 0 none. The value-stack top should be put back by the caller (see below).
TALVEX_API int32_t ExpRun(TEngineContext* ctx, void* code, char mode);
// Convenience forms that evaluate a macro text and put the stack back.
std::string EvalText(TEngineContext* ctx, std::string_view source, char* type = nullptr);
double EvalNumber(TEngineContext* ctx, std::string_view source);
bool EvalLogical(TEngineContext* ctx, std::string_view source);

// Number formatting of the engine: STR text with width 0 (the context's
// decimals, trailing zero decimals dropped).
std::string NumberText(const TEngineContext* ctx, double value);

} // namespace talvex
