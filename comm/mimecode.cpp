// Base64, quoted-printable and RFC 2047 encoded words.
#include "comm/mimecode.h"

#include <cstdint>

#include "rtl/codepage.h"
#include "rtl/sysutils.h"

namespace qx::comm {

namespace {
// Turns mail text and bytes into the 7-bit forms that mail transport carries, and turns base64 and
// quoted-printable bodies back. Bodies pass as lists of lines without their line ends; the
// quoted-printable decoder adds CRLF itself. For headers, EncodeHeaderText cuts the text into
// words, lets ToCharSet settle the bytes and the final character set of a non-ASCII run, and wraps
// the Base64 of those bytes. No state is kept between calls, so the functions can be used in any
// order.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet by ranges: 'Q' gives 16, '0' gives 52. The -1 also covers '=', which a
// caller has to test for itself.
int SixBits(char C) {
  if (C >= 'A' && C <= 'Z') return C - 'A';
  if (C >= 'a' && C <= 'z') return C - 'a' + 26;
  if (C >= '0' && C <= '9') return C - '0' + 52;
  if (C == '+') return 62;
  if (C == '/') return 63;
  return -1;
}

std::string Base64(const std::string& Bytes) {
  std::string out;
  out.reserve((Bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= Bytes.size(); i += 3) {
    // Three bytes fill 24 bits, read off as four groups of six. Without the casts to uint8_t a
    // signed char of 0x80 or above would spread its sign bits over the whole value.
    uint32_t v = (uint8_t(Bytes[i]) << 16) | (uint8_t(Bytes[i + 1]) << 8) | uint8_t(Bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left gives two digits and two pads: "A" (0x41) becomes 0x410000, digits 16 and 16,
  // thus "QQ==". Two bytes left give three digits and one pad.
  if (Bytes.size() - i == 1) {
    uint32_t v = uint8_t(Bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (Bytes.size() - i == 2) {
    uint32_t v = (uint8_t(Bytes[i]) << 16) | (uint8_t(Bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}
} // namespace

std::string Base64Line(const std::string& Bytes) { return Base64(Bytes); }

std::string Base64Decode(const std::vector<std::string>& Lines) {
  std::string out;
  char group[4];
  // The group and its count live across lines, so four digits may begin on one line and end on the
  // next.
  int n = 0;
  for (const std::string& line : Lines)
    for (char c : line) {
      // Bytes outside the alphabet, such as blanks, are skipped and do not count towards a group.
      if (SixBits(c) < 0 && c != '=') continue;
      group[n++] = c;
      if (n < 4) continue;
      n = 0;
      // A group that begins with padding is malformed: decoding ends there.
      if (group[0] == '=' || group[1] == '=') return out;
      int s1 = SixBits(group[0]), s2 = SixBits(group[1]);
      // For "QQ==" both values are 16, and 16 << 2 | 16 >> 4 is 65, "A". The pad in third place
      // then ends the decoding, and whatever follows is ignored.
      out += char((s1 << 2) | (s2 >> 4));
      if (group[2] == '=') return out;
      int s3 = SixBits(group[2]);
      out += char(((s2 & 15) << 4) | (s3 >> 2));
      if (group[3] == '=') return out;
      out += char(((s3 & 3) << 6) | SixBits(group[3]));
    }
  // Text that stops inside a group, with 1 to 3 characters pending, is refused instead of returned
  // short.
  if (n > 0) throw Exception("Error with " + std::to_string(n));
  return out;
}

std::vector<std::string> QuotedPrintableEncode(const std::vector<std::string>& Lines) {
  static const char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> out;
  for (const std::string& line : Lines) {
    std::string cur;
    for (size_t i = 0; i < line.size(); ++i) {
      unsigned char c = uint8_t(line[i]);
      bool last = i + 1 == line.size();
      std::string piece;
      // Blanks stay literal except at the end of a line; "=" and anything
      // outside printable ASCII are written as =XX.
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
        piece = std::string(1, char(c));
      else
        piece = std::string("=") + kHex[c >> 4] + kHex[c & 15];
      // A leading dot stays literal: the SMTP layer stuffs it.
      if (cur.size() + piece.size() > 75) {
        // The limit of 75 leaves room for the "=" of the soft break, so a line has at most 76
        // characters. Testing the whole piece keeps an =XX from being cut in two.
        out.push_back(cur + "=");
        cur.clear();
      }
      cur += piece;
    }
    out.push_back(cur);
  }
  return out;
}

std::string QuotedPrintableDecode(const std::vector<std::string>& Lines) {
  std::string out;
  for (const std::string& line : Lines) {
    if (Trim(line).empty()) {
      out += line + "\r\n";
      continue;
    }
    bool soft = false;
    for (size_t i = 0; i < line.size(); ++i) {
      unsigned char c = uint8_t(line[i]);
      if (c == '=') {
        // An "=" as the last byte is a soft break: the next line is joined on without a CRLF.
        if (i + 1 == line.size()) {
          soft = true;
          break;
        }
        int h1 = HexValue(line[i + 1]);
        if (h1 >= 0 && i + 2 == line.size()) break; // one digit at the end: dropped
        int h2 = i + 2 < line.size() ? HexValue(line[i + 2]) : -1;
        if (h1 < 0 || h2 < 0) break; // the rest of the line is dropped
        // "=3D" gives 3 and 13, hence 0x3D. The index moves to the second digit and the loop's own
        // step leaves it.
        out += char((h1 << 4) | h2);
        i += 2;
      } else if (c == '\t' || (c >= 32 && c <= 126)) {
        out += char(c);
      } else {
        break;
      }
    }
    if (!soft) out += "\r\n";
  }
  return out;
}

bool HasEightBit(const std::string& Text) {
  for (char c : Text)
    if (uint8_t(c) >= 0x80) return true;
  return false;
}

// CharSet is both wish and result: the bytes must be labelled with the value it has on return.
// Pure ASCII text leaves it unchanged.
std::string ToCharSet(const std::string& Utf8, std::string& CharSet) {
  if (!HasEightBit(Utf8)) return Utf8;
  std::string cs = LowerCase(Trim(CharSet));
  if (cs == "utf-8" || cs == "utf8") return Utf8;
  try {
    std::string bytes = FromUtf8(Utf8, CharSet, '\x1A');
    // Converting back shows whether the character set could hold the text. A difference, or an
    // exception from either conversion, leads to UTF-8.
    if (ToUtf8(bytes, CharSet) == Utf8) return bytes;
  } catch (const Exception&) {}
  CharSet = "utf-8";
  return Utf8;
}

std::string EncodeHeaderText(const std::string& Utf8, const std::string& CharSet) {
  if (!HasEightBit(Utf8)) return Utf8;
  // Words split at blanks; runs of words with 8-bit bytes become encoded words.
  std::vector<std::string> words;
  size_t i = 0;
  // The <= lets a trailing blank produce a last empty word, so the blank is written back after the
  // word before it.
  while (i <= Utf8.size()) {
    size_t j = Utf8.find(' ', i);
    if (j == std::string::npos) j = Utf8.size();
    words.push_back(Utf8.substr(i, j - i));
    i = j + 1;
  }
  std::string out;
  for (size_t w = 0; w < words.size();) {
    if (!HasEightBit(words[w])) {
      if (!out.empty()) out += ' ';
      out += words[w++];
      continue;
    }
    // Neighbouring 8-bit words are joined with the blank inside the encoded bytes, because readers
    // drop blanks between adjacent encoded words.
    std::string run = words[w++];
    while (w < words.size() && HasEightBit(words[w])) run += " " + words[w++];
    std::string cs = CharSet;
    std::string bytes = ToCharSet(run, cs);
    // Encoded words of at most 75 characters, never splitting a UTF-8 character.
    std::string prefix = "=?" + cs + "?B?";
    // The 2 is the closing "?=". With utf-8 the prefix takes 10 characters: 63 remain, 15 groups
    // of four, so 45 bytes make 60 digits and a word of 72.
    size_t maxBytes = std::max<size_t>(3, (75 - prefix.size() - 2) / 4 * 3);
    bool utf8 = LowerCase(cs) == "utf-8";
    size_t p = 0;
    while (p < bytes.size()) {
      size_t n = std::min(maxBytes, bytes.size() - p);
      if (utf8)
        while (n > 0 && p + n < bytes.size() && IsUtf8Continuation(bytes[p + n])) --n;
      if (!out.empty()) out += ' ';
      out += prefix + Base64(bytes.substr(p, n)) + "?=";
      p += n;
    }
  }
  return out;
}

} // namespace qx::comm
