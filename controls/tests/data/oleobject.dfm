object Automation: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  Caption = 'Automation objects'
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 200
    Height = 16
    Caption = 'A server on the session bus'
  end
  object Sheet: TQXOleObject
    Active = True
    OLEName = 'org.qxtest.Sheet'
  end
  object Missing: TQXOleObject
    Active = True
    OLEName = 'org.qxtest.Missing'
  end
end
