// The rulers of a report form: the horizontal ruler above the page (TDnoRuler) and the
// vertical rulers left of the page and inside every band (TQXVRuler), in centimetres or inches.
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

namespace qxreports {

// Screen pixels per inch and per centimetre (the inch × 0.3937007874, rounded half to even).
int RulerPixelsPerInch();
int RulerPixelsPerCentimetre();

// One tick of a ruler: its offset along the ruler, whether it is numbered, and its number.
struct TRulerTick {
  int At = 0;
  bool Numbered = false;
  int Number = 0;
  bool operator==(const TRulerTick&) const = default;
};

// What both rulers measure with: the unit, the zoom in percent and the tick spacing.
class TRulerMeasure {
 public:
  TRulerMeasure();
  int Scale() const { return FScale; }
  bool Metric() const { return FMetric; }
  int Unit() const { return FUnit; }
  int TickSpacing() const { return FSpacing; }
  // Answer true when the spacing changed (the ruler repaints).
  bool SetScale(int V);
  bool SetMetric(bool V);
  // Numbered ticks every spacing, half ticks between, over Length pixels.
  std::vector<TRulerTick> Ticks(int Length) const;

 private:
  int FScale = 100, FUnit = 0, FSpacing = 0;
  bool FMetric = true;
};

class TDnoRuler : public TPanel {
  QX_CLASS(TDnoRuler, TPanel)
  explicit TDnoRuler(TComponent* AOwner);
  int Scale() const { return FMeasure.Scale(); }
  void SetScale(int V);
  bool Metric() const { return FMeasure.Metric(); }
  void SetMetric(bool V);
  const TRulerMeasure& Measure() const { return FMeasure; }
  // The ruler's drawing, on any canvas (Paint draws it on the ruler's own).
  void PaintRuler(TCanvas* C);
  // A marked extent (From..To along the ruler) drawn inverted over the ruler; marking the same
  // extent again takes the mark away.
  void ToggleMark(int From, int To);
  bool Marked() const { return FMarkTo > FMarkFrom; }
  int MarkFrom() const { return FMarkFrom; }
  int MarkTo() const { return FMarkTo; }

 protected:
  void Paint() override;

 private:
  TRulerMeasure FMeasure;
  int FMarkFrom = 0, FMarkTo = 0;
};

// Band kinds of the band rulers' labels: 0 none, 1 "GH", 2 "GF", 3 "PH", 4 "DT", 5 "PF",
// 6 "RH", 7 "RF".
std::string BandKindLabel(int Kind);

class TQXVRuler : public TPanel {
  QX_CLASS(TQXVRuler, TPanel)
  explicit TQXVRuler(TComponent* AOwner);
  int Scale() const { return FMeasure.Scale(); }
  void SetScale(int V);
  bool Metric() const { return FMeasure.Metric(); }
  void SetMetric(bool V);
  const TRulerMeasure& Measure() const { return FMeasure; }
  // The band this ruler serves (nil on the form's ruler) and the kind its label names.
  TControl* Band() const { return FBand; }
  void SetBand(TControl* Band);
  int BandKind() const { return FBandKind; }
  bool Highlight() const { return FHighlight; }
  void SetHighlight(bool V);
  void PaintRuler(TCanvas* C);
  void ToggleMark(int From, int To);
  bool Marked() const { return FMarkTo > FMarkFrom; }
  int MarkFrom() const { return FMarkFrom; }
  int MarkTo() const { return FMarkTo; }

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TRulerMeasure FMeasure;
  TControl* FBand = nullptr;
  int FBandKind = 0;
  bool FHighlight = false;
  int FMarkFrom = 0, FMarkTo = 0;
};

} // namespace qxreports
