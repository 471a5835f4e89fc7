// Series: their points, how they are filled from a record, and how bar, pie and
// line series draw themselves and their marks.
#include "charts/series.h"

#include <algorithm>
#include <cmath>

#include "db/db.h"

// Both ends of the index are covered: a negative Index counts as 0, and larger ones wrap round the
// sixteen colours. Index 0 and 16 both give clRed, 17 gives clGreen.
TColor GetDefaultColor(int Index) {
  static const TColor colors[] = {clRed,  clGreen,  clYellow, clBlue,  clWhite,  clGray,   clFuchsia, clTeal,
                                  clNavy, clMaroon, clLime,   clOlive, clPurple, clSilver, clAqua,    clBlack};
  return colors[size_t(Index < 0 ? 0 : Index) % (sizeof colors / sizeof colors[0])];
}

TChartSeries::TChartSeries(TComponent* AOwner)
    : TComponent(AOwner),
      FXValues(std::make_unique<TChartValueList>(this, "X")),
      FYValues(std::make_unique<TChartValueList>(this, "Y")),
      FMarks(std::make_unique<TSeriesMarks>(this)) {}

TChartSeries::~TChartSeries() {
  if (FParentChart) FParentChart->RemoveSeries(this);
}

// The old chart is left before the new one is joined, so a series is listed by one chart at a
// time. A series without a colour takes its palette colour from SeriesCount before it is added, so
// the first series gets index 0, clRed. It keeps that colour if it later moves to another chart.
void TChartSeries::SetParentChart(TCustomChart* V) {
  if (V == FParentChart) return;
  if (FParentChart) FParentChart->RemoveSeries(this);
  FParentChart = V;
  if (!V) return;
  if (FColor == clTeeColor) FColor = GetDefaultColor(V->SeriesCount());
  V->AddSeries(this);
}

// Does nothing without a chart, or while the chart is being destroyed, so series can be changed or
// cleared during teardown without invalidating a dying control.
void TChartSeries::Repaint() {
  if (FParentChart && !FParentChart->ComponentState().Contains(csDestroying)) FParentChart->Invalidate();
}

void TChartSeries::SetTitle(const std::string& V) {
  FTitle = V;
  Repaint();
}

// Setting clTeeColor means no colour is given; ValueColor then falls back to the palette.
void TChartSeries::SetSeriesColor(TColor V) {
  FColor = V;
  Repaint();
}

void TChartSeries::SetColorEachPoint(bool V) {
  FColorEachPoint = V;
  Repaint();
}

void TChartSeries::SetActive(bool V) {
  FActive = V;
  Repaint();
}

// Only stores the source; no points are read here. FreeNotification makes the component report its
// own destruction to Notification, which clears the pointer. The old registration is dropped
// first, so setting the same component again still leaves it registered.
void TChartSeries::SetDataSource(TComponent* V) {
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = V;
  if (V) V->FreeNotification(this);
}

void TChartSeries::SetXLabelsSource(const std::string& V) { FXLabelsSource = V; }
void TChartSeries::SetColorSource(const std::string& V) { FColorSource = V; }

void TChartSeries::SetVertAxis(TVertAxis V) {
  FVertAxis = V;
  Repaint();
}

void TChartSeries::SetHorizAxis(THorizAxis V) {
  FHorizAxis = V;
  Repaint();
}

// The X list, Y list, labels and colours are parallel: entry i of each belongs to point i, so
// whatever adds or removes a point has to touch all four. Points are appended as they come,
// without sorting, and the result is the new point's index.
int TChartSeries::AddXY(double X, double Y, const std::string& Label, TColor Color) {
  FXValues->Values().push_back(X);
  FYValues->Values().push_back(Y);
  FLabels.push_back(Label);
  FColors.push_back(Color);
  Repaint();
  return Count() - 1;
}

// The position is the count before the point is added, so the third point gets 2. For horizontal
// bars the mandatory list is X, so the value goes to X and the position to Y.
int TChartSeries::Add(double Value, const std::string& Label, TColor Color) {
  const double position = Count();
  return MandatoryValueList() == FYValues.get() ? AddXY(position, Value, Label, Color)
                                                : AddXY(Value, position, Label, Color);
}

// An index out of range is ignored. The points after Index move down by one in all four lists, but
// keep their own X and Y values.
void TChartSeries::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FXValues->Values().erase(FXValues->Values().begin() + Index);
  FYValues->Values().erase(FYValues->Values().begin() + Index);
  FLabels.erase(FLabels.begin() + Index);
  FColors.erase(FColors.begin() + Index);
  Repaint();
}

// Hits and mark places hold value indexes, so they go with the points; otherwise a click before
// the next draw could return the index of a point that is gone.
void TChartSeries::Clear() {
  FXValues->Values().clear();
  FYValues->Values().clear();
  FLabels.clear();
  FColors.clear();
  FHits.clear();
  FMarkPlaces.clear();
  Repaint();
}

bool TChartSeries::HasLabels() const {
  return std::any_of(FLabels.begin(), FLabels.end(), [](const std::string& s) { return !s.empty(); });
}

// The first colour found wins: the point's own, the palette by point when ColorEachPoint is set,
// the series' colour, then the palette by the series' place in the chart. With ColorEachPoint,
// point 2 without its own colour is clYellow. An index outside the colour list just skips the
// first step.
TColor TChartSeries::ValueColor(int Index) const {
  if (Index >= 0 && Index < int(FColors.size()) && FColors[size_t(Index)] != clTeeColor) return FColors[size_t(Index)];
  if (FColorEachPoint) return GetDefaultColor(Index);
  if (FColor != clTeeColor) return FColor;
  return GetDefaultColor(FParentChart ? FParentChart->SeriesList()->IndexOf(this) : 0);
}

// Reads the current record only and does not move the data set, so the caller steps through the
// records. The value and position sources are looked up by role, which lets horizontal bars share
// this code.
void TChartSeries::AddFromRecord(TDataSet* DataSet) {
  auto number = [&](const std::string& field, double fallback) {
    // The fallback stands in for a missing field name, not for a null field, which counts as 0.
    // Without a position source the fifth record lands at position 4; with a source whose field is
    // null it lands at 0.
    if (field.empty()) return fallback;
    TField* f = DataSet->FieldByName(field);
    return f->IsNull() ? 0.0 : f->AsFloat();
  };
  const std::string label = FXLabelsSource.empty() ? "" : DataSet->FieldByName(FXLabelsSource)->AsString();
  TColor color = clTeeColor;
  if (!FColorSource.empty()) {
    TField* f = DataSet->FieldByName(FColorSource);
    // A null colour leaves clTeeColor, so ValueColor chooses the colour when the point is drawn.
    if (!f->IsNull()) color = TColor(f->AsInteger());
  }
  const double position = Count();
  TChartValueList* positions = NotMandatoryValueList();
  TChartValueList* values = MandatoryValueList();
  const double p = number(positions->ValueSource(), position);
  const double v = number(values->ValueSource(), 0);
  if (values == FYValues.get())
    AddXY(p, v, label, color);
  else
    AddXY(v, p, label, color);
}

// Any setting other than aRightAxis means the left axis. The result is null without a chart, so
// drawing code has to check it.
TChartAxis* TChartSeries::GetVertAxis() const {
  if (!FParentChart) return nullptr;
  return FVertAxis == aRightAxis ? FParentChart->RightAxis() : FParentChart->LeftAxis();
}

TChartAxis* TChartSeries::GetHorizAxis() const {
  if (!FParentChart) return nullptr;
  return FHorizAxis == aTopAxis ? FParentChart->TopAxis() : FParentChart->BottomAxis();
}

std::string TChartSeries::ValueText(int Index) const {
  TChartValueList* v = MandatoryValueList();
  return TCustomChart::FormatValue(v->Value(Index), v->DateTime());
}

// A total of 0 gives 0 instead of a division by zero. A value of 25 in a total of 200 gives 12.5,
// followed by the percent sign.
std::string TChartSeries::PercentText(int Index) const {
  const double total = MandatoryValueList()->Total();
  const double p = total == 0 ? 0 : MandatoryValueList()->Value(Index) * 100.0 / total;
  return FormatFloat("##0.##", p) + " %";
}

// Index must be a valid point, because Label uses at() and throws otherwise. Only the plain label
// and legend styles fall back to the value when the label is empty; the combined styles join the
// parts as they are.
std::string TChartSeries::MarkText(int Index) const {
  const std::string& label = Label(Index);
  const std::string value = ValueText(Index), percent = PercentText(Index);
  const std::string total = TCustomChart::FormatValue(MandatoryValueList()->Total(), MandatoryValueList()->DateTime());
  switch (FMarks->Style()) {
    case smsValue: return value;
    case smsPercent: return percent;
    case smsLabel: return label.empty() ? value : label;
    case smsLabelPercent: return label + " " + percent;
    case smsLabelValue: return label + " " + value;
    case smsLegend:
      if (FParentChart)
        for (const TLegendItem& it : FParentChart->LegendItems())
          if (it.Series == this && it.ValueIndex == Index) return it.Text;
      // Reached when there is no chart or the legend has no entry for this point.
      return label.empty() ? value : label;
    case smsPercentTotal: return percent + " of " + total;
    case smsLabelPercentTotal: return label + " " + percent + " of " + total;
    case smsXValue: return TCustomChart::FormatValue(FXValues->Value(Index), FXValues->DateTime());
  }
  return value;
}

// Works from the mark places DrawValues collected, so it has to run after it in the same draw. The
// font is set before any measuring, since the box sizes depend on it.
void TChartSeries::DrawMarks(TCanvas* C) {
  if (!FMarks->Visible()) return;
  C->Font().Assign(*FMarks->Font());
  const int h = C->TextHeight("Wg");
  for (const TMarkPlace& m : FMarkPlaces) {
    const std::string text = MarkText(m.ValueIndex);
    if (text.empty()) continue;
    // The 6 extra pixels are the 3 pixel margin on each side of the text, matching the box.Left +
    // 3 where it is written.
    const int w = C->TextWidth(text) + 6;
    const int len = FMarks->ArrowLength();
    TPoint end = m.Anchor;
    TRect box;
    if (m.Up) {
      end.Y -= len;
      // The right edge is the left edge plus w, so an odd width loses no pixel: with w 27 the box
      // runs from 13 left of the end point to 14 right of it.
      box = Rect(end.X - w / 2, end.Y - h - 2, end.X - w / 2 + w, end.Y);
    } else {
      // Out is in hundredths of the arrow length: with a length of 20 and Out.X of 71 the end
      // moves 14 pixels. The box then extends away from the anchor, to the left when Out.X is
      // negative, and is centred vertically on the arrow's end.
      end.X += m.Out.X * len / 100;
      end.Y += m.Out.Y * len / 100;
      const int left = m.Out.X >= 0 ? end.X : end.X - w;
      box = Rect(left, end.Y - (h + 2) / 2, left + w, end.Y - (h + 2) / 2 + h + 2);
    }
    if (FMarks->Arrow()->Visible() && len > 0) {
      C->Pen().Assign(*FMarks->Arrow());
      C->Polyline({m.Anchor, end});
    }
    // The pen may still be the arrow's, so it is set again for the frame of the box.
    C->Pen().SetColor(clBlack);
    C->Pen().SetStyle(psSolid);
    C->Pen().SetWidth(1);
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(FMarks->BackColor());
    C->Rectangle(box);
    // A clear brush keeps the text from painting its own background over the box.
    C->Brush().SetStyle(bsClear);
    C->TextOut(box.Left + 3, box.Top + 1, text);
  }
}

// Searched from last to first, so where points overlap the one drawn on top is found.
int TChartSeries::Clicked(int X, int Y) const {
  for (auto it = FHits.rbegin(); it != FHits.rend(); ++it)
    if (PtInRect(it->Rect, Point(X, Y))) return it->ValueIndex;
  return -1;
}

// ---- Bars ---------------------------------------------------------------------------

TCustomBarSeries::TCustomBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
  Marks()->SetVisible(true);
  Marks()->SetStyle(smsValue);
}

void TCustomBarSeries::SetBarWidthPercent(int V) {
  FBarWidthPercent = std::clamp(V, 1, 100);
  Repaint();
}

void TCustomBarSeries::SetMultiBar(TMultiBar V) {
  FMultiBar = V;
  Repaint();
}

// The position axis places the bars and the value axis gives their length; the two swap for
// horizontal bars. FHits and FMarkPlaces are only appended to, so they have to be empty when a
// draw starts, or points of an earlier draw would stay in them.
void TCustomBarSeries::DrawValues(TCanvas* C) {
  TCustomChart* chart = ParentChart();
  TChartAxis* posAxis = HorizontalBars() ? GetVertAxis() : GetHorizAxis();
  TChartAxis* valAxis = HorizontalBars() ? GetHorizAxis() : GetVertAxis();
  if (!chart || !posAxis || !valAxis) return;
  // Side by side with the other shown bar series of the same direction.
  int count = 1, index = 0;
  // In any other mode count stays 1 and index 0, so each series uses the full bar width at its
  // position.
  if (FMultiBar == mbSide) {
    count = 0;
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      auto* b = dynamic_cast<TCustomBarSeries*>(chart->Series(i));
      if (!b || !b->Active() || b->HorizontalBars() != HorizontalBars()) continue;
      // Taken before count goes up, so index is the number of matching bar series ahead of this
      // one.
      if (b == this) index = count;
      ++count;
    }
  }
  // The pixels between positions 0 and 1 are the room for one group of bars; abs is needed because
  // pixels can run against the axis. With a slot of 50, 70 percent and two series, total is 35 and
  // each is 17. Around pixel 100 the first bar starts at 83 and the second at 100. The lower
  // limits of 1 keep crowded bars from vanishing.
  const int slot = std::abs(posAxis->CalcPosValue(1) - posAxis->CalcPosValue(0));
  const int total = std::max(1, slot * FBarWidthPercent / 100);
  const int each = std::max(1, total / std::max(1, count));
  const int zero = valAxis->CalcPosValue(0);
  int first, last;
  // Both ends of the range are included, here and in the other series' drawing.
  chart->PageRange(this, first, last);
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Pen().SetWidth(1);
  C->Pen().SetMode(pmCopy);
  C->Brush().SetStyle(bsSolid);
  for (int i = first; i <= last; ++i) {
    const double position = NotMandatoryValueList()->Value(i);
    const int p = posAxis->CalcPosValue(position) - total / 2 + index * each;
    const int v = valAxis->CalcPosValue(MandatoryValueList()->Value(i));
    // Bars grow from the zero line either way, so the ends are put in order first. The extra pixel
    // keeps a bar of value 0 from having an empty rectangle.
    TRect r = HorizontalBars() ? Rect(std::min(zero, v), p, std::max(zero, v) + 1, p + each)
                               : Rect(p, std::min(zero, v), p + each, std::max(zero, v) + 1);
    C->Brush().SetColor(ValueColor(i));
    C->Rectangle(r);
    FHits.push_back({r, i});
    const bool negative = MandatoryValueList()->Value(i) < 0;
    // Horizontal marks point away from the bar's outer end, left for negative values. Vertical
    // marks go up from the upper edge of the bar.
    if (HorizontalBars())
      FMarkPlaces.push_back(
          {i, Point(negative ? r.Left : r.Right, p + each / 2), false, Point(negative ? -100 : 100, 0)});
    else
      FMarkPlaces.push_back({i, Point(p + each / 2, r.Top), true, Point(0, -100)});
  }
}

// ---- Pie ----------------------------------------------------------------------------

TPieSeries::TPieSeries(TComponent* AOwner) : TChartSeries(AOwner) {
  FYValues->SetName("Pie");
  // Slices take palette colours by point index, as one series colour would make them all alike.
  SetColorEachPoint(true);
  Marks()->SetVisible(true);
}

// 0 means the radius is worked out from the chart area when drawing; negative values become 0.
void TPieSeries::SetCustomXRadius(int V) {
  FCustomXRadius = std::max(0, V);
  Repaint();
}

// 0 means the vertical radius follows the horizontal one, which gives a circle.
void TPieSeries::SetCustomYRadius(int V) {
  FCustomYRadius = std::max(0, V);
  Repaint();
}

void TPieSeries::SetUsePatterns(bool V) {
  FUsePatterns = V;
  Repaint();
}

void TPieSeries::SetShadowed3D(bool V) {
  FShadowed3D = V;
  Repaint();
}

void TPieSeries::SetShadowColor(TColor V) {
  FShadowColor = V;
  Repaint();
}

void TPieSeries::DrawValues(TCanvas* C) {
  TCustomChart* chart = ParentChart();
  // Cleared before the check for a chart, so a pie that could not be drawn has no slices to click.
  FAngles.clear();
  if (!chart) return;
  const TRect& area = chart->ChartRect();
  const int cx = area.Left + area.Width() / 2, cy = area.Top + area.Height() / 2;
  // Room for the marks around the pie.
  const int room = Marks()->Visible() ? 40 : 4;
  // Half of each side less the room for marks, whichever is smaller, and at least 4. An area of
  // 300 by 200 with marks gives the smaller of 110 and 80, so 80.
  const int rx = FCustomXRadius > 0 ? FCustomXRadius
                                    : std::max(4, std::min(area.Width() / 2 - room, area.Height() / 2 - room / 2));
  const int ry = FCustomYRadius > 0 ? FCustomYRadius : rx;
  FPieRect = Rect(cx - rx, cy - ry, cx + rx, cy + ry);
  int first, last;
  chart->PageRange(this, first, last);
  double total = 0;
  // Only the points of the shown page count, by absolute value, so their slices fill the circle.
  // Values 1, -1 and 2 get 90, 90 and 180 degrees.
  for (int i = first; i <= last; ++i) total += std::fabs(PieValues()->Value(i));
  // Drawn before the slices so that they cover all but its offset edge.
  if (FShadowed3D) {
    C->Pen().SetStyle(psClear);
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(FShadowColor);
    C->Ellipse(FPieRect.Left + 4, FPieRect.Top + 4, FPieRect.Right + 4, FPieRect.Bottom + 4);
  }
  C->Pen().SetStyle(psSolid);
  C->Pen().SetColor(clBlack);
  C->Pen().SetWidth(1);
  static const TBrushStyle patterns[] = {bsSolid,     bsHorizontal, bsVertical, bsFDiagonal,
                                         bsBDiagonal, bsCross,      bsDiagCross};
  double angle = 0;
  for (int i = first; i <= last; ++i) {
    const double span = total == 0 ? 0 : std::fabs(PieValues()->Value(i)) * 360.0 / total;
    // Every point gets an entry, even with a span of 0, because Clicked turns entry k into point
    // first + k.
    FAngles.push_back({angle, angle + span});
    C->Brush().SetStyle(FUsePatterns ? patterns[size_t(i) % 7] : bsSolid);
    C->Brush().SetColor(ValueColor(i));
    const double a0 = angle * M_PI / 180, a1 = (angle + span) * M_PI / 180;
    // The two points give the directions in which the slice starts and ends. Twice the radius puts
    // them outside the ellipse, where rounding to whole pixels shifts the direction less. Y is
    // subtracted because pixels run downwards while the angles go counter-clockwise.
    const int x3 = cx + int(std::lround(std::cos(a0) * rx * 2)), y3 = cy - int(std::lround(std::sin(a0) * ry * 2));
    const int x4 = cx + int(std::lround(std::cos(a1) * rx * 2)), y4 = cy - int(std::lround(std::sin(a1) * ry * 2));
    // For a full circle and for an empty slice the start and end points coincide, so neither goes
    // through Pie: the first is drawn as an ellipse, the second not at all. The limit just under
    // 360 allows for rounding in the division.
    if (span >= 359.999)
      C->Ellipse(FPieRect);
    else if (span > 0)
      C->Pie(FPieRect.Left, FPieRect.Top, FPieRect.Right, FPieRect.Bottom, x3, y3, x4, y4);
    const double mid = (a0 + a1) / 2;
    // The direction of the slice's middle, in hundredths, with Y turned to pixel direction. A
    // slice from 0 to 90 degrees gives (71, -71); with both radii 80 the mark is anchored 56
    // pixels right of and above the centre.
    const TPoint out = Point(int(std::lround(std::cos(mid) * 100)), int(std::lround(-std::sin(mid) * 100)));
    FMarkPlaces.push_back({i, Point(cx + out.X * rx / 100, cy + out.Y * ry / 100), false, out});
    angle += span;
  }
}

// Works from the ellipse and angles of the last draw, since a pie records no hit rectangles.
int TPieSeries::Clicked(int X, int Y) const {
  if (FAngles.empty() || !PtInRect(FPieRect, Point(X, Y))) return -1;
  const double rx = FPieRect.Width() / 2.0, ry = FPieRect.Height() / 2.0;
  // Dividing by the radii turns the ellipse into a unit circle, so the distance test and the angle
  // also hold when the two radii differ.
  const double dx = (X - (FPieRect.Left + rx)) / rx, dy = ((FPieRect.Top + ry) - Y) / ry;
  if (dx * dx + dy * dy > 1) return -1;
  double a = std::atan2(dy, dx) * 180 / M_PI;
  // atan2 gives -180 to 180, while the slices run from 0 to 360: straight down is -90 and becomes
  // 270.
  if (a < 0) a += 360;
  int first = 0, last = 0;
  ParentChart()->PageRange(this, first, last);
  // The end angle belongs to the next slice, so a border matches one slice only and empty slices
  // never match.
  for (size_t i = 0; i < FAngles.size(); ++i)
    if (a >= FAngles[i].first && a < FAngles[i].second) return first + int(i);
  return -1;
}

// ---- Line ---------------------------------------------------------------------------

TLineSeries::TLineSeries(TComponent* AOwner)
    : TChartSeries(AOwner), FLinePen(std::make_unique<TChartPen>()), FPointer(std::make_unique<TSeriesPointer>(this)) {
  // Changing a setting of the pen repaints the chart. The handler holds this, which is fine as the
  // series owns the pen.
  FLinePen->OnChange = [this](TGraphicsObject*) { Repaint(); };
  FPointer->SetVisible(false);
}

TLineSeries::~TLineSeries() = default;

void TLineSeries::DrawValues(TCanvas* C) {
  TCustomChart* chart = ParentChart();
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (!chart || !h || !v) return;
  int first, last;
  chart->PageRange(this, first, last);
  std::vector<TPoint> points;
  for (int i = first; i <= last; ++i)
    points.push_back(Point(h->CalcPosValue(XValues()->Value(i)), v->CalcPosValue(YValues()->Value(i))));
  // A line needs two points; a single one still gets its pointer, hit and mark below.
  if (FLinePen->Visible() && points.size() > 1) {
    C->Pen().Assign(*FLinePen);
    // The line takes the series' colour, so the colour set on LinePen has no effect here.
    C->Pen().SetColor(SeriesColor());
    std::vector<TPoint> line = points;
    // The last point is drawn too.
    line.push_back(Point(points.back().X + 1, points.back().Y));
    C->Polyline(line);
  }
  for (size_t k = 0; k < points.size(); ++k) {
    const int i = first + int(k);
    const TPoint& p = points[k];
    if (FPointer->Visible()) FPointer->Draw(C, p.X, p.Y, ValueColor(i));
    // At least 3 pixels each way, so a point can be clicked even with a tiny or hidden pointer;
    // the smallest target is 7 by 7 pixels.
    const int hs = std::max(3, FPointer->HorizSize()), vs = std::max(3, FPointer->VertSize());
    FHits.push_back({Rect(p.X - hs, p.Y - vs, p.X + hs + 1, p.Y + vs + 1), i});
    FMarkPlaces.push_back({i, p, true, Point(0, -100)});
  }
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Other components' removals arrive here too, so only the current source is cleared.
  if (Operation == opRemove && AComponent == FDataSource) FDataSource = nullptr;
}

// ---- Published --------------------------------------------------------------------

namespace {

// A template because the accessors belong to TChartSeries while the builder is for the class being
// registered. The setters for marks and value lists assign into the objects the series owns, so
// the pointers never change.
template <class C>
void PublishSeriesBase(TClassBuilder<C>& b) {
  PublishInherited(b, "Active", &TChartSeries::Active, &TChartSeries::SetActive).Default(true);
  PublishInherited(b, "ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(false);
  PublishInherited(b, "ColorSource", &TChartSeries::ColorSource, &TChartSeries::SetColorSource);
  PublishInherited(b, "HorizAxis", &TChartSeries::HorizAxis, &TChartSeries::SetHorizAxis).Default(aBottomAxis);
  PublishInherited(b, "Marks", &TChartSeries::Marks, &TChartSeries::SetMarks);
  // No fixed default, since SetParentChart picks the colour by the series' place in the chart.
  PublishInherited(b, "SeriesColor", &TChartSeries::SeriesColor, &TChartSeries::SetSeriesColor)
      .Type(&TypeInfo_TColor)
      .NoDefault();
  PublishInherited(b, "Title", &TChartSeries::Title, &TChartSeries::SetTitle);
  PublishInherited(b, "VertAxis", &TChartSeries::VertAxis, &TChartSeries::SetVertAxis).Default(aLeftAxis);
  PublishInherited(b, "XLabelsSource", &TChartSeries::XLabelsSource, &TChartSeries::SetXLabelsSource);
}

// The defaults repeat the initial values of the fields in the class, so the two have to be changed
// together.
template <class C>
void PublishBarSeries(TClassBuilder<C>& b) {
  PublishSeriesBase(b);
  PublishInherited(b, "BarWidthPercent", &TCustomBarSeries::BarWidthPercent, &TCustomBarSeries::SetBarWidthPercent)
      .Default(70);
  PublishInherited(b, "MultiBar", &TCustomBarSeries::MultiBar, &TCustomBarSeries::SetMultiBar).Default(mbSide);
  PublishInherited(b, "XValues", &TChartSeries::XValues, &TChartSeries::SetXValues);
  PublishInherited(b, "YValues", &TChartSeries::YValues, &TChartSeries::SetYValues);
}

} // namespace

// The two base classes register without properties; each concrete series publishes the inherited
// ones itself.
QX_BEGIN_CLASS(TChartSeries, "ChartEngine")
QX_END_CLASS(TChartSeries)

QX_BEGIN_CLASS(TCustomBarSeries, "Series")
QX_END_CLASS(TCustomBarSeries)

QX_BEGIN_CLASS(TBarSeries, "Series")
PublishBarSeries(b);
QX_END_CLASS(TBarSeries)

QX_BEGIN_CLASS(THorizBarSeries, "Series")
PublishBarSeries(b);
QX_END_CLASS(THorizBarSeries)

QX_BEGIN_CLASS(TPieSeries, "Series")
PublishSeriesBase(b);
b.Property("CustomXRadius", &TPieSeries::CustomXRadius, &TPieSeries::SetCustomXRadius).Default(0);
b.Property("CustomYRadius", &TPieSeries::CustomYRadius, &TPieSeries::SetCustomYRadius).Default(0);
b.Property("Dark3D", &TPieSeries::Dark3D, &TPieSeries::SetDark3D).Default(true);
// The same list as YValues under the pie's own name; the X list is not published for pies.
b.Property("PieValues", &TPieSeries::PieValues, &TPieSeries::SetPieValues);
b.Property("Shadowed3D", &TPieSeries::Shadowed3D, &TPieSeries::SetShadowed3D).Default(false);
b.Property("ShadowColor", &TPieSeries::ShadowColor, &TPieSeries::SetShadowColor).Type(&TypeInfo_TColor).Default(clGray);
b.Property("UsePatterns", &TPieSeries::UsePatterns, &TPieSeries::SetUsePatterns).Default(false);
QX_END_CLASS(TPieSeries)

QX_BEGIN_CLASS(TLineSeries, "Series")
PublishSeriesBase(b);
// Accessors declared in the class itself go through Property, those of a base class through
// PublishInherited.
b.Property("LinePen", &TLineSeries::LinePen, &TLineSeries::SetLinePen);
b.Property("Pointer", &TLineSeries::Pointer, &TLineSeries::SetPointer);
PublishInherited(b, "XValues", &TChartSeries::XValues, &TChartSeries::SetXValues);
PublishInherited(b, "YValues", &TChartSeries::YValues, &TChartSeries::SetYValues);
QX_END_CLASS(TLineSeries)
