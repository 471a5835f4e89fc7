// Float to text: FloatToStr, FloatToStrF, FormatFloat and text to float.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rtl/sysutils.h"

char DecimalSeparator = '.';
// A zero character here turns grouping off, both in FixedText and in FormatFloat.
char ThousandSeparator = ',';
std::string CurrencyString = "$";
uint8_t CurrencyFormat = 0;
uint8_t NegCurrFormat = 0;
uint8_t CurrencyDecimals = 2;

namespace {
// A decimal view of a value: 0.Digits x 10^Exponent, no trailing zeros;
// no digits for zero.
struct TFloatRec {
  // Place of the decimal point relative to the start of Digits: 1234.5 is "12345" with Exponent 4,
  // and 0.05 is "5" with Exponent -1.
  int Exponent = 0;
  bool Negative = false;
  std::string Digits;
};

// The binary value's decimal digits (40 significant, enough to decide any rounding here).
TFloatRec ExactDecimal(double V) {
  TFloatRec R;
  // signbit also reports negative zero, so Negative can be set while Digits is empty. Callers test
  // Digits before they print a minus.
  R.Negative = std::signbit(V);
  if (V == 0) return R;
  char Buf[80];
  snprintf(Buf, sizeof Buf, "%.39e", std::fabs(V));
  char* E = std::strchr(Buf, 'e');
  // printf puts one digit before the point, while this form puts none there, hence the extra one:
  // 1.5e+00 becomes 0.15 x 10^1.
  R.Exponent = std::atoi(E + 1) + 1;
  // Buf[1] is the decimal point, which is skipped by position rather than compared with '.'.
  R.Digits.assign(1, Buf[0]);
  R.Digits.append(Buf + 2, E);
  while (!R.Digits.empty() && R.Digits.back() == '0') R.Digits.pop_back();
  return R;
}

// Rounds to N significant digits, halves away from zero.
void RoundTo(TFloatRec& R, int N) {
  if (N >= static_cast<int>(R.Digits.size())) return;
  // With N below zero the value is less than a tenth of the last kept place, so it becomes zero:
  // 0.004 to one decimal has Exponent -2 and N = -1. N = 0 is different, since there the first
  // digit can still round up: 0.07 to one decimal gives 0.1.
  if (N < 0) {
    R.Digits.clear();
    return;
  }
  // The first dropped digit settles the direction, because a 5 already means half or more. It must
  // be read before the resize cuts it off.
  bool Up = R.Digits[N] >= '5';
  R.Digits.resize(N);
  if (Up) {
    int I = N - 1;
    while (I >= 0 && R.Digits[I] == '9') R.Digits[I--] = '0';
    // Every kept digit was a 9, or none was kept, so the carry makes a new leading 1. For 9.99 at
    // two digits, "99" turns to "00", then "100" with Exponent 2, and stripping the zeros leaves
    // "1", which is 10.
    if (I < 0) {
      R.Digits.insert(R.Digits.begin(), '1');
      R.Exponent++;
    } else {
      R.Digits[I]++;
    }
  }
  while (!R.Digits.empty() && R.Digits.back() == '0') R.Digits.pop_back();
}

// Precision significant digits, then no more than Decimals after the point.
TFloatRec FloatToDecimal(double V, int Precision, int Decimals) {
  TFloatRec R = ExactDecimal(V);
  RoundTo(R, Precision);
  // Exponent + Decimals is the count of significant digits that reach the wanted decimal place:
  // 123.456 to two decimals keeps 3 + 2 digits. Rounding to Precision comes first on purpose of
  // the result: 1.005 is stored slightly low, but 15 digits restore the 5, so two decimals give
  // 1.01. A Decimals of 9999 means no limit.
  if (Decimals < 9999 && !R.Digits.empty()) RoundTo(R, R.Exponent + Decimals);
  if (R.Digits.empty()) R.Exponent = 0;
  return R;
}

// Expects a NaN or an infinity. NaN is tested first because it would fail V > 0 and come out as
// "-INF".
std::string Special(double V) {
  if (std::isnan(V)) return "NAN";
  return V > 0 ? "INF" : "-INF";
}

// MinDigits pads with zeros but does not shorten: 5 with a sign and three digits gives "+005", and
// 123 with two digits stays "123".
std::string ExpText(int Exp, bool AlwaysSign, int MinDigits) {
  std::string S = std::to_string(Exp < 0 ? -Exp : Exp);
  if (static_cast<int>(S.size()) < MinDigits) S.insert(0, MinDigits - S.size(), '0');
  if (Exp < 0) return "-" + S;
  return AlwaysSign ? "+" + S : S;
}

// Plain digits of R with the integer part grouped when Thousands is set and
// exactly Decimals fraction digits (-1: as many as there are).
std::string FixedText(const TFloatRec& R, int Decimals, bool Thousands) {
  std::string Int, Frac;
  int NDig = static_cast<int>(R.Digits.size());
  if (R.Exponent <= 0) {
    Int = "0";
  } else {
    // Places past the last stored digit are zeros that were stripped earlier: "12" with Exponent 4
    // reads 1200.
    for (int I = 0; I < R.Exponent; ++I) Int += I < NDig ? R.Digits[I] : '0';
  }
  int FracAvail = NDig - (R.Exponent > 0 ? R.Exponent : 0);
  // Lead counts the zeros between the point and the first stored digit, one for 0.05. FracAvail
  // may be negative when the integer part uses up all digits, so Want clamps it.
  int Lead = R.Exponent < 0 ? -R.Exponent : 0;
  int Want = Decimals < 0 ? Lead + (FracAvail > 0 ? FracAvail : 0) : Decimals;
  for (int I = 0; I < Want; ++I) {
    int DigitIndex = I - Lead + (R.Exponent > 0 ? R.Exponent : 0);
    if (I < Lead)
      Frac += '0';
    else
      Frac += DigitIndex < NDig && DigitIndex >= 0 ? R.Digits[DigitIndex] : '0';
  }
  if (Thousands && ThousandSeparator != 0) {
    std::string G;
    int N = static_cast<int>(Int.size());
    for (int I = 0; I < N; ++I) {
      G += Int[I];
      int Rem = N - 1 - I;
      // Rem is the number of integer digits still to come, so separators fall on multiples of
      // three from the right: 1234567 becomes 1,234,567.
      if (Rem > 0 && Rem % 3 == 0) G += ThousandSeparator;
    }
    Int = G;
  }
  return Frac.empty() ? Int : Int + DecimalSeparator + Frac;
}

std::string GeneralText(double V, int Precision) {
  TFloatRec R = FloatToDecimal(V, Precision, 9999);
  if (R.Digits.empty()) return "0";
  std::string S = R.Negative ? "-" : "";
  // Scientific form starts where the integer part needs more than Precision digits or the value is
  // below 0.00001. At 15 digits, 1E15 has Exponent 16 and is written so, while 0.00001 has
  // Exponent -4 and stays plain.
  if (R.Exponent > Precision || R.Exponent < -4) {
    S += R.Digits[0];
    if (R.Digits.size() > 1) S += DecimalSeparator + R.Digits.substr(1);
    return S + "E" + ExpText(R.Exponent - 1, false, 0);
  }
  return S + FixedText(R, -1, false);
}

// Num is the magnitude without a sign, since the pattern supplies the minus or the parentheses.
// Format 0 and unlisted values take the default branch, so with "$" a negative 5.00 reads
// "($5.00)".
std::string CurrencyText(const std::string& Num, bool Negative) {
  const std::string& C = CurrencyString;
  if (!Negative) {
    switch (CurrencyFormat) {
      case 1: return Num + C;
      case 2: return C + " " + Num;
      case 3: return Num + " " + C;
      default: return C + Num;
    }
  }
  switch (NegCurrFormat) {
    case 1: return "-" + C + Num;
    case 2: return C + "-" + Num;
    case 3: return C + Num + "-";
    case 4: return "(" + Num + C + ")";
    case 5: return "-" + Num + C;
    case 6: return Num + "-" + C;
    case 7: return Num + C + "-";
    case 8: return "-" + Num + " " + C;
    case 9: return "-" + C + " " + Num;
    case 10: return Num + " " + C + "-";
    case 11: return C + " " + Num + "-";
    case 12: return C + " -" + Num;
    case 13: return Num + "- " + C;
    case 14: return "(" + C + " " + Num + ")";
    case 15: return "(" + Num + " " + C + ")";
    default: return "(" + C + Num + ")";
  }
}
} // namespace

// MaxPrecision: 15 for FloatToStrF's doubles; Format works to 18 digits as the
// original did with its extended arguments.
std::string FloatToText(double Value, TFloatFormat Format, int Precision, int Digits, int MaxPrecision) {
  if (!std::isfinite(Value)) return Special(Value);
  if (Precision < 1) Precision = 1;
  if (Precision > MaxPrecision) Precision = MaxPrecision;
  switch (Format) {
    case ffGeneral: return GeneralText(Value, Precision);
    case ffExponent: {
      // For this format Digits is the minimum number of exponent digits, not decimals. The
      // mantissa is padded to Precision digits: 1500 with Precision 4 and Digits 2 gives
      // "1.500E+03".
      if (Digits < 0) Digits = 0;
      if (Digits > 4) Digits = 4;
      TFloatRec R = FloatToDecimal(Value, Precision, 9999);
      std::string M(1, R.Digits.empty() ? '0' : R.Digits[0]);
      if (Precision > 1) {
        M += DecimalSeparator;
        for (int I = 1; I < Precision; ++I) M += I < static_cast<int>(R.Digits.size()) ? R.Digits[I] : '0';
      }
      int Exp = R.Digits.empty() ? 0 : R.Exponent - 1;
      return (R.Negative && !R.Digits.empty() ? "-" : "") + M + "E" + ExpText(Exp, true, Digits);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      if (Digits < 0) Digits = 0;
      if (Digits > 18) Digits = 18;
      TFloatRec R = FloatToDecimal(Value, Precision, Digits);
      // The integer part has more digits than Precision can vouch for, so general form replaces
      // the fixed layout, without grouping or currency string. 1234567 at Precision 5 gives
      // "1.2346E6".
      if (R.Exponent > Precision) return GeneralText(Value, Precision);
      std::string Num = FixedText(R, Digits, Format != ffFixed);
      // A negative value that rounded to nothing loses its minus: -0.001 with two digits is
      // "0.00".
      bool Neg = R.Negative && !R.Digits.empty();
      if (Format == ffCurrency) return CurrencyText(Num, Neg);
      return Neg ? "-" + Num : Num;
    }
  }
  return "";
}

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
  return FloatToText(Value, Format, Precision, Digits, 15);
}

// Fifteen digits hide binary noise, so 0.1 + 0.2 prints as "0.3". The text may therefore not read
// back to the identical double.
std::string FloatToStr(double Value) { return FloatToStrF(Value, ffGeneral, 15, 0); }

std::string CurrToStr(double Value) { return FloatToStrF(Value, ffGeneral, 15, 0); }

// ---- FormatFloat -----------------------------------------------------------------------
namespace {
// Layout of one format section, in digit places. A place is 1 for the units digit, 0 for the first
// decimal, -1 for the next. FirstDigit is the highest place where a leading zero is forced, and
// zeros are padded while the place is above LastDigit. "#,##0.00" gives DigitCount 6, DecimalIndex
// 4, FirstDigit 1 and LastDigit -2.
struct TSection {
  int DigitCount = 0;
  int DecimalIndex = -1;
  int FirstDigit = 0;
  int LastDigit = 0;
  bool Scientific = false;
  bool ThousandSep = false;
};

std::vector<std::string> SplitSections(const std::string& F) {
  std::vector<std::string> Out(1);
  for (size_t I = 0; I < F.size(); ++I) {
    char C = F[I];
    // Quoted text is copied whole, quotes included, so a semicolon inside it does not split and
    // the later passes still recognise it as literal. Without a closing quote the rest of the
    // format belongs to it.
    if (C == '\'' || C == '"') {
      size_t E = F.find(C, I + 1);
      if (E == std::string::npos) E = F.size() - 1;
      Out.back().append(F, I, E - I + 1);
      I = E;
    } else if (C == ';') {
      Out.emplace_back();
    } else {
      Out.back() += C;
    }
  }
  return Out;
}

TSection ScanSection(const std::string& S) {
  TSection R;
  int First = INT32_MAX, Last = 0;
  for (size_t I = 0; I < S.size(); ++I) {
    char C = S[I];
    switch (C) {
      case '#': R.DigitCount++; break;
      case '0':
        if (R.DigitCount < First) First = R.DigitCount;
        R.DigitCount++;
        Last = R.DigitCount;
        break;
      case '.':
        if (R.DecimalIndex == -1) R.DecimalIndex = R.DigitCount;
        break;
      case ',': R.ThousandSep = ThousandSeparator != 0; break;
      case 'e':
      case 'E':
        if (I + 1 < S.size() && (S[I + 1] == '+' || S[I + 1] == '-')) {
          R.Scientific = true;
          // Steps over the sign and the zeros after it, which set the exponent's width and must
          // not count as digit placeholders.
          ++I;
          while (I + 1 < S.size() && S[I + 1] == '0') ++I;
        }
        break;
      case '\'':
      case '"': {
        size_t E = S.find(C, I + 1);
        I = E == std::string::npos ? S.size() : E;
        break;
      }
    }
  }
  if (R.DecimalIndex == -1) R.DecimalIndex = R.DigitCount;
  R.LastDigit = R.DecimalIndex - Last;
  if (R.LastDigit > 0) R.LastDigit = 0;
  R.FirstDigit = First == INT32_MAX ? 0 : R.DecimalIndex - First;
  if (R.FirstDigit < 0) R.FirstDigit = 0;
  return R;
}
} // namespace

std::string FormatFloat(const std::string& Format, double Value) {
  if (!std::isfinite(Value)) return Special(Value);
  std::vector<std::string> Sections = SplitSections(Format);
  // Sections are positive, negative, zero. A missing or empty one falls back to the first, and an
  // empty first section means general form.
  int Index = Value > 0 ? 0 : Value < 0 ? 1 : 2;
  if (Index >= static_cast<int>(Sections.size()) || Sections[Index].empty()) Index = 0;
  const std::string& Fmt = Sections[Index];
  if (Fmt.empty()) return FloatToStr(Value);
  TSection S = ScanSection(Fmt);

  TFloatRec R;
  if (S.Scientific) {
    R = FloatToDecimal(Value, S.DigitCount < 1 ? 1 : (S.DigitCount > 17 ? 17 : S.DigitCount), 9999);
  } else {
    TFloatRec Whole = ExactDecimal(Value);
    // From 10^17 upward the value has 18 or more integer digits, beyond the 17 used below, so the
    // format is dropped for general form.
    if (!Whole.Digits.empty() && Whole.Exponent >= 18) return FloatToStrF(Value, ffGeneral, 15, 0);
    int Decimals = S.DigitCount - S.DecimalIndex;
    R = FloatToDecimal(Value, 17, Decimals);
    // A value that rounds away keeps one zero digit at the last decimal place.
    if (Value != 0 && R.Digits.empty() && Decimals > 0) {
      // Without this digit "#.##" would turn 0.001 into an empty string. With it the result is
      // ".00".
      R.Digits = "0";
      R.Exponent = 1 - Decimals;
    }
  }

  std::string Out;
  // R's digits carry no sign. A negative section brings its own marks, so "0.00;(0.00)" shows -5
  // as "(5.00)".
  if (Index == 0 && Value < 0) Out += '-';
  int DigitPlace, DigitDelta;
  int Exponent = R.Exponent;
  if (S.Scientific) {
    DigitPlace = S.DecimalIndex;
    DigitDelta = 0;
    // The placeholders before the point take that many leading digits, and the exponent shrinks to
    // match: 1234 in "0.00E+00" has Exponent 4 and DecimalIndex 1, giving "1.23E+03".
    Exponent = R.Digits.empty() ? 0 : R.Exponent - S.DecimalIndex;
  } else {
    // A positive delta counts integer digits that have no placeholder, and the first placeholder
    // emits them: 1234.5 in "0.0" has delta 3 and loses nothing. A negative delta counts leading
    // placeholders without a digit: 5 in "000" has delta -2 and gives "005".
    DigitDelta = R.Exponent - S.DecimalIndex;
    DigitPlace = DigitDelta > 0 ? R.Exponent : S.DecimalIndex;
  }
  size_t DI = 0;
  auto WriteDigit = [&](char D) {
    // Place 0 is the first decimal, so the separator is written just ahead of it. A number whose
    // decimals are all dropped thus gets no separator.
    if (DigitPlace == 0) {
      Out += DecimalSeparator;
      Out += D;
      --DigitPlace;
    } else {
      Out += D;
      --DigitPlace;
      if (S.ThousandSep && DigitPlace > 0 && DigitPlace % 3 == 0) Out += ThousandSeparator;
    }
  };
  auto AddDigit = [&] {
    // Once the digits run out, zeros fill the places that a '0' demands and '#' places only move
    // on: 2.5 in "0.0#" stays "2.5".
    if (DI < R.Digits.size())
      WriteDigit(R.Digits[DI++]);
    else if (DigitPlace > S.LastDigit)
      WriteDigit('0');
    else
      --DigitPlace;
  };
  for (size_t I = 0; I < Fmt.size(); ++I) {
    char C = Fmt[I];
    switch (C) {
      case '#':
      case '0':
        if (DigitDelta < 0) {
          ++DigitDelta;
          if (DigitPlace <= S.FirstDigit)
            WriteDigit('0');
          else
            --DigitPlace;
        } else {
          while (DigitDelta > 0) {
            AddDigit();
            --DigitDelta;
          }
          AddDigit();
        }
        break;
      case '.':
      // These were handled by ScanSection, and WriteDigit emits the real separators.
      case ',': break;
      case '\'':
      case '"': {
        size_t E = Fmt.find(C, I + 1);
        if (E == std::string::npos) E = Fmt.size();
        Out.append(Fmt, I + 1, E - I - 1);
        I = E;
        break;
      }
      case 'e':
      case 'E':
        if (I + 1 < Fmt.size() && (Fmt[I + 1] == '+' || Fmt[I + 1] == '-')) {
          // A plus shows the sign of any exponent, a minus only that of a negative one.
          bool Plus = Fmt[I + 1] == '+';
          I += 1;
          int Zeros = 0;
          while (I + 1 < Fmt.size() && Fmt[I + 1] == '0') {
            ++Zeros;
            ++I;
          }
          Out += C;
          Out += ExpText(Exponent, Plus, Zeros > 4 ? 4 : Zeros);
        } else {
          Out += C;
        }
        break;
      default: Out += C;
    }
  }
  return Out;
}

// ---- Text to float -----------------------------------------------------------------------
bool TryStrToFloat(const std::string& Text, double& Value) {
  std::string S = Trim(Text);
  if (S.empty()) return false;
  // T is the number rewritten for strtod, with '.' in place of DecimalSeparator. Thousand
  // separators are not accepted.
  std::string T;
  size_t I = 0;
  if (S[I] == '+' || S[I] == '-') T += S[I++];
  bool Digits = false, Point = false;
  for (; I < S.size(); ++I) {
    char C = S[I];
    if (C >= '0' && C <= '9') {
      T += C;
      Digits = true;
    } else if (C == DecimalSeparator && !Point) {
      T += '.';
      Point = true;
    } else
      break;
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass but "." does not.
  if (!Digits) return false;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    T += 'e';
    ++I;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) T += S[I++];
    bool ExpDigits = false;
    for (; I < S.size() && S[I] >= '0' && S[I] <= '9'; ++I) {
      T += S[I];
      ExpDigits = true;
    }
    if (!ExpDigits) return false;
  }
  if (I != S.size()) return false;
  char* End = nullptr;
  double V = std::strtod(T.c_str(), &End);
  // Overflow such as "1e999" yields infinity and is refused. Value is written only on success, so
  // a failed call leaves the caller's variable alone.
  if (!End || *End != 0 || !std::isfinite(V)) return false;
  Value = V;
  return true;
}

double StrToFloat(const std::string& S) {
  double V;
  if (!TryStrToFloat(S, V)) throw EConvertError("'%s' is not a valid floating point value", {S});
  return V;
}

double StrToFloatDef(const std::string& S, double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}
