// The media control interface: devices opened by type and file, driven by
// numbered commands with flags, answering with error numbers that have texts,
// and telling a window when an asynchronous command ends (MM_MCINOTIFY).
// Files of every format the media engine reads play (audio and video); the
// devices without a file (CD audio, videodisc, VCR, overlay, scanner, DAT,
// sequencer) do not exist here and refuse to open.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/canvasbackend.h"
#include "ui/messages.h"

namespace qx::media {

using MCIDEVICEID = uint16_t;
using MCIERROR = uint32_t;

// Posted to a command's callback window when it ends: WParam the outcome, LParam the device id.
constexpr UINT MM_MCINOTIFY = 0x3B9;
enum : WPARAM { MCI_NOTIFY_SUCCESSFUL = 1, MCI_NOTIFY_SUPERSEDED = 2, MCI_NOTIFY_ABORTED = 4, MCI_NOTIFY_FAILURE = 8 };

// Commands.
enum : UINT {
  MCI_OPEN = 0x803,
  MCI_CLOSE = 0x804,
  MCI_PLAY = 0x806,
  MCI_SEEK = 0x807,
  MCI_STOP = 0x808,
  MCI_PAUSE = 0x809,
  MCI_GETDEVCAPS = 0x80B,
  MCI_SET = 0x80D,
  MCI_STEP = 0x80E,
  MCI_RECORD = 0x80F,
  MCI_SAVE = 0x813,
  MCI_STATUS = 0x814,
  MCI_WINDOW = 0x841,
  MCI_WHERE = 0x843,
  MCI_RESUME = 0x855
};

// Flags; the command-specific ones share bits between commands.
enum : uint32_t {
  MCI_NOTIFY = 0x1,
  MCI_WAIT = 0x2,
  MCI_FROM = 0x4,
  MCI_TO = 0x8,
  MCI_TRACK = 0x10,
  MCI_OPEN_SHAREABLE = 0x100,
  MCI_OPEN_ELEMENT = 0x200,
  MCI_OPEN_TYPE = 0x2000,
  MCI_SEEK_TO_START = 0x100,
  MCI_SEEK_TO_END = 0x200,
  MCI_STATUS_ITEM = 0x100,
  MCI_STATUS_START = 0x200,
  MCI_GETDEVCAPS_ITEM = 0x100,
  MCI_SET_DOOR_OPEN = 0x100,
  MCI_SET_TIME_FORMAT = 0x400,
  MCI_SAVE_FILE = 0x100,
  MCI_ANIM_STEP_REVERSE = 0x10000,
  MCI_ANIM_STEP_FRAMES = 0x20000,
  MCI_ANIM_WINDOW_HWND = 0x10000,
  MCI_ANIM_WHERE_SOURCE = 0x20000,
  MCI_ANIM_WHERE_DESTINATION = 0x40000
};

// Status items.
enum : uint32_t {
  MCI_STATUS_LENGTH = 1,
  MCI_STATUS_POSITION = 2,
  MCI_STATUS_NUMBER_OF_TRACKS = 3,
  MCI_STATUS_MODE = 4,
  MCI_STATUS_MEDIA_PRESENT = 5,
  MCI_STATUS_TIME_FORMAT = 6,
  MCI_STATUS_READY = 7,
  MCI_STATUS_CURRENT_TRACK = 8
};

// Device capability items.
enum : uint32_t {
  MCI_GETDEVCAPS_CAN_RECORD = 1,
  MCI_GETDEVCAPS_HAS_AUDIO = 2,
  MCI_GETDEVCAPS_HAS_VIDEO = 3,
  MCI_GETDEVCAPS_DEVICE_TYPE = 4,
  MCI_GETDEVCAPS_USES_FILES = 5,
  MCI_GETDEVCAPS_COMPOUND_DEVICE = 6,
  MCI_GETDEVCAPS_CAN_EJECT = 7,
  MCI_GETDEVCAPS_CAN_PLAY = 8,
  MCI_GETDEVCAPS_CAN_SAVE = 9
};

// Device types (the capability answer).
enum : uint32_t {
  MCI_DEVTYPE_VCR = 513,
  MCI_DEVTYPE_VIDEODISC = 514,
  MCI_DEVTYPE_OVERLAY = 515,
  MCI_DEVTYPE_CD_AUDIO = 516,
  MCI_DEVTYPE_DAT = 517,
  MCI_DEVTYPE_SCANNER = 518,
  MCI_DEVTYPE_ANIMATION = 519,
  MCI_DEVTYPE_DIGITAL_VIDEO = 520,
  MCI_DEVTYPE_OTHER = 521,
  MCI_DEVTYPE_WAVEFORM_AUDIO = 522,
  MCI_DEVTYPE_SEQUENCER = 523
};

// Modes (the status answer).
enum : uint32_t {
  MCI_MODE_NOT_READY = 524,
  MCI_MODE_STOP = 525,
  MCI_MODE_PLAY = 526,
  MCI_MODE_RECORD = 527,
  MCI_MODE_SEEK = 528,
  MCI_MODE_PAUSE = 529,
  MCI_MODE_OPEN = 530
};

// Time formats: milliseconds for every device, frames for video too.
enum : uint32_t { MCI_FORMAT_MILLISECONDS = 0, MCI_FORMAT_FRAMES = 3, MCI_FORMAT_TMSF = 10 };

// Error numbers (0 is success); each has a text in mciGetErrorString.
enum : MCIERROR {
  MCIERR_INVALID_DEVICE_ID = 257,
  MCIERR_HARDWARE = 262,
  MCIERR_INVALID_DEVICE_NAME = 263,
  MCIERR_OUT_OF_MEMORY = 264,
  MCIERR_UNRECOGNIZED_COMMAND = 269,
  MCIERR_UNSUPPORTED_FUNCTION = 274,
  MCIERR_FILE_NOT_FOUND = 275,
  MCIERR_OUTOFRANGE = 282,
  MCIERR_FLAGS_NOT_COMPATIBLE = 284,
  MCIERR_FILE_NOT_SAVED = 286,
  MCIERR_DEVICE_TYPE_REQUIRED = 287,
  MCIERR_BAD_TIME_FORMAT = 293,
  MCIERR_INVALID_FILE = 296,
  MCIERR_FILENAME_REQUIRED = 304,
  MCIERR_DEVICE_NOT_INSTALLED = 306,
  MCIERR_MISSING_PARAMETER = 273,
  MCIERR_NO_WINDOW = 346,
  MCIERR_CREATEWINDOW = 347,
  MCIERR_NO_SOUND_OUTPUT = 348 // this layer's own: the system has no sound output
};

// One record for every command; each command reads and fills its own fields.
struct TMciParams {
  HWND Callback = 0;         // MCI_NOTIFY: the window told when the command ends
  std::string DeviceType;    // open, MCI_OPEN_TYPE: "WaveAudio", "DigitalVideo" ...
  std::string Element;       // open, MCI_OPEN_ELEMENT: the file (a local path, never a URL)
  MCIDEVICEID DeviceID = 0;  // open: the new device
  uint32_t Item = 0;         // status and capability item
  uint32_t Track = 0;        // status with MCI_TRACK
  uint32_t Return = 0;       // status and capability answer
  uint32_t From = 0, To = 0; // play, record, seek
  uint32_t Frames = 0;       // step
  uint32_t TimeFormat = 0;   // set
  HWND Window = 0;           // window, MCI_ANIM_WINDOW_HWND (0: the device's own)
  TRect Rect{};              // where
  std::string FileName;      // save
};

// Sends a command to an open device (MCI_OPEN: to none). 0 on success, else an error number.
MCIERROR mciSendCommand(MCIDEVICEID DeviceID, UINT Command, uint32_t Flags, TMciParams& Params);
// The text of an error number; False (and "Unknown error code") when it has none.
bool mciGetErrorString(MCIERROR Error, std::string& Text);

// The engine under a file device: loads one local file and plays it. The Qt Multimedia
// engine is the one the programs use; the device logic above it is the same for any engine.
class TMediaEngine {
 public:
  virtual ~TMediaEngine() = default;
  // Loads the file, waiting until it is ready or refused; 0 or an error number.
  virtual MCIERROR Load(const std::string& Path) = 0;
  virtual bool HasVideo() const = 0;
  virtual bool HasAudio() const = 0;
  virtual TPoint VideoSize() const = 0; // 0, 0 without video
  virtual double FrameRate() const = 0; // frames per second of the video (25 when unknown)
  virtual int64_t Duration() const = 0; // milliseconds
  virtual int64_t Position() const = 0; // milliseconds
  virtual void SetPosition(int64_t Ms) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Playing pauses at Ms and OnEnd follows (-1: at the end of the medium).
  virtual void SetEndAt(int64_t Ms) = 0;
  // The latest video frame the engine decoded (empty before the first and without video).
  virtual const TPixelBuffer& Frame() const = 0;
  // Called by the engine when playing reached the end of the medium.
  std::function<void()> OnEnd;
  // Called by the engine when a new video frame is there (Frame()).
  std::function<void()> OnFrame;
};
// A new engine; null when the engine's module cannot be loaded.
std::unique_ptr<TMediaEngine> CreateMediaEngine();

// Waits in the event loop until Done answers true or Ms milliseconds passed; True when done.
bool WaitInEventLoop(const std::function<bool()>& Done, int Ms);

} // namespace qx::media
