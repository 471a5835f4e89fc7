// The family's charts: the flattened chart, its series with their data links and
// sample points, the four kinds with their series lists, and the chart services.
#include "controls/qxchart.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "rtl/filer.h"
#include "rtl/sysutils.h"

namespace qxcontrols {

namespace {

// Gives 0 to N - 1, so N must be at least 1. The generator is seeded once from the clock, so
// sample data differs from run to run.
int RandomBelow(int N) {
  static std::mt19937 generator(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
  return std::uniform_int_distribution<int>(0, N - 1)(generator);
}

// The series constructors call this when their owner is not a chart kind they can join. Being
// noreturn, it tells the compiler that the code after it runs with a chart set.
[[noreturn]] void InvalidCast() { throw EInvalidCast("Invalid class typecast"); }

// Chart constructors use this to skip their default series while a form is loading, since the
// stream brings its own. A null owner counts as not loading.
bool OwnerLoading(TComponent* Owner) { return Owner && Owner->ComponentState().Contains(csLoading); }

// Frees the series of a list one at a time from the front (freeing removes the entry).
void FreeListSeries(TQXChart* Chart, TSeriesList* List) {
  // Freeing a series normally reaches the chart's Notification, which deletes the list entry. The
  // last line of the loop covers the case where it did not; without it the loop would not end. The
  // freed pointer is compared there, not followed.
  while (List->Count() > 0) {
    TChartSeries* s = List->Series(0);
    s->SetParentChart(nullptr);
    s->Free();
    if (List->Count() > 0 && List->Series(0) == s) List->Delete(0);
  }
}

// Frees the last series of a list.
void FreeLastSeries(TSeriesList* List) {
  // The list must not be empty. The callers ensure this by looping while the count is above a
  // target of at least 1.
  TChartSeries* s = List->Series(List->Count() - 1);
  s->SetParentChart(nullptr);
  s->Free();
  if (List->Count() > 0 && List->Series(List->Count() - 1) == s) List->Delete(List->Count() - 1);
}

// Points are labelled with month names, so Count must not exceed 12. Values lie between 0 and
// Below - 1.
void AddSamplePoints(TChartSeries* S, int Count, int Below) {
  S->Clear();
  for (int i = 0; i < Count; ++i) S->Add(RandomBelow(Below), ShortMonthNames[i]);
}

} // namespace

// ---- Series lists ---------------------------------------------------------------------

int TSeriesList::IndexOfSeries(const TChartSeries* S) const {
  return IndexOfObject(const_cast<TObject*>(static_cast<const TObject*>(S)));
}

// The key is the count at the time of adding, so keys can repeat: after adding three series and
// deleting the first, the next one is again "2". The code here finds series by object or position,
// not by key.
void TSeriesList::AddSeries(TChartSeries* S) { AddObject(std::to_string(Count()), S); }

// Writes pairs of key and whole component between list marks. ReadSeries reads exactly this
// sequence, so the two must change together.
void TSeriesList::WriteSeries(TWriter* Writer) {
  Writer->WriteListBegin();
  for (int i = 0; i < Count(); ++i) {
    Writer->WriteString(Strings(i));
    Writer->WriteComponent(Series(i));
  }
  Writer->WriteListEnd();
}

void TSeriesList::ReadSeries(TReader* Reader) {
  Reader->ReadListBegin();
  // Drops the entries only. The series behind them were already freed by BeginSeriesRead, which
  // DefineSeriesList runs before this method.
  Clear();
  while (!Reader->EndOfList()) {
    const std::string key = Reader->ReadString();
    TFilerFlags flags = 0;
    int position = 0;
    // The head of the component is taken apart by hand, in stream order: prefix, class name,
    // component name. This lets the series be created with the chart as its owner.
    Reader->ReadPrefix(flags, position);
    const std::string className = Reader->ReadStr();
    Reader->ReadStr(); // the component's name is not used
    TClass c = Reader->FindComponentClass(className);
    // The series constructors check the type of their owner, so FChart must be a kind that accepts
    // this class; otherwise they throw EInvalidCast.
    TObject* o = c->Create(FChart);
    auto* s = dynamic_cast<TChartSeries*>(o);
    if (!s) {
      // A stream may name a class that is not a series. That object is freed before the error is
      // raised, because nothing else refers to it from here.
      if (o) o->Free();
      throw EReadError("Invalid property value");
    }
    // Both states are set during ReadData so that the series treats the values as loaded rather
    // than edited. They are taken off before it joins the chart and the list.
    s->IncludeState(csLoading);
    s->IncludeState(csReading);
    try {
      Reader->ReadData(s);
    } catch (...) {
      // A half-read series is not in the list yet, so it is freed here before the error goes on.
      s->Free();
      throw;
    }
    s->ExcludeState(csReading);
    s->ExcludeState(csLoading);
    s->SetParentChart(FChart);
    AddObject(key, s);
  }
  Reader->ReadListEnd();
}

void TSeriesList::DefineProperties(TFiler* Filer) {
  TStringList::DefineProperties(Filer);
  // The last argument tells the writer whether there is anything to store, so an empty list writes
  // no "strings" property.
  Filer->DefineProperty(
      "strings", [this](TReader* R) { ReadSeries(R); }, [this](TWriter* W) { WriteSeries(W); }, Count() > 0);
}

// Finds the lowest free number: with Bar1 and Bar3 present it returns Bar2. A null list gives
// number 1. Series constructors call it before the new series is in the list, so its own title
// does not count.
std::string MakeSeriesTitle(const std::string& Prefix, const TSeriesList* List) {
  for (int n = 1;; ++n) {
    const std::string title = Prefix + std::to_string(n);
    bool taken = false;
    for (int i = 0; List && i < List->Count() && !taken; ++i)
      if (TChartSeries* s = List->Series(i)) taken = s->Title() == title;
    if (!taken) return title;
  }
}

// ---- Data link --------------------------------------------------------------------------

TChartDataLink::TChartDataLink(TChartSeries* Series)
    : FSeries(Series), FChart(dynamic_cast<TQXChart*>(Series->Owner())) {
  // The link registers itself so that the chart's destructor can clear FChart in links that
  // outlive it. With another kind of owner FChart stays null.
  if (FChart) FChart->DataLinks().push_back(this);
}

TChartDataLink::~TChartDataLink() {
  // Takes the link off the chart's list first, so the chart is not left holding a pointer to a
  // destroyed link.
  if (FChart) std::erase(FChart->DataLinks(), this);
  SetDataSource(nullptr);
}

// Reloads the series from its data set. Reading moves through the records and can raise further
// data events; the guard turns those nested calls into no-ops instead of endless recursion.
void TChartDataLink::Refill(bool& Guard) {
  auto* chart = dynamic_cast<TCustomDBChart*>(FSeries->ParentChart());
  auto* data = dynamic_cast<TDataSet*>(FSeries->DataSource());
  if (!chart || !data || Guard) return;
  Guard = true;
  try {
    // The position is remembered so that the user's current record is restored after the refresh.
    // A closed data set has no position, so the bookmark stays empty.
    const TBookmark mark = data->Active() ? data->GetBookmark() : TBookmark();
    chart->RefreshDataSet(data, FSeries);
    if (!mark.empty()) data->GotoBookmark(mark);
  } catch (...) {
    // The guard is released on failure too; otherwise this link, and with a shared guard the whole
    // chart, would stop refilling.
    Guard = false;
    throw;
  }
  Guard = false;
}

void TChartDataLink::DataSetChanged() {
  // Without a chart the link uses its own flag. With one, all its links share the chart's flag, so
  // a refill of one series also blocks nested refills of the others.
  if (!FChart) return Refill(FBusy);
  Refill(FChart->RefreshBusy);
}

// An opened data set fills the series as a change of its data does.
void TChartDataLink::ActiveChanged() {
  // Closing the data set does nothing here, so the points already loaded stay.
  if (Active()) DataSetChanged();
}

// ---- Series -----------------------------------------------------------------------------

TQXBarSeries::TQXBarSeries(TComponent* AOwner) : TQXSeriesOf<TBarSeries>(AOwner) {
  SetDark3D(false);
  TSeriesList* list = nullptr;
  TCustomChart* chart = nullptr;
  // Either a bar chart or a two-axis chart may own this series. The list found here is used solely
  // for numbering the title; the chart adds the series to it afterwards.
  if (auto* b = dynamic_cast<TQXBarChart*>(AOwner))
    chart = b, list = b->VertList();
  else if (auto* y = dynamic_cast<TQXYYChart*>(AOwner))
    chart = y, list = y->BarList();
  else
    InvalidCast();
  SetParentChart(chart);
  SetTitle(MakeSeriesTitle("Bar", list));
  SetColorEachPoint(false);
  AddSamplePoints(this, 12, 100);
  Marks()->SetVisible(false);
  XValues()->SetDateTime(false);
  Marks()->Arrow()->SetColor(clBlack);
  SetMultiBar(mbSide);
}

TQXHorizBarSeries::TQXHorizBarSeries(TComponent* AOwner) : TQXSeriesOf<THorizBarSeries>(AOwner) {
  SetDark3D(false);
  // Only a bar chart keeps a list of horizontal bars, so any other owner is refused before the
  // series is attached.
  auto* chart = dynamic_cast<TQXBarChart*>(AOwner);
  if (!chart) InvalidCast();
  SetParentChart(chart);
  SetColorEachPoint(false);
  AddSamplePoints(this, 12, 100);
  YValues()->SetDateTime(false);
  Marks()->Arrow()->SetColor(clBlack);
  Marks()->SetVisible(false);
  SetTitle(MakeSeriesTitle("HorizBar", chart->HorizList()));
  SetMultiBar(mbSide);
}

TQXPieSeries::TQXPieSeries(TComponent* AOwner) : TQXSeriesOf<TPieSeries>(AOwner) {
  // Any chart of the family is accepted as owner, unlike the other series, but titles are numbered
  // only within a pie chart. Elsewhere the title is Pie1.
  auto* chart = dynamic_cast<TQXChart*>(AOwner);
  if (!chart) InvalidCast();
  SetParentChart(chart);
  SetCustomXRadius(60);
  SetCustomYRadius(60);
  Marks()->SetStyle(smsPercent);
  Marks()->Arrow()->SetColor(clBlack);
  Clear();
  const TColor colors[] = {clRed, clAqua, clLime, clBlue, clYellow, clGreen};
  // Six slices, each with its own colour, so the number of colours and the loop limit must stay
  // equal.
  for (int i = 0; i < 6; ++i) Add(RandomBelow(100), ShortMonthNames[i], colors[i]);
  auto* pie = dynamic_cast<TQXPieChart*>(AOwner);
  SetTitle(MakeSeriesTitle("Pie", pie ? pie->PieList() : nullptr));
}

TQXLineSeries::TQXLineSeries(TComponent* AOwner) : TQXSeriesOf<TLineSeries>(AOwner) {
  TSeriesList* list = nullptr;
  TCustomChart* chart = nullptr;
  // Both line charts and two-axis charts keep a list of lines. The chart is taken from the owner
  // and the list from that same chart, so title numbers are per chart.
  if (auto* l = dynamic_cast<TQXLineChart*>(AOwner))
    chart = l, list = l->LineList();
  else if (auto* y = dynamic_cast<TQXYYChart*>(AOwner))
    chart = y, list = y->LineList();
  else
    InvalidCast();
  SetParentChart(chart);
  AddSamplePoints(this, 12, 1000);
  XValues()->SetDateTime(false);
  Marks()->Arrow()->SetColor(clBlack);
  SetTitle(MakeSeriesTitle("Line", list));
}

// ---- The flattened chart ------------------------------------------------------------------

TQXChart::TQXChart(TComponent* AOwner) : TDBChart(AOwner) {
  SetAllowPanning(pmNone);
  Title()->Text()->OnChange = TNotifyEvent::Bind<&TQXChart::TitleChanged>(this);
  Foot()->Text()->OnChange = TNotifyEvent::Bind<&TQXChart::TitleChanged>(this);
  Title()->Text()->Clear();
  SetShowHint(true);
  // While loading there is no placeholder, so the current series stays null until Loaded chooses
  // one from the series read.
  if (OwnerLoading(AOwner)) return;
  // The placeholder lets properties that work on the current series answer before a real one
  // exists. It is owned by the chart but given no parent chart, so it is not one of the chart's
  // series.
  FPlaceholder = new TChartSeries(this);
  // Announced when the chart's components are freed before the chart itself.
  FPlaceholder->FreeNotification(this);
  FPlaceholder->XValues()->SetName("XValues");
  FPlaceholder->YValues()->SetName("YValues");
  FCurrent = FPlaceholder;
}

TQXChart::~TQXChart() {
  FreePlaceholder();
  // Links belong to series that may be destroyed after this point, so they are told that the chart
  // is gone. Otherwise their destructors would reach into the freed list.
  for (TChartDataLink* l : FDataLinks) l->FChart = nullptr;
  FDataLinks.clear();
}

// Runs before any destructor, so the virtual FreeSeriesLists still reaches the chart kind and its
// lists.
void TQXChart::BeforeDestruction() {
  // The kinds free their series while the chart is whole: the owner's quiet freeing of
  // components would leave the lists pointing at freed series.
  FreeSeriesLists();
  FreePlaceholder();
  TDBChart::BeforeDestruction();
}

void TQXChart::ReservedHook(TObject*) {
  if (FHookBusy) return;
  FHookBusy = true;
  FHookBusy = false;
}

// May be called repeatedly; the second call finds null and returns. Both fields are cleared before
// Free, because freeing comes back through Notification and must not find the dying series there.
void TQXChart::FreePlaceholder() {
  if (!FPlaceholder) return;
  TChartSeries* p = FPlaceholder;
  FPlaceholder = nullptr;
  if (FCurrent == p) FCurrent = nullptr;
  p->SetParentChart(nullptr);
  p->Free();
}

// Runs once per load, before the first list is read, and removes every series the chart already
// has. The flag keeps a second list, as in bar and two-axis charts, from freeing the series the
// first one just read.
void TQXChart::BeginSeriesRead() {
  if (FSeriesRead) return;
  FSeriesRead = true;
  while (SeriesCount() > 0) {
    TChartSeries* s = Series(0);
    // Detaching takes the series out of the chart's count, which is what lets this loop end.
    s->SetParentChart(nullptr);
    s->Free();
  }
  FCurrent = nullptr;
}

void TQXChart::Loaded() {
  TDBChart::Loaded();
  // Rearmed after loading, so a later read into the same chart clears it again.
  FSeriesRead = false;
}

void TQXChart::DefineSeriesList(TFiler* Filer, const char* Name, TSeriesList* List) {
  // The last argument is true, so even an empty list is written. Reading it back then still runs
  // BeginSeriesRead and clears the default series.
  Filer->DefineProperty(
      Name,
      [this, List](TReader* R) {
        BeginSeriesRead();
        List->ReadSeries(R);
      },
      [List](TWriter* W) { List->WriteSeries(W); }, true);
}

void TQXChart::WriteState(TWriter* Writer) {
  // The placeholder is owned by the chart and would otherwise be there while the chart's state is
  // written.
  FreePlaceholder();
  if (Writer->Root() != this) return TDBChart::WriteState(Writer);
  // When the chart is itself the root of the stream, its owner takes that place while the state is
  // written. The chart is put back as root on both the normal and the failing path, since the
  // caller goes on using the writer.
  Writer->SetRoot(Owner());
  try {
    TDBChart::WriteState(Writer);
  } catch (...) {
    Writer->SetRoot(this);
    throw;
  }
  Writer->SetRoot(this);
}

// Clears pointers to a component that is being freed. The chart kinds call this first and then
// pick a neighbour as the new current series.
void TQXChart::Notification(TComponent* AComponent, TOperation Operation) {
  TDBChart::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FCurrent) FCurrent = nullptr;
  if (AComponent == FPlaceholder) FPlaceholder = nullptr;
}

void TQXChart::SetTitleText(TStrings* V) {
  Title()->Text()->Assign(V);
  Invalidate();
}

void TQXChart::SetFootText(TStrings* V) {
  Foot()->Text()->Assign(V);
  Invalidate();
}

// Reading values or marks without a current series raises an exception, as there is no object to
// return. SetXValues and SetYValues ignore the call in that case.
TChartValueList* TQXChart::ValuesOf(bool X) const {
  if (!FCurrent) throw Exception("mSeries can not be nil");
  return X ? FCurrent->XValues() : FCurrent->YValues();
}

TSeriesMarks* TQXChart::MarksOf() const {
  if (!FCurrent) throw Exception("mSeries cannot be nil");
  return FCurrent->Marks();
}

void TQXChart::SetSeriesDataSource(TComponent* V) {
  // Without a current series the call is dropped, and an unchanged source is not set again.
  if (FCurrent && V != FCurrent->DataSource()) FCurrent->SetDataSource(V);
}

void TQXChart::SetXLabelsSource(const std::string& V) {
  if (FCurrent) FCurrent->SetXLabelsSource(V);
}

void TQXChart::SetXValues(TChartValueList* V) {
  if (FCurrent) FCurrent->XValues()->Assign(V);
}

void TQXChart::SetYValues(TChartValueList* V) {
  if (FCurrent) FCurrent->YValues()->Assign(V);
}

std::string TQXChart::SeriesTitle() const {
  if (!FCurrent) throw Exception("mSeries cannot be nil");
  return FCurrent->Title();
}

void TQXChart::SetSeriesTitle(const std::string& V) {
  // Unlike the data source and label setters, title and colour refuse to work without a current
  // series, so the caller learns that the value was not taken.
  if (!FCurrent) throw Exception("mSeries cannot be nil");
  if (V != FCurrent->Title()) FCurrent->SetTitle(V);
}

void TQXChart::SetSeriesColor(TColor V) {
  if (!FCurrent) throw Exception("mSeries cannot be nil");
  if (V != FCurrent->SeriesColor()) FCurrent->SetSeriesColor(V);
}

// ---- Pie chart ------------------------------------------------------------------------------

TQXPieChart::TQXPieChart(TComponent* AOwner) : TQXChart(AOwner), FPieList(std::make_unique<TSeriesList>(this)) {
  if (OwnerLoading(AOwner)) return;
  auto* s = new TQXPieSeries(this);
  // Added after construction, so the title is chosen from the series already listed.
  FPieList->AddSeries(s);
  SetCurrentSeriesObject(s);
}

// If BeforeDestruction has already emptied the list, the call returns at once. It must stay in
// this destructor, where FPieList still exists.
TQXPieChart::~TQXPieChart() { FreeSeriesLists(); }

void TQXPieChart::FreeSeriesLists() { FreeListSeries(this, FPieList.get()); }

// Raise decides what happens when the current series is missing or is not a pie: the radius
// setters pass true and throw, SetDark3D passes false and does nothing.
TPieSeries* TQXPieChart::Pie(bool Raise) const {
  auto* p = dynamic_cast<TPieSeries*>(CurrentSeriesObject());
  if (!p && Raise) throw Exception("mSeries can not be nil");
  return p;
}

void TQXPieChart::SetXRadius(int V) {
  if (TPieSeries* p = Pie(true); p->CustomXRadius() != V) p->SetCustomXRadius(V);
}

void TQXPieChart::SetYRadius(int V) {
  if (TPieSeries* p = Pie(true); p->CustomYRadius() != V) p->SetCustomYRadius(V);
}

void TQXPieChart::SetDark3D(bool V) {
  if (TPieSeries* p = Pie(false)) p->SetDark3D(V);
}

void TQXPieChart::Loaded() {
  TQXChart::Loaded();
  // The series read from the stream replace the default one, so the first becomes current, or none
  // if the stream held none.
  SetCurrentSeriesObject(SeriesCount() > 0 ? Series(0) : nullptr);
}

void TQXPieChart::DefineProperties(TFiler* Filer) {
  TQXChart::DefineProperties(Filer);
  // The list is stored under this name. Changing it would make forms saved earlier fail to find
  // the property.
  DefineSeriesList(Filer, "FPieList", FPieList.get());
}

void TQXPieChart::Notification(TComponent* AComponent, TOperation Operation) {
  TQXChart::Notification(AComponent, Operation);
  if (Operation != opRemove || !FPieList) return;
  const int i = FPieList->IndexOfObject(AComponent);
  if (i < 0) return;
  FPieList->Delete(i);
  const int n = FPieList->Count();
  // The entry that moved into the freed place becomes current, or the last one if the end was
  // removed: taking index 2 of three leaves n = 2 and selects index 1.
  SetCurrentSeriesObject(n > 0 ? FPieList->Series(std::min(i, n - 1)) : nullptr);
}

// ---- Line chart -----------------------------------------------------------------------------

TQXLineChart::TQXLineChart(TComponent* AOwner)
    : TQXChart(AOwner),
      FFallbackPointer(std::make_unique<TSeriesPointer>()),
      FFallbackPen(std::make_unique<TChartPen>()),
      FLineList(std::make_unique<TSeriesList>(this)) {
  if (OwnerLoading(AOwner)) return;
  auto* s = new TQXLineSeries(this);
  FLineList->AddSeries(s);
  SetCurrentSeriesObject(s);
}

TQXLineChart::~TQXLineChart() { FreeSeriesLists(); }

void TQXLineChart::FreeSeriesLists() { FreeListSeries(this, FLineList.get()); }

// When the current series is not a line, a spare pointer object is returned, so property readers
// and SetLineStyle have something to work on. Changes to it do not show in any series.
TSeriesPointer* TQXLineChart::Pointer() const {
  auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject());
  return l ? l->Pointer() : FFallbackPointer.get();
}

void TQXLineChart::SetPointer(TSeriesPointer* V) {
  // Writes to a real line series only; the spare object is not a target here.
  if (auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject())) l->Pointer()->Assign(V);
}

TChartPen* TQXLineChart::LinePen() const {
  auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject());
  return l ? l->LinePen() : FFallbackPen.get();
}

void TQXLineChart::SetLinePen(TChartPen* V) {
  if (auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject())) l->LinePen()->Assign(V);
}

void TQXLineChart::SetLineStyle(TLineStyle V) {
  FLineStyle = V;
  // lsPoint hides the line, lsLine hides the points, and the remaining style shows both. The
  // getters are used, so this acts on the current series.
  LinePen()->SetVisible(V != lsPoint);
  Pointer()->SetVisible(V != lsLine);
}

void TQXLineChart::SetCurrentSeries(int Value) {
  if (!CurrentSeriesObject()) {
    // Without a current series, as during loading, the index is just remembered. It is not checked
    // here; Loaded tests it against the series actually read.
    FCurrentIndex = Value;
    return;
  }
  // The index is used on the chart's own series list, so it has to be valid there as well as
  // within the line count.
  if (Value == FCurrentIndex || Value < 0 || Value >= GetSeriesNum() || Value >= SeriesCount()) return;
  FCurrentIndex = Value;
  SetCurrentSeriesObject(Series(Value));
  Invalidate();
}

void TQXLineChart::SetSeriesNum(int Value) {
  // A count of 0 or less is ignored, so this property cannot remove the last line.
  if (!CurrentSeriesObject() || Value <= 0 || Value == FLineList->Count()) return;
  while (FLineList->Count() < Value) {
    auto* s = new TQXLineSeries(this);
    SetCurrentSeriesObject(s);
    FLineList->AddSeries(s);
  }
  while (FLineList->Count() > Value) FreeLastSeries(FLineList.get());
  // The last line becomes current: going from one to three lines selects index 2. When lines are
  // removed, Notification has already moved the index, and this call then often has nothing to do.
  SetCurrentSeries(FLineList->Count() - 1);
}

void TQXLineChart::Loaded() {
  TQXChart::Loaded();
  SetCurrentSeriesObject(FCurrentIndex >= 0 && FCurrentIndex < SeriesCount() ? Series(FCurrentIndex) : nullptr);
}

void TQXLineChart::DefineProperties(TFiler* Filer) {
  TQXChart::DefineProperties(Filer);
  DefineSeriesList(Filer, "FLineList", FLineList.get());
}

void TQXLineChart::Notification(TComponent* AComponent, TOperation Operation) {
  TQXChart::Notification(AComponent, Operation);
  if (Operation != opRemove || !FLineList) return;
  const int i = FLineList->IndexOfObject(AComponent);
  if (i < 0) return;
  FLineList->Delete(i);
  const int n = FLineList->Count();
  SetCurrentSeriesObject(n > 0 ? FLineList->Series(std::min(i, n - 1)) : nullptr);
  // Removal shifts the positions, so the index is looked up again from the series now current.
  FCurrentIndex = FLineList->IndexOfSeries(CurrentSeriesObject());
}

// ---- Bar chart ------------------------------------------------------------------------------

TQXBarChart::TQXBarChart(TComponent* AOwner)
    : TQXChart(AOwner),
      FVertList(std::make_unique<TSeriesList>(this)),
      FHorizList(std::make_unique<TSeriesList>(this)) {
  if (OwnerLoading(AOwner)) return;
  // A chart starts with one series of each direction. The horizontal one is inactive, so
  // SetBarStyle has something to show when the style is switched.
  auto* h = new TQXHorizBarSeries(this);
  h->SetActive(false);
  FHorizList->AddSeries(h);
  auto* v = new TQXBarSeries(this);
  FVertList->AddSeries(v);
  SetCurrentSeriesObject(v);
}

TQXBarChart::~TQXBarChart() { FreeSeriesLists(); }

void TQXBarChart::FreeSeriesLists() {
  // Both lists are emptied, including the one whose style is hidden, since its series belong to
  // the chart as well.
  FreeListSeries(this, FVertList.get());
  FreeListSeries(this, FHorizList.get());
}

// Counts the series of the style in use; those of the other direction are not included.
int TQXBarChart::GetSeriesNum() const { return StyleList()->Count(); }

void TQXBarChart::SetCurrentSeries(int Value) {
  if (CurrentSeriesObject() && Value != FCurrentIndex && Value >= 0 && Value < GetSeriesNum())
    SetCurrentSeriesObject(StyleList()->Series(Value));
  // The index is stored whether or not a series was selected, because during loading it arrives
  // before the series. Loaded falls back to the first series if it does not fit.
  FCurrentIndex = Value;
}

void TQXBarChart::SetSeriesNum(int Value) {
  if (!CurrentSeriesObject() || Value <= 0 || Value == GetSeriesNum()) return;
  TSeriesList* list = StyleList();
  while (list->Count() < Value) {
    // New series follow the style in use, so they land in the list that StyleList returned. The
    // casts give both branches of the conditional one type.
    TChartSeries* s = FBarStyle == HorizBar ? static_cast<TChartSeries*>(new TQXHorizBarSeries(this))
                                            : static_cast<TChartSeries*>(new TQXBarSeries(this));
    SetCurrentSeriesObject(s);
    list->AddSeries(s);
  }
  while (list->Count() > Value) FreeLastSeries(list);
  SetCurrentSeries(Value - 1);
}

void TQXBarChart::SetBarStyle(TBarStyle V) {
  // While loading, the same style is applied again, because the active flags of the series have to
  // match it even if the value did not change.
  if (CurrentSeriesObject() && (V != FBarStyle || ComponentState().Contains(csLoading))) {
    FCurrentIndex = 0;
    TSeriesList* shown = V == HorizBar ? FHorizList.get() : FVertList.get();
    TSeriesList* hidden = V == HorizBar ? FVertList.get() : FHorizList.get();
    // Switching only changes which series are active. The hidden ones stay in their list with
    // their data and return when the style is switched back.
    for (int i = 0; i < hidden->Count(); ++i) hidden->Series(i)->SetActive(false);
    for (int i = 0; i < shown->Count(); ++i) shown->Series(i)->SetActive(true);
    if (shown->Count() > 0) SetCurrentSeriesObject(shown->Series(0));
  }
  // Stored even when there is no current series, so a style read before the series is not lost.
  FBarStyle = V;
}

// Bars() can be null, for instance when no series is current. The getters of this group then
// answer with a fixed value and the setters do nothing.
int TQXBarChart::BarWidthPercent() const { return Bars() ? Bars()->BarWidthPercent() : 0; }

void TQXBarChart::SetBarWidthPercent(int V) {
  if (Bars() && Bars()->BarWidthPercent() != V) Bars()->SetBarWidthPercent(V);
}

bool TQXBarChart::Dark3D() const { return Bars() ? Bars()->Dark3D() : false; }

void TQXBarChart::SetDark3D(bool V) {
  if (Bars()) Bars()->SetDark3D(V);
}

TMultiBar TQXBarChart::MultiBar() const { return Bars() ? Bars()->MultiBar() : mbSide; }

void TQXBarChart::SetMultiBar(TMultiBar V) {
  if (Bars()) Bars()->SetMultiBar(V);
}

void TQXBarChart::Loaded() {
  TQXChart::Loaded();
  TSeriesList* list = StyleList();
  // An empty list for the stored style leaves the chart without a current series rather than
  // borrowing one of the other direction.
  if (list->Count() == 0) return SetCurrentSeriesObject(nullptr);
  SetCurrentSeriesObject(list->Series(FCurrentIndex >= 0 && FCurrentIndex < list->Count() ? FCurrentIndex : 0));
}

void TQXBarChart::DefineProperties(TFiler* Filer) {
  TQXChart::DefineProperties(Filer);
  // Whichever list is read first clears the chart; the flag in BeginSeriesRead lets the second add
  // to it.
  DefineSeriesList(Filer, "FHorizList", FHorizList.get());
  DefineSeriesList(Filer, "FVertList", FVertList.get());
}

void TQXBarChart::Notification(TComponent* AComponent, TOperation Operation) {
  TQXChart::Notification(AComponent, Operation);
  if (Operation != opRemove || !FVertList || !FHorizList) return;
  for (TSeriesList* list : {FVertList.get(), FHorizList.get()}) {
    const int i = list->IndexOfObject(AComponent);
    if (i < 0) continue;
    list->Delete(i);
    const int n = list->Count();
    // When the last series of a list goes, no replacement is chosen here. The base method has
    // already cleared the current series if it was the one removed.
    if (n == 0) return;
    SetCurrentSeriesObject(list->Series(std::min(i, n - 1)));
    FCurrentIndex = list->IndexOfSeries(CurrentSeriesObject());
    return;
  }
}

// ---- Two-axis chart ---------------------------------------------------------------------------

TQXYYChart::TQXYYChart(TComponent* AOwner)
    : TQXChart(AOwner),
      FLineList(std::make_unique<TSeriesList>(this)),
      FBarList(std::make_unique<TSeriesList>(this)),
      FFallbackPointer(std::make_unique<TSeriesPointer>()),
      FFallbackPen(std::make_unique<TChartPen>()) {
  // Done before the loading test, so charts read from a stream start with both grids hidden too.
  // With two scales the grid lines would not coincide.
  LeftAxis()->Grid()->SetVisible(false);
  RightAxis()->Grid()->SetVisible(false);
  if (OwnerLoading(AOwner)) return;
  auto* b = new TQXBarSeries(this);
  // Bars are measured against the right axis, so their scale is independent of one used by the
  // lines. SetBarNum does the same for each bar it adds.
  b->SetVertAxis(aRightAxis);
  FBarList->AddSeries(b);
  auto* l = new TQXLineSeries(this);
  FLineList->AddSeries(l);
  // Must come before SetLineStyle, which reaches the pen and pointer through the current series.
  SetCurrentSeriesObject(l);
  l->Pointer()->SetStyle(psCircle);
  SetLineStyle(lsLinePoint);
  // In this chart the index is a position in the chart's whole series list, bars and lines
  // together, not in one of the two lists.
  FCurrentIndex = SeriesList()->IndexOf(l);
}

TQXYYChart::~TQXYYChart() { FreeSeriesLists(); }

void TQXYYChart::FreeSeriesLists() {
  FreeListSeries(this, FLineList.get());
  FreeListSeries(this, FBarList.get());
}

TLineSeries* TQXYYChart::LineTarget() const {
  if (auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject())) return l;
  // When a bar is current, the line properties are read from the first line instead. The cast
  // relies on FLineList holding line series only.
  return FLineList->Count() > 0 ? static_cast<TLineSeries*>(FLineList->Series(0)) : nullptr;
}

TSeriesPointer* TQXYYChart::Pointer() const {
  TLineSeries* l = LineTarget();
  return l ? l->Pointer() : FFallbackPointer.get();
}

void TQXYYChart::SetPointer(TSeriesPointer* V) {
  // Unlike the getter, this does not fall back to the first line: with a bar current the value is
  // ignored.
  if (auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject())) l->Pointer()->Assign(V);
}

TChartPen* TQXYYChart::LinePen() const {
  TLineSeries* l = LineTarget();
  return l ? l->LinePen() : FFallbackPen.get();
}

void TQXYYChart::SetLinePen(TChartPen* V) {
  if (auto* l = dynamic_cast<TLineSeries*>(CurrentSeriesObject())) l->LinePen()->Assign(V);
}

void TQXYYChart::SetLineStyle(TLineStyle V) {
  FLineStyle = V;
  // While loading, just the value is kept. Loaded calls this again once the series exist.
  if (ComponentState().Contains(csLoading)) return;
  LinePen()->SetVisible(V != lsPoint);
  Pointer()->SetVisible(V != lsLine);
}

void TQXYYChart::SetCurrentSeries(int Value) {
  if (Value == FCurrentIndex || Value < 0 || Value >= GetSeriesNum() || Value >= SeriesCount()) return;
  FCurrentIndex = Value;
  SetCurrentSeriesObject(Series(Value));
  // The type follows the series selected, so the two properties agree after a change of index.
  FCurrentSeriesType = dynamic_cast<TQXLineSeries*>(Series(Value)) ? Line : Bar;
}

void TQXYYChart::SetCurrentSeriesType(TCurrentSeriesType V) {
  if (V == FCurrentSeriesType) return;
  FCurrentSeriesType = V;
  // During loading the series are not complete, so the ordering is left to Loaded.
  if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading)) OrderSeriesByType(V);
}

// Moves the series of the other type to the front, which leaves the chosen type at the end of the
// order. With b0, l0, l1 and Type Bar, exchanging l0 gives l0, b0, l1 and exchanging l1 gives l0,
// l1, b0.
void TQXYYChart::OrderSeriesByType(TCurrentSeriesType Type) {
  TSeriesList* other = Type == Line ? FBarList.get() : FLineList.get();
  for (int i = 0; i < other->Count(); ++i) {
    const int p = SeriesList()->IndexOf(other->Series(i));
    if (p >= 0) ExchangeSeries(p, i);
  }
  Invalidate();
}

void TQXYYChart::SetLineNum(int V) {
  if (!CurrentSeriesObject() || V <= 0 || V == FLineList->Count()) return;
  while (FLineList->Count() < V) {
    auto* s = new TQXLineSeries(this);
    s->Pointer()->SetStyle(psCircle);
    FLineList->AddSeries(s);
    SetLineStyle(lsLinePoint);
  }
  while (FLineList->Count() > V) FreeLastSeries(FLineList.get());
  OrderSeriesByType(FCurrentSeriesType);
  // After the ordering the last position holds a series of the current type, and that one is
  // selected. The ordering must therefore come first.
  SetCurrentSeries(SeriesCount() - 1);
}

void TQXYYChart::SetBarNum(int V) {
  // A count of 0 or less, or an unchanged one, adds and removes nothing, but the ordering and
  // selection below still run.
  if (V > 0 && V != FBarList->Count()) {
    while (FBarList->Count() < V) {
      auto* s = new TQXBarSeries(this);
      s->SetVertAxis(aRightAxis);
      FBarList->AddSeries(s);
    }
    while (FBarList->Count() > V) FreeLastSeries(FBarList.get());
  }
  OrderSeriesByType(FCurrentSeriesType);
  SetCurrentSeries(SeriesCount() - 1);
}

int TQXYYChart::BarWidthPercent() const {
  // The first bar answers for all of them, as the setter writes the same width to every bar.
  // Without bars the answer is 0.
  return FBarList->Count() > 0 ? static_cast<TCustomBarSeries*>(FBarList->Series(0))->BarWidthPercent() : 0;
}

void TQXYYChart::SetBarWidthPercent(int V) {
  // The width is accepted only while a bar is the current series, but is then applied to the whole
  // list.
  if (!dynamic_cast<TCustomBarSeries*>(CurrentSeriesObject())) return;
  for (int i = 0; i < FBarList->Count(); ++i)
    static_cast<TCustomBarSeries*>(FBarList->Series(i))->SetBarWidthPercent(V);
}

TMultiBar TQXYYChart::MultiBar() const {
  if (!CurrentSeriesObject() || FBarList->Count() == 0) return mbSide;
  return static_cast<TCustomBarSeries*>(FBarList->Series(0))->MultiBar();
}

void TQXYYChart::SetMultiBar(TMultiBar V) {
  // Ignored while loading, because each bar reads its own setting from the stream.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  for (int i = 0; i < FBarList->Count(); ++i) static_cast<TCustomBarSeries*>(FBarList->Series(i))->SetMultiBar(V);
}

void TQXYYChart::Loaded() {
  TQXChart::Loaded();
  const int last = SeriesCount() - 1;
  // An index that does not fit is replaced by the last series. With no series at all it becomes
  // -1, and the current series is null.
  if (FCurrentIndex < 0 || FCurrentIndex > last) FCurrentIndex = last;
  SetCurrentSeriesObject(FCurrentIndex >= 0 ? Series(FCurrentIndex) : nullptr);
  // Has to follow the inherited Loaded, which ends the loading state; before that SetLineStyle
  // would return without touching the pen and pointer.
  SetLineStyle(FLineStyle);
  OrderSeriesByType(FCurrentSeriesType);
}

void TQXYYChart::DefineProperties(TFiler* Filer) {
  TQXChart::DefineProperties(Filer);
  DefineSeriesList(Filer, "FBarList", FBarList.get());
  DefineSeriesList(Filer, "FLineList", FLineList.get());
}

void TQXYYChart::Notification(TComponent* AComponent, TOperation Operation) {
  TQXChart::Notification(AComponent, Operation);
  if (Operation != opRemove || !FLineList || !FBarList) return;
  for (TSeriesList* list : {FLineList.get(), FBarList.get()}) {
    const int i = list->IndexOfObject(AComponent);
    if (i < 0) continue;
    list->Delete(i);
    const int n = list->Count();
    if (n > 0) SetCurrentSeriesObject(list->Series(std::min(i, n - 1)));
    break;
  }
  // A removal shifts positions in the chart's common list whichever list it came from, so the
  // index is looked up afresh.
  FCurrentIndex = SeriesList()->IndexOf(CurrentSeriesObject());
}

// ---- Chart services ---------------------------------------------------------------------------

void DrawChart(TCustomChart* Chart, TCanvas* Canvas, const TRect& R) {
  // The rectangle is copied so that the drawing area stays fixed even if R refers to storage that
  // changes during the call.
  const TRect area = R;
  // The flag holds only for this one drawing and is reset on both the normal and the failing path,
  // so the chart goes back to drawing itself on its window.
  Chart->SetExternalDraw(true);
  try {
    Chart->Draw(Canvas, area);
  } catch (...) {
    Chart->SetExternalDraw(false);
    throw;
  }
  Chart->SetExternalDraw(false);
}

void SaveChartToFile(TCustomChart* Chart, const std::string& FileName) {
  std::string ext = ExtractFileExt(FileName);
  // Removes the leading dot, so ".jpg" is compared as "jpg". The comparison ignores case.
  if (!Trim(ext).empty()) ext.erase(0, 1);
  const bool jpeg = SameText(ext, "jpg") || SameText(ext, "jpeg");
  TBitmap bitmap(Chart->Width(), Chart->Height());
  Chart->Draw(bitmap.Canvas(), Rect(0, 0, Chart->Width(), Chart->Height()));
  // Anything but the two JPEG extensions is saved as a bitmap with the extension replaced:
  // "sales.png" is written as "sales.bmp". JPEG files keep the name given.
  if (!jpeg) return bitmap.SaveToFile(ChangeFileExt(FileName, ".bmp"));
  TJPEGImage picture;
  picture.Assign(&bitmap);
  picture.SaveToFile(FileName);
}

// ---- Published ----------------------------------------------------------------------------------

QX_BEGIN_CLASS(TSeriesList, "QXChart")
QX_END_CLASS(TSeriesList)

QX_BEGIN_CLASS(TChartDataLink, "QXChart")
QX_END_CLASS(TChartDataLink)

QX_BEGIN_CLASS(TQXBarSeries, "QXChart")
b.Property("DataSource", &TQXBarSeries::DataSource, &TQXBarSeries::SetDataSource);
b.Property("Dark3D", &TQXBarSeries::Dark3D, &TQXBarSeries::SetDark3D).Default(true);
QX_END_CLASS(TQXBarSeries)

QX_BEGIN_CLASS(TQXHorizBarSeries, "QXChart")
b.Property("DataSource", &TQXHorizBarSeries::DataSource, &TQXHorizBarSeries::SetDataSource);
QX_END_CLASS(TQXHorizBarSeries)

QX_BEGIN_CLASS(TQXPieSeries, "QXChart")
b.Property("DataSource", &TQXPieSeries::DataSource, &TQXPieSeries::SetDataSource);
QX_END_CLASS(TQXPieSeries)

QX_BEGIN_CLASS(TQXLineSeries, "QXChart")
b.Property("DataSource", &TQXLineSeries::DataSource, &TQXLineSeries::SetDataSource);
QX_END_CLASS(TQXLineSeries)

QX_BEGIN_CLASS(TQXChart, "QXChart")
b.Property("AllowPanning", &TQXChart::AllowPanning, &TQXChart::SetAllowPanning).NoDefault();
b.Property("TitleText", &TQXChart::TitleText, &TQXChart::SetTitleText);
b.Property("TitleFont", &TQXChart::TitleFont, &TQXChart::SetTitleFont);
b.Property("TitleVisible", &TQXChart::TitleVisible, &TQXChart::SetTitleVisible).NoDefault();
b.Property("TitleAlignment", &TQXChart::TitleAlignment, &TQXChart::SetTitleAlignment).NoDefault();
b.Property("FootText", &TQXChart::FootText, &TQXChart::SetFootText);
b.Property("FootFont", &TQXChart::FootFont, &TQXChart::SetFootFont);
b.Property("FootVisible", &TQXChart::FootVisible, &TQXChart::SetFootVisible).NoDefault();
b.Property("FootAlignment", &TQXChart::FootAlignment, &TQXChart::SetFootAlignment).NoDefault();
// P is both the start of the published name and the middle of the accessor names: X yields
// "XLabelText" with XLabelText and SetXLabelText. An accessor that does not follow this pattern
// fails to compile. The increment's published name is passed separately.
#define QX_PUBLISH_AXIS_GROUP(P, INCREMENT)                                                                     \
  b.Property(#P "LabelText", &TQXChart::P##LabelText, &TQXChart::Set##P##LabelText);                            \
  b.Property(#P "LabelTextAngle", &TQXChart::P##LabelTextAngle, &TQXChart::Set##P##LabelTextAngle).NoDefault(); \
  b.Property(#P "LabelTextFont", &TQXChart::P##LabelTextFont, &TQXChart::Set##P##LabelTextFont);                \
  b.Property(#P "LabelTextSpace", &TQXChart::P##LabelTextSpace, &TQXChart::Set##P##LabelTextSpace).NoDefault(); \
  b.Property(#P "LabelAngle", &TQXChart::P##LabelAngle, &TQXChart::Set##P##LabelAngle).NoDefault();             \
  b.Property(#P "Automatic", &TQXChart::P##Automatic, &TQXChart::Set##P##Automatic).NoDefault();                \
  b.Property(#P "MinValue", &TQXChart::P##MinValue, &TQXChart::Set##P##MinValue);                               \
  b.Property(#P "MaxValue", &TQXChart::P##MaxValue, &TQXChart::Set##P##MaxValue);                               \
  b.Property(#P "GridShow", &TQXChart::P##GridShow, &TQXChart::Set##P##GridShow).NoDefault();                   \
  b.Property(INCREMENT, &TQXChart::P##Increment, &TQXChart::Set##P##Increment);                                 \
  b.Property(#P "MinorTickCount", &TQXChart::P##MinorTickCount, &TQXChart::Set##P##MinorTickCount).NoDefault();
// No semicolon is needed, as the macro body ends with its own.
QX_PUBLISH_AXIS_GROUP(X, "XIncrement")
QX_PUBLISH_AXIS_GROUP(Y, "YIncrement")
b.Property("LegendVisible", &TQXChart::LegendVisible, &TQXChart::SetLegendVisible).NoDefault();
b.Property("LegendBKColor", &TQXChart::LegendBKColor, &TQXChart::SetLegendBKColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("LegendAlignment", &TQXChart::LegendAlignment, &TQXChart::SetLegendAlignment).NoDefault();
b.Property("LegendStyle", &TQXChart::LegendStyle, &TQXChart::SetLegendStyle).NoDefault();
// The value and mark properties down to MarkColor work on the current series. They are not stored
// here, because the series are written in full through the lists.
b.Property("XValueDateTime", &TQXChart::XValueDateTime, &TQXChart::SetXValueDateTime).Stored(false);
b.Property("XValueSource", &TQXChart::XValueSource, &TQXChart::SetXValueSource).Stored(false);
b.Property("YValueDateTime", &TQXChart::YValueDateTime, &TQXChart::SetYValueDateTime).Stored(false);
b.Property("YValueSource", &TQXChart::YValueSource, &TQXChart::SetYValueSource).Stored(false);
b.Property("ShowMark", &TQXChart::ShowMark, &TQXChart::SetShowMark).Stored(false);
b.Property("MarkStyle", &TQXChart::MarkStyle, &TQXChart::SetMarkStyle).Stored(false);
b.Property("MarkColor", &TQXChart::MarkColor, &TQXChart::SetMarkColor).Type(&TypeInfo_TColor).Stored(false);
b.Property("Page", &TQXChart::FamilyPage, &TQXChart::SetFamilyPage).NoDefault();
b.Property("SeriesList", &TQXChart::SeriesList, &TQXChart::SetSeriesList).Stored(false);
QX_END_CLASS(TQXChart)

namespace {

// The series-level properties every kind publishes (not stored: the series carry them).
template <class C>
void PublishSeriesLevel(TClassBuilder<C>& b, bool Values, bool TitleAndColor) {
  // The pie chart passes false for both switches: it publishes its values as PieValues and leaves
  // out the series title and colour.
  if (Values) {
    PublishInherited(b, "XValues", &TQXChart::XValues, &TQXChart::SetXValues).Stored(false);
    PublishInherited(b, "YValues", &TQXChart::YValues, &TQXChart::SetYValues).Stored(false);
  }
  PublishInherited(b, "DataSource", &TQXChart::SeriesDataSource, &TQXChart::SetSeriesDataSource).Stored(false);
  PublishInherited(b, "XLabelsSource", &TQXChart::XLabelsSource, &TQXChart::SetXLabelsSource).Stored(false);
  PublishInherited(b, "Marks", &TQXChart::Marks, &TQXChart::SetMarks).Stored(false);
  if (TitleAndColor) {
    PublishInherited(b, "SeriesTitle", &TQXChart::SeriesTitle, &TQXChart::SetSeriesTitle).Stored(false);
    PublishInherited(b, "SeriesColor", &TQXChart::SeriesColor, &TQXChart::SetSeriesColor)
        .Type(&TypeInfo_TColor)
        .Stored(false);
  }
}

} // namespace

QX_BEGIN_CLASS(TQXPieChart, "QXChart")
PublishSeriesLevel(b, false, false);
b.Property("PieValues", &TQXPieChart::PieValues, &TQXPieChart::SetPieValues).Stored(false);
b.Property("XRadius", &TQXPieChart::XRadius, &TQXPieChart::SetXRadius).Stored(false);
b.Property("YRadius", &TQXPieChart::YRadius, &TQXPieChart::SetYRadius).Stored(false);
b.Property("Dark3D", &TQXPieChart::Dark3D, &TQXPieChart::SetDark3D).Stored(false);
b.Property("UsePatterns", &TQXPieChart::UsePatterns, &TQXPieChart::SetUsePatterns).Stored(false);
b.Property("Shadowed3D", &TQXPieChart::Shadowed3D, &TQXPieChart::SetShadowed3D).Stored(false);
b.Property("ShadowColor", &TQXPieChart::ShadowColor, &TQXPieChart::SetShadowColor).Type(&TypeInfo_TColor).Stored(false);
b.Property("PieValueDateTime", &TQXPieChart::PieValueDateTime, &TQXPieChart::SetPieValueDateTime).Stored(false);
b.Property("PieValueSource", &TQXPieChart::PieValueSource, &TQXPieChart::SetPieValueSource).Stored(false);
QX_END_CLASS(TQXPieChart)

QX_BEGIN_CLASS(TQXLineChart, "QXChart")
PublishSeriesLevel(b, true, true);
b.Property("Pointer", &TQXLineChart::Pointer, &TQXLineChart::SetPointer).Stored(false);
b.Property("LinePen", &TQXLineChart::LinePen, &TQXLineChart::SetLinePen).Stored(false);
b.Property("CurrentSeries", &TQXLineChart::GetCurrentSeries, &TQXLineChart::SetCurrentSeries).Stored(false);
b.Property("SeriesNum", &TQXLineChart::GetSeriesNum, &TQXLineChart::SetSeriesNum).Stored(false);
b.Property("LineStyle", &TQXLineChart::LineStyle, &TQXLineChart::SetLineStyle).NoDefault();
b.Property("PointStyle", &TQXLineChart::PointStyle, &TQXLineChart::SetPointStyle).Stored(false);
QX_END_CLASS(TQXLineChart)

QX_BEGIN_CLASS(TQXBarChart, "QXChart")
PublishSeriesLevel(b, true, true);
b.Property("BarWidthPercent", &TQXBarChart::BarWidthPercent, &TQXBarChart::SetBarWidthPercent).Stored(false);
// In a chart built while loading, no series is current when these are read, so style and index are
// just stored and Loaded applies the index. The number of series then comes from the lists, since
// SetSeriesNum returns early.
b.Property("BarStyle", &TQXBarChart::BarStyle, &TQXBarChart::SetBarStyle).NoDefault();
b.Property("CurrentSeries", &TQXBarChart::GetCurrentSeries, &TQXBarChart::SetCurrentSeries).NoDefault();
b.Property("SeriesNum", &TQXBarChart::GetSeriesNum, &TQXBarChart::SetSeriesNum).NoDefault();
b.Property("Dark3D", &TQXBarChart::Dark3D, &TQXBarChart::SetDark3D).Stored(false);
b.Property("MultiBar", &TQXBarChart::MultiBar, &TQXBarChart::SetMultiBar).Stored(false);
QX_END_CLASS(TQXBarChart)

QX_BEGIN_CLASS(TQXYYChart, "QXChart")
PublishSeriesLevel(b, true, true);
b.Property("BarWidthPercent", &TQXYYChart::BarWidthPercent, &TQXYYChart::SetBarWidthPercent).Stored(false);
b.Property("Pointer", &TQXYYChart::Pointer, &TQXYYChart::SetPointer).Stored(false);
b.Property("LinePen", &TQXYYChart::LinePen, &TQXYYChart::SetLinePen).Stored(false);
// Stored, unlike the current index below, so the drawing order can be rebuilt by Loaded after
// reading.
b.Property("CurrentSeriesType", &TQXYYChart::CurrentSeriesType, &TQXYYChart::SetCurrentSeriesType).NoDefault();
b.Property("CurrentSeries", &TQXYYChart::GetCurrentSeries, &TQXYYChart::SetCurrentSeries).Stored(false);
b.Property("LineNum", &TQXYYChart::LineNum, &TQXYYChart::SetLineNum).Stored(false);
b.Property("BarNum", &TQXYYChart::BarNum, &TQXYYChart::SetBarNum).Stored(false);
b.Property("LineStyle", &TQXYYChart::LineStyle, &TQXYYChart::SetLineStyle).NoDefault();
b.Property("PointStyle", &TQXYYChart::PointStyle, &TQXYYChart::SetPointStyle).Stored(false);
// The accessors of the second value axis sit in the common chart class, but they are published
// here, for the chart that uses two axes.
PublishInherited(b, "Y1LabelText", &TQXChart::Y1LabelText, &TQXChart::SetY1LabelText);
PublishInherited(b, "Y1LabelTextAngle", &TQXChart::Y1LabelTextAngle, &TQXChart::SetY1LabelTextAngle).NoDefault();
PublishInherited(b, "Y1LabelTextFont", &TQXChart::Y1LabelTextFont, &TQXChart::SetY1LabelTextFont);
PublishInherited(b, "Y1LabelTextSpace", &TQXChart::Y1LabelTextSpace, &TQXChart::SetY1LabelTextSpace).NoDefault();
PublishInherited(b, "Y1LabelAngle", &TQXChart::Y1LabelAngle, &TQXChart::SetY1LabelAngle).NoDefault();
PublishInherited(b, "Y1Automatic", &TQXChart::Y1Automatic, &TQXChart::SetY1Automatic).NoDefault();
PublishInherited(b, "Y1MinValue", &TQXChart::Y1MinValue, &TQXChart::SetY1MinValue);
PublishInherited(b, "Y1MaxValue", &TQXChart::Y1MaxValue, &TQXChart::SetY1MaxValue);
PublishInherited(b, "Y1GridShow", &TQXChart::Y1GridShow, &TQXChart::SetY1GridShow).NoDefault();
// Streams find properties by name, so this spelling has to stay as it is for saved forms to load.
PublishInherited(b, "Y1Incrememt", &TQXChart::Y1Increment, &TQXChart::SetY1Increment);
PublishInherited(b, "Y1MinorTickCount", &TQXChart::Y1MinorTickCount, &TQXChart::SetY1MinorTickCount).NoDefault();
b.Property("MultiBar", &TQXYYChart::MultiBar, &TQXYYChart::SetMultiBar).Stored(false);
QX_END_CLASS(TQXYYChart)

} // namespace qxcontrols
