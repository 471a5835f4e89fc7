* Members of the data-entry controls a program makes: the family's edit (its
* inner edit's text, password character and selection), the class library's
* edit, the memo, the option group, the combo box and the grid's columns.
e = NEWOBJ('TQXEdit', 'E1', 'MAIN')
e.EditText = 'hello world'
e.PassChar = ASC('*')
? e.EditText, e.PassChar, e.CanFocus()
e.SelStart = 6
e.SelLength = 5
? e.SelStart, e.SelLength, e.SelText
e.SelText = 'there'
? e.EditText
e.ReadOnly = .T.
? e.ReadOnly
e.ReadOnly = .F.
? e.ReadOnly
e.SelectAll()
? e.SelStart, e.SelLength
* The class library's edit: the selection into a text buffer and back.
s = NEWOBJ('TEdit', 'S1', 'MAIN')
s.Text = 'abcdef'
s.SelStart = 1
s.SelLength = 3
h = NEWOBJ('TMemo', 'H1', 'MAIN')
l = h.Lines
b = l.GetText()
? s.GetSelTextBuf(b, 3), s.GetSelTextBuf(b, 10), s.Modified
l.SetText(b)
? l.Strings(0)
c = l.GetText()
s.SelStart = 0
s.SelLength = 1
s.SetSelTextBuf(c)
? LEN(s.Text), SUBSTR(s.Text, 1, 3), RIGHT(s.Text, 5)
TRY
  s.SetSelTextBuf(l)
ERROR
  ? _ERR_MSG2
ENDTRY
s.ClearSelection()
s.Clear()
? LEN(s.Text)
* The memo's highlighted line and text.
m = NEWOBJ('TQXMemo', 'M1', 'MAIN')
m.Text = 'one'
? m.Text, m.HighLight, m.GetStringLen('') , m.GetStringLen('wide text') > m.GetStringLen('w')
m.HighLight = 0
? m.HighLight, TYPE('m.ConnectObj')
* The option group: ItemIndex from 0.
o = NEWOBJ('TQXOption', 'O1', 'MAIN')
* Members reached through a member: o.Items.Add, and the count of a list held in a variable.
o.Items.Add('red')
oi = o.Items
oi.Add('green')
o.Items.Add('blue')
? oi.Count, o.Items.Count
o.ItemIndex = 1
? o.ItemIndex, o.Text
TRY
  o.ItemIndex = 7
ERROR
  ? _ERR_MSG2
ENDTRY
* The combo box: items copied from a list, the drop-down state as -1 or 0.
k = NEWOBJ('TQXCombo', 'K1', 'MAIN')
l.SetText(b)
l.Add('y')
k.Items = l
k.ItemIndex = 1
? k.ItemIndex, k.DroppedDown
* The combo box's selection: replaced through SelText, all of it through SelectAll.
k.Text = 'monday'
k.SelStart = 1
k.SelLength = 2
? k.Text, k.SelText
k.SelText = 'Z'
? k.Text, k.SelStart, k.SelLength
k.SelectAll()
? k.SelLength == LEN(k.Text)
k.Clear()
? k.ItemIndex
* Its drawing surface, the canvas it paints its items on.
kc = k.Canvas
? kc.ClassName(), kc.TextWidth('WW') > kc.TextWidth('i')
* The grid: its column stops and its columns.
g = NEWOBJ('TQXGrid', 'G1', 'MAIN')
gc = g.Columns
? g.CanEditModify(), g.CanEditAcceptKey(65), gc.Count
b.Free()
c.Free()
? DELOBJ(e), DELOBJ(s), DELOBJ(m), DELOBJ(o), DELOBJ(k), DELOBJ(g), DELOBJ(h)
