// Object, form and event built-ins: forms, reports and components made,
// found and removed through the host, the work-area owner form, the data
// dictionary, lines between texts and string lists, the running event's
// parameters, colour and shortcut names, and the host's set operations.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"
#include "textfiles.h"
#include "workareas.h"

namespace talvex::lib {
namespace {

// NEWFORM and NEWREP: a form is shown unless its show text is "F", a report
// only when it is "T".
void openForm(TEngineContext* ctx, const char* name, bool report) {
  if (!ArgCheck(ctx, 1, "C", name)) return;
  std::string store = optionalText(ctx, 2, "");
  std::string show = optionalText(ctx, 3, "T");
  std::string project = optionalText(ctx, 4, "");
  // An omitted show text counts as "T", so form and report are then both shown. They differ on
  // other texts: "N" shows a form but hides a report.
  bool visible = report ? show == "T" : show != "F";
  // Without the host slot the result is a null object and no error is raised. The flag after the
  // two -1024 values tells the host a form (1) from a report (0).
  QXObject form = ctx->QX_NewForm ? ctx->QX_NewForm(ctx, ArgCText(ctx, 1), store.c_str(), visible ? 1 : 0, -1024, -1024,
                                                    report ? 0 : 1, project.c_str())
                                  : nullptr;
  SetResultObject(ctx, form);
}

void Newform(TEngineContext* ctx) { openForm(ctx, "NEWFORM", false); }
void Newrep(TEngineContext* ctx) { openForm(ctx, "NEWREP", true); }

// Three texts are required. Of the optional arguments, the parent defaults to empty, the show text
// to "T" (anything but "F" shows the object) and the two trailing numbers to 0.
void Newobj(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "CCC", "NEWOBJ")) return;
  std::string parent = optionalText(ctx, 4, "");
  bool visible = optionalText(ctx, 5, "T") != "F";
  QXObject object = ctx->QX_NewObject
                        ? ctx->QX_NewObject(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), ArgCText(ctx, 3), parent.c_str(),
                                            visible ? 1 : 0, optionalInt(ctx, 6, 0), optionalInt(ctx, 7, 0))
                        : nullptr;
  SetResultObject(ctx, object);
}

// Asks for the component "NONE", the same default GETOBJ uses, so this lookup and GETOBJ with a
// name alone put the same question to the host.
QXObject findForm(TEngineContext* ctx, const char* form) {
  return ctx->QX_GetObject ? ctx->QX_GetObject(ctx, form, "NONE") : nullptr;
}

void Getobj(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "GETOBJ")) return;
  std::string component = optionalText(ctx, 2, "NONE");
  SetResultObject(ctx, ctx->QX_GetObject ? ctx->QX_GetObject(ctx, ArgCText(ctx, 1), component.c_str()) : nullptr);
}

// The result is true only when the host has the slot and reports success; a missing slot reads as
// false, not as an error.
void Delobj(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "P", "DELOBJ")) return;
  SetResultLogical(ctx, ctx->QX_DelObject && ctx->QX_DelObject(ctx, ArgObject(ctx, 1)));
}

// Accepts a form name or an object. A name is resolved first, so the host receives an object in
// both cases; an argument of another type raises an error and deletes nothing.
void Delform(TEngineContext* ctx) {
  QXObject form = nullptr;
  switch (ArgType(ctx, 1)) {
    case 'C':
      form = findForm(ctx, ArgCText(ctx, 1));
      if (!form) {
        // An unknown name is an error here, whereas ACTIVE answers false for it. The return keeps
        // the null object from reaching the host.
        RaiseError(ctx, kErrNoPathStart, "Form Not Found!", ArgCText(ctx, 1));
        return;
      }
      break;
    case 'P': form = ArgObject(ctx, 1); break;
    default: RaiseError(ctx, kErrTextExpected, "DELFORM"); return;
  }
  SetResultLogical(ctx, ctx->QX_DelForm && ctx->QX_DelForm(ctx, form) != 0);
}

// ACTIVE makes the form the owner of the work-area commands. FormName is the
// engine's own copy while a text runs (the run frees it when it ends, and
// puts the caller's back), so the new name is a copy of the same kind; the
// text it replaces may still be held by a caller and is left alone.
void Active(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "ACTIVE")) return;
  // The form must be found before anything changes, so a misspelt name leaves the current owner in
  // force and gives false.
  if (!findForm(ctx, ArgCText(ctx, 1))) {
    SetResultLogical(ctx, false);
    return;
  }
  // strdup gives null when memory runs out; the old owner then stays and the result is false.
  char* name = strdup(ArgCText(ctx, 1));
  if (!name) {
    SetResultLogical(ctx, false);
    return;
  }
  SetFormName(ctx, name);
  SetResultLogical(ctx, true);
}

// The dictionary item defaults to "CAPTION" when the fourth argument is left out; the three texts
// before it are required.
void Getdict(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "CCC", "GETDICT")) return;
  std::string item = optionalText(ctx, 4, "CAPTION");
  resultHostText(ctx, ctx->QX_GetDict
                          ? ctx->QX_GetDict(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), ArgCText(ctx, 3), item.c_str())
                          : nullptr);
}

// 'A' is the engine's own token list, used directly through TTokenList; 'a' is a host object whose
// lines are reached as properties. MTOA and ATOM branch on this difference.
bool isArrayType(char t) { return t == 'A' || t == 'a'; }

void Mtoa(TEngineContext* ctx) {
  // The value is tested as well as the type, because both branches below use the array without a
  // further null check.
  if (ArgType(ctx, 1) != 'C' || !isArrayType(ArgType(ctx, 2)) || !ArgValue(ctx, 2)) {
    if (ctx->ReportErrors) RaiseError(ctx, kErrBadArray, "Not An Array!", "MTOA()");
    return;
  }
  std::vector<std::string> lines = SplitLines(ArgText(ctx, 1), kLineLimit);
  if (ArgType(ctx, 2) == 'A') {
    TTokenList* list = ArgArray(ctx, 2);
    // Emptied first: a text of two lines written over a list of five would otherwise leave three
    // old lines behind.
    list->Clear();
    for (size_t i = 0; i < lines.size(); ++i) list->SetText(uint32_t(i), lines[i]);
    return;
  }
  void* object = ArgObject(ctx, 2);
  int32_t n = ctx->QX_GetArrayCount ? ctx->QX_GetArrayCount(ctx, object) : 0;
  // The host's list is emptied for the same reason, but only when it reports lines, so a count of
  // 0 makes no delete call.
  if (n > 0 && ctx->QX_ListDelete) ctx->QX_ListDelete(ctx, object, 0, n);
  if (!ctx->QX_WriteProperty) return;
  for (size_t i = 0; i < lines.size(); ++i)
    ctx->QX_WriteProperty(ctx, object, lineProperty(static_cast<long long>(i)).c_str(), lines[i].c_str());
}

// Joins the lines with CR LF after each one, the last included: "a" and "b" give "a\r\nb\r\n", and
// an empty array gives an empty text.
void Atom(TEngineContext* ctx) {
  if (!isArrayType(ArgType(ctx, 1)) || !ArgValue(ctx, 1)) {
    if (ctx->ReportErrors) RaiseError(ctx, kErrBadArray, "Not An Array!", "ATOM()");
    return;
  }
  std::string out;
  if (ArgType(ctx, 1) == 'A') {
    TTokenList* list = ArgArray(ctx, 1);
    for (uint32_t i = 0; i < list->Count(); ++i) {
      out += list->GetText(i);
      out += "\r\n";
    }
  } else {
    void* object = ArgObject(ctx, 1);
    int32_t n = ctx->QX_GetArrayCount ? ctx->QX_GetArrayCount(ctx, object) : 0;
    for (int32_t i = 0; i < n; ++i) {
      // A property the host cannot read still adds its line end, so the lines after it keep their
      // numbers.
      const char* v = ctx->QX_ReadProperty ? ctx->QX_ReadProperty(ctx, object, lineProperty(i).c_str()) : nullptr;
      if (v) out += v;
      out += "\r\n";
    }
  }
  SetResultText(ctx, out);
}

// Copies the bytes out instead of casting the pointer, since the host's event data need not be
// aligned for T. The caller must pick a T no larger than the data behind p.
template <class T>
double readAs(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return double(v);
}

// The host returns a pointer and writes the type letter, which decides how the bytes are read.
// Without the slot the letter stays 0 and the call ends in the error below.
void Getevent(TEngineContext* ctx) {
  int32_t index = optionalInt(ctx, 1, 0);
  char type = 0;
  const void* p = ctx->QX_GetEvent ? ctx->QX_GetEvent(ctx, index, &type) : nullptr;
  switch (type) {
    // Objects and texts are settled before the null check, because null is a valid answer for
    // them: a null object, or an empty text.
    case 'p': SetResultObject(ctx, const_cast<void*>(p)); return;
    case 'C': SetResultText(ctx, p ? static_cast<const char*>(p) : ""); return;
    default: break;
  }
  // strchr also matches the terminating zero of its list, so a type of 0 would count as found; the
  // '?' in its place is not in the list and leads to the error.
  if (!p || !std::strchr("BLIDN", type ? type : '?')) {
    RaiseError(ctx, kErrBuiltinFault, "GETEVENT");
    return;
  }
  switch (type) {
    case 'B': SetResultNumber(ctx, readAs<int8_t>(p)); break;
    case 'L': SetResultNumber(ctx, readAs<int32_t>(p)); break;
    case 'I': SetResultNumber(ctx, readAs<int16_t>(p)); break;
    // Reached by 'D' and 'N' alone, as the check above let no other letter through; both are read
    // as a double.
    default: SetResultNumber(ctx, readAs<double>(p)); break;
  }
}

// Only the index is checked. The new value goes to the host as an address and a type letter, so
// its type is for the host to accept or refuse.
void Setevent(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "SETEVENT")) return;
  SetResultLogical(
      ctx, ctx->QX_SetEvent && ctx->QX_SetEvent(ctx, int32_t(argInteger(ctx, 1)), ArgValue(ctx, 2), ArgType(ctx, 2)));
}

void Strtocolor(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "STRTOCOLOR")) return;
  SetResultNumber(ctx, ctx->QX_StrToColor ? ctx->QX_StrToColor(ctx, ArgCText(ctx, 1)) : 0);
}

void Strtokey(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "STRTOKEY")) return;
  SetResultNumber(ctx, ctx->QX_StrToKey ? ctx->QX_StrToKey(ctx, ArgCText(ctx, 1)) : 0);
}

// The member number's eight bytes as two 32-bit words, passed in pointer slots.
void memberWords(const TEngineContext* ctx, const char*& low, const char*& high) {
  // For 1.0, whose bits are 3FF0000000000000 in hex, low becomes 0 and high 3FF00000. The results
  // are numbers in pointer form and must not be dereferenced; a low word of 0 looks like a null
  // pointer but is valid data.
  double d = ArgNumber(ctx, 2);
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  low = reinterpret_cast<const char*>(uintptr_t(uint32_t(bits)));
  high = reinterpret_cast<const char*>(uintptr_t(uint32_t(bits >> 32)));
}

void setMember(TEngineContext* ctx, QX_SetOp3_t op) {
  const char *low, *high;
  memberWords(ctx, low, high);
  // The copy gives the host a zero-terminated text that lives until the call has returned.
  std::string set(ArgText(ctx, 1));
  resultHostText(ctx, op ? op(ctx, set.c_str(), low, high) : nullptr);
}

void Include(TEngineContext* ctx) { setMember(ctx, ctx->QX_qxinclude); }

void Exclude(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CN", "EXCLUDE")) return;
  setMember(ctx, ctx->QX_qxexclude);
}

void Ismember(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CN", "ISMEMBER")) return;
  const char *low, *high;
  memberWords(ctx, low, high);
  SetResultLogical(ctx, ctx->QX_qxismember && ctx->QX_qxismember(ctx, ArgCText(ctx, 1), low, high));
}

// Shared by the three operations on two sets; name serves only the argument check, and op decides
// what is computed.
void setPair(TEngineContext* ctx, QX_SetOp2_t op, const char* name) {
  if (!ArgCheck(ctx, 2, "CC", name)) return;
  resultHostText(ctx, op ? op(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2)) : nullptr);
}

void Union(TEngineContext* ctx) { setPair(ctx, ctx->QX_qxunion, "UNION"); }
void Difference(TEngineContext* ctx) { setPair(ctx, ctx->QX_qxdifference, "DIFFERENCE"); }
void Intersect(TEngineContext* ctx) { setPair(ctx, ctx->QX_qxintersect, "INTERSECT"); }

TALVEX_BUILTIN(NEWFORM, Newform);
TALVEX_BUILTIN(NEWREP, Newrep);
TALVEX_BUILTIN(NEWOBJ, Newobj);
TALVEX_BUILTIN(GETOBJ, Getobj);
TALVEX_BUILTIN(DELOBJ, Delobj);
TALVEX_BUILTIN(DELFORM, Delform);
// Reports are deleted through the same function as forms, by name or by object.
TALVEX_BUILTIN(DELREP, Delform);
TALVEX_BUILTIN(ACTIVE, Active);
TALVEX_BUILTIN(GETDICT, Getdict);
TALVEX_BUILTIN(MTOA, Mtoa);
TALVEX_BUILTIN(ATOM, Atom);
TALVEX_BUILTIN(GETEVENT, Getevent);
TALVEX_BUILTIN(SETEVENT, Setevent);
TALVEX_BUILTIN(STRTOCOLOR, Strtocolor);
TALVEX_BUILTIN(STRTOKEY, Strtokey);
TALVEX_BUILTIN(INCLUDE, Include);
TALVEX_BUILTIN(EXCLUDE, Exclude);
TALVEX_BUILTIN(ISMEMBER, Ismember);
TALVEX_BUILTIN(UNION, Union);
TALVEX_BUILTIN(DIFFERENCE, Difference);
TALVEX_BUILTIN(INTERSECT, Intersect);

} // namespace
} // namespace talvex::lib
