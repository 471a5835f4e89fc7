// The animation control with its drawn common clips.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/menus.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

// A silent AVI clip read whole: the frame facts of its main header (the 32-bit
// values at bytes 48, 64 and 68 of the file) and its video frames, uncompressed
// (8 bits with a palette, 24 or 32 bits) or RLE8, each decoded to 0xFFRRGGBB
// pixels, top row first. An RLE8 frame paints over the frame before it.
struct TAviClip {
  int FrameCount = 0, Width = 0, Height = 0;
  std::vector<std::vector<uint32_t>> Frames; // Width * Height pixels each
};
// Reads a clip from its bytes; false when they are no AVI this reader can show
// (every length and count is checked against the bytes there are).
bool ParseAvi(const uint8_t* Data, size_t Size, TAviClip& Clip);
// Reads the file at Path (through platform/fileio); false when it cannot be read or parsed.
bool ReadAviFile(const std::string& Path, TAviClip& Clip);

QX_ENUM(TCommonAVI, aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile, aviRecycleFile,
        aviEmptyRecycle, aviDeleteFile);

class TCustomAnimate : public TWinControl {
  QX_CLASS(TCustomAnimate, TWinControl)
  explicit TCustomAnimate(TComponent* AOwner);
  ~TCustomAnimate() override;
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
  // Resource sources: the module handle is kept as a number and never used as
  // a module; no program resources exist here, so a resource clip does not open.
  intptr_t ResHandle() const { return FResHandle; }
  void SetResHandle(intptr_t V);
  int ResId() const { return FResId; }
  void SetResId(int V);
  const std::string& ResName() const { return FResName; }
  void SetResName(const std::string& V);
  // Plays frames FromFrame..ToFrame (from 1) Count times, 0 endlessly.
  void Play(int FromFrame, int ToFrame, int Count);
  void Reset();
  void Seek(int Frame);
  void Stop();
  // The frame on show, counted from 0 as the clip numbers them (-1 when closed).
  int CurrentFrame() const { return FCurrent; }
  // Stop notifications still to come that were reported already (by Stop).
  int PendingStops() const { return FPendingStops; }
  // Draws the control as its window shows it into R (at design time inside a dashed frame).
  void PaintTo(TCanvas* Canvas, TRect R);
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
  void CreateWnd() override;
  void DestroyWnd() override;
  bool FRecreateNeeded = false;

 private:
  // After a source was written: the clip opened again from it, or closed when there is none.
  void SourceChanged(bool HasSource);
  void OpenClip();
  void CloseClip();
  void CheckOpen();
  void Advance();
  void StopTimer();
  // The clip plays frames From..To (from 0) Count times (0 endlessly), timed by the window.
  void StartPlaying(int From, int To, int Count);
  // The end of a play: OnStop, unless a Stop reported it already.
  void StopNotification();
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TAviClip> FClip; // the open file clip
  bool FActive = false, FAutoSize = true, FCenter = true, FOpen = false, FTimers = false, FTransparent = true;
  bool FActivateAfterLoad = false, FTimerOn = false;
  TCommonAVI FCommonAVI = aviNone;
  std::string FFileName, FResName;
  intptr_t FResHandle = 0;
  int FResId = 0;
  int FFrameCount = 0, FFrameHeight = 0, FFrameWidth = 0, FRepetitions = 0, FStartFrame = 1, FStopFrame = 0;
  int FCurrent = -1, FPlayFrom = 0, FPlayTo = 0, FPlaysLeft = 0, FPendingStops = 0;
  bool FPlaying = false;  // frames are being played (Active, or the one frame of a Stop)
  bool FStopPlay = false; // the frames played are a Stop's one frame
};

class TAnimate : public TCustomAnimate {
  QX_CLASS(TAnimate, TCustomAnimate)
  explicit TAnimate(TComponent* AOwner) : TCustomAnimate(AOwner) {}
};

// Draws frame Frame (0-based) of a common clip into Canvas at (X, Y); the size of its frames and
// their count come from CommonAVIInfo.
bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height);
void DrawCommonAVIFrame(TCanvas* Canvas, TCommonAVI Clip, int Frame, int X, int Y, TColor Back);
