// Winsock-shaped sockets over POSIX non-blocking sockets (see net/winsock.h).
#include "net/winsock.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <thread>

#include "netprivate.h"

namespace qx::net {

namespace {

thread_local int tLastError = 0;
std::atomic<int> gStartCount{0};

// What the select machinery knows of one handle (main thread only).
struct Entry {
  HWND window = 0;
  UINT msg = 0;
  long events = 0;
  bool connecting = false; // a non-blocking connect is under way
  bool listening = false;
  bool closeReported = false; // FD_CLOSE posted: no more network events
  bool writeWanted = false;   // a send would have blocked: FD_WRITE when it can go on
};

std::map<SOCKET, Entry>& Entries() {
  static std::map<SOCKET, Entry> e;
  return e;
}

Entry* Find(SOCKET S) {
  auto it = Entries().find(S);
  return it == Entries().end() ? nullptr : &it->second;
}

int Fail(int Error) {
  tLastError = Error;
  return SOCKET_ERROR;
}

int FailErrno() { return Fail(ErrnoToWsa(errno)); }

bool Started() {
  if (gStartCount.load() > 0) return true;
  tLastError = WSANOTINITIALISED;
  return false;
}

void Post(SOCKET S, const Entry& E, uint16_t Event, uint16_t Error) {
  if (E.window && (E.events & Event)) PostMessage(E.window, E.msg, WPARAM(S), MakeSelectReply(Event, Error));
}

// Turns the notifiers on or off for what the handle may report next.
void Arm(SOCKET S) {
  Entry* e = Find(S);
  if (!e || !e->window || !e->events) {
    detail::Unwatch(S);
    return;
  }
  bool wantRead = !e->connecting && !e->closeReported && (e->events & (FD_READ | FD_ACCEPT | FD_CLOSE));
  bool wantWrite = (e->connecting && (e->events & FD_CONNECT)) || (e->writeWanted && (e->events & FD_WRITE));
  detail::WatchRead(S, wantRead);
  detail::WatchWrite(S, wantWrite);
}

bool IsConnected(SOCKET S) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  return ::getpeername(S, reinterpret_cast<sockaddr*>(&a), &len) == 0;
}

} // namespace

int ErrnoToWsa(int Errno) {
  switch (Errno) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET; // a write to a connection the peer has dropped
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETOOMANYREFS: return WSAETOOMANYREFS;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ELOOP: return WSAELOOP;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case ENOTEMPTY: return WSAENOTEMPTY;
    case EUSERS: return WSAEUSERS;
    case EDQUOT: return WSAEDQUOT;
    case ESTALE: return WSAESTALE;
    case EREMOTE: return WSAEREMOTE;
    default: return WSAEINVAL;
  }
}

int ResolverToWsa(int EaiCode) {
  switch (EaiCode) {
    case 0: return 0;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
#ifdef EAI_NODATA
    case EAI_NODATA: return WSANO_DATA;
#endif
    case EAI_ADDRFAMILY: return WSANO_DATA;
    case EAI_SYSTEM: return ErrnoToWsa(errno);
    case EAI_MEMORY: return WSAENOBUFS;
    default: return WSANO_RECOVERY;
  }
}

int WSAStartup(uint16_t Version) {
  if ((Version & 0xFF) < 1) return WSAVERNOTSUPPORTED;
  ++gStartCount;
  return 0;
}

int WSACleanup() {
  int n = gStartCount.load();
  while (n > 0 && !gStartCount.compare_exchange_weak(n, n - 1)) {}
  if (n <= 0) return Fail(WSANOTINITIALISED);
  return 0;
}

int WSAGetLastError() { return tLastError; }
void WSASetLastError(int Error) { tLastError = Error; }

SOCKET socket(int Family, int Type, int Protocol) {
  if (!Started()) return INVALID_SOCKET;
  int s = ::socket(Family, Type | SOCK_NONBLOCK | SOCK_CLOEXEC, Protocol);
  if (s < 0) return FailErrno();
  Entries()[s] = Entry{};
  return s;
}

int closesocket(SOCKET S) {
  if (!Started()) return SOCKET_ERROR;
  detail::Unwatch(S);
  Entries().erase(S);
  if (::close(S) != 0) return FailErrno();
  return 0;
}

int connect(SOCKET S, const sockaddr_in& Addr) {
  if (!Started()) return SOCKET_ERROR;
  Entry* e = Find(S);
  int r = ::connect(S, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr);
  if (r == 0) {
    // Done at once (loopback): the notification still comes from the loop.
    if (e) {
      Post(S, *e, FD_CONNECT, 0);
      Post(S, *e, FD_WRITE, 0);
      Arm(S);
    }
    return 0;
  }
  if (errno != EINPROGRESS) return FailErrno();
  if (e) {
    e->connecting = true;
    Arm(S);
  }
  return Fail(WSAEWOULDBLOCK);
}

int bind(SOCKET S, const sockaddr_in& Addr) {
  if (!Started()) return SOCKET_ERROR;
  int one = 1;
  ::setsockopt(S, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(S, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr) != 0) return FailErrno();
  return 0;
}

int listen(SOCKET S, int Backlog) {
  if (!Started()) return SOCKET_ERROR;
  if (::listen(S, Backlog) != 0) return FailErrno();
  if (Entry* e = Find(S)) {
    e->listening = true;
    Arm(S);
  }
  return 0;
}

SOCKET accept(SOCKET S, sockaddr_in* From) {
  if (!Started()) return INVALID_SOCKET;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int n = ::accept4(S, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  int err = errno;
  Arm(S);
  if (n < 0) return Fail(ErrnoToWsa(err));
  if (From) *From = a;
  Entries()[n] = Entry{};
  return n;
}

int send(SOCKET S, const void* Data, int Len, int Flags) {
  if (!Started()) return SOCKET_ERROR;
  ssize_t r = ::send(S, Data, size_t(std::max(Len, 0)), Flags | MSG_NOSIGNAL);
  if (r >= 0) {
    // Part of the data taken: the rest waits for FD_WRITE, as after a send that would block.
    if (r < Len)
      if (Entry* e = Find(S)) {
        e->writeWanted = true;
        Arm(S);
      }
    return int(r);
  }
  int err = errno;
  if (err == EAGAIN)
    if (Entry* e = Find(S)) {
      e->writeWanted = true;
      Arm(S);
    }
  return Fail(ErrnoToWsa(err));
}

int sendto(SOCKET S, const void* Data, int Len, int Flags, const sockaddr_in& To) {
  if (!Started()) return SOCKET_ERROR;
  ssize_t r = ::sendto(S, Data, size_t(std::max(Len, 0)), Flags | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&To),
                       sizeof To);
  if (r >= 0) return int(r);
  return FailErrno();
}

int recv(SOCKET S, void* Buffer, int Len, int Flags) {
  if (!Started()) return SOCKET_ERROR;
  ssize_t r = ::recv(S, Buffer, size_t(std::max(Len, 0)), Flags);
  int err = errno;
  Arm(S); // FD_READ again while data waits
  if (r >= 0) return int(r);
  return Fail(ErrnoToWsa(err));
}

int recvfrom(SOCKET S, void* Buffer, int Len, int Flags, sockaddr_in* From) {
  if (!Started()) return SOCKET_ERROR;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t r = ::recvfrom(S, Buffer, size_t(std::max(Len, 0)), Flags, reinterpret_cast<sockaddr*>(&a), &len);
  int err = errno;
  Arm(S);
  if (r < 0) return Fail(ErrnoToWsa(err));
  if (From) *From = a;
  return int(r);
}

int BytesWaiting(SOCKET S, uint32_t& Count) {
  if (!Started()) return SOCKET_ERROR;
  int n = 0;
  if (::ioctl(S, FIONREAD, &n) != 0) return FailErrno();
  Count = uint32_t(std::max(n, 0));
  return 0;
}

int setsockopt(SOCKET S, int Level, int Option, const void* Value, int Len) {
  if (!Started()) return SOCKET_ERROR;
  if (::setsockopt(S, Level, Option, Value, socklen_t(Len)) != 0) return FailErrno();
  return 0;
}

int SetLinger(SOCKET S, bool On, int Seconds) {
  ::linger l{On ? 1 : 0, Seconds};
  return qx::net::setsockopt(S, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

int shutdown(SOCKET S, int How) {
  if (!Started()) return SOCKET_ERROR;
  if (::shutdown(S, How) != 0) return FailErrno();
  return 0;
}

int getsockname(SOCKET S, sockaddr_in& Addr) {
  if (!Started()) return SOCKET_ERROR;
  socklen_t len = sizeof Addr;
  if (::getsockname(S, reinterpret_cast<sockaddr*>(&Addr), &len) != 0) return FailErrno();
  return 0;
}

int getpeername(SOCKET S, sockaddr_in& Addr) {
  if (!Started()) return SOCKET_ERROR;
  socklen_t len = sizeof Addr;
  if (::getpeername(S, reinterpret_cast<sockaddr*>(&Addr), &len) != 0) return FailErrno();
  return 0;
}

uint32_t inet_addr(const std::string& Text) {
  in_addr a{};
  if (Text.empty() || ::inet_aton(Text.c_str(), &a) == 0) return INADDR_NONE_;
  return a.s_addr;
}

std::string inet_ntoa(uint32_t AddrNetOrder) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = AddrNetOrder;
  ::inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

int gethostname(std::string& Name) {
  if (!Started()) return SOCKET_ERROR;
  char buf[64] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return Fail(WSAEFAULT);
  Name = buf;
  return 0;
}

namespace {

int LookupName(const std::string& Name, HostEntry& Entry) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* res = nullptr;
  int r = ::getaddrinfo(Name.c_str(), nullptr, &hints, &res);
  if (r != 0) return ResolverToWsa(r);
  Entry = HostEntry{};
  Entry.name = res && res->ai_canonname ? res->ai_canonname : Name;
  for (addrinfo* p = res; p; p = p->ai_next) {
    uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
    if (std::find(Entry.addresses.begin(), Entry.addresses.end(), a) == Entry.addresses.end())
      Entry.addresses.push_back(a);
  }
  ::freeaddrinfo(res);
  return Entry.addresses.empty() ? WSANO_DATA : 0;
}

int LookupAddr(uint32_t Addr, HostEntry& Entry) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = Addr;
  char host[NI_MAXHOST] = {};
  int r = ::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD);
  if (r != 0) return ResolverToWsa(r);
  Entry = HostEntry{};
  Entry.name = host;
  Entry.addresses.push_back(Addr);
  return 0;
}

struct Lookup {
  HWND window;
  UINT msg;
  HostEntry* out;
};
std::map<uintptr_t, Lookup>& Lookups() {
  static std::map<uintptr_t, Lookup> l;
  return l;
}
uintptr_t gNextTask = 1;

uintptr_t StartLookup(HWND Window, UINT Msg, HostEntry* Out, std::function<int(HostEntry&)> Work) {
  if (!Started()) return 0;
  uintptr_t task = gNextTask++;
  Lookups()[task] = {Window, Msg, Out};
  std::thread([task, Work = std::move(Work)] {
    HostEntry found;
    int err = Work(found);
    detail::RunOnMainThread([task, err, found = std::move(found)]() mutable {
      auto it = Lookups().find(task);
      if (it == Lookups().end()) return; // cancelled
      Lookup l = it->second;
      Lookups().erase(it);
      if (err == 0 && l.out) *l.out = std::move(found);
      PostMessage(l.window, l.msg, WPARAM(task), LPARAM(uint32_t(err) << 16));
    });
  }).detach();
  return task;
}

} // namespace

bool gethostbyname(const std::string& Name, HostEntry& Entry) {
  if (!Started()) return false;
  int err = LookupName(Name, Entry);
  if (err) tLastError = err;
  return err == 0;
}

bool getservbyname(const std::string& Name, const std::string& Proto, uint16_t& PortHostOrder) {
  if (!Started()) return false;
  servent se{}, *res = nullptr;
  char buf[1024];
  ::getservbyname_r(Name.c_str(), Proto.empty() ? nullptr : Proto.c_str(), &se, buf, sizeof buf, &res);
  if (!res) {
    tLastError = WSANO_DATA;
    return false;
  }
  PortHostOrder = ntohs(uint16_t(res->s_port));
  return true;
}

bool getprotobyname(const std::string& Name, int& Protocol) {
  if (!Started()) return false;
  protoent pe{}, *res = nullptr;
  char buf[1024];
  ::getprotobyname_r(Name.c_str(), &pe, buf, sizeof buf, &res);
  if (!res) {
    tLastError = WSANO_DATA;
    return false;
  }
  Protocol = res->p_proto;
  return true;
}

int WSAAsyncSelect(SOCKET S, HWND Window, UINT Msg, long Events) {
  if (!Started()) return SOCKET_ERROR;
  Entry* e = Find(S);
  if (!e) return Fail(WSAENOTSOCK);
  e->window = Events ? Window : 0;
  e->msg = Msg;
  e->events = Events;
  e->writeWanted = false;
  if (!Events) {
    detail::Unwatch(S);
    return 0;
  }
  Arm(S);
  // A connected handle can be written at once.
  if (!e->connecting && !e->listening && (Events & FD_WRITE) && IsConnected(S)) Post(S, *e, FD_WRITE, 0);
  return 0;
}

uintptr_t WSAAsyncGetHostByName(HWND Window, UINT Msg, const std::string& Name, HostEntry* Entry) {
  return StartLookup(Window, Msg, Entry, [Name](HostEntry& e) { return LookupName(Name, e); });
}

uintptr_t WSAAsyncGetHostByAddr(HWND Window, UINT Msg, uint32_t AddrNetOrder, HostEntry* Entry) {
  return StartLookup(Window, Msg, Entry, [AddrNetOrder](HostEntry& e) { return LookupAddr(AddrNetOrder, e); });
}

int WSACancelAsyncRequest(uintptr_t Task) {
  if (!Started()) return SOCKET_ERROR;
  if (Lookups().erase(Task) == 0) return Fail(WSAEINVAL);
  return 0;
}

namespace detail {

void Readable(SOCKET S) {
  Entry* e = Find(S);
  if (!e) return;
  WatchRead(S, false); // again after the next recv or accept
  if (e->listening) {
    Post(S, *e, FD_ACCEPT, 0);
    return;
  }
  int n = 0;
  if (::ioctl(S, FIONREAD, &n) == 0 && n > 0) {
    Post(S, *e, FD_READ, 0);
    return;
  }
  char c;
  ssize_t r = ::recv(S, &c, 1, MSG_PEEK);
  if (r > 0) {
    Post(S, *e, FD_READ, 0);
  } else if (r == 0) {
    e->closeReported = true;
    Post(S, *e, FD_CLOSE, 0);
  } else if (errno == EAGAIN || errno == EINTR) {
    WatchRead(S, true);
  } else {
    e->closeReported = true;
    Post(S, *e, FD_CLOSE, uint16_t(ErrnoToWsa(errno)));
  }
}

void Writable(SOCKET S) {
  Entry* e = Find(S);
  if (!e) return;
  if (e->connecting) {
    e->connecting = false;
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(S, SOL_SOCKET, SO_ERROR, &err, &len);
    uint16_t code = uint16_t(ErrnoToWsa(err));
    if (err) e->closeReported = true; // a failed connect reports no close
    Post(S, *e, FD_CONNECT, code);
    if (!err) Post(S, *e, FD_WRITE, 0);
  } else if (e->writeWanted) {
    e->writeWanted = false;
    Post(S, *e, FD_WRITE, 0);
  }
  Arm(S);
}

} // namespace detail

} // namespace qx::net
