* Members of the common controls a program makes: the tree view filled from
* indented text and read back, its nodes, the level error, the progress bar
* before and after its window exists, a tab control answering its bases'
* names, the list view and the rich edit.
t = NEWOBJ('TQXTreeView', 'T1', 'MAIN')
cr = CHR(13) + CHR(10)
tb = CHR(9)
t.SetString('Fruit' + cr + tb + 'Apple' + cr + tb + tb + 'Cox' + cr + 'Nuts', 1, 2, -1)
? t.ItemCount, LEN(t.ReadString()), t.ReadString() == 'Fruit' + cr + tb + 'Apple' + cr + tb + tb + 'Cox' + cr + 'Nuts' + cr
n = t.GetFirstNode()
c = n.GetFirstChild()
g = c.GetItem(0)
? n.Text, n.Count, n.Level, c.Text, c.Level, g.Text, g.Level, g.ImageIndex, g.SelectedIndex, g.StateIndex
p = g.Parent
s = n.GetNextSibling()
? p.Text, s.Text, s.Level, TYPE('s')
f = t.FindNode('cOX')
? f.Text, f.Level
* Nodes added, data attached, a node deleted.
a = t.AddChild(s, 'Walnut')
b = t.AddChildFirst(s, 'Almond')
fc = s.GetFirstChild()
? s.Count, fc.Text
a.Data = t
d = a.Data
? d.Name, a.Text
a.Text = 'Pecan'
b.Delete()
? s.Count, t.ItemCount, a.Text
t.Selected = n
sn = t.Selected
? sn.Text, n.Selected
TRY
  t.SetString('Top' + cr + tb + tb + 'Deep', 0, 0, 0)
ERROR
  ? _ERR_MSG2
ENDTRY
t.Clear()
? t.ItemCount, LEN(t.ReadString())
* The progress bar steps only once its window exists.
pb = NEWOBJ('TQXProgressBar', 'PB', 'MAIN')
pb.StepIt()
? pb.Position
fm = GETOBJ('MAIN')
pb.Parent = fm
fm.Show()
pb.StepIt()
pb.StepBy(5)
? pb.HandleAllocated(), pb.Position
* A tab control has no members of its own: its bases answer.
tc = NEWOBJ('TQXTabControl', 'TC', 'MAIN')
tc.Hide()
? tc.Visible, tc.ClassName()
* The list view and the rich edit: text found with and without case, the
* attribute objects, a write of another class refused.
lv = NEWOBJ('TQXListView', 'LV', 'MAIN')
lv.GridLines = .T.
? lv.GridLines, lv.SelCount, lv.StringWidth('wide text') > lv.StringWidth('w'), TYPE('lv.Selected'), lv.IsEditing()
x = lv.FindCaption(0, 'none', 1, 1, 1)
? TYPE('x'), lv.VisibleRowCount >= 0
TRY
  c = lv.Column(0)
ERROR
  ? _ERR_MSG2
ENDTRY
* Column has no write branch: a write does nothing.
lv.Column(0, lv)
re = NEWOBJ('TQXRichEdit', 'RE', 'MAIN')
re.SelText = 'find the needle here'
? re.FindText('needle', 0, 20, 0), re.FindText('NEEDLE', 0, 20, 2), re.FindText('NEEDLE', 0, 20, 0), re.FindText('absent', 0, 20, 0)
a = re.SelAttributes
d = re.DefAttributes
p = re.Paragraph
? a.ClassName(), d.ClassName(), p.ClassName()
re.Clear()
? LEN(re.SelText)
TRY
  re.SelAttributes = lv
ERROR
  ? _ERR_MSG2
ENDTRY
* An empty image list: its count, and a position it does not have.
il = NEWOBJ('TQXImageList', 'IL', 'MAIN')
il.Clear()
? il.Count, il.Overlay(0, 1)
TRY
  il.Move(0, 1)
ERROR
  ? _ERR_MSG2
ENDTRY
? DELOBJ(t), DELOBJ(pb), DELOBJ(tc), DELOBJ(lv), DELOBJ(re), DELOBJ(il)
