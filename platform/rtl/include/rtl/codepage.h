// Text is UTF-8 inside; 8-bit legacy code pages are converted at the
// boundaries of byte formats that need them (through iconv).
#pragma once

#include <cstddef>
#include <string>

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

bool IsValidUtf8(const std::string& S);
// The largest byte count <= MaxBytes that does not split a UTF-8 sequence.
size_t Utf8SafeLength(const std::string& S, size_t MaxBytes);
