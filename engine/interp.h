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

} // namespace talvex

namespace talvex {

// Interpreter.
int32_t LookupName(TEngineContext* ctx, const char* name, int mode);
int32_t FetchOperand(TEngineContext* ctx, char* text, int which, int base);
int SysVarLookup(TEngineContext* ctx, std::string_view name, int32_t* place);
void SysVarStore(TEngineContext* ctx, int index, const void* value, char letter);
int32_t EvaluateList(TEngineContext* ctx, TTokenList* list);
bool Execute(TEngineContext* ctx, TTokenList* list, uint32_t first, uint32_t last, int target);
std::string ExpandMacroName(TEngineContext* ctx, const char* text);
// Assignment to a member of an object reference place (-500 - k or -2000 - k).
void AssignMember(TEngineContext* ctx, int32_t place, const char* nameText, const void* value, char type);
// Resolves a late-bound call name (USERMACRO); answers the entry index or 0.
int ResolveCallName(TEngineContext* ctx, std::string& name);

// Procedures.
TTokenList* CachedProcedure(TEngineContext* ctx, const std::string& module, const std::string& name,
                            const char* source);
// `key` (upper-case FORM.NAME of the cache) when the caller has built it.
// `formLength` is the length of FormName when the caller knows it (else -1).
TCallFrame* StartFrame(TEngineContext* ctx, std::string_view name, const char* source, int resultSlot,
                       const std::string* key = nullptr, TTokenList* cached = nullptr, int formLength = -1);
void RunFrame(TEngineContext* ctx, TCallFrame* frame);
void EndFrame(TEngineContext* ctx, TCallFrame* frame, int mode);
void DropCachedProcedures(TEngineContext* ctx, const std::string& form);
// Splits a compiled expression text into the evaluator's list form.
void LoadExpressionList(TTokenList* list, const char* text);
void ReleaseMacroCache(TEngineContext* ctx);
// The form part of a macro handle's cache entry (upper case, as the form names its
// entries, and its length) while the handle stands and names the entry of `form`; else nil.
const char* MacroHandleForm(TEngineContext* ctx, const TMacroHandle* handle, const char* form, size_t* length);
// Runs the kept list of a handle MacroHandleForm has just found standing, with FormName
// swapped to that form (ExpRun's mode 'H' without the look-up).
int32_t RunConfirmedMacro(TEngineContext* ctx, TMacroHandle* handle);
void ReleaseProcIndex(TEngineContext* ctx);
void NewThread(TEngineContext* ctx);
void DelThread(TEngineContext* ctx);

} // namespace talvex

namespace talvex::lib {

// The jump and return handlers of the table (INTGO, INTGOIF, RETURN); the
// executor runs them inline while the table holds them. A jump target as a statement index.
uint16_t JumpStatus(double target);
void Intgo(TEngineContext* ctx);
void Intgoif(TEngineContext* ctx);
// RETURN: the value into the calling frame's result slot; ends the procedure.
void Return(TEngineContext* ctx);
// USERFUN: a call of a procedure by FORM.NAME.
void UserFun(TEngineContext* ctx);
// The same for a decoded call whose procedure it found before, with the
// arguments in `count` cells from `c0` and the result for slot `target`;
// false, having done nothing, when the handler must take the call.
bool CallCachedProcedure(TEngineContext* ctx, TVarStore::TCallSite* site, int c0, uint32_t count, int target);
// Array element read (AREAD) and write (ASET).
void Aread(TEngineContext* ctx);
void Aset(TEngineContext* ctx);

} // namespace talvex::lib
