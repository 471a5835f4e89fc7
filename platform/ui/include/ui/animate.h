// The animation control with its drawn common clips.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/menus.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

QX_ENUM(TCommonAVI, aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile, aviRecycleFile,
        aviEmptyRecycle, aviDeleteFile);

class TAnimate : public TWinControl {
  QX_CLASS(TAnimate, TWinControl)
  explicit TAnimate(TComponent* AOwner);
  ~TAnimate() override;
  bool Active() const { return FActive; }
  void SetActive(bool V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V) {
    FCenter = V;
    Invalidate();
  }
  TCommonAVI CommonAVI() const { return FCommonAVI; }
  void SetCommonAVI(TCommonAVI V);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& V);
  int FrameCount() const { return FFrameCount; }
  int FrameHeight() const { return FFrameHeight; }
  int FrameWidth() const { return FFrameWidth; }
  bool Open() const { return FOpen; }
  void SetOpen(bool V);
  int Repetitions() const { return FRepetitions; }
  void SetRepetitions(int V);
  int StartFrame() const { return FStartFrame; }
  void SetStartFrame(int V);
  int StopFrame() const { return FStopFrame; }
  void SetStopFrame(int V);
  bool Timers() const { return FTimers; }
  void SetTimers(bool V) { FTimers = V; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V) {
    FTransparent = V;
    Invalidate();
  }
  // Plays frames FromFrame..ToFrame (from 1) Count times, 0 endlessly.
  void Play(int FromFrame, int ToFrame, int Count);
  void Reset();
  void Seek(int Frame);
  void Stop();
  // The frame on show, counted from 0 as the clip numbers them (-1 when closed).
  int CurrentFrame() const { return FCurrent; }
  // Milliseconds each frame shows.
  static constexpr int FrameInterval = 50;
  TNotifyEvent OnOpen, OnClose, OnStart, OnStop;

 protected:
  virtual void DoOpen();
  virtual void DoClose();
  virtual void DoStart();
  virtual void DoStop();
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;
  void Loaded() override;

 private:
  void OpenClip();
  void CloseClip();
  void CheckOpen();
  void Advance();
  void StopTimer();
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FActive = false, FAutoSize = true, FCenter = true, FOpen = false, FTimers = false, FTransparent = true;
  bool FActivateAfterLoad = false, FTimerOn = false;
  TCommonAVI FCommonAVI = aviNone;
  std::string FFileName;
  int FFrameCount = 0, FFrameHeight = 0, FFrameWidth = 0, FRepetitions = 0, FStartFrame = 1, FStopFrame = 0;
  int FCurrent = -1, FPlayFrom = 0, FPlayTo = 0, FPlaysLeft = 0;
};

// Draws frame Frame (0-based) of a common clip into Canvas at (X, Y); the size of its frames and
// their count come from CommonAVIInfo.
bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height);
void DrawCommonAVIFrame(TCanvas* Canvas, TCommonAVI Clip, int Frame, int X, int Y, TColor Back);
