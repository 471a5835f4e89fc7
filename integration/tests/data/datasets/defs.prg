* A table's field definitions and totals as objects a program holds, over the
* SALES table (CODE C6, QTY N8.2, NAME C10: A 3 new, B 7 bee): both names hand
* out the one definitions object, GetQXFldType takes only a definition, and a
* second table takes the first one's totals. The table is read back afterwards.
t = NEWOBJ('TQXTable', 'SALES', 'MAIN')
t.DatabaseName = '.'
t.TableName = 'SALES'
t.Active = .T.
d = t.DataSetDefs
e = t.QXDataSetDefs
? d.ClassName(), e.ClassName(), d.ClassNameIs('TQXDataSetDefs')
TRY
  ? t.GetQXFldType(d)
ERROR
  ? 'not a definition:', _ERR_MSG2
ENDTRY
t.Append()
t.Replace('CODE', 'C')
t.Replace('QTY', 5.5)
t.Replace('NAME', 'cee')
t.Post()
s = t.TotalData
? s.ClassName()
u = NEWOBJ('TQXTable', 'OTHER', 'MAIN')
u.DatabaseName = '.'
u.TableName = 'SALES'
u.Active = .T.
u.TotalData = s
w = u.TotalData
? w.ClassName(), u.RecordCount
TRY
  u.TotalData = t
ERROR
  ? 'not totals:', _ERR_MSG2
ENDTRY
? DELOBJ(u), DELOBJ(t)
