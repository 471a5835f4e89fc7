* The automation object made by a program: a server on the session bus
* activated by name, its members called, read and written by name, and an
* object it returns called in turn.
o = NEWOBJ('TQXOleObject', 'OLE1', 'MAIN')
TRY
  o.Active = 1
ERROR
  ? 'no name', o.Active
ENDTRY
o.OLEName = 'org.qxtest.Missing'
TRY
  o.Active = 1
ERROR
  ? 'no such server', o.Active
ENDTRY
o.OLEName = 'org.qxtest.Sheet'
o.Active = 1
? o.Active, o.OLEName
? o.Caption, o.Count, o.Ratio, o.Visible
o.Caption = 'Totals'
o.Ratio = 0.25
o.WriteProp('Visible', 1)
? o.ReadProp('Caption'), o.Ratio, o.Visible
? o.ExecFunc('Add', 2, 3), o.ExecFunc('Concat', 'ab', 'cd'), o.ExecFunc('Scale', 4)
o.Note('direct')
o.ExecProc('Note', 'fixed')
TRY
  x = o.ExecFunc('Nothing')
ERROR
  ? 'unknown name'
ENDTRY
p = o.ExecFunc('OpenPage', 'Notes')
? TYPE('p'), p.Title
p.Write('one')
? p.ExecFunc('Write', 'two')
p.Title = 'Renamed'
? o.ExecFunc('PageTitle', '/org/qxtest/Sheet/page1')
o.Active = 0
? o.Active, p.ExecFunc('Read')
? DELOBJ(o)
q = NEWOBJ('TQXOleObject', 'OLE2', 'MAIN')
q.OLEName = 'org.qxtest.Sheet'
q.Active = 1
q.Fail()
? 'not reached'
