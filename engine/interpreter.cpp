// The interpreter: operand fetch and name resolution, the instruction
// executor, expression evaluation, procedure calls and call frames.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "compiler.h"
#include "interp.h"
#include "talvex/errorcodes.h"
#include "workareas.h"

namespace talvex {
namespace {

const char kEmpty[1] = {0};

inline bool Aborted(const TEngineContext* ctx) { return ctx->Status1 >= kAbortStatus || ctx->Status2 >= kAbortStatus; }

std::string UpperCopy(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Number literals of compiled code: "|" integers and "#" decimals.
// The compiler writes short integers only; a longer run of digits is read as
// the nearest double instead of wrapping.
double IntegerLiteral(const char* s) {
  const char* p = s;
  bool neg = *p == '-';
  if (neg || *p == '+') ++p;
  long long v = 0;
  int digits = 0;
  for (; p[digits] >= '0' && p[digits] <= '9'; ++digits)
    if (digits < 18) v = v * 10 + (p[digits] - '0');
  if (digits > 18) return std::strtod(std::string(s, p + digits).c_str(), nullptr);
  return neg ? -double(v) : double(v);
}
double DecimalLiteral(const char* s) {
  const char* p = s;
  bool neg = *p == '-';
  if (neg) ++p;
  long long v = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9' && digits < 15) {
    v = v * 10 + (*p++ - '0');
    ++digits;
  }
  if (*p == 0) return neg ? -double(v) : double(v);
  return std::strtod(s, nullptr);
}

// Place numbers of operands ("@k", "%k") and instruction indices: the leading
// digits of s, -1 when they run past any place the engine can hold (the
// caller then reports the operand). `end` receives the first non-digit.
constexpr int kPlaceLimit = 1 << 20;
int PlaceNumber(const char* s, const char** end = nullptr) {
  int n = 0;
  while (*s >= '0' && *s <= '9') {
    if (n < kPlaceLimit) n = n * 10 + (*s - '0');
    ++s;
  }
  if (end) *end = s;
  return n < kPlaceLimit ? n : -1;
}
// An index past the table reads as entry 0 (ERROR: unknown name).
int LeadingNumber(const char* s) { return std::max(PlaceNumber(s), 0); }

// Pushes a value onto a new slot at the top; answers its place.
int32_t Push(TEngineContext* ctx, const void* data, char letter, uint32_t length = 0) {
  int slot = ctx->VarStore->top;
  StackStore(ctx, data, letter, slot, length);
  return -slot;
}

int32_t FieldOf(TEngineContext* ctx, QXObject table, const char* name);

// Reads a data field through the host when a table is open.
int32_t FieldValue(TEngineContext* ctx, const char* name) {
  if (!ctx->FormName || !*ctx->FormName || !ctx->QX_GetField || Aborted(ctx)) return 0;
  QXObject table = ctx->QX_GetCurrentTable ? CurrentTableOf(ctx) : nullptr;
  bool qualified = std::strstr(name, "->") != nullptr;
  if (!table && !qualified) return 0;
  return FieldOf(ctx, table, name);
}

// QX_GetField, a plain name of a table through its place hint.
int32_t ReadField(TEngineContext* ctx, QXObject table, const char* name, const void** data, char* type) {
  if (table && ctx->QX_GetFieldAt && !std::strstr(name, "->"))
    return ctx->QX_GetFieldAt(ctx, table, name, &FieldPlaceHint(name), data, type);
  return ctx->QX_GetField(ctx, table, name, data, type);
}

// The field `name` of `table` pushed, or 0.
int32_t FieldOf(TEngineContext* ctx, QXObject table, const char* name) {
  const void* data = nullptr;
  char type = 'U';
  int32_t len = ReadField(ctx, table, name, &data, &type);
  if (type == 'U' || type == 'E' || type == 0) return 0;
  if (type == 'M') type = 'C';
  if (type == 'C') return Push(ctx, data ? data : "", 'C', data ? uint32_t(len > 0 ? len : 0) : 0);
  return Push(ctx, data, type);
}

// Property read of a path a.b.c on an object.
int32_t ReadPropertyPath(TEngineContext* ctx, QXObject object, const std::string& path) {
  QXObject saved = ctx->Owner;
  size_t start = 0;
  int32_t place = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    ctx->Owner = object;
    const char* v = ctx->QX_ReadProperty ? ctx->QX_ReadProperty(ctx, object, part.c_str()) : nullptr;
    if (!v) break;
    char t = v[-1];
    if (dot == std::string::npos) {
      if (t == 'p' || t == 'a')
        place = Push(ctx, v, t);
      else if (t == 'N')
        place = Push(ctx, v, 'N');
      else if (t == 'L')
        place = Push(ctx, v, 'L');
      else if (t == 'C' || t == 'D')
        place = Push(ctx, v, t);
      else
        place = Push(ctx, nullptr, 'U');
      break;
    }
    if (t != 'p' && t != 'P' && t != 'a') break; // a step must be an object or a host list
    std::memcpy(&object, v, sizeof object);
    start = dot + 1;
  }
  ctx->Owner = saved;
  if (!place) place = Push(ctx, nullptr, 'U');
  return place;
}

} // namespace

// ---- System variables ----

namespace {
struct TSysVar {
  const char* name;
  char letter;
};
const TSysVar kSysVars[] = {
    {"NULL", 'I'},      {"DATE_TYPE", 'I'}, {"LAN_TYPE", 'I'},  {"LF", 'C'},
    {"STATION", 'C'},   {"SYS_DATE", 'D'},  {"USER_CODE", 'C'}, {"USER_CN", 'C'},
    {"USER_NAME", 'C'}, {"USER_LIST", 'C'}, {"USER_PASS", 'C'}, {"DECIMAL", 'I'},
    {"ERR_CODE", 'N'},  {"ERR_MSG1", 'C'},  {"ERR_MSG2", 'C'},  {"DOS_PARA", 'C'},
};
constexpr int kSysVarCount = 16;
int HostKey(int index) {
  switch (index) {
    case 5: return 3;
    case 6: return 1;
    case 7: return 5;
    case 8: return 4;
    case 9: return 2;
    case 10: return 6;
    case 15: return 7;
    default: return 0;
  }
}
thread_local char gLineFeed[21] = "\r\n";
} // namespace

// Answers the table index (0 when unknown) and the place of the pushed value.
int SysVarLookup(TEngineContext* ctx, std::string_view name, int32_t* place) {
  *place = 0;
  std::string n = UpperCopy(name.substr(0, 15));
  int index = 0;
  for (int i = 0; i < kSysVarCount; ++i)
    if (!n.empty() && std::strncmp(kSysVars[i].name, n.c_str(), n.size()) == 0) {
      index = i;
      break;
    }
  bool found = index != 0;
  if (found) {
    // The source is chosen by the given name's own prefix; an abbreviated name
    // reads the entry's own storage, which only the context fields and the
    // line-feed text have (the host's keys and the error texts have none).
    const TSysVar& v = kSysVars[index];
    bool full = n.size() >= std::strlen(v.name);
    bool stored = index <= 4 || index == 11 || index == 12;
    if (!full && !stored) found = false;
  }
  if (found) {
    switch (index) {
      case 1: {
        double d = ctx->DateType;
        *place = Push(ctx, &d, 'N');
        break;
      }
      case 2: {
        double d = ctx->LanType;
        *place = Push(ctx, &d, 'N');
        break;
      }
      case 3: *place = Push(ctx, gLineFeed, 'C'); break;
      case 4: *place = Push(ctx, ctx->Station, 'C'); break;
      case 11: {
        double d = ctx->Decimals;
        *place = Push(ctx, &d, 'N');
        break;
      }
      case 12: {
        double d = ctx->LastError;
        *place = Push(ctx, &d, 'N');
        break;
      }
      case 13:
        if (!ctx->ErrorText1)
          found = false;
        else
          *place = Push(ctx, ctx->ErrorText1, 'C');
        break;
      case 14: *place = Push(ctx, ctx->ErrorText2 ? ctx->ErrorText2 : "", 'C'); break;
      default: {
        const char* t = ctx->QX_GetObjectText ? ctx->QX_GetObjectText(ctx, HostKey(index)) : nullptr;
        if (!t) {
          found = false;
          break;
        }
        *place = Push(ctx, t, kSysVars[index].letter == 'D' ? 'D' : 'C');
        break;
      }
    }
  }
  if (!found) {
    // Variables the engine itself creates with a leading "_" (_EVENT_QTY)
    // are read as memory variables.
    int32_t v = FindVariable(ctx, "_" + n);
    if (v) {
      *place = v;
      return kSysVarCount;
    }
    RaiseError(ctx, kErrUnknownName, std::string(name).c_str());
    return 0;
  }
  return index;
}

void SysVarStore(TEngineContext* ctx, int index, const void* value, char letter) {
  if (index >= kSysVarCount) return;
  auto number = [&]() -> double {
    if (letter == 'N' && value) {
      double d;
      std::memcpy(&d, value, sizeof d);
      return d;
    }
    if ((letter == 'C' || letter == 'D') && value) return std::atof(static_cast<const char*>(value));
    return 0;
  };
  auto text = [&]() -> std::string {
    if ((letter == 'C' || letter == 'D') && value) return static_cast<const char*>(value);
    return {};
  };
  switch (index) {
    case 1: ctx->DateType = uint8_t(int(number())); break;
    case 2: ctx->LanType = uint8_t(int(number())); break;
    case 3: {
      std::string t = text().substr(0, 20);
      std::memcpy(gLineFeed, t.c_str(), t.size() + 1);
      break;
    }
    case 4: {
      std::string t = text().substr(0, 4);
      std::memcpy(ctx->Station, t.c_str(), t.size() + 1);
      break;
    }
    case 11: ctx->Decimals = uint8_t(int(number())); break;
    case 12: ctx->LastError = int16_t(int(number())); break;
    case 13:
      std::free(ctx->ErrorText1);
      ctx->ErrorText1 = strdup(text().c_str());
      break;
    case 14:
      std::free(ctx->ErrorText2);
      ctx->ErrorText2 = strdup(text().c_str());
      break;
    default:
      if (HostKey(index) && ctx->QX_SetObjectText) ctx->QX_SetObjectText(ctx, HostKey(index), text().c_str());
      break;
  }
}

// ---- Name lookup ----

// Reads a member path on an object held by a variable: a first part that is a
// component of the object (a form's control) leads to it; otherwise it must be
// a property of the object itself (the path then read step by step), else
// error 118 with `name`.
// A member holding "->" is a data field of the object's form.
static int32_t ReadObjectMember(TEngineContext* ctx, QXObject obj, std::string member, const char* name) {
  size_t dot = member.find('.');
  if (dot != std::string::npos) {
    QXObject comp = ctx->QX_GetFormObject ? ctx->QX_GetFormObject(ctx, obj, member.substr(0, dot).c_str()) : nullptr;
    if (comp) {
      obj = comp;
      member.erase(0, dot + 1);
    } else if (!ctx->QX_HasProperty || !ctx->QX_HasProperty(ctx, obj, member.substr(0, dot).c_str())) {
      RaiseError(ctx, 118, name);
      return 0;
    }
  }
  if (member.find("->") == std::string::npos) return ReadPropertyPath(ctx, obj, member);
  int32_t at = ReadPropertyPath(ctx, obj, "NAME");
  std::string form = at && PlaceType(ctx, at) == 'C' ? static_cast<const char*>(PlaceValue(ctx, at)) : "";
  char* saved = ctx->FormName;
  SetFormName(ctx, form.data());
  int32_t p = LookupName(ctx, member.c_str(), 0);
  SetFormName(ctx, saved);
  return p;
}

int32_t LookupName(TEngineContext* ctx, const char* name, int mode) {
  TVarStore* st = ctx->VarStore;
  if (name[0] == '@') {
    const char* p = name + 1;
    int k = PlaceNumber(p, &p);
    const char* dot = *p == '.' ? p : nullptr;
    if (k < 0) {
      RaiseError(ctx, kErrUnknownName, name);
      return 0;
    }
    int32_t v = st->mark + k;
    const char* member = nullptr;
    if (dot)
      for (const char* q = dot + 1; *q; ++q)
        if (*q == '.') {
          member = q;
          break;
        }
    // A member of an object or of a host list the variable holds.
    if (member && (st->values.RawType(uint32_t(v)) == 'P' || st->values.RawType(uint32_t(v)) == 'a')) {
      if (mode != 0) return -2000 - v;
      return ReadObjectMember(ctx, st->values.GetList(uint32_t(v)), member + 1, name);
    }
    if (v >= int32_t(st->values.Count())) {
      RaiseError(ctx, kErrUnknownName, dot ? dot + 1 : name);
      return 0;
    }
    return v;
  }
  if (name[0] == '%') {
    int k = PlaceNumber(name + 1);
    const char* dot = std::strchr(name, '.');
    if (k < 0) {
      RaiseError(ctx, kErrUnknownName, name);
      return 0;
    }
    if (mode != 0) return -500 - st->objectBase - k;
    if (!dot) {
      RaiseError(ctx, kErrBuiltinFault, name);
      return 0;
    }
    QXObject obj = st->objects.GetList(uint32_t(st->objectBase + k));
    return ReadPropertyPath(ctx, obj, dot + 1);
  }
  const char* dot = std::strchr(name, '.');
  if (!dot) {
    if (mode != 2) {
      int32_t p = FieldValue(ctx, name);
      if (p) return p;
    }
    int32_t k = FindVariable(ctx, name);
    if (k) return k;
    if (mode == 0 && ctx->FormName && *ctx->FormName && ctx->QX_GetObject) {
      QXObject o = ctx->QX_GetObject(ctx, ctx->FormName, name);
      if (!o) o = ctx->QX_GetObject(ctx, name, "NONE");
      if (o) return Push(ctx, o, 'P');
      QXObject form = ctx->QX_GetObject(ctx, ctx->FormName, "NONE");
      if (form && ctx->QX_HasProperty && ctx->QX_HasProperty(ctx, form, name) && ctx->QX_ReadProperty) {
        QXObject saved = ctx->Owner;
        ctx->Owner = form;
        const char* v = ctx->QX_ReadProperty(ctx, form, name);
        ctx->Owner = saved;
        if (v && (v[-1] == 'a' || v[-1] == 'p' || v[-1] == 'C' || v[-1] == 'N')) return Push(ctx, v, v[-1]);
      }
    }
    RaiseError(ctx, kErrUnknownName, name);
    return 0;
  }
  if (mode == 2) {
    RaiseError(ctx, kErrUnknownName, name);
    return 0;
  }
  // Dotted names A.B[.C]
  std::string s(name);
  size_t d1 = s.find('.');
  size_t d2 = s.find('.', d1 + 1);
  std::string A = s.substr(0, d1);
  std::string B = s.substr(d1 + 1, d2 == std::string::npos ? std::string::npos : d2 - d1 - 1);
  std::string C = d2 == std::string::npos ? std::string() : s.substr(d2 + 1);
  QXObject obj = nullptr;
  int32_t var = FindVariable(ctx, A);
  if (var && (st->values.RawType(uint32_t(var)) == 'P' || st->values.RawType(uint32_t(var)) == 'a')) {
    obj = st->values.GetList(uint32_t(var));
    if (!C.empty() && mode == 0) return ReadObjectMember(ctx, obj, B + "." + C, name);
    if (!C.empty() && ctx->QX_GetFormObject) {
      QXObject comp = ctx->QX_GetFormObject(ctx, obj, B.c_str());
      if (comp) {
        obj = comp;
        B = C;
        C.clear();
      }
    } else if (C.empty()) {
      C = B;
    }
  } else if (ctx->QX_GetObject) {
    obj = ctx->QX_GetObject(ctx, A.c_str(), B.c_str());
    if (!obj && B.find("->") != std::string::npos) {
      char* saved = ctx->FormName;
      SetFormName(ctx, A.data());
      int32_t p = FieldValue(ctx, B.c_str());
      SetFormName(ctx, saved);
      if (p) return p;
    }
    // Last, B on the current form.
    if (!obj && ctx->FormName && *ctx->FormName) obj = ctx->QX_GetObject(ctx, ctx->FormName, B.c_str());
  }
  if (!obj) {
    RaiseError(ctx, kErrNotFound, B.c_str());
    return 0;
  }
  if (mode == 1) {
    uint32_t idx = uint32_t(st->objectBase > 1 ? st->objectBase - 1 : 0);
    st->objects.SetPointer(idx, obj, 'P');
    return -500 - int32_t(idx);
  }
  if (C.empty()) return Push(ctx, obj, 'P');
  return ReadPropertyPath(ctx, obj, C);
}

// ---- Operand fetch ----

std::string ExpandMacroName(TEngineContext* ctx, const char* text);

// Fetches an operand text into a new top slot (which 0) or the operand
// registers (1 left, 2 right). Answers the place, 0 when none.
// The variable of a plain local operand "@k.NAME" (no member path), or 0.
static inline int32_t PlainLocal(const TEngineContext* ctx, const char* text) {
  if (text[0] != '@') return 0;
  const char* p = text + 1;
  int k = PlaceNumber(p, &p);
  if (k < 0 || *p != '.') return 0;
  for (const char* q = p + 1; *q; ++q)
    if (*q == '.') return 0;
  int32_t v = ctx->VarStore->mark + k;
  return v < int32_t(ctx->VarStore->values.Count()) ? v : 0;
}

int32_t FetchOperand(TEngineContext* ctx, char* text, int which, int base) {
  int32_t place = 0;
  char c = text[0];
  if (c == '@' && which != 0) {
    int32_t v = PlainLocal(ctx, text);
    if (v) {
      TTokenList& values = ctx->VarStore->values;
      char t = values.RawType(uint32_t(v));
      if (t == 'N') {
        double d = values.GetNumber(uint32_t(v));
        if (which == 1) {
          ctx->LeftType = 'N';
          ctx->LeftNumber = d;
        } else {
          ctx->RightType = 'N';
          ctx->RightNumber = d;
        }
        return v;
      }
    }
  }
  switch (c) {
    case '\'':
    case '"':
    case '`': {
      size_t n = std::strlen(text);
      if (c != '`' && n > 1 && text[n - 1] == c) {
        text[n - 1] = 0;
        text[0] = '`';
        --n;
      } else if (c != '`') {
        text[0] = '`';
      }
      if (which == 0) return Push(ctx, text + 1, 'C', uint32_t(n - 1) ? uint32_t(n - 1) : 0);
      if (which == 1) {
        ctx->LeftType = 'C';
        ctx->LeftText = text + 1;
      } else {
        ctx->RightType = 'C';
        ctx->RightText = text + 1;
      }
      return -1;
    }
    case '#':
    case '|': {
      double d;
      if (c == '|' && text[1] == '-' && text[2] >= 'A' && text[2] <= 'z') {
        int32_t p = LookupName(ctx, text + 2, 0);
        if (!p) return 0;
        d = 0;
        if (PlaceType(ctx, p) == 'N') std::memcpy(&d, PlaceValue(ctx, p), sizeof d);
        d = -d;
      } else if (c == '#') {
        d = DecimalLiteral(text + 1);
      } else {
        d = IntegerLiteral(text + 1);
      }
      if (which == 0) return Push(ctx, &d, 'N');
      if (which == 1) {
        ctx->LeftType = 'N';
        ctx->LeftNumber = d;
      } else {
        ctx->RightType = 'N';
        ctx->RightNumber = d;
      }
      return -1;
    }
    case '.': {
      char v = text[1] == 'T' ? 'T' : 'F';
      if (which == 0) return Push(ctx, &v, 'L');
      if (which == 1) {
        ctx->LeftType = 'L';
        ctx->LeftLogical = v == 'T';
      } else {
        ctx->RightType = 'L';
        ctx->RightLogical = v == 'T';
      }
      return -1;
    }
    case '\\': {
      char r = text[1];
      int slot = (r >= '0' && r <= '9') ? base + (r - '0') : base + (r - 'A');
      place = -slot;
      break;
    }
    case '_': {
      SysVarLookup(ctx, text + 1, &place);
      break;
    }
    case '&': {
      std::string src;
      if (std::strchr(text, '.')) {
        src = ExpandMacroName(ctx, text);
        if (src.empty()) return 0;
      } else {
        int32_t v = LookupName(ctx, text + 1, 2);
        if (!v) return 0;
        AppendPlaceText(ctx, v, src);
      }
      char lt = ctx->LeftType, ll = char(ctx->LeftLogical);
      const char* ltx = ctx->LeftText;
      double ln = ctx->LeftNumber;
      place = ExpRun(ctx, src.data(), '&');
      if (which == 2) {
        ctx->LeftType = uint8_t(lt);
        ctx->LeftLogical = uint8_t(ll);
        ctx->LeftText = ltx;
        ctx->LeftNumber = ln;
      }
      break;
    }
    default: place = LookupName(ctx, text, 0); break;
  }
  if (!place || which == 0) return place;
  char t = PlaceType(ctx, place);
  const void* v = PlaceValue(ctx, place);
  if (which == 1) {
    ctx->LeftType = uint8_t(t);
    if (t == 'C' || t == 'D' || t == 'P' || t == 'p')
      ctx->LeftText = static_cast<const char*>(v);
    else if (t == 'L')
      ctx->LeftLogical = v && (*static_cast<const char*>(v) == 'T' || *static_cast<const char*>(v) == 'Y');
    else if (t == 'N' && v)
      std::memcpy(&ctx->LeftNumber, v, sizeof(double));
  } else {
    ctx->RightType = uint8_t(t);
    if (t == 'C' || t == 'D' || t == 'P' || t == 'p')
      ctx->RightText = static_cast<const char*>(v);
    else if (t == 'L')
      ctx->RightLogical = v && (*static_cast<const char*>(v) == 'T' || *static_cast<const char*>(v) == 'Y');
    else if (t == 'N' && v)
      std::memcpy(&ctx->RightNumber, v, sizeof(double));
  }
  return place;
}

std::string ExpandMacroName(TEngineContext* ctx, const char* text) {
  std::string s(text);
  size_t end = s.size();
  size_t dot = std::string::npos;
  bool paren = false;
  for (size_t i = s.size(); i-- > 1;) {
    if (s[i] == ')') {
      paren = true;
      end = i;
      break;
    }
    if (s[i] == '.') {
      dot = i;
      break;
    }
  }
  if (paren) {
    // &(expr).member
    size_t d = s.find('.', end);
    dot = d;
  }
  if (dot == std::string::npos) {
    RaiseError(ctx, kErrBuiltinFault, text);
    return {};
  }
  std::string inner = paren ? s.substr(2, end - 2) : s.substr(1, dot - 1);
  std::string v = EvalText(ctx, inner);
  if (v.empty()) return {};
  return v + s.substr(dot);
}

// ---- Evaluation of an expression list ----

namespace {

void OperatorError(TEngineContext* ctx, int code, const char* left, const char* right) {
  if (ctx->ReportErrors) {
    std::string detail = std::string(left ? left : "") + "," + (right ? right : "");
    RaiseError(ctx, code, detail.c_str());
  } else {
    EnterAbort(ctx);
  }
}

int32_t DayNumber(const char* d) {
  int y = 0, m = 0, day = 0;
  if (!d || std::sscanf(d, "%4d%2d%2d", &y, &m, &day) != 3) return 0;
  // days since 0001-01-01 style civil count
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(day) - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int32_t(doe) - 719468;
}

void DateOf(int32_t z, char out[9]) {
  z += 719468;
  int era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = unsigned(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = int(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", (y % 10000 + 10000) % 10000, m % 100, d % 100);
  std::memcpy(out, buf, 9);
}

// Number and logical results straight into their slot (as StackStore does;
// the evaluator has checked the target against the stack size).
inline void StoreNumber(TEngineContext* ctx, double d, int target) {
  TVarStore* st = ctx->VarStore;
  if (target <= 0) return;
  if (target >= st->top) st->top = target + 1;
  TValueSlot& s = st->stack[target];
  std::memcpy(s.data, &d, 8);
  s.value = s.data;
  s.type = 'N';
}
inline void StoreLogical(TEngineContext* ctx, bool v, int target) {
  TVarStore* st = ctx->VarStore;
  if (target <= 0) return;
  if (target >= st->top) st->top = target + 1;
  TValueSlot& s = st->stack[target];
  s.data[0] = v ? 'T' : 'F';
  s.data[1] = 0;
  s.value = s.data;
  s.type = 'L';
}

// Division and remainder by zero give 0 without an error.
inline double Quotient(double a, double b) { return b == 0 ? 0 : a / b; }
// The remainder keeps the sign of the dividend, as MOD() does.
inline double Remainder(double a, double b) { return b == 0 ? 0 : std::fmod(a, b); }

// Computes an operator into `target`; answers false on an operator error.
bool Operate(TEngineContext* ctx, int op, int target, const char* ltext, const char* rtext) {
  char lt = char(ctx->LeftType), rt = char(ctx->RightType);
  switch (op) {
    case 1:
    case 2: {
      if (lt != 'L' || rt != 'L') {
        OperatorError(ctx, kErrLogicalType, ltext, rtext);
        return false;
      }
      bool v = op == 1 ? (ctx->LeftLogical && ctx->RightLogical) : (ctx->LeftLogical || ctx->RightLogical);
      char c = v ? 'T' : 'F';
      StackStore(ctx, &c, 'L', target);
      return true;
    }
    case 3: {
      if (lt != 'L') {
        if (ctx->ReportErrors) RaiseError(ctx, kErrLogicalType, ltext);
        return false;
      }
      char c = ctx->LeftLogical ? 'F' : 'T';
      StackStore(ctx, &c, 'L', target);
      return true;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
      if (!(lt == rt || lt == 'D' || rt == 'C')) {
        OperatorError(ctx, kErrCompareTypes, ltext, rtext);
        return false;
      }
      bool v = false;
      if (lt == 'C' || lt == 'D') {
        const char* a = ctx->LeftText ? ctx->LeftText : kEmpty;
        const char* b = (rt == 'C' || rt == 'D') && ctx->RightText ? ctx->RightText : kEmpty;
        std::string bnum;
        if (rt == 'N') {
          bnum = NumberText(ctx, ctx->RightNumber);
          b = bnum.c_str();
        }
        size_t bl = std::strlen(b);
        int full = std::strcmp(a, b);
        int over = std::strncmp(a, b, bl);
        switch (op) {
          case 4: v = full > 0; break;
          case 5: v = full < 0; break;
          case 6: v = over == 0; break;
          case 7: v = over != 0; break;
          case 8: v = over >= 0; break;
          case 9: v = over <= 0; break;
          case 10: v = std::strstr(b, a) != nullptr; break;
          case 11: v = full == 0; break;
        }
      } else if (lt == 'L') {
        if (op == 6 || op == 11)
          v = ctx->LeftLogical == ctx->RightLogical;
        else if (op == 7)
          v = ctx->LeftLogical != ctx->RightLogical;
        else {
          OperatorError(ctx, kErrCompareTypes, ltext, rtext);
          return false;
        }
      } else if (lt == 'N') {
        double a = ctx->LeftNumber, b = rt == 'N' ? ctx->RightNumber : (ctx->RightText ? std::atof(ctx->RightText) : 0);
        switch (op) {
          case 4: v = a > b; break;
          case 5: v = a < b; break;
          case 6:
          case 11: v = a == b; break;
          case 7: v = a != b; break;
          case 8: v = a >= b; break;
          case 9: v = a <= b; break;
          default: v = false; break;
        }
      } else if (lt == 'P') {
        if (op == 6 || op == 11) v = ctx->LeftText == ctx->RightText;
      } else {
        if (ctx->ReportErrors) RaiseError(ctx, kErrCompareTypes, ltext);
      }
      StoreLogical(ctx, v, target);
      return true;
    }
    case 12:
    case 13: {
      if (lt == 'D') {
        if (rt == 'N') {
          int32_t days = DayNumber(ctx->LeftText);
          // A number of days past any date (or not a number) is held within
          // what the day arithmetic can add without overflow.
          double r = std::trunc(ctx->RightNumber);
          if (!(std::fabs(r) < 1e9)) r = std::signbit(r) ? -1e9 : 1e9;
          int32_t delta = int32_t(r);
          char out[9];
          DateOf(op == 12 ? days + delta : days - delta, out);
          StackStore(ctx, out, 'D', target);
          return true;
        }
        if (op == 13 && rt == 'D') {
          double d = double(DayNumber(ctx->LeftText) - DayNumber(ctx->RightText));
          StackStore(ctx, &d, 'N', target);
          return true;
        }
        OperatorError(ctx, kErrDateArithmetic, ltext, rtext);
        return false;
      }
      if (lt != rt) {
        OperatorError(ctx, kErrPlusMinusTypes, ltext, rtext);
        return false;
      }
      if (lt == 'N') {
        StoreNumber(ctx, op == 12 ? ctx->LeftNumber + ctx->RightNumber : ctx->LeftNumber - ctx->RightNumber, target);
      } else if (lt == 'C') {
        const char* a = ctx->LeftText ? ctx->LeftText : kEmpty;
        const char* b = ctx->RightText ? ctx->RightText : kEmpty;
        size_t al = std::strlen(a);
        if (op == 13)
          while (al > 0 && a[al - 1] == ' ') --al;
        size_t bl = std::strlen(b);
        TValueSlot& s = ctx->VarStore->stack[target];
        auto inSlot = [&](const char* p) { return s.text && p >= s.text && p < s.text + s.capacity; };
        if (al + bl > 0 && !inSlot(a) && !inSlot(b)) {
          char* out = StackTextSpace(ctx, target, uint32_t(al + bl));
          std::memcpy(out, a, al);
          std::memcpy(out + al, b, bl);
          return true;
        }
        // Build in a scratch string: a and b point into the target slot.
        std::string joined;
        joined.reserve(al + bl);
        joined.append(a, al);
        joined.append(b, bl);
        (void)s;
        StackStore(ctx, joined.data(), 'C', target, uint32_t(joined.size()) ? uint32_t(joined.size()) : 0);
        if (joined.empty()) StackStore(ctx, "", 'C', target);
      }
      return true;
    }
    case 14:
    case 15:
    case 16: {
      if (lt != 'N' || rt != 'N') {
        OperatorError(ctx, kErrNumberOperands, ltext, rtext);
        return false;
      }
      double a = ctx->LeftNumber, b = ctx->RightNumber;
      StoreNumber(ctx, op == 14 ? a * b : op == 15 ? Quotient(a, b) : Remainder(a, b), target);
      return true;
    }
    default: return true;
  }
}

} // namespace

namespace {

// Decoded forms of loaded code, kept beside the lists (TTokenList::Decoded):
// the texts stay the code, the decoded form only saves re-reading them.
enum : uint8_t { kOperandText, kOperandNumber, kOperandLocal, kOperandRegister, kOperandName, kOperandString };

struct TOperandCode {
  uint8_t kind = kOperandText;
  int32_t k = 0;        // local number or register offset; for a name the variable last found
  uint32_t version = 0; // for a name: the name index version `k` was found in
  double number = 0;
  char* text = nullptr;
};

TOperandCode DecodeOperand(char* text) {
  TOperandCode c;
  c.text = text;
  if (!text) return c;
  if (text[0] == '|' && !(text[1] == '-' && text[2] >= 'A' && text[2] <= 'z')) {
    c.kind = kOperandNumber;
    c.number = IntegerLiteral(text + 1);
  } else if (text[0] == '#') {
    c.kind = kOperandNumber;
    c.number = DecimalLiteral(text + 1);
  } else if (text[0] == '@') {
    const char* p = text + 1;
    int k = PlaceNumber(p, &p);
    if (k >= 0 && *p == '.' && !std::strchr(p + 1, '.')) {
      c.kind = kOperandLocal;
      c.k = k;
    }
  } else if (text[0] == '\'' || text[0] == '"' || text[0] == '`') {
    // A text literal (its quotes are stripped when first read).
    c.kind = kOperandString;
  } else if (text[0] == '\\' && text[1]) {
    char r = text[1];
    c.kind = kOperandRegister;
    c.k = (r >= '0' && r <= '9') ? r - '0' : r - 'A';
  } else if ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) {
    // A plain name (no path, no alias): its variable can be kept.
    const char* p = text;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_') ++p;
    if (*p == 0) c.kind = kOperandName;
  }
  return c;
}

// The place of a plain name, as the name lookup answers it, with the variable
// kept in the decoded operand while the name index is unchanged. Data fields
// hide variables, so the current table is asked first, as the lookup does.
int32_t LookupPlainName(TEngineContext* ctx, TOperandCode& oc, int mode) {
  if (ctx->FormName && *ctx->FormName && ctx->QX_GetField && !Aborted(ctx) && ctx->QX_GetCurrentTable) {
    if (QXObject table = CurrentTableOf(ctx)) {
      int32_t p = FieldOf(ctx, table, oc.text);
      if (p) return p;
    }
  }
  TVarStore* st = ctx->VarStore;
  if (oc.version != st->namesVersion) {
    oc.k = FindVariable(ctx, oc.text);
    oc.version = st->namesVersion;
  }
  if (oc.k) return oc.k;
  return LookupName(ctx, oc.text, mode);
}

struct TPartCode {
  TTokenList* part = nullptr; // nil: not a part
  int slot = 0;               // result slot relative to the base
  int n = 0;                  // 1 operator, else a built-in
  int op = 0;
  TOperandCode left, right;
};

struct TExprCode {
  uint8_t kind = 'E';
  // The one part of an expression that is a single comparison or arithmetic
  // operator on literals and locals (`i < 10`, `n + 1`), else -1.
  int direct = -1;
  // The index of the expression's only part, else -1.
  int single = -1;
  std::vector<TPartCode> parts;
};

// Statements the executor runs in their decoded form while their operands
// allow (else the general path runs them).
enum : uint8_t {
  kFastNone,
  kFastGo,
  kFastGoIf,
  kFastAssign,
  kFastAssignCall, // of a procedure call's result
  kFastReturn,
  kFastArraySet,
  kFastArrayRead
};

struct TInstrCode {
  uint8_t kind = 'I';
  uint8_t fast = kFastNone;
  uint16_t jump = 0;      // INTGO and INTGOIF target
  bool arrayRead = false; // ASSIGN of an AREAD part alone: tried in decoded form
  uint32_t first = 0;
  int n = 0;
  const char* word = nullptr;
  const char* callName = nullptr; // the word after its first '.'
  uint32_t count = 0;             // arguments fetched
  std::vector<TTokenList*> nested;
  std::vector<TOperandCode> args;
  TVarStore::TCallSite site; // USERFUN
};

void ReleaseExprCode(void* p) { delete static_cast<TExprCode*>(p); }

TExprCode* DecodeExpr(TTokenList* list);

inline TExprCode* ExprCode(TTokenList* list) {
  // Statement and part lists carry their own kind of decoded form; an
  // expression list is never run as an instruction, so the kinds never meet.
  if (void* d = list->Decoded())
    if (*static_cast<uint8_t*>(d) == 'E') return static_cast<TExprCode*>(d);
  return DecodeExpr(list);
}

TExprCode* DecodeExpr(TTokenList* list) {
  auto* code = new TExprCode;
  code->parts.resize(list->Count());
  for (uint32_t i = 0; i < list->Count(); ++i) {
    TTokenList* part = list->GetNested(i);
    if (!part) continue;
    TPartCode& pc = code->parts[i];
    pc.part = part;
    const char* r = part->GetText(0);
    char rc = r[0] ? r[1] : 'A';
    pc.slot = (rc >= '0' && rc <= '9') ? rc - '0' : rc - 'A';
    pc.n = LeadingNumber(part->GetText(1));
    if (pc.n == 1) {
      pc.op = LeadingNumber(part->GetText(2));
      pc.left = DecodeOperand(static_cast<char*>(part->GetList(3)));
      if (pc.op != 3) pc.right = DecodeOperand(static_cast<char*>(part->GetList(4)));
    }
  }
  int parts = 0;
  for (uint32_t i = 0; i < code->parts.size(); ++i)
    if (code->parts[i].part) {
      ++parts;
      code->direct = int(i);
    }
  if (parts == 1) code->single = code->direct;
  if (parts == 1) {
    const TPartCode& pc = code->parts[uint32_t(code->direct)];
    auto simple = [](const TOperandCode& oc) { return oc.kind == kOperandNumber || oc.kind == kOperandLocal; };
    if (pc.n != 1 || pc.op < 4 || pc.op > 16 || !simple(pc.left) || !simple(pc.right) || pc.slot < 0) code->direct = -1;
  } else {
    code->direct = -1;
  }
  list->SetDecoded(code, ReleaseExprCode);
  return code;
}

void ReleaseInstrCode(void* p) { delete static_cast<TInstrCode*>(p); }

TInstrCode* DecodeInstr(TTokenList* list, uint32_t first);

inline TInstrCode* InstrCode(TTokenList* list, uint32_t first) {
  if (void* d = list->Decoded()) {
    auto* c = static_cast<TInstrCode*>(d);
    if (c->kind == 'I' && c->first == first) return c;
  }
  return DecodeInstr(list, first);
}

TInstrCode* DecodeInstr(TTokenList* list, uint32_t first) {
  auto* code = new TInstrCode;
  code->first = first;
  code->word = list->GetText(first);
  const char* dot = std::strchr(code->word, '.');
  code->callName = dot ? dot + 1 : code->word;
  code->n = LeadingNumber(code->word);
  if (code->n == kUSERFUN) {
    code->site.name = code->callName;
    code->site.nameLength = uint32_t(std::strlen(code->callName));
    const char* formDot = std::strchr(code->callName, '.');
    code->site.formLength = formDot ? uint32_t(formDot - code->callName) : code->site.nameLength;
    static std::atomic<uint64_t> serials{0};
    code->site.serial = serials.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  uint32_t last = list->Count() ? list->Count() - 1 : 0;
  uint32_t count = last > first ? last - first : 0;
  // A call left open by compile-all (USERMACRO) passes its arguments on like
  // any procedure call, although its table entry fetches none.
  uint32_t most = code->n == kUSERMACRO                           ? kVariableArgs
                  : (code->n > kERROR && code->n < kBuiltinCount) ? Builtin(code->n).argCount
                                                                  : count;
  if (count > most) count = most;
  if (count > 32) count = 32;
  code->count = count;
  code->nested.resize(count);
  code->args.resize(count);
  for (uint32_t i = 1; i <= count; ++i) {
    code->nested[i - 1] = list->GetNested(first + i);
    if (!code->nested[i - 1]) code->args[i - 1] = DecodeOperand(static_cast<char*>(list->GetList(first + i)));
  }
  auto simple = [&](uint32_t i) {
    return code->nested[i] || code->args[i].kind == kOperandNumber || code->args[i].kind == kOperandLocal;
  };
  if (code->n == kINTGO && count == 1 && code->args[0].kind == kOperandNumber && !code->nested[0]) {
    code->fast = kFastGo;
    code->jump = lib::JumpStatus(code->args[0].number);
  } else if (code->n == kINTGOIF && count == 2 && simple(0) && !code->nested[1] &&
             code->args[1].kind == kOperandNumber) {
    code->fast = kFastGoIf;
    code->jump = lib::JumpStatus(code->args[1].number);
  } else if (code->n == kASSIGN && count == 2 && !code->nested[0] && code->args[0].kind == kOperandLocal && simple(1)) {
    code->fast = kFastAssign;
    if (code->nested[1]) {
      const TExprCode* ec = ExprCode(code->nested[1]);
      code->arrayRead = ec->single >= 0 && ec->parts[uint32_t(ec->single)].n == kAREAD;
      // A call alone (but the array read above): run without the evaluator's loop.
      if (ec->single >= 0 && ec->parts[uint32_t(ec->single)].n != 1 && !code->arrayRead) code->fast = kFastAssignCall;
    }
  } else if (code->n == kRETURN && first == 0 && (count == 0 || (count == 1 && simple(0)))) {
    code->fast = kFastReturn;
  } else if (code->n == kASET && first == 0 && count == 3 && !code->nested[0] && code->args[0].kind == kOperandName &&
             simple(1) && simple(2)) {
    code->fast = kFastArraySet;
  } else if (code->n == kAREAD && first == 1 && count == 2 && !code->nested[0] && code->args[0].kind == kOperandName &&
             simple(1)) {
    // Run in its decoded form only as the whole value of an assignment.
    code->fast = kFastArrayRead;
  }
  list->SetDecoded(code, ReleaseInstrCode);
  return code;
}

// A number operand read straight from its literal or local variable; false
// when it is not a number there.
inline bool DirectNumber(const TEngineContext* ctx, const TOperandCode& oc, double& d) {
  if (oc.kind == kOperandNumber) {
    d = oc.number;
    return true;
  }
  const TVarStore* st = ctx->VarStore;
  uint32_t v = uint32_t(st->mark + oc.k);
  if (oc.kind != kOperandLocal || st->values.RawType(v) != 'N') return false;
  d = st->values.GetNumber(v);
  return true;
}

// The value of a one-part expression on numbers, computed without the operand
// registers and the value stack: 'N' with `number`, or 'L' with `logical`.
struct TDirectValue {
  char type = 'U';
  bool logical = false;
  double number = 0;
};

// A text operand read straight from its literal (quotes already stripped) or
// local variable; false when it is not a text there.
inline bool DirectText(const TEngineContext* ctx, const TOperandCode& oc, const char*& text) {
  if (oc.kind == kOperandText || oc.kind == kOperandString) {
    if (!oc.text || oc.text[0] != '`') return false;
    text = oc.text + 1;
    return true;
  }
  const TVarStore* st = ctx->VarStore;
  uint32_t v = uint32_t(st->mark + oc.k);
  if (oc.kind != kOperandLocal || st->values.RawType(v) != 'C') return false;
  text = st->values.GetText(v);
  return true;
}

// Joins two texts into slot `target` as the plus operator does, unless either
// lies in that slot's own storage (false: the general path then joins them).
bool JoinTexts(TEngineContext* ctx, const char* a, const char* b, int target) {
  TValueSlot& s = ctx->VarStore->stack[target];
  auto inSlot = [&](const char* p) { return s.text && p >= s.text && p < s.text + s.capacity; };
  if (inSlot(a) || inSlot(b)) return false;
  size_t al = std::strlen(a), bl = std::strlen(b);
  char* out = StackTextSpace(ctx, target, uint32_t(al + bl));
  std::memcpy(out, a, al);
  std::memcpy(out + al, b, bl);
  return true;
}

// A comparison or arithmetic operator (4 to 15) on two numbers, as the
// evaluator computes it.
inline void NumberOperate(int op, double a, double b, TDirectValue& out) {
  out.type = 'L';
  switch (op) {
    case 4: out.logical = a > b; break;
    case 5: out.logical = a < b; break;
    case 6:
    case 11: out.logical = a == b; break;
    case 7: out.logical = a != b; break;
    case 8: out.logical = a >= b; break;
    case 9: out.logical = a <= b; break;
    case 10: out.logical = false; break;
    default:
      out.type = 'N';
      switch (op) {
        case 12: out.number = a + b; break;
        case 13: out.number = a - b; break;
        case 14: out.number = a * b; break;
        case 15: out.number = Quotient(a, b); break;
        default: out.number = Remainder(a, b); break;
      }
      break;
  }
}

// Computes the expression list straight into `out` when it is a single
// operator on numbers (as the evaluator would); false, having done nothing,
// when it is anything else.
inline __attribute__((always_inline)) bool DirectValue(TEngineContext* ctx, TTokenList* list, TDirectValue& out) {
  TExprCode* code = ExprCode(list);
  if (code->direct < 0) return false;
  const TPartCode& pc = code->parts[uint32_t(code->direct)];
  double a, b;
  if (!DirectNumber(ctx, pc.left, a) || !DirectNumber(ctx, pc.right, b)) return false;
  if (ctx->VarStore->top + pc.slot >= kValueStackSize) return false; // the evaluator reports it
  NumberOperate(pc.op, a, b, out);
  return true;
}

void LoadRegister(TEngineContext* ctx, int which, char t, const void* v) {
  if (t == 'N' && v) {
    if (which == 1) {
      ctx->LeftType = 'N';
      std::memcpy(&ctx->LeftNumber, v, sizeof(double));
    } else {
      ctx->RightType = 'N';
      std::memcpy(&ctx->RightNumber, v, sizeof(double));
    }
    return;
  }
  if (which == 1) {
    ctx->LeftType = uint8_t(t);
    if (t == 'C' || t == 'D' || t == 'P' || t == 'p')
      ctx->LeftText = static_cast<const char*>(v);
    else if (t == 'L')
      ctx->LeftLogical = v && (*static_cast<const char*>(v) == 'T' || *static_cast<const char*>(v) == 'Y');
    else if (t == 'N' && v)
      std::memcpy(&ctx->LeftNumber, v, sizeof(double));
  } else {
    ctx->RightType = uint8_t(t);
    if (t == 'C' || t == 'D' || t == 'P' || t == 'p')
      ctx->RightText = static_cast<const char*>(v);
    else if (t == 'L')
      ctx->RightLogical = v && (*static_cast<const char*>(v) == 'T' || *static_cast<const char*>(v) == 'Y');
    else if (t == 'N' && v)
      std::memcpy(&ctx->RightNumber, v, sizeof(double));
  }
}

// Loads an operand into the left (1) or right (2) registers; false when the
// operand has no value.
bool LoadOperand(TEngineContext* ctx, TOperandCode& oc, int which, int base) {
  switch (oc.kind) {
    case kOperandNumber:
      if (which == 1) {
        ctx->LeftType = 'N';
        ctx->LeftNumber = oc.number;
      } else {
        ctx->RightType = 'N';
        ctx->RightNumber = oc.number;
      }
      return true;
    case kOperandLocal: {
      TVarStore* st = ctx->VarStore;
      int32_t v = st->mark + oc.k;
      if (v >= int32_t(st->values.Count())) break;
      char t = st->values.RawType(uint32_t(v));
      if (t >= 'b' && t <= 'z' && t != 'a') t = char(t - 32);
      LoadRegister(ctx, which, t, st->values.GetList(uint32_t(v)));
      return true;
    }
    case kOperandRegister: {
      int slot = base + oc.k;
      if (slot <= 0 || slot >= kValueStackSize) break;
      TValueSlot& s = ctx->VarStore->stack[slot];
      LoadRegister(ctx, which, s.type, s.value);
      return true;
    }
    case kOperandName: {
      int32_t place = LookupPlainName(ctx, oc, 0);
      if (!place) return false;
      LoadRegister(ctx, which, PlaceType(ctx, place), PlaceValue(ctx, place));
      return true;
    }
    default: break;
  }
  if (oc.text && oc.text[0] == '`') { // a text literal whose quotes are stripped
    LoadRegister(ctx, which, 'C', oc.text + 1);
    return true;
  }
  return oc.text && FetchOperand(ctx, oc.text, which, base) != 0;
}

const TBuiltinEntry* const gTable = BuiltinTable();

// Outcome of a statement run in its decoded form.
enum TFastResult { kFastNotRun, kFastDone, kFastFailed };

// The array a plain name holds, found as the name lookup finds it (a data
// field of the current table hides a variable); nil, having pushed nothing,
// when the name is a field, names no variable or holds no array: the general
// path then takes the statement.
TTokenList* PlainArray(TEngineContext* ctx, TOperandCode& oc, int32_t& place) {
  if (ctx->FormName && *ctx->FormName && ctx->QX_GetField && !Aborted(ctx) && ctx->QX_GetCurrentTable) {
    if (QXObject table = CurrentTableOf(ctx)) {
      const void* data = nullptr;
      char type = 'U';
      ReadField(ctx, table, oc.text, &data, &type);
      if (type != 'U' && type != 'E' && type != 0) return nullptr;
    }
  }
  TVarStore* st = ctx->VarStore;
  if (oc.version != st->namesVersion) {
    oc.k = FindVariable(ctx, oc.text);
    oc.version = st->namesVersion;
  }
  place = oc.k;
  if (place <= 0 || place >= int32_t(st->values.Count())) return nullptr;
  char ty = st->values.RawType(uint32_t(place));
  if (ty != 'a' && ty >= 'b' && ty <= 'z') ty = char(ty - 32);
  if (ty != 'A') return nullptr;
  return static_cast<TTokenList*>(st->values.GetList(uint32_t(place)));
}

// The element index (from 0) of argument `arg` when it is a number naming an
// element from 1 to the largest index; false for anything the handlers would
// report or clamp.
inline bool ElementIndex(TEngineContext* ctx, const TInstrCode* code, uint32_t arg, uint32_t& index) {
  double d;
  if (code->nested[arg]) {
    TDirectValue dv;
    if (!DirectValue(ctx, code->nested[arg], dv) || dv.type != 'N') return false;
    d = dv.number;
  } else if (!DirectNumber(ctx, code->args[arg], d)) {
    return false;
  }
  if (!(d >= 1 && d < double(TTokenList::kMaxIndex) + 2)) return false;
  index = uint32_t(d) - 1;
  return true;
}

// ASET of one element to a number, logical, text or date, as the handler stores it.
TFastResult ArraySet(TEngineContext* ctx, TInstrCode* code) {
  if (gTable[kASET].handler != &lib::Aset) return kFastNotRun;
  int32_t place;
  TTokenList* list = PlainArray(ctx, code->args[0], place);
  uint32_t i;
  if (!list || !ElementIndex(ctx, code, 1, i)) return kFastNotRun;
  char t;
  const void* v;
  char logical[2] = {0, 0};
  double number;
  if (code->nested[2]) {
    TDirectValue dv;
    if (!DirectValue(ctx, code->nested[2], dv)) return kFastNotRun;
    t = dv.type;
    number = dv.number;
    logical[0] = dv.logical ? 'T' : 'F';
    v = t == 'N' ? static_cast<const void*>(&number) : logical;
  } else if (code->args[2].kind == kOperandNumber) {
    t = 'N';
    v = &code->args[2].number;
  } else {
    TVarStore* st = ctx->VarStore;
    int32_t k = st->mark + code->args[2].k;
    if (k >= int32_t(st->values.Count())) return kFastNotRun;
    t = st->values.RawType(uint32_t(k));
    if (t != 'a' && t >= 'b' && t <= 'z') t = char(t - 32);
    v = st->values.GetList(uint32_t(k));
    if (!v || (t != 'N' && t != 'L' && t != 'I' && t != 'C' && t != 'D')) return kFastNotRun;
  }
  try {
    if (t == 'N') {
      double d;
      std::memcpy(&d, v, sizeof d);
      list->SetNumber(i, d);
    } else if (t == 'D') {
      list->SetDate(i, static_cast<const char*>(v));
    } else {
      list->SetValue(i, t, v);
    }
  } catch (...) { RaiseError(ctx, kErrBuiltinFault, "ASET"); }
  return kFastDone;
}

// The assignment of an element read by AREAD (the expression's only part) to
// variable `v`, for a number, logical or text element; kFastNotRun for
// anything else (an index out of range, another type, the array's own variable).
TFastResult ArrayReadAssign(TEngineContext* ctx, TTokenList* expr, int32_t v) {
  TExprCode* ec = ExprCode(expr);
  if (ec->single < 0) return kFastNotRun;
  const TPartCode& pc = ec->parts[uint32_t(ec->single)];
  if (pc.n != kAREAD) return kFastNotRun;
  TInstrCode* code = InstrCode(pc.part, 1);
  if (code->fast != kFastArrayRead || gTable[kAREAD].handler != &lib::Aread) return kFastNotRun;
  if (ctx->VarStore->top + pc.slot >= kValueStackSize) return kFastNotRun; // the evaluator reports it
  int32_t place;
  TTokenList* list = PlainArray(ctx, code->args[0], place);
  uint32_t i;
  if (!list || place == v || !ElementIndex(ctx, code, 1, i) || i >= list->Count()) return kFastNotRun;
  TVarStore* st = ctx->VarStore;
  const char type = list->GetType(i);
  switch (type) {
    case 'N':
    case 'I': {
      double d = type == 'N' ? list->GetNumber(i) : double(list->GetInteger(i));
      if (st->values.RawType(uint32_t(v)) == 'N')
        st->values.SetNumber(uint32_t(v), d);
      else
        SetVariable(ctx, v, {}, &d, 'N');
      return kFastDone;
    }
    case 'L': {
      char c = list->GetFirstByte(i) == 'T' ? 'T' : 'F';
      SetVariable(ctx, v, {}, &c, 'L');
      return kFastDone;
    }
    case 'C': SetVariable(ctx, v, {}, list->GetText(i), 'C'); return kFastDone;
    default: return kFastNotRun;
  }
}

TFastResult CallFast(TEngineContext* ctx, TInstrCode* code, int target);

bool ExecuteGeneral(TEngineContext* ctx, TTokenList* list, uint32_t first, TInstrCode* code, int target);

// The value of an expression that is one call alone (a built-in or a
// procedure), as the evaluator answers it: its place, 0 when none; the
// evaluator's loop over the expression's parts is left out. False, having
// done nothing, when the evaluator must take it.
bool EvaluateCall(TEngineContext* ctx, TTokenList* expr, int32_t& place) {
  TExprCode* ec = ExprCode(expr);
  if (ec->single < 0) return false;
  const TPartCode& pc = ec->parts[uint32_t(ec->single)];
  if (pc.n == 1) return false;
  TVarStore* st = ctx->VarStore;
  int base = st->top;
  int target = base + pc.slot;
  if (target >= kValueStackSize) return false; // the evaluator reports it
  int16_t savedBase = ctx->BaseSlot;
  uint16_t savedStatus2 = ctx->Status2;
  ctx->BaseSlot = int16_t(base);
  ctx->Status2 = uint16_t(ec->single);
  TInstrCode* ic = InstrCode(pc.part, 1);
  if (ic->n != kUSERFUN || CallFast(ctx, ic, target) != kFastDone) {
    bool failed =
        ic->fast == kFastNone ? ExecuteGeneral(ctx, pc.part, 1, ic, target) : Execute(ctx, pc.part, 1, 0, target);
    if (failed) StackStore(ctx, nullptr, 'U', target);
  }
  bool aborted = ctx->Status2 >= kAbortStatus;
  ctx->BaseSlot = savedBase;
  st->top = target + 1;
  ctx->Status2 = savedStatus2;
  place = ctx->Status1 >= kAbortStatus || aborted ? 0 : -target;
  return true;
}

// Assigns the value the evaluator answered (its place, 0 when none) to local
// variable v, as the general path does; `savedTop` is the stack top before.
inline __attribute__((always_inline)) TFastResult AssignPlace(TEngineContext* ctx, int32_t v, int32_t place,
                                                              int savedTop) {
  TVarStore* st = ctx->VarStore;
  if ((!place && Aborted(ctx)) || ctx->Status1 >= kAbortStatus) {
    st->top = savedTop;
    return kFastFailed;
  }
  if (place < 0) {
    TValueSlot& s = st->stack[-place];
    if (s.type == 'N' && st->values.RawType(uint32_t(v)) == 'N') {
      double d;
      std::memcpy(&d, s.value, sizeof d);
      st->values.SetNumber(uint32_t(v), d);
    } else if (s.type == 'C' && s.value && v >= 1) {
      // (v exists: the caller has checked it.)
      st->values.SetText(uint32_t(v), std::string_view(static_cast<const char*>(s.value)));
    } else {
      SetVariable(ctx, v, {}, s.value, s.type);
    }
  } else {
    SetVariable(ctx, v, {}, nullptr, 'U');
  }
  st->top = savedTop;
  return kFastDone;
}

// The assignment of a call's result to a local variable.
__attribute__((noinline)) TFastResult AssignCall(TEngineContext* ctx, TInstrCode* code) {
  TVarStore* st = ctx->VarStore;
  int32_t v = st->mark + code->args[0].k;
  if (v >= int32_t(st->values.Count())) return kFastNotRun; // the general path reports it
  TCallFrame* f = ctx->CallStack;
  if (f && f->eventCount && v < st->mark + f->eventCount) return kFastNotRun; // an event parameter
  int savedTop = st->top;
  int32_t place;
  if (!EvaluateCall(ctx, code->nested[1], place)) place = EvaluateList(ctx, code->nested[1]);
  return AssignPlace(ctx, v, place, savedTop);
}

// Runs INTGO, INTGOIF and ASSIGN in their decoded form when their operands
// allow, with the results of the general path; kFastNotRun, having done
// nothing, leaves the statement to the general path.
TFastResult RunFast(TEngineContext* ctx, TInstrCode* code) {
  switch (code->fast) {
    case kFastGo:
      if (gTable[kINTGO].handler != &lib::Intgo) return kFastNotRun;
      ctx->Status1 = code->jump;
      return kFastDone;
    case kFastGoIf: {
      if (gTable[kINTGOIF].handler != &lib::Intgoif) return kFastNotRun;
      // The jump is taken unless the value is true (a number's first byte is
      // read as the logical byte, as the handler does).
      bool jump;
      if (code->nested[0]) {
        TDirectValue dv;
        if (!DirectValue(ctx, code->nested[0], dv)) return kFastNotRun;
        unsigned char first;
        std::memcpy(&first, &dv.number, 1);
        jump = dv.type == 'L' ? !dv.logical : first != 'T';
      } else if (code->args[0].kind == kOperandNumber) {
        unsigned char first;
        std::memcpy(&first, &code->args[0].number, 1);
        jump = first != 'T';
      } else {
        TVarStore* st = ctx->VarStore;
        uint32_t v = uint32_t(st->mark + code->args[0].k);
        if (st->values.RawType(v) != 'L') return kFastNotRun;
        jump = *static_cast<const char*>(st->values.GetList(v)) != 'T';
      }
      if (jump) ctx->Status1 = code->jump;
      return kFastDone;
    }
    case kFastAssign: {
      TVarStore* st = ctx->VarStore;
      int32_t v = st->mark + code->args[0].k;
      if (v >= int32_t(st->values.Count())) return kFastNotRun; // the general path reports it
      TCallFrame* f = ctx->CallStack;
      if (f && f->eventCount && v < st->mark + f->eventCount) return kFastNotRun; // an event parameter
      if (code->nested[1]) {
        TDirectValue dv;
        if (DirectValue(ctx, code->nested[1], dv)) {
          if (dv.type == 'N') {
            if (st->values.RawType(uint32_t(v)) == 'N')
              st->values.SetNumber(uint32_t(v), dv.number);
            else
              SetVariable(ctx, v, {}, &dv.number, 'N');
          } else {
            char c = dv.logical ? 'T' : 'F';
            SetVariable(ctx, v, {}, &c, 'L');
          }
          return kFastDone;
        }
        if (code->arrayRead)
          if (TFastResult r = ArrayReadAssign(ctx, code->nested[1], v); r != kFastNotRun) return r;
        // Any other expression: evaluated as the general path does, without
        // going through argument cells.
        int savedTop = st->top;
        return AssignPlace(ctx, v, EvaluateList(ctx, code->nested[1]), savedTop);
      }
      if (code->args[1].kind == kOperandNumber) {
        SetVariable(ctx, v, {}, &code->args[1].number, 'N');
        return kFastDone;
      }
      int32_t place = st->mark + code->args[1].k;
      if (place >= int32_t(st->values.Count())) return kFastNotRun;
      char ty = st->values.RawType(uint32_t(place));
      if (ty != 'a' && ty >= 'b' && ty <= 'z') ty = char(ty - 32);
      uint8_t copy[8];
      void* vv = st->values.GetList(uint32_t(place));
      if (vv && (ty == 'N' || ty == 'L' || ty == 'I')) {
        // The variable list may move when the target is created.
        std::memcpy(copy, vv, 8);
        vv = copy;
      }
      SetVariable(ctx, v, {}, vv, ty);
      return kFastDone;
    }
    case kFastAssignCall: return AssignCall(ctx, code);
    case kFastArraySet: return ArraySet(ctx, code);
    case kFastReturn: {
      if (gTable[kRETURN].handler != &lib::Return) return kFastNotRun;
      // A number or logical value (or none): what the handler does, less what
      // the general path undoes after it (the stack top, the target slot).
      TDirectValue dv;
      char logical = 'T';
      const void* value = &logical;
      char type = 'L';
      if (code->count == 1) {
        if (code->nested[0]) {
          if (!DirectValue(ctx, code->nested[0], dv)) return kFastNotRun;
        } else if (code->args[0].kind == kOperandNumber) {
          dv.type = 'N';
          dv.number = code->args[0].number;
        } else {
          return kFastNotRun;
        }
        if (dv.type == 'N') {
          value = &dv.number;
          type = 'N';
        } else {
          logical = dv.logical ? 'T' : 'F';
        }
      }
      TCallFrame* f = ctx->CallStack;
      TVarStore* st = ctx->VarStore;
      if (f && f->resultSlot >= 1 && f->resultSlot < kValueStackSize) {
        int top = st->top;
        if (type == 'N')
          StoreNumber(ctx, dv.number, f->resultSlot);
        else
          StackStore(ctx, value, type, f->resultSlot);
        st->top = top;
        // The result must outlive the release of the procedure's own slots.
        if (st->stackBase <= f->resultSlot) st->stackBase = uint8_t(f->resultSlot + 1);
      }
      ctx->Status1 = kAbortStatus;
      return kFastDone;
    }
    default: return kFastNotRun;
  }
}

} // namespace

namespace {

// A procedure call (USERFUN) whose procedure its decoded form found before
// and whose arguments are numbers, locals or one operator on them: the
// arguments go straight into their cells and the procedure runs at once;
// kFastNotRun, having done nothing, leaves the call to the general path.
inline __attribute__((always_inline)) TFastResult CallFast(TEngineContext* ctx, TInstrCode* code, int target) {
  // (After an uncaught error of an earlier part the general path calls nothing.)
  if (gTable[kUSERFUN].handler != &lib::UserFun || !code->site.list || ctx->ArgTop > kArgCellCount - 32 ||
      ctx->Status1 >= kAbortStatus)
    return kFastNotRun;
  TVarStore* st = ctx->VarStore;
  int c0 = ctx->ArgTop;
  for (uint32_t i = 0; i < code->count; ++i) {
    int c = c0 + int(i);
    uint8_t* cell = ctx->ArgCellData + size_t(c) * kArgCellDataSize;
    if (TTokenList* nested = code->nested[i]) {
      TDirectValue dv;
      if (!DirectValue(ctx, nested, dv)) return kFastNotRun;
      if (dv.type == 'N') {
        std::memcpy(cell, &dv.number, sizeof(double));
      } else {
        cell[0] = dv.logical ? 'T' : 'F';
        cell[1] = 0;
      }
      ctx->ArgCellTypes[c] = dv.type;
      ctx->ArgCells[c] = cell;
      continue;
    }
    const TOperandCode& oc = code->args[i];
    if (oc.kind == kOperandNumber) {
      std::memcpy(cell, &oc.number, sizeof(double));
      ctx->ArgCellTypes[c] = 'N';
      ctx->ArgCells[c] = cell;
      continue;
    }
    if (oc.kind == kOperandRegister) {
      // A value computed by an earlier part of the expression.
      const TValueSlot& s = st->stack[ctx->BaseSlot + oc.k];
      ctx->ArgCellTypes[c] = s.type;
      ctx->ArgCells[c] = s.value;
      continue;
    }
    int32_t place = st->mark + oc.k;
    if (oc.kind != kOperandLocal || place >= int32_t(st->values.Count())) return kFastNotRun;
    char ty = st->values.RawType(uint32_t(place));
    if (ty != 'a' && ty >= 'b' && ty <= 'z') ty = char(ty - 32);
    void* v = st->values.GetList(uint32_t(place));
    if (v && (ty == 'N' || ty == 'L' || ty == 'I')) {
      // A copy: the variable list's cells move when the callee's variables are made.
      std::memcpy(cell, v, 8);
      v = cell;
    }
    ctx->ArgCellTypes[c] = ty;
    ctx->ArgCells[c] = v;
  }
  return lib::CallCachedProcedure(ctx, &code->site, c0, code->count, target) ? kFastDone : kFastNotRun;
}

} // namespace

namespace {
bool ExecuteGeneral(TEngineContext* ctx, TTokenList* list, uint32_t first, TInstrCode* code, int target);
} // namespace

int32_t EvaluateList(TEngineContext* ctx, TTokenList* list) {
  uint32_t count = list->Count();
  if (count == 0) return 0;
  TExprCode* code = ExprCode(list);
  int base = ctx->VarStore->top;
  int16_t savedBase = ctx->BaseSlot;
  uint16_t savedStatus2 = ctx->Status2;
  ctx->BaseSlot = int16_t(base);
  int target = base;
  ctx->Status2 = 0;
  bool aborted = false;
  while (ctx->Status2 < count) {
    TPartCode& pc = code->parts[ctx->Status2];
    if (pc.part) {
      target = base + pc.slot;
      if (target >= kValueStackSize) {
        RaiseError(ctx, kErrStack, "LOCAL");
        aborted = true;
        break;
      }
      if (pc.n != 1) {
        // A call: straight to the general path (no decoded statement form applies).
        TInstrCode* ic = InstrCode(pc.part, 1);
        bool failed;
        if (ic->n == kUSERFUN && CallFast(ctx, ic, target) == kFastDone)
          failed = false;
        else
          failed =
              ic->fast == kFastNone ? ExecuteGeneral(ctx, pc.part, 1, ic, target) : Execute(ctx, pc.part, 1, 0, target);
        if (failed) StackStore(ctx, nullptr, 'U', target);
      } else if (const char* ta, *tb; pc.op == 12 && DirectText(ctx, pc.left, ta) && DirectText(ctx, pc.right, tb) &&
                                      JoinTexts(ctx, ta, tb, target)) {
        // Two texts joined straight into the slot.
      } else if (double a, b;
                 pc.op >= 4 && pc.op <= 15 && DirectNumber(ctx, pc.left, a) && DirectNumber(ctx, pc.right, b)) {
        // Two numbers: computed without the operand registers.
        TDirectValue dv;
        NumberOperate(pc.op, a, b, dv);
        if (dv.type == 'N')
          StoreNumber(ctx, dv.number, target);
        else
          StoreLogical(ctx, dv.logical, target);
      } else {
        if (!LoadOperand(ctx, pc.left, 1, base) || (pc.op != 3 && !LoadOperand(ctx, pc.right, 2, base))) {
          ctx->BaseSlot = savedBase;
          ctx->Status2 = savedStatus2;
          return 0;
        }
        if (target >= ctx->VarStore->top) ctx->VarStore->top = target + 1;
        if (!Operate(ctx, pc.op, target, pc.left.text, pc.op != 3 ? pc.right.text : nullptr)) {
          aborted = true;
          break;
        }
      }
    }
    if (ctx->Status2 >= kAbortStatus) break;
    ++ctx->Status2;
  }
  if (ctx->Status2 >= kAbortStatus) aborted = true;
  ctx->BaseSlot = savedBase;
  ctx->VarStore->top = target + 1;
  ctx->Status2 = savedStatus2;
  if (ctx->Status1 >= kAbortStatus || aborted) return 0;
  return -target;
}

// ---- Executor ----

bool Execute(TEngineContext* ctx, TTokenList* list, uint32_t first, uint32_t last, int target) {
  // Every caller runs a whole instruction (to the list's end); its decoded
  // form is kept beside the list.
  (void)last;
  TInstrCode* code = InstrCode(list, first);
  if (code->fast != kFastNone && ctx->ArgTop <= kArgCellCount - 32) {
    TFastResult r = RunFast(ctx, code);
    if (r != kFastNotRun) return r == kFastFailed;
  }
  return ExecuteGeneral(ctx, list, first, code, target);
}

namespace {

// The text of a quoted literal operand; its quotes are stripped in place the
// first time (the operand then begins with '`').
inline char* StringLiteral(char* t) {
  if (t[0] != '`') {
    size_t len = std::strlen(t);
    if (len > 1 && t[len - 1] == t[0]) t[len - 1] = 0;
    t[0] = '`';
  }
  return t + 1;
}

// Runs entry n with its own argument view (`count` cells from `c0`); the
// caller's view is put back afterwards so that a built-in never reads the
// cells of a nested call.
inline __attribute__((always_inline)) void CallEntry(TEngineContext* ctx, int n, int c0, uint32_t count, int target,
                                                     int savedTop) {
  char* savedTypes = ctx->ArgTypes;
  void** savedValues = ctx->ArgValues;
  uint16_t savedCount = ctx->ArgCount;
  uint16_t savedTarget = ctx->TargetSlot;
  uint8_t savedResult = ctx->ResultType;
  int16_t savedRunning = ctx->RunningEntry;
  ctx->ArgCount = uint16_t(count);
  ctx->ArgValues = ctx->ArgCells + c0 - 1;
  ctx->ArgTypes = ctx->ArgCellTypes + c0 - 1;
  const TBuiltinEntry& e = gTable[n];
  ctx->ResultType = uint8_t(e.resultLetter);
  ctx->TargetSlot = uint16_t(target ? target : savedTop);
  ctx->RunningEntry = int16_t(n);
  if (e.handler) {
    try {
      e.handler(ctx);
    } catch (...) {
      RaiseError(ctx, kErrBuiltinFault,
                 (n == kUSERFUN || n == kUSERMACRO || n == kUSERDLL || n == kUSERMETHOD) ? CallName(ctx)
                                                                                         : BuiltinName(n).c_str());
    }
  } else {
    // An entry without a handler in this build.
    RaiseError(ctx, kErrBuiltinFault, (n == kUSERDLL) ? CallName(ctx) : BuiltinName(n).c_str());
  }
  ctx->VarStore->top = target ? target + 1 : savedTop;
  ctx->TargetSlot = savedTarget;
  ctx->ResultType = savedResult;
  ctx->ArgTop = uint16_t(c0);
  ctx->ArgTypes = savedTypes;
  ctx->ArgValues = savedValues;
  ctx->ArgCount = savedCount;
  ctx->RunningEntry = savedRunning;
}

// A call left open by compile-all (USERMACRO): the entry its name resolves to
// now, run with the resolved name as its call name.
__attribute__((noinline)) bool CallLateBound(TEngineContext* ctx, const char* word, int c0, uint32_t count, int target,
                                             int savedTop) {
  std::string nm = word[0] ? std::string(word + (std::strchr(word, '.') ? std::strchr(word, '.') - word + 1 : 0)) : "";
  int idx = ResolveCallName(ctx, nm);
  if (idx == 0) {
    if (ctx->ReportErrors) RaiseError(ctx, kErrUnknownCall, nm.c_str());
    ctx->VarStore->top = savedTop;
    ctx->ArgTop = uint16_t(c0);
    return true;
  }
  const char* callName = ctx->CallName;
  ctx->CallName = nm.c_str();
  CallEntry(ctx, idx, c0, count, target, savedTop);
  if (!nm.empty()) ctx->CallName = callName;
  return false;
}

// Fetches the arguments into cells and runs the entry (or the assignment).
__attribute__((noinline)) bool ExecuteGeneral(TEngineContext* ctx, TTokenList* list, uint32_t first, TInstrCode* code,
                                              int target) {
  const char* word = code->word;
  int n = code->n;
  if (n == kNONE) return false;
  if (n == kERROR || n >= kBuiltinCount) {
    if (ctx->ReportErrors) {
      const char* dot = std::strchr(word, '.');
      RaiseError(ctx, kErrUnknownCall, dot ? dot + 1 : word);
    }
    return true;
  }
  if (ctx->ArgTop > kArgCellCount - 32) {
    RaiseError(ctx, kErrStack, "STACK");
    return true;
  }
  const TBuiltinEntry* const table = gTable;
  uint32_t count = code->count;
  int c0 = ctx->ArgTop;
  uint16_t savedStatus2 = ctx->Status2;
  int savedTop = ctx->VarStore->top;
  int assignSys = 0;
  int32_t assignPlace = 0;
  bool failed = false;
  ctx->Status2 = 1;
  for (uint32_t i = 1; i <= count; ++i, ++ctx->Status2) {
    int c = ctx->ArgTop;
    ++ctx->ArgTop;
    uint8_t* cell = ctx->ArgCellData + size_t(c) * kArgCellDataSize;
    TTokenList* nested = code->nested[i - 1];
    int32_t place = 0;
    TDirectValue dv;
    if (nested && DirectValue(ctx, nested, dv)) {
      // A single operator on numbers: its value straight into the cell.
      if (dv.type == 'N') {
        std::memcpy(cell, &dv.number, sizeof(double));
      } else {
        cell[0] = dv.logical ? 'T' : 'F';
        cell[1] = 0;
      }
      ctx->ArgCellTypes[c] = dv.type;
      ctx->ArgCells[c] = cell;
      continue;
    }
    if (nested) {
      place = EvaluateList(ctx, nested);
      if (!place) {
        ctx->ArgCellTypes[c] = 'U';
        ctx->ArgCells[c] = nullptr;
        if (Aborted(ctx)) {
          failed = true;
          break;
        }
        continue;
      }
    } else if (code->args[i - 1].kind == kOperandNumber) {
      std::memcpy(cell, &code->args[i - 1].number, sizeof(double));
      ctx->ArgCellTypes[c] = 'N';
      ctx->ArgCells[c] = cell;
      continue;
    } else if (code->args[i - 1].kind == kOperandString) {
      ctx->ArgCellTypes[c] = 'C';
      ctx->ArgCells[c] = StringLiteral(code->args[i - 1].text);
      continue;
    } else if (code->args[i - 1].kind == kOperandRegister && !(i == 1 && n == kASSIGN)) {
      place = -(ctx->BaseSlot + code->args[i - 1].k);
    } else if (code->args[i - 1].kind == kOperandLocal &&
               ctx->VarStore->mark + code->args[i - 1].k < int32_t(ctx->VarStore->values.Count())) {
      place = ctx->VarStore->mark + code->args[i - 1].k;
      if (i == 1 && n == kASSIGN) assignPlace = place;
    } else {
      char* t = code->args[i - 1].text;
      if (!t) t = const_cast<char*>(kEmpty);
      char ch = t[0];
      if (ch == '#' || ch == '|') {
        double d;
        if (ch == '|' && t[1] == '-' && t[2] >= 'A' && t[2] <= 'z') {
          int32_t p = LookupName(ctx, t + 2, 0);
          d = 0;
          if (p && PlaceType(ctx, p) == 'N') std::memcpy(&d, PlaceValue(ctx, p), sizeof d);
          d = -d;
        } else if (ch == '#') {
          d = DecimalLiteral(t + 1);
        } else {
          d = IntegerLiteral(t + 1);
        }
        std::memcpy(cell, &d, sizeof d);
        ctx->ArgCellTypes[c] = 'N';
        ctx->ArgCells[c] = cell;
        continue;
      }
      if (ch == '\'' || ch == '"' || ch == '`') {
        ctx->ArgCellTypes[c] = 'C';
        ctx->ArgCells[c] = StringLiteral(t);
        continue;
      }
      if (ch == '.') {
        cell[0] = char(std::toupper(static_cast<unsigned char>(t[1]))) == 'T' ? 'T' : 'F';
        cell[1] = 0;
        ctx->ArgCellTypes[c] = 'L';
        ctx->ArgCells[c] = cell;
        continue;
      }
      if (ch == '\\') {
        char r = t[1];
        int slot = ctx->BaseSlot + ((r >= '0' && r <= '9') ? r - '0' : r - 'A');
        place = -slot;
      } else if (ch == '_') {
        int idx = SysVarLookup(ctx, t + 1, &place);
        if (!idx) {
          failed = true;
          break;
        }
        if (i == 1) assignSys = idx;
      } else if (ch == '&') {
        std::string src;
        if (std::strchr(t, '.')) {
          src = ExpandMacroName(ctx, t);
        } else {
          int32_t v = LookupName(ctx, t + 1, 2);
          if (v) AppendPlaceText(ctx, v, src);
        }
        if (!src.empty()) {
          if (src.find('.') != std::string::npos && src.find('(') == std::string::npos && i == 1 && n == kASSIGN) {
            place = LookupName(ctx, UpperCopy(src).c_str(), 1);
          } else {
            place = ExpRun(ctx, src.data(), '&');
          }
        }
        if (!place) {
          failed = true;
          break;
        }
      } else if (ch == 0) {
        ctx->ArgCellTypes[c] = 'U';
        ctx->ArgCells[c] = nullptr;
        continue;
      } else {
        int mode = (i == 1 && n == kASSIGN) ? 1 : 0;
        place = code->args[i - 1].kind == kOperandName ? LookupPlainName(ctx, code->args[i - 1], mode)
                                                       : LookupName(ctx, t, mode);
        if (!place) {
          {
            if (ctx->ReportErrors) {
              failed = true;
              break;
            }
            ctx->ArgCellTypes[c] = 'U';
            ctx->ArgCells[c] = nullptr;
            continue;
          }
        }
      }
      if (i == 1 && n == kASSIGN) {
        assignPlace = place;
        if (place <= -500) {
          ctx->ArgCellTypes[c] = 'U';
          ctx->ArgCells[c] = t;
          continue;
        }
      }
    }
    // copy the value at the place; a place past the value stack is no value
    if (place <= -kValueStackSize) {
      failed = true;
      break;
    }
    if (place < 0) {
      TValueSlot& s = ctx->VarStore->stack[-place];
      ctx->ArgCellTypes[c] = s.type;
      ctx->ArgCells[c] = s.value;
    } else {
      char ty = ctx->VarStore->values.RawType(uint32_t(place));
      if (ty != 'a' && ty >= 'b' && ty <= 'z') ty = char(ty - 32);
      ctx->ArgCellTypes[c] = ty;
      void* v = ctx->VarStore->values.GetList(uint32_t(place));
      if (v && (ty == 'N' || ty == 'L' || ty == 'I')) {
        // These live in the variable list's own cells, which move when the list
        // grows (a later argument may call a procedure): the cell keeps a copy.
        std::memcpy(cell, v, 8);
        v = cell;
      }
      ctx->ArgCells[c] = v;
    }
  }
  if (ctx->Status1 >= kAbortStatus) failed = true;
  ctx->Status2 = savedStatus2;
  if (failed) {
    ctx->VarStore->top = savedTop;
    ctx->ArgTop = uint16_t(c0);
    return true;
  }
  if (n == kASSIGN) {
    char vt = ctx->ArgCellTypes[c0 + 1];
    void* vv = ctx->ArgCells[c0 + 1];
    if (count < 2) vt = 'U';
    if (assignSys) {
      SysVarStore(ctx, assignSys, vv, vt);
    } else if (assignPlace >= 1) {
      TCallFrame* f = ctx->CallStack;
      if (f && f->eventCount && assignPlace >= ctx->VarStore->mark &&
          assignPlace < ctx->VarStore->mark + f->eventCount && ctx->QX_SetEvent) {
        ctx->QX_SetEvent(ctx, assignPlace - ctx->VarStore->mark - 2, vv, vt);
      } else {
        SetVariable(ctx, assignPlace, std::string_view(ctx->VarStore->names.Text() + size_t(assignPlace) * 11, 10), vv,
                    vt);
      }
    } else if (assignPlace <= -1 && assignPlace > -500) {
      const char* name = static_cast<const char*>(list->GetList(first + 1));
      QXObject table = ctx->QX_GetCurrentTable && ctx->FormName ? CurrentTableOf(ctx) : nullptr;
      char ft = ctx->QX_GetFieldType ? ctx->QX_GetFieldType(ctx, table, name) : 'U';
      if (ft == 'M') ft = 'C';
      if (ft == vt && std::strstr(name, "->")) {
        // "alias->field = value": the field of the named area, edited and posted there.
        AreaFieldAssign(ctx, vt, name, vv);
      } else if (ft == vt) {
        if (vt == 'N' && ctx->ENG_dbreplacen) {
          double d;
          std::memcpy(&d, vv, sizeof d);
          ctx->ENG_dbreplacen(ctx, table, name, d);
        } else if (ctx->QX_Replace) {
          ctx->QX_Replace(ctx, table, name, vv);
        }
      } else {
        RaiseError(ctx, ft == 'U' ? 137 : 122, name);
      }
    } else if (assignPlace <= -500) {
      AssignMember(ctx, assignPlace, static_cast<const char*>(ctx->ArgCells[c0]), vv, vt);
    }
    ctx->VarStore->top = savedTop;
    ctx->ArgTop = uint16_t(c0);
    return false;
  }
  if (n == kUSERMACRO) return CallLateBound(ctx, word, c0, count, target, savedTop);
  if (n == kUSERFUN || n == kUSERDLL || n == kUSERMETHOD) {
    ctx->CallName = code->callName;
    // The core call handler finds its procedure through the decoded call
    // (and takes it at once).
    if (n == kUSERFUN && table[n].handler == &lib::UserFun) ctx->VarStore->callSite = &code->site;
  }
  CallEntry(ctx, n, c0, count, target, savedTop);
  return false;
}

} // namespace

} // namespace talvex
