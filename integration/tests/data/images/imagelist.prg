* An image list a program fills from a bitmap file (cut into the list's
* width, fuchsia transparent) and from the icon it makes of one of its
* images; the images go out through a designed image's picture into files,
* which another program reads back, and so do the list's own image and mask
* bitmaps.
il = NEWOBJ('TQXImageList', 'IL', 'MAIN')
il.Width = 8
il.Height = 8
img = NEWOBJ('TQXImage', 'IMG', 'MAIN')
p = img.Picture
? il.FileLoad(0, 'STRIP.BMP', 16711935), il.Count
? il.FileLoad(0, 'NONE.BMP', 0), il.FileLoad(2, 'STRIP.BMP', 0), il.Count
p.Bitmap = il.GetImageBitmap()
? p.Width, p.Height
p.SaveToFile('IMAGES.BMP')
p.Bitmap = il.GetMaskBitmap()
p.SaveToFile('MASK.BMP')
il.GetIcon(1, p)
p.SaveToFile('GREEN.ICO')
? il.AddIcon(p), il.Count
il.GetBitmap(2, p)
p.SaveToFile('BLUE.BMP')
il.GetBitmap(0, p)
p.SaveToFile('MASKED.BMP')
il.Move(3, 0)
il.Delete(3)
? il.Count, il.ResourceLoad(0, 'STRIP', 0), il.HandleAllocated()
TRY
  il.AddIcon(il)
ERROR
  ? 'not a picture:', _ERR_MSG2
ENDTRY
? il.DragCursor
il.DragCursor = -12
? il.DragCursor
? il.SetDragImage(0, 2, 2), il.BeginDrag(0, 100, 100), il.Dragging, il.EndDrag(), il.Dragging
? DELOBJ(img), DELOBJ(il)
