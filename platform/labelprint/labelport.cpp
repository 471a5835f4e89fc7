/*
 * Carries label printer output to its destination and keeps a text journal of calls. A port name
 * is resolved to a device or file path, which is written at once, or to a print queue, whose bytes
 * gather in memory until Close hands them to lp as one job. Open must come before Write, and
 * failures surface as ELabelPrinterError. PrinterText is separate from the port: callers convert
 * label text with it before building the bytes they write.
 */
#include "labelport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qx::labelprint {

namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Loops because write may take only part of the data; an interrupted call is retried, and a zero
// count is treated as failure so the loop cannot spin.
void WriteAll(int fd, const std::string& data, const std::string& what) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ELabelPrinterError(Errno("Write to " + what + " failed"));
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// An empty string answers false, which lets ResolvePortTarget reach its own error for a missing
// port.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Hands the stream to "lp -o raw" on its standard input and waits for it.
void SubmitToQueue(const std::string& queue, const std::string& data) {
  int pipefd[2];
  // Close-on-exec keeps the pipe's write end out of lp; otherwise lp would hold it open itself and
  // never see the end of its input.
  if (::pipe2(pipefd, O_CLOEXEC) != 0) throw ELabelPrinterError(Errno("Cannot start lp"));
  std::vector<std::string> args = {"lp"};
  if (!queue.empty()) args.push_back("-d" + queue);
  args.push_back("-o");
  args.push_back("raw");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    throw ELabelPrinterError(Errno("Cannot start lp"));
  }
  if (pid == 0) {
    ::dup2(pipefd[0], STDIN_FILENO);
    ::execvp("lp", argv.data());
    ::_exit(127);
  }
  ::close(pipefd[0]);
  // With SIGPIPE ignored, for the whole process from here on, an lp that exits early makes the
  // write fail instead of killing the caller.
  std::signal(SIGPIPE, SIG_IGN);
  // A write error is held back so that the child is still waited for, and so that lp's own exit
  // status, the likelier cause, is reported first.
  std::string writeError;
  try {
    WriteAll(pipefd[1], data, "lp");
  } catch (const ELabelPrinterError& e) { writeError = e.what(); }
  ::close(pipefd[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  const std::string dest = queue.empty() ? "the default print queue" : "print queue \"" + queue + "\"";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) throw ELabelPrinterError("Cannot run lp for " + dest);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw ELabelPrinterError("lp failed for " + dest + " (status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
  if (!writeError.empty()) throw ELabelPrinterError(writeError);
}

} // namespace

// ---- journal ----

TCallJournal::TCallJournal(std::string path) : path_(std::move(path)) {}

TCallJournal::~TCallJournal() {
  if (fd_ >= 0) ::close(fd_);
}

// Numbers go bare, strings in quotes with inner quotes doubled: entry f with 5 and a"b gives
// f(5,"a""b").
std::string TCallJournal::Format(const std::string& entry, const std::vector<TJournalArg>& args) {
  std::string line = entry + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) line += ",";
    if (const int* n = std::get_if<int>(&args[i])) {
      line += std::to_string(*n);
    } else {
      line += '"';
      for (char c : std::get<std::string>(args[i])) {
        if (c == '"') line += '"';
        line += c;
      }
      line += '"';
    }
  }
  return line + ")";
}

// The file is opened at the first record and appended to, so earlier content stays.
void TCallJournal::Record(const std::string& entry, const std::vector<TJournalArg>& args) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) throw ELabelPrinterError(Errno("Cannot open journal " + path_));
  }
  WriteAll(fd_, Format(entry, args) + "\n", "journal " + path_);
}

// ---- port ----

TPortTarget ResolvePortTarget(const std::string& port) {
  std::string name = port;
  // A non-empty QX_LABEL_DEVICE overrides the caller's port. The order of tests matters: "lp:a/b"
  // is a queue despite its slash, "lp:" alone is the default queue, and "3" becomes /dev/usb/lp3.
  if (const char* dev = std::getenv("QX_LABEL_DEVICE"); dev && *dev) name = dev;
  if (name.rfind("lp:", 0) == 0) return {TPortTarget::Kind::Queue, name.substr(3)};
  if (name.find('/') != std::string::npos) return {TPortTarget::Kind::Path, name};
  if (AllDigits(name)) return {TPortTarget::Kind::Path, "/dev/usb/lp" + name};
  if (name.empty()) throw ELabelPrinterError("No printer port given (set QX_LABEL_DEVICE)");
  return {TPortTarget::Kind::Queue, name};
}

// Bytes still pending for a queue are dropped here; only Close submits them.
TPrinterPort::~TPrinterPort() {
  if (fd_ >= 0) ::close(fd_);
}

void TPrinterPort::Open(const std::string& port) {
  // Reopening finishes the previous job first, which may submit it and may throw.
  if (open_) Close();
  target_ = ResolvePortTarget(port);
  pending_.clear();
  if (target_.kind == TPortTarget::Kind::Path) {
    // Never create files under /dev: a missing device is an error, not a new file.
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    if (target_.name.rfind("/dev/", 0) != 0) flags |= O_CREAT;
    fd_ = ::open(target_.name.c_str(), flags, 0644);
    if (fd_ < 0) throw ELabelPrinterError(Errno("Cannot open printer port " + target_.name));
  }
  open_ = true;
}

void TPrinterPort::Write(const std::string& bytes) {
  if (!open_) throw ELabelPrinterError("Printer port is not open");
  if (target_.kind == TPortTarget::Kind::Queue) {
    pending_ += bytes;
    return;
  }
  WriteAll(fd_, bytes, "printer port " + target_.name);
}

void TPrinterPort::Close() {
  if (!open_) return;
  // State is cleared before the work that can throw, so a second Close neither resubmits the job
  // nor closes the descriptor twice.
  open_ = false;
  if (target_.kind == TPortTarget::Kind::Queue) {
    std::string data;
    data.swap(pending_);
    SubmitToQueue(target_.name, data);
    return;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw ELabelPrinterError(Errno("Closing printer port " + target_.name + " failed"));
}

// ---- code page ----

std::string PrinterText(const std::string& utf8) {
  std::string text = utf8;
  // A line break inside the text would end the printer command early, so it becomes a space, also
  // when the text stays UTF-8.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  const char* cp = std::getenv("QX_LABEL_CODEPAGE");
  if (!cp || !*cp) cp = "CP1252";
  if (!strcasecmp(cp, "UTF-8") || !strcasecmp(cp, "UTF8")) return text;
  iconv_t cd = ::iconv_open(cp, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw ELabelPrinterError(std::string("Unknown printer code page ") + cp);
  // Four output bytes per input byte plus a reserve; iconv lowers outLeft as it writes. For "abc"
  // that is 28 bytes, 25 left over, so the result is cut to 3.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = text.data();
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = ::iconv(cd, &in, &inLeft, &o, &outLeft);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1))
    throw ELabelPrinterError("Text \"" + utf8 + "\" cannot be written in the printer's code page " + cp +
                             " (QX_LABEL_CODEPAGE)");
  out.resize(out.size() - outLeft);
  return out;
}

} // namespace qx::labelprint
