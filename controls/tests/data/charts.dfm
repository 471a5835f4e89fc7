object Charts: TQXForm
  Left = 40
  Top = 40
  Width = 820
  Height = 640
  Caption = 'Chart window'
  object Sales: TQXBarChart
    Left = 8
    Top = 8
    Width = 400
    Height = 290
    TitleText.Strings = (
      'Sales by month')
    XLabelText = 'Month'
    AllowPanning = pmBoth
    CurrentSeries = 0
    SeriesNum = 1
    FHorizList = (
      '0'
      object TQXHorizBarSeries
        Active = False
        Title = 'HorizBar1'
      end)
    FVertList = (
      '0'
      object TQXBarSeries
        SeriesColor = clRed
        Title = 'Revenue'
      end)
  end
  object Shares: TQXPieChart
    Left = 412
    Top = 8
    Width = 400
    Height = 290
    TitleText.Strings = (
      'Shares')
    FPieList = (
      '0'
      object TQXPieSeries
        Title = 'Regions'
      end)
  end
  object Trend: TQXLineChart
    Left = 8
    Top = 304
    Width = 400
    Height = 290
    TitleText.Strings = (
      'Trend')
    LineStyle = lsLinePoint
    FLineList = (
      '0'
      object TQXLineSeries
        SeriesColor = clNavy
        Title = 'North'
        Pointer.Visible = True
      end
      '1'
      object TQXLineSeries
        SeriesColor = clGreen
        Title = 'South'
        Pointer.Visible = True
        Pointer.Style = psCircle
      end)
  end
  object Both: TQXYYChart
    Left = 412
    Top = 304
    Width = 400
    Height = 290
    TitleText.Strings = (
      'Orders and amount')
    Y1LabelText = 'Amount'
    CurrentSeriesType = Line
    LineStyle = lsLinePoint
    FBarList = (
      '0'
      object TQXBarSeries
        SeriesColor = clYellow
        Title = 'Amount'
        VertAxis = aRightAxis
      end)
    FLineList = (
      '0'
      object TQXLineSeries
        SeriesColor = clBlue
        Title = 'Orders'
        Pointer.Visible = True
        Pointer.Style = psCircle
      end)
  end
end
