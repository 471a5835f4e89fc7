// The media players: a bar of nine buttons (play, pause, stop, next, previous,
// step, back, record, eject) driving one device of the media control interface,
// with the buttons that make sense in the device's mode, the one-shot wait,
// notify and range choices, and the notification of asynchronous commands; and
// the family's data-bound player, whose file comes from a field of the current
// record, whose visible buttons are a string of nine 0/1 characters, and whose
// device closes in design state and opens again in run state.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/qxdb.h"
#include "media/mci.h"
#include "ui/controls.h"
#include "ui/graphics.h"

class TFieldDataLink;

namespace qxcontrols {

QX_ENUM(TMPBtnType, btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject);
QX_SET(TButtonSet, TMPBtnType);
QX_ENUM(TMPDeviceTypes, dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie, dtOther, dtOverlay,
        dtScanner, dtSequencer, dtVCR, dtVideodisc, dtWaveAudio);
QX_EVENT(EMPNotify, void(TObject* Sender, TMPBtnType Button, bool& DoDefault));
QX_EVENT(EMPPostNotify, void(TObject* Sender, TMPBtnType Button));

// The notification re-posted to the player's own window (WM_USER + 500).
constexpr UINT WM_QXMCINOTIFY = 0x0400 + 500;
// The outcome of the last notification.
enum TMPNotifyValues { nvSuccessful = 0, nvSuperseded = 1, nvAborted = 2, nvFailure = 3 };

class EMCIDeviceError : public Exception {
 public:
  using Exception::Exception;
};

// All nine buttons.
TButtonSet AllMPButtons();
// "EN", "DI" or "CL" with the button's name: the 27 pictures, drawn once (olive is transparent).
TBitmap* MediaButtonBitmap(const std::string& Name);

class TMediaPlayer : public TCustomControl {
  QX_CLASS(TMediaPlayer, TCustomControl)
  explicit TMediaPlayer(TComponent* AOwner);
  ~TMediaPlayer() override;

  // The device operations; all but Open and Close need an open device ("No MCI device open").
  void Open();
  void Close();
  void Play();
  void Stop();
  void Pause();
  void PauseOnly();
  void Resume();
  void Next();
  void Previous();
  void Step();
  void Back();
  void StartRecording();
  void Eject();
  void Save();
  void Rewind();
  // The buttons that make sense after Button was used.
  void SetAutoButtons(TMPBtnType Button);
  // OnClick, the button's operation unless refused, OnPostClick.
  void ClickButton(TMPBtnType Button);

  // Status of the device.
  int Length();
  int Start();
  int Tracks();
  int Mode(); // 0 not ready, 1 stopped, 2 playing, 3 recording, 4 seeking, 5 paused, 6 open
  int TrackLength(int Track);
  int TrackPosition(int Track);
  int Position();
  void SetPosition(int V);
  int TimeFormat();
  void SetTimeFormat(int V);
  int Frames() const { return FFrames; }
  void SetFrames(int V) { FFrames = V; }
  // One-shot choices for the next command.
  bool Wait() const { return FWait; }
  void SetWait(bool V) {
    FWait = V;
    FWaitSet = true;
  }
  bool Notify() const { return FNotify; }
  void SetNotify(bool V) {
    FNotify = V;
    FNotifySet = true;
  }
  int StartPos() const { return FStartPos; }
  void SetStartPos(int V) {
    FStartPos = V;
    FStartPosSet = true;
  }
  int EndPos() const { return FEndPos; }
  void SetEndPos(int V) {
    FEndPos = V;
    FEndPosSet = true;
  }
  int Error() const { return int(FError); }
  std::string ErrorMessage() const;
  int NotifyValue() const { return FNotifyValue; }
  int DeviceID() const { return FDeviceID; }
  bool Opened() const { return FOpened; }
  bool CanPlay() const { return FCanPlay; }
  bool CanRecord() const { return FCanRecord; }
  bool CanStep() const { return FCanStep; }
  bool UsesWindow() const { return FUsesWindow; }
  int DisplayWidth() const { return FDisplayWidth; }
  int DisplayHeight() const { return FDisplayHeight; }

  // Published.
  TButtonSet ColoredButtons() const { return FColoredButtons; }
  void SetColoredButtons(TButtonSet V);
  TButtonSet EnabledButtons() const { return FEnabledButtons; }
  void SetEnabledButtons(TButtonSet V);
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet V);
  bool AutoEnable() const { return FAutoEnable; }
  void SetAutoEnable(bool V);
  bool AutoOpen() const { return FAutoOpen; }
  void SetAutoOpen(bool V);
  bool AutoRewind() const { return FAutoRewind; }
  void SetAutoRewind(bool V) { FAutoRewind = V; }
  TMPDeviceTypes DeviceType() const { return FDeviceType; }
  void SetDeviceType(TMPDeviceTypes V) { FDeviceType = V; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& V) { FFileName = V; }
  TWinControl* Display() const { return FDisplay; }
  void SetDisplay(TWinControl* V);
  bool Shareable() const { return FShareable; }
  void SetShareable(bool V) { FShareable = V; }

  // The bar's layout and state.
  int ButtonWidth() const { return FButtonWidth; }
  int MinButtonWidth() const { return FMinButtonWidth; }
  int MinButtonHeight() const { return FMinButtonHeight; }
  TMPBtnType FocusedButton() const { return FFocusedButton; }
  TMPBtnType CurrentButton() const { return FCurrentButton; }
  TButtonSet AutoEnabledSet() const { return FAutoEnabledSet; }
  // The flag that decides whether a press works: AutoEnabled under AutoEnable, else Enabled.
  bool ButtonOn(TMPBtnType B) const;
  // The look a button is drawn in: "DI", "CL" or "EN".
  std::string ButtonLook(TMPBtnType B) const;
  // A visible button's area (empty for a hidden one).
  TRect ButtonRect(TMPBtnType B) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  EMPNotify OnClick;
  EMPPostNotify OnPostClick;
  TNotifyEvent OnNotify;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DefaultHandler(TMessage& M) override;
  void DoEnter() override;
  void DoExit() override;
  // The control's window for the device's notifications.
  HWND NotifyWindow();

 private:
  struct TButtonFlags {
    bool Visible = true, Enabled = true, Colored = true, AutoEnabled = false;
  };
  void CheckOpen() const;
  uint32_t DefaultWait();   // wait unless Wait was set False; notify only when Notify was set True
  uint32_t DefaultNotify(); // notify unless Notify was set False; wait only when Wait was set True
  void ClearOneShots() { FWaitSet = FNotifySet = false; }
  uint32_t Send(UINT Command, uint32_t Flags, qx::media::TMciParams& P);
  uint32_t Status(uint32_t Item, uint32_t Flags = 0, uint32_t Track = 0);
  void ApplyDisplay();
  void RefreshFlags(); // the AutoEnabled flags from AutoEnabledSet, and a repaint
  void AdjustSize(int& AWidth, int& AHeight);
  int VisibleCount() const;
  bool Updating() const; // loading, reading or updating: sizes are not corrected
  TMPBtnType ButtonAt(int X, int Y, bool& Found) const;
  void NotifyMessage(TMessage& M);

  std::array<TButtonFlags, 9> FButtons{};
  TButtonSet FColoredButtons, FEnabledButtons, FVisibleButtons, FAutoEnabledSet;
  int FButtonWidth = 0, FMinButtonWidth = 0, FMinButtonHeight = 0;
  TMPBtnType FCurrentButton = btPlay, FFocusedButton = btPlay;
  bool FPressed = false, FPressedDown = false;
  bool FOpened = false, FCanPlay = false, FCanRecord = false, FCanEject = false, FCanStep = false, FUsesWindow = false;
  qx::media::MCIDEVICEID FDeviceID = 0;
  uint32_t FFlags = 0;
  bool FWait = false, FWaitSet = false, FNotify = false, FNotifySet = false;
  int FStartPos = 0, FEndPos = 0;
  bool FStartPosSet = false, FEndPosSet = false;
  int FFrames = 0;
  uint32_t FError = 0;
  int FNotifyValue = nvSuccessful;
  TWinControl* FDisplay = nullptr;
  HWND FDisplayHandle = 0;
  int FDisplayWidth = 0, FDisplayHeight = 0;
  bool FAutoEnable = true, FAutoOpen = false, FAutoRewind = true, FShareable = false;
  TMPDeviceTypes FDeviceType = dtAutoSelect;
  std::string FFileName;
  bool FAdjusting = false;
};

// The media player that designed forms place.
class TQXMedia : public TMediaPlayer {
  QX_CLASS(TQXMedia, TMediaPlayer)
  explicit TQXMedia(TComponent* AOwner);
  ~TQXMedia() override;
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const;
  void SetDataField(const std::string& V);
  const std::string& FileName() const { return TMediaPlayer::FileName(); }
  // Trimmed; a new name closes the device and, in run state with AutoOpen, opens the new file.
  void SetFileName(const std::string& V);
  // Nine characters, '1' for a visible button; writing shows the buttons it names.
  const std::string& ButtonEnabled() const { return FButtonEnabled; }
  void SetButtonEnabled(const std::string& V);
  TButtonSet VisibleButtons() const { return TMediaPlayer::VisibleButtons(); }
  void SetVisibleButtons(TButtonSet V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  TFieldDataLink* FieldLink() const { return FFieldLink.get(); }
  // The state-change message after a switch: design closes, run opens with AutoOpen.
  void StateChange(TMessage& M);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FieldDataChanged(TObject*);
  std::string FieldText() const;
  std::unique_ptr<TFieldDataLink> FFieldLink;
  TQXDataset* FDataSet = nullptr;
  std::string FButtonEnabled = "111111111";
  bool FMoveable = true;
};

} // namespace qxcontrols
