#include "qxfw/qxdatestamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "qxfw/qxerror.h"

#include "fwtext.h"

namespace qxfw {

namespace {

// Days from 1899-12-30 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468 - 25569;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

void DecodeDate(TDateTime dt, int& y, int& m, int& d) { CivilFromDays(int64_t(std::trunc(dt)), y, m, d); }

void DecodeTime(TDateTime dt, int& h, int& mi, int& s, int& ms) {
  int64_t t = int64_t(std::llround(std::fabs(dt - std::trunc(dt)) * 86400000.0)) % 86400000;
  h = int(t / 3600000);
  mi = int(t / 60000 % 60);
  s = int(t / 1000 % 60);
  ms = int(t % 1000);
}

int StrictInt(const std::string& text) {
  std::string t = text;
  size_t i = 0;
  bool neg = false;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  if (i >= t.size()) throw ::EConvertError("'" + text + "' is not a valid integer value");
  long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9' || v > 100000000) throw ::EConvertError("'" + text + "' is not a valid integer value");
    v = v * 10 + (t[i] - '0');
  }
  return int(neg ? -v : v);
}

std::string Part(const std::string& s, size_t from, size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}

} // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw ::EConvertError("Invalid argument to date encode");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    throw ::EConvertError("Invalid argument to time encode");
  double date = double(DaysFromCivil(year, month, day));
  double time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
  return date >= 0 ? date + time : date - time;
}

std::string DateToStamp(TDateTime dt) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  char b[32];
  std::snprintf(b, sizeof b, "%.4d%.2d%.2d", y, m, d);
  return b;
}

std::string DateTimeToStamp(TDateTime dt) {
  std::string s = DateToStamp(dt);
  int h, mi, sec, ms;
  DecodeTime(dt, h, mi, sec, ms);
  if (h || mi || sec || ms) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2d%.2d%.2d%.2d", h, mi, sec, ms);
    s += b;
  }
  return s;
}

std::string SetStampTime(const std::string& stamp, TDateTime dt) {
  int h, mi, sec, ms;
  DecodeTime(dt, h, mi, sec, ms);
  char b[64];
  std::snprintf(b, sizeof b, "%.2d%.2d%.2d%.2d", h, mi, sec, ms);
  return stamp.substr(0, 8) + b;
}

TDateTime StampToDate(const std::string& stamp) {
  int y = StrictInt(TrimRight(Part(stamp, 0, 4)));
  int m = StrictInt(TrimRight(Part(stamp, 4, 2)));
  int d = StrictInt(TrimRight(Part(stamp, 6, 2)));
  return EncodeDateTime(y, m, d);
}

TDateTime StampToTime(const std::string& stamp) {
  auto field = [&](size_t from) {
    std::string t = TrimRight(Part(stamp, from, 2));
    return t.empty() ? 0 : StrictInt(t);
  };
  return EncodeDateTime(1899, 12, 30, field(8), field(10), field(12), field(14));
}

TDateTime StampToDateTime(const std::string& stamp) {
  if (stamp.size() <= 8) return StampToDate(stamp);
  if (Trim(stamp.substr(0, 8)).empty()) return StampToTime(stamp);
  return StampToDate(stamp) + StampToTime(stamp);
}

std::string NormalizeStamp(const std::string& stamp) {
  if (Trim(stamp).empty()) return std::string();
  auto two = [&](size_t from) {
    std::string p = Part(stamp, from, 2);
    if (p.size() == 2 && p[0] >= '0' && p[0] <= '9' && p[1] == ' ') p = std::string("0") + p[0];
    StrictInt(p);
    return p;
  };
  std::string year = Part(stamp, 0, 4);
  StrictInt(year);
  return year + two(4) + two(6);
}

QX_IMPLEMENT_CLASS(TExList, "QXDateStamp")

namespace {
void* AsItem(int32_t value) { return reinterpret_cast<void*>(intptr_t(value)); }
int32_t FromItem(void* item) { return int32_t(reinterpret_cast<intptr_t>(item)); }
int CompareItems(void* a, void* b) {
  const int32_t x = FromItem(a), y = FromItem(b);
  return x < y ? -1 : x > y ? 1 : 0;
}
} // namespace

int32_t TExList::GetItem(int index) const { return FromItem(Get(index)); }

void TExList::PutItem(int index, int32_t value) { Put(index, AsItem(value)); }

int TExList::Add(int32_t value) { return TList::Add(AsItem(value)); }

void TExList::Sort() { TList::Sort(CompareItems); }

} // namespace qxfw
