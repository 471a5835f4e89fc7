// Series of a chart: points with X and Y values, a label and a colour each; bar,
// horizontal bar, pie and line series draw them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/chart.h"

class TDataSet;

// Where a series' points landed in the last draw, for clicks.
struct TSeriesHit {
  TRect Rect;
  int ValueIndex = -1;
};

class TChartSeries : public TComponent {
  QX_CLASS(TChartSeries, TComponent)
  explicit TChartSeries(TComponent* AOwner);
  ~TChartSeries() override;

  TCustomChart* ParentChart() const { return FParentChart; }
  virtual void SetParentChart(TCustomChart* V);

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& V);
  TColor SeriesColor() const { return FColor; }
  void SetSeriesColor(TColor V);
  bool ColorEachPoint() const { return FColorEachPoint; }
  void SetColorEachPoint(bool V);
  bool Active() const { return FActive; }
  void SetActive(bool V);
  TChartValueList* XValues() const { return FXValues.get(); }
  void SetXValues(TChartValueList* V) { FXValues->Assign(V); }
  TChartValueList* YValues() const { return FYValues.get(); }
  void SetYValues(TChartValueList* V) { FYValues->Assign(V); }
  TSeriesMarks* Marks() const { return FMarks.get(); }
  void SetMarks(TSeriesMarks* V) { FMarks->Assign(V); }
  // The data set the series is filled from (any component; only data sets fill).
  TComponent* DataSource() const { return FDataSource; }
  virtual void SetDataSource(TComponent* V);
  const std::string& XLabelsSource() const { return FXLabelsSource; }
  void SetXLabelsSource(const std::string& V);
  const std::string& ColorSource() const { return FColorSource; }
  void SetColorSource(const std::string& V);
  TVertAxis VertAxis() const { return FVertAxis; }
  void SetVertAxis(TVertAxis V);
  THorizAxis HorizAxis() const { return FHorizAxis; }
  void SetHorizAxis(THorizAxis V);

  // Points.
  int Count() const { return FXValues->Count(); }
  int AddXY(double X, double Y, const std::string& Label = "", TColor Color = clTeeColor);
  // A point at the next position of the series' sequence, Value on its mandatory list.
  virtual int Add(double Value, const std::string& Label = "", TColor Color = clTeeColor);
  void Delete(int Index);
  void Clear();
  const std::string& Label(int Index) const { return FLabels.at(size_t(Index)); }
  bool HasLabels() const;
  // The colour a point is drawn in.
  TColor ValueColor(int Index) const;
  // The list the values of the series are on (Y; X for horizontal bars; the pie values).
  virtual TChartValueList* MandatoryValueList() const { return FYValues.get(); }
  // The list that only counts positions (X for most series).
  virtual TChartValueList* NotMandatoryValueList() const { return FXValues.get(); }
  // Adds one point from the current record of DataSet (the fields named by the sources).
  void AddFromRecord(TDataSet* DataSet);

  // Drawing by the chart.
  virtual bool UsesAxes() const { return true; }
  // Whether the legend lists the points of this series by default (a lone series does).
  virtual bool ValuesInLegend() const { return true; }
  virtual void DrawValues(TCanvas* Canvas) {}
  void DrawMarks(TCanvas* Canvas);
  // The text of a mark and of a value's legend entry.
  std::string MarkText(int Index) const;
  std::string ValueText(int Index) const;
  std::string PercentText(int Index) const;
  // The point under (X, Y) in the last draw, -1 when none.
  virtual int Clicked(int X, int Y) const;
  void Repaint();

  TNotifyEvent AfterDrawValues;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TChartAxis* GetVertAxis() const;
  TChartAxis* GetHorizAxis() const;
  // Where marks point to for each value drawn, and hits for clicks.
  struct TMarkPlace {
    int ValueIndex;
    TPoint Anchor; // the point the arrow starts from
    bool Up;       // marks go up (bars, lines) or out (pie)
    TPoint Out;    // the direction out of the pie, in hundreds
  };
  std::vector<TMarkPlace> FMarkPlaces;
  std::vector<TSeriesHit> FHits;
  std::unique_ptr<TChartValueList> FXValues, FYValues;

 private:
  TCustomChart* FParentChart = nullptr;
  std::string FTitle;
  TColor FColor = clTeeColor;
  bool FColorEachPoint = false;
  bool FActive = true;
  std::unique_ptr<TSeriesMarks> FMarks;
  TComponent* FDataSource = nullptr;
  std::string FXLabelsSource, FColorSource;
  TVertAxis FVertAxis = aLeftAxis;
  THorizAxis FHorizAxis = aBottomAxis;
  std::vector<std::string> FLabels;
  std::vector<TColor> FColors;
  friend class TCustomChart;
};

// Bars: vertical (TBarSeries) or horizontal (THorizBarSeries).
class TCustomBarSeries : public TChartSeries {
  QX_CLASS(TCustomBarSeries, TChartSeries)
  explicit TCustomBarSeries(TComponent* AOwner);
  int BarWidthPercent() const { return FBarWidthPercent; }
  void SetBarWidthPercent(int V);
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool V) { FDark3D = V; }
  TMultiBar MultiBar() const { return FMultiBar; }
  void SetMultiBar(TMultiBar V);
  virtual bool HorizontalBars() const { return false; }
  void DrawValues(TCanvas* Canvas) override;

 private:
  int FBarWidthPercent = 70;
  bool FDark3D = true;
  TMultiBar FMultiBar = mbSide;
};

class TBarSeries : public TCustomBarSeries {
  QX_CLASS(TBarSeries, TCustomBarSeries)
  explicit TBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {}
};

class THorizBarSeries : public TCustomBarSeries {
  QX_CLASS(THorizBarSeries, TCustomBarSeries)
  explicit THorizBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {}
  bool HorizontalBars() const override { return true; }
  TChartValueList* MandatoryValueList() const override { return FXValues.get(); }
  TChartValueList* NotMandatoryValueList() const override { return FYValues.get(); }
};

class TPieSeries : public TChartSeries {
  QX_CLASS(TPieSeries, TChartSeries)
  explicit TPieSeries(TComponent* AOwner);
  TChartValueList* PieValues() const { return FYValues.get(); }
  void SetPieValues(TChartValueList* V) { FYValues->Assign(V); }
  int CustomXRadius() const { return FCustomXRadius; }
  void SetCustomXRadius(int V);
  int CustomYRadius() const { return FCustomYRadius; }
  void SetCustomYRadius(int V);
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool V) { FDark3D = V; }
  bool UsePatterns() const { return FUsePatterns; }
  void SetUsePatterns(bool V);
  bool Shadowed3D() const { return FShadowed3D; }
  void SetShadowed3D(bool V);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor V);
  bool UsesAxes() const override { return false; }
  void DrawValues(TCanvas* Canvas) override;
  int Clicked(int X, int Y) const override;

 private:
  int FCustomXRadius = 0, FCustomYRadius = 0;
  bool FDark3D = true, FUsePatterns = false, FShadowed3D = false;
  TColor FShadowColor = clGray;
  // The last draw's ellipse and slice angles (degrees, counter-clockwise from three o'clock).
  TRect FPieRect;
  std::vector<std::pair<double, double>> FAngles;
};

class TLineSeries : public TChartSeries {
  QX_CLASS(TLineSeries, TChartSeries)
  explicit TLineSeries(TComponent* AOwner);
  ~TLineSeries() override;
  TChartPen* LinePen() const { return FLinePen.get(); }
  void SetLinePen(TChartPen* V) { FLinePen->Assign(V); }
  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(TSeriesPointer* V) { FPointer->Assign(V); }
  bool ValuesInLegend() const override { return false; }
  void DrawValues(TCanvas* Canvas) override;

 private:
  std::unique_ptr<TChartPen> FLinePen;
  std::unique_ptr<TSeriesPointer> FPointer;
};

// The colour of the Index-th series or point when none is given.
TColor GetDefaultColor(int Index);
