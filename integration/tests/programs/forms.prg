* Members of the designed form a program runs under: its store name and kind,
* work areas, the class library's form properties, and the refusals.
f = GETOBJ('MAIN')
? TYPE('f'), f.ClassName(), f.FormName, f.FormType, f.FormType = ASC('U')
f.FormType = ASC('G')
? CHR(f.FormType)
f.FormName = '  Orders  '
? f.FormName, f.OrdFormName
f.FormName = 'Invoices'
? f.FormName, f.OrdFormName
f.FormName = 'INVOICES'
f.FormName = '   '
? f.FormName
f.FileName = 'x.qxs'
? f.FileName
? f.SetAreaN(3), f.CurrentArea
f.CurrentArea = 5
? f.CurrentArea, f.SetAreaC('  '), f.CurrentArea
TRY
  ? f.SetAreaC('NOSUCH')
ERROR
  ? _ERR_CODE, _ERR_MSG1, _ERR_MSG2
ENDTRY
? f.SetAreaN(0), f.CurrentArea, f.GetFirstEmptyArea()
f.KeyPreview = 1
f.ModalResult = 2
? f.KeyPreview, f.ModalResult, f.ComponentCount, f.IsMainForm
* Files dropped from the desktop are taken once DropTarget is on; a form that is
* not designed has no designer, and only a designer of this form is taken.
? f.DropTarget
f.DropTarget = .T.
? f.DropTarget
d = f.Designer
? TYPE('d'), EMPTY(d)
f.Designer = d
TRY
  f.Designer = f
ERROR
  ? _ERR_CODE, _ERR_MSG1, _ERR_MSG2
ENDTRY
TRY
  f.IsMainForm = 1
ERROR
  ? _ERR_CODE, _ERR_MSG1, _ERR_MSG2
ENDTRY
TRY
  f.Free()
ERROR
  ? _ERR_CODE
ENDTRY
? f.FormName
