// The animated GIF picture of the family: a graphic over the platform's GIF
// decoder that plays its frames with a timer, each frame for its delay
// divided by a speed factor. Registered for the "gif" extension.
#pragma once

#include <memory>
#include <vector>

#include "ui/graphics.h"

class TTimer;

namespace qxforms {

class TGifGraphic : public TGraphic {
  QX_CLASS(TGifGraphic, TGraphic)
  TGifGraphic();
  ~TGifGraphic() override;
  TGifGraphic(const TGifGraphic&) = delete;
  TGifGraphic& operator=(const TGifGraphic&) = delete;

  TGraphic* CreateNew() const override { return new TGifGraphic; }
  int GetWidth() const override { return FGif->GetWidth(); }
  int GetHeight() const override { return FGif->GetHeight(); }
  bool GetEmpty() const override { return FGif->GetEmpty(); }
  void Draw(TCanvas* Canvas, const TRect& Rect) override;
  // A GIF the decoder cannot read leaves the graphic empty, without animation.
  void LoadFromBytes(const TBytes& Data) override;
  void SaveToBytes(TBytes& Data) const override { FGif->SaveToBytes(Data); }
  // In a form image: int32 byte count, then the GIF file as it was loaded.
  void ReadData(const TBytes& Data) override { ReadSized(Data); }
  void WriteData(TBytes& Data) const override { WriteSized(Data); }
  void Assign(const TGraphic* Source) override;

  bool Animate() const { return FAnimate; }
  void SetAnimate(bool Value);
  double GifSpeed() const { return FGifSpeed; }
  // Only a speed above 0 is taken.
  void SetGifSpeed(double Value);

  int FrameCount() const { return FGif->FrameCount(); }
  int CurrentFrame() const { return FGif->GetCurrentFrame(); }
  // Frame delays in milliseconds, frame 1 first (empty for a still picture).
  const std::vector<int>& Delays() const { return FDelays; }
  TTimer* Timer() const { return FTimer; }
  // The timer's tick: the next frame.
  void TimerTick();

 private:
  void Start();
  void Stop();
  bool ShowFrame(int Frame);
  struct TTick;
  std::unique_ptr<TGIFImage> FGif;
  bool FBusy = false;
  TTimer* FTimer;
  std::unique_ptr<TTick> FTick;
  std::vector<int> FDelays;
  bool FAnimate = true;
  double FGifSpeed = 1.0;
};

} // namespace qxforms
