// The chart control: layout and drawing of titles, legend, axes and series onto
// any canvas, pages, zoom and panning, and the clicks on its parts.
#include "charts/chart.h"

#include <algorithm>
#include <cmath>

#include "charts/series.h"
#include "rtl/sysutils.h"

// ---- Pens, value lists, marks, pointers ------------------------------------------------

void TChartPen::Assign(TPersistent* Source) {
  // Only another chart pen carries a visibility. A plain TPen still hands over its line attributes
  // below and leaves FVisible as it was.
  if (auto* p = dynamic_cast<TChartPen*>(Source)) FVisible = p->FVisible;
  TPen::Assign(Source);
}

void TChartPen::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  Changed();
}

TChartValueList::TChartValueList(TChartSeries* Owner, const std::string& Name) : FOwner(Owner), FName(Name) {}

void TChartValueList::Assign(TPersistent* Source) {
  auto* v = dynamic_cast<TChartValueList*>(Source);
  if (!v) return TPersistent::Assign(Source);
  // Only the settings are copied. The values and the list's name stay those of the target.
  FDateTime = v->FDateTime;
  FValueSource = v->FValueSource;
  if (FOwner) FOwner->Repaint();
}

void TChartValueList::SetDateTime(bool V) {
  FDateTime = V;
  if (FOwner) FOwner->Repaint();
}

// Stored without a repaint, unlike the date flag, which changes how values are written on the
// axes.
void TChartValueList::SetValueSource(const std::string& V) { FValueSource = V; }

double TChartValueList::Total() const {
  double t = 0;
  for (double v : FValues) t += v;
  return t;
}

double TChartValueList::MinValue() const {
  // An empty list gives 0, because min_element would return the end iterator, which must not be
  // dereferenced. Callers cannot tell this 0 from a real minimum of 0.
  return FValues.empty() ? 0 : *std::min_element(FValues.begin(), FValues.end());
}

double TChartValueList::MaxValue() const {
  return FValues.empty() ? 0 : *std::max_element(FValues.begin(), FValues.end());
}

// Marks without a series can still hold and pass on settings; Changed then has nobody to notify.
TSeriesMarks::TSeriesMarks() : TSeriesMarks(nullptr) {}

TSeriesMarks::TSeriesMarks(TChartSeries* Owner)
    : FOwner(Owner), FArrow(std::make_unique<TChartPen>()), FFont(std::make_unique<TFont>()) {
  FArrow->SetColor(clWhite);
  FFont->SetName("Arial");
  FFont->SetSize(8);
  FFont->SetColor(clBlack);
}

TSeriesMarks::~TSeriesMarks() = default;

void TSeriesMarks::Assign(TPersistent* Source) {
  auto* m = dynamic_cast<TSeriesMarks*>(Source);
  if (!m) return TPersistent::Assign(Source);
  FVisible = m->FVisible;
  FStyle = m->FStyle;
  FBackColor = m->FBackColor;
  // The pen and the font are copied by content, not by pointer, so each marks object keeps its own
  // and both can be freed independently.
  FArrow->Assign(m->FArrow.get());
  FArrowLength = m->FArrowLength;
  FFont->Assign(m->FFont.get());
  Changed();
}

void TSeriesMarks::Changed() {
  if (FOwner) FOwner->Repaint();
}

void TSeriesMarks::SetVisible(bool V) {
  FVisible = V;
  Changed();
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle V) {
  FStyle = V;
  Changed();
}

void TSeriesMarks::SetBackColor(TColor V) {
  FBackColor = V;
  Changed();
}

void TSeriesMarks::SetArrowLength(int V) {
  FArrowLength = V;
  Changed();
}

void TSeriesPointer::Assign(TPersistent* Source) {
  auto* p = dynamic_cast<TSeriesPointer*>(Source);
  if (!p) return TPersistent::Assign(Source);
  FVisible = p->FVisible;
  FStyle = p->FStyle;
  FHorizSize = p->FHorizSize;
  FVertSize = p->FVertSize;
  Changed();
}

void TSeriesPointer::Changed() {
  if (FOwner) FOwner->Repaint();
}

void TSeriesPointer::SetVisible(bool V) {
  FVisible = V;
  Changed();
}

void TSeriesPointer::SetStyle(TSeriesPointerStyle V) {
  FStyle = V;
  Changed();
}

void TSeriesPointer::SetHorizSize(int V) {
  // Sizes below 1 are raised to 1, so the pointer keeps an extent: 0 or -3 becomes 1, which draws
  // a box 3 pixels wide.
  FHorizSize = std::max(1, V);
  Changed();
}

void TSeriesPointer::SetVertSize(int V) {
  FVertSize = std::max(1, V);
  Changed();
}

void TSeriesPointer::Draw(TCanvas* C, int X, int Y, TColor Color) const {
  const int h = FHorizSize, v = FVertSize;
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Pen().SetWidth(1);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(Color);
  switch (FStyle) {
    // The sizes are half sizes, and the right and bottom edges are not part of the shape, hence
    // the + 1. With X = 50 and h = 4 the box covers the pixels 46 to 54, nine of them, centred on
    // 50.
    case psRectangle: C->Rectangle(X - h, Y - v, X + h + 1, Y + v + 1); break;
    case psCircle: C->Ellipse(X - h, Y - v, X + h + 1, Y + v + 1); break;
    case psTriangle: C->Polygon({{X - h, Y + v}, {X + h, Y + v}, {X, Y - v}}); break;
    case psDownTriangle: C->Polygon({{X - h, Y - v}, {X + h, Y - v}, {X, Y + v}}); break;
    case psDiamond: C->Polygon({{X, Y - v}, {X + h, Y}, {X, Y + v}, {X - h, Y}}); break;
    case psSmallDot: C->Rectangle(X - 1, Y - 1, X + 2, Y + 2); break;
    case psCross:
    case psDiagCross:
    case psStar:
      // These three consist of lines only, so the pen takes the series colour instead of black.
      // The star is the upright and the diagonal cross together: it passes both of the tests
      // below.
      C->Pen().SetColor(Color);
      if (FStyle != psDiagCross) {
        // A polyline leaves out its last pixel, so each stroke is given one pixel more at its end
        // to come out symmetrical.
        C->Polyline({{X - h, Y}, {X + h + 1, Y}});
        C->Polyline({{X, Y - v}, {X, Y + v + 1}});
      }
      if (FStyle != psCross) {
        C->Polyline({{X - h, Y - v}, {X + h + 1, Y + v + 1}});
        C->Polyline({{X - h, Y + v}, {X + h + 1, Y - v - 1}});
      }
      break;
  }
}

// ---- Titles, legend, axes -----------------------------------------------------------

namespace {

void DefaultFont(TFont& F, int Size, TColor Color) {
  F.SetName("Arial");
  F.SetSize(Size);
  F.SetColor(Color);
}

} // namespace

TChartTitle::TChartTitle() : TChartTitle(nullptr) {}

TChartTitle::TChartTitle(TCustomChart* Owner)
    : FOwner(Owner), FText(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()) {
  DefaultFont(*FFont, 8, clBlue);
}

TChartTitle::~TChartTitle() = default;

void TChartTitle::Assign(TPersistent* Source) {
  auto* t = dynamic_cast<TChartTitle*>(Source);
  if (!t) return TPersistent::Assign(Source);
  FText->Assign(t->FText.get());
  FFont->Assign(t->FFont.get());
  FVisible = t->FVisible;
  FAlignment = t->FAlignment;
  if (FOwner) FOwner->Invalidate();
}

void TChartTitle::SetVisible(bool V) {
  FVisible = V;
  if (FOwner) FOwner->Invalidate();
}

void TChartTitle::SetAlignment(TAlignment V) {
  FAlignment = V;
  if (FOwner) FOwner->Invalidate();
}

TChartLegend::TChartLegend() : TChartLegend(nullptr) {}

TChartLegend::TChartLegend(TCustomChart* Owner) : FOwner(Owner), FFont(std::make_unique<TFont>()) {
  DefaultFont(*FFont, 8, clBlack);
}

TChartLegend::~TChartLegend() = default;

void TChartLegend::Assign(TPersistent* Source) {
  auto* l = dynamic_cast<TChartLegend*>(Source);
  if (!l) return TPersistent::Assign(Source);
  FVisible = l->FVisible;
  FColor = l->FColor;
  FAlignment = l->FAlignment;
  FTextStyle = l->FTextStyle;
  FLegendStyle = l->FLegendStyle;
  FFont->Assign(l->FFont.get());
  Changed();
}

void TChartLegend::Changed() {
  if (FOwner) FOwner->Invalidate();
}

void TChartLegend::SetVisible(bool V) {
  FVisible = V;
  Changed();
}

void TChartLegend::SetColor(TColor V) {
  FColor = V;
  Changed();
}

void TChartLegend::SetAlignment(TLegendAlignment V) {
  FAlignment = V;
  Changed();
}

void TChartLegend::SetTextStyle(TLegendTextStyle V) {
  FTextStyle = V;
  Changed();
}

void TChartLegend::SetLegendStyle(TLegendStyle V) {
  FLegendStyle = V;
  Changed();
}

TChartAxisTitle::TChartAxisTitle() : FFont(std::make_unique<TFont>()) { DefaultFont(*FFont, 8, clBlack); }

TChartAxisTitle::~TChartAxisTitle() = default;

void TChartAxisTitle::Assign(TPersistent* Source) {
  auto* t = dynamic_cast<TChartAxisTitle*>(Source);
  if (!t) return TPersistent::Assign(Source);
  FCaption = t->FCaption;
  FAngle = t->FAngle;
  // The title has no owner to notify. When a whole axis is assigned, TChartAxis::Assign
  // invalidates the chart after copying the title.
  FFont->Assign(t->FFont.get());
}

// The two flags tell the four axes apart: left has neither, right has OtherSide, bottom has
// Horizontal and top has both. They are set here and not touched by Assign.
TChartAxis::TChartAxis(TCustomChart* Owner, bool Horizontal, bool OtherSide)
    : FOwner(Owner),
      FHorizontal(Horizontal),
      FOtherSide(OtherSide),
      FTitle(std::make_unique<TChartAxisTitle>()),
      FGrid(std::make_unique<TChartPen>()) {
  FGrid->SetColor(clGray);
  FGrid->SetStyle(psDot);
  if (!Horizontal) FTitle->SetAngle(90);
}

TChartAxis::~TChartAxis() = default;

void TChartAxis::Assign(TPersistent* Source) {
  auto* a = dynamic_cast<TChartAxis*>(Source);
  if (!a) return TPersistent::Assign(Source);
  // Settings only: the side, the direction, the view set by zooming and the range last shown stay
  // with the target axis.
  FTitle->Assign(a->FTitle.get());
  FLabelsAngle = a->FLabelsAngle;
  FAutomatic = a->FAutomatic;
  FMinimum = a->FMinimum;
  FMaximum = a->FMaximum;
  FGrid->Assign(a->FGrid.get());
  FIncrement = a->FIncrement;
  FMinorTickCount = a->FMinorTickCount;
  FTitleSize = a->FTitleSize;
  FVisible = a->FVisible;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetAutomatic(bool V) {
  FAutomatic = V;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetMinimum(double V) {
  FMinimum = V;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetMaximum(double V) {
  FMaximum = V;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetIncrement(double V) {
  // 0 means that AxisLabelValues picks the step itself, and negative input is treated the same
  // way.
  FIncrement = V < 0 ? 0 : V;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetMinorTickCount(int V) {
  FMinorTickCount = std::clamp(V, 0, 100);
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetVisible(bool V) {
  FVisible = V;
  if (FOwner) FOwner->Invalidate();
}

void TChartAxis::SetView(double Min, double Max) {
  // Written as a negation so that NaN is turned away as well. A rejected range leaves the former
  // view in force; an accepted one overrides both the automatic and the fixed range in
  // CalcAxisRange. There is no repaint here, so callers invalidate the chart themselves.
  if (!(Max > Min)) return;
  FViewSet = true;
  FViewMin = Min;
  FViewMax = Max;
}

int TChartAxis::CalcPosValue(double Value) const {
  const double range = FShownMax - FShownMin;
  if (range <= 0) return FStartPos;
  const double p = FStartPos + (Value - FShownMin) / range * (FEndPos - FStartPos);
  // After a deep zoom a value may lie so far outside the view that its pixel would not fit an int.
  // Held at a million pixels it is still far off the canvas.
  return int(std::lround(std::clamp(p, -1e6, 1e6)));
}

double TChartAxis::CalcPosPoint(int Pixel) const {
  // The inverse of CalcPosValue: pixel 170 in the example there gives 2.5 again. An axis without
  // length, as before the first drawing, would divide by zero and returns the minimum instead.
  if (FEndPos == FStartPos) return FShownMin;
  return FShownMin + double(Pixel - FStartPos) / (FEndPos - FStartPos) * (FShownMax - FShownMin);
}

int TChartSeriesList::IndexOf(const TChartSeries* S) const {
  auto it = std::find(FItems.begin(), FItems.end(), S);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// ---- The chart ------------------------------------------------------------------------

TCustomChart::TCustomChart(TComponent* AOwner)
    : TCustomControl(AOwner),
      FSeriesList(std::make_unique<TChartSeriesList>(this)),
      FTitle(std::make_unique<TChartTitle>(this)),
      FFoot(std::make_unique<TChartTitle>(this)),
      FLegend(std::make_unique<TChartLegend>(this)),
      FLeftAxis(std::make_unique<TChartAxis>(this, false, false)),
      FRightAxis(std::make_unique<TChartAxis>(this, false, true)),
      FBottomAxis(std::make_unique<TChartAxis>(this, true, false)),
      FTopAxis(std::make_unique<TChartAxis>(this, true, true)) {
  // Only the title starts with text. The foot's list is empty, so DrawTitle reserves no room for
  // it.
  FTitle->Text()->Add("TChart");
  FFoot->Font()->SetColor(clRed);
  SetBounds(0, 0, 400, 250);
  SetColor(clBtnFace);
}

TCustomChart::~TCustomChart() {
  // Series owned elsewhere outlive the chart: they forget it.
  for (TChartSeries* s : FSeriesList->FItems) s->FParentChart = nullptr;
  FSeriesList->FItems.clear();
}

void TCustomChart::AddSeries(TChartSeries* S) {
  // A series is listed once; a second entry would draw it twice and give it two legend rows.
  if (FSeriesList->IndexOf(S) >= 0) return;
  FSeriesList->FItems.push_back(S);
  // The list does not own its series. This request brings the call to Notification when a series
  // is freed elsewhere, and that takes it out of the list before the pointer dangles.
  S->FreeNotification(this);
  Invalidate();
}

void TCustomChart::RemoveSeries(TChartSeries* S) {
  auto& items = FSeriesList->FItems;
  // A series that is not in the list is no error: nothing is erased.
  items.erase(std::remove(items.begin(), items.end(), S), items.end());
  if (!ComponentState().Contains(csDestroying)) Invalidate();
}

void TCustomChart::ExchangeSeries(int A, int B) {
  auto& items = FSeriesList->FItems;
  if (A < 0 || B < 0 || A >= int(items.size()) || B >= int(items.size())) return;
  // The order of the list is the drawing order and the order of the legend, so the exchange also
  // changes which series lies on top and gets a click first.
  std::swap(items[size_t(A)], items[size_t(B)]);
  Invalidate();
}

// Asks for the first series each time instead of counting up, because the list shrinks under the
// loop. It ends only if SetParentChart(nullptr) takes the series out of the list.
void TCustomChart::RemoveAllSeries() {
  while (SeriesCount() > 0) Series(0)->SetParentChart(nullptr);
}

void TCustomChart::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove)
    if (auto* s = dynamic_cast<TChartSeries*>(AComponent)) RemoveSeries(s);
}

void TCustomChart::SetBackColor(TColor V) {
  FBackColor = V;
  Invalidate();
}

void TCustomChart::SetMaxPointsPerPage(int V) {
  FMaxPointsPerPage = std::max(0, V);
  // With more values on a page there may be fewer pages, and the current one is pulled back to the
  // last. This does not go through SetPage, so OnPageChange is not called.
  if (FPage > NumPages()) FPage = NumPages();
  Invalidate();
}

int TCustomChart::NumPages() const {
  // 0 turns paging off: everything is on one page, and PageRange returns the whole series.
  if (FMaxPointsPerPage <= 0) return 1;
  int pages = 1;
  // The longest active series decides, and the division rounds up: 25 values at 10 a page give (25
  // + 9) / 10 = 3 pages. Empty series leave the count at 1.
  for (TChartSeries* s : FSeriesList->FItems)
    if (s->Active()) pages = std::max(pages, (s->Count() + FMaxPointsPerPage - 1) / FMaxPointsPerPage);
  return pages;
}

void TCustomChart::SetPage(int V) {
  V = std::clamp(V, 1, NumPages());
  // Compared after clamping: asking for page 9 of 3 while page 3 is shown neither repaints nor
  // calls the handler.
  if (V == FPage) return;
  FPage = V;
  Invalidate();
  if (OnPageChange) OnPageChange(this);
}

// Both ends are inclusive. At 10 values a page, page 2 of a series of 15 is 10 to 14. An empty
// series gives 0 and -1, and one that ends before the current page also gets Last below First, so
// loops from First to Last do not run.
void TCustomChart::PageRange(const TChartSeries* S, int& First, int& Last) const {
  First = 0;
  Last = S->Count() - 1;
  if (FMaxPointsPerPage <= 0) return;
  First = (FPage - 1) * FMaxPointsPerPage;
  Last = std::min(Last, First + FMaxPointsPerPage - 1);
}

std::string TCustomChart::FormatValue(double Value, bool DateTime) {
  if (DateTime) return DateToStr(Value);
  // Sums of steps can miss zero by a rounding error; such a remainder is written as a plain 0 and
  // cannot bring a minus sign with it.
  if (std::fabs(Value) < 1e-12) Value = 0;
  std::string s = FormatFloat("#,##0.###", Value);
  return s;
}

// Hidden series and those that draw without axes do not count, so an axis they name can still be
// left out of the drawing, zooming and panning.
bool TCustomChart::AxisInUse(const TChartAxis* A) const {
  for (TChartSeries* s : FSeriesList->FItems) {
    if (!s->Active() || !s->UsesAxes()) continue;
    if (A->Horizontal() ? s->GetHorizAxis() == A : s->GetVertAxis() == A) return true;
  }
  return false;
}

TChartSeries* TCustomChart::LabelSeries(const TChartAxis* A) const {
  for (TChartSeries* s : FSeriesList->FItems) {
    if (!s->Active() || !s->UsesAxes() || !s->HasLabels()) continue;
    // The labels of a series name its positions, so they belong to the axis along which the
    // NotMandatoryValueList runs. If that is the Y list, they go to a vertical axis and the
    // horizontal one gets numbers.
    const bool positionsOnThisAxis =
        A->Horizontal() ? s->NotMandatoryValueList() == s->XValues() : s->NotMandatoryValueList() == s->YValues();
    if (!positionsOnThisAxis) continue;
    if (A->Horizontal() ? s->GetHorizAxis() == A : s->GetVertAxis() == A) return s;
  }
  return nullptr;
}

// Three sources in order of rank: the view left by zooming or panning, the fixed minimum and
// maximum, and the values of the active series on this axis. The last takes only the current page,
// so an automatic axis rescales from page to page.
void TCustomChart::CalcAxisRange(TChartAxis* A) {
  if (A->FViewSet) {
    A->FShownMin = A->FViewMin;
    A->FShownMax = A->FViewMax;
    return;
  }
  if (!A->FAutomatic) {
    A->FShownMin = A->FMinimum;
    // A maximum that is not above the minimum is replaced, so the range is never empty: 5 and 5 is
    // shown as 5 to 6.
    A->FShownMax = A->FMaximum > A->FMinimum ? A->FMaximum : A->FMinimum + 1;
    return;
  }
  bool any = false;
  double lo = 0, hi = 0;
  for (TChartSeries* s : FSeriesList->FItems) {
    if (!s->Active() || !s->UsesAxes()) continue;
    if (A->Horizontal() ? s->GetHorizAxis() != A : s->GetVertAxis() != A) continue;
    TChartValueList* list = A->Horizontal() ? s->XValues() : s->YValues();
    const bool positions = list == s->NotMandatoryValueList();
    const bool bars = dynamic_cast<TCustomBarSeries*>(s) != nullptr;
    int first, last;
    PageRange(s, first, last);
    for (int i = first; i <= last; ++i) {
      double v = list->Value(i);
      double a = v, b = v;
      // Bars reach to both sides of their position, so half a unit is added at either end to keep
      // the outer ones whole: positions 0 to 3 give -0.5 to 3.5.
      if (positions && bars) a -= 0.5, b += 0.5;
      // The first value sets both ends. Starting from the initial zeros would pull 0 into every
      // range, so that 100 to 110 would be shown as 0 to 110.
      if (!any) lo = a, hi = b, any = true;
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
    // Bars are measured from zero, so it must be in view: values from 5 to 9 give 0 to 9, and
    // values from -9 to -5 give -9 to 0.
    if (bars && !positions && any) lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
  }
  if (!any) lo = 0, hi = 1;
  // A single value, or several equal ones, would leave a range of zero to divide by: 7 alone is
  // shown as 6 to 8.
  if (hi <= lo) lo -= 1, hi += 1;
  A->FShownMin = lo;
  A->FShownMax = hi;
}

std::vector<double> TCustomChart::AxisLabelValues(TChartAxis* A) {
  std::vector<double> out;
  // A handler can supply the values one by one. stop starts as true, so a handler that leaves it
  // alone adds nothing and the computed labels are used. The limit of 1000 ends the loop for a
  // handler that never stops.
  if (OnGetNextAxisLabel) {
    for (int i = 0; i < 1000; ++i) {
      double value = 0;
      bool stop = true;
      OnGetNextAxisLabel(A, i, value, stop);
      if (stop) break;
      out.push_back(value);
    }
    if (!out.empty()) return out;
  }
  const double range = A->FShownMax - A->FShownMin;
  const int pixels = std::abs(A->FEndPos - A->FStartPos);
  double inc = A->FIncrement;
  // At most a label every 40 pixels across and 20 down.
  const int maxLabels = std::max(1, pixels / (A->Horizontal() ? 40 : 20));
  // A set increment counts only while its labels have room. With a range of 100 over 400 pixels
  // across, 10 labels fit; an increment of 25 is kept, while 1 would need 100 labels and is
  // replaced.
  if (inc <= 0 || range / inc > maxLabels) {
    // The smallest spacing that fits is rounded up to 1, 2, 5 or 10 times a power of ten. A range
    // of 100 over 320 pixels across allows 8 labels, so raw is 12.5, mag is 10 and the step
    // becomes 20.
    const double raw = range / maxLabels;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double f : {1.0, 2.0, 5.0, 10.0})
      if (f * mag >= raw) {
        step = f * mag;
        break;
      }
    inc = std::max(inc, step);
  }
  // Starts at the first multiple of the step inside the range: a minimum of 3 with step 5 starts
  // at 5. The small deduction keeps a quotient such as 2.0000000001 from being rounded up to 3,
  // which would lose the first label.
  double v = std::ceil(A->FShownMin / inc - 1e-9) * inc;
  // Repeated addition gathers rounding errors, so the end is given a little tolerance to keep a
  // label on the maximum, and a sum that should be zero is stored as exactly 0.
  for (int n = 0; v <= A->FShownMax + inc * 1e-9 && n < 1000; ++n, v += inc)
    out.push_back(std::fabs(v) < inc * 1e-9 ? 0 : v);
  return out;
}

// Takes the room it uses away from R, so the order of calls in Draw is the layout. Two lines of 14
// pixels at the top move R.Top down by 2 * 14 + 8 = 36. A hidden title or one without lines takes
// nothing.
void TCustomChart::DrawTitle(TCanvas* C, TChartTitle* T, TRect& R, bool Top) {
  if (!T->Visible() || T->Text()->Count() == 0) return;
  C->Font().Assign(*T->Font());
  C->Brush().SetStyle(bsClear);
  const int h = C->TextHeight("Wg");
  const int n = T->Text()->Count();
  int y = Top ? R.Top + 4 : R.Bottom - 4 - n * h;
  for (int i = 0; i < n; ++i, y += h) {
    const std::string line = T->Text()->Strings(i);
    const int w = C->TextWidth(line);
    int x = R.Left + (R.Width() - w) / 2;
    if (T->Alignment() == taLeftJustify) x = R.Left + 4;
    if (T->Alignment() == taRightJustify) x = R.Right - 4 - w;
    C->TextOut(x, y, line);
  }
  if (Top)
    R.Top += n * h + 8;
  else
    R.Bottom -= n * h + 8;
}

void TCustomChart::DrawLegend(TCanvas* C, TRect& R) {
  // Emptied before the early returns, so a legend that is no longer drawn leaves no rectangle
  // behind for MouseDown to hit.
  FLegendItems.clear();
  FLegendRect = TRect();
  if (!FLegend->Visible()) return;
  std::vector<TChartSeries*> active;
  for (TChartSeries* s : FSeriesList->FItems)
    if (s->Active()) active.push_back(s);
  if (active.empty()) return;
  TLegendStyle style = FLegend->LegendStyle();
  // Left to itself, the legend lists single values only when one series is active and wants that;
  // otherwise each series gets a row.
  if (style == lsAuto) style = active.size() == 1 && active[0]->ValuesInLegend() ? lsValues : lsSeries;
  if (style == lsValues) {
    // One series supplies the rows: with several active, a legend set to values lists the first of
    // them, and only the values on the current page.
    TChartSeries* s = active[0];
    int first, last;
    PageRange(s, first, last);
    for (int i = first; i <= last; ++i) {
      TLegendItem item{s, i, s->ValueColor(i), "", {}};
      const std::string value = s->ValueText(i), percent = s->PercentText(i);
      const std::string& label = s->Label(i);
      switch (FLegend->TextStyle()) {
        case ltsPlain: item.Text = label.empty() ? value : label; break;
        case ltsLeftValue: item.Text = value + " " + label; break;
        case ltsRightValue: item.Text = label + " " + value; break;
        case ltsLeftPercent: item.Text = percent + " " + label; break;
        case ltsRightPercent: item.Text = label + " " + percent; break;
        case ltsXValue: item.Text = FormatValue(s->XValues()->Value(i), s->XValues()->DateTime()); break;
      }
      FLegendItems.push_back(item);
    }
  } else {
    for (TChartSeries* s : active) {
      if (style == lsLastValues && s->Count() > 0) {
        const int last = s->Count() - 1;
        // The index -1 marks a row that stands for a whole series and not for one of its values.
        FLegendItems.push_back({s, -1, s->ValueColor(last), s->ValueText(last), {}});
      } else {
        FLegendItems.push_back({s, -1, s->SeriesColor(), s->Title(), {}});
      }
    }
  }
  // Joining with a blank leaves one at the end or the start when a part is empty: value 12 without
  // a label is "12 " and becomes "12". The trimming comes before the handler, so blanks the
  // handler adds are kept.
  for (size_t i = 0; i < FLegendItems.size(); ++i) {
    std::string text = FLegendItems[i].Text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (OnGetLegendText) OnGetLegendText(this, style, int(i), text);
    FLegendItems[i].Text = text;
  }
  // The texts are final only now, after the handler, and the font must be set before they are
  // measured: the widest one decides the width of a legend at the side.
  C->Font().Assign(*FLegend->Font());
  const int lineH = C->TextHeight("Wg") + 2;
  const int box = 12;
  int textW = 0;
  for (const TLegendItem& it : FLegendItems) textW = std::max(textW, C->TextWidth(it.Text));
  const bool vertical = FLegend->Alignment() == laLeft || FLegend->Alignment() == laRight;
  TRect L;
  if (vertical) {
    const int w = box + textW + 14;
    const int h = int(FLegendItems.size()) * lineH + 6;
    const int x = FLegend->Alignment() == laRight ? R.Right - 6 - w : R.Left + 6;
    L = Rect(x, R.Top, x + w, R.Top + h);
    // The plot gets what is left beside the legend. With R.Right = 400 and a legend 86 wide, the
    // legend starts at 308 and the plot's room ends at 302.
    if (FLegend->Alignment() == laRight)
      R.Right = L.Left - 6;
    else
      R.Left = L.Right + 6;
  } else {
    // The 14 matches the drawing loop below: 4 pixels between box and text and 10 to the next
    // item. If one changes without the other, the row no longer fits its frame.
    int w = 6;
    for (const TLegendItem& it : FLegendItems) w += box + C->TextWidth(it.Text) + 14;
    // A row wider than the room starts at the left edge and runs out on the right, instead of
    // losing its beginning.
    const int x = R.Left + std::max(0, (R.Width() - w) / 2);
    const int y = FLegend->Alignment() == laTop ? R.Top : R.Bottom - lineH - 6;
    L = Rect(x, y, x + w, y + lineH + 6);
    if (FLegend->Alignment() == laTop)
      R.Top = L.Bottom + 6;
    else
      R.Bottom = L.Top - 6;
  }
  // R has been cut already, so a handler that changes the rectangle moves the frame and the rows
  // but not the room left for the plot.
  if (OnGetLegendRect) OnGetLegendRect(this, L);
  FLegendRect = L;
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Pen().SetWidth(1);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(FLegend->Color());
  C->Rectangle(L);
  int x = L.Left + 4, y = L.Top + 3;
  for (size_t i = 0; i < FLegendItems.size(); ++i) {
    TLegendItem& it = FLegendItems[i];
    int textX = x + box + 4, textY = y, colorX = x;
    // A handler's positions hold for this row. The next one starts from x and y, which it does not
    // set; in a horizontal legend, though, a changed distance between box and text shifts the
    // items that follow.
    if (OnGetLegendPos) OnGetLegendPos(this, int(i), textX, textY, colorX);
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(it.Color);
    C->Pen().SetColor(clBlack);
    C->Rectangle(colorX, textY + 2, colorX + box, textY + lineH - 2);
    C->Brush().SetStyle(bsClear);
    C->Font().Assign(*FLegend->Font());
    C->TextOut(textX, textY, it.Text);
    const int w = textX - colorX + C->TextWidth(it.Text);
    it.Rect = Rect(colorX, textY, colorX + w, textY + lineH);
    if (vertical)
      y += lineH;
    else
      x += w + 10;
  }
}

void TCustomChart::CalcAxisLabels(TChartAxis* A) {
  auto& labels = A->FLabels;
  labels.clear();
  // The labels of a series take precedence over round numbers and stand exactly at its positions,
  // whatever increment the axis has.
  if (TChartSeries* s = LabelSeries(A)) {
    TChartValueList* pos = A->Horizontal() ? s->XValues() : s->YValues();
    int first, last;
    PageRange(s, first, last);
    for (int i = first; i <= last; ++i) {
      std::string text = s->Label(i);
      if (OnGetAxisLabel) OnGetAxisLabel(A, s, i, text);
      // An empty text, whether from the series or from the handler, drops the entry, and with it
      // the tick and the grid line, since DrawAxis works from this list alone.
      if (!text.empty()) labels.push_back({pos->Value(i), text});
    }
    return;
  }
  // Dates and plain numbers are not mixed on one axis: the first active series on it decides how
  // all its values are written.
  bool dateTime = false;
  for (TChartSeries* s : FSeriesList->FItems)
    if (s->Active() && s->UsesAxes() && (A->Horizontal() ? s->GetHorizAxis() : s->GetVertAxis()) == A) {
      dateTime = (A->Horizontal() ? s->XValues() : s->YValues())->DateTime();
      break;
    }
  for (double v : AxisLabelValues(A)) {
    std::string text = FormatValue(v, dateTime);
    // The null series and the index -1 tell the handler that this label was computed and belongs
    // to no single value.
    if (OnGetAxisLabel) OnGetAxisLabel(A, nullptr, -1, text);
    if (!text.empty()) labels.push_back({v, text});
  }
}

// Draw calls this twice for each axis shown: with DrawLine false for the grid, before the series,
// and with true for the line, ticks, labels and title, after them. Both passes use the labels that
// CalcAxisLabels stored, so it must have run before.
void TCustomChart::DrawAxis(TCanvas* C, TChartAxis* A, bool DrawLine) {
  C->Font().Assign(*A->Title()->Font());
  const int textH = C->TextHeight("Wg");
  const auto& labels = A->FLabels;
  const TRect& P = FChartRect;
  // Grid first, under the series drawn later.
  if (!DrawLine) {
    if (!A->Grid()->Visible()) return;
    C->Pen().Assign(*A->Grid());
    C->Brush().SetStyle(bsClear);
    for (const auto& [v, text] : labels) {
      const int p = A->CalcPosValue(v);
      if (A->Horizontal()) {
        // Grid lines on the edge of the plot are left out; the axis lines run there.
        if (p > P.Left && p < P.Right) C->Polyline({{p, P.Top}, {p, P.Bottom}});
      } else if (p > P.Top && p < P.Bottom) {
        C->Polyline({{P.Left, p}, {P.Right, p}});
      }
    }
    return;
  }
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Pen().SetWidth(1);
  C->Pen().SetMode(pmCopy);
  C->Brush().SetStyle(bsClear);
  TRect area;
  if (A->Horizontal()) {
    const int y = A->OtherSide() ? P.Top : P.Bottom;
    C->Polyline({{P.Left, y}, {P.Right + 1, y}});
    // Grows only with labels that are really drawn. Without any it stays 0 and the title moves up
    // to the axis.
    int extent = 0;
    for (const auto& [v, text] : labels) {
      const int p = A->CalcPosValue(v);
      // After zooming or panning, the labels of a series may lie outside the plot. One pixel of
      // tolerance keeps those that rounding puts just beyond the end.
      if (p < P.Left - 1 || p > P.Right + 1) continue;
      C->Polyline({{p, y}, {p, A->OtherSide() ? y - 4 : y + 5}});
      const int w = C->TextWidth(text);
      C->TextOut(p - w / 2, A->OtherSide() ? y - 6 - textH : y + 6, text);
      extent = std::max(extent, textH);
    }
    const std::string& caption = A->Title()->Caption();
    const int titleY = A->OtherSide() ? y - 8 - extent - textH : y + 8 + extent;
    if (!caption.empty()) C->TextOut(P.Left + (P.Width() - C->TextWidth(caption)) / 2, titleY, caption);
    area = A->OtherSide() ? Rect(P.Left, titleY, P.Right, y + 1) : Rect(P.Left, y - 1, P.Right, titleY + textH);
  } else {
    const int x = A->OtherSide() ? P.Right : P.Left;
    C->Polyline({{x, P.Top}, {x, P.Bottom + 1}});
    int extent = 0;
    for (const auto& [v, text] : labels) {
      const int p = A->CalcPosValue(v);
      if (p < P.Top - 1 || p > P.Bottom + 1) continue;
      C->Polyline({{x, p}, {A->OtherSide() ? x + 5 : x - 4, p}});
      const int w = C->TextWidth(text);
      C->TextOut(A->OtherSide() ? x + 7 : x - 6 - w, p - textH / 2, text);
      extent = std::max(extent, w);
    }
    // The axis title stands upright beside the labels, one character under the other.
    const std::string& caption = A->Title()->Caption();
    const int titleX = A->OtherSide() ? x + 10 + extent : x - 10 - extent - C->TextWidth("W");
    int y = P.Top + (P.Height() - int(caption.size()) * textH) / 2;
    for (size_t i = 0; i < caption.size();) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are kept with the byte
      // before them: é is C3 A9 and is drawn with n = 2. Cut byte by byte, it would come out as
      // two broken characters.
      size_t n = 1;
      while (i + n < caption.size() && (uint8_t(caption[i + n]) & 0xC0) == 0x80) ++n;
      C->TextOut(titleX, y, caption.substr(i, n));
      y += textH;
      i += n;
    }
    area = A->OtherSide() ? Rect(x - 1, P.Top, titleX + 12, P.Bottom) : Rect(titleX, P.Top, x + 1, P.Bottom);
  }
  // The strip from the axis line to the far side of the title. AxisAt finds clicks with it, so it
  // is only as recent as the last drawing.
  A->FAxisRect = area;
}

void TCustomChart::Draw(TCanvas* C, const TRect& Bounds) {
  // R is the room still free. The title, the foot and the legend cut their parts off in this
  // order, then the axes take theirs, and the rest is the plot.
  TRect R = Bounds;
  C->Pen().SetMode(pmCopy);
  C->Brush().SetStyle(bsSolid);
  // clBtnFace as back colour counts as not set and gives way to the control's own colour.
  C->Brush().SetColor(FBackColor == clBtnFace ? Color() : FBackColor);
  C->FillRect(R);
  // An axis that is not drawn this time must not be found by AxisAt at its former place.
  for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) a->FAxisRect = TRect();
  DrawTitle(C, FTitle.get(), R, true);
  DrawTitle(C, FFoot.get(), R, false);
  DrawLegend(C, R);
  InflateRect(R, -8, -8);

  bool axes = false;
  for (TChartSeries* s : FSeriesList->FItems)
    if (s->Active() && s->UsesAxes()) axes = true;
  bool pies = false;
  for (TChartSeries* s : FSeriesList->FItems)
    if (s->Active() && !s->UsesAxes()) pies = true;
  if (!axes && !pies) axes = true; // an empty chart shows its axes

  std::vector<TChartAxis*> shown;
  if (axes) {
    for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) {
      // The left and the bottom axis appear even without a series of their own, unless the
      // opposite one is in use: if all series are on the right axis, the left one is left out.
      const bool defaultAxis = a == FLeftAxis.get() || a == FBottomAxis.get();
      if (a->Visible() &&
          (AxisInUse(a) || (defaultAxis && !AxisInUse(a == FLeftAxis.get() ? FRightAxis.get() : FTopAxis.get()))))
        shown.push_back(a);
    }
    // Room for labels and titles: measured from the ranges at a first guess of the plot.
    C->Font().Assign(*FLeftAxis->Title()->Font());
    const int textH = C->TextHeight("Wg");
    TRect P = R;
    // First pass: the axes span the whole free room, so that there are ranges and label texts to
    // measure. The labels chosen here are kept when the plot shrinks below; only their pixel
    // positions change.
    for (TChartAxis* a : shown) {
      a->FStartPos = a->Horizontal() ? P.Left : P.Bottom;
      a->FEndPos = a->Horizontal() ? P.Right : P.Top;
      CalcAxisRange(a);
      CalcAxisLabels(a);
    }
    for (TChartAxis* a : shown) {
      const int titleRoom = a->Title()->Caption().empty() ? 0 : textH + 4 + std::max(0, a->TitleSize());
      if (a->Horizontal()) {
        const int room = textH + 8 + titleRoom;
        (a->OtherSide() ? P.Top : P.Bottom) += a->OtherSide() ? room : -room;
      } else {
        int w = 0;
        for (const auto& label : a->FLabels) w = std::max(w, C->TextWidth(label.second));
        const int room = w + 10 + (a->Title()->Caption().empty() ? 0 : C->TextWidth("W") + 6);
        (a->OtherSide() ? P.Right : P.Left) += a->OtherSide() ? -room : room;
      }
    }
    // On a small canvas the labels can use up all the room. One pixel is kept, so that start and
    // end of an axis differ and the mapping between values and pixels still works.
    if (P.Right <= P.Left) P.Right = P.Left + 1;
    if (P.Bottom <= P.Top) P.Bottom = P.Top + 1;
    FChartRect = P;
    // Second pass with the final rectangle, and for all four axes: a series on an axis that is
    // hidden still needs its scale to place its values.
    for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) {
      a->FStartPos = a->Horizontal() ? P.Left : P.Bottom;
      a->FEndPos = a->Horizontal() ? P.Right : P.Top;
      CalcAxisRange(a);
    }
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(clWhite);
    C->Pen().SetStyle(psClear);
    C->Rectangle(P.Left, P.Top, P.Right + 1, P.Bottom + 1);
    C->Pen().SetStyle(psSolid);
    for (TChartAxis* a : shown) DrawAxis(C, a, false);
  } else {
    FChartRect = R;
  }

  // The clipping holds for the values only. It is undone before the axes and the marks are drawn,
  // as ticks, labels and marks may reach outside the plot. Charts without axes are not clipped to
  // the plot.
  const int saved = C->SaveDC();
  if (axes) C->IntersectClipRect(Rect(FChartRect.Left, FChartRect.Top, FChartRect.Right + 1, FChartRect.Bottom + 1));
  // Walks a copy, because adding or removing a series during the drawing would invalidate the
  // iterators of the list itself.
  for (TChartSeries* s : std::vector<TChartSeries*>(FSeriesList->FItems)) {
    if (!s->Active()) continue;
    // Emptied before each drawing, so places from an earlier layout do not answer clicks or pile
    // up.
    s->FHits.clear();
    s->FMarkPlaces.clear();
    s->DrawValues(C);
  }
  C->RestoreDC(saved);
  for (TChartAxis* a : shown) DrawAxis(C, a, true);
  // A loop of its own after all values and axes, so that no series drawn later covers the marks of
  // an earlier one.
  for (TChartSeries* s : std::vector<TChartSeries*>(FSeriesList->FItems)) {
    if (!s->Active()) continue;
    s->DrawMarks(C);
    if (s->AfterDrawValues) s->AfterDrawValues(s);
  }
  // The frame of a zoom in progress belongs to the mouse action, so it is left out while
  // FExternalDraw is set.
  if (FDragging && !FExternalDraw) {
    C->Brush().SetStyle(bsClear);
    C->Pen().SetColor(clBlack);
    C->Pen().SetStyle(psDot);
    C->Rectangle(FDragStart.X, FDragStart.Y, FDragLast.X, FDragLast.Y);
    C->Pen().SetStyle(psSolid);
  }
  if (OnAfterDraw) OnAfterDraw(this);
}

void TCustomChart::Paint() { Draw(Canvas(), ClientRect()); }

TChartSeries* TCustomChart::SeriesAt(int X, int Y, int& ValueIndex) const {
  const auto& items = FSeriesList->FItems;
  // Goes backwards because the series drawn last lies on top and should get the click where
  // several overlap.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!(*it)->Active()) continue;
    const int i = (*it)->Clicked(X, Y);
    if (i >= 0) {
      ValueIndex = i;
      return *it;
    }
  }
  ValueIndex = -1;
  return nullptr;
}

TChartAxis* TCustomChart::AxisAt(int X, int Y) const {
  for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()})
    if (!IsRectEmpty(a->FAxisRect) && PtInRect(a->FAxisRect, Point(X, Y))) return a;
  return nullptr;
}

void TCustomChart::ZoomRect(const TRect& R) {
  for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) {
    if (!AxisInUse(a)) continue;
    // Pixels are read on the scale now shown, so zooming again narrows the current view further.
    // On a vertical axis the bottom edge is the lower value: with 0 to 10 over 220 to 20, a
    // rectangle from 70 to 170 gives 2.5 to 7.5.
    if (a->Horizontal())
      a->SetView(a->CalcPosPoint(R.Left), a->CalcPosPoint(R.Right));
    else
      a->SetView(a->CalcPosPoint(R.Bottom), a->CalcPosPoint(R.Top));
  }
  FZoomed = true;
  Invalidate();
  if (OnZoom) OnZoom(this);
}

void TCustomChart::UndoZoom() {
  // Panning stores its position in the same view, so this takes back scrolling as well. All axes
  // are reset, also those that have gone out of use since the zoom.
  for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) a->ClearView();
  FZoomed = false;
  Invalidate();
  if (OnUndoZoom) OnUndoZoom(this);
}

void TCustomChart::ScrollBy(int DX, int DY) {
  bool moved = false;
  for (TChartAxis* a : {FLeftAxis.get(), FRightAxis.get(), FBottomAxis.get(), FTopAxis.get()}) {
    if (!AxisInUse(a)) continue;
    const bool allowed = a->Horizontal() ? (FAllowPanning == pmHorizontal || FAllowPanning == pmBoth)
                                         : (FAllowPanning == pmVertical || FAllowPanning == pmBoth);
    const int d = a->Horizontal() ? DX : DY;
    if (!allowed || d == 0) continue;
    // The values move with the mouse.
    const double delta = a->CalcPosPoint(a->FStartPos) - a->CalcPosPoint(a->FStartPos + d);
    // With 0 to 10 shown over the pixels 100 to 300, a move of 20 to the right gives a delta of 0
    // - 1 = -1. The view becomes -1 to 9, and the value 0 moves from pixel 100 to 120.
    double lo = a->FShownMin + delta, hi = a->FShownMax + delta;
    bool allow = true;
    if (OnAllowScroll) OnAllowScroll(a, lo, hi, allow);
    if (!allow) continue;
    a->SetView(lo, hi);
    // Set at once and not left to the next drawing: several moves may arrive before a repaint, and
    // each has to start from where the last one ended.
    a->FShownMin = lo;
    a->FShownMax = hi;
    moved = true;
  }
  if (!moved) return;
  Invalidate();
  if (OnScroll) OnScroll(this);
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The handlers called here may free the chart. The watch is asked after them, and once the chart
  // is gone no member may be touched.
  TControlWatch watch(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (watch.Gone()) return;
  int index = -1;
  // The parts are tried from front to back: series, legend, axis, background. The first one hit
  // takes the click even if it has no handler, so at most one of these events is called.
  if (TChartSeries* s = SeriesAt(X, Y, index)) {
    if (OnClickSeries) OnClickSeries(this, s, index, Button, Shift, X, Y);
  } else if (!IsRectEmpty(FLegendRect) && PtInRect(FLegendRect, Point(X, Y))) {
    if (OnClickLegend) OnClickLegend(this, Button, Shift, X, Y);
  } else if (TChartAxis* a = AxisAt(X, Y)) {
    if (OnClickAxis) OnClickAxis(this, a, Button, Shift, X, Y);
  } else if (OnClickBackground) {
    OnClickBackground(this, Button, Shift, X, Y);
  }
  if (watch.Gone()) return;
  FDragStart = FDragLast = Point(X, Y);
  // A zoom starts only inside the plot, while panning with the right button may start anywhere on
  // the chart. Both come after the click handlers, which have already seen the press.
  if (Button == mbLeft && FAllowZoom && PtInRect(FChartRect, Point(X, Y))) FDragging = true;
  if (Button == mbRight && FAllowPanning != pmNone) FPanning = true;
}

void TCustomChart::MouseMove(TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (watch.Gone()) return;
  if (FPanning) {
    const int dx = X - FDragLast.X, dy = Y - FDragLast.Y;
    // Moved on before ScrollBy, whose handlers may free the chart; nothing is touched after that
    // call.
    FDragLast = Point(X, Y);
    ScrollBy(dx, dy);
  } else if (FDragging) {
    FDragLast = Point(X, Y);
    Invalidate();
  }
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // What was going on is noted first, and the flags are cleared before any handler runs, so a
  // handler that pumps messages does not find the drag still active.
  const bool zooming = FDragging && Button == mbLeft;
  const bool panning = FPanning && Button == mbRight;
  if (zooming) FDragging = false;
  if (panning) {
    FPanning = false;
    // The release point counts: a loaded display may merge the moves before it.
    if (X != FDragLast.X || Y != FDragLast.Y) {
      TControlWatch watch(this);
      ScrollBy(X - FDragLast.X, Y - FDragLast.Y);
      if (watch.Gone()) return;
    }
  }
  if (zooming) {
    const TPoint s = FDragStart;
    // More than 3 pixels to the right and down zooms, and more than 3 to the left or up takes the
    // zoom back. From 50,50 the release at 120,90 zooms, 40,90 undoes, and 52,51 counts as a mere
    // click that only wipes the dotted frame.
    if (X > s.X + 3 && Y > s.Y + 3) {
      TControlWatch watch(this);
      ZoomRect(Rect(s.X, s.Y, X, Y));
      if (watch.Gone()) return;
    } else if (X < s.X - 3 || Y < s.Y - 3) {
      TControlWatch watch(this);
      UndoZoom();
      if (watch.Gone()) return;
    } else {
      Invalidate();
    }
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Published --------------------------------------------------------------------

QX_BEGIN_CLASS(TChartPen, "ChartEngine")
b.Property("Visible", &TChartPen::Visible, &TChartPen::SetVisible).Default(true);
QX_END_CLASS(TChartPen)

QX_BEGIN_CLASS(TChartValueList, "ChartEngine")
b.Property("DateTime", &TChartValueList::DateTime, &TChartValueList::SetDateTime).Default(false);
b.Property("Name", &TChartValueList::Name, &TChartValueList::SetName);
b.Property("ValueSource", &TChartValueList::ValueSource, &TChartValueList::SetValueSource);
QX_END_CLASS(TChartValueList)

QX_BEGIN_CLASS(TSeriesMarks, "ChartEngine")
b.Property("Arrow", &TSeriesMarks::Arrow, &TSeriesMarks::SetArrow);
// A property equal to its default is not written to the form, so the value named here must be the
// one a new object starts with; otherwise a loaded form would show something else.
b.Property("ArrowLength", &TSeriesMarks::ArrowLength, &TSeriesMarks::SetArrowLength).Default(8);
b.Property("BackColor", &TSeriesMarks::BackColor, &TSeriesMarks::SetBackColor).Type(&TypeInfo_TColor).Default(clYellow);
b.Property("Font", &TSeriesMarks::Font, &TSeriesMarks::SetFont);
b.Property("Style", &TSeriesMarks::Style, &TSeriesMarks::SetStyle).Default(smsLabel);
b.Property("Visible", &TSeriesMarks::Visible, &TSeriesMarks::SetVisible).Default(false);
QX_END_CLASS(TSeriesMarks)

QX_BEGIN_CLASS(TSeriesPointer, "ChartEngine")
b.Property("HorizSize", &TSeriesPointer::HorizSize, &TSeriesPointer::SetHorizSize).Default(4);
b.Property("Style", &TSeriesPointer::Style, &TSeriesPointer::SetStyle).Default(psRectangle);
b.Property("VertSize", &TSeriesPointer::VertSize, &TSeriesPointer::SetVertSize).Default(4);
// Always written: the series classes start with their pointers shown or hidden.
b.Property("Visible", &TSeriesPointer::Visible, &TSeriesPointer::SetVisible).NoDefault();
QX_END_CLASS(TSeriesPointer)

QX_BEGIN_CLASS(TChartTitle, "Chart")
b.Property("Alignment", &TChartTitle::Alignment, &TChartTitle::SetAlignment).Default(taCenter);
b.Property("Font", &TChartTitle::Font, &TChartTitle::SetFont);
b.Property("Text", &TChartTitle::Text, &TChartTitle::SetText);
b.Property("Visible", &TChartTitle::Visible, &TChartTitle::SetVisible).Default(true);
QX_END_CLASS(TChartTitle)

QX_BEGIN_CLASS(TChartLegend, "Chart")
b.Property("Alignment", &TChartLegend::Alignment, &TChartLegend::SetAlignment).Default(laRight);
b.Property("Color", &TChartLegend::Color, &TChartLegend::SetColor).Type(&TypeInfo_TColor).Default(clWhite);
b.Property("Font", &TChartLegend::Font, &TChartLegend::SetFont);
b.Property("LegendStyle", &TChartLegend::LegendStyle, &TChartLegend::SetLegendStyle).Default(lsAuto);
b.Property("TextStyle", &TChartLegend::TextStyle, &TChartLegend::SetTextStyle).Default(ltsLeftValue);
b.Property("Visible", &TChartLegend::Visible, &TChartLegend::SetVisible).Default(true);
QX_END_CLASS(TChartLegend)

QX_BEGIN_CLASS(TChartAxisTitle, "ChartEngine")
b.Property("Angle", &TChartAxisTitle::Angle, &TChartAxisTitle::SetAngle).NoDefault();
b.Property("Caption", &TChartAxisTitle::Caption, &TChartAxisTitle::SetCaption);
b.Property("Font", &TChartAxisTitle::Font, &TChartAxisTitle::SetFont);
QX_END_CLASS(TChartAxisTitle)

QX_BEGIN_CLASS(TChartAxis, "ChartEngine")
b.Property("Automatic", &TChartAxis::Automatic, &TChartAxis::SetAutomatic).Default(true);
b.Property("Grid", &TChartAxis::Grid, &TChartAxis::SetGrid);
b.Property("Increment", &TChartAxis::Increment, &TChartAxis::SetIncrement);
b.Property("LabelsAngle", &TChartAxis::LabelsAngle, &TChartAxis::SetLabelsAngle).Default(0);
b.Property("Maximum", &TChartAxis::Maximum, &TChartAxis::SetMaximum);
b.Property("Minimum", &TChartAxis::Minimum, &TChartAxis::SetMinimum);
b.Property("MinorTickCount", &TChartAxis::MinorTickCount, &TChartAxis::SetMinorTickCount).Default(3);
b.Property("Title", &TChartAxis::Title, &TChartAxis::SetTitle);
b.Property("TitleSize", &TChartAxis::TitleSize, &TChartAxis::SetTitleSize).Default(0);
b.Property("Visible", &TChartAxis::Visible, &TChartAxis::SetVisible).Default(true);
QX_END_CLASS(TChartAxis)

QX_BEGIN_CLASS(TChartSeriesList, "ChartEngine")
QX_END_CLASS(TChartSeriesList)

QX_BEGIN_CLASS(TCustomChart, "Chart")
QX_END_CLASS(TCustomChart)
