object Bars: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 260
  Caption = 'Tool bar, cool bar, animation and media player'
  object ToolBar1: TQXToolBar
    Left = 0
    Top = 0
    Width = 412
    Height = 32
    ShowCaptions = True
    object New1: TQXToolButton
      Left = 0
      Top = 2
      Caption = 'New'
      ImageIndex = 0
      QXShortCut = 0
    end
    object Sep1: TQXToolButton
      Left = 40
      Top = 2
      Width = 8
      ImageIndex = 0
      Style = tbsDivider
      QXShortCut = 0
    end
    object Bold1: TQXToolButton
      Left = 48
      Top = 2
      Caption = 'Bold'
      Down = True
      ImageIndex = 1
      Style = tbsCheck
      QXShortCut = 0
    end
    object More1: TQXToolButton
      Left = 88
      Top = 2
      Caption = 'More'
      ImageIndex = 2
      Style = tbsDropDown
      QXShortCut = 0
    end
  end
  object CoolBar1: TQXCoolBar
    Left = 0
    Top = 32
    Width = 412
    Height = 60
    Bands = <
      item
        Control = Find1
        ImageIndex = -1
        Text = 'Find'
        Width = 220
      end
      item
        ImageIndex = -1
        Text = 'Second'
        Width = 180
        Break = False
      end>
    object Find1: TEdit
      Left = 40
      Top = 4
      Width = 160
      Height = 22
      TabOrder = 0
      Text = 'customer'
    end
  end
  object Animate1: TQXAnimate
    Left = 16
    Top = 110
    Width = 272
    Height = 60
    CommonAVI = aviCopyFiles
    StopFrame = 35
  end
  object Media1: TQXMedia
    Left = 16
    Top = 190
    Width = 253
    Height = 30
    ColoredButtons = [btPlay, btStop, btRecord]
    EnabledButtons = [btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord]
    AutoEnable = False
    ButtonEnabled = '111111111'
    VisibleButtons = [btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject]
  end
end
