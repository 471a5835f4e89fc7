object MainForm: TMainForm
  Left = 120
  Top = 80
  Width = 408
  Height = 327
  Caption = 'Nested panels'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Times New Roman'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 15
  object Top: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 41
    Align = alTop
    Caption = 'Header'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 1
  end
  object Body: TPanel
    Left = 0
    Top = 41
    Width = 400
    Height = 259
    Align = alClient
    BevelOuter = bvLowered
    BorderWidth = 4
    Caption = ''
    TabOrder = 0
    object Side: TPanel
      Left = 5
      Top = 5
      Width = 120
      Height = 249
      Align = alLeft
      Color = clWhite
      TabOrder = 0
      object Dot: TShape
        Left = 20
        Top = 20
        Width = 40
        Height = 40
        Brush.Color = clRed
        Shape = stCircle
      end
    end
    object Inner: TPanel
      Left = 140
      Top = 20
      Width = 200
      Height = 100
      BevelInner = bvLowered
      Caption = 'Inner'
      TabOrder = 1
      object Bar: TShape
        Left = 10
        Top = 70
        Width = 180
        Height = 20
        Brush.Color = clLime
        Pen.Style = psClear
      end
    end
  end
end
