object AllControls: TForm
  Left = 0
  Top = 0
  Width = 640
  Height = 380
  Caption = 'Every common control of the family'
  object Tabs1: TQXTabControl
    Left = 8
    Top = 8
    Width = 300
    Height = 120
    MultiLine = True
    TabIndex = 3
    TabWidth = 70
    Tabs.Strings = (
      'Orders'
      'Items'
      'Customers'
      'Stock'
      'Prices')
  end
  object Tabs2: TQXTabControl
    Left = 8
    Top = 136
    Width = 300
    Height = 120
    TabPosition = tpBottom
    TabHeight = 26
    TabIndex = 0
    Tabs.Strings = (
      'Below'
      'Taller')
  end
  object Pages1: TQXPageControl
    Left = 320
    Top = 8
    Width = 300
    Height = 200
    PageIndex = 1
    object Sheet1: TQXTabSheet
      Caption = 'Customer'
    end
    object Sheet2: TQXTabSheet
      Caption = 'Address'
      object Edit1: TEdit
        Left = 12
        Top = 12
        Width = 180
        Height = 24
        TabOrder = 0
        Text = 'On the second page'
      end
    end
  end
  object ToolWin1: TQXToolWin
    Left = 320
    Top = 216
    Width = 300
    Height = 40
  end
  object Track1: TQXTrackBar
    Left = 8
    Top = 264
    Width = 300
    Height = 45
    Max = 20
    Frequency = 2
    Position = 12
    SelStart = 4
    SelEnd = 9
    Orientation = trHorizontal
    TickMarks = tmBoth
    TickStyle = tsAuto
  end
  object Progress1: TQXProgressBar
    Left = 320
    Top = 272
    Width = 300
    Height = 16
    Min = 0
    Max = 100
    Position = 60
  end
  object Edit2: TEdit
    Left = 8
    Top = 320
    Width = 80
    Height = 24
    TabOrder = 5
  end
  object Spin1: TQXUpDown
    Left = 88
    Top = 320
    Width = 17
    Height = 24
    Associate = Edit2
    Min = 0
    Max = 5000
    Position = 1500
    Wrap = False
  end
  object Key1: TQXHotKey
    Left = 320
    Top = 320
    Width = 121
    Height = 25
    HotKey = 24692
    InvalidKeys = [hcNone, hcShift]
    Modifiers = [hkAlt]
  end
end
