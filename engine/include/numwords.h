// Number words (English amounts, Chinese numerals) and the small numeric
// conversions of the second library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvex::lib {

// English words of an amount for cheques: rounded to cents first; amounts
// outside 0..99999999.99 have no words (the cents part still follows).
std::string sayTotal(double amount);
// Chinese numerals of 0..999999999 with the fifteen numerals given (digits
// 0-9, ten, hundred, thousand, ten thousand, hundred million; each one
// UTF-8 character). `overflow` is set for values out of range (empty result).
std::string chineseNumber(double value, std::string_view numerals, bool* overflow);
// The fifteen numerals of a message text: its first fifteen characters when
// each is a multi-byte character, else the built-in financial numerals.
std::string chineseNumerals(std::string_view messageText);
// Hexadecimal digits; `ok` false when a character is not a hex digit.
double hexToDec(std::string_view s, bool* ok);
std::string decToHex(double v);
// 0 .. limit-1 from a generator of 0..32767 seeded once with the time.
double randomBelow(double limit);

} // namespace talvex::lib
