// Decimal text <-> 80-bit extended bits, exactly, with big integers.
#include "rtl/extended.h"

#include <cstdint>
#include <vector>

namespace qx::rtl {
namespace {

constexpr int kExpBias = 16383;
constexpr int kMinQuantum = -16445;  // exponent of the smallest subnormal's unit
constexpr size_t kMaxDigits = 12000; // more than any midpoint between two extendeds has

// An unsigned big integer, 32-bit words, least significant first, no leading zero word.
struct Big {
  std::vector<uint32_t> W;

  static Big Of(unsigned __int128 V) {
    Big B;
    for (; V; V >>= 32) B.W.push_back(static_cast<uint32_t>(V));
    return B;
  }
  void MulAdd(uint32_t M, uint32_t Add) {
    uint64_t Carry = Add;
    for (uint32_t& X : W) {
      uint64_t P = uint64_t(X) * M + Carry;
      X = static_cast<uint32_t>(P);
      Carry = P >> 32;
    }
    if (Carry) W.push_back(static_cast<uint32_t>(Carry));
  }
  uint32_t DivSmall(uint32_t D) {
    uint64_t R = 0;
    for (size_t I = W.size(); I-- > 0;) {
      uint64_t Cur = (R << 32) | W[I];
      W[I] = static_cast<uint32_t>(Cur / D);
      R = Cur % D;
    }
    while (!W.empty() && W.back() == 0) W.pop_back();
    return static_cast<uint32_t>(R);
  }
  int BitLen() const {
    if (W.empty()) return 0;
    return static_cast<int>(W.size() - 1) * 32 + (32 - __builtin_clz(W.back()));
  }
  bool Bit(int I) const {
    if (I < 0 || size_t(I / 32) >= W.size()) return false;
    return (W[I / 32] >> (I % 32)) & 1;
  }
  bool AnyBelow(int N) const {
    for (int I = 0; I < N / 32 && size_t(I) < W.size(); ++I)
      if (W[I]) return true;
    if (N % 32 && size_t(N / 32) < W.size()) return (W[N / 32] & ((1u << (N % 32)) - 1)) != 0;
    return false;
  }
  // Bits From .. From+63 as a number.
  uint64_t Bits64(int From) const {
    uint64_t R = 0;
    for (int I = 63; I >= 0; --I) R = (R << 1) | (Bit(From + I) ? 1 : 0);
    return R;
  }
  Big Shl(int N) const {
    Big R;
    if (W.empty()) return R;
    R.W.assign(N / 32, 0);
    int S = N % 32;
    uint32_t Carry = 0;
    for (uint32_t X : W) {
      R.W.push_back(S ? (X << S) | Carry : X);
      Carry = S ? X >> (32 - S) : 0;
    }
    if (Carry) R.W.push_back(Carry);
    return R;
  }
  int Cmp(const Big& O) const {
    if (W.size() != O.W.size()) return W.size() < O.W.size() ? -1 : 1;
    for (size_t I = W.size(); I-- > 0;)
      if (W[I] != O.W[I]) return W[I] < O.W[I] ? -1 : 1;
    return 0;
  }
  void Sub(const Big& O) { // *this >= O
    int64_t Borrow = 0;
    for (size_t I = 0; I < W.size(); ++I) {
      int64_t D = int64_t(W[I]) - (I < O.W.size() ? int64_t(O.W[I]) : 0) - Borrow;
      Borrow = D < 0;
      W[I] = static_cast<uint32_t>(D + (Borrow ? (int64_t(1) << 32) : 0));
    }
    while (!W.empty() && W.back() == 0) W.pop_back();
  }
};

// Base^N for Base 5 or 10, multiplying by the largest power that fits a word.
Big Power(uint32_t Base, int N) {
  uint32_t Step = Base == 5 ? 1220703125u : 1000000000u; // 5^13, 10^9
  int StepExp = Base == 5 ? 13 : 9;
  Big R = Big::Of(1);
  for (; N >= StepExp; N -= StepExp) R.MulAdd(Step, 0);
  uint32_t Rest = 1;
  while (N-- > 0) Rest *= Base;
  R.MulAdd(Rest, 0);
  return R;
}

std::string Encode(bool Neg, uint64_t Mant, unsigned Exp) {
  std::string R(10, '\0');
  for (int I = 0; I < 8; ++I) R[I] = static_cast<char>(Mant >> (8 * I));
  unsigned SignExp = Exp | (Neg ? 0x8000u : 0u);
  R[8] = static_cast<char>(SignExp & 0xFF);
  R[9] = static_cast<char>(SignExp >> 8);
  return R;
}

std::string Infinity(bool Neg) { return Encode(Neg, 0x8000000000000000ull, 0x7FFF); }

// X * 2^K (plus a little more when Sticky) rounded to the nearest extended.
std::string Round(bool Neg, const Big& X, int K, bool Sticky) {
  int L = X.BitLen();
  if (L == 0) return Encode(Neg, 0, 0);
  int E = L - 1 + K; // the leading bit's power of two
  int T = E - 63 > kMinQuantum ? E - 63 : kMinQuantum;
  int Shift = T - K;
  uint64_t M;
  if (Shift <= 0) {
    M = X.Bits64(0) << -Shift;
  } else {
    M = X.Bits64(Shift);
    bool Half = X.Bit(Shift - 1);
    bool Rest = Sticky || X.AnyBelow(Shift - 1);
    if (Half && (Rest || (M & 1))) {
      if (M == UINT64_MAX) {
        M = 0x8000000000000000ull;
        ++T;
      } else {
        ++M;
      }
    }
  }
  if (M == 0) return Encode(Neg, 0, 0);
  if (!(M >> 63)) return Encode(Neg, M, 0); // subnormal
  int Biased = T + 63 + kExpBias;
  if (Biased >= 0x7FFF) return Infinity(Neg);
  return Encode(Neg, M, static_cast<unsigned>(Biased));
}

bool Decode(const std::string& Raw, bool& Neg, uint64_t& Mant, int& Exp) {
  if (Raw.size() != 10) return false;
  Mant = 0;
  for (int I = 0; I < 8; ++I) Mant |= uint64_t(static_cast<unsigned char>(Raw[I])) << (8 * I);
  unsigned SignExp = static_cast<unsigned char>(Raw[8]) | (static_cast<unsigned char>(Raw[9]) << 8);
  Neg = SignExp & 0x8000;
  Exp = SignExp & 0x7FFF;
  return true;
}

bool SameText(std::string_view A, const char* B) {
  size_t I = 0;
  for (; I < A.size() && B[I]; ++I)
    if ((A[I] | 0x20) != B[I]) return false;
  return I == A.size() && !B[I];
}

// Rounds exact digits to N significant digits, ties to even; trailing zeros dropped.
TDecimalDigits RoundDigits(TDecimalDigits D, size_t N) {
  if (D.Digits.size() > N) {
    char Next = D.Digits[N];
    bool Rest = D.Digits.find_first_not_of('0', N + 1) != std::string::npos;
    D.Digits.resize(N);
    if (Next > '5' || (Next == '5' && (Rest || (D.Digits.back() - '0') % 2 == 1))) {
      size_t I = N;
      while (I > 0 && D.Digits[I - 1] == '9') D.Digits[--I] = '0';
      if (I == 0) {
        D.Digits.insert(D.Digits.begin(), '1');
        D.Digits.pop_back();
        ++D.Exp;
      } else {
        ++D.Digits[I - 1];
      }
    }
  }
  while (D.Digits.size() > 1 && D.Digits.back() == '0') D.Digits.pop_back();
  return D;
}

} // namespace

bool ParseExtendedDecimal(std::string_view Text, std::string& Raw10) {
  size_t I = 0, N = Text.size();
  bool Neg = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) Neg = Text[I++] == '-';
  std::string_view Word = Text.substr(I);
  if (SameText(Word, "inf")) {
    Raw10 = Infinity(Neg);
    return true;
  }
  if (SameText(Word, "nan")) {
    Raw10 = Encode(Neg, 0xC000000000000000ull, 0x7FFF);
    return true;
  }
  auto IsDigit = [&](size_t P) { return P < N && Text[P] >= '0' && Text[P] <= '9'; };
  std::string Digits; // significant digits, no leading zeros
  long Exp10 = 0;     // value = Digits x 10^Exp10
  bool Any = false;
  for (; IsDigit(I); ++I, Any = true)
    if (!Digits.empty() || Text[I] != '0') Digits += Text[I];
  if (I < N && Text[I] == '.') {
    for (++I; IsDigit(I); ++I, Any = true) {
      if (!Digits.empty() || Text[I] != '0') Digits += Text[I];
      --Exp10;
    }
  }
  if (!Any) return false;
  if (I < N && (Text[I] == 'e' || Text[I] == 'E')) {
    ++I;
    bool ENeg = false;
    if (I < N && (Text[I] == '+' || Text[I] == '-')) ENeg = Text[I++] == '-';
    if (!IsDigit(I)) return false;
    long E = 0;
    for (; IsDigit(I); ++I)
      if (E < 1000000) E = E * 10 + (Text[I] - '0');
    Exp10 += ENeg ? -E : E;
  }
  if (I != N) return false;

  size_t Last = Digits.find_last_not_of('0');
  if (Last == std::string::npos) {
    Raw10 = Encode(Neg, 0, 0);
    return true;
  }
  Exp10 += static_cast<long>(Digits.size() - 1 - Last);
  Digits.resize(Last + 1);
  long Lead = static_cast<long>(Digits.size()) - 1 + Exp10; // value in [10^Lead, 10^(Lead+1))
  if (Lead >= 4933) {                                       // above the largest extended (1.19e4932)
    Raw10 = Infinity(Neg);
    return true;
  }
  if (Lead < -4952) { // below half the smallest subnormal (3.6e-4951)
    Raw10 = Encode(Neg, 0, 0);
    return true;
  }
  bool Sticky = false;
  if (Digits.size() > kMaxDigits) {
    Exp10 += static_cast<long>(Digits.size() - kMaxDigits);
    Digits.resize(kMaxDigits);
    Sticky = true; // the dropped digits end in a non-zero one
  }
  Big X;
  for (size_t P = 0; P < Digits.size(); P += 9) {
    uint32_t Chunk = 0, Scale = 1;
    for (size_t Q = P; Q < Digits.size() && Q < P + 9; ++Q) {
      Chunk = Chunk * 10 + uint32_t(Digits[Q] - '0');
      Scale *= 10;
    }
    X.MulAdd(Scale, Chunk);
  }
  if (Exp10 >= 0) {
    for (long E = Exp10; E > 0; E -= 9) {
      uint32_t M = 1;
      for (long K = 0; K < E && K < 9; ++K) M *= 10;
      X.MulAdd(M, 0);
    }
    Raw10 = Round(Neg, X, 0, Sticky);
    return true;
  }
  // X / 10^-Exp10: enough quotient bits for the rounding, the remainder as sticky.
  Big P = Power(10, static_cast<int>(-Exp10));
  int S = 66 + P.BitLen() - X.BitLen();
  if (S < 0) S = 0;
  Big A = X.Shl(S);
  int QBits = A.BitLen() - P.BitLen() + 1;
  unsigned __int128 Q = 0;
  for (int B = QBits - 1; B >= 0; --B) {
    Big T = P.Shl(B);
    if (A.Cmp(T) >= 0) {
      A.Sub(T);
      Q |= static_cast<unsigned __int128>(1) << B;
    }
  }
  Raw10 = Round(Neg, Big::Of(Q), -S, Sticky || !A.W.empty());
  return true;
}

bool ExtendedIsSpecial(const std::string& Raw10) {
  bool Neg;
  uint64_t Mant;
  int Exp;
  return Decode(Raw10, Neg, Mant, Exp) && Exp == 0x7FFF;
}

bool ExtendedToInt64(const std::string& Raw10, int64_t& Value) {
  bool Neg;
  uint64_t Mant;
  int Exp;
  if (!Decode(Raw10, Neg, Mant, Exp) || Exp == 0x7FFF) return false;
  int T = (Exp == 0 ? 1 : Exp) - kExpBias - 63; // value = Mant x 2^T
  uint64_t Whole;
  if (T >= 0) {
    if (Mant && (T >= 64 || (T > 0 && (Mant >> (64 - T)) != 0))) return false;
    Whole = Mant << T;
  } else if (T <= -65) {
    Whole = 0;
  } else {
    Whole = T == -64 ? 0 : Mant >> -T;
    bool Half = T == -64 ? (Mant >> 63) & 1 : (Mant >> (-T - 1)) & 1;
    if (Half) {
      if (Whole == UINT64_MAX) return false;
      ++Whole;
    }
  }
  uint64_t Limit = Neg ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
  if (Whole > Limit) return false;
  Value = Neg ? static_cast<int64_t>(0 - Whole) : static_cast<int64_t>(Whole);
  return true;
}

TDecimalDigits ExtendedDecimalDigits(const std::string& Raw10, int Digits) {
  TDecimalDigits R;
  uint64_t Mant;
  int Exp;
  if (!Decode(Raw10, R.Negative, Mant, Exp) || Exp == 0x7FFF || Mant == 0) {
    R.Digits = "0";
    return R;
  }
  // Value = Mant x 2^T (an unnormal's missing integer bit is taken as it stands).
  int T = (Exp == 0 ? 1 : Exp) - kExpBias - 63;
  Big N = Big::Of(Mant);
  if (T >= 0) {
    N = N.Shl(T);
  } else {
    Big F = Power(5, -T); // Mant x 2^T = Mant x 5^-T x 10^T
    Big Prod;
    Prod.W.assign(N.W.size() + F.W.size(), 0);
    for (size_t I = 0; I < N.W.size(); ++I) {
      uint64_t Carry = 0;
      for (size_t J = 0; J < F.W.size(); ++J) {
        uint64_t Cur = uint64_t(N.W[I]) * F.W[J] + Prod.W[I + J] + Carry;
        Prod.W[I + J] = static_cast<uint32_t>(Cur);
        Carry = Cur >> 32;
      }
      Prod.W[I + F.W.size()] += static_cast<uint32_t>(Carry);
    }
    while (!Prod.W.empty() && Prod.W.back() == 0) Prod.W.pop_back();
    N = Prod;
  }
  std::string Rev;
  while (!N.W.empty()) {
    uint32_t Chunk = N.DivSmall(1000000000u);
    for (int K = 0; K < 9; ++K, Chunk /= 10) Rev += static_cast<char>('0' + Chunk % 10);
  }
  while (Rev.size() > 1 && Rev.back() == '0') Rev.pop_back();
  R.Digits.assign(Rev.rbegin(), Rev.rend());
  R.Exp = static_cast<int>(R.Digits.size()) - 1 + (T < 0 ? T : 0);
  return RoundDigits(R, Digits > 0 ? static_cast<size_t>(Digits) : R.Digits.size());
}

TDecimalDigits ShortestExtendedDigits(const std::string& Raw10) {
  TDecimalDigits Exact = ExtendedDecimalDigits(Raw10);
  for (size_t N = 1; N < 21 && N < Exact.Digits.size(); ++N) {
    TDecimalDigits D = RoundDigits(Exact, N);
    std::string Text =
        (D.Negative ? "-" : "") + D.Digits.substr(0, 1) + "." + D.Digits.substr(1) + "0E" + std::to_string(D.Exp);
    std::string Back;
    if (ParseExtendedDecimal(Text, Back) && Back == Raw10) return D;
  }
  return RoundDigits(Exact, 21);
}

} // namespace qx::rtl
