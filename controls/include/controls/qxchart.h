// The family's data-aware charts: TQXChart flattens the chart's commonly used
// settings into plain properties that address one current series; the pie, line,
// bar and two-axis charts own their series in series lists filed with the form.
// Each series of the family refills itself through a data link whenever its data
// set changes. DrawChart draws a chart on any canvas (report pages, metafiles,
// printers); SaveChartToFile writes its picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/dbchart.h"
#include "data/qxdb.h"
#include "rtl/filer.h"

namespace qxcontrols {

class TQXChart;

QX_ENUM(TLineStyle, lsLine, lsLinePoint, lsPoint);
QX_ENUM(TBarStyle, VerticalBar, HorizBar);
QX_ENUM(TCurrentSeriesType, Line, Bar);

// Series keyed by the position they were added at ("0", "1", ...), filed with the chart.
class TSeriesList : public TStringList {
  QX_CLASS(TSeriesList, TStringList)
  TSeriesList() = default;
  explicit TSeriesList(TQXChart* Chart) : FChart(Chart) {}
  TQXChart* Chart() const { return FChart; }
  TChartSeries* Series(int Index) const { return static_cast<TChartSeries*>(Objects(Index)); }
  int IndexOfSeries(const TChartSeries* S) const;
  // Appends S with the list's count as its key.
  void AddSeries(TChartSeries* S);
  // A list of key and component record pairs.
  void WriteSeries(TWriter* Writer);
  void ReadSeries(TReader* Reader);
  void DefineProperties(TFiler* Filer) override;

 private:
  TQXChart* FChart = nullptr;
};

// Refills its series when the series' data set opens or changes, leaving the data set on its
// record.
class TChartDataLink : public TNewDataLink {
  QX_CLASS(TChartDataLink, TNewDataLink)
  TChartDataLink() = default;
  explicit TChartDataLink(TChartSeries* Series);
  ~TChartDataLink() override;
  TChartSeries* Series() const { return FSeries; }

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  // Scrolling refills nothing; neither does the request to write pending edits (a walk
  // in the middle of a post would leave the record being posted).
  void DataSetScrolled(int Distance) override {}

 private:
  friend class TQXChart;
  void Refill(bool& Guard);
  TChartSeries* FSeries = nullptr;
  TQXChart* FChart = nullptr;
  bool FBusy = false;
};

// What the family adds to each series class: the data link, the data source that
// attaches it, a title from the value field, never filed as a child of the chart.
template <class Base>
class TQXSeriesOf : public Base {
 public:
  explicit TQXSeriesOf(TComponent* AOwner) : Base(AOwner), FLink(std::make_unique<TChartDataLink>(this)) {
    this->AfterDrawValues = TNotifyEvent::Bind<&TQXSeriesOf::TitleFromValueSource>(this);
  }
  ~TQXSeriesOf() override { FLink.reset(); }
  bool HasParent() const override { return false; }
  void SetDataSource(TComponent* V) override {
    Base::SetDataSource(V);
    AttachSeriesLink();
  }
  TChartDataLink* DataLink() const { return FLink.get(); }
  // After each draw: an untitled series takes the name of its value field.
  void TitleFromValueSource(TObject*) {
    if (this->Title().empty()) this->SetTitle(this->YValues()->ValueSource());
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    Base::Notification(AComponent, Operation);
    if (Operation == opRemove && !this->DataSource() && FLink) FLink->SetDataSource(nullptr);
  }

 private:
  void AttachSeriesLink() {
    auto* ds = dynamic_cast<TQXDataset*>(this->DataSource());
    FLink->SetDataSource(ds ? ds->RelDataSource() : nullptr);
  }
  std::unique_ptr<TChartDataLink> FLink;
};

class TQXBarSeries : public TQXSeriesOf<TBarSeries> {
  QX_CLASS(TQXBarSeries, TBarSeries)
  explicit TQXBarSeries(TComponent* AOwner);
};

class TQXHorizBarSeries : public TQXSeriesOf<THorizBarSeries> {
  QX_CLASS(TQXHorizBarSeries, THorizBarSeries)
  explicit TQXHorizBarSeries(TComponent* AOwner);
};

class TQXPieSeries : public TQXSeriesOf<TPieSeries> {
  QX_CLASS(TQXPieSeries, TPieSeries)
  explicit TQXPieSeries(TComponent* AOwner);
};

class TQXLineSeries : public TQXSeriesOf<TLineSeries> {
  QX_CLASS(TQXLineSeries, TLineSeries)
  explicit TQXLineSeries(TComponent* AOwner);
};

// The first of Prefix1, Prefix2 ... that no series of List carries as its title.
std::string MakeSeriesTitle(const std::string& Prefix, const TSeriesList* List);

// The flattened chart. Series-level properties address the current series.
class TQXChart : public TDBChart {
  QX_CLASS(TQXChart, TDBChart)
  explicit TQXChart(TComponent* AOwner);
  ~TQXChart() override;
  void BeforeDestruction() override;

  virtual void SetSeriesNum(int Value) = 0;
  virtual int GetSeriesNum() const = 0;
  virtual void SetCurrentSeries(int Value) = 0;
  virtual int GetCurrentSeries() const = 0;
  virtual void ReservedHook(TObject* Arg);

  TChartSeries* CurrentSeriesObject() const { return FCurrent; }
  TChartSeries* Placeholder() const { return FPlaceholder; }
  std::vector<TChartDataLink*>& DataLinks() { return FDataLinks; }
  bool RefreshBusy = false;

  // Titles, axes, legend.
  TStrings* TitleText() const { return Title()->Text(); }
  void SetTitleText(TStrings* V);
  TFont* TitleFont() const { return Title()->Font(); }
  void SetTitleFont(TFont* V) { Title()->SetFont(V); }
  bool TitleVisible() const { return Title()->Visible(); }
  void SetTitleVisible(bool V) { Title()->SetVisible(V); }
  TAlignment TitleAlignment() const { return Title()->Alignment(); }
  void SetTitleAlignment(TAlignment V) { Title()->SetAlignment(V); }
  TStrings* FootText() const { return Foot()->Text(); }
  void SetFootText(TStrings* V);
  TFont* FootFont() const { return Foot()->Font(); }
  void SetFootFont(TFont* V) { Foot()->SetFont(V); }
  bool FootVisible() const { return Foot()->Visible(); }
  void SetFootVisible(bool V) { Foot()->SetVisible(V); }
  TAlignment FootAlignment() const { return Foot()->Alignment(); }
  void SetFootAlignment(TAlignment V) { Foot()->SetAlignment(V); }

#define QX_CHART_AXIS_GROUP(P, AXIS)                                      \
  std::string P##LabelText() const { return AXIS()->Title()->Caption(); } \
  void Set##P##LabelText(const std::string& V) {                          \
    AXIS()->Title()->SetCaption(V);                                       \
    Invalidate();                                                         \
  }                                                                       \
  int P##LabelTextAngle() const { return AXIS()->Title()->Angle(); }      \
  void Set##P##LabelTextAngle(int V) { AXIS()->Title()->SetAngle(V); }    \
  TFont* P##LabelTextFont() const { return AXIS()->Title()->Font(); }     \
  void Set##P##LabelTextFont(TFont* V) { AXIS()->Title()->SetFont(V); }   \
  int P##LabelTextSpace() const { return AXIS()->TitleSize(); }           \
  void Set##P##LabelTextSpace(int V) { AXIS()->SetTitleSize(V); }         \
  int P##LabelAngle() const { return AXIS()->LabelsAngle(); }             \
  void Set##P##LabelAngle(int V) { AXIS()->SetLabelsAngle(V); }           \
  bool P##Automatic() const { return AXIS()->Automatic(); }               \
  void Set##P##Automatic(bool V) { AXIS()->SetAutomatic(V); }             \
  double P##MinValue() const { return AXIS()->Minimum(); }                \
  void Set##P##MinValue(double V) { AXIS()->SetMinimum(V); }              \
  double P##MaxValue() const { return AXIS()->Maximum(); }                \
  void Set##P##MaxValue(double V) { AXIS()->SetMaximum(V); }              \
  bool P##GridShow() const { return AXIS()->Grid()->Visible(); }          \
  void Set##P##GridShow(bool V) {                                         \
    AXIS()->Grid()->SetVisible(V);                                        \
    Invalidate();                                                         \
  }                                                                       \
  double P##Increment() const { return AXIS()->Increment(); }             \
  void Set##P##Increment(double V) { AXIS()->SetIncrement(V); }           \
  int P##MinorTickCount() const { return AXIS()->MinorTickCount(); }      \
  void Set##P##MinorTickCount(int V) { AXIS()->SetMinorTickCount(V); }
  QX_CHART_AXIS_GROUP(X, BottomAxis)
  QX_CHART_AXIS_GROUP(Y, LeftAxis)
  QX_CHART_AXIS_GROUP(Y1, RightAxis)
#undef QX_CHART_AXIS_GROUP

  bool LegendVisible() const { return Legend()->Visible(); }
  void SetLegendVisible(bool V) { Legend()->SetVisible(V); }
  TColor LegendBKColor() const { return Legend()->Color(); }
  void SetLegendBKColor(TColor V) { Legend()->SetColor(V); }
  TLegendAlignment LegendAlignment() const { return Legend()->Alignment(); }
  void SetLegendAlignment(TLegendAlignment V) { Legend()->SetAlignment(V); }
  TLegendTextStyle LegendStyle() const { return Legend()->TextStyle(); }
  void SetLegendStyle(TLegendTextStyle V) { Legend()->SetTextStyle(V); }

  // The family counts pages from 0.
  int FamilyPage() const { return Page() - 1; }
  void SetFamilyPage(int V) { SetPage(V + 1); }

  // The current series' properties.
  bool XValueDateTime() const { return ValuesOf(true)->DateTime(); }
  void SetXValueDateTime(bool V) { ValuesOf(true)->SetDateTime(V); }
  std::string XValueSource() const { return ValuesOf(true)->ValueSource(); }
  void SetXValueSource(const std::string& V) { ValuesOf(true)->SetValueSource(V); }
  bool YValueDateTime() const { return ValuesOf(false)->DateTime(); }
  void SetYValueDateTime(bool V) { ValuesOf(false)->SetDateTime(V); }
  std::string YValueSource() const { return ValuesOf(false)->ValueSource(); }
  void SetYValueSource(const std::string& V) { ValuesOf(false)->SetValueSource(V); }
  bool ShowMark() const { return MarksOf()->Visible(); }
  void SetShowMark(bool V) { MarksOf()->SetVisible(V); }
  TSeriesMarksStyle MarkStyle() const { return MarksOf()->Style(); }
  void SetMarkStyle(TSeriesMarksStyle V) { MarksOf()->SetStyle(V); }
  TColor MarkColor() const { return MarksOf()->BackColor(); }
  void SetMarkColor(TColor V) { MarksOf()->SetBackColor(V); }
  TComponent* SeriesDataSource() const { return FCurrent ? FCurrent->DataSource() : nullptr; }
  void SetSeriesDataSource(TComponent* V);
  std::string XLabelsSource() const { return FCurrent ? FCurrent->XLabelsSource() : std::string(); }
  void SetXLabelsSource(const std::string& V);
  TChartValueList* XValues() const { return ValuesOf(true); }
  void SetXValues(TChartValueList* V);
  TChartValueList* YValues() const { return ValuesOf(false); }
  void SetYValues(TChartValueList* V);
  TSeriesMarks* Marks() const { return MarksOf(); }
  void SetMarks(TSeriesMarks* V) { MarksOf()->Assign(V); }
  std::string SeriesTitle() const;
  void SetSeriesTitle(const std::string& V);
  TColor SeriesColor() const { return FCurrent ? FCurrent->SeriesColor() : 0; }
  void SetSeriesColor(TColor V);

  // Before the first series list of a read: the series the chart holds make room for the
  // ones read, so that a chart read from a stream holds exactly the filed series.
  void BeginSeriesRead();
  void WriteState(TWriter* Writer) override;
  void Loaded() override;
  TComponent* GetChildOwner() override { return this; }

 protected:
  void SetCurrentSeriesObject(TChartSeries* S) { FCurrent = S; }
  // A series list filed as the defined property Name (always written).
  void DefineSeriesList(TFiler* Filer, const char* Name, TSeriesList* List);
  // Frees the series of the kind's lists, in the kind's order.
  virtual void FreeSeriesLists() {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Without a current series these raise "mSeries can not be nil" and "mSeries cannot be nil".
  TChartValueList* ValuesOf(bool X) const;
  TSeriesMarks* MarksOf() const;
  void FreePlaceholder();
  bool Reading() const { return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading); }

 private:
  void TitleChanged(TObject*) { Invalidate(); }
  TChartSeries* FPlaceholder = nullptr;
  std::vector<TChartDataLink*> FDataLinks;
  bool FHookBusy = false;
  bool FSeriesRead = false;
  TChartSeries* FCurrent = nullptr;
};

class TQXPieChart : public TQXChart {
  QX_CLASS(TQXPieChart, TQXChart)
  explicit TQXPieChart(TComponent* AOwner);
  ~TQXPieChart() override;
  TSeriesList* PieList() const { return FPieList.get(); }
  void SetSeriesNum(int Value) override {}
  int GetSeriesNum() const override { return FPieList->Count(); }
  void SetCurrentSeries(int Value) override {}
  int GetCurrentSeries() const override { return 0; }
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {}

  TChartValueList* PieValues() const { return Pie(true)->PieValues(); }
  void SetPieValues(TChartValueList* V) { Pie(true)->PieValues()->Assign(V); }
  int XRadius() const { return Pie(true)->CustomXRadius(); }
  void SetXRadius(int V);
  int YRadius() const { return Pie(true)->CustomYRadius(); }
  void SetYRadius(int V);
  bool Dark3D() const { return Pie(true)->Dark3D(); }
  void SetDark3D(bool V);
  bool UsePatterns() const { return Pie(true)->UsePatterns(); }
  void SetUsePatterns(bool V) { Pie(true)->SetUsePatterns(V); }
  bool Shadowed3D() const { return Pie(true)->Shadowed3D(); }
  void SetShadowed3D(bool V) { Pie(true)->SetShadowed3D(V); }
  TColor ShadowColor() const { return Pie(true)->ShadowColor(); }
  void SetShadowColor(TColor V) { Pie(true)->SetShadowColor(V); }
  bool PieValueDateTime() const { return PieValues()->DateTime(); }
  void SetPieValueDateTime(bool V) { PieValues()->SetDateTime(V); }
  std::string PieValueSource() const { return PieValues()->ValueSource(); }
  void SetPieValueSource(const std::string& V) { PieValues()->SetValueSource(V); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void FreeSeriesLists() override;

 private:
  // The current pie series; raises "mSeries can not be nil" when none (and Raise).
  TPieSeries* Pie(bool Raise) const;
  std::unique_ptr<TSeriesList> FPieList;
};

class TQXLineChart : public TQXChart {
  QX_CLASS(TQXLineChart, TQXChart)
  explicit TQXLineChart(TComponent* AOwner);
  ~TQXLineChart() override;
  TSeriesList* LineList() const { return FLineList.get(); }
  void SetSeriesNum(int Value) override;
  int GetSeriesNum() const override { return FLineList->Count(); }
  void SetCurrentSeries(int Value) override;
  int GetCurrentSeries() const override { return FCurrentIndex; }
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

  TSeriesPointer* Pointer() const;
  void SetPointer(TSeriesPointer* V);
  TChartPen* LinePen() const;
  void SetLinePen(TChartPen* V);
  TSeriesPointerStyle PointStyle() const { return Pointer()->Style(); }
  void SetPointStyle(TSeriesPointerStyle V) { Pointer()->SetStyle(V); }
  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle V);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void FreeSeriesLists() override;

 private:
  int FCurrentIndex = 0;
  std::unique_ptr<TSeriesPointer> FFallbackPointer;
  std::unique_ptr<TChartPen> FFallbackPen;
  std::unique_ptr<TSeriesList> FLineList;
  TLineStyle FLineStyle = lsLine;
};

class TQXBarChart : public TQXChart {
  QX_CLASS(TQXBarChart, TQXChart)
  explicit TQXBarChart(TComponent* AOwner);
  ~TQXBarChart() override;
  TSeriesList* VertList() const { return FVertList.get(); }
  TSeriesList* HorizList() const { return FHorizList.get(); }
  void SetSeriesNum(int Value) override;
  int GetSeriesNum() const override;
  void SetCurrentSeries(int Value) override;
  int GetCurrentSeries() const override { return FCurrentIndex; }
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

  TBarStyle BarStyle() const { return FBarStyle; }
  void SetBarStyle(TBarStyle V);
  int BarWidthPercent() const;
  void SetBarWidthPercent(int V);
  bool Dark3D() const;
  void SetDark3D(bool V);
  TMultiBar MultiBar() const;
  void SetMultiBar(TMultiBar V);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void FreeSeriesLists() override;

 private:
  TCustomBarSeries* Bars() const { return dynamic_cast<TCustomBarSeries*>(CurrentSeriesObject()); }
  TSeriesList* StyleList() const { return FBarStyle == HorizBar ? FHorizList.get() : FVertList.get(); }
  int FCurrentIndex = 0;
  TBarStyle FBarStyle = VerticalBar;
  std::unique_ptr<TSeriesList> FVertList, FHorizList;
};

class TQXYYChart : public TQXChart {
  QX_CLASS(TQXYYChart, TQXChart)
  explicit TQXYYChart(TComponent* AOwner);
  ~TQXYYChart() override;
  TSeriesList* LineList() const { return FLineList.get(); }
  TSeriesList* BarList() const { return FBarList.get(); }
  void SetSeriesNum(int Value) override {}
  int GetSeriesNum() const override { return FBarList->Count() + FLineList->Count(); }
  void SetCurrentSeries(int Value) override;
  int GetCurrentSeries() const override { return FCurrentIndex; }
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

  TCurrentSeriesType CurrentSeriesType() const { return FCurrentSeriesType; }
  void SetCurrentSeriesType(TCurrentSeriesType V);
  int LineNum() const { return FLineList->Count(); }
  void SetLineNum(int V);
  int BarNum() const { return FBarList->Count(); }
  void SetBarNum(int V);
  // The series of the other type move to the front of the chart's series.
  void OrderSeriesByType(TCurrentSeriesType Type);
  TSeriesPointer* Pointer() const;
  void SetPointer(TSeriesPointer* V);
  TChartPen* LinePen() const;
  void SetLinePen(TChartPen* V);
  TSeriesPointerStyle PointStyle() const { return Pointer()->Style(); }
  void SetPointStyle(TSeriesPointerStyle V) { Pointer()->SetStyle(V); }
  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle V);
  int BarWidthPercent() const;
  void SetBarWidthPercent(int V);
  TMultiBar MultiBar() const;
  void SetMultiBar(TMultiBar V);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void FreeSeriesLists() override;

 private:
  TLineSeries* LineTarget() const;
  int FCurrentIndex = 0;
  TCurrentSeriesType FCurrentSeriesType = Line;
  // Answered while the chart has no line series at all.
  std::unique_ptr<TSeriesPointer> FFallbackPointer;
  std::unique_ptr<TChartPen> FFallbackPen;
  std::unique_ptr<TSeriesList> FLineList, FBarList;
  TLineStyle FLineStyle = lsLine;
};

// The whole chart drawn on Canvas inside R, in the chart's mode for an outside canvas.
void DrawChart(TCustomChart* Chart, TCanvas* Canvas, const TRect& R);
// A picture of the chart: JPEG for the extensions jpg and jpeg (any case), else a bitmap
// written with the extension ".bmp".
void SaveChartToFile(TCustomChart* Chart, const std::string& FileName);

} // namespace qxcontrols
