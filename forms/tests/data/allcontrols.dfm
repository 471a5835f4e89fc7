object AllControls: TForm
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  Caption = 'Every control'
  Color = clBtnFace
  object Save: TQXButton
    Left = 10
    Top = 10
    Width = 90
    Height = 30
    Caption = 'Save'
    Color = clRed
  end
  object Close: TQXButton
    Left = 110
    Top = 10
    Width = 90
    Height = 30
    Caption = 'Close'
  end
  object Colour: TQXCombo
    Left = 210
    Top = 12
    Width = 120
    Height = 24
    Items.Strings = (
      'Red'
      'Green'
      'Blue')
    Text = 'Green'
    DragCursor = crHandPoint
  end
  object Pick: TQXMenuEdit
    Left = 340
    Top = 12
    Width = 120
    Items.Strings = (
      'One'
      'Two')
    Text = 'Two'
  end
  object Agree: TQXCheck
    Left = 480
    Top = 14
    Width = 120
    Height = 20
    Caption = 'Agree'
    Checked = True
  end
  object Size: TQXOption
    Left = 10
    Top = 50
    Width = 230
    Height = 90
    Caption = 'Size'
    Columns = 2
    Items.Strings = (
      'Small'
      'Medium'
      'Large')
    Text = 'Medium'
  end
  object Notes: TQXMemo
    Left = 250
    Top = 50
    Width = 185
    Height = 89
    Lines.Strings = (
      'IF qty > 0'
      '    DO Ship'
      'ENDIF')
    TabOrder = 0
  end
  object Banner: TQXImage
    Left = 450
    Top = 50
    Width = 60
    Height = 60
    Image = 'banner.gif'
    Stretch = True
    Border = bdRaised
  end
  object Small: TQXImage
    Left = 530
    Top = 50
    Width = 40
    Height = 40
    Image = 'banner.gif'
    Border = bdFrame
  end
  object Title: TQXLabel
    Left = 10
    Top = 156
    Width = 120
    Height = 24
    Border = bdLowered
    Shadow = True
    ShadowColor = clGray
    ShadowSize = 3
    Direction = ldHorizontal
    Caption = 'Customer orders'
    DragMode = dmAutomatic
    Color = clWhite
    ParentColor = False
    BorderWidth = 1
  end
  object Side: TQXLabel
    Left = 10
    Top = 192
    Width = 30
    Height = 80
    Border = bdFrame
    Shadow = False
    ShadowColor = clGray
    ShadowSize = 3
    Direction = ldVertical
    Caption = 'TOTAL'
    BorderWidth = 1
  end
  object Circle: TQXShape
    Left = 60
    Top = 192
    Width = 90
    Height = 60
    Color = clYellow
    style = bsSolid
    FrameStyle = psSolid
    FrameColor = clNavy
    Shape = stCircle
    DragMode = dmAutomatic
  end
  object Frame: TQXBevel
    Left = 170
    Top = 156
    Width = 150
    Height = 80
    Shape = bsFrame
    Style = bsRaised
  end
  object Find: TQXSpeedButton
    Left = 180
    Top = 176
    Width = 60
    Height = 25
    Caption = 'Find'
    Warning = 'Nothing to find'
  end
  object Address: TQXPanel
    Left = 10
    Top = 290
    Width = 300
    Height = 120
    Caption = 'Address'
    CapInner = False
    Visible = True
    ModalFormCaption = 'Choose the address'
    object Street: TQXLabel
      Left = 12
      Top = 24
      Width = 100
      Height = 17
      Shadow = False
      ShadowColor = clGray
      ShadowSize = 3
      Direction = ldHorizontal
      Caption = '1 Harbour Street'
      BorderWidth = 1
    end
  end
  object Centred: TQXPanel
    Left = 330
    Top = 290
    Width = 180
    Height = 60
    BevelInner = bvLowered
    Caption = 'Centred'
    CapAlign = caCenter
    CapInner = False
    Visible = True
  end
end
