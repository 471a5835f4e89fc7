// Text built-ins of the second library and their handlers.
#include "textlines.h"
#include "talvex/errorcodes.h"

#include <cmath>
#include <vector>

#include "strfuncs_wire.h"
#include "talvex/runtime.h"
#include "textfiles.h"

namespace talvex::lib {

namespace {

constexpr size_t kLineLimit = 512;

// Covers control characters, the blank and the punctuation below '0' and from ':' to '?'. Bytes of
// 128 and above are word characters, so letters of several bytes do not break a word.
bool isSeparator(unsigned char c) { return c < '0' || (c >= ':' && c <= '?'); }

// NaN and infinity become 0, and large values are clamped before the cast, which would be
// undefined for numbers outside the range of the type. Fractions are cut toward zero.
long long toInt(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e9) return 1000000000LL;
  if (v < -1e9) return -1000000000LL;
  return static_cast<long long>(std::trunc(v));
}

} // namespace

// Line ends are removed first, then the text is broken anew. In flowing mode a line feed becomes a
// blank; otherwise it vanishes, so "ab\ncd" turns into "abcd". Flowing "one two three" at width 8
// gives "one two" and "three", each ended by CR LF.
std::string reform(std::string_view textIn, double widthD, std::string_view mode) {
  std::string text;
  bool flowing = !mode.empty() && (mode[0] == 'F' || mode[0] == 'f');
  for (char c : textIn) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (flowing) text += ' ';
      continue;
    }
    text += c;
  }
  // A word moves to the next line only when fewer than this many bytes stay unused in the current
  // one; a longer gap splits the word at the width instead.
  const size_t limit = flowing ? 23 : 9;
  long long w = toInt(widthD);
  if (w < 1) w = 1;
  const size_t width = static_cast<size_t>(w);
  std::string out;
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    size_t end;
    if (n - pos <= width) {
      end = n;
    } else {
      end = pos + width;
      // The character after the first `width` ones: step back over
      // separators, then to the start of the word that ends there.
      size_t q = pos + width;
      while (q > pos && isSeparator(static_cast<unsigned char>(text[q]))) --q;
      size_t start = q;
      // The search for the start of the word goes back 24 bytes at most and never before the
      // current line.
      size_t lowest = q > 24 ? q - 24 : 0;
      if (lowest < pos) lowest = pos;
      while (start > lowest && !isSeparator(static_cast<unsigned char>(text[start - 1]))) --start;
      // At width 40 in flowing mode, a word starting 30 bytes into the line would leave 10 unused,
      // below 23, so the line ends before it. One starting at 15 would leave 25 and is split.
      if (!isSeparator(static_cast<unsigned char>(text[q])) && start > pos && width - (start - pos) < limit)
        end = start;
      end = utf8CutBefore(text, end);
      // Makes sure the loop advances: when the width is smaller than the bytes of the next
      // character, that character is taken whole.
      if (end <= pos) end = pos + utf8SeqLen(static_cast<unsigned char>(text[pos]));
      // A character whose last bytes are missing at the end of the text must not carry the end
      // past it.
      if (end > n) end = n;
    }
    out += trimBoth(std::string_view(text).substr(pos, end - pos));
    out += "\r\n";
    pos = end;
    while (pos < n && text[pos] == ' ') ++pos;
  }
  return out;
}

// Counts line feeds, plus one for a last line without one: "a\nb" is 2, "a\n" is 1. A lone CR does
// not count here, although SplitLines ends a line at it.
double lineCount(std::string_view text) {
  if (text.empty()) return 0;
  double n = 0;
  for (char c : text)
    if (c == '\n') ++n;
  if (text.back() != '\n') ++n;
  return n;
}

// Lines count from 1. A first line outside the text gives an empty result, a count below 1 means
// one line, and a count past the end stops at the last line. CR LF stands between the lines, not
// after the last.
std::string getLines(std::string_view text, double lineD, double countD) {
  std::vector<std::string> lines = SplitLines(text, kLineLimit);
  long long line = toInt(lineD), count = toInt(countD);
  if (count < 1) count = 1;
  if (line < 1 || line > static_cast<long long>(lines.size())) return {};
  std::string r;
  for (long long i = line; i < line + count && i <= static_cast<long long>(lines.size()); ++i) {
    if (i > line) r += "\r\n";
    r += lines[static_cast<size_t>(i - 1)];
  }
  return r;
}

// Pieces count from 0, and quotes have no meaning here, unlike in SplitAt. In "a,b,c" index 1
// skips one separator and gives "b"; index 3 finds no third separator and gives an empty text.
std::string getPart(std::string_view text, double indexD, char sep) {
  long long index = toInt(indexD);
  if (index < 0) return {};
  size_t b = 0;
  for (long long i = 0; i < index; ++i) {
    size_t c = text.find(sep, b);
    if (c == std::string_view::npos) return {};
    b = c + 1;
  }
  size_t e = text.find(sep, b);
  return std::string(text.substr(b, e == std::string_view::npos ? e : e - b));
}

// Keeps running totals as text, one line per key. The first line that carries the key has its
// number read, raised by the value and formatted again; without such a line a new one is added.
std::string memoSum(PictureEnv& env, std::string_view totals, std::string_view key, double value,
                    std::string_view picture, int mode) {
  std::vector<std::string> lines = SplitLines(totals, kLineLimit);
  const size_t plen = picture.size();
  // Mode 2 writes number, blank, key; otherwise the key comes first with the number right behind
  // it. The matching and reading below rely on these same columns.
  auto build = [&](double total) {
    std::string number = formatNumber(env, total, picture, false);
    if (mode == 2) return number + " " + std::string(key);
    return std::string(key) + number;
  };
  bool found = false;
  for (std::string& line : lines) {
    std::string_view lv(line);
    bool match =
        mode == 2 ? lv.size() >= plen + 1 && lv.substr(plen + 1, key.size()) == key : lv.substr(0, key.size()) == key;
    if (!match) continue;
    // Takes as many bytes as the picture has, so totals must be read back with a picture of the
    // length they were written with.
    std::string_view numberText = mode == 2 ? lv.substr(0, plen) : lv.substr(std::min(key.size(), lv.size()), plen);
    TextError ignored;
    double total = val(std::string(numberText).substr(0, 35), ignored) + value;
    line = build(total);
    found = true;
    break;
  }
  if (!found) {
    // A blank last line is filled instead of being left as a gap before the new one.
    if (!lines.empty() && isBlank(lines.back()))
      lines.back() = build(value);
    else
      lines.push_back(build(value));
  }
  std::string out;
  // Each line gets its CR LF, and SplitLines makes no extra line of the last one, so the result
  // can serve as the next call's totals.
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

namespace {

void Reform(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "CNC", "REFORM")) {
    SetResultText(ctx, "");
    return;
  }
  // Without further arguments the text flows at a width of 40.
  double width = argPresent(ctx, 2) ? ArgNumber(ctx, 2) : 40;
  std::string_view mode = argPresent(ctx, 3) ? ArgText(ctx, 3) : "F";
  SetResultText(ctx, reform(ArgText(ctx, 1), width, mode));
}

// The first argument is the name of a variable, not its text. The variable is read, its totals are
// updated by memoSum, and the new text is stored back under the same place.
void Memosum(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "CCNCN", "MEMOSUM")) return;
  std::string name = upperAscii(ArgText(ctx, 1));
  int32_t k = FindVariable(ctx, name);
  if (k <= 0) {
    RaiseError(ctx, kErrTextExpected, "MEMOSUM()");
    return;
  }
  std::string picture = argPresent(ctx, 4) ? std::string(ArgText(ctx, 4)) : "999,999";
  int mode = argPresent(ctx, 5) && ArgNumber(ctx, 5) == 2 ? 2 : 1;
  std::string current;
  // A variable that holds something other than text starts with empty totals and becomes a text
  // variable.
  if (PlaceType(ctx, k) == 'C')
    if (const void* v = PlaceValue(ctx, k)) current = static_cast<const char*>(v);
  PictureEnv env = pictureEnv(ctx);
  std::string r = memoSum(env, current, ArgText(ctx, 2), ArgNumber(ctx, 3), picture, mode);
  // Picture errors gathered while formatting are raised only here, and the variable is set
  // afterwards in either case.
  raisePicture(ctx, env);
  SetVariable(ctx, k, name, r.c_str(), 'C');
}

void countHandler(TEngineContext* ctx, const char* name) {
  if (!ArgCheck(ctx, 2, "CC", name) || !argPresent(ctx, 2)) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, static_cast<double>(countOccurrences(ArgText(ctx, 1), ArgText(ctx, 2))));
}
void Strcount(TEngineContext* ctx) { countHandler(ctx, "STRCOUNT"); }
void Getrepl(TEngineContext* ctx) { countHandler(ctx, "GETREPL"); }

void Mlqty(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "MLQTY")) {
    SetResultNumber(ctx, 0);
    return;
  }
  SetResultNumber(ctx, lineCount(ArgText(ctx, 1)));
}

void Getline(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CNN", "GETLINE")) {
    SetResultText(ctx, "");
    return;
  }
  double count = argPresent(ctx, 3) ? ArgNumber(ctx, 3) : 1;
  SetResultText(ctx, getLines(ArgText(ctx, 1), ArgNumber(ctx, 2), count));
}

void Getpara(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CNC", "GETPARA")) {
    SetResultText(ctx, "");
    return;
  }
  std::string_view sep = argPresent(ctx, 3) ? ArgText(ctx, 3) : ",";
  // Only the first byte of the separator counts, and an empty one stands for the comma.
  SetResultText(ctx, getPart(ArgText(ctx, 1), ArgNumber(ctx, 2), sep.empty() ? ',' : sep[0]));
}

// The ten-byte key: the argument completed with the context's default key;
// without an argument the first six bytes of the default key, completed alike.
std::string keyOf(TEngineContext* ctx) {
  // The length is given explicitly because the key is a field of fixed size that need not end in a
  // zero byte.
  std::string_view def(ctx->DataLockKey, sizeof ctx->DataLockKey);
  if (argPresent(ctx, 2)) return lockKey(ArgText(ctx, 2), def);
  return lockKey(def.substr(0, 6), def);
}

void Dlock(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "CC", "DLOCK")) {
    SetResultText(ctx, "");
    return;
  }
  // Works on a copy, as dataLock changes the text in place.
  std::string s(ArgText(ctx, 1));
  dataLock(s, keyOf(ctx));
  SetResultText(ctx, s);
}

void Dunlock(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "CC", "DUNLOCK")) {
    SetResultText(ctx, "");
    return;
  }
  std::string s(ArgText(ctx, 1));
  // The key comes from keyOf as in Dlock, so the same second argument, or none in both calls,
  // gives the same key as long as the context's default key has not changed.
  dataUnlock(s, keyOf(ctx));
  SetResultText(ctx, s);
}

TALVEX_BUILTIN(REFORM, Reform);
TALVEX_BUILTIN(MEMOSUM, Memosum);
TALVEX_BUILTIN(STRCOUNT, Strcount);
TALVEX_BUILTIN(GETREPL, Getrepl);
TALVEX_BUILTIN(MLQTY, Mlqty);
TALVEX_BUILTIN(GETLINE, Getline);
TALVEX_BUILTIN(GETPARA, Getpara);
TALVEX_BUILTIN(DLOCK, Dlock);
TALVEX_BUILTIN(DUNLOCK, Dunlock);

} // namespace
} // namespace talvex::lib
