// The SMTP client.
#include "comm/qxsmtp.h"

#include <ctime>

#include "comm/mimecode.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

using namespace qx::comm;

namespace {
const char kCRLF[] = "\r\n";

// Position behind the reply code; Code gets the code (0 when none).
size_t ParseReplyCode(const std::string& Text, int32_t& Code) {
  Code = 0;
  size_t i = 0;
  while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t' || Text[i] == '\r' || Text[i] == '\n')) ++i;
  bool negative = false;
  if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
  while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9' && Code < 100000) Code = Code * 10 + (Text[i++] - '0');
  if (negative) Code = -Code;
  return i;
}

std::string BaseName(const std::string& Path) {
  size_t p = Path.find_last_of("/\\");
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

// The address of "Name <address>" (the envelope takes the address alone).
std::string EnvelopeAddress(const std::string& Value) {
  std::string v = Trim(Value);
  size_t lt = v.rfind('<'), gt = v.rfind('>');
  if (lt != std::string::npos && gt != std::string::npos && gt > lt) return Trim(v.substr(lt + 1, gt - lt - 1));
  return v;
}

std::string QuotedParameter(const std::string& Utf8, const std::string& CharSet) {
  std::string v = EncodeHeaderText(Utf8, CharSet), out = "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
} // namespace

const char* const kLineBreakRefusal = "Line breaks are not allowed in mail addresses and header fields";

bool HasLineBreak(const std::string& Value) {
  return Value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// ---- TCustomQXSmtpClient --------------------------------------------------------

TCustomQXSmtpClient::TCustomQXSmtpClient(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd<TCustomQXSmtpClient, &TCustomQXSmtpClient::WindowProc>(this);
  FWSocket = new TQXWSocket(nullptr);
  FWSocket->OnSessionClosed = TSessionClosed::Bind<&TCustomQXSmtpClient::SocketSessionClosed>(this);
  FRcptName = std::make_unique<TStringList>();
}

TCustomQXSmtpClient::~TCustomQXSmtpClient() {
  if (FWindowHandle) DeallocateHWnd(FWindowHandle);
}

void TCustomQXSmtpClient::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (FWSocket) {
    FWSocket->OnSessionClosed = nullptr;
    FWSocket->OnDataAvailable = nullptr;
    FWSocket->OnDataSent = nullptr;
    FWSocket->OnDnsLookupDone = nullptr;
    FWSocket->OnSessionConnected = nullptr;
    FWSocket->Free();
    FWSocket = nullptr;
  }
  DeallocateHWnd(FWindowHandle);
  FWindowHandle = 0;
}

void TCustomQXSmtpClient::SetRcptName(TStrings* Value) {
  FRcptName->Clear();
  if (Value)
    for (int i = 0; i < Value->Count(); ++i) FRcptName->Add(Value->Strings(i));
}

void TCustomQXSmtpClient::WindowProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TCustomQXSmtpClient::WndProc(TMessage& Message) {
  if (Message.Msg == WM_USER + 1 && OnRequestDone) OnRequestDone(this, FRequestType, uint16_t(Message.LParam & 0xFFFF));
}

void TCustomQXSmtpClient::DoDisplay(const std::string& Msg) {
  if (OnDisplay) OnDisplay(this, Msg);
}
void TCustomQXSmtpClient::DoCommand(const std::string& Msg) {
  if (OnCommand) OnCommand(this, Msg);
}
void TCustomQXSmtpClient::DoResponse(const std::string& Msg) {
  if (OnResponse) OnResponse(this, Msg);
}
void TCustomQXSmtpClient::DoGetData(int32_t LineNum, std::string& MsgLine, bool& More) {
  if (OnGetData)
    OnGetData(this, LineNum, MsgLine, More);
  else
    More = false;
}
void TCustomQXSmtpClient::DoHeaderLine(std::string& Line) {
  if (OnHeaderLine) OnHeaderLine(this, Line);
}

void TCustomQXSmtpClient::EnsureIdle() {
  if (FState != scReady && FState != scInternalReady) throw SmtpException("SMTP component not ready");
}

void TCustomQXSmtpClient::ChangeState(TSmtpClientState New) { FState = New; }

void TCustomQXSmtpClient::KeepErrorMessage() {
  if (FErrorMessage.empty()) FErrorMessage = FLastResponse;
}

void TCustomQXSmtpClient::DisplayReply() { DoDisplay("< " + FLastResponse); }

void TCustomQXSmtpClient::CheckHeaderValue(const std::string& Value) {
  if (HasLineBreak(Value)) throw SmtpException(kLineBreakRefusal);
}

void TCustomQXSmtpClient::SendCommand(const std::string& Cmd) {
  DoCommand(Cmd);
  DoDisplay("> " + Cmd);
  if (FWSocket->State() == wsConnected) FWSocket->SendText(Cmd + kCRLF);
}

void TCustomQXSmtpClient::ExecuteCommand(TSmtpRequest RqType, const std::string& Cmd, std::vector<int> Expected,
                                         void (TCustomQXSmtpClient::*After)()) {
  EnsureIdle();
  if (!FConnected) throw SmtpException("SMTP component not connected");
  if (!FChained) FRequestType = RqType;
  FExpected = std::move(Expected);
  FRequestDoneFlag = false;
  FWaitingReply = true;
  FAfterReply = After;
  ChangeState(scWaitingReply);
  SendCommand(Cmd);
}

void TCustomQXSmtpClient::DoRequestDone(uint16_t Error) {
  if (FRequestDoneFlag) return;
  FRequestDoneFlag = true;
  if (Error == 0 && FSequenceRunning) {
    if (FState != scAborting) FState = scInternalReady;
    RunRequestSequence();
    return;
  }
  ChangeState(scReady);
  FChained = false;
  FSequenceRunning = false;
  PostMessage(FWindowHandle, WM_USER + 1, 0, LPARAM(Error));
}

void TCustomQXSmtpClient::Connect() {
  EnsureIdle();
  if (FConnected) throw SmtpException("SMTP component already connected");
  if (!FChained) FRequestType = srConnect;
  FRequestDoneFlag = false;
  FReceiveBuffer.clear();
  FRequestResult = 0;
  ChangeState(scLookingUp);
  FWSocket->OnDataSent = nullptr;
  FWSocket->OnDnsLookupDone = TDnsLookupDone::Bind<&TCustomQXSmtpClient::SocketDnsLookupDone>(this);
  try {
    FWSocket->DnsLookup(Host);
  } catch (...) {
    ChangeState(scReady);
    throw;
  }
}

void TCustomQXSmtpClient::SocketDnsLookupDone(TObject*, uint16_t Error) {
  if (Error) {
    FLastResponse = "500 " + WinsockErrorText(Error) + " (Winsock error #" + std::to_string(Error) + ")";
    FStatusCode = 500;
    FRequestResult = 500;
    KeepErrorMessage();
    DoRequestDone(Error);
    return;
  }
  try {
    FWSocket->SetAddr(FWSocket->DnsResult());
    FWSocket->SetProto("tcp");
    FWSocket->SetPort(Port);
    FWSocket->OnSessionConnected = TSessionConnected::Bind<&TCustomQXSmtpClient::SocketSessionConnected>(this);
    FWSocket->OnDataAvailable = TDataAvailable::Bind<&TCustomQXSmtpClient::SocketDataAvailable>(this);
    ChangeState(scConnecting);
    FWSocket->Connect();
  } catch (const Exception& E) {
    FLastResponse = "500 " + E.Message;
    FStatusCode = 500;
    FRequestResult = 500;
    KeepErrorMessage();
    ChangeState(scReady);
    DoRequestDone(500);
  }
}

void TCustomQXSmtpClient::SocketSessionConnected(TObject*, uint16_t Error) {
  if (Error == 0) {
    FConnected = true;
    ChangeState(scWaitingGreeting);
    return;
  }
  FLastResponse = "500 " + WinsockErrorText(Error) + " (Winsock error #" + std::to_string(Error) + ")";
  FStatusCode = 500;
  FRequestResult = 500;
  FConnected = false;
  KeepErrorMessage();
  DoRequestDone(Error);
  FWSocket->Close();
  ChangeState(scReady);
}

void TCustomQXSmtpClient::SocketSessionClosed(TObject*, uint16_t Error) {
  FConnected = false;
  DoRequestDone(10004);
}

void TCustomQXSmtpClient::SocketDataAvailable(TObject*, uint16_t Error) {
  if (!ReceiveReplyBytes(*FWSocket, FReceiveBuffer)) return;
  for (;;) {
    const TReplyLine got = NextReplyLine(FReceiveBuffer, FLastResponse);
    if (got == TReplyLine::Incomplete) return;
    if (got == TReplyLine::TooLong) {
      // A reply line the buffer cannot hold fails the request and the connection.
      FLastResponse = "500 Reply line too long";
      FStatusCode = 500;
      FRequestResult = 500;
      KeepErrorMessage();
      DoRequestDone(500);
      FWSocket->Abort();
      return;
    }
    DoResponse(FLastResponse);
    if (FState == scWaitingGreeting) {
      DisplayReply();
      size_t p = ParseReplyCode(FLastResponse, FStatusCode);
      if (p < FLastResponse.size() && FLastResponse[p] == '-') continue;
      if (FStatusCode != 220) {
        KeepErrorMessage();
        FRequestResult = FStatusCode;
        FWSocket->Close();
        return;
      }
      ChangeState(scConnected);
      DoRequestDone(0);
    } else if (FState == scWaitingReply) {
      if (!FWaitingReply) throw SmtpException("Program error: FNext is nil");
      HandleCommandReply();
    } else {
      DisplayReply();
    }
    if (!FConnected) return;
  }
}

void TCustomQXSmtpClient::HandleCommandReply() {
  DisplayReply();
  size_t p = ParseReplyCode(FLastResponse, FStatusCode);
  if (p < FLastResponse.size() && FLastResponse[p] == '-') return; // a continued reply
  bool ok;
  if (FExpected.empty())
    ok = FStatusCode < 500;
  else
    ok = std::find(FExpected.begin(), FExpected.end(), FStatusCode) != FExpected.end();
  if (ok) {
    FRequestResult = 0;
  } else {
    FRequestResult = FStatusCode;
    KeepErrorMessage();
  }
  auto after = FAfterReply;
  if (FLastStep == stepRcptTo) {
    // Every refused recipient counts: the first refusal is the request's result.
    if (!ok && FFirstRefusedCode == 0) FFirstRefusedCode = FStatusCode;
    if (!after && FFirstRefusedCode != 0) FRequestResult = FFirstRefusedCode;
  }
  if (after == &TCustomQXSmtpClient::SendNextDataLine && FStatusCode != 354) {
    FWaitingReply = false;
    DoRequestDone(uint16_t(FRequestResult));
    return;
  }
  if (after) {
    (this->*after)();
    return;
  }
  FWaitingReply = false;
  DoRequestDone(uint16_t(FRequestResult));
}

void TCustomQXSmtpClient::Helo() {
  FLastStep = stepHelo;
  std::string name = SignOn.empty() ? LocalComputerName() : SignOn;
  CheckHeaderValue(name);
  ExecuteCommand(srHelo, "HELO " + name, {250}, nullptr);
}

void TCustomQXSmtpClient::Vrfy() {
  FLastStep = stepVrfy;
  CheckHeaderValue(HdrTo);
  ExecuteCommand(srVrfy, "VRFY " + HdrTo, {250}, nullptr);
}

void TCustomQXSmtpClient::MailFrom() {
  FLastStep = stepMailFrom;
  CheckHeaderValue(FromName);
  ExecuteCommand(srMailFrom, "MAIL FROM:<" + EnvelopeAddress(FromName) + ">", {250}, nullptr);
}

void TCustomQXSmtpClient::RcptTo() {
  if (FRcptName->Count() == 0) throw SmtpException("RcptName list is empty");
  for (int i = 0; i < FRcptName->Count(); ++i) CheckHeaderValue(FRcptName->Strings(i));
  FLastStep = stepRcptTo;
  FRcptIndex = -1;
  FFirstRefusedCode = 0;
  SendNextRecipient();
}

void TCustomQXSmtpClient::SendNextRecipient() {
  FState = scInternalReady;
  ++FRcptIndex;
  bool more = FRcptIndex < FRcptName->Count() - 1;
  ExecuteCommand(srRcptTo, "RCPT TO:<" + EnvelopeAddress(FRcptName->Strings(FRcptIndex)) + ">", {250, 251},
                 more ? &TCustomQXSmtpClient::SendNextRecipient : nullptr);
}

std::string TCustomQXSmtpClient::MailDateText(time_t T) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  localtime_r(&T, &tm);
  long off = tm.tm_gmtoff / 60;
  char zone[8];
  std::snprintf(zone, sizeof zone, "%c%02ld%02ld", off < 0 ? '-' : '+', std::labs(off) / 60, std::labs(off) % 60);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %s", kDays[tm.tm_wday], tm.tm_mday, kMonths[tm.tm_mon],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, zone);
  return buf;
}

void TCustomQXSmtpClient::BuildHeader(std::vector<std::string>& Lines) {
  for (const std::string* v : {&HdrFrom, &HdrTo, &HdrCc, &HdrSubject, &CharSet}) CheckHeaderValue(*v);
  // Blind copies go into the envelope only.
  Lines = {"From: " + EncodeHeaderText(HdrFrom, CharSet),
           "To: " + EncodeHeaderText(HdrTo, CharSet),
           "Cc: " + EncodeHeaderText(HdrCc, CharSet),
           "Subject: " + EncodeHeaderText(HdrSubject, CharSet),
           "Mime-Version: 1.0",
           "Content-Type: text/plain; charset=\"" + CharSet + "\"",
           "Date: " + MailDateText(std::time(nullptr))};
}

void TCustomQXSmtpClient::Data() {
  FDataLineNum = 0;
  FMoreData = true;
  FHeaderIndex = -1;
  BuildHeader(FHeaderLines);
  FHeaderLines.push_back(std::string()); // the blank line that ends the header
  FLastStep = stepData;
  ExecuteCommand(srData, "DATA", {354}, &TCustomQXSmtpClient::SendNextDataLine);
}

void TCustomQXSmtpClient::DataLineSent(TObject*, uint16_t) {
  FState = scInternalReady;
  SendNextDataLine();
}

void TCustomQXSmtpClient::SendNextDataLine() {
  FState = scInternalReady;
  if (!FConnected) {
    FWSocket->OnDataSent = nullptr;
    return;
  }
  if (AbortRequested) {
    FMoreData = false;
    FWSocket->OnDataSent = nullptr;
    return;
  }
  // Lines go out in batches; the next batch follows when the socket has sent this one.
  std::string batch;
  while (batch.size() < 32768) {
    if (FHeaderIndex + 1 < int32_t(FHeaderLines.size())) {
      std::string line = FHeaderLines[size_t(++FHeaderIndex)];
      DoHeaderLine(line);
      batch += line + kCRLF;
      continue;
    }
    if (!FMoreData) break;
    std::string line;
    bool more = true;
    try {
      DoGetData(++FDataLineNum, line, more);
    } catch (const Exception& E) {
      // The message cannot be completed: the connection is dropped rather
      // than a truncated message accepted.
      FMoreData = false;
      FWSocket->OnDataSent = nullptr;
      FLastResponse = "500 " + E.Message;
      FStatusCode = 500;
      FRequestResult = 500;
      KeepErrorMessage();
      FWaitingReply = false;
      DoRequestDone(500);
      FWSocket->Abort();
      return;
    }
    if (!more) {
      FMoreData = false;
      break;
    }
    if (!line.empty() && line[0] == '.') line.insert(line.begin(), '.');
    if (OnDisplay) DoDisplay("> " + line);
    batch += line;
    batch += kCRLF;
  }
  if (!batch.empty()) {
    FWSocket->OnDataSent = TDataSent::Bind<&TCustomQXSmtpClient::DataLineSent>(this);
    FWSocket->SendText(batch);
    return;
  }
  FWSocket->OnDataSent = nullptr;
  ExecuteCommand(srData, ".", {250}, nullptr);
}

void TCustomQXSmtpClient::Quit() {
  EnsureIdle();
  FLastStep = stepQuit;
  if (!FConnected) {
    FRequestType = srQuit;
    FRequestDoneFlag = false;
    DoRequestDone(0);
    return;
  }
  ExecuteCommand(srQuit, "QUIT", {221}, nullptr);
}

void TCustomQXSmtpClient::Rset() {
  FLastStep = stepRset;
  ExecuteCommand(srRset, "RSET", {250}, nullptr);
}

void TCustomQXSmtpClient::Abort() {
  ChangeState(scAborting);
  FWSocket->CancelDnsLookup();
  FWSocket->Abort();
  ChangeState(scReady);
}

void TCustomQXSmtpClient::Open() { StartRequestSequence(srOpen, {stepConnect, stepHelo}); }
void TCustomQXSmtpClient::Mail() { StartRequestSequence(srMail, {stepMailFrom, stepRcptTo, stepData}); }

void TCustomQXSmtpClient::StartRequestSequence(TSmtpRequest RqType, std::vector<TSmtpStep> Steps) {
  if (FConnected && std::find(Steps.begin(), Steps.end(), stepConnect) != Steps.end())
    throw SmtpException("SMTP component already connected");
  EnsureIdle();
  FRequestType = RqType;
  FRequestResult = 0;
  FSteps = std::move(Steps);
  FLastStep = stepNone;
  FChainedResult = 0;
  FChained = true;
  FLastResponse.clear();
  FErrorMessage.clear();
  RunRequestSequence();
}

void TCustomQXSmtpClient::RunRequestSequence() {
  if (FState == scAborting) {
    FSteps.clear();
    FChainedResult = 426;
    FErrorMessage = "426 Operation aborted.";
  }
  FSequenceRunning = true;
  auto has = [&](TSmtpStep S) { return std::find(FSteps.begin(), FSteps.end(), S) != FSteps.end(); };
  if (FRequestResult != 0) {
    FChainedResult = FRequestResult;
    bool quit = has(stepQuit) && FLastStep != stepQuit;
    FSteps.clear();
    if (quit) FSteps.push_back(stepQuit);
  }
  for (TSmtpStep s : {stepConnect, stepHelo, stepVrfy, stepMailFrom, stepRcptTo, stepData, stepQuit}) {
    if (!has(s)) continue;
    FSteps.erase(std::find(FSteps.begin(), FSteps.end(), s));
    switch (s) {
      case stepConnect:
        FLastStep = stepConnect;
        Connect();
        break;
      case stepHelo: Helo(); break;
      case stepVrfy: Vrfy(); break;
      case stepMailFrom: MailFrom(); break;
      case stepRcptTo: RcptTo(); break;
      case stepData: Data(); break;
      default: Quit(); break;
    }
    return;
  }
  FSequenceRunning = false;
  FRequestDoneFlag = false;
  DoRequestDone(uint16_t(FChainedResult));
}

// ---- TQXSmtpCli ---------------------------------------------------------------------

TQXSmtpCli::TQXSmtpCli(TComponent* AOwner) : TCustomQXSmtpClient(AOwner) {
  FEmailFiles = std::make_unique<TStringList>();
}

TQXSmtpCli::~TQXSmtpCli() = default;

void TQXSmtpCli::SetEmailFiles(TStrings* Value) {
  FEmailFiles->Clear();
  if (!Value) return;
  for (int i = 0; i < Value->Count(); ++i) {
    std::string name = Trim(Value->Strings(i));
    if (name.empty()) continue;
    if (HasLineBreak(name) || !FileExists(name)) throw SmtpException("File not found '" + name + "'");
    FEmailFiles->Add(name);
  }
}

void TQXSmtpCli::Data() {
  PrepareMimeParts();
  inherited::Data();
}

void TQXSmtpCli::PrepareMimeParts() {
  FPending.clear();
  FPendingAt = 0;
  FBodyAt = 0;
  FFileIndex = 0;
  FInFile = false;
  qx::fileio::Close(FFile);
  // The text is taken whole first: its character set and transfer encoding
  // go into the header before any of it is sent.
  std::vector<std::string> text;
  for (int32_t n = 1;; ++n) {
    std::string line;
    bool more = true;
    inherited::DoGetData(n, line, more);
    if (!more) break;
    // A line holding line breaks is several lines.
    size_t start = 0;
    for (;;) {
      size_t e = line.find('\n', start);
      std::string piece = line.substr(start, e == std::string::npos ? std::string::npos : e - start);
      if (!piece.empty() && piece.back() == '\r') piece.pop_back();
      text.push_back(piece);
      if (e == std::string::npos) break;
      start = e + 1;
    }
  }
  FBodyCharSet = CharSet;
  std::string joined;
  for (auto& l : text) joined += l + "\n";
  std::string converted = ToCharSet(joined, FBodyCharSet);
  std::vector<std::string> lines;
  bool needQP = false;
  size_t start = 0;
  while (start < converted.size()) {
    size_t e = converted.find('\n', start);
    lines.push_back(converted.substr(start, e - start));
    needQP = needQP || lines.back().size() > 998 || HasEightBit(lines.back()) ||
             lines.back().find('\r') != std::string::npos;
    start = e + 1;
  }
  FBody = needQP ? QuotedPrintableEncode(lines) : lines;
  FBodyEncoding = needQP ? "quoted-printable" : "7bit";
  if (FEmailFiles->Count() == 0) {
    FBoundary.clear();
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, tm.tm_hour,
                tm.tm_min);
  FBoundary = std::string("= Multipart Boundary ") + stamp;
  FPending = {"This is a multipart MIME message.",
              "",
              "--" + FBoundary,
              "Content-Type: text/plain; charset=\"" + FBodyCharSet + "\"",
              "Content-Transfer-Encoding: " + FBodyEncoding,
              ""};
}

void TQXSmtpCli::BuildHeader(std::vector<std::string>& Lines) {
  inherited::BuildHeader(Lines);
  for (auto& l : Lines)
    if (l.rfind("Content-Type:", 0) == 0) l = "Content-Type: text/plain; charset=\"" + FBodyCharSet + "\"";
  if (FBoundary.empty()) Lines.insert(Lines.begin() + 6, "Content-Transfer-Encoding: " + FBodyEncoding);
}

void TQXSmtpCli::DoHeaderLine(std::string& Line) {
  if (!FBoundary.empty() && Line.size() >= 13 && UpperCase(Line.substr(0, 13)) == "CONTENT-TYPE:")
    Line = "Content-Type: multipart/mixed;\r\n\tboundary=\"" + FBoundary + "\"";
  inherited::DoHeaderLine(Line);
}

bool TQXSmtpCli::NextFileLine(std::string& Line) {
  char buf[45];
  size_t want = size_t(std::min<int64_t>(45, FFileLeft));
  if (want > 0 && !qx::fileio::ReadExact(FFile, buf, want))
    throw SmtpException("Cannot read '" + FEmailFiles->Strings(FFileIndex) + "'");
  FFileLeft -= int64_t(want);
  Line = Base64Line(std::string(buf, want));
  return FFileLeft > 0;
}

void TQXSmtpCli::DoGetData(int32_t, std::string& MsgLine, bool& More) {
  More = true;
  if (FPendingAt < FPending.size()) {
    MsgLine = FPending[FPendingAt++];
    return;
  }
  if (FBodyAt < FBody.size()) {
    MsgLine = FBody[FBodyAt++];
    return;
  }
  if (FInFile) {
    if (!NextFileLine(MsgLine)) {
      qx::fileio::Close(FFile);
      FInFile = false;
      ++FFileIndex;
      if (FFileIndex >= FEmailFiles->Count()) {
        FPending.push_back("");
        FPending.push_back("--" + FBoundary + "--");
      }
    }
    return;
  }
  if (FFileIndex < FEmailFiles->Count()) {
    const std::string& path = FEmailFiles->Strings(FFileIndex);
    if (!qx::fileio::Open(FFile, path, qx::fileio::Access::Read) || (FFileLeft = qx::fileio::Size(FFile)) < 0)
      throw SmtpException("Cannot open '" + path + "'");
    MsgLine.clear();
    std::string name = QuotedParameter(BaseName(path), CharSet);
    FPending.insert(FPending.end(), {"--" + FBoundary, "Content-Type: application/octet-stream;", "\tname=" + name,
                                     "Content-Transfer-Encoding: base64", "Content-Disposition: attachment;",
                                     "\tfilename=" + name, ""});
    FInFile = true;
    return;
  }
  More = false;
}

// ---- TQXSyncSmtpCli ------------------------------------------------------------------

TQXSyncSmtpCli::TQXSyncSmtpCli(TComponent* AOwner) : TQXSmtpCli(AOwner) {}

bool TQXSyncSmtpCli::WaitForRequest() {
  AbortRequested = false;
  if (WaitInEventLoop(FWindowHandle, Timeout, AbortRequested, [this] { return FState == scReady; })) {
    if (FRequestResult != 0) SyncErrorText = FErrorMessage;
    return FRequestResult == 0;
  }
  Abort();
  FErrorMessage = "426 Timeout";
  SyncErrorText = AbortRequested ? std::string() : FErrorMessage;
  AbortRequested = false;
  FStatusCode = 426;
  return false;
}

bool TQXSyncSmtpCli::RunSync(void (TCustomQXSmtpClient::*Operation)()) {
  try {
    (this->*Operation)();
  } catch (const Exception& E) {
    SyncErrorText = E.Message;
    return false;
  }
  return WaitForRequest();
}

bool TQXSyncSmtpCli::SyncConnect() { return RunSync(&TCustomQXSmtpClient::Connect); }
bool TQXSyncSmtpCli::SyncHelo() { return RunSync(&TCustomQXSmtpClient::Helo); }
bool TQXSyncSmtpCli::SyncVrfy() { return RunSync(&TCustomQXSmtpClient::Vrfy); }
bool TQXSyncSmtpCli::SyncMailFrom() { return RunSync(&TCustomQXSmtpClient::MailFrom); }
bool TQXSyncSmtpCli::SyncRcptTo() { return RunSync(&TCustomQXSmtpClient::RcptTo); }
bool TQXSyncSmtpCli::SyncData() { return RunSync(&TCustomQXSmtpClient::Data); }
bool TQXSyncSmtpCli::SyncQuit() { return RunSync(&TCustomQXSmtpClient::Quit); }
bool TQXSyncSmtpCli::SyncRset() { return RunSync(&TCustomQXSmtpClient::Rset); }
bool TQXSyncSmtpCli::SyncAbort() { return RunSync(&TCustomQXSmtpClient::Abort); }
bool TQXSyncSmtpCli::SyncOpen() { return RunSync(&TCustomQXSmtpClient::Open); }
bool TQXSyncSmtpCli::SyncMail() { return RunSync(&TCustomQXSmtpClient::Mail); }

QX_IMPLEMENT_CLASS(SmtpException, "QXSmtp")
QX_IMPLEMENT_CLASS(TCustomQXSmtpClient, "QXSmtp")
QX_IMPLEMENT_CLASS(TQXSmtpCli, "QXSmtp")
QX_IMPLEMENT_CLASS(TQXSyncSmtpCli, "QXSmtp")
