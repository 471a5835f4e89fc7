// The asynchronous socket of the mail clients: TCP and UDP over platform/net,
// driven by the messages of a hidden window, with a send queue of fixed-size
// chunks; the SOCKS 5 client, line mode and the synchronous wait stacked on
// it; TQXWSocket publishes them all.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/winsock.h"
#include "rtl/classes.h"
#include "ui/messages.h"

QX_EXCEPTION(ESocketException, Exception);

// One chunk of a socket's send queue.
class TBuffer {
 public:
  explicit TBuffer(int Size);
  void SetCapacity(int NewSize);
  int Write(const void* Data, int Len);
  const uint8_t* Peek(int& Len) const;
  int Remove(int Len);
  int Capacity() const { return FCapacity; }
  int Written() const { return FWritten; }
  int Taken() const { return FTaken; }

 private:
  std::unique_ptr<uint8_t[]> FStorage;
  int FCapacity = 0, FWritten = 0, FTaken = 0;
};

QX_ENUM(TSocketState, wsInvalidState, wsOpened, wsBound, wsConnecting, wsConnected, wsAccepting, wsListening, wsClosed);
QX_ENUM(TSocketSendFlags, wsSendNormal, wsSendUrgent);
QX_ENUM(TSocketLingerOnOff, wsLingerOff, wsLingerOn, wsLingerNoSet);
QX_EVENT(TDataAvailable, void(TObject* Sender, uint16_t Error));
QX_EVENT(TDataSent, void(TObject* Sender, uint16_t Error));
QX_EVENT(TSessionClosed, void(TObject* Sender, uint16_t Error));
QX_EVENT(TSessionAvailable, void(TObject* Sender, uint16_t Error));
QX_EVENT(TSessionConnected, void(TObject* Sender, uint16_t Error));
QX_EVENT(TDnsLookupDone, void(TObject* Sender, uint16_t Error));
QX_EVENT(TChangeState, void(TObject* Sender, TSocketState OldState, TSocketState NewState));

// Messages of the socket's hidden window.
enum : UINT {
  SocketWndMessage = WM_USER + 1,
  HostByNameMessage = WM_USER + 2,
  HostByAddrMessage = WM_USER + 3,
  LineModeMessage = WM_USER + 20
};

constexpr int kSocketChunkSize = 1514;

class TCustomQXSocket : public TComponent {
  QX_CLASS(TCustomQXSocket, TComponent)
  explicit TCustomQXSocket(TComponent* AOwner);
  ~TCustomQXSocket() override;
  void BeforeDestruction() override;

  // Properties.
  const std::string& Addr() const { return FAddrStr; }
  virtual void SetAddr(const std::string& Value);
  const std::string& Port() const { return FPortStr; }
  virtual void SetPort(const std::string& Value);
  const std::string& Proto() const { return FProtoStr; }
  virtual void SetProto(const std::string& Value);
  const std::string& DnsResult() const { return FDnsResult; }
  TStrings* DnsResultList() const { return FDnsResultList.get(); }
  TSocketState State() const { return FState; }
  int32_t ReadCount() const { return FReadCount; }
  int32_t RcvdCount() { return GetRcvdCount(); }
  int32_t LastError() const { return FLastError; }
  bool MultiThreaded() const { return FMultiThreaded; }
  void SetMultiThreaded(bool V) { FMultiThreaded = V; }
  int32_t FlushTimeout() const { return FFlushTimeout; }
  void SetFlushTimeout(int32_t V) { FFlushTimeout = V; }
  TSocketSendFlags SendFlags();
  void SetSendFlags(TSocketSendFlags V);
  TSocketLingerOnOff LingerOnOff() const { return FLingerOnOff; }
  void SetLingerOnOff(TSocketLingerOnOff V) { FLingerOnOff = V; }
  int32_t LingerTimeout() const { return FLingerTimeout; }
  void SetLingerTimeout(int32_t V) { FLingerTimeout = V; }
  bool QueueDrained() const { return FQueueDrained; }
  qx::net::SOCKET Handle() const { return FHSocket; }
  HWND WindowHandle() const { return FWindowHandle; }
  size_t QueuedChunks() const { return FBufList.size(); }
  const TBuffer* QueuedChunk(size_t I) const { return FBufList[I].get(); }

  TDataAvailable OnDataAvailable;
  TDataSent OnDataSent;
  TSessionClosed OnSessionClosed;
  TSessionAvailable OnSessionAvailable;
  TSessionConnected OnSessionConnected;
  TChangeState OnChangeState;
  TNotifyEvent OnLineTooLong;
  TDnsLookupDone OnDnsLookupDone;
  TNotifyEvent OnError;

  // Operations.
  virtual void Connect();
  virtual void Close();
  virtual void Abort();
  virtual void Flush();
  virtual void WaitUntilClosed();
  virtual void Listen();
  virtual qx::net::SOCKET Accept();
  virtual int32_t Receive(void* Buffer, int32_t BufferSize);
  virtual std::string ReceiveText();
  virtual int32_t ReceiveFrom(void* Buffer, int32_t BufferSize, sockaddr_in& From);
  virtual int32_t Send(const void* Data, int32_t Len);
  virtual int32_t SendText(const std::string& Str);
  virtual void DnsLookup(const std::string& HostName);
  virtual void ReverseDnsLookup(const std::string& HostAddr);
  virtual void CancelDnsLookup();
  virtual std::string PeerAddress();
  virtual int32_t PeerSockAddr(sockaddr_in& Name);
  virtual std::string LocalPort();
  virtual int32_t LocalSockAddr(sockaddr_in& Name);
  virtual void Dup(qx::net::SOCKET NewHandle);
  virtual void Shutdown(int32_t How);
  // Turns the connected socket into a TLS client of HostName (the name its
  // certificate must carry): OnSessionConnected comes again when the handshake
  // ends, with 0 or the failure (TlsFailureText says why).
  void StartTls(const std::string& HostName);
  bool TlsStarted() const;
  std::string TlsFailureText() const;
  virtual void Pause();
  virtual void Resume();
  void QueueSendData(const void* Data, int32_t Len);
  void PumpMessages();
  template <class E>
  static bool HandlerAssigned(const E& Handler) {
    return Handler.Method.Code || Handler.Method.Data;
  }
  template <class E>
  static void ClearHandler(E& Handler) {
    Handler = E();
  }
  template <class E>
  static bool SameHandler(const E& A, const E& B, bool Equal) {
    return (A == B) == Equal;
  }

 protected:
  virtual void WndProc(TMessage& Message);
  virtual void AssignDefaults();
  virtual void CloseInternal(bool DoShutdown, uint16_t Error);
  virtual int32_t GetRcvdCount();
  virtual void BindAnyPort();
  virtual int32_t RawSend(const void* Data, int32_t Len);
  virtual void RaiseSocketError(const std::string& Msg);
  virtual bool DoDataAvailable(uint16_t Error);
  virtual void DoSessionAvailable(uint16_t Error);
  virtual void DoSessionConnected(uint16_t Error);
  virtual void DoSessionClosed(uint16_t Error);
  virtual void DoDataSent(uint16_t Error);
  virtual void DoChangeState(TSocketState OldState, TSocketState NewState);
  virtual void DoDnsLookupDone(uint16_t Error);
  virtual void DoError();
  virtual int32_t RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags);

  void SetSocketState(TSocketState NewState);
  void ReportWinsockError(const std::string& FuncName);
  void ProcessRead(uint16_t Error);
  void TryToSend();
  void DiscardSendData();
  void ApplyLinger();
  bool Destroying() const { return ComponentState().Contains(csDestroying); }

  qx::net::SOCKET FHSocket = qx::net::INVALID_SOCKET;
  sockaddr_in FSin{};
  std::string FAddrStr, FPortStr, FProtoStr = "tcp";
  bool FPortAssigned = false, FAddrAssigned = false, FProtoAssigned = true;
  bool FAddrResolved = false, FPortResolved = false, FProtoResolved = false;
  bool FClosedReported = false;

 private:
  void SetEndpointPart(const char* What, const std::string& Value, std::string& Text, bool& Assigned, bool& Resolved);
  void WindowProc(TMessage& Message);
  void HandleSocketMessage(TMessage& Message);
  void HandleLookupDone(TMessage& Message, bool ByName);
  void ResolveForConnect(const std::string& Prefix);

  int32_t FLocalPortNum = 0;
  int32_t FProto = 6, FType = 1;
  std::string FDnsResult;
  std::unique_ptr<TStringList> FDnsResultList;
  qx::net::SOCKET FASocket = qx::net::INVALID_SOCKET;
  int32_t FFlushTimeout = 60;
  std::vector<std::unique_ptr<TBuffer>> FBufList;
  int32_t FSendFlags = 0;
  int32_t FLastError = 0;
  bool FSuspended = false;
  TSocketLingerOnOff FLingerOnOff = wsLingerOn;
  int32_t FLingerTimeout = 0;
  bool FQueueDrained = true;
  int32_t FReadCount = 0;
  HWND FWindowHandle = 0;
  qx::net::HostEntry FLookupEntry;
  uintptr_t FDnsLookupHandle = 0;
  int32_t FPortNum = 0;
  bool FMultiThreaded = false;
  TSocketState FState = wsClosed;
};

QX_ENUM(TSocksAuthentication, socksNoAuthentication, socksAuthenticateUsercode);
QX_ENUM(TSocksAuthState, socksAuthStarted, socksAuthSucceeded, socksAuthFailed, socksAuthNotNeeded);
QX_EVENT(TSocksErrorEvent, void(TObject* Sender, int32_t Error, const std::string& Msg));
QX_EVENT(TSocksAuthStateEvent, void(TObject* Sender, TSocksAuthState AuthState));
enum : uint8_t { socksPassThrough = 0, socksAwaitMethod = 1, socksAwaitAuth = 2, socksAwaitConnect = 3 };

// Connects through a SOCKS 5 proxy (RFC 1928), with user name and password (RFC 1929) when asked.
class TCustomQXSocksWSocket : public TCustomQXSocket {
  QX_CLASS(TCustomQXSocksWSocket, TCustomQXSocket)
  explicit TCustomQXSocksWSocket(TComponent* AOwner);

  const std::string& SocksServer() const { return FSocksServer; }
  virtual void SetSocksServer(const std::string& Value);
  const std::string& SocksPort() const { return FSocksPort; }
  virtual void SetSocksPort(const std::string& Value);
  const std::string& SocksUsercode() const { return FSocksUsercode; }
  void SetSocksUsercode(const std::string& V) { FSocksUsercode = V; }
  // Written by programs and the inspector, never read back (see SocksPasswordValue).
  std::string SocksPassword() const { return std::string(); }
  void SetSocksPassword(const std::string& V) { FSocksPassword = V; }
  const std::string& SocksPasswordValue() const { return FSocksPassword; }
  TSocksAuthentication SocksAuthentication() const { return FSocksAuthentication; }
  void SetSocksAuthentication(TSocksAuthentication V) { FSocksAuthentication = V; }
  uint8_t NegotiationState() const { return FSocksState; }
  const std::string& BoundAddr() const { return FBoundAddr; }
  const std::string& BoundPort() const { return FBoundPort; }

  TSessionConnected OnSocksConnected;
  TSocksErrorEvent OnSocksError;
  TSocksAuthStateEvent OnSocksAuthState;

  void Connect() override;
  void Listen() override;

 protected:
  void AssignDefaults() override;
  int32_t GetRcvdCount() override;
  bool DoDataAvailable(uint16_t Error) override;
  void DoSessionConnected(uint16_t Error) override;
  void DoSessionClosed(uint16_t Error) override;
  int32_t RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags) override;
  virtual void DoSocksConnected(uint16_t Error);
  virtual void DoSocksError(int32_t Error, const std::string& Msg);
  void DoSocksAuthState(TSocksAuthState AuthState);
  void SendSocksAuthRequest();
  void SendSocksConnectRequest();
  void SocksFail(int32_t Error, const std::string& Msg);

 private:
  uint8_t FSocksState = socksPassThrough;
  std::string FSocksServer, FSocksPort;
  bool FSocksPortAssigned = false, FSocksServerAssigned = false;
  std::string FSocksUsercode, FSocksPassword;
  TSocksAuthentication FSocksAuthentication = socksNoAuthentication;
  uint8_t FSocksMethod = 0;
  std::string FBoundAddr, FBoundPort;
  uint8_t FRcvBuf[128] = {};
  int32_t FRcvCnt = 0;
  int32_t FSocksRcvdCnt = 0, FSocksRcvdPtr = 0;
  uint16_t FDestPort = 0;
};

// Hands received data to the owner a line at a time in line mode.
class TCustomQXLineWSocket : public TCustomQXSocksWSocket {
  QX_CLASS(TCustomQXLineWSocket, TCustomQXSocksWSocket)
  explicit TCustomQXLineWSocket(TComponent* AOwner);

  bool LineMode() const { return FLineMode; }
  virtual void SetLineMode(bool Value);
  const std::string& LineEnd() const { return FLineEnd; }
  void SetLineEnd(const std::string& V) { FLineEnd = V; }
  int32_t PendingLength() const { return FLineLength; }
  int32_t SyncTimeout() const { return FSyncTimeout; }
  void SetSyncTimeout(int32_t V) { FSyncTimeout = V; }

 protected:
  void WndProc(TMessage& Message) override;
  bool DoDataAvailable(uint16_t Error) override;
  void DoSessionClosed(uint16_t Error) override;
  int32_t RawReceive(void* Buffer, int32_t BufferSize, int32_t Flags) override;

  std::vector<uint8_t> FRcvdBuf; // held bytes plus the 0 after them
  int32_t FRcvdCnt = 0;
  std::string FLineEnd = "\r\n";
  bool FLineMode = false;
  int32_t FLineLength = 0;
  int32_t FSyncTimeout = 0;
  uint64_t FTimeStop = 0;
};

// Waits for a flag while the socket's messages keep coming.
class TCustomQXSyncWSocket : public TCustomQXLineWSocket {
  QX_CLASS(TCustomQXSyncWSocket, TCustomQXLineWSocket)
  using TCustomQXLineWSocket::TCustomQXLineWSocket;
  virtual int32_t RunAndWait(const std::function<void()>& Proc, bool& DoneFlag);
  virtual int32_t WaitForFlag(bool& DoneFlag);
};

class TQXWSocket : public TCustomQXSyncWSocket {
  QX_CLASS(TQXWSocket, TCustomQXSyncWSocket)
  using TCustomQXSyncWSocket::TCustomQXSyncWSocket;
};

// Free functions.
uint32_t WSocketResolveHost(const std::string& Name);                           // network order
uint16_t WSocketResolvePort(const std::string& Port, const std::string& Proto); // host order
int32_t WSocketResolveProto(const std::string& Proto);
std::string WinsockErrorText(int32_t Error);
std::string LocalComputerName();
bool StartWinsock(const std::string& LibName = "wsock32.dll");
void StopWinsock();
int32_t ParseDecimal(const std::string& Text);
bool IsDecimalDigit(char Ch);
// Live sockets of the process and whether the socket library is started (for tests).
int32_t SocketCount();
bool WinsockStarted();
// Milliseconds of a steady clock (the tick count).
uint64_t TickCount();

// Sleeps in the event loop until messages come, waking at least every Ms
// milliseconds through a timer on Window while the object lives.
class TMessageWait {
 public:
  TMessageWait(HWND Window, UINT Ms);
  ~TMessageWait();
  void Once();

 private:
  HWND FWindow;
};

// The reply lines of a text protocol (POP3, SMTP): what the socket has is
// read into Buffer, which holds at most 4,095 bytes; each complete line is
// taken out without its CR LF.
enum class TReplyLine { Complete, Incomplete, TooLong };
// Reads what the socket has into Buffer; false when nothing came.
bool ReceiveReplyBytes(TCustomQXSocket& Socket, std::string& Buffer);
// The next line of Buffer into Line; TooLong when no line end came within
// the 4,095 bytes (Buffer is then emptied).
TReplyLine NextReplyLine(std::string& Buffer, std::string& Line);

// Waits in the event loop (TMessageWait on Window, every 20 ms) until Ready()
// holds; answers false when Abort becomes true, the application ends or, with
// TimeoutSeconds above 0, that many seconds pass first.
bool WaitInEventLoop(HWND Window, int32_t TimeoutSeconds, const bool& Abort, const std::function<bool()>& Ready);
