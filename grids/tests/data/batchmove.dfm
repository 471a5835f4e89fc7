object Form1: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 150
  Caption = 'Batch'
  object BM: TQXBatchMove
    Left = 10
    Top = 10
    Width = 200
    Height = 60
    DstTableName = 'temp'
    CreateNewTable = True
    KeyMacro.Source = 'CODE'
    ModeMacros.Strings = (
      '0'
      '1')
    ReplaceMacros.Strings = (
      'CODE'
      'QTY')
  end
end
