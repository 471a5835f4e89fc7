object Orders: TQXForm
  Left = 40
  Top = 40
  Width = 420
  Height = 280
  Caption = 'Page control window'
  object Pages1: TQXPageControl
    Left = 10
    Top = 10
    Width = 380
    Height = 200
    PageIndex = 0
    pageChanging.Source = 'Note(''leaving'')'
    PageChanged.Source = 'Note(''now'')'
    HotTrack = True
    object Sheet1: TQXTabSheet
      Caption = 'Customer'
      object Name1: TEdit
        Left = 16
        Top = 16
        Width = 200
        Height = 24
        TabOrder = 0
        Text = 'Smith'
      end
    end
    object Sheet2: TQXTabSheet
      Caption = 'Address'
      object Street1: TEdit
        Left = 16
        Top = 16
        Width = 200
        Height = 24
        TabOrder = 0
        Text = 'High Street 1'
      end
    end
    object Sheet3: TQXTabSheet
      Caption = 'Notes'
      object Memo1: TMemo
        Left = 16
        Top = 16
        Width = 300
        Height = 100
        TabOrder = 0
      end
    end
  end
end
