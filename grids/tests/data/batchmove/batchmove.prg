* Batch movers made by a program: the sales into a TEMP table it creates, then into
* TOTALS; a mover without every field's lines raises before it posts anything.
s = NEWOBJ('TQXTable', 'SALES', 'MAIN')
s.TableName = 'SALES'
b = NEWOBJ('TQXBatchMove', 'BM', 'MAIN')
b.SourceTable = s
b.CreateNewTable = 1
b.DstTableName = 'temp'
b.ReplaceMacros[1] = 'CODE'
b.ReplaceMacros[2] = 'QTY'
b.ReplaceMacros[3] = 'TRIM(NAME) + "!"'
b.WhenMacros[3] = 'QTY > 5'
b.ModeMacros[1] = '0'
b.ModeMacros[2] = '1'
b.ModeMacros[3] = '0'
b.Execute()
d = NEWOBJ('TQXTable', 'TOTALS', 'MAIN')
d.TableName = 'TOTALS'
b.CreateNewTable = 0
b.DestinationTable = d
b.Execute()
c = NEWOBJ('TQXBatchMove', 'BM2', 'MAIN')
c.SourceTable = s
c.DestinationTable = d
c.ReplaceMacros[1] = 'CODE'
TRY
  c.Execute()
ERROR
  ? 'refused'
ENDTRY
? 'done'
