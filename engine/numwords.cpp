// Number words and numeric conversions, with their built-in handlers.
#include "numwords.h"

#include <cmath>
#include <ctime>
#include <vector>

#include "numtext.h"
#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {

namespace {

const char* const kUnits[] = {"", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN"};
const char* const kTeens[] = {"ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN", "FIFTEEN",
                              "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* const kTens[] = {"", "TEN", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Words of 1..999; nothing for 0.
std::string words(int n) {
  std::string w;
  if (n >= 100) {
    w += kUnits[n / 100];
    w += " HUNDRED ";
  }
  int r = n % 100;
  if (r >= 1 && r <= 10) {
    w += kUnits[r];
  } else if (r >= 11 && r <= 19) {
    w += kTeens[r - 11];
  } else if (r >= 20) {
    w += kTens[r / 10];
    if (r % 10) {
      w += ' ';
      w += kUnits[r % 10];
    }
  }
  return w;
}

constexpr const char* kFinancialNumerals = "零壹貳參肆伍陸柒捌玖拾佰仟萬億";

std::vector<std::string> splitChars(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8SeqLen(static_cast<unsigned char>(s[i]));
    if (i + n > s.size()) n = s.size() - i;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

} // namespace

std::string sayTotal(double amount) {
  if (!std::isfinite(amount)) return {};
  // Cents are rounded first, so that 0.999 is one unit and not 100 cents.
  double a = roundNumber(amount, 2);
  double whole = std::floor(a);
  int cents = static_cast<int>(roundNumber((a - whole) * 100, 0));
  if (cents >= 100) {
    whole += 1;
    cents -= 100;
  }
  std::string w;
  if (a >= 0 && whole <= 99999999 && whole >= 1) {
    std::string s = strNumber(whole, 8, 0, -1);
    int millions = fieldNumber(s, 0, 2), thousands = fieldNumber(s, 2, 3), units = fieldNumber(s, 5, 3);
    if (millions) w += words(millions) + " MILLION ";
    if (thousands) w += words(thousands) + " THOUSAND ";
    w += words(units);
  }
  if (cents) {
    if (!w.empty())
      w += " AND CENTS " + words(cents);
    else
      w = words(cents) + " CENTS";
  }
  return w;
}

std::string chineseNumerals(std::string_view messageText) {
  std::vector<std::string> c = splitChars(messageText);
  bool usable = c.size() >= 15;
  for (size_t i = 0; usable && i < 15; ++i) usable = c[i].size() > 1 && utf8Valid(c[i]);
  if (!usable) return kFinancialNumerals;
  std::string r;
  for (size_t i = 0; i < 15; ++i) r += c[i];
  return r;
}

std::string chineseNumber(double value, std::string_view numeralText, bool* overflow) {
  *overflow = false;
  std::vector<std::string> num = splitChars(chineseNumerals(numeralText));
  if (!(value >= 0 && value <= 999999999)) {
    *overflow = true;
    return {};
  }
  std::string s = strNumber(value, 9, 0, -1);
  if (s.find('*') != std::string::npos) {
    *overflow = true;
    return {};
  }
  if (isBlank(s.substr(0, 8)) && s[8] == '0') return num[0];
  auto digit = [&](char c) -> const std::string& { return num[static_cast<size_t>(c - '0')]; };
  auto counts = [](char c) { return c != ' ' && c != '0'; };
  auto group = [&](std::string_view g) {
    std::string out;
    if (counts(g[0])) out += digit(g[0]) + num[12];
    if (counts(g[1])) {
      if (g[0] == '0') out += num[0];
      out += digit(g[1]) + num[11];
    }
    if (counts(g[2])) {
      if (g[1] == '0') out += num[0];
      out += digit(g[2]) + num[10];
    }
    if (counts(g[3])) {
      if (g[2] == '0') out += num[0];
      out += digit(g[3]);
    }
    return out;
  };
  std::string r;
  if (s[0] != ' ') r += digit(s[0]) + num[14];
  std::string_view sv(s);
  if (!r.empty() || !isBlank(sv.substr(1, 4))) {
    std::string g = group(sv.substr(1, 4));
    // An all-zero ten-thousands group gets no ten-thousand numeral.
    if (!g.empty()) r += g + num[13];
  }
  if (!r.empty() || !isBlank(sv.substr(5, 4))) r += group(sv.substr(5, 4));
  return r;
}

double hexToDec(std::string_view s, bool* ok) {
  *ok = true;
  double v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else {
      *ok = false;
      return 0;
    }
    v = v * 16 + d;
  }
  return v;
}

std::string decToHex(double v) {
  v = std::trunc(v);
  if (!(v > 0)) return {};
  if (v > 18446744073709549568.0) v = 18446744073709549568.0;
  unsigned long long n = static_cast<unsigned long long>(v);
  std::string r;
  while (n) {
    r.insert(r.begin(), "0123456789ABCDEF"[n & 15]);
    n >>= 4;
  }
  return r;
}

double randomBelow(double limitD) {
  static unsigned long state = static_cast<unsigned long>(std::time(nullptr));
  long long limit = std::isfinite(limitD) ? static_cast<long long>(std::trunc(limitD)) : 0;
  state = state * 1103515245UL + 12345UL;
  int r = static_cast<int>((state / 65536) % 32768);
  if (limit <= 0) return 0;
  return static_cast<double>(r % limit);
}

namespace {

void Saytotal(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "SAYTOTAL")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, sayTotal(ArgNumber(ctx, 1)));
}

void Chinnum(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "CHINNUM")) {
    SetResultText(ctx, "");
    return;
  }
  std::string numerals = messageText(ctx, 68, "");
  bool overflow = false;
  std::string r = chineseNumber(ArgNumber(ctx, 1), numerals, &overflow);
  if (overflow) RaiseError(ctx, kErrNumber, "CHINNUM");
  SetResultText(ctx, r);
}

void Divi(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "NN", "DIVI")) {
    SetResultNumber(ctx, 0);
    return;
  }
  double b = ArgNumber(ctx, 2);
  SetResultNumber(ctx, b == 0 ? 0 : ArgNumber(ctx, 1) / b);
}

void Dton(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "DTON")) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, dayNumber(argDate(ctx, 1)));
}

void Ntod(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "NTOD")) {
    SetResultDate(ctx, blankDate());
    return;
  }
  double n = std::trunc(ArgNumber(ctx, 1));
  SetResultDate(ctx, n >= 1 && n <= 3652059 ? dateOfDay(static_cast<int32_t>(n)) : blankDate());
}

void Firstday(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "FIRSTDAY")) {
    SetResultDate(ctx, blankDate());
    return;
  }
  SetResultDate(ctx, firstDayOfMonth(argDate(ctx, 1)));
}

void Lastday(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "D", "LASTDAY")) {
    SetResultDate(ctx, blankDate());
    return;
  }
  SetResultDate(ctx, lastDayOfMonth(argDate(ctx, 1)));
}

void Random(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 0, "N", "RANDOM")) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, randomBelow(argPresent(ctx, 1) ? ArgNumber(ctx, 1) : 32767));
}

void Hextodec(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "HEXTODEC")) {
    SetResultNumber(ctx, 0);
    return;
  }
  bool ok = true;
  double v = hexToDec(ArgText(ctx, 1), &ok);
  if (!ok) RaiseError(ctx, kErrBuiltinFault, "HEXTODEC");
  SetResultNumber(ctx, v);
}

void Dectohex(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "DECTOHEX")) {
    SetResultText(ctx, "");
    return;
  }
  SetResultText(ctx, decToHex(ArgNumber(ctx, 1)));
}

template <double (*F)(double)>
void trig(TEngineContext* ctx, const char* name) {
  if (!ArgCheck(ctx, 1, "N", name)) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, F(ArgNumber(ctx, 1)));
}
double sinF(double x) { return std::sin(x); }
double cosF(double x) { return std::cos(x); }
double tanF(double x) { return std::tan(x); }
double asinF(double x) { return std::asin(x); }
double acosF(double x) { return std::acos(x); }
double atanF(double x) { return std::atan(x); }
void Sin(TEngineContext* ctx) { trig<sinF>(ctx, "SIN"); }
void Cos(TEngineContext* ctx) { trig<cosF>(ctx, "COS"); }
void Tan(TEngineContext* ctx) { trig<tanF>(ctx, "TAN"); }
void Asin(TEngineContext* ctx) { trig<asinF>(ctx, "ASIN"); }
void Acos(TEngineContext* ctx) { trig<acosF>(ctx, "ACOS"); }
void Atan(TEngineContext* ctx) { trig<atanF>(ctx, "ATAN"); }

TALVEX_BUILTIN(SAYTOTAL, Saytotal);
TALVEX_BUILTIN(CHINNUM, Chinnum);
TALVEX_BUILTIN(DIVI, Divi);
TALVEX_BUILTIN(DTON, Dton);
TALVEX_BUILTIN(NTOD, Ntod);
TALVEX_BUILTIN(FIRSTDAY, Firstday);
TALVEX_BUILTIN(LASTDAY, Lastday);
TALVEX_BUILTIN(RANDOM, Random);
TALVEX_BUILTIN(HEXTODEC, Hextodec);
TALVEX_BUILTIN(DECTOHEX, Dectohex);
TALVEX_BUILTIN(SIN, Sin);
TALVEX_BUILTIN(COS, Cos);
TALVEX_BUILTIN(TAN, Tan);
TALVEX_BUILTIN(ASIN, Asin);
TALVEX_BUILTIN(ACOS, Acos);
TALVEX_BUILTIN(ATAN, Atan);

} // namespace
} // namespace talvex::lib
