// Date-time doubles (days since 1899-12-30), their text forms and settings.
#include <sys/time.h>

#include <cmath>
#include <ctime>

#include "rtl/sysutils.h"

// These settings are mutable globals read afresh on every call, so a change affects later
// formatting and parsing alike. A separator set to the zero character makes '/' or ':' in a format
// produce no output.
char DateSeparator = '/';
char TimeSeparator = ':';
// Serves two purposes: it is the layout DateToStr writes, and its first M, D or Y letter tells
// ScanDate which field order to expect.
std::string ShortDateFormat = "m/d/yyyy";
std::string LongDateFormat = "dddd, mmmm d, yyyy";
std::string ShortTimeFormat = "h:nn AMPM";
std::string LongTimeFormat = "h:nn:ss AMPM";
std::string TimeAMString = "AM";
std::string TimePMString = "PM";
std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
std::string LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Sunday must stay first, because AppendFormat indexes both day tables with DayOfWeek minus one.
std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
std::string LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
int TwoDigitYearCenturyWindow = 50;

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// Returns 0 for a month outside 1 to 12, which also keeps the table index in bounds.
int DaysInMonth(int Year, int Month) {
  static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

// Counts days with 0001-01-01 as day 1, then shifts by DateDelta. For 2000-03-01 the 1999 earlier
// years give 730119 days, January and February 60 and the day 1, so 730180, which becomes 36586.
// Date is left untouched on failure.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
  int64_t Days = Day;
  for (int M = 1; M < Month; ++M) Days += DaysInMonth(Year, M);
  int64_t Y = Year - 1;
  // Adds one leap day for each earlier leap year: every fourth year, less centuries, plus every
  // 400th.
  Days += Y * 365 + Y / 4 - Y / 100 + Y / 400;
  Date = static_cast<double>(Days - DateDelta);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime D;
  if (!TryEncodeDate(Year, Month, Day, D)) throw EConvertError("Invalid argument to date encode");
  return D;
}

// Gives a fraction of a day in the range 0 up to but not including 1; 18:30 is 66600000 ms of
// 86400000, about 0.7708. 24:00 and second 60 are rejected, and Time is then unchanged.
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
  if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 || MSec >= 1000) return false;
  Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime T;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, T)) throw EConvertError("Invalid argument to time encode");
  return T;
}

namespace {
// Milliseconds since 0001-01-01 of a date-time; negative date-times count
// their fraction away from day zero, as the original does.
int64_t ToMSecs(TDateTime DT) {
  // Beyond the calendar (or not a number): day zero of year zero.
  if (!(std::fabs(DT) < 3000000.0)) return 0;
  // Truncation towards zero is what splits negative values correctly: -1.25 gives day -1 and
  // fraction 0.25, meaning 06:00 on 1899-12-29. A floor would give day -2.
  double Days = std::trunc(DT);
  double Frac = std::fabs(DT - Days);
  // Rounds because most times have no exact binary fraction; plain truncation could lose a
  // millisecond.
  int64_t MS = static_cast<int64_t>(std::llround(Frac * MSecsPerDay));
  return (static_cast<int64_t>(Days) + DateDelta) * 86400000LL + MS;
}
} // namespace

// Undoes TryEncodeDate by peeling off 400-year, 100-year, 4-year and single-year blocks from the
// day count. Values before 0001-01-01 give zero for all three parts, which AppendFormat relies on
// to leave out names.
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
  int64_t T = ToMSecs(Date) / 86400000LL;
  if (T <= 0) {
    Year = Month = Day = 0;
    return;
  }
  --T; // days since 0001-01-01
  int64_t Y = 1;
  int64_t N400 = T / 146097;
  T %= 146097;
  Y += N400 * 400;
  int64_t N100 = T / 36524;
  // The last day of a 400-year cycle would otherwise count as a fifth century: 146096 / 36524 is
  // 4. Capping at 3 keeps it as 31 December of the cycle's last year.
  if (N100 == 4) N100 = 3;
  T -= N100 * 36524;
  Y += N100 * 100;
  int64_t N4 = T / 1461;
  T %= 1461;
  Y += N4 * 4;
  int64_t N1 = T / 365;
  // Same cap for the leap day that ends a 4-year block: 1460 / 365 is 4, and capping leaves 365,
  // the 366th day of the leap year.
  if (N1 == 4) N1 = 3;
  T -= N1 * 365;
  Y += N1;
  Year = static_cast<int>(Y);
  // T is now the zero-based day of the year. In a leap year 60 loses 31 and then 29, giving month
  // 3 and day 1.
  int M = 1;
  while (T >= DaysInMonth(Year, M)) T -= DaysInMonth(Year, M++);
  Month = M;
  Day = static_cast<int>(T) + 1;
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
  int64_t MS = ToMSecs(Time) % 86400000LL;
  Hour = static_cast<int>(MS / 3600000);
  Min = static_cast<int>(MS / 60000 % 60);
  Sec = static_cast<int>(MS / 1000 % 60);
  MSec = static_cast<int>(MS % 1000);
}

// Returns 1 for Sunday to 7 for Saturday. Day 1 of the count, 0001-01-01, is a Monday and gives 2.
// The extra addition of 7 keeps negative counts in range.
int DayOfWeek(TDateTime Date) {
  int64_t Days = ToMSecs(Date) / 86400000LL;
  return static_cast<int>(((Days % 7) + 7) % 7) + 1;
}

// Local time with millisecond precision. A leap second reported as 60 is held at 59, since
// EncodeTime would throw on it.
TDateTime Now() {
  struct timeval TV;
  gettimeofday(&TV, nullptr);
  time_t Secs = TV.tv_sec;
  struct tm Local;
  localtime_r(&Secs, &Local);
  return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) +
         EncodeTime(Local.tm_hour, Local.tm_min, Local.tm_sec < 60 ? Local.tm_sec : 59,
                    static_cast<int>(TV.tv_usec / 1000));
}

TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
  // One clock reading supplies both terms, so midnight cannot fall between them.
  TDateTime N = Now();
  return N - std::trunc(N);
}

// ---- FormatDateTime -------------------------------------------------------------------------
namespace {
// Pads with leading zeros only; a number wider than Width is kept whole.
std::string Pad(int V, int Width) {
  std::string S = std::to_string(V);
  if (static_cast<int>(S.size()) < Width) S.insert(0, Width - S.size(), '0');
  return S;
}

// Walks Fmt one specifier at a time and appends to Out. Composite specifiers (c, t, ddddd, dddddd)
// call it again with a settings string, and each call works out its own 12-hour mode and hour
// tracking.
void AppendFormat(std::string& Out, const std::string& Fmt, TDateTime DT, int Depth) {
  // The settings strings may themselves hold composite specifiers, even one naming itself, so the
  // depth limit is what ends such recursion.
  if (Depth > 2) return;
  int Year, Month, Day, Hour, Min, Sec, MSec;
  DecodeDate(DT, Year, Month, Day);
  DecodeTime(DT, Hour, Min, Sec, MSec);
  // A 12-hour clock applies when the format holds an AM/PM specifier.
  bool Use12 = false;
  {
    // The whole format has to be scanned first because the hour usually comes before its AM/PM
    // marker. Quoted text is skipped so that a literal "am/pm" does not switch the clock.
    std::string U = UpperCase(Fmt);
    for (size_t I = 0; I < U.size(); ++I) {
      char C = U[I];
      if (C == '\'' || C == '"') {
        size_t E = U.find(C, I + 1);
        I = E == std::string::npos ? U.size() : E;
      } else if (C == 'A' &&
                 (U.compare(I, 5, "AM/PM") == 0 || U.compare(I, 3, "A/P") == 0 || U.compare(I, 4, "AMPM") == 0)) {
        Use12 = true;
      }
    }
  }
  // Decides whether m means month or minutes. In "m/d/yyyy h:mm" the first m is the month, while
  // the second follows an hour and gives minutes. Separators, quoted text and plain characters
  // leave the flag set; other specifiers clear it.
  bool LastWasHour = false;
  size_t I = 0;
  while (I < Fmt.size()) {
    char C = Fmt[I];
    char U = static_cast<char>(C >= 'a' && C <= 'z' ? C - 32 : C);
    // Length of the run of the same letter, ignoring case. Non-letters keep a run of 1.
    size_t Run = 1;
    while (I + Run < Fmt.size() && (Fmt[I + Run] | 0x20) == (C | 0x20) && (C | 0x20) >= 'a' && (C | 0x20) <= 'z') ++Run;
    switch (U) {
      case 'Y':
        Out += Run <= 2 ? Pad(Year % 100, 2) : Pad(Year, 4);
        I += Run;
        LastWasHour = false;
        break;
      case 'M':
        if (LastWasHour && Run <= 2) {
          Out += Run == 1 ? std::to_string(Min) : Pad(Min, 2);
        } else if (Run == 1)
          Out += std::to_string(Month);
        else if (Run == 2)
          Out += Pad(Month, 2);
        else if (Month < 1 || Month > 12) {
          // Outside the calendar: no name.
        } else if (Run == 3)
          Out += ShortMonthNames[Month - 1];
        else
          Out += LongMonthNames[Month - 1];
        I += Run;
        LastWasHour = false;
        break;
      case 'D': {
        int W = (DayOfWeek(DT) - 1 + 7) % 7;
        if (Run == 1)
          Out += std::to_string(Day);
        else if (Run == 2)
          Out += Pad(Day, 2);
        else if (Run <= 4 && Year == 0) {
          // Outside the calendar: no name.
        } else if (Run == 3)
          Out += ShortDayNames[W];
        else if (Run == 4)
          Out += LongDayNames[W];
        else if (Run == 5)
          AppendFormat(Out, ShortDateFormat, DT, Depth + 1);
        else
          AppendFormat(Out, LongDateFormat, DT, Depth + 1);
        I += Run;
        LastWasHour = false;
        break;
      }
      case 'H': {
        int H = Hour;
        if (Use12) {
          H %= 12;
          if (H == 0) H = 12;
        }
        Out += Run == 1 ? std::to_string(H) : Pad(H, 2);
        // Takes at most two letters, so a longer run is read as several specifiers: "hhh" is "hh"
        // followed by "h".
        I += Run > 2 ? 2 : Run;
        LastWasHour = true;
        break;
      }
      case 'N':
        Out += Run == 1 ? std::to_string(Min) : Pad(Min, 2);
        I += Run > 2 ? 2 : Run;
        LastWasHour = false;
        break;
      case 'S':
        Out += Run == 1 ? std::to_string(Sec) : Pad(Sec, 2);
        I += Run > 2 ? 2 : Run;
        LastWasHour = false;
        break;
      case 'Z':
        Out += Run >= 3 ? Pad(MSec, 3) : std::to_string(MSec);
        I += Run >= 3 ? 3 : Run;
        LastWasHour = false;
        break;
      case 'T':
        AppendFormat(Out, Run == 1 ? ShortTimeFormat : LongTimeFormat, DT, Depth + 1);
        I += Run > 2 ? 2 : Run;
        LastWasHour = false;
        break;
      case 'C':
        AppendFormat(Out, ShortDateFormat, DT, Depth + 1);
        // At exactly midnight the fraction is zero and only the date is written.
        if (DT - std::trunc(DT) != 0) {
          Out += ' ';
          AppendFormat(Out, LongTimeFormat, DT, Depth + 1);
        }
        I += 1;
        LastWasHour = false;
        break;
      case 'A': {
        std::string Rest = UpperCase(Fmt.substr(I, 5));
        bool PM = Hour >= 12;
        if (Rest.compare(0, 5, "AM/PM") == 0) {
          // Copies the marker from the format itself, keeping its case: "am/pm" gives "pm" in the
          // afternoon. AMPM uses the settings strings instead.
          std::string T = PM ? Fmt.substr(I + 3, 2) : Fmt.substr(I, 2);
          Out += T;
          I += 5;
        } else if (Rest.compare(0, 3, "A/P") == 0) {
          Out += PM ? Fmt[I + 2] : Fmt[I];
          I += 3;
        } else if (Rest.compare(0, 4, "AMPM") == 0) {
          Out += PM ? TimePMString : TimeAMString;
          I += 4;
        } else {
          // An A that starts no marker is ordinary text.
          Out += C;
          I += 1;
        }
        LastWasHour = false;
        break;
      }
      case '/':
        if (DateSeparator) Out += DateSeparator;
        ++I;
        break;
      case ':':
        if (TimeSeparator) Out += TimeSeparator;
        ++I;
        break;
      case '\'':
      case '"': {
        size_t E = Fmt.find(C, I + 1);
        if (E == std::string::npos) E = Fmt.size();
        Out.append(Fmt, I + 1, E - I - 1);
        I = E + 1;
        break;
      }
      default: Out += C; ++I;
    }
  }
}
} // namespace

std::string FormatDateTime(const std::string& Format, TDateTime DateTime) {
  std::string Out;
  AppendFormat(Out, Format.empty() ? std::string("c") : Format, DateTime, 0);
  return Out;
}

std::string DateToStr(TDateTime D) { return FormatDateTime(ShortDateFormat, D); }
std::string TimeToStr(TDateTime T) { return FormatDateTime(LongTimeFormat, T); }
std::string DateTimeToStr(TDateTime DT) { return FormatDateTime("c", DT); }

// ---- Parsing ---------------------------------------------------------------------------------
namespace {
// Skips leading spaces and reads at most nine digits, which always fit in an int. Digits reports
// how many were typed, which ScanDate needs for short years and ScanTime for fractions. P can move
// past spaces even on failure.
bool ScanNumber(const std::string& S, size_t& P, int& N, int& Digits) {
  while (P < S.size() && S[P] == ' ') ++P;
  size_t Start = P;
  N = 0;
  while (P < S.size() && S[P] >= '0' && S[P] <= '9' && P - Start < 9) N = N * 10 + (S[P++] - '0');
  Digits = static_cast<int>(P - Start);
  return Digits > 0;
}
bool ScanChar(const std::string& S, size_t& P, char C) {
  while (P < S.size() && S[P] == ' ') ++P;
  if (P < S.size() && S[P] == C) {
    ++P;
    return true;
  }
  return false;
}

// Reads two or three numbers split by DateSeparator, advancing P past them and leaving any
// following text to the caller.
bool ScanDate(const std::string& S, size_t& P, TDateTime& Value) {
  // Field order from the short date format: MDY, DMY or YMD.
  int Order = 0;
  for (char C : UpperCase(ShortDateFormat)) {
    if (C == 'M') {
      Order = 0;
      break;
    }
    if (C == 'D') {
      Order = 1;
      break;
    }
    if (C == 'Y') {
      Order = 2;
      break;
    }
  }
  int N1, N2, N3, L1, L2, L3 = 0;
  if (!ScanNumber(S, P, N1, L1) || !ScanChar(S, P, DateSeparator) || !ScanNumber(S, P, N2, L2)) return false;
  bool Three = false;
  // A failed ScanChar may already have skipped spaces, so the position is put back when there is
  // no third field.
  size_t Save = P;
  if (ScanChar(S, P, DateSeparator)) {
    if (!ScanNumber(S, P, N3, L3)) return false;
    Three = true;
  } else {
    P = Save;
  }
  int Y, M, D, YLen;
  int CurY, CurM, CurD;
  DecodeDate(::Date(), CurY, CurM, CurD);
  if (!Three) {
    Y = CurY;
    // Marks the current year as complete so the two-digit expansion below leaves it alone.
    YLen = 4;
    if (Order == 1) {
      D = N1;
      M = N2;
    } else if (Order == 2) {
      M = N1;
      D = N2;
    } else {
      M = N1;
      D = N2;
    }
  } else if (Order == 1) {
    D = N1;
    M = N2;
    Y = N3;
    YLen = L3;
  } else if (Order == 2) {
    Y = N1;
    M = N2;
    D = N3;
    YLen = L1;
  } else {
    M = N1;
    D = N2;
    Y = N3;
    YLen = L3;
  }
  // Short years are judged by digits typed, so "0024" stays year 24. With a current year of 2024
  // and a window of 50 the base is 1974: 75 becomes 1975, while 30 becomes 1930, falls below the
  // base and moves to 2030. A window of 0 keeps the current century.
  if (YLen <= 2) {
    int CenturyBase = CurY - TwoDigitYearCenturyWindow;
    Y += CenturyBase / 100 * 100;
    if (TwoDigitYearCenturyWindow > 0 && Y < CenturyBase) Y += 100;
  }
  return TryEncodeDate(Y, M, D, Value);
}

// Needs at least hours and minutes; seconds are optional, and a fraction is accepted only after
// seconds.
bool ScanTime(const std::string& S, size_t& P, TDateTime& Value) {
  int H, M = 0, Sec = 0, MS = 0, L;
  if (!ScanNumber(S, P, H, L)) return false;
  if (ScanChar(S, P, TimeSeparator)) {
    if (!ScanNumber(S, P, M, L)) return false;
    if (ScanChar(S, P, TimeSeparator)) {
      if (!ScanNumber(S, P, Sec, L)) return false;
      if (ScanChar(S, P, DecimalSeparator)) {
        if (!ScanNumber(S, P, MS, L)) return false;
        // Scales the fraction to milliseconds by its digit count: "5" becomes 500, and "1234"
        // becomes 123 with the extra digit dropped.
        while (L > 3) {
          MS /= 10;
          --L;
        }
        while (L < 3) {
          MS *= 10;
          ++L;
        }
      }
    }
  } else {
    return false;
  }
  while (P < S.size() && S[P] == ' ') ++P;
  std::string Rest = UpperCase(S.substr(P));
  // An empty marker is excluded because it would match any text.
  auto Starts = [&](const std::string& W) { return !W.empty() && Rest.compare(0, W.size(), UpperCase(W)) == 0; };
  // The longest accepted form should be consumed, so the setting is tried before "AM" and "A", and
  // P advances in that same order. With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM
  // stays 12 and 1 PM becomes 13. Without one the hour is read on the 24-hour clock.
  if (Starts(TimeAMString) || Starts("AM") || Starts("A")) {
    if (H == 0 || H > 12) return false;
    if (H == 12) H = 0;
    P += Starts(TimeAMString) ? TimeAMString.size() : Starts("AM") ? 2 : 1;
  } else if (Starts(TimePMString) || Starts("PM") || Starts("P")) {
    if (H == 0 || H > 12) return false;
    if (H < 12) H += 12;
    P += Starts(TimePMString) ? TimePMString.size() : Starts("PM") ? 2 : 1;
  }
  return TryEncodeTime(H, M, Sec, MS, Value);
}

// The scanners stop after what they understand, so this check is what rejects trailing text;
// trailing spaces are allowed.
bool AtEnd(const std::string& S, size_t P) {
  while (P < S.size() && S[P] == ' ') ++P;
  return P == S.size();
}
} // namespace

bool TryStrToDate(const std::string& S, TDateTime& Value) {
  size_t P = 0;
  // Parsed into a local because the scan can succeed and the end check still fail; Value changes
  // only on full success.
  TDateTime D;
  if (!ScanDate(S, P, D) || !AtEnd(S, P)) return false;
  Value = D;
  return true;
}

bool TryStrToTime(const std::string& S, TDateTime& Value) {
  size_t P = 0;
  TDateTime T;
  if (!ScanTime(S, P, T) || !AtEnd(S, P)) return false;
  Value = T;
  return true;
}

TDateTime StrToDate(const std::string& S) {
  TDateTime D;
  if (!TryStrToDate(S, D)) throw EConvertError("'%s' is not a valid date", {S});
  return D;
}

TDateTime StrToTime(const std::string& S) {
  TDateTime T;
  if (!TryStrToTime(S, T)) throw EConvertError("'%s' is not a valid time", {S});
  return T;
}

// Accepts a date, a date followed by a time, or a time alone, tried in that order.
TDateTime StrToDateTime(const std::string& S) {
  size_t P = 0;
  TDateTime D = 0, T = 0;
  size_t Save = P;
  if (ScanDate(S, P, D)) {
    if (AtEnd(S, P)) return D;
    size_t P2 = P;
    // Before day zero the time is subtracted, matching how ToMSecs reads negatives: day -1 at
    // 06:00 is -1.25.
    if (ScanTime(S, P2, T) && AtEnd(S, P2)) return D < 0 ? D - T : D + T;
  }
  // Starts again from the beginning, since the date attempt has moved P. "10:30" gets here under
  // the default separators because ScanDate finds no '/'.
  P = Save;
  if (ScanTime(S, P, T) && AtEnd(S, P)) return T;
  throw EConvertError("'%s' is not a valid date and time", {S});
}
