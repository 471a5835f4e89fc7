/*
 * Reads and writes whole text files through the fileio layer and cuts text into lines and
 * separated pieces. Reading goes through ReadLimited, which leaves the reason of a failure in
 * errno; Read turns it into a raised error, while ReadTextFileQuietly drops it. Both writers end a
 * file with Ctrl-Z, and ReadTextFile cuts it off again. Because errno carries the reason between
 * the steps, it has to be saved around each Close that comes before its use. LineOf and FieldOf
 * split the whole text on each call and pick one piece.
 */
#include "textfiles.h"
#include "talvex/errorcodes.h"

#include <cerrno>
#include <cstring>

#include "interp.h"
#include "qx/fileio.h"
#include "rtl/paths.h"
#include "strfuncs.h"
#include "talvex/builtins.h"

namespace talvex {
namespace fio = qx::fileio;

namespace {

constexpr char kCtrlZ = 26;

// Reads the whole file when it is below the text limit; errno tells a failure,
// EFBIG a file too large.
bool ReadLimited(const std::string& name, std::string& bytes) {
  bytes.clear();
  fio::File f;
  if (!fio::Open(f, ResolvePath(name), fio::Access::Read)) return false;
  int64_t size = fio::Size(f);
  if (size < 0) return false;
  // A file of exactly the limit is refused too, so the largest one read has kTextFileLimit - 1
  // bytes.
  if (size_t(size) >= kTextFileLimit) {
    fio::Close(f);
    // Set after the Close, which may change errno; Read tells the two kinds of error apart by this
    // value.
    errno = EFBIG;
    return false;
  }
  bytes.resize(size_t(size));
  // An empty file counts as read without touching the disk again.
  bool ok = size == 0 || fio::ReadExact(f, bytes.data(), bytes.size());
  int err = errno;
  fio::Close(f);
  errno = err;
  if (!ok) bytes.clear();
  return ok;
}

bool Read(TEngineContext* ctx, const std::string& name, std::string& text) {
  if (ReadLimited(name, text)) return true;
  if (errno == EFBIG)
    RaiseError(ctx, kErrTooLong, name.c_str());
  else
    RaiseFileError(ctx, name.c_str(), errno);
  return false;
}

void EndAtCtrlZ(std::string& text) {
  size_t z = text.find(kCtrlZ);
  if (z != std::string::npos) text.resize(z);
}

// Takes the reason from errno, so nothing that may change errno can come between the failed call
// and this one. The constant false lets callers return it directly.
bool Fail(TEngineContext* ctx, const std::string& name) {
  RaiseFileError(ctx, name.c_str(), errno);
  return false;
}

std::string CutLine(std::string line, size_t limit) {
  if (line.size() > limit) line.resize(lib::utf8CutBefore(line, limit));
  return line;
}

} // namespace

bool ReadTextFile(TEngineContext* ctx, const std::string& name, std::string& text) {
  if (!Read(ctx, name, text)) return false;
  EndAtCtrlZ(text);
  return true;
}

bool ReadTextFileQuietly(const std::string& name, std::string& text) {
  if (!ReadLimited(name, text)) return false;
  EndAtCtrlZ(text);
  return true;
}

bool ReadWholeFile(TEngineContext* ctx, const std::string& name, std::string& text) {
  if (!Read(ctx, name, text)) return false;
  // Drops the last byte whatever it is and does not search for Ctrl-Z, so a byte 26 inside the
  // file survives.
  if (!text.empty()) text.pop_back();
  return true;
}

bool WriteTextFile(TEngineContext* ctx, const std::string& name, std::string_view text) {
  std::string path = ResolvePath(name);
  fio::File f;
  if (!fio::Create(f, path, false)) return Fail(ctx, name);
  std::string bytes(text);
  bytes += kCtrlZ;
  if (!fio::Write(f, bytes.data(), bytes.size())) {
    int err = errno;
    fio::Close(f);
    errno = err;
    return Fail(ctx, name);
  }
  // A failing Close makes the whole write fail, even though all bytes were handed over.
  return fio::Close(f) || Fail(ctx, name);
}

bool AppendTextFile(TEngineContext* ctx, const std::string& name, std::string_view text) {
  std::string path = ResolvePath(name);
  fio::File f;
  if (!fio::Open(f, path, fio::Access::ReadWrite) && !fio::Create(f, path, true)) return Fail(ctx, name);
  int64_t size = fio::Size(f);
  std::string bytes;
  if (size > 0) bytes = "\r\n";
  bytes += text;
  bytes += kCtrlZ;
  // Writing starts on the old last byte: a file of "ab" and Ctrl-Z has size 3, the seek goes to 2,
  // and the file becomes "ab", CR LF, the new text and one Ctrl-Z. An empty file is written from 0
  // without CR LF.
  bool ok = size >= 0 && fio::Seek(f, size > 0 ? size - 1 : 0) && fio::Write(f, bytes.data(), bytes.size());
  int err = errno;
  bool closed = fio::Close(f);
  if (ok && closed) return true;
  errno = err;
  return Fail(ctx, name);
}

std::vector<std::string> SplitLines(std::string_view text, size_t limit) {
  if (limit == 0) limit = kLineLimit;
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string_view::npos) e = text.size();
    lines.push_back(CutLine(std::string(text.substr(i, e - i)), limit));
    // CR LF is one line end, while LF CR counts as two and gives an empty line between them.
    if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ++e;
    // A line end at the very end of the text opens no further line: "a\n" is one line, "a\n\n"
    // two, an empty text none.
    i = e + 1;
  }
  return lines;
}

// The limit applies before the tabs are expanded, so a resulting line can be longer than it. Each
// tab becomes eight blanks wherever it stands; there are no tab stops.
std::vector<std::string> SplitLinesExpanded(std::string_view text, size_t limit, size_t& longest) {
  std::vector<std::string> lines = SplitLines(text, limit);
  longest = 0;
  for (std::string& line : lines) {
    std::string out;
    for (char c : line) {
      if (c == '\t')
        out.append(8, ' ');
      else
        out += c;
    }
    line = std::move(out);
    longest = std::max(longest, line.size());
  }
  return lines;
}

std::string LineOf(std::string_view text, long long n, size_t limit) {
  if (n < 1) return {};
  std::vector<std::string> lines = SplitLines(text, limit);
  return size_t(n) <= lines.size() ? lines[size_t(n - 1)] : std::string();
}

std::vector<std::string> SplitAt(std::string_view text, char separator, bool quotes) {
  std::vector<std::string> pieces;
  size_t start = 0;
  char open = 0;
  // Runs one step past the last character to add the final piece, so an empty text gives one empty
  // piece and "a," gives two.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size()) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    char c = text[i];
    if (quotes && separator != '\t') {
      // Only the same quote character closes a quoted part; one left open runs to the end of the
      // text. The quotes stay in the piece: a,"b,c",d gives three pieces, the second "b,c" with
      // its quotes.
      if (open) {
        if (c == open) open = 0;
        continue;
      }
      if (c == '\'' || c == '"') {
        open = c;
        continue;
      }
    }
    if (c == separator) {
      pieces.emplace_back(text.substr(start, i - start));
      start = i + 1;
      open = 0;
    }
  }
  return pieces;
}

std::string FieldOf(std::string_view text, long long n, char separator, bool quotes) {
  if (n < 0) return {};
  std::vector<std::string> pieces = SplitAt(text, separator, quotes);
  return size_t(n) < pieces.size() ? pieces[size_t(n)] : std::string();
}

std::string DataFileName(const TEngineContext* ctx, std::string_view name, std::string_view extension) {
  std::string n = lib::upperAscii(lib::trimRight(name));
  if (n.empty()) return {};
  size_t dot = n.find('.');
  // A point followed by another point is not taken for an extension, so "..\X" still gets the
  // default one. A name ending in its point, such as "A.", counts as having one.
  bool hasExtension = dot != std::string::npos && (dot + 1 >= n.size() || n[dot + 1] != '.');
  std::string dataPath = ctx && ctx->DataPath ? ctx->DataPath : "";
  if (n.compare(0, 4, "TEMP") != 0) {
    std::string r = n.find_first_of("\\/:") == std::string::npos ? dataPath + n : n;
    if (!hasExtension) r += "." + std::string(extension);
    return r;
  }
  if (extension.empty()) return dataPath + n + (hasExtension ? "" : ".");
  // The station field may fill its array without a closing zero, hence the bounded length.
  std::string station = ctx ? std::string(ctx->Station, strnlen(ctx->Station, sizeof ctx->Station)) : "";
  // Only the first six characters are kept before the station: TEMPORARY with station 07 and
  // extension DBF gives TEMPOR07.DBF behind the data path.
  return dataPath + n.substr(0, 6) + station + (hasExtension ? "" : "." + std::string(extension));
}

size_t ExtensionPoint(std::string_view name) {
  // Points in folder names do not count: "a.b/c" has no extension, in "a.b/c.d" it begins at 5.
  size_t base = name.find_last_of("\\/:");
  return name.find('.', base == std::string_view::npos ? 0 : base + 1);
}

} // namespace talvex
