#include "qxfw/qxfiles.h"

#include "qxfw/qxerror.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fwtext.h"
#include "qx/fileio.h"

namespace qxfw {

namespace fileio = qx::fileio;

namespace {

[[noreturn]] void RaiseErrno(const std::string& what, const std::string& path, int err) {
  throw ::EInOutError(what + " " + path + ": " + std::strerror(err));
}

} // namespace

std::string ProgramFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string p(buf, size_t(n));
  return p.substr(0, p.rfind('/') + 1);
}

std::string NormalizeSlashes(const std::string& path) {
  std::string r = path;
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

std::string ResolvePathCase(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (p.empty()) return p;
  std::string done;
  size_t pos = 0;
  if (p[0] == '/') {
    done = "/";
    pos = 1;
  }
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    std::string comp = p.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    if (!comp.empty()) {
      std::string dir = done.empty() ? "." : done;
      std::string candidate = done + comp;
      struct stat st;
      if (comp != "." && comp != ".." && lstat(candidate.c_str(), &st) != 0) {
        if (DIR* d = opendir(dir.c_str())) {
          while (dirent* e = readdir(d)) {
            if (SameText(e->d_name, comp)) {
              comp = e->d_name;
              break;
            }
          }
          closedir(d);
        }
      }
      done += comp;
    }
    if (next == std::string::npos) break;
    done += '/';
    pos = next + 1;
  }
  return done;
}

std::string ExtractFilePath(const std::string& path) {
  size_t i = path.find_last_of("/\\");
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t i = path.find_last_of("/\\");
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t i = name.rfind('.');
  return i == std::string::npos ? std::string() : name.substr(i);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(NormalizeSlashes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ReadWholeFile(const std::string& path, std::string& data) {
  std::string p = NormalizeSlashes(path);
  fileio::File f;
  if (!fileio::Open(f, p, fileio::Access::Read)) RaiseErrno("Cannot open", p, errno);
  data.clear();
  char buf[28672];
  for (;;) {
    int64_t n = fileio::Read(f, buf, sizeof buf);
    if (n < 0) RaiseErrno("Cannot read", p, errno);
    if (n == 0) break;
    data.append(buf, size_t(n));
  }
  fileio::Close(f);
}

void WriteFileReplacing(const std::string& path, const std::string& data) {
  std::string p = NormalizeSlashes(path);
  bool started = false;
  bool ok = fileio::ReplaceFile(p, [&](fileio::File& f) {
    started = true;
    return data.empty() || fileio::Write(f, data.data(), data.size());
  });
  if (!ok) RaiseErrno(started ? "Cannot write" : "Cannot create", p, errno ? errno : EIO);
}

} // namespace qxfw
