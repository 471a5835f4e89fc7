object AllControls: TForm
  Left = 100
  Top = 100
  Width = 800
  Height = 600
  Caption = 'One of each control'
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 17
    Caption = '&Name:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 70
    Top = 4
    Width = 120
    Height = 24
    Text = 'Edit text'
  end
  object Memo1: TMemo
    Left = 8
    Top = 32
    Width = 182
    Height = 60
    Lines.Strings = (
      'Memo line one'
      'Memo line two')
  end
  object ListBox1: TListBox
    Left = 198
    Top = 4
    Width = 110
    Height = 88
    Items.Strings = (
      'Apple'
      'Banana'
      'Cherry')
  end
  object ComboBox1: TComboBox
    Left = 316
    Top = 4
    Width = 120
    Height = 24
    Text = 'Monday'
    Items.Strings = (
      'Monday'
      'Tuesday')
  end
  object Button1: TButton
    Left = 316
    Top = 36
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
  end
  object BitBtn1: TBitBtn
    Left = 396
    Top = 36
    Width = 75
    Height = 25
    Kind = bkYes
  end
  object SpeedButton1: TSpeedButton
    Left = 316
    Top = 66
    Width = 23
    Height = 22
    Caption = 'A'
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 98
    Width = 100
    Height = 17
    Caption = '&Check box'
    Checked = True
    State = cbChecked
  end
  object RadioButton1: TRadioButton
    Left = 110
    Top = 98
    Width = 100
    Height = 17
    Caption = 'Radio'
    Checked = True
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 120
    Width = 140
    Height = 60
    Caption = 'Group box'
  end
  object RadioGroup1: TRadioGroup
    Left = 156
    Top = 120
    Width = 160
    Height = 60
    Caption = 'Radio group'
    ItemIndex = 1
    Items.Strings = (
      'First'
      'Second')
  end
  object Panel1: TPanel
    Left = 324
    Top = 120
    Width = 112
    Height = 60
    BevelInner = bvLowered
    Caption = 'Panel'
  end
  object Bevel1: TBevel
    Left = 444
    Top = 120
    Width = 60
    Height = 60
  end
  object Shape1: TShape
    Left = 512
    Top = 120
    Width = 60
    Height = 60
    Shape = stCircle
  end
  object ScrollBar1: TScrollBar
    Left = 8
    Top = 186
    Width = 200
    Height = 17
  end
  object ProgressBar1: TProgressBar
    Left = 216
    Top = 186
    Width = 150
    Height = 17
    Position = 40
  end
  object TrackBar1: TTrackBar
    Left = 372
    Top = 182
    Width = 150
    Height = 30
  end
  object UpDown1: TUpDown
    Left = 530
    Top = 182
    Width = 17
    Height = 24
  end
  object ScrollBox1: TScrollBox
    Left = 8
    Top = 212
    Width = 140
    Height = 80
  end
  object PageControl1: TPageControl
    Left = 156
    Top = 212
    Width = 200
    Height = 80
    ActivePage = TabSheet1
    object TabSheet1: TTabSheet
      Caption = 'First'
    end
    object TabSheet2: TTabSheet
      Caption = 'Second'
    end
  end
  object TabControl1: TTabControl
    Left = 364
    Top = 212
    Width = 200
    Height = 80
    Tabs.Strings = (
      'One'
      'Two')
  end
  object TreeView1: TTreeView
    Left = 8
    Top = 298
    Width = 140
    Height = 80
  end
  object HeaderControl1: THeaderControl
    Left = 156
    Top = 298
    Width = 200
    Height = 20
    Align = alNone
    Sections = <
      item
        Text = 'Name'
        Width = 100
      end
      item
        Text = 'Size'
        Width = 60
      end>
  end
  object ListView1: TListView
    Left = 156
    Top = 320
    Width = 200
    Height = 60
    Columns = <
      item
        Caption = 'Name'
        Width = 100
      end
      item
        Caption = 'Size'
      end>
    ViewStyle = vsReport
  end
  object ToolBar1: TToolBar
    Left = 364
    Top = 298
    Width = 200
    Height = 29
    Align = alNone
    ShowCaptions = True
    object ToolButton1: TToolButton
      Left = 0
      Top = 2
      Caption = 'New'
    end
    object ToolButton2: TToolButton
      Left = 23
      Top = 2
      Style = tbsSeparator
    end
    object ToolButton3: TToolButton
      Left = 31
      Top = 2
      Caption = 'Open'
    end
  end
  object CoolBar1: TCoolBar
    Left = 364
    Top = 330
    Width = 200
    Height = 50
    Align = alNone
    Bands = <
      item
        Text = 'Band'
        Width = 196
      end>
  end
  object StringGrid1: TStringGrid
    Left = 576
    Top = 4
    Width = 210
    Height = 110
    ColCount = 3
    RowCount = 4
    DefaultColWidth = 60
    DefaultRowHeight = 20
  end
  object Header1: THeader
    Left = 576
    Top = 120
    Width = 210
    Height = 20
    Sections.Strings = (
      'First'
      'Second')
  end
  object TabSet1: TTabSet
    Left = 576
    Top = 146
    Width = 210
    Height = 21
    Tabs.Strings = (
      'Alpha'
      'Beta')
    TabIndex = 0
  end
  object Notebook1: TNotebook
    Left = 576
    Top = 172
    Width = 210
    Height = 60
    object TPage
      Left = 0
      Top = 0
      Caption = 'Default'
    end
  end
  object RichEdit1: TRichEdit
    Left = 576
    Top = 240
    Width = 210
    Height = 60
    Lines.Strings = (
      'Rich edit text')
  end
  object HotKey1: THotKey
    Left = 576
    Top = 306
    Width = 100
    Height = 22
    HotKey = 16449
  end
  object DateTimePicker1: TDateTimePicker
    Left = 680
    Top = 306
    Width = 106
    Height = 24
  end
  object Animate1: TAnimate
    Left = 576
    Top = 336
    Width = 80
    Height = 60
    CommonAVI = aviCopyFiles
  end
  object Splitter1: TSplitter
    Left = 0
    Top = 0
    Width = 3
    Height = 551
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 551
    Width = 792
    Height = 19
    Panels = <
      item
        Text = 'Status panel'
        Width = 150
      end>
  end
end
