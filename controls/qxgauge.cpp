// The timer with its command-language text and the progress gauge.
#include "controls/qxgauge.h"

#include <cmath>
#include <cstdlib>

#include "host/qxmethods.h"
#include "ui/calendar.h"

namespace qxcontrols {

// ---- TQXTimer ----------------------------------------------------------------------------------------

TQXTimer::TQXTimer(TComponent* AOwner) : TTimer(AOwner), FFun(std::make_unique<qxhost::TQXMacroObject>(this)) {
  SetOnTimer(TNotifyEvent::Bind<&TQXTimer::Tick>(this));
}

TQXTimer::~TQXTimer() = default;

void TQXTimer::SetFun(qxhost::TQXMacroObject* V) {
  if (V && V->GetSource() != FFun->GetSource()) FFun->SetSource(V->GetSource());
}

void TQXTimer::Tick(TObject*) {
  const auto state = ComponentState();
  if (state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csWriting) ||
      state.Contains(csDestroying) || state.Contains(csDesigning))
    return;
  if (!FFun->GetSource().empty()) {
    FFun->Execute();
    if (FFun->ResultType == 'E') SetEnabled(false);
  }
  if (OnTimerEvent) OnTimerEvent(this);
}

QX_BEGIN_CLASS(TQXTimer, "QXTimer")
PublishInherited(b, "Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
PublishInherited(b, "Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
b.Property("Fun", &TQXTimer::Fun, &TQXTimer::SetFun).Stored(&TQXTimer::IsFunStored);
PublishEvent(b, "OnTimer", &TQXTimer::OnTimerEvent);
QX_END_CLASS(TQXTimer)

// ---- TQXGauge ----------------------------------------------------------------------------------------

TQXGauge::TQXGauge(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle.Include(csOpaque);
  SetBounds(Left(), Top(), 100, 20);
}

void TQXGauge::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, std::abs(AWidth), std::abs(AHeight));
}

void TQXGauge::Changed() { Invalidate(); }

void TQXGauge::SetKind(TGaugeKind V) {
  if (V == FKind) return;
  FKind = V;
  Changed();
}

void TQXGauge::SetShowText(bool V) {
  if (V == FShowText) return;
  FShowText = V;
  Changed();
}

void TQXGauge::SetBorder(TBorder V) {
  if (V == FBorder) return;
  FBorder = V;
  Changed();
}

void TQXGauge::SetGaugeColor(TColor V) {
  if (V == FColor) return;
  FColor = V;
  Changed();
}

void TQXGauge::SetBackColor(TColor V) {
  if (V == FBackColor) return;
  FBackColor = V;
  Changed();
}

void TQXGauge::SetProgress(int V) {
  if (V == FProgress) return;
  FProgress = std::clamp(V, FMinValue, FMaxValue);
  Refresh();
}

void TQXGauge::SetMinValue(int V) {
  if (V == FMinValue || V > FMaxValue) return;
  FMinValue = V;
  FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
  Refresh();
}

void TQXGauge::SetMaxValue(int V) {
  if (V == FMaxValue || V < FMinValue) return;
  FMaxValue = V;
  FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
  Refresh();
}

int TQXGauge::PercentDone() const { return GaugePercentDone(FMinValue, FMaxValue, FProgress); }

void TQXGauge::AddProgress(int N) {
  SetProgress(int(std::clamp<int64_t>(int64_t(FProgress) + N, FMinValue, FMaxValue)));
  Refresh();
}

void TQXGauge::Render(TBitmap& Text) {
  const int w = Width(), h = Height();
  TRect r{0, 0, w, h};
  int inset = 0;
  if (FBorder == bdLowered || FBorder == bdRaised) {
    r = TRect{2, 2, w - 2, h - 2};
    inset = 4;
  } else if (FBorder == bdFrame) {
    r = TRect{1, 1, w - 1, h - 1};
    inset = 2;
  }
  Text.SetSize(w, h);
  TCanvas* tc = Text.Canvas();
  tc->Brush().SetStyle(bsSolid);
  tc->Brush().SetColor(clBlack);
  tc->FillRect(TRect{0, 0, w, h});
  const int percent = PercentDone();
  if (FShowText) {
    tc->Font().Assign(*Font());
    tc->Font().SetColor(clWhite);
    tc->Brush().SetStyle(bsClear);
    const std::string s = std::to_string(percent) + "%";
    tc->TextOut((w - tc->TextWidth(s)) / 2, (h - tc->TextHeight(s)) / 2, s);
  }
  TBitmap gauge(w, h);
  TCanvas* gc = gauge.Canvas();
  gc->Brush().SetStyle(bsSolid);
  gc->Brush().SetColor(FBackColor);
  gc->FillRect(TRect{0, 0, w, h});
  const int span = FMaxValue - FMinValue;
  auto share = [&](int Size) {
    return FMinValue < FMaxValue ? int(int64_t(Size) * (FProgress - FMinValue) / span) : 0;
  };
  switch (FKind) {
    case gkHorizontalBar:
      gc->Brush().SetColor(FColor);
      gc->FillRect(TRect{0, 0, share(w), h});
      break;
    case gkVerticalBar:
      gc->Brush().SetColor(FColor);
      gc->FillRect(TRect{0, h - share(h), w, h});
      break;
    case gkPie: {
      gc->Brush().SetColor(FColor);
      gc->FillRect(TRect{0, 0, w, h});
      gc->Pen().SetColor(FColor);
      gc->Pen().SetWidth(1);
      gc->Brush().SetColor(FBackColor);
      gc->Ellipse(r.Left, r.Top, r.Right, r.Bottom);
      if (percent > 0) {
        const double x = (percent * 0.02 + 0.5) * M_PI;
        const int x3 = int(std::lround((1 - std::cos(x)) * ((r.Right - r.Left + inset) / 2)));
        const int y3 = int(std::lround((1 - std::sin(x)) * ((r.Bottom - r.Top + inset) / 2)));
        gc->Brush().SetColor(FColor);
        gc->Pie(r.Left, r.Top, r.Right, r.Bottom, x3, y3, w / 2, 0);
      }
      break;
    }
    case gkNeedle: {
      gc->Brush().SetColor(FColor);
      gc->FillRect(TRect{0, 0, w, h});
      gc->Pen().SetColor(FColor);
      gc->Pen().SetWidth(1);
      gc->Brush().SetColor(FBackColor);
      gc->Ellipse(r.Left, r.Top, r.Right, 2 * r.Bottom);
      if (percent > 0) {
        const double x = percent * 0.01 * M_PI;
        gc->MoveTo(w / 2, r.Bottom - 1);
        gc->LineTo(int(std::lround((1 - std::cos(x)) * (w / 2))), int(std::lround((1 - std::sin(x)) * (r.Bottom - 1))));
        gc->MoveTo(0, r.Bottom - 1);
        gc->LineTo(w, r.Bottom - 1);
      }
      break;
    }
    default: break;
  }
  gc->Brush().SetStyle(bsClear);
  if (FBorder == bdLowered || FBorder == bdRaised) {
    const TColor first = FBorder == bdLowered ? TColor(0x808080) : clWhite;
    const TColor second = FBorder == bdLowered ? clWhite : TColor(0x808080);
    gc->Pen().SetWidth(2);
    gc->Pen().SetColor(first);
    gc->MoveTo(1, h);
    gc->LineTo(1, 1);
    gc->LineTo(w - 1, 1);
    gc->Pen().SetColor(second);
    gc->LineTo(w - 1, h - 1);
    gc->LineTo(1, h - 1);
  } else if (FBorder == bdFrame) {
    gc->Pen().SetWidth(1);
    gc->Pen().SetColor(clBlack);
    gc->MoveTo(0, 0);
    gc->LineTo(w - 1, 0);
    gc->LineTo(w - 1, h - 1);
    gc->LineTo(0, h - 1);
    gc->LineTo(0, 0);
  }
  tc->CopyMode = cmSrcInvert;
  tc->CopyRect(TRect{0, 0, w, h}, gc, TRect{0, 0, w, h});
  tc->CopyMode = cmSrcCopy;
}

void TQXGauge::Paint() {
  TBitmap image;
  Render(image);
  Canvas()->Draw(0, 0, &image);
}

QX_BEGIN_CLASS(TQXGauge, "QXGauge")
b.Property("Kind", &TQXGauge::Kind, &TQXGauge::SetKind).Default(gkHorizontalBar);
b.Property("MinValue", &TQXGauge::MinValue, &TQXGauge::SetMinValue).Default(0);
b.Property("MaxValue", &TQXGauge::MaxValue, &TQXGauge::SetMaxValue).Default(100);
b.Property("Progress", &TQXGauge::Progress, &TQXGauge::SetProgress).Default(0);
b.Property("ShowText", &TQXGauge::ShowText, &TQXGauge::SetShowText).Default(true);
b.Property("Border", &TQXGauge::Border, &TQXGauge::SetBorder).Default(bdLowered);
b.Property("Color", &TQXGauge::GaugeColor, &TQXGauge::SetGaugeColor).Type(&TypeInfo_TColor).Default(clBlue);
b.Property("BackColor", &TQXGauge::BackColor, &TQXGauge::SetBackColor).Type(&TypeInfo_TColor).Default(clWhite);
b.Property("Moveable", &TQXGauge::Moveable, &TQXGauge::SetMoveable).Default(true);
PublishControl(b, pubAlign | pubFont | pubClick | pubDblClick | pubMouse | pubDrag);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
QX_END_CLASS(TQXGauge)

} // namespace qxcontrols
