// The report form's rulers: tick spacing from the screen's resolution and the zoom, and their
// painting.
#include "reports/rulers.h"

#include <cmath>

#include "reports/visrep.h"
#include "ui/forms.h"

namespace qxreports {

// The constant stands in while no Screen object exists, so a measure can be built before the
// screen is there.
int RulerPixelsPerInch() { return Screen ? Screen->PixelsPerInch() : ScreenPixelsPerInch; }

// The factor is inches per centimetre: 96 pixels an inch give 37.795, which becomes 38.
int RulerPixelsPerCentimetre() {
  // Rounded half to even, as the banker's rounding of the original unit does.
  return int(std::nearbyint(RulerPixelsPerInch() * 0.3937007874));
}

std::string BandKindLabel(int Kind) {
  // The index is the band kind itself. Kind 0, the value for a ruler without a band, and kinds
  // outside 0 to 7 give an empty label.
  static const char* const kLabels[] = {"", "GH", "GF", "PH", "DT", "PF", "RH", "RF"};
  return Kind >= 0 && Kind < 8 ? kLabels[Kind] : "";
}

// ---- TRulerMeasure ----------------------------------------------------------------------------

TRulerMeasure::TRulerMeasure() {
  // The unit comes first because the spacing is computed from it. Starting in centimetres agrees
  // with the published default of Metric.
  FUnit = RulerPixelsPerCentimetre();
  FSpacing = std::max(10, FScale * FUnit / 100);
}

bool TRulerMeasure::SetScale(int V) {
  // The result tells the rulers whether a repaint is needed; setting the same scale again costs
  // nothing.
  if (V == FScale) return false;
  FScale = V;
  // Multiplying before dividing keeps the percentage: scale 150 with a unit of 38 gives 57 pixels.
  // Scale 20 would give 7 and is raised to 10, so the numbers keep some room.
  FSpacing = std::max(10, FScale * FUnit / 100);
  return true;
}

bool TRulerMeasure::SetMetric(bool V) {
  if (V == FMetric) return false;
  FMetric = V;
  FUnit = V ? RulerPixelsPerCentimetre() : RulerPixelsPerInch();
  FSpacing = std::max(10, (FScale / 100) * FUnit);
  return true;
}

// Walks the length in half units, alternating numbered and plain ticks. A spacing of 38 gives a
// step of 19: 0 at pixel 0, a plain tick at 19, 1 at pixel 38. A length of zero or less gives no
// ticks.
std::vector<TRulerTick> TRulerMeasure::Ticks(int Length) const {
  std::vector<TRulerTick> Out;
  const int Step = std::max(1, FSpacing / 2);
  int Number = 0;
  bool Numbered = true;
  for (int x = 0; x < Length; x += Step, Numbered = !Numbered) {
    Out.push_back({x, Numbered, Numbered ? Number : 0});
    if (Numbered) ++Number;
  }
  return Out;
}

namespace {

// Line and Number rely on this state: they set colours and nothing else. The style is cleared
// because a highlighted band label leaves the canvas font bold.
void PrepareRulerFont(TCanvas* C) {
  C->Font().SetName("Times New Roman");
  C->Font().SetHeight(12);
  C->Font().SetStyle({});
  C->Brush().SetStyle(bsClear);
  C->Pen().SetWidth(1);
  C->Pen().SetStyle(psSolid);
}

void Line(TCanvas* C, TColor Colour, int X1, int Y1, int X2, int Y2) {
  C->Pen().SetColor(Colour);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

// Draws the text in white, then in black one pixel right and down, for a raised look. The clear
// brush matters: a filled text background would wipe out the white copy.
void Number(TCanvas* C, int X, int Y, int N) {
  const std::string Text = std::to_string(N);
  C->Font().SetColor(clWhite);
  C->TextOut(X, Y, Text);
  C->Font().SetColor(clBlack);
  C->TextOut(X + 1, Y + 1, Text);
}

// Marks toggle: the same extent twice is no mark, another one replaces it.
void Toggle(int& From, int& To, int NewFrom, int NewTo) {
  if (NewFrom == From && NewTo == To) {
    // An extent of 0 to 0 is the state without a mark; PaintMark skips its empty rectangle.
    From = To = 0;
  } else {
    From = NewFrom;
    To = NewTo;
  }
}

// Drawing white in XOR mode inverts what lies below, so ticks and numbers stay readable inside the
// mark. Pen mode and brush go back to the state the ruler painting works with.
void PaintMark(TCanvas* C, const TRect& R) {
  if (IsRectEmpty(R)) return;
  C->Pen().SetMode(pmXor);
  C->Pen().SetColor(clWhite);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clWhite);
  C->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  C->Pen().SetMode(pmCopy);
  C->Brush().SetStyle(bsClear);
}

} // namespace

// ---- TDnoRuler --------------------------------------------------------------------------------

TDnoRuler::TDnoRuler(TComponent* AOwner) : TPanel(AOwner) {
  SetHeight(20);
  SetCaption("");
}

void TDnoRuler::SetScale(int V) {
  if (FMeasure.SetScale(V)) Invalidate();
}

void TDnoRuler::SetMetric(bool V) {
  if (FMeasure.SetMetric(V)) Invalidate();
}

void TDnoRuler::Paint() {
  TPanel::Paint();
  PaintRuler(Canvas());
}

void TDnoRuler::ToggleMark(int From, int To) {
  Toggle(FMarkFrom, FMarkTo, From, To);
  Invalidate();
}

void TDnoRuler::PaintRuler(TCanvas* C) {
  PrepareRulerFont(C);
  const int W = Width();
  for (const TRulerTick& T : FMeasure.Ticks(W)) {
    if (T.Numbered) {
      // A dark line beside each light one makes the tick look engraved. Plain ticks do the same
      // from half the height.
      Line(C, clWhite, T.At, 0, T.At, 20);
      Line(C, clBlack, T.At + 1, 1, T.At + 1, 20);
      Number(C, T.At + 2, 0, T.Number);
    } else {
      Line(C, clWhite, T.At, 10, T.At, 20);
      Line(C, clBlack, T.At + 1, 11, T.At + 1, 20);
    }
  }
  // The frame comes after the ticks, light at the top and left and dark at the right and bottom,
  // so that no tick cuts through it.
  C->Pen().SetColor(clWhite);
  C->MoveTo(0, 18);
  C->LineTo(0, 0);
  C->LineTo(W - 2, 0);
  C->Pen().SetColor(RGB(96, 96, 96));
  C->MoveTo(W - 1, 0);
  C->LineTo(W - 1, 19);
  C->LineTo(0, 19);
  // The mark comes last because it inverts the finished picture.
  PaintMark(C, TRect{FMarkFrom, 0, FMarkTo, 20});
}

// ---- TQXVRuler --------------------------------------------------------------------------------

TQXVRuler::TQXVRuler(TComponent* AOwner) : TPanel(AOwner) {
  SetWidth(20);
  // Two units high to begin with; the measure is a member and so is complete before this body
  // runs.
  SetHeight(2 * FMeasure.TickSpacing());
  SetCaption("");
}

void TQXVRuler::SetScale(int V) {
  if (FMeasure.SetScale(V)) Invalidate();
}

void TQXVRuler::SetMetric(bool V) {
  if (FMeasure.SetMetric(V)) Invalidate();
}

void TQXVRuler::SetBand(TControl* Band) {
  // The old band is released before the new one is registered, so Notification hears of the band
  // now held. A control that is no TQXRptPanel, or null, leaves the kind at 0 and gives a plain
  // ruler.
  if (FBand) FBand->RemoveFreeNotification(this);
  FBand = Band;
  FBandKind = 0;
  if (auto* B = dynamic_cast<TQXRptPanel*>(Band)) FBandKind = B->BandKind;
  if (FBand) FBand->FreeNotification(this);
  Invalidate();
}

void TQXVRuler::SetHighlight(bool V) {
  if (V == FHighlight) return;
  FHighlight = V;
  Invalidate();
}

void TQXVRuler::Notification(TComponent* AComponent, TOperation Operation) {
  TPanel::Notification(AComponent, Operation);
  // Without this, the next SetBand would call into a band that has been freed.
  if (Operation == opRemove && AComponent == FBand) FBand = nullptr;
}

void TQXVRuler::Paint() {
  TPanel::Paint();
  PaintRuler(Canvas());
}

void TQXVRuler::ToggleMark(int From, int To) {
  Toggle(FMarkFrom, FMarkTo, From, To);
  Invalidate();
}

void TQXVRuler::PaintRuler(TCanvas* C) {
  PrepareRulerFont(C);
  const int H = Height();
  for (const TRulerTick& T : FMeasure.Ticks(H)) {
    if (T.Numbered) {
      Line(C, clWhite, 0, T.At, 20, T.At);
      Line(C, clBlack, 1, T.At + 1, 20, T.At + 1);
      // A band ruler leaves out its first number.
      if (!(FBandKind != 0 && T.At == 0)) Number(C, 8, T.At + 2, T.Number);
    } else {
      Line(C, clWhite, 10, T.At, 20, T.At);
      Line(C, clBlack, 11, T.At + 1, 20, T.At + 1);
    }
  }
  if (FBandKind != 0) {
    // The label takes the corner where the left-out number 0 would stand.
    C->Font().SetColor(clBlack);
    C->Font().SetStyle(FHighlight ? TFontStyles{fsBold} : TFontStyles{});
    C->TextOut(5, 2, BandKindLabel(FBandKind));
  }
  C->Pen().SetColor(FBandKind != 0 ? RGB(230, 230, 230) : clWhite);
  C->MoveTo(0, H - 1);
  C->LineTo(0, 0);
  C->LineTo(18, 0);
  C->Pen().SetColor(RGB(96, 96, 96));
  C->MoveTo(1, H - 1);
  C->LineTo(19, H - 1);
  C->LineTo(19, 0);
  PaintMark(C, TRect{0, FMarkFrom, 20, FMarkTo});
}

QX_BEGIN_CLASS(TDnoRuler, "DnoRuler")
b.Property("Scale", &TDnoRuler::Scale, &TDnoRuler::SetScale).Default(100);
b.Property("Metric", &TDnoRuler::Metric, &TDnoRuler::SetMetric).Default(true);
PublishInherited(b, "BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
QX_END_CLASS(TDnoRuler)

QX_BEGIN_CLASS(TQXVRuler, "DnoRuler")
b.Property("Scale", &TQXVRuler::Scale, &TQXVRuler::SetScale).Default(100);
b.Property("Metric", &TQXVRuler::Metric, &TQXVRuler::SetMetric).Default(true);
PublishInherited(b, "BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
QX_END_CLASS(TQXVRuler)

} // namespace qxreports
