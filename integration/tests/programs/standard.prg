* Members of the standard controls a program makes: the active bar's group
* buttons as text, the pages of a multi-page control, menus and their items.
a = NEWOBJ('TQXActiveBar', 'BAR1', 'MAIN')
a.AddButton('Sales')
a.AddItem(0, 'Orders')
a.AddItem(0, 'Invoices')
a.SetItemImage(0, 1, 4)
a.AddButton('Stock')
a.AddItem(1, 'Items')
a.DeleteButton(7)
a.DeleteItem(0, 9)
t = a.ReadString()
? LEN(t), STRTRAN(STRTRAN(STRTRAN(t, CHR(13) + CHR(10), '|'), CHR(9), '>'), ' ', '_')
a.ChangeButtonCaption(1, 'Store')
a.DeleteButton(0)
? STRTRAN(STRTRAN(a.ReadString(), CHR(13) + CHR(10), '|'), CHR(9), '>')
a.SetString(t)
? a.ReadString() == t
m = NEWOBJ('TQXMultiPage', 'MP1', 'MAIN')
l = m.PageList
l.Add('One')
l.Add('Two')
l.Add('Three')
? m.PageIndex
m.PriorPage()
? m.PageIndex
m.NextPage()
m.NextPage()
m.NextPage()
? m.PageIndex
p = m.GetPageObject(1)
q = m.PageObject(1)
? TYPE('p'), p.ClassName() == q.ClassName()
TRY
  p = m.GetPageObject(5)
ERROR
  ? _ERR_CODE, _ERR_MSG2
ENDTRY
* A label shows the result of its expression text, or without one its field's text (none
* without a data source); its data source cleared also clears its field name.
b = NEWOBJ('TQXLabel', 'LBL1', 'MAIN')
e = b.Exp
e.Source = "'Total ' + LTRIM(STR(2 + 3))"
? '[' + b.GetCaption() + ']'
e.Source = ''
b.DataField = 'NAME'
? '[' + b.GetCaption() + ']', b.DataField
b.DataSource = 0
? '[' + b.DataField + ']', TYPE('b.Field')
