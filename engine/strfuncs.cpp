// String functions and shared text helpers.
#include "strfuncs.h"
#include "talvex/errorcodes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "rtl/codepage.h"

namespace talvex::lib {

namespace {

// Length of the well-formed sequence at s[i], 0 when the bytes there do not
// form one (a stray byte then counts as a character of its own).
size_t seqAt(std::string_view s, size_t i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n = utf8SeqLen(b);
  if (n == 1) return b < 0x80 ? 1 : 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if (!IsUtf8Continuation(s[i + k])) return 0;
  return n;
}

// Start of the character that covers position n, or n itself.
size_t charStart(std::string_view s, size_t n) {
  if (n == 0 || n >= s.size() || !IsUtf8Continuation(s[n])) return n;
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    size_t lead = n - back;
    unsigned char b = static_cast<unsigned char>(s[lead]);
    if (IsUtf8Continuation(b)) continue;
    size_t len = seqAt(s, lead);
    return len > back ? lead : n;
  }
  return n;
}

long long toInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 9e15) return static_cast<long long>(9e15);
  if (v < -9e15) return static_cast<long long>(-9e15);
  return static_cast<long long>(std::trunc(v));
}

// The whole characters inside the byte range [b, e) of s.
std::string_view wholeChars(std::string_view s, size_t b, size_t e) {
  if (e > s.size()) e = s.size();
  b = utf8CutAfter(s, b);
  e = utf8CutBefore(s, e);
  if (e <= b) return {};
  return s.substr(b, e - b);
}

} // namespace

size_t utf8SeqLen(unsigned char b) {
  size_t n = Utf8SequenceLength(b);
  return n ? n : 1;
}

size_t utf8CutBefore(std::string_view s, size_t n) {
  if (n >= s.size()) return s.size();
  return charStart(s, n);
}

size_t utf8CutAfter(std::string_view s, size_t pos) {
  if (pos >= s.size()) return pos;
  size_t start = charStart(s, pos);
  if (start == pos) return pos;
  return start + seqAt(s, start);
}

bool utf8Valid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = seqAt(s, i);
    if (n == 0) return false;
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (n >= 3) {
      unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
      if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) || (b0 == 0xF0 && b1 < 0x90) ||
          (b0 == 0xF4 && b1 > 0x8F))
        return false;
    }
    i += n;
  }
  return true;
}

void utf8BlankBroken(std::string& s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = seqAt(s, i);
    if (n == 0) {
      s[i++] = ' ';
    } else {
      i += n;
    }
  }
}

std::string trimBoth(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string trimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string trimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

bool isBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

size_t nextWord(std::string_view s, size_t pos) {
  size_t blank = s.find(' ', pos);
  if (blank == std::string_view::npos) return std::string_view::npos;
  size_t next = s.find_first_not_of(' ', blank);
  return next == std::string_view::npos ? std::string_view::npos : next;
}

std::string_view afterPoint(std::string_view s) {
  size_t dot = s.find('.');
  return dot == std::string_view::npos ? s : s.substr(dot + 1);
}

size_t wordBreak(std::string_view s, size_t pos, int direction, size_t bound) {
  auto word = [&](size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    return (c >= '0' && c <= '9') || c >= '@';
  };
  size_t n = s.size();
  if (pos > n) pos = n;
  if (direction > 0) {
    if (pos < n && !word(pos)) {
      while (pos < n && !word(pos)) ++pos;
      return pos;
    }
    while (pos < n && word(pos)) ++pos;
    if (direction == 1)
      while (pos < n && !word(pos)) ++pos;
    else if (direction == 2)
      while (pos < n && (s[pos] == '(' || s[pos] == ')')) ++pos;
    return pos;
  }
  if (direction == -1) {
    while (pos > bound && !word(pos - 1)) --pos;
    for (int steps = 0; steps < 24 && pos > bound && word(pos - 1); ++steps) --pos;
    return pos;
  }
  if (pos + 1 < n && !word(pos + 1)) return pos + 1;
  while (pos > bound && word(pos - 1)) --pos;
  return pos;
}

size_t countOccurrences(std::string_view s, std::string_view piece) {
  if (piece.empty()) return 0;
  size_t n = 0;
  for (size_t p = s.find(piece); p != std::string_view::npos; p = s.find(piece, p + piece.size())) ++n;
  return n;
}

std::string replicate(std::string_view s, double count, TextError& err) {
  long long n = toInt(count);
  if (n < 0 || n > static_cast<long long>(kTextLimit) || (n > 0 && s.size() * static_cast<size_t>(n) > kTextLimit)) {
    err.set(kErrTooLong, "strreplicate");
    return {};
  }
  std::string r;
  r.reserve(s.size() * static_cast<size_t>(n));
  for (long long i = 0; i < n; ++i) r.append(s);
  return r;
}

std::string substr(std::string_view s, double startD, double lengthD, bool haveLength) {
  long long len = static_cast<long long>(s.size());
  long long start = toInt(startD);
  long long length = haveLength ? toInt(lengthD) : 65530;
  if (start < 0) start = -start > len ? 65530 : len + start + 1;
  if (start == 0) start = 1;
  if (start >= static_cast<long long>(kTextLimit) || length >= static_cast<long long>(kTextLimit)) return {};
  if (start > len || length <= 0) return {};
  if (length > len - start + 1) length = len - start + 1;
  size_t b = static_cast<size_t>(start - 1);
  return std::string(wholeChars(s, b, b + static_cast<size_t>(length)));
}

std::string csubstr(std::string_view s, double startD, double lengthD, bool haveLength, TextError& err) {
  long long len = static_cast<long long>(s.size());
  long long start = toInt(startD);
  if (start < 1) start = 1;
  long long length = haveLength ? toInt(lengthD) : len - start + 1;
  if (start > static_cast<long long>(kTextLimit) || length > static_cast<long long>(kTextLimit)) {
    err.set(kErrTooLong, "CSUBSTR");
    return {};
  }
  if (length <= 0 || start > len) return {};
  size_t b = static_cast<size_t>(start - 1);
  return std::string(wholeChars(s, b, b + static_cast<size_t>(length)));
}

std::string rightPart(std::string_view s, double countD) {
  long long n = toInt(countD);
  if (n < 0 || n > static_cast<long long>(s.size())) return {};
  return std::string(wholeChars(s, s.size() - static_cast<size_t>(n), s.size()));
}

double atPos(std::string_view search, std::string_view s, double nD) {
  long long n = toInt(nD);
  if (n < 1 || search.empty()) return 0;
  size_t p = s.find(search);
  while (p != std::string_view::npos) {
    if (--n == 0) return static_cast<double>(p + 1);
    p = s.find(search, p + 1);
  }
  return 0;
}

double ratPos(std::string_view search, std::string_view s, double nD) {
  if (search.empty()) return 0;
  long long count = static_cast<long long>(countOccurrences(s, search));
  long long k = count + 1 - toInt(nD);
  if (k <= 0) return 0;
  return atPos(search, s, static_cast<double>(k));
}

std::string stuff(std::string_view s, double startD, double countD, std::string_view ins, TextError& err) {
  std::string r(s);
  long long start = toInt(startD);
  if (start < 1) start = 1;
  size_t b = static_cast<size_t>(start - 1);
  if (b > r.size()) b = r.size();
  long long count = toInt(countD);
  if (count < 0) count = 0;
  size_t e = b + static_cast<size_t>(count) > r.size() ? r.size() : b + static_cast<size_t>(count);
  // Only whole characters are deleted, and the insertion lands between two.
  b = utf8CutAfter(r, b);
  e = utf8CutBefore(r, e);
  if (e < b) e = b;
  r.erase(b, e - b);
  if (r.size() + ins.size() > kTextLimit) {
    err.set(kErrTooLong, "strins");
    return r;
  }
  r.insert(b, ins);
  return r;
}

std::string strmid(std::string_view s, double widthD) {
  std::string t = trimBoth(s);
  long long w = toInt(widthD);
  if (w < 0) w = 0;
  if (w > static_cast<long long>(kTextLimit)) w = kTextLimit;
  size_t uw = static_cast<size_t>(w);
  if (uw < t.size()) return t.substr(0, utf8CutBefore(t, uw));
  size_t pad = uw - t.size();
  return std::string(pad / 2, ' ') + t + std::string(pad - pad / 2, ' ');
}

std::string strrepl(std::string_view s, std::string_view search, std::string_view repl, TextError& err) {
  if (search.empty() || s.find(search) == std::string_view::npos) return std::string(s);
  std::string r;
  r.reserve(s.size());
  size_t p = 0;
  for (size_t hit = s.find(search); hit != std::string_view::npos; hit = s.find(search, p)) {
    r.append(s, p, hit - p);
    if (r.size() + repl.size() + (s.size() - hit - search.size()) > kTextLimit) {
      err.set(kErrTooLong, "strins");
      r.append(s, hit, search.size());
    } else {
      r.append(repl);
    }
    p = hit + search.size();
  }
  r.append(s, p);
  return r;
}

std::string descend(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    unsigned char b = static_cast<unsigned char>(~static_cast<unsigned char>(c));
    if (b == 0) break;
    r += static_cast<char>(b);
  }
  return r;
}

double val(std::string_view s, TextError& err) {
  if (s.size() >= 36) {
    err.set(kErrNumber, "VAL");
    return 0;
  }
  std::string t;
  for (char c : s)
    if (c != ',') t += c;
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  size_t b = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
      while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
      i = j;
    }
  }
  return std::strtod(t.substr(b, i - b).c_str(), nullptr);
}

std::string lockKey(std::string_view key, std::string_view defaultKey) {
  std::string k(key.substr(0, 10));
  for (size_t i = 0; k.size() < 10; ++i) k += i < defaultKey.size() ? defaultKey[i] : '\0';
  return k;
}

void dataLock(std::string& s, std::string_view key10) {
  if (isBlank(s)) return;
  unsigned r = static_cast<unsigned>(s.size() % 8), j = 0;
  for (char& ch : s) {
    unsigned char t = static_cast<unsigned char>(ch);
    unsigned char k = j < key10.size() ? static_cast<unsigned char>(key10[j]) : 0;
    unsigned char c = t == k ? k : static_cast<unsigned char>(t ^ k);
    ch = static_cast<char>(r ? static_cast<unsigned char>((c << r) | (c >> (8 - r))) : c);
    j = j == 9 ? 0 : j + 1;
    r = r == 7 ? 0 : r + 1;
  }
}

void dataUnlock(std::string& s, std::string_view key10) {
  if (isBlank(s)) return;
  unsigned r = static_cast<unsigned>(s.size() % 8), j = 0;
  for (char& ch : s) {
    unsigned char b = static_cast<unsigned char>(ch);
    unsigned char k = j < key10.size() ? static_cast<unsigned char>(key10[j]) : 0;
    unsigned char c = r ? static_cast<unsigned char>((b >> r) | (b << (8 - r))) : b;
    ch = static_cast<char>(c == k ? k : c ^ k);
    j = j == 9 ? 0 : j + 1;
    r = r == 7 ? 0 : r + 1;
  }
}

} // namespace talvex::lib
