// The 80-bit extended float of component images, held as its 10 raw bytes
// (64-bit mantissa with an explicit integer bit, then 15-bit biased exponent
// and sign; little-endian), converted to and from decimal text exactly with
// integer arithmetic alone: the results do not depend on what long double is
// on the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::rtl {

// Decimal text ([+-] digits [. digits] [E|e [+-] digits], or INF, -INF, NAN)
// to the nearest extended, ties to even; too large a value becomes infinity,
// too small a (signed) zero. False on malformed text.
bool ParseExtendedDecimal(std::string_view Text, std::string& Raw10);

// A finite extended as decimal: Negative, the significant digits (no leading
// zeros; "0" for zero) and the power of ten of the first digit, so that the
// value is d.ddd x 10^Exp. Digits > 0 rounds to that many digits (ties to
// even), Digits == 0 gives every digit of the exact value.
struct TDecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exp = 0;
};
TDecimalDigits ExtendedDecimalDigits(const std::string& Raw10, int Digits = 0);

// The fewest significant digits (at most 21) that ParseExtendedDecimal reads
// back to the same bits.
TDecimalDigits ShortestExtendedDigits(const std::string& Raw10);

// The extended rounded to a whole number, halves away from zero; false when it
// is special or lies outside the 64-bit signed range.
bool ExtendedToInt64(const std::string& Raw10, int64_t& Value);

// Whether Raw10 is an infinity or NaN.
bool ExtendedIsSpecial(const std::string& Raw10);

} // namespace qx::rtl
