// TBuffer and TCustomQXSocket: the asynchronous socket and its send queue.
#include "comm/qxsocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "net/tls.h"
#include "ui/forms.h"

namespace ws = qx::net;

// ---- TBuffer ----------------------------------------------------------------

TBuffer::TBuffer(int Size) { SetCapacity(Size); }

void TBuffer::SetCapacity(int NewSize) {
  if (NewSize <= 0) NewSize = kSocketChunkSize;
  if (NewSize == FCapacity && FStorage) return;
  auto fresh = std::make_unique<uint8_t[]>(size_t(NewSize));
  if (FWritten != FTaken) {
    // Keeps what fits of the data written so far.
    FWritten = std::min(FWritten, NewSize);
    FTaken = std::min(FTaken, FWritten);
    std::memcpy(fresh.get(), FStorage.get(), size_t(FWritten));
  } else {
    FWritten = FTaken = 0;
  }
  FStorage = std::move(fresh);
  FCapacity = NewSize;
}

int TBuffer::Write(const void* Data, int Len) {
  int n = std::max(0, std::min(Len, FCapacity - FWritten));
  if (n > 0) std::memcpy(FStorage.get() + FWritten, Data, size_t(n));
  FWritten += n;
  return n;
}

const uint8_t* TBuffer::Peek(int& Len) const {
  Len = FWritten - FTaken;
  return Len > 0 ? FStorage.get() + FTaken : nullptr;
}

int TBuffer::Remove(int Len) {
  int n = std::max(0, std::min(Len, FWritten - FTaken));
  FTaken += n;
  if (FTaken >= FWritten) FTaken = FWritten = 0;
  return n;
}

// ---- process-wide state and free functions ------------------------------------

namespace {
bool gWinsockStarted = false;
int32_t gSocketCount = 0;

} // namespace

uint64_t TickCount() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

int32_t SocketCount() { return gSocketCount; }
bool WinsockStarted() { return gWinsockStarted; }

bool StartWinsock(const std::string& LibName) {
  if (gWinsockStarted) return true;
  int r = ws::WSAStartup(0x0101);
  if (r != 0) throw ESocketException(LibName + ": WSAStartup error #" + std::to_string(r));
  gWinsockStarted = true;
  return true;
}

void StopWinsock() {
  if (!gWinsockStarted) return;
  ws::WSACleanup();
  gWinsockStarted = false;
}

namespace {
// Unit finalisation.
struct WinsockStopper {
  ~WinsockStopper() { StopWinsock(); }
} gWinsockStopper;
} // namespace

bool IsDecimalDigit(char Ch) { return Ch >= '0' && Ch <= '9'; }

int32_t ParseDecimal(const std::string& Text) {
  size_t i = 0;
  while (i < Text.size() && Text[i] == ' ') ++i;
  int64_t n = 0;
  while (i < Text.size() && IsDecimalDigit(Text[i])) {
    n = n * 10 + (Text[i] - '0');
    if (n > INT32_MAX) n = INT32_MAX;
    ++i;
  }
  return int32_t(n);
}

uint32_t WSocketResolveHost(const std::string& Name) {
  if (!gWinsockStarted) StartWinsock();
  if (Name.empty() || Name.size() > 256) throw ESocketException("WSocketResolveHost: Invalid Hostname.");
  std::string name = Trim(Name);
  uint32_t a = ws::inet_addr(name);
  if (a != ws::INADDR_NONE_) return a;
  if (name == "255.255.255.255") return 0xFFFFFFFFu;
  ws::HostEntry e;
  if (!ws::gethostbyname(name, e) || e.addresses.empty())
    throw ESocketException("WSocketResolveHost: Cannot convert host address '" + Name + "'");
  return e.addresses[0];
}

uint16_t WSocketResolvePort(const std::string& Port, const std::string& Proto) {
  if (!gWinsockStarted) StartWinsock();
  if (Port.empty() || Port.size() >= 32) throw ESocketException("WSocketResolvePort: Invalid Port.");
  if (IsDecimalDigit(Port[0])) return uint16_t(ParseDecimal(Port));
  uint16_t p = 0;
  if (!ws::getservbyname(Trim(Port), Trim(Proto), p))
    throw ESocketException("WSocketResolvePort: Cannot convert port '" + Port + "'");
  return p;
}

int32_t WSocketResolveProto(const std::string& Proto) {
  if (!gWinsockStarted) StartWinsock();
  if (Proto.empty() || Proto.size() >= 32) throw ESocketException("WSocketResolveProto: Invalid Protocol.");
  std::string p = Trim(Proto);
  if (!p.empty() && IsDecimalDigit(p[0])) return ParseDecimal(p);
  int n = 0;
  if (!ws::getprotobyname(p, n)) throw ESocketException("WSocketResolveProto: Cannot convert protocol '" + p + "'");
  return n;
}

std::string LocalComputerName() {
  if (!gWinsockStarted) StartWinsock();
  std::string name;
  if (ws::gethostname(name) != 0) throw ESocketException("Winsock.GetHostName failed");
  return name;
}

std::string WinsockErrorText(int32_t Error) {
  switch (Error) {
    case 0: return "No Error";
    case 10004: return "Interrupted system call";
    case 10009: return "Bad file number";
    case 10013: return "Permission denied";
    case 10014: return "Bad address";
    case 10022: return "Invalid argument";
    case 10024: return "Too many open files";
    case 10035: return "Operation would block";
    case 10036: return "Operation now in progress";
    case 10037: return "Operation already in progress";
    case 10038: return "Socket operation on non-socket";
    case 10039: return "Destination address required";
    case 10040: return "Message too long";
    case 10041: return "Protocol wrong type for socket";
    case 10042: return "Protocol not available";
    case 10043: return "Protocol not supported";
    case 10044: return "Socket type not supported";
    case 10045: return "Operation not supported on socket";
    case 10046: return "Protocol family not supported";
    case 10047: return "Address family not supported by protocol family";
    case 10048: return "Address already in use";
    case 10049: return "Address not available";
    case 10050: return "Network is down";
    case 10051: return "Network is unreachable";
    case 10052: return "Network dropped connection on reset";
    case 10053: return "Connection aborted";
    case 10054: return "Connection reset by peer";
    case 10055: return "No buffer space available";
    case 10056: return "Socket is already connected";
    case 10057: return "Socket is not connected";
    case 10058: return "Can't send after socket shutdown";
    case 10059: return "Too many references: can't splice";
    case 10060: return "Connection timed out";
    case 10061: return "Connection refused";
    case 10062: return "Too many levels of symbolic links";
    case 10063: return "File name too long";
    case 10064: return "Host is down";
    case 10065: return "No route to host";
    case 10066: return "Directory not empty";
    case 10067: return "Too many processes";
    case 10068: return "Too many users";
    case 10069: return "Disc quota exceeded";
    case 10070: return "Stale NFS file handle";
    case 10071: return "Too many levels of remote in path";
    case 10091: return "Network sub-system is unusable";
    case 10092: return "WinSock DLL cannot support this application";
    case 10093: return "WinSock not initialized";
    case 11001: return "Host not found";
    case 11002: return "Non-authoritative host not found";
    case 11003: return "Non-recoverable error";
    case 11004: return "No Data";
    default: return "Not a WinSock error";
  }
}

// ---- TCustomQXSocket ----------------------------------------------------------

TCustomQXSocket::TCustomQXSocket(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd<TCustomQXSocket, &TCustomQXSocket::WindowProc>(this);
  FDnsResultList = std::make_unique<TStringList>();
  AssignDefaults();
  ++gSocketCount;
  StartWinsock();
}

TCustomQXSocket::~TCustomQXSocket() {
  if (FWindowHandle) DeallocateHWnd(FWindowHandle);
}

void TCustomQXSocket::BeforeDestruction() {
  inherited::BeforeDestruction(); // csDestroying from here on
  try {
    CancelDnsLookup();
  } catch (...) {}
  if (FState != wsClosed) {
    try {
      Close();
    } catch (...) {}
  }
  --gSocketCount;
  if (gWinsockStarted && gSocketCount <= 0) {
    StopWinsock();
    gSocketCount = 0;
  }
  DiscardSendData();
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = 0;
}

void TCustomQXSocket::WindowProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TCustomQXSocket::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case SocketWndMessage: HandleSocketMessage(Message); break;
    case HostByNameMessage: HandleLookupDone(Message, true); break;
    case HostByAddrMessage: HandleLookupDone(Message, false); break;
    default: break;
  }
}

void TCustomQXSocket::AssignDefaults() {
  FSin = sockaddr_in{};
  FSin.sin_family = AF_INET;
  FPortAssigned = FAddrAssigned = false;
  FAddrResolved = FPortResolved = FProtoResolved = false;
  FProtoAssigned = true;
  FProto = IPPROTO_TCP;
  FProtoStr = "tcp";
  FType = SOCK_STREAM;
  FLingerOnOff = wsLingerOn;
  FLingerTimeout = 0;
  FHSocket = ws::INVALID_SOCKET;
  FState = wsClosed;
  FQueueDrained = true;
  FSuspended = false;
  FReadCount = 0;
  FClosedReported = false;
  FFlushTimeout = 60;
}

void TCustomQXSocket::SetSocketState(TSocketState NewState) {
  TSocketState old = FState;
  FState = NewState;
  DoChangeState(old, NewState);
}

void TCustomQXSocket::RaiseSocketError(const std::string& Msg) {
  if (OnError) {
    DoError();
    return;
  }
  throw ESocketException(Msg);
}

void TCustomQXSocket::ReportWinsockError(const std::string& FuncName) {
  int n = ws::WSAGetLastError();
  std::string text = "Error " + std::to_string(n) + " in function " + FuncName + "\r\n" + WinsockErrorText(n);
  if (n == ws::WSAECONNRESET || n == ws::WSAENOTCONN) {
    if (FHSocket != ws::INVALID_SOCKET) ws::closesocket(FHSocket);
    FHSocket = ws::INVALID_SOCKET;
    if (FState != wsClosed) SetSocketState(wsClosed);
  }
  FLastError = n;
  RaiseSocketError(text);
}

bool TCustomQXSocket::DoDataAvailable(uint16_t Error) {
  if (!OnDataAvailable) return false;
  OnDataAvailable(this, Error);
  return true;
}
void TCustomQXSocket::DoSessionAvailable(uint16_t Error) {
  if (OnSessionAvailable) OnSessionAvailable(this, Error);
}
void TCustomQXSocket::DoSessionConnected(uint16_t Error) {
  if (OnSessionConnected) OnSessionConnected(this, Error);
}
void TCustomQXSocket::DoSessionClosed(uint16_t Error) {
  if (OnSessionClosed) OnSessionClosed(this, Error);
}
void TCustomQXSocket::DoDataSent(uint16_t Error) {
  if (OnDataSent) OnDataSent(this, Error);
}
void TCustomQXSocket::DoChangeState(TSocketState OldState, TSocketState NewState) {
  if (OnChangeState) OnChangeState(this, OldState, NewState);
}
void TCustomQXSocket::DoDnsLookupDone(uint16_t Error) {
  if (OnDnsLookupDone) OnDnsLookupDone(this, Error);
}
void TCustomQXSocket::DoError() {
  if (OnError) OnError(this);
}

void TCustomQXSocket::HandleSocketMessage(TMessage& Message) {
  if (ws::SOCKET(Message.WParam) != FHSocket || FSuspended) return;
  uint16_t event = ws::SelectEvent(Message.LParam), error = ws::SelectError(Message.LParam);
  if (event & ws::FD_CONNECT) {
    SetSocketState(wsConnected);
    DoSessionConnected(error);
    if (error != 0 && FState != wsClosed) Close();
  }
  if (event & ws::FD_READ) ProcessRead(error);
  if (event & ws::FD_WRITE) {
    TryToSend();
    if (FQueueDrained && OnDataSent) DoDataSent(error);
  }
  if (event & ws::FD_ACCEPT) DoSessionAvailable(error);
  if ((event & ws::FD_CLOSE) && FState != wsConnecting) {
    ProcessRead(0);
    if (OnSessionClosed && !FClosedReported) {
      FClosedReported = true;
      DoSessionClosed(error);
    }
    if (FState != wsClosed) Close();
  }
}

void TCustomQXSocket::ProcessRead(uint16_t Error) {
  try {
    for (;;) {
      FLastError = 0;
      if (!DoDataAvailable(Error)) {
        char junk[1024];
        if (RawReceive(junk, sizeof junk, 0) == -1) {
          FLastError = ws::WSAGetLastError();
          if (FLastError == ws::WSAEWOULDBLOCK) {
            FLastError = 0;
            break;
          }
        }
      }
      if (FLastError != 0 || FHSocket == ws::INVALID_SOCKET) break;
      uint32_t n = 0;
      if (ws::BytesWaiting(FHSocket, n) != 0) {
        FLastError = ws::WSAGetLastError();
        break;
      }
      if (n == 0) break;
    }
  } catch (...) {
    // An exception of the owner's handler ends the read loop here.
  }
}

void TCustomQXSocket::HandleLookupDone(TMessage& Message, bool ByName) {
  if (Message.WParam != FDnsLookupHandle || FDnsLookupHandle == 0) return;
  FDnsLookupHandle = 0;
  uint16_t error = uint16_t((Message.LParam >> 16) & 0xFFFF);
  if (error == 0) {
    FDnsResultList->Clear();
    if (ByName) {
      for (uint32_t a : FLookupEntry.addresses) FDnsResultList->Add(ws::inet_ntoa(a));
      FDnsResult = FDnsResultList->Count() > 0 ? FDnsResultList->Strings(0) : std::string();
    } else {
      FDnsResult = FLookupEntry.name;
      FDnsResultList->Add(FDnsResult);
    }
  }
  DoDnsLookupDone(error);
}

int32_t TCustomQXSocket::GetRcvdCount() {
  uint32_t n = 0;
  if (ws::BytesWaiting(FHSocket, n) != 0) {
    ReportWinsockError("ioctlSocket");
    return -1;
  }
  return int32_t(n);
}

void TCustomQXSocket::BindAnyPort() {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  if (ws::bind(FHSocket, a) != 0) {
    RaiseSocketError("winsock.bind failed, error #" + std::to_string(ws::WSAGetLastError()));
    return;
  }
  if (ws::getsockname(FHSocket, a) != 0) {
    RaiseSocketError("winsock.getsockname failed, error #" + std::to_string(ws::WSAGetLastError()));
    return;
  }
  FLocalPortNum = ntohs(a.sin_port);
}

int32_t TCustomQXSocket::RawSend(const void* Data, int32_t Len) {
  if (FType == SOCK_DGRAM) return ws::sendto(FHSocket, Data, Len, FSendFlags, FSin);
  return ws::send(FHSocket, Data, Len, FSendFlags);
}

int32_t TCustomQXSocket::RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags) {
  return ws::recv(FHSocket, Buffer, BufferSize, Flags);
}

TSocketSendFlags TCustomQXSocket::SendFlags() {
  if (FSendFlags == 0) return wsSendNormal;
  if (FSendFlags == MSG_OOB) return wsSendUrgent;
  RaiseSocketError("Invalid internal SendFlags");
  return wsSendNormal;
}

void TCustomQXSocket::SetSendFlags(TSocketSendFlags V) {
  switch (V) {
    case wsSendNormal: FSendFlags = 0; break;
    case wsSendUrgent: FSendFlags = MSG_OOB; break;
    default: RaiseSocketError("Invalid SendFlags");
  }
}

// Addr, Port and Proto change only while the socket is closed; a new value is resolved again.
void TCustomQXSocket::SetEndpointPart(const char* What, const std::string& Value, std::string& Text, bool& Assigned,
                                      bool& Resolved) {
  if (Assigned && Value == Text) return;
  if (FState != wsClosed) {
    RaiseSocketError(std::string("Cannot change ") + What + " if not closed");
    return;
  }
  Text = Trim(Value);
  Assigned = !Text.empty();
  if (Assigned) Resolved = false;
}

void TCustomQXSocket::SetAddr(const std::string& Value) {
  SetEndpointPart("Addr", Value, FAddrStr, FAddrAssigned, FAddrResolved);
}

void TCustomQXSocket::SetPort(const std::string& Value) {
  SetEndpointPart("Port", Value, FPortStr, FPortAssigned, FPortResolved);
}

void TCustomQXSocket::SetProto(const std::string& Value) {
  SetEndpointPart("Proto", Value, FProtoStr, FProtoAssigned, FProtoResolved);
}

void TCustomQXSocket::ResolveForConnect(const std::string& Prefix) {
  if (!FProtoResolved) {
    FProto = WSocketResolveProto(FProtoStr);
    FType = FProto == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM;
    FProtoResolved = true;
  }
  if (!FPortResolved) {
    FPortNum = WSocketResolvePort(FPortStr, FProtoStr);
    FSin.sin_port = htons(uint16_t(FPortNum));
    FPortResolved = true;
  }
  if (!FAddrResolved) {
    FSin.sin_addr.s_addr = WSocketResolveHost(FAddrStr);
    FAddrResolved = true;
  }
}

void TCustomQXSocket::Connect() {
  if (FHSocket != ws::INVALID_SOCKET && FState != wsClosed) {
    RaiseSocketError("Connect: Socket already in use");
    return;
  }
  if (!FPortAssigned) {
    RaiseSocketError("Connect: No Port Specified");
    return;
  }
  if (!FAddrAssigned) {
    RaiseSocketError("Connect: No IP Address Specified");
    return;
  }
  if (!FProtoAssigned) {
    RaiseSocketError("Connect: No Protocol Specified");
    return;
  }
  try {
    ResolveForConnect("connect: ");
  } catch (const Exception& E) {
    RaiseSocketError("connect: " + E.Message);
    return;
  }
  DiscardSendData();
  FHSocket = ws::socket(AF_INET, FType, FProto);
  if (FHSocket == ws::INVALID_SOCKET) {
    ReportWinsockError("Connect (socket)");
    return;
  }
  SetSocketState(wsOpened);
  if (FType == SOCK_DGRAM) {
    BindAnyPort();
    if (FSin.sin_addr.s_addr == 0xFFFFFFFFu) {
      int one = 1;
      if (ws::setsockopt(FHSocket, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
        ReportWinsockError("setsockopt(SO_BROADCAST)");
        return;
      }
    }
  } else {
    ApplyLinger();
    int on = -1;
    if (ws::setsockopt(FHSocket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) {
      ReportWinsockError("setsockopt(SO_KEEPALIVE)");
      return;
    }
    if (ws::setsockopt(FHSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
      ReportWinsockError("setsockopt(SO_REUSEADDR)");
      return;
    }
  }
  if (ws::WSAAsyncSelect(FHSocket, FWindowHandle, SocketWndMessage,
                         ws::FD_READ | ws::FD_WRITE | ws::FD_ACCEPT | ws::FD_CONNECT | ws::FD_CLOSE) != 0) {
    ReportWinsockError("WSAAsyncSelect");
    return;
  }
  if (FType == SOCK_DGRAM) {
    SetSocketState(wsConnected);
    DoSessionConnected(0);
    return;
  }
  if (ws::connect(FHSocket, FSin) == 0 || ws::WSAGetLastError() == ws::WSAEWOULDBLOCK) {
    SetSocketState(wsConnecting);
  } else {
    FLastError = ws::WSAGetLastError();
    ReportWinsockError("Connect");
  }
}

void TCustomQXSocket::Listen() {
  auto refuse = [&](const char* What) {
    ws::WSASetLastError(ws::WSAEINVAL);
    ReportWinsockError(What);
  };
  if (!FPortAssigned) return refuse("listen: port not assigned");
  if (!FProtoAssigned) return refuse("listen: protocol not assigned");
  if (!FAddrAssigned) return refuse("listen: address not assigned");
  try {
    ResolveForConnect("listen: ");
  } catch (const Exception& E) {
    RaiseSocketError("listen: " + E.Message);
    return;
  }
  DiscardSendData();
  FHSocket = ws::socket(AF_INET, FType, FProto);
  if (FHSocket == ws::INVALID_SOCKET) {
    ReportWinsockError("socket");
    return;
  }
  if (ws::bind(FHSocket, FSin) != 0) {
    ReportWinsockError("Bind");
    Close();
    return;
  }
  SetSocketState(wsBound);
  if (FType == SOCK_DGRAM) {
    SetSocketState(wsListening);
    SetSocketState(wsConnected);
    DoSessionConnected(0);
  } else {
    if (ws::listen(FHSocket, 5) != 0) {
      ReportWinsockError("Listen");
      return;
    }
    SetSocketState(wsListening);
  }
  if (ws::WSAAsyncSelect(FHSocket, FWindowHandle, SocketWndMessage,
                         ws::FD_READ | ws::FD_WRITE | ws::FD_ACCEPT | ws::FD_CLOSE) != 0)
    ReportWinsockError("WSAASyncSelect");
}

ws::SOCKET TCustomQXSocket::Accept() {
  if (FState != wsListening) {
    ws::WSASetLastError(ws::WSAEINVAL);
    ReportWinsockError("not a listening socket");
    return ws::INVALID_SOCKET;
  }
  FASocket = ws::accept(FHSocket, &FSin);
  if (FASocket == ws::INVALID_SOCKET) ReportWinsockError("Accept");
  return FASocket;
}

void TCustomQXSocket::Dup(ws::SOCKET NewHandle) {
  if (NewHandle == 0 || NewHandle == ws::INVALID_SOCKET) {
    ws::WSASetLastError(ws::WSAEINVAL);
    ReportWinsockError("Dup");
    return;
  }
  if (FState != wsClosed) {
    if (ws::closesocket(FHSocket) != 0) {
      ReportWinsockError("Dup (closesocket)");
      return;
    }
    FHSocket = ws::INVALID_SOCKET;
    SetSocketState(wsClosed);
  }
  FHSocket = NewHandle;
  ApplyLinger();
  if (ws::WSAAsyncSelect(FHSocket, FWindowHandle, SocketWndMessage,
                         ws::FD_READ | ws::FD_WRITE | ws::FD_CONNECT | ws::FD_CLOSE) != 0)
    ReportWinsockError("WSAAsyncSelect");
  else
    SetSocketState(wsConnected);
}

void TCustomQXSocket::CloseInternal(bool DoShutdown, uint16_t Error) {
  if (FHSocket == ws::INVALID_SOCKET) {
    if (FState != wsClosed) {
      SetSocketState(wsClosed);
      AssignDefaults();
    }
    return;
  }
  if (FState == wsClosed) return;
  if (DoShutdown) Shutdown(1);
  for (;;) {
    if (ws::closesocket(FHSocket) == 0) break;
    int e = ws::WSAGetLastError();
    if (e == ws::WSANOTINITIALISED) break;
    if (e == ws::WSAEWOULDBLOCK) {
      PumpMessages();
      continue;
    }
    FLastError = e;
    ReportWinsockError("Disconnect (closesocket)");
    return;
  }
  FHSocket = ws::INVALID_SOCKET;
  SetSocketState(wsClosed);
  if (!Destroying() && !FClosedReported && OnSessionClosed) {
    FClosedReported = true;
    DoSessionClosed(Error);
  }
  try {
    AssignDefaults();
  } catch (...) {}
}

void TCustomQXSocket::Close() { CloseInternal(true, 0); }

void TCustomQXSocket::Abort() {
  CancelDnsLookup();
  DiscardSendData();
  if (FState == wsConnected) {
    FLingerOnOff = wsLingerOff;
    ws::SetLinger(FHSocket, true, 0); // a hard close: the connection is reset
  }
  CloseInternal(false, 0);
}

void TCustomQXSocket::Shutdown(int32_t How) {
  if (FHSocket != ws::INVALID_SOCKET) ws::shutdown(FHSocket, How);
}

void TCustomQXSocket::ApplyLinger() {
  if (FLingerOnOff == wsLingerNoSet) return;
  if (FHSocket == ws::INVALID_SOCKET) {
    RaiseSocketError("Cannot set linger option at this time");
    return;
  }
  // Winsock's linger-on with a zero time-out resets the connection and throws
  // away what is still unsent; here a zero time-out closes gracefully in the
  // background, and a hard close is Abort's alone.
  bool on = FLingerOnOff == wsLingerOn && FLingerTimeout > 0;
  int secs = on ? FLingerTimeout : 0;
  if (ws::SetLinger(FHSocket, on, secs) != 0) ReportWinsockError("setsockopt(SO_LINGER)");
}

void TCustomQXSocket::PumpMessages() {
  if (Application) Application->ProcessMessages();
}

void TCustomQXSocket::Flush() {
  while (FHSocket != ws::INVALID_SOCKET && !FQueueDrained) {
    TryToSend();
    if (FBufList.empty()) break; // nothing was ever queued: nothing to wait for
    PumpMessages();
  }
}

void TCustomQXSocket::WaitUntilClosed() {
  while (FHSocket != ws::INVALID_SOCKET && FState != wsClosed) {
    PumpMessages();
    uint32_t n = 0;
    if (ws::BytesWaiting(FHSocket, n) != 0) break;
    if (n > 0) DoDataAvailable(0);
    if (FHSocket == ws::INVALID_SOCKET) break;
    char c;
    if (RawReceive(&c, 0, 0) <= 0) {
      FLastError = ws::WSAGetLastError();
      if (FLastError != ws::WSAEWOULDBLOCK) break;
    }
    PumpMessages();
  }
}

void TCustomQXSocket::StartTls(const std::string& HostName) {
  if (FState != wsConnected) throw ESocketException("socket not connected");
  if (ws::StartTls(FHSocket, HostName) != 0) ReportWinsockError("StartTls");
}

bool TCustomQXSocket::TlsStarted() const { return FHSocket != ws::INVALID_SOCKET && ws::TlsStarted(FHSocket); }

std::string TCustomQXSocket::TlsFailureText() const { return ws::TlsFailureText(FHSocket); }

int32_t TCustomQXSocket::Receive(void* Buffer, int32_t BufferSize) {
  int32_t r = RawReceive(Buffer, BufferSize, 0);
  if (r < 0)
    FLastError = ws::WSAGetLastError();
  else
    FReadCount += r;
  return r;
}

std::string TCustomQXSocket::ReceiveText() {
  int32_t n = GetRcvdCount();
  if (n <= 0) return std::string();
  std::string s(size_t(n), '\0');
  int32_t r = RawReceive(s.data(), n, 0);
  if (r <= 0) return std::string();
  s.resize(size_t(r));
  return s;
}

int32_t TCustomQXSocket::ReceiveFrom(void* Buffer, int32_t BufferSize, sockaddr_in& From) {
  int32_t r = ws::recvfrom(FHSocket, Buffer, BufferSize, 0, &From);
  if (r < 0)
    FLastError = ws::WSAGetLastError();
  else
    FReadCount += r;
  return r;
}

void TCustomQXSocket::QueueSendData(const void* Data, int32_t Len) {
  if (Len <= 0) return;
  auto* p = static_cast<const uint8_t*>(Data);
  if (FBufList.empty()) FBufList.push_back(std::make_unique<TBuffer>(kSocketChunkSize));
  int n = FBufList.back()->Write(p, Len);
  while (n < Len) {
    FBufList.push_back(std::make_unique<TBuffer>(kSocketChunkSize));
    n += FBufList.back()->Write(p + n, Len - n);
  }
}

void TCustomQXSocket::DiscardSendData() { FBufList.clear(); }

void TCustomQXSocket::TryToSend() {
  if (FHSocket == ws::INVALID_SOCKET || FBufList.empty()) return;
  for (;;) {
    int len = 0;
    const uint8_t* p = FBufList.front()->Peek(len);
    if (len <= 0) {
      if (FBufList.size() == 1) {
        FQueueDrained = true;
        return;
      }
      FBufList.erase(FBufList.begin());
      continue;
    }
    int32_t r = RawSend(p, len);
    if (r == 0) return;
    if (r < 0) {
      int e = ws::WSAGetLastError();
      if (e == ws::WSAECONNRESET || e == ws::WSAENOTSOCK || e == ws::WSAENOTCONN || e == ws::WSAEINVAL) {
        FClosedReported = true;
        Close();
        DoSessionClosed(uint16_t(e));
      } else if (e != ws::WSAEWOULDBLOCK) {
        ReportWinsockError("TryToSend failed");
      }
      return;
    }
    FBufList.front()->Remove(r);
    if (r < len) return;
  }
}

int32_t TCustomQXSocket::Send(const void* Data, int32_t Len) {
  if (FState != wsConnected) {
    ws::WSASetLastError(ws::WSAENOTCONN);
    ReportWinsockError("Send");
    return -1;
  }
  FQueueDrained = false;
  int32_t result = 0;
  if (Len > 0) {
    QueueSendData(Data, Len);
    result = Len;
  }
  TryToSend();
  // OnDataSent comes from the message loop, never from inside Send.
  if (FQueueDrained && FHSocket != ws::INVALID_SOCKET)
    PostMessage(FWindowHandle, SocketWndMessage, WPARAM(FHSocket), ws::MakeSelectReply(ws::FD_WRITE, 0));
  return result;
}

int32_t TCustomQXSocket::SendText(const std::string& Str) { return Send(Str.data(), int32_t(Str.size())); }

void TCustomQXSocket::DnsLookup(const std::string& HostName) {
  if (HostName.empty()) {
    RaiseSocketError("DNS lookup: invalid host name.");
    DoDnsLookupDone(ws::WSAEINVAL);
    return;
  }
  if (FDnsLookupHandle) ws::WSACancelAsyncRequest(FDnsLookupHandle);
  FDnsLookupHandle = 0;
  FDnsResult.clear();
  FDnsResultList->Clear();
  uint32_t a = ws::inet_addr(HostName);
  if (a != ws::INADDR_NONE_) {
    FDnsResult = ws::inet_ntoa(a);
    DoDnsLookupDone(0);
    return;
  }
  FDnsLookupHandle = ws::WSAAsyncGetHostByName(FWindowHandle, HostByNameMessage, HostName, &FLookupEntry);
  if (FDnsLookupHandle == 0)
    RaiseSocketError(HostName + ": can't start DNS lookup, error #" + std::to_string(ws::WSAGetLastError()));
}

void TCustomQXSocket::ReverseDnsLookup(const std::string& HostAddr) {
  if (HostAddr.empty()) {
    RaiseSocketError("DNS lookup: invalid host name.");
    DoDnsLookupDone(ws::WSAEINVAL);
    return;
  }
  if (FDnsLookupHandle) ws::WSACancelAsyncRequest(FDnsLookupHandle);
  FDnsLookupHandle = 0;
  FDnsResult.clear();
  FDnsResultList->Clear();
  FDnsLookupHandle =
      ws::WSAAsyncGetHostByAddr(FWindowHandle, HostByAddrMessage, ws::inet_addr(HostAddr), &FLookupEntry);
  if (FDnsLookupHandle == 0)
    RaiseSocketError(HostAddr + ": can't start DNS lookup, error #" + std::to_string(ws::WSAGetLastError()));
}

void TCustomQXSocket::CancelDnsLookup() {
  if (FDnsLookupHandle == 0) return;
  uintptr_t task = FDnsLookupHandle;
  FDnsLookupHandle = 0;
  if (ws::WSACancelAsyncRequest(task) != 0) {
    ReportWinsockError("WSACancelAsyncRequest");
    return;
  }
  if (!Destroying()) DoDnsLookupDone(ws::WSAEINTR);
}

std::string TCustomQXSocket::PeerAddress() {
  if (FState != wsConnected) return "error";
  sockaddr_in a{};
  if (ws::getpeername(FHSocket, a) != 0) {
    ReportWinsockError("GetPeerName");
    return "error";
  }
  return ws::inet_ntoa(a.sin_addr.s_addr);
}

int32_t TCustomQXSocket::PeerSockAddr(sockaddr_in& Name) {
  if (FState != wsConnected) return -1;
  return ws::getpeername(FHSocket, Name);
}

std::string TCustomQXSocket::LocalPort() {
  if (FState != wsBound && FState != wsConnected && FState != wsListening) return "error";
  sockaddr_in a{};
  if (ws::getsockname(FHSocket, a) != 0) return "error";
  return std::to_string(ntohs(a.sin_port));
}

int32_t TCustomQXSocket::LocalSockAddr(sockaddr_in& Name) { return ws::getsockname(FHSocket, Name); }

void TCustomQXSocket::Pause() {
  FSuspended = true;
  ws::WSAAsyncSelect(FHSocket, FWindowHandle, 0, 0);
}

void TCustomQXSocket::Resume() {
  FSuspended = false;
  ws::WSAAsyncSelect(FHSocket, FWindowHandle, SocketWndMessage,
                     ws::FD_READ | ws::FD_WRITE | ws::FD_CONNECT | ws::FD_CLOSE);
}

QX_IMPLEMENT_CLASS(TCustomQXSocket, "QXSocket")
QX_IMPLEMENT_CLASS(ESocketException, "QXSocket")
