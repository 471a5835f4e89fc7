// The mail component: sends a message over SMTP and receives messages over
// POP3, each operation one blocking call that pumps the event loop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/filer.h"

// Declares a mail component that keeps a message, the server settings and the results of the last
// operations in one object. A program fills in the properties, calls an operation such as SendMail
// or RecvAllMails, and then reads results through getters such as MessageCount, Titles and
// SavedFiles. The protocol work belongs to two client classes, known here only by name and held as
// pointers. Descendants can follow progress and errors by overriding the protected virtual
// methods.
class TQXSyncSmtpCli;
class TQXSyncPop3Cli;

constexpr int kQXMailSection = 129;

class TQXMail : public TComponent {
  QX_CLASS(TQXMail, TComponent)
  explicit TQXMail(TComponent* AOwner);
  ~TQXMail() override;

  // Published.
  const std::string& FromAddress() const { return FFromAddress; }
  void SetFromAddress(const std::string& V) { FFromAddress = V; }
  TStrings* ToAddress() const { return FToAddress.get(); }
  // Copies the strings into the component's own list, so the caller keeps V. The list object is
  // not replaced, and a pointer got from ToAddress stays valid; AttachFiles and Lines work the
  // same way.
  void SetToAddress(TStrings* V) { FToAddress->Assign(V); }
  const std::string& CC() const { return FCC; }
  void SetCC(const std::string& V) { FCC = V; }
  const std::string& BCC() const { return FBCC; }
  void SetBCC(const std::string& V) { FBCC = V; }
  const std::string& Subject() const { return FSubject; }
  void SetSubject(const std::string& V) { FSubject = V; }
  const std::string& SmtpServer() const { return FSmtpServer; }
  void SetSmtpServer(const std::string& V) { FSmtpServer = V; }
  TStrings* AttachFiles() const { return FAttachFiles.get(); }
  void SetAttachFiles(TStrings* V) { FAttachFiles->Assign(V); }
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* V) { FLines->Assign(V); }
  // Written by programs and the inspector, never read back.
  std::string Password() const { return std::string(); }
  void SetPassword(const std::string& V) { FPassword = V; }
  // The way to get the real password. Password() gives an empty text, so copying that property
  // from one component to another would clear the password there.
  const std::string& PasswordValue() const { return FPassword; }
  const std::string& Pop3Account() const { return FPop3Account; }
  void SetPop3Account(const std::string& V) { FPop3Account = V; }
  const std::string& SaveDir() const { return FSaveDir; }
  void SetSaveDir(const std::string& V) { FSaveDir = V; }
  bool DisplayStatus() const { return FDisplayStatus; }
  void SetDisplayStatus(bool V) { FDisplayStatus = V; }
  TNotifyEvent OnAfterRecv, OnAfterSend;

  // Run-time values.
  int32_t SmtpPort = 25, Pop3Port = 110;
  int32_t MessageCount() const { return FMessageCount; }
  int32_t MessageIndex() const { return FMessageIndex; }
  int32_t Status() const { return FStatus; }
  // Null until a client has been set, so test the result before use; the same holds for
  // Pop3Client.
  TQXSyncSmtpCli* SmtpClient() const { return FSmtp; }
  TQXSyncPop3Cli* Pop3Client() const { return FPop3; }
  bool Sending() const { return FSending; }

  bool SendMail();
  bool RecvAllMails(int32_t Index);
  bool GetHeader(int32_t Index);
  int32_t GetMailCount();
  bool DeleteAllMails(int32_t Index);
  void Cancel();
  // The status window's stop button: the running step ends at once, without an error dialog.
  void RequestStop();
  void SetMessageIndex(int32_t Index);
  TStrings* AttachmentNames();
  TStrings* AttachmentPaths();
  TStrings* Titles() const { return FTitles.get(); }
  const std::string& MailToAddr() const { return FMailToAddr; }
  const std::string& MailDate() const { return FMailDate; }
  // Refers to the component's own vector, so copy it to keep the names beyond a later change or
  // the component's life.
  const std::vector<std::string>& SavedFiles() const { return FSavedFiles; }

  // Texts of section 129 (read again at the start of every operation).
  static std::string Text(int Id);
  // Splits "a; b;" into its trimmed, non-empty addresses.
  static std::vector<std::string> AddressList(const std::string& Text);

 protected:
  // The password is stored protected ("Password"); a clear value of an older form is still read.
  void DefineProperties(TFiler* Filer) override;
  // Does nothing by default, as does StatusChanged, so a descendant may override just the hooks it
  // needs.
  virtual void DisplayMessage(const std::string& Text) {}
  virtual void ShowError(const std::string& Text);
  virtual void StatusChanged(int Code) {}
  void SetStatus(int Code);
  void BusyCheck(const char* Requested);

 private:
  // The handler answers through MsgLine and More, which are references to the caller's variables.
  void SupplyBodyLine(TObject* Sender, int32_t LineNum, std::string& MsgLine, bool& More);
  void CollectMessageNumber(TObject* Sender);
  void CollectMessageLine(TObject* Sender);
  void ResetReceived();
  void OpenStatusWindow(bool Compact);
  void CloseStatusWindow();
  void ClearAttachmentLists();
  TQXSyncPop3Cli* StartPop3(bool& Flag);
  void EndPop3(bool& Flag);
  bool Receive(int32_t Index, bool Headers);

  std::unique_ptr<TStringList> FTitles, FEmpty;
  std::string FMailToAddr, FMailDate;
  std::vector<std::string> FSavedFiles;
  // Each entry owns its list: removing an entry destroys the list and leaves TStrings pointers to
  // it dangling.
  std::vector<std::unique_ptr<TStringList>> FAttachNames, FAttachPaths;
  std::vector<int32_t> FMsgNumbers;
  // Points to a vector without owning it, and is null at the start.
  std::vector<int32_t>* FCollect = nullptr;

  std::string FFromAddress, FCC, FBCC, FSubject, FSmtpServer, FPassword, FPop3Account, FSaveDir;
  std::unique_ptr<TStringList> FToAddress, FAttachFiles, FLines;
  bool FDisplayStatus = true;
  TQXSyncSmtpCli* FSmtp = nullptr;
  TQXSyncPop3Cli* FPop3 = nullptr;
  bool FSending = false, FReceiving = false, FHeader = false, FCount = false, FDelete = false;
  bool FCancel = false;
  int FStatus = 0;
  // Both start at -1, which neither a real count nor a list position can be, so 0 keeps its plain
  // meaning.
  int32_t FMessageCount = -1, FMessageIndex = -1;
};
