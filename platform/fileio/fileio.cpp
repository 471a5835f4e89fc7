#include "qx/fileio.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// The fault plan shared by every copy of this library in the process (see the
// header). Plain C layout so that copies built apart agree on it.
extern "C" {
struct QxFileFaultPlan {
  long count; // operations since arming
  long nth;   // 0 when disarmed
  int kind;   // qx::fileio::Fault
  int fired;
};
__attribute__((visibility("default"))) QxFileFaultPlan qx_fileio_fault_plan = {0, 0, 0, 0};
}

namespace qx::fileio {
namespace {

QxFileFaultPlan* Plan() {
  static QxFileFaultPlan* plan = [] {
    auto* shared = static_cast<QxFileFaultPlan*>(dlsym(RTLD_DEFAULT, "qx_fileio_fault_plan"));
    return shared ? shared : &qx_fileio_fault_plan;
  }();
  return plan;
}

enum class Outcome { Ok, Fail, Short };

// Counts one operation and says whether the armed fault hits it.
Outcome Step() {
  QxFileFaultPlan* p = Plan();
  ++p->count;
  if (p->nth <= 0 || p->count < p->nth) return Outcome::Ok;
  auto kind = static_cast<Fault>(p->kind);
  if (kind == Fault::FailOnward) {
    p->fired = 1;
    return Outcome::Fail;
  }
  if (p->count != p->nth) return Outcome::Ok;
  p->fired = 1;
  return kind == Fault::Short ? Outcome::Short : Outcome::Fail;
}

bool Injected() {
  errno = EIO;
  return false;
}

int64_t ReadLoop(int fd, char* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd, buf + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

bool WriteLoop(int fd, const char* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, buf + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

} // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool Open(File& f, const std::string& path, Access access) {
  if (Step() != Outcome::Ok) return Injected();
  int fd = ::open(path.c_str(), (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  f = File();
  f.fd_ = fd;
  return true;
}

bool Create(File& f, const std::string& path, bool exclusive) {
  if (Step() != Outcome::Ok) return Injected();
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return false;
  f = File();
  f.fd_ = fd;
  return true;
}

int64_t Read(File& f, void* buf, size_t n) {
  Outcome o = Step();
  if (o == Outcome::Fail) {
    Injected();
    return -1;
  }
  if (o == Outcome::Short) n /= 2;
  return ReadLoop(f.Handle(), static_cast<char*>(buf), n);
}

bool ReadExact(File& f, void* buf, size_t n) {
  int64_t got = Read(f, buf, n);
  if (got < 0) return false;
  if (static_cast<size_t>(got) != n) {
    errno = EIO;
    return false;
  }
  return true;
}

bool Write(File& f, const void* buf, size_t n) {
  Outcome o = Step();
  if (o == Outcome::Fail) return Injected();
  if (o == Outcome::Short) {
    WriteLoop(f.Handle(), static_cast<const char*>(buf), n / 2);
    return Injected();
  }
  return WriteLoop(f.Handle(), static_cast<const char*>(buf), n);
}

bool Seek(File& f, int64_t offset) {
  if (Step() != Outcome::Ok) return Injected();
  return ::lseek(f.Handle(), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int64_t Size(File& f) {
  if (Step() != Outcome::Ok) {
    Injected();
    return -1;
  }
  struct stat st;
  if (::fstat(f.Handle(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool Flush(File& f) {
  if (Step() != Outcome::Ok) return Injected();
  return ::fdatasync(f.Handle()) == 0;
}

bool Close(File& f) {
  int fd = f.fd_;
  f.fd_ = -1;
  bool injected = Step() != Outcome::Ok;
  if (fd < 0) return false;
  bool ok = ::close(fd) == 0;
  return injected ? Injected() : ok;
}

bool Rename(const std::string& from, const std::string& to) {
  if (Step() != Outcome::Ok) return Injected();
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Remove(const std::string& path) {
  if (Step() != Outcome::Ok) return Injected();
  return ::unlink(path.c_str()) == 0;
}

bool MakeTemp(const std::string& folder, const std::string& prefix, File& f, std::string& path,
              const std::string& modeLike) {
  if (Step() != Outcome::Ok) return Injected();
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  name += prefix + "XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (!modeLike.empty() && ::stat(modeLike.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  f = File();
  f.fd_ = fd;
  path.assign(buf.data());
  return true;
}

void InjectFault(long nth, Fault kind) {
  QxFileFaultPlan* p = Plan();
  p->count = 0;
  p->nth = nth;
  p->kind = static_cast<int>(kind);
  p->fired = 0;
}

void ClearFault() { InjectFault(0, Fault::Fail); }

long Operations() { return Plan()->count; }

bool FaultFired() { return Plan()->fired != 0; }

} // namespace qx::fileio
