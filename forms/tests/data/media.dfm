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
end
