// The media control interface's devices: the device types, the error texts, and a
// file device's commands over a media engine (modes, positions in the time format,
// waiting, and the notifications of asynchronous commands).
#include "media/mci.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "rtl/sysutils.h"
#include "ui/controls.h"
#include "ui/paintdc.h"

namespace qx::media {

namespace {

struct TErrorText {
  MCIERROR Code;
  const char* Text;
};

// The texts of the error numbers this layer answers.
const TErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "Invalid device ID. Use the ID given to the device when it was opened."},
    {MCIERR_HARDWARE, "The media device is not ready or cannot be reached."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized."},
    {MCIERR_OUT_OF_MEMORY, "There is not enough memory available for this task."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The specified command is not recognized."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out the specified command."},
    {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file. Make sure the path and file name are correct."},
    {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
    {MCIERR_FILE_NOT_SAVED, "The file was not saved."},
    {MCIERR_DEVICE_TYPE_REQUIRED, "The device type is required. Name a device type or a file."},
    {MCIERR_BAD_TIME_FORMAT, "The device does not support the specified time format."},
    {MCIERR_INVALID_FILE,
     "The file cannot be played on the specified device. The file may be damaged or "
     "in a format the device does not read."},
    {MCIERR_FILENAME_REQUIRED, "A file name is required. This device plays files only."},
    {MCIERR_DEVICE_NOT_INSTALLED,
     "The specified device is not installed on the system. Only media files can "
     "be played here."},
    {MCIERR_NO_WINDOW, "There is no display window."},
    {MCIERR_CREATEWINDOW, "Could not create or use the window."},
    {MCIERR_NO_SOUND_OUTPUT, "There is no sound output on this system, so media cannot be played."},
};

// Device type names: the file devices, and the devices that have no file and do not exist here.
const char* const kFileDeviceTypes[] = {"waveaudio", "digitalvideo", "avivideo", "mmmovie", "other"};
// Names in both lists are lower case because OpenDevice lowers the requested type before comparing
// it exactly.
const char* const kMissingDeviceTypes[] = {"cdaudio", "videodisc", "vcr", "overlay", "scanner", "dat", "sequencer"};

// A zero window means nobody asked to be told, so callers can pass an empty pending window without
// checking. The id travels by value, so the message stays valid after the device is closed.
void Post(HWND Window, WPARAM Outcome, MCIDEVICEID Id) {
  if (Window) PostMessage(Window, MM_MCINOTIFY, Outcome, LPARAM(Id));
}

// A device's display window: the window paints itself, then the device's latest video
// frame over it at the video's size from the top-left corner of its client area; each new
// frame repaints the window. The window may go first: the device then shows nothing.
class TVideoWindow : public TControlHook {
 public:
  // The watch tells whether the control has been destroyed, so every later use of FControl has to
  // ask it first. The engine is held by reference and must outlive this object.
  TVideoWindow(TWinControl* AControl, const TMediaEngine& AEngine)
      : FWatch(std::make_unique<TControlWatch>(AControl)), FControl(AControl), FEngine(AEngine) {
    FControl->AddHook(this);
    FControl->Invalidate();
  }
  // Unhooks before repainting, so the last video frame is wiped from a window that lives on.
  ~TVideoWindow() override {
    if (FWatch->Gone()) return;
    FControl->RemoveHook(this);
    FControl->Invalidate();
  }
  TVideoWindow(const TVideoWindow&) = delete;
  TVideoWindow& operator=(const TVideoWindow&) = delete;
  void FrameArrived() {
    if (!FWatch->Gone()) FControl->Invalidate();
  }
  void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) override {
    // The window's own painting runs first, otherwise it would cover the frame. Gone is checked
    // after it because handling the message may destroy the control.
    Next(Message);
    if (Message.Msg != WM_PAINT || FWatch->Gone()) return;
    const TPixelBuffer& frame = FEngine.Frame();
    if (frame.Empty()) return;
    PaintOnPaintDC(reinterpret_cast<void*>(Message.WParam), Control->ClientRect(), [&](TCanvas* Canvas) {
      Canvas->DrawPixels(TRect{0, 0, frame.Width, frame.Height}, frame, cmSrcCopy);
    });
  }

 private:
  std::unique_ptr<TControlWatch> FWatch;
  TWinControl* FControl;
  const TMediaEngine& FEngine;
};

// One open file and its play state. Mode is kept here rather than asked from the engine, so each
// command that starts or stops playing must set it. At most one notification is pending at a time,
// and it is posted once, as successful, superseded or aborted.
class TFileDevice {
 public:
  TFileDevice(MCIDEVICEID AId, std::unique_ptr<TMediaEngine> AEngine) : Id(AId), Engine(std::move(AEngine)) {
    Engine->OnEnd = [this] { Ended(); };
    Engine->OnFrame = [this] {
      if (FVideoWindow) FVideoWindow->FrameArrived();
    };
  }
  // The callbacks capture this, so they are cleared before anything is torn down. The video window
  // goes next, while the engine it refers to still exists.
  ~TFileDevice() {
    Engine->OnEnd = nullptr;
    Engine->OnFrame = nullptr;
    FVideoWindow.reset();
  }
  MCIERROR Command(UINT Command, uint32_t Flags, TMciParams& P);

  const MCIDEVICEID Id;
  std::unique_ptr<TMediaEngine> Engine;
  uint32_t Mode = MCI_MODE_STOP;

 private:
  // A new asynchronous command supersedes the one whose notification is pending.
  void SetPending(uint32_t Flags, const TMciParams& P) {
    // The exchange empties the field before posting, so the same window cannot be told twice about
    // one play. Without MCI_NOTIFY the old play is still superseded and nothing new is pending.
    Post(std::exchange(FPending, 0), MCI_NOTIFY_SUPERSEDED, Id);
    if (Flags & MCI_NOTIFY) FPending = P.Callback;
  }
  void AbortPending() { Post(std::exchange(FPending, 0), MCI_NOTIFY_ABORTED, Id); }
  // Reached from the engine when playing ends, and directly from Play when there is nothing to
  // play.
  void Ended() {
    Mode = MCI_MODE_STOP;
    Post(std::exchange(FPending, 0), MCI_NOTIFY_SUCCESSFUL, Id);
  }
  // Reads Mode to decide whether to pause, so callers set MCI_MODE_STOP only after it. Removing
  // the end point keeps a limit from an earlier play out of the next one.
  void Halt() {
    if (Mode == MCI_MODE_PLAY) Engine->Pause();
    Engine->SetEndAt(-1);
  }
  // The fallback keeps FromFormat from dividing by zero when the engine reports no rate.
  double Fps() const { return Engine->FrameRate() > 0 ? Engine->FrameRate() : 25.0; }
  // Engine times are in milliseconds; answers use the caller's format. At 25 frames per second,
  // 2000 ms is answered as frame 50.
  uint32_t ToFormat(int64_t Ms) const {
    if (FTimeFormat == MCI_FORMAT_FRAMES) return uint32_t(std::llround(double(Ms) * Fps() / 1000.0));
    return uint32_t(std::max<int64_t>(Ms, 0));
  }
  // Reverse of ToFormat: frame 50 at 25 frames per second gives 2000 ms. Rounding to the nearest
  // millisecond applies only to frames.
  int64_t FromFormat(uint32_t V) const {
    if (FTimeFormat == MCI_FORMAT_FRAMES) return std::llround(double(V) * 1000.0 / Fps());
    return int64_t(V);
  }
  MCIERROR Play(uint32_t Flags, TMciParams& P);

  HWND FPending = 0; // the window told when the current play ends
  std::unique_ptr<TVideoWindow> FVideoWindow;
  uint32_t FTimeFormat = MCI_FORMAT_MILLISECONDS;
};

std::map<MCIDEVICEID, std::unique_ptr<TFileDevice>>& Devices() {
  static std::map<MCIDEVICEID, std::unique_ptr<TFileDevice>> devices;
  return devices;
}

// Null for an id that was never given out or is already closed. The pointer holds only until the
// device is closed, so code that runs the event loop has to look it up again.
TFileDevice* FindDevice(MCIDEVICEID Id) {
  auto it = Devices().find(Id);
  return it == Devices().end() ? nullptr : it->second.get();
}

// Checks the type, then the file, then loads it, and registers the device only after all of that
// succeeded, so a failed open leaves no entry behind.
MCIERROR OpenDevice(uint32_t Flags, TMciParams& P) {
  std::string type = (Flags & MCI_OPEN_TYPE) ? LowerCase(P.DeviceType) : std::string();
  const std::string element = (Flags & MCI_OPEN_ELEMENT) ? P.Element : std::string();
  if (!type.empty()) {
    if (std::find(std::begin(kMissingDeviceTypes), std::end(kMissingDeviceTypes), type) !=
        std::end(kMissingDeviceTypes))
      return MCIERR_DEVICE_NOT_INSTALLED;
    // The type is checked but does not influence loading: a video file opened as "waveaudio" still
    // gets its picture.
    if (std::find(std::begin(kFileDeviceTypes), std::end(kFileDeviceTypes), type) == std::end(kFileDeviceTypes))
      return MCIERR_INVALID_DEVICE_NAME;
  } else if (element.empty()) {
    return MCIERR_DEVICE_TYPE_REQUIRED;
  }
  if (element.empty()) return MCIERR_FILENAME_REQUIRED;
  // The element is a local file whatever it looks like.
  struct stat st {};
  // Directories and other non-regular files are answered like a missing file.
  if (::stat(element.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return MCIERR_FILE_NOT_FOUND;
  std::unique_ptr<TMediaEngine> engine = CreateMediaEngine();
  if (!engine) return MCIERR_DEVICE_NOT_INSTALLED;
  if (MCIERROR e = engine->Load(element)) return e;
  // Takes the lowest free number from 1, so ids of closed devices are used again and 0 is never
  // handed out. The limit is tested before the increment, which would otherwise wrap to 0.
  MCIDEVICEID id = 1;
  while (Devices().count(id)) {
    if (id == 0xFFFF) return MCIERR_OUT_OF_MEMORY;
    ++id;
  }
  Devices()[id] = std::make_unique<TFileDevice>(id, std::move(engine));
  P.DeviceID = id;
  if (Flags & MCI_NOTIFY) Post(P.Callback, MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

MCIERROR TFileDevice::Play(uint32_t Flags, TMciParams& P) {
  const int64_t length = Engine->Duration();
  // Without MCI_FROM the play goes on from the current position, and without MCI_TO it runs to the
  // end of the medium.
  int64_t from = Engine->Position(), to = length;
  if (Flags & MCI_FROM) from = FromFormat(P.From);
  if (Flags & MCI_TO) to = FromFormat(P.To);
  // Both range checks come before any change, so a refused play leaves a running one and its
  // notification alone.
  if (from > length || to > length) return MCIERR_OUTOFRANGE;
  if (to < from) return MCIERR_OUTOFRANGE;
  Engine->SetEndAt(-1);
  if (Flags & MCI_FROM) Engine->SetPosition(from);
  SetPending(Flags, P);
  // Playing a 5000 ms file that already stands at 5000 lands here. SetPending has run, so Ended
  // tells the new caller's window, not the previous one.
  if (from >= to) {
    // Nothing left to play: the play ends at once.
    if (Mode == MCI_MODE_PLAY) Engine->Pause();
    Ended();
    return 0;
  }
  // An end equal to the length is passed as -1, leaving it to the engine to notice the end of the
  // medium.
  Engine->SetEndAt(to < length ? to : -1);
  // Set before the engine starts, so an end reported from within Play is not overwritten by the
  // play mode.
  Mode = MCI_MODE_PLAY;
  Engine->Play();
  if (Flags & MCI_WAIT) {
    // The wait runs the event loop, where the device may be closed and destroyed. The test
    // therefore captures the id instead of this, and nothing after the wait touches a member.
    const MCIDEVICEID id = Id;
    // Gives up after the play's length plus ten seconds, 13000 ms for a 3000 ms stretch, and still
    // answers success. A pause also ends the wait, because only the play mode keeps it going.
    WaitInEventLoop(
        [id] {
          TFileDevice* d = FindDevice(id);
          return !d || d->Mode != MCI_MODE_PLAY;
        },
        int(to - from) + 10000);
  }
  return 0;
}

// Cases that break are finished at once and share the success notification at the bottom. Play and
// resume return directly, because their notification is due when the playing ends.
MCIERROR TFileDevice::Command(UINT Command, uint32_t Flags, TMciParams& P) {
  const int64_t length = Engine->Duration();
  switch (Command) {
    case MCI_PLAY: return Play(Flags, P);
    case MCI_STOP:
      AbortPending();
      Halt();
      Mode = MCI_MODE_STOP;
      break;
    case MCI_PAUSE:
      // The play's notification stays pending: resuming goes on with it.
      if (Mode == MCI_MODE_PLAY) {
        Engine->Pause();
        Mode = MCI_MODE_PAUSE;
      }
      break;
    case MCI_RESUME:
      if (Mode != MCI_MODE_PAUSE) return MCIERR_UNSUPPORTED_FUNCTION;
      // Only a resume that asks for a notification replaces the pending one; otherwise the
      // original caller is still told.
      if (Flags & MCI_NOTIFY) SetPending(Flags, P);
      Mode = MCI_MODE_PLAY;
      Engine->Play();
      return 0;
    case MCI_SEEK: {
      int64_t to;
      if (Flags & MCI_SEEK_TO_START)
        to = 0;
      else if (Flags & MCI_SEEK_TO_END)
        to = length;
      else if (Flags & MCI_TO)
        to = FromFormat(P.To);
      else
        return MCIERR_MISSING_PARAMETER;
      // Checked before anything is stopped, so a seek out of range does not interrupt the play.
      if (to > length) return MCIERR_OUTOFRANGE;
      AbortPending();
      Halt();
      Mode = MCI_MODE_STOP;
      Engine->SetPosition(to);
      break;
    }
    case MCI_STEP: {
      if (!Engine->HasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
      const int64_t frames = (Flags & MCI_ANIM_STEP_FRAMES) ? int64_t(P.Frames) : 1;
      // At 25 frames per second, 3 frames are 120 ms. Going back that far from 100 ms gives -20,
      // which the clamp below turns into 0.
      const int64_t delta = std::llround(double(frames) * 1000.0 / Fps());
      AbortPending();
      Halt();
      Mode = MCI_MODE_STOP;
      int64_t pos = Engine->Position() + ((Flags & MCI_ANIM_STEP_REVERSE) ? -delta : delta);
      Engine->SetPosition(std::clamp<int64_t>(pos, 0, length));
      break;
    }
    case MCI_STATUS:
      if (!(Flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
      // A file counts as a single track, numbered 1.
      if ((Flags & MCI_TRACK) && P.Track != 1) return MCIERR_OUTOFRANGE;
      switch (P.Item) {
        case MCI_STATUS_LENGTH: P.Return = ToFormat(length); break;
        case MCI_STATUS_POSITION:
          // With either flag the question is where the medium or its track starts, which is 0 in
          // both time formats.
          P.Return = (Flags & (MCI_STATUS_START | MCI_TRACK)) ? 0 : ToFormat(std::min(Engine->Position(), length));
          break;
        case MCI_STATUS_NUMBER_OF_TRACKS:
        case MCI_STATUS_CURRENT_TRACK:
        case MCI_STATUS_MEDIA_PRESENT:
        case MCI_STATUS_READY: P.Return = 1; break;
        case MCI_STATUS_MODE: P.Return = Mode; break;
        case MCI_STATUS_TIME_FORMAT: P.Return = FTimeFormat; break;
        default: return MCIERR_UNSUPPORTED_FUNCTION;
      }
      break;
    case MCI_GETDEVCAPS:
      if (!(Flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
      switch (P.Item) {
        case MCI_GETDEVCAPS_CAN_PLAY:
        case MCI_GETDEVCAPS_USES_FILES:
        case MCI_GETDEVCAPS_COMPOUND_DEVICE: P.Return = 1; break;
        case MCI_GETDEVCAPS_CAN_RECORD:
        case MCI_GETDEVCAPS_CAN_EJECT:
        case MCI_GETDEVCAPS_CAN_SAVE: P.Return = 0; break;
        case MCI_GETDEVCAPS_HAS_AUDIO: P.Return = Engine->HasAudio(); break;
        case MCI_GETDEVCAPS_HAS_VIDEO: P.Return = Engine->HasVideo(); break;
        case MCI_GETDEVCAPS_DEVICE_TYPE:
          // Answers from what the file contains, not from the type named when it was opened.
          P.Return = Engine->HasVideo() ? MCI_DEVTYPE_DIGITAL_VIDEO : MCI_DEVTYPE_WAVEFORM_AUDIO;
          break;
        default: return MCIERR_UNSUPPORTED_FUNCTION;
      }
      break;
    case MCI_SET:
      if (Flags & MCI_SET_DOOR_OPEN) return MCIERR_UNSUPPORTED_FUNCTION;
      if (Flags & MCI_SET_TIME_FORMAT) {
        // Frames need a video. The chosen format applies to later from and to values as well as to
        // length and position answers.
        if (P.TimeFormat != MCI_FORMAT_MILLISECONDS && !(P.TimeFormat == MCI_FORMAT_FRAMES && Engine->HasVideo()))
          return MCIERR_BAD_TIME_FORMAT;
        FTimeFormat = P.TimeFormat;
      }
      break;
    case MCI_WHERE: {
      if (!Engine->HasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
      const TPoint size = Engine->VideoSize();
      // The source and destination flags are not told apart, since frames are drawn unscaled from
      // the top-left corner.
      P.Rect = TRect{0, 0, size.X, size.Y};
      break;
    }
    case MCI_WINDOW:
      if (!Engine->HasVideo()) return MCIERR_UNSUPPORTED_FUNCTION;
      if (Flags & MCI_ANIM_WINDOW_HWND) {
        TWinControl* control = FindControl(P.Window);
        if (P.Window && !control) return MCIERR_NO_WINDOW;
        // The old hook goes before the new one is added, so choosing the same window again does
        // not paint each frame twice. An unknown window was refused above, leaving the current one
        // in use.
        FVideoWindow.reset();
        // Without a window of the caller's the device has none of its own: nothing is shown.
        if (control) FVideoWindow = std::make_unique<TVideoWindow>(control, *Engine);
      }
      break;
    case MCI_RECORD:
    case MCI_SAVE: return MCIERR_UNSUPPORTED_FUNCTION;
    default: return MCIERR_UNRECOGNIZED_COMMAND;
  }
  // A stop with MCI_NOTIFY can post two messages: aborted to the window of the pending play, then
  // successful to this caller's.
  if (Flags & MCI_NOTIFY) Post(P.Callback, MCI_NOTIFY_SUCCESSFUL, Id);
  return 0;
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID DeviceID, UINT Command, uint32_t Flags, TMciParams& Params) {
  if (Command == MCI_OPEN) return OpenDevice(Flags, Params);
  TFileDevice* d = FindDevice(DeviceID);
  if (!d) return MCIERR_INVALID_DEVICE_ID;
  if (Command != MCI_CLOSE) return d->Command(Command, Flags, Params);
  // The device leaves the table before it is stopped, so a play waiting in the event loop no
  // longer finds it and ends its wait.
  std::unique_ptr<TFileDevice> gone = std::move(Devices()[DeviceID]);
  Devices().erase(DeviceID);
  // A pending play ends with the device.
  TMciParams stop;
  // Sent without flags, so the stop posts only the aborted notice of a pending play; the close
  // itself is announced below, once the device is gone.
  gone->Command(MCI_STOP, 0, stop);
  gone.reset();
  if (Flags & MCI_NOTIFY) Post(Params.Callback, MCI_NOTIFY_SUCCESSFUL, DeviceID);
  return 0;
}

bool mciGetErrorString(MCIERROR Error, std::string& Text) {
  for (const TErrorText& e : kErrorTexts)
    if (e.Code == Error) {
      Text = e.Text;
      return true;
    }
  // The text is filled in this case too, so callers can show it without looking at the result.
  Text = "Unknown error code";
  return false;
}

} // namespace qx::media
