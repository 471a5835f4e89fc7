* Drawing members from a program: classes as values, the canvas of a control
* that paints itself and of the form, the form's brush, the form's image as a
* picture the program owns, and the refusals.
f = GETOBJ('MAIN')
p = NEWOBJ('TPanel', 'P1', 'MAIN')
b = NEWOBJ('TButton', 'B1', 'MAIN')
t = p.ClassType()
u = p.ClassParent()
w = u.ClassParent()
bt = b.ClassType()
? t.ClassName(), u.ClassName(), w.ClassName(), p.InheritsFrom(t), p.InheritsFrom(bt), bt.InheritsFrom(w)
TRY
  ? p.InheritsFrom(b)
ERROR
  ? _ERR_CODE
ENDTRY
TRY
  t.Free()
ERROR
  ? _ERR_CODE
ENDTRY
c = p.Canvas
? c.ClassName(), c.TextWidth('WWW') > c.TextWidth('i'), c.TextHeight('Ag') > 0
c.MoveTo(3, 4)
c.PenPosY = 9
? c.PenPosX, c.PenPosY
c.Lock()
? c.TryLock(), c.LockCount
c.UnLock()
c.UnLock()
? c.LockCount
* The form's brush follows its colour; written, it leaves the colour as it was.
fb = f.Brush
f.Color = 65280
? fb.Color
fb.Color = 255
? fb.Color, f.Color
* The image of the form: a picture the program owns and frees.
i = f.GetFormImage()
? i.ClassName(), i.Width = f.ClientWidth, i.Height = f.ClientHeight
i.SaveToFile('graphics_form.bmp')
? FILE('graphics_form.bmp')
* A file extension registered by the resource number of its description (a
* program has no string resources: the description is empty) reads as its class.
g = i.Graphic
i.SaveToFile('graphics_form.qxb')
TRY
  i.LoadFromFile('graphics_form.qxb')
ERROR
  ? _ERR_CODE, _ERR_MSG2
ENDTRY
i.RegisterFileFormatRes('qxb', 4001, g.ClassType())
i.LoadFromFile('graphics_form.qxb')
g = i.Graphic
? g.ClassName(), i.Width = f.ClientWidth
i.Free()
fc = f.Canvas
TRY
  fc.Free()
ERROR
  ? _ERR_CODE
ENDTRY
TRY
  ? c.FloodFill(1, 1, 0)
ERROR
  ? _ERR_CODE
ENDTRY
? DELOBJ(b), DELOBJ(p)
