// Routines both label programs share: profile (INI) files with the Windows
// profile rules, data-line access, the EAN-13 check digit, date stamps and
// text-field joins.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx::labelprint {

// A value that should be a whole number and is not; what() is the message
// the run stops with.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any other failure that stops a batch (data file not readable and the like).
class ELabelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Removes spaces and control characters (bytes up to 0x20) at both ends.
std::string Trim(const std::string& s);
// Whole number in the run-time library's syntax (leading blanks, sign,
// decimal or $hex); throws EConvertError "'s' is not a valid integer value".
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& value);

// An INI file in memory with the Windows profile rules: section and key names
// match without regard to ASCII case, the first match wins, names and values
// are trimmed, a value wrapped in one pair of matching quotes loses them,
// values are cut to 254 bytes (never inside a UTF-8 sequence).
class TProfile {
 public:
  // A missing or unreadable file gives an empty profile.
  void Load(const std::string& path);
  // The profile from a file's bytes.
  void Parse(std::string data);
  // The file's bytes as Save would write them.
  std::string Text() const;
  std::string Read(const std::string& section, const std::string& key, const std::string& def) const;
  // Replaces the first matching key, else appends the key to the first
  // matching section, else appends the section. Other lines stay as they are.
  void Write(const std::string& section, const std::string& key, const std::string& value);
  // Writes through a temporary file renamed over the target; false when the
  // target is read-only or anything fails.
  bool Save(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
  std::string eol_ = "\n";
  bool bom_ = false;
};

constexpr std::size_t kMaxProfileValue = 254;

std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& fileName);
// "Ready" when stored, "Fail" when not.
std::string WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                          const std::string& fileName);

// A name from a layout or setting as a Linux path: "\" becomes "/", a drive
// letter ("C:") is dropped so the rest is relative to the working folder, and
// each part is matched without regard to case against what exists.
std::string ResolvePath(const std::string& name);

// The lines of a data file, read once. Lines end at LF; a CR before it is
// dropped.
class TDataLines {
 public:
  // Throws ELabelError when the file cannot be opened or read.
  explicit TDataLines(const std::string& fileName);
  std::size_t Count() const { return lines_.size(); }
  // Line n counted from 1; beyond the end an empty line.
  const std::string& Line(int n) const;

 private:
  std::vector<std::string> lines_;
};

// Characters first..last of a line (positions from 1), clipped to the line,
// never splitting a UTF-8 sequence, trimmed.
std::string CutRange(const std::string& line, long long first, long long last);
// Field k of a line split at the one-character delimiter; see the .cpp.
std::string CutDelimited(const std::string& line, int k, int m, const std::string& delimiter);

std::string ReadLineRange(int n, int first, int last, const std::string& fileName);
std::string ReadDelimitedField(int n, int k, int m, const std::string& delimiter, const std::string& fileName);

struct TDate {
  int year = 0, month = 0, day = 0;
};
// Today's local date; the environment variable QX_LABEL_TODAY (YYYY-MM-DD)
// fixes it for tests.
TDate Today();
std::string MakeDateStamp(const std::string& code, const TDate& today);
std::string MakeDateStamp(const std::string& code);

// "@F[ttext1+ttext2]": the composed texts of the named text fields joined.
// composed[i - 1] is the composed text of text field i.
std::string JoinTextFields(const std::string& expression, const std::string& trimFlag,
                           const std::vector<std::string>& composed);

std::string ComputeEan13CheckDigit(const std::string& text);

// One kind of layout field: its section prefix and its keys with defaults.
struct TFieldKind {
  std::string prefix;
  std::vector<std::pair<std::string, std::string>> keys;
};
using TFieldValues = std::map<std::string, std::string>; // key as listed -> value

// Reads fields 1..count of a kind from the layout and copies every key, in
// table order, into the same section of the copy.
std::vector<TFieldValues> ReadFieldTable(const TProfile& layout, TProfile& copy, const TFieldKind& kind, int count);

// A field value by its key as listed in the kind's table ("" when absent).
const std::string& FieldValue(const TFieldValues& f, const std::string& key);

// The default font of text fields in both programs' layouts.
inline constexpr char kLabelFont[] = "細明體";

// The kind with this section prefix in a program's table; throws
// std::out_of_range when the program has no such kind.
const TFieldKind& FindFieldKind(const std::vector<TFieldKind>& kinds, const std::string& prefix);

// A count in the layout's [Field] section: a key present with an empty value
// gives whenEmpty; otherwise the value (missing: 0) is converted.
int ReadLayoutCount(const TProfile& layout, const std::string& key, int whenEmpty);
// A layout text: "" when the key is present with an empty value, else the
// value or def when missing.
std::string ReadLayoutText(const TProfile& layout, const std::string& section, const std::string& key,
                           const std::string& def);

// Opens the printer port, runs body and closes the port. When body throws,
// the port is released (its own failure ignored) and the error goes on.
template <class Lib, class Body>
void WithOpenPort(Lib& lib, const std::string& port, Body&& body) {
  lib.openport(port);
  try {
    body();
  } catch (...) {
    try {
      lib.closeport();
    } catch (...) {}
    throw;
  }
  lib.closeport();
}

} // namespace qx::labelprint
