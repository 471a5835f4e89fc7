// TComPort, TComThread and TQXComPort: the serial port and its component.
#include "comm/qxcomport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "comm/commedit.h"
#include "comm/qxsocket.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "serial/serialport.h"
#include "ui/forms.h"
#include "ui/timer.h"

// Drives a serial port for an event-driven program and exchanges string lists over it. TComPort
// keeps the settings, whose setters refuse an open port; Open configures the device and starts a
// TComThread. Its thread waits for input or an emptied output queue and posts messages to a
// window, where the handlers run. Guarded operations admit one operation per direction, and their
// waiting loops pump messages and end on a shared timer, a cancel or program end. TQXComPort wraps
// one TComPort, passes its events to a macro or a handler, and adds an acknowledged protocol for
// lists.
const int32_t kComBaudRates[14] = {110,   300,   600,   1200,  2400,   4800,   9600,
                                   19200, 38400, 56000, 57600, 115200, 128000, 256000};

namespace {

// The ids are what Text, MessageOf and the FormatMessage calls look up, so renumbering a row means
// changing those too. Rows 11, 12 and 31 carry a %s, filled with a port number or a result code.
void ListRows(const qxfw::TAddMessageRow& add) {
  static const qxfw::TMessageRow kRows[] = {
      {11, "msgComPortOpenFailed", "Com Port:%s Open Failed"},
      {12, "msgComPortBusy", "Com Port:%s Busy"},
      {13, "msgCannotCreateEventHandle", "Cannot Create Event Handle"},
      {15, "ErrCannotOpenComPort", "Cannot Open ComPort"},
      {16, "ErrIncorrectComportNumber", "Incorrect Comport Number"},
      {17, "ErrComPortAlreadyOpened", "Com Port Already Opened"},
      {18, "ErrComportNotOpenYet", "Com Port Has Not Open Yet"},
      {19, "ErrCannotAllocateBuffer", "Can Not Allocate Buffer"},
      {20, "ErrIncorrectComConfiguration", "Incorrect Com Configuration"},
      {21, "ErrComBufferPapameterWrong", "Com Buffer Papameter Wrong"},
      {22, "ErrComNotSupportBaudrate", "Com Does Not Support Baudrate"},
      {23, "ErrComBeLocked", "Com Be Locked"},
      {24, "ErrIncorrectComParityParameter", "Incorrect Com Parity Parameter"},
      {25, "ErrIncorrectComDataLength", "Incorrect Com DataLength"},
      {26, "ErrIncorrectComStopBits", "Incorrect Com StopBits"},
      {27, "ErrIncorrectComParameters", "Incorrect Com Parameters"},
      {28, "ErrTimeOut", "TimeOut"},
      {29, "ErrReceiveError", "Receive Error"},
      {30, "ErrSendError", "Send Error"},
      {31, "ErrComErrorID", "Com Error ID:%s"},
      {32, "capBaudRate", "Baud Rate"},
      {33, "capDataLength", "DataLength"},
      {34, "capParityCheck", "Parity Check"},
      {35, "capStopBits", "Stop Bits"},
      {36, "capInQueueSize", "In Queue Size"},
      {37, "capOutQueueSize", "Out Queue Size"},
      {38, "capMaxSendTime", "Max Send Time"},
      {39, "capMaxRecTime", "Max Rec Time"},
      {40, "capComPort", "ComPort"},
      {41, "capOK", "OK"},
      {42, "capCancel", "Cancel"},
  };
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}

// An object at namespace scope, constructed during static initialization, so no explicit call
// hands over the rows.
const qxfw::TMessageSectionRegistrar registrar("QXComport", kQXComportSection, ListRows);

std::string Text(int Id) { return qxfw::MsgText(kQXComportSection, Id); }

// Message number of a result code (-1 to -17; 14 for 0, 31 for any other).
int MessageOf(int32_t Code) {
  // Indexed by -Code - 1: code -9 takes entry 8, message 22, and code -14 takes entry 13, message
  // 27. Codes -1 and -7 share message 15.
  static const int kIds[] = {15, 16, 17, 18, 19, 20, 15, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  if (Code == 0) return 14;
  if (Code <= -1 && Code >= -17) return kIds[-Code - 1];
  return 31;
}

// Private messages from the watcher thread to its own window; WndProc ignores other numbers.
constexpr UINT kArriveMsg = WM_USER + 1, kEmptyMsg = WM_USER + 2;
// Wait of a single device read or write. It is short so that the loops come back often to pump
// messages and test for a stop.
constexpr int kPortReadTime = 10;

bool AppTerminating() { return Application && Application->Terminated(); }

} // namespace

// ---- TComThread -----------------------------------------------------------

TComThread::TComThread(TComPort* Port, int Handle) : FPort(Port) {
  // Without a port or a valid handle the object stays empty: no waiter, window or thread, which
  // Written and the destructor allow for.
  if (!Port || Handle < 0) return;
  FWaiter = std::make_unique<qx::serial::Waiter>(Handle);
  if (!FWaiter->Valid()) {
    qxfw::ShowError("Can't create event handle![QXCommport]");
    FWaiter.reset();
    return;
  }
  FWindow = AllocateHWnd<TComThread, &TComThread::WndProc>(this);
  // Started last, because Execute uses the waiter and the window from its first pass.
  FThread = std::thread([this] { Execute(); });
}

// The order matters: the thread is told to stop and joined before its window goes, since Execute
// may still post to it.
TComThread::~TComThread() {
  if (FWaiter) FWaiter->Stop();
  if (FThread.joinable()) FThread.join();
  if (FWindow) DeallocateHWnd(FWindow);
}

void TComThread::Written() {
  if (FWaiter) FWaiter->Written();
}

// Runs on the watcher thread. After each post it blocks in WaitHandled until WndProc has
// acknowledged, so input that is still unread cannot fill the message queue with repeats. When
// both events come together, the arrival is handled before the empty queue is posted.
void TComThread::Execute() {
  for (;;) {
    unsigned ev = FWaiter->Wait();
    if (ev & qx::serial::Waiter::evStop) return;
    if (ev & qx::serial::Waiter::evInput) {
      PostMessage(FWindow, kArriveMsg, 0, 0);
      if (!FWaiter->WaitHandled()) return;
    }
    if (ev & qx::serial::Waiter::evOutEmpty) {
      PostMessage(FWindow, kEmptyMsg, 0, 0);
      if (!FWaiter->WaitHandled()) return;
    }
  }
}

void TComThread::WndProc(TMessage& Message) {
  if (Message.Msg != kArriveMsg && Message.Msg != kEmptyMsg) return;
  // Acknowledges on every way out of the function. Being declared outside the try block, it does
  // so after a handler's exception has been shown; without it the watcher thread would stay in
  // WaitHandled.
  struct Ack {
    qx::serial::Waiter* W;
    ~Ack() { W->Handled(); }
  } ack{FWaiter.get()};
  // A handler's exception is the application's to show; it never leaves into the event loop.
  try {
    if (Message.Msg == kArriveMsg)
      DataArrive();
    else
      OutQueEmpty();
  } catch (...) {
    if (Application) Application->HandleException(FPort);
  }
}

// Runs a port's handler unless its direction is busy or it already runs; the
// running flag is cleared also when the handler raises.
static void HandOver(TComPort* Port, bool Busy, const TNotifyEvent& Handler, bool& Running) {
  // A handler may pump messages and so meet the next notification while it still runs; the Running
  // flag drops that one instead of nesting the handler.
  if (Busy || !Handler || Running) return;
  Running = true;
  struct Clear {
    bool& R;
    ~Clear() { R = false; }
  } clear{Running};
  Handler(Port);
}

void TComThread::DataArrive() {
  // Bytes that a receive operation already read are no arrival any more.
  TComPort* p = FPort;
  // A running receive takes the bytes itself, so its arrivals are not reported. The queue is
  // looked at again here because it may have been emptied between the post and this call.
  HandOver(p, p->FRecBusy || p->InQueueCount() == 0, p->OnDataArrive, p->FArriveRunning);
}

void TComThread::OutQueEmpty() { HandOver(FPort, FPort->FSendBusy, FPort->OnOutQueEmpty, FPort->FEmptyRunning); }

// ---- TComPort: settings ---------------------------------------------------

TComPort::TComPort() : FTimer(std::make_unique<TTimer>(nullptr)) {
  // The timer rests until StartTimer sets a limit for an operation.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = TNotifyEvent::Bind<&TComPort::TimerExpired>(this);
}

// The timer goes last, because Close still pumps messages and a timer event would call
// TimerExpired, which uses it.
TComPort::~TComPort() {
  if (FActive || FThread) Close();
  FTimer.reset();
}

// The code is stored before the throw, so it can still be read after the exception has been
// caught.
void TComPort::Refuse(int32_t Code) {
  FLastCode = Code;
  throw Exception(GetErrorMessage(Code));
}

// Code -3 is "already opened". On a closed port the last code is reset, so a setter that succeeds
// leaves 0.
void TComPort::CheckClosed() {
  if (FActive) Refuse(-3);
  FLastCode = 0;
}

// The present value is accepted before the range is tested. A refused value leaves the field as it
// was: SetDataLen(9) stores code -12, throws message 25 and keeps the old length.
void TComPort::SetInRange(int32_t& Field, int32_t V, int32_t Lo, int32_t Hi, int32_t Code) {
  CheckClosed();
  if (V == Field) return;
  if (V < Lo || V > Hi) Refuse(Code);
  Field = V;
}

void TComPort::SetComPort(int32_t V) { SetInRange(FComPort, V, 1, 4, -2); }

// Reading the rate also resets the last code, although the method is const.
int32_t TComPort::BaudRate() const {
  FLastCode = 0;
  return kComBaudRates[FBaudIndex];
}

// Only rates of the table are taken, and the index is stored, not the rate: 9600 becomes index 6,
// while 14400 is refused with -9.
void TComPort::SetBaudRate(int32_t V) {
  CheckClosed();
  if (V == kComBaudRates[FBaudIndex]) return;
  auto it = std::find(std::begin(kComBaudRates), std::end(kComBaudRates), V);
  if (it == std::end(kComBaudRates)) Refuse(-9);
  FBaudIndex = int32_t(it - std::begin(kComBaudRates));
}

void TComPort::SetParity(int32_t V) { SetInRange(FParity, V, 0, 4, -11); }

void TComPort::SetDataLen(int32_t V) { SetInRange(FDataLen, V, 4, 8, -12); }

void TComPort::SetStopBits(int32_t V) { SetInRange(FStopBits, V, 0, 2, -13); }

// No range is tested, unlike the other settings, since Open does not use the queue sizes.
void TComPort::SetInQueueSize(int32_t V) {
  CheckClosed();
  FInQueueSize = V;
}

void TComPort::SetOutQueueSize(int32_t V) {
  CheckClosed();
  FOutQueueSize = V;
}

// Copies settings and time limits, but neither handlers nor the open state. The fields are written
// directly, without the closed check, so a device that is open keeps its configuration until the
// next Open. A source of another type is ignored.
void TComPort::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TComPort*>(Source);
  if (!s) return;
  FComPort = s->FComPort;
  FBaudIndex = s->FBaudIndex;
  FParity = s->FParity;
  FDataLen = s->FDataLen;
  FStopBits = s->FStopBits;
  FInQueueSize = s->FInQueueSize;
  FOutQueueSize = s->FOutQueueSize;
  MaxSendTime = s->MaxSendTime;
  MaxRecTime = s->MaxRecTime;
}

std::string TComPort::GetErrorMessage(int32_t Code) {
  int id = MessageOf(Code);
  // A code outside the table is shown by its number: 5 gives "Com Error ID:5".
  if (id == 31) return qxfw::FormatMessage(kQXComportSection, 31, {std::to_string(Code)});
  return Text(id);
}

// ---- TComPort: open and close ---------------------------------------------

std::string TComPort::DeviceName() const { return qx::serial::DeviceName(FComPort); }

void TComPort::SetActive(bool V) {
  FLastCode = 0;
  if (V == FActive) return;
  if (V)
    Open();
  else
    Close();
}

// Expects a closed port, as SetActive and Reset ensure. The code of each step is set before the
// step, so a throw leaves the matching one behind, -1 for opening and -14 for configuring; 0
// follows only when both have succeeded.
void TComPort::Open() {
  FLastCode = -1;
  int fd = qx::serial::OpenDevice(DeviceName());
  if (fd < 0) throw Exception(GetErrorMessage(-1) + " " + std::to_string(FComPort));
  // The queues of a Linux device are the driver's own: the sizes stay settings only.
  FLastCode = -14;
  if (!qx::serial::Configure(fd, kComBaudRates[FBaudIndex], FParity, FDataLen, FStopBits) ||
      !qx::serial::Purge(fd, true, true)) {
    // The device is not yet in FHandle, so Close would not release it; it has to be closed here.
    qx::serial::CloseDevice(fd);
    throw Exception(GetErrorMessage(-14));
  }
  FLastCode = 0;
  // Handle and active flag are set before the watcher starts, because its notifications lead to
  // methods that test them.
  FHandle = fd;
  FActive = true;
  FThread.reset();
  FThread = std::make_unique<TComThread>(this, FHandle);
}

// Also works on a closed port, where it just drops the watcher and resets the state.
void TComPort::Close() {
  FThread.reset(); // joins the watcher before the device is touched
  if (FActive) {
    // Written bytes leave first (bounded by MaxSendTime), then the queues are purged.
    uint64_t deadline = TickCount() + uint64_t(std::max<int32_t>(MaxSendTime, 0));
    while (qx::serial::OutQueue(FHandle) > 0 && TickCount() < deadline && !AppTerminating()) {
      Pump();
      // Sleeps a millisecond per pass, so that waiting for the queue does not take a whole
      // processor.
      usleep(1000);
    }
    qx::serial::Purge(FHandle, true, true);
    qx::serial::CloseDevice(FHandle);
  }
  FHandle = -1;
  FActive = false;
  // Makes IsStopped true for an operation that is still waiting. The flag stays set after a new
  // Open until BeginOperation clears it, and until then direct reads and writes return 0.
  FCancel = true;
}

// Applies the current settings to the device by closing and opening it; a closed port stays
// closed.
void TComPort::Reset() {
  if (!FActive) return;
  Close();
  Open();
}

// ---- TComPort: time limits and guards -------------------------------------

void TComPort::StartTimer(int32_t Time) {
  // A time of 0 or less means no limit. The port has one timer and one expiry flag, so a start
  // replaces the limit that was running.
  FTimer->SetEnabled(false);
  FTimedOut = false;
  if (Time > 0) {
    FTimer->SetInterval(uint32_t(Time));
    FTimer->SetEnabled(true);
  }
}

void TComPort::StopTimer() { FTimer->SetEnabled(false); }

// Fires once per start. The flag outlives the timer, which lets CheckTimeOut see it after the
// operation has ended.
void TComPort::TimerExpired(TObject*) {
  FTimedOut = true;
  FTimer->SetEnabled(false);
}

void TComPort::Pump() {
  if (Application) Application->ProcessMessages();
}

bool TComPort::IsStopped() const { return FTimedOut || FCancel || AppTerminating(); }

void TComPort::BeginOperation(TDirection D) {
  if (!FActive) throw Exception(qxfw::FormatMessage(kQXComportSection, 11, {std::to_string(FComPort)}));
  // Both directions are tested before any flag is set, so a refused dirBoth leaves none behind.
  // With a receive running, a send is still admitted but dirBoth is refused as busy.
  if (((D & dirReceive) && FRecBusy) || ((D & dirSend) && FSendBusy))
    throw Exception(qxfw::FormatMessage(kQXComportSection, 12, {std::to_string(FComPort)}));
  if (D & dirReceive) FRecBusy = true;
  if (D & dirSend) FSendBusy = true;
  FCancel = false;
}

void TComPort::EndOperation(TDirection D) {
  if (D & dirReceive) FRecBusy = false;
  if (D & dirSend) FSendBusy = false;
}

void TComPort::CheckTimeOut() {
  if (FTimedOut && OnTimeOut && !FCancel && !AppTerminating()) OnTimeOut(this);
}

namespace {
// One operation of a port in a direction, from its beginning to its end.
class TOperationScope {
 public:
  // When BeginOperation throws, the object was never constructed and its destructor does not run,
  // so the flags of the operation already running stay set.
  TOperationScope(TComPort* P, TComPort::TDirection D) : P(P), D(D) { P->BeginOperation(D); }
  ~TOperationScope() { P->EndOperation(D); }
  // A copy would end the operation a second time, and too early.
  TOperationScope(const TOperationScope&) = delete;
  TOperationScope& operator=(const TOperationScope&) = delete;

 private:
  TComPort* P;
  TComPort::TDirection D;
};
} // namespace

template <class F>
auto TComPort::Guarded(TDirection D, F&& Body) {
  decltype(Body()) r;
  {
    // The inner block ends the operation before CheckTimeOut, so an OnTimeOut handler can start a
    // new one on the same port without being refused as busy.
    TOperationScope operation(this, D);
    r = Body();
  }
  CheckTimeOut();
  return r;
}

// ---- TComPort: data -------------------------------------------------------

int32_t TComPort::ReadBuffer(void* Buffer, int32_t Count, int32_t Time) {
  // Returns the bytes read, fewer than Count after a time-out or cancel, and -16 on a device error
  // even when some bytes had come in.
  if (!FActive || Count < 0 || FCancel || AppTerminating()) return 0;
  auto* b = static_cast<uint8_t*>(Buffer);
  int32_t got = 0;
  StartTimer(Time);
  do {
    Pump();
    int n = qx::serial::ReadWait(FHandle, b + got, Count - got, kPortReadTime);
    if (n < 0) {
      // Taken first, because the calls that follow may overwrite errno.
      int err = errno;
      StopTimer();
      qxfw::ShowError(Text(29) + " (" + std::to_string(err) + ")");
      return -16;
    }
    got += n;
  } while (got < Count && !IsStopped());
  StopTimer();
  return got;
}

int32_t TComPort::Read(void* Buffer, int32_t Count) {
  FLastCode = 0;
  return ReadBuffer(Buffer, Count, MaxRecTime);
}

// All or nothing for the caller: the result is Count or -17, even if part was sent. With Count 10,
// 6 bytes taken and the limit reached, it is -17. A port that is closed or cancelled gives 0.
int32_t TComPort::WriteBuffer(const void* Buffer, int32_t Count, int32_t Time) {
  if (!FActive || Count < 0 || FCancel || AppTerminating()) return 0;
  auto* b = static_cast<const uint8_t*>(Buffer);
  int32_t put = 0;
  StartTimer(Time);
  while (put < Count) {
    Pump();
    int n = qx::serial::WriteWait(FHandle, b + put, Count - put, kPortReadTime);
    if (n < 0) {
      StopTimer();
      return -17;
    }
    put += n;
    // A stop that comes with the last byte is no failure, since by then everything was handed to
    // the device.
    if (put < Count && IsStopped()) {
      StopTimer();
      return -17; // the write did not complete
    }
  }
  StopTimer();
  // Tells the watcher that output is under way, after a complete and non-empty write.
  if (FThread && put > 0) FThread->Written();
  return put;
}

// Compares without regard to the case of ASCII letters. Waiting for "AAB" on input "AAAB", the
// tail goes A, AA, AAA, AAB and matches. Reading single bytes leaves what follows the match in the
// queue. An empty text matches at once; a time of 0 waits without limit.
bool TComPort::WaitString(const std::string& Text, int32_t Time) {
  if (!FActive || FCancel || AppTerminating()) return false;
  if (Text.empty()) return true;
  // The last bytes, as many as the text holds: a mismatching byte may still
  // begin (or continue) a match, so the whole tail is compared each time.
  auto up = [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
  std::string want;
  for (char c : Text) want += up(static_cast<unsigned char>(c));
  std::string tail;
  StartTimer(Time);
  do {
    uint8_t c;
    int n;
    while ((n = qx::serial::ReadWait(FHandle, &c, 1, kPortReadTime)) == 1) {
      tail += up(c);
      if (tail.size() > want.size()) tail.erase(0, 1);
      if (tail == want) {
        StopTimer();
        return true;
      }
    }
    Pump();
  } while (!IsStopped());
  StopTimer();
  return false;
}

int32_t TComPort::WriteString(const std::string& Text, int32_t Time) {
  return WriteBuffer(Text.data(), int32_t(Text.size()), Time);
}

// Waits one short slice, without the timer. A result of 0 means either a zero byte or no byte.
uint8_t TComPort::ReadChar() {
  if (!FActive || FCancel || AppTerminating()) return 0;
  uint8_t c = 0;
  return qx::serial::ReadWait(FHandle, &c, 1, kPortReadTime) == 1 ? c : 0;
}

// This and the following methods to GetChar run under Guarded: a closed port or busy direction
// raises an exception, where the unguarded calls return 0 or false.
int32_t TComPort::ComRecs(void* B, int32_t N) {
  return Guarded(dirReceive, [&] { return Read(B, N); });
}
int32_t TComPort::ComSends(const void* B, int32_t N) {
  return Guarded(dirSend, [&] { return Write(B, N); });
}
int32_t TComPort::ComRecsInTime(void* B, int32_t N, int32_t T) {
  return Guarded(dirReceive, [&] { return ReadBuffer(B, N, T); });
}
int32_t TComPort::ComSendsInTime(const void* B, int32_t N, int32_t T) {
  return Guarded(dirSend, [&] { return WriteBuffer(B, N, T); });
}
bool TComPort::WaitStrInTime(const std::string& S, int32_t T) {
  return Guarded(dirReceive, [&] { return WaitString(S, T); });
}
bool TComPort::WaitStr(const std::string& S) {
  return Guarded(dirReceive, [&] { return WaitString(S, MaxRecTime); });
}
int32_t TComPort::SendStrInTime(const std::string& S, int32_t T) {
  return Guarded(dirSend, [&] { return WriteString(S, T); });
}
int32_t TComPort::SendStr(const std::string& S) {
  return Guarded(dirSend, [&] { return WriteString(S, MaxSendTime); });
}
int32_t TComPort::SendChar(uint8_t C) {
  return Guarded(dirSend, [&] { return WriteChar(C); });
}
int32_t TComPort::GetChar() {
  return Guarded(dirReceive, [&] { return int32_t(ReadChar()); });
}

// The two flags of Purge select input and output, in that order.
void TComPort::ClearInQueue() {
  if (FActive) qx::serial::Purge(FHandle, true, false);
}
void TComPort::ClearOutQueue() {
  if (FActive) qx::serial::Purge(FHandle, false, true);
}
void TComPort::DropDTR() {
  if (FActive) qx::serial::DropDTR(FHandle);
}
int32_t TComPort::InQueueCount() { return FActive ? qx::serial::InQueue(FHandle) : 0; }
int32_t TComPort::OutQueueCount() { return FActive ? qx::serial::OutQueue(FHandle) : 0; }

// ---- TQXComPort -------------------------------------------------------------

namespace qxcomframes {
// The text is joined at run time, not within one literal: in "\x03BEGIN" the letters B and E would
// be read as further hex digits of the escape.
static std::string Framed(const char* T) { return std::string("\x01\x02\x03") + T + "\x04\x05\x06"; }
std::string SendRequest() { return Framed("QX SEND TSTRINGS"); }
std::string ReceiveAnswer() { return Framed("QX RECEIVE TSTRINGS"); }
std::string Begin() { return Framed("BEGIN SEND"); }
std::string Ack() { return "\x01OK\x02"; }
// Three bytes of 27, which GetStrings counts to find the end.
std::string End() { return "\x1b\x1b\x1b"; }
} // namespace qxcomframes

TQXComPort::TQXComPort(TComponent* AOwner) : TComponent(AOwner), FConfig(std::make_unique<TComPort>()) {
  // The component takes the inner port's events for itself, so it can choose between a macro and
  // its own handlers.
  FConfig->OnDataArrive = TNotifyEvent::Bind<&TQXComPort::DoDataArrive>(this);
  FConfig->OnOutQueEmpty = TNotifyEvent::Bind<&TQXComPort::DoOutQueEmpty>(this);
  FConfig->OnTimeOut = TNotifyEvent::Bind<&TQXComPort::DoTimeOut>(this);
  FArriveObj = new qxhost::TQXMacroObject(this);
  FEmptyObj = new qxhost::TQXMacroObject(this);
  FTimeOutObj = new qxhost::TQXMacroObject(this);
}

TQXComPort::~TQXComPort() {
  // The macro objects must still exist here, because the event methods read them.
  FConfig.reset(); // closes an open port: no hand-over runs after this
  delete FArriveObj;
  delete FEmptyObj;
  delete FTimeOutObj;
}

void TQXComPort::SetActive(bool V) {
  if (ComponentState().Contains(csLoading)) {
    // While loading, the wish is only noted. Active is the first property in the list, and opening
    // at once would make the setters of the settings after it refuse.
    FStreamedActive = V;
    return;
  }
  FConfig->SetActive(V);
}

void TQXComPort::Loaded() {
  inherited::Loaded();
  if (FStreamedActive) {
    // Cleared before opening, so a failed open does not leave the wish pending.
    FStreamedActive = false;
    FConfig->SetActive(true);
  }
}

void TQXComPort::SetParams() {
  // Refuses an open port before the dialog appears, not after the user has made changes.
  FConfig->CheckClosed();
  ShowComPortDialog(FConfig.get());
}

bool TQXComPort::IsArriveObjStored() const { return !FArriveObj->GetSource().empty(); }
bool TQXComPort::IsEmptyObjStored() const { return !FEmptyObj->GetSource().empty(); }
bool TQXComPort::IsTimeOutObjStored() const { return !FTimeOutObj->GetSource().empty(); }

// A macro with source text takes precedence, and the event handler is then not called. The handler
// gets this component as sender, not the inner port.
void TQXComPort::HandOver(qxhost::TQXMacroObject* Code, TNotifyEvent& Event) {
  if (!Code->GetSource().empty())
    Code->Execute();
  else if (Event)
    Event(this);
}

void TQXComPort::DoDataArrive(TObject*) { HandOver(FArriveObj, OnDataArrive); }
void TQXComPort::DoOutQueEmpty(TObject*) { HandOver(FEmptyObj, OnOutQueEmpty); }
void TQXComPort::DoTimeOut(TObject*) { HandOver(FTimeOutObj, OnTimeOut); }

int32_t TQXComPort::GapTime() {
  // A byte is start, data, parity and stop bits; 20 of them at the port's rate.
  TComPort* c = FConfig.get();
  // At 9600 baud with 7 data bits, no parity and one stop bit there are 9 bits: 180000 / 9600 is
  // 18, plus 1 is 19, raised to 50 ms. At 110 baud the result is 1637 ms.
  int bits = 1 + c->DataLen() + (c->Parity() ? 1 : 0) + (c->StopBits() == 2 ? 2 : 1);
  int64_t ms = int64_t(20) * bits * 1000 / c->BaudRate() + 1;
  return int32_t(std::max<int64_t>(50, ms));
}

int32_t TQXComPort::SendStrings(TStrings* List) {
  TComPort* c = FConfig.get();
  // The protocol talks both ways, so both directions are held until return. No OnTimeOut is
  // raised, as Guarded is not used.
  TOperationScope operation(c, TComPort::dirBoth);
  int32_t count = 0;
  // Repeats the request until the other side answers, with no limit on attempts. A time-out of the
  // last wait does not end the loop, because the next write restarts the timer and clears the
  // flag; a cancel does.
  for (;;) {
    c->ClearOutQueue();
    c->ClearInQueue();
    c->WriteString(qxcomframes::SendRequest(), 5000);
    if (c->IsStopped()) return count;
    if (c->WaitString(qxcomframes::ReceiveAnswer(), 500)) break;
  }
  c->ClearOutQueue();
  c->ClearInQueue();
  c->WriteString(qxcomframes::Begin(), 5000);
  if (c->IsStopped()) return count;
  for (int i = 0; i < List->GetCount(); ++i) {
    std::string line = List->Get(i);
    // A zero byte ends a string on the line, so the text is cut at its first one: "ab", zero, "cd"
    // is sent as "ab".
    if (auto z = line.find('\0'); z != std::string::npos) line.resize(z);
    c->WriteString(line, 5000);
    c->WriteString(std::string(1, '\0'), 5000);
    // The next string waits for the receiver's acknowledgement. The count thus holds confirmed
    // strings, and a missing answer ends the transfer without the end mark.
    if (!c->WaitString(qxcomframes::Ack(), 2000)) return count;
    ++count;
  }
  c->WriteString(qxcomframes::End(), 5000);
  return count;
}

// The strings go into List; the result is 0 on every path.
int32_t TQXComPort::GetStrings(TStrings* List) {
  TComPort* c = FConfig.get();
  TOperationScope operation(c, TComPort::dirBoth);
  c->ClearInQueue();
  // The time of 0 sets no limit, so this waits for a sender until cancelled or the program ends.
  if (!c->WaitString(qxcomframes::SendRequest(), 0)) return 0;
  c->ClearInQueue();
  c->ClearOutQueue();
  c->WriteString(qxcomframes::ReceiveAnswer(), c->MaxSendTime);
  if (!c->WaitString(qxcomframes::Begin(), 5000)) return 0;
  const int32_t gap = GapTime();
  std::string line;
  int escapes = 0;
  uint8_t buf[256];
  for (;;) {
    int32_t n = c->ReadBuffer(buf, 1, gap); // the first byte, or the gap that ends the transfer
    if (n == 0) break;
    if (n < 0) continue;
    int32_t more = c->InQueueCount();
    if (more > 0) {
      // At most 255 more bytes fit behind the first one in the buffer of 256. They are already
      // queued, so no time limit is set.
      int32_t m = c->ReadBuffer(buf + 1, std::min<int32_t>(more, 255), 0);
      if (m > 0) n += m;
    }
    for (int32_t i = 0; i < n; ++i) {
      uint8_t b = buf[i];
      if (b == 0) {
        escapes = 0;
        // The string is stored before it is acknowledged, since the sender goes on as soon as the
        // answer arrives. An empty string is added too.
        List->Add(line);
        line.clear();
        c->ClearOutQueue();
        c->WriteString(qxcomframes::Ack(), c->MaxSendTime);
      } else if (b == 27) {
        // The third 27 in a row ends the transfer; a zero or any other byte in between starts the
        // count again. A string without its closing zero is still kept.
        if (++escapes > 2) {
          if (!line.empty()) List->Add(line);
          return 0;
        }
      } else {
        escapes = 0;
        line += char(b);
      }
    }
  }
  // Keeps an unfinished string when the sender falls silent for the gap time.
  if (!line.empty()) List->Add(line);
  return 0;
}

QX_BEGIN_CLASS(TComPort, "QXComport")
b.Property("ComPort", &TComPort::ComPort, &TComPort::SetComPort).Default(1);
b.Property("BaudRate", &TComPort::BaudRate, &TComPort::SetBaudRate).Default(9600);
b.Property("Parity", &TComPort::Parity, &TComPort::SetParity).Default(0);
b.Property("DataLen", &TComPort::DataLen, &TComPort::SetDataLen).Default(7);
b.Property("StopBits", &TComPort::StopBits, &TComPort::SetStopBits).Default(0);
b.Property("InQueueSize", &TComPort::InQueueSize, &TComPort::SetInQueueSize).Default(256);
b.Property("OutQueueSize", &TComPort::OutQueueSize, &TComPort::SetOutQueueSize).Default(256);
b.Property("MaxSendTime", &TComPort::GetMaxSendTime, &TComPort::SetMaxSendTime).Default(5000);
// Even with a limit of 1 a read tries the device at least once, because ReadBuffer tests the limit
// after reading.
b.Property("MaxRecTime", &TComPort::GetMaxRecTime, &TComPort::SetMaxRecTime).Default(1);
// Inside a TQXComPort these three events are bound by the component; assigning another handler
// cuts off its macros and events.
b.Property("OnDataArrive", &TComPort::OnDataArrive);
b.Property("OnOutQueEmpty", &TComPort::OnOutQueEmpty);
b.Property("OnTimeOut", &TComPort::OnTimeOut);
QX_END_CLASS(TComPort)

QX_BEGIN_CLASS(TQXComPort, "QXComport")
b.Property("Active", &TQXComPort::Active, &TQXComPort::SetActive);
b.Property("ComPort", &TQXComPort::ComPort, &TQXComPort::SetComPort).Default(1);
b.Property("BaudRate", &TQXComPort::BaudRate, &TQXComPort::SetBaudRate).Default(9600);
b.Property("Parity", &TQXComPort::Parity, &TQXComPort::SetParity).Default(0);
b.Property("DataLen", &TQXComPort::DataLen, &TQXComPort::SetDataLen).Default(7);
b.Property("StopBits", &TQXComPort::StopBits, &TQXComPort::SetStopBits).Default(0);
b.Property("InQueueSize", &TQXComPort::InQueueSize, &TQXComPort::SetInQueueSize).Default(256);
b.Property("OutQueueSize", &TQXComPort::OutQueueSize, &TQXComPort::SetOutQueueSize).Default(256);
b.Property("Configuration", &TQXComPort::Configuration, &TQXComPort::SetConfiguration);
b.Property("MaxSendTime", &TQXComPort::MaxSendTime, &TQXComPort::SetMaxSendTime).Default(5000);
b.Property("MaxRecTime", &TQXComPort::MaxRecTime, &TQXComPort::SetMaxRecTime).Default(1);
// The macro objects are stored only when they have source text.
b.Property("ArriveObj", &TQXComPort::ArriveObj, &TQXComPort::SetArriveObj).Stored(&TQXComPort::IsArriveObjStored);
b.Property("EmptyObj", &TQXComPort::EmptyObj, &TQXComPort::SetEmptyObj).Stored(&TQXComPort::IsEmptyObjStored);
b.Property("TimeOutObj", &TQXComPort::TimeOutObj, &TQXComPort::SetTimeOutObj).Stored(&TQXComPort::IsTimeOutObjStored);
b.Property("OnDataArrive", &TQXComPort::OnDataArrive);
b.Property("OnOutQueEmpty", &TQXComPort::OnOutQueEmpty);
b.Property("OnTimeOut", &TQXComPort::OnTimeOut);
QX_END_CLASS(TQXComPort)
