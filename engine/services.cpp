// The engine services written into the context, and the three exports.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler.h"
#include "interp.h"
#include "picture.h"
#include "workareas.h"
#include "strfuncs.h"
#include "textfiles.h"
#include "talvex/errorcodes.h"

#define TALVEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace talvex {
namespace {

struct TRegistry {
  std::vector<TEngineContext*> contexts;
  std::vector<std::string> names;
};
TRegistry& Registry() {
  static TRegistry r;
  return r;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

char* Dup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

char* SwapForm(TEngineContext* ctx, const char* form) {
  char* old = ctx->FormName;
  SetFormName(ctx, Dup(Upper(form ? form : "")));
  return old;
}
void RestoreForm(TEngineContext* ctx, char* old) {
  std::free(ctx->FormName);
  SetFormName(ctx, old);
}

// The same swap for a name already in upper case (Length characters), into a buffer kept
// between runs (an event's text runs again and again): RestoreUpperForm hands it back.
char* gSpareForm = nullptr;
size_t gSpareFormSize = 0;
struct TFormBuffer {
  char* Text;
  size_t Size;
};
char* SwapUpperForm(TEngineContext* ctx, const char* upper, size_t length, TFormBuffer& buffer) {
  char* old = ctx->FormName;
  if (gSpareForm && gSpareFormSize > length) {
    buffer = {gSpareForm, gSpareFormSize};
    gSpareForm = nullptr;
  } else {
    const size_t size = std::max<size_t>(length + 1, 32);
    buffer = {static_cast<char*>(std::malloc(size)), size};
  }
  std::memcpy(buffer.Text, upper, length + 1);
  SetFormName(ctx, buffer.Text);
  return old;
}
void RestoreUpperForm(TEngineContext* ctx, char* old, const TFormBuffer& buffer) {
  // A form set meanwhile (and not put back) is freed as RestoreForm frees it.
  if (ctx->FormName != buffer.Text || gSpareForm) {
    std::free(ctx->FormName);
  } else {
    gSpareForm = buffer.Text;
    gSpareFormSize = buffer.Size;
  }
  SetFormName(ctx, old);
}

const char* ResultOf(TEngineContext* ctx, const std::string& s) {
  ctx->ResultText->Assign(s);
  return ctx->ResultText->Text();
}

// ---- services ----

void qxerrorfile(TEngineContext* ctx, const char* file) { RaiseFileError(ctx, file, errno); }

void qxerror(TEngineContext* ctx, int32_t code, const char* t1, int32_t b, int32_t c, const char* t2) {
  RaiseFull(ctx, code, t1, b, c, t2);
}

void qxerrcall(TEngineContext* ctx, int32_t code, const char* t1, int32_t b, int32_t c) {
  RaiseFull(ctx, code, t1, b, c, nullptr);
}

void qxexpcmp(TEngineContext* ctx, const char* text, TTokenList* list) {
  if (!text || !list) return;
  std::string out;
  CompileExpression(ctx, text, out);
  if (!out.empty() && ctx->Status1 < kAbortStatus) LoadExpressionList(list, out.c_str());
}

int32_t PlaceOf(TEngineContext* ctx, void* code, int32_t mode) { return ExpRun(ctx, code, char(mode & 0xFF)); }

int32_t qxexplen(TEngineContext* ctx, void* code, int32_t mode, uint8_t* flag) {
  uint8_t rep = ctx->ReportErrors;
  uint16_t s1 = ctx->Status1, s2 = ctx->Status2;
  ctx->ReportErrors = 0;
  ctx->Status1 = ctx->Status2 = 0;
  int top = ctx->VarStore->top;
  int32_t p = PlaceOf(ctx, code, mode);
  ctx->ReportErrors = rep;
  ctx->Status1 = s1;
  ctx->Status2 = s2;
  int32_t w = 0;
  if (p && PlaceType(ctx, p) == 'N') {
    if (flag) *flag = 1;
    w = 10;
  } else {
    if (flag) *flag = 0;
    std::string t;
    if (p) AppendPlaceText(ctx, p, t);
    w = int32_t(t.size());
  }
  ctx->VarStore->top = top;
  return w;
}

char qxexplrun(TEngineContext* ctx, void* code, int32_t mode) {
  int top = ctx->VarStore->top;
  int32_t p = PlaceOf(ctx, code, mode);
  char r = 'F';
  if (!p) {
    if (!InAbortState(ctx) && ctx->ReportErrors) RaiseError(ctx, kErrBuiltinFault, "");
  } else if (PlaceType(ctx, p) != 'L') {
    RaiseError(ctx, kErrLogicalType, "RETURN");
  } else {
    r = *static_cast<const char*>(PlaceValue(ctx, p)) == 'T' ? 'T' : 'F';
  }
  ctx->VarStore->top = top;
  return r;
}

double qxexpnrun(TEngineContext* ctx, void* code, int32_t mode) {
  int top = ctx->VarStore->top;
  int32_t p = PlaceOf(ctx, code, mode);
  double d = 0;
  if (!p) {
    if (!InAbortState(ctx) && ctx->ReportErrors) RaiseError(ctx, kErrBuiltinFault, "");
  } else if (PlaceType(ctx, p) == 'N') {
    std::memcpy(&d, PlaceValue(ctx, p), sizeof d);
  } else {
    std::string t;
    AppendPlaceText(ctx, p, t);
    d = std::atof(t.c_str());
  }
  ctx->VarStore->top = top;
  return d;
}

const char* qxexpcrun(TEngineContext* ctx, void* code, int32_t mode) {
  if (!code) return "";
  char m = char(mode & 0xFF);
  char* text = static_cast<char*>(code);
  if (m == 'C' && (text[0] == '\'' || text[0] == '"')) {
    size_t n = std::strlen(text);
    if (n > 1 && text[n - 1] == text[0]) text[n - 1] = 0;
    return text + 1;
  }
  int top = ctx->VarStore->top;
  int32_t p = PlaceOf(ctx, code, mode);
  std::string out;
  if (!p) {
    ctx->VarStore->top = top;
    if (!InAbortState(ctx) && (m == 'C' || m == '&')) return text;
    return "";
  }
  char t = PlaceType(ctx, p);
  if (t != 'C' && t != 'D') RaiseError(ctx, kErrTextExpected, "RETURN");
  AppendPlaceText(ctx, p, out);
  ctx->VarStore->top = top;
  return ResultOf(ctx, out);
}

TTokenList* qxnewarray(int32_t) { return new TTokenList(0); }
void qxfreearray(int32_t, TTokenList* list) { delete list; }

char qxexpr(TEngineContext* ctx, void* code, int32_t mode, void** out, const char* form, QXObject owner) {
  if (!code || !out) {
    if (out) *out = nullptr;
    return 'U';
  }
  uint8_t rep = ctx->ReportErrors, watch = ctx->WatchMode;
  char m = char(mode & 0xFF);
  char* text = static_cast<char*>(code);
  if (m == 'C' && (text[0] == '\'' || text[0] == '"')) {
    size_t n = std::strlen(text);
    if (n > 1 && text[n - 1] == text[0]) text[n - 1] = 0;
    *out = text + 1;
    return 'C';
  }
  if (m == '$') {
    ctx->ReportErrors = 0;
    ctx->WatchMode = 1;
    m = '&';
  }
  QXObject savedOwner = ctx->Owner;
  ctx->Owner = owner;
  // A macro handle that stands knows its form's name in upper case.
  size_t length = 0;
  const char* upper =
      m == 'H' ? MacroHandleForm(ctx, static_cast<const TMacroHandle*>(code), form, &length) : nullptr;
  TFormBuffer buffer{};
  char* savedForm = upper ? SwapUpperForm(ctx, upper, length, buffer) : SwapForm(ctx, form);
  int top = ctx->VarStore->top;
  uint16_t s1 = ctx->Status1, s2 = ctx->Status2;
  int32_t p = upper ? RunConfirmedMacro(ctx, static_cast<TMacroHandle*>(code)) : ExpRun(ctx, code, m);
  if (upper)
    RestoreUpperForm(ctx, savedForm, buffer);
  else
    RestoreForm(ctx, savedForm);
  ctx->ReportErrors = rep;
  ctx->Owner = savedOwner;
  ctx->WatchMode = watch;
  char result = 'U';
  *out = nullptr;
  if (ctx->Status1 >= kAbortStatus && !p) {
    ctx->Status1 = s1;
    ctx->Status2 = s2;
    result = 'E';
  } else if (p < 0) {
    TValueSlot& s = ctx->VarStore->stack[-p];
    result = s.type;
    *out = s.value;
  } else if (p > 0) {
    result = ctx->VarStore->values.RawType(uint32_t(p));
    if (result != 'a' && result >= 'b' && result <= 'z') result = char(result - 32);
    *out = ctx->VarStore->values.GetList(uint32_t(p));
  }
  if (ctx->Status2 >= kAbortStatus && !p) {
    ctx->Status1 = s1;
    ctx->Status2 = s2;
    result = 'E';
  }
  ctx->VarStore->top = top;
  return result;
}

uint8_t qxintrun(TEngineContext* ctx, const char* procedure, const char* source, const char* form, const char*) {
  char* savedForm = SwapForm(ctx, form);
  ctx->ArgCount = 0;
  int slot = ctx->VarStore->top;
  TCallFrame* f = StartFrame(ctx, procedure ? procedure : "", source, slot);
  RunFrame(ctx, f);
  uint8_t answer = 0;
  if (procedure && Upper(procedure) == "END")
    answer = 1;
  else {
    TValueSlot& s = ctx->VarStore->stack[slot];
    if (s.type == 'L' && s.value && *static_cast<const char*>(s.value) != 'F') answer = 1;
  }
  EndFrame(ctx, f, 1);
  RestoreForm(ctx, savedForm);
  return answer;
}

const char* qxintcompile(TEngineContext* ctx, const char* text, const char* form) {
  ctx->CompileText->Clear();
  char* savedForm = SwapForm(ctx, form);
  std::string out;
  CompileSource(ctx, text ? text : "", out);
  ctx->CompileText->Assign(out);
  DropCachedProcedures(ctx, ctx->FormName);
  ReleaseMacroCache(ctx); // macro texts may name procedures compiled just now
  RestoreForm(ctx, savedForm);
  return ctx->CompileText->Text();
}

const char* qxintcompileall(TEngineContext* ctx, const char* text) {
  ctx->CompileText->Clear();
  char* savedForm = SwapForm(ctx, "");
  uint8_t savedRun = ctx->RunMode;
  ctx->RunMode = 2;
  std::string out;
  CompileSource(ctx, text ? text : "", out);
  ctx->CompileText->Assign(out);
  ctx->RunMode = savedRun;
  RestoreForm(ctx, savedForm);
  return ctx->CompileText->Text();
}

const char* qxintruns(TEngineContext* ctx, const char* command, const char* form) {
  uint16_t s1 = ctx->Status1, s2 = ctx->Status2;
  ctx->Status1 = ctx->Status2 = 0;
  ctx->CommandText->Clear();
  char* savedForm = SwapForm(ctx, form);
  uint8_t savedRun = ctx->RunMode;
  ctx->RunMode = 1;
  std::string out;
  CompileSource(ctx, command ? command : "", out);
  if (!InAbortState(ctx) && !out.empty()) {
    // Command-window assignments create global variables.
    TTokenList first(0);
    first.Load(out.c_str());
    TTokenList* s0 = first.GetNested(0);
    if (s0) {
      int n = std::atoi(s0->GetText(0));
      std::string target;
      if (n == kASSIGN)
        target = s0->GetText(1);
      else if (n == kARRAY) {
        std::string t = s0->GetText(1);
        target = qxexpcrun(ctx, t.data(), '&');
      }
      if (!target.empty() && target.find('.') == std::string::npos && target[0] != '_' && target[0] != '@' &&
          !FindVariable(ctx, target))
        SetVariable(ctx, VariableCount(ctx), target, nullptr, 'U');
    }
    qxintrun(ctx, "DOTPROMPT", out.c_str(), ctx->FormName, nullptr);
  }
  ctx->RunMode = savedRun;
  RestoreForm(ctx, savedForm);
  ctx->Status1 = s1;
  ctx->Status2 = s2;
  return nullptr;
}

void qxobjrun(TEngineContext* ctx, const char* file, const char* form) {
  if (!file) {
    RaiseError(ctx, kErrBuiltinFault, "OBJ file Name");
    return;
  }
  std::string name = file;
  if (name.size() < 5 || Upper(name.substr(name.size() - 4)) != ".OBJ") RaiseError(ctx, kErrFileNotFound, file);
  // A program parsed before runs from the cache; otherwise the file is read
  // and unlocked with the context's key (program files are stored locked).
  std::string key = Upper(std::string(form ? form : "") + "." + name);
  bool parsed = false;
  for (uint32_t i = 0; i < ctx->ProcNames->Count() && !parsed; ++i) parsed = key == ctx->ProcNames->GetText(i);
  std::string text;
  if (ctx->RunMode != 0 || !parsed) {
    if (!ReadWholeFile(ctx, name, text)) return;
    lib::dataUnlock(text, std::string_view(ctx->DataLockKey, sizeof ctx->DataLockKey));
  }
  qxintrun(ctx, file, text.c_str(), form, nullptr);
}

const char* qxparse(TEngineContext* ctx, const char* text, const char* form, int32_t kind) {
  ctx->ResultText->Clear();
  if (!text || !*text) return nullptr;
  char* savedForm = SwapForm(ctx, form);
  uint8_t rep = ctx->ReportErrors;
  if (kind != 0) {
    ctx->ReportErrors = 0;
    ctx->MainSearch = 1;
  }
  std::string out;
  CompileExpression(ctx, text, out);
  std::string result = out;
  if (kind != 0) {
    TTokenList list(0);
    LoadExpressionList(&list, out.c_str());
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.Count(); ++i) {
      TTokenList* part = list.GetNested(i);
      if (!part) {
        const char* t = list.GetText(i);
        if (kind == 2 && t[0] >= 'A' && t[0] <= 'Z') names.push_back(t);
        continue;
      }
      const char* w = part->GetText(1);
      if (kind == 1) {
        if (std::atoi(w) == kUSERFUN) {
          const char* dot = std::strchr(w, '.');
          if (dot) names.push_back(dot + 1);
        }
      } else {
        uint32_t from = std::atoi(w) == 1 ? 3 : 2;
        for (uint32_t k = from; k < part->Count(); ++k) {
          const char* t = part->GetText(k);
          if (t[0] >= 'A' && t[0] <= 'Z') names.push_back(t);
        }
      }
    }
    result.clear();
    for (size_t i = 0; i < names.size(); ++i) result += (i ? "," : "") + names[i];
  }
  ctx->ResultText->Assign(result);
  RestoreForm(ctx, savedForm);
  ctx->MainSearch = 0;
  ctx->ReportErrors = rep;
  return ctx->ResultText->Text();
}

TTokenList* qxpcodecreate(TEngineContext* ctx, const char* text, const char* form) {
  if (!text || !*text) return nullptr;
  char* savedForm = SwapForm(ctx, form);
  std::string out;
  CompileExpression(ctx, text, out);
  auto* list = new TTokenList(0);
  LoadExpressionList(list, out.c_str());
  RestoreForm(ctx, savedForm);
  return list;
}

void qxpcodefree(TTokenList* list) { delete list; }

int32_t qxmeminit(TEngineContext* ctx) { return VariableCount(ctx); }

void qxmemclear(TEngineContext* ctx, int32_t mark) {
  TVarStore* st = ctx->VarStore;
  st->mark = mark;
  int32_t from = mark > 1 ? mark : 1;
  if (from < int32_t(st->values.Count())) {
    st->values.Delete(uint32_t(from), 0);
    st->names.Resize(uint32_t(from) * 11, false);
    ++st->namesVersion;
  }
  int32_t ob = st->objectBase > 1 ? st->objectBase : 1;
  if (ob < int32_t(st->objects.Count())) st->objects.Delete(uint32_t(ob), 0);
  StackClear(ctx, st->stackBase);
}

void qxsetvar(TEngineContext* ctx, char* name, const void* value, int32_t type) {
  if (!name || !*name) {
    RaiseError(ctx, kErrUnknownName, nullptr);
    return;
  }
  for (char* p = name; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
  char letter = char(type & 0xFF);
  if (name[0] == '_') {
    int top = ctx->VarStore->top;
    int32_t place = 0;
    int idx = SysVarLookup(ctx, name + 1, &place);
    ctx->VarStore->top = top;
    if (idx) SysVarStore(ctx, idx, value, letter);
    return;
  }
  int32_t k = FindVariable(ctx, name);
  if (!k) k = VariableCount(ctx);
  if (letter == 'A') {
    SetVariable(ctx, k, name, nullptr, 'A');
    TTokenList* arr = ctx->VarStore->values.GetNested(uint32_t(k));
    std::string text = value ? static_cast<const char*>(value) : "";
    std::string cur;
    char q = 0;
    uint32_t i = 0;
    for (size_t p = 0; p <= text.size(); ++p) {
      char c = p < text.size() ? text[p] : ',';
      if (q) {
        cur += c;
        if (c == q) q = 0;
        continue;
      }
      if (c == '\'' || c == '"') q = c;
      if (c == ',' && (p == text.size() || true)) {
        arr->SetText(i++, cur);
        cur.clear();
        continue;
      }
      cur += c;
    }
    return;
  }
  SetVariable(ctx, k, name, value, letter);
}

// Status1 is also the running statement: a host that clears errors from inside
// a running program (a data set's filter evaluated during COPY) must not send
// the program back to its first statement.
void qxerrclear(TEngineContext* ctx) {
  if (ctx->Status1 >= kAbortStatus || ctx->Status2 >= kAbortStatus) LeaveAbort(ctx);
}
void qxerrraise(TEngineContext* ctx) { EnterAbort(ctx); }

const char* qxintstack(TEngineContext* ctx) {
  std::string out;
  int line = ctx->Status1 + 1;
  for (TCallFrame* f = ctx->CallStack; f; f = f->next) {
    out += f->procName + "  (" + std::to_string(line) + ")\r\n";
    line = f->savedStatement + 1;
  }
  return ResultOf(ctx, out);
}

void qxintdebug(TEngineContext* ctx, int32_t flags) { ctx->DebugFlags = uint8_t(flags & 0xFF); }

const char* qxintstatus(TEngineContext* ctx, char* name) {
  if (name)
    for (char* p = name; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
  std::string line = AreaStatusLine(ctx, name ? name : ctx->FormName);
  return ResultOf(ctx, line);
}

int32_t qxsysgetright(TEngineContext* ctx, const char* a, const char* b) {
  if (!ctx) return 1;
  if (!ctx->QX_GetRight) return 0;
  int32_t c = ctx->QX_GetRight(ctx, a, b);
  return (c >= '0' && c <= '5') ? c - '0' : 0;
}

int32_t qxgetverno(const void* record) { return record ? TalvexInterfaceOf(record) : 0; }

void qxeventrun(TEngineContext* ctx, const char* form, const char* procedure, const char* types, void* v1, void* v2,
                void* v3, void* v4, void* v5, void* v6) {
  if (ctx->ArgTop > kArgCellCount - 32) {
    RaiseError(ctx, kErrStack, "STACK");
    return;
  }
  void* vals[6] = {v1, v2, v3, v4, v5, v6};
  int c0 = ctx->ArgTop;
  int n = 0;
  bool failed = false;
  for (; types && types[n] && n < 6; ++n) {
    int c = c0 + n;
    uint8_t* cell = ctx->ArgCellData + size_t(c) * kArgCellDataSize;
    double d = 0;
    switch (types[n]) {
      case 'P':
      case 'C':
        ctx->ArgCellTypes[c] = types[n];
        ctx->ArgCells[c] = vals[n];
        continue;
      case 'B': d = vals[n] ? *static_cast<int8_t*>(vals[n]) : 0; break;
      case 'L':
      case 'I': {
        int32_t i = 0;
        if (vals[n]) std::memcpy(&i, vals[n], sizeof i);
        d = i;
        break;
      }
      case 'D':
        if (vals[n]) std::memcpy(&d, vals[n], sizeof d);
        break;
      default: failed = true; break;
    }
    if (failed) break;
    std::memcpy(cell, &d, sizeof d);
    ctx->ArgCellTypes[c] = 'N';
    ctx->ArgCells[c] = cell;
  }
  if (failed) {
    RaiseError(ctx, kErrBuiltinFault, procedure);
    return;
  }
  char* savedTypes = ctx->ArgTypes;
  void** savedValues = ctx->ArgValues;
  uint16_t savedCount = ctx->ArgCount, savedTarget = ctx->TargetSlot;
  uint8_t savedRun = ctx->RunMode;
  int top = ctx->VarStore->top;
  ctx->ArgTop = uint16_t(c0 + n);
  ctx->ArgCount = uint16_t(n);
  ctx->ArgTypes = ctx->ArgCellTypes + c0 - 1;
  ctx->ArgValues = ctx->ArgCells + c0 - 1;
  ctx->TargetSlot = uint16_t(top);
  ctx->RunMode = 0;
  char* savedForm = SwapForm(ctx, form);
  const char* source = ctx->QX_GetProgram ? ctx->QX_GetProgram(ctx, form, procedure, 1) : "";
  TCallFrame* f = StartFrame(ctx, procedure ? procedure : "", source, ctx->TargetSlot);
  RunFrame(ctx, f);
  EndFrame(ctx, f, 1);
  RestoreForm(ctx, savedForm);
  ctx->ArgTypes = savedTypes;
  ctx->ArgValues = savedValues;
  ctx->ArgCount = savedCount;
  ctx->TargetSlot = savedTarget;
  ctx->RunMode = savedRun;
  ctx->VarStore->top = top;
  ctx->ArgTop = uint16_t(c0);
}

void* memalloc(int32_t, int32_t size) { return std::calloc(1, size_t(size > 0 ? size : 1)); }
void memfree(int32_t, void* block) { std::free(block); }

} // namespace

namespace {
// The data lock services: the given key completed with the context's default
// key (DataLockKey, a setting of the program). The engine holds no key itself.
char* qxdatalock(TEngineContext* ctx, char* text, const char* key) {
  if (!text) return text;
  std::string s(text);
  lib::dataLock(s, lib::lockKey(key ? key : "", std::string_view(ctx->DataLockKey, sizeof ctx->DataLockKey)));
  std::memcpy(text, s.data(), s.size());
  return text;
}
char* qxdataunlock(TEngineContext* ctx, char* text, const char* key) {
  if (!text) return text;
  std::string s(text);
  lib::dataUnlock(s, lib::lockKey(key ? key : "", std::string_view(ctx->DataLockKey, sizeof ctx->DataLockKey)));
  std::memcpy(text, s.data(), s.size());
  return text;
}

void OverflowReport() {}
} // namespace

void NewThread(TEngineContext* ctx) {
  TRegistry& reg = Registry();
  size_t before = reg.contexts.size();
  reg.contexts.push_back(ctx);
  reg.names.push_back(ctx->InstanceName ? ctx->InstanceName : "");
  ctx->ENG_qxerrorfile = qxerrorfile;
  ctx->ENG_qxerror = qxerror;
  ctx->ENG_qxexpcmp = qxexpcmp;
  ctx->ENG_qxexplen = qxexplen;
  ctx->ENG_qxexplrun = qxexplrun;
  ctx->ENG_qxexpnrun = qxexpnrun;
  ctx->ENG_qxexpcrun = qxexpcrun;
  ctx->ENG_qxnewarray = qxnewarray;
  ctx->ENG_qxfreearray = qxfreearray;
  ctx->ENG_qxexpr = qxexpr;
  ctx->ENG_qxintruns = qxintruns;
  ctx->ENG_qxobjrun = qxobjrun;
  ctx->ENG_qxparse = qxparse;
  ctx->ENG_qxpcodecreate = qxpcodecreate;
  ctx->ENG_qxpcodefree = qxpcodefree;
  ctx->ENG_qxintrun = qxintrun;
  ctx->ENG_qxintcompile = qxintcompile;
  ctx->ENG_qxintcompileall = qxintcompileall;
  ctx->ENG_qxmeminit = qxmeminit;
  ctx->ENG_qxmemclear = qxmemclear;
  ctx->ENG_qxsetvar = qxsetvar;
  ctx->ENG_qxerrclear = qxerrclear;
  ctx->ENG_qxerrcall = qxerrcall;
  ctx->ENG_qxerrraise = qxerrraise;
  ctx->ENG_qxintstack = qxintstack;
  ctx->ENG_qxintdebug = qxintdebug;
  ctx->ENG_qxintstatus = qxintstatus;
  ctx->ENG_qxsysgetright = qxsysgetright;
  ctx->ENG_qxdatalock = qxdatalock;
  ctx->ENG_qxdataunlock = qxdataunlock;
  ctx->ENG_qxgetverno = qxgetverno;
  ctx->ENG_qxeventrun = qxeventrun;
  lib::InstallPictureServices(ctx);
  ctx->MemAlloc = memalloc;
  ctx->MemFree = memfree;
  ctx->ENG_dberrrise = nullptr;
  if (ctx->OnNotify) ctx->OnNotify(ctx);
  ctx->ArgCount = 0;
  auto* st = new TVarStore;
  st->ctx = ctx;
  st->names.Assign("__null    ,");
  st->values.SetText(0, "");
  ctx->VarStore = st;
  ctx->ProcNames = new TTokenList(0);
  ctx->ProcLists = new TTokenList(0);
  ctx->WorkList206 = new TTokenList(0);
  ctx->WorkList210 = new TTokenList(0);
  ctx->MacroText = new TTextBuffer;
  ctx->ResultText = new TTextBuffer;
  ctx->CompileText = new TTextBuffer;
  ctx->WorkBuffer236 = new TTextBuffer;
  ctx->WorkList250 = new TTokenList(0);
  ctx->WorkBuffer309 = new TTextBuffer;
  ctx->WorkBuffer313 = new TTextBuffer;
  ctx->CommandText = new TTextBuffer;
  ctx->ErrorText1 = nullptr;
  ctx->ErrorText2 = nullptr;
  ctx->Setting339 = 1;
  ctx->LanType = 2;
  std::memcpy(ctx->Station, "01", 3);
  ctx->engine732 = 0;
  ctx->Flag785 = 1;
  ctx->ArgCells = static_cast<void**>(std::calloc(kArgCellCount, sizeof(void*)));
  ctx->ArgCellTypes = static_cast<char*>(std::calloc(kArgCellCount, 1));
  ctx->ArgCellData = static_cast<uint8_t*>(std::calloc(kArgCellCount, kArgCellDataSize));
  ctx->CallStack = nullptr;
  SetFormName(ctx, nullptr);
  ctx->DefaultDatabase[0] = 0;
  ctx->Owner = nullptr;
  ctx->DataPath = nullptr;
  ctx->ArgTop = 1;
  ctx->CompileLine = -1;
  ctx->EngineText122[0] = ctx->EngineText143[0] = ctx->EngineText164[0] = ctx->EngineText185[0] = 0;
  ctx->DateType = 1;
  ctx->Decimals = 8;
  ctx->DebugFlags = 0;
  ctx->RunMode = 0;
  ctx->WatchMode = 0;
  ctx->Flag219 = 0;
  ctx->ReportErrors = 1;
  ctx->MainSearch = 1;
  ctx->Setting307 = 30;
  ctx->Flag786 = 0;
  TTokenList::OverflowHook = OverflowReport;
  if (before == 0 && ctx->Definitions) {
    std::string defs = ctx->Definitions;
    if (defs.size() < 256 && !defs.empty()) {
      std::string text;
      ReadTextFile(ctx, defs, text);
      defs = text;
    }
    ReadDefinitions(defs);
  }
  if (ctx->InterfaceNo != kTalvexInterfaceNo && ctx->QX_Message)
    ctx->QX_Message(ctx, 63, "TALVEX.DLL", nullptr, -1, -1);
  if (ctx->InstanceName && std::strncmp(ctx->InstanceName, "MAIN", 4) == 0) ctx->ArgCount = 0;
}

void DelThread(TEngineContext* ctx) {
  if (!ctx) return;
  while (ctx->CallStack) EndFrame(ctx, ctx->CallStack, 1);
  if (ctx->OnDelete) ctx->OnDelete(ctx);
  ReleaseMacroCache(ctx);
  ReleaseProcIndex(ctx);
  delete ctx->VarStore;
  ctx->VarStore = nullptr;
  delete ctx->ProcNames;
  delete ctx->ProcLists;
  delete ctx->WorkList206;
  delete ctx->WorkList210;
  delete ctx->WorkList250;
  delete ctx->MacroText;
  delete ctx->ResultText;
  delete ctx->CompileText;
  delete ctx->WorkBuffer236;
  delete ctx->WorkBuffer309;
  delete ctx->WorkBuffer313;
  delete ctx->CommandText;
  ctx->ProcNames = ctx->ProcLists = ctx->WorkList206 = ctx->WorkList210 = ctx->WorkList250 = nullptr;
  ctx->MacroText = ctx->ResultText = ctx->CompileText = ctx->WorkBuffer236 = nullptr;
  ctx->WorkBuffer309 = ctx->WorkBuffer313 = ctx->CommandText = nullptr;
  std::free(ctx->DataPath);
  ctx->DataPath = nullptr;
  std::free(ctx->ArgCells);
  std::free(ctx->ArgCellTypes);
  std::free(ctx->ArgCellData);
  ctx->ArgCells = nullptr;
  ctx->ArgCellTypes = nullptr;
  ctx->ArgCellData = nullptr;
  std::free(ctx->FormName);
  SetFormName(ctx, nullptr);
  TRegistry& reg = Registry();
  std::string name = ctx->InstanceName ? ctx->InstanceName : "";
  for (size_t i = 1; i < reg.names.size(); ++i) {
    if (reg.names[i].compare(0, name.size(), name) == 0) {
      reg.names.erase(reg.names.begin() + long(i));
      reg.contexts.erase(reg.contexts.begin() + long(i));
      break;
    }
  }
  std::free(ctx->ErrorText1);
  std::free(ctx->ErrorText2);
  ctx->ErrorText1 = ctx->ErrorText2 = nullptr;
}

} // namespace talvex

TALVEX_EXPORT void newthread(TEngineContext* ctx) {
  if (ctx) talvex::NewThread(ctx);
}

TALVEX_EXPORT void delthread(TEngineContext* ctx) { talvex::DelThread(ctx); }

TALVEX_EXPORT int32_t exprun(TEngineContext* ctx, void* code, int32_t mode) {
  if (!ctx) return 0;
  return talvex::ExpRun(ctx, code, char(mode & 0xFF));
}
