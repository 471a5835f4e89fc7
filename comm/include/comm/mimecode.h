// The byte codes of mail: base64 (RFC 2045, the 60-character lines of the
// SMTP client and the reader's forgiving decoder), quoted-printable (RFC 2045)
// and encoded words in header text (RFC 2047).
#pragma once
#include <string>
#include <vector>

namespace qx::comm {

// Up to 45 bytes to one line of at most 60 characters.
std::string Base64Line(const std::string& Bytes);
// Decodes characters of the alphabet (others are skipped), four at a time,
// stopping at the first padded group; a group cut short raises Exception
// "Error with 1", "Error with 2" or "Error with 3".
std::string Base64Decode(const std::vector<std::string>& Lines);

// Text lines (without line ends) to quoted-printable lines of at most 76
// characters, soft breaks marked by a final "=".
std::vector<std::string> QuotedPrintableEncode(const std::vector<std::string>& Lines);
// Decodes quoted-printable lines into bytes, CR LF between lines except after a soft break.
std::string QuotedPrintableDecode(const std::vector<std::string>& Lines);

// Whether a header value or body needs more than 7-bit US-ASCII.
bool HasEightBit(const std::string& Text);
// UTF-8 text in CharSet: the converted bytes, or the text unchanged with
// CharSet set to "utf-8" when CharSet cannot hold every character.
std::string ToCharSet(const std::string& Utf8, std::string& CharSet);
// A header value (UTF-8) with every run of words that holds non-ASCII text
// written as RFC 2047 encoded words in CharSet (B encoding); ASCII words, such
// as addresses in angle brackets, stay as they are.
std::string EncodeHeaderText(const std::string& Utf8, const std::string& CharSet);

} // namespace qx::comm
