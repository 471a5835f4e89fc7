// Number and date texts: STR and STRZERO, ROUND, day numbers, date texts in
// the eight date types (Minguo years included) and the clock readings.
// Pure functions over simple values; the built-in handlers wrap them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvex::lib {

// STR(x, w, d). `ctxDecimals` is used when w is 0 (the context's default
// decimals, whose trailing zeros are then dropped); pass -1 for "no context",
// which means no decimals. `overflow` is set when error 80 "STR()" applies.
std::string strNumber(double x, int w, int d, int ctxDecimals, bool* overflow = nullptr);
// STRZERO: STR with each leading blank turned into "0".
std::string strZero(double x, int w, int d, int ctxDecimals, bool* overflow = nullptr);
// ROUND: halves away from zero with a tiny tolerance.
double roundNumber(double x, double places);

// Reads characters [pos, pos+len) of s as a number the way the date code
// does: leading blanks, an optional sign, digits; anything else ends it.
int fieldNumber(std::string_view s, size_t pos, size_t len);

bool isLeapYear(int y);
int monthLength(int y, int m);
// Day number of "YYYYMMDD" (1 = 0001-01-01); 0 for an invalid or short text.
int32_t dayNumber(std::string_view date);
// "YYYYMMDD" of a day number; 0 (or below) gives 8 blanks.
std::string dateOfDay(int32_t n);
// A valid date text's first 8 characters with blank tens of month/day made
// "0"; anything else the empty date.
std::string dateFromText(std::string_view text);
inline std::string blankDate() { return std::string(8, ' '); }
// 1 = Sunday .. 7; an empty or invalid date gives 1.
int dayOfWeek(std::string_view date);
std::string addDays(std::string_view date, int32_t n);
int32_t daysBetween(std::string_view a, std::string_view b);
std::string firstDayOfMonth(std::string_view date);
std::string lastDayOfMonth(std::string_view date);
bool dateIsBlank(std::string_view date);

// Clock readings: today's date, "HH:MM:SS", seconds since midnight.
std::string today();
std::string timeText();
double secondsNow();
std::string timeTextOf(int h, int m, int s);
double secondsOf(int h, int m, int s, int hundredths);

// Date texts. `type` is the date type 1..8 (others act as 1). `compact`
// selects the compact form. `minguo` forces the Minguo year into the year
// field of types 1..6 (two characters for two-digit types, three for
// four-digit ones).
std::string dateToText(int type, std::string_view date, bool compact, bool minguo = false);
std::string textToDate(int type, std::string_view text, bool compact, int pivot, bool minguo = false);

} // namespace talvex::lib
