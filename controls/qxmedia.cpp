// The media players: the button bar over the media control interface, and the
// family's data-bound player with its message section.
#include "controls/qxmedia.h"

#include <algorithm>
#include <map>

#include "db/datasource.h"
#include "db/fields.h"
#include "host/qxmethods.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

using namespace qx::media;

namespace qxcontrols {

namespace {

// Indexed by the numeric value of TMPBtnType, in ButtonBitmaps as well as in Paint, so the order
// here has to follow that enumeration.
const char* const kButtonNames[9] = {"MPPLAY", "MPPAUSE", "MPSTOP",   "MPNEXT", "MPPREV",
                                     "MPSTEP", "MPBACK",  "MPRECORD", "MPEJECT"};
// The position is the Look number that DrawButtonBitmap takes, and the text is what ButtonLook
// returns; the two stay in step through this array.
const char* const kLooks[3] = {"EN", "DI", "CL"};
// Open looks the name up by FDeviceType, so the order must match the device type enumeration. The
// first entry is not read, because Open skips the lookup for dtAutoSelect.
const char* const kDeviceTypeNames[] = {"",        "AVIVideo", "CDAudio",   "DAT", "DigitalVideo", "MMMovie",  "Other",
                                        "Overlay", "Scanner",  "Sequencer", "VCR", "Videodisc",    "WaveAudio"};
const TColor kOlive = TColor(0x008080); // red 128, green 128, blue 0: transparent

// One picture: the button's sign on olive, in the look's colours.
std::unique_ptr<TBitmap> DrawButtonBitmap(int Button, int Look) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf4bit);
  // The two-part signs get 21 pixels and the rest 17. The widest picture also fixes the smallest
  // button in the constructor: 21 + 8 = 29 wide and 16 + 4 = 20 high.
  const int w = Button == btNext || Button == btPrev || Button == btStep || Button == btBack ? 21 : 17;
  b->SetSize(w, 16);
  b->SetTransparentColor(kOlive);
  TCanvas* c = b->Canvas();
  c->Brush().SetColor(kOlive);
  c->FillRect(Rect(0, 0, w, 16));
  // Enabled: black; disabled: grey with a white shadow; coloured: each button its colour.
  static const TColor colored[9] = {clGreen, clNavy, clMaroon, clTeal, clTeal, clPurple, clPurple, clRed, clBlack};
  const TColor ink = Look == 1 ? clGray : Look == 2 ? colored[Button] : clBlack;
  // X is the upright edge and the tip lies H pixels away from it. The play sign has w = 17 and m =
  // 8, so X is 5 and the corners are (5,3), (5,13) and (10,8).
  auto triangle = [&](int X, int Dir, int H) { // Dir 1 points right, -1 left
    std::vector<TPoint> p{{X, 8 - H}, {X, 8 + H}, {X + Dir * H, 8}};
    c->Polygon(p);
  };
  auto bar = [&](int X, int W) { c->FillRect(Rect(X, 3, X + W, 13)); };
  auto draw = [&](int Dx, int Dy, TColor Ink) {
    c->Brush().SetColor(Ink);
    c->Pen().SetColor(Ink);
    const int m = w / 2 + Dx;
    switch (Button) {
      case btPlay: triangle(m - 3 + Dy * 0, 1, 5); break;
      case btPause:
        bar(m - 4, 3);
        bar(m + 1, 3);
        break;
      case btStop: c->FillRect(Rect(m - 4, 4 + Dy, m + 4, 12 + Dy)); break;
      case btNext:
        triangle(m - 6, 1, 5);
        triangle(m - 1, 1, 5);
        bar(m + 4, 2);
        break;
      case btPrev:
        bar(m - 6, 2);
        triangle(m + 1, -1, 5);
        triangle(m + 6, -1, 5);
        break;
      case btStep:
        triangle(m - 4, 1, 4);
        bar(m + 2, 2);
        break;
      case btBack:
        bar(m - 4, 2);
        triangle(m + 4, -1, 4);
        break;
      case btRecord: c->Ellipse(m - 4, 4 + Dy, m + 4, 12 + Dy); break;
      case btEject:
        c->Polygon({{m - 5, 9 + Dy}, {m + 5, 9 + Dy}, {m, 3 + Dy}});
        c->FillRect(Rect(m - 5, 11 + Dy, m + 6, 13 + Dy));
        break;
    }
  };
  // The white copy goes first and one pixel off, so the grey sign drawn next covers all but its
  // edge, which remains as the shadow.
  if (Look == 1) draw(1, 1, clWhite);
  draw(0, 0, ink);
  return b;
}

// The pictures are drawn on the first call and then kept for the life of the program. Keys join
// look and button name, as in "DI_MPSTOP", which gives 3 * 9 = 27 entries.
std::map<std::string, std::unique_ptr<TBitmap>>& ButtonBitmaps() {
  static std::map<std::string, std::unique_ptr<TBitmap>> bitmaps;
  if (bitmaps.empty())
    for (int look = 0; look < 3; ++look)
      for (int k = 0; k < 9; ++k)
        bitmaps[std::string(kLooks[look]) + "_" + kButtonNames[k]] = DrawButtonBitmap(k, look);
  return bitmaps;
}

int LookIndex(const std::string& Look) { return Look == "EN" ? 0 : Look == "DI" ? 1 : 2; }

// The device's notification is handed on to the player's own window message.
struct TMediaMessages {
  static void Ensure() {
    // A local static is initialised once, so the handlers are registered when the first player is
    // constructed and not again for later ones. The comma expression merely supplies a value to
    // store.
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    // The message is posted, not handled on the spot, so NotifyMessage runs later from the message
    // queue by way of DefaultHandler.
    TControl::RegisterMessageHandler(TMediaPlayer::StaticClass(), MM_MCINOTIFY, [](TControl* c, TMessage& m) {
      auto* w = static_cast<TWinControl*>(c);
      PostMessage(w->Handle(), WM_QXMCINOTIFY, m.WParam, m.LParam);
    });
    // The inherited handlers see the state change first; StateChange then opens or closes the
    // device.
    TControl::RegisterMessageHandler(TQXMedia::StaticClass(), qxfw::QXM_STATECHANGE, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TQXMedia::StaticClass(), m);
      static_cast<TQXMedia*>(c)->StateChange(m);
    });
  }
};

} // namespace

TButtonSet AllMPButtons() {
  TButtonSet s;
  for (int k = 0; k < 9; ++k) s << TMPBtnType(k);
  return s;
}

// The map keeps ownership, so a caller must not free the result. A name that is not a look, an
// underscore and a button name gives nullptr.
TBitmap* MediaButtonBitmap(const std::string& Name) {
  auto& all = ButtonBitmaps();
  auto it = all.find(Name);
  return it == all.end() ? nullptr : it->second.get();
}

// ---- TMediaPlayer ---------------------------------------------------------------------------------

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TCustomControl(AOwner) {
  TMediaMessages::Ensure();
  // Paint fills the whole client area itself, so nothing behind the control needs to be drawn
  // first.
  ControlStyle << csOpaque;
  FColoredButtons = FEnabledButtons = FVisibleButtons = AllMPButtons();
  for (auto& b : FButtons) b = TButtonFlags{};
  // The minimum button: the widest picture + 8, the highest + 4.
  for (const auto& [name, bmp] : ButtonBitmaps()) {
    FMinButtonWidth = std::max(FMinButtonWidth, bmp->GetWidth() + 8);
    FMinButtonHeight = std::max(FMinButtonHeight, bmp->GetHeight() + 4);
  }
  SetTabStop(true);
  // Neighbouring buttons share a one-pixel border, hence the - 1 and + 1: 239 / 9 + 1 = 27.
  FButtonWidth = (240 - 1) / 9 + 1;
  // The inherited SetBounds is called by name to bypass AdjustSize, which would widen the bar to 9
  // * (29 - 1) + 1 = 253. The new control therefore starts at 240 by 30 and is corrected by a
  // later SetBounds outside loading.
  TCustomControl::SetBounds(0, 0, 240, 30);
}

TMediaPlayer::~TMediaPlayer() {
  // The close command is sent directly because Close would also query the mode, stop the device
  // and repaint a control that is going away. MCI_WAIT holds the destructor until the command is
  // done, and no notification is requested for a window about to vanish.
  if (FDeviceID) {
    TMciParams p;
    mciSendCommand(FDeviceID, MCI_CLOSE, MCI_WAIT, p);
    FDeviceID = 0;
  }
}

HWND TMediaPlayer::NotifyWindow() { return Handle(); }

// Zero in FDeviceID means that no device is open. Open fills it only after MCI_OPEN succeeds, and
// Close clears it only after MCI_CLOSE succeeds.
void TMediaPlayer::CheckOpen() const {
  if (!FDeviceID) throw EMCIDeviceError("No MCI device open");
}

// Flags for commands that wait unless told otherwise: with nothing set the result is MCI_WAIT, and
// with Wait set to false it is 0. The settings hold for one command, so call this once per command
// and keep the result.
uint32_t TMediaPlayer::DefaultWait() {
  uint32_t f = 0;
  if (!FWaitSet || FWait) f |= MCI_WAIT;
  if (FNotifySet && FNotify) f |= MCI_NOTIFY;
  ClearOneShots();
  return f;
}

// The mirror image of DefaultWait, for playing and recording: the command returns at once and
// notifies later unless Notify was set to false. It uses up the one-shot settings too.
uint32_t TMediaPlayer::DefaultNotify() {
  uint32_t f = 0;
  if (!FNotifySet || FNotify) f |= MCI_NOTIFY;
  if (FWaitSet && FWait) f |= MCI_WAIT;
  ClearOneShots();
  return f;
}

// Every command sent here overwrites FError, status queries included, so FError describes the
// latest command and not necessarily the one the user asked for. Failures are returned, not
// thrown; the caller decides what to do with them.
uint32_t TMediaPlayer::Send(UINT Command, uint32_t Flags, TMciParams& P) {
  FFlags = Flags;
  if (Flags & MCI_NOTIFY) P.Callback = NotifyWindow();
  FError = mciSendCommand(FDeviceID, Command, Flags, P);
  return FError;
}

// The text belongs to the current FError, so fetch it before another command is sent.
std::string TMediaPlayer::ErrorMessage() const {
  std::string text;
  mciGetErrorString(FError, text);
  return text;
}

// Queries use a fixed MCI_WAIT, since the answer must be in p.Return on the next line. They leave
// the one-shot wait and notify settings for the real command.
uint32_t TMediaPlayer::Status(uint32_t Item, uint32_t Flags, uint32_t Track) {
  TMciParams p;
  p.Item = Item;
  p.Track = Track;
  Send(MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM | Flags, p);
  return p.Return;
}

void TMediaPlayer::Open() {
  // Opening again replaces the device. This comes before DefaultWait below, so a Close made here
  // takes the one-shot settings first.
  if (FDeviceID) Close();
  TMciParams p;
  uint32_t flags = DefaultWait();
  if (FDeviceType != dtAutoSelect) {
    p.DeviceType = kDeviceTypeNames[FDeviceType];
    flags |= MCI_OPEN_TYPE;
  }
  // A CD is opened as a whole device and gets no element name. Video recorder and wave audio
  // devices get the element flag even when no file name is set.
  if (FDeviceType != dtCDAudio) p.Element = FFileName;
  if ((!FFileName.empty() && FDeviceType != dtCDAudio) || FDeviceType == dtVCR || FDeviceType == dtWaveAudio)
    flags |= MCI_OPEN_ELEMENT;
  if (FShareable) flags |= MCI_OPEN_SHAREABLE;
  FFlags = flags;
  if (flags & MCI_NOTIFY) p.Callback = NotifyWindow();
  // The command goes to device 0 because the identifier only comes back in p.DeviceID; Send would
  // use FDeviceID instead.
  FError = mciSendCommand(0, MCI_OPEN, flags, p);
  // Thrown before FOpened and FDeviceID are assigned, so a failed open does not mark the player as
  // open.
  if (FError) throw EMCIDeviceError(ErrorMessage());
  FOpened = true;
  FDeviceID = p.DeviceID;
  // Step and Back move by a tenth of the length: a clip of 500 frames moves 50 at a time. Length
  // calls CheckOpen, so FDeviceID has to be set before this line.
  FFrames = Length() / 10;
  auto caps = [this](uint32_t Item) {
    TMciParams c;
    c.Item = Item;
    Send(MCI_GETDEVCAPS, MCI_WAIT | MCI_GETDEVCAPS_ITEM, c);
    return c.Return;
  };
  FCanPlay = caps(MCI_GETDEVCAPS_CAN_PLAY) != 0;
  FCanRecord = caps(MCI_GETDEVCAPS_CAN_RECORD) != 0;
  FCanEject = caps(MCI_GETDEVCAPS_CAN_EJECT) != 0;
  FUsesWindow = caps(MCI_GETDEVCAPS_HAS_VIDEO) != 0;
  const uint32_t type = caps(MCI_GETDEVCAPS_DEVICE_TYPE);
  // Stepping is judged by the kind of device; the other abilities come from direct capability
  // queries.
  FCanStep = type == MCI_DEVTYPE_VCR || type == MCI_DEVTYPE_OVERLAY || type == MCI_DEVTYPE_ANIMATION ||
             type == MCI_DEVTYPE_DIGITAL_VIDEO;
  TMciParams where;
  // Devices without a picture can refuse this query. The display size then keeps its former value
  // and opening goes on.
  if (Send(MCI_WHERE, MCI_WAIT | MCI_ANIM_WHERE_SOURCE, where) == 0) {
    FDisplayWidth = where.Rect.Right - where.Rect.Left;
    FDisplayHeight = where.Rect.Bottom - where.Rect.Top;
  }
  if (FUsesWindow) {
    // The video is attached to the display window first, so that the destination rectangle asked
    // for next is the one in that window. Its size then replaces the source size.
    ApplyDisplay();
    TMciParams dest;
    if (Send(MCI_WHERE, MCI_WAIT | MCI_ANIM_WHERE_DESTINATION, dest) == 0) {
      FDisplayWidth = dest.Rect.Right - dest.Rect.Left;
      FDisplayHeight = dest.Rect.Bottom - dest.Rect.Top;
    }
  }
  // Next and Previous move by track only when the time format is TMSF, so the disc devices are
  // switched to it here.
  if (FDeviceType == dtCDAudio || FDeviceType == dtVideodisc) SetTimeFormat(MCI_FORMAT_TMSF);
  FAutoEnabledSet = TButtonSet{btNext, btPrev};
  if (FCanStep) FAutoEnabledSet << btStep << btBack;
  if (FCanPlay) FAutoEnabledSet << btPlay;
  if (FCanRecord) FAutoEnabledSet << btRecord;
  if (FCanEject) FAutoEnabledSet << btEject;
  // A refused capability or MCI_WHERE query does not count as a failed open, so its error is
  // dropped.
  FError = 0;
  // Mode 2 is playing. A device that already plays when opened gets the buttons it would have
  // after Play: Pause and Stop on, Play and Record off.
  if (Mode() == 2) {
    FAutoEnabledSet >> btPlay >> btRecord;
    FAutoEnabledSet << btPause << btStop;
  }
  RefreshFlags();
}

// Does nothing on a closed player, so SetFileName and StateChange can call it without checking. If
// MCI_CLOSE fails, FDeviceID stays set and the player still counts as open.
void TMediaPlayer::Close() {
  if (!FDeviceID) return;
  if (Mode() != 1) Stop();
  TMciParams p;
  if (Send(MCI_CLOSE, DefaultWait(), p) == 0) {
    FOpened = false;
    FDeviceID = 0;
    FAutoEnabledSet = TButtonSet();
    RefreshFlags();
  }
}

void TMediaPlayer::Play() {
  CheckOpen();
  // If the display's window was created anew since the last MCI_WINDOW, its handle differs from
  // the remembered one and the video must be attached again. HandleAllocated is tested first so
  // that Handle is asked only of an existing window.
  if (FUsesWindow && FDisplay && FDisplay->HandleAllocated() && FDisplay->Handle() != FDisplayHandle) ApplyDisplay();
  // A player standing at the end starts over, unless a start or end position was chosen. Rewind
  // sends its own fixed flags, so the one-shot settings survive for the play command.
  if (FAutoRewind && !FStartPosSet && !FEndPosSet && Position() == Length()) Rewind();
  TMciParams p;
  uint32_t flags = DefaultNotify();
  // Start and end positions serve one command. Clearing the marks makes the following Play go on
  // from the current position.
  if (FStartPosSet) {
    flags |= MCI_FROM;
    p.From = uint32_t(FStartPos);
    FStartPosSet = false;
  }
  if (FEndPosSet) {
    flags |= MCI_TO;
    p.To = uint32_t(FEndPos);
    FEndPosSet = false;
  }
  // A device error is shown in a dialog instead of thrown, so the caller carries on; FError still
  // holds the code. CheckOpen above does throw when no device is open.
  if (Send(MCI_PLAY, flags, p)) MessageDlg(ErrorMessage(), mtWarning, TMsgDlgButtons{mbOK}, 0);
}

// Takes flags and range as Play does and uses up the same start and end marks, but neither rewinds
// nor reattaches the display.
void TMediaPlayer::StartRecording() {
  CheckOpen();
  TMciParams p;
  uint32_t flags = DefaultNotify();
  if (FStartPosSet) {
    flags |= MCI_FROM;
    p.From = uint32_t(FStartPos);
    FStartPosSet = false;
  }
  if (FEndPosSet) {
    flags |= MCI_TO;
    p.To = uint32_t(FEndPos);
    FEndPosSet = false;
  }
  if (Send(MCI_RECORD, flags, p)) MessageDlg("Error", mtWarning, TMsgDlgButtons{mbOK}, 0);
}

void TMediaPlayer::Stop() {
  CheckOpen();
  TMciParams p;
  Send(MCI_STOP, DefaultWait(), p);
}

// Pauses without toggling; Pause is the one that also resumes.
void TMediaPlayer::PauseOnly() {
  CheckOpen();
  TMciParams p;
  Send(MCI_PAUSE, DefaultWait(), p);
}

// A toggle: mode 2 (playing) pauses and mode 5 (paused) resumes. In other modes only the mode
// query is sent.
void TMediaPlayer::Pause() {
  CheckOpen();
  const int mode = Mode();
  if (mode == 2)
    PauseOnly();
  else if (mode == 5)
    Resume();
}

void TMediaPlayer::Resume() {
  CheckOpen();
  TMciParams p;
  // The one-shot choices stay for Play when resuming fails.
  const bool waitSet = FWaitSet, notifySet = FNotifySet;
  // This call clears the one-shot marks before the outcome is known, which is why they were copied
  // first. If the device refuses MCI_RESUME, Play is used instead and finds the marks restored.
  uint32_t flags = DefaultNotify();
  if (Send(MCI_RESUME, flags, p)) {
    FWaitSet = waitSet;
    FNotifySet = notifySet;
    Play();
  } else {
    ClearOneShots();
  }
}

void TMediaPlayer::Next() {
  CheckOpen();
  TMciParams p;
  const uint32_t flags = DefaultWait();
  if (TimeFormat() == MCI_FORMAT_TMSF) {
    // In TMSF the lowest byte is the track, followed by minute, second and frame, so & 0xFF yields
    // the track number.
    const int track = Position() & 0xFF, tracks = Tracks();
    // From track 3 of 12 the target is 4; on track 12 it stays 12, which returns to that track's
    // start.
    const int target = track < tracks ? track + 1 : tracks;
    // While playing, a new Play from the target keeps the sound going, where a bare seek would
    // leave the device stopped.
    if (Mode() == 2) {
      SetStartPos(TrackPosition(target));
      Play();
      // MouseUp passes FCurrentButton to SetAutoButtons after the click. Naming Play here keeps
      // Pause and Stop enabled, as the device is playing.
      FCurrentButton = btPlay;
      return;
    }
    p.To = uint32_t(TrackPosition(target));
    Send(MCI_SEEK, flags | MCI_TO, p);
  } else {
    // Without tracks there is no next one, so the medium goes to its end.
    Send(MCI_SEEK, flags | MCI_SEEK_TO_END, p);
  }
}

void TMediaPlayer::Previous() {
  CheckOpen();
  TMciParams p;
  const uint32_t flags = DefaultWait();
  if (TimeFormat() == MCI_FORMAT_TMSF) {
    const int pos = Position(), track = pos & 0xFF;
    // The mask 0xFFFF00 used next keeps minute and second and drops track and frame. Five seconds
    // into track 3 the position is 0x050003, which masks to 0x050000 against 0 for the track
    // start, so track 3 restarts; at 0:00 and some frames both give 0 and track 2 is chosen.
    int target = TrackPosition(track);
    // Within the first second of a track (the same minute and second) it goes to the one before.
    if (track != 1 && (pos & 0xFFFF00) == (target & 0xFFFF00)) target = TrackPosition(track - 1);
    if (Mode() == 2) {
      SetStartPos(target);
      Play();
      FCurrentButton = btPlay;
      return;
    }
    p.To = uint32_t(target);
    Send(MCI_SEEK, flags | MCI_TO, p);
  } else {
    Send(MCI_SEEK, flags | MCI_SEEK_TO_START, p);
  }
}

void TMediaPlayer::Step() {
  CheckOpen();
  if (!FUsesWindow) return;
  // At the end there is nothing left to step to, so with AutoRewind the clip returns to its start
  // before the step.
  if (FAutoRewind && Position() == Length()) Rewind();
  TMciParams p;
  p.Frames = uint32_t(FFrames);
  Send(MCI_STEP, DefaultWait() | MCI_ANIM_STEP_FRAMES, p);
}

// Uses the same distance as Step with the reverse flag, and has no rewind.
void TMediaPlayer::Back() {
  CheckOpen();
  if (!FUsesWindow) return;
  TMciParams p;
  p.Frames = uint32_t(FFrames);
  Send(MCI_STEP, DefaultWait() | MCI_ANIM_STEP_FRAMES | MCI_ANIM_STEP_REVERSE, p);
}

void TMediaPlayer::Eject() {
  CheckOpen();
  // A device that cannot eject is passed over silently, whereas a closed player raises an
  // exception in the line above.
  if (!FCanEject) return;
  TMciParams p;
  Send(MCI_SET, DefaultWait() | MCI_SET_DOOR_OPEN, p);
}

void TMediaPlayer::Save() {
  CheckOpen();
  // The name chosen in the dialog is used for this save and not stored in FFileName, so the next
  // save without a name asks again. Cancelling sends nothing.
  std::string name = FFileName;
  if (name.empty()) {
    TSaveDialog dialog(nullptr);
    if (!dialog.Execute()) return;
    name = dialog.FileName;
  }
  TMciParams p;
  p.FileName = name;
  Send(MCI_SAVE, DefaultWait() | MCI_SAVE_FILE, p);
}

void TMediaPlayer::Rewind() {
  CheckOpen();
  TMciParams p;
  // The flags are fixed instead of taken from DefaultWait. Play and Step call this before their
  // own command, and the one-shot settings must still be there for it; the wait ensures the seek
  // has finished by then.
  Send(MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_START, p);
}

int TMediaPlayer::Length() {
  CheckOpen();
  return int(Status(MCI_STATUS_LENGTH));
}
int TMediaPlayer::Start() {
  CheckOpen();
  return int(Status(MCI_STATUS_POSITION, MCI_STATUS_START));
}
int TMediaPlayer::Tracks() {
  CheckOpen();
  return int(Status(MCI_STATUS_NUMBER_OF_TRACKS));
}
int TMediaPlayer::TimeFormat() {
  CheckOpen();
  return int(Status(MCI_STATUS_TIME_FORMAT));
}
int TMediaPlayer::TrackLength(int Track) {
  CheckOpen();
  // MCI_TRACK makes the device look at the track number; without that flag the length of the whole
  // medium is returned.
  return int(Status(MCI_STATUS_LENGTH, MCI_TRACK, uint32_t(Track)));
}
int TMediaPlayer::TrackPosition(int Track) { return int(Status(MCI_STATUS_POSITION, MCI_TRACK, uint32_t(Track))); }
int TMediaPlayer::Position() { return int(Status(MCI_STATUS_POSITION)); }
// Turns the MCI mode codes into small numbers counted from not ready, 524: stopped 525 becomes 1,
// playing 526 becomes 2, paused 529 becomes 5. The comparisons with 1, 2 and 5 elsewhere rely on
// this.
int TMediaPlayer::Mode() { return int(Status(MCI_STATUS_MODE)) - int(MCI_MODE_NOT_READY); }

// V is in the device's current time format. Under TMSF it is a packed value such as TrackPosition
// returns, not a count.
void TMediaPlayer::SetPosition(int V) {
  CheckOpen();
  TMciParams p;
  p.To = uint32_t(V);
  Send(MCI_SEEK, DefaultWait() | MCI_TO, p);
}

void TMediaPlayer::SetTimeFormat(int V) {
  CheckOpen();
  TMciParams p;
  p.TimeFormat = uint32_t(V);
  // A notification is requested regardless of the one-shot settings, so opening a CD can already
  // lead to OnNotify.
  Send(MCI_SET, MCI_NOTIFY | MCI_SET_TIME_FORMAT, p);
}

void TMediaPlayer::ApplyDisplay() {
  if (!FDisplay || !FDeviceID || !FUsesWindow) return;
  TMciParams p;
  p.Window = FDisplay->Handle();
  // A device that refuses the window loses its display: the free notification is withdrawn and the
  // pointer dropped, so Display reads as null afterwards.
  if (Send(MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, p)) {
    FDisplay->RemoveFreeNotification(this);
    FDisplay = nullptr;
    FDisplayHandle = 0;
    return;
  }
  // Play compares this handle with the display's current one to notice a window created anew.
  FDisplayHandle = p.Window;
}

void TMediaPlayer::SetDisplay(TWinControl* V) {
  if (V == FDisplay) return;
  if (FDisplay) FDisplay->RemoveFreeNotification(this);
  FDisplay = V;
  // Zero matches no real window, so if the display is not attached below, Play will see a
  // difference and attach it.
  FDisplayHandle = 0;
  if (!V) return;
  // Asks to be told when the display is destroyed; Notification then clears the pointer before it
  // can dangle.
  V->FreeNotification(this);
  if (FDeviceID && FUsesWindow) ApplyDisplay();
}

void TMediaPlayer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent || AComponent != FDisplay) return;
  FDisplay = nullptr;
  FDisplayHandle = 0;
  if (FDeviceID && FUsesWindow) {
    // The device shows its video in a window of its own again.
    TMciParams p;
    Send(MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, p);
  }
}

// Works out which buttons make sense after Button was used. After Play or Record, Pause and Stop
// replace the two; after Pause, Play and Record return while Pause and Stop stay as they are; any
// other button leaves the stopped state. It changes just the set, so RefreshFlags has to follow.
void TMediaPlayer::SetAutoButtons(TMPBtnType Button) {
  auto capable = [this] {
    if (FCanPlay) FAutoEnabledSet << btPlay;
    if (FCanRecord) FAutoEnabledSet << btRecord;
  };
  switch (Button) {
    case btPlay:
    case btRecord:
      FAutoEnabledSet >> btPlay >> btRecord;
      FAutoEnabledSet << btPause << btStop;
      break;
    case btPause: capable(); break;
    default:
      capable();
      FAutoEnabledSet >> btPause >> btStop;
      break;
  }
}

// Copies the set into the per-button flags. They are kept current even when AutoEnable is off;
// ButtonOn and ButtonLook decide whether they count.
void TMediaPlayer::RefreshFlags() {
  for (int k = 0; k < 9; ++k) FButtons[size_t(k)].AutoEnabled = FAutoEnabledSet.Contains(TMPBtnType(k));
  Invalidate();
}

void TMediaPlayer::ClickButton(TMPBtnType Button) {
  // An event handler may free the player. The watch is asked after each step that can run such
  // code, and no member is touched once it reports the player gone.
  TControlWatch watch(this);
  bool doDefault = true;
  // The handler can set doDefault to false to suppress the device command; OnPostClick is still
  // called. An exception from the command, such as the one for a closed device, skips OnPostClick.
  if (OnClick) OnClick(this, Button, doDefault);
  if (watch.Gone()) return;
  if (doDefault) {
    switch (Button) {
      case btPlay: Play(); break;
      case btPause: Pause(); break;
      case btStop: Stop(); break;
      case btNext: Next(); break;
      case btPrev: Previous(); break;
      case btStep: Step(); break;
      case btBack: Back(); break;
      case btRecord: StartRecording(); break;
      case btEject: Eject(); break;
    }
    if (watch.Gone()) return;
  }
  if (OnPostClick) OnPostClick(this, Button);
}

void TMediaPlayer::SetColoredButtons(TButtonSet V) {
  FColoredButtons = V;
  for (int k = 0; k < 9; ++k) FButtons[size_t(k)].Colored = V.Contains(TMPBtnType(k));
  Invalidate();
}

void TMediaPlayer::SetEnabledButtons(TButtonSet V) {
  FEnabledButtons = V;
  for (int k = 0; k < 9; ++k) FButtons[size_t(k)].Enabled = V.Contains(TMPBtnType(k));
  Invalidate();
}

void TMediaPlayer::SetVisibleButtons(TButtonSet V) {
  FVisibleButtons = V;
  for (int k = 0; k < 9; ++k) FButtons[size_t(k)].Visible = V.Contains(TMPBtnType(k));
  // While loading, the width stays and the buttons are refitted to it. Otherwise the button width
  // stays and the bar changes: three buttons of 29 need 3 * 28 + 1 = 85 pixels.
  if (Updating()) {
    FButtonWidth = (Width() - 1) / std::max(1, VisibleCount()) + 1;
  } else {
    SetBounds(Left(), Top(), VisibleCount() * (FButtonWidth - 1) + 1, Height());
  }
  Invalidate();
}

// Both kinds of flags are stored side by side, so switching only refreshes the kind that now
// applies.
void TMediaPlayer::SetAutoEnable(bool V) {
  if (V == FAutoEnable) return;
  FAutoEnable = V;
  if (V)
    RefreshFlags();
  else
    SetEnabledButtons(FEnabledButtons);
}

void TMediaPlayer::SetAutoOpen(bool V) {
  FAutoOpen = V;
  const TComponentState s = ComponentState();
  // At run time setting this to true opens the device at once, and an open failure reaches the
  // caller. During loading the open is left to Loaded, when all properties have been read.
  if (V && !s.Contains(csLoading) && !s.Contains(csReading) && !s.Contains(csDesigning)) Open();
}

bool TMediaPlayer::Updating() const {
  const TComponentState s = ComponentState();
  return s.Contains(csUpdating) || s.Contains(csLoading) || s.Contains(csReading);
}

void TMediaPlayer::Loaded() {
  TCustomControl::Loaded();
  // The inherited Loaded must come first: as long as Updating is true, SetBounds takes the size as
  // given without AdjustSize.
  SetBounds(Left(), Top(), Width(), Height()); // the size read, corrected once
  if (FAutoOpen && !ComponentState().Contains(csDesigning)) {
    // A file that cannot be opened is reported through the application, so the rest of the form
    // still loads.
    try {
      Open();
    } catch (Exception&) {
      if (Application) Application->HandleException(this);
    }
  }
}

int TMediaPlayer::VisibleCount() const {
  int n = 0;
  for (const auto& b : FButtons) n += b.Visible;
  return n;
}

// Trims the width to whole buttons and enforces the minimum. For nine buttons, 300 gives buttons
// of 299 / 9 + 1 = 34 and a width of 9 * 33 + 1 = 298; 200 falls below the minimum, so the width
// becomes 253 and the buttons 29. Counting at least one button avoids a division by zero when none
// is visible.
void TMediaPlayer::AdjustSize(int& AWidth, int& AHeight) {
  const int n = std::max(1, VisibleCount());
  FButtonWidth = (AWidth - 1) / n + 1;
  AWidth = std::max(n * (FButtonWidth - 1) + 1, n * (FMinButtonWidth - 1) + 1);
  if (AWidth != n * (FButtonWidth - 1) + 1) FButtonWidth = (AWidth - 1) / n + 1;
  AHeight = std::max(AHeight, FMinButtonHeight);
}

void TMediaPlayer::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!Updating() && FMinButtonWidth > 0) AdjustSize(AWidth, AHeight);
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Hidden buttons take no room. Each visible one starts on the last column of the one before: at
// width 29 the third visible button covers 56 up to, not including, 85.
TRect TMediaPlayer::ButtonRect(TMPBtnType B) const {
  if (!FButtons[size_t(B)].Visible) return TRect();
  int x = 0;
  for (int k = 0; k < int(B); ++k)
    if (FButtons[size_t(k)].Visible) x += FButtonWidth - 1;
  return Rect(x, 0, x + FButtonWidth, Height());
}

// The returned button counts only when Found is true; btPlay is a filler otherwise. A shared
// border column belongs to the left button, as the search stops at the first match.
TMPBtnType TMediaPlayer::ButtonAt(int X, int Y, bool& Found) const {
  Found = false;
  if (Y < 0 || Y >= Height()) return btPlay;
  for (int k = 0; k < 9; ++k) {
    TRect r = ButtonRect(TMPBtnType(k));
    if (FButtons[size_t(k)].Visible && X >= r.Left && X < r.Right) {
      Found = true;
      return TMPBtnType(k);
    }
  }
  return btPlay;
}

bool TMediaPlayer::ButtonOn(TMPBtnType B) const {
  const TButtonFlags& f = FButtons[size_t(B)];
  return FAutoEnable ? f.AutoEnabled : f.Enabled;
}

std::string TMediaPlayer::ButtonLook(TMPBtnType B) const {
  const TButtonFlags& f = FButtons[size_t(B)];
  const bool designing = ComponentState().Contains(csDesigning);
  // In the designer the EnabledButtons setting is shown even with AutoEnable on, since the
  // automatic flags follow a device's state.
  const bool on = (FAutoEnable && !designing) ? f.AutoEnabled : f.Enabled;
  if (!((Enabled() || designing) && on)) return "DI";
  return f.Colored ? "CL" : "EN";
}

void TMediaPlayer::Paint() {
  TCanvas* C = Canvas();
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clWindowFrame);
  C->FrameRect(ClientRect());
  for (int k = 0; k < 9; ++k) {
    const TMPBtnType b = TMPBtnType(k);
    if (!FButtons[size_t(k)].Visible) continue;
    TRect r = ButtonRect(b);
    const bool down = FPressedDown && FCurrentButton == b;
    // The face leaves one pixel on each side for the frame, which is drawn in clWindowFrame.
    TRect face = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    C->Brush().SetColor(clBtnFace);
    C->FillRect(face);
    if (down) {
      C->Pen().SetColor(clBtnShadow);
      C->MoveTo(face.Left, face.Bottom - 1);
      C->LineTo(face.Left, face.Top);
      C->LineTo(face.Right, face.Top);
    } else {
      C->Pen().SetColor(clBtnHighlight);
      C->MoveTo(face.Left, face.Bottom - 1);
      C->LineTo(face.Left, face.Top);
      C->LineTo(face.Right, face.Top);
      C->Pen().SetColor(clBtnShadow);
      C->MoveTo(face.Left + 1, face.Bottom - 1);
      C->LineTo(face.Right - 1, face.Bottom - 1);
      C->LineTo(face.Right - 1, face.Top);
    }
    C->Pen().SetColor(clWindowFrame);
    C->MoveTo(r.Right - 1, r.Top);
    C->LineTo(r.Right - 1, r.Bottom);
    // ButtonLook returns one of the three looks in kLooks, so the name is found and bmp is not
    // null.
    TBitmap* bmp = MediaButtonBitmap(ButtonLook(b) + "_" + kButtonNames[k]);
    // A pressed button moves its picture and focus rectangle one pixel right and down.
    const int shift = down ? 1 : 0;
    const int x = r.Left + (r.Width() - bmp->GetWidth()) / 2 + shift;
    const int y = r.Top + (r.Height() - bmp->GetHeight()) / 2 + shift;
    C->BrushCopy(Rect(x, y, x + bmp->GetWidth(), y + bmp->GetHeight()), bmp,
                 Rect(0, 0, bmp->GetWidth(), bmp->GetHeight()), kOlive);
    if (Focused() && FFocusedButton == b) {
      TRect f = Rect(r.Left + 3 + shift, r.Top + 3 + shift, r.Right - 3 + shift, r.Bottom - 3 + shift);
      C->DrawFocusRect(f);
    }
  }
}

void TMediaPlayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (watch.Gone() || Button != mbLeft) return;
  bool found;
  const TMPBtnType b = ButtonAt(X, Y, found);
  if (!found || !ButtonOn(b)) return;
  // FCurrentButton is the one that will be fired on release; FFocusedButton is the one the
  // keyboard works on.
  FCurrentButton = FFocusedButton = b;
  FPressed = FPressedDown = true;
  // With the mouse captured, moves and the release arrive here even outside the control, so the
  // pressed state cannot get stuck.
  SetMouseCapture(true);
  if (Showing() && CanFocus() && !Focused()) SetFocus();
  Invalidate();
}

void TMediaPlayer::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FPressed) return;
  const TRect r = ButtonRect(FCurrentButton);
  const bool inside = X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
  // The button pops up when the pointer leaves it and goes down again on return. MouseUp fires it
  // only while it is down, so releasing elsewhere cancels the click.
  if (inside != FPressedDown) {
    FPressedDown = inside;
    Invalidate();
  }
}

void TMediaPlayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  const bool pressed = FPressed && Button == mbLeft;
  // The press ends before ClickButton runs, because a handler or a dialog may process further
  // mouse messages meanwhile.
  FPressed = false;
  if (pressed) SetMouseCapture(false);
  if (pressed && FPressedDown) {
    FPressedDown = false;
    Invalidate();
    try {
      ClickButton(FCurrentButton);
    } catch (...) {
      // The exception may come from an event handler after the device had obeyed. If the last
      // command succeeded, the buttons are still brought into line before the exception goes on.
      if (!watch.Gone() && FAutoEnable && FError == 0 && FDeviceID) {
        SetAutoButtons(FCurrentButton);
        RefreshFlags();
      }
      throw;
    }
    if (watch.Gone()) return;
    if (FAutoEnable && FError == 0 && FDeviceID) {
      SetAutoButtons(FCurrentButton);
      RefreshFlags();
    }
  }
  // The inherited call comes last, so mouse-up handling there follows the click and is skipped if
  // the click freed the player.
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TMediaPlayer::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  TCustomControl::KeyDown(Key, Shift);
  if (watch.Gone()) return;
  if (Key == VK_SPACE) {
    if (FButtons[size_t(FFocusedButton)].Enabled) {
      FCurrentButton = FFocusedButton;
      ClickButton(FFocusedButton);
      if (watch.Gone()) return;
      if (FAutoEnable) {
        SetAutoButtons(FFocusedButton);
        RefreshFlags();
      }
    }
  } else if (Key == VK_LEFT || Key == VK_RIGHT) {
    const int step = Key == VK_LEFT ? -1 : 1;
    // The focus passes over hidden buttons and stays put at either end; it does not wrap round.
    for (int k = int(FFocusedButton) + step; k >= 0 && k < 9; k += step)
      if (FButtons[size_t(k)].Visible) {
        FFocusedButton = TMPBtnType(k);
        Invalidate();
        break;
      }
  }
}

void TMediaPlayer::DoEnter() {
  // The focus rectangle depends on Focused, so the bar is repainted on entering and on leaving.
  Invalidate();
  TCustomControl::DoEnter();
}

void TMediaPlayer::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

void TMediaPlayer::NotifyMessage(TMessage& M) {
  // At the end of the medium the buttons return to the stopped state. A notification that arrives
  // elsewhere, for instance when a newer command supersedes it, leaves them alone.
  if (FAutoEnable && FDeviceID && Position() == Length()) {
    if (FCanPlay) FAutoEnabledSet << btPlay;
    if (FCanRecord) FAutoEnabledSet << btRecord;
    FAutoEnabledSet >> btPause >> btStop;
    RefreshFlags();
  }
  switch (M.WParam) {
    case MCI_NOTIFY_SUCCESSFUL: FNotifyValue = nvSuccessful; break;
    case MCI_NOTIFY_SUPERSEDED: FNotifyValue = nvSuperseded; break;
    case MCI_NOTIFY_ABORTED: FNotifyValue = nvAborted; break;
    default: FNotifyValue = nvFailure; break;
  }
  if (OnNotify) OnNotify(this);
}

void TMediaPlayer::DefaultHandler(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    // Without this answer a form's dialog navigation would take the arrow keys to move between
    // controls, and KeyDown would not get them.
    M.Result = DLGC_WANTARROWS;
    return;
  }
  if (M.Msg == WM_QXMCINOTIFY) {
    NotifyMessage(M);
    return;
  }
  TCustomControl::DefaultHandler(M);
}

// ---- TQXMedia -------------------------------------------------------------------------------------

TQXMedia::TQXMedia(TComponent* AOwner) : TMediaPlayer(AOwner), FFieldLink(std::make_unique<TFieldDataLink>()) {
  FFieldLink->Control = this;
  FFieldLink->OnDataChange = TNotifyEvent::Bind<&TQXMedia::FieldDataChanged>(this);
  // Brings the player the QXM_STATECHANGE messages that StateChange acts on.
  qxfw::RegisterStateChangeControl(this);
}

TQXMedia::~TQXMedia() {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FFieldLink.reset();
}

void TQXMedia::SetDataSet(TQXDataset* V) {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = V;
  if (V) {
    FFieldLink->SetDataSource(V->RelDataSource());
    V->FreeNotification(this);
  } else {
    // Without a dataset the field name is emptied as well, and outside loading that clears the
    // stored file name.
    FFieldLink->SetDataSource(nullptr);
    SetDataField("");
  }
}

std::string TQXMedia::DataField() const { return FFieldLink->FieldName(); }

std::string TQXMedia::FieldText() const {
  TField* f = FFieldLink->Field();
  return f ? f->Text() : std::string();
}

void TQXMedia::SetDataField(const std::string& V) {
  if (V == FFieldLink->FieldName()) return;
  FFieldLink->SetFieldName(V);
  const TComponentState s = ComponentState();
  // While loading, only the field name is kept; the file name follows through FieldDataChanged
  // once data arrives.
  if (s.Contains(csLoading) || s.Contains(csReading)) return;
  if (!V.empty()) {
    if (FFieldLink->Field()) SetFileName(FieldText());
  } else {
    // The stored name goes; an open device stays open.
    TMediaPlayer::SetFileName("");
  }
}

void TQXMedia::SetFileName(const std::string& V) {
  const std::string name = Trim(V);
  // The data link can report a change although the path is the same. Stopping here keeps the open
  // device from being closed and reopened for nothing.
  if (name == FileName()) return;
  // The new name is stored before Close and Open, because Open reads it. Close also runs for an
  // empty name, so a record without a file closes the previous clip.
  TMediaPlayer::SetFileName(name);
  Close();
  const TComponentState s = ComponentState();
  if (!s.Contains(csLoading) && !s.Contains(csReading) && !s.Contains(csDesigning) && AutoOpen() && !name.empty())
    Open();
  if (!s.Contains(csDesigning) && Display()) Display()->Invalidate();
}

void TQXMedia::FieldDataChanged(TObject*) {
  if (FDataSet && !DataField().empty() && FFieldLink->Field()) SetFileName(FieldText());
}

// One character per button in TMPBtnType order, and '1' makes the button visible: "111000000"
// shows Play, Pause and Stop. Missing characters count as hidden. SetVisibleButtons then stores
// the text in full length, so "11" reads back as "110000000".
void TQXMedia::SetButtonEnabled(const std::string& V) {
  if (V == FButtonEnabled) return;
  FButtonEnabled = V;
  TButtonSet s;
  for (size_t k = 0; k < 9 && k < V.size(); ++k)
    if (V[k] == '1') s << TMPBtnType(k);
  SetVisibleButtons(s);
}

void TQXMedia::SetVisibleButtons(TButtonSet V) {
  TMediaPlayer::SetVisibleButtons(V);
  if (V.Empty()) {
    // The size is corrected by a bounds change there and back.
    SetBounds(Left(), Top(), Width() + 1, Height() + 1);
    SetBounds(Left(), Top(), Width() - 1, Height() - 1);
  }
  std::string s(9, '0');
  for (int k = 0; k < 9; ++k)
    if (V.Contains(TMPBtnType(k))) s[size_t(k)] = '1';
  FButtonEnabled = s;
}

void TQXMedia::Notification(TComponent* AComponent, TOperation Operation) {
  TMediaPlayer::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == FDataSet) {
    FDataSet = nullptr;
    if (FFieldLink) {
      FFieldLink->SetDataSource(nullptr);
      FFieldLink->SetFieldName("");
    }
  }
}

void TQXMedia::StateChange(TMessage& M) {
  if (M.WParam == 0) return;
  // The new state sits in bits 16 to 23 of LParam: 0x00020000 gives 2.
  const int state = int((uintptr_t(M.LParam) >> 16) & 0xFF);
  if (state == qxfw::ssDesign)
    Close();
  else if (state == qxfw::ssRun && AutoOpen())
    Open();
}

namespace {

const qxfw::TMessageRow kMediaRows[] = {{1, "msgFileNotExists", "File Do Not Exists!"}};

void MediaRows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kMediaRows) add(r.id, r.tag, r.text);
}

struct TMediaUnitInit {
  // Runs during static initialisation, before main, and hands over MediaRows as the callback that
  // supplies the rows.
  TMediaUnitInit() { qxfw::RegisterMessageSection("QXMedia", 114, MediaRows); }
} mediaUnitInit;

} // namespace

QX_BEGIN_CLASS(TMediaPlayer, "QXMedia")
b.Property("ColoredButtons", &TMediaPlayer::ColoredButtons, &TMediaPlayer::SetColoredButtons).Default(AllMPButtons());
// The defaults in this table should agree with what a new player holds, such as all nine buttons
// and TabStop true, since form streaming leaves out values equal to the default.
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("EnabledButtons", &TMediaPlayer::EnabledButtons, &TMediaPlayer::SetEnabledButtons).Default(AllMPButtons());
b.Property("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons).Default(AllMPButtons());
b.Property("AutoEnable", &TMediaPlayer::AutoEnable, &TMediaPlayer::SetAutoEnable).Default(true);
// Reading this before FileName or Display does no harm, because the device is opened in Loaded.
b.Property("AutoOpen", &TMediaPlayer::AutoOpen, &TMediaPlayer::SetAutoOpen).Default(false);
b.Property("AutoRewind", &TMediaPlayer::AutoRewind, &TMediaPlayer::SetAutoRewind).Default(true);
b.Property("DeviceType", &TMediaPlayer::DeviceType, &TMediaPlayer::SetDeviceType).Default(dtAutoSelect);
b.Property("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
b.Property("Display", &TMediaPlayer::Display, &TMediaPlayer::SetDisplay);
b.Property("Shareable", &TMediaPlayer::Shareable, &TMediaPlayer::SetShareable).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishEvent(b, "OnClick", &TMediaPlayer::OnClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnPostClick", &TMediaPlayer::OnPostClick);
PublishEvent(b, "OnNotify", &TMediaPlayer::OnNotify);
QX_END_CLASS(TMediaPlayer)

QX_BEGIN_CLASS(TQXMedia, "QXMedia")
b.Property("Moveable", &TQXMedia::Moveable, &TQXMedia::SetMoveable).Default(true);
b.Property("DataSet", &TQXMedia::DataSet, &TQXMedia::SetDataSet);
b.Property("DataField", &TQXMedia::DataField, &TQXMedia::SetDataField);
// Published again so that assignments go through the TQXMedia setter, which trims the name and
// reopens the device.
b.Property("FileName", &TQXMedia::FileName, &TQXMedia::SetFileName);
b.Property("ButtonEnabled", &TQXMedia::ButtonEnabled, &TQXMedia::SetButtonEnabled);
// ButtonEnabled and VisibleButtons describe the same state and each setter updates the other, so
// the one assigned last wins.
b.Property("VisibleButtons", &TQXMedia::VisibleButtons, &TQXMedia::SetVisibleButtons).NoDefault();
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
QX_END_CLASS(TQXMedia)

} // namespace qxcontrols
