// The SMTP client: asynchronous commands over a TQXWSocket with chained
// requests (TCustomQXSmtpClient), MIME attachments (TQXSmtpCli), and the
// blocking form the mail component uses (TQXSyncSmtpCli).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "comm/qxsocket.h"
#include "qx/fileio.h"

// Sends mail over one TQXWSocket as a series of SMTP commands, each checked against the reply
// codes expected for it. A command method starts the work and returns; socket events bring the
// reply, and a stored continuation or the next step of a sequence carries on until OnRequestDone
// reports the end. Data sends the header lines first and then body lines fetched one by one
// through DoGetData, which the attachment class overrides to supply MIME parts. The synchronous
// class starts the same methods and waits for them.
QX_EXCEPTION(SmtpException, Exception);

QX_ENUM(TSmtpRequest, srConnect, srHelo, srMailFrom, srVrfy, srRcptTo, srData, srQuit, srRset, srOpen, srMail);
QX_ENUM(TSmtpClientState, scReady, scLookingUp, scConnecting, scConnected, scInternalReady, scWaitingGreeting,
        scWaitingReply, scAborting);
// Not interchangeable with TSmtpRequest by a cast: connect comes before HELO there but after it
// here. Open and Mail have no step, being requests made up of steps themselves.
enum TSmtpStep : int {
  stepNone = 0,
  stepHelo = 1,
  stepConnect = 2,
  stepMailFrom = 3,
  stepRcptTo = 4,
  stepData = 5,
  stepVrfy = 6,
  stepQuit = 7,
  stepRset = 8
};

QX_EVENT(TSmtpDisplay, void(TObject* Sender, const std::string& Msg));
// The header line may be rewritten in place.
QX_EVENT(TSmtpHeaderLineEvent, void(TObject* Sender, std::string& Line));
// Body line LineNum (from 1) into MsgLine; More := false when there is none.
QX_EVENT(TSmtpGetDataEvent, void(TObject* Sender, int32_t LineNum, std::string& MsgLine, bool& More));
QX_EVENT(TSmtpRequestDone, void(TObject* Sender, TSmtpRequest RqType, uint16_t Error));

class TCustomQXSmtpClient : public TComponent {
  QX_CLASS(TCustomQXSmtpClient, TComponent)
  explicit TCustomQXSmtpClient(TComponent* AOwner);
  ~TCustomQXSmtpClient() override;
  void BeforeDestruction() override;

  std::string Host, Port = "smtp", SignOn, FromName;
  // The list stays owned by this object, so callers may fill it but must not delete it.
  TStrings* RcptName() const { return FRcptName.get(); }
  void SetRcptName(TStrings* Value);
  // Texts for the message header only. In SMTP the delivery follows the envelope, that is FromName
  // and RcptName, so an address written here alone does not make the server deliver to it.
  std::string HdrFrom, HdrTo, HdrCc, HdrBcc, HdrSubject;
  std::string CharSet = "iso-8859-1";
  const std::string& LastResponse() const { return FLastResponse; }
  const std::string& ErrorMessage() const { return FErrorMessage; }
  int32_t Tag = 0;
  TSmtpClientState State() const { return FState; }
  bool Connected() const { return FConnected; }
  int32_t StatusCode() const { return FStatusCode; }
  int32_t RequestResult() const { return FRequestResult; }
  TQXWSocket* Socket() const { return FWSocket; }

  TSmtpDisplay OnDisplay, OnCommand, OnResponse;
  TSmtpGetDataEvent OnGetData;
  TSmtpHeaderLineEvent OnHeaderLine;
  TSmtpRequestDone OnRequestDone;

  bool AbortRequested = false;
  std::string SyncErrorText;

  virtual void Connect();
  virtual void Helo();
  virtual void Vrfy();
  virtual void MailFrom();
  virtual void RcptTo();
  virtual void Data();
  virtual void Quit();
  virtual void Rset();
  virtual void Abort();
  virtual void Open();
  virtual void Mail();

  // The date header's text: English day and month names, numeric time zone.
  static std::string MailDateText(time_t T);

 protected:
  virtual void DoDisplay(const std::string& Msg);
  virtual void DoCommand(const std::string& Msg);
  virtual void DoResponse(const std::string& Msg);
  virtual void DoRequestDone(uint16_t Error);
  virtual void DoGetData(int32_t LineNum, std::string& MsgLine, bool& More);
  virtual void DoHeaderLine(std::string& Line);
  virtual void SendCommand(const std::string& Cmd);
  virtual void WndProc(TMessage& Message);
  // The header lines of the message (From, To, Cc, Subject, the MIME lines, Date).
  virtual void BuildHeader(std::vector<std::string>& Lines);

  void EnsureIdle();
  void ChangeState(TSmtpClientState New);
  void KeepErrorMessage();
  void DisplayReply();
  // Expected is a list because a command can have more than one good reply, as SMTP allows 250 and
  // 251 for a recipient. After is the member to call next, kept in FAfterReply while the reply is
  // outstanding.
  void ExecuteCommand(TSmtpRequest RqType, const std::string& Cmd, std::vector<int> Expected,
                      void (TCustomQXSmtpClient::*After)());
  void HandleCommandReply();
  void SocketDnsLookupDone(TObject* Sender, uint16_t Error);
  void SocketSessionConnected(TObject* Sender, uint16_t Error);
  void SocketDataAvailable(TObject* Sender, uint16_t Error);
  void SocketSessionClosed(TObject* Sender, uint16_t Error);
  // Has the shape of the socket's OnDataSent, which lets the next line follow once the earlier one
  // has gone out, so a large message need not be queued whole.
  void DataLineSent(TObject* Sender, uint16_t Error);
  void SendNextRecipient();
  void SendNextDataLine();
  // Steps is taken by value and kept in FSteps, as the sequence outlives this call and goes on
  // from later events.
  void StartRequestSequence(TSmtpRequest RqType, std::vector<TSmtpStep> Steps);
  void RunRequestSequence();
  // A value with a line break would end its line early: a subject "a", CR LF, "Cc: b" would reach
  // the server as two header lines.
  void CheckHeaderValue(const std::string& Value);

  TQXWSocket* FWSocket = nullptr;
  std::unique_ptr<TStringList> FRcptName;
  TSmtpClientState FState = scReady;
  std::string FLastResponse, FErrorMessage;
  bool FConnected = false;
  TSmtpRequest FRequestType = srConnect;
  bool FRequestDoneFlag = false;
  std::string FReceiveBuffer;
  int32_t FRequestResult = 0;
  int32_t FStatusCode = 0;
  bool FWaitingReply = false;
  std::vector<TSmtpStep> FSteps;
  TSmtpStep FLastStep = stepNone;
  int32_t FChainedResult = 0;
  bool FChained = false;
  bool FSequenceRunning = false;
  std::vector<int> FExpected;
  void (TCustomQXSmtpClient::*FAfterReply)() = nullptr;
  HWND FWindowHandle = 0;
  // Starts at -1, before the first recipient, so that moving on by one gives index 0. FHeaderIndex
  // starts the same way.
  int32_t FRcptIndex = -1;
  // Kept apart from FStatusCode, which later replies overwrite. If one recipient is refused with
  // 550 and a later one with 452, this stays 550.
  int32_t FFirstRefusedCode = 0; // the first refused recipient's reply code
  std::string FFirstRefusedReply;
  std::vector<std::string> FHeaderLines;
  int32_t FHeaderIndex = -1;
  // Counts from 0 for no line yet, while OnGetData numbers lines from 1, so it has to be raised
  // before the first line is asked for.
  int32_t FDataLineNum = 0;
  bool FMoreData = false;

 private:
  void WindowProc(TMessage& Message);
};

// Adds attachments: with files listed the message is multipart/mixed, each file a base64 part.
class TQXSmtpCli : public TCustomQXSmtpClient {
  QX_CLASS(TQXSmtpCli, TCustomQXSmtpClient)
  explicit TQXSmtpCli(TComponent* AOwner);
  ~TQXSmtpCli() override;
  TStrings* EmailFiles() const { return FEmailFiles.get(); }
  void SetEmailFiles(TStrings* Value);
  // Overridden because the parts and the boundary must be ready before the header is built, as the
  // multipart header line names the boundary.
  void Data() override;
  const std::string& Boundary() const { return FBoundary; }

 protected:
  void DoGetData(int32_t LineNum, std::string& MsgLine, bool& More) override;
  void DoHeaderLine(std::string& Line) override;
  void BuildHeader(std::vector<std::string>& Lines) override;
  void PrepareMimeParts();

 private:
  // Gives one base64 line per call. Each line but the last has to encode a multiple of 3 bytes, or
  // padding would land inside the data; 57 bytes, for example, make 76 characters.
  bool NextFileLine(std::string& Line);
  std::unique_ptr<TStringList> FEmailFiles;
  std::vector<std::string> FPending; // lines produced before anything else
  size_t FPendingAt = 0;
  std::vector<std::string> FBody; // the text, in its transfer encoding
  size_t FBodyAt = 0;
  std::string FBodyCharSet, FBodyEncoding;
  // Must be the same text in the header and in every separator line, and must not occur as a
  // separator within a part, or the receiver would split the message wrongly.
  std::string FBoundary;
  int32_t FFileIndex = 0;
  bool FInFile = false;
  qx::fileio::File FFile;
  // 64 bits wide, so that a file above 2 GB can still be counted down.
  int64_t FFileLeft = 0;
};

class TQXSyncSmtpCli : public TQXSmtpCli {
  QX_CLASS(TQXSyncSmtpCli, TQXSmtpCli)
  explicit TQXSyncSmtpCli(TComponent* AOwner);
  int32_t Timeout = 15;
  bool MultiThreaded = false;

  // Virtual, so a derived class can change how the wait is done without touching the Sync methods.
  virtual bool WaitForRequest();
  bool SyncConnect();
  bool SyncHelo();
  bool SyncVrfy();
  bool SyncMailFrom();
  bool SyncRcptTo();
  bool SyncData();
  bool SyncQuit();
  bool SyncRset();
  bool SyncAbort();
  bool SyncOpen();
  bool SyncMail();

 protected:
  // Operation is called through a base class pointer to a virtual method, so passing
  // TCustomQXSmtpClient::Data still runs TQXSmtpCli::Data with its attachments.
  bool RunSync(void (TCustomQXSmtpClient::*Operation)());
};

// CR, LF or NUL in a value that goes into a command or a header line.
bool HasLineBreak(const std::string& Value);
extern const char* const kLineBreakRefusal;
