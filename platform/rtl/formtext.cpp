// Component images: binary reader and writer of the value tree, form text writer and parser,
// resource wrapping.
#include "rtl/formtext.h"

#include "rtl/codepage.h"
#include "rtl/extended.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace qx::rtl {

// Converts component images between their binary form, their text form and a value tree. The
// binary reader (TImageCursor with the Read...Into functions) and the text parser (TFormParser
// feeding TTextToTree) both build a TImageObject, and the WriteObjectTo and WriteObjectText
// families walk it to give bytes or text. The public functions at the end chain these halves, so a
// conversion passes through the tree. Readers and writers recurse between objects, properties and
// values; the two that read input stop at MaxImageNesting. Bad input ends in EFormImageError, or
// in EFormTextError, which adds the line number, for text.
EFormTextError::EFormTextError(const std::string& Msg, int L)
    : EFormImageError("Line " + std::to_string(L) + ": " + Msg), Line(L) {}

// Compares the fields whatever Type says, so the encoding counts as well as the value: 5 held as
// vaInt8 differs from 5 held as vaInt16.
bool TImageValue::operator==(const TImageValue& O) const {
  return Type == O.Type && Int == O.Int && Bytes == O.Bytes && Set == O.Set && List == O.List && Items == O.Items &&
         Component == O.Component;
}

// ChildPos takes part only when the flag is set. Flags are compared first, so testing this side's
// flag is enough for both objects.
bool TImageObject::operator==(const TImageObject& O) const {
  return Flags == O.Flags && (!(Flags & ffChildPos) || ChildPos == O.ChildPos) && ClassName == O.ClassName &&
         Name == O.Name && Props == O.Props && Children == O.Children;
}

// ---------------------------------------------------------------------------------------------
// Numbers

std::string EncodeExtended(long double V) {
  // The ten bytes are a 64-bit mantissa, low byte first, then 15 exponent bits with the sign on
  // top. Where long double already has that layout its first ten bytes are copied; the remaining
  // bytes of the type are padding and stay out of the image.
  unsigned char B[10] = {};
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  std::memcpy(B, &V, 10);
#else
  uint16_t SignExp = std::signbit(V) ? 0x8000 : 0;
  uint64_t Mant = 0;
  long double A = std::fabs(V);
  if (std::isnan(V)) {
    SignExp |= 0x7FFF;
    // The mantissa of this format stores its leading 1 explicitly. Infinity therefore has just the
    // top bit set, and a NaN needs at least one more bit below it to be told apart.
    Mant = 0xC000000000000000ull;
  } else if (std::isinf(V)) {
    SignExp |= 0x7FFF;
    Mant = 0x8000000000000000ull;
  } else if (A != 0) {
    int E = 0;
    // frexp gives a fraction in [0.5, 1), while the format counts its mantissa from 1, hence the E
    // - 1 below. For 1.0, M is 0.5 and E is 1: the mantissa becomes 0x8000000000000000 and the
    // exponent field 16383, or 0x3FFF.
    long double M = std::frexp(A, &E); // [0.5, 1)
    Mant = static_cast<uint64_t>(std::ldexp(M, 64));
    SignExp |= static_cast<uint16_t>(E - 1 + 16383);
  }
  for (int I = 0; I < 8; ++I) B[I] = static_cast<unsigned char>(Mant >> (8 * I));
  B[8] = static_cast<unsigned char>(SignExp);
  B[9] = static_cast<unsigned char>(SignExp >> 8);
#endif
  return std::string(reinterpret_cast<char*>(B), 10);
}

long double DecodeExtended(const std::string& Raw) {
  // A value of the wrong length reads as 0 here and raises nothing; the binary writer is stricter
  // and refuses it in CheckSize.
  if (Raw.size() != 10) return 0;
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  long double V = 0;
  std::memcpy(&V, Raw.data(), 10);
  return V;
#else
  uint64_t Mant = 0;
  for (int I = 0; I < 8; ++I) Mant |= uint64_t(static_cast<unsigned char>(Raw[I])) << (8 * I);
  unsigned SignExp = static_cast<unsigned char>(Raw[8]) | (static_cast<unsigned char>(Raw[9]) << 8);
  bool Neg = SignExp & 0x8000;
  int Exp = SignExp & 0x7FFF;
  long double V;
  // The shift drops the explicit leading bit, so what is left is nonzero for a NaN only. For
  // finite values the mantissa is an integer scaled by 2^63, which is why 63 is taken off the
  // exponent; an exponent field of 0 is scaled as if it were 1, as denormals require.
  if (Exp == 0x7FFF)
    V = (Mant << 1) ? NAN : INFINITY;
  else
    V = std::ldexp(static_cast<long double>(Mant), (Exp ? Exp : 1) - 16383 - 63);
  return Neg ? -V : V;
#endif
}

// Picks the narrowest type that holds V: 127 becomes vaInt8, 128 becomes vaInt16 and 40000 becomes
// vaInt32. WriteIntTo relies on such a fit, since it writes just as many bytes as the type names.
TImageValue MakeIntValue(int64_t V) {
  TImageValue R;
  R.Int = V;
  if (V >= -128 && V <= 127)
    R.Type = vaInt8;
  else if (V >= -32768 && V <= 32767)
    R.Type = vaInt16;
  else if (V >= INT32_MIN && V <= INT32_MAX)
    R.Type = vaInt32;
  else
    R.Type = vaInt64;
  return R;
}

TImageValue MakeExtendedValue(long double V) {
  TImageValue R;
  R.Type = vaExtended;
  R.Bytes = EncodeExtended(V);
  return R;
}

long double ExtendedValue(const TImageValue& V) { return DecodeExtended(V.Bytes); }

namespace {

// Decimal text in the general style of the class library from significant digits and the
// power of ten of the first: fixed notation for exponents -5..14, else mantissa "E" exponent.
std::string LayOutDecimal(bool Neg, const std::string& Dig, int Exp) {
  // Exp is the power of ten of the first digit. Digits "125" with Exp -2 give 0.0125, "15" with
  // Exp 3 give 1500.0, "12345" with Exp 1 give 12.345, and "15" with Exp 20 give 1.5E20.
  std::string Out;
  if (Dig == "0") {
    Out = "0.0";
  } else if (Exp >= -5 && Exp < 15) {
    if (Exp < 0) {
      Out = "0." + std::string(-Exp - 1, '0') + Dig;
    } else if (static_cast<int>(Dig.size()) <= Exp + 1) {
      // A whole number keeps a decimal point so that it reads back as a float.
      Out = Dig + std::string(Exp + 1 - Dig.size(), '0') + ".0";
    } else {
      Out = Dig.substr(0, Exp + 1) + "." + Dig.substr(Exp + 1);
    }
  } else {
    Out = Dig.substr(0, 1);
    if (Dig.size() > 1) Out += "." + Dig.substr(1);
    Out += "E" + std::to_string(Exp);
  }
  return Neg ? "-" + Out : Out;
}

// A double or single with Digits significant digits, trailing zeros removed.
std::string FormatDecimal(double V, int Digits) {
  if (std::isnan(V)) return "NAN";
  if (std::isinf(V)) return V < 0 ? "-INF" : "INF";
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%.*e", Digits - 1, V);
  // Buf: [-]d.ddddde[+-]xx
  std::string S(Buf);
  bool Neg = S[0] == '-';
  if (Neg) S.erase(0, 1);
  size_t EPos = S.find('e');
  int Exp = std::atoi(S.c_str() + EPos + 1);
  std::string Dig;
  for (size_t I = 0; I < EPos; ++I)
    if (S[I] != '.') Dig += S[I];
  while (Dig.size() > 1 && Dig.back() == '0') Dig.pop_back();
  return LayOutDecimal(Neg, Dig, Exp);
}

// Shortest text that reads back to the same double.
std::string FormatDouble(double V) {
  // A NaN never equals itself, so the read-back test in the loop could not succeed for it;
  // non-finite values are sent away first.
  if (!std::isfinite(V)) return FormatDecimal(V, 17);
  // Tries one digit more each time until the text reads back equal, so 0.1 stops at "0.1" and does
  // not print its binary tail. Seventeen significant digits are enough to identify a double.
  for (int P = 1; P <= 17; ++P) {
    std::string S = FormatDecimal(V, P);
    if (std::strtod(S.c_str(), nullptr) == V) return S;
  }
  return FormatDecimal(V, 17);
}

// Works like FormatDouble, but reads back with strtof: 0.1f widened to double is not the double
// 0.1, yet "0.1" is enough to recover the single. Nine digits suffice for this type.
std::string FormatSingle(float V) {
  if (!std::isfinite(V)) return FormatDecimal(V, 9);
  for (int P = 1; P <= 9; ++P) {
    std::string S = FormatDecimal(V, P);
    if (std::strtof(S.c_str(), nullptr) == V) return S;
  }
  return FormatDecimal(V, 9);
}

// An extended as the fewest digits that read back to the same bits (decimal text is parsed
// to extended precision directly, never through a double).
std::string FormatExtended(const std::string& Raw) {
  if (ExtendedIsSpecial(Raw)) return FormatDecimal(static_cast<double>(DecodeExtended(Raw)), 18);
  TDecimalDigits D = ShortestExtendedDigits(Raw);
  return LayOutDecimal(D.Negative, D.Digits, D.Exp);
}

// Copies the value in the machine's own byte order, which equals the order of the image on a
// little-endian machine. FromRaw is the reverse.
template <typename T>
std::string RawOf(T V) {
  std::string R(sizeof(T), '\0');
  std::memcpy(R.data(), &V, sizeof(T));
  return R;
}

template <typename T>
T FromRaw(const std::string& R) {
  // A size that does not match leaves the value at zero, so the text writer prints 0.0 for such a
  // float.
  T V{};
  if (R.size() == sizeof(T)) std::memcpy(&V, R.data(), sizeof(T));
  return V;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 helpers

// Decoding, validity and encoding follow the UTF-8 rules of the code pages unit.

// UTF-16LE bytes -> UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(const std::string& W) {
  std::string Out;
  size_t N = W.size() / 2;
  auto At = [&](size_t K) {
    return static_cast<uint32_t>(static_cast<unsigned char>(W[2 * K]) |
                                 (static_cast<unsigned char>(W[2 * K + 1]) << 8));
  };
  for (size_t I = 0; I < N; ++I) {
    uint32_t C = At(I);
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < N && At(I + 1) >= 0xDC00 && At(I + 1) <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (At(I + 1) - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    AppendUtf8(Out, C);
  }
  return Out;
}

void AppendUtf16(std::string& Out, uint32_t Cp) {
  auto Put = [&](uint32_t U) {
    Out += static_cast<char>(U & 0xFF);
    Out += static_cast<char>(U >> 8);
  };
  // Code points past 16 bits are split into two surrogates: 0x1F600 less 0x10000 is 0xF600, giving
  // D83D and DE00. A lone surrogate value passes through Put unchanged, so pairs written as two
  // #codes come back as the same two units.
  if (Cp >= 0x10000) {
    Cp -= 0x10000;
    Put(0xD800 + (Cp >> 10));
    Put(0xDC00 + (Cp & 0x3FF));
  } else {
    Put(Cp);
  }
}

// ---------------------------------------------------------------------------------------------
// Binary reader

class TImageCursor {
 public:
  // Keeps a reference to the bytes, not a copy, so the string must outlive the cursor.
  explicit TImageCursor(const std::string& B) : Buf(B) {}

  [[noreturn]] void Fail(const std::string& What) const {
    throw EFormImageError("Invalid stream format: " + What + " at offset " + std::to_string(Pos));
  }
  void Need(size_t N) const {
    // Compares against what is left instead of adding N to Pos, so a huge length from the image
    // cannot wrap around. This depends on Pos never being larger than Buf.size(); the reading
    // methods keep that by calling Need before they move.
    if (N > Buf.size() - Pos) Fail("unexpected end of image");
  }
  uint8_t Byte() {
    Need(1);
    return static_cast<uint8_t>(Buf[Pos++]);
  }
  uint8_t Peek() const {
    Need(1);
    return static_cast<uint8_t>(Buf[Pos]);
  }
  std::string Take(size_t N) {
    Need(N);
    std::string R = Buf.substr(Pos, N);
    Pos += N;
    return R;
  }
  uint64_t Uint(int N) {
    Need(N);
    uint64_t V = 0;
    // Multi-byte numbers are put together low byte first, whatever the order of the machine: bytes
    // 2C 01 give 300. The result is unsigned; ReadIntInto adds the sign.
    for (int I = 0; I < N; ++I) V |= uint64_t(static_cast<uint8_t>(Buf[Pos + I])) << (8 * I);
    Pos += N;
    return V;
  }
  std::string ShortStr() { return Take(Byte()); }
  size_t Remaining() const { return Buf.size() - Pos; }

  const std::string& Buf;
  size_t Pos = 0;
};

void ReadValueInto(TImageCursor& C, TImageValue& V, int Depth);
void ReadObjectInto(TImageCursor& C, TImageObject& O, int Depth);

bool IsIdentChar(char Ch, bool First) {
  return Ch == '_' || (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z') || (!First && Ch >= '0' && Ch <= '9');
}

// Whether a list element is a whole component record: a class name and a component name that
// are identifiers, then its properties and children read to their ends. Any value of the
// ordinary kinds fails one of these long before.
bool ReadComponentInList(TImageCursor& C, TImageValue& V, int Depth) {
  // A component in a list has no type byte ahead of it, so it can be recognized only by trying.
  // The cheap look at the two names works on absolute offsets and does not move Pos; only then is
  // the record read for real, and a failure puts Pos back so that the caller can read the element
  // as an ordinary value.
  const size_t Start = C.Pos;
  try {
    uint8_t B = C.Peek();
    size_t NamePos = Start + ((B & 0xF0) == 0xF0 ? 1 : 0);
    // NamePos allows for a one-byte prefix. With ffChildPos an integer would stand between the
    // prefix and the class name, so the offset would be wrong.
    if ((B & 0xF0) == 0xF0 && (B & ffChildPos)) return false;
    // Returns the length of the name with its length byte, or 0 when the bytes are not an
    // identifier. An allowed empty name therefore gives 1, which keeps it distinct from a refusal.
    auto Ident = [&](size_t At, bool MayBeEmpty) {
      if (At >= C.Buf.size()) return size_t(0);
      const size_t L = static_cast<uint8_t>(C.Buf[At]);
      if ((L == 0 && !MayBeEmpty) || L > 63 || At + 1 + L > C.Buf.size()) return size_t(0);
      for (size_t I = 0; I < L; ++I)
        if (!IsIdentChar(C.Buf[At + 1 + I], I == 0)) return size_t(0);
      return L + 1;
    };
    const size_t ClassLen = Ident(NamePos, false);
    if (!ClassLen || !Ident(NamePos + ClassLen, true)) return false;
    // The record is read into a separate value and moved to V only when complete, so a failed
    // attempt leaves no half-read component in the caller's list element.
    TImageValue R;
    R.Type = vaComponent;
    R.Component.emplace_back();
    ReadObjectInto(C, R.Component.back(), Depth + 1);
    V = std::move(R);
    return true;
  } catch (const EFormImageError&) {
    C.Pos = Start;
    return false;
  }
}

void ReadIntInto(TImageCursor& C, TValueType T, TImageValue& V) {
  V.Type = T;
  switch (T) {
    // The signed casts restore negative numbers: the byte 0xFF becomes -1 and not 255.
    case vaInt8: V.Int = static_cast<int8_t>(C.Uint(1)); break;
    case vaInt16: V.Int = static_cast<int16_t>(C.Uint(2)); break;
    case vaInt32: V.Int = static_cast<int32_t>(C.Uint(4)); break;
    case vaInt64: V.Int = static_cast<int64_t>(C.Uint(8)); break;
    default: C.Fail("integer expected");
  }
}

void ReadPropsInto(TImageCursor& C, std::vector<TImageProperty>& Props, int Depth) {
  // A zero byte ends the properties. It cannot be confused with a property, since it would be the
  // length of an empty name, which WritePropsTo refuses.
  while (C.Peek() != 0) {
    TImageProperty P;
    P.Name = C.ShortStr();
    ReadValueInto(C, P.Value, Depth);
    Props.push_back(std::move(P));
  }
  C.Byte();
}

void ReadValueInto(TImageCursor& C, TImageValue& V, int Depth) {
  // Depth comes from nested input, so this check is what keeps crafted or damaged nesting from
  // using up the stack.
  if (Depth > MaxImageNesting) C.Fail("nesting too deep");
  auto T = static_cast<TValueType>(C.Byte());
  V.Type = T;
  switch (T) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
      while (C.Peek() != 0) {
        V.List.emplace_back();
        // The component test has to come first, because the first byte of an element may be either
        // a type or the length of a class name. On failure Pos is back at the element and
        // V.List.back() is still fresh.
        if (ReadComponentInList(C, V.List.back(), Depth + 1)) continue;
        ReadValueInto(C, V.List.back(), Depth + 1);
      }
      C.Byte();
      break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: ReadIntInto(C, T, V); break;
    case vaExtended: V.Bytes = C.Take(10); break;
    case vaSingle: V.Bytes = C.Take(4); break;
    case vaDate: V.Bytes = C.Take(8); break;
    case vaCurrency: V.Int = static_cast<int64_t>(C.Uint(8)); break;
    case vaString:
    case vaIdent: V.Bytes = C.ShortStr(); break;
    case vaLString:
    case vaUTF8String:
    // The length is a count of bytes here. Take checks it against the remaining input before it
    // copies, so a false length fails without a large allocation.
    case vaBinary: V.Bytes = C.Take(C.Uint(4)); break;
    case vaWString: {
      uint64_t N = C.Uint(4);
      // N counts 16-bit units, so 3 characters take 6 bytes. Dividing the remainder, and not
      // multiplying N, keeps the test right where N * 2 would not fit a size_t.
      if (N > C.Remaining() / 2) C.Fail("unexpected end of image");
      V.Bytes = C.Take(N * 2);
      break;
    }
    case vaSet:
      for (;;) {
        std::string S = C.ShortStr();
        // The empty string is the end mark of a set, which is why the writer refuses an empty
        // element.
        if (S.empty()) break;
        V.Set.push_back(std::move(S));
      }
      break;
    case vaCollection:
      while (C.Peek() != 0) {
        TImageItem It;
        uint8_t K = C.Peek();
        // An integer ahead of the item is its optional order number. The item itself then starts
        // with vaList, holds properties up to their own zero byte, and the collection ends with
        // one more zero.
        if (K == vaInt8 || K == vaInt16 || K == vaInt32 || K == vaInt64) {
          It.HasOrder = true;
          ReadIntInto(C, static_cast<TValueType>(C.Byte()), It.Order);
        }
        if (C.Byte() != vaList) C.Fail("collection item expected");
        ReadPropsInto(C, It.Props, Depth + 1);
        V.Items.push_back(std::move(It));
      }
      C.Byte();
      break;
    default: C.Fail("unknown value type " + std::to_string(static_cast<int>(T)));
  }
}

void ReadObjectInto(TImageCursor& C, TImageObject& O, int Depth) {
  if (Depth > MaxImageNesting) C.Fail("nesting too deep");
  uint8_t B = C.Peek();
  // A first byte of 0xF0 or more is a prefix with the flags in its low four bits; a smaller one is
  // already the length of the class name and is left for ShortStr. With ffChildPos set, a typed
  // integer follows the prefix.
  if ((B & 0xF0) == 0xF0) {
    C.Byte();
    O.Flags = B & 0x0F;
    if (O.Flags & ffChildPos) {
      uint8_t T = C.Byte();
      ReadIntInto(C, static_cast<TValueType>(T), O.ChildPos);
    }
  }
  O.ClassName = C.ShortStr();
  O.Name = C.ShortStr();
  if (O.ClassName.empty()) C.Fail("empty class name");
  ReadPropsInto(C, O.Props, Depth);
  // Children follow the properties and end with a zero of their own, so an object with neither
  // ends in two zero bytes. A child starts with a prefix or a nonzero name length, so its first
  // byte is not taken for the end.
  while (C.Peek() != 0) {
    // The child is read in place in O.Children, and its recursion adds only to its own vectors, so
    // the reference from back() stays valid during the call.
    O.Children.emplace_back();
    ReadObjectInto(C, O.Children.back(), Depth + 1);
  }
  C.Byte();
}

// ---------------------------------------------------------------------------------------------
// Binary writer

class TImageOut {
 public:
  std::string Buf;
  void Byte(uint8_t B) { Buf += static_cast<char>(B); }
  void Uint(uint64_t V, int N) {
    for (int I = 0; I < N; ++I) Byte(static_cast<uint8_t>(V >> (8 * I)));
  }
  void ShortStr(const std::string& S) {
    // The length has one byte, so 255 is the limit; a longer name would be written with a wrong
    // length and shift what follows it.
    if (S.size() > 255) throw EFormImageError("Name too long for a component image: " + S.substr(0, 40));
    Byte(static_cast<uint8_t>(S.size()));
    Buf += S;
  }
};

void WriteValueTo(TImageOut& W, const TImageValue& V);
void WriteObjectTo(TImageOut& W, const TImageObject& O);

// Writes the type and as many low bytes as it names, with no range check. The type must fit the
// value: 300 marked vaInt8 would go out as 0x2C and read back as 44.
void WriteIntTo(TImageOut& W, const TImageValue& V) {
  W.Byte(V.Type);
  switch (V.Type) {
    case vaInt8: W.Uint(static_cast<uint64_t>(V.Int), 1); break;
    case vaInt16: W.Uint(static_cast<uint64_t>(V.Int), 2); break;
    case vaInt32: W.Uint(static_cast<uint64_t>(V.Int), 4); break;
    case vaInt64: W.Uint(static_cast<uint64_t>(V.Int), 8); break;
    default: throw EFormImageError("integer value expected");
  }
}

void WritePropsTo(TImageOut& W, const std::vector<TImageProperty>& Props) {
  for (const auto& P : Props) {
    // An empty name would be written as a zero byte, which the reader takes as the end of the
    // properties.
    if (P.Name.empty()) throw EFormImageError("empty property name");
    W.ShortStr(P.Name);
    WriteValueTo(W, P.Value);
  }
  W.Byte(0);
}

void CheckSize(const std::string& Raw, size_t N) {
  if (Raw.size() != N) throw EFormImageError("float value of wrong size");
}

void WriteValueTo(TImageOut& W, const TImageValue& V) {
  switch (V.Type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: WriteIntTo(W, V); return;
    default: break;
  }
  // This case must come before the type byte is written: a component stands in the image as a bare
  // object record, the form that ReadComponentInList recognizes.
  if (V.Type == vaComponent) {
    if (V.Component.size() != 1) throw EFormImageError("A component value holds one record");
    return WriteObjectTo(W, V.Component.front());
  }
  W.Byte(V.Type);
  switch (V.Type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
      for (const auto& E : V.List) {
        // The text side keeps the same rule: inside a list, ParseValue reads the word Null as a
        // plain identifier.
        if (E.Type == vaNull) throw EFormImageError("Null cannot stand in a list");
        WriteValueTo(W, E);
      }
      W.Byte(0);
      break;
    case vaExtended:
      CheckSize(V.Bytes, 10);
      W.Buf += V.Bytes;
      break;
    case vaSingle:
      CheckSize(V.Bytes, 4);
      W.Buf += V.Bytes;
      break;
    case vaDate:
      CheckSize(V.Bytes, 8);
      W.Buf += V.Bytes;
      break;
    case vaCurrency: W.Uint(static_cast<uint64_t>(V.Int), 8); break;
    case vaString:
    case vaIdent: W.ShortStr(V.Bytes); break;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
      W.Uint(V.Bytes.size(), 4);
      W.Buf += V.Bytes;
      break;
    case vaWString:
      // The count is in 16-bit units. An odd last byte is dropped so that count and data agree: 5
      // bytes are written as a count of 2 and 4 bytes.
      W.Uint(V.Bytes.size() / 2, 4);
      W.Buf += V.Bytes.substr(0, V.Bytes.size() & ~size_t(1));
      break;
    case vaSet:
      for (const auto& S : V.Set) {
        if (S.empty()) throw EFormImageError("empty set element");
        W.ShortStr(S);
      }
      W.Byte(0);
      break;
    case vaCollection:
      for (const auto& It : V.Items) {
        if (It.HasOrder) WriteIntTo(W, It.Order);
        W.Byte(vaList);
        WritePropsTo(W, It.Props);
      }
      W.Byte(0);
      break;
    default: throw EFormImageError("unknown value type " + std::to_string(static_cast<int>(V.Type)));
  }
}

void WriteObjectTo(TImageOut& W, const TImageObject& O) {
  // A class name of 240 bytes or more would read as a prefix: it gets an empty prefix first.
  if (O.Flags || O.ClassName.size() >= 0xF0) {
    W.Byte(0xF0 | (O.Flags & 0x0F));
    // ReadObjectInto expects the position between the prefix and the class name, so this order is
    // fixed. ChildPos must have an integer type, otherwise WriteIntTo throws.
    if (O.Flags & ffChildPos) WriteIntTo(W, O.ChildPos);
  }
  // Without a prefix, the zero length of an empty class name would look to the parent like the end
  // of its children.
  if (O.ClassName.empty()) throw EFormImageError("empty class name");
  W.ShortStr(O.ClassName);
  W.ShortStr(O.Name);
  WritePropsTo(W, O.Props);
  for (const auto& Ch : O.Children) WriteObjectTo(W, Ch);
  W.Byte(0);
}

// ---------------------------------------------------------------------------------------------
// Text writer

constexpr int LineLength = 64;

class TTextOut {
 public:
  std::string Out;
  int Level = 0;
  // Two spaces a level. NewLine uses it too, so code that has just called NewLine must not indent
  // again.
  void Indent() { Out.append(2 * Level, ' '); }
  void NewLine() {
    Out += "\r\n";
    Indent();
  }
  void Str(const std::string& S) { Out += S; }
};

// One character of a string value for the text form: either printable (written inside quotes)
// or a #code.
struct TTextChar {
  // Raw is filled for printable characters only; the others are written from Code.
  bool Printable;
  uint32_t Code;
  std::string Raw;
};

// Cuts the value into the units that WriteStringText counts and breaks between, so a UTF-8
// sequence is not split over two lines. A quote counts as unprintable and is written as a code:
// It's becomes 'It'#39's'.
std::vector<TTextChar> SplitForText(const TImageValue& V) {
  std::vector<TTextChar> R;
  const std::string& S = V.Bytes;
  if (V.Type == vaWString) {
    for (size_t I = 0; I + 1 < S.size(); I += 2) {
      uint32_t C = static_cast<unsigned char>(S[I]) | (static_cast<unsigned char>(S[I + 1]) << 8);
      // Wide units outside printable ASCII go out as #codes, a surrogate pair as two of them.
      // Codes above 255 are what makes StringFromUnits choose a wide string again.
      bool P = C >= 32 && C < 127 && C != '\'';
      R.push_back({P, C, P ? std::string(1, static_cast<char>(C)) : std::string()});
    }
    return R;
  }
  bool Utf8 = V.Type == vaUTF8String;
  for (size_t I = 0; I < S.size();) {
    auto B = static_cast<unsigned char>(S[I]);
    if (Utf8 && B >= 0x80) {
      uint32_t Cp;
      int N = DecodeUtf8At(S, I, Cp);
      // Code points from 0xA0 up are written literally. Those from 0x80 to 0x9F are control
      // characters and become codes, and a byte that is not valid UTF-8 falls through to be
      // written as a code by itself.
      if (N && Cp >= 0xA0) {
        R.push_back({true, Cp, S.substr(I, N)});
        I += N;
        continue;
      }
      if (N) {
        R.push_back({false, Cp, {}});
        I += N;
        continue;
      }
    }
    bool P = B >= 32 && B < 127 && B != '\'';
    R.push_back({P, B, P ? std::string(1, static_cast<char>(B)) : std::string()});
    ++I;
  }
  return R;
}

void WriteStringText(TTextOut& T, const TImageValue& V) {
  std::vector<TTextChar> Cs = SplitForText(V);
  size_t L = Cs.size();
  if (L == 0) {
    T.Str("''");
    return;
  }
  ++T.Level;
  if (L > LineLength) T.NewLine();
  size_t I = 0, K = 0;
  // Quoted runs and codes follow each other with nothing between them; " +" appears only where a
  // line is broken. A string of 100 printable characters starts on a new line with 64 of them,
  // then " +", then the other 36. Exactly 64 stay on the property's line, since the break needs a
  // character still to come.
  while (I < L) {
    bool Break = false;
    if (Cs[I].Printable) {
      T.Str("'");
      do {
        T.Str(Cs[I].Raw);
        ++I;
      } while (I < L && Cs[I].Printable && I - K < LineLength);
      T.Str("'");
    } else {
      T.Str("#" + std::to_string(Cs[I].Code));
      ++I;
    }
    if (I - K >= LineLength) Break = true;
    if (Break && I < L) {
      T.Str(" +");
      T.NewLine();
      K = I;
    }
  }
  --T.Level;
}

void WriteValueText(TTextOut& T, const TImageValue& V);
void WriteObjectText(TTextOut& T, const TImageObject& O, bool InList = false);

void WritePropsText(TTextOut& T, const std::vector<TImageProperty>& Props) {
  for (const auto& P : Props) {
    T.Indent();
    T.Str(P.Name + " = ");
    WriteValueText(T, P.Value);
    T.Str("\r\n");
  }
}

void WriteValueText(TTextOut& T, const TImageValue& V) {
  switch (V.Type) {
    case vaNull: T.Str("Null"); break;
    case vaFalse: T.Str("False"); break;
    case vaTrue: T.Str("True"); break;
    case vaNil: T.Str("nil"); break;
    case vaIdent: T.Str(V.Bytes); break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: T.Str(std::to_string(V.Int)); break;
    case vaExtended: T.Str(FormatExtended(V.Bytes)); break;
    // The suffix letter keeps the type: without the "s", 1.5 would be parsed as an extended. The
    // "d" and "c" below do the same for dates and currency.
    case vaSingle: T.Str(FormatSingle(FromRaw<float>(V.Bytes)) + "s"); break;
    case vaDate: T.Str(FormatDouble(FromRaw<double>(V.Bytes)) + "d"); break;
    // The stored integer is printed as it is, with no scaling, and FloatValue turns it back into
    // the same integer.
    case vaCurrency: T.Str(std::to_string(V.Int) + "c"); break;
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString: WriteStringText(T, V); break;
    case vaBinary: {
      static const char Hex[] = "0123456789ABCDEF";
      T.Str("{");
      ++T.Level;
      // From 32 bytes up the digits start on a line of their own, 32 bytes to a line; a shorter
      // value stays on the line of the brace.
      bool Multi = V.Bytes.size() >= 32;
      for (size_t I = 0; I < V.Bytes.size(); I += 32) {
        if (Multi) T.NewLine();
        for (size_t J = I; J < I + 32 && J < V.Bytes.size(); ++J) {
          auto B = static_cast<unsigned char>(V.Bytes[J]);
          T.Out += Hex[B >> 4];
          T.Out += Hex[B & 15];
        }
      }
      --T.Level;
      T.Str("}");
      break;
    }
    case vaSet: {
      T.Str("[");
      for (size_t I = 0; I < V.Set.size(); ++I) T.Str((I ? ", " : "") + V.Set[I]);
      T.Str("]");
      break;
    }
    case vaList:
      T.Str("(");
      ++T.Level;
      for (const auto& E : V.List) {
        T.NewLine();
        // A component element goes straight to WriteObjectText with InList set, since NewLine has
        // already indented. Elsewhere vaComponent has no text form and ends in the default case.
        if (E.Type == vaComponent && E.Component.size() == 1)
          WriteObjectText(T, E.Component.front(), true);
        else
          WriteValueText(T, E);
      }
      --T.Level;
      T.Str(")");
      break;
    case vaCollection:
      T.Str("<");
      ++T.Level;
      for (const auto& It : V.Items) {
        T.NewLine();
        T.Str("item");
        if (It.HasOrder) T.Str(" [" + std::to_string(It.Order.Int) + "]");
        T.Str("\r\n");
        ++T.Level;
        WritePropsText(T, It.Props);
        --T.Level;
        T.Indent();
        T.Str("end");
      }
      --T.Level;
      T.Str(">");
      break;
    default: throw EFormImageError("unknown value type " + std::to_string(static_cast<int>(V.Type)));
  }
}

void WriteObjectText(TTextOut& T, const TImageObject& O, bool InList) {
  if (!InList) T.Indent();
  // ffInherited is tested first, so an object with both flags is written as inherited.
  if (O.Flags & ffInherited)
    T.Str("inherited ");
  else if (O.Flags & ffInline)
    T.Str("inline ");
  else
    T.Str("object ");
  if (!O.Name.empty()) T.Str(O.Name + ": ");
  T.Str(O.ClassName);
  if (O.Flags & ffChildPos) T.Str(" [" + std::to_string(O.ChildPos.Int) + "]");
  T.Str("\r\n");
  ++T.Level;
  WritePropsText(T, O.Props);
  for (const auto& Ch : O.Children) WriteObjectText(T, Ch);
  --T.Level;
  T.Indent();
  // In a list the line end is left to what comes next, either NewLine or the closing parenthesis.
  T.Str(InList ? "end" : "end\r\n");
}

// ---------------------------------------------------------------------------------------------
// Text parser

enum class TTok { End, Symbol, Integer, Float, String, Char };

struct TToken {
  TTok Kind = TTok::End;
  std::string Text;   // symbol, number text, or the character
  char FloatType = 0; // 's', 'c', 'd' suffix of a number
  int64_t IntVal = 0;
  // String: code units in order; Raw marks characters that stood literally inside quotes.
  std::vector<uint32_t> Units;
  bool HasRawNonAscii = false;
  int Line = 1;
};

// Splits the text into tokens with one token of lookahead: Tok is the current one, and Next
// replaces it. Anything needed from Tok must be copied before Next is called. Src is a reference,
// so the text must outlive the parser.
class TFormParser {
 public:
  explicit TFormParser(const std::string& S) : Src(S) {
    // Steps over a UTF-8 byte order mark, whose bytes would otherwise come out as character tokens
    // ahead of the first word.
    if (Src.compare(0, 3, "\xEF\xBB\xBF") == 0) Pos = 3;
    Next();
  }

  [[noreturn]] void Error(const std::string& Msg) const { throw EFormTextError(Msg, Tok.Line); }

  // Letter case is ignored, so "OBJECT" and "object" are the same word.
  bool IsSymbol(const char* S) const { return Tok.Kind == TTok::Symbol && strcasecmp(Tok.Text.c_str(), S) == 0; }
  bool IsChar(char C) const { return Tok.Kind == TTok::Char && Tok.Text[0] == C; }
  void ExpectChar(char C) {
    if (!IsChar(C)) Error(std::string("'") + C + "' expected");
    Next();
  }
  std::string ExpectSymbol() {
    if (Tok.Kind != TTok::Symbol) Error("Identifier expected");
    std::string S = Tok.Text;
    Next();
    return S;
  }

  void Next() {
    SkipBlanks();
    Tok = TToken();
    // The line is taken after the blanks and before the token is read, so an error is reported
    // where the token starts.
    Tok.Line = Line;
    if (Pos >= Src.size()) return;
    char C = Src[Pos];
    if (IsIdentStart(C)) {
      size_t S = Pos;
      while (Pos < Src.size() && IsIdentChar(Src[Pos])) ++Pos;
      Tok.Kind = TTok::Symbol;
      Tok.Text = Src.substr(S, Pos - S);
      return;
    }
    if (C == '\'' || C == '#') {
      ReadString();
      return;
    }
    if (C == '$') {
      size_t S = ++Pos;
      while (Pos < Src.size() && std::isxdigit(static_cast<unsigned char>(Src[Pos]))) ++Pos;
      // Sixteen digits fill 64 bits, so strtoull cannot overflow. The bits are then taken as
      // signed: $FFFFFFFFFFFFFFFF gives -1.
      if (Pos == S || Pos - S > 16) Error("Invalid hexadecimal number");
      Tok.Kind = TTok::Integer;
      Tok.Text = Src.substr(S, Pos - S);
      Tok.IntVal = static_cast<int64_t>(std::strtoull(Tok.Text.c_str(), nullptr, 16));
      return;
    }
    // A sign belongs to a number only when a digit, or a point and a digit, follows it. Otherwise
    // it becomes a character token, which is how the "+" between two pieces of a string gets
    // through.
    if (std::isdigit(static_cast<unsigned char>(C)) ||
        ((C == '-' || C == '+') && Pos + 1 < Src.size() &&
         (std::isdigit(static_cast<unsigned char>(Src[Pos + 1])) ||
          (Src[Pos + 1] == '.' && Pos + 2 < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos + 2])))))) {
      ReadNumber();
      return;
    }
    Tok.Kind = TTok::Char;
    Tok.Text = std::string(1, C);
    ++Pos;
  }

  // Hex digits of a binary value up to the closing brace.
  std::string ReadHexBinary() {
    // Tok is '{' and Pos stands just after it.
    std::string Out;
    // Half holds the first digit of a byte until the second comes, with -1 for none: "4A" gives 4
    // * 16 + 10 = 0x4A. Blanks and line ends are skipped even between the two digits, and a digit
    // left over at the brace is an error. The characters are read directly because Next would
    // split them into numbers and names.
    int Half = -1;
    while (true) {
      if (Pos >= Src.size()) Error("'}' expected");
      char C = Src[Pos++];
      if (C == '}') break;
      if (C == '\n') ++Line;
      if (C == ' ' || C == '\t' || C == '\r' || C == '\n') continue;
      int D = HexDigit(C);
      if (D < 0) Error("Invalid binary value");
      if (Half < 0) {
        Half = D;
      } else {
        Out += static_cast<char>(Half * 16 + D);
        Half = -1;
      }
    }
    if (Half >= 0) Error("Invalid binary value");
    Next();
    return Out;
  }

  TToken Tok;

 private:
  static bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
  static bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }
  static int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
  }

  void SkipBlanks() {
    while (Pos < Src.size()) {
      char C = Src[Pos];
      if (C == '\n') {
        ++Line;
        ++Pos;
      } else if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v') {
        ++Pos;
      } else {
        break;
      }
    }
  }

  void ReadNumber() {
    size_t S = Pos;
    if (Src[Pos] == '-' || Src[Pos] == '+') ++Pos;
    bool IsFloat = false;
    while (Pos < Src.size()) {
      char C = Src[Pos];
      if (std::isdigit(static_cast<unsigned char>(C))) {
        // A point counts only before a digit, and an exponent only when a digit follows it or its
        // sign. In "1.5E-3" the step by two passes "E-" and the inner loop takes the 3.
        ++Pos;
      } else if (C == '.' && !IsFloat && Pos + 1 < Src.size() &&
                 std::isdigit(static_cast<unsigned char>(Src[Pos + 1]))) {
        IsFloat = true;
        ++Pos;
      } else if ((C == 'e' || C == 'E') && Pos + 1 < Src.size() &&
                 (std::isdigit(static_cast<unsigned char>(Src[Pos + 1])) ||
                  ((Src[Pos + 1] == '-' || Src[Pos + 1] == '+') && Pos + 2 < Src.size() &&
                   std::isdigit(static_cast<unsigned char>(Src[Pos + 2]))))) {
        IsFloat = true;
        Pos += 2;
        while (Pos < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos]))) ++Pos;
        break;
      } else {
        break;
      }
    }
    Tok.Text = Src.substr(S, Pos - S);
    if (Pos < Src.size()) {
      char C = static_cast<char>(std::tolower(static_cast<unsigned char>(Src[Pos])));
      // The letter is a type suffix only when the name characters end there. It also makes a float
      // of plain digits, so "5c" is currency, while "5cm" is refused below as an invalid number.
      if ((C == 's' || C == 'c' || C == 'd') && (Pos + 1 >= Src.size() || !IsIdentChar(Src[Pos + 1]))) {
        Tok.FloatType = C;
        IsFloat = true;
        ++Pos;
      }
    }
    if (Pos < Src.size() && IsIdentChar(Src[Pos])) Error("Invalid number");
    if (IsFloat) {
      // Only the text is kept. FloatValue converts it once the type is known, so an extended does
      // not lose digits by passing through a double.
      Tok.Kind = TTok::Float;
      return;
    }
    Tok.Kind = TTok::Integer;
    errno = 0;
    char* End = nullptr;
    long long V = std::strtoll(Tok.Text.c_str(), &End, 10);
    if (errno == ERANGE) Error("Integer out of range: " + Tok.Text);
    Tok.IntVal = V;
  }

  void ReadString() {
    Tok.Kind = TTok::String;
    while (Pos < Src.size()) {
      char C = Src[Pos];
      if (C == '\'') {
        ++Pos;
        while (true) {
          // A quoted piece must close on its own line; longer strings are joined with "+", which
          // ParseValue handles.
          if (Pos >= Src.size() || Src[Pos] == '\n' || Src[Pos] == '\r') Error("Unterminated string");
          char D = Src[Pos];
          if (D == '\'') {
            // Two quotes in a row stand for one quote inside the string, so the next character has
            // to be looked at before the piece is closed.
            if (Pos + 1 < Src.size() && Src[Pos + 1] == '\'') {
              Tok.Units.push_back('\'');
              Pos += 2;
              continue;
            }
            ++Pos;
            break;
          }
          auto B = static_cast<unsigned char>(D);
          if (B >= 0x80) {
            uint32_t Cp;
            int N = DecodeUtf8At(Src, Pos, Cp);
            if (!N) Error("Invalid UTF-8 in string");
            Tok.Units.push_back(Cp);
            Tok.HasRawNonAscii = true;
            Pos += N;
          } else {
            Tok.Units.push_back(B);
            ++Pos;
          }
        }
      } else if (C == '#') {
        ++Pos;
        // The digit loops stop as soon as V passes 0x10FFFF, so a long row of digits cannot
        // overflow before the check below rejects it.
        uint64_t V = 0;
        size_t S = Pos;
        if (Pos < Src.size() && Src[Pos] == '$') {
          ++Pos;
          S = Pos;
          while (Pos < Src.size() && HexDigit(Src[Pos]) >= 0 && V <= 0x10FFFF) V = V * 16 + HexDigit(Src[Pos++]);
        } else {
          while (Pos < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos])) && V <= 0x10FFFF)
            V = V * 10 + (Src[Pos++] - '0');
        }
        if (Pos == S || V > 0x10FFFF) Error("Invalid character code");
        // A code does not set HasRawNonAscii, so #233 alone remains a byte, while a literal é
        // makes the string UTF-8.
        Tok.Units.push_back(static_cast<uint32_t>(V));
      } else {
        break;
      }
    }
  }

  const std::string& Src;
  size_t Pos = 0;
  int Line = 1;
};

// A string constant of the text form -> binary value. Units from #codes above 255 make a wide
// string; literal non-ASCII characters (the text is UTF-8) make a UTF-8 string; otherwise the
// units are bytes.
TImageValue StringFromUnits(const std::vector<uint32_t>& Units, bool RawNonAscii) {
  TImageValue V;
  bool Wide = false;
  for (uint32_t U : Units)
    if (U > 255) Wide = true;
  // The literal characters are tested first: a string with both é and #8364 becomes UTF-8, with
  // the code encoded too. With #8364 alone it is wide and holds the bytes AC 20.
  if (RawNonAscii) {
    V.Type = vaUTF8String;
    for (uint32_t U : Units) AppendUtf8(V.Bytes, U);
  } else if (Wide) {
    V.Type = vaWString;
    for (uint32_t U : Units) AppendUtf16(V.Bytes, U);
  } else {
    for (uint32_t U : Units) V.Bytes += static_cast<char>(U);
    // The short form has a one-byte length, so 256 bytes or more need vaLString.
    V.Type = V.Bytes.size() > 255 ? vaLString : vaString;
  }
  return V;
}

class TTextToTree {
 public:
  explicit TTextToTree(const std::string& S) : P(S) {}

  TImageObject Root() {
    TImageObject O;
    ParseObject(O, 0);
    if (P.Tok.Kind != TTok::End) P.Error("Text after the end of the object");
    return O;
  }

 private:
  bool AtObjectStart() const { return P.IsSymbol("object") || P.IsSymbol("inherited") || P.IsSymbol("inline"); }

  // On entry Tok is the opening word, and on return it is the token after "end". Properties must
  // come before the children: once a child has been read, something that is neither an object nor
  // "end" is an error.
  void ParseObject(TImageObject& O, int Depth) {
    if (Depth > MaxImageNesting) P.Error("Nesting too deep");
    if (P.IsSymbol("object"))
      O.Flags = 0;
    else if (P.IsSymbol("inherited"))
      O.Flags = ffInherited;
    else if (P.IsSymbol("inline"))
      O.Flags = ffInline;
    else
      P.Error("'object' expected");
    P.Next();
    // The first word may be the component name or the class, and only a following colon decides:
    // "Button1: TButton" has both, "TButton" is a class with no name.
    std::string First = P.ExpectSymbol();
    if (P.IsChar(':')) {
      P.Next();
      O.Name = First;
      O.ClassName = P.ExpectSymbol();
    } else {
      O.ClassName = First;
    }
    if (P.IsChar('[')) {
      P.Next();
      if (P.Tok.Kind != TTok::Integer) P.Error("Integer expected");
      O.ChildPos = MakeIntValue(P.Tok.IntVal);
      O.Flags |= ffChildPos;
      P.Next();
      P.ExpectChar(']');
    }
    CheckShort(O.ClassName);
    CheckShort(O.Name);
    while (!P.IsSymbol("end") && !AtObjectStart()) O.Props.push_back(ParseProperty(Depth));
    while (!P.IsSymbol("end")) {
      if (!AtObjectStart()) P.Error("'end' expected");
      O.Children.emplace_back();
      ParseObject(O.Children.back(), Depth + 1);
    }
    P.Next();
  }

  void CheckShort(const std::string& S) {
    // The limit is that of ShortStr in the binary writer; checking it here reports the problem
    // with a line number.
    if (S.size() > 255) P.Error("Identifier too long");
  }

  TImageProperty ParseProperty(int Depth) {
    TImageProperty Prop;
    // The property loops of objects and items run until "end", so text that breaks off arrives
    // here; this gives a fitting message before ExpectSymbol would complain about an identifier.
    if (P.Tok.Kind == TTok::End) P.Error("'end' expected");
    Prop.Name = P.ExpectSymbol();
    while (P.IsChar('.')) {
      // Dotted names such as Font.Size are put together from separate tokens and kept as one name.
      P.Next();
      Prop.Name += "." + P.ExpectSymbol();
    }
    CheckShort(Prop.Name);
    P.ExpectChar('=');
    Prop.Value = ParseValue(Depth + 1, true);
    return Prop;
  }

  // TopLevel is true for the value of a property and false for a list element, and matters only
  // for the word Null. On return Tok stands just after the value.
  TImageValue ParseValue(int Depth, bool TopLevel) {
    if (Depth > MaxImageNesting) P.Error("Nesting too deep");
    TImageValue V;
    switch (P.Tok.Kind) {
      case TTok::Integer:
        V = MakeIntValue(P.Tok.IntVal);
        P.Next();
        return V;
      case TTok::Float:
        V = FloatValue(P.Tok);
        P.Next();
        return V;
      case TTok::String: {
        std::vector<uint32_t> Units = P.Tok.Units;
        bool Raw = P.Tok.HasRawNonAscii;
        P.Next();
        while (P.IsChar('+')) {
          P.Next();
          if (P.Tok.Kind != TTok::String) P.Error("String expected");
          Units.insert(Units.end(), P.Tok.Units.begin(), P.Tok.Units.end());
          Raw = Raw || P.Tok.HasRawNonAscii;
          P.Next();
        }
        return StringFromUnits(Units, Raw);
      }
      case TTok::Symbol: {
        std::string S = P.Tok.Text;
        P.Next();
        if (strcasecmp(S.c_str(), "True") == 0) {
          V.Type = vaTrue;
        } else if (strcasecmp(S.c_str(), "False") == 0) {
          V.Type = vaFalse;
        } else if (strcasecmp(S.c_str(), "nil") == 0) {
          V.Type = vaNil;
        } else if (TopLevel && strcasecmp(S.c_str(), "Null") == 0) {
          V.Type = vaNull;
        } else {
          while (P.IsChar('.')) {
            P.Next();
            S += "." + P.ExpectSymbol();
          }
          CheckShort(S);
          V.Type = vaIdent;
          V.Bytes = S;
        }
        return V;
      }
      // Brackets and braces open the compound values, which are handled after the switch.
      case TTok::Char: break;
      case TTok::End: P.Error("Value expected");
    }
    char C = P.Tok.Text[0];
    if (C == '[') {
      V.Type = vaSet;
      P.Next();
      while (!P.IsChar(']')) {
        std::string S = P.ExpectSymbol();
        CheckShort(S);
        V.Set.push_back(S);
        if (P.IsChar(']')) break;
        P.ExpectChar(',');
      }
      P.Next();
      return V;
    }
    if (C == '(') {
      V.Type = vaList;
      P.Next();
      // List elements have no separator: ('a' 'b') holds two strings, while ('a' + 'b') holds one,
      // because the string case above takes the plus. If the text ends first, the nested
      // ParseValue throws, so the loop cannot run on.
      while (!P.IsChar(')')) {
        if (AtObjectStart()) {
          TImageValue E;
          E.Type = vaComponent;
          E.Component.emplace_back();
          ParseObject(E.Component.back(), Depth + 1);
          V.List.push_back(std::move(E));
          continue;
        }
        V.List.push_back(ParseValue(Depth + 1, false));
      }
      P.Next();
      return V;
    }
    if (C == '<') {
      V.Type = vaCollection;
      P.Next();
      while (!P.IsChar('>')) {
        if (!P.IsSymbol("item")) P.Error("'item' expected");
        P.Next();
        TImageItem It;
        if (P.IsChar('[')) {
          P.Next();
          if (P.Tok.Kind != TTok::Integer) P.Error("Integer expected");
          It.HasOrder = true;
          It.Order = MakeIntValue(P.Tok.IntVal);
          P.Next();
          P.ExpectChar(']');
        }
        while (!P.IsSymbol("end")) It.Props.push_back(ParseProperty(Depth + 1));
        P.Next();
        V.Items.push_back(std::move(It));
      }
      P.Next();
      return V;
    }
    if (C == '{') {
      V.Type = vaBinary;
      // ReadHexBinary must be called while Tok is still the brace, because it reads on from the
      // character after it. It also moves to the next token itself.
      V.Bytes = P.ReadHexBinary();
      return V;
    }
    P.Error("Invalid property value");
  }

  TImageValue FloatValue(const TToken& T) {
    TImageValue V;
    switch (T.FloatType) {
      case 's':
        V.Type = vaSingle;
        // strtof works from the text directly; going through a double would round twice and could
        // change the last bit.
        V.Bytes = RawOf(std::strtof(T.Text.c_str(), nullptr));
        break;
      case 'd':
        V.Type = vaDate;
        V.Bytes = RawOf(std::strtod(T.Text.c_str(), nullptr));
        break;
      case 'c': {
        V.Type = vaCurrency;
        std::string Raw;
        // Goes through an extended, whose 64-bit mantissa can hold an int64 exactly, so large
        // amounts keep their last digits.
        if (!ParseExtendedDecimal(T.Text, Raw) || !ExtendedToInt64(Raw, V.Int)) P.Error("Currency value out of range");
        break;
      }
      default:
        V.Type = vaExtended;
        if (!ParseExtendedDecimal(T.Text, V.Bytes)) P.Error("Invalid number");
    }
    return V;
  }

  TFormParser P;
};

const char Signature[] = "TPF0";

} // namespace

TImageValue MakeStringValue(const std::string& S) {
  TImageValue V;
  V.Bytes = S;
  bool Ascii = true;
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80) Ascii = false;
  // Plain ASCII stays in a byte string type. Text with higher bytes is marked UTF-8 only if it is
  // valid; otherwise its bytes are kept unchanged under a byte type.
  if (!Ascii && IsValidUtf8(S))
    V.Type = vaUTF8String;
  else
    V.Type = S.size() > 255 ? vaLString : vaString;
  return V;
}

std::string StringValueUtf8(const TImageValue& V) {
  if (V.Type == vaWString) return Utf16ToUtf8(V.Bytes);
  // The UTF-8 test must come before the conversion below, or bytes that are already UTF-8 would be
  // converted a second time.
  if (V.Type == vaUTF8String || IsValidUtf8(V.Bytes)) return V.Bytes;
  // Bytes of an image written by a program of the 8-bit era.
  return ::ToUtf8(V.Bytes);
}

TImageObject ParseImage(const std::string& Bytes) {
  // The size is tested first so that Pos = 4 is within the buffer, as the cursor requires. Reading
  // ends with the root object, and bytes after it are not looked at.
  if (Bytes.size() < 4 || Bytes.compare(0, 4, Signature) != 0)
    throw EFormImageError("Invalid stream format: no component image signature");
  TImageCursor C(Bytes);
  C.Pos = 4;
  TImageObject O;
  ReadObjectInto(C, O, 0);
  return O;
}

std::string WriteImage(const TImageObject& Root) {
  TImageOut W;
  W.Buf = Signature;
  WriteObjectTo(W, Root);
  return W.Buf;
}

TImageObject ParseFormText(const std::string& Text) { return TTextToTree(Text).Root(); }

std::string WriteFormText(const TImageObject& Root) {
  TTextOut T;
  WriteObjectText(T, Root);
  return T.Out;
}

bool IsResourceImage(const std::string& Bytes) {
  // Only the first byte is looked at: it is enough to tell a wrapper from a bare image, which
  // starts with "T". The rest of the header is checked in UnwrapResource.
  return !Bytes.empty() && static_cast<unsigned char>(Bytes[0]) == 0xFF;
}

std::string UnwrapResource(const std::string& Bytes) {
  TImageCursor C(Bytes);
  try {
    // The header is 0xFF, the 16-bit type 10, a name ending in a zero byte, the 16-bit flags
    // 0x1030 and a 32-bit size, low bytes first. The order of the reads is the layout itself; Take
    // then makes sure that the stated size is really present.
    if (C.Byte() != 0xFF || C.Uint(2) != 10) C.Fail("not a form resource");
    int N = 0;
    while (C.Byte() != 0)
      if (++N > 255) C.Fail("resource name too long");
    if (C.Uint(2) != 0x1030) C.Fail("bad resource flags");
    uint64_t Size = C.Uint(4);
    return C.Take(Size);
  } catch (const EFormImageError&) { throw; }
}

std::string WrapResource(const std::string& Image, const std::string& ResName) {
  std::string Name;
  for (char C : ResName.substr(0, 63)) Name += static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  // The name ends at its first zero byte, so one inside it would make the reader take the rest as
  // flags and size.
  if (Name.find('\0') != std::string::npos) throw EFormImageError("invalid resource name");
  if (Image.size() > 0xFFFFFFFFu) throw EFormImageError("image too large");
  std::string R;
  R += '\xFF';
  R += '\x0A';
  // The zeros are added as single characters; as a string literal, "\0" would count as empty and
  // add nothing.
  R += '\0';
  R += Name;
  R += '\0';
  R += '\x30';
  R += '\x10';
  uint32_t Sz = static_cast<uint32_t>(Image.size());
  for (int I = 0; I < 4; ++I) R += static_cast<char>((Sz >> (8 * I)) & 0xFF);
  return R + Image;
}

// Takes the resource name from the root's class. The whole image is parsed for this, so a damaged
// one throws and is not wrapped.
std::string WrapResource(const std::string& Image) { return WrapResource(Image, ParseImage(Image).ClassName); }

std::string ObjectBinaryToText(const std::string& Image) {
  const std::string Img = IsResourceImage(Image) ? UnwrapResource(Image) : Image;
  return WriteFormText(ParseImage(Img));
}

std::string ObjectTextToBinary(const std::string& Text) { return WriteImage(ParseFormText(Text)); }

std::string ObjectResourceToText(const std::string& Resource) {
  return WriteFormText(ParseImage(UnwrapResource(Resource)));
}

std::string ObjectTextToResource(const std::string& Text) {
  TImageObject O = ParseFormText(Text);
  // The class name comes from the tree at hand, which saves parsing the new image again as the
  // one-argument WrapResource would.
  return WrapResource(WriteImage(O), O.ClassName);
}

} // namespace qx::rtl
