object ViewControls: TForm
  Left = 0
  Top = 0
  Width = 640
  Height = 380
  Caption = 'Header, lists, rich text and status of the family'
  object Header1: TQXHeaderControl
    Left = 0
    Top = 0
    Width = 632
    Height = 17
    Sections = <
      item
        Text = 'Customer'
        Width = 200
      end
      item
        Alignment = taRightJustify
        MaxWidth = 160
        Text = 'Amount'
        Width = 120
      end
      item
        Alignment = taCenter
        Text = 'Date'
        Width = 100
      end>
  end
  object List1: TQXListView
    Left = 8
    Top = 28
    Width = 300
    Height = 200
    Columns = <
      item
        Caption = 'Product'
        Width = 160
      end
      item
        Alignment = taRightJustify
        Caption = 'Price'
        Width = 90
      end>
    GridLines = True
    RowSelect = True
    ViewStyle = vsReport
  end
  object Rich1: TQXRichEdit
    Left = 320
    Top = 28
    Width = 300
    Height = 200
    Lines.Strings = (
      'Rich edit of the family'
      'Second line of text')
    ScrollBars = ssVertical
  end
  object Status1: TQXStatusBar
    Left = 0
    Top = 334
    Width = 632
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 120
      end
      item
        Alignment = taCenter
        Bevel = pbRaised
        Text = 'Record 3 of 12'
        Width = 160
      end
      item
        Text = 'Last panel to the edge'
        Width = 50
      end>
    SimplePanel = False
  end
end
