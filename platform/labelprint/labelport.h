// What both printer libraries' back ends share: the call journal, the port a
// command stream goes to, and the printer code page.
#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace qx::labelprint {

// A failing port open, write or close, or a value the printer language
// cannot carry. Never swallowed: the programs report it.
class ELabelPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument as the journal shows it: numbers bare, texts quoted.
using TJournalArg = std::variant<int, std::string>;

// Appends one line per call to the journal file:
//   name(arg,arg,...)   texts in double quotes, an inner quote doubled.
class TCallJournal {
 public:
  explicit TCallJournal(std::string path);
  ~TCallJournal();
  TCallJournal(const TCallJournal&) = delete;
  TCallJournal& operator=(const TCallJournal&) = delete;
  void Record(const std::string& entry, const std::vector<TJournalArg>& args);
  static std::string Format(const std::string& entry, const std::vector<TJournalArg>& args);

 private:
  std::string path_;
  int fd_ = -1;
};

// Where a port name sends the printer's bytes. QX_LABEL_DEVICE, when set,
// replaces every port name. A name "lp:QUEUE" (or "lp:" for the default
// queue) is a raw print queue; a name with a "/" is a file or device; a
// number N is /dev/usb/lpN; any other name is the print queue of that name.
struct TPortTarget {
  enum class Kind { Path, Queue } kind = Kind::Path;
  std::string name; // path, or queue ("" = default queue)
};
TPortTarget ResolvePortTarget(const std::string& port);

// A port opened for one batch. Files and devices get each write at once
// (files are appended to); a print queue gets the whole stream at Close,
// through "lp -o raw" run with an argv (never a shell).
class TPrinterPort {
 public:
  ~TPrinterPort();
  void Open(const std::string& port);
  void Write(const std::string& bytes);
  void Close();
  bool IsOpen() const { return open_; }

 private:
  TPortTarget target_;
  bool open_ = false;
  int fd_ = -1;
  std::string pending_;
};

// Text for the printer: UTF-8 converted to the printer's code page,
// QX_LABEL_CODEPAGE (an iconv name such as CP950 or UTF-8; CP1252 when unset),
// with line breaks turned into spaces so a value can never start another
// command. A character the code page lacks is an error, not a silent "?".
std::string PrinterText(const std::string& utf8);

} // namespace qx::labelprint
