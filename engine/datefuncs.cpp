// Built-in handlers of the date and time functions.
#include "numtext.h"
#include "strfuncs_wire.h"

namespace talvex::lib {
namespace {

// Engine messages 65 and 66 hold the day and month names; these are the
// names used when the host has no text for them.
constexpr const char* kDayNames = "Sun,Mon,Tue,Wed,Thu,Fri,Sat";
constexpr const char* kMonthNames = "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec";

// The name lists the host answers, with the misspelt lists of the old
// default message texts taken as the correct English names.
std::string nameList(TEngineContext* ctx, int code) {
  const char* fallback = code == 65 ? kDayNames : kMonthNames;
  std::string t = messageText(ctx, code, fallback);
  if (t == "Sun,Mon,Thu,Wen,Thr,Fri,Sat" || t == "Jan,Feb,Mar,Apl,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec") return fallback;
  return t;
}

void Date(TEngineContext* ctx) { SetResultDate(ctx, today()); }
void Time(TEngineContext* ctx) { SetResultText(ctx, timeText()); }
void Seconds(TEngineContext* ctx) { SetResultNumber(ctx, secondsNow()); }

void Dtos(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "DTOS")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, argDate(ctx, 1));
}

void Stod(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "STOD")) {
    SetResultDate(ctx, blankDate());
    return;
  }
  SetResultDate(ctx, dateFromText(ArgText(ctx, 1)));
}

void dtoc(TEngineContext* ctx, const char* name, bool minguo) {
  if (!ArgCheck(ctx, 1, "D", name)) return; // no result at all
  SetResultText(ctx, dateToText(contextDateType(ctx), argDate(ctx, 1), false, minguo));
}
void Dtoc(TEngineContext* ctx) { dtoc(ctx, "DTOC", false); }
void Dtoc2(TEngineContext* ctx) { dtoc(ctx, "DTOC2", true); }

void ctod(TEngineContext* ctx, const char* name, bool minguo) {
  if (!ArgCheck(ctx, 1, "C", name)) {
    SetResultDate(ctx, blankDate());
    return;
  }
  SetResultDate(ctx, textToDate(contextDateType(ctx), ArgText(ctx, 1), false, contextPivot(ctx), minguo));
}
void Ctod(TEngineContext* ctx) { ctod(ctx, "CTOD", false); }
void Ctod2(TEngineContext* ctx) { ctod(ctx, "CTOD2", true); }

void datePart(TEngineContext* ctx, const char* name, size_t pos, size_t len) {
  if (!ArgCheck(ctx, 1, "D", name)) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, fieldNumber(argDate(ctx, 1), pos, len));
}
void Year(TEngineContext* ctx) { datePart(ctx, "YEAR", 0, 4); }
void Month(TEngineContext* ctx) { datePart(ctx, "MONTH", 4, 2); }
void Day(TEngineContext* ctx) { datePart(ctx, "DAY", 6, 2); }

void Dow(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "DOW")) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, dayOfWeek(argDate(ctx, 1)));
}

void Cdow(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "CDOW")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, listItem(nameList(ctx, 65), dayOfWeek(argDate(ctx, 1))));
}

void Cmonth(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "CMONTH")) {
    SetResultText(ctx, "");
    return;
  }
  std::string_view d = argDate(ctx, 1);
  int m = fieldNumber(d, 4, 2);
  if (dateIsBlank(d) || m == 0) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, listItem(nameList(ctx, 66), m));
}

TALVEX_BUILTIN(DATE, Date);
TALVEX_BUILTIN(TIME, Time);
TALVEX_BUILTIN(SECONDS, Seconds);
TALVEX_BUILTIN(DTOS, Dtos);
TALVEX_BUILTIN(STOD, Stod);
TALVEX_BUILTIN(DTOC, Dtoc);
TALVEX_BUILTIN(DTOC2, Dtoc2);
TALVEX_BUILTIN(CTOD, Ctod);
TALVEX_BUILTIN(CTOD2, Ctod2);
TALVEX_BUILTIN(YEAR, Year);
TALVEX_BUILTIN(MONTH, Month);
TALVEX_BUILTIN(DAY, Day);
TALVEX_BUILTIN(DOW, Dow);
TALVEX_BUILTIN(CDOW, Cdow);
TALVEX_BUILTIN(CMONTH, Cmonth);

} // namespace
} // namespace talvex::lib
