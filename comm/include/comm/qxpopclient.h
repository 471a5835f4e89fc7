// The POP3 client (RFC 1939 with APOP, RPOP and LAST): asynchronous requests
// over a TQXWSocket whose end is posted as OnRequestDone (TQXCustomPop3Cli,
// TQXPop3Cli), and one blocking call per request (TQXSyncPop3Cli).
#pragma once
#include <string>
#include <vector>

#include "comm/qxsocket.h"

// Runs a POP3 session over one TQXWSocket, one request at a time. A request method such as Stat or
// Retr starts a command and returns; socket events then bring the reply, whose bytes gather in
// FReceiveBuffer until a reply handler can take whole lines, and OnRequestDone reports the end.
// The session has to be connected and logged in before mailbox commands make sense, and
// FProtocolState records how far it has got. Longer operations are chained from steps kept in
// fields, and the synchronous class starts the same methods and then waits.
QX_EXCEPTION(Pop3Exception, Exception);

QX_ENUM(TPop3ClientState, pcsReady, pcsDnsLookup, pcsConnecting, pcsConnected, pcsInternalReady, pcsWaitingBanner,
        pcsWaitingResponse, pcsAbort);
// Says how far the session has got with the server, while TPop3ClientState says what the client is
// busy with. Neither follows from the other: a new object is pcsReady and pop3Disconnected at
// once.
QX_ENUM(TPop3ProtocolState, pop3Disconnected, pop3WaitingUser, pop3WaitingPass, pop3Transaction);
QX_ENUM(TPop3Request, pop3RqConnect, pop3RqUser, pop3RqPass, pop3RqRPop, pop3RqQuit, pop3RqStat, pop3RqList, pop3RqRetr,
        pop3RqTop, pop3RqDele, pop3RqNoop, pop3RqLast, pop3RqRSet, pop3RqUidl, pop3RqAPop, pop3RqOpen);
QX_EVENT(TPop3Display, void(TObject* Sender, const std::string& Msg));
QX_EVENT(TPop3RequestDone, void(TObject* Sender, TPop3Request RqType, uint16_t Error));

// The MD5 digest of RFC 1321 as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& Data);

class TQXCustomPop3Cli : public TComponent {
  QX_CLASS(TQXCustomPop3Cli, TComponent)
  explicit TQXCustomPop3Cli(TComponent* AOwner);
  ~TQXCustomPop3Cli() override;
  void BeforeDestruction() override;

  std::string Host, Port = "pop3", UserName;
  // The port that speaks TLS from the greeting on ("pop3s" names it too); on any
  // other port the session moves to TLS with STLS when the server offers it.
  std::string TlsPort = "995";
  // Written by programs, never read back; traces show asterisks in its place.
  void SetPassWord(const std::string& V) { FPassWord = V; }
  // The string getters here return references to the fields, so a later reply changes what a kept
  // reference shows. Copy the text if it must outlive the next request.
  const std::string& LastResponse() const { return FLastResponse; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  // APOP sends the MD5 digest of this greeting timestamp followed by the password, so it depends
  // on a server that puts a timestamp in its greeting.
  const std::string& Timestamp() const { return FTimestamp; }
  TPop3ProtocolState ProtocolState() const { return FProtocolState; }
  TPop3ClientState State() const { return FState; }
  int32_t MsgCount() const { return FMsgCount; }
  int32_t MsgSize() const { return FMsgSize; }
  const std::string& MsgUidl() const { return FMsgUidl; }
  // Set by the caller before a request that needs them. POP3 numbers messages from 1, so the
  // initial MsgNum of 0 names no message.
  int32_t MsgNum = 0, MsgLines = 0, Tag = 0;
  int32_t StatusCode() const { return FStatusCode; }
  int32_t RequestResult() const { return FRequestResult; }
  bool Connected() const { return FConnected; }
  // The session runs over TLS (the POP3S port, or upgraded with STLS).
  bool Secured() const { return FWSocket && FWSocket->TlsStarted() && !FTlsStarting; }

  TPop3Display OnDisplay, OnResponse;
  TNotifyEvent OnMessageBegin, OnMessageEnd, OnMessageLine, OnListBegin, OnListEnd, OnListLine, OnUidlBegin, OnUidlEnd,
      OnUidlLine, OnStateChange;
  TPop3RequestDone OnRequestDone;
  TSessionConnected OnSessionConnected;
  TSessionClosed OnSessionClosed;

  virtual void Connect();
  virtual void Open();
  virtual void User();
  virtual void Pass();
  virtual void RPop();
  virtual void APop();
  virtual void Quit();
  virtual void Stat();
  virtual void List();
  virtual void Retr();
  virtual void Top();
  virtual void Dele();
  virtual void Noop();
  virtual void Last();
  virtual void RSet();
  virtual void Uidl();
  virtual void Abort();

 protected:
  enum class TParse { None, List, Uidl };
  using THandler = void (TQXCustomPop3Cli::*)();
  virtual void WndProc(TMessage& Message);
  virtual void DoRequestDone(uint16_t Error);
  void SetState(TPop3ClientState New);
  void EnsureIdle();
  void Refuse(const std::string& Text);
  // Next is the protocol state the command leads to. FNextProtocolState exists beside
  // FProtocolState so that this target can wait for the reply while the session still counts as
  // being in its old state.
  void ExecCommand(TPop3Request RqType, const std::string& Cmd, THandler Done, TPop3ProtocolState Next);
  void SendCommandLine(const std::string& Cmd);
  void CommandReplyHandler();
  void MultiLineHandler();
  void TransactionCommand(TPop3Request RqType, const std::string& Word, const std::string& Arg, THandler Done);
  // Takes the addresses of event members, not copies, so the handler called is the one assigned
  // when a line arrives. Parse selects how a line is read: a list line "3 1200" holds two numbers,
  // a UIDL line a number and a text.
  void StartMultiLine(TNotifyEvent* Begin, TNotifyEvent* Line, TNotifyEvent* End, TParse Parse);
  void ListDone();
  void UidlDone();
  void StatDone();
  void LastDone();
  void RetrDone();
  // The steps and the position in them live in fields because each step ends in a later socket
  // event, after the call that started it has returned.
  void CompositeStart(TPop3Request RqType, std::vector<int> Steps);
  void CompositeStep();
  bool ParseTwoNumbers(int32_t& N1, int32_t& N2);
  bool ParseUidlReply(int32_t& N, std::string& Uidl);
  void SocketDnsLookupDone(TObject*, uint16_t Error);
  // Can come twice in one connect: first for the TCP connection, then again when the handshake
  // begun by StartTls ends. FTlsStarting marks the time between, which is why Secured() answers
  // false until it is cleared.
  void SocketSessionConnected(TObject*, uint16_t Error);
  // TCP keeps no line borders, so one event may bring half a line or several. An incomplete rest
  // has to stay in FReceiveBuffer for the next event.
  void SocketDataAvailable(TObject*, uint16_t Error);
  void SocketSessionClosed(TObject*, uint16_t Error);
  void Fail(int32_t Result, const std::string& Response);
  // The end of a connect: TLS from the start on the POP3S port, else an
  // upgrade with STLS when the server's CAPA lists it.
  void CapaReplyHandler();
  void CapaLineHandler();
  void StlsReplyHandler();
  void BeginTls();
  void FinishConnect();

  TQXWSocket* FWSocket = nullptr;
  HWND FWindowHandle = 0;
  TPop3ClientState FState = pcsReady;
  TPop3ProtocolState FNextProtocolState = pop3Disconnected, FProtocolState = pop3Disconnected;
  bool FConnected = false;
  TPop3Request FRequestType = pop3RqConnect;
  bool FRequestDoneFlag = false;
  std::string FReceiveBuffer;
  int32_t FRequestResult = 0, FStatusCode = 0;
  THandler FNext = nullptr, FDoneAsync = nullptr;
  std::vector<int> FSteps;
  int FStepNow = 0;
  int32_t FCompositeResult = 0;
  bool FComposite = false, FCompositeRunning = false;
  TNotifyEvent *FLineEvent = nullptr, *FEndEvent = nullptr;
  TParse FParse = TParse::None;
  bool FTlsStarting = false, FImplicitTls = false, FCapaStls = false;
  std::string FPassWord, FLastResponse, FErrorMessage, FTimestamp, FMsgUidl;
  int32_t FMsgCount = 0, FMsgSize = 0;

 private:
  void WindowProc(TMessage& Message);
};

class TQXPop3Cli : public TQXCustomPop3Cli {
  QX_CLASS(TQXPop3Cli, TQXCustomPop3Cli)
  using TQXCustomPop3Cli::TQXCustomPop3Cli;
};

class TQXSyncPop3Cli : public TQXPop3Cli {
  QX_CLASS(TQXSyncPop3Cli, TQXPop3Cli)
  using TQXPop3Cli::TQXPop3Cli;
  int32_t Timeout = 15;
  bool MultiThreaded = false;
  // A plain flag that a handler can set while a blocking call is waiting, since messages keep
  // being handled during the wait.
  bool AbortRequested = false;
  std::string SyncErrorText;

  virtual bool WaitForRequest();
  // The pointer names the base class method, but these methods are virtual, so calling through it
  // still runs an override of a derived class. The same holds for the wrappers below.
  bool SyncConnect() { return RunSync(&TQXCustomPop3Cli::Connect); }
  bool SyncOpen() { return RunSync(&TQXCustomPop3Cli::Open); }
  bool SyncUser() { return RunSync(&TQXCustomPop3Cli::User); }
  bool SyncPass() { return RunSync(&TQXCustomPop3Cli::Pass); }
  bool SyncRPop() { return RunSync(&TQXCustomPop3Cli::RPop); }
  bool SyncAPop() { return RunSync(&TQXCustomPop3Cli::APop); }
  bool SyncQuit() { return RunSync(&TQXCustomPop3Cli::Quit); }
  bool SyncStat() { return RunSync(&TQXCustomPop3Cli::Stat); }
  bool SyncList() { return RunSync(&TQXCustomPop3Cli::List); }
  bool SyncRetr() { return RunSync(&TQXCustomPop3Cli::Retr); }
  bool SyncTop() { return RunSync(&TQXCustomPop3Cli::Top); }
  bool SyncDele() { return RunSync(&TQXCustomPop3Cli::Dele); }
  bool SyncNoop() { return RunSync(&TQXCustomPop3Cli::Noop); }
  bool SyncLast() { return RunSync(&TQXCustomPop3Cli::Last); }
  bool SyncRSet() { return RunSync(&TQXCustomPop3Cli::RSet); }
  bool SyncUidl() { return RunSync(&TQXCustomPop3Cli::Uidl); }
  // Has no one-line body like the wrappers above: TPop3Request holds no value for an abort, so it
  // is not a request with an end of its own.
  bool SyncAbort();

 protected:
  bool RunSync(void (TQXCustomPop3Cli::*Operation)());
};
