// The animation control with its drawn common clips.
#include <algorithm>
#include <cmath>

#include "ui/animate.h"
#include "uiprivate.h"

// ---- the common clips --------------------------------------------------------------------------------

bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height) {
  switch (Clip) {
    case aviFindFolder:
    case aviFindFile:
    case aviFindComputer: Frames = 24, Width = 80, Height = 50; return true;
    case aviCopyFiles:
    case aviCopyFile: Frames = 35, Width = 272, Height = 60; return true;
    case aviRecycleFile:
    case aviEmptyRecycle:
    case aviDeleteFile: Frames = 30, Width = 272, Height = 60; return true;
    default: Frames = Width = Height = 0; return false;
  }
}

namespace {
void DrawFolder(TCanvas* C, int x, int y, bool Open) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(TColor(0x00C0FF));
  C->Rectangle(x, y + 4, x + 36, y + 30);
  C->Rectangle(x, y, x + 14, y + 5);
  if (Open) {
    C->Brush().SetColor(TColor(0x80E0FF));
    C->Polygon({{x + 4, y + 10}, {x + 40, y + 10}, {x + 36, y + 30}, {x, y + 30}});
  }
}
void DrawPage(TCanvas* C, int x, int y) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clWhite);
  C->Rectangle(x, y, x + 14, y + 18);
  for (int l = 0; l < 4; ++l) {
    C->MoveTo(x + 3, y + 4 + l * 3);
    C->LineTo(x + 11, y + 4 + l * 3);
  }
}
void DrawBin(TCanvas* C, int x, int y, bool Full) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clSilver);
  C->Rectangle(x, y + 6, x + 28, y + 40);
  C->Rectangle(x - 3, y, x + 31, y + 7);
  if (Full) {
    C->Brush().SetColor(clWhite);
    C->Rectangle(x + 6, y + 12, x + 22, y + 20);
  }
}
} // namespace

void DrawCommonAVIFrame(TCanvas* C, TCommonAVI Clip, int Frame, int X, int Y, TColor Back) {
  int frames, w, h;
  if (!CommonAVIInfo(Clip, frames, w, h)) return;
  Frame = ((Frame % frames) + frames) % frames;
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(Back);
  C->Pen().SetColor(Back);
  C->FillRect(TRect{X, Y, X + w, Y + h});
  double t = double(Frame) / double(frames - 1);
  switch (Clip) {
    case aviCopyFiles:
    case aviCopyFile: {
      // A page flies in an arc from the left folder to the right one.
      DrawFolder(C, X + 8, Y + 24, true);
      DrawFolder(C, X + w - 48, Y + 24, false);
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      DrawPage(C, px, py);
      if (Clip == aviCopyFiles) DrawPage(C, X + 14, Y + 18);
      break;
    }
    case aviRecycleFile:
    case aviDeleteFile:
    case aviEmptyRecycle: {
      bool toBin = Clip != aviDeleteFile;
      if (Clip == aviEmptyRecycle) {
        DrawBin(C, X + 14, Y + 12, t < 0.5);
      } else {
        DrawFolder(C, X + 8, Y + 24, true);
        if (toBin) DrawBin(C, X + w - 44, Y + 12, t > 0.9);
      }
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      if (toBin || t < 0.8) DrawPage(C, Clip == aviEmptyRecycle ? X + 40 + int(t * (w - 80)) : px, py);
      break;
    }
    default: {
      // A magnifying glass circles over a folder, a page or a computer.
      if (Clip == aviFindFolder)
        DrawFolder(C, X + 20, Y + 14, false);
      else if (Clip == aviFindFile)
        DrawPage(C, X + 30, Y + 16);
      else {
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 22, Y + 10, X + 56, Y + 36);
        C->Brush().SetColor(clTeal);
        C->Rectangle(X + 26, Y + 14, X + 52, Y + 32);
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 18, Y + 38, X + 60, Y + 44);
      }
      double a = t * 2 * M_PI;
      int cx = X + 40 + int(std::cos(a) * 16), cy = Y + 24 + int(std::sin(a) * 10);
      C->Pen().SetColor(clBlack);
      C->Pen().SetWidth(2);
      C->Brush().SetStyle(bsClear);
      C->Ellipse(cx - 8, cy - 8, cx + 8, cy + 8);
      C->MoveTo(cx + 6, cy + 6);
      C->LineTo(cx + 13, cy + 13);
      C->Pen().SetWidth(1);
      break;
    }
  }
}

// ---- TAnimate ---------------------------------------------------------------------------------------

TAnimate::TAnimate(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  FParentColor = true;
  SetBounds(0, 0, 100, 80);
}

TAnimate::~TAnimate() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
}

void TAnimate::SetAutoSize(bool V) {
  FAutoSize = V;
  if (V && FOpen) SetBounds(Left(), Top(), FFrameWidth, FFrameHeight);
}

void TAnimate::DoOpen() {
  if (OnOpen) OnOpen(this);
}
void TAnimate::DoClose() {
  if (OnClose) OnClose(this);
}
void TAnimate::DoStart() {
  if (OnStart) OnStart(this);
}
void TAnimate::DoStop() {
  if (OnStop) OnStop(this);
  FActive = false;
}

void TAnimate::OpenClip() {
  FOpen = false;
  int frames = 0, w = 0, h = 0;
  if (FCommonAVI != aviNone) {
    CommonAVIInfo(FCommonAVI, frames, w, h);
  } else {
    // Clips from files need a video decoder this platform does not have: they do not open.
    return;
  }
  FFrameCount = frames;
  FFrameWidth = w;
  FFrameHeight = h;
  FStartFrame = 1;
  FStopFrame = frames;
  FCurrent = 0;
  FOpen = true;
  DoOpen();
  if (FAutoSize) SetBounds(Left(), Top(), w, h);
  Invalidate();
}

void TAnimate::CloseClip() {
  if (FActive) Stop();
  FOpen = false;
  FCurrent = -1;
  DoClose();
  Invalidate();
}

void TAnimate::SetOpen(bool V) {
  if (V == FOpen) return;
  if (V)
    OpenClip();
  else
    CloseClip();
}

void TAnimate::CheckOpen() {
  if (!FOpen) OpenClip();
  if (!FOpen) throw Exception("Cannot open AVI");
}

void TAnimate::Reset() {
  if (FOpen) CloseClip();
  OpenClip();
  Seek(1);
}

void TAnimate::SetCommonAVI(TCommonAVI V) {
  if (V == FCommonAVI) return;
  FCommonAVI = V;
  FFileName.clear();
  if (V != aviNone)
    Reset();
  else if (FOpen)
    CloseClip();
}

void TAnimate::SetFileName(const std::string& V) {
  if (V == FFileName) return;
  std::string oldName = FFileName;
  TCommonAVI oldCommon = FCommonAVI;
  FFileName = V;
  FCommonAVI = aviNone;
  if (V.empty()) {
    if (FOpen) CloseClip();
    return;
  }
  try {
    Reset();
  } catch (...) {
    // The previous source comes back.
    FFileName = oldName;
    FCommonAVI = oldCommon;
    if (FCommonAVI != aviNone && !FOpen) OpenClip();
    throw;
  }
}

void TAnimate::StopTimer() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
  FTimerOn = false;
}

void TAnimate::Play(int FromFrame, int ToFrame, int Count) {
  CheckOpen();
  FromFrame = std::clamp(FromFrame, 1, FFrameCount);
  ToFrame = std::clamp(ToFrame, FromFrame, FFrameCount);
  FPlayFrom = FromFrame - 1;
  FPlayTo = ToFrame - 1;
  FPlaysLeft = Count <= 0 ? -1 : Count;
  FCurrent = FPlayFrom;
  FActive = true;
  DoStart();
  if (!FTimerOn && HandleAllocated()) {
    SetTimer(Handle(), 1, FrameInterval);
    FTimerOn = true;
  }
  Invalidate();
}

void TAnimate::Seek(int Frame) {
  CheckOpen();
  if (FActive) {
    StopTimer();
    FActive = false;
  }
  FCurrent = std::clamp(Frame, 1, FFrameCount) - 1;
  Invalidate();
}

void TAnimate::Stop() {
  StopTimer();
  if (FOpen) FCurrent = std::clamp(FStartFrame, 1, std::max(1, FFrameCount)) - 1;
  FActive = false;
  DoStop();
  Invalidate();
}

// One timer tick: the next frame, or the next play of the range, or the end.
void TAnimate::Advance() {
  if (!FActive || !FOpen) return;
  if (FCurrent < FPlayTo) {
    ++FCurrent;
  } else if (FPlaysLeft < 0 || --FPlaysLeft > 0) {
    FCurrent = FPlayFrom;
  } else {
    StopTimer();
    DoStop();
  }
  Invalidate();
}

void TAnimate::SetActive(bool V) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
    FActivateAfterLoad = V;
    return;
  }
  if (V)
    Play(FStartFrame, FStopFrame, FRepetitions);
  else if (FActive)
    Stop();
}

void TAnimate::Loaded() {
  TWinControl::Loaded();
  if (FActivateAfterLoad) {
    FActivateAfterLoad = false;
    SetActive(true);
  }
}

void TAnimate::SetRepetitions(int V) {
  FRepetitions = V;
  if (FActive) Stop();
}

void TAnimate::SetStartFrame(int V) {
  FStartFrame = V;
  if (FActive) Stop();
  if (FOpen && V >= 1) Seek(V);
}

void TAnimate::SetStopFrame(int V) {
  FStopFrame = V;
  if (FActive) Stop();
}

void TAnimate::DefaultHandler(TMessage& M) {
  if (M.Msg == WM_TIMER && M.WParam == 1) {
    Advance();
    return;
  }
  TWinControl::DefaultHandler(M);
}

void TAnimate::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) {
    C->Brush().SetColor(Color());
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    if (!FOpen || FCurrent < 0) return;
    int x = FCenter ? (r.Width() - FFrameWidth) / 2 : 0, y = FCenter ? (r.Height() - FFrameHeight) / 2 : 0;
    DrawCommonAVIFrame(C, FCommonAVI, FCurrent, x, y, Color());
  });
}

QX_BEGIN_CLASS(TAnimate, "ComCtrls")
b.Property("Active", &TAnimate::Active, &TAnimate::SetActive).NoDefault();
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("AutoSize", &TAnimate::AutoSize, &TAnimate::SetAutoSize).Default(true);
b.Property("Center", &TAnimate::Center, &TAnimate::SetCenter).Default(true);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor);
b.Property("CommonAVI", &TAnimate::CommonAVI, &TAnimate::SetCommonAVI).Default(aviNone);
b.Property("FileName", &TAnimate::FileName, &TAnimate::SetFileName);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Repetitions", &TAnimate::Repetitions, &TAnimate::SetRepetitions).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("StartFrame", &TAnimate::StartFrame, &TAnimate::SetStartFrame).Default(1);
b.Property("StopFrame", &TAnimate::StopFrame, &TAnimate::SetStopFrame).Default(0);
b.Property("Timers", &TAnimate::Timers, &TAnimate::SetTimers).Default(false);
b.Property("Transparent", &TAnimate::Transparent, &TAnimate::SetTransparent).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClose", &TAnimate::OnClose);
PublishEvent(b, "OnOpen", &TAnimate::OnOpen);
PublishEvent(b, "OnStart", &TAnimate::OnStart);
PublishEvent(b, "OnStop", &TAnimate::OnStop);
QX_END_CLASS(TAnimate)
