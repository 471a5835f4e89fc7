// File, program and memory built-ins of the second library: the shared
// counter file (AUTOID), folders, deletion by pattern, file size, free space
// and drive readiness, starting programs, the help viewer, and single bytes
// of a value.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "interp.h"
#include "machine.h"
#include "qx/fileio.h"
#include "rtl/paths.h"
#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"
#include "textfiles.h"

extern char** environ;

namespace talvex::lib {
namespace {
namespace fio = qx::fileio;

constexpr int kErrWidth = 122;
constexpr int kLockTries = 10;

std::string firstId(int width) { return std::string(size_t(width - 1), '0') + "1"; }

// The identifier after `id`: digits then letters in each position with
// `letters`, else decimal; a carry out of the first position restarts.
std::string nextId(std::string id, bool letters) {
  int width = int(id.size());
  for (int i = width - 1; i >= 0; --i) {
    char& c = id[size_t(i)];
    if (c == '9') {
      if (letters) {
        c = 'A';
        return id;
      }
      c = '0';
    } else if (c < 'Z') {
      ++c;
      return id;
    } else {
      c = '0';
    }
    if (i == 0) return firstId(width);
  }
  return id;
}

// Opens the counter file, creating it when missing; two processes creating
// it at once end with the same file.
bool openCounter(const std::string& path, fio::File& f) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (fio::Open(f, path, fio::Access::ReadWrite)) return true;
    if (errno != ENOENT) return false;
    if (fio::Create(f, path, true)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The whole exchange runs under an exclusive lock of the file, the creation
// of its first identifier included, so no two processes ever read the same
// identifier.
void Autoid(TEngineContext* ctx) {
  std::string name = argPresent(ctx, 1) && ArgType(ctx, 1) == 'C' ? std::string(ArgText(ctx, 1)) : "AUTOID.CFG";
  long long width = argPresent(ctx, 2) ? argInteger(ctx, 2) : 3;
  bool letters = !argPresent(ctx, 3) || ArgType(ctx, 3) != 'C' || (ArgText(ctx, 3).substr(0, 1) == "T");
  if (width < 1 || width > 20) {
    RaiseError(ctx, kErrWidth, "NUM<1 OR NUM>20");
    return;
  }
  std::string blanks(size_t(width), ' ');
  fio::File f;
  if (!openCounter(ResolvePath(name), f)) {
    RaiseFileError(ctx, name.c_str(), errno);
    SetResultText(ctx, blanks);
    return;
  }
  bool locked = false;
  for (int tries = 0; tries <= kLockTries; ++tries) {
    if (flock(f.Handle(), LOCK_EX | LOCK_NB) == 0) {
      locked = true;
      break;
    }
    if (tries < kLockTries) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (!locked) {
    fio::Close(f);
    SetResultText(ctx, blanks);
    return;
  }
  std::string id = blanks;
  int64_t size = fio::Size(f);
  if (size == 0) {
    id = firstId(int(width));
  } else {
    int64_t n = fio::Read(f, id.data(), id.size());
    if (n < 0) n = 0;
    id = nextId(id, letters);
  }
  bool ok = fio::Seek(f, 0) && fio::Write(f, id.data(), id.size()) && fio::Flush(f);
  fio::Close(f); // releases the lock
  SetResultText(ctx, ok ? id : blanks);
}

// Creates the folder and the missing folders above it.
void makeFolders(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path == "/" || path == ".") return;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return;
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) makeFolders(path.substr(0, slash));
  mkdir(path.c_str(), 0777);
}

void Makedir(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "MAKEDIR")) return;
  std::string path(ArgText(ctx, 1));
  if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty()) return;
  makeFolders(ResolvePath(path));
}

void Delfile(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "DELFILE")) return;
  for (const std::string& file : MatchingFiles(ArgText(ctx, 1))) fio::Remove(file);
}

void Filesize(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "FILESIZE")) return;
  fio::File f;
  int64_t size = 0;
  if (fio::Open(f, ResolvePath(std::string(ArgText(ctx, 1))), fio::Access::Read)) {
    size = std::max<int64_t>(fio::Size(f), 0);
    fio::Close(f);
  }
  SetResultNumber(ctx, double(size));
}

char driveOf(const TEngineContext* ctx) {
  std::string_view d = ArgType(ctx, 1) == 'C' ? ArgText(ctx, 1) : std::string_view();
  return d.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(d[0])));
}

void Diskspace(TEngineContext* ctx) { SetResultNumber(ctx, double(DiskSpace(driveOf(ctx)))); }

void Isready(TEngineContext* ctx) { SetResultLogical(ctx, DriveExists(driveOf(ctx)) && access(".", R_OK) == 0); }

// The words of a command line: blanks separate, double quotes group; no
// other character means anything.
std::vector<std::string> commandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The program file a command word names: a word with a folder part as it
// stands, a bare name searched along PATH. Empty when there is none.
std::string programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    std::string full = dir + "/" + name;
    struct stat st;
    if (!dir.empty() && stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
      return full;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

// Starts the program with its arguments, without a shell and without
// waiting. The program runs as a grandchild that the system adopts, so no
// thread of the engine (which may be unloaded) has to reap it.
void startProgram(const std::vector<std::string>& words) {
  if (words.empty()) return;
  std::string path = programPath(words[0]);
  if (path.empty()) return;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execve(path.c_str(), argv.data(), environ);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

// RUN and WRUN. Mode "T" runs the command line as a program; any other mode
// opens its first word as a document, or runs it when it is a program.
void Run(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", RunningBuiltin(ctx) == BuiltinExactIndex("WRUN") ? "WRUN" : "RUN")) return;
  std::vector<std::string> words = commandWords(ArgText(ctx, 1));
  if (words.empty()) return;
  bool program = !argPresent(ctx, 2) || ArgType(ctx, 2) != 'C' || ArgText(ctx, 2).substr(0, 1) == "T";
  if (program || !programPath(words[0]).empty()) {
    startProgram(words);
    return;
  }
  startProgram({"xdg-open", words[0]});
}

// WHLP: the help viewer on a help file (".HLP" added to a name without an
// extension), at a keyword's search or at its contents. The file is only ever
// opened as a document by the host; a viewer that cannot open it leaves the
// program going.
void Whlp(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "WHLP")) return;
  std::string file(ArgText(ctx, 1));
  if (!file.empty() && ExtensionPoint(file) == std::string::npos) file += ".HLP";
  if (!file.empty()) file = ResolvePath(file);
  std::string keyword(ArgText(ctx, 2));
  if (ctx->QX_WinHelp) ctx->QX_WinHelp(ctx, file.c_str(), keyword.empty() ? kHelpContents : kHelpKey, keyword.c_str());
}

// The bytes of argument i's value: a text with its zero, a number's eight
// bytes, a date's nine; false for values without storage of their own.
bool valueStorage(TEngineContext* ctx, int i, uint8_t*& bytes, size_t& size) {
  void* v = const_cast<void*>(ArgValue(ctx, i));
  if (!v) return false;
  switch (ArgType(ctx, i)) {
    case 'C': size = std::strlen(static_cast<char*>(v)) + 1; break;
    case 'N': size = sizeof(double); break;
    case 'D': size = 9; break;
    case 'L': size = 1; break;
    default: return false;
  }
  bytes = static_cast<uint8_t*>(v);
  return true;
}

// An offset and count inside the storage, or error 121 naming the built-in.
bool inStorage(TEngineContext* ctx, size_t size, double offset, double count, const char* name) {
  if (offset >= 0 && count >= 0 && offset + count <= double(size)) return true;
  RaiseError(ctx, kErrBuiltinFault, name);
  return false;
}

void Peek(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "XN", "PEEK")) return;
  uint8_t* bytes = nullptr;
  size_t size = 0;
  double offset = ArgNumber(ctx, 2);
  offset = offset == offset ? std::trunc(offset) : -1;
  if (!valueStorage(ctx, 1, bytes, size)) size = 0;
  if (!inStorage(ctx, size, offset, 1, "PEEK")) return;
  SetResultNumber(ctx, double(int8_t(bytes[size_t(offset)])));
}

void Poke(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "XNN", "POKE")) return;
  uint8_t* bytes = nullptr;
  size_t size = 0;
  double offset = ArgNumber(ctx, 2);
  offset = offset == offset ? std::trunc(offset) : -1;
  if (!valueStorage(ctx, 1, bytes, size)) size = 0;
  // The zero that ends a text stays: a text never loses its end.
  if (ArgType(ctx, 1) == 'C' && size) --size;
  if (!inStorage(ctx, size, offset, 1, "POKE")) return;
  bytes[size_t(offset)] = uint8_t(argInteger(ctx, 3) & 0xFF);
}

void Memcpy(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "XXN", "MEMCPY")) return;
  uint8_t *target = nullptr, *source = nullptr;
  size_t targetSize = 0, sourceSize = 0;
  if (!valueStorage(ctx, 1, target, targetSize)) targetSize = 0;
  if (!valueStorage(ctx, 2, source, sourceSize)) sourceSize = 0;
  if (ArgType(ctx, 1) == 'C' && targetSize) --targetSize;
  double count = ArgNumber(ctx, 3);
  count = count == count ? std::trunc(count) : -1;
  if (!inStorage(ctx, std::min(targetSize, sourceSize), 0, count, "MEMCPY")) return;
  if (count > 0) std::memmove(target, source, size_t(count));
}

void Os(TEngineContext* ctx) { SetResultNumber(ctx, 1); }

TALVEX_BUILTIN(WHLP, Whlp);
TALVEX_BUILTIN(AUTOID, Autoid);
TALVEX_BUILTIN(MAKEDIR, Makedir);
TALVEX_BUILTIN(DELFILE, Delfile);
TALVEX_BUILTIN(FILESIZE, Filesize);
TALVEX_BUILTIN(DISKSPACE, Diskspace);
TALVEX_BUILTIN(ISREADY, Isready);
TALVEX_BUILTIN(RUN, Run);
TALVEX_BUILTIN(WRUN, Run);
TALVEX_BUILTIN(PEEK, Peek);
TALVEX_BUILTIN(POKE, Poke);
TALVEX_BUILTIN(MEMCPY, Memcpy);
TALVEX_BUILTIN(OS, Os);

} // namespace
} // namespace talvex::lib
