// Number and date texts: STR, STRZERO, ROUND, day numbers and date texts.
#include "numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace talvex::lib {

namespace {

const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                         1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

std::string field(std::string_view s, size_t pos, size_t len) {
  if (pos >= s.size()) return {};
  return std::string(s.substr(pos, len));
}

int32_t daysBeforeYear(int32_t y) {
  int32_t p = y - 1;
  return 365 * p + p / 4 - p / 100 + p / 400;
}

const int kCumDays[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

struct Layout {
  char order; // 'M' month first, 'D' day first, 'Y' year first
  char sep;
  int yearWidth; // 2 or 4 for Gregorian years, 2 or 3 for Minguo years
  bool minguo;
};

Layout layoutOf(int type, bool minguo) {
  static const Layout kLayouts[] = {{'M', '/', 2, false}, {'M', '/', 2, false}, {'M', '/', 4, false},
                                    {'D', '/', 2, false}, {'D', '/', 4, false}, {'Y', '.', 2, false},
                                    {'Y', '.', 4, false}, {'Y', '.', 2, true},  {'Y', '.', 3, true}};
  Layout l = kLayouts[type >= 1 && type <= 8 ? type : 0];
  if (minguo && !l.minguo) {
    l.minguo = true;
    l.yearWidth = l.yearWidth == 4 ? 3 : 2;
  }
  return l;
}

std::string minguoYearText(std::string_view date, int width) {
  int r = fieldNumber(date, 0, 4) - 1911;
  if (r < 1) r -= 1;
  if (width == 2) {
    if (r < -10) return "  ";
    if (r >= 100) return "**";
  } else if (r < -100) {
    return "   ";
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%*d", width, r);
  return buf;
}

} // namespace

std::string strNumber(double x, int w, int d, int ctxDecimals, bool* overflow) {
  if (overflow) *overflow = false;
  if (w >= 35 || d >= 21) {
    if (overflow) *overflow = true;
    return "*";
  }
  if (w < 0) w = 0;
  if (d < 0) d = 0;
  bool dropZeros = false;
  if (w == 0) {
    d = ctxDecimals > 0 ? (ctxDecimals > 20 ? 20 : ctxDecimals) : 0;
    dropZeros = true;
  }
  // From 2^52 up a scaled value has no fraction left to round, and the half
  // added for rounding would push it to the next integer (49500000 with eight
  // decimals printed as 49500000.00000001).
  double v = x * kPow10[d];
  if (std::fabs(v) < 4503599627370496.0) v += x < 0 ? -0.50000000001 : 0.50000000001;
  double a = std::floor(std::fabs(v));
  bool neg = v < 0 && a >= 1; // a number that rounds to zero shows no sign
  if (!(a < 1e21)) {          // also NaN and infinities
    if (overflow) *overflow = true;
    return {};
  }
  // Digits and text are built in place: d is at most 20 and a below 1e21,
  // so the digits take at most 21 characters and the text at most 23. The
  // digits end up at dig, with room before them for the leading zeros.
  char buf[48];
  char* dig = buf + sizeof buf;
  size_t nd = 0;
  if (a >= 1 && a < 9007199254740992.0) {
    // Exact integers: plain integer digits, no floating-point formatting.
    static const char kPairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    uint64_t u = static_cast<uint64_t>(a);
    for (; u >= 100; u /= 100) {
      dig -= 2;
      std::memcpy(dig, kPairs + 2 * (u % 100), 2);
    }
    if (u >= 10) {
      dig -= 2;
      std::memcpy(dig, kPairs + 2 * u, 2);
    } else if (u) {
      *--dig = static_cast<char>('0' + u);
    }
    nd = static_cast<size_t>(buf + sizeof buf - dig);
  } else if (a >= 1) {
    dig = buf + 24;
    int n = std::snprintf(dig, 24, "%.0f", a);
    nd = n > 0 ? static_cast<size_t>(n) : 0;
  }
  size_t ud = static_cast<size_t>(d);
  if (nd < ud + 1) { // leading zeros up to one integer digit
    size_t pad = ud + 1 - nd;
    dig -= pad;
    std::memset(dig, '0', pad);
    nd += pad;
  }
  const char* digits = dig;
  size_t id = nd - ud; // integer digits
  size_t fl = ud;      // decimal digits shown
  if (dropZeros)
    while (fl > 0 && digits[id + fl - 1] == '0') --fl;
  size_t n = (neg ? 1 : 0) + id + (fl > 0 ? fl + 1 : 0);
  size_t uw = w > 0 ? static_cast<size_t>(w) : n;
  if (n > uw) {
    std::string stars(n, '*');
    size_t at = (neg ? 1 : 0) + id; // where the point stands
    if (fl > 0 && at < uw) stars[at] = '.';
    return stars;
  }
  // The text goes straight into the answer, right-aligned in its width.
  std::string out(uw, ' ');
  char* o = out.data() + (uw - n);
  if (neg) *o++ = '-';
  std::memcpy(o, digits, id);
  if (fl > 0) {
    o[id] = '.';
    std::memcpy(o + id + 1, digits + id, fl);
  }
  return out;
}

std::string strZero(double x, int w, int d, int ctxDecimals, bool* overflow) {
  std::string s = strNumber(x, w, d, ctxDecimals, overflow);
  for (char& c : s) {
    if (c != ' ') break;
    c = '0';
  }
  return s;
}

double roundNumber(double x, double places) {
  double s = std::pow(10.0, std::trunc(places));
  if (!std::isfinite(x * s) || s == 0) return s == 0 ? 0 : x; // beyond double precision
  if (std::fabs(x * s) >= 4503599627370496.0) return x;       // no fraction left to round
  if (x < 0) return std::ceil(x * s - 0.50000000001) / s;
  return std::floor(x * s + 0.50000000001) / s;
}

int fieldNumber(std::string_view s, size_t pos, size_t len) {
  if (pos >= s.size()) return 0;
  const char* p = s.data() + pos;
  const char* end = p + std::min(len, s.size() - pos);
  while (p < end && *p == ' ') ++p;
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  int v = 0;
  while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  return neg ? -v : v;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(int y, int m) {
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : len[m - 1];
}

namespace {

// The year, month and day of a YYYYMMDD text, when they make a date.
bool dateFields(std::string_view date, int& y, int& m, int& d) {
  if (date.size() < 8) return false;
  const char* t = date.data();
  // All eight characters digits: each byte's high half is 3, and stays 3
  // once 6 is added (no byte above '9').
  uint64_t x;
  std::memcpy(&x, t, 8);
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
  if ((x & kHigh) == kThrees && ((x + 0x0606060606060606ull) & kHigh) == kThrees) {
    // The usual YYYYMMDD of digits only.
    y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    m = (t[4] - '0') * 10 + (t[5] - '0');
    d = (t[6] - '0') * 10 + (t[7] - '0');
  } else {
    y = fieldNumber(date, 0, 4);
    m = fieldNumber(date, 4, 2);
    d = fieldNumber(date, 6, 2);
  }
  if (y <= 0 || m < 1 || m > 12 || d < 1) return false;
  // Only February depends on the year.
  static const int len[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d > len[m - 1]) return false;
  return m != 2 || d < 29 || isLeapYear(y);
}

} // namespace

int32_t dayNumber(std::string_view date) {
  int y, m, d;
  if (!dateFields(date, y, m, d)) return 0;
  int32_t n = daysBeforeYear(y) + 31 * (m - 1) + d;
  if (m > 2) n -= isLeapYear(y) ? 2 : 3;
  if (m > 4) --n;
  if (m > 6) --n;
  if (m > 9) --n;
  if (m > 11) --n;
  return n;
}

std::string dateOfDay(int32_t n) {
  // Day 3652059 is 9999-12-31; later days would wrap the four-digit year.
  if (n <= 0 || n > 3652059) return blankDate();
  int32_t y = static_cast<int32_t>(std::floor((n - 0.0027) / 365.2425)) + 1;
  int32_t r = n - daysBeforeYear(y);
  while (r < 1) r = n - daysBeforeYear(--y);
  while (r > (isLeapYear(y) ? 366 : 365)) r = n - daysBeforeYear(++y);
  int leap = isLeapYear(y) ? 1 : 0;
  int m = 12;
  while (m > 1 && r <= kCumDays[m - 1] + (m > 2 ? leap : 0)) --m;
  int d = r - kCumDays[m - 1] - (m > 2 ? leap : 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

namespace {

// The stored form of the date at t (eight characters): a blank before a
// month or day digit becomes a zero; the empty date when it is no date.
std::string checkedDate(const char* t) {
  int y, m, d;
  if (!dateFields(std::string_view(t, 8), y, m, d)) return blankDate();
  std::string r(t, 8);
  if (r[4] == ' ' && r[5] != ' ') r[4] = '0';
  if (r[6] == ' ' && r[7] != ' ') r[6] = '0';
  return r;
}

} // namespace

std::string dateFromText(std::string_view text) {
  if (text.size() < 8) return blankDate();
  return checkedDate(text.data());
}

int dayOfWeek(std::string_view date) { return dayNumber(date) % 7 + 1; }

std::string addDays(std::string_view date, int32_t n) {
  int32_t base = dayNumber(date);
  if (base == 0) return blankDate();
  return dateOfDay(base + n);
}

int32_t daysBetween(std::string_view a, std::string_view b) { return dayNumber(a) - dayNumber(b); }

std::string firstDayOfMonth(std::string_view date) {
  if (dayNumber(date) == 0) return blankDate();
  return std::string(date.substr(0, 6)) + "01";
}

std::string lastDayOfMonth(std::string_view date) {
  if (dayNumber(date) == 0) return blankDate();
  std::string next = addDays(std::string(date.substr(0, 6)) + "01", 32);
  if (dayNumber(next) == 0) return blankDate();
  return addDays(next.substr(0, 6) + "01", -1);
}

bool dateIsBlank(std::string_view date) {
  if (date.size() < 8) return true;
  for (size_t i = 0; i < 8; ++i)
    if (date[i] != ' ') return false;
  return true;
}

std::string timeTextOf(int h, int m, int s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h % 100, m % 100, s % 100);
  return buf;
}

double secondsOf(int h, int m, int s, int hundredths) { return h * 3600.0 + m * 60.0 + s + hundredths * 0.01; }

std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

std::string timeText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return timeTextOf(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

double secondsNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::time_t t = ts.tv_sec;
  std::tm tm{};
  localtime_r(&t, &tm);
  return secondsOf(tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ts.tv_nsec / 10000000));
}

std::string dateToText(int type, std::string_view date, bool compact, bool minguo) {
  if (date.size() < 8) return std::string(8, ' ');
  Layout l = layoutOf(type, minguo);
  std::string year;
  if (l.minguo)
    year = minguoYearText(date, l.yearWidth);
  else
    year = l.yearWidth == 4 ? field(date, 0, 4) : field(date, 2, 2);
  std::string mm = field(date, 4, 2), dd = field(date, 6, 2);
  if (compact) return year + mm + dd;
  const char sep = l.sep;
  switch (l.order) {
    case 'M': return mm + sep + dd + sep + year;
    case 'D': return dd + sep + mm + sep + year;
    default: return year + sep + mm + sep + dd;
  }
}

std::string textToDate(int type, std::string_view text, bool compact, int pivot, bool minguo) {
  if (text.size() < 6) return blankDate();
  Layout l = layoutOf(type, minguo);
  size_t yw = static_cast<size_t>(l.yearWidth);
  size_t yearAt = 0, mmAt, ddAt;
  if (compact) {
    mmAt = yw;
    ddAt = yw + 2;
  } else if (l.order == 'Y') {
    mmAt = yw + 1;
    ddAt = yw + 4;
  } else {
    yearAt = 6;
    mmAt = l.order == 'M' ? 0 : 3;
    ddAt = l.order == 'M' ? 3 : 0;
  }
  // A field cut short by the end of the text leaves no full YYYYMMDD text:
  // the empty date.
  if (text.size() < yearAt + yw || text.size() < mmAt + 2 || text.size() < ddAt + 2) return blankDate();
  std::string_view yearField(text.data() + yearAt, yw);
  const char* mm = text.data() + mmAt;
  const char* dd = text.data() + ddAt;
  char date[8];
  if (l.minguo) {
    int y = fieldNumber(yearField, 0, yw) + 1911;
    if (y < 1911) ++y;
    if (y <= 0) return blankDate();
    // 1 to 2910: always four digits.
    for (int i = 3; i >= 0; --i, y /= 10) date[i] = char('0' + y % 10);
  } else if (yw == 2) {
    if (yearField[0] == ' ') return blankDate(); // no century: the date stays invalid
    int yy = yearField[1] >= '0' && yearField[1] <= '9' && yearField[0] >= '0' && yearField[0] <= '9'
                 ? (yearField[0] - '0') * 10 + (yearField[1] - '0')
                 : fieldNumber(yearField, 0, 2);
    const char* century = yy >= pivot ? "19" : "20";
    date[0] = century[0];
    date[1] = century[1];
    date[2] = yearField[0];
    date[3] = yearField[1];
  } else {
    std::memcpy(date, yearField.data(), 4);
  }
  date[4] = mm[0];
  date[5] = mm[1];
  date[6] = dd[0];
  date[7] = dd[1];
  return checkedDate(date);
}

} // namespace talvex::lib
