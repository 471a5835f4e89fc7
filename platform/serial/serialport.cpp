// Serial devices over termios2 (asm/termbits.h: arbitrary rates with BOTHER).
#include "serial/serialport.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qx::serial {

// COM3 gives the value of QX_COM3, or /dev/ttyS2 without one. A variable that is set but empty
// counts as unset.
std::string DeviceName(int ComPort) {
  std::string key = "QX_COM" + std::to_string(ComPort);
  if (const char* v = std::getenv(key.c_str()); v && *v) return v;
  return "/dev/ttyS" + std::to_string(ComPort - 1);
}

int OpenDevice(const std::string& Path) {
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
  // becoming the controlling terminal.
  int fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    // close may change errno, and the caller is to see why the lock or the exclusive mode failed.
    int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

void CloseDevice(int Fd) {
  if (Fd < 0) return;
  ::ioctl(Fd, TIOCNXCL);
  ::flock(Fd, LOCK_UN);
  ::close(Fd);
}

bool Configure(int Fd, int32_t Baud, int Parity, int DataLen, int StopBits) {
  // The current settings are read first so that fields not set below keep their values. The
  // arguments are checked before TCSETS2, so a refused combination leaves the line as it was.
  struct termios2 t {};
  if (::ioctl(Fd, TCGETS2, &t) != 0) return false;
  tcflag_t size;
  switch (DataLen) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
  }
  if (StopBits != 0 && StopBits != 2) return false;
  if (Parity < 0 || Parity > 4 || Baud <= 0) return false;
  t.c_iflag = IGNBRK; // every byte unchanged, no XON/XOFF
  t.c_oflag = 0;
  t.c_lflag = 0;
  // BOTHER takes the rate as a plain number from the speed fields, so 250000 works as well as
  // 9600. CLOCAL ignores the modem status lines.
  t.c_cflag = size | CREAD | CLOCAL | BOTHER | (StopBits == 2 ? CSTOPB : 0);
  switch (Parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: one together with PARODD (mark), zero without it
    // (space).
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  t.c_cflag |= BOTHER << IBSHIFT;
  t.c_ispeed = t.c_ospeed = speed_t(Baud);
  // With both at zero a read returns at once with what is there; the waiting is done by poll in
  // ReadWait.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSTART] = 17;
  t.c_cc[VSTOP] = 19;
  return ::ioctl(Fd, TCSETS2, &t) == 0;
}

int32_t CurrentBaud(int Fd) {
  struct termios2 t {};
  if (::ioctl(Fd, TCGETS2, &t) != 0) return -1;
  return int32_t(t.c_ospeed);
}

bool Purge(int Fd, bool Input, bool Output) {
  if (!Input && !Output) return true;
  int how = Input && Output ? TCIOFLUSH : Input ? TCIFLUSH : TCOFLUSH;
  return ::ioctl(Fd, TCFLSH, how) == 0;
}

bool DropDTR(int Fd) {
  int bits = TIOCM_DTR;
  return ::ioctl(Fd, TIOCMBIC, &bits) == 0;
}

// A failed query counts as an empty queue, here and in OutQueue, so Waiter::Wait sees no input and
// an output queue that has run empty.
int InQueue(int Fd) {
  int n = 0;
  return ::ioctl(Fd, FIONREAD, &n) == 0 ? n : 0;
}

int OutQueue(int Fd) {
  int n = 0;
  return ::ioctl(Fd, TIOCOUTQ, &n) == 0 ? n : 0;
}

int ReadWait(int Fd, void* Buffer, int Count, int TimeoutMs) {
  if (Count <= 0) return 0;
  pollfd p{Fd, POLLIN, 0};
  int r = ::poll(&p, 1, TimeoutMs);
  // An interrupted wait answers 0, so a caller can get 0 before the timeout is over.
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  ssize_t n = ::read(Fd, Buffer, size_t(Count));
  if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
  // Zero bytes after a wake-up is a failure only if the line hung up or reported an error.
  if (n == 0 && (p.revents & (POLLHUP | POLLERR))) return -1;
  return int(n);
}

int WriteWait(int Fd, const void* Buffer, int Count, int TimeoutMs) {
  if (Count <= 0) return 0;
  pollfd p{Fd, POLLOUT, 0};
  int r = ::poll(&p, 1, TimeoutMs);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  if (p.revents & (POLLERR | POLLHUP)) return -1;
  // The device may take only part of the data; the caller sends the rest from the returned count
  // on.
  ssize_t n = ::write(Fd, Buffer, size_t(Count));
  if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
  return int(n);
}

// ---- Waiter ---------------------------------------------------------------

Waiter::Waiter(int Fd)
    : FFd(Fd),
      FStop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FAck(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Only the event descriptors belong to the waiter; the device stays open. The watcher thread must
// have ended before this runs.
Waiter::~Waiter() {
  for (int fd : {FStop, FWake, FAck})
    if (fd >= 0) ::close(fd);
}

// One read takes the whole count of an event descriptor, and the next one fails because it is
// non-blocking, which ends the loop. Several signals before a drain thus count as one.
static void Drain(int Fd) {
  uint64_t v;
  while (::read(Fd, &v, sizeof v) > 0) {}
}

static void Signal(int Fd) {
  uint64_t one = 1;
  (void)!::write(Fd, &one, sizeof one);
}

unsigned Waiter::Wait() {
  for (;;) {
    // Input counts as new only beyond what the last hand-over left unread.
    int present = InQueue(FFd);
    // Once the reader has taken bytes, the mark drops with them. After a hand-over at 10 bytes,
    // reading 4 lowers it to 6, and 3 new ones make 9, which is reported.
    if (present < FHanded) FHanded = present;
    unsigned ev = 0;
    if (present > FHanded) ev |= evInput;
    if (FWatchOut && OutQueue(FFd) == 0) ev |= evOutEmpty;
    if (ev) {
      if (ev & evInput) FHanded = present;
      if (ev & evOutEmpty) FWatchOut = false;
      return ev;
    }
    // Unread input keeps POLLIN raised: then wait on the events only, briefly.
    bool unread = present > 0;
    pollfd p[3] = {{FStop, POLLIN, 0}, {FWake, POLLIN, 0}, {FFd, short(unread ? 0 : POLLIN), 0}};
    // No descriptor signals a change in the queue counts, so they are checked again every 5 ms
    // while unread input or pending output is watched. Otherwise the wait has no limit.
    int r = ::poll(p, 3, unread || FWatchOut ? 5 : -1);
    if (r < 0 && errno != EINTR) return evStop;
    // The stop event is never drained, so any later wait sees it as well.
    if (p[0].revents) return evStop;
    if (p[1].revents) {
      Drain(FWake);
      FWatchOut = true;
    }
    if (p[2].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // A hung-up peer: nothing more arrives; wait for the stop only.
      pollfd s{FStop, POLLIN, 0};
      ::poll(&s, 1, 20);
      if (s.revents) return evStop;
    }
  }
}

bool Waiter::WaitHandled() {
  pollfd p[2] = {{FStop, POLLIN, 0}, {FAck, POLLIN, 0}};
  for (;;) {
    int r = ::poll(p, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    // The stop is tested first and wins even if the acknowledgement has arrived too.
    if (r < 0 || p[0].revents) return false;
    Drain(FAck);
    return true;
  }
}

void Waiter::Handled() { Signal(FAck); }
void Waiter::Written() { Signal(FWake); }
void Waiter::Stop() { Signal(FStop); }

} // namespace qx::serial
