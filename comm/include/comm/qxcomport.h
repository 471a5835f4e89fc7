// The serial port: TComPort (settings and the open port), TComThread (the
// watcher that hands arrivals to the main thread) and the component TQXComPort
// with the line transfer between two ports.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "host/qxmacobj.h"
#include "rtl/classes.h"
#include "ui/messages.h"

namespace qx::serial {
class Waiter;
}
class TTimer;
class TComPort;

constexpr int kQXComportSection = 115;
// The baud-rate table, index 0 to 13.
extern const int32_t kComBaudRates[14];

// One background thread per open port: waits for device events and hands the
// arrival of bytes and the emptying of the output queue to the main thread.
class TComThread {
 public:
  TComThread(TComPort* Port, int Handle);
  ~TComThread(); // stops and joins, also while a hand-over is pending
  void Written();
  // Main thread: the posted hand-overs.
  void DataArrive();
  void OutQueEmpty();

 private:
  void Execute();
  void WndProc(TMessage& Message);
  TComPort* FPort;
  std::unique_ptr<qx::serial::Waiter> FWaiter;
  HWND FWindow = 0;
  std::thread FThread;
};

class TComPort : public TPersistent {
  QX_CLASS(TComPort, TPersistent)
  TComPort();
  ~TComPort() override;
  void Assign(TPersistent* Source) override;

  int32_t ComPort() const { return FComPort; }
  void SetComPort(int32_t V);
  int32_t BaudRate() const;
  void SetBaudRate(int32_t V);
  int32_t BaudIndex() const { return FBaudIndex; }
  int32_t Parity() const { return FParity; }
  void SetParity(int32_t V);
  int32_t DataLen() const { return FDataLen; }
  void SetDataLen(int32_t V);
  int32_t StopBits() const { return FStopBits; }
  void SetStopBits(int32_t V);
  int32_t InQueueSize() const { return FInQueueSize; }
  void SetInQueueSize(int32_t V);
  int32_t OutQueueSize() const { return FOutQueueSize; }
  void SetOutQueueSize(int32_t V);
  int32_t MaxSendTime = 5000;
  int32_t MaxRecTime = 1;
  int32_t GetMaxSendTime() const { return MaxSendTime; }
  void SetMaxSendTime(int32_t V) { MaxSendTime = V; }
  int32_t GetMaxRecTime() const { return MaxRecTime; }
  void SetMaxRecTime(int32_t V) { MaxRecTime = V; }
  TNotifyEvent OnDataArrive, OnOutQueEmpty, OnTimeOut;

  bool Active() const { return FActive; }
  int32_t LastCode() const { return FLastCode; }
  int Handle() const { return FHandle; }
  std::string DeviceName() const;
  void SetActive(bool V);
  void Open();
  void Close();
  void Reset();
  void Cancel() { FCancel = true; }

  // Raw operations.
  int32_t ReadBuffer(void* Buffer, int32_t Count, int32_t Time);
  int32_t Read(void* Buffer, int32_t Count);
  int32_t WriteBuffer(const void* Buffer, int32_t Count, int32_t Time);
  int32_t Write(const void* Buffer, int32_t Count) { return WriteBuffer(Buffer, Count, MaxSendTime); }
  bool WaitString(const std::string& Text, int32_t Time);
  bool WaitString(const std::string& Text) { return WaitString(Text, MaxRecTime); }
  int32_t WriteString(const std::string& Text, int32_t Time);
  uint8_t ReadChar();
  int32_t WriteChar(uint8_t C) { return Write(&C, 1); }

  // Guarded operations.
  int32_t ComRecs(void* Buffer, int32_t Count);
  int32_t ComSends(const void* Buffer, int32_t Count);
  int32_t ComRecsInTime(void* Buffer, int32_t Count, int32_t Time);
  int32_t ComSendsInTime(const void* Buffer, int32_t Count, int32_t Time);
  bool WaitStrInTime(const std::string& Text, int32_t Time);
  bool WaitStr(const std::string& Text);
  int32_t SendStrInTime(const std::string& Text, int32_t Time);
  int32_t SendStr(const std::string& Text);
  int32_t SendChar(uint8_t C);
  int32_t GetChar();

  void ClearInQueue();
  void ClearOutQueue();
  void DropDTR();
  int32_t InQueueCount();
  int32_t OutQueueCount();
  static std::string GetErrorMessage(int32_t Code);
  std::string ErrorMessage() const { return GetErrorMessage(FLastCode); }

  enum TDirection { dirReceive = 1, dirSend = 2, dirBoth = 3 };
  void BeginOperation(TDirection D);
  void EndOperation(TDirection D);
  void CheckTimeOut();
  bool IsStopped() const;
  bool RecBusy() const { return FRecBusy; }
  bool SendBusy() const { return FSendBusy; }
  // Raises "Com Port Already Opened" (code -3) for an open port; else clears the last code.
  void CheckClosed();

 private:
  friend class TComThread;
  template <class F>
  auto Guarded(TDirection D, F&& Body);
  void SetInRange(int32_t& Field, int32_t V, int32_t Lo, int32_t Hi, int32_t Code);
  [[noreturn]] void Refuse(int32_t Code);
  void StartTimer(int32_t Time);
  void StopTimer();
  void TimerExpired(TObject* Sender);
  void Pump();

  int32_t FComPort = 1, FBaudIndex = 6, FParity = 0, FDataLen = 7, FStopBits = 0;
  int32_t FInQueueSize = 256, FOutQueueSize = 256;
  int FHandle = -1;
  bool FActive = false;
  mutable int32_t FLastCode = 0;
  std::unique_ptr<TTimer> FTimer;
  bool FTimedOut = false, FCancel = false, FRecBusy = false, FSendBusy = false;
  bool FArriveRunning = false, FEmptyRunning = false;
  std::unique_ptr<TComThread> FThread;
};

class TQXComPort : public TComponent {
  QX_CLASS(TQXComPort, TComponent)
  explicit TQXComPort(TComponent* AOwner);
  ~TQXComPort() override;

  bool Active() const { return FConfig->Active(); }
  // Read from a stored form, true opens the port once the form is read (Loaded),
  // so that the settings stored after it are not refused.
  void SetActive(bool V);
  void Loaded() override;
  // Shows the settings dialog; refused with "Com Port Already Opened" while open.
  void SetParams();
  TComPort* Configuration() const { return FConfig.get(); }
  int32_t ComPort() const { return FConfig->ComPort(); }
  void SetComPort(int32_t V) { FConfig->SetComPort(V); }
  int32_t BaudRate() const { return FConfig->BaudRate(); }
  void SetBaudRate(int32_t V) { FConfig->SetBaudRate(V); }
  int32_t Parity() const { return FConfig->Parity(); }
  void SetParity(int32_t V) { FConfig->SetParity(V); }
  int32_t DataLen() const { return FConfig->DataLen(); }
  void SetDataLen(int32_t V) { FConfig->SetDataLen(V); }
  int32_t StopBits() const { return FConfig->StopBits(); }
  void SetStopBits(int32_t V) { FConfig->SetStopBits(V); }
  int32_t InQueueSize() const { return FConfig->InQueueSize(); }
  void SetInQueueSize(int32_t V) { FConfig->SetInQueueSize(V); }
  int32_t OutQueueSize() const { return FConfig->OutQueueSize(); }
  void SetOutQueueSize(int32_t V) { FConfig->SetOutQueueSize(V); }
  int32_t MaxSendTime() const { return FConfig->MaxSendTime; }
  void SetMaxSendTime(int32_t V) { FConfig->MaxSendTime = V; }
  int32_t MaxRecTime() const { return FConfig->MaxRecTime; }
  void SetMaxRecTime(int32_t V) { FConfig->MaxRecTime = V; }
  void SetConfiguration(TComPort* V) { FConfig->Assign(V); }
  // Command-language texts run on arrival, on the emptied send queue and on a
  // time-out; a text takes the place of the matching event.
  qxhost::TQXMacroObject* ArriveObj() const { return FArriveObj; }
  void SetArriveObj(qxhost::TQXMacroObject* V) { FArriveObj->Assign(V); }
  qxhost::TQXMacroObject* EmptyObj() const { return FEmptyObj; }
  void SetEmptyObj(qxhost::TQXMacroObject* V) { FEmptyObj->Assign(V); }
  qxhost::TQXMacroObject* TimeOutObj() const { return FTimeOutObj; }
  void SetTimeOutObj(qxhost::TQXMacroObject* V) { FTimeOutObj->Assign(V); }
  bool IsArriveObjStored() const;
  bool IsEmptyObjStored() const;
  bool IsTimeOutObjStored() const;
  TNotifyEvent OnDataArrive, OnOutQueEmpty, OnTimeOut;

  // Line transfer between two ports.
  int32_t SendStrings(TStrings* List);
  int32_t GetStrings(TStrings* List);
  void Cancel() { FConfig->Cancel(); }
  bool IsStopped() const { return FConfig->IsStopped(); }
  // The pause that ends a transfer: 50 ms, at least 20 byte times.
  int32_t GapTime();

 private:
  void DoDataArrive(TObject* Sender);
  void DoOutQueEmpty(TObject* Sender);
  void DoTimeOut(TObject* Sender);
  void HandOver(qxhost::TQXMacroObject* Code, TNotifyEvent& Event);
  std::unique_ptr<TComPort> FConfig;
  bool FStreamedActive = false;
  qxhost::TQXMacroObject *FArriveObj = nullptr, *FEmptyObj = nullptr, *FTimeOutObj = nullptr;
};

// The frames of the line transfer.
namespace qxcomframes {
std::string SendRequest();
std::string ReceiveAnswer();
std::string Begin();
std::string Ack();
std::string End();
} // namespace qxcomframes
