// The layers above TCustomQXSocket: the SOCKS 5 client, line mode and the
// synchronous wait.
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "comm/qxsocket.h"
#include "ui/forms.h"

namespace ws = qx::net;

namespace {
// Carries a TCP session through a SOCKS 5 proxy, cuts received data into lines, and lets a caller
// wait for a socket while messages are still handled. The line layer sits on the SOCKS layer, and
// both override the same data path: DoDataAvailable consumes negotiation replies or offers data to
// the owner, and RawReceive serves bytes already held in memory before it reads the socket.
// FSocksState separates negotiation from user data, while FRcvdCnt and FLineLength tell how much
// is held and how much of it belongs to the current line.
constexpr uintptr_t kWakeTimer = 0x5157;
} // namespace

// The timer keeps messages arriving at the window, so a loop around Once gets to test its
// conditions again even when the socket is quiet.
TMessageWait::TMessageWait(HWND Window, UINT Ms) : FWindow(Window) { SetTimer(FWindow, kWakeTimer, Ms); }
TMessageWait::~TMessageWait() { KillTimer(FWindow, kWakeTimer); }
void TMessageWait::Once() {
  if (Application) Application->HandleMessage();
}

namespace {
constexpr size_t kReplyBufferSize = 4095;
} // namespace

// Appends one read to Buffer, which is kept to 4095 bytes in total: with 4000 held, at most 95
// more are asked for. False means a full buffer as well as a read that brought nothing, so take
// complete lines out with NextReplyLine before reading again.
bool ReceiveReplyBytes(TCustomQXSocket& Socket, std::string& Buffer) {
  char buf[kReplyBufferSize + 1];
  const int32_t room = int32_t(kReplyBufferSize) - int32_t(Buffer.size());
  if (room <= 0) return false;
  const int32_t r = Socket.Receive(buf, room);
  if (r <= 0) return false;
  Buffer.append(buf, size_t(r));
  return true;
}

// Takes one line off the front of Buffer and leaves the rest for the next call: "220 ok\r\n250"
// gives "220 ok" and keeps "250". Line is set only for Complete.
TReplyLine NextReplyLine(std::string& Buffer, std::string& Line) {
  const size_t end = Buffer.find("\r\n");
  if (end == std::string::npos) {
    // Below the limit the line end may still come. At 4095 bytes ReceiveReplyBytes has no room
    // left, so waiting on would not end; the held bytes are thrown away instead.
    if (Buffer.size() < kReplyBufferSize) return TReplyLine::Incomplete;
    Buffer.clear();
    return TReplyLine::TooLong;
  }
  Line = Buffer.substr(0, end);
  Buffer.erase(0, end + 2);
  return TReplyLine::Complete;
}

// Returns true once Ready holds, false on abort, program end or timeout. Abort is a reference
// because a handler run by Once may set it during the wait. A timeout of zero or less means no
// time limit.
bool WaitInEventLoop(HWND Window, int32_t TimeoutSeconds, const bool& Abort, const std::function<bool()>& Ready) {
  const uint64_t deadline = TickCount() + uint64_t(std::max<int32_t>(TimeoutSeconds, 0)) * 1000;
  TMessageWait wait(Window, 20);
  for (;;) {
    // Tested before the reasons to give up, so a result that arrives together with the timeout
    // still counts.
    if (Ready()) return true;
    if (Abort || (Application && Application->Terminated()) || (TimeoutSeconds > 0 && TickCount() > deadline))
      return false;
    wait.Once();
  }
}

// ---- TCustomQXSocksWSocket ---------------------------------------------------

TCustomQXSocksWSocket::TCustomQXSocksWSocket(TComponent* AOwner) : TCustomQXSocket(AOwner) {
  TCustomQXSocksWSocket::AssignDefaults();
}

void TCustomQXSocksWSocket::AssignDefaults() {
  inherited::AssignDefaults();
  FSocksState = socksPassThrough;
  FSocksServer.clear();
  FSocksPort.clear();
  FSocksServerAssigned = FSocksPortAssigned = false;
  FSocksRcvdCnt = 0;
}

// An empty or blank value switches the proxy off, because Connect and Listen go by
// FSocksServerAssigned.
void TCustomQXSocksWSocket::SetSocksServer(const std::string& Value) {
  if (State() != wsClosed) {
    RaiseSocketError("Can't change socks server if not closed");
    return;
  }
  FSocksServer = Trim(Value);
  FSocksServerAssigned = !FSocksServer.empty();
}

void TCustomQXSocksWSocket::SetSocksPort(const std::string& Value) {
  if (State() != wsClosed) {
    RaiseSocketError("Can't change socks port if not closed");
    return;
  }
  FSocksPort = Trim(Value);
  FSocksPortAssigned = !FSocksPort.empty();
}

void TCustomQXSocksWSocket::Listen() {
  if (FSocksServerAssigned) {
    RaiseSocketError("listening is not supported thru socks server");
    return;
  }
  inherited::Listen();
}

// With a proxy assigned, FSin gets the proxy's address and port, and the inherited Connect opens
// the connection to it. The real target is kept in FAddrStr and FDestPort until
// SendSocksConnectRequest.
void TCustomQXSocksWSocket::Connect() {
  if (!FSocksServerAssigned) {
    inherited::Connect();
    return;
  }
  if (LowerCase(FProtoStr) != "tcp") {
    RaiseSocketError("tcp is the only protocol supported thru socks server");
    return;
  }
  // The proxy needs no more than RFC 1928's one-byte lengths can carry.
  if (FAddrStr.size() > 255) {
    RaiseSocketError("connect: host name too long for the socks server");
    return;
  }
  // SendSocksAuthRequest puts each length into a single byte; 300 characters would be announced as
  // 44 and the rest misread.
  if (FSocksAuthentication == socksAuthenticateUsercode &&
      (FSocksUsercode.size() > 255 || FSocksPassword.size() > 255)) {
    RaiseSocketError("connect: socks user code or password too long");
    return;
  }
  try {
    if (!FPortResolved) {
      FSin.sin_port = htons(WSocketResolvePort(FSocksPort, FProtoStr));
      FPortResolved = true;
    }
    if (!FAddrResolved) {
      FSin.sin_addr.s_addr = WSocketResolveHost(FSocksServer);
      FAddrResolved = true;
    }
    // Only the port of the target is resolved here. Its host name goes to the proxy as text, so
    // the proxy does the lookup.
    FDestPort = WSocketResolvePort(FPortStr, FProtoStr);
  } catch (const Exception& E) {
    RaiseSocketError("connect: " + E.Message);
    return;
  }
  // Set before the inherited Connect, since DoSessionConnected uses this state to tell a proxy
  // connection from a direct one.
  FSocksState = socksAwaitMethod;
  FRcvCnt = 0;
  inherited::Connect();
}

void TCustomQXSocksWSocket::DoSocksConnected(uint16_t Error) {
  if (OnSocksConnected) OnSocksConnected(this, Error);
}

void TCustomQXSocksWSocket::DoSocksError(int32_t Error, const std::string& Msg) {
  if (OnSocksError) OnSocksError(this, Error, Msg);
}

void TCustomQXSocksWSocket::DoSocksAuthState(TSocksAuthState AuthState) {
  if (OnSocksAuthState) OnSocksAuthState(this, AuthState);
}

// For a proxy connection this reports the link to the proxy and starts the negotiation. The owner
// hears of a connected session at once only on an error; otherwise DoDataAvailable or SocksFail
// reports it later.
void TCustomQXSocksWSocket::DoSessionConnected(uint16_t Error) {
  if (FSocksState != socksAwaitMethod) {
    inherited::DoSessionConnected(Error);
    return;
  }
  DoSocksConnected(Error);
  if (Error) {
    inherited::DoSessionConnected(Error);
    return;
  }
  FSocksMethod = FSocksAuthentication == socksAuthenticateUsercode ? 2 : 0;
  // Protocol version 5, one method offered, and that method: 2 for user code and password, 0 for
  // no authentication.
  uint8_t greeting[3] = {5, 1, FSocksMethod};
  Send(greeting, 3);
}

void TCustomQXSocksWSocket::SendSocksAuthRequest() {
  FSocksState = socksAwaitAuth;
  DoSocksAuthState(socksAuthStarted);
  std::string req;
  req += char(1);
  req += char(FSocksUsercode.size());
  req += FSocksUsercode;
  req += char(FSocksPassword.size());
  req += FSocksPassword;
  try {
    Send(req.data(), int32_t(req.size()));
  } catch (const Exception&) {}
}

void TCustomQXSocksWSocket::SendSocksConnectRequest() {
  FSocksState = socksAwaitConnect;
  // Version 5, command 1 (connect), a reserved zero, and address type 3, a host name preceded by
  // its length.
  std::string req = {char(5), char(1), char(0), char(3)};
  req += char(FAddrStr.size());
  req += FAddrStr;
  // The port goes high byte first: 443 is sent as 1, 187.
  req += char(FDestPort >> 8);
  req += char(FDestPort & 0xFF);
  try {
    Send(req.data(), int32_t(req.size()));
  } catch (const Exception&) {}
}

// Ends a negotiation: the SOCKS error is reported first, then the owner's pending connect
// completes with the same code, then the socket is closed.
void TCustomQXSocksWSocket::SocksFail(int32_t Error, const std::string& Msg) {
  DoSocksError(Error, Msg);
  // The base method is named outright because this class's own override would report the proxy
  // connection a second time while the state is still socksAwaitMethod.
  TCustomQXSocket::DoSessionConnected(uint16_t(Error));
  CloseInternal(true, uint16_t(Error));
}

void TCustomQXSocksWSocket::DoSessionClosed(uint16_t Error) {
  // A connection that closes while the authentication reply is awaited counts as a refused login.
  if (FSocksState == socksAwaitAuth) DoSocksAuthState(socksAuthFailed);
  inherited::DoSessionClosed(Error);
}

// Runs the negotiation as a state machine. A reply may arrive in pieces, so bytes gather in
// FRcvBuf over several calls and a case returns until it has enough of them. In socksPassThrough
// the data belongs to the owner.
bool TCustomQXSocksWSocket::DoDataAvailable(uint16_t Error) {
  if (FSocksState == socksPassThrough) return inherited::DoDataAvailable(Error);
  if (Error) {
    SocksFail(Error, "data receive error");
    return true;
  }
  // FRcvCnt is the fill level, so a read continues behind the earlier piece and the total stays
  // within 127 bytes.
  int32_t r = Receive(FRcvBuf + FRcvCnt, 127 - FRcvCnt);
  if (r < 0) return true;
  FRcvCnt += r;
  switch (FSocksState) {
    case socksAwaitMethod:
      if (FRcvCnt < 2) return true;
      // The method reply is exactly two bytes, and the proxy has nothing more to say before the
      // next request.
      if (FRcvCnt > 2) {
        SocksFail(20001, "too much data availaible");
        return true;
      }
      // Cleared before the next request goes out, so that its reply is gathered from the start of
      // the buffer.
      FRcvCnt = 0;
      if (FRcvBuf[0] != 5) {
        SocksFail(20002, "socks version error");
      } else if (FRcvBuf[1] == 0) {
        if (FSocksMethod == 2) DoSocksAuthState(socksAuthNotNeeded);
        SendSocksConnectRequest();
      } else if (FRcvBuf[1] == 2) {
        SendSocksAuthRequest();
      } else {
        SocksFail(20003, "authentification method not acceptable");
      }
      return true;
    case socksAwaitAuth:
      // The authentication reply carries its own version number, 1 rather than 5. It is tested as
      // soon as the first byte is there.
      if (FRcvCnt >= 1 && FRcvBuf[0] != 1) {
        DoSocksAuthState(socksAuthFailed);
        SocksFail(20002, "socks version error");
      } else if (FRcvCnt == 2) {
        if (FRcvBuf[1] != 0) {
          DoSocksAuthState(socksAuthFailed);
          SocksFail(20015, "socks authentication failed");
        } else {
          DoSocksAuthState(socksAuthSucceeded);
          FRcvCnt = 0;
          SendSocksConnectRequest();
        }
      } else if (FRcvCnt > 2) {
        DoSocksAuthState(socksAuthFailed);
        SocksFail(20001, "too much data availaible");
      }
      return true;
    case socksAwaitConnect: {
      if (FRcvCnt >= 1 && FRcvBuf[0] != 5) {
        SocksFail(20002, "socks version error");
        return true;
      }
      // A refusal is reported from the second byte on, without waiting for the address that may
      // follow.
      if (FRcvCnt >= 2 && FRcvBuf[1] != 0) {
        static const char* const kTexts[] = {"general SOCKS server failure", "connection not allowed by ruleset",
                                             "network unreachable",          "host unreachable",
                                             "connection refused",           "time to live expired",
                                             "command not supported",        "address type not supported"};
        int code = FRcvBuf[1];
        // Codes 1 to 8 map to 20004 to 20011: code 5 becomes 20008, "connection refused". Higher
        // ones share 20012 and carry the number in the text.
        if (code >= 1 && code <= 8)
          SocksFail(20003 + code, kTexts[code - 1]);
        else
          SocksFail(20012, "unassigned error #" + std::to_string(code));
        return true;
      }
      // The fifth byte is needed first, because for a host name it holds the length.
      if (FRcvCnt < 5) return true;
      // Four header bytes, the address and two port bytes: 10 for IPv4, 7 plus the name length for
      // a host name, so a 9-character name makes 16. The 5 merely stands in for types rejected
      // next.
      int len = FRcvBuf[3] == 1 ? 10 : FRcvBuf[3] == 3 ? 7 + FRcvBuf[4] : 5;
      if (FRcvBuf[3] != 1 && FRcvBuf[3] != 3) {
        SocksFail(20011, "address type not supported");
        return true;
      }
      // A name of 120 characters makes 127 bytes and just fits; from 121 on the reply could not be
      // completed.
      if (FRcvCnt < len) {
        if (len > 127) SocksFail(20011, "address type not supported"); // cannot be held
        return true;
      }
      int portAt;
      if (FRcvBuf[3] == 1) {
        uint32_t a;
        std::memcpy(&a, FRcvBuf + 4, 4);
        FBoundAddr = ws::inet_ntoa(a);
        portAt = 8;
      } else {
        FBoundAddr.assign(reinterpret_cast<const char*>(FRcvBuf + 5), FRcvBuf[4]);
        portAt = 5 + FRcvBuf[4];
      }
      FBoundPort = std::to_string((FRcvBuf[portAt] << 8) | FRcvBuf[portAt + 1]);
      // Switched before the owner is told, so that what its handler sets off is treated as user
      // data.
      FSocksState = socksPassThrough;
      TCustomQXSocket::DoSessionConnected(0);
      // Bytes behind the reply are already the target's data. With 25 received and a reply of 10,
      // 15 are left from offset 10 for RawReceive to hand out.
      FSocksRcvdCnt = FRcvCnt - len > 0 ? FRcvCnt - len : 0;
      FSocksRcvdPtr = len;
      // These bytes have left the socket already, so they are offered now instead of waiting for
      // more to arrive. The call is virtual and therefore passes through line mode too.
      DoDataAvailable(0);
      return true;
    }
    default: return true;
  }
}

// Serves the bytes left over from the negotiation before the socket, which keeps the stream in
// order. With 15 left, a read of 4 returns 4 and leaves 11; a read of 100 returns just the 15.
int32_t TCustomQXSocksWSocket::RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags) {
  if (FSocksRcvdCnt <= 0) return inherited::RawReceive(Buffer, BufferSize, Flags);
  int32_t n = std::min(BufferSize, FSocksRcvdCnt);
  std::memcpy(Buffer, FRcvBuf + FSocksRcvdPtr, size_t(std::max(n, 0)));
  if (BufferSize < FSocksRcvdCnt) {
    FSocksRcvdPtr += n;
    FSocksRcvdCnt -= n;
  } else {
    FSocksRcvdCnt = 0;
  }
  return n;
}

// Must agree with RawReceive on what comes next, since line mode sizes its buffer and its read by
// this count.
int32_t TCustomQXSocksWSocket::GetRcvdCount() {
  if (FSocksRcvdCnt > 0) return FSocksRcvdCnt;
  return inherited::GetRcvdCount();
}

// ---- TCustomQXLineWSocket ------------------------------------------------------

TCustomQXLineWSocket::TCustomQXLineWSocket(TComponent* AOwner) : TCustomQXSocksWSocket(AOwner) {}

void TCustomQXLineWSocket::SetLineMode(bool Value) {
  if (Value == FLineMode) return;
  FLineMode = Value;
  // Posted rather than delivered here, so a data handler that switches the mode can finish before
  // held data is offered again.
  if (FRcvdCnt > 0 || FLineLength > 0) PostMessage(WindowHandle(), LineModeMessage, 0, 0);
}

void TCustomQXLineWSocket::WndProc(TMessage& Message) {
  if (Message.Msg != LineModeMessage) {
    inherited::WndProc(Message);
    return;
  }
  // Held data is delivered in the new mode; a round that takes nothing ends it.
  while (FRcvdCnt > 0) {
    int32_t before = FRcvdCnt;
    DoDataAvailable(0);
    if (FRcvdCnt == before) break;
  }
}

// Reads from one of three sources: the current line, held data after line mode was switched off,
// or the layer below. In line mode without a current line it goes below, which is how
// DoDataAvailable fills the buffer through Receive.
int32_t TCustomQXLineWSocket::RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags) {
  auto takeFront = [&](int32_t n) {
    n = std::max(0, std::min(n, FRcvdCnt));
    std::memcpy(Buffer, FRcvdBuf.data(), size_t(n));
    std::memmove(FRcvdBuf.data(), FRcvdBuf.data() + n, size_t(FRcvdCnt - n));
    FRcvdCnt -= n;
    // The buffer is kept one byte longer than its contents for this closing zero.
    FRcvdBuf[size_t(FRcvdCnt)] = 0;
    return n;
  };
  if (FLineMode && FLineLength > 0) {
    // A read stops at the end of the line: with "ab\r\ncd" held and FLineLength 4, a read of 10
    // returns 4 bytes.
    int32_t n = takeFront(std::min(BufferSize, FLineLength));
    FLineLength -= n;
    return n;
  }
  if (!FLineMode && FRcvdCnt > 0) return takeFront(BufferSize);
  return inherited::RawReceive(Buffer, BufferSize, Flags);
}

// Gathers data in FRcvdBuf and offers it to the owner one line at a time, line end included.
// During negotiation, in plain mode or with an empty line end the call goes straight to the SOCKS
// layer.
bool TCustomQXLineWSocket::DoDataAvailable(uint16_t Error) {
  if (NegotiationState() != socksPassThrough || !FLineMode || FLineEnd.empty())
    return TCustomQXSocksWSocket::DoDataAvailable(Error);
  int32_t held = FRcvdCnt;
  int32_t n = GetRcvdCount();
  if (n > 0) {
    if (size_t(FRcvdCnt + n + 1) > FRcvdBuf.size()) FRcvdBuf.resize(size_t(FRcvdCnt + n + 1));
    int32_t r = Receive(FRcvdBuf.data() + FRcvdCnt, n);
    if (r > 0) {
      FRcvdCnt += r;
      FRcvdBuf[size_t(FRcvdCnt)] = 0;
    }
  }
  if (FRcvdCnt == 0) return true;
  const int32_t le = int32_t(FLineEnd.size());
  // Earlier bytes were searched before, but a line end may be split between two deliveries. With
  // "abcd\r" held and "\n" arriving, the search starts at 3 and finds the pair at 4.
  int32_t start = std::max(0, held - le);
  // FLineMode is tested again in each round, because the owner's handler may switch it off while
  // it handles a line.
  while (FLineMode && FRcvdCnt >= le) {
    int32_t found = -1;
    for (int32_t i = start; i < FRcvdCnt - le + 1; ++i)
      if (FRcvdBuf[size_t(i)] == uint8_t(FLineEnd[0]) &&
          std::memcmp(FRcvdBuf.data() + i, FLineEnd.data(), size_t(le)) == 0) {
        found = i;
        break;
      }
    if (found < 0) break;
    FLineLength = found + le;
    // The owner may read a line in pieces; RawReceive lowers FLineLength, and the remainder is
    // offered again until it is used up.
    while (FLineMode && FLineLength > 0) {
      int32_t before = FLineLength;
      bool handled = TCustomQXSocksWSocket::DoDataAvailable(0);
      if (!handled || (FLineMode && FLineLength == before)) {
        // Nobody reads the line: it is dropped instead of offered for ever.
        std::memmove(FRcvdBuf.data(), FRcvdBuf.data() + FLineLength, size_t(FRcvdCnt - FLineLength));
        FRcvdCnt -= FLineLength;
        FRcvdBuf[size_t(FRcvdCnt)] = 0;
        FLineLength = 0;
      }
    }
    if (!FLineMode) FLineLength = 0; // the rest of the line is plain held data now
    // What follows the line has moved to the front and has not been searched yet.
    start = 0;
  }
  return true;
}

// Offers a last line without a line end before the close is reported: a held "bye" goes out as a
// line of 3 bytes. Then the buffer is released.
void TCustomQXLineWSocket::DoSessionClosed(uint16_t Error) {
  if (!FRcvdBuf.empty()) {
    if (FLineMode && FRcvdCnt > 0) {
      FLineLength = FRcvdCnt;
      while (FLineMode && FLineLength > 0) {
        int32_t before = FLineLength;
        bool handled = TCustomQXSocksWSocket::DoDataAvailable(0);
        // An owner that reads nothing must not keep the close from finishing.
        if (!handled || (FLineMode && FLineLength == before)) break;
      }
    }
    FRcvdBuf.clear();
    FRcvdBuf.shrink_to_fit();
    FRcvdCnt = 0;
    FLineLength = 0;
  }
  TCustomQXSocksWSocket::DoSessionClosed(Error);
}

// ---- TCustomQXSyncWSocket -------------------------------------------------------

int32_t TCustomQXSyncWSocket::WaitForFlag(bool& DoneFlag) {
  uint64_t deadline = TickCount() + uint64_t(std::max(FSyncTimeout, 0));
  TMessageWait wait(WindowHandle(), 20);
  for (;;) {
    if (DoneFlag) return 0;
    if (Application && Application->Terminated()) return 12001;
    if (FSyncTimeout > 0 && TickCount() > deadline) return 12001;
    wait.Once();
  }
}

int32_t TCustomQXSyncWSocket::RunAndWait(const std::function<void()>& Proc, bool& DoneFlag) {
  // Cleared before Proc runs, because Proc may finish the work itself and set the flag; clearing
  // it afterwards would lose that.
  DoneFlag = false;
  if (Proc) Proc();
  return WaitForFlag(DoneFlag);
}

QX_IMPLEMENT_CLASS(TCustomQXSocksWSocket, "QXSocket")
QX_IMPLEMENT_CLASS(TCustomQXLineWSocket, "QXSocket")
QX_IMPLEMENT_CLASS(TCustomQXSyncWSocket, "QXSocket")

QX_BEGIN_CLASS(TQXWSocket, "QXSocket")
b.Property("Addr", &TQXWSocket::Addr, &TQXWSocket::SetAddr);
b.Property("Port", &TQXWSocket::Port, &TQXWSocket::SetPort);
b.Property("Proto", &TQXWSocket::Proto, &TQXWSocket::SetProto);
b.Property("MultiThreaded", &TQXWSocket::MultiThreaded, &TQXWSocket::SetMultiThreaded);
b.Property("FlushTimeout", &TQXWSocket::FlushTimeout, &TQXWSocket::SetFlushTimeout);
b.Property("LingerOnOff", &TQXWSocket::LingerOnOff, &TQXWSocket::SetLingerOnOff);
b.Property("LingerTimeout", &TQXWSocket::LingerTimeout, &TQXWSocket::SetLingerTimeout);
b.Property("LineMode", &TQXWSocket::LineMode, &TQXWSocket::SetLineMode);
// With an empty line end, data is offered as it comes even if LineMode is on.
b.Property("LineEnd", &TQXWSocket::LineEnd, &TQXWSocket::SetLineEnd);
// The setters of server and port raise an error unless the socket is closed, and this also holds
// for assignments made through these properties.
b.Property("SocksServer", &TQXWSocket::SocksServer, &TQXWSocket::SetSocksServer);
b.Property("SocksPort", &TQXWSocket::SocksPort, &TQXWSocket::SetSocksPort);
b.Property("SocksUsercode", &TQXWSocket::SocksUsercode, &TQXWSocket::SetSocksUsercode);
b.Property("SocksAuthentication", &TQXWSocket::SocksAuthentication, &TQXWSocket::SetSocksAuthentication);
QX_END_CLASS(TQXWSocket)
