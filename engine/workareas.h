// The work-area access layer: every table operation of the engine goes through
// a host slot with the current table of the current form. Query operations
// answer a default without a table; action operations raise error 135.
#pragma once

#include <string>
#include <string_view>

#include "talvex/context.h"

namespace talvex {

// The current table of the current form without the data-access hook; nil in
// the abort state or without a form.
QXObject AreaTable(TEngineContext* ctx);
// The place in its table where the field a name text (kept in compiled code)
// was found last: a hint for QX_GetFieldAt and its kin, which the host checks,
// so a stale one costs only a search by name.
int32_t& FieldPlaceHint(const char* name);
// Every change of ctx->FormName goes through SetFormName, which counts it, so
// what is kept against the form (the current table below) sees each change
// without comparing names.
extern uint64_t gFormNameChanges;
inline void SetFormName(TEngineContext* ctx, char* name) {
  ctx->FormName = name;
  ++gFormNameChanges;
}
// QX_GetCurrentTable (the slot there) of FormName (not nil), kept while the
// host's work-area counter and the form name stand.
struct TKeptCurrentTable {
  const TEngineContext* ctx;
  uint32_t version;
  uint64_t formChanges;
  const char* form;
  QXObject table;
};
extern TKeptCurrentTable gKeptCurrentTable;
QXObject AskCurrentTable(TEngineContext* ctx);
inline QXObject CurrentTableOf(TEngineContext* ctx) {
  const TKeptCurrentTable& k = gKeptCurrentTable;
  if (ctx->AreaVersion && k.ctx == ctx && k.version == *ctx->AreaVersion && k.formChanges == gFormNameChanges &&
      k.form == ctx->FormName)
    return k.table;
  return AskCurrentTable(ctx);
}
// The data-access hook, then the current table.
QXObject AreaQueryTable(TEngineContext* ctx);
// The current table, or error 135 and nil.
QXObject AreaActionTable(TEngineContext* ctx);

void AreaSkip(TEngineContext* ctx, int32_t count);
void AreaGo(TEngineContext* ctx, int32_t record);
void AreaGoTop(TEngineContext* ctx);
void AreaGoBottom(TEngineContext* ctx);
int32_t AreaRecNo(TEngineContext* ctx);
int32_t AreaLastRec(TEngineContext* ctx);
bool AreaEof(TEngineContext* ctx);
bool AreaBof(TEngineContext* ctx);
void AreaSeek(TEngineContext* ctx, const char* key);
void AreaSoftSeek(TEngineContext* ctx, const char* key);
void AreaSeekN(TEngineContext* ctx, double key, bool soft);
bool AreaFLock(TEngineContext* ctx, int32_t seconds);
bool AreaRLock(TEngineContext* ctx, int32_t seconds);
void AreaUnlock(TEngineContext* ctx);
void AreaReplace(TEngineContext* ctx, const char* field, const void* value);
void AreaReplaceN(TEngineContext* ctx, const char* field, double value);
void AreaDelete(TEngineContext* ctx);
void AreaRecall(TEngineContext* ctx);
bool AreaDeleted(TEngineContext* ctx);
void AreaAppendBlank(TEngineContext* ctx);
void AreaSetFilter(TEngineContext* ctx, const char* filter);
std::string AreaGetFilter(TEngineContext* ctx);
void AreaSetField(TEngineContext* ctx, const char* field);
void AreaSetWhile(TEngineContext* ctx, const char* low, const char* high);
std::string AreaGetWhile(TEngineContext* ctx, int32_t which);
int32_t AreaIndexOrder(TEngineContext* ctx);
std::string AreaIndexKey(TEngineContext* ctx, int32_t n);
std::string AreaIndexTag(TEngineContext* ctx, int32_t n);
bool AreaEdit(TEngineContext* ctx);
bool AreaPost(TEngineContext* ctx);
int32_t AreaState(TEngineContext* ctx);
int32_t AreaFieldLen(TEngineContext* ctx, const char* field);
char AreaFieldType(TEngineContext* ctx, const char* field);
bool AreaIsServer(TEngineContext* ctx);
// After GOTO, SKIP and the seeks: the host's after-move hook.
void AfterMove(TEngineContext* ctx);

bool AreaSelectNumber(TEngineContext* ctx, int32_t area);
int32_t AreaCurrentNumber(TEngineContext* ctx);
std::string AreaCurrentAlias(TEngineContext* ctx);
// Selects by a name: one letter selects that area, a longer name the alias;
// a blank name raises error 135 naming it. False when nothing was selected.
bool AreaSelectAlias(TEngineContext* ctx, std::string_view name);
void AreaCloseCurrent(TEngineContext* ctx);

// SET switches kept by the host: -1 asks.
bool TalkQuery(TEngineContext* ctx);
bool DeletedQuery(TEngineContext* ctx);
void DeletedSet(TEngineContext* ctx, int32_t value);

// Assigns a field by a possibly qualified name (A->NAME, CUST->NAME).
void AreaFieldAssign(TEngineContext* ctx, char type, std::string_view name, const void* value);

// The one-line status text of the current work area of `form`.
std::string AreaStatusLine(TEngineContext* ctx, const char* form);

// Turns a WHILE condition into a key range of the controlling index: true
// when the command may go on.
bool WhileToRange(TEngineContext* ctx, std::string_view condition);

// Has the host save the current table's filter, copy condition, field list,
// key range and position (ENG_dbsaveenv); puts them back when it goes out of
// scope (ENG_dbrestenv).
class TAreaGuard {
 public:
  explicit TAreaGuard(TEngineContext* ctx);
  ~TAreaGuard();
  TAreaGuard(const TAreaGuard&) = delete;
  TAreaGuard& operator=(const TAreaGuard&) = delete;

 private:
  TEngineContext* ctx_;
  QXObject table_ = nullptr;
  QXObject token_ = nullptr;
};

// Deletes (recall false) or recalls the current record.
void DeleteOrRecall(TEngineContext* ctx, bool recall);

// Appends a blank record and writes `key` into the fields of the controlling
// index's key expression.
void AppendWithKey(TEngineContext* ctx, std::string_view key);
// Writes `key` into those fields of the current record, slice by slice.
void WriteKey(TEngineContext* ctx, std::string_view key);

// The value of a text expression (macro text), or "" when it leaves none.
std::string EvalKeyText(TEngineContext* ctx, std::string_view source);

} // namespace talvex
