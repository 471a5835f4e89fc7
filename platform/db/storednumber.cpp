#include "storednumber.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace dbase {

namespace {
// Powers of ten a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Up to 15 digits the integer is exact and one division by an exact power of
// ten rounds correctly, as strtod does.
constexpr int kMaxDigits = 15;
} // namespace

bool ReadStoredNumber(const char* P, int Size, double& Value) {
  const char* E = P + Size;
  while (P < E && *P == ' ') ++P;
  while (E > P && (E[-1] == ' ' || E[-1] == '\0')) --E;
  if (P == E) return false;
  bool Negative = false;
  if (*P == '-' || *P == '+') Negative = *P++ == '-';
  // The whole part: its leading zeros, then the digits that count.
  const char* Q = P;
  while (Q < E && *Q == '0') ++Q;
  const char* First = Q;
  uint64_t Digits = 0;
  while (Q < E && static_cast<unsigned>(*Q - '0') < 10) Digits = Digits * 10 + uint64_t(*Q++ - '0');
  int Count = int(Q - First);
  if (Count > kMaxDigits) return false;
  bool Any = Q > P;
  int Decimals = 0;
  if (Q < E && *Q == '.') {
    // The fraction: a zero before the first digit that is not counts as none.
    for (++Q; Q < E && static_cast<unsigned>(*Q - '0') < 10; ++Q) {
      if (Count || *Q != '0') ++Count;
      Digits = Digits * 10 + uint64_t(*Q - '0');
      ++Decimals;
    }
    Any = Any || Decimals > 0;
    if (Count > kMaxDigits || Decimals > kMaxDigits) return false;
  }
  if (Q != E || !Any) return false;
  double V = Decimals ? double(Digits) / kPow10[Decimals] : double(Digits);
  Value = Negative ? -V : V;
  return true;
}

bool WriteStoredNumber(double Value, int Size, int Decimals, char* Out) {
  if (Decimals < 0 || Decimals > kMaxDigits || Size <= 0 || Size > 40 || !std::isfinite(Value)) return false;
  // As RoundHalfAway rounds: the magnitude scaled, a half and a hair added, cut.
  double Scaled = std::floor(std::fabs(Value) * kPow10[Decimals] + 0.5 + 1e-9);
  if (Scaled >= 1e15) return false;
  uint64_t K = uint64_t(Scaled);
  char Text[48];
  char* End = Text + sizeof Text;
  char* P = End;
  for (int I = 0; I < Decimals; ++I) {
    *--P = char('0' + K % 10);
    K /= 10;
  }
  if (Decimals) *--P = '.';
  do {
    *--P = char('0' + K % 10);
    K /= 10;
  } while (K);
  // A negative value keeps its sign also when it rounds to zero ("-0.00").
  if (Value < 0) *--P = '-';
  int Length = int(End - P);
  if (Length > Size) return false;
  std::memset(Out, ' ', size_t(Size - Length));
  std::memcpy(Out + (Size - Length), P, size_t(Length));
  return true;
}

bool ReadStoredText(const char* P, int Size, size_t& Length) {
  size_t End = size_t(Size > 0 ? Size : 0);
  while (End > 0 && P[End - 1] == ' ') --End;
  Length = End;
  for (size_t I = 0; I < End; ++I) {
    unsigned char C = static_cast<unsigned char>(P[I]);
    if (C == 0) {
      Length = I;
      break;
    }
    if (C >= 0x80) return false;
  }
  return true;
}

bool WriteStoredText(const char* Text, size_t Length, int Size, char* Out) {
  for (size_t I = 0; I < Length; ++I)
    if (static_cast<unsigned char>(Text[I]) >= 0x80) return false;
  const size_t Field = size_t(Size > 0 ? Size : 0);
  const size_t N = Length < Field ? Length : Field;
  std::memcpy(Out, Text, N);
  std::memset(Out + N, ' ', Field - N);
  return true;
}

} // namespace dbase
