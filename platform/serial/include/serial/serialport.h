// Serial devices over termios: opening one exclusively, line settings (any
// rate through the arbitrary-rate interface), queues, waiting for input and
// the waiter of a port's watcher thread (poll with an event descriptor).
#pragma once
#include <cstdint>
#include <string>

namespace qx::serial {

// The device behind COMn: the setting QX_COM<n> when set, else /dev/ttyS<n-1>.
std::string DeviceName(int ComPort);

// Opens the device for reading and writing, non-blocking, taken exclusively
// (TIOCEXCL and an flock). Answers the descriptor or -1 (errno set).
int OpenDevice(const std::string& Path);
void CloseDevice(int Fd);

// Raw 8-bit line settings. Parity: 0 none, 1 odd, 2 even, 3 mark, 4 space.
// StopBits: 0 one, 1 one and a half, 2 two. DataLen 5 to 8. Settings the
// line cannot take (4 data bits, one and a half stop bits) answer false.
bool Configure(int Fd, int32_t Baud, int Parity, int DataLen, int StopBits);
// The rate the device reports.
int32_t CurrentBaud(int Fd);

bool Purge(int Fd, bool Input, bool Output);
bool DropDTR(int Fd);
int InQueue(int Fd);
int OutQueue(int Fd);

// Waits up to TimeoutMs for input, then reads what is there (at most Count).
// Answers the bytes read, 0 when none came, -1 on a failure.
int ReadWait(int Fd, void* Buffer, int Count, int TimeoutMs);
// Writes what the device takes now, waiting at most TimeoutMs for room.
// Answers the bytes written (0 when none fitted), -1 on a failure.
int WriteWait(int Fd, const void* Buffer, int Count, int TimeoutMs);

// What a watcher waits for: input, the output queue running empty, or the stop.
class Waiter {
 public:
  enum : unsigned { evInput = 1, evOutEmpty = 2, evStop = 4 };
  explicit Waiter(int Fd);
  ~Waiter();
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
  bool Valid() const { return FStop >= 0 && FWake >= 0; }
  // Watcher side: waits for device events (new input beyond what was handed
  // over, output run empty after a write) or the stop; answers the ev bits.
  unsigned Wait();
  // Watcher side: after a hand-over was posted, waits until the other thread
  // acknowledges it or asks to stop; answers false on the stop.
  bool WaitHandled();
  // Main side.
  void Handled(); // the posted hand-over has run
  void Written(); // bytes were written: watch the output queue
  void Stop();    // wake the watcher for good

 private:
  int FFd, FStop, FWake, FAck;
  bool FWatchOut = false;
  int FHanded = 0; // input bytes present at the last hand-over
};

} // namespace qx::serial
