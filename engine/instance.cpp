// Engine instances, the exports, procedure calls and call frames, the core
// control-flow handlers and the services offered to the host.
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "compiler.h"
#include "interp.h"
#include "workareas.h"
#include "talvex/definitions.h"
#include "talvex/errorcodes.h"

#define TALVEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace talvex {
namespace {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return r;
}

bool SameNameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}
// The same for the first n characters of b (which hold no zero), taken as the
// whole name; `exact` (when given) tells whether the spelling is the same too.
bool SameNameNoCase(const char* a, const char* b, size_t n, bool* exact = nullptr) {
  bool same = true;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i];
    char y = b[i];
    if (x == y) continue; // (never both zero)
    same = false;
    x = x >= 'a' && x <= 'z' ? char(x - 32) : x;
    y = y >= 'a' && y <= 'z' ? char(y - 32) : y;
    if (x != y) return false; // a zero in a ends here too
  }
  if (exact) *exact = same;
  return a[n] == 0;
}

// Equal texts, read a word at a time (names are short).
inline bool SameBytes(const std::string& a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) {
    uint64_t x, y;
    for (size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&x, p + i, 8);
      std::memcpy(&y, q + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, p + n - 8, 8);
    std::memcpy(&y, q + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    uint32_t x, y, u, v;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, q, 4);
    std::memcpy(&u, p + n - 4, 4);
    std::memcpy(&v, q + n - 4, 4);
    return x == y && u == v;
  }
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

char* DupText(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s);
  char* p = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(p, s, n + 1);
  return p;
}

// Sets FormName to an upper-cased copy; answers the previous value. A form
// equal to the current one keeps the current text (nothing to restore).
char* SwapFormName(TEngineContext* ctx, const char* form, bool* swapped) {
  *swapped = false;
  if (ctx->FormName && form && SameNameNoCase(ctx->FormName, form)) return ctx->FormName;
  char* old = ctx->FormName;
  SetFormName(ctx, DupText(Upper(form ? form : "").c_str()));
  *swapped = true;
  return old;
}
void RestoreFormName(TEngineContext* ctx, char* old, bool swapped) {
  if (!swapped) return;
  std::free(ctx->FormName);
  SetFormName(ctx, old);
}

// Per-instance cache of compiled macro texts, keyed by source text. A list
// dropped while macro texts run (a procedure compiled from inside one, say)
// may be the one running, with calls pointing into it: it is kept until the
// outermost run ends.
// Every cache and every drop takes a new stamp: a handle (TMacroHandle) whose stamp is
// the cache's own still points at a kept list.
uint64_t gMacroStamps = 0;
struct TMacroCache {
  std::unordered_map<std::string, TTokenList*> lists;
  std::vector<TTokenList*> retired;
  int running = 0;
  uint64_t stamp = ++gMacroStamps;
  void Drop() {
    stamp = ++gMacroStamps;
    for (auto& kv : lists) {
      if (running)
        retired.push_back(kv.second);
      else
        delete kv.second;
    }
    lists.clear();
  }
  ~TMacroCache() {
    Drop();
    for (TTokenList* l : retired) delete l;
  }
};
std::unordered_map<TEngineContext*, TMacroCache*>& MacroCaches() {
  static std::unordered_map<TEngineContext*, TMacroCache*> m;
  return m;
}
// The cache asked for last (an instance runs many texts in a row).
TEngineContext* gLastCacheContext = nullptr;
TMacroCache* gLastCache = nullptr;
TMacroCache* FindMacroCache(TEngineContext* ctx) {
  if (ctx == gLastCacheContext) return gLastCache;
  auto it = MacroCaches().find(ctx);
  if (it == MacroCaches().end()) return nullptr;
  gLastCacheContext = ctx;
  gLastCache = it->second;
  return gLastCache;
}
TMacroCache* MacroCacheOf(TEngineContext* ctx) {
  if (TMacroCache* c = FindMacroCache(ctx)) return c;
  TMacroCache*& entry = MacroCaches()[ctx];
  if (!entry) entry = new TMacroCache;
  gLastCacheContext = ctx;
  gLastCache = entry;
  return entry;
}

} // namespace

void ReleaseMacroCache(TEngineContext* ctx) {
  auto it = MacroCaches().find(ctx);
  if (it == MacroCaches().end()) return;
  if (it->second->running) {
    it->second->Drop();
    return;
  }
  if (gLastCache == it->second) {
    gLastCacheContext = nullptr;
    gLastCache = nullptr;
  }
  delete it->second;
  MacroCaches().erase(it);
}

void LoadExpressionList(TTokenList* list, const char* text) {
  list->Clear();
  if (!std::strchr(text, '\a')) {
    list->SetText(0, text);
    return;
  }
  uint32_t item = 0;
  const char* p = text;
  while (*p) {
    const char* e = std::strchr(p, '\a');
    std::string piece(p, e ? size_t(e - p) : std::strlen(p));
    // Split at commas outside quotes.
    std::vector<std::string> parts;
    std::string cur;
    char q = 0;
    for (char c : piece) {
      if (q) {
        cur += c;
        if (c == q) q = 0;
        continue;
      }
      if (c == '\'' || c == '"') q = c;
      if (c == ',') {
        parts.push_back(cur);
        cur.clear();
        continue;
      }
      cur += c;
    }
    parts.push_back(cur);
    if (parts.size() > 1) {
      TTokenList* pl = list->GetOrCreateList(item);
      for (uint32_t k = 0; k < parts.size(); ++k) pl->SetText(k, parts[k]);
    } else if (!piece.empty()) {
      list->SetText(item, piece);
    }
    ++item;
    if (!e) break;
    p = e + 1;
  }
}

// ---- exprun and the evaluation helpers ----

const char* MacroHandleForm(TEngineContext* ctx, const TMacroHandle* handle, const char* form, size_t* length) {
  if (!handle || !handle->Key) return nullptr;
  TMacroCache* cache = FindMacroCache(ctx);
  if (!cache || handle->Stamp != cache->stamp) return nullptr;
  // The entry's form is the running form's name in upper case (std::toupper, as the
  // form's swap makes it; a letter already in upper case stays).
  const char* key = handle->Key;
  const char* f = form ? form : "";
  for (; *f; ++f, ++key)
    if (*key != *f && *key != char(std::toupper(static_cast<unsigned char>(*f)))) return nullptr;
  if (*key) return nullptr;
  *length = size_t(key - handle->Key);
  return handle->Key;
}

namespace {

// A macro text run through the instance's cache: the compiled list of the text under the
// current form, compiled on the first run. A handle notes where the kept list stands, so
// that its next run finds the list without the text's lookup.
// `confirmed`: MacroHandleForm has just found the handle standing for the current form.
int32_t RunMacroText(TEngineContext* ctx, const char* src, TMacroHandle* handle, bool confirmed) {
  if (!*src) return 0;
  TMacroCache* cache = MacroCacheOf(ctx);
  TTokenList* list = nullptr;
  bool kept = false;
  const char* form = ctx->FormName ? ctx->FormName : "";
  if (handle && (confirmed || (handle->Stamp == cache->stamp && std::strcmp(handle->Key, form) == 0))) {
    list = static_cast<TTokenList*>(handle->List);
    kept = true;
  } else {
    // Compiled texts depend on the form (procedure names resolve against it).
    std::string key = form;
    key += '\0';
    key += src;
    auto it = cache->lists.find(key);
    kept = it != cache->lists.end();
    if (kept) {
      list = it->second;
    } else {
      std::string compiled;
      unsigned errors = gCompileErrorCount;
      CompileExpression(ctx, src, compiled);
      if (ctx->Status2 >= kAbortStatus || ctx->Status1 >= kAbortStatus) return 0;
      list = new TTokenList(0);
      LoadExpressionList(list, compiled.c_str());
      if (errors == gCompileErrorCount && cache->lists.size() < 4096) {
        auto placed = cache->lists.emplace(key, list);
        kept = placed.second;
        if (kept) it = placed.first;
      }
    }
    if (handle) {
      // The map's key (the form, a NUL, the text) stays where it is while the list is kept.
      handle->List = kept ? list : nullptr;
      handle->Key = kept ? it->first.c_str() : nullptr;
      handle->Stamp = kept ? cache->stamp : 0;
    }
  }
  // Running a list again is safe: literals keep their stripped form.
  struct TRun {
    TMacroCache* cache;
    TTokenList* own; // a list kept by no cache
    ~TRun() {
      delete own;
      if (--cache->running == 0 && !cache->retired.empty()) {
        for (TTokenList* l : cache->retired) delete l;
        cache->retired.clear();
      }
    }
  } run{cache, kept ? nullptr : list};
  ++cache->running;
  return ExpRun(ctx, list, 'A');
}

} // namespace

int32_t RunConfirmedMacro(TEngineContext* ctx, TMacroHandle* handle) {
  if (ctx->Status2 >= kAbortStatus) return 0;
  return RunMacroText(ctx, handle->Text, handle, true);
}

int32_t ExpRun(TEngineContext* ctx, void* code, char mode) {
  if (!code || ctx->Status2 >= kAbortStatus) return 0;
  if (mode == '&') return RunMacroText(ctx, static_cast<const char*>(code), nullptr, false);
  if (mode == 'H') {
    auto* handle = static_cast<TMacroHandle*>(code);
    return handle->Text ? RunMacroText(ctx, handle->Text, handle, false) : 0;
  }
  if (mode == 'A') {
    TTokenList* list = static_cast<TTokenList*>(code);
    if (list->Count() == 0) return 0;
    if (list->RawType(0) == 'C' || list->RawType(0) == 'P') {
      char* t = static_cast<char*>(list->GetList(0));
      if (!t || !*t) return 0;
      return FetchOperand(ctx, t, 0, ctx->VarStore->top);
    }
    return EvaluateList(ctx, list);
  }
  char* t = static_cast<char*>(code);
  if (!*t) return 0;
  return FetchOperand(ctx, t, 0, ctx->VarStore->top);
}

std::string EvalText(TEngineContext* ctx, std::string_view source, char* type) {
  int top = ctx->VarStore->top;
  std::string src(source);
  int32_t p = ExpRun(ctx, src.data(), '&');
  std::string out;
  if (type) *type = p ? PlaceType(ctx, p) : 'U';
  if (p) AppendPlaceText(ctx, p, out);
  ctx->VarStore->top = top;
  return out;
}

double EvalNumber(TEngineContext* ctx, std::string_view source) {
  int top = ctx->VarStore->top;
  std::string src(source);
  int32_t p = ExpRun(ctx, src.data(), '&');
  double d = 0;
  if (p && PlaceType(ctx, p) == 'N') std::memcpy(&d, PlaceValue(ctx, p), sizeof d);
  ctx->VarStore->top = top;
  return d;
}

bool EvalLogical(TEngineContext* ctx, std::string_view source) {
  int top = ctx->VarStore->top;
  std::string src(source);
  int32_t p = ExpRun(ctx, src.data(), '&');
  bool v = false;
  if (p && PlaceType(ctx, p) == 'L') {
    char c = *static_cast<const char*>(PlaceValue(ctx, p));
    v = c == 'T' || c == 'Y';
  }
  ctx->VarStore->top = top;
  return v;
}

// ---- Procedures ----

namespace {
// Index of ProcNames by key, per instance, kept in step with the lists.
using TProcIndex = std::unordered_map<std::string, uint32_t>;
std::unordered_map<TEngineContext*, TProcIndex>& ProcIndexes() {
  static std::unordered_map<TEngineContext*, TProcIndex> m;
  return m;
}
// The index of the instance this thread used last (calls come in runs).
// Releasing any index makes every thread's remembered one stale.
std::atomic<uint32_t> gIndexGeneration{1};
thread_local TEngineContext* gLastIndexCtx = nullptr;
thread_local TProcIndex* gLastIndex = nullptr;
thread_local uint32_t gLastIndexGeneration = 0;
TProcIndex& ProcIndex(TEngineContext* ctx) {
  uint32_t generation = gIndexGeneration.load(std::memory_order_acquire);
  if (ctx == gLastIndexCtx && generation == gLastIndexGeneration) return *gLastIndex;
  TProcIndex& index = ProcIndexes()[ctx];
  gLastIndexCtx = ctx;
  gLastIndex = &index;
  gLastIndexGeneration = generation;
  return index;
}
// Procedure lists dropped from the cache while a frame still ran them (a call
// that had its form compiled anew), per instance; each goes once no frame runs
// it.
std::unordered_map<TEngineContext*, std::vector<TTokenList*>>& RetiredProcedures() {
  static std::unordered_map<TEngineContext*, std::vector<TTokenList*>> m;
  return m;
}
bool RunsOnCallStack(TEngineContext* ctx, const TTokenList* list) {
  for (TCallFrame* f = ctx->CallStack; f; f = f->next)
    if (f->statements == list) return true;
  return false;
}
void RebuildProcIndex(TEngineContext* ctx) {
  if (ctx->VarStore) ++ctx->VarStore->procVersion;
  auto& index = ProcIndex(ctx);
  index.clear();
  for (uint32_t i = 0; i < ctx->ProcNames->Count(); ++i) index.emplace(ctx->ProcNames->GetText(i), i);
}
} // namespace

void ReleaseProcIndex(TEngineContext* ctx) {
  gLastIndexCtx = nullptr;
  gLastIndex = nullptr;
  gIndexGeneration.fetch_add(1, std::memory_order_acq_rel);
  ProcIndexes().erase(ctx);
  auto it = RetiredProcedures().find(ctx);
  if (it != RetiredProcedures().end()) {
    for (TTokenList* l : it->second) delete l;
    RetiredProcedures().erase(it);
  }
}

// The cached procedure of an upper-case key MODULE.NAME, or nil.
TTokenList* FindCachedProcedure(TEngineContext* ctx, const std::string& key) {
  auto& index = ProcIndex(ctx);
  auto it = index.find(key);
  return it == index.end() ? nullptr : ctx->ProcLists->GetNested(it->second);
}

static TTokenList* CachedProcedureKey(TEngineContext* ctx, const std::string& key, const char* source) {
  auto& index = ProcIndex(ctx);
  auto it = index.find(key);
  if (it != index.end() && ctx->RunMode == 0) return ctx->ProcLists->GetNested(it->second);
  uint32_t i = it != index.end() ? it->second : ctx->ProcNames->Count();
  if (ctx->VarStore) ++ctx->VarStore->procVersion;
  ctx->ProcNames->SetText(i, key);
  TTokenList* list = ctx->ProcLists->GetOrCreateList(i);
  list->Load(source ? source : "");
  index[key] = i;
  return list;
}

TTokenList* CachedProcedure(TEngineContext* ctx, const std::string& module, const std::string& name,
                            const char* source) {
  return CachedProcedureKey(ctx, Upper(module + "." + name), source);
}

void DropCachedProcedures(TEngineContext* ctx, const std::string& form) {
  std::string prefix = Upper(form) + ".";
  std::vector<TTokenList*>* retired = nullptr;
  auto old = RetiredProcedures().find(ctx);
  if (old != RetiredProcedures().end()) {
    retired = &old->second;
    std::erase_if(*retired, [ctx](TTokenList* l) {
      if (RunsOnCallStack(ctx, l)) return false;
      delete l;
      return true;
    });
  }
  for (uint32_t i = 0; i < ctx->ProcNames->Count();) {
    if (std::strncmp(ctx->ProcNames->GetText(i), prefix.c_str(), prefix.size()) == 0) {
      if (ctx->CallStack && RunsOnCallStack(ctx, ctx->ProcLists->GetNested(i))) {
        if (!retired) retired = &RetiredProcedures()[ctx];
        retired->push_back(ctx->ProcLists->TakeNested(i));
      }
      ctx->ProcNames->Delete(i, 1);
      ctx->ProcLists->Delete(i, 1);
    } else {
      ++i;
    }
  }
  RebuildProcIndex(ctx);
}

namespace {
// The statements of a procedure with its empty lines ("2", which do nothing)
// left out as nil, kept beside the procedure's list as its decoded form.
// Its parameter declarations are kept read: their kind and index keys.
struct TParamCode {
  enum : uint8_t { kPlain, kThis, kEventMark } kind = kPlain;
  uint8_t eventCount = 0; // for the event mark
  char key[11] = {};
  const char* name = nullptr;
};
struct TLineCode {
  uint8_t kind = 'F';
  std::vector<TTokenList*> lines;
  std::vector<uint32_t> next;     // first line from here on that is not empty
  std::vector<TParamCode> params; // from position 1 of the parameter item
};
void ReleaseLineCode(void* p) { delete static_cast<TLineCode*>(p); }
__attribute__((noinline)) TLineCode* DecodeLines(TTokenList* stmts) {
  auto* code = new TLineCode;
  code->lines.resize(stmts->Count());
  for (uint32_t i = 0; i < stmts->Count(); ++i) {
    TTokenList* s = stmts->GetNested(i);
    if (s && s->Count() == 1 && s->GetText(0)[0] == '2' && s->GetText(0)[1] == 0) s = nullptr;
    code->lines[i] = s;
  }
  code->next.resize(code->lines.size() + 1);
  code->next[code->lines.size()] = uint32_t(code->lines.size());
  for (uint32_t i = uint32_t(code->lines.size()); i-- > 0;) code->next[i] = code->lines[i] ? i : code->next[i + 1];
  if (stmts->Count() >= 2)
    if (TTokenList* params = stmts->GetNested(stmts->Count() - 2))
      for (uint32_t a = 1; a < params->Count(); ++a) {
        TParamCode pc;
        pc.name = params->GetText(a);
        if (std::strcmp(pc.name, "THIS") == 0) {
          pc.kind = TParamCode::kThis;
        } else if (a == 2 && pc.name[0] >= ' ' && pc.name[0] <= '9') {
          pc.kind = TParamCode::kEventMark;
          pc.eventCount = uint8_t(std::atoi(pc.name) + 2);
        }
        VariableKey(pc.name, pc.key);
        code->params.push_back(pc);
      }
  stmts->SetDecoded(code, ReleaseLineCode);
  return code;
}
inline TLineCode* LineCode(TTokenList* stmts) {
  if (void* d = stmts->Decoded())
    if (*static_cast<uint8_t*>(d) == 'F') return static_cast<TLineCode*>(d);
  return DecodeLines(stmts);
}
} // namespace

namespace {
inline __attribute__((always_inline)) TCallFrame* StartFrameInline(TEngineContext* ctx, std::string_view name,
                                                                   const char* source, int resultSlot,
                                                                   const std::string* key, TTokenList* cached,
                                                                   int formLength, uint64_t siteSerial = 0) {
  TVarStore* st = ctx->VarStore;
  TCallFrame* f;
  if (st->freeFrames) {
    // An ended frame again: its texts keep their storage.
    // (every field not set below starts empty).
    f = st->freeFrames;
    st->freeFrames = f->next;
    --st->freeCount;
    f->tryText.clear();
    f->caseText.clear();
    f->eventFlag = 0;
    f->eventCount = 0;
    f->aborted = 0;
  } else {
    f = new TCallFrame;
  }
  // A reused frame often ran the same procedure before: its names stay (and
  // need no look when the same decoded call, naming its form as it is
  // spelled, set them).
  if (!siteSerial || f->namesSite != siteSerial) {
    if (!SameBytes(f->procName, name)) f->procName.assign(name);
    std::string_view form = !ctx->FormName    ? std::string_view()
                            : formLength >= 0 ? std::string_view(ctx->FormName, size_t(formLength))
                                              : std::string_view(ctx->FormName);
    if (!SameBytes(f->formName, form)) f->formName.assign(form);
    f->namesSite = siteSerial;
  }
  f->ctx = ctx;
  f->statements = cached ? cached
                  : key  ? CachedProcedureKey(ctx, *key, source)
                         : CachedProcedure(ctx, f->formName, std::string(name), source);
  f->depth = ctx->CallStack ? ctx->CallStack->depth + 1 : 1;
  f->next = ctx->CallStack;
  f->savedStatement = ctx->Status1;
  ctx->CallStack = f;
  f->resultSlot = resultSlot;
  f->savedMark = st->mark;
  f->savedStackBase = st->stackBase;
  f->savedObjectBase = st->objectBase;
  st->mark = int32_t(st->values.Count());
  st->stackBase = uint8_t(st->top);
  st->objectBase = st->objects.Count() ? int32_t(st->objects.Count()) : 1;
  f->argCount = ctx->ArgCount;
  TTokenList* stmts = f->statements;
  if (ctx->RunMode != 0 || !stmts || stmts->Count() < 2) return f;
  TTokenList* objs = stmts->GetNested(stmts->Count() - 1);
  TLineCode* code = LineCode(stmts);
  for (uint32_t a = 1; a <= code->params.size(); ++a) {
    const TParamCode& pc = code->params[a - 1];
    const char* t = pc.name;
    int32_t v = st->mark + int32_t(a) - 1;
    if (pc.kind == TParamCode::kThis) {
      SetVariableKeyed(ctx, v, pc.key, ctx->Owner, 'P');
    } else if (pc.kind == TParamCode::kEventMark) {
      f->eventFlag = 1;
      f->eventCount = pc.eventCount;
      double d = f->eventCount;
      SetVariable(ctx, v, "_EVENT_QTY", &d, 'N');
    } else if (int(a) > f->argCount && int(a) > f->eventCount) {
      SetVariableKeyed(ctx, v, pc.key, nullptr, 'U');
    } else if (int(a) > f->eventCount) {
      SetVariableKeyed(ctx, v, pc.key, ctx->ArgValues[a], ctx->ArgTypes[a]);
    } else {
      char type = 'U';
      const void* val = ctx->QX_GetEvent ? ctx->QX_GetEvent(ctx, int32_t(a) - 3, &type) : nullptr;
      double d = 0;
      switch (type) {
        case 'C': SetVariable(ctx, v, t, val, 'C'); break;
        case 'p': {
          // The host answers the address of the object pointer: keep the object.
          QXObject obj = nullptr;
          if (val) std::memcpy(&obj, val, sizeof obj);
          SetVariable(ctx, v, t, obj, 'P');
          break;
        }
        case 'B':
          d = val ? double(*static_cast<const int8_t*>(val)) : 0;
          SetVariable(ctx, v, t, &d, 'N');
          break;
        case 'L': {
          int32_t i = 0;
          if (val) std::memcpy(&i, val, sizeof i);
          d = i;
          SetVariable(ctx, v, t, &d, 'N');
          break;
        }
        case 'I': {
          int16_t i = 0;
          if (val) std::memcpy(&i, val, sizeof i);
          d = i;
          SetVariable(ctx, v, t, &d, 'N');
          break;
        }
        case 'D':
        case 'N':
          if (val) std::memcpy(&d, val, sizeof d);
          SetVariable(ctx, v, t, &d, 'N');
          break;
        default: SetVariable(ctx, v, t, nullptr, 'U'); break;
      }
    }
  }
  if (objs) {
    for (uint32_t a = 1; a < objs->Count(); ++a) {
      std::string pair = objs->GetText(a);
      size_t dot = pair.find('.');
      std::string form = pair.substr(0, dot);
      QXObject o = nullptr;
      if (ctx->QX_GetObject)
        o = ctx->QX_GetObject(ctx, form.c_str(), dot == std::string::npos ? nullptr : pair.c_str() + dot + 1);
      st->objects.SetPointer(uint32_t(st->objectBase) + a - 1, o, 'P');
    }
  }
  return f;
}
} // namespace

TCallFrame* StartFrame(TEngineContext* ctx, std::string_view name, const char* source, int resultSlot,
                       const std::string* key, TTokenList* cached, int formLength) {
  return StartFrameInline(ctx, name, source, resultSlot, key, cached, formLength);
}

static int LeadingNumberOf(const char* s) {
  int n = 0;
  while (*s >= '0' && *s <= '9') n = n * 10 + (*s++ - '0');
  return n;
}

namespace {
inline __attribute__((always_inline)) void RunFrameInline(TEngineContext* ctx, TCallFrame* f) {
  uint16_t saved2 = ctx->Status2;
  ctx->Status1 = 0;
  TTokenList* stmts = f->statements;
  uint32_t count = stmts ? stmts->Count() : 0;
  TLineCode* code = count ? LineCode(stmts) : nullptr;
  // Leading empty lines are passed at once (the debugger sees each).
  if (code && !ctx->DebugFlags && !code->lines.empty()) ctx->Status1 = uint16_t(code->next[0]);
  // The lines the debugger let pass: those before quietBelow while its counter stays at quietVersion.
  uint32_t quietBelow = 0, quietVersion = 0;
  for (uint32_t at = ctx->Status1; at < count; at = ++ctx->Status1) {
    if (ctx->DebugFlags && !(at < quietBelow && *ctx->DebugVersion == quietVersion)) {
      const int32_t answer =
          ctx->QX_Debug ? ctx->QX_Debug(ctx, f->formName.c_str(), f->procName.c_str(), ctx->Status1) : 0;
      if (answer == -1) {
        // The debugger ends the whole run: every caller returns at once as well.
        for (TCallFrame* c = ctx->CallStack; c; c = c->next) c->savedStatement = kAbortStatus;
        ctx->Status2 = kAbortStatus;
        break;
      }
      quietBelow = answer > 0 && ctx->DebugVersion ? uint32_t(answer) : 0;
      if (quietBelow) quietVersion = *ctx->DebugVersion;
      at = ctx->Status1;
      if (at >= count) break;
    }
    // A reload of the list while it runs (a nested call that parses the
    // procedure again) drops the decoded form: take the new one.
    if (stmts->Decoded() != code) code = LineCode(stmts);
    uint32_t lines = uint32_t(code->lines.size());
    if (at >= lines) continue;
    TTokenList* s = code->lines[at];
    if (!s) {
      if (ctx->DebugFlags) continue;
      // Runs of empty lines are passed in one step (the debugger sees each).
      at = code->next[at];
      if (at >= count || at >= lines) break;
      ctx->Status1 = uint16_t(at);
      s = code->lines[at];
    }
    Execute(ctx, s, 0, 0, 0);
    // A jump that lands on an ENDTRY line (the end of a TRY block whose
    // statements finished normally) also leaves the TRY: the ENDTRY itself is
    // jumped over, so its handler would otherwise stay and catch a later
    // error of the procedure.
    if (f->tryText.size() >= 5 && ctx->Status1 > at && ctx->Status1 < count &&
        LeadingNumberOf(s->GetText(0)) == kINTGO) {
      TTokenList* t = stmts->GetNested(ctx->Status1);
      if (t && LeadingNumberOf(t->GetText(0)) == kINTTRY && std::strcmp(t->GetText(1), "|0") == 0)
        f->tryText.resize(f->tryText.size() - 5);
    }
  }
  if (ctx->Status2 >= kAbortStatus) f->aborted = 1;
  ctx->Status1 = uint16_t(f->savedStatement);
  ctx->Status2 = saved2;
}

inline __attribute__((always_inline)) void EndFrameInline(TEngineContext* ctx, TCallFrame* f, int mode) {
  TVarStore* st = ctx->VarStore;
  int32_t from = st->mark > 1 ? st->mark : 1;
  if (from < int32_t(st->values.Count())) {
    st->values.Delete(uint32_t(from), 0);
    st->names.Resize(uint32_t(from) * 11, false);
    ++st->namesVersion;
  }
  int32_t ob = st->objectBase > 1 ? st->objectBase : 1;
  if (ob < int32_t(st->objects.Count())) st->objects.Delete(uint32_t(ob), 0);
  int base = st->stackBase;
  if (base >= 1 && base + 1 < kValueStackSize && st->stack[base].type == 'U' && st->stack[base + 1].type == 'U') {
    if (base < st->top) st->top = base; // nothing to clear (as StackClear finds)
  } else {
    StackClear(ctx, base);
  }
  st->mark = f->savedMark;
  st->stackBase = f->savedStackBase;
  st->objectBase = f->savedObjectBase;
  ctx->CallStack = f->next;
  if (mode & 1) {
    if (st->freeCount < 64) {
      f->next = st->freeFrames;
      st->freeFrames = f;
      ++st->freeCount;
    } else {
      delete f;
    }
  }
}

} // namespace

void RunFrame(TEngineContext* ctx, TCallFrame* f) { RunFrameInline(ctx, f); }
void EndFrame(TEngineContext* ctx, TCallFrame* f, int mode) { EndFrameInline(ctx, f, mode); }

namespace {
const TBuiltinEntry* const gCoreTable = BuiltinTable();
} // namespace

// USERFUN: CallName is FORM.PROC.
void lib::UserFun(TEngineContext* ctx) {
  // The decoded call that runs this one, if any (taken at once, so that no
  // later call reads it).
  TVarStore* st = ctx->VarStore;
  TVarStore::TCallSite* site = st->callSite;
  st->callSite = nullptr;
  // Endless recursion ends with the stack error instead of overflowing the
  // machine stack.
  if (ctx->CallStack && ctx->CallStack->depth >= kMaxCallDepth) {
    RaiseError(ctx, 70, "STACK");
    return;
  }
  uint8_t savedRun = ctx->RunMode;
  ctx->RunMode = 0;
  const char* call = CallName(ctx);
  if (site && site->name != call) site = nullptr;
  size_t formLength;
  if (site) {
    formLength = site->formLength;
  } else {
    const char* dot = std::strchr(call, '.');
    formLength = dot ? size_t(dot - call) : std::strlen(call);
  }
  if (!call[formLength]) {
    RaiseError(ctx, kErrUnknownCall, call);
    ctx->RunMode = savedRun;
    return;
  }
  // The form keeps its text when the call names it (the usual case).
  bool swapped = false;
  char* savedForm = ctx->FormName;
  std::string form;
  if (!ctx->FormName || !SameNameNoCase(ctx->FormName, call, formLength)) {
    form.assign(call, formLength);
    savedForm = SwapFormName(ctx, form.c_str(), &swapped);
  }
  // A procedure parsed before runs from the cache; its text is fetched only
  // when it has to be parsed. The cache key is the upper-case FORM.FORM.PROC
  // (the form name now equals FORM but for case), so the procedure found for
  // the decoded call, or else the last call's, serves a repeated call while
  // the cache is unchanged.
  TVarStore::TLastCall& last = st->lastCall;
  TTokenList* cached = nullptr;
  std::string key;
  if (site && site->list && site->version == st->procVersion) {
    cached = site->list;
  } else if (last.list && last.version == st->procVersion && last.name == call) {
    cached = last.list;
  } else {
    key.reserve(std::strlen(ctx->FormName) + 1 + std::strlen(call));
    key += ctx->FormName;
    key += '.';
    key += call;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    cached = FindCachedProcedure(ctx, key);
    if (cached) {
      last.name = call;
      last.list = cached;
      last.version = st->procVersion;
    }
  }
  const char* source = nullptr;
  if (!cached) {
    form.assign(call, formLength);
    source = ctx->QX_GetProgram ? ctx->QX_GetProgram(ctx, form.c_str(), call + formLength + 1, 1) : "";
  }
  std::string_view name = site ? std::string_view(call, site->nameLength) : std::string_view(call);
  TCallFrame* f = StartFrame(ctx, name, source, ctx->TargetSlot, &key, cached);
  if (site && f->statements) {
    site->list = f->statements;
    site->version = st->procVersion;
  }
  RunFrame(ctx, f);
  EndFrame(ctx, f, 1);
  RestoreFormName(ctx, savedForm, swapped);
  ctx->RunMode = savedRun;
}
TALVEX_CORE_BUILTIN("USERFUN", lib::UserFun);

// The USERFUN call of a decoded call whose procedure is in the cache, with
// its arguments already in `count` cells from `c0`: what the executor and the
// handler do for it, without looking the procedure up again.
bool lib::CallCachedProcedure(TEngineContext* ctx, TVarStore::TCallSite* site, int c0, uint32_t count, int target) {
  TVarStore* st = ctx->VarStore;
  TTokenList* stmts = site->list;
  if (!stmts || site->version != st->procVersion) return false;
  if (ctx->CallStack && ctx->CallStack->depth >= kMaxCallDepth) return false; // the handler reports it
  const char* call = site->name;
  // A call into another form changes the form name: the handler does that.
  if (!ctx->FormName || call[site->formLength] != '.') return false;
  bool exact = false; // (the usual case: spelled as in the call)
  if (!SameNameNoCase(ctx->FormName, call, site->formLength, &exact)) return false;
  // The argument view, as the executor sets it around a handler.
  char* savedTypes = ctx->ArgTypes;
  void** savedValues = ctx->ArgValues;
  uint16_t savedCount = ctx->ArgCount;
  uint16_t savedTarget = ctx->TargetSlot;
  uint8_t savedResult = ctx->ResultType;
  int16_t savedRunning = ctx->RunningEntry;
  uint8_t savedRun = ctx->RunMode;
  ctx->ArgTop = uint16_t(c0 + int(count));
  ctx->ArgCount = uint16_t(count);
  ctx->ArgValues = ctx->ArgCells + c0 - 1;
  ctx->ArgTypes = ctx->ArgCellTypes + c0 - 1;
  ctx->ResultType = uint8_t(gCoreTable[kUSERFUN].resultLetter);
  ctx->TargetSlot = uint16_t(target);
  ctx->RunningEntry = int16_t(kUSERFUN);
  ctx->CallName = call; // (left so afterwards, as the executor leaves it)
  ctx->RunMode = 0;
  try {
    TCallFrame* f = StartFrameInline(ctx, std::string_view(call, site->nameLength), nullptr, target, nullptr, stmts,
                                     int(site->formLength), exact ? site->serial : 0);
    RunFrameInline(ctx, f);
    EndFrameInline(ctx, f, 1);
    ctx->RunMode = savedRun;
  } catch (...) { RaiseError(ctx, kErrBuiltinFault, CallName(ctx)); } // as the executor reports a handler's fault
  st->top = target + 1;
  ctx->TargetSlot = savedTarget;
  ctx->ResultType = savedResult;
  ctx->ArgTop = uint16_t(c0);
  ctx->ArgTypes = savedTypes;
  ctx->ArgValues = savedValues;
  ctx->ArgCount = savedCount;
  ctx->RunningEntry = savedRunning;
  return true;
}

// The object a member of Object names (its property read as an object: 'p',
// 'P' or 'a'), or nil when the member is no object.
static QXObject ObjectMember(TEngineContext* ctx, QXObject object, const std::string& name) {
  if (!ctx->QX_ReadProperty) return nullptr;
  QXObject savedOwner = ctx->Owner;
  ctx->Owner = object;
  const char* v = ctx->QX_ReadProperty(ctx, object, name.c_str());
  ctx->Owner = savedOwner;
  if (!v || (v[-1] != 'p' && v[-1] != 'P' && v[-1] != 'a')) return nullptr;
  QXObject member = nullptr;
  std::memcpy(&member, v, sizeof member);
  return member;
}

// USERMETHOD: CallName is OBJECT.METHOD or FORM.OBJECT.METHOD, or a chain of
// members ending in the method (OBJECT.MEMBER.METHOD, FORM.OBJECT.MEMBER.METHOD):
// each member between the object and the method is read as an object.
static void UserMethodHandler(TEngineContext* ctx) {
  std::string call = CallName(ctx);
  if (!call.empty() && call[0] == '&') call = ExpandMacroName(ctx, call.c_str());
  size_t d1 = call.find('.');
  if (!ctx->FormName || d1 == std::string::npos) {
    RaiseError(ctx, kErrUnknownCall, call.c_str());
    return;
  }
  size_t d2 = call.find('.', d1 + 1);
  QXObject obj = nullptr;
  std::string method;
  // The object a name stands for: an object variable, else a component of the
  // running form, else a form.
  auto named = [&](const std::string& object, bool& isVariable) -> QXObject {
    isVariable = false;
    if (int32_t v = FindVariable(ctx, object)) {
      isVariable = true;
      char t = ctx->VarStore->values.RawType(uint32_t(v));
      return (t == 'P' || t == 'a') ? ctx->VarStore->values.GetList(uint32_t(v)) : nullptr;
    }
    if (!ctx->QX_GetObject) return nullptr;
    QXObject o = ctx->QX_GetObject(ctx, ctx->FormName, object.c_str());
    return o ? o : ctx->QX_GetObject(ctx, object.c_str(), "NONE");
  };
  if (d2 != std::string::npos) {
    std::string form = call.substr(0, d1), object = call.substr(d1 + 1, d2 - d1 - 1);
    method = call.substr(d2 + 1);
    obj = ctx->QX_GetObject ? ctx->QX_GetObject(ctx, form.c_str(), object.c_str()) : nullptr;
    if (!obj) {
      int32_t v = FindVariable(ctx, form);
      char t = v ? ctx->VarStore->values.RawType(uint32_t(v)) : 'U';
      if ((t == 'P' || t == 'a') && ctx->QX_GetFormObject)
        obj = ctx->QX_GetFormObject(ctx, ctx->VarStore->values.GetList(uint32_t(v)), object.c_str());
    }
    if (!obj) {
      // OBJECT.MEMBER...: the member of the object the first name stands for.
      bool isVariable = false;
      if (QXObject base = named(form, isVariable)) obj = ObjectMember(ctx, base, object);
    }
    if (!obj) {
      RaiseError(ctx, kErrNotFound, object.c_str());
      return;
    }
    // Members between the object and the method.
    for (size_t dot = method.find('.'); dot != std::string::npos; dot = method.find('.')) {
      std::string member = method.substr(0, dot);
      obj = ObjectMember(ctx, obj, member);
      if (!obj) {
        RaiseError(ctx, kErrNotFound, member.c_str());
        return;
      }
      method = method.substr(dot + 1);
    }
  } else {
    std::string object = call.substr(0, d1);
    method = call.substr(d1 + 1);
    bool isVariable = false;
    obj = named(object, isVariable);
    if (isVariable && !obj) {
      RaiseError(ctx, kErrNoObject, object.c_str());
      return;
    }
    if (!obj) {
      RaiseError(ctx, kErrNotFound, object.c_str());
      return;
    }
  }
  QXObject savedOwner = ctx->Owner;
  ctx->Owner = obj;
  const char* r = ctx->QX_CallMethod
                      ? ctx->QX_CallMethod(ctx, obj, method.c_str(), ctx->ArgCount, ctx->ArgTypes, ctx->ArgValues)
                      : nullptr;
  ctx->Owner = savedOwner;
  if (r && !InAbortState(ctx)) {
    char t = r[0];
    if (t == 'p')
      SetResult(ctx, r + 1, 'p');
    else
      SetResult(ctx, r + 1, t);
  } else {
    SetResult(ctx, nullptr, 'U');
  }
}
TALVEX_CORE_BUILTIN("USERMETHOD", UserMethodHandler);

int ResolveCallName(TEngineContext* ctx, std::string& name) {
  if (name.find('.') != std::string::npos) return 15;
  std::string form = ctx->FormName ? ctx->FormName : "";
  auto exists = [&](const std::string& f) {
    if (!ctx->QX_GetProgram) return false;
    const char* p = ctx->QX_GetProgram(ctx, f.c_str(), name.c_str(), 0);
    return p && *p;
  };
  if (!form.empty() && exists(form)) {
    name = form + "." + name;
    return 5;
  }
  if (exists("MAIN")) {
    name = "MAIN." + name;
    return 5;
  }
  return 0;
}

void AssignMember(TEngineContext* ctx, int32_t place, const char* nameText, const void* value, char type) {
  TVarStore* st = ctx->VarStore;
  QXObject obj = nullptr;
  if (place <= -2000)
    obj = st->values.GetList(uint32_t(-2000 - place));
  else
    obj = st->objects.GetList(uint32_t(-500 - place));
  std::string text = nameText ? nameText : "";
  if (!text.empty() && text[0] == '&') text = ExpandMacroName(ctx, text.c_str());
  std::string member;
  if (!text.empty() && text[0] == '@') {
    size_t d1 = text.find('.');
    size_t d2 = text.find('.', d1 + 1);
    member = d2 == std::string::npos ? std::string() : text.substr(d2 + 1);
    size_t d3 = member.find('.');
    if (d3 != std::string::npos && ctx->QX_GetFormObject) {
      QXObject comp = ctx->QX_GetFormObject(ctx, obj, member.substr(0, d3).c_str());
      if (comp) {
        obj = comp;
        member = member.substr(d3 + 1);
      }
    }
  } else {
    size_t d1 = text.find('.');
    size_t d2 = text.find('.', d1 + 1);
    if (d2 != std::string::npos && text[0] != '%')
      member = text.substr(d2 + 1);
    else
      member = d1 == std::string::npos ? std::string() : text.substr(d1 + 1);
  }
  if (!obj) {
    RaiseError(ctx, kErrNoObject, nameText);
    return;
  }
  if (!member.empty() && (member[0] == '\'' || member[0] == '"')) {
    std::string field = member.substr(1, member.size() >= 2 ? member.size() - 2 : 0);
    if (type == 'N' && ctx->ENG_dbreplacen) {
      double d;
      std::memcpy(&d, value, sizeof d);
      ctx->ENG_dbreplacen(ctx, obj, field.c_str(), d);
    } else if (ctx->QX_Replace) {
      ctx->QX_Replace(ctx, obj, field.c_str(), value);
    }
    return;
  }
  QXObject savedOwner = ctx->Owner;
  size_t start = 0;
  for (;;) {
    size_t dot = member.find('.', start);
    if (dot == std::string::npos) break;
    ctx->Owner = obj;
    const char* v =
        ctx->QX_ReadProperty ? ctx->QX_ReadProperty(ctx, obj, member.substr(start, dot - start).c_str()) : nullptr;
    if (!v || v[-1] != 'p') {
      ctx->Owner = savedOwner;
      RaiseError(ctx, kErrBuiltinFault, nameText);
      return;
    }
    std::memcpy(&obj, v, sizeof obj);
    start = dot + 1;
  }
  std::string last = member.substr(start);
  ctx->Owner = obj;
  if (type == 'N' || type == 'P' || type == 'L') {
    double d = 0;
    if (type == 'N')
      std::memcpy(&d, value, sizeof d);
    else if (type == 'L') {
      // A logical reaches the host as the number 1 or 0, as the host writes
      // logical properties (a published Boolean or a member of logical type).
      const char c = value ? *static_cast<const char*>(value) : 'F';
      d = (c == 'T' || c == 'Y') ? 1 : 0;
    } else {
      uint64_t bits = reinterpret_cast<uintptr_t>(value);
      std::memcpy(&d, &bits, sizeof d);
    }
    if (ctx->QX_WritePropertyN) ctx->QX_WritePropertyN(ctx, obj, last.c_str(), d);
  } else if (ctx->QX_WriteProperty) {
    ctx->QX_WriteProperty(ctx, obj, last.c_str(), value);
  }
  ctx->Owner = savedOwner;
}

// ---- Core control-flow handlers (a fuller library may replace them) ----

static void IntGo(TEngineContext* ctx) { ctx->Status1 = uint16_t(int(ArgNumber(ctx, 1))); }
TALVEX_CORE_BUILTIN("INTGO", IntGo);

static void IntGoIf(TEngineContext* ctx) {
  if (ArgValue(ctx, 1) && !(ArgType(ctx, 1) == 'L' && ArgLogical(ctx, 1)))
    ctx->Status1 = uint16_t(int(ArgNumber(ctx, 2)));
}
TALVEX_CORE_BUILTIN("INTGOIF", IntGoIf);

static void IntCase(TEngineContext* ctx) {
  TCallFrame* f = ctx->CallStack;
  if (!f) return;
  std::string& s = f->caseText;
  int op = int(ArgNumber(ctx, 1)) & 0xFF;
  switch (op) {
    case 1:
      if (s.size() < 255)
        s += 'F';
      else
        s.back() = 'F';
      break;
    case 2:
      if (!s.empty()) s.pop_back();
      break;
    case 3:
      if (s.empty()) {
        ctx->Status1 = kAbortStatus;
      } else if (s.back() == 'F') {
        if (ArgType(ctx, 2) == 'L' && ArgLogical(ctx, 2))
          s.back() = 'T';
        else
          ctx->Status1 = uint16_t(int(ArgNumber(ctx, 3)));
      } else {
        ctx->Status1 = uint16_t(int(ArgNumber(ctx, 4)));
      }
      break;
    case 4:
      if (!s.empty() && s.back() == 'T') ctx->Status1 = uint16_t(int(ArgNumber(ctx, 3)));
      break;
    default: break;
  }
}
TALVEX_CORE_BUILTIN("INTCASE", IntCase);

static void IntTry(TEngineContext* ctx) {
  TCallFrame* f = ctx->CallStack;
  if (!f) return;
  std::string& t = f->tryText;
  if (int(ArgNumber(ctx, 1)) == 1) {
    while (t.size() >= 5 && std::atoi(t.c_str() + t.size() - 5) == 0) t.resize(t.size() - 5);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", int(ArgNumber(ctx, 2)));
    t += buf;
  } else if (t.size() >= 5) {
    t.resize(t.size() - 5);
  }
}
TALVEX_CORE_BUILTIN("INTTRY", IntTry);

static void IntSay(TEngineContext* ctx) {
  char t = ArgType(ctx, 4);
  const void* v = ArgValue(ctx, 4);
  if (t == 'U' || !v) return;
  std::string text;
  switch (t) {
    case 'C': text = static_cast<const char*>(v); break;
    case 'L': text = ArgLogical(ctx, 4) ? "T" : "F"; break;
    case 'D': {
      std::string d(static_cast<const char*>(v), 8);
      if (d == "        ")
        text = "  /  /  ";
      else
        text = d.substr(4, 2) + "/" + d.substr(6, 2) + "/" + d.substr(2, 2);
      break;
    }
    case 'N': {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.0f", ArgNumber(ctx, 4));
      text = buf;
      break;
    }
    default: return;
  }
  if (ctx->QX_Printf) ctx->QX_Printf(ctx, text.c_str());
}
TALVEX_CORE_BUILTIN("INTSAY", IntSay);

static void Return(TEngineContext* ctx) {
  TCallFrame* f = ctx->CallStack;
  if (f && f->resultSlot >= 1) {
    ctx->TargetSlot = uint16_t(f->resultSlot);
    if (ctx->ArgCount >= 1 && ArgValue(ctx, 1)) {
      TValueSlot& s = ctx->VarStore->stack[f->resultSlot];
      if (s.value != ArgValue(ctx, 1)) StackStore(ctx, ArgValue(ctx, 1), ArgType(ctx, 1), f->resultSlot);
    } else {
      char c = 'T';
      StackStore(ctx, &c, 'L', f->resultSlot);
    }
    if (f->resultSlot >= ctx->VarStore->top) ctx->VarStore->top = f->resultSlot + 1;
    // keep the result above the release of the procedure's slots
    if (ctx->VarStore->stackBase <= f->resultSlot) ctx->VarStore->stackBase = uint8_t(f->resultSlot + 1);
  }
  ctx->Status1 = kAbortStatus;
}
TALVEX_CORE_BUILTIN("RETURN", Return);

static void RaiseErr(TEngineContext* ctx) {
  RaiseError(ctx, int(ArgNumber(ctx, 1)), ArgCText(ctx, 2), ArgCount(ctx) >= 3 ? ArgCText(ctx, 3) : nullptr);
}
TALVEX_CORE_BUILTIN("RAISEERR", RaiseErr);

static void Public(TEngineContext* ctx) {
  if (!ctx->CallStack) return;
  for (int i = 1; i <= ArgCount(ctx); ++i) {
    std::string name = Upper(ArgText(ctx, i));
    if (name.empty()) continue;
    if (name.size() > 10) name.resize(10);
    // A public variable lives below every procedure's mark.
    if (FindVariable(ctx, name) && FindVariable(ctx, name) < ctx->VarStore->mark) continue;
    TVarStore* st = ctx->VarStore;
    std::string key = name;
    key.resize(10, ' ');
    key += ',';
    st->publicNames.Append(key);
    // Insert at the end of the globals: only possible when no procedure
    // variables follow; otherwise the variable is created at the end.
    AssignVariable(ctx, name, nullptr, 'U');
  }
}
TALVEX_CORE_BUILTIN("PUBLIC", Public);

// "&": evaluates its text argument as a macro.
static void MacroHandler(TEngineContext* ctx) {
  std::string src(ArgText(ctx, 1));
  int top = ctx->VarStore->top;
  int32_t p = ExpRun(ctx, src.data(), '&');
  if (!p) {
    SetResult(ctx, nullptr, 'U');
    ctx->VarStore->top = top;
    return;
  }
  char t = PlaceType(ctx, p);
  const void* v = PlaceValue(ctx, p);
  if (p < 0 && -p == ctx->TargetSlot) return;
  std::string copy;
  if (t == 'C' && v) {
    copy = static_cast<const char*>(v);
    SetResultText(ctx, copy);
  } else {
    SetResult(ctx, v, t);
  }
  ctx->VarStore->top = top;
}
TALVEX_CORE_BUILTIN("&", MacroHandler);

// SETLEVEL: the low byte of argument 1 to the host.
static void SetLevel(TEngineContext* ctx) {
  if (ctx->QX_SetLevel) ctx->QX_SetLevel(ctx, int(ArgNumber(ctx, 1)) & 0xFF);
}
TALVEX_CORE_BUILTIN("SETLEVEL", SetLevel);

} // namespace talvex
