// File built-ins that reach the file system without the host: low-level file
// handles (FOPEN to FTELL), whole-file memo texts, file existence, environment
// variables and the current folder.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "interp.h"
#include "machine.h"
#include "qx/fileio.h"
#include "rtl/paths.h"
#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"
#include "textfiles.h"

namespace talvex::lib {
namespace {
namespace fio = qx::fileio;

// Largest count FREAD and FWRITE take.
constexpr double kMaxTransfer = 65530;

// The language's file handles 1..254, each an open file with its position.
// The handles are the engine's own: a program never reaches a descriptor the
// process opened otherwise (its standard streams, tables, logs).
struct OpenFile {
  fio::File file;
  int64_t position = 0;
};
std::mutex gFilesLock;
std::array<OpenFile, 255> gFiles; // index 0 unused

bool validHandle(double h) { return std::isfinite(h) && h >= 1 && h < 255; }

OpenFile* openFile(double h) {
  if (!validHandle(h)) return nullptr;
  OpenFile& f = gFiles[size_t(h)];
  return f.file.IsOpen() ? &f : nullptr;
}

void Fopen(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "FOPEN")) {
    SetResultNumber(ctx, -1);
    return;
  }
  std::string name(ArgText(ctx, 1));
  fio::File f;
  if (!fio::Open(f, ResolvePath(name), fio::Access::ReadWrite)) {
    RaiseFileError(ctx, name.c_str(), errno);
    SetResultNumber(ctx, -1);
    return;
  }
  size_t slot = 1;
  {
    // Errors are raised outside the lock: a host showing them may run code.
    std::lock_guard<std::mutex> hold(gFilesLock);
    while (slot < gFiles.size() && gFiles[slot].file.IsOpen()) ++slot;
    if (slot < gFiles.size()) {
      gFiles[slot].file = std::move(f);
      gFiles[slot].position = 0;
    }
  }
  if (slot == gFiles.size()) {
    fio::Close(f);
    RaiseFileError(ctx, name.c_str(), EMFILE);
    SetResultNumber(ctx, -1);
    return;
  }
  SetResultNumber(ctx, double(slot));
}

void Fclose(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1 || ArgType(ctx, 1) != 'N') {
    RaiseError(ctx, kErrBuiltinFault, "FCLOSE");
    return;
  }
  double h = ArgNumber(ctx, 1);
  if (!validHandle(h)) {
    RaiseError(ctx, kErrNumber, "FLOSE()");
    return;
  }
  std::lock_guard<std::mutex> hold(gFilesLock);
  if (OpenFile* f = openFile(h)) fio::Close(f->file);
}

void Fread(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "NN", "FREAD")) return;
  double h = ArgNumber(ctx, 1), count = ArgNumber(ctx, 2);
  if (!validHandle(h) || !(count <= kMaxTransfer)) {
    RaiseError(ctx, kErrNumber, "FREAD()");
    return;
  }
  std::string bytes;
  std::lock_guard<std::mutex> hold(gFilesLock);
  OpenFile* f = openFile(h);
  if (f && count >= 1) {
    bytes.resize(size_t(count));
    int64_t n = fio::Read(f->file, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? size_t(n) : 0);
    if (n > 0) f->position += n;
  }
  // The text ends at the first zero byte.
  bytes.resize(strnlen(bytes.c_str(), bytes.size()));
  SetResultText(ctx, bytes);
}

void Fwrite(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "NCN", "FWRITE")) {
    SetResultNumber(ctx, 0);
    return;
  }
  double h = ArgNumber(ctx, 1), count = ArgNumber(ctx, 3);
  if (!validHandle(h) || !(count <= kMaxTransfer)) {
    RaiseError(ctx, kErrNumber, "FWRITE()");
    SetResultNumber(ctx, 0);
    return;
  }
  std::string_view text = ArgText(ctx, 2);
  // Count 0 writes the whole text; never more than the text holds.
  size_t n = count >= 1 && size_t(count) < text.size() ? size_t(count) : text.size();
  if (count < 0) n = 0;
  std::lock_guard<std::mutex> hold(gFilesLock);
  OpenFile* f = openFile(h);
  bool ok = f && n > 0 && fio::Write(f->file, text.data(), n);
  if (ok) f->position += int64_t(n);
  SetResultNumber(ctx, ok ? double(n) : 0);
}

void Fseek(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "NNN", "FSEEK")) {
    SetResultNumber(ctx, -1);
    return;
  }
  double h = ArgNumber(ctx, 1), offset = ArgNumber(ctx, 2), origin = ArgNumber(ctx, 3);
  if (!validHandle(h) || !(origin >= 0 && origin < 3)) {
    RaiseError(ctx, kErrNumber, "FSEEK()");
    SetResultNumber(ctx, -1);
    return;
  }
  std::lock_guard<std::mutex> hold(gFilesLock);
  OpenFile* f = openFile(h);
  if (!f || !std::isfinite(offset) || std::fabs(offset) > 9e15) {
    SetResultNumber(ctx, -1);
    return;
  }
  int64_t base = 0;
  switch (int(origin)) {
    case 1: base = f->position; break;
    case 2: base = fio::Size(f->file); break;
    default: break;
  }
  int64_t target = base + int64_t(offset);
  if (base < 0 || target < 0 || !fio::Seek(f->file, target)) {
    SetResultNumber(ctx, -1);
    return;
  }
  f->position = target;
  SetResultNumber(ctx, double(target));
}

void Ftell(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "N", "FTELL")) {
    SetResultNumber(ctx, -1);
    return;
  }
  double h = ArgNumber(ctx, 1);
  if (!validHandle(h)) {
    RaiseError(ctx, kErrNumber, "FTELL()");
    SetResultNumber(ctx, -1);
    return;
  }
  std::lock_guard<std::mutex> hold(gFilesLock);
  OpenFile* f = openFile(h);
  SetResultNumber(ctx, f ? double(f->position) : -1);
}

void Memoread(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "MEMOREAD")) return;
  std::string text;
  if (!ReadTextFile(ctx, std::string(ArgText(ctx, 1)), text)) text.clear();
  SetResultText(ctx, text);
}

void Memowrite(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "MEMOWRITE")) return;
  WriteTextFile(ctx, std::string(ArgText(ctx, 1)), ArgText(ctx, 2));
}

void Memoappend(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "MEMOAPPEND")) return;
  AppendTextFile(ctx, std::string(ArgText(ctx, 1)), ArgText(ctx, 2));
}

void File(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "FILE")) return;
  SetResultLogical(ctx, !MatchingFiles(ArgText(ctx, 1)).empty());
}

void Getenv(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "GETENV")) return;
  // The name is upper-cased in the argument itself, as programs expect.
  char* name = const_cast<char*>(ArgCText(ctx, 1));
  for (char* p = name; p && *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
  const char* value = name ? std::getenv(name) : nullptr;
  SetResultText(ctx, value ? value : "");
}

// The current folder as a drive path: "C:\" and the folder below the root.
void Path(TEngineContext* ctx) {
  std::string cwd;
  if (char* p = getcwd(nullptr, 0)) {
    cwd = p;
    std::free(p);
  }
  std::string out = "C:\\";
  for (size_t i = cwd.find_first_not_of('/'); i != std::string::npos && i < cwd.size(); ++i)
    out += cwd[i] == '/' ? '\\' : cwd[i];
  SetResultText(ctx, out);
}

TALVEX_BUILTIN(FOPEN, Fopen);
TALVEX_BUILTIN(FCLOSE, Fclose);
TALVEX_BUILTIN(FREAD, Fread);
TALVEX_BUILTIN(FWRITE, Fwrite);
TALVEX_BUILTIN(FSEEK, Fseek);
TALVEX_BUILTIN(FTELL, Ftell);
TALVEX_BUILTIN(MEMOREAD, Memoread);
TALVEX_BUILTIN(MEMOWRITE, Memowrite);
TALVEX_BUILTIN(MEMOAPPE, Memoappend);
TALVEX_BUILTIN(FILE, File);
TALVEX_BUILTIN(GETENV, Getenv);
TALVEX_BUILTIN(PATH, Path);

} // namespace
} // namespace talvex::lib
