// Work-area and table commands: USE, SELECT, moving, seeking, locks, REPLACE,
// TOSEEK, STATIST and the queries on the current table.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talvex/builtins.h"
#include "talvex/errorcodes.h"
#include "talvex/runtime.h"
#include "textfiles.h"
#include "workareas.h"

namespace talvex {
namespace {

constexpr int kErrNotOpen = 135;
constexpr int kErrSystemArea = 93;
constexpr int kErrReplaceMismatch = 122;
constexpr int kErrFieldNotFound = 137;

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}
bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
const char* Form(TEngineContext* ctx) { return ctx->FormName ? ctx->FormName : ""; }
bool Present(TEngineContext* ctx, int i) { return ArgCount(ctx) >= i && ArgType(ctx, i) != 'U'; }
std::string AreaText(int32_t area) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", area);
  return buf;
}

void Select(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) {
    SetResultNumber(ctx, AreaCurrentNumber(ctx));
    return;
  }
  std::string name = Upper(ArgText(ctx, 1));
  if (ArgType(ctx, 1) == 'N') name = std::to_string(int32_t(ArgNumber(ctx, 1)));
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
    AreaSelectNumber(ctx, std::atoi(name.c_str()));
  else
    AreaSelectAlias(ctx, name);
}

void Close(TEngineContext* ctx) {
  int32_t area = AreaCurrentNumber(ctx);
  if (area > 50) {
    RaiseError(ctx, kErrSystemArea, AreaText(area).c_str());
    return;
  }
  AreaCloseCurrent(ctx);
}

void Use(TEngineContext* ctx) {
  int32_t area = AreaCurrentNumber(ctx);
  if (area >= 51) {
    RaiseError(ctx, kErrSystemArea, AreaText(area).c_str());
    return;
  }
  if (ArgCount(ctx) < 1) {
    AreaCloseCurrent(ctx);
    return;
  }
  std::string file(ArgText(ctx, 1));
  std::string index = Present(ctx, 2) ? Upper(ArgText(ctx, 2)) : std::string();
  // A host without table services opens nothing.
  if (!ctx->QX_UseTable) {
    RaiseError(ctx, kErrNotOpen, file.c_str());
    return;
  }
  int32_t excl = ctx->ENG_dbsetexcl ? ctx->ENG_dbsetexcl(ctx, -1) : 0;
  if (Upper(file.substr(0, 4)) == "TEMP" && ctx->ENG_dbsetexcl) ctx->ENG_dbsetexcl(ctx, 1);
  std::string database = Present(ctx, 3) && !ArgText(ctx, 3).empty()
                             ? std::string(ArgText(ctx, 3))
                             : std::string(ctx->DefaultDatabase, strnlen(ctx->DefaultDatabase, 32));
  std::string name = DataFileName(ctx, file, "DBF");
  ctx->QX_UseTable(ctx, name.c_str(), index.c_str(), database.c_str(), Form(ctx));
  if (ctx->ENG_dbsetexcl) ctx->ENG_dbsetexcl(ctx, excl);
}

void Alias(TEngineContext* ctx) {
  int32_t n = ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 0;
  if (n <= 0) {
    SetResultText(ctx, AreaCurrentAlias(ctx));
    return;
  }
  int32_t old = AreaCurrentNumber(ctx);
  AreaSelectNumber(ctx, n);
  std::string alias = AreaCurrentAlias(ctx);
  AreaSelectNumber(ctx, old);
  SetResultText(ctx, alias);
}

void Append(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) {
    AreaAppendBlank(ctx);
    return;
  }
  QXObject t = AreaActionTable(ctx);
  if (!t) return;
  std::string file = DataFileName(ctx, ArgText(ctx, 1), "DBF");
  std::string database = Present(ctx, 2) && !ArgText(ctx, 2).empty()
                             ? std::string(ArgText(ctx, 2))
                             : std::string(ctx->DefaultDatabase, strnlen(ctx->DefaultDatabase, 32));
  std::string third = Present(ctx, 3) ? std::string(ArgText(ctx, 3)) : std::string();
  ctx->QX_AppendFrom(ctx, t, file.c_str(), database.c_str(), third.c_str());
}

void Bof(TEngineContext* ctx) { SetResultLogical(ctx, AreaBof(ctx)); }
void Eof(TEngineContext* ctx) { SetResultLogical(ctx, AreaEof(ctx)); }
void Found(TEngineContext* ctx) { SetResultLogical(ctx, !AreaEof(ctx)); }
void RecNo(TEngineContext* ctx) { SetResultNumber(ctx, AreaRecNo(ctx)); }

void Goto(TEngineContext* ctx) {
  AreaGo(ctx, int32_t(ArgNumber(ctx, 1)));
  AfterMove(ctx);
}
void Skip(TEngineContext* ctx) {
  AreaSkip(ctx, ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 1);
  AfterMove(ctx);
}

void SeekBy(TEngineContext* ctx, bool soft) {
  switch (ArgType(ctx, 1)) {
    case 'C': {
      const char* key = ArgCText(ctx, 1);
      soft ? AreaSoftSeek(ctx, key) : AreaSeek(ctx, key);
      break;
    }
    case 'D': {
      std::string key(ArgDate(ctx, 1));
      soft ? AreaSoftSeek(ctx, key.c_str()) : AreaSeek(ctx, key.c_str());
      break;
    }
    case 'N': AreaSeekN(ctx, ArgNumber(ctx, 1), soft); break;
    default: break;
  }
  AfterMove(ctx);
}
void Seek(TEngineContext* ctx) { SeekBy(ctx, false); }
void SoftSeek(TEngineContext* ctx) { SeekBy(ctx, true); }

void FLock(TEngineContext* ctx) {
  SetResultLogical(ctx, AreaFLock(ctx, ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 18));
}
void RLock(TEngineContext* ctx) {
  SetResultLogical(ctx, AreaRLock(ctx, ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 18));
}
void Unlock(TEngineContext* ctx) { AreaUnlock(ctx); }
void Deleted(TEngineContext* ctx) { SetResultLogical(ctx, AreaDeleted(ctx)); }
void DelReca(TEngineContext* ctx) { DeleteOrRecall(ctx, (int32_t(ArgNumber(ctx, 1)) & 0xFF) != 0); }

// The error a value of type letter meets going into the field (0: none).
// A field of the current table's own (no alias) is typed and written through
// its place hint; `table` is nil when the host serves no such slots.
int32_t FieldRefuses(TEngineContext* ctx, QXObject table, const std::string& field, int32_t& place, char letter) {
  char type = 'U';
  if (table) {
    if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
    type = ctx->QX_GetFieldTypeAt(ctx, table, field.c_str(), &place);
  } else {
    type = AreaFieldType(ctx, field.c_str());
  }
  type = ReplaceLetterOf(type);
  if (type == letter) return 0;
  return type == 'U' ? kErrFieldNotFound : kErrReplaceMismatch;
}

// All pairs go into one edit of the record, posted once at the end (also when a
// later pair is refused: what was replaced before it stays, as it always did).
void Replace(TEngineContext* ctx) {
  int top = ctx->VarStore->top;
  int count = ArgCount(ctx);
  bool editing = false;
  for (int i = 1; i + 1 <= count && ctx->Status2 < kAbortStatus; i += 2) {
    std::string_view name = ArgText(ctx, i);
    std::string field = Upper(name);
    QXObject table =
        ctx->QX_GetFieldTypeAt && ctx->QX_ReplaceAt && field.find("->") == std::string::npos ? AreaTable(ctx) : nullptr;
    int32_t& place = FieldPlaceHint(name.data());
    const void* value;
    char letter;
    if (i == 1) {
      letter = ArgType(ctx, 2);
      value = ArgValue(ctx, 2);
    } else {
      // Later values arrive as expression texts.
      std::string source(ArgText(ctx, i + 1));
      char* types = ctx->ArgTypes;
      void** values = ctx->ArgValues;
      uint16_t n = ctx->ArgCount;
      int32_t place = ExpRun(ctx, source.data(), '&');
      ctx->ArgTypes = types;
      ctx->ArgValues = values;
      ctx->ArgCount = n;
      if (!place || ctx->Status2 >= kAbortStatus) break;
      letter = PlaceType(ctx, place);
      value = PlaceValue(ctx, place);
    }
    // A statement of one pair on a field of the table's own is written
    // straight through the host when nothing needs the edit and post.
    if (count == 2 && table && ctx->QX_WalkReplaceRecord) {
      if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
      if (ctx->QX_WalkReplaceRecord(ctx, table, field.c_str(), &place, letter, value) == 1) break;
    }
    if (int32_t error = FieldRefuses(ctx, table, field, place, letter)) {
      if (editing) AreaPost(ctx);
      RaiseError(ctx, error, field.c_str());
      editing = false;
      break;
    }
    if (field.find("->") != std::string::npos) {
      // A field of a named area is edited and posted in that area.
      if (editing) AreaPost(ctx);
      editing = false;
      AreaFieldAssign(ctx, letter, field, value);
      continue;
    }
    if (!editing) AreaEdit(ctx);
    editing = true;
    if (table && AreaTable(ctx) == table) {
      ctx->QX_ReplaceAt(ctx, table, field.c_str(), &place, letter, value);
    } else if (letter == 'N') {
      double d;
      std::memcpy(&d, value, sizeof d);
      AreaReplaceN(ctx, field.c_str(), d);
    } else {
      AreaReplace(ctx, field.c_str(), value);
    }
  }
  if (editing) AreaPost(ctx);
  ctx->VarStore->top = top;
}

void Zap(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_Zap(ctx, t);
}
void IndexOrd(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  SetResultNumber(ctx, t ? double(ctx->QX_GetIndexOrder(ctx, t)) : double(uint32_t(0xFFFFFFFFu)));
}
void SetOrder(TEngineContext* ctx) {
  int32_t n = int32_t(ArgNumber(ctx, 1));
  if (AreaIndexOrder(ctx) != n && !AreaGetWhile(ctx, 1).empty()) AreaSetWhile(ctx, "", "");
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_SetIndexOrder(ctx, t, n);
}
void SetIndex(TEngineContext* ctx) {
  std::string tag = Upper(ArgText(ctx, 1));
  if (AreaIndexTag(ctx, 0) != tag && !AreaGetWhile(ctx, 1).empty()) AreaSetWhile(ctx, "", "");
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_SetIndexTag(ctx, t, tag.c_str());
}
void IndexKey(TEngineContext* ctx) {
  std::string key = AreaIndexKey(ctx, ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 0);
  SetResultText(ctx, key.empty() ? std::string("\"\"") : key);
}
void IndexTag(TEngineContext* ctx) {
  SetResultText(ctx, AreaIndexTag(ctx, ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 0));
}
void GetWhile(TEngineContext* ctx) {
  int32_t part = ArgCount(ctx) >= 1 ? int32_t(ArgNumber(ctx, 1)) : 1;
  SetResultText(ctx, AreaGetWhile(ctx, part == 1 ? 1 : 2));
}
void GetFilter(TEngineContext* ctx) { SetResultText(ctx, AreaGetFilter(ctx)); }
void FieldLen(TEngineContext* ctx) { SetResultNumber(ctx, AreaFieldLen(ctx, Upper(ArgText(ctx, 1)).c_str())); }
void FieldType(TEngineContext* ctx) {
  char type = AreaFieldType(ctx, Upper(ArgText(ctx, 1)).c_str());
  SetResultText(ctx, std::string(1, type ? type : 'U'));
}
void Edit(TEngineContext* ctx) { SetResultLogical(ctx, AreaEdit(ctx)); }
void Post(TEngineContext* ctx) { SetResultLogical(ctx, AreaPost(ctx)); }
void Cancel(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_Cancel(ctx, t);
}
void Disable(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_DisableControls(ctx, t);
}
void Enable(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_EnableControls(ctx, t);
}
void State(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  SetResultNumber(ctx, t ? ctx->QX_GetState(ctx, t) : 0);
}
void Server(TEngineContext* ctx) {
  if (ArgCount(ctx) >= 1 && !ArgText(ctx, 1).empty()) {
    SetResultLogical(ctx, ctx->QX_TableServer && ctx->QX_TableServer(ctx, ArgCText(ctx, 1), 1));
    return;
  }
  SetResultLogical(ctx, AreaIsServer(ctx));
}
void Browse(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx))
    if (ctx->QX_Browse) ctx->QX_Browse(ctx, t);
}
void SetDbase(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) {
    SetResultText(ctx, std::string(ctx->DefaultDatabase, strnlen(ctx->DefaultDatabase, 32)));
    return;
  }
  if (!ArgValue(ctx, 1)) return;
  std::string_view v = ArgText(ctx, 1);
  size_t n = std::min<size_t>(v.size(), 31);
  std::memcpy(ctx->DefaultDatabase, v.data(), n);
  ctx->DefaultDatabase[n] = 0;
}

// Looks a key up in another work area (optionally of another form) and
// answers an expression on the found record, or whether it was found.
void ToSeek(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "TOSEEK") || !ctx->ReportErrors) {
    SetResultLogical(ctx, false);
    return;
  }
  std::string alias(ArgText(ctx, 1));
  std::string key(ArgText(ctx, 2));
  std::string expr = Present(ctx, 3) ? std::string(ArgText(ctx, 3)) : std::string();
  bool append = Present(ctx, 4) && !ArgText(ctx, 4).empty() && std::toupper(ArgText(ctx, 4)[0]) == 'T';
  bool restore = Present(ctx, 5) && !ArgText(ctx, 5).empty() && std::toupper(ArgText(ctx, 5)[0]) == 'T';
  char* savedForm = ctx->FormName;
  std::string form;
  size_t dot = alias.find('.');
  if (dot != std::string::npos) {
    form = alias.substr(0, dot);
    alias = alias.substr(dot + 1);
    SetFormName(ctx, form.data());
  }
  int32_t oldArea = AreaCurrentNumber(ctx);
  // An alias that is not open finds nothing; the current table is never searched in its place.
  if (!AreaSelectAlias(ctx, alias)) {
    SetResultLogical(ctx, false);
    SetFormName(ctx, savedForm);
    return;
  }
  int32_t state = AreaState(ctx);
  if (!append && (state == 2 || state == 3)) {
    QXObject t = AreaActionTable(ctx);
    // A tagged answer: the type letter stands before the value.
    const char* answer = t ? ctx->QX_ToSeek(ctx, t, key.c_str(), expr.c_str(), expr.c_str(), 0) : nullptr;
    char letter = answer ? answer[-1] : 'U';
    if (letter == 'N') {
      double d;
      std::memcpy(&d, answer, sizeof d);
      SetResultNumber(ctx, d);
    } else if (letter == 'L') {
      SetResultLogical(ctx, answer[0] == 'T' || answer[0] == 'Y');
    } else if (letter == 'D') {
      SetResultDate(ctx, std::string_view(answer, strnlen(answer, 8)));
    } else if (letter == 'C') {
      SetResultText(ctx, answer);
    } else {
      SetResultLogical(ctx, false);
    }
    AreaSelectNumber(ctx, oldArea);
    SetFormName(ctx, savedForm);
    return;
  }
  int32_t record = AreaRecNo(ctx);
  AreaSeek(ctx, key.c_str());
  if (AreaEof(ctx) && append && !Blank(key)) AppendWithKey(ctx, key);
  if (!restore) AfterMove(ctx);
  bool set = false;
  if (!expr.empty()) {
    int top = ctx->VarStore->top;
    int32_t place = ExpRun(ctx, expr.data(), '&');
    if (place) {
      char letter = PlaceType(ctx, place);
      const void* v = PlaceValue(ctx, place);
      if (letter == 'C')
        SetResultText(ctx, static_cast<const char*>(v));
      else
        SetResult(ctx, v, letter);
      set = true;
    }
    ctx->VarStore->top = top;
  }
  if (!set) SetResultLogical(ctx, !AreaEof(ctx) && !AreaBof(ctx));
  if (restore) AreaGo(ctx, record);
  AreaSelectNumber(ctx, oldArea);
  SetFormName(ctx, savedForm);
}

// Cross-tabulates the source table into the target's FIELDnn columns.
void Statist(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 5, "CCCCC", "STATIST")) return;
  std::string source(ArgText(ctx, 1)), target(ArgText(ctx, 2));
  std::string keyExpr(ArgText(ctx, 3)), colExpr(ArgText(ctx, 4)), valExpr(ArgText(ctx, 5));
  bool amount = !Present(ctx, 6) || (!ArgText(ctx, 6).empty() && std::toupper(ArgText(ctx, 6)[0]) == 'T');
  // A failed selection leaves another table current: that one is never taken for the one named.
  QXObject src = AreaSelectAlias(ctx, source) ? AreaTable(ctx) : nullptr;
  if (!src) {
    RaiseError(ctx, kErrNotOpen, source.c_str());
    return;
  }
  QXObject dst = AreaSelectAlias(ctx, target) ? AreaTable(ctx) : nullptr;
  if (!dst) {
    RaiseError(ctx, kErrNotOpen, target.c_str());
    return;
  }
  ctx->QX_DisableControls(ctx, src);
  ctx->QX_DisableControls(ctx, dst);
  ctx->QX_GoTop(ctx, src);
  for (;;) {
    AreaSelectAlias(ctx, source);
    if (ctx->Status2 >= kAbortStatus || ctx->QX_Eof(ctx, src)) break;
    std::string key = EvalText(ctx, keyExpr);
    if (Blank(key)) {
      ctx->QX_Skip(ctx, src, 1);
      continue;
    }
    double value = EvalNumber(ctx, valExpr);
    int32_t col = int32_t(EvalNumber(ctx, colExpr));
    if (ctx->Status2 >= kAbortStatus) break;
    AreaSelectAlias(ctx, target);
    ctx->QX_Seek(ctx, dst, key.c_str());
    if (ctx->QX_Eof(ctx, dst)) AppendWithKey(ctx, key);
    std::string field = "FIELD";
    int tens = col / 10;
    field += tens <= 9 ? char('0' + tens) : char('A' + (tens - 10));
    field += char('0' + col % 10);
    auto number = [&](const std::string& name, double& out) {
      const void* data = nullptr;
      char type = 'U';
      ctx->QX_GetField(ctx, dst, name.c_str(), &data, &type);
      if (type != 'N' || !data) {
        RaiseError(ctx, kErrNumberOperands, name.c_str());
        return false;
      }
      std::memcpy(&out, data, sizeof out);
      return true;
    };
    double old = 0;
    if (!number(field, old)) break;
    ctx->QX_Edit(ctx, dst);
    ctx->ENG_dbreplacen(ctx, dst, field.c_str(), old + value);
    if (amount) {
      double total = 0;
      if (!number("AMOUNT", total)) break;
      ctx->ENG_dbreplacen(ctx, dst, "AMOUNT", total + value);
    }
    ctx->QX_Post(ctx, dst);
    ctx->QX_Skip(ctx, src, 1);
  }
  ctx->QX_EnableControls(ctx, src);
  ctx->QX_EnableControls(ctx, dst);
  AreaSelectAlias(ctx, source);
}

} // namespace

TALVEX_BUILTIN(SELECT, Select);
TALVEX_BUILTIN(USE, Use);
TALVEX_BUILTIN(CLOSE, Close);
TALVEX_BUILTIN(ALIAS, Alias);
TALVEX_BUILTIN(APPEND, Append);
TALVEX_BUILTIN(BOF, Bof);
TALVEX_BUILTIN_NAMED("EOF", Eof);
TALVEX_BUILTIN(FOUND, Found);
TALVEX_BUILTIN(RECNO, RecNo);
TALVEX_BUILTIN(GOTO, Goto);
TALVEX_BUILTIN(SKIP, Skip);
TALVEX_BUILTIN(SEEK, Seek);
TALVEX_BUILTIN(SOFTSEEK, SoftSeek);
TALVEX_BUILTIN(TOSEEK, ToSeek);
TALVEX_BUILTIN(FLOCK, FLock);
TALVEX_BUILTIN(RLOCK, RLock);
TALVEX_BUILTIN(UNLOCK, Unlock);
TALVEX_BUILTIN(DELETED, Deleted);
TALVEX_BUILTIN(DEL_RECA, DelReca);
TALVEX_BUILTIN(REPLACE, Replace);
TALVEX_BUILTIN(ZAP, Zap);
TALVEX_BUILTIN(INDEXORD, IndexOrd);
TALVEX_BUILTIN(SETORDER, SetOrder);
TALVEX_BUILTIN(SETINDEX, SetIndex);
TALVEX_BUILTIN(INDEXKEY, IndexKey);
TALVEX_BUILTIN(INDEXTAG, IndexTag);
TALVEX_BUILTIN(GETWHILE, GetWhile);
TALVEX_BUILTIN(GETFILTER, GetFilter);
TALVEX_BUILTIN(FIELDLEN, FieldLen);
TALVEX_BUILTIN(FIELDTYPE, FieldType);
TALVEX_BUILTIN(EDIT, Edit);
TALVEX_BUILTIN(POST, Post);
TALVEX_BUILTIN(CANCEL, Cancel);
TALVEX_BUILTIN(DISABLE, Disable);
TALVEX_BUILTIN(ENABLE, Enable);
TALVEX_BUILTIN(STATE, State);
TALVEX_BUILTIN(SERVER, Server);
TALVEX_BUILTIN(BROWSE, Browse);
TALVEX_BUILTIN(SETDBASE, SetDbase);
TALVEX_BUILTIN(STATIST, Statist);

} // namespace talvex
