// Shared pieces of the function library's built-in handlers: reading the
// arguments as simple values, the picture settings of the context and the
// error reports of the pure text operations.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "picture.h"
#include "strfuncs.h"
#include "talvex/builtins.h"
#include "talvex/context.h"

namespace talvex::lib {

// The name of the entry being run (for handlers shared by two names).
inline const char* runningName(const TEngineContext* ctx, const char* fallback) {
  static std::string name;
  name = BuiltinName(RunningBuiltin(ctx));
  return name.empty() ? fallback : name.c_str();
}

// A number argument cut toward zero and held within +-2e9 (NaN gives 0).
inline long long argInteger(const TEngineContext* ctx, int i) {
  double v = ArgNumber(ctx, i);
  if (!(v == v)) return 0;
  if (v > 2e9) return 2000000000LL;
  if (v < -2e9) return -2000000000LL;
  return static_cast<long long>(v);
}

// The argument is present with a value (not nil, not undefined).
inline bool argPresent(const TEngineContext* ctx, int i) {
  return ArgValue(ctx, i) != nullptr && ArgType(ctx, i) != 'U';
}

// A date argument's 8 characters; a shorter date text counts as blank.
inline std::string_view argDate(const TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  if (!v || ArgType(ctx, i) != 'D') return "        ";
  const char* p = static_cast<const char*>(v);
  if (strnlen(p, 8) < 8) return "        ";
  return std::string_view(p, 8);
}

// The text of the value for picture formatting: texts and dates as they are,
// logicals as their letter.
inline std::string argValueText(const TEngineContext* ctx, int i) {
  char t = ArgType(ctx, i);
  const void* v = ArgValue(ctx, i);
  if (!v) return {};
  if (t == 'C') return static_cast<const char*>(v);
  if (t == 'D') return std::string(argDate(ctx, i));
  if (t == 'L')
    return std::string(1, *static_cast<const char*>(v) == 'T' || *static_cast<const char*>(v) == 'Y' ? 'T' : 'F');
  return {};
}

// The property name of line `index` (0-based) of a host string list: '['
// followed by the index as four little-endian bytes.
inline std::string lineProperty(long long index) {
  uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(index));
  std::string p = "[";
  for (int k = 0; k < 4; ++k) p += static_cast<char>((v >> (8 * k)) & 0xFF);
  return p;
}

// A text answer of a host slot, copied before the host's buffer is reused.
inline void resultHostText(TEngineContext* ctx, const char* text) {
  SetResultText(ctx, text ? std::string_view(text) : std::string_view());
}
// An optional text argument: its text, or `fallback` when absent or not a text.
inline std::string optionalText(const TEngineContext* ctx, int i, const char* fallback) {
  return argPresent(ctx, i) && ArgType(ctx, i) == 'C' ? std::string(ArgText(ctx, i)) : std::string(fallback);
}
// The same, nil when absent.
inline const char* textOrNil(const TEngineContext* ctx, int i) {
  return argPresent(ctx, i) && ArgType(ctx, i) == 'C' ? ArgCText(ctx, i) : nullptr;
}
// An optional number argument cut to an integer, or `fallback` when absent.
inline int32_t optionalInt(const TEngineContext* ctx, int i, int32_t fallback) {
  return argPresent(ctx, i) ? int32_t(argInteger(ctx, i)) : fallback;
}

inline int contextPivot(const TEngineContext* ctx) { return ctx->Setting307; }
inline int contextDateType(const TEngineContext* ctx) {
  return ctx->DateType >= 1 && ctx->DateType <= 8 ? ctx->DateType : 1;
}

inline PictureEnv pictureEnv(const TEngineContext* ctx) {
  PictureEnv env;
  env.dateType = contextDateType(ctx);
  env.pivot = contextPivot(ctx);
  env.decimals = ctx->Decimals;
  env.lockKey.assign(ctx->DataLockKey, sizeof ctx->DataLockKey);
  return env;
}

inline void raisePicture(TEngineContext* ctx, const PictureEnv& env) {
  if (env.error) RaiseError(ctx, env.error, env.errorDetail.c_str());
}

inline bool raiseText(TEngineContext* ctx, const TextError& err) {
  if (!err.code) return false;
  RaiseError(ctx, err.code, err.detail.c_str());
  return true;
}

// Item k (1-based) of a comma-separated list; "" when there is none.
inline std::string listItem(std::string_view list, int k) {
  if (k < 1) return {};
  size_t b = 0;
  for (int i = 1; i < k; ++i) {
    size_t c = list.find(',', b);
    if (c == std::string_view::npos) return {};
    b = c + 1;
  }
  size_t e = list.find(',', b);
  return std::string(list.substr(b, e == std::string_view::npos ? e : e - b));
}

// The host's text of an engine message, or `fallback` when it has none.
inline std::string messageText(TEngineContext* ctx, int code, const char* fallback) {
  const char* t = ctx->QX_GetErrorText ? ctx->QX_GetErrorText(ctx, code) : nullptr;
  if (!t || !*t) return fallback;
  return t;
}

} // namespace talvex::lib
