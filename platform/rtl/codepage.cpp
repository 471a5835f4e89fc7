#include "rtl/codepage.h"

#include <iconv.h>

#include <cerrno>

#include "rtl/sysutils.h"

namespace {
std::string& Setting() {
  static std::string CP = "CP1252";
  return CP;
}

std::string Normalise(const std::string& CodePage) {
  std::string C = UpperCase(Trim(CodePage));
  if (!C.empty() && C.find_first_not_of("0123456789") == std::string::npos) C = "CP" + C;
  return C;
}

// Converts In with iconv, replacing what cannot be converted. FromUtf8 tells
// how many input bytes to skip on a bad sequence.
std::string Convert(const std::string& In, const std::string& To, const std::string& From, char Replacement,
                    bool FromUtf8Side) {
  iconv_t CD = iconv_open(To.c_str(), From.c_str());
  if (CD == reinterpret_cast<iconv_t>(-1)) throw EConvertError("Code page %s is not supported", {To + "/" + From});
  std::string Out;
  Out.reserve(In.size() * (FromUtf8Side ? 1 : 2));
  char* InP = const_cast<char*>(In.data());
  size_t InLeft = In.size();
  char Buf[1024];
  while (InLeft > 0) {
    char* OutP = Buf;
    size_t OutLeft = sizeof Buf;
    size_t R = iconv(CD, &InP, &InLeft, &OutP, &OutLeft);
    Out.append(Buf, OutP - Buf);
    if (R != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one character and go on.
    size_t Skip = 1;
    if (FromUtf8Side) {
      unsigned char C = static_cast<unsigned char>(*InP);
      size_t Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 1;
      bool Whole = Len <= InLeft;
      for (size_t K = 1; Whole && K < Len; ++K)
        if ((static_cast<unsigned char>(InP[K]) & 0xC0) != 0x80) Whole = false;
      Skip = Whole ? Len : 1;
    } else if (errno == EINVAL) {
      Skip = InLeft; // truncated multi-byte sequence at the end
    }
    Out += Replacement;
    InP += Skip;
    InLeft -= Skip;
    iconv(CD, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(CD);
  return Out;
}
} // namespace

void SetLegacyCodePage(const std::string& CodePage) {
  std::string C = Normalise(CodePage);
  iconv_t CD = iconv_open("UTF-8", C.c_str());
  if (CD == reinterpret_cast<iconv_t>(-1)) throw EConvertError("Code page %s is not supported", {CodePage});
  iconv_close(CD);
  Setting() = C;
}

const std::string& LegacyCodePage() { return Setting(); }

std::string ToUtf8(const std::string& Bytes, const std::string& CodePage, char Replacement) {
  if (Bytes.empty()) return Bytes;
  return Convert(Bytes, "UTF-8", CodePage.empty() ? Setting() : Normalise(CodePage), Replacement, false);
}

std::string FromUtf8(const std::string& Text, const std::string& CodePage, char Replacement) {
  if (Text.empty()) return Text;
  return Convert(Text, CodePage.empty() ? Setting() : Normalise(CodePage), "UTF-8", Replacement, true);
}

bool IsValidUtf8(const std::string& S) {
  size_t I = 0;
  while (I < S.size()) {
    unsigned char C = static_cast<unsigned char>(S[I]);
    size_t Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    if (Len == 0 || I + Len > S.size()) return false;
    uint32_t Cp = Len == 1 ? C : C & (0x7F >> Len);
    for (size_t K = 1; K < Len; ++K) {
      unsigned char N = static_cast<unsigned char>(S[I + K]);
      if ((N & 0xC0) != 0x80) return false;
      Cp = (Cp << 6) | (N & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const uint32_t Min[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (Cp < Min[Len] || (Cp >= 0xD800 && Cp <= 0xDFFF) || Cp > 0x10FFFF) return false;
    I += Len;
  }
  return true;
}

size_t Utf8SafeLength(const std::string& S, size_t MaxBytes) {
  if (MaxBytes >= S.size()) return S.size();
  size_t N = MaxBytes;
  // Step back over continuation bytes to the start of the character at N.
  while (N > 0 && (static_cast<unsigned char>(S[N]) & 0xC0) == 0x80) --N;
  return N;
}
