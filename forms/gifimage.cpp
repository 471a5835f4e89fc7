// The animated GIF graphic: frames shown by a timer at their delays over the speed.
#include "forms/gifimage.h"

#include <cmath>

#include "ui/timer.h"

namespace qxforms {

// Adapts the timer's notify event to TimerTick; it holds a plain back pointer, valid because the
// graphic owns this object through FTick.
struct TGifGraphic::TTick : TObject {
  TGifGraphic* Owner;
  explicit TTick(TGifGraphic* O) : Owner(O) {}
  void Fired(TObject*) { Owner->TimerTick(); }
};

TGifGraphic::TGifGraphic()
    : FGif(std::make_unique<TGIFImage>()), FTimer(new TTimer(nullptr)), FTick(std::make_unique<TTick>(this)) {
  FTimer->SetEnabled(false);
}

TGifGraphic::~TGifGraphic() {
  // The timer has no owner, so it is freed by hand, unhooked first because its handler points into
  // FTick.
  FTimer->OnTimer = {};
  FTimer->SetEnabled(false);
  FTimer->Free();
}

void TGifGraphic::Draw(TCanvas* Canvas, const TRect& Rect) { FGif->Draw(Canvas, Rect); }

void TGifGraphic::LoadFromBytes(const TBytes& Data) {
  Stop();
  try {
    // Only EInvalidGraphic is absorbed here; any other exception leaves with the animation already
    // stopped.
    FGif->LoadFromBytes(Data);
  } catch (const EInvalidGraphic&) { FGif = std::make_unique<TGIFImage>(); }
  // Each load resets both settings, so Assign, which goes through here, does not carry over the
  // source's speed or animate state.
  FAnimate = true;
  FGifSpeed = 1.0;
  Start();
  Changed();
}

void TGifGraphic::Assign(const TGraphic* Source) {
  if (auto* g = dynamic_cast<const TGifGraphic*>(Source)) {
    TBytes bytes;
    g->SaveToBytes(bytes);
    LoadFromBytes(bytes);
    return;
  }
  if (auto* g = dynamic_cast<const TGIFImage*>(Source)) {
    TBytes bytes;
    g->SaveToBytes(bytes);
    LoadFromBytes(bytes);
    return;
  }
  TGraphic::Assign(Source);
}

void TGifGraphic::Stop() {
  FTimer->OnTimer = {};
  FTimer->SetEnabled(false);
  FBusy = false;
}

void TGifGraphic::Start() {
  FBusy = false;
  FDelays.clear();
  FTimer->OnTimer = TNotifyEvent::Bind<&TTick::Fired>(FTick.get());
  if (FGif->FrameCount() > 1) {
    for (int i = 1; i <= FGif->FrameCount(); ++i) FDelays.push_back(FGif->FrameDelay(i));
    ShowFrame(1);
  }
}

bool TGifGraphic::ShowFrame(int Frame) {
  FTimer->SetEnabled(false);
  const int count = FGif->FrameCount();
  if (count <= 1) return false;
  // Wraps the 1-based number both ways: with 4 frames, 5 becomes 1 and 0 becomes 4.
  Frame = ((Frame - 1) % count + count) % count + 1;
  const int delay = Frame <= int(FDelays.size()) ? FDelays[size_t(Frame - 1)] : FGif->FrameDelay(Frame);
  // A frame with no delay rests: the timer is left off rather than firing at once.
  FTimer->SetInterval(uint32_t(std::lround(delay / FGifSpeed)));
  FGif->SetCurrentFrame(Frame);
  // A delay of 100 at speed 2 gives 50; a delay of 10 at speed 25 rounds to 0, so playback rests
  // on that frame.
  if (FAnimate && FTimer->Interval() > 0) FTimer->SetEnabled(true);
  return true;
}

void TGifGraphic::TimerTick() {
  // A tick that arrives while Changed is still running is dropped.
  if (FBusy || FGif->FrameCount() <= 1) return;
  FBusy = true;
  try {
    if (ShowFrame(FGif->GetCurrentFrame() + 1)) Changed();
  } catch (...) {
    FBusy = false;
    throw;
  }
  FBusy = false;
}

void TGifGraphic::SetAnimate(bool Value) {
  if (Value == FAnimate) return;
  FAnimate = Value;
  // Both switching on and switching off rewind to frame 1; a still picture reports no change.
  if (ShowFrame(1)) Changed();
}

void TGifGraphic::SetGifSpeed(double Value) {
  // Written as a negation so that NaN is refused too.
  if (!(Value > 0)) return;
  FGifSpeed = Value;
  // Shows the same frame again to restart its delay at the new speed.
  ShowFrame(FGif->GetCurrentFrame());
}

namespace {
struct TGifRegistration {
  TGifRegistration() {
    RegisterFileFormat("gif", "GIF Image File", "TGifGraphic", [] { return static_cast<TGraphic*>(new TGifGraphic); });
  }
  ~TGifRegistration() { UnregisterGraphicClass("TGifGraphic"); }
} gGifRegistration;
} // namespace

} // namespace qxforms

#include "rtl/typinfo.h"
namespace qxforms {
QX_IMPLEMENT_CLASS(TGifGraphic, "QXGifImage")
} // namespace qxforms
