// Run-time errors: recording, TRY unwinding and the abort state.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "talvex/runtime.h"
#include "talvex/errorcodes.h"

namespace talvex {
namespace {

char* CopyText(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (!p) return nullptr;
  std::memcpy(p, text, n + 1);
  return p;
}

// Reads a 5-character handler field as a number (blanks read as 0).
int FieldValue(std::string_view field) {
  int v = 0;
  bool any = false;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      any = true;
    }
  }
  return any ? v : 0;
}

// Takes the innermost usable handler of a TRY text: trailing fields that read
// as 0 are dropped. Answers -1 when no field is usable; else the statement index,
// and blanks the used field.
int TakeHandler(std::string& tryText) {
  while (tryText.size() >= 5) {
    size_t at = tryText.size() - 5;
    int v = FieldValue(std::string_view(tryText).substr(at, 5));
    if (v != 0) {
      tryText.replace(at, 5, "     ");
      return v;
    }
    tryText.resize(at);
  }
  return -1;
}

bool HasHandler(const std::string& tryText) {
  if (tryText.size() < 5) return false;
  return tryText.find_first_not_of(' ') != std::string::npos;
}

} // namespace

std::string LocationText(const TEngineContext* ctx) {
  const TCallFrame* f = ctx->CallStack;
  if (!f) return {};
  char num[16];
  std::snprintf(num, sizeof num, "%4d", int(ctx->Status1) + 1);
  return f->procName + "(#" + num + ")";
}

void RaiseFull(TEngineContext* ctx, int code, const char* text1, int b, int c, const char* text2) {
  if (!ctx || !ctx->ReportErrors) return;
  ctx->LastError = int16_t(code);
  std::free(ctx->ErrorText1);
  ctx->ErrorText1 = CopyText(text1);
  std::free(ctx->ErrorText2);
  ctx->ErrorText2 = b ? CopyText(text2) : nullptr;

  TCallFrame* passed = nullptr;
  for (TCallFrame* f = ctx->CallStack; f; passed = f, f = f->next) {
    if (HasHandler(f->tryText)) {
      int target = TakeHandler(f->tryText);
      if (target >= 0) {
        if (f == ctx->CallStack) {
          ctx->Status1 = uint16_t(target);
        } else {
          ctx->Status1 = kAbortStatus;
          passed->savedStatement = target;
        }
        ctx->Status2 = kAbortStatus;
        return;
      }
    }
    if (f != ctx->CallStack && passed) passed->savedStatement = kAbortStatus;
  }
  // Nobody catches it: report, and stop the running procedure (the walk above
  // has marked every caller to end when control returns to it).
  std::string where = LocationText(ctx);
  if (ctx->QX_ShowError)
    ctx->QX_ShowError(ctx, code, text1 ? text1 : "", where.c_str(), ctx->Owner, reinterpret_cast<QXObject>(intptr_t(b)),
                      reinterpret_cast<QXObject>(intptr_t(c)));
  if (ctx->CallStack) ctx->Status1 = kAbortStatus;
  if (ctx->ENG_dberrrise) ctx->ENG_dberrrise(ctx, code);
}

void RaiseError(TEngineContext* ctx, int code, const char* text1, const char* text2) {
  RaiseFull(ctx, code, text1, text2 ? 1 : 0, 0, text2);
}

void RaiseFileError(TEngineContext* ctx, const char* file, int err) {
  int code = kErrFileOther;
  switch (err) {
    case ENOENT: code = kErrFileNotFound; break;
    case EMFILE:
    case ENFILE: code = kErrTooManyFiles; break;
    case EACCES:
    case EPERM: code = kErrAccessDenied; break;
    case EINVAL: code = kErrFileOpenMode; break;
    default: break;
  }
  RaiseError(ctx, code, file);
}

void EnterAbort(TEngineContext* ctx) {
  if (!ctx) return;
  ctx->Status1 = kAbortStatus;
  ctx->Status2 = kAbortStatus;
}

void LeaveAbort(TEngineContext* ctx) {
  if (!ctx) return;
  ctx->Status1 = 0;
  ctx->Status2 = 0;
}

} // namespace talvex
