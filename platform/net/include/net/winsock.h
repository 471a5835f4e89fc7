// Winsock-shaped sockets over POSIX: non-blocking handles whose network events
// are posted as window messages (WSAAsyncSelect), host lookups that run on a
// worker thread and post their completion, services and protocols by name, and
// every failure as a Winsock error number (WSAGetLastError).
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/messages.h"

namespace qx::net {

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr uint32_t INADDR_NONE_ = 0xFFFFFFFFu;

// Network event bits of WSAAsyncSelect.
enum : uint16_t { FD_READ = 1, FD_WRITE = 2, FD_OOB = 4, FD_ACCEPT = 8, FD_CONNECT = 16, FD_CLOSE = 32 };

// Winsock error numbers.
enum : int {
  WSABASEERR = 10000,
  WSAEINTR = 10004,
  WSAEBADF = 10009,
  WSAEACCES = 10013,
  WSAEFAULT = 10014,
  WSAEINVAL = 10022,
  WSAEMFILE = 10024,
  WSAEWOULDBLOCK = 10035,
  WSAEINPROGRESS = 10036,
  WSAEALREADY = 10037,
  WSAENOTSOCK = 10038,
  WSAEDESTADDRREQ = 10039,
  WSAEMSGSIZE = 10040,
  WSAEPROTOTYPE = 10041,
  WSAENOPROTOOPT = 10042,
  WSAEPROTONOSUPPORT = 10043,
  WSAESOCKTNOSUPPORT = 10044,
  WSAEOPNOTSUPP = 10045,
  WSAEPFNOSUPPORT = 10046,
  WSAEAFNOSUPPORT = 10047,
  WSAEADDRINUSE = 10048,
  WSAEADDRNOTAVAIL = 10049,
  WSAENETDOWN = 10050,
  WSAENETUNREACH = 10051,
  WSAENETRESET = 10052,
  WSAECONNABORTED = 10053,
  WSAECONNRESET = 10054,
  WSAENOBUFS = 10055,
  WSAEISCONN = 10056,
  WSAENOTCONN = 10057,
  WSAESHUTDOWN = 10058,
  WSAETOOMANYREFS = 10059,
  WSAETIMEDOUT = 10060,
  WSAECONNREFUSED = 10061,
  WSAELOOP = 10062,
  WSAENAMETOOLONG = 10063,
  WSAEHOSTDOWN = 10064,
  WSAEHOSTUNREACH = 10065,
  WSAENOTEMPTY = 10066,
  WSAEPROCLIM = 10067,
  WSAEUSERS = 10068,
  WSAEDQUOT = 10069,
  WSAESTALE = 10070,
  WSAEREMOTE = 10071,
  WSASYSNOTREADY = 10091,
  WSAVERNOTSUPPORTED = 10092,
  WSANOTINITIALISED = 10093,
  WSAHOST_NOT_FOUND = 11001,
  WSATRY_AGAIN = 11002,
  WSANO_RECOVERY = 11003,
  WSANO_DATA = 11004
};

// The Winsock number of an errno value, and of a getaddrinfo result.
int ErrnoToWsa(int Errno);
int ResolverToWsa(int EaiCode);

// Start-up is counted: every WSAStartup needs its WSACleanup; without a
// start-up the calls below fail with WSANOTINITIALISED.
int WSAStartup(uint16_t Version);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int Error);

// The calls answer SOCKET_ERROR (or INVALID_SOCKET) and set the last error.
SOCKET socket(int Family, int Type, int Protocol); // always non-blocking
int closesocket(SOCKET S);
int connect(SOCKET S, const sockaddr_in& Addr); // WSAEWOULDBLOCK while it completes
int bind(SOCKET S, const sockaddr_in& Addr);
int listen(SOCKET S, int Backlog);
SOCKET accept(SOCKET S, sockaddr_in* From);
int send(SOCKET S, const void* Data, int Len, int Flags);
int sendto(SOCKET S, const void* Data, int Len, int Flags, const sockaddr_in& To);
int recv(SOCKET S, void* Buffer, int Len, int Flags);
int recvfrom(SOCKET S, void* Buffer, int Len, int Flags, sockaddr_in* From);
int BytesWaiting(SOCKET S, uint32_t& Count); // ioctlsocket(FIONREAD)
int setsockopt(SOCKET S, int Level, int Option, const void* Value, int Len);
int SetLinger(SOCKET S, bool On, int Seconds); // SO_LINGER
int shutdown(SOCKET S, int How);
int getsockname(SOCKET S, sockaddr_in& Addr);
int getpeername(SOCKET S, sockaddr_in& Addr);

// Dotted addresses: INADDR_NONE_ for a text that is none.
uint32_t inet_addr(const std::string& Text);
std::string inet_ntoa(uint32_t AddrNetOrder);
int gethostname(std::string& Name);

struct HostEntry {
  std::string name;
  std::vector<uint32_t> addresses; // network order
};
// Blocking lookups (the socket layer's resolvers): false with the last error set.
bool gethostbyname(const std::string& Name, HostEntry& Entry);
bool getservbyname(const std::string& Name, const std::string& Proto, uint16_t& PortHostOrder);
bool getprotobyname(const std::string& Name, int& Protocol);

// Posts Msg to Window with WParam = the handle and LParam = MakeSelectReply(event, error)
// for each event of Events that happens; Events 0 stops the notifications. FD_READ and
// FD_ACCEPT come again after the next recv or accept while data or connections wait;
// FD_WRITE after connecting and after a send that would have blocked.
int WSAAsyncSelect(SOCKET S, HWND Window, UINT Msg, long Events);
inline LPARAM MakeSelectReply(uint16_t Event, uint16_t Error) { return LPARAM(Event) | (LPARAM(Error) << 16); }
inline uint16_t SelectEvent(LPARAM L) { return uint16_t(L & 0xFFFF); }
inline uint16_t SelectError(LPARAM L) { return uint16_t((L >> 16) & 0xFFFF); }

// Lookups on a worker thread: the result is written into *Entry on the main
// thread, then Msg is posted with WParam = the task handle and the error in the
// high word of LParam. 0 = not started (last error set).
uintptr_t WSAAsyncGetHostByName(HWND Window, UINT Msg, const std::string& Name, HostEntry* Entry);
uintptr_t WSAAsyncGetHostByAddr(HWND Window, UINT Msg, uint32_t AddrNetOrder, HostEntry* Entry);
// Forgets a pending lookup: its message never comes. SOCKET_ERROR for an unknown handle.
int WSACancelAsyncRequest(uintptr_t Task);

} // namespace qx::net
