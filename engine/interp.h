// Internal interfaces between the engine's own units (compiler, loader,
// executor, evaluator, procedure calls, services).
#pragma once

#include <string>
#include <string_view>

#include "talvex/runtime.h"

namespace talvex {

// Errors.
void RaiseFull(TEngineContext* ctx, int code, const char* text1, int b, int c, const char* text2);
void RaiseFileError(TEngineContext* ctx, const char* file, int err);
std::string LocationText(const TEngineContext* ctx);
void EnterAbort(TEngineContext* ctx);
void LeaveAbort(TEngineContext* ctx);

}  // namespace talvex
