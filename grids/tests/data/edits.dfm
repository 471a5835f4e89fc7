object Form1: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 230
  Caption = 'Edits'
  object Edit1: TQXEdit
    Left = 10
    Top = 10
    Width = 190
    Height = 25
    Caption = 'Left caption'
    Text = 'plain text'
  end
  object Edit2: TQXEdit
    Left = 210
    Top = 10
    Width = 190
    Height = 50
    Caption = 'Caption above'
    CapWidth = 120
    CapStyle = csupper
    CapHeight = 20
    CapBorder = bdLowered
    CapColor = clInfoBk
    Text = 'upper'
  end
  object Edit3: TQXEdit
    Left = 10
    Top = 45
    Width = 190
    Height = 25
    Caption = 'Masked'
    Pict = '99/99/99'
    Text = '12/25/26'
    Border = bdFrame
  end
  object Edit4: TQXEdit
    Left = 10
    Top = 80
    Width = 190
    Height = 25
    Caption = 'Spin'
    SpinButton = True
    Text = '42'
    Border = bdRaised
  end
  object Edit5: TQXEdit
    Left = 210
    Top = 80
    Width = 190
    Height = 25
    Caption = 'Right'
    CapAlignment = taRightJustify
    Border = bdNormal
    Text = 'no border'
  end
  object Edit6: TQXEdit
    Left = 10
    Top = 115
    Width = 190
    Height = 25
    Caption = 'Password'
    EnCode = '*'
    Text = 'secret'
  end
  object Edit7: TQXEdit
    Left = 210
    Top = 115
    Width = 190
    Height = 25
    Caption = 'Exp'
    Exp.Source = '6*7'
  end
  object Edit8: TQXEdit
    Left = 10
    Top = 150
    Width = 190
    Height = 25
    Caption = 'Disabled'
    Enabled = False
    Text = 'off'
  end
end
