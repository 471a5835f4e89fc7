object Orders: TQXForm
  Left = 40
  Top = 40
  Width = 360
  Height = 200
  Caption = 'Tool bar window'
  KeyPreview = True
  object ToolBar1: TQXToolBar
    Left = 0
    Top = 0
    Width = 352
    Height = 32
    ShowCaptions = True
    object New1: TQXToolButton
      Left = 0
      Top = 2
      Caption = 'New'
      ImageIndex = 0
      Fun.Source = 'Note(''new'')'
      QXShortCut = 16462
    end
    object Sep1: TQXToolButton
      Left = 40
      Top = 2
      Width = 8
      ImageIndex = 0
      Style = tbsSeparator
      QXShortCut = 0
    end
    object Bold1: TQXToolButton
      Left = 48
      Top = 2
      Caption = 'Bold'
      ImageIndex = 1
      Style = tbsCheck
      Fun.Source = 'Note(''bold'')'
      QXShortCut = 0
    end
    object Save1: TQXToolButton
      Left = 88
      Top = 2
      Caption = 'Save'
      ImageIndex = 2
      Warning = 'Nothing to save'
      When.Source = '.F.'
      Fun.Source = 'Note(''save'')'
      QXShortCut = 0
    end
  end
  object Edit1: TEdit
    Left = 16
    Top = 60
    Width = 200
    Height = 24
    TabOrder = 0
    Text = 'Order 1'
  end
end
