// String functions of the command language and the text helpers they share
// (UTF-8 character boundaries, the data lock). Pure functions over byte
// strings; positions are 1-based where the language sees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvex::lib {

// Growing operations stop at this many bytes (error 106).
constexpr size_t kTextLimit = 262144;

// Error report of a pure text operation: 0 = none, else the engine error
// code with its detail text ("strins", "strreplicate", "CSUBSTR", "VAL").
struct TextError {
  int code = 0;
  std::string detail;
  void set(int c, std::string d) {
    code = c;
    detail = std::move(d);
  }
};

// --- UTF-8 character boundaries -------------------------------------------
// Length of the character that starts with byte b (1 for stray bytes).
size_t utf8SeqLen(unsigned char b);
// The largest cut <= n (a byte count) that does not split a character of s.
size_t utf8CutBefore(std::string_view s, size_t n);
// The smallest position >= pos that starts a character of s.
size_t utf8CutAfter(std::string_view s, size_t pos);
// True when s is well-formed UTF-8.
bool utf8Valid(std::string_view s);
// Replaces the bytes of every broken sequence with blanks (length kept).
void utf8BlankBroken(std::string& s);

// --- Text helpers ----------------------------------------------------------
std::string trimBoth(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
bool isBlank(std::string_view s);
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
// Non-overlapping occurrences, counted from the left; 0 for an empty piece.
size_t countOccurrences(std::string_view s, std::string_view piece);
// The position after the next blank run (first the word, then the blanks);
// npos at the end of the text.
size_t nextWord(std::string_view s, size_t pos);
// The text after the first '.', or the whole text.
std::string_view afterPoint(std::string_view s);
// Word breaks for line filling (a word character is a digit or a byte from
// '@' up). Direction 1 skips the word or the gap at pos and then the gap
// after a word; 2 skips a word and then brackets; -1 answers the start of the
// previous word (at most 24 characters back, not below `bound`); any other
// negative direction the next position when the character after pos is not a
// word character, else the start of the word at pos.
size_t wordBreak(std::string_view s, size_t pos, int direction, size_t bound);

// --- Built-in computations -------------------------------------------------
std::string replicate(std::string_view s, double count, TextError& err);
std::string substr(std::string_view s, double start, double length, bool haveLength);
// CSUBSTR; sets `err` (106 "CSUBSTR") for a start or length past the limit.
std::string csubstr(std::string_view s, double start, double length, bool haveLength, TextError& err);
std::string rightPart(std::string_view s, double count);
double atPos(std::string_view search, std::string_view s, double n);
double ratPos(std::string_view search, std::string_view s, double n);
std::string stuff(std::string_view s, double start, double count, std::string_view ins, TextError& err);
std::string strmid(std::string_view s, double width);
std::string strrepl(std::string_view s, std::string_view search, std::string_view repl, TextError& err);
std::string descend(std::string_view s);
double val(std::string_view s, TextError& err);

// --- Data lock ---------------------------------------------------------------
// The ten-byte key: `key` completed with the first bytes of `defaultKey`.
std::string lockKey(std::string_view key, std::string_view defaultKey);
void dataLock(std::string& s, std::string_view key10);
void dataUnlock(std::string& s, std::string_view key10);

} // namespace talvex::lib
