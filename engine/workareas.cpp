// The work-area access layer over the host's table slots.
#include "workareas.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "talvex/builtins.h"
#include "talvex/errorcodes.h"
#include "talvex/runtime.h"

namespace talvex {

namespace {

constexpr int kErrNotOpen = 135;
constexpr int kErrTagNotOpen = 155;

intptr_t Word(QXObject table) { return reinterpret_cast<intptr_t>(table); }

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

const char* Form(TEngineContext* ctx) { return ctx->FormName ? ctx->FormName : ""; }

} // namespace

int32_t& FieldPlaceHint(const char* name) {
  struct TEntry {
    const char* name = nullptr;
    int32_t place = -1;
  };
  static TEntry entries[64];
  TEntry& e = entries[(reinterpret_cast<uintptr_t>(name) >> 3) & 63];
  if (e.name != name) e = {name, -1};
  return e.place;
}

uint64_t gFormNameChanges = 0;
TKeptCurrentTable gKeptCurrentTable = {};

QXObject AskCurrentTable(TEngineContext* ctx) {
  QXObject table = ctx->QX_GetCurrentTable(ctx, ctx->FormName);
  if (ctx->AreaVersion) gKeptCurrentTable = {ctx, *ctx->AreaVersion, gFormNameChanges, ctx->FormName, table};
  return table;
}

QXObject AreaTable(TEngineContext* ctx) {
  if (!ctx->FormName || !*ctx->FormName || ctx->Status2 >= kAbortStatus || !ctx->QX_GetCurrentTable) return nullptr;
  return CurrentTableOf(ctx);
}

QXObject AreaQueryTable(TEngineContext* ctx) {
  if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
  return AreaTable(ctx);
}

QXObject AreaActionTable(TEngineContext* ctx) {
  QXObject t = AreaTable(ctx);
  // In the abort state (an error caught or not) the error that caused it
  // stands: a statement reports no second one (SKIP's move and its after-move
  // notification).
  if (!t && !InAbortState(ctx)) RaiseError(ctx, kErrNotOpen, "");
  return t;
}

void AreaSkip(TEngineContext* ctx, int32_t count) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Skip) ctx->QX_Skip(ctx, t, count);
}
void AreaGo(TEngineContext* ctx, int32_t record) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Go) ctx->QX_Go(ctx, t, record);
}
void AreaGoTop(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_GoTop) ctx->QX_GoTop(ctx, t);
}
void AreaGoBottom(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_GoBottom) ctx->QX_GoBottom(ctx, t);
}
int32_t AreaRecNo(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_RecNo ? ctx->QX_RecNo(ctx, t) : 0;
}
int32_t AreaLastRec(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_LastRec ? ctx->QX_LastRec(ctx, t) : 0;
}
bool AreaEof(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_Eof && ctx->QX_Eof(ctx, t);
}
bool AreaBof(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_Bof && ctx->QX_Bof(ctx, t);
}
void AreaSeek(TEngineContext* ctx, const char* key) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Seek) ctx->QX_Seek(ctx, t, key);
}
void AreaSoftSeek(TEngineContext* ctx, const char* key) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_SoftSeek) ctx->QX_SoftSeek(ctx, t, key);
}
void AreaSeekN(TEngineContext* ctx, double key, bool soft) {
  QXObject t = AreaActionTable(ctx);
  if (!t || !ctx->ENG_dbseekn) return;
  uint32_t w[2];
  std::memcpy(w, &key, sizeof key);
  ctx->ENG_dbseekn(ctx, Word(t), intptr_t(w[0]), intptr_t(w[1]));
  if (soft && ctx->Status2 < kAbortStatus && ctx->ENG_dbsoftseekn)
    ctx->ENG_dbsoftseekn(ctx, Word(t), intptr_t(w[0]), intptr_t(w[1]));
}
bool AreaFLock(TEngineContext* ctx, int32_t seconds) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_FLock && ctx->QX_FLock(ctx, t, seconds & 0xFF);
}
bool AreaRLock(TEngineContext* ctx, int32_t seconds) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_RLock && ctx->QX_RLock(ctx, t, seconds & 0xFF);
}
void AreaUnlock(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_UnLock) ctx->QX_UnLock(ctx, t);
}
void AreaReplace(TEngineContext* ctx, const char* field, const void* value) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Replace) ctx->QX_Replace(ctx, t, field, value);
}
void AreaReplaceN(TEngineContext* ctx, const char* field, double value) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->ENG_dbreplacen) ctx->ENG_dbreplacen(ctx, t, field, value);
}
void AreaDelete(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Delete) ctx->QX_Delete(ctx, t);
}
void AreaRecall(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->ENG_dbrecall) ctx->ENG_dbrecall(ctx, Word(t));
}
bool AreaDeleted(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->ENG_dbdele && (ctx->ENG_dbdele(ctx, Word(t)) & 0xFF) != 0;
}
void AreaAppendBlank(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_Append) ctx->QX_Append(ctx, t);
}
void AreaSetFilter(TEngineContext* ctx, const char* filter) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_SetFilter) ctx->QX_SetFilter(ctx, t, filter);
}
std::string AreaGetFilter(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->ENG_dbgetfilter ? Text(ctx->ENG_dbgetfilter(ctx, t)) : std::string();
}
void AreaSetField(TEngineContext* ctx, const char* field) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_SetField) ctx->QX_SetField(ctx, t, field);
}
void AreaSetWhile(TEngineContext* ctx, const char* low, const char* high) {
  if (QXObject t = AreaActionTable(ctx); t && ctx->QX_SetWhile) ctx->QX_SetWhile(ctx, t, low, high);
}
std::string AreaGetWhile(TEngineContext* ctx, int32_t which) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetWhile ? Text(ctx->QX_GetWhile(ctx, t, which)) : std::string();
}
int32_t AreaIndexOrder(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetIndexOrder ? ctx->QX_GetIndexOrder(ctx, t) : -1;
}
std::string AreaIndexKey(TEngineContext* ctx, int32_t n) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetIndexKey ? Text(ctx->QX_GetIndexKey(ctx, t, n)) : std::string();
}
std::string AreaIndexTag(TEngineContext* ctx, int32_t n) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetIndexTag ? Text(ctx->QX_GetIndexTag(ctx, t, n)) : std::string();
}
bool AreaEdit(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_Edit && ctx->QX_Edit(ctx, t);
}
bool AreaPost(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_Post && ctx->QX_Post(ctx, t);
}
int32_t AreaState(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetState ? ctx->QX_GetState(ctx, t) : -1;
}
int32_t AreaFieldLen(TEngineContext* ctx, const char* field) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetFieldLen ? ctx->QX_GetFieldLen(ctx, t, field) : 0;
}
char AreaFieldType(TEngineContext* ctx, const char* field) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_GetFieldType ? ctx->QX_GetFieldType(ctx, t, field) : 'U';
}
bool AreaIsServer(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  return t && ctx->QX_TableServer && ctx->QX_TableServer(ctx, static_cast<const char*>(t), 0);
}
void AfterMove(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx))
    if (ctx->ENG_dbnoop) ctx->ENG_dbnoop(ctx, Word(t));
}

// A host without table services (no slot installed) has no work areas: no
// area is selected and the current one is 0.
bool AreaSelectNumber(TEngineContext* ctx, int32_t area) {
  if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
  return ctx->QX_SetArea && ctx->QX_SetArea(ctx, Form(ctx), area);
}
int32_t AreaCurrentNumber(TEngineContext* ctx) {
  if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
  return ctx->QX_GetCurrentArea ? ctx->QX_GetCurrentArea(ctx, Form(ctx)) : 0;
}
std::string AreaCurrentAlias(TEngineContext* ctx) {
  if (!AreaQueryTable(ctx) || !ctx->QX_GetCurrentTableName) return std::string();
  return Text(ctx->QX_GetCurrentTableName(ctx, Form(ctx)));
}
bool AreaSelectAlias(TEngineContext* ctx, std::string_view name) {
  std::string n(name);
  if (n.find_first_not_of(' ') == std::string::npos) {
    RaiseError(ctx, kErrNotOpen, n.c_str());
    return false;
  }
  if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
  if (n.size() == 1)
    return ctx->QX_SetArea && ctx->QX_SetArea(ctx, Form(ctx), std::toupper(static_cast<unsigned char>(n[0])) - 64);
  return ctx->QX_SetTable && ctx->QX_SetTable(ctx, Form(ctx), n.c_str());
}
void AreaCloseCurrent(TEngineContext* ctx) {
  if (ctx->QX_UnUseTable) ctx->QX_UnUseTable(ctx, Form(ctx));
}

bool TalkQuery(TEngineContext* ctx) { return ctx->ENG_dbsettalk && (ctx->ENG_dbsettalk(ctx, -1) & 0xFF) != 0; }
bool DeletedQuery(TEngineContext* ctx) { return ctx->ENG_dbsetdele && (ctx->ENG_dbsetdele(ctx, -1) & 0xFF) != 0; }
void DeletedSet(TEngineContext* ctx, int32_t value) {
  if (ctx->ENG_dbsetdele) ctx->ENG_dbsetdele(ctx, value);
}

void AreaFieldAssign(TEngineContext* ctx, char type, std::string_view name, const void* value) {
  if (!AreaTable(ctx)) {
    RaiseError(ctx, kErrNotOpen, "");
    return;
  }
  std::string field(name);
  if (type == 'U') {
    RaiseError(ctx, kErrUnknownName, field.c_str());
    return;
  }
  size_t arrow = field.find("->");
  int32_t oldArea = 0;
  bool edited = false;
  if (arrow != std::string::npos) {
    oldArea = AreaCurrentNumber(ctx);
    AreaSelectAlias(ctx, std::string_view(field).substr(0, arrow));
    QXObject t = AreaTable(ctx);
    if (t && !(ctx->ENG_dblocked && ctx->ENG_dblocked(ctx, t))) {
      AreaEdit(ctx);
      edited = true;
    }
    field = field.substr(arrow + 2);
  }
  if (type == 'N' || type == 'F') {
    double d;
    std::memcpy(&d, value, sizeof d);
    AreaReplaceN(ctx, field.c_str(), d);
  } else {
    AreaReplace(ctx, field.c_str(), value);
  }
  if (arrow != std::string::npos) {
    if (edited) AreaPost(ctx);
    AreaSelectNumber(ctx, oldArea);
  }
}

std::string AreaStatusLine(TEngineContext* ctx, const char* form) {
  char* saved = ctx->FormName;
  std::string name = form ? form : "";
  SetFormName(ctx, name.data());
  char buf[32];
  std::string line = "[";
  std::snprintf(buf, sizeof buf, "%2d", AreaCurrentNumber(ctx));
  line += buf;
  line += "]";
  line += AreaCurrentAlias(ctx);
  std::snprintf(buf, sizeof buf, "(%2d),Rec:", AreaIndexOrder(ctx));
  line += buf;
  if (!AreaIsServer(ctx)) {
    std::snprintf(buf, sizeof buf, "%6d", AreaRecNo(ctx));
    line += buf;
  } else {
    line += "Unknow";
  }
  std::snprintf(buf, sizeof buf, "/%6d", AreaLastRec(ctx));
  line += buf;
  if (AreaEof(ctx)) line += ",EOF";
  if (AreaBof(ctx)) line += ",BOF";
  line += ",Tag:";
  line += AreaIndexKey(ctx, 0);
  if (line.size() > 119) line.resize(119);
  SetFormName(ctx, saved);
  return line;
}

std::string EvalKeyText(TEngineContext* ctx, std::string_view source) { return EvalText(ctx, source); }

bool WhileToRange(TEngineContext* ctx, std::string_view condition) {
  std::string cond(condition);
  if (AreaIndexOrder(ctx) == 0) {
    RaiseError(ctx, kErrTagNotOpen, cond.c_str());
    return false;
  }
  if (AreaEof(ctx)) {
    AreaSetWhile(ctx, "\n", "\n");
    return true;
  }
  // The first relational operator outside quotes; '+' joins key parts.
  size_t op = std::string::npos;
  size_t oplen = 1;
  char code = 0;
  char quote = 0;
  for (size_t i = 0; i < cond.size(); ++i) {
    char c = cond[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == '=' || c == '<' || c == '>' || c == '#' || c == '!' || c == '$') {
      op = i;
      char n = i + 1 < cond.size() ? cond[i + 1] : 0;
      if (c == '=')
        code = n == '=' ? (oplen = 2, '=') : '=';
      else if (c == '<')
        code = n == '=' ? (oplen = 2, '{') : n == '>' ? (oplen = 2, '#') : '<';
      else if (c == '>')
        code = n == '=' ? (oplen = 2, '}') : '>';
      else if (c == '!' && n == '=')
        code = '#', oplen = 2;
      else
        code = c;
      break;
    }
  }
  if (op == std::string::npos) {
    RaiseError(ctx, kErrBuiltinFault, cond.c_str());
    return false;
  }
  std::string low = EvalKeyText(ctx, cond.substr(0, op));
  if (ctx->Status2 >= kAbortStatus) return false;
  if (low.empty()) {
    RaiseError(ctx, kErrBuiltinFault, cond.c_str());
    return false;
  }
  if (code != '=' && code != '<' && code != '>' && code != '{' && code != '}') {
    RaiseError(ctx, kErrBuiltinFault, cond.c_str());
    return false;
  }
  std::string right = cond.substr(op + oplen);
  size_t b = right.find_first_not_of(' '), e = right.find_last_not_of(' ');
  right = b == std::string::npos ? std::string() : right.substr(b, e - b + 1);
  std::string high = right.empty() ? std::string() : EvalKeyText(ctx, right);
  if (ctx->Status2 >= kAbortStatus) return false;
  if (high.empty()) {
    RaiseError(ctx, kErrBuiltinFault, cond.c_str());
    return false;
  }
  if (code == '<')
    high.back() = char(high.back() - 1);
  else if (code == '>')
    high.back() = char(high.back() + 1);
  else if (code == '=')
    low = high;
  AreaSetWhile(ctx, low.c_str(), high.c_str());
  return true;
}

TAreaGuard::TAreaGuard(TEngineContext* ctx) : ctx_(ctx) {
  if (ctx->QX_GetCurrentTable && ctx->FormName) table_ = CurrentTableOf(ctx);
  if (table_ && ctx->ENG_dbsaveenv) token_ = ctx->ENG_dbsaveenv(ctx, table_);
}

TAreaGuard::~TAreaGuard() {
  if (table_ && token_ && ctx_->ENG_dbrestenv) ctx_->ENG_dbrestenv(ctx_, token_);
}

void DeleteOrRecall(TEngineContext* ctx, bool recall) {
  if (recall) {
    int32_t deleted = ctx->ENG_dbsetdele ? ctx->ENG_dbsetdele(ctx, -1) : 0;
    AreaRecall(ctx);
    DeletedSet(ctx, deleted);
    return;
  }
  AreaDelete(ctx);
  // The owner text is written only when there is one: an empty text would wipe
  // the field's earlier value.
  const char* owner = ctx->EngineText185;
  if (ctx->Status2 < kAbortStatus && std::memchr(owner, 0, sizeof ctx->EngineText185) && *owner &&
      AreaFieldType(ctx, "OWNER") == 'C')
    AreaReplace(ctx, "OWNER", owner);
}

void AppendWithKey(TEngineContext* ctx, std::string_view key) {
  AreaAppendBlank(ctx);
  if (ctx->Status2 >= kAbortStatus) return;
  WriteKey(ctx, key);
}

void WriteKey(TEngineContext* ctx, std::string_view key) {
  AreaIndexOrder(ctx);
  std::string expr = Upper(AreaIndexKey(ctx, 0));
  struct Part {
    std::string field;
    size_t width;
  };
  std::vector<Part> parts;
  QXObject t = AreaTable(ctx);
  size_t start = 0;
  while (t && start <= expr.size()) {
    size_t plus = expr.find('+', start);
    std::string term = expr.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    size_t b = term.find_first_not_of(' '), e = term.find_last_not_of(' ');
    term = b == std::string::npos ? std::string() : term.substr(b, e - b + 1);
    if (!term.empty()) {
      Part p;
      size_t paren = term.find('(');
      if (paren != std::string::npos) {
        uint8_t isNumber = 0;
        p.width = size_t(std::max<int32_t>(0, ctx->ENG_qxexplen(ctx, term.data(), '&', &isNumber)));
        size_t end = term.find_first_of(",)", paren + 1);
        p.field = term.substr(paren + 1, end == std::string::npos ? std::string::npos : end - paren - 1);
        size_t fb = p.field.find_first_not_of(' '), fe = p.field.find_last_not_of(' ');
        p.field = fb == std::string::npos ? std::string() : p.field.substr(fb, fe - fb + 1);
      } else {
        p.field = term;
        const void* data = nullptr;
        char type = 'U';
        if (ctx->QX_GetField)
          p.width = size_t(std::max<int32_t>(0, ctx->QX_GetField(ctx, t, term.c_str(), &data, &type)));
      }
      parts.push_back(p);
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  AreaEdit(ctx);
  size_t pos = 0;
  for (const Part& p : parts) {
    if (pos >= key.size() || ctx->Status2 >= kAbortStatus) break;
    std::string slice(key.substr(pos, p.width));
    pos += p.width;
    char type = AreaFieldType(ctx, p.field.c_str());
    if (type == 'N' || type == 'F')
      AreaReplaceN(ctx, p.field.c_str(), std::strtod(slice.c_str(), nullptr));
    else if (type == 'L')
      AreaReplace(ctx, p.field.c_str(), slice.empty() || (slice[0] != 'T' && slice[0] != 'Y') ? "F" : "T");
    else
      AreaReplace(ctx, p.field.c_str(), slice.c_str());
  }
  AreaPost(ctx);
}

} // namespace talvex
