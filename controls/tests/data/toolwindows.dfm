object Tools: TForm
  Left = 0
  Top = 0
  Width = 560
  Height = 420
  Caption = 'Clock, calendar, gauges and timer'
  object Clock1: TQXClock
    Left = 8
    Top = 8
    Width = 140
    Height = 140
    Color = clBtnFace
    Style = True
    Mode = True
    NumVisible = True
    Running = False
  end
  object Clock2: TQXClock
    Left = 8
    Top = 156
    Width = 180
    Height = 60
    Color = clBtnFace
    Style = False
    Mode = False
    NumVisible = True
    Running = False
  end
  object Calendar1: TQXCalendar
    Left = 200
    Top = 8
    Width = 340
    Height = 210
    TitleColor = clBtnShadow
    StartOfWeek = 1
    Color = clWindow
    Mode = True
    Fun.Source = 'Note(Calendar1.Date)'
  end
  object Gauge1: TQXGauge
    Left = 8
    Top = 240
    Width = 200
    Height = 24
    Progress = 40
  end
  object Gauge2: TQXGauge
    Left = 8
    Top = 276
    Width = 30
    Height = 100
    Kind = gkVerticalBar
    Progress = 70
  end
  object Gauge3: TQXGauge
    Left = 50
    Top = 276
    Width = 100
    Height = 100
    Kind = gkPie
    Border = bdFrame
    Progress = 30
  end
  object Gauge4: TQXGauge
    Left = 160
    Top = 276
    Width = 140
    Height = 80
    Kind = gkNeedle
    Border = bdRaised
    Progress = 75
  end
  object Gauge5: TQXGauge
    Left = 310
    Top = 276
    Width = 100
    Height = 24
    Kind = gkText
    Progress = 55
  end
  object Ole1: TQXOleControl
    Left = 420
    Top = 310
    Width = 120
    Height = 60
    CLSID = '{0ECD9B64-23AA-11D0-B351-00A0C9055D8E}'
    ControlData = {
      00A0C9055D8E0102030405FF}
  end
  object Timer1: TQXTimer
    Interval = 500
    Fun.Source = 'Note(1)'
    Left = 440
    Top = 300
  end
end
