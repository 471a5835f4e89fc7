// Decimal text <-> 80-bit extended bits: correct rounding, exact digits, round trips; checked
// against fixed cases everywhere and against the C library where long double is that format.
#include "rtl/extended.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "rtl/formtext.h"

using namespace qx::rtl;

namespace {

// Builds the 10-byte image: the mantissa in the low eight bytes, least significant first, then
// sign and biased exponent in two. The value 1 is Raw(0x8000000000000000, 0x3FFF), as the leading
// mantissa bit is stored explicitly.
std::string Raw(uint64_t Mant, unsigned SignExp) {
  std::string R(10, '\0');
  for (int I = 0; I < 8; ++I) R[I] = static_cast<char>(Mant >> (8 * I));
  R[8] = static_cast<char>(SignExp & 0xFF);
  R[9] = static_cast<char>(SignExp >> 8);
  return R;
}

std::string Hex(const std::string& S) {
  static const char D[] = "0123456789ABCDEF";
  std::string R;
  // The loop variable is unsigned so that bytes from 0x80 up do not index D with a negative
  // number.
  for (unsigned char C : S) R += std::string{D[C >> 4], D[C & 15], ' '};
  return R;
}

std::string Parse(const std::string& Text) {
  std::string R;
  EXPECT_TRUE(ParseExtendedDecimal(Text, R)) << Text;
  return R;
}

// Decimal strings, most significant digit first, multiplied by a small factor.
std::string Times(const std::string& Dec, int Factor) {
  // Works from the last digit back and puts any leftover carry in front: "99" times 5 gives "95"
  // with carry 4, then "495".
  std::string R(Dec.size(), '0');
  int Carry = 0;
  for (size_t I = Dec.size(); I-- > 0;) {
    int V = (Dec[I] - '0') * Factor + Carry;
    R[I] = static_cast<char>('0' + V % 10);
    Carry = V / 10;
  }
  while (Carry) {
    R.insert(R.begin(), static_cast<char>('0' + Carry % 10));
    Carry /= 10;
  }
  return R;
}

std::string Decimal(unsigned __int128 V) {
  std::string R;
  // The do loop runs at least once, so zero gives "0" and not an empty string.
  do R.insert(R.begin(), static_cast<char>('0' + int(V % 10)));
  while (V /= 10);
  return R;
}

// The exact decimal text of N x 2^E.
std::string ExactText(unsigned __int128 N, int E) {
  std::string D = Decimal(N);
  if (E >= 0) {
    for (int I = 0; I < E; ++I) D = Times(D, 2);
    return D;
  }
  // A negative power of two becomes a power of five with a decimal exponent, which keeps the text
  // exact: 3 x 2^-2 is 75E-2.
  for (int I = 0; I < -E; ++I) D = Times(D, 5); // N x 5^-E x 10^E
  return D + "E" + std::to_string(E);
}

std::string Text(const TDecimalDigits& D) {
  // A single digit comes out as "5.E0", so the parser has to accept a point with nothing after it.
  return (D.Negative ? "-" : "") + D.Digits.substr(0, 1) + "." + D.Digits.substr(1) + "E" + std::to_string(D.Exp);
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
constexpr bool kLongDoubleIsExtended = true;
#else
constexpr bool kLongDoubleIsExtended = false;
#endif

} // namespace

TEST(ExtendedDecimal, RoundsToNearestTiesToEven) {
  struct Case {
    const char* Text;
    uint64_t Mant;
    // Sign in the top bit, biased exponent in the 15 bits below it.
    unsigned SignExp;
  } Cases[] = {
      {"1.5E-10", 0xA4ED3F1B0E72604Full, 0x3FDE},
      {"0.1", 0xCCCCCCCCCCCCCCCDull, 0x3FFB},
      {"-2.5", 0xA000000000000000ull, 0xC000},
      {"1", 0x8000000000000000ull, 0x3FFF},
      {"+1e0", 0x8000000000000000ull, 0x3FFF},
      {"000.000100e4", 0x8000000000000000ull, 0x3FFF},
      // 2^64 + 1, + 3, + 5: ties go to the even mantissa; a hair above goes up.
      {"18446744073709551617", 0x8000000000000000ull, 0x403F},
      {"18446744073709551619", 0x8000000000000002ull, 0x403F},
      {"18446744073709551621", 0x8000000000000002ull, 0x403F},
      {"18446744073709551621.000001", 0x8000000000000003ull, 0x403F},
      {"18446744073709551620.999999", 0x8000000000000002ull, 0x403F},
      // Largest finite, just above it, smallest normal, smallest subnormal and below its half.
      {"1.18973149535723176502E4932", 0xFFFFFFFFFFFFFFFFull, 0x7FFE},
      {"1.2E4932", 0x8000000000000000ull, 0x7FFF},
      {"-1E99999", 0x8000000000000000ull, 0xFFFF},
      {"3.3621031431120935063E-4932", 0x8000000000000000ull, 0x0001},
      {"3.6451995318824746025E-4951", 1, 0},
      {"1.9E-4951", 1, 0},
      {"1.8E-4951", 0, 0},
      {"1E-99999", 0, 0},
      {"-0.0", 0, 0x8000},
      {"0", 0, 0},
      {"INF", 0x8000000000000000ull, 0x7FFF},
      {"-inf", 0x8000000000000000ull, 0xFFFF},
      {"NAN", 0xC000000000000000ull, 0x7FFF},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Hex(Parse(C.Text)), Hex(Raw(C.Mant, C.SignExp)));
  }
  // Digits beyond what is kept exactly still count: a tie plus 10^-13001 rounds up.
  EXPECT_EQ(Hex(Parse("18446744073709551617." + std::string(13000, '0') + "1")),
            Hex(Raw(0x8000000000000001ull, 0x403F)));
  // The extra digit lies far below half a unit of the last mantissa bit, so the result stays 1. In
  // the case above it breaks a tie and therefore counts.
  EXPECT_EQ(Hex(Parse("1." + std::string(30000, '0') + "1")), Hex(Raw(0x8000000000000000ull, 0x3FFF)));
  // Spaces are not trimmed, an exponent mark needs digits, and "INF" is accepted while "infinity"
  // is not.
  for (const char* Bad : {"", "-", ".", "1e", "1e+", "1.2.3", "1x", "e5", "--1", " 1", "infinity"}) {
    std::string R;
    EXPECT_FALSE(ParseExtendedDecimal(Bad, R)) << Bad;
  }
}

TEST(ExtendedDecimal, ExactMidpointsBetweenNeighbours) {
  // The fixed seed makes each run test the same values.
  std::mt19937_64 Rng(20261217);
  for (int I = 0; I < 400; ++I) {
    uint64_t M = Rng() | 0x8000000000000000ull;
    int E = static_cast<int>(Rng() % 200) - 140; // value M x 2^E
    SCOPED_TRACE(std::to_string(M) + " x 2^" + std::to_string(E));
    // Doubling M and adding one gives (2M + 1) x 2^(E-1), which is M + 1/2 units, exactly between
    // two neighbours.
    std::string Mid = ExactText((static_cast<unsigned __int128>(M) << 1) | 1, E - 1);
    // A tie goes to the even neighbour, M itself or M + 1. If M is all ones, M + 1 wraps to zero,
    // and the lines below then use the mantissa 2^63 with the next exponent.
    uint64_t Even = (M & 1) ? M + 1 : M;
    // The mantissa's top bit weighs 2^63, hence 63 on top of the bias 16383. E = 0 gives 0x403E.
    unsigned Exp = static_cast<unsigned>(E + 63 + 16383);
    std::string Down = Raw(Even ? Even : 0x8000000000000000ull, Even ? Exp : Exp + 1);
    std::string Up = Raw(M + 1 ? M + 1 : 0x8000000000000000ull, M + 1 ? Exp : Exp + 1);
    std::string Below = Raw(M, Exp);
    EXPECT_EQ(Hex(Parse(Mid)), Hex(Down));
    // Just above and just below the midpoint.
    size_t EPos = Mid.find('E');
    std::string Digits = Mid.substr(0, EPos), Scale = EPos == std::string::npos ? "" : Mid.substr(EPos);
    int Frac = Scale.empty() ? 0 : -std::atoi(Scale.c_str() + 1);
    // Appending a digit and lowering the exponent by one moves the value by a tenth of its last
    // place: 75E-2 becomes 751E-3.
    std::string Above = Digits + "1E" + std::to_string(-(Frac + 1));
    std::string Less = Digits;
    size_t K = Less.size();
    while (Less[--K] == '0') Less[K] = '9';
    --Less[K];
    // The counterpart from below: the last digit goes down by one, with a borrow through trailing
    // zeros, and a 9 follows. 75E-2 becomes 749E-3.
    Less += "9E" + std::to_string(-(Frac + 1));
    EXPECT_EQ(Hex(Parse(Above)), Hex(Up));
    EXPECT_EQ(Hex(Parse(Less)), Hex(Below));
    if constexpr (kLongDoubleIsExtended) {
      EXPECT_EQ(Hex(EncodeExtended(std::strtold(Mid.c_str(), nullptr))), Hex(Down));
      EXPECT_EQ(Hex(EncodeExtended(std::strtold(Above.c_str(), nullptr))), Hex(Up));
    }
  }
}

TEST(ExtendedDecimal, ShortestDigitsReadBackExactly) {
  std::mt19937_64 Rng(4932);
  for (int I = 0; I < 1500; ++I) {
    uint64_t M = Rng();
    // The remainder stops at 0x7FFE, so the exponent of infinities and NaNs does not occur.
    unsigned Exp = static_cast<unsigned>(Rng() % 0x7FFF); // subnormals and zero included
    // The explicit leading bit has to agree with the exponent: set for normal numbers, clear for
    // subnormals and zero.
    if (Exp != 0)
      M |= 0x8000000000000000ull;
    else
      M &= 0x7FFFFFFFFFFFFFFFull;
    std::string R = Raw(M, Exp | (Rng() & 1 ? 0x8000 : 0));
    TDecimalDigits D = ShortestExtendedDigits(R);
    SCOPED_TRACE(Hex(R) + " " + Text(D));
    // 21 significant decimal digits are enough to identify any 64-bit mantissa.
    ASSERT_LE(D.Digits.size(), 21u);
    EXPECT_EQ(Hex(Parse(Text(D))), Hex(R));
    if (D.Digits.size() > 1) {
      // Rounding to one digit fewer must read back as another value, otherwise a shorter text
      // would have done.
      TDecimalDigits Fewer = ExtendedDecimalDigits(R, static_cast<int>(D.Digits.size()) - 1);
      EXPECT_NE(Hex(Parse(Text(Fewer))), Hex(R)) << "not the shortest";
    }
  }
}

// Where long double is the 80-bit format, the C library's reading and exact printing agree with
// ours on random decimals of every length and range.
TEST(ExtendedDecimal, AgreesWithTheCLibraryWhereLongDoubleIsExtended) {
  if constexpr (!kLongDoubleIsExtended) {
    GTEST_SKIP() << "long double is not the 80-bit extended format on this host";
  } else {
    std::mt19937_64 Rng(80);
    for (int I = 0; I < 3000; ++I) {
      int Len = 1 + static_cast<int>(Rng() % 30);
      std::string S = (Rng() & 1) ? "-" : "";
      for (int K = 0; K < Len; ++K) S += static_cast<char>('0' + Rng() % 10);
      // Exponents run from -4960 to 4939, so together with up to 30 digits some inputs overflow
      // and others underflow.
      S += "E" + std::to_string(static_cast<int>(Rng() % 9900) - 4960);
      SCOPED_TRACE(S);
      std::string Ours = Parse(S);
      EXPECT_EQ(Hex(Ours), Hex(EncodeExtended(std::strtold(S.c_str(), nullptr))));
      // Exact digits, rounded to 25, as the C library prints them.
      long double V = DecodeExtended(Ours);
      // Zero, infinity and NaN have no digit sequence to compare.
      if (V == 0 || ExtendedIsSpecial(Ours)) continue;
      char Buf[64];
      // 24 decimals after the leading digit make 25 significant digits, the same count asked of
      // ExtendedDecimalDigits.
      std::snprintf(Buf, sizeof Buf, "%.24Le", V);
      TDecimalDigits D = ExtendedDecimalDigits(Ours, 25);
      std::string Expect(Buf), Mine = Text(D);
      // Compare as numbers written the same way: digits without trailing zeros and exponent.
      std::string Dig;
      size_t EPos = Expect.find('e');
      for (size_t K = 0; K < EPos; ++K)
        if (std::isdigit(static_cast<unsigned char>(Expect[K]))) Dig += Expect[K];
      while (Dig.size() > 1 && Dig.back() == '0') Dig.pop_back();
      EXPECT_EQ(D.Digits, Dig);
      EXPECT_EQ(D.Exp, std::atoi(Expect.c_str() + EPos + 1));
    }
  }
}

TEST(ExtendedDecimal, WholeNumbersForCurrency) {
  // Halves round away from zero here, unlike the ties to even in parsing. 9223372036854775807.5
  // fits the 64-bit mantissa exactly and is refused because it rounds up to 2^63, one past
  // INT64_MAX.
  struct Case {
    const char* Text;
    bool Ok;
    int64_t Value;
  } Cases[] = {
      {"0", true, 0},
      {"2.5", true, 3},
      {"-2.5", true, -3},
      {"2.4999", true, 2},
      {"0.5", true, 1},
      {"0.49", true, 0},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"9223372036854775807.5", false, 0},
      {"1E-4000", true, 0},
      {"INF", false, 0},
      {"NAN", false, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    int64_t V = 0;
    EXPECT_EQ(ExtendedToInt64(Parse(C.Text), V), C.Ok);
    // The output is compared only after success, so the Value given for failing cases is a filler.
    if (C.Ok) { EXPECT_EQ(V, C.Value); }
  }
}
