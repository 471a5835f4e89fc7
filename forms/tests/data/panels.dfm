object PanelsForm: TForm
  Left = 100
  Top = 100
  Width = 520
  Height = 360
  Caption = 'Labels, shapes, bevels, speed buttons and panels'
  Color = clBtnFace
  object Title: TQXLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 24
    Border = bdLowered
    Shadow = True
    ShadowColor = clGray
    ShadowSize = 3
    Direction = ldHorizontal
    Caption = 'Customer orders'
    Color = clWhite
    ParentColor = False
    BorderWidth = 1
  end
  object Side: TQXLabel
    Left = 8
    Top = 48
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
    Top = 48
    Width = 90
    Height = 60
    Color = clYellow
    style = bsSolid
    FrameStyle = psSolid
    FrameColor = clNavy
    Shape = stCircle
  end
  object Frame: TQXBevel
    Left = 170
    Top = 40
    Width = 150
    Height = 80
    Shape = bsFrame
    Style = bsRaised
  end
  object Save: TQXSpeedButton
    Left = 180
    Top = 60
    Width = 60
    Height = 25
    Caption = 'Save'
    Warning = 'Nothing to save'
  end
  object Address: TQXPanel
    Left = 8
    Top = 150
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
    Left = 320
    Top = 150
    Width = 180
    Height = 60
    BevelInner = bvLowered
    Caption = 'Centred'
    CapAlign = caCenter
    CapInner = False
    Visible = True
  end
end
