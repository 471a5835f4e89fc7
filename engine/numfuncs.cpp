// Numeric functions and their built-in handlers.
#include "numfuncs.h"

#include <cmath>
#include <cstring>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {

double intNumber(double x) { return x > 0 ? std::floor(x + 1e-10) : std::ceil(x - 1e-10); }
double intAway(double x) { return x > 0 ? std::ceil(x) : std::floor(x); }

double roundAway(double x, double places) {
  double p = std::pow(10.0, std::trunc(places));
  if (!std::isfinite(x * p) || p == 0) return p == 0 ? 0 : x;
  return x >= 0 ? std::ceil(x * p - 1e-10) / p : std::floor(x * p + 1e-10) / p;
}

double roundDown(double x, double places) {
  double p = std::pow(10.0, std::trunc(places));
  if (!std::isfinite(x * p) || p == 0) return p == 0 ? 0 : x;
  return x >= 0 ? std::floor(x * p + 1e-10) / p : std::ceil(x * p - 1e-10) / p;
}

double modNumber(double a, double b) {
  a = std::trunc(a);
  b = std::trunc(b);
  if (b == 0 || !std::isfinite(a) || !std::isfinite(b)) return 0;
  return std::fmod(a, b);
}

namespace {

using Fn1 = double (*)(double);

void unary(TEngineContext* ctx, const char* name, Fn1 f) {
  if (!ArgCheck(ctx, 1, "N", name)) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, f(ArgNumber(ctx, 1)));
}

// Functions whose result is undefined for some arguments (square root of a
// negative number, logarithm of 0): error 80 naming the function, result 0.
void unaryChecked(TEngineContext* ctx, const char* name, Fn1 f) {
  if (!ArgCheck(ctx, 1, "N", name)) {
    SetResultNumber(ctx, 0);
    return;
  }
  double r = f(ArgNumber(ctx, 1));
  if (!std::isfinite(r)) {
    RaiseError(ctx, kErrNumber, name);
    r = 0;
  }
  SetResultNumber(ctx, r);
}

void binary(TEngineContext* ctx, const char* name, int minCount, double (*f)(double, double)) {
  if (!ArgCheck(ctx, minCount, "NN", name)) {
    SetResultNumber(ctx, 0);
    return;
  }
  double b = argPresent(ctx, 2) ? ArgNumber(ctx, 2) : 0;
  SetResultNumber(ctx, f(ArgNumber(ctx, 1), b));
}

void Abs(TEngineContext* ctx) {
  unary(ctx, "ABS", [](double x) { return std::fabs(x); });
}
void Int(TEngineContext* ctx) { unary(ctx, "INT", intNumber); }
void Inta(TEngineContext* ctx) { unary(ctx, "INTA", intAway); }
void Round(TEngineContext* ctx) { binary(ctx, "ROUND", 1, roundNumber); }
void Rounda(TEngineContext* ctx) { binary(ctx, "ROUNDA", 2, roundAway); }
void Roundd(TEngineContext* ctx) { binary(ctx, "ROUNDD", 2, roundDown); }
void Mod(TEngineContext* ctx) { binary(ctx, "MOD", 2, modNumber); }
void Pow(TEngineContext* ctx) {
  binary(ctx, "POW", 2, [](double x, double y) { return std::pow(x, y); });
}
void Sqrt(TEngineContext* ctx) {
  unaryChecked(ctx, "SQRT", [](double x) { return std::sqrt(x); });
}
void Exp(TEngineContext* ctx) {
  unary(ctx, "EXP", [](double x) { return std::exp(x); });
}
void Log(TEngineContext* ctx) {
  unaryChecked(ctx, "LOG", [](double x) { return std::log(x); });
}

// MAX and MIN answer one of the two values with the first one's type.
void maxMin(TEngineContext* ctx, bool isMax) {
  char t = ArgType(ctx, 1);
  bool second = false;
  switch (t) {
    case 'N': {
      double a = ArgNumber(ctx, 1), b = ArgNumber(ctx, 2);
      second = isMax ? !(a >= b) : a > b;
      if (second && ArgType(ctx, 2) != 'N') {
        SetResultNumber(ctx, b);
        return;
      }
      break;
    }
    case 'C': {
      if (!argPresent(ctx, 1) || !argPresent(ctx, 2)) {
        SetResultText(ctx, "");
        return;
      }
      int c = std::string_view(ArgText(ctx, 1)).compare(ArgText(ctx, 2));
      second = isMax ? c < 0 : c > 0;
      if (second && ArgType(ctx, 2) != 'C') {
        SetResultText(ctx, "");
        return;
      }
      break;
    }
    case 'D': {
      int32_t a = dayNumber(argDate(ctx, 1)), b = dayNumber(argDate(ctx, 2));
      second = isMax ? a < b : b < a;
      if (second) {
        SetResultDate(ctx, argDate(ctx, 2));
        return;
      }
      SetResultDate(ctx, argDate(ctx, 1));
      return;
    }
    default: return; // no result
  }
  int i = second ? 2 : 1;
  SetResult(ctx, ArgValue(ctx, i), t);
}
void Max(TEngineContext* ctx) { maxMin(ctx, true); }
void Min(TEngineContext* ctx) { maxMin(ctx, false); }

TALVEX_BUILTIN(ABS, Abs);
TALVEX_BUILTIN(INT, Int);
TALVEX_BUILTIN(INTA, Inta);
TALVEX_BUILTIN(ROUND, Round);
TALVEX_BUILTIN(ROUNDA, Rounda);
TALVEX_BUILTIN(ROUNDD, Roundd);
TALVEX_BUILTIN(MOD, Mod);
TALVEX_BUILTIN(POW, Pow);
TALVEX_BUILTIN(SQRT, Sqrt);
TALVEX_BUILTIN(EXP, Exp);
TALVEX_BUILTIN(LOG, Log);
TALVEX_BUILTIN(MAX, Max);
TALVEX_BUILTIN(MIN, Min);

} // namespace
} // namespace talvex::lib
