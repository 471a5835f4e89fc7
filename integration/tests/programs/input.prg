* Members of the input controls and their edit and grid bases: the masked
* edit inside the family's edit (mask on and off, Text against EditText), the
* check box editor's hide in any case, the read-only ConnectObj, a data grid's
* field index test.
e = NEWOBJ('TQXEdit', 'E1', 'MAIN')
e.Pict = '99-99'
? e.ControlCount
m = e.Controls(0)
? m.ClassName(), m.IsMasked, m.EnableMask, m.HasDataLink
m.Text = '1234'
? m.Text, m.EditText, m.GetTextLen()
m.EnableMask = .F.
? m.IsMasked, m.EnableMask, m.Text
m.EnableMask = .T.
? m.IsMasked, m.EnableMask, m.Text, m.EditText
m.SetCursor(2)
? m.SelStart
c = NEWOBJ('TQXCheckBox', 'C1', 'MAIN')
c.Show()
c.HIDE()
c.hide()
? c.Visible
p = NEWOBJ('TQXEditorPanel', 'P1', 'MAIN')
f = NEWOBJ('TQXFileSel', 'F1', 'MAIN')
fl = f.FileList
? TYPE('p.ConnectObj'), fl.ClassName()
TRY
  p.ConnectObj = f
ERROR
  ? _ERR_MSG2
ENDTRY
g = NEWOBJ('TDBGrid', 'G1', 'MAIN')
? g.ValidFieldIndex(0), g.FieldCount, g.SelectedIndex
? DELOBJ(e), DELOBJ(c), DELOBJ(p), DELOBJ(f), DELOBJ(g)
