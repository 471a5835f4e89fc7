* A table driven through its members over the SALES table (CODE C6, QTY N8.2,
* NAME C10: A 3 new, B 7 bee): forced appends, Replace by type letter, an
* index built and sought, key ranges, Locate pairs, bookmarks, deletes and a
* pack. The table is read back afterwards by another program.
t = NEWOBJ('TQXTable', 'SALES', 'MAIN')
t.DatabaseName = '.'
t.TableName = 'SALES'
t.Active = .T.
? t.Active, t.RecordCount, t.LastRec(), t.FieldType('QTY'), t.FieldType('CODE'), t.FieldType('NOSUCH'), t.FieldLen('NAME')
t.Append()
t.Replace('CODE', 'D')
t.Replace('QTY', 12)
t.Replace('NAME', 'dee')
t.Post()
t.Append()
t.Replace('CODE', 'C')
t.Replace('QTY', 1.5)
t.Replace('NAME', 'cee')
t.Post()
TRY
  t.Replace('QTY', 'x')
ERROR
  ? 'mismatch', _ERR_MSG2
ENDTRY
TRY
  t.Replace('NOSUCH', 1)
ERROR
  ? 'nofield', _ERR_MSG2
ENDTRY
? t.RecordCount, t.IndexQty(), t.IndexOrd()
t.IndexOn('BYCODE', 'CODE')
? t.IndexTag(0), t.IndexQty(), t.IndexOrd(), t.IndexKey(0), t.IndexTag(5) == ''
t.GoTop()
? t.'CODE', t.Skip(1), t.'CODE', t.GoBottom(), t.'CODE'
? t.Seek('C'), t.'NAME', t.Seek('Z'), t.SoftSeek('BB'), t.'CODE'
t.SetWhile('B', 'C')
? t.GetWhile(1), t.GetWhile(2), t.RecordCount, t.'CODE'
t.CancelQXRange()
? t.RecordCount
? t.Locate(.F., 'NAME', 'BEE'), t.'CODE', t.Locate(.T., 'NAME', 'BEE'), t.Locate(.F., 'CODE', 'D', 'NAME', 'dee'), t.'QTY'
TRY
  t.Locate(.F.)
ERROR
  ? _ERR_MSG2
ENDTRY
t.GoTop()
m = t.GetBookmark()
t.Skip(2)
n = t.GetBookmark()
? t.CompareBookmarks(m, m), t.CompareBookmarks(m, n) <> 0, t.BookmarkValid(m)
t.GotoBookmark(m)
? t.'CODE'
t.FreeBookmark(m)
n.Free()
t.SetOrder(0)
? t.IndexOrd(), t.IndexTag(0) == ''
t.SetOrder(1)
? t.IndexOrd(), t.IndexTag(0)
t.SetOrder(5)
? t.IndexOrd(), t.IndexTag(0)
? t.RLock(), t.RLock(3), t.FLock()
t.UnLock()
t.Filter('@QTY > 100')
? t.GetFilter() == ''
t.Goto(1)
t.Delete()
t.Pack()
? t.Active, t.RecordCount, t.IndexTag(0)
t.Close()
? t.Active, t.RLock()
t.Active = .T.
t.Edit()
t.Replace('NAME', 'edited')
t.Post()
? t.GetStru()
? DELOBJ(t)
