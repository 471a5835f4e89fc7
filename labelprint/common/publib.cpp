#include "publib.h"

#include "qx/fileio.h"
#include "rtl/codepage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::labelprint {

namespace {

// Lines end at LF; a CR before it is dropped; no line after a final LF.
std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    std::string line = data.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

bool IsBlank(unsigned char c) { return c <= ' '; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Cuts s to at most n bytes without leaving half a UTF-8 sequence.
std::string CutBytes(const std::string& s, std::size_t n) { return s.substr(0, Utf8SafeLength(s, n)); }

// The section name of a header line, or false when the line is no header.
bool SectionOf(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  std::size_t close = t.find(']');
  name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = line.substr(eq + 1);
  return !key.empty();
}

std::string ProfileValue(const std::string& raw) {
  std::string v = Trim(raw);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return CutBytes(v, kMaxProfileValue);
}

std::string ConvertMessage(const std::string& s) { return "'" + s + "' is not a valid integer value"; }

} // namespace

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsBlank(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool TryStrToInt(const std::string& s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + d;
    if (v > 0x100000000LL) return false;
  }
  if (neg) v = -v;
  if (base == 10 && (v > INT_MAX || v < INT_MIN)) return false;
  if (base == 16 && v > 0xFFFFFFFFLL) return false;
  value = static_cast<int>(static_cast<unsigned int>(v));
  return true;
}

int StrToInt(const std::string& s) {
  int v;
  if (!TryStrToInt(s, v)) throw EConvertError(ConvertMessage(s));
  return v;
}

// ---- profile files ----

void TProfile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data;
  if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) data.clear();
  Parse(std::move(data));
}

void TProfile::Parse(std::string data) {
  lines_.clear();
  eol_ = "\n";
  bom_ = false;
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bom_ = true;
    data.erase(0, 3);
  }
  if (data.find("\r\n") != std::string::npos) eol_ = "\r\n";
  lines_ = SplitLines(data);
}

std::string TProfile::Read(const std::string& section, const std::string& key, const std::string& def) const {
  bool in = false;
  std::string name, k, v;
  for (const std::string& line : lines_) {
    if (SectionOf(line, name)) {
      in = SameText(name, Trim(section));
      continue;
    }
    if (in && KeyOf(line, k, v) && SameText(k, Trim(key))) return ProfileValue(v);
  }
  return CutBytes(def, kMaxProfileValue);
}

void TProfile::Write(const std::string& section, const std::string& key, const std::string& value) {
  const std::string sec = Trim(section), wanted = Trim(key);
  std::string name, k, v;
  bool in = false, found = false;
  std::size_t insertAt = 0; // after the last non-blank line of the first matching section
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (SectionOf(lines_[i], name)) {
      if (found) break;
      in = SameText(name, sec);
      if (in) {
        found = true;
        insertAt = i + 1;
      }
      continue;
    }
    if (!in) continue;
    if (KeyOf(lines_[i], k, v) && SameText(k, wanted)) {
      lines_[i] = k + "=" + value;
      return;
    }
    if (!Trim(lines_[i]).empty()) insertAt = i + 1;
  }
  if (found) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), wanted + "=" + value);
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
  lines_.push_back("[" + sec + "]");
  lines_.push_back(wanted + "=" + value);
}

std::string TProfile::Text() const {
  std::string data = bom_ ? "\xEF\xBB\xBF" : "";
  for (const std::string& l : lines_) data += l + eol_;
  return data;
}

bool TProfile::Save(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    // Root may write anything; a file without write permission still counts as read-only.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(path.c_str(), W_OK) != 0) return false;
  }
  return qx::fileio::ReplaceFile(path, Text());
}

std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& fileName) {
  TProfile p;
  p.Load(fileName);
  return p.Read(section, key, def);
}

std::string WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                          const std::string& fileName) {
  TProfile p;
  p.Load(fileName);
  p.Write(section, key, value);
  return p.Save(fileName) ? "Ready" : "Fail";
}

// ---- paths ----

std::string ResolvePath(const std::string& name) {
  std::string p = name;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    p.erase(0, 2);
    while (!p.empty() && p[0] == '/') p.erase(0, 1);
  }
  if (p.empty()) return p;
  std::string out = p[0] == '/' ? "/" : "";
  std::size_t pos = p[0] == '/' ? 1 : 0;
  while (pos <= p.size()) {
    std::size_t slash = p.find('/', pos);
    std::string part = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty()) {
      std::string dir = out.empty() ? "." : out;
      std::string candidate = out + part;
      struct stat st {};
      if (::lstat(candidate.c_str(), &st) != 0) {
        if (DIR* d = ::opendir(dir.c_str())) {
          while (dirent* e = ::readdir(d)) {
            if (SameText(e->d_name, part)) {
              candidate = out + e->d_name;
              break;
            }
          }
          ::closedir(d);
        }
      }
      out = candidate;
      if (slash != std::string::npos) out += "/";
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return out;
}

// ---- data lines ----

TDataLines::TDataLines(const std::string& fileName) {
  if (fileName.empty()) throw ELabelError("Cannot open file \"\": no file name");
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ELabelError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  std::string data;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw ELabelError("Cannot read file \"" + fileName + "\": " + std::strerror(err));
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  lines_ = SplitLines(data);
}

const std::string& TDataLines::Line(int n) const {
  static const std::string empty;
  if (n < 1 || static_cast<std::size_t>(n) > lines_.size()) return empty;
  return lines_[static_cast<std::size_t>(n) - 1];
}

std::string CutRange(const std::string& line, long long first, long long last) {
  long long b = std::max<long long>(first, 1), e = std::min<long long>(last, static_cast<long long>(line.size()));
  if (b > e) return "";
  std::size_t from = static_cast<std::size_t>(b - 1), to = static_cast<std::size_t>(e);
  // A cut inside a character drops that character's loose bytes.
  while (from < to && IsUtf8Continuation(line[from])) ++from;
  if (to < line.size() && IsUtf8Continuation(line[to]))
    while (to > from && IsUtf8Continuation(line[to])) --to;
  return Trim(line.substr(from, to - from));
}

// Field j (1..D) lies between delimiters j-1 and j; the text after the last
// delimiter counts only when it is exactly field m; anything beyond is empty.
std::string CutDelimited(const std::string& line, int k, int m, const std::string& delimiter) {
  if (k < 1 || k > 40) return "";
  std::vector<std::size_t> at;
  if (delimiter.size() == 1)
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] == delimiter[0]) at.push_back(i);
  const int d = static_cast<int>(at.size());
  if (k <= d) {
    std::size_t from = k == 1 ? 0 : at[static_cast<std::size_t>(k) - 2] + 1;
    return Trim(line.substr(from, at[static_cast<std::size_t>(k) - 1] - from));
  }
  if (k == d + 1 && k == m) return Trim(d == 0 ? line : line.substr(at.back() + 1));
  return "";
}

std::string ReadLineRange(int n, int first, int last, const std::string& fileName) {
  return CutRange(TDataLines(fileName).Line(n), first, last);
}

std::string ReadDelimitedField(int n, int k, int m, const std::string& delimiter, const std::string& fileName) {
  return CutDelimited(TDataLines(fileName).Line(n), k, m, delimiter);
}

// ---- date stamps ----

TDate Today() {
  if (const char* fixed = std::getenv("QX_LABEL_TODAY"); fixed && *fixed) {
    TDate d;
    if (std::sscanf(fixed, "%d-%d-%d", &d.year, &d.month, &d.day) == 3) return d;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string MakeDateStamp(const std::string& code, const TDate& today) {
  if (code.size() < 3) throw EConvertError(ConvertMessage(""));
  int digit = StrToInt(std::string(1, code[2]));
  const std::string sep = code.size() > 3 ? std::string(1, code[3]) : "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", today.year);
  const std::string year = buf;
  std::snprintf(buf, sizeof buf, "%02d", today.month);
  const std::string month = buf;
  std::snprintf(buf, sizeof buf, "%02d", today.day);
  const std::string day = buf;
  const std::string yy = year.substr(year.size() - 2);
  std::string r;
  switch (digit) {
    case 1: r = year + sep + month + sep + day; break;
    case 2:
    case 5: r = day + sep + month + sep + yy; break;
    case 3:
    case 4: r = month + sep + day + sep + year; break;
    default: break;
  }
  return Trim(r);
}

std::string MakeDateStamp(const std::string& code) { return MakeDateStamp(code, Today()); }

// ---- joins and check digit ----

std::string JoinTextFields(const std::string& expression, const std::string& trimFlag,
                           const std::vector<std::string>& composed) {
  if (trimFlag != "1" && trimFlag != "0") return "";
  std::size_t open = expression.find('['), close = expression.find(']', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return "";
  const std::string body = expression.substr(open + 1, close - open - 1);
  std::string result;
  std::size_t pos = 0;
  while (true) {
    std::size_t plus = body.find('+', pos);
    const std::string part = body.substr(pos, plus == std::string::npos ? std::string::npos : plus - pos);
    int number = StrToInt(part.size() > 5 ? part.substr(5) : "");
    std::string text;
    if (number >= 1 && static_cast<std::size_t>(number) <= composed.size())
      text = composed[static_cast<std::size_t>(number) - 1];
    result += trimFlag == "1" ? Trim(text) : text;
    if (plus == std::string::npos) break;
    pos = plus + 1;
  }
  return result;
}

std::string ComputeEan13CheckDigit(const std::string& text) {
  int sum = 0;
  for (std::size_t i = 0; i < 12; ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c < '0' || c > '9') throw EConvertError(ConvertMessage(c ? std::string(1, c) : ""));
    sum += (i % 2 == 1 ? 3 : 1) * (c - '0');
  }
  return text + std::to_string((10 - sum % 10) % 10);
}

// ---- field tables ----

std::vector<TFieldValues> ReadFieldTable(const TProfile& layout, TProfile& copy, const TFieldKind& kind, int count) {
  std::vector<TFieldValues> fields;
  for (int i = 1; i <= count; ++i) {
    const std::string section = kind.prefix + std::to_string(i);
    TFieldValues f;
    for (const auto& [key, def] : kind.keys) f[key] = layout.Read(section, key, def);
    for (const auto& kv : kind.keys) copy.Write(section, kv.first, f[kv.first]);
    fields.push_back(std::move(f));
  }
  return fields;
}

const std::string& FieldValue(const TFieldValues& f, const std::string& key) {
  static const std::string empty;
  auto it = f.find(key);
  return it == f.end() ? empty : it->second;
}

const TFieldKind& FindFieldKind(const std::vector<TFieldKind>& kinds, const std::string& prefix) {
  for (const TFieldKind& k : kinds)
    if (k.prefix == prefix) return k;
  throw std::out_of_range(prefix);
}

int ReadLayoutCount(const TProfile& layout, const std::string& key, int whenEmpty) {
  const std::string value = layout.Read("Field", key, "0");
  return value.empty() ? whenEmpty : StrToInt(value);
}

std::string ReadLayoutText(const TProfile& layout, const std::string& section, const std::string& key,
                           const std::string& def) {
  if (layout.Read(section, key, "0").empty()) return "";
  return layout.Read(section, key, def);
}

} // namespace qx::labelprint
