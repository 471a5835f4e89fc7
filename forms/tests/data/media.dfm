object MediaForm: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 260
  Caption = 'Media'
  object Memo1: TQXMemo
    Left = 16
    Top = 16
    Width = 185
    Height = 89
    Lines.Strings = (
      'IF qty > 0'
      '    DO Ship'
      'ENDIF')
    TabOrder = 0
    When.Source = '.T.'
  end
  object Image1: TQXImage
    Left = 224
    Top = 16
    Width = 60
    Height = 60
    Image = 'banner.gif'
    Stretch = True
    Border = bdRaised
  end
  object Image2: TQXImage
    Left = 300
    Top = 16
    Width = 40
    Height = 40
    Image = 'banner.gif'
    Border = bdFrame
  end
end
