// Winsock-shaped sockets over POSIX non-blocking sockets (see net/winsock.h).
#include "net/winsock.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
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
  // TLS: the session, its handshake under way and what it waits for, the plain
  // text read ahead of recv, the peer's end seen behind it, why a handshake failed.
  std::shared_ptr<detail::TlsSession> tls;
  bool handshaking = false;
  detail::TlsStep tlsWait = detail::TlsStep::Done;
  std::string plain;
  bool tlsEnded = false;
  std::string tlsFailure;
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
  if (e->handshaking) {
    wantRead = e->tlsWait == detail::TlsStep::WantRead;
    wantWrite = e->tlsWait == detail::TlsStep::WantWrite;
  } else if (e->tls && e->tlsWait == detail::TlsStep::WantWrite) {
    wantWrite = true; // a read of the session must write first
  }
  detail::WatchRead(S, wantRead);
  detail::WatchWrite(S, wantWrite);
}

bool IsConnected(SOCKET S) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  return ::getpeername(S, reinterpret_cast<sockaddr*>(&a), &len) == 0;
}

// Reads the session's plain text ahead into E.plain; notes the peer's end.
void FillPlain(Entry& E) {
  if (E.tlsEnded) return;
  detail::TlsStep step = detail::TlsRead(E.tls.get(), E.plain);
  E.tlsWait = step == detail::TlsStep::WantWrite ? step : detail::TlsStep::Done;
  if (step == detail::TlsStep::Closed || step == detail::TlsStep::Failed) E.tlsEnded = true;
}

int TlsSend(SOCKET S, Entry& E, const void* Data, int Len) {
  if (E.handshaking) {
    E.writeWanted = true; // FD_WRITE follows the handshake
    return Fail(WSAEWOULDBLOCK);
  }
  if (Len <= 0) return 0;
  detail::TlsStep step;
  int r = detail::TlsWrite(E.tls.get(), Data, Len, step);
  if (r > 0) {
    if (r < Len) {
      E.writeWanted = true;
      Arm(S);
    }
    return r;
  }
  if (step == detail::TlsStep::WantWrite || step == detail::TlsStep::WantRead) {
    E.writeWanted = true;
    Arm(S);
    return Fail(WSAEWOULDBLOCK);
  }
  return Fail(step == detail::TlsStep::Closed ? WSAESHUTDOWN : WSAECONNRESET);
}

int TlsRecv(SOCKET S, Entry& E, void* Buffer, int Len, int Flags) {
  if (E.plain.empty() && !E.handshaking) FillPlain(E);
  if (E.plain.empty()) {
    Arm(S);
    if (E.tlsEnded) return 0;
    return Fail(WSAEWOULDBLOCK);
  }
  size_t n = std::min(E.plain.size(), size_t(Len));
  std::memcpy(Buffer, E.plain.data(), n);
  if (!(Flags & MSG_PEEK)) E.plain.erase(0, n);
  // Text read ahead waits in the session, not in the handle: say so again.
  if (!E.plain.empty()) {
    Post(S, E, FD_READ, 0);
  } else if (E.tlsEnded && !E.closeReported) {
    E.closeReported = true;
    Post(S, E, FD_CLOSE, 0);
  }
  Arm(S);
  return int(n);
}

void DriveHandshake(SOCKET S, Entry& E) {
  int code = 0;
  std::string text;
  detail::TlsStep step = detail::TlsHandshake(E.tls.get(), code, text);
  if (step == detail::TlsStep::WantRead || step == detail::TlsStep::WantWrite) {
    E.tlsWait = step;
    Arm(S);
    return;
  }
  E.handshaking = false;
  E.tlsWait = detail::TlsStep::Done;
  if (step == detail::TlsStep::Done) {
    Post(S, E, FD_CONNECT, 0);
    Post(S, E, FD_WRITE, 0);
    // Text that came with the last handshake record is already inside the session.
    FillPlain(E);
    if (!E.plain.empty()) Post(S, E, FD_READ, 0);
  } else {
    E.tlsFailure = text;
    E.closeReported = true; // a failed handshake reports no close, as a failed connect
    Post(S, E, FD_CONNECT, uint16_t(code));
  }
  Arm(S);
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
  if (Entry* e = Find(S); e && e->tls && !e->handshaking) detail::TlsShutdown(e->tls.get());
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
  if (Entry* t = Find(S); t && t->tls) return TlsSend(S, *t, Data, Len);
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
  if (Entry* t = Find(S); t && t->tls && Len > 0) return TlsRecv(S, *t, Buffer, Len, Flags);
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
  if (Entry* t = Find(S); t && t->tls) {
    if (t->plain.empty() && !t->handshaking) FillPlain(*t);
    Count = uint32_t(t->plain.size());
    return 0;
  }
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
  if (Entry* e = Find(S); e && e->tls && !e->handshaking && How != 0) detail::TlsShutdown(e->tls.get());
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

int StartTls(SOCKET S, const std::string& HostName) {
  if (!Started()) return SOCKET_ERROR;
  Entry* e = Find(S);
  if (!e) return Fail(WSAENOTSOCK);
  if (e->tls || e->listening) return Fail(WSAEINVAL);
  if (e->connecting || !IsConnected(S)) return Fail(WSAENOTCONN);
  std::string error;
  detail::TlsSession* t = detail::TlsNew(S, HostName, error);
  if (!t) {
    e->tlsFailure = error;
    return Fail(TLSE_HANDSHAKE);
  }
  e->tls.reset(t, detail::TlsFree);
  e->handshaking = true;
  e->tlsFailure.clear();
  DriveHandshake(S, *e);
  return 0;
}

bool TlsStarted(SOCKET S) {
  Entry* e = Find(S);
  return e && e->tls;
}

std::string TlsFailureText(SOCKET S) {
  Entry* e = Find(S);
  return e ? e->tlsFailure : std::string();
}

namespace detail {

void Readable(SOCKET S) {
  Entry* e = Find(S);
  if (!e) return;
  WatchRead(S, false); // again after the next recv or accept
  if (e->handshaking) {
    DriveHandshake(S, *e);
    return;
  }
  if (e->tls) {
    FillPlain(*e);
    if (!e->plain.empty()) {
      Post(S, *e, FD_READ, 0);
    } else if (e->tlsEnded) {
      if (!e->closeReported) Post(S, *e, FD_CLOSE, 0);
      e->closeReported = true;
    } else {
      Arm(S);
    }
    return;
  }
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
  if (e->handshaking) {
    DriveHandshake(S, *e);
    return;
  }
  if (e->tls && e->tlsWait == TlsStep::WantWrite) {
    e->tlsWait = TlsStep::Done;
    Readable(S); // the read that had to write first goes on
  }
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
