// The POP3 client.
#include "comm/qxpopclient.h"

#include <openssl/evp.h>

#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace {
// Runs POP3 sessions as a state machine fed by socket events. A command checks the states, sends
// its line and returns; SocketDataAvailable passes reply lines to the handler in FNext, and
// DoRequestDone ends the request. FState says whether a request is running, FProtocolState how far
// the login has come, so Connect, user and password must precede the mailbox commands. A composite
// request works through a list of these step codes, one per completed reply. The Sync class waits
// in an event loop until FState is ready again.
enum Step {
  kConnect = 1,
  kUser,
  kPass,
  kRPop,
  kQuit,
  kAPop,
  kStat,
  kList,
  kUidl,
  kRetr,
  kTop,
  kDele,
  kNoop,
  kRSet,
  kLast
};
} // namespace

// Writes each byte as two lower-case digits, as APOP expects: 0xAF becomes "af", and the 16 bytes
// give 32 characters.
std::string Md5Hex(const std::string& Data) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(Data.data(), Data.size(), d, &n, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += kHex[d[i] >> 4];
    out += kHex[d[i] & 15];
  }
  return out;
}

// The window exists to receive the posted end of a request. The socket has no owner, so
// BeforeDestruction has to free it.
TQXCustomPop3Cli::TQXCustomPop3Cli(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd<TQXCustomPop3Cli, &TQXCustomPop3Cli::WindowProc>(this);
  FWSocket = new TQXWSocket(nullptr);
  FWSocket->OnSessionClosed = TSessionClosed::Bind<&TQXCustomPop3Cli::SocketSessionClosed>(this);
}

TQXCustomPop3Cli::~TQXCustomPop3Cli() {
  if (FWindowHandle) DeallocateHWnd(FWindowHandle);
}

// The handlers are removed before the socket is freed, or its closing could call into an object
// that is being destroyed. Zeroing the handle keeps the destructor from releasing the window
// twice.
void TQXCustomPop3Cli::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (FWSocket) {
    FWSocket->OnSessionClosed = nullptr;
    FWSocket->OnDataAvailable = nullptr;
    FWSocket->OnDnsLookupDone = nullptr;
    FWSocket->OnSessionConnected = nullptr;
    FWSocket->Free();
    FWSocket = nullptr;
  }
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = 0;
}

// An exception from an OnRequestDone handler is reported by the application and does not escape
// into the message dispatch.
void TQXCustomPop3Cli::WindowProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TQXCustomPop3Cli::WndProc(TMessage& Message) {
  if (Message.Msg == WM_USER + 1 && OnRequestDone) OnRequestDone(this, FRequestType, uint16_t(Message.LParam & 0xFFFF));
}

void TQXCustomPop3Cli::SetState(TPop3ClientState New) {
  if (New == FState) return;
  FState = New;
  if (OnStateChange) OnStateChange(this);
}

// pcsInternalReady is the pause between two steps of a composite request; it lets the next step
// start while outside observers do not yet see pcsReady.
void TQXCustomPop3Cli::EnsureIdle() {
  if (FState != pcsReady && FState != pcsInternalReady) throw Pop3Exception("POP3 component not ready");
}

// Always throws, so a caller goes no further than this call and sends nothing.
void TQXCustomPop3Cli::Refuse(const std::string& Text) {
  FErrorMessage = Text;
  if (OnDisplay) OnDisplay(this, Text);
  throw Pop3Exception(Text);
}

// Records the failure but does not end the request; DoRequestDone must follow. The first error
// text is kept, since later ones are often mere consequences.
void TQXCustomPop3Cli::Fail(int32_t Result, const std::string& Response) {
  FLastResponse = Response;
  FStatusCode = 500;
  FRequestResult = Result;
  if (FErrorMessage.empty()) FErrorMessage = FLastResponse;
}

// Only the first call per request counts. When a failure closes the socket, the close event calls
// again and is ignored, so the original error stands.
void TQXCustomPop3Cli::DoRequestDone(uint16_t Error) {
  if (FRequestDoneFlag) return;
  FRequestDoneFlag = true;
  if (FCompositeRunning) {
    // An abort must stay visible, because CompositeStep reads it to drop the remaining steps.
    if (FState != pcsAbort) SetState(pcsInternalReady);
    CompositeStep();
    return;
  }
  SetState(pcsReady);
  FComposite = false;
  // Posted, not called, so OnRequestDone runs after the current socket handler has returned and
  // may start a new request.
  PostMessage(FWindowHandle, WM_USER + 1, 0, LPARAM(Error));
}

// Returns once the name lookup has begun. The request ends in FinishConnect or on an error, after
// the greeting and any TLS handshake.
void TQXCustomPop3Cli::Connect() {
  EnsureIdle();
  if (FConnected) throw Pop3Exception("POP3 component already connected");
  // Inside a composite the type stays that of the whole, which is what OnRequestDone reports.
  if (!FComposite) FRequestType = pop3RqConnect;
  FStepNow = kConnect;
  FRequestDoneFlag = false;
  FReceiveBuffer.clear();
  FRequestResult = 0;
  FTlsStarting = FImplicitTls = FCapaStls = false;
  SetState(pcsDnsLookup);
  FWSocket->OnDataSent = nullptr;
  FWSocket->OnDnsLookupDone = TDnsLookupDone::Bind<&TQXCustomPop3Cli::SocketDnsLookupDone>(this);
  try {
    FWSocket->DnsLookup(Host);
  } catch (...) {
    // A lookup that fails at once sends no event, so the state is restored here.
    SetState(pcsReady);
    throw;
  }
}

void TQXCustomPop3Cli::SocketDnsLookupDone(TObject*, uint16_t Error) {
  if (Error) {
    Fail(Error, "-ERR " + WinsockErrorText(Error) + " (Winsock error #" + std::to_string(Error) + ")");
    DoRequestDone(Error);
    return;
  }
  try {
    FWSocket->SetAddr(FWSocket->DnsResult());
    FWSocket->SetProto("tcp");
    FWSocket->SetPort(Port);
    FWSocket->OnSessionConnected = TSessionConnected::Bind<&TQXCustomPop3Cli::SocketSessionConnected>(this);
    FWSocket->OnDataAvailable = TDataAvailable::Bind<&TQXCustomPop3Cli::SocketDataAvailable>(this);
    SetState(pcsConnecting);
    FWSocket->Connect();
  } catch (const Exception& E) {
    Fail(500, "-ERR " + E.Message);
    DoRequestDone(500);
  }
}

// Handles two events: the TCP connection and, after BeginTls, the end of the handshake.
// FTlsStarting tells them apart and is cleared at once for the next event.
void TQXCustomPop3Cli::SocketSessionConnected(TObject*, uint16_t Error) {
  const bool tls = FTlsStarting;
  FTlsStarting = false;
  if (Error) {
    if (tls)
      Fail(Error, "-ERR TLS: " + FWSocket->TlsFailureText() + " (error #" + std::to_string(Error) + ")");
    else
      Fail(Error, "-ERR " + WinsockErrorText(Error) + " (Winsock error #" + std::to_string(Error) + ")");
    FConnected = false;
    // The request ends before the socket closes, so the close event cannot replace the real error.
    DoRequestDone(Error);
    FWSocket->Close();
    SetState(pcsReady);
    return;
  }
  FConnected = true;
  if (tls) {
    if (OnDisplay) OnDisplay(this, "TLS session with " + Host);
    // With TLS from the start the greeting is still to come; after STLS it has already been read,
    // so the connect is complete.
    if (FImplicitTls)
      SetState(pcsWaitingBanner);
    else
      FinishConnect();
    return;
  }
  // The POP3S port speaks TLS before the greeting.
  const std::string port = LowerCase(Trim(Port));
  // The port may be given as a number or as the service name "pop3s"; the name matches only while
  // TlsPort is 995.
  if (port == Trim(TlsPort) || (port == "pop3s" && Trim(TlsPort) == "995")) {
    FImplicitTls = true;
    BeginTls();
    return;
  }
  SetState(pcsWaitingBanner);
}

void TQXCustomPop3Cli::BeginTls() {
  FTlsStarting = true;
  FReceiveBuffer.clear(); // nothing said in the clear before the handshake counts after it
  try {
    FWSocket->StartTls(Trim(Host));
  } catch (const Exception& E) {
    FTlsStarting = false;
    Fail(500, "-ERR TLS: " + E.Message);
    // Reported before the abort for the same reason as elsewhere: the close event then finds the
    // request already done.
    DoRequestDone(500);
    FWSocket->Abort();
  }
}

// A positive reply is followed by the list of capabilities, so the next lines go to
// CapaLineHandler.
void TQXCustomPop3Cli::CapaReplyHandler() {
  if (OnDisplay) OnDisplay(this, "< " + FLastResponse);
  FCapaStls = false;
  if (!FLastResponse.empty() && FLastResponse[0] == '+') {
    FNext = &TQXCustomPop3Cli::CapaLineHandler;
    return;
  }
  FinishConnect(); // a server without CAPA offers no TLS either
}

// The list must be read up to its "." before STLS goes out, or its remaining lines would be taken
// for the reply to STLS.
void TQXCustomPop3Cli::CapaLineHandler() {
  if (FLastResponse == ".") {
    FNext = nullptr;
    if (!FCapaStls) {
      FinishConnect();
      return;
    }
    FNext = &TQXCustomPop3Cli::StlsReplyHandler;
    SendCommandLine("STLS");
    return;
  }
  if (UpperCase(Trim(FLastResponse)) == "STLS") FCapaStls = true;
}

void TQXCustomPop3Cli::StlsReplyHandler() {
  if (OnDisplay) OnDisplay(this, "< " + FLastResponse);
  FNext = nullptr;
  if (!FLastResponse.empty() && FLastResponse[0] == '+') {
    BeginTls();
    return;
  }
  // The server offered TLS and then refused it: no password goes out in the clear.
  Fail(500, FLastResponse);
  DoRequestDone(500);
  FWSocket->Close();
}

// Both the plain and the TLS way end here. Setting pop3WaitingUser is what allows USER and APOP.
void TQXCustomPop3Cli::FinishConnect() {
  FNext = nullptr;
  FProtocolState = pop3WaitingUser;
  SetState(pcsConnected);
  if (OnSessionConnected) OnSessionConnected(this, 0);
  DoRequestDone(0);
}

// A request still waiting for a reply ends with code 10004; one that is already finished is not
// touched.
void TQXCustomPop3Cli::SocketSessionClosed(TObject*, uint16_t Error) {
  FConnected = false;
  if (OnSessionClosed) OnSessionClosed(this, Error);
  DoRequestDone(10004);
  FProtocolState = pop3Disconnected;
}

// One arrival can carry several lines or part of one. The loop handles complete lines and leaves
// the rest in FReceiveBuffer for the next event.
void TQXCustomPop3Cli::SocketDataAvailable(TObject*, uint16_t Error) {
  if (!ReceiveReplyBytes(*FWSocket, FReceiveBuffer)) return;
  for (;;) {
    const TReplyLine got = NextReplyLine(FReceiveBuffer, FLastResponse);
    if (got == TReplyLine::Incomplete) return;
    if (got == TReplyLine::TooLong) {
      // A line the buffer cannot hold fails the request and the connection.
      Fail(500, "-ERR Reply line too long");
      FNext = nullptr;
      DoRequestDone(500);
      FWSocket->Abort();
      return;
    }
    if (OnResponse) OnResponse(this, FLastResponse);
    if (FState == pcsWaitingBanner) {
      if (OnDisplay) OnDisplay(this, "< " + FLastResponse);
      if (FLastResponse.empty() || FLastResponse[0] != '+') {
        FStatusCode = 500;
        if (FErrorMessage.empty()) FErrorMessage = FLastResponse;
        FRequestResult = 500;
        // Only closes the socket: the close event then ends the request, with the error recorded
        // just above.
        FWSocket->Close();
        return;
      }
      // Takes the text from '<' to '>', brackets included: "+OK hi <1.2@h>" gives "<1.2@h>".
      // Without it the timestamp is empty and APOP is refused.
      size_t lt = FLastResponse.find('<');
      size_t gt = lt == std::string::npos ? lt : FLastResponse.find('>', lt);
      FTimestamp = gt == std::string::npos ? std::string() : FLastResponse.substr(lt, gt - lt + 1);
      FProtocolState = pop3WaitingUser;
      if (FWSocket->TlsStarted()) {
        FinishConnect();
      } else {
        // Asks whether the server can take the session to TLS before anything secret is sent.
        FNext = &TQXCustomPop3Cli::CapaReplyHandler;
        SetState(pcsWaitingResponse);
        SendCommandLine("CAPA");
      }
    } else if (FState == pcsWaitingResponse) {
      if (!FNext) throw Pop3Exception("Program error: FNext is nil");
      (this->*FNext)();
      if (FTlsStarting) return; // what follows is the handshake
    } else if (OnDisplay) {
      OnDisplay(this, "< " + FLastResponse);
    }
    // A handler may have ended the connection, and lines left in the buffer then belong to no
    // request.
    if (!FConnected) return;
  }
}

// Hides the secret from OnDisplay: "PASS abc" is shown as "PASS ********", while the socket gets
// the full line.
void TQXCustomPop3Cli::SendCommandLine(const std::string& Cmd) {
  if (OnDisplay) {
    std::string shown = Cmd;
    if (Cmd.rfind("PASS ", 0) == 0 || Cmd.rfind("RPOP ", 0) == 0) shown = Cmd.substr(0, 5) + "********";
    OnDisplay(this, "> " + shown);
  }
  FWSocket->SendText(Cmd + "\r\n");
}

// Common path of the commands. Next becomes the protocol state only on a positive reply, and Done
// takes over for replies that need parsing or have more lines; null means that one line ends the
// request.
void TQXCustomPop3Cli::ExecCommand(TPop3Request RqType, const std::string& Cmd, THandler Done,
                                   TPop3ProtocolState Next) {
  EnsureIdle();
  if (!FConnected) throw Pop3Exception("POP3 component not connected");
  // A line break in a user name or password would add a command of its own.
  if (Cmd.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    throw Pop3Exception("Line breaks are not allowed in POP3 commands");
  if (!FComposite) FRequestType = RqType;
  FRequestDoneFlag = false;
  FNext = &TQXCustomPop3Cli::CommandReplyHandler;
  FNextProtocolState = Next;
  FDoneAsync = Done;
  // State and handler are set before sending, so that a reply finds them in place.
  SetState(pcsWaitingResponse);
  SendCommandLine(Cmd);
}

// A positive reply passes control to FDoneAsync, which must itself end the request or begin a
// multi-line reply. A negative one leaves the protocol state unchanged.
void TQXCustomPop3Cli::CommandReplyHandler() {
  if (OnDisplay) OnDisplay(this, "< " + FLastResponse);
  if (!FLastResponse.empty() && FLastResponse[0] == '+') {
    FStatusCode = 0;
    FRequestResult = 0;
    FProtocolState = FNextProtocolState;
    if (FDoneAsync)
      (this->*FDoneAsync)();
    else
      DoRequestDone(0);
    return;
  }
  FStatusCode = 500;
  FRequestResult = 500;
  if (FErrorMessage.empty()) FErrorMessage = FLastResponse;
  DoRequestDone(500);
}

void TQXCustomPop3Cli::User() {
  FStepNow = kUser;
  // Relies on the protocol states being declared in the order in which a session passes through
  // them.
  if (FProtocolState > pop3WaitingUser) Refuse("-ERR USER command invalid now");
  ExecCommand(pop3RqUser, "USER " + Trim(UserName), nullptr, pop3WaitingPass);
}

void TQXCustomPop3Cli::Pass() {
  FStepNow = kPass;
  if (FProtocolState == pop3Transaction) Refuse("-ERR PASS command invalid now");
  ExecCommand(pop3RqPass, "PASS " + Trim(FPassWord), nullptr, pop3Transaction);
}

void TQXCustomPop3Cli::RPop() {
  FStepNow = kRPop;
  if (FProtocolState == pop3Transaction) Refuse("-ERR RPOP command invalid now");
  ExecCommand(pop3RqRPop, "RPOP " + Trim(FPassWord), nullptr, pop3Transaction);
}

// Sends a digest of the greeting's timestamp and the password, so the password itself does not
// travel. It replaces both USER and PASS and is valid only before them.
void TQXCustomPop3Cli::APop() {
  FStepNow = kAPop;
  if (FProtocolState != pop3WaitingUser) Refuse("-ERR APOP command invalid now");
  if (FTimestamp.empty()) Refuse("-ERR Server do not support APOP (no timestamp)");
  ExecCommand(pop3RqAPop, "APOP " + Trim(UserName) + " " + Md5Hex(FTimestamp + FPassWord), nullptr, pop3Transaction);
}

// Without a connection there is nothing to send, and the request completes as a success.
void TQXCustomPop3Cli::Quit() {
  EnsureIdle();
  FStepNow = kQuit;
  if (!FConnected) {
    FRequestType = pop3RqQuit;
    FRequestDoneFlag = false;
    DoRequestDone(0);
    return;
  }
  ExecCommand(pop3RqQuit, "QUIT", nullptr, pop3Disconnected);
}

// Refuses on this side, before anything is sent, unless the login has succeeded.
void TQXCustomPop3Cli::TransactionCommand(TPop3Request RqType, const std::string& Word, const std::string& Arg,
                                          THandler Done) {
  if (FProtocolState != pop3Transaction) Refuse("-ERR " + Word + " command invalid now");
  ExecCommand(RqType, Arg.empty() ? Word : Word + " " + Arg, Done, pop3Transaction);
}

void TQXCustomPop3Cli::Stat() {
  FStepNow = kStat;
  TransactionCommand(pop3RqStat, "STAT", "", &TQXCustomPop3Cli::StatDone);
}
// MsgNum 0 asks for the whole list, a positive one for a single line; ListDone makes the same
// distinction when it reads the reply.
void TQXCustomPop3Cli::List() {
  FStepNow = kList;
  TransactionCommand(pop3RqList, "LIST", MsgNum > 0 ? std::to_string(MsgNum) : "", &TQXCustomPop3Cli::ListDone);
}
void TQXCustomPop3Cli::Uidl() {
  FStepNow = kUidl;
  TransactionCommand(pop3RqUidl, "UIDL", MsgNum > 0 ? std::to_string(MsgNum) : "", &TQXCustomPop3Cli::UidlDone);
}
void TQXCustomPop3Cli::Retr() {
  FStepNow = kRetr;
  TransactionCommand(pop3RqRetr, "RETR", std::to_string(MsgNum), &TQXCustomPop3Cli::RetrDone);
}
// The reply has the form of a RETR reply and shares RetrDone and the message events. MsgLines 0
// brings the header only.
void TQXCustomPop3Cli::Top() {
  if (MsgLines < 0) throw Pop3Exception("Invalid MsgLines for TOP command");
  FStepNow = kTop;
  TransactionCommand(pop3RqTop, "TOP", std::to_string(MsgNum) + " " + std::to_string(MsgLines),
                     &TQXCustomPop3Cli::RetrDone);
}
void TQXCustomPop3Cli::Dele() {
  FStepNow = kDele;
  TransactionCommand(pop3RqDele, "DELE", std::to_string(MsgNum), nullptr);
}
void TQXCustomPop3Cli::Noop() {
  FStepNow = kNoop;
  TransactionCommand(pop3RqNoop, "NOOP", "", nullptr);
}
void TQXCustomPop3Cli::Last() {
  FStepNow = kLast;
  TransactionCommand(pop3RqLast, "LAST", "", &TQXCustomPop3Cli::LastDone);
}
void TQXCustomPop3Cli::RSet() {
  FStepNow = kRSet;
  TransactionCommand(pop3RqRSet, "RSET", "", nullptr);
}

// "+OK 12 3456" gives 12 and 3456. With only one number both results become 0 and the answer is
// false.
bool TQXCustomPop3Cli::ParseTwoNumbers(int32_t& N1, int32_t& N2) {
  const std::string& s = FLastResponse;
  size_t i = s.find_first_of("0123456789");
  N1 = N2 = 0;
  if (i == std::string::npos) return false;
  N1 = ParseDecimal(s.substr(i));
  while (i < s.size() && IsDecimalDigit(s[i])) ++i;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  if (i >= s.size()) {
    N1 = N2 = 0;
    return false;
  }
  N2 = ParseDecimal(s.substr(i));
  return true;
}

bool TQXCustomPop3Cli::ParseUidlReply(int32_t& N, std::string& Uidl) {
  const std::string& s = FLastResponse;
  N = 0;
  Uidl.clear();
  size_t i = s.find_first_of("0123456789");
  if (i == std::string::npos) return false;
  N = ParseDecimal(s.substr(i));
  while (i < s.size() && (IsDecimalDigit(s[i]) || s[i] == ' ')) ++i;
  while (i < s.size() && s[i] >= '!' && s[i] <= '~') Uidl += s[i++];
  return true;
}

// Fills the count that MsgCount reports to the mail component.
void TQXCustomPop3Cli::StatDone() {
  ParseTwoNumbers(FMsgCount, FMsgSize);
  DoRequestDone(uint16_t(FRequestResult));
}

void TQXCustomPop3Cli::LastDone() {
  int32_t dummy;
  ParseTwoNumbers(MsgNum, dummy);
  DoRequestDone(uint16_t(FRequestResult));
}

// For a single message the numbers stand in the status line itself; otherwise a list follows.
void TQXCustomPop3Cli::ListDone() {
  if (MsgNum > 0) {
    ParseTwoNumbers(MsgNum, FMsgSize);
    DoRequestDone(uint16_t(FRequestResult));
    return;
  }
  StartMultiLine(&OnListBegin, &OnListLine, &OnListEnd, TParse::List);
}

void TQXCustomPop3Cli::UidlDone() {
  if (MsgNum > 0) {
    ParseUidlReply(MsgNum, FMsgUidl);
    DoRequestDone(uint16_t(FRequestResult));
    return;
  }
  StartMultiLine(&OnUidlBegin, &OnUidlLine, &OnUidlEnd, TParse::Uidl);
}

void TQXCustomPop3Cli::RetrDone() { StartMultiLine(&OnMessageBegin, &OnMessageLine, &OnMessageEnd, TParse::None); }

// Keeps pointers to the events, not copies, and redirects FNext so that the following lines are
// read as content and not as command replies.
void TQXCustomPop3Cli::StartMultiLine(TNotifyEvent* Begin, TNotifyEvent* Line, TNotifyEvent* End, TParse Parse) {
  FLineEvent = Line;
  FEndEvent = End;
  FParse = Parse;
  if (*Begin) (*Begin)(this);
  FNext = &TQXCustomPop3Cli::MultiLineHandler;
}

void TQXCustomPop3Cli::MultiLineHandler() {
  if (!FConnected) {
    FErrorMessage = "-ERR Disconneced unexpectedly";
    FRequestResult = 500;
    if (OnDisplay) OnDisplay(this, FErrorMessage);
    DoRequestDone(500);
    return;
  }
  // A lone dot ends the reply. It has to be tested before the dot removal below, which would turn
  // a content line ".." into the same text.
  if (FLastResponse == ".") {
    if (FEndEvent && *FEndEvent) (*FEndEvent)(this);
    FLastResponse.clear();
    FNext = nullptr;
    DoRequestDone(0);
    return;
  }
  // The server doubles a dot at the start of a line; "..a" becomes ".a" again.
  if (FLastResponse.size() > 1 && FLastResponse.compare(0, 2, "..") == 0) FLastResponse.erase(0, 1);
  // Each list line overwrites MsgNum, so a caller must set it anew before the next command.
  if (FParse == TParse::List) ParseTwoNumbers(MsgNum, FMsgSize);
  if (FParse == TParse::Uidl) ParseUidlReply(MsgNum, FMsgUidl);
  if (FLineEvent && *FLineEvent) (*FLineEvent)(this);
}

// Connects and logs in as one request with one completion event.
void TQXCustomPop3Cli::Open() { CompositeStart(pop3RqOpen, {kConnect, kUser, kPass}); }

// The old result is cleared because CompositeStep would take a leftover error for a failed step.
void TQXCustomPop3Cli::CompositeStart(TPop3Request RqType, std::vector<int> Steps) {
  if (std::find(Steps.begin(), Steps.end(), kConnect) != Steps.end() && FConnected)
    throw Pop3Exception("pop3 component already connected");
  EnsureIdle();
  FRequestType = RqType;
  FRequestResult = 0;
  FSteps = std::move(Steps);
  FStepNow = 0;
  FCompositeResult = 0;
  FComposite = true;
  FLastResponse.clear();
  FErrorMessage.clear();
  CompositeStep();
}

// Starts one step and returns; DoRequestDone calls it again when that step has ended. The order
// comes from kOrder, not from the order in which the steps were given.
void TQXCustomPop3Cli::CompositeStep() {
  if (FState == pcsAbort) {
    FSteps.clear();
    FCompositeResult = 426;
    FErrorMessage = "426 Operation aborted.";
  }
  FCompositeRunning = true;
  auto has = [&](int S) { return std::find(FSteps.begin(), FSteps.end(), S) != FSteps.end(); };
  // After a failure the remaining steps are dropped, except a QUIT not yet tried, so that the
  // session can still end in order. The first error code is kept for the final report.
  if (FRequestResult != 0) {
    FCompositeResult = FRequestResult;
    bool quit = FStepNow != kQuit && has(kQuit);
    FSteps.clear();
    if (quit) FSteps.push_back(kQuit);
  }
  static const int kOrder[] = {kConnect, kUser, kPass, kRPop, kDele, kNoop, kList, kRSet,
                               kAPop,    kRetr, kTop,  kStat, kUidl, kLast, kQuit};
  for (int s : kOrder) {
    if (!has(s)) continue;
    // Removed before it starts, because a step may finish at once and re-enter this method.
    FSteps.erase(std::find(FSteps.begin(), FSteps.end(), s));
    try {
      switch (s) {
        case kConnect: Connect(); break;
        case kUser: User(); break;
        case kPass: Pass(); break;
        case kRPop: RPop(); break;
        case kDele: Dele(); break;
        case kNoop: Noop(); break;
        case kList: List(); break;
        case kRSet: RSet(); break;
        case kAPop: APop(); break;
        case kRetr: Retr(); break;
        case kTop: Top(); break;
        case kStat: Stat(); break;
        case kUidl: Uidl(); break;
        case kLast: Last(); break;
        default: Quit(); break;
      }
    } catch (...) {
      // A step that throws ends the whole composite; the flags are lowered so that the client can
      // be used again.
      FCompositeRunning = false;
      FComposite = false;
      SetState(pcsReady);
      throw;
    }
    return;
  }
  // With the running flag down and the done flag reset, DoRequestDone treats this call as the real
  // end and not as one more step.
  FCompositeRunning = false;
  FRequestDoneFlag = false;
  DoRequestDone(uint16_t(FCompositeResult));
}

// The abort state is held while the socket closes, so a composite that is told of the closing
// stops instead of going on. Afterwards the client is ready for a new connect.
void TQXCustomPop3Cli::Abort() {
  SetState(pcsAbort);
  FWSocket->CancelDnsLookup();
  FWSocket->Abort();
  SetState(pcsReady);
}

// Runs the event loop until the request is done, and answers true only for result 0. On a timeout
// or a user's stop the connection is aborted, since a late reply would be taken for that of the
// next command.
bool TQXSyncPop3Cli::WaitForRequest() {
  AbortRequested = false;
  if (WaitInEventLoop(FWindowHandle, Timeout, AbortRequested, [this] { return FState == pcsReady; })) {
    if (FRequestResult != 0) SyncErrorText = FErrorMessage;
    return FRequestResult == 0;
  }
  Abort();
  FErrorMessage = "426 Timeout";
  // Read before the flag is reset: an empty text marks a stop by the user, for which no error is
  // shown.
  SyncErrorText = AbortRequested ? std::string() : FErrorMessage;
  AbortRequested = false;
  FStatusCode = 426;
  return false;
}

// Turns a refusal thrown by the command itself into false with SyncErrorText, so callers have a
// single way to see failure.
bool TQXSyncPop3Cli::RunSync(void (TQXCustomPop3Cli::*Operation)()) {
  try {
    (this->*Operation)();
  } catch (const Exception& E) {
    SyncErrorText = E.Message;
    return false;
  }
  return WaitForRequest();
}

// The answer reflects the result of the last request, not of the abort.
bool TQXSyncPop3Cli::SyncAbort() {
  Abort();
  return FRequestResult == 0;
}

QX_IMPLEMENT_CLASS(Pop3Exception, "QXPop3")
QX_IMPLEMENT_CLASS(TQXCustomPop3Cli, "QXPop3")
QX_IMPLEMENT_CLASS(TQXPop3Cli, "QXPop3")
QX_IMPLEMENT_CLASS(TQXSyncPop3Cli, "QXPop3")
