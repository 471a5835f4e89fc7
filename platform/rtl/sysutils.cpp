// Exceptions, string helpers, Format and file names.
#include "rtl/sysutils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rtl/codepage.h"
#include "rtl/typinfo.h"
#include "rtl/variants.h"

// Supplies the exception classes, integer parsing, case mapping, text comparison, the Format
// engine and file name handling. Integer parsing funnels into TryStrToInt64, and the Ansi
// comparisons funnel into CompareCollated, which works on decoded code points. An exception builds
// its message through Format, and Format reports a bad pattern by throwing EConvertError, whose
// own fixed pattern is valid. Strings are byte strings holding UTF-8, so lengths, widths and
// positions count bytes unless a function decodes first.
QX_IMPLEMENT_CLASS(Exception, "SysUtils")
QX_IMPLEMENT_CLASS(EAbort, "SysUtils")
QX_IMPLEMENT_CLASS(EConvertError, "SysUtils")
QX_IMPLEMENT_CLASS(EInvalidCast, "SysUtils")
QX_IMPLEMENT_CLASS(EInvalidOperation, "SysUtils")
QX_IMPLEMENT_CLASS(EInvalidPointer, "SysUtils")
QX_IMPLEMENT_CLASS(EOutOfMemory, "SysUtils")
QX_IMPLEMENT_CLASS(EInOutError, "SysUtils")
QX_IMPLEMENT_CLASS(EVariantError, "SysUtils")
QX_IMPLEMENT_CLASS(EExternal, "SysUtils")
QX_IMPLEMENT_CLASS(EIntError, "SysUtils")
QX_IMPLEMENT_CLASS(EDivByZero, "SysUtils")
QX_IMPLEMENT_CLASS(ERangeError, "SysUtils")
QX_IMPLEMENT_CLASS(EIntOverflow, "SysUtils")
QX_IMPLEMENT_CLASS(EMathError, "SysUtils")
QX_IMPLEMENT_CLASS(EInvalidOp, "SysUtils")
QX_IMPLEMENT_CLASS(EZeroDivide, "SysUtils")
QX_IMPLEMENT_CLASS(EOverflow, "SysUtils")
QX_IMPLEMENT_CLASS(EUnderflow, "SysUtils")
QX_IMPLEMENT_CLASS(EPropertyError, "TypInfo")
QX_IMPLEMENT_CLASS(EPropertyConvertError, "TypInfo")
QX_IMPLEMENT_CLASS(EOSError, "SysUtils")
QX_IMPLEMENT_CLASS(EAbstractError, "SysUtils")

Exception::Exception(const std::string& Fmt, TVarArgs Args) : Message(Format(Fmt, Args)) {}

// The kind chosen here decides which Format types accept the value, since Format does not convert
// between kinds. Types of up to 32 bits that fit a signed integer become vtInteger, which %u and
// %x cut to 32 bits. varLongWord goes to vtInt64 so that 4294967295 prints as such with %d. The
// remaining types keep the initial vtString and pass their text.
TVarRec::TVarRec(const Variant& V) : Kind(vtString) {
  switch (V.VarType()) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varShortInt:
    case varWord:
    case varBoolean:
      Kind = vtInteger;
      I = V.AsInt64();
      break;
    case varLongWord:
    case varInt64:
      Kind = vtInt64;
      I = V.AsInt64();
      break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      Kind = vtExtended;
      D = V.AsDouble();
      break;
    default: S = VarToStr(V);
  }
}

void Abort() { throw EAbort("Operation aborted"); }
void AbstractError() { throw EAbstractError("Abstract Error"); }

// ---- Strings --------------------------------------------------------------------
std::string IntToStr(int64_t V) { return std::to_string(V); }

std::string IntToHex(int64_t V, int Digits) {
  char Buf[32];
  // Digits is a minimum: 255 with 4 gives 00FF. A negative value prints its 64-bit pattern, so -1
  // gives sixteen F digits.
  snprintf(Buf, sizeof Buf, "%0*llX", Digits < 0 ? 0 : Digits, static_cast<unsigned long long>(V));
  return Buf;
}

// Accepts surrounding blanks, one sign and a "$" or "0x" prefix. Value is written only on success,
// so callers must not read it after false.
bool TryStrToInt64(const std::string& Text, int64_t& Value) {
  std::string S = Trim(Text);
  if (S.empty()) return false;
  size_t P = 0;
  bool Neg = false;
  if (S[P] == '-' || S[P] == '+') Neg = S[P++] == '-';
  if (P >= S.size()) return false;
  int Base = 10;
  if (S[P] == '$') {
    Base = 16;
    ++P;
  } else if (P + 1 < S.size() && S[P] == '0' && (S[P + 1] == 'x' || S[P + 1] == 'X')) {
    Base = 16;
    P += 2;
  }
  // A prefix without digits, such as "$" or "0x", is not a number.
  if (P >= S.size()) return false;
  unsigned __int128 Acc = 0;
  for (; P < S.size(); ++P) {
    char C = S[P];
    int D;
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else
      return false;
    Acc = Acc * Base + D;
    // Testing after each digit keeps Acc far below the 128-bit limit, however long the text is.
    if (Acc > (static_cast<unsigned __int128>(1) << 64)) return false;
  }
  if (Base == 16) {
    // Hexadecimal text is read as a 64-bit pattern, not as a magnitude: $FFFFFFFFFFFFFFFF gives
    // -1.
    if (Acc > UINT64_MAX) return false;
    uint64_t U = static_cast<uint64_t>(Acc);
    Value = Neg ? -static_cast<int64_t>(U) : static_cast<int64_t>(U);
    return true;
  }
  if (Neg) {
    // The negative range reaches one further than the positive one. Negating in 128 bits lets
    // -9223372036854775808 through without overflow.
    if (Acc > static_cast<unsigned __int128>(INT64_MAX) + 1) return false;
    Value = static_cast<int64_t>(-static_cast<__int128>(Acc));
  } else {
    if (Acc > INT64_MAX) return false;
    Value = static_cast<int64_t>(Acc);
  }
  return true;
}

bool TryStrToInt(const std::string& S, int& Value) {
  int64_t V;
  if (!TryStrToInt64(S, V)) return false;
  // The text has already parsed as a number, so one of these characters can only belong to the
  // prefix.
  bool Hex = S.find('$') != std::string::npos || S.find('x') != std::string::npos || S.find('X') != std::string::npos;
  // Hexadecimal text of up to 32 bits is taken as a pattern: $FFFFFFFF gives -1, while decimal
  // 4294967295 fails the range test below.
  if (Hex && V >= 0 && V <= static_cast<int64_t>(UINT32_MAX)) V = static_cast<int32_t>(static_cast<uint32_t>(V));
  if (V < INT32_MIN || V > INT32_MAX) return false;
  Value = static_cast<int>(V);
  return true;
}

int StrToInt(const std::string& S) {
  int V;
  if (!TryStrToInt(S, V)) throw EConvertError("'%s' is not a valid integer value", {S});
  return V;
}
int StrToIntDef(const std::string& S, int Default) {
  int V;
  // Default covers values out of range as well as malformed text.
  return TryStrToInt(S, V) ? V : Default;
}
int64_t StrToInt64(const std::string& S) {
  int64_t V;
  if (!TryStrToInt64(S, V)) throw EConvertError("'%s' is not a valid integer value", {S});
  return V;
}
int64_t StrToInt64Def(const std::string& S, int64_t Default) {
  int64_t V;
  return TryStrToInt64(S, V) ? V : Default;
}

std::string Trim(const std::string& S) {
  // Removes every byte up to the space, so tabs, line breaks and other control characters go too.
  // The unsigned cast keeps UTF-8 bytes of 0x80 and above from counting as negative and being cut
  // off.
  size_t B = 0, E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(B, E - B);
}
std::string TrimLeft(const std::string& S) {
  size_t B = 0;
  while (B < S.size() && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  return S.substr(B);
}
std::string TrimRight(const std::string& S) {
  size_t E = S.size();
  while (E > 0 && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(0, E);
}

std::string UpperCase(const std::string& S) {
  // Changes ASCII letters only, so the length and all UTF-8 sequences stay as they are.
  std::string R = S;
  for (char& C : R)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return R;
}
std::string LowerCase(const std::string& S) {
  std::string R = S;
  for (char& C : R)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  return R;
}

namespace {
// Decodes one UTF-8 character at S[I]; a byte that begins none decodes as itself, flagged so
// that it is written back unchanged.
uint32_t DecodeUtf8(const std::string& S, size_t& I) {
  uint32_t Cp;
  if (size_t N = DecodeUtf8At(S, I, Cp)) {
    I += N;
    return Cp;
  }
  return static_cast<unsigned char>(S[I++]) | 0x80000000u;
}
void EncodeUtf8(uint32_t Cp, std::string& Out) {
  if (Cp & 0x80000000u)
    Out += static_cast<char>(Cp & 0xFF);
  else
    AppendUtf8(Out, Cp);
}
// Simple case mapping for Latin, Greek and Cyrillic letters.
uint32_t ToUpperCp(uint32_t C) {
  if (C >= 'a' && C <= 'z') return C - 32;
  // 0xF7 is the division sign, which sits among the small letters but has no capital.
  if ((C >= 0xE0 && C <= 0xFE && C != 0xF7)) return C - 32;
  if (C == 0xFF) return 0x178;
  // The excluded code points have no partner next to them, so the odd and even rule would turn
  // them into unrelated letters.
  if (C >= 0x100 && C <= 0x17F && C != 0x130 && C != 0x131 && C != 0x138 && C != 0x149 && C != 0x17F) {
    // Capitals and small letters alternate in this block. The capital is mostly the even code, but
    // the odd one in these two ranges: 0x101 maps to 0x100, and 0x13A to 0x139.
    bool OddUpper = (C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E);
    if (OddUpper) return (C % 2 == 0) ? C - 1 : C;
    return (C % 2 == 1) ? C - 1 : C;
  }
  // 0x3C2, the final sigma, is left alone because no capital exists 32 places below it.
  if (C >= 0x3B1 && C <= 0x3C9 && C != 0x3C2) return C - 32;
  if (C >= 0x430 && C <= 0x44F) return C - 32;
  // These Cyrillic letters lie 80 places from their capitals, not 32: 0x451 maps to 0x401.
  if (C >= 0x450 && C <= 0x45F) return C - 80;
  return C;
}
uint32_t ToLowerCp(uint32_t C) {
  if (C >= 'A' && C <= 'Z') return C + 32;
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return C + 32;
  // Must come before the block rule, which would take this even code for a capital paired with
  // 0x179.
  if (C == 0x178) return 0xFF;
  if (C >= 0x100 && C <= 0x17F && C != 0x130 && C != 0x131 && C != 0x138 && C != 0x149 && C != 0x17F) {
    bool OddUpper = (C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E);
    if (OddUpper) return (C % 2 == 1) ? C + 1 : C;
    return (C % 2 == 0) ? C + 1 : C;
  }
  if (C >= 0x391 && C <= 0x3A9 && C != 0x3A2) return C + 32;
  if (C >= 0x410 && C <= 0x42F) return C + 32;
  if (C >= 0x400 && C <= 0x40F) return C + 80;
  return C;
}
template <class F>
std::string MapUtf8(const std::string& S, F Map) {
  std::string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size();) EncodeUtf8(Map(DecodeUtf8(S, I)), Out);
  return Out;
}
} // namespace

std::string AnsiUpperCase(const std::string& S) { return MapUtf8(S, ToUpperCp); }
std::string AnsiLowerCase(const std::string& S) { return MapUtf8(S, ToLowerCp); }

int CompareStr(const std::string& A, const std::string& B) {
  int R = A.compare(B);
  return R < 0 ? -1 : R > 0 ? 1 : 0;
}
int CompareText(const std::string& A, const std::string& B) { return CompareAsciiText(A, B); }
// ASCII case mapping keeps the length, so differing sizes settle the answer without comparing
// text.
bool SameText(const std::string& A, const std::string& B) { return A.size() == B.size() && CompareText(A, B) == 0; }
namespace {
// Locale-style ordering as the original's Ansi comparisons had it: symbols
// before digits before letters; accented Latin letters next to their base
// letter; hyphen and apostrophe weigh only when all else is equal; other
// scripts after Latin.
const char SymbolOrder[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

uint32_t LatinBase(uint32_t C) { // C upper-cased; 0 when not a Latin letter
  if (C >= 'A' && C <= 'Z') return C;
  static const char L1[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY*S"; // U+00C0..U+00DF
  // An asterisk marks a code without a base letter. 0xC4 reads index 4 and gives A, while 0xD7
  // gives 0 and so falls outside the Latin group.
  if (C >= 0xC0 && C <= 0xDF) return L1[C - 0xC0] == '*' ? 0 : static_cast<uint32_t>(L1[C - 0xC0]);
  if (C >= 0x100 && C <= 0x17F) {
    static const struct {
      uint32_t From;
      char Base;
    } Ranges[] = {{0x100, 'A'}, {0x106, 'C'}, {0x10E, 'D'}, {0x112, 'E'}, {0x11C, 'G'}, {0x124, 'H'}, {0x128, 'I'},
                  {0x134, 'J'}, {0x136, 'K'}, {0x139, 'L'}, {0x143, 'N'}, {0x14C, 'O'}, {0x154, 'R'}, {0x15A, 'S'},
                  {0x162, 'T'}, {0x168, 'U'}, {0x174, 'W'}, {0x176, 'Y'}, {0x179, 'Z'}, {0x17F, 'S'}};
    char Base = 'A';
    // The last range starting at or below C wins, so the table must stay in ascending order. For
    // 0x160, the entry at 0x15A sets S and the one at 0x162 no longer applies.
    for (const auto& R : Ranges)
      if (C >= R.From) Base = R.Base;
    return static_cast<uint32_t>(Base);
  }
  if (C == 0x178) return 'Y';
  return 0;
}

// Primary weight: group (1 symbols, 2 digits, 3 Latin letters, 4 the rest) and value.
uint64_t Primary(uint32_t C) {
  if (C < 0x80) {
    if (C >= '0' && C <= '9') return (uint64_t(2) << 32) | C;
    if (C >= 'A' && C <= 'Z') return (uint64_t(3) << 32) | C;
    // Zero is kept out because strchr would find the terminator of the list and return a match.
    const char* P = C ? std::strchr(SymbolOrder, static_cast<int>(C)) : nullptr;
    // The offset 0x100 puts listed symbols after the control characters, which use their plain
    // code as the value.
    if (P) return (uint64_t(1) << 32) | (0x100 + static_cast<uint32_t>(P - SymbolOrder));
    return (uint64_t(1) << 32) | C; // control characters first
  }
  if (uint32_t B = LatinBase(C)) return (uint64_t(3) << 32) | B;
  // Undecodable bytes land here too, and their marker bit sorts them after all real characters of
  // the group.
  return (uint64_t(4) << 32) | C;
}

bool Special(uint32_t C) { return C == '-' || C == '\''; }

// Returns -1, 0 or 1 by running whole passes over the text, each consulted only when the earlier
// ones found no difference. A base letter late in the string therefore outweighs an accent near
// its start. For "co-op" and "coop" the letter passes tie, and the hyphen count of 1 against 0
// then puts "coop" first.
int CompareCollated(const std::string& A, const std::string& B, bool CaseSensitive) {
  std::vector<uint32_t> RA, RB; // raw code points
  for (size_t I = 0; I < A.size();) RA.push_back(DecodeUtf8(A, I));
  for (size_t I = 0; I < B.size();) RB.push_back(DecodeUtf8(B, I));
  std::vector<uint32_t> UA(RA.size()), UB(RB.size());
  // Bytes that are not UTF-8 keep their marker bit and so never equal a character.
  for (size_t I = 0; I < RA.size(); ++I) UA[I] = ToUpperCp(RA[I]);
  for (size_t I = 0; I < RB.size(); ++I) UB[I] = ToUpperCp(RB[I]);
  // Levels 1 (base) and 2 (accent) over the characters that are not special.
  for (int Level = 1; Level <= 2; ++Level) {
    size_t I = 0, J = 0;
    for (;;) {
      while (I < UA.size() && Special(UA[I])) ++I;
      while (J < UB.size() && Special(UB[J])) ++J;
      // With one side used up, the side that still has characters sorts later. If both end
      // together, the level is a tie.
      if (I == UA.size() || J == UB.size()) {
        if (I != UA.size()) return 1;
        if (J != UB.size()) return -1;
        break;
      }
      // Level 2 compares the upper-cased code points themselves, so plain E comes before its
      // accented forms, while case still plays no part.
      uint64_t X = Level == 1 ? Primary(UA[I]) : UA[I];
      uint64_t Y = Level == 1 ? Primary(UB[J]) : UB[J];
      if (X != Y) return X < Y ? -1 : 1;
      ++I;
      ++J;
    }
  }
  // Level 3: letter case, small letters first.
  if (CaseSensitive) {
    for (size_t I = 0, J = 0;;) {
      while (I < RA.size() && Special(UA[I])) ++I;
      while (J < RB.size() && Special(UB[J])) ++J;
      // The earlier levels have shown that both sides hold the same number of ordinary characters,
      // so they end together.
      if (I == RA.size() || J == RB.size()) break;
      // A character that upper-casing changed is a small letter, and "a" therefore sorts before
      // "A".
      bool LowA = RA[I] != UA[I], LowB = RB[J] != UB[J];
      if (LowA != LowB) return LowA ? -1 : 1;
      ++I;
      ++J;
    }
  }
  // Last: hyphens and apostrophes; fewer first, then by position and value.
  const auto& SA = CaseSensitive ? RA : UA;
  const auto& SB = CaseSensitive ? RB : UB;
  size_t CA = std::count_if(UA.begin(), UA.end(), Special), CB = std::count_if(UB.begin(), UB.end(), Special);
  if (CA != CB) return CA < CB ? -1 : 1;
  // With equal counts the position decides: "a-bc" comes before "ab-c", because the hyphen's code
  // is below that of the letter b.
  if (SA != SB) return SA < SB ? -1 : 1;
  return 0;
}
} // namespace

int AnsiCompareStr(const std::string& A, const std::string& B) { return CompareCollated(A, B, true); }
int AnsiCompareText(const std::string& A, const std::string& B) { return CompareCollated(A, B, false); }
bool AnsiSameText(const std::string& A, const std::string& B) { return AnsiCompareText(A, B) == 0; }

std::string AnsiQuotedStr(const std::string& S, char Quote) {
  std::string R(1, Quote);
  for (char C : S) {
    R += C;
    // A quote inside the text is doubled, so that AnsiExtractQuotedStr can tell it from the
    // closing one.
    if (C == Quote) R += C;
  }
  R += Quote;
  return R;
}
std::string QuotedStr(const std::string& S) { return AnsiQuotedStr(S, '\''); }

std::string AnsiExtractQuotedStr(const std::string& S, size_t& Pos, char Quote) {
  // Pos stays where it was when no quoted string starts here. Otherwise it ends just behind the
  // closing quote, or at the end of S if none is found.
  if (Pos >= S.size() || S[Pos] != Quote) return "";
  ++Pos;
  std::string R;
  while (Pos < S.size()) {
    if (S[Pos] == Quote) {
      if (Pos + 1 < S.size() && S[Pos + 1] == Quote) {
        R += Quote;
        Pos += 2;
        continue;
      }
      ++Pos;
      break;
    }
    R += S[Pos++];
  }
  return R;
}

std::string AnsiDequotedStr(const std::string& S, char Quote) {
  size_t Pos = 0;
  if (S.empty() || S[0] != Quote) return S;
  // Pos shows how far the quoted part reached: for 'a'b it stops at 3 of 4, so text follows the
  // closing quote.
  std::string R = AnsiExtractQuotedStr(S, Pos, Quote);
  // Not a complete quoted string: the text is returned unchanged.
  if (Pos != S.size() || S.size() < 2 || S.back() != Quote) return S;
  return R;
}

std::string StringReplace(const std::string& S, const std::string& Old, const std::string& New, bool ReplaceAll,
                          bool IgnoreCase) {
  // An empty needle would match at the same position again and again without moving on.
  if (Old.empty()) return S;
  std::string Hay = IgnoreCase ? AnsiUpperCase(S) : S;
  std::string Needle = IgnoreCase ? AnsiUpperCase(Old) : Old;
  // Positions found in Hay are used to cut S, so both must have the same byte length. If the wider
  // case mapping changed it, ASCII mapping, which cannot, takes its place.
  if (Hay.size() != S.size()) {
    Hay = IgnoreCase ? UpperCase(S) : S;
    Needle = IgnoreCase ? UpperCase(Old) : Old;
  }
  std::string R;
  size_t Pos = 0;
  for (;;) {
    size_t F = Hay.find(Needle, Pos);
    if (F == std::string::npos) break;
    // Copies from S and not from Hay, so text that is not replaced keeps its case.
    R.append(S, Pos, F - Pos);
    R += New;
    // The search goes on behind the match and never looks at inserted text, so replacing "a" with
    // "aa" comes to an end.
    Pos = F + Old.size();
    if (!ReplaceAll) break;
  }
  R.append(S, Pos, std::string::npos);
  return R;
}

bool IsValidIdent(const std::string& Ident) {
  if (Ident.empty()) return false;
  // Letters mean ASCII letters here; a digit is allowed from the second character on.
  auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
  if (!Alpha(Ident[0])) return false;
  for (char C : Ident)
    if (!Alpha(C) && !(C >= '0' && C <= '9')) return false;
  return true;
}

std::string StringOfChar(char C, int Count) { return Count > 0 ? std::string(Count, C) : std::string(); }

std::string AdjustLineBreaks(const std::string& S) {
  std::string R;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '\r') {
      R += "\r\n";
      // Skips the second half of an existing pair, so "\r\n" stays one line break and does not
      // become two.
      if (I + 1 < S.size() && S[I + 1] == '\n') ++I;
    } else if (S[I] == '\n') {
      R += "\r\n";
    } else {
      R += S[I];
    }
  }
  return R;
}

// ---- Format -------------------------------------------------------------------------
std::string FloatToText(double Value, TFloatFormat Format, int Precision, int Digits, int MaxPrecision);

namespace {
[[noreturn]] void FormatError(const std::string& Fmt) {
  // The bad pattern travels as an argument, so its percent signs are not parsed again.
  throw EConvertError("Format '%s' invalid or incompatible with argument", {Fmt});
}
} // namespace

// ArgIndex is shared by all specifiers: each one, and each "*", takes the next argument, and an
// explicit index moves it for those that follow. With arguments a and b, "%1:s %0:s %s" gives "b a
// b", since the last specifier continues after index 0. Bad patterns, missing arguments and kinds
// that do not match all end in FormatError.
std::string Format(const std::string& Fmt, TVarArgs ArgList) {
  std::vector<const TVarRec*> Args;
  for (const auto& A : ArgList) Args.push_back(&A);
  constexpr int MaxWidth = 0xFFFF;
  std::string Out;
  size_t ArgIndex = 0;
  size_t I = 0;
  while (I < Fmt.size()) {
    char C = Fmt[I];
    if (C != '%') {
      Out += C;
      ++I;
      continue;
    }
    ++I;
    if (I >= Fmt.size()) FormatError(Fmt);
    if (Fmt[I] == '%') {
      Out += '%';
      ++I;
      continue;
    }
    // [index:] [-] [width] [.prec] type
    auto ReadNum = [&](int& N) -> bool {
      if (I < Fmt.size() && Fmt[I] == '*') {
        ++I;
        if (ArgIndex >= Args.size() || Args[ArgIndex]->Kind != TVarRec::vtInteger) FormatError(Fmt);
        int64_t V = Args[ArgIndex++]->I;
        // Widths past any sensible line are malformed input, not a request for gigabytes.
        if (V > MaxWidth || V < -MaxWidth) FormatError(Fmt);
        N = static_cast<int>(V);
        return true;
      }
      if (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9') {
        N = 0;
        while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9') {
          N = N * 10 + (Fmt[I++] - '0');
          if (N > MaxWidth) FormatError(Fmt);
        }
        return true;
      }
      return false;
    };
    int N = -1;
    bool Left = false;
    int Width = -1, Prec = -1;
    // The first number may be an index or a width, and only the colon after it tells: "%2:d" picks
    // an argument, "%2d" sets a width.
    if (ReadNum(N)) {
      if (I < Fmt.size() && Fmt[I] == ':') {
        ++I;
        // A negative index taken from "*" becomes a huge size_t and fails the range check on the
        // arguments.
        ArgIndex = static_cast<size_t>(N);
        N = -1;
        if (I < Fmt.size() && Fmt[I] == '-') {
          Left = true;
          ++I;
        }
        if (ReadNum(N)) Width = N;
      } else {
        Width = N;
      }
    } else {
      if (I < Fmt.size() && Fmt[I] == '-') {
        Left = true;
        ++I;
      }
      if (ReadNum(N)) Width = N;
    }
    if (I < Fmt.size() && Fmt[I] == '.') {
      ++I;
      int P = 0;
      // A dot without a number means precision 0, unlike a missing dot, which leaves -1 and
      // selects each type's default.
      if (!ReadNum(P)) P = 0;
      Prec = P;
    }
    if (I >= Fmt.size()) FormatError(Fmt);
    // Setting this bit turns a capital letter into a small one, so %D works like %d.
    char T = static_cast<char>(Fmt[I++] | 0x20);
    if (ArgIndex >= Args.size()) FormatError(Fmt);
    const TVarRec& A = *Args[ArgIndex++];
    std::string S;
    switch (T) {
      case 'd':
      case 'u': {
        if (A.Kind != TVarRec::vtInteger && A.Kind != TVarRec::vtInt64) FormatError(Fmt);
        int64_t V = A.I;
        // Drops the sign extension to 64 bits, so a vtInteger of -1 prints as 4294967295.
        if (T == 'u' && A.Kind == TVarRec::vtInteger) V = static_cast<uint32_t>(V);
        bool Neg = V < 0;
        // Taking the sign off the text avoids negating the lowest int64_t, which has no positive
        // counterpart. Precision then pads the digits alone: -5 with ".3" gives -005.
        std::string Digits = Neg ? std::to_string(V).substr(1) : std::to_string(V);
        if (Prec > static_cast<int>(Digits.size())) Digits = std::string(Prec - Digits.size(), '0') + Digits;
        S = (Neg ? "-" : "") + Digits;
        break;
      }
      case 'x': {
        if (A.Kind != TVarRec::vtInteger && A.Kind != TVarRec::vtInt64) FormatError(Fmt);
        // A vtInteger of -1 prints eight F digits, a vtInt64 of -1 sixteen.
        uint64_t V = A.Kind == TVarRec::vtInteger ? static_cast<uint32_t>(A.I) : static_cast<uint64_t>(A.I);
        char Buf[32];
        snprintf(Buf, sizeof Buf, "%llX", static_cast<unsigned long long>(V));
        S = Buf;
        if (Prec > static_cast<int>(S.size())) S = std::string(Prec - S.size(), '0') + S;
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        double V;
        if (A.Kind == TVarRec::vtExtended)
          V = A.D;
        else
          FormatError(Fmt);
        // Precision means significant digits for e and g, 15 by default, but decimals for f, n and
        // m, where the significant digits are fixed at 18.
        if (T == 'e')
          S = FloatToText(V, ffExponent, Prec < 0 ? 15 : Prec, 3, 18);
        else if (T == 'f')
          S = FloatToText(V, ffFixed, 18, Prec < 0 ? 2 : Prec, 18);
        else if (T == 'g')
          S = FloatToText(V, ffGeneral, Prec < 0 ? 15 : Prec, 3, 18);
        else if (T == 'n')
          S = FloatToText(V, ffNumber, 18, Prec < 0 ? 2 : Prec, 18);
        else
          S = FloatToText(V, ffCurrency, 18, Prec < 0 ? CurrencyDecimals : Prec, 18);
        break;
      }
      case 's': {
        if (A.Kind == TVarRec::vtString || A.Kind == TVarRec::vtChar)
          S = A.S;
        else
          FormatError(Fmt);
        // For strings the precision is an upper limit, counted in bytes.
        if (Prec >= 0 && Prec < static_cast<int>(S.size())) S.resize(Prec);
        break;
      }
      case 'p': {
        if (A.Kind != TVarRec::vtPointer) FormatError(Fmt);
        char Buf[32];
        snprintf(Buf, sizeof Buf, "%0*llX", static_cast<int>(sizeof(void*) * 2),
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(A.P)));
        S = Buf;
        break;
      }
      default: FormatError(Fmt);
    }
    // Width is only a minimum: longer text is never cut, and a negative width from "*" adds no
    // padding.
    if (Width > static_cast<int>(S.size())) {
      std::string Pad(Width - S.size(), ' ');
      S = Left ? S + Pad : Pad + S;
    }
    Out += S;
  }
  return Out;
}

// ---- Files ------------------------------------------------------------------------
namespace {
size_t LastDelim(const std::string& S) {
  size_t P = S.find_last_of("/\\");
  return P;
}
} // namespace

std::string ExtractFilePath(const std::string& FileName) {
  size_t P = LastDelim(FileName);
  return P == std::string::npos ? "" : FileName.substr(0, P + 1);
}
std::string ExtractFileDir(const std::string& FileName) {
  size_t P = LastDelim(FileName);
  if (P == std::string::npos) return "";
  // Drops the separator, giving "/usr" for "/usr/x". For "/x" the separator is at 0 and is kept,
  // since it is the root itself.
  if (P > 0) return FileName.substr(0, P);
  return FileName.substr(0, 1);
}
std::string ExtractFileName(const std::string& FileName) {
  size_t P = LastDelim(FileName);
  return P == std::string::npos ? FileName : FileName.substr(P + 1);
}
std::string ExtractFileExt(const std::string& FileName) {
  // Looking for dots and separators together keeps a dot in a directory name from counting:
  // "a.b/c" stops at the slash and has no extension.
  size_t P = FileName.find_last_of("./\\");
  if (P == std::string::npos || FileName[P] != '.') return "";
  return FileName.substr(P);
}
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext) {
  size_t P = FileName.find_last_of("./\\");
  if (P == std::string::npos || FileName[P] != '.') return FileName + Ext;
  // Ext brings its own dot, and an empty Ext removes the extension.
  return FileName.substr(0, P) + Ext;
}
std::string IncludeTrailingPathDelimiter(const std::string& S) {
  if (!S.empty() && IsPathDelimiter(S.back())) return S;
  return S + PathDelim;
}
std::string ExcludeTrailingPathDelimiter(const std::string& S) {
  std::string R = S;
  // A single separator stays, because removing it would turn the root into an empty name.
  if (R.size() > 1 && IsPathDelimiter(R.back())) R.pop_back();
  return R;
}
std::string GetCurrentDir() {
  char Buf[PATH_MAX];
  return getcwd(Buf, sizeof Buf) ? std::string(Buf) : std::string();
}
// Works on the text alone, so the path need not exist and symbolic links are not resolved.
// "/a/./b/../c/" collects a and b, drops b at "..", adds c and gives "/a/c/".
std::string ExpandFileName(const std::string& FileName) {
  std::string S = FileName;
  for (char& C : S)
    if (C == '\\') C = '/';
  if (S.empty() || S[0] != '/') S = IncludeTrailingPathDelimiter(GetCurrentDir()) + S;
  // Collapse "." and ".." components.
  std::vector<std::string> Parts;
  size_t Pos = 1;
  while (Pos <= S.size()) {
    size_t E = S.find('/', Pos);
    if (E == std::string::npos) E = S.size();
    std::string Part = S.substr(Pos, E - Pos);
    if (Part == "..") {
      // A ".." above the root has nothing to remove and is ignored.
      if (!Parts.empty()) Parts.pop_back();
    } else if (!Part.empty() && Part != ".") {
      Parts.push_back(Part);
    }
    Pos = E + 1;
  }
  std::string R;
  for (const auto& P : Parts) R += "/" + P;
  if (R.empty()) R = "/";
  // A trailing slash is lost in the split, so it is put back when the input had one.
  if (S.size() > 1 && S.back() == '/' && R != "/") R += '/';
  return R;
}
bool FileExists(const std::string& FileName) {
  struct stat St;
  // Everything that exists and is not a directory counts, devices included; stat follows symbolic
  // links.
  return stat(FileName.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}
bool DirectoryExists(const std::string& Dir) {
  struct stat St;
  return stat(Dir.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}
bool ForceDirectories(const std::string& Dir) {
  std::string D = ExcludeTrailingPathDelimiter(Dir);
  if (D.empty()) return false;
  if (DirectoryExists(D)) return true;
  std::string Parent = ExtractFileDir(D);
  // Creates missing parents first. The recursion ends at an existing directory, at a relative name
  // without a parent, or at the root, which is its own parent.
  if (!Parent.empty() && Parent != D && !ForceDirectories(Parent)) return false;
  // EEXIST counts as success, since another process may create the directory after the check
  // above.
  return mkdir(D.c_str(), 0777) == 0 || errno == EEXIST;
}
bool DeleteFile(const std::string& FileName) { return unlink(FileName.c_str()) == 0; }
bool RenameFile(const std::string& OldName, const std::string& NewName) {
  return rename(OldName.c_str(), NewName.c_str()) == 0;
}
int64_t FileSizeOf(const std::string& FileName) {
  struct stat St;
  // -1 marks a failed lookup, as 0 is the size of an empty file.
  if (stat(FileName.c_str(), &St) != 0) return -1;
  return St.st_size;
}
