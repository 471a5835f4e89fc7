// TQXMail: the mail component.
#include "comm/qxmail.h"

#include "comm/qxmailstatus.h"
#include "comm/qxmime.h"
#include "comm/qxpopclient.h"
#include "comm/qxsmtp.h"
#include "comm/secret.h"
#include "rtl/filer.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qx/fileio.h"
#include "rtl/sysutils.h"

namespace {

// Sends one message over SMTP and receives, previews, counts or deletes messages over POP3, in
// calls that return when the dialogue has ended. Such a call passes BusyCheck, creates its own
// client, walks through the Sync steps while reporting status codes, and leaves through a local
// Cleanup object that frees the client and closes the status window. Receive writes messages to
// files and notes their paths in FSavedFiles; SetMessageIndex reads one back, so a receive must
// come first. FLines has three uses: the body to send, the buffer of a download and the text of
// the selected message.
void ListRows(const qxfw::TAddMessageRow& add) {
  // SetStatus finds its text at 113 plus the status code, so rows 114 to 135 must keep their
  // order: code 2 is row 115, code 22 is row 135.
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

// ListRows has no direct caller here; the constructor of this static object receives it during
// static initialization.
const qxfw::TMessageSectionRegistrar registrar("QXMail", kQXMailSection, ListRows);

} // namespace

// Needs no instance, which lets the status window label itself before it is tied to a component.
std::string TQXMail::Text(int Id) { return qxfw::MsgText(kQXMailSection, Id); }

// Splits at semicolons, trims the pieces and drops blank ones: "a; ;b" gives "a" and "b", and an
// empty text gives an empty list.
std::vector<std::string> TQXMail::AddressList(const std::string& Text) {
  std::vector<std::string> out;
  size_t start = 0;
  // With <= a text ending in ';' gets one more round, whose empty piece is dropped; start then
  // passes the size and the loop ends.
  while (start <= Text.size()) {
    size_t e = Text.find(';', start);
    if (e == std::string::npos) e = Text.size();
    std::string piece = Trim(Text.substr(start, e - start));
    if (!piece.empty()) out.push_back(piece);
    start = e + 1;
  }
  return out;
}

// The component owns these lists and its accessors hand out plain pointers into them. FEmpty is
// what the attachment accessors return when there is nothing to show.
TQXMail::TQXMail(TComponent* AOwner)
    : TComponent(AOwner),
      FToAddress(std::make_unique<TStringList>()),
      FAttachFiles(std::make_unique<TStringList>()),
      FLines(std::make_unique<TStringList>()),
      FTitles(std::make_unique<TStringList>()),
      FEmpty(std::make_unique<TStringList>()) {}

TQXMail::~TQXMail() = default;

// Streams the password in protected form under its own entry, and writes that entry only when a
// password is set.
void TQXMail::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "Password",
      [this](TReader* R) {
        std::string stored = R->ReadString(), clear;
        // A stored value that cannot be revealed leaves FPassword as it was.
        if (qx::comm::RevealSecret(stored, clear)) FPassword = clear;
      },
      [this](TWriter* W) { W->WriteString(qx::comm::ProtectSecret(FPassword)); }, !FPassword.empty());
}

// A POP3 wait stopped by the user ends with an empty SyncErrorText, so a cancelled call shows no
// error box.
void TQXMail::ShowError(const std::string& Text) {
  if (!Text.empty()) qxfw::ShowError(Text);
}

// Repeating the current code does nothing, so StatusChanged runs on real changes only. Code 0
// stands for idle and clears the caption.
void TQXMail::SetStatus(int Code) {
  if (Code == FStatus) return;
  // The window is global and may belong to another mail component, hence the check of its Mail.
  if (MessageForm && MessageForm->Mail == this) MessageForm->P5->SetCaption(Code ? Text(113 + Code) : std::string());
  FStatus = Code;
  StatusChanged(Code);
}

// Throws when an operation of this component is still running. The Sync calls keep an event loop
// going while they wait, so a click or timer can call in here in the middle of another operation.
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

// Sets two flags for two moments: AbortRequested breaks the wait in progress, FCancel is tested
// between steps. Both are needed, because a POP3 wait resets AbortRequested when it begins.
void TQXMail::RequestStop() {
  FCancel = true;
  if (FSending && FSmtp)
    FSmtp->AbortRequested = true;
  else if (FPop3)
    FPop3->AbortRequested = true;
}

// Does nothing if a window already exists, even one of another component. The owner form is
// disabled so that the user cannot work in it while the call runs.
void TQXMail::OpenStatusWindow(bool Compact) {
  if (!FDisplayStatus || MessageForm) return;
  MessageForm = new TMessageForm(Application);
  MessageForm->Mail = this;
  if (Compact) MessageForm->CompactLayout();
  MessageForm->Show();
  MessageForm->BringToFront();
  if (auto* f = dynamic_cast<TCustomForm*>(Owner())) f->SetEnabled(false);
}

// Acts only for the component that opened the window, and undoes the disabling of the owner form.
void TQXMail::CloseStatusWindow() {
  if (!MessageForm || MessageForm->Mail != this) return;
  if (auto* f = dynamic_cast<TCustomForm*>(Owner())) f->SetEnabled(true);
  TMessageForm* w = MessageForm;
  // Cleared before Free, so code that runs during the destruction does not find the dying window.
  MessageForm = nullptr;
  w->Free();
}

// Milder than RequestStop: the wait in progress goes on, and the call ends at its next test of
// FCancel.
void TQXMail::Cancel() {
  if (FSending || FReceiving) FCancel = true;
}

// Line numbers count from 1. With two lines in FLines, calls 1 and 2 deliver them and call 3
// clears More, which ends the body; an empty FLines ends it at the first call.
void TQXMail::SupplyBodyLine(TObject*, int32_t LineNum, std::string& MsgLine, bool& More) {
  if (LineNum > FLines->Count()) {
    More = false;
    return;
  }
  MsgLine = FLines->Strings(LineNum - 1);
}

// Answers true only after the server has accepted the message data. The steps follow the order
// SMTP demands: greeting, sender, recipients, data.
bool TQXMail::SendMail() {
  BusyCheck("SendMail");
  // Values that would break a command or header line are refused before connecting.
  std::vector<std::string> values = {FFromAddress, FCC, FBCC, FSubject};
  for (int i = 0; i < FToAddress->Count(); ++i) values.push_back(FToAddress->Strings(i));
  for (const std::string& v : values)
    if (HasLineBreak(v)) {
      // This exit comes before the client and the cleanup object exist, so no status change or
      // window appears.
      ShowError(kLineBreakRefusal);
      return false;
    }
  bool result = false;
  FSmtp = new TQXSyncSmtpCli(this);
  OpenStatusWindow(false);
  if (MessageForm) {
    MessageForm->P1->SetCaption(Text(118));
    MessageForm->P2->SetCaption("1");
    MessageForm->P3->SetCaption(FSubject);
    MessageForm->P4->SetCaption("0%");
  }
  FSending = true;
  // Runs on every way out below, exceptions included. The status codes go out before the window
  // closes, since SetStatus writes into it, and FSmtp is freed last because the earlier steps use
  // it.
  struct Cleanup {
    TQXMail* m;
    ~Cleanup() {
      // Unhooked first, so that the abort cannot ask for further body lines.
      m->FSmtp->OnGetData = nullptr;
      m->FSmtp->SyncAbort();
      m->SetStatus(1);
      m->SetStatus(0);
      m->CloseStatusWindow();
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
  // Builds the visible To line and the envelope list side by side: "a", " " and "b" give "a, b"
  // and two recipients.
  for (int i = 0; i < FToAddress->Count(); ++i) {
    std::string a = Trim(FToAddress->Strings(i));
    if (a.empty()) continue; // a blank entry is no recipient
    to += (to.empty() ? "" : ", ") + a;
    rcpt->Add(a);
  }
  c.HdrTo = to;
  std::string cc;
  // ToAddress is a list, but CC and BCC are single strings with semicolons between the addresses.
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
  // A stop left over from an earlier call must not end this one.
  FCancel = false;
  c.Timeout = 600;
  SetStatus(2);
  if (!c.SyncConnect()) {
    SetStatus(4);
    ShowError(c.SyncErrorText);
    return false;
  }
  // A cancelled send returns without an error box; the cleanup drops the connection.
  if (FCancel) return false;
  // Code 3 reports the finished connect and code 5 the start of sending. StatusChanged sees both,
  // though the window goes straight on to the second text.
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
  // The whole message goes out within this one wait, so it gets a larger limit than the short
  // commands.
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
  // FSending is still set here, so a handler that starts another mail operation on this component
  // gets the BusyCheck exception.
  if (OnAfterSend) OnAfterSend(this);
  return result;
}

// ---- receiving ------------------------------------------------------------------

void TQXMail::ClearAttachmentLists() {
  FAttachNames.clear();
  FAttachPaths.clear();
}

// Minus one means nothing has been received, as distinct from 0 for an empty mailbox;
// SetMessageIndex refuses both. Files already written stay on disk.
void TQXMail::ResetReceived() {
  FMessageIndex = FMessageCount = -1;
  FSavedFiles.clear();
  FMsgNumbers.clear();
  FLines->Clear();
  FTitles->Clear();
  FMailToAddr.clear();
  FMailDate.clear();
  ClearAttachmentLists();
}

// Takes the message number from one LIST line: "3 1200" adds 3. A line without a number, or with
// nothing behind it, is skipped.
void TQXMail::CollectMessageNumber(TObject*) {
  const std::string& s = FPop3->LastResponse();
  size_t i = s.find_first_of("0123456789");
  if (i == std::string::npos || !FCollect) return;
  int32_t n = ParseDecimal(s.substr(i));
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (Trim(s.substr(i)).empty()) return;
  FCollect->push_back(n);
}

// Appends to FLines, which fetch therefore empties before each message. The client has already
// removed the extra leading dot.
void TQXMail::CollectMessageLine(TObject*) { FLines->Add(FPop3->LastResponse()); }

// Flag is the busy field of the calling operation. Its address also picks the layout: only
// GetMailCount passes FCount and gets the compact window. Each call must be paired with EndPop3 on
// the same flag.
TQXSyncPop3Cli* TQXMail::StartPop3(bool& Flag) {
  FPop3 = new TQXSyncPop3Cli(this);
  OpenStatusWindow(&Flag == &FCount);
  Flag = true;
  // Splits at the first '@': "u@h" gives user "u" and host "h". With either side missing, the
  // fresh client gets neither name nor host.
  size_t at = FPop3Account.find('@');
  if (at != std::string::npos && at > 0 && at + 1 < FPop3Account.size()) {
    FPop3->UserName = FPop3Account.substr(0, at);
    FPop3->Host = FPop3Account.substr(at + 1);
  }
  FPop3->Port = std::to_string(Pop3Port);
  FPop3->SetPassWord(FPassword);
  FCancel = false;
  return FPop3;
}

// Ends the session, whatever its state, and lowers the flag last but for the client itself.
// FCollect must be cleared because it can point to a local list of the caller.
void TQXMail::EndPop3(bool& Flag) {
  FPop3->SyncAbort();
  SetStatus(1);
  SetStatus(0);
  CloseStatusWindow();
  FPop3->OnListLine = nullptr;
  FPop3->OnMessageLine = nullptr;
  Flag = false;
  FPop3->Free();
  FPop3 = nullptr;
  FCollect = nullptr;
}

bool TQXMail::RecvAllMails(int32_t Index) { return Receive(Index, false); }
bool TQXMail::GetHeader(int32_t Index) { return Receive(Index, true); }

// Does the work of RecvAllMails and GetHeader, which differ in the flag, the command (RETR or TOP)
// and whether parts are stored. A failure answers false and empties the results.
bool TQXMail::Receive(int32_t Index, bool Headers) {
  BusyCheck(Headers ? "GetHeader" : "RecvAllMails");
  // Comes after BusyCheck, so a refused call leaves the earlier results alone.
  ResetReceived();
  bool& flag = Headers ? FHeader : FReceiving;
  TQXSyncPop3Cli& c = *StartPop3(flag);
  struct Cleanup {
    TQXMail* m;
    bool& flag;
    ~Cleanup() { m->EndPop3(flag); }
  } cleanup{this, flag};
  c.Timeout = 600;
  // Clears partial results before the error box appears. The client still exists here, since the
  // cleanup runs only when Receive returns.
  auto failed = [&](int Status) {
    ResetReceived();
    SetStatus(Status);
    ShowError(c.SyncErrorText);
    return false;
  };
  SetStatus(8);
  if (!c.SyncConnect()) return failed(10);
  if (FCancel) return ResetReceived(), false;
  SetStatus(11);
  // If the user stops during USER, PASS is not sent and this test stays false, so the next line
  // leaves without an error box.
  if (!c.SyncUser() || (!FCancel && !c.SyncPass())) return failed(13);
  if (FCancel) return ResetReceived(), false;
  SetStatus(14);
  if (!c.SyncStat()) return failed(16);
  FMessageCount = c.MsgCount();
  std::string folder = MailFolder(FSaveDir);
  // An empty mailbox is a success: the event still fires, and the count stays 0.
  if (FMessageCount == 0) {
    if (Headers) SetStatus(17);
    if (OnAfterRecv) OnAfterRecv(this);
    return true;
  }
  if (FCancel) return ResetReceived(), false;
  FCollect = &FMsgNumbers;
  c.OnListLine = TNotifyEvent::Bind<&TQXMail::CollectMessageNumber>(this);
  // Zero makes the client send LIST without an argument, which returns a line for every message.
  c.MsgNum = 0;
  // TOP with 0 lines brings the header alone.
  if (Headers) c.MsgLines = 0;
  if (!c.SyncList()) return failed(16);
  if (FCancel) return ResetReceived(), false;
  SetStatus(17);
  c.OnMessageLine = TNotifyEvent::Bind<&TQXMail::CollectMessageLine>(this);
  // Position is the slot in the result lists and part of the file name; Number is what the server
  // is asked for. Each message adds one entry to FSavedFiles, and a full receive also one to each
  // attachment list, which keeps the indexes aligned.
  auto fetch = [&](int32_t Position, int32_t Number, bool AllParts) {
    FMessageIndex = Position;
    c.MsgNum = Number;
    FLines->Clear();
    bool ok = Headers ? c.SyncTop() : c.SyncRetr();
    if (!ok) return false;
    std::vector<std::string> lines;
    for (int i = 0; i < FLines->Count(); ++i) lines.push_back(FLines->Strings(i));
    std::string text;
    for (auto& l : lines) text += l + "\r\n";
    FSavedFiles.push_back(StoreNewFile(folder, Headers ? "Hdr" : "MSG", Position, "", text));
    if (Headers) {
      FLines->Clear();
      return true;
    }
    TMailParts parts;
    ParseMessage(lines, parts);
    // When the whole mailbox is fetched only attachments become files of their own; a single
    // message has all its parts stored.
    if (!AllParts)
      parts.erase(std::remove_if(parts.begin(), parts.end(), [](auto& P) { return !P->IsAttachment; }), parts.end());
    auto names = std::make_unique<TStringList>(), paths = std::make_unique<TStringList>();
    for (size_t k = 0; k < parts.size(); ++k) {
      char att[16];
      // The first stored part gets "ATT0001". The modulo keeps four digits, which fit the buffer.
      std::snprintf(att, sizeof att, "ATT%04d", int(k + 1) % 10000);
      std::string bytes;
      // The path is left empty because the file name is known only after StoreNewFile has found a
      // free one.
      DecodePart(*parts[k], bytes, "");
      parts[k]->SavedPath = StoreNewFile(folder, "MSG", Position, att, bytes);
      if (parts[k]->IsAttachment) {
        names->Add(parts[k]->FileName);
        paths->Add(parts[k]->SavedPath);
      }
    }
    FAttachNames.push_back(std::move(names));
    FAttachPaths.push_back(std::move(paths));
    return true;
  };
  // Index counts from 1 within the LIST result: with numbers 2 and 5, Index 2 fetches message 5.
  // It is stored in slot 1, so SetMessageIndex then accepts only 1.
  if (Index > 0) {
    if (int32_t(FMsgNumbers.size()) < Index) throw Exception(Text(109));
    if (!fetch(1, FMsgNumbers[size_t(Index - 1)], true)) return failed(19);
    FMessageIndex = -1;
    FMessageCount = 1;
  } else {
    int32_t count = FMessageCount;
    for (int32_t k = 1; k <= count; ++k) {
      if (!fetch(k, Headers ? FMsgNumbers[size_t(k - 1)] : k, false)) return failed(19);
      // A stop at this point keeps the messages stored so far, unlike the earlier exits, which
      // empty the results.
      if (FCancel) {
        if (Headers) FMessageCount = k;
        return false;
      }
    }
    FMessageIndex = -1;
  }
  // Every message is stored: a failing QUIT changes nothing.
  c.SyncQuit();
  if (OnAfterRecv) OnAfterRecv(this);
  return true;
}

// Logs in, asks STAT for the count and quits. Failures come as exceptions, because the return
// value is the count itself.
int32_t TQXMail::GetMailCount() {
  BusyCheck("GetMailCount");
  TQXSyncPop3Cli& c = *StartPop3(FCount);
  struct Cleanup {
    TQXMail* m;
    ~Cleanup() { m->EndPop3(m->FCount); }
  } cleanup{this};
  c.Timeout = 600;
  SetStatus(8);
  if (!c.SyncConnect()) {
    SetStatus(10);
    throw Exception(c.SyncErrorText);
  }
  SetStatus(11);
  if (!c.SyncUser() || !c.SyncPass()) {
    SetStatus(13);
    throw Exception(c.SyncErrorText);
  }
  SetStatus(14);
  if (!c.SyncStat()) {
    SetStatus(16);
    throw Exception(c.SyncErrorText);
  }
  int32_t result = c.MsgCount();
  c.SyncQuit();
  return result;
}

// A positive Index deletes that one entry of the LIST result; zero or less deletes them all.
bool TQXMail::DeleteAllMails(int32_t Index) {
  BusyCheck("DeleteAllMails");
  TQXSyncPop3Cli& c = *StartPop3(FDelete);
  // Declared before cleanup and so destroyed after it: FCollect points here until EndPop3 clears
  // it.
  std::vector<int32_t> list;
  struct Cleanup {
    TQXMail* m;
    ~Cleanup() { m->EndPop3(m->FDelete); }
  } cleanup{this};
  c.Timeout = 600;
  SetStatus(8);
  if (!c.SyncConnect()) {
    SetStatus(10);
    ShowError(c.SyncErrorText);
    return false;
  }
  SetStatus(11);
  if (!c.SyncUser() || !c.SyncPass()) {
    SetStatus(13);
    ShowError(c.SyncErrorText);
    return false;
  }
  SetStatus(14);
  SetStatus(20);
  FCollect = &list;
  c.OnListLine = TNotifyEvent::Bind<&TQXMail::CollectMessageNumber>(this);
  c.MsgNum = 0;
  if (!c.SyncList()) {
    ShowError(c.SyncErrorText);
    return false;
  }
  std::vector<int32_t> targets;
  if (Index > 0) {
    if (Index > int32_t(list.size())) {
      // Nothing was deleted: the call fails (the session still ends with QUIT).
      ShowError("Index of out Bound");
      c.SyncQuit();
      return false;
    }
    targets.push_back(list[size_t(Index - 1)]);
  } else {
    targets = list;
  }
  for (int32_t n : targets) {
    c.MsgNum = n;
    // Leaving without QUIT means the server removes nothing, not even messages marked earlier in
    // this session.
    if (!c.SyncDele()) {
      SetStatus(22);
      ShowError(c.SyncErrorText);
      return false;
    }
  }
  return c.SyncQuit(); // the server removes the marked messages on QUIT
}

// Makes a received message the current one by reading its stored file again. Index counts from 1
// up to FMessageCount.
void TQXMail::SetMessageIndex(int32_t Index) {
  if (FMessageCount == -1 || FMessageCount == 0) throw Exception(Text(108));
  if (Index < 1 || Index > FMessageCount) throw Exception(Text(109));
  FLines->Clear();
  FTitles->Clear();
  FMailToAddr.clear();
  FMailDate.clear();
  FMessageIndex = Index;
  // The count comes from the server, so a receive that was stopped early can hold fewer files than
  // it says.
  if (size_t(Index) > FSavedFiles.size()) throw Exception(Text(109));
  qx::fileio::File f;
  const std::string& name = FSavedFiles[size_t(Index - 1)];
  if (!qx::fileio::Open(f, name, qx::fileio::Access::Read)) throw Exception("Cannot open '" + name + "'");
  int64_t size = qx::fileio::Size(f);
  // A negative size means failure; it is raised to 0 so that the string can be built before the
  // next line throws.
  std::string bytes(size_t(std::max<int64_t>(size, 0)), '\0');
  if (size < 0 || !qx::fileio::ReadExact(f, bytes.data(), bytes.size())) throw Exception("Cannot read '" + name + "'");
  std::vector<std::string> lines = SplitMailLines(bytes);
  size_t i = 0;
  for (; i < lines.size() && !Trim(lines[i]).empty(); ++i) FTitles->Add(lines[i]);
  // Skips the blank line behind the header. Without one, bodyStart lies past the end and the last
  // loop adds nothing.
  size_t bodyStart = i + 1;
  for (int k = 0; k < FTitles->Count(); ++k) {
    const std::string& l = FTitles->Strings(k);
    size_t colon = l.find(':');
    std::string field = UpperCase(Trim(l.substr(0, colon)));
    std::string value = colon == std::string::npos ? std::string() : Trim(l.substr(colon + 1));
    // The last of several equal fields wins. Subject, sender and CC go into the same members
    // SendMail reads, so selecting a message replaces what was set for sending.
    if (field == "SUBJECT") FSubject = value;
    if (field == "FROM") FFromAddress = value;
    if (field == "TO") FMailToAddr = value;
    if (field == "CC") FCC = value;
    if (field == "DATE") FMailDate = value;
  }
  TMailParts parts;
  ParseMessage(lines, parts);
  // The first plain text part becomes the shown text. A message without one, or one that
  // ParseMessage does not split, shows its raw body lines.
  for (auto& p : parts)
    if (UpperCase(Trim(p->ContentType)) == "TEXT/PLAIN") {
      std::string text;
      DecodePart(*p, text, "");
      for (auto& l : SplitMailLines(text)) FLines->Add(l);
      return;
    }
  for (size_t k = bodyStart; k < lines.size(); ++k) FLines->Add(lines[k]);
}

// The list returned stays owned by the component and is gone after the next receive. FEmpty is
// cleared first, since a caller may have added to it.
TStrings* TQXMail::AttachmentNames() {
  FEmpty->Clear();
  if (FMessageIndex < 1 || size_t(FMessageIndex) > FAttachNames.size()) return FEmpty.get();
  return FAttachNames[size_t(FMessageIndex - 1)].get();
}

// Entry for entry in step with AttachmentNames, because fetch fills both lists together.
TStrings* TQXMail::AttachmentPaths() {
  FEmpty->Clear();
  if (FMessageIndex < 1 || size_t(FMessageIndex) > FAttachPaths.size()) return FEmpty.get();
  return FAttachPaths[size_t(FMessageIndex - 1)].get();
}

// The password is not among these properties; DefineProperties streams it in protected form.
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
