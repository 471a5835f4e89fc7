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
      // A whole character the code page lacks, or one stray byte.
      uint32_t Cp;
      size_t Len = DecodeUtf8At(std::string_view(InP, InLeft), 0, Cp);
      Skip = Len ? Len : 1;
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
  uint32_t Cp;
  for (size_t I = 0, N; I < S.size(); I += N)
    if (!(N = DecodeUtf8At(S, I, Cp))) return false;
  return true;
}
