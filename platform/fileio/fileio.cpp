/*
 * Wraps POSIX file calls so that errors come back as false or -1 with errno, and so that tests can
 * make a chosen call fail. File operations pass through one counter, Step, which consults a
 * process-wide fault plan before the system call runs. A File owns one descriptor, and the
 * whole-file replacement builds on the same counted calls: write a temporary file, flush, close,
 * rename. Mapping reads a file through shared memory: Refresh or Cover sets the readable size
 * first, then Read copies within it under a SIGBUS guard. Folder listings are cached by identity
 * and modification time, outside the fault counter.
 */
#include "qx/fileio.h"
#include "qx/folders.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

// The fault plan shared by every copy of this library in the process (see the
// header). Plain C layout so that copies built apart agree on it.
extern "C" {
// One copy of the library reads the struct another copy defined, so the order and types of the
// fields are a binary contract between them.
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

// Looks the plan up by its exported name, so that copies of the library settle on the first one
// the dynamic linker finds. A copy whose symbol isn't globally visible falls back to its own plan.
// The static keeps the lookup to one per copy.
QxFileFaultPlan* Plan() {
  static QxFileFaultPlan* plan = [] {
    auto* shared = static_cast<QxFileFaultPlan*>(dlsym(RTLD_DEFAULT, "qx_fileio_fault_plan"));
    return shared ? shared : &qx_fileio_fault_plan;
  }();
  return plan;
}

// Short means that half the bytes are transferred. Operations that move no data compare with Ok
// and so treat Short as a plain failure.
enum class Outcome { Ok, Fail, Short };

// Counts one operation and says whether the armed fault hits it.
Outcome Step() {
  QxFileFaultPlan* p = Plan();
  ++p->count;
  // Counting goes on while disarmed, so a run without faults can measure how many operations there
  // are to hit. With nth = 3, operations 1 and 2 pass here.
  if (p->nth <= 0 || p->count < p->nth) return Outcome::Ok;
  auto kind = static_cast<Fault>(p->kind);
  // FailOnward hits the nth operation and those after it, like a disk that stays broken; the other
  // kinds hit the nth alone. With nth = 3, operation 4 fails under FailOnward and succeeds under
  // Fail.
  if (kind == Fault::FailOnward) {
    p->fired = 1;
    return Outcome::Fail;
  }
  if (p->count != p->nth) return Outcome::Ok;
  p->fired = 1;
  return kind == Fault::Short ? Outcome::Short : Outcome::Fail;
}

// Returns false so that bool callers can return it directly; callers answering a count use it for
// errno and return -1 themselves.
bool Injected() {
  errno = EIO;
  return false;
}

// Reads until n bytes arrived or the file ended: Step(done) reads the rest
// after the first done bytes and answers what the system call answers.
template <class Step>
int64_t ReadAll(size_t n, Step step) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = step(done);
    if (r < 0) {
      if (errno == EINTR) continue;
      // An error discards the count: bytes that arrived earlier are in the buffer, but the caller
      // sees just -1.
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

// Writes all n bytes; a write that takes nothing fails with EIO.
template <class Step>
bool WriteAll(size_t n, Step step) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = step(done);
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

int64_t ReadLoop(int fd, char* buf, size_t n) {
  return ReadAll(n, [&](size_t done) { return ::read(fd, buf + done, n - done); });
}

bool WriteLoop(int fd, const char* buf, size_t n) {
  return WriteAll(n, [&](size_t done) { return ::write(fd, buf + done, n - done); });
}

int64_t PReadLoop(int fd, char* buf, size_t n, int64_t offset) {
  return ReadAll(n, [&](size_t done) { return ::pread(fd, buf + done, n - done, static_cast<off_t>(offset + done)); });
}

bool PWriteLoop(int fd, const char* buf, size_t n, int64_t offset) {
  return WriteAll(n,
                  [&](size_t done) { return ::pwrite(fd, buf + done, n - done, static_cast<off_t>(offset + done)); });
}

// Creates folder/prefix + six random characters exclusively with the given
// permission bits (less the umask), trying new names while they exist.
int OpenUnique(const std::string& folder, const std::string& prefix, mode_t mode, std::string& path) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<uint64_t> counter{0};
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  base += prefix;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t bits = 0;
    // GRND_NONBLOCK keeps this from waiting for the kernel's random pool. The fallback mixes in a
    // counter so that attempts within the same second still give different names.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
      bits =
          (uint64_t(::getpid()) << 32) ^ uint64_t(std::time(nullptr)) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string name = base;
    // Takes base-62 digits, lowest first: bits = 63 gives 1, 1, 0, 0, 0, 0 and thus the suffix
    // "BBAAAA".
    for (int i = 0; i < 6; ++i, bits /= 62) name += kChars[bits % 62];
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      path = name;
      return fd;
    }
    // A name already taken is worth another try; a missing folder or a denied permission would
    // fail the same way each time.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Forces a rename to disk; a failure here leaves the data itself safe.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor, otherwise both destructors would close the same number.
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
  // Opening a directory for reading succeeds on Linux, so it has to be refused here. errno is set
  // after the close, which could change it.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  // Closes whatever f held before. This comes after the checks, so a failed open leaves f as it
  // was.
  f = File();
  f.fd_ = fd;
  return true;
}

// An existing file makes an exclusive create fail; otherwise it is emptied.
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
  // The shortened read still succeeds, with fewer bytes, as at the end of a file: n = 9 asks for
  // 4. ReadExact turns that into EIO.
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
    // Half the data really reaches the file before the failure is reported, so callers face a torn
    // write as they would on a full disk.
    WriteLoop(f.Handle(), static_cast<const char*>(buf), n / 2);
    return Injected();
  }
  return WriteLoop(f.Handle(), static_cast<const char*>(buf), n);
}

bool Seek(File& f, int64_t offset) {
  if (Step() != Outcome::Ok) return Injected();
  return ::lseek(f.Handle(), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool ReadAt(File& f, int64_t offset, void* buf, size_t n) {
  Outcome o = Step();
  if (o == Outcome::Fail) return Injected();
  size_t want = o == Outcome::Short ? n / 2 : n;
  int64_t got = PReadLoop(f.Handle(), static_cast<char*>(buf), want, offset);
  if (got < 0) return false;
  // Compares with n, not want, so an injected short read fails just like a file that ends too
  // early.
  if (static_cast<size_t>(got) != n) {
    errno = EIO;
    return false;
  }
  return true;
}

bool WriteAt(File& f, int64_t offset, const void* buf, size_t n) {
  Outcome o = Step();
  if (o == Outcome::Fail) return Injected();
  if (o == Outcome::Short) {
    PWriteLoop(f.Handle(), static_cast<const char*>(buf), n / 2, offset);
    return Injected();
  }
  return PWriteLoop(f.Handle(), static_cast<const char*>(buf), n, offset);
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

bool Truncate(File& f, int64_t size) {
  if (Step() != Outcome::Ok) return Injected();
  return ::ftruncate(f.Handle(), static_cast<off_t>(size)) == 0;
}

bool Flush(File& f) {
  if (Step() != Outcome::Ok) return Injected();
  return ::fdatasync(f.Handle()) == 0;
}

bool Close(File& f) {
  int fd = f.fd_;
  // The File is emptied first, so its destructor cannot close the number again, by then perhaps
  // reused by another open. The descriptor is closed even when a fault is injected, and Injected
  // runs last so that its errno stands.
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

// An environment variable set to an empty string counts as unset.
std::string UserConfigFolder() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && *x) return std::string(x) + "/quorvex";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/quorvex";
}

namespace {
// Device, inode and modification time together identify the state of the folder that was listed; a
// folder replaced under the same path differs in inode or device. Names is shared and const, so
// callers can keep a list after the cache drops it.
struct TFolderListing {
  dev_t Dev = 0;
  ino_t Ino = 0;
  timespec Modified{};
  std::shared_ptr<const std::vector<std::string>> Names;
};

// File systems whose modification times may lag behind other hosts' changes.
bool RemoteFileSystem(const std::string& folder) {
  struct statfs f;
  // A file system that can't be identified counts as remote, which merely costs the caching.
  if (statfs(folder.c_str(), &f) != 0) return true;
  switch (static_cast<unsigned long>(f.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case 0x564C2BFEUL: // 9P
      return true;
    default: return false;
  }
}
} // namespace

std::shared_ptr<const std::vector<std::string>> FolderNames(const std::string& folder) {
  static std::mutex Lock;
  static std::map<std::string, TFolderListing> Kept;
  const std::string dir = folder.empty() ? "." : folder;
  struct stat st;
  // The time is taken before the names are read. A change during the reading then gives the folder
  // a newer time, and the next call lists it again. A missing folder gives an empty list, never a
  // null pointer.
  if (stat(dir.c_str(), &st) != 0) return std::make_shared<const std::vector<std::string>>();
  {
    std::lock_guard<std::mutex> g(Lock);
    auto it = Kept.find(dir);
    if (it != Kept.end() && it->second.Dev == st.st_dev && it->second.Ino == st.st_ino &&
        it->second.Modified.tv_sec == st.st_mtim.tv_sec && it->second.Modified.tv_nsec == st.st_mtim.tv_nsec)
      return it->second.Names;
  }
  // A change made within the file system's clock tick of the last one keeps the folder's time:
  // only a listing read well after that time is kept.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A folder changed 40 ms ago is listed but not kept; one changed 5 s ago gives 5000 and passes
  // the test below. A time in the future gives a negative age and is not kept either.
  const int64_t ageMs = (int64_t(now.tv_sec) - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
  auto names = std::make_shared<std::vector<std::string>>();
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->emplace_back(e->d_name);
  }
  closedir(d);
  if (ageMs > 100 && !RemoteFileSystem(dir)) {
    std::lock_guard<std::mutex> g(Lock);
    // Bounds the cache by dropping it whole: with 257 folders kept, the next one to be stored
    // starts afresh.
    if (Kept.size() > 256) Kept.clear();
    Kept[dir] = TFolderListing{st.st_dev, st.st_ino, st.st_mtim, names};
  }
  return names;
}

bool MakePrivateFolder(const std::string& path) {
  if (Step() != Outcome::Ok) return Injected();
  // An existing entry is accepted for now and examined below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat doesn't follow links, so a symbolic link is refused even when it leads to a folder of
  // this user.
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    errno = EPERM;
    return false;
  }
  // Takes away group and other access: 0755 & 077 is 055, so the folder becomes 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

bool MakeTemp(const std::string& folder, const std::string& prefix, File& f, std::string& path,
              const std::string& modeLike) {
  if (Step() != Outcome::Ok) return Injected();
  std::string name;
  int fd = OpenUnique(folder, prefix, 0600, name);
  if (fd < 0) return false;
  struct stat st;
  // The file starts at 0600 and takes on the bits of modeLike if that can be read; fchmod ignores
  // the umask.
  if (!modeLike.empty() && ::stat(modeLike.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  f = File();
  f.fd_ = fd;
  path = name;
  return true;
}

bool ReplaceFile(const std::string& path, const std::function<bool(File&)>& write) {
  // "/a/b.txt" splits into "/a/" and "b.txt", and the temporary file is "/a/.b.txt." plus six
  // characters. Staying in the same folder keeps the rename within one file system, where it
  // replaces the target atomically.
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (Step() != Outcome::Ok) return Injected();
  std::string tmp;
  int fd = OpenUnique(folder, "." + name + ".", 0666, tmp);
  if (fd < 0) return false;
  File f;
  f.fd_ = fd;
  struct stat st;
  // Replacing a regular file keeps its permission bits; a new file keeps 0666 less the umask.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  bool ok;
  try {
    ok = write(f);
  } catch (...) {
    f = File();
    Remove(tmp);
    throw;
  }
  // The first error is kept in err because the later Close and Remove may overwrite errno. A
  // callback that fails without setting errno is reported as EIO.
  int err = ok ? 0 : (errno ? errno : EIO);
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents. Close runs even after a failure, but its error counts only if nothing failed
  // earlier.
  if (ok && !Flush(f)) ok = false, err = errno;
  if (!Close(f) && ok) ok = false, err = errno;
  if (ok && !Rename(tmp, path)) ok = false, err = errno;
  if (!ok) {
    // This is a counted operation too: under FailOnward it fails as well and the temporary file
    // stays, while a single fault at the rename lets it run.
    Remove(tmp);
    errno = err;
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view data) {
  // Empty data skips Write, so replacing with nothing takes one counted operation fewer.
  return ReplaceFile(path, [data](File& f) { return data.empty() || Write(f, data.data(), data.size()); });
}

namespace {

// A file cut short behind a mapping's back (another process truncating it)
// turns reads of the lost pages into SIGBUS. A read in progress catches it and
// fails like a short read; any other SIGBUS goes to the handler found before.
thread_local sigjmp_buf* tBusJump = nullptr;
// Filled once by GuardBus and read by the handler.
struct sigaction gPreviousBus;

// SIGBUS from a memory access is delivered to the thread that made it, so the thread-local pointer
// tells whether that thread is inside GuardedCopy. It is cleared before the jump, so that a later
// signal can't jump into a frame that has returned.
void OnBus(int sig, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = tBusJump) {
    tBusJump = nullptr;
    siglongjmp(*jump, 1);
  }
  if ((gPreviousBus.sa_flags & SA_SIGINFO) && gPreviousBus.sa_sigaction) {
    gPreviousBus.sa_sigaction(sig, info, context);
    return;
  }
  if (!(gPreviousBus.sa_flags & SA_SIGINFO) && gPreviousBus.sa_handler != SIG_DFL &&
      gPreviousBus.sa_handler != SIG_IGN) {
    gPreviousBus.sa_handler(sig);
    return;
  }
  // Returning retries the access, which now ends the process as it would have.
  ::signal(SIGBUS, SIG_DFL);
}

void GuardBus() {
  static const bool installed = [] {
    struct sigaction sa {};
    sa.sa_sigaction = OnBus;
    // The handler may be left by siglongjmp with no signal mask restored. SA_NODEFER keeps SIGBUS
    // unblocked meanwhile, so the next one is caught as well.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    return ::sigaction(SIGBUS, &sa, &gPreviousBus) == 0;
  }();
  (void)installed;
}

// Returns false if a page vanished during the copy; the buffer may then be partly filled. The
// fences keep the compiler from moving the copy outside the stretch where tBusJump is set.
bool GuardedCopy(void* to, const char* from, size_t n) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0)) return false;
  tBusJump = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tBusJump = nullptr;
  return true;
}

} // namespace

Mapping::~Mapping() { Release(); }

Mapping::Mapping(Mapping&& other) noexcept : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapped_ = 0;
}

Mapping& Mapping::operator=(Mapping&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
  }
  return *this;
}

void Mapping::Release() {
  // Unmaps mapped_ bytes, the length given to mmap, not size_, which follows the file.
  if (data_) ::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

// Maps at least size bytes, with room to grow so that appends seldom remap;
// pages past the end of the file are never read (size_ bounds every read).
bool Mapping::Fit(int fd, int64_t size) {
  if (size <= 0) {
    Release();
    return true;
  }
  // Growth within the reserve, or shrinking, just moves size_. The descriptor isn't compared with
  // the earlier one, so a Mapping has to stay with one file.
  if (data_ && static_cast<size_t>(size) <= mapped_) {
    size_ = size;
    return true;
  }
  size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Adds a quarter and 1 MiB, then rounds up to whole pages. A size of 1000000 with 4096-byte
  // pages gives 2298576, rounded to 2301952.
  size_t want = static_cast<size_t>(size) + static_cast<size_t>(size) / 4 + (1u << 20);
  want = (want + page - 1) / page * page;
  Release();
  void* p = ::mmap(nullptr, want, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  // The handler must be in place before the first read through this mapping.
  GuardBus();
  data_ = static_cast<char*>(p);
  mapped_ = want;
  size_ = size;
  return true;
}

bool Mapping::Refresh(File& f) {
  if (Step() != Outcome::Ok) return Injected();
  struct stat st;
  if (::fstat(f.Handle(), &st) != 0) return false;
  return Fit(f.Handle(), static_cast<int64_t>(st.st_size));
}

// Costs no operation while end is within the known size. With size_ = 100 and end = 120, the file
// is measured again: at 150 bytes it succeeds, at 110 it fails with EIO.
bool Mapping::Cover(File& f, int64_t end) {
  if (end <= size_) return true;
  if (!Refresh(f)) return false;
  if (end <= size_) return true;
  errno = EIO;
  return false;
}

bool Mapping::Read(int64_t offset, void* buf, size_t n) const {
  Outcome o = Step();
  if (o != Outcome::Ok) return Injected();
  // Subtracting avoids the sum offset + n, which could overflow. With size_ = 100 and offset = 90,
  // ten bytes pass and eleven fail.
  if (offset < 0 || offset > size_ || static_cast<int64_t>(n) > size_ - offset) return Injected();
  if (!GuardedCopy(buf, data_ + offset, n)) return Injected();
  return true;
}

// Restarts the count, so nth = 1 hits the very next operation.
void InjectFault(long nth, Fault kind) {
  QxFileFaultPlan* p = Plan();
  p->count = 0;
  p->nth = nth;
  p->kind = static_cast<int>(kind);
  p->fired = 0;
}

// Resets the count and the fired flag too, so Operations and FaultFired have to be read before
// this.
void ClearFault() { InjectFault(0, Fault::Fail); }

long Operations() { return Plan()->count; }

bool FaultFired() { return Plan()->fired != 0; }

} // namespace qx::fileio
