// Charts painted through the canvas: the chart control with its titles, legend,
// axes, pages, zoom and panning, and the parts its series share (pens, value
// lists, marks, pointers). Everything is drawn by Draw onto any canvas back end
// (screen, bitmap, printer, page display list, metafile writer), and the chart's
// events run inside the drawing loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "ui/controls.h"
#include "ui/graphics.h"

class TChartSeries;
class TCustomChart;

QX_ENUM(TPanningMode, pmNone, pmHorizontal, pmVertical, pmBoth);
QX_ENUM(TLegendAlignment, laLeft, laRight, laTop, laBottom);
QX_ENUM(TLegendTextStyle, ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue);
QX_ENUM(TLegendStyle, lsAuto, lsSeries, lsValues, lsLastValues);
QX_ENUM(TSeriesMarksStyle, smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
        smsLabelPercentTotal, smsXValue);
QX_ENUM(TSeriesPointerStyle, psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond,
        psSmallDot);
QX_ENUM(TVertAxis, aLeftAxis, aRightAxis);
QX_ENUM(THorizAxis, aTopAxis, aBottomAxis);
// mbNone is the menus' name too, so the enumerators carry another C++ name.
enum TMultiBar : int { mbNoneBar, mbSide, mbStacked, mbStacked100 };
QX_ENUM_NAMES(TMultiBar, "mbNone, mbSide, mbStacked, mbStacked100");

// The colour a point takes when it has none of its own.
constexpr TColor clTeeColor = clDefault;

// A pen that can be hidden.
class TChartPen : public TPen {
  QX_CLASS(TChartPen, TPen)
  TChartPen() = default;
  void Assign(TPersistent* Source) override;
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);

 private:
  bool FVisible = true;
};

// The values of one dimension of a series (X, Y, pie values), with the field they
// are read from when the series is filled from a data set.
class TChartValueList : public TPersistent {
  QX_CLASS(TChartValueList, TPersistent)
  TChartValueList() = default;
  TChartValueList(TChartSeries* Owner, const std::string& Name);
  void Assign(TPersistent* Source) override;
  TChartSeries* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& V) { FName = V; }
  bool DateTime() const { return FDateTime; }
  void SetDateTime(bool V);
  const std::string& ValueSource() const { return FValueSource; }
  void SetValueSource(const std::string& V);
  int Count() const { return int(FValues.size()); }
  double Value(int Index) const { return FValues.at(size_t(Index)); }
  double Total() const;
  double MinValue() const;
  double MaxValue() const;
  std::vector<double>& Values() { return FValues; }
  const std::vector<double>& Values() const { return FValues; }

 private:
  TChartSeries* FOwner = nullptr;
  std::string FName;
  bool FDateTime = false;
  std::string FValueSource;
  std::vector<double> FValues;
};

// The texts shown beside the points of a series.
class TSeriesMarks : public TPersistent {
  QX_CLASS(TSeriesMarks, TPersistent)
  TSeriesMarks();
  explicit TSeriesMarks(TChartSeries* Owner);
  ~TSeriesMarks() override;
  void Assign(TPersistent* Source) override;
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TSeriesMarksStyle Style() const { return FStyle; }
  void SetStyle(TSeriesMarksStyle V);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor V);
  TChartPen* Arrow() const { return FArrow.get(); }
  void SetArrow(TChartPen* V) { FArrow->Assign(V); }
  int ArrowLength() const { return FArrowLength; }
  void SetArrowLength(int V);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }

 private:
  void Changed();
  TChartSeries* FOwner = nullptr;
  bool FVisible = false;
  TSeriesMarksStyle FStyle = smsLabel;
  TColor FBackColor = clYellow; // the marks' default: a yellow note
  std::unique_ptr<TChartPen> FArrow;
  int FArrowLength = 8;
  std::unique_ptr<TFont> FFont;
};

// The figure drawn at each point of a line series.
class TSeriesPointer : public TPersistent {
  QX_CLASS(TSeriesPointer, TPersistent)
  TSeriesPointer() = default;
  explicit TSeriesPointer(TChartSeries* Owner) : FOwner(Owner) {}
  void Assign(TPersistent* Source) override;
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TSeriesPointerStyle Style() const { return FStyle; }
  void SetStyle(TSeriesPointerStyle V);
  int HorizSize() const { return FHorizSize; }
  void SetHorizSize(int V);
  int VertSize() const { return FVertSize; }
  void SetVertSize(int V);
  // The figure centred on (X, Y) in Color.
  void Draw(TCanvas* Canvas, int X, int Y, TColor Color) const;

 private:
  void Changed();
  TChartSeries* FOwner = nullptr;
  bool FVisible = true;
  TSeriesPointerStyle FStyle = psRectangle;
  int FHorizSize = 4, FVertSize = 4;
};

// The chart's title and foot.
class TChartTitle : public TPersistent {
  QX_CLASS(TChartTitle, TPersistent)
  TChartTitle();
  explicit TChartTitle(TCustomChart* Owner);
  ~TChartTitle() override;
  void Assign(TPersistent* Source) override;
  TStringList* Text() const { return FText.get(); }
  void SetText(TStrings* V) { FText->Assign(V); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);

 private:
  TCustomChart* FOwner = nullptr;
  std::unique_ptr<TStringList> FText;
  std::unique_ptr<TFont> FFont;
  bool FVisible = true;
  TAlignment FAlignment = taCenter;
};

class TChartLegend : public TPersistent {
  QX_CLASS(TChartLegend, TPersistent)
  TChartLegend();
  explicit TChartLegend(TCustomChart* Owner);
  ~TChartLegend() override;
  void Assign(TPersistent* Source) override;
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  TColor Color() const { return FColor; }
  void SetColor(TColor V);
  TLegendAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TLegendAlignment V);
  TLegendTextStyle TextStyle() const { return FTextStyle; }
  void SetTextStyle(TLegendTextStyle V);
  TLegendStyle LegendStyle() const { return FLegendStyle; }
  void SetLegendStyle(TLegendStyle V);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }

 private:
  void Changed();
  TCustomChart* FOwner = nullptr;
  bool FVisible = true;
  TColor FColor = clWhite;
  TLegendAlignment FAlignment = laRight;
  TLegendTextStyle FTextStyle = ltsLeftValue;
  TLegendStyle FLegendStyle = lsAuto;
  std::unique_ptr<TFont> FFont;
};

class TChartAxisTitle : public TPersistent {
  QX_CLASS(TChartAxisTitle, TPersistent)
  TChartAxisTitle();
  ~TChartAxisTitle() override;
  void Assign(TPersistent* Source) override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  int Angle() const { return FAngle; }
  void SetAngle(int V) { FAngle = V; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }

 private:
  std::string FCaption;
  int FAngle = 0;
  std::unique_ptr<TFont> FFont;
};

// One of the four axes. Automatic axes scale to the values of the series they carry;
// zooming and panning set a view range over the stored one until the zoom is undone.
class TChartAxis : public TPersistent {
  QX_CLASS(TChartAxis, TPersistent)
  TChartAxis() = default;
  TChartAxis(TCustomChart* Owner, bool Horizontal, bool OtherSide);
  ~TChartAxis() override;
  void Assign(TPersistent* Source) override;
  TCustomChart* ParentChart() const { return FOwner; }
  bool Horizontal() const { return FHorizontal; }
  bool OtherSide() const { return FOtherSide; }
  TChartAxisTitle* Title() const { return FTitle.get(); }
  void SetTitle(TChartAxisTitle* V) { FTitle->Assign(V); }
  int LabelsAngle() const { return FLabelsAngle; }
  void SetLabelsAngle(int V) { FLabelsAngle = V; }
  bool Automatic() const { return FAutomatic; }
  void SetAutomatic(bool V);
  double Minimum() const { return FMinimum; }
  void SetMinimum(double V);
  double Maximum() const { return FMaximum; }
  void SetMaximum(double V);
  TChartPen* Grid() const { return FGrid.get(); }
  void SetGrid(TChartPen* V) { FGrid->Assign(V); }
  double Increment() const { return FIncrement; }
  void SetIncrement(double V);
  int MinorTickCount() const { return FMinorTickCount; }
  void SetMinorTickCount(int V);
  int TitleSize() const { return FTitleSize; }
  void SetTitleSize(int V) { FTitleSize = V; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);

  // The range shown by the last draw, and the pixel of a value on it.
  double ShownMinimum() const { return FShownMin; }
  double ShownMaximum() const { return FShownMax; }
  int CalcPosValue(double Value) const;
  double CalcPosPoint(int Pixel) const;
  // Where the last draw put the axis (its line and labels), for clicks.
  const TRect& AxisRect() const { return FAxisRect; }
  // A view range over the stored one (zoom, panning) and its removal.
  void SetView(double Min, double Max);
  void ClearView() { FViewSet = false; }
  bool ViewSet() const { return FViewSet; }

 private:
  friend class TCustomChart;
  TCustomChart* FOwner = nullptr;
  bool FHorizontal = false, FOtherSide = false;
  std::unique_ptr<TChartAxisTitle> FTitle;
  int FLabelsAngle = 0;
  bool FAutomatic = true;
  double FMinimum = 0, FMaximum = 0;
  std::unique_ptr<TChartPen> FGrid;
  double FIncrement = 0;
  int FMinorTickCount = 3;
  int FTitleSize = 0;
  bool FVisible = true;
  bool FViewSet = false;
  double FViewMin = 0, FViewMax = 0;
  // Computed by the draw.
  double FShownMin = 0, FShownMax = 1;
  int FStartPos = 0, FEndPos = 1;
  TRect FAxisRect;
  std::vector<std::pair<double, std::string>> FLabels;
};

QX_EVENT(TChartAllowScrollEvent, void(TChartAxis* Sender, double& AMin, double& AMax, bool& AllowScroll));
QX_EVENT(TChartClickAxis,
         void(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button, TShiftState Shift, int X, int Y));
QX_EVENT(TChartClick, void(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y));
QX_EVENT(TChartClickSeries, void(TCustomChart* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button,
                                 TShiftState Shift, int X, int Y));
QX_EVENT(TOnGetLegendPos, void(TCustomChart* Sender, int Index, int& X, int& Y, int& XColor));
QX_EVENT(TOnGetLegendRect, void(TCustomChart* Sender, TRect& Rect));
QX_EVENT(TAxisOnGetLabel, void(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, std::string& LabelText));
QX_EVENT(TOnGetLegendText, void(TCustomChart* Sender, TLegendStyle LegendStyle, int Index, std::string& LegendText));
QX_EVENT(TAxisOnGetNextLabel, void(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop));

// The chart's series in drawing order, as an object the inspector can show.
class TChartSeriesList : public TPersistent {
  QX_CLASS(TChartSeriesList, TPersistent)
  TChartSeriesList() = default;
  explicit TChartSeriesList(TCustomChart* Owner) : FOwner(Owner) {}
  TCustomChart* Chart() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  TChartSeries* operator[](int Index) const { return FItems.at(size_t(Index)); }
  int IndexOf(const TChartSeries* S) const;

 private:
  friend class TCustomChart;
  TCustomChart* FOwner = nullptr;
  std::vector<TChartSeries*> FItems;
};

// One legend entry as the last draw laid it out.
struct TLegendItem {
  TChartSeries* Series = nullptr; // the series (series legend) or the series whose value it is
  int ValueIndex = -1;            // -1 in a series legend
  TColor Color = clBlack;
  std::string Text;
  TRect Rect;
};

class TCustomChart : public TCustomControl {
  QX_CLASS(TCustomChart, TCustomControl)
  explicit TCustomChart(TComponent* AOwner);
  ~TCustomChart() override;

  // Series. A series joins the chart through its ParentChart.
  TChartSeriesList* SeriesList() const { return FSeriesList.get(); }
  void SetSeriesList(TChartSeriesList*) {}
  int SeriesCount() const { return FSeriesList->Count(); }
  TChartSeries* Series(int Index) const { return (*FSeriesList)[Index]; }
  void ExchangeSeries(int A, int B);
  void RemoveAllSeries();

  TChartTitle* Title() const { return FTitle.get(); }
  void SetTitle(TChartTitle* V) { FTitle->Assign(V); }
  TChartTitle* Foot() const { return FFoot.get(); }
  void SetFoot(TChartTitle* V) { FFoot->Assign(V); }
  TChartLegend* Legend() const { return FLegend.get(); }
  void SetLegend(TChartLegend* V) { FLegend->Assign(V); }
  TChartAxis* LeftAxis() const { return FLeftAxis.get(); }
  void SetLeftAxis(TChartAxis* V) { FLeftAxis->Assign(V); }
  TChartAxis* RightAxis() const { return FRightAxis.get(); }
  void SetRightAxis(TChartAxis* V) { FRightAxis->Assign(V); }
  TChartAxis* BottomAxis() const { return FBottomAxis.get(); }
  void SetBottomAxis(TChartAxis* V) { FBottomAxis->Assign(V); }
  TChartAxis* TopAxis() const { return FTopAxis.get(); }
  void SetTopAxis(TChartAxis* V) { FTopAxis->Assign(V); }

  TPanningMode AllowPanning() const { return FAllowPanning; }
  void SetAllowPanning(TPanningMode V) { FAllowPanning = V; }
  bool AllowZoom() const { return FAllowZoom; }
  void SetAllowZoom(bool V) { FAllowZoom = V; }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor V);

  // Pages of MaxPointsPerPage points each (0: one page with every point), counted from 1.
  int MaxPointsPerPage() const { return FMaxPointsPerPage; }
  void SetMaxPointsPerPage(int V);
  int Page() const { return FPage; }
  virtual void SetPage(int V);
  int NumPages() const;

  // Zoom into the pixel rectangle R of the plot, undo every zoom and panning, scroll by pixels.
  void ZoomRect(const TRect& R);
  void UndoZoom();
  bool Zoomed() const { return FZoomed; }
  void ScrollBy(int DX, int DY);

  // The whole chart drawn onto Canvas inside R. Draws made for an outside canvas (a report
  // page, a metafile, a printer) are told by ExternalDraw.
  void Draw(TCanvas* Canvas, const TRect& R);
  bool ExternalDraw() const { return FExternalDraw; }
  void SetExternalDraw(bool V) { FExternalDraw = V; }

  // What the last draw laid out: the plot rectangle and the legend.
  const TRect& ChartRect() const { return FChartRect; }
  const TRect& LegendRect() const { return FLegendRect; }
  const std::vector<TLegendItem>& LegendItems() const { return FLegendItems; }
  // The value under a point of the last draw: the series and its index, nil when none.
  TChartSeries* SeriesAt(int X, int Y, int& ValueIndex) const;
  TChartAxis* AxisAt(int X, int Y) const;

  // Text of a value as axes, marks and legends show it.
  static std::string FormatValue(double Value, bool DateTime);

  TChartAllowScrollEvent OnAllowScroll;
  TChartClickAxis OnClickAxis;
  TChartClick OnClickLegend, OnClickBackground;
  TChartClickSeries OnClickSeries;
  TOnGetLegendPos OnGetLegendPos;
  TOnGetLegendRect OnGetLegendRect;
  TNotifyEvent OnScroll, OnUndoZoom, OnZoom, OnAfterDraw, OnPageChange;
  TAxisOnGetLabel OnGetAxisLabel;
  TOnGetLegendText OnGetLegendText;
  TAxisOnGetNextLabel OnGetNextAxisLabel;

  // Series call these.
  void AddSeries(TChartSeries* S);
  void RemoveSeries(TChartSeries* S);
  // The first and last value index the current page shows of a series.
  void PageRange(const TChartSeries* S, int& First, int& Last) const;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DrawTitle(TCanvas* C, TChartTitle* T, TRect& R, bool Top);
  void DrawLegend(TCanvas* C, TRect& R);
  void CalcAxisRange(TChartAxis* A);
  void DrawAxis(TCanvas* C, TChartAxis* A, bool DrawLine);
  void CalcAxisLabels(TChartAxis* A);
  std::vector<double> AxisLabelValues(TChartAxis* A);
  bool AxisInUse(const TChartAxis* A) const;
  TChartSeries* LabelSeries(const TChartAxis* A) const;

  std::unique_ptr<TChartSeriesList> FSeriesList;
  std::unique_ptr<TChartTitle> FTitle, FFoot;
  std::unique_ptr<TChartLegend> FLegend;
  std::unique_ptr<TChartAxis> FLeftAxis, FRightAxis, FBottomAxis, FTopAxis;
  TPanningMode FAllowPanning = pmBoth;
  bool FAllowZoom = true;
  TColor FBackColor = clBtnFace;
  int FMaxPointsPerPage = 0;
  int FPage = 1;
  bool FZoomed = false;
  bool FExternalDraw = false;
  TRect FChartRect, FLegendRect;
  std::vector<TLegendItem> FLegendItems;
  // Mouse: a zoom rectangle dragged with the left button, panning with the right one.
  bool FDragging = false, FPanning = false;
  TPoint FDragStart, FDragLast;
};
