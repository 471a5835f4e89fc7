* The navigator's buttons and the data grid's deletes over the SALES table
* (A 3 new, B 7 bee), both bound to a table the program makes: records
* appended, posted and deleted through them are read back by another program.
t = NEWOBJ('TQXTable', 'SALES', 'MAIN')
t.DatabaseName = '.'
t.TableName = 'SALES'
t.Active = .T.
n = NEWOBJ('TQXNavigator', 'NAV', 'MAIN')
n.DataSet = t
n.ConfirmAdd = .F.
n.ConfirmDelete = .F.
n.BtnClick(3)
? t.'CODE', t.RecNo()
n.BtnClick(0)
? t.'CODE'
n.BtnClick(2)
? t.'CODE'
n.BtnClick(1)
? t.'CODE'
* Delete (5) without confirmation deletes the current record.
n.BtnClick(5)
? t.RecordCount, t.'CODE'
* Insert (4), then Post (7): a new record.
n.BtnClick(4)
? t.State()
t.Replace('CODE', 'C')
t.Replace('QTY', 5)
t.Replace('NAME', 'cee')
n.BtnClick(7)
? t.State(), t.RecordCount
* Edit (6) and Cancel (8) leave the record as it was.
n.BtnClick(6)
t.Replace('NAME', 'changed')
n.BtnClick(8)
? t.State(), TRIM(t.'NAME')
* Add and Save: the same as Insert and Post.
n.Add()
t.Replace('CODE', 'D')
t.Replace('NAME', 'dee')
n.Save()
? t.RecordCount
* Buttons outside 0 to 12 do nothing.
n.BtnClick(40)
* A grid on the same table: DeleteSelect without an argument deletes nothing
* without multiple selection; with selected rows it asks first, and the
* question declined (as qxrun answers it) deletes nothing.
g = NEWOBJ('TQXGrid', 'GRID', 'MAIN')
g.DataSet = t
t.GoTop()
g.DeleteSelect()
? t.RecordCount, g.IsSelected(), g.SelectCount
g.MultiSelect = .T.
g.SetSelect(.T.)
t.Skip(1)
g.SetSelect(.T.)
? g.IsSelected(), g.SelectCount
g.DeleteSelect()
? t.RecordCount, g.SelectCount
? DELOBJ(g), DELOBJ(n), DELOBJ(t)
