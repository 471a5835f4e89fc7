// Text is UTF-8 inside; 8-bit legacy code pages are converted at the
// boundaries of byte formats that need them (through iconv).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The legacy code page setting: "CP1252" (default), "CP950", "CP936", or any
// name iconv knows; a bare number means "CP<number>". Raises EConvertError for
// a code page iconv cannot convert.
void SetLegacyCodePage(const std::string& CodePage);
const std::string& LegacyCodePage();

// Legacy bytes to UTF-8 (CodePage empty: the setting). Bytes the code page
// does not define become Replacement.
std::string ToUtf8(const std::string& Bytes, const std::string& CodePage = "", char Replacement = '?');
// UTF-8 to legacy bytes. Characters the code page lacks and invalid UTF-8
// bytes become Replacement.
std::string FromUtf8(const std::string& Text, const std::string& CodePage = "", char Replacement = '?');

// ASCII case-insensitive ordering of two texts (CompareText's rule; a view builds no string).
inline int CompareAsciiText(std::string_view A, std::string_view B) {
  const size_t N = A.size() < B.size() ? A.size() : B.size();
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = static_cast<unsigned char>(A[I]), Y = static_cast<unsigned char>(B[I]);
    if (X >= 'a' && X <= 'z') X -= 32;
    if (Y >= 'a' && Y <= 'z') Y -= 32;
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

// ---- UTF-8 rules: the one place for them (inline, so that every layer may use them) ----

// A continuation byte (10xxxxxx) never starts a character.
inline bool IsUtf8Continuation(unsigned char B) { return (B & 0xC0) == 0x80; }
inline bool IsUtf8Continuation(char B) { return IsUtf8Continuation(static_cast<unsigned char>(B)); }

// The length of the sequence a byte begins: 1 for ASCII, 2..4 for a byte that can lead
// well-formed UTF-8 (C2..F4), 0 for a continuation byte or one that never occurs in UTF-8.
inline size_t Utf8SequenceLength(unsigned char B) {
  if (B < 0x80) return 1;
  if (B < 0xC2) return 0;
  if (B < 0xE0) return 2;
  if (B < 0xF0) return 3;
  return B <= 0xF4 ? 4 : 0;
}

// The well-formed character at S[I] (no overlong form, surrogate or value past U+10FFFF,
// not cut off by the end): its length, with Cp set; 0 when the bytes there are no UTF-8.
inline size_t DecodeUtf8At(std::string_view S, size_t I, uint32_t& Cp) {
  if (I >= S.size()) return 0;
  auto B = static_cast<unsigned char>(S[I]);
  size_t N = Utf8SequenceLength(B);
  if (N == 0 || I + N > S.size()) return 0;
  uint32_t V = N == 1 ? B : B & (0x7F >> N);
  for (size_t K = 1; K < N; ++K) {
    if (!IsUtf8Continuation(S[I + K])) return 0;
    V = (V << 6) | (static_cast<unsigned char>(S[I + K]) & 0x3F);
  }
  static constexpr uint32_t Min[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (V < Min[N] || (V >= 0xD800 && V <= 0xDFFF) || V > 0x10FFFF) return 0;
  Cp = V;
  return N;
}

// The character at S[I], moving I past it; a byte that begins no well-formed character
// comes back as itself (as Latin-1 would read it) and counts one.
inline uint32_t NextUtf8OrByte(std::string_view S, size_t& I) {
  uint32_t Cp;
  if (size_t N = DecodeUtf8At(S, I, Cp)) {
    I += N;
    return Cp;
  }
  return static_cast<unsigned char>(S[I++]);
}

// From byte N back to the start of the character holding it (N at or past the end stays).
inline size_t Utf8CharStart(std::string_view S, size_t N) {
  while (N > 0 && N < S.size() && IsUtf8Continuation(S[N])) --N;
  return N;
}

// From byte N forward past the continuation bytes of the character before it.
inline size_t Utf8CharEnd(std::string_view S, size_t N) {
  while (N < S.size() && IsUtf8Continuation(S[N])) ++N;
  return N;
}

// Appends the UTF-8 form of a code point (no check that it is a character).
inline void AppendUtf8(std::string& Out, uint32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

// The largest byte count <= MaxBytes that does not split a UTF-8 sequence.
inline size_t Utf8SafeLength(std::string_view S, size_t MaxBytes) {
  return MaxBytes >= S.size() ? S.size() : Utf8CharStart(S, MaxBytes);
}

bool IsValidUtf8(const std::string& S);
