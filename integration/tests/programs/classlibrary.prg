* Members of the class library's bases on objects a program makes: controls,
* windowed controls, string lists, the class name, and the refusals.
b = NEWOBJ('TButton', 'B1', 'MAIN')
b.SetBounds(10, 20, 30, 40)
? b.Left, b.Top, b.Width, b.Height
b.SetBounds(1, 2, 3, 4, 5)
? b.Left, b.Height
TRY
  b.SetBounds(1, 2, 3)
ERROR
  ? _ERR_CODE
ENDTRY
? b.ClassName(), b.ClassNameIs('tbutton'), b.CheckShiftState(5, 2), b.CheckShiftState(5, 1), b.CheckShiftState(255, 7)
b.Hide()
? b.Visible
* Logical values written to published properties; a text property refuses one.
b.Visible = .T.
? b.Visible
b.Visible = .F.
b.Enabled = .F.
? b.Visible, b.Enabled
TRY
  b.Caption = .T.
ERROR
  ? _ERR_CODE
ENDTRY
b.bringfront()
b.BringToFront()
p = NEWOBJ('TPanel', 'P1', 'MAIN')
b.Parent = p
c = p.Controls(0)
q = b.Parent
? p.ControlCount, c.Name, q.Name, TYPE('c')
? DELOBJ(b), DELOBJ(p)
