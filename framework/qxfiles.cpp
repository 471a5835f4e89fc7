#include "qxfw/qxfiles.h"

#include "qxfw/qxerror.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fwtext.h"

namespace qxfw {

namespace {

[[noreturn]] void RaiseErrno(const std::string& what, const std::string& path, int err) {
  throw EInOutError(what + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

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
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseErrno("Cannot open", p, errno);
  data.clear();
  char buf[28672];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      RaiseErrno("Cannot read", p, err);
    }
    if (n == 0) break;
    data.append(buf, size_t(n));
  }
  close(fd);
}

void WriteFileReplacing(const std::string& path, const std::string& data) {
  std::string p = NormalizeSlashes(path);
  std::string tmpl = ExtractFilePath(p) + ".qxtmpXXXXXX";
  if (tmpl[0] != '/' && ExtractFilePath(p).empty()) tmpl = ".qxtmpXXXXXX";
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) RaiseErrno("Cannot create", p, errno);
  mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  fchmod(fd, stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(tmpl.c_str());
      RaiseErrno("Cannot write", p, err);
    }
    done += size_t(n);
  }
  int syncRc = fsync(fd);
  int syncErr = errno;
  if (close(fd) != 0 || syncRc != 0) {
    int err = syncRc != 0 ? syncErr : errno;
    unlink(tmpl.c_str());
    RaiseErrno("Cannot write", p, err);
  }
  if (rename(tmpl.c_str(), p.c_str()) != 0) {
    int err = errno;
    unlink(tmpl.c_str());
    RaiseErrno("Cannot replace", p, err);
  }
}

}  // namespace qxfw
