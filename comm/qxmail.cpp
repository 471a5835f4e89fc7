// TQXMail: the mail component.
#include "comm/qxmail.h"

#include "comm/qxsmtp.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace {

void ListRows(const qxfw::TAddMessageRow& add) {
  static const qxfw::TMessageRow kRows[] = {
      {101, "capFormCaption", "Mail Information"},
      {102, "capCurrentMail", "Current Mail"},
      {103, "capMailCount", "Mail Count"},
      {104, "capMailSubject", "Mail Subject"},
      {105, "capMailProgress", "Mail Progress"},
      {106, "capMessage", "Message"},
      {107, "capCancel", "Cancel"},
      {108, "errNoMsgAvail", "No Message Availiable"},
      {109, "errIndexOutOfMsgBound", "Index of out Message Bound"},
      {110, "errCannotCallSendMailWhileInRecvAllMails", "SendMail cannot be called while RecvMails Called"},
      {111, "errAlreadyInSendMailCall", "Already In SendMail Call"},
      {112, "errCannotCallRecvAllMailsWhileInSendMail", "RecvMails cannot be called while SendMail Called"},
      {113, "errAlreadyInRecvAllMails", "Already In RecvMails Call. Try again later"},
      {114, "msgSuccDisconnect", "Succeeded to Disconnct"},
      {115, "msgConnectingSMTPServer", "Connecting to SMTP Server"},
      {116, "msgSuccConnectSMTPServer", "Succeeded in Connecting SMTP Server"},
      {117, "msgFailedConnectSMTPServer", "Failed to Connect SMTP Server"},
      {118, "msgSendingMail", "Sending Mail"},
      {119, "msgSuccSendMail", "Succeeded in Sending Mail"},
      {120, "msgFailedSendMail", "Failed to Send Mail"},
      {121, "msgConnectingPOP3Server", "Connecting to POP3 Server"},
      {122, "msgSuccConnectPOP3Server", "Succeeded in Connecting SMTP Server"},
      {123, "msgFailedConnectPOP3Server", "Failed to Connect POP3 Server"},
      {124, "msgAuthenticating", "Authenticating in Progress"},
      {125, "msgSuccAuthenticate", "Succeeded in Authenticating"},
      {126, "msgFailedAuthenticate", "Failed to Authenticate"},
      {127, "msgGettingInfo", "Getting Information"},
      {128, "msgSuccGetInfo", "Succeeded in Getting Inforamtion"},
      {129, "msgFailedGetInfo", "Failed to Get Information"},
      {130, "msgReceiving", "Receiving Mails"},
      {131, "msgSuccReceive", "Succeeded in Receiving Mails"},
      {132, "msgFailedReceive", "Failed to Receive Mails"},
      {133, "msgDeleting", "Deleting Mails"},
      {134, "msgSuccDelete", "Succeeded in Delete Mails"},
      {135, "msgFailedDelete", "Failed to Delete Mails"},
      {136, "msgCallInProgress", "%s Call Still in Progress, Try to Call %s Later"},
  };
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}

const qxfw::TMessageSectionRegistrar registrar("QXMail", kQXMailSection, ListRows);

} // namespace

std::string TQXMail::Text(int Id) { return qxfw::MsgText(kQXMailSection, Id); }

std::vector<std::string> TQXMail::AddressList(const std::string& Text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= Text.size()) {
    size_t e = Text.find(';', start);
    if (e == std::string::npos) e = Text.size();
    std::string piece = Trim(Text.substr(start, e - start));
    if (!piece.empty()) out.push_back(piece);
    start = e + 1;
  }
  return out;
}

TQXMail::TQXMail(TComponent* AOwner)
    : TComponent(AOwner),
      FToAddress(std::make_unique<TStringList>()),
      FAttachFiles(std::make_unique<TStringList>()),
      FLines(std::make_unique<TStringList>()) {}

TQXMail::~TQXMail() = default;

void TQXMail::ShowError(const std::string& Text) {
  if (!Text.empty()) qxfw::ShowError(Text);
}

void TQXMail::SetStatus(int Code) {
  if (Code == FStatus) return;
  FStatus = Code;
  StatusChanged(Code);
}

void TQXMail::BusyCheck(const char* Requested) {
  const char* running = nullptr;
  if (FReceiving) running = "RecvAllMails";
  if (FSending) running = "SendMail";
  if (FHeader) running = "GetHeader";
  if (FCount) running = "GetMailCount";
  if (FDelete) running = "DeleteAllMails";
  if (running)
    throw Exception(qxfw::FormatMessage(kQXMailSection, 136, {std::string(running), std::string(Requested)}));
}

void TQXMail::Cancel() {
  if (FSending || FReceiving) FCancel = true;
}

void TQXMail::SupplyBodyLine(TObject*, int32_t LineNum, std::string& MsgLine, bool& More) {
  if (LineNum > FLines->Count()) {
    More = false;
    return;
  }
  MsgLine = FLines->Strings(LineNum - 1);
}

bool TQXMail::SendMail() {
  BusyCheck("SendMail");
  // Values that would break a command or header line are refused before connecting.
  std::vector<std::string> values = {FFromAddress, FCC, FBCC, FSubject};
  for (int i = 0; i < FToAddress->Count(); ++i) values.push_back(FToAddress->Strings(i));
  for (const std::string& v : values)
    if (HasLineBreak(v)) {
      ShowError(kLineBreakRefusal);
      return false;
    }
  bool result = false;
  FSmtp = new TQXSyncSmtpCli(this);
  FSending = true;
  struct Cleanup {
    TQXMail* m;
    ~Cleanup() {
      m->FSmtp->OnGetData = nullptr;
      m->FSmtp->SyncAbort();
      m->SetStatus(1);
      m->SetStatus(0);
      m->FSending = false;
      m->FSmtp->Free();
      m->FSmtp = nullptr;
    }
  } cleanup{this};
  TQXSyncSmtpCli& c = *FSmtp;
  c.Host = FSmtpServer;
  c.Port = std::to_string(SmtpPort);
  c.HdrFrom = FFromAddress;
  std::string to;
  auto rcpt = std::make_unique<TStringList>();
  for (int i = 0; i < FToAddress->Count(); ++i) {
    std::string a = Trim(FToAddress->Strings(i));
    if (a.empty()) continue; // a blank entry is no recipient
    to += (to.empty() ? "" : ", ") + a;
    rcpt->Add(a);
  }
  c.HdrTo = to;
  std::string cc;
  for (auto& a : AddressList(FCC)) {
    cc += (cc.empty() ? "" : ", ") + a;
    rcpt->Add(a);
  }
  for (auto& a : AddressList(FBCC)) rcpt->Add(a); // envelope only
  c.HdrCc = cc;
  c.HdrSubject = FSubject;
  c.SetEmailFiles(FAttachFiles.get());
  c.FromName = FFromAddress;
  c.SetRcptName(rcpt.get());
  FCancel = false;
  c.Timeout = 600;
  SetStatus(2);
  if (!c.SyncConnect()) {
    SetStatus(4);
    ShowError(c.SyncErrorText);
    return false;
  }
  if (FCancel) return false;
  SetStatus(3);
  SetStatus(5);
  if (!c.SyncHelo()) {
    SetStatus(7);
    ShowError(c.SyncErrorText);
    return false;
  }
  if (FCancel) return false;
  if (!c.SyncMailFrom()) {
    SetStatus(4);
    ShowError(c.SyncErrorText);
    return false;
  }
  if (FCancel) return false;
  if (!c.SyncRcptTo()) {
    SetStatus(4);
    ShowError(c.SyncErrorText);
    return false;
  }
  if (FCancel) return false;
  c.OnGetData = TSmtpGetDataEvent::Bind<&TQXMail::SupplyBodyLine>(this);
  c.Timeout = 10000;
  if (!c.SyncData()) {
    SetStatus(4);
    ShowError(c.SyncErrorText);
    return false;
  }
  // The server has taken the message: a failing QUIT changes nothing (a
  // retry would send the mail twice).
  c.Timeout = 600;
  c.SyncQuit();
  result = true;
  if (OnAfterSend) OnAfterSend(this);
  return result;
}

QX_BEGIN_CLASS(TQXMail, "QXMail")
b.Property("FromAddress", &TQXMail::FromAddress, &TQXMail::SetFromAddress);
b.Property("ToAddress", &TQXMail::ToAddress, &TQXMail::SetToAddress);
b.Property("CC", &TQXMail::CC, &TQXMail::SetCC);
b.Property("BCC", &TQXMail::BCC, &TQXMail::SetBCC);
b.Property("Subject", &TQXMail::Subject, &TQXMail::SetSubject);
b.Property("SmtpServer", &TQXMail::SmtpServer, &TQXMail::SetSmtpServer);
b.Property("AttachFiles", &TQXMail::AttachFiles, &TQXMail::SetAttachFiles);
b.Property("Lines", &TQXMail::Lines, &TQXMail::SetLines);
b.Property("Pop3Account", &TQXMail::Pop3Account, &TQXMail::SetPop3Account);
b.Property("SaveDir", &TQXMail::SaveDir, &TQXMail::SetSaveDir);
b.Property("DisplayStatus", &TQXMail::DisplayStatus, &TQXMail::SetDisplayStatus).Default(true);
b.Property("OnAfterRecv", &TQXMail::OnAfterRecv);
b.Property("OnAfterSend", &TQXMail::OnAfterSend);
QX_END_CLASS(TQXMail)
