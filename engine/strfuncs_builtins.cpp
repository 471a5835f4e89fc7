// Built-in handlers of the string functions.
#include <cstring>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "talvex/runtime.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {
namespace {

using Unary = std::string (*)(std::string_view);

template <Unary F>
void textUnary(TEngineContext* ctx, const char* name) {
  if (!ArgCheck(ctx, 1, "C", name)) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, F(ArgText(ctx, 1)));
}

void Alltrim(TEngineContext* ctx) { textUnary<trimBoth>(ctx, "ALLTRIM"); }
void Ltrim(TEngineContext* ctx) { textUnary<trimLeft>(ctx, "LTRIM"); }
void Trim(TEngineContext* ctx) { textUnary<trimRight>(ctx, "TRIM"); }
void Upper(TEngineContext* ctx) { textUnary<upperAscii>(ctx, "UPPER"); }
void Lower(TEngineContext* ctx) { textUnary<lowerAscii>(ctx, "LOWER"); }
void Descend(TEngineContext* ctx) { textUnary<descend>(ctx, "DESCEND"); }

void Len(TEngineContext* ctx) {
  double n = 0;
  switch (ArgType(ctx, 1)) {
    case 'A':
      if (TTokenList* a = ArgArray(ctx, 1)) n = a->Count();
      break;
    case 'a':
      if (ctx->QX_GetArrayCount) n = ctx->QX_GetArrayCount(ctx, ArgObject(ctx, 1));
      break;
    default: n = static_cast<double>(ArgText(ctx, 1).size()); break;
  }
  SetResultNumber(ctx, n);
}

void Asc(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "ASC")) {
    SetResultNumber(ctx, 0);
    return;
  }
  std::string_view s = ArgText(ctx, 1);
  SetResultNumber(ctx, s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

void Chr(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "CHR")) {
    SetResultText(ctx, "");
    return;
  }
  char c = static_cast<char>(argInteger(ctx, 1) & 0xFF);
  SetResultText(ctx, std::string_view(&c, c ? 1 : 0));
}

void Space(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "SPACE")) {
    SetResultText(ctx, "");
    return;
  }
  double n = ArgNumber(ctx, 1);
  TextError err;
  std::string r = n > 0 ? replicate(" ", n, err) : std::string();
  raiseText(ctx, err);
  SetResultText(ctx, r);
}

void Replicate(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CN", runningName(ctx, "REPLICATE"))) {
    SetResultText(ctx, "");
    return;
  }
  TextError err;
  std::string r = replicate(ArgText(ctx, 1), ArgNumber(ctx, 2), err);
  raiseText(ctx, err);
  SetResultText(ctx, r);
}

void Substr(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CNN", "SUBSTR")) {
    SetResultText(ctx, "");
    return;
  }
  bool haveLen = argPresent(ctx, 3);
  SetResultText(ctx, substr(ArgText(ctx, 1), ArgNumber(ctx, 2), haveLen ? ArgNumber(ctx, 3) : 0, haveLen));
}

void Csubstr(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CNN", "CSUBSTR")) {
    SetResultText(ctx, "");
    return;
  }
  bool haveLen = argPresent(ctx, 3);
  TextError err;
  std::string r = csubstr(ArgText(ctx, 1), ArgNumber(ctx, 2), haveLen ? ArgNumber(ctx, 3) : 0, haveLen, err);
  if (raiseText(ctx, err)) return; // no result is set
  SetResultText(ctx, r);
}

void Right(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CN", "RIGHT")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, rightPart(ArgText(ctx, 1), ArgNumber(ctx, 2)));
}

void searchHandler(TEngineContext* ctx, const char* name, bool fromRight) {
  if (!ArgCheck(ctx, 2, "CCN", name) || !argPresent(ctx, 1) || !argPresent(ctx, 2)) {
    SetResultNumber(ctx, 0);
    return;
  }
  double n = argPresent(ctx, 3) ? ArgNumber(ctx, 3) : 1;
  std::string_view search = ArgText(ctx, 1), text = ArgText(ctx, 2);
  SetResultNumber(ctx, fromRight ? ratPos(search, text, n) : atPos(search, text, n));
}
void At(TEngineContext* ctx) { searchHandler(ctx, "AT", false); }
void Rat(TEngineContext* ctx) { searchHandler(ctx, "RAT", true); }

void Stuff(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "CNNC", "STUFF")) {
    SetResultText(ctx, "");
    return;
  }
  TextError err;
  std::string r = stuff(ArgText(ctx, 1), ArgNumber(ctx, 2), ArgNumber(ctx, 3), ArgText(ctx, 4), err);
  raiseText(ctx, err);
  SetResultText(ctx, r);
}

void Strmid(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CN", "STRMID")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, strmid(ArgText(ctx, 1), ArgNumber(ctx, 2)));
}

void Strrepl(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CCC", runningName(ctx, "STRREPL"))) {
    SetResultText(ctx, "");
    return;
  }
  TextError err;
  std::string r = strrepl(ArgText(ctx, 1), ArgText(ctx, 2), ArgText(ctx, 3), err);
  raiseText(ctx, err);
  SetResultText(ctx, r);
}

void Str(TEngineContext* ctx) {
  if (!argPresent(ctx, 1)) {
    SetResultText(ctx, "");
    return;
  }
  int w = argPresent(ctx, 2) ? static_cast<int>(argInteger(ctx, 2)) : 0;
  int d = argPresent(ctx, 3) ? static_cast<int>(argInteger(ctx, 3)) : 0;
  bool overflow = false;
  std::string r = strNumber(ArgNumber(ctx, 1), w, d, ctx->Decimals, &overflow);
  if (overflow) RaiseError(ctx, kErrNumber, "STR()");
  SetResultText(ctx, r);
}

void Strzero(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "NNN", "STRZERO")) {
    SetResultText(ctx, "");
    return;
  }
  int d = argPresent(ctx, 3) ? static_cast<int>(argInteger(ctx, 3)) : 0;
  bool overflow = false;
  std::string r = strZero(ArgNumber(ctx, 1), static_cast<int>(argInteger(ctx, 2)), d, ctx->Decimals, &overflow);
  if (overflow) RaiseError(ctx, kErrNumber, "STR()");
  SetResultText(ctx, r);
}

void Transform(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "XC", "TRANSFORM")) {
    SetResultText(ctx, "");
    return;
  }
  if (!argPresent(ctx, 1)) {
    SetResultText(ctx, "");
    return;
  }
  PictureEnv env = pictureEnv(ctx);
  std::string r = ArgType(ctx, 1) == 'N' ? formatNumber(env, ArgNumber(ctx, 1), ArgText(ctx, 2), false)
                                         : formatText(env, argValueText(ctx, 1), ArgText(ctx, 2));
  raisePicture(ctx, env);
  SetResultText(ctx, r);
}

void Val(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "VAL")) {
    SetResultNumber(ctx, 0);
    return;
  }
  TextError err;
  double v = argPresent(ctx, 1) ? val(ArgText(ctx, 1), err) : 0;
  raiseText(ctx, err);
  SetResultNumber(ctx, v);
}

TALVEX_BUILTIN(ALLTRIM, Alltrim);
TALVEX_BUILTIN(LTRIM, Ltrim);
TALVEX_BUILTIN(TRIM, Trim);
TALVEX_BUILTIN(UPPER, Upper);
TALVEX_BUILTIN(LOWER, Lower);
TALVEX_BUILTIN(LEN, Len);
TALVEX_BUILTIN(ASC, Asc);
TALVEX_BUILTIN(CHR, Chr);
TALVEX_BUILTIN(SPACE, Space);
TALVEX_BUILTIN(REPLICATE, Replicate);
TALVEX_BUILTIN(CREPL, Replicate);
TALVEX_BUILTIN(SUBSTR, Substr);
TALVEX_BUILTIN(CSUBSTR, Csubstr);
TALVEX_BUILTIN(RIGHT, Right);
TALVEX_BUILTIN(AT, At);
TALVEX_BUILTIN(RAT, Rat);
TALVEX_BUILTIN(STUFF, Stuff);
TALVEX_BUILTIN(STRMID, Strmid);
TALVEX_BUILTIN(STRREPL, Strrepl);
TALVEX_BUILTIN(STRTRAN, Strrepl);
TALVEX_BUILTIN(DESCEND, Descend);
TALVEX_BUILTIN(STR, Str);
TALVEX_BUILTIN(STRZERO, Strzero);
TALVEX_BUILTIN(TRANSFORM, Transform);
TALVEX_BUILTIN(VAL, Val);

} // namespace
} // namespace talvex::lib
